#pragma once
// The type-tool data of a text layer as the PSD writer stores it: one call,
// BuildTextLayerData, fills a layer record's text tree ("descriptor") with
// the text transform ("Transform"), the bounds rectangle ("Rectangle"), the
// text descriptor ("TxLr", whose raw-data item "EngineData" carries the
// engine data: paragraph and style runs, grid, rendered shape, resources
// and the font set) and the warp descriptor ("warp"). The record writer
// serialises the tree as the layer's "TySh" block.
//
// The text's runs and fonts are gathered first (GatherTextRuns): one entry
// per paragraph, style runs across paragraph ends while the character
// format stays the same, and the distinct (PostScript name, synthetic
// style) pairs of the runs' fonts. A font's face is looked up by its family
// through Qt's font database (fontconfig on Linux): its PostScript name
// comes from the face's "name" table, and the bold and italic bits of its
// "head" table's macStyle tell which styles the face has itself; styles a
// run asks for that the face lacks are marked synthetic.

#include "document/TextLayer.h"
#include "document/fileformat/formats/psd/PsdLayerStruct.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QVector>

#include <functional>
#include <vector>

class QTextDocument;

namespace Nuvel {
namespace Document {
namespace FileFormat {

// One entry of a text layer's font list.
struct PSDFont {
    int index = 0;     // position in the list
    QString name;      // PostScript name
    int synthetic = 0; // 1 synthetic italic, 2 synthetic bold
};

// What the face lookup of a family found.
struct PsdFontFace {
    bool found = false;
    unsigned char macStyle = 0; // low byte of the "head" table's macStyle
    QString postScriptName;     // empty when the face has none
};
using PsdFontFaceLookup = std::function<PsdFontFace(const QString& family)>;

// The face that the font database gives for the family alone (regular
// weight and style); not found when the family is not installed.
PsdFontFace FindPsdFontFace(const QString& family);

// The runs of a text document, lengths in UTF-16 units with every
// paragraph separator counted (into the style run that ends its paragraph).
struct PsdTextRuns {
    QString plainText; // paragraphs separated by carriage returns
    QList<QTextBlockFormat> paragraphFormats;
    QVector<int> paragraphLengths;
    QList<QTextCharFormat> styleFormats;
    QVector<int> styleLengths;
    QVector<int> styleFontIndices;
    QList<QFont> styleFonts; // each run's font, resolved against the document's default font
    std::vector<PSDFont> fontList;
};

// Always at least one paragraph and one style run.
PsdTextRuns GatherTextRuns(const QTextDocument& document, const PsdFontFaceLookup& lookup = FindPsdFontFace);

// Whether the text holds what the type-tool data cannot: no characters at
// all (the record reads back as its pixels), an overline, word spacing
// (the file's word spacing is a paragraph's share of a space, not the
// run's added width), a paragraph's indent levels or right-to-left
// direction. The save reports it as lfTextFormatting.
bool PsdTextFormattingLost(const TextLayer::HolderPtr& holder);

// Fills record.descriptor (empty on entry) from the holder; the layer
// position is record.offset. On an exception the tree holds only complete
// children, and the caller drops the record.
void BuildTextLayerData(PSDLayerStruct& record, const TextLayer::HolderPtr& holder,
                        const PsdFontFaceLookup& lookup = FindPsdFontFace);

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
