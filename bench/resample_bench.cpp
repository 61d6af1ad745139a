// Resampling benchmarks, with the outside tools' time on the same input in
// the same run:
//   resize/<case>/<type>/<who>: our plane rescalers against OpenCV's
//     cv::resize (C++, linked in, its own threads) on the same picture, for
//     reductions (rescaleBSpline, which area-averages at these ratios,
//     against INTER_AREA) and enlargements (rescaleBSpline's five-tap and
//     rescaleLanczos' seven-tap kernel against INTER_CUBIC and
//     INTER_LANCZOS4), 8-bit and 16-bit RGBA, at 2, 12 and 24 MP. Ours
//     reads and writes tiled planes; OpenCV interleaved buffers. Each case
//     runs ours and OpenCV's one after the other.
//   rescaleBSpline 24 MP -> 2 MP against ImageMagick's -resize (whole
//     command; the "io" entry times the same command without the resize);
//   rescaleLanczos 2 MP -> 24 MP against ImageMagick's Lanczos resize;
//   Bluring_fast on 2000 x 2000 at sigma 1.5, 10 and 50 (time must not grow
//     with sigma), against OpenCV's GaussianBlur (Python, best of 3).
// Build Release and run (bench/README.md): build/bin/bench_resample

#include "base/ThreadPool.h"
#include "datastorage/PixelPlane.h"
#include "datastorage/resample/FastBlur.h"
#include "datastorage/resample/PlaneRescale.h"

#include <benchmark/benchmark.h>

#ifdef CORVANTA_BENCH_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Nuvel;
using namespace Nuvel::DataStorage;

namespace {

const int kBigW = 6000, kBigH = 4000;     // 24 MP
const int kSmallW = 1774, kSmallH = 1182; // 2 MP, as the loader computes it

template <class T>
std::vector<T> pictureRow(int w, int y, int c)
{
    std::vector<T> row(static_cast<size_t>(w));
    for (int x = 0; x < w; ++x) {
        const unsigned v = unsigned((x * 7 + y * 3 + c * 50 + ((x * y) >> 5)) & 255);
        row[size_t(x)] = sizeof(T) == 1 ? T(v) : T(v * 257);
    }
    return row;
}

template <class T>
PixelPlane::ptr_t makePlane(int w, int h, bool fill)
{
    ChannelSet set(4u, int(chRed), int(chGreen), int(chBlue), int(chAlpha));
    PixelPlane::ptr_t p(new PixelPlane(set, sizeof(T) == 1 ? -1 : -2, ISize(w, h), PixelPlane::ProfilePtr()));
    if (fill)
        for (Channel c : set) {
            DataChannel* ch = p->channelReadWrite(c);
            for (int y = 0; y < h; ++y) {
                const auto row = pictureRow<T>(w, y, int(c));
                setData(*ch, IRect(0, y, w, y + 1), row.data(), unsigned(w * sizeof(T)));
            }
        }
    return p;
}

std::string tempDir()
{
    static std::string dir;
    if (dir.empty()) {
        dir = "/tmp/corvanta_resample_bench_" + std::to_string(getpid());
        std::system(("mkdir -p " + dir).c_str());
    }
    return dir;
}

// Interleaved RGBA file of the picture, for the outside tools.
std::string rawPicture(int w, int h, int bytes)
{
    const std::string path = tempDir() + "/in_" + std::to_string(w) + "x" + std::to_string(h) + "_" +
                             std::to_string(bytes) + ".raw";
    if (access(path.c_str(), R_OK) == 0)
        return path;
    std::ofstream f(path, std::ios::binary);
    std::vector<unsigned char> row(size_t(w) * 4 * bytes);
    for (int y = 0; y < h; ++y) {
        for (int c = 0; c < 4; ++c) {
            if (bytes == 1) {
                const auto r = pictureRow<unsigned char>(w, y, c + 2);
                for (int x = 0; x < w; ++x)
                    row[size_t(x) * 4 + c] = r[size_t(x)];
            } else {
                const auto r = pictureRow<unsigned short>(w, y, c + 2);
                for (int x = 0; x < w; ++x)
                    memcpy(&row[(size_t(x) * 4 + c) * 2], &r[size_t(x)], 2);
            }
        }
        f.write(reinterpret_cast<const char*>(row.data()), std::streamsize(row.size()));
    }
    return path;
}

double wallSeconds(const std::string& cmd)
{
    const auto t0 = std::chrono::steady_clock::now();
    if (std::system(cmd.c_str()) != 0)
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Runs a Python snippet that prints the seconds of its timed call.
double pythonSeconds(const std::string& body)
{
    const std::string script = tempDir() + "/t.py", out = tempDir() + "/t.out";
    std::ofstream(script) << "import sys, time, numpy as np, cv2\n" << body
                          << "\nopen(sys.argv[1], 'w').write(str(best))\n";
    if (std::system(("/usr/bin/python3 " + script + " " + out).c_str()) != 0)
        return -1;
    double s = -1;
    std::ifstream(out) >> s;
    return s;
}

void reportOutside(benchmark::State& state, double seconds)
{
    if (seconds < 0) {
        state.SkipWithError("outside tool failed or missing");
        return;
    }
    for (auto _ : state)
        state.SetIterationTime(seconds);
}

template <class T>
void BM_rescaleBSpline_24MP_to_2MP(benchmark::State& state)
{
    auto src = makePlane<T>(kBigW, kBigH, true);
    auto dst = makePlane<T>(kSmallW, kSmallH, false);
    for (auto _ : state)
        rescaleBSpline<T, PixelPlane, PixelPlane>(src.get(), dst.get(), nullptr, false);
    state.counters["src_MPix/s"] =
        benchmark::Counter(double(kBigW) * kBigH / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK_TEMPLATE(BM_rescaleBSpline_24MP_to_2MP, unsigned char)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_rescaleBSpline_24MP_to_2MP, unsigned short)->Unit(benchmark::kMillisecond);

void BM_ImageMagick_resize_24MP_to_2MP(benchmark::State& state)
{
    const int bytes = int(state.range(0));
    const std::string in = rawPicture(kBigW, kBigH, bytes), depth = bytes == 1 ? "8" : "16";
    reportOutside(state, wallSeconds("/usr/bin/convert -size 6000x4000 -depth " + depth + " rgba:" + in +
                                     " -resize '1774x1182!' -depth " + depth + " rgba:" + tempDir() + "/o.raw"));
}
BENCHMARK(BM_ImageMagick_resize_24MP_to_2MP)->Arg(1)->Arg(2)->UseManualTime()->Iterations(1)->Unit(
    benchmark::kMillisecond);

void BM_ImageMagick_io_only_24MP(benchmark::State& state)
{
    const std::string in = rawPicture(kBigW, kBigH, 1);
    reportOutside(state, wallSeconds("/usr/bin/convert -size 6000x4000 -depth 8 rgba:" + in + " -depth 8 rgba:" +
                                     tempDir() + "/o.raw"));
}
BENCHMARK(BM_ImageMagick_io_only_24MP)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_rescaleLanczos_2MP_to_24MP(benchmark::State& state)
{
    auto src = makePlane<unsigned char>(kSmallW, kSmallH, true);
    auto dst = makePlane<unsigned char>(kBigW, kBigH, false);
    for (auto _ : state)
        rescaleLanczos<unsigned char, PixelPlane, PixelPlane>(src.get(), dst.get(), nullptr, false);
    state.counters["dst_MPix/s"] =
        benchmark::Counter(double(kBigW) * kBigH / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_rescaleLanczos_2MP_to_24MP)->Unit(benchmark::kMillisecond);

void BM_ImageMagick_Lanczos_2MP_to_24MP(benchmark::State& state)
{
    const std::string in = rawPicture(kSmallW, kSmallH, 1);
    reportOutside(state, wallSeconds("/usr/bin/convert -size 1774x1182 -depth 8 rgba:" + in +
                                     " -filter Lanczos -resize '6000x4000!' -depth 8 rgba:" + tempDir() + "/o.raw"));
}
BENCHMARK(BM_ImageMagick_Lanczos_2MP_to_24MP)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Bluring_fast_2000(benchmark::State& state)
{
    const float sigma = float(state.range(0)) / 10.0f;
    const int w = 2000, h = 2000;
    std::vector<unsigned char> src(size_t(w) * h), dst(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            src[size_t(y) * w + x] = (unsigned char)((x * 3 + y * 5 + ((x * y) >> 4)) & 255);
    std::vector<float> work(size_t(w) * h);
    const bool mask[1] = {true};
    for (auto _ : state)
        Bluring_fast<unsigned char, unsigned char, 1>(w, h, src.data(), w, dst.data(), w, mask, work.data(), sigma,
                                                      nullptr, true);
}
BENCHMARK(BM_Bluring_fast_2000)->Arg(15)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_OpenCV_GaussianBlur_2000(benchmark::State& state)
{
    const double sigma = double(state.range(0)) / 10.0;
    reportOutside(state, pythonSeconds("a = (np.arange(4000000) % 251).astype(np.uint8).reshape(2000, 2000)\n"
                                       "best = 1e9\n"
                                       "for i in range(3):\n"
                                       "    t = time.perf_counter(); cv2.GaussianBlur(a, (0, 0), " +
                                       std::to_string(sigma) + "); best = min(best, time.perf_counter() - t)"));
}
BENCHMARK(BM_OpenCV_GaussianBlur_2000)->Arg(15)->Arg(100)->Arg(500)->UseManualTime()->Iterations(1)->Unit(
    benchmark::kMillisecond);


// ---- Ours against cv::resize on the same picture ----

struct ResizeCase {
    const char* name;
    int sw, sh, dw, dh;
};

// The loader's reductions to its 2 MP working size, a reduction of a 2 MP
// picture, and the write-back enlargements of the painting.
const ResizeCase kResizeCases[] = {
    {"reduce_2MP_to_0.67MP", 1774, 1182, 1000, 666},
    {"reduce_12MP_to_2MP", 4000, 3000, 1632, 1224},
    {"reduce_24MP_to_2MP", kBigW, kBigH, kSmallW, kSmallH},
    {"enlarge_0.67MP_to_2MP", 1000, 666, 1774, 1182},
    {"enlarge_2MP_to_12MP", 1632, 1224, 4000, 3000},
    {"enlarge_2MP_to_24MP", kSmallW, kSmallH, kBigW, kBigH},
};

enum class Ours { BSpline, Lanczos };

template <class T>
void BM_ours(benchmark::State& state, ResizeCase c, Ours kernel)
{
    auto src = makePlane<T>(c.sw, c.sh, true);
    auto dst = makePlane<T>(c.dw, c.dh, false);
    const std::uint64_t threads0 = ThreadPool::threadsStarted();
    for (auto _ : state) {
        if (kernel == Ours::BSpline)
            rescaleBSpline<T, PixelPlane, PixelPlane>(src.get(), dst.get(), nullptr, false);
        else
            rescaleLanczos<T, PixelPlane, PixelPlane>(src.get(), dst.get(), nullptr, false);
    }
    state.counters["MPix/s"] = benchmark::Counter(double(std::max(c.sw * c.sh, c.dw * c.dh)) / 1e6,
                                                  benchmark::Counter::kIsIterationInvariantRate);
    state.counters["threads_started"] = double(ThreadPool::threadsStarted() - threads0);
    state.counters["workers"] = ThreadPool::instance().workerCount();
}

#ifdef CORVANTA_BENCH_OPENCV
template <class T>
void BM_opencv(benchmark::State& state, ResizeCase c, int interpolation)
{
    const int type = sizeof(T) == 1 ? CV_8UC4 : CV_16UC4;
    cv::Mat src(c.sh, c.sw, type), dst(c.dh, c.dw, type);
    for (int y = 0; y < c.sh; ++y)
        for (int ch = 0; ch < 4; ++ch) {
            const auto row = pictureRow<T>(c.sw, y, ch);
            T* p = src.ptr<T>(y);
            for (int x = 0; x < c.sw; ++x)
                p[x * 4 + ch] = row[size_t(x)];
        }
    for (auto _ : state)
        cv::resize(src, dst, cv::Size(c.dw, c.dh), 0, 0, interpolation);
    state.counters["MPix/s"] = benchmark::Counter(double(std::max(c.sw * c.sh, c.dw * c.dh)) / 1e6,
                                                  benchmark::Counter::kIsIterationInvariantRate);
    state.counters["workers"] = cv::getNumThreads();
}
#endif

template <class T>
void registerResize(const char* type)
{
    for (const ResizeCase& c : kResizeCases) {
        const bool reduce = c.dw < c.sw;
        const std::string base = std::string("resize/") + c.name + "/" + type + "/";
        benchmark::RegisterBenchmark((base + "ours_bspline").c_str(), BM_ours<T>, c, Ours::BSpline)
            ->Unit(benchmark::kMillisecond)->UseRealTime();
#ifdef CORVANTA_BENCH_OPENCV
        benchmark::RegisterBenchmark((base + (reduce ? "opencv_area" : "opencv_cubic")).c_str(), BM_opencv<T>, c,
                                     reduce ? int(cv::INTER_AREA) : int(cv::INTER_CUBIC))
            ->Unit(benchmark::kMillisecond)->UseRealTime();
#endif
        if (!reduce) {
            benchmark::RegisterBenchmark((base + "ours_lanczos").c_str(), BM_ours<T>, c, Ours::Lanczos)
                ->Unit(benchmark::kMillisecond)->UseRealTime();
#ifdef CORVANTA_BENCH_OPENCV
            benchmark::RegisterBenchmark((base + "opencv_lanczos4").c_str(), BM_opencv<T>, c,
                                         int(cv::INTER_LANCZOS4))
                ->Unit(benchmark::kMillisecond)->UseRealTime();
#endif
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    registerResize<unsigned char>("u8");
    registerResize<unsigned short>("u16");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
