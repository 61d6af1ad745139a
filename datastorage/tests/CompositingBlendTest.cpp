// Source-over compositing: coefficient, shortcut decision, the six forms of
// the rule and the factory.

#include "datastorage/ops/BlendOps.h"
#include "datastorage/ops/OpFactories.h"
#include "OpsTestSupport.h"
#include "base/tests/DeathTestChildren.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Nuvel::DataStorage;
using namespace OpsTest;

namespace {

// Marks an alpha as varying in the hint table. NaN does not compare equal to itself, so rows must
// be tested with isnan.
const double kBlendVar = std::numeric_limits<double>::quiet_NaN();
const float kBlendNaN = std::numeric_limits<float>::quiet_NaN();

using Blend8 = DataProcessing_blend<-1, -1, -1, -1, -1>;

// Gives null when the factory returned an instance for other sample types, so it fits only
// operations made with five -1 codes.
Blend8* blend8(const Nuvel::SmartPtr<BaseDataProcessing>& p) { return dynamic_cast<Blend8*>(p.get()); }

TEST(Blend, CoefficientInTheComputationType)
{
    // The codes stand for the result, backdrop colour, backdrop alpha, source colour and source
    // alpha, the same order in which Do takes its pointers.
    auto op = GetDataProcessing_blend(-1, -1, -1, -1, -1);
    Blend8* b = blend8(op);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->coeff(), 255);
    EXPECT_EQ(op->masterCoeff, 1.0f);
    EXPECT_TRUE(op->ForceMonotoneHint());
    // The coefficient is k * 255 + 0.5, truncated and held to 0..255. So 0.00196 gives 0.9998 and
    // becomes 0, while 0.00197 gives 1.002 and becomes 1. NaN becomes 0.
    struct {
        float k;
        int expected;
    } u8rows[] = {{0.5f, 128}, {0.00196f, 0}, {0.00197f, 1}, {0.998f, 254}, {0.999f, 255},
                  {2.0f, 255}, {-1.0f, 0},    {kBlendNaN, 0}};
    for (auto row : u8rows) {
        op->SetMasterCoeff(row.k);
        EXPECT_EQ(b->coeff(), row.expected) << row.k;
    }
    op->SetMasterCoeff(0.5f);
    EXPECT_FALSE(op->ForceMonotoneHint());

    auto op16 = GetDataProcessing_blend(-1, -2, -2, -1, -1);
    auto* b16 = dynamic_cast<DataProcessing_blend<-1, -2, -2, -1, -1>*>(op16.get());
    op16->SetMasterCoeff(0.999f);
    // The coefficient is held in the widest input type, here 16 bits because of the backdrop, even
    // though result and source are 8-bit: 0.999 * 65535 + 0.5 = 65469.965.
    EXPECT_EQ(b16->coeff(), 65469);

    auto opf = GetDataProcessing_blend(-3, -2, -2, -1, -3);
    auto* bf = dynamic_cast<DataProcessing_blend<-3, -2, -2, -1, -3>*>(opf.get());
    ASSERT_TRUE(bf);
    opf->SetMasterCoeff(-0.0f);
    // In float a negative zero loses its sign, but NaN is kept, unlike the integer case where it
    // turns into 0.
    EXPECT_FALSE(std::signbit(bf->coeff()));
    opf->SetMasterCoeff(kBlendNaN);
    EXPECT_TRUE(std::isnan(bf->coeff()));
    EXPECT_FALSE(opf->ForceMonotoneHint());
}

// ------------------------------------------------------------ shortcut decision

struct HintRow {
    // One row gives the inputs of a hint call, the hint it must return and the form it must select
    // for the next Do. In the table, hint 1 stands for copying the backdrop colour, 3 for copying
    // the source colour and 0 for computing the block.
    float k;
    double a1, a2; // uniform alphas (kBlendVar: varying)
    bool colorsUniform;
    int hint;
    int shortcut; // -1: unchanged
};

class BlendHint : public ::testing::TestWithParam<HintRow> {};

TEST_P(BlendHint, FollowsTheDecisionTable)
{
    const HintRow& h = GetParam();
    auto op = GetDataProcessing_blend(-1, -1, -1, -1, -1);
    op->SetMasterCoeff(h.k);
    Blend8* b = blend8(op);
    // Converting NaN to an integer is undefined, so a varying alpha gets a dummy 0. The value is
    // not used, since a null pointer is passed for it below.
    const uint8_t x = 10, a1 = uint8_t(std::isnan(h.a1) ? 0 : h.a1), a2 = uint8_t(std::isnan(h.a2) ? 0 : h.a2);
    EXPECT_EQ(op->MonotoneHint(h.colorsUniform ? &x : nullptr, std::isnan(h.a1) ? nullptr : &a1,
                               h.colorsUniform ? &x : nullptr, std::isnan(h.a2) ? nullptr : &a2),
              h.hint);
    // A new operation starts with form 0, so "unchanged" can be checked as 0.
    EXPECT_EQ(b->shortcut(), h.shortcut < 0 ? 0 : h.shortcut);
}

// Hint -1 appears only where both colours and both alphas are uniform and neither colour can
// simply be copied. The last row has uniform colours too, but its varying backdrop alpha turns the
// hint back to 0. An empty backdrop gives 3 even when the source alpha is also 0.
INSTANTIATE_TEST_SUITE_P(
    Table, BlendHint,
    ::testing::Values(HintRow{0.0f, 100, 100, true, 1, -1}, HintRow{0.5f, 0, 0, false, 3, -1},
                      HintRow{1.0f, 0, 255, false, 3, -1}, HintRow{1.0f, 255, kBlendVar, false, 0, 3},
                      HintRow{0.5f, 255, kBlendVar, false, 0, 5}, HintRow{0.5f, 255, 0, false, 1, -1},
                      HintRow{1.0f, 255, 255, false, 3, -1}, HintRow{0.5f, 255, 255, true, -1, 4},
                      HintRow{1.0f, 255, 100, false, 0, 4}, HintRow{1.0f, kBlendVar, kBlendVar, false, 0, 2},
                      HintRow{0.5f, 100, kBlendVar, false, 0, 0}, HintRow{0.5f, kBlendVar, 0, false, 1, -1},
                      HintRow{1.0f, 100, 255, false, 3, -1}, HintRow{0.5f, 100, 255, true, -1, 1},
                      HintRow{1.0f, kBlendVar, 100, true, 0, 1}));

TEST(BlendHint, FloatAlphasOutsideTheRangeArePartial)
{
    auto op = GetDataProcessing_blend(-3, -3, -3, -3, -3);
    op->SetMasterCoeff(0.5f);
    const float negZero = -0.0f, big = 1.5f, neg = -0.5f;
    // Negative zero counts as an empty backdrop, so the source is copied. The values 1.5, -0.5 and
    // NaN match neither zero nor full, and the block has to be computed.
    EXPECT_EQ(op->MonotoneHint(nullptr, &negZero, nullptr, nullptr), 3);
    EXPECT_EQ(op->MonotoneHint(nullptr, &big, nullptr, nullptr), 0);
    EXPECT_EQ(op->MonotoneHint(nullptr, nullptr, nullptr, &neg), 0);
    EXPECT_EQ(op->MonotoneHint(nullptr, &kBlendNaN, nullptr, &kBlendNaN), 0);
    // Argument indexes run from 0 to 4; outside them the answer is 0, which is none of the sample
    // type codes used here.
    EXPECT_EQ(op->ArgumentType(5), 0);
    EXPECT_EQ(op->ArgumentType(-1), 0);
    const int expected[] = {-3, -3, -3, -3, -3};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(op->ArgumentType(i), expected[i]);
}

// ------------------------------------------------------------ the six forms

// Runs one sample with the given shortcut: the hint is asked with the values
// that select it (a2 uniform for the uniform-source forms, a1 full for the
// opaque-backdrop ones), then Do computes over a two-sample block whose
// first sample carries the values.
struct FormRow {
    int shortcut;
    int r, x1t, x2t, a2t;
    float k;
    double x1, a1, x2, a2, expected;
};

class BlendForms : public ::testing::TestWithParam<FormRow> {};

double runForm(const FormRow& f)
{
    // The backdrop type is passed twice because its colour and alpha must share one type; the
    // factory ends the program otherwise.
    auto op = GetDataProcessing_blend(f.r, f.x1t, f.x1t, f.x2t, f.a2t);
    op->SetMasterCoeff(f.k);
    Tile out(f.r), x1(f.x1t, f.x1), a1(f.x1t, f.a1), x2(f.x2t, f.x2), a2(f.a2t, f.a2);
    const bool uniformA2 = f.shortcut == Blend::UniformSourceAlpha || f.shortcut == Blend::OpaqueBackdropUniformSourceAlpha;
    const bool opaque = f.shortcut >= Blend::OpaqueBackdropFullCoeff;
    // A new operation is already in the general form, so the hint is skipped there. In the other
    // rows the hint must come before Do, as it is what selects the form.
    if (f.shortcut != Blend::General) {
        const int hint = op->MonotoneHint(nullptr, opaque ? a1.data() : nullptr, nullptr, uniformA2 ? a2.data() : nullptr);
        EXPECT_EQ(hint, 0);
    }
    op->Do(out.data(), x1.data(), a1.data(), x2.data(), a2.data(), Size(2, 1), 0);
    return out.get(0);
}

TEST_P(BlendForms, GiveTheDocumentedSample)
{
    const FormRow& f = GetParam();
    const double got = runForm(f);
    if (f.r == -3)
        EXPECT_FLOAT_EQ(float(got), float(f.expected));
    else
        EXPECT_EQ(got, f.expected);
}

using B = Blend;
// Rows with equal inputs and different forms pin where rounding happens. With k = 128/255 and a2 =
// 1, the uniform form first rounds the product 0.502 to 1 and ends at 4, while the general form
// keeps the fraction and ends at 2. With k = 1/255 and a2 = 127, the product 0.498 rounds to 0 and
// the source vanishes, where the general form gives 85.
INSTANTIATE_TEST_SUITE_P(
    Table, BlendForms,
    ::testing::Values(
        FormRow{B::FullCoeff, -1, -1, -1, -1, 1.0f, 0, 255, 255, 128, 128},
        FormRow{B::OpaqueBackdropFullCoeff, -1, -1, -1, -1, 1.0f, 0, 255, 255, 128, 128},
        FormRow{B::OpaqueBackdrop, -1, -1, -1, -1, 128 / 255.0f, 100, 255, 200, 255, 150},
        FormRow{B::General, -1, -1, -1, -1, 128 / 255.0f, 0, 60, 255, 1, 2},
        FormRow{B::UniformSourceAlpha, -1, -1, -1, -1, 128 / 255.0f, 0, 60, 255, 1, 4},
        FormRow{B::General, -1, -1, -1, -1, 1 / 255.0f, 0, 1, 255, 127, 85},
        FormRow{B::UniformSourceAlpha, -1, -1, -1, -1, 1 / 255.0f, 0, 1, 255, 127, 0},
        FormRow{B::General, -1, -1, -1, -1, 7 / 255.0f, 0, 255, 201, 21, 0},
        FormRow{B::OpaqueBackdrop, -1, -1, -1, -1, 7 / 255.0f, 0, 255, 201, 21, 1},
        // no coverage at all: the backdrop sample straight into R
        FormRow{B::General, -1, -2, -2, -2, 0.5f, 1000, 0, 5000, 0, 4},
        FormRow{B::General, -1, -1, -1, -1, 0.5f, 77, 0, 5, 0, 77},
        // full backdrop and full source: the source
        FormRow{B::FullCoeff, -1, -1, -1, -1, 1.0f, 10, 255, 200, 255, 200},
        // a zero source alpha in a mixed block: exact in 8 bits, not in 16
        FormRow{B::General, -1, -1, -1, -1, 0.5f, 123, 77, 5, 0, 123},
        FormRow{B::General, -2, -2, -2, -2, 0.5f, 60236, 65534, 5, 0, 60235},
        FormRow{B::General, -2, -2, -2, -2, 0.5f, 40000, 1, 5, 0, 65535},
        // float: a combined alpha of zero (+0 or -0) keeps the backdrop; one
        // below zero (alphas outside 0..1) is divided by, unclamped:
        // ao = -1 - 0.25, n = -0.225 - 0.45, out = 0.54
        FormRow{B::FullCoeff, -3, -3, -3, -3, 1.0f, 0.3, 0.0, 0.9, -0.0, 0.3},
        FormRow{B::FullCoeff, -3, -3, -3, -3, 1.0f, 0.3, -0.0, 0.9, -0.0, 0.3},
        FormRow{B::FullCoeff, -3, -3, -3, -3, 1.0f, 0.3, -0.5, 0.9, -0.5, 0.54},
        FormRow{B::FullCoeff, -3, -3, -3, -3, 1.0f, 0.5, 1.0, 1.0, 0.5, 0.75}));

TEST(BlendForms, ZeroCoefficientOnTheFullRuleNeedNotReturnTheBackdrop)
{
    // The driver never computes with k = 0 (the hint copies x1), but Do
    // itself follows the rule: (65535 . [x1 . a1]) / a1.
    auto op = GetDataProcessing_blend(-2, -2, -2, -2, -2);
    op->SetMasterCoeff(0.0f);
    // The product of 1 and 2 on the 16-bit scale is 2/65535, which rounds to 0. Dividing 0 by the
    // alpha 2 gives 0, not the backdrop value 1.
    Tile out(-2), x1(-2, 1), a1(-2, 2), x2(-2, 9), a2(-2, 9);
    op->Do(out.data(), x1.data(), a1.data(), x2.data(), a2.data(), Size(1, 1), 0);
    EXPECT_EQ(out.get(0), 0);
    const uint16_t v = 5;
    EXPECT_EQ(op->MonotoneHint(&v, &v, &v, &v), 1);
}

TEST(BlendForms, FullCoefficientMakesTheThreeFullRuleFormsAgree)
{
    std::mt19937 rng(11);
    // The source alpha is the constant 93 so that the uniform form may be asked for. With k = 1
    // its early rounding of alpha times coefficient loses nothing, which is why exact equality can
    // be demanded, even in a 16-bit result.
    Tile x1(-1), a1(-1), x2(-1), a2(-1, 93);
    x1.randomize(rng);
    a1.randomize(rng);
    x2.randomize(rng);
    Tile outs[3] = {Tile(-2), Tile(-2), Tile(-2)};
    auto op = GetDataProcessing_blend(-2, -1, -1, -1, -1);
    // General (Do alone), FullCoeff and UniformSourceAlpha (through the hint).
    op->Do(outs[0].data(), x1.data(), a1.data(), x2.data(), a2.data(), Size(4096, 1), 0);
    // Do puts the operation back to the general form, so each further run needs its own hint call
    // first.
    EXPECT_EQ(op->MonotoneHint(nullptr, nullptr, nullptr, nullptr), 0);
    op->Do(outs[1].data(), x1.data(), a1.data(), x2.data(), a2.data(), Size(4096, 1), 0);
    EXPECT_EQ(op->MonotoneHint(nullptr, nullptr, nullptr, a2.data()), 0);
    op->Do(outs[2].data(), x1.data(), a1.data(), x2.data(), a2.data(), Size(4096, 1), 0);
    for (int i = 0; i < 4096; ++i) {
        ASSERT_EQ(outs[0].get(i), outs[1].get(i)) << i;
        ASSERT_EQ(outs[0].get(i), outs[2].get(i)) << i;
    }
}

TEST(BlendForms, DoResetsTheShortcutAndWritesOnlyTheBlock)
{
    auto op = GetDataProcessing_blend(-1, -1, -1, -1, -1);
    op->SetMasterCoeff(0.5f);
    const uint8_t full = 255;
    EXPECT_EQ(op->MonotoneHint(nullptr, &full, nullptr, nullptr), 0);
    EXPECT_EQ(blend8(op)->shortcut(), Blend::OpaqueBackdrop);
    Tile out(-1, 9), x(-1, 100), a(-1, 255);
    // A block with no rows writes nothing but still uses up the selected form.
    op->Do(out.data(), x.data(), a.data(), x.data(), a.data(), Size(5, 0), 0);
    EXPECT_EQ(blend8(op)->shortcut(), Blend::General);
    op->Do(out.data(), x.data(), a.data(), x.data(), a.data(), Size(3, 2), 0);
    // A tile row has 64 samples, so only the first three of the first two rows may change.
    // Blending 100 over 100 gives 100, and the fill value 9 must survive elsewhere.
    for (int i = 0; i < 4096; ++i)
        ASSERT_EQ(out.get(i), (i % 64 < 3 && i / 64 < 2) ? 100 : 9) << i;
}

// ------------------------------------------------------------ factory

TEST(BlendFactory, UnsupportedCodesShowResultAndColourTypes)
{
    OpsTest::MessageCapture capture;
    EXPECT_FALSE(GetDataProcessing_blend(-4, -1, -1, -1, -1));
    EXPECT_FALSE(GetDataProcessing_blend(-1, -1, -1, -1, -4));
    EXPECT_FALSE(GetDataProcessing_blend(-1, 0, 0, -1, -1));
    // Each refused call returns an empty pointer and logs one message. The text shows the result
    // and the two colour codes only, so a bad source alpha code of -4 does not appear in the
    // second message.
    ASSERT_EQ(OpsTest::MessageCapture::messages().size(), 3u);
    EXPECT_EQ(OpsTest::MessageCapture::messages()[0], "( -4, -1, -1 ) unsupported parameters type\n");
    EXPECT_EQ(OpsTest::MessageCapture::messages()[1], "( -1, -1, -1 ) unsupported parameters type\n");
    auto op = GetDataProcessing_blend(-3, -2, -2, -1, -3);
    ASSERT_TRUE(op);
    // The returned pointer is the only owner of the new operation.
    EXPECT_EQ(op->refCount(), 1u);
    EXPECT_TRUE((dynamic_cast<DataProcessing_blend<-3, -2, -2, -1, -3>*>(op.get())));
}

TEST(BlendFactoryDeathTest, DifferentBackdropColourAndAlphaTypesEndTheProgram)
{
    const CorvantaTest::DeathTestChildren children; // what the children leave goes with it
    EXPECT_DEATH(GetDataProcessing_blend(-1, -1, -2, -1, -1), "Assert x1 channelType same as a1 channelType");
}

// ------------------------------------------------------------ oracle

struct Combo5 {
    // Four codes describe five buffers, since the backdrop alpha takes the type in x1.
    int r, x1, x2, a2;
};

class BlendOracle : public ::testing::TestWithParam<Combo5> {};

TEST_P(BlendOracle, GeneralFormMatchesTheDoublePrecisionRule)
{
    const Combo5& c = GetParam();
    // Every combination of type codes gets its own fixed seed, so a failure can be repeated with
    // the same samples.
    std::mt19937 rng(99 + c.r * 27 + c.x1 * 9 + c.x2 * 3 + c.a2);
    auto op = GetDataProcessing_blend(c.r, c.x1, c.x1, c.x2, c.a2);
    ASSERT_TRUE(op);
    op->SetMasterCoeff(0.75f);
    Tile out(c.r), x1(c.x1), a1(c.x1), x2(c.x2), a2(c.a2);
    x1.randomize(rng);
    a1.randomize(rng);
    x2.randomize(rng);
    a2.randomize(rng);
    op->Do(out.data(), x1.data(), a1.data(), x2.data(), a2.data(), Size(4096, 1), 0);
    const int cType = wider(wider(c.x1, c.x2), c.a2);
    // The reference must use the coefficient as it is stored, not 0.75 itself. In 8 bits it is
    // trunc(191.75) = 191, or about 0.749, and the difference would otherwise look like a blending
    // error.
    const double k = cType == -3 ? 0.75 : std::trunc(0.75 * fullOf(cType) + 0.5) / fullOf(cType);
    // Integer forms round each of a few products to 16 bits before the
    // division by the combined alpha (at least 1/4 here); float forms round
    // in single precision.
    const double bound = (cType == -3 ? 1e-5 : 8.0 / 65535) + (c.r == -3 ? 0.0 : 0.5 / fullOf(c.r)) +
                         (c.r == -1 || cType == -3 ? 0.5 / 255 : 0.0);
    int failures = 0;
    for (int i = 0; i < 4096 && failures < 5; ++i) {
        const double as = a2.nominal(i) * k, al = a1.nominal(i);
        const double ao = al + as - al * as;
        // The rule divides by the combined alpha, so small values magnify the rounding of the
        // products. Such samples are skipped, as the error bound holds only from 1/4 upwards.
        if (ao < 0.25)
            continue;
        const double ref = (x1.nominal(i) * al * (1 - as) + x2.nominal(i) * as) / ao;
        const double got = out.get(i) / fullOf(c.r);
        // An 8-bit colour input widens the limit by another half step of 1/255.
        if (std::fabs(got - ref) > bound + (c.x1 == -1 || c.x2 == -1 ? 0.5 / 255 : 0.0)) {
            ++failures;
            ADD_FAILURE() << "x1=" << x1.get(i) << " a1=" << a1.get(i) << " x2=" << x2.get(i) << " a2=" << a2.get(i)
                          << ": got " << got << " expected " << ref;
        }
    }
}

TEST_P(BlendOracle, OpaqueBackdropFormsInterpolate)
{
    const Combo5& c = GetParam();
    std::mt19937 rng(7 + c.r * 27 + c.x1 * 9 + c.x2 * 3 + c.a2);
    for (float k : {0.75f, 1.0f}) {
        auto op = GetDataProcessing_blend(c.r, c.x1, c.x1, c.x2, c.a2);
        op->SetMasterCoeff(k);
        Tile out(c.r), x1(c.x1), a1(c.x1, fullOf(c.x1)), x2(c.x2), a2(c.a2);
        x1.randomize(rng);
        x2.randomize(rng);
        a2.randomize(rng);
        // Only the backdrop alpha is passed as uniform, which selects an opaque form for either
        // coefficient. Without this call Do would run the general form.
        ASSERT_EQ(op->MonotoneHint(nullptr, a1.data(), nullptr, nullptr), 0);
        op->Do(out.data(), x1.data(), a1.data(), x2.data(), a2.data(), Size(4096, 1), 0);
        // The interpolation runs in the wider colour type (full k) or in the
        // computation type (partial k), with its weight rounded to that type.
        const int lerpType = k == 1.0f ? wider(c.x1, c.x2) : wider(wider(c.x1, c.x2), c.a2);
        const int cType = wider(wider(c.x1, c.x2), c.a2);
        // Stored the same way as the coefficient in the operation. For k = 1 the formula gives
        // exactly 1 in integer types, because trunc(255.5) is 255.
        const double kq = cType == -3 ? k : std::trunc(k * fullOf(cType) + 0.5) / fullOf(cType);
        auto step = [](int code) { return code == -3 ? 1e-6 : 1.0 / fullOf(code); };
        // u16 -> u8 narrowing ((v + 127) / 257) can be 0.51 steps off.
        const double bound = 1.01 * step(lerpType) + 0.51 * step(c.r) + 1e-6;
        int failures = 0;
        for (int i = 0; i < 4096 && failures < 5; ++i) {
            const double t = a2.nominal(i) * kq;
            // With a full backdrop alpha the combined alpha is 1, so the division drops out and
            // plain interpolation remains.
            const double ref = x1.nominal(i) + (x2.nominal(i) - x1.nominal(i)) * t;
            const double got = out.get(i) / fullOf(c.r);
            if (std::fabs(got - ref) > bound) {
                ++failures;
                ADD_FAILURE() << "k=" << k << " x1=" << x1.get(i) << " x2=" << x2.get(i) << " a2=" << a2.get(i)
                              << ": got " << got << " expected " << ref;
            }
        }
    }
}

std::vector<Combo5> allBlend()
{
    // Covers each choice of the four codes, including results narrower or wider than the inputs.
    std::vector<Combo5> v;
    for (int r : kCodes)
        for (int x1 : kCodes)
            for (int x2 : kCodes)
                for (int a2 : kCodes)
                    v.push_back({r, x1, x2, a2});
    return v;
}

INSTANTIATE_TEST_SUITE_P(AllTypes, BlendOracle, ::testing::ValuesIn(allBlend()),
                         [](const ::testing::TestParamInfo<Combo5>& i) {
                             return codesName({i.param.r, i.param.x1, i.param.x2, i.param.a2});
                         });

} // namespace
