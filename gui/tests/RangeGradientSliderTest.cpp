// The multi-thumb gradient slider: geometry, the thumb bitmaps and the band
// as drawn in the light and dark skins, grabbing and dragging thumbs with
// and without overlap and in glue mode, and its signals.
#include "base/tests/Settle.h"
#include "ParamTestSupport.h"

#include "gui/RangeGradientSlider.h"
#include "style/Skin.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QtTest>

using Nuvel::GUI::RangeGradientSlider;
using namespace ParamTestSupport;

namespace {

// 109 x 20: a thumb at p has its left edge at round(p * 100), its top at 12;
// a press at x reaches the thumbs as x - 4.
struct Band {
    explicit Band(std::vector<float> const& points, QSize size = QSize(109, 20))
    {
        s.resize(size);
        s.setPointList(points);
        s.show();
    }
    // Press, drag along `xs` and release at the last, in thumb coordinates
    // (the pointer at x + 4).
    void drag(std::vector<int> const& xs, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        press(&s, QPoint(xs.front() + 4, 15), m);
        for (size_t i = 1; i < xs.size(); ++i)
            move(&s, QPoint(xs[i] + 4, 15), m);
        release(&s, QPoint(xs.back() + 4, 15), m);
    }
    std::vector<float> points() const
    {
        std::vector<float> p;
        s.getPointList(p);
        return p;
    }
    RangeGradientSlider s;
};

void expectPoints(std::vector<float> const& got, std::vector<float> const& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-4) << "thumb " << i;
}

TEST(RangeGradientSlider, Geometry)
{
    Band f({0.0f});
    EXPECT_EQ(f.s.bandRect(), QRect(QPoint(4, 1), QPoint(104, 15)));
    EXPECT_EQ(f.s.thumbX(0.25f), 25);
    EXPECT_EQ(f.s.thumbX(0.125f), 13); // halves away from zero
    EXPECT_EQ(f.s.thumbX(1.0f), 100);
    EXPECT_EQ(f.s.count(), 1);
    EXPECT_EQ(f.s.getPos(0), 0.0f);
    EXPECT_EQ(f.s.getPos(1), -1.0f);
}

struct GlueCase {
    bool glue;
    int index;
    int partner;
};

class RangeGlue : public ::testing::TestWithParam<GlueCase> {};

TEST_P(RangeGlue, Partner)
{
    Band f({0.1f, 0.2f, 0.3f, 0.4f, 0.5f});
    f.s.setGlueMode(GetParam().glue);
    EXPECT_EQ(f.s.glueSlider(GetParam().index), GetParam().partner);
}

INSTANTIATE_TEST_SUITE_P(Cases, RangeGlue,
                         ::testing::Values(GlueCase{true, 0, 1}, GlueCase{true, 1, 0}, GlueCase{true, 3, 2},
                                           GlueCase{true, 4, -1}, GlueCase{true, 5, -1}, GlueCase{true, -1, -1},
                                           GlueCase{false, 0, -1}, GlueCase{false, 1, -1}));

struct EqualCase {
    int index;
    float position;
    bool equal;
};

class RangeEqual : public ::testing::TestWithParam<EqualCase> {};

TEST_P(RangeEqual, IsEqualValue)
{
    Band f({0.25f, 0.5f});
    EXPECT_EQ(f.s.isEqualValue(GetParam().index, GetParam().position), GetParam().equal);
}

INSTANTIATE_TEST_SUITE_P(Cases, RangeEqual,
                         ::testing::Values(EqualCase{-1, 0.5f, true}, EqualCase{-1, 0.50009f, true},
                                           EqualCase{-1, 0.5002f, false}, EqualCase{-1, -0.5f, false},
                                           EqualCase{0, 0.25f, true}, EqualCase{0, 0.5f, false},
                                           EqualCase{1, -1.0f, true}, EqualCase{2, 0.5f, false}));

// ---- drawing

// The 9 x 8 thumb shapes: ' ' transparent, '!' outline, '#' fill.
using Rows = std::vector<char const*>;
Rows const kWhole = {"    !    ", "   !#!   ", "  !###!  ", " !#####! ",
                     "!#######!", "!#######!", "!#######!", "!!!!!!!!!"};
Rows const kLeft = {"    !    ", "   !!    ", "  !#!    ", " !##!    ",
                    "!###!    ", "!###!    ", "!###!    ", "!!!!!    "};
Rows const kPair = {"    !    ", "   !#!   ", "  !###!  ", " !#####! ",
                    "!#######!", "!###!###!", "!###!###!", "!!!!!!!!!"};
Rows const kRight = {"    !    ", "    !!   ", "    !#!  ", "    !##! ",
                     "    !###!", "    !###!", "    !###!", "    !!!!!"};

struct ThumbCase {
    char const* skin;
    bool glue;
    std::vector<float> points;
    int x;        // left edge of the thumb looked at
    Rows rows;
};

class RangeThumbs : public ::testing::TestWithParam<ThumbCase> {};

// Outline blue, fill red; transparent pixels show what lies beneath.
TEST_P(RangeThumbs, DrawsTheThumbBitmap)
{
    SkinScope skin(GetParam().skin);
    Band f(GetParam().points);
    f.s.setGlueMode(GetParam().glue);
    for (int i = 0; i < f.s.count(); ++i)
        f.s.setColors(i, Qt::red, Qt::blue);
    QImage const image = f.s.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // What lies under the thumbs: the same slider without thumbs.
    f.s.setPointList({});
    QImage const under = f.s.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 9; ++x) {
            int const px = GetParam().x + x, py = 12 + y;
            char const c = GetParam().rows[size_t(y)][x];
            QColor const want = c == '!' ? QColor(Qt::blue) : c == '#' ? QColor(Qt::red) : under.pixelColor(px, py);
            EXPECT_EQ(image.pixelColor(px, py), want) << "(" << x << ", " << y << ") '" << c << "'";
        }
}

INSTANTIATE_TEST_SUITE_P(
    Skins, RangeThumbs,
    ::testing::Values(ThumbCase{"NuvelStyle", false, {0.5f}, 50, kWhole},
                      ThumbCase{"DarkStyle", false, {0.5f}, 50, kWhole},
                      // Glue: a pair apart shows halves, a pair together one shape.
                      ThumbCase{"NuvelStyle", true, {0.3f, 0.7f}, 30, kLeft},
                      ThumbCase{"NuvelStyle", true, {0.3f, 0.7f}, 70, kRight},
                      ThumbCase{"DarkStyle", true, {0.5f, 0.5f}, 50, kPair},
                      // A left thumb without partner: the pair shape.
                      ThumbCase{"DarkStyle", true, {0.2f, 0.4f, 0.6f}, 60, kPair}));

class RangeBand : public ::testing::TestWithParam<char const*> {};

TEST_P(RangeBand, DrawsTheFrameAndTheGradientBand)
{
    SkinScope skin(GetParam());
    Band f({0.0f}, QSize(109, 30));
    f.s.setBrushColors(Qt::black, QColor(200, 0, 0));
    QImage const image = f.s.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    using namespace Nuvel::Style;
    QColor const dark = Skin::getColor(Skin::RangeGradientSlider1, QColor(135, 131, 126));
    QColor const light = Skin::getColor(Skin::RangeGradientSlider2, QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(50, 0), dark);
    EXPECT_EQ(image.pixelColor(3, 10), dark);
    EXPECT_EQ(image.pixelColor(105, 10), light);
    EXPECT_EQ(image.pixelColor(50, 26), light);
    // The gradient runs from x = 0 to x = W - 8 = 101.
    EXPECT_NEAR(image.pixelColor(4, 10).red(), 8, 3);
    EXPECT_NEAR(image.pixelColor(50, 10).red(), 99, 3);
    EXPECT_NEAR(image.pixelColor(100, 10).red(), 198, 3);
    EXPECT_EQ(image.pixelColor(50, 10).green(), 0);
    EXPECT_EQ(image.pixelColor(1, 10), f.s.palette().window().color());
}

INSTANTIATE_TEST_SUITE_P(Skins, RangeBand, ::testing::Values("NuvelStyle", "DarkStyle"));

TEST(RangeGradientSlider, TooSmallPaintsOnlyItsBackgroundAndIgnoresPresses)
{
    for (QSize size : {QSize(8, 20), QSize(50, 5)}) {
        Band f({0.0f}, size);
        QSignalSpy moved(&f.s, &RangeGradientSlider::valueChanged);
        QImage const image = f.s.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        QColor const window = f.s.palette().window().color();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ASSERT_EQ(image.pixelColor(x, y), window) << x << "," << y;
        press(&f.s, QPoint(4, 2));
        EXPECT_EQ(f.s.grabbed(), -1);
        move(&f.s, QPoint(6, 2));
        EXPECT_EQ(moved.count(), 0);
    }
}

// The smallest widget that takes presses, one pixel wider or taller than
// the refused ones above.
TEST(RangeGradientSlider, NinePixelsWideAndSixHighTakePresses)
{
    for (QSize size : {QSize(9, 20), QSize(50, 6)}) {
        Band f({0.0f}, size);
        press(&f.s, QPoint(4, 2));
        EXPECT_EQ(f.s.grabbed(), 0) << size.width() << "x" << size.height();
        release(&f.s, QPoint(4, 2));
    }
}

// A single thumb is hit within 5 pixels of it on either side, not at 6.
TEST(RangeGradientSlider, ASingleThumbIsHitWithinFivePixels)
{
    struct Case {
        int x;
        bool hit;
    } const cases[] = {{50, true}, {45, true}, {55, true}, {44, false}, {56, false}};
    for (const Case& c : cases) {
        Band f({0.5f}); // the thumb at x = 50 of 0..100
        press(&f.s, QPoint(c.x + 4, 15));
        EXPECT_EQ(f.s.grabbed(), c.hit ? 0 : -1) << c.x;
        release(&f.s, QPoint(c.x + 4, 15));
    }
}

// ---- dragging

TEST(RangeGradientSlider, DragReportsEveryMoveAndCommitsOnce)
{
    Band f({0.2f, 0.8f});
    QSignalSpy moved(&f.s, &RangeGradientSlider::valueChanged);
    QSignalSpy commits(&f.s, &RangeGradientSlider::valueCommit);
    f.drag({21, 30, 40, 50});
    // Grab offset 20 - 21 = -1: the pointer at 50 puts the thumb at 49.
    ASSERT_EQ(moved.count(), 3);
    EXPECT_EQ(moved.at(2).at(0).toInt(), 0);
    EXPECT_NEAR(moved.at(2).at(1).toFloat(), 0.49f, 1e-6);
    EXPECT_EQ(commits.count(), 1);
    EXPECT_EQ(f.s.grabbed(), -1);
    // A press and release without motion commits nothing.
    f.drag({49, 49});
    EXPECT_EQ(commits.count(), 1);
    // A press beside every thumb grabs nothing.
    f.drag({65, 75});
    EXPECT_EQ(commits.count(), 1);
    EXPECT_EQ(moved.count(), 3);
}

struct OverlapCase {
    bool overlap;
    std::vector<float> after;
};

class RangeOverlap : public ::testing::TestWithParam<OverlapCase> {};

// Thumb 0 dragged from 0.2 to 0.9 past thumb 1 at 0.5.
TEST_P(RangeOverlap, NeighboursLimitUnlessOverlapIsAllowed)
{
    Band f({0.2f, 0.5f});
    f.s.setCanOverlap(GetParam().overlap);
    f.drag({20, 60, 90});
    expectPoints(f.points(), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Cases, RangeOverlap,
                         ::testing::Values(OverlapCase{false, {0.5f, 0.5f}}, OverlapCase{true, {0.9f, 0.5f}}));

TEST(RangeGradientSlider, SwitchingOverlapOffSortsThePositions)
{
    Band f({0.2f, 0.5f});
    f.s.setCanOverlap(true);
    f.drag({20, 90});
    expectPoints(f.points(), {0.9f, 0.5f});
    f.s.setCanOverlap(false);
    expectPoints(f.points(), {0.5f, 0.9f});
}

TEST(RangeGradientSlider, FixedThumbsCannotBeGrabbed)
{
    Band f({0.2f, 0.5f});
    f.s.setFixed(0, true, 2.0f); // out of 0..1: not moved
    expectPoints(f.points(), {0.2f, 0.5f});
    EXPECT_TRUE(f.s.isFixed(0));
    f.drag({20, 40});
    expectPoints(f.points(), {0.2f, 0.5f});
    f.s.setFixed(0, false, 0.3f);
    f.drag({30, 40});
    expectPoints(f.points(), {0.4f, 0.5f});
    f.s.setFixed(7, true, 0.1f); // ignored
}

TEST(RangeGradientSlider, TopmostThumbIsGrabbedFirst)
{
    Band f({0.5f, 0.5f});
    f.s.setCanOverlap(true);
    // Thumb 0 is in front at first.
    f.drag({50, 60});
    expectPoints(f.points(), {0.6f, 0.5f});
    EXPECT_EQ(f.s.stackingOrder(), (std::vector<int>{0, 1}));
    f.drag({50, 40});
    expectPoints(f.points(), {0.6f, 0.4f});
    EXPECT_EQ(f.s.stackingOrder(), (std::vector<int>{1, 0}));
}

// Glue mode: a pair together moves as one; with Control it is pulled apart
// on the side of the motion.
TEST(RangeGradientSlider, GluedPairMovesTogetherOrIsPulledApart)
{
    Band f({0.5f, 0.5f});
    f.s.setGlueMode(true);
    f.drag({50, 70});
    expectPoints(f.points(), {0.7f, 0.7f});
    f.drag({70, 30});
    expectPoints(f.points(), {0.3f, 0.3f});
    // Control, pressed on the left half and moved right: the right thumb goes.
    QSignalSpy moved(&f.s, &RangeGradientSlider::valueChanged);
    f.drag({28, 38, 48}, Qt::ControlModifier);
    expectPoints(f.points(), {0.3f, 0.5f});
    ASSERT_GE(moved.count(), 1);
    EXPECT_EQ(moved.last().at(0).toInt(), 1);
    // Apart: the inner halves grab nothing, the outer halves their thumb,
    // and the partner stays.
    f.drag({40, 45});
    expectPoints(f.points(), {0.3f, 0.5f});
    f.drag({27, 10});
    expectPoints(f.points(), {0.13f, 0.5f});
    // Pushing a thumb onto its partner takes the partner along.
    f.drag({53, 80});
    expectPoints(f.points(), {0.13f, 0.77f});
    f.drag({12, 90});
    expectPoints(f.points(), {0.91f, 0.91f});
}

// A left thumb stacked at 1.0 on the previous pair's right thumb hands the
// press to that right thumb, which can move; likewise a right thumb
// stacked at 0 on the next pair's left thumb.
TEST(RangeGradientSlider, StacksAtTheEndsArePulledApartByTheNeighbour)
{
    {
        Band f({0.2f, 0.6f, 0.8f, 1.0f});
        f.s.setGlueMode(true);
        f.drag({78, 100}); // thumb 2 pushed onto thumb 3 at 1.0
        expectPoints(f.points(), {0.2f, 0.6f, 1.0f, 1.0f});
        f.s.updSlider(1, 1.0f, false);
        expectPoints(f.points(), {0.2f, 1.0f, 1.0f, 1.0f});
        ASSERT_EQ(f.s.stackingOrder().front(), 2);
        f.drag({100, 70});
        expectPoints(f.points(), {0.2f, 0.7f, 1.0f, 1.0f});
    }
    {
        Band f({0.0f, 0.3f, 0.3f, 0.6f});
        f.s.setGlueMode(true);
        f.drag({32, 0}); // thumb 1 pushed onto thumb 0 at 0
        expectPoints(f.points(), {0.0f, 0.0f, 0.3f, 0.6f});
        f.s.updSlider(2, 0.0f, false);
        expectPoints(f.points(), {0.0f, 0.0f, 0.0f, 0.6f});
        ASSERT_EQ(f.s.stackingOrder().front(), 1);
        f.drag({0, 20});
        expectPoints(f.points(), {0.0f, 0.0f, 0.2f, 0.6f});
    }
}

TEST(RangeGradientSlider, DeferredValueWhileHeldThenCommit)
{
    Band f({0.2f});
    f.s.setUsedDefferedValueChanged(true);
    Log log;
    QObject::connect(&f.s, &RangeGradientSlider::defferedValueChanged, [&] { log.add("deferred"); });
    QObject::connect(&f.s, &RangeGradientSlider::valueCommit, [&] { log.add("commit"); });
    press(&f.s, QPoint(24, 15));
    move(&f.s, QPoint(44, 15));
    EXPECT_TRUE(log.entries.empty());
    CorvantaTest::settle(400); // at least 4 ticks of 32 ms, likely several groups
    ASSERT_FALSE(log.entries.empty());
    size_t const held = log.entries.size();
    release(&f.s, QPoint(44, 15));
    ASSERT_EQ(log.entries.size(), held + 2);
    EXPECT_EQ(log.entries[held], "deferred");
    EXPECT_EQ(log.entries[held + 1], "commit");
    CorvantaTest::settle(200); // the timer is stopped
    EXPECT_EQ(log.entries.size(), held + 2);
}

TEST(RangeGradientSlider, NewPointListLetsGoOfAThumbBeingDragged)
{
    Band f({0.2f, 0.4f, 0.6f});
    press(&f.s, QPoint(64, 15));
    EXPECT_EQ(f.s.grabbed(), 2);
    f.s.setPointList({0.1f});
    EXPECT_EQ(f.s.grabbed(), -1);
    move(&f.s, QPoint(80, 15));
    release(&f.s, QPoint(80, 15));
    expectPoints(f.points(), {0.1f});
    f.s.setPointList({});
    f.drag({0, 50});
    EXPECT_EQ(f.s.count(), 0);
}

} // namespace
