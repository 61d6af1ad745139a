// Pictures converted into a Cineon log output profile (icc-profiles-free)
// by our plane conversion (copyColorMatched, the transform cache's default
// intent and flags) and by Little CMS 2's `tificc` (liblcms2-utils) on the
// same TIFF, 8 and 16 bits, both measured against Little CMS's float
// pipeline without optimisation (what `transicc` prints). Ours must come at
// least as close to that exact value as `tificc`, beside one rounding of
// the output (half a level at 8 bits, a sixteenth of an 8-bit level at 16).
// The output's curve has flat runs at both ends (below its black code and
// above its white code); samples whose exact value lies on a run are left
// out (any code of the run is that colour).
// - From a curve-and-matrix input (the joined matrix-shaper, no grid) the
//   near-black colours: the reversed output curve takes 0 to the run of
//   zeros' last entry and is fine enough beside it (it took 0 to the run's
//   start and came out up to 23 levels low at 8 bits, 5444 at 16).
// - From RGB tables made by Little CMS (the version 4 one compensates black
//   by itself in a perceptual transform, so `tificc -b`) the near-white
//   colours: the white of the table comes out below the output's top run;
//   the grid's curves step to white at their last entry (without curves the
//   white fix's step lay across the grid's last cell: up to 71 levels at 8
//   bits where tificc is 1.3).

#include "cmm/PixelFormat.h"
#include "cmm/cProfile.h"
#include "cmm/cXForm.h"
#include "colorstorage/CMMPixelFormat.h"
#include "colorstorage/ColorTransfer.h"
#include "colorstorage/GetProcessingCMM.h"
#include "colorstorage/XFormCache.h"
#include "colorstorage/tests/LittleCmsLutProfile.h"
#include "datastorage/PixelExchange.h"

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <lcms2.h>
#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

using namespace Nuvel;
using namespace Nuvel::DataStorage;
namespace C = Nuvel::CMM;

namespace {

const char* const kCineonCorpusFolder = "/usr/share/color/icc/";

// The samples of the test picture (0..255, times 257 at 16 bits): every
// grey; a cube near black; near white, every grey of the grid's last two
// cells alone and with one channel at white.
std::vector<uint16_t> CineonTestSamples(bool sixteen)
{
    const int scale = sixteen ? 257 : 1;
    std::vector<uint16_t> px;
    auto add = [&px](int r, int g, int b) {
        px.push_back(uint16_t(r));
        px.push_back(uint16_t(g));
        px.push_back(uint16_t(b));
    };
    for (int v = 0; v <= 255; ++v)
        add(v * scale, v * scale, v * scale);
    if (sixteen)
        for (int v = 1; v < 2048; ++v)
            add(v, v, v);
    for (int r = 0; r < 16; ++r)
        for (int g = 0; g < 16; ++g)
            for (int b = 0; b < 16; ++b)
                add(r * scale, g * scale, b * scale);
    for (int v = 232; v < 255; ++v) {
        add(255 * scale, v * scale, v * scale);
        add(v * scale, 255 * scale, v * scale);
        add(v * scale, v * scale, 255 * scale);
    }
    return px;
}

bool WriteCineonTestTiff(const std::string& path, const std::vector<uint16_t>& px, int w, int h, bool sixteen)
{
    TIFF* t = TIFFOpen(path.c_str(), "w");
    if (!t)
        return false;
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(w));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(h));
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3));
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(sixteen ? 16 : 8));
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB));
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, uint32_t(16));
    bool ok = true;
    std::vector<uint8_t> row8(size_t(w) * 3);
    for (int y = 0; y < h && ok; ++y) {
        const uint16_t* row = &px[size_t(y) * size_t(w) * 3];
        if (sixteen) {
            ok = TIFFWriteScanline(t, const_cast<uint16_t*>(row), uint32_t(y), 0) >= 0;
        } else {
            for (size_t i = 0; i < row8.size(); ++i)
                row8[i] = uint8_t(row[i]);
            ok = TIFFWriteScanline(t, row8.data(), uint32_t(y), 0) >= 0;
        }
    }
    TIFFClose(t);
    return ok;
}

// The samples of a contiguous RGB TIFF of w x h at the depth; empty
// otherwise.
std::vector<uint16_t> ReadCineonTestTiff(const std::string& path, int w, int h, bool sixteen)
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
    const int bytes = sixteen ? 2 : 1;
    if (int(tw) == w && int(th) == h && spp == 3 && bps == 8 * bytes && planar == PLANARCONFIG_CONTIG
        && TIFFScanlineSize(t) == tmsize_t(w) * 3 * bytes) {
        px.resize(size_t(w) * h * 3);
        std::vector<uint8_t> row(size_t(w) * 3 * size_t(bytes));
        for (int y = 0; y < h; ++y) {
            if (TIFFReadScanline(t, row.data(), uint32_t(y), 0) < 0) {
                px.clear();
                break;
            }
            for (size_t i = 0; i < size_t(w) * 3; ++i)
                px[size_t(y) * size_t(w) * 3 + i] = sixteen ? reinterpret_cast<const uint16_t*>(row.data())[i] : row[i];
        }
    }
    TIFFClose(t);
    return px;
}

// Where each channel's tone curve of the output leaves its bottom run and
// reaches its top run, 0..1, read by Little CMS.
std::vector<std::pair<double, double>> CineonRunEnds(cmsHPROFILE p)
{
    std::vector<std::pair<double, double>> ends;
    for (const cmsTagSignature s : { cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag }) {
        const cmsToneCurve* c = static_cast<const cmsToneCurve*>(cmsReadTag(p, s));
        std::pair<double, double> e(0.0, 1.0);
        if (c) {
            const cmsUInt16Number* t = cmsGetToneCurveEstimatedTable(c);
            const size_t n = cmsGetToneCurveEstimatedTableEntries(c);
            size_t lo = 0, hi = n - 1;
            while (lo + 1 < n && t[lo + 1] == t[0])
                ++lo;
            while (hi > 0 && t[hi - 1] == t[n - 1])
                --hi;
            e = { double(lo) / double(n - 1), double(hi) / double(n - 1) };
        }
        ends.push_back(e);
    }
    return ends;
}

struct CineonOutputRow {
    const char* name;
    const char* in; // a corpus file, or "*mAB" / "*lut16": Little CMS's RGB tables
    const char* out;
};

class CineonOutput : public ::testing::TestWithParam<CineonOutputRow> {};

} // namespace

TEST_P(CineonOutput, AtLeastAsCloseAsTificc)
{
    const CineonOutputRow& row = GetParam();
    const QString tificc = QStandardPaths::findExecutable(QStringLiteral("tificc"));
    ASSERT_FALSE(tificc.isEmpty()) << "tificc (liblcms2-utils) is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString inPath = QString::fromLatin1(kCineonCorpusFolder) + QLatin1String(row.in);
    if (row.in[0] == '*') {
        inPath = dir.filePath(QStringLiteral("in.icc"));
        QFile f(inPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(TestProfiles::LittleCmsLutProfile(std::string(row.in) == "*mAB" ? 4.3 : 2.1));
    }
    const QString outPath = QString::fromLatin1(kCineonCorpusFolder) + QLatin1String(row.out);
    C::cProfile::ptr_t pin(new C::cProfile), pout(new C::cProfile);
    ASSERT_TRUE(pin->Load(inPath)) << inPath.toStdString();
    ASSERT_TRUE(pout->Load(outPath)) << outPath.toStdString();
    cmsHPROFILE rin = cmsOpenProfileFromFile(inPath.toLocal8Bit().constData(), "r");
    cmsHPROFILE rout = cmsOpenProfileFromFile(outPath.toLocal8Bit().constData(), "r");
    ASSERT_TRUE(rin && rout);
    const std::vector<std::pair<double, double>> runs = CineonRunEnds(rout);

    for (const bool sixteen : { false, true }) {
        const CMM_PF code = sixteen ? C::RGB_16 : C::RGB_8;
        // the intent and the compensation our plane conversion takes (the
        // transform cache's defaults), for Little CMS's side
        const C::cXForm::ptr_t x = ManagerCMM_XForm()->Get(pin, code, pout, code, C::cProfile::ptr_t(),
            C::icRenderingIntent(-1), C::icRenderingIntent(-1), C::XFormFlags(C::eXForm_Flags(0xFFFFFFFFu)));
        ASSERT_TRUE(x);
        const bool bpc = x->CompensatesBlack();
        const int intent = int(x->Intent());

        const std::vector<uint16_t> px = CineonTestSamples(sixteen);
        const int w = 64, n = int(px.size() / 3), h = (n + w - 1) / w;
        std::vector<uint16_t> image(size_t(w) * h * 3, 0);
        std::copy(px.begin(), px.end(), image.begin());
        const std::string inTiff = dir.filePath(QStringLiteral("in.tif")).toStdString();
        const std::string outTiff = dir.filePath(QStringLiteral("out.tif")).toStdString();
        ASSERT_TRUE(WriteCineonTestTiff(inTiff, image, w, h, sixteen));
        QStringList args = { QStringLiteral("-t%1").arg(intent), sixteen ? QStringLiteral("-w16") : QStringLiteral("-w8"),
            QStringLiteral("-i") + inPath, QStringLiteral("-o") + outPath };
        if (bpc)
            args << QStringLiteral("-b");
        args << QString::fromStdString(inTiff) << QString::fromStdString(outTiff);
        QProcess p;
        p.start(tificc, args);
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        const std::vector<uint16_t> theirs = ReadCineonTestTiff(outTiff, w, h, sixteen);
        ASSERT_EQ(theirs.size(), image.size());

        // ours: a plane in the input profile copied into one in the output
        // profile
        const PixelFormat format = CMM_PF2PixelFormat(code);
        PixelPlane src(format, ISize(w, h), pin), dst(format, ISize(w, h), pout);
        std::vector<uint8_t> in8(image.begin(), image.end()), out8(image.size());
        std::vector<uint16_t> ours(image.size());
        if (sixteen) {
            setData(src, src.rect(), image.data(), unsigned(w * 6), format);
        } else {
            setData(src, src.rect(), in8.data(), unsigned(w * 3), format);
        }
        ASSERT_TRUE(tGetProcessingCMM(src, dst));
        copyColorMatched(dst, src, src.rect(), IPoint(0, 0));
        if (sixteen) {
            getData(dst, dst.rect(), ours.data(), unsigned(w * 6), format);
        } else {
            getData(dst, dst.rect(), out8.data(), unsigned(w * 3), format);
            std::copy(out8.begin(), out8.end(), ours.begin());
        }

        cmsHTRANSFORM exact = cmsCreateTransform(rin, TYPE_RGB_DBL, rout, TYPE_RGB_DBL, cmsUInt32Number(intent),
            cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE | (bpc ? cmsFLAGS_BLACKPOINTCOMPENSATION : 0));
        ASSERT_TRUE(exact);
        const double top = sixteen ? 65535.0 : 255.0;
        double worstOurs = 0, worstTheirs = 0;
        int worstAt = -1, held = 0;
        for (int i = 0; i < n; ++i) {
            double id[3], od[3];
            for (int c = 0; c < 3; ++c)
                id[c] = px[size_t(i) * 3 + size_t(c)] / top;
            cmsDoTransform(exact, id, od, 1);
            bool onRun = false;
            for (int c = 0; c < 3; ++c)
                onRun |= (runs[size_t(c)].first > 0 && od[c] <= runs[size_t(c)].first + 1.0 / 255)
                    || (runs[size_t(c)].second < 1 && od[c] >= runs[size_t(c)].second - 1.0 / 255);
            if (onRun)
                continue;
            ++held;
            for (int c = 0; c < 3; ++c) {
                const double ref = std::min(1.0, std::max(0.0, od[c])) * top;
                const double dOurs = std::fabs(ours[size_t(i) * 3 + size_t(c)] - ref);
                worstTheirs = std::max(worstTheirs, std::fabs(theirs[size_t(i) * 3 + size_t(c)] - ref));
                if (dOurs > worstOurs) {
                    worstOurs = dOurs;
                    worstAt = i;
                }
            }
        }
        cmsDeleteTransform(exact);
        const std::string at = worstAt < 0 ? std::string("-")
                                           : std::to_string(px[size_t(worstAt) * 3]) + ","
                + std::to_string(px[size_t(worstAt) * 3 + 1]) + "," + std::to_string(px[size_t(worstAt) * 3 + 2]);
        std::printf("%s %d bits: ours %.2f at (%s), tificc %.2f, over %d of %d samples\n", row.name, sixteen ? 16 : 8,
            worstOurs, at.c_str(), worstTheirs, held, n);
        // the near-black and near-white samples off the runs are held (a
        // knee profile's top run starts early: a few hundred)
        EXPECT_GT(held, 100) << row.name;
        EXPECT_LE(worstOurs, worstTheirs + (sixteen ? 16.0 : 0.5))
            << row.name << " " << (sixteen ? 16 : 8) << " bits at (" << at << "), tificc " << worstTheirs;
    }
    cmsCloseProfile(rin);
    cmsCloseProfile(rout);
}

INSTANTIATE_TEST_SUITE_P(Profiles, CineonOutput,
    ::testing::Values(CineonOutputRow { "sRGB_to_CineonLog", "sRGB.icc", "CineonLog_M.icc" },
        CineonOutputRow { "AdobeRGB_to_CineonLogKnee60", "compatibleWithAdobeRGB1998.icc", "CineonLog_M_Knee_60.icc" },
        CineonOutputRow { "CineonLog_to_CineonLogKnee10", "CineonLog_M.icc", "CineonLog_M_Knee_10.icc" },
        CineonOutputRow { "LittleCmsMAB_to_CineonLogKnee10", "*mAB", "CineonLog_M_Knee_10.icc" },
        CineonOutputRow { "LittleCmsLut16_to_CineonLogKnee10", "*lut16", "CineonLog_M_Knee_10.icc" }),
    [](const ::testing::TestParamInfo<CineonOutputRow>& i) { return std::string(i.param.name); });
