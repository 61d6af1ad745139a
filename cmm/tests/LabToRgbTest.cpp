// Lab into sRGB as the storage and every writer take it (the transform with
// its default flags), against Little CMS evaluating the same two profiles in
// double precision with no table: for every colour sRGB holds, each sample
// within one level of the 8-bit scale.

#include "cmm/PixelFormat.h"
#include "cmm/cProcessing.h"
#include "cmm/cXForm.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

using namespace Nuvel::CMM;

namespace {

struct LabCase {
    const char* name;
    bool eightBit; // the colours an 8-bit Lab image holds, or a 16-bit one's
    CMM_PF out;    // RGB_8 or RGB_16
    int intent;
};

// One Lab in the engine's version 2 16-bit encoding, and the Lab it stands
// for.
struct LabSample {
    uint16_t code[3];
    double lab[3];
};

// A grid over the whole code space of an image's Lab: 8-bit (L* 100 at 255,
// a* and b* 0 at 128), as the storage hands it to the engine (times 256), or
// 16-bit; the neutral axis and the ends of each axis included.
std::vector<LabSample> LabGrid(bool eight)
{
    std::vector<LabSample> grid;
    const int steps = 40;
    for (int l = 0; l <= steps; ++l)
        for (int a = 0; a <= steps; ++a)
            for (int b = 0; b <= steps; ++b) {
                LabSample s;
                const int idx[3] = { l, a, b };
                for (int k = 0; k < 3; ++k) {
                    const int top = eight ? 255 : 65535;
                    s.code[k] = uint16_t((idx[k] * top + steps / 2) / steps);
                    if (eight)
                        s.code[k] = uint16_t(s.code[k] * 256);
                }
                // Version 2: L* 100 at 0xFF00, a* and b* 0 at 0x8000.
                s.lab[0] = s.code[0] * 100.0 / 65280.0;
                s.lab[1] = s.code[1] / 256.0 - 128.0;
                s.lab[2] = s.code[2] / 256.0 - 128.0;
                grid.push_back(s);
            }
    return grid;
}

class LabToRgb : public ::testing::TestWithParam<LabCase> {};

TEST_P(LabToRgb, WithinOneLevelOfLittleCmsInGamut)
{
    const LabCase& c = GetParam();
    cProfile::ptr_t lab = cProfile::CreateLab(nullptr);
    cProfile::ptr_t srgb = cProfile::Create_sRGB();
    cXForm x(lab.get(), Lab_16, srgb.get(), c.out, icRenderingIntent(c.intent), XFormFlags());
    ASSERT_TRUE(x.IsValid());
    cInternalProcessing proc(&x);

    cmsHPROFILE rlab = cmsCreateLab4Profile(nullptr);
    cmsHPROFILE rsrgb = cmsCreate_sRGBProfile();
    cmsHTRANSFORM ref = cmsCreateTransform(rlab, TYPE_Lab_DBL, rsrgb, TYPE_RGB_DBL, cmsUInt32Number(c.intent),
        cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE);
    ASSERT_NE(ref, nullptr);

    const bool eightOut = PF_Bytes(c.out) == 1;
    const double scale = eightOut ? 255.0 : 65535.0;
    const double level = eightOut ? 1.0 : 257.0; // one level of the 8-bit scale
    int inGamut = 0, off = 0;
    double worst = 0;
    std::ostringstream firsts;
    for (const LabSample& s : LabGrid(c.eightBit)) {
        cmsCIELab l = { s.lab[0], s.lab[1], s.lab[2] };
        double r[3];
        cmsDoTransform(ref, &l, r, 1);
        // A colour sRGB holds, away from the gamut's edge by less than a
        // level (where either side may clip).
        if (*std::min_element(r, r + 3) < 0.5 / 255 || *std::max_element(r, r + 3) > 254.5 / 255)
            continue;
        ++inGamut;
        uint8_t o8[3] = {};
        uint16_t o16[3] = {};
        proc.Do(s.code, eightOut ? static_cast<void*>(o8) : o16, 1);
        double d = 0;
        for (int k = 0; k < 3; ++k)
            d = std::max(d, std::fabs((eightOut ? o8[k] : o16[k]) - r[k] * scale));
        worst = std::max(worst, d / level);
        if (d > level && off++ < 5)
            firsts << " Lab " << s.lab[0] << "/" << s.lab[1] << "/" << s.lab[2] << ": ours "
                   << int(eightOut ? o8[0] : o16[0]) << "/" << int(eightOut ? o8[1] : o16[1]) << "/"
                   << int(eightOut ? o8[2] : o16[2]) << ", Little CMS " << r[0] * scale << "/" << r[1] * scale
                   << "/" << r[2] * scale << ";";
    }
    // The grid reaches well into the gamut (about a fifth of it is inside).
    EXPECT_GT(inGamut, 8000);
    EXPECT_EQ(off, 0) << off << " of " << inGamut << " colours more than a level off (worst " << worst
                      << " levels):" << firsts.str();
    cmsDeleteTransform(ref);
    cmsCloseProfile(rlab);
    cmsCloseProfile(rsrgb);
}

INSTANTIATE_TEST_SUITE_P(Lab, LabToRgb,
    ::testing::Values(LabCase{ "Lab8_RGB8_perceptual", true, RGB_8, 0 },
        LabCase{ "Lab8_RGB8_relative", true, RGB_8, 1 }, LabCase{ "Lab8_RGB16_relative", true, RGB_16, 1 },
        LabCase{ "Lab16_RGB8_perceptual", false, RGB_8, 0 }, LabCase{ "Lab16_RGB16_relative", false, RGB_16, 1 },
        LabCase{ "Lab16_RGB16_saturation", false, RGB_16, 2 }),
    [](const ::testing::TestParamInfo<LabCase>& i) { return std::string(i.param.name); });

} // namespace
// The built-in sRGB's colorants are those of the standard's white (x 0.3127,
// y 0.3290) adapted to D50, as Little CMS's sRGB has them; a 6504 K white
// moves them by up to 2e-4, a level of 8 bits in dark saturated colours.
TEST(LabToRgbProfile, BuiltinSrgbColorantsAreLittleCms)
{
    cProfile::ptr_t srgb = cProfile::Create_sRGB();
    sCIEXYZTriple c;
    ASSERT_TRUE(srgb->TakeColorants(c));
    cmsHPROFILE r = cmsCreate_sRGBProfile();
    const cmsTagSignature tags[3] = { cmsSigRedColorantTag, cmsSigGreenColorantTag, cmsSigBlueColorantTag };
    const sCIEXYZ* ours[3] = { &c.Red, &c.Green, &c.Blue };
    for (int i = 0; i < 3; ++i) {
        const auto* ref = static_cast<const cmsCIEXYZ*>(cmsReadTag(r, tags[i]));
        ASSERT_NE(ref, nullptr);
        EXPECT_NEAR(ours[i]->X, ref->X, 1e-6) << i;
        EXPECT_NEAR(ours[i]->Y, ref->Y, 1e-6) << i;
        EXPECT_NEAR(ours[i]->Z, ref->Z, 1e-6) << i;
    }
    cmsCloseProfile(r);
}

// The path is the transform's for Lab into sRGB whatever the flags the
// callers pass (the storage's default ones, and no device link for single
// colours), and the white stays exact with the link's white fix.
TEST(LabToRgbProfile, EveryCallerTakesTheDoublePrecisionPath)
{
    cProfile::ptr_t lab = cProfile::CreateLab(nullptr);
    cProfile::ptr_t srgb = cProfile::Create_sRGB();
    for (XFormFlags f : { XFormFlags(), XFormFlags(NoDeviceLink), XFormFlags(FineGrid), XFormFlags(CoarseGrid) }) {
        cXForm x(lab.get(), Lab_16, srgb.get(), RGB_16, icRelativeColorimetric, f);
        ASSERT_TRUE(x.IsValid());
        EXPECT_EQ(x.Evaluator(), &cXForm::DoLabShaper) << int(f);
        const uint16_t white[3] = { 0xFF00, 0x8000, 0x8000 }, black[3] = { 0, 0x8000, 0x8000 };
        uint16_t out[16] = {};
        x.Eval(white, out);
        if (!(f & NoDeviceLink)) {
            EXPECT_EQ(out[0], 0xFFFF);
            EXPECT_EQ(out[1], 0xFFFF);
            EXPECT_EQ(out[2], 0xFFFF);
        } else {
            EXPECT_GE(out[0], 0xFFF0);
        }
        x.Eval(black, out);
        EXPECT_EQ(out[0], 0);
        EXPECT_EQ(out[1], 0);
        EXPECT_EQ(out[2], 0);
    }
    // A forced grid, black point compensation and the absolute intent keep
    // their own paths.
    EXPECT_NE(cXForm(lab.get(), Lab_16, srgb.get(), RGB_16, icRelativeColorimetric, ForceGrid).Evaluator(),
        &cXForm::DoLabShaper);
    EXPECT_NE(cXForm(lab.get(), Lab_16, srgb.get(), RGB_16, icRelativeColorimetric, CompensateBlack).Evaluator(),
        &cXForm::DoLabShaper);
    EXPECT_NE(cXForm(lab.get(), Lab_16, srgb.get(), RGB_16, icAbsoluteColorimetric, XFormFlags()).Evaluator(),
        &cXForm::DoLabShaper);
}
