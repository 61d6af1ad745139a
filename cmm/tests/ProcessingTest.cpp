#include "cmm/cProcessing.h"
#include "cmm/cXForm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

using namespace Nuvel::CMM;

TEST(Converters, UnpackLayouts)
{
    const uint8_t bgra[4] = { 10, 20, 30, 40 };
    uint16_t v[16] = {};
    Detail::EngineInput c(BGRA_8);
    ASSERT_NE(c.unpack, nullptr);
    EXPECT_EQ(c.unpack(bgra, v, 4), bgra + 4);
    EXPECT_EQ(v[0], 30 * 257);
    EXPECT_EQ(v[1], 20 * 257);
    EXPECT_EQ(v[2], 10 * 257);
    EXPECT_EQ(v[3], 40 * 257);

    const uint16_t ga[2] = { 1000, 2000 };
    Detail::EngineInput g(GrayA_16);
    g.unpack(ga, v, 2);
    EXPECT_EQ(v[0], 1000);
    EXPECT_EQ(v[2], 1000);
    EXPECT_EQ(v[3], 2000);

    const float f[3] = { 1.5f, -0.2f, std::numeric_limits<float>::infinity() };
    Detail::EngineInput fc(RGB_FLT);
    fc.unpack(f, v, 3);
    EXPECT_EQ(v[0], 65535);
    EXPECT_EQ(v[1], 0);
    EXPECT_EQ(v[2], 65535);
    const float nan[3] = { std::numeric_limits<float>::quiet_NaN(), 0.5f, 0.f };
    fc.unpack(nan, v, 3);
    EXPECT_EQ(v[0], 0);
    EXPECT_EQ(v[1], 32768);

    const float lab[3] = { 50.f, -200.f, 200.f };
    Detail::EngineInput lc(Lab_FLT);
    lc.unpack(lab, v, 3);
    EXPECT_EQ(v[0], 0x7F80);
    EXPECT_EQ(v[1], 0);
    EXPECT_EQ(v[2], 0xFFFF);

    Detail::EngineInput bad(PF_Make(6, 3, 0, 3));
    EXPECT_EQ(bad.unpack, nullptr);
}

TEST(Converters, PackValues)
{
    struct Case {
        uint16_t in;
        uint8_t out;
    } cases[] = { { 0x8080, 128 }, { 0xFFFF, 255 }, { 129, 0 }, { 130, 1 } };
    Detail::EngineOutput c(Gray_8);
    for (const Case& k : cases) {
        uint16_t v[16] = { k.in };
        uint8_t o = 77;
        c.pack(v, &o, 1);
        EXPECT_EQ(o, k.out);
    }
    Detail::EngineOutput f(RGB_FLT);
    uint16_t v[16] = { 65535, 0, 32768 };
    float o[3];
    f.pack(v, o, 3);
    EXPECT_FLOAT_EQ(o[0], 1.f);
    EXPECT_FLOAT_EQ(o[2], 32768.f / 65535.f);
    Detail::EngineOutput bgr(BGRA_8);
    uint16_t w[16] = { 1 * 257, 2 * 257, 3 * 257, 4 * 257 };
    uint8_t m[4];
    bgr.pack(w, m, 4);
    EXPECT_EQ(m[0], 3);
    EXPECT_EQ(m[1], 2);
    EXPECT_EQ(m[2], 1);
    EXPECT_EQ(m[3], 4);
}

// The one key function of both converter families, for inputs and outputs.
TEST(Converters, LayoutKeys)
{
    const CMM_PF grayASwap = PF_Make(5, 1, 1, 1, false, true); // A, gray
    const CMM_PF grayARevSwap = PF_Make(5, 1, 1, 2, true, true); // gray, A
    struct Case {
        CMM_PF code;
        uint32_t input, output;
    } cases[] = {
        { RGB_8, Layout_Standard, Layout_Standard },
        { BGR_8, Layout_Reversed, Layout_Reversed },
        { BGRA_8, Layout_Reversed | Layout_SwapFirst, Layout_Reversed | Layout_SwapFirst },
        { PF_Make(6, 3, 1, 1, false, true), Layout_SwapFirst, Layout_SwapFirst },
        { CMYK_16, Layout_Standard, Layout_Standard },
        { GrayA_8, Layout_OneColour, Layout_Standard },
        { PF_Make(5, 1, 1, 2, true), Layout_OneColour | Layout_Reversed, Layout_Reversed },
        { grayASwap, Layout_OneColour | Layout_SwapFirst, Layout_SwapFirst },
        { grayARevSwap, Layout_OneColour | Layout_Reversed | Layout_SwapFirst, Layout_Reversed | Layout_SwapFirst },
        // Every Lab code takes the Lab rows, whatever its width: the sample
        // rules decide what the Lab conversion of a width is.
        { Lab_8, Layout_Lab, Layout_Lab },
        { Lab_16, Layout_Lab, Layout_Lab },
        { LabA_FLT, Layout_Lab, Layout_Lab },
        { PF_Make(4, 3, 1, 1, true, true), Layout_Lab | Layout_Reversed | Layout_SwapFirst,
            Layout_Lab | Layout_Reversed | Layout_SwapFirst },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LayoutKeyOf(c.code, true), c.input) << std::hex << c.code;
        EXPECT_EQ(LayoutKeyOf(c.code, false), c.output) << std::hex << c.code;
        // Every key the function gives has a routine for every sample width.
        for (uint32_t width : { 0u, 1u, 2u }) {
            const CMM_PF code = (c.code & ~7u) | width;
            EXPECT_NE(Detail::EngineInput(code).unpack, nullptr) << std::hex << code;
            EXPECT_NE(Detail::EngineOutput(code).pack, nullptr) << std::hex << code;
        }
    }
}

// The engine's rules pass integer Lab through as the engine's own 16-bit Lab.
TEST(Converters, EngineIntegerLabIsPlain)
{
    uint16_t v[16] = {};
    const uint8_t lab8[4] = { 255, 128, 0, 7 };
    Detail::EngineInput(LabA_8).unpack(lab8, v, 4);
    EXPECT_EQ(v[0], 255 * 257);
    EXPECT_EQ(v[1], 128 * 257);
    EXPECT_EQ(v[2], 0);
    EXPECT_EQ(v[3], 7 * 257);
    uint8_t back8[4] = {};
    Detail::EngineOutput(LabA_8).pack(v, back8, 4);
    EXPECT_EQ(0, std::memcmp(back8, lab8, 4));

    const uint16_t lab16[3] = { 0xFFFF, 0x8080, 1 };
    Detail::EngineInput(Lab_16).unpack(lab16, v, 3);
    EXPECT_EQ(v[0], 0xFFFF);
    EXPECT_EQ(v[1], 0x8080);
    EXPECT_EQ(v[2], 1);
}

// A gray code with an extra sample in front (swap first) keeps the slot
// convention: the gray fills slots 0..2 and the extra lands in slot 3, the
// same as the standard-order code with its samples the other way round.
TEST(Converters, OneColourSwapFirstKeepsTheSlotConvention)
{
    struct Case {
        CMM_PF code;
        uint8_t memory[3];
    } cases[] = {
        { GrayA_8, { 40, 200, 0 } },
        { PF_Make(5, 1, 1, 1, false, true), { 200, 40, 0 } }, // A, gray
        { PF_Make(5, 1, 1, 1, true, false), { 200, 40, 0 } }, // reversed: A, gray
        { PF_Make(5, 1, 1, 1, true, true), { 40, 200, 0 } }, // both: gray, A
    };
    for (const Case& c : cases) {
        uint16_t v[16];
        std::fill(v, v + 16, uint16_t(0x1234));
        Detail::EngineInput in(c.code);
        ASSERT_NE(in.unpack, nullptr);
        EXPECT_EQ(in.unpack(c.memory, v, 2), c.memory + 2);
        EXPECT_EQ(v[0], 40 * 257) << std::hex << c.code;
        EXPECT_EQ(v[1], 40 * 257) << std::hex << c.code;
        EXPECT_EQ(v[2], 40 * 257) << std::hex << c.code;
        EXPECT_EQ(v[3], 200 * 257) << std::hex << c.code;
    }
    // Three samples, extra first: E2, gray, E1 in memory.
    const CMM_PF gray2Swap = PF_Make(5, 1, 2, 2, false, true);
    const uint16_t m[3] = { 3000, 1000, 2000 };
    uint16_t v[16] = {};
    Detail::EngineInput(gray2Swap).unpack(m, v, 3);
    EXPECT_EQ(v[0], 1000);
    EXPECT_EQ(v[2], 1000);
    EXPECT_EQ(v[3], 2000);
    EXPECT_EQ(v[4], 3000);
    // Packing a one-colour output reads the extra from slot 1 and lays it
    // out in the code's order.
    const uint16_t out[16] = { 40 * 257, 200 * 257 };
    uint8_t packed[2] = {};
    Detail::EngineOutput(PF_Make(5, 1, 1, 1, false, true)).pack(out, packed, 2);
    EXPECT_EQ(packed[0], 200);
    EXPECT_EQ(packed[1], 40);
}

// The run loop with an identity Lab transform: extras pass, are added as
// full scale or dropped, and every pixel reads its own position.
TEST(Processing, RunLoopExtras)
{
    cProfile::ptr_t lab = cProfile::CreateLab(nullptr);
    {
        cXForm x(lab.get(), Lab_16, lab.get(), LabA_16, icRelativeColorimetric, NoDeviceLink);
        ASSERT_TRUE(x.IsValid());
        cInternalProcessing p(&x);
        const uint16_t in[6] = { 100, 200, 300, 400, 500, 600 };
        uint16_t out[8] = {};
        p.Do(in, out, 2);
        EXPECT_EQ(out[0], 100);
        EXPECT_EQ(out[3], 0xFFFF);
        EXPECT_EQ(out[4], 400);
        EXPECT_EQ(out[7], 0xFFFF);
        p.Do(in, out, 0);
    }
    {
        cXForm x(lab.get(), LabA_16, lab.get(), Lab_16, icRelativeColorimetric, NoDeviceLink);
        cInternalProcessing p(&x);
        const uint16_t in[8] = { 1, 2, 3, 4, 5, 6, 7, 8 };
        uint16_t out[6] = {};
        p.Do(in, out, 2);
        EXPECT_EQ(out[2], 3);
        EXPECT_EQ(out[3], 5);
        EXPECT_EQ(out[5], 7);
    }
    {
        const CMM_PF labRev = Lab_FLT | 0x400u;
        cXForm x(lab.get(), labRev, lab.get(), Lab_FLT, icRelativeColorimetric, NoDeviceLink);
        cInternalProcessing p(&x);
        const float in[6] = { 10.f, 20.f, 50.f, -5.f, 0.f, 75.f };
        float out[6] = {};
        p.Do(in, out, 2);
        EXPECT_NEAR(out[0], 50.f, 0.01f);
        EXPECT_NEAR(out[2], 10.f, 0.01f);
        EXPECT_NEAR(out[3], 75.f, 0.01f);
        EXPECT_NEAR(out[5], -5.f, 0.01f);
    }
}

// Alpha through real profiles, on the precalculated path and the per-pixel
// one: a gray's alpha lands in the RGB output's alpha, an output alpha the
// input lacks is opaque on every pixel.
TEST(Processing, AlphaCarriedAndFilled)
{
    const float g22 = 2.2f;
    cGammaTable curve;
    curve.Build(256, 1, &g22);
    sCIExyY white;
    white.Set(D50XYZ());
    cProfile::ptr_t gray = cProfile::CreateGray(&white, &curve), srgb = cProfile::Create_sRGB();
    for (XFormFlags flags : { XFormFlags(), XFormFlags(NoDeviceLink) }) {
        {
            cXForm x(gray.get(), GrayA_8, srgb.get(), RGBA_8, icPerceptual, flags);
            ASSERT_TRUE(x.IsValid());
            cInternalProcessing p(&x);
            const uint8_t in[6] = { 0, 17, 128, 200, 255, 255 };
            uint8_t out[12] = {};
            p.Do(in, out, 3);
            EXPECT_EQ(out[3], 17);
            EXPECT_EQ(out[7], 200);
            EXPECT_EQ(out[11], 255);
            // Gray stays neutral.
            EXPECT_NEAR(out[4], out[5], 1);
            EXPECT_NEAR(out[5], out[6], 1);
        }
        {
            cXForm x(srgb.get(), RGB_8, srgb.get(), RGBA_16, icPerceptual, flags);
            ASSERT_TRUE(x.IsValid());
            cInternalProcessing p(&x);
            const uint8_t in[9] = { 10, 20, 30, 255, 0, 128, 1, 2, 3 };
            uint16_t out[12] = {};
            p.Do(in, out, 3);
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(out[4 * i + 3], 0xFFFF) << "pixel " << i;
        }
    }
}

// Gray through XYZ and back is the identity (within the curves' rounding).
TEST(MatrixShaper, GrayRoundTrip)
{
    const float g22 = 2.2f;
    cGammaTable curve;
    curve.Build(256, 1, &g22);
    sCIExyY d50;
    d50.Set(D50XYZ());
    cProfile::ptr_t gray = cProfile::CreateGray(&d50, &curve);
    cXForm x(gray.get(), Gray_16, gray.get(), Gray_16, icRelativeColorimetric, NoDeviceLink);
    ASSERT_TRUE(x.IsValid());
    cInternalProcessing p(&x);
    // Below ~8000 the 256-entry inverse gamma is too coarse to compare.
    for (int v = 8888; v < 65536; v += 1111) {
        uint16_t in = uint16_t(v), out = 0;
        p.Do(&in, &out, 1);
        EXPECT_NEAR(out, in, 40) << v;
    }
}

TEST(MatrixShaper, EdgeCases)
{
    cGammaTable lin[3];
    const float one = 1.f;
    for (auto& c : lin)
        c.Build(256, 1, &one);
    cMatrixShaper to(mat33real_t(), lin, MtxShaper_ToPCS);
    EXPECT_EQ(to.Evaluator(), &cMatrixShaper::Eval_ToPCS<0>);
    uint16_t in[3] = { 65535, 0, 32768 }, out[3];
    to.Eval(in, out);
    EXPECT_EQ(out[0], 32768);
    EXPECT_EQ(out[1], 0);
    cMatrixShaper from(mat33real_t(), lin, MtxShaper_FromPCS);
    uint16_t pcs[3] = { 32768, 40000, 0 };
    from.Eval(pcs, out);
    EXPECT_EQ(out[0], 65535);
    EXPECT_EQ(out[1], 65535);
    cMatrixShaper none(mat33real_t(), lin, lin, MtxShaper_ToPCS | MtxShaper_FromPCS);
    for (int v = 0; v < 65536; v += 13) {
        uint16_t a[3] = { uint16_t(v), uint16_t(v), uint16_t(v) };
        none.Eval(a, out);
        ASSERT_EQ(out[0], v);
    }
    // One entry 4 away keeps the curve set.
    cGammaTable bent[3] = { lin[0], lin[1], lin[2] };
    bent[1].Table()[100] += 4;
    cMatrixShaper kept(mat33real_t(), bent, MtxShaper_ToPCS);
    EXPECT_TRUE(kept.Flags() & MtxShaper_HasShaper);
    // Missing tags and singular colorants.
    cProfile::ptr_t srgb = cProfile::Create_sRGB();
    cProfile::ptr_t noBlue(new cProfile(*srgb));
    noBlue->RemoveTag(icSigBlueTRCTag);
    cMatrixShaper r;
    EXPECT_FALSE(cMatrixShaper::BuildToPCS(*noBlue, r).IsValid());
    EXPECT_FALSE(cMatrixShaper::BuildNonePCS(*noBlue, *srgb, r).IsValid());
    cProfile::ptr_t singular(new cProfile(*srgb));
    singular->SetTag(icSigGreenColorantTag, *srgb->Tag<sCIEXYZ>(icSigRedColorantTag));
    EXPECT_TRUE(cMatrixShaper::BuildToPCS(*singular, r).IsValid());
    EXPECT_FALSE(cMatrixShaper::BuildFromPCS(*singular, r).IsValid());
}

// A curve set is dropped while every entry of its three tables lies within
// 3 of the straight line (its point rounded half away from zero), and a
// matrix is dropped while every entry lies within 1e-5 of the identity:
// each bound exactly, and just beyond it, on each curve of each set and on
// diagonal and off-diagonal entries.
TEST(MatrixShaper, LinearityAndIdentityTolerances)
{
    // Three entries: the middle point 65535 / 2 = 32767.5 rounds to 32768.
    struct CurveCase {
        bool input;
        int curve;
        uint16_t middle;
        bool kept;
    } const curveCases[] = {
        { false, 0, 32768, false },
        { false, 0, 32771, false },
        { false, 0, 32772, true },
        { false, 0, 32765, false },
        { false, 0, 32764, true },
        { false, 1, 32771, false },
        { false, 1, 32772, true },
        { false, 2, 32764, true },
        { false, 2, 32765, false },
        { true, 0, 32772, true },
        { true, 1, 32764, true },
        { true, 2, 32771, false },
        { true, 2, 32772, true },
    };
    for (const CurveCase& c : curveCases) {
        cGammaTable straight[3], bent[3];
        for (int i = 0; i < 3; ++i) {
            straight[i].SetTable({ 0, 32768, 65535 });
            bent[i] = straight[i];
        }
        bent[c.curve].SetTable({ 0, c.middle, 65535 });
        const cMatrixShaper m(mat33real_t(), c.input ? bent : straight, c.input ? straight : bent,
            MtxShaper_ToPCS | MtxShaper_FromPCS);
        const eMtxShaper_Flags flag = c.input ? MtxShaper_HasInputShaper : MtxShaper_HasShaper;
        const eMtxShaper_Flags otherFlag = c.input ? MtxShaper_HasShaper : MtxShaper_HasInputShaper;
        EXPECT_EQ(bool(m.Flags() & flag), c.kept) << c.input << " curve " << c.curve << " middle " << c.middle;
        EXPECT_FALSE(m.Flags() & otherFlag) << c.input << " curve " << c.curve << " middle " << c.middle;
    }

    // Off the diagonal the offset is the entry itself: 1e-5 exactly and the
    // next float. On it, 1 + offset is a float: 83 steps of 2^-23 above 1
    // (9.89e-6) lie within, 84 (1.0014e-5) beyond; below 1 the steps are
    // 2^-24, 167 within and 168 beyond.
    const float bound = 1e-5f, beyond = std::nextafter(1e-5f, 1.f);
    const float up = std::ldexp(1.f, -23), down = std::ldexp(1.f, -24);
    struct MatrixCase {
        int row, column;
        float value;
        bool kept;
    } const matrixCases[] = {
        { 0, 0, 1.f + 83 * up, false },
        { 0, 0, 1.f + 84 * up, true },
        { 1, 1, 1.f - 167 * down, false },
        { 1, 1, 1.f - 168 * down, true },
        { 2, 2, 1.f + 84 * up, true },
        { 2, 2, 1.f - 167 * down, false },
        { 0, 1, bound, false },
        { 0, 1, beyond, true },
        { 0, 2, -bound, false },
        { 1, 0, -beyond, true },
        { 2, 1, beyond, true },
        { 1, 2, -bound, false },
        { 2, 0, bound, false },
    };
    for (const MatrixCase& c : matrixCases) {
        mat33real_t matrix;
        matrix[c.row][c.column] = c.value;
        const cMatrixShaper m(matrix, nullptr, MtxShaper_ToPCS);
        EXPECT_EQ(bool(m.Flags() & MtxShaper_HasMatrix), c.kept) << c.row << "," << c.column << " " << c.value;
    }
}

TEST(BuiltinProfiles, Creators)
{
    cProfile::ptr_t s = cProfile::Create_sRGB();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->DeviceClass(), icSigDisplayClass);
    EXPECT_EQ(*s->Tag<QString>(icSigProfileDescriptionTag), "sRGB IEC61966-2.1");
    EXPECT_EQ(s->Tag<cGammaTable>(icSigRedTRCTag)->Size(), 1024u);
    EXPECT_NEAR(s->Tag<sCIEXYZ>(icSigRedColorantTag)->X, 0.4361f, 2e-3f);

    sCIExyY w(0.3127f, 0.3291f, 1);
    cProfile::ptr_t onlyWhite = cProfile::CreateRGB(&w, nullptr, nullptr);
    EXPECT_TRUE(onlyWhite->HasTag(icSigMediaWhitePointTag));
    EXPECT_FALSE(onlyWhite->HasTag(icSigRedColorantTag));
    EXPECT_EQ(*onlyWhite->Tag<QString>(icSigProfileDescriptionTag), "RGB D65 (daylight) virtual profile");

    cProfile::ptr_t lab = cProfile::CreateLab(nullptr);
    EXPECT_EQ(*lab->Tag<QString>(icSigProfileDescriptionTag), "Lab identity");
    cProfile::ptr_t lab4 = cProfile::CreateLab_V4(nullptr);
    EXPECT_EQ(lab4->FormatVersion(), 0x04000000u);

    cProfile::ptr_t ink = cProfile::CreateInkLimitingDeviceLink(icSigCmykData, 300);
    ASSERT_TRUE(ink);
    cXForm x(ink.get(), CMYK_16, nullptr, CMYK_16, icPerceptual, XFormFlags());
    ASSERT_TRUE(x.IsValid());
    const uint16_t full[4] = { 65535, 65535, 65535, 65535 }, light[4] = { 60000, 60000, 60000, 0 };
    uint16_t out[16];
    x.Eval(full, out);
    EXPECT_NEAR(out[0], 43690, 2);
    EXPECT_EQ(out[3], 65535);
    x.Eval(light, out);
    EXPECT_NEAR(out[0], 60000, 2);

    cProfile::ptr_t bchsw = cProfile::CreateAbstractBCHSW(0, 1, 0, 0, 5000, 5000);
    ASSERT_TRUE(bchsw);
    const cLUT* l = bchsw->Tag<cLUT>(icSigAToB0Tag);
    ASSERT_NE(l, nullptr);
    const uint16_t node[3] = { 0x8000, 0x4000, 0xC000 };
    l->Eval(node, out);
    EXPECT_NEAR(out[0], 0x8000, 2);
    EXPECT_NEAR(out[1], 0x4000, 2);

    cProfile::ptr_t null = cProfile::CreateNULL();
    const cLUT* nl = null->Tag<cLUT>(icSigBToA0Tag);
    ASSERT_TRUE(nl && nl->IsUsable());
    nl->Eval(node, out);
    EXPECT_EQ(out[0], 0);
}
