#pragma once
// Writes "Standard.palette" and "Extended.palette" (UTF-8 XML, document
// type "palette", root "palette" version "1.0", one empty "color" element
// per colour, indented by four spaces). The device is the caller's and must
// be open for writing; write errors show in the device, not here.

#include "style/ExtendedPalette.h"

#include <QPalette>
#include <QXmlStreamWriter>

namespace Nuvel {
namespace Style {

class XmlPaletteWriter : public QXmlStreamWriter
{
public:
    explicit XmlPaletteWriter(QIODevice* device);

    // The 19 roles in file order, each with its Active, Inactive and
    // Disabled colour as "r;g;b" (no alpha).
    void writeStdPalette(QPalette const& palette);
    // Ids 1..56 in ascending order, each present one as "r;g;b;a".
    void writeExtPalette(ExtendedPalette const& palette);

    void writeColor(QPalette::ColorRole role, QColor const& active, QColor const& inactive, QColor const& disabled);
    // Writes nothing for an invalid colour or for None.
    void writeColor(Skin::ColorId id, QColor const& color);

private:
    void begin();
};

} // namespace Style
} // namespace Nuvel
