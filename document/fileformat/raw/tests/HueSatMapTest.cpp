// Hue, saturation and value maps: colours turned and scaled by the grid
// cell they fall in, on single colours and over a whole plane.

#include "document/fileformat/raw/HueSatMap.h"

#include "datastorage/ChannelSet.h"
#include "datastorage/DataChannel.h"
#include "datastorage/PixelPlane.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Nuvel::Document::FileFormat;
using Nuvel::DataStorage::PixelPlane;
namespace DS = Nuvel::DataStorage;

namespace {

PixelPlane floatRgbPlane(int w, int h)
{
    return PixelPlane(DS::ChannelSet::standardChannels(DS::csRGB, true), DS::ChannelType_float,
                      Nuvel::Detail::SizeT<int>(w, h), PixelPlane::ProfilePtr());
}

struct Colour {
    float r, g, b;
};

Colour mapped(std::uint32_t hues, std::uint32_t sats, std::uint32_t vals, const std::vector<HSBModify>& grid,
              Colour c)
{
    PixelPlane plane = floatRgbPlane(1, 1);
    const std::vector<float> none;
    ProcessingHueSatMap map(plane, hues, sats, vals, grid, none, none);
    map.mapColour(c.r, c.g, c.b);
    return c;
}

std::vector<HSBModify> uniform(std::size_t n, HSBModify e) { return std::vector<HSBModify>(n, e); }

} // namespace

TEST(HueSatMap, SingleColoursTakeTheirCell)
{
    struct Case {
        const char* what;
        std::uint32_t hues, sats, vals;
        std::vector<HSBModify> grid;
        Colour in, out;
    };
    // Entries with saturation index 0 carry the value scale a grey sees.
    std::vector<HSBModify> greyUp(6 * 2, HSBModify{0, 1, 1});
    std::vector<HSBModify> greyMax = greyUp;
    for (int h = 0; h < 6; ++h) {
        greyUp[std::size_t(h) * 2].ValScale = 1.2f;
        greyMax[std::size_t(h) * 2].ValScale = 3.0f;
    }
    const Case cases[] = {
        {"grey brightened", 6, 2, 1, greyUp, {0.5f, 0.5f, 0.5f}, {0.6f, 0.6f, 0.6f}},
        {"grey value limited to 1", 6, 2, 1, greyMax, {0.5f, 0.5f, 0.5f}, {1, 1, 1}},
        {"red turned 60 degrees is yellow", 6, 2, 1, uniform(12, {60, 1, 1}), {1, 0, 0}, {1, 1, 0}},
        {"identity grid", 6, 3, 1, uniform(18, {0, 1, 1}), {0.2f, 0.5f, 0.7f}, {0.2f, 0.5f, 0.7f}},
        {"saturation 0 turns grey at its value", 6, 2, 1, uniform(12, {0, 0, 1}), {0.2f, 0.5f, 0.7f},
         {0.7f, 0.7f, 0.7f}},
        {"blue turned back 240 degrees is red", 4, 2, 1, uniform(8, {-240, 1, 1}), {0, 0, 0.8f}, {0.8f, 0, 0}},
        {"saturation limited to 1", 6, 2, 1, uniform(12, {0, 4, 1}), {0.4f, 0.2f, 0.2f}, {0.4f, 0, 0}},
        {"one hue division", 1, 2, 1, uniform(2, {120, 1, 1}), {0.9f, 0.1f, 0.1f}, {0.1f, 0.9f, 0.1f}},
    };
    for (const Case& c : cases) {
        const Colour got = mapped(c.hues, c.sats, c.vals, c.grid, c.in);
        EXPECT_NEAR(got.r, c.out.r, 1e-5f) << c.what;
        EXPECT_NEAR(got.g, c.out.g, 1e-5f) << c.what;
        EXPECT_NEAR(got.b, c.out.b, 1e-5f) << c.what;
    }
}

TEST(HueSatMap, HueBlendsAcrossTheWrapAndValueWeighsItsNeighbours)
{
    // Six hue columns whose hue shift is the column index (degrees): a
    // colour at hue 5.5 (between magenta and red) weighs the last column
    // and the first one half each: shift 2.5 degrees.
    std::vector<HSBModify> grid;
    for (int h = 0; h < 6; ++h)
        for (int s = 0; s < 2; ++s)
            grid.push_back({float(h), 1, 1});
    // r = 1, b = 0.5, g = 0: hue (g - b) / d + 6 = 5.5, saturation 1.
    Colour c = mapped(6, 2, 1, grid, {1, 0, 0.5f});
    const float h = 5.5f + 2.5f / 60.0f; // sector 5: (v, p, q)
    const float f = h - 5.0f;
    EXPECT_NEAR(c.r, 1.0f, 1e-6f);
    EXPECT_NEAR(c.g, 0.0f, 1e-6f);
    EXPECT_NEAR(c.b, 1.0f - f, 1e-5f);

    // Two value divisions: value index 0 scales value by 1, index 1 by 2;
    // a grey of value 0.25 weighs them 0.75 and 0.25: factor 1.25.
    std::vector<HSBModify> valued;
    for (int v = 0; v < 2; ++v)
        for (int hh = 0; hh < 6; ++hh)
            for (int s = 0; s < 2; ++s)
                valued.push_back({0, 1, v == 0 ? 1.0f : 2.0f});
    c = mapped(6, 2, 2, valued, {0.25f, 0.25f, 0.25f});
    EXPECT_NEAR(c.r, 0.3125f, 1e-6f);
    EXPECT_NEAR(c.g, 0.3125f, 1e-6f);
    EXPECT_NEAR(c.b, 0.3125f, 1e-6f);
}

TEST(HueSatMap, OutOfRangeColoursStayInsideTheGrid)
{
    // Negative, huge and non-finite samples neither read outside the grid
    // (the sanitizer build would see it) nor come out as NaN.
    std::vector<HSBModify> grid;
    for (int v = 0; v < 3; ++v)
        for (int h = 0; h < 4; ++h)
            for (int s = 0; s < 3; ++s)
                grid.push_back({10, 1.1f, 0.9f});
    // (Beyond the range of an int: the grid coordinates too, which take
    // the last cell.)
    const Colour odd[] = {{-1, -2, -0.5f}, {40, 3, 1},           {NAN, 0.1f, 0.2f}, {0, 0, 0}, {-0.1f, 0.5f, 0.2f},
                          {3e9f, 1.5e9f, 0}, {1e30f, 2e29f, 1e29f}, {-3e9f, -1e30f, -2e30f}};
    for (Colour c : odd) {
        const bool finiteIn = std::isfinite(c.r);
        const Colour got = mapped(4, 3, 3, grid, c);
        if (finiteIn) {
            EXPECT_TRUE(std::isfinite(got.r) && std::isfinite(got.g) && std::isfinite(got.b));
        }
    }
    EXPECT_FALSE(ProcessingHueSatMap::validGrid(6, 1, 1, 6));
    EXPECT_FALSE(ProcessingHueSatMap::validGrid(0, 2, 1, 0));
    EXPECT_FALSE(ProcessingHueSatMap::validGrid(6, 2, 1, 11));
    EXPECT_TRUE(ProcessingHueSatMap::validGrid(6, 2, 1, 12));
    // Divisions whose product wraps in 64 bits to 2 fit no grid of 2.
    EXPECT_FALSE(ProcessingHueSatMap::validGrid(7623851, 2459346, 3935371, 2));
}

TEST(HueSatMap, WholePlaneEqualsColourByColour)
{
    // A plane taller and wider than a tile, mapped from a rectangle that
    // starts inside a tile row: every sample inside equals mapColour of
    // its own colour, every sample outside is untouched.
    const int w = 150, h = 170;
    PixelPlane plane = floatRgbPlane(w, h);
    std::vector<float> c[3];
    for (int k = 0; k < 3; ++k) {
        c[k].resize(std::size_t(w) * h);
        for (int i = 0; i < w * h; ++i)
            c[k][std::size_t(i)] = float((i * (k + 3) * 37) % 1001) / 1000.0f;
    }
    const DS::Channel ids[3] = {DS::chRed, DS::chGreen, DS::chBlue};
    for (int k = 0; k < 3; ++k)
        DS::setData(*plane.channelReadWrite(ids[k]), Nuvel::IRect(0, 0, w, h), c[k].data(),
                    unsigned(w * sizeof(float)));
    std::vector<HSBModify> grid;
    for (int v = 0; v < 2; ++v)
        for (int hh = 0; hh < 8; ++hh)
            for (int s = 0; s < 3; ++s)
                grid.push_back({float(hh * 7 - 20), 0.6f + 0.2f * float(s), 0.8f + 0.3f * float(v)});
    const std::vector<float> none;
    ProcessingHueSatMap map(plane, 8, 3, 2, grid, none, none);
    const Nuvel::IRect rect(10, 30, 140, 160);
    map.processRect(rect);
    std::vector<float> out[3];
    for (int k = 0; k < 3; ++k) {
        out[k].resize(std::size_t(w) * h);
        DS::getData(*plane.channelReadOnly(ids[k]), Nuvel::IRect(0, 0, w, h), out[k].data(),
                    unsigned(w * sizeof(float)));
    }
    int changed = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = std::size_t(y) * w + x;
            float r = c[0][i], g = c[1][i], b = c[2][i];
            const bool inside = x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
            if (inside)
                map.mapColour(r, g, b);
            ASSERT_EQ(out[0][i], r) << x << "," << y;
            ASSERT_EQ(out[1][i], g) << x << "," << y;
            ASSERT_EQ(out[2][i], b) << x << "," << y;
            changed += inside && (r != c[0][i] || g != c[1][i] || b != c[2][i]);
        }
    EXPECT_GT(changed, 1000);
}
