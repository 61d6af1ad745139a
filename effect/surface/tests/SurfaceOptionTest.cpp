/*
 * Pins how SurfaceOption compares, holds its values in range and converts to and from its records.
 * Values enter through clamped(), a record tree, a preset or a SurfacePlugin block, and the same
 * value must come out of each; toRecords() covers the way back, with its rounding and record
 * types. With canvas off in both options, equality ignores differing fields, so a comparison says
 * something about the fields only once canvas is on.
 */
#include "effect/surface/SurfaceOption.h"
#include "effect/surface/SurfacePlugin.h"

#include "effect/BasePreset.h"
#include "effect/EffectParams.h"
#include "effect/FourCC.h"
#include "effect/OptionDef.h"
#include "effect/tests/StageRecordTypes.h"
#include "params/ParamTree.h"

#include <boost/property_tree/ptree.hpp>

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <set>
#include <string>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

using namespace Nuvel::Surface;

TEST(Options, SurfaceEquality)
{
    SurfaceOption a, b;
    b.texture.fileName = "x.jpg";
    b.lightX = 3;
    EXPECT_TRUE(a == b); // canvas off in both

    a.canvas = b.canvas = true;
    // Copying a back into b clears the differences made so far, so that each later check varies
    // one field.
    b = a;
    EXPECT_TRUE(a == b);
    b.texture.fileName = "001.JPG";
    EXPECT_FALSE(a == b);

    struct Case { float x, y; bool equal; };
    // The scale has a tolerance: a difference of 0.00001 is equal and one of 0.0001 is not. The
    // light has none as wide, as the 1e-9 step on lightY below shows.
    for (Case c : {Case{1.00001f, 1.00002f, true}, Case{1.0f, 1.0001f, false}}) {
        SurfaceOption::TextureOption t1, t2;
        t1.scale = c.x;
        t2.scale = c.y;
        EXPECT_EQ(t1 == t2, c.equal) << c.x << " " << c.y;
    }
    b = a;
    b.texture.image = QImage(2, 2, QImage::Format_RGB32); // images never compare
    EXPECT_TRUE(a == b);
    b.lightY = a.lightY + 1e-9;
    EXPECT_FALSE(a == b);

    SurfaceOption::TextureOption t;
    // A cleared texture has scale 0, below the smallest held value of 0.10, so it is not a state
    // that clamped() returns.
    t.clear();
    EXPECT_TRUE(t.library);
    EXPECT_TRUE(t.fileName.isEmpty());
    EXPECT_EQ(t.scale, 0.0f);
    EXPECT_EQ(t.mode, 0);
}

namespace {

// One canvas value as the option set holds it.
struct Field
{
    const char* name;
    // Both accessors speak double, so one table can drive float, int and double members. set
    // narrows to the member's type without limiting the value, which leaves the clamping to the
    // code under test.
    std::function<double(SurfaceOption const&)> get;
    std::function<void(SurfaceOption&, double)> set;
};

Field const scale{"scale", [](SurfaceOption const& o) { return double(o.texture.scale); },
                  [](SurfaceOption& o, double v) { o.texture.scale = float(v); }};
Field const mode{"mode", [](SurfaceOption const& o) { return double(o.texture.mode); },
                 [](SurfaceOption& o, double v) { o.texture.mode = int(v); }};
Field const lightX{"lightX", [](SurfaceOption const& o) { return o.lightX; },
                   [](SurfaceOption& o, double v) { o.lightX = v; }};
Field const lightY{"lightY", [](SurfaceOption const& o) { return o.lightY; },
                   [](SurfaceOption& o, double v) { o.lightY = v; }};
Field const brightness{"brightness", [](SurfaceOption const& o) { return double(o.brightness); },
                       [](SurfaceOption& o, double v) { o.brightness = float(v); }};
Field const embossment{"embossment", [](SurfaceOption const& o) { return double(o.embossment); },
                       [](SurfaceOption& o, double v) { o.embossment = float(v); }};
Field const distortion{"distortion", [](SurfaceOption const& o) { return double(o.distortion); },
                       [](SurfaceOption& o, double v) { o.distortion = float(v); }};

} // namespace

// Each canvas value below, at and above each bound: the recorded integer,
// the value it stands for before and after holding. Every entry path gives
// the same option value.
TEST(SurfaceClamping, EveryEntryPathHoldsEveryValueTheSameWay)
{
    // recorded feeds the record, block and preset routes, raw the direct one; both stand for the
    // same value before it is held. Scale, light and embossment are recorded / 100, brightness is
    // 1 - recorded / 150, and distortion is recorded * 0.8, so 51 gives 40.8 and is held at 40.
    struct Case { const char* code; int recorded; double raw, expected; Field const* field; };
    Case const cases[] = {
        {"kFsc", 9, 0.09, 0.10, &scale},           {"kFsc", 10, 0.10, 0.10, &scale},
        {"kFsc", 400, 4.0, 4.0, &scale},           {"kFsc", 401, 4.01, 4.0, &scale},
        {"kFsc", INT_MIN, -2.1e7, 0.10, &scale},
        {"kFgn", -1, -1, 0, &mode},                {"kFgn", 0, 0, 0, &mode},
        {"kFgn", 2, 2, 2, &mode},                  {"kFgn", 3, 3, 2, &mode},
        {"kFpx", -101, -1.01, -1.0, &lightX},      {"kFpx", -100, -1.0, -1.0, &lightX},
        {"kFpx", 100, 1.0, 1.0, &lightX},          {"kFpx", 101, 1.01, 1.0, &lightX},
        {"kFpy", -101, -1.01, -1.0, &lightY},      {"kFpy", 101, 1.01, 1.0, &lightY},
        {"kFba", -1, 1.0 + 1.0 / 150, 1.0, &brightness}, {"kFba", 0, 1.0, 1.0, &brightness},
        {"kFba", 150, 0.0, 0.0, &brightness},      {"kFba", 151, -1.0 / 150, 0.0, &brightness},
        {"kFdf", -1, -0.01, 0.0, &embossment},     {"kFdf", 0, 0.0, 0.0, &embossment},
        {"kFdf", 100, 1.0, 1.0, &embossment},      {"kFdf", 101, 1.01, 1.0, &embossment},
        {"kFds", -1, -0.8, 0.0, &distortion},      {"kFds", 0, 0.0, 0.0, &distortion},
        {"kFds", 50, 40.0, 40.0, &distortion},     {"kFds", 51, 40.8, 40.0, &distortion},
    };
    for (Case const& c : cases) {
        std::uint32_t const code = Nuvel::codeFromString(c.code);
        Nuvel::ParamTree records;
        Nuvel::Effect::addIntegerRecord(records, code, c.recorded);
        Nuvel::Effect::BasePreset preset;
        preset.append(code, QString::number(c.recorded));

        SurfaceOption direct;
        c.field->set(direct, c.raw);
        SurfacePlugin block;
        // Zeroed first, so that bytes loadFrom() may leave alone are known before unloadTo() reads
        // the block.
        std::memset(&block, 0, sizeof block);
        block.loadFrom(records);
        SurfaceOption fromBlock;
        block.unloadTo(fromBlock);

        // The order here gives the path number printed on failure: 0 direct, 1 records, 2 block, 3
        // preset. The values are compared within 1e-6 because a float such as 0.10 is not exactly
        // the double 0.10.
        double const got[] = {c.field->get(direct.clamped()),
                              c.field->get(SurfaceOption::fromRecords(records)),
                              c.field->get(fromBlock),
                              c.field->get(SurfaceOption::fromPreset(preset))};
        for (int path = 0; path < 4; ++path)
            EXPECT_NEAR(got[path], c.expected, 1e-6) << c.code << " = " << c.recorded << ", path " << path;
        // Records and presets give the same bits.
        EXPECT_EQ(SurfaceOption::fromRecords(records).brightness, SurfaceOption::fromPreset(preset).brightness);
        EXPECT_EQ(SurfaceOption::fromRecords(records).texture.scale, SurfaceOption::fromPreset(preset).texture.scale);
    }
}

TEST(SurfaceClamping, NotANumberBecomesTheDefault)
{
    // NaN compares false with both bounds, so a plain range check would let it through. It also
    // differs from itself, so each EXPECT_EQ below fails if one is left.
    float const nan = std::numeric_limits<float>::quiet_NaN();
    SurfaceOption o;
    o.texture.scale = nan;
    o.lightX = double(nan);
    o.brightness = nan;
    o.embossment = nan;
    o.distortion = nan;
    SurfaceOption const held = o.clamped();
    SurfaceOption const d;
    EXPECT_EQ(held.texture.scale, d.texture.scale);
    EXPECT_EQ(held.lightX, d.lightX);
    EXPECT_EQ(held.brightness, d.brightness);
    EXPECT_EQ(held.embossment, d.embossment);
    EXPECT_EQ(held.distortion, d.distortion);
    EXPECT_TRUE(SurfaceOption().clamped() == SurfaceOption());
}

TEST(SurfaceClamping, PresetAndRecordsOfTheSameValuesAgree)
{
    // A whole canvas set, in range and out of it, read both ways.
    struct Value { const char* code; const char* text; };
    // Three values are out of range: 550 is a scale of 5.5 held at 4, 140 is a light of 1.4 held
    // at 1, and -5 is an embossment of -0.05 held at 0. The 51 is in range, a brightness of 1 - 51
    // / 150 = 0.66.
    Value const values[] = {{"kFap", "1"},   {"kFzp", "0"},  {"kFfn", "my canvas.jpg"}, {"kFsc", "550"},
                            {"kFgn", "2"},   {"kFpx", "-30"}, {"kFpy", "140"},        {"kFba", "51"},
                            {"kFdf", "-5"},  {"kFds", "25"}};
    Nuvel::ParamTree records;
    Nuvel::Effect::BasePreset preset;
    for (Value const& v : values) {
        Nuvel::Effect::addTextRecord(records, Nuvel::codeFromString(v.code), v.text);
        preset.append(Nuvel::codeFromString(v.code), QString::fromUtf8(v.text));
    }
    SurfaceOption const a = SurfaceOption::fromRecords(records);
    SurfaceOption const b = SurfaceOption::fromPreset(preset);
    // Compares the fields because canvas is on in both. The fixed values below rule out that both
    // readers are wrong in the same way.
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a.canvas);
    EXPECT_FALSE(a.texture.library);
    EXPECT_EQ(a.texture.fileName, QStringLiteral("my canvas.jpg"));
    EXPECT_EQ(a.texture.scale, 4.0f);
    EXPECT_EQ(a.lightY, 1.0);
    EXPECT_EQ(a.embossment, 0.0f);
}

// The recorded integers round halves up, the canvas products in single
// precision and the light's in double precision: values whose product
// lands on a half in one precision and beside it in the other, a half
// below zero, and each light axis apart from the other.
TEST(SurfaceRecords, IntegersRoundAtTheHalvesInTheirPrecision)
{
    // Brightness 0.37 gives 0.63 * 150 = 94.5 and so 95, and distortion 6 gives 6 / 0.8 = 7.5 and
    // so 8. Halves go up even below zero: a light of -0.125 gives -12.5 and so -12. The same 0.145
    // becomes 15 as a float scale but 14 as a double light, whose product falls just under 14.5.
    // The last row holds ends of the ranges.
    struct Case {
        float scale, brightness, embossment, distortion;
        double lightX, lightY;
        int kFsc, kFba, kFdf, kFds, kFpx, kFpy;
    } const cases[] = {
        // 0.145f x 100 is 14.5 in float (14.4999996 in double); 0.63f x 150
        // is 94.5 in float; distortion 2 gives 2.5.
        {0.145f, 0.37f, 0.145f, 2.0f, 0.125, -0.125, 15, 95, 15, 3, 13, -12},
        {0.125f, 0.25f, 0.125f, 6.0f, -0.375, 0.145, 13, 113, 13, 8, -37, 14},
        {0.14f, 1.0f, 0.0f, 1.0f, 0.145, -0.375, 14, 0, 0, 1, 14, -37},
        {4.0f, 0.0f, 1.0f, 40.0f, -1.0, 1.0, 400, 150, 100, 50, -100, 100},
    };
    for (Case const& c : cases) {
        SurfaceOption o;
        o.canvas = true;
        o.texture.scale = c.scale;
        o.brightness = c.brightness;
        o.embossment = c.embossment;
        o.distortion = c.distortion;
        o.lightX = c.lightX;
        o.lightY = c.lightY;
        Nuvel::ParamTree tree;
        o.toRecords(tree);
        // Returns the first record with the code and checks its type on the way. EXPECT and
        // ADD_FAILURE are used because the ASSERT macros return without a value, which this lambda
        // cannot do. INT_MIN matches no expected number, so a missing record also fails at its
        // caller.
        auto recorded = [&tree](char const* code) {
            for (auto const& record : tree)
                if (record.second.get<std::string>("n") == code) {
                    EXPECT_EQ(record.second.get<std::string>("t"), "long") << code;
                    return record.second.get<int>("v");
                }
            ADD_FAILURE() << "no record " << code;
            return INT_MIN;
        };
        EXPECT_EQ(recorded("kFsc"), c.kFsc) << c.scale;
        EXPECT_EQ(recorded("kFba"), c.kFba) << c.brightness;
        EXPECT_EQ(recorded("kFdf"), c.kFdf) << c.embossment;
        EXPECT_EQ(recorded("kFds"), c.kFds) << c.distortion;
        EXPECT_EQ(recorded("kFpx"), c.kFpx) << c.lightX;
        EXPECT_EQ(recorded("kFpy"), c.kFpy) << c.lightY;
    }
}

// The canvas options' record types (OptionDef.h, which corvanta-host
// checks an action against) are the types the stage writes, every option
// of the set written.
TEST(Options, SurfaceRecordTypesAreTheTypesTheStageWrites)
{
    using namespace Nuvel;
    using namespace Nuvel::Effect;
    SurfaceOption all;
    all.canvas = true;
    all.texture.library = false;
    boost::property_tree::ptree tree;
    all.toRecords(tree);
    // The predicate limits the check to options declared in the surface set.
    Testing::expectRecordsOfTheirDeclaredTypes(tree, [](OptionDef const& option) { return option.set == SurfaceSet; });
}
