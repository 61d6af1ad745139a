// The edge distance field: contour marking, sub-pixel contour points and the
// spread distances against a brute-force search.

#include "document/effects/EdgeDistance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Nuvel::Document;

namespace {

struct FieldForDistance {
    int w, h;
    std::vector<unsigned char> mask;
    std::vector<float> dist;
    bool ok;
};

template <class T>
FieldForDistance computeField(const std::vector<T>& alpha, int w, int h, float thr, int position, float s, int R,
                              int cancel = 0)
{
    FieldForDistance f{w, h, std::vector<unsigned char>(size_t(w) * h, 9), std::vector<float>(size_t(w) * h, -1.0f),
                       false};
    std::atomic<int> flag(cancel);
    f.ok = EdgeDistance::Compute(alpha.data(), f.mask.data(), f.dist.data(), w, h, thr, position, s, R, flag);
    return f;
}

TEST(EdgeDistanceTest, NothingInsideLeavesStartValue)
{
    const std::vector<unsigned char> empty(40 * 30, 0), full(40 * 30, 255);
    for (const auto& c : {std::make_pair(&empty, 0), std::make_pair(&full, 2)}) {
        const FieldForDistance f = computeField(*c.first, 40, 30, 127.5f, c.second, 6.0f, 6);
        EXPECT_TRUE(f.ok);
        for (float d : f.dist)
            ASSERT_EQ(d, 36.0f);
        for (unsigned char m : f.mask)
            ASSERT_NE(m, 2);
    }
    // Position 0: a filled window has contour pixels along its edge.
    const FieldForDistance edge = computeField(full, 40, 30, 127.5f, 0, 6.0f, 6);
    EXPECT_EQ(edge.mask[0], 2);
    EXPECT_EQ(edge.mask[15 * 40 + 39], 2);
    EXPECT_EQ(edge.mask[15 * 40 + 20], 1);
    // The edge pixel's contour point lies half a pixel beyond it (its sample
    // against the 0 beyond the window).
    EXPECT_EQ(edge.dist[15 * 40 + 38], 2.25f);
}

TEST(EdgeDistanceTest, ThinLineHasItsCentreAsContourPoint)
{
    const int w = 21, h = 15;
    std::vector<float> alpha(size_t(w) * h, 0.0f);
    for (int y = 0; y < h; ++y)
        alpha[size_t(y) * w + 10] = 1.0f;
    const FieldForDistance f = computeField(alpha, w, h, 0.5f, 0, 5.0f, 5);
    for (int y = 1; y < h - 1; ++y) {
        ASSERT_EQ(f.mask[size_t(y) * w + 10], 2);
        ASSERT_EQ(f.dist[size_t(y) * w + 10], 0.0f);
    }
    // The end pixels meet the transparent beyond the window half a pixel out.
    EXPECT_EQ(f.dist[10], 0.25f);
    EXPECT_EQ(f.dist[7 * w + 13], 9.0f);
    EXPECT_EQ(f.dist[7 * w + 4], 25.0f); // beyond the reach: start value
}

TEST(EdgeDistanceTest, StraightEdgeGivesDistanceToTheCrossing)
{
    // Opaque up to x = 10, then a sample of 100, then transparent: the
    // threshold 127.5 is crossed between x = 10 and 11 at 10 + 127.5/255.
    const int w = 30, h = 20;
    std::vector<unsigned char> alpha(size_t(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x <= 10; ++x)
            alpha[size_t(y) * w + x] = 255;
    const float crossing = 10.0f + 127.5f / 255.0f;
    const FieldForDistance f = computeField(alpha, w, h, 127.5f, 0, 8.0f, 8);
    // (The window's left edge is a contour too: stay nearer the crossing.)
    for (int y = 9; y <= 11; ++y)
        for (int x = 7; x <= 17; ++x) {
            const float expected = (float(x) - crossing) * (float(x) - crossing);
            ASSERT_NEAR(f.dist[size_t(y) * w + x], expected, 1e-5) << x << "," << y;
        }
    // Position 2 makes the transparent side the inside: the contour moves
    // to x = 11 and its point lies on the same crossing.
    const FieldForDistance outer = computeField(alpha, w, h, 127.5f, 2, 8.0f, 8);
    EXPECT_EQ(outer.mask[10 * w + 11], 2);
    EXPECT_NEAR(outer.dist[10 * w + 14], (14.0f - crossing) * (14.0f - crossing), 1e-5);
}

TEST(EdgeDistanceTest, CornerPointLiesOnTheDiagonal)
{
    // The pixel (5, 5) is the corner of an opaque block; its right and lower
    // neighbours are transparent: crossings at (+0.5, 0) and (0, +0.5).
    const int w = 12, h = 12;
    std::vector<float> alpha(size_t(w) * h, 0.0f);
    for (int y = 0; y <= 5; ++y)
        for (int x = 0; x <= 5; ++x)
            alpha[size_t(y) * w + x] = 1.0f;
    const FieldForDistance f = computeField(alpha, w, h, 0.5f, 0, 4.0f, 4);
    // The foot of the perpendicular onto the line through both: (0.25, 0.25).
    EXPECT_NEAR(f.dist[5 * w + 5], 0.125f, 1e-6);
    EXPECT_NEAR(f.dist[7 * w + 7], 2 * 1.75f * 1.75f, 1e-5);
}

TEST(EdgeDistanceTest, DiscAgainstBruteForce)
{
    // A hard disc: the brute force takes every crossing between an inside
    // pixel and an outside neighbour (midpoints) and finds the nearest.
    const int w = 64, h = 64;
    const float radius = 17.3f, s = 7.0f;
    std::vector<unsigned char> alpha(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            alpha[size_t(y) * w + x] = (x - 31.2f) * (x - 31.2f) + (y - 32.6f) * (y - 32.6f) < radius * radius ? 255 : 0;
    std::vector<std::pair<float, float>> crossings;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!alpha[size_t(y) * w + x])
                continue;
            const int nx[] = {-1, 1, 0, 0}, ny[] = {0, 0, -1, 1};
            for (int k = 0; k < 4; ++k)
                if (!alpha[size_t(y + ny[k]) * w + x + nx[k]])
                    crossings.emplace_back(x + 0.5f * nx[k], y + 0.5f * ny[k]);
        }
    const FieldForDistance f = computeField(alpha, w, h, 127.5f, 0, s, int(s + 0.5f));
    int compared = 0;
    double worstMean = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float best = 1e9f;
            for (const auto& c : crossings)
                best = std::min(best, (x - c.first) * (x - c.first) + (y - c.second) * (y - c.second));
            if (std::sqrt(best) > s - 1.5f)
                continue;
            ++compared;
            // Corner points cut the staircase of midpoints, and a few cells
            // are reached only by a neighbour of the nearest crossing: within
            // half a pixel either way.
            const float ours = std::sqrt(f.dist[size_t(y) * w + x]);
            ASSERT_NEAR(ours, std::sqrt(best), 0.5f) << x << "," << y;
            worstMean += std::abs(ours - std::sqrt(best));
        }
    EXPECT_GT(compared, 1000);
    EXPECT_LT(worstMean / compared, 0.1);
}

TEST(EdgeDistanceTest, SpreadStopsColumnsBeyondTheLimit)
{
    const int w = 10, h = 10;
    std::vector<float> dist(size_t(w) * h, 100.0f);
    EdgeDistance::SpreadEdgeDistance(dist.data(), 0, 0, w, 9, 9, 0.0f, 0.0f, 4.0f);
    EXPECT_EQ(dist[1 * w + 1], 2.0f);
    EXPECT_EQ(dist[2 * w + 1], 5.0f);   // the first value above the limit is still written
    EXPECT_EQ(dist[3 * w + 1], 100.0f); // then the column stops
    // A straight direction has no stop.
    EdgeDistance::SpreadEdgeDistance(dist.data(), 0, 0, w, 9, 0, 0.0f, 0.0f, 4.0f);
    EXPECT_EQ(dist[9], 81.0f);
}

TEST(EdgeDistanceTest, CancelAbandonsTheWindow)
{
    const std::vector<unsigned char> alpha(100, 255);
    const FieldForDistance f = computeField(alpha, 10, 10, 127.5f, 0, 3.0f, 3, 1);
    EXPECT_FALSE(f.ok);
}

} // namespace
