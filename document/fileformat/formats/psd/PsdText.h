#pragma once
// Text layers read from PSD files: the fonts, paragraphs and character runs
// of a type-tool record's text engine data turned into the rich text of a
// TextLayer, and the PostScript names that identify installed fonts.
//
// Font names in a PSD are PostScript names. FontPostScriptName asks
// fontconfig for the face that a font's family designates; MatchPsdFont
// finds the installed family whose face carries a given name, or derives a
// family from the name when none does.

#include "document/TextLayer.h"
#include "document/fileformat/MetaDataNode.h"

#include <QFont>
#include <QString>

namespace Nuvel {
namespace Document {
namespace FileFormat {

// The PostScript name of the installed face that the font's family
// designates (the style takes no part), or the family without blanks when
// no installed face has that family.
QString FontPostScriptName(const QFont& font);

// The installed family whose face carries the PostScript name `name`, as a
// font of that family alone (no style name, normal weight, upright: the
// face the family designates); else a font derived
// from the name ("Arial-BoldMT" -> family "Arial", bold), or the
// application's font when the system resolves that family to nothing.
QFont MatchPsdFont(const QString& name);

// The family, bold and italic that a PostScript name suggests.
QString FamilyFromPostScriptName(const QString& name, bool* bold, bool* italic);

// What the text conversion hands to the layer builder.
struct PsdTextPlacement {
    int justification = 0; // "Justification" of the first paragraph run
    double baseline = 0;   // of the first line, from the top of the text
};

// Fills holder.text from the type-tool tree (`textData`, as ReadLayerTextData
// stores it). False when the text cannot be held as our rich text: no font,
// an empty text, missing paragraph or style runs, explicit leading, scaled
// glyphs or differing baseline shifts, negative run lengths. Font sizes are
// points at yResolution (72 when not positive).
bool ConvertPsdTextRuns(const PContainerNode& textData, TextLayer::sDataHolder& holder, double yResolution,
                        PsdTextPlacement& result);

// Largest point size taken from a file.
constexpr double kMaxPsdFontPointSize = 2000.0;

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
