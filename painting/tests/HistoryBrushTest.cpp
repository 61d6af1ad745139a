// The history brush: restoring a source through the coverage of a stroke.
#include "BrushRig.h"

#include "datastorage/DataPyramid.h"
#include "datastorage/Transfer.h"
#include "gui/Param.h"
#include "gui/PowerParam.h"
#include "painting/HistoryTool.h"

#include <QApplication>
#include <QCheckBox>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace Nuvel {
namespace {

using brushtest::Rig;

std::vector<uint8_t> pixelOf(const DataStorage::PixelPlane& p, int x, int y)
{
    const std::vector<uint8_t> v = brushtest::pixels8(p);
    const size_t i = (size_t(y) * size_t(p.width()) + size_t(x)) * 4;
    return std::vector<uint8_t>(v.begin() + i, v.begin() + i + 4);
}

TEST(HistoryBrush, StrengthMovesFullyCoveredPixelsTowardTheSource)
{
    struct Case {
        int strength;
        int strokes;
        double share; // of the way from the picture to the source
    };
    for (const Case& c : {Case{100, 1, 1.0}, Case{50, 1, 0.5}, Case{50, 2, 0.75}}) {
        Rig rig(64, 64, brushtest::makeUniform(64, 64, 0xFF204060));
        DataStorage::PixelPlane source = brushtest::makeUniform(64, 64, 0xFFE0C0A0);
        HistoryTool history;
        history.sourceResult = &source;
        history.setSourceOne(false);
        history.setBrushSize(15);
        history.setInnerSize(100);
        history.setStrength(c.strength);
        rig.attach(history);
        for (int i = 0; i < c.strokes; ++i)
            rig.stroke(brushtest::line(IPoint(5, 32), IPoint(58, 32), 4));
        const std::vector<uint8_t> px = pixelOf(rig.target, 30, 32);
        EXPECT_NEAR(px[2], 0x20 + (0xE0 - 0x20) * c.share, 1.0) << c.strength << " x" << c.strokes;
        EXPECT_NEAR(px[1], 0x40 + (0xC0 - 0x40) * c.share, 1.0);
        EXPECT_NEAR(px[0], 0x60 + (0xA0 - 0x60) * c.share, 1.0);
        EXPECT_EQ(pixelOf(rig.target, 30, 5), pixelOf(rig.original, 30, 5)) << "outside the tip";
    }
}

TEST(HistoryBrush, PassingAgainInOneStrokeDoesNotRestoreMore)
{
    Rig rig(64, 64, brushtest::makeUniform(64, 64, 0xFF204060));
    DataStorage::PixelPlane source = brushtest::makeUniform(64, 64, 0xFFE0C0A0);
    HistoryTool history;
    history.sourceResult = &source;
    history.setSourceOne(false);
    history.setBrushSize(15);
    history.setInnerSize(100);
    history.setStrength(50);
    rig.attach(history);
    std::vector<IPoint> path = brushtest::line(IPoint(5, 32), IPoint(58, 32), 4);
    const std::vector<IPoint> back = brushtest::line(IPoint(58, 32), IPoint(5, 32), 4);
    path.insert(path.end(), back.begin() + 1, back.end());
    rig.stroke(path);
    EXPECT_NEAR(pixelOf(rig.target, 30, 32)[2], 0x20 + (0xE0 - 0x20) * 0.5, 1.0);
}

TEST(HistoryBrush, RestoresTheOriginalFromThePyramid)
{
    Rig rig;
    // A pale source: the restored band shows in the picture.
    DataStorage::PixelPlane before = brushtest::makeUniform(96, 96, 0xFFE8E0D0);
    DataStorage::DataPyramid pyramid(before);
    HistoryTool history;
    history.sourceOriginal = &pyramid;
    history.setBrushSize(21);
    history.setInnerSize(100);
    rig.attach(history);
    rig.stroke(brushtest::line(IPoint(5, 48), IPoint(90, 48), 5));
    EXPECT_EQ(pixelOf(rig.target, 48, 48), pixelOf(before, 48, 48));
    EXPECT_EQ(pixelOf(rig.target, 48, 10), pixelOf(rig.original, 48, 10));
    EXPECT_TRUE(brushtest::matchesGolden(brushtest::toImage(rig.target), "history-stroke"));
    BrushUndoRedo::Region changed;
    ASSERT_TRUE(rig.undo.undo(rig.target, changed));
    EXPECT_EQ(brushtest::differingPixels(rig.target, rig.original), 0);
}

TEST(HistoryBrush, TransparentSourceMixesAlphaToo)
{
    struct Case {
        uint32_t source;
        bool hasAlpha;
        int alpha;
    };
    for (const Case& c : {Case{0x80E0C0A0, true, 0x80}, Case{0xFFE0C0A0, false, 0xFF}}) {
        Rig rig(64, 64, brushtest::makeUniform(64, 64, 0xFF204060));
        DataStorage::PixelPlane source = brushtest::makeUniform(64, 64, c.source);
        HistoryTool history;
        history.sourceResult = &source;
        history.setSourceOne(false);
        history.setBrushSize(15);
        history.setInnerSize(100);
        rig.attach(history);
        rig.stroke(brushtest::line(IPoint(5, 32), IPoint(58, 32), 4));
        EXPECT_EQ(history.sourceHasAlpha(), c.hasAlpha);
        const std::vector<uint8_t> px = pixelOf(rig.target, 30, 32);
        EXPECT_EQ(px[3], c.alpha);
        EXPECT_NEAR(px[2], 0xE0, 1);
    }
}

TEST(HistoryBrush, MissingSourceRestoresNothing)
{
    Rig rig;
    HistoryTool history;
    rig.attach(history);
    rig.stroke(brushtest::line(IPoint(5, 48), IPoint(90, 48), 5));
    EXPECT_EQ(brushtest::differingPixels(rig.target, rig.original), 0);
}

// Columns [first, last] of the track that hold coverage (-1, -1 when none).
std::pair<int, int> coveredColumns(const DataStorage::DataChannel& track)
{
    const int w = track.width(), h = track.height();
    std::vector<uint16_t> v(size_t(w) * size_t(h));
    DataStorage::getData(track, track.rect(), v.data(), unsigned(w * 2));
    int first = -1, last = -1;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            if (v[size_t(y) * size_t(w) + size_t(x)] != 0) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return {first, last};
}

// Dabs fall every s pixels along the whole path (s = 0.2 x size at hardness
// 0, here 8): segments shorter than s draw no dab of their own, but their
// lengths add up, so three moves of 5 pixels give one dab 8 pixels after the
// press. A click places the press dab alone; the release adds none.
TEST(HistoryBrush, DabSpacingCarriesAcrossShortSegments)
{
    struct Case {
        const char* name;
        std::vector<IPoint> path;
        int lastMin, lastMax;
    };
    // The press dab at x = 20 reaches column 39 at most (radius 20); the
    // carried dab at x = 28 reaches 47.
    for (const Case& c : {Case{"click", {{20, 32}}, 36, 40}, Case{"short moves", {{20, 32}, {25, 32}, {30, 32}, {35, 32}}, 44, 49},
             Case{"one long move", {{20, 32}, {35, 32}}, 44, 49}}) {
        SCOPED_TRACE(c.name);
        Rig rig(160, 64);
        HistoryTool history;
        history.setBrushSize(40);
        history.setInnerSize(0);
        rig.attach(history);
        rig.stroke(c.path);
        const std::pair<int, int> cols = coveredColumns(history.maskTrack());
        EXPECT_GE(cols.first, 0);
        EXPECT_LE(cols.first, 4);
        EXPECT_GE(cols.second, c.lastMin);
        EXPECT_LE(cols.second, c.lastMax);
    }
}

TEST(HistoryBrush, SlotsClampAndPanelCancelRestores)
{
    HistoryTool history;
    struct Case {
        int in;
        float strength;
    };
    for (const Case& c : {Case{0, 0.01f}, Case{1, 0.01f}, Case{2, 0.02f}, Case{100, 1.0f}, Case{150, 1.0f}}) {
        history.setStrength(c.in);
        EXPECT_FLOAT_EQ(history.strength(), c.strength) << c.in;
    }
    history.setAspect(1);
    EXPECT_FLOAT_EQ(history.aspectY(), 0.01f);
    history.setAspect(250);
    EXPECT_FLOAT_EQ(history.aspectY(), 1.0f);

    Rig rig;
    rig.attach(history);
    ASSERT_NE(history.MakeContextUI(), nullptr);
    EXPECT_EQ(history.strengthControl()->value(), 100);
    history.sizeControl()->setValue(300);
    history.sizeControl()->emitValueChanged();
    emit history.hardnessControl()->finalizedValue(10);
    emit history.strengthControl()->finalizedValue(30);
    emit history.aspectControl()->finalizedValue(40);
    emit history.angleControl()->finalizedValue(90);
    history.sourceControl()->setChecked(false);
    EXPECT_EQ(history.brushSize(), 300);
    EXPECT_EQ(history.innerSize(), 10);
    EXPECT_FLOAT_EQ(history.strength(), 0.3f);
    EXPECT_FLOAT_EQ(history.aspectY(), 0.4f);
    EXPECT_EQ(history.rotation(), 90);
    EXPECT_FALSE(history.sourceOne());
    history.AcceptContextUI(false);
    EXPECT_EQ(history.brushSize(), 100);
    EXPECT_EQ(history.innerSize(), 50);
    EXPECT_FLOAT_EQ(history.strength(), 1.0f);
    EXPECT_FLOAT_EQ(history.aspectY(), 1.0f);
    EXPECT_EQ(history.rotation(), 0);
    EXPECT_TRUE(history.sourceOne());
}

// Dabs lie every spacing along the stroke, the last one on the stroke's end
// when the length is a whole number of spacings: a soft 20-pixel tip (no
// inner part: spacing 0.2 x 20 = 4) dragged 4 pixels at a time from x 8 to
// 48 reaches x 56 (8 pixels past the end, inside the tip's radius of 10)
// and not x 60.
TEST(HistoryBrush, TheLastDabLiesOnTheStrokesEnd)
{
    Rig rig;
    DataStorage::PixelPlane before = brushtest::makeUniform(96, 96, 0xFFE8E0D0);
    DataStorage::DataPyramid pyramid(before);
    HistoryTool history;
    history.sourceOriginal = &pyramid;
    history.setBrushSize(20);
    history.setInnerSize(0);
    rig.attach(history);
    rig.stroke(brushtest::line(IPoint(8, 48), IPoint(48, 48), 4));
    EXPECT_NE(pixelOf(rig.target, 56, 48), pixelOf(rig.original, 56, 48)) << "the dab at the end reaches x 56";
    EXPECT_EQ(pixelOf(rig.target, 60, 48), pixelOf(rig.original, 60, 48));
}

} // namespace
} // namespace Nuvel
