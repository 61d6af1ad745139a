// Weight tables of the kernel rescalers: positions, bases, edge flags and the
// worked weights of the three kernel families.

#include "datastorage/resample/RescaleWeights.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Nuvel::DataStorage;

namespace {

// The families have distinct record types, so this template relies on nothing but a base member.
// That lets the base columns of different families be compared with each other and with a literal
// list.
template <class Record>
std::vector<int> bases(const std::vector<Record>& t)
{
    std::vector<int> out;
    for (const Record& r : t)
        out.push_back(r.base);
    return out;
}

// Keys' kernel for a = -0.75 in double, the reference for the cubic tables.
double keys(double x)
{
    x = std::fabs(x);
    // Both pieces give 0 at x = 1 and the outer one reaches 0 at x = 2, so the curve has no jumps.
    // At 0.5 the value is 0.15625 - 0.5625 + 1 = 0.59375 and at 1.5 it is -0.09375, the numbers
    // the half-sample test expects.
    if (x < 1)
        return 1.25 * x * x * x - 2.25 * x * x + 1;
    if (x < 2)
        return -0.75 * x * x * x + 3.75 * x * x - 6 * x + 3;
    return 0;
}

// Computes sinc(x) * sinc(x / 3) without normalising it: the taps at one fraction do not in
// general add up to 1, so a caller must divide by their sum before comparing with a table.
double lanczos3(double x)
{
    // The formula below would be 0 / 0 here; 1 is its limit.
    if (x == 0)
        return 1;
    if (std::fabs(x) >= 3)
        return 0;
    const double px = M_PI * x;
    return 3 * std::sin(px) * std::sin(px / 3) / (px * px);
}

} // namespace

TEST(RescaleWeights, EmptyDestinationGivesEmptyTable)
{
    // The tables start with three records, so an early return that left the old contents in place
    // would fail here. Zero and negative lengths must behave alike.
    std::vector<ns_BSpline::RescaleWeights> b(3);
    std::vector<ns_Lanczos::RescaleWeights> l(3);
    std::vector<ns_Bicubic::RescaleWeights> c(3);
    for (int dst : {0, -5}) {
        ns_BSpline::calcWeights(b, 10, dst);
        ns_Lanczos::calcWeights(l, 10, dst);
        ns_Bicubic::calcWeights(c, 10, dst);
        EXPECT_TRUE(b.empty());
        EXPECT_TRUE(l.empty());
        EXPECT_TRUE(c.empty());
    }
}

TEST(RescaleWeights, EnlargingFourToTenBases)
{
    std::vector<ns_BSpline::RescaleWeights> b;
    ns_BSpline::calcWeights(b, 4, 10);
    // Positions are (i + 0.5) * 4 / 10 - 0.5, held at 0 from below: record 0 would be -0.3 and
    // becomes 0, record 3 is 0.9, record 4 is 1.3 and record 9 is 3.3. The whole part is the base,
    // the rest the fraction.
    EXPECT_EQ(bases(b), (std::vector<int>{0, 0, 0, 0, 1, 1, 2, 2, 2, 3}));
    const float fracs[] = {0, 0.1f, 0.5f, 0.9f, 0.3f, 0.7f, 0.1f, 0.5f, 0.9f, 0.3f};
    for (int i = 0; i < 10; ++i) {
        // The 1/dstLen position step is not exact in float: compare the
        // weights that the expected fraction gives.
        for (int k = 0; k < 5; ++k)
            EXPECT_NEAR(b[i].weights[k], keys(fracs[i] - (k - 2)), 2e-6) << i << " " << k;
    }
    EXPECT_TRUE(b[9].nearEdge);
    std::vector<ns_Bicubic::RescaleWeights> c;
    ns_Bicubic::calcWeights(c, 4, 10);
    EXPECT_EQ(bases(c), bases(b));
    std::vector<ns_Lanczos::RescaleWeights> l;
    ns_Lanczos::calcWeights(l, 4, 10);
    EXPECT_EQ(bases(l), bases(b));
}

TEST(RescaleWeights, ShrinkingTenToFourBasesAndFractions)
{
    std::vector<ns_BSpline::RescaleWeights> b;
    ns_BSpline::calcWeights(b, 10, 4);
    // The positions are 0.75, 3.25, 5.75 and 8.25. The kernel keeps its width when shrinking: the
    // same five taps are expected as for enlarging, with no stretching by 10 / 4.
    EXPECT_EQ(bases(b), (std::vector<int>{0, 3, 5, 8}));
    const double fracs[] = {0.75, 0.25, 0.75, 0.25};
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 5; ++k)
            EXPECT_FLOAT_EQ(b[i].weights[k], float(keys(fracs[i] - (k - 2))));
}

TEST(RescaleWeights, WholeSamplePositionsSelectOneTapExactly)
{
    // Same length: every fraction is 0.
    std::vector<ns_BSpline::RescaleWeights> b;
    std::vector<ns_Bicubic::RescaleWeights> c;
    std::vector<ns_Lanczos::RescaleWeights> l;
    ns_BSpline::calcWeights(b, 7, 7);
    ns_Bicubic::calcWeights(c, 7, 7);
    ns_Lanczos::calcWeights(l, 7, 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(b[i].base, i);
        // The tap that sits on the base sample differs by family: index 2 of 5 here, index 1 of 4
        // for the bicubic records and index 3 of 7 for Lanczos. Code that applies the weights must
        // start reading at base - 2, base - 1 and base - 3 respectively.
        const float eb[5] = {0, 0, 1, 0, 0};
        const float ec[4] = {0, 1, 0, 0};
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(b[i].weights[k], eb[k]);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(c[i].weights[k], ec[k]);
        // Tolerances are needed for this family alone, because the sine of a multiple of pi is not
        // exactly 0 in floating point.
        EXPECT_NEAR(l[i].weights[3], 1.0f, 1e-6f);
        for (int k : {0, 1, 2, 4, 5, 6})
            EXPECT_NEAR(l[i].weights[k], 0.0f, 2e-7f);
    }
}

TEST(RescaleWeights, HalfSampleFractionWorkedWeights)
{
    // srcLen = 2 * dstLen puts every position at frac 0.5.
    std::vector<ns_BSpline::RescaleWeights> b;
    std::vector<ns_Bicubic::RescaleWeights> c;
    std::vector<ns_Lanczos::RescaleWeights> l;
    ns_BSpline::calcWeights(b, 20, 10);
    ns_Bicubic::calcWeights(c, 20, 10);
    ns_Lanczos::calcWeights(l, 20, 10);
    // The taps lie at distances 2.5, 1.5, 0.5, 0.5 and 1.5, so the first is beyond the kernel and
    // gets 0. The others are -3/32 and 19/32, which float holds exactly, hence the comparison
    // without tolerance.
    const float eb[5] = {0, -0.09375f, 0.59375f, 0.59375f, -0.09375f};
    const float ec[4] = {-0.09375f, 0.59375f, 0.59375f, -0.09375f};
    // The raw kernel gives about 0.60793, -0.13509 and 0.02432 at 0.5, 1.5 and 2.5, which add up
    // to 0.9943 over both sides. Dividing by that sum gives these values.
    const double el[7] = {0, 0.02446, -0.13587, 0.61141, 0.61141, -0.13587, 0.02446};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(b[i].base, 2 * i);
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(b[i].weights[k], eb[k]) << k;
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(c[i].weights[k], ec[k]) << k;
        double sum = 0;
        for (int k = 0; k < 7; ++k) {
            EXPECT_NEAR(l[i].weights[k], el[k], 1e-5) << k;
            sum += l[i].weights[k];
        }
        EXPECT_NEAR(sum, 1.0, 1e-6);
    }
}

TEST(RescaleWeights, QuarterSampleFractionAndNegativeLobesStay)
{
    // 8 -> 2: p = 1.5, 5.5; 16 -> 8 ... use 4 -> 8: p = 0.25 + 0.5 * i - 0.5.
    std::vector<ns_BSpline::RescaleWeights> b;
    ns_BSpline::calcWeights(b, 4, 8);
    // Record 3: p = (3.5 * 4) / 8 - 0.5 = 1.25.
    ASSERT_EQ(b[3].base, 1);
    const float e[5] = {0, -0.10547f, 0.87891f, 0.26172f, -0.03516f};
    for (int k = 0; k < 5; ++k)
        EXPECT_NEAR(b[3].weights[k], e[k], 1e-5) << k;
    // The negative lobes belong to the kernel; clamping them to 0 would change the sum of the
    // weights.
    EXPECT_LT(b[3].weights[1], 0.0f);
    EXPECT_LT(b[3].weights[4], 0.0f);
}

TEST(RescaleWeights, LanczosMatchesTheNormalisedKernel)
{
    std::vector<ns_Lanczos::RescaleWeights> l;
    ns_Lanczos::calcWeights(l, 13, 37);
    for (const auto& r : l) {
        // Recover frac from the table position and compare with the double kernel.
        double sum = 0;
        double ref[7];
        // The index comes from the record's address within the table, so the loop must bind by
        // reference; a copy of the record would have an unrelated address.
        const int i = int(&r - l.data());
        double p = std::max(0.0, (i + 0.5) * 13 / 37 - 0.5);
        const double frac = p - std::floor(p);
        for (int k = 0; k < 7; ++k)
            sum += ref[k] = lanczos3(frac - (k - 3));
        for (int k = 0; k < 7; ++k)
            EXPECT_NEAR(r.weights[k], ref[k] / sum, 5e-6) << i << " " << k;
    }
}

// Expected flags for one base in a source of ten samples. They follow from the taps: base - 2 to
// base + 2, base - 3 to base + 3 and base - 1 to base + 2 must lie in 0..9, which leaves bases
// 2..7, 3..6 and 1..7 unflagged.
struct EdgeCase {
    int base;
    bool bspline, lanczos, bicubic;
};

class RescaleWeightsEdge : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(RescaleWeightsEdge, NearEdgeFlagPerFamily)
{
    // srcLen 10 == dstLen 10 puts record i at base i.
    const EdgeCase e = GetParam();
    std::vector<ns_BSpline::RescaleWeights> b;
    std::vector<ns_Lanczos::RescaleWeights> l;
    std::vector<ns_Bicubic::RescaleWeights> c;
    ns_BSpline::calcWeights(b, 10, 10);
    ns_Lanczos::calcWeights(l, 10, 10);
    ns_Bicubic::calcWeights(c, 10, 10);
    ASSERT_EQ(b[e.base].base, e.base);
    EXPECT_EQ(b[e.base].nearEdge, e.bspline);
    EXPECT_EQ(l[e.base].nearEdge, e.lanczos);
    EXPECT_EQ(c[e.base].nearEdge, e.bicubic);
}

INSTANTIATE_TEST_SUITE_P(Bases, RescaleWeightsEdge,
                         ::testing::Values(EdgeCase{0, true, true, true}, EdgeCase{1, true, true, false},
                                           EdgeCase{2, false, true, false}, EdgeCase{3, false, false, false},
                                           EdgeCase{6, false, false, false}, EdgeCase{7, false, true, false},
                                           EdgeCase{8, true, true, true}, EdgeCase{9, true, true, true}));

TEST(RescaleWeights, SingleDestinationSampleSitsInTheMiddle)
{
    std::vector<ns_BSpline::RescaleWeights> b;
    ns_BSpline::calcWeights(b, 9, 1);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].base, 4); // max(0, 9 / 2 - 0.5) = 4.0
    // The table is reused, so the call must replace the earlier record. A source of one sample
    // cannot hold the neighbouring taps, hence the flag.
    ns_BSpline::calcWeights(b, 1, 1);
    EXPECT_EQ(b[0].base, 0);
    EXPECT_TRUE(b[0].nearEdge);
}

TEST(RescaleWeights, EmptySourceGivesZeroWeightsFlaggedNearEdge)
{
    std::vector<ns_Bicubic::RescaleWeights> c;
    ns_Bicubic::calcWeights(c, 0, 3);
    // The table length follows the destination even without a source. A plain fraction of 0 would
    // have put weight 1 on the base tap, which would select a sample that does not exist.
    ASSERT_EQ(c.size(), 3u);
    for (const auto& r : c) {
        EXPECT_TRUE(r.nearEdge);
        EXPECT_EQ(r.base, 0);
        for (float w : r.weights)
            EXPECT_EQ(w, 0.0f);
    }
}
