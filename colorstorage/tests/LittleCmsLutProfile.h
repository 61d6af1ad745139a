#pragma once
// An RGB profile of tables made by Little CMS, for the tests and the
// benchmarks that need a LUT profile from outside our own writers.

#include <QByteArray>

#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Nuvel {
namespace TestProfiles {

// An RGB profile of tables, made by Little CMS: device to Lab and back
// sampled from sRGB on grids of 17 and 33 nodes, in the ICC version given
// (2: lut16, 4: lutAtoB/lutBtoA).
inline QByteArray LittleCmsLutProfile(double version)
{
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsHTRANSFORM toLab = cmsCreateTransform(srgb, TYPE_RGB_DBL, lab, TYPE_Lab_DBL, INTENT_PERCEPTUAL, cmsFLAGS_NOOPTIMIZE);
    cmsHTRANSFORM fromLab = cmsCreateTransform(lab, TYPE_Lab_DBL, srgb, TYPE_RGB_DBL, INTENT_PERCEPTUAL, cmsFLAGS_NOOPTIMIZE);
    cmsHPROFILE p = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(p, version);
    cmsSetDeviceClass(p, cmsSigDisplayClass);
    cmsSetColorSpace(p, cmsSigRgbData);
    cmsSetPCS(p, cmsSigLabData);
    cmsWriteTag(p, cmsSigMediaWhitePointTag, cmsD50_XYZ());
    cmsMLU* desc = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(desc, "en", "US", "RGB tables");
    cmsWriteTag(p, cmsSigProfileDescriptionTag, desc);
    cmsWriteTag(p, cmsSigCopyrightTag, desc);
    cmsMLUfree(desc);
    // 16-bit tables (the ones both tag types hold), Lab in the version 4
    // encoding of the pipeline
    auto sampler = [](const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo) -> cmsInt32Number {
        auto* c = static_cast<std::pair<cmsHTRANSFORM, bool>*>(cargo);
        double i[3], o[3];
        if (c->second) { // Lab in
            i[0] = in[0] / 65535.0 * 100.0;
            i[1] = in[1] / 257.0 - 128.0;
            i[2] = in[2] / 257.0 - 128.0;
        } else {
            for (int k = 0; k < 3; ++k)
                i[k] = in[k] / 65535.0;
        }
        cmsDoTransform(c->first, i, o, 1);
        double v[3];
        if (c->second) {
            for (int k = 0; k < 3; ++k)
                v[k] = o[k] * 65535.0;
        } else {
            v[0] = o[0] / 100.0 * 65535.0;
            v[1] = (o[1] + 128.0) * 257.0;
            v[2] = (o[2] + 128.0) * 257.0;
        }
        for (int k = 0; k < 3; ++k)
            out[k] = cmsUInt16Number(std::lround(std::min(65535.0, std::max(0.0, v[k]))));
        return 1;
    };
    std::pair<cmsHTRANSFORM, bool> a2b(toLab, false), b2a(fromLab, true);
    auto pipeline = [&](int points, std::pair<cmsHTRANSFORM, bool>* cargo) {
        cmsPipeline* l = cmsPipelineAlloc(nullptr, 3, 3);
        cmsPipelineInsertStage(l, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr));
        cmsStage* clut = cmsStageAllocCLut16bit(nullptr, cmsUInt32Number(points), 3, 3, nullptr);
        cmsStageSampleCLut16bit(clut, sampler, cargo, 0);
        cmsPipelineInsertStage(l, cmsAT_END, clut);
        cmsPipelineInsertStage(l, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr));
        return l;
    };
    cmsPipeline* forward = pipeline(17, &a2b);
    cmsPipeline* back = pipeline(33, &b2a);
    cmsWriteTag(p, cmsSigAToB0Tag, forward);
    cmsWriteTag(p, cmsSigBToA0Tag, back);
    cmsUInt32Number n = 0;
    cmsSaveProfileToMem(p, nullptr, &n);
    QByteArray bytes(int(n), '\0');
    cmsSaveProfileToMem(p, bytes.data(), &n);
    cmsPipelineFree(forward);
    cmsPipelineFree(back);
    cmsCloseProfile(p);
    cmsDeleteTransform(toLab);
    cmsDeleteTransform(fromLab);
    cmsCloseProfile(lab);
    cmsCloseProfile(srgb);
    return bytes;
}

} // namespace TestProfiles
} // namespace Nuvel
