// The palette files: what the writer produces, what the reader makes of
// good, odd and broken files, and the round trips.
#include "style/ExtendedPalette.h"
#include "style/XmlPaletteReader.h"
#include "style/XmlPaletteWriter.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <map>
#include <optional>
#include <stdexcept>

using namespace Nuvel::Style;

namespace {

// Runs one palette through the writer and returns the raw bytes. The writer is a temporary that
// ends with its statement, so whatever it does up to and including its destruction is done before
// the buffer is read. The buffer has no outside array and keeps its own.
QByteArray writeExt(ExtendedPalette const& p)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    XmlPaletteWriter(&buffer).writeExtPalette(p);
    return buffer.data();
}

QByteArray writeStd(QPalette const& p)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    XmlPaletteWriter(&buffer).writeStdPalette(p);
    return buffer.data();
}

// QBuffer needs a pointer to an array it may modify and that outlives it. Taking the bytes by
// value gives it such an array for the length of the call, and callers can pass constants or
// temporaries. The base is what the reader starts from: its entries stay wherever the file says
// nothing usable.
ExtendedPalette readExt(QByteArray bytes, ExtendedPalette const& base)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return XmlPaletteReader(&buffer).readExtPalette(base);
}

// The same for a standard palette. Neither read helper catches anything, so a refusal thrown by
// the reader reaches the test.
QPalette readStd(QByteArray bytes, QPalette const& base)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return XmlPaletteReader(&buffer).readStdPalette(base);
}

// The fixed start of each written file. It ends in ">" and a newline, and the writer test cuts off
// exactly those two characters to build the form expected for an empty palette, so a change at its
// end has to be carried over there.
QByteArray const kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE palette>\n<palette version=\"1.0\">\n";

} // namespace

// Pins the names that stand in palette files. Since they are compared letter by letter, a changed
// spelling in the name table fails here instead of silently making existing files unreadable.
TEST(ColorNames, NamesFollowTheIdsLetterForLetter)
{
    // Samples from the table of names, both ends included: 1 and 56 are the first and last real
    // ids, 0 is None, and 57 and -1 lie just outside, where the name is empty.
    struct Case {
        int id;
        char const* name;
    } const cases[] = {{0, "None"},
                       {1, "Button1"},
                       {19, "ColorPaletteGradient2"},
                       {31, "ViewportTilteScheme"},
                       {40, "SepartingLines"},
                       {55, "IndicatorArrowHidhlight"},
                       {56, "IndicatorArrowDisabled"},
                       {57, ""},
                       {-1, ""}};
    for (Case const& c : cases) {
        EXPECT_EQ(ExtendedPalette::NameByColorId(static_cast<Skin::ColorId>(c.id)), QLatin1String(c.name)) << c.id;
        // The way back from name to id is checked for real ids only. The two outside ids share the
        // empty name, so no lookup could tell them apart.
        if (c.id >= 1 && c.id <= 56) {
            EXPECT_EQ(ExtendedPalette::ColorIdByName(QLatin1String(c.name)), c.id);
        }
    }
    // None answers both its own name and a name that is not found, here one in the wrong letter
    // case. A caller therefore cannot tell the two apart and has to treat None as nothing to
    // store.
    EXPECT_EQ(ExtendedPalette::ColorIdByName(QStringLiteral("None")), Skin::None);
    EXPECT_EQ(ExtendedPalette::ColorIdByName(QStringLiteral("tabborder")), Skin::None);
}

// Copies are values, whatever they share inside. After the copy, one existing entry of the source
// is overwritten and one new entry is added, because a shared table could leak through either kind
// of change.
TEST(ExtendedPaletteValues, CopiesNeverSeeLaterChanges)
{
    ExtendedPalette a;
    a.setColor(Skin::TabBorder, QColor(1, 2, 3, 4));
    ExtendedPalette const b = a;
    // The numeric form carries alpha in its top byte: 0xFF102030 is alpha 255, red 0x10, green
    // 0x20 and blue 0x30, the same colour that is spelled out component by component below.
    a.setColor(Skin::TabBorder, 0xFF102030u);
    a.setColor(Skin::Button1, QColor(9, 9, 9));
    EXPECT_EQ(b.getColor(Skin::TabBorder, QColor()), QColor(1, 2, 3, 4));
    EXPECT_FALSE(b.contains(Skin::Button1));
    EXPECT_EQ(a.getColor(Skin::TabBorder, QColor()), QColor(0x10, 0x20, 0x30, 0xFF));
    // An absent id answers the caller's default, valid or not.
    EXPECT_EQ(b.getColor(Skin::Button2, QColor(7, 7, 7)), QColor(7, 7, 7));
    // An invalid default must come back invalid, so that a caller can use it to ask whether the
    // palette has an entry at all.
    EXPECT_FALSE(b.getColor(Skin::Button2, QColor()).isValid());
}

// Compares bytes, not parsed content, so the indent, the order of the attributes and the line ends
// all count as part of the format.
TEST(PaletteWriter, WritesOnlyStoredColoursInTheFileFormat)
{
    ExtendedPalette one;
    one.setColor(Skin::TabBorder, QColor(255, 255, 255, 128));
    // An extended colour has one group only, written as red;green;blue;alpha.
    EXPECT_EQ(writeExt(one), kHead + "    <color name=\"TabBorder\" active=\"255;255;255;128\"/>\n</palette>\n");

    // With nothing stored the root element closes itself. Cutting ">" and the newline from the
    // head and adding "/>" gives <palette version="1.0"/>.
    EXPECT_EQ(writeExt(ExtendedPalette()), kHead.left(kHead.size() - 2) + "/>\n");

    QPalette p;
    // Three different greys, one for each group, so that a mix-up of the groups shows in the text.
    p.setColor(QPalette::Active, QPalette::WindowText, QColor(230, 230, 230));
    p.setColor(QPalette::Inactive, QPalette::WindowText, QColor(174, 174, 174));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(107, 115, 127));
    QByteArray const standard = writeStd(p);
    // Only WindowText was set, yet 19 elements are expected: the standard file lists roles whether
    // or not the caller chose a colour for them. In a Qt with 21 roles that is all of them but
    // two, and the round trip below likewise passes over two, NoRole and PlaceholderText.
    EXPECT_EQ(standard.count("<color"), 19);
    EXPECT_TRUE(standard.startsWith(kHead + "    <color name=\"WindowText\" active=\"230;230;230\" "
                                            "inactive=\"174;174;174\" disabled=\"107;115;127\"/>\n"))
        << standard.constData();
    // ToolTipText is numbered after NoRole, so this fails if the writer stops at NoRole instead of
    // stepping over it.
    EXPECT_TRUE(standard.contains("<color name=\"ToolTipText\""));
    EXPECT_TRUE(standard.endsWith("/>\n</palette>\n"));
}

// All 56 ids go out and come back with their alpha. The base is empty, so an entry found
// afterwards can only come from the file.
TEST(PaletteRoundTrip, ExtendedColoursComeBackExactly)
{
    ExtendedPalette p;
    // Gives every id a colour of its own, with unequal components, so that swapped ids or swapped
    // components show. For n = 1 this is alpha 37, red 5, green 254 and blue 3; green, 255 - n, is
    // different for each id.
    for (int n = 1; n <= 56; ++n)
        p.setColor(static_cast<Skin::ColorId>(n), (unsigned(n * 37 % 256) << 24) | (unsigned(n * 5) << 16) |
                                                      (unsigned(255 - n) << 8) | unsigned(n * 3));
    // A fully transparent colour that still has a blue part. It must come back as 3, not as plain
    // 0, so neither side may drop the colour because its alpha is 0. It replaces the entry set in
    // the loop, which is why the size stays 56.
    p.setColor(Skin::ColorPaletteGradient2, 3u);  // blue 3, alpha 0
    ExtendedPalette const back = readExt(writeExt(p), ExtendedPalette());
    EXPECT_EQ(back.size(), 56);
    EXPECT_TRUE(back == p);
    EXPECT_EQ(back.getColor(Skin::ColorPaletteGradient2, QColor()).rgba(), 3u);
}

// The standard file holds no alpha. The colours go in with alpha 100 and must come back the same
// but for alpha 255.
TEST(PaletteRoundTrip, StandardColoursComeBackOpaque)
{
    QPalette p;
    // The counter runs on from group to group instead of starting again, so a role has another
    // colour in each group and a reader that mixed up the groups would fail.
    int k = 0;
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (int role = 0; role < QPalette::NColorRoles; ++role, ++k)
            p.setColor(g, QPalette::ColorRole(role), QColor(k * 3 % 256, k * 7 % 256, k * 11 % 256, 100));
    QPalette base;
    base.setColor(QPalette::Active, QPalette::NoRole, QColor(1, 1, 1));
    QPalette const back = readStd(writeStd(p), base);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            // These two roles are left out of the comparison, so nothing is claimed here about
            // what becomes of them. The roles after NoRole, the tool tip ones among them, are
            // compared.
            if (role == QPalette::NoRole || role == QPalette::PlaceholderText)
                continue;
            QColor expected = p.color(g, QPalette::ColorRole(role));
            expected.setAlpha(255);
            EXPECT_EQ(back.color(g, QPalette::ColorRole(role)), expected) << g << " " << role;
        }
}

// ---- the extended reader over odd and broken files ----

struct ExtCase {
    // For the reader of the table only; the test never prints it. The test names use the index,
    // counted from 0, so a failing case3 is the fourth row.
    char const* what;
    char const* xml;
    // Expected entries after reading over a base that holds only
    // Button1 = (1, 2, 3, 4); absent entries are nullopt.
    std::map<Skin::ColorId, std::optional<QRgb>> expect;
};

class ExtendedReader : public ::testing::TestWithParam<ExtCase> {};

// Only the ids listed in a case are looked at. A case that wants to show that the base survived
// must therefore list Button1 with its base colour, and one that wants to show that nothing was
// stored must list that id with nullopt.
TEST_P(ExtendedReader, ReadsWhatTheFileHolds)
{
    ExtCase const& c = GetParam();
    ExtendedPalette base;
    base.setColor(Skin::Button1, QColor(1, 2, 3, 4));
    ExtendedPalette const result = readExt(QByteArray(c.xml), base);
    for (auto const& [id, value] : c.expect) {
        if (!value) {
            EXPECT_FALSE(result.contains(id)) << ExtendedPalette::NameByColorId(id).toStdString();
        } else {
            // Stops here if the entry is missing, since getColor would then answer the invalid
            // default and the comparison would only blur the cause.
            ASSERT_TRUE(result.contains(id)) << ExtendedPalette::NameByColorId(id).toStdString();
            EXPECT_EQ(result.getColor(id, QColor()).rgba(), *value) << ExtendedPalette::NameByColorId(id).toStdString();
        }
    }
}

// The same opening text as kHead, but as a literal, because the compiler joins only literals that
// stand side by side. The body must be made of literals too, without a comma outside the quotes,
// which would split the macro's argument.
#define DOC(body) "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE palette>\n<palette version=\"1.0\">\n" body "</palette>\n"

// Two rules run through the cases. A file that is not well-formed gives the base back whole, even
// if good elements came before the break: Button2 is complete in the broken-off file and still
// absent. In a well-formed file each element stands alone, and a bad one does not stop the others.
// Empty parts go before the numbers are counted, so "10;;20;30;;40" is four numbers. A wrong count
// stores nothing, while a number out of range does store an entry. The names use the index because
// test names allow no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Files, ExtendedReader,
    ::testing::Values(
        ExtCase{"empty file", "", {{Skin::Button1, qRgba(1, 2, 3, 4)}}},
        ExtCase{"broken off after good elements",
                "<?xml version=\"1.0\"?>\n<!DOCTYPE palette>\n<palette version=\"1.0\">\n"
                "<color name=\"Button2\" active=\"9;9;9;9\"/>\n<color name=\"Split",
                {{Skin::Button1, qRgba(1, 2, 3, 4)}, {Skin::Button2, std::nullopt}}},
        ExtCase{"not XML at all", "Button2 = 9;9;9;9\n", {{Skin::Button1, qRgba(1, 2, 3, 4)}, {Skin::Button2, std::nullopt}}},
        ExtCase{"no type declaration, colours anywhere",
                "<skin><color name=\"Button2\" active=\"9;8;7;6\"/><x><color name=\"Layers1\" active=\"1;1;1\"/></x></skin>",
                {{Skin::Button2, qRgba(9, 8, 7, 6)}, {Skin::Layers1, qRgba(1, 1, 1, 255)}}},
        ExtCase{"three numbers give opaque, two and five are ignored",
                DOC("<color name=\"Button1\" active=\"10;20;30\"/><color name=\"Button2\" active=\"1;2\"/>"
                    "<color name=\"Layers1\" active=\"1;2;3;4;5\"/>"),
                {{Skin::Button1, qRgba(10, 20, 30, 255)}, {Skin::Button2, std::nullopt}, {Skin::Layers1, std::nullopt}}},
        ExtCase{"empty numbers are dropped, a text that is no number counts 0",
                DOC("<color name=\"Button2\" active=\"10;;20;30;;40\"/><color name=\"Layers1\" active=\"x;2;3;4\"/>"),
                {{Skin::Button2, qRgba(10, 20, 30, 40)}, {Skin::Layers1, qRgba(0, 2, 3, 4)}}},
        ExtCase{"names are trimmed and case-sensitive; None and unknown names are skipped",
                DOC("<color name=\"  TabBorder \" active=\"5;6;7;8\"/><color name=\"tabshadow\" active=\"5;6;7;8\"/>"
                    "<color name=\"None\" active=\"5;6;7;8\"/><color name=\"Nothing\" active=\"5;6;7;8\"/>"
                    "<color active=\"5;6;7;8\"/><color name=\"Layers2\"/>"),
                {{Skin::TabBorder, qRgba(5, 6, 7, 8)}, {Skin::TabShadow, std::nullopt}, {Skin::None, std::nullopt},
                 {Skin::Layers2, std::nullopt}}},
        ExtCase{"each component at 0 and at 255; one past either end is the colour type's invalid colour, stored as transparent black",
                DOC("<color name=\"Button1\" active=\"0;0;0;0\"/><color name=\"Button2\" active=\"255;255;255;255\"/>"
                    "<color name=\"Layers1\" active=\"256;1;2;3\"/><color name=\"Layers2\" active=\"1;2;3;-1\"/>"
                    "<color name=\"TabBorder\" active=\"1;-1;3\"/><color name=\"TabShadow\" active=\"1;2;256\"/>"),
                {{Skin::Button1, qRgba(0, 0, 0, 0)}, {Skin::Button2, qRgba(255, 255, 255, 255)},
                 {Skin::Layers1, qRgba(0, 0, 0, 0)}, {Skin::Layers2, qRgba(0, 0, 0, 0)},
                 {Skin::TabBorder, qRgba(0, 0, 0, 0)}, {Skin::TabShadow, qRgba(0, 0, 0, 0)}}},
        ExtCase{"the later element for an id wins",
                DOC("<color name=\"Button1\" active=\"1;1;1;1\"/><color name=\"Button1\" active=\"2;2;2;2\"/>"),
                {{Skin::Button1, qRgba(2, 2, 2, 2)}}}),
    [](::testing::TestParamInfo<ExtCase> const& info) { return "case" + std::to_string(info.index); });

TEST(PaletteReader, OtherDocumentTypesAreRefused)
{
    // The root element and the colour are as they should be; only the declared type differs, so it
    // alone can cause the refusal. A file with no declaration at all is accepted, as a case above
    // shows.
    QByteArray const xml = "<?xml version=\"1.0\"?>\n<!DOCTYPE skin>\n<palette><color name=\"Button1\" active=\"1;1;1\"/></palette>";
    // Caught by hand because the message is checked too, which EXPECT_THROW cannot do.
    try {
        readExt(xml, ExtendedPalette());
        FAIL() << "no exception";
    } catch (std::runtime_error const& e) {
        EXPECT_STREQ(e.what(), "Type of document is not a palette");
    }
    EXPECT_THROW(readStd(xml, QPalette()), std::runtime_error);
}

// Each group of each element is judged by itself. The base has one colour for Window and another
// for Base, so a value that was kept can be told from one that was read or put on the wrong role.
TEST(PaletteReader, StandardElementsTakeThreeNumbersPerGroup)
{
    QPalette base;
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        base.setColor(g, QPalette::Window, QColor(50, 50, 50));
        base.setColor(g, QPalette::Base, QColor(60, 60, 60));
    }
    // The name " Window " is trimmed and matches. The name "window" comes later, so if letter case
    // were ignored its 99s would replace the values read for Window, and the checks below would
    // fail.
    QByteArray const xml = DOC(
        "<color name=\" Window \" active=\"1;2;3;4\" inactive=\"4;5;6\" disabled=\"7;8;9\"/>"
        "<color name=\"Base\" active=\"10;20\" inactive=\"11;21;31\"/>"
        "<color name=\"window\" active=\"99;99;99\" inactive=\"99;99;99\" disabled=\"99;99;99\"/>"
        "<color name=\"NoRole\" active=\"99;99;99\" inactive=\"99;99;99\" disabled=\"99;99;99\"/>");
    QPalette const p = readStd(xml, base);
    // The fourth number is ignored: no alpha in the standard file.
    EXPECT_EQ(p.color(QPalette::Active, QPalette::Window), QColor(1, 2, 3));
    EXPECT_EQ(p.color(QPalette::Inactive, QPalette::Window), QColor(4, 5, 6));
    EXPECT_EQ(p.color(QPalette::Disabled, QPalette::Window), QColor(7, 8, 9));
    // A group with fewer than three numbers keeps its colour.
    EXPECT_EQ(p.color(QPalette::Active, QPalette::Base), QColor(60, 60, 60));
    // In the same element active has two numbers and disabled is missing; both keep 60, and
    // inactive is still taken.
    EXPECT_EQ(p.color(QPalette::Inactive, QPalette::Base), QColor(11, 21, 31));
    EXPECT_EQ(p.color(QPalette::Disabled, QPalette::Base), QColor(60, 60, 60));

    // A file that breaks off gives the base back whole.
    QPalette const broken = readStd(xml.left(xml.indexOf("<color name=\"Base\"") + 10), base);
    // The cut falls ten characters into the second element, after "<color nam". The Window element
    // before it is complete, yet its values are dropped and the 50s of the base remain.
    EXPECT_EQ(broken.color(QPalette::Active, QPalette::Window), QColor(50, 50, 50));
}
