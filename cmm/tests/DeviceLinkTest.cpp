// Precalculated device links against Little CMS: the accuracy of the grid
// with and without its prelinearisation curves, of the joined matrix-shaper
// that replaces the grid between two matrix/TRC profiles, the white after
// the white fix, and version 4 LUT tags (device links and output profiles)
// whose Lab sides use the version 4 encoding.

#include "cmm/cProcessing.h"
#include "cmm/cXForm.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>
#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

using namespace Nuvel::CMM;

namespace {

// Little CMS handles with their release functions.
struct ProfileCloser {
    void operator()(void* p) const { cmsCloseProfile(p); }
};
struct TransformDeleter {
    void operator()(void* p) const { cmsDeleteTransform(p); }
};
typedef std::unique_ptr<void, ProfileCloser> RefProfile;
typedef std::unique_ptr<void, TransformDeleter> RefTransform;

QByteArray SaveRef(cmsHPROFILE p)
{
    cmsUInt32Number n = 0;
    if (!cmsSaveProfileToMem(p, nullptr, &n))
        return QByteArray();
    QByteArray b(int(n), '\0');
    if (!cmsSaveProfileToMem(p, b.data(), &n))
        return QByteArray();
    return b;
}

cProfile::ptr_t LoadOurs(const QByteArray& b)
{
    cProfile::ptr_t p(new cProfile);
    if (b.isEmpty()
        || !p->Load(reinterpret_cast<const unsigned char*>(b.constData()), (unsigned long)b.size()))
        return cProfile::ptr_t();
    return p;
}

QByteArray Fixture(const char* name)
{
    QFile f(QStringLiteral(CORVANTA_SOURCE_DIR "/cmm/tests/data/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A wide-gamut RGB: ProPhoto primaries, D50 white, gamma 1.8.
QByteArray WideGamutRGB()
{
    cmsCIExyY white = { 0.3457, 0.3585, 1.0 };
    cmsCIExyYTRIPLE prim = { { 0.7347, 0.2653, 1.0 }, { 0.1596, 0.8404, 1.0 }, { 0.0366, 0.0001, 1.0 } };
    cmsToneCurve* g = cmsBuildGamma(nullptr, 1.8);
    cmsToneCurve* c[3] = { g, g, g };
    RefProfile p(cmsCreateRGBProfile(&white, &prim, c));
    cmsFreeToneCurve(g);
    return SaveRef(p.get());
}

QByteArray ProfileBytes(const char* name)
{
    if (QByteArray(name) == "*wide")
        return WideGamutRGB();
    return Fixture(name);
}

// ---- precalculated links against the exact transform ---------------------------------------

enum eRoute {
    Grid,         // a precalculated grid with its curves (ForceGrid)
    GridNoCurves, // a precalculated grid without curves (ForceGrid | NoGridCurves)
    Shaper,       // the default between matrix-shapers: the joined matrix-shaper
};

struct LinkCase {
    const char* name;
    const char* in;
    const char* out;
    int intent;
    eRoute route;
    // Bounds against Little CMS's exact (unoptimised, double) transform over
    // an 8-bit grid of step 5: worst and mean 8-bit code error, worst CIE76.
    int maxCodes;
    double meanCodes, maxDE;
};

class PrecalculatedLink : public ::testing::TestWithParam<LinkCase>
{
};

} // namespace

TEST_P(PrecalculatedLink, MatchesExactLittleCMS)
{
    const LinkCase& c = GetParam();
    const QByteArray ib = ProfileBytes(c.in), ob = ProfileBytes(c.out);
    cProfile::ptr_t in = LoadOurs(ib), out = LoadOurs(ob);
    ASSERT_TRUE(in && out);
    RefProfile rin(cmsOpenProfileFromMem(ib.constData(), cmsUInt32Number(ib.size())));
    RefProfile rout(cmsOpenProfileFromMem(ob.constData(), cmsUInt32Number(ob.size())));
    RefProfile lab(cmsCreateLab4Profile(nullptr));
    ASSERT_TRUE(rin && rout && lab);
    RefTransform exact(cmsCreateTransform(
        rin.get(), TYPE_RGB_DBL, rout.get(), TYPE_RGB_DBL, cmsUInt32Number(c.intent), cmsFLAGS_NOOPTIMIZE));
    RefTransform meas(cmsCreateTransform(rout.get(), TYPE_RGB_DBL, lab.get(), TYPE_Lab_DBL,
        INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE));
    ASSERT_TRUE(exact && meas);

    const XFormFlags flags = c.route == Grid ? XFormFlags(ForceGrid)
        : c.route == GridNoCurves             ? XFormFlags(ForceGrid | NoGridCurves)
                                              : XFormFlags();
    cXForm::ptr_t x(new cXForm(in.get(), RGB_8, out.get(), RGB_8, icRenderingIntent(c.intent), flags));
    ASSERT_TRUE(x->IsValid());
    if (c.route == Shaper) {
        // No grid: the joined matrix-shaper and its run.
        EXPECT_FALSE(x->DeviceLink().IsUsable());
        EXPECT_EQ(x->Evaluator(), &cXForm::DoMatrixShaper);
        EXPECT_NE(x->ShaperRun(), nullptr);
    } else {
        // The flag decides whether the grid has its curves.
        EXPECT_EQ(bool(x->DeviceLink().Flags() & HasInputCurves), c.route == Grid);
        EXPECT_EQ(x->ShaperRun(), nullptr);
    }
    cInternalProcessing p(x.get());

    int worst = 0;
    double sum = 0, worstDE = 0;
    long n = 0;
    for (int r = 0; r < 256; r += 5)
        for (int g = 0; g < 256; g += 5)
            for (int b = 0; b < 256; b += 5) {
                const uint8_t px[3] = { uint8_t(r), uint8_t(g), uint8_t(b) };
                uint8_t o[3];
                p.Do(px, o, 1);
                const double d[3] = { r / 255., g / 255., b / 255. };
                double e[3], od[3];
                cmsDoTransform(exact.get(), d, e, 1);
                for (int k = 0; k < 3; ++k) {
                    e[k] = std::min(1.0, std::max(0.0, e[k]));
                    const int err = std::abs(int(o[k]) - int(std::lround(e[k] * 255.)));
                    worst = std::max(worst, err);
                    sum += err;
                    od[k] = o[k] / 255.;
                }
                cmsCIELab lo, le;
                cmsDoTransform(meas.get(), od, &lo, 1);
                cmsDoTransform(meas.get(), e, &le, 1);
                worstDE = std::max(worstDE, cmsDeltaE(&lo, &le));
                ++n;
            }
    const double mean = sum / double(3 * n);
    EXPECT_LE(worst, c.maxCodes) << "mean " << mean << ", worst dE " << worstDE;
    EXPECT_LE(mean, c.meanCodes) << "worst " << worst << ", worst dE " << worstDE;
    EXPECT_LE(worstDE, c.maxDE) << "worst " << worst << ", mean " << mean;

    // After the white fix the device white stays exactly white, curves or not.
    cXForm::ptr_t x16(new cXForm(in.get(), RGB_16, out.get(), RGB_16, icRenderingIntent(c.intent), flags));
    cInternalProcessing p16(x16.get());
    const uint16_t white[3] = { 0xFFFF, 0xFFFF, 0xFFFF };
    uint16_t w[3] = {};
    p16.Do(white, w, 1);
    EXPECT_EQ(w[0], 0xFFFF);
    EXPECT_EQ(w[1], 0xFFFF);
    EXPECT_EQ(w[2], 0xFFFF);
}

// Bounds measured once and frozen (the grid is 33 points per axis either
// way; measured worst codes, mean codes, worst CIE76 in the comments).
// Between profiles of similar gamut the curves put the grid's nodes where the
// output changes fastest, the shadows: the worst error drops from 3 codes to
// 1. Towards a smaller gamut the large errors sit where the output clips at
// the gamut's edge inside a grid cell; the curves do not remove that kind of
// error (wide gamut: worst 28 codes without, 33 with) but lower the mean and
// the colour difference (2.6 to 1.8). The joined matrix-shaper, the default
// between these matrix/TRC profiles, clips each pixel itself: one code at
// most, but two next to black towards Adobe RGB's pure gamma, whose inverse
// the engine interpolates linearly over the curve's own points (green 5
// gives blue 1 for 3.12). Over every red with green and blue in steps of 3
// the means are 0.0064, 0.0085, 0.0155 and 0.0039 codes for the four pairs
// below, Little CMS's own 8-bit transform 0.0152, 0.0129, 0.0105 and
// 0.0056.
INSTANTIATE_TEST_SUITE_P(Link, PrecalculatedLink,
    ::testing::Values(
        // 1, 0.022, 1.07
        LinkCase { "sRGB_to_AdobeRGB", "sRGB.icc", "compatibleWithAdobeRGB1998.icc", 1, Grid, 1, 0.03, 1.2 },
        // 3, 0.033, 1.82
        LinkCase { "sRGB_to_AdobeRGB_no_curves", "sRGB.icc", "compatibleWithAdobeRGB1998.icc", 1, GridNoCurves, 3,
            0.04, 2.0 },
        // 19, 0.088, 1.41
        LinkCase { "AdobeRGB_to_sRGB", "compatibleWithAdobeRGB1998.icc", "sRGB.icc", 0, Grid, 20, 0.1, 1.6 },
        // 17, 0.098, 1.49
        LinkCase { "AdobeRGB_to_sRGB_no_curves", "compatibleWithAdobeRGB1998.icc", "sRGB.icc", 0, GridNoCurves, 18,
            0.11, 1.6 },
        // 4, 0.034, 2.01
        LinkCase {
            "AdobeRGB_to_LStar", "compatibleWithAdobeRGB1998.icc", "LStar-RGB.icc", 0, Grid, 4, 0.04, 2.1 },
        // 6, 0.047, 1.92
        LinkCase { "AdobeRGB_to_LStar_no_curves", "compatibleWithAdobeRGB1998.icc", "LStar-RGB.icc", 0,
            GridNoCurves, 6, 0.05, 2.0 },
        // 33, 0.176, 1.84
        LinkCase { "wide_to_sRGB", "*wide", "sRGB.icc", 0, Grid, 34, 0.2, 2.0 },
        // 28, 0.202, 2.57
        LinkCase { "wide_to_sRGB_no_curves", "*wide", "sRGB.icc", 0, GridNoCurves, 29, 0.22, 2.8 },
        LinkCase { "sRGB_to_AdobeRGB_shaper", "sRGB.icc", "compatibleWithAdobeRGB1998.icc", 1, Shaper, 2, 0.01, 1.0 },
        LinkCase { "AdobeRGB_to_sRGB_shaper", "compatibleWithAdobeRGB1998.icc", "sRGB.icc", 0, Shaper, 1, 0.01, 1.0 },
        LinkCase { "AdobeRGB_to_LStar_shaper", "compatibleWithAdobeRGB1998.icc", "LStar-RGB.icc", 0, Shaper, 1, 0.02,
            1.0 },
        LinkCase { "wide_to_sRGB_shaper", "*wide", "sRGB.icc", 0, Shaper, 1, 0.01, 1.0 }),
    [](const ::testing::TestParamInfo<LinkCase>& i) { return std::string(i.param.name); });

// An input whose white does not reach the device white (a tone curve that
// tops out at 90 %) gives a grey ramp that ends far below 0xFFFF. Its curves
// keep the ramp and step to white at their last entry: the white fix puts
// white at the grid's corner, where the input's white lands, and the values
// just below white keep their place (without curves the grid's last cell
// spread the step to white over the inputs from 248 to 254: 11 levels).
TEST(PrecalculatedLinkCurves, RampShortOfWhiteStepsToWhiteAtItsLastEntry)
{
    sCIExyY d65(0.3127f, 0.3290f, 1.f);
    sCIExyYTriple prim = { sCIExyY(0.64f, 0.33f, 1), sCIExyY(0.30f, 0.60f, 1), sCIExyY(0.15f, 0.06f, 1) };
    const float g = 2.2f;
    cGammaTable full, short90;
    full.Build(1024, 1, &g);
    short90 = full;
    for (uint16_t& v : short90.Table())
        v = uint16_t(std::lround(v * 0.9));
    const cGammaTable fulls[3] = { full, full, full }, shorts[3] = { short90, short90, short90 };
    cProfile::ptr_t a = cProfile::CreateRGB(&d65, &prim, fulls);
    cProfile::ptr_t b = cProfile::CreateRGB(&d65, &prim, shorts);
    cProfile::ptr_t s = cProfile::Create_sRGB();
    cXForm whole(a.get(), RGB_16, s.get(), RGB_16, icRelativeColorimetric, ForceGrid);
    cXForm dim(b.get(), RGB_16, s.get(), RGB_16, icRelativeColorimetric, ForceGrid);
    ASSERT_TRUE(whole.IsValid() && dim.IsValid());
    EXPECT_TRUE(whole.DeviceLink().Flags() & HasInputCurves);
    ASSERT_TRUE(dim.DeviceLink().Flags() & HasInputCurves);
    // Curves that are used span the whole range exactly.
    for (int t = 0; t < 3; ++t) {
        EXPECT_EQ(whole.DeviceLink().InputCurve(t).Table().front(), 0);
        EXPECT_EQ(whole.DeviceLink().InputCurve(t).Table().back(), 0xFFFF);
        const std::vector<uint16_t>& c = dim.DeviceLink().InputCurve(t).Table();
        ASSERT_EQ(c.size(), 4096u);
        EXPECT_EQ(c.front(), 0);
        EXPECT_EQ(c.back(), 0xFFFF);
        // the entry before holds the ramp's own value, below white
        EXPECT_LT(c[4094], 0xFF00) << t;
    }

    // Against Little CMS: its float pipeline (the exact value) and its own
    // transform of the same depth, from the same two profiles (ours saved).
    auto bytesOf = [](const cProfile& p) {
        QBuffer buf;
        buf.open(QIODevice::ReadWrite);
        return p.Save(buf) ? buf.data() : QByteArray();
    };
    const QByteArray dimBytes = bytesOf(*b), srgbBytes = bytesOf(*s);
    RefProfile rd(cmsOpenProfileFromMem(dimBytes.constData(), cmsUInt32Number(dimBytes.size())));
    RefProfile rs(cmsOpenProfileFromMem(srgbBytes.constData(), cmsUInt32Number(srgbBytes.size())));
    ASSERT_TRUE(rd && rs);
    RefTransform exact(cmsCreateTransform(
        rd.get(), TYPE_RGB_DBL, rs.get(), TYPE_RGB_DBL, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE));
    ASSERT_TRUE(exact);
    for (const bool sixteen : { false, true }) {
        const CMM_PF code = sixteen ? RGB_16 : RGB_8;
        cXForm x(b.get(), code, s.get(), code, icRelativeColorimetric, ForceGrid);
        ASSERT_TRUE(x.IsValid());
        cInternalProcessing p(&x);
        RefTransform same(cmsCreateTransform(rd.get(), sixteen ? TYPE_RGB_16 : TYPE_RGB_8, rs.get(),
            sixteen ? TYPE_RGB_16 : TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC, 0));
        ASSERT_TRUE(same);
        const double top = sixteen ? 65535.0 : 255.0;
        double worst = 0, theirs = 0;
        // every grey of the grid's last two cells and colours beside them,
        // each channel below white alone and with the others
        for (int v = 232; v < 255; ++v)
            for (const int k : { 0, 1, 2, 3 }) {
                const int px[3] = { k == 1 ? 255 : v, k == 2 ? 255 : v, k == 3 ? 255 : v };
                uint8_t i8[3], o8[3], l8[3];
                uint16_t i16[3], o16[3], l16[3];
                double id[3], od[3];
                for (int c = 0; c < 3; ++c) {
                    i8[c] = uint8_t(px[c]);
                    i16[c] = uint16_t(px[c] * 257);
                    id[c] = px[c] / 255.0;
                }
                cmsDoTransform(exact.get(), id, od, 1);
                if (sixteen) {
                    p.Do(i16, o16, 1);
                    cmsDoTransform(same.get(), i16, l16, 1);
                } else {
                    p.Do(i8, o8, 1);
                    cmsDoTransform(same.get(), i8, l8, 1);
                }
                for (int c = 0; c < 3; ++c) {
                    const double ref = std::min(1.0, std::max(0.0, od[c])) * top;
                    worst = std::max(worst, std::fabs((sixteen ? o16[c] : o8[c]) - ref));
                    theirs = std::max(theirs, std::fabs((sixteen ? l16[c] : l8[c]) - ref));
                }
            }
        // one rounding of the output at 8 bits; at 16 bits a sixteenth of
        // an 8-bit level
        EXPECT_LE(worst, sixteen ? 16.0 : 0.75) << (sixteen ? "16" : "8") << " bits, Little CMS " << theirs;
        EXPECT_LE(worst, theirs + (sixteen ? 16.0 : 0.5)) << (sixteen ? "16" : "8") << " bits";
        // the device white stays exactly white
        const uint8_t w8[3] = { 255, 255, 255 };
        const uint16_t w16[3] = { 0xFFFF, 0xFFFF, 0xFFFF };
        uint8_t r8[3] = {};
        uint16_t r16[3] = {};
        if (sixteen)
            p.Do(w16, r16, 1);
        else
            p.Do(w8, r8, 1);
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(sixteen ? r16[c] : r8[c], sixteen ? 0xFFFF : 255) << c;
    }
}

// ---- version 4 LUT tags with Lab sides ------------------------------------------------------

namespace {

int SampleThrough(const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo)
{
    cmsDoTransform(static_cast<cmsHTRANSFORM>(cargo), in, out, 1);
    return 1;
}

// A LUT-based RGB display profile in the given version: A2B0 and B2A0 are
// 17-point grids sampled from sRGB (relative colorimetric). Version 4 writes
// them as "mAB "/"mBA " with version 4 Lab, version 2 as "mft2".
QByteArray LutRGB(double version)
{
    RefProfile srgb(cmsCreate_sRGBProfile()), lab(cmsCreateLab4Profile(nullptr));
    // TYPE_Lab_16 is the version 4 encoding, the one Little CMS's pipelines use.
    RefTransform toLab(cmsCreateTransform(
        srgb.get(), TYPE_RGB_16, lab.get(), TYPE_Lab_16, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE));
    RefTransform toRGB(cmsCreateTransform(
        lab.get(), TYPE_Lab_16, srgb.get(), TYPE_RGB_16, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE));
    RefProfile p(cmsCreateProfilePlaceholder(nullptr));
    cmsSetProfileVersion(p.get(), version);
    cmsSetDeviceClass(p.get(), cmsSigDisplayClass);
    cmsSetColorSpace(p.get(), cmsSigRgbData);
    cmsSetPCS(p.get(), cmsSigLabData);
    cmsWriteTag(p.get(), cmsSigMediaWhitePointTag, cmsD50_XYZ());
    cmsMLU* desc = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(desc, "en", "US", "LUT RGB");
    cmsWriteTag(p.get(), cmsSigProfileDescriptionTag, desc);
    cmsMLUfree(desc);
    for (int dir = 0; dir < 2; ++dir) {
        cmsPipeline* pl = cmsPipelineAlloc(nullptr, 3, 3);
        cmsStage* grid = cmsStageAllocCLut16bit(nullptr, 17, 3, 3, nullptr);
        cmsStageSampleCLut16bit(grid, SampleThrough, dir == 0 ? toLab.get() : toRGB.get(), 0);
        // Identity curves on both sides: the shape "mAB "/"mBA " can hold.
        cmsPipelineInsertStage(pl, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr));
        cmsPipelineInsertStage(pl, cmsAT_END, grid);
        cmsPipelineInsertStage(pl, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr));
        cmsWriteTag(p.get(), dir == 0 ? cmsSigAToB0Tag : cmsSigBToA0Tag, pl);
        cmsPipelineFree(pl);
    }
    return SaveRef(p.get());
}

// A device link made by Little CMS from the transform `from` to `to`.
QByteArray LinkProfile(
    cmsHPROFILE from, cmsUInt32Number fromType, cmsHPROFILE to, cmsUInt32Number toType, double version)
{
    RefTransform x(cmsCreateTransform(from, fromType, to, toType, INTENT_RELATIVE_COLORIMETRIC, 0));
    if (!x)
        return QByteArray();
    RefProfile link(cmsTransform2DeviceLink(x.get(), version, 0));
    return link ? SaveRef(link.get()) : QByteArray();
}

enum Side { kRGB, kLab };

struct V4Case {
    const char* name;
    // The profiles as bytes: a device link alone (`out` empty) or an input
    // and an output profile.
    QByteArray (*in)();
    QByteArray (*out)();
    Side inSide, outSide;
    // Worst difference, in 16-bit codes for RGB outputs and CIE76 for Lab
    // outputs, of the precalculated transform (or the device link) and of the
    // exact one (NoDeviceLink).
    double maxPrecalc, maxExact;
};

QByteArray LabToSRGBLinkV4()
{
    RefProfile lab(cmsCreateLab4Profile(nullptr)), s(cmsCreate_sRGBProfile());
    return LinkProfile(lab.get(), TYPE_Lab_DBL, s.get(), TYPE_RGB_16, 4.3);
}
QByteArray SRGBToLabLinkV4()
{
    RefProfile lab(cmsCreateLab4Profile(nullptr)), s(cmsCreate_sRGBProfile());
    return LinkProfile(s.get(), TYPE_RGB_16, lab.get(), TYPE_Lab_DBL, 4.3);
}
QByteArray LabToLabLinkV4()
{
    // An abstract-like Lab to Lab link: both sides version 4 Lab.
    RefProfile lab(cmsCreateLab4Profile(nullptr));
    RefProfile bchsw(cmsCreateBCHSWabstractProfile(17, 10, 5, 20, 30, 0, 0));
    cmsHPROFILE chain[3] = { lab.get(), bchsw.get(), lab.get() };
    cmsUInt32Number intents[3] = { 1, 1, 1 };
    cmsBool bpc[3] = { 0, 0, 0 };
    cmsFloat64Number adapt[3] = { 1, 1, 1 };
    RefTransform x(cmsCreateExtendedTransform(
        nullptr, 3, chain, bpc, intents, adapt, nullptr, 0, TYPE_Lab_DBL, TYPE_Lab_DBL, 0));
    RefProfile link(x ? cmsTransform2DeviceLink(x.get(), 4.3, 0) : nullptr);
    return link ? SaveRef(link.get()) : QByteArray();
}
QByteArray LutRGBV4()
{
    return LutRGB(4.3);
}
QByteArray LutRGBV2()
{
    return LutRGB(2.1);
}
QByteArray SRGBBytes()
{
    RefProfile s(cmsCreate_sRGBProfile());
    return SaveRef(s.get());
}
QByteArray LabV4Bytes()
{
    RefProfile l(cmsCreateLab4Profile(nullptr));
    return SaveRef(l.get());
}
QByteArray NoBytes()
{
    return QByteArray();
}

class VersionFourLab : public ::testing::TestWithParam<V4Case>
{
};

} // namespace

// Our transform (precalculated and exact) against Little CMS on the same
// profile bytes, over a grid of RGB inputs or of Lab inputs (L 0..100, a and b
// -100..100).
TEST_P(VersionFourLab, MatchesLittleCMS)
{
    const V4Case& c = GetParam();
    const QByteArray ib = c.in(), ob = c.out();
    ASSERT_FALSE(ib.isEmpty());
    cProfile::ptr_t in = LoadOurs(ib), out = ob.isEmpty() ? cProfile::ptr_t() : LoadOurs(ob);
    ASSERT_TRUE(in);
    RefProfile rin(cmsOpenProfileFromMem(ib.constData(), cmsUInt32Number(ib.size())));
    RefProfile rout(
        ob.isEmpty() ? nullptr : cmsOpenProfileFromMem(ob.constData(), cmsUInt32Number(ob.size())));
    ASSERT_TRUE(rin);
    const cmsUInt32Number rinType = c.inSide == kLab ? TYPE_Lab_FLT : TYPE_RGB_16;
    const cmsUInt32Number routType = c.outSide == kLab ? TYPE_Lab_FLT : TYPE_RGB_16;
    RefTransform ref(cmsCreateTransform(
        rin.get(), rinType, rout.get(), routType, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE));
    ASSERT_TRUE(ref);

    std::vector<std::vector<float>> samples;
    if (c.inSide == kLab) {
        // Lab at nodes of a 33-point grid in the version 4 encoding (every
        // fourth node, so also those of a 17-point grid): both engines then
        // read grid entries, and no interpolation choice (trilinear here,
        // tetrahedral in Little CMS) or clipping inside a cell blurs the
        // result; what remains is the encoding of the inputs.
        for (int L = 0; L <= 32; L += 4)
            for (int a = 0; a <= 32; a += 4)
                for (int b = 0; b <= 32; b += 4)
                    samples.push_back(
                        { L * 100.f / 32.f, a * 255.f / 32.f - 128.f, b * 255.f / 32.f - 128.f });
    } else {
        for (int r = 0; r <= 16; ++r)
            for (int g = 0; g <= 16; ++g)
                for (int b = 0; b <= 16; ++b)
                    samples.push_back({ r / 16.f, g / 16.f, b / 16.f });
    }
    const CMM_PF ic = c.inSide == kLab ? Lab_FLT : RGB_16, oc = c.outSide == kLab ? Lab_FLT : RGB_16;
    for (XFormFlags flags : { XFormFlags(), XFormFlags(NoDeviceLink) }) {
        if (!out && flags)
            continue; // a device link has only its LUT
        cXForm::ptr_t x(new cXForm(in.get(), ic, out.get(), oc, icRelativeColorimetric, flags));
        ASSERT_TRUE(x->IsValid());
        cInternalProcessing p(x.get());
        double worst = 0;
        for (const std::vector<float>& s : samples) {
            uint16_t i16[3];
            const void* src = s.data();
            if (c.inSide == kRGB) {
                for (int k = 0; k < 3; ++k)
                    i16[k] = uint16_t(std::lround(s[size_t(k)] * 65535.f));
                src = i16;
            }
            uint16_t o16[3] = {}, r16[3] = {};
            float oLab[3] = {}, rLab[3] = {};
            const bool lab = c.outSide == kLab;
            p.Do(src, lab ? static_cast<void*>(oLab) : o16, 1);
            cmsDoTransform(ref.get(), src, lab ? static_cast<void*>(rLab) : r16, 1);
            if (lab) {
                const cmsCIELab a = { oLab[0], oLab[1], oLab[2] }, b = { rLab[0], rLab[1], rLab[2] };
                worst = std::max(worst, cmsDeltaE(&a, &b));
            } else {
                for (int k = 0; k < 3; ++k)
                    worst = std::max(worst, double(std::abs(int(o16[k]) - int(r16[k]))));
            }
        }
        EXPECT_LE(worst, flags ? c.maxExact : c.maxPrecalc) << (flags ? "exact" : "precalculated");
    }
}

// Bounds (measured in the comments; with the version 4 sides decoded as
// version 2 the same rows measured 2274 codes, 1.28, 256, 1.14 and 1945).
// Device links are Little CMS's own grids read by both engines, sampled at
// their nodes. The precalculated transforms through the 17-point LUT profile
// resample a grid that clips inside its cells: their bounds are loose.
INSTANTIATE_TEST_SUITE_P(Tags, VersionFourLab,
    ::testing::Values(
        // 2
        V4Case { "link_v4_Lab_to_sRGB", LabToSRGBLinkV4, NoBytes, kLab, kRGB, 8, 0 },
        // 0.01
        V4Case { "link_v4_sRGB_to_Lab", SRGBToLabLinkV4, NoBytes, kRGB, kLab, 0.05, 0 },
        // 0.00
        V4Case { "link_v4_Lab_to_Lab", LabToLabLinkV4, NoBytes, kLab, kLab, 0.05, 0 },
        // 326, 28
        V4Case { "lut_v4_output", SRGBBytes, LutRGBV4, kRGB, kRGB, 400, 40 },
        // 636, 27
        V4Case { "lut_v2_output", SRGBBytes, LutRGBV2, kRGB, kRGB, 700, 40 },
        // 0.01, 0.01
        V4Case { "lut_v4_input_to_Lab", LutRGBV4, LabV4Bytes, kRGB, kLab, 0.05, 0.05 },
        // 1281, 1
        V4Case { "Lab_to_lut_v4", LabV4Bytes, LutRGBV4, kLab, kRGB, 1400, 8 }),
    [](const ::testing::TestParamInfo<V4Case>& i) { return std::string(i.param.name); });

// Version 4 device links carry identity curves ("para" y = x) around their
// grid. The transform of such a link drops them: it takes the link run
// (the RGB link) or the grid alone (the CMYK link), and its values are the
// grid's own at every input. Curves that change values stay.
TEST(DeviceLinkProfile, IdentityCurvesAreDropped)
{
    const QByteArray press = [] {
        QFile f(QStringLiteral(CORVANTA_SOURCE_DIR "/cmm/resources/cmyk.icc"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_FALSE(press.isEmpty());
    RefProfile srgb(cmsCreate_sRGBProfile());
    RefProfile cmyk(cmsOpenProfileFromMem(press.constData(), cmsUInt32Number(press.size())));
    RefTransform t(cmsCreateTransform(srgb.get(), TYPE_RGB_16, cmyk.get(), TYPE_CMYK_16, INTENT_PERCEPTUAL, 0));
    RefProfile rgbLink(cmsTransform2DeviceLink(t.get(), 4.3, 0));
    RefProfile inkLink(cmsCreateInkLimitingDeviceLink(cmsSigCmykData, 250));
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 1.8);
    RefProfile curved(cmsCreateLinearizationDeviceLink(cmsSigRgbData, std::vector<cmsToneCurve*>(3, gamma).data()));
    cmsFreeToneCurve(gamma);
    cmsSetProfileVersion(curved.get(), 4.3);

    struct Case {
        const char* what;
        void* link;
        CMM_PF in, out;
        bool curvesDropped, linkRun;
    } cases[] = {
        { "sRGB to press link", rgbLink.get(), RGB_16, CMYK_16, true, true },
        { "ink limit", inkLink.get(), CMYK_16, CMYK_16, true, false },
        { "gamma 1.8 curves", curved.get(), RGB_16, RGB_16, false, false },
    };
    std::mt19937 rng(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cProfile::ptr_t link = LoadOurs(SaveRef(c.link));
        ASSERT_TRUE(link);
        const cLUT* l = link->Tag<cLUT>(icSigAToB0Tag);
        ASSERT_TRUE(l && l->IsUsable());
        ASSERT_TRUE(l->Flags() & (HasInputCurves | HasOutputCurves));
        cXForm x(link.get(), c.in, nullptr, c.out, icPerceptual, XFormFlags());
        ASSERT_TRUE(x.IsValid());
        const bool curves = x.DeviceLink().Flags() & (HasInputCurves | HasOutputCurves);
        EXPECT_EQ(!curves, c.curvesDropped);
        EXPECT_EQ(x.LinkRun() != nullptr, c.linkRun);
        // The reference: the profile's table, its identity curves left out
        // where they were dropped.
        cLUT ref = *l;
        if (c.curvesDropped)
            ref.SetFlags(l->Flags() & ~LUTFlags(HasInputCurves | HasOutputCurves));
        ref.SetTetrahedralCLUT(PF_Channels(c.in) == 3);
        const int ni = int(PF_Channels(c.in)), no = int(PF_Channels(c.out));
        for (int i = 0; i < 20000; ++i) {
            uint16_t in[16] = {}, ours[16] = {}, expected[16] = {};
            for (int k = 0; k < ni; ++k)
                in[k] = i < 16 ? uint16_t((i >> k) & 1 ? 0xFFFF : 0) : uint16_t(rng());
            x.Eval(in, ours);
            ref.Eval(in, expected);
            for (int k = 0; k < no; ++k)
                ASSERT_EQ(ours[k], expected[k]) << "sample " << i << " channel " << k;
        }
    }
}

// ---- device links of curves, a matrix and curves ---------------------------------------------

namespace {

// A version 4 RGB link as Little CMS writes it from the pipeline of an
// 8-bit transform between two matrix/TRC profiles ("curves, matrix,
// curves"), or from a pipeline of our own with a matrix offset.
QByteArray MatrixLink(bool withOffset)
{
    if (!withOffset) {
        const QByteArray a = Fixture("compatibleWithAdobeRGB1998.icc"), s = Fixture("sRGB.icc");
        RefProfile in(cmsOpenProfileFromMem(s.constData(), cmsUInt32Number(s.size())));
        RefProfile out(cmsOpenProfileFromMem(a.constData(), cmsUInt32Number(a.size())));
        RefTransform t(cmsCreateTransform(in.get(), TYPE_RGB_8, out.get(), TYPE_RGB_8, INTENT_PERCEPTUAL, 0));
        RefProfile link(cmsTransform2DeviceLink(t.get(), 4.3, 0));
        return SaveRef(link.get());
    }
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
    cmsToneCurve* inverse = cmsReverseToneCurve(gamma);
    cmsToneCurve* in3[3] = { gamma, gamma, gamma };
    cmsToneCurve* out3[3] = { inverse, inverse, inverse };
    const cmsFloat64Number m[9] = { 0.80, 0.15, 0.05, 0.10, 0.85, 0.05, 0.02, 0.08, 0.90 };
    const cmsFloat64Number offset[3] = { 0.02, -0.03, 0.05 };
    cmsPipeline* pl = cmsPipelineAlloc(nullptr, 3, 3);
    cmsPipelineInsertStage(pl, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, in3));
    cmsPipelineInsertStage(pl, cmsAT_END, cmsStageAllocMatrix(nullptr, 3, 3, m, offset));
    cmsPipelineInsertStage(pl, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, out3));
    RefProfile link(cmsCreateProfilePlaceholder(nullptr));
    cmsSetProfileVersion(link.get(), 4.3);
    cmsSetDeviceClass(link.get(), cmsSigLinkClass);
    cmsSetColorSpace(link.get(), cmsSigRgbData);
    cmsSetPCS(link.get(), cmsSigRgbData);
    cmsWriteTag(link.get(), cmsSigAToB0Tag, pl);
    cmsPipelineFree(pl);
    cmsFreeToneCurve(inverse);
    cmsFreeToneCurve(gamma);
    return SaveRef(link.get());
}

} // namespace

// Such a link runs through the matrix-shaper's run: to the bit what the
// link's LUT gives, for 8-bit and 16-bit pixels, and close to what Little
// CMS computes of the same link in floating point without its
// optimisations (its own 8-bit matrix-shaper shortcut leaves the matrix
// offset out: 0, 0, 0 gives 0, 0, 0 instead of 43, 0, 65).
TEST(CurvesMatrixLink, RunsAsTheLutEvaluatesIt)
{
    for (const bool withOffset : { false, true }) {
        SCOPED_TRACE(withOffset ? "own pipeline with an offset" : "sRGB to Adobe RGB");
        const QByteArray bytes = MatrixLink(withOffset);
        cProfile::ptr_t link = LoadOurs(bytes);
        ASSERT_TRUE(link);
        RefProfile ref(cmsOpenProfileFromMem(bytes.constData(), cmsUInt32Number(bytes.size())));
        for (const bool wide : { false, true }) {
            SCOPED_TRACE(wide ? "16-bit" : "8-bit");
            const CMM_PF code = wide ? RGB_16 : RGB_8;
            cXForm x(link.get(), code, nullptr, code, icPerceptual, XFormFlags());
            ASSERT_TRUE(x.IsValid());
            ASSERT_FALSE(x.DeviceLink().Flags() & HasGrid);
            EXPECT_TRUE(x.ShaperRun()) << "the link is not run through the shaper's run";
            RefTransform lt(cmsCreateTransform(ref.get(), TYPE_RGB_DBL, nullptr, TYPE_RGB_DBL, INTENT_PERCEPTUAL,
                cmsFLAGS_NOOPTIMIZE));
            ASSERT_TRUE(lt);
            // every 8-bit value on each channel with the others in steps;
            // random 16-bit values
            const int n = 1 << 16;
            std::vector<uint16_t> in16(size_t(3 * n));
            std::mt19937 rng(7);
            for (int p = 0; p < n; ++p)
                for (int c = 0; c < 3; ++c)
                    in16[size_t(3 * p + c)] = wide ? uint16_t(rng()) : uint16_t(((p >> (5 * c)) * 37 + c * 11) & 0xFF);
            in16[0] = in16[1] = in16[2] = wide ? 0xFFFF : 0xFF;
            in16[3] = in16[4] = in16[5] = 0;
            std::vector<uint8_t> in8(in16.begin(), in16.end());
            std::vector<uint16_t> out16(size_t(3 * n));
            std::vector<uint8_t> out8(size_t(3 * n));
            std::vector<double> inD(size_t(3 * n)), refD(size_t(3 * n));
            for (size_t i = 0; i < inD.size(); ++i)
                inD[i] = wide ? in16[i] / 65535. : in8[i] / 255.;
            cmsDoTransform(lt.get(), inD.data(), refD.data(), cmsUInt32Number(n));
            cInternalProcessing run(&x);
            if (wide)
                run.Do(in16.data(), out16.data(), n);
            else
                run.Do(in8.data(), out8.data(), n);
            int mismatches = 0, worstRef = 0;
            for (int p = 0; p < n; ++p) {
                uint16_t v[3], e[3];
                for (int c = 0; c < 3; ++c)
                    v[c] = wide ? in16[size_t(3 * p + c)] : uint16_t(in8[size_t(3 * p + c)] * 257);
                x.DeviceLink().Eval(v, e);
                for (int c = 0; c < 3; ++c) {
                    const size_t i = size_t(3 * p + c);
                    const int got = wide ? out16[i] : out8[i];
                    const int want = wide ? e[c] : int((uint32_t(e[c]) + 127) / 257);
                    mismatches += got != want;
                    const int other = int(std::lround(std::min(1., std::max(0., refD[i])) * (wide ? 65535. : 255.)));
                    worstRef = std::max(worstRef, std::abs(got - other));
                }
            }
            EXPECT_EQ(mismatches, 0);
            EXPECT_LE(worstRef, wide ? 100 : 1) << "against Little CMS (measured 6 and 94 in 16 bits)";
        }
    }
}

// The built-in brightness, contrast, hue and saturation profile against Little
// CMS's own abstract profile of the same parameters (equal white points, so
// neither adapts): Lab through each, as the last profile of a transform from
// a Lab identity. Both sample 33-point grids; what differs is the version 2
// against version 4 Lab encoding of the grid and the interpolation.
TEST(BuiltinAbstract, BrightnessContrastHueSaturationMatchLittleCMS)
{
    const float bright = 10, contrast = 1.2f, hue = 20, saturation = 15;
    cProfile::ptr_t ours = cProfile::CreateAbstractBCHSW(bright, contrast, hue, saturation, 5000, 5000);
    ASSERT_TRUE(ours);
    cProfile::ptr_t lab = cProfile::CreateLab(nullptr);
    cXForm x(lab.get(), Lab_FLT, ours.get(), Lab_FLT, icRelativeColorimetric, XFormFlags(NoDeviceLink));
    ASSERT_TRUE(x.IsValid());
    cInternalProcessing run(&x);

    RefProfile refLab(cmsCreateLab4Profile(nullptr));
    RefProfile refAbstract(cmsCreateBCHSWabstractProfile(33, bright, contrast, hue, saturation, 5000, 5000));
    ASSERT_TRUE(refLab && refAbstract);
    RefTransform ref(cmsCreateTransform(refLab.get(), TYPE_Lab_FLT, refAbstract.get(), TYPE_Lab_FLT,
        INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE));
    ASSERT_TRUE(ref);

    double worst = 0;
    for (int L = 10; L <= 70; L += 10)
        for (int a = -60; a <= 60; a += 20)
            for (int b = -60; b <= 60; b += 20) {
                if (a == 0 && b == 0)
                    continue; // no hue on the neutral axis: where saturation pushes it is each engine's own
                const float in[3] = { float(L), float(a), float(b) };
                float got[3] = {}, want[3] = {};
                run.Do(in, got, 1);
                cmsDoTransform(ref.get(), in, want, 1);
                const cmsCIELab g = { got[0], got[1], got[2] }, w = { want[0], want[1], want[2] };
                worst = std::max(worst, cmsDeltaE(&g, &w));
                // The brightness moves lightness up: L x contrast + bright.
                EXPECT_NEAR(got[0], L * contrast + bright, 1.0) << L << " " << a << " " << b;
            }
    EXPECT_LE(worst, 1.0) << "CIE76 against Little CMS (measured 0.64)";
}

// 8-bit RGB into an RGB profile's own table (Little CMS's lut16 and
// lutBtoA): the table's grey ramp misses the device's black and white by a
// few levels (the nodes it clips at the gamut's edge), which made its
// curves unsuitable, and a grid without them was up to 1.7 levels farther
// from the exact value than Little CMS's own 8-bit transform (2.7 from a
// Cineon log input). The ramp of 8-bit inputs is limited at both ends
// before it is judged, and kept nearly linear or not: the curves span the
// whole range, and the transform is as close as Little CMS's. 16-bit inputs
// keep the rule: a ramp short of black or white gets no curves.
TEST(PrecalculatedLinkCurves, EightBitsIntoATableLimitTheRampAtBothEnds)
{
    const QByteArray inBytes = Fixture("LStar-RGB.icc");
    cProfile::ptr_t in = LoadOurs(inBytes);
    ASSERT_TRUE(in);
    RefProfile refIn(cmsOpenProfileFromMem(inBytes.constData(), cmsUInt32Number(inBytes.size())));
    for (const double version : { 2.1, 4.3 }) {
        SCOPED_TRACE(version);
        const QByteArray outBytes = LutRGB(version);
        cProfile::ptr_t out = LoadOurs(outBytes);
        ASSERT_TRUE(out);
        cXForm x8(in.get(), RGB_8, out.get(), RGB_8, icPerceptual, XFormFlags());
        cXForm x16(in.get(), RGB_16, out.get(), RGB_16, icPerceptual, XFormFlags());
        ASSERT_TRUE(x8.IsValid() && x16.IsValid());
        ASSERT_TRUE(x8.DeviceLink().IsUsable());
        EXPECT_TRUE(x8.DeviceLink().Flags() & HasInputCurves);
        EXPECT_FALSE(x16.DeviceLink().Flags() & HasInputCurves);
        for (int t = 0; t < 3 && (x8.DeviceLink().Flags() & HasInputCurves); ++t) {
            EXPECT_EQ(x8.DeviceLink().InputCurve(t).Table().front(), 0);
            EXPECT_EQ(x8.DeviceLink().InputCurve(t).Table().back(), 0xFFFF);
        }
        RefProfile refOut(cmsOpenProfileFromMem(outBytes.constData(), cmsUInt32Number(outBytes.size())));
        RefTransform exact(cmsCreateTransform(refIn.get(), TYPE_RGB_DBL, refOut.get(), TYPE_RGB_DBL,
            INTENT_PERCEPTUAL, cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE));
        RefTransform same(
            cmsCreateTransform(refIn.get(), TYPE_RGB_8, refOut.get(), TYPE_RGB_8, INTENT_PERCEPTUAL, cmsFLAGS_NOCACHE));
        ASSERT_TRUE(exact && same);
        cInternalProcessing run(&x8);
        double ours = 0, theirs = 0;
        for (int r = 0; r < 256; r += 17)
            for (int g = 0; g < 256; g += 17)
                for (int b = 0; b < 256; b += 17) {
                    const uint8_t px[3] = { uint8_t(r), uint8_t(g), uint8_t(b) };
                    uint8_t o[3] = {}, l[3] = {};
                    run.Do(px, o, 1);
                    cmsDoTransform(same.get(), px, l, 1);
                    const double d[3] = { r / 255.0, g / 255.0, b / 255.0 };
                    double e[3];
                    cmsDoTransform(exact.get(), d, e, 1);
                    for (int k = 0; k < 3; ++k) {
                        const double ref = std::min(255.0, std::max(0.0, e[k] * 255.0));
                        ours = std::max(ours, std::fabs(o[k] - ref));
                        theirs = std::max(theirs, std::fabs(l[k] - ref));
                    }
                }
        EXPECT_LE(ours, theirs + 0.5) << "Little CMS's own 8-bit transform " << theirs;
        std::printf("version %.1f: ours %.2f, Little CMS %.2f\n", version, ours, theirs);
    }
}
