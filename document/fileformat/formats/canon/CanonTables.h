#pragma once
// Per-camera tables shared by the Canon readers (CR2 and CRW): the lens
// descriptions by lens id, the sensor-margin corrections and colour-filter
// pattern words by model id, and the names of the maker-note entries.
//
// Every lookup is a pure function of fixed data; an id the table does not
// hold gives an empty result or the documented default.

#include <QByteArray>
#include <QList>

#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

// The lens of a Canon lens id as (shortest focal length, longest focal
// length, f-number at the shortest, f-number at the longest), in the manner
// of the DNG LensInfo tag; empty for an id without a row.
QList<float> CanonLensType(unsigned int lensId);

// Margin corrections of a Canon model (the maker note's ModelID). The
// inputs are the margins the file states: R and B already clamped at 0, L
// and T signed. A model that the table does not hold keeps them (L and T
// clamped at 0); every result is at least 0.
namespace CanonBorders {
// One margin rule: the stated margin less `value` (relative), or `value`
// itself; the result is at least 0.
struct Rule {
    bool relative;
    int value;
    unsigned int apply(int stated) const
    {
        const long long v = relative ? (long long)stated - value : value;
        return v < 0 ? 0u : unsigned(v);
    }
};
// One model's row: its rules and its pattern word.
struct Row {
    unsigned int modelId;
    Rule right, bottom, left, top;
    unsigned int pattern;
};
// The table the lookups below read, sorted by model id.
const std::vector<Row>& Rows();
unsigned int Right(unsigned int modelId, int r);
unsigned int Bottom(unsigned int modelId, int b);
unsigned int Left(unsigned int modelId, int l);
unsigned int Top(unsigned int modelId, int t);
// Sixteen 2-bit colour codes (0 red, 1 green, 2 blue), code i =
// (word >> 2i) & 3, read as 8 rows of 2 columns: 0x94949494 (red first)
// for every model but those whose pattern starts with green and blue
// (0x49494949).
unsigned int PatternWord(unsigned int modelId);
// The word as 16 colour codes.
QByteArray PatternCodes(unsigned int word);
bool Known(unsigned int modelId);
} // namespace CanonBorders

// The name of a Canon maker-note entry ("ModelID", "ColorBalance", ...),
// "Unknown (<tag in decimal>)" for a tag without a name.
QByteArray CanonMakerNoteTagName(unsigned int tag);

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
