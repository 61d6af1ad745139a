// The tone-curve editor: its points and tables, mouse edits with their
// signals, and its drawing in the light and dark skins.
#include "GuiTestSupport.h"
#include "gui/ToneCurve.h"
#include "style/Skin.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

namespace {

using Nuvel::GUI::PointT;
using Nuvel::GUI::ToneCurve;
using Points = std::vector<PointT<float>>;

// A curve editor with the default 256 x 256 area, and the widget position of
// a point in curve coordinates (x right, y up from the bottom-left corner).
struct Editor {
    // Shows the widget without putting a window on the screen, so that it gets its show and resize
    // events before a test uses it.
    Editor()
    {
        curve.setAttribute(Qt::WA_DontShowOnScreen);
        curve.show();
    }
    // Adds the frame and turns y upwards. With a frame of 1 the widget is 258 high: py = 0 gives
    // row 256 and py = 255 gives row 1. Values outside the area are not limited, so tests can
    // point beyond the square.
    QPoint at(int px, int py) const
    {
        int const fw = curve.frameWidth();
        return QPoint(px + fw, curve.height() - 1 - fw - py);
    }
    void press(Qt::MouseButton b, int px, int py) { QTest::mousePress(&curve, b, Qt::NoModifier, at(px, py)); }
    void release(Qt::MouseButton b, int px, int py) { QTest::mouseRelease(&curve, b, Qt::NoModifier, at(px, py)); }
    // Moves are sent as events: QTest::mouseMove moves the cursor, which
    // the offscreen platform does not turn into events.
    void move(int px, int py) { sendMove(px, py, Qt::NoButton); }
    // Only reports the left button as held; it presses nothing, so press() has to come first for a
    // point to be grabbed.
    void drag(int px, int py) { sendMove(px, py, Qt::LeftButton); }
    // The button argument is NoButton because a move is not caused by a button; the held ones go
    // into the separate buttons argument.
    void sendMove(int px, int py, Qt::MouseButtons held)
    {
        QMouseEvent e(QEvent::MouseMove, at(px, py), curve.mapToGlobal(at(px, py)), Qt::NoButton, held,
                      Qt::NoModifier);
        QApplication::sendEvent(&curve, &e);
    }
    Points points() const
    {
        Points p;
        curve.GetPoints(p);
        return p;
    }
    ToneCurve curve;
};

TEST(ToneCurve, StartsWithTheDiagonal)
{
    Editor e;
    EXPECT_EQ(e.curve.curveWidth(), 256);
    EXPECT_EQ(e.curve.curveHeight(), 256);
    // The frame is added on both sides, hence twice the frame width in each direction.
    EXPECT_EQ(e.curve.size(), QSize(256, 256) + QSize(2, 2) * e.curve.frameWidth());
    ASSERT_EQ(e.curve.curve().size(), 256u);
    for (unsigned j = 0; j < 256; ++j)
        ASSERT_EQ(e.curve.curve()[j], j);
    std::vector<unsigned char> bytes;
    e.curve.GetCurve(bytes, 256);
    for (unsigned j = 0; j < 256; ++j)
        ASSERT_EQ(bytes[j], j);
    // Float entries are fractions of the table length: entry 128 is 128 / 256 = 0.5, not 128 /
    // 255.
    std::vector<float> floats;
    e.curve.GetCurve(floats, 256);
    EXPECT_FLOAT_EQ(floats[128], 128.f / 256.f);
}

struct NormaliseCase {
    char const* what;
    Points given;
    Points expected;
};

class ToneCurveNormalise : public ::testing::TestWithParam<NormaliseCase> {};

// What SetPoints makes of its input is read back through GetPoints: points come out sorted by x,
// limited to the square, and completed with a corner where an end is missing.
TEST_P(ToneCurveNormalise, GivesAtLeastTwoSortedPoints)
{
    ToneCurve curve;
    curve.SetPoints(GetParam().given);
    Points got;
    curve.GetPoints(got);
    // Fatal, since the loop indexes the expected points by the size of the result.
    ASSERT_EQ(got.size(), GetParam().expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_FLOAT_EQ(got[i].x, GetParam().expected[i].x) << i;
        EXPECT_FLOAT_EQ(got[i].y, GetParam().expected[i].y) << i;
    }
}

// A lone point at an edge serves as that end, so only the opposite corner is added; one in the
// middle gets both corners. In the last case (-1, 2) is limited to (0, 1) and (2, -1) to (1, 0).
INSTANTIATE_TEST_SUITE_P(
    Cases, ToneCurveNormalise,
    ::testing::Values(NormaliseCase{"none", {}, {{0, 0}, {1, 1}}},
                      NormaliseCase{"one in the middle", {{0.5f, 0.5f}}, {{0, 0}, {0.5f, 0.5f}, {1, 1}}},
                      NormaliseCase{"one at the left edge", {{0.f, 0.3f}}, {{0, 0.3f}, {1, 1}}},
                      NormaliseCase{"one at the right edge", {{1.f, 0.3f}}, {{0, 0}, {1, 0.3f}}},
                      NormaliseCase{"unsorted", {{1, 1}, {0.2f, 0.7f}, {0, 0}}, {{0, 0}, {0.2f, 0.7f}, {1, 1}}},
                      NormaliseCase{"outside the square", {{-1, 2}, {2, -1}}, {{0, 1}, {1, 0}}}));

// SetCurve exchanges tables with the caller when the length equals curveWidth(). Otherwise it
// returns false and leaves both tables as they were, which the checks after the first call show.
TEST(ToneCurve, SetCurveTakesOnlyATableOfTheAreaWidth)
{
    ToneCurve curve;
    std::vector<unsigned int> wrong(100, 5);
    EXPECT_FALSE(curve.SetCurve(wrong));
    EXPECT_EQ(wrong.size(), 100u);
    EXPECT_EQ(curve.curve()[200], 200u);
    std::vector<unsigned int> right(256, 5);
    EXPECT_TRUE(curve.SetCurve(right));
    EXPECT_EQ(curve.curve()[200], 5u);
    ASSERT_EQ(right.size(), 256u);
    EXPECT_EQ(right[200], 200u); // the caller holds the old curve
}

TEST(ToneCurve, ByteTablesLongerThan256StayInTheByteRange)
{
    ToneCurve curve;
    std::vector<unsigned char> bytes;
    curve.GetCurve(bytes, 1024);
    ASSERT_EQ(bytes.size(), 1024u);
    EXPECT_EQ(bytes.front(), 0);
    EXPECT_EQ(bytes.back(), 255);
    // Values cut to a byte by wrapping would fall from 255 back to 0; a sorted table shows that
    // they are limited instead.
    EXPECT_TRUE(std::is_sorted(bytes.begin(), bytes.end()));
    // An unsigned short holds the full range for 1024 entries, so here the last entry reaches
    // 1023.
    std::vector<unsigned short> words;
    curve.GetCurve(words, 1024);
    EXPECT_EQ(words.back(), 1023);
}

TEST(ToneCurve, ClickOnTheCurveAddsAPointThatFollowsTheDrag)
{
    Editor e;
    QSignalSpy changed(&e.curve, &ToneCurve::ChangedByMouse);
    QSignalSpy pos(&e.curve, &ToneCurve::MousePosChanged);
    // Two rows above the diagonal, which still counts as near the curve.
    e.move(128, 130);
    ASSERT_FALSE(pos.isEmpty());
    // The signal carries curve coordinates, so the widget has to undo the frame offset and the
    // flip made by at().
    EXPECT_EQ(pos.last().at(0).toPoint(), QPoint(128, 130));
    EXPECT_TRUE(e.curve.isNearCurveFlag());
    e.press(Qt::LeftButton, 128, 130);
    EXPECT_TRUE(e.curve.isDragging());
    // The point is added on the press itself, before any move.
    ASSERT_EQ(e.points().size(), 3u);
    e.drag(128, 180);
    e.drag(130, 190);
    EXPECT_EQ(changed.count(), 0); // settled only on release
    e.release(Qt::LeftButton, 130, 190);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(e.curve.isDragging());
    Points const p = e.points();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_FLOAT_EQ(p[1].x, 130.f / 256.f);
    EXPECT_FLOAT_EQ(p[1].y, 190.f / 256.f);
    // The table follows the moved point: column 130 is near 190 now, where the diagonal had 130.
    EXPECT_GT(e.curve.curve()[130], 185u);
}

// At column 200 the diagonal is at height 200, so a press at height 20 is 180 rows away and
// neither adds nor grabs a point.
TEST(ToneCurve, ClickAwayFromTheCurveChangesNothing)
{
    Editor e;
    QSignalSpy changed(&e.curve, &ToneCurve::ChangedByMouse);
    e.press(Qt::LeftButton, 200, 20);
    e.release(Qt::LeftButton, 200, 20);
    EXPECT_EQ(e.points().size(), 2u);
    EXPECT_EQ(changed.count(), 0);
}

// With the end points inside the area, a press near the curve left of the
// first point or right of the last takes that point, even beyond the pick
// radius; in the point's own column only within it.
TEST(ToneCurve, PressesBesideTheEndPointsTakeThem)
{
    // The end points sit at (64, 64) and (192, 192). A press at (63, 74) is one column left of the
    // first and takes it, so two points remain. At (64, 74) it is in the point's column but 10
    // rows off, so a third point is added. At (192, 181) nothing is taken or added.
    struct Case {
        int px, py;
        std::size_t points; // after the press
        bool dragging;
    } const cases[] = {{63, 74, 2, true}, {64, 74, 3, true}, {193, 181, 2, true}, {192, 181, 2, false}};
    for (Case const& c : cases) {
        // A fresh editor for each case, so that a point added or grabbed in one does not affect
        // the next.
        Editor e;
        e.curve.SetPoints({{0.25f, 0.25f}, {0.75f, 0.75f}});
        e.press(Qt::LeftButton, c.px, c.py);
        EXPECT_EQ(e.points().size(), c.points) << c.px << "," << c.py;
        EXPECT_EQ(e.curve.isDragging(), c.dragging) << c.px << "," << c.py;
        e.release(Qt::LeftButton, c.px, c.py);
    }
}

struct RightClickCase {
    char const* what;
    int px, py;
    std::size_t pointsLeft;
    int emitted;
};

class ToneCurveRightClick : public ::testing::TestWithParam<RightClickCase> {};

TEST_P(ToneCurveRightClick, RemovesInnerPointsOnly)
{
    Editor e;
    // The inner point is at (128, 64) in the area, so the press at (129, 65) is one pixel off in
    // each direction and still hits it.
    e.curve.SetPoints({{0, 0}, {0.5f, 0.25f}, {1, 1}});
    QSignalSpy changed(&e.curve, &ToneCurve::ChangedByMouse);
    e.press(Qt::RightButton, GetParam().px, GetParam().py);
    // As with the left button, ChangedByMouse waits for the release.
    EXPECT_EQ(changed.count(), 0);
    e.release(Qt::RightButton, GetParam().px, GetParam().py);
    EXPECT_EQ(e.points().size(), GetParam().pointsLeft);
    EXPECT_EQ(changed.count(), GetParam().emitted);
}

// The second and third cases press close to the end points (0, 0) and (256, 256), which must stay;
// without a removal no signal is sent.
INSTANTIATE_TEST_SUITE_P(Cases, ToneCurveRightClick,
                         ::testing::Values(RightClickCase{"inner point", 129, 65, 2, 1},
                                           RightClickCase{"first point", 2, 2, 3, 0},
                                           RightClickCase{"last point", 254, 254, 3, 0},
                                           RightClickCase{"no point", 60, 200, 3, 0}));

TEST(ToneCurve, DraggingAnInnerPointOutOfTheSquareRemovesIt)
{
    Editor e;
    e.curve.SetPoints({{0, 0}, {0.5f, 0.25f}, {1, 1}});
    QSignalSpy changed(&e.curve, &ToneCurve::ChangedByMouse);
    e.press(Qt::LeftButton, 128, 64);
    ASSERT_TRUE(e.curve.isDragging());
    // Height 20 is still inside the square, so the point is kept; the next move to -5 crosses the
    // bottom edge and removes it at once, ending the drag while the button is still held.
    e.drag(128, 20);
    EXPECT_EQ(e.points().size(), 3u);
    e.drag(128, -5);
    EXPECT_EQ(e.points().size(), 2u);
    EXPECT_FALSE(e.curve.isDragging());
    // The release after the removal must not add a second signal: the whole gesture counts as one
    // change.
    e.release(Qt::LeftButton, 128, -5);
    EXPECT_EQ(changed.count(), 1);
}

TEST(ToneCurve, DraggingTheFirstPointOutOfTheSquareStopsAtTheEdge)
{
    Editor e;
    e.curve.SetPoints({{0, 0.5f}, {0.5f, 0.5f}, {1, 1}});
    QSignalSpy changed(&e.curve, &ToneCurve::ChangedByMouse);
    // The first point is at (0, 128), so this press two columns to the right grabs it.
    e.press(Qt::LeftButton, 2, 128);
    ASSERT_TRUE(e.curve.isDragging());
    ASSERT_EQ(e.curve.grabbedIndex(), 0);
    e.drag(200, 300); // limited to the second point's column less one, and to H
    Points p = e.points();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_FLOAT_EQ(p[0].x, 127.f / 256.f);
    EXPECT_FLOAT_EQ(p[0].y, 1.f);
    // Both coordinates are limited to 0. Unlike an inner point, the first one survives being
    // dragged outside, and the drag goes on.
    e.drag(-40, -40);
    p = e.points();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_FLOAT_EQ(p[0].x, 0.f);
    EXPECT_FLOAT_EQ(p[0].y, 0.f);
    e.release(Qt::LeftButton, -40, -40);
    EXPECT_EQ(changed.count(), 1);
}

TEST(ToneCurve, LeavingWhileDraggingRemovesTheInnerPoint)
{
    Editor e;
    e.curve.SetPoints({{0, 0}, {0.5f, 0.25f}, {1, 1}});
    QSignalSpy changed(&e.curve, &ToneCurve::ChangedByMouse);
    e.press(Qt::LeftButton, 128, 64);
    e.drag(140, 70);
    // Sent by hand, without a release before it, so the single signal counted below comes from the
    // leave event.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&e.curve, &leave);
    EXPECT_EQ(e.points().size(), 2u);
    EXPECT_FALSE(e.curve.isDragging());
    EXPECT_EQ(changed.count(), 1);
}

TEST(ToneCurve, EditingDisabledIgnoresTheMouse)
{
    Editor e;
    e.curve.setEditingEnabled(false);
    QSignalSpy changed(&e.curve, &ToneCurve::ChangedByMouse);
    // Exactly on the diagonal, where a press with editing enabled would add a point.
    e.press(Qt::LeftButton, 128, 128);
    e.drag(128, 200);
    e.release(Qt::LeftButton, 128, 200);
    EXPECT_EQ(e.points().size(), 2u);
    EXPECT_EQ(changed.count(), 0);
}

// Curve, grid and background pixels in both skins: column 100 of the
// diagonal is drawn in the skin's chart pen, the vertical grid line at 64
// in its grid pen, elsewhere the white background shows.
class ToneCurveSkin : public ::testing::TestWithParam<char const*> {};

TEST_P(ToneCurveSkin, DrawsCurveGridAndBackground)
{
    using namespace Nuvel::Style::Skin;
    // The skin is set before the widget is made and drawn, and before the expected colours are
    // looked up, so both sides use the same skin.
    GuiTest::useSkin(GetParam());
    ToneCurve curve;
    curve.setPointStyle(2);
    QImage const image = GuiTest::grabImage(curve);
    // Reads a pixel by curve coordinates with the same frame offset and flip as Editor::at.
    auto pixel = [&](int px, int py) {
        int const fw = curve.frameWidth();
        return QColor(image.pixel(px + fw, curve.height() - 1 - fw - py));
    };
    QColor const pen = getColor(ChartPen, QColor(Qt::black));
    QColor const grid = getColor(ChartGrid, QColor(187, 187, 187));
    EXPECT_EQ(pixel(100, 100), pen);
    EXPECT_EQ(pixel(200, 200), pen);
    // Both grid pixels are far from the diagonal, so the curve does not cover them: one on the
    // vertical line at 64, one on the horizontal line at 192.
    EXPECT_EQ(pixel(64, 10), grid);
    EXPECT_EQ(pixel(10, 192), grid);
    EXPECT_EQ(pixel(100, 30), QColor(Qt::white));
    EXPECT_EQ(pixel(0, 0), pen); // the square marker of the first point
    // The skin outlives this test, so it is set back for the ones that follow. The checks above
    // are all EXPECT, which do not return early, so a wrong pixel does not skip this line.
    GuiTest::useSkin("NuvelStyle");
}

INSTANTIATE_TEST_SUITE_P(Skins, ToneCurveSkin, ::testing::Values("NuvelStyle", "DarkStyle"));

} // namespace

namespace {

TEST(ToneCurve, CursorShowsWhatAClickWouldDoAndLeaveRestoresIt)
{
    Editor e;
    e.curve.SetPoints({{0, 0}, {0.5f, 0.25f}, {1, 1}});
    // The override cursor belongs to the whole application; one left over from another test would
    // spoil the checks below.
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    struct Step {
        int px, py;
        Qt::CursorShape shape;
        bool near;
    };
    // On the inner point a click would move it, near the curve but off the points it would add
    // one, and far away it would do nothing.
    for (Step const s : {Step{128, 64, Qt::SizeAllCursor, true}, Step{100, 52, Qt::CrossCursor, true},
                         Step{60, 200, Qt::ArrowCursor, false}}) {
        e.move(s.px, s.py);
        // Fatal, because the next line dereferences the cursor.
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), s.shape) << s.px << "," << s.py;
        EXPECT_EQ(e.curve.isNearCurveFlag(), s.near);
    }
    // Qt keeps override cursors on a stack, so nullptr after a single leave means that the three
    // moves have not piled up cursors.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&e.curve, &leave);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(ToneCurve, SizeHintFixesTheAreaAndResizeRebuilds)
{
    ToneCurve curve;
    QSignalSpy resized(&curve, &ToneCurve::Resized);
    // The size given is that of the area; the widget adds its frame around it. A width different
    // from the height shows a mix-up of the two.
    curve.setSizeHint(QSize(100, 50));
    int const fw = curve.frameWidth();
    EXPECT_EQ(curve.sizeHint(), QSize(100 + 2 * fw, 50 + 2 * fw));
    // Equal minimum and maximum sizes keep a layout or a user from resizing the widget.
    EXPECT_EQ(curve.minimumSize(), curve.sizeHint());
    EXPECT_EQ(curve.maximumSize(), curve.sizeHint());
    curve.setAttribute(Qt::WA_DontShowOnScreen);
    curve.show();
    // At least one, as the number of resize events during show() is not what matters here.
    EXPECT_GE(resized.count(), 1);
    EXPECT_EQ(curve.curveWidth(), 100);
    EXPECT_EQ(curve.curveHeight(), 50);
    // The table has one entry per column and values up to the height less one: 100 entries from 0
    // to 49.
    ASSERT_EQ(curve.curve().size(), 100u);
    EXPECT_EQ(curve.curve().front(), 0u);
    EXPECT_EQ(curve.curve().back(), 49u);
}

} // namespace
