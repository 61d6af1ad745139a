#include "style/NuvelStyle.h"
#include "style/XmlPaletteReader.h"

#include <QFile>
#include <QVariant>

namespace Nuvel {
namespace Style {

DarkStyle::DarkStyle()
{
    setObjectName(QStringLiteral("DarkStyle"));
    setProperty("ResourcePath", QStringLiteral(":/ExtraStyles/Styles/DarkStyle/"));
    // The results are not looked at: a skin whose files are missing keeps
    // the application palette and the light extended colours.
    loadStdPalette();
    loadExtPalette();
}

DarkStyle::~DarkStyle() = default;

bool DarkStyle::loadStdPalette()
{
    QFile file(prefix() + QStringLiteral("Standard.palette"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    try {
        XmlPaletteReader reader(&file);
        m_palette = reader.readStdPalette(m_palette);
        return true;
    } catch (...) {
        return false;
    }
}

bool DarkStyle::loadExtPalette()
{
    QFile file(prefix() + QStringLiteral("Extended.palette"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    XmlPaletteReader reader(&file);
    setExtendedPalette(reader.readExtPalette(extendedPalette()));
    return true;
}

} // namespace Style
} // namespace Nuvel
