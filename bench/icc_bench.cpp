// Opening ICC profiles and running device-link transforms: our engine and
// Little CMS on the same bytes, in the same run.
//
//   taskset -c 3 build/bin/bench_icc --benchmark_min_time=0.5
//
// Opening (the benchmark argument names the profile):
//   0  the built-in press profile (cmm/resources/cmyk.icc, CMYK, 598 KB:
//      "mft2" device-to-Lab tables, "mft1" Lab-to-device and gamut tables)
//   1  sRGB (cmm/tests/data/sRGB.icc, matrix/TRC)
//   2  Lab identity (cmm/tests/data/LCMSLABI.ICM, "mft2" tables shared
//      between tags)
// BM_OpenOurs reads the whole profile (every tag) from its bytes, as every
// file reader does. Little CMS reads tags on demand: BM_OpenLittleCMS opens
// from the bytes and reads every tag (the same work), BM_OpenLittleCMSLazy
// only opens (header and tag directory). BM_SaveOurs writes the opened
// profile back, as the file writers do.
//
// Device links (the argument names the link and the pixel formats):
//   0  RGB_8 -> CMYK_8    the link of sRGB -> press profile written by
//                         Little CMS (cmsTransform2DeviceLink, version 2:
//                         "mft2" with input curves, grid, output curves)
//   1  RGB_16 -> CMYK_16  the same link
//   2  RGB_8 -> CMYK_8    the same pair's link written by our engine
//                         (cProfile::CreateDeviceLink)
//   3  RGB_16 -> CMYK_16  our link
//   4  CMYK_8 -> CMYK_8   Little CMS's ink-limiting link (300 %)
//   5  CMYK_16 -> CMYK_16 the same
//   6  RGB_8 -> CMYK_8    Little CMS's link as version 4 ("mAB ")
//   7  RGB_16 -> CMYK_16  the same
//   8  RGB_8 -> RGB_8     Little CMS's link of sRGB -> Adobe RGB compatible
//                         (cmm/tests/data) as version 4 ("mAB ")
//   9  RGB_16 -> RGB_16   the same
//  10  RGB_8 -> RGB_8     the same pair's link as version 2 ("mft2")
//  11  RGB_16 -> RGB_16   the same
//  12  RGB_8 -> RGB_8     the same pair's version 4 link written from an
//                         8-bit transform: "curves, matrix, curves" (no grid)
//  13  RGB_16 -> RGB_16   the same
// Random pixels, 1 Mpx a buffer, one thread (CPU time).

#include "cmm/cProcessing.h"
#include "cmm/cXForm.h"

#include <QBuffer>
#include <QFile>

#include <benchmark/benchmark.h>
#include <lcms2.h>

#include <random>
#include <vector>

using namespace Nuvel::CMM;

namespace {

const int kPixels = 1 << 20;

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray ProfileBytes(int which)
{
    switch (which) {
    case 0: return ReadAll(QStringLiteral(CORVANTA_SOURCE_DIR "/cmm/resources/cmyk.icc"));
    case 1: return ReadAll(QStringLiteral(CORVANTA_SOURCE_DIR "/cmm/tests/data/sRGB.icc"));
    default: return ReadAll(QStringLiteral(CORVANTA_SOURCE_DIR "/cmm/tests/data/LCMSLABI.ICM"));
    }
}

QByteArray Saved(const cProfile& p)
{
    QBuffer b;
    p.Save(b);
    return b.data();
}

QByteArray SavedLcms(cmsHPROFILE h)
{
    cmsUInt32Number n = 0;
    if (!cmsSaveProfileToMem(h, nullptr, &n))
        return QByteArray();
    QByteArray b(int(n), '\0');
    cmsSaveProfileToMem(h, b.data(), &n);
    return b;
}

void BM_OpenOurs(benchmark::State& state)
{
    const QByteArray bytes = ProfileBytes(int(state.range(0)));
    for (auto _ : state) {
        cProfile p;
        bool ok = p.Load(reinterpret_cast<const unsigned char*>(bytes.constData()), (unsigned long)bytes.size());
        benchmark::DoNotOptimize(ok);
    }
}

void BM_OpenLittleCMS(benchmark::State& state)
{
    const QByteArray bytes = ProfileBytes(int(state.range(0)));
    for (auto _ : state) {
        cmsHPROFILE h = cmsOpenProfileFromMem(bytes.constData(), cmsUInt32Number(bytes.size()));
        for (cmsInt32Number i = 0; i < cmsGetTagCount(h); ++i)
            benchmark::DoNotOptimize(cmsReadTag(h, cmsGetTagSignature(h, cmsUInt32Number(i))));
        cmsCloseProfile(h);
    }
}

void BM_OpenLittleCMSLazy(benchmark::State& state)
{
    const QByteArray bytes = ProfileBytes(int(state.range(0)));
    for (auto _ : state) {
        cmsHPROFILE h = cmsOpenProfileFromMem(bytes.constData(), cmsUInt32Number(bytes.size()));
        benchmark::DoNotOptimize(h);
        cmsCloseProfile(h);
    }
}

void BM_SaveOurs(benchmark::State& state)
{
    const QByteArray bytes = ProfileBytes(int(state.range(0)));
    cProfile p;
    p.Load(reinterpret_cast<const unsigned char*>(bytes.constData()), (unsigned long)bytes.size());
    for (auto _ : state) {
        QBuffer b;
        benchmark::DoNotOptimize(p.Save(b));
    }
}

// ---- device links -------------------------------------------------------------------------

struct LinkCase {
    QByteArray link;
    CMM_PF inCode, outCode;
    cmsUInt32Number inType, outType;
    size_t inBytes, outBytes;
};

QByteArray LcmsRgbToPressLink(double version)
{
    const QByteArray press = ProfileBytes(0);
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE cmyk = cmsOpenProfileFromMem(press.constData(), cmsUInt32Number(press.size()));
    cmsHTRANSFORM t = cmsCreateTransform(srgb, TYPE_RGB_16, cmyk, TYPE_CMYK_16, INTENT_PERCEPTUAL, 0);
    cmsHPROFILE link = cmsTransform2DeviceLink(t, version, 0);
    QByteArray b = SavedLcms(link);
    cmsCloseProfile(link);
    cmsDeleteTransform(t);
    cmsCloseProfile(cmyk);
    cmsCloseProfile(srgb);
    return b;
}

QByteArray LcmsRgbToAdobeLink(double version, cmsUInt32Number type = TYPE_RGB_16)
{
    const QByteArray adobe = ReadAll(QStringLiteral(CORVANTA_SOURCE_DIR "/cmm/tests/data/compatibleWithAdobeRGB1998.icc"));
    const QByteArray srgbBytes = ProfileBytes(1);
    cmsHPROFILE srgb = cmsOpenProfileFromMem(srgbBytes.constData(), cmsUInt32Number(srgbBytes.size()));
    cmsHPROFILE out = cmsOpenProfileFromMem(adobe.constData(), cmsUInt32Number(adobe.size()));
    cmsHTRANSFORM t = cmsCreateTransform(srgb, type, out, type, INTENT_PERCEPTUAL, 0);
    cmsHPROFILE link = cmsTransform2DeviceLink(t, version, 0);
    QByteArray b = SavedLcms(link);
    cmsCloseProfile(link);
    cmsDeleteTransform(t);
    cmsCloseProfile(out);
    cmsCloseProfile(srgb);
    return b;
}

QByteArray OurRgbToPressLink()
{
    cProfile::ptr_t srgb = cProfile::Create_sRGB(), press = cProfile::Create_CMYK();
    cXForm x(srgb.get(), RGB_16, press.get(), CMYK_16, icPerceptual, XFormFlags());
    cProfile::ptr_t link = cProfile::CreateDeviceLink(*srgb, nullptr, x, 0);
    return link ? Saved(*link) : QByteArray();
}

QByteArray LcmsInkLimit()
{
    cmsHPROFILE h = cmsCreateInkLimitingDeviceLink(cmsSigCmykData, 300);
    QByteArray b = SavedLcms(h);
    cmsCloseProfile(h);
    return b;
}

LinkCase MakeLinkCase(int which)
{
    const bool wide = which & 1;
    const CMM_PF rgb = wide ? RGB_16 : RGB_8, cmyk = wide ? CMYK_16 : CMYK_8;
    const cmsUInt32Number lrgb = wide ? TYPE_RGB_16 : TYPE_RGB_8, lcmyk = wide ? TYPE_CMYK_16 : TYPE_CMYK_8;
    const size_t s = wide ? 2 : 1;
    switch (which) {
    case 0:
    case 1: return { LcmsRgbToPressLink(2.1), rgb, cmyk, lrgb, lcmyk, 3 * s, 4 * s };
    case 2:
    case 3: return { OurRgbToPressLink(), rgb, cmyk, lrgb, lcmyk, 3 * s, 4 * s };
    case 4:
    case 5: return { LcmsInkLimit(), cmyk, cmyk, lcmyk, lcmyk, 4 * s, 4 * s };
    case 8:
    case 9: return { LcmsRgbToAdobeLink(4.3), rgb, rgb, lrgb, lrgb, 3 * s, 3 * s };
    case 10:
    case 11: return { LcmsRgbToAdobeLink(2.1), rgb, rgb, lrgb, lrgb, 3 * s, 3 * s };
    case 12:
    case 13: return { LcmsRgbToAdobeLink(4.3, TYPE_RGB_8), rgb, rgb, lrgb, lrgb, 3 * s, 3 * s };
    default: return { LcmsRgbToPressLink(4.3), rgb, cmyk, lrgb, lcmyk, 3 * s, 4 * s };
    }
}

std::vector<uint8_t> RandomBytes(size_t n)
{
    std::vector<uint8_t> v(n);
    std::mt19937 rng(1);
    for (auto& b : v)
        b = uint8_t(rng());
    return v;
}

void BM_LinkOurs(benchmark::State& state)
{
    const LinkCase c = MakeLinkCase(int(state.range(0)));
    cProfile::ptr_t link(new cProfile);
    if (!link->Load(reinterpret_cast<const unsigned char*>(c.link.constData()), (unsigned long)c.link.size())) {
        state.SkipWithError("link not read");
        return;
    }
    cXForm::ptr_t x(new cXForm(link.get(), c.inCode, nullptr, c.outCode, icPerceptual, XFormFlags()));
    if (!x->IsValid()) {
        state.SkipWithError("no transform");
        return;
    }
    cInternalProcessing p(x.get());
    const std::vector<uint8_t> in = RandomBytes(size_t(kPixels) * c.inBytes);
    std::vector<uint8_t> out(size_t(kPixels) * c.outBytes);
    for (auto _ : state) {
        p.Do(in.data(), out.data(), kPixels);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPixels);
}

void BM_LinkLittleCMS(benchmark::State& state)
{
    const LinkCase c = MakeLinkCase(int(state.range(0)));
    cmsHPROFILE link = cmsOpenProfileFromMem(c.link.constData(), cmsUInt32Number(c.link.size()));
    cmsHTRANSFORM t = cmsCreateTransform(link, c.inType, nullptr, c.outType, INTENT_PERCEPTUAL, 0);
    if (!t) {
        state.SkipWithError("no transform");
        cmsCloseProfile(link);
        return;
    }
    const std::vector<uint8_t> in = RandomBytes(size_t(kPixels) * c.inBytes);
    std::vector<uint8_t> out(size_t(kPixels) * c.outBytes);
    for (auto _ : state) {
        cmsDoTransform(t, in.data(), out.data(), kPixels);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPixels);
    cmsDeleteTransform(t);
    cmsCloseProfile(link);
}

// Building the transform of a device link from the opened profile.
void BM_LinkBuildOurs(benchmark::State& state)
{
    const LinkCase c = MakeLinkCase(int(state.range(0)));
    cProfile::ptr_t link(new cProfile);
    link->Load(reinterpret_cast<const unsigned char*>(c.link.constData()), (unsigned long)c.link.size());
    for (auto _ : state) {
        cXForm x(link.get(), c.inCode, nullptr, c.outCode, icPerceptual, XFormFlags());
        benchmark::DoNotOptimize(x.IsValid());
    }
}

void BM_LinkBuildLittleCMS(benchmark::State& state)
{
    const LinkCase c = MakeLinkCase(int(state.range(0)));
    cmsHPROFILE link = cmsOpenProfileFromMem(c.link.constData(), cmsUInt32Number(c.link.size()));
    for (auto _ : state) {
        cmsHTRANSFORM t = cmsCreateTransform(link, c.inType, nullptr, c.outType, INTENT_PERCEPTUAL, 0);
        benchmark::DoNotOptimize(t);
        cmsDeleteTransform(t);
    }
    cmsCloseProfile(link);
}

} // namespace

BENCHMARK(BM_OpenOurs)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenLittleCMS)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenLittleCMSLazy)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveOurs)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LinkOurs)->DenseRange(0, 13)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinkLittleCMS)->DenseRange(0, 13)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinkBuildOurs)->DenseRange(0, 13)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LinkBuildLittleCMS)->DenseRange(0, 13)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
