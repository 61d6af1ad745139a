// Kernels of the mask families (threshold, conditional copy) and of the
// weighted two-input families (alpha union, interpolation, saturated sum).

#include "datastorage/ops/MaskOps.h"
#include "datastorage/ops/OpFactories.h"
#include "datastorage/ops/WeightedOps.h"
#include "OpsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Nuvel::DataStorage;
using namespace OpsTest;

namespace {

// The kernels of these five operations are checked one sample at a time against hand-worked
// tables, then over random tiles against a double-precision reference, for each combination of
// result and input types. An operation is driven in two steps on the same object: MonotoneHint
// inspects the uniform inputs and may record a mode, and the next Do computes with that mode and
// resets it. The hint answers 0 for a computed block, -1 for a constant one, 1 or 2 for a copy of
// the first or second input, and -2 for an output left as it is. The order of hint and Do
// therefore matters throughout.
const double kVar = std::numeric_limits<double>::quiet_NaN();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Asks the hint with the given uniform values (kVar: not uniform), then, for
// the codes 0 and -1, runs Do on one sample as the driver does. Returns the
// hint and leaves the sample in *value.
int hintAndSample(const BaseDataProcessing& op, int r, int a, int b, double va, double vb, double ua, double ub,
                  double* value)
{
    // The output starts at 77, so when the hint settles the block as a copy and Do is skipped,
    // *value comes back as 77 and says nothing about the operation.
    Tile ta(a, va), tb(b, vb), out(r, 77);
    // ua and ub only decide whether a pointer is passed; the value the hint reads is the tile's
    // own fill, va or vb. NaN is the marker for "not uniform", so a uniform NaN cannot be
    // expressed through this helper.
    const void* pa = std::isnan(ua) ? nullptr : ta.data();
    const void* pb = std::isnan(ub) ? nullptr : tb.data();
    // The hint has to precede Do on the same object, because Do uses the mode recorded here.
    const int hint = op.MonotoneHint(pa, pb);
    if (hint == 0 || hint == -1)
        op.Do(out.data(), ta.data(), tb.data(), Size(1, 1), 0);
    *value = out.get(0);
    return hint;
}

// With both inputs declared varying, this reaches the general computation. It suits only
// coefficients for which the hint then answers 0; a coefficient that turns the block into a copy
// would yield 77.
double sample(const BaseDataProcessing& op, int r, int a, int b, double va, double vb)
{
    double v;
    hintAndSample(op, r, a, b, va, vb, kVar, kVar, &v);
    return v;
}

// ------------------------------------------------------------ threshold

struct ThresholdCase {
    // Type codes of result, first input and mask: -1 is u8, -2 is u16, -3 is f32.
    int r, a, b;
    float k;
    bool inverted;
    // Raw-scale values: va in A's scale, vb in the mask's, expected in R's.
    double va, vb, expected;
};

class Threshold : public ::testing::TestWithParam<ThresholdCase> {};

TEST_P(Threshold, PassesFirstInputWhereTheMaskPassesTheThreshold)
{
    const ThresholdCase& c = GetParam();
    auto op = GetDataProcessing_zero_threshold(c.r, c.a, c.b);
    op->SetMasterCoeff(c.k);
    op->invertFlag = c.inverted;
    EXPECT_EQ(sample(*op, c.r, c.a, c.b, c.va, c.vb), c.expected);
    // A uniform mask settles the block the same way: a copy of a, or zero.
    if (std::isnan(c.vb)) {
        // A NaN mask goes to the hint directly, since hintAndSample would take it for "not
        // uniform". NaN passes neither the plain nor the inverted comparison, so the block is
        // constant zero.
        const float nan = kNaN;
        EXPECT_EQ(op->MonotoneHint(nullptr, &nan), -1);
        return;
    }
    double v;
    const int hint = hintAndSample(*op, c.r, c.a, c.b, c.va, c.vb, kVar, c.vb, &v);
    // Only a nonzero expectation proves that the mask passed. Zero is ambiguous: with a u16 input
    // of 128 and a passing mask the hint is 1, yet the copy converts to (128 + 127) / 257 = 0 in
    // u8.
    if (c.expected != 0) {
        EXPECT_EQ(hint, 1);
    }
    if (hint == -1) {
        EXPECT_EQ(v, 0);
    }
}

// The comparison is strict: 0.5 becomes 128 on a u8 mask, so 128 fails and 129 passes, and with
// 1.0 not even 255 passes. Inversion takes the values up to and including the threshold, hence 255
// passes at 1.0 and 0 passes at 0.0.
INSTANTIATE_TEST_SUITE_P(
    Table, Threshold,
    ::testing::Values(
        ThresholdCase{-1, -1, -1, 0.5f, false, 9, 128, 0}, ThresholdCase{-1, -1, -1, 0.5f, false, 9, 129, 9},
        ThresholdCase{-1, -1, -1, 1.0f, false, 9, 255, 0}, ThresholdCase{-1, -1, -1, 1.0f, true, 9, 255, 9},
        ThresholdCase{-1, -1, -1, 0.0f, false, 9, 1, 9}, ThresholdCase{-1, -1, -1, 0.0f, false, 9, 0, 0},
        ThresholdCase{-1, -1, -1, 0.0f, true, 9, 0, 9}, ThresholdCase{-1, -1, -1, 0.0f, true, 9, 1, 0},
        ThresholdCase{-1, -1, -3, 0.5f, false, 9, 0.5, 0}, ThresholdCase{-1, -1, -3, 0.5f, false, 9, 0.5000001f, 9},
        ThresholdCase{-1, -1, -3, 0.5f, true, 9, 0.5, 9}, ThresholdCase{-1, -1, -3, 0.5f, false, 9, kNaN, 0},
        ThresholdCase{-1, -1, -3, 0.5f, true, 9, kNaN, 0},
        // The threshold follows the mask's type alone.
        ThresholdCase{-2, -2, -1, 0.5f, false, 9, 128, 0}, ThresholdCase{-2, -2, -1, 0.5f, false, 9, 129, 9},
        ThresholdCase{-3, -3, -2, 0.5f, false, 0.25, 32768, 0},
        ThresholdCase{-3, -3, -2, 0.5f, false, 0.25, 32769, 0.25},
        // The copied sample is converted from A to R.
        ThresholdCase{-1, -2, -1, 0.0f, false, 128, 1, 0}, ThresholdCase{-1, -2, -1, 0.0f, false, 129, 1, 0},
        ThresholdCase{-1, -2, -1, 0.0f, false, 130, 1, 1}, ThresholdCase{-1, -2, -1, 0.0f, false, 65535, 1, 255},
        ThresholdCase{-1, -3, -1, 0.0f, false, 0.5, 1, 128}, ThresholdCase{-1, -3, -1, 0.0f, false, -0.001, 1, 0},
        ThresholdCase{-2, -1, -1, 0.0f, false, 255, 1, 65535}));

// A plain TEST can share the fixture's name because the parameterized cases run under the suite
// name Table/Threshold; gtest does not accept different fixture classes within one suite.
TEST(Threshold, CoefficientLivesInTheMaskTypeAndLeavesMasterCoeff)
{
    auto a = GetDataProcessing_zero_threshold(-1, -3, -1);
    // nativeCoeff belongs to the concrete template, so the cast must name the same three codes as
    // the factory call.
    auto* t = dynamic_cast<DataProcessing_zero_threshold<-1, -3, -1>*>(a.get());
    ASSERT_TRUE(t);
    EXPECT_EQ(t->nativeCoeff(), 0);
    a->SetMasterCoeff(0.5f);
    EXPECT_EQ(t->nativeCoeff(), 128);
    // Unlike the alpha union, which stores the given value in masterCoeff, this operation keeps
    // its threshold only in the native form.
    EXPECT_EQ(a->masterCoeff, 0.0f);
    auto b = GetDataProcessing_zero_threshold(-1, -1, -2);
    b->SetMasterCoeff(0.5f);
    EXPECT_EQ((dynamic_cast<DataProcessing_zero_threshold<-1, -1, -2>*>(b.get())->nativeCoeff()), 32768);
    // Without a uniform mask the hint is 0, whatever the first input.
    const uint8_t zero = 0;
    EXPECT_EQ(a->MonotoneHint(&zero, nullptr), 0);
    EXPECT_FALSE(a->ForceMonotoneHint());
}

// ------------------------------------------------------------ conditional copy

TEST(CopyNotZero, CopiesWhereTheMaskIsNotZeroAndKeepsTheRest)
{
    auto op = GetDataProcessing_copy_not_zero(-2, -1, -3);
    Tile a(-1, 200), b(-3, 0.0), out(-2, 4242);
    // Negative zero compares equal to zero and keeps the output, while NaN, negative and denormal
    // masks count as nonzero and copy. The 1e-40 sample would fail if denormals were flushed to
    // zero.
    b.set(1, -0.0);
    b.set(2, kNaN);
    b.set(3, -0.5);
    b.set(4, 1e-40); // denormal
    // The whole tile is handled as one row of 4096 samples, so index i in the checks is simply the
    // i-th sample.
    op->Do(out.data(), a.data(), b.data(), Size(4096, 1), 0);
    EXPECT_EQ(out.get(0), 4242);
    EXPECT_EQ(out.get(1), 4242);
    EXPECT_EQ(out.get(2), 200 * 257);
    EXPECT_EQ(out.get(3), 200 * 257);
    EXPECT_EQ(out.get(4), 200 * 257);
    EXPECT_EQ(out.get(5), 4242);

    const float zero = -0.0f, one = 0.3f;
    // A mask that is zero everywhere gives -2, not -1: the old output must survive, so the block
    // may not be filled with a constant.
    EXPECT_EQ(op->MonotoneHint(nullptr, &zero), -2);
    EXPECT_EQ(op->MonotoneHint(nullptr, &one), 1);
    EXPECT_EQ(op->MonotoneHint(a.data(), nullptr), 0);
    // Indices 0, 1 and 2 name the result and the two inputs; outside that range the answer is 0,
    // which is no type code.
    EXPECT_EQ(op->ArgumentType(3), 0);
    EXPECT_EQ(op->ArgumentType(-1), 0);
}

// ------------------------------------------------------------ alpha union

TEST(AlphaUnion, CoefficientConversionAndInitialState)
{
    // Each coefficient is clamped to 0..1, scaled and rounded to nearest in the working type. For
    // 0.0019 that is 0.48, so 0 in u8, but 124.5, so 125 in u16; 0.00197 gives 0.502 and is the
    // first of the rows to reach 1 in u8.
    struct Row {
        float k;
        double u8, u16, f;
    } rows[] = {{0.5f, 128, 32768, 0.5},  {0.0019f, 0, 125, 0.0019f}, {0.00197f, 1, 129, 0.00197f},
                {0.998f, 254, 65404, 0.998f}, {0.999f, 255, 65469, 0.999f}, {1.5f, 255, 65535, 1.0},
                {-0.25f, 0, 0, 0.0}};
    // The native coefficient takes the wider type of the two inputs. The result type has no say: a
    // float result from two u8 inputs still uses a u8 coefficient.
    auto u8 = GetDataProcessing_alpha_blend(-3, -1, -1);
    auto u16 = GetDataProcessing_alpha_blend(-1, -2, -1);
    auto f = GetDataProcessing_alpha_blend(-1, -1, -3);
    auto* p8 = dynamic_cast<DataProcessing_alpha_blend<-3, -1, -1>*>(u8.get());
    auto* p16 = dynamic_cast<DataProcessing_alpha_blend<-1, -2, -1>*>(u16.get());
    auto* pf = dynamic_cast<DataProcessing_alpha_blend<-1, -1, -3>*>(f.get());
    ASSERT_TRUE(p8 && p16 && pf);
    EXPECT_EQ(p8->nativeCoeff(), 255);
    EXPECT_EQ(p16->nativeCoeff(), 65535);
    EXPECT_EQ(pf->nativeCoeff(), 1.0f);
    EXPECT_EQ(u8->masterCoeff, 1.0f);
    EXPECT_EQ(p8->hintMode(), 0);
    EXPECT_TRUE(u8->ForceMonotoneHint());
    for (const Row& row : rows) {
        u8->SetMasterCoeff(row.k);
        u16->SetMasterCoeff(row.k);
        f->SetMasterCoeff(row.k);
        EXPECT_EQ(p8->nativeCoeff(), row.u8) << row.k;
        EXPECT_EQ(p16->nativeCoeff(), row.u16) << row.k;
        EXPECT_EQ(pf->nativeCoeff(), float(row.f)) << row.k;
        // masterCoeff keeps the value as given, even 1.5 or -0.25, while the native coefficient is
        // clamped.
        EXPECT_EQ(u8->masterCoeff, row.k);
    }
}

struct UnionCase {
    int r, a, b;
    float k;
    double ua, ub; // uniform values given to the hint (kVar: none)
    double va, vb;
    int hint;
    double expected; // the sample Do computes after the hint (for 0 and -1)
};

class AlphaUnion : public ::testing::TestWithParam<UnionCase> {};

TEST_P(AlphaUnion, HintsAndModes)
{
    const UnionCase& c = GetParam();
    auto op = GetDataProcessing_alpha_blend(c.r, c.a, c.b);
    op->SetMasterCoeff(c.k);
    double v;
    EXPECT_EQ(hintAndSample(*op, c.r, c.a, c.b, c.va, c.vb, c.ua, c.ub, &v), c.hint);
    // For the copy hints Do has not run, so the expected field of those rows is a mere filler.
    if (c.hint == 0 || c.hint == -1) {
        if (c.r == -3)
            EXPECT_FLOAT_EQ(float(v), float(c.expected));
        else
            EXPECT_EQ(v, c.expected);
    }
}

// The two 16-bit results for 100 and 200 differ in where b.k is rounded. Mode 0 widens first:
// 51400 * 32896 / 65535 gives 25801, and 25700 + 25801 - 10118 = 41383. Mode 1 rounds b.k in 8
// bits: 200 * 128 / 255 gives 100, widened to 25700, and 25700 + 25700 - 10078 = 41322. Both
// become 161 in u8.
INSTANTIATE_TEST_SUITE_P(
    Table, AlphaUnion,
    ::testing::Values(
        // mode 0 (no uniform input) and mode 1 (uniform b) agree on 8 bits
        UnionCase{-1, -1, -1, 0.5f, kVar, kVar, 100, 200, 0, 161},
        UnionCase{-1, -1, -1, 0.5f, kVar, 200, 100, 200, 0, 161},
        // ... but not on 16 bits
        UnionCase{-2, -1, -1, 0.5f, kVar, kVar, 100, 200, 0, 41383},
        UnionCase{-2, -1, -1, 0.5f, kVar, 200, 100, 200, 0, 41322},
        UnionCase{-2, -2, -2, 0.5f, kVar, kVar, 1000, 60000, 0, 30542},
        UnionCase{-3, -3, -3, 0.5f, kVar, kVar, 0.25, 0.5, 0, 0.4375},
        UnionCase{-1, -3, -3, 0.5f, kVar, kVar, 0.25, 0.5, 0, 112},
        // full coefficient: mode 2, the union without k
        UnionCase{-1, -1, -1, 1.0f, kVar, kVar, 100, 200, 0, 222},
        // coefficient 0: copy of a
        UnionCase{-1, -1, -1, 0.0f, kVar, kVar, 100, 200, 1, 0},
        // a full: copy of a; a zero and b varying: mode 4, b.k
        UnionCase{-1, -1, -1, 0.5f, 255, kVar, 255, 200, 1, 0},
        UnionCase{-1, -1, -1, 0.5f, 0, kVar, 0, 200, 0, 100},
        // a zero and b uniform 1: b.k = 0 with k = 0.3 (constant 0), = b with 254
        UnionCase{-1, -1, -1, 0.3f, 0, 1, 0, 1, -1, 0}, UnionCase{-1, -1, -1, 0.998f, 0, 1, 0, 1, 2, 0},
        // b zero: copy of a; b full with full k: copy of b
        UnionCase{-1, -1, -1, 0.5f, kVar, 0, 100, 0, 1, 0}, UnionCase{-1, -1, -1, 1.0f, kVar, 255, 100, 255, 2, 0},
        // both uniform: one constant
        UnionCase{-1, -1, -1, 0.5f, 100, 200, 100, 200, -1, 161}));

TEST(AlphaUnion, DoResetsTheModeEvenForAnEmptyBlock)
{
    auto op = GetDataProcessing_alpha_blend(-1, -1, -1);
    auto* p = dynamic_cast<DataProcessing_alpha_blend<-1, -1, -1>*>(op.get());
    op->SetMasterCoeff(0.5f);
    const uint8_t b = 200;
    // A uniform b with a varying a leaves a computed block, but records mode 1 for the Do that
    // follows.
    EXPECT_EQ(op->MonotoneHint(nullptr, &b), 0);
    EXPECT_EQ(p->hintMode(), 1);
    Tile ta(-1), tb(-1), out(-1);
    // Zero rows means no sample is written, yet the mode must still be cleared; otherwise it would
    // carry over to the next block, where mode 1 gives other 16-bit results than mode 0.
    op->Do(out.data(), ta.data(), tb.data(), Size(64, 0), 0);
    EXPECT_EQ(p->hintMode(), 0);
    EXPECT_EQ(op->ArgumentType(3), 0);
}

// ------------------------------------------------------------ interpolation

struct IpolCase {
    int r, a, b;
    float k;
    double va, vb, expected;
};

class Ipol : public ::testing::TestWithParam<IpolCase> {};

TEST_P(Ipol, InterpolatesRoundedToNearest)
{
    const IpolCase& c = GetParam();
    auto op = GetDataProcessing_ipol(c.r, c.a, c.b);
    op->SetMasterCoeff(c.k);
    EXPECT_EQ(sample(*op, c.r, c.a, c.b, c.va, c.vb), c.expected);
}

// The native 0.5 lies slightly above one half (128 / 255), so from 0 to 1 the result rounds up to
// 1, and from 1 to 0 it rounds down to 0. Equal inputs must come back unchanged for any
// coefficient. The rows with u16 inputs and a u8 result round once more on conversion: 129 gives
// 0, 130 gives 1.
INSTANTIATE_TEST_SUITE_P(Table, Ipol,
                         ::testing::Values(IpolCase{-1, -1, -1, 0.5f, 10, 20, 15}, IpolCase{-1, -1, -1, 0.5f, 0, 1, 1},
                                           IpolCase{-1, -1, -1, 0.5f, 1, 0, 0}, IpolCase{-2, -2, -2, 0.5f, 0, 1, 1},
                                           IpolCase{-2, -2, -2, 0.5f, 1, 0, 0},
                                           IpolCase{-2, -2, -2, 0.3f, 4321, 4321, 4321},
                                           IpolCase{-1, -2, -2, 0.5f, 129, 129, 0},
                                           IpolCase{-1, -2, -2, 0.5f, 130, 130, 1},
                                           IpolCase{-1, -2, -2, 0.5f, 65535, 65535, 255}));

TEST(Ipol, CoefficientDecidesTheShortcuts)
{
    auto op = GetDataProcessing_ipol(-1, -1, -1);
    auto* p = dynamic_cast<DataProcessing_ipol<-1, -1, -1>*>(op.get());
    EXPECT_EQ(op->masterCoeff, 0.5f);
    EXPECT_EQ(p->nativeCoeff(), 128);
    EXPECT_FALSE(op->ForceMonotoneHint());
    const uint8_t a = 3, b = 9;
    EXPECT_EQ(op->MonotoneHint(&a, &b), -1);
    EXPECT_EQ(op->MonotoneHint(&a, nullptr), 0);
    // 0.999 * 255 is 254.7 and rounds to the full 255, so the result is b itself and the hint
    // answers 2 with no uniform input. ForceMonotoneHint turns true because null pointers now get
    // a useful answer.
    op->SetMasterCoeff(0.999f);
    EXPECT_EQ(p->nativeCoeff(), 255);
    EXPECT_TRUE(op->ForceMonotoneHint());
    EXPECT_EQ(op->MonotoneHint(nullptr, nullptr), 2);
    // A negative coefficient acts as 0, which leaves a copy of the first input.
    op->SetMasterCoeff(-1.0f);
    EXPECT_EQ(op->MonotoneHint(nullptr, nullptr), 1);
    // With u8 and u16 inputs the coefficient lives in the wider type, hence 32768 rather than 128.
    auto mixed = GetDataProcessing_ipol(-2, -1, -2);
    EXPECT_EQ((dynamic_cast<DataProcessing_ipol<-2, -1, -2>*>(mixed.get())->nativeCoeff()), 32768);
}

// ------------------------------------------------------------ saturated sum

TEST(AddSat, CasesAndHints)
{
    auto op = GetDataProcessing_add_sat(-1, -1, -1);
    EXPECT_FALSE(op->ForceMonotoneHint());
    EXPECT_EQ(sample(*op, -1, -1, -1, 200, 100), 255);
    double v;
    // full k: a zero -> copy b, b zero -> copy a
    EXPECT_EQ(hintAndSample(*op, -1, -1, -1, 0, 5, 0, kVar, &v), 2);
    EXPECT_EQ(hintAndSample(*op, -1, -1, -1, 5, 0, kVar, 0, &v), 1);
    op->SetMasterCoeff(0.5f);
    // With a partial coefficient the hint must be asked even when nothing is uniform, since it
    // records the mode that applies k.
    EXPECT_TRUE(op->ForceMonotoneHint());
    EXPECT_EQ(hintAndSample(*op, -1, -1, -1, 200, 100, kVar, kVar, &v), 0);
    // 100 * 128 / 255 rounds to 50, so the sum is 250. With b = 200 the weighted part is 100, and
    // 300 saturates to 255.
    EXPECT_EQ(v, 250);
    EXPECT_EQ(hintAndSample(*op, -1, -1, -1, 200, 200, kVar, kVar, &v), 0);
    EXPECT_EQ(v, 255);
    // a uniformly zero: b.k; with b uniform too, one constant
    EXPECT_EQ(hintAndSample(*op, -1, -1, -1, 0, 101, 0, kVar, &v), 0);
    // Adding 127 before the integer division by 255 rounds to nearest: 13055 / 255 gives 51, where
    // plain truncation would give 50.
    EXPECT_EQ(v, (101 * 128 + 127) / 255);
    EXPECT_EQ(hintAndSample(*op, -1, -1, -1, 0, 101, 0, 101, &v), -1);
    EXPECT_EQ(v, (101 * 128 + 127) / 255);
    op->SetMasterCoeff(0.0f);
    EXPECT_EQ(hintAndSample(*op, -1, -1, -1, 0, 101, kVar, kVar, &v), 1);

    auto f = GetDataProcessing_add_sat(-3, -3, -3);
    EXPECT_EQ(sample(*f, -3, -3, -3, 0.75, 0.5), 1.0);
    // The float sum is clamped at both ends: -0.25 becomes 0.
    EXPECT_EQ(sample(*f, -3, -3, -3, -0.5, 0.25), 0.0);
    // Case 1 in float is not clamped.
    f->SetMasterCoeff(0.5f);
    EXPECT_EQ(hintAndSample(*f, -3, -3, -3, 0.0, 3.0, 0.0, kVar, &v), 0);
    EXPECT_EQ(v, 1.5);

    auto* p = dynamic_cast<DataProcessing_add_sat<-3, -3, -3>*>(f.get());
    const float zero = 0.0f;
    EXPECT_EQ(f->MonotoneHint(&zero, nullptr), 0);
    EXPECT_EQ(p->hintMode(), 1);
    Tile t(-3), out(-3);
    f->Do(out.data(), t.data(), t.data(), Size(3, 0), 0);
    EXPECT_EQ(p->hintMode(), 0);
}

// ------------------------------------------------------------ oracles

enum WFamily { Union, Interp, SatAdd, Thresh, CopyNZ, UnionFull, SatAddHalf };

const char* wName(int f)
{
    // The names are indexed by WFamily, so their order must follow the enum.
    static const char* n[] = {"alpha_blend", "ipol", "add_sat", "zero_threshold", "copy_not_zero",
                              "alpha_blend_full", "add_sat_half"};
    return n[f];
}

// Reference of the general computation with k = 0.5 (k = 1 for add_sat and
// alpha_blend_full, 0.5 for add_sat_half).
Expect weightedReference(int f, int r, int a, int b, double va, double vb, double out0)
{
    // Integer work is done in the wider input type or in 16 bits; the result type enters only
    // through the final conversion.
    const int w = wider(a, b);
    if (f == UnionFull) {
        // Even two u8 inputs are united in 16 bits, where the factor 257 widens them exactly. For
        // 100 and 200 this is 25700 + 51400 - 20157 = 56943, which converts to 222.
        if (w != -3) {
            const double a16 = convInt(va, a, -2), b16 = convInt(vb, b, -2);
            return fromInteger(a16 + b16 - std::round(a16 * b16 / 65535), -2, r);
        }
        const double an = va / fullOf(a), bn = vb / fullOf(b);
        return fromNominal(an + bn - an * bn, r);
    }
    if (f == SatAddHalf) {
        if (w != -3) {
            const double m = fullOf(w), k = w == -1 ? 128 : 32768;
            const double s = convInt(va, a, w) + std::round(convInt(vb, b, w) * k / m);
            // A saturated sum is the full value of R. An integer result must then match exactly, a
            // float one within the tolerance.
            return s > m ? Expect{fullOf(r), r != -3} : fromInteger(s, w, r);
        }
        return fromNominal(std::clamp(va / fullOf(a) + vb / fullOf(b) * 0.5, 0.0, 1.0), r);
    }
    if (f == Thresh || f == CopyNZ) {
        const bool pass = f == Thresh ? vb > (b == -3 ? 0.5 : b == -2 ? 32768 : 128) : vb != 0;
        // A failing mask gives zero for the threshold but the previous output for the conditional
        // copy, which is why the caller has to pass out0.
        if (!pass)
            return Expect{f == Thresh ? 0.0 : out0, true};
        // The copied sample is converted straight from A to R; the mask's type does not widen it.
        return a == -3 ? fromNominal(va, r) : fromInteger(va, a, r);
    }
    if (f == Union && w != -3) {
        const double a16 = convInt(va, a, -2), b16 = convInt(vb, b, -2);
        // For u8 inputs the coefficient is first rounded to 128 and then widened, giving 32896 and
        // not 32768.
        const double k16 = w == -1 ? 128 * 257 : 32768;
        // b.k is rounded before it enters the product below; folding both steps into one rounding
        // could shift the exact integer result by one.
        const double t = std::round(b16 * k16 / 65535);
        return fromInteger(a16 + t - std::round(a16 * t / 65535), -2, r);
    }
    if (f == Interp && w != -3) {
        const double m = fullOf(w), k = w == -1 ? 128 : 32768;
        const double aw = convInt(va, a, w), bw = convInt(vb, b, w);
        // The direction in which std::round breaks ties cannot matter: the divisors 255 and 65535
        // are odd, so no quotient ends in exactly one half.
        return fromInteger(std::round(aw + (bw - aw) * k / m), w, r);
    }
    if (f == SatAdd && w != -3) {
        const double m = fullOf(w);
        // Saturation happens in the working type, before conversion: u8 200 + 100 stops at 255 and
        // becomes 65535 in a u16 result.
        return fromInteger(std::min(convInt(va, a, w) + convInt(vb, b, w), m), w, r);
    }
    const double an = va / fullOf(a), bn = vb / fullOf(b);
    switch (f) {
    case Union: return fromNominal(an + bn * 0.5 - an * bn * 0.5, r);
    case Interp: return fromNominal(an + (bn - an) * 0.5, r);
    // An upper limit is enough here, as randomize produces no negative samples.
    default: return fromNominal(std::min(an + bn, 1.0), r);
    }
}

struct WCombo {
    int family, r, a, b;
};

class WeightedOracle : public ::testing::TestWithParam<WCombo> {};

TEST_P(WeightedOracle, MatchesTheDoublePrecisionReferenceOnRandomTiles)
{
    const WCombo& c = GetParam();
    // Each combination gets its own fixed seed, so a failing one sees the same tiles on every run.
    // The type part spans -39 to -13, less than the family step of 100, so seeds do not collide.
    std::mt19937 rng(77 + c.family * 100 + c.r * 9 + c.a * 3 + c.b);
    Nuvel::SmartPtr<BaseDataProcessing> op;
    switch (c.family) {
    // No hint is asked here: a new operation starts in mode 0, which for the alpha union is the
    // general computation with k.
    case Union: op = GetDataProcessing_alpha_blend(c.r, c.a, c.b); op->SetMasterCoeff(0.5f); break;
    case Interp: op = GetDataProcessing_ipol(c.r, c.a, c.b); break;
    case SatAdd: op = GetDataProcessing_add_sat(c.r, c.a, c.b); break;
    case Thresh: op = GetDataProcessing_zero_threshold(c.r, c.a, c.b); op->SetMasterCoeff(0.5f); break;
    case CopyNZ: op = GetDataProcessing_copy_not_zero(c.r, c.a, c.b); break;
    case UnionFull:
        op = GetDataProcessing_alpha_blend(c.r, c.a, c.b);
        ASSERT_EQ(op->MonotoneHint(nullptr, nullptr), 0); // records the coefficient-free mode
        break;
    default:
        op = GetDataProcessing_add_sat(c.r, c.a, c.b);
        op->SetMasterCoeff(0.5f);
        ASSERT_EQ(op->MonotoneHint(nullptr, nullptr), 0); // records the general mode
        break;
    }
    ASSERT_TRUE(op);
    ASSERT_EQ(op->ArgumentType(0), c.r);
    ASSERT_EQ(op->ArgumentType(1), c.a);
    ASSERT_EQ(op->ArgumentType(2), c.b);
    Tile a(c.a), b(c.b), out(c.r), before(c.r);
    a.randomize(rng);
    b.randomize(rng);
    out.randomize(rng);
    // The copy must be taken before Do overwrites the output; random old contents also reveal
    // samples that were wrongly written or skipped.
    before = out;
    op->Do(out.data(), a.data(), b.data(), Size(4096, 1), 0);
    int failures = 0;
    // Stopping after five mismatches keeps the log of a broken kernel short.
    for (int i = 0; i < 4096 && failures < 5; ++i) {
        auto m = matches(out.get(i), weightedReference(c.family, c.r, c.a, c.b, a.get(i), b.get(i), before.get(i)),
                         c.r);
        if (!m) {
            ++failures;
            ADD_FAILURE() << "a=" << a.get(i) << " b=" << b.get(i) << ": " << m.message();
        }
    }
}

std::vector<WCombo> allWeighted()
{
    std::vector<WCombo> v;
    // The loop relies on consecutive enum values with Union first and SatAddHalf last, giving 7 *
    // 27 = 189 combinations. A family added after SatAddHalf would not be run.
    for (int f = Union; f <= SatAddHalf; ++f)
        for (int r : kCodes)
            for (int a : kCodes)
                for (int b : kCodes)
                    v.push_back({f, r, a, b});
    return v;
}

INSTANTIATE_TEST_SUITE_P(AllTypes, WeightedOracle, ::testing::ValuesIn(allWeighted()),
                         [](const ::testing::TestParamInfo<WCombo>& i) {
                             // gtest needs unique names of letters, digits and underscores, such
                             // as ipol_u8_u16_f32, with the result type before the two inputs.
                             return std::string(wName(i.param.family)) + "_" +
                                    codesName({i.param.r, i.param.a, i.param.b});
                         });

} // namespace
