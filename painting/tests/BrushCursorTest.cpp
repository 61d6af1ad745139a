// The brush cursor: outline and cross geometry, placement, visibility, and
// a picture of the overlays as the viewport would draw them.
#include "BrushRig.h"

#include "gpu/DecoShapes.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLayout>
#include <QPainter>
#include <QScreen>
#include <QPolygonF>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace Nuvel {
namespace {

using DataView::testing::TestWindow;
using GPU::cDecoShape;

// Opens up BrushTool's protected state, so a test can choose a brush with or without hardness and
// turn its tip without painting a real stroke.
class CursorBrush : public BrushTool {
public:
    explicit CursorBrush(bool hardness = true)
    {
        // Decides whether an inner shape can appear at all: in the cases below, a brush without
        // hardness never shows one, and its cross then depends on the outer radii alone.
        showHardness_ = hardness;
    }
    // Stops the job context while the CursorBrush part still exists. Once the base destructor
    // runs, virtual calls no longer reach this class.
    ~CursorBrush() override { StopJobContext(); }
    void turnWithStroke() { fixedAngle_ = false; }
    void setAngle(double a) { strokeAngle_ = a; }
};

// One brush setup with the cursor it must produce. size is a full width in image pixels and inner
// is a percentage of it, while the expected values are halves in viewport pixels: size 100 with
// inner 50 at zoom 1 gives an outer half width of 50 and an inner one of 25.
struct CursorCase {
    const char* name;
    int size, inner;
    float aspect;
    bool hardness, ellipse;
    double zoom;
    // Expected: outer shape shown with half width and half height, inner
    // likewise (0 when hidden), cross shown.
    double outerW, outerH, innerW, innerH;
    bool cross;
};

class BrushCursorGeometry : public ::testing::TestWithParam<CursorCase> {};

// Builds the cursor for one case and reads the shapes back from the two decorations. Nothing is
// drawn, so the sizes can be checked exactly and without the placement transform.
TEST_P(BrushCursorGeometry, OutlineFollowsSizeHardnessAndZoom)
{
    const CursorCase& c = GetParam();
    // The window is declared before the brush, so the brush is destroyed first and never outlives
    // the window it was connected to.
    TestWindow window(ISize(200, 200), ISize(400, 400), c.zoom);
    CursorBrush brush(c.hardness);
    brush.setBrushSize(c.size);
    brush.setInnerSize(c.inner);
    brush.SetAspectY(c.aspect);
    brush.setIsEllipse(c.ellipse);
    brush.OnConnectImageWindow(&window);
    brush.MakeCursor();
    const GPU::Decoration& o = brush.outlineDecoration();
    // Ellipse and rectangle have separate shapes with fixed ids in the one outline decoration: 3
    // outer and 2 inner for the ellipse, 5 and 4 for the rectangle. A change of these ids in the
    // brush must be repeated here.
    const int outerId = c.ellipse ? 3 : 5, innerId = c.ellipse ? 2 : 4;
    const int otherOuter = c.ellipse ? 5 : 3, otherInner = c.ellipse ? 4 : 2;
    // Shapes of the kind not chosen must stay hidden, otherwise an ellipse and a rectangle would
    // be drawn over each other.
    EXPECT_FALSE(o.IsVisible(otherOuter));
    EXPECT_FALSE(o.IsVisible(otherInner));
    // The expected widths double as visibility flags: 0 means hidden, so "tiny" with outerW 0
    // demands an invisible outline.
    EXPECT_EQ(o.IsVisible(outerId), c.outerW > 0);
    EXPECT_EQ(o.IsVisible(innerId), c.innerW > 0);
    // Takes half the extent of the local bounds, before rotation and placement are applied, so the
    // result is comparable with the radii in the case table.
    auto halfSize = [&](int id) {
        const cDecoShape::DRect b = o.FindShape(0, id)->LocalBounds();
        return std::make_pair(b.width() / 2, b.height() / 2);
    };
    // Sizes are compared only where a shape is expected to show; the 0 of a hidden shape is a
    // marker and not a size.
    if (c.outerW > 0) {
        EXPECT_NEAR(halfSize(outerId).first, c.outerW, 1e-6) << c.name;
        EXPECT_NEAR(halfSize(outerId).second, c.outerH, 1e-6) << c.name;
    }
    if (c.innerW > 0) {
        EXPECT_NEAR(halfSize(innerId).first, c.innerW, 1e-6) << c.name;
        EXPECT_NEAR(halfSize(innerId).second, c.innerH, 1e-6) << c.name;
    }
    EXPECT_EQ(brush.crossDecoration().IsVisible(1), c.cross) << c.name;
    brush.OnDisconnectImageWindow();
}

// The rows sit on both sides of each bound. The small aspects are exact binary fractions, so no
// rounding blurs a limit: 64 * 0.0625 is exactly 4 and 64 * 0.078125 exactly 5. Traced for
// "vertical radius 5": size 128 gives an outer shape of 64 x 5, and inner 50 halves it to 32 x
// 2.5.
INSTANTIATE_TEST_SUITE_P(Shapes, BrushCursorGeometry,
    ::testing::Values(
        // R = 5 at zoom 1: only the cross.
        CursorCase{"tiny", 10, 50, 1.0f, true, true, 1.0, 0, 0, 0, 0, true},
        // Zoom 2: outer radius 10; the inner one (5) is too small; cross shown.
        CursorCase{"tiny zoomed", 10, 50, 1.0f, true, true, 2.0, 10, 10, 0, 0, true},
        // Aspect 0.25: outer 50 x 12.5, inner 25 x 6.25, no cross.
        CursorCase{"flat", 100, 50, 0.25f, true, true, 1.0, 50, 12.5, 25, 6.25, false},
        // Without hardness the cross shows for radii above 32 only.
        CursorCase{"no hardness large", 80, 50, 1.0f, false, true, 1.0, 40, 40, 0, 0, true},
        CursorCase{"no hardness middle", 50, 50, 1.0f, false, true, 1.0, 25, 25, 0, 0, false},
        // A rectangle thinner than 3 pixels is drawn 3 high (edges inclusive).
        CursorCase{"thin rectangle", 40, 50, 0.05f, true, false, 1.0, 20, 1.5, 0, 0, false},
        CursorCase{"rectangle", 100, 80, 1.0f, true, false, 1.0, 50, 50, 40, 40, true},
        // Each bound exactly and one pixel beyond: the outline from a radius
        // above 5, the inner one from an inner radius above 5 and a
        // vertical radius above 4, the cross from radii above 32 and a
        // vertical radius above 4.
        CursorCase{"radius 6", 12, 50, 1.0f, true, true, 1.0, 6, 6, 0, 0, true},
        CursorCase{"inner radius 5", 100, 10, 1.0f, true, true, 1.0, 50, 50, 0, 0, true},
        CursorCase{"inner radius 6", 100, 12, 1.0f, true, true, 1.0, 50, 50, 6, 6, false},
        CursorCase{"inner radius 32", 100, 64, 1.0f, true, true, 1.0, 50, 50, 32, 32, false},
        CursorCase{"inner radius 33", 100, 66, 1.0f, true, true, 1.0, 50, 50, 33, 33, true},
        CursorCase{"vertical radius 4", 128, 50, 0.0625f, true, true, 1.0, 64, 4, 0, 0, false},
        CursorCase{"vertical radius 5", 128, 50, 0.078125f, true, true, 1.0, 64, 5, 32, 2.5, false},
        CursorCase{"no hardness radius 32", 64, 50, 1.0f, false, true, 1.0, 32, 32, 0, 0, false},
        CursorCase{"no hardness radius 33", 66, 50, 1.0f, false, true, 1.0, 33, 33, 0, 0, true},
        CursorCase{"no hardness vertical 4", 128, 50, 0.0625f, false, true, 1.0, 64, 4, 0, 0, false},
        CursorCase{"no hardness vertical 5", 128, 50, 0.078125f, false, true, 1.0, 64, 5, 0, 0, true},
        CursorCase{"rectangle half 5", 10, 50, 1.0f, true, false, 1.0, 0, 0, 0, 0, true},
        CursorCase{"rectangle half 6", 12, 50, 1.0f, true, false, 1.0, 6, 6, 0, 0, true},
        CursorCase{"rectangle height 8", 128, 7, 0.0625f, true, false, 1.0, 64, 4, 0, 0, false},
        CursorCase{"rectangle height 8 inner 50", 128, 50, 0.0625f, true, false, 1.0, 64, 4, 0, 0, false},
        CursorCase{"rectangle height 10", 128, 7, 0.078125f, true, false, 1.0, 64, 5, 0, 0, true},
        CursorCase{"rectangle no hardness 64", 64, 50, 1.0f, false, false, 1.0, 32, 32, 0, 0, false},
        CursorCase{"rectangle no hardness 66", 66, 50, 1.0f, false, false, 1.0, 33, 33, 0, 0, true}),
    [](const ::testing::TestParamInfo<CursorCase>& info) {
        // Googletest accepts only letters, digits and underscores in a parameter name, and the
        // names must be unique. "no hardness radius 32" becomes "no_hardness_radius_32", so two
        // case names must differ in more than their spaces.
        std::string s = info.param.name;
        for (char& ch : s)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return s;
    });

// Checks the decoration transform directly. m[0] and m[1] hold the image of the x axis, m[3] and
// m[4] that of the y axis, and m[6] and m[7] the position.
TEST(BrushCursor, PlacementTurnsTheOutline)
{
    TestWindow window(ISize(200, 200), ISize(200, 200));
    CursorBrush brush;
    brush.OnConnectImageWindow(&window);
    brush.SetRotate(30);
    brush.SetCursorPos(IPoint(50, 60));
    // The brush rotation enters with its sign reversed: for 30 degrees the x axis maps to about
    // (0.866, -0.5), which points up and to the right where y grows downwards.
    const double a = -30 * M_PI / 180;
    const auto& m = brush.outlineDecoration().Transform().m;
    EXPECT_NEAR(m[0], std::cos(a), 1e-12);
    EXPECT_NEAR(m[1], std::sin(a), 1e-12);
    EXPECT_NEAR(m[3], -std::sin(a), 1e-12);
    EXPECT_DOUBLE_EQ(m[6], 50);
    EXPECT_DOUBLE_EQ(m[7], 60);
    // A direction-following tip lies across the stroke.
    brush.turnWithStroke();
    brush.setAngle(20);
    // The two calls above only write fields, so the cursor is placed again to bring the transform
    // up to date. The point is the same as before, which means that placement may not be skipped
    // for a pointer that has not moved.
    brush.SetCursorPos(IPoint(50, 60));
    // Stroke direction 20, plus 90 to lie across it, minus the rotation of 30 gives 80 degrees, so
    // m[0] is about 0.174 and m[1] about 0.985.
    const double b = (20 + 90 - 30) * M_PI / 180;
    EXPECT_NEAR(brush.outlineDecoration().Transform().m[0], std::cos(b), 1e-12);
    EXPECT_NEAR(brush.outlineDecoration().Transform().m[1], std::sin(b), 1e-12);
    brush.OnDisconnectImageWindow();
}

// Follows one brush through connect, enter, leave, enter and disconnect, checking the overlays
// together with the system pointer, which has to be hidden exactly while the overlays replace it.
TEST(BrushCursor, EnterShowsLeaveHidesAndDisconnectResets)
{
    TestWindow window(ISize(200, 200), ISize(200, 200));
    CursorBrush brush;
    brush.OnConnectImageWindow(&window);
    // These two checks also support the order check below: std::find would return end() for a
    // cross that is not connected, and the comparison would then hold without proving anything.
    EXPECT_TRUE(window.master->IsDecorationConnected(&brush.outlineDecoration()));
    EXPECT_TRUE(window.master->IsDecorationConnected(&brush.crossDecoration()));
    const auto& shown = window.master->decorations;
    EXPECT_LT(std::find(shown.begin(), shown.end(), &brush.outlineDecoration()),
        std::find(shown.begin(), shown.end(), &brush.crossDecoration()))
        << "outline first, then cross";
    brush.OnEnterEvent(IPoint(40, 40));
    EXPECT_TRUE(brush.outlineDecoration().IsVisible());
    EXPECT_TRUE(brush.crossDecoration().IsVisible());
    EXPECT_EQ(window.master->widget->cursor().shape(), Qt::BlankCursor);
    brush.OnLeaveEvent(IPoint(-1, 40));
    EXPECT_FALSE(brush.outlineDecoration().IsVisible());
    EXPECT_EQ(window.master->widget->cursor().shape(), Qt::ArrowCursor);
    // Enters again so that the disconnect happens with a blank pointer. After the leave above the
    // arrow is already back, and the last check would pass even if disconnecting restored nothing.
    brush.OnEnterEvent(IPoint(40, 40));
    brush.OnDisconnectImageWindow();
    EXPECT_FALSE(window.master->IsDecorationConnected(&brush.outlineDecoration()));
    EXPECT_EQ(window.master->widget->cursor().shape(), Qt::ArrowCursor);
}

// The outline and cross show exactly while the pointer lies in the view:
// a view wider than tall (and one taller than wide), the pointer at each
// edge of each axis, one pixel inside and one outside, with the other
// coordinate inside.
TEST(BrushCursor, ShownExactlyInsideTheViewOnEachAxis)
{
    for (const ISize view : {ISize(200, 100), ISize(90, 160)}) {
        TestWindow window(view, view);
        CursorBrush brush;
        brush.OnConnectImageWindow(&window);
        // The two views have unequal sides so that a mix-up of the axes shows: in the 200 x 100
        // view, x = 199 is inside although it lies beyond the height.
        const int w = view.width, h = view.height, mx = w / 2, my = h / 2;
        // The valid range is 0 to w - 1 and 0 to h - 1, so a pointer at x = w is already outside.
        // The last three rows try opposite corners, where both coordinates are at a limit
        // together.
        const struct {
            IPoint p;
            bool inside;
        } cases[] = {
            {IPoint(-1, my), false}, {IPoint(0, my), true},      {IPoint(1, my), true},
            {IPoint(w - 1, my), true}, {IPoint(w, my), false},   {IPoint(w + 1, my), false},
            {IPoint(mx, -1), false}, {IPoint(mx, 0), true},      {IPoint(mx, 1), true},
            {IPoint(mx, h - 1), true}, {IPoint(mx, h), false},   {IPoint(mx, h + 1), false},
            {IPoint(0, 0), true},    {IPoint(w - 1, h - 1), true}, {IPoint(w, h), false},
        };
        for (const auto& c : cases) {
            // Leaves first, so every case starts from hidden overlays and cannot pass on the
            // visibility left by the case before it.
            brush.OnLeaveEvent(IPoint(-1, -1));
            brush.OnEnterEvent(c.p);
            EXPECT_EQ(brush.outlineDecoration().IsVisible(), c.inside)
                << view.width << "x" << view.height << " at " << c.p.x << "," << c.p.y;
            EXPECT_EQ(brush.crossDecoration().IsVisible(), c.inside)
                << view.width << "x" << view.height << " at " << c.p.x << "," << c.p.y;
        }
        brush.OnDisconnectImageWindow();
    }
}

// Draws the shown overlay shapes the way the viewport would: lines, pies
// and areas mapped by their decoration's transform, one pixel wide.
QImage cursorPicture(const BrushTool& brush, QSize size)
{
    QImage img(size, QImage::Format_ARGB32);
    img.fill(QColor(128, 128, 128));
    QPainter p(&img);
    // QPainter does not smooth lines unless asked to, so each pixel ends up either black or grey
    // and the picture can be compared exactly.
    p.setPen(QPen(Qt::black, 1));
    for (const GPU::Decoration* d : {&brush.outlineDecoration(), &brush.crossDecoration()}) {
        const auto& m = d->Transform().m;
        // Applies the 2D part of the transform, with the axes in m[0], m[1] and m[3], m[4] and the
        // shift in m[6], m[7]. With a rotation of 30 at (50, 50), the local point (45, 0) lands
        // near (88.97, 27.5).
        auto map = [&](double x, double y) { return QPointF(m[0] * x + m[3] * y + m[6], m[1] * x + m[4] * y + m[7]); };
        for (cDecoShape* s : d->Shapes()) {
            // Hidden shapes stay in the decoration's list, so they have to be passed over here.
            if (!s->visible)
                continue;
            QPolygonF poly;
            if (s->Type() == cDecoShape::KindPie) {
                const cDecoShape::DRect b = s->LocalBounds();
                const double rx = b.width() / 2, ry = b.height() / 2;
                // Approximates the ellipse by 64 chords of 5.625 degrees. The step i = 64 returns
                // to the starting point and closes the outline, since drawPolyline does not close
                // it.
                for (int i = 0; i <= 64; ++i)
                    poly << map(rx * std::cos(i * 2 * M_PI / 64), ry * std::sin(i * 2 * M_PI / 64));
                p.drawPolyline(poly);
            } else if (s->Type() == cDecoShape::KindArea) {
                const cDecoShape::DRect b = s->LocalBounds();
                // The right and bottom bounds are exclusive, so the last drawn column and row are
                // one less: bounds from 0 to 10 are drawn from 0 to 9. The first corner is
                // repeated to close the outline.
                poly << map(b.left, b.top) << map(b.right - 1, b.top) << map(b.right - 1, b.bottom - 1)
                     << map(b.left, b.bottom - 1) << map(b.left, b.top);
                p.drawPolyline(poly);
            } else if (s->Type() == cDecoShape::KindLines) {
                // The cast relies on the KindLines check just above. Points are taken in pairs,
                // each pair one separate line, and an odd point at the end is ignored.
                const auto& pts = static_cast<const GPU::cShapePoints*>(s)->Points();
                for (size_t i = 0; i + 1 < pts.size(); i += 2)
                    p.drawLine(map(pts[i].x, pts[i].y), map(pts[i + 1].x, pts[i + 1].y));
            }
        }
    }
    return img;
}

// Size 90 with inner 80 and aspect 0.5 gives an outer shape of 45 x 22.5 and an inner one of 36 x
// 18. An inner radius above 32 lets the cross appear as well, so one picture covers all three
// overlays. The comparison uses the default tolerance of 0.
TEST(BrushCursor, PictureOfTheOverlays)
{
    TestWindow window(ISize(200, 200), ISize(200, 200));
    CursorBrush brush;
    brush.setBrushSize(90);
    brush.setInnerSize(80);
    brush.SetAspectY(0.5f);
    brush.OnConnectImageWindow(&window);
    brush.SetRotate(30);
    brush.MakeCursor();
    brush.SetCursorPos(IPoint(50, 50));
    EXPECT_TRUE(brushtest::matchesGolden(cursorPicture(brush, QSize(100, 100)), "cursor-ellipse"));
    // No MakeCursor() follows: the second picture shows what the setter alone leaves in the
    // decorations, at the same place and rotation.
    brush.setIsEllipse(false);
    EXPECT_TRUE(brushtest::matchesGolden(cursorPicture(brush, QSize(100, 100)), "cursor-rectangle"));
    brush.OnDisconnectImageWindow();
}

} // namespace
} // namespace Nuvel

namespace Nuvel {
namespace {

// Opens the panel twice, once with room around the pointer and once in the bottom right corner of
// the screen, where it has to be pushed back to fit.
TEST(BrushPanel, OpensAtThePointerAndStaysOnTheScreen)
{
    class PanelBrush : public BrushTool {
    public:
        ~PanelBrush() override { StopJobContext(); }
        QWidget* MakeContextUI() override
        {
            // createContextPanel() gives null while no window is connected, which is tested below,
            // so its result is checked before the layout is touched.
            QWidget* panel = createContextPanel();
            // Puts a single placeholder into an empty layout; a panel that already has content is
            // left as it is.
            if (panel && panel->layout()->count() == 0)
                panel->layout()->addWidget(new QWidget(panel));
            return panel;
        }
    };
    TestWindow window(ISize(200, 200), ISize(200, 200));
    PanelBrush brush;
    EXPECT_EQ(brush.MakeContextUI(), nullptr) << "no panel without a window";
    brush.OnConnectImageWindow(&window);
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect avail = screen->availableGeometry();
    QCursor::setPos(avail.left() + 40, avail.top() + 30);
    // Some platforms ignore setPos(). The expected positions depend on where the pointer really
    // is, so the test is skipped there and does not fail.
    if (QCursor::pos() != QPoint(avail.left() + 40, avail.top() + 30))
        GTEST_SKIP() << "the platform does not move the pointer";
    brush.ExecContextUI();
    QWidget* panel = brush.contextPanelWidget();
    ASSERT_NE(panel, nullptr);
    // The panel opens two pixels up and to the left of the pointer (40 becomes 38, 30 becomes 28),
    // which puts the pointer just inside it.
    EXPECT_EQ(panel->pos(), QPoint(avail.left() + 38, avail.top() + 28));
    EXPECT_GE(panel->width(), 200);
    panel->hide();
    QCursor::setPos(avail.right() - 3, avail.bottom() - 3);
    brush.ExecContextUI();
    // The expected size is the larger of the hint and the minimum, because a minimum width above
    // the hint decides how far the panel must move.
    const int w = std::max(panel->sizeHint().width(), panel->minimumWidth());
    const int h = std::max(panel->sizeHint().height(), panel->minimumHeight());
    // QRect::right() is the last column inside the rectangle. With right() = 799 and w = 200 the
    // panel starts at 598 and ends at 797, leaving two free columns; the same holds for the rows
    // at the bottom.
    EXPECT_EQ(panel->pos(), QPoint(avail.right() - w - 1, avail.bottom() - h - 1));
    panel->hide();
    brush.OnDisconnectImageWindow();
}

} // namespace
} // namespace Nuvel
