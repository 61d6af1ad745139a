// The parameter block as the host hands it over: whatever its fields hold,
// the stages receive values in their ranges.
#include "app/OptionsBlock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>

using namespace Nuvel;

namespace {

// A block as a run with a canvas and a text signature leaves it.
OptionsBlock validBlock()
{
    // Fields not named here keep their defaults, and the ones set lie within their ranges, so a
    // test that spoils one field knows that the others did not cause the result.
    sPluginOption o;
    o.oilstr.thickness = 7;
    o.oilstr.varying.deformAmount = 30;
    o.surface.canvas = true;
    o.surface.embossment = 0.4f;
    o.artsign.enabled = true;
    o.artsign.text.text = QStringLiteral("J. Doe");
    o.artsign.font.size = 24;
    OptionsBlock block;
    // The block is initialised before the options go in, as the fresh block further down is before
    // it is read.
    block.initNew();
    block.setOptions(o);
    block.wantDialog = 0;
    return block;
}

// One way to spoil a block and the check that belongs to it. poke writes the raw field past any
// setter, and check looks at the converted options, so a case covers the whole way from block to
// stage.
struct FieldCase {
    char const* name;
    std::function<void(OptionsBlock&)> poke;
    std::function<void(sPluginOption const&)> check;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FieldCase. Without it a failure would print the bytes of the struct in place of the name.
void PrintTo(FieldCase const& c, std::ostream* os) { *os << c.name; }

// The parameterised cases run under the prefix Fields/, which keeps them apart from the plain test
// of the same suite name at the end.
class BlockOnEntry : public ::testing::TestWithParam<FieldCase> {};

TEST_P(BlockOnEntry, HoldsTheFieldInItsRange)
{
    OptionsBlock block = validBlock();
    GetParam().poke(block);
    // The conversion is where out-of-range fields are brought into range; poke has changed the
    // block itself, and nothing in between corrects it.
    sPluginOption const o = block.options();
    GetParam().check(o);
    // Whatever was out of range, the result is a fixed point of every
    // stage's clamping.
    EXPECT_TRUE(o.oilstr.clamped() == o.oilstr);
    EXPECT_TRUE(o.surface.clamped() == o.surface);
    EXPECT_TRUE(o.artsign.clamped() == o.artsign);
}

// A NaN compares false with every number, so a clamp made of plain comparisons can let it through.
// It gets its own case, which expects the fixed value 0.66 and not an end of the range. At
// namespace scope it can be used in the lambdas without a capture.
float const kNaN = std::numeric_limits<float>::quiet_NaN();

// The oil array follows the option order, so index 3 is the thickness, where 500 becomes 20, and
// index 15 is the warp detail, where 0 becomes 2. The signature size has a gap in its range: -3
// rises to 4, but 0 has a meaning of its own and stays. The last argument turns each name into the
// test's name, so names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Fields, BlockOnEntry,
    ::testing::Values(
        FieldCase{"OilThicknessAbove", [](OptionsBlock& b) { b.oil[3] = 500; },
                  [](sPluginOption const& o) { EXPECT_EQ(o.oilstr.thickness, 20); }},
        FieldCase{"OilRegionBelow", [](OptionsBlock& b) { b.oil[0] = -7; },
                  [](sPluginOption const& o) { EXPECT_EQ(o.oilstr.region, 1); }},
        FieldCase{"WarpDetailZero", [](OptionsBlock& b) { b.oil[15] = 0; },
                  [](sPluginOption const& o) { EXPECT_EQ(o.oilstr.varying.deformDetail, 2); }},
        FieldCase{"CanvasEmbossmentAbove", [](OptionsBlock& b) { b.surface.embossment = 7.5f; },
                  [](sPluginOption const& o) { EXPECT_FLOAT_EQ(o.surface.embossment, 1.0f); }},
        FieldCase{"CanvasBrightnessNaN", [](OptionsBlock& b) { b.surface.brightness = kNaN; },
                  [](sPluginOption const& o) { EXPECT_FLOAT_EQ(o.surface.brightness, 0.66f); }},
        FieldCase{"CanvasLightBelow", [](OptionsBlock& b) { b.surface.lightX = -40.0; },
                  [](sPluginOption const& o) { EXPECT_DOUBLE_EQ(o.surface.lightX, -1.0); }},
        FieldCase{"CanvasModeAbove", [](OptionsBlock& b) { b.surface.mode = 9; },
                  [](sPluginOption const& o) { EXPECT_EQ(o.surface.texture.mode, 2); }},
        FieldCase{"CanvasScaleAbove", [](OptionsBlock& b) { b.surface.scale = 100.0f; },
                  [](sPluginOption const& o) { EXPECT_FLOAT_EQ(o.surface.texture.scale, 4.0f); }},
        FieldCase{"SignatureOpacityAbove", [](OptionsBlock& b) { b.artsign.opacity = 900; },
                  [](sPluginOption const& o) { EXPECT_EQ(o.artsign.opacity, 100); }},
        FieldCase{"SignatureSizeAbove", [](OptionsBlock& b) { b.artsign.size = 5000; },
                  [](sPluginOption const& o) { EXPECT_EQ(o.artsign.font.size, 200); }},
        FieldCase{"SignatureSizeNegative", [](OptionsBlock& b) { b.artsign.size = -3; },
                  [](sPluginOption const& o) { EXPECT_EQ(o.artsign.font.size, 4); }},
        // 0 leaves the size to the picture: kept.
        FieldCase{"SignatureSizeLeftToThePicture", [](OptionsBlock& b) { b.artsign.size = 0; },
                  [](sPluginOption const& o) { EXPECT_EQ(o.artsign.font.size, 0); }},
        FieldCase{"SignatureGlowBelow", [](OptionsBlock& b) { b.artsign.glowSize = -3; },
                  [](sPluginOption const& o) { EXPECT_EQ(o.artsign.text.glowSize, 0); }},
        FieldCase{"SignatureImageScaleAbove", [](OptionsBlock& b) { b.artsign.scale = 1000; },
                  [](sPluginOption const& o) { EXPECT_EQ(o.artsign.image.scale, 200); }}),
    [](::testing::TestParamInfo<FieldCase> const& info) { return std::string(info.param.name); });

// The counterpart to the cases above: a conversion that replaced every field with a default would
// satisfy many of them, but not this.
TEST(BlockOnEntry, ValuesInRangePassUnchanged)
{
    OptionsBlock const block = validBlock();
    sPluginOption const o = block.options();
    EXPECT_EQ(o.oilstr.thickness, 7);
    EXPECT_EQ(o.oilstr.varying.deformAmount, 30);
    EXPECT_FLOAT_EQ(o.surface.embossment, 0.4f);
    EXPECT_EQ(o.artsign.font.size, 24);
    EXPECT_EQ(o.artsign.text.text, QStringLiteral("J. Doe"));
    // Never-written canvas and signature parts: the stages' defaults, off.
    OptionsBlock fresh;
    // No setOptions follows, so what is read comes from the initialised state alone.
    fresh.initNew();
    sPluginOption const d = fresh.options();
    EXPECT_FALSE(d.surface.canvas);
    EXPECT_FALSE(d.artsign.enabled);
    // The whole surface part is compared, so a field that initialisation leaves different from the
    // stage's default fails here even if it lies in range.
    EXPECT_TRUE(d.surface == Surface::SurfaceOption());
}

} // namespace
