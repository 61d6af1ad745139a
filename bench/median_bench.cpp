// The renderer's median pass alone (R, G and B, window 2r + 1, edges
// replicated, into the float working image) on the bundled photo scaled to
// 2, 12 and 24 megapixels, beside OpenCV's medianBlur on the same pixels as
// an 8-bit 3-channel picture with the same window (its border is
// replicated too), when OpenCV's headers were found.
//
// (r 5, 15, 25; at 2 MP also 1 to 4).
//
//   Median/<MP>/<r>        ours, on the cores of the CPU affinity
//   MedianBlur/<MP>/<r>    cv::medianBlur
//
//   taskset -c 2 build-release/bin/bench_median          (one core)
//   taskset -c 2-5 build-release/bin/bench_median        (four cores)
//
// Counters: `pixels` and `threads` (the workers each side may use:
// our pool's and OpenCV's); items_per_second are pixels a second.

#include "effect/detail/PrePasses.h"

#include "base/ThreadPool.h"

#include <benchmark/benchmark.h>

#include <QImage>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#if defined(CORVANTA_BENCH_OPENCV)
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

using namespace Nuvel::Effect;

namespace {

std::string const kPhoto = CORVANTA_BENCH_DATA "/coffee.png";

struct Picture
{
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
};

// The photo scaled to `megaPixels` (2^20 pixels each), keeping its aspect
// ratio; made once a size.
Picture const& picture(int megaPixels)
{
    static std::map<int, Picture> made;
    auto found = made.find(megaPixels);
    if (found != made.end())
        return found->second;
    QImage img(QString::fromStdString(kPhoto));
    if (img.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", kPhoto.c_str());
        std::exit(1);
    }
    double const f = std::sqrt(megaPixels * 1048576.0 / (double(img.width()) * img.height()));
    img = img.scaled(int(img.width() * f), int(img.height() * f), Qt::IgnoreAspectRatio,
                     Qt::SmoothTransformation)
              .convertToFormat(QImage::Format_RGBA8888);
    Picture& p = made[megaPixels];
    p.w = img.width();
    p.h = img.height();
    p.rgba.resize(std::size_t(p.w) * std::size_t(p.h) * 4);
    for (int y = 0; y < p.h; ++y)
        std::copy(img.constScanLine(y), img.constScanLine(y) + 4 * p.w,
                  p.rgba.begin() + std::ptrdiff_t(y) * p.w * 4);
    return p;
}

void BM_Median(benchmark::State& state)
{
    Picture const& p = picture(int(state.range(0)));
    int const r = int(state.range(1));
    std::vector<float> working(std::size_t(p.w) * std::size_t(p.h) * 3);
    for (auto _ : state) {
        if (!medianPass(p.rgba.data(), working.data(), p.w, p.h, r, nullptr, 1.0))
            state.SkipWithError("median cancelled");
        benchmark::DoNotOptimize(working.data());
    }
    state.counters["pixels"] = double(p.w) * double(p.h);
    state.counters["threads"] = Nuvel::ThreadPool::instance().workerCount();
    state.SetItemsProcessed(state.iterations() * std::int64_t(p.w) * p.h);
}

void sizesAndRadii(benchmark::internal::Benchmark* b)
{
    for (int mp : {2, 12, 24})
        for (int r : {5, 15, 25})
            b->Args({mp, r});
    // Small radii, where the sliding window of one histogram may win.
    for (int r : {1, 2, 3, 4})
        b->Args({2, r});
    b->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
}
BENCHMARK(BM_Median)->Apply(sizesAndRadii);

#if defined(CORVANTA_BENCH_OPENCV)
void BM_MedianBlur(benchmark::State& state)
{
    Picture const& p = picture(int(state.range(0)));
    int const k = 2 * int(state.range(1)) + 1;
    cv::Mat rgba(p.h, p.w, CV_8UC4, const_cast<std::uint8_t*>(p.rgba.data()));
    cv::Mat rgb, out;
    cv::cvtColor(rgba, rgb, cv::COLOR_RGBA2RGB);
    for (auto _ : state) {
        cv::medianBlur(rgb, out, k);
        benchmark::DoNotOptimize(out.data);
    }
    state.counters["pixels"] = double(p.w) * double(p.h);
    state.counters["threads"] = cv::getNumThreads();
    state.SetItemsProcessed(state.iterations() * std::int64_t(p.w) * p.h);
}
BENCHMARK(BM_MedianBlur)->Apply(sizesAndRadii);
#endif

} // namespace

BENCHMARK_MAIN();
