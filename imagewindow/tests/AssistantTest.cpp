/*
 * Checks the assistant of an image window: its rulers, grid, guides, settings and the lines it
 * draws. The grid scale tests call plain functions; the others build a TestWindow from viewport
 * size, image size and zoom, change the assistant through its setters and read the result from
 * getters, widget geometry or the line lists of its decorations. In a grid decoration, list 1
 * holds the major lines and list 2 the minor ones. Lines are expected one pixel before the
 * position they mark, so the line for 100 lies at 99. Decoration index 0 belongs to the master
 * viewport and 1 to the slave.
 */
#include "TestWindow.h"

#include "imagewindow/Rulers.h"

#include <gtest/gtest.h>

using namespace Nuvel;
using namespace Nuvel::DataView;
using namespace Nuvel::DataView::testing;

namespace {

typedef GPU::Decoration::Point LinePt;

// Positions of the vertical (x) or horizontal (y) lines of a line list.
std::vector<double> linePositions(const std::vector<LinePt>& lines, bool vertical)
{
    // The list holds two end points per line, so the loop steps by two and a last unpaired point
    // is skipped. A line whose ends share x counts as vertical; any other counts as horizontal and
    // gives the y of its first end.
    std::vector<double> out;
    // Written as i + 1 < size() so that an empty list ends the loop at once; size() - 1 would wrap
    // around to a huge unsigned value.
    for (size_t i = 0; i + 1 < lines.size(); i += 2) {
        const bool isVertical = lines[i].x == lines[i + 1].x;
        if (isVertical == vertical)
            out.push_back(vertical ? lines[i].x : lines[i].y);
    }
    return out;
}

} // namespace

TEST(GridScale, ZoomPerUnit)
{
    // GetZoom gives the viewport pixels of one unit. Absolute units go through the dpi: at 254 dpi
    // a centimetre is 254 / 2.54 = 100 pixels, and at zoom 2 a millimetre is 10 x 2 = 20. Percent
    // is a hundredth of the extent and leaves the zoom out: 400 / 100 = 4 even at zoom 5. An
    // extent of 0 gives 1, and so does the unknown unit 42, although its zoom is 3.
    struct Case {
        int units;
        double zoom, dpi, extent, expected;
    } cases[] = {
        {RulerUnits::Pixels, 2.0, 72, 0, 2.0},        {RulerUnits::Inches, 1.0, 72, 0, 72.0},
        {RulerUnits::Centimeters, 1.0, 254, 0, 100.0}, {RulerUnits::Millimeters, 2.0, 254, 0, 20.0},
        {RulerUnits::Points, 1.0, 144, 0, 2.0},        {RulerUnits::Picas, 1.0, 72, 0, 12.0},
        {RulerUnits::Percent, 5.0, 72, 400, 4.0},      {RulerUnits::Percent, 1.0, 72, 0.0, 1.0},
        {42, 3.0, 72, 100, 1.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(GetZoom(c.zoom, c.units, c.dpi, c.extent), c.expected) << c.units;
}

TEST(GridScale, Subdivisions)
{
    // The result is the largest divisor of n that keeps the lines more than 5 pixels apart. For
    // spacing 20 and n = 6, six parts are 3.3 pixels wide, three are 6.7, so 3 is chosen. The
    // limit itself is too close: 20 / 4 is exactly 5, so n = 4 drops to 2. A prime such as 7 has
    // only 1 to fall back on.
    struct Case {
        double spacing;
        int n, expected;
    } cases[] = {{20, 6, 3}, {20, 7, 1}, {100, 4, 4}, {20, 4, 2}, {31, 6, 6}, {10, 1, 1}, {20, 8, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(SetSubdivisions(c.spacing, 5.0, c.n), c.expected) << c.spacing << " " << c.n;
}

TEST(AssistantGrid, DefaultGridAvoidsTheImageEdges)
{
    // The default step of 100 puts lines at 100, 200 and 300 across the 350 pixels and at 100 and
    // 200 down the 250. The line for 0 would lie at -1, outside the view, and is not in the list.
    TestWindow window(ISize(350, 250), ISize(350, 250));
    window.assistant->SetGridEnabled(true);
    const auto majors = DecorationLines(window.assistant->GridDecoration(0), 1);
    EXPECT_EQ(linePositions(majors, true), (std::vector<double>{99, 199, 299}));
    EXPECT_EQ(linePositions(majors, false), (std::vector<double>{99, 199}));
    EXPECT_TRUE(DecorationLines(window.assistant->GridDecoration(0), 2).empty());
    EXPECT_EQ(window.assistant->GridDecoration(0).LineStyle(1), 0x17777u);
}

TEST(AssistantGrid, CloseLinesDoubleTheirSpacing)
{
    // Step 10 at zoom 0.25: 2.5 pixels, doubled to 5; no minor lines.
    TestWindow window(ISize(100, 100), ISize(400, 400), 0.25);
    GridScheme g;
    g.step = 10;
    // Four divisions of a 5-pixel cell would be 1.25 pixels wide and even two only 2.5, so the
    // request comes down to no minor lines at all.
    g.subdivisions = 4;
    window.assistant->SetSchemeGrid(g);
    window.assistant->SetGridEnabled(true);
    const auto xs = linePositions(DecorationLines(window.assistant->GridDecoration(0), 1), true);
    // Every second line of the 2.5-pixel grid: -1 + 2.5 x (odd number).
    ASSERT_GE(xs.size(), 3u);
    EXPECT_DOUBLE_EQ(xs[0], 1.5);
    for (size_t i = 1; i < xs.size(); ++i)
        EXPECT_DOUBLE_EQ(xs[i] - xs[i - 1], 5.0);
    EXPECT_TRUE(DecorationLines(window.assistant->GridDecoration(0), 2).empty());
}

TEST(AssistantGrid, MinorLinesUseADivisorThatKeepsThemApart)
{
    TestWindow window(ISize(100, 100), ISize(100, 100));
    GridScheme g;
    g.step = 20;
    g.subdivisions = 6;
    window.assistant->SetSchemeGrid(g);
    window.assistant->SetGridEnabled(true);
    const auto minors = linePositions(DecorationLines(window.assistant->GridDecoration(0), 2), true);
    // 3 divisions: two minor lines per 20-pixel cell.
    ASSERT_GE(minors.size(), 2u);
    // Positions are not rounded to whole pixels: 20 / 3 - 1 is about 5.67 and 40 / 3 - 1 about
    // 12.33, hence the comparison with a tolerance.
    EXPECT_NEAR(minors[0], -1 + 20.0 / 3, 1e-9);
    EXPECT_NEAR(minors[1], -1 + 40.0 / 3, 1e-9);
    // Seven has no divisor but 1 and itself, and 20 / 7 is under 3 pixels, so the minor lines
    // drawn before must disappear.
    g.subdivisions = 7;
    window.assistant->SetSchemeGrid(g);
    window.assistant->RedrawGrid(SplitIndexMaster);
    EXPECT_TRUE(DecorationLines(window.assistant->GridDecoration(0), 2).empty());
}

TEST(AssistantGrid, PercentAndOrigin)
{
    TestWindow window(ISize(400, 400), ISize(400, 400));
    GridScheme g;
    g.units = RulerUnits::Percent;
    // 25 percent of the 400-pixel image is 100 pixels. The line for 400 lies at 399, still inside
    // the view, so the far edge gets a line while the near one does not.
    g.step = 25;
    window.assistant->SetSchemeGrid(g);
    window.assistant->SetGridEnabled(true);
    EXPECT_EQ(linePositions(DecorationLines(window.assistant->GridDecoration(0), 1), true),
              (std::vector<double>{99, 199, 299, 399}));
    g.units = RulerUnits::Pixels;
    g.step = 100;
    window.assistant->SetSchemeGrid(g);
    // The origin moves the whole grid: x lines fall at 10 + 100k - 1, so the line of the origin
    // itself now shows at 9. There is no RedrawGrid call, so the new scheme and origin must both
    // have reached the lines by the time SetOrigin returns.
    window.assistant->SetOrigin(Detail::PointT<int>(10, 20));
    const auto majors = DecorationLines(window.assistant->GridDecoration(0), 1);
    EXPECT_EQ(linePositions(majors, true), (std::vector<double>{9, 109, 209, 309}));
    EXPECT_EQ(linePositions(majors, false), (std::vector<double>{19, 119, 219, 319}));
}

TEST(AssistantGrid, ZeroStepDrawsNothing)
{
    TestWindow window(ISize(100, 100), ISize(100, 100));
    GridScheme g;
    // Doubling a spacing of 0 never widens it, so a zero step must not get caught in the widening
    // of close lines.
    g.step = 0;
    window.assistant->SetSchemeGrid(g);
    window.assistant->SetGridEnabled(true); // must return
    EXPECT_TRUE(DecorationLines(window.assistant->GridDecoration(0), 1).empty());
}

TEST(AssistantGrid, DisablingClearsAndEnablingTwiceRedrawsOnce)
{
    TestWindow window(ISize(350, 250), ISize(350, 250));
    int repaints = 0;
    // Connected before the first enable so that its repaint is counted.
    QObject::connect(&window.assistant->GridDecoration(0), &GPU::Decoration::Repaint, [&](bool) { ++repaints; });
    window.assistant->SetGridEnabled(true);
    window.assistant->SetGridEnabled(true);
    // The second enable changes no state and must not repaint. The count is read before the grid
    // is switched off, so a repaint from clearing does not enter it.
    EXPECT_EQ(repaints, 1);
    window.assistant->SetGridEnabled(false);
    EXPECT_TRUE(DecorationLines(window.assistant->GridDecoration(0), 1).empty());
}

TEST(AssistantGuides, DrawnOnePixelBeforeAcrossTheView)
{
    // Guide positions are image pixels: at zoom 2, 50 becomes row 100 and is drawn at 99, and 30
    // becomes column 60, drawn at 59. The lines span the whole 300 x 200 viewport.
    TestWindow window(ISize(300, 200), ISize(150, 100), 2.0);
    window.assistant->SetGuidelinesEnabled(true);
    window.assistant->SetGuidelines({{50.0, Qt::Horizontal}, {30.0, Qt::Vertical}});
    const auto lines = DecorationLines(window.assistant->GuideDecoration(0), 1);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], LinePt(0, 99));
    EXPECT_EQ(lines[1], LinePt(300, 99));
    EXPECT_EQ(lines[2], LinePt(59, 0));
    EXPECT_EQ(lines[3], LinePt(59, 200));
    EXPECT_EQ(window.assistant->GuideDecoration(0).LineColor(1), QColor(0, 255, 255));
}

TEST(AssistantGuides, EmptyListClearsBothViewports)
{
    TestWindow window(ISize(100, 100), ISize(100, 100), 1.0, true);
    window.assistant->SetGuidelinesEnabled(true);
    window.assistant->SetGuidelines({{50.0, Qt::Horizontal}});
    // One line, two end points. Seeing it in the slave first gives the empty list below its
    // meaning: something was there to clear.
    EXPECT_EQ(DecorationLines(window.assistant->GuideDecoration(1), 1).size(), 2u);
    window.assistant->SetGuidelines({});
    EXPECT_TRUE(DecorationLines(window.assistant->GuideDecoration(0), 1).empty());
    EXPECT_TRUE(DecorationLines(window.assistant->GuideDecoration(1), 1).empty());
}

TEST(AssistantSettings, SchemesRoundTripAndDefaults)
{
    TestWindow window(ISize(100, 100), ISize(100, 100));
    Assistant& a = *window.assistant;
    GridScheme g;
    a.GetSchemeGrid(g);
    EXPECT_EQ(g.colour, QColor(Qt::gray));
    EXPECT_EQ(g.step, 100.0);
    EXPECT_EQ(g.subdivisions, 1);
    EXPECT_EQ(g.minorStyle, 0x15555u);
    g.colour = QColor(1, 2, 3);
    g.step = 12.5;
    g.subdivisions = 5;
    g.units = RulerUnits::Millimeters;
    g.majorStyle = 0x1FFFF;
    a.SetSchemeGrid(g);
    // Reading into a fresh struct shows that the values come from the assistant and not from g.
    GridScheme g2;
    a.GetSchemeGrid(g2);
    EXPECT_EQ(g2.colour, g.colour);
    EXPECT_EQ(g2.step, 12.5);
    EXPECT_EQ(g2.subdivisions, 5);
    EXPECT_EQ(g2.units, int(RulerUnits::Millimeters));
    EXPECT_EQ(g2.majorStyle, 0x1FFFFu);

    GuidelinesScheme s{QColor(9, 8, 7), 0x10F0F};
    a.SetSchemeGuidelines(s);
    GuidelinesScheme s2;
    a.GetSchemeGuidelines(s2);
    EXPECT_EQ(s2.colour, s.colour);
    EXPECT_EQ(s2.lineStyle, s.lineStyle);

    RulersScheme r;
    a.GetSchemeRulers(r);
    EXPECT_EQ(r.background, QColor(Qt::white));
    EXPECT_EQ(r.marker, QColor(Qt::darkGray));
    r.units = RulerUnits::Picas;
    r.foreground = QColor(Qt::red);
    a.SetSchemeRulers(r);
    RulersScheme r2;
    a.GetSchemeRulers(r2);
    EXPECT_EQ(r2.units, int(RulerUnits::Picas));
    EXPECT_EQ(r2.foreground, QColor(Qt::red));

    // These defaults are read after the schemes were set, so they also show that setting a scheme
    // switches nothing on.
    EXPECT_TRUE(a.IsSnapEnabled());
    EXPECT_FALSE(a.IsRulersEnabled() || a.IsGridEnabled() || a.IsGuidelinesEnabled() || a.IsGuidelinesLocked());
    EXPECT_EQ(a.GetSnapMode(), SnapModes(0xFF));
    EXPECT_EQ(a.GetRulersDPI(), Detail::PointT<double>(72, 72));
    // Different values for x and y would reveal swapped axes or one value used for both.
    a.SetRulersDPI(Detail::PointT<double>(300, 150));
    EXPECT_EQ(a.GetRulersDPI(), Detail::PointT<double>(300, 150));
    a.SetGuidelinesLocked(true);
    EXPECT_TRUE(a.IsGuidelinesLocked());
}

TEST(AssistantLifetime, DecorationsFollowTheViewports)
{
    TestWindow window(ISize(100, 100), ISize(100, 100));
    Assistant& a = *window.assistant;
    EXPECT_TRUE(window.master->IsDecorationConnected(&a.GridDecoration(0)));
    EXPECT_TRUE(window.master->IsDecorationConnected(&a.GuideDecoration(0)));
    EXPECT_TRUE(window.master->IsDecorationConnected(&a.SnapHighlight()));
    // A slave appears later: the split mode change connects it once.
    window.slaveView.reset(new TestViewport(&window, ISize(100, 100), ISize(100, 100), 1.0, DPoint(50, 50)));
    a.SetSplitMode(SplitModeSplit);
    a.SetSplitMode(SplitModeSideBySide);
    // The slave gets two decorations. Connecting again on the second mode change would make it
    // four.
    EXPECT_EQ(window.slaveView->decorations.size(), 2u);
    // The viewports outlive the assistant here, so a decoration left in their lists would refer to
    // a destroyed object.
    window.assistant.reset();
    EXPECT_TRUE(window.master->decorations.empty());
    EXPECT_TRUE(window.slaveView->decorations.empty());
}

TEST(AssistantRulers, GeometryOfRulersAndCorner)
{
    TestWindow window(ISize(100, 100), ISize(100, 100));
    Assistant& a = *window.assistant;
    a.SetRulersEnabled(true);
    // Enabling rulers that are already on must not ask for another layout, so the count stays at
    // 1.
    a.SetRulersEnabled(true);
    EXPECT_EQ(window.layoutInvalidations, 1);
    Detail::RectT<int> area(0, 0, 500, 400);
    a.SetRulersGeometry(area);
    // QRect built from two points includes both corners, so the corner widget is 12 x 12 pixels
    // and the horizontal ruler 13 high. SetRulersGeometry also changes its argument: it leaves in
    // area what remains for the view, here moved in by the ruler size of 13 at the left and top.
    EXPECT_EQ(a.Corner()->geometry(), QRect(QPoint(0, 0), QPoint(11, 11)));
    EXPECT_EQ(a.HorizontalRuler()->geometry(), QRect(QPoint(13, 0), QPoint(498, 12)));
    EXPECT_EQ(a.VerticalRuler()->geometry(), QRect(QPoint(0, 12), QPoint(12, 398)));
    EXPECT_EQ(area, Detail::RectT<int>(13, 13, 500, 400));
    EXPECT_EQ(a.RulerSize(), 13);
    a.SetRulersEnabled(false);
    Detail::RectT<int> area2(0, 0, 500, 400);
    // With the rulers off the area must come back untouched, or the view would keep a gap where
    // they were.
    a.SetRulersGeometry(area2);
    EXPECT_EQ(area2, Detail::RectT<int>(0, 0, 500, 400));
    EXPECT_TRUE(a.HorizontalRuler()->isHidden());
    EXPECT_TRUE(a.Corner()->isHidden());
}

// Each switch of the assistant (rulers, grid, slices, guides, snapping)
// reads back what was set, on, on again and off, each on its own: the
// others keep their state.
TEST(AssistantSettings, EverySwitchReadsBackOnItsOwn)
{
    struct Switch {
        const char* name;
        void (Assistant::*set)(bool);
        bool (Assistant::*get)() const;
    } switches[] = {
        {"rulers", &Assistant::SetRulersEnabled, &Assistant::IsRulersEnabled},
        {"grid", &Assistant::SetGridEnabled, &Assistant::IsGridEnabled},
        {"slices", &Assistant::SetSlicesEnabled, &Assistant::IsSlicesEnabled},
        {"guides", &Assistant::SetGuidelinesEnabled, &Assistant::IsGuidelinesEnabled},
        {"snapping", &Assistant::SetSnapEnabled, &Assistant::IsSnapEnabled},
    };
    for (const Switch& s : switches) {
        SCOPED_TRACE(s.name);
        // A new window for each switch, so that every round starts from the defaults.
        TestWindow window(ISize(200, 200), ISize(200, 200));
        Assistant& a = *window.assistant;
        std::vector<bool> before;
        for (const Switch& o : switches)
            before.push_back((a.*o.get)());
        // Each value is repeated to show that setting it again does no harm, and the last step
        // switches on after an off. Snapping starts on, so for it the first real change is the
        // third step.
        for (bool on : {true, true, false, false, true}) {
            (a.*s.set)(on);
            EXPECT_EQ((a.*s.get)(), on);
            // The bound is the number of table entries and has to grow with the table. The switch
            // under test is recognised by its getter and left out; before has the same order as
            // switches.
            for (size_t i = 0; i < 5; ++i)
                if (switches[i].get != s.get) {
                    EXPECT_EQ((a.*switches[i].get)(), before[i]) << switches[i].name;
                }
        }
    }
}
