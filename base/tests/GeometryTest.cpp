/*
 * Checks the rectangle arithmetic and the region built on it, a list of rectangles that together
 * cover a set of pixels. Most tests build a region by a few Include calls, apply one operation and
 * compare the stored list, the area or the bounding box with values worked out by hand. Comparing
 * the list pins the order of the rectangles as well as the covered pixels, so a change in how
 * pieces are split or merged fails here even when the coverage is right. A randomised test then
 * compares coverage alone with a plain set of pixels, and the last test checks the point type's
 * registration with Qt.
 */
#include "base/Geometry.h"

#include <gtest/gtest.h>

#include <QMetaType>

#include <random>
#include <set>
#include <vector>

using Nuvel::IPoint;
using Nuvel::IRect;
using Nuvel::Detail::RectT;
using Region = Nuvel::Detail::tRegion<int>;

namespace {

std::vector<IRect> rectsOf(const Region& r) { return r.rects(); }

// Every region invariant: non-empty, non-overlapping rectangles and, when the
// cache is exact, the true bounding box.
void expectValid(const Region& region)
{
    // Must hold after every operation: without overlaps, the sum of the rectangles' areas is the
    // number of covered pixels, which the area checks below rely on.
    const auto& rs = region.rects();
    // For an empty region the loop adds nothing, so this default rectangle itself must equal the
    // region's zero box.
    IRect box;
    for (size_t i = 0; i < rs.size(); ++i) {
        EXPECT_FALSE(rs[i].isEmpty()) << "rectangle " << i;
        for (size_t j = i + 1; j < rs.size(); ++j)
            EXPECT_FALSE(rs[i].intersects(rs[j])) << "rectangles " << i << " and " << j << " overlap";
        box = box | rs[i];
    }
    EXPECT_EQ(region.BoundsBox(), box);
}

} // namespace

namespace Nuvel::Detail {
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stand in the namespace of
// RectT; in the unnamed namespace above it would not be picked up for failure messages.
void PrintTo(const RectT<int>& r, std::ostream* os)
{
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
} // namespace Nuvel::Detail

TEST(Rect, EmptinessIsHalfOpenAndInvertedRectanglesAreEmpty)
{
    EXPECT_FALSE(IRect(0, 0, 1, 1).isEmpty());
    EXPECT_TRUE(IRect(0, 0, 0, 5).isEmpty());
    EXPECT_TRUE(IRect(0, 5, 5, 5).isEmpty());
    // The height is 5, but right (0) lies left of left (5); one inverted axis is enough to make
    // the rectangle empty.
    EXPECT_TRUE(IRect(5, 5, 0, 10).isEmpty());
    EXPECT_EQ(IRect(Nuvel::ISize(7, 3)), IRect(0, 0, 7, 3));
    EXPECT_EQ(IRect(2, 3, 7, 5).width(), 5);
}

TEST(Rect, BoundingUnionKeepsLeftWhenOtherIsEmpty)
{
    // Two empty rectangles with different coordinates, so that the result shows which operand was
    // returned.
    const IRect emptyA(5, 5, 1, 1), emptyB(0, 0, 0, 0);
    EXPECT_EQ(emptyA | emptyB, emptyA);
    EXPECT_EQ(IRect(1, 1, 2, 2) | emptyB, IRect(1, 1, 2, 2));
    EXPECT_EQ(emptyA | IRect(1, 1, 2, 2), IRect(1, 1, 2, 2));
    // Takes the smaller left and top and the larger right and bottom: min(0, 5), min(0, -1),
    // max(2, 6), max(2, 1).
    EXPECT_EQ(IRect(0, 0, 2, 2) | IRect(5, -1, 6, 1), IRect(0, -1, 6, 2));

    // The target holds doubles and the operand ints; the empty start must be replaced, not joined,
    // or the box would keep the corner (0, 0).
    RectT<double> d(0, 0, 0, 0);
    d |= IRect(1, 2, 3, 4);
    EXPECT_EQ(d, RectT<double>(1, 2, 3, 4));
    d |= IRect(9, 9, 9, 9);
    EXPECT_EQ(d, RectT<double>(1, 2, 3, 4));
    d |= IRect(-1, 0, 2, 10);
    EXPECT_EQ(d, RectT<double>(-1, 0, 3, 10));
}

// One subtraction a minus b with the pieces expected, in the order they are written.
struct SubtractCase {
    IRect a, b;
    std::vector<IRect> pieces;
};

class RectSubtract : public ::testing::TestWithParam<SubtractCase> {};

TEST_P(RectSubtract, PiecesInBandOrder)
{
    const auto& c = GetParam();
    // Four is the most a subtraction leaves: a strip above the hole, one on each side and one
    // below. The returned count says how many entries were filled.
    IRect out[4];
    const int n = c.a.subtract(c.b, out);
    EXPECT_EQ(std::vector<IRect>(out, out + n), c.pieces);
}

// The band order is above, left, right, below, with the strips above and below as wide as a. In
// the last case b covers only (5, 0, 10, 5) of a, so nothing remains above or to the right, and
// the left piece is followed by the full-width lower one.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectSubtract,
    ::testing::Values(
        SubtractCase{{0, 0, 10, 10}, {0, 0, 10, 10}, {}},                        // equal
        SubtractCase{{0, 0, 10, 10}, {20, 0, 30, 10}, {{0, 0, 10, 10}}},         // disjoint
        SubtractCase{{0, 0, 10, 10}, {10, 0, 20, 10}, {{0, 0, 10, 10}}},         // touching only
        SubtractCase{{0, 0, 10, 10}, {5, 5, 5, 9}, {{0, 0, 10, 10}}},            // empty other inside
        SubtractCase{{3, 3, 3, 9}, {0, 0, 10, 10}, {}},                          // empty this
        SubtractCase{{2, 2, 4, 4}, {0, 0, 10, 10}, {}},                          // inside other
        SubtractCase{{0, 0, 10, 10}, {4, 4, 6, 6},
                     {{0, 0, 10, 4}, {0, 4, 4, 6}, {6, 4, 10, 6}, {0, 6, 10, 10}}},
        SubtractCase{{0, 0, 10, 10}, {5, -5, 20, 5}, {{0, 0, 5, 5}, {0, 5, 10, 10}}}));

TEST(Region, NewRegionIsEmptyWithZeroBox)
{
    Region r;
    EXPECT_TRUE(r.isEmpty());
    EXPECT_EQ(r.BoundsBox(), IRect(0, 0, 0, 0));
    EXPECT_FALSE(r.intersects(IRect(-5, -5, 5, 5)));
}

// Include returns whether the region gained pixels, so an empty or already covered rectangle gives
// false and leaves the list as it was.
TEST(Region, IncludeIgnoresEmptyAndCoveredRectangles)
{
    Region r;
    EXPECT_FALSE(r.Include(IRect(3, 3, 1, 9)));
    EXPECT_TRUE(r.isEmpty());
    EXPECT_TRUE(r.Include(IRect(0, 0, 10, 10)));
    EXPECT_FALSE(r.Include(IRect(2, 2, 5, 5)));
    EXPECT_FALSE(r.Include(IRect(0, 0, 10, 10)));
    EXPECT_EQ(rectsOf(r), std::vector<IRect>({{0, 0, 10, 10}}));
    EXPECT_EQ(r.BoundsBox(), IRect(0, 0, 10, 10));
}

TEST(Region, IncludeMergesNeighboursSideBySideAndAboveBelow)
{
    Region h;
    h.Include(IRect(0, 0, 10, 10));
    EXPECT_TRUE(h.Include(IRect(10, 0, 20, 10)));
    EXPECT_EQ(rectsOf(h), std::vector<IRect>({{0, 0, 20, 10}}));

    Region v;
    v.Include(IRect(0, 0, 10, 10));
    EXPECT_TRUE(v.Include(IRect(0, 10, 10, 20)));
    EXPECT_EQ(rectsOf(v), std::vector<IRect>({{0, 0, 10, 20}}));

    // A rectangle that absorbs neighbours moves to the back.
    Region m;
    m.Include(IRect(0, 0, 10, 10));
    m.Include(IRect(50, 50, 60, 60));
    // Leaves a gap from x = 10 to 20, which the next Include fills; that one rectangle then joins
    // both neighbours into (0, 0, 30, 10).
    m.Include(IRect(20, 0, 30, 10));
    EXPECT_TRUE(m.Include(IRect(10, 0, 20, 10)));
    EXPECT_EQ(rectsOf(m), std::vector<IRect>({{50, 50, 60, 60}, {0, 0, 30, 10}}));
    expectValid(m);

    // The first stored rectangle is merged, and the merged one overlaps the
    // next: it is split around it, not stored across it.
    Region o;
    o.Include(IRect(0, 0, 10, 10));
    o.Include(IRect(10, 5, 20, 15));
    // Merging with the first rectangle gives (0, 0, 20, 10), which shares 10 x 5 pixels with the
    // second: 200 + 100 - 50 = 250.
    EXPECT_TRUE(o.Include(IRect(10, 0, 20, 10)));
    EXPECT_EQ(o.area(), 250);
    expectValid(o);
}

TEST(Region, IncludePartialOverlapStoresPiecesBesideOldRectangle)
{
    Region r;
    r.Include(IRect(5, 5, 15, 15));
    // The stored rectangle stays whole and only the part outside it is added: 10 x 5 above and 5 x
    // 5 to the left, so 100 + 50 + 25 = 175.
    EXPECT_TRUE(r.Include(IRect(0, 0, 10, 10)));
    EXPECT_EQ(rectsOf(r), std::vector<IRect>({{5, 5, 15, 15}, {0, 0, 10, 5}, {0, 5, 5, 10}}));
    EXPECT_EQ(r.area(), 175);
    expectValid(r);
}

TEST(Region, IncludeCoveringRectangleReplacesStoredOnes)
{
    Region r;
    r.Include(IRect(0, 0, 2, 2));
    r.Include(IRect(5, 5, 7, 7));
    EXPECT_TRUE(r.Include(IRect(-1, -1, 10, 10)));
    EXPECT_EQ(rectsOf(r), std::vector<IRect>({{-1, -1, 10, 10}}));
    EXPECT_EQ(r.BoundsBox(), IRect(-1, -1, 10, 10));
}

TEST(Region, IncludeRegion)
{
    Region a(IRect(0, 0, 4, 4));
    Region empty;
    EXPECT_FALSE(a.Include(empty));
    // Source and target are the same object here; the call must report no gain and leave the
    // single rectangle alone.
    EXPECT_FALSE(a.Include(a));
    EXPECT_EQ(a.count(), 1);

    Region b;
    b.Include(IRect(10, 10, 12, 12));
    b.Include(IRect(20, 20, 22, 22));
    Region target;
    EXPECT_TRUE(target.Include(b)); // copied whole
    EXPECT_EQ(rectsOf(target), rectsOf(b));
    EXPECT_TRUE(a.Include(b));
    EXPECT_EQ(a.area(), 16 + 4 + 4);
    EXPECT_FALSE(a.Include(b));
    EXPECT_EQ((Region(IRect(0, 0, 1, 1)) | b).area(), 9);
}

TEST(Region, ExcludeSplitsInPlaceAndAppendsTheRest)
{
    Region r(IRect(0, 0, 10, 10));
    EXPECT_TRUE(r.Exclude(IRect(4, 4, 6, 6)));
    EXPECT_EQ(rectsOf(r),
              std::vector<IRect>({{0, 0, 10, 4}, {0, 4, 4, 6}, {6, 4, 10, 6}, {0, 6, 10, 10}}));
    EXPECT_EQ(r.area(), 96);
    expectValid(r);
    EXPECT_TRUE(r.Exclude(IRect(-5, -5, 50, 50)));
    EXPECT_TRUE(r.isEmpty());
    // Once the last rectangle is gone the box has to return to zero and not keep the old extent.
    EXPECT_EQ(r.BoundsBox(), IRect(0, 0, 0, 0));
}

TEST(Region, ExcludeMissKeepsBoxExact)
{
    Region r(IRect(0, 0, 10, 10));
    // Shares only the edge x = 10, which the half-open region does not contain, so nothing is
    // removed and false comes back.
    EXPECT_FALSE(r.Exclude(IRect(10, 0, 20, 10)));
    EXPECT_FALSE(r.Exclude(IRect(3, 3, 3, 8)));
    EXPECT_EQ(r.BoundsBox(), IRect(0, 0, 10, 10));
    Region empty;
    EXPECT_FALSE(empty.Exclude(IRect(0, 0, 1, 1)));
}

// For regions ^ removes the right operand from the left one; it is not a symmetric difference.
// That is why an empty region ^= r stays empty below instead of becoming r.
TEST(Region, DifferenceOperator)
{
    Region r(IRect(0, 0, 10, 10));
    Region hole(IRect(0, 0, 5, 10));
    r ^= hole;
    EXPECT_EQ(rectsOf(r), std::vector<IRect>({{5, 0, 10, 10}}));
    EXPECT_EQ((r ^ Region()).area(), 50);
    Region empty;
    empty ^= r;
    EXPECT_TRUE(empty.isEmpty());
    // The operand is the region being changed, so the result must not depend on reading the list
    // after it has been altered.
    r ^= r;
    EXPECT_TRUE(r.isEmpty());
    EXPECT_EQ(r.BoundsBox(), IRect(0, 0, 0, 0));
}

TEST(Region, ClipToRectangle)
{
    Region r;
    r.Include(IRect(0, 0, 10, 10));
    r.Include(IRect(20, 0, 30, 10));
    Region clipped = r & IRect(5, 2, 25, 8);
    // Each rectangle keeps 5 columns (5 to 10 and 20 to 25) and the 6 rows from 2 to 8.
    EXPECT_EQ(clipped.area(), 5 * 6 * 2);
    expectValid(clipped);

    Region e = r;
    e.ClipTo(IRect(3, 3, 3, 3));
    EXPECT_TRUE(e.isEmpty());
    Region none;
    none.ClipTo(IRect(0, 0, 5, 5));
    EXPECT_TRUE(none.isEmpty());

    // Pieces that touch after clipping are merged.
    Region parts;
    parts.Include(IRect(0, 0, 5, 5));
    // One row taller than its neighbour, so the two cannot merge until the clip cuts both to
    // height 5.
    parts.Include(IRect(5, 0, 10, 6));
    parts.ClipTo(IRect(0, 0, 10, 5));
    EXPECT_EQ(rectsOf(parts), std::vector<IRect>({{0, 0, 10, 5}}));
}

TEST(Region, ClipToRegion)
{
    Region r;
    r.Include(IRect(0, 0, 10, 10));
    r.Include(IRect(20, 0, 30, 10));

    Region emptied = r;
    emptied.ClipTo(Region());
    EXPECT_TRUE(emptied.isEmpty());

    Region mask;
    mask.Include(IRect(5, 0, 6, 100));
    mask.Include(IRect(25, 5, 100, 6));
    Region both = r;
    both.ClipTo(mask);
    // The tall mask strip meets the first rectangle in 1 x 10 pixels, the flat one meets the
    // second in 5 x 1.
    EXPECT_EQ(both.area(), 10 + 5);
    expectValid(both);

    Region one(IRect(0, 0, 26, 10));
    one.ClipTo(r);
    // All of the first rectangle, and the columns 20 to 26 of the second.
    EXPECT_EQ(one.area(), 100 + 60);
    expectValid(one);

    Region self = r;
    self.ClipTo(self);
    EXPECT_EQ(self.area(), r.area());
}

TEST(Region, AdjustOneRectangle)
{
    Region r(IRect(0, 0, 4, 4));
    // Shrinking a width of 4 by 3 on both sides gives left 3 and right 1, an inverted rectangle,
    // so the region ends up empty.
    EXPECT_TRUE(r.adjusted(-3, -3).isEmpty());
    EXPECT_EQ(r.adjusted(2, 1).BoundsBox(), IRect(-2, -1, 6, 5));
    // The four values are added to left, top, right and bottom in turn, so a positive first value
    // shrinks the rectangle from the left.
    r.adjust(1, 0, 0, 0);
    EXPECT_EQ(rectsOf(r), std::vector<IRect>({{1, 0, 4, 4}}));
}

TEST(Region, AdjustSeveralRectanglesShrinksByTheBoundingBox)
{
    Region r;
    r.Include(IRect(0, 0, 10, 10));
    r.Include(IRect(20, 20, 30, 30));
    // Each rectangle loses 3 only on the sides that lie on the bounding box and keeps 7 x 7;
    // shrunk one by one they would be 4 x 4.
    const Region shrunk = r.adjusted(-3, -3);
    // Clipped to (3, 3, 27, 27), not each rectangle shrunk.
    EXPECT_EQ(shrunk.area(), 7 * 7 * 2);
    EXPECT_EQ(shrunk.BoundsBox(), IRect(3, 3, 27, 27));

    const Region grown = r.adjusted(1, 1);
    EXPECT_EQ(grown.area(), 12 * 12 * 2);
    EXPECT_EQ(grown.BoundsBox(), IRect(-1, -1, 31, 31));
    expectValid(grown);

    // Shrink on the left, grow on the right.
    Region mixed = r;
    // The growth applies to each rectangle, the shrinking to the box: the right edges go to 12 and
    // 32, then the cut at x = 5 touches only the rectangle at the left.
    mixed.adjust(5, 0, 2, 0);
    EXPECT_EQ(mixed.BoundsBox(), IRect(5, 0, 32, 30));
    // Clipping visits the rectangles from the last, so their order flips.
    EXPECT_EQ(rectsOf(mixed), std::vector<IRect>({{20, 20, 32, 30}, {5, 0, 12, 10}}));
}

TEST(Region, AlignTo)
{
    Region r(IRect(1, 1, 2, 2));
    r.AlignTo(64, false);
    EXPECT_EQ(rectsOf(r), std::vector<IRect>({{0, 0, 64, 64}}));

    // Left must round down to -64; integer division, which truncates towards zero, would give 0
    // and lose the column at -1.
    Region n(IRect(-1, 0, 1, 1));
    n.AlignTo(64, false);
    EXPECT_EQ(rectsOf(n), std::vector<IRect>({{-64, 0, 64, 64}}));

    Region c(IRect(1, 1, 2, 2));
    // With true the aligned result is cut back to the bounding box from before, here the rectangle
    // itself.
    c.AlignTo(64, true);
    EXPECT_EQ(rectsOf(c), std::vector<IRect>({{1, 1, 2, 2}}));

    Region two;
    two.Include(IRect(1, 1, 2, 2));
    two.Include(IRect(100, 70, 101, 71));
    // The cells (0, 0, 64, 64) and (64, 64, 128, 128) are cut to the old box, so the outer edges
    // stay at 1, 101 and 71.
    two.AlignTo(64, true);
    EXPECT_EQ(two.BoundsBox(), IRect(1, 1, 101, 71));
    expectValid(two);
    two.AlignTo(64, false);
    EXPECT_EQ(rectsOf(two), std::vector<IRect>({{0, 0, 64, 64}, {64, 64, 128, 128}}));

    // Coordinates near the int limits align without overflow.
    Region big(IRect(0x7fffff00, 0, 0x7fffff01, 1));
    // The right edge rounds up to 0x7fffff40, still within int, before the cut to the old box
    // restores it.
    big.AlignTo(64, true);
    EXPECT_EQ(rectsOf(big), std::vector<IRect>({{0x7fffff00, 0, 0x7fffff01, 1}}));
}

TEST(Region, TranslateKeepsExactBoxExact)
{
    Region r;
    r.Include(IRect(0, 0, 10, 10));
    r.Include(IRect(20, 0, 30, 5));
    // Called for its effect: it brings the cached box up to date, so that the translation has an
    // exact box to move along with the rectangles.
    r.BoundsBox();
    r.translate(5, -5);
    EXPECT_EQ(r.BoundsBox(), IRect(5, -5, 35, 5));
    const Region t = r.translated(IPoint(-5, 5));
    EXPECT_EQ(rectsOf(t), std::vector<IRect>({{0, 0, 10, 10}, {20, 0, 30, 5}}));
    // One step along one coordinate only, in each.
    for (const IPoint d : {IPoint(1, 0), IPoint(0, 1), IPoint(-1, 0), IPoint(0, -1)}) {
        const Region s = t.translated(d);
        EXPECT_EQ(rectsOf(s), std::vector<IRect>({IRect(0, 0, 10, 10).translated(d.x, d.y),
                                                  IRect(20, 0, 30, 5).translated(d.x, d.y)}));
        EXPECT_EQ(s.BoundsBox(), IRect(d.x, d.y, 30 + d.x, 10 + d.y));
    }
    Region empty;
    // The zero box of an empty region must stay in place and not become (3, 3, 3, 3).
    empty.translate(3, 3);
    EXPECT_EQ(empty.BoundsBox(), IRect(0, 0, 0, 0));
}

TEST(Region, IntersectsIgnoresTouchingEdges)
{
    Region r;
    r.Include(IRect(0, 0, 10, 10));
    r.Include(IRect(20, 20, 30, 30));
    EXPECT_FALSE(r.intersects(IRect(10, 0, 20, 10)));
    EXPECT_FALSE(r.intersects(IRect(12, 12, 18, 18))); // inside the box, between rectangles
    EXPECT_FALSE(r.intersects(IRect(5, 5, 5, 8)));
    EXPECT_TRUE(r.intersects(IRect(9, 9, 11, 11)));
    EXPECT_TRUE(r.intersects(IRect(29, 29, 40, 40)));
}

TEST(Region, AssignRectangle)
{
    Region r;
    r.Include(IRect(0, 0, 1, 1));
    r.Include(IRect(5, 5, 6, 6));
    r = IRect(2, 2, 4, 4);
    EXPECT_EQ(rectsOf(r), std::vector<IRect>({{2, 2, 4, 4}}));
    EXPECT_EQ(r.BoundsBox(), IRect(2, 2, 4, 4));
    // Assigning an inverted rectangle clears the region, and its coordinates must not survive in
    // the box.
    r = IRect(4, 4, 2, 2);
    EXPECT_TRUE(r.isEmpty());
    EXPECT_EQ(r.BoundsBox(), IRect(0, 0, 0, 0));
}

// Random sequences of operations against a bitmap of the same pixels: the
// decomposition may differ, the covered pixels may not.
TEST(Region, RandomOperationsMatchBitmap)
{
    constexpr int W = 48;
    // The fixed seed makes a failing round and step come up again when the same build is run
    // again.
    std::mt19937 rng(12345);
    // Coordinates reach beyond 0 to W on both sides, and the edges are drawn independently, so
    // many rectangles are inverted or empty.
    std::uniform_int_distribution<int> coord(-4, W + 4);
    std::uniform_int_distribution<int> op(0, 5);
    for (int round = 0; round < 60; ++round) {
        Region region;
        std::set<std::pair<int, int>> pixels;
        // An inverted or empty rectangle yields no pixels because the loops do not run, which
        // matches how the region treats it.
        auto rectPixels = [](const IRect& r) {
            std::set<std::pair<int, int>> s;
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    s.insert({x, y});
            return s;
        };
        for (int step = 0; step < 25; ++step) {
            IRect r(coord(rng), coord(rng), coord(rng), coord(rng));
            const int o = op(rng);
            // Half of the operations include, since excluding and clipping only take pixels away
            // and would soon leave little to test.
            if (o <= 2) {
                region.Include(r);
                auto s = rectPixels(r);
                pixels.insert(s.begin(), s.end());
            } else if (o == 3) {
                region.Exclude(r);
                for (auto p : rectPixels(r))
                    pixels.erase(p);
            } else if (o == 4) {
                region.ClipTo(r);
                auto s = rectPixels(r);
                std::set<std::pair<int, int>> kept;
                for (auto p : pixels)
                    if (s.count(p))
                        kept.insert(p);
                pixels.swap(kept);
            } else {
                // The remainder keeps the sign of the drawn value, so a step runs from -4 - 2 = -6
                // to 4 - 2 = 2. The region can drift to negative coordinates, which the pixel set
                // holds as well as any others.
                const int dx = coord(rng) % 5 - 2, dy = coord(rng) % 5 - 2;
                region.translate(dx, dy);
                std::set<std::pair<int, int>> moved;
                for (auto p : pixels)
                    moved.insert({p.first + dx, p.second + dy});
                pixels.swap(moved);
            }
            expectValid(region);
            // As the rectangles do not overlap, equal area together with every expected pixel
            // being contained proves that the region covers no pixel too many.
            ASSERT_EQ(region.area(), int64_t(pixels.size())) << "round " << round << " step " << step;
            for (auto p : pixels)
                ASSERT_TRUE(region.contains(IPoint(p.first, p.second)));
        }
    }
}

TEST(Geometry, IPointIsRegisteredByName)
{
    // The name is looked up before qMetaTypeId is called, since that call could itself register
    // the type and hide a missing registration.
    EXPECT_NE(QMetaType::type("Nuvel::IPoint"), int(QMetaType::UnknownType));
    EXPECT_EQ(QMetaType::type("Nuvel::IPoint"), qMetaTypeId<IPoint>());
}
