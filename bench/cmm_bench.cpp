// Colour transforms: pixels per second of our engine and of Little CMS on
// the same profiles, formats, intent and pixels, in the same run.
//
//   build/bin/bench_cmm --benchmark_min_time=1
//
// Paths (the benchmark argument):
//   0  RGB_8 -> RGB_8     sRGB -> a gamma 2.2 wide RGB (matrix-shapers:
//                         ours the joined matrix-shaper's run, Little CMS
//                         its 8-bit matrix-shaper optimisation)
//   1  RGB_16 -> CMYK_16  sRGB -> the built-in press profile (LUT)
//   2  RGB_8 -> Lab_FLT   sRGB -> Lab D50
//   3  Lab_FLT -> RGB_8   Lab D50 -> sRGB
//   4  RGB_8 -> CMYK_8    sRGB -> the built-in press profile (both a
//                         precalculated grid: ours the 8-bit link run)
//   5  RGB_8 -> RGB_8     path 0's profiles through a precalculated grid
//                         (ours with ForceGrid; Little CMS as in path 0)
//   6  RGB_16 -> RGB_16   path 0's profiles in 16 bits (ours the joined
//                         matrix-shaper's run; Little CMS its 16-bit
//                         optimisation, a grid)
//   7  RGB_16 -> RGB_16   path 6 through our grid forced with ForceGrid
//   8  RGB_8 -> Gray_8    sRGB -> the default grey (gamma 2.0, D50): both a
//                         precalculated grid (ours sampled in double
//                         precision, behind prelinearisation curves)
//   9  RGB_16 -> Gray_16  path 8 in 16 bits (ours a grid of 49 nodes)
//  10  RGB_8 -> RGB_8     an RGB LUT profile made by Little CMS (version 4,
//                         lutAtoB/lutBtoA) -> sRGB, what `--to-srgb` does
//                         with a scanner's or camera's profile (ours: the
//                         black points compensated, the grid sampled with
//                         the connection-space colour in double precision)
//  11  Gray_8 -> RGB_8    the default grey -> sRGB (ours a grid of 255 nodes)
//  18  Lab_8 -> RGB_8     ITULab.icc (icc-profiles-free; a Lab profile
//                         whose table reads the ITU encoding) -> sRGB, what
//                         `--to-srgb` does with a CIELab TIFF tagged with it
//                         (ours each colour through the table and sRGB in
//                         double precision, no grid)
//  19  Lab_16 -> RGB_16   path 18 in 16 bits
//  20  Lab_8 -> RGB_8     path 18 through our grid forced with ForceGrid
//                         (the grid this path had before)
//  21  Lab_16 -> RGB_16   path 19 through our grid forced with ForceGrid
//  12  RGB_8 -> RGB_8     sRGB -> CineonLog_M.icc (icc-profiles-free), an
//                         output curve of 256 entries with flat runs at both
//                         ends (ours the joined matrix-shaper's run, its
//                         output curves reversed into 4096 entries)
//  13  RGB_16 -> RGB_16   path 12 in 16 bits
//  14  RGB_8 -> RGB_8     path 10's LUT profile -> CineonLog_M_Knee_10.icc:
//                         a grid whose grey ramp ends below white (its
//                         curves step to white at their last entry)
//  15  Lab_8 -> CMYK_8    Lab D50 -> the press profile (ours a grid of 65
//                         nodes, trilinear; Little CMS 33, tetrahedral)
//  16  RGB_8 -> RGB_8     sRGB -> an RGB LUT profile made by Little CMS
//                         (version 2, lut16): into an output's table, behind
//                         prelinearisation curves
//  17  RGB_8 -> CMYK_8    path 10's profile -> the press profile (ours: the
//                         black points compensated, the output's found by its
//                         round trip; Little CMS without compensation)
// Each runs on one thread (CPU time) and on every core of the process's
// CPU affinity (`taskset -c 0-3` runs four Google Benchmark threads, one
// buffer of 1 Mpx each, wall time; items_per_second is the sum over the
// threads).
// Ours is measured twice: the engine's run loop (cInternalProcessing) and
// the processing object the storage's conversions use (GetXFormProcessing).
// Little CMS runs with its default optimisation (a precalculated device
// link, as ours). The input is random pixels: no two neighbours alike, so
// neither engine's last-pixel cache helps; that is the worst case.
//
// The profiles are the engine's built-ins, saved and handed to Little CMS as
// bytes, so both engines see the very same data.

#include "cmm/cGammaTable.h"
#include "cmm/cProcessing.h"
#include "cmm/cXForm.h"
#include "colorstorage/GetProcessingCMM.h"
#include "colorstorage/tests/LittleCmsLutProfile.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>

#include <benchmark/benchmark.h>
#include <lcms2.h>

#include <random>
#include <sched.h>
#include <thread>
#include <vector>

using namespace Nuvel::CMM;

namespace {

const int kPixels = 1 << 20;
// The paths of the header, 0 .. kPaths - 1.
const int kPaths = 22;

cProfile::ptr_t WideRGB()
{
    sCIExyY white(0.3127f, 0.3290f, 1.f);
    sCIExyYTriple prim = { sCIExyY(0.64f, 0.33f, 1), sCIExyY(0.21f, 0.71f, 1), sCIExyY(0.15f, 0.06f, 1) };
    const float g = 2.2f;
    cGammaTable c[3];
    c[0].Build(1024, 1, &g);
    c[1] = c[2] = c[0];
    return cProfile::CreateRGB(&white, &prim, c);
}

cProfile::ptr_t DefaultGrey()
{
    sCIExyY d50;
    d50.Set(D50XYZ());
    const float two = 2.0f;
    cGammaTable g;
    g.Build(256, 1, &two);
    return cProfile::CreateGray(&d50, &g);
}

cProfile::ptr_t LutRGB(double version = 4.3)
{
    const QByteArray bytes = Nuvel::TestProfiles::LittleCmsLutProfile(version);
    cProfile::ptr_t p(new cProfile);
    p->Load(reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<unsigned long>(bytes.size()));
    return p;
}

// A profile of icc-profiles-free (scripts/install-deps.sh); an empty one
// when it cannot be read.
cProfile::ptr_t CorpusProfile(const char* name)
{
    cProfile::ptr_t p(new cProfile);
    if (!p->Load(QStringLiteral("/usr/share/color/icc/") + QLatin1String(name)))
        return cProfile::ptr_t(new cProfile);
    return p;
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
    case 0: return { cProfile::Create_sRGB(), WideRGB(), RGB_8, RGB_8, TYPE_RGB_8, TYPE_RGB_8, 3, 3 };
    case 1: return { cProfile::Create_sRGB(), cProfile::Create_CMYK(), RGB_16, CMYK_16, TYPE_RGB_16, TYPE_CMYK_16, 6, 8 };
    case 2: return { cProfile::Create_sRGB(), cProfile::CreateLab(nullptr), RGB_8, Lab_FLT, TYPE_RGB_8, TYPE_Lab_FLT, 3, 12 };
    case 4: return { cProfile::Create_sRGB(), cProfile::Create_CMYK(), RGB_8, CMYK_8, TYPE_RGB_8, TYPE_CMYK_8, 3, 4 };
    case 5: return { cProfile::Create_sRGB(), WideRGB(), RGB_8, RGB_8, TYPE_RGB_8, TYPE_RGB_8, 3, 3 };
    case 6:
    case 7: return { cProfile::Create_sRGB(), WideRGB(), RGB_16, RGB_16, TYPE_RGB_16, TYPE_RGB_16, 6, 6 };
    case 8: return { cProfile::Create_sRGB(), DefaultGrey(), RGB_8, Gray_8, TYPE_RGB_8, TYPE_GRAY_8, 3, 1 };
    case 9: return { cProfile::Create_sRGB(), DefaultGrey(), RGB_16, Gray_16, TYPE_RGB_16, TYPE_GRAY_16, 6, 2 };
    case 10: return { LutRGB(), cProfile::Create_sRGB(), RGB_8, RGB_8, TYPE_RGB_8, TYPE_RGB_8, 3, 3 };
    case 11: return { DefaultGrey(), cProfile::Create_sRGB(), Gray_8, RGB_8, TYPE_GRAY_8, TYPE_RGB_8, 1, 3 };
    case 12:
        return { cProfile::Create_sRGB(), CorpusProfile("CineonLog_M.icc"), RGB_8, RGB_8, TYPE_RGB_8, TYPE_RGB_8, 3, 3 };
    case 13:
        return { cProfile::Create_sRGB(), CorpusProfile("CineonLog_M.icc"), RGB_16, RGB_16, TYPE_RGB_16, TYPE_RGB_16, 6,
            6 };
    case 14:
        return { LutRGB(), CorpusProfile("CineonLog_M_Knee_10.icc"), RGB_8, RGB_8, TYPE_RGB_8, TYPE_RGB_8, 3, 3 };
    case 15: return { cProfile::CreateLab(nullptr), cProfile::Create_CMYK(), Lab_8, CMYK_8, TYPE_Lab_8, TYPE_CMYK_8, 3, 4 };
    case 16: return { cProfile::Create_sRGB(), LutRGB(2.1), RGB_8, RGB_8, TYPE_RGB_8, TYPE_RGB_8, 3, 3 };
    case 17: return { LutRGB(), cProfile::Create_CMYK(), RGB_8, CMYK_8, TYPE_RGB_8, TYPE_CMYK_8, 3, 4 };
    case 18:
    case 20:
        return { CorpusProfile("ITULab.icc"), cProfile::Create_sRGB(), Lab_8, RGB_8, TYPE_Lab_8, TYPE_RGB_8, 3, 3 };
    case 19:
    case 21:
        return { CorpusProfile("ITULab.icc"), cProfile::Create_sRGB(), Lab_16, RGB_16, TYPE_Lab_16, TYPE_RGB_16, 6, 6 };
    case 3:
    default:
        return { cProfile::CreateLab(nullptr), cProfile::Create_sRGB(), Lab_FLT, RGB_8, TYPE_Lab_FLT, TYPE_RGB_8, 12, 3 };
    }
}

// Random pixels; float Lab inputs as L 0..100, a and b -100..100.
std::vector<uint8_t> Input(const Case& c)
{
    std::vector<uint8_t> v(size_t(kPixels) * c.inBytes);
    std::mt19937 rng(1);
    if (c.inCode == Lab_FLT) {
        float* f = reinterpret_cast<float*>(v.data());
        for (size_t i = 0; i < size_t(kPixels); ++i) {
            f[3 * i] = float(rng() % 10001) / 100.f;
            f[3 * i + 1] = float(rng() % 20001) / 100.f - 100.f;
            f[3 * i + 2] = float(rng() % 20001) / 100.f - 100.f;
        }
        return v;
    }
    for (auto& b : v)
        b = uint8_t(rng());
    return v;
}

void Run(benchmark::State& state, const cProcessing& p, const Case& c)
{
    const std::vector<uint8_t> in = Input(c);
    std::vector<uint8_t> out(size_t(kPixels) * c.outBytes);
    for (auto _ : state) {
        p.Do(in.data(), out.data(), kPixels);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPixels);
}

XFormFlags FlagsOf(int which)
{
    return which == 5 || which == 7 || which == 20 || which == 21 ? XFormFlags(ForceGrid) : XFormFlags();
}

void BM_Ours(benchmark::State& state)
{
    const Case c = MakeCase(int(state.range(0)));
    cXForm::ptr_t x(new cXForm(c.in.get(), c.inCode, c.out.get(), c.outCode, icPerceptual, FlagsOf(int(state.range(0)))));
    if (!x->IsValid()) {
        state.SkipWithError("the transform cannot be built (a profile of icc-profiles-free missing?)");
        return;
    }
    cInternalProcessing p(x.get());
    Run(state, p, c);
}

void BM_OursStorage(benchmark::State& state)
{
    const Case c = MakeCase(int(state.range(0)));
    cXForm::ptr_t x(new cXForm(c.in.get(), c.inCode, c.out.get(), c.outCode, icPerceptual, FlagsOf(int(state.range(0)))));
    if (!x->IsValid()) {
        state.SkipWithError("the transform cannot be built (a profile of icc-profiles-free missing?)");
        return;
    }
    const Nuvel::SmartPtr<cProcessing> p = Nuvel::DataStorage::GetXFormProcessing(x.get());
    Run(state, *p, c);
}

void BM_LittleCMS(benchmark::State& state)
{
    const Case c = MakeCase(int(state.range(0)));
    cmsHPROFILE a = ToLcms(*c.in), b = ToLcms(*c.out);
    cmsHTRANSFORM t = a && b ? cmsCreateTransform(a, c.inType, b, c.outType, INTENT_PERCEPTUAL, 0) : nullptr;
    if (!t) {
        if (a)
            cmsCloseProfile(a);
        if (b)
            cmsCloseProfile(b);
        state.SkipWithError("Little CMS cannot build the transform");
        return;
    }
    const std::vector<uint8_t> in = Input(c);
    std::vector<uint8_t> out(size_t(kPixels) * c.outBytes);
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
    const Case c = MakeCase(int(state.range(0)));
    for (auto _ : state) {
        cXForm x(c.in.get(), c.inCode, c.out.get(), c.outCode, icPerceptual, FlagsOf(int(state.range(0))));
        benchmark::DoNotOptimize(x.IsValid());
    }
}

// Every path on one thread (CPU time: a shared machine's other work does
// not count) and on every core (wall time, the sum of the threads' pixels).
void OneThread(benchmark::internal::Benchmark* b)
{
    b->DenseRange(0, kPaths - 1)->Unit(benchmark::kMillisecond);
}

// The cores of the process's CPU affinity (taskset), so that pinning to N
// cores runs N threads.
int AffinityCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

void AllCores(benchmark::internal::Benchmark* b)
{
    const int cores = AffinityCores();
    b->DenseRange(0, kPaths - 1)->Unit(benchmark::kMillisecond)->UseRealTime()->Threads(cores);
}

} // namespace

BENCHMARK(BM_Ours)->Apply(OneThread);
BENCHMARK(BM_OursStorage)->Apply(OneThread);
BENCHMARK(BM_LittleCMS)->Apply(OneThread);
BENCHMARK(BM_Ours)->Apply(AllCores);
BENCHMARK(BM_OursStorage)->Apply(AllCores);
BENCHMARK(BM_LittleCMS)->Apply(AllCores);
BENCHMARK(BM_BuildTransform)->DenseRange(0, kPaths - 1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
