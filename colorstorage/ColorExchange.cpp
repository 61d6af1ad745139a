/*
 * Holds a single colour, or the value of one alpha or extra channel, as floats with an optional
 * profile, and converts it to and from pixels, QColor, CIE Lab, drag data and a stored form. The
 * colour samples come first in the value array and the opacity directly after them, in the order
 * PF() describes. Conversions go through a one-pixel processing object, which may be null, so
 * callers check it. Lab is kept in an encoding of its own and has to be rescaled whenever it
 * crosses into or out of a storage pixel.
 */
#include "colorstorage/ColorExchange.h"

#include "colorstorage/GetProcessingCMM.h"
#include "colorstorage/ProfileRegistry.h"
#include "cmm/Round.h"
#include "datastorage/ConvertMemory.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace Nuvel {
namespace DataStorage {

using CMM::cProfile;
using CMM::sCIELab;

namespace {

constexpr float kLabScale = 255.99609375f; // 65535 / 256

// Values travel through queued signals too.
const int s_metaType = qRegisterMetaType<ColorExchange>("Nuvel::DataStorage::ColorExchange");

// Every conversion of a single colour: default intents, no precalculated table.
SmartPtr<CMM::cProcessing> Processing(const PixelFormat& in, const cProfile::ptr_t& inProfile, const PixelFormat& out,
    const cProfile::ptr_t& outProfile)
{
    return GetProcessingCMM(in, inProfile, out, outProfile, CMM::icRenderingIntent(-1), CMM::icRenderingIntent(-1),
        CMM::XFormFlags(CMM::NoDeviceLink));
}

PixelFormat FloatFormat(ColorSpace cs, bool alpha) { return PixelFormat(ChannelSet::standardChannels(cs, alpha), ChannelType_float); }

// A range test on the enum: the channels from chAlpha to chExtra must stay contiguous.
bool IsExtra(int c) { return c >= chAlpha && c <= chExtra; }

// One sample of the value written in the sample type; false for types other
// than 8-bit, 16-bit and float.
bool WriteSample(void* at, int type, float v)
{
    // Integer samples are clamped after rounding, so 1.2 in 8 bits becomes 306 and then 255, and
    // negative values become 0. Float samples are written unclamped. The bytes are copied with
    // memcpy because a sample inside a packed pixel need not be aligned for its type.
    switch (type) {
    case ChannelType_u8: {
        const int32_t r = CMM::RoundHalfAway(double(v * 255.0f));
        const uint8_t b = uint8_t(std::min(255, std::max(0, r)));
        std::memcpy(at, &b, 1);
        return true;
    }
    case ChannelType_u16: {
        const int32_t r = CMM::RoundHalfAway(double(v * 65535.0f));
        const uint16_t w = uint16_t(std::min(65535, std::max(0, r)));
        std::memcpy(at, &w, 2);
        return true;
    }
    case ChannelType_float:
        std::memcpy(at, &v, 4);
        return true;
    default:
        return false;
    }
}

// The full value (opaque alpha, whole mask) of a sample type.
void WriteFull(void* at, int type) { WriteSample(at, type, 1.0f); }

ColorSpace ColourSpaceOf(const PixelFormat& f) { return f.channels().incompleteColorSpace(); }

// The storage's float Lab, L / 100 and (a + 128) / 255, against the own
// encoding, L / 100 and (a + 128) / 255.99609375: only a and b differ.
void OwnToStorageLab(float* v)
{
    // The factor is exactly 257 / 256. A neutral a* of 0 is 128 / 255.99609375 = 0.5000076 in the
    // own encoding and becomes 128 / 255 = 0.5019608 here.
    v[1] = float(double(v[1]) * (double(kLabScale) / 255.0));
    v[2] = float(double(v[2]) * (double(kLabScale) / 255.0));
}
void StorageToOwnLab(float* v)
{
    v[1] = float(double(v[1]) * (255.0 / double(kLabScale)));
    v[2] = float(double(v[2]) * (255.0 / double(kLabScale)));
}
void StorageLabToCIE(const float* v, sCIELab& cie)
{
    cie.L = 100.f * v[0];
    cie.a = 255.f * v[1] - 128.f;
    cie.b = 255.f * v[2] - 128.f;
}

} // namespace

ColorExchange::ColorExchange() = default;

ColorExchange::ColorExchange(const sCIELab& lab)
    : m_colorSpace(csLab)
{
    sCIELab own;
    CIELabToNuvelLab(lab, own);
    m_values[0] = own.L;
    m_values[1] = own.a;
    m_values[2] = own.b;
    // Lab has three colour samples, so the opacity is at index 3 and index 4 is unused.
    m_values[3] = 1.f;
    m_values[4] = 0.f;
}

ColorExchange::ColorExchange(const QColor& colour)
    : m_colorSpace(csRGB)
{
    m_values[0] = float(colour.redF());
    m_values[1] = float(colour.greenF());
    m_values[2] = float(colour.blueF());
    m_values[3] = float(colour.alphaF());
    m_values[4] = 0.f;
}

ColorExchange::ColorExchange(const PixelFormat& format, const cProfile::ptr_t& profile, const void* pixel)
    : m_colorSpace(ColourSpaceOf(format))
    , m_profile(profile)
{
    const uint8_t* px = static_cast<const uint8_t*>(pixel);
    // No colour space means the format holds no colour channel, so a profile would have no meaning
    // and is dropped. The first alpha or extra channel found supplies the value; with a null pixel
    // the channel is still remembered and its value stays 0.
    if (m_colorSpace == csNone) {
        // The value of one alpha or extra channel.
        m_profile = cProfile::ptr_t();
        m_values[0] = 0.f;
        m_values[1] = 1.f;
        m_values[2] = m_values[3] = m_values[4] = 0.f;
        int at = -1;
        for (int i = 0; i < format.count() && at < 0; ++i)
            if (IsExtra(format[i].channel))
                at = i;
        if (at < 0)
            return;
        m_extra = Channel(format[at].channel);
        if (!px)
            return;
        const uint8_t* s = px + format.offset(at);
        switch (format[at].type) {
        // The factors are 1 / 255 and 1 / 65535, so a full integer sample reads as 1.
        case ChannelType_u8: m_values[0] = float(*s) * 0.003921569f; break;
        case ChannelType_u16: {
            uint16_t w;
            std::memcpy(&w, s, 2);
            m_values[0] = float(w) * 1.5259022e-5f;
            break;
        }
        case ChannelType_float: std::memcpy(&m_values[0], s, 4); break;
        default: break;
        }
        return;
    }
    // Colour: each standard channel or alpha at its place in PF(); places the
    // format lacks get 0 for a colour channel and 1 for the opacity.
    const PixelFormat mine = PF();
    // Defaults are set before the pixel is looked at, so a null pixel, a missing channel or a
    // sample that convertMemory refuses leaves 0 for colours and 1 for opacity.
    for (int k = 0; k < 5; ++k)
        m_values[k] = 0.f;
    for (int k = 0; k < mine.count(); ++k)
        if (mine[k].channel == chAlpha)
            m_values[k] = 1.f;
    if (!px)
        return;
    for (int i = 0; i < format.count(); ++i) {
        // Samples are placed by channel, not by position, so BGRA input ends up in RGBA order;
        // channels PF() does not have are skipped.
        const int k = mine.indexOf(format[i].channel);
        if (format[i].channel == chNone || k < 0 || k >= 5)
            continue;
        const uint8_t* s = px + format.offset(i);
        float v = 0.f;
        if (format[i].type == ChannelType_float)
            std::memcpy(&v, s, 4);
        else if (!convertMemory(&v, s, ChannelType_float, format[i].type, 1))
            continue;
        m_values[k] = v;
    }
    if (m_colorSpace == csLab)
        StorageToOwnLab(m_values);
}

// The argument is already a copy, so swapping with it makes self-assignment harmless, and the
// former contents are released when the argument is destroyed.
ColorExchange& ColorExchange::operator=(ColorExchange other) noexcept
{
    swap(other);
    return *this;
}

void ColorExchange::swap(ColorExchange& other) noexcept
{
    std::swap(m_colorSpace, other.m_colorSpace);
    std::swap(m_extra, other.m_extra);
    m_profile.swap(other.m_profile);
    for (int k = 0; k < 5; ++k)
        std::swap(m_values[k], other.m_values[k]);
}

// Describes m_values as a float pixel: the single extra channel, or the colours followed by alpha,
// five samples at most. It reads m_colorSpace and m_extra, so those must be set before it is
// called.
PixelFormat ColorExchange::PF() const
{
    if (m_colorSpace == csNone)
        return PixelFormat(ChannelSet(1u, int(m_extra)), ChannelType_float);
    return FloatFormat(m_colorSpace, true);
}

// A null pixel is ignored. A channel value is written straight into alpha, extra or gray targets
// and is treated as a gray level for other colours; a colour goes through the processing object,
// or is copied channel by channel when there is none.
void ColorExchange::ConvertTo(const PixelFormat& format, const cProfile::ptr_t& profile, void* pixel) const
{
    if (!pixel)
        return;
    uint8_t* px = static_cast<uint8_t*>(pixel);
    const ChannelSet colour = format.channels().filter(cfColor);
    if (m_colorSpace == csNone) {
        if (colour.isEmpty()) {
            // Into the target's alpha and extra channels.
            for (int i = 0; i < format.count(); ++i)
                if (IsExtra(format[i].channel))
                    WriteSample(px + format.offset(i), format[i].type, m_values[0]);
            return;
        }
        const int g = format.indexOf(chGray);
        if (colour.count() == 1 && g >= 0
            && (format[g].type == ChannelType_u8 || format[g].type == ChannelType_u16
                || format[g].type == ChannelType_float)) {
            // Gray takes the value; alpha and extra channels are made full.
            WriteSample(px + format.offset(g), format[g].type, m_values[0]);
            for (int i = 0; i < format.count(); ++i)
                if (IsExtra(format[i].channel))
                    WriteFull(px + format.offset(i), format[i].type);
            return;
        }
        // A gray level converted into the target's colours.
        const auto p = Processing(FloatFormat(csGray, false), m_profile, format, profile);
        if (p)
            p->Do(m_values, pixel, 1);
        return;
    }
    const PixelFormat mine = PF();
    float v[5];
    // Works on a copy because this method is const and the Lab samples have to be rescaled. Both
    // ways below then write the storage encoding.
    std::memcpy(v, m_values, sizeof v);
    if (m_colorSpace == csLab)
        OwnToStorageLab(v);
    if (const auto p = Processing(mine, m_profile, format, profile)) {
        p->Do(v, pixel, 1);
        return;
    }
    // Nothing to convert (or no conversion): the samples as they stand.
    for (int k = 0; k < mine.count(); ++k) {
        const int i = format.indexOf(mine[k].channel);
        if (i >= 0)
            WriteSample(px + format.offset(i), format[i].type, v[k]);
    }
    for (int i = 0; i < format.count(); ++i) {
        const int c = format[i].channel;
        // These are the target channels the value has no sample for: numbers up to 12 are cleared
        // and the rest made full. Alpha is never among them, since PF() carries it for every
        // colour space.
        if (c == chNone || mine.hasChannel(c))
            continue;
        if (c <= 12)
            WriteSample(px + format.offset(i), format[i].type, 0.f);
        else
            WriteFull(px + format.offset(i), format[i].type);
    }
}

// The target's colour space and profile choose the conversion and stay as they are; only its
// numbers change. Between two channel values just the number is copied, and the target keeps its
// own channel.
void ColorExchange::ConvertTo(ColorExchange& target) const
{
    if (m_colorSpace == csNone && target.m_colorSpace == csNone) {
        target.m_values[0] = m_values[0];
        return;
    }
    ConvertTo(target.PF(), target.m_profile, target.m_values);
    // The values were written as a storage pixel, so Lab must return to the own encoding before
    // the target is used.
    if (target.m_colorSpace == csLab)
        StorageToOwnLab(target.m_values);
}

sCIELab ColorExchange::GetCIELab() const
{
    float lab[3] = { 0.f, 0.f, 0.f };
    ConvertTo(FloatFormat(csLab, false), cProfile::ptr_t(), lab);
    sCIELab cie;
    StorageLabToCIE(lab, cie);
    return cie;
}

namespace {

// QColor refuses components outside 0..1; NaN reads as 0.
qreal Unit(float v) { return v > 0.f ? (v < 1.f ? qreal(v) : 1.0) : 0.0; }

} // namespace

QColor ColorExchange::GetQColor(const cProfile::ptr_t& display) const
{
    QColor c;
    if (m_colorSpace == csNone) {
        c.setRgbF(Unit(m_values[0]), Unit(m_values[0]), Unit(m_values[0]), 1.0);
        return c;
    }
    // With no profile on either side the gray level is shown directly as equal R, G and B; for
    // gray the opacity is at index 1.
    if (m_colorSpace == csGray && !m_profile && !display) {
        c.setRgbF(Unit(m_values[0]), Unit(m_values[0]), Unit(m_values[0]), Unit(m_values[1]));
        return c;
    }
    float rgba[4] = { 0.f, 0.f, 0.f, 1.f };
    ConvertTo(FloatFormat(csRGB, true), display, rgba);
    c.setRgbF(Unit(rgba[0]), Unit(rgba[1]), Unit(rgba[2]), Unit(rgba[3]));
    return c;
}

bool ColorExchange::IsEqual(const ColorExchange& other, bool ignoreOpacity) const
{
    if (m_colorSpace != other.m_colorSpace || m_extra != other.m_extra || m_colorSpace > csLab)
        return false;
    int n;
    switch (m_colorSpace) {
    case csNone: n = 1; break;
    case csGray: n = ignoreOpacity ? 1 : 2; break;
    case csCMYK: n = ignoreOpacity ? 4 : 5; break;
    default: n = ignoreOpacity ? 3 : 4; break;
    }
    // The comparison is exact, without a tolerance, and a NaN sample makes the values unequal,
    // even to themselves.
    for (int k = 0; k < n; ++k)
        if (!(m_values[k] == other.m_values[k]))
            return false;
    if (m_profile == other.m_profile)
        return true;
    if (m_profile && other.m_profile)
        return false;
    cManagerCMM_Profile* reg = ManagerCMM_Profile();
    // Exactly one side has a profile here. A missing profile stands for the registry's default, so
    // the two are equal only if the set one is that default; without a registry they are unequal.
    const cProfile::ptr_t& set = m_profile ? m_profile : other.m_profile;
    return reg && reg->GetDefault(m_colorSpace) == set;
}

void CIELabToNuvelLab(const sCIELab& cie, sCIELab& own)
{
    own.L = cie.L / 100.f;
    // Dividing by 65535 / 256 puts a neutral a* of 0 exactly on a 16-bit code: 0.5000076 times
    // 65535 is 32768.
    own.a = (cie.a + 128.f) / kLabScale;
    own.b = (cie.b + 128.f) / kLabScale;
}

void NuvelLabToCIELab(const sCIELab& own, sCIELab& cie)
{
    cie.L = 100.f * own.L;
    cie.a = kLabScale * own.a - 128.f;
    cie.b = kLabScale * own.b - 128.f;
}

void CIELabToQColor(const sCIELab& lab, QColor& colour, const cProfile* rgb)
{
    const cProfile::ptr_t out(const_cast<cProfile*>(rgb));
    const auto p = Processing(FloatFormat(csLab, false), cProfile::ptr_t(), FloatFormat(csRGB, false), out);
    if (!p)
        return;
    // The processing object takes storage Lab, so a and b are divided by 255 here, not by
    // kLabScale. If no processing object is made, the caller's colour is left untouched.
    const float in[3] = { lab.L / 100.f, (lab.a + 128.f) / 255.f, (lab.b + 128.f) / 255.f };
    float rgbF[3] = { 0.f, 0.f, 0.f };
    p->Do(in, rgbF, 1);
    colour.setRgbF(Unit(rgbF[0]), Unit(rgbF[1]), Unit(rgbF[2]), 1.0);
}

void QColorToCIELab(const QColor& colour, sCIELab& lab)
{
    // Opacity is ignored, and lab keeps its former contents when no processing object is
    // available.
    const auto p = Processing(FloatFormat(csRGB, false), cProfile::ptr_t(), FloatFormat(csLab, false), cProfile::ptr_t());
    if (!p)
        return;
    const float in[3] = { float(colour.redF()), float(colour.greenF()), float(colour.blueF()) };
    float out[3] = { 0.f, 0.f, 0.f };
    p->Do(in, out, 1);
    StorageLabToCIE(out, lab);
}

const char* const DragAndDropColorExchange::MimeType = "application/nuvel-color-drag&drop";

DragAndDropColorExchange::DragAndDropColorExchange(const ColorExchange& value)
    : ColorExchange(value)
{
}

bool DragAndDropColorExchange::hasFormat(const QString& mimeType) const
{
    return mimeType == QLatin1String(MimeType) || QMimeData::hasFormat(mimeType);
}

QStringList DragAndDropColorExchange::formats() const
{
    QStringList list = QMimeData::formats();
    list << QString::fromLatin1(MimeType);
    return list;
}

// Recovers the value from the drag object itself, not from serialised bytes, so mime data of
// another class, such as a drag from another process, gives null. A null argument gives null too.
// The pointer belongs to the mime data and must not outlive it.
const ColorExchange* cast_to_ColorExchange(const QMimeData* data)
{
    const DragAndDropColorExchange* d = qobject_cast<const DragAndDropColorExchange*>(data);
    return d ? static_cast<const ColorExchange*>(d) : nullptr;
}

namespace Detail {

// Fills the keys in the order of m_values and returns their number, or 0 with keys untouched when
// there is no colour space. Gray and Lab both use L, so the keys alone do not identify the colour
// space.
int ChannelKeys(int colorSpace, const char* keys[4])
{
    static const char* const gray[] = { "L" };
    static const char* const rgb[] = { "R", "G", "B" };
    static const char* const cmyk[] = { "C", "M", "Y", "K" };
    static const char* const lab[] = { "L", "a", "b" };
    const char* const* k = nullptr;
    int n = 0;
    switch (colorSpace) {
    case csGray: k = gray; n = 1; break;
    case csRGB: k = rgb; n = 3; break;
    case csCMYK: k = cmyk; n = 4; break;
    case csLab: k = lab; n = 3; break;
    default: return 0;
    }
    for (int i = 0; i < n; ++i)
        keys[i] = k[i];
    return n;
}

sStoredColor StoredForm(const ColorExchange& value)
{
    ColorExchange v = value;
    if (v.profile() && v.colorSpace() != csNone) {
        cManagerCMM_Profile* reg = ManagerCMM_Profile();
        // A colour in the registry's default profile keeps its numbers, since a missing profile is
        // taken as the default when compared. With any other profile, or no registry, the numbers
        // would lose their meaning once the profile is dropped.
        if (!reg || reg->GetDefault(v.colorSpace()) != v.profile()) {
            // Stored as Lab without a profile, so the numbers need none.
            ColorExchange lab { sCIELab() };
            v.ConvertTo(lab);
            v = lab;
        }
    }
    sStoredColor s;
    s.colorSpace = int(v.colorSpace());
    const char* keys[4];
    const int n = ChannelKeys(s.colorSpace, keys);
    if (n > 0) {
        for (int i = 0; i < n; ++i) {
            s.keys[s.count] = keys[i];
            s.numbers[s.count++] = double(v.values()[i]);
        }
        // Index n is the opacity, stored only when it is not 1. Gray 0.25 at opacity 0.5 gives L
        // 0.25 and T 0.5; opaque, it gives L alone.
        if (v.values()[n] != 1.0f) {
            s.keys[s.count] = "T";
            s.numbers[s.count++] = double(v.values()[n]);
        }
        return s;
    }
    s.keys[s.count] = "L";
    s.numbers[s.count++] = double(v.values()[0]);
    s.hasExtra = true;
    s.extra = int(v.extraChannel());
    return s;
}

ColorExchange FromStored(int colorSpace, const double* channels, double opacity)
{
    // The stored numbers are the value's own (Lab in the own encoding).
    ColorExchange v;
    v.m_colorSpace = ColorSpace(colorSpace);
    // PF() ends with alpha, so n is both the number of colour samples to read from channels and
    // the index of the opacity. The colour space must be set first.
    const int n = v.PF().count() - 1;
    for (int k = 0; k < 5; ++k)
        v.m_values[k] = k < n ? float(channels[k]) : 0.f;
    v.m_values[n] = float(opacity);
    return v;
}

ColorExchange FromStoredExtra(int extra, double value)
{
    // The format has no colour, so the constructor takes its single-channel path and copies the
    // float; a pointer to this local is therefore enough. A channel outside the alpha to extra
    // range would leave the value at 0.
    const float v = float(value);
    return ColorExchange(PixelFormat(ChannelSet(1u, extra), ChannelType_float), cProfile::ptr_t(), &v);
}

} // namespace Detail

} // namespace DataStorage
} // namespace Nuvel
