// The oil and relief brushes: bristle set, strokes against goldens, reserve
// and relief rules, transactions and the settings panels.
#include "BrushRig.h"

#include "gui/Param.h"
#include "gui/PowerParam.h"
#include "painting/OilBrushTool.h"
#include "painting/RefBrushTool.h"

#include <QApplication>
#include <QCheckBox>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Nuvel {
namespace {

using brushtest::Rig;

// A curved stroke through the picture: a quarter turn and a sharp corner.
std::vector<IPoint> oilPath()
{
    // The corner is the turn at (67, 58) back towards (55, 62). The cancel and flat-height tests
    // press at (12, 20) and release at (22, 68) by hand, so moving either end of this path means
    // changing those calls too.
    return {{12, 20}, {20, 20}, {30, 21}, {40, 24}, {50, 30}, {58, 38}, {64, 48}, {67, 58}, {55, 62}, {42, 64},
        {30, 66}, {22, 68}};
}

// Joins the one-pixel boxes of the points and grows the result by margin. Right and bottom are
// exclusive, hence the + 1. For oilPath() the box is (12, 20, 68, 69), and a margin of 16 makes it
// (-4, 4, 84, 85). pts must not be empty, because the first point seeds the box.
IRect bounds(const std::vector<IPoint>& pts, int margin)
{
    IRect r(pts[0].x, pts[0].y, pts[0].x + 1, pts[0].y + 1);
    for (const IPoint& p : pts)
        r = r | IRect(p.x, p.y, p.x + 1, p.y + 1);
    return r.adjusted(-margin, -margin, margin, margin);
}

// Pixels outside rect equal between the planes.
bool equalOutside(const DataStorage::PixelPlane& a, const DataStorage::PixelPlane& b, const IRect& rect)
{
    // Both planes must have the same size: the loops and the byte index come from a alone and are
    // applied to vb unchanged.
    const std::vector<uint8_t> va = brushtest::pixels8(a), vb = brushtest::pixels8(b);
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            // The rectangle is only asked whether it contains a pixel, so parts of it beyond the
            // plane, such as a negative left edge, do no harm.
            if (rect.contains(IPoint(x, y)))
                continue;
            const size_t i = (size_t(y) * size_t(a.width()) + size_t(x)) * 4;
            if (!std::equal(va.begin() + i, va.begin() + i + 4, vb.begin() + i))
                return false;
        }
    return true;
}

TEST(OilBrush, DefaultsAndBristleCountFollowSize)
{
    struct Case {
        int size;
        std::vector<float> some; // first, last positions
    };
    for (const Case& c : {Case{2, {-1.0f, 1.0f}}, Case{50, {-1.0f, 1.0f}}, Case{7, {-1.0f, 1.0f}}}) {
        Rig rig;
        // A new tool for each case, so that the default checks below see values no earlier case
        // has set.
        OilBrushTool oil;
        EXPECT_EQ(oil.brushSize(), 50);
        EXPECT_FLOAT_EQ(oil.aspectY(), 0.25f);
        EXPECT_FALSE(oil.showHardness());
        EXPECT_FALSE(oil.fixedAngle());
        oil.setBrushSize(c.size);
        rig.attach(oil);
        rig.stroke({{40, 40}});
        ASSERT_EQ(oil.bristleCount(), c.size);
        EXPECT_FLOAT_EQ(oil.bristlePositions().front(), c.some[0]);
        EXPECT_FLOAT_EQ(oil.bristlePositions().back(), c.some[1]);
        // Only an odd count has a bristle exactly in the middle. With 7 bristles that is index 3,
        // half way between -1 and 1.
        if (c.size == 7) {
            EXPECT_FLOAT_EQ(oil.bristlePositions()[3], 0.0f);
        }
    }
    // The limits act in the setter itself, with no rig attached: 1 becomes 2 and 1000 becomes 300.
    OilBrushTool clamped;
    clamped.setBrushSize(1);
    EXPECT_EQ(clamped.brushSize(), 2);
    clamped.setBrushSize(1000);
    EXPECT_EQ(clamped.brushSize(), 300);
}

// The three paths are 0, 4 and about 6.3 pixels long, against a brush of size 30. Besides leaving
// the pixels alone, such a stroke must not leave an undo step that would do nothing.
TEST(OilBrush, ClicksAndShortDragsPaintNothing)
{
    for (const std::vector<IPoint>& path :
        {std::vector<IPoint>{{40, 40}}, std::vector<IPoint>{{40, 40}, {44, 40}}, std::vector<IPoint>{{40, 40}, {46, 42}}}) {
        Rig rig;
        OilBrushTool oil;
        oil.setBrushSize(30);
        rig.attach(oil);
        rig.stroke(path);
        EXPECT_EQ(brushtest::differingPixels(rig.target, rig.original), 0);
        EXPECT_FALSE(rig.undo.canUndo());
    }
}

TEST(OilBrush, StrokeMatchesGoldenAndRepeatsExactly)
{
    std::vector<uint8_t> first;
    // Each run starts with a fresh rig and tool. The first is held against the golden, the second
    // against the bytes of the first, so any difference from run to run fails even if the golden
    // comparison would tolerate it.
    for (int run = 0; run < 2; ++run) {
        Rig rig;
        OilBrushTool oil;
        oil.setBrushSize(16);
        oil.setBrushColor(0xC02020);
        oil.setRelief(40);
        rig.attach(oil);
        rig.stroke(oilPath());
        if (run == 0) {
            EXPECT_TRUE(brushtest::matchesGolden(brushtest::toImage(rig.target), "oil-stroke"));
            first = brushtest::pixels8(rig.target);
        } else {
            EXPECT_EQ(brushtest::pixels8(rig.target), first);
        }
        // Pixels far from the stroke are exactly the picture.
        EXPECT_TRUE(equalOutside(rig.target, rig.original, bounds(oilPath(), 16)));
    }
}

TEST(OilBrush, UndoAndRedoRestoreExactPixels)
{
    Rig rig;
    OilBrushTool oil;
    oil.setBrushSize(16);
    rig.attach(oil);
    rig.stroke(oilPath());
    const std::vector<uint8_t> painted = brushtest::pixels8(rig.target);
    // Without this check a stroke that painted nothing would pass the undo and redo comparisons
    // below.
    ASSERT_NE(painted, brushtest::pixels8(rig.original));
    BrushUndoRedo::Region changed;
    ASSERT_TRUE(rig.undo.undo(rig.target, changed));
    EXPECT_EQ(brushtest::pixels8(rig.target), brushtest::pixels8(rig.original));
    ASSERT_TRUE(rig.undo.redo(rig.target, changed));
    EXPECT_EQ(brushtest::pixels8(rig.target), painted);
}

// Disables the job context from inside the n-th segment, as the owner does
// when it cancels a stroke.
class CancellingOil : public OilBrushTool {
public:
    // Jobs have to stop while this class is still whole. Once its destructor has finished, pairs
    // and cancelAt are gone and a call to DrawPair would reach the base version, so stopping in a
    // base destructor would be too late for this override.
    ~CancellingOil() override { StopJobContext(); }
    void DrawPair(const NodeInfo& previous, const NodeInfo& current) override
    {
        if (++pairs == cancelAt)
            SetEnableJobContext(false);
        // The segment that cancels is still handed on to the base class, so the cancel arrives in
        // the middle of a job and not neatly between two.
        OilBrushTool::DrawPair(previous, current);
    }
    int pairs = 0;
    // The count has to be reached after the mid-stroke check in the test below, or there is no
    // paint to roll back. Four moves come before that check and seven after it.
    int cancelAt = 6;
};

TEST(OilBrush, CancelledStrokeRollsBack)
{
    Rig rig;
    CancellingOil oil;
    oil.setBrushSize(16);
    rig.attach(oil);
    rig.press(12, 20);
    rig.finish();
    for (size_t i = 1; i < 5; ++i)
        rig.move(oilPath()[i].x, oilPath()[i].y);
    rig.finish();
    // This makes the test meaningful: paint is already in the target here, so equality with the
    // original at the end proves a rollback and not just a stroke that never started.
    ASSERT_GT(brushtest::differingPixels(rig.target, rig.original), 0) << "the first jobs reached the target";
    for (size_t i = 5; i < oilPath().size(); ++i)
        rig.move(oilPath()[i].x, oilPath()[i].y);
    rig.release(22, 68);
    rig.finish();
    EXPECT_FALSE(oil.inTransaction());
    EXPECT_EQ(brushtest::differingPixels(rig.target, rig.original), 0);
    EXPECT_FALSE(rig.undo.canUndo());
}

TEST(OilBrush, ReserveRunsOutAfterItsLength)
{
    // Reserve 10: 525 pixels of path, full paint down to 225 left, then a
    // quadratic fade. Edge bristles hold a quarter less.
    const float full = 10 * 30.0f + 225.0f;
    struct Case {
        float travelled, coverage;
    };
    for (const Case& c : {Case{0, 1}, Case{300, 1}, Case{412.5f, 0.25f}, Case{500, (25.0f / 225) * (25.0f / 225)},
             Case{525, 0}, Case{600, 0}}) {
        // The clamp matters for the 600 case, where the remainder would be -75 and its square
        // would count as paint. At 412.5 the remainder is 112.5, half of 225, which gives 0.5 *
        // 0.5 = 0.25.
        const float r = std::max(0.0f, full - c.travelled);
        EXPECT_NEAR(BristleBrush::reserveCoverage(r, 225, 1, 1), c.coverage, 1e-6) << c.travelled;
    }
    // On a curve an inner bristle fades sooner.
    EXPECT_NEAR(BristleBrush::reserveCoverage(112.5f, 225, 1, 2), 0.125f, 1e-6);

    // Dry paint on a long strip: the stroke is red at first and gone at the end.
    const int w = 760, h = 40;
    // The ground is opaque black, so any red read back later comes from the brush.
    Rig rig(w, h, brushtest::makeUniform(w, h, 0xFF000000));
    OilBrushTool oil;
    oil.setBrushSize(10);
    // Damping is the Color Mixing setting. Left on, it refills the bristles from the picture and
    // the reserve would not run out. Relief 0 in turn keeps lighting from altering the red values.
    oil.setDamping(false);
    oil.setRelief(0);
    oil.setBrushColor(0xFF0000);
    rig.attach(oil);
    // The stroke starts at x = 5. The two bristles nearest the middle sit at -1/9 and 1/9 and hold
    // about 510 of the 525, so they paint fully for about 285 pixels, fade, and are dry near x =
    // 515. Hence full red at 100 and 250, and none at 700.
    rig.stroke(brushtest::line(IPoint(5, 20), IPoint(750, 20), 10));
    ASSERT_EQ(oil.bristleCount(), 10);
    const std::vector<uint8_t> px = brushtest::pixels8(rig.target);
    // Four bytes per pixel with blue first, so offset 2 is red. Row 20 is the row the path runs
    // along.
    auto red = [&](int x) { return int(px[(size_t(20) * w + size_t(x)) * 4 + 2]); };
    EXPECT_EQ(red(100), 255);
    EXPECT_EQ(red(250), 255);
    EXPECT_EQ(red(700), 0);
    EXPECT_LT(red(520), 255);
}

// At a press each bristle takes the reserve by its distance from the
// brush's middle, whichever side it is on: the edge bristles a quarter less
// on the left as on the right, the middle one (odd counts) all of it. For
// odd and even bristle counts and several reserves, every bristle against
// its mirror and against the rule.
TEST(OilBrush, ReserveAtThePressIsTheSameOnBothSides)
{
    for (int size : {2, 3, 7, 10, 30})
        for (int reserve : {0, 10, 100}) {
            SCOPED_TRACE(::testing::Message() << "size " << size << " reserve " << reserve);
            Rig rig;
            OilBrushTool oil;
            oil.setBrushSize(size);
            oil.setDamping(false);
            oil.setReserve(reserve);
            rig.attach(oil);
            // A click without movement uses up no paint, so the reserves read below are those
            // loaded at the press.
            rig.stroke({{40, 40}});
            const std::vector<float>& r = oil.bristleReserves();
            const std::vector<float>& p = oil.bristlePositions();
            const size_t n = size_t(oil.bristleCount());
            ASSERT_GE(n, 2u);
            ASSERT_EQ(r.size(), n);
            // Reserve 0 still loads 225, the stretch over which paint fades. Reserve 10 gives 525
            // in the middle and 393.75 at the edges; reserve 100 gives 3225 and 2418.75.
            const float full = reserve * 30.0f + 225.0f;
            for (size_t i = 0; i < n; ++i) {
                EXPECT_FLOAT_EQ(r[i], r[n - 1 - i]) << "bristle " << i << " of " << n;
                EXPECT_FLOAT_EQ(r[i], (1.0f - 0.25f * std::fabs(p[i])) * full) << "bristle " << i;
            }
            EXPECT_FLOAT_EQ(r[0], 0.75f * full);
            if (n % 2 == 1) {
                EXPECT_FLOAT_EQ(r[n / 2], full);
            }
        }
}

TEST(OilBrush, ColourMixingRefillsOnWetOpaquePaint)
{
    const int w = 760, h = 40;
    Rig rig(w, h, brushtest::makeUniform(w, h, 0xFF202020));
    OilBrushTool oil;
    oil.setBrushSize(10);
    oil.setRelief(0);
    rig.attach(oil);
    // The path is 745 pixels long, more than the 525 that the default reserve of 10 lasts. Ending
    // with at least 225 in every bristle means none has entered its fade, which needs refilling on
    // the way.
    rig.stroke(brushtest::line(IPoint(5, 20), IPoint(750, 20), 10));
    for (float r : oil.bristleReserves())
        EXPECT_GE(r, 225.0f);
}

TEST(OilBrush, ReliefZeroKeepsTheHeightsFlat)
{
    Rig rig;
    OilBrushTool oil;
    oil.setBrushSize(16);
    oil.setRelief(0);
    rig.attach(oil);
    rig.press(12, 20);
    for (size_t i = 1; i < oilPath().size(); ++i)
        rig.move(oilPath()[i].x, oilPath()[i].y);
    // The heights are read while the stroke is still open, after pending work is done and before
    // the release.
    rig.finish();
    // Starts at 1 so that the 0 expected below must have been written by isMonotone.
    float v = 1;
    EXPECT_TRUE(oil.reliefChannel().isMonotone(&v));
    EXPECT_EQ(v, 0.0f);
    rig.release(22, 68);
    rig.finish();
}

TEST(OilBrush, PanelWritesSettingsAndCancelRestoresThem)
{
    Rig rig;
    OilBrushTool oil;
    EXPECT_EQ(oil.MakeContextUI(), nullptr) << "no panel without a window";
    rig.attach(oil);
    QWidget* panel = oil.MakeContextUI();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(oil.sizeControl()->intValue(), 50);
    EXPECT_EQ(oil.reliefControl()->value(), 20);
    EXPECT_EQ(oil.reserveControl()->value(), 10);
    EXPECT_FALSE(oil.reserveControl()->isEnabled()) << "reserve is off while Color Mixing is ticked";
    EXPECT_TRUE(oil.washingControl()->isEnabled());
    oil.sizeControl()->setValue(80);
    // The tool is told of the new size by this explicit signal. The relief and reserve lines go
    // further and emit the signal with a value, without moving the control.
    oil.sizeControl()->emitValueChanged();
    emit oil.reliefControl()->finalizedValue(55);
    emit oil.reserveControl()->finalizedValue(70);
    oil.dampingControl()->setChecked(false);
    oil.flatEndControl()->setChecked(true);
    oil.setBrushColor(0x00FF00);
    EXPECT_EQ(oil.brushSize(), 80);
    EXPECT_EQ(oil.relief(), 55);
    EXPECT_EQ(oil.reserve(), 70);
    EXPECT_FALSE(oil.damping());
    EXPECT_TRUE(oil.flatEnd());
    // Unticking Color Mixing swaps the two controls: reserve becomes available and washing is
    // turned off, the reverse of the state checked when the panel opened.
    EXPECT_TRUE(oil.reserveControl()->isEnabled());
    EXPECT_FALSE(oil.washingControl()->isEnabled());
    oil.AcceptContextUI(false);
    EXPECT_EQ(oil.brushSize(), 50);
    EXPECT_EQ(oil.relief(), 20);
    EXPECT_EQ(oil.reserve(), 10);
    EXPECT_TRUE(oil.damping());
    EXPECT_FALSE(oil.flatEnd());
    EXPECT_EQ(oil.brushColor(), QColor(0, 255, 0)) << "the colour has no saved copy";
    EXPECT_FALSE(oil.arraysReady());
    // Pending events run before the panel pointer is read, so the panel need not be gone the
    // moment the cancel returns.
    QApplication::processEvents();
    EXPECT_EQ(oil.contextPanelWidget(), nullptr);
}

TEST(ReliefBrush, StrokeMatchesGolden)
{
    Rig rig;
    RefBrushTool relief;
    relief.setBrushSize(16);
    relief.setRelief(60);
    rig.attach(relief);
    rig.stroke(oilPath());
    EXPECT_TRUE(brushtest::matchesGolden(brushtest::toImage(rig.target), "relief-stroke"));
    EXPECT_TRUE(equalOutside(rig.target, rig.original, bounds(oilPath(), 16)));
    BrushUndoRedo::Region changed;
    ASSERT_TRUE(rig.undo.undo(rig.target, changed));
    EXPECT_EQ(brushtest::pixels8(rig.target), brushtest::pixels8(rig.original));
}

TEST(ReliefBrush, FlatReliefOverOneColourChangesNothing)
{
    // Relief 0: no lighting; the bristles only move the one colour around.
    Rig rig(96, 96, brushtest::makeUniform(96, 96, 0xFF6080A0));
    RefBrushTool relief;
    relief.setBrushSize(16);
    relief.setRelief(0);
    relief.setStrength(100);
    rig.attach(relief);
    rig.stroke(oilPath());
    const std::vector<uint8_t> a = brushtest::pixels8(rig.target), b = brushtest::pixels8(rig.original);
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i)
        worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
    // One level per byte is allowed for rounding when equal colours are mixed. The comparison
    // includes alpha.
    EXPECT_LE(worst, 1);
}

TEST(ReliefBrush, StrengthZeroChangesThePictureOnlyByLight)
{
    Rig rig(96, 96, brushtest::makeUniform(96, 96, 0xFF6080A0));
    RefBrushTool relief;
    relief.setBrushSize(16);
    relief.setStrength(0);
    rig.attach(relief);
    rig.stroke(oilPath());
    // Lit pixels change luminance only: red, green and blue move together.
    const std::vector<uint8_t> a = brushtest::pixels8(rig.target);
    int changed = 0;
    for (size_t i = 0; i < a.size(); i += 4) {
        // The bytes run blue, green, red, so this is the untouched ground 0xFF6080A0. Such pixels
        // are skipped and counted as unlit.
        if (a[i] == 0xA0 && a[i + 1] == 0x80 && a[i + 2] == 0x60)
            continue;
        ++changed;
        // Green serves as the yardstick: if it rises by 20, red and blue must rise by 20 too, give
        // or take 2. This holds only while no channel clamps; blue, at 160, has 95 levels left
        // above it.
        EXPECT_NEAR(int(a[i + 2]) - 0x60, int(a[i + 1]) - 0x80, 2);
        EXPECT_NEAR(int(a[i]) - 0xA0, int(a[i + 1]) - 0x80, 2);
    }
    // With no lit pixel the loop would check nothing, so at least one is required.
    EXPECT_GT(changed, 0);
}

TEST(ReliefBrush, PanelWritesSettingsAndOnlySizeRebuildsBristles)
{
    Rig rig;
    RefBrushTool relief;
    rig.attach(relief);
    rig.stroke({{40, 40}});
    ASSERT_TRUE(relief.arraysReady());
    ASSERT_NE(relief.MakeContextUI(), nullptr);
    EXPECT_EQ(relief.strengthControl()->value(), 50);
    // 130 lies beyond the range and reads back as 1.0. The control counts in percent while
    // strength() returns a fraction, so the default 50 is 0.5.
    emit relief.strengthControl()->finalizedValue(130);
    EXPECT_FLOAT_EQ(relief.strength(), 1.0f);
    emit relief.reliefControl()->finalizedValue(70);
    relief.flatEndControl()->setChecked(true);
    EXPECT_TRUE(relief.arraysReady());
    relief.sizeControl()->setValue(90);
    relief.sizeControl()->emitValueChanged();
    // Bristle count and positions follow the size, so a new size makes the arrays stale. The
    // strength, relief and flat end changes above left them in place.
    EXPECT_FALSE(relief.arraysReady());
    relief.AcceptContextUI(false);
    EXPECT_EQ(relief.brushSize(), 50);
    EXPECT_FLOAT_EQ(relief.strength(), 0.5f);
    EXPECT_EQ(relief.relief(), 20);
    EXPECT_FALSE(relief.flatEnd());
}

} // namespace
} // namespace Nuvel

namespace Nuvel {
namespace {

TEST(OilBrush, FlatBrushStartsAtTheFirstMidpoint)
{
    struct Case {
        bool flat;
        bool startPainted;
    };
    for (const Case& c : {Case{false, true}, Case{true, false}}) {
        Rig rig(96, 48, brushtest::makeUniform(96, 48, 0xFF000000));
        OilBrushTool oil;
        oil.setBrushSize(10);
        oil.setRelief(0);
        oil.setDamping(false);
        oil.setFlatEnd(c.flat);
        rig.attach(oil);
        // Accepted points at 10 (press), 20, 40, 60, 80: the body starts at
        // the midpoint 15 of the first two; the rounded start reaches back 5.
        rig.stroke({{10, 24}, {20, 24}, {40, 24}, {60, 24}, {80, 24}});
        const std::vector<uint8_t> px = brushtest::pixels8(rig.target);
        // Column 12 lies between the press at 10 and the midpoint at 15, so only a rounded start
        // covers it. Column 40 is in the body of the stroke and must be painted in both cases.
        const int red = px[(size_t(24) * 96 + 12) * 4 + 2];
        EXPECT_EQ(red > 0, c.startPainted) << "flat " << c.flat;
        EXPECT_GT(int(px[(size_t(24) * 96 + 40) * 4 + 2]), 200);
    }
}

TEST(OilBrush, CleaningReloadsTheBrushColourAtEveryPress)
{
    struct Case {
        bool washing;
        bool white;
    };
    for (const Case& c : {Case{true, true}, Case{false, false}}) {
        Rig rig(96, 48, brushtest::makeUniform(96, 48, 0xFF0000FF));
        OilBrushTool oil;
        oil.setBrushSize(10);
        oil.setWashing(c.washing);
        rig.attach(oil);
        // Color Mixing is on by default, so this stroke over pure blue loads the bristles with
        // blue.
        rig.stroke(brushtest::line(IPoint(5, 24), IPoint(90, 24), 8));
        // The second press is read before its release. Row 10 is clear of the first stroke along
        // row 24, so a bristle that is not white got its colour from that stroke and kept it.
        // Index 4 * 5 is the red of bristle 5 out of 10, at four floats per bristle.
        rig.press(40, 10);
        rig.finish();
        // The centre bristle's red: white paint is 1, blue picked up is less.
        EXPECT_EQ(oil.bristleColors()[4 * 5] == 1.0f, c.white) << "cleaning " << c.washing;
        rig.release(40, 10);
        rig.finish();
    }
}

} // namespace
} // namespace Nuvel

namespace Nuvel {
namespace {

// A long diagonal across a larger picture: the painted tiles lie along the
// diagonal, their bounding box covers the whole picture.
std::vector<IPoint> diagonalPath()
{
    // Running from corner to corner leaves the tiles near the other two corners unpainted, which
    // is what separates lighting by tiles from lighting the whole box.
    return brushtest::line(IPoint(12, 14), IPoint(244, 228), 6);
}

} // namespace

// The paint is lit only in the tiles a batch painted, in bands of rows:
// the strokes match the pictures painted when the whole bounding box was
// lit at once (goldens made then).
TEST(OilBrush, LightingByPaintedTilesKeepsThePixels)
{
    brushtest::Rig rig(256, 240);
    OilBrushTool oil;
    oil.setBrushSize(20);
    oil.setBrushColor(0x2040C0);
    oil.setRelief(60);
    rig.attach(oil);
    rig.stroke(diagonalPath());
    // This golden stands for lighting the whole box at once. Regenerating it from a new run would
    // compare the tile method with itself.
    EXPECT_TRUE(brushtest::matchesGolden(brushtest::toImage(rig.target), "oil-diagonal"));
    EXPECT_TRUE(equalOutside(rig.target, rig.original, bounds(diagonalPath(), 20)));
}

TEST(ReliefBrush, LightingByPaintedTilesKeepsThePixels)
{
    brushtest::Rig rig(256, 240);
    RefBrushTool relief;
    relief.setBrushSize(20);
    relief.setRelief(60);
    rig.attach(relief);
    // The same path as the oil test, so the relief brush is checked over the same spread of
    // painted and unpainted tiles, against its own golden.
    rig.stroke(diagonalPath());
    EXPECT_TRUE(brushtest::matchesGolden(brushtest::toImage(rig.target), "relief-diagonal"));
    EXPECT_TRUE(equalOutside(rig.target, rig.original, bounds(diagonalPath(), 20)));
}

} // namespace Nuvel
