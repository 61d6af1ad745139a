// Colour transforms: pixels per second of our engine and of Little CMS on
// the same profiles, formats and intent (Little CMS in the same run as the
// reference). Run: build/bin/bench_cmm --benchmark_min_time=1
//
// The profiles are the engine's built-ins, saved and handed to Little CMS as
// bytes, so both engines see the very same data.

#include "cmm/cProcessing.h"
#include "cmm/cXForm.h"

#include <QBuffer>

#include <benchmark/benchmark.h>
#include <lcms2.h>

#include <random>
#include <vector>

using namespace Nuvel::CMM;

namespace {

const int kPixels = 1 << 20;

cProfile::ptr_t AdobeLike()
{
    sCIExyY white(0.3127f, 0.3290f, 1.f);
    sCIExyYTriple prim = { sCIExyY(0.64f, 0.33f, 1), sCIExyY(0.21f, 0.71f, 1), sCIExyY(0.15f, 0.06f, 1) };
    const float g = 2.2f;
    cGammaTable c[3];
    c[0].Build(1024, 1, &g);
    c[1] = c[2] = c[0];
    return cProfile::CreateRGB(&white, &prim, c);
}

cmsHPROFILE ToLcms(const cProfile& p)
{
    QBuffer b;
    p.Save(b);
    return cmsOpenProfileFromMem(b.data().constData(), cmsUInt32Number(b.data().size()));
}

struct Case {
    cProfile::ptr_t in, out;
    CMM_PF inCode, outCode;
    cmsUInt32Number inType, outType;
    size_t inBytes, outBytes;
};

Case MakeCase(int which)
{
    switch (which) {
    case 0: return { cProfile::Create_sRGB(), AdobeLike(), RGB_8, RGB_8, TYPE_RGB_8, TYPE_RGB_8, 3, 3 };
    case 1: return { cProfile::Create_sRGB(), cProfile::Create_CMYK(), RGB_16, CMYK_16, TYPE_RGB_16, TYPE_CMYK_16, 6, 8 };
    default: return { cProfile::Create_sRGB(), cProfile::CreateLab(nullptr), RGB_8, Lab_FLT, TYPE_RGB_8, TYPE_Lab_FLT, 3, 12 };
    }
}

std::vector<uint8_t> Input(size_t bytes)
{
    std::vector<uint8_t> v(bytes);
    std::mt19937 rng(1);
    for (auto& b : v)
        b = uint8_t(rng());
    return v;
}

void BM_Ours(benchmark::State& state)
{
    Case c = MakeCase(int(state.range(0)));
    cXForm::ptr_t x(new cXForm(c.in.get(), c.inCode, c.out.get(), c.outCode, icPerceptual, XFormFlags()));
    cInternalProcessing p(x.get());
    std::vector<uint8_t> in = Input(kPixels * c.inBytes), out(kPixels * c.outBytes);
    for (auto _ : state) {
        p.Do(in.data(), out.data(), kPixels);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPixels);
}

void BM_LittleCMS(benchmark::State& state)
{
    Case c = MakeCase(int(state.range(0)));
    cmsHPROFILE a = ToLcms(*c.in), b = ToLcms(*c.out);
    cmsHTRANSFORM t = cmsCreateTransform(a, c.inType, b, c.outType, INTENT_PERCEPTUAL, 0);
    std::vector<uint8_t> in = Input(kPixels * c.inBytes), out(kPixels * c.outBytes);
    for (auto _ : state) {
        cmsDoTransform(t, in.data(), out.data(), kPixels);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPixels);
    cmsDeleteTransform(t);
    cmsCloseProfile(a);
    cmsCloseProfile(b);
}

void BM_BuildTransform(benchmark::State& state)
{
    Case c = MakeCase(int(state.range(0)));
    for (auto _ : state) {
        cXForm x(c.in.get(), c.inCode, c.out.get(), c.outCode, icPerceptual, XFormFlags());
        benchmark::DoNotOptimize(x.IsValid());
    }
}

} // namespace

// 0: RGB_8 -> RGB_8, 1: RGB_16 -> CMYK_16, 2: RGB_8 -> Lab float.
BENCHMARK(BM_Ours)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LittleCMS)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildTransform)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
