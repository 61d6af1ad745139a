/*
 * Paints strokes on seeded noise, takes them back and puts them again through the undo store, and
 * compares the whole image as bytes. The image lives outside the store: a stroke copies it, paints
 * it and then pushes the copy with the changed region, and undo and redo must be given that same
 * image. Signals about what can be undone or redone are gathered as text, and reading the text
 * empties it, so a check covers the calls since the last reading.
 */
#include "painting/BrushUndoRedo.h"

#include "datastorage/PixelExchange.h"
#include "datastorage/PixelFormat.h"
#include "base/Point.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace Nuvel {
namespace {

using DataStorage::PixelFormat;
using DataStorage::PixelPlane;
using Region = BrushUndoRedo::Region;

// Packs the rows without gaps, 4 bytes a pixel, so two images compare with a plain vector
// comparison.
std::vector<uint8_t> undoPixels(const PixelPlane& p)
{
    std::vector<uint8_t> out(size_t(p.width()) * size_t(p.height()) * 4);
    DataStorage::getData(p, p.rect(), out.data(), unsigned(p.width() * 4), PixelFormat::qrgbaFormat());
    return out;
}

// A 150 x 100 image (several tiles) of seeded noise.
PixelPlane undoNoiseImage(unsigned seed)
{
    PixelPlane p(PixelFormat::qrgbaFormat(), ISize(150, 100), PixelPlane::ProfilePtr());
    // The same seed gives the same noise on every run. With noise, unlike a flat colour, pixels
    // restored to the wrong place show up.
    std::mt19937 gen(seed);
    std::vector<uint8_t> px(size_t(150) * 100 * 4);
    for (auto& v : px)
        v = uint8_t(gen());
    DataStorage::setData(p, p.rect(), px.data(), 150 * 4, PixelFormat::qrgbaFormat());
    return p;
}

// A stroke as a brush tool does it: snapshot, paint, push the snapshot over
// the changed region.
void undoStroke(BrushUndoRedo& store, PixelPlane& image, const Region& region, uint8_t value)
{
    // Copied before the fill, because push needs the pixels as they were before the stroke.
    PixelPlane snapshot(image);
    const uint8_t colour[4] = {value, uint8_t(value + 1), uint8_t(value + 2), 255};
    DataStorage::fill(image, region, colour, PixelFormat::qrgbaFormat());
    store.push(snapshot, region);
}

// Must be made before the strokes it is to record. Both connections have this object as context,
// so they end when it or the store is destroyed.
struct SignalLog : QObject {
    std::vector<std::string> events;
    explicit SignalLog(BrushUndoRedo& s)
    {
        QObject::connect(&s, &BrushUndoRedo::canUndoChanged, this,
            [this](bool b) { events.push_back(b ? "undo+" : "undo-"); });
        QObject::connect(&s, &BrushUndoRedo::canRedoChanged, this,
            [this](bool b) { events.push_back(b ? "redo+" : "redo-"); });
    }
    // Joins the events in order, a space after each one, hence the trailing space in the expected
    // texts.
    std::string take()
    {
        std::string s;
        for (auto& e : events)
            s += e + " ";
        events.clear();
        return s;
    }
};

TEST(BrushUndoRedo, UndoRedoSwapExactlyTheTwoVersions)
{
    BrushUndoRedo store;
    PixelPlane image = undoNoiseImage(1);
    const auto before = undoPixels(image);
    Region region(IRect(30, 20, 110, 90)); // across tile edges
    undoStroke(store, image, region, 40);
    const auto after = undoPixels(image);
    // Without a visible change the comparisons below would prove nothing.
    ASSERT_NE(before, after);

    // Repeated, since a swap that damaged the stored pixels would show only in a later round.
    for (int round = 0; round < 3; ++round) {
        Region changed;
        ASSERT_TRUE(store.undo(image, changed));
        EXPECT_EQ(undoPixels(image), before) << "round " << round;
        EXPECT_EQ(changed.rects(), region.rects());
        ASSERT_TRUE(store.redo(image, changed));
        EXPECT_EQ(undoPixels(image), after) << "round " << round;
    }
}

TEST(BrushUndoRedo, DisjointRectanglesRestoreOnlyThemselves)
{
    BrushUndoRedo store;
    PixelPlane image = undoNoiseImage(2);
    const auto before = undoPixels(image);
    Region region;
    region.Include(IRect(5, 5, 25, 30));
    region.Include(IRect(90, 60, 140, 95));
    // The brush paints the whole box, but only the region is recorded: the
    // pixels between the rectangles are not the store's.
    PixelPlane snapshot(image);
    const uint8_t grey[4] = {128, 128, 128, 255};
    DataStorage::fill(image, IRect(5, 5, 140, 95), grey, PixelFormat::qrgbaFormat());
    const auto painted = undoPixels(image);
    store.push(snapshot, region);

    Region changed;
    ASSERT_TRUE(store.undo(image, changed));
    const auto undone = undoPixels(image);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 150; ++x) {
            // Byte offset of the pixel: (2, 1) gives (150 + 2) * 4 = 608.
            const size_t i = (size_t(y) * 150 + size_t(x)) * 4;
            const bool inRegion = region.contains(IPoint(x, y));
            for (int k = 0; k < 4; ++k)
                ASSERT_EQ(undone[i + k], inRegion ? before[i + k] : painted[i + k]) << x << "," << y;
        }
    // Redo brings back the full painted picture, as undo left the grey between the rectangles in
    // place.
    ASSERT_TRUE(store.redo(image, changed));
    EXPECT_EQ(undoPixels(image), painted);
}

TEST(BrushUndoRedo, NewStrokeDropsTheRedoBranch)
{
    BrushUndoRedo store;
    SignalLog log(store);
    PixelPlane image = undoNoiseImage(3);
    const auto s0 = undoPixels(image);
    undoStroke(store, image, Region(IRect(0, 0, 50, 50)), 10);
    EXPECT_EQ(log.take(), "undo+ ");
    const auto s1 = undoPixels(image);
    undoStroke(store, image, Region(IRect(40, 40, 100, 100)), 20);
    EXPECT_EQ(log.take(), "");
    Region changed;
    store.undo(image, changed);
    EXPECT_EQ(log.take(), "redo+ ");
    EXPECT_EQ(undoPixels(image), s1);
    undoStroke(store, image, Region(IRect(60, 0, 120, 30)), 30);
    EXPECT_EQ(log.take(), "redo- ");
    // The first and third strokes; the second was undone and then dropped by the third push.
    EXPECT_EQ(store.count(), 2u);
    EXPECT_FALSE(store.canRedo());
    store.undo(image, changed);
    EXPECT_EQ(undoPixels(image), s1);
    store.undo(image, changed);
    EXPECT_EQ(undoPixels(image), s0) << "undo reaches the first stroke, not the dropped one";
    // The first undo makes redo possible and the second uses up the last undo step; a state that
    // stays the same sends no signal.
    EXPECT_EQ(log.take(), "redo+ undo- ");
    // The region is that of the last undo alone, not a sum of both.
    EXPECT_EQ(changed.rects(), Region(IRect(0, 0, 50, 50)).rects());
}

TEST(BrushUndoRedo, EdgesAreIgnoredAndClearSignalsOnlyChanges)
{
    BrushUndoRedo store;
    SignalLog log(store);
    PixelPlane image = undoNoiseImage(4);
    const auto before = undoPixels(image);
    // Filled beforehand, so that a failed undo or redo writing to it would be noticed.
    Region changed(IRect(1, 1, 2, 2));
    EXPECT_FALSE(store.undo(image, changed));
    EXPECT_FALSE(store.redo(image, changed));
    EXPECT_EQ(changed.rects(), Region(IRect(1, 1, 2, 2)).rects());
    store.push(image, Region());
    EXPECT_EQ(store.count(), 0u);
    store.clear();
    EXPECT_EQ(log.take(), "");
    EXPECT_EQ(undoPixels(image), before);

    // Two strokes and one undo leave a step on either side, so clear has both states to switch
    // off, redo first.
    undoStroke(store, image, Region(IRect(0, 0, 10, 10)), 1);
    undoStroke(store, image, Region(IRect(0, 0, 10, 10)), 2);
    store.undo(image, changed);
    log.take();
    store.clear();
    EXPECT_EQ(log.take(), "redo- undo- ");
    EXPECT_FALSE(store.canUndo());
}

} // namespace
} // namespace Nuvel
