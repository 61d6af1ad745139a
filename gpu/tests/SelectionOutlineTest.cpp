// The marching-ants outline of a mask: vectorising, grouping into shapes,
// level of detail, edge shift, dirty areas and what it draws.

#include "RecordingHooks.h"

#include "gpu/DecoShapes.h"
#include "gpu/Decoration.h"
#include "gpu/SelectionOutline.h"

#include "datastorage/DataChannel.h"
#include "datastorage/DataPyramid.h"
#include "datastorage/PixelPlane.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace Nuvel;
using namespace Nuvel::GPU;
using Nuvel::DataStorage::chAlpha;
using Nuvel::DataStorage::Channel;
using Nuvel::DataStorage::ChannelSet;
using Nuvel::DataStorage::ChannelType;
using Nuvel::DataStorage::ChannelType_float;
using Nuvel::DataStorage::ChannelType_u16;
using Nuvel::DataStorage::ChannelType_u8;
using Nuvel::DataStorage::chBlue;
using Nuvel::DataStorage::chEnd;
using Nuvel::DataStorage::chGray;
using Nuvel::DataStorage::chGreen;
using Nuvel::DataStorage::chMask;
using Nuvel::DataStorage::chRed;
using Nuvel::DataStorage::chSelection;
using Nuvel::DataStorage::DataChannel;
using Nuvel::DataStorage::DataPyramid;
using Nuvel::DataStorage::PixelPlane;
using Nuvel::DataStorage::Vectorizer;
using Nuvel::GPU::testing::DrawCall;
using Nuvel::GPU::testing::maskChannel;
using Nuvel::GPU::testing::RecordingHooks;

namespace {

using SelRect = Detail::RectT<int>;
using SelRegion = Detail::tRegion<int>;

// n 2 x 2 squares on a grid of pitch 4, 12 per row.
DataChannel squaresMask(int n)
{
    // Two empty pixels separate neighbouring squares, so none touch and each one yields a polyline
    // of its own.
    std::vector<SelRect> set;
    for (int i = 0; i < n; ++i) {
        const int x = 1 + 4 * (i % 12), y = 1 + 4 * (i / 12);
        set.emplace_back(x, y, x + 2, y + 2);
    }
    // The twelfth square of a row ends at 47, inside the width of 50. The height rounds the row
    // count up: 50 squares need 5 rows, so 22 pixels, and the last square ends at 19.
    return maskChannel(50, 4 * ((n + 11) / 12) + 2, set);
}

// The bounding box of a list of points.
struct PtBox {
    float x0, y0, x1, y1;
};
// The far edges are the largest coordinates found, not one past them as in SelRect. The list must
// not be empty: at(0) runs first in the braced list and throws before the unchecked accesses.
PtBox pointBox(const std::vector<FPoint>& p)
{
    PtBox b { p.at(0).x, p[0].y, p[0].x, p[0].y };
    for (const FPoint& q : p) {
        b.x0 = std::min(b.x0, q.x);
        b.y0 = std::min(b.y0, q.y);
        b.x1 = std::max(b.x1, q.x);
        b.y1 = std::max(b.y1, q.y);
    }
    return b;
}

const SelRect kSelView(0, 0, 640, 480);

} // namespace

// ------------------------------------------------------------------ grouping

struct GroupingCase {
    int polylines;
    int shapes;
    bool strips; // connected strips, else separate segments
    int groupsPerShape; // for the packed form
    // Polylines divided by groupsPerShape, rounded up. 120 in threes fill 40 shapes and 101 fill
    // 34; the rest of the 50 shapes stay empty.
    int filledShapes; // shapes with geometry
};

// Lets a failing case print as readable text instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const GroupingCase& c)
{
    return os << c.polylines << " polylines";
}

class SelectionGrouping : public ::testing::TestWithParam<GroupingCase>
{
};

TEST_P(SelectionGrouping, PolylinesBecomeShapes)
{
    const GroupingCase& k = GetParam();
    const DataChannel mask = squaresMask(k.polylines);
    cVectorSelection sel;
    ASSERT_TRUE(sel.Init(&mask));
    ASSERT_EQ(sel.PolylineCount(), k.polylines);
    ASSERT_EQ(int(sel.Groups().size()), k.polylines);
    EXPECT_TRUE(sel.Shapes().empty()); // until a Transform
    sel.Transform(mask.rect(), kSelView, DAffineTransform());
    ASSERT_EQ(int(sel.Shapes().size()), k.shapes);

    int filled = 0;
    for (int j = 0; j < k.shapes; ++j) {
        SCOPED_TRACE("shape " + std::to_string(j));
        const cVectorSelection::sShape& s = sel.Shapes()[size_t(j)];
        // Packing can leave shapes at the end without groups. Such a shape must be empty in every
        // respect, or it would add to the dirty area.
        if (!(s.flags & cVectorSelection::sShape::HasGeometry)) {
            EXPECT_TRUE(s.segments.empty() && s.strip.empty());
            EXPECT_TRUE(s.rect.isEmpty());
            continue;
        }
        ++filled;
        if (k.strips) {
            EXPECT_TRUE(s.segments.empty());
            // In strip form shape j holds group j alone, with one strip point for each point of
            // the group.
            EXPECT_EQ(int(s.strip.size()), sel.Groups()[size_t(j)].count);
            continue;
        }
        EXPECT_TRUE(s.strip.empty());
        // Groups j*k .. j*k + k - 1, each as (points - 1) segment pairs.
        int want = 0;
        SelRect box;
        // The upper limit is cut at the number of polylines: with 101 of them in threes, shape 33
        // takes groups 99 and 100 only.
        for (int g = j * k.groupsPerShape; g < std::min((j + 1) * k.groupsPerShape, k.polylines); ++g) {
            // Separate segments store both ends of every piece, so 5 points in a row become 4
            // segments and 8 stored points.
            want += 2 * (sel.Groups()[size_t(g)].count - 1);
            // The first group's bounds replace the default box, so that the default does not take
            // part in the union.
            box = box.isEmpty() ? sel.Groups()[size_t(g)].bounds : (box | sel.Groups()[size_t(g)].bounds);
        }
        EXPECT_EQ(int(s.segments.size()), want);
        // The rectangle is the union of the groups' mapped bounds (no + 1).
        EXPECT_EQ(s.rect, box);
    }
    EXPECT_EQ(filled, k.filledShapes);
}

// 49 and 50 sit on either side of the switch from strips to segments. 101 is just past two full
// rounds of 50, so a third group per shape is already needed.
INSTANTIATE_TEST_SUITE_P(Table, SelectionGrouping,
    ::testing::Values(GroupingCase { 1, 1, true, 1, 1 }, GroupingCase { 49, 49, true, 1, 49 },
        GroupingCase { 50, 50, false, 1, 50 }, GroupingCase { 120, 50, false, 3, 40 },
        GroupingCase { 101, 50, false, 3, 34 }),
    [](const ::testing::TestParamInfo<GroupingCase>& info) {
        return "Polylines" + std::to_string(info.param.polylines);
    });

TEST(SelectionGrouping, GroupBoundsAndTheirUnion)
{
    // A 4 x 3 block at (2, 1) and one pixel at (8, 6).
    const DataChannel mask = maskChannel(10, 8, { SelRect(2, 1, 6, 4), SelRect(8, 6, 9, 7) });
    cVectorSelection sel;
    EXPECT_TRUE(sel.GroupsBounds().isEmpty()); // before Init
    ASSERT_TRUE(sel.Init(&mask));
    ASSERT_EQ(sel.Groups().size(), 2u);
    EXPECT_EQ(sel.Groups()[0].bounds, SelRect(2, 1, 6, 4));
    EXPECT_EQ(sel.Groups()[1].bounds, SelRect(8, 6, 9, 7));
    const Detail::RectT<double> u = sel.GroupsBounds();
    EXPECT_EQ(u.left, 2);
    EXPECT_EQ(u.top, 1);
    EXPECT_EQ(u.right, 9);
    EXPECT_EQ(u.bottom, 7);
    // The first point of each group follows its header.
    EXPECT_EQ(sel.Groups()[0].first, 1);
    // Header at 0, points from 1 to count, the next header at count + 1, so its first point is at
    // count + 2.
    EXPECT_EQ(sel.Groups()[1].first, sel.Groups()[0].count + 2);
}

TEST(SelectionGrouping, DamagedListsStopAtTheBadHeader)
{
    using P = cVectorSelection::sPolyPoint;
    // An entry with this x value is a header, and its y is the index of the next header. The first
    // one below has y = 3, so its points are entries 1 and 2.
    const int H = Vectorizer::HeaderX;
    // Two good polylines, then a header pointing backwards, then one past the end.
    std::vector<P> list = { { H, 3, 0 }, { 0, 0, 0 }, { 5, 0, 0 }, { H, 6, 0 }, { 1, 1, 0 }, { 1, 4, 0 },
        { H, 2, 0 }, { 7, 7, 0 } };
    cVectorSelection sel;
    sel.FillGroups(list, 5);
    // The header at index 6 points back to 2, which would walk the list in a circle. The groups
    // found before it are kept.
    ASSERT_EQ(sel.Groups().size(), 2u);
    EXPECT_EQ(sel.Groups()[1].first, 4);
    EXPECT_EQ(sel.Groups()[1].count, 2);
    // The same header now points past the 8 entries. The count of 2 afterwards also shows that a
    // second FillGroups replaces the groups instead of adding to them.
    list[6].y = 100;
    sel.FillGroups(list, 3);
    EXPECT_EQ(sel.Groups().size(), 2u);
}

// ------------------------------------------------------------------ screen mapping

// Edge shift d = 1 - 1/s: the outline of a 4 x 3 block at (2, 1) runs from
// the first to the last screen pixel inside it at every zoom.
struct ShiftCase {
    // The point bounds are compared after rounding to whole screen pixels, which is why the
    // expected values are integers even at zoom 3.7.
    double zoom;
    float x0, y0, x1, y1; // bounding box of the drawn points
};

std::ostream& operator<<(std::ostream& os, const ShiftCase& c)
{
    return os << "zoom " << c.zoom;
}

class SelectionEdgeShift : public ::testing::TestWithParam<ShiftCase>
{
};

TEST_P(SelectionEdgeShift, OutlineLiesOnTheLastPixelsInside)
{
    const ShiftCase& k = GetParam();
    const DataChannel mask = maskChannel(10, 8, { SelRect(2, 1, 6, 4) });
    cVectorSelection sel;
    ASSERT_TRUE(sel.Init(&mask));
    sel.Transform(mask.rect(), kSelView, DAffineTransform::scaling(k.zoom, k.zoom));
    ASSERT_EQ(sel.Shapes().size(), 1u);
    const PtBox b = pointBox(sel.Shapes()[0].strip);
    EXPECT_FLOAT_EQ(b.x0, k.x0);
    EXPECT_FLOAT_EQ(b.y0, k.y0);
    EXPECT_FLOAT_EQ(b.x1, k.x1);
    EXPECT_FLOAT_EQ(b.y1, k.y1);
}

// The far edges start at the last pixel inside, 5 and 3, and move out by d before scaling. Zoom 4
// gives (5 + 0.75) x 4 = 23, which is 6 x 4 - 1, the last screen pixel of the block. The near
// edges are only scaled and rounded: at zoom 3.7, 7.4 becomes 7 and 3.7 becomes 4.
INSTANTIATE_TEST_SUITE_P(Table, SelectionEdgeShift,
    ::testing::Values(ShiftCase { 1, 2, 1, 5, 3 }, // d = 0: nothing moves
        ShiftCase { 2, 4, 2, 11, 7 }, // d = 0.5
        ShiftCase { 4, 8, 4, 23, 15 }, // d = 0.75: three pixels
        ShiftCase { 3.7, 7, 4, 21, 14 }, // 5.73 x 3.7 = 21.2
        ShiftCase { 0.5, 1, 1, 2, 1 }), // d = -1
    [](const ::testing::TestParamInfo<ShiftCase>& info) {
        // Test names may hold only letters, digits and underscores, so the zoom goes in as a
        // percentage: 0.5 becomes Zoom50.
        return "Zoom" + std::to_string(int(info.param.zoom * 100));
    });

TEST(SelectionDetail, SimplifiedBelowHalfBuiltOnce)
{
    // A disc: a staircase outline that simplification thins.
    std::vector<SelRect> rows;
    for (int y = 0; y < 60; ++y) {
        const double dy = y + 0.5 - 30;
        // The radius is 28 around (32, 30). Row 29 has half width 27 and spans 5 to 59. In the top
        // two rows the difference is negative; max turns it into 0, which keeps sqrt from giving
        // NaN, and the row is left out.
        const int half = int(std::sqrt(std::max(0.0, 28.0 * 28.0 - dy * dy)));
        if (half > 0)
            rows.emplace_back(32 - half, y, 32 + half, y + 1);
    }
    const DataChannel mask = maskChannel(64, 64, rows);
    cVectorSelection sel;
    ASSERT_TRUE(sel.Init(&mask));
    const int fullPoints = sel.Groups().at(0).count;

    // Exactly 0.5 still uses the full outline, and the simplified list is not even built yet.
    sel.Transform(mask.rect(), kSelView, DAffineTransform::scaling(0.5, 0.5));
    EXPECT_EQ(sel.LevelOfDetail(), 0);
    EXPECT_TRUE(sel.SimplifiedPolylines().empty());

    sel.Transform(mask.rect(), kSelView, DAffineTransform::scaling(0.49, 0.49));
    EXPECT_EQ(sel.LevelOfDetail(), 1);
    EXPECT_EQ(sel.SimplifiedCount(), 1);
    ASSERT_EQ(sel.Groups().size(), 1u);
    // Groups() follows the level in use, so its count drops here and returns to the full one at
    // scale 1 below.
    EXPECT_LT(sel.Groups()[0].count, fullPoints);
    EXPECT_EQ(int(sel.Shapes().at(0).strip.size()), sel.Groups()[0].count);
    // Remembered to show later, by its address, that going back to level 1 reuses this list.
    const auto* built = sel.SimplifiedPolylines().data();

    sel.Transform(mask.rect(), kSelView, DAffineTransform::scaling(1, 1));
    EXPECT_EQ(sel.LevelOfDetail(), 0);
    EXPECT_EQ(sel.Groups()[0].count, fullPoints);
    sel.Transform(mask.rect(), kSelView, DAffineTransform::scaling(0.25, 0.25));
    EXPECT_EQ(sel.LevelOfDetail(), 1);
    EXPECT_EQ(sel.SimplifiedPolylines().data(), built); // not rebuilt
}

TEST(SelectionTransform, RebuildsOnlyWhenRectScaleOrRoundedOriginChange)
{
    const DataChannel mask = squaresMask(3);
    cVectorSelection sel;
    ASSERT_TRUE(sel.Init(&mask));
    sel.Transform(mask.rect(), kSelView, DAffineTransform(2, 0, 0, 2, 10, 10));
    sel.Transform(mask.rect(), kSelView, DAffineTransform(2, 0, 0, 2, 10, 10));
    EXPECT_EQ(sel.BuildCount(), 1);
    // 10.3 and 9.6 both round to 10, so every mapped point would land where it already is, up to
    // the rounding of the origin.
    sel.Transform(mask.rect(), kSelView, DAffineTransform(2, 0, 0, 2, 10.3, 9.6)); // same rounded origin
    EXPECT_EQ(sel.BuildCount(), 1);
    sel.Transform(mask.rect(), kSelView, DAffineTransform(2.0000005, 0, 0, 2, 10, 10)); // within tolerance
    EXPECT_EQ(sel.BuildCount(), 1);
    sel.Transform(mask.rect(), kSelView, DAffineTransform(2, 0, 0, 2, 11, 10));
    EXPECT_EQ(sel.BuildCount(), 2);
    // Same transform as before; the smaller mask rectangle alone must trigger this build. The
    // second square begins at x = 5, the excluded right edge, and so drops out.
    sel.Transform(SelRect(0, 0, 5, 5), kSelView, DAffineTransform(2, 0, 0, 2, 11, 10));
    EXPECT_EQ(sel.BuildCount(), 3);
    // Clipped to (0, 0, 5, 5): only the first square (1..3) takes part.
    int filled = 0;
    for (const auto& s : sel)
        filled += (s.flags & cVectorSelection::sShape::HasGeometry) ? 1 : 0;
    EXPECT_EQ(filled, 1);
    // With a scale of 0 there is nothing to draw, and the shapes of the earlier build must not
    // linger.
    sel.Transform(mask.rect(), kSelView, DAffineTransform(0, 0, 0, 0, 0, 0)); // collapsed
    EXPECT_TRUE(sel.Shapes().empty());
}

TEST(SelectionTransform, AABBRoundsTheMappedCorners)
{
    // The arguments are the two coefficients of x, the two of y, then the offset: x' = 0 x + -1.5
    // y + 0.5 and y' = 1.5 x + 0 y + 0.
    SelRect out;
    // A quarter turn makes the source's top edge the right edge of the result, so the mapped
    // corners have to be sorted. Halves round away from zero: -2.5 becomes -3, 1.5 becomes 2 and
    // 4.5 becomes 5.
    TransformRect2AABB(DAffineTransform(0, 1.5, -1.5, 0, 0.5, 0), SelRect(1, 2, 3, 5), out);
    // Corners map to (0.5 - 1.5 y, 1.5 x): x from -7 to -2.5, y from 1.5 to 4.5.
    EXPECT_EQ(out, SelRect(-7, 2, -3, 5));
}

// ------------------------------------------------------------------ the mask channel

namespace {

// The number of groups tells which channel was read: two from the outlined one, one from any
// other.
struct ChannelPickCase {
    const char* name;
    std::vector<Channel> channels;
    ChannelType type;
    Channel outlined; // gets two squares; the others one
};

std::ostream& operator<<(std::ostream& os, const ChannelPickCase& c)
{
    return os << c.name;
}

// Writes value v (8-bit scale, in the channel's type) over rectangles.
void paintSquares(DataChannel& ch, const std::vector<SelRect>& set, double v)
{
    const int w = ch.size().width, h = ch.size().height;
    const int bytes = ch.type() == ChannelType_u8 ? 1 : ch.type() == ChannelType_u16 ? 2 : 4;
    // Starts at zero and is written over the whole channel, so each call replaces the earlier
    // contents instead of adding to them.
    std::vector<uint8_t> buf(size_t(w) * size_t(h) * size_t(bytes), 0);
    for (const SelRect& r : set)
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                uint8_t* p = &buf[(size_t(y) * size_t(w) + size_t(x)) * size_t(bytes)];
                if (bytes == 1) {
                    *p = uint8_t(v);
                } else if (bytes == 2) {
                    // 257 stretches 8 bits over 16 exactly: 255 becomes 65535 and 128 becomes
                    // 32896.
                    const uint16_t s = uint16_t(v * 257);
                    // The buffer is made of bytes, so wider values are copied in rather than
                    // written through a cast pointer.
                    std::memcpy(p, &s, 2);
                } else {
                    const float f = float(v / 255.0);
                    std::memcpy(p, &f, 4);
                }
            }
    // The last argument is the length of a row in bytes, not in pixels.
    Nuvel::DataStorage::setData(ch, ch.rect(), buf.data(), unsigned(w * bytes));
}

const std::vector<SelRect> kTwoSquares = { SelRect(1, 1, 3, 3), SelRect(6, 6, 8, 8) };
const std::vector<SelRect> kOneSquare = { SelRect(1, 6, 3, 8) };

PixelPlane pickPlane(const ChannelPickCase& k)
{
    std::vector<Channel> ids = k.channels;
    // The set is built from a bare pointer without a length, so the list needs chEnd to mark its
    // end.
    ids.push_back(chEnd);
    PixelPlane plane(ChannelSet(ids.data()), k.type, ISize(10, 10), PixelPlane::ProfilePtr());
    for (Channel c : k.channels)
        paintSquares(*plane.channelWriteOnly(c), c == k.outlined ? kTwoSquares : kOneSquare, 255);
    return plane;
}

class SelectionChannelPick : public ::testing::TestWithParam<ChannelPickCase>
{
};

} // namespace

TEST_P(SelectionChannelPick, PyramidAndPlaneOutlineTheRightChannel)
{
    const PixelPlane plane = pickPlane(GetParam());
    const DataPyramid pyramid(plane);
    cVectorSelection fromPyramid, fromPlane;
    // The pyramid and the plain plane take different Init overloads, and both must pick the same
    // channel.
    ASSERT_TRUE(fromPyramid.Init(&pyramid));
    ASSERT_TRUE(fromPlane.Init(&plane));
    EXPECT_EQ(fromPyramid.Groups().size(), 2u);
    EXPECT_EQ(fromPlane.Groups().size(), 2u);
}

// Gray or red wins over a single alpha channel. Once a mask channel stands beside alpha, the first
// of the two extras is outlined instead, here alpha. The last two cases repeat the choice for
// wider pixel types.
INSTANTIATE_TEST_SUITE_P(Table, SelectionChannelPick,
    ::testing::Values(ChannelPickCase { "GrayOverAlpha", { chGray, chAlpha }, ChannelType_u8, chGray },
        ChannelPickCase { "RedOfRgba", { chRed, chGreen, chBlue, chAlpha }, ChannelType_u8, chRed },
        ChannelPickCase {
            "FirstOfTwoExtras", { chRed, chGreen, chBlue, chAlpha, chMask }, ChannelType_u8, chAlpha },
        ChannelPickCase { "OnlyChannel", { chSelection }, ChannelType_u8, chSelection },
        ChannelPickCase { "Sixteen", { chGray }, ChannelType_u16, chGray },
        ChannelPickCase { "Float", { chRed, chAlpha }, ChannelType_float, chRed }),
    [](const ::testing::TestParamInfo<ChannelPickCase>& info) { return std::string(info.param.name); });

// 16-bit and float masks are brought to 8 bits, then compared with 127.
TEST(SelectionChannelPick, ThresholdAfterConversion)
{
    // 128 and 127 are the neighbours on either side of the limit. As 16-bit values they are 32896
    // and 32639, so a conversion that is off by one step would flip one of the results.
    for (ChannelType type : { ChannelType_u16, ChannelType_float }) {
        SCOPED_TRACE(type);
        DataChannel ch(ISize(10, 10), type);
        paintSquares(ch, { SelRect(1, 1, 3, 3) }, 128); // selected
        DataChannel low(ISize(10, 10), type);
        paintSquares(low, { SelRect(1, 1, 3, 3) }, 127); // not selected
        cVectorSelection a, b;
        EXPECT_TRUE(a.Init(&ch));
        EXPECT_EQ(a.Groups().size(), 1u);
        EXPECT_FALSE(b.Init(&low));
        EXPECT_TRUE(b.Groups().empty());
    }
}

TEST(SelectionInit, EmptyMaskOnceFalseThenCurrentAndMarkingRestarts)
{
    DataChannel empty = maskChannel(20, 20, {});
    cVectorSelection sel;
    // False comes only from the call that does the work and finds nothing. The next call sees an
    // initialised outline and returns true, so true does not mean that there are groups.
    EXPECT_FALSE(sel.Init(&empty));
    EXPECT_TRUE(sel.Init(&empty)); // already initialised, without groups
    EXPECT_TRUE(sel.Groups().empty());
    // A null channel makes no difference here, because nothing is left to initialise.
    EXPECT_TRUE(sel.Init(static_cast<const DataChannel*>(nullptr)));

    const DataChannel mask = squaresMask(2);
    // Without this mark the next Init would keep the empty result and ignore the new mask.
    sel.MarkFullDirty();
    EXPECT_TRUE(sel.NeedsInit());
    ASSERT_TRUE(sel.Init(&mask));
    EXPECT_EQ(sel.Groups().size(), 2u);
    DataPyramid none;
    sel.MarkPartialDirty();
    EXPECT_TRUE(sel.Init(&none)); // no levels: no channel, no outline
    EXPECT_TRUE(sel.Groups().empty());
}

// ------------------------------------------------------------------ dirty areas

TEST(SelectionDirty, ClearingKeepsTheOldShapesForOneErase)
{
    const DataChannel mask = squaresMask(2); // squares at (1, 1) and (5, 1)
    cVectorSelection sel;
    ASSERT_TRUE(sel.Init(&mask));
    sel.Transform(mask.rect(), kSelView, DAffineTransform::scaling(2, 2));
    SelRegion first;
    EXPECT_TRUE(sel.AddDirtyBackground(first, kSelView));
    // At scale 2 the squares cover 2 to 6 and 10 to 14 across, and 2 to 6 down.
    EXPECT_EQ(first.BoundsBox(), SelRect(2, 2, 14, 6));

    // Marking drops the shapes at once but holds back their area, which is still on screen and has
    // to be repainted.
    sel.MarkPartialDirty();
    EXPECT_TRUE(sel.Shapes().empty());
    // The old area, clipped to the view, once.
    SelRegion erase;
    EXPECT_TRUE(sel.AddLastDirtyBackground(erase, SelRect(0, 0, 8, 8)));
    // The second square starts at x = 10, outside the 8 x 8 view, so only the first is left.
    EXPECT_EQ(erase.rects(), std::vector<SelRect> { SelRect(2, 2, 6, 6) });
    SelRegion again;
    // Asking for the area hands it over; a second request finds nothing.
    EXPECT_FALSE(sel.AddLastDirtyBackground(again, kSelView));
    EXPECT_FALSE(sel.AddDirtyBackground(again, kSelView));
}

// ------------------------------------------------------------------ the draw item

namespace {

// A selection pyramid (Gray) with a 4 x 3 block at (2, 1) in a 40 x 30 mask.
PixelPlane blockPlane(const SelRect& block = SelRect(2, 1, 6, 4))
{
    PixelPlane plane(ChannelSet(1, chGray), ChannelType_u8, ISize(40, 30), PixelPlane::ProfilePtr());
    paintSquares(*plane.channelWriteOnly(chGray), { block }, 255);
    return plane;
}

struct SelPass {
    bool paint;
    SelRegion dirty;
    int ants;
};

// Runs the step that comes before painting: it brings the outline up to date and collects the area
// to repaint. Region and counter start fresh each time, so passes can be compared. The null
// viewport works because the recording hooks ignore it.
SelPass selPass(SelectionDI& item)
{
    SelPass p { false, SelRegion(), 0 };
    p.paint = item.AddDirtyBackgroundGPU(nullptr, p.dirty, kSelView, false, p.ants);
    return p;
}

} // namespace

TEST(SelectionItem, FixedSettings)
{
    DataPyramid pyramid(blockPlane());
    SelectionDI item(nullptr, &pyramid, DPoint(3, 4));
    item.SetDrawEffect(DataView::DrawEffectOverlay);
    item.SetOpacity(0.5f);
    // Neither setter above has any effect: a selection outline stays marching ants at full
    // opacity.
    EXPECT_EQ(item.DrawEffect(), DataView::DrawEffectAnts);
    EXPECT_FLOAT_EQ(item.Opacity(), 1.0f);
    EXPECT_EQ(item.BaseOffset(), DPoint(3, 4));
    EXPECT_EQ(item.Object(), static_cast<QObject*>(&pyramid));
    EXPECT_EQ(item.ChannelsFilter(), ChannelSet(1, chGray));
    EXPECT_TRUE(item.DirectCopy());
    EXPECT_FALSE(item.IsResourcesGPU());
    EXPECT_EQ(item.ClipperItem(), nullptr);
    // No pass has run yet, so there is no outline to paint, even for a region that covers the
    // whole view.
    EXPECT_TRUE(item.IsRebuilding());
    EXPECT_FALSE(item.CanPaintGPU(SelRegion(kSelView)));
}

TEST(SelectionItem, DrawsTheOutlineInWhiteWithAntsAndAnimates)
{
    RecordingHooks hooks;
    hooks.setView(640, 480, 40, 30, 4);
    DataPyramid pyramid(blockPlane());
    SelectionDI item(nullptr, &pyramid, DPoint(0, 0));
    const SelPass p = selPass(item);
    EXPECT_TRUE(p.paint);
    EXPECT_EQ(p.ants, 1);
    ASSERT_TRUE(item.CanPaintGPU(p.dirty));
    // Must follow the pass above, which builds the shapes that are drawn here.
    item.PaintGPU(nullptr, p.dirty);

    ASSERT_EQ(hooks.recorder.calls.size(), 1u);
    const DrawCall& c = hooks.recorder.calls[0];
    EXPECT_EQ(c.what, "LineAnts");
    EXPECT_TRUE(c.connected);
    EXPECT_EQ(c.colour, QColor(255, 255, 255));
    // The block's pixels on screen, last pixels inside (d = 0.75).
    const DPoint tl = hooks.view.Image2Viewport(DPoint(2, 1));
    const PtBox b = pointBox(c.points);
    EXPECT_FLOAT_EQ(b.x0, float(std::round(tl.x)));
    EXPECT_FLOAT_EQ(b.y0, float(std::round(tl.y)));
    // Four image pixels at zoom 4 are 16 screen pixels, so the last one is 15 after the first;
    // three rows give 12 and so 11.
    EXPECT_FLOAT_EQ(b.x1, float(std::round(tl.x)) + 15);
    EXPECT_FLOAT_EQ(b.y1, float(std::round(tl.y)) + 11);
    EXPECT_EQ(p.dirty.BoundsBox(),
        SelRect(int(b.x0), int(b.y0), int(b.x0) + 16, int(b.y0) + 12)); // the block's screen rectangle

    // The same view again: no rebuild; the area is reported each pass (ants move).
    const SelPass again = selPass(item);
    // Still the one build from the first pass, although the area is collected anew.
    EXPECT_EQ(item.Outline().BuildCount(), 1);
    EXPECT_EQ(again.dirty.rects(), p.dirty.rects());
    EXPECT_EQ(again.ants, 1);

    // Local bounds are in image pixels and do not change with the zoom of 4.
    const Detail::RectT<double> lb = item.LocalBounds();
    EXPECT_EQ(lb.left, 2);
    EXPECT_EQ(lb.right, 6);
}

TEST(SelectionItem, BaseOffsetMovesTheOutline)
{
    RecordingHooks hooks;
    hooks.setView(640, 480, 40, 30, 2);
    DataPyramid pyramid(blockPlane());
    SelectionDI plain(nullptr, &pyramid, DPoint(0, 0)), moved(nullptr, &pyramid, DPoint(5, -1));
    const SelPass a = selPass(plain), b = selPass(moved);
    SelRect ra = a.dirty.BoundsBox(), rb = b.dirty.BoundsBox();
    // The offset is in image pixels, so (5, -1) at zoom 2 moves the outline by 10 and -2 on
    // screen.
    EXPECT_EQ(rb, SelRect(ra.left + 10, ra.top - 2, ra.right + 10, ra.bottom - 2));
}

TEST(SelectionItem, ChangedMaskErasesTheOldOutlineAndDrawsTheNew)
{
    RecordingHooks hooks;
    hooks.setView(640, 480, 40, 30, 1);
    DataPyramid pyramid(blockPlane());
    SelectionDI item(nullptr, &pyramid, DPoint(0, 0));
    const SelRect old = selPass(item).dirty.BoundsBox();

    // The item holds a pointer to this pyramid, so it finds the new pixels by itself, but only
    // looks at them again once it is marked.
    pyramid = blockPlane(SelRect(20, 10, 30, 20));
    item.MarkPartialDirty(7);
    const SelPass p = selPass(item);
    EXPECT_TRUE(p.paint);
    SelRegion want;
    want.Include(old);
    // One pass has to report both the place the outline left and the one it moved to, otherwise
    // old ants would stay on screen.
    EXPECT_TRUE(p.dirty.intersects(old));
    const SelRect nowRect = p.dirty.BoundsBox();
    EXPECT_LE(nowRect.left, old.left);
    EXPECT_GE(nowRect.right, hooks.view.Image2Viewport(SelRect(20, 10, 30, 20)).right - 1);
    EXPECT_EQ(p.ants, 1);
}

TEST(SelectionItem, HiddenOrWithoutViewReportsOnlyTheLeftover)
{
    DataPyramid pyramid(blockPlane());
    SelectionDI item(nullptr, &pyramid, DPoint(0, 0));
    {
        // The inner scope ends the hooks early, so that the last check runs without a view.
        RecordingHooks hooks;
        hooks.setView(640, 480, 40, 30, 1);
        ASSERT_TRUE(selPass(item).paint);
        item.SetVisible(false);
        const SelPass hidden = selPass(item);
        EXPECT_FALSE(hidden.paint); // nothing was dropped: nothing to erase
        EXPECT_EQ(hidden.ants, 0);
        EXPECT_FALSE(item.CanPaintGPU(SelRegion(kSelView)));
        // Marking also works on a hidden item. Its dropped shapes are then reported once, without
        // ants, since nothing new is drawn.
        item.MarkFullDirty(0);
        const SelPass erase = selPass(item);
        EXPECT_TRUE(erase.paint); // the dropped shapes, once
        EXPECT_FALSE(selPass(item).paint);
        // Visible again, so that only the missing view can explain the result below.
        item.SetVisible(true);
    }
    // No view transform: the viewport is not known.
    const SelPass noView = selPass(item);
    EXPECT_FALSE(noView.paint);
    EXPECT_EQ(noView.ants, 0);
}

TEST(SelectionItem, EmptyMaskStaysRebuildingAndPaintsNothing)
{
    RecordingHooks hooks;
    hooks.setView(640, 480, 40, 30, 1);
    PixelPlane plane(ChannelSet(1, chGray), ChannelType_u8, ISize(40, 30), PixelPlane::ProfilePtr());
    DataPyramid pyramid(plane);
    SelectionDI item(nullptr, &pyramid, DPoint(0, 0));
    // The second round matters: Init answers false the first time and true afterwards, and neither
    // answer may make the item look ready to paint.
    for (int i = 0; i < 2; ++i) {
        const SelPass p = selPass(item);
        EXPECT_EQ(p.ants, 0);
        EXPECT_TRUE(p.dirty.isEmpty());
        EXPECT_TRUE(item.IsRebuilding());
        EXPECT_FALSE(item.CanPaintGPU(SelRegion(kSelView)));
    }
    DataPyramid noLevels;
    SelectionDI hollow(nullptr, &noLevels, DPoint(0, 0));
    EXPECT_FALSE(selPass(hollow).paint);
    EXPECT_FALSE(hollow.CanPaintGPU(SelRegion(kSelView)));
}

TEST(SelectionItem, ShapesOutsideTheRegionAreNotDrawn)
{
    RecordingHooks hooks;
    hooks.setView(640, 480, 40, 30, 1);
    PixelPlane plane(ChannelSet(1, chGray), ChannelType_u8, ISize(40, 30), PixelPlane::ProfilePtr());
    paintSquares(*plane.channelWriteOnly(chGray), { SelRect(2, 2, 4, 4), SelRect(30, 20, 34, 24) }, 255);
    DataPyramid pyramid(plane);
    SelectionDI item(nullptr, &pyramid, DPoint(0, 0));
    // Called only to build the shapes; the result is not needed.
    selPass(item);
    ASSERT_EQ(item.Outline().Shapes().size(), 2u);
    // The region is exactly the second shape's rectangle, so the first shape, far to the upper
    // left, must be skipped.
    item.PaintGPU(nullptr, SelRegion(item.Outline().Shapes()[1].rect));
    ASSERT_EQ(hooks.recorder.calls.size(), 1u);
    const PtBox b = pointBox(hooks.recorder.calls[0].points);
    EXPECT_FLOAT_EQ(b.x0, float(item.Outline().Shapes()[1].rect.left));
}

// ------------------------------------------------------------------ image shapes with ants

TEST(SelectionImageShape, AntsImageDrawsTheOutlineOfItsPart)
{
    // No setView here: the decoration is placed by its own transform, set below.
    RecordingHooks hooks;
    const PixelPlane plane = blockPlane(SelRect(10, 10, 14, 13));
    Decoration d;
    d.BeginConstruct(DataView::DrawEffectAnts, 1.0f, true, Decoration::PriorityGuides);
    // The part (8, 8)-(20, 20) with its pixel (8, 8) on the local origin.
    d.DrawImage(plane, SelRect(8, 8, 20, 20), Decoration::Point(0, 0), true, -3);
    d.EndConstruct();
    d.SetConnected(true);
    d.SetTransform(DAffineTransform(2, 0, 0, 2, 100, 50));

    // The cast relies on the kind asked for; -3 is the id given to DrawImage and used again for
    // the update.
    auto* img = static_cast<cShapeImage*>(d.FindShape(cDecoShape::KindImage, -3));
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->Outline().Groups().size(), 1u);
    // Counted from the corner of the part: 10 - 8 = 2 on the near sides, 14 - 8 = 6 and 13 - 8 = 5
    // on the far ones.
    EXPECT_EQ(img->Outline().Groups()[0].bounds, SelRect(2, 2, 6, 5)); // in the part
    EXPECT_TRUE(img->Pyramid().levels.empty()); // no pixels kept

    SelRegion dirty;
    int ants = 0;
    ASSERT_TRUE(d.AddDirtyBackgroundGPU(nullptr, dirty, kSelView, false, ants));
    EXPECT_EQ(ants, 1);
    EXPECT_FALSE(img->IsPending());
    d.PaintGPU(nullptr, dirty);
    ASSERT_EQ(hooks.recorder.calls.size(), 1u);
    const DrawCall& c = hooks.recorder.calls[0];
    EXPECT_EQ(c.what, "LineAnts");
    EXPECT_EQ(c.colour, QColor(255, 255, 255));
    const PtBox b = pointBox(c.points);
    EXPECT_FLOAT_EQ(b.x0, 104); // 2 x 2 + 100
    EXPECT_FLOAT_EQ(b.y0, 54);
    EXPECT_FLOAT_EQ(b.x1, 111); // (5 + 0.5) x 2 + 100
    // The last row inside is 4, and d is 0.5 at scale 2: (4 + 0.5) x 2 + 50.
    EXPECT_FLOAT_EQ(b.y1, 59);

    // A new mask replaces the outline.
    hooks.recorder.calls.clear();
    d.BeginUpdate();
    d.UpdateImage(-3, blockPlane(SelRect(0, 0, 2, 2)), SelRect(0, 0, 40, 30), Decoration::Point(0, 0));
    d.EndUpdate();
    // Emptied so that painting uses only the area reported for the new mask.
    dirty = SelRegion();
    d.AddDirtyBackgroundGPU(nullptr, dirty, kSelView, false, ants);
    d.PaintGPU(nullptr, dirty);
    ASSERT_EQ(hooks.recorder.calls.size(), 1u);
    // The part now starts at (0, 0), as does the block, so its left edge falls on the transform's
    // offset of 100.
    EXPECT_FLOAT_EQ(pointBox(hooks.recorder.calls[0].points).x0, 100);
    // The pointer found before the update is still used, so the shape has to be changed in place
    // and not replaced.
    EXPECT_FALSE(img->MarkFullDirty()); // a profile change does not concern it
}
