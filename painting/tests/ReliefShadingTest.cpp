#include "painting/ReliefShading.h"

#include "datastorage/PixelExchange.h"
#include "datastorage/PixelFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace Nuvel {
namespace {

using DataStorage::DataChannel;
using DataStorage::PixelFormat;
using DataStorage::PixelPlane;

TEST(ReliefShading, LightIsFiftyDegreesFromTheUpperLeft)
{
    const float* L = brushLight();
    EXPECT_NEAR(L[0], -0.38302216f, 1e-6f);
    EXPECT_NEAR(L[1], -0.66341400f, 1e-6f);
    EXPECT_NEAR(L[2], 0.64278764f, 1e-6f);
}

// Lit colours from a double-precision evaluation of the lighting rule (JFIF
// YCbCr, diffuse - 0.65, highlight rho^32), rounded; float arithmetic may
// differ by one.
struct ShadeCase {
    uint8_t r, g, b;
    float gx, gy;
    uint8_t er, eg, eb;
};

const ShadeCase kShades[] = {
    {200, 100, 50, 1.0f, 0.5f, 111, 11, 0},          // facing away: darker, clamped
    {200, 100, 50, -1.0f, -1.5f, 242, 142, 92},      // facing the light
    {10, 200, 240, 0.3f, -0.2f, 6, 196, 236},        // diffuse near 0.65: hardly changed
    {128, 128, 128, -0.5959f, -1.0321f, 173, 173, 173}, // normal along the light
    {128, 128, 128, -0.25f, -0.5f, 226, 226, 226},   // near the mirror direction: highlight
    {60, 90, 160, -0.55f, -1.0f, 105, 135, 205},
    {255, 255, 255, -0.5f, -0.9f, 255, 255, 255},    // clamped at white
    {0, 0, 0, 2.0f, 2.0f, 0, 0, 0},                  // clamped at black
    {90, 45, 200, 0.0f, 0.0f, 90, 45, 200},          // flat: unlit
};

class ShadeTable : public ::testing::TestWithParam<ShadeCase> {};

TEST_P(ShadeTable, LitColour)
{
    const ShadeCase& c = GetParam();
    uint8_t r = c.r, g = c.g, b = c.b;
    shadePaint(brushLight(), c.gx, c.gy, r, g, b);
    EXPECT_NEAR(r, c.er, 1);
    EXPECT_NEAR(g, c.eg, 1);
    EXPECT_NEAR(b, c.eb, 1);
}

INSTANTIATE_TEST_SUITE_P(Shades, ShadeTable, ::testing::ValuesIn(kShades));

struct ComposeCase {
    uint8_t as, ad;
    uint8_t c, cd;
    uint8_t eAlpha, eColour;
};

const ComposeCase kComposes[] = {
    {128, 128, 200, 100, 192, (200 * 128 + (100 * (127 * 128)) / 255) / 192},
    {255, 128, 200, 100, 255, 200}, // opaque paint replaces
    {100, 0, 200, 100, 100, 200},   // over nothing: the paint with its alpha
    {1, 255, 255, 0, 255, (255 * 1 + (0 * (254 * 255)) / 255) / 255},
};

class ComposeTable : public ::testing::TestWithParam<ComposeCase> {};

TEST_P(ComposeTable, IntegerComposition)
{
    const ComposeCase& k = GetParam();
    const uint8_t c[3] = {k.c, k.c, k.c};
    uint8_t cd[3] = {k.cd, k.cd, k.cd};
    uint8_t ad = k.ad;
    composePaint(k.as, c, ad, cd);
    EXPECT_EQ(ad, k.eAlpha);
    EXPECT_EQ(cd[0], k.eColour);
}

INSTANTIATE_TEST_SUITE_P(Composes, ComposeTable, ::testing::ValuesIn(kComposes));

std::vector<uint8_t> shadeRead(const PixelPlane& p)
{
    std::vector<uint8_t> out(size_t(p.width()) * size_t(p.height()) * 4);
    DataStorage::getData(p, p.rect(), out.data(), unsigned(p.width() * 4), PixelFormat::qrgbaFormat());
    return out;
}

// Paint and heights across a tile edge (x = 64) and up to the plane's border.
TEST(ReliefShading, PlaneShadingUsesNeighboursAcrossTilesAndOwnHeightAtTheBorder)
{
    const int w = 70, h = 3;
    PixelPlane paint(PixelFormat::qrgbaFormat(), ISize(w, h), PixelPlane::ProfilePtr());
    PixelPlane out(PixelFormat::qrgbaFormat(), ISize(w, h), PixelPlane::ProfilePtr());
    const uint8_t bgra[4] = {50, 100, 200, 255};
    DataStorage::fill(paint, paint.rect(), bgra, PixelFormat::qrgbaFormat());
    const uint8_t clear[4] = {0, 0, 0, 0};
    DataStorage::fill(out, out.rect(), clear, PixelFormat::qrgbaFormat());
    // Heights rise to the right as x^2 / 100, flat vertically.
    DataChannel heights(ISize(w, h), DataStorage::ChannelType_float);
    std::vector<float> hv(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            hv[size_t(y) * w + size_t(x)] = float(x * x) / 100.0f;
    DataStorage::setData(heights, IRect(0, 0, w, h), hv.data(), unsigned(w * sizeof(float)));

    ASSERT_TRUE(makeVisualData(IRect(0, 0, w, h), brushLight(), heights, paint, out));
    const auto px = shadeRead(out);
    auto expectAt = [&](int x, float gx) {
        uint8_t r = 200, g = 100, b = 50;
        shadePaint(brushLight(), gx, 0.0f, r, g, b);
        const size_t i = size_t(1 * w + x) * 4;
        EXPECT_EQ(px[i + 2], r) << "x " << x;
        EXPECT_EQ(px[i + 1], g) << "x " << x;
        EXPECT_EQ(px[i + 0], b) << "x " << x;
        EXPECT_EQ(px[i + 3], 255);
    };
    auto H = [](int x) { return float(x * x) / 100.0f; };
    expectAt(0, H(0) - H(1));           // left border: own height on the left
    expectAt(63, H(62) - H(64));        // last column of the first tile
    expectAt(64, H(63) - H(65));        // first column of the second tile
    expectAt(w - 1, H(w - 2) - H(w - 1)); // right border
}

TEST(ReliefShading, OnlyPaintedPixelsInsideTheRectangleChange)
{
    PixelPlane paint(PixelFormat::qrgbaFormat(), ISize(8, 8), PixelPlane::ProfilePtr());
    PixelPlane out(PixelFormat::qrgbaFormat(), ISize(8, 8), PixelPlane::ProfilePtr());
    const uint8_t none[4] = {0, 0, 0, 0}, some[4] = {10, 20, 30, 255}, bg[4] = {1, 2, 3, 77};
    DataStorage::fill(paint, paint.rect(), none, PixelFormat::qrgbaFormat());
    DataStorage::fill(paint, IRect(0, 0, 8, 4), some, PixelFormat::qrgbaFormat());
    DataStorage::fill(out, out.rect(), bg, PixelFormat::qrgbaFormat());
    DataChannel heights(ISize(8, 8), DataStorage::ChannelType_float);
    std::vector<float> hv(64, 0.0f);
    DataStorage::setData(heights, IRect(0, 0, 8, 8), hv.data(), 8 * sizeof(float));
    ASSERT_TRUE(makeVisualData(IRect(2, 2, 6, 6), brushLight(), heights, paint, out));
    const auto px = shadeRead(out);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const size_t i = size_t(y * 8 + x) * 4;
            const bool lit = x >= 2 && x < 6 && y >= 2 && y < 4;
            // Flat heights: the paint colour unlit, opaque over the background.
            EXPECT_EQ(px[i + 3], lit ? 255 : 77) << x << "," << y;
            EXPECT_EQ(px[i + 2], lit ? 30 : 3) << x << "," << y;
        }

    // Planes that do not fit are refused.
    PixelPlane small(PixelFormat::qrgbaFormat(), ISize(4, 4), PixelPlane::ProfilePtr());
    EXPECT_FALSE(makeVisualData(IRect(0, 0, 4, 4), brushLight(), heights, paint, small));
    DataChannel bytes(ISize(8, 8), DataStorage::ChannelType_u8);
    EXPECT_FALSE(makeVisualData(IRect(0, 0, 4, 4), brushLight(), bytes, paint, out));
}

// A rectangle taller than a band, starting off the band grid, with seeded
// paint, partly transparent, and bumpy heights: every pixel as a plain
// per-pixel reference lights and composes it (the rows on either side of a
// band's edge read their neighbours across it), and nothing outside.
TEST(ReliefShading, BandsGiveThePixelsOfOnePass)
{
    const int w = 90, h = 3 * kShadeBandRows + 11;
    const IRect rect(3, 5, w - 2, h - 1);
    std::mt19937 random(11);
    std::vector<uint8_t> paintPx(size_t(w) * h * 4), outPx(paintPx.size());
    for (size_t i = 0; i < paintPx.size(); ++i) {
        paintPx[i] = uint8_t(random());
        outPx[i] = uint8_t(random());
    }
    for (size_t i = 3; i < paintPx.size(); i += 4)
        if (random() % 4 == 0)
            paintPx[i] = 0; // unpainted
    std::vector<float> hv(size_t(w) * h);
    for (float& v : hv)
        v = float(random() % 1000) / 100.0f;
    PixelPlane paint(PixelFormat::qrgbaFormat(), ISize(w, h), PixelPlane::ProfilePtr());
    PixelPlane out(PixelFormat::qrgbaFormat(), ISize(w, h), PixelPlane::ProfilePtr());
    DataStorage::setData(paint, paint.rect(), paintPx.data(), unsigned(w * 4), PixelFormat::qrgbaFormat());
    DataStorage::setData(out, out.rect(), outPx.data(), unsigned(w * 4), PixelFormat::qrgbaFormat());
    DataChannel heights(ISize(w, h), DataStorage::ChannelType_float);
    DataStorage::setData(heights, IRect(0, 0, w, h), hv.data(), unsigned(w * sizeof(float)));
    ASSERT_TRUE(makeVisualData(rect, brushLight(), heights, paint, out));
    const auto px = shadeRead(out);

    auto H = [&](int x, int y) {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        return hv[size_t(y) * w + size_t(x)];
    };
    int lit = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = (size_t(y) * w + size_t(x)) * 4;
            uint8_t expected[4] = {outPx[i], outPx[i + 1], outPx[i + 2], outPx[i + 3]};
            if (rect.contains(IPoint(x, y)) && paintPx[i + 3] != 0) {
                // Outside the plane a neighbour reads the pixel's own height.
                const float hc = H(x, y);
                const float hl = x > 0 ? H(x - 1, y) : hc, hr = x + 1 < w ? H(x + 1, y) : hc;
                const float ht = y > 0 ? H(x, y - 1) : hc, hb = y + 1 < h ? H(x, y + 1) : hc;
                uint8_t r = paintPx[i + 2], g = paintPx[i + 1], b = paintPx[i];
                shadePaint(brushLight(), hl - hr, ht - hb, r, g, b);
                const uint8_t c[3] = {r, g, b};
                uint8_t cd[3] = {expected[2], expected[1], expected[0]};
                composePaint(paintPx[i + 3], c, expected[3], cd);
                expected[2] = cd[0];
                expected[1] = cd[1];
                expected[0] = cd[2];
                ++lit;
            }
            for (int c = 0; c < 4; ++c)
                ASSERT_EQ(px[i + size_t(c)], expected[c]) << x << "," << y << " channel " << c;
        }
    EXPECT_GT(lit, (rect.width() * rect.height()) / 2);
}

} // namespace
} // namespace Nuvel
