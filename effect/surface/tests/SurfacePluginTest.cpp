/*
 * Checks the parameter block that carries the surface settings between a SurfaceOption and a
 * property tree of records. An option is loaded into a block and unloaded as records, or records
 * are loaded into a block and its fields read. Records hold integers as text under a code, while
 * the block holds scaled values, so the tests pin down the conversion, the limits and what a bad
 * record does. A disabled stage and a block of zero bytes are separate cases: the first brings the
 * defaults back, the second only switches the option off.
 */
#include "effect/surface/SurfacePlugin.h"

#include "params/ParamTree.h"

#include <boost/property_tree/ptree.hpp>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace Nuvel::Surface;

namespace {

boost::property_tree::ptree record(const std::string& code, const std::string& value)
{
    boost::property_tree::ptree r;
    r.put("n", code);
    r.put("v", value);
    return r;
}

SurfacePlugin blockFrom(std::initializer_list<std::pair<std::string, std::string>> records)
{
    boost::property_tree::ptree tree;
    for (const auto& r : records)
        tree.push_back({"", record(r.first, r.second)});
    SurfacePlugin b;
    // Zero bytes give a known start, so a field that no record names reads as zero in the checks.
    std::memset(&b, 0, sizeof b);
    b.loadFrom(tree);
    return b;
}

} // namespace

TEST(SurfacePlugin, DefaultsRecordTheDocumentedIntegers)
{
    SurfaceOption o;
    o.canvas = true;
    SurfacePlugin b;
    b.loadFrom(o);
    boost::property_tree::ptree tree;
    b.unloadTo(tree);
    std::map<std::string, std::string> got;
    for (const auto& r : tree)
        got[r.second.get<std::string>("n")] = r.second.get<std::string>("v");
    // Seven of the ten records are compared by value below; the other three are only counted.
    EXPECT_EQ(got.size(), 10u);
    const std::pair<const char*, const char*> expected[] = {
        {"kFsc", "100"}, {"kFgn", "1"}, {"kFpx", "-55"}, {"kFpy", "-55"}, {"kFba", "51"}, {"kFdf", "25"}, {"kFds", "0"}};
    for (const auto& e : expected) {
        // The tree keeps codes in the form codeAsString gives, so the readable code goes through
        // both conversions before the lookup.
        const std::string key = Nuvel::codeAsString(Nuvel::codeFromString(e.first));
        ASSERT_TRUE(got.count(key)) << e.first;
        EXPECT_EQ(got[key], e.second) << e.first;
    }
}

TEST(SurfacePlugin, DisabledStageRecordsOneValue)
{
    SurfacePlugin b;
    b.loadFrom(SurfaceOption());
    boost::property_tree::ptree tree;
    b.unloadTo(tree);
    ASSERT_EQ(tree.size(), 1u);
    EXPECT_EQ(tree.front().second.get<int>("v"), 0);
    SurfacePlugin back;
    back.loadFrom(tree);
    // Every value of the set it is read into is replaced by the default's
    // (equality of two disabled sets would not look at them).
    SurfaceOption o;
    // The numbers set here differ from the defaults, so one that unloadTo left alone would fail
    // below.
    o.canvas = true;
    o.texture.library = false;
    o.texture.fileName = QStringLiteral("other.png");
    o.texture.scale = 3.0f;
    o.texture.mode = 2;
    o.lightX = 0.5;
    o.lightY = 0.25;
    o.brightness = 0.1f;
    o.embossment = 0.9f;
    o.distortion = 30.0f;
    back.unloadTo(o);
    const SurfaceOption d;
    EXPECT_FALSE(o.canvas);
    EXPECT_EQ(o.texture.library, d.texture.library);
    EXPECT_EQ(o.texture.fileName, d.texture.fileName);
    EXPECT_FLOAT_EQ(o.texture.scale, d.texture.scale);
    EXPECT_EQ(o.texture.mode, d.texture.mode);
    EXPECT_NEAR(o.lightX, d.lightX, 1e-6);
    EXPECT_NEAR(o.lightY, d.lightY, 1e-6);
    EXPECT_NEAR(o.brightness, d.brightness, 1e-6);
    EXPECT_NEAR(o.embossment, d.embossment, 1e-6);
    EXPECT_NEAR(o.distortion, d.distortion, 1e-6);
}

struct ClampCase {
    const char* code;
    const char* value;
    double expected;
    // Index into the got array of HeldInRange; the two orders must stay the same.
    int field; // 0 scale, 1 mode, 2 brightness, 3 distortion, 4 lightX, 5 embossment
};

class SurfacePluginClamp : public ::testing::TestWithParam<ClampCase> {};

TEST_P(SurfacePluginClamp, HeldInRange)
{
    const ClampCase c = GetParam();
    const SurfacePlugin b = blockFrom({{c.code, c.value}});
    const double got[] = {b.scale, double(b.mode), b.brightness, b.distortion, b.lightX, b.embossment};
    EXPECT_NEAR(got[c.field], c.expected, 1e-6);
}

// Values are converted first and then held: scale 5 becomes 0.05 and is raised to 0.10, 1000
// becomes 10 and is cut to 4. The brightness rows run backwards and fit 1 - value / 150, so 51
// gives 0.66 and 200 ends at 0. Distortion is not divided. A code may also be written as a
// hexadecimal number.
INSTANTIATE_TEST_SUITE_P(Table, SurfacePluginClamp,
                         ::testing::Values(ClampCase{"kFsc", "5", 0.10, 0}, ClampCase{"kFsc", "1000", 4.0, 0},
                                           ClampCase{"kFgn", "-3", 0, 1}, ClampCase{"kFgn", "7", 2, 1},
                                           ClampCase{"kFba", "-20", 1.0, 2}, ClampCase{"kFba", "200", 0.0, 2},
                                           ClampCase{"kFba", "51", 0.66, 2}, ClampCase{"kFds", "50", 40.0, 3},
                                           ClampCase{"0x6B467078", "-250", -1.0, 4},
                                           ClampCase{"kFdf", "33", 0.33, 5}));

TEST(SurfacePlugin, BadRecordIsSkippedAndLaterOnesApply)
{
    // The text abc is no number, so scale keeps the 2.5 from 250. Of the two kFap records the
    // later one decides.
    const SurfacePlugin b = blockFrom({{"kFsc", "250"}, {"kFsc", "abc"}, {"kFgn", "0"}, {"kFap", "1"}, {"kFap", "0"}});
    EXPECT_FLOAT_EQ(b.scale, 2.5f);
    EXPECT_EQ(b.mode, 0);
    EXPECT_EQ(b.enabled, 0);
}

TEST(SurfacePlugin, LongNameIsCutAndTerminated)
{
    const std::string name(2000, 'n');
    const SurfacePlugin b = blockFrom({{"kFfn", name}});
    // strlen finds 1023 characters only if a terminator follows them, on the way in from records
    // and from an option alike.
    EXPECT_EQ(std::strlen(b.fileName), 1023u);
    SurfaceOption o;
    o.texture.fileName = QString::fromStdString(name);
    SurfacePlugin c;
    c.loadFrom(o);
    EXPECT_EQ(std::strlen(c.fileName), 1023u);
}

TEST(SurfacePlugin, NeverWrittenBlockOnlyDisables)
{
    SurfacePlugin b;
    // Unlike the block read from a single zero record, this one must not bring defaults into the
    // option.
    std::memset(&b, 0, sizeof b);
    SurfaceOption o;
    o.canvas = true;
    o.embossment = 0.9f;
    o.texture.fileName = QStringLiteral("keep.png");
    b.unloadTo(o);
    EXPECT_FALSE(o.canvas);
    EXPECT_FLOAT_EQ(o.embossment, 0.9f);
    EXPECT_EQ(o.texture.fileName, QStringLiteral("keep.png"));
}

TEST(SurfacePlugin, RoundTripThroughTheBlock)
{
    SurfaceOption o;
    o.canvas = true;
    o.texture.library = false;
    // The name has a letter outside ASCII, so the block's char array has to hold an encoding that
    // reads back unchanged.
    o.texture.fileName = QStringLiteral("/tmp/T\u00e9xture.png");
    o.texture.scale = 2.5f;
    o.texture.mode = 2;
    o.lightX = 0.3;
    o.lightY = -0.8;
    o.brightness = 0.4f;
    o.embossment = 0.7f;
    o.distortion = 12.8f;
    SurfacePlugin b;
    b.loadFrom(o);
    SurfaceOption back;
    b.unloadTo(back);
    EXPECT_TRUE(back == o);
}
