// Separable blend modes: each mode over two 4096 x 4096 RGBA planes (three
// colour channels blended with both alphas) in 8-bit, 16-bit and float, next
// to source-over compositing on the same planes and to a plain loop of the
// same mode formula (the mode's function inlined in one flat loop over the
// plane: no tiles, no virtual call, no type conversions). Reported per RGBA
// pixel (items = pixels); opacity 0.8 (the general loop).
//
//   build-rel/bin/bench_blend_modes --benchmark_min_time=1
//   build-rel/bin/bench_blend_modes --benchmark_filter='/u8'

#include "datastorage/ops/BlendModeFactories.h"
#include "datastorage/ops/OpFactories.h"
#include "datastorage/ops/SeparableBlendOps.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace Nuvel::DataStorage;

namespace {

constexpr int kSide = 4096;
constexpr int kTiles = (kSide / 64) * (kSide / 64);
constexpr int kTileSamples = 4096;
constexpr float kOpacity = 0.8f;

template <class T>
constexpr int codeOf()
{
    return sizeof(T) == 1 ? ChannelType_u8 : sizeof(T) == 2 ? ChannelType_u16 : ChannelType_float;
}

template <class T>
const char* typeName()
{
    return sizeof(T) == 1 ? "u8" : sizeof(T) == 2 ? "u16" : "f32";
}

// One plane of RGBA as four channels in the storage's tile layout.
template <class T>
struct Plane {
    std::vector<T> channel[4];
    explicit Plane(unsigned seed)
    {
        std::mt19937 rng(seed);
        for (auto& c : channel) {
            c.resize(size_t(kTiles) * kTileSamples);
            for (auto& v : c) {
                if constexpr (sizeof(T) == 4)
                    v = std::uniform_real_distribution<float>(0.0f, 1.0f)(rng);
                else
                    v = T(std::uniform_int_distribution<int>(0, sizeof(T) == 1 ? 255 : 65535)(rng));
            }
        }
    }
};

template <class T>
struct Planes {
    Plane<T> backdrop{1}, source{2};
    std::vector<T> out = std::vector<T>(size_t(kTiles) * kTileSamples);
};

// Made once per type and shared by every benchmark of that type.
template <class T>
Planes<T>& planes()
{
    static std::unique_ptr<Planes<T>> p(new Planes<T>());
    return *p;
}

// The engine as the tile driver calls it: one virtual Do per colour channel
// and whole tile.
template <class T>
void runEngine(benchmark::State& state, const Nuvel::SmartPtr<BaseDataProcessing>& op)
{
    Planes<T>& p = planes<T>();
    const BaseDataProcessing::Size whole(64 * 64, 1);
    for (auto _ : state) {
        for (int c = 0; c < 3; ++c)
            for (int t = 0; t < kTiles; ++t) {
                const size_t o = size_t(t) * kTileSamples;
                op->Do(p.out.data() + o, p.backdrop.channel[c].data() + o, p.backdrop.channel[3].data() + o,
                       p.source.channel[c].data() + o, p.source.channel[3].data() + o, whole, t);
            }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
}

template <class T>
void BM_Mode(benchmark::State& state, SeparableBlendMode mode)
{
    const int code = codeOf<T>();
    auto op = separableBlendFactory(mode)(code, code, code, code, code);
    op->SetMasterCoeff(kOpacity);
    runEngine<T>(state, op);
}

template <class T>
void BM_SourceOver(benchmark::State& state)
{
    const int code = codeOf<T>();
    auto op = GetDataProcessing_blend(code, code, code, code, code);
    op->SetMasterCoeff(kOpacity);
    runEngine<T>(state, op);
}

// The mode's formula in one flat loop over the whole plane, all samples of
// one type (so its domain), with the opacity held as the engine holds it.
template <class Func, class T>
void BM_PlainLoop(benchmark::State& state)
{
    constexpr int D = codeOf<T>();
    using Dm = BlendMath::Domain<D>;
    using V = typename Dm::value;
    DataProcessing_combiner_fn<Func, D, D, D, D, D> holder;
    holder.SetMasterCoeff(kOpacity);
    const V k = V(holder.nativeCoeff());
    Planes<T>& p = planes<T>();
    const size_t n = p.out.size();
    for (auto _ : state) {
        for (int c = 0; c < 3; ++c) {
            const T* x1 = p.backdrop.channel[c].data();
            const T* a1 = p.backdrop.channel[3].data();
            const T* x2 = p.source.channel[c].data();
            const T* a2 = p.source.channel[3].data();
            T* o = p.out.data();
            for (size_t i = 0; i < n; ++i) {
                BlendMath::Inputs<D> v;
                v.cb = V(x1[i]);
                v.cs = V(x2[i]);
                v.a1 = V(a1[i]);
                v.as = Dm::mul(V(a2[i]), k);
                v.a1as = Dm::mul(v.a1, v.as);
                if constexpr (Dm::isFloat) {
                    const float ao = (v.a1 + v.as) - v.a1as;
                    if (ao == 0.0f) {
                        o[i] = x1[i];
                        continue;
                    }
                    const float co = Func::template co<D>(v);
                    o[i] = co >= ao ? 1.0f : co / ao;
                } else {
                    const uint32_t ao = v.a1 + v.as - v.a1as;
                    if (ao == 0) {
                        o[i] = x1[i];
                        continue;
                    }
                    const uint32_t co = Func::template co<D>(v);
                    o[i] = T(ao > co ? co * Dm::M / ao : Dm::M);
                }
            }
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
}

template <class Func>
void registerMode(SeparableBlendMode mode)
{
    const std::string name = separableBlendModeName(mode);
    auto one = [&](auto tag) {
        using T = decltype(tag);
        benchmark::RegisterBenchmark((name + "/" + typeName<T>() + "/engine").c_str(), BM_Mode<T>, mode)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((name + "/" + typeName<T>() + "/plain").c_str(), BM_PlainLoop<Func, T>)
            ->Unit(benchmark::kMillisecond);
    };
    one(uint8_t());
    one(uint16_t());
    one(float());
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("source_over/u8/engine", BM_SourceOver<uint8_t>)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("source_over/u16/engine", BM_SourceOver<uint16_t>)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("source_over/f32/engine", BM_SourceOver<float>)->Unit(benchmark::kMillisecond);
    using M = SeparableBlendMode;
    registerMode<internalFuncDifference>(M::Difference);
    registerMode<internalFuncExclusion>(M::Exclusion);
    registerMode<internalFuncSubtract>(M::Subtract);
    registerMode<internalFuncDivide>(M::Divide);
    registerMode<internalFuncOverlay>(M::Overlay);
    registerMode<internalFuncHardLight>(M::HardLight);
    registerMode<internalFuncSoftLight>(M::SoftLight);
    registerMode<internalFuncDarken>(M::Darken);
    registerMode<internalFuncMultiply>(M::Multiply);
    registerMode<internalFuncColorBurn>(M::ColorBurn);
    registerMode<internalFuncLighten>(M::Lighten);
    registerMode<internalFuncScreen>(M::Screen);
    registerMode<internalFuncColorDodge>(M::ColorDodge);
    registerMode<internalFuncPlus>(M::Plus);
    registerMode<internalFuncPlusNoclip>(M::PlusNoclip);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
