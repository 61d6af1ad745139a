#include "cmm/cGammaTable.h"
#include "cmm/cShaperChain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include <lcms2.h>

#include <cmath>

using namespace Nuvel::CMM;

namespace {
const float kSRGB[5] = { 2.4f, 1.f / 1.055f, 0.055f / 1.055f, 1.f / 12.92f, 0.04045f };
}

TEST(Curve, BuildIdentityAndCap)
{
    const float one = 1.f;
    cGammaTable g;
    g.Build(256, 1, &one);
    ASSERT_EQ(g.Size(), 256u);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(g.Table()[size_t(i)], i * 257);
    EXPECT_EQ(g.Type(), 1);
    EXPECT_EQ(g.Crc(), g.CalcCrc32());
    g.Build(65535, 1, &one);
    EXPECT_EQ(g.Size(), 65530u);
}

TEST(Curve, BuildSRGBAndType2Cutoff)
{
    cGammaTable g;
    g.Build(1024, 4, kSRGB);
    EXPECT_EQ(g.Table().front(), 0);
    EXPECT_EQ(g.Table().back(), 65535);
    EXPECT_EQ(g.Table()[10], uint16_t(std::lround(10.f / 1023.f / 12.92f * 65535.f)));
    const float p2[3] = { 2.f, 1.f, -0.5f };
    g.Build(101, 2, p2);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(g.Table()[size_t(i)], 0);
    EXPECT_GT(g.Table()[60], 0);
}

// A power of a zero base follows powf (0^0 = 1, 0^g infinite for g < 0, so
// full scale), as Little CMS evaluates it; where the formula itself says
// "else 0" (type 4 below its base's zero) a zero base still gives 0. A curv
// tag of one entry 0 is the gamma 0: the constant 1.
TEST(Curve, ZeroBaseFollowsPowf)
{
    struct Case {
        int type;
        float p[7];
        uint16_t first; // entry 0
        uint16_t last;  // entry 255
    };
    const Case cases[] = {
        { 1, { 0.f }, 65535, 65535 },
        { 1, { -1.f }, 65535, 65535 },
        { 1, { 2.2f }, 0, 65535 },
        { -1, { -1.f }, 65535, 65535 },
        { 3, { 0.f, 1.f, 0.f, 0.f }, 65535, 65535 },
        { 4, { 0.f, 1.f, 0.f, 1.f, -1.f }, 0, 65535 },
    };
    for (const Case& c : cases) {
        cGammaTable g;
        g.Build(256, c.type, c.p);
        EXPECT_EQ(g.Table().front(), c.first) << "type " << c.type << " g " << c.p[0];
        EXPECT_EQ(g.Table().back(), c.last) << "type " << c.type << " g " << c.p[0];
    }
    double zero[10] = {};
    cmsToneCurve* ref = cmsBuildParametricToneCurve(nullptr, 1, zero);
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(cmsEvalToneCurve16(ref, 0), 65535);
    cmsFreeToneCurve(ref);
}

struct ParamCase {
    int type;
    float p[7];
};
class ParametricCurve : public ::testing::TestWithParam<ParamCase> {};

// Every parametric type and its inverse against Little CMS (one 16-bit unit
// for the forward curve, three for the inverse).
TEST_P(ParametricCurve, MatchesLittleCMS)
{
    const ParamCase& c = GetParam();
    cGammaTable g;
    g.Build(4096, c.type, c.p);
    double dp[10] = {};
    for (int i = 0; i < 7; ++i)
        dp[i] = c.p[i];
    cmsToneCurve* ref = cmsBuildParametricToneCurve(nullptr, c.type, dp);
    ASSERT_NE(ref, nullptr);
    for (int i = 0; i < 4096; i += 7) {
        int ours = g.Table()[size_t(i)];
        int theirs = cmsEvalToneCurveFloat(ref, float(i) / 4095.f) * 65535.f + 0.5f;
        theirs = std::min(65535, std::max(0, theirs));
        EXPECT_LE(std::abs(ours - theirs), 1) << "entry " << i;
    }
    cGammaTable rev = g.Reverse(4096);
    EXPECT_EQ(rev.Type(), -c.type);
    cmsToneCurve* rref = cmsReverseToneCurve(ref);
    for (int i = 0; i < 4096; i += 13) {
        uint16_t in = uint16_t(std::lround(i * 65535.0 / 4095));
        EXPECT_LE(std::abs(rev.Eval(in) - cmsEvalToneCurve16(rref, in)), 3) << "entry " << i;
    }
    cmsFreeToneCurve(rref);
    cmsFreeToneCurve(ref);
}

INSTANTIATE_TEST_SUITE_P(Curve, ParametricCurve,
    ::testing::Values(ParamCase{ 1, { 2.2f } }, ParamCase{ 2, { 2.2f, 1.1f, -0.1f } },
        ParamCase{ 3, { 2.4f, 0.95f, 0.05f, 0.1f } }, ParamCase{ 4, { 2.4f, 1.f / 1.055f, 0.055f / 1.055f, 1.f / 12.92f, 0.04045f } },
        ParamCase{ 5, { 2.4f, 1.f / 1.055f, 0.055f / 1.055f, 1.f / 12.92f, 0.04045f, 0.01f, 0.01f } },
        // Different offsets of the two segments (e above, f below d), joined at d.
        ParamCase{ 5, { 2.4f, 0.9f, 0.05f, 0.5f, 0.1f, 0.071f, 0.03f } }));

TEST(Curve, CrcOfKnownBytes)
{
    // "abc" through the same bit-serial register.
    uint32_t reg = 0xFFFFFFFFu;
    for (unsigned char byte : { 'a', 'b', 'c' })
        for (int bit = 7; bit >= 0; --bit) {
            uint32_t top = reg & 0x80000000u;
            reg = (reg << 1) | ((byte >> bit) & 1u);
            if (top)
                reg ^= 0x04C11DB7u;
        }
    EXPECT_EQ(~reg, 0x48FAE09Cu);
}

// The curve's checksum (a table a byte at a time) against the bit-serial
// register above, over the bytes it covers: type, the ten parameters,
// the entry count (each least significant byte first), then the entries.
TEST(Curve, CrcEqualsTheBitSerialRegister)
{
    auto serial = [](const cGammaTable& c) {
        uint32_t reg = 0xFFFFFFFFu;
        auto byte = [&reg](uint8_t b) {
            for (int bit = 7; bit >= 0; --bit) {
                uint32_t top = reg & 0x80000000u;
                reg = (reg << 1) | ((b >> bit) & 1u);
                if (top)
                    reg ^= 0x04C11DB7u;
            }
        };
        auto u32 = [&byte](uint32_t v) {
            for (int i = 0; i < 4; ++i)
                byte(uint8_t(v >> (8 * i)));
        };
        u32(uint32_t(c.Type()));
        for (int i = 0; i < 10; ++i) {
            uint32_t bits;
            std::memcpy(&bits, &c.Params()[i], 4);
            u32(bits);
        }
        u32(uint32_t(c.Table().size()));
        for (uint16_t v : c.Table()) {
            byte(uint8_t(v));
            byte(uint8_t(v >> 8));
        }
        return ~reg;
    };
    std::mt19937 rng(7);
    for (size_t n : { size_t(2), size_t(3), size_t(256), size_t(4096) }) {
        std::vector<uint16_t> t(n);
        for (auto& v : t)
            v = uint16_t(rng());
        cGammaTable c;
        c.SetTable(t);
        c.UpdateCrc();
        EXPECT_EQ(c.Crc(), serial(c)) << n;
    }
    const float srgb[5] = { 2.4f, 1.f / 1.055f, 0.055f / 1.055f, 1.f / 12.92f, 0.04045f };
    cGammaTable p;
    p.Build(4096, 4, srgb);
    EXPECT_EQ(p.Crc(), serial(p));
    EXPECT_TRUE(p.IsParametricIntact());
}

TEST(Curve, SmoothedCurveReversesNumerically)
{
    cGammaTable g;
    g.Build(256, 4, kSRGB);
    // A bumpy table is smoothed; the formula no longer describes it.
    g.Table()[100] += 600;
    EXPECT_TRUE(g.Smooth(1.f));
    EXPECT_FALSE(g.IsParametricIntact());
    cGammaTable r = g.Reverse();
    EXPECT_EQ(r.Type(), 0);
    EXPECT_TRUE(r.IsMonotonic());
    // A linear table has nothing to smooth.
    const float one = 1.f;
    cGammaTable lin;
    lin.Build(256, 1, &one);
    EXPECT_FALSE(lin.Smooth(1.f));
}

// A table is left alone while every entry lies within 3 of the straight
// line, and smoothed from 4 off, one entry up or down, at either end or in
// the middle; up to 4096 entries are smoothed, more are refused.
TEST(Curve, SmoothingStartsFourOffTheLineAndStopsAboveFourThousandEntries)
{
    struct Case {
        int n, at, offset;
        bool smoothed;
    } const cases[] = {
        {256, 100, 3, false}, {256, 100, -3, false}, {256, 100, 4, true},  {256, 100, -4, true},
        {256, 0, 3, false},   {256, 0, 4, true},     {256, 255, -3, false}, {256, 255, -4, true},
        // A gamma 1.5 curve (offset 0: far from the line everywhere).
        {4096, 0, 0, true}, {4097, 0, 0, false}, {4, 0, 0, true},
    };
    for (const Case& c : cases) {
        std::vector<uint16_t> table(size_t(c.n));
        for (int i = 0; i < c.n; ++i) {
            const double x = double(i) / double(c.n - 1);
            table[size_t(i)] = uint16_t(std::lround((c.offset == 0 ? std::pow(x, 1.5) : x) * 65535.0));
        }
        table[size_t(c.at)] = uint16_t(int(table[size_t(c.at)]) + c.offset);
        cGammaTable g;
        g.SetTable(table);
        EXPECT_EQ(g.Smooth(1.f), c.smoothed) << c.n << " entries, " << c.offset << " at " << c.at;
    }
}

TEST(Curve, InterpolationEnds)
{
    cGammaTable g;
    g.Build(33, 1, kSRGB);
    cLinearIpol1D ip(33);
    EXPECT_EQ(ip.Eval016(0xFFFF, g.Data()), g.Table().back());
    EXPECT_EQ(ip.Eval016(0, g.Data()), g.Table().front());
    const float one = 1.f;
    cGammaTable id;
    id.Build(256, 1, &one);
    cLinearIpol1D ip256(256);
    // The search may step over an exact hit and land one node-width fraction
    // away; it never strays further.
    for (int v = 0; v < 65536; v += 97)
        EXPECT_LE(std::abs(ip256.EvalReverse016(uint16_t(v), id.Data()) - v), 2);
    std::vector<uint16_t> zeros = { 0, 0, 0, 0, 20000, 40000, 65535 };
    cLinearIpol1D ipz(7);
    EXPECT_EQ(ipz.EvalReverse016(0, zeros.data()), 0);
}

// The double-precision inverse of a sampled curve (the grid sampler's) is
// Little CMS's reversal of the same table: on a run at the start (a Cineon
// log curve's codes below its black) the run's last entry, so that the
// inverse stays continuous with the values above it; inside, the segment
// that holds the value. At the top value of a table with a run there, the
// run's first entry, as our 16-bit reversal (Little CMS takes the end).
TEST(Curve, TheExactInverseIsLittleCmsReversalAtTheRunsAndInside)
{
    const std::vector<std::vector<uint16_t>> tables = {
        { 0, 0, 0, 0, 7, 29, 52, 20000, 40000, 65535 },        // a run of zeros
        { 1000, 1000, 1000, 5000, 30000, 65535, 65535, 65535 }, // a run above 0 at the start, one at the top
        { 0, 300, 9000, 30000, 65535 },                          // no run
        { 0, 0, 65535 },                                         // a run of two and one step
    };
    for (const std::vector<uint16_t>& t : tables) {
        cGammaTable ours;
        ours.SetTable(t);
        cmsToneCurve* curve = cmsBuildTabulatedToneCurve16(nullptr, cmsUInt32Number(t.size()), t.data());
        // Little CMS's reversal, sampled at n values y_i = i / (n - 1): each
        // entry is its inverse at y_i to the 16-bit rounding
        const int n = 32768;
        cmsToneCurve* reversed = cmsReverseToneCurveEx(n, curve);
        ASSERT_TRUE(curve && reversed);
        ASSERT_EQ(cmsGetToneCurveEstimatedTableEntries(reversed), cmsUInt32Number(n));
        const cmsUInt16Number* r = cmsGetToneCurveEstimatedTable(reversed);
        int compared = 0;
        for (int i = 0; i < n; i = i < 256 ? i + 1 : (i + 7 < n - 1 ? i + 7 : (i == n - 1 ? n : n - 1))) {
            const double y = i / double(n - 1);
            if (y * 65535.0 < t.front())
                continue; // below the table's range Little CMS keeps its last slope
            size_t top = t.size() - 1;
            while (top > 0 && t[top - 1] == t.back())
                --top;
            const double want = y * 65535.0 >= t.back() && top < t.size() - 1 ? top * 65535.0 / (t.size() - 1) : r[i];
            EXPECT_NEAR(CurveInverse(ours, false, y) * 65535.0, want, 0.51)
                << "table of " << t.size() << " from " << t.front() << ", at " << y * 65535.0;
            ++compared;
        }
        EXPECT_GT(compared, 4000);
        cmsFreeToneCurve(reversed);
        cmsFreeToneCurve(curve);
    }
}

TEST(Curve, EstimateAndSlope)
{
    const float g22 = 2.2f, one = 1.f;
    cGammaTable g;
    g.Build(1024, 1, &g22);
    EXPECT_NEAR(g.Estimate(0.1f), 2.2, 0.01);
    cGammaTable lin;
    lin.Build(256, 1, &one);
    EXPECT_NEAR(lin.Estimate(0.01f), 1.0, 1e-3);

    std::vector<uint16_t> t(49, 1000);
    cGammaTable s;
    s.SetTable(t);
    s.SlopeLimiting();
    EXPECT_EQ(s.Table(), t);
    std::vector<uint16_t> t100(100);
    for (int i = 0; i < 100; ++i)
        t100[size_t(i)] = uint16_t(5000 + i * 600);
    s.SetTable(t100);
    s.SlopeLimiting();
    EXPECT_EQ(s.Table()[0], 0);
    EXPECT_EQ(s.Table()[1], 3100);
    EXPECT_EQ(s.Table()[2], t100[2]);
}

TEST(Curve, SampledCurveLimitsAndEmpty)
{
    cSampledCurve big(4097);
    EXPECT_FALSE(big.Smooth(1.f));
    cGammaTable empty;
    EXPECT_TRUE(empty.IsMonotonic());
    EXPECT_FALSE(empty.HasProperEndpoints());
}

TEST(Curve, JoinOfCurveWithItselfIsIdentity)
{
    cGammaTable g, j;
    g.Build(4096, 4, kSRGB);
    j.Join(g, g);
    for (int i = 0; i < 256; ++i)
        EXPECT_NEAR(j.Table()[size_t(i)], i * 257, 20);
    cGammaTable j2;
    j2.Join(g, g, 256);
    for (int i = 0; i < 256; i += 5)
        EXPECT_NEAR(j2.Table()[size_t(i)], i * 257, 300);
}

TEST(Curve, LabPrelinearization)
{
    cGammaTable t[3];
    cGammaTable::CreateLabPrelinearization(t);
    EXPECT_EQ(t[0].Size(), 257u);
    EXPECT_EQ(t[0].Table()[255], 255 * 257);
    EXPECT_EQ(t[0].Table()[256], 0xFFFF);
    EXPECT_EQ(t[1].Type(), 1);
    EXPECT_EQ(t[2].Table(), t[1].Table());
}

// The 16-bit reversal of a table (the output curve of a curve-and-matrix
// profile, the grid's curves) is Little CMS's reversal of the same table
// (`cmsReverseToneCurveEx`): at a run of zeros at the start (a Cineon log
// curve's codes below its black) the value 0 goes to the run's last entry,
// so that the inverse stays continuous with the values just above 0; at a
// run of full values at the top the values just below it go towards the
// run's first entry. Compared at every entry of reversals of 256 and 4096
// entries, the tables of the log profiles of the outside corpus among them.
TEST(Curve, TheReversalIsLittleCmsReversalAtTheRuns)
{
    struct ReversalCase {
        std::string name;
        std::vector<uint16_t> table;
    };
    std::vector<ReversalCase> cases = {
        { "a run of zeros", { 0, 0, 0, 0, 7, 29, 52, 20000, 40000, 65535 } },
        { "a run at the top", { 0, 300, 9000, 30000, 65535, 65535, 65535 } },
        { "runs at both ends", { 0, 0, 0, 5000, 30000, 60000, 65535, 65535, 65535, 65535 } },
        { "no run", { 0, 300, 9000, 30000, 65535 } },
    };
    // the log curves of icc-profiles-free (scripts/install-deps.sh)
    for (const char* name : { "CineonLog_M.icc", "CineonLog_M_Knee_10.icc", "CineonLog_M_Knee_60.icc" }) {
        const std::string path = std::string("/usr/share/color/icc/") + name;
        cmsHPROFILE p = cmsOpenProfileFromFile(path.c_str(), "r");
        ASSERT_TRUE(p) << path;
        const cmsToneCurve* trc = static_cast<const cmsToneCurve*>(cmsReadTag(p, cmsSigRedTRCTag));
        ASSERT_TRUE(trc) << path;
        const cmsUInt16Number* t = cmsGetToneCurveEstimatedTable(trc);
        cases.push_back({ name, std::vector<uint16_t>(t, t + cmsGetToneCurveEstimatedTableEntries(trc)) });
        cmsCloseProfile(p);
    }
    for (const ReversalCase& c : cases) {
        cGammaTable ours;
        ours.SetTable(c.table);
        cmsToneCurve* curve = cmsBuildTabulatedToneCurve16(nullptr, cmsUInt32Number(c.table.size()), c.table.data());
        ASSERT_TRUE(curve);
        for (const int n : { 256, 4096 }) {
            cmsToneCurve* reversed = cmsReverseToneCurveEx(cmsUInt32Number(n), curve);
            ASSERT_TRUE(reversed);
            const cmsUInt16Number* r = cmsGetToneCurveEstimatedTable(reversed);
            const cGammaTable mine = ours.Reverse(n);
            ASSERT_EQ(mine.Size(), size_t(n));
            // 0 exactly as Little CMS takes it: the last entry of a run of
            // zeros, 0 without one
            EXPECT_NEAR(mine.Table()[0], r[0], 1) << c.name << ", " << n << " entries";
            // every other entry to the search's resolution: twice the
            // inputs of one 16-bit value on the segment that holds it (the
            // segment Little CMS takes, the highest: below a top run the one
            // that ends at the run's first entry) and a sixteenth of an
            // 8-bit level (the search's last step beside a bend of the
            // table, 10 values at a knee of a log curve)
            const int D = int(c.table.size()) - 1;
            size_t first = c.table.size() - 1; // the top run's first entry
            while (first > 0 && c.table[first - 1] == c.table.back())
                --first;
            for (int i = 1; i < n; ++i) {
                const double y = i * 65535.0 / (n - 1);
                int j = D - 1;
                while (j > 0 && !(c.table[size_t(j)] <= y && y <= c.table[size_t(j) + 1]))
                    --j;
                // the full value on a top run: the run's first entry, where
                // Little CMS takes the end (as the exact inverse above)
                const bool topOfRun = y >= c.table.back() && first < c.table.size() - 1;
                if (topOfRun)
                    j = int(first) - 1;
                const double width = 65535.0 / D / std::max(1, c.table[size_t(j) + 1] - c.table[size_t(j)]);
                const double want = topOfRun ? first * 65535.0 / D : double(r[i]);
                EXPECT_NEAR(mine.Table()[size_t(i)], want, 2 * width + 16)
                    << c.name << ", " << n << " entries, entry " << i;
            }
            cmsFreeToneCurve(reversed);
        }
        cmsFreeToneCurve(curve);
    }
}
