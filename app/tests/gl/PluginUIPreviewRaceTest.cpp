// The preview renders in its own thread while the window's viewport draws
// the Before image from the document's source pyramid. A pyramid serves one
// thread at a time, reads included (a read derives tiles and trims the
// levels' regions of what is out of date), so the preview reads a copy of
// its own (app_panels_tests' PreviewFixture checks that the document's
// pyramid is left as it was). Here the viewport draws the source at each
// zoom, and so derives its levels from a freshly loaded (wholly out of date)
// pyramid, for as long as each preview runs: the concurrent path, for the
// sanitizer builds to watch, and every preview must come out as one
// rendered with nothing else going on. (ThreadSanitizer did not report the
// shared pyramid here when the preview read the document's own: the tiles'
// locks, which both threads take, order their updates of the levels'
// regions in its eyes.)
#include "EditorTestSupport.h"

#include "gpu/FastViewport.h"
#include "imagewindow/ImageWindowWidget.h"
#include "imagewindow/NavigatorPanel.h"

#include <QToolButton>

#include <gtest/gtest.h>

using namespace editortest;

namespace pluginuipreviewracetest {

std::vector<std::uint8_t> samplesOf(Nuvel::DataStorage::PixelPlane const& plane)
{
    using namespace Nuvel::DataStorage;
    std::vector<std::uint8_t> bytes(std::size_t(plane.width()) * std::size_t(plane.height()) * 4);
    if (!bytes.empty())
        getData(plane, plane.rect(), bytes.data(), unsigned(plane.width() * 4),
                PixelFormat(ChannelSet::standardChannels(csRGB, true), ChannelType_u8));
    return bytes;
}

} // namespace pluginuipreviewracetest

using namespace pluginuipreviewracetest;

TEST(PluginUIPreviewRace, ViewportDrawsTheSourceWhileThePreviewRenders)
{
    short code = 0;
    auto w = freshWindow(&code);
    ASSERT_TRUE(showWithPicture(*w, 640, 480));
    Nuvel::GPU::FastViewport* viewport = w->ui.mainView->MasterViewport();
    ASSERT_TRUE(viewport);
    QToolButton* zoomIn = w->ui.mainNavigator->ZoomInButton();
    QToolButton* zoomOut = w->ui.mainNavigator->ZoomOutButton();
    ASSERT_TRUE(zoomIn && zoomOut);

    // The previews of pictures of several sizes, each rendered while the
    // window is idle: the references.
    int const widths[] = {640, 608, 576, 544};
    std::vector<std::vector<std::uint8_t>> alone;
    for (int width : widths) {
        putPicture(*w, width, 480);
        w->recalcPreview();
        ASSERT_TRUE(waitForPreview(*w));
        ASSERT_TRUE(w->preview()->ok);
        alone.push_back(samplesOf(w->preview()->image));
    }

    int drawnWhileRunning = 0;
    for (int round = 0; round < 3; ++round)
        for (std::size_t i = 0; i < std::size(widths); ++i) {
            SCOPED_TRACE(testing::Message() << "round " << round << ", width " << widths[i]);
            // As a host load leaves it: every level out of date.
            putPicture(*w, widths[i], 480);
            w->recalcPreview();
            ASSERT_TRUE(w->preview()->isRunning() || w->preview()->isFinished());
            // The viewport draws the Before image at each zoom while the
            // preview runs: each frame derives the levels it shows.
            int step = 0;
            while (w->preview()->isRunning()) {
                (step++ % 6 < 3 ? zoomOut : zoomIn)->click();
                viewport->grabFramebuffer();
                ++drawnWhileRunning;
                QCoreApplication::processEvents();
            }
            ASSERT_TRUE(waitForPreview(*w));
            ASSERT_TRUE(w->preview()->ok);
            EXPECT_TRUE(samplesOf(w->preview()->image) == alone[i]);
        }
    // How many frames were drawn while a preview ran (none on a machine
    // that never ran this thread while the preview did: the previews are
    // then still checked, the overlap is not).
    RecordProperty("framesDrawnWhilePreviewsRan", drawnWhileRunning);
    w->hide();
}
