// The 8-bit buffer resampler (rescaleBytes2, one thread) against OpenCV's
// cv::resize on the same interleaved buffers, also on one thread
// (cv::setNumThreads(1)): reductions against INTER_AREA, enlargements
// against INTER_CUBIC, 8-bit RGBA, 4000 x 3000 <-> 1000 x 750 and a
// non-whole reduction 4000 x 3000 -> 1672 x 1254. Each case has an "ours"
// and a "opencv" entry; run with --benchmark_enable_random_interleaving to
// alternate them (bench/README.md).
// Build Release and run: build-release/bin/bench_rescale_bytes

#include "datastorage/resample/RescaleBytes.h"

#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

struct Case
{
    int sw, sh, dw, dh;
};

Case const kCases[] = {
    {4000, 3000, 1000, 750}, // reduction by 4: boxes
    {4000, 3000, 1672, 1254}, // reduction by 2.39: boxes of 2, then the filter
    {1000, 750, 4000, 3000}, // enlargement by 4
};

std::vector<std::uint8_t> const& picture(int w, int h)
{
    static std::vector<std::uint8_t> big, small;
    auto& p = w == 4000 ? big : small;
    if (p.empty()) {
        p.resize(std::size_t(w) * std::size_t(h) * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 4; ++c)
                    p[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4 + std::size_t(c)] =
                        std::uint8_t(128 + 120 * std::sin(x * 0.01 * (c + 1)) * std::cos(y * 0.013));
    }
    return p;
}

void setCounters(benchmark::State& state, Case const& c)
{
    state.counters["MPix/s"] = benchmark::Counter(double(c.dw) * c.dh * double(state.iterations()) / 1e6,
                                                  benchmark::Counter::kIsRate);
}

void BM_ours(benchmark::State& state)
{
    Case const& c = kCases[state.range(0)];
    auto const& src = picture(c.sw, c.sh);
    std::vector<std::uint8_t> dst(std::size_t(c.dw) * std::size_t(c.dh) * 4);
    for (auto _ : state) {
        Nuvel::rescaleBytes2(dst.data(), c.dw, c.dh, 4, src.data(), c.sw, c.sh, 4);
        benchmark::DoNotOptimize(dst.data());
    }
    setCounters(state, c);
}

void BM_opencv(benchmark::State& state)
{
    cv::setNumThreads(1);
    Case const& c = kCases[state.range(0)];
    auto const& src = picture(c.sw, c.sh);
    cv::Mat const in(c.sh, c.sw, CV_8UC4, const_cast<std::uint8_t*>(src.data()));
    cv::Mat out(c.dh, c.dw, CV_8UC4);
    int const interp = c.dw < c.sw ? cv::INTER_AREA : cv::INTER_CUBIC;
    for (auto _ : state) {
        cv::resize(in, out, out.size(), 0, 0, interp);
        benchmark::DoNotOptimize(out.data);
    }
    setCounters(state, c);
}

void caseArgs(benchmark::internal::Benchmark* b)
{
    for (int i = 0; i < int(std::size(kCases)); ++i)
        b->Arg(i);
    b->ArgName("case")->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_ours)->Apply(caseArgs);
BENCHMARK(BM_opencv)->Apply(caseArgs);

BENCHMARK_MAIN();
