// The oil-stroke renderer on a real photograph scaled to 0.5, 2 (the
// default working size), 12 and 24 megapixels (enlarged from the photo),
// plus the 700 x 700 preview of a rectangle. Reports wall time, the peak
// resident memory of the render and, for each stage, its wall time
// ("<stage>_s") and the cores it kept busy ("<stage>_cores": process CPU
// time over wall time); for scale, the same photo through ImageMagick's
// -paint 4 and OpenCV's xphoto.oilPainting (when installed).
//
//   build/bin/bench_effect [--benchmark_filter=...]
//   CORVANTA_BENCH_PHOTO=bench/data/retina.jpg build/bin/bench_effect   (another photo)

#include "effect/Multigrid.h"
#include "effect/detail/OilRender.h"
#include "effect/detail/Parallel.h"

#include <benchmark/benchmark.h>

#include <QImage>

#include <chrono>
#include <cmath>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

using Nuvel::MatrixDynamic;
using namespace Nuvel::Effect;

namespace {

// The photo: bench/data/coffee.png, or the file CORVANTA_BENCH_PHOTO names.
std::string photoPath()
{
    char const* const chosen = std::getenv("CORVANTA_BENCH_PHOTO");
    return chosen && *chosen ? std::string(chosen) : std::string(CORVANTA_BENCH_DATA "/coffee.png");
}
double const kMegaPixel = 1048576.0;

struct Picture
{
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
};

// The photo scaled to `megaPixels`, keeping its aspect ratio.
Picture picture(double megaPixels)
{
    std::string const path = photoPath();
    QImage img(QString::fromStdString(path));
    if (img.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        std::exit(1);
    }
    double const f = std::sqrt(megaPixels * kMegaPixel / (double(img.width()) * img.height()));
    img = img.scaled(int(img.width() * f), int(img.height() * f), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
              .convertToFormat(QImage::Format_RGBA8888);
    Picture p;
    p.w = img.width();
    p.h = img.height();
    p.rgba.resize(std::size_t(p.w) * std::size_t(p.h) * 4);
    for (int y = 0; y < p.h; ++y)
        std::copy(img.constScanLine(y), img.constScanLine(y) + 4 * p.w, p.rgba.begin() + std::ptrdiff_t(y) * p.w * 4);
    return p;
}

// Peak resident set, reset before each render (Linux: clear_refs 5).
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

double peakMiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1024.0;
    return 0.0;
}

// Times the stage scopes (the second nesting level of the render).
class StageTimer : public Progress
{
public:
    using Clock = std::chrono::steady_clock;
    void setComplexity(double) override {}
    static double cpuNow(clockid_t clock = CLOCK_PROCESS_CPUTIME_ID)
    {
        timespec t{};
        clock_gettime(clock, &t);
        return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
    }
    void startIsolation() override
    {
        if (++depth == 2) {
            start = Clock::now();
            cpuStart = cpuNow();
            mainStart = cpuNow(CLOCK_THREAD_CPUTIME_ID);
        }
    }
    void endIsolation() override
    {
        if (depth-- == 2) {
            seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
            cpu.push_back(cpuNow() - cpuStart);
            mainCpu.push_back(cpuNow(CLOCK_THREAD_CPUTIME_ID) - mainStart);
        }
    }
    void setEstimate(int) override {}
    void addStep(int) override {}
    bool cancelled() const override { return false; }
    bool stopped() const override { return false; }

    int depth = 0;
    Clock::time_point start;
    double cpuStart = 0.0;
    double mainStart = 0.0;
    std::vector<double> seconds;
    std::vector<double> cpu;     // process CPU seconds of each stage
    std::vector<double> mainCpu; // CPU seconds of the calling thread
};

void reportStages(benchmark::State& state, StageTimer const& t, double wall, double cpu)
{
    state.counters["all_s"] = wall;
    state.counters["all_cores"] = wall > 0.0 ? cpu / wall : 0.0;
    // Stages of the default options: median, colour correction, orientation,
    // placement, filling.
    char const* const names[] = {"median_s", "colour_s", "orientation_s", "placement_s", "filling_s"};
    for (std::size_t i = 0; i < t.seconds.size() && i < 5; ++i) {
        state.counters[names[i]] = t.seconds[i];
        // Cores used: CPU time over wall time.
        std::string const stem = std::string(names[i]).substr(0, std::string(names[i]).size() - 2);
        state.counters[stem + "_cores"] = t.seconds[i] > 0.0 ? t.cpu[i] / t.seconds[i] : 0.0;
        state.counters[stem + "_cpu"] = t.cpu[i];
        // The cores the stage can keep busy when it has them: the calling
        // thread takes part in every parallel loop, so its CPU time bounds
        // the stage's wall time from below (on a loaded machine `_cores`
        // shows what the stage got, this what it could use).
        state.counters[stem + "_par"] = t.mainCpu[i] > 0.0 ? t.cpu[i] / t.mainCpu[i] : 0.0;
    }
}

// The render of the photo at state.range(0) tenths of a megapixel with `o`.
void renderPhoto(benchmark::State& state, OilstrOption const& o)
{
    Picture const p = picture(double(state.range(0)) / 10.0);
    RenderGeometry const g{p.w, p.h, 0, 0, p.w, p.h};
    double peak = 0.0, wall = 0.0, cpu = 0.0;
    StageTimer last;
    for (auto _ : state) {
        std::vector<std::uint8_t> frame = p.rgba;
        StageTimer timer;
        resetPeak();
        auto const start = StageTimer::Clock::now();
        double const cpuStart = StageTimer::cpuNow();
        renderOil(frame.data(), g, o, nullptr, &timer, nullptr);
        cpu = StageTimer::cpuNow() - cpuStart;
        wall = std::chrono::duration<double>(StageTimer::Clock::now() - start).count();
        peak = peakMiB();
        last = timer;
        benchmark::DoNotOptimize(frame.data());
    }
    state.counters["width"] = p.w;
    state.counters["height"] = p.h;
    state.counters["peak_MiB"] = peak;
    state.counters["pixels"] = double(p.w) * double(p.h);
    reportStages(state, last, wall, cpu);
}

// Argument: tenths of a megapixel.
void BM_FullRender(benchmark::State& state)
{
    renderPhoto(state, OilstrOption()); // the default options
}
BENCHMARK(BM_FullRender)
    ->Arg(5)
    ->Arg(20)
    ->Arg(120)
    ->Arg(240)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// The same with the oil values of the preset "Intense Oil+Canvas", which
// the chain paints by default: a region of 5 (the median's radius 25 at
// 24 megapixels, against 15 of the default options) and a stronger
// saturation.
void BM_FullRenderIntense(benchmark::State& state)
{
    OilstrOption o;
    o.region = 5;
    o.saturation = 51;
    o.strokeLength = 14;
    o.thickness = 9;
    o.intensity = 50;
    o.curvature = 0;
    o.widthMultiplier = 3;
    o.randomLimit = 10;
    renderPhoto(state, o);
}
BENCHMARK(BM_FullRenderIntense)
    ->Arg(20)
    ->Arg(120)
    ->Arg(240)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// The same on one worker: the stages' CPU without waits between threads
// (the strokes are painted by the deciding thread, one batch at a time).
void BM_FullRenderOneWorker(benchmark::State& state)
{
    ScopedWorkerCount const workers(1);
    BM_FullRender(state);
}
BENCHMARK(BM_FullRenderOneWorker)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_Preview700(benchmark::State& state)
{
    Picture const p = picture(double(state.range(0)));
    OilstrOption const o;
    int const left = (p.w - 700) / 2, top = (p.h - 700) / 2;
    std::vector<std::uint8_t> rect(700 * 700 * 4);
    for (int y = 0; y < 700; ++y)
        std::copy(p.rgba.begin() + (std::ptrdiff_t(y + top) * p.w + left) * 4,
                  p.rgba.begin() + (std::ptrdiff_t(y + top) * p.w + left + 700) * 4,
                  rect.begin() + std::ptrdiff_t(y) * 700 * 4);
    RenderGeometry const g{700, 700, left, top, p.w, p.h};
    for (auto _ : state) {
        std::vector<std::uint8_t> frame = rect;
        renderOil(frame.data(), g, o, nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(frame.data());
    }
}
BENCHMARK(BM_Preview700)->Arg(2)->Arg(12)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The orientation's solve alone (one component, four V-cycles per level) on
// the grid it gets at 2 and 12 megapixels (a third of the sides), 5 % of
// the cells fixed at random values; second argument: workers (0: the
// pool's). Counters: CPU seconds of the process per solve and cores
// (CPU over wall).
void BM_MultigridSolve(benchmark::State& state)
{
    double const f = std::sqrt(double(state.range(0)) * kMegaPixel / (4.0 * 3.0)) / 3.0;
    int const w = int(4.0 * f), h = int(3.0 * f);
    std::mt19937 g(7);
    MatrixDynamic<float> start(w, h);
    MatrixDynamic<unsigned char> mask(w, h);
    mask.fill(1);
    for (std::size_t i = 0; i < start.size(); ++i)
        if (g() % 20 == 0) {
            mask[i] = 0;
            start[i] = float(int(g() % 201) - 100);
        }
    ScopedWorkerCount const workers(int(state.range(1)));
    timespec t0{}, t1{};
    double cpu = 0.0;
    for (auto _ : state) {
        MatrixDynamic<float> u = start;
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t0);
        FullMultiGridCycles(u, mask, nullptr, 4);
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t1);
        cpu += double(t1.tv_sec - t0.tv_sec) + 1e-9 * double(t1.tv_nsec - t0.tv_nsec);
        benchmark::DoNotOptimize(u.data);
    }
    state.counters["width"] = w;
    state.counters["height"] = h;
    state.counters["cpu_s"] = cpu / double(state.iterations());
}
BENCHMARK(BM_MultigridSolve)
    ->Args({2, 1})
    ->Args({2, 0})
    ->Args({12, 1})
    ->Args({12, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Outside tools on the same 2 MP photo, for scale (different algorithms).
void runTool(benchmark::State& state, std::string const& check, std::string const& command)
{
    if (std::system((check + " >/dev/null 2>&1").c_str()) != 0) {
        state.SkipWithError("tool not installed");
        return;
    }
    Picture const p = picture(2.0);
    QImage(p.rgba.data(), p.w, p.h, p.w * 4, QImage::Format_RGBA8888).save("/tmp/corvanta_bench_in.png");
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("tool failed");
    }
}

void BM_ImageMagickPaint4(benchmark::State& state)
{
    runTool(state, "test -x /usr/bin/convert",
            "/usr/bin/convert /tmp/corvanta_bench_in.png -paint 4 /tmp/corvanta_bench_im.png");
}
BENCHMARK(BM_ImageMagickPaint4)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_OpenCVOilPainting(benchmark::State& state)
{
    runTool(state, "/usr/bin/python3 -c 'import cv2; cv2.xphoto'",
            "/usr/bin/python3 -c \"import cv2; i = cv2.imread('/tmp/corvanta_bench_in.png'); "
            "cv2.imwrite('/tmp/corvanta_bench_cv.png', cv2.xphoto.oilPainting(i, 4, 1))\"");
}
BENCHMARK(BM_OpenCVOilPainting)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
