// The built-in CMYK press profile: loads from the resources, converts like
// Little CMS in both directions, separates in-gamut colours faithfully and
// serves black preservation, gamut checking and soft proofing.

#include "cmm/cProcessing.h"
#include "cmm/cXForm.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>
#include <lcms2.h>

#include <random>

using namespace Nuvel::CMM;

namespace {

// Reads the profile from the source tree for Little CMS to open. A file that cannot be opened
// gives an empty array, so the caller has to check for that first.
QByteArray ResourceBytes()
{
    QFile f(QStringLiteral(CORVANTA_SOURCE_DIR "/cmm/resources/cmyk.icc"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(PressProfile, ResourceLoads)
{
    cProfile::ptr_t p = cProfile::Create_CMYK();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->ColorSpace(), icSigCmykData);
    EXPECT_EQ(p->PCS(), icSigLabData);
    EXPECT_EQ(p->DeviceClass(), icSigOutputClass);
    // The ICC header keeps the major version in the top byte and the minor in the next four bits,
    // so 0x02100000 is version 2.1.
    EXPECT_EQ(p->FormatVersion(), 0x02100000u);
    EXPECT_EQ(p->Tag<cLUT>(icSigBToA0Tag)->TagType(), icSigLut8Type);
    // Nine nodes for each of four inks make 9^4 = 6561 grid nodes.
    EXPECT_EQ(p->Tag<cLUT>(icSigAToB0Tag)->Grid().Points(), 9);
    EXPECT_TRUE(p->HasTag(icSigDeviceModelDescTag));
}

// Both directions against Little CMS on the same file (no optimisation).
TEST(PressProfile, MatchesLittleCMS)
{
    QByteArray bytes = ResourceBytes();
    ASSERT_FALSE(bytes.isEmpty());
    cProfile::ptr_t ours = cProfile::Create_CMYK();
    cProfile::ptr_t lab = cProfile::CreateLab(nullptr);
    cmsHPROFILE h = cmsOpenProfileFromMem(bytes.constData(), cmsUInt32Number(bytes.size()));
    cmsHPROFILE rlab = cmsCreateLab2Profile(nullptr);
    ASSERT_TRUE(h && rlab);
    for (int intent : { 0, 1 }) {
        // NoDeviceLink keeps both transforms off the precalculated grid, so the differences
        // measured below come from reading the profile's tables and not from resampling them.
        cXForm toLab(ours.get(), CMYK_16, lab.get(), Lab_FLT, icRenderingIntent(intent), NoDeviceLink);
        cXForm fromLab(lab.get(), Lab_FLT, ours.get(), CMYK_16, icRenderingIntent(intent), NoDeviceLink);
        ASSERT_TRUE(toLab.IsValid() && fromLab.IsValid());
        cInternalProcessing p1(&toLab), p2(&fromLab);
        cmsHTRANSFORM r1 = cmsCreateTransform(h, TYPE_CMYK_16, rlab, TYPE_Lab_FLT, cmsUInt32Number(intent), cmsFLAGS_NOOPTIMIZE);
        cmsHTRANSFORM r2 = cmsCreateTransform(rlab, TYPE_Lab_FLT, h, TYPE_CMYK_16, cmsUInt32Number(intent), cmsFLAGS_NOOPTIMIZE);
        ASSERT_TRUE(r1 && r2);
        std::mt19937 rng(8);
        double worstA = 0, worstB = 0;
        for (int i = 0; i < 3000; ++i) {
            // The mask holds black to 0x7FFF, about half of full scale, while the other three inks
            // cover the whole range. The generator's seed is fixed, so a failure repeats with the
            // same samples.
            uint16_t cmyk[4] = { uint16_t(rng()), uint16_t(rng()), uint16_t(rng()), uint16_t(rng() & 0x7FFF) };
            float a[3], b[3];
            p1.Do(cmyk, a, 1);
            cmsDoTransform(r1, cmyk, b, 1);
            cmsCIELab la = { a[0], a[1], a[2] }, lb = { b[0], b[1], b[2] };
            worstA = std::max(worstA, cmsDeltaE(&la, &lb));
            // Separations are compared by what they print (Little CMS's
            // device-to-Lab of each).
            uint16_t c1[4], c2[4];
            // Both separations start from Little CMS's Lab value b, not from our a, so an error in
            // the first direction cannot leak into the second. As b comes from real ink values, it
            // is a colour the press can print.
            p2.Do(b, c1, 1);
            cmsDoTransform(r2, b, c2, 1);
            float f1[3], f2[3];
            cmsDoTransform(r1, c1, f1, 1);
            cmsDoTransform(r1, c2, f2, 1);
            cmsCIELab m1 = { f1[0], f1[1], f1[2] }, m2 = { f2[0], f2[1], f2[2] };
            worstB = std::max(worstB, cmsDeltaE(&m1, &m2));
        }
        EXPECT_LT(worstA, 0.5) << intent;
        EXPECT_LT(worstB, 1.5) << intent;
        cmsDeleteTransform(r1);
        cmsDeleteTransform(r2);
    }
    cmsCloseProfile(h);
    cmsCloseProfile(rlab);
}

// sRGB colours inside the press gamut survive sRGB -> CMYK -> Lab.
TEST(PressProfile, SeparatesFaithfully)
{
    cProfile::ptr_t cmyk = cProfile::Create_CMYK(), srgb = cProfile::Create_sRGB(),
                    lab = cProfile::CreateLab(nullptr);
    // Default flags leave the precalculated grid allowed here, so any error it brings counts
    // towards the limit of 3 as well. The two transforms into Lab exclude it.
    cXForm toCMYK(srgb.get(), RGB_8, cmyk.get(), CMYK_16, icRelativeColorimetric, XFormFlags());
    cXForm toLab(cmyk.get(), CMYK_16, lab.get(), Lab_FLT, icRelativeColorimetric, NoDeviceLink);
    // The reference: the same sRGB colour taken to Lab with the same intent, without passing
    // through the press.
    cXForm direct(srgb.get(), RGB_8, lab.get(), Lab_FLT, icRelativeColorimetric, NoDeviceLink);
    ASSERT_TRUE(toCMYK.IsValid() && toLab.IsValid() && direct.IsValid());
    cInternalProcessing a(&toCMYK), b(&toLab), d(&direct);
    // The channels of each colour lie at most 50 levels apart. Strongly saturated colours could
    // fall outside the press gamut, where a large difference would be no error.
    const uint8_t muted[][3] = { { 128, 128, 128 }, { 150, 120, 100 }, { 90, 110, 140 }, { 200, 190, 170 },
        { 60, 60, 60 }, { 120, 140, 110 } };
    for (const auto& rgb : muted) {
        uint16_t c[4];
        float l1[3], l2[3];
        a.Do(rgb, c, 1);
        b.Do(c, l1, 1);
        d.Do(rgb, l2, 1);
        sCIELab x(l1[0], l1[1], l1[2]), y(l2[0], l2[1], l2[2]);
        EXPECT_LT(x.DeltaE(y), 3.f) << int(rgb[0]) << "," << int(rgb[1]) << "," << int(rgb[2]);
    }
}

TEST(PressProfile, BlackPreservation)
{
    cProfile::ptr_t cmyk = cProfile::Create_CMYK();
    cXForm keep(cmyk.get(), CMYK_16, cmyk.get(), CMYK_16, icPerceptual, KeepBlackInk);
    ASSERT_TRUE(keep.IsValid());
    cInternalProcessing p(&keep);
    for (uint16_t k : { 0x2000, 0x8000, 0xC000, 0xFFFF }) {
        // Input with black ink alone has to stay free of the other three inks. The amount of black
        // may change, so it is only required to be above zero.
        const uint16_t in[4] = { 0, 0, 0, k };
        uint16_t out[4];
        p.Do(in, out, 1);
        EXPECT_EQ(out[0], 0);
        EXPECT_EQ(out[1], 0);
        EXPECT_EQ(out[2], 0);
        EXPECT_GT(out[3], 0);
    }
    // The strategy is shared by the whole class, and the setter returns the previous one. It is
    // put back right after the constructor has run and before the assertion, because a failed
    // ASSERT leaves the test at once and later tests would inherit BlackPlane.
    const cXForm::ePreserveStrategy old = cXForm::SetCMYKPreservationStrategy(cXForm::BlackPlane);
    cXForm plane(cmyk.get(), CMYK_16, cmyk.get(), CMYK_16, icPerceptual, KeepBlackInk);
    cXForm::SetCMYKPreservationStrategy(old);
    ASSERT_TRUE(plane.IsValid());
}

TEST(PressProfile, GamutAlarmAndSoftProof)
{
    cProfile::ptr_t cmyk = cProfile::Create_CMYK(), srgb = cProfile::Create_sRGB();
    // Source and destination are both sRGB, so the press profile serves only as the gamut to check
    // against.
    cXForm alarm(srgb.get(), RGB_8, srgb.get(), RGB_8, icRelativeColorimetric, GamutAlarm, cmyk.get(),
        icRelativeColorimetric);
    ASSERT_TRUE(alarm.IsValid());
    EXPECT_EQ(alarm.Evaluator(), &cXForm::DoPrecalGamutCheck);
    cInternalProcessing p(&alarm);
    const uint8_t brightBlue[3] = { 0, 0, 255 }, grey[3] = { 128, 128, 128 };
    uint8_t out[3];
    p.Do(brightBlue, out, 1);
    // Blue passed through unchanged would give about 0 in red and 255 in blue. Finding 143 in both
    // shows that the alarm colour replaced it.
    EXPECT_EQ(out[0], 143);
    EXPECT_EQ(out[2], 143);
    p.Do(grey, out, 1);
    // Mid grey is inside the press gamut, so it must come back nearly unchanged and not as the
    // alarm colour.
    EXPECT_NEAR(out[0], 128, 3);

    cXForm proof(srgb.get(), RGB_8, srgb.get(), RGB_8, icRelativeColorimetric, ProofPreview | NoDeviceLink,
        cmyk.get(), icRelativeColorimetric);
    ASSERT_TRUE(proof.IsValid());
    cInternalProcessing pp(&proof);
    pp.Do(brightBlue, out, 1);
    // Bright sRGB blue is dulled by the press.
    EXPECT_GT(out[0] + out[1], 40);
}
