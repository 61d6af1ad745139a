#include "painting/MaskBuild.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Nuvel {
namespace Document {
namespace Tool {
namespace {

// A brush tool builds its tip as (hardness x size / 200, size / 2).
struct TipCase {
    const char* name;
    float size, hardness, aspect, angleDeg;
    bool ellipse;
    int side, contentWidth, contentHeight;
};

const TipCase kTips[] = {
    {"round 100 hardness 50", 100, 50, 1.0f, 0, true, 104, 100, 100},
    {"round 40 hardness 100", 40, 100, 1.0f, 0, true, 44, 40, 40},
    {"size 1", 1, 50, 1.0f, 0, true, 5, 1, 1},
    {"aspect 0.25", 100, 50, 0.25f, 0, true, 104, 100, 26},
    // Tall: a·w = 100 > 10 gives no feather band, so the partly covered
    // side columns of the flat case stay empty.
    {"aspect 4 (tall)", 100, 50, 4.0f, 0, true, 104, 24, 100},
    {"rectangle turned 30", 100, 50, 1.0f, 30, false, 145, -1, -1},
    {"rectangle upright", 60, 50, 1.0f, 0, false, 64, 60, 60},
};

class TipTable : public ::testing::TestWithParam<TipCase> {};

TEST_P(TipTable, GridSideAndContentBox)
{
    const TipCase& c = GetParam();
    MaskBuild m;
    m.ellipse = c.ellipse;
    m.aspect = c.aspect;
    m.angle = float(c.angleDeg * M_PI / 180.0);
    m.buildMaskForBrush(c.hardness * c.size / 200.0f, c.size / 2.0f);
    EXPECT_EQ(m.type, MaskBuild::Brush);
    EXPECT_EQ(m.width, c.side);
    EXPECT_EQ(m.height, c.side);
    ASSERT_EQ(m.data.size(), size_t(c.side) * size_t(c.side));
    if (c.contentWidth > 0) {
        EXPECT_EQ(m.contentWidth, c.contentWidth);
        EXPECT_EQ(m.contentHeight, c.contentHeight);
    }
    // Every tip is point-symmetric about the grid centre.
    const int s = m.width;
    for (int j = 0; j < s; ++j)
        for (int i = 0; i < s; ++i)
            ASSERT_NEAR(m.at(i, j), m.at(s - 1 - i, s - 1 - j), 1) << c.name << " at " << i << "," << j;
    // The two-sample border stays empty, so the bilinear neighbours of any
    // content sample lie inside the grid.
    for (int k = 0; k < s; ++k) {
        EXPECT_EQ(m.at(k, 0), 0);
        EXPECT_EQ(m.at(0, k), 0);
        EXPECT_EQ(m.at(k, s - 1), 0);
        EXPECT_EQ(m.at(s - 1, k), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Tips, TipTable, ::testing::ValuesIn(kTips));

TEST(MaskBuild, SoftRoundTipFullInsideInnerRadiusZeroOutsideOuterAndMonotone)
{
    MaskBuild m;
    m.buildMaskForBrush(25.0f, 50.0f);
    EXPECT_FLOAT_EQ(m.innerRadius, 25.0f);
    EXPECT_FLOAT_EQ(m.outerRadius, 50.0f);
    const float c = m.width / 2.0f;
    int previous = 65535;
    for (int i = m.width / 2; i < m.width; ++i) {
        const int row = m.width / 2 - 1;
        // Row c - 1 has its pixel centres half a pixel above the grid centre.
        const float r = std::hypot(i + 0.5f - c, 0.5f);
        const int v = m.at(i, row);
        if (r <= 25.0f) {
            EXPECT_EQ(v, 65535) << "radius " << r;
        }
        if (r >= 50.0f) {
            EXPECT_EQ(v, 0) << "radius " << r;
        }
        if (r > 25.0f && r < 50.0f) {
            // The falloff 2t^3 - 3t^2 + 1 with t = (r - 25) / 25.
            const float t = (r - 25.0f) / 25.0f;
            EXPECT_NEAR(v, (2 * t * t * t - 3 * t * t + 1) * 65535.0f, 1.0f) << "radius " << r;
        }
        EXPECT_LE(v, previous);
        previous = v;
    }
}

TEST(MaskBuild, HardTipGetsATwoPixelSoftEdge)
{
    MaskBuild m;
    m.buildMaskForBrush(20.0f, 20.0f);
    ASSERT_EQ(m.width, 44);
    // Pixel centre (40.5, 22.5) at radius hypot(18.5, 0.5) = 18.5068: inner
    // radius 18, width 2, t = 0.2534, F = 0.83993.
    EXPECT_EQ(m.at(40, 22), 55045);
    EXPECT_EQ(m.at(39, 22), 65535); // radius 17.5
    // Radius 19.5 lies in the supersampled band: partly covered.
    EXPECT_GT(m.at(41, 22), 0);
    EXPECT_LT(m.at(41, 22), 55045);
    EXPECT_EQ(m.at(43, 22), 0);
}

TEST(MaskBuild, TinyTipCoversOnlyTheCentre)
{
    MaskBuild m;
    m.buildMaskForBrush(0.25f, 0.5f);
    ASSERT_EQ(m.width, 5);
    int nonZero = 0;
    for (uint16_t v : m.data)
        nonZero += v != 0;
    EXPECT_EQ(nonZero, 1);
    EXPECT_GT(m.at(2, 2), 0);
}

// Below an outer radius of 1 a soft tip is sampled at each pixel's centre,
// with no supersampled band: the profile 2t^3 - 3t^2 + 1 over the band's
// width, which such a tip widens to its whole radius. Size 1 covers its
// centre pixel fully; size 1.98 (outer radius 0.99, beside the radius 1
// where the band starts) has its four centre pixels hypot(0.5, 0.5) from the
// centre.
TEST(MaskBuild, TipsBelowRadiusOneAreSampledAtPixelCentres)
{
    const struct {
        float inner, outer;
        int side, i, j;
        double t;
    } cases[] = {
        {0.25f, 0.5f, 5, 2, 2, 0.0},
        {0.495f, 0.99f, 6, 2, 2, std::hypot(0.5, 0.5) / 0.99},
        {0.495f, 0.99f, 6, 3, 3, std::hypot(0.5, 0.5) / 0.99},
        {0.495f, 0.99f, 6, 2, 3, std::hypot(0.5, 0.5) / 0.99},
    };
    for (const auto& c : cases) {
        MaskBuild m;
        m.buildMaskForBrush(c.inner, c.outer);
        ASSERT_EQ(m.width, c.side) << c.outer;
        const double f = 2 * c.t * c.t * c.t - 3 * c.t * c.t + 1;
        EXPECT_NEAR(m.at(c.i, c.j), f * 65535.0, 1.0) << c.outer << " at " << c.i << "," << c.j;
    }
}

TEST(MaskBuild, FlatEllipseHasItsFociOnTheHorizontalAxis)
{
    MaskBuild m;
    m.aspect = 0.25f;
    m.buildMaskForBrush(25.0f, 50.0f);
    const int c = m.width / 2;
    // Foci at cx +- 48.41: along the major axis the tip reaches radius 50,
    // along the minor one 12.5.
    EXPECT_GT(m.at(c + 48, c), 0);
    EXPECT_EQ(m.at(c + 51, c), 0);
    EXPECT_GT(m.at(c, c + 11), 0);
    EXPECT_EQ(m.at(c, c + 14), 0);
}

TEST(MaskBuild, PenIsHardAndSprayIsAnEmptyFrame)
{
    MaskBuild m;
    m.buildMaskForPen(10.0f);
    EXPECT_EQ(m.type, MaskBuild::Pen);
    for (uint16_t v : m.data)
        ASSERT_TRUE(v == 0 || v == 65535);
    EXPECT_EQ(m.contentWidth, 20);

    m.buildMaskForSpray(10.0f);
    EXPECT_EQ(m.type, MaskBuild::Spray);
    EXPECT_EQ(m.width, 25); // round(20.5) + 4
    EXPECT_EQ(m.contentWidth, 21);
}

struct PlaceCase {
    float x, y;
    int side; // grid side
    int originX, originY, stepX, stepY, w00, w01, w10, w11;
};

const PlaceCase kPlacements[] = {
    // even grid, integer position
    {10.0f, 20.0f, 104, 10, 20, -1, -1, 10000, 0, 0, 0},
    // even grid, half a pixel to the right: two equal neighbours
    {10.5f, 20.0f, 104, 11, 20, 1, -1, 5000, 5000, 0, 0},
    // even grid, quarter pixel each way
    {10.25f, 20.75f, 104, 10, 21, -1, 1, 5625, 1875, 1875, 625},
    // odd grid, integer position: the centre lies half a pixel off
    {10.0f, 20.0f, 5, 10, 20, 1, 1, 2500, 2500, 2500, 2500},
    // odd grid, at a pixel centre
    {10.5f, 20.5f, 5, 10, 20, -1, -1, 10000, 0, 0, 0},
};

class PlaceTable : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceTable, OriginStepsAndWeights)
{
    const PlaceCase& c = GetParam();
    MaskBuild m;
    if (c.side == 5)
        m.buildMaskForBrush(0.25f, 0.5f);
    else
        m.buildMaskForBrush(25.0f, 50.0f);
    ASSERT_EQ(m.width, c.side);
    m.placeMask(c.x, c.y);
    EXPECT_EQ(m.originX, c.originX);
    EXPECT_EQ(m.originY, c.originY);
    EXPECT_EQ(m.stepX, c.stepX);
    EXPECT_EQ(m.stepY, c.stepY);
    EXPECT_EQ(m.w00, c.w00);
    EXPECT_EQ(m.w01, c.w01);
    EXPECT_EQ(m.w10, c.w10);
    EXPECT_EQ(m.w11, c.w11);
}

INSTANTIATE_TEST_SUITE_P(Placements, PlaceTable, ::testing::ValuesIn(kPlacements));

TEST(MaskBuild, PlacedSampleInterpolatesNeighbours)
{
    MaskBuild m;
    m.buildMaskForBrush(20.0f, 20.0f);
    m.placeMask(100.0f, 50.0f);
    // At the dab centre the full grid sample is read.
    EXPECT_EQ(m.sample(100, 50), m.at(22, 22));
    // Half a pixel on: the mean of two neighbours.
    m.placeMask(100.5f, 50.0f);
    const int i = 100 - m.originX + m.width / 2;
    const int j = 50 - m.originY + m.width / 2;
    EXPECT_EQ(m.sample(100, 50), (m.at(i, j) * 5000 + m.at(i + m.stepX, j) * 5000 + 5000) / 10000);
    // Far away: nothing.
    EXPECT_EQ(m.sample(500, 500), 0);
    // A pen reads whole samples only.
    m.buildMaskForPen(5.0f);
    m.placeMask(3.7f, 8.2f);
    EXPECT_EQ(m.stepX, 0);
    EXPECT_EQ(m.w00, 10000);
}

} // namespace
} // namespace Tool
} // namespace Document
} // namespace Nuvel
