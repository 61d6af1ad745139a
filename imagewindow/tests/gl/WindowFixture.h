/*
 * Paints a test picture, logs the calls a window makes on its tool, and sets up a window to run
 * both in. RecordingTool turns most calls into one line of text in log, so a test compares strings
 * and their order; zooms and deferred updates go to their own members. What the mouse and key
 * handlers answer through handled is set by the public flags, so a test can play a tool that takes
 * an event or one that lets it pass. WindowFixture finishes showing the window before it sets the
 * picture, and its settle() has to run before a test reads state that arrives through the event
 * loop.
 */
#pragma once
// A shown image window with a picture in its master viewport and tools that
// record what the window hands them.

#include "base/tests/Settle.h"
#include "gpu/FastViewport.h"
#include "imagewindow/AbstractTool.h"
#include "imagewindow/ImageWindowWidget.h"
#include "imagewindow/MultiViewport.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Nuvel {
namespace DataView {
namespace gltest {

// A picture with a gradient, a grid of dark lines every 50 pixels and a
// red disc, so that pans and zooms are visible in screenshots.
inline QImage TestPicture(int w, int h)
{
    // The gradient runs in integers and stays below 256: at w = 800 red goes from 40 to 40 + 180 *
    // 799 / 800 = 219.
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(40 + 180 * x / w, 90 + 120 * y / h, 160));
    QPainter p(&image);
    p.setPen(QColor(30, 30, 60));
    for (int x = 0; x < w; x += 50)
        p.drawLine(x, 0, x, h - 1);
    for (int y = 0; y < h; y += 50)
        p.drawLine(0, y, w - 1, y);
    p.setBrush(QColor(200, 40, 40));
    // Both radii come from the width, so the disc stays round when the picture is not square: 800
    // x 600 gives radius 100 around (400, 300).
    p.drawEllipse(QPoint(w / 2, h / 2), w / 8, w / 8);
    return image;
}

// Records every call: "press 10,20 b1 m0", "move ...", "cursor 2", ...
class RecordingTool : public AbstractTool {
public:
    explicit RecordingTool(int supported = 1) : supported_(supported) {}
    int SupportedViewports() const override { return supported_; }
    bool CanInternalToolInDragging() const override { return canInternal; }
    void UpdateCursor(eCursorUpdateMode mode) override { log.push_back("cursor " + std::to_string(int(mode))); }
    void OnConnectImageWindow(ImageWindow* w) override
    {
        // The base class runs before the entry is written, here and in the three handlers below,
        // so an entry means that the base has finished its part.
        AbstractTool::OnConnectImageWindow(w);
        log.push_back("connect");
    }
    void OnDisconnectImageWindow() override
    {
        AbstractTool::OnDisconnectImageWindow();
        log.push_back("disconnect");
    }
    void OnConnectNavigator(Navigator* n) override
    {
        AbstractTool::OnConnectNavigator(n);
        log.push_back("navigator");
    }
    void OnDisconnectNavigator() override
    {
        AbstractTool::OnDisconnectNavigator();
        log.push_back("no navigator");
    }
    // Counted apart from log, so deferred updates do not disturb a test that compares the order of
    // entries.
    void OnViewportDefferedUpdate() override { ++deferred; }
    void OnImageZoom(double z) override { zooms.push_back(z); }
    void OnEnterEvent(const IPt&) override { log.push_back("enter"); }
    void OnLeaveEvent(const IPt&) override { log.push_back("leave"); }
    void OnMousePress(const IPt& p, Qt::MouseButtons b, Qt::KeyboardModifiers m, Qt::MouseButton, bool& handled,
                      unsigned long, const TabletInfo* t) override
    {
        log.push_back(line("press", p, b, m));
        // The tablet data is copied so that a test can read it after the call; hadTablet tells a
        // null pointer from data that equals a default TabletInfo.
        lastTablet = t ? *t : TabletInfo();
        hadTablet = t != nullptr;
        // Overwrites what the caller passed in, with false as well as with true.
        handled = consume;
    }
    void OnMouseRelease(const IPt& p, Qt::MouseButtons b, Qt::KeyboardModifiers m, Qt::MouseButton, bool& handled,
                        unsigned long, const TabletInfo*) override
    {
        log.push_back(line("release", p, b, m));
        handled = consume;
    }
    void OnMouseMove(const IPt& p, Qt::MouseButtons b, Qt::KeyboardModifiers m, bool& handled, unsigned long,
                     const TabletInfo*) override
    {
        log.push_back(line("move", p, b, m));
        handled = consume;
    }
    void OnMouseWheel(const IPt&, Qt::MouseButtons, Qt::KeyboardModifiers, int delta, Qt::Orientation, bool& handled,
                      unsigned long) override
    {
        log.push_back("wheel " + std::to_string(delta));
        // The wheel has its own flag, false by default, so a tool that consumes presses still
        // reports the wheel as unhandled.
        handled = consumeWheel;
    }
    void OnKeyPress(unsigned int key, Qt::KeyboardModifiers m, bool, bool& handled, unsigned long) override
    {
        // Qt's modifier flags begin at bit 25, so the shift makes them small: Shift is m1, Control
        // m2, Alt m4, and Shift with Control m3.
        log.push_back("key " + std::to_string(key) + " m" + std::to_string(int(m) >> 25));
        handled = consume;
    }
    void OnKeyRelease(unsigned int key, Qt::KeyboardModifiers m, bool, bool& handled, unsigned long) override
    {
        log.push_back("keyup " + std::to_string(key) + " m" + std::to_string(int(m) >> 25));
        handled = consume;
    }

    // Matches a whole entry, so "press 10,20 b1" does not find "press 10,20 b1 m0".
    bool has(const std::string& entry) const
    {
        for (const auto& l : log)
            if (l == entry)
                return true;
        return false;
    }
    // Matches the start of an entry. The prefix "key" also counts "keyup 32 m0"; "key " with the
    // space counts presses alone.
    int count(const std::string& prefix) const
    {
        int n = 0;
        for (const auto& l : log)
            n += l.compare(0, prefix.size(), prefix) == 0;
        return n;
    }

    std::vector<std::string> log;
    std::vector<double> zooms;
    int deferred = 0;
    bool consume = true;
    bool consumeWheel = false;
    bool canInternal = false;
    bool hadTablet = false;
    TabletInfo lastTablet;

private:
    // Writes the held buttons as their Qt flags: b0 is none, b1 left, b2 right, b3 left and right
    // together.
    static std::string line(const char* what, const IPt& p, Qt::MouseButtons b, Qt::KeyboardModifiers m)
    {
        return std::string(what) + " " + std::to_string(p.x) + "," + std::to_string(p.y) + " b" +
               std::to_string(int(b)) + " m" + std::to_string(int(m) >> 25);
    }
    int supported_;
};

// The window, 640 x 480, shown and exposed, with an 800 x 600 picture.
struct WindowFixture {
    // The steps depend on their order: the window is sized before it shows, and the picture is set
    // once the wait for exposure is over. A failed wait is recorded with EXPECT because ASSERT
    // returns from the function, which a constructor does not allow; the test then goes on.
    WindowFixture(int w = 640, int h = 480, QSize picture = QSize(800, 600))
    {
        window.reset(new ImageWindowWidget);
        window->resize(w, h);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        master()->SetBaseImage(TestPicture(picture.width(), picture.height()));
        QCoreApplication::processEvents();
    }
    GPU::FastViewport* master() const { return window->MasterViewport(); }
    MultiViewport* multi() const { return window->GetMultiViewport(); }
    // Runs the event loop for the merged signals and the deferred timers.
    static void settle(int ms = 0)
    {
        // With ms = 0 two passes run back to back, and the second takes up what the first one
        // posted. A positive ms puts a timed wait between them.
        QCoreApplication::processEvents();
        if (ms > 0)
            CorvantaTest::settle(ms);
        QCoreApplication::processEvents();
    }

    // Owns the window, which goes with the fixture; master() and multi() hand out plain pointers
    // obtained from it.
    std::unique_ptr<ImageWindowWidget> window;
};

} // namespace gltest
} // namespace DataView
} // namespace Nuvel
