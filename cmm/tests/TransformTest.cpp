// Transforms against Little CMS on the same profiles, and the behaviours of
// the transform's construction and pixel routines.

#include "cmm/cProcessing.h"
#include "cmm/cXForm.h"

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>
#include <lcms2.h>

#include <cmath>
#include <cstdio>
#include <random>

using namespace Nuvel::CMM;

namespace {

QString transformFixture(const char* name) { return QStringLiteral(CORVANTA_SOURCE_DIR "/cmm/tests/data" "/") + name; }

cProfile::ptr_t LoadFixture(const char* name)
{
    cProfile::ptr_t p(new cProfile);
    if (!p->Load(transformFixture(name)))
        return cProfile::ptr_t();
    return p;
}

QStringList g_transformMsgs;
void collectTransform(QtMsgType t, const QMessageLogContext&, const QString& m)
{
    if (t == QtCriticalMsg)
        g_transformMsgs << m;
}
struct TransformMessages {
    QtMessageHandler old;
    TransformMessages()
    {
        g_transformMsgs.clear();
        old = qInstallMessageHandler(collectTransform);
    }
    ~TransformMessages() { qInstallMessageHandler(old); }
};

struct PairCase {
    const char* name;
    const char* in;   // fixture or "*sRGB" / "*Lab"
    const char* out;
    int intent;
    bool bpc;
    bool precalc;
    double meanDE, maxDE; // CIE76 against Little CMS on the output's Lab
    float adaptationState = -1; // both engines' state while building, or -1: each its own default
};

cmsHPROFILE OpenRef(const char* name)
{
    if (QString(name) == "*Lab")
        return cmsCreateLab2Profile(nullptr);
    if (QString(name) == "*sRGB")
        return cmsCreate_sRGBProfile();
    return cmsOpenProfileFromFile(transformFixture(name).toLocal8Bit().constData(), "r");
}

cProfile::ptr_t OpenOurs(const char* name)
{
    if (QString(name) == "*Lab")
        return cProfile::CreateLab(nullptr);
    if (QString(name) == "*sRGB")
        return cProfile::Create_sRGB();
    return LoadFixture(name);
}

CMM_PF OurCode(icColorSpaceSignature s)
{
    switch (s) {
    case icSigRgbData: return RGB_16;
    case icSigGrayData: return Gray_16;
    case icSigLabData: return Lab_FLT;
    default: return CMYK_16;
    }
}

cmsUInt32Number RefCode(icColorSpaceSignature s)
{
    switch (s) {
    case icSigRgbData: return TYPE_RGB_16;
    case icSigGrayData: return TYPE_GRAY_16;
    case icSigLabData: return TYPE_Lab_FLT;
    default: return TYPE_CMYK_16;
    }
}

} // namespace

class TransformPair : public ::testing::TestWithParam<PairCase> {};

// Converts a grid plus random samples with both engines and compares the
// results as Lab of the output profile (measured by Little CMS).
TEST_P(TransformPair, MatchesLittleCMS)
{
    const PairCase& c = GetParam();
    cProfile::ptr_t in = OpenOurs(c.in), out = OpenOurs(c.out);
    ASSERT_TRUE(in && out);
    cmsHPROFILE rin = OpenRef(c.in), rout = OpenRef(c.out);
    ASSERT_TRUE(rin && rout);
    const CMM_PF ic = OurCode(in->ColorSpace()), oc = OurCode(out->ColorSpace());
    XFormFlags flags = c.precalc ? XFormFlags() : XFormFlags(NoDeviceLink);
    if (c.bpc)
        flags |= CompensateBlack;
    const float ourState = c.adaptationState >= 0 ? cXForm::SetAdaptationState(c.adaptationState) : -1;
    const double refState = c.adaptationState >= 0 ? cmsSetAdaptationState(c.adaptationState) : -1;
    cXForm::ptr_t x(new cXForm(in.get(), ic, out.get(), oc, icRenderingIntent(c.intent), flags));
    ASSERT_TRUE(x->IsValid());
    // Precalculated: Little CMS's table with its prelinearisation curves, the
    // counterpart of ours (it builds them only when asked at 16 bits).
    cmsUInt32Number rflags = c.precalc ? cmsFLAGS_CLUT_PRE_LINEARIZATION : cmsFLAGS_NOOPTIMIZE;
    if (c.bpc)
        rflags |= cmsFLAGS_BLACKPOINTCOMPENSATION;
    cmsHTRANSFORM ref = cmsCreateTransform(rin, RefCode(in->ColorSpace()), rout, RefCode(out->ColorSpace()),
        cmsUInt32Number(c.intent), rflags);
    if (c.adaptationState >= 0) {
        cXForm::SetAdaptationState(ourState);
        cmsSetAdaptationState(refState);
    }
    ASSERT_NE(ref, nullptr);
    // Output values are compared as Lab through the output profile.
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsHTRANSFORM meas = cmsCreateTransform(rout, RefCode(out->ColorSpace()), lab, TYPE_Lab_DBL,
        INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE);
    ASSERT_NE(meas, nullptr);
    cInternalProcessing proc(x.get());

    const int inCh = int(PF_Channels(ic));
    std::vector<std::vector<float>> samples;
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(0, 1);
    auto add = [&](std::vector<float> v) { samples.push_back(std::move(v)); };
    const int g = 9;
    if (inCh == 3 && in->ColorSpace() != icSigLabData) {
        for (int r = 0; r < g; ++r)
            for (int gg = 0; gg < g; ++gg)
                for (int b = 0; b < g; ++b)
                    add({ r / float(g - 1), gg / float(g - 1), b / float(g - 1) });
    }
    for (int i = 0; i < 2000; ++i)
        add({ u(rng), u(rng), u(rng), u(rng) });
    // Lab inputs are taken inside the sRGB gamut: outside it the 16-bit XYZ
    // encoding clips negative components before the matrix (by design).
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHTRANSFORM toLab = cmsCreateTransform(srgb, TYPE_RGB_FLT, lab, TYPE_Lab_FLT, INTENT_RELATIVE_COLORIMETRIC, 0);
    double sum = 0, worst = 0;
    for (const auto& s : samples) {
        uint16_t in16[4];
        float inLab[3];
        const void* src;
        if (in->ColorSpace() == icSigLabData) {
            float rgb[3] = { s[0], s[1], s[2] };
            cmsDoTransform(toLab, rgb, inLab, 1);
            src = inLab;
        } else {
            for (int k = 0; k < 4; ++k)
                in16[k] = uint16_t(std::lround(s[size_t(k) % s.size()] * 65535.f));
            src = in16;
        }
        uint16_t o16[4] = {}, r16[4] = {};
        float oLab[3] = {}, rLab[3] = {};
        const bool labOut = out->ColorSpace() == icSigLabData;
        proc.Do(src, labOut ? static_cast<void*>(oLab) : o16, 1);
        cmsDoTransform(ref, src, labOut ? static_cast<void*>(rLab) : r16, 1);
        cmsCIELab a, b;
        if (labOut) {
            a = { oLab[0], oLab[1], oLab[2] };
            b = { rLab[0], rLab[1], rLab[2] };
        } else {
            cmsDoTransform(meas, o16, &a, 1);
            cmsDoTransform(meas, r16, &b, 1);
        }
        double d = cmsDeltaE(&a, &b);
        sum += d;
        worst = std::max(worst, d);
    }
    const double mean = sum / samples.size();
    EXPECT_LE(mean, c.meanDE) << "worst " << worst;
    EXPECT_LE(worst, c.maxDE) << "mean " << mean;
    cmsDeleteTransform(toLab);
    cmsCloseProfile(srgb);
    cmsDeleteTransform(meas);
    cmsDeleteTransform(ref);
    cmsCloseProfile(lab);
    cmsCloseProfile(rin);
    cmsCloseProfile(rout);
}

INSTANTIATE_TEST_SUITE_P(Transform, TransformPair,
    ::testing::Values(
        PairCase{ "sRGB_to_AdobeRGB_rel", "sRGB.icc", "compatibleWithAdobeRGB1998.icc", 1, false, false, 0.05, 0.5 },
        PairCase{ "sRGB_to_AdobeRGB_rel_precalc", "sRGB.icc", "compatibleWithAdobeRGB1998.icc", 1, false, true, 0.3, 1.5 },
        PairCase{ "sRGB_to_AdobeRGB_abs", "sRGB.icc", "compatibleWithAdobeRGB1998.icc", 3, false, false, 0.05, 0.5 },
        PairCase{ "sRGB_to_Lab", "sRGB.icc", "*Lab", 0, false, false, 0.05, 0.3 },
        PairCase{ "sRGB_to_Lab_precalc", "sRGB.icc", "*Lab", 0, false, true, 0.3, 1.5 },
        PairCase{ "Lab_to_sRGB", "*Lab", "sRGB.icc", 1, false, false, 0.1, 1.0 },
        PairCase{ "builtin_sRGB_to_LStar", "*sRGB", "LStar-RGB.icc", 0, false, false, 0.05, 0.5 },
        PairCase{ "sRGB_to_Gray", "sRGB.icc", "Gray.icc", 1, false, false, 0.05, 0.5 },
        PairCase{ "Gray_to_sRGB_bpc", "Gray.icc", "sRGB.icc", 1, true, false, 0.1, 0.6 },
        PairCase{ "LabLUT_to_sRGB", "LCMSLABI.ICM", "sRGB.icc", 0, false, false, 0.3, 1.5 },
        PairCase{ "sRGB_to_CineLog_abstract", "sRGB.icc", "LStar-RGB.icc", 2, false, true, 0.3, 1.5 },
        // Black point compensation on where the two sides meet in Lab, in
        // XYZ, and from Lab to XYZ.
        PairCase{ "GrayL_to_Lab_bpc", "Gray-CIE_L.icc", "*Lab", 1, true, false, 0.1, 0.6 },
        PairCase{ "sRGB_to_GrayL_bpc", "sRGB.icc", "Gray-CIE_L.icc", 1, true, false, 0.1, 0.6 },
        PairCase{ "GrayL_to_sRGB_bpc", "Gray-CIE_L.icc", "sRGB.icc", 1, true, false, 0.1, 0.6 },
        PairCase{ "sRGB_to_AdobeRGB_rel_bpc", "sRGB.icc", "compatibleWithAdobeRGB1998.icc", 1, true, false, 0.05, 0.5 },
        // Absolute colorimetric between different media whites (the rows
        // above have the same white on both sides), the observer fully
        // adapted and not adapted at all.
        PairCase{ "sRGB_to_Lab_abs_adapted", "sRGB.icc", "*Lab", 3, false, false, 0.05, 0.5, 1.f },
        PairCase{ "sRGB_to_Lab_abs_unadapted", "sRGB.icc", "*Lab", 3, false, false, 0.05, 0.5, 0.f },
        PairCase{ "Lab_to_sRGB_abs_unadapted", "*Lab", "sRGB.icc", 3, false, false, 0.1, 1.0, 0.f },
        PairCase{ "sRGB_to_LStar_abs_unadapted", "sRGB.icc", "LStar-RGB.icc", 3, false, false, 0.05, 0.5, 0.f },
        PairCase{ "GrayL_to_sRGB_abs_unadapted", "Gray-CIE_L.icc", "sRGB.icc", 3, false, false, 0.1, 0.6, 0.f }),
    [](const ::testing::TestParamInfo<PairCase>& i) { return std::string(i.param.name); });

TEST(Transform, RoutineChoice)
{
    cProfile::ptr_t a = LoadFixture("sRGB.icc"), b = LoadFixture("compatibleWithAdobeRGB1998.icc");
    cXForm joined(a.get(), RGB_16, b.get(), RGB_16, icPerceptual, NoDeviceLink);
    EXPECT_EQ(joined.Evaluator(), &cXForm::DoMatrixShaper);
    cXForm normal(a.get(), RGB_16, b.get(), RGB_16, icPerceptual, NoDeviceLink | CompensateBlack);
    EXPECT_EQ(normal.Evaluator(), &cXForm::DoNormal);
    // Between two matrix-shapers the joined matrix-shaper is the default,
    // with its run and no grid.
    cXForm shaper(a.get(), RGB_8, b.get(), RGB_8, icPerceptual, XFormFlags());
    EXPECT_EQ(shaper.Evaluator(), &cXForm::DoMatrixShaper);
    EXPECT_NE(shaper.ShaperRun(), nullptr);
    EXPECT_FALSE(shaper.DeviceLink().IsUsable());
    // A forced grid has prelinearisation curves in front of it: the LUT's
    // own routine runs them; without the curves the bare grid's shortcut.
    cXForm link(a.get(), RGB_8, b.get(), RGB_8, icPerceptual, ForceGrid);
    EXPECT_EQ(link.Evaluator(), &cXForm::DoPrecalc);
    EXPECT_EQ(link.DeviceLink().Grid().Points(), 33);
    EXPECT_EQ(link.ShaperRun(), nullptr);
    cXForm bare(a.get(), RGB_8, b.get(), RGB_8, icPerceptual, ForceGrid | NoGridCurves);
    EXPECT_EQ(bare.Evaluator(), &cXForm::DoPrecalcTetra16);
    EXPECT_EQ(ReasonableGridpointsByColorspace(icSigRgbData, FineGrid | CoarseGrid), 49);
    EXPECT_EQ(ReasonableGridpointsByColorspace(icSigCmykData, XFormFlags()), 17);
}

TEST(Transform, WhiteIsExactAfterWhiteFix)
{
    cProfile::ptr_t a = LoadFixture("sRGB.icc");
    cProfile::ptr_t lab = cProfile::CreateLab(nullptr);
    cXForm x(a.get(), RGB_16, a.get(), RGB_16, icPerceptual, CompensateBlack);
    ASSERT_TRUE(x.IsValid());
    const uint16_t white[3] = { 0xFFFF, 0xFFFF, 0xFFFF };
    uint16_t out[16];
    x.Eval(white, out);
    EXPECT_EQ(out[0], 0xFFFF);
    EXPECT_EQ(out[1], 0xFFFF);
    EXPECT_EQ(out[2], 0xFFFF);
}

TEST(Transform, RefusalsAreLogged)
{
    cProfile::ptr_t rgb = LoadFixture("sRGB.icc"), gray = LoadFixture("Gray.icc");
    {
        TransformMessages m;
        cXForm x(rgb.get(), CMYK_16, gray.get(), Gray_16, icPerceptual, NoDeviceLink);
        EXPECT_FALSE(x.IsValid());
        EXPECT_EQ(g_transformMsgs, QStringList{ "Input profile is operating on wrong colorspace\n" });
    }
    {
        TransformMessages m;
        cXForm x(rgb.get(), RGB_16, gray.get(), RGB_16, icPerceptual, NoDeviceLink);
        EXPECT_FALSE(x.IsValid());
        EXPECT_EQ(g_transformMsgs, QStringList{ "Output profile is operating on wrong colorspace\n" });
    }
    {
        TransformMessages m;
        cProfile::ptr_t bare(new cProfile);
        bare->SetTag(icSigRedTRCTag, cGammaTable());
        cXForm x(bare.get(), RGB_16, gray.get(), Gray_16, icPerceptual, NoDeviceLink);
        EXPECT_FALSE(x.IsValid());
        EXPECT_EQ(g_transformMsgs, QStringList{ "Profile is unsuitable for input" });
    }
    // A colour-space field of 0 is accepted with any profile.
    cXForm any(rgb.get(), PF_Make(0, 3, 0, 2), gray.get(), Gray_16, icPerceptual, NoDeviceLink);
    EXPECT_TRUE(any.IsValid());
}

TEST(Transform, AlarmAndAdaptationSettings)
{
    int r, g, b;
    cXForm::GetAlarmCodes(r, g, b);
    EXPECT_EQ(r, 143);
    EXPECT_EQ(b, 143);
    unsigned argb;
    cXForm::GetAlarmCodes(argb);
    EXPECT_EQ(argb, 0xFF8F8F8Fu);
    QColor c;
    cXForm::GetAlarmCodes(c);
    EXPECT_EQ(c.red(), 143);
    float old = cXForm::SetAdaptationState(-1.f);
    EXPECT_EQ(cXForm::SetAdaptationState(old), old);
}

TEST(Transform, DeviceLinkProfileRoundTrip)
{
    cProfile::ptr_t a = LoadFixture("sRGB.icc");
    cProfile::ptr_t lab = cProfile::CreateLab(nullptr);
    cXForm x(a.get(), RGB_16, lab.get(), Lab_16, icPerceptual, XFormFlags());
    ASSERT_TRUE(x.IsValid());
    cProfile::ptr_t link = cProfile::CreateDeviceLink(*a, nullptr, x, GuessDeviceClass);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->DeviceClass(), icSigInputClass);
    EXPECT_TRUE(link->HasTag(icSigAToB0Tag));
    cProfile::ptr_t plain = cProfile::CreateDeviceLink(*a, nullptr, x, 0);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->DeviceClass(), icSigLinkClass);
    // The link converts like the transform.
    cXForm viaLink(plain.get(), RGB_16, nullptr, Lab_16, icPerceptual, XFormFlags());
    ASSERT_TRUE(viaLink.IsValid());
    std::mt19937 rng(4);
    for (int i = 0; i < 200; ++i) {
        uint16_t in[3] = { uint16_t(rng()), uint16_t(rng()), uint16_t(rng()) }, o1[16], o2[16];
        x.Eval(in, o1);
        viaLink.Eval(in, o2);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(o1[k], o2[k], 1);
    }
}

TEST(BlackPoint, MatchesLittleCMS)
{
    cProfile::ptr_t lab = cProfile::CreateLab(nullptr);
    for (const char* name : { "sRGB.icc", "compatibleWithAdobeRGB1998.icc", "Gray.icc", "LCMSLABI.ICM" }) {
        cProfile::ptr_t p = LoadFixture(name);
        cmsHPROFILE h = OpenRef(name);
        for (int intent : { 0, 1 }) {
            sCIEXYZ ours;
            bool ok = DetectBlackPoint(ours, *p, icRenderingIntent(intent), true, lab.get());
            cmsCIEXYZ ref;
            cmsBool rok = cmsDetectBlackPoint(&ref, h, cmsUInt32Number(intent), 0);
            EXPECT_EQ(ok, bool(rok)) << name;
            if (ok && rok) {
                EXPECT_NEAR(ours.X, ref.X, 2e-3) << name << " " << intent;
                EXPECT_NEAR(ours.Y, ref.Y, 2e-3) << name << " " << intent;
                EXPECT_NEAR(ours.Z, ref.Z, 2e-3) << name << " " << intent;
            }
        }
        cmsCloseProfile(h);
    }
}

// The black point of a profile as a transform's output, against Little
// CMS's cmsDetectDestinationBlackPoint: the press profile (a CMYK table for
// each intent: the round trip's black, fitted), the committed profiles of
// other kinds (an RGB and a grey matrix-shaper, Lab tables: as an input's),
// the three intents, D50 and the media white.
TEST(BlackPoint, AsAnOutputMatchesLittleCMS)
{
    cProfile::ptr_t lab = cProfile::CreateLab(nullptr);
    QFile press(QStringLiteral(CORVANTA_SOURCE_DIR "/cmm/resources/cmyk.icc"));
    ASSERT_TRUE(press.open(QIODevice::ReadOnly));
    const QByteArray pressBytes = press.readAll();
    struct {
        const char* name;
        QByteArray bytes;
    } profiles[] = { { "the press profile", pressBytes }, { "sRGB.icc", QByteArray() }, { "Gray.icc", QByteArray() },
        { "LCMSLABI.ICM", QByteArray() } };
    for (auto& pr : profiles) {
        if (pr.bytes.isEmpty()) {
            QFile f(QStringLiteral(CORVANTA_SOURCE_DIR "/cmm/tests/data/") + QLatin1String(pr.name));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << pr.name;
            pr.bytes = f.readAll();
        }
        cProfile p;
        ASSERT_TRUE(p.Load(reinterpret_cast<const unsigned char*>(pr.bytes.constData()),
            static_cast<unsigned long>(pr.bytes.size())));
        cmsHPROFILE h = cmsOpenProfileFromMem(pr.bytes.constData(), cmsUInt32Number(pr.bytes.size()));
        ASSERT_TRUE(h);
        for (int intent : { 0, 1, 2 })
            for (bool d50 : { true, false }) {
                SCOPED_TRACE(::testing::Message() << pr.name << " intent " << intent << (d50 ? " D50" : " media white"));
                sCIEXYZ ours;
                const bool ok = DetectDestinationBlackPoint(ours, p, icRenderingIntent(intent), d50, lab.get());
                cmsCIEXYZ ref;
                const bool rok = cmsDetectDestinationBlackPoint(&ref, h, cmsUInt32Number(intent), 0);
                ASSERT_EQ(ok, rok);
                if (!d50) { // Little CMS's black is relative to D50
                    sCIEXYZ media = p.MediaWhitePoint();
                    cmsCIEXYZ mw = { media.X, media.Y, media.Z }, adapted;
                    cmsAdaptToIlluminant(&adapted, cmsD50_XYZ(), &mw, &ref);
                    ref = adapted;
                }
                std::printf("%s %d %d: ours %.6f %.6f %.6f, Little CMS %.6f %.6f %.6f\n", pr.name, intent, int(d50),
                    ours.X, ours.Y, ours.Z, ref.X, ref.Y, ref.Z);
                EXPECT_NEAR(ours.X, ref.X, 1e-4);
                EXPECT_NEAR(ours.Y, ref.Y, 1e-4);
                EXPECT_NEAR(ours.Z, ref.Z, 1e-4);
            }
        cmsCloseProfile(h);
    }
}

namespace {

// A version-2 RGB profile (sRGB primaries, D65 white) made by Little CMS
// whose curves start at lift[c] / 65535: its darkest colorant is a coloured
// black, each lift tilting a* and b* its own way.
QByteArray liftedBlackProfile(const uint16_t lift[3])
{
    cmsCIExyY white;
    cmsWhitePointFromTemp(&white, 6504);
    const cmsCIExyYTRIPLE primaries = { { 0.64, 0.33, 1 }, { 0.30, 0.60, 1 }, { 0.15, 0.06, 1 } };
    cmsToneCurve* curves[3];
    for (int c = 0; c < 3; ++c) {
        const cmsUInt16Number table[2] = { lift[c], 65535 };
        curves[c] = cmsBuildTabulatedToneCurve16(nullptr, 2, table);
    }
    cmsHPROFILE h = cmsCreateRGBProfile(&white, &primaries, curves);
    for (cmsToneCurve* c : curves)
        cmsFreeToneCurve(c);
    cmsSetProfileVersion(h, 2.1);
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(h, nullptr, &size);
    QByteArray bytes(int(size), '\0');
    cmsSaveProfileToMem(h, bytes.data(), &size);
    cmsCloseProfile(h);
    return bytes;
}

} // namespace

// The black point is neutral whatever the measured black's a* and b*: each
// lift alone, in pairs (a* and b* both away from 0, or one near 0 with the
// other not) and all three, one black above L* 50; both rendering intents,
// D50 and the media white, against Little CMS's own detection; then the
// compensation that uses it, black and greys through a transform to sRGB
// against Little CMS's.
TEST(BlackPoint, ColouredBlacksAreMadeNeutralAsLittleCMSDoes)
{
    const uint16_t lifts[][3] = {
        { 3000, 0, 0 }, { 0, 3000, 0 }, { 0, 0, 3000 }, { 3000, 3000, 0 }, { 0, 3000, 3000 },
        { 3000, 0, 3000 }, { 2500, 1200, 400 }, { 400, 1200, 2500 }, { 40000, 20000, 5000 },
    };
    cProfile::ptr_t lab = cProfile::CreateLab(nullptr);
    cmsHPROFILE refLab = cmsCreateLab4Profile(nullptr);
    for (const auto& lift : lifts) {
        SCOPED_TRACE(::testing::Message() << "lift " << lift[0] << " " << lift[1] << " " << lift[2]);
        const QByteArray bytes = liftedBlackProfile(lift);
        cProfile::ptr_t p(new cProfile);
        ASSERT_TRUE(p->Load(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size()));
        cmsHPROFILE h = cmsOpenProfileFromMem(bytes.constData(), cmsUInt32Number(bytes.size()));
        ASSERT_TRUE(h);
        // The measured black is coloured: a* or b* well away from 0.
        {
            cmsHTRANSFORM toLab = cmsCreateTransform(h, TYPE_RGB_16, refLab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC,
                                                     cmsFLAGS_NOOPTIMIZE);
            const cmsUInt16Number black[3] = { 0, 0, 0 };
            cmsCIELab measured;
            cmsDoTransform(toLab, black, &measured, 1);
            cmsDeleteTransform(toLab);
            EXPECT_GT(std::max(std::fabs(measured.a), std::fabs(measured.b)), 2.0);
        }
        for (int intent : { 0, 1 }) {
            for (bool d50 : { true, false }) {
                sCIEXYZ ours;
                ASSERT_TRUE(DetectBlackPoint(ours, *p, icRenderingIntent(intent), d50, lab.get()));
                if (d50) {
                    cmsCIEXYZ ref;
                    ASSERT_TRUE(cmsDetectBlackPoint(&ref, h, cmsUInt32Number(intent), 0));
                    EXPECT_NEAR(ours.X, ref.X, 2e-4) << intent;
                    EXPECT_NEAR(ours.Y, ref.Y, 2e-4) << intent;
                    EXPECT_NEAR(ours.Z, ref.Z, 2e-4) << intent;
                }
                // Neutral relative to its white: a* = b* = 0, L* at most 50.
                const cmsCIEXYZ xyz = { ours.X, ours.Y, ours.Z };
                cmsCIEXYZ whiteXYZ = { 0.9642, 1.0, 0.8249 };
                if (!d50) {
                    const sCIEXYZ& w = p->MediaWhitePoint();
                    whiteXYZ = { w.X, w.Y, w.Z };
                }
                cmsCIELab l;
                cmsXYZ2Lab(&whiteXYZ, &l, &xyz);
                EXPECT_NEAR(l.a, 0.0, 0.02) << intent << (d50 ? " D50" : " media white");
                EXPECT_NEAR(l.b, 0.0, 0.02) << intent << (d50 ? " D50" : " media white");
                EXPECT_LE(l.L, 50.02) << intent;
            }
        }
        // Black point compensation into Lab (no gamut to clip, where
        // engines may differ), greys against Little CMS's.
        cmsHPROFILE refLab2 = cmsCreateLab2Profile(nullptr);
        for (int intent : { 0, 1 }) {
            cXForm x(p.get(), RGB_16, lab.get(), Lab_FLT, icRenderingIntent(intent),
                     XFormFlags(NoDeviceLink) | CompensateBlack);
            ASSERT_TRUE(x.IsValid());
            cmsHTRANSFORM ref = cmsCreateTransform(h, TYPE_RGB_16, refLab2, TYPE_Lab_FLT, cmsUInt32Number(intent),
                                                   cmsFLAGS_NOOPTIMIZE | cmsFLAGS_BLACKPOINTCOMPENSATION);
            cmsHTRANSFORM plain =
                cmsCreateTransform(h, TYPE_RGB_16, refLab2, TYPE_Lab_FLT, cmsUInt32Number(intent), cmsFLAGS_NOOPTIMIZE);
            ASSERT_TRUE(ref && plain);
            cInternalProcessing proc(&x);
            for (uint16_t v : { 0, 8000, 16000, 40000, 65535 }) {
                const uint16_t in[3] = { v, v, v };
                float o[16] = {}, r[3] = {}, q[3] = {};
                proc.Do(in, o, 1);
                cmsDoTransform(ref, in, r, 1);
                cmsDoTransform(plain, in, q, 1);
                const cmsCIELab lo = { o[0], o[1], o[2] }, lr = { r[0], r[1], r[2] }, lq = { q[0], q[1], q[2] };
                if (v == 0) {
                    // The black itself: L* as Little CMS's (its a* and b* at L* 0, or past the
                    // range 16-bit Lab holds, are no colour either engine can show), and the
                    // compensation moves it.
                    EXPECT_NEAR(lo.L, lr.L, 0.3) << "intent " << intent;
                    if (lq.L < 50) {
                        EXPECT_GT(lq.L - lr.L, 2.0) << "the compensation moves the black";
                    }
                } else {
                    EXPECT_LT(cmsDeltaE(&lo, &lr), 0.3) << "intent " << intent << " grey " << v << ": L " << lo.L
                                                        << " a " << lo.a << " b " << lo.b << ", Little CMS L " << lr.L
                                                        << " a " << lr.a << " b " << lr.b;
                }
            }
            cmsDeleteTransform(ref);
            cmsDeleteTransform(plain);
        }
        cmsCloseProfile(refLab2);
        cmsCloseProfile(h);
    }
    cmsCloseProfile(refLab);
}
