// Separable blend modes: worked samples of every mode, one table. Each row
// is one sample computed by Do (no hint) with the given codes, opacity and
// inversion flag; expected values are exact (float results to the bit).

#include "datastorage/ops/SeparableBlendOps.h"
#include "BlendModeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

using namespace Nuvel::DataStorage;
using namespace BlendTest;

namespace {


// Checks blend results against a fixed table, one generated test per row. The instantiation at the
// end hands each row to a stateless fixture; the test body passes the row's fields to runSample
// and compares the returned number with the expected one, choosing the comparison by the format of
// the result. The short constants above the table name the recurring format sets and opacities, so
// a row reads as mode, formats, opacity, flag, two value and alpha pairs, result. On failure the
// stream operator turns the row into readable text. Rows share no mutable state, so their order
// affects only the test numbers.
const float kExampleC8 = Ops::kInv255;

// Plain aggregate filled by position, so the member order is the column order of the table. Nearly
// all members are numbers that convert into one another, so swapping two of them, or inserting one
// in the middle, can still compile while the rows change meaning. A member added at the end is
// zero in rows that don't set it.
struct ExampleRow {
    // Operand order matters for several modes, so a row can't have its pairs swapped freely.
    // Subtract gives 0.5 for 0.8 and 0.3 but 0.0 for 0.3 and 0.8. Overlay and HardLight mirror
    // each other: Overlay of (128, 200) with (9, 100) and HardLight of (9, 100) with (128, 200)
    // both expect 75.
    Mode mode;
    // Initialised in the order r, x1, x2, a2. There is no separate code for a1: its values are
    // written on the scale of x1. In the row with {U8, U8, U16, U16} and samples 200, 255, 30000,
    // 65535, the alpha 255 is therefore full scale for x1, and 65535 is full scale for x2.
    Codes codes;
    // Weights the second operand, from 0 to 1 in the table. Zero does not guarantee x1 back
    // unchanged in integer formats: ColorBurn in 8 bits with x1 100 and a1 128 expects 99. The
    // arithmetic shows why: 100 * 128 / 255 rounds to 50, and 50 * 255 / 128 is 99.6, which is cut
    // to 99. With full alpha the 16-bit Lighten row at zero keeps 30000.
    float k;
    // Inverts the operands as well as the result, so the outcome is not merely the complement of
    // the plain row. Darken of 200 and 100 expects 100 plain and 200 inverted: the complements are
    // 55 and 155, the smaller is 55, and 255 - 55 is 200. For Difference the operand complements
    // cancel out, which is why 150 simply becomes 105.
    bool flag;
    // Raw numbers on the scale of their own format, not normalised: full scale is 255 for U8,
    // 65535 for U16 and 1.0 for F32. One row may mix scales, for example a2 65535 beside x1 200.
    // Double holds each 8-bit, 16-bit and float value exactly, so one field type serves all the
    // formats. Writing 255 for a U16 alpha would mean almost transparent instead of opaque.
    double x1, a1, x2, a2;
    // Written on the scale of codes.r, so the same blend has different numbers per result format:
    // Lighten of 100 and 200 expects 200 in U8, 51400 in U16 (200 * 257) and about 0.7843 in F32.
    // A decimal literal here only needs enough digits to pick the right float, since it is
    // narrowed before the comparison.
    double expected; // raw value of R; float results compared bit for bit
};

// GoogleTest finds this operator by argument-dependent lookup when it prints the parameter of a
// failed test, so it has to stay in the same namespace as ExampleRow. Without it the row would be
// shown as a dump of bytes. The expected value is left out because the failing assertion reports
// it.
std::ostream& operator<<(std::ostream& os, const ExampleRow& e)
{
    // Four codes are printed but four samples follow, and they do not pair up one to one: the
    // codes are r, x1, x2, a2, the samples x1, a1, x2, a2. Default stream precision is six
    // significant digits, so 65534 / 65535.0f appears as 0.999985 and neighbouring floats look
    // alike. Use the row number to identify such a row.
    return os << separableBlendModeName(e.mode) << " r" << e.codes.r << " x1" << e.codes.x1 << " x2" << e.codes.x2
              << " a2" << e.codes.a2 << " k=" << e.k << (e.flag ? " inverted" : "") << " (" << e.x1 << ", " << e.a1
              << ", " << e.x2 << ", " << e.a2 << ")";
}

// Holds no members of its own, and GoogleTest builds a fresh object for each row, so one sample
// can't influence the next through the fixture.
class BlendModeExamples : public ::testing::TestWithParam<ExampleRow> {};

// Runs one row and compares without any tolerance. A change in rounding, in the order of
// operations or in the precision of an intermediate value can therefore fail rows even when the
// picture would look the same.
TEST_P(BlendModeExamples, GiveTheWorkedSample)
{
    // GetParam returns a reference to the value GoogleTest keeps for the running test, so the row
    // is read in place and not copied.
    const ExampleRow& e = GetParam();
    // The result comes back as a double whatever the result format is. That is lossless for U8,
    // U16 and F32, and lets one variable feed both comparisons below.
    const double got = runSample(e.mode, e.codes, e.k, e.flag, e.x1, e.a1, e.x2, e.a2);
    // Float results are compared as bit patterns, which catches a difference of one unit in the
    // last place and also tells -0.0 from 0.0, which == would treat as equal. NaN needs its own
    // branch because many bit patterns are NaN and NaN is unequal even to itself. Both sides are
    // narrowed to float first, so an expectation such as 0.3921569 becomes the nearest float
    // before its bits are taken.
    if (e.codes.r == F32) {
        if (std::isnan(e.expected))
            EXPECT_TRUE(std::isnan(got)) << got;
        else
            EXPECT_EQ(bitsOf(float(got)), bitsOf(float(e.expected)))
                << "got " << float(got) << ", expected " << float(e.expected);
    } else {
        // Integer results are whole numbers far below the limit of exact doubles, so plain
        // equality is exact here. A NaN expectation would not work on this branch; rows with a NaN
        // input and an integer result name a concrete number instead, 0 plain and 255 inverted.
        EXPECT_EQ(got, e.expected);
    }
}

// Low alpha makes 8-bit rounding very visible. With x1 100, a1 3 and a2 0, Difference expects 85
// and not 100: 100 * 3 / 255 rounds to 1, and 1 * 255 / 3 is 85. If both alphas are 0, rows such
// as Lighten of 7 and 99 expect x1 itself.
const Codes ex8{U8, U8, U8, U8};
// Each expectation with these codes is a multiple of 257, that is, an 8-bit level widened to 16
// bits. Difference of (10, 200) and (100, 255) expects 92 in U8 and 92 * 257 = 23644 here. A more
// precise intermediate would break this: Lighten of 255 and 0 at half alpha expects 43690 with
// these codes, but 43804 when a2 is a float.
const Codes ex8to16{U16, U8, U8, U8};
// Plain rows expect the 8-bit level times 1/255. Inverted rows can differ in the low bits: Plus
// with x1 1 and both alphas 0 expects 0x3B808081 plain and 0x3B808000 inverted. That fits
// subtracting 254/255 from one, since floats close to one are spaced too widely to keep the last
// bits of so small a remainder.
const Codes ex8toF{F32, U8, U8, U8};
// Rounding through a small alpha shows here too, only at a finer scale: Screen with x1 30000, a1 3
// and a2 0 expects 21845, because 30000 * 3 / 65535 rounds to 1 and 65535 / 3 is 21845.
const Codes ex16{U16, U16, U16, U16};
// Pins how 16-bit levels narrow near a halfway point. With both alphas 0, x1 33025 is 128.502 in
// 8-bit steps of 257, yet the plain row expects 128 and the inverted one 129. Likewise 129 gives 0
// plain and 1 inverted. Rounding strictly to nearest would fail the plain rows.
const Codes ex16to8{U8, U16, U16, U16};
// Plain and inverted rows may differ by a single last-place unit: x1 4321 with both alphas 0
// expects 0x3D870887 and 0x3D870888. Such values are given as bit patterns so that the difference
// is visible in the table.
const Codes ex16toF{F32, U16, U16, U16};
// Full scale is 1.0, but exact ones are not assumed: Screen of 1 and 0.3 expects 0.99999994, the
// largest float below one. Negative samples keep their sign, as in Overlay of -0.5 and 0.5, which
// expects -0.5.
const Codes exF{F32, F32, F32, F32};
// Results outside 0 to 1 wrap modulo 256. Plus with both alphas 0 expects 254 for 2.0, since 510 -
// 256 is 254, and 1 for -1.0, since -255 + 256 is 1. Inversion follows the rounding: 0.5 becomes
// 128 plain and 127 inverted.
const Codes exFto8{U8, F32, F32, F32};
// Shows that the blend is done in float before conversion. Overlay of 0.6 and 0.3 is 1 - 2 * 0.4 *
// 0.7 = 0.44, expected as 28835 here and 112 in U8; widening 112 would give 28784. Wrapping is
// modulo 65536, so -0.25 becomes -16384 and then 49152.
const Codes exFto16{U16, F32, F32, F32};
// Exactly representable in binary, so opacity itself adds no error. With opaque inputs the result
// lies midway between x1 and the full blend: Multiply of 128 and 64 gives 32 at full opacity and
// 80 at half. Typed as float because braces reject narrowing a non-constant double into k.
const float kExampleHalf = 0.5f;
// Serves both as an input alpha or value and as an expectation. It stays NaN when narrowed to
// float, so the test can select its NaN branch from the row alone.
const double kExampleNaN = std::numeric_limits<double>::quiet_NaN();

using M = Mode;

// Rows are numbered from zero in this order, and the number is part of the test name, so inserting
// a row renumbers those after it. Several rows form groups that change one thing at a time, such
// as opacity, the flag or the result format; keep them together when editing. To trace one:
// Difference of (10, 200) and (100, 255) weights 10 by its alpha to 8, then 100 + 8 - 2 * 8 gives
// 92, and the result alpha is full, so 92 stands.
const ExampleRow kRows[] = {
    // ---- difference and exclusion
    {M::Difference, ex8, 1, false, 200, 255, 50, 255, 150},
    {M::Difference, ex8, 1, true, 200, 255, 50, 255, 105},
    {M::Difference, ex8, kExampleHalf, false, 200, 255, 50, 255, 175},
    {M::Difference, ex8, 1, false, 100, 3, 50, 0, 85},
    {M::Difference, ex8, 1, false, 10, 200, 100, 255, 92},
    {M::Difference, ex8to16, 1, false, 10, 200, 100, 255, 23644},
    {M::Difference, ex8toF, 1, false, 10, 200, 100, 255, 92 * kExampleC8},
    {M::Difference, ex16, 1, false, 25700, 771, 50, 0, 25670},
    {M::Difference, ex8, 1, false, 128, 255, 255, 255, 127},
    {M::Exclusion, ex8, 1, false, 128, 255, 255, 255, 127},
    {M::Difference, ex8, 1, false, 255, 255, 255, 255, 0},
    {M::Exclusion, ex8, 1, false, 255, 255, 255, 255, 0},
    {M::Exclusion, ex16, 1, false, 65535, 65535, 65535, 65535, 0},
    {M::Difference, ex16, 1, false, 32896, 65535, 65535, 65535, 32639},
    {M::Exclusion, ex16, 1, false, 32896, 65535, 65535, 65535, 32639},
    // co reaches or passes ao by rounding: full scale
    {M::Difference, ex8, 1, false, 255, 1, 255, 1, 255},
    {M::Exclusion, ex8, 1, false, 255, 10, 255, 13, 255},
    // float inputs out of range are not clamped, integer results wrap
    {M::Difference, {F32, F32, F32, U8}, 1, false, 0.4, 2.0, 0.5, 255, -0.30000007},
    {M::Difference, {F32, F32, F32, U8}, 1, true, 0.4, 2.0, 0.5, 255, 1.3},
    {M::Difference, exFto8, 1, false, 0.5, 1.0, 0.5, 2.0, 128},
    // a NaN alpha takes the blend path even where both alphas would be 0
    {M::Difference, exF, 1, false, 0.5, kExampleNaN, 0.5, 0.0, kExampleNaN},
    {M::Difference, exFto8, 1, false, 0.5, kExampleNaN, 0.5, 0.0, 0},
    {M::Difference, exFto8, 1, true, 0.5, kExampleNaN, 0.5, 0.0, 255},

    // ---- subtract and divide
    {M::Subtract, ex16, 1, false, 40000, 65535, 10000, 32768, 35000},
    {M::Divide, ex16, 1, false, 40000, 65535, 10000, 32768, 52768},
    {M::Subtract, ex16, 1, true, 40000, 65535, 10000, 32768, 52768},
    {M::Subtract, ex16, kExampleHalf, false, 40000, 30000, 10000, 65535, 25701},
    {M::Divide, {U16, U8, U16, U8}, 1, false, 200, 255, 10000, 128, 58495},
    {M::Subtract, ex8to16, 1, false, 200, 255, 100, 128, 38550},
    {M::Divide, ex8to16, 1, false, 100, 255, 200, 128, 29298},
    {M::Subtract, ex8to16, 1, true, 200, 255, 100, 128, 58596},
    {M::Subtract, ex8toF, 1, false, 200, 255, 10, 255, 190 * kExampleC8},
    {M::Subtract, ex8toF, 1, false, 10, 255, 200, 255, 0.0},
    {M::Subtract, ex8toF, 1, true, 10, 255, 200, 255, 1.0f - 190 * kExampleC8},
    {M::Divide, ex8, 1, false, 222, 3, 255, 50, 255},
    {M::Divide, ex16, 1, false, 65535, 1, 65535, 33066, 65535},
    {M::Subtract, exF, 1, false, 0.8, 1, 0.3, 1, 0.5},
    {M::Subtract, exF, 1, true, 0.8, 1, 0.3, 1, 1.0},
    {M::Subtract, exF, 1, false, 0.3, 1, 0.8, 1, 0.0},
    {M::Subtract, exF, 1, true, 0.3, 1, 0.8, 1, 0.5},
    {M::Divide, exF, 1, false, 0.25, 1, 0.5, 1, 0.5},
    {M::Divide, exF, 1, false, 0.5, 1, 0.25, 1, 1.0},
    {M::Divide, exF, 1, true, 0.25, 1, 0.5, 1, 0.0},
    {M::Divide, exF, 1, true, 0.5, 1, 0.25, 1, 0.33333331},
    {M::Subtract, {U8, U8, F32, F32}, 1, false, 0, 0, -0.5, 1.0, 128},
    {M::Subtract, {U8, U8, F32, F32}, 1, false, 0, 0, -1.0, 1.0, 1},
    {M::Subtract, {U16, U8, F32, U16}, 1, false, 0, 0, -0.3, 30000, 45875},

    // ---- overlay and hard light, 8-bit domain
    {M::Overlay, ex8, 1, false, 77, 0, 200, 0, 77},
    {M::Overlay, ex8to16, 1, false, 77, 0, 200, 0, 19789},
    {M::Overlay, ex8toF, 1, false, 77, 0, 200, 0, 77 * kExampleC8},
    {M::Overlay, ex8toF, 1, true, 77, 0, 200, 0, bitsF(0x3E9A9A9A)},
    {M::Overlay, ex8, 1, false, 100, 3, 50, 0, 85},
    {M::Overlay, ex8, 1, false, 100, 255, 50, 0, 100},
    {M::Overlay, ex8, 1, false, 127, 255, 128, 255, 128},
    {M::Overlay, ex8, 1, false, 128, 255, 128, 255, 129},
    {M::Overlay, ex8, 1, false, 10, 255, 250, 255, 20},
    {M::HardLight, ex8, 1, false, 128, 255, 127, 255, 128},
    {M::HardLight, ex8, 1, false, 10, 255, 250, 255, 245},
    {M::Overlay, ex8, 1, false, 128, 200, 9, 100, 75},
    {M::HardLight, ex8, 1, false, 9, 100, 128, 200, 75},
    {M::Overlay, ex8, 1, false, 128, 129, 0, 2, 123},
    {M::Overlay, ex8, 1, false, 255, 131, 136, 1, 255},
    {M::Overlay, ex8to16, 1, false, 255, 131, 136, 1, 65535},
    {M::Overlay, ex8toF, 1, false, 255, 131, 136, 1, 1.0},
    {M::Overlay, ex8, 1, true, 127, 255, 128, 255, 128},
    {M::Overlay, ex8, 1, true, 9, 100, 128, 200, 77},
    // 16-bit domain
    {M::Overlay, ex16, 1, false, 4321, 0, 9, 0, 4321},
    {M::Overlay, ex16toF, 1, false, 4321, 0, 9, 0, bitsF(0x3D870887)},
    {M::Overlay, ex16toF, 1, true, 4321, 0, 9, 0, bitsF(0x3D870888)},
    {M::Overlay, ex16to8, 1, false, 128, 0, 9, 0, 0},
    {M::Overlay, ex16to8, 1, true, 128, 0, 9, 0, 1},
    {M::Overlay, ex16to8, 1, false, 33025, 0, 9, 0, 128},
    {M::Overlay, ex16to8, 1, true, 33025, 0, 9, 0, 129},
    {M::Overlay, ex16, 1, false, 12345, 1000, 9, 0, 12320},
    {M::Overlay, ex16, 1, true, 12345, 1000, 9, 0, 12321},
    {M::Overlay, ex16, 1, false, 9, 0, 1234, 65535, 1234},
    {M::Overlay, ex16, 1, false, 32768, 65535, 0, 65535, 1},
    {M::Overlay, ex16, 1, false, 32767, 65535, 65535, 65535, 65534},
    {M::Overlay, ex16, 1, false, 32768, 65535, 32768, 65535, 32769},
    {M::Overlay, ex16, 1, false, 32767, 65535, 32768, 65535, 32768},
    {M::Overlay, ex16, 1, false, 1000, 65535, 64000, 65535, 1954},
    {M::Overlay, ex16, 1, false, 64000, 65535, 1000, 65535, 62511},
    {M::HardLight, ex16, 1, false, 1000, 65535, 64000, 65535, 62511},
    {M::HardLight, ex16, 1, false, 64000, 65535, 1000, 65535, 1954},
    {M::Overlay, ex16, 1, false, 32768, 40000, 50000, 30000, 42769},
    {M::Overlay, ex16, 1, false, 32769, 40000, 50000, 30000, 42771},
    {M::HardLight, ex16, 1, false, 50000, 30000, 32768, 40000, 42769},
    {M::Overlay, ex16, 1, false, 32895, 257, 0, 256, 16255},
    {M::Overlay, ex16, 1, true, 32895, 257, 0, 256, 16384},
    {M::Overlay, ex16, 1, false, 65535, 32786, 32768, 1, 65535},
    {M::Overlay, ex16, 1, false, 65535, 270, 65535, 130, 65535},
    {M::Overlay, ex16, 1, false, 10000, 30000, 60000, 65535, 40916},
    {M::Overlay, ex16, 65534 / 65535.0f, false, 10000, 30000, 60000, 65535, 40915},
    {M::Overlay, ex16, kExampleHalf, false, 30000, 40000, 50000, 60000, 40111},
    {M::Overlay, {U16, U16, U16, U8}, 1, false, 30000, 40000, 50000, 128, 40852},
    {M::Overlay, {U16, U16, U16, U8}, kExampleHalf, false, 30000, 40000, 50000, 128, 36174},
    {M::Overlay, {U16, U8, U16, U16}, 1, false, 128, 255, 40000, 65535, 40101},
    {M::Overlay, {U16, U8, U16, U16}, 1, true, 128, 255, 40000, 65535, 40101},
    {M::Overlay, {U8, U8, U8, U16}, 1, false, 128, 255, 128, 65535, 128},
    {M::Overlay, ex16to8, 1, false, 32767, 65535, 32768, 65535, 127},
    {M::Overlay, ex16to8, 1, true, 32767, 65535, 32768, 65535, 128},
    {M::Overlay, ex16toF, 1, false, 32768, 65535, 32768, 65535, bitsF(0x3F000180)},
    {M::Overlay, ex16toF, 1, true, 32768, 65535, 32768, 65535, bitsF(0x3F000180)},
    {M::Overlay, {F32, U8, U16, U16}, 1, false, 128, 255, 32768, 65535, bitsF(0x3F008181)},
    {M::Overlay, {F32, U8, U16, U16}, 1, true, 128, 255, 32768, 65535, bitsF(0x3F008180)},
    // float domain
    {M::HardLight, exFto8, 1, false, 0.2, 1, 0.3, 1, 31},
    {M::HardLight, exFto8, 1, false, 0.2, 1, 0.8, 1, 173},
    {M::HardLight, exFto8, 1, false, 0.8, 1, 0.3, 1, 122},
    {M::HardLight, exFto8, 1, false, 0.8, 1, 0.8, 1, 235},
    {M::Overlay, exFto8, 1, false, 0.2, 1, 0.8, 1, 82},
    {M::Overlay, exFto8, 1, false, 0.8, 1, 0.3, 1, 184},
    {M::Overlay, exFto8, 1, false, 0.5, 1, 0.5, 1, 128},
    {M::Overlay, exFto8, 1, true, 0.5, 1, 0.5, 1, 127},
    {M::Overlay, exFto8, 1, false, 0.6, 1, 0.3, 1, 112},
    {M::Overlay, exFto16, 1, false, 0.6, 1, 0.3, 1, 28835},
    {M::HardLight, exFto8, 1, false, 0.6, 1, 0.3, 1, 92},
    {M::HardLight, exFto16, 1, false, 0.6, 1, 0.3, 1, 23593},
    {M::Overlay, exF, 1, false, 0.5, 1, 0.25, 1, 0.25},
    {M::Overlay, exFto8, 1, false, 0.5, 1, 0.25, 1, 64},
    {M::Overlay, exFto16, 1, false, 0.5, 1, 0.25, 1, 16384},
    {M::Overlay, exF, 1, false, 0.25, 1, 0.5, 1, 0.25},
    {M::Overlay, exF, 1, false, 0.75, 1, 0.5, 1, 0.75},
    {M::Overlay, exF, 1, false, 0.75, 1, 0.25, 1, 0.625},
    {M::Overlay, exF, 1, false, 0.25, 1, 0.75, 1, 0.375},
    {M::HardLight, exF, 1, false, 0.75, 1, 0.25, 1, 0.375},
    {M::HardLight, exF, 1, false, 0.25, 1, 0.75, 1, 0.625},
    {M::Overlay, exF, 1, false, -0.5, 1, 0.5, 1, -0.5},
    {M::Overlay, exFto8, 1, false, -0.5, 1, 0.5, 1, 128},

    // ---- soft light
    {M::SoftLight, ex8, 1, false, 128, 255, 255, 255, 181},
    {M::SoftLight, ex8, 1, false, 128, 255, 0, 255, 64},
    {M::SoftLight, ex8, 1, false, 32, 255, 255, 255, 88},
    {M::SoftLight, ex8, kExampleHalf, false, 128, 255, 255, 255, 154},
    {M::SoftLight, ex8, 1, true, 128, 255, 255, 255, 192},
    {M::SoftLight, exF, 1, false, 0.5, 1, 1, 1, 0.70710677},
    {M::SoftLight, ex8, 1, false, 0, 0, 200, 255, 200},
    {M::SoftLight, ex8, 1, false, 0, 0, 200, 128, 199},
    {M::SoftLight, ex8, 1, false, 136, 1, 9, 0, 255},
    {M::SoftLight, ex8, 1, false, 119, 1, 9, 0, 0},
    {M::SoftLight, ex8, 0, false, 100, 200, 9, 200, 99},
    {M::SoftLight, {U8, F32, U8, U8}, 1, false, -0.5, 1.0, 9, 0, 128},

    // ---- darken
    {M::Darken, ex8, 1, false, 200, 255, 100, 255, 100},
    {M::Darken, ex8, 1, false, 50, 255, 100, 255, 50},
    {M::Darken, ex16, 1, false, 40000, 65535, 20000, 65535, 20000},
    {M::Darken, exF, 1, false, 0.5, 1, 0.25, 1, 0.25},
    {M::Darken, ex8, kExampleHalf, false, 200, 255, 100, 255, 150},
    {M::Darken, ex8, kExampleHalf, false, 50, 255, 100, 255, 50},
    {M::Darken, ex8, 1, true, 200, 255, 100, 255, 200},
    {M::Darken, ex8, 1, false, 200, 128, 100, 128, 132},
    {M::Darken, ex8, 1, false, 100, 128, 200, 128, 132},
    {M::Darken, ex16to8, 1, false, 51400, 32896, 25700, 32896, 133},
    {M::Darken, ex8, 1, false, 200, 0, 64, 128, 63},
    {M::Darken, ex8, 1, false, 255, 1, 255, 64, 251},
    {M::Darken, ex8, 1, false, 255, 128, 255, 128, 253},
    {M::Darken, ex16, 1, false, 65535, 32768, 65535, 32768, 65533},
    {M::Darken, exF, 1, false, 1, 0.5, 1, 0.5, 1.0},
    {M::Darken, ex16to8, 1, false, 129, 0, 9, 0, 0},
    {M::Darken, ex16to8, 1, false, 386, 0, 9, 0, 1},
    {M::Darken, ex16to8, 1, true, 129, 0, 9, 0, 1},
    {M::Darken, ex16to8, 1, true, 386, 0, 9, 0, 2},
    {M::Darken, {U8, F32, U8, U8}, 1, false, 1.25, 0, 9, 0, 63},
    {M::Darken, ex8to16, 1, false, 200, 255, 100, 255, 25700},
    {M::Darken, ex8toF, 1, false, 200, 255, 100, 255, 0.3921569},
    {M::Darken, {U16, U16, U16, U8}, kExampleHalf, false, 40000, 65535, 20000, 64, 37490},
    {M::Darken, exF, 1, false, 0.75, 1, 0.5, 1, 0.5},
    {M::Darken, exF, 1, true, 0.75, 1, 0.5, 1, 0.75},
    {M::Darken, exF, kExampleHalf, false, 0.75, 1, 0.5, 1, 0.625},
    {M::Darken, exF, 1, false, 0.3, 0.6, 0.9, 0.6, 0.47142854},
    {M::Darken, {U16, F32, U8, U8}, 1, false, 0.75, 1, 128, 255, 32896},
    {M::Darken, {U16, F32, U8, U8}, 1, true, 0.75, 1, 128, 255, 49151},
    {M::Darken, ex8toF, 1, true, 200, 255, 100, 255, 0.78431368},

    // ---- multiply
    {M::Multiply, ex8, 1, false, 128, 255, 64, 255, 32},
    {M::Multiply, ex8, 1, false, 128, 255, 128, 255, 64},
    {M::Multiply, ex8, 1, false, 0, 255, 255, 255, 0},
    {M::Multiply, ex8, 1, false, 255, 255, 255, 255, 255},
    {M::Multiply, ex8, kExampleHalf, false, 128, 255, 64, 255, 80},
    {M::Multiply, ex8, 1, true, 128, 255, 64, 255, 160},
    {M::Multiply, ex8, 1, false, 255, 128, 255, 128, 253},
    {M::Multiply, ex8, 1, false, 200, 0, 64, 128, 63},
    {M::Multiply, ex8, 1, false, 200, 0, 64, 0, 200},
    {M::Multiply, ex16, 1, false, 40000, 65535, 20000, 65535, 12207},
    {M::Multiply, ex16, 1, false, 32768, 65535, 32768, 65535, 16384},
    {M::Multiply, ex16, 1, false, 65535, 32768, 65535, 32768, 65533},
    {M::Multiply, exF, 1, false, 0.5, 1, 0.5, 1, 0.25},
    {M::Multiply, exF, 1, false, 1, 0.5, 1, 0.5, 1.0},

    // ---- colour burn
    {M::ColorBurn, ex16to8, 1, false, 1000, 0, 9, 0, 4},
    {M::ColorBurn, ex16to8, 1, false, 258, 0, 9, 0, 1},
    {M::ColorBurn, ex16to8, 1, true, 128, 0, 9, 0, 1},
    {M::ColorBurn, ex8, 0, false, 100, 128, 9, 255, 99},
    {M::ColorBurn, ex8, 1, false, 100, 255, 255, 255, 100},
    {M::ColorBurn, ex8, 1, false, 100, 255, 0, 255, 0},
    {M::ColorBurn, ex8, 1, false, 255, 255, 0, 255, 255},
    {M::ColorBurn, ex8, 1, false, 200, 255, 100, 255, 115},
    {M::ColorBurn, ex8, 1, false, 200, 255, 1, 100, 122},
    {M::ColorBurn, ex8, 1, false, 250, 10, 0, 255, 10},
    {M::ColorBurn, ex8, 1, false, 240, 10, 0, 255, 0},
    {M::ColorBurn, ex16, 1, false, 40000, 65535, 30000, 65535, 9754},
    {M::ColorBurn, ex16, kExampleHalf, false, 40000, 65535, 30000, 65535, 24877},
    {M::ColorBurn, ex8toF, 1, false, 200, 255, 100, 255, 0.45098042},
    {M::ColorBurn, ex8toF, 1, true, 200, 255, 100, 255, 1.0},
    {M::ColorBurn, ex16toF, 1, false, 40000, 65535, 30000, 65535, 0.14883649},
    {M::ColorBurn, ex8to16, 1, false, 200, 255, 100, 255, 29555},
    {M::ColorBurn, {U8, U8, U16, U16}, 1, false, 200, 255, 30000, 65535, 135},
    {M::ColorBurn, exF, 1, false, 0.75, 1, 0.5, 1, 0.5},
    {M::ColorBurn, exFto8, 1, false, 0.75, 1, 0.5, 1, 128},
    {M::ColorBurn, exF, 1, false, 0.5, 1, 0.5, 1, 0.0},
    {M::ColorBurn, exFto8, 1, false, 1.0, 1, 0.5, 1, 255},
    {M::ColorBurn, exFto8, kExampleHalf, false, 0.5, 1, 0.5, 1, 64},
    {M::ColorBurn, exF, 0, false, 0.3, 0.7, 0.5, 1, 0.3},
    {M::ColorBurn, exFto8, 0, false, 0.3, 0.7, 0.5, 1, 77},
    {M::ColorBurn, exFto8, 1, false, 0.5, 0, 0.5, 0, 128},
    {M::ColorBurn, exFto8, 1, true, 0.5, 0, 0.5, 0, 127},
    {M::ColorBurn, exF, 1, true, 0.1, 0, 0.5, 0, 0.100000023841858},
    {M::ColorBurn, {U8, U8, U8, F32}, 1, false, 191, 255, 128, 1.0, 128},
    {M::ColorBurn, {U16, U8, U8, F32}, 1, false, 191, 255, 128, 1.0, 32768},
    {M::ColorBurn, {F32, U8, U8, F32}, 1, false, 191, 255, 128, 1.0, 0.50000006},
    {M::ColorBurn, {U8, U8, U8, F32}, 1, true, 191, 255, 128, 1.0, 255},

    // ---- screen
    {M::Screen, ex8, 1, false, 200, 255, 100, 255, 222},
    {M::Screen, ex8, 1, true, 200, 255, 100, 255, 78},
    {M::Screen, ex8, kExampleHalf, false, 200, 255, 100, 255, 211},
    {M::Screen, ex8, 1, false, 200, 128, 100, 255, 161},
    {M::Screen, ex8, 1, false, 200, 128, 100, 128, 172},
    {M::Screen, ex16, 1, false, 1234, 5000, 65535, 65535, 65535},
    {M::Screen, ex8, 1, false, 255, 255, 100, 128, 255},
    {M::Screen, ex8, 1, false, 10, 40, 0, 255, 2},
    {M::Screen, ex8, 1, false, 1, 3, 9, 0, 0},
    {M::Screen, ex8, 1, false, 254, 1, 9, 0, 255},
    {M::Screen, ex16, 1, false, 30000, 3, 9, 0, 21845},
    {M::Screen, ex8, 0, false, 100, 128, 9, 255, 99},
    {M::Screen, ex16, 1, false, 40000, 65535, 30000, 65535, 51689},
    {M::Screen, ex16, kExampleHalf, false, 40000, 65535, 30000, 65535, 45845},
    {M::Screen, ex16, 1, true, 40000, 65535, 30000, 65535, 18311},
    {M::Screen, ex8toF, 1, false, 200, 255, 100, 255, 222 * kExampleC8},
    {M::Screen, ex16toF, 1, false, 40000, 65535, 30000, 65535, 0.7887236},
    {M::Screen, ex8to16, 1, false, 200, 255, 100, 255, 57054},
    {M::Screen, {U8, U8, U8, F32}, 1, false, 200, 255, 100, 1.0, 222},
    {M::Screen, {U8, U8, U8, F32}, 1, true, 200, 255, 100, 1.0, 78},
    {M::Screen, {U8, U8, U8, F32}, kExampleHalf, false, 200, 255, 100, 1.0, 211},
    {M::Screen, {U8, U8, U8, F32}, 1, false, 200, 128, 100, 1.0, 161},
    {M::Screen, {U8, U8, U8, F32}, 1, false, 200, 128, 100, 0.5, 174},
    {M::Screen, exF, 1, false, 0.25, 1, 0.5, 1, 0.625},
    {M::Screen, exF, 1, true, 0.25, 1, 0.5, 1, 0.125},
    {M::Screen, exF, 1, false, 0.25, 1, 0.5, 0.5, 0.4375},
    {M::Screen, exF, 1, false, 0.25, 0.5, 0.5, 0.5, 0.45833334},
    {M::Screen, exFto8, 1, false, 0.25, 0.5, 0.5, 0.5, 117},
    {M::Screen, exFto8, 1, false, 0.25, 1, 0.5, 1, 159},
    {M::Screen, exFto16, 1, false, 0.25, 1, 0.5, 1, 40959},
    {M::Screen, exF, 1, false, 1, 1, 0.3, 1, 0.99999994},
    {M::Screen, exFto8, 1, false, 1, 1, 0.3, 1, 255},
    {M::Screen, exF, 1, false, 0.01, 0.05, 9, 0, 0.010000001},
    {M::Screen, {U8, U16, U16, F32}, 1, false, 129, 65535, 9, 0, 1},
    {M::Screen, {U8, U16, U16, F32}, 1, false, 129, 0, 9, 0, 0},

    // ---- lighten, 16-bit domain
    {M::Lighten, {U8, U8, U8, U16}, 1, false, 200, 255, 100, 65535, 200},
    {M::Lighten, {U8, U8, U8, U16}, 1, false, 100, 255, 200, 65535, 200},
    {M::Lighten, {U8, U8, U8, U16}, 1, true, 200, 255, 100, 65535, 100},
    {M::Lighten, {U8, U8, U8, U16}, 1, true, 100, 255, 200, 65535, 100},
    {M::Lighten, ex16, 1, false, 30000, 65535, 40000, 65535, 40000},
    {M::Lighten, ex16, kExampleHalf, false, 30000, 65535, 40000, 65535, 35000},
    {M::Lighten, ex16, 0, false, 30000, 65535, 40000, 65535, 30000},
    {M::Lighten, ex16, 1, false, 40000, 65535, 30000, 65535, 40000},
    {M::Lighten, ex16, 1, true, 40000, 65535, 30000, 65535, 30000},
    {M::Lighten, ex16, kExampleHalf, true, 40000, 65535, 30000, 65535, 35000},
    {M::Lighten, ex16, 1, false, 30000, 32768, 40000, 16384, 33999},
    {M::Lighten, ex16, 1, false, 40000, 32768, 30000, 16384, 37999},
    {M::Lighten, ex16, 1, false, 1234, 5000, 65535, 65535, 65535},
    {M::Lighten, ex16, 1, false, 65534, 1859, 65487, 343, 65535},
    {M::Lighten, ex16, 1, false, 32768, 1, 32768, 1, 65535},
    {M::Lighten, ex16, 1, false, 32767, 1, 32767, 1, 0},
    {M::Lighten, ex16, 1, false, 20000, 1, 60000, 1, 32767},
    {M::Lighten, ex16, 1, false, 22715, 596, 22716, 65396, 22716},
    {M::Lighten, ex16, 1, false, 17726, 43921, 17727, 2237, 17726},
    {M::Lighten, ex16, 1, false, 30000, 3, 9, 0, 21845},
    {M::Lighten, {U8, U8, U16, U16}, 1, false, 200, 255, 30000, 65535, 200},
    {M::Lighten, {U8, U8, U16, U16}, 1, false, 200, 255, 60000, 65535, 233},
    {M::Lighten, {U8, U8, U16, U16}, 1, true, 200, 255, 30000, 65535, 117},
    // 8-bit domain
    {M::Lighten, ex8, 1, false, 100, 255, 200, 255, 200},
    {M::Lighten, ex8to16, 1, false, 100, 255, 200, 255, 51400},
    {M::Lighten, ex8toF, 1, false, 100, 255, 200, 255, 0.784313798},
    {M::Lighten, ex8, 1, false, 200, 255, 100, 255, 200},
    {M::Lighten, ex8, 1, false, 255, 128, 0, 128, 170},
    {M::Lighten, ex8to16, 1, false, 255, 128, 0, 128, 43690},
    {M::Lighten, ex8toF, 1, false, 255, 128, 0, 128, 0.666666687},
    {M::Lighten, ex8, kExampleHalf, false, 10, 0, 200, 255, 199},
    {M::Lighten, ex8, 1, false, 255, 255, 255, 255, 255},
    {M::Lighten, ex8to16, 1, false, 255, 255, 255, 255, 65535},
    {M::Lighten, ex8toF, 1, false, 255, 255, 255, 255, 1.0},
    {M::Lighten, ex8, 1, false, 7, 0, 99, 0, 7},
    {M::Lighten, ex8to16, 1, false, 7, 0, 99, 0, 1799},
    {M::Lighten, ex8toF, 1, false, 7, 0, 99, 0, 0.0274509825},
    {M::Lighten, ex8, 0, false, 50, 200, 250, 255, 49},
    // float domain
    {M::Lighten, {U8, U8, U8, F32}, 1, false, 100, 255, 200, 1.0, 200},
    {M::Lighten, {U8, U8, U8, F32}, 1, false, 10, 0, 200, 0.5, 200},
    {M::Lighten, {U8, U8, U8, F32}, kExampleHalf, false, 10, 0, 200, 1.0, 200},
    {M::Lighten, {U8, U8, U8, F32}, 1, false, 255, 128, 0, 0.5, 170},
    {M::Lighten, {U16, U8, U8, F32}, 1, false, 255, 128, 0, 0.5, 43804},
    {M::Lighten, {F32, U8, U8, F32}, 1, false, 255, 128, 0, 0.5, 0.668407381},
    {M::Lighten, {U8, U8, U8, F32}, 1, false, 100, 128, 200, 0.5, 167},
    {M::Lighten, {U16, U8, U8, F32}, 1, false, 100, 128, 200, 0.5, 42811},
    {M::Lighten, {F32, U8, U8, F32}, 1, false, 100, 128, 200, 0.5, 0.653253555},
    {M::Lighten, {U8, U8, U8, F32}, 1, false, 128, 255, 0, 0.0, 128},
    {M::Lighten, {U16, U8, U8, F32}, 1, false, 128, 255, 0, 0.0, 32896},
    {M::Lighten, {F32, U8, U8, F32}, 1, false, 128, 255, 0, 0.0, 0.501960814},
    {M::Lighten, {U8, U8, U8, F32}, 0, false, 50, 200, 250, 1.0, 50},
    {M::Lighten, {U16, U8, U8, F32}, 0, false, 50, 200, 250, 1.0, 12850},
    {M::Lighten, {F32, U8, U8, F32}, 0, false, 50, 200, 250, 1.0, 0.196078449},
    {M::Lighten, exF, 1, false, 0.25, 1, 0.5, 0.3, 0.325000018},
    {M::Lighten, exF, 1, false, 0.1, 0.1, 0.5, 0.0, 0.100000009},
    {M::Lighten, exF, 1, false, kExampleNaN, 1, 0.5, 1, kExampleNaN},
    {M::Lighten, exF, 1, false, 0.5, kExampleNaN, 0.5, 1, kExampleNaN},
    {M::Lighten, {U8, U16, U8, F32}, 1, false, 900, 0, 9, 0, 3},
    {M::Lighten, {U8, F32, U8, U8}, 1, false, 0.5, 0, 9, 0, 128},
    {M::Lighten, {U16, F32, U8, U8}, 1, false, 0.5, 0, 9, 0, 32768},

    // ---- colour dodge, 8-bit domain
    {M::ColorDodge, ex8, 1, false, 100, 255, 128, 255, 201},
    {M::ColorDodge, ex8to16, 1, false, 100, 255, 128, 255, 51657},
    {M::ColorDodge, ex8toF, 1, false, 100, 255, 128, 255, 0.788235366},
    {M::ColorDodge, ex8, 1, false, 200, 255, 0, 255, 200},
    {M::ColorDodge, ex8, 1, false, 247, 255, 0, 239, 246},
    {M::ColorDodge, ex8, 1, false, 2, 255, 4, 64, 1},
    {M::ColorDodge, ex8, 1, false, 10, 255, 255, 255, 255},
    {M::ColorDodge, ex8, 1, false, 0, 255, 255, 255, 0},
    {M::ColorDodge, ex8, 1, false, 0, 255, 100, 255, 0},
    {M::ColorDodge, ex8, 1, false, 100, 0, 77, 255, 77},
    {M::ColorDodge, ex8, 1, false, 100, 0, 255, 255, 255},
    {M::ColorDodge, ex8, 1, false, 100, 255, 128, 128, 151},
    {M::ColorDodge, ex8, 1, false, 200, 128, 64, 128, 172},
    {M::ColorDodge, ex8, kExampleHalf, false, 200, 128, 64, 255, 172},
    {M::ColorDodge, ex8, 1, false, 200, 255, 64, 0, 200},
    {M::ColorDodge, ex8, 1, false, 200, 128, 64, 0, 199},
    {M::ColorDodge, ex8, 1, false, 2, 21, 254, 98, 206},
    {M::ColorDodge, ex8, 1, false, 16, 32, 26, 37, 19},
    {M::ColorDodge, ex8, 1 / 255.0f, false, 77, 200, 10, 255, 76},
    // 16-bit domain
    {M::ColorDodge, ex16, 1, false, 25700, 65535, 32896, 65535, 51602},
    {M::ColorDodge, ex16, 1, false, 16384, 65535, 32768, 65535, 32769},
    {M::ColorDodge, ex16, 1, false, 51400, 65535, 0, 65535, 51400},
    {M::ColorDodge, ex16, 1, false, 2570, 65535, 65535, 65535, 65535},
    {M::ColorDodge, ex16, 1, false, 0, 65535, 65535, 65535, 0},
    {M::ColorDodge, ex16, 1, false, 25700, 0, 19789, 65535, 19789},
    {M::ColorDodge, ex16, 1, false, 51400, 32896, 16448, 32896, 44517},
    {M::ColorDodge, ex16, 1, false, 40407, 33086, 23427, 14254, 41450},
    {M::ColorDodge, ex16, 1 / 65535.0f, false, 7777, 20000, 1000, 65535, 7775},
    {M::ColorDodge, {U8, U8, U8, U16}, 1, false, 247, 255, 0, 61423, 247},
    {M::ColorDodge, {U16, U8, U8, U16}, 1, false, 247, 255, 0, 61423, 63479},
    {M::ColorDodge, {F32, U8, U8, U16}, 1, false, 247, 255, 0, 61423, 0.968627453},
    {M::ColorDodge, ex16to8, 1, false, 9, 0, 65535, 65535, 255},
    {M::ColorDodge, ex16to8, 1, false, 9, 0, 32896, 65535, 128},
    {M::ColorDodge, ex16to8, 1, false, 9, 0, 32768, 65535, 127},
    {M::ColorDodge, ex16to8, 1, false, 9, 0, 130, 65535, 1},
    {M::ColorDodge, ex16to8, 1, false, 9, 0, 129, 65535, 0},
    {M::ColorDodge, {F32, U8, U8, U16}, 1, false, 128, 0, 9, 0, 0.501960814},
    {M::ColorDodge, {F32, U16, U8, U16}, 1, false, 32768, 0, 9, 0, 0.500007629},
    {M::ColorDodge, {U16, U8, U8, U16}, 1, false, 1, 0, 9, 0, 257},
    // float domain
    {M::ColorDodge, {U8, U8, U8, F32}, 1, false, 100, 255, 128, 1.0, 201},
    {M::ColorDodge, {U16, U8, U8, F32}, 1, false, 100, 255, 128, 1.0, 51602},
    {M::ColorDodge, {F32, U8, U8, F32}, 1, false, 100, 255, 128, 1.0, 0.787401676},
    {M::ColorDodge, {U16, U16, U16, F32}, 1, false, 16384, 65535, 32768, 1.0, 32769},
    {M::ColorDodge, {U8, U8, U8, F32}, 1, false, 200, 255, 0, 1.0, 200},
    {M::ColorDodge, {U8, U8, U8, F32}, 1, false, 10, 255, 255, 1.0, 255},
    {M::ColorDodge, {U8, U8, U8, F32}, 1, false, 0, 255, 255, 1.0, 0},
    {M::ColorDodge, {U8, U8, U8, F32}, 1, false, 100, 0, 77, 1.0, 77},
    {M::ColorDodge, {U8, U8, U8, F32}, 1, false, 100, 0, 255, 1.0, 255},
    {M::ColorDodge, {U8, U8, U8, F32}, 1, false, 100, 255, 128, 0.5, 150},
    {M::ColorDodge, {U8, U8, U8, F32}, 1, false, 200, 128, 64, 0.5, 173},
    {M::ColorDodge, {U8, U8, U8, F32}, kExampleHalf, false, 200, 128, 64, 1.0, 173},
    {M::ColorDodge, {U8, U8, U8, F32}, 1, false, 200, 128, 64, 0.0, 200},
    {M::ColorDodge, {U8, F32, U8, F32}, 1, false, 0.2, 0, 9, 0, 51},
    {M::ColorDodge, {U16, F32, U8, F32}, 1, false, 0.2, 0, 9, 0, 13107},

    // ---- plus
    {M::Plus, ex8, 1, false, 9, 0, 77, 200, 76},
    {M::Plus, ex16, 1, false, 9, 0, 30000, 40000, 30000},
    {M::Plus, ex8, 1, false, 123, 200, 9, 0, 122},
    {M::Plus, ex16, 1, false, 12345, 40000, 9, 0, 12345},
    {M::Plus, ex8, 1, false, 100, 255, 50, 255, 150},
    {M::Plus, ex8, 1, false, 200, 255, 100, 255, 255},
    {M::Plus, exF, 1, false, 0.25, 1, 0.5, 1, 0.75},
    {M::Plus, exF, 1, false, 0.75, 1, 0.5, 1, 1.0},
    {M::Plus, ex8, 1, false, 100, 255, 50, 128, 125},
    {M::Plus, ex8, 1, false, 100, 128, 100, 128, 132},
    {M::Plus, ex16, 1, false, 30000, 65535, 20000, 32768, 40000},
    {M::Plus, exF, 1, false, 0.5, 1, 0.25, 0.5, 0.625},
    {M::Plus, ex8, 1, false, 255, 1, 255, 129, 255},
    {M::Plus, ex16, 1, false, 65535, 17611, 65535, 8271, 65535},
    {M::Plus, ex8, 1, false, 255, 1, 255, 1, 255},
    {M::Plus, exF, 1, false, -1.0, 0.5, 0, 0, -1.0},
    {M::Plus, ex8, 1, false, 9, 0, 100, 128, 99},
    {M::Plus, ex8to16, 1, false, 9, 0, 100, 128, 25443},
    {M::Plus, ex8toF, 1, false, 9, 0, 100, 128, 99 * kExampleC8},
    {M::Plus, ex8, 1, true, 9, 0, 100, 128, 100},
    {M::Plus, ex8to16, 1, true, 9, 0, 100, 128, 25700},
    {M::Plus, ex8toF, 1, true, 9, 0, 100, 128, bitsF(0x3EC8C8C8)},
    {M::Plus, ex8toF, 1, false, 1, 0, 9, 0, bitsF(0x3B808081)},
    {M::Plus, ex8toF, 1, true, 1, 0, 9, 0, bitsF(0x3B808000)},
    {M::Plus, {F32, U8, U8, U16}, 1, false, 1, 0, 9, 0, bitsF(0x3B808081)},
    {M::Plus, exFto8, 1, false, 1.5, 0, 9, 0, 127},
    {M::Plus, exFto8, 1, false, 2.0, 0, 9, 0, 254},
    {M::Plus, exFto8, 1, false, -1.0, 0, 9, 0, 1},
    {M::Plus, exFto8, 1, false, kExampleNaN, 0, 9, 0, 0},
    {M::Plus, exF, 1, true, bitsF(0x3DCCCCCD), 0, 9, 0, bitsF(0x3DCCCCD0)},
    {M::Plus, exF, 1, true, 1e-10, 0, 9, 0, 0.0},
    {M::Plus, exFto16, 1, false, 0.5, 0, 9, 0, 32768},
    {M::Plus, exFto16, 1, true, 0.5, 0, 9, 0, 32767},
    {M::Plus, exFto16, 1, false, -0.25, 0, 9, 0, 49152},
    {M::Plus, exFto16, 1, false, 1e10, 0, 9, 0, 0},
    {M::Plus, exFto16, 1, true, 1e10, 0, 9, 0, 65535},
    {M::Plus, exF, 1, false, 1, 1, bitsF(0x34000000), 1, bitsF(0x3F7FFFFF)},
    {M::Plus, exFto8, 1, false, 1, 1, bitsF(0x34000000), 1, 255},

    // ---- plus without clipping
    {M::PlusNoclip, ex8, 1, false, 9, 0, 100, 128, 99},
    {M::PlusNoclip, ex8, 1, false, 100, 128, 9, 0, 99},
    {M::PlusNoclip, ex8, 1, false, 100, 255, 100, 255, 200},
    {M::PlusNoclip, ex8, 1, false, 200, 255, 200, 255, 255},
    {M::PlusNoclip, ex8, 1, true, 200, 255, 100, 255, 45},
    {M::PlusNoclip, ex8, 1, true, 100, 255, 50, 255, 0},
    {M::PlusNoclip, ex8, 1, false, 255, 200, 255, 200, 255},
    {M::PlusNoclip, ex8, 1, false, 200, 128, 200, 128, 255},
    {M::Plus, ex8, 1, false, 200, 128, 200, 128, 217},
    {M::PlusNoclip, ex16, 1, false, 40000, 65535, 40000, 65535, 65535},
    {M::PlusNoclip, exF, 1, false, bitsF(0x3E99999A), 1, 9, 0, bitsF(0x3E999999)},
    {M::PlusNoclip, exF, 1, false, bitsF(0x3DCCCCCD), 1, 9, 0, bitsF(0x3DCCCCD0)},
    {M::PlusNoclip, exFto16, 1, false, bitsF(0x3E99999A), 1, 9, 0, 19660},
};

// ValuesIn takes the length from the array type, so a new row becomes a test with no count to
// update. TEST_P alone only defines the body; without this instantiation no row would run. Tests
// are named Table/BlendModeExamples.GiveTheWorkedSample/N, with N the row index, which is what a
// filter needs to run a single sample.
INSTANTIATE_TEST_SUITE_P(Table, BlendModeExamples, ::testing::ValuesIn(kRows));

} // namespace
