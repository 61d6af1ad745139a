// An 8-bit ("mft1") table from the Lab connection space is read in the ICC's
// 8-bit Lab encoding (a* and b* 0 at byte 128), as Little CMS reads it: a
// table Little CMS writes, and the built-in press profile's, give Little
// CMS's values, not values half a unit of a* and b* away. A transform from
// Lab into such a profile, through its precalculated grid, follows the
// table's own reading: the grid's nodes lie on the table's.

#include "cmm/CIE.h"
#include "cmm/PixelFormat.h"
#include "cmm/cLUT.h"
#include "cmm/cProcessing.h"
#include "cmm/cProfile.h"
#include "cmm/cXForm.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>
#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace Nuvel::CMM;

namespace {

// Ink from the Lab node: each ink follows one of L*, a*, b*, so that half a
// unit of a* or b* shows in the ink at once.
cmsInt32Number Lut8InkSampler(const cmsUInt16Number in[], cmsUInt16Number out[], void*)
{
    out[0] = in[1];
    out[1] = in[2];
    out[2] = cmsUInt16Number(65535 - in[0]);
    out[3] = cmsUInt16Number((uint32_t(in[1]) + in[2]) / 2);
    return 1;
}

// A version 2 CMYK output profile whose only table, BToA0, Little CMS writes
// as "mft1" (33 nodes, 8-bit).
QByteArray LittleCmsLut8CmykProfile()
{
    cmsHPROFILE p = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(p, 2.1);
    cmsSetDeviceClass(p, cmsSigOutputClass);
    cmsSetColorSpace(p, cmsSigCmykData);
    cmsSetPCS(p, cmsSigLabData);
    cmsWriteTag(p, cmsSigMediaWhitePointTag, cmsD50_XYZ());
    cmsPipeline* back = cmsPipelineAlloc(nullptr, 3, 4);
    cmsPipelineInsertStage(back, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr));
    cmsStage* clut = cmsStageAllocCLut16bit(nullptr, 33, 3, 4, nullptr);
    cmsStageSampleCLut16bit(clut, Lut8InkSampler, nullptr, 0);
    cmsPipelineInsertStage(back, cmsAT_END, clut);
    cmsPipelineInsertStage(back, cmsAT_END, cmsStageAllocToneCurves(nullptr, 4, nullptr));
    cmsPipelineSetSaveAs8bitsFlag(back, TRUE);
    cmsWriteTag(p, cmsSigBToA0Tag, back);
    cmsUInt32Number n = 0;
    cmsSaveProfileToMem(p, nullptr, &n);
    QByteArray bytes(int(n), '\0');
    cmsSaveProfileToMem(p, bytes.data(), &n);
    cmsPipelineFree(back);
    cmsCloseProfile(p);
    return bytes;
}

QByteArray PressProfileBytes()
{
    QFile f(QStringLiteral(CORVANTA_SOURCE_DIR "/cmm/resources/cmyk.icc"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(Lut8LabTable, ReadAsLittleCmsReadsIt)
{
    struct Lut8Profile {
        const char* name;
        QByteArray bytes;
        double bound; // 8-bit levels of ink
    } profiles[] = {
        // its grid is the sampler's to the byte: the table's own rounding
        { "written by Little CMS", LittleCmsLut8CmykProfile(), 0.05 },
        { "the press profile", PressProfileBytes(), 0.05 },
    };
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    for (const Lut8Profile& pr : profiles) {
        SCOPED_TRACE(pr.name);
        ASSERT_FALSE(pr.bytes.isEmpty());
        cProfile ours;
        ASSERT_TRUE(ours.Load(reinterpret_cast<const unsigned char*>(pr.bytes.constData()),
            static_cast<unsigned long>(pr.bytes.size())));
        const cLUT* lut = ours.Tag<cLUT>(icSigBToA0Tag);
        ASSERT_TRUE(lut && lut->IsUsable());
        EXPECT_EQ(lut->TagType(), icSigLut8Type);
        EXPECT_FALSE(lut->LabOffsetMode());
        cmsHPROFILE h = cmsOpenProfileFromMem(pr.bytes.constData(), cmsUInt32Number(pr.bytes.size()));
        ASSERT_TRUE(h);
        // Little CMS's reading of the table as an output's (trilinear for a
        // Lab table), without any optimisation
        cmsHTRANSFORM t = cmsCreateTransform(lab, TYPE_Lab_DBL, h, TYPE_CMYK_DBL, INTENT_PERCEPTUAL,
            cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE);
        ASSERT_TRUE(t);
        double worst = 0;
        std::string at;
        // the neutral axis (the white among it), and steps that land between
        // the nodes (a node is 7.97 units of a* and b*)
        for (double L = 0; L <= 100; L += 2.5)
            for (double a = -128; a <= 127; a += 3)
                for (double b = -128; b <= 127; b += 3)
                    for (const bool neutral : { false, true }) {
                        const sCIELab v(float(L), neutral ? 0.f : float(a), neutral ? 0.f : float(b));
                        uint16_t in[3], out[16];
                        v.ToFixed(in);
                        lut->Eval(in, out);
                        const double lin[3] = { v.L, v.a, v.b };
                        double theirs[4];
                        cmsDoTransform(t, lin, theirs, 1);
                        for (int c = 0; c < 4; ++c) {
                            const double d = std::fabs(out[c] / 257.0 - theirs[c] * 2.55);
                            if (d > worst) {
                                worst = d;
                                at = std::to_string(v.L) + "," + std::to_string(v.a) + "," + std::to_string(v.b);
                            }
                        }
                    }
        EXPECT_LE(worst, pr.bound) << "at Lab " << at;
        cmsDeleteTransform(t);
        cmsCloseProfile(h);
    }
    cmsCloseProfile(lab);
}

// From Lab D50 (ours and Little CMS's: the identity) into each table through
// the transform's precalculated grid, at 16 bits: the grid holds every node
// of the table and reads trilinearly between them, as the table is read, so
// that it gives the table's own values (Little CMS's float reading, without
// optimisation) to a fraction of a level, in the gamut and far outside it.
// A grid whose a* and b* nodes lay half a unit beside the table's was 6
// levels of 8 bits off near black in the press profile.
TEST(Lut8LabTable, TheGridFromLabFollowsTheTable)
{
    const struct {
        const char* name;
        QByteArray bytes;
    } profiles[] = { { "written by Little CMS", LittleCmsLut8CmykProfile() }, { "the press profile", PressProfileBytes() } };
    sCIExyY d50;
    d50.Set(D50XYZ());
    const cProfile::ptr_t ourLab = cProfile::CreateLab(&d50);
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    for (const auto& pr : profiles) {
        SCOPED_TRACE(pr.name);
        ASSERT_FALSE(pr.bytes.isEmpty());
        cProfile ours;
        ASSERT_TRUE(ours.Load(reinterpret_cast<const unsigned char*>(pr.bytes.constData()),
            static_cast<unsigned long>(pr.bytes.size())));
        const cXForm::ptr_t x(new cXForm(ourLab.get(), Lab_16, &ours, CMYK_16, icPerceptual, XFormFlags()));
        ASSERT_TRUE(x->IsValid());
        ASSERT_TRUE(x->DeviceLink().IsUsable()) << "through the grid";
        const cInternalProcessing proc(x.get());
        cmsHPROFILE h = cmsOpenProfileFromMem(pr.bytes.constData(), cmsUInt32Number(pr.bytes.size()));
        ASSERT_TRUE(h);
        cmsHTRANSFORM t = cmsCreateTransform(lab, TYPE_Lab_DBL, h, TYPE_CMYK_DBL, INTENT_PERCEPTUAL,
            cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE);
        ASSERT_TRUE(t);
        double worst = 0;
        std::string at;
        for (double L = 0; L <= 100; L += 1.25)
            for (double a = -128; a <= 127; a += 3)
                for (double b = -128; b <= 127; b += 3) {
                    const sCIELab v { float(L), float(a), float(b) };
                    uint16_t in[3], out[4] = {};
                    v.ToFixed(in);
                    proc.Do(in, out, 1);
                    const double lin[3] = { v.L, v.a, v.b };
                    double theirs[4];
                    cmsDoTransform(t, lin, theirs, 1);
                    for (int c = 0; c < 4; ++c) {
                        const double d = std::fabs(out[c] / 257.0 - theirs[c] * 2.55);
                        if (d > worst) {
                            worst = d;
                            at = std::to_string(v.L) + "," + std::to_string(v.a) + "," + std::to_string(v.b);
                        }
                    }
                }
        EXPECT_LE(worst, 0.5) << "at Lab " << at;
        cmsDeleteTransform(t);
        cmsCloseProfile(h);
    }
    cmsCloseProfile(lab);
}
