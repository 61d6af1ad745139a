// The GPU widget on the driver: context creation on show, initialisation,
// resize, partial update keeping the last frame, destroy-on-hide, the
// thread check, the context stack with real contexts, and the error page
// shown when the capability test refuses the driver.
#include "GLTestSupport.h"

#include "gpu/GLCaps.h"
#include "gpu/GLContext.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QOpenGLContext>
#include <QTest>

#include <GL/gl.h>

#include <cstdlib>
#include <thread>

using namespace Nuvel::GPU;
using GLTest::CriticalMessages;
using GLTest::RecordingGPUWidget;

namespace {

// A failed ASSERT leaves only this function, so the calling test still runs on. Tests that can't
// go on without a context assert IsValidGPU() themselves.
void showAndWait(QWidget& widget)
{
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
}

// Counts the pixels of one colour in an area.
int countColour(const QImage& image, const QRect& area, QRgb colour)
{
    // The area must lie inside the image, because pixel() is called without a range check here.
    // The mask drops alpha, so 0xFFFF0000 and 0x00FF0000 count as the same red.
    int n = 0;
    // QRect's bottom() and right() are the last row and column inside the area, hence <= and not
    // <. QRect(0, 5, 10, 1) has top and bottom 5 and gives one row.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
}

TEST(GPUWidget, ShowCreatesAndInitialisesTheContext)
{
    RecordingGPUWidget widget;
    widget.resize(200, 150);
    EXPECT_FALSE(widget.IsValidGPU());
    showAndWait(widget);
    ASSERT_TRUE(widget.IsValidGPU());
    // The grab has to come before the recorded values are read, as they describe the last paint.
    // Their start values (-1 bits, depth test and blending true, shade model 0) all differ from
    // what is expected below, so a paint that never happened can't pass.
    const QImage frame = widget.grabFramebuffer();
    ASSERT_EQ(frame.size(), QSize(200, 150));
    EXPECT_EQ(frame.pixel(100, 75), qRgb(255, 0, 0));
    ASSERT_EQ(widget.inits.size(), 1u);
    EXPECT_FALSE(widget.inits[0]); // a new context
    ASSERT_FALSE(widget.resizes.empty());
    EXPECT_EQ(widget.resizes.back(), QSize(200, 150));
    // The default initial state, and the depth and stencil the mode got.
    EXPECT_EQ(widget.shadeModel, GL_FLAT);
    EXPECT_FALSE(widget.depthTest);
    EXPECT_FALSE(widget.blend);
    EXPECT_EQ(widget.depthBits, 24);
    EXPECT_EQ(widget.stencilBits, 8);
    const sDisplayMode mode = widget.DisplayModeGPU();
    EXPECT_EQ(mode.depthBits, 24);
    EXPECT_EQ(mode.stencilBits, 8);
    EXPECT_EQ(mode.width, 200);
    EXPECT_EQ(mode.height, 150);
    EXPECT_TRUE(mode.windowed);
    // A lower bound, since a driver may also report 32 bits when alpha is counted.
    EXPECT_GE(mode.colorBits, 24);
    EXPECT_EQ(widget.Context()->initPending, 0);
}

TEST(GPUWidget, PartialUpdateKeepsTheLastFrame)
{
    RecordingGPUWidget widget;
    widget.resize(64, 64);
    showAndWait(widget);
    // This must run while paint is still empty: the default red clear is the background that the
    // partial frame has to preserve.
    widget.grabFramebuffer(); // first frame: all red
    // The replacement touches one scissored square and leaves every other pixel alone. Red found
    // outside that square can therefore come only from the frame before.
    widget.paint = [](RecordingGPUWidget&) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(8, 8, 16, 16); // from the bottom left
        glClearColor(0.f, 1.f, 0.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    };
    const QImage frame = widget.grabFramebuffer();
    // OpenGL counts rows from the bottom and QImage from the top. The scissored rows 8 to 23 are
    // thus image rows 40 to 55, and the rectangle starts at 64 - 24 = 40.
    EXPECT_EQ(countColour(frame, QRect(8, 64 - 24, 16, 16), qRgb(0, 255, 0)), 16 * 16);
    EXPECT_EQ(countColour(frame, frame.rect(), qRgb(255, 0, 0)), 64 * 64 - 16 * 16);
}

// No events are processed between UpdateGPU() and the checks, so a paint that was merely scheduled
// would not be counted.
TEST(GPUWidget, UpdateRendersAtOnceUnlessUpdatesAreDisabled)
{
    RecordingGPUWidget widget;
    widget.resize(50, 40);
    showAndWait(widget);
    widget.grabFramebuffer();
    const int before = widget.paints;
    widget.setUpdatesEnabled(false);
    widget.UpdateGPU();
    EXPECT_EQ(widget.paints, before);
    widget.setUpdatesEnabled(true);
    // Enabling updates again makes Qt schedule a repaint of its own, but that one waits for the
    // event loop. The one extra paint expected here comes from UpdateGPU().
    widget.UpdateGPU();
    EXPECT_EQ(widget.paints, before + 1);
}

TEST(GPUWidget, ResizeChangesTheBackBufferAndRenders)
{
    RecordingGPUWidget widget;
    widget.resize(120, 80);
    showAndWait(widget);
    widget.grabFramebuffer();
    const int before = widget.paints;
    // The widget is visible, so Qt delivers the resize event inside this call and the checks below
    // need no event loop.
    widget.resize(90, 60);
    EXPECT_EQ(widget.resizes.back(), QSize(90, 60));
    EXPECT_EQ(widget.DisplayModeGPU().width, 90);
    EXPECT_EQ(widget.DisplayModeGPU().height, 60);
    // At least one render is required; how many a resize causes is left open.
    EXPECT_GE(widget.paints, before + 1);
}

// Goes through two lifetimes of the context with destroy-on-hide in its default state, then
// switches it off and hides once more.
TEST(GPUWidget, HideWithDestroyReleasesAndShowStartsAFreshContext)
{
    RecordingGPUWidget widget;
    widget.resize(64, 48);
    showAndWait(widget);
    widget.grabFramebuffer();
    ASSERT_EQ(widget.inits.size(), 1u);
    ASSERT_TRUE(widget.cleanups.empty());

    widget.hide();
    // One cleanup, called with keep false. The same vector is compared by size later on, so a
    // second cleanup would show up there.
    EXPECT_EQ(widget.cleanups, std::vector<bool>({false}));
    EXPECT_EQ(widget.Context(), nullptr);
    EXPECT_FALSE(widget.IsValidGPU());
    EXPECT_EQ(OGL::GetActiveContext(), nullptr);

    showAndWait(widget);
    ASSERT_TRUE(widget.IsValidGPU());
    widget.grabFramebuffer();
    // Both entries are false: the second show is reported as a new context, not as a repeated
    // initialisation of the old one.
    EXPECT_EQ(widget.inits, std::vector<bool>({false, false}));

    // Kept on hide: no cleanup, the same context.
    widget.SetDestroyContextOnHide(false);
    OGL::cContext* context = widget.Context();
    widget.hide();
    EXPECT_EQ(widget.cleanups.size(), 1u);
    EXPECT_EQ(widget.Context(), context);
}

TEST(GPUWidget, NewDisplayModeRebuildsTheContext)
{
    RecordingGPUWidget widget;
    widget.resize(64, 48);
    showAndWait(widget);
    widget.grabFramebuffer();
    // After SetDisplayModeGPU() this pointer may refer to a context that is gone, so it is used
    // for comparing addresses and not dereferenced.
    OGL::cContext* first = widget.Context();
    sDisplayMode mode = widget.DisplayModeGPU();
    // The depth size is the one field changed; the mode read back from the widget keeps everything
    // else equal, so this difference alone must trigger the rebuild.
    mode.depthBits = 16;
    widget.SetDisplayModeGPU(mode);
    EXPECT_NE(widget.Context(), nullptr);
    EXPECT_NE(widget.Context(), first);
    EXPECT_EQ(widget.cleanups, std::vector<bool>({false}));
    widget.grabFramebuffer();
    EXPECT_EQ(widget.inits, std::vector<bool>({false, false}));
    // The same mode again: nothing.
    OGL::cContext* second = widget.Context();
    // The mode is compared with the one requested before. If an equal mode rebuilt the context
    // too, every object uploaded to it would be lost for nothing.
    widget.SetDisplayModeGPU(mode);
    EXPECT_EQ(widget.Context(), second);
    EXPECT_EQ(widget.cleanups.size(), 1u);
}

// Walks the stack through A, A again, B, back to A and then empty, comparing Qt's current context
// with the widget's own bookkeeping on the way.
TEST(GPUWidget, CurrentForGPUWorkAndTheStackWithRealContexts)
{
    RecordingGPUWidget a, b;
    a.resize(32, 32);
    b.resize(32, 32);
    showAndWait(a);
    showAndWait(b);
    ASSERT_TRUE(a.IsValidGPU() && b.IsValidGPU());
    ASSERT_NE(a.context(), b.context()); // contexts share no objects

    ASSERT_TRUE(a.MakeCurrentGPU());
    EXPECT_EQ(QOpenGLContext::currentContext(), a.context());
    EXPECT_EQ(a.ActiveContext(), a.Context());
    EXPECT_EQ(a.ActiveCaps(), tGPUCaps::Get(0).get());
    // Repeating the call for the context already on top adds no level that needs its own release:
    // the single a.DoneCurrentGPU() at the end leaves nothing current.
    ASSERT_TRUE(a.MakeCurrentGPU());
    ASSERT_TRUE(b.MakeCurrentGPU()); // one level of A left, B on top
    EXPECT_EQ(QOpenGLContext::currentContext(), b.context());
    b.DoneCurrentGPU();
    EXPECT_EQ(QOpenGLContext::currentContext(), a.context()); // A current again
    // Asked through B but answered with A's context: ActiveContext() tells what is on top of the
    // shared stack, not what the widget owns.
    EXPECT_EQ(b.ActiveContext(), a.Context());
    a.DoneCurrentGPU();
    EXPECT_EQ(QOpenGLContext::currentContext(), nullptr);
    EXPECT_EQ(a.ActiveContext(), nullptr);
    EXPECT_EQ(a.ActiveCaps(), nullptr);
}

TEST(GPUWidget, OtherThreadsAreRefused)
{
    RecordingGPUWidget widget;
    widget.resize(32, 32);
    showAndWait(widget);
    // Installed before the thread starts, since the message is logged from that thread.
    CriticalMessages log;
    // Starts as true, so the false expected below has to come from the refused call.
    bool result = true;
    std::thread other([&] { result = widget.MakeCurrentGPU(); });
    // Joining first makes it sound to read result and the log here without further locking.
    other.join();
    EXPECT_FALSE(result);
    EXPECT_EQ(widget.ActiveContext(), nullptr);
    EXPECT_EQ(OGL::GetActiveContext(), nullptr);
    EXPECT_EQ(log.lines(), QStringList(QStringLiteral("Attempt call GPU function from other thread\n")));
}

// Saves the registry record's error text and gives it back.
class GPUWidgetErrorPage : public testing::Test {
protected:
    // The refused widget puts its forged report into the registry's record, which outlives the
    // test. Without the restore in TearDown(), later tests would find that text.
    void SetUp() override { saved_ = tGPUCaps::Get(0)->errorText; }
    void TearDown() override { tGPUCaps::Get(0)->errorText = saved_; }
    QString saved_;
};

TEST_F(GPUWidgetErrorPage, RefusedCapsShowTheReportWhiteOnBlueWrapped)
{
    // The report of a forged record: too small, one unit, no BGRA, nothing
    // of the extensions.
    tGPUCaps forged(0);
    // This record is a local one and not the registry's, so forging its fields changes nothing
    // outside the test. It serves just to produce a realistic long report.
    forged.state = 1;
    forged.vendor = QStringLiteral("Forged");
    forged.renderer = QStringLiteral("Tiny");
    forged.version = QStringLiteral("1.1");
    forged.maxTextureSize = 64;
    forged.textureUnits = 1;
    QString report;
    ASSERT_FALSE(DrawCapsReport(forged, true, DrawCapsWanted(), &report, nullptr));
    ASSERT_TRUE(report.contains(QStringLiteral(" Too small texture size: 64x64\n")));

    RecordingGPUWidget widget;
    // Has to be set before the widget is shown, because the capabilities are tested during the
    // show.
    widget.forgedReport = report;
    widget.resize(180, 220);
    showAndWait(widget);
    EXPECT_FALSE(widget.IsValidGPU());
    EXPECT_EQ(widget.Context(), nullptr);
    const QImage page = widget.grabFramebuffer();
    ASSERT_EQ(page.size(), QSize(180, 220));
    // Optional picture for looking at by eye: with the variable unset nothing is written, and the
    // checks don't depend on the file.
    if (const char* folder = std::getenv("CORVANTA_GPU_SHOTS"))
        page.save(QDir(QString::fromLocal8Bit(folder)).filePath(QStringLiteral("gpu_error_page.png")));
    EXPECT_TRUE(widget.inits.empty());
    EXPECT_EQ(widget.paints, 0);
    // Blue everywhere but the text, which is white (antialiased edges in
    // between) and wraps over several lines within the width.
    EXPECT_EQ(page.pixel(179, 219), qRgb(0, 0, 255));
    const int white = countColour(page, page.rect(), qRgb(255, 255, 255));
    // Just pure white counts, so the antialiased edge pixels are left out of the 200.
    EXPECT_GT(white, 200);
    // Stays -1 when no row has text, which makes the check against row 100 fail as it should.
    int lastRowWithText = -1;
    for (int y = 0; y < page.height(); ++y)
        if (countColour(page, QRect(0, y, page.width(), 1), qRgb(255, 255, 255)) > 0)
            lastRowWithText = y;
    EXPECT_GT(lastRowWithText, 100) << "the report wraps to many lines";
    EXPECT_EQ(countColour(page, QRect(0, 0, 1, page.height()), qRgb(255, 255, 255)), 0) << "a margin of one pixel";

    // The navigator's viewport shows only the background.
    RecordingGPUWidget navigator;
    // The object name decides that the text is left out, so it is set before the show. The report
    // is the same as above, which rules out an empty report as the cause.
    navigator.setObjectName(QStringLiteral("NavigatorViewport"));
    navigator.forgedReport = report;
    navigator.resize(100, 80);
    showAndWait(navigator);
    const QImage plain = navigator.grabFramebuffer();
    EXPECT_EQ(countColour(plain, plain.rect(), qRgb(0, 0, 255)), 100 * 80);
}

} // namespace
