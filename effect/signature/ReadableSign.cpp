/*
 * Settles what a text signature leaves to the picture, its size and colours, and reduces text that
 * is too large for the area. makeReadable drives the work: it picks a size, has fitTextSize shrink
 * it, places a trial decor to measure the brightness beneath, chooses colours, then makes and
 * places the final decor. The ArtSign is shared working state: its decor belongs to the last
 * signRemakeImage call, so signFits is meaningful only after a remake with the same option.
 */
#include "effect/signature/ReadableSign.h"

#include "datastorage/DataChannel.h"
#include "effect/signature/ArtSign.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace Nuvel {
namespace Signature {

using namespace DataStorage;

bool automaticSize(ArtsignOption const& o) { return o.font.size <= 0; }
bool automaticColor(ArtsignOption const& o) { return !o.text.color.isValid(); }
bool automaticOutline(ArtsignOption const& o) { return !o.text.outlineColor.isValid(); }

// Whole-number division, then the limits: a shorter side of 3000 gives 60, 200 gives 4 and is
// raised to 7, 20000 gives 400 and is held at 200.
int readableSize(int shorterSide)
{
    return std::clamp(shorterSide / kSizeDivisor, kMinimumReadableSize, 200);
}

namespace {

// Contrast ratio of two relative luminances, lighter over darker.
double contrast(double a, double b)
{
    // The 0.05 keeps the divisor above zero for black; white on black gives 1.05 / 0.05 = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

double linear(double v)
{
    v = std::clamp(v, 0.0, 1.0);
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// One channel's samples over rect as linear values, row after row. The 256
// values of an 8-bit sample are worked out once.
bool readLinear(DataChannel const& channel, IRect const& rect, std::vector<double>& out)
{
    size_t const n = size_t(rect.width()) * size_t(rect.height());
    out.assign(n, 0.0);
    // The first argument only carries the sample type; the scale brings that type's full range to
    // 0..1.
    auto take = [&](auto zero, double scale) {
        using T = decltype(zero);
        std::vector<T> buffer(n);
        getData(channel, rect, buffer.data(), unsigned(rect.width() * sizeof(T)));
        if constexpr (std::is_same_v<T, std::uint8_t>) {
            double table[256];
            for (int v = 0; v < 256; ++v)
                table[v] = linear(double(v) * scale);
            for (size_t i = 0; i < n; ++i)
                out[i] = table[buffer[i]];
        } else {
            for (size_t i = 0; i < n; ++i)
                out[i] = linear(double(buffer[i]) * scale);
        }
    };
    switch (channel.type()) {
    case ChannelType_u8: take(std::uint8_t(0), 1.0 / 255.0); return true;
    case ChannelType_u16: take(std::uint16_t(0), 1.0 / 65535.0); return true;
    case ChannelType_float: take(0.0f, 1.0); return true;
    case ChannelType_double: take(0.0, 1.0); return true;
    default: return false;
    }
}

} // namespace

QColor readableColor(double luminance)
{
    // The two contrasts meet near a luminance of 0.18, and a tie goes to white. At 0.5, the value
    // meanLuminance gives when it cannot measure, white reaches about 1.9 and black 11, so the
    // text turns black.
    return contrast(1.0, luminance) >= contrast(0.0, luminance) ? QColor(255, 255, 255) : QColor(0, 0, 0);
}

double meanLuminance(PixelPlane const& picture, IRect const& wanted)
{
    IRect const rect = wanted & picture.rect();
    if (rect.isEmpty())
        return 0.5;
    std::vector<double> r, g, b;
    if (picture.hasChannel(chRed) && picture.hasChannel(chGreen) && picture.hasChannel(chBlue)) {
        if (!readLinear(*picture.channelReadOnly(chRed), rect, r) ||
            !readLinear(*picture.channelReadOnly(chGreen), rect, g) || !readLinear(*picture.channelReadOnly(chBlue), rect, b))
            return 0.5;
    } else if (picture.hasChannel(chGray)) {
        if (!readLinear(*picture.channelReadOnly(chGray), rect, r))
            return 0.5;
        // The three weights below add up to 1, so a grey picture keeps its own linear value.
        g = b = r;
    } else {
        return 0.5;
    }
    double sum = 0.0;
    for (size_t i = 0; i < r.size(); ++i)
        sum += 0.2126 * r[i] + 0.7152 * g[i] + 0.0722 * b[i];
    return sum / double(r.size());
}

bool signFits(ArtsignOption const& o, ArtSign const& sign)
{
    int const w = sign.decor().width(), h = sign.decor().height();
    // The decor is held unturned, so its sides are swapped for the test: a text of 300 x 40 on the
    // left side needs 40 across and 300 down.
    bool const turned = !o.useImage && (o.side == ArtsignOption::LeftSide || o.side == ArtsignOption::RightSide);
    int const across = turned ? h : w, down = turned ? w : h;
    return across <= sign.area.width() && down <= sign.area.height();
}

int fitTextSize(ArtsignOption& o, ArtSign& sign, bool* cut)
{
    if (cut)
        *cut = false;
    // These cases return before any decor is made, so the caller must still make one.
    if (o.useImage || automaticSize(o) || sign.area.width() < 1 || sign.area.height() < 1)
        return 0;
    sign.signRemakeImage(o);
    if (signFits(o, sign))
        return 0;
    if (o.font.size <= kSmallestFittedSize) {
        if (cut)
            *cut = true;
        return 0;
    }
    int const asked = o.font.size;
    // The text's extent grows about in proportion to its size: from the
    // size that scale gives, down until it fits, then up while the next
    // size still fits (rounding in the font's metrics).
    auto fitsAt = [&](int size) {
        o.font.size = size;
        sign.signRemakeImage(o);
        return signFits(o, sign);
    };
    bool const turned = o.side == ArtsignOption::LeftSide || o.side == ArtsignOption::RightSide;
    double const across = turned ? sign.decor().height() : sign.decor().width();
    double const down = turned ? sign.decor().width() : sign.decor().height();
    double const scale = std::min(sign.area.width() / across, sign.area.height() / down);
    // A size of 60 whose decor is 900 wide on an area 450 wide starts at 30. The asked size is
    // above kSmallestFittedSize here, so the upper limit of asked - 1 is never below the lower
    // one.
    int size = std::clamp(int(std::floor(asked * scale)), kSmallestFittedSize, asked - 1);
    while (!fitsAt(size) && size > kSmallestFittedSize)
        --size;
    // Stops short of the asked size, which is already known not to fit.
    while (size + 1 < asked && fitsAt(size + 1))
        ++size;
    // The last trial may have left a size that does not fit in the option and its decor in sign,
    // so both are set again.
    o.font.size = size;
    sign.signRemakeImage(o);
    if (cut)
        *cut = !signFits(o, sign);
    return asked;
}

// The order of the tests matters: a text both reduced and cut must be caught before the cases that
// test only one of the two.
QString fitNote(int asked, int drawn, bool cut, bool picture)
{
    if (picture)
        return cut ? QCoreApplication::translate("QObject", "The signature picture is larger than the painting: it is "
                                                             "drawn cut at the painting's edge")
                   : QString();
    if (cut && asked > 0)
        return QCoreApplication::translate("QObject", "The signature at size %1 does not fit on the picture, not even "
                                                      "at size %2: it is drawn at size %2, cut at the picture's edge")
            .arg(asked)
            .arg(drawn);
    if (cut)
        return QCoreApplication::translate("QObject", "The signature at size %1 does not fit on the picture: it is "
                                                      "drawn cut at the picture's edge")
            .arg(drawn);
    if (asked > 0)
        return QCoreApplication::translate("QObject",
                                           "The signature at size %1 does not fit on the picture: it is drawn at size %2")
            .arg(asked)
            .arg(drawn);
    return QString();
}

void makeReadable(ArtsignOption& o, ArtSign& sign, PixelPlane const& picture, int* reducedFrom, bool* cut)
{
    if (reducedFrom)
        *reducedFrom = 0;
    if (cut)
        *cut = false;
    // Whether the decor in `sign` is already the one of the final option.
    bool made = false;
    if (!o.useImage) {
        if (automaticSize(o))
            o.font.size = readableSize(std::min(sign.area.width(), sign.area.height()));
        // The probe below and the decor are made at a size that fits
        // (fitTextSize leaves the decor of `o` made).
        int const asked = fitTextSize(o, sign, cut);
        if (reducedFrom)
            *reducedFrom = asked;
        // The size is set by now, so an empty area is the only case in which fitTextSize made no
        // decor.
        made = sign.area.width() >= 1 && sign.area.height() >= 1;
        if (automaticColor(o)) {
            // Made once to learn where it lands, then in the colour that
            // reads on what lies there.
            ArtsignOption probe = o;
            // The probe is a copy, so o keeps its invalid colours as marks until the real ones are
            // chosen.
            probe.text.color = QColor(0, 0, 0);
            if (automaticOutline(probe))
                probe.text.outlineColor = QColor(255, 255, 255);
            sign.signRemakeImage(probe);
            sign.signUpdateDecor(probe, true, true);
            // targetRect is read only after signUpdateDecor has placed the probe.
            o.text.color = readableColor(meanLuminance(picture, sign.targetRect()));
            made = false;
        }
        if (automaticOutline(o)) {
            // Comes after the text colour is settled, since the outline contrasts with the text
            // and not with the picture.
            o.text.outlineColor = o.text.color.lightness() >= 128 ? QColor(0, 0, 0) : QColor(255, 255, 255);
            made = false;
        }
    }
    // A colour chosen above makes the existing decor stale; with no such change it is used as it
    // is.
    if (!made)
        sign.signRemakeImage(o);
    sign.signUpdateDecor(o, true, true);
    // Pictures skip fitTextSize, so their cut is found here, from the decor just made; they are
    // never scaled down to fit.
    if (cut && o.useImage)
        *cut = sign.area.width() >= 1 && sign.area.height() >= 1 && !signFits(o, sign);
}

} // namespace Signature
} // namespace Nuvel
