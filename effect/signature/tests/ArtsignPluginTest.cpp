/*
 * Checks the ArtsignPlugin block, which carries signature options between records and an
 * ArtsignOption, and the colour texts used in records. Most block tests load it from a record tree
 * or an option set, unload it to the other form and compare what arrives. Along the way numbers
 * are held in range, unknown side and end texts fall back to bottom and right, and long text is
 * cut. The colour tests call StrToColor and ColorToStr directly, with Little CMS as the reference
 * for Lab.
 */
#include "effect/signature/ArtsignPlugin.h"

#include <boost/property_tree/ptree.hpp>

#include <gtest/gtest.h>

#include <lcms2.h>

#include <cstring>
#include <string>

using namespace Nuvel::Signature;

namespace {

// Builds the tree the block reads: a list of children with empty keys, each holding its code under
// "n" and its value under "v". Values are passed as text, numbers included.
ArtsignPlugin blockFrom(std::initializer_list<std::pair<std::string, std::string>> records)
{
    boost::property_tree::ptree tree;
    for (const auto& r : records) {
        boost::property_tree::ptree c;
        c.put("n", r.first);
        c.put("v", r.second);
        tree.push_back({"", c});
    }
    ArtsignPlugin b;
    b.loadFrom(tree);
    return b;
}

} // namespace

struct IntCase {
    const char* code;
    const char* value;
    int expected;
    int field; // 0 opacity, 1 size, 2 stretch, 3 glowSize, 4 scale, 5 along, 6 align, 7 underline
};

class ArtsignRecords : public ::testing::TestWithParam<IntCase> {};

TEST_P(ArtsignRecords, ReadBackHeldInRange)
{
    const IntCase c = GetParam();
    const ArtsignPlugin b = blockFrom({{c.code, c.value}});
    // The order has to match the numbering of IntCase::field, which indexes this array.
    const int got[] = {b.opacity, b.size, b.stretch, b.glowSize, b.scale, b.along, b.align, b.underline};
    EXPECT_EQ(got[c.field], c.expected);
}

// Side and end texts must match exactly, including case and spaces: "left side" and "Top side "
// are not recognised and give 20, the bottom side, just as "left" gives 2, the right end.
INSTANTIATE_TEST_SUITE_P(
    Table, ArtsignRecords,
    ::testing::Values(IntCase{"kSOp", "0", 1, 0}, IntCase{"kSOp", "150", 100, 0}, IntCase{"kSpS", "2", 4, 1},
                      IntCase{"kSpS", "300", 200, 1}, IntCase{"kSSr", "10", 50, 2}, IntCase{"kSGS", "12", 10, 3},
                      IntCase{"kSGS", "-1", 0, 3}, IntCase{"kSIs", "5", 10, 4}, IntCase{"kSIs", "400", 200, 4},
                      IntCase{"kSAS", "left side", 20, 5}, IntCase{"kSAS", "Left side", 30, 5},
                      IntCase{"kSAT", "center", 2, 6}, IntCase{"kSAT", "Center", 3, 6},
                      IntCase{"kSUl", "1", 1, 7},
                      // Every side and end by its text.
                      IntCase{"kSAS", "Top side", 10, 5}, IntCase{"kSAS", "Bottom side", 20, 5},
                      IntCase{"kSAS", "Right side", 40, 5}, IntCase{"kSAS", "Inner side", 50, 5},
                      IntCase{"kSAS", "Top side ", 20, 5}, IntCase{"kSAT", "Left", 1, 6},
                      IntCase{"kSAT", "Right", 2, 6}, IntCase{"kSAT", "left", 2, 6}));

// Every side and end written as its text and read back: codes other than
// the five sides and three ends take the bottom side and the right end.
TEST(ArtsignRecords, EverySideAndEndIsWrittenAsItsText)
{
    // The last three rows use codes outside the known sets. Side 25 is not rounded to a neighbour,
    // and alignments 0, 4 and -1 all become the right end.
    struct Case {
        int side, align;
        const char* sideText;
        const char* alignText;
        int sideBack, alignBack;
    } const cases[] = {
        {10, 1, "Top side", "Left", 10, 1},        {20, 2, "Bottom side", "Right", 20, 2},
        {30, 3, "Left side", "Center", 30, 3},     {40, 1, "Right side", "Left", 40, 1},
        {50, 3, "Inner side", "Center", 50, 3},    {25, 0, "Bottom side", "Right", 20, 2},
        {0, 4, "Bottom side", "Right", 20, 2},     {51, -1, "Bottom side", "Right", 20, 2},
    };
    for (const Case& c : cases) {
        ArtsignOption o;
        o.enabled = true;
        o.side = c.side;
        o.alignment = c.align;
        o.text.text = QStringLiteral("Anna");
        ArtsignPlugin b;
        b.loadFrom(o);
        boost::property_tree::ptree tree;
        b.unloadTo(tree);
        std::string side, align;
        for (const auto& record : tree) {
            // The code may be written as four letters or as the hexadecimal number of the same
            // bytes: 6B 53 41 53 are k, S, A, S.
            if (record.second.get<std::string>("n") == "kSAS" || record.second.get<std::string>("n") == "0x6B534153")
                side = record.second.get<std::string>("v");
            if (record.second.get<std::string>("n") == "kSAT" || record.second.get<std::string>("n") == "0x6B534154")
                align = record.second.get<std::string>("v");
        }
        // If no matching record was found the string is still empty, so a missing record fails
        // here as well.
        EXPECT_EQ(side, c.sideText) << c.side;
        EXPECT_EQ(align, c.alignText) << c.align;
        ArtsignPlugin back;
        back.loadFrom(tree);
        EXPECT_EQ(back.along, c.sideBack) << c.side;
        EXPECT_EQ(back.align, c.alignBack) << c.align;
    }
}

TEST(ArtsignRecords, DisabledWritesOneRecordAndUnderlineIsNotRecorded)
{
    ArtsignPlugin b;
    b.loadFrom(ArtsignOption());
    boost::property_tree::ptree tree;
    b.unloadTo(tree);
    // Has to stop the test on failure, because front() must not be called on an empty tree.
    ASSERT_EQ(tree.size(), 1u);
    EXPECT_EQ(tree.front().second.get<int>("v"), 0);

    ArtsignOption o;
    o.enabled = true;
    o.font.underline = true;
    o.side = 25;
    o.alignment = 0;
    o.text.text = QStringLiteral("Anna");
    // The same block is loaded a second time, so nothing of its earlier disabled state may remain.
    b.loadFrom(o);
    boost::property_tree::ptree t2;
    b.unloadTo(t2);
    EXPECT_EQ(t2.size(), 18u);
    ArtsignPlugin back;
    back.loadFrom(t2);
    ArtsignOption r;
    back.unloadTo(r);
    EXPECT_TRUE(r.enabled);
    // Underline was set before writing but has no record among the 18, so it comes back off.
    EXPECT_FALSE(r.font.underline);
    EXPECT_EQ(r.side, 20);
    EXPECT_EQ(r.alignment, 2);
    EXPECT_EQ(r.text.text, QStringLiteral("Anna"));
    EXPECT_EQ(r.text.color, QColor(0, 0, 0));
    EXPECT_EQ(r.text.outlineColor, QColor(255, 255, 255));
}

TEST(ArtsignBlock, NeverWrittenBlockOnlyDisables)
{
    ArtsignPlugin b;
    // All bytes zero stands for a block that no load has filled.
    std::memset(&b, 0, sizeof b);
    ArtsignOption o;
    o.enabled = true;
    o.opacity = 40;
    b.unloadTo(o);
    EXPECT_FALSE(o.enabled);
    // The zero in the block must not be taken for an opacity: only the enabled flag is changed and
    // the other options keep their values.
    EXPECT_EQ(o.opacity, 40);
}

TEST(ArtsignBlock, LongTextCutAndColoursKept)
{
    const ArtsignPlugin b = blockFrom({{"kSTB", std::string(2000, 'x')}});
    // 2000 characters are cut to 511, followed by the terminating zero that strlen relies on.
    EXPECT_EQ(std::strlen(b.body), 511u);
    ArtsignOption o;
    o.enabled = true;
    o.text.color = QColor(10, 20, 30, 40);
    ArtsignPlugin c;
    c.loadFrom(o);
    std::int32_t colourSpec;
    // The colour is kept as raw bytes, so its parts are copied out with memcpy instead of being
    // read through a cast pointer, which could break alignment and aliasing rules.
    std::memcpy(&colourSpec, c.color, 4);
    EXPECT_EQ(colourSpec, 1);
    std::uint16_t red;
    std::memcpy(&red, c.color + 6, 2);
    // Components are stored in 16 bits. Multiplying by 257 spreads 0..255 exactly over 0..65535,
    // so 10 becomes 2570 and returns to 10 without loss.
    EXPECT_EQ(red, 10 * 257);
    ArtsignOption r;
    c.unloadTo(r);
    EXPECT_EQ(r.text.color, QColor(10, 20, 30, 40));
}

struct ColorCase {
    const char* text;
    QColor expected;
};

class ColorText : public ::testing::TestWithParam<ColorCase> {};

TEST_P(ColorText, Reads)
{
    const QColor c = StrToColor(QString::fromLatin1(GetParam().text));
    // Comparing the packed 8-bit values leaves out the way a QColor stores its colour, which its
    // own equality would include.
    EXPECT_EQ(c.rgba(), GetParam().expected.rgba()) << GetParam().text;
}

// The prefix may be in lower case, and a fourth part is alpha. Two parts, five parts or a missing
// bracket give transparent black. Inside a well-formed text each part is repaired alone: 300
// becomes 255, while -5 and x become 0.
INSTANTIATE_TEST_SUITE_P(Table, ColorText,
                         ::testing::Values(ColorCase{"rgb(10/20/30)", QColor(10, 20, 30)},
                                           ColorCase{"RGB(10/20/30/40)", QColor(10, 20, 30, 40)},
                                           ColorCase{"RGB(10/20)", QColor(0, 0, 0, 0)},
                                           ColorCase{"RGB(1/2/3/4/5)", QColor(0, 0, 0, 0)},
                                           ColorCase{"RGB(10/20/30", QColor(0, 0, 0, 0)},
                                           ColorCase{"RGB(300/-5/x)", QColor(255, 0, 0)},
                                           ColorCase{"Lab(100/0/0)", QColor(255, 255, 255)},
                                           ColorCase{"Lab(0/0/0)", QColor(0, 0, 0)}));

// A Lab colour text goes through the colour engine into its default RGB
// (sRGB): Little CMS's D50 Lab to sRGB is the reference, within one level.
TEST(ColorText, LabAgreesWithLittleCms)
{
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    ASSERT_TRUE(lab && srgb);
    // Lab goes in as doubles and 8-bit RGB comes out. The relative colorimetric intent maps the
    // Lab white to the sRGB white, so L 100 means 255 in each channel.
    cmsHTRANSFORM t = cmsCreateTransform(lab, TYPE_Lab_DBL, srgb, TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC, 0);
    ASSERT_TRUE(t);
    const double cases[][3] = {{50, 20, -30}, {75, -40, 60}, {30, 50, 10}, {90, 5, 80}, {60, 0, 0}, {20.5, -10, -40}};
    for (const auto& c : cases) {
        const cmsCIELab in{c[0], c[1], c[2]};
        unsigned char ref[3];
        cmsDoTransform(t, &in, ref, 1);
        // Arguments are written in their shortest form, so 20.5 keeps its fraction in the text and
        // the parser has to accept it.
        const QString text = QStringLiteral("Lab(%1/%2/%3)").arg(c[0]).arg(c[1]).arg(c[2]);
        const QColor got = StrToColor(text);
        EXPECT_EQ(got.alpha(), 255) << text.toStdString();
        EXPECT_NEAR(got.red(), ref[0], 1) << text.toStdString();
        EXPECT_NEAR(got.green(), ref[1], 1) << text.toStdString();
        EXPECT_NEAR(got.blue(), ref[2], 1) << text.toStdString();
    }
    cmsDeleteTransform(t);
    cmsCloseProfile(srgb);
    cmsCloseProfile(lab);
}

TEST(ColorText, Writes)
{
    EXPECT_EQ(ColorToStr(QColor(255, 0, 0)), QStringLiteral("RGB(255/0/0)"));
    // Alpha is written only when the colour is not fully opaque; the two opaque colours here have
    // three parts.
    EXPECT_EQ(ColorToStr(QColor(255, 0, 0, 128)), QStringLiteral("RGB(255/0/0/128)"));
    EXPECT_EQ(ColorToStr(QColor(0, 0, 0)), QStringLiteral("RGB(0/0/0)"));
}
