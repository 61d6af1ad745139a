/*
 * Checks the signature's option set: when two sets count as equal, how numbers are held in range,
 * and which types its records have. The same values are sent in directly, as script records,
 * through the ArtsignPlugin block and as presets, and have to come out alike. Values that may be
 * left to the picture, such as a size of 0 or an invalid colour, must survive this without being
 * replaced by a bound or a default.
 */
#include "effect/signature/ArtsignOption.h"
#include "effect/signature/ArtsignPlugin.h"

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

using namespace Nuvel::Signature;

TEST(Options, ArtsignEqualityLooksAtTheActiveMode)
{
    ArtsignOption a;
    EXPECT_EQ(a.opacity, 100);
    EXPECT_EQ(a.side, 20);
    EXPECT_EQ(a.alignment, 2);
    EXPECT_EQ(a.font.family, QStringLiteral("Arial"));
    EXPECT_EQ(a.text.outlineColor, QColor(255, 255, 255));
    EXPECT_EQ(a.image.scale, 100);

    ArtsignOption b;
    b.text.text = "changed";
    EXPECT_TRUE(a == b); // both off

    a.enabled = b.enabled = true;
    a.useImage = b.useImage = true;
    b.font.family = "Serif";
    // In image mode the font takes no part in the comparison, while the image's file name does.
    EXPECT_TRUE(a == b);
    b.image.fileName = "sig.png";
    EXPECT_FALSE(a == b);

    a.useImage = b.useImage = false;
    // Copying clears the earlier differences, so each check that follows turns on a single changed
    // field.
    b = a;
    b.image.fileName = "other.png";
    EXPECT_TRUE(a == b);
    b.text.color = QColor(1, 0, 0);
    EXPECT_FALSE(a == b);
}

namespace {

// Returns a reference so that one table index can both set a number and read it back. Any index
// beyond 3 means the image scale.
int& field(ArtsignOption& o, int which)
{
    switch (which) {
    case 0: return o.opacity;
    case 1: return o.font.size;
    case 2: return o.font.stretch;
    case 3: return o.text.glowSize;
    default: return o.image.scale;
    }
}

// The cast selects the overload above; without it this function would call itself for ever. Taking
// a const reference also lets it read temporaries such as the result of clamped().
int field(ArtsignOption const& o, int which) { return field(const_cast<ArtsignOption&>(o), which); }

} // namespace

// Each signature number below, at and above each bound, from each way
// options come in: the option set itself, scripting records (also through
// the parameter block) and presets.
TEST(ArtsignClamping, EveryEntryPathHoldsEveryValueTheSameWay)
{
    struct Case { const char* code; int value, expected, field; };
    // Rows sit on each bound and just past it. Size has a gap: 0 stays 0, while -1 and 3 are
    // raised to 4.
    Case const cases[] = {
        {"kSOp", INT_MIN, 1, 0}, {"kSOp", 0, 1, 0},     {"kSOp", 1, 1, 0},
        {"kSOp", 100, 100, 0},   {"kSOp", 101, 100, 0}, {"kSOp", INT_MAX, 100, 0},
        {"kSpS", -1, 4, 1},      {"kSpS", 3, 4, 1},     {"kSpS", 4, 4, 1},
        {"kSpS", 200, 200, 1},   {"kSpS", 201, 200, 1}, {"kSpS", 0, 0, 1}, // 0: left to the picture
        {"kSSr", 49, 50, 2},     {"kSSr", 50, 50, 2},   {"kSSr", 200, 200, 2}, {"kSSr", 201, 200, 2},
        {"kSGS", -1, 0, 3},      {"kSGS", 0, 0, 3},     {"kSGS", 10, 10, 3},   {"kSGS", 11, 10, 3},
        {"kSIs", 9, 10, 4},      {"kSIs", 10, 10, 4},   {"kSIs", 200, 200, 4}, {"kSIs", 201, 200, 4},
    };
    for (Case const& c : cases) {
        std::uint32_t const code = Nuvel::codeFromString(c.code);
        Nuvel::ParamTree records;
        Nuvel::Effect::addBooleanRecord(records, Nuvel::Effect::fourCC("kSap"), true);
        Nuvel::Effect::addIntegerRecord(records, code, c.value);
        Nuvel::Effect::BasePreset preset;
        preset.append(Nuvel::Effect::fourCC("kSap"), QStringLiteral("1"));
        preset.append(code, QString::number(c.value));

        ArtsignOption direct;
        // The raw number goes in unchecked here, and clamped() is what holds it in range below.
        field(direct, c.field) = c.value;
        ArtsignPlugin block;
        block.loadFrom(records);
        ArtsignOption fromBlock;
        block.unloadTo(fromBlock);

        // The position is the path number in a failure message: 0 is clamped(), 1 the records, 2
        // the records through the block, 3 the preset.
        int const got[] = {field(direct.clamped(), c.field), field(ArtsignOption::fromRecords(records), c.field),
                           field(fromBlock, c.field), field(ArtsignOption::fromPreset(preset), c.field)};
        for (int path = 0; path < 4; ++path)
            EXPECT_EQ(got[path], c.expected) << c.code << " = " << c.value << ", path " << path;
    }
}

TEST(ArtsignClamping, RecordsAndPresetsLeaveTheSameValuesToThePicture)
{
    struct Value { const char* code; const char* text; };
    // Numbers are given as text too. Opacity 250 is held to 100 and scale 3 to 10, and the font
    // size and text colour are missing on purpose.
    Value const values[] = {{"kSap", "1"},         {"kSTB", "Ren\xC3\xA9"}, {"kSFa", "Serif"},
                            {"kSAS", "Left side"}, {"kSAT", "Center"},      {"kSGC", "RGB(1/2/3)"},
                            {"kSOp", "250"},       {"kSIs", "3"}};
    Nuvel::ParamTree records;
    Nuvel::Effect::BasePreset preset;
    for (Value const& v : values) {
        Nuvel::Effect::addTextRecord(records, Nuvel::codeFromString(v.code), v.text);
        // The text is UTF-8, where the last letter of the name takes two bytes; read as Latin-1 it
        // would become two characters.
        preset.append(Nuvel::codeFromString(v.code), QString::fromUtf8(v.text));
    }
    ArtsignOption const a = ArtsignOption::fromRecords(records);
    ArtsignOption const b = ArtsignOption::fromPreset(preset);
    EXPECT_TRUE(a == b);
    // Equality in text mode passes over the image fields, so the scale has to be compared
    // separately.
    EXPECT_EQ(a.image.scale, b.image.scale);
    EXPECT_EQ(a.text.text, QString::fromUtf8("Ren\xC3\xA9"));
    EXPECT_EQ(a.side, ArtsignOption::LeftSide);
    EXPECT_EQ(a.alignment, ArtsignOption::AlignCenter);
    EXPECT_EQ(a.opacity, 100);
    EXPECT_EQ(a.image.scale, 10);
    EXPECT_EQ(a.font.size, 0);              // no size given
    EXPECT_FALSE(a.text.color.isValid());   // no colour given
    EXPECT_EQ(a.text.outlineColor, QColor(1, 2, 3));
    ArtsignOption const d;
    // A default set is switched off, and two such sets are equal whatever they hold, so the size
    // gets a check of its own.
    EXPECT_EQ(d.clamped().font.size, d.font.size);
    EXPECT_TRUE(d.clamped() == d);
}

// The signature options' record types (OptionDef.h, which corvanta-host
// checks an action against) are the types the stage writes (a number for
// the font stretch, which preset files keep as a text), every option of
// the set written.
TEST(Options, ArtsignRecordTypesAreTheTypesTheStageWrites)
{
    using namespace Nuvel;
    using namespace Nuvel::Effect;
    ArtsignOption all;
    all.enabled = true;
    all.useImage = true;
    // A size has to be given, because a size of 0 is left to the picture and writes no record.
    all.font.size = 40;
    all.image.fileName = QStringLiteral("sig.png");
    boost::property_tree::ptree tree;
    all.toRecords(tree);
    Testing::expectRecordsOfTheirDeclaredTypes(tree, [](OptionDef const& option) { return option.set == ArtsignSet; });
}
