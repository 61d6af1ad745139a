#pragma once
// The one colour value the program passes around (swatches, the colour
// dialog, the eyedropper, layer effects, document formats, Qt signals), its
// drag-and-drop carrier, its storage in a settings store, and the program's
// own 0..1 encoding of CIE Lab.
//
// A value is a colour space (1 gray, 2 RGB, 3 CMYK, 4 Lab; 0 for the value
// of one alpha or extra channel, named by extraChannel()), an optional
// profile (null: the registry's default of the colour space) and five
// floats: the colour channels in the standard order of the space, each
// 0..1, then the opacity (1 opaque). Colour space 0 keeps the channel's
// value in the first float and the opacity in the second. Lab numbers are
// kept in the own encoding (CIELabToNuvelLab); the storage's Lab samples
// (L / 100, (a + 128) / 255 in float, scaled to the range of integer
// samples) are translated to and from it whenever a value meets pixels or
// the engine, so Lab numbers and colours stay what they are.
//
// Every conversion goes through the colour engine (GetProcessingCMM with
// default intents and option 64: one colour does not pay for a table).
// When the engine has nothing to convert (same profile object and colour
// space) or cannot convert, samples are copied directly. No operation
// reports an error.
//
// Threads: values are plain data, shared between threads only by copy;
// copies share the profile. Conversions may run on any thread.

#include "cmm/CIE.h"
#include "cmm/cProfile.h"
#include "datastorage/Channel.h"
#include "datastorage/PixelFormat.h"

#include <QColor>
#include <QMetaType>
#include <QMimeData>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace Nuvel {
namespace DataStorage {

class ColorExchange;
namespace Detail {
ColorExchange FromStored(int colorSpace, const double* channels, double opacity);
} // namespace Detail

class ColorExchange {
public:
    // RGB black, opacity 1, no profile.
    ColorExchange();
    // Lab (stored in the own encoding), opacity 1, no profile.
    explicit ColorExchange(const CMM::sCIELab& lab);
    // RGB from redF, greenF, blueF, the opacity from alphaF, no profile.
    explicit ColorExchange(const QColor& colour);
    // One raw pixel of the format in the profile. The colour space is the one
    // the format's colour channels point to, even when incomplete. A format
    // without colour channels gives a value of its first alpha or extra
    // channel (no profile). Integer samples are scaled to 0..1. A null pixel
    // gives no samples: colour 0, opacity 1.
    ColorExchange(const PixelFormat& format, const CMM::cProfile::ptr_t& profile, const void* pixel);
    ColorExchange(const ColorExchange& other) = default;
    ColorExchange& operator=(ColorExchange other) noexcept;
    void swap(ColorExchange& other) noexcept;

    ColorSpace colorSpace() const { return m_colorSpace; }
    Channel extraChannel() const { return m_extra; }
    const CMM::cProfile::ptr_t& profile() const { return m_profile; }
    const float* values() const { return m_values; }
    // Sets one float of values() as it is (no conversion); an index outside
    // 0..4 does nothing.
    void setValue(int index, float value)
    {
        if (index >= 0 && index < 5)
            m_values[index] = value;
    }

    // The layout of values(): the standard channels of the space and alpha,
    // 32-bit float; for colour space 0 the extra channel alone.
    PixelFormat PF() const;
    // Writes the value as one pixel of the format in the profile. 8-bit and
    // 16-bit samples are the value times 255 or 65535 rounded half away from
    // zero and held within range (NaN gives 0); float samples unchanged.
    void ConvertTo(const PixelFormat& format, const CMM::cProfile::ptr_t& profile, void* pixel) const;
    // Re-expresses the value in the target's colour space, channel and
    // profile; only the target's values change.
    void ConvertTo(ColorExchange& target) const;
    // CIE Lab through the default Lab profile.
    CMM::sCIELab GetCIELab() const;
    // The colour in an RGB display profile (null: "*sRGB"), components held
    // within 0..1.
    QColor GetQColor(const CMM::cProfile::ptr_t& display) const;
    // Same space, channel, values (exact float equality) and profile (the
    // same object; a null profile equals the registry's default object of
    // the space). ignoreOpacity leaves the opacity out.
    bool IsEqual(const ColorExchange& other, bool ignoreOpacity) const;

private:
    friend ColorExchange Detail::FromStored(int, const double*, double);

    ColorSpace m_colorSpace = csRGB;
    Channel m_extra = chNone;
    CMM::cProfile::ptr_t m_profile;
    float m_values[5] = { 0.f, 0.f, 0.f, 1.f, 0.f };
};

inline void swap(ColorExchange& a, ColorExchange& b) noexcept { a.swap(b); }

// The own encoding: L / 100, (a + 128) / 255.99609375, (b + 128) /
// 255.99609375, and back (255.99609375 = 65535 / 256, the 16-bit ICC Lab
// scale: own values 0..1 span a and b from -128 to +127.99609375).
void CIELabToNuvelLab(const CMM::sCIELab& cie, CMM::sCIELab& own);
void NuvelLabToCIELab(const CMM::sCIELab& own, CMM::sCIELab& cie);

// Lab (default Lab profile) to an opaque QColor in `rgb` (null: "*sRGB");
// `colour` is unchanged when the engine offers no conversion.
void CIELabToQColor(const CMM::sCIELab& lab, QColor& colour, const CMM::cProfile* rgb);
// The QColor's red, green and blue in "*sRGB" to Lab; alpha is ignored;
// `lab` is unchanged when the engine offers no conversion.
void QColorToCIELab(const QColor& colour, CMM::sCIELab& lab);

// The drag-and-drop carrier of a value: the object itself travels, so only
// receivers in the same process can read it. Qt's drag machinery owns it.
class DragAndDropColorExchange : public QMimeData, public ColorExchange {
    Q_OBJECT
public:
    static const char* const MimeType; // "application/nuvel-color-drag&drop"

    explicit DragAndDropColorExchange(const ColorExchange& value);
    bool hasFormat(const QString& mimeType) const override;
    // QMimeData's formats with MimeType appended.
    QStringList formats() const override;
};

// The value inside a DragAndDropColorExchange; null for other mime data.
const ColorExchange* cast_to_ColorExchange(const QMimeData* data);

// Storage of a value in a settings store with groups: any class with
// beginGroup(QString), endGroup(), setValue(QString, QVariant),
// value(QString, QVariant) and remove(QString) (the empty key removing the
// group's keys), QSettings for one. Keys inside the group `prefix`:
// "colorSpace"; "L" (gray, Lab L', or the value of colour space 0); "R",
// "G", "B"; "C", "M", "Y", "K"; "a", "b"; "T" (opacity, only when not
// exactly 1); "Extra" (the channel of colour space 0). A value with a
// profile other than the default of its space is stored as Lab, so the
// numbers need no profile; loaded values never carry one. A group without
// a usable colour space loads as `fallback`.
template <class Settings>
void SaveColorExchange(Settings& settings, const char* prefix, const ColorExchange& value);
template <class Settings>
ColorExchange LoadColorExchange(Settings& settings, const char* prefix, const ColorExchange& fallback);

namespace Detail {
// The keys and numbers of a stored value, independent of the store.
struct sStoredColor {
    int colorSpace = 0;
    int extra = 0;
    const char* keys[5] = {};
    double numbers[5] = {};
    int count = 0;    // keys written besides "colorSpace" and "Extra"
    bool hasExtra = false;
};
sStoredColor StoredForm(const ColorExchange& value);
// Channel keys of a colour space 1..4 (count set), else none.
int ChannelKeys(int colorSpace, const char* keys[4]);
ColorExchange FromStoredExtra(int extra, double value);
} // namespace Detail

template <class Settings>
void SaveColorExchange(Settings& settings, const char* prefix, const ColorExchange& value)
{
    const Detail::sStoredColor s = Detail::StoredForm(value);
    settings.beginGroup(QString::fromUtf8(prefix));
    settings.remove(QString());
    settings.setValue(QStringLiteral("colorSpace"), s.colorSpace);
    for (int i = 0; i < s.count; ++i)
        settings.setValue(QString::fromLatin1(s.keys[i]), s.numbers[i]);
    if (s.hasExtra)
        settings.setValue(QStringLiteral("Extra"), s.extra);
    settings.endGroup();
}

template <class Settings>
ColorExchange LoadColorExchange(Settings& settings, const char* prefix, const ColorExchange& fallback)
{
    settings.beginGroup(QString::fromUtf8(prefix));
    const int cs = settings.value(QStringLiteral("colorSpace"), 0).toInt();
    const char* keys[4];
    const int n = Detail::ChannelKeys(cs, keys);
    if (n > 0) {
        double channels[4] = {};
        for (int i = 0; i < n; ++i)
            channels[i] = settings.value(QString::fromLatin1(keys[i]), QVariant()).toDouble();
        const double opacity = settings.value(QStringLiteral("T"), 1.0).toDouble();
        settings.endGroup();
        return Detail::FromStored(cs, channels, opacity);
    }
    if (cs == 0) {
        const int extra = settings.value(QStringLiteral("Extra"), 0).toInt();
        if (extra >= chAlpha && extra <= chExtra) {
            const double v = settings.value(QStringLiteral("L"), QVariant()).toDouble();
            settings.endGroup();
            return Detail::FromStoredExtra(extra, v);
        }
    }
    settings.endGroup();
    return fallback;
}

} // namespace DataStorage
} // namespace Nuvel

Q_DECLARE_METATYPE(Nuvel::DataStorage::ColorExchange)
