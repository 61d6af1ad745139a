/*
 * Checks the text form of parameter records from the single code up to the whole tree. Each code
 * in the table is turned into text and back, so both directions must agree, with bytes chosen at
 * the bounds of the printable range. The tree tests then build records with glue_add_param, write
 * them as INFO text, parse that text and compare names, order and values.
 */
#include "params/ParamTree.h"

#include <boost/property_tree/ptree.hpp>
#include <gtest/gtest.h>

#include <string>

namespace Nuvel {
namespace {

struct CodeCase {
    std::uint32_t code;
    const char* text;
};

class ParamCodeText : public ::testing::TestWithParam<CodeCase> {};

TEST_P(ParamCodeText, WritesAndReadsBack)
{
    // One side is a std::string, so the characters are compared and not the pointers.
    EXPECT_EQ(GetParam().text, codeAsString(GetParam().code));
    EXPECT_EQ(GetParam().code, codeFromString(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Codes, ParamCodeText,
                         ::testing::Values(CodeCase{typeText, "TEXT"}, CodeCase{typeEnumerated, "enum"},
                                           CodeCase{0x20202020u, "    "},
                                           // A byte outside printable ASCII at either end: hex.
                                           CodeCase{0x1F414141u, "0x1F414141"}, CodeCase{0x4141417Fu, "AAA\x7F"},
                                           CodeCase{0x41414180u, "0x41414180"}, CodeCase{0u, "0x00000000"},
                                           // ... and in each of the middle bytes, at each bound.
                                           CodeCase{0x411F4141u, "0x411F4141"}, CodeCase{0x41411F41u, "0x41411F41"},
                                           CodeCase{0x41804141u, "0x41804141"}, CodeCase{0x41418041u, "0x41418041"},
                                           CodeCase{0x4141411Fu, "0x4141411F"}, CodeCase{0x80414141u, "0x80414141"},
                                           CodeCase{0x20414120u, " AA "}, CodeCase{0x7F20207Fu, "\x7F  \x7F"},
                                           CodeCase{0xFFFFFFFFu, "0xFFFFFFFF"},
                                           // Four characters with an 'x' second but no '0' first: a code.
                                           CodeCase{0x41784141u, "AxAA"}));

TEST(ParamCodeText, RefusesTextsThatAreNoCode)
{
    // After "0x" comes a hex digit: no sign or blank that strtoul would take.
    for (const char* text : {"", "abc", "abcde", "0x", "0xZZ", "0Xg", "0x-1", "0x+1", "0x 1"})
        EXPECT_EQ(0u, codeFromString(text)) << '"' << text << '"';
    // Also four characters long, yet read as a number: the "0x" form wins over the character form.
    EXPECT_EQ(31u, codeFromString("0x1F"));
}

TEST(ParamTreeText, RecordsKeepOrderAndChildrenThroughTheText)
{
    ParamTree tree;
    ParamTree value;
    // The blank makes the writer quote the value; unquoted, only its first word would be read back
    // as the value.
    value.put("v", "two words");
    glue_add_param(tree, 0x53747231u, typeText, value);  // 'Str1'
    ParamTree number;
    number.put("v", 42);
    // The top byte 0x80 is not printable, so this key travels as hex text beside a readable one.
    glue_add_param(tree, 0x80000001u, typeInteger, number);

    const std::string text = serializeParams(tree);
    // The line breaks around the text pin down the four blanks of indent and that the key stands
    // without quotes.
    EXPECT_NE(std::string::npos, text.find("\n    n Str1\n")) << text;

    const ParamTree back = parseParams(text);
    ASSERT_EQ(2u, back.size());
    auto it = back.begin();
    EXPECT_EQ("z", it->first);
    EXPECT_EQ("Str1", it->second.get<std::string>("n"));
    EXPECT_EQ("TEXT", it->second.get<std::string>("t"));
    EXPECT_EQ(0, it->second.get<int>("f"));
    EXPECT_EQ("two words", it->second.get<std::string>("v"));
    ++it;
    EXPECT_EQ("0x80000001", it->second.get<std::string>("n"));
    EXPECT_EQ(42, it->second.get<int>("v"));
}

TEST(ParamTreeText, EmptyTextIsAnEmptyTreeAndBrokenTextThrows)
{
    EXPECT_TRUE(parseParams("").empty());
    // The closing brace is missing.
    EXPECT_THROW(parseParams("z {\n  n TEXT\n"), boost::property_tree::ptree_error);
}

} // namespace
} // namespace Nuvel
