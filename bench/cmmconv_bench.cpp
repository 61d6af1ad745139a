// Colour-transformed copy of a 24-megapixel RGBA 8-bit plane between two RGB
// profiles (sRGB to Adobe RGB compatible, icc-profiles-free). Compare with
// Little CMS by hand on the same image, e.g.
//   tificc -i /usr/share/color/icc/sRGB.icc
//          -o /usr/share/color/icc/compatibleWithAdobeRGB1998.icc in.tif out.tif
#include "cmm/CMMPixelFormat.h"
#include "cmm/cProfile.h"
#include "datastorage/ColorTransfer.h"
#include "datastorage/PixelExchange.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

using namespace Nuvel;
using namespace Nuvel::DataStorage;

static void BM_TransformedCopy24MP(benchmark::State& state)
{
    CMM::cProfile::ptr_t in(new CMM::cProfile), out(new CMM::cProfile);
    if (!in->Load(QStringLiteral("/usr/share/color/icc/sRGB.icc"))
        || !out->Load(QStringLiteral("/usr/share/color/icc/compatibleWithAdobeRGB1998.icc"))) {
        state.SkipWithError("icc-profiles-free is not installed");
        return;
    }
    const ISize size(6000, 4000);
    const PixelFormat f = CMM_PF2PixelFormat(CMM::RGBA_8);
    PixelPlane src(f, size, in);
    std::vector<uint8_t> buf(size_t(size.width) * 4 * 64);
    std::mt19937 rng(1);
    for (auto& b : buf)
        b = uint8_t(rng());
    for (int y = 0; y < size.height; y += 64)
        setData(src, IRect(0, y, size.width, y + 64), buf.data(), size.width * 4, f);
    for (auto _ : state) {
        PixelPlane dst(f, size, out);
        copyColorMatched(dst, src, src.rect(), IPoint(0, 0));
        benchmark::DoNotOptimize(dst);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(size.width) * size.height);
}
BENCHMARK(BM_TransformedCopy24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
