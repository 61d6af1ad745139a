// The catcher of the next left mouse-button release, on the X server of an
// Xvfb the program starts for itself, with Qt on the xcb platform: the hook
// installed before the application object, events handed to the
// application's native event filters as the xcb platform hands them
// (core and XInput 2 layouts), and real events sent to a window through the
// X server.
#include "gui/MouseReleaseHook.h"

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QWidget>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace Nuvel::GUI;

namespace {

pid_t g_xvfb = -1;

// Starts Xvfb on a free display number and sets DISPLAY.
bool startXvfb()
{
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "320x240x24", "-nolisten", "tcp",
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

// The XInput extension's major opcode on this server.
int xinputOpcode()
{
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    int opcode = -1;
    char const name[] = "XInputExtension";
    if (xcb_query_extension_reply_t* r =
            xcb_query_extension_reply(c, xcb_query_extension(c, std::uint16_t(std::strlen(name)), name), nullptr)) {
        if (r->present)
            opcode = r->major_opcode;
        std::free(r);
    }
    xcb_disconnect(c);
    return opcode;
}

// Events as xcb delivers them: 32 bytes, then the full sequence number.
struct WireEvent {
    std::uint8_t bytes[36] = {};
};

WireEvent coreEvent(std::uint8_t type, std::uint8_t detail)
{
    WireEvent e;
    e.bytes[0] = type;
    e.bytes[1] = detail;
    return e;
}

// An XInput 2 device event (XI_ButtonPress 4, XI_ButtonRelease 5,
// XI_Motion 6) of button `detail`: event type at byte 8, detail at 16.
WireEvent xi2Event(int opcode, std::uint16_t eventType, std::uint32_t detail)
{
    WireEvent e;
    e.bytes[0] = XCB_GE_GENERIC;
    e.bytes[1] = std::uint8_t(opcode);
    std::memcpy(e.bytes + 8, &eventType, 2);
    std::memcpy(e.bytes + 16, &detail, 4);
    return e;
}

// Hands an event to the application's native event filters as the xcb
// platform does; true when a filter took it.
bool deliver(WireEvent e)
{
    long result = 0;
    return QAbstractEventDispatcher::instance()->filterNativeEvent("xcb_generic_event_t", e.bytes, &result);
}

struct Calls {
    std::vector<int> seen;
};
Calls g_calls;
void first(void*) { g_calls.seen.push_back(1); }
void second(void*) { g_calls.seen.push_back(2); }
void rearming(void*)
{
    g_calls.seen.push_back(3);
    catch_mouse_release(first, nullptr);
}

class MouseHook : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        g_calls.seen.clear();
        // Disarmed: a left release takes it off.
        if (mouse_release_armed())
            deliver(coreEvent(XCB_BUTTON_RELEASE, 1));
        g_calls.seen.clear();
    }
};

// While armed, everything but a left release passes unchanged; the left
// release is taken, in the core and in the XInput 2 layout.
TEST_F(MouseHook, OnlyALeftReleaseIsTakenWhileArmed)
{
    int const xi = xinputOpcode();
    ASSERT_GE(xi, 0) << "the X server has no XInput extension";
    struct Case {
        char const* what;
        WireEvent event;
        bool taken;
    };
    Case const cases[] = {
        {"right release", coreEvent(XCB_BUTTON_RELEASE, 3), false},
        {"middle release", coreEvent(XCB_BUTTON_RELEASE, 2), false},
        {"left press", coreEvent(XCB_BUTTON_PRESS, 1), false},
        {"key press", coreEvent(XCB_KEY_PRESS, 38), false},
        {"key release", coreEvent(XCB_KEY_RELEASE, 38), false},
        {"mouse move", coreEvent(XCB_MOTION_NOTIFY, 0), false},
        {"XI2 right release", xi2Event(xi, 5, 3), false},
        {"XI2 left press", xi2Event(xi, 4, 1), false},
        {"XI2 move", xi2Event(xi, 6, 0), false},
        {"XI2 left release of another extension", xi2Event((xi + 1) & 0x7f, 5, 1), false},
        {"left release", coreEvent(XCB_BUTTON_RELEASE, 1), true},
        {"left release sent by a client", coreEvent(XCB_BUTTON_RELEASE | 0x80, 1), true},
        {"XI2 left release", xi2Event(xi, 5, 1), true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        g_calls.seen.clear();
        catch_mouse_release(first, nullptr);
        EXPECT_EQ(deliver(c.event), c.taken);
        EXPECT_EQ(g_calls.seen, c.taken ? std::vector<int>{1} : std::vector<int>{});
        EXPECT_EQ(mouse_release_armed(), !c.taken);
    }
}

// One release per arming: the next left release reaches Qt's own handling.
TEST_F(MouseHook, AfterOneCaughtReleaseTheNextPassesOn)
{
    catch_mouse_release(first, nullptr);
    EXPECT_TRUE(deliver(coreEvent(XCB_BUTTON_RELEASE, 1)));
    EXPECT_FALSE(deliver(coreEvent(XCB_BUTTON_RELEASE, 1)));
    EXPECT_FALSE(deliver(coreEvent(XCB_BUTTON_RELEASE, 1)));
    EXPECT_EQ(g_calls.seen, std::vector<int>{1});
    // A callback may arm it again for the release after.
    catch_mouse_release(rearming, nullptr);
    EXPECT_TRUE(deliver(coreEvent(XCB_BUTTON_RELEASE, 1)));
    EXPECT_TRUE(deliver(coreEvent(XCB_BUTTON_RELEASE, 1)));
    EXPECT_FALSE(deliver(coreEvent(XCB_BUTTON_RELEASE, 1)));
    EXPECT_EQ(g_calls.seen, (std::vector<int>{1, 3, 1}));
}

// Arming twice before a release calls only the second callback, once.
TEST_F(MouseHook, ArmingTwiceCallsOnlyTheSecondCallbackOnce)
{
    int context = 7;
    catch_mouse_release(first, nullptr);
    catch_mouse_release(second, &context);
    EXPECT_TRUE(deliver(coreEvent(XCB_BUTTON_RELEASE, 1)));
    EXPECT_FALSE(deliver(coreEvent(XCB_BUTTON_RELEASE, 1)));
    EXPECT_EQ(g_calls.seen, std::vector<int>{2});
}

// A window that records the mouse buttons Qt reports.
class Recorder : public QWidget
{
public:
    std::vector<std::pair<QEvent::Type, Qt::MouseButton>> events;

protected:
    void mousePressEvent(QMouseEvent* e) override { events.emplace_back(e->type(), e->button()); }
    void mouseReleaseEvent(QMouseEvent* e) override { events.emplace_back(e->type(), e->button()); }
};

// Sends a button event to `window` through the X server, as another client
// (a test driver) does.
void sendButton(xcb_window_t window, std::uint8_t type, std::uint8_t button)
{
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    ASSERT_FALSE(xcb_connection_has_error(c));
    xcb_button_press_event_t e{};
    e.response_type = type;
    e.detail = button;
    e.root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    e.event = window;
    e.child = XCB_NONE;
    e.event_x = 10;
    e.event_y = 10;
    e.root_x = 10;
    e.root_y = 10;
    e.same_screen = 1;
    e.state = type == XCB_BUTTON_RELEASE ? std::uint16_t(XCB_BUTTON_MASK_1 << (button - 1)) : 0;
    xcb_send_event(c, 0, window, type == XCB_BUTTON_PRESS ? XCB_EVENT_MASK_BUTTON_PRESS : XCB_EVENT_MASK_BUTTON_RELEASE,
                   reinterpret_cast<char const*>(&e));
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); // a round trip
    xcb_disconnect(c);
}

void processFor(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Through the X server: while armed, a window gets the press but not the
// left release, which goes to the callback; disarmed, it gets both; a
// right release passes while armed.
TEST_F(MouseHook, TheArmedHookTakesTheReleaseBeforeQtSeesIt)
{
    Recorder w;
    w.resize(100, 100);
    w.show();
    processFor(200);
    xcb_window_t const id = xcb_window_t(w.winId());
    using Ev = std::pair<QEvent::Type, Qt::MouseButton>;

    sendButton(id, XCB_BUTTON_PRESS, 1);
    sendButton(id, XCB_BUTTON_RELEASE, 1);
    processFor(200);
    EXPECT_EQ(w.events, (std::vector<Ev>{{QEvent::MouseButtonPress, Qt::LeftButton},
                                         {QEvent::MouseButtonRelease, Qt::LeftButton}}));

    w.events.clear();
    catch_mouse_release(first, nullptr);
    sendButton(id, XCB_BUTTON_PRESS, 3);
    sendButton(id, XCB_BUTTON_RELEASE, 3);
    sendButton(id, XCB_BUTTON_PRESS, 1);
    sendButton(id, XCB_BUTTON_RELEASE, 1);
    processFor(200);
    EXPECT_EQ(w.events, (std::vector<Ev>{{QEvent::MouseButtonPress, Qt::RightButton},
                                         {QEvent::MouseButtonRelease, Qt::RightButton},
                                         {QEvent::MouseButtonPress, Qt::LeftButton}}));
    EXPECT_EQ(g_calls.seen, std::vector<int>{1});
    EXPECT_FALSE(mouse_release_armed());
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const bool listing = ::testing::GTEST_FLAG(list_tests);
    if (!listing && !startXvfb()) {
        std::fprintf(stderr, "cannot start Xvfb\n");
        return 1;
    }
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    // As the program's entry does: before any application object.
    install_mouse_grabber();
    int result = 0;
    if (listing) {
        result = RUN_ALL_TESTS();
    } else {
        QApplication app(argc, argv);
        result = RUN_ALL_TESTS();
    }
    stopXvfb();
    return result;
}
