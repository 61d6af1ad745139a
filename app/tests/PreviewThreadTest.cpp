// The editor's preview worker and the placing of its rectangle: the kept
// strokes are reused exactly when rectangle, stroke options and line state
// are unchanged (the canvas is always redone over them), a cancelled run
// forgets them, and the preview rectangle is sized to the setting, centred
// and moved back inside the image.
#include "app/FilterPreviewThread.h"
#include "app/ProgressObject.h"
#include "datastorage/DataChannel.h"
#include "datastorage/PixelPlane.h"
#include "effect/DataUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Nuvel;
using namespace Nuvel::DataStorage;
using Nuvel::Effect::DataUtils;
using Nuvel::Effect::OilstrOption;

namespace {

Channel const kPreviewRGBA[4] = {chRed, chGreen, chBlue, chAlpha};

PixelPlane previewPicture(int w, int h)
{
    PixelPlane plane(ChannelSet::standardChannels(csRGB, true), ChannelType_u8, ISize(w, h), PixelPlane::ProfilePtr());
    std::vector<std::uint8_t> samples(std::size_t(w) * std::size_t(h));
    for (int c = 0; c < 4; ++c) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                double const v = 128 + 100 * std::sin(x * 0.07 * (c + 1) + y * 0.05) * std::cos(y * 0.04 - x * 0.02 * c);
                samples[std::size_t(y * w + x)] = c == 3 ? 255 : std::uint8_t(std::lround(v));
            }
        setData(*plane.channelWriteOnly(kPreviewRGBA[c]), plane.rect(), samples.data(), unsigned(w));
    }
    return plane;
}

std::uint8_t previewSample(PixelPlane const& plane, int x, int y, int c = 0)
{
    std::uint8_t v = 0;
    getData(*plane.channelReadOnly(kPreviewRGBA[c]), IRect(x, y, x + 1, y + 1), &v, 1u);
    return v;
}

void previewMark(PixelPlane& plane, int x, int y, std::uint8_t v)
{
    setData(*plane.channelWriteOnly(kPreviewRGBA[0]), IRect(x, y, x + 1, y + 1), &v, 1u);
}

// A document over a picture and a preview worker bound to it.
struct PreviewFixture : ::testing::Test
{
    DataUtils doc;
    FilterPreviewThread thread;
    progressObject progress;

    PreviewFixture()
    {
        doc.sourcePyramid() = previewPicture(120, 90);
        thread.dataUtils = &doc;
        thread.progress = &progress;
        thread.rect = IRect(10, 10, 110, 80);
    }

    bool runOnce()
    {
        thread.startRun();
        EXPECT_TRUE(thread.wait(120000));
        return thread.ok;
    }
};

} // namespace

TEST_F(PreviewFixture, FirstRunRendersTheRectangleAndKeepsItsKey)
{
    ASSERT_TRUE(runOnce());
    EXPECT_EQ(thread.image.size(), ISize(100, 70));
    EXPECT_EQ(thread.strokes.size(), ISize(100, 70));
    EXPECT_EQ(thread.lastRect, thread.rect);
    EXPECT_TRUE(thread.lastOption == thread.option);
    EXPECT_EQ(thread.lastLineState, doc.history().getId());
}

TEST_F(PreviewFixture, SameKeyReusesStrokesAndAnyChangeRendersAgain)
{
    ASSERT_TRUE(runOnce());
    std::uint8_t const painted = previewSample(thread.strokes, 5, 5);
    std::uint8_t const marker = std::uint8_t(painted ^ 0xA5);

    struct Change
    {
        char const* what;
        void (*apply)(PreviewFixture&);
        bool reused;
    };
    Change const changes[] = {
        {"nothing", [](PreviewFixture&) {}, true},
        {"canvas only", [](PreviewFixture& f) { f.thread.surface.embossment = 0.5f; }, true},
        {"stroke option", [](PreviewFixture& f) { f.thread.option.thickness += 1; }, false},
        {"rectangle", [](PreviewFixture& f) { f.thread.rect = IRect(0, 0, 100, 70); }, false},
        {"line state", [](PreviewFixture& f) { f.doc.pushState(); }, false},
    };
    for (Change const& change : changes) {
        SCOPED_TRACE(change.what);
        previewMark(thread.strokes, 5, 5, marker);
        change.apply(*this);
        EXPECT_EQ(thread.strokesReusable(), change.reused);
        ASSERT_TRUE(runOnce());
        // Reused strokes keep the mark; rendered ones replace it.
        EXPECT_EQ(previewSample(thread.image, 5, 5) == marker, change.reused);
        EXPECT_EQ(thread.lastRect, thread.rect);
        EXPECT_TRUE(thread.lastOption == thread.option);
        EXPECT_EQ(thread.lastLineState, doc.history().getId());
    }
}

TEST_F(PreviewFixture, CancelledRunShowsNothingAndForgetsTheStrokes)
{
    ASSERT_TRUE(runOnce());
    thread.option.strokeLength += 5;
    progress.setCanceled(true);
    EXPECT_FALSE(runOnce());
    EXPECT_EQ(thread.lastRect, IRect());
    EXPECT_FALSE(thread.strokesReusable());
    // The next uncancelled run renders again.
    progress.setCanceled(false);
    progress.reset();
    EXPECT_TRUE(runOnce());
    EXPECT_EQ(thread.lastRect, thread.rect);
}

TEST_F(PreviewFixture, CanvasIsLaidOverTheKeptStrokes)
{
    ASSERT_TRUE(runOnce());
    PixelPlane const strokesOnly = thread.strokes;
    std::vector<std::uint8_t> before;
    for (int i = 0; i < 50; ++i)
        before.push_back(previewSample(thread.image, i * 2, i));
    QImage texture(64, 64, QImage::Format_ARGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            texture.setPixel(x, y, qRgb((x * 37 + y * 11) & 255, (x * 13 + y * 29) & 255, (x * y) & 255));
    thread.surface.canvas = true;
    thread.surface.texture.image = texture;
    thread.surface.embossment = 1.0f;
    ASSERT_TRUE(thread.strokesReusable());
    ASSERT_TRUE(runOnce());
    int differing = 0;
    for (int i = 0; i < 50; ++i) {
        differing += previewSample(thread.image, i * 2, i) != before[std::size_t(i)];
        // The kept strokes themselves stay without canvas.
        EXPECT_EQ(previewSample(thread.strokes, i * 2, i), before[std::size_t(i)]);
    }
    EXPECT_GT(differing, 10);
}

TEST_F(PreviewFixture, ForgetMakesTheNextRunRender)
{
    ASSERT_TRUE(runOnce());
    thread.forget();
    EXPECT_FALSE(thread.ok);
    EXPECT_FALSE(thread.strokesReusable());
}

TEST(PreviewRectangle, SizedCentredAndMovedInside)
{
    struct Case
    {
        char const* what;
        IRect r;
        bool centre;
        bool hasImage;
        ISize image;
        int side;
        IRect expected;
    };
    Case const cases[] = {
        {"no image", IRect(5, 5, 50, 50), false, false, ISize(0, 0), 300, IRect(0, 0, 300, 300)},
        {"centred in a tall image", IRect(), true, true, ISize(200, 5000), 300, IRect(0, 2350, 200, 2650)},
        {"empty request centres", IRect(), false, true, ISize(1000, 800), 300, IRect(350, 250, 650, 550)},
        {"centre wins over a request", IRect(0, 0, 10, 10), true, true, ISize(1000, 800), 300,
         IRect(350, 250, 650, 550)},
        {"inside stays on the request's centre", IRect(400, 300, 500, 400), false, true, ISize(1000, 800), 300,
         IRect(300, 200, 600, 500)},
        {"near the bottom moves up to the last row", IRect(0, 4900, 200, 4990), false, true, ISize(200, 5000),
         300, IRect(0, 4700, 200, 5000)},
        {"near the top left moves to the corner", IRect(0, 0, 20, 20), false, true, ISize(1000, 800), 300,
         IRect(0, 0, 300, 300)},
        {"past the right edge moves left", IRect(980, 400, 1000, 420), false, true, ISize(1000, 800), 300,
         IRect(700, 260, 1000, 560)},
        {"image smaller than the side", IRect(1, 1, 5, 5), false, true, ISize(120, 90), 300, IRect(0, 0, 120, 90)},
        {"side 0 gives an empty rectangle", IRect(10, 10, 30, 30), false, true, ISize(100, 100), 0,
         IRect(20, 20, 20, 20)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(previewRectangle(c.r, c.centre, c.hasImage, c.image, c.side), c.expected);
    }
}

namespace {

// The bookkeeping of every level of a pyramid: what is out of date and
// which tiles are derived.
struct PyramidState
{
    std::vector<std::vector<IRect>> invalid;
    std::vector<std::vector<std::uint32_t>> masks;
    bool operator==(PyramidState const& o) const { return invalid == o.invalid && masks == o.masks; }
};

PyramidState previewStateOf(DataPyramid const& pyramid)
{
    PyramidState s;
    for (PyramidLevel const& level : pyramid.levels) {
        s.invalid.emplace_back(level.invalidRegion.rects().begin(), level.invalidRegion.rects().end());
        s.masks.push_back(level.validMasks);
    }
    return s;
}

} // namespace

// A pyramid serves one thread at a time, reads included: a read brings the
// level's bookkeeping up to date. The window's views read the document's
// source pyramid while the preview renders, so a run reads a copy taken
// when it starts and leaves the document's pyramid exactly as it was, out
// of date as a fresh load leaves it.
TEST_F(PreviewFixture, RunLeavesTheDocumentsSourcePyramidUntouched)
{
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        doc.sourcePyramid() = previewPicture(120 + 8 * round, 90);
        PyramidState const before = previewStateOf(doc.sourcePyramid());
        ASSERT_FALSE(before.invalid.empty());
        ASSERT_FALSE(before.invalid[0].empty()) << "a fresh pyramid's base is out of date";
        thread.option.thickness += 1;
        ASSERT_TRUE(runOnce());
        EXPECT_TRUE(previewStateOf(doc.sourcePyramid()) == before);
        EXPECT_EQ(thread.image.size(), ISize(100, 70));
    }
}
