// Relief shading of artistic paint and the background gradient: the light,
// the lighting function, the gradient's ramp and colours, and the relief
// pass's compositing, texture wrapping and edge handling.

#include "LayerKindsFixture.h"

#include "document/ArtisticShading.h"

#include <QColor>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace Nuvel;
using namespace Nuvel::Document;
using namespace Nuvel::Document::KindsTesting;
using DataStorage::ColorExchange;

namespace {

const ColorExchange kWhiteShading(QColor(255, 255, 255));
const ColorExchange kGreyShading(QColor(192, 192, 192));

} // namespace

TEST(ArtisticShading, LightIsFiftyDegreesUpFromTheTopLeft)
{
    const float* l = ArtisticLight();
    EXPECT_NEAR(l[0], -0.38302216, 1e-6);
    EXPECT_NEAR(l[1], -0.66341400, 1e-6);
    EXPECT_NEAR(l[2], 0.64278764, 1e-6);
    EXPECT_EQ(l, ArtisticLight()) << "one light for the whole process";
}

TEST(ArtisticShading, ShadeColorTable)
{
    const float* l = ArtisticLight();
    const float flat[3] = { 0, 0, 1 };
    const float towards[3] = { l[0], l[1], l[2] };
    const float away[3] = { -l[0], -l[1], -l[2] };
    struct Case {
        const char* name;
        const float* normal;
        float in[3];
        float out[3];
    } cases[] = {
        // Flat: luminance + (0.64279 - 0.6) / 2; the highlight s^32 = 7.2e-7 is negligible.
        { "flat grey", flat, { 0.5f, 0.5f, 0.5f }, { 0.5213942f, 0.5213942f, 0.5213942f } },
        { "flat black", flat, { 0, 0, 0 }, { 0.0213938f, 0.0213938f, 0.0213938f } },
        { "flat white clamps", flat, { 1, 1, 1 }, { 1, 1, 1 } },
        { "flat red", flat, { 1, 0, 0 }, { 1, 0.0213938f, 0.0213938f } },
        // Facing the light: diffuse 1, luminance + 0.2.
        { "towards the light", towards, { 0.5f, 0.5f, 0.5f }, { 0.7f, 0.7f, 0.7f } },
        // Facing away: no diffuse, no highlight, luminance - 0.3.
        { "away from the light", away, { 0.5f, 0.5f, 0.5f }, { 0.2f, 0.2f, 0.2f } },
        { "away clamps at black", away, { 0.1f, 0.1f, 0.1f }, { 0, 0, 0 } },
    };
    for (const Case& c : cases) {
        float rgb[3] = { c.in[0], c.in[1], c.in[2] };
        ShadeColor(l, c.normal, rgb);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(rgb[i], c.out[i], 2e-5) << c.name << " channel " << i;
    }
}

TEST(ArtisticShading, GradientRampEnds)
{
    struct Case {
        int w, h;
        float t;
        int sx, ex, sy, ey;
    } cases[] = {
        { 100, 100, 0.5f, 49, 99, 49, 99 },  // the default: from the middle to the corner
        { 100, 100, 0.f, 0, 99, 0, 99 },     // the whole plane
        { 100, 100, -0.5f, 0, 50, 0, 50 },   // from the corner to the middle
        { 100, 100, 1.f, 98, 99, 98, 99 },   // the last two columns and rows
        { 100, 100, -1.f, -1, 0, -1, 0 },    // all colour B
        { 1, 16, 0.5f, -1, 0, 7, 15 },       // one pixel wide: a ramp of length 1
        { 64, 32, 0.25f, 16, 63, 8, 31 },
    };
    for (const Case& c : cases) {
        std::unique_ptr<PixelPlane> plane(newRgba(ISize(c.w, c.h)));
        MakeTransitionColors<unsigned char> g(plane.get(), kWhiteShading, kGreyShading, c.t);
        EXPECT_EQ(g.startX(), c.sx) << c.w << "x" << c.h << " t " << c.t;
        EXPECT_EQ(g.endX(), c.ex) << c.w << "x" << c.h << " t " << c.t;
        EXPECT_EQ(g.startY(), c.sy) << c.w << "x" << c.h << " t " << c.t;
        EXPECT_EQ(g.endY(), c.ey) << c.w << "x" << c.h << " t " << c.t;
    }
}

TEST(ArtisticShading, GradientColoursAndNoise)
{
    std::unique_ptr<PixelPlane> plane(newRgba(ISize(128, 128)));
    fillPlane(*plane, plane->rect(), Px{ 1, 2, 3, 77 });
    MakeTransitionColors<unsigned char>(plane.get(), kWhiteShading, kGreyShading, 0.5f).Run(plane->rect());
    // Colour A up to the ramp's start (63, 63): the noise of at most 0.4 rounds away.
    for (DataStorage::Channel c : { DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue })
        for (uint8_t v : channelBytes(*plane, c, IRect(0, 0, 64, 64)))
            ASSERT_EQ(v, 255);
    EXPECT_EQ(pixelAt(*plane, 127, 127), (Px{ 192, 192, 192, 77 })) << "colour B at the end; alpha untouched";
    // Half-way (fx = 1, fy = 0): 223.5 plus noise.
    const Px half = pixelAt(*plane, 127, 63);
    EXPECT_TRUE(half.r == 223 || half.r == 224) << half.r;
    EXPECT_EQ(half.r, half.g) << "one noise value for the three channels";
    EXPECT_EQ(half.r, half.b);
    // Every point within 0.4 + rounding of the ramp.
    const std::vector<uint8_t> red = channelBytes(*plane, DataStorage::chRed, plane->rect());
    bool noisy = false;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const double s = std::min(1.0, std::max(0.0, ((x - 63) / 64.0 + (y - 63) / 64.0) * 0.5));
            const double ideal = 255 * (1 - s) + 192 * s;
            const int v = red[size_t(y) * 128 + size_t(x)];
            ASSERT_LE(std::abs(v - ideal), 0.9 + 1e-3) << x << "," << y;
            noisy = noisy || std::abs(v - std::lround(ideal)) >= 1;
        }
    EXPECT_TRUE(noisy) << "the ramp carries noise";

    // Every render restarts the generator: the same pixels again.
    std::unique_ptr<PixelPlane> again(newRgba(ISize(128, 128)));
    MakeTransitionColors<unsigned char>(again.get(), kWhiteShading, kGreyShading, 0.5f).Run(again->rect());
    EXPECT_EQ(channelBytes(*again, DataStorage::chGreen, again->rect()),
              channelBytes(*plane, DataStorage::chGreen, plane->rect()));
}

TEST(ArtisticShading, GradientAtTransitionOneShowsColourAExceptTheLastRowAndColumn)
{
    std::unique_ptr<PixelPlane> plane(newRgba(ISize(64, 64)));
    MakeTransitionColors<unsigned char>(plane.get(), kWhiteShading, kGreyShading, 1.f).Run(plane->rect());
    EXPECT_EQ(pixelAt(*plane, 62, 62).r, 255);
    EXPECT_EQ(pixelAt(*plane, 63, 0).r, 255);
    const int edge = pixelAt(*plane, 63, 62).r;
    EXPECT_TRUE(edge == 223 || edge == 224) << "half-way at most: " << edge;
    EXPECT_EQ(pixelAt(*plane, 63, 63).r, 192);
}

namespace {

// A 4 x 4 case of the relief pass over a target of one colour.
struct ReliefCase {
    const char* name;
    Px background;
    int paintAlpha;
    bool texture;
    Px expected;
};

Px runRelief(const ReliefCase& c)
{
    const ISize size(4, 4);
    std::unique_ptr<PixelPlane> target(newRgba(size));
    fillPlane(*target, target->rect(), c.background);
    std::unique_ptr<PixelPlane> paint(newRgba(size));
    fillPlane(*paint, paint->rect(), Px{ 128, 128, 128, c.paintAlpha });
    std::unique_ptr<DataChannel> heights(newHeights(size, 2.f));
    const uint8_t samples[4] = { 10, 10, 10, 10 };
    const IRect clip = target->rect();
    if (c.texture) {
        MakeVisualData<unsigned char>(clip, ArtisticLight(), 1.f, 0.f, ISize(2, 2), samples, *heights, *paint,
                                      target.get())
            .Run(clip);
    } else {
        MakeVisualData<unsigned char>(clip, ArtisticLight(), *heights, *paint, target.get()).Run(clip);
    }
    return pixelAt(*target, 1, 1);
}

} // namespace

TEST(ArtisticShading, ReliefCompositingTable)
{
    const ReliefCase cases[] = {
        // 128 / 255 + 0.0214 = 0.5234 -> 133.
        { "paint alone takes the shaded paint", Px{ 9, 9, 9, 0 }, 255, false, Px{ 133, 133, 133, 255 } },
        { "opaque paint hides the background", Px{ 100, 150, 200, 255 }, 255, false, Px{ 133, 133, 133, 255 } },
        // (background * 127 + 133 * 128) / 255 in integer steps.
        { "half paint over an opaque background", Px{ 100, 150, 200, 255 }, 128, false, Px{ 116, 141, 166, 255 } },
        { "no paint, no texture: untouched", Px{ 100, 150, 200, 255 }, 0, false, Px{ 100, 150, 200, 255 } },
        // A present texture shades the background with a flat normal even without relief.
        { "texture without relief lights the background", Px{ 100, 150, 200, 255 }, 0, true,
          Px{ 105, 155, 205, 255 } },
        { "texture, no paint, no background: transparent black", Px{ 9, 9, 9, 0 }, 0, true, Px{ 0, 0, 0, 0 } },
        // Half paint over a half background: alpha 128 + 128 - 64 = 192.
        { "half paint over half background", Px{ 100, 100, 100, 128 }, 128, false, Px{ 121, 121, 121, 192 } },
    };
    for (const ReliefCase& c : cases)
        EXPECT_EQ(runRelief(c), c.expected) << c.name << ": got " << runRelief(c).r << "," << runRelief(c).g << ","
                                            << runRelief(c).b << "," << runRelief(c).a;
}

TEST(ArtisticShading, ReliefWritesOnlyInsideTheClip)
{
    const ISize size(8, 8);
    std::unique_ptr<PixelPlane> target(newRgba(size));
    std::unique_ptr<PixelPlane> paint(newRgba(size));
    fillPlane(*paint, paint->rect(), Px{ 128, 128, 128, 255 });
    std::unique_ptr<DataChannel> heights(newHeights(size, 0.f));
    const IRect clip(2, 2, 5, 5);
    MakeVisualData<unsigned char>(clip, ArtisticLight(), *heights, *paint, target.get()).Run(IRect(1, 1, 6, 6));
    EXPECT_EQ(pixelAt(*target, 2, 2), (Px{ 133, 133, 133, 255 }));
    EXPECT_EQ(pixelAt(*target, 4, 4), (Px{ 133, 133, 133, 255 }));
    EXPECT_EQ(pixelAt(*target, 1, 1), (Px{ 0, 0, 0, 0 }));
    EXPECT_EQ(pixelAt(*target, 5, 3), (Px{ 0, 0, 0, 0 }));
}

TEST(ArtisticShading, FlatHeightsShowNoSlopeAtTheRasterEdges)
{
    const ISize size(8, 8);
    std::unique_ptr<PixelPlane> target(newRgba(size));
    std::unique_ptr<PixelPlane> paint(newRgba(size));
    fillPlane(*paint, paint->rect(), Px{ 128, 128, 128, 255 });
    std::unique_ptr<DataChannel> heights(newHeights(size, 5.f));
    MakeVisualData<unsigned char>(target->rect(), ArtisticLight(), *heights, *paint, target.get())
        .Run(target->rect());
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(pixelAt(*target, x, y), (Px{ 133, 133, 133, 255 })) << x << "," << y;
}

TEST(ArtisticShading, HeightSlopeFacingTheLightBrightens)
{
    // Heights rising to the right and downwards: the normal leans towards
    // the top left, where the light comes from.
    const ISize size(8, 8);
    std::unique_ptr<PixelPlane> target(newRgba(size));
    std::unique_ptr<PixelPlane> paint(newRgba(size));
    fillPlane(*paint, paint->rect(), Px{ 128, 128, 128, 255 });
    std::unique_ptr<DataChannel> heights(new DataChannel(size, -3));
    std::vector<float> h(64);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            h[size_t(y * 8 + x)] = 0.5f * float(x + y);
    DataStorage::setData(*heights, heights->rect(), h.data(), 8 * 4);
    MakeVisualData<unsigned char>(target->rect(), ArtisticLight(), *heights, *paint, target.get())
        .Run(target->rect());
    // N = (-1, -1, 1) / sqrt 3: d = (0.38302 + 0.66341 + 0.64279) / 1.73205 = 0.97531;
    // luminance 0.50196 + 0.18766 = 0.68962; s = 2 d Nz - Lz = 0.48339, s^32 ~ 0.
    EXPECT_EQ(pixelAt(*target, 3, 3).r, 176);
    // At the edge the missing neighbour is the centre: half the slope.
    EXPECT_NE(pixelAt(*target, 0, 3).r, 176);
}

TEST(ArtisticShading, TextureCoordinatesWrapAtTheLeftEdge)
{
    // One row of texture: only the last column is raised.
    const uint8_t samples[4] = { 0, 0, 0, 255 };
    std::unique_ptr<PixelPlane> target(newRgba(ISize(4, 1)));
    fillPlane(*target, target->rect(), Px{ 128, 128, 128, 255 });
    MakeVisualData<unsigned char>(target->rect(), ArtisticLight(), 1.f, 255.f, ISize(4, 1), samples, target.get())
        .Run(target->rect());
    // x = 0 reads its left neighbour from the last column: a slope facing
    // away from the light (luminance - 0.3).
    EXPECT_NEAR(pixelAt(*target, 0, 0).r, 51, 1);
    EXPECT_EQ(pixelAt(*target, 1, 0).r, 133) << "flat between two low samples";
    // x = 2 sees the raised column on its right: a slope towards the light.
    EXPECT_NEAR(pixelAt(*target, 2, 0).r, 101, 1);
    EXPECT_EQ(pixelAt(*target, 3, 0).r, 133);
}
