#include "TestWindow.h"
#include "ViewToolEvents.h"

#include "imagewindow/TransformTool.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

using namespace Nuvel;
using namespace Nuvel::DataView;
using namespace Nuvel::DataView::testing;

namespace {

// A 400 x 300 image seen whole at zoom 1 (viewport pixels are image
// pixels unless the view is smaller); the frame is the image's size at
// half scale around the centre: (100, 75)-(300, 225).
struct FrameFixture {
    explicit FrameFixture(ISize view = ISize(400, 300), double zoom = 1.0, DPoint scale = DPoint(0.5, 0.5),
                          double angle = 0)
        : window(view, ISize(400, 300), zoom), zoomSpy(&tool, &TransformTool::zoomChanged),
          modeSpy(&tool, &TransformTool::modeChanged)
    {
        window.currentTool = &tool;
        tool.OnConnectImageWindow(&window);
        tool.setTransform(ISize(400, 300), DPoint(0.5, 0.5), angle, scale);
        // Like the image viewport, the view follows the pointer without a button.
        window.master->widget->setMouseTracking(true);
        window.show();
        zoomSpy.clear();
    }
    ~FrameFixture() { tool.OnDisconnectImageWindow(); }
    QWidget* view() const { return window.master->widget; }
    void hover(QPoint p) { moveTo(view(), p, Qt::NoButton); }
    // Hovers, presses, moves along and releases.
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        hover(from);
        pressAt(view(), from, Qt::LeftButton, m);
        moveTo(view(), to, Qt::LeftButton, m);
        releaseAt(view(), to, Qt::LeftButton, m);
    }
    Detail::RectT<double> imageBounds() const
    {
        return TransformTool::frameBounds(
            TransformTool::placement(tool.TransPivot(), tool.Translation(), tool.Angle(), tool.Scale()),
            tool.SourceSize());
    }

    TestWindow window;
    TransformTool tool;
    QSignalSpy zoomSpy, modeSpy;
};

// v rounded to single precision, through memory so that it really is.
double singleOf(double v)
{
    volatile float f = float(v);
    return double(f);
}

QPoint onCircle(QPoint centre, double degrees, double radius)
{
    const double r = degrees * M_PI / 180.0;
    return QPoint(int(std::lround(centre.x() + radius * std::cos(r))), int(std::lround(centre.y() + radius * std::sin(r))));
}

} // namespace

TEST(TransformTool, FrameBoundsAndClampTables)
{
    struct Case {
        DPoint pivot, translation;
        double angle;
        DPoint scale;
        Detail::RectT<double> expected;
    };
    const double e = 1e-5;
    const Case cases[] = {
        {DPoint(0, 0), DPoint(0, 0), 0, DPoint(1, 1), {0, 0, 10 + e, 20 + e}},
        {DPoint(0, 0), DPoint(0, 0), 90, DPoint(1, 1), {-20, 0, 0 + e, 10 + e}},
        {DPoint(0, 0), DPoint(0, 0), 0, DPoint(-1, 1), {-10, 0, 0 + e, 20 + e}},
        {DPoint(5, 10), DPoint(50, 60), 0, DPoint(2, 0.5), {40, 55, 60 + e, 65 + e}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        const auto b = TransformTool::frameBounds(TransformTool::placement(c.pivot, c.translation, c.angle, c.scale),
                                                  ISize(10, 20));
        EXPECT_NEAR(b.left, c.expected.left, 1e-4);
        EXPECT_NEAR(b.top, c.expected.top, 1e-4);
        EXPECT_NEAR(b.right, c.expected.right, 1e-4);
        EXPECT_NEAR(b.bottom, c.expected.bottom, 1e-4);
    }
    const DAffineTransform t(2, 0, 0, 2, 10, 10);
    EXPECT_EQ(TransformTool::clampToFrame(t, ISize(5, 5), DPoint(0, 0)), DPoint(10, 10));
    EXPECT_EQ(TransformTool::clampToFrame(t, ISize(5, 5), DPoint(30, 15)), DPoint(20, 15));
    EXPECT_EQ(TransformTool::clampToFrame(t, ISize(5, 5), DPoint(12, 13)), DPoint(12, 13));
}

TEST(TransformTool, SetAndGetTransformRoundTripWithoutMirroring)
{
    FrameFixture f;
    f.tool.setTransform(ISize(400, 300), DPoint(0.25, 0.75), 10, DPoint(0.5, -0.25));
    ASSERT_EQ(f.zoomSpy.count(), 1);
    EXPECT_EQ(f.zoomSpy.at(0).at(0).toPointF(), QPointF(0.5, -0.25));
    EXPECT_EQ(f.tool.Translation(), DPoint(100, 225));
    EXPECT_EQ(f.tool.HandlePoint(4), DPoint(400, 150));
    DPoint pos, scale;
    double angle = 0;
    f.tool.getTransform(pos, angle, scale);
    EXPECT_EQ(pos, DPoint(0.25, 0.75));
    EXPECT_EQ(angle, 10);
    EXPECT_EQ(scale, DPoint(0.5, 0.25));
}

TEST(TransformTool, MovingThePivotKeepsTheFrameInPlace)
{
    FrameFixture f(ISize(400, 300), 1.0, DPoint(0.5, 0.5), 20);
    const DAffineTransform before = f.tool.FrameTransform();
    f.tool.changeTransPivot(DPoint(0, 0));
    f.tool.updateOverlay(false);
    const DAffineTransform after = f.tool.FrameTransform();
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(after.m[i], before.m[i], 1e-9) << i;
    DPoint pos, scale;
    double angle = 0;
    f.tool.getTransform(pos, angle, scale);
    EXPECT_NEAR(pos.x, 0.5, 1e-12);
    EXPECT_NEAR(pos.y, 0.5, 1e-12);
}

TEST(TransformTool, HoverModesAndCursors)
{
    struct Case {
        QPoint at;
        int mode;
        Qt::CursorShape cursor;
    };
    const Case cases[] = {
        {QPoint(200, 150), TransformTool::ModeMove, Qt::SizeAllCursor},
        {QPoint(100, 75), 0x53, Qt::SizeFDiagCursor},
        {QPoint(300, 75), 0x63, Qt::SizeBDiagCursor},
        {QPoint(300, 150), 0xE3, Qt::SizeHorCursor},
        {QPoint(200, 225), 0xB3, Qt::SizeVerCursor},
        {QPoint(107, 223), 0x93, Qt::SizeBDiagCursor},
        {QPoint(150, 75), 0x73, Qt::SizeVerCursor},  // top edge between handles
        {QPoint(150, 70), 0x73, Qt::SizeVerCursor},  // still within 5 pixels
        {QPoint(102, 150), 0xD3, Qt::SizeHorCursor}, // left edge inside
        {QPoint(150, 69), TransformTool::ModeRotate, Qt::BitmapCursor}, // beyond the edge band
        {QPoint(150, 62), TransformTool::ModeRotate, Qt::BitmapCursor}, // within 16 px, off the handles
        {QPoint(10, 10), TransformTool::ModeRotate, Qt::BitmapCursor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at.x() * 1000 + c.at.y());
        FrameFixture f;
        f.hover(c.at);
        EXPECT_EQ(f.tool.Mode(), c.mode);
        EXPECT_EQ(f.view()->cursor().shape(), c.cursor);
    }
}

TEST(TransformTool, GrabOffsetPutsTheGrabbedBorderUnderThePointer)
{
    struct Case {
        QPoint at;
        DPoint offset;
    };
    const Case cases[] = {
        {QPoint(150, 72), DPoint(0, 3)},    // above the top edge
        {QPoint(150, 78), DPoint(0, -3)},   // below it, inside
        {QPoint(303, 150), DPoint(-3, 0)},  // right of the right edge
        {QPoint(104, 120), DPoint(-4, 0)},  // inside the left edge
    };
    for (const Case& c : cases) {
        FrameFixture f;
        f.hover(c.at);
        EXPECT_EQ(f.tool.GrabOffset(), c.offset);
    }
}

TEST(TransformTool, MirroredFramesTurnTheResizeCursors)
{
    FrameFixture f(ISize(400, 300), 1.0, DPoint(-0.5, 0.5));
    // Source (0, 0) lies at the top right on screen.
    f.hover(QPoint(300, 75));
    EXPECT_EQ(f.tool.Mode(), 0x53);
    EXPECT_EQ(f.view()->cursor().shape(), Qt::SizeBDiagCursor);
    FrameFixture g(ISize(400, 300), 1.0, DPoint(0.5, 0.5), 45);
    // Turned by 45 degrees the right handle points down and to the right.
    const DAffineTransform& t = g.tool.FrameTransform();
    g.hover(QPoint(int(std::lround(t.mapX(400, 150))), int(std::lround(t.mapY(400, 150)))));
    EXPECT_EQ(g.tool.Mode(), 0xE3);
    EXPECT_EQ(g.view()->cursor().shape(), Qt::SizeFDiagCursor);
}

TEST(TransformTool, MoveStopsAtTheImageEdges)
{
    struct Case {
        double angle;
        QPoint to;
    };
    const Case cases[] = {{0, QPoint(600, 150)}, {0, QPoint(-300, -200)}, {30, QPoint(600, 400)}, {-20, QPoint(0, 0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        FrameFixture f(ISize(400, 300), 1.0, DPoint(0.5, 0.5), c.angle);
        f.drag(QPoint(200, 150), c.to);
        const auto b = f.imageBounds();
        EXPECT_GE(b.left, -1e-9);
        EXPECT_GE(b.top, -1e-9);
        EXPECT_LE(b.right, 400 + 1e-4);
        EXPECT_LE(b.bottom, 300 + 1e-4);
        // It touches the edges it was pushed against.
        const bool right = c.to.x() > 200, down = c.to.y() > 150;
        EXPECT_NEAR(right ? b.right : b.left, right ? 400 : 0, 1e-4);
        if (c.to.y() != 150) {
            EXPECT_NEAR(down ? b.bottom : b.top, down ? 300 : 0, 1e-4);
        }
        EXPECT_EQ(f.zoomSpy.count(), 0);
        EXPECT_FALSE(f.tool.IsDragging());
    }
    FrameFixture f;
    f.drag(QPoint(200, 150), QPoint(230, 110));
    EXPECT_EQ(f.tool.Translation(), DPoint(230, 110));
}

TEST(TransformTool, RotationFoldsIntoPlusMinus45WithTheScalesExchanged)
{
    struct Case {
        double turn; // pointer angle about the centre, degrees
        Qt::KeyboardModifiers mods;
        double angle;
        bool swapped;
    };
    const Case cases[] = {
        {30, Qt::NoModifier, 30, false},   {-40, Qt::NoModifier, -40, false}, {60, Qt::NoModifier, -30, true},
        {-70, Qt::NoModifier, 20, true},   {120, Qt::NoModifier, 30, true},  {170, Qt::NoModifier, -10, false},
        {-100, Qt::NoModifier, -10, true}, {32, Qt::AltModifier, 30, false}, {-43.5, Qt::AltModifier, -45, false},
        {58, Qt::AltModifier, -30, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turn);
        FrameFixture f;
        const QPoint centre(200, 150);
        const QPoint to = onCircle(centre, c.turn, 140);
        f.drag(QPoint(350, 150), to, c.mods);
        const double exact = std::atan2(to.y() - 150.0, to.x() - 200.0) * 180 / M_PI;
        double folded = exact;
        while (folded > 90)
            folded -= 180;
        while (folded < -90)
            folded += 180;
        if (c.mods & Qt::AltModifier)
            EXPECT_DOUBLE_EQ(f.tool.Angle(), c.angle);
        else
            EXPECT_NEAR(f.tool.Angle(), folded + (folded > 45 ? -90 : folded < -45 ? 90 : 0), 1e-9);
        EXPECT_NEAR(f.tool.Angle(), c.angle, 0.5);
        EXPECT_GE(f.tool.Angle(), -45);
        EXPECT_LE(f.tool.Angle(), 45);
        if (c.swapped) {
            EXPECT_NEAR(f.tool.Scale().x, 0.375, 1e-9);
            EXPECT_NEAR(f.tool.Scale().y, 0.5 * 400 / 300, 1e-9);
            ASSERT_EQ(f.zoomSpy.count(), 1);
            const QPointF reported = f.zoomSpy.at(0).at(0).toPointF();
            EXPECT_EQ(reported.x(), 0.375);
            EXPECT_EQ(reported.y(), singleOf(0.5 * 400 / 300)) << "rounded to single precision";
        } else {
            EXPECT_EQ(f.tool.Scale(), DPoint(0.5, 0.5));
            EXPECT_EQ(f.zoomSpy.count(), 0) << "an unchanged scale is not reported";
        }
    }
}

TEST(TransformTool, RotationShrinksTheFrameToStayInside)
{
    FrameFixture f(ISize(400, 300), 1.0, DPoint(1, 1));
    // The frame fills the view: turn it from a point beyond its right edge.
    f.drag(QPoint(430, 150), onCircle(QPoint(200, 150), 12, 230));
    EXPECT_LT(f.tool.Scale().x, 1);
    EXPECT_DOUBLE_EQ(f.tool.Scale().x, f.tool.Scale().y) << "one factor for both";
    const auto b = f.imageBounds();
    EXPECT_GE(b.left, -1e-6);
    EXPECT_LE(b.right, 400 + 1e-4);
    EXPECT_GE(b.top, -1e-6);
    EXPECT_LE(b.bottom, 300 + 1e-4);
    EXPECT_TRUE(std::abs(b.left) < 1e-4 || std::abs(b.top) < 1e-4) << "as large as fits";
    ASSERT_GE(f.zoomSpy.count(), 1);
    const QPointF reported = f.zoomSpy.last().at(0).toPointF();
    EXPECT_EQ(reported.x(), singleOf(f.tool.Scale().x)) << "rounded to single precision";
    EXPECT_EQ(reported.y(), singleOf(f.tool.Scale().y));
    EXPECT_NE(reported.x(), f.tool.Scale().x);
}

TEST(TransformTool, ScalingByHandlesAndEdges)
{
    struct Case {
        QPoint from, to;
        Qt::KeyboardModifiers mods;
        bool shift;
        DPoint scale;
        DPoint pivot; // source coordinates
    };
    const Case cases[] = {
        {QPoint(300, 225), QPoint(380, 280), Qt::NoModifier, false, DPoint(0.7, 205.0 / 300), DPoint(0, 0)},
        {QPoint(300, 225), QPoint(600, 500), Qt::NoModifier, false, DPoint(0.75, 0.75), DPoint(0, 0)},
        {QPoint(300, 225), QPoint(50, 50), Qt::NoModifier, false, DPoint(-0.125, -25.0 / 300), DPoint(0, 0)},
        {QPoint(300, 225), QPoint(100, 75), Qt::NoModifier, false, DPoint(1.0 / 400, 1.0 / 300), DPoint(0, 0)},
        {QPoint(300, 225), QPoint(380, 250), Qt::NoModifier, true, DPoint(0.7, 0.7), DPoint(0, 0)},
        {QPoint(300, 225), QPoint(320, 290), Qt::NoModifier, true, DPoint(430.0 / 600, 430.0 / 600), DPoint(0, 0)},
        {QPoint(300, 150), QPoint(350, 150), Qt::NoModifier, false, DPoint(0.625, 0.5), DPoint(0, 150)},
        {QPoint(200, 75), QPoint(200, 25), Qt::NoModifier, false, DPoint(0.5, 0.5 * 400 / 300), DPoint(200, 300)},
        {QPoint(300, 225), QPoint(350, 263), Qt::AltModifier, false, DPoint(0.75, 226.0 / 300), DPoint(200, 150)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to.x() * 1000 + c.to.y());
        FrameFixture f;
        if (c.shift)
            keyDown(f.view(), Qt::Key_Shift);
        f.drag(c.from, c.to, c.mods);
        const DPoint want = c.scale;
        // Fits keep 1e-5 pixels of room: within 1e-7.
        EXPECT_NEAR(f.tool.Scale().x, want.x, 1e-7);
        EXPECT_NEAR(f.tool.Scale().y, want.y, 1e-7);
        EXPECT_EQ(f.tool.TransPivot(), c.pivot);
        EXPECT_LE(std::abs(f.tool.Scale().x), 1.0);
        EXPECT_LE(std::abs(f.tool.Scale().y), 1.0);
        const auto b = f.imageBounds();
        EXPECT_GE(b.left, -1e-6);
        EXPECT_LE(b.right, 400 + 1e-4);
        if (c.shift)
            keyUp(f.view(), Qt::Key_Shift);
        DPoint pos, scale;
        double angle = 0;
        f.tool.getTransform(pos, angle, scale);
        EXPECT_GT(scale.x, 0) << "read back unmirrored";
        EXPECT_GT(scale.y, 0);
    }
}

TEST(TransformTool, EdgeScalingOfATurnedFrameShrinksOnlyTheMovingAxis)
{
    FrameFixture f(ISize(400, 300), 1.0, DPoint(0.5, 0.5), 20);
    const DAffineTransform& t = f.tool.FrameTransform();
    const QPoint bottom(int(std::lround(t.mapX(200, 300))), int(std::lround(t.mapY(200, 300))));
    f.hover(bottom);
    ASSERT_EQ(f.tool.Mode(), 0xB3);
    f.drag(bottom, QPoint(bottom.x() - 60, 600));
    EXPECT_DOUBLE_EQ(f.tool.Scale().x, 0.5);
    EXPECT_GT(f.tool.Scale().y, 0.5);
    const auto b = f.imageBounds();
    EXPECT_LE(b.bottom, 300 + 1e-4);
    EXPECT_GE(b.left, -1e-4);
}

TEST(TransformTool, CropModeReplacesThePlacementWithTheBand)
{
    FrameFixture f;
    keyDown(f.view(), Qt::Key_Control);
    ASSERT_TRUE(f.tool.IsCropMode());
    ASSERT_EQ(f.modeSpy.count(), 1);
    EXPECT_TRUE(f.modeSpy.at(0).at(0).toBool());
    EXPECT_FALSE(f.window.master->IsDecorationConnected(&f.tool.FrameDecoration()));
    EXPECT_FALSE(f.window.master->IsDecorationConnected(&f.tool.ShieldDecoration()));
    EXPECT_TRUE(sameCursor(f.view()->cursor(), f.tool.CropCursor()));
    // A band shorter than 5 pixels both ways is never shown.
    pressAt(f.view(), QPoint(50, 40));
    moveTo(f.view(), QPoint(54, 44));
    EXPECT_FALSE(f.window.master->IsDecorationConnected(&f.tool.CropBand()));
    releaseAt(f.view(), QPoint(54, 44));
    EXPECT_TRUE(f.tool.IsCropMode());
    // A real band.
    pressAt(f.view(), QPoint(50, 40));
    moveTo(f.view(), QPoint(150, 100));
    EXPECT_TRUE(f.window.master->IsDecorationConnected(&f.tool.CropBand()));
    moveTo(f.view(), QPoint(250, 200));
    releaseAt(f.view(), QPoint(250, 200));
    EXPECT_FALSE(f.tool.IsCropMode());
    ASSERT_EQ(f.modeSpy.count(), 2);
    EXPECT_FALSE(f.modeSpy.at(1).at(0).toBool());
    EXPECT_EQ(f.tool.Angle(), 0);
    EXPECT_EQ(f.tool.Translation(), DPoint(150, 120));
    EXPECT_EQ(f.tool.Scale(), DPoint(200.0 / 400, 160.0 / 300));
    EXPECT_TRUE(f.window.master->IsDecorationConnected(&f.tool.FrameDecoration()));
    EXPECT_FALSE(f.window.master->IsDecorationConnected(&f.tool.CropBand()));
    keyUp(f.view(), Qt::Key_Control);
    EXPECT_EQ(f.modeSpy.count(), 2);
}

TEST(TransformTool, CropBandOutsideTheImageIsClippedAndAShortClickNeverReusesAnOldBand)
{
    FrameFixture f;
    keyDown(f.view(), Qt::Key_Control);
    dragAlong(f.view(), {QPoint(300, 200), QPoint(380, 260), QPoint(450, 350)});
    EXPECT_FALSE(f.tool.IsCropMode());
    EXPECT_EQ(f.tool.Translation(), DPoint(350, 250));
    EXPECT_EQ(f.tool.Scale(), DPoint(0.25, 1.0 / 3));
    keyUp(f.view(), Qt::Key_Control);
    keyDown(f.view(), Qt::Key_Control);
    ASSERT_TRUE(f.tool.IsCropMode());
    dragAlong(f.view(), {QPoint(20, 20), QPoint(22, 21)});
    EXPECT_TRUE(f.tool.IsCropMode());
    EXPECT_EQ(f.tool.Translation(), DPoint(350, 250));
    keyUp(f.view(), Qt::Key_Control);
    EXPECT_FALSE(f.tool.IsCropMode());
    EXPECT_EQ(f.modeSpy.count(), 4);
}

TEST(TransformTool, AutoScrollStepIsSixViewportPixels)
{
    struct Case {
        double zoom;
        double step;
        DPoint grab; // source point held, inside the frame and the view
    };
    const Case cases[] = {{1.0, 6, DPoint(20, 20)}, {2.0, 3, DPoint(20, 20)}, {0.5, 12, DPoint(100, 100)},
                          {4.0, 2, DPoint(20, 20)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        // A 150 x 120 view centred on image point (110, 85), inside the frame.
        FrameFixture f(ISize(150, 120), c.zoom);
        f.window.master->transform.SetImagePivot(DPoint(110, 85), false);
        f.tool.updateOverlay(false);
        const DAffineTransform& t = f.tool.FrameTransform();
        const QPoint inside(int(std::lround(t.mapX(c.grab.x, c.grab.y))), int(std::lround(t.mapY(c.grab.x, c.grab.y))));
        ASSERT_GE(inside.x(), 0);
        ASSERT_LT(inside.x(), 150);
        f.hover(inside);
        ASSERT_EQ(f.tool.Mode(), TransformTool::ModeMove);
        pressAt(f.view(), inside);
        moveTo(f.view(), QPoint(152, inside.y()));
        EXPECT_EQ(f.tool.ScrollStep(), DPoint(c.step, 0));
        EXPECT_TRUE(f.tool.IsScrolling());
        const DPoint origin = f.window.master->transform.Origin();
        const DPoint translation = f.tool.Translation();
        const bool room = f.imageBounds().right < 400 - 1e-3;
        f.tool.checkBorder();
        EXPECT_NEAR(f.window.master->transform.Origin().x - origin.x, c.step * c.zoom, 0.5);
        if (room) {
            EXPECT_GT(f.tool.Translation().x, translation.x) << "the frame follows the scrolled pointer";
        }
        releaseAt(f.view(), QPoint(152, inside.y()));
        EXPECT_FALSE(f.tool.IsScrolling());
    }
}

TEST(TransformTool, ShadeSettingsReachTheShadeOnlyWhileItIsOn)
{
    FrameFixture f;
    EXPECT_TRUE(f.tool.ShieldDecoration().IsVisible());
    EXPECT_EQ(f.tool.ShieldDecoration().LineColor(2), QColor(Qt::yellow));
    EXPECT_FLOAT_EQ(f.tool.ShieldDecoration().Opacity(2), 0.3f);
    EXPECT_FALSE(f.tool.ShieldClipper().IsKeepInside());
    f.tool.setOuterEnable(false);
    EXPECT_FALSE(f.tool.ShieldDecoration().IsVisible());
    f.tool.setOuterColor(Qt::red);
    f.tool.setOuterOpacity(0.6);
    EXPECT_EQ(f.tool.ShieldDecoration().LineColor(2), QColor(Qt::yellow));
    f.tool.setOuterEnable(true);
    EXPECT_TRUE(f.tool.ShieldDecoration().IsVisible());
    EXPECT_EQ(f.tool.ShieldDecoration().LineColor(2), QColor(Qt::red));
    EXPECT_FLOAT_EQ(f.tool.ShieldDecoration().Opacity(2), 0.6f);
}

TEST(TransformTool, HandlesSitOnTheFramePointsAtAnyZoom)
{
    for (double zoom : {1.0, 0.5, 2.0}) {
        FrameFixture f(ISize(400, 300), zoom, DPoint(0.5, 0.5), 15);
        const DAffineTransform& t = f.tool.FrameTransform();
        for (int i = 0; i < 8; ++i) {
            const DPoint h = f.tool.HandlePoint(i);
            const DAffineTransform& ht = f.tool.HandleDecoration(i).Transform();
            EXPECT_DOUBLE_EQ(ht.m[0], 1.0);
            EXPECT_DOUBLE_EQ(ht.m[4], 1.0);
            EXPECT_DOUBLE_EQ(ht.m[6], t.mapX(h.x, h.y));
            EXPECT_DOUBLE_EQ(ht.m[7], t.mapY(h.x, h.y));
        }
    }
}

TEST(TransformTool, WithoutAPlacementTheToolIgnoresThePointer)
{
    TestWindow window(ISize(400, 300), ISize(400, 300));
    TransformTool tool;
    window.currentTool = &tool;
    tool.OnConnectImageWindow(&window);
    window.master->widget->setMouseTracking(true);
    window.show();
    QWidget* v = window.master->widget;
    moveTo(v, QPoint(100, 100), Qt::NoButton);
    pressAt(v, QPoint(100, 100));
    EXPECT_FALSE(window.lastHandled);
    moveTo(v, QPoint(120, 120));
    releaseAt(v, QPoint(120, 120));
    EXPECT_EQ(tool.Mode(), TransformTool::ModeNone);
    EXPECT_EQ(tool.Scale(), DPoint(0, 0));
    tool.OnDisconnectImageWindow();
}

TEST(TransformTool, ShiftDuringACornerDragKeepsTheAspectAtOnce)
{
    FrameFixture f;
    f.hover(QPoint(300, 225));
    pressAt(f.view(), QPoint(300, 225));
    moveTo(f.view(), QPoint(380, 250));
    EXPECT_NEAR(f.tool.Scale().y, 0.5 * 350 / 300, 1e-9);
    // The keys re-apply the gesture where the pointer is.
    QCursor::setPos(f.view()->mapToGlobal(QPoint(380, 250)));
    ASSERT_EQ(f.view()->mapFromGlobal(QCursor::pos()), QPoint(380, 250));
    keyDown(f.view(), Qt::Key_Shift);
    EXPECT_TRUE(f.window.lastHandled);
    EXPECT_NEAR(f.tool.Scale().x, 0.7, 1e-9);
    EXPECT_NEAR(f.tool.Scale().y, 0.7, 1e-9);
    keyUp(f.view(), Qt::Key_Shift);
    EXPECT_FALSE(f.tool.KeepsAspect());
    EXPECT_NEAR(f.tool.Scale().y, 0.5 * 350 / 300, 1e-9);
    releaseAt(f.view(), QPoint(380, 250));
}

TEST(TransformTool, AltDuringAScaleDragGoesOnAboutTheCentre)
{
    FrameFixture f;
    f.hover(QPoint(300, 225));
    pressAt(f.view(), QPoint(300, 225));
    moveTo(f.view(), QPoint(350, 260));
    EXPECT_EQ(f.tool.TransPivot(), DPoint(0, 0));
    EXPECT_NEAR(f.tool.Scale().x, 0.625, 1e-9);
    QCursor::setPos(f.view()->mapToGlobal(QPoint(350, 260)));
    // Qt reports the state after the key went down: Alt held.
    keyDown(f.view(), Qt::Key_Alt);
    EXPECT_TRUE(f.window.lastHandled);
    EXPECT_EQ(f.tool.TransPivot(), DPoint(200, 150));
    // Nothing jumps: the placement is the one before the key.
    EXPECT_NEAR(f.tool.Translation().x, 225, 1e-9);
    EXPECT_NEAR(f.tool.Translation().y, 167.5, 1e-9);
    moveTo(f.view(), QPoint(375, 285), Qt::LeftButton, Qt::AltModifier);
    EXPECT_NEAR(f.tool.Scale().x, 0.75, 1e-9);
    EXPECT_NEAR(f.tool.Scale().y, 117.5 / 150, 1e-9);
    const auto b = f.imageBounds();
    EXPECT_NEAR(b.left, 75, 1e-6);
    EXPECT_NEAR(b.top, 50, 1e-6);
    // Letting Alt go restarts the gesture about the opposite corner.
    QCursor::setPos(f.view()->mapToGlobal(QPoint(375, 285)));
    keyUp(f.view(), Qt::Key_Alt, Qt::AltModifier);
    EXPECT_EQ(f.tool.TransPivot(), DPoint(0, 0));
    EXPECT_NEAR(f.tool.Translation().x, 75, 1e-9);
    releaseAt(f.view(), QPoint(375, 285));
    EXPECT_FALSE(f.tool.IsDragging());
}

TEST(TransformTool, KeysOtherThanTheModifiersAreLeftAlone)
{
    FrameFixture f;
    keyDown(f.view(), Qt::Key_A);
    EXPECT_FALSE(f.window.lastHandled);
    keyDown(f.view(), Qt::Key_Control, Qt::ControlModifier, true);
    EXPECT_FALSE(f.window.lastHandled);
    EXPECT_FALSE(f.tool.IsCropMode());
}

TEST(TransformTool, ShadeCoversTheImageAndSparesTheFrame)
{
    // A 200 x 100 source placed before the tool meets the 400 x 300 image.
    TestWindow window(ISize(400, 300), ISize(400, 300));
    TransformTool tool;
    tool.setTransform(ISize(200, 100), DPoint(0.5, 1.5), 0, DPoint(1, 1));
    window.currentTool = &tool;
    tool.OnConnectImageWindow(&window);
    EXPECT_EQ(tool.ShieldDecoration().ScreenBounds(), Detail::RectT<double>(0, 0, 400, 300));
    EXPECT_FALSE(tool.ShieldClipper().IsKeepInside());
    EXPECT_EQ(tool.FrameDecoration().ScreenBounds(), Detail::RectT<double>(0, 100, 200, 200));
    EXPECT_TRUE(window.master->IsDecorationConnected(&tool.ShieldDecoration()));
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(window.master->IsDecorationConnected(&tool.HandleDecoration(i)));
    const size_t others = window.master->decorations.size() - 10;
    tool.OnDisconnectImageWindow();
    EXPECT_EQ(window.master->decorations.size(), others) << "the shade, the frame and the handles leave";
    EXPECT_FALSE(window.master->IsDecorationConnected(&tool.FrameDecoration()));
}
