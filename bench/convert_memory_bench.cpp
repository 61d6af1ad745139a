// Sample-type conversion, row fills and region inclusion: the inner loops of
// every tile transfer.
//   build-rel/bin/bench_convert_memory --benchmark_min_time=0.5

#include "datastorage/ConvertMemory.h"
#include "datastorage/FillBySample.h"
#include "base/Region.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

using namespace Nuvel::DataStorage;

namespace {

// Times small memory loops on buffers that are allocated and filled before the timed loop, with
// memcpy as the yardstick for the conversions and fills. The arguments of each registration choose
// sample sizes, type pairs or rectangle counts. After each pass a barrier or a use of the result
// keeps the compiler from dropping the work.
constexpr int kSamples = 64 * 64 * 16; // sixteen tiles

void BM_Memcpy(benchmark::State& state)
{
    // The argument is the sample size in bytes: 1 copies 65,536 bytes and 4 copies 262,144.
    const size_t bytes = size_t(kSamples) * size_t(state.range(0));
    std::vector<uint8_t> src(bytes, 1), dst(bytes);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_Memcpy)->Arg(1)->Arg(4);

// Packed rows; bytes counted on the source side.
void BM_ConvertPacked(benchmark::State& state)
{
    const int dstType = int(state.range(0)), srcType = int(state.range(1));
    std::vector<uint8_t> src(size_t(kSamples) * size_t(sampleSize(srcType)));
    std::mt19937 rng(1);
    for (auto& b : src)
        b = uint8_t(rng());
    // Random bytes read as floats would include NaNs, infinities and huge values, so float sources
    // get a ramp from 0 to 1 instead. Sample 999 is exactly 1.0 and sample 1000 starts again at 0.
    if (srcType == ChannelType_float) {
        auto* f = reinterpret_cast<float*>(src.data());
        for (int i = 0; i < kSamples; ++i)
            f[i] = float(i % 1000) / 999.0f;
    }
    std::vector<uint8_t> dst(size_t(kSamples) * size_t(sampleSize(dstType)));
    for (auto _ : state) {
        convertMemory(dst.data(), src.data(), dstType, srcType, kSamples);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSamples);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(src.size()));
}
// Each pair names the destination type first and then the source, in the order convertMemory takes
// them.
BENCHMARK(BM_ConvertPacked)
    ->ArgNames({"dst", "src"})
    ->Args({-1, -1})
    ->Args({-2, -1})
    ->Args({-3, -1})
    ->Args({-1, -2})
    ->Args({-3, -2})
    ->Args({-1, -3})
    ->Args({-2, -3})
    ->Args({-4, -3});

// One channel out of interleaved RGBA u8 into a packed float row, as a
// transfer from a caller's buffer into a tile does.
void BM_ConvertInterleavedToTile(benchmark::State& state)
{
    std::vector<uint8_t> rgba(size_t(64) * 64 * 4, 7);
    std::vector<float> tile(64 * 64);
    for (auto _ : state) {
        // Adding c to the source pointer selects the channel. An RGBA pixel and a float both take
        // 4 bytes, so the two sample steps are equal, and so are the row steps of 256 bytes. Each
        // channel overwrites the same tile.
        for (int c = 0; c < 4; ++c)
            convertMemory2D(tile.data(), rgba.data() + c, ChannelType_float, ChannelType_u8, 64, 64, 4, 4, 64 * 4,
                            64 * 4);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 64 * 64 * 4);
}
BENCHMARK(BM_ConvertInterleavedToTile);

void BM_FillBySample(benchmark::State& state)
{
    const int size = int(state.range(0));
    std::vector<uint8_t> dst(size_t(kSamples) * size_t(size));
    // Only the first size bytes serve as the sample. The array must be at least as long as the
    // largest registered size, which is 8. The distinct values make the bytes of a sample differ.
    const uint8_t sample[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    for (auto _ : state) {
        Nuvel::fillBySample(dst.data(), sample, size, kSamples);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(dst.size()));
}
BENCHMARK(BM_FillBySample)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Arg(8);

// Regions of n scattered 64 x 64 tiles, as dirty areas collect them.
void BM_RegionInclude(benchmark::State& state)
{
    const int n = int(state.range(0));
    std::mt19937 rng(3);
    std::vector<Nuvel::IRect> rects;
    for (int i = 0; i < n; ++i) {
        // Corners fall on a grid of 200 x 200 tiles, so two rectangles are either identical or do
        // not overlap, though they may touch. Duplicates can occur, and the fixed seed repeats the
        // same list.
        const int x = int(rng() % 200) * 64, y = int(rng() % 200) * 64;
        rects.emplace_back(x, y, x + 64, y + 64);
    }
    for (auto _ : state) {
        // Each iteration starts from an empty region, so the time covers its growth to n
        // inclusions. Items are counted per Include, which lets the runs of 10, 100 and 1000 be
        // compared by cost per rectangle.
        Nuvel::Detail::tRegion<int> r;
        for (const auto& x : rects)
            r.Include(x);
        benchmark::DoNotOptimize(r.count());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * n);
}
BENCHMARK(BM_RegionInclude)->Arg(10)->Arg(100)->Arg(1000);

} // namespace

BENCHMARK_MAIN();
