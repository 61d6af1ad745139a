/*
 * Carries signature options between an ArtsignOption, the fixed ArtsignPlugin block and descriptor
 * records, and turns colours, sides and alignments into text and back. Loading runs towards the
 * block: records first become a clamped option, which is then copied field by field. Unloading
 * goes through fieldsOf and ends in an option or in records. The block holds an image's file name
 * but not its pixels.
 */
#include "effect/signature/ArtsignPlugin.h"

#include "cmm/CIE.h"
#include "colorstorage/ColorExchange.h"

#include <QByteArray>
#include <QStringList>
#include <QtGlobal>

#include <boost/property_tree/ptree.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace Nuvel {
namespace Signature {

QString ColorToStr(QColor const& c)
{
    if (c.alpha() == 255)
        return QStringLiteral("RGB(%1/%2/%3)").arg(c.red()).arg(c.green()).arg(c.blue());
    return QStringLiteral("RGB(%1/%2/%3/%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

namespace {

// Text that is no whole number gives 0, and numbers are held in range: "300" gives 255, "-5" gives
// 0.
int component(QString const& s)
{
    bool ok = false;
    const int v = s.toInt(&ok, 10);
    return ok ? std::clamp(v, 0, 255) : 0;
}

} // namespace

QColor StrToColor(QString const& text)
{
    QColor out(0, 0, 0, 0);
    if (text.startsWith(QLatin1String("RGB("), Qt::CaseInsensitive) && text.endsWith(QLatin1Char(')'))) {
        // Drops the four prefix characters and the closing bracket: "RGB(1/2/3)" has 10
        // characters, so mid(4, 5) leaves "1/2/3".
        const QStringList parts = text.mid(4, text.size() - 5).split(QLatin1Char('/'));
        if (parts.size() == 3 || parts.size() == 4)
            out = QColor(component(parts[0]), component(parts[1]), component(parts[2]),
                         parts.size() == 4 ? component(parts[3]) : 255);
        return out;
    }
    if (text.startsWith(QLatin1String("Lab("), Qt::CaseInsensitive) && text.endsWith(QLatin1Char(')'))) {
        const QStringList parts = text.mid(4, text.size() - 5).split(QLatin1Char('/'));
        if (parts.size() == 3) {
            float v[3];
            for (int i = 0; i < 3; ++i) {
                bool ok = false;
                const double d = parts[i].toDouble(&ok);
                v[i] = ok ? float(d) : 0.0f;
            }
            // Through the colour engine into its default RGB; a conversion
            // the engine cannot build leaves the transparent start value.
            CMM::sCIELab lab;
            lab.L = v[0];
            lab.a = v[1];
            lab.b = v[2];
            DataStorage::CIELabToQColor(lab, out, nullptr);
        }
    }
    return out;
}

// Unknown text falls back to the bottom side, as unknown codes do in alongText, so a cleared side
// of 0 comes back from its text as 20.
int alongCode(QString const& t)
{
    if (t == QLatin1String("Top side")) return ArtsignOption::TopSide;
    if (t == QLatin1String("Left side")) return ArtsignOption::LeftSide;
    if (t == QLatin1String("Right side")) return ArtsignOption::RightSide;
    if (t == QLatin1String("Inner side")) return ArtsignOption::InnerSide;
    return ArtsignOption::BottomSide;
}

QString alongText(int code)
{
    switch (code) {
    case ArtsignOption::TopSide: return QStringLiteral("Top side");
    case ArtsignOption::LeftSide: return QStringLiteral("Left side");
    case ArtsignOption::RightSide: return QStringLiteral("Right side");
    case ArtsignOption::InnerSide: return QStringLiteral("Inner side");
    default: return QStringLiteral("Bottom side");
    }
}

// Codes other than left and center read as "Right", which matches the fallback of alignCode.
QString alignText(int code)
{
    if (code == ArtsignOption::AlignLeft) return QStringLiteral("Left");
    if (code == ArtsignOption::AlignCenter) return QStringLiteral("Center");
    return QStringLiteral("Right");
}

int alignCode(QString const& t)
{
    if (t == QLatin1String("Left")) return ArtsignOption::AlignLeft;
    if (t == QLatin1String("Center")) return ArtsignOption::AlignCenter;
    return ArtsignOption::AlignRight;
}

// These are not the struct's defaults: the font size becomes 0, not 32. The transparent colours
// are still valid QColors, so they do not count as left to the picture, while the size of 0 does.
void clearOption(ArtsignOption& o)
{
    o.enabled = false;
    o.opacity = 0;
    o.useImage = false;
    o.side = 0;
    o.alignment = 0;
    o.font.family.clear();
    o.font.bold = o.font.italic = o.font.underline = false;
    o.font.size = o.font.stretch = 0;
    o.text.color = QColor(0, 0, 0, 0);
    o.text.outlineColor = QColor(0, 0, 0, 0);
    o.text.text.clear();
    o.text.glow = false;
    o.text.glowSize = 0;
    o.image.scale = 0;
    o.image.grayscale = false;
    o.image.fileName.clear();
    o.image.image = QImage();
}

namespace {

// Cuts at N - 1 bytes and zeroes the rest, so the field always ends in a zero. The limit counts
// UTF-8 bytes, not characters: the family's 400 bytes hold at most 399.
template <std::size_t N>
void copyText(char (&field)[N], char const* text, std::size_t length)
{
    std::size_t const n = std::min<std::size_t>(length, N - 1);
    std::memcpy(field, text, n);
    std::memset(field + n, 0, N - n);
}

template <std::size_t N>
void copyText(char (&field)[N], QString const& s)
{
    QByteArray const u = s.toUtf8();
    copyText(field, u.constData(), std::size_t(u.size()));
}

// strnlen stops at N, so a field without a closing zero is not read past its end.
template <std::size_t N>
QString fieldString(char const (&field)[N])
{
    return QString::fromUtf8(field, int(strnlen(field, N)));
}

void putColor(std::uint8_t (&out)[16], QColor const& c)
{
    std::memset(out, 0, sizeof out);
    const std::int32_t colourSpec = c.isValid() ? 1 : 0;
    std::memcpy(out, &colourSpec, 4);
    // Multiplying by 257 spreads 0..255 over the full 16 bits: 128 becomes 32896, 255 becomes
    // 65535.
    const std::uint16_t v[5] = {std::uint16_t(c.alpha() * 257), std::uint16_t(c.red() * 257),
                                std::uint16_t(c.green() * 257), std::uint16_t(c.blue() * 257), 0};
    if (colourSpec)
        std::memcpy(out + 4, v, sizeof v);
}

QColor getColor(std::uint8_t const (&in)[16])
{
    std::int32_t colourSpec;
    std::memcpy(&colourSpec, in, 4);
    // Any kind but 1 gives an invalid colour, which marks it as left to the picture.
    if (colourSpec != 1)
        return QColor();
    std::uint16_t v[4];
    std::memcpy(v, in + 4, sizeof v);
    return QColor::fromRgba64(v[1], v[2], v[3], v[0]);
}

} // namespace

void ArtsignPlugin::loadFrom(ArtsignOption const& o)
{
    // Clears the padding between the fields too, so no stray bytes stay in the block.
    std::memset(this, 0, sizeof *this);
    enabled = o.enabled;
    opacity = o.opacity;
    copyText(family, o.font.family);
    bold = o.font.bold;
    italic = o.font.italic;
    underline = o.font.underline;
    size = o.font.size;
    stretch = o.font.stretch;
    along = o.side;
    align = o.alignment;
    putColor(color, o.text.color);
    putColor(outlineColor, o.text.outlineColor);
    copyText(body, o.text.text);
    glow = o.text.glow;
    glowSize = o.text.glowSize;
    useImage = o.useImage;
    scale = o.image.scale;
    grayscale = o.image.grayscale;
    copyText(fileName, o.image.fileName);
}

namespace {

// Every field as it is, also of a never-written block.
ArtsignOption fieldsOf(ArtsignPlugin const& b)
{
    // The values are not clamped here, and the image's pixels are not filled in.
    ArtsignOption o;
    o.enabled = b.enabled != 0;
    o.opacity = b.opacity;
    o.font.family = fieldString(b.family);
    o.font.bold = b.bold != 0;
    o.font.italic = b.italic != 0;
    o.font.underline = b.underline != 0;
    o.font.size = b.size;
    o.font.stretch = b.stretch;
    o.side = b.along;
    o.alignment = b.align;
    o.text.color = getColor(b.color);
    o.text.outlineColor = getColor(b.outlineColor);
    o.text.text = fieldString(b.body);
    o.text.glow = b.glow != 0;
    o.text.glowSize = b.glowSize;
    o.useImage = b.useImage != 0;
    o.image.scale = b.scale;
    o.image.grayscale = b.grayscale != 0;
    o.image.fileName = fieldString(b.fileName);
    return o;
}

} // namespace

void ArtsignPlugin::unloadTo(ArtsignOption& o) const
{
    // A clamped option has an opacity of at least 1, so 0 tells a block that was never filled. The
    // caller's other fields stay as they were.
    if (opacity == 0 || family[0] == 0) {
        o.enabled = false;
        return;
    }
    // The assignment below replaces the whole option, so the caller's picture is kept aside and
    // put back.
    QImage const image = o.image.image;
    o = fieldsOf(*this);
    o.image.image = image;
}

void ArtsignPlugin::unloadTo(boost::property_tree::ptree& tree) const
{
    fieldsOf(*this).toRecords(tree);
}

void ArtsignPlugin::loadFrom(boost::property_tree::ptree const& tree)
{
    // fromRecords clamps, so the block is in range; the overload taking an option copies its
    // numbers unchecked.
    loadFrom(ArtsignOption::fromRecords(tree));
}

} // namespace Signature
} // namespace Nuvel
