// A whole 16-bit RGB image converted between two profiles by our plane
// conversion (copyColorMatched through GetProcessingCMM, the transform with
// its precalculated table) and by Little CMS 2's `tificc` (liblcms2-utils)
// on the same TIFF. Outputs are compared as Lab through the output profile
// (CIE 1976 colour difference).

#include "colorstorage/CMMPixelFormat.h"
#include "cmm/cProfile.h"
#include "colorstorage/ColorTransfer.h"
#include "datastorage/PixelExchange.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <lcms2.h>
#include <tiffio.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

using namespace Nuvel;
using namespace Nuvel::DataStorage;

namespace {

const char* const kData = CORVANTA_SOURCE_DIR "/cmm/tests/data/";

// A 16-bit RGB image: every node of a 17-point grid, then random pixels.
std::vector<uint16_t> TestPixels(int w, int h)
{
    std::vector<uint16_t> px(size_t(w) * h * 3);
    std::mt19937 rng(5);
    size_t i = 0;
    for (int r = 0; r < 17; ++r)
        for (int g = 0; g < 17; ++g)
            for (int b = 0; b < 17; ++b) {
                px[i++] = uint16_t(std::min(65535, r * 4096));
                px[i++] = uint16_t(std::min(65535, g * 4096));
                px[i++] = uint16_t(std::min(65535, b * 4096));
            }
    for (; i < px.size(); ++i)
        px[i] = uint16_t(rng());
    return px;
}

bool WriteTiff(const std::string& path, const std::vector<uint16_t>& px, int w, int h)
{
    TIFF* t = TIFFOpen(path.c_str(), "w");
    if (!t)
        return false;
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(w));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(h));
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3));
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(16));
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB));
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, uint32_t(16));
    bool ok = true;
    for (int y = 0; y < h && ok; ++y)
        ok = TIFFWriteScanline(t, const_cast<uint16_t*>(&px[size_t(y) * w * 3]), uint32_t(y), 0) >= 0;
    TIFFClose(t);
    return ok;
}

// The pixels of a 16-bit contiguous RGB TIFF of w x h; empty otherwise.
std::vector<uint16_t> ReadTiff(const std::string& path, int w, int h)
{
    std::vector<uint16_t> px;
    TIFF* t = TIFFOpen(path.c_str(), "r");
    if (!t)
        return px;
    uint32_t tw = 0, th = 0;
    uint16_t spp = 0, bps = 0, planar = PLANARCONFIG_CONTIG;
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &tw);
    TIFFGetField(t, TIFFTAG_IMAGELENGTH, &th);
    TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &spp);
    TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &bps);
    TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &planar);
    if (int(tw) == w && int(th) == h && spp == 3 && bps == 16 && planar == PLANARCONFIG_CONTIG
        && TIFFScanlineSize(t) == tmsize_t(w) * 6) {
        px.resize(size_t(w) * h * 3);
        for (int y = 0; y < h; ++y)
            if (TIFFReadScanline(t, &px[size_t(y) * w * 3], uint32_t(y), 0) < 0) {
                px.clear();
                break;
            }
    }
    TIFFClose(t);
    return px;
}

struct TificcPair {
    const char* name;
    const char* in;
    const char* out;
    const char* precalc; // tificc's option: -c1 its default table, -c0 exact
    double meanDE, maxDE;
};

class TificcImage : public ::testing::TestWithParam<TificcPair> {};

} // namespace

TEST_P(TificcImage, PlaneConversionMatchesTificc)
{
    const TificcPair& c = GetParam();
    const QString tificc = QStandardPaths::findExecutable(QStringLiteral("tificc"));
    ASSERT_FALSE(tificc.isEmpty()) << "tificc (liblcms2-utils) is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const int w = 160, h = 64;
    const std::vector<uint16_t> px = TestPixels(w, h);
    const std::string in = dir.filePath(QStringLiteral("in.tif")).toStdString();
    const std::string out = dir.filePath(QStringLiteral("out.tif")).toStdString();
    ASSERT_TRUE(WriteTiff(in, px, w, h));

    const QString inProfile = QString::fromLatin1(kData) + QLatin1String(c.in);
    const QString outProfile = QString::fromLatin1(kData) + QLatin1String(c.out);
    QProcess p;
    p.start(tificc,
        { QString::fromLatin1(c.precalc), QStringLiteral("-t0"), QStringLiteral("-w16"),
            QStringLiteral("-i") + inProfile, QStringLiteral("-o") + outProfile, QString::fromStdString(in),
            QString::fromStdString(out) });
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const std::vector<uint16_t> ref = ReadTiff(out, w, h);
    ASSERT_EQ(ref.size(), px.size());

    // Ours: a plane in the input profile copied into one in the output profile.
    CMM::cProfile::ptr_t pin(new CMM::cProfile), pout(new CMM::cProfile);
    ASSERT_TRUE(pin->Load(inProfile));
    ASSERT_TRUE(pout->Load(outProfile));
    const PixelFormat rgb16 = CMM_PF2PixelFormat(CMM::RGB_16);
    PixelPlane src(rgb16, ISize(w, h), pin), dst(rgb16, ISize(w, h), pout);
    setData(src, src.rect(), px.data(), unsigned(w * 6), rgb16);
    ASSERT_TRUE(tGetProcessingCMM(src, dst));
    copyColorMatched(dst, src, src.rect(), IPoint(0, 0));
    std::vector<uint16_t> ours(px.size());
    getData(dst, dst.rect(), ours.data(), unsigned(w * 6), rgb16);

    // Both measured through the output profile with Little CMS.
    const std::string outPath = outProfile.toStdString();
    cmsHPROFILE measured = cmsOpenProfileFromFile(outPath.c_str(), "r");
    ASSERT_NE(measured, nullptr);
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsHTRANSFORM toLab = cmsCreateTransform(measured, TYPE_RGB_16, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC,
        cmsFLAGS_NOOPTIMIZE);
    ASSERT_NE(toLab, nullptr);
    std::vector<cmsCIELab> a(size_t(w) * h), b(size_t(w) * h);
    cmsDoTransform(toLab, ours.data(), a.data(), cmsUInt32Number(w * h));
    cmsDoTransform(toLab, ref.data(), b.data(), cmsUInt32Number(w * h));
    double sum = 0, worst = 0;
    int worstAt = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const double d = cmsDeltaE(&a[i], &b[i]);
        sum += d;
        if (d > worst) {
            worst = d;
            worstAt = int(i);
        }
    }
    cmsDeleteTransform(toLab);
    cmsCloseProfile(lab);
    cmsCloseProfile(measured);
    const double mean = sum / double(a.size());
    EXPECT_LE(mean, c.meanDE) << "worst " << worst << " at pixel " << worstAt;
    EXPECT_LE(worst, c.maxDE) << "at pixel " << worstAt << ", mean " << mean;
    // The two are not trivially equal to the input: a conversion happened.
    EXPECT_FALSE(ref == px);
}

// Our plane conversion precalculates a 33-point table with prelinearisation
// curves in front of it. Against the exact conversion (-c0) that keeps the
// worst pixel within 0.6 and 1.6 (measured: mean 0.013 and 0.035, worst 0.60
// and 1.56, the latter in the deep blue of the L* curve). tificc's default
// table (-c1) has no such curves at 16 bits and errs in the shadows, where
// ours does not: measured against it mean 0.016 and 0.032, worst 1.63 and
// 1.22.
INSTANTIATE_TEST_SUITE_P(Profiles, TificcImage,
    ::testing::Values(
        TificcPair { "sRGB_to_AdobeRGB", "sRGB.icc", "compatibleWithAdobeRGB1998.icc", "-c1", 0.05, 1.8 },
        TificcPair { "AdobeRGB_to_LStarRGB", "compatibleWithAdobeRGB1998.icc", "LStar-RGB.icc", "-c1", 0.05, 1.4 },
        TificcPair { "sRGB_to_AdobeRGB_exact", "sRGB.icc", "compatibleWithAdobeRGB1998.icc", "-c0", 0.02, 0.7 },
        TificcPair { "AdobeRGB_to_LStarRGB_exact", "compatibleWithAdobeRGB1998.icc", "LStar-RGB.icc", "-c0", 0.05,
            1.7 }),
    [](const ::testing::TestParamInfo<TificcPair>& i) { return std::string(i.param.name); });
