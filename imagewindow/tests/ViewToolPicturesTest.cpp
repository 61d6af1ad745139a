// Pictures of the view tools' overlays over a test view: the preview
// rectangle, the transform frame with its shade and handles, the zoom band.
// The overlays are drawn through a QPainter stand-in for the viewport's
// primitives (plain colours, stipples, marching ants as black under white
// 4-pixel dashes, contrast lines inverting) and compared with the goldens
// "viewtools-<name>.png" in tests/data pixel for pixel. Every picture is
// also written to $TMPDIR/imagewindow-viewtools/ (default /tmp) to be
// looked at; after a deliberate change copy it over its golden.

#include "TestWindow.h"
#include "ViewToolEvents.h"

#include "gpu/ClipperItem.h"
#include "gpu/ViewportHooks.h"
#include "imagewindow/PreviewRectTool.h"
#include "imagewindow/TransformTool.h"
#include "imagewindow/ZoomTool.h"

#include <QDir>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Nuvel;
using namespace Nuvel::DataView;
using namespace Nuvel::DataView::testing;

namespace {

// Dash runs of a stipple pattern (bit 0 first) times its factor.
QVector<qreal> stippleDashes(LineStyle style)
{
    // The low 16 bits hold the pattern and the next eight the factor, where 0 counts as 1.
    const uint32_t pattern = style & 0xFFFF;
    const int factor = std::max<int>(1, (style >> 16) & 0xFF);
    QVector<qreal> runs;
    // Qt reads a dash pattern as dash, gap, dash and so on, so counting starts with "on" even if
    // bit 0 is clear. 0xF0F0 then opens with an empty dash: 0, 4, 4, 4, 4.
    bool on = true;
    int run = 0;
    for (int i = 0; i < 16; ++i) {
        const bool bit = (pattern >> i) & 1;
        if (bit == on) {
            ++run;
        } else {
            runs.push_back(run * factor);
            on = bit;
            run = 1;
        }
    }
    runs.push_back(run * factor);
    // Qt wants an even number of entries, so a pattern ending in a dash gets an empty gap: the
    // five runs of 0xF0F0 become 0, 4, 4, 4, 4, 0. 0x00FF gives 8, 8 and needs none.
    if (runs.size() % 2)
        runs.push_back(0);
    return runs;
}

// Turns the primitive calls of the overlays into QPainter calls. It has two modes: normally shapes
// are painted, but while collecting is set, rectangles and pies are added to clip instead, and
// renderOverlays makes the painter's clip from them. Dots and lines are painted in either mode.
class PainterPrimitives : public GPU::OverlayPrimitives {
public:
    using FPoint = GPU::FPoint;
public:
    explicit PainterPrimitives(QPainter& p) : painter(p) {}

    // Adds half a pixel so that a line through whole coordinates runs along pixel centres. Filled
    // shapes must not have this shift: their edges belong on pixel borders.
    QPolygonF polygon(const FPoint* pts, int n) const
    {
        QPolygonF poly;
        for (int i = 0; i < n; ++i)
            poly << QPointF(pts[i].x + 0.5, pts[i].y + 0.5);
        return poly;
    }
    void lines(const FPoint* pts, int n, bool connected, const QPen& pen)
    {
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const QPolygonF poly = polygon(pts, n);
        if (connected) {
            painter.drawPolyline(poly);
        } else {
            // Unconnected points are taken in pairs, 0-1, 2-3 and so on; an odd last point is
            // ignored.
            for (int i = 0; i + 1 < n; i += 2)
                painter.drawLine(poly[i], poly[i + 1]);
        }
    }

    // Squares centred on the point without the half-pixel shift: size 4 at (10, 10) fills 8 to 12
    // on both axes.
    void Draw_DotsOverlay(const FPoint* pts, int n, const QColor& c, double size) override
    {
        for (int i = 0; i < n; ++i)
            painter.fillRect(QRectF(pts[i].x - size / 2, pts[i].y - size / 2, size, size), c);
    }
    void Draw_DotsContrast(const FPoint* pts, int n, double size) override
    {
        // White combined by exclusive or inverts the colour beneath. The mode has to go back to
        // SourceOver afterwards, or later primitives would invert too.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        Draw_DotsOverlay(pts, n, Qt::white, size);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    void Draw_LineOverlay(const FPoint* pts, int n, bool connected, const QColor& c, LineStyle style,
                          double width) override
    {
        // An empty pattern draws nothing, and a full one stays a solid pen with no dash pattern.
        // Qt measures dashes in pen widths, so the stipple runs are pixels only at width 1.
        if ((style & 0xFFFF) == 0)
            return;
        QPen pen(c, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        if ((style & 0xFFFF) != 0xFFFF)
            pen.setDashPattern(stippleDashes(style));
        lines(pts, n, connected, pen);
    }
    void Draw_LineAnts(const FPoint* pts, int n, bool connected, const QColor& c) override
    {
        // The solid black line goes first so that it shows through the 4-pixel gaps of the dashed
        // line in c. In the other order it would cover the dashes.
        lines(pts, n, connected, QPen(Qt::black, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        QPen light(c, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        light.setDashPattern({4, 4});
        lines(pts, n, connected, light);
    }
    void Draw_LineContrast(const FPoint* pts, int n, bool connected, LineStyle style, double width) override
    {
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        Draw_LineOverlay(pts, n, connected, Qt::white, style, width);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    void Draw_RectOverlay(const FPoint* corners, const QColor& c) override
    {
        // Takes back the half pixel added by polygon, so that the fill ends on pixel borders.
        const QPolygonF poly = polygon(corners, 4).translated(-0.5, -0.5);
        if (collecting) {
            clip.addPolygon(poly);
            clip.closeSubpath();
            return;
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(c);
        painter.drawPolygon(poly);
    }
    void Draw_PieOverlay(const FPoint& centre, const FPoint* arc, int n, const QColor& c) override
    {
        QPolygonF poly;
        poly << QPointF(centre.x, centre.y);
        for (int i = 0; i < n; ++i)
            poly << QPointF(arc[i].x, arc[i].y);
        // The arc points are joined to the centre, and closing the subpath makes the wedge a
        // closed area for the clip.
        if (collecting) {
            clip.addPolygon(poly);
            clip.closeSubpath();
            return;
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(c);
        painter.drawPolygon(poly);
    }
    // The clipper calls are empty because clipping is done here with a QPainterPath set on the
    // painter, not by the primitives.
    void Draw_Clipper_Beg(bool, float) override {}
    void Draw_Clipper_End() override {}
    void Clipper_Stop() override {}
    void Draw_Clipper(const Detail::tRegion<int>&) override {}

    QPainter& painter;
    // Set only around the clipper item's PaintGPU in renderOverlays. Left on, it would swallow the
    // decoration's own fills.
    bool collecting = false;
    QPainterPath clip;
};

// The hook lambdas in renderOverlays capture nothing, so they find the primitives and the view
// through these two static slots. Both are null except while renderOverlays runs, and there is one
// of each, so calls must not nest.
PainterPrimitives*& currentPrimitives()
{
    static PainterPrimitives* p = nullptr;
    return p;
}
const GPU::ViewTransform*& currentView()
{
    static const GPU::ViewTransform* v = nullptr;
    return v;
}

// A made-up photograph: a sky gradient, a hill and a sun, no antialiasing.
QImage testPhoto(int w, int h)
{
    // The image starts uninitialised; the sky fill covers every pixel before anything else is
    // drawn. At 320 x 240 the sun has its centre at (240, 60) and radius 30, the hill's top lies
    // at y = 300 - 120 = 180, and the brown block starts at (40, 120) and is 20 x 80. Any change
    // here alters the background of all three goldens.
    QImage img(w, h, QImage::Format_ARGB32);
    QPainter p(&img);
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(40, 90, 170));
    sky.setColorAt(1, QColor(190, 210, 230));
    p.fillRect(img.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 200, 60));
    p.drawEllipse(QPoint(w * 3 / 4, h / 4), h / 8, h / 8);
    p.setBrush(QColor(60, 120, 50));
    p.drawEllipse(QPoint(w / 3, h + h / 4), w * 2 / 3, h / 2);
    p.setBrush(QColor(120, 80, 40));
    p.drawRect(w / 8, h / 2, w / 16, h / 3);
    return img;
}

// The viewport's overlays drawn by priority over the photo.
QImage renderOverlays(const TestViewport& v, const QImage& photo)
{
    QImage img = photo.copy();
    QPainter painter(&img);
    PainterPrimitives prims(painter);
    // The hooks are global, so the earlier set is kept and put back at the end. The new set starts
    // as a copy, which leaves the hooks not replaced here as they were.
    const GPU::ViewportHooks saved = GPU::viewportHooks();
    currentPrimitives() = &prims;
    currentView() = &v.transform;
    GPU::ViewportHooks h = saved;
    h.primitives = [](GPU::FastViewport*) -> GPU::OverlayPrimitives* { return currentPrimitives(); };
    h.viewTransform = [](const GPU::FastViewport*) -> const GPU::ViewTransform* { return currentView(); };
    GPU::setViewportHooks(h);

    // Sorts a copy, so the viewport's own list keeps its order. Lower priorities are painted first
    // and end up beneath; the stable sort keeps equal ones in list order.
    std::vector<GPU::Decoration*> order = v.decorations;
    std::stable_sort(order.begin(), order.end(),
                     [](const GPU::Decoration* a, const GPU::Decoration* b) { return a->Priority() < b->Priority(); });
    const Detail::RectT<int> view(0, 0, v.ViewSize().width, v.ViewSize().height);
    const Detail::tRegion<int> all(view);
    for (GPU::Decoration* d : order) {
        if (!d->IsVisible())
            continue;
        Detail::tRegion<int> dirty;
        int ants = 0;
        // The dirty region and the ants value are not used afterwards: the whole view is painted
        // in one go.
        d->AddDirtyBackgroundGPU(nullptr, dirty, view, false, ants);
        if (GPU::ClipperItem* c = d->ClipperItem()) {
            Detail::RectT<int> affected;
            c->GetDirtyBackground(affected, view);
            // Start from an empty path, or the shapes of an earlier decoration's clipper would
            // count for this one too.
            prims.clip = QPainterPath();
            prims.collecting = true;
            c->PaintGPU(nullptr, all);
            prims.collecting = false;
            QPainterPath whole;
            whole.addRect(QRectF(0, 0, view.right, view.bottom));
            // The collected shapes are either the area to paint in or a hole in it. For the hole,
            // they are cut out of a rectangle covering the whole view.
            painter.setClipPath(c->IsKeepInside() ? prims.clip : whole.subtracted(prims.clip));
        }
        d->PaintGPU(nullptr, all);
        // The clip belongs to this decoration alone; the next one starts unclipped.
        painter.setClipping(false);
    }
    GPU::setViewportHooks(saved);
    // The slots point at a local of this function and at the caller's viewport, so they are
    // cleared before either can go away.
    currentPrimitives() = nullptr;
    currentView() = nullptr;
    return img;
}

void expectMatchesGolden(const QImage& picture, const char* name)
{
    const QString file = QStringLiteral("viewtools-%1.png").arg(QLatin1String(name));
    // The picture is kept in the temporary folder when it fails only: a
    // passing run leaves nothing there.
    QDir out(QDir::tempPath());
    // Both pictures are brought to one format so that pixel() compares like with like, whatever
    // format the PNG was loaded in.
    const QImage actual = picture.convertToFormat(QImage::Format_ARGB32);
    auto keep = [&] {
        out.mkpath(QStringLiteral("imagewindow-viewtools"));
        actual.save(out.filePath(QStringLiteral("imagewindow-viewtools/") + file));
    };
    const QImage golden = QImage(QStringLiteral(CORVANTA_TEST_DATA "/") + file).convertToFormat(QImage::Format_ARGB32);
    if (golden.isNull())
        keep();
    // A failed ASSERT returns from this function only, so the calling test still goes on to
    // disconnect its tool.
    ASSERT_FALSE(golden.isNull()) << "missing golden " << file.toStdString() << "; the picture is in "
                                  << out.filePath(QStringLiteral("imagewindow-viewtools/") + file).toStdString();
    // There is no tolerance: one pixel off by one in one channel fails. With different sizes no
    // pixels are compared and the count stays 0, so "differs in 0 pixels" in the message means a
    // size mismatch.
    int differing = 0;
    if (golden.size() == actual.size())
        for (int y = 0; y < actual.height(); ++y)
            for (int x = 0; x < actual.width(); ++x)
                differing += actual.pixel(x, y) != golden.pixel(x, y);
    if (golden.size() != actual.size() || differing != 0)
        keep();
    // Moves into the folder so that the message gives the full path. In a passing run the folder
    // may not exist and cd then changes nothing, which does no harm because the message is not
    // printed.
    out.cd(QStringLiteral("imagewindow-viewtools"));
    EXPECT_TRUE(golden.size() == actual.size() && differing == 0)
        << file.toStdString() << " differs in " << differing << " pixels; the picture is in "
        << out.filePath(file).toStdString();
}

} // namespace

TEST(ViewToolPictures, PreviewRectangle)
{
    TestWindow window(ISize(320, 240), ISize(640, 480));
    PreviewRectTool tool;
    window.currentTool = &tool;
    tool.OnConnectImageWindow(&window);
    tool.setEffectRect(IRect(60, 50, 220, 170), true);
    window.show();
    // Moved by a drag, as the user leaves it.
    dragAlong(window.master->widget, {QPoint(100, 100), QPoint(130, 110)});
    // The drag goes by (30, 10), so 60, 50, 220, 170 becomes 90, 60, 250, 180 with the size still
    // 160 x 120. Checking this first separates a wrong move from wrong drawing.
    ASSERT_EQ(tool.EffectRect(), IRect(90, 60, 250, 180));
    expectMatchesGolden(renderOverlays(*window.master, testPhoto(320, 240)), "preview");
    tool.OnDisconnectImageWindow();
}

TEST(ViewToolPictures, TransformFrame)
{
    TestWindow window(ISize(320, 240), ISize(320, 240));
    TransformTool tool;
    window.currentTool = &tool;
    tool.OnConnectImageWindow(&window);
    // The frame comes straight from these numbers with no mouse input, so a difference in the
    // picture does not stem from drag handling.
    tool.setTransform(ISize(320, 240), DPoint(0.5, 0.5), 20, DPoint(0.55, 0.5));
    window.show();
    expectMatchesGolden(renderOverlays(*window.master, testPhoto(320, 240)), "transform");
    tool.OnDisconnectImageWindow();
}

TEST(ViewToolPictures, ZoomBand)
{
    TestWindow window(ISize(320, 240), ISize(640, 480));
    ZoomTool tool;
    window.currentTool = &tool;
    tool.OnConnectImageWindow(&window);
    window.show();
    // No release is sent before the picture, so the band is caught in the middle of a drag from
    // (70, 60) to (230, 170). Escape is sent only after the picture is taken, before the tool is
    // disconnected.
    pressAt(window.master->widget, QPoint(70, 60));
    moveTo(window.master->widget, QPoint(230, 170));
    expectMatchesGolden(renderOverlays(*window.master, testPhoto(320, 240)), "zoomband");
    keyDown(window.master->widget, Qt::Key_Escape);
    tool.OnDisconnectImageWindow();
}
