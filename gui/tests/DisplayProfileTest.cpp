// The colour button and swatch take the monitor profile that the X server
// publishes on its root window (_ICC_PROFILE). The program starts its own
// Xvfb, writes the property there and lets the profile registry read it
// again; Qt itself stays on the offscreen platform.
#include "colorstorage/ColorExchange.h"
#include "colorstorage/ProfileRegistry.h"
#include "gui/ColorButton.h"
#include "gui/ColorWidget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QColor>
#include <QFile>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The Xvfb of this program: started before the tests, ended after them.
pid_t g_xvfb = -1;

// Starts Xvfb on a free display number (it writes the number to a pipe) and
// sets DISPLAY; false when it cannot start. The server keeps its root
// window's properties when its last client leaves (-noreset).
bool startXvfb()
{
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        // Ends with this program, also when it crashes.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "320x240x24", "-nolisten", "tcp", "-noreset",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    if (number.empty()) {
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
        return false;
    }
    g_xvfb = child;
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return true;
}

void stopXvfb()
{
    if (g_xvfb > 0) {
        kill(g_xvfb, SIGTERM);
        waitpid(g_xvfb, nullptr, 0);
        g_xvfb = -1;
    }
}

// Writes (or, for empty bytes, deletes) _ICC_PROFILE on the root window.
void setRootProfile(const QByteArray& bytes)
{
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    ASSERT_FALSE(xcb_connection_has_error(c));
    const char* name = "_ICC_PROFILE";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    ASSERT_NE(atom, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    if (bytes.isEmpty())
        xcb_delete_property(c, root, atom->atom);
    else
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, atom->atom, XCB_ATOM_CARDINAL, 8,
                            uint32_t(bytes.size()), bytes.constData());
    std::free(atom);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); // a round trip
    xcb_disconnect(c);
}

QColor buttonDisplay(QRgb rgb)
{
    colorButton button;
    button.SetButtonColor(QColor::fromRgb(rgb));
    return button.displayColor();
}

QColor swatchDisplay(QRgb rgb)
{
    Nuvel::GUI::ColorWidget swatch;
    swatch.setColor(Nuvel::DataStorage::ColorExchange(QColor::fromRgb(rgb)));
    return swatch.displayColor();
}

// sRGB red and a mid colour in the Adobe RGB (1998) compatible profile:
//   transicc -i '*sRGB' -o cmm/tests/data/compatibleWithAdobeRGB1998.icc -t 0 -n
struct Case {
    QRgb srgb;
    int r, g, b;
};
const Case kCases[] = {{qRgb(255, 0, 0), 219, 1, 0}, {qRgb(200, 40, 30), 172, 44, 36}};

TEST(DisplayProfile, WidgetsFollowTheRootWindowsProfile)
{
    ASSERT_GT(g_xvfb, 0) << "Xvfb did not start";
    QFile file(QStringLiteral(CORVANTA_SOURCE_DIR "/cmm/tests/data/compatibleWithAdobeRGB1998.icc"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    auto* registry = Nuvel::DataStorage::ManagerCMM_Profile();

    // Published: both widgets convert to it.
    setRootProfile(file.readAll());
    registry->NotifyDisplayChanged();
    for (const Case& c : kCases)
        for (const QColor& got : {buttonDisplay(c.srgb), swatchDisplay(c.srgb)}) {
            EXPECT_NEAR(got.red(), c.r, 1) << std::hex << c.srgb;
            EXPECT_NEAR(got.green(), c.g, 1) << std::hex << c.srgb;
            EXPECT_NEAR(got.blue(), c.b, 1) << std::hex << c.srgb;
        }

    // Removed, or not a profile: sRGB, the colour unchanged.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("not a profile at all, just text")}) {
        setRootProfile(bytes);
        registry->NotifyDisplayChanged();
        for (const Case& c : kCases) {
            EXPECT_EQ(buttonDisplay(c.srgb).rgba(), c.srgb) << bytes.size();
            EXPECT_EQ(swatchDisplay(c.srgb).rgba(), c.srgb) << bytes.size();
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no display.
    const bool listing = ::testing::GTEST_FLAG(list_tests);
    if (!listing && !startXvfb())
        std::fprintf(stderr, "cannot start Xvfb\n");
    int result;
    {
        QApplication app(argc, argv);
        result = RUN_ALL_TESTS();
    }
    stopXvfb();
    return result;
}
