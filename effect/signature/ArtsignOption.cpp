#include "effect/signature/ArtsignOption.h"

#include "effect/EffectParams.h"
#include "effect/FourCC.h"
#include "effect/signature/ArtsignPlugin.h"

#include <QByteArray>

#include <algorithm>
#include <string>

namespace Nuvel {
namespace Signature {

using Effect::fourCC;

ArtsignOption::ImageOption::ImageOption() : scale(100), grayscale(false) {}

ArtsignOption::ImageOption::~ImageOption() {}

ArtsignOption::ArtsignOption()
    : enabled(false), opacity(100), useImage(false), side(BottomSide), alignment(AlignRight)
{
}

bool ArtsignOption::operator==(ArtsignOption const& o) const
{
    if (enabled != o.enabled)
        return false;
    if (!enabled)
        return true;
    if (opacity != o.opacity || useImage != o.useImage)
        return false;
    if (useImage)
        return image.scale == o.image.scale && image.grayscale == o.image.grayscale &&
               image.fileName == o.image.fileName;
    return font.family == o.font.family && font.bold == o.font.bold &&
           font.italic == o.font.italic && font.underline == o.font.underline &&
           font.size == o.font.size && font.stretch == o.font.stretch && side == o.side &&
           alignment == o.alignment && text.color == o.text.color &&
           text.outlineColor == o.text.outlineColor && text.text == o.text.text &&
           text.glow == o.text.glow && text.glowSize == o.text.glowSize;
}

namespace {

constexpr std::uint32_t kSap = fourCC("kSap");
constexpr std::uint32_t kSOp = fourCC("kSOp");
constexpr std::uint32_t kSFa = fourCC("kSFa");
constexpr std::uint32_t kSTB = fourCC("kSTB");
constexpr std::uint32_t kSBo = fourCC("kSBo");
constexpr std::uint32_t kSIt = fourCC("kSIt");
constexpr std::uint32_t kSUl = fourCC("kSUl");
constexpr std::uint32_t kSpS = fourCC("kSpS");
constexpr std::uint32_t kSSr = fourCC("kSSr");
constexpr std::uint32_t kSAS = fourCC("kSAS");
constexpr std::uint32_t kSAT = fourCC("kSAT");
constexpr std::uint32_t kSTC = fourCC("kSTC");
constexpr std::uint32_t kSGC = fourCC("kSGC");
constexpr std::uint32_t kSiG = fourCC("kSiG");
constexpr std::uint32_t kSGS = fourCC("kSGS");
constexpr std::uint32_t kSUI = fourCC("kSUI");
constexpr std::uint32_t kSIs = fourCC("kSIs");
constexpr std::uint32_t kSIg = fourCC("kSIg");
constexpr std::uint32_t kSIF = fourCC("kSIF");

int held(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }

std::string utf8(QString const& s)
{
    QByteArray const u = s.toUtf8();
    return std::string(u.constData(), std::size_t(u.size()));
}

// Reads the signature values in the option's units, noting which of the
// values left to the picture were given.
template <typename ReadAll>
ArtsignOption readSignature(ReadAll const& readAll)
{
    ArtsignOption o;
    bool haveColor = false, haveOutline = false, haveSize = false;
    readAll([&](std::uint32_t code, Effect::ParamValue const& v) {
        auto latin = [&] { return QString::fromLatin1(v.text().c_str()); };
        switch (code) {
        case kSap: o.enabled = v.boolean(); break;
        case kSOp: o.opacity = v.integer(); break;
        case kSFa: o.font.family = QString::fromStdString(v.text()); break;
        case kSTB: o.text.text = QString::fromStdString(v.text()); break;
        case kSBo: o.font.bold = v.boolean(); break;
        case kSIt: o.font.italic = v.boolean(); break;
        case kSUl: o.font.underline = v.boolean(); break;
        case kSpS: o.font.size = v.integer(); haveSize = true; break;
        case kSSr: o.font.stretch = v.integer(); break;
        case kSAS: o.side = alongCode(latin()); break;
        case kSAT: o.alignment = alignCode(latin()); break;
        case kSTC: o.text.color = StrToColor(latin()); haveColor = true; break;
        case kSGC: o.text.outlineColor = StrToColor(latin()); haveOutline = true; break;
        case kSiG: o.text.glow = v.boolean(); break;
        case kSGS: o.text.glowSize = v.integer(); break;
        case kSUI: o.useImage = v.boolean(); break;
        case kSIs: o.image.scale = v.integer(); break;
        case kSIg: o.image.grayscale = v.boolean(); break;
        case kSIF: o.image.fileName = QString::fromStdString(v.text()); break;
        default: break;
        }
    });
    if (!haveSize)
        o.font.size = 0;
    if (!haveColor)
        o.text.color = QColor();
    if (!haveOutline)
        o.text.outlineColor = QColor();
    return o.clamped();
}

} // namespace

ArtsignOption ArtsignOption::clamped() const
{
    ArtsignOption r = *this;
    r.opacity = held(opacity, 1, 100);
    if (font.size != 0)
        r.font.size = held(font.size, 4, 200);
    r.font.stretch = held(font.stretch, 50, 200);
    r.text.glowSize = held(text.glowSize, 0, 10);
    r.image.scale = held(image.scale, 10, 200);
    return r;
}

ArtsignOption ArtsignOption::fromRecords(boost::property_tree::ptree const& tree)
{
    return readSignature([&](Effect::ParamReader const& read) { Effect::readRecords(tree, read); });
}

ArtsignOption ArtsignOption::fromPreset(Effect::BasePreset const& preset)
{
    return readSignature([&](Effect::ParamReader const& read) { Effect::readPreset(preset, read); });
}

void ArtsignOption::toRecords(boost::property_tree::ptree& tree) const
{
    using namespace Effect;
    addBooleanRecord(tree, kSap, enabled);
    if (!enabled)
        return;
    addIntegerRecord(tree, kSOp, opacity);
    addTextRecord(tree, kSFa, utf8(font.family));
    addTextRecord(tree, kSTB, utf8(text.text));
    addBooleanRecord(tree, kSBo, font.bold);
    addBooleanRecord(tree, kSIt, font.italic);
    if (font.size > 0)
        addIntegerRecord(tree, kSpS, font.size);
    addIntegerRecord(tree, kSSr, font.stretch);
    addTextRecord(tree, kSAS, alongText(side).toStdString());
    addTextRecord(tree, kSAT, alignText(alignment).toStdString());
    if (text.color.isValid())
        addTextRecord(tree, kSTC, ColorToStr(text.color).toStdString());
    if (text.outlineColor.isValid())
        addTextRecord(tree, kSGC, ColorToStr(text.outlineColor).toStdString());
    addBooleanRecord(tree, kSiG, text.glow);
    addIntegerRecord(tree, kSGS, text.glowSize);
    addBooleanRecord(tree, kSUI, useImage);
    addIntegerRecord(tree, kSIs, image.scale);
    addBooleanRecord(tree, kSIg, image.grayscale);
    addTextRecord(tree, kSIF, utf8(image.fileName));
}

} // namespace Signature
} // namespace Nuvel
