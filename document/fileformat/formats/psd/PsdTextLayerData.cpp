// BuildTextLayerData: the type-tool tree of one text layer, built from the
// leaves up; every container is attached to its parent only when it is
// complete, so an exception leaves the record's tree with complete
// children only.

#include "document/fileformat/formats/psd/PsdTextLayerData.h"

#include <QBrush>
#include <QColor>
#include <QFontMetricsF>
#include <QRawFont>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

// An item type of a descriptor as the attribute "Type" holds it.
QVariant itemType(const char (&code)[5])
{
    // The array reference takes only literals of exactly four characters plus the terminator, so a
    // shorter key is padded ("Txt ") and a wrong length does not compile.
    return QVariant(int(fourCC(code)));
}

const QVariant kArray = QVariant(QByteArray("Array"));

// Keeps the variant's type as float. A plain literal such as 1.2 would be held as a double, and
// the sheets below use both types on purpose.
QVariant floatValue(float f)
{
    return QVariant::fromValue(f);
}

// An empty list still gives a node marked as an array, just without values; the "Children" of
// "Lines" is written that way.
PDataNode arrayNode(const QByteArray& name, std::initializer_list<QVariant> values)
{
    PDataNode node(name);
    node.SetAttribute("Type", kArray);
    for (const QVariant& v : values)
        node.AddValue(v);
    return node;
}

// For arrays whose elements are containers. The caller adds them under their decimal index as
// name: "0", "1" and so on.
PContainerNode arrayContainer(const QByteArray& name)
{
    PContainerNode node(name);
    node.SetAttribute("Type", kArray);
    return node;
}

// An enumerated descriptor item: the key's container holding the type's
// data node with the value.
PContainerNode enumItem(const QByteArray& key, const QByteArray& type, const QByteArray& value)
{
    // For example ("AntA", "Annt", "Anno") gives a container AntA holding the data node Annt with
    // the value Anno. GetTextLayer looks it up by the same two steps, container first and then
    // type.
    PContainerNode item(key);
    item.SetAttribute("Type", itemType("enum"));
    item.AddNode(PDataNode(type, QVariant(value)));
    return item;
}

// For items with a single value. The key names the node, while the type code goes into the
// attribute and does not affect how the value is held here.
PDataNode descriptorItem(const QByteArray& key, const char (&type)[5], const QVariant& value)
{
    PDataNode item(key, value);
    item.SetAttribute("Type", itemType(type));
    return item;
}

// A colour record: "Type" 1 and the components alpha, red, green, blue.
PContainerNode colourRecord(const QByteArray& name, double a, double r, double g, double b)
{
    // Alpha comes first, unlike the usual red, green, blue, alpha order. Components are fractions
    // from 0 to 1, so opaque black is 1, 0, 0, 0.
    PContainerNode colour(name);
    colour.AddNode(PDataNode("Type", QVariant(1)));
    colour.AddNode(arrayNode("Values", {QVariant(a), QVariant(r), QVariant(g), QVariant(b)}));
    return colour;
}

// Reads a big-endian 16-bit number: the bytes 0x01 0x02 give 258. The bytes go through quint8
// because a signed char of 0x80 or more would otherwise spread its sign into the high bits. The
// caller must make sure that at + 1 is inside the data.
quint16 be16(const QByteArray& data, int at)
{
    return quint16((quint16(quint8(data[at])) << 8) | quint8(data[at + 1]));
}

// Name id 6 (PostScript name) of an sfnt "name" table: the Windows Unicode
// record when there is one, else the Macintosh Roman one.
QString postScriptNameFromTable(const QByteArray& table)
{
    // The header is six bytes long; the record count and the start of the string storage are read
    // from it next.
    if (table.size() < 6)
        return QString();
    const int count = be16(table, 2);
    const int strings = be16(table, 4);
    QString mac;
    for (int i = 0; i < count; ++i) {
        // Records are twelve bytes each and follow the header, so record 2 starts at byte 30.
        const int at = 6 + 12 * i;
        // Later records lie further on still, so a table cut short ends the scan here and keeps
        // what was found so far.
        if (at + 12 > table.size())
            break;
        const int platform = be16(table, at);
        const int nameId = be16(table, at + 6);
        const int length = be16(table, at + 8);
        // The record gives its string relative to the string storage. The sum of 16-bit values
        // fits easily in an int, so the range test below cannot overflow.
        const int offset = strings + be16(table, at + 10);
        // A record whose string runs past the table is skipped, not treated as the end: the next
        // one may still be usable.
        if (nameId != 6 || offset + length > table.size())
            continue;
        // Both platforms store big-endian UTF-16. The first non-empty name wins at once, even if a
        // Macintosh one was found earlier.
        if (platform == 3 || platform == 0) {
            QString name;
            // The test on k + 1 drops an odd last byte: a length of 5 gives two characters.
            for (int k = 0; k + 1 < length; k += 2)
                name.append(QChar(be16(table, offset + k)));
            if (!name.isEmpty())
                return name;
        } else if (platform == 1 && mac.isEmpty()) {
            // Only remembered, since a Unicode record may still follow. The first non-empty
            // Macintosh name is kept.
            mac = QString::fromLatin1(table.constData() + offset, length);
        }
    }
    // Empty when neither kind was found; fontIndexOf then makes a name from the family.
    return mac;
}

// Text of the UTF-16 units given.
QString unitsText(std::initializer_list<ushort> units)
{
    QString s;
    s.reserve(int(units.size()));
    for (ushort u : units)
        s.append(QChar(u));
    return s;
}

const QString& hardNoStart()
{
    // Built on the first call and kept for the life of the program, so the reference returned
    // stays valid. BuildTextLayerData holds such references in its table of sets. The other lists
    // below work in the same way.
    static const QString s = unitsText(
        {0x3001, 0x3002, 0xFF0C, 0xFF0E, 0x30FB, 0xFF1A, 0xFF1B, 0xFF1F, 0xFF01, 0x30FC, 0x2015, 0x2019, 0x201D,
         0xFF09, 0x3015, 0xFF3D, 0xFF5D, 0x3009, 0x300B, 0x300D, 0x300F, 0x3011, 0x30FD, 0x30FE, 0x309D, 0x309E,
         0x3005, 0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063, 0x3083, 0x3085, 0x3087, 0x308E, 0x30A1, 0x30A3,
         0x30A5, 0x30A7, 0x30A9, 0x30C3, 0x30E3, 0x30E5, 0x30E7, 0x30EE, 0x30F5, 0x30F6, 0x309B, 0x309C, 0x003F,
         0x0021, 0x0029, 0x005D, 0x007D, 0x002C, 0x002E, 0x003A, 0x003B, 0x2103, 0x2109, 0x00A2, 0xFF05, 0x2030});
    return s;
}

// Goes into "NoEnd" of the hard set, the counterpart of hardNoStart() for the end of a line.
const QString& hardNoEnd()
{
    static const QString s =
        unitsText({0x2018, 0x201C, 0xFF08, 0x3014, 0xFF3B, 0xFF5B, 0x3008, 0x300A, 0x300C, 0x300E, 0x3010,
                   0x0028, 0x005B, 0x007B, 0xFFE5, 0xFF04, 0x00A3, 0xFF20, 0x00A7, 0x3012, 0xFF03});
    return s;
}

// The milder list for the start of a line: each of its characters is in hardNoStart() too, which
// holds more.
const QString& softNoStart()
{
    static const QString s = unitsText({0x3001, 0x3002, 0xFF0C, 0xFF0E, 0x30FB, 0xFF1A, 0xFF1B, 0xFF1F, 0xFF01,
                                        0x2019, 0x201D, 0xFF09, 0x3015, 0xFF3D, 0xFF5D, 0x3009, 0x300B, 0x300D,
                                        0x300F, 0x3011, 0x30FD, 0x30FE, 0x309D, 0x309E, 0x3005});
    return s;
}

// The same as the first eleven characters of hardNoEnd().
const QString& softNoEnd()
{
    static const QString s =
        unitsText({0x2018, 0x201C, 0xFF08, 0x3014, 0xFF3B, 0xFF5B, 0x3008, 0x300A, 0x300C, 0x300E, 0x3010});
    return s;
}

// Shared by the hard and the soft set, as is hangingList().
const QString& keepList()
{
    static const QString s = unitsText({0x2015, 0x2025});
    return s;
}

const QString& hangingList()
{
    static const QString s = unitsText({0x3001, 0x3002, 0x002E, 0x002C});
    return s;
}

// The 21 properties of a paragraph sheet. The run sheets carry the
// paragraph's justification and indents as doubles; the sheet set carries
// constants, the indents as floats.
PContainerNode paragraphProperties(int justification, const QVariant& firstLine, const QVariant& start,
                                   const QVariant& end)
{
    // The indents come in as variants so that the caller decides between double and float; they
    // are stored as given. All the other values except the justification are fixed.
    PContainerNode p("Properties");
    p.AddNode(PDataNode("Justification", QVariant(justification)));
    p.AddNode(PDataNode("FirstLineIndent", firstLine));
    p.AddNode(PDataNode("StartIndent", start));
    p.AddNode(PDataNode("EndIndent", end));
    p.AddNode(PDataNode("SpaceBefore", floatValue(0.0f)));
    p.AddNode(PDataNode("SpaceAfter", floatValue(0.0f)));
    p.AddNode(PDataNode("AutoHyphenate", QVariant(true)));
    p.AddNode(PDataNode("HyphenatedWordSize", QVariant(6)));
    p.AddNode(PDataNode("PreHyphen", QVariant(2)));
    p.AddNode(PDataNode("PostHyphen", QVariant(2)));
    p.AddNode(PDataNode("ConsecutiveHyphens", QVariant(8)));
    p.AddNode(PDataNode("Zone", floatValue(36.0f)));
    p.AddNode(arrayNode("WordSpacing", {floatValue(0.8f), floatValue(1.0f), floatValue(1.33f)}));
    p.AddNode(arrayNode("LetterSpacing", {floatValue(0.0f), floatValue(0.0f), floatValue(0.0f)}));
    p.AddNode(arrayNode("GlyphSpacing", {floatValue(1.0f), floatValue(1.0f), floatValue(1.0f)}));
    p.AddNode(PDataNode("AutoLeading", floatValue(1.2f)));
    p.AddNode(PDataNode("LeadingType", QVariant(0)));
    p.AddNode(PDataNode("Hanging", QVariant(false)));
    p.AddNode(PDataNode("Burasagari", QVariant(false)));
    p.AddNode(PDataNode("KinsokuOrder", QVariant(0)));
    p.AddNode(PDataNode("EveryLineComposer", QVariant(false)));
    return p;
}

// Used for the default paragraph run and again for each element of the paragraph run array, with
// the same constants each time.
PContainerNode adjustments()
{
    PContainerNode a("Adjustments");
    a.AddNode(arrayNode("Axis", {floatValue(1.0f), floatValue(0.0f), floatValue(1.0f)}));
    a.AddNode(arrayNode("XY", {floatValue(0.0f), floatValue(0.0f)}));
    return a;
}

// The justification code of a block alignment; only the plain right,
// centre and justify values count, anything with further flags is left.
int justificationCode(const QTextBlockFormat& format)
{
    // An alignment that was never set reads as 0 and is taken as left. The comparison is with
    // whole values, so AlignRight combined with a vertical flag falls to the default and gives 0.
    // GetTextLayer places its anchor by the same codes: 1 at the right edge, 2 in the middle.
    int alignment = format.intProperty(QTextFormat::BlockAlignment);
    if (alignment == 0)
        alignment = Qt::AlignLeft;
    switch (alignment) {
    case Qt::AlignRight:
        return 1;
    case Qt::AlignHCenter:
        return 2;
    case Qt::AlignJustify:
        return 6;
    default:
        return 0;
    }
}

// The character keys of a style sheet, in order. Runs and the sheet set
// differ in the values passed here.
struct SheetValues {
    // Index into the "FontSet" written from the font list, not a font id.
    int font = 0;
    // Pixels for a run, points for the sheet set; BuildTextLayerData picks the conversion.
    double fontSize = 0.0;
    bool fauxBold = false;
    bool fauxItalic = false;
    double leading = 0.0;
    // 0 as typed, 1 small capitals, 2 all capitals.
    int fontCaps = 0;
    // 0 on the line, 1 superscript, 2 subscript.
    int fontBaseline = 0;
    bool underline = false;
    bool strikethrough = false;
    int baselineDirection = 1;
    // Alpha, red, green, blue, the order colourRecord takes. The default is opaque black, which
    // the sheet set leaves unchanged.
    double fill[4] = {1.0, 0.0, 0.0, 0.0};
};

// Writes the full set of keys for every sheet. What SheetValues does not carry, such as scale,
// tracking, kerning and stroke, has the same constant in runs and in the sheet set, so a new
// varying property needs a field there first.
PContainerNode styleSheetData(const SheetValues& v)
{
    PContainerNode d("StyleSheetData");
    d.AddNode(PDataNode("Font", QVariant(v.font)));
    d.AddNode(PDataNode("FontSize", QVariant(v.fontSize)));
    d.AddNode(PDataNode("FauxBold", QVariant(v.fauxBold)));
    d.AddNode(PDataNode("FauxItalic", QVariant(v.fauxItalic)));
    d.AddNode(PDataNode("AutoLeading", QVariant(true)));
    d.AddNode(PDataNode("Leading", QVariant(v.leading)));
    d.AddNode(PDataNode("HorizontalScale", QVariant(1.0)));
    d.AddNode(PDataNode("VerticalScale", QVariant(1.0)));
    d.AddNode(PDataNode("Tracking", QVariant(0)));
    d.AddNode(PDataNode("AutoKerning", QVariant(true)));
    d.AddNode(PDataNode("Kerning", QVariant(0)));
    d.AddNode(PDataNode("BaselineShift", QVariant(0.0)));
    d.AddNode(PDataNode("FontCaps", QVariant(v.fontCaps)));
    d.AddNode(PDataNode("FontBaseline", QVariant(v.fontBaseline)));
    d.AddNode(PDataNode("Underline", QVariant(v.underline)));
    d.AddNode(PDataNode("Strikethrough", QVariant(v.strikethrough)));
    d.AddNode(PDataNode("Ligatures", QVariant(true)));
    d.AddNode(PDataNode("DLigatures", QVariant(false)));
    d.AddNode(PDataNode("BaselineDirection", QVariant(v.baselineDirection)));
    d.AddNode(PDataNode("Tsume", QVariant(0.0)));
    d.AddNode(PDataNode("StyleRunAlignment", QVariant(2)));
    d.AddNode(PDataNode("Language", QVariant(0)));
    d.AddNode(PDataNode("NoBreak", QVariant(false)));
    d.AddNode(PDataNode("FillFlag", QVariant(true)));
    d.AddNode(PDataNode("StrokeFlag", QVariant(false)));
    d.AddNode(PDataNode("FillFirst", QVariant(false)));
    d.AddNode(PDataNode("YUnderline", QVariant(1)));
    d.AddNode(PDataNode("OutlineWidth", QVariant(1.0)));
    d.AddNode(colourRecord("FillColor", v.fill[0], v.fill[1], v.fill[2], v.fill[3]));
    d.AddNode(colourRecord("StrokeColor", 1.0, 0.0, 0.0, 0.0));
    return d;
}

// Anything heavier than normal counts, medium and demi-bold included, because the file has just
// one flag for it.
bool isBold(const QFont& font)
{
    return font.weight() > QFont::Normal;
}

// Oblique counts as italic too.
bool isItalic(const QFont& font)
{
    return font.style() != QFont::StyleNormal;
}

// The pixels a font has at `resolution` dots per inch: its pixel size when
// it is set in pixels (its point size is then -1), else its points at that
// resolution.
double fontPixelsAt(const QFont& font, double resolution)
{
    // For example 12 points at 144 dots per inch are 24 pixels. A pixel size is returned as it is,
    // whatever the resolution.
    if (font.pixelSize() > 0)
        return double(font.pixelSize());
    return font.pointSizeF() * resolution / 72.0;
}

// The points a font has at `resolution` dots per inch: its point size, or
// its pixels at that resolution when it is set in pixels.
double fontPointsAt(const QFont& font, double resolution)
{
    // The way back from fontPixelsAt: 24 pixels at 144 dots per inch are 12 points. Without a
    // positive resolution the pixel count stands in for the points, which avoids a division by
    // zero.
    if (font.pixelSize() > 0)
        return resolution > 0 ? double(font.pixelSize()) * 72.0 / resolution : double(font.pixelSize());
    return font.pointSizeF();
}

// The font-list index of a run's font, appending a new entry when needed.
int fontIndexOf(const QFont& font, std::vector<PSDFont>& fontList, const PsdFontFaceLookup& lookup)
{
    PsdFontFace face;
    // The lookup is supplied by the caller and may throw. That counts as a face not found, so the
    // text is still written, under a name made from the family.
    try {
        face = lookup(font.family());
    } catch (...) {
        face = PsdFontFace();
    }
    PSDFont candidate;
    candidate.index = int(fontList.size());
    // Without a PostScript name the family is used with its blanks removed: "My Font" becomes
    // "MyFont".
    candidate.name = !face.postScriptName.isEmpty() ? face.postScriptName : QString(font.family()).remove(QChar(' '));
    bool bold = isBold(font);
    bool italic = isItalic(font);
    // Bits 0 and 1 of macStyle say that the face itself is bold or italic. Such a face needs no
    // imitation, so the flag is dropped. When the face is unknown the run's own flags stand.
    if (face.found) {
        if (face.macStyle & 0x01)
            bold = false;
        if (face.macStyle & 0x02)
            italic = false;
    }
    // 2 for imitated bold, 1 for imitated italic, 3 for both. BuildTextLayerData tests the same
    // bits when it sets the faux flags of a run.
    candidate.synthetic = (bold ? 2 : 0) + (italic ? 1 : 0);
    // Name and synthetic flags together identify an entry, so the same face with and without
    // imitated bold takes two. Entries are only appended, which keeps each index equal to its
    // position in the list; callers index the list on that basis.
    for (const PSDFont& f : fontList)
        if (f.name == candidate.name && f.synthetic == candidate.synthetic)
            return f.index;
    fontList.push_back(candidate);
    return candidate.index;
}

} // namespace

// The default result, with an empty name and nothing found, is returned for an empty family and
// for one the system replaces. A face can come back with a name but not marked as found when its
// "head" table is too short.
PsdFontFace FindPsdFontFace(const QString& family)
{
    PsdFontFace face;
    if (family.isEmpty())
        return face;
    QFont font(family);
    // Without merging, the raw font is not put together with glyphs of other families, so its
    // tables describe this family.
    font.setStyleStrategy(QFont::NoFontMerging);
    const QRawFont raw = QRawFont::fromFont(font);
    // The database substitutes another family for one it does not have.
    if (!raw.isValid() || raw.familyName().compare(family, Qt::CaseInsensitive) != 0)
        return face;
    face.postScriptName = postScriptNameFromTable(raw.fontTable("name"));
    const QByteArray head = raw.fontTable("head");
    // macStyle is a big-endian 16-bit field at byte 44 of the table. Its low byte, at 45, holds
    // the bold and italic bits.
    if (head.size() > 45) {
        face.found = true;
        face.macStyle = static_cast<unsigned char>(head[45]);
    }
    return face;
}

// Walks the paragraphs once and cuts the text in two independent ways: by paragraph and by
// character format. In both the lengths add up to the length of the text plus one, as the last
// paragraph's separator is counted although plainText does not show it. "ab", newline, "cd" has
// five characters and paragraph lengths 3 and 3.
PsdTextRuns GatherTextRuns(const QTextDocument& document, const PsdFontFaceLookup& lookup)
{
    PsdTextRuns runs;
    runs.plainText = document.toPlainText();
    // The file separates paragraphs by carriage returns. One character replaces one, so the run
    // lengths still fit the text.
    runs.plainText.replace(QChar('\n'), QChar('\r'));
    const QFont defaultFont = document.defaultFont();

    QTextCharFormat previous;
    // Needed besides previous: a default format in previous could otherwise be mistaken for a run
    // already begun.
    bool opened = false;
    // The only place that begins a style run. It appends to four lists at once, so that one index
    // means the same run in all of them.
    auto open = [&](const QTextCharFormat& format, int length) {
        runs.styleLengths.append(length);
        runs.styleFormats.append(format);
        // Fills what the format leaves open from the document's default font, so that family, size
        // and weight are those the text is drawn with.
        const QFont font = format.font().resolve(defaultFont);
        runs.styleFonts.append(font);
        runs.styleFontIndices.append(fontIndexOf(font, runs.fontList, lookup));
        previous = format;
        opened = true;
    };

    for (QTextBlock block = document.begin(); block.isValid() && block != document.end(); block = block.next()) {
        runs.paragraphLengths.append(block.length());
        runs.paragraphFormats.append(block.blockFormat());
        // The block's length includes its separator; what is left after taking off the fragments
        // is that one position.
        int remainder = block.length();
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            remainder -= fragment.length();
            const QTextCharFormat format = fragment.charFormat();
            // The comparison carries over from the paragraph before, so a run may span several.
            // With one format throughout, "ab" and "cd" in two paragraphs give a single run of 2 +
            // 1 + 2 + 1 = 6.
            if (opened && format == previous)
                runs.styleLengths.last() += fragment.length();
            else
                open(format, fragment.length());
        }
        if (remainder != 0) {
            // An empty first paragraph: its separator opens the first run,
            // in the paragraph's own character format.
            if (!opened)
                open(block.charFormat(), 0);
            // The separator goes to the run in progress. An empty paragraph later in the text
            // therefore lengthens the run before it and opens none of its own.
            runs.styleLengths.last() += 1;
        }
    }
    // Together with the next test this guarantees at least one paragraph and one style run, and so
    // at least one font. BuildTextLayerData takes the first of each without asking.
    if (runs.paragraphLengths.isEmpty()) {
        runs.paragraphLengths.append(1);
        runs.paragraphFormats.append(QTextBlockFormat());
    }
    if (!opened)
        open(QTextCharFormat(), 1);
    return runs;
}

// Reports whether the text has something the tree of BuildTextLayerData has no key for. It changes
// nothing and stops at the first such thing; without a holder or a document the answer is false.
bool PsdTextFormattingLost(const TextLayer::HolderPtr& holder)
{
    if (!holder || !holder->text)
        return false;
    const QTextDocument& document = *holder->text;
    // Text without any characters counts as lost too, before any format is looked at.
    if (document.toPlainText().isEmpty())
        return true;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // A paragraph sheet holds indents in points, no indent levels and
        // no writing direction.
        const QTextBlockFormat paragraph = block.blockFormat();
        if (paragraph.indent() != 0 || paragraph.layoutDirection() == Qt::RightToLeft)
            return true;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || fragment.length() == 0)
                continue;
            const QTextCharFormat format = fragment.charFormat();
            // styleSheetData has keys for underline and strikethrough, but none for an overline or
            // for extra space between words.
            if (format.fontOverline() || format.fontWordSpacing() != 0.0)
                return true;
        }
    }
    return false;
}

// The holder and its document must exist; neither is tested here. The runs are gathered first
// because both the placement and the dictionaries draw on them: the anchor needs the first run's
// font and alignment, the font set needs the complete list.
void BuildTextLayerData(PSDLayerStruct& record, const TextLayer::HolderPtr& holder, const PsdFontFaceLookup& lookup)
{
    PContainerNode root = record.descriptor;
    const TextLayer::sDataHolder& h = *holder;
    const QTextDocument& document = *h.text;
    const PsdTextRuns runs = GatherTextRuns(document, lookup);
    // Both sides must be positive, the same condition as in GetTextLayer; anything else is written
    // as point text.
    const bool boxText = h.boxWidth > 0 && h.boxHeight > 0;

    // ---- placement: anchor, matrix, offsets
    const ISize box = h.BoundsSize(); // lays the text out when it is not yet
    const double boxWidth = box.width;
    const double boxHeight = box.height;
    double anchorY = 0.0;
    if (boxText) {
        // The metrics are taken on the layout device, so that they are in the units the text is
        // laid out in. The cast is needed because Qt takes a non-const device.
        const QFontMetricsF metrics(runs.styleFonts.first(), const_cast<QImage*>(&h.layoutDevice));
        const QRectF caret = metrics.tightBoundingRect(QStringLiteral("^"));
        // Distance from the top of the box down to the anchor, not below zero. With an ascent of
        // 20, a leading of 2 and a caret 6 high it is 16.
        anchorY = std::max(metrics.ascent() + metrics.leading() - caret.height(), 0.0);
    } else {
        // Point text is anchored on the baseline of its first line, so the distance is taken from
        // the real line, which also reflects larger runs further along it.
        const QTextLayout* layout = document.begin().layout();
        if (layout && layout->lineCount() > 0) {
            const QTextLine line = layout->lineAt(0);
            anchorY = std::max(line.ascent() + line.leading(), 0.0);
        } else {
            // Not laid out: the first run's font stands in for the line.
            const QFontMetricsF metrics(runs.styleFonts.first(), const_cast<QImage*>(&h.layoutDevice));
            anchorY = std::max(metrics.ascent() + metrics.leading(), 0.0);
        }
    }
    const double a = double(h.angle) * 3.141592653589793 / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    const double R[2][2] = {{c, -s}, {s, c}};
    const double Sh[2][2] = {{1.0, h.shearX}, {h.shearY, 1.0}};
    const double Sc[2][2] = {{h.scaleX, 0.0}, {0.0, h.scaleY}};
    // M is turn x shear x scale: a point is scaled first, then sheared, then turned. With no turn,
    // scales 2 and 3 and a shearX of 0.5, M has the rows (2, 1.5) and (0, 3). GetTextLayer gets
    // the factors back in the same order: 1.5 / 3 is the shear of 0.5. Another order of products
    // would not survive that.
    double RS[2][2], M[2][2];
    for (int r = 0; r < 2; ++r)
        for (int k = 0; k < 2; ++k)
            RS[r][k] = R[r][0] * Sh[0][k] + R[r][1] * Sh[1][k];
    for (int r = 0; r < 2; ++r)
        for (int k = 0; k < 2; ++k)
            M[r][k] = RS[r][0] * Sc[0][k] + RS[r][1] * Sc[1][k];

    // Stays 0 for box text and for left or justified point text. The first paragraph decides for
    // the whole text: 200 wide and centred gives 100, aligned right 200.
    double anchorX = 0.0;
    if (!boxText) {
        int alignment = runs.paragraphFormats.first().intProperty(QTextFormat::BlockAlignment);
        if (alignment == 0)
            alignment = Qt::AlignLeft;
        if (alignment == Qt::AlignHCenter)
            anchorX = boxWidth * 0.5;
        else if (alignment == Qt::AlignRight)
            anchorX = boxWidth;
    }
    // The corners of the text rectangle as seen from the anchor, which is the point the matrix
    // turns about.
    const double corners[4][2] = {{-anchorX, boxHeight - anchorY},
                                  {-anchorX, -anchorY},
                                  {boxWidth - anchorX, -anchorY},
                                  {boxWidth - anchorX, boxHeight - anchorY}};
    double minX = 0.0, minY = 0.0;
    for (int i = 0; i < 4; ++i) {
        const double x = M[0][0] * corners[i][0] + M[0][1] * corners[i][1];
        const double y = M[1][0] * corners[i][0] + M[1][1] * corners[i][1];
        // The first corner seeds the minimum. Starting from 0 would be wrong whenever all corners
        // lie to the right of the anchor or below it.
        minX = i == 0 ? x : std::min(minX, x);
        minY = i == 0 ? y : std::min(minY, y);
    }
    // The layer's offset is the top left of the transformed bounds, while the file stores where
    // the anchor lands. With no turn, text 200 wide and centred has minX -100, so an offset of 50
    // gives tx 150. GetTextLayer adds minX again and is back at 50.
    const double tx = record.offset.x - minX;
    const double ty = record.offset.y - minY;

    PDataNode transform("Transform");
    // Column by column, then the shift: the order GetTextLayer unpacks as xx, xy, yx, yy, tx, ty.
    // Row by row would swap the two mixed terms and so reverse the turn.
    for (double v : {M[0][0], M[1][0], M[0][1], M[1][1], tx, ty})
        transform.AddValue(QVariant(v));
    root.AddNode(transform);
    PDataNode rectangle("Rectangle");
    for (int i = 0; i < 4; ++i)
        rectangle.AddValue(QVariant(0.0));
    root.AddNode(rectangle);

    // ---- text descriptor and engine-data frame
    PContainerNode txlr("TxLr");
    // The same string goes into "Text" of the editor below. The run lengths count its characters,
    // so the two must not differ.
    txlr.AddNode(descriptorItem("Txt ", "TEXT", QVariant(runs.plainText)));
    txlr.AddNode(descriptorItem("TextIndex", "long", QVariant(0)));
    txlr.AddNode(enumItem("textGridding", "textGridding", "None"));
    txlr.AddNode(enumItem("Ornt", "Ornt", "Hrzn"));
    // GetTextLayer takes only "Anno" as off. The number in "AntiAlias" below is set from the same
    // flag, so both places agree.
    txlr.AddNode(enumItem("AntA", "Annt", h.antialias ? "antiAliasSharp" : "Anno"));
    PContainerNode engineData("EngineData");
    engineData.SetAttribute("Type", itemType("tdta"));
    PContainerNode engineDict("EngineDict");
    engineDict.AddNode(PDataNode("AntiAlias", QVariant(h.antialias ? 4 : 0)));
    engineDict.AddNode(PDataNode("UseFractionalGlyphWidths", QVariant(true)));
    PContainerNode editor("Editor");
    editor.AddNode(PDataNode("Text", QVariant(runs.plainText)));
    engineDict.AddNode(editor);

    // ---- paragraph runs
    {
        PContainerNode paragraphRun("ParagraphRun");
        PDataNode lengths("RunLengthArray");
        lengths.SetAttribute("Type", kArray);
        // One length for each element of the run array further down, in the same order; the two
        // belong together by position.
        for (int length : runs.paragraphLengths)
            lengths.AddValue(QVariant(length));
        paragraphRun.AddNode(lengths);
        paragraphRun.AddNode(PDataNode("IsJoinable", QVariant(1)));
        PContainerNode defaults("DefaultRunData");
        PContainerNode sheet("ParagraphSheet");
        sheet.AddNode(PDataNode("DefaultStyleSheet", QVariant(0)));
        sheet.AddNode(PContainerNode("Properties"));
        defaults.AddNode(sheet);
        defaults.AddNode(adjustments());
        paragraphRun.AddNode(defaults);
        PContainerNode runArray = arrayContainer("RunArray");
        for (int i = 0; i < runs.paragraphLengths.size(); ++i) {
            const QTextBlockFormat& format = runs.paragraphFormats.at(i);
            PContainerNode element(QByteArray::number(i, 10));
            PContainerNode runSheet("ParagraphSheet");
            runSheet.AddNode(PDataNode("DefaultStyleSheet", QVariant(0)));
            // The indents are passed as doubles here, and a property that was never set reads as
            // 0.
            runSheet.AddNode(paragraphProperties(justificationCode(format),
                                                 QVariant(format.doubleProperty(QTextFormat::TextIndent)),
                                                 QVariant(format.doubleProperty(QTextFormat::BlockLeftMargin)),
                                                 QVariant(format.doubleProperty(QTextFormat::BlockRightMargin))));
            element.AddNode(runSheet);
            element.AddNode(adjustments());
            runArray.AddNode(element);
        }
        paragraphRun.AddNode(runArray);
        engineDict.AddNode(paragraphRun);
    }

    // ---- style runs
    {
        PContainerNode styleRun("StyleRun");
        PDataNode lengths("RunLengthArray");
        lengths.SetAttribute("Type", kArray);
        // These lengths are cut by character format and are independent of the paragraph lengths
        // above, though both add up to the same total.
        for (int length : runs.styleLengths)
            lengths.AddValue(QVariant(length));
        styleRun.AddNode(lengths);
        styleRun.AddNode(PDataNode("IsJoinable", QVariant(2)));
        PContainerNode defaults("DefaultRunData");
        PContainerNode defaultSheet("StyleSheet");
        defaultSheet.AddNode(PContainerNode("StyleSheetData"));
        defaults.AddNode(defaultSheet);
        styleRun.AddNode(defaults);
        PContainerNode runArray = arrayContainer("RunArray");
        for (int i = 0; i < runs.styleFormats.size(); ++i) {
            const QTextCharFormat& format = runs.styleFormats.at(i);
            const QFont& font = runs.styleFonts.at(i);
            const int index = runs.styleFontIndices.at(i);
            // The index is also the position in the font list, which fontIndexOf guarantees.
            const int synthetic = runs.fontList[std::size_t(index)].synthetic;
            SheetValues v;
            v.font = index;
            // Runs are in pixels at the vertical resolution; scaling is left to the matrix in
            // "Transform".
            v.fontSize = fontPixelsAt(font, h.resolutionY);
            // Set only if the run is bold and its font entry has to imitate it. A bold run in a
            // face that is bold by itself has synthetic 0 and stays false, or it would be
            // thickened twice.
            v.fauxBold = isBold(font) && (synthetic & 2);
            v.fauxItalic = isItalic(font) && (synthetic & 1);
            v.leading = 0.01;
            // Read from the format and not from the resolved font. Unset properties and the other
            // kinds of capitalization give 0.
            const int caps = format.intProperty(QTextFormat::FontCapitalization);
            v.fontCaps = caps == QFont::AllUppercase ? 2 : caps == QFont::SmallCaps ? 1 : 0;
            const int baseline = format.intProperty(QTextFormat::TextVerticalAlignment);
            v.fontBaseline = baseline == QTextCharFormat::AlignSuperScript ? 1
                             : baseline == QTextCharFormat::AlignSubScript ? 2
                                                                            : 0;
            // Taken from the resolved font, so that a line set in the document's default font is
            // included.
            v.underline = font.underline();
            v.strikethrough = font.strikeOut();
            v.baselineDirection = 1;
            // Without a foreground of its own the format gives Qt's default brush, whose colour is
            // opaque black.
            const QColor colour = format.brushProperty(QTextFormat::ForegroundBrush).color();
            v.fill[0] = colour.alphaF();
            v.fill[1] = colour.redF();
            v.fill[2] = colour.greenF();
            v.fill[3] = colour.blueF();
            PContainerNode element(QByteArray::number(i, 10));
            PContainerNode sheet("StyleSheet");
            sheet.AddNode(styleSheetData(v));
            element.AddNode(sheet);
            runArray.AddNode(element);
        }
        styleRun.AddNode(runArray);
        engineDict.AddNode(styleRun);
    }

    // ---- grid settings and the rendered shape
    {
        PContainerNode grid("GridInfo");
        grid.AddNode(PDataNode("GridIsOn", QVariant(false)));
        grid.AddNode(PDataNode("ShowGrid", QVariant(false)));
        grid.AddNode(PDataNode("GridSize", QVariant(18.0)));
        grid.AddNode(PDataNode("GridLeading", QVariant(22.0)));
        grid.AddNode(PDataNode("AlignLineHeightToGridFlags", QVariant(false)));
        grid.AddNode(colourRecord("GridColor", 0.0, 0.0, 0.0, 1.0));
        grid.AddNode(colourRecord("GridLeadingFillColor", 0.0, 0.0, 0.0, 1.0));
        engineDict.AddNode(grid);

        const int shapeType = boxText ? 1 : 0;
        PContainerNode rendered("Rendered");
        rendered.AddNode(PDataNode("Version", QVariant(1)));
        PContainerNode shapes("Shapes");
        shapes.AddNode(PDataNode("WritingDirection", QVariant(0)));
        PContainerNode children = arrayContainer("Children");
        // GetTextLayer looks for the shape under "Children/[0]", and this is the only one written.
        PContainerNode shape("0");
        shape.AddNode(PDataNode("ShapeType", QVariant(shapeType)));
        shape.AddNode(PDataNode("Procession", QVariant(0)));
        PContainerNode lines("Lines");
        lines.AddNode(PDataNode("WritingDirection", QVariant(0)));
        lines.AddNode(arrayNode("Children", {}));
        shape.AddNode(lines);
        PContainerNode cookie("Cookie");
        PContainerNode photoshop("Photoshop");
        photoshop.AddNode(PDataNode("ShapeType", QVariant(shapeType)));
        PContainerNode base("Base");
        base.AddNode(PDataNode("ShapeType", QVariant(shapeType)));
        // Two unit vectors and a zero shift: turn, scale and position are all in "Transform" and
        // must not be applied here again.
        base.AddNode(arrayNode("TransformPoint0", {QVariant(1.0), QVariant(0.0)}));
        base.AddNode(arrayNode("TransformPoint1", {QVariant(0.0), QVariant(1.0)}));
        base.AddNode(arrayNode("TransformPoint2", {QVariant(0.0), QVariant(0.0)}));
        photoshop.AddNode(base);
        // Exactly one of the two nodes is written. GetTextLayer asks for "BoxBounds" first, then
        // for "PointBase", and takes a record with neither as no text layer. As the box starts at
        // 0, 0, its last two values are both the far corner and the size.
        if (boxText)
            photoshop.AddNode(
                arrayNode("BoxBounds", {QVariant(0.0), QVariant(0.0), QVariant(boxWidth), QVariant(boxHeight)}));
        else
            photoshop.AddNode(arrayNode("PointBase", {QVariant(0.0), QVariant(0.0)}));
        cookie.AddNode(photoshop);
        shape.AddNode(cookie);
        children.AddNode(shape);
        shapes.AddNode(children);
        rendered.AddNode(shapes);
        engineDict.AddNode(rendered);
    }
    engineData.AddNode(engineDict);

    // ---- resource dictionary
    PContainerNode resources("ResourceDict");
    // This and the next value point to element "0" of the style sheet set and the paragraph sheet
    // set below, the only element each has.
    resources.AddNode(PDataNode("TheNormalStyleSheet", QVariant(0)));
    resources.AddNode(PDataNode("TheNormalParagraphSheet", QVariant(0)));
    resources.AddNode(PDataNode("SuperscriptSize", QVariant(0.583)));
    resources.AddNode(PDataNode("SuperscriptPosition", QVariant(0.333)));
    resources.AddNode(PDataNode("SubscriptSize", QVariant(0.583)));
    resources.AddNode(PDataNode("SubscriptPosition", QVariant(0.333)));
    resources.AddNode(PDataNode("SmallCapSize", QVariant(0.7)));
    {
        PContainerNode kinsoku = arrayContainer("KinsokuSet");
        const struct {
            const char* element;
            const char* name;
            // References to the function-local strings, which outlive this table, so the lists are
            // not copied into it.
            const QString& noStart;
            const QString& noEnd;
        } sets[] = {{"0", "PhotoshopKinsokuHard", hardNoStart(), hardNoEnd()},
                    {"1", "PhotoshopKinsokuSoft", softNoStart(), softNoEnd()}};
        for (const auto& set : sets) {
            PContainerNode element(set.element);
            element.AddNode(PDataNode("Name", QVariant(QString::fromLatin1(set.name))));
            element.AddNode(PDataNode("NoStart", QVariant(set.noStart)));
            element.AddNode(PDataNode("NoEnd", QVariant(set.noEnd)));
            element.AddNode(PDataNode("Keep", QVariant(keepList())));
            element.AddNode(PDataNode("Hanging", QVariant(hangingList())));
            kinsoku.AddNode(element);
        }
        resources.AddNode(kinsoku);
        PContainerNode mojikumi = arrayContainer("MojiKumiSet");
        for (int i = 0; i < 4; ++i) {
            PContainerNode element(QByteArray::number(i, 10));
            // Elements count from 0 but the names from 1: element "3" is called
            // Photoshop6MojiKumiSet4.
            element.AddNode(PDataNode("InternalName", QVariant(QStringLiteral("Photoshop6MojiKumiSet%1").arg(i + 1))));
            mojikumi.AddNode(element);
        }
        resources.AddNode(mojikumi);
    }
    {
        PContainerNode paragraphSheets = arrayContainer("ParagraphSheetSet");
        PContainerNode element("0");
        element.AddNode(PDataNode("Name", QVariant(QStringLiteral("Normal RGB"))));
        element.AddNode(PDataNode("DefaultStyleSheet", QVariant(0)));
        // The indents are floats here, while the run sheets have doubles.
        element.AddNode(paragraphProperties(0, floatValue(0.0f), floatValue(0.0f), floatValue(0.0f)));
        paragraphSheets.AddNode(element);
        resources.AddNode(paragraphSheets);
    }
    {
        const QFont font = document.defaultFont();
        SheetValues v;
        // Entry 0 exists because GatherTextRuns opens at least one run. It is the font of the
        // first run, which need not be the default font described here.
        v.font = 0;
        // Points, not the pixels of the runs.
        v.fontSize = fontPointsAt(font, h.resolutionY);
        // The default font's own weight and style, without a look at the synthetic flags of the
        // font list.
        v.fauxBold = isBold(font);
        v.fauxItalic = isItalic(font);
        v.leading = 0.0;
        v.underline = font.underline();
        v.strikethrough = font.strikeOut();
        v.baselineDirection = 2;
        PContainerNode styleSheets = arrayContainer("StyleSheetSet");
        PContainerNode element("0");
        element.AddNode(PDataNode("Name", QVariant(QStringLiteral("Normal RGB"))));
        element.AddNode(styleSheetData(v));
        styleSheets.AddNode(element);
        resources.AddNode(styleSheets);
    }
    {
        PContainerNode fontSet = arrayContainer("FontSet");
        // The list is in index order, so each element's name is its position, the number "Font" in
        // the style sheets refers to.
        for (const PSDFont& f : runs.fontList) {
            PContainerNode element(QByteArray::number(f.index, 10));
            element.AddNode(PDataNode("Name", QVariant(f.name)));
            element.AddNode(PDataNode("Script", QVariant(0)));
            element.AddNode(PDataNode("FontType", QVariant(1)));
            element.AddNode(PDataNode("Synthetic", QVariant(f.synthetic)));
            fontSet.AddNode(element);
        }
        resources.AddNode(fontSet);
    }
    engineData.AddNode(resources);
    txlr.AddNode(engineData);
    // Attached only now that the text, the engine dictionary and the resources are complete.
    root.AddNode(txlr);

    // ---- warp descriptor: not warped
    PContainerNode warp("warp");
    warp.AddNode(descriptorItem("warpValue", "doub", QVariant(0.0)));
    warp.AddNode(descriptorItem("warpPerspective", "doub", QVariant(0.0)));
    warp.AddNode(descriptorItem("warpPerspectiveOther", "doub", QVariant(0.0)));
    // The one value GetTextLayer accepts when this item is present; any other style makes it
    // refuse the record as a text layer.
    warp.AddNode(enumItem("warpStyle", "warpStyle", "warpNone"));
    warp.AddNode(enumItem("warpRotate", "Ornt", "Hrzn"));
    root.AddNode(warp);
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
