// The colour value: construction from pixels, writing into pixels with and
// without the engine, Lab and QColor conversions, equality, the drag-and-drop
// carrier and the settings form.

#include "colorstorage/ColorExchange.h"

#include "colorstorage/ProfileRegistry.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace Nuvel;
using namespace Nuvel::DataStorage;
using Nuvel::CMM::cProfile;
using Nuvel::CMM::sCIELab;

namespace {

cProfile::ptr_t Named(const char* name) { return ManagerCMM_Profile()->Get(QString::fromLatin1(name)); }

PixelFormat Format(std::initializer_list<Channel> ids, ChannelType type)
{
    PixelFormat f;
    for (Channel c : ids)
        f.addChannel(c, type);
    return f;
}

ColorExchange Rgb(float r, float g, float b, float a, const cProfile::ptr_t& profile = cProfile::ptr_t())
{
    const float px[4] = { r, g, b, a };
    return ColorExchange(Format({ chRed, chGreen, chBlue, chAlpha }, ChannelType_float), profile, px);
}

// Tolerance of the engine's Lab against the published sRGB values: the
// transform runs through 16-bit samples (about 0.002 L units a step) and the
// matrix-shaper's curves; 0.05 is well above that and well below any
// meaningful colour difference.
constexpr float kLabTolerance = 0.05f;

} // namespace

TEST(ColorExchange, DefaultIsOpaqueRgbBlackWithoutProfile)
{
    const ColorExchange v;
    EXPECT_EQ(v.colorSpace(), csRGB);
    EXPECT_EQ(v.extraChannel(), chNone);
    EXPECT_FALSE(v.profile());
    const float want[5] = { 0.f, 0.f, 0.f, 1.f, 0.f };
    EXPECT_EQ(0, std::memcmp(v.values(), want, sizeof want));
    EXPECT_EQ(v.PF(), PixelFormat(ChannelSet::standardChannels(csRGB, true), ChannelType_float));
}

TEST(ColorExchange, ValuesFromPixels)
{
    // Only an alpha channel: a value of channel 13, no profile.
    const uint16_t alpha = 32768;
    const ColorExchange a(Format({ chAlpha }, ChannelType_u16), Named("*sRGB"), &alpha);
    EXPECT_EQ(a.colorSpace(), csNone);
    EXPECT_EQ(a.extraChannel(), chAlpha);
    EXPECT_FALSE(a.profile());
    EXPECT_FLOAT_EQ(a.values()[0], 32768 * 1.5259022e-5f);
    EXPECT_EQ(a.values()[1], 1.f);
    EXPECT_EQ(a.PF(), Format({ chAlpha }, ChannelType_float));
    // Two such channels: the value of the first.
    const uint8_t twoExtras[2] = { 51, 204 };
    const ColorExchange a2(Format({ chAlpha, chMask }, ChannelType_u8), cProfile::ptr_t(), twoExtras);
    EXPECT_EQ(a2.colorSpace(), csNone);
    EXPECT_EQ(a2.extraChannel(), chAlpha);
    EXPECT_FLOAT_EQ(a2.values()[0], 0.2f);

    // 16-bit RGB without alpha: opacity 1, 65535 reads as 1.0.
    const uint16_t rgb[3] = { 65535, 0, 32768 };
    const ColorExchange b(Format({ chRed, chGreen, chBlue }, ChannelType_u16), Named("*sRGB"), rgb);
    EXPECT_EQ(b.colorSpace(), csRGB);
    EXPECT_EQ(b.profile(), Named("*sRGB"));
    EXPECT_EQ(b.values()[0], 1.f);
    EXPECT_EQ(b.values()[1], 0.f);
    EXPECT_NEAR(b.values()[2], 0.5f, 1e-4f);
    EXPECT_EQ(b.values()[3], 1.f);

    // An incomplete colour format still names its space; the channels it
    // lacks are 0, a mask is ignored. Samples are placed by channel, not order.
    const uint8_t px[3] = { 255, 51, 200 };
    const ColorExchange c(Format({ chMask, chBlue, chAlpha }, ChannelType_u8), cProfile::ptr_t(), px);
    EXPECT_EQ(c.colorSpace(), csRGB);
    EXPECT_EQ(c.values()[0], 0.f);
    EXPECT_EQ(c.values()[1], 0.f);
    EXPECT_FLOAT_EQ(c.values()[2], 0.2f);
    EXPECT_FLOAT_EQ(c.values()[3], 200.f / 255.f);

    // CMYK keeps the opacity in the fifth float; no pixel gives colour 0,
    // opacity 1.
    const ColorExchange d(Format({ chCyan, chMagenta, chYellow, chBlack }, ChannelType_u8), cProfile::ptr_t(), nullptr);
    EXPECT_EQ(d.colorSpace(), csCMYK);
    const float want[5] = { 0.f, 0.f, 0.f, 0.f, 1.f };
    EXPECT_EQ(0, std::memcmp(d.values(), want, sizeof want));
}

TEST(ColorExchange, ExtraChannelValueIntoPixels)
{
    const uint8_t half = 128;
    const ColorExchange a(Format({ chAlpha }, ChannelType_u8), cProfile::ptr_t(), &half);

    // Into a format with only an alpha channel: just that sample.
    uint8_t only[2] = { 7, 7 };
    a.ConvertTo(Format({ chAlpha }, ChannelType_u8), cProfile::ptr_t(), only);
    EXPECT_EQ(only[0], 128);
    EXPECT_EQ(only[1], 7);

    // Into gray with alpha: the gray sample, alpha full.
    uint16_t ga[2] = { 0, 0 };
    a.ConvertTo(Format({ chGray, chAlpha }, ChannelType_u16), cProfile::ptr_t(), ga);
    EXPECT_EQ(ga[0], uint16_t(std::lround(128.0 / 255.0 * 65535.0)));
    EXPECT_EQ(ga[1], 65535);

    // Into RGB: the value as a gray level, converted by the engine; a
    // neutral gray stays neutral.
    float rgb[3] = { -1.f, -1.f, -1.f };
    a.ConvertTo(Format({ chRed, chGreen, chBlue }, ChannelType_float), Named("*sRGB"), rgb);
    EXPECT_GT(rgb[0], 0.2f);
    EXPECT_LT(rgb[0], 0.8f);
    EXPECT_NEAR(rgb[0], rgb[1], 2e-3f);
    EXPECT_NEAR(rgb[0], rgb[2], 2e-3f);
    // The same into an RGB value: all three channels take the gray level.
    ColorExchange target = Rgb(0.f, 0.f, 0.f, 1.f, Named("*sRGB"));
    a.ConvertTo(target);
    EXPECT_NEAR(target.values()[0], rgb[0], 2e-3f);
    EXPECT_NEAR(target.values()[1], rgb[0], 2e-3f);
    EXPECT_NEAR(target.values()[2], rgb[0], 2e-3f);
}

TEST(ColorExchange, SameProfileIsCopiedDirectlyWithFullMask)
{
    // RGB without profile into R, G, B, alpha and mask without profile:
    // nothing to convert; the mask the value lacks is set full.
    const ColorExchange v = Rgb(1.f, 0.5f, 0.2f, 0.25f);
    uint8_t px[5] = {};
    v.ConvertTo(Format({ chRed, chGreen, chBlue, chAlpha, chMask }, ChannelType_u8), cProfile::ptr_t(), px);
    const uint8_t want[5] = { 255, 128, 51, 64, 255 };
    EXPECT_EQ(0, std::memcmp(px, want, 5));

    // Out-of-range and NaN values are held within the sample range.
    const ColorExchange w = Rgb(1.5f, -0.2f, std::nanf(""), 1.f);
    uint16_t px16[3] = { 1, 1, 1 };
    w.ConvertTo(Format({ chRed, chGreen, chBlue }, ChannelType_u16), cProfile::ptr_t(), px16);
    EXPECT_EQ(px16[0], 65535);
    EXPECT_EQ(px16[1], 0);
    EXPECT_EQ(px16[2], 0);
}

TEST(ColorExchange, LabThroughTheEngine)
{
    struct Case {
        float r, g, b;
        sCIELab lab; // Little CMS 2 transicc, *sRGB to *Lab, relative colorimetric
    } cases[] = {
        { 1.f, 1.f, 1.f, { 100.f, 0.f, 0.f } },
        { 1.f, 0.f, 0.f, { 54.2896f, 80.8144f, 69.8897f } },
        { 0.f, 0.f, 0.f, { 0.f, 0.f, 0.f } },
    };
    for (const Case& c : cases) {
        const sCIELab lab = Rgb(c.r, c.g, c.b, 1.f).GetCIELab();
        EXPECT_NEAR(lab.L, c.lab.L, kLabTolerance) << c.r << c.g << c.b;
        EXPECT_NEAR(lab.a, c.lab.a, kLabTolerance) << c.r << c.g << c.b;
        EXPECT_NEAR(lab.b, c.lab.b, kLabTolerance) << c.r << c.g << c.b;
        // QColorToCIELab agrees; CIELabToQColor comes back to the colour.
        sCIELab viaQColor;
        QColorToCIELab(QColor::fromRgbF(c.r, c.g, c.b), viaQColor);
        EXPECT_NEAR(viaQColor.L, lab.L, 1e-4f);
        QColor back(Qt::blue);
        CIELabToQColor(lab, back, nullptr);
        EXPECT_EQ(back.rgba(), QColor::fromRgbF(c.r, c.g, c.b).rgba());
    }
    // A Lab value is in the own encoding and shows as the same colour.
    const ColorExchange red(sCIELab(54.2896f, 80.8144f, 69.8897f));
    EXPECT_EQ(red.colorSpace(), csLab);
    EXPECT_NEAR(red.values()[0], 0.542896f, 1e-6f);
    EXPECT_EQ(red.GetQColor(cProfile::ptr_t()).rgba(), qRgb(255, 0, 0));
    // ConvertTo(target) re-expresses in the target's space, keeping its profile.
    ColorExchange target = Rgb(0.f, 0.f, 0.f, 1.f, Named("*sRGB"));
    red.ConvertTo(target);
    EXPECT_EQ(target.profile(), Named("*sRGB"));
    EXPECT_NEAR(target.values()[0], 1.f, 2e-3f);
    EXPECT_NEAR(target.values()[1], 0.f, 2e-3f);
}

// The storage keeps Lab as (a + 128) / 255 (scaled to integer ranges), the
// value in the own encoding: pixels and engine results are translated, so a
// neutral stays neutral both ways.
TEST(ColorExchange, StorageLabPixelsMeetTheOwnEncoding)
{
    const uint8_t lab8[3] = { 255, 128, 128 };
    const PixelFormat f = Format({ chL, chA, chB }, ChannelType_u8);
    const ColorExchange v(f, cProfile::ptr_t(), lab8);
    sCIELab own;
    CIELabToNuvelLab(sCIELab(100.f, 0.f, 0.f), own);
    EXPECT_FLOAT_EQ(v.values()[0], own.L);
    EXPECT_FLOAT_EQ(v.values()[1], own.a);
    EXPECT_FLOAT_EQ(v.values()[2], own.b);
    const sCIELab cie = v.GetCIELab();
    EXPECT_NEAR(cie.a, 0.f, 1e-3f);
    EXPECT_NEAR(cie.b, 0.f, 1e-3f);
    uint8_t back[3] = {};
    v.ConvertTo(f, cProfile::ptr_t(), back);
    EXPECT_EQ(0, std::memcmp(back, lab8, 3));
    // Into float Lab storage through another Lab profile: still neutral.
    float labF[3] = {};
    v.ConvertTo(Format({ chL, chA, chB }, ChannelType_float), Named("*LabD65"), labF);
    EXPECT_NEAR(labF[1] * 255.f - 128.f, 0.f, 0.05f);
    EXPECT_NEAR(labF[2] * 255.f - 128.f, 0.f, 0.05f);
}

TEST(ColorExchange, QColorsAndGray)
{
    const ColorExchange q(QColor(255, 0, 51, 128));
    EXPECT_EQ(q.colorSpace(), csRGB);
    EXPECT_FLOAT_EQ(q.values()[2], 0.2f);
    EXPECT_EQ(q.GetQColor(cProfile::ptr_t()), QColor(255, 0, 51, 128));

    // Gray without profiles: the level and the opacity as they stand.
    const float ga[2] = { 0.4f, 0.6f };
    const ColorExchange g(Format({ chGray, chAlpha }, ChannelType_float), cProfile::ptr_t(), ga);
    const QColor c = g.GetQColor(cProfile::ptr_t());
    EXPECT_NEAR(c.redF(), 0.4, 1e-4);
    EXPECT_NEAR(c.blueF(), 0.4, 1e-4);
    EXPECT_NEAR(c.alphaF(), 0.6, 1e-4);
    // A channel value shows as opaque gray.
    const float m = 0.25f;
    const QColor cm = ColorExchange(Format({ chMask }, ChannelType_float), cProfile::ptr_t(), &m).GetQColor(Named("*sRGB"));
    EXPECT_NEAR(cm.greenF(), 0.25, 1e-4);
    EXPECT_EQ(cm.alpha(), 255);
}

// Every channel of every colour space takes part in the comparison, and
// the opacity, which sits after the last colour channel, unless the flag
// leaves it out: one value changed at a time, on each place.
TEST(ColorExchange, IsEqualComparesEachChannelAndTheOpacityOfEverySpace)
{
    struct Space {
        const char* name;
        std::initializer_list<Channel> colour;
    } const spaces[] = {
        { "gray", { chGray } },
        { "rgb", { chRed, chGreen, chBlue } },
        { "cmyk", { chCyan, chMagenta, chYellow, chBlack } },
        { "lab", { chL, chA, chB } },
    };
    for (const Space& space : spaces) {
        std::vector<Channel> ids(space.colour);
        ids.push_back(chAlpha);
        PixelFormat format;
        for (Channel c : ids)
            format.addChannel(c, ChannelType_float);
        std::vector<float> base;
        for (size_t k = 0; k < ids.size(); ++k)
            base.push_back(0.125f * float(k + 1));
        const ColorExchange a(format, cProfile::ptr_t(), base.data());
        EXPECT_TRUE(a.IsEqual(ColorExchange(format, cProfile::ptr_t(), base.data()), false)) << space.name;
        for (size_t k = 0; k < ids.size(); ++k) {
            std::vector<float> other = base;
            other[k] += 1.f / 65536.f;
            const ColorExchange b(format, cProfile::ptr_t(), other.data());
            const bool opacity = ids[k] == chAlpha;
            EXPECT_FALSE(a.IsEqual(b, false)) << space.name << " place " << k;
            EXPECT_EQ(a.IsEqual(b, true), opacity) << space.name << " place " << k;
        }
    }
    // Colour space 0 compares its one value; another channel is another
    // colour.
    const float one = 0.5f, other = 0.5f + 1.f / 65536.f;
    const ColorExchange mask(Format({ chMask }, ChannelType_float), cProfile::ptr_t(), &one);
    EXPECT_TRUE(mask.IsEqual(ColorExchange(Format({ chMask }, ChannelType_float), cProfile::ptr_t(), &one), false));
    EXPECT_FALSE(mask.IsEqual(ColorExchange(Format({ chMask }, ChannelType_float), cProfile::ptr_t(), &other), true));
    EXPECT_FALSE(mask.IsEqual(ColorExchange(Format({ chAlpha }, ChannelType_float), cProfile::ptr_t(), &one), true));
}

TEST(ColorExchange, IsEqual)
{
    const ColorExchange a = Rgb(0.1f, 0.2f, 0.3f, 1.f);
    EXPECT_TRUE(a.IsEqual(Rgb(0.1f, 0.2f, 0.3f, 1.f), false));
    EXPECT_FALSE(a.IsEqual(Rgb(0.1f, 0.2f, 0.3f, 0.5f), false));
    EXPECT_TRUE(a.IsEqual(Rgb(0.1f, 0.2f, 0.3f, 0.5f), true));
    EXPECT_FALSE(a.IsEqual(Rgb(0.1f, 0.2f, 0.31f, 1.f), true));
    // No profile equals the default object of the space, not another one.
    EXPECT_TRUE(a.IsEqual(Rgb(0.1f, 0.2f, 0.3f, 1.f, Named("*sRGB")), false));
    EXPECT_TRUE(Rgb(0.1f, 0.2f, 0.3f, 1.f, Named("*sRGB")).IsEqual(a, false));
    cProfile::ptr_t copy(new cProfile(*Named("*sRGB")));
    EXPECT_FALSE(a.IsEqual(Rgb(0.1f, 0.2f, 0.3f, 1.f, copy), false));
    // Different spaces never compare equal; NaN never equals itself.
    EXPECT_FALSE(a.IsEqual(ColorExchange(sCIELab(10.f, 0.f, 0.f)), true));
    const ColorExchange nan = Rgb(std::nanf(""), 0.f, 0.f, 1.f);
    EXPECT_FALSE(nan.IsEqual(nan, false));
    // Copies share the profile; swap exchanges everything.
    ColorExchange x = Rgb(0.5f, 0.5f, 0.5f, 1.f, copy), y = a;
    swap(x, y);
    EXPECT_EQ(y.profile(), copy);
    EXPECT_TRUE(x.IsEqual(a, false));
}

TEST(ColorExchange, OwnLabEncoding)
{
    sCIELab own;
    CIELabToNuvelLab(sCIELab(0.f, -128.f, -128.f), own);
    EXPECT_EQ(own.L, 0.f);
    EXPECT_EQ(own.a, 0.f);
    EXPECT_EQ(own.b, 0.f);
    CIELabToNuvelLab(sCIELab(100.f, 127.f, 127.f), own);
    EXPECT_EQ(own.L, 1.f);
    EXPECT_NEAR(own.a, 0.996109f, 1e-6f);
    EXPECT_NEAR(own.b, 0.996109f, 1e-6f);
    sCIELab cie;
    NuvelLabToCIELab(sCIELab(1.f, 1.f, 1.f), cie);
    EXPECT_EQ(cie.L, 100.f);
    EXPECT_EQ(cie.a, 127.99609375f);
    EXPECT_EQ(cie.b, 127.99609375f);
}

TEST(ColorExchange, DragAndDropCarriesTheValue)
{
    const ColorExchange v = Rgb(0.3f, 0.6f, 0.9f, 1.f, Named("*sRGB"));
    DragAndDropColorExchange drag(v);
    EXPECT_TRUE(drag.hasFormat(QStringLiteral("application/nuvel-color-drag&drop")));
    EXPECT_FALSE(drag.hasFormat(QStringLiteral("text/plain")));
    drag.setText(QStringLiteral("x"));
    EXPECT_TRUE(drag.hasFormat(QStringLiteral("text/plain")));
    const QStringList formats = drag.formats();
    ASSERT_FALSE(formats.isEmpty());
    EXPECT_EQ(formats.back(), QStringLiteral("application/nuvel-color-drag&drop"));
    EXPECT_TRUE(formats.contains(QStringLiteral("text/plain")));

    const QMimeData* asMime = &drag;
    const ColorExchange* got = cast_to_ColorExchange(asMime);
    ASSERT_NE(got, nullptr);
    EXPECT_TRUE(got->IsEqual(v, false));
    EXPECT_EQ(got->profile(), v.profile());
    QMimeData plain;
    EXPECT_EQ(cast_to_ColorExchange(&plain), nullptr);
    EXPECT_EQ(cast_to_ColorExchange(nullptr), nullptr);

    // Values travel in QVariant and, registered by name, through queued signals.
    const QVariant var = QVariant::fromValue(v);
    EXPECT_TRUE(var.value<ColorExchange>().IsEqual(v, false));
    EXPECT_EQ(QMetaType::type("Nuvel::DataStorage::ColorExchange"), qMetaTypeId<ColorExchange>());
}

class ColorExchangeSettings : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("colours.ini")); }
};

TEST_F(ColorExchangeSettings, RgbRoundTripWithoutOpacityKey)
{
    ASSERT_TRUE(dir.isValid());
    {
        QSettings s(path(), QSettings::IniFormat);
        s.setValue(QStringLiteral("swatch/stale"), 1);
        SaveColorExchange(s, "swatch", Rgb(0.25f, 0.5f, 0.75f, 1.f));
    }
    QSettings s(path(), QSettings::IniFormat);
    s.beginGroup(QStringLiteral("swatch"));
    QStringList keys = s.childKeys();
    keys.sort();
    EXPECT_EQ(keys, (QStringList { "B", "G", "R", "colorSpace" }));
    EXPECT_EQ(s.value(QStringLiteral("colorSpace")).toInt(), 2);
    s.endGroup();
    const ColorExchange back = LoadColorExchange(s, "swatch", ColorExchange());
    EXPECT_TRUE(back.IsEqual(Rgb(0.25f, 0.5f, 0.75f, 1.f), false));
    EXPECT_FALSE(back.profile());
}

TEST_F(ColorExchangeSettings, OtherSpacesOpacityAndChannels)
{
    ASSERT_TRUE(dir.isValid());
    QSettings s(path(), QSettings::IniFormat);
    const uint8_t cmyk[5] = { 10, 20, 30, 40, 128 };
    const ColorExchange c(Format({ chCyan, chMagenta, chYellow, chBlack, chAlpha }, ChannelType_u8), cProfile::ptr_t(), cmyk);
    SaveColorExchange(s, "ink", c);
    EXPECT_TRUE(s.contains(QStringLiteral("ink/T")));
    EXPECT_TRUE(LoadColorExchange(s, "ink", ColorExchange()).IsEqual(c, false));

    const float m = 0.75f;
    const ColorExchange mask(Format({ chMask }, ChannelType_float), cProfile::ptr_t(), &m);
    SaveColorExchange(s, "mask", mask);
    EXPECT_EQ(s.value(QStringLiteral("mask/Extra")).toInt(), int(chMask));
    const ColorExchange maskBack = LoadColorExchange(s, "mask", ColorExchange());
    EXPECT_EQ(maskBack.extraChannel(), chMask);
    EXPECT_TRUE(maskBack.IsEqual(mask, false));

    // A profile other than the default is stored as Lab without profile.
    cProfile::ptr_t adobe(new cProfile);
    ASSERT_TRUE(adobe->Load(QStringLiteral(CORVANTA_SOURCE_DIR "/cmm/tests/data/compatibleWithAdobeRGB1998.icc")));
    const ColorExchange wide = Rgb(0.f, 1.f, 0.f, 1.f, adobe);
    SaveColorExchange(s, "wide", wide);
    EXPECT_EQ(s.value(QStringLiteral("wide/colorSpace")).toInt(), 4);
    const ColorExchange wideBack = LoadColorExchange(s, "wide", ColorExchange());
    EXPECT_EQ(wideBack.colorSpace(), csLab);
    const sCIELab a = wide.GetCIELab(), b = wideBack.GetCIELab();
    EXPECT_NEAR(a.L, b.L, 1e-3f);
    EXPECT_NEAR(a.a, b.a, 1e-3f);
    EXPECT_LT(b.a, -60.f); // a saturated green, outside sRGB

    // Groups without a usable colour space load as the fallback.
    const ColorExchange fallback = Rgb(0.9f, 0.1f, 0.1f, 1.f);
    s.setValue(QStringLiteral("bad/colorSpace"), 7);
    s.setValue(QStringLiteral("noextra/colorSpace"), 0);
    s.setValue(QStringLiteral("noextra/Extra"), 3);
    for (const char* g : { "missing", "bad", "noextra" })
        EXPECT_TRUE(LoadColorExchange(s, g, fallback).IsEqual(fallback, false)) << g;
    // Loading leaves the store's group as it was.
    EXPECT_TRUE(s.group().isEmpty());
}
