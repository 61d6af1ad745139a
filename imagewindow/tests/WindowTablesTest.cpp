// The arithmetic of the image window without a display: scroll-bar units,
// splitter placement and drag, fit zooms, unit pivots and the navigator's
// zoom texts.
#include "gpu/ViewTransform.h"
#include "imagewindow/ImageWindowLayout.h"
#include "imagewindow/ImageWindowWidget.h"
#include "imagewindow/MultiViewport.h"
#include "imagewindow/NavigatorPanel.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace Nuvel;
using namespace Nuvel::DataView;

namespace {

struct ScrollCase {
    const char* name;
    ISize view;
    double virtW, virtH;
    DPoint origin;
    DPoint scale;
    bool outer;
    ScrollBarAxis x, y;
};

void PrintTo(const ScrollCase& c, std::ostream* os) { *os << c.name; }

class ScrollBarUnits : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(ScrollBarUnits, RangesPositionsAndSteps)
{
    const ScrollCase& c = GetParam();
    const ScrollBarSetup s =
        ComputeScrollBars(c.view, Detail::SizeT<double>(c.virtW, c.virtH), c.origin, c.scale, c.outer);
    for (const auto& pair : {std::make_pair(s.x, c.x), std::make_pair(s.y, c.y)}) {
        EXPECT_EQ(pair.first.minimum, pair.second.minimum) << c.name;
        EXPECT_EQ(pair.first.maximum, pair.second.maximum) << c.name;
        EXPECT_EQ(pair.first.value, pair.second.value) << c.name;
        EXPECT_EQ(pair.first.page, pair.second.page) << c.name;
        EXPECT_EQ(pair.first.step, pair.second.step) << c.name;
    }
}

// Hundredths of a viewport pixel: a 400 x 300 view over a 1000 x 500 image
// at zoom 1 scrolled so that image point (0, 0) lies at (-250, -100); the same with outer bounds (half a view
// of margin on each axis the image overflows); a small image with outer
// bounds has no margins; a zoom of 0.004 still steps by 1; a fractional
// virtual size and origin are rounded half away from zero.
INSTANTIATE_TEST_SUITE_P(
    Table, ScrollBarUnits,
    ::testing::Values(
        ScrollCase{"plain", ISize(400, 300), 1000, 500, DPoint(-250, -100), DPoint(1, 1), false,
                   {0, 60000, 25000, 40000, 100}, {0, 20000, 10000, 30000, 100}},
        ScrollCase{"outer", ISize(400, 300), 1000, 500, DPoint(-250, -100), DPoint(1, 1), true,
                   {-20000, 80000, 25000, 40000, 100}, {-15000, 35000, 10000, 30000, 100}},
        ScrollCase{"small outer", ISize(400, 300), 200, 100, DPoint(-100, -100), DPoint(1, 1), true,
                   {0, -20000, 10000, 40000, 100}, {0, -20000, 10000, 30000, 100}},
        ScrollCase{"tiny zoom", ISize(100, 100), 40, 40, DPoint(0, 0), DPoint(0.004, 0.004), false,
                   {0, -6000, 0, 10000, 1}, {0, -6000, 0, 10000, 1}},
        ScrollCase{"rounding", ISize(10, 10), 20.125, 20.124, DPoint(-0.125, 0.125), DPoint(2.375, 0.5), false,
                   {0, 1013, 13, 1000, 238}, {0, 1012, -13, 1000, 50}}),
    [](const ::testing::TestParamInfo<ScrollCase>& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ')
                ch = '_';
        return n;
    });

TEST(SplitPlacement, LeftRightShareOfTheSlave)
{
    // 1003 pixels across, unswapped, the master's factor 0.75: the slave on
    // the left gets 1 - 0.75 of the 1000 pixels besides the splitter.
    const IRect area(0, 10, 1003, 410);
    const unsigned arr = ImageWindowLayout::Arrangement(SplitLeftRight, false);
    const SplitPlacement p = ImageWindowLayout::PlaceSplit(arr, area, 1.0 - 0.75);
    EXPECT_EQ(p.first, IRect(0, 10, 250, 410));
    EXPECT_EQ(p.splitter, IRect(250, 10, 253, 410));
    EXPECT_EQ(p.second, IRect(253, 10, 1003, 410));
    EXPECT_EQ(p.combined.width, 1000);
    EXPECT_EQ(p.combined.height, 400);
}

TEST(SplitPlacement, TopBottomRoundsHalfAwayFromZero)
{
    const IRect area(5, 0, 105, 104); // 101 pixels besides the splitter
    const SplitPlacement p =
        ImageWindowLayout::PlaceSplit(ImageWindowLayout::Arrangement(SplitTopBottom, true), area, 0.5);
    EXPECT_EQ(p.part, 51); // 50.5 rounds up
    EXPECT_EQ(p.first, IRect(5, 0, 105, 51));
    EXPECT_EQ(p.splitter, IRect(5, 51, 105, 54));
    EXPECT_EQ(p.second, IRect(5, 54, 105, 104));
    EXPECT_EQ(p.combined.height, 101);
}

struct DivideCase {
    unsigned arrangement;
    int pointer;
    double expected;
};

void PrintTo(const DivideCase& c, std::ostream* os)
{
    *os << "arrangement " << c.arrangement << " pointer " << c.pointer;
}

class SplitterDrag : public ::testing::TestWithParam<DivideCase> {};

TEST_P(SplitterDrag, MasterShareClampedToTenPercent)
{
    const DivideCase& c = GetParam();
    const IRect area(0, 0, 1003, 1003);
    const IPoint grab(1, 1);
    const IPoint p = c.arrangement < 2 ? IPoint(c.pointer, 500) : IPoint(500, c.pointer);
    EXPECT_NEAR(ImageWindowLayout::CalcDivide(c.arrangement, area, grab, p), c.expected, 1e-12);
}

// Unswapped the slave is first, so the master's share is 1 - v; swapped it
// is v. Dragging to the left edge stops at a share of 0.1 for the left
// viewport, past the right edge at 0.9.
INSTANTIATE_TEST_SUITE_P(Table, SplitterDrag,
                         ::testing::Values(DivideCase{0, 251, 0.75}, DivideCase{1, 251, 0.25},
                                           DivideCase{2, 751, 0.25}, DivideCase{3, 751, 0.75},
                                           DivideCase{0, -40, 0.9}, DivideCase{1, -40, 0.1},
                                           DivideCase{0, 5000, 0.1}, DivideCase{3, 5000, 0.9}));

TEST(SplitterDrag, ClampOfFactors)
{
    EXPECT_DOUBLE_EQ(ImageWindowLayout::ClampDivide(0.05), 0.1);
    EXPECT_DOUBLE_EQ(ImageWindowLayout::ClampDivide(0.95), 0.9);
    EXPECT_DOUBLE_EQ(ImageWindowLayout::ClampDivide(0.5), 0.5);
}

TEST(FitZoom, ClampedRoundsUnclampedTruncates)
{
    EXPECT_DOUBLE_EQ(MultiViewport::FitZoom(0.1234567, true), 0.123);
    EXPECT_DOUBLE_EQ(MultiViewport::FitZoom(0.1234567, false), 0.123456);
    EXPECT_DOUBLE_EQ(MultiViewport::FitZoom(40.0, true), 16.0);
    EXPECT_DOUBLE_EQ(MultiViewport::FitZoom(40.0, false), 40.0);
    EXPECT_DOUBLE_EQ(MultiViewport::FitZoom(0.01, true), 0.05);
    EXPECT_DOUBLE_EQ(MultiViewport::FitZoom(0.8, true), 0.8);
    EXPECT_DOUBLE_EQ(MultiViewport::FitZoom(0.3125, true), 0.313); // half away from zero
}

TEST(UnitPivot, LocalPivotMovesByTheAreaCentreOffset)
{
    // A 300-pixel viewport whose combined area starts 200 pixels to its left
    // (500 wide): the area's centre lies 100 pixels left of the viewport's.
    const DPoint u = MultiViewport::LocalPivot2Unit(ISize(300, 200), IRect(-200, 0, 300, 200), DPoint(50, 60),
                                                    DPoint(2, 2));
    EXPECT_DOUBLE_EQ(u.x, 0.0);
    EXPECT_DOUBLE_EQ(u.y, 60.0);
}

TEST(NavigatorZoomText, CanonicalForm)
{
    const std::pair<double, const char*> table[] = {
        {1.0, "100%"}, {0.333, "33.3%"}, {16.0, "1600%"}, {0.05, "5%"}, {1.5, "150%"}, {0.3333333, "33.3%"},
        {0.0125, "1.3%"}};
    for (const auto& c : table)
        EXPECT_EQ(NavigatorPanel::ZoomText(c.first).toStdString(), c.second) << c.first;
}

// Outer bounds give half a view of margin to each axis the image overflows
// and to no other: each axis with the other one overflowing or not, the
// image one hundredth of a pixel smaller than the view, equal to it and one
// hundredth larger (the margin starts only above the view), views of odd
// and even sizes, wide and tall.
TEST(ScrollBarMargins, EachAxisByItsOwnOverflowAtTheBound)
{
    const ISize views[] = {ISize(400, 300), ISize(301, 640), ISize(7, 9)};
    for (const ISize& view : views) {
        const int W = 100 * view.width, H = 100 * view.height;
        for (int dx : {-1, 0, 1, 5000})
            for (int dy : {-1, 0, 1, 5000}) {
                const double virtW = (W + dx) / 100.0, virtH = (H + dy) / 100.0;
                SCOPED_TRACE(::testing::Message() << view.width << "x" << view.height << " overflow by " << dx << ", "
                                                << dy);
                const ScrollBarSetup s =
                    ComputeScrollBars(view, Detail::SizeT<double>(virtW, virtH), DPoint(0, 0), DPoint(1, 1), true);
                const int mx = dx > 0 ? W / 2 : 0, my = dy > 0 ? H / 2 : 0;
                EXPECT_EQ(s.x.minimum, -mx);
                EXPECT_EQ(s.x.maximum, dx + mx);
                EXPECT_EQ(s.y.minimum, -my);
                EXPECT_EQ(s.y.maximum, dy + my);
                EXPECT_EQ(s.x.page, W);
                EXPECT_EQ(s.y.page, H);
                // without outer bounds no margin at all
                const ScrollBarSetup plain =
                    ComputeScrollBars(view, Detail::SizeT<double>(virtW, virtH), DPoint(0, 0), DPoint(1, 1), false);
                EXPECT_EQ(plain.x.minimum, 0);
                EXPECT_EQ(plain.x.maximum, dx);
                EXPECT_EQ(plain.y.minimum, 0);
                EXPECT_EQ(plain.y.maximum, dy);
            }
    }
}

// Each axis of the unit pivot takes its own offset and its own scale: an
// area off the viewport's centre on both axes by different amounts, scales
// different on the two axes, and the way back.
TEST(UnitPivot, EachAxisByItsOwnOffsetAndScale)
{
    const struct {
        ISize own;
        IRect area;
        DPoint local, scale, unit;
    } cases[] = {
        // centre offsets (-100, +30) over scales (2, 5)
        {ISize(300, 200), IRect(-200, 0, 300, 260), DPoint(50, 60), DPoint(2, 5), DPoint(0, 66)},
        // (+60, -10) over (0.5, 4)
        {ISize(100, 120), IRect(40, -10, 180, 110), DPoint(-3, 7), DPoint(0.5, 4), DPoint(117, 4.5)},
    };
    for (const auto& c : cases) {
        const DPoint u = MultiViewport::LocalPivot2Unit(c.own, c.area, c.local, c.scale);
        EXPECT_DOUBLE_EQ(u.x, c.unit.x);
        EXPECT_DOUBLE_EQ(u.y, c.unit.y);
    }
}

// The way there: each axis of the local pivot takes its own offset, its own
// scale and its own bounds of the image (not square), with and without
// outer bounds; a unit inside the bounds, at each bound, beyond each bound
// on one axis while the other lies inside or beyond the other bound, and
// back again through LocalPivot2Unit where nothing was held.
TEST(UnitPivot, TheWayThereHoldsEachAxisByItsOwnBounds)
{
    const ISize own(300, 200);
    const IRect area(-200, 0, 300, 260); // centre offsets (-100, +30)
    const ISize image(1000, 600);
    const DPoint scale(2, 5);            // the area sees 250 x 52 units
    const bool outerBefore = GPU::ViewTransform::UseOuterBounds;
    struct Case {
        bool outer;
        DPoint unit, local;
        bool held; // the unit lies within its bounds on both axes
    };
    const Case cases[] = {
        // held to [125, 875] x [26, 574]: half the area's view inside the image
        {false, DPoint(400, 300), DPoint(450, 294), true},
        {false, DPoint(125, 26), DPoint(175, 20), true},
        {false, DPoint(875, 574), DPoint(925, 568), true},
        {false, DPoint(124, 300), DPoint(175, 294), false},
        {false, DPoint(400, 25), DPoint(450, 20), false},
        {false, DPoint(876, 300), DPoint(925, 294), false},
        {false, DPoint(400, 575), DPoint(450, 568), false},
        {false, DPoint(100, 590), DPoint(175, 568), false},
        {false, DPoint(900, 10), DPoint(925, 20), false},
        // outer bounds: the whole image
        {true, DPoint(400, 300), DPoint(450, 294), true},
        {true, DPoint(0, 600), DPoint(50, 594), true},
        {true, DPoint(-5, 610), DPoint(50, 594), false},
        {true, DPoint(1005, -3), DPoint(1050, -6), false},
        {true, DPoint(30, 590), DPoint(80, 584), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.outer ? "outer " : "") << c.unit.x << ", " << c.unit.y);
        GPU::ViewTransform::UseOuterBounds = c.outer;
        const DPoint local = MultiViewport::UnitPivot2Local(own, area, image, c.unit, scale);
        EXPECT_DOUBLE_EQ(local.x, c.local.x);
        EXPECT_DOUBLE_EQ(local.y, c.local.y);
        if (c.held) {
            const DPoint back = MultiViewport::LocalPivot2Unit(own, area, local, scale);
            EXPECT_DOUBLE_EQ(back.x, c.unit.x);
            EXPECT_DOUBLE_EQ(back.y, c.unit.y);
        }
    }
    GPU::ViewTransform::UseOuterBounds = outerBefore;
}

// The splitter drag reads the pointer, the grab point and the area's size
// on the axis of the split only: a wide area, a grab point and a pointer
// different on the two axes, each of the four arrangements.
TEST(SplitterDrag, EachArrangementReadsItsOwnAxis)
{
    const IRect area(10, 20, 1013, 523); // 1003 x 503: 1000 and 500 besides the splitter
    const IPoint grab(2, 7);
    const IPoint p(262, 157); // x: 250 into the area past the grab, y: 130
    const double across = 250.0 / 1000.0, down = 130.0 / 500.0;
    // unswapped the master's share is 1 - v, swapped v
    EXPECT_NEAR(ImageWindowLayout::CalcDivide(0, area, grab, p), 1 - across, 1e-12);
    EXPECT_NEAR(ImageWindowLayout::CalcDivide(1, area, grab, p), across, 1e-12);
    EXPECT_NEAR(ImageWindowLayout::CalcDivide(2, area, grab, p), 1 - down, 1e-12);
    EXPECT_NEAR(ImageWindowLayout::CalcDivide(3, area, grab, p), down, 1e-12);
}

// Left-right and top-bottom placements of one area that is not square,
// each on its own axis, rounding half away at 0.5.
TEST(SplitPlacement, EachArrangementOnItsOwnAxis)
{
    const IRect area(7, 3, 108, 204); // 98 across and 198 down besides the splitter
    const SplitPlacement lr = ImageWindowLayout::PlaceSplit(ImageWindowLayout::Arrangement(SplitLeftRight, false), area, 0.25);
    EXPECT_EQ(lr.part, 25); // 24.5 rounds up
    EXPECT_EQ(lr.first, IRect(7, 3, 32, 204));
    EXPECT_EQ(lr.splitter, IRect(32, 3, 35, 204));
    EXPECT_EQ(lr.second, IRect(35, 3, 108, 204));
    EXPECT_EQ(lr.combined.width, 98);
    EXPECT_EQ(lr.combined.height, 201);
    const SplitPlacement tb = ImageWindowLayout::PlaceSplit(ImageWindowLayout::Arrangement(SplitTopBottom, false), area, 0.25);
    EXPECT_EQ(tb.part, 50); // 49.5 rounds up
    EXPECT_EQ(tb.first, IRect(7, 3, 108, 53));
    EXPECT_EQ(tb.splitter, IRect(7, 53, 108, 56));
    EXPECT_EQ(tb.second, IRect(7, 56, 108, 204));
    EXPECT_EQ(tb.combined.width, 101);
    EXPECT_EQ(tb.combined.height, 198);
}

} // namespace
