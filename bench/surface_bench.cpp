// Canvas stage: texture maps, relief and synthesis.
//   build/bin/bench_surface --benchmark_min_time=1
//   build-release/bin/bench_surface --benchmark_filter=MakeResult (the relief of a whole painting)

#include "datastorage/ChannelSet.h"
#include "datastorage/DataChannel.h"
#include "datastorage/PixelPlane.h"
#include "effect/surface/SurfaceRelief.h"
#include "effect/surface/TextureBuild.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

using namespace Nuvel;
using namespace Nuvel::DataStorage;
using namespace Nuvel::Surface;

namespace {

// photo() picks the fill by index into this array, so alpha has to stay at position 3, the one
// position filled with 255.
const Channel kRgba[4] = {chRed, chGreen, chBlue, chAlpha};

// Returns an opaque 8-bit RGBA plane of colour noise. The generator is seeded with the same number
// on every call, so two calls with equal sizes give equal pixels; BM_MakeResult relies on this
// when it swaps in a freshly built plane.
PixelPlane photo(int w, int h)
{
    ChannelSet cs;
    for (Channel c : kRgba)
        cs.add(c);
    PixelPlane p(cs, ChannelType_u8, ISize(w, h), PixelPlane::ProfilePtr());
    std::vector<std::uint8_t> buf(size_t(w) * h);
    std::mt19937 rng(1);
    for (int c = 0; c < 4; ++c) {
        for (auto& b : buf)
            b = std::uint8_t(c == 3 ? 255 : rng() % 256);
        // The buffer is packed, so the row stride equals w, and it is refilled for the next
        // channel.
        setData(*p.channelWriteOnly(kRgba[c]), p.rect(), buf.data(), unsigned(w));
    }
    return p;
}

// Settings shared by the benchmarks here: canvas on, with a grey 256 x 256 noise texture that is
// the same on every call. Fields not set here keep their defaults.
SurfaceOption option(float distortion, int mode)
{
    SurfaceOption o;
    o.canvas = true;
    o.texture.mode = mode;
    QImage img(256, 256, QImage::Format_ARGB32);
    std::mt19937 rng(2);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const int v = int(rng() % 256);
            img.setPixel(x, y, qRgb(v, v, v));
        }
    o.texture.image = img;
    o.distortion = distortion;
    return o;
}

void BM_MakeTexture(benchmark::State& state)
{
    const int w = 1920, h = 1080;
    const SurfaceOption o = option(0, 1);
    for (auto _ : state) {
        // Declared inside the loop so that each iteration starts from empty outputs instead of
        // reusing the last ones.
        DataChannel height;
        PixelPlane normals;
        benchmark::DoNotOptimize(SurfaceMakeTexture(o, ISize(w, h), height, normals, nullptr));
    }
    // The product runs left to right from the 64-bit iteration count, so it is not formed in int;
    // one iteration adds 1920 * 1080 = 2073600 pixels.
    state.SetItemsProcessed(state.iterations() * w * h);
}
BENCHMARK(BM_MakeTexture)->Unit(benchmark::kMillisecond);

void BM_UpdateResult(benchmark::State& state)
{
    const int w = 1920, h = 1080;
    const SurfaceOption o = option(float(state.range(0)), 1);
    const PixelPlane src = photo(w, h);
    DataChannel height;
    PixelPlane normals;
    // The normals are made once, ahead of the loop, so only the update is timed.
    SurfaceMakeTexture(o, ISize(w, h), height, normals, nullptr);
    PixelPlane result(src);
    for (auto _ : state)
        benchmark::DoNotOptimize(SurfaceUpdateResult(o, IRect(0, 0, w, h), normals, src, result, nullptr));
    state.SetItemsProcessed(state.iterations() * w * h);
}
BENCHMARK(BM_UpdateResult)->Arg(0)->Arg(10)->Arg(40)->Unit(benchmark::kMillisecond);

// The whole-image relief as the child runs it after the strokes: heights
// made beforehand, all cores. Arguments: megapixels (2: 1672 x 1254, 12:
// 4000 x 3000), distortion, and whether the plane's tiles are its own (1,
// as the child hands the painting over: lit in place) or shared with the
// painting (0: every tile written is copied on write).
void BM_MakeResult(benchmark::State& state)
{
    // Any first argument other than 12 selects the 1672 x 1254 size.
    const int w = state.range(0) == 12 ? 4000 : 1672, h = state.range(0) == 12 ? 3000 : 1254;
    const bool own = state.range(2) != 0;
    SurfaceOption o = option(float(state.range(1)), 0);
    o.embossment = 0.25f;
    const PixelPlane painting = photo(w, h);
    const IRect rect(0, 0, w, h);
    std::vector<std::uint8_t> heights;
    SurfaceHeights(o, rect, ISize(w, h), heights, nullptr);
    for (auto _ : state) {
        // A new copy per iteration keeps the relief from being applied to pixels that are already
        // lit.
        PixelPlane result(painting);
        if (own) {
            state.PauseTiming();
            // Same pixels as the painting but in separate storage; the noise takes long to make,
            // so the clock is stopped.
            result = photo(w, h);
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(SurfaceMakeResult(o, rect, ISize(w, h), result, nullptr, &heights));
        if (own) {
            state.PauseTiming();
            // Frees the tiles while the clock is stopped; otherwise the destructor at the end of
            // the body would be timed.
            result = PixelPlane();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * w * h);
}
// Wall-clock time, because CPU time covers the main thread alone and would miss the work of the
// other cores.
BENCHMARK(BM_MakeResult)
    ->Args({2, 0, 0})
    ->Args({12, 0, 0})
    ->Args({2, 10, 0})
    ->Args({2, 0, 1})
    ->Args({12, 0, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_TextureBuild(benchmark::State& state)
{
    const int n = int(state.range(0));
    std::vector<std::uint8_t> src(256 * 256);
    std::mt19937 rng(3);
    for (auto& b : src)
        b = std::uint8_t(rng() % 256);
    std::vector<std::uint8_t> dst(size_t(n) * n);
    const Surface::SynthesisParams p = Surface::synthesisParams(256, 256);
    for (auto _ : state) {
        // Clearing the output is part of the measured time; every build starts from zeros, not
        // from the previous result.
        std::fill(dst.begin(), dst.end(), 0);
        TextureBuild<unsigned char>(nullptr, 256, 256, n, n, p.block, p.block, p.overlap, p.overlap, p.levels,
                                    src.data(), dst.data());
    }
    state.SetItemsProcessed(state.iterations() * n * n);
}
BENCHMARK(BM_TextureBuild)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
