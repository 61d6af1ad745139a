// Kernels and factories of the three- and five-input families: triple
// product, masked interpolation and the two-source masked interpolation.

#include "datastorage/ops/MultiInputOps.h"
#include "datastorage/ops/OpFactories.h"
#include "OpsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Nuvel::DataStorage;
using namespace OpsTest;

namespace {

// Tests operations with three and five inputs at three levels: the factories, hand-computed tables
// for single samples, and random tiles checked against a double-precision reference. The tables
// build an operation from type codes, set its coefficient where one matters, ask for a hint where
// the mode depends on it, and then run one sample. That order counts, because the hint reads the
// coefficient and leaves a mode in the object for the next run. NaN serves as the table mark for
// an input that has no uniform value.
const double kMultiInputVar = std::numeric_limits<double>::quiet_NaN();

// Runs a 1x1 block and reads the first sample back in the result type's own scale. No hint is
// requested, so the operation works in the mode it has when it is passed in.
double sample3(const BaseDataProcessing& op, int r, int a, int b, int c, double va, double vb, double vc)
{
    Tile out(r), ta(a, va), tb(b, vb), tc(c, vc);
    op.Do(out.data(), ta.data(), tb.data(), tc.data(), Size(1, 1), 0);
    return out.get(0);
}

// ------------------------------------------------------------ factories

TEST(MultiInputFactories, EveryCombinationReportsItsTypes)
{
    for (int r : kCodes)
        for (int a : kCodes)
            for (int b : kCodes)
                for (int c : kCodes) {
                    auto mul3 = GetDataProcessing_mul(r, a, b, c);
                    auto ipol3 = GetDataProcessing_ipol3(r, a, b, c);
                    auto ipol5 = GetDataProcessing_ipol5(r, a, b, c);
                    ASSERT_TRUE(mul3 && ipol3 && ipol5);
                    for (auto* op : {mul3.get(), ipol3.get()}) {
                        EXPECT_EQ(op->ArgumentType(0), r);
                        EXPECT_EQ(op->ArgumentType(1), a);
                        EXPECT_EQ(op->ArgumentType(2), b);
                        EXPECT_EQ(op->ArgumentType(3), c);
                        EXPECT_EQ(op->ArgumentType(4), 0);
                        EXPECT_EQ(op->ArgumentType(-1), 0);
                        EXPECT_EQ(op->refCount(), 1u);
                    }
                    // Four codes describe six arguments: result, colour and alpha of A, colour and
                    // alpha of B, mask. Each source's code is therefore reported twice, and index
                    // 6 lies past the end and gives 0.
                    const int expected5[] = {r, a, a, b, b, c, 0};
                    for (int i = 0; i < 7; ++i)
                        EXPECT_EQ(ipol5->ArgumentType(i), expected5[i]);
                    // The triple product starts at 0 and yet gives non-zero products in the table
                    // below, so this coefficient is not a factor in it.
                    EXPECT_EQ(mul3->masterCoeff, 0.0f);
                    EXPECT_EQ(ipol3->masterCoeff, 1.0f);
                    EXPECT_EQ(ipol5->masterCoeff, 1.0f);
                    EXPECT_FALSE(mul3->invertFlag);
                }
}

TEST(MultiInputFactories, UnsupportedCodesLogTheFirstThreeAndGiveNull)
{
    OpsTest::MessageCapture capture;
    // Only the fourth code is bad here and the message leaves it out, so the logged text shows
    // three codes that are themselves valid.
    EXPECT_FALSE(GetDataProcessing_ipol3(-1, -1, -1, -4));
    EXPECT_FALSE(GetDataProcessing_ipol5(0, -2, -3, -1));
    EXPECT_FALSE(GetDataProcessing_mul(-1, -1, -1, 7));
    ASSERT_EQ(OpsTest::MessageCapture::messages().size(), 3u);
    EXPECT_EQ(OpsTest::MessageCapture::messages()[0], "( -1, -1, -1 ) unsupported parameters type\n");
    EXPECT_EQ(OpsTest::MessageCapture::messages()[1], "( 0, -2, -3 ) unsupported parameters type\n");
}

TEST(MultiInputFactories, CoefficientOfMaskedInterpolationLivesInTheWidestInputType)
{
    auto a = GetDataProcessing_ipol3(-2, -1, -1, -1);
    // The 16-bit result does not widen the coefficient: with three 8-bit inputs, full strength is
    // 255.
    EXPECT_EQ((dynamic_cast<DataProcessing_ipol3<-2, -1, -1, -1>*>(a.get())->nativeCoeff()), 255);
    auto b = GetDataProcessing_ipol3(-1, -1, -2, -1);
    auto* pb = dynamic_cast<DataProcessing_ipol3<-1, -1, -2, -1>*>(b.get());
    // One 16-bit input is enough to move the coefficient to the 16-bit scale.
    EXPECT_EQ(pb->nativeCoeff(), 65535);
    EXPECT_EQ(pb->hintMode(), 0);
    auto c = GetDataProcessing_ipol3(-1, -1, -1, -3);
    auto* pc = dynamic_cast<DataProcessing_ipol3<-1, -1, -1, -3>*>(c.get());
    EXPECT_EQ(pc->nativeCoeff(), 1.0f);
    b->SetMasterCoeff(0.3f);
    // 0.3 x 65535 is about 19660.5 and rounds up to 19661.
    EXPECT_EQ(pb->nativeCoeff(), 19661);
    b->SetMasterCoeff(1.7f);
    // Only the native copy is clamped; the master coefficient keeps the 1.7 it was given. A
    // negative value is clamped to 0 in the same way.
    EXPECT_EQ(pb->nativeCoeff(), 65535);
    EXPECT_EQ(b->masterCoeff, 1.7f);
    b->SetMasterCoeff(-0.3f);
    EXPECT_EQ(pb->nativeCoeff(), 0);
}

// ------------------------------------------------------------ triple product

struct Mul3Case {
    int r, a, b, c;
    // Samples and the expected result are written in the scale of their own type: 255 or 65535 is
    // full for the integer types and 1.0 for float.
    double va, vb, vc, expected;
};

class TripleProduct : public ::testing::TestWithParam<Mul3Case> {};

TEST_P(TripleProduct, MultipliesInTheWidestInputType)
{
    const Mul3Case& t = GetParam();
    auto op = GetDataProcessing_mul(t.r, t.a, t.b, t.c);
    const double got = sample3(*op, t.r, t.a, t.b, t.c, t.va, t.vb, t.vc);
    if (t.r == -3) {
        EXPECT_EQ(float(got), float(t.expected));
        // Negative zero compares equal to zero, so the equality above cannot tell them apart. The
        // sign bit is checked separately, for the row that multiplies -0.0 by ones and must give
        // positive zero.
        EXPECT_FALSE(std::signbit(got));
    } else {
        EXPECT_EQ(got, t.expected);
    }
}

// The product is formed in the widest input type and converted afterwards. Three 8-bit 128s give
// 32 (128 x 128 x 128 / 65025 = 32.25), so a 16-bit result is 32 x 257 = 8224, while three 16-bit
// half values give 8192. The rows with 128, 129 and 130 mark the edge of narrowing to 8 bits: 129
// still becomes 0 and 130 becomes 1.
INSTANTIATE_TEST_SUITE_P(
    Table, TripleProduct,
    ::testing::Values(Mul3Case{-1, -1, -1, -1, 255, 255, 255, 255}, Mul3Case{-1, -1, -1, -1, 128, 128, 128, 32},
                      Mul3Case{-1, -1, -1, -1, 255, 255, 128, 128}, Mul3Case{-1, -1, -1, -1, 255, 255, 1, 1},
                      Mul3Case{-1, -1, -1, -1, 10, 20, 30, 0},
                      Mul3Case{-2, -2, -2, -2, 65535, 65535, 65535, 65535},
                      Mul3Case{-2, -2, -2, -2, 32768, 32768, 32768, 8192}, Mul3Case{-2, -2, -2, -2, 1, 65535, 65535, 1},
                      Mul3Case{-2, -1, -1, -1, 255, 255, 255, 65535}, Mul3Case{-2, -1, -1, -1, 128, 128, 128, 8224},
                      Mul3Case{-1, -2, -2, -2, 65535, 65535, 128, 0}, Mul3Case{-1, -2, -2, -2, 65535, 65535, 129, 0},
                      Mul3Case{-1, -2, -2, -2, 65535, 65535, 130, 1},
                      Mul3Case{-1, -2, -2, -2, 65535, 65535, 65535, 255},
                      Mul3Case{-1, -1, -1, -2, 128, 128, 32768, 32}, Mul3Case{-3, -1, -1, -1, 255, 255, 255, 1.0},
                      Mul3Case{-3, -2, -2, -2, 65535, 65535, 65535, 1.0}, Mul3Case{-1, -3, -3, -3, 0.5, 0.5, 0.5, 32},
                      Mul3Case{-2, -3, -3, -3, 0.5, 0.5, 0.5, 8192}, Mul3Case{-1, -1, -1, -3, 255, 255, 0.5, 128},
                      Mul3Case{-3, -3, -3, -3, -0.0, 1.0, 1.0, 0.0}));

TEST(TripleProduct, HintsForZeroAndUniformInputs)
{
    auto op = GetDataProcessing_mul(-1, -3, -3, -3);
    const float zero = -0.0f, nan = std::numeric_limits<float>::quiet_NaN(), half = 0.5f;
    // A positive hint is the 1-based number of the input that already equals the result; for a
    // product that is a zero input. Negative zero counts as zero, and the other inputs may be
    // unknown.
    EXPECT_EQ(op->MonotoneHint(&zero, nullptr, nullptr), 1);
    EXPECT_EQ(op->MonotoneHint(nullptr, &zero, nullptr), 2);
    // All three inputs are uniform here, but the zero is found first, so the answer is 3 and not
    // -1.
    EXPECT_EQ(op->MonotoneHint(&half, &half, &zero), 3);
    // NaN is not zero, so no input can stand in for the product. With three uniform inputs the
    // hint falls back to -1, and with one missing to 0.
    EXPECT_EQ(op->MonotoneHint(&nan, &half, &half), -1);
    EXPECT_EQ(op->MonotoneHint(&nan, nullptr, &half), 0);
    EXPECT_FALSE(op->ForceMonotoneHint());
}

// ------------------------------------------------------------ masked interpolation

struct Ipol3Case {
    int r, a, b, c;
    float k;
    double ua, ub, uc; // uniform values given to the hint (kMultiInputVar: none)
    double va, vb, vc;
    // A hint of 1 or 2 means the result is a copy of that input. The kernel is not run for such
    // rows, so their expected value of 0 is not compared.
    int hint;
    double expected;
};

class MaskedInterpolation : public ::testing::TestWithParam<Ipol3Case> {};

TEST_P(MaskedInterpolation, HintsAndModes)
{
    const Ipol3Case& t = GetParam();
    auto op = GetDataProcessing_ipol3(t.r, t.a, t.b, t.c);
    // The coefficient has to be set before the hint, which depends on it. At 1.0 the setter is
    // skipped, so those rows also test the state the factory leaves.
    if (t.k != 1.0f)
        op->SetMasterCoeff(t.k);
    // The output starts at 77, which no row expects, so a kernel that wrote nothing would fail.
    Tile out(t.r, 77), ta(t.a, t.va), tb(t.b, t.vb), tc(t.c, t.vc);
    // The uniform columns only decide whether a pointer is passed; the value behind it comes from
    // the filled tile. The test uses isnan because NaN is unequal even to itself.
    const int hint = op->MonotoneHint(std::isnan(t.ua) ? nullptr : ta.data(), std::isnan(t.ub) ? nullptr : tb.data(),
                                      std::isnan(t.uc) ? nullptr : tc.data());
    EXPECT_EQ(hint, t.hint);
    // Both 0 and -1 still need the kernel: 0 for the whole tile, -1 for one sample that represents
    // it. The call uses the mode the hint has just chosen.
    if (hint == 0 || hint == -1) {
        op->Do(out.data(), ta.data(), tb.data(), tc.data(), Size(1, 1), 0);
        EXPECT_EQ(out.get(0), t.expected);
    }
}

// In mode 1 the mask itself is the weight: 10 + (20 - 10) x 127 / 255 = 14.98 gives 15. The
// coefficient 0.0019 becomes 0.48 on the 8-bit scale and rounds to 0, hence the copy of a. The
// float mask 0.9999999 is not exactly full, so it gets no copy hint, though its weight still
// rounds to 255.
INSTANTIATE_TEST_SUITE_P(
    Table, MaskedInterpolation,
    ::testing::Values(
        // full k, varying mask: mode 1
        Ipol3Case{-1, -1, -1, -1, 1.0f, kMultiInputVar, kMultiInputVar, kMultiInputVar, 0, 255, 128, 0, 128},
        Ipol3Case{-1, -1, -1, -1, 1.0f, kMultiInputVar, kMultiInputVar, kMultiInputVar, 255, 0, 128, 0, 127},
        Ipol3Case{-1, -1, -1, -1, 1.0f, kMultiInputVar, kMultiInputVar, kMultiInputVar, 10, 20, 127, 0, 15},
        Ipol3Case{-2, -2, -2, -2, 1.0f, kMultiInputVar, kMultiInputVar, kMultiInputVar, 0, 65535, 32768, 0, 32768},
        Ipol3Case{-2, -2, -2, -2, 1.0f, kMultiInputVar, kMultiInputVar, kMultiInputVar, 65535, 0, 32768, 0, 32767},
        // u16 mask over u8 inputs: 129 converts to the weight 0
        Ipol3Case{-1, -1, -1, -2, 1.0f, kMultiInputVar, kMultiInputVar, kMultiInputVar, 10, 200, 129, 0, 10},
        // k = 0.5 with a full uniform mask: mode 2, weight 128
        Ipol3Case{-1, -1, -1, -1, 0.5f, kMultiInputVar, kMultiInputVar, 255, 0, 255, 255, 0, 128},
        Ipol3Case{-1, -1, -1, -1, 0.5f, 0, 255, 255, 0, 255, 255, -1, 128},
        // zero mask or zero k: copy of a; full mask with full k: copy of b
        Ipol3Case{-1, -1, -1, -1, 1.0f, kMultiInputVar, kMultiInputVar, 0, 1, 2, 0, 1, 0},
        Ipol3Case{-1, -1, -1, -1, 0.0019f, kMultiInputVar, kMultiInputVar, kMultiInputVar, 1, 2, 3, 1, 0},
        Ipol3Case{-1, -1, -1, -3, 1.0f, kMultiInputVar, kMultiInputVar, 1.0, 1, 2, 1.0, 2, 0},
        Ipol3Case{-1, -1, -1, -3, 1.0f, kMultiInputVar, kMultiInputVar, 0.9999999, 0, 255, 0.9999999, 0, 255},
        // the general mode (k not full, varying mask) computes in K
        Ipol3Case{-1, -1, -1, -1, 0.5f, kMultiInputVar, kMultiInputVar, kMultiInputVar, 0, 255, 255, 0, 128}));

TEST(MaskedInterpolation, ForcedHintsAndModeReset)
{
    auto op = GetDataProcessing_ipol3(-1, -1, -1, -1);
    auto* p = dynamic_cast<DataProcessing_ipol3<-1, -1, -1, -1>*>(op.get());
    // At full strength the hint must be requested even if no input is uniform, because that call
    // is what selects mode 1. At 0.5 this no longer applies.
    EXPECT_TRUE(op->ForceMonotoneHint());
    op->SetMasterCoeff(0.5f);
    EXPECT_FALSE(op->ForceMonotoneHint());
    const uint8_t m = 100;
    EXPECT_EQ(op->MonotoneHint(nullptr, nullptr, &m), 0);
    // The mask is uniform but the inputs are not, so the tile still needs computing (hint 0), now
    // with one weight for all samples: mode 2.
    EXPECT_EQ(p->hintMode(), 2);
    Tile t(-1);
    // A chosen mode lasts for one run. Even an empty block puts it back to 0, so a tile without a
    // new hint does not inherit a weight from an earlier mask.
    op->Do(t.data(), t.data(), t.data(), t.data(), Size(0, 0), 0);
    EXPECT_EQ(p->hintMode(), 0);
}

// ------------------------------------------------------------ two sources with alpha

struct Ipol5Case {
    int r, a, b, c;
    float k;
    // Colour and alpha of a source share one type, so colA and alA are in the scale of a, colB and
    // alB in that of b.
    double colA, alA, colB, alB, mask, expected;
};

class TwoSourceInterpolation : public ::testing::TestWithParam<Ipol5Case> {};

TEST_P(TwoSourceInterpolation, MixesPremultipliedColours)
{
    const Ipol5Case& t = GetParam();
    auto op = GetDataProcessing_ipol5(t.r, t.a, t.b, t.c);
    op->SetMasterCoeff(t.k);
    Tile out(t.r), ca(t.a, t.colA), aa(t.a, t.alA), cb(t.b, t.colB), ab(t.b, t.alB), m(t.c, t.mask);
    op->Do(out.data(), ca.data(), aa.data(), cb.data(), ab.data(), m.data(), Size(1, 1), 0);
    // Float results go through a division and are compared within four units in the last place;
    // integer results must match exactly.
    if (t.r == -3)
        EXPECT_FLOAT_EQ(float(out.get(0)), float(t.expected));
    else
        EXPECT_EQ(out.get(0), t.expected);
}

// First row: full alphas, so (200 x 127 + 100 x 128) / 255 = 149.8 gives 150. The 16-bit result is
// 38500 and not 150 x 257 = 38550, so the mix is not rounded to 8 bits first. With k = 0 the
// answer is 102 instead of 100 because premultiplying happens in 8 bits: 100 x 10 / 255 rounds to
// 4, and 4 x 255 / 10 = 102.
INSTANTIATE_TEST_SUITE_P(
    Table, TwoSourceInterpolation,
    ::testing::Values(Ipol5Case{-1, -1, -1, -1, 1.0f, 200, 255, 100, 255, 128, 150},
                      Ipol5Case{-2, -1, -1, -1, 1.0f, 200, 255, 100, 255, 128, 38500},
                      Ipol5Case{-3, -1, -1, -1, 1.0f, 200, 255, 100, 255, 128, 0.5874664},
                      Ipol5Case{-1, -1, -2, -1, 1.0f, 200, 255, 25700, 65535, 128, 150},
                      Ipol5Case{-1, -3, -3, -3, 1.0f, 0.8, 0.5, 0.2, 0.25, 0.5, 153},
                      Ipol5Case{-1, -1, -1, -1, 1.0f, 255, 255, 0, 51, 128, 212},
                      Ipol5Case{-3, -3, -3, -3, 1.0f, 1.0, 1.0, 0.0, 0.2, 0.5, 0.8333333},
                      Ipol5Case{-2, -2, -2, -2, 1.0f, 65535, 65535, 0, 13107, 32768, 54612},
                      Ipol5Case{-1, -1, -1, -1, 0.0f, 100, 10, 250, 255, 128, 102},
                      Ipol5Case{-1, -1, -1, -1, 1.0f, 10, 1, 250, 1, 1, 1},
                      // full mask wins over a zero alpha B; with k = 0.5 the alphas decide
                      Ipol5Case{-1, -1, -1, -1, 1.0f, 10, 255, 250, 0, 255, 250},
                      Ipol5Case{-1, -1, -1, -1, 0.5f, 10, 0, 250, 99, 255, 250},
                      Ipol5Case{-1, -1, -1, -1, 0.5f, 10, 99, 250, 0, 255, 10},
                      Ipol5Case{-1, -1, -1, -1, 1.0f, 10, 0, 250, 0, 100, 10},
                      Ipol5Case{-3, -3, -3, -3, 1.0f, 0.25, 0.5, 0.75, 0.5, 1.0, 0.75},
                      Ipol5Case{-3, -3, -3, -3, 1.0f, 0.25, 0.5, 0.75, 0.5, 0.99, 0.745},
                      // A mixed alpha of zero or below (float samples outside
                      // 0..1) keeps colour A instead of dividing by it.
                      Ipol5Case{-3, -3, -3, -3, 1.0f, 0.25, 0.5, 0.75, -0.5, 0.5, 0.25},
                      Ipol5Case{-1, -3, -3, -3, 1.0f, 0.25, 0.5, 0.75, -0.5, 0.5, 64},
                      // a coefficient above 1 is clamped for the integer mix
                      Ipol5Case{-1, -1, -1, -1, 1.5f, 200, 255, 100, 255, 255, 100}));

TEST(TwoSourceInterpolation, Hints)
{
    auto op = GetDataProcessing_ipol5(-1, -3, -1, -1);
    const float half = 0.5f, fzero = 0.0f;
    const uint8_t u128 = 128, u0 = 0, u255 = 255;
    // An empty mask leaves colour A, input 1. A full mask at full strength leaves colour B, which
    // is input 3 because the alpha of A sits between them.
    EXPECT_EQ(op->MonotoneHint(nullptr, nullptr, nullptr, nullptr, &u0), 1);
    EXPECT_EQ(op->MonotoneHint(nullptr, nullptr, nullptr, nullptr, &u255), 3);
    // 0.999 would round to 255 on the 8-bit scale, but here it does not count as full, so the copy
    // of B is refused. Full strength is restored for the checks that follow.
    op->SetMasterCoeff(0.999f);
    EXPECT_EQ(op->MonotoneHint(nullptr, nullptr, nullptr, nullptr, &u255), 0);
    op->SetMasterCoeff(1.0f);
    // With a partial mask, a source whose alpha is zero contributes nothing, so the other colour
    // is the result: A when B's alpha is zero, B when A's is.
    EXPECT_EQ(op->MonotoneHint(nullptr, nullptr, nullptr, &u0, &u128), 1);
    EXPECT_EQ(op->MonotoneHint(nullptr, &fzero, nullptr, nullptr, &u128), 3);
    // Equal colours once converted to the result type: round(0.5 x 255) = 128.
    EXPECT_EQ(op->MonotoneHint(&half, nullptr, &u128, nullptr, nullptr), 1);
    // The converted colours differ (128 and 255) and both alphas are non-zero, so no copy is
    // possible. All five inputs are uniform, which gives -1; without the mask it is 0.
    EXPECT_EQ(op->MonotoneHint(&half, &half, &u255, &u128, &u128), -1);
    EXPECT_EQ(op->MonotoneHint(&half, &half, &u255, &u128, nullptr), 0);
}

TEST(TwoSourceInterpolation, WritesOnlyTheBlock)
{
    auto op = GetDataProcessing_ipol5(-1, -1, -1, -1);
    Tile out(-1, 7), ca(-1, 200), aa(-1, 255), cb(-1, 100), ab(-1, 255), m(-1, 128);
    op->Do(out.data(), ca.data(), aa.data(), cb.data(), ab.data(), m.data(), Size(40, 2), 0);
    // Rows are 64 samples apart whatever the block width. The 40x2 block must hold 150, and the
    // filler 7 must survive to the right of it and below.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(out.get(y * 64 + x), (y < 2 && x < 40) ? 150 : 7) << x << "," << y;
}

// ------------------------------------------------------------ oracles

struct Combo4 {
    // The family number indexes the names below and selects the branch in the oracle: 0 product, 1
    // ipol3 at half strength, 2 ipol5, 3 ipol3 at full strength.
    int family, r, a, b, c;
};

const char* multiName(int f)
{
    static const char* names[] = {"mul3", "ipol3", "ipol5", "ipol3_full"};
    return names[f];
}

class MultiInputOracle : public ::testing::TestWithParam<Combo4> {};

TEST_P(MultiInputOracle, MatchesTheDoublePrecisionReferenceOnRandomTiles)
{
    const Combo4& t = GetParam();
    // The seed is built from the case itself, so a failure repeats with the same samples when that
    // case is run alone.
    std::mt19937 rng(5 + t.family * 1000 + t.r * 27 + t.a * 9 + t.b * 3 + t.c);
    Tile out(t.r), a(t.a), b(t.b), c(t.c), a2(t.a), b2(t.b);
    a.randomize(rng);
    b.randomize(rng);
    c.randomize(rng);
    a2.randomize(rng);
    b2.randomize(rng);
    Nuvel::SmartPtr<BaseDataProcessing> op;
    if (t.family == 0) {
        op = GetDataProcessing_mul(t.r, t.a, t.b, t.c);
        // One row of 4096 samples covers the whole 64x64 tile, since its rows lie one after
        // another.
        op->Do(out.data(), a.data(), b.data(), c.data(), Size(4096, 1), 0);
    } else if (t.family == 1) {
        op = GetDataProcessing_ipol3(t.r, t.a, t.b, t.c);
        op->SetMasterCoeff(0.5f); // general mode
        op->Do(out.data(), a.data(), b.data(), c.data(), Size(4096, 1), 0);
    } else if (t.family == 3) {
        op = GetDataProcessing_ipol3(t.r, t.a, t.b, t.c);
        // The null pointers carry no values, but the call is still needed: without it the kernel
        // would stay in general mode and mode 1 would go untested.
        EXPECT_EQ(op->MonotoneHint(nullptr, nullptr, nullptr), 0); // full k, varying mask: mode 1
        op->Do(out.data(), a.data(), b.data(), c.data(), Size(4096, 1), 0);
    } else {
        op = GetDataProcessing_ipol5(t.r, t.a, t.b, t.c);
        op->Do(out.data(), a.data(), a2.data(), b.data(), b2.data(), c.data(), Size(4096, 1), 0);
    }
    // The widest of the three input types decides in which scale the reference has to round.
    const int w = wider(wider(t.a, t.b), t.c);
    int failures = 0;
    // Five failures are enough to show a pattern, so the loop stops there instead of reporting up
    // to 4096 samples.
    for (int i = 0; i < 4096 && failures < 5; ++i) {
        const double an = a.nominal(i), bn = b.nominal(i), cn = c.nominal(i);
        Expect e{0, false};
        if (t.family == 0) {
            if (w == -3) {
                e = fromNominal(an * bn * cn, t.r);
            } else if (w == -1) {
                // The 8-bit product rounds with the bias 32258 (not half of
                // 65025): slightly below round-to-nearest.
                e = fromInteger(std::floor((a.get(i) * b.get(i) * c.get(i) + 32258) / 65025.0), -1, t.r);
            } else {
                // The 16-bit product rounds twice, once after a x b and once after the mask-side
                // factor c. A reference with a single rounding at the end could differ by a step.
                const double ab = std::round(convInt(a.get(i), t.a, -2) * convInt(b.get(i), t.b, -2) / 65535);
                e = fromInteger(std::round(ab * convInt(c.get(i), t.c, -2) / 65535), -2, t.r);
            }
        } else if (t.family == 3) {
            // The mask converted to the wider type of a and b is the weight.
            const int p = wider(t.a, t.b);
            if (p == -3) {
                e = fromNominal(an + (bn - an) * cn, t.r);
            } else {
                // The weight is rounded to the scale of a and b before it is used, and the
                // interpolation is then rounded again in that scale. Only after that is the value
                // converted to the result type.
                const double m = fullOf(p);
                const double wgt = t.c == -3 ? std::round(cn * m) : convInt(c.get(i), t.c, p);
                const double aw = convInt(a.get(i), t.a, p), bw = convInt(b.get(i), t.b, p);
                e = fromInteger(std::round(aw + (bw - aw) * wgt / m), p, t.r);
                if (t.c == -3) {
                    // The float mask is rounded to the integer scale in single
                    // precision: one step of it either way.
                    e.exact = false;
                    e.tol = 1.01 / m;
                }
            }
        } else if (t.family == 1) {
            if (w == -3) {
                e = fromNominal(an + (bn - an) * cn * 0.5, t.r);
            } else {
                // Half strength in native units: 127.5 rounds to 128 and 32767.5 to 32768, so the
                // weight lies slightly above one half.
                const double m = fullOf(w), k = w == -1 ? 128 : 32768;
                const double aw = convInt(a.get(i), t.a, w), bw = convInt(b.get(i), t.b, w);
                // Mask and coefficient are combined into one rounded weight first. A full 8-bit
                // mask gives 255 x 128 / 255 = 128.
                const double wgt = std::round(convInt(c.get(i), t.c, w) * k / m);
                e = fromInteger(std::round(aw + (bw - aw) * wgt / m), w, t.r);
            }
        } else {
            // Premultiplied in each source's own precision: compare only where
            // both alphas are at least half scale, within two steps.
            const double aa = a2.nominal(i), ab = b2.nominal(i);
            // Premultiplying by a small alpha throws away most of the colour's precision, as in
            // the table row where 100 comes back as 102, so a fixed bound would not hold there.
            if (aa < 0.5 || ab < 0.5)
                continue;
            // An empty or full mask returns the colour itself, without the multiply and divide.
            // Otherwise the divisor is at least 0.5, because smaller alphas were skipped above.
            const double mix = cn == 0 ? an : cn == 1 ? bn : (an * aa * (1 - cn) + bn * ab * cn) / (aa * (1 - cn) + ab * cn);
            auto step = [](int code) { return code == -3 ? 1e-6 : 1.0 / fullOf(code); };
            // The mix is counted as float if the result or an input is float, and as 16-bit
            // otherwise, even when all types are 8-bit.
            const int mixType = (t.r == -3 || w == -3) ? -3 : -2;
            // The coarsest of the source and mix steps dominates. With 8-bit types throughout, the
            // bound is 2.5 / 255 + 1 / 255, about 0.0137.
            const double bound =
                2.5 * std::max({step(t.a), step(t.b), step(mixType)}) + step(t.r);
            const double gotN = out.get(i) / fullOf(t.r);
            if (std::fabs(gotN - std::min(mix, 1.0)) > bound) {
                ++failures;
                ADD_FAILURE() << i << ": got " << gotN << " expected " << mix << " within " << bound;
            }
            // This family has made its own comparison and left e at its initial value, so it must
            // not reach the common check below.
            continue;
        }
        auto res = matches(out.get(i), e, t.r);
        if (!res) {
            ++failures;
            ADD_FAILURE() << "a=" << a.get(i) << " b=" << b.get(i) << " c=" << c.get(i) << ": " << res.message();
        }
    }
}

std::vector<Combo4> allMulti()
{
    std::vector<Combo4> v;
    for (int f = 0; f < 4; ++f)
        for (int r : kCodes)
            for (int a : kCodes)
                for (int b : kCodes)
                    for (int c : kCodes)
                        v.push_back({f, r, a, b, c});
    return v;
}

// The name joins the family with the four type codes, which keeps it unique for each combination
// and lets a filter pick one out.
INSTANTIATE_TEST_SUITE_P(AllTypes, MultiInputOracle, ::testing::ValuesIn(allMulti()),
                         [](const ::testing::TestParamInfo<Combo4>& i) {
                             return std::string(multiName(i.param.family)) + "_" +
                                    codesName({i.param.r, i.param.a, i.param.b, i.param.c});
                         });

} // namespace
