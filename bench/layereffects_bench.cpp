// Layer effects at 24 megapixels (6000 x 4000): the box-filter Gaussian
// blur of one channel (8-bit and float, vector and scalar loops, a few
// sigmas) and a drop shadow of a layer over its whole extent. Reported per
// pixel of the level (items = pixels).
//
//   build-release/bin/bench_layereffects --benchmark_min_time=2

#include "document/effects/DropShadow.h"
#include "document/effects/GaussianBlur.h"

#include "datastorage/ChannelsDirty.h"
#include "datastorage/DataChannel.h"
#include "datastorage/PixelPlane.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <atomic>
#include <cmath>
#include <vector>

using namespace Nuvel;
using namespace Nuvel::DataStorage;
using namespace Nuvel::Document;

namespace {

constexpr int kWidth = 6000, kHeight = 4000;

// A layer shape: an ellipse with a soft edge and a band of noise, on
// transparent ground (uniform tiles inside and outside, detail at the edges).
template <class T>
DataChannel makeShape(int type)
{
    DataChannel channel(ISize(kWidth, kHeight), type);
    std::vector<T> row(kWidth);
    const float full = type == -3 ? 1.0f : (type == -1 ? 255.0f : 65535.0f);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const float dx = (x - 3000.0f) / 2200.0f, dy = (y - 2000.0f) / 1400.0f;
            float v = std::min(1.0f, std::max(0.0f, (1.0f - std::sqrt(dx * dx + dy * dy)) * 200.0f));
            if (y > 3500 && y < 3700)
                v = float((x * 7 + y * 13) % 17) / 16.0f;
            row[x] = T(v * full);
        }
        setData(channel, IRect(0, y, kWidth, y + 1), row.data(), unsigned(kWidth * sizeof(T)));
    }
    return channel;
}

template <class T>
void BM_Blur(benchmark::State& state, int type)
{
    const DataChannel src = makeShape<T>(type);
    DataChannel dst(ISize(kWidth, kHeight), type);
    const float sigma = float(state.range(0));
    ns_cltBlur::SetVectorLoopsAllowed(state.range(1) != 0);
    for (auto _ : state) {
        Bluring_CLT<T>(&src, &dst, Nuvel::Detail::PointT<float>(sigma, sigma), src.rect(), src.rect(), nullptr, false);
        benchmark::ClobberMemory();
    }
    ns_cltBlur::SetVectorLoopsAllowed(true);
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
    state.SetLabel(state.range(1) ? "sse" : "scalar");
}

void BM_BlurU8(benchmark::State& state) { BM_Blur<unsigned char>(state, -1); }
void BM_BlurFloat(benchmark::State& state) { BM_Blur<float>(state, -3); }

BENCHMARK(BM_BlurU8)->ArgsProduct({{3, 10, 100}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BlurFloat)->ArgsProduct({{3, 10, 100}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime();

// A drop shadow (distance 20, size 30, spread 20) over the whole level of an
// 8-bit RGBA layer.
void BM_DropShadow(benchmark::State& state)
{
    const DataChannel alpha = makeShape<unsigned char>(-1);
    const ChannelSet rgba(4, int(chRed), int(chGreen), int(chBlue), int(chAlpha));
    DropShadow shadow;
    shadow.rwParams().distance = 20;
    shadow.rwParams().size = int(state.range(0));
    shadow.rwParams().spread = 20;
    LayerEffect::BufferMgr buffers;
    std::atomic<int> cancel(0);
    for (auto _ : state) {
        PixelPlane out(rgba, -1, alpha.size(), PixelPlane::ProfilePtr());
        ChannelsDirty dirty;
        dirty.Include(rgba, alpha.rect());
        IRect bounds(800, 600, 5200, 3700);
        shadow.Apply(dirty, alpha, 1.0f, out, bounds, cancel, buffers);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}

BENCHMARK(BM_DropShadow)->Arg(30)->Arg(150)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // The colour conversion of the shadow colour needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
