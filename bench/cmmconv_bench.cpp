// Colour-transformed copy of a 24-megapixel RGBA 8-bit plane between two RGB
// profiles (sRGB to Adobe RGB compatible, icc-profiles-free), on every core
// and on one thread, against Little CMS 2 on the same pixels: in process
// (cmsDoTransform, one thread, default optimisation) and as `tificc`
// (liblcms2-utils) on the same image written as an uncompressed TIFF, which
// adds the file's reading and writing.
//   build/bin/bench_cmmconv --benchmark_min_time=1
#include "colorstorage/CMMPixelFormat.h"
#include "cmm/cProfile.h"
#include "colorstorage/ColorTransfer.h"
#include "datastorage/PixelExchange.h"
#include "datastorage/Transfer.h"

#include <benchmark/benchmark.h>
#include <lcms2.h>
#include <tiffio.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <random>
#include <string>
#include <vector>

using namespace Nuvel;
using namespace Nuvel::DataStorage;

namespace {

// Two pieces of data feed the runs: one block of random rows and a source plane filled from it,
// both built on first use and kept for the rest of the process. The plane runs share that plane
// and differ in how the thread count is chosen. The Little CMS run expands the same rows into a
// flat buffer, and the tificc run writes them to a temporary TIFF and starts a process in each
// iteration. Setup stays outside the timed loops, and a missing profile or program skips the run
// instead of ending the program.
const char* const kIn = "/usr/share/color/icc/sRGB.icc";
const char* const kOut = "/usr/share/color/icc/compatibleWithAdobeRGB1998.icc";
const ISize kSize(6000, 4000);

// 64 rows of random RGBA pixels, repeated down the image.
const std::vector<uint8_t>& Rows()
{
    // The lambda runs once, on the first call, and later calls return the same vector. With the
    // fixed seed the pixels are the same in each run of the program. The block takes 6000 * 4 * 64
    // = 1,536,000 bytes.
    static const std::vector<uint8_t> rows = [] {
        std::vector<uint8_t> b(size_t(kSize.width) * 4 * 64);
        std::mt19937 rng(1);
        for (auto& v : b)
            v = uint8_t(rng());
        return b;
    }();
    return rows;
}

struct Planes {
    CMM::cProfile::ptr_t in, out;
    PixelPlane src;
    bool ok = false;
    Planes()
        : in(new CMM::cProfile)
        , out(new CMM::cProfile)
    {
        // On a failed load the constructor leaves early with ok still false and src empty, so
        // callers must test ok before they touch the plane.
        if (!in->Load(QString::fromLatin1(kIn)) || !out->Load(QString::fromLatin1(kOut)))
            return;
        const PixelFormat f = CMM_PF2PixelFormat(CMM::RGBA_8);
        src = PixelPlane(f, kSize, in);
        // Each step hands over one band of 64 rows from the same block. 4000 rows make 62 full
        // bands, and the last one starts at y = 3968 with 32 image rows left.
        for (int y = 0; y < kSize.height; y += 64)
            setData(src, IRect(0, y, kSize.width, y + 64), Rows().data(), kSize.width * 4, f);
        ok = true;
    }
};

Planes& Source()
{
    // Built by whichever benchmark asks first, so loading the profiles and filling 24 megapixels
    // happen before that benchmark's loop and are not timed.
    static Planes p;
    return p;
}

void TransformedCopy(benchmark::State& state, int threads)
{
    Planes& p = Source();
    if (!p.ok) {
        state.SkipWithError("icc-profiles-free is not installed");
        return;
    }
    const PixelFormat f = CMM_PF2PixelFormat(CMM::RGBA_8);
    for (auto _ : state) {
        // The destination is made anew in each iteration, so its construction counts in the
        // measured time. It carries the output profile, and the source plane carries the input
        // one.
        PixelPlane dst(f, kSize, p.out);
        // Zero leaves the threading to copyColorMatched; another value goes to copyWithThreads as
        // the thread count.
        if (threads == 0) {
            copyColorMatched(dst, p.src, p.src.rect(), IPoint(0, 0));
        } else {
            // The colour channels as copyColorMatched converts them, then alpha.
            const auto t = tGetProcessingCMM(p.src, dst);
            copyWithThreads(dst, p.src, t.get(), p.src.rect(), IPoint(0, 0), threads);
            copy(dst, p.src, ChannelSet(1u, int(chAlpha)), p.src.rect(), IPoint(0, 0));
        }
        benchmark::DoNotOptimize(dst);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kSize.width) * kSize.height);
}

void BM_TransformedCopy24MP(benchmark::State& state) { TransformedCopy(state, 0); }
void BM_TransformedCopy24MP_OneThread(benchmark::State& state) { TransformedCopy(state, 1); }

void BM_LittleCMS24MP(benchmark::State& state)
{
    cmsHPROFILE in = cmsOpenProfileFromFile(kIn, "r"), out = cmsOpenProfileFromFile(kOut, "r");
    if (!in || !out) {
        state.SkipWithError("icc-profiles-free is not installed");
        return;
    }
    // The flag makes Little CMS carry alpha over to the output, which it otherwise leaves
    // unwritten, so this run too delivers all four channels.
    cmsHTRANSFORM t = cmsCreateTransform(in, TYPE_RGBA_8, out, TYPE_RGBA_8, INTENT_PERCEPTUAL, cmsFLAGS_COPY_ALPHA);
    std::vector<uint8_t> src(size_t(kSize.width) * kSize.height * 4), dst(src.size());
    // The block is repeated until the 96,000,000 bytes are full. The min cuts the last copy: after
    // 62 whole blocks 768,000 bytes remain, half a block.
    for (size_t o = 0; o < src.size(); o += Rows().size())
        std::copy(Rows().begin(), Rows().begin() + std::min(Rows().size(), src.size() - o), src.begin() + o);
    for (auto _ : state) {
        cmsDoTransform(t, src.data(), dst.data(), cmsUInt32Number(kSize.width) * cmsUInt32Number(kSize.height));
        benchmark::DoNotOptimize(dst.data());
    }
    cmsDeleteTransform(t);
    cmsCloseProfile(in);
    cmsCloseProfile(out);
    state.SetItemsProcessed(state.iterations() * int64_t(kSize.width) * kSize.height);
}

bool WriteRgbaTiff(const std::string& path)
{
    TIFF* t = TIFFOpen(path.c_str(), "w");
    if (!t)
        return false;
    const uint16_t extra = EXTRASAMPLE_UNASSALPHA;
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(kSize.width));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(kSize.height));
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(4));
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
    // RGB accounts for three of the four samples. This tag declares the fourth as alpha that is
    // not multiplied into the colours; it takes a count and a pointer to that many values.
    TIFFSetField(t, TIFFTAG_EXTRASAMPLES, uint16_t(1), &extra);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB));
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, uint32_t(64));
    bool ok = true;
    for (int y = 0; y < kSize.height && ok; ++y)
        ok = TIFFWriteScanline(t, const_cast<uint8_t*>(&Rows()[size_t(y % 64) * kSize.width * 4]), uint32_t(y), 0) >= 0;
    TIFFClose(t);
    return ok;
}

void BM_Tificc24MP(benchmark::State& state)
{
    const QString tificc = QStandardPaths::findExecutable(QStringLiteral("tificc"));
    QTemporaryDir dir;
    const std::string in = dir.filePath(QStringLiteral("in.tif")).toStdString();
    if (tificc.isEmpty() || !dir.isValid() || !WriteRgbaTiff(in)) {
        state.SkipWithError("tificc (liblcms2-utils) or a temporary folder is missing");
        return;
    }
    // -t0 selects the perceptual intent, the same as INTENT_PERCEPTUAL in the Little CMS run.
    const QStringList args = { QStringLiteral("-t0"), QStringLiteral("-i") + QString::fromLatin1(kIn),
        QStringLiteral("-o") + QString::fromLatin1(kOut), QString::fromStdString(in), dir.filePath(QStringLiteral("out.tif")) };
    for (auto _ : state) {
        QProcess p;
        p.start(tificc, args);
        // The wait is limited to two minutes per run. It also returns false when the process could
        // not start, so that case ends here too.
        if (!p.waitForFinished(120000) || p.exitCode() != 0) {
            state.SkipWithError("tificc failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kSize.width) * kSize.height);
}

} // namespace

// Wall time is used because the CPU time of the calling thread would miss work done in other
// threads or, for tificc, in a child process.
BENCHMARK(BM_TransformedCopy24MP)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TransformedCopy24MP_OneThread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LittleCMS24MP)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Tificc24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
