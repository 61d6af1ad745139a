/*
 * Checks the rulers by grabbing their widgets as images and testing single pixels, and the corner
 * widget with its origin tool by sending mouse events. The assistant holds the shared state (unit,
 * origin, colour scheme, pointer position, snapping), so a test changes it there and then looks at
 * the ruler or reads the origin back. For the picture tests the rulers are enabled and the window
 * shown before the grab. The tick distances in the pictures follow from the step table tested
 * first.
 */
#include "TestWindow.h"

#include "imagewindow/Rulers.h"
#include "gpu/DecoShapes.h"
#include "style/StyleManager.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

using namespace Nuvel;
using namespace Nuvel::DataView;
using namespace Nuvel::DataView::testing;

namespace {

// A major tick stands every step units, each such stretch is divided into sub1 parts by mid ticks,
// and each of those into sub2 parts by small ticks. Step 50 with 5 and 2 gives majors every 50,
// mid ticks every 10 and small ticks every 5 units.
struct StepCase {
    int units;
    double unitPixels;
    int step, sub1, sub2;
};

// Updates the ruler first so that the image shows the assistant's present state. The fixed format
// makes the pixels comparable; tests mask off the top byte and compare the colour alone.
QImage grabRuler(Ruler* ruler)
{
    ruler->UpdateRuler(true);
    return ruler->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Both rows are included and must lie inside the image. Any dark pixel counts, a label's as well
// as a tick's, so the columns to test have to be chosen clear of the digits.
bool columnHasDark(const QImage& img, int x, int y0, int y1)
{
    for (int y = y0; y <= y1; ++y)
        if (qGray(img.pixel(x, y)) < 100)
            return true;
    return false;
}

} // namespace

TEST(RulerSteps, TablePerUnit)
{
    // The second number is the size of one unit in screen pixels. Where it is not zero, the chosen
    // step puts the majors 32 to 100 pixels apart: 16 x 2 = 32, 0.25 x 200 = 50, 0.05 x 1000 = 50,
    // 100 x 1 = 100.
    const StepCase cases[] = {
        {RulerUnits::Pixels, 1.0, 50, 5, 2},
        {RulerUnits::Pixels, 0.25, 200, 2, 5},
        {RulerUnits::Inches, 72.0, 1, 4, 4},
        {RulerUnits::Percent, 5.0, 10, 2, 5},
        {RulerUnits::Centimeters, 72 / 2.54, 2, 2, 1},
        {RulerUnits::Millimeters, 72 / 25.4, 20, 2, 5},
        {RulerUnits::Points, 1.0, 36, 3, 4},
        {RulerUnits::Picas, 12.0, 3, 3, 4},
        {RulerUnits::Picas, 100.0, 1, 4, 3},
        {RulerUnits::Pixels, 16.0, 2, 2, 1},
        {RulerUnits::Pixels, 80.0, 1, 1, 1},
        {RulerUnits::Pixels, 0.05, 1000, 2, 5},
        {RulerUnits::Pixels, 0.0, 1, 1, 1}, // no unit size: step 1, no overflow
    };
    for (const StepCase& c : cases) {
        // No row expects a 0, so a value that GetSteps fails to write is noticed.
        int step = 0, sub1 = 0, sub2 = 0;
        GetSteps(c.units, c.unitPixels, step, sub1, sub2);
        EXPECT_EQ(step, c.step) << c.units << " " << c.unitPixels;
        EXPECT_EQ(sub1, c.sub1) << c.units << " " << c.unitPixels;
        EXPECT_EQ(sub2, c.sub2) << c.units << " " << c.unitPixels;
    }
}

// Runs each TEST_P below once per skin named at the instantiation. The style belongs to the whole
// application, so TearDown puts NuvelStyle back; otherwise later tests would run in the last skin
// used.
class RulerPicture : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        Style::StyleManager::applyStyle(Style::StyleManager::createStyle(QLatin1String(GetParam())));
    }
    void TearDown() override
    {
        Style::StyleManager::applyStyle(Style::StyleManager::createStyle(QLatin1String("NuvelStyle")));
    }
};

TEST_P(RulerPicture, TicksAndLabelsFromTheOrigin)
{
    TestWindow window(ISize(400, 300), ISize(400, 300));
    Assistant& a = *window.assistant;
    a.SetRulersEnabled(true);
    window.show();
    Ruler* h = a.HorizontalRuler();
    Ruler* v = a.VerticalRuler();
    // The rows tested below are counted from this height, so another height ends the test here.
    ASSERT_EQ(h->height(), 13);
    const QImage img = grabRuler(h);
    const QImage vimg = grabRuler(v);
    // Four times enlarged, for looking at, when the rows below fail (a
    // passing run leaves nothing in the temporary folder).
    struct KeepOnFailure {
        // The references stay valid because the struct is declared after both images and is
        // therefore destroyed before them. Its destructor runs however the test is left, after the
        // checks have recorded their failures.
        const QImage& h;
        const QImage& v;
        const char* param;
        ~KeepOnFailure()
        {
            if (!::testing::Test::HasFailure())
                return;
            const QString dir = QDir::tempPath() + "/imagewindow-rulers";
            QDir().mkpath(dir);
            h.copy(0, 0, 200, h.height()).scaled(800, h.height() * 4).save(dir + QString("/horizontal-%1.png").arg(param));
            v.copy(0, 0, v.width(), 160).scaled(v.width() * 4, 640).save(dir + QString("/vertical-%1.png").arg(param));
        }
    } keepOnFailure{ img, vimg, GetParam() };

    // Pixels at zoom 1, image at the viewport's left: majors 1 pixel right
    // of 0, 50, 100 ... (full height), mid ticks every 10 (last 4 rows),
    // small ticks every 5 (last 3 rows).
    const int hh = img.height();
    // Rows 0 to 2 are reached by the major ticks only, which tells these from the shorter ones.
    for (int x : {1, 51, 101, 151})
        EXPECT_TRUE(columnHasDark(img, x, 0, 2)) << x;
    for (int x : {11, 21, 31})
        EXPECT_TRUE(columnHasDark(img, x, hh - 4, hh - 2)) << x;
    // With a height of 13 the mid ticks fill rows 9 to 11, so rows 0 to 8 of this column must be
    // clear. The bottom row, 12, is left out of the checks.
    EXPECT_FALSE(columnHasDark(img, 11, 0, hh - 5));
    EXPECT_TRUE(columnHasDark(img, 6, hh - 3, hh - 2));
    // One row above the small tick, where a mid tick would already be dark.
    EXPECT_FALSE(columnHasDark(img, 6, hh - 4, hh - 4));
    // Column 48 lies between the small tick at 46 and the major at 51, so nothing may be drawn in
    // it.
    EXPECT_FALSE(columnHasDark(img, 48, 0, hh - 2));
    // The background is the scheme's white whatever the skin.
    EXPECT_EQ(img.pixel(45, 1) & 0xFFFFFF, 0xFFFFFFu);

    // Vertical ruler: majors across the width at rows 1, 51, ...
    const int vw = vimg.width();
    for (int y : {51, 101})
        EXPECT_LT(qGray(vimg.pixel(1, y)), 100) << y;
    // The vertical ruler's ticks grow from its right edge: the mid tick at row 11 is dark near
    // that edge and leaves the left side white.
    EXPECT_LT(qGray(vimg.pixel(vw - 2, 11)), 100);
    EXPECT_EQ(vimg.pixel(1, 11) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_P(RulerPicture, OriginShiftsTheScaleAndMarkerFollowsThePointer)
{
    TestWindow window(ISize(400, 300), ISize(400, 300));
    Assistant& a = *window.assistant;
    a.SetRulersEnabled(true);
    window.show();
    a.SetOrigin(Detail::PointT<int>(20, 0));
    Ruler* h = a.HorizontalRuler();
    QImage img = grabRuler(h);
    for (int x : {1 + 20, 51 + 20})
        EXPECT_TRUE(columnHasDark(img, x, 0, 2)) << x;
    // The major that stood at 51 is now at 71. Only a mid tick is left at column 51, 30 units from
    // the new origin, and it does not reach the top rows.
    EXPECT_FALSE(columnHasDark(img, 51, 0, 2));

    RulersScheme s;
    // The scheme is read, changed and written back, so the other colours keep their values.
    a.GetSchemeRulers(s);
    s.marker = QColor(Qt::red);
    a.SetSchemeRulers(s);
    const QPoint global = h->mapToGlobal(QPoint(133, 5));
    // The assistant takes the pointer in global coordinates, and the ruler has to map them back to
    // its own column 133.
    a.SetMouse(Detail::PointT<int>(global.x(), global.y()));
    // Grabbed without a call to UpdateRuler: SetMouse alone has to be enough for the marker to
    // appear.
    img = h->grab().toImage();
    EXPECT_EQ(img.pixel(133, 3) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(img.pixel(133, img.height() - 2) & 0xFFFFFF, 0xFF0000u);
}

// Applies to the TEST_P cases only; the plain TESTs that share the first name run once and without
// the fixture.
INSTANTIATE_TEST_SUITE_P(Skins, RulerPicture, ::testing::Values("NuvelStyle", "DarkStyle"));

TEST(RulerUnits, ActionsSetTheUnitAndTheMenuTicksIt)
{
    TestWindow window(ISize(200, 200), ISize(200, 200));
    Assistant& a = *window.assistant;
    Ruler* h = a.HorizontalRuler();
    EXPECT_EQ(h->UnitAction(RulerUnits::Picas)->text(), QString("Picas"));
    // The action belongs to the ruler but the unit is kept by the assistant, so the check reads it
    // there. Neither enabled rulers nor a visible window is needed.
    h->UnitAction(RulerUnits::Inches)->trigger();
    EXPECT_EQ(a.RulersUnits(), int(RulerUnits::Inches));
    h->UnitAction(RulerUnits::Percent)->trigger();
    EXPECT_EQ(a.RulersUnits(), int(RulerUnits::Percent));
}

TEST(CornerWidget, DoubleClickResetsTheOrigin)
{
    TestWindow window(ISize(200, 200), ISize(200, 200));
    Assistant& a = *window.assistant;
    a.SetRulersEnabled(true);
    window.show();
    a.SetOrigin(Detail::PointT<int>(10, 20));
    QTest::mouseDClick(a.Corner(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(a.GetOrigin(), Detail::PointT<int>(0, 0));
}

namespace {

// Presses on w at from, moves to `to` in the master viewport's widget
// (global positions) and releases there; the events reach the window
// through the widget that got the press, as with a real mouse grab.
void dragFrom(QWidget* w, QPoint from, QWidget* target, QPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QTest::mousePress(w, Qt::LeftButton, mods, from);
    // The events go to w throughout the drag, so the target point is carried over global
    // coordinates into w's own. It may well lie outside w.
    const QPoint rel = w->mapFromGlobal(target->mapToGlobal(to));
    // Built by hand so that the move carries the left button as held together with the modifiers.
    QMouseEvent move(QEvent::MouseMove, rel, w->mapToGlobal(rel), Qt::NoButton, Qt::LeftButton, mods);
    QApplication::sendEvent(w, &move);
    QCoreApplication::processEvents();
    QTest::mouseRelease(w, Qt::LeftButton, mods, rel);
    QCoreApplication::processEvents();
}

} // namespace

TEST(OriginTool, DragFromTheCornerSetsTheOriginInsideTheView)
{
    TestWindow window(ISize(300, 200), ISize(300, 200));
    Assistant& a = *window.assistant;
    a.SetRulersEnabled(true);
    // With snapping on, a nearby target could pull the origin away from the exact pointer position
    // expected below.
    a.SetSnapEnabled(false);
    window.show();
    QWidget* vp = window.master->widget;
    dragFrom(a.Corner(), QPoint(5, 5), vp, QPoint(40, 60));
    EXPECT_EQ(a.GetOrigin(), Detail::PointT<int>(40, 60));
    // The tool is the window's local tool only for the length of the drag; after the release the
    // window has none.
    EXPECT_EQ(window.localTool, nullptr);
    // Released over the ruler, outside the view: unchanged.
    dragFrom(a.Corner(), QPoint(5, 5), vp, QPoint(100, -5));
    EXPECT_EQ(a.GetOrigin(), Detail::PointT<int>(40, 60));
    // Shift: multiples of 10.
    dragFrom(a.Corner(), QPoint(5, 5), vp, QPoint(127, 33), Qt::ShiftModifier);
    // Rounded down, not to the nearest multiple: 127 gives 120, and 33 gives 30.
    EXPECT_EQ(a.GetOrigin(), Detail::PointT<int>(120, 30));
}

TEST(OriginTool, SnapsToGuidesAndShowsTheCrosshair)
{
    TestWindow window(ISize(300, 200), ISize(300, 200));
    Assistant& a = *window.assistant;
    a.SetRulersEnabled(true);
    a.SetGuidelinesEnabled(true);
    a.SetGuidelines({{50.0, Qt::Vertical}});
    window.show();
    SetOriginTool& tool = a.Corner()->OriginTool();
    EXPECT_EQ(tool.GetSnapMode(), SnapModes(0x8F));
    QWidget* vp = window.master->widget;
    QTest::mousePress(a.Corner(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCoreApplication::processEvents();
    // The press on the corner makes the origin tool the window's local tool. The checks on its
    // crosshair make sense only then, hence the assertion.
    ASSERT_EQ(window.localTool, &tool);
    // 3 pixels to the right of the guide and so within snapping reach.
    const QPoint rel = a.Corner()->mapFromGlobal(vp->mapToGlobal(QPoint(53, 100)));
    QMouseEvent move(QEvent::MouseMove, rel, a.Corner()->mapToGlobal(rel), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(a.Corner(), &move);
    QCoreApplication::processEvents();
    EXPECT_TRUE(tool.Crosshair().IsVisible());
    // On the guide at 50, not at the pointer's 53.
    EXPECT_NEAR(tool.Crosshair().FindShape(0, 1)->LocalBounds().left, 50.0, 0.5);
    QTest::mouseRelease(a.Corner(), Qt::LeftButton, Qt::NoModifier, rel);
    QCoreApplication::processEvents();
    // Only x was pulled to the guide; y is the pointer's own 100.
    EXPECT_EQ(a.GetOrigin(), Detail::PointT<int>(50, 100));
    // The release also clears the snap marks left by the drag.
    EXPECT_FALSE(a.SnapHighlight().IsVisible());
}

TEST(RulerPicture, SplitAlongTheRulerShowsTwoScalesWithAGap)
{
    // Two 200-pixel views side by side; the second scale starts at 203.
    TestWindow window(ISize(200, 150), ISize(200, 150), 1.0, true);
    window.splitMode = SplitModeSplit;
    window.splitDirection = SplitLeftRight;
    window.swapped = true; // master first
    Assistant& a = *window.assistant;
    RulersScheme s;
    a.GetSchemeRulers(s);
    // Blue sets the background apart from the default white, so the gap's colour must come from
    // the scheme just set.
    s.background = QColor(0, 0, 255);
    a.SetSchemeRulers(s);
    a.SetRulersEnabled(true);
    window.resize(520, 200);
    Detail::RectT<int> area(0, 0, 520, 200);
    // The window was resized by hand, so the rulers are laid out for the new area before they are
    // grabbed.
    a.SetRulersGeometry(area);
    window.show();
    const QImage img = grabRuler(a.HorizontalRuler());
    // First scale's majors at 1, 51, 101, 151; the second's at 204, 254.
    for (int x : {1, 51, 151, 204, 254})
        EXPECT_TRUE(columnHasDark(img, x, 0, 2)) << x;
    // The gap over the splitter is background.
    for (int x : {201, 202, 203})
        EXPECT_EQ(img.pixel(x, 1) & 0xFFFFFF, 0x0000FFu) << x;
    // The vertical ruler runs across the split: one scale only.
    const QImage vimg = grabRuler(a.VerticalRuler());
    EXPECT_LT(qGray(vimg.pixel(1, 51)), 100);
}

TEST(RulerPicture, PercentCountsTenthsOfTheImage)
{
    TestWindow window(ISize(500, 100), ISize(500, 100));
    Assistant& a = *window.assistant;
    // The image is 500 pixels wide, so one percent is 5 pixels. That is the table row for Percent
    // at 5.0: step 10, divided by 2 and then by 5.
    a.SetRulersUnits(RulerUnits::Percent);
    a.SetRulersEnabled(true);
    window.show();
    const QImage img = grabRuler(a.HorizontalRuler());
    // 5 pixels per percent, labels every 10 percent = 50 pixels, mid ticks
    // every 25 pixels.
    for (int x : {1, 51, 101})
        EXPECT_TRUE(columnHasDark(img, x, 0, 2)) << x;
    // 25 pixels plus the one-pixel offset that the majors at 1, 51 and 101 have as well.
    EXPECT_TRUE(columnHasDark(img, 26, img.height() - 4, img.height() - 2));
    EXPECT_FALSE(columnHasDark(img, 26, 0, img.height() - 5));
}
