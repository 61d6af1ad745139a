#include "effect/signature/ArtsignPlugin.h"

#include "RPC/ScriptParams.h"
#include "effect/FourCC.h"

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

int component(QString const& s)
{
    bool ok = false;
    const int v = s.toInt(&ok, 10);
    return ok ? std::clamp(v, 0, 255) : 0;
}

// sRGB from CIE Lab under D50 (the colour engine's working white), by
// the Bradford adaptation to D65 and the sRGB curve.
QColor labToRgb(float L, float a, float b)
{
    auto finv = [](double t) { return t > 6.0 / 29 ? t * t * t : 3 * (6.0 / 29) * (6.0 / 29) * (t - 4.0 / 29); };
    const double fy = (L + 16.0) / 116.0, fx = fy + a / 500.0, fz = fy - b / 200.0;
    const double X = 0.9642 * finv(fx), Y = finv(fy), Z = 0.8249 * finv(fz);
    // D50 XYZ to linear sRGB (Bradford-adapted matrix).
    const double r = 3.1338561 * X - 1.6168667 * Y - 0.4906146 * Z;
    const double g = -0.9787684 * X + 1.9161415 * Y + 0.0334540 * Z;
    const double bl = 0.0719453 * X - 0.2289914 * Y + 1.4052427 * Z;
    auto enc = [](double v) {
        v = std::clamp(v, 0.0, 1.0);
        v = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
        return int(v * 255.0 + 0.5);
    };
    return QColor(enc(r), enc(g), enc(bl), 255);
}

} // namespace

QColor StrToColor(QString const& text)
{
    QColor out(0, 0, 0, 0);
    if (text.startsWith(QLatin1String("RGB("), Qt::CaseInsensitive) && text.endsWith(QLatin1Char(')'))) {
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
            out = labToRgb(v[0], v[1], v[2]);
        }
    }
    return out;
}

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

} // namespace Signature
} // namespace Nuvel

namespace {

constexpr unsigned long kSap = Nuvel::fourCC("kSap");
constexpr unsigned long kSOp = Nuvel::fourCC("kSOp");
constexpr unsigned long kSFa = Nuvel::fourCC("kSFa");
constexpr unsigned long kSTB = Nuvel::fourCC("kSTB");
constexpr unsigned long kSBo = Nuvel::fourCC("kSBo");
constexpr unsigned long kSIt = Nuvel::fourCC("kSIt");
constexpr unsigned long kSUl = Nuvel::fourCC("kSUl");
constexpr unsigned long kSpS = Nuvel::fourCC("kSpS");
constexpr unsigned long kSSr = Nuvel::fourCC("kSSr");
constexpr unsigned long kSAS = Nuvel::fourCC("kSAS");
constexpr unsigned long kSAT = Nuvel::fourCC("kSAT");
constexpr unsigned long kSTC = Nuvel::fourCC("kSTC");
constexpr unsigned long kSGC = Nuvel::fourCC("kSGC");
constexpr unsigned long kSiG = Nuvel::fourCC("kSiG");
constexpr unsigned long kSGS = Nuvel::fourCC("kSGS");
constexpr unsigned long kSUI = Nuvel::fourCC("kSUI");
constexpr unsigned long kSIs = Nuvel::fourCC("kSIs");
constexpr unsigned long kSIg = Nuvel::fourCC("kSIg");
constexpr unsigned long kSIF = Nuvel::fourCC("kSIF");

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

template <std::size_t N>
std::string fieldText(char const (&field)[N])
{
    return std::string(field, strnlen(field, N));
}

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
    const std::uint16_t v[5] = {std::uint16_t(c.alpha() * 257), std::uint16_t(c.red() * 257),
                                std::uint16_t(c.green() * 257), std::uint16_t(c.blue() * 257), 0};
    if (colourSpec)
        std::memcpy(out + 4, v, sizeof v);
}

QColor getColor(std::uint8_t const (&in)[16])
{
    std::int32_t colourSpec;
    std::memcpy(&colourSpec, in, 4);
    if (colourSpec != 1)
        return QColor();
    std::uint16_t v[4];
    std::memcpy(v, in + 4, sizeof v);
    return QColor::fromRgba64(v[1], v[2], v[3], v[0]);
}

int clampInt(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }

} // namespace

void ArtsignPlugin::loadFrom(ArtsignOption const& o)
{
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

void ArtsignPlugin::unloadTo(ArtsignOption& o) const
{
    if (opacity == 0 || family[0] == 0) {
        o.enabled = false;
        return;
    }
    o.enabled = enabled != 0;
    o.opacity = opacity;
    o.font.family = fieldString(family);
    o.font.bold = bold != 0;
    o.font.italic = italic != 0;
    o.font.underline = underline != 0;
    o.font.size = size;
    o.font.stretch = stretch;
    o.side = along;
    o.alignment = align;
    o.text.color = getColor(color);
    o.text.outlineColor = getColor(outlineColor);
    o.text.text = fieldString(body);
    o.text.glow = glow != 0;
    o.text.glowSize = glowSize;
    o.useImage = useImage != 0;
    o.image.scale = scale;
    o.image.grayscale = grayscale != 0;
    o.image.fileName = fieldString(fileName);
}

void ArtsignPlugin::unloadTo(boost::property_tree::ptree& tree) const
{
    using namespace Nuvel;
    glue_addBooleanParam(tree, kSap, enabled != 0);
    if (!enabled)
        return;
    glue_addIntParam(tree, kSOp, opacity);
    glue_addStringParam(tree, kSFa, fieldText(family));
    glue_addStringParam(tree, kSTB, fieldText(body));
    glue_addBooleanParam(tree, kSBo, bold != 0);
    glue_addBooleanParam(tree, kSIt, italic != 0);
    if (size > 0)
        glue_addIntParam(tree, kSpS, size);
    glue_addIntParam(tree, kSSr, stretch);
    glue_addStringParam(tree, kSAS, Signature::alongText(along).toStdString());
    glue_addStringParam(tree, kSAT, Signature::alignText(align).toStdString());
    if (getColor(color).isValid())
        glue_addStringParam(tree, kSTC, Signature::ColorToStr(getColor(color)).toStdString());
    if (getColor(outlineColor).isValid())
        glue_addStringParam(tree, kSGC, Signature::ColorToStr(getColor(outlineColor)).toStdString());
    glue_addBooleanParam(tree, kSiG, glow != 0);
    glue_addIntParam(tree, kSGS, glowSize);
    glue_addBooleanParam(tree, kSUI, useImage != 0);
    glue_addIntParam(tree, kSIs, scale);
    glue_addBooleanParam(tree, kSIg, grayscale != 0);
    glue_addStringParam(tree, kSIF, fieldText(fileName));
}

void ArtsignPlugin::loadFrom(boost::property_tree::ptree const& tree)
{
    loadFrom(ArtsignOption());
    // What no record sets is left to the picture (ReadableSign.h).
    bool haveColor = false, haveOutline = false, haveSize = false;
    for (auto const& record : tree) {
        try {
            auto const& r = record.second;
            unsigned long const code = Nuvel::codeFromString(r.get<std::string>("n"));
            auto text = [&] { return r.get<std::string>("v"); };
            auto latin = [&] { return QString::fromLatin1(text().c_str()); };
            auto integer = [&] { return r.get<int>("v"); };
            switch (code) {
            case kSap: enabled = integer() != 0; break;
            case kSOp: opacity = clampInt(integer(), 1, 100); break;
            case kSFa: { auto v = text(); copyText(family, v.data(), v.size()); break; }
            case kSTB: { auto v = text(); copyText(body, v.data(), v.size()); break; }
            case kSBo: bold = integer() != 0; break;
            case kSIt: italic = integer() != 0; break;
            case kSUl: underline = integer() != 0; break;
            case kSpS: size = clampInt(integer(), 4, 200); haveSize = true; break;
            case kSSr: stretch = clampInt(integer(), 50, 200); break;
            case kSAS: along = Nuvel::Signature::alongCode(latin()); break;
            case kSAT: align = Nuvel::Signature::alignCode(latin()); break;
            case kSTC: putColor(color, Nuvel::Signature::StrToColor(latin())); haveColor = true; break;
            case kSGC: putColor(outlineColor, Nuvel::Signature::StrToColor(latin())); haveOutline = true; break;
            case kSiG: glow = integer() != 0; break;
            case kSGS: glowSize = clampInt(integer(), 0, 10); break;
            case kSUI: useImage = integer() != 0; break;
            case kSIs: scale = clampInt(integer(), 10, 200); break;
            case kSIg: grayscale = integer() != 0; break;
            case kSIF: { auto v = text(); copyText(fileName, v.data(), v.size()); break; }
            default: break;
            }
        } catch (boost::property_tree::ptree_error const& e) {
            qCritical("ptree_error caught, %s\n", e.what());
        }
    }
    if (!haveSize)
        size = 0;
    if (!haveColor)
        putColor(color, QColor());
    if (!haveOutline)
        putColor(outlineColor, QColor());
}
