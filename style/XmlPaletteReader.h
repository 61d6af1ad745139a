#pragma once
// Reads "Standard.palette" and "Extended.palette" over a starting palette.
//
// Errors: malformed or truncated XML gives back the starting palette
// unchanged (colours read before the fault are dropped); a document type
// other than "palette" throws std::runtime_error("Type of document is not a
// palette"). Elements with unknown names and values with the wrong count of
// numbers are skipped without a message. A document without a type
// declaration is read; "color" elements count wherever they stand.

#include "style/ExtendedPalette.h"

#include <QPalette>
#include <QXmlStreamReader>

namespace Nuvel {
namespace Style {

class XmlPaletteReader : public QXmlStreamReader
{
public:
    explicit XmlPaletteReader(QIODevice* device);

    QPalette readStdPalette(QPalette const& base);
    ExtendedPalette readExtPalette(ExtendedPalette base);

    // The current "color" element into the palette.
    void readColor(QPalette& palette);
    void readColor(ExtendedPalette& palette);

private:
    template <class Palette>
    Palette readPalette(Palette const& base);
};

} // namespace Style
} // namespace Nuvel
