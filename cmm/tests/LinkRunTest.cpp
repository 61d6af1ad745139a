// The run evaluation of precalculated links (cmm/cLinkRun.h) and of joined
// matrix-shapers (cmm/cShaperRun.h) against the per-pixel path they
// replace: the LUT's own evaluation for the arithmetic, and unpack,
// cXForm::Eval and pack for whole runs in every layout they serve. Both
// must agree to the bit.

#include "cmm/cLUT.h"
#include "cmm/cLinkRun.h"
#include "cmm/cProcessing.h"
#include "cmm/cXForm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

using namespace Nuvel::CMM;

namespace {

// Grid values that stress the sums: random, the two ends, and neighbours
// alternating between the ends (the largest differences in a cell).
enum eFill { Random, Ends, Alternating };

void FillGrid(cLUT& lut, eFill fill, std::mt19937& rng)
{
    std::vector<uint16_t>& t = lut.GridTable();
    for (size_t i = 0; i < t.size(); ++i) {
        switch (fill) {
        case Random: t[i] = uint16_t(rng()); break;
        case Ends: t[i] = (rng() & 1) ? 0xFFFF : 0; break;
        case Alternating: t[i] = ((i / size_t(lut.OutputChannels())) & 1) ? 0xFFFF : 0; break;
        }
    }
}

uint16_t Sample(std::mt19937& rng)
{
    // A quarter of the samples on the special values (0, the top, nodes).
    switch (rng() % 8) {
    case 0: return 0;
    case 1: return 0xFFFF;
    default: return uint16_t(rng());
    }
}

cProfile::ptr_t Gamma22RGB()
{
    sCIExyY white(0.3127f, 0.3290f, 1.f);
    sCIExyYTriple prim = { sCIExyY(0.64f, 0.33f, 1), sCIExyY(0.21f, 0.71f, 1), sCIExyY(0.15f, 0.06f, 1) };
    const float g = 2.2f;
    cGammaTable c[3];
    c[0].Build(1024, 1, &g);
    c[1] = c[2] = c[0];
    return cProfile::CreateRGB(&white, &prim, c);
}

} // namespace

// The arithmetic: every shape the run serves (grid sizes, output counts,
// with and without input curves) against the LUT's evaluation, on grids
// chosen to reach the extremes of the sums.
TEST(LinkRun, InterpolationEqualsTheLUT)
{
    struct Case {
        int points, outputs;
        bool curves;
        eFill fill;
    } cases[] = {
        { 2, 3, false, Ends },
        { 17, 1, false, Random },
        { 33, 3, false, Random },
        { 33, 3, true, Random },
        { 17, 4, false, Alternating },
        { 9, 4, true, Ends },
        { 5, 7, false, Random },
        { 255, 3, false, Alternating },
    };
    std::mt19937 rng(7);
    for (const Case& c : cases) {
        cLUT lut(c.points, 3, c.outputs, true);
        FillGrid(lut, c.fill, rng);
        if (c.curves) {
            // A steep, a flat and a wavy curve, all with proper ends.
            cGammaTable curves[3];
            const float g[3] = { 0.45f, 2.4f, 1.f };
            curves[0].Build(4096, 1, &g[0]);
            curves[1].Build(4096, 1, &g[1]);
            std::vector<uint16_t> wavy(700);
            for (size_t i = 0; i < wavy.size(); ++i)
                wavy[i] = uint16_t(std::min(65535.0, 65535.0 * i / 699 + 3000 * std::sin(i * 0.05) * i * (699 - i) / 122150.0));
            wavy.back() = 0xFFFF;
            curves[2].SetTable(wavy);
            lut.SetLinearTable(1, curves);
        }
        ASSERT_TRUE(lut.IsUsable());
        cLinkRun run;
        ASSERT_TRUE(run.Set(lut)) << c.points << " " << c.outputs;
        EXPECT_EQ(run.Outputs(), c.outputs);
        int wrong = 0;
        for (int i = 0; i < 200000 && wrong < 5; ++i) {
            const uint16_t in[3] = { Sample(rng), Sample(rng), Sample(rng) };
            uint16_t want[16] = {}, got[16] = {};
            lut.Eval(in, want);
            run.Interpolate(run.Axis(0, in[0]), run.Axis(1, in[1]), run.Axis(2, in[2]), got);
            for (int o = 0; o < c.outputs; ++o)
                if (got[o] != want[o]) {
                    ADD_FAILURE() << c.points << " points, output " << o << " at " << in[0] << "," << in[1] << ","
                                  << in[2] << ": " << got[o] << " != " << want[o];
                    ++wrong;
                    break;
                }
        }
        // The 8-bit tables are the same axes at s * 257.
        for (int ch = 0; ch < 3; ++ch)
            for (int s = 0; s < 256; ++s) {
                const cLinkRun::sAxis a = run.Axis(ch, uint16_t(s * 257)), b = run.Axis8(ch, uint8_t(s));
                ASSERT_TRUE(a.lo == b.lo && a.key == b.key) << ch << " " << s;
            }
    }
}

// Links of other shapes are left to the per-pixel path.
TEST(LinkRun, RefusesOtherShapes)
{
    cLUT trilinear(17, 3, 3, false);
    cLinkRun run;
    EXPECT_FALSE(run.Set(trilinear));
    cLUT fourInputs(9, 4, 3, true);
    EXPECT_FALSE(run.Set(fourInputs));
    cLUT withOutputCurves(17, 3, 3, true);
    cGammaTable curves[3];
    const float g = 2.2f;
    curves[0].Build(256, 1, &g);
    curves[1] = curves[2] = curves[0];
    withOutputCurves.SetLinearTable(2, curves);
    EXPECT_FALSE(run.Set(withOutputCurves));
    EXPECT_FALSE(run.IsUsable());

    // Transforms: a precalculated RGB link has a run; no link, a gamut
    // alarm or a Lab input (a trilinear grid) has none.
    cProfile::ptr_t srgb = cProfile::Create_sRGB(), rgb = Gamma22RGB(), lab = cProfile::CreateLab(nullptr);
    cXForm linked(srgb.get(), RGB_8, rgb.get(), RGB_8, icPerceptual, ForceGrid);
    EXPECT_NE(linked.LinkRun(), nullptr);
    cXForm plain(srgb.get(), RGB_8, rgb.get(), RGB_8, icPerceptual, NoDeviceLink);
    EXPECT_EQ(plain.LinkRun(), nullptr);
    cXForm fromLab(lab.get(), Lab_16, srgb.get(), RGB_16, icPerceptual, XFormFlags());
    EXPECT_EQ(fromLab.LinkRun(), nullptr);
    cXForm alarm(srgb.get(), RGB_8, srgb.get(), RGB_8, icPerceptual, GamutAlarm, rgb.get());
    EXPECT_EQ(alarm.LinkRun(), nullptr);
    // A copy keeps its run.
    cXForm copy(linked);
    EXPECT_NE(copy.LinkRun(), nullptr);
}

namespace {

// The top value of every sample of a pixel: device white where the
// transform has a white fix.
void SetTop(CMM_PF code, uint8_t* px)
{
    const size_t n = PF_PixelSize(code);
    if (PF_Bytes(code) == 0) {
        const float one = 1.f;
        for (size_t s = 0; s < n / 4; ++s)
            std::memcpy(px + 4 * s, &one, 4);
    } else {
        std::memset(px, 0xFF, n);
    }
}

// A run of n pixels through x's run loop against unpack, Eval and pack per
// pixel. The input has runs of equal pixels (the kept last pixel) and
// pixels of the top value between random ones.
void ExpectRunEqualsPerPixel(const cXForm& x, CMM_PF inCode, CMM_PF outCode, std::mt19937& rng, int n = 4000)
{
    const size_t inSize = PF_PixelSize(inCode), outSize = PF_PixelSize(outCode);
    std::vector<uint8_t> in(inSize * size_t(n));
    for (size_t p = 0; p < size_t(n); ++p) {
        if (p > 0 && rng() % 3 == 0) {
            std::memcpy(&in[p * inSize], &in[(p - 1) * inSize], inSize);
            continue;
        }
        if (rng() % 40 == 0) {
            SetTop(inCode, &in[p * inSize]);
            continue;
        }
        if (PF_Bytes(inCode) == 0) {
            for (size_t s = 0; s < inSize / 4; ++s) {
                const float f = float(rng() % 1200) / 1000.f - 0.1f;
                std::memcpy(&in[p * inSize + s * 4], &f, 4);
            }
        } else {
            for (size_t b = 0; b < inSize; ++b)
                in[p * inSize + b] = uint8_t(rng());
        }
    }
    std::vector<uint8_t> got(outSize * size_t(n), 0xAB), want(outSize * size_t(n), 0xCD);
    cInternalProcessing(&x, inCode, outCode).Do(in.data(), got.data(), n);
    // The per-pixel path, as the run loop takes it without a run.
    Detail::EngineInput unpack(inCode);
    Detail::EngineOutput pack(outCode);
    const int ci = int(PF_Channels(inCode)), ei = int(PF_Extra(inCode));
    const int co = int(PF_Channels(outCode)), eo = int(PF_Extra(outCode));
    for (int p = 0; p < n; ++p) {
        uint16_t vin[32] = {}, vout[32] = {};
        for (int e = ei; e < eo; ++e)
            vin[3 + e] = 0xFFFF;
        unpack.unpack(&in[size_t(p) * inSize], vin, ci + ei);
        x.Eval(vin, vout);
        for (int e = 0; e < eo; ++e)
            vout[co + e] = vin[3 + e];
        pack.pack(vout, &want[size_t(p) * outSize], co + eo);
    }
    EXPECT_EQ(0, std::memcmp(got.data(), want.data(), got.size())) << std::hex << inCode << " " << outCode;
}

} // namespace

// Whole runs through transforms against unpack, Eval and pack per pixel,
// in every layout the run serves: orders, extras present, added or
// dropped, 8/16-bit and float, Lab output, one and four outputs.
TEST(LinkRun, RunsEqualThePerPixelPath)
{
    cProfile::ptr_t srgb = cProfile::Create_sRGB(), rgb = Gamma22RGB(), lab = cProfile::CreateLab(nullptr);
    const float g22 = 2.2f;
    cGammaTable grayCurve;
    grayCurve.Build(1024, 1, &g22);
    cProfile::ptr_t cmyk = cProfile::Create_CMYK(), gray = cProfile::CreateGray(nullptr, &grayCurve);
    const CMM_PF ARGB_8 = PF_Make(6, 3, 1, 1, false, true), ABGR_16 = PF_Make(6, 3, 1, 2, true, false);
    const CMM_PF LabRev_FLT = Lab_FLT | 0x400u;
    struct Case {
        const cProfile* in;
        CMM_PF inCode;
        const cProfile* out;
        CMM_PF outCode;
    } cases[] = {
        { srgb.get(), RGB_8, rgb.get(), RGB_8 },
        { srgb.get(), RGBA_8, rgb.get(), BGRA_8 },
        { srgb.get(), RGBA_8, rgb.get(), RGBA_8 },
        { srgb.get(), RGBA_8, cmyk.get(), CMYKA_8 },
        { srgb.get(), RGB_8, cmyk.get(), CMYK_8 },
        { srgb.get(), ARGB_8, rgb.get(), RGB_16 },
        { srgb.get(), BGR_8, rgb.get(), RGBA_8 },
        { srgb.get(), RGB_16, cmyk.get(), CMYK_16 },
        { srgb.get(), ABGR_16, cmyk.get(), CMYKA_8 },
        { srgb.get(), RGB_8, lab.get(), Lab_FLT },
        { srgb.get(), RGBA_FLT, lab.get(), LabRev_FLT },
        { srgb.get(), RGB_16, lab.get(), LabA_8 },
        { rgb.get(), RGB_FLT, srgb.get(), RGBA_FLT },
        { srgb.get(), RGB_8, gray.get(), GrayA_16 },
    };
    std::mt19937 rng(3);
    for (const Case& c : cases) {
        // ForceGrid: a grid also between the matrix-shapers.
        cXForm x(c.in, c.inCode, c.out, c.outCode, icPerceptual, ForceGrid);
        ASSERT_TRUE(x.IsValid());
        ASSERT_NE(x.LinkRun(), nullptr) << std::hex << c.inCode << " " << c.outCode;
        ExpectRunEqualsPerPixel(x, c.inCode, c.outCode, rng);
    }
}

// Between two matrix-shapers: the shaper run in every layout it serves,
// with and without the white fix, against the per-pixel path.
TEST(ShaperRun, RunsEqualThePerPixelPath)
{
    cProfile::ptr_t srgb = cProfile::Create_sRGB(), rgb = Gamma22RGB();
    const CMM_PF ARGB_8 = PF_Make(6, 3, 1, 1, false, true), ABGR_16 = PF_Make(6, 3, 1, 2, true, false);
    struct Case {
        const cProfile* in;
        CMM_PF inCode;
        const cProfile* out;
        CMM_PF outCode;
        XFormFlags flags;
    } cases[] = {
        { srgb.get(), RGB_8, rgb.get(), RGB_8, XFormFlags() },
        { rgb.get(), RGB_8, srgb.get(), RGB_8, XFormFlags() },
        { srgb.get(), RGBA_8, rgb.get(), BGRA_8, XFormFlags() },
        { srgb.get(), RGBA_8, rgb.get(), RGBA_8, XFormFlags() },
        { srgb.get(), ARGB_8, rgb.get(), RGB_16, XFormFlags() },
        { srgb.get(), BGR_8, rgb.get(), RGBA_8, XFormFlags() },
        { rgb.get(), RGB_16, srgb.get(), RGB_8, XFormFlags() },
        { rgb.get(), ABGR_16, srgb.get(), RGBA_16, XFormFlags() },
        { rgb.get(), RGB_FLT, srgb.get(), RGBA_FLT, XFormFlags() },
        { srgb.get(), RGBA_8, rgb.get(), RGBA_8, XFormFlags(NoWhiteFix) },
        { srgb.get(), RGB_16, rgb.get(), RGB_16, XFormFlags(NoWhiteFix) },
        { srgb.get(), RGB_8, rgb.get(), RGB_8, XFormFlags(NoDeviceLink) },
        { srgb.get(), RGB_16, srgb.get(), RGB_16, XFormFlags() },
    };
    std::mt19937 rng(5);
    for (const Case& c : cases) {
        cXForm x(c.in, c.inCode, c.out, c.outCode, icPerceptual, c.flags);
        ASSERT_TRUE(x.IsValid());
        EXPECT_EQ(x.LinkRun(), nullptr);
        ASSERT_NE(x.ShaperRun(), nullptr) << std::hex << c.inCode << " " << c.outCode;
        ExpectRunEqualsPerPixel(x, c.inCode, c.outCode, rng);
    }
}

// Every 8-bit RGB input through the shaper run's tables against the
// per-pixel path, for an output with a pure gamma (steep near black) and
// for sRGB out of a wide gamut (clipping at the edge). Device white stays
// white with the white fix; without it, within two codes of it in 16 bits.
TEST(ShaperRun, EveryEightBitInputEqualsEval)
{
    cProfile::ptr_t srgb = cProfile::Create_sRGB(), rgb = Gamma22RGB();
    const cProfile* pairs[][2] = { { srgb.get(), rgb.get() }, { rgb.get(), srgb.get() } };
    for (const auto& pr : pairs) {
        cXForm x(pr[0], RGB_8, pr[1], RGB_8, icPerceptual, XFormFlags());
        ASSERT_NE(x.ShaperRun(), nullptr);
        std::vector<uint8_t> in(3u << 16), got(in.size());
        int differ = 0;
        for (int r = 0; r < 256; ++r) {
            for (int i = 0; i < 65536; ++i) {
                in[3 * size_t(i)] = uint8_t(r);
                in[3 * size_t(i) + 1] = uint8_t(i >> 8);
                in[3 * size_t(i) + 2] = uint8_t(i);
            }
            cInternalProcessing(&x).Do(in.data(), got.data(), 65536);
            for (int i = 0; i < 65536; ++i) {
                uint16_t v[16] = { uint16_t(in[3 * size_t(i)] * 257), uint16_t(in[3 * size_t(i) + 1] * 257),
                    uint16_t(in[3 * size_t(i) + 2] * 257) };
                uint16_t o[16] = {};
                x.Eval(v, o);
                for (int k = 0; k < 3; ++k)
                    differ += got[3 * size_t(i) + size_t(k)] != uint8_t((uint32_t(o[k]) + 127) / 257);
            }
        }
        EXPECT_EQ(differ, 0);
    }
    const uint16_t white[16] = { 0xFFFF, 0xFFFF, 0xFFFF };
    uint16_t fixed[16] = {}, bare[16] = {};
    cXForm(srgb.get(), RGB_16, rgb.get(), RGB_16, icPerceptual, XFormFlags()).Eval(white, fixed);
    cXForm(srgb.get(), RGB_16, rgb.get(), RGB_16, icPerceptual, NoWhiteFix).Eval(white, bare);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(fixed[k], 0xFFFF);
        EXPECT_GE(bare[k], 0xFFFD);
    }
}

// The four-input run with its reordered nodes equals the LUT's grid
// evaluation to the bit, for any output count and grid size, the last node
// of every axis included; other shapes are refused.
TEST(GridRun4, EqualsTheGridEvaluation)
{
    std::mt19937 rng(23);
    for (int outputs : { 1, 3, 4, 7 }) {
        for (int points : { 2, 5, 17 }) {
            SCOPED_TRACE(::testing::Message() << outputs << " outputs, " << points << " points");
            cLUT link(points, 4, outputs);
            for (auto& v : link.GridTable())
                v = uint16_t(rng());
            cGridRun4 run;
            ASSERT_TRUE(run.Set(link));
            for (int i = 0; i < 20000; ++i) {
                uint16_t in[4], a[16] = {}, b[16] = {};
                for (auto& v : in)
                    v = (rng() % 9 == 0) ? 0xFFFF : (rng() % 13 == 0) ? 0 : uint16_t(rng());
                link.Eval(in, a);
                run.Eval(in, b);
                for (int o = 0; o < outputs; ++o)
                    ASSERT_EQ(b[o], a[o]) << "output " << o;
            }
        }
    }
    cGridRun4 run;
    cLUT three(9, 3, 4);
    EXPECT_FALSE(run.Set(three));
    cLUT curved(9, 4, 4);
    cGammaTable curves[4];
    for (auto& c : curves)
        c.SetTable({ 0, 0x9000, 0xFFFF });
    curved.SetLinearTable(1, curves);
    EXPECT_FALSE(run.Set(curved));
    EXPECT_FALSE(run.IsUsable());
}
