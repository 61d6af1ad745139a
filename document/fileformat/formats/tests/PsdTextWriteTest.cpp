// Text layers written to PSD: the runs and fonts gathered from a text
// document, the type-tool tree built for a table of text layers (point and
// box text, paragraphs and alignments, styles and fonts, rotation, scale
// and shear), the bytes of the "TySh" block, the records of the layer
// visitor, and whole files read by psd-tools, ImageMagick and our reader.

#include "document/LayerCombiner.h"
#include "document/RasterLayer.h"
#include "document/TextLayer.h"
#include "document/fileformat/formats/psd/FileFormatPSD.h"
#include "document/fileformat/formats/psd/PsdEngineData.h"
#include "document/fileformat/formats/psd/PsdFileStruct.h"
#include "document/fileformat/formats/psd/PsdLayerVisitor.h"
#include "document/fileformat/formats/psd/PsdText.h"
// Both text headers in one unit: their types must not share a name.
#include "document/fileformat/formats/psd/PsdTextLayerData.h"
#include "Tools.h"

#include <QFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <stdexcept>

using namespace FormatTests;
using TextHolder = Nuvel::Document::TextLayer::sDataHolder;

namespace {

// An absolute path, so the interpreter does not depend on PATH. The import probe and the script
// run both use it, so what the probe finds out about psd-tools holds for the interpreter that
// later reads the file.
const char* const kTextWritePython = "/usr/bin/python3";

// Faces the tests decide: "Plain Sans" regular, "Heavy Sans" a bold face,
// "Slanted Serif" an italic face; any other family is not found.
PsdFontFace fakeFaceTextWrite(const QString& family)
{
    PsdFontFace face;
    if (family == "Plain Sans") {
        face.found = true;
        face.postScriptName = "PlainSans-Regular";
    } else if (family == "Heavy Sans") {
        face.found = true;
        // Bit 0x01 says that the face itself is bold, bit 0x02 that it is italic. The synthetic
        // value expected from the gathering uses the opposite numbers, 2 for added bold and 1 for
        // added slant, so the two must not be compared directly.
        face.macStyle = 0x01;
        face.postScriptName = "HeavySans-Bold";
    } else if (family == "Slanted Serif") {
        face.found = true;
        face.macStyle = 0x02;
        face.postScriptName = "SlantedSerif-Italic";
    } else if (family == "Broken Face") {
        // The throw stands for a font lookup that fails outright. The synthetic styles table
        // expects the gathering to survive it and treat the family like one that was not found:
        // "Broken Face" at weight 63 gives the name "BrokenFace" and synthetic 2.
        throw std::runtime_error("lookup failed");
    }
    return face;
}

// Weights are on the 0 to 99 scale of Qt 5, where Normal is 50 and Bold is 75. No foreground is
// set, so text in such a format is expected as opaque black, {1, 0, 0, 0}, in the fill colour
// checks.
QTextCharFormat charFormatTextWrite(const QString& family, int weight = QFont::Normal, bool italic = false,
                                    double points = 12.0)
{
    QTextCharFormat f;
    f.setFontFamily(family);
    f.setFontWeight(weight);
    f.setFontItalic(italic);
    f.setFontPointSize(points);
    return f;
}

// Paragraphs of (text, format) pieces, the first paragraph in the
// document's first block.
struct PieceTextWrite {
    QString text;
    QTextCharFormat format;
};
using ParagraphTextWrite = std::vector<PieceTextWrite>;

// Each piece goes in with its own format, so equal neighbouring formats can be told from different
// ones. A paragraph without pieces leaves an empty block, and a list without paragraphs leaves the
// document's single empty block as it was.
void fillDocumentTextWrite(QTextDocument& doc, const std::vector<ParagraphTextWrite>& paragraphs,
                           const std::vector<QTextBlockFormat>& blockFormats = {})
{
    QTextCursor cursor(&doc);
    for (std::size_t p = 0; p < paragraphs.size(); ++p) {
        // A new document already has one block, so only the second and later paragraphs insert
        // one; otherwise each text would begin with an empty paragraph.
        if (p > 0)
            cursor.insertBlock();
        // The list of block formats may be shorter than the paragraphs. insertBlock carries the
        // current block format on, so a paragraph without an entry keeps the alignment and margins
        // of the one before it.
        if (p < blockFormats.size())
            cursor.setBlockFormat(blockFormats[p]);
        for (const PieceTextWrite& piece : paragraphs[p])
            cursor.insertText(piece.text, piece.format);
    }
}

// A holder with the bundled font as default, laid out at dpi.
TextLayer::HolderPtr holderTextWrite(double dpi = 72.0)
{
    TextLayer::HolderPtr holder(new TextHolder);
    TextHolder& h = *holder.data();
    // The resolution decides how point sizes become the font sizes of the style runs: at 72 dpi 12
    // points stay 12, at 300 dpi they become 12 * 300 / 72 = 50.
    h.SetDPI(::Nuvel::Detail::PointT<double>(dpi, dpi));
    QFont font(BundledTextFontFamily());
    font.setPointSizeF(12.0);
    h.text->setDefaultFont(font);
    return holder;
}

QStringList childNamesTextWrite(const PContainerNode& node, bool containers)
{
    QStringList out;
    // Data nodes and sub-containers are counted and indexed apart, so a caller checks the names
    // and order of one kind at a time. How the two kinds interleave is not covered by these lists.
    const int n = containers ? node.SubContainerCount() : node.DataNodeCount();
    for (int i = 0; i < n; ++i)
        out << QString::fromLatin1(containers ? node.GetSubContainer(i).GetName() : node.GetDataNode(i).GetName());
    return out;
}

std::vector<double> doublesOfTextWrite(const PDataNode& node)
{
    std::vector<double> out;
    for (const QVariant& v : node.Values()) {
        EXPECT_EQ(QMetaType::Double, v.userType()) << node.GetName().constData();
        out.push_back(v.toDouble());
    }
    return out;
}

std::vector<int> intsOfTextWrite(const PDataNode& node)
{
    std::vector<int> out;
    for (const QVariant& v : node.Values()) {
        // The same type check for integers: a run length stored as a double would convert to the
        // right number and pass unnoticed without it.
        EXPECT_EQ(QMetaType::Int, v.userType()) << node.GetName().constData();
        out.push_back(v.toInt());
    }
    return out;
}

// Builds the tree with the fake face lookup, so names and synthetic styles do not depend on the
// fonts installed on the machine. The position becomes the record's offset, which the transform's
// last two values are derived from.
PContainerNode builtTextWrite(const TextLayer::HolderPtr& holder, IPoint position = IPoint(0, 0))
{
    PSDLayerStruct record;
    record.offset = position;
    BuildTextLayerData(record, holder, fakeFaceTextWrite);
    return record.descriptor;
}

// The engine dictionary holds what belongs to this text: the editor text, the paragraph and style
// runs and the rendered shape. The resource dictionary, fetched by the next helper, holds the
// fonts and sheets.
PContainerNode engineDictOfTextWrite(const PContainerNode& root)
{
    return root.FindContainer("TxLr/EngineData/EngineDict");
}

PContainerNode resourcesOfTextWrite(const PContainerNode& root)
{
    return root.FindContainer("TxLr/EngineData/ResourceDict");
}

// Takes the style values of run i. The index counts runs in RunArray and matches the entry with
// the same index in RunLengthArray, so it is not a character position.
PContainerNode runSheetTextWrite(const PContainerNode& root, int i)
{
    return engineDictOfTextWrite(root)
        .FindContainer("StyleRun/RunArray")
        .GetSubContainer(i)
        .FindContainer("StyleSheet/StyleSheetData");
}

PContainerNode paragraphPropsTextWrite(const PContainerNode& root, int i)
{
    return engineDictOfTextWrite(root)
        .FindContainer("ParagraphRun/RunArray")
        .GetSubContainer(i)
        .FindContainer("ParagraphSheet/Properties");
}

// Writes only the block's data into memory, without a surrounding file. The count that the writer
// reports is handed out separately, so that a test can compare it with the bytes that really
// arrived; length may be null when only the bytes matter.
QByteArray writeTextDataTextWrite(const PSDLayerStruct& record, unsigned int* length = nullptr)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::ReadWrite);
    PsdFileStruct psd(&buffer, 1);
    const unsigned int n = psd.WriteLayerTextData(record);
    if (length)
        *length = n;
    return out;
}

} // namespace

// ---------------------------------------------------------------- gathering

TEST(PsdTextWrite, RunsOfDocumentsTable)
{
    const QTextCharFormat A = charFormatTextWrite("Plain Sans");
    // A copy of A that differs in colour alone. It shows that a colour change starts a new style
    // run but adds no font: "colour only" expects lengths 2, 2, 3 and font indices 0, 0, 0.
    QTextCharFormat Ared = A;
    Ared.setForeground(QColor(255, 0, 0));
    const QTextCharFormat B = charFormatTextWrite("Heavy Sans");
    // Every paragraph counts its characters plus one for its end, so "Hello" has length 6. Style
    // runs count the same way but join across paragraphs of equal format: "ab" and "cd" in A give
    // paragraphs 3, 3 and one style run of 6, while A followed by B gives 3, 3 in both lists.
    const struct {
        const char* name;
        std::vector<ParagraphTextWrite> paragraphs;
        QString plainText;
        std::vector<int> paragraphLengths;
        std::vector<int> styleLengths;
        std::vector<int> fontIndices;
        int fonts;
    } cases[] = {
        {"five letters", {{{"Hello", A}}}, "Hello", {6}, {6}, {0}, 1},
        {"two paragraphs one format", {{{"ab", A}}, {{"cd", A}}}, "ab\rcd", {3, 3}, {6}, {0}, 1},
        {"two paragraphs two fonts", {{{"ab", A}}, {{"cd", B}}}, "ab\rcd", {3, 3}, {3, 3}, {0, 1}, 2},
        {"A B A in one paragraph", {{{"ab", A}, {"cd", B}, {"ef", A}}}, "abcdef", {7}, {2, 2, 3}, {0, 1, 0}, 2},
        {"colour only", {{{"ab", A}, {"cd", Ared}, {"ef", A}}}, "abcdef", {7}, {2, 2, 3}, {0, 0, 0}, 1},
        {"empty document", {}, "", {1}, {1}, {0}, 1},
        {"empty first paragraph", {{}, {{"xy", A}}}, "\rxy", {1, 3}, {1, 3}, {0, 0}, 1},
        {"three paragraphs", {{{"a", A}}, {{"b", A}}, {{"c", A}}}, "a\rb\rc", {2, 2, 2}, {6}, {0}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument doc;
        QFont font("Plain Sans");
        // An empty document or paragraph has no piece to name a family and falls back on this
        // default. With "Plain Sans" here, the empty first paragraph shares font entry 0 with the
        // "xy" after it and the list keeps one font.
        doc.setDefaultFont(font);
        fillDocumentTextWrite(doc, c.paragraphs);
        const PsdTextRuns runs = GatherTextRuns(doc, fakeFaceTextWrite);
        EXPECT_EQ(c.plainText, runs.plainText);
        EXPECT_EQ(c.paragraphLengths, std::vector<int>(runs.paragraphLengths.begin(), runs.paragraphLengths.end()));
        EXPECT_EQ(c.styleLengths, std::vector<int>(runs.styleLengths.begin(), runs.styleLengths.end()));
        EXPECT_EQ(c.fontIndices, std::vector<int>(runs.styleFontIndices.begin(), runs.styleFontIndices.end()));
        EXPECT_EQ(std::size_t(c.fonts), runs.fontList.size());
        EXPECT_EQ(runs.styleFormats.size(), runs.styleLengths.size());
        // Both lists must cover the same characters. For "ab" and "cd" the plain text is "ab\rcd"
        // with 5 characters, and either list sums to 6, because the last paragraph's end is
        // counted although the plain text has no "\r" for it.
        int paragraphSum = 0, styleSum = 0;
        for (int v : runs.paragraphLengths)
            paragraphSum += v;
        for (int v : runs.styleLengths)
            styleSum += v;
        EXPECT_EQ(paragraphSum, styleSum);
        EXPECT_EQ(runs.plainText.size() + 1, styleSum);
        // Style runs refer to fonts by position in this list, so the index kept in an entry must
        // equal the place where it stands.
        for (std::size_t i = 0; i < runs.fontList.size(); ++i)
            EXPECT_EQ(int(i), runs.fontList[i].index);
    }
}

// The synthetic value is what the format asks for minus what the face provides: 2 for bold, 1 for
// slant. Bold begins just above weight 50, so 50 gives 0 and 51 gives 2. "Heavy Sans" in bold
// italic gives 1, since the face is already bold. A family that is not found provides nothing, and
// its name loses its spaces: "Missing Family" gives "MissingFamily" and 3.
TEST(PsdTextWrite, SyntheticStylesTable)
{
    const struct {
        const char* family;
        int weight;
        QFont::Style style;
        QString name;
        int synthetic;
    } cases[] = {
        {"Plain Sans", 50, QFont::StyleNormal, "PlainSans-Regular", 0},
        {"Plain Sans", 51, QFont::StyleNormal, "PlainSans-Regular", 2},
        {"Plain Sans", 75, QFont::StyleItalic, "PlainSans-Regular", 3},
        {"Plain Sans", 50, QFont::StyleOblique, "PlainSans-Regular", 1},
        {"Heavy Sans", 75, QFont::StyleNormal, "HeavySans-Bold", 0},
        {"Heavy Sans", 75, QFont::StyleItalic, "HeavySans-Bold", 1},
        {"Slanted Serif", 50, QFont::StyleItalic, "SlantedSerif-Italic", 0},
        {"Slanted Serif", 87, QFont::StyleItalic, "SlantedSerif-Italic", 2},
        {"Missing Family", 75, QFont::StyleItalic, "MissingFamily", 3},
        {"Broken Face", 63, QFont::StyleNormal, "BrokenFace", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.family) + " " + std::to_string(c.weight) + " " + std::to_string(int(c.style)));
        QTextDocument doc;
        QTextCharFormat f;
        f.setFontFamily(c.family);
        f.setFontWeight(c.weight);
        // A character format keeps only an italic flag, not the difference between italic and
        // oblique. That is why the oblique case expects the same slant value of 1 as an italic one
        // would.
        f.setFontItalic(c.style != QFont::StyleNormal);
        QFont font(c.family);
        font.setWeight(c.weight);
        font.setStyle(c.style);
        f.setFont(font);
        QTextCursor(&doc).insertText("x", f);
        const PsdTextRuns runs = GatherTextRuns(doc, fakeFaceTextWrite);
        // The assertion stops the test before the entry is read below, since indexing an empty
        // list would be undefined.
        ASSERT_EQ(1u, runs.fontList.size());
        EXPECT_EQ(c.name, runs.fontList[0].name);
        EXPECT_EQ(c.synthetic, runs.fontList[0].synthetic);
    }
}

// A font entry is identified by its name together with its synthetic value. Plain and bold text of
// one face therefore make two entries of equal name, while the 30 point run reuses entry 0,
// because size belongs to the style run and not to the font.
TEST(PsdTextWrite, PlainThenBoldOfOneFaceGivesTwoFontEntries)
{
    QTextDocument doc;
    fillDocumentTextWrite(doc, {{{"ab", charFormatTextWrite("Plain Sans")},
                                 {"cd", charFormatTextWrite("Plain Sans", QFont::Bold)},
                                 {"ef", charFormatTextWrite("Plain Sans", QFont::Normal, false, 30)}}});
    const PsdTextRuns runs = GatherTextRuns(doc, fakeFaceTextWrite);
    ASSERT_EQ(2u, runs.fontList.size());
    EXPECT_EQ(runs.fontList[0].name, runs.fontList[1].name);
    EXPECT_EQ(0, runs.fontList[0].synthetic);
    EXPECT_EQ(2, runs.fontList[1].synthetic);
    EXPECT_EQ((std::vector<int>{0, 1, 0}),
              std::vector<int>(runs.styleFontIndices.begin(), runs.styleFontIndices.end()));
}

// The one gathering test that uses real font lookup. It relies on the bundled font, so its result
// does not depend on what else is installed.
TEST(PsdTextWrite, BundledFontFaceThroughTheFontDatabase)
{
    const QString family = BundledTextFontFamily();
    ASSERT_FALSE(family.isEmpty());
    const PsdFontFace face = FindPsdFontFace(family);
    EXPECT_TRUE(face.found);
    EXPECT_EQ(QString("DejaVuSans"), face.postScriptName);
    // Neither the bold nor the italic bit may be set. With the bold bit set, bold text in this
    // font would get no synthetic bold, and the file test further down expects "DejaVuSans/2" for
    // it.
    EXPECT_EQ(0, face.macStyle & 0x03);

    // Qt itself would silently substitute another font for an unknown family. The lookup has to
    // report that nothing was found, so that the requested family's name is written instead of the
    // substitute's.
    EXPECT_FALSE(FindPsdFontFace("No Such Family Anywhere").found);
    QTextDocument doc;
    QTextCharFormat missing;
    missing.setFontFamily("No Such Family Anywhere");
    QTextCursor(&doc).insertText("x", missing);
    // Without a second argument the gathering uses its own default lookup rather than the fake
    // one, and the missing family still ends up as a name without spaces.
    const PsdTextRuns runs = GatherTextRuns(doc);
    ASSERT_EQ(1u, runs.fontList.size());
    EXPECT_EQ(QString("NoSuchFamilyAnywhere"), runs.fontList[0].name);
    EXPECT_FALSE(FindPsdFontFace(QString()).found);
}

// ---------------------------------------------------------------- the tree

TEST(PsdTextWrite, TreeSkeletonAndItemOrder)
{
    TextLayer::HolderPtr holder = holderTextWrite();
    fillDocumentTextWrite(*holder->text, {{{"Hi", charFormatTextWrite("Plain Sans")}}});
    const PContainerNode root = builtTextWrite(holder, IPoint(5, 7));

    // The lists are compared in order, so moving a node in the builder fails here even if all
    // nodes are still present.
    EXPECT_EQ(QStringList({"Transform", "Rectangle"}), childNamesTextWrite(root, false));
    EXPECT_EQ(QStringList({"TxLr", "warp"}), childNamesTextWrite(root, true));
    EXPECT_EQ((std::vector<double>{0.0, 0.0, 0.0, 0.0}), doublesOfTextWrite(root.GetDataNode(QByteArray("Rectangle"))));

    const PContainerNode txlr = root.GetSubContainer(QByteArray("TxLr"));
    EXPECT_EQ(QStringList({"Txt ", "TextIndex"}), childNamesTextWrite(txlr, false));
    EXPECT_EQ(QStringList({"textGridding", "Ornt", "AntA", "EngineData"}), childNamesTextWrite(txlr, true));
    // Type codes are four characters packed into a number and kept as int in the attribute, hence
    // the cast before wrapping them in a QVariant.
    EXPECT_EQ(QVariant(int(fourCC("TEXT"))), txlr.GetDataNode(0).GetAttribute("Type"));
    EXPECT_EQ(QVariant(QString("Hi")), txlr.GetDataNode(0).GetValue(0));
    EXPECT_EQ(QVariant(int(fourCC("long"))), txlr.GetDataNode(1).GetAttribute("Type"));
    EXPECT_EQ(QVariant(int(fourCC("tdta"))), txlr.GetSubContainer(3).GetAttribute("Type"));
    const PContainerNode antA = txlr.GetSubContainer(QByteArray("AntA"));
    EXPECT_EQ(QVariant(int(fourCC("enum"))), antA.GetAttribute("Type"));
    // An enumerated value is one data node: its name is the enumeration's type and its value is
    // the chosen code. The code is a QByteArray, whereas the layer's text above is a QString.
    EXPECT_EQ(QByteArray("Annt"), antA.GetDataNode(0).GetName());
    EXPECT_EQ(QVariant(QByteArray("antiAliasSharp")), antA.GetDataNode(0).GetValue(0));

    const PContainerNode engineData = txlr.GetSubContainer(QByteArray("EngineData"));
    EXPECT_EQ(QStringList({"EngineDict", "ResourceDict"}), childNamesTextWrite(engineData, true));
    EXPECT_EQ(0, engineData.DataNodeCount());
    const PContainerNode dict = engineDictOfTextWrite(root);
    EXPECT_EQ(QStringList({"AntiAlias", "UseFractionalGlyphWidths"}), childNamesTextWrite(dict, false));
    EXPECT_EQ(QStringList({"Editor", "ParagraphRun", "StyleRun", "GridInfo", "Rendered"}), childNamesTextWrite(dict, true));
    EXPECT_EQ(QVariant(QString("Hi")), dict.FindContainer("Editor").GetDataNode(0).GetValue(0));

    const PContainerNode resources = resourcesOfTextWrite(root);
    EXPECT_EQ(QStringList({"TheNormalStyleSheet", "TheNormalParagraphSheet", "SuperscriptSize",
                           "SuperscriptPosition", "SubscriptSize", "SubscriptPosition", "SmallCapSize"}),
              childNamesTextWrite(resources, false));
    EXPECT_EQ(QStringList({"KinsokuSet", "MojiKumiSet", "ParagraphSheetSet", "StyleSheetSet", "FontSet"}),
              childNamesTextWrite(resources, true));
    // The stored type is part of the expectation, not just the value: the reference to the normal
    // style sheet is a whole number, the superscript size a fraction.
    EXPECT_EQ(QMetaType::Int, resources.GetDataNode(0).GetValue(0).userType());
    EXPECT_EQ(QMetaType::Double, resources.GetDataNode(2).GetValue(0).userType());

    const PContainerNode warp = root.GetSubContainer(QByteArray("warp"));
    EXPECT_EQ(QStringList({"warpValue", "warpPerspective", "warpPerspectiveOther"}), childNamesTextWrite(warp, false));
    EXPECT_EQ(QStringList({"warpStyle", "warpRotate"}), childNamesTextWrite(warp, true));
    EXPECT_EQ(QByteArray("Ornt"), warp.GetSubContainer(1).GetDataNode(0).GetName());
    EXPECT_EQ(QVariant(QByteArray("warpNone")), warp.GetSubContainer(0).GetDataNode(0).GetValue(0));
}

// Checks the six transform values against a calculation made here from the holder's fields. The
// first four are rotation, shear and scale; the last two place the anchor so that the transformed
// box starts at the layer position. The rendered shape is checked in the same pass, because it
// depends on the same choice between point and box text.
TEST(PsdTextWrite, TransformAndRenderedShapeTable)
{
    const double pi = 3.141592653589793;
    // The anchor factor follows the exact alignment value, not just its horizontal bits:
    // AlignHCenter gives 0.5, but AlignCenter, which adds a vertical flag, and AlignHCenter with
    // AlignAbsolute give 0. Box text has factor 0 even when centred, and a box with one side of
    // zero counts as point text.
    const struct {
        const char* name;
        int boxWidth, boxHeight;
        float angle;
        double scaleX, scaleY, shearX, shearY;
        Qt::Alignment alignment;
        double anchorXFactor; // of the box width
    } cases[] = {
        {"point left", 0, 0, 0.0f, 1.0, 1.0, 0.0, 0.0, Qt::AlignLeft, 0.0},
        {"point centred", 0, 0, 0.0f, 1.0, 1.0, 0.0, 0.0, Qt::AlignHCenter, 0.5},
        {"point right", 0, 0, 0.0f, 1.0, 1.0, 0.0, 0.0, Qt::AlignRight, 1.0},
        {"point justified", 0, 0, 0.0f, 1.0, 1.0, 0.0, 0.0, Qt::AlignJustify, 0.0},
        {"point AlignCenter", 0, 0, 0.0f, 1.0, 1.0, 0.0, 0.0, Qt::AlignCenter, 0.0},
        {"point centred absolute", 0, 0, 0.0f, 1.0, 1.0, 0.0, 0.0, Qt::AlignHCenter | Qt::AlignAbsolute, 0.0},
        {"box centred", 200, 50, 0.0f, 1.0, 1.0, 0.0, 0.0, Qt::AlignHCenter, 0.0},
        {"box one side zero", 200, 0, 0.0f, 1.0, 1.0, 0.0, 0.0, Qt::AlignLeft, 0.0},
        {"rotated 30", 0, 0, 30.0f, 1.0, 1.0, 0.0, 0.0, Qt::AlignLeft, 0.0},
        {"rotated 90", 0, 0, 90.0f, 1.0, 1.0, 0.0, 0.0, Qt::AlignLeft, 0.0},
        {"scaled and sheared box", 120, 40, 15.0f, 2.0, 0.5, 0.5, -0.25, Qt::AlignLeft, 0.0},
        {"mirrored", 0, 0, 0.0f, -1.0, 1.0, 0.0, 0.0, Qt::AlignRight, 1.0},
    };
    // Neither coordinate is zero and the two differ, so a dropped or swapped offset shows in the
    // translation.
    const IPoint position(40, 25);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextLayer::HolderPtr holder = holderTextWrite();
        TextHolder& h = *holder.data();
        QTextBlockFormat block;
        block.setAlignment(c.alignment);
        // Only the first paragraph gets a block format, but "more" inherits it from the block
        // before. The longer first paragraph gives the laid-out text a width, which the centred
        // and right-aligned anchors need to differ from the left one.
        fillDocumentTextWrite(*h.text, {{{"Wide text", charFormatTextWrite("Plain Sans")}}, {{"more", {}}}},
                              {block});
        h.boxWidth = c.boxWidth;
        h.boxHeight = c.boxHeight;
        h.angle = c.angle;
        h.scaleX = c.scaleX;
        h.scaleY = c.scaleY;
        h.shearX = c.shearX;
        h.shearY = c.shearY;
        // Both sides must be positive for box text. 200 by 0 is therefore expected as a point
        // text, with the shape type and the anchor rule of one.
        const bool boxText = c.boxWidth > 0 && c.boxHeight > 0;
        const ISize size = h.BoundsSize();
        if (boxText) {
            EXPECT_EQ(ISize(c.boxWidth, c.boxHeight), size);
        }
        const PContainerNode root = builtTextWrite(holder, position);
        const std::vector<double> t = doublesOfTextWrite(root.GetDataNode(QByteArray("Transform")));
        ASSERT_EQ(6u, t.size());

        const double a = double(c.angle) * pi / 180.0;
        const double co = std::cos(a), si = std::sin(a);
        // The product of rotation, shear and scale in that order, so a point is scaled first, then
        // sheared, then rotated. t[0] and t[1] are the image of the x axis, t[2] and t[3] that of
        // the y axis. For 15 degrees, scaleX 2 and shearY -0.25, t[0] is (0.9659 + 0.2588 * 0.25)
        // * 2 = 2.0613.
        EXPECT_DOUBLE_EQ((co - si * c.shearY) * c.scaleX, t[0]);
        EXPECT_DOUBLE_EQ((si + co * c.shearY) * c.scaleX, t[1]);
        EXPECT_DOUBLE_EQ((co * c.shearX - si) * c.scaleY, t[2]);
        EXPECT_DOUBLE_EQ((si * c.shearX + co) * c.scaleY, t[3]);

        // The anchor: left/centre/right of the box horizontally; the
        // first line's ascent (point) or the caret rule (box) vertically.
        const double w = size.width, hgt = size.height;
        const double anchorX = c.anchorXFactor * w;
        double anchorY;
        if (boxText) {
            const PsdTextRuns runs = GatherTextRuns(*h.text, fakeFaceTextWrite);
            // The font of the first style run is measured on the holder's own layout device.
            // Metrics taken from the screen would follow the screen's resolution and give a
            // different height.
            const QFontMetricsF m(runs.styleFonts.first(), &h.layoutDevice);
            anchorY = std::max(m.ascent() + m.leading() - m.tightBoundingRect("^").height(), 0.0);
        } else {
            const QTextLine line = h.text->begin().layout()->lineAt(0);
            anchorY = std::max(line.ascent() + line.leading(), 0.0);
        }
        // A zero anchor would put the anchor on the top edge of the box, and the checks below
        // could then not tell the right vertical rule from none.
        EXPECT_GT(anchorY, 0.0);
        // The transformed box's bounding box starts at the layer position.
        double minX = 1e300, minY = 1e300;
        // All four corners are tried, relative to the anchor, because rotation, shear or a
        // negative scale decides which one ends up leftmost or topmost. For the mirrored case
        // anchorX is w, so x is -w or 0; scaled by -1 that is w or 0, the minimum is 0, and the
        // translation is just the position, 40.
        for (double x : {-anchorX, w - anchorX})
            for (double y : {-anchorY, hgt - anchorY}) {
                minX = std::min(minX, t[0] * x + t[2] * y);
                minY = std::min(minY, t[1] * x + t[3] * y);
            }
        EXPECT_NEAR(position.x - minX, t[4], 1e-9);
        EXPECT_NEAR(position.y - minY, t[5], 1e-9);
        // Without rotation, shear or horizontal scaling the minimum is simply -anchorX and
        // -anchorY, so the translation is position plus anchor. The mirrored case is left out by
        // its scale of -1.
        if (c.angle == 0.0f && c.scaleX == 1.0 && c.shearX == 0.0 && c.shearY == 0.0) {
            EXPECT_DOUBLE_EQ(position.x + anchorX, t[4]);
            EXPECT_DOUBLE_EQ(position.y + anchorY, t[5]);
        }
        if (c.angle == 90.0f) {
            // The cosine of 90 degrees in double arithmetic is about 6e-17. The builder must pass
            // that on without rounding it to zero, so the test demands a value that is tiny but
            // not equal to 0.
            EXPECT_NE(0.0, t[0]);
            EXPECT_NEAR(0.0, t[0], 1e-15);
            EXPECT_DOUBLE_EQ(1.0, t[1]);
            EXPECT_DOUBLE_EQ(-1.0, t[2]);
        }

        // The rendered shape: the box's size or a point, identity points.
        const PContainerNode photoshop =
            engineDictOfTextWrite(root).FindContainer("Rendered/Shapes/Children").GetSubContainer(0).FindContainer(
                "Cookie/Photoshop");
        const int shapeType = boxText ? 1 : 0;
        EXPECT_EQ(shapeType, photoshop.GetDataNode(QByteArray("ShapeType")).GetValue(0).toInt());
        EXPECT_EQ(shapeType, photoshop.FindContainer("Base").GetDataNode(QByteArray("ShapeType")).GetIntValue(0));
        EXPECT_EQ((std::vector<double>{1.0, 0.0}),
                  doublesOfTextWrite(photoshop.FindContainer("Base").GetDataNode(QByteArray("TransformPoint0"))));
        // Exactly one of BoxBounds and PointBase may exist, depending on the shape type. The
        // bounds are the untransformed box: the 120 by 40 case keeps 120 and 40 although it is
        // scaled by 2 and 0.5, because the scale is already in the transform.
        if (boxText) {
            EXPECT_EQ((std::vector<double>{0.0, 0.0, double(c.boxWidth), double(c.boxHeight)}),
                      doublesOfTextWrite(photoshop.GetDataNode(QByteArray("BoxBounds"))));
            EXPECT_FALSE(photoshop.HasDataNode("PointBase"));
        } else {
            EXPECT_EQ((std::vector<double>{0.0, 0.0}), doublesOfTextWrite(photoshop.GetDataNode(QByteArray("PointBase"))));
            EXPECT_FALSE(photoshop.HasDataNode("BoxBounds"));
        }
    }
}

// Guards the half pixel: 201 * 0.5 is 100.5, and a calculation in whole numbers would give 100.
// The position is zero, so the anchor appears in the translation unchanged.
TEST(PsdTextWrite, CentredPointTextOfOddWidthAnchorsAtHalfPixel)
{
    TextLayer::HolderPtr holder = holderTextWrite();
    TextHolder& h = *holder.data();
    QTextBlockFormat block;
    block.setAlignment(Qt::AlignHCenter);
    fillDocumentTextWrite(*h.text, {{{"x", charFormatTextWrite("Plain Sans")}}}, {block});
    // The default margin of a text document would add to the width. Without it, the text width set
    // next is the whole width, which the assertion confirms before the anchor is checked.
    h.text->setDocumentMargin(0);
    h.text->setTextWidth(201);
    ASSERT_EQ(201, h.BoundsSize().width);
    const std::vector<double> t = doublesOfTextWrite(builtTextWrite(holder, IPoint(0, 0)).GetDataNode(QByteArray("Transform")));
    EXPECT_DOUBLE_EQ(100.5, t[4]);
}

// One document holds a paragraph for each alignment, so a single tree shows every justification
// value. As with the anchors, only exact alignment values are mapped: AlignCenter and AlignRight
// with AlignAbsolute fall back to 0, the value for left.
TEST(PsdTextWrite, ParagraphRunsTable)
{
    const struct {
        const char* name;
        Qt::Alignment alignment;
        int justification;
    } aligns[] = {
        {"left", Qt::AlignLeft, 0},        {"right", Qt::AlignRight, 1},
        {"centre", Qt::AlignHCenter, 2},   {"justify", Qt::AlignJustify, 6},
        {"AlignCenter", Qt::AlignCenter, 0}, {"right absolute", Qt::AlignRight | Qt::AlignAbsolute, 0},
    };
    // The high resolution is deliberate for the indents below: they must come out as set, -12.5,
    // 10 and 20, while the same resolution scales font sizes in the style runs.
    TextLayer::HolderPtr holder = holderTextWrite(300.0);
    std::vector<ParagraphTextWrite> paragraphs;
    std::vector<QTextBlockFormat> blocks;
    for (const auto& a : aligns) {
        // The case's name doubles as the paragraph's text. The expected run length is then its
        // byte length plus one, 5 for "left", which holds as long as the names stay plain ASCII.
        paragraphs.push_back({{a.name, charFormatTextWrite("Plain Sans")}});
        QTextBlockFormat b;
        b.setAlignment(a.alignment);
        blocks.push_back(b);
    }
    // Only the second paragraph gets indents and margins. Its top and bottom margins are set to 8
    // and 9 precisely because they must not reach the output: SpaceBefore and SpaceAfter are still
    // expected to be 0.
    blocks[1].setTextIndent(-12.5);
    blocks[1].setLeftMargin(10);
    blocks[1].setRightMargin(20);
    blocks[1].setTopMargin(8);
    blocks[1].setBottomMargin(9);
    fillDocumentTextWrite(*holder->text, paragraphs, blocks);
    const PContainerNode root = builtTextWrite(holder);
    const PContainerNode run = engineDictOfTextWrite(root).FindContainer("ParagraphRun");
    std::vector<int> lengths;
    for (const auto& a : aligns)
        lengths.push_back(int(std::strlen(a.name)) + 1);
    EXPECT_EQ(lengths, intsOfTextWrite(run.GetDataNode(QByteArray("RunLengthArray"))));
    EXPECT_EQ(QVariant(1), run.GetDataNode(QByteArray("IsJoinable")).GetValue(0));
    EXPECT_EQ(0, run.FindContainer("DefaultRunData/ParagraphSheet/Properties").DataNodeCount());
    EXPECT_EQ(int(std::size(aligns)), run.FindContainer("RunArray").SubContainerCount());
    for (int i = 0; i < int(std::size(aligns)); ++i) {
        SCOPED_TRACE(aligns[i].name);
        const PContainerNode element = run.FindContainer("RunArray").GetSubContainer(i);
        // Elements of an array are containers named by their decimal index, so name and position
        // have to agree.
        EXPECT_EQ(QByteArray::number(i), element.GetName());
        EXPECT_EQ(QStringList({"ParagraphSheet", "Adjustments"}), childNamesTextWrite(element, true));
        const PContainerNode props = paragraphPropsTextWrite(root, i);
        // The count catches a property that is lost or added twice, which the checks by name would
        // miss. It has to change together with the builder's list of paragraph properties.
        EXPECT_EQ(21, props.DataNodeCount());
        EXPECT_EQ(QVariant(aligns[i].justification), props.GetDataNode(QByteArray("Justification")).GetValue(0));
        // Zero spacing is stored as a float but the indents of a run as doubles, and the tests
        // hold both types fixed. In the paragraph sheet at the end of this test the same indents
        // are floats.
        EXPECT_EQ(QMetaType::Float, props.GetDataNode(QByteArray("SpaceBefore")).GetValue(0).userType());
        EXPECT_EQ(0.0f, props.GetDataNode(QByteArray("SpaceBefore")).GetValue(0).toFloat());
        EXPECT_EQ(QMetaType::Double, props.GetDataNode(QByteArray("FirstLineIndent")).GetValue(0).userType());
        EXPECT_EQ(QByteArray("Array"), props.GetDataNode(QByteArray("WordSpacing")).GetAttribute("Type").toByteArray());
        EXPECT_EQ(1.33f, props.GetDataNode(QByteArray("WordSpacing")).GetValue(2).toFloat());
    }
    const PContainerNode indented = paragraphPropsTextWrite(root, 1);
    EXPECT_DOUBLE_EQ(-12.5, indented.GetDataNode(QByteArray("FirstLineIndent")).GetDoubleValue(0));
    EXPECT_DOUBLE_EQ(10.0, indented.GetDataNode(QByteArray("StartIndent")).GetDoubleValue(0));
    EXPECT_DOUBLE_EQ(20.0, indented.GetDataNode(QByteArray("EndIndent")).GetDoubleValue(0));
    EXPECT_EQ(0.0f, indented.GetDataNode(QByteArray("SpaceAfter")).GetValue(0).toFloat());

    // The sheet set keeps its constants whatever the paragraphs say.
    const PContainerNode sheet = resourcesOfTextWrite(root).FindContainer("ParagraphSheetSet").GetSubContainer(0);
    EXPECT_EQ(QVariant(QString("Normal RGB")), sheet.GetDataNode(QByteArray("Name")).GetValue(0));
    // These are the defaults of the sheet, not values of the document: justification stays 0
    // although the paragraphs above use 1, 2 and 6.
    const PContainerNode props = sheet.FindContainer("Properties");
    EXPECT_EQ(QVariant(0), props.GetDataNode(QByteArray("Justification")).GetValue(0));
    EXPECT_EQ(QMetaType::Float, props.GetDataNode(QByteArray("FirstLineIndent")).GetValue(0).userType());
    EXPECT_EQ(QMetaType::Float, props.GetDataNode(QByteArray("EndIndent")).GetValue(0).userType());
}

// Five formats in three paragraphs, chosen so that each style value is seen both set and unset.
// "lower" carries a capitalization and a vertical alignment that have no counterpart in the
// output, and expects the same values as plain text.
TEST(PsdTextWrite, StyleRunsTable)
{
    QTextCharFormat plain = charFormatTextWrite("Plain Sans", QFont::Normal, false, 12.0);
    QTextCharFormat red = plain;
    red.setForeground(QColor(255, 0, 0));
    QTextCharFormat bold = charFormatTextWrite("Plain Sans", QFont::Bold, false, 12.0);
    // The output codes differ from Qt's enumerations: all uppercase becomes caps 2, small caps 1,
    // and lowercase 0. Superscript becomes baseline 1, subscript 2, and a middle alignment 0.
    bold.setFontCapitalization(QFont::AllUppercase);
    bold.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    // Bold and italic are both asked for, but the face is already bold. Only the slant has to be
    // imitated, so the expected row has faux bold false and faux italic true.
    QTextCharFormat heavy = charFormatTextWrite("Heavy Sans", QFont::Bold, true, 24.0);
    heavy.setFontCapitalization(QFont::SmallCaps);
    heavy.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    heavy.setFontUnderline(true);
    heavy.setFontStrikeOut(true);
    // Half transparent blue shows the order of the fill values, with alpha first: {128/255, 0, 0,
    // 1}. An opaque colour would not reveal where alpha stands.
    heavy.setForeground(QColor(0, 0, 255, 128));
    QTextCharFormat lower = plain;
    lower.setFontCapitalization(QFont::AllLowercase);
    lower.setVerticalAlignment(QTextCharFormat::AlignMiddle);

    TextLayer::HolderPtr holder = holderTextWrite(300.0);
    fillDocumentTextWrite(*holder->text,
                          {{{"ab", plain}, {"cd", red}}, {{"EF", bold}, {"gh", heavy}}, {{"ij", lower}}});
    const PContainerNode root = builtTextWrite(holder);
    const PContainerNode run = engineDictOfTextWrite(root).FindContainer("StyleRun");
    // The last run of each paragraph includes the paragraph's end: "ab" is 2 and "cd" 3, "EF" 2
    // and "gh" 3, and "ij" 3. The sum of 13 is 10 letters plus 3 ends.
    EXPECT_EQ((std::vector<int>{2, 3, 2, 3, 3}), intsOfTextWrite(run.GetDataNode(QByteArray("RunLengthArray"))));
    EXPECT_EQ(QVariant(2), run.GetDataNode(QByteArray("IsJoinable")).GetValue(0));
    EXPECT_TRUE(run.FindContainer("DefaultRunData/StyleSheet/StyleSheetData").IsEmpty());

    // Sizes are in pixels of the 300 dpi holder: 12 points give 50 and 24 points give 100. The
    // font column refers to the font set checked at the end, where plain and faux bold "Plain
    // Sans" are entries 0 and 1.
    const struct {
        int font;
        double size;
        bool fauxBold, fauxItalic;
        int caps, baseline;
        bool underline, strike;
        std::vector<double> fill;
    } expected[] = {
        {0, 50.0, false, false, 0, 0, false, false, {1.0, 0.0, 0.0, 0.0}},
        {0, 50.0, false, false, 0, 0, false, false, {1.0, 1.0, 0.0, 0.0}},
        {1, 50.0, true, false, 2, 1, false, false, {1.0, 0.0, 0.0, 0.0}},
        {2, 100.0, false, true, 1, 2, true, true, {128.0 / 255.0, 0.0, 0.0, 1.0}},
        {0, 50.0, false, false, 0, 0, false, false, {1.0, 0.0, 0.0, 0.0}},
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const PContainerNode d = runSheetTextWrite(root, i);
        EXPECT_EQ(28, d.DataNodeCount());
        EXPECT_EQ(QStringList({"FillColor", "StrokeColor"}), childNamesTextWrite(d, true));
        EXPECT_EQ(QVariant(expected[i].font), d.GetDataNode(QByteArray("Font")).GetValue(0));
        EXPECT_EQ(QMetaType::Double, d.GetDataNode(QByteArray("FontSize")).GetValue(0).userType());
        EXPECT_DOUBLE_EQ(expected[i].size, d.GetDataNode(QByteArray("FontSize")).GetDoubleValue(0));
        EXPECT_EQ(QVariant(expected[i].fauxBold), d.GetDataNode(QByteArray("FauxBold")).GetValue(0));
        EXPECT_EQ(QVariant(expected[i].fauxItalic), d.GetDataNode(QByteArray("FauxItalic")).GetValue(0));
        EXPECT_EQ(QVariant(expected[i].caps), d.GetDataNode(QByteArray("FontCaps")).GetValue(0));
        EXPECT_EQ(QVariant(expected[i].baseline), d.GetDataNode(QByteArray("FontBaseline")).GetValue(0));
        EXPECT_EQ(QVariant(expected[i].underline), d.GetDataNode(QByteArray("Underline")).GetValue(0));
        EXPECT_EQ(QVariant(expected[i].strike), d.GetDataNode(QByteArray("Strikethrough")).GetValue(0));
        // Leading and baseline direction are constants that differ between a run and the style
        // sheet: 0.01 and 1 here, 0.0 and 2 in the sheet. Code shared by both has to keep them
        // apart.
        EXPECT_EQ(QVariant(0.01), d.GetDataNode(QByteArray("Leading")).GetValue(0));
        EXPECT_EQ(QVariant(1), d.GetDataNode(QByteArray("BaselineDirection")).GetValue(0));
        EXPECT_EQ(QVariant(1), d.FindContainer("FillColor").GetDataNode(QByteArray("Type")).GetValue(0));
        const std::vector<double> fill = doublesOfTextWrite(d.FindContainer("FillColor").GetDataNode(QByteArray("Values")));
        ASSERT_EQ(4u, fill.size());
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(expected[i].fill[std::size_t(k)], fill[std::size_t(k)], 1e-4);
        // The stroke colour stays opaque black whatever the fill is, even for the red and the half
        // transparent blue run.
        EXPECT_EQ((std::vector<double>{1.0, 0.0, 0.0, 0.0}),
                  doublesOfTextWrite(d.FindContainer("StrokeColor").GetDataNode(QByteArray("Values"))));
    }

    const PContainerNode fonts = resourcesOfTextWrite(root).FindContainer("FontSet");
    ASSERT_EQ(3, fonts.SubContainerCount());
    // Entries stand in the order of first use. The third combines the bold face with a synthetic
    // slant, and the last run in "lower" adds none because it returns to entry 0.
    const struct {
        const char* name;
        int synthetic;
    } fontSet[] = {{"PlainSans-Regular", 0}, {"PlainSans-Regular", 2}, {"HeavySans-Bold", 1}};
    for (int i = 0; i < 3; ++i) {
        const PContainerNode f = fonts.GetSubContainer(i);
        EXPECT_EQ(QStringList({"Name", "Script", "FontType", "Synthetic"}), childNamesTextWrite(f, false));
        EXPECT_EQ(QVariant(QString(fontSet[i].name)), f.GetDataNode(0).GetValue(0));
        EXPECT_EQ(QVariant(0), f.GetDataNode(1).GetValue(0));
        EXPECT_EQ(QVariant(1), f.GetDataNode(2).GetValue(0));
        EXPECT_EQ(QVariant(fontSet[i].synthetic), f.GetDataNode(3).GetValue(0));
    }
}

// The document's default font and the text's format are made to disagree on purpose: the text is
// red "Heavy Sans" without underline, the default is underlined "Plain Sans" in black. The sheet
// must show the default's values only.
TEST(PsdTextWrite, StyleSheetFollowsTheDefaultFontOnly)
{
    const struct {
        int weight;
        QFont::Style style;
        double points;
        bool fauxBold, fauxItalic;
    } cases[] = {
        {50, QFont::StyleNormal, 12.0, false, false},
        {51, QFont::StyleNormal, 12.0, true, false},
        {50, QFont::StyleOblique, 9.5, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.weight);
        TextLayer::HolderPtr holder = holderTextWrite(300.0);
        QFont font("Plain Sans");
        font.setWeight(c.weight);
        font.setStyle(c.style);
        font.setPointSizeF(c.points);
        font.setUnderline(true);
        holder->text->setDefaultFont(font);
        QTextCharFormat red = charFormatTextWrite("Heavy Sans");
        red.setForeground(QColor(255, 0, 0));
        fillDocumentTextWrite(*holder->text, {{{"red", red}}});
        const PContainerNode sheets = resourcesOfTextWrite(builtTextWrite(holder)).FindContainer("StyleSheetSet");
        ASSERT_EQ(1, sheets.SubContainerCount());
        const PContainerNode element = sheets.GetSubContainer(0);
        EXPECT_EQ(QVariant(QString("Normal RGB")), element.GetDataNode(QByteArray("Name")).GetValue(0));
        const PContainerNode d = element.FindContainer("StyleSheetData");
        EXPECT_EQ(28, d.DataNodeCount());
        EXPECT_EQ(QVariant(0), d.GetDataNode(QByteArray("Font")).GetValue(0));
        // The sheet keeps the size in points. At the same 300 dpi a run of 12 points becomes 50,
        // but the sheet still says 12.
        EXPECT_EQ(QVariant(c.points), d.GetDataNode(QByteArray("FontSize")).GetValue(0));
        EXPECT_EQ(QVariant(c.fauxBold), d.GetDataNode(QByteArray("FauxBold")).GetValue(0));
        EXPECT_EQ(QVariant(c.fauxItalic), d.GetDataNode(QByteArray("FauxItalic")).GetValue(0));
        EXPECT_EQ(QVariant(true), d.GetDataNode(QByteArray("Underline")).GetValue(0));
        EXPECT_EQ(QVariant(0.0), d.GetDataNode(QByteArray("Leading")).GetValue(0));
        EXPECT_EQ(QVariant(2), d.GetDataNode(QByteArray("BaselineDirection")).GetValue(0));
        EXPECT_EQ((std::vector<double>{1.0, 0.0, 0.0, 0.0}),
                  doublesOfTextWrite(d.FindContainer("FillColor").GetDataNode(QByteArray("Values"))));
    }
}

TEST(PsdTextWrite, KinsokuAndMojikumiSets)
{
    TextLayer::HolderPtr holder = holderTextWrite();
    fillDocumentTextWrite(*holder->text, {{{"k", charFormatTextWrite("Plain Sans")}}});
    const PContainerNode resources = resourcesOfTextWrite(builtTextWrite(holder));
    const PContainerNode kinsoku = resources.FindContainer("KinsokuSet");
    EXPECT_EQ(QByteArray("Array"), kinsoku.GetAttribute("Type").toByteArray());
    ASSERT_EQ(2, kinsoku.SubContainerCount());
    const PContainerNode hard = kinsoku.GetSubContainer(0), soft = kinsoku.GetSubContainer(1);
    EXPECT_EQ(QString("PhotoshopKinsokuHard"), hard.GetDataNode(QByteArray("Name")).GetStringValue(0));
    EXPECT_EQ(QString("PhotoshopKinsokuSoft"), soft.GetDataNode(QByteArray("Name")).GetStringValue(0));
    const QString hardStart = hard.GetDataNode(QByteArray("NoStart")).GetStringValue(0);
    const QString hardEnd = hard.GetDataNode(QByteArray("NoEnd")).GetStringValue(0);
    const QString softStart = soft.GetDataNode(QByteArray("NoStart")).GetStringValue(0);
    const QString softEnd = soft.GetDataNode(QByteArray("NoEnd")).GetStringValue(0);
    EXPECT_EQ(65, hardStart.size());
    EXPECT_EQ(21, hardEnd.size());
    EXPECT_EQ(25, softStart.size());
    EXPECT_EQ(11, softEnd.size());
    // The soft set is a selection from the hard one. Characters 0 to 8 and 11 to 26 of the hard
    // start list make 9 + 16 = 25, which is the length checked above; the soft end list is the
    // first 11 of the hard one's 21.
    EXPECT_EQ(hardStart.mid(0, 9) + hardStart.mid(11, 16), softStart);
    EXPECT_EQ(hardEnd.left(11), softEnd);
    EXPECT_TRUE(hardStart.contains(QChar(0x29)));
    EXPECT_TRUE(hardEnd.contains(QChar(0x28)));
    // Index 64 is the last of 65 characters, and index 20 below the last of 21. Together with the
    // lengths this pins the end of both lists, where a truncated or badly converted literal would
    // show.
    EXPECT_EQ(QChar(0x2030), hardStart.at(64));
    EXPECT_EQ(QChar(0xFF03), hardEnd.at(20));
    for (const char* key : {"Keep", "Hanging"})
        EXPECT_EQ(hard.GetDataNode(QByteArray(key)).GetValue(0), soft.GetDataNode(QByteArray(key)).GetValue(0));
    EXPECT_EQ(QString::fromUtf16(u"\u3001\u3002.,"), hard.GetDataNode(QByteArray("Hanging")).GetStringValue(0));
    EXPECT_EQ(QString::fromUtf16(u"\u2015\u2025"), hard.GetDataNode(QByteArray("Keep")).GetStringValue(0));
    const PContainerNode moji = resources.FindContainer("MojiKumiSet");
    ASSERT_EQ(4, moji.SubContainerCount());
    // Array positions start at 0 but the names count from 1, so element 0 must be
    // "Photoshop6MojiKumiSet1".
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(QStringLiteral("Photoshop6MojiKumiSet%1").arg(i + 1),
                  moji.GetSubContainer(i).GetDataNode(QByteArray("InternalName")).GetStringValue(0));
}

// ---------------------------------------------------------------- bytes

TEST(PsdTextWrite, TypeToolBlockBytesAndTheirReading)
{
    TextLayer::HolderPtr holder = holderTextWrite();
    // The parentheses are the reason for this text: they delimit strings in the engine data and
    // must be escaped there, yet come back unchanged when the block is read.
    fillDocumentTextWrite(*holder->text, {{{"A(b)", charFormatTextWrite("Plain Sans")}}});
    PSDLayerStruct record;
    record.offset = IPoint(3, 4);
    BuildTextLayerData(record, holder, fakeFaceTextWrite);
    unsigned int length = 0;
    const QByteArray bytes = writeTextDataTextWrite(record, &length);
    ASSERT_EQ(int(length), bytes.size());
    EXPECT_EQ(0u, length % 2);
    EXPECT_EQ(QByteArray::fromHex("0001"), bytes.left(2));
    // The block begins with a word and six doubles, 2 + 6 * 8 = 50 bytes. At that offset follow
    // the word 0x0032 and the long 0x10, and the descriptor starts 6 bytes later, at 56.
    EXPECT_EQ(QByteArray::fromHex("003200000010"), bytes.mid(50, 6));
    // The descriptor: empty class name, class ID "TxLr", six items.
    EXPECT_EQ(QByteArray::fromHex("000000010000") + QByteArray::fromHex("00000000") + "TxLr" +
                  QByteArray::fromHex("00000006"),
              bytes.mid(56, 18));
    // The rectangle at the end: four zero floats (and maybe a pad byte).
    EXPECT_EQ(QByteArray(16, '\0'), bytes.right(16));

    // The escapes of the engine data: ASCII parentheses with a backslash.
    EXPECT_TRUE(bytes.contains(QByteArray("\0\\(", 3)));
    // Text is stored as two bytes per character, high byte first, so ")" is 00 29. The backslash
    // goes directly before the low byte, giving 00 5c 29, and not in as a character of its own.
    // The explicit length of 3 is needed because the literal starts with a zero byte.
    EXPECT_TRUE(bytes.contains(QByteArray("\0\\)", 3)));
    EXPECT_TRUE(bytes.contains("/FontSet [")) << "engine data arrays";

    // Read back with the descriptor reader: transform, text, fonts.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    PsdFileStruct psd(&buffer, 1);
    // From here the reads must follow the written layout exactly, since nothing in the block names
    // its parts: word, six doubles, word, long, text descriptor, word, long, warp descriptor, four
    // floats. One read too many or too few shifts all that follow.
    psd.ReadWord();
    std::vector<double> transform;
    for (int i = 0; i < 6; ++i)
        transform.push_back(psd.ReadDouble());
    EXPECT_EQ(doublesOfTextWrite(record.descriptor.GetDataNode(QByteArray("Transform"))), transform);
    psd.ReadWord();
    psd.ReadLong();
    // Both descriptors are read into this one container, each adding its own sub-container. That
    // is why the text is later found at index 0 and the warp at index 1.
    PContainerNode read;
    psd.ReadDescriptor(read, bytes.size());
    psd.ReadWord();
    psd.ReadLong();
    psd.ReadDescriptor(read, bytes.size());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(0.0f, psd.ReadFloat());
    // After the rectangle at most the one pad byte may be left, so a descriptor that was read too
    // short or too long is noticed here.
    EXPECT_LE(bytes.size() - int(psd.Position()), 1);
    EXPECT_EQ(QStringList({"TxLr", "warp"}), childNamesTextWrite(read, true));
    const PContainerNode txlr = read.GetSubContainer(0);
    EXPECT_EQ(QString("A(b)"), txlr.GetDataNode(QByteArray("Txt ")).GetStringValue(0));
    const PContainerNode fontSet = txlr.FindContainer("EngineData/ResourceDict/FontSet");
    ASSERT_EQ(1, fontSet.SubContainerCount());
    EXPECT_EQ(QString("PlainSans-Regular"), fontSet.GetSubContainer(0).GetDataNode(QByteArray("Name")).GetStringValue(0));
    // This text went through the escaped engine data, unlike the one in the text descriptor.
    // Getting "A(b)" back shows that the reader undoes the escapes.
    EXPECT_EQ(QString("A(b)"), txlr.FindContainer("EngineData/EngineDict/Editor").GetDataNode(QByteArray("Text")).GetStringValue(0));
    const PContainerNode warp = read.GetSubContainer(1);
    EXPECT_EQ(QByteArray("warpNone"), warp.FindContainer("warpStyle").GetDataNode(0).GetByteArrayValue(0));
}

TEST(PsdTextWrite, EmptyTreeWritesNothingAndOddDataIsPadded)
{
    PSDLayerStruct empty;
    // Starts with a value that cannot be right, so the 0 expected below must have come from the
    // writer's result.
    unsigned int length = 99;
    EXPECT_TRUE(writeTextDataTextWrite(empty, &length).isEmpty());
    EXPECT_EQ(0u, length);

    // A tree without descriptors: 2 + 8 + 6 + 6 + 3 * 4 = 34 bytes, even;
    // with one rectangle value fewer still even; with an odd text a pad.
    PSDLayerStruct record;
    // A transform of one value instead of six shows that the writer puts out the values it is
    // given and does not fill up the missing ones: 1.5 takes 8 bytes.
    PDataNode transform("Transform");
    transform.AddValue(QVariant(1.5));
    record.descriptor.AddNode(transform);
    PDataNode rectangle("Rectangle");
    // Rectangle values are doubles in the tree but 4-byte floats in the block, so 2.0 is written
    // as 40000000 and the three take 12 bytes.
    for (int i = 0; i < 3; ++i)
        rectangle.AddValue(QVariant(2.0));
    record.descriptor.AddNode(rectangle);
    QByteArray bytes = writeTextDataTextWrite(record, &length);
    EXPECT_EQ(34u, length);
    EXPECT_EQ(34, bytes.size());
    // The two descriptors are absent here, but the word and long in front of each are still
    // written: 2 bytes, 8 for the double, 6 + 6 for the two headers, then 12 for the floats.
    EXPECT_EQ(QByteArray::fromHex("0001") + QByteArray::fromHex("3ff8000000000000") +
                  QByteArray::fromHex("003200000010") + QByteArray::fromHex("000100000010") +
                  QByteArray::fromHex("400000004000000040000000"),
              bytes);

    // A warp descriptor of odd length: one pad byte, counted.
    PContainerNode warp("warp");
    PDataNode flag("b", QVariant(1));
    // The type code marks the integer as a descriptor bool, which takes a single byte. That byte
    // makes the block's length odd before padding.
    flag.SetAttribute("Type", QVariant(int(fourCC("bool"))));
    warp.AddNode(flag);
    record.descriptor.AddNode(warp);
    bytes = writeTextDataTextWrite(record, &length);
    // The pad must appear both in the bytes and in the returned count. If it were written but not
    // counted, a length field filled from that count would end the block one byte early.
    ASSERT_EQ(int(length), bytes.size());
    EXPECT_EQ(0u, length % 2);
    EXPECT_EQ('\0', bytes.at(bytes.size() - 1));
}

// ---------------------------------------------------------------- records and files

namespace {

// Renders the holder's text and adds it as a text layer at offset.
void addTextLayerTextWrite(DocumentData& doc, const QString& name, const TextLayer::HolderPtr& holder,
                           IPoint offset)
{
    // The shared pointer on the next line takes ownership. The plain pointer is kept only because
    // the data holder is set through the text layer's own type, not through the layer base.
    auto* text = new TextLayer;
    shared_ptr<Layer> layer(text);
    layer->SetName(name);
    TextLayer::HolderPtr h = holder;
    // The text has to be rendered before the layer gets its holder, because the records take their
    // pixels from it. The size is fixed at 400 by 200, the size of the shared test document; the
    // blank 50 by 50 document uses it too.
    h.data()->UpdateRasterPlane(::Nuvel::Detail::tRegion<int>(), ISize(400, 200),
                                QAbstractTextDocumentLayout::PaintContext());
    text->SetDataHolder(h);
    layer->SetOffset(offset);
    layer->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner));
    layer->SetBlendChannels(doc.ChannelSet());
    // Callers count on layers being visited in the order in which they were added: "Greeting" is
    // record 0 and "Box" record 1 in the tests below.
    doc.internalAddLayer(layer, 0, 0, imBefore);
}

// Collects every visited layer's name, but the text only of those that arrive as text layers. An
// empty list of texts beside a filled list of names therefore means that the layers were loaded
// without their text.
class NamesTextWrite : public LayerVisitor {
public:
    void UnhandledVisit(const Layer* layer) override { names << layer->Name(); }
    void VisitRasterLayer(const RasterLayer* layer) override { names << layer->Name(); }
    void VisitTextLayer(const TextLayer* layer) override
    {
        names << layer->Name();
        // toPlainText separates paragraphs with "\n", whereas the text in a PSD uses "\r".
        // Expectations on loaded documents and on records differ for that reason.
        texts << layer->DataHolder()->text->toPlainText();
    }
    QStringList names;
    QStringList texts;
};

struct TextDocumentTextWrite {
    // The snapshots hold the document with its layers; the merged plane is passed beside them, as
    // the save calls take the flat image separately.
    snapshots_t snapshots;
    PlanePtr merged;
};

// A white background with a point text and a rotated box text over it.
TextDocumentTextWrite documentTextWrite()
{
    // The result holds two text layers and nothing else, and several tests rely on that number.
    // Both use the bundled family, so the font names in a written file are known.
    TextDocumentTextWrite out;
    const ISize size(400, 200);
    shared_ptr<DocumentData> doc(new DocumentData);
    doc->SetChannelSet(ChannelSet::standardChannels(DataStorage::csRGB, true));
    doc->SetChannelType(DataStorage::ChannelType_u8);
    doc->SetSize(size);
    const QString family = BundledTextFontFamily();

    TextLayer::HolderPtr point = holderTextWrite(72.0);
    QTextCharFormat big;
    big.setFontFamily(family);
    big.setFontPointSize(30);
    big.setForeground(QColor(255, 0, 0));
    // Same family as the first format but bold, so the layer needs two font entries of one name.
    // "world" and "second" share this format across the paragraph break and form one run of 6 + 7
    // = 13, after the 6 characters of "Hello ".
    QTextCharFormat small = big;
    small.setFontPointSize(14);
    small.setForeground(QColor(0, 0, 255));
    small.setFontWeight(QFont::Bold);
    fillDocumentTextWrite(*point->text, {{{"Hello ", big}, {"world", small}}, {{"second", small}}});
    addTextLayerTextWrite(*doc, "Greeting", point, IPoint(20, 10));

    TextLayer::HolderPtr box = holderTextWrite(72.0);
    // Both sides are positive, which makes this a box text. With the rotation and the horizontal
    // scale it covers the transform in a real file, as the first layer covers the plain case.
    box.data()->boxWidth = 160;
    box.data()->boxHeight = 60;
    box.data()->angle = 30.0f;
    box.data()->scaleX = 1.5;
    QTextCharFormat green;
    green.setFontFamily(family);
    green.setFontPointSize(18);
    green.setForeground(QColor(0, 128, 0));
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    fillDocumentTextWrite(*box->text, {{{"Boxed", green}}}, {centred});
    addTextLayerTextWrite(*doc, "Box", box, IPoint(180, 60));
    out.merged = PlanePtr(new PixelPlane(ChannelSet::standardChannels(DataStorage::csRGB, false),
                                         DataStorage::ChannelType_u8, size, ProfilePtr()));
    out.snapshots.snapshots.push_back(SnapshotInfo{doc, QString()});
    return out;
}

// Goes through the same steps as a real save, in the order they need each other: the collected
// features feed the native options, these are finalized against the document and converted, and
// only then does the save run.
bool saveTextWrite(const FileFormatPSD& format, const TextDocumentTextWrite& doc, const QString& path,
                   QString* error)
{
    BaseCapsFlags caps;
    LostFeaturesFlags lost;
    const PixelPlane& plane = *doc.merged;
    format.CollectFeatures(doc.snapshots, plane, caps, lost);
    SaveOptionsPtr options = format.CreateNativeSaveOptions(plane.channelSet(DataStorage::cfColor).colorSpace(),
                                                            plane.colorChannelType(), plane.size(), caps, lost);
    // Replaces the collected features with alpha and layers, so that the file is written with its
    // layers whatever the collection decided.
    options->usedFeatures = BaseCapsFlags(bcAlpha | bcLayers);
    format.FinalizeSaveOptions(options, doc.snapshots, plane);
    format.ConvertDataToCaps(options);
    // A local file that closes when the function returns, so the data is flushed before the caller
    // opens the path again. Truncating keeps the remains of a longer earlier file from trailing
    // behind the new one.
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Truncate)) {
        *error = "cannot write " + path;
        return false;
    }
    options->device = &file;
    const bool ok = format.Save(options, nullptr);
    *error = format.ErrorText();
    return ok;
}

} // namespace

TEST(PsdTextWrite, VisitorWritesTextOnlyWhenAsked)
{
    const TextDocumentTextWrite doc = documentTextWrite();
    // A reference into the snapshots of the line above, valid only as long as doc lives.
    const DocumentData& d = *doc.snapshots.snapshots.front().document;
    for (bool withText : {false, true}) {
        SCOPED_TRACE(withText);
        // A new visitor for each pass, because it gathers its records as it goes and would
        // otherwise return those of both passes.
        PsdLayerVisitor visitor(d.ChannelSet(), IRect(0, 0, 400, 200), d.GetActiveLayers(), d.ChannelType(),
                                ProfilePtr(), withText);
        d.Root()->Accept(&visitor);
        ASSERT_EQ(2u, visitor.records.size());
        for (const PSDLayerStruct& r : visitor.records) {
            EXPECT_FALSE(r.rect.isEmpty());
            // Layers with pixels carry the name source "layr". The layer without visible pixels
            // further down gets "bgnd" instead.
            EXPECT_EQ(fourCC("layr"), r.nameSource);
            // Three colour channels and the transparency, with or without the text: asking for the
            // text adds the descriptor and leaves the pixels as they were.
            EXPECT_EQ(4u, r.channels.size());
            EXPECT_EQ(withText, !r.descriptor.IsEmpty());
        }
        if (withText) {
            EXPECT_EQ(QStringList({"Transform", "Rectangle"}), childNamesTextWrite(visitor.records[0].descriptor, false));
            EXPECT_EQ(QString("Hello world\rsecond"), visitor.records[0]
                                                          .descriptor.FindContainer("TxLr")
                                                          .GetDataNode(QByteArray("Txt "))
                                                          .GetStringValue(0));
        }
    }

    // A text layer without visible pixels is a record of its name without
    // pixels that keeps its text.
    shared_ptr<DocumentData> blank(new DocumentData);
    blank->SetChannelSet(ChannelSet::standardChannels(DataStorage::csRGB, true));
    blank->SetChannelType(DataStorage::ChannelType_u8);
    blank->SetSize(ISize(50, 50));
    // A holder to which no text was added renders nothing visible, but it is still a text layer
    // with a tree of its own.
    addTextLayerTextWrite(*blank, "Empty", holderTextWrite(), IPoint(0, 0));
    PsdLayerVisitor visitor(blank->ChannelSet(), IRect(0, 0, 50, 50), blank->GetActiveLayers(),
                            blank->ChannelType(), ProfilePtr(), true);
    blank->Root()->Accept(&visitor);
    ASSERT_EQ(1u, visitor.records.size());
    EXPECT_EQ(QStringLiteral("Empty"), visitor.records[0].name);
    EXPECT_TRUE(visitor.records[0].rect.isEmpty());
    EXPECT_FALSE(visitor.records[0].descriptor.IsEmpty());
    EXPECT_EQ(fourCC("bgnd"), visitor.records[0].nameSource);
    // One record has used up one ID, so a layer without pixels is numbered like the others.
    EXPECT_EQ(2u, visitor.nextLayerId);
}

TEST(PsdTextWrite, WrittenFileReadsInPsdToolsImageMagickAndOurReader)
{
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const TextDocumentTextWrite doc = documentTextWrite();
    FileFormatPSD format;
    // The capability also governs writing: without it the same save would leave out the text
    // blocks, as the last test shows.
    format.SetLoadingCapabilities(LoadCapabilities(lcTextLayers));
    const QString path = dir->path() + "/text.psd";
    QString error;
    ASSERT_TRUE(saveTextWrite(format, doc, path, &error)) << error.toStdString();
    // The file seeds the PSD fuzz corpus: PSD_WRITE_SEEDS=<folder> copies it
    // there.
    const QByteArray seeds = qgetenv("PSD_WRITE_SEEDS");
    if (!seeds.isEmpty()) {
        const QString seed = QString::fromLocal8Bit(seeds) + QStringLiteral("/seed-ours-text.psd");
        // QFile::copy refuses to overwrite an existing file, so an older seed has to go first. The
        // result of the removal does not matter, since on the first run there is nothing to
        // remove.
        QFile::remove(seed);
        ASSERT_TRUE(QFile::copy(path, seed));
    }

    // Our reader loads the layers (their pixels at least).
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        FileFormatPSD reader;
        snapshots_t snapshots;
        ASSERT_TRUE(reader.LoadData(&file, snapshots, nullptr)) << reader.ErrorText().toStdString();
        const shared_ptr<DocumentData>& loaded = snapshots.snapshots.front().document;
        NamesTextWrite visitor;
        loaded->Root()->Accept(&visitor);
        const QStringList& names = visitor.names;
        EXPECT_TRUE(names.contains("Greeting")) << names.join(",").toStdString();
        EXPECT_TRUE(names.contains("Box")) << names.join(",").toStdString();
        // Without the text capability the layers come back by name but not as text layers, so the
        // visitor collected no text.
        EXPECT_TRUE(visitor.texts.isEmpty());
    }
    // With the text capability the layers load back as text.
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        FileFormatPSD reader;
        reader.SetLoadingCapabilities(LoadCapabilities(lcTextLayers));
        snapshots_t snapshots;
        ASSERT_TRUE(reader.LoadData(&file, snapshots, nullptr)) << reader.ErrorText().toStdString();
        NamesTextWrite visitor;
        snapshots.snapshots.front().document->Root()->Accept(&visitor);
        // The break between the paragraphs was written as "\r" and arrives as a new block, which
        // plain text shows as "\n".
        EXPECT_TRUE(visitor.texts.contains("Hello world\nsecond")) << visitor.texts.join("|").toStdString();
        EXPECT_TRUE(visitor.texts.contains("Boxed")) << visitor.texts.join("|").toStdString();
    }

    // ImageMagick: the merged image and both layers.
    bool ok = false;
    // A machine without ImageMagick skips this part only. psd-tools is treated more strictly
    // below: without it the test fails.
    if (toolsPresent({kConvert})) {
        // Prints each frame's label followed by a bar. The merged image comes first and has no
        // label, hence the bar at the very start of the expected output.
        const QByteArray frames = runTool(kConvert, {path, "-format", "%l|", "info:"}, &ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(QByteArray("|Greeting|Box|"), frames);
    }

    // psd-tools: type layers with their text, fonts, sizes, colours and
    // transform.
    QProcess probe;
    probe.start(QString::fromLatin1(kTextWritePython), {"-c", "import psd_tools"});
    // A process that cannot be started also makes the wait return false, so a missing interpreter
    // and a missing module end in the same message.
    if (!probe.waitForFinished(60000) || probe.exitCode() != 0)
        FAIL() << "psd-tools is missing (python3-psd-tools): run scripts/install-deps.sh";
    // Prints one line per fact, so that the whole output can be compared as a list. The small
    // function v unwraps values that psd-tools wraps in objects, and repr keeps the "\r" of the
    // text visible as two characters instead of breaking the line.
    const char* script = R"PY(
import sys
from psd_tools import PSDImage
v = lambda x: getattr(x, 'value', x)
psd = PSDImage.open(sys.argv[1])
for layer in psd:
    print('layer', layer.name, layer.kind)
    print('text', repr(layer.text))
    print('transform', ' '.join('%.6f' % t for t in layer.transform))
    fonts = [str(v(f['Name'])) + '/' + str(v(f['Synthetic'])) for f in layer.resource_dict['FontSet']]
    print('fonts', ' '.join(fonts))
    runs = layer.engine_dict['StyleRun']
    lengths = [str(v(n)) for n in runs['RunLengthArray']]
    print('lengths', ' '.join(lengths))
    for r in runs['RunArray']:
        d = r['StyleSheet']['StyleSheetData']
        col = ' '.join('%.3f' % v(c) for c in d['FillColor']['Values'])
        print('run', v(d['Font']), '%.2f' % v(d['FontSize']), v(d['FauxBold']), col)
    para = layer.engine_dict['ParagraphRun']['RunArray']
    print('justification', ' '.join(str(v(p['ParagraphSheet']['Properties']['Justification'])) for p in para))
    print('shape', v(layer.engine_dict['Rendered']['Shapes']['Children'][0]['Cookie']['Photoshop']['ShapeType']))
)PY";
    const QByteArray out =
        runTool(QString::fromLatin1(kTextWritePython), {"-c", QString::fromLatin1(script), path}, &ok);
    ASSERT_TRUE(ok);
    const QStringList lines = QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);

    // The transforms the writer computed, for comparison.
    PsdLayerVisitor visitor(doc.snapshots.snapshots.front().document->ChannelSet(), IRect(0, 0, 400, 200),
                            doc.snapshots.snapshots.front().document->GetActiveLayers(),
                            DataStorage::ChannelType_u8, ProfilePtr(), true);
    doc.snapshots.snapshots.front().document->Root()->Accept(&visitor);
    ASSERT_EQ(2u, visitor.records.size());
    // Formats with the same six decimals as the script, so equal transforms give equal strings.
    // The visitor above recomputes them from the same document, which makes the comparison one
    // between the tree in memory and the file as psd-tools reads it.
    auto transformLine = [](const PSDLayerStruct& r) {
        QStringList parts;
        for (const QVariant& t : r.descriptor.GetDataNode(QByteArray("Transform")).Values())
            parts << QString::asprintf("%.6f", t.toDouble());
        return "transform " + parts.join(' ');
    };

    // Sizes equal the points because the holders use 72 dpi. Colours are alpha, red, green, blue
    // in three decimals, so green 128 reads as 128 / 255 = 0.502. The box has justification 2 for
    // centred and shape 1.
    const QStringList expected = {
        "layer Greeting type",
        "text 'Hello world\\rsecond'",
        transformLine(visitor.records[0]),
        "fonts DejaVuSans/0 DejaVuSans/2",
        "lengths 6 13",
        "run 0 30.00 False 1.000 1.000 0.000 0.000",
        "run 1 14.00 True 1.000 0.000 0.000 1.000",
        "justification 0 0",
        "shape 0",
        "layer Box type",
        "text 'Boxed'",
        transformLine(visitor.records[1]),
        "fonts DejaVuSans/0",
        "lengths 6",
        "run 0 18.00 False 1.000 0.000 0.502 0.000",
        "justification 2",
        "shape 1",
    };
    EXPECT_EQ(expected, lines) << out.toStdString();
    // The box text is rotated by 30 degrees and stretched 1.5 times.
    const std::vector<double> t = doublesOfTextWrite(visitor.records[1].descriptor.GetDataNode(QByteArray("Transform")));
    // There is no shear, so the first two values are the rotated x axis times the scale: 1.5 * cos
    // 30 = 1.299 and 1.5 * sin 30 = 0.75. This ties the transform to numbers that do not come from
    // the builder.
    EXPECT_NEAR(1.5 * std::cos(3.141592653589793 / 6), t[0], 1e-12);
    EXPECT_NEAR(1.5 * std::sin(3.141592653589793 / 6), t[1], 1e-12);
}

TEST(PsdTextWrite, TextLayersCountAsLayersForTheSaveFeatures)
{
    const TextDocumentTextWrite doc = documentTextWrite();
    LayersCountVisitor counter;
    doc.snapshots.snapshots.front().document->Root()->Accept(&counter);
    // Text layers must count as ordinary layers here and not as artistic ones.
    EXPECT_EQ(2, counter.layers);
    EXPECT_EQ(0, counter.artisticLayers);

    FileFormatPSD format;
    BaseCapsFlags features;
    LostFeaturesFlags lost;
    format.CollectFeatures(doc.snapshots, *doc.merged, features, lost);
    // The document's layers have to be offered as a used feature and must not be reported as lost,
    // even though this format object was given no text capability.
    EXPECT_TRUE(features.testFlag(bcLayers));
    EXPECT_FALSE(lost.testFlag(lfLayers));
}

TEST(PsdTextWrite, SaveCarriesTextOnlyWithTheTextCapability)
{
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const TextDocumentTextWrite doc = documentTextWrite();
    for (bool withText : {false, true}) {
        SCOPED_TRACE(withText);
        FileFormatPSD format;
        if (withText)
            format.SetLoadingCapabilities(LoadCapabilities(lcTextLayers));
        // Each pass has its own file, so neither can read what the other wrote.
        const QString path = dir->path() + (withText ? "/with.psd" : "/without.psd");
        QString error;
        ASSERT_TRUE(saveTextWrite(format, doc, path, &error)) << error.toStdString();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // Searches for signature and key together, which keeps the four letters of a key alone
        // from matching by chance in pixel data. One text block is expected per text layer, or
        // none without the capability.
        EXPECT_EQ(withText ? 2 : 0, bytes.count("8BIMTySh"));
        // The Unicode name block belongs to every layer record. Finding 2 in both passes shows
        // that without the capability only the text is missing, not the layers.
        EXPECT_EQ(2, bytes.count("8BIMluni"));
    }
}
