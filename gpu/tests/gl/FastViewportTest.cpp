// The image viewport on the driver: frames of synthetic images at exact and
// fractional zooms against a reference computed from the view transform's
// mapping and the chessboard rule, the frame line, decorations at known
// pixels (stipple, pies, areas, ants), partial redraw, the connection
// signals, and the line-style, ants-shift and repaint-coalescing tables.
#include "base/tests/Settle.h"
#include "gpu/Decoration.h"
#include "gpu/FastViewport.h"
#include "colorstorage/ProfileRegistry.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>
#include <vector>

using namespace Nuvel;
using namespace Nuvel::GPU;

namespace {

void showViewport(FastViewport& v, int w, int h)
{
    v.resize(w, h);
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    ASSERT_TRUE(v.IsValidGPU());
}

// Synthetic images: straight alpha.
QImage makeImage(const char* kind, int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32);
    const std::string k(kind);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            QRgb c;
            if (k == "ramp")
                c = qRgb((x * 255) / (w - 1), (y * 255) / (h - 1), ((x + y) * 7) & 255);
            else if (k == "checker")
                c = ((x + y) & 1) ? qRgb(250, 10, 10) : qRgb(10, 10, 250);
            else if (k == "alpha")
                c = qRgba(200, 40, 90, (x * 255) / (w - 1));
            else // grey
                c = qRgb((x * 3 + y) & 255, (x * 3 + y) & 255, (x * 3 + y) & 255);
            img.setPixel(x, y, c);
        }
    return img;
}

// The transparency chessboard (cells of 8, fixed to the image's rounded
// corner): the second colour where the cell indices add up even.
QRgb chessAt(int x, int y, int ax, int ay)
{
    const int cx = int(std::floor((x - ax) / 8.0)), cy = int(std::floor((y - ay) / 8.0));
    return ((cx + cy) & 1) ? qRgb(214, 214, 214) : qRgb(255, 255, 255);
}

QRgb over(QRgb src, QRgb dst)
{
    const double a = qAlpha(src) / 255.0;
    auto ch = [a](int s, int d) { return int(std::lround(s * a + d * (1 - a))); };
    return qRgb(ch(qRed(src), qRed(dst)), ch(qGreen(src), qGreen(dst)), ch(qBlue(src), qBlue(dst)));
}

bool near(QRgb a, QRgb b, int tol)
{
    return std::abs(qRed(a) - qRed(b)) <= tol && std::abs(qGreen(a) - qGreen(b)) <= tol &&
           std::abs(qBlue(a) - qBlue(b)) <= tol;
}

// Image pixel candidates for a screen pixel centre: the texel holding the
// mapped point (both sides when it falls on a texel edge).
std::set<int> texels(double u, int extent)
{
    std::set<int> s;
    for (double d : {-1e-3, 1e-3}) {
        const int t = int(std::floor(u + d));
        s.insert(std::min(std::max(t, 0), extent - 1));
    }
    return s;
}

struct FrameCase {
    const char* image;
    double zoom;
};

class ViewportFrames : public ::testing::TestWithParam<FrameCase> {};

TEST_P(ViewportFrames, MatchTheReferenceComposite)
{
    const FrameCase c = GetParam();
    const int iw = 96, ih = 64;
    FastViewport v;
    showViewport(v, 200, 160);
    const QImage img = makeImage(c.image, iw, ih);
    v.SetBaseImage(img);
    v.View().SetImagePivotZoom(DPoint(iw / 2.0, ih / 2.0), c.zoom, false);
    const QImage frame = v.grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(frame.size(), QSize(200, 160));
    const DPoint tl = v.View().Image2Viewport(DPoint(0, 0));
    const DPoint br = v.View().Image2Viewport(DPoint(iw, ih));
    const int x0 = std::max(0, int(std::lround(tl.x))), y0 = std::max(0, int(std::lround(tl.y)));
    const int x1 = std::min(200, int(std::lround(br.x))), y1 = std::min(160, int(std::lround(br.y)));
    const int ax = int(std::floor(tl.x + 0.5)), ay = int(std::floor(tl.y + 0.5));
    ASSERT_LT(x0, x1);
    int bad = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const DPoint p = v.View().Viewport2Image(DPoint(x + 0.5, y + 0.5));
            bool ok = false;
            for (int ty : texels(p.y, ih))
                for (int tx : texels(p.x, iw))
                    ok = ok || near(frame.pixel(x, y), over(img.pixel(tx, ty), chessAt(x, y, ax, ay)), 1);
            if (!ok && ++bad <= 3)
                ADD_FAILURE() << c.image << " zoom " << c.zoom << " at " << x << "," << y << ": "
                              << std::hex << frame.pixel(x, y);
        }
    EXPECT_EQ(bad, 0);
    // The frame line lies one pixel outside the image where the image
    // leaves room; the background beyond it.
    if (x0 >= 2 && y0 >= 2) {
        EXPECT_EQ(frame.pixel(x0 - 1, (y0 + y1) / 2) & 0xFFFFFF, 0u);
        EXPECT_EQ(frame.pixel((x0 + x1) / 2, y0 - 1) & 0xFFFFFF, 0u);
        EXPECT_EQ(frame.pixel(x1, (y0 + y1) / 2) & 0xFFFFFF, 0u);
        EXPECT_EQ(frame.pixel((x0 + x1) / 2, y1) & 0xFFFFFF, 0u);
        EXPECT_EQ(frame.pixel(x0 - 2, y0 - 2), qRgb(136, 136, 136));
    }
}

INSTANTIATE_TEST_SUITE_P(Images, ViewportFrames,
                         ::testing::Values(FrameCase{"ramp", 1}, FrameCase{"ramp", 2}, FrameCase{"ramp", 0.25},
                                           FrameCase{"ramp", 3.7}, FrameCase{"checker", 1},
                                           FrameCase{"checker", 2}, FrameCase{"checker", 3.7},
                                           FrameCase{"alpha", 1}, FrameCase{"alpha", 2}, FrameCase{"alpha", 0.25},
                                           FrameCase{"grey", 1}, FrameCase{"grey", 3.7}));

// A decoration built by a function, connected to a viewport without image.
struct DecoratedView {
    FastViewport view;
    Decoration deco;
    QImage frame;
    explicit DecoratedView(const std::function<void(Decoration&)>& build)
    {
        deco.BeginConstruct(DataView::DrawEffectOverlay, 1.0f, true, Decoration::PriorityGuides);
        build(deco);
        deco.EndConstruct();
    }
    ~DecoratedView() { view.DisconnectDecoration(&deco); }
    void show()
    {
        showViewport(view, 200, 160);
        view.ConnectDecoration(&deco);
        frame = view.grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    }
};

const QRgb kGrey = qRgb(136, 136, 136);

TEST(ViewportDecorations, StippledLineDrawsDashesOfTheFactor)
{
    DecoratedView d([](Decoration& deco) {
        deco.SetLineColor(Qt::red);
        deco.SetLineStyle(0x30F0F); // 4 on, 4 off, factor 3: 12-pixel dashes
        deco.DrawLine(10, 20, 100, 20, true, 1);
        deco.SetLineStyle(0x1FFFF);
        deco.DrawLine(10, 40, 100, 40, true, 2);
        deco.SetLineStyle(0x50000); // pattern 0: nothing
        deco.DrawLine(10, 60, 100, 60, true, 3);
    });
    d.show();
    int on = 0, off = 0;
    for (int x = 10; x < 100; ++x) {
        const QRgb p = d.frame.pixel(x, 20);
        on += p == qRgb(255, 0, 0);
        off += p == kGrey;
        EXPECT_EQ(d.frame.pixel(x, 40), qRgb(255, 0, 0)) << x;
        EXPECT_EQ(d.frame.pixel(x, 60), kGrey) << x;
    }
    EXPECT_NEAR(on, 45, 4);
    EXPECT_NEAR(off, 45, 4);
    // Dashes of 12: the middle of the first dash is on, of the first gap off.
    EXPECT_EQ(d.frame.pixel(16, 20), qRgb(255, 0, 0));
    EXPECT_EQ(d.frame.pixel(28, 20), kGrey);
    EXPECT_EQ(d.frame.pixel(40, 20), qRgb(255, 0, 0));
}

TEST(ViewportDecorations, PieAndAreaFillTheirPixels)
{
    DecoratedView d([](Decoration& deco) {
        deco.SetLineColor(QColor(0, 200, 0));
        deco.DrawPie(Decoration::Point(60, 80), 20, 1.0, 0, 2 * M_PI, true, true, 1);
        deco.SetLineColor(QColor(0, 0, 255));
        deco.DrawArea(120, 30, 139, 49, true, true, 2);
    });
    d.show();
    EXPECT_EQ(d.frame.pixel(60, 80), qRgb(0, 200, 0));
    EXPECT_EQ(d.frame.pixel(60 + 17, 80), qRgb(0, 200, 0));
    EXPECT_EQ(d.frame.pixel(60 + 23, 80), kGrey);
    EXPECT_EQ(d.frame.pixel(60, 80 - 23), kGrey);
    // The area covers (120, 30) to (139, 49) inclusive.
    EXPECT_EQ(d.frame.pixel(120, 30), qRgb(0, 0, 255));
    EXPECT_EQ(d.frame.pixel(139, 49), qRgb(0, 0, 255));
    EXPECT_EQ(d.frame.pixel(140, 40), kGrey);
    EXPECT_EQ(d.frame.pixel(130, 50), kGrey);
    EXPECT_EQ(d.frame.pixel(119, 40), kGrey);
}

TEST(ViewportDecorations, AntsAlternateAndMoveWithTheTicks)
{
    DecoratedView d([](Decoration& deco) {
        deco.SetDrawEffect(DataView::DrawEffectAnts);
        deco.DrawLine(10, 20, 170, 20, true, 1);
    });
    d.show();
    int black = 0, white = 0;
    for (int x = 12; x < 168; ++x) {
        black += d.frame.pixel(x, 20) == qRgb(0, 0, 0);
        white += d.frame.pixel(x, 20) == qRgb(255, 255, 255);
    }
    EXPECT_NEAR(black, 78, 6);
    EXPECT_NEAR(white, 78, 6);
    // The shape asks for animation: the repaint timer runs at 32 ms.
    EXPECT_EQ(d.view.RepaintInterval(), 32);
    const uint64_t t0 = d.view.AnimationTicks();
    CorvantaTest::settle(300);
    EXPECT_GE(d.view.AnimationTicks(), t0 + 4);
}

namespace {

// Lengths of the runs of equal pixels along a row or a column, without the
// first and the last run (cut by the line's ends).
std::vector<int> innerRunsOfAnts(const QImage& frame, int fixed, int from, int to, bool alongX,
                                 std::set<QRgb>& colours)
{
    std::vector<int> runs;
    QRgb last = 0;
    int length = 0;
    for (int i = from; i < to; ++i) {
        const QRgb p = alongX ? frame.pixel(i, fixed) : frame.pixel(fixed, i);
        colours.insert(p);
        if (i > from && p == last) {
            ++length;
            continue;
        }
        if (i > from)
            runs.push_back(length);
        last = p;
        length = 1;
    }
    if (!runs.empty())
        runs.erase(runs.begin());
    return runs;
}

} // namespace

// Ants lines take the stripes of the ants scheme: its two colours in runs
// of its stripe size along rows and columns, tinted by a line colour other
// than white or black.
TEST(ViewportDecorations, AntsLinesFollowTheAntsScheme)
{
    struct Row {
        QColor first, second;
        int size;
        QColor line;
        QRgb a, b;
        int run;
    } rows[] = {
        {Qt::white, Qt::black, 4, Qt::black, qRgb(255, 255, 255), qRgb(0, 0, 0), 4},
        {QColor(255, 0, 0), QColor(0, 0, 255), 4, Qt::white, qRgb(255, 0, 0), qRgb(0, 0, 255), 4},
        {QColor(255, 0, 0), QColor(0, 0, 255), 8, Qt::black, qRgb(255, 0, 0), qRgb(0, 0, 255), 8},
        {QColor(255, 255, 0), QColor(0, 255, 255), 4, QColor(128, 128, 128), qRgb(128, 128, 0), qRgb(0, 128, 128), 4},
    };
    for (const Row& r : rows) {
        DecoratedView d([&](Decoration& deco) {
            deco.SetDrawEffect(DataView::DrawEffectAnts);
            deco.SetLineColor(r.line);
            deco.DrawLine(10, 20, 170, 20, true, 1);
            deco.DrawLine(30, 30, 30, 150, true, 2);
        });
        d.view.Schemes().SetSchemeAnts(DataView::SpecialScheme(r.first, r.second, r.size));
        d.show();
        for (bool alongX : {true, false}) {
            std::set<QRgb> colours;
            const std::vector<int> runs = alongX ? innerRunsOfAnts(d.frame, 20, 12, 168, true, colours)
                                                 : innerRunsOfAnts(d.frame, 30, 32, 148, false, colours);
            ASSERT_GE(runs.size(), 8u) << r.size;
            for (int length : runs)
                EXPECT_EQ(length, r.run) << "stripe size " << r.size << (alongX ? " along x" : " along y");
            std::set<QRgb> expected;
            for (QRgb c : colours) {
                const bool isA = near(c, r.a, 1), isB = near(c, r.b, 1);
                EXPECT_TRUE(isA || isB) << std::hex << c << " with stripe size " << std::dec << r.size;
                expected.insert(isA ? r.a : r.b);
            }
            EXPECT_EQ(expected.size(), 2u);
        }
    }
}

TEST(ViewportPartialRedraw, OnlyTheDirtyRectanglesAreDrawn)
{
    FastViewport v;
    showViewport(v, 128, 96);
    v.SetBaseImage(makeImage("ramp", 128, 96)); // covers the view: not framed
    v.grabFramebuffer();
    EXPECT_EQ(v.LastFrameKind(), FastViewport::FrameKind::Full);
    // Nothing changed: the last frame is shown again.
    v.grabFramebuffer();
    EXPECT_EQ(v.LastFrameKind(), FastViewport::FrameKind::Presented);
    // Mark the whole kept frame magenta behind the viewport's back.
    v.makeCurrent();
    glClearColor(1, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    v.doneCurrent();
    Decoration deco;
    deco.BeginConstruct(DataView::DrawEffectOverlay, 1.0f, true, Decoration::PriorityGuides);
    deco.SetLineColor(Qt::yellow);
    deco.DrawArea(40, 40, 49, 49, true, true, 1);
    deco.EndConstruct();
    v.ConnectDecoration(&deco);
    const QImage frame = v.grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(v.LastFrameKind(), FastViewport::FrameKind::Partial);
    const Detail::RectT<int> box = v.LastDirtyRegion().BoundsBox();
    EXPECT_LE(box.left, 40);
    EXPECT_GE(box.right, 50);
    EXPECT_LT(box.width(), 40);
    const QImage img = makeImage("ramp", 128, 96);
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 128; ++x) {
            const QRgb p = frame.pixel(x, y);
            if (!v.LastDirtyRegion().contains(IPoint(x, y)))
                ASSERT_EQ(p, qRgb(255, 0, 255)) << x << "," << y;
            else if (x >= 40 && x < 50 && y >= 40 && y < 50)
                ASSERT_EQ(p, qRgb(255, 255, 0)) << x << "," << y;
            else
                ASSERT_TRUE(near(p, img.pixel(x, y), 1)) << x << "," << y;
        }
    v.DisconnectDecoration(&deco);
}

// Marching ants redraw only their own place on a tick, and come to rest
// when nothing else changes: then the view schedules no frame at all until
// the next change starts them again.
TEST(ViewportPartialRedraw, AntsTicksRedrawTheirPlaceAndComeToRest)
{
    FastViewport v;
    showViewport(v, 160, 120);
    v.activateWindow();
    (void)QTest::qWaitForWindowActive(&v);
    if (!QApplication::activeWindow())
        GTEST_SKIP() << "no active window under this X server";
    v.SetBaseImage(makeImage("ramp", 160, 120)); // covers the view
    Decoration deco;
    deco.BeginConstruct(DataView::DrawEffectOverlay, 1.0f, true, Decoration::PriorityGuides);
    deco.SetDrawEffect(DataView::DrawEffectAnts);
    deco.DrawArea(20, 30, 59, 69, false, true, 1);
    deco.EndConstruct();
    v.ConnectDecoration(&deco);
    v.grabFramebuffer();
    EXPECT_EQ(v.RepaintInterval(), 32);
    // Ticks: partial frames around the ants' rectangle only.
    const int frames = v.FramesDrawn();
    const uint64_t ticks = v.AnimationTicks();
    CorvantaTest::settle(300);
    EXPECT_GE(v.AnimationTicks(), ticks + 4);
    EXPECT_GT(v.FramesDrawn(), frames);
    EXPECT_EQ(v.LastFrameKind(), FastViewport::FrameKind::Partial);
    const Detail::RectT<int> box = v.LastDirtyRegion().BoundsBox();
    EXPECT_GE(box.left, 8);
    EXPECT_GE(box.top, 16);
    EXPECT_LE(box.right, 72);
    EXPECT_LE(box.bottom, 80);
    // At rest: no timer, no frame.
    CorvantaTest::settle(FastViewport::kAnimationRestMs + 200);
    EXPECT_TRUE(v.AnimationResting());
    EXPECT_EQ(v.RepaintInterval(), 0);
    const int still = v.FramesDrawn();
    const uint64_t stillTicks = v.AnimationTicks();
    CorvantaTest::settle(1000);
    EXPECT_EQ(v.FramesDrawn(), still);
    EXPECT_EQ(v.AnimationTicks(), stillTicks);
    // A change starts them again.
    v.Repaint(0);
    CorvantaTest::settle(300);
    EXPECT_FALSE(v.AnimationResting());
    EXPECT_GT(v.AnimationTicks(), stillTicks);
    EXPECT_GT(v.FramesDrawn(), still);
    v.DisconnectDecoration(&deco);
}

// A partial frame over an image that leaves room around it (and covers
// more than a ninth of the view) keeps the frame line the full frame drew:
// around the image only the dirty parts are cleared and drawn again.
TEST(ViewportPartialRedraw, FramedImageKeepsItsFrameLine)
{
    const int iw = 128, ih = 96;
    FastViewport v;
    showViewport(v, 200, 160);
    v.SetBaseImage(makeImage("ramp", iw, ih));
    v.View().SetImagePivotZoom(DPoint(iw / 2.0, ih / 2.0), 1, false);
    v.grabFramebuffer();
    EXPECT_EQ(v.LastFrameKind(), FastViewport::FrameKind::Full);
    const DPoint tl = v.View().Image2Viewport(DPoint(0, 0));
    const int x0 = int(std::lround(tl.x)), y0 = int(std::lround(tl.y));
    const int x1 = x0 + iw, y1 = y0 + ih;
    ASSERT_GE(x0, 4);
    ASSERT_GE(y0, 4);
    // A small area across the bottom edge of the image, left of its middle.
    Decoration deco;
    deco.BeginConstruct(DataView::DrawEffectOverlay, 1.0f, true, Decoration::PriorityGuides);
    deco.SetLineColor(Qt::yellow);
    deco.DrawArea(x0 + 10, y1 - 5, x0 + 19, y1 + 2, true, true, 1);
    deco.EndConstruct();
    v.ConnectDecoration(&deco);
    const QImage frame = v.grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(v.LastFrameKind(), FastViewport::FrameKind::Partial);
    const struct {
        const char* where;
        int x, y;
        QRgb expected;
    } probes[] = {
        {"left line", x0 - 1, (y0 + y1) / 2, qRgb(0, 0, 0)},
        {"top line", (x0 + x1) / 2, y0 - 1, qRgb(0, 0, 0)},
        {"right line", x1, (y0 + y1) / 2, qRgb(0, 0, 0)},
        {"bottom line, right of the area", x1 - 10, y1, qRgb(0, 0, 0)},
        {"background", x0 - 3, y0 - 3, kGrey},
        {"the area over the bottom line", x0 + 14, y1, qRgb(255, 255, 0)},
        {"the area below the line", x0 + 14, y1 + 2, qRgb(255, 255, 0)},
    };
    for (const auto& p : probes)
        EXPECT_EQ(frame.pixel(p.x, p.y) & 0xFFFFFF, p.expected & 0xFFFFFF)
            << p.where << " at " << p.x << "," << p.y << ": " << std::hex << frame.pixel(p.x, p.y);
    v.DisconnectDecoration(&deco);
}

TEST(ViewportConnections, SignalsAndOrder)
{
    FastViewport v;
    QSignalSpy connected(&v, &FastViewport::DecorationConnected);
    QSignalSpy disconnected(&v, &FastViewport::DecorationDisconnected);
    QSignalSpy base(&v, QOverload<>::of(&FastViewport::SetBaseImage));
    QSignalSpy zoomed(&v, &FastViewport::ImageZoomed);
    QSignalSpy moved(&v, &FastViewport::ViewportMoved);
    Decoration a, b;
    EXPECT_TRUE(v.ConnectDecoration(&a));
    EXPECT_FALSE(v.ConnectDecoration(&a));
    EXPECT_TRUE(v.ConnectDecoration(&b));
    EXPECT_EQ(v.DecorationCount(), 2);
    ASSERT_EQ(connected.count(), 2);
    EXPECT_EQ(connected.at(1).at(0).value<QObject*>(), &b);
    EXPECT_TRUE(v.DisconnectDecoration(&a));
    EXPECT_FALSE(v.DisconnectDecoration(&a));
    EXPECT_EQ(disconnected.count(), 1);
    EXPECT_TRUE(v.DisconnectDecoration(&b));
    EXPECT_EQ(v.DecorationCount(), 0);
    v.resize(100, 100);
    v.SetBaseImage(makeImage("grey", 50, 40));
    ASSERT_EQ(base.count(), 1);
    EXPECT_EQ(v.BaseImageSize(), ISize(50, 40));
    v.View().SetViewSize(ISize(100, 100));
    v.View().SetImageZoom(2.0, true);
    ASSERT_GE(zoomed.count(), 1);
    EXPECT_DOUBLE_EQ(zoomed.last().at(0).toDouble(), 2.0);
    // The hooks map through this viewport's transform.
    const DPoint p = viewportHooks().image2Viewport(&v, DPoint(10, 10));
    EXPECT_EQ(p, v.View().Image2Viewport(DPoint(10, 10)));
    EXPECT_DOUBLE_EQ(viewportHooks().imageZoom(&v), 2.0);
    EXPECT_EQ(viewportHooks().primitives(&v), static_cast<OverlayPrimitives*>(&v));
    // Panning says where the view's centre went.
    v.View().SetImageZoom(4.0, true);
    moved.clear();
    v.View().SetImagePivot(DPoint(20, 15), true);
    ASSERT_GE(moved.count(), 1);
    EXPECT_EQ(moved.last().at(0).value<DPoint>(), v.View().Pivot());
    EXPECT_EQ(v.View().Pivot(), DPoint(20, 15));
    v.SetBaseImage(QImage());
    EXPECT_EQ(base.count(), 2);
    EXPECT_EQ(v.BaseImageSize(), ISize(0, 0));
}

// Listeners connect by signature text (the signature panel does), so the
// meta-object carries exactly these.
TEST(ViewportConnections, SignalSignaturesByName)
{
    FastViewport v;
    for (const char* signature : {"SetBaseImage()", "ImageZoomed(double)", "ViewportMoved(DPoint)",
                                  "ViewportSized(ISize)", "EffectSchemeChanged(int)"})
        EXPECT_GE(v.metaObject()->indexOfSignal(signature), 0) << signature;
}

TEST(ViewportTables, LineStyleDecoding)
{
    struct Row {
        uint32_t style;
        LineStipple::Kind kind;
        int factor;
        uint16_t pattern;
    } rows[] = {
        {0x1FFFF, LineStipple::Solid, 1, 0xFFFF}, {0x0FFFF, LineStipple::Solid, 1, 0xFFFF},
        {0x30F0F, LineStipple::Stippled, 3, 0x0F0F}, {0x00F0F, LineStipple::Stippled, 1, 0x0F0F},
        {0x50000, LineStipple::None, 5, 0}, {0xFF00AAAA, LineStipple::Stippled, 1, 0xAAAA},
        {0x7F0001, LineStipple::Stippled, 127, 1},
    };
    for (const Row& r : rows) {
        const LineStipple s = DecodeLineStyle(r.style);
        EXPECT_EQ(s.kind, r.kind) << std::hex << r.style;
        EXPECT_EQ(s.factor, r.factor) << std::hex << r.style;
        EXPECT_EQ(s.pattern, r.pattern) << std::hex << r.style;
    }
}

TEST(ViewportTables, AntsShiftOneWidthEveryFourSeconds)
{
    struct Row {
        uint64_t ticks;
        double shift;
    } rows[] = {{0, 0.0}, {1, -0.008}, {31, -0.248}, {125, 0.0}, {62, -0.496}, {124, -0.992}, {250, 0.0}};
    for (const Row& r : rows)
        EXPECT_NEAR(AntsShift(r.ticks), r.shift, 1e-12) << r.ticks;
}

TEST(ViewportTables, ScreensOverlappedByTheView)
{
    const QList<QRect> screens = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    struct Row {
        QRect widget;
        int count;
    } rows[] = {
        {QRect(100, 100, 640, 480), 1},   // on the first screen
        {QRect(1800, 100, 640, 480), 2},  // across the seam
        {QRect(1920, 0, 100, 100), 1},    // starts exactly on the second
        {QRect(1819, 0, 101, 100), 1},    // ends on the first's last column
        {QRect(1819, 0, 102, 100), 2},    // one column over the seam
        {QRect(4000, 4000, 10, 10), 0},   // off every screen
    };
    for (const Row& r : rows)
        EXPECT_EQ(CountOverlappedScreens(r.widget, screens), r.count)
            << r.widget.x() << "," << r.widget.width();
}

TEST(ViewportTables, RepaintRequestsCoalesce)
{
    FastViewport v;
    showViewport(v, 64, 64);
    v.activateWindow();
    (void)QTest::qWaitForWindowActive(&v); // checked through activeWindow() below
    v.grabFramebuffer();
    if (!QApplication::activeWindow())
        GTEST_SKIP() << "no active window under this X server";
    v.Repaint(200);
    EXPECT_EQ(v.RepaintInterval(), 200);
    v.Repaint(150); // 2 x 150 >= 200: the running timer stays
    EXPECT_EQ(v.RepaintInterval(), 200);
    v.Repaint(60); // sooner: the timer restarts with the shorter interval
    EXPECT_EQ(v.RepaintInterval(), 60);
    const int frames = v.FramesDrawn();
    const uint64_t ticks = v.AnimationTicks();
    CorvantaTest::settle(400);
    // One frame after the interval, then (no further requests) no timer.
    EXPECT_GE(v.AnimationTicks(), ticks + 1);
    EXPECT_EQ(v.RepaintInterval(), 0);
    EXPECT_GE(v.FramesDrawn() + (v.LastFrameKind() == FastViewport::FrameKind::Presented ? 1 : 0), frames);
}

// The animation timer on its own: same coalescing as a repaint request, no
// request counted; ticks advance by whole 32-ms periods when synchronised.
TEST(ViewportTables, AnimationTimerAndTicks)
{
    FastViewport v;
    showViewport(v, 64, 64);
    v.grabFramebuffer();
    v.StopAnimationTimer();
    EXPECT_NE(v.StartAnimationTimer(50), 0);
    EXPECT_EQ(v.RepaintInterval(), 50);
    v.StartAnimationTimer(200);
    EXPECT_EQ(v.RepaintInterval(), 50);
    v.StartAnimationTimer(10);
    EXPECT_EQ(v.RepaintInterval(), 10);
    v.StopAnimationTimer();
    EXPECT_EQ(v.RepaintInterval(), 0);
    QElapsedTimer waited;
    v.StartAnimationTimer(1000);
    waited.start();
    const uint64_t ticks = v.AnimationTicks();
    CorvantaTest::settle(200);
    v.SyncAnimationTicks();
    EXPECT_GE(v.AnimationTicks(), ticks + 6);
    EXPECT_LE(v.AnimationTicks(), ticks + uint64_t(waited.elapsed() / 32));
    v.StopAnimationTimer();
}

} // namespace

namespace {

// A photo at zoom 0.75 in a larger view with a stroke-direction line, a
// dashed area, a pie, an ants rectangle and the title over it. The frame is written to
// the file named by CORVANTA_VIEWPORT_SHOT when that is set (gpu/README.md).
TEST(ViewportPhoto, DecorationsOverAPhoto)
{
    const QImage photo(QStringLiteral(CORVANTA_SOURCE_DIR "/bench/data/coffee.png"));
    ASSERT_FALSE(photo.isNull());
    FastViewport v;
    showViewport(v, 560, 400);
    v.SetBaseImage(photo);
    v.View().SetImagePivotZoom(DPoint(300, 200), 0.75, false);
    Decoration deco;
    deco.BeginConstruct(DataView::DrawEffectOverlay, 1.0f, true, Decoration::PriorityGuides);
    deco.SetLineColor(QColor(255, 220, 0));
    deco.SetLineWidth(3);
    deco.DrawLine(60, 330, 250, 120, true, 1);
    deco.SetLineWidth(1);
    deco.SetLineColor(QColor(0, 255, 255));
    deco.SetLineStyle(0x20F0F);
    deco.DrawArea(300, 80, 480, 200, false, true, 2);
    deco.SetLineStyle(0x1FFFF);
    deco.SetLineColor(QColor(255, 0, 0, 128));
    deco.DrawPie(Decoration::Point(420, 300), 40, 1.0, 0, 1.5 * M_PI, true, true, 3);
    deco.SetDrawEffect(DataView::DrawEffectAnts);
    deco.DrawArea(100, 90, 200, 160, false, true, 4);
    deco.EndConstruct();
    v.ConnectDecoration(&deco);
    v.SetTitle(QStringLiteral("Before"));
    QImage frame;
    for (int i = 0; i < 3; ++i) // the title's textures fill over frames
        frame = v.grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    if (const char* shot = std::getenv("CORVANTA_VIEWPORT_SHOT"))
        frame.save(QString::fromLocal8Bit(shot));
    // The dashed area's top edge: cyan dashes of 8 and photo between.
    int cyan = 0;
    for (int x = 300; x < 480; ++x)
        cyan += frame.pixel(x, 80) == qRgb(0, 255, 255);
    EXPECT_NEAR(cyan, 90, 8);
    // The half-transparent pie over the photo: red raised, not replaced.
    const DPoint ip = v.View().Viewport2Image(DPoint(430.5, 290.5));
    const QRgb under = photo.pixel(int(ip.x), int(ip.y));
    const QRgb p = frame.pixel(430, 290);
    EXPECT_NEAR(qRed(p), (255 + qRed(under)) / 2, 2);
    EXPECT_NEAR(qGreen(p), qGreen(under) / 2, 2);
    v.DisconnectDecoration(&deco);
}

// What the viewport asks of its context and sets up in it: a windowed,
// double-buffered, synchronised mode with a 24-bit depth buffer for the clip
// masks, and the alpha test passing only texels above 0 unless a pass says
// otherwise.
TEST(ViewportContext, ModeAndInitialState)
{
    FastViewport v;
    const sDisplayMode asked = v.DisplayModeGPU();
    EXPECT_TRUE(asked.windowed);
    EXPECT_TRUE(asked.doubleBuffered);
    EXPECT_TRUE(asked.verticalSync);
    EXPECT_EQ(asked.depthBits, 24);
    showViewport(v, 96, 64);
    v.grabFramebuffer();
    EXPECT_GE(v.DisplayModeGPU().depthBits, 24);
    v.makeCurrent();
    GLint function = 0;
    glGetIntegerv(GL_ALPHA_TEST_FUNC, &function);
    v.doneCurrent();
    EXPECT_EQ(function, GL_GREATER);
}

// Every resize of the drawable takes the profile of the widget's screen
// again: a view that ends up on a screen of another profile shows its
// colours for that screen, and a resize on the same screen keeps the
// profile object.
TEST(ViewportResize, TakesTheScreenProfileAgain)
{
    DataStorage::cManagerCMM_Profile* profiles = DataStorage::ManagerCMM_Profile();
    ASSERT_NE(profiles, nullptr);
    FastViewport v;
    showViewport(v, 128, 96);
    const CMM::cProfile::ptr_t screen = profiles->Get(&v);
    ASSERT_TRUE(screen.get());
    EXPECT_EQ(v.ScreenProfile(), screen);
    // The profile of the screen it was on before.
    const CMM::cProfile::ptr_t before = profiles->GetDefault(DataStorage::csGray);
    ASSERT_TRUE(before.get());
    ASSERT_NE(before, screen);
    v.SetScreenProfile(before);
    v.resize(160, 120);
    v.grabFramebuffer();
    EXPECT_EQ(v.ScreenProfile(), screen);
    v.resize(140, 100);
    v.grabFramebuffer();
    EXPECT_EQ(v.ScreenProfile(), screen);
}

} // namespace

// The overlay and protected passes refuse an opacity below 0.00001 and
// take one above 1 as 1; the overlay takes the texture's own alpha from
// just above 0.99999, below it the alpha times the opacity (formats with
// alpha) or the opacity alone (formats without); the protected pass takes
// the value alone only at 1. Read back from the texture environment each
// pass sets up.
TEST(ViewportContext, PassOpacityBounds)
{
    FastViewport v;
    showViewport(v, 64, 48);
    v.grabFramebuffer();
    const float below = std::nextafter(0.00001f, 0.f), above = std::nextafter(0.99999f, 2.f);
    struct Case {
        float opacity;
        eTexFormat format;
        bool draws;
        GLint combine, source;
    } const overlay[] = {
        {0.f, TEX_A8R8G8B8, false, 0, 0},
        {-1.f, TEX_A8R8G8B8, false, 0, 0},
        {below, TEX_A8R8G8B8, false, 0, 0},
        {0.00001f, TEX_A8R8G8B8, true, GL_MODULATE, GL_TEXTURE},
        {0.5f, TEX_A8R8G8B8, true, GL_MODULATE, GL_TEXTURE},
        {0.99999f, TEX_A8R8G8B8, true, GL_MODULATE, GL_TEXTURE},
        {above, TEX_A8R8G8B8, true, GL_REPLACE, GL_TEXTURE},
        {1.f, TEX_A8R8G8B8, true, GL_REPLACE, GL_TEXTURE},
        {3.f, TEX_A8R8G8B8, true, GL_REPLACE, GL_TEXTURE},
        {0.99999f, TEX_X8R8G8B8, true, GL_REPLACE, GL_CONSTANT},
        {above, TEX_X8R8G8B8, true, GL_REPLACE, GL_TEXTURE},
        // Every format: with alpha the texture's alpha is modulated, without
        // it the opacity stands alone.
        {0.5f, TEX_A8, true, GL_MODULATE, GL_TEXTURE},
        {0.5f, TEX_L8, true, GL_REPLACE, GL_CONSTANT},
        {0.5f, TEX_A8L8, true, GL_MODULATE, GL_TEXTURE},
        {0.5f, TEX_R5G6B5, true, GL_REPLACE, GL_CONSTANT},
        {0.5f, TEX_A1R5G5B5, true, GL_MODULATE, GL_TEXTURE},
        {0.5f, TEX_A4R4G4B4, true, GL_MODULATE, GL_TEXTURE},
        {0.5f, TEX_X8R8G8B8, true, GL_REPLACE, GL_CONSTANT},
    };
    v.makeCurrent();
    for (const Case& c : overlay) {
        const bool draws = v.Draw_Overlay_Beg(c.opacity, c.format);
        EXPECT_EQ(draws, c.draws) << c.opacity << " format " << c.format;
        if (!draws)
            continue;
        GLint combine = 0, source = 0;
        GLfloat constant[4] = {};
        glGetTexEnviv(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, &combine);
        glGetTexEnviv(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, &source);
        glGetTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, constant);
        v.Draw_Overlay_End();
        EXPECT_EQ(combine, c.combine) << c.opacity << " format " << c.format;
        EXPECT_EQ(source, c.source) << c.opacity << " format " << c.format;
        EXPECT_FLOAT_EQ(constant[3], std::min(c.opacity, 1.f)) << c.opacity << " format " << c.format;
    }
    struct ProtectedCase {
        float opacity;
        bool draws;
        GLint combine;
    } const protectedCases[] = {
        {below, false, 0},
        {0.f, false, 0},
        {0.00001f, true, GL_MODULATE},
        {above, true, GL_MODULATE},
        {std::nextafter(1.f, 0.f), true, GL_MODULATE},
        {1.f, true, GL_REPLACE},
        {2.f, true, GL_REPLACE},
    };
    for (const ProtectedCase& c : protectedCases) {
        const bool draws = v.Draw_Protected_Beg(c.opacity);
        EXPECT_EQ(draws, c.draws) << c.opacity;
        if (!draws)
            continue;
        GLint combine = 0;
        glGetTexEnviv(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, &combine);
        v.Draw_Protected_End();
        EXPECT_EQ(combine, c.combine) << c.opacity;
    }
    v.doneCurrent();
}

// A decoration shape of a colour with alpha 0 is not drawn; the faintest
// alpha a colour holds (1 / 65535) is. Seen in the current colour the
// primitive leaves in the context: a drawn shape sets its own.
TEST(ViewportContext, ShapesOfTransparentColoursAreNotDrawn)
{
    FastViewport v;
    showViewport(v, 64, 48);
    v.grabFramebuffer();
    const FPoint points[4] = {FPoint(2, 2), FPoint(20, 2), FPoint(20, 20), FPoint(2, 20)};
    const std::function<void(const QColor&)> shapes[] = {
        [&](const QColor& c) { v.Draw_LineOverlay(points, 4, true, c, DataView::LineStyle(0xFFFF), 1.0); },
        [&](const QColor& c) { v.Draw_DotsOverlay(points, 4, c, 2.0); },
        [&](const QColor& c) { v.Draw_RectOverlay(points, c); },
        [&](const QColor& c) { v.Draw_PieOverlay(FPoint(10, 10), points, 4, c); },
    };
    struct Case {
        quint16 alpha;
        bool drawn;
    } const cases[] = {{0, false}, {1, true}, {257, true}, {65535, true}};
    v.makeCurrent();
    for (size_t s = 0; s < std::size(shapes); ++s)
        for (const Case& c : cases) {
            glColor4f(0.f, 0.f, 1.f, 0.25f);
            shapes[s](QColor::fromRgba64(65535, 0, 0, c.alpha));
            GLfloat current[4] = {};
            glGetFloatv(GL_CURRENT_COLOR, current);
            EXPECT_EQ(current[0] == 1.f, c.drawn) << "shape " << s << " alpha " << c.alpha;
        }
    v.doneCurrent();
}
