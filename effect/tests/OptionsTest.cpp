/*
 * Pins the option tables: code packing, row order, lookup, defaults and the equality rule of
 * OilstrOption. The tests tie s_optionDef, s_oilValues and value(i) to one shared index, so moving
 * a row in just one of them fails here.
 */
#include "effect/FourCC.h"
#include "effect/OilstrOption.h"
#include "effect/OptionDef.h"

#include <gtest/gtest.h>

#include <set>

using namespace Nuvel::Effect;

TEST(Options, CodesAndTable)
{
    // The first character lands in the highest byte: k is 0x6B, O 0x4F, R 0x52 and g 0x67.
    EXPECT_EQ(fourCC("kORg"), 0x6B4F5267ul);
    EXPECT_EQ(fourCCText(0x6B4F5267ul), QStringLiteral("kORg"));
    ASSERT_EQ(s_optionDef.size(), 45u);
    std::set<unsigned long> codes;
    for (auto const& row : s_optionDef)
        codes.insert(row.code);
    EXPECT_EQ(codes.size(), 45u);
    // The oil rows lead the table in field order.
    for (int i = 0; i < 17; ++i) {
        EXPECT_EQ(s_optionDef[i].code, s_oilValues[i].code);
        EXPECT_EQ(oilValueIndex(s_oilValues[i].code), i);
    }
    EXPECT_EQ(findOption(fourCC("kSUl")), nullptr);
    EXPECT_STREQ(findOption(fourCC("kSSr"))->name, "Text Font Stretch");
}

TEST(Options, OilDefaultsAndFieldOrder)
{
    OilstrOption o;
    int const defaults[17] = {3, 15, 25, 4, 15, 16, 3, 10, 0, 0, 0, 0, 0, 0, 0, 12, 1};
    for (int i = 0; i < 17; ++i) {
        EXPECT_EQ(o.value(i), defaults[i]) << i;
        EXPECT_EQ(s_oilValues[i].defaultValue, defaults[i]) << i;
    }
    // value(i) refers to the field itself, so a write through index 16 must show in deformRandom.
    o.value(16) = 77;
    EXPECT_EQ(o.varying.deformRandom, 77);
    EXPECT_EQ(OilstrOption::zero().region, 0);
}

TEST(Options, OilEqualityIgnoresWarpDetailWhileWarpIsOff)
{
    struct Case { int index; int value; bool warpOn; bool equal; };
    Case const cases[] = {
        {15, 20, false, true}, {16, 99, false, true},
        {15, 20, true, false}, {16, 99, true, false},
        {0, 4, false, false}, {13, -5, false, false}, {14, 1, false, false},
    };
    for (Case const& c : cases) {
        OilstrOption a, b;
        // Both sides get the same amount, so only the indexed value can differ, such as 20 against
        // the default 12 at index 15.
        if (c.warpOn)
            a.varying.deformAmount = b.varying.deformAmount = 10;
        b.value(c.index) = c.value;
        EXPECT_EQ(a == b, c.equal) << c.index;
    }
}
