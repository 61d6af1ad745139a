// Version 4 LUT tags read in their own order of elements: "mAB " runs A
// curves, grid, M curves, matrix, B curves; "mBA " runs B curves, matrix,
// M curves, grid, A curves. Tags written by Little CMS with curves of their
// own on every side are evaluated as Little CMS evaluates them.

#include "cmm/cLUT.h"
#include "cmm/cProfile.h"

#include <QByteArray>
#include <QDataStream>
#include <QTemporaryFile>

#include <gtest/gtest.h>
#include <lcms2.h>

#include <cmath>
#include <random>
#include <vector>

using namespace Nuvel::CMM;

namespace {

int Sampler(const cmsUInt16Number in[], cmsUInt16Number out[], void*)
{
    out[0] = cmsUInt16Number((in[0] * 4 + in[1]) / 5);
    out[1] = cmsUInt16Number((in[1] + in[2]) / 2);
    out[2] = cmsUInt16Number(uint32_t(in[2]) * in[2] / 65535);
    return 1;
}

cmsStage* Curves(double g0, double g1, double g2)
{
    cmsToneCurve* c[3] = { cmsBuildGamma(nullptr, g0), cmsBuildGamma(nullptr, g1), cmsBuildGamma(nullptr, g2) };
    cmsStage* s = cmsStageAllocToneCurves(nullptr, 3, c);
    for (cmsToneCurve* t : c)
        cmsFreeToneCurve(t);
    return s;
}

cmsStage* Matrix()
{
    const double m[9] = { 0.6, 0.2, 0.1, 0.1, 0.7, 0.1, 0.05, 0.1, 0.8 };
    const double offset[3] = { 0.05, 0, 0.02 };
    return cmsStageAllocMatrix(nullptr, 3, 3, m, offset);
}

cmsStage* Grid()
{
    cmsStage* s = cmsStageAllocCLut16bit(nullptr, 9, 3, 3, nullptr);
    cmsStageSampleCLut16bit(s, Sampler, nullptr, 0);
    return s;
}

} // namespace

TEST(LutTagSides, EachTypeRunsItsElementsInItsOwnOrder)
{
    struct Case {
        const char* name;
        cmsTagSignature tag;
        icTagSignature ours;
        icTagTypeSignature type;
    } cases[] = {
        { "mAB ", cmsSigAToB0Tag, icSigAToB0Tag, icSigLutAtoBType },
        { "mBA ", cmsSigBToA0Tag, icSigBToA0Tag, icSigLutBtoAType },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cmsPipeline* pipe = cmsPipelineAlloc(nullptr, 3, 3);
        // Each curve set its own exponents, so that one taken for another shows.
        if (c.tag == cmsSigAToB0Tag) {
            cmsPipelineInsertStage(pipe, cmsAT_END, Curves(2.2, 1.8, 1.2)); // A
            cmsPipelineInsertStage(pipe, cmsAT_END, Grid());
            cmsPipelineInsertStage(pipe, cmsAT_END, Curves(0.6, 0.8, 1.5)); // M
            cmsPipelineInsertStage(pipe, cmsAT_END, Matrix());
            cmsPipelineInsertStage(pipe, cmsAT_END, Curves(0.45, 1.0, 2.6)); // B
        } else {
            cmsPipelineInsertStage(pipe, cmsAT_END, Curves(0.45, 1.0, 2.6)); // B
            cmsPipelineInsertStage(pipe, cmsAT_END, Matrix());
            cmsPipelineInsertStage(pipe, cmsAT_END, Curves(0.6, 0.8, 1.5)); // M
            cmsPipelineInsertStage(pipe, cmsAT_END, Grid());
            cmsPipelineInsertStage(pipe, cmsAT_END, Curves(2.2, 1.8, 1.2)); // A
        }
        cmsHPROFILE h = cmsCreateProfilePlaceholder(nullptr);
        cmsSetProfileVersion(h, 4.3);
        cmsSetDeviceClass(h, cmsSigOutputClass);
        cmsSetColorSpace(h, cmsSigRgbData);
        cmsSetPCS(h, cmsSigXYZData);
        ASSERT_TRUE(cmsWriteTag(h, c.tag, pipe));
        cmsUInt32Number n = 0;
        ASSERT_TRUE(cmsSaveProfileToMem(h, nullptr, &n));
        std::vector<unsigned char> bytes(n);
        ASSERT_TRUE(cmsSaveProfileToMem(h, bytes.data(), &n));
        cmsCloseProfile(h);

        cProfile p;
        ASSERT_TRUE(p.Load(bytes.data(), (unsigned long)bytes.size()));
        const cLUT* lut = p.Tag<cLUT>(c.ours);
        ASSERT_TRUE(lut && lut->IsUsable());
        // The type Little CMS wrote is the one the case is about.
        ASSERT_EQ(lut->TagType(), c.type);
        std::mt19937 rng(3);
        int worst = 0;
        for (int k = 0; k < 2000; ++k) {
            const uint16_t in[3] = { uint16_t(rng()), uint16_t(rng()), uint16_t(rng()) };
            uint16_t got[16] = {};
            cmsUInt16Number want[3] = {};
            lut->Eval(in, got);
            cmsPipelineEval16(in, want, pipe);
            for (int o = 0; o < 3; ++o)
                worst = std::max(worst, std::abs(int(got[o]) - int(want[o])));
        }
        EXPECT_LE(worst, 256);
        cmsPipelineFree(pipe);
    }
}

// A profile read from a stream over a file (no buffer behind it) holds the
// same tables as one read from memory, for the 8-bit and the 16-bit LUT
// type alike.
TEST(LutTagSides, AFileStreamReadsTheSameTablesAsMemory)
{
    struct Case {
        const char* name;
        cmsUInt32Number flags;
        icTagTypeSignature type;
    } cases[] = {
        { "mft2", 0, icSigLut16Type },
        { "mft1", cmsFLAGS_8BITS_DEVICELINK, icSigLut8Type },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cmsHPROFILE srgb = cmsCreate_sRGBProfile();
        cmsHPROFILE lab = cmsCreateLab2Profile(nullptr);
        cmsHTRANSFORM t = cmsCreateTransform(srgb, TYPE_RGB_16, lab, TYPE_Lab_16, INTENT_PERCEPTUAL, 0);
        ASSERT_TRUE(t);
        cmsHPROFILE link = cmsTransform2DeviceLink(t, 2.1, c.flags);
        ASSERT_TRUE(link);
        cmsUInt32Number n = 0;
        ASSERT_TRUE(cmsSaveProfileToMem(link, nullptr, &n));
        QByteArray bytes(int(n), '\0');
        ASSERT_TRUE(cmsSaveProfileToMem(link, bytes.data(), &n));
        cmsCloseProfile(link);
        cmsDeleteTransform(t);
        cmsCloseProfile(lab);
        cmsCloseProfile(srgb);

        QTemporaryFile file;
        ASSERT_TRUE(file.open());
        ASSERT_EQ(file.write(bytes), bytes.size());
        ASSERT_TRUE(file.seek(0));
        QDataStream s(&file);
        s.setByteOrder(QDataStream::BigEndian);
        cProfile streamed, inMemory;
        ASSERT_TRUE(streamed.Load(s, file.fileName()));
        ASSERT_TRUE(inMemory.Load(reinterpret_cast<const unsigned char*>(bytes.constData()), (unsigned long)bytes.size()));
        const cLUT* a = streamed.Tag<cLUT>(icSigAToB0Tag);
        const cLUT* b = inMemory.Tag<cLUT>(icSigAToB0Tag);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(b->TagType(), c.type);
        EXPECT_EQ(a->GridTable(), b->GridTable());
        ASSERT_FALSE(b->GridTable().empty());
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(a->InputCurve(k).Table(), b->InputCurve(k).Table()) << "input " << k;
            EXPECT_EQ(a->OutputCurve(k).Table(), b->OutputCurve(k).Table()) << "output " << k;
        }
    }
}
