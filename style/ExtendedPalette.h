#pragma once
// The extended palette: skin colours keyed by Skin::ColorId, each kept as
// one 32-bit ARGB value (alpha in the top byte). Copies are cheap and
// independent: the map is implicitly shared and copied on the first write,
// so a copy never sees later changes of the palette it came from.

#include "style/Skin.h"

#include <QMap>
#include <QString>
#include <QtGlobal>

namespace Nuvel {
namespace Style {

class ExtendedPalette
{
public:
    // The name of `id` ("None" for 0); an empty string outside 0..56.
    static QString NameByColorId(Skin::ColorId id);
    // The id named `name` exactly (case-sensitive); None when no colour
    // (1..56) has that name.
    static Skin::ColorId ColorIdByName(QString const& name);

    // The stored colour, alpha included; `defaultColor` unchanged when the
    // id has no entry.
    QColor getColor(Skin::ColorId id, QColor defaultColor) const;
    bool contains(Skin::ColorId id) const { return colors.contains(id); }
    int size() const { return colors.size(); }

    // Store the colour's ARGB value, or the given 32-bit value unchanged;
    // either replaces an earlier value of the id.
    void setColor(Skin::ColorId id, QColor const& color);
    void setColor(Skin::ColorId id, unsigned argb);

    bool operator==(ExtendedPalette const& other) const { return colors == other.colors; }
    bool operator!=(ExtendedPalette const& other) const { return colors != other.colors; }

private:
    QMap<Skin::ColorId, quint32> colors;
};

} // namespace Style
} // namespace Nuvel
