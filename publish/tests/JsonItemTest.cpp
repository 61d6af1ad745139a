#include "publish/JsonItem.h"

#include <gtest/gtest.h>

using Nuvel::Publish::JsonItem;
using Nuvel::Publish::UnescapeUtf8;

// Numbers and true are kept as literals holding their source text, so 12 is read back as the
// string "12". A missing member and an object member both give a null value; getMember tells them
// apart.
TEST(JsonItem, ObjectMembersAndGetters)
{
    JsonItem item;
    ASSERT_TRUE(item.Parse(QStringLiteral("{\"a\":\"b c\",\"n\": 12,\"o\":{\"x\":\"y\"},\"t\":true}")));
    EXPECT_EQ(item.GetType(), JsonItem::Object);
    EXPECT_EQ(item.getMemberValue(QStringLiteral("a")), QStringLiteral("b c"));
    ASSERT_NE(item.getMember(QStringLiteral("a")), nullptr);
    EXPECT_EQ(item.getMember(QStringLiteral("a"))->GetType(), JsonItem::String);
    EXPECT_EQ(item.getMemberValue(QStringLiteral("n")), QStringLiteral("12"));
    EXPECT_EQ(item.getMember(QStringLiteral("n"))->GetType(), JsonItem::Literal);
    EXPECT_EQ(item.getMemberValue(QStringLiteral("t")), QStringLiteral("true"));
    // An object member has no value of its own, but can be reached.
    EXPECT_TRUE(item.getMemberValue(QStringLiteral("o")).isNull());
    ASSERT_NE(item.getMember(QStringLiteral("o")), nullptr);
    EXPECT_EQ(item.getMember(QStringLiteral("o"))->getMemberValue(QStringLiteral("x")), QStringLiteral("y"));
    EXPECT_TRUE(item.getMemberValue(QStringLiteral("missing")).isNull());
    EXPECT_EQ(item.getMember(QStringLiteral("missing")), nullptr);
    // The item count is for arrays: this object has four members and still reports 0.
    EXPECT_EQ(item.getItemsNumber(), 0);
    EXPECT_EQ(item.getItem(0), nullptr);
}

// The overload with a position stops on the last character of the value, not behind it, and leaves
// the text after it unread.
TEST(JsonItem, ArraysAndPositions)
{
    JsonItem item;
    const QString text = QStringLiteral("[1, 2,3] tail");
    int position = 0;
    ASSERT_TRUE(item.Parse(text, position));
    EXPECT_EQ(position, 7); // the closing bracket
    EXPECT_EQ(item.GetType(), JsonItem::Array);
    EXPECT_EQ(item.getItemsNumber(), 3);
    ASSERT_NE(item.getItem(1), nullptr);
    EXPECT_EQ(item.getItem(1)->getValue(), QStringLiteral("2"));
    // An index past either end gives null, so a loop may also stop on that.
    EXPECT_EQ(item.getItem(3), nullptr);
    EXPECT_EQ(item.getItem(-1), nullptr);
    EXPECT_EQ(item.getMember(QStringLiteral("0")), nullptr); // not an object

    // Eleven elements: lookups go by index although the map orders "10" before "2".
    JsonItem many;
    ASSERT_TRUE(many.Parse(QStringLiteral("[0,1,2,3,4,5,6,7,8,9,10]")));
    EXPECT_EQ(many.getItemsNumber(), 11);
    EXPECT_EQ(many.getItem(10)->getValue(), QStringLiteral("10"));
    EXPECT_EQ(many.getItem(2)->getValue(), QStringLiteral("2"));
}

// Escapes matter to the parser only for finding the closing quote; the value is the raw text
// between the quotes.
TEST(JsonItem, StringsKeepTheirEscapes)
{
    struct Case {
        // JSON text, with the string in member "s".
        QString text;
        QString value;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("{\"s\":\"say \\\"hi\\\"\"}"), QStringLiteral("say \\\"hi\\\"")},
        // A string ending in an escaped backslash ends at its quote.
        {QStringLiteral("{\"s\":\"C:\\\\\",\"t\":\"x\"}"), QStringLiteral("C:\\\\")},
        {QStringLiteral("{\"s\":\"caf\\u00e9\"}"), QStringLiteral("caf\\u00e9")},
        {QStringLiteral("{\"s\":\"a\\/b\"}"), QStringLiteral("a\\/b")},
    };
    for (const Case& c : cases) {
        JsonItem item;
        ASSERT_TRUE(item.Parse(c.text)) << qPrintable(c.text);
        EXPECT_EQ(item.getMemberValue(QStringLiteral("s")), c.value) << qPrintable(c.text);
    }
    JsonItem item;
    ASSERT_TRUE(item.Parse(QStringLiteral("{\"s\":\"C:\\\\\",\"t\":\"x\"}")));
    EXPECT_EQ(item.getMemberValue(QStringLiteral("t")), QStringLiteral("x"));
}

// A failed parse can leave a type behind: "[1,}]" returns false but is already an Array. Success
// does not prove JSON either, as the HTML text comes back as a Literal.
TEST(JsonItem, LenientCases)
{
    struct Case {
        const char* name;
        QString text;
        // What Parse returns.
        bool ok;
        // The type after the parse, checked for failures too.
        int type;
    };
    const std::vector<Case> cases = {
        {"empty text", QString(), false, JsonItem::Nothing},
        {"blanks only", QStringLiteral("   "), true, JsonItem::Nothing},
        {"name then garbage", QStringLiteral("{\"a\" x}"), false, JsonItem::Object},
        {"colon at the end", QStringLiteral("{\"a\":"), false, JsonItem::Object},
        {"unclosed object keeps members", QStringLiteral("{\"a\":\"b\""), true, JsonItem::Object},
        {"brace inside an array ends the parse", QStringLiteral("[1,}]"), false, JsonItem::Array},
        {"garbage", QStringLiteral("<html>oops</html>"), true, JsonItem::Literal},
    };
    for (const Case& c : cases) {
        JsonItem item;
        EXPECT_EQ(item.Parse(c.text), c.ok) << c.name;
        EXPECT_EQ(item.GetType(), c.type) << c.name;
    }
    // Blanks are skipped before a value; a line feed starts a literal.
    JsonItem blank;
    ASSERT_TRUE(blank.Parse(QStringLiteral("{\"a\":  \"v\"}")));
    EXPECT_EQ(blank.getMemberValue(QStringLiteral("a")), QStringLiteral("v"));
    JsonItem feed;
    ASSERT_TRUE(feed.Parse(QStringLiteral("{\"a\":\n5}")));
    EXPECT_EQ(feed.getMemberValue(QStringLiteral("a")), QStringLiteral("\n5"));
    // The later of two members of one name wins.
    JsonItem twice;
    ASSERT_TRUE(twice.Parse(QStringLiteral("{\"a\":1,\"a\":2}")));
    EXPECT_EQ(twice.getMemberValue(QStringLiteral("a")), QStringLiteral("2"));
    // An unclosed string has a null value.
    JsonItem open;
    ASSERT_TRUE(open.Parse(QStringLiteral("\"abc")));
    // Null, and not the text read so far, so a cut-off string cannot pass for a complete one.
    EXPECT_TRUE(open.getValue().isNull());
}

// Parsing goes down one level per bracket, so nesting has to be limited. 100 levels must work and
// 100000 must be refused; the exact limit between them is left open.
TEST(JsonItem, DeepNestingFailsInsteadOfExhaustingTheStack)
{
    JsonItem shallow;
    EXPECT_TRUE(shallow.Parse(QString(100, QLatin1Char('[')) + QString(100, QLatin1Char(']'))));
    JsonItem deep;
    EXPECT_FALSE(deep.Parse(QString(200000, QLatin1Char('['))));
    // Objects nest through their member values and need the limit as much as arrays do.
    JsonItem objects;
    QString text;
    for (int i = 0; i < 100000; ++i)
        text += QStringLiteral("{\"a\":");
    EXPECT_FALSE(objects.Parse(text));
}

// The source is cleared before the copy is read, so shared child items would show up here.
TEST(JsonItem, CopiesAreDeepAndClearEmpties)
{
    JsonItem item;
    ASSERT_TRUE(item.Parse(QStringLiteral("{\"o\":{\"x\":\"y\"}}")));
    JsonItem copy = item;
    item.clear();
    EXPECT_EQ(item.GetType(), JsonItem::Nothing);
    ASSERT_NE(copy.getMember(QStringLiteral("o")), nullptr);
    EXPECT_EQ(copy.getMember(QStringLiteral("o"))->getMemberValue(QStringLiteral("x")), QStringLiteral("y"));
    copy = copy; // self-assignment keeps the tree
    // toString writes names without quotes, and the object member has no value of its own to
    // print, hence nothing between the colon and the comma.
    EXPECT_EQ(copy.toString(), QStringLiteral("{o:,}"));
}

TEST(JsonItem, UnescapeUtf8)
{
    EXPECT_EQ(UnescapeUtf8(QStringLiteral("caf\\u00e9")), QStringLiteral("caf\u00e9"));
    // The two halves of a surrogate pair are decoded one after the other and together form the
    // single character U+1F600.
    EXPECT_EQ(UnescapeUtf8(QStringLiteral("\\uD83D\\uDE00")), QString::fromUtf8("\xF0\x9F\x98\x80"));
    EXPECT_EQ(UnescapeUtf8(QStringLiteral("\\u00E9\\u00e9")), QStringLiteral("\u00e9\u00e9"));
    EXPECT_EQ(UnescapeUtf8(QStringLiteral("a\\/b \\n \\u12")), QStringLiteral("a\\/b \\n \\u12"));
    // An escape produced by a replacement is not decoded again.
    EXPECT_EQ(UnescapeUtf8(QStringLiteral("\\u005cu0041")), QStringLiteral("\\u0041"));
}
