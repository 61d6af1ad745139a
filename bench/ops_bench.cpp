// Per-pixel operations: source-over compositing of two 4096 x 4096 RGBA
// planes (three colour channels laid over with the source alpha) in 8-bit,
// 16-bit and float, against a plain loop of the same formula compiled with
// the same flags. Reported per RGBA pixel (items = pixels).
//
//   build-rel/bin/bench_ops --benchmark_min_time=2

#include "datastorage/DataChannel.h"
#include "datastorage/TileDataAllocator.h"
#include "datastorage/ops/DataProcessing.h"
#include "datastorage/ops/OpFactories.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

using namespace Nuvel::DataStorage;
using Nuvel::ISize;
using IRect = Nuvel::Detail::RectT<int>;

namespace {

constexpr int kSide = 4096;
constexpr int kTiles = (kSide / 64) * (kSide / 64);
constexpr int kTileSamples = 4096;

template <class T>
T randomSample(std::mt19937& rng)
{
    if constexpr (sizeof(T) == 4)
        return std::uniform_real_distribution<float>(0.0f, 1.0f)(rng);
    else
        return T(std::uniform_int_distribution<int>(0, sizeof(T) == 1 ? 255 : 65535)(rng));
}

// One plane of RGBA as four channels of tiles (the storage's layout: each
// tile 64 x 64 samples, rows 64 apart).
template <class T>
struct Plane {
    std::vector<T> channel[4];
    explicit Plane(unsigned seed)
    {
        std::mt19937 rng(seed);
        for (auto& c : channel) {
            c.resize(size_t(kTiles) * kTileSamples);
            for (auto& v : c)
                v = randomSample<T>(rng);
        }
    }
};

template <class T>
constexpr int codeOf()
{
    return sizeof(T) == 1 ? -1 : sizeof(T) == 2 ? -2 : -3;
}

// The engine: one virtual Do per colour channel and tile, as the driver
// calls it for whole tiles.
template <class T>
void BM_SourceOver(benchmark::State& state)
{
    const float k = state.range(0) / 100.0f;
    Plane<T> backdrop(1), source(2);
    std::vector<T> out(size_t(kTiles) * kTileSamples);
    const int code = codeOf<T>();
    auto op = GetDataProcessing_blend(code, code, code, code, code);
    op->SetMasterCoeff(k);
    const BaseDataProcessing::Size whole(64 * 64, 1);
    for (auto _ : state) {
        for (int c = 0; c < 3; ++c)
            for (int t = 0; t < kTiles; ++t) {
                const size_t o = size_t(t) * kTileSamples;
                op->Do(out.data() + o, backdrop.channel[c].data() + o, backdrop.channel[3].data() + o,
                       source.channel[c].data() + o, source.channel[3].data() + o, whole, t);
            }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
}

// The same formula (the general form: per-pixel alphas and coefficient) as
// a plain loop over the whole plane.
inline uint32_t mul16(uint32_t a, uint32_t b) { return (a * b + 32767u) / 65535u; }

template <class T>
void BM_SourceOverPlainLoop(benchmark::State& state)
{
    const float k = state.range(0) / 100.0f;
    Plane<T> backdrop(1), source(2);
    std::vector<T> out(size_t(kTiles) * kTileSamples);
    const size_t n = out.size();
    for (auto _ : state) {
        for (int c = 0; c < 3; ++c) {
            const T* x1 = backdrop.channel[c].data();
            const T* a1 = backdrop.channel[3].data();
            const T* x2 = source.channel[c].data();
            const T* a2 = source.channel[3].data();
            T* o = out.data();
            if constexpr (sizeof(T) == 4) {
                for (size_t i = 0; i < n; ++i) {
                    const float as = a2[i] * k;
                    const float ao = (a1[i] + as) - a1[i] * as;
                    o[i] = ao <= 0.0f ? x1[i] : ((x1[i] * a1[i]) * (1.0f - as) + x2[i] * as) / ao;
                }
            } else {
                const uint32_t s = sizeof(T) == 1 ? 257u : 1u;
                const uint32_t kw = uint32_t(k * 65535.0f + 0.5f);
                for (size_t i = 0; i < n; ++i) {
                    const uint32_t b = x1[i] * s, ab = a1[i] * s, f = x2[i] * s;
                    const uint32_t as = mul16(a2[i] * s, kw);
                    const uint32_t ao = ab + as - mul16(ab, as);
                    if (ao == 0) {
                        o[i] = x1[i];
                        continue;
                    }
                    const uint32_t v = (65535u * (mul16(mul16(b, ab), 65535u - as) + mul16(f, as))) / ao;
                    o[i] = T(sizeof(T) == 1 ? (v + 127u) / 257u : v);
                }
            }
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
}

// Through the four-input driver on tiled channels, in place on the
// backdrop's colour channels. Arg 1 = 1: the result channel shares its tiles
// with the backdrop, so every result tile is copied on write (and allocated:
// this measures the tile memory too); 0: the result tiles are private
// already (steady state of repeated compositing).
template <class T>
void BM_SourceOverDriver(benchmark::State& state)
{
    const float k = state.range(0) / 100.0f;
    const bool copyOnWrite = state.range(1) != 0;
    const int code = codeOf<T>();
    const ISize size(kSide, kSide);
    std::vector<DataChannel> backdrop, source;
    {
        Plane<T> b(1), s(2);
        std::vector<T> packed(size_t(kSide) * kSide);
        for (int c = 0; c < 4; ++c) {
            for (auto* plane : {&b, &s}) {
                // tile-major to row-major
                for (int t = 0; t < kTiles; ++t)
                    for (int i = 0; i < kTileSamples; ++i) {
                        const int x = (t % (kSide / 64)) * 64 + i % 64, y = (t / (kSide / 64)) * 64 + i / 64;
                        packed[size_t(y) * kSide + x] = plane->channel[c][size_t(t) * kTileSamples + i];
                    }
                (plane == &b ? backdrop : source).emplace_back(size, code);
                setData((plane == &b ? backdrop : source).back(), IRect(0, 0, kSide, kSide), packed.data(),
                        unsigned(kSide * sizeof(T)));
            }
        }
    }
    auto op = GetDataProcessing_blend(code, code, code, code, code);
    op->SetMasterCoeff(k);
    std::vector<DataChannel> privateOut;
    for (int c = 0; c < 3; ++c) {
        privateOut.emplace_back(backdrop[c]);
    }
    if (!copyOnWrite) {
        // Make every tile private once.
        for (int c = 0; c < 3; ++c)
            for (int t = 0; t < privateOut[c].tileCount(); ++t)
                DataChannel::TileReadWrite(&privateOut[c], t).done();
    }
    for (auto _ : state) {
        for (int c = 0; c < 3; ++c) {
            DataChannel shared(backdrop[c]);
            DataChannel& out = copyOnWrite ? shared : privateOut[c];
            DataProcessingResult res;
            res.channel = &out;
            res.region = Nuvel::Detail::tRegion<int>(IRect(0, 0, kSide, kSide));
            DataProcessingArgument x1, a1, x2, a2;
            x1.channel = &out;
            a1.channel = &backdrop[3];
            x2.channel = &source[c];
            a2.channel = &source[3];
            DataProcessing(*op, res, x1, a1, x2, a2, nullptr);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
    const auto stats = TileDataAllocator::statistics();
    state.counters["chunks"] = stats.chunks;
    state.counters["evicted"] = double(stats.chunksEvicted);
}

BENCHMARK_TEMPLATE(BM_SourceOverDriver, uint8_t)->Args({80, 0})->Args({80, 1})->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_SourceOverDriver, uint16_t)->Args({80, 0})->Args({80, 1})->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_SourceOverDriver, float)->Args({80, 0})->Args({80, 1})->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_SourceOver, uint8_t)->Arg(80)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_SourceOverPlainLoop, uint8_t)->Arg(80)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_SourceOver, uint16_t)->Arg(80)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_SourceOverPlainLoop, uint16_t)->Arg(80)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_SourceOver, float)->Arg(80)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_SourceOverPlainLoop, float)->Arg(80)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
