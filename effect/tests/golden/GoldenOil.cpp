/*
 * Supplies the golden cases and paints them with the oil filter. A case names a photo and a
 * preset; the photo becomes a four-channel 8-bit plane, the preset's stored values become typed
 * records and then filter options, and the painted plane is turned back into a picture. Failures
 * to load or paint come out as null pictures, and an unreadable or unknown preset as an empty
 * record tree, so callers have to check for them.
 */
#include "effect/tests/golden/GoldenOil.h"

#include "datastorage/ChannelSet.h"
#include "datastorage/DataChannel.h"
#include "effect/BasePreset.h"
#include "effect/CorvantaFilter.h"
#include "effect/EffectParams.h"
#include "effect/OilstrPlugin.h"
#include "effect/OptionDef.h"
#include "effect/XPresetReader.h"
#include "effect/tests/golden/GoldenCompare.h"

#include <QFile>

using namespace Nuvel;
using namespace Nuvel::Effect;
using namespace Nuvel::DataStorage;

namespace Golden {

std::vector<Case> cases()
{
    struct Preset { char const* name; char const* slug; };
    Preset const presets[] = {{"Intense Oil+Canvas", "intense"}, {"Classic", "classic"}, {"Impasto", "impasto"}};
    std::vector<Case> out;
    // The photo is the outer loop: two photos by three presets give six cases, the three of "cat"
    // first.
    for (char const* photo : {"cat", "rocket"})
        for (Preset const& p : presets)
            out.push_back({QString::fromLatin1(photo), QString::fromLatin1(p.name), QString::fromLatin1(p.slug)});
    return out;
}

QString goldenName(QString const& stage, Case const& c)
{
    // For stage "oil", photo "cat" and slug "classic" this gives "oil-cat-classic", the base name
    // matchesGolden looks up.
    return stage + QLatin1Char('-') + c.photo + QLatin1Char('-') + c.slug;
}

QImage loadPhoto(QString const& photo)
{
    QImage image;
    if (!image.load(dataDir() + QLatin1Char('/') + photo + QStringLiteral(".png"), "PNG"))
        return QImage();
    return image.convertToFormat(QImage::Format_ARGB32);
}

ParamTree presetRecords(QString const& preset)
{
    // Has to come before the ":/" path below is opened, since Qt finds such paths only among
    // registered resources.
    initEffectResources();
    QList<BasePreset> list;
    QFile file(QStringLiteral(":/Resources/presets.corvanta"));
    if (!file.open(QIODevice::ReadOnly))
        return ParamTree();
    XPresetReader reader;
    reader.readFile(&file, list);
    // Names in the preset file carry this prefix, so "Classic" is matched as "NUVEL Classic",
    // exactly and with case.
    QString const wanted = QStringLiteral("NUVEL ") + preset;
    for (BasePreset const& p : list) {
        if (p.name() != wanted)
            continue;
        // Each value becomes a record of its code's type, as the
        // application turns a preset into a parameter block.
        ParamTree raw;
        for (BasePreset::KeyAndValue const& kv : p.values()) {
            // The option's definition decides the record type; a code without one is skipped.
            OptionDef const* def = findOption(kv.code);
            if (!def)
                continue;
            switch (def->type) {
            case BooleanType: addBooleanRecord(raw, kv.code, p.get(kv.code, false)); break;
            case TextType: addTextRecord(raw, kv.code, kv.value.toUtf8().toStdString()); break;
            // Every type other than boolean and text ends up here. toInt gives 0 for text that is
            // not a whole number.
            default: addIntegerRecord(raw, kv.code, kv.value.toInt()); break;
            }
        }
        return raw;
    }
    return ParamTree();
}

OilstrOption presetOil(QString const& preset)
{
    OilstrPlugin oil;
    oil.loadFrom(presetRecords(preset));
    return oil;
}

namespace {
// The position in this array is also the byte offset within an RGBA pixel, so toPlane and toImage
// both depend on this order.
Channel const kRgba[4] = {chRed, chGreen, chBlue, chAlpha};
}

PixelPlane toPlane(QImage const& imageIn)
{
    QImage const image = imageIn.convertToFormat(QImage::Format_ARGB32);
    int const w = image.width(), h = image.height();
    PixelPlane plane(ChannelSet::standardChannels(csRGB, true), ChannelType_u8, ISize(w, h),
                     PixelPlane::ProfilePtr());
    // One buffer serves all four channels in turn, with rows packed w samples apart: at width 4,
    // the pixel x = 1, y = 2 is sample 9.
    std::vector<std::uint8_t> samples(std::size_t(w) * std::size_t(h));
    for (int c = 0; c < 4; ++c) {
        for (int y = 0; y < h; ++y) {
            QRgb const* row = reinterpret_cast<QRgb const*>(image.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                QRgb const p = row[x];
                int const v = c == 0 ? qRed(p) : c == 1 ? qGreen(p) : c == 2 ? qBlue(p) : qAlpha(p);
                samples[std::size_t(y) * std::size_t(w) + std::size_t(x)] = std::uint8_t(v);
            }
        }
        setData(*plane.channelWriteOnly(kRgba[c]), plane.rect(), samples.data(), unsigned(w));
    }
    return plane;
}

QImage toImage(PixelPlane const& plane)
{
    int const w = plane.width(), h = plane.height();
    // Starting at 255 makes a plane without an alpha channel come out opaque, as absent channels
    // are skipped below.
    std::vector<std::uint8_t> rgba(std::size_t(w) * std::size_t(h) * 4, 255);
    std::vector<std::uint8_t> samples(std::size_t(w) * std::size_t(h));
    for (int c = 0; c < 4; ++c) {
        if (!plane.hasChannel(kRgba[c]))
            continue;
        // Every plane made here is 8-bit.
        if (plane.channelReadOnly(kRgba[c])->type() != ChannelType_u8)
            return QImage();
        // The type check above must come first, because the buffer has room for just one byte per
        // sample.
        getData(*plane.channelReadOnly(kRgba[c]), plane.rect(), samples.data(), unsigned(w));
        // Interleaves the channel: sample 9 of blue (c = 2) goes to byte 38.
        for (std::size_t i = 0; i < samples.size(); ++i)
            rgba[4 * i + std::size_t(c)] = samples[i];
    }
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            std::uint8_t const* p = rgba.data() + (std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4;
            row[x] = qRgba(p[0], p[1], p[2], p[3]);
        }
    }
    return image;
}

QImage paintOil(QImage const& photo, OilstrOption const& options)
{
    PixelPlane plane = toPlane(photo);
    CorvantaFilter filter;
    // The same plane is passed twice and then read back as the result, so the photo's own samples
    // are overwritten; the caller's QImage is untouched because toPlane copied it.
    if (!filter.FilterCore(nullptr, options, plane.rect(), plane, plane, nullptr, nullptr, nullptr))
        return QImage();
    return toImage(plane);
}

} // namespace Golden
