/*
 * Compares the colour arithmetic with hand-worked values, published figures and Little CMS
 * computed on the same input. The early tests cover the word encodings and the XYZ, Lab and hue
 * conversions that the later ones build on; difference formulas, clamping, white points,
 * adaptation and the fixed-point conversion stage follow. The tests share no state, so they can
 * run alone or in any order. Random sweeps use fixed seeds, and their tolerances allow for one
 * engine working in float and the other in double.
 */
#include "cmm/Adaptation.h"
#include "cmm/CIE.h"
#include "cmm/cConversion.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using namespace Nuvel::CMM;

TEST(CIEEncoding, LabFixedEndpoints)
{
    uint16_t w[3];
    // The older encoding puts L 100 at 0xFF00, 652.8 units per L, and a and b at (v + 128) * 256,
    // so neutral is 0x8000. The V4 form below uses the whole word: 65535 / 100 per L and (v + 128)
    // * 257, which moves neutral to 128 * 257 = 0x8080.
    sCIELab(100, 0, 0).ToFixed(w);
    EXPECT_EQ(w[0], 0xFF00);
    EXPECT_EQ(w[1], 0x8000);
    EXPECT_EQ(w[2], 0x8000);
    sCIELab(100, 0, 0).ToFixed_V4(w);
    EXPECT_EQ(w[0], 0xFFFF);
    EXPECT_EQ(w[1], 0x8080);
    EXPECT_EQ(w[2], 0x8080);
    // The largest a that still fits: (127.9961 + 128) * 256 = 65535. A b of -200 lies below the
    // range and must stop at 0 instead of wrapping round.
    sCIELab(50, 127.9961f, -200).ToFixed(w);
    EXPECT_EQ(w[1], 0xFFFF);
    EXPECT_EQ(w[2], 0);
    sCIELab(50, 127, 0).ToFixed_V4(w);
    EXPECT_EQ(w[1], 0xFFFF);

    const uint16_t ff00[3] = { 0xFF00, 0x8000, 0x8000 };
    EXPECT_NEAR(sCIELab().SetFromFixed(ff00).L, 100.f, 1e-4f);
    // Decoding does not clip: 65535 / 652.8 is about 100.39, so words above 0xFF00 give an L over
    // 100 and callers have to expect that.
    const uint16_t ffff[3] = { 0xFFFF, 0x8000, 0x8000 };
    EXPECT_GT(sCIELab().SetFromFixed(ffff).L, 100.f);
}

TEST(CIEEncoding, XYZFixed115)
{
    uint16_t w[3];
    // In 1.15 fixed point 1.0 is 0x8000 and the largest word is just under 2.0. A 3 therefore
    // saturates, and only in its own channel: Y stays at 0x8000.
    sCIEXYZ(1, 1, 1).ToFixed115(w);
    EXPECT_EQ(w[0], 0x8000);
    EXPECT_EQ(w[2], 0x8000);
    sCIEXYZ(3, 1, 1).ToFixed115(w);
    EXPECT_EQ(w[0], 0xFFFF);
    EXPECT_EQ(w[1], 0x8000);
    // A negative Y blanks the whole colour. X and Z of 0.5 would be 0x4000 by themselves, yet all
    // three words must be 0.
    sCIEXYZ(0.5f, -0.1f, 0.5f).ToFixed115(w);
    EXPECT_EQ(w[0] | w[1] | w[2], 0);
}

// Encodings against Little CMS over a sweep of values (one unit).
TEST(CIEEncoding, MatchesLittleCMS)
{
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> L(0, 100), ab(-127, 127), xyz(0, 1.9f);
    for (int i = 0; i < 2000; ++i) {
        // Values in a braced list are drawn from left to right, so L, a and b take the generator's
        // numbers in a fixed order.
        cmsCIELab lab = { L(rng), ab(rng), ab(rng) };
        uint16_t ours[3], theirs[3];
        sCIELab(float(lab.L), float(lab.a), float(lab.b)).ToFixed(ours);
        cmsFloat2LabEncodedV2(theirs, &lab);
        for (int k = 0; k < 3; ++k)
            EXPECT_LE(std::abs(ours[k] - theirs[k]), 1);
        sCIELab(float(lab.L), float(lab.a), float(lab.b)).ToFixed_V4(ours);
        cmsFloat2LabEncoded(theirs, &lab);
        for (int k = 0; k < 3; ++k)
            EXPECT_LE(std::abs(ours[k] - theirs[k]), 1);

        cmsCIEXYZ x = { xyz(rng), xyz(rng), xyz(rng) };
        cmsCIELab lt;
        // A null white means D50 to Little CMS, so agreement here also pins the white that Set
        // uses when it is given none.
        cmsXYZ2Lab(nullptr, &lt, &x);
        sCIELab lo;
        lo.Set(sCIEXYZ(float(x.X), float(x.Y), float(x.Z)));
        EXPECT_NEAR(lo.L, lt.L, 1e-3);
        EXPECT_NEAR(lo.a, lt.a, 2e-3);
        EXPECT_NEAR(lo.b, lt.b, 2e-3);
        // X is rebuilt from L and a, and Z from L and b, so checking these two exercises all three
        // Lab values on the way back.
        sCIEXYZ back;
        back.Set(lo);
        EXPECT_NEAR(back.X, x.X, 1e-4);
        EXPECT_NEAR(back.Z, x.Z, 1e-4);
    }
}

TEST(CIEConversion, EdgeValues)
{
    sCIELab lab;
    lab.Set(sCIEXYZ(0, 0, 0));
    EXPECT_EQ(lab.L, 0.f);
    lab.Set(D50XYZ());
    EXPECT_NEAR(lab.L, 100.f, 1e-3f);
    EXPECT_NEAR(lab.a, 0.f, 1e-3f);
    sCIEXYZ x;
    // A negative L has no meaning, so the result is plain black whatever a and b hold.
    x.Set(sCIELab(-1, 10, 10));
    EXPECT_EQ(x, sCIEXYZ(0, 0, 0));
    // A neutral has no hue angle; the rule is that it reads exactly 0.
    sCIELCh lch;
    lch.Set(sCIELab(50, 0, 0));
    EXPECT_EQ(lch.h, 0.f);
    EXPECT_NEAR(CubeRoot(27.f), 3.f, 1e-6f);
    EXPECT_NEAR(CubeRoot(0.001f), 0.1f, 1e-7f);
}

TEST(CIEDifference, SentinelForOutOfRange)
{
    // The sentinel is no distance: plain arithmetic would give 250 for the first pair and 51 for
    // the second. Code that averages or ranks differences has to watch for 65536.
    EXPECT_EQ(sCIELab(50, 250, 0).DeltaE(sCIELab(50, 0, 0)), 65536.f);
    EXPECT_EQ(sCIELab(-1, 0, 0).DeltaE(sCIELab(50, 0, 0)), 65536.f);
}

TEST(CIEDifference, MatchesLittleCMS)
{
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> L(0, 100), ab(-120, 120);
    for (int i = 0; i < 2000; ++i) {
        // Argument order is left to the compiler here, so the pairs may differ between builds.
        // Both engines still see the same pair, since the Little CMS structures are filled from a
        // and b afterwards.
        sCIELab a(L(rng), ab(rng), ab(rng)), b(L(rng), ab(rng), ab(rng));
        // Independent random pairs are mostly far apart. Every fourth one is moved to a distance
        // of sqrt(7.25), about 2.7, so that small differences are tested too.
        if (i % 4 == 0)
            b = sCIELab(a.L + 1.5f, a.a - 2.f, a.b + 1.f);
        cmsCIELab la = { a.L, a.a, a.b }, lb = { b.L, b.a, b.b };
        // The error is relative for differences above 1 and absolute below, which avoids dividing
        // by nearly nothing. Against a reference of 50 an error of 0.04 counts as 0.0008; against
        // 0.5 it counts as the full 0.04.
        auto rel = [](double ours, double theirs) { return std::fabs(ours - theirs) / std::max(1.0, theirs); };
        EXPECT_LT(rel(a.DeltaE(b), cmsDeltaE(&la, &lb)), 1e-3);
        EXPECT_LT(rel(a.CMCdeltaE(b), cmsCMCdeltaE(&la, &lb, 1, 1)), 1e-3);
        EXPECT_LT(rel(a.CIE2000DeltaE(b, 1, 1, 1), cmsCIE2000DeltaE(&la, &lb, 1, 1, 1)), 1e-3);
        EXPECT_LT(rel(a.BFDdeltaE(b), cmsBFDdeltaE(&la, &lb)), 1e-3);
    }
}

// CIE94 with this engine's weights: SC = 1 + 0.048 C12 and SH = 1 + 0.014
// C12 on the geometric mean chroma C12 = sqrt(C1 C2), as Little CMS has it,
// not the textbook 0.045 and 0.015 on the first colour's chroma.
TEST(CIEDifference, CIE94WithTheEnginesWeights)
{
    auto textbook = [](const sCIELab& p, const sCIELab& q) {
        const double C1 = std::hypot(p.a, p.b), C2 = std::hypot(q.a, q.b);
        const double dE2 = double(p.L - q.L) * (p.L - q.L) + double(p.a - q.a) * (p.a - q.a) +
                           double(p.b - q.b) * (p.b - q.b);
        const double dL = std::fabs(p.L - q.L), dC = std::fabs(C1 - C2);
        // The hue part is what remains of the squared distance after lightness and chroma.
        // Rounding can leave it slightly below zero for equal hues, hence the floor at 0 before
        // the root.
        const double h2 = dE2 - dL * dL - dC * dC;
        const double dH2 = h2 < 0 ? 0 : h2;
        // At chroma 10 this SH is 1.15 where the engine has 1.14, so a pure hue step of 14.14
        // gives 12.30 here and 12.41 there.
        const double SC = 1 + 0.045 * C1, SH = 1 + 0.015 * C1;
        return std::sqrt(dL * dL + dC * dC / (SC * SC) + dH2 / (SH * SH));
    };
    // By hand: equal chromas 10, a pure hue difference of sqrt(200).
    EXPECT_NEAR(sCIELab(50, 10, 0).CIE94DeltaE(sCIELab(50, 0, 10)), std::sqrt(200.0) / 1.14, 1e-4);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> L(0, 100), ab(-120, 120);
    int apart = 0;
    for (int i = 0; i < 2000; ++i) {
        const sCIELab a(L(rng), ab(rng), ab(rng)), b(L(rng), ab(rng), ab(rng));
        const double ours = a.CIE94DeltaE(b);
        cmsCIELab la = {a.L, a.a, a.b}, lb = {b.L, b.a, b.b};
        const double theirs = cmsCIE94DeltaE(&la, &lb);
        EXPECT_LT(std::fabs(ours - theirs) / std::max(1.0, theirs), 1e-3) << i;
        // The threshold is ten times the tolerance allowed against Little CMS, so a pair counted
        // here differs through the weights and not through rounding.
        if (std::fabs(ours - textbook(a, b)) > 1e-2 * std::max(1.0, theirs))
            ++apart;
    }
    // The weights make a difference: most random pairs differ from the
    // textbook form.
    EXPECT_GT(apart, 1000);
}

// Published CIEDE2000 test pairs (Sharma, Wu, Dalal).
TEST(CIEDifference, CIEDE2000Reference)
{
    // Some rows sit on special branches of the formula. The third starts from a neutral, which has
    // no hue; in the fourth the hues are almost exactly 180 degrees apart, where the way round the
    // circle decides the mean hue.
    struct Pair {
        float L1, a1, b1, L2, a2, b2, dE;
    } pairs[] = {
        { 50, 2.6772f, -79.7751f, 50, 0, -82.7485f, 2.0425f },
        { 50, -1.3802f, -84.2814f, 50, 0, -82.7485f, 1.0000f },
        { 50, 0, 0, 50, -1, 2, 2.3669f },
        { 50, 2.49f, -0.001f, 50, -2.49f, 0.0011f, 7.2195f },
        { 60.2574f, -34.0099f, 36.2677f, 60.4626f, -34.1751f, 39.4387f, 1.2644f },
        { 22.7233f, 20.0904f, -46.6940f, 23.0331f, 14.9730f, -42.5619f, 2.0373f },
        { 90.9257f, -0.5406f, -0.9208f, 88.6381f, -0.8985f, -0.7239f, 1.5381f },
        { 2.0776f, 0.0795f, -1.1350f, 0.9033f, -0.0636f, -0.5514f, 0.9082f },
    };
    for (const Pair& p : pairs)
        EXPECT_NEAR(sCIELab(p.L1, p.a1, p.b1).CIE2000DeltaE(sCIELab(p.L2, p.a2, p.b2), 1, 1, 1), p.dE, 1e-3f);
}

TEST(CIEClamp, GamutBox)
{
    // Clamping keeps the hue: a and b shrink by one common factor. For (-200, -100) the factor is
    // 128 / 200 = 0.64, giving (-128, -64), although -100 was within its own limit. An L above 100
    // is cut without touching a and b, while a negative L turns the colour black.
    struct Case {
        sCIELab in, out;
    } cases[] = {
        { sCIELab(50, 200, 0), sCIELab(50, 127, 0) },
        { sCIELab(120, 10, 10), sCIELab(100, 10, 10) },
        { sCIELab(-1, 5, 5), sCIELab(0, 0, 0) },
        { sCIELab(50, 0, 300), sCIELab(50, 0, 127) },
        { sCIELab(50, -200, -100), sCIELab(50, -128, -64) },
    };
    for (const Case& c : cases) {
        sCIELab v = c.in;
        v.Clamp(127, -128, 127, -128);
        EXPECT_NEAR(v.L, c.out.L, 1e-4f);
        EXPECT_NEAR(v.a, c.out.a, 1e-4f);
        EXPECT_NEAR(v.b, c.out.b, 1e-4f);
    }
}

TEST(WhitePoint, FromTemperature)
{
    sCIExyY w;
    ASSERT_TRUE(w.SetWhitePointFromTemp(5000));
    EXPECT_NEAR(w.x, 0.3457f, 2e-4f);
    EXPECT_NEAR(w.y, 0.3587f, 2e-4f);
    ASSERT_TRUE(w.SetWhitePointFromTemp(6504));
    EXPECT_NEAR(w.x, 0.3127f, 2e-4f);
    EXPECT_NEAR(w.y, 0.3291f, 2e-4f);
    // Temperatures outside 4000 to 25000 are refused, and the old value must survive the refusal.
    // The loop below starts on the lower bound and its fourteenth step lands on the upper one, so
    // both ends are shown to be accepted.
    sCIExyY before = w;
    EXPECT_FALSE(w.SetWhitePointFromTemp(3999));
    EXPECT_FALSE(w.SetWhitePointFromTemp(25001));
    EXPECT_EQ(w.x, before.x);
    for (int T = 4000; T <= 25000; T += 1500) {
        cmsCIExyY ref;
        cmsWhitePointFromTemp(&ref, T);
        ASSERT_TRUE(w.SetWhitePointFromTemp(T));
        EXPECT_NEAR(w.x, ref.x, 1e-4);
        EXPECT_NEAR(w.y, ref.y, 1e-4);
    }
}

TEST(ColorSpaces, Tables)
{
    EXPECT_EQ(ColorSpace_ICC2CMM(icSigGrayData), 5u);
    EXPECT_EQ(ColorSpace_ICC2CMM(icSigRgbData), 6u);
    EXPECT_EQ(ColorSpace_ICC2CMM(icSigCmykData), 8u);
    EXPECT_EQ(ColorSpace_ICC2CMM(icSig6colorData), 15u);
    // The two directions report failure differently: an unknown signature gives 0, a number past
    // the table gives 0xFFFFFFFF.
    EXPECT_EQ(ColorSpace_ICC2CMM(icMakeSig('z', 'z', 'z', 'z')), 0u);
    EXPECT_EQ(ColorSpace_CMM2ICC(1), icSigGrayData);
    EXPECT_EQ(ColorSpace_CMM2ICC(24), icSigMCHFData);
    EXPECT_EQ(ColorSpace_CMM2ICC(25), 0xFFFFFFFFu);
    // The round trip cannot start at 1: that number gives the gray signature, which comes back as
    // 5.
    for (uint32_t cs = 3; cs <= 24; ++cs)
        EXPECT_EQ(ColorSpace_ICC2CMM(ColorSpace_CMM2ICC(cs)), cs);
    // Both pointers start out null to show that a space without end points returns 0 and leaves w
    // unset. Callers must test the count before reading through them.
    const uint16_t* w = nullptr;
    const uint16_t* b = nullptr;
    EXPECT_EQ(EndPointsBySpace(icSigHsvData, &w, &b), 0u);
    EXPECT_EQ(w, nullptr);
    EXPECT_EQ(EndPointsBySpace(icSigCmykData, &w, &b), 4u);
    EXPECT_EQ(b[3], 0xFFFF);
    EXPECT_EQ(ChannelsOf(icSigMCHFData), 15u);
    EXPECT_EQ(ChannelsOf(icSigHsvData), 3u);
    EXPECT_EQ(ChannelsOf(icSig2colorData), 2u);
}

TEST(Adaptation, BradfordMatchesLittleCMS)
{
    sCIEXYZ d65;
    d65.Set(sCIExyY(0.3127f, 0.3290f, 1.f));
    mat33real_t m;
    // Adapting a white to itself must change nothing, which checks the cone matrix against its own
    // inverse.
    ASSERT_TRUE(AdaptationMatrix(m, d65, d65));
    EXPECT_TRUE(m.IsEqual(mat33real_t::Identity(), 1e-5f));
    std::mt19937 rng(9);
    std::uniform_real_distribution<float> u(0, 1);
    cmsCIEXYZ src = { d65.X, d65.Y, d65.Z }, dst = { 0.9642, 1.0, 0.8249 };
    for (int i = 0; i < 100; ++i) {
        sCIEXYZ v(u(rng), u(rng), u(rng)), r;
        ASSERT_TRUE(AdaptToIlluminant(r, d65, D50XYZ(), v));
        cmsCIEXYZ in = { v.X, v.Y, v.Z }, out;
        ASSERT_TRUE(cmsAdaptToIlluminant(&out, &src, &dst, &in));
        EXPECT_NEAR(r.X, out.X, 1e-5);
        EXPECT_NEAR(r.Y, out.Y, 1e-5);
        EXPECT_NEAR(r.Z, out.Z, 1e-5);
    }
    // The source white itself has to land on the destination white; that is the condition the
    // adaptation is built to meet.
    sCIEXYZ w;
    AdaptToIlluminant(w, d65, D50XYZ(), d65);
    EXPECT_NEAR(w.X, 0.9642f, 1e-5f);
    EXPECT_NEAR(w.Z, 0.8249f, 1e-5f);
}

TEST(Adaptation, RGBMatrixAndRoundTrip)
{
    sCIExyY white(0.3127f, 0.3290f, 1.f);
    sCIExyYTriple prim = { sCIExyY(0.64f, 0.33f, 1), sCIExyY(0.30f, 0.60f, 1), sCIExyY(0.15f, 0.06f, 1) };
    mat33real_t m;
    ASSERT_TRUE(BuildRGB2XYZ_TransferMatrix(m, white, prim));
    // Full red, green and blue add up to the white, so each row sums to one of its XYZ values: Y
    // is 1 and X is x / y = 0.3127 / 0.3290, about 0.9505.
    EXPECT_NEAR(m[1][0] + m[1][1] + m[1][2], 1.f, 1e-5f);
    EXPECT_NEAR(m[0][0] + m[0][1] + m[0][2], 0.3127f / 0.3290f, 1e-5f);
    EXPECT_NEAR(m[0][0], 0.4124f, 1e-3f);
    // Both adaptations work in place, so m is kept aside as the reference for the round trip.
    mat33real_t a = m;
    ASSERT_TRUE(AdaptMatrixToD50(a, white));
    ASSERT_TRUE(AdaptMatrixFromD50(a, white));
    EXPECT_TRUE(a.IsEqual(m, 1e-5f));
}

TEST(Adaptation, WhitePointNames)
{
    EXPECT_EQ(ShortIdentifyWhitePoint(sCIExyY(0.3127f, 0.3291f, 1)), "D65 (daylight)");
    EXPECT_EQ(IdentifyWhitePoint(sCIExyY(0.3127f, 0.3291f, 1)), "WhitePoint : D65 (daylight)");
    sCIExyY d50;
    d50.SetWhitePointFromTemp(5000);
    EXPECT_EQ(ShortIdentifyWhitePoint(d50), "D50");
    // This point is near the daylight locus but matches no named white, so the name falls back to
    // its temperature.
    EXPECT_EQ(ShortIdentifyWhitePoint(sCIExyY(0.3200f, 0.3300f, 1)), "6111K");
    // Correlated colour temperatures agree with Little CMS within one kelvin.
    const float pts[][2] = { { 0.4476f, 0.4074f }, { 0.33f, 0.34f }, { 0.29f, 0.30f }, { 0.38f, 0.38f } };
    for (const auto& p : pts) {
        cmsCIExyY w = { p[0], p[1], 1 };
        double T;
        ASSERT_TRUE(cmsTempFromWhitePoint(&T, &w));
        QString s = IdentifyWhitePoint(sCIExyY(p[0], p[1], 1));
        // Named whites carry no temperature and are passed over, as the first point is, being
        // illuminant A. The prefix is 17 characters long, and chopped removes the closing K.
        if (s.startsWith("White point near ")) {
            double ours = s.mid(17).chopped(1).toDouble();
            EXPECT_NEAR(ours, T, 1.0);
        }
    }
    EXPECT_EQ(ShortIdentifyWhitePoint(sCIExyY(0.15f, 0.06f, 1)), "");
    EXPECT_TRUE(IdentifyWhitePoint(sCIExyY(0.15f, 0.06f, 1)).startsWith("Unknown white point (x:0.15"));
}

TEST(FixedMatrix, Arithmetic)
{
    mat33fixed_t id;
    vec3fixed_t v;
    // These are raw 15.16 values: 3 << 16 is 3.0, and -5 is five of the smallest steps below zero.
    // The default matrix is the identity and must return even such tiny values unchanged.
    v[0].v = 3 << 16;
    v[1].v = -5;
    v[2].v = 12345;
    vec3fixed_t r = id * v;
    EXPECT_EQ(r[0].v, 3 << 16);
    EXPECT_EQ(r[1].v, -5);
    EXPECT_EQ(r[2].v, 12345);
    // Only the diagonal is replaced; the other cells keep the zeros of the identity. 0x8000 is
    // 0.5, so 3.0 becomes 1.5, or 0x18000.
    mat33fixed_t half;
    for (int i = 0; i < 3; ++i)
        half[i][i].v = 0x8000;
    r = half * v;
    EXPECT_EQ(r[0].v, 0x18000);
    fixed15_16_t a(3 << 16);
    a *= fixed15_16_t(0x8000);
    EXPECT_EQ(a.v, 0x18000);

    mat33real_t singular = mat33real_t::Zero(), inv;
    EXPECT_FALSE(singular.InverseTo(inv));
    // Two cells are changed on top of the default identity. The determinant stays 1, so an inverse
    // exists.
    mat33real_t m;
    m[0][1] = 2;
    m[2][0] = -3;
    ASSERT_TRUE(m.InverseTo(inv));
    EXPECT_TRUE((m * inv).IsEqual(mat33real_t::Identity(), 1e-6f));
}

namespace {
// One setup of the conversion stage; evaluator is the expected outcome and not an input. The name
// becomes part of the test's name, so it must be unique and use only letters, digits and
// underscores.
struct ConversionCase {
    const char* name;
    cConversion::eMode in, out;
    bool absolute, bpc;
    bool evaluator;
};
class ConversionChoice : public ::testing::TestWithParam<ConversionCase> {};
} // namespace

// Equal whites and black points: only a PCS change leaves an evaluator.
TEST_P(ConversionChoice, NeutralSetupsSkipTheStage)
{
    const ConversionCase& c = GetParam();
    cConversion conv;
    // The same black goes to both sides, so black point compensation has nothing to move even when
    // it is switched on.
    sCIEXYZ black(0.002f, 0.002f, 0.0017f);
    conv.CalcEvaluator(c.absolute, c.in, black, D50XYZ(), D50XYZ(), mat33real_t(), c.out, black, D50XYZ(),
        D50XYZ(), mat33real_t(), c.bpc, 1.f);
    EXPECT_EQ(conv.HasEvaluator(), c.evaluator);
}

INSTANTIATE_TEST_SUITE_P(CIE, ConversionChoice,
    ::testing::Values(ConversionCase{ "xyz_xyz", cConversion::XYZ, cConversion::XYZ, false, false, false },
        ConversionCase{ "xyz_xyz_abs", cConversion::XYZ, cConversion::XYZ, true, false, false },
        ConversionCase{ "xyz_xyz_bpc", cConversion::XYZ, cConversion::XYZ, false, true, false },
        ConversionCase{ "lab_lab", cConversion::Lab, cConversion::Lab, false, false, false },
        ConversionCase{ "lab_lab_abs", cConversion::Lab, cConversion::Lab, true, false, false },
        ConversionCase{ "xyz_lab", cConversion::XYZ, cConversion::Lab, false, false, true },
        ConversionCase{ "lab_xyz_abs", cConversion::Lab, cConversion::XYZ, true, false, true }),
    [](const ::testing::TestParamInfo<ConversionCase>& i) { return std::string(i.param.name); });

TEST(Conversion, XYZToLabAndSaturation)
{
    cConversion conv;
    conv.CalcEvaluator(false, cConversion::XYZ, sCIEXYZ(), D50XYZ(), D50XYZ(), mat33real_t(), cConversion::Lab,
        sCIEXYZ(), D50XYZ(), D50XYZ(), mat33real_t(), false, 1.f);
    const uint16_t zero[3] = { 0, 0, 0 };
    uint16_t out[3];
    conv.Eval(zero, out);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 0x8000);
    EXPECT_EQ(out[2], 0x8000);

    // Absolute step to a white half as bright doubles the values: saturation.
    cConversion abs;
    // Half of D50 in each value. Dividing by this white doubles the result: 0x8000 would become
    // 0x10000 and stops at 0xFFFF, while 0x2000 becomes 0x4000 with room to spare.
    sCIEXYZ dim(0.4821f, 0.5f, 0.41245f);
    abs.CalcEvaluator(true, cConversion::XYZ, sCIEXYZ(), D50XYZ(), D50XYZ(), mat33real_t(), cConversion::XYZ,
        sCIEXYZ(), dim, D50XYZ(), mat33real_t(), false, 1.f);
    ASSERT_TRUE(abs.HasEvaluator());
    // D50 in 1.15 fixed point, for example 0.9642 * 32768 = 31595 = 0x7B6B.
    const uint16_t white[3] = { 0x7B6B, 0x8000, 0x6996 };
    abs.Eval(white, out);
    EXPECT_EQ(out[1], 0xFFFF);
    const uint16_t quarter[3] = { 0x2000, 0x2000, 0x2000 };
    abs.Eval(quarter, out);
    EXPECT_EQ(out[1], 0x4000);
}

// CMC's hue term changes its form at hues 164 and 345 of the first colour:
// a hue sweep in steps of a quarter degree across both edges (and through
// the whole circle every degree), at two chromas, with a small difference
// in each of L*, a* and b*, against Little CMS to a few units in the
// last place of a float (the two forms nearly meet at the edges).
TEST(CIEDifference, CMCHueWindowEdgesMatchLittleCMS)
{
    std::vector<float> hues;
    // A quarter is exact in binary, so the steps add up without error and land on 164 itself,
    // where the equality test below can drop it.
    for (float h = 162.f; h <= 167.f; h += 0.25f)
        hues.push_back(h);
    for (float h = 343.f; h <= 347.f; h += 0.25f)
        hues.push_back(h);
    for (int h = 0; h < 360; ++h)
        hues.push_back(float(h));
    int compared = 0;
    for (float h : hues)
        for (float C : {20.f, 60.f}) {
            // On an edge itself the hue each engine computes may fall either side.
            if (h == 164.f || h == 345.f)
                continue;
            const float r = h * 0.017453292f;
            const sCIELab a(50.f, C * std::cos(r), C * std::sin(r));
            // Each variant changes one coordinate, so lightness, chroma and hue terms are weighted
            // differently in each comparison.
            for (const sCIELab& b : {sCIELab(a.L + 2.f, a.a, a.b), sCIELab(a.L, a.a + 3.f, a.b), sCIELab(a.L, a.a, a.b - 3.f)}) {
                const cmsCIELab la = { a.L, a.a, a.b }, lb = { b.L, b.a, b.b };
                const double theirs = cmsCMCdeltaE(&la, &lb, 1, 1);
                EXPECT_NEAR(a.CMCdeltaE(b), theirs, 2e-5 * std::max(1.0, theirs)) << "hue " << h << " chroma " << C;
                ++compared;
            }
        }
    // Guards against a sweep that quietly compares nothing. The list has 21 + 17 + 360 = 398 hues,
    // four of them on an edge; 394 hues at two chromas and three differences make 2364
    // comparisons.
    EXPECT_GT(compared, 2000);
}
