/*
 * Exercises a colour lookup table from sampling to evaluation, comparing its integer results with
 * exact inputs, a floating-point reference or a slower rule. Most grids are filled through
 * Sample3DGrid, which hands a callback the 16-bit inputs of a node and stores the outputs it
 * writes; Eval then interpolates between those nodes. Other tests give the table zero grid points,
 * so that only its copying, matrix, curve or encoding stages act. Random inputs come from
 * generators with fixed seeds, so a failing sample recurs on the next run.
 */
#include "cmm/cLUT.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace Nuvel::CMM;

namespace {

// The cargo is the channel count, passed untouched through Sample3DGrid. The return value of 1
// lets sampling go on; a callback that returns 0 makes Sample3DGrid report failure.
int FillIdentity(const uint16_t* in, uint16_t* out, void* cargo)
{
    int n = *static_cast<int*>(cargo);
    for (int i = 0; i < n; ++i)
        out[i] = in[i];
    return 1;
}

// A smooth nonlinear 3 -> 3 function to sample into grids.
int FillCurvy(const uint16_t* in, uint16_t* out, void*)
{
    for (int i = 0; i < 3; ++i) {
        double v = in[i] / 65535.0;
        // Each output also depends on the next input, so the function cannot be split into
        // per-channel curves. The last factor stays between 0.8 and 1.0, which keeps the result
        // within 65535 and the cast from wrapping.
        out[i] = uint16_t(std::lround(65535.0 * std::pow(v, 1.0 + 0.3 * i) * (0.8 + 0.2 * in[(i + 1) % 3] / 65535.0)));
    }
    return 1;
}

} // namespace

// The parameter selects the interpolation: true for tetrahedral, false for trilinear.
class GridIdentity : public ::testing::TestWithParam<bool> {};

TEST_P(GridIdentity, TwoPointIdentityReproducesInputs)
{
    // Two points per axis store just the eight corners of the cube, so every value in between
    // comes from interpolation alone.
    cLUT lut(2, 3, 3, GetParam());
    int n = 3;
    ASSERT_TRUE(lut.Sample3DGrid(FillIdentity, &n, SamplerFlags()));
    ASSERT_TRUE(lut.IsUsable());
    std::mt19937 rng(1);
    for (int i = 0; i < 5000; ++i) {
        uint16_t in[3] = { uint16_t(rng()), uint16_t(rng()), uint16_t(rng()) }, out[3];
        // The first sample is the top corner, where no node lies beyond the one being read.
        if (i == 0)
            in[0] = in[1] = in[2] = 0xFFFF;
        lut.Eval(in, out);
        // Trilinear is exact; the tetrahedral rounding divides by 0xFFFF
        // instead of 0x10000 and may land one unit above.
        for (int k = 0; k < 3; ++k)
            if (GetParam())
                EXPECT_NEAR(out[k], in[k], 1);
            else
                EXPECT_EQ(out[k], in[k]);
    }
}

INSTANTIATE_TEST_SUITE_P(LUT, GridIdentity, ::testing::Bool());

// The integer interpolators against a double-precision trilinear reference.
TEST(LUT, TrilinearAndTetrahedralNearReference)
{
    for (bool tetra : { false, true }) {
        cLUT lut(17, 3, 3, tetra);
        ASSERT_TRUE(lut.Sample3DGrid(FillCurvy, nullptr, SamplerFlags()));
        std::mt19937 rng(2);
        // The reference reads the LUT's own nodes, not FillCurvy, so the error of sampling a curve
        // into 17 points does not enter the comparison.
        const std::vector<uint16_t>& t = lut.GridTable();
        for (int s = 0; s < 3000; ++s) {
            uint16_t in[3] = { uint16_t(rng()), uint16_t(rng()), uint16_t(rng()) }, out[3];
            lut.Eval(in, out);
            double p[3];
            int k[3];
            for (int i = 0; i < 3; ++i) {
                double pos = in[i] / 65535.0 * 16;
                // At 0xFFFF the position is exactly 16. Holding the cell at 15 gives a fraction of
                // 1, so the upper neighbour, node 16, takes the whole weight and node 17 is never
                // read.
                k[i] = std::min(15, int(pos));
                p[i] = pos - k[i];
            }
            for (int o = 0; o < 3; ++o) {
                double acc = 0;
                for (int c = 0; c < 8; ++c) {
                    // The bits of c pick a corner of the cell: c = 5 is the upper node of the
                    // first and third input and the lower node of the second.
                    int dx = c >> 2 & 1, dy = c >> 1 & 1, dz = c & 1;
                    double w = (dx ? p[0] : 1 - p[0]) * (dy ? p[1] : 1 - p[1]) * (dz ? p[2] : 1 - p[2]);
                    // The first input varies slowest and the outputs are innermost, so one step
                    // along the inputs moves 867, 51 and 3 entries.
                    acc += w * t[size_t(((k[0] + dx) * 17 * 17 + (k[1] + dy) * 17 + (k[2] + dz)) * 3 + o)];
                }
                // Tetrahedral and trilinear differ by the curvature within a cell.
                EXPECT_NEAR(out[o], acc, tetra ? 200 : 3);
            }
        }
    }
}

TEST(LUT, LastNodeReadExactly)
{
    cLUT lut(9, 4, 3);
    int n = 3;
    // The first output is far from linear in its input, so the expected value appears only if the
    // node itself is read with no share of a neighbour.
    auto fill = [](const uint16_t* in, uint16_t* out, void*) -> int {
        out[0] = in[0] ^ 0x1234;
        out[1] = in[3];
        out[2] = 7;
        return 1;
    };
    ASSERT_TRUE(lut.Sample3DGrid(fill, &n, SamplerFlags()));
    const uint16_t in[4] = { 0xFFFF, 0xFFFF, 0, 0xFFFF };
    uint16_t out[3];
    lut.Eval(in, out);
    EXPECT_EQ(out[0], 0xFFFF ^ 0x1234);
    EXPECT_EQ(out[1], 0xFFFF);
    EXPECT_EQ(out[2], 7);
}

TEST(LUT, EmptyStagesCopyAndPad)
{
    // With zero grid points there is no table. Three inputs into four outputs copy the three and
    // set the fourth to 0; the initial 9s show that it is really written.
    cLUT lut;
    lut.Set3DGrid(0, 3, 4);
    ASSERT_TRUE(lut.IsUsable());
    const uint16_t in[4] = { 1, 2, 3, 4 };
    uint16_t out[4] = { 9, 9, 9, 9 };
    lut.Eval(in, out);
    EXPECT_EQ(out[2], 3);
    EXPECT_EQ(out[3], 0);
    cLUT four;
    four.Set3DGrid(0, 4, 1);
    four.Eval(in, out);
    EXPECT_EQ(out[0], 1);
}

TEST(LUT, EncodingStages)
{
    // Identity output curves keep the full evaluator, which runs the
    // encoding stages (alone they count as empty).
    cLUT lut;
    lut.Set3DGrid(0, 3, 3);
    cGammaTable id[3];
    lut.SetLinearTable(2, id);
    lut.SetFlags(lut.Flags() | InputV2ToV4);
    // Going from version 2 to version 4 scales by 257/256: 0xFF00 becomes 0xFFFF and 0x8000
    // becomes 0x8080. 0xFFFF would pass the 16-bit range and is held at the top.
    const uint16_t in[3] = { 0xFF00, 0x8000, 0xFFFF };
    uint16_t out[3];
    lut.Eval(in, out);
    EXPECT_EQ(out[0], 0xFFFF);
    EXPECT_EQ(out[1], 0x8080);
    EXPECT_EQ(out[2], 0xFFFF);
    // SetFlags replaces the whole set, so the input conversion goes off here, and HasOutputCurves
    // has to be named again to keep the curves on.
    lut.SetFlags(HasOutputCurves | OutputV4ToV2);
    const uint16_t w[3] = { 0xFFFF, 0x8080, 0 };
    lut.Eval(w, out);
    EXPECT_EQ(out[0], 0xFF00);
    EXPECT_EQ(out[1], 0x8000);
}

TEST(LUT, MatrixStagesAndFlags)
{
    cLUT lut;
    lut.Set3DGrid(0, 3, 3);
    // A default matrix with a zero offset changes nothing, so the stage is not flagged; an offset
    // alone is enough to flag it.
    lut.SetMatrix(HasMidMatrix, mat33real_t(), vec3real_t());
    EXPECT_FALSE(lut.Flags() & HasMidMatrix);
    lut.SetMatrix(HasMidMatrix, mat33real_t(), vec3real_t(0.25f, 0, 0));
    EXPECT_TRUE(lut.Flags() & HasMidMatrix);
    const uint16_t in[3] = { 0, 0x8000, 0xFFFF };
    uint16_t out[3];
    lut.Eval(in, out);
    EXPECT_NEAR(out[0], 0x4000, 1);
    EXPECT_EQ(out[1], 0x8000);
    EXPECT_EQ(out[2], 0xFFFF);
    // A half matrix halves.
    cLUT half;
    half.Set3DGrid(0, 3, 3);
    half.SetMatrix(mat33real_t::Diagonal(0.5f, 0.5f, 0.5f));
    half.Eval(in, out);
    EXPECT_NEAR(out[2], 0x8000, 1);
}

TEST(LUT, PatchIndex)
{
    cLUT lut(17, 3, 3);
    // Nodes of a 17-point axis are 4095.9375 apart, so 4096 just misses node 1 and counts as
    // between nodes. Only an input exactly on a node yields an index, and the channel count must
    // match the grid's.
    const uint16_t between[3] = { 100, 0, 0 }, corner[3] = { 0xFFFF, 0, 0 }, second[3] = { 4096, 0, 0 };
    EXPECT_EQ(lut.Grid().PatchLUTIndex(between, 3), -1);
    EXPECT_EQ(lut.Grid().PatchLUTIndex(corner, 3), 16 * lut.Grid().Stride(2));
    EXPECT_EQ(lut.Grid().PatchLUTIndex(second, 3), -1);
    EXPECT_EQ(lut.Grid().PatchLUTIndex(corner, 2), -1);
    const uint16_t v[3] = { 1, 2, 3 };
    lut.PatchLUT(corner, v, 3, 3);
    EXPECT_EQ(lut.GridTable()[size_t(16 * lut.Grid().Stride(2)) + 2], 3);
}

TEST(LUT, SampleInspectOnlyLeavesTable)
{
    cLUT lut(5, 3, 3);
    ASSERT_TRUE(lut.Sample3DGrid(FillCurvy, nullptr, SamplerFlags()));
    std::vector<uint16_t> before = lut.GridTable();
    int n = 3;
    // The callback writes identity values, but with SampleInspectOnly they must not reach the
    // table.
    ASSERT_TRUE(lut.Sample3DGrid(FillIdentity, &n, SampleInspectOnly));
    EXPECT_EQ(lut.GridTable(), before);
    auto stop = [](const uint16_t*, uint16_t*, void*) -> int { return 0; };
    EXPECT_FALSE(lut.Sample3DGrid(stop, nullptr, SamplerFlags()));
}

TEST(LUT, UnsupportedShapesAreNotUsable)
{
    cLUT two(5, 2, 3);
    EXPECT_FALSE(two.IsUsable());
    cLUT none;
    EXPECT_FALSE(none.IsUsable());
    uint64_t n;
    // 255 to the 15th power does not fit 64 bits; the size is refused instead of wrapping to a
    // small number.
    EXPECT_FALSE(cLUT::GridSize(255, 15, 15, n));
    EXPECT_TRUE(cLUT::GridSize(33, 3, 3, n));
    EXPECT_EQ(n, 33u * 33 * 33 * 3);
}

// Device RGB -> Lab through a grid, then found back by Newton iteration.
TEST(LUT, ReverseEvaluationFindsDevice)
{
    cLUT lut(17, 3, 3, true);
    auto toLab = [](const uint16_t* in, uint16_t* out, void*) -> int {
        // Linear RGB to XYZ with no tone curve. The rows add up to 0.9643, 1.0 and 0.8251, the D50
        // white, so full device values give a neutral Lab.
        sCIEXYZ xyz(0.4361f * in[0] / 65535.f + 0.3851f * in[1] / 65535.f + 0.1431f * in[2] / 65535.f,
            0.2225f * in[0] / 65535.f + 0.7169f * in[1] / 65535.f + 0.0606f * in[2] / 65535.f,
            0.0139f * in[0] / 65535.f + 0.0971f * in[1] / 65535.f + 0.7141f * in[2] / 65535.f);
        sCIELab lab;
        lab.Set(xyz);
        lab.ToFixed(out);
        return 1;
    };
    ASSERT_TRUE(lut.Sample3DGrid(toLab, nullptr, SamplerFlags()));
    const uint16_t dev[3] = { 30000, 20000, 50000 };
    uint16_t target[3], found[4];
    // The target comes from the same grid, so an exact device solution exists whatever the
    // sampling error.
    lut.Eval(dev, target);
    float err = lut.EvalReverse(target, found, nullptr);
    EXPECT_LT(err, 0.5f);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(found[k], dev[k], 400);
    // A LUT that was never given a shape returns 0 instead of iterating.
    cLUT bad;
    EXPECT_EQ(bad.EvalReverse(target, found, nullptr), 0.f);
}

// Four inputs: the grid's value equals the slow rule it replaces, a
// tetrahedral value in each of the two slices of the first input (found
// with the three-input routine on each slice), then the line between them.
TEST(LUT, FourInputGridEqualsTwoSlices)
{
    std::mt19937 rng(11);
    for (int outputs : { 1, 3, 4, 6 }) {
        for (int points : { 2, 9, 17 }) {
            SCOPED_TRACE(::testing::Message() << outputs << " outputs, " << points << " points");
            cIpol3D g;
            g.Set(points, 4, outputs, true);
            const size_t n = size_t(points) * points * points * points * size_t(outputs);
            std::vector<uint16_t> table(n);
            for (auto& v : table)
                v = uint16_t(rng());
            const int D = points - 1;
            for (int i = 0; i < 20000; ++i) {
                uint16_t in[4];
                // The choice depends on i, not on the channel, so whole samples sit at the top or
                // bottom corner; the others are random.
                for (auto& v : in)
                    v = (i % 7 == 0) ? 0xFFFF : (i % 11 == 0) ? 0 : uint16_t(rng());
                uint16_t fast[16], lo[16], hi[16], slow[16];
                g.Eval4Inputs(in, fast, table.data());
                const uint32_t p = uint32_t(D) * in[0];
                // Rescales from 65535 to 65536 steps, so the high half is the node and the low
                // half the fraction. With 9 points, 0x8000 gives p = 262144 and P = 262148: node
                // 4, fraction 4. 0xFFFF gives 524288: node 8, fraction 0.
                const uint32_t P = p + (p + 0x7FFF) / 0xFFFF;
                // At 0xFFFF the slice is already the last one, so the step of 0 reads it twice
                // rather than running past the table.
                const int k = int(P >> 16), r = int(P & 0xFFFF), step = in[0] == 0xFFFF ? 0 : 1;
                const uint16_t* t0 = table.data() + size_t(k) * g.Stride(3);
                // Skipping the first input leaves three, which walk the grid's inner strides
                // within the slice that t0 points to.
                g.EvalTetrahedral16(in + 1, lo, t0);
                g.EvalTetrahedral16(in + 1, hi, t0 + step * g.Stride(3));
                // The difference is signed and its product with r can exceed 32 bits, hence the
                // 64-bit step; 0x8000 rounds to nearest.
                for (int o = 0; o < outputs; ++o)
                    slow[o] = uint16_t(lo[o] + int((int64_t(hi[o] - lo[o]) * r + 0x8000) >> 16));
                for (int o = 0; o < outputs; ++o)
                    ASSERT_EQ(fast[o], slow[o]) << "output " << o << " at " << in[0] << "," << in[1] << "," << in[2]
                                                << "," << in[3];
            }
        }
    }
}
