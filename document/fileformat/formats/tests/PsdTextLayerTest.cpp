// PSD text layers read as editable text: type-tool blocks put together byte
// by byte (descriptors and engine data as text) in a small RGB document,
// loaded with text layers switched on. Fonts are named by PostScript name
// and resolve through fontconfig to the bundled DejaVu Sans.

#include "document/fileformat/formats/psd/FileFormatPSD.h"
#include "document/fileformat/formats/psd/PsdFileStruct.h"
#include "document/fileformat/formats/psd/PsdText.h"
#include "PsdBytes.h"
#include "Tools.h"

#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "document/TextLayer.h"
#include "datastorage/PixelExchange.h"

#include <QBuffer>
#include <QFile>
#include <QFontInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextFragment>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

using namespace FormatTests;
using namespace PsdBytes;

namespace {

// An ID of four bytes is written with a length of 0 in front, and one of another length with its
// real length: "Ornt" takes 8 bytes, "warpStyle" 4 + 9 = 13. The offsets worked out in the
// damaged-block test rely on this.
QByteArray idFieldText(const QByteArray& id)
{
    Writer w;
    if (id.size() == 4)
        w.u32(0).bytes(id);
    else
        w.u32(std::uint32_t(id.size())).bytes(id);
    return w.data;
}

// The type and the value of an enumeration are ID fields like the key, so each can be short or
// long: "warpStyle" is stored with its length, "Ornt" with 0.
QByteArray enumItemText(const QByteArray& key, const QByteArray& type, const QByteArray& value)
{
    return idFieldText(key) + "enum" + idFieldText(type) + idFieldText(value);
}

// The leading 0 is an empty class name. The item count is taken from the list, so a descriptor
// built here always agrees with its items; a test that wants a wrong count patches the bytes
// afterwards.
QByteArray descriptorText(const QByteArray& classId, const std::vector<QByteArray>& items)
{
    Writer w;
    w.u32(0).bytes(idFieldText(classId)).u32(std::uint32_t(items.size()));
    for (const QByteArray& item : items)
        w.bytes(item);
    return w.data;
}

QByteArray doubleText(double v)
{
    // The bits are copied, not converted, so the file holds exactly the double given and tests may
    // compare what they read back with EXPECT_EQ.
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    Writer w;
    w.u64(bits);
    return w.data;
}

// An engine-data string: "(" byte-order mark, UTF-16BE units, ")".
QByteArray engineString(const QString& s)
{
    // The units are written without escapes, so the text given must hold no parentheses or
    // backslashes, which have a meaning inside such a string.
    Writer w;
    w.u8('(').u8(0xFE).u8(0xFF);
    for (QChar c : s)
        w.u16(c.unicode());
    w.u8(')');
    return w.data;
}

// One entry of a run array. The length counts UTF-16 units of the stored text, the closing
// carriage return included, and may be wrong on purpose.
struct TextRunSpec {
    int length;
    QByteArray properties; // dictionary entries
};

// The defaults describe a block that loads as text, so a test changes just the part it is about.
// Text and runs have to be changed together: "Hello oil" with its carriage return is 10 units,
// which is why both default runs are 10 long.
struct TextCase {
    QString text = QStringLiteral("Hello oil\r");
    std::vector<QByteArray> fonts = {"/Name " + engineString("DejaVuSans")};
    std::vector<TextRunSpec> paragraphs = {{10, "/Justification 0"}};
    std::vector<TextRunSpec> styles = {{10, "/Font 0 /FontSize 24.0"}};
    // The geometry of the text: PointBase for text set at a point, BoxBounds (left, top, right,
    // bottom) for text wrapped in a box. When empty, the whole Rendered part is left out.
    QByteArray cookie = "/PointBase [ 10.0 20.0 ]";
    QByteArray orientation = "Hrzn";
    QByteArray warp = "warpNone";
    // The x axis, the y axis and then the offset: {1, 0, 0.5, 1, 100, 50} leans the y axis by half
    // and puts the origin at (100, 50).
    std::vector<double> transform = {1, 0, 0, 1, 0, 0};
    QByteArray rawEngine; // replaces the engine data when set
    std::vector<QByteArray> moreTextItems; // items of the text descriptor after its engine data
    bool transformBlockOnly = false;

    // Writes the engine data as text. Each kind of run becomes two parallel arrays, the property
    // sheets and the lengths, matched by position. Nothing here checks that the lengths add up to
    // the text, so tests can store runs that are too short, too long, zero or negative.
    QByteArray engine() const
    {
        if (!rawEngine.isEmpty())
            return rawEngine;
        // The text is stored as given, with carriage returns for paragraph ends; the reader turns
        // them into blocks.
        QByteArray e = "\n\n<< /EngineDict << /Editor << /Text " + engineString(text) + " >>";
        e += " /ParagraphRun << /RunArray [";
        for (const TextRunSpec& p : paragraphs)
            e += " << /ParagraphSheet << /Properties << " + p.properties + " >> >> >>";
        e += " ] /RunLengthArray [";
        for (const TextRunSpec& p : paragraphs)
            e += " " + QByteArray::number(p.length);
        e += " ] >> /StyleRun << /RunArray [";
        for (const TextRunSpec& s : styles)
            e += " << /StyleSheet << /StyleSheetData << " + s.properties + " >> >> >>";
        e += " ] /RunLengthArray [";
        for (const TextRunSpec& s : styles)
            e += " " + QByteArray::number(s.length);
        e += " ] >>";
        if (!cookie.isEmpty())
            e += " /Rendered << /Shapes << /Children [ << /Cookie << /Photoshop << " + cookie + " >> >> >> ] >> >>";
        e += " >> /ResourceDict << /FontSet [";
        for (const QByteArray& f : fonts)
            e += " << " + f + " >>";
        e += " ] >> >>";
        return e;
    }

    // Puts the block together in the order of its parts: version, six doubles, the text descriptor
    // behind its versions, the warp descriptor behind its own, and a 16-byte rectangle. The tests
    // that cut or patch a block count bytes in this layout, so a change here moves their offsets.
    QByteArray block() const
    {
        Writer w;
        w.u16(1);
        for (double v : transform)
            w.bytes(doubleText(v));
        w.u16(50).u32(16);
        const QByteArray data = engine();
        Writer tdta;
        tdta.bytes(idFieldText("EngineData")).key("tdta").u32(std::uint32_t(data.size())).bytes(data);
        // The extra items come after the engine data, so the reader has already passed the usable
        // text when it meets an item it cannot read.
        std::vector<QByteArray> items = {enumItemText("Ornt", "Ornt", orientation), tdta.data};
        items.insert(items.end(), moreTextItems.begin(), moreTextItems.end());
        w.bytes(descriptorText("TxLr", items));
        w.u16(1).u32(16);
        w.bytes(descriptorText("warp", {enumItemText("warpStyle", "warpStyle", warp)}));
        w.fill(16, 0);
        return w.data;
    }
};

// The leading 0 marks the samples as uncompressed.
QByteArray rawRowsText(const QByteArray& rows)
{
    Writer w;
    w.u16(0).bytes(rows);
    return w.data;
}

// A 64 x 32 RGB document with one layer record at (3, 4), 1 x 1 pixels,
// carrying `tysh` as its type-tool block (none when empty) and then the
// tagged blocks `after`.
QByteArray textFile(const QByteArray& tysh, const QByteArray& resources = QByteArray(),
                    const QByteArray& after = QByteArray())
{
    // One sample behind the two-byte marker, 3 bytes in all. The same bytes serve as alpha, red,
    // green and blue.
    const QByteArray channel = rawRowsText("\x40");
    Writer record;
    // The rectangle is stored as top, left, bottom, right, so 4, 3, 5, 4 is one pixel at x 3, y 4.
    // Tests that expect pixels look for this offset.
    record.u32(4).u32(3).u32(5).u32(4).u16(4);
    // Channel -1 is the alpha. The mask turns it into the 16-bit 0xFFFF the record stores.
    for (int id : {-1, 0, 1, 2})
        record.u16(unsigned(id) & 0xFFFF).u32(std::uint32_t(channel.size()));
    Writer blocks;
    if (!tysh.isEmpty()) {
        blocks.key("8BIM").key("TySh").u32(std::uint32_t(tysh.size())).bytes(tysh);
        // A block of odd size is followed by a zero byte that its stored length does not count;
        // without it the next tagged block would start one byte off.
        if (tysh.size() & 1)
            blocks.u8(0);
    }
    blocks.bytes(after);
    record.key("8BIM").key("norm").u8(255).u8(0).u8(0).u8(0);
    // Two empty sections stand for the mask and the blending ranges. The name is a length byte and
    // three letters, four bytes together, so it needs no padding.
    const QByteArray extra = section(QByteArray()) + section(QByteArray()) + QByteArray("\x03Txt", 4) + blocks.data;
    record.u32(std::uint32_t(extra.size())).bytes(extra);
    Writer info;
    info.u16(1).bytes(record.data);
    // The pixel data follows the record in the order in which the record lists its channels.
    for (int i = 0; i < 4; ++i)
        info.bytes(channel);
    // The layer information is followed by an empty section for the global mask.
    const QByteArray body = section(info.data) + section(QByteArray());
    return file(header(1, 3, 32, 64, 8, 3), QByteArray(), resources, body,
                rawMerged(QByteArray(64 * 32 * 3, '\x7f')));
}

// Takes the bytes by value because QBuffer needs an array it can hold on to while the file is
// read. Gives the first layer, or null when the load fails, when there is not exactly one snapshot
// or when the document has no layers. With `text` false the reader keeps its own loading
// capabilities.
shared_ptr<Layer> loadTextLayerFile(QByteArray bytes, bool text = true, QString* error = nullptr)
{
    QBuffer buffer(&bytes);
    FileFormatPSD format;
    if (text)
        format.SetLoadingCapabilities(lcTextLayers);
    snapshots_t snapshots;
    const bool ok = format.LoadData(&buffer, snapshots, nullptr);
    // Copied before the checks that may return early, so a caller gets the message of a failed
    // load as well.
    if (error)
        *error = format.ErrorText();
    if (!ok || snapshots.snapshots.size() != 1)
        return shared_ptr<Layer>();
    const auto& children = snapshots.snapshots.front().document->Root()->Children();
    if (children.empty())
        return shared_ptr<Layer>();
    // Kept for the test program's life, so that tests may hold plain
    // pointers to what they loaded.
    static std::vector<shared_ptr<Layer>> kept;
    kept.push_back(children.front());
    return children.front();
}

// Null for a layer of another kind and also for a null layer, so after a load one check against
// nullptr covers both a failed load and a text read as pixels.
const TextLayer* asText(const shared_ptr<Layer>& layer) { return qobject_cast<const TextLayer*>(layer.get()); }

// The fragments of the text: (text, format) in order.
std::vector<std::pair<QString, QTextCharFormat>> fragmentsOf(const QTextDocument& doc)
{
    // The fragments run within a block, so a style run that crosses a paragraph end gives one
    // piece on each side, and the break itself appears in neither.
    std::vector<std::pair<QString, QTextCharFormat>> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            out.emplace_back(it.fragment().text(), it.fragment().charFormat());
    return out;
}

} // namespace

TEST(PsdTextLayer, FontNamesResolveThroughFontconfig)
{
    BundledTextFontFamily();
    EXPECT_EQ(FontPostScriptName(QFont(QStringLiteral("DejaVu Sans"))), QStringLiteral("DejaVuSans"));
    // Every style of a family gives the name of the face the family names.
    QFont bold(QStringLiteral("DejaVu Sans"));
    bold.setBold(true);
    EXPECT_EQ(FontPostScriptName(bold), QStringLiteral("DejaVuSans"));
    // A family nobody has: the family without blanks.
    EXPECT_EQ(FontPostScriptName(QFont(QStringLiteral("No Such Family Xq"))), QStringLiteral("NoSuchFamilyXq"));

    const QFont found = MatchPsdFont(QStringLiteral("DejaVuSans"));
    EXPECT_EQ(found.family(), QStringLiteral("DejaVu Sans"));
    // The matched font is the face the name designates (the database lists
    // the family's oblique face first), and weight and slant set later take.
    EXPECT_TRUE(found.styleName().isEmpty());
    EXPECT_EQ(QFontInfo(found).styleName(), QStringLiteral("Book"));
    EXPECT_FALSE(QFontInfo(found).italic());
    QFont synthetic = found;
    synthetic.setWeight(75);
    EXPECT_EQ(QFontInfo(synthetic).styleName(), QStringLiteral("Bold"));
    // With no such face installed, the name itself is taken apart: what follows the hyphen gives
    // weight and slant, and the rest is split into words before its capitals.
    const QFont derived = MatchPsdFont(QStringLiteral("NoSuchFace-BoldItalic"));
    EXPECT_EQ(derived.family(), QStringLiteral("No Such Face"));
    EXPECT_EQ(derived.weight(), 75);
    EXPECT_EQ(derived.style(), QFont::StyleItalic);
}

// Runs FamilyFromPostScriptName on names alone, so no font needs to be installed. The rows cover
// an ending without a hyphen (PSMT), one joined to the style (BoldMT), a style that changes
// nothing (Regular) and a single capital that is a word of its own (A Garamond).
TEST(PsdTextLayer, FamiliesDerivedFromUnknownNames)
{
    struct Row {
        const char* name;
        const char* family;
        bool bold, italic;
    };
    const Row rows[] = {
        {"TimesNewRomanPSMT", "Times New Roman", false, false},
        {"Arial-BoldMT", "Arial", true, false},
        {"MyriadPro-Italic", "Myriad Pro", false, true},
        {"AGaramondPro-Regular", "A Garamond Pro", false, false},
        {"Helvetica-BoldItalic", "Helvetica", true, true},
    };
    for (const Row& r : rows) {
        // Both start as the opposite of what is expected, so a flag the function fails to set
        // makes the row fail.
        bool bold = !r.bold, italic = !r.italic;
        EXPECT_EQ(FamilyFromPostScriptName(QString::fromLatin1(r.name), &bold, &italic),
                  QString::fromLatin1(r.family))
            << r.name;
        EXPECT_EQ(bold, r.bold) << r.name;
        EXPECT_EQ(italic, r.italic) << r.name;
    }
}

TEST(PsdTextLayer, PointTextLoadsWithRunsFontsSizesAndColours)
{
    // The lengths fit the text: "Oil paint" and its return are 10 units and "Second" and its
    // return 7, while the styles split the same 17 units as 4 and 13.
    TextCase c;
    c.text = QStringLiteral("Oil paint\rSecond\r");
    // The unknown font comes first on purpose. The first style uses font 1, so the two checks of
    // the families tell the default font, which follows entry 0, from the font of the first run.
    c.fonts = {"/Name " + engineString("NoSuchFace-Bold") + " /Synthetic 0", "/Name " + engineString("DejaVuSans")};
    c.paragraphs = {{10, "/Justification 1 /FirstLineIndent 4.0 /StartIndent 2.0 /EndIndent 3.0"},
                    {7, "/Justification 6"}};
    // The colour has its alpha first: 1.0 1.0 0.0 0.0 is opaque red.
    c.styles = {{4, "/Font 1 /FontSize 24.0 /FauxBold true /FillColor << /Type 1 /Values [ 1.0 1.0 0.0 0.0 ] >>"},
                {13, "/Font 0 /FontSize 12.0 /Underline true /Strikethrough true /FontCaps 2 /FontBaseline 1"}};
    const shared_ptr<Layer> layer = loadTextLayerFile(textFile(c.block()));
    const TextLayer* text = asText(layer);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Name(), QStringLiteral("Txt"));
    const QTextDocument& doc = *text->DataHolder()->text;
    // The return between the paragraphs becomes a block break and the closing one is dropped, so
    // two stored returns give two blocks and not three.
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("Oil paint\nSecond"));
    EXPECT_EQ(doc.defaultFont().family(), QStringLiteral("No Such Face"));
    EXPECT_EQ(doc.defaultFont().weight(), 50); // "Synthetic" 0 wins over the name
    ASSERT_EQ(doc.blockCount(), 2);
    const QTextBlockFormat first = doc.begin().blockFormat();
    // The stored numbers are not in Qt's order: 0 is left, 1 right, 2 centred and 6 justified.
    EXPECT_EQ(first.alignment(), Qt::AlignRight);
    EXPECT_DOUBLE_EQ(first.textIndent(), 4.0);
    EXPECT_DOUBLE_EQ(first.leftMargin(), 2.0);
    EXPECT_DOUBLE_EQ(first.rightMargin(), 3.0);
    EXPECT_EQ(doc.begin().next().blockFormat().alignment(), Qt::AlignJustify);
    // Every property the reader sets is one the property table declares
    // (and so has its row there).
    EXPECT_EQ(TextLayer::UndeclaredRunProperties(doc), std::vector<int>());

    const auto parts = fragmentsOf(doc);
    // Two style runs give three pieces, because the second run covers "paint", the break and
    // "Second".
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].first, QStringLiteral("Oil "));
    const QTextCharFormat& a = parts[0].second;
    EXPECT_EQ(a.font().family(), QStringLiteral("DejaVu Sans"));
    EXPECT_DOUBLE_EQ(a.fontPointSize(), 24.0);
    EXPECT_EQ(a.fontWeight(), 75);
    // This run is drawn with Font 1, 24.0 and faux bold, so its bold weight comes from the style
    // although the face itself is the regular one.
    EXPECT_EQ(a.foreground().color(), QColor(255, 0, 0));
    // No outline pen: Qt would fill the glyphs as paths, anti-aliased.
    EXPECT_FALSE(a.hasProperty(QTextFormat::TextOutline));
    EXPECT_EQ(a.fontCapitalization(), QFont::MixedCase);
    EXPECT_EQ(parts[1].first, QStringLiteral("paint"));
    EXPECT_EQ(parts[2].first, QStringLiteral("Second"));
    const QTextCharFormat& b = parts[2].second;
    EXPECT_EQ(b.font().family(), QStringLiteral("No Such Face"));
    EXPECT_DOUBLE_EQ(b.fontPointSize(), 12.0);
    EXPECT_EQ(b.underlineStyle(), QTextCharFormat::SingleUnderline);
    EXPECT_TRUE(b.fontStrikeOut());
    EXPECT_EQ(b.fontCapitalization(), QFont::AllUppercase);
    EXPECT_EQ(b.verticalAlignment(), QTextCharFormat::AlignSuperScript);

    // The layer's pixels come from the text, over the document.
    const PixelPlane& raster = text->RasterPlane();
    EXPECT_GT(raster.width(), 0);
    EXPECT_EQ(text->DataHolder()->resolutionY, 72.0);
}

// The index in /Font counts the named entries. The first entry has no name, so font 0 is the
// second one, whose Synthetic value of 3 gives both bold and italic.
TEST(PsdTextLayer, FontSetEntriesWithoutNamesTakeNoIndex)
{
    TextCase c;
    c.fonts = {"/Synthetic 2", "/Name " + engineString("DejaVuSans") + " /Synthetic 3"};
    c.styles = {{10, "/Font 0"}};
    const TextLayer* text = asText(loadTextLayerFile(textFile(c.block())));
    ASSERT_NE(text, nullptr);
    const QFont f = fragmentsOf(*text->DataHolder()->text).at(0).second.font();
    EXPECT_EQ(f.family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(f.weight(), 75);
    EXPECT_TRUE(f.italic());
}

// How far the text goes is decided by the runs: it ends where the paragraphs or the styles end, at
// a style of length zero, or at its own end, whichever comes first.
TEST(PsdTextLayer, RunsSplitTheTextAsStored)
{
    struct Row {
        const char* what;
        QString text;
        std::vector<TextRunSpec> paragraphs, styles;
        std::vector<QString> pieces;
    };
    // In the first row the second style covers "cde" and the return, 4 units, and yields "cde". In
    // the last rows the lengths go far past the text, and the pieces must be cut to what is there
    // rather than taken at their word.
    const std::vector<Row> rows = {
        {"carriage return dropped", QStringLiteral("abcde\r"), {{6, "/Justification 0"}}, {{2, "/FontSize 10.0"}, {4, "/FontSize 20.0"}},
         {QStringLiteral("ab"), QStringLiteral("cde")}},
        {"styles end early", QStringLiteral("abcdef"), {{6, "/Justification 0"}}, {{3, "/FontSize 12.0"}}, {QStringLiteral("abc")}},
        {"text beyond the paragraphs", QStringLiteral("abcdef"), {{4, "/FontSize 12.0"}}, {{6, "/Justification 0"}}, {QStringLiteral("abcd")}},
        {"zero-length style ends it", QStringLiteral("abcdef"), {{6, "/Justification 0"}}, {{2, "/FontSize 12.0"}, {0, "/FontSize 12.0"}, {4, "/FontSize 12.0"}},
         {QStringLiteral("ab")}},
        {"runs longer than the text", QStringLiteral("abc"), {{100000, "/Justification 0"}}, {{2, "/FontSize 12.0"}, {500000000, "/FontSize 20.0"}},
         {QStringLiteral("ab"), QStringLiteral("c")}},
    };
    for (const Row& r : rows) {
        TextCase c;
        c.text = r.text;
        c.paragraphs = r.paragraphs;
        c.styles = r.styles;
        const TextLayer* text = asText(loadTextLayerFile(textFile(c.block())));
        ASSERT_NE(text, nullptr) << r.what;
        std::vector<QString> pieces;
        for (const auto& f : fragmentsOf(*text->DataHolder()->text))
            pieces.push_back(f.first);
        EXPECT_EQ(pieces, r.pieces) << r.what;
    }
    // A first style run of length 0 leaves the text empty.
    TextCase empty;
    // Here the zero length comes first, so no character is taken at all. The layer still has to be
    // a text layer, with an empty document.
    empty.styles = {{0, "/FontSize 12.0"}, {10, "/FontSize 12.0"}};
    const TextLayer* text = asText(loadTextLayerFile(textFile(empty.block())));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->DataHolder()->text->isEmpty());
}

TEST(PsdTextLayer, UnrepresentableTextLoadsAsPixels)
{
    // A row is a change to a block that would load as text, so the reason it loads as pixels is
    // the one thing the row alters.
    struct Row {
        const char* what;
        std::function<void(TextCase&)> change;
    };
    // The rows cover text Qt's document cannot show as stored (vertical, warped, scaled glyphs,
    // fixed leading), data a text cannot do without, transforms that give no usable shape, and
    // sizes beyond the limits. The last row is nothing but 200 dictionary openings, to reach the
    // nesting limit of the engine data.
    const std::vector<Row> rows = {
        {"vertical", [](TextCase& c) { c.orientation = "Vrtc"; }},
        {"warped", [](TextCase& c) { c.warp = "warpArc"; }},
        {"no geometry", [](TextCase& c) { c.cookie = "/Other 1"; }},
        {"no shapes", [](TextCase& c) { c.cookie.clear(); }},
        {"no fonts", [](TextCase& c) { c.fonts.clear(); }},
        {"empty text", [](TextCase& c) { c.text = QStringLiteral("\r"); }},
        {"no paragraph runs", [](TextCase& c) { c.paragraphs.clear(); }},
        {"no style runs", [](TextCase& c) { c.styles.clear(); }},
        {"explicit leading", [](TextCase& c) { c.styles = {{10, "/AutoLeading false /Leading 30.0"}}; }},
        {"scaled", [](TextCase& c) { c.styles = {{10, "/HorizontalScale 1.02"}}; }},
        {"scaled vertically", [](TextCase& c) { c.styles = {{10, "/VerticalScale 0.5"}}; }},
        {"shifts differ", [](TextCase& c) { c.styles = {{5, "/BaselineShift 2.0"}, {5, "/BaselineShift 3.0"}}; }},
        {"negative run", [](TextCase& c) { c.styles = {{-5, ""}}; }},
        {"parallel axes", [](TextCase& c) { c.transform = {1, 1, 1, 1, 0, 0}; }},
        {"zero transform", [](TextCase& c) { c.transform = {0, 0, 0, 0, 0, 0}; }},
        {"huge offset", [](TextCase& c) { c.transform = {1, 0, 0, 1, 1e300, 0}; }},
        // Stretched 200,000 times along x: a raster beyond the pixel limit.
        {"stretched along x, turned a little", [](TextCase& c) { c.transform = {200000, 2, -0.0005, 0.5, 0, 0}; }},
        // A box of 128 x 16000 stretched 163.84 times: a raster of 128 x
        // 2,621,440, beyond the pixel limit (it loaded, drawing for
        // seconds into more than a gigabyte).
        {"raster beyond the pixel limit",
         [](TextCase& c) {
             // The width keeps within bounds here; it is the height that grows, 16000 * 163.84 =
             // 2,621,440.
             c.cookie = "/BoxBounds [ 0.0 0.0 128.0 16000.0 ]";
             c.transform = {1, 0, 0, 163.84, 0, 0};
         }},
        {"deep engine data", [](TextCase& c) { c.rawEngine = QByteArray(200 * 3, ' ').replace("   ", "<< "); }},
    };
    for (const Row& r : rows) {
        TextCase c;
        r.change(c);
        QString error;
        const shared_ptr<Layer> layer = loadTextLayerFile(textFile(c.block()), true, &error);
        // The file has to load even so. What is lost is the text, and the layer falls back to the
        // pixels stored in its record.
        ASSERT_TRUE(layer) << r.what << ": " << error.toStdString();
        EXPECT_EQ(asText(layer), nullptr) << r.what;
        EXPECT_EQ(layer->LayerType(), ltRaster) << r.what;
    }
    // Within the limits both are accepted, and a stretched box whose
    // raster stays within the pixel limit.
    TextCase tall;
    // The counterpart of the refused box: the same 128 x 16000 stretched 10 times gives a height
    // of 160000, which still loads as text.
    tall.cookie = "/BoxBounds [ 0.0 0.0 128.0 16000.0 ]";
    tall.transform = {1, 0, 0, 10, 0, 0};
    const TextLayer* stretched = asText(loadTextLayerFile(textFile(tall.block())));
    ASSERT_NE(stretched, nullptr);
    EXPECT_EQ(stretched->DataHolder()->raster.height(), 160000);
    TextCase near;
    // Just inside the limits of the refused rows: a scale of 1.005 where 1.02 is too much,
    // automatic leading where a fixed one is refused, and a baseline shift that is the same in
    // both runs.
    near.styles = {{5, "/HorizontalScale 1.005 /BaselineShift 2.0"}, {5, "/AutoLeading true /BaselineShift 2.0"}};
    EXPECT_NE(asText(loadTextLayerFile(textFile(near.block()))), nullptr);
}

// Shapes that stretch glyphs far along one direction load as text and are
// drawn (the painter draws such glyphs from their outlines; it crashed
// drawing them from bitmaps): a steep shear, a scale along one axis turned
// a little, and the shears that crashed it at 73 to 100 dots per inch.
TEST(PsdTextLayer, ShapesStretchingGlyphsLoadAsText)
{
    // The resolution is part of the row because it changes the point size of the glyphs: 6.08
    // pixels at 73 dots per inch are about 6 points, and 16.67 at 100 are about 12.
    struct Row {
        const char* what;
        std::vector<double> transform;
        unsigned dpi;
        QByteArray style;
    };
    const std::vector<Row> rows = {
        {"sheared 700 times", {1, 0, 700, 1, 0, 0}, 72, "/Font 0 /FontSize 24.0"},
        {"stretched 40 times along x, turned a little", {40, 0.04, -0.0005, 0.5, 0, 0}, 72, "/Font 0 /FontSize 24.0"},
        {"sheared 650 times at 73 dots per inch, 6 points", {1, 0, 650, 1, 0, 0}, 73, "/Font 0 /FontSize 6.08"},
        {"sheared 1000 times at 100 dots per inch, 12 points", {1, 0, 1000, 1, 0, 0}, 100,
         "/Font 0 /FontSize 16.67"},
        {"a superscript of 9 pixels sheared 700 times", {1, 0, 700, 1, 0, 0}, 72,
         "/Font 0 /FontSize 9.0 /FontBaseline 1"},
        {"a subscript of 9 pixels sheared 700 times", {1, 0, 700, 1, 0, 0}, 72,
         "/Font 0 /FontSize 9.0 /FontBaseline 2"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        TextCase c;
        c.transform = r.transform;
        c.styles = {{10, r.style}};
        // Resource 1005 holds the resolution as 16.16 fixed point, first across and then down, so
        // the dots per inch go into the upper half of the number.
        Writer res;
        res.u32(r.dpi << 16).u16(1).u16(1).u32(r.dpi << 16).u16(1).u16(1);
        QString error;
        const shared_ptr<Layer> layer = loadTextLayerFile(textFile(c.block(), resource(1005, res.data)), true, &error);
        ASSERT_TRUE(layer) << error.toStdString();
        const TextLayer* text = asText(layer);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->DataHolder()->resolutionY, double(r.dpi));
        const PixelPlane& raster = text->DataHolder()->raster;
        const DataChannel* alpha = raster.channelReadOnly(DataStorage::chAlpha);
        ASSERT_NE(alpha, nullptr);
        // Sized from the channel itself, because the raster's size follows from the shape and the
        // fonts. The row length given to getData below has to be the same product of width and
        // element size.
        std::vector<unsigned char> coverage(size_t(alpha->width()) * size_t(alpha->height()) *
                                            size_t(alpha->elementSize()));
        // A raster without pixels would leave the buffer empty, and the search for a covered pixel
        // would have nothing to look at.
        ASSERT_FALSE(coverage.empty());
        getData(*alpha, alpha->rect(), coverage.data(), unsigned(alpha->width() * alpha->elementSize()));
        // A single byte that is not zero is enough: the point is that the glyphs were drawn, not
        // how they look.
        EXPECT_TRUE(std::any_of(coverage.begin(), coverage.end(), [](unsigned char v) { return v != 0; }));
    }
}

TEST(PsdTextLayer, SwitchedOffOrWithoutTypeToolDataTheRecordIsPixels)
{
    TextCase c;
    // The block is the default one, which loads as text when the switch is on, so the raster layer
    // here comes from the switch alone.
    const shared_ptr<Layer> off = loadTextLayerFile(textFile(c.block()), false);
    ASSERT_TRUE(off);
    EXPECT_EQ(off->LayerType(), ltRaster);
    const shared_ptr<Layer> none = loadTextLayerFile(textFile(QByteArray()), true);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->LayerType(), ltRaster);
    // With no text to place it, the layer sits at the top left of the record's rectangle.
    EXPECT_EQ(none->Offset(), IPoint(3, 4));
}

// Checks how the four axis numbers are split into a rotation, two scales and a shear along x. Text
// layers also have a shear along y, which must stay 0, since these shapes need only the other four
// values.
TEST(PsdTextLayer, TransformsGiveAngleScaleShear)
{
    const double c30 = std::cos(M_PI / 6), s30 = std::sin(M_PI / 6);
    struct Row {
        const char* what;
        std::vector<double> t;
        double angle, scaleX, scaleY, shearX;
    };
    // The mirrored row settles a choice: the flip must come back as a negative scaleX with the
    // angle left at 0. The offset in the first row must not leak into the shape.
    const std::vector<Row> rows = {
        {"identity", {1, 0, 0, 1, 100, 50}, 0, 1, 1, 0},
        {"rotated 30", {c30, s30, -s30, c30, 0, 0}, 30, 1, 1, 0},
        {"sheared", {1, 0, 0.5, 1, 0, 0}, 0, 1, 1, 0.5},
        {"mirrored", {-1, 0, 0, 1, 0, 0}, 0, -1, 1, 0},
        {"widened", {2, 0, 0, 1, 0, 0}, 0, 2, 1, 0},
    };
    for (const Row& r : rows) {
        TextCase c;
        c.transform = r.t;
        const TextLayer* text = asText(loadTextLayerFile(textFile(c.block())));
        ASSERT_NE(text, nullptr) << r.what;
        const TextLayer::sDataHolder& h = *text->DataHolder();
        EXPECT_NEAR(h.angle, r.angle, 1e-4) << r.what;
        EXPECT_NEAR(h.scaleX, r.scaleX, 1e-9) << r.what;
        EXPECT_NEAR(h.scaleY, r.scaleY, 1e-9) << r.what;
        EXPECT_NEAR(h.shearX, r.shearX, 1e-9) << r.what;
        EXPECT_EQ(h.shearY, 0.0) << r.what;
    }
}

// The transform's offset names a point on the first baseline, while a layer is placed by its top
// left corner. The test checks the step from one to the other, across by the alignment and down by
// the height of the first line.
TEST(PsdTextLayer, PlacementByAnchorAndBaseline)
{
    // Point text: the anchor follows the first paragraph's alignment.
    for (int justification : {0, 1, 2}) {
        TextCase c;
        c.paragraphs = {{10, "/Justification " + QByteArray::number(justification)}};
        c.transform = {1, 0, 0, 1, 100, 50};
        const TextLayer* text = asText(loadTextLayerFile(textFile(c.block())));
        ASSERT_NE(text, nullptr);
        const ISize size = text->DataHolder()->BoundsSize();
        ASSERT_GT(size.width, 0);
        // The distance from the left edge to the anchor. For a text 80 wide anchored at x 100, the
        // layer starts at 100 when left-aligned, at 60 when centred and at 20 when right-aligned.
        const double anchor = justification == 2 ? size.width / 2.0 : justification == 1 ? size.width : 0.0;
        EXPECT_EQ(text->Offset().x, int(std::lround(100 - anchor))) << justification;
        // The baseline sits at ty: the text's top is above it.
        EXPECT_LT(text->Offset().y, 50);
        // The exact height above the baseline depends on the font, so the top is only required to
        // lie less than one text height above it.
        EXPECT_GT(text->Offset().y, 50 - size.height);
    }
    // A baseline shift met in every run moves the text down by it.
    TextCase plain, shifted;
    // Both have the same transform and the same font and size, so the offsets can differ by the
    // shift alone.
    plain.transform = shifted.transform = {1, 0, 0, 1, 100, 50};
    shifted.styles = {{10, "/Font 0 /FontSize 24.0 /BaselineShift 2.0"}};
    const TextLayer* a = asText(loadTextLayerFile(textFile(plain.block())));
    const TextLayer* b = asText(loadTextLayerFile(textFile(shifted.block())));
    ASSERT_TRUE(a && b);
    // The shifted layer's y is expected to be 2 less than the plain one's.
    EXPECT_EQ(b->Offset().y, a->Offset().y - 2);

}

TEST(PsdTextLayer, FirstLineHeightCountsTheStyleOfTheClosingBreak)
{
    // "ab" and its closing carriage return, which has a larger font of its
    // own: the dropped break still sets the first line's height, as when
    // the whole line has that font.
    TextCase split, whole;
    // Three texts with the same letters. In `split` the large font belongs to the return alone, in
    // `whole` to everything, and in `small` to nothing, so the last shows where the text would sit
    // if the return did not count.
    split.text = whole.text = QStringLiteral("ab\r");
    split.paragraphs = whole.paragraphs = {{3, "/Justification 0"}};
    split.styles = {{2, "/Font 0 /FontSize 10.0"}, {1, "/Font 0 /FontSize 60.0"}};
    whole.styles = {{3, "/Font 0 /FontSize 60.0"}};
    TextCase small = split;
    small.styles = {{3, "/Font 0 /FontSize 10.0"}};
    for (TextCase* c : {&split, &whole, &small})
        c->transform = {1, 0, 0, 1, 100, 200};
    const TextLayer* a = asText(loadTextLayerFile(textFile(split.block())));
    const TextLayer* b = asText(loadTextLayerFile(textFile(whole.block())));
    const TextLayer* c = asText(loadTextLayerFile(textFile(small.block())));
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->DataHolder()->text->toPlainText(), QStringLiteral("ab"));
    // The baseline is fixed at y 200, so a taller first line pushes the top up. The two that
    // contain the 60-pixel font must have the same top, and it must lie more than 20 pixels above
    // that of the small text.
    EXPECT_EQ(a->Offset().y, b->Offset().y);
    EXPECT_LT(a->Offset().y, c->Offset().y - 20);
}

// One style or paragraph value per row, each with its own check. The checks receive the format of
// the first block and of the first piece of text.
TEST(PsdTextLayer, AlignmentsCapitalsAndScriptsByTable)
{
    struct Row {
        const char* what;
        QByteArray paragraph, style;
        std::function<void(const QTextBlockFormat&, const QTextCharFormat&)> check;
    };
    // Looks for the property itself, because alignment() gives a default for a block that has none
    // and would hide the difference.
    const auto unaligned = [](const QTextBlockFormat& b, const QTextCharFormat&) {
        EXPECT_FALSE(b.hasProperty(QTextFormat::BlockAlignment));
    };
    const std::vector<Row> rows = {
        {"justified, last line left", "/Justification 3", "/Font 0", unaligned},
        {"justified, last line right", "/Justification 4", "/Font 0", unaligned},
        {"justified, last line centred", "/Justification 5", "/Font 0", unaligned},
        {"unknown justification", "/Justification 9", "/Font 0", unaligned},
        {"justified", "/Justification 6", "/Font 0",
         [](const QTextBlockFormat& b, const QTextCharFormat&) { EXPECT_EQ(b.alignment(), Qt::AlignJustify); }},
        {"centred", "/Justification 2", "/Font 0",
         [](const QTextBlockFormat& b, const QTextCharFormat&) { EXPECT_EQ(b.alignment(), Qt::AlignHCenter); }},
        {"small capitals", "/Justification 0", "/Font 0 /FontCaps 1",
         [](const QTextBlockFormat&, const QTextCharFormat& f) {
             EXPECT_EQ(f.fontCapitalization(), QFont::SmallCaps);
         }},
        {"other caps values: mixed case", "/Justification 0", "/Font 0 /FontCaps 3",
         [](const QTextBlockFormat&, const QTextCharFormat& f) {
             EXPECT_EQ(f.fontCapitalization(), QFont::MixedCase);
         }},
        {"no caps given: mixed case set", "/Justification 0", "/Font 0",
         [](const QTextBlockFormat&, const QTextCharFormat& f) {
             // An unset capitalization also reads as MixedCase, so the value alone would not show
             // that the reader set it.
             EXPECT_TRUE(f.hasProperty(QTextFormat::FontCapitalization));
             EXPECT_EQ(f.fontCapitalization(), QFont::MixedCase);
         }},
        {"subscript and faux italic", "/Justification 0", "/Font 0 /FontBaseline 2 /FauxItalic true",
         [](const QTextBlockFormat&, const QTextCharFormat& f) {
             EXPECT_EQ(f.verticalAlignment(), QTextCharFormat::AlignSubScript);
             EXPECT_TRUE(f.fontItalic());
         }},
        {"other baselines leave it unset", "/Justification 0", "/Font 0 /FontBaseline 3 /FauxItalic false",
         [](const QTextBlockFormat&, const QTextCharFormat& f) {
             // In the same way an unset vertical alignment reads as normal; the test requires that
             // an unknown baseline value sets nothing.
             EXPECT_FALSE(f.hasProperty(QTextFormat::TextVerticalAlignment));
             EXPECT_FALSE(f.fontItalic());
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        TextCase c;
        c.paragraphs = {{10, r.paragraph}};
        c.styles = {{10, r.style}};
        const TextLayer* text = asText(loadTextLayerFile(textFile(c.block())));
        ASSERT_NE(text, nullptr);
        const QTextDocument& doc = *text->DataHolder()->text;
        const auto parts = fragmentsOf(doc);
        ASSERT_FALSE(parts.empty());
        r.check(doc.begin().blockFormat(), parts[0].second);
    }
}

TEST(PsdTextLayer, BoxTextWrapsAtTheBox)
{
    TextCase c;
    c.text = QStringLiteral("many words that wrap inside the box of text\r");
    // The text is 43 characters and its closing return. The paragraph is centred so that the
    // offset checked below shows whether the alignment moves a box.
    c.paragraphs = {{44, "/Justification 2"}};
    c.styles = {{44, "/Font 0 /FontSize 24.0"}};
    c.cookie = "/BoxBounds [ 0.0 0.0 200.0 100.0 ]";
    c.transform = {1, 0, 0, 1, 30, 10};
    const TextLayer* text = asText(loadTextLayerFile(textFile(c.block())));
    ASSERT_NE(text, nullptr);
    const TextLayer::sDataHolder& h = *text->DataHolder();
    // The box is kept in the holder as well as in the width at which the document wraps.
    EXPECT_EQ(h.boxWidth, 200);
    EXPECT_EQ(h.boxHeight, 100);
    EXPECT_DOUBLE_EQ(h.text->textWidth(), 200.0);
    EXPECT_GT(h.text->documentLayout()->documentSize().height(), 40.0); // wrapped to several lines
    // Point text with this alignment would start half its width further left; for a box, tx is the
    // left edge itself.
    EXPECT_EQ(text->Offset().x, 30); // anchor 0 whatever the alignment
    EXPECT_LE(text->Offset().y, 10);
}

TEST(PsdTextLayer, FontSizesFollowTheVerticalResolution)
{
    // Resolution info: 72 dpi across, 144 dpi down.
    Writer res;
    // The two axes differ so that the test can tell which one the reader uses: 24 pixels are 24 *
    // 72 / 144 = 12 points by the vertical one and would be 24 points by the horizontal one.
    res.u32(72u << 16).u16(1).u16(1).u32(144u << 16).u16(1).u16(1);
    TextCase c;
    const TextLayer* text = asText(loadTextLayerFile(textFile(c.block(), resource(1005, res.data))));
    ASSERT_NE(text, nullptr);
    EXPECT_DOUBLE_EQ(fragmentsOf(*text->DataHolder()->text).at(0).second.fontPointSize(), 12.0);
    EXPECT_EQ(text->DataHolder()->resolutionY, 144.0);
    // A zero resolution counts as 72.
    Writer zero;
    // Taken as it is, a zero would end up as a divisor in the conversion to points. Counted as 72,
    // it leaves pixels and points equal, so 24 stays 24.
    zero.u32(0).u16(1).u16(1).u32(0).u16(1).u16(1);
    const TextLayer* z = asText(loadTextLayerFile(textFile(c.block(), resource(1005, zero.data))));
    ASSERT_NE(z, nullptr);
    EXPECT_DOUBLE_EQ(fragmentsOf(*z->DataHolder()->text).at(0).second.fontPointSize(), 24.0);
}

TEST(PsdTextLayer, DamagedTypeToolBlocksFailClearly)
{
    TextCase c;
    const QByteArray good = c.block();
    struct Row {
        const char* what;
        QByteArray block;
    };
    QByteArray hugeCount = good;
    // The text descriptor's item count (after version, transform, versions,
    // empty name and class ID).
    const int countAt = 2 + 48 + 6 + 4 + 8;
    // Overwrites the true count of 2 in place. Calling data() on a copy detaches it, so `good`
    // keeps its bytes for the other rows.
    qToBigEndian<quint32>(0x7fffffffu, reinterpret_cast<uchar*>(hugeCount.data() + countAt));
    // The first 40 bytes end among the six doubles, which reach to byte 50. The first 90 end in
    // the type of the orientation item, past the item count at 68. The length stored with the
    // block matches the cut, so the file around it stays intact.
    const std::vector<Row> rows = {
        {"cut short", good.left(40)},
        {"cut in a descriptor", good.left(90)},
        {"huge item count", hugeCount},
    };
    for (const Row& r : rows) {
        QString error;
        const shared_ptr<Layer> layer = loadTextLayerFile(textFile(r.block), true, &error);
        // The damaged section fails the load or leaves no text layer.
        if (layer)
            EXPECT_EQ(asText(layer), nullptr) << r.what;
        else
            EXPECT_EQ(error, QStringLiteral("Damaged file!")) << r.what;
    }
}

namespace {

// A unit value item ("UntF": unit code and double).
QByteArray unitItemText(const QByteArray& key, const char* unit, double v)
{
    // The unit code is exactly four bytes and has no length in front, unlike the key.
    return idFieldText(key) + "UntF" + QByteArray(unit, 4) + doubleText(v);
}

// The text's bounds as other writers store them: points as unit values.
QByteArray boundsItemText(const QByteArray& key)
{
    Writer w;
    // A nested descriptor whose class name is one zero unit rather than empty. descriptorText
    // writes an empty name as 4 bytes, so those are cut off and the name written here takes their
    // place.
    w.bytes(idFieldText(key)).key("Objc").u32(1).u16(0);
    w.bytes(descriptorText(key, {unitItemText("Left", "#Pnt", -2.5), unitItemText("Top ", "#Pnt", -20),
                                 unitItemText("Rght", "#Pnt", 80.25), unitItemText("Btom", "#Pnt", 4)})
                .mid(4)); // descriptorText's empty class name replaced by the one above
    return w.data;
}

// A tagged block with the layer's Unicode name. The length counts UTF-16 units, not bytes.
QByteArray unicodeNameBlock(const QString& name)
{
    Writer w;
    w.u32(std::uint32_t(name.size()));
    for (QChar c : name)
        w.u16(c.unicode());
    // Each unit is 2 bytes behind a 4-byte length, so an odd number of units needs one more to
    // reach a multiple of four: "After" takes 4 + 10 + 2 = 16 bytes.
    if (name.size() & 1)
        w.u16(0);
    return Writer().key("8BIM").key("luni").u32(std::uint32_t(w.data.size())).bytes(w.data).data;
}

} // namespace

// Text descriptors written by other applications hold the text's bounds as
// unit values; they read, and the layer is text.
TEST(PsdTextLayer, TextDescriptorWithUnitValuesLoadsAsText)
{
    TextCase c;
    // Three more items behind the engine data. The reader has to step over them correctly to find
    // the warp descriptor that follows, so reading the text at all shows that it measured them
    // right.
    c.moreTextItems = {boundsItemText("bounds"), boundsItemText("boundingBox"),
                       idFieldText("TextIndex") + Writer().key("long").u32(0).data};
    QString error;
    const TextLayer* text = asText(loadTextLayerFile(textFile(c.block()), true, &error));
    ASSERT_NE(text, nullptr) << error.toStdString();
    EXPECT_EQ(text->DataHolder()->text->toPlainText(), QStringLiteral("Hello oil"));
}

// Type-tool data that cannot be read (an item type without a known layout,
// a descriptor running past its block) costs the layer its text only: the
// file loads, the layer keeps its pixels, and the blocks after it still read.
TEST(PsdTextLayer, UnreadableTypeToolDataLeavesTheLayerItsPixels)
{
    TextCase unknown;
    // The length of an item follows from its type. With an unknown type the reader cannot tell
    // where the next item starts, so it has to give up the block.
    unknown.moreTextItems = {idFieldText("bounds") + "Gbge" + QByteArray(16, '\x01')};
    TextCase past;
    // The string claims 0x100 units, 512 bytes, while 80 bytes of the block are left after its
    // length.
    past.moreTextItems = {idFieldText("Txt ") + Writer().key("TEXT").u32(0x100).data};
    for (const TextCase& c : {unknown, past}) {
        // The outcome must not depend on the switch: damaged text data may not stop a load that
        // did not ask for text either.
        for (const bool text : {true, false}) {
            SCOPED_TRACE(text);
            QString error;
            const shared_ptr<Layer> layer =
                loadTextLayerFile(textFile(c.block(), QByteArray(), unicodeNameBlock("After")), text, &error);
            ASSERT_TRUE(layer) << error.toStdString();
            EXPECT_EQ(asText(layer), nullptr);
            EXPECT_EQ(layer->LayerType(), ltRaster);
            // The record's own name is "Txt". Getting "After" means that reading went on at the
            // end of the damaged block and found the name block behind it.
            EXPECT_EQ(layer->Name(), QStringLiteral("After"));
            EXPECT_EQ(layer->Offset(), IPoint(3, 4));
        }
    }
}

// Works on the file structure directly, without a whole file: first the block is read into the
// record's tree of nodes, then a text layer is made from that tree. Other tests see the two steps
// together.
TEST(PsdTextLayer, TypeToolBlockReadsIntoTheRecordTree)
{
    TextCase c;
    c.transform = {1, 0, 0, 1, 7, 8};
    QByteArray block = c.block() + QByteArray(5, '\0'); // bytes after the rectangle are skipped
    QBuffer buffer(&block);
    buffer.open(QIODevice::ReadOnly);
    PsdFileStruct psd(&buffer, 1);
    PSDLayerStruct record;
    record.id = 5;
    record.offset = IPoint(3, 4);
    psd.ReadLayerTextData(record, unsigned(block.size()));
    // The reader has to end at the block's stated size, the five extra bytes included, since the
    // next block starts there.
    EXPECT_EQ(psd.Position(), static_cast<unsigned long long>(block.size()));
    const PContainerNode& tree = record.descriptor; // shared with the copy the reader took
    // The root of the tree is named after the record's id.
    EXPECT_EQ(tree.GetName(), QByteArray("5"));
    const PDataNode transform = tree.GetDataNode("Transform");
    // The six numbers stay in file order, so index 4 is the offset along x, given as 7 above.
    ASSERT_EQ(transform.ValueCount(), 6);
    EXPECT_EQ(transform.GetDoubleValue(4), 7.0);
    EXPECT_EQ(tree.GetDataNode("Rectangle").ValueCount(), 4);
    // An enumeration becomes a container with a value node of the same name inside, hence the name
    // twice.
    EXPECT_EQ(tree.FindContainer("TxLr/Ornt").GetDataNode("Ornt").GetByteArrayValue(0), QByteArray("Hrzn"));
    EXPECT_EQ(tree.FindContainer("warp/warpStyle").GetDataNode("warpStyle").GetByteArrayValue(0),
              QByteArray("warpNone"));
    // The tree keeps the text as stored, with its closing return. That is dropped later, when the
    // document is built.
    EXPECT_EQ(tree.FindContainer("TxLr/EngineData/EngineDict/Editor").GetDataNode("Text").GetStringValue(0),
              QStringLiteral("Hello oil\r"));

    // Without a transform, point text sits at the record's offset plus
    // "PointBase"; with no layer ids the target layer index selects it.
    record.descriptor.RemoveDataNode("Transform");
    record.id = 0;
    DocumentData doc;
    doc.SetChannelSet(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, true));
    doc.SetChannelType(DataStorage::ChannelType_u8);
    doc.SetSize(ISize(64, 32));
    ActiveLayers active;
    // The last argument is the index of the target layer. With a record id of 0 it decides which
    // layer becomes active, and 0 is this one.
    ASSERT_TRUE(psd.GetTextLayer(doc, record, active, 0));
    ASSERT_EQ(doc.Root()->Children().size(), 1u);
    const TextLayer* text = asText(doc.Root()->Children().front());
    ASSERT_NE(text, nullptr);
    // The record is at (3, 4) and PointBase is (10, 20), so the sum is (13, 24). This path does
    // not move the layer for the baseline.
    EXPECT_EQ(text->Offset(), IPoint(13, 24));
    EXPECT_EQ(text->DataHolder()->scaleX, 1.0);
    EXPECT_EQ(text->DataHolder()->angle, 0.0f);
    ASSERT_EQ(active.layers.size(), 1u);
    EXPECT_EQ(active.layers.front(), text->Id());
    // Undo has to be on in a loaded text so that later edits can be undone.
    EXPECT_TRUE(text->DataHolder()->text->isUndoRedoEnabled());

    // Another record id is not the target layer.
    record.id = 3;
    ActiveLayers none;
    // The call still succeeds and makes a layer; it just leaves the list of active layers alone.
    ASSERT_TRUE(psd.GetTextLayer(doc, record, none, 0));
    EXPECT_TRUE(none.layers.empty());
}

// The same damage as in a file, but seen where it is found: the block reader throws, and the code
// that loads a file decides what becomes of the layer.
TEST(PsdTextLayer, TypeToolDataPastItsBlockIsDamaged)
{
    TextCase c;
    QByteArray block = c.block();
    QBuffer buffer(&block);
    buffer.open(QIODevice::ReadOnly);
    PsdFileStruct psd(&buffer, 1);
    PSDLayerStruct record;
    try {
        // The size given is 4 bytes short, so of the 16-byte rectangle at the end 12 bytes fit.
        // The buffer itself holds all of it, which means the check must go by the block's size and
        // not by the end of the data.
        psd.ReadLayerTextData(record, unsigned(block.size() - 4)); // the rectangle runs past the end
        ADD_FAILURE() << "no error";
    } catch (const FileFormatError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Damaged file!"));
    }
}

// Seeds for the PSD fuzz targets: PSD_WRITE_SEEDS=<folder>.
TEST(PsdTextLayer, WritesFuzzSeedsOnRequest)
{
    const QByteArray folder = qgetenv("PSD_WRITE_SEEDS");
    // Skipped in an ordinary run. When the variable is set, it must name a folder that exists, as
    // opening a file does not create one.
    if (folder.isEmpty())
        GTEST_SKIP() << "PSD_WRITE_SEEDS not set";
    TextCase point;
    point.styles = {{4, "/Font 0 /FontSize 24.0 /FillColor << /Values [ 1.0 0.0 0.5 1.0 ] >>"}, {6, "/Font 0"}};
    // A copy of the point text with a box and a slightly turned shape, so the two seeds lead into
    // both kinds of geometry.
    TextCase box = point;
    box.cookie = "/BoxBounds [ 0.0 0.0 50.0 20.0 ]";
    box.transform = {0.9, 0.1, -0.1, 0.9, 5, 5};
    for (const auto& seed : {std::make_pair("seed-text-point.psd", point), std::make_pair("seed-text-box.psd", box)}) {
        QFile f(QString::fromLocal8Bit(folder) + QLatin1Char('/') + QLatin1String(seed.first));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(textFile(seed.second.block()));
    }
}

namespace {

bool psdToolsPresentForTextLayer()
{
    // Importing the package in a process of its own tests for the interpreter and the package at
    // once: no interpreter ends the wait with false, and a failed import gives an exit code other
    // than 0.
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import psd_tools")});
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

// Reads a file that was not put together by the helpers above, so a misunderstanding of the format
// shared by them and the reader would show here.
TEST(PsdTextLayer, TextLayerWrittenByPsdToolsLoadsAsText)
{
    if (!psdToolsPresentForTextLayer())
        FAIL() << "psd-tools is missing (python3-psd-tools): run scripts/install-deps.sh";
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString path = dir->filePath(QStringLiteral("point-text.psd"));
    bool ok = false;
    const QByteArray printed = runTool(QStringLiteral("/usr/bin/python3"),
                                       {QStringLiteral(CORVANTA_TEST_DATA "/psd-text-layer.py"), path}, &ok);
    ASSERT_TRUE(ok);
    // The script prints the text and the run lengths: "Oil" with its return is 4 units, "paint"
    // with its return 6.
    EXPECT_EQ(printed.trimmed(), QByteArray("'Oil\\rpaint\\r'\n4 6"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();

    const TextLayer* text = asText(loadTextLayerFile(bytes));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Name(), QStringLiteral("Oil"));
    const QTextDocument& doc = *text->DataHolder()->text;
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("Oil\npaint"));
    ASSERT_EQ(doc.blockCount(), 2);
    EXPECT_EQ(doc.begin().blockFormat().alignment(), Qt::AlignLeft);
    EXPECT_EQ(doc.begin().next().blockFormat().alignment(), Qt::AlignHCenter);
    const auto parts = fragmentsOf(doc);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].first, QStringLiteral("Oil"));
    EXPECT_EQ(parts[0].second.font().family(), QStringLiteral("DejaVu Sans"));
    EXPECT_DOUBLE_EQ(parts[0].second.fontPointSize(), 24.0);
    EXPECT_EQ(parts[0].second.foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(parts[1].first, QStringLiteral("paint"));
    // "DejaVuSans-Bold" names no family's face: a family derived from the
    // name (a blank before each capital that starts a word), bold.
    EXPECT_EQ(parts[1].second.font().family(), QStringLiteral("Deja Vu Sans"));
    EXPECT_EQ(parts[1].second.font().weight(), 75);
    EXPECT_DOUBLE_EQ(parts[1].second.fontPointSize(), 12.0);
    EXPECT_EQ(parts[1].second.underlineStyle(), QTextCharFormat::SingleUnderline);
    // Left-aligned first paragraph: anchored at tx, the baseline at ty.
    EXPECT_EQ(text->Offset().x, 20);
    EXPECT_LT(text->Offset().y, 24);
    EXPECT_EQ(text->DataHolder()->angle, 0.0f);

    // With text layers off the same record is its pixels.
    const shared_ptr<Layer> pixels = loadTextLayerFile(bytes, false);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->LayerType(), ltRaster);
    EXPECT_EQ(pixels->Offset(), IPoint(2, 2));
}

// Text layers psd-tools writes under steep shapes (the painter crashed
// drawing their glyphs from bitmaps), read from the file on disk: each
// loads as text, its shape as psd-tools reads it back, its glyphs drawn.
TEST(PsdTextLayer, SteepShapesWrittenByPsdToolsLoadAsTextFromDisk)
{
    if (!psdToolsPresentForTextLayer())
        FAIL() << "psd-tools is missing (python3-psd-tools): run scripts/install-deps.sh";
    // The numbers are strings because they go to the script as arguments and are compared with
    // what it prints, character for character. The shear is given again as a number for the check
    // of the loaded layer.
    const struct Row {
        const char* what;
        const char* xx;
        const char* xy;
        const char* yx;
        const char* yy;
        const char* size;
        const char* baseline;
        double shearX;
        QTextCharFormat::VerticalAlignment alignment;
    } rows[] = {
        {"a superscript of 9 pixels sheared 700 times", "1", "0", "700", "1", "9", "1", 700,
         QTextCharFormat::AlignSuperScript},
        {"a subscript of 9 pixels sheared 700 times", "1", "0", "700", "1", "9", "2", 700,
         QTextCharFormat::AlignSubScript},
        {"6 pixels sheared 650 times", "1", "0", "650", "1", "6", "0", 650, QTextCharFormat::AlignNormal},
        {"12 pixels sheared 1000 times", "1", "0", "1000", "1", "12", "0", 1000, QTextCharFormat::AlignNormal},
        {"sheared back 1000 times", "1", "0", "-1000", "1", "12", "0", -1000, QTextCharFormat::AlignNormal},
    };
    std::unique_ptr<QTemporaryDir> dir(workDir());
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Every row writes to the same path, so the file has to be checked within its own turn of
        // the loop.
        const QString path = dir->filePath(QStringLiteral("sheared.psd"));
        bool ok = false;
        const QByteArray printed =
            runTool(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral(CORVANTA_TEST_DATA "/psd-sheared-text-layer.py"), path, QLatin1String(r.xx),
                     QLatin1String(r.xy), QLatin1String(r.yx), QLatin1String(r.yy), QLatin1String(r.size),
                     QLatin1String(r.baseline)},
                    &ok);
        ASSERT_TRUE(ok);
        // psd-tools' own reading of the file it wrote.
        EXPECT_EQ(printed.trimmed(), QByteArray(r.xx) + ' ' + r.xy + ' ' + r.yx + ' ' + r.yy + " 4 20\n" + r.size +
                                         ' ' + r.baseline);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Loads through a QFile rather than the in-memory helper, so that reading from disk is
        // covered too.
        FileFormatPSD format;
        format.SetLoadingCapabilities(lcTextLayers);
        snapshots_t snapshots;
        ASSERT_TRUE(format.LoadData(&file, snapshots, nullptr)) << format.ErrorText().toStdString();
        ASSERT_EQ(snapshots.snapshots.size(), 1u);
        // The snapshots own the layers, and the pointer below is borrowed from them, so it may be
        // used only within this turn.
        const auto& layers = snapshots.snapshots[0].document->Root()->Children();
        ASSERT_EQ(layers.size(), 1u);
        const TextLayer* text = qobject_cast<const TextLayer*>(layers[0].get());
        ASSERT_NE(text, nullptr);
        // The shear comes from the axes' angle (its cosine): within a
        // millionth at these slopes.
        EXPECT_NEAR(text->DataHolder()->shearX, r.shearX, 1e-6 * std::abs(r.shearX));
        const auto parts = fragmentsOf(*text->DataHolder()->text);
        ASSERT_FALSE(parts.empty());
        EXPECT_EQ(parts[0].second.verticalAlignment(), r.alignment);
        const PixelPlane& raster = text->DataHolder()->raster;
        const DataChannel* alpha = raster.channelReadOnly(DataStorage::chAlpha);
        ASSERT_NE(alpha, nullptr);
        std::vector<unsigned char> coverage(size_t(alpha->width()) * size_t(alpha->height()) *
                                            size_t(alpha->elementSize()));
        ASSERT_FALSE(coverage.empty());
        getData(*alpha, alpha->rect(), coverage.data(), unsigned(alpha->width() * alpha->elementSize()));
        // The shape alone could be right with nothing drawn, so at least one covered byte is
        // required here as well.
        EXPECT_TRUE(std::any_of(coverage.begin(), coverage.end(), [](unsigned char v) { return v != 0; }));
    }
}
