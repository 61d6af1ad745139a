/*
 * Checks that option values survive the ways they are stored and read: a parameter tree, its
 * serialized text, and a preset of code and text pairs. Two small builders make a tree or a preset
 * with a single entry, so one value can be fed through several readers and the results compared.
 * The clamping tests push values at and beyond the bounds through four entry paths and expect the
 * same bounded value from each.
 */
#include "effect/BasePreset.h"
#include "effect/EffectParams.h"
#include "effect/FourCC.h"
#include "effect/OilstrOption.h"
#include "effect/OilstrPlugin.h"
#include "effect/OptionDef.h"
#include "effect/tests/StageRecordTypes.h"
#include "params/ParamTree.h"

#include <gtest/gtest.h>

#include <boost/property_tree/ptree.hpp>

#include <climits>
#include <cstdint>
#include <iterator>
#include <set>
#include <string>
#include <vector>

using namespace Nuvel;
using namespace Nuvel::Effect;

namespace {

constexpr std::uint32_t kKey = 0x6B657931; // 'key1'

ParamTree oneRecord(std::uint32_t code, int value)
{
    ParamTree tree;
    addIntegerRecord(tree, code, value);
    return tree;
}

BasePreset onePreset(std::uint32_t code, QString const& value)
{
    BasePreset p;
    p.append(code, value);
    return p;
}

} // namespace

TEST(ParamText, EveryTypeRoundTripsThroughInfo)
{
    ParamTree tree;
    addTextRecord(tree, kKey, "a text with \"quotes\" and\nline");
    addBooleanRecord(tree, 0x626F6F31, true);
    addDoubleRecord(tree, 0x64626C31, 0.1 + 0.2);
    addIntegerRecord(tree, 0x696E7431, -123456);
    const std::string text = serializeParams(tree);
    EXPECT_NE(std::string::npos, text.find("z\n{\n    n key1\n"));
    ParamTree back = parseParams(text);
    ASSERT_EQ(4u, back.size());
    // The records are checked by position, in the order they were added, so a new record above
    // must get its check at the same place below.
    auto it = back.begin();
    EXPECT_EQ("a text with \"quotes\" and\nline", it->second.get<std::string>("v"));
    EXPECT_EQ("TEXT", it->second.get<std::string>("t"));
    EXPECT_EQ(0, it->second.get<int>("f"));
    ++it;
    // The boolean true comes back as the integer 1.
    EXPECT_EQ(1, it->second.get<int>("v"));
    ++it;
    EXPECT_EQ(0.1 + 0.2, it->second.get<double>("v")); // 17 digits: exact
    ++it;
    EXPECT_EQ(-123456, it->second.get<int>("v"));
    // The n field holds the code as four characters, like key1 in the text above; codeFromString
    // turns it back into the number.
    EXPECT_EQ(0x696E7431u, codeFromString(it->second.get<std::string>("n")));
}

TEST(ParamReaders, RecordsAndPresetsGiveTheSameValues)
{
    // The value of one code read from a record and from a preset entry.
    struct Case { const char* text; int integer; bool boolean; };
    for (Case c : {Case{"42", 42, true}, Case{"0", 0, false}, Case{"-7", -7, true}}) {
        ParamTree tree;
        // The number is stored as text, so integer() and boolean() have to convert it; any nonzero
        // value, -7 included, counts as true.
        addTextRecord(tree, fourCC("kOLn"), c.text);
        std::vector<std::string> seen;
        auto collect = [&](std::uint32_t code, ParamValue const& v) {
            EXPECT_EQ(code, fourCC("kOLn"));
            EXPECT_EQ(v.integer(), c.integer) << c.text;
            EXPECT_EQ(v.boolean(), c.boolean) << c.text;
            seen.push_back(v.text());
        };
        readRecords(tree, collect);
        readPreset(onePreset(fourCC("kOLn"), QString::fromLatin1(c.text)), collect);
        // Two entries prove that each reader called the callback exactly once; without this check,
        // a reader that reported nothing would pass.
        EXPECT_EQ(seen, (std::vector<std::string>{c.text, c.text}));
    }
}

// The oil and variation options' record types are the types the oil stage
// writes (OilstrOption::toRecords), every option of the two sets written.
TEST(ParamReaders, OilRecordTypesAreTheTypesTheStageWrites)
{
    ParamTree tree;
    OilstrOption all;
    // Indices 8 to 16 are the kV codes, in the order of the rows table in the clamping test below.
    for (int i = 8; i < 17; ++i)
        all.value(i) = 1; // a variation: its values are written too
    all.toRecords(tree);
    Testing::expectRecordsOfTheirDeclaredTypes(tree, [](OptionDef const& option) { return option.set == OilstrSet || option.set == VaryingSet; });
}

TEST(ParamReaders, PresetSkipsCodesOutsideTheVocabulary)
{
    BasePreset p;
    p.append(fourCC("kOTc"), QStringLiteral("7")); // no such option
    p.append(fourCC("kORg"), QStringLiteral("letters")); // reads as 0, like toInt
    std::vector<std::uint32_t> codes;
    // Starts at -1 so that the final 0 can only come from the callback.
    int region = -1;
    readPreset(p, [&](std::uint32_t code, ParamValue const& v) {
        codes.push_back(code);
        region = v.integer();
    });
    EXPECT_EQ(codes, std::vector<std::uint32_t>{fourCC("kORg")});
    EXPECT_EQ(region, 0);
}

// Every oil and variation value, below, at and above each bound, from each
// way options come in: the option set itself (renderer, parameter block),
// scripting records (also through the record block) and presets.
TEST(OilClamping, EveryEntryPathHoldsEveryValueTheSameWay)
{
    struct Row { const char* code; int minimum, maximum; };
    // Row order is value index order: row i must describe value(i), which the oilValueIndex
    // assertion below enforces before any probe runs.
    Row const rows[] = {
        {"kORg", 1, 10},     {"kOSa", 0, 100},    {"kOLn", 1, 100},    {"kOTh", 1, 20},
        {"kOIn", 0, 50},     {"kOCr", 0, 50},     {"kORm", 1, 10},     {"kOSc", 1, 50},
        {"kVSh", 0, 180},    {"kVSs", 0, 100},    {"kVSl", 0, 100},    {"kVIh", -180, 180},
        {"kVIs", -100, 100}, {"kVIl", -100, 100}, {"kVDa", 0, 100},    {"kVDd", 2, 25},
        {"kVDr", 1, 9999},
    };
    for (int i = 0; i < 17; ++i) {
        Row const& row = rows[i];
        std::uint32_t const code = codeFromString(row.code);
        ASSERT_EQ(oilValueIndex(code), i) << row.code;
        struct Probe { int value, expected; };
        // For kVDd, with bounds 2 and 25, the probes 1 and 26 must give 2 and 25, while 2 and 25
        // stay as they are. INT_MIN and INT_MAX catch arithmetic that overflows before clamping.
        Probe const probes[] = {{INT_MIN, row.minimum}, {row.minimum - 1, row.minimum},
                                {row.minimum, row.minimum}, {row.maximum, row.maximum},
                                {row.maximum + 1, row.maximum}, {INT_MAX, row.maximum}};
        for (Probe p : probes) {
            OilstrOption direct;
            // value(i) takes the number unclamped here; the bound is applied by clamped() below,
            // whereas the other three paths are read without that call.
            direct.value(i) = p.value;
            OilstrPlugin block;
            block.loadFrom(oneRecord(code, p.value));
            int const got[] = {
                direct.clamped().value(i),
                OilstrOption::fromRecords(oneRecord(code, p.value)).value(i),
                block.value(i),
                OilstrOption::fromPreset(onePreset(code, QString::number(p.value))).value(i),
            };
            // The path number in a failure message is the position in got: 0 the option set, 1
            // records, 2 the parameter block, 3 the preset.
            for (int path = 0; path < 4; ++path)
                EXPECT_EQ(got[path], p.expected) << row.code << " = " << p.value << ", path " << path;
        }
    }
}

TEST(OilClamping, OnlyTheGivenValueMoves)
{
    // 99 is above the kOTh maximum of 20, so thickness becomes 20 and the other sixteen values
    // must keep their defaults.
    OilstrOption const o = OilstrOption::fromPreset(onePreset(fourCC("kOTh"), QStringLiteral("99")));
    OilstrOption expected;
    expected.thickness = 20;
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(o.value(i), expected.value(i)) << i;
    // The defaults lie within their bounds, so clamping them changes nothing.
    EXPECT_EQ(OilstrOption().clamped(), OilstrOption());
}
