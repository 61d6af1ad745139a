// The image viewport under Mesa's software renderer: frames while panning
// and zooming a 24-megapixel image, and the time to the first frame after
// the image is set, each beside a bare OpenGL widget that uploads the same
// pixels into one texture and draws it as one quad (the least any viewport
// must do). Every frame is rendered and read back with grabFramebuffer on
// both sides. Needs an X display (run it under xvfb-run).
#include "gpu/FastViewport.h"
#include "gpu/GLCaps.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QOpenGLWidget>
#include <QTest>

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace Nuvel;
using namespace Nuvel::GPU;

namespace {

constexpr int kW = 6000, kH = 4000; // 24 megapixels
constexpr int kViewW = 1280, kViewH = 800;

const QImage& photo()
{
    static const QImage img = [] {
        QImage i(kW, kH, QImage::Format_ARGB32);
        for (int y = 0; y < kH; ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(i.scanLine(y));
            for (int x = 0; x < kW; ++x)
                row[x] = qRgb(x & 255, y & 255, (x ^ y) & 255);
        }
        return i;
    }();
    return img;
}

// The outside reference: one texture, one quad, pan and zoom by hand.
class PlainView : public QOpenGLWidget {
public:
    double zoom = 1, panX = 0, panY = 0;
    bool reload = true;
    void paintGL() override
    {
        if (reload) {
            reload = false;
            if (!tex_)
                glGenTextures(1, &tex_);
            const QImage rgba = photo().convertToFormat(QImage::Format_RGBA8888);
            glBindTexture(GL_TEXTURE_2D, tex_);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kW, kH, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.constBits());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        }
        glViewport(0, 0, width(), height());
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, width(), height(), 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(0.5, 0.5, 0.5, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, tex_);
        const double x0 = -panX, y0 = -panY, x1 = x0 + kW * zoom, y1 = y0 + kH * zoom;
        glBegin(GL_TRIANGLE_STRIP);
        glTexCoord2f(0, 0);
        glVertex2d(x0, y0);
        glTexCoord2f(1, 0);
        glVertex2d(x1, y0);
        glTexCoord2f(0, 1);
        glVertex2d(x0, y1);
        glTexCoord2f(1, 1);
        glVertex2d(x1, y1);
        glEnd();
        glDisable(GL_TEXTURE_2D);
    }

private:
    GLuint tex_ = 0;
};

FastViewport* g_view = nullptr;
PlainView* g_plain = nullptr;

const double kZooms[] = {0.25, 0.5, 1, 2, 3.7};

void BM_Viewport_Pan(benchmark::State& state)
{
    g_view->View().SetImagePivotZoom(DPoint(kW / 2.0, kH / 2.0), 1.0, false);
    int i = 0;
    for (auto _ : state) {
        ++i;
        g_view->View().SetImagePivot(DPoint(1000 + (i * 37) % 4000, 1000 + (i * 23) % 2000), false);
        benchmark::DoNotOptimize(g_view->grabFramebuffer());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Plain_Pan(benchmark::State& state)
{
    g_plain->zoom = 1;
    int i = 0;
    for (auto _ : state) {
        ++i;
        g_plain->panX = 1000 + (i * 37) % 4000 - kViewW / 2;
        g_plain->panY = 1000 + (i * 23) % 2000 - kViewH / 2;
        benchmark::DoNotOptimize(g_plain->grabFramebuffer());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Viewport_Zoom(benchmark::State& state)
{
    int i = 0;
    for (auto _ : state) {
        g_view->View().SetImagePivotZoom(DPoint(kW / 2.0, kH / 2.0), kZooms[i++ % 5], false);
        benchmark::DoNotOptimize(g_view->grabFramebuffer());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Plain_Zoom(benchmark::State& state)
{
    int i = 0;
    for (auto _ : state) {
        const double z = kZooms[i++ % 5];
        g_plain->zoom = z;
        g_plain->panX = kW / 2.0 * z - kViewW / 2;
        g_plain->panY = kH / 2.0 * z - kViewH / 2;
        benchmark::DoNotOptimize(g_plain->grabFramebuffer());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Viewport_FirstFrame(benchmark::State& state)
{
    for (auto _ : state) {
        g_view->SetBaseImage(photo());
        g_view->View().SetImagePivotZoom(DPoint(kW / 2.0, kH / 2.0), 0.25, false);
        benchmark::DoNotOptimize(g_view->grabFramebuffer());
    }
}

void BM_Plain_FirstFrame(benchmark::State& state)
{
    for (auto _ : state) {
        g_plain->reload = true;
        g_plain->zoom = 0.25;
        benchmark::DoNotOptimize(g_plain->grabFramebuffer());
    }
}

} // namespace

BENCHMARK(BM_Viewport_Pan)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Plain_Pan)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Viewport_Zoom)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Plain_Zoom)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Viewport_FirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Plain_FirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    OGL::SetDefaultSurfaceFormat();
    benchmark::Initialize(&argc, argv);
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "bench_viewport: needs an X display with OpenGL (run it under xvfb-run)\n");
        return 2;
    }
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    QApplication app(argc, argv);
    photo();
    auto view = std::make_unique<FastViewport>();
    auto plain = std::make_unique<PlainView>();
    view->resize(kViewW, kViewH);
    plain->resize(kViewW, kViewH);
    view->show();
    plain->show();
    if (!QTest::qWaitForWindowExposed(view.get()) || !QTest::qWaitForWindowExposed(plain.get()) ||
        !view->IsValidGPU()) {
        std::fprintf(stderr, "bench_viewport: no OpenGL context\n");
        return 2;
    }
    g_view = view.get();
    g_plain = plain.get();
    g_view->SetBaseImage(photo());
    g_view->grabFramebuffer();
    g_plain->grabFramebuffer();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
