// Kernels of the one-input operations (invert, alpha dissolve) and of the
// seven two-input arithmetic families, run directly on tile buffers.

#include "datastorage/ops/OpFactories.h"
#include "datastorage/ops/SampleMath.h"
#include "datastorage/ops/UnaryOps.h"
#include "OpsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace Nuvel::DataStorage;
using namespace OpsTest;

namespace {

// The order must match the names in familyName, and the values must stay consecutive because
// allArithCombos counts from Min to SubSat.
enum Family { Min, Max, Mul, InvertMul, Add, Sub, SubSat };

const char* familyName(int f)
{
    static const char* names[] = {"min", "max", "mul", "invert_mul", "add", "sub", "sub_sat"};
    return names[f];
}

// SubSat has no case of its own and falls to the default, so a new family needs a case here or it
// would silently test sub_sat.
Nuvel::SmartPtr<BaseDataProcessing> makeArith(int f, int r, int a, int b)
{
    switch (f) {
    case Min: return GetDataProcessing_min(r, a, b);
    case Max: return GetDataProcessing_max(r, a, b);
    case Mul: return GetDataProcessing_mul(r, a, b);
    case InvertMul: return GetDataProcessing_invert_mul(r, a, b);
    case Add: return GetDataProcessing_add(r, a, b);
    case Sub: return GetDataProcessing_sub(r, a, b);
    default: return GetDataProcessing_sub_sat(r, a, b);
    }
}

// Runs a two-input operation on one sample.
double one2(const BaseDataProcessing& op, int r, int a, int b, double va, double vb)
{
    Tile out(r), ta(a, va), tb(b, vb);
    op.Do(out.data(), ta.data(), tb.data(), Size(1, 1), 0);
    return out.get(0);
}

// ------------------------------------------------------------ worked examples

struct ArithCase {
    int family, r, a, b;
    double va, vb, expected;
};

class ArithExamples : public ::testing::TestWithParam<ArithCase> {};

TEST_P(ArithExamples, GiveTheDocumentedSample)
{
    const ArithCase& c = GetParam();
    auto op = makeArith(c.family, c.r, c.a, c.b);
    ASSERT_TRUE(op);
    const double got = one2(*op, c.r, c.a, c.b, c.va, c.vb);
    // The expected value is a double literal but the sample is a float, so both are narrowed
    // before they are compared.
    if (c.r == -3)
        EXPECT_EQ(float(got), float(c.expected));
    else
        EXPECT_EQ(got, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ArithExamples,
    ::testing::Values(
        ArithCase{Mul, -1, -1, -1, 128, 128, 64}, ArithCase{Mul, -1, -1, -1, 255, 255, 255},
        ArithCase{Mul, -1, -1, -1, 1, 128, 1}, ArithCase{Mul, -1, -1, -1, 1, 127, 0},
        ArithCase{Mul, -2, -2, -2, 32768, 32768, 16384}, ArithCase{Mul, -2, -2, -2, 65535, 65535, 65535},
        // Two u8 inputs compute at 8-bit precision, then widen.
        ArithCase{Mul, -2, -1, -1, 100, 200, 20046}, ArithCase{Mul, -2, -2, -2, 25700, 51400, 20157},
        ArithCase{InvertMul, -1, -1, -1, 200, 55, 157},
        ArithCase{Add, -1, -1, -1, 200, 100, 44}, ArithCase{Add, -2, -2, -2, 60000, 10000, 4464},
        ArithCase{Sub, -1, -1, -1, 100, 200, 156}, ArithCase{SubSat, -1, -1, -1, 100, 200, 0},
        ArithCase{Add, -2, -3, -3, 1.0, 0.5, 32767},
        ArithCase{SubSat, -1, -3, -3, 0.7f, 0.1f, 153},
        ArithCase{SubSat, -3, -2, -3, 1, 0.0, 1.52587890625e-05},
        ArithCase{Min, -1, -2, -2, 129, 65535, 0}, ArithCase{Min, -1, -2, -2, 130, 65535, 1},
        ArithCase{Add, -1, -3, -2, 0.0, 129, 1},
        // Float values outside 0..1 wrap when stored into integers.
        ArithCase{Add, -1, -3, -3, 0.8f, 0.4f, 50}, ArithCase{Sub, -1, -3, -3, 0.2f, 0.5f, 179},
        // The inverted second input is converted after inversion.
        ArithCase{InvertMul, -3, -3, -1, 1.0, 0, 1.0}, ArithCase{Min, -3, -3, -3, 0.25, -0.0, -0.0}));

TEST(ArithExamples, ClampedFloatDifferenceIsOneUlpBelowThePlainDifference)
{
    auto op = GetDataProcessing_sub_sat(-3, -3, -3);
    const float plain = 0.7f - 0.1f;
    // The clamp loses the last bit of the difference even though 0.6 lies well inside 0..1, so the
    // result is compared with the next float towards zero.
    EXPECT_EQ(float(one2(*op, -3, -3, -3, 0.7f, 0.1f)), std::nextafter(plain, 0.0f));
}

TEST(ArithExamples, FullOperandOfAProductAndZeroSubtrahendReturnTheOtherOperand)
{
    for (int code : {-1, -2}) {
        auto mul = GetDataProcessing_mul(code, code, code);
        auto imul = GetDataProcessing_invert_mul(code, code, code);
        const double full = fullOf(code);
        for (double v : {0.0, 1.0, 77.0, 128.0, full - 1, full}) {
            // The neutral operand must survive the rounding exactly: v * 255 / 255 is v. For
            // invert_mul the neutral second input is 0, since it is inverted to full first.
            EXPECT_EQ(one2(*mul, code, code, code, v, full), v);
            EXPECT_EQ(one2(*imul, code, code, code, v, 0), v);
        }
    }
}

// ------------------------------------------------------------ clamp01

TEST(Clamp01, KeepsTheQuirksOfTheBranchFreeForm)
{
    using Ops::clamp01;
    // The values in this test agree with (|x| + 1 - |x - 1|) / 2 evaluated in float. For -0.25
    // that is (1.25 - 1.25) / 2 = 0, with a positive sign.
    EXPECT_EQ(clamp01(-0.25f), 0.0f);
    EXPECT_FALSE(std::signbit(clamp01(-3.0f)));
    // Adding 1 drops the low bits of 1 / 65535, so exactly 2^-16 comes back. The 16-bit to float
    // SubSat example above has this same value.
    EXPECT_EQ(clamp01(1.0f / 65535.0f), std::ldexp(1.0f, -16));
    EXPECT_EQ(clamp01(3.3f), 1.0000001f);
    EXPECT_EQ(clamp01(65535.3f), 0.998046875f);
    // From 2^24 on, a float can't hold every integer. Here x + 1 rounds back to 16777216 while x -
    // 1 is exact, so half of the difference 1 remains.
    EXPECT_EQ(clamp01(16777216.0f), 0.5f);
    // Both neighbours are rounded apart: x + 1 becomes 16777220 and x - 1 becomes 16777216, and
    // half of 4 is 2.
    EXPECT_EQ(clamp01(16777218.0f), 2.0f);
    // Both x + 1 and x - 1 round to 16777220, so the difference vanishes.
    EXPECT_EQ(clamp01(16777220.0f), 0.0f);
    // Infinity minus infinity is NaN, so an infinite input isn't clamped to 1.
    EXPECT_TRUE(std::isnan(clamp01(std::numeric_limits<float>::infinity())));
    EXPECT_TRUE(std::isnan(clamp01(std::numeric_limits<float>::quiet_NaN())));
    for (float x = 0.0f; x <= 1.0f; x += 0.001f)
        EXPECT_NEAR(clamp01(x), x, std::ldexp(1.0, -24)) << x;
}

TEST(SampleConversion, ReciprocalsAndFloatToIntegerRule)
{
    // The reciprocals are compared by their bits, because a change in the last place could alter
    // rounded samples elsewhere.
    uint32_t bits8, bits16;
    std::memcpy(&bits8, &Ops::kInv255, 4);
    std::memcpy(&bits16, &Ops::kInv65535, 4);
    EXPECT_EQ(bits8, 0x3B808081u);
    EXPECT_EQ(bits16, 0x37800080u);
    // 1.5 * 255 = 382.5 rounds to 383, and only the low byte is kept: 383 - 256 = 127.
    EXPECT_EQ(Ops::quant8(1.5f), 127);
    // Negative halves round away from zero: -76.5 becomes -77, which wraps to 179.
    EXPECT_EQ(Ops::quant8(-0.3f), 179);
    EXPECT_EQ(Ops::quant8(0.5f), 128);
    EXPECT_EQ(Ops::quant8(std::numeric_limits<float>::quiet_NaN()), 0);
    // Values far beyond the integer range give 0 for either sign; they neither saturate nor wrap
    // to some other sample.
    EXPECT_EQ(Ops::quant16(1e30f), 0);
    EXPECT_EQ(Ops::quant16(-1e30f), 0);
    EXPECT_EQ(Ops::quant16(1.5f), 32767);
    // The step from 0 to 1 lies between 129 and 130, although 129 / 257 is already just above one
    // half.
    EXPECT_EQ((Ops::conv<-2, -1>(129)), 0);
    EXPECT_EQ((Ops::conv<-2, -1>(130)), 1);
    EXPECT_EQ((Ops::conv<-3, -1>(Ops::conv<-1, -3>(255))), 255);
    EXPECT_EQ((Ops::conv<-1, -3>(255)), 1.0f);
    EXPECT_EQ((Ops::conv<-2, -3>(65535)), 1.0f);
}

// ------------------------------------------------------------ hints

struct HintCase {
    int family, a, b;
    double ua, ub; // NaN stands for "tile not uniform"
    // 1 and 2 mean the result equals the first or second input, -1 that the result is uniform and
    // one computed sample is enough, and 0 that there is no shortcut.
    int expected;
};

class ArithHints : public ::testing::TestWithParam<HintCase> {};

TEST_P(ArithHints, FollowTheFamilyTable)
{
    const HintCase& c = GetParam();
    auto op = makeArith(c.family, -1, c.a, c.b);
    Tile ta(c.a, std::isnan(c.ua) ? 0.0 : c.ua), tb(c.b, std::isnan(c.ub) ? 0.0 : c.ub);
    // A varying tile is passed as a null pointer. The test needs isnan because NaN compares
    // unequal even to itself.
    const void* pa = std::isnan(c.ua) ? nullptr : ta.data();
    const void* pb = std::isnan(c.ub) ? nullptr : tb.data();
    EXPECT_EQ(op->MonotoneHint(pa, pb), c.expected) << familyName(c.family);
}

const double kArithmeticVar = std::numeric_limits<double>::quiet_NaN();

// An absorbing operand decides the result alone: 0 for min and mul, full for max. A neutral one
// hands back the other input, such as 0 in a sum or as the second input of sub and invert_mul. Sub
// with a zero first input has no shortcut, since 0 - b isn't b. A full second input of invert_mul
// makes the result 0 even if the first input varies, hence -1. Negative zero counts as zero, and
// 0.999 doesn't count as full.
INSTANTIATE_TEST_SUITE_P(
    Table, ArithHints,
    ::testing::Values(
        HintCase{Min, -1, -1, 0, 5, 1}, HintCase{Min, -1, -1, 5, 0, 2}, HintCase{Min, -1, -1, 5, 6, -1},
        HintCase{Min, -1, -1, kArithmeticVar, 6, 0}, HintCase{Min, -3, -3, -0.0, kArithmeticVar, 1},
        HintCase{Max, -1, -1, 255, 0, 1}, HintCase{Max, -2, -2, 7, 65535, 2}, HintCase{Max, -3, -3, 1.0, kArithmeticVar, 1},
        HintCase{Max, -3, -3, 0.999, kArithmeticVar, 0},
        HintCase{Mul, -2, -1, 0, kArithmeticVar, 1}, HintCase{Mul, -1, -3, kArithmeticVar, 0.0, 2}, HintCase{Mul, -1, -1, 3, 4, -1},
        HintCase{InvertMul, -1, -1, 0, kArithmeticVar, 1}, HintCase{InvertMul, -1, -1, kArithmeticVar, 0, 1},
        HintCase{InvertMul, -1, -1, kArithmeticVar, 255, -1}, HintCase{InvertMul, -1, -3, kArithmeticVar, 1.0, -1},
        HintCase{Add, -1, -1, 0, 9, 2}, HintCase{Add, -1, -1, 9, 0, 1}, HintCase{Add, -1, -1, kArithmeticVar, 9, 0},
        HintCase{Sub, -1, -1, 0, kArithmeticVar, 0}, HintCase{Sub, -1, -1, kArithmeticVar, 0, 1},
        HintCase{SubSat, -3, -3, kArithmeticVar, -0.0, 1}, HintCase{SubSat, -3, -3, 0.5, kArithmeticVar, 0}));

TEST(ArithHints, NaNIsNeitherZeroNorFull)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto op = GetDataProcessing_min(-3, -3, -3);
    // A uniform NaN can't decide the minimum, so with a varying second tile each sample has to be
    // computed.
    EXPECT_EQ(op->MonotoneHint(&nan, nullptr), 0);
    auto mx = GetDataProcessing_max(-3, -3, -3);
    // Two uniform inputs still give a uniform result, so one computation is enough even for NaN.
    EXPECT_EQ(mx->MonotoneHint(&nan, &nan), -1);
}

// ------------------------------------------------------------ layout

TEST(ArithLayout, WritesOnlyTheBlockWithRowsSixtyFourApart)
{
    std::mt19937 rng(7);
    auto op = GetDataProcessing_add(-2, -1, -2);
    Tile a(-1), b(-2), out(-2, 12345);
    a.randomize(rng);
    b.randomize(rng);
    // All three pointers start at column 3 of row 2, index 131, so a kernel that stepped rows by
    // the block width instead of 64 would hit the wrong samples.
    op->Do(static_cast<uint16_t*>(out.data()) + 64 * 2 + 3,
           static_cast<const uint8_t*>(a.data()) + 64 * 2 + 3, static_cast<const uint16_t*>(b.data()) + 64 * 2 + 3,
           Size(37, 5), 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const int i = y * 64 + x;
            // The block is 37 by 5 samples from (3, 2), so it ends before column 40 and row 7.
            // Outside it the fill value 12345 must remain.
            const bool inside = y >= 2 && y < 7 && x >= 3 && x < 40;
            // The 8-bit input widens by 257, so 255 becomes 65535, and the 16-bit sum wraps at
            // 65536.
            const double expected = inside ? std::fmod(a.get(i) * 257 + b.get(i), 65536.0) : 12345;
            ASSERT_EQ(out.get(i), expected) << x << "," << y;
        }
}

TEST(ArithLayout, EmptySizesWriteNothingAndInPlaceWorks)
{
    auto op = GetDataProcessing_mul(-1, -1, -1);
    Tile a(-1, 200), out(-1, 9);
    // A zero or negative width or height must count as no work; the 9 in the output shows that
    // nothing was stored.
    op->Do(out.data(), a.data(), a.data(), Size(0, 64), 0);
    op->Do(out.data(), a.data(), a.data(), Size(64, 0), 0);
    op->Do(out.data(), a.data(), a.data(), Size(-3, 2), 0);
    EXPECT_EQ(out.get(0), 9);
    // The result may be the memory of the first input itself.
    op->Do(a.data(), a.data(), a.data(), Size(4096, 1), 0);
    // 200 * 200 / 255 = 156.86 rounds to 157. The last sample is checked because the 4096 samples
    // of the tile were passed as one row.
    EXPECT_EQ(a.get(4095), 157);
    // Only indices 0 to 2 name an argument (the result, then the two inputs); others return 0
    // instead of a type code.
    EXPECT_EQ(op->ArgumentType(3), 0);
    EXPECT_EQ(op->ArgumentType(-1), 0);
}

// ------------------------------------------------------------ oracle

// The nominal formula with the documented rounding: exact for integer
// working types, a double-precision value for float ones.
Expect arithReference(int f, int r, int a, int b, double va, double vb)
{
    // The wider input type is the working type, whatever the result type is. With two integer
    // inputs everything up to the final conversion is exact.
    const int w = wider(a, b);
    if (w != -3) {
        const double m = fullOf(w);
        const double aw = convInt(va, a, w);
        // The second input is inverted in its own type and only then converted to the working
        // type.
        const double bw = f == InvertMul ? convInt(fullOf(b) - vb, b, w) : convInt(vb, b, w);
        double v = 0;
        switch (f) {
        case Min: v = std::min(aw, bw); break;
        case Max: v = std::max(aw, bw); break;
        case Mul:
        // m is 255 or 65535, both odd, so a product divided by m never falls exactly on a half and
        // the rounding direction for ties doesn't matter.
        case InvertMul: v = std::round(aw * bw / m); break;
        case Add: v = std::fmod(aw + bw, m + 1); break;
        // Adding m + 1 first keeps the argument of fmod from going negative: 100 - 200 + 256 =
        // 156.
        case Sub: v = std::fmod(aw - bw + m + 1, m + 1); break;
        case SubSat: v = std::max(aw - bw, 0.0); break;
        }
        return fromInteger(v, w, r);
    }
    // With a float input, both values are scaled by their full value, so an 8-bit 255 counts as
    // 1.0.
    const double an = va / fullOf(a);
    const double bn = f == InvertMul ? (fullOf(b) - vb) / fullOf(b) : vb / fullOf(b);
    double v = 0;
    switch (f) {
    case Min: v = std::min(an, bn); break;
    case Max: v = std::max(an, bn); break;
    case Mul:
    case InvertMul: v = an * bn; break;
    case Add: v = an + bn; break;
    case Sub: v = an - bn; break;
    // Only this family is limited to 0..1. Add and Sub leave the range here, and fromNominal
    // receives them as they are.
    case SubSat: v = std::clamp(an - bn, 0.0, 1.0); break;
    }
    return fromNominal(v, r);
}

struct Combo3 {
    int family, r, a, b;
};

std::vector<Combo3> allArithCombos()
{
    std::vector<Combo3> v;
    // Seven families times the 27 combinations of three type codes make 189 cases.
    for (int f = Min; f <= SubSat; ++f)
        for (int r : kCodes)
            for (int a : kCodes)
                for (int b : kCodes)
                    v.push_back({f, r, a, b});
    return v;
}

class ArithOracle : public ::testing::TestWithParam<Combo3> {};

TEST_P(ArithOracle, MatchesTheDoublePrecisionReferenceOnRandomTiles)
{
    const Combo3& c = GetParam();
    // The seed depends only on the case, so a failure repeats exactly. The weights 9, 3 and 1 keep
    // the type combinations apart, and the step of 100 keeps the families apart.
    std::mt19937 rng(1000 + c.family * 100 + c.r * 9 + c.a * 3 + c.b);
    auto op = makeArith(c.family, c.r, c.a, c.b);
    ASSERT_TRUE(op);
    EXPECT_EQ(op->ArgumentType(0), c.r);
    EXPECT_EQ(op->ArgumentType(1), c.a);
    EXPECT_EQ(op->ArgumentType(2), c.b);
    Tile a(c.a), b(c.b), out(c.r);
    a.randomize(rng);
    b.randomize(rng);
    op->Do(out.data(), a.data(), b.data(), Size(4096, 1), 0);
    int failures = 0;
    // Stops after five mismatches, which is enough to show a pattern without flooding the log with
    // up to 4096 lines.
    for (int i = 0; i < 4096 && failures < 5; ++i) {
        auto m = matches(out.get(i), arithReference(c.family, c.r, c.a, c.b, a.get(i), b.get(i)), c.r);
        if (!m) {
            ++failures;
            ADD_FAILURE() << "a=" << a.get(i) << " b=" << b.get(i) << ": " << m.message();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllTypes, ArithOracle, ::testing::ValuesIn(allArithCombos()),
                         [](const ::testing::TestParamInfo<Combo3>& i) {
                             // The names must be unique and made of letters, digits and
                             // underscores, as GoogleTest requires, so the negative type codes go
                             // through codesName.
                             return std::string(familyName(i.param.family)) + "_" +
                                    codesName({i.param.r, i.param.a, i.param.b});
                         });

// ------------------------------------------------------------ invert

struct InvertCase {
    int r, a;
    double va, expected;
};

class InvertExamples : public ::testing::TestWithParam<InvertCase> {};

TEST_P(InvertExamples, InvertsInTheInputTypeThenConverts)
{
    const InvertCase& c = GetParam();
    auto op = GetDataProcessing_invert(c.r, c.a);
    Tile a(c.a, c.va), out(c.r);
    op->Do(out.data(), a.data(), Size(1, 1), 0);
    if (c.r == -3)
        EXPECT_EQ(float(out.get(0)), float(c.expected));
    else
        EXPECT_EQ(out.get(0), c.expected);
}

// The 16-bit 65406 inverts to 129, which narrows to 0; narrowing before inverting would give a
// different sample. The 8-bit 0 inverts to 255 and widens to 65535. The float -0.5 inverts to 1.5,
// which scales to 383 and wraps to 127.
INSTANTIATE_TEST_SUITE_P(Table, InvertExamples,
                         ::testing::Values(InvertCase{-1, -1, 200, 55}, InvertCase{-1, -2, 65406, 0},
                                           InvertCase{-2, -1, 0, 65535}, InvertCase{-1, -3, 0.25, 191},
                                           InvertCase{-1, -3, -0.5, 127}, InvertCase{-3, -1, 0, 1.0},
                                           InvertCase{-3, -2, 65535, 0.0}, InvertCase{-2, -3, 0.0, 65535}));

TEST(Invert, OracleOverAllNineInstances)
{
    std::mt19937 rng(3);
    for (int r : kCodes)
        for (int a : kCodes) {
            auto op = GetDataProcessing_invert(r, a);
            ASSERT_TRUE(op);
            EXPECT_EQ(op->ArgumentType(0), r);
            EXPECT_EQ(op->ArgumentType(1), a);
            // With a single input, index 2 names no argument and gives 0.
            EXPECT_EQ(op->ArgumentType(2), 0);
            Tile in(a), out(r);
            in.randomize(rng);
            op->Do(out.data(), in.data(), Size(4096, 1), 0);
            for (int i = 0; i < 4096; ++i) {
                // Integer inputs are inverted exactly in their own type and then converted; float
                // inputs are inverted as 1 - v, also when the result is an integer.
                const Expect e = a != -3 ? fromInteger(fullOf(a) - in.get(i), a, r) : fromNominal(1 - in.get(i), r);
                ASSERT_TRUE(matches(out.get(i), e, r)) << nameOf(r) << "<-" << nameOf(a) << " v=" << in.get(i);
            }
            // A uniform input is inverted once (base hint).
            EXPECT_EQ(op->MonotoneHint(in.data()), -1);
            // Null means the input varies, so there is no shortcut.
            EXPECT_EQ(op->MonotoneHint(nullptr), 0);
        }
}

// ------------------------------------------------------------ alpha dissolve

TEST(AlphaDissolve, DocumentedThresholdsAndPattern)
{
    // The thresholds are pinned as literals because a change to the generator would alter the
    // dither pattern of existing results.
    const uint32_t thresholds[] = {20667, 8951, 911, 52468, 24549, 43001, 51919, 39397};
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(Ops::dissolveThreshold(x, 1, 0, 0), thresholds[x]) << x;

    auto op = GetDataProcessing_alpha_dissolve(-1, -1, 0);
    op->SetMasterCoeff(1.0f);
    Tile a(-1, 128), out(-1, 7);
    op->Do(out.data(), a.data(), Size(8, 1), 0);
    // On the 16-bit scale 128 is 128 * 257 = 32896. A sample is set where its threshold lies below
    // that, as 20667 does, and cleared where it lies above, as 52468 does.
    const double expected[] = {255, 255, 255, 0, 255, 0, 0, 0};
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(out.get(x), expected[x]) << x;
    // The ninth sample keeps its fill value, since the row is 8 wide.
    EXPECT_EQ(out.get(8), 7);
}

TEST(AlphaDissolve, CoefficientSeedAndShortcuts)
{
    auto op = GetDataProcessing_alpha_dissolve(-1, -1, 77);
    auto* d = dynamic_cast<Ops::DissolveBase*>(op.get());
    ASSERT_TRUE(d);
    EXPECT_EQ(d->seed(), 77);
    // The temporary handle lives until the end of the full expression, so the raw pointer is still
    // valid when seed() is called.
    EXPECT_EQ(dynamic_cast<Ops::DissolveBase*>(GetDataProcessing_alpha_dissolve(-1, -1, 0).get())->seed(), 0);
    // A result type without a kernel gives an empty handle, so callers have to test it.
    EXPECT_FALSE(GetDataProcessing_alpha_dissolve(-4, -1, 5));

    auto* u8 = dynamic_cast<DataProcessing_alpha_dissolve<-1, -1>*>(op.get());
    ASSERT_TRUE(u8);
    // A new operation has weight 0 until SetMasterCoeff is called; run before that, it clears its
    // output.
    EXPECT_EQ(u8->nativeCoeff(), 0);
    // With weight 0 the result is uniform whatever the input is, so the hint must be asked for
    // even if the input tile varies.
    EXPECT_TRUE(op->ForceMonotoneHint());
    EXPECT_EQ(op->MonotoneHint(nullptr), -1); // k = 0: the block is 0
    op->SetMasterCoeff(1.7f);
    // The native weight is clamped to 255, while masterCoeff keeps the 1.7 it was given.
    EXPECT_EQ(u8->nativeCoeff(), 255);
    EXPECT_FLOAT_EQ(op->masterCoeff, 1.7f);
    EXPECT_FALSE(op->ForceMonotoneHint());
    const uint8_t full = 255, zero = 0, mid = 100;
    // At full weight a full input stays full and a zero input stays zero, so the input itself can
    // serve as the result. A value between, such as 100, becomes a pattern and has to be computed.
    EXPECT_EQ(op->MonotoneHint(&full), 1);
    EXPECT_EQ(op->MonotoneHint(&zero), 1);
    EXPECT_EQ(op->MonotoneHint(&mid), 0);
    op->SetMasterCoeff(-0.2f);
    EXPECT_EQ(u8->nativeCoeff(), 0);
    // NaN gives weight 0, like a negative coefficient, and that weight is still set for the run
    // below.
    op->SetMasterCoeff(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(u8->nativeCoeff(), 0);

    // k = 0 computes 0 everywhere; a zero input gives 0 whatever the threshold.
    Tile a(-1, 255), out(-1, 9);
    op->Do(out.data(), a.data(), Size(4096, 1), 3);
    for (int i = 0; i < 4096; ++i)
        ASSERT_EQ(out.get(i), 0);
}

TEST(AlphaDissolve, OutputIsBinaryAndDensityFollowsTheWeightedInput)
{
    for (int r : kCodes)
        for (int a : kCodes) {
            auto op = GetDataProcessing_alpha_dissolve(r, a, 12345);
            op->SetMasterCoeff(0.5f);
            Tile in(a, 0.5 * fullOf(a)), out(r);
            // One zero sample among the half-full ones checks that zero doesn't pass even if its
            // threshold is low.
            in.set(0, 0);
            op->Do(out.data(), in.data(), Size(4096, 1), 5);
            int on = 0;
            EXPECT_EQ(out.get(0), 0);
            for (int i = 0; i < 4096; ++i) {
                // The output holds only 0 or the full value of the result type, also when input
                // and result types differ.
                ASSERT_TRUE(out.get(i) == 0 || out.get(i) == fullOf(r));
                on += out.get(i) != 0;
            }
            // A weight of about 1/4 passes a roughly uniform threshold about a
            // quarter of the time.
            EXPECT_GT(on, 4096 / 8) << nameOf(r) << nameOf(a);
            // A quarter of 4096 is 1024; the limits 512 and 1536 leave wide room for the uneven
            // spread of a fixed seed.
            EXPECT_LT(on, 4096 * 3 / 8) << nameOf(r) << nameOf(a);
        }
}

} // namespace
