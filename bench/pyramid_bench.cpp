// Pyramid and channel-rescaling benchmarks.
//   PyramidLevel3: reading level 3 of a 6000 x 4000 RGBA 8-bit pyramid whose
//     base was just written (every tile of levels 1..3 derived on the way),
//     through getData into an interleaved buffer.
//   ScaledPlaneLevel3: the same with a PyramidScaledPP built on a plane of
//     the picture: validating level 3 derives the cells of levels 1..3.
//   Rescale/<method>: each scaleData method on a 4096 x 4096 8-bit channel of
//     a textured picture (reductions 2:1, the others to 2731 x 2731, Nearest
//     and the interpolators also enlarging to 6144 x 6144 in a second run).
// Build Release and run: build/bin/bench_pyramid

#include "datastorage/DataChannel.h"
#include "datastorage/DataPyramid.h"
#include "datastorage/PixelExchange.h"
#include "datastorage/PixelPlane.h"
#include "datastorage/PyramidScaledPP.h"
#include "datastorage/ScaleData.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace Nuvel;
using namespace Nuvel::DataStorage;

namespace {

DataChannel::ptr_t picture8(int w, int h)
{
    DataChannel::ptr_t ch(new DataChannel(ISize(w, h), -1));
    std::vector<unsigned char> row(size_t(w) * 64);
    unsigned s = 1;
    for (int y0 = 0; y0 < h; y0 += 64) {
        const int rows = std::min(64, h - y0);
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < w; ++x) {
                s = s * 1103515245u + 12345u;
                row[size_t(y) * w + x] = (unsigned char)(((x + y0 + y) * 3 + ((s >> 16) & 31)) & 255);
            }
        setData(*ch, IRect(0, y0, w, y0 + rows), row.data(), unsigned(w));
    }
    return ch;
}

void BM_Rescale(benchmark::State& state)
{
    const ScalingMethod m = ScalingMethod(state.range(0));
    const int dstSide = int(state.range(1));
    static DataChannel::ptr_t src = picture8(4096, 4096);
    const int side = (m == HalfAverage || m == HalfPick) ? 2048 : dstSide;
    for (auto _ : state) {
        DataChannel::ptr_t dst(new DataChannel(ISize(side, side), -1));
        benchmark::DoNotOptimize(scaleData(m, dst.get(), src.get(), dst->rect(), src->rect()));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 4096 * 4096);
    static const char* names[] = {"HalfAverage", "HalfPick", "Nearest", "Bilinear", "Bicubic", "Boxed"};
    state.SetLabel(names[m]);
}

void BM_PyramidLevel3(benchmark::State& state)
{
    const ChannelSet rgba(4u, int(chRed), int(chGreen), int(chBlue), int(chAlpha));
    DataPyramid pyramid(rgba, -1, ISize(6000, 4000), DataPyramid::ProfilePtr());
    static DataChannel::ptr_t plane = picture8(6000, 4000);
    PixelFormat format;
    for (Channel c : rgba)
        format.addChannel(c, -1);
    const PyramidLevel& level = pyramid.levels[3];
    std::vector<unsigned char> out(size_t(level.width()) * level.height() * 4);
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh base: every channel shares the picture's tiles.
        for (Channel c : rgba)
            pyramid.channelWriteOnly(c)->copy(*plane, plane->rect(), IPoint(0, 0));
        state.ResumeTiming();
        getData(level, level.rect(), out.data(), unsigned(level.width() * 4), format);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 6000 * 4000);
}

void BM_ScaledPlaneLevel3(benchmark::State& state)
{
    const ChannelSet rgba(4u, int(chRed), int(chGreen), int(chBlue), int(chAlpha));
    static DataChannel::ptr_t picture = picture8(6000, 4000);
    PixelPlane plane(rgba, -1, ISize(6000, 4000), PixelPlane::ProfilePtr());
    for (Channel c : rgba)
        plane.channelWriteOnly(c)->copy(*picture, picture->rect(), IPoint(0, 0));
    PixelFormat format;
    for (Channel c : rgba)
        format.addChannel(c, -1);
    PyramidScaledPP pyramid(plane, -1);
    std::vector<unsigned char> out;
    for (auto _ : state) {
        state.PauseTiming();
        // The whole base changed: every coarser level is stale.
        pyramid.InvalidateData(rgba, true);
        state.ResumeTiming();
        const PyramidLevelScaledPP& level = pyramid.levels[3];
        const PixelPlane& result = level.ValidateData(level.rect(), rgba);
        out.resize(size_t(result.width()) * result.height() * 4);
        getData(result, result.rect(), out.data(), unsigned(result.width() * 4), format);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 6000 * 4000);
}

} // namespace

BENCHMARK(BM_PyramidLevel3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScaledPlaneLevel3)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_Rescale)
    ->ArgsProduct({{0, 1}, {2048}})
    ->ArgsProduct({{2, 3, 4, 5}, {2731}})
    ->ArgsProduct({{2, 3, 4}, {6144}})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
