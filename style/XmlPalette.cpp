// The palette file reader and writer: both files share one format, so the
// two classes share this file and the role table.
#include "style/PaletteRoles.h"
#include "style/XmlPaletteReader.h"
#include "style/XmlPaletteWriter.h"

#include <QStringList>

#include <stdexcept>

namespace Nuvel {
namespace Style {

// Reader and writer both walk this table: a role not listed is neither written nor read. The names
// are the ones stored in palette files, so renaming one makes its entries in existing files
// unknown to the reader.
PaletteRoleName const kPaletteRoles[19] = {
    {QPalette::WindowText, "WindowText"},
    {QPalette::Button, "Button"},
    {QPalette::Light, "Light"},
    {QPalette::Midlight, "Midlight"},
    {QPalette::Dark, "Dark"},
    {QPalette::Mid, "Mid"},
    {QPalette::Text, "Text"},
    {QPalette::BrightText, "BrightText"},
    {QPalette::ButtonText, "ButtonText"},
    {QPalette::Base, "Base"},
    {QPalette::Window, "Window"},
    {QPalette::Shadow, "Shadow"},
    {QPalette::Highlight, "Highlight"},
    {QPalette::HighlightedText, "HighlightedText"},
    {QPalette::Link, "Link"},
    {QPalette::LinkVisited, "LinkVisited"},
    {QPalette::AlternateBase, "AlternateBase"},
    {QPalette::ToolTipBase, "ToolTipBase"},
    {QPalette::ToolTipText, "ToolTipText"},
};

namespace {

QString const kColor = QStringLiteral("color");
QString const kName = QStringLiteral("name");
QString const kActive = QStringLiteral("active");

// Has no alpha part, so the standard palette loses any transparency when it is written.
QString rgbText(QColor const& c) { return QStringLiteral("%1;%2;%3").arg(c.red()).arg(c.green()).arg(c.blue()); }

// The numbers of a value: the texts between ';', empty ones dropped; a
// text that is no number counts as 0.
QList<int> numbers(QStringRef const& value)
{
    QList<int> out;
    // "10;;20;30" gives three numbers, 10, 20 and 30, and "10;x;30" gives 10, 0 and 30. Callers
    // therefore check the count, not the text.
    for (QStringRef const& number : value.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        out << number.toInt(nullptr, 10);
    return out;
}

} // namespace

// ---- writer ----

XmlPaletteWriter::XmlPaletteWriter(QIODevice* device)
    : QXmlStreamWriter(device)
{
    setAutoFormatting(true);
    setAutoFormattingIndent(4);
}

void XmlPaletteWriter::begin()
{
    writeStartDocument();
    // The document type has to stand before the root element, and its name is the one readPalette
    // checks.
    writeDTD(QStringLiteral("<!DOCTYPE palette>"));
    writeStartElement(QStringLiteral("palette"));
    writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
}

void XmlPaletteWriter::writeStdPalette(QPalette const& palette)
{
    begin();
    for (PaletteRoleName const& r : kPaletteRoles)
        writeColor(r.role, palette.color(QPalette::Active, r.role), palette.color(QPalette::Inactive, r.role),
                   palette.color(QPalette::Disabled, r.role));
    // Also closes the palette element that begin left open.
    writeEndDocument();
}

void XmlPaletteWriter::writeExtPalette(ExtendedPalette const& palette)
{
    begin();
    for (int n = Skin::kFirstColorId; n <= Skin::kLastColorId; ++n) {
        auto const id = static_cast<Skin::ColorId>(n);
        // The invalid fallback colour marks an id the palette does not hold; writeColor skips it,
        // so the file lists only colours that are set.
        writeColor(id, palette.getColor(id, QColor()));
    }
    writeEndDocument();
}

void XmlPaletteWriter::writeColor(QPalette::ColorRole role, QColor const& active, QColor const& inactive,
                                  QColor const& disabled)
{
    char const* name = nullptr;
    for (PaletteRoleName const& r : kPaletteRoles)
        if (r.role == role)
            name = r.name;
    if (!name)
        return;
    // Attributes must follow their element directly, so the name is looked up first and nothing is
    // written for an unknown role.
    writeEmptyElement(kColor);
    writeAttribute(kName, QLatin1String(name));
    writeAttribute(kActive, rgbText(active));
    writeAttribute(QStringLiteral("inactive"), rgbText(inactive));
    writeAttribute(QStringLiteral("disabled"), rgbText(disabled));
}

void XmlPaletteWriter::writeColor(Skin::ColorId id, QColor const& color)
{
    if (!color.isValid() || id == Skin::None)
        return;
    QString const name = ExtendedPalette::NameByColorId(id);
    if (name.isEmpty())
        return;
    writeEmptyElement(kColor);
    writeAttribute(kName, name);
    // Four numbers, alpha last, unlike the standard palette. The colour goes into "active" because
    // extended colours have no groups.
    writeAttribute(kActive, QStringLiteral("%1;%2;%3;%4")
                                .arg(color.red())
                                .arg(color.green())
                                .arg(color.blue())
                                .arg(color.alpha()));
}

// ---- reader ----

XmlPaletteReader::XmlPaletteReader(QIODevice* device)
    : QXmlStreamReader(device)
{
}

// One loop serves both palette kinds; the type of result selects the readColor overload. Elements
// other than "color" are passed over, wherever they stand.
template <class Palette>
Palette XmlPaletteReader::readPalette(Palette const& base)
{
    // Colours are changed in a copy, so base is still intact if the file turns out to be
    // malformed.
    Palette result = base;
    while (!atEnd()) {
        TokenType const token = readNext();
        // An XML error discards the colours read so far: the caller gets base back, not a
        // half-read palette.
        if (token == Invalid)
            return base;
        if (token == StartElement && name() == kColor)
            readColor(result);
        else if (token == DTD && dtdName() != QLatin1String("palette"))
            throw std::runtime_error("Type of document is not a palette");
    }
    return result;
}

QPalette XmlPaletteReader::readStdPalette(QPalette const& base) { return readPalette(base); }

ExtendedPalette XmlPaletteReader::readExtPalette(ExtendedPalette base) { return readPalette(base); }

void XmlPaletteReader::readColor(QPalette& palette)
{
    QString const name = attributes().value(kName).toString().trimmed();
    QPalette::ColorRole role = QPalette::NoRole;
    // Role names are compared with case. An element with an unknown or missing name is ignored,
    // and when a role occurs twice the later element wins.
    for (PaletteRoleName const& r : kPaletteRoles)
        if (name == QLatin1String(r.name))
            role = r.role;
    if (role == QPalette::NoRole)
        return;
    static struct {
        char const* attribute;
        QPalette::ColorGroup group;
    } const groups[] = {{"active", QPalette::Active}, {"inactive", QPalette::Inactive}, {"disabled", QPalette::Disabled}};
    for (auto const& g : groups) {
        QList<int> const rgb = numbers(attributes().value(QLatin1String(g.attribute)));
        // A group with fewer than three numbers (attribute missing
        // included) keeps the colour it had.
        if (rgb.size() < 3)
            continue;
        // Numbers after the third are ignored. With active="1;2;3" and no other group, only the
        // active colour changes.
        palette.setBrush(g.group, role, QBrush(QColor(rgb[0], rgb[1], rgb[2])));
    }
}

void XmlPaletteReader::readColor(ExtendedPalette& palette)
{
    Skin::ColorId const id = ExtendedPalette::ColorIdByName(attributes().value(kName).toString().trimmed());
    if (id == Skin::None)
        return;
    QList<int> const v = numbers(attributes().value(kActive));
    // Three numbers give an opaque colour, four add alpha: "12;34;56;128" is about half
    // transparent. With any other count the palette keeps the colour it had.
    if (v.size() == 3)
        palette.setColor(id, QColor(v[0], v[1], v[2]));
    else if (v.size() == 4)
        palette.setColor(id, QColor(v[0], v[1], v[2], v[3]));
}

} // namespace Style
} // namespace Nuvel
