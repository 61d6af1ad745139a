// The built-in tables and profiles entry by entry: every named white point,
// the bounds of the ink limit, the grids the built-in links are made of, and
// the settings where the source and destination of a conversion differ.

#include "cmm/Adaptation.h"
#include "cmm/cLUT.h"
#include "cmm/cProcessing.h"
#include "cmm/cProfile.h"
#include "cmm/cXForm.h"

#include <QBuffer>
#include <QDataStream>

#include <gtest/gtest.h>
#include <lcms2.h>

#include <algorithm>
#include <memory>
#include <string>

using namespace Nuvel::CMM;

namespace {

struct BuiltinTablesProfileCloser {
    void operator()(void* p) const { cmsCloseProfile(p); }
};
struct BuiltinTablesTransformDeleter {
    void operator()(void* p) const { cmsDeleteTransform(p); }
};
typedef std::unique_ptr<void, BuiltinTablesProfileCloser> BuiltinTablesProfile;
typedef std::unique_ptr<void, BuiltinTablesTransformDeleter> BuiltinTablesTransform;

sCIExyY FromTemp(int kelvin)
{
    sCIExyY w;
    w.SetWhitePointFromTemp(kelvin);
    return w;
}

} // namespace

// Each entry of the table of named whites is found by its own value, the
// first entry as the others. Where two rows lie within the tolerance the
// earlier names the white: from 6600 K on, the daylight rows lie closer
// than the tolerance, so a white takes the name of a row before its own,
// never an empty one.
TEST(NamedWhites, EveryEntryIsFoundByItsValue)
{
    EXPECT_EQ(ShortIdentifyWhitePoint(sCIExyY(0.4476f, 0.4074f, 1)), "CIE illuminant A");
    EXPECT_EQ(IdentifyWhitePoint(sCIExyY(0.4476f, 0.4074f, 1)), "WhitePoint : CIE illuminant A");
    EXPECT_EQ(ShortIdentifyWhitePoint(sCIExyY(0.3101f, 0.3162f, 1)), "CIE illuminant C");
    EXPECT_EQ(ShortIdentifyWhitePoint(sCIExyY(0.3127f, 0.3291f, 1)), "D65 (daylight)");
    for (int n = 40; n <= 64; ++n)
        EXPECT_EQ(ShortIdentifyWhitePoint(FromTemp(n * 100)), QStringLiteral("D%1").arg(n)) << n;
    EXPECT_EQ(ShortIdentifyWhitePoint(FromTemp(6500)), "D65 (daylight)");
    EXPECT_EQ(ShortIdentifyWhitePoint(FromTemp(6600)), "D65 (daylight)");
    EXPECT_EQ(ShortIdentifyWhitePoint(FromTemp(6700)), "D66");
    for (int n = 66; n <= 149; ++n) {
        const QString name = ShortIdentifyWhitePoint(FromTemp(n * 100));
        ASSERT_TRUE(name.startsWith('D')) << n << " " << name.toStdString();
        const int row = name == "D65 (daylight)" ? 65 : name.mid(1).toInt();
        EXPECT_GE(row, 65) << n;
        EXPECT_LT(row, n) << n;
    }
}

// A white far from the locus is given with two significant digits per value.
TEST(NamedWhites, AnUnknownWhiteShowsTwoDigitsPerValue)
{
    EXPECT_EQ(IdentifyWhitePoint(sCIExyY(0.1534f, 0.0612f, 0.987f)), "Unknown white point (x:0.15, y:0.061, Y:0.99)");
}

// A fixed-point vector goes out as its three 32-bit values in order.
TEST(FixedVector, StreamsAllThreeValues)
{
    vec3fixed_t v;
    v[0].v = 0x00010000;
    v[1].v = -2;
    v[2].v = 0x12345678;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream s(&buffer);
    s << v;
    buffer.close();
    EXPECT_EQ(bytes.toHex(), QByteArray("00010000fffffffe12345678"));
}

// The ink limit against Little CMS's link of the same limit, at the bounds
// of its range and a step past each: 400 % limits nothing, past it the
// limit is 400 %, below 0 it is 0.
TEST(InkLimit, BoundsOfTheRangeMatchLittleCMS)
{
    struct Case {
        float limit, reference;
    } cases[] = { { 400, 400 }, { 401, 400 }, { 399, 399 }, { 250, 250 }, { 0, 0 }, { -1, 0 }, { 0.5f, 0.5f } };
    const uint16_t samples[][4] = { { 65535, 65535, 65535, 65535 }, { 65535, 65535, 65535, 0 },
        { 60000, 50000, 40000, 30000 }, { 0, 0, 0, 65535 }, { 32768, 0, 0, 0 }, { 0, 0, 0, 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        cProfile::ptr_t ours = cProfile::CreateInkLimitingDeviceLink(icSigCmykData, c.limit);
        ASSERT_TRUE(ours);
        cXForm x(ours.get(), CMYK_16, nullptr, CMYK_16, icPerceptual, XFormFlags());
        ASSERT_TRUE(x.IsValid());
        BuiltinTablesProfile link(cmsCreateInkLimitingDeviceLink(cmsSigCmykData, c.reference));
        ASSERT_TRUE(link);
        BuiltinTablesTransform ref(cmsCreateTransform(link.get(), TYPE_CMYK_16, nullptr, TYPE_CMYK_16, INTENT_PERCEPTUAL,
            cmsFLAGS_NOOPTIMIZE));
        ASSERT_TRUE(ref);
        for (const auto& in : samples) {
            uint16_t got[16] = {}, want[4] = {};
            x.Eval(in, got);
            cmsDoTransform(ref.get(), in, want, 1);
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(got[k], want[k], 2) << in[0] << " " << in[1] << " " << in[2] << " " << in[3] << " ink " << k;
        }
    }
}

// The built-in links are made of the grids their format sets: 33 points for
// the abstract profile, 17 for the ink limit, none (curves alone) for the
// linearization.
TEST(BuiltinLinks, GridsOfTheirOwnSize)
{
    cProfile::ptr_t abstract = cProfile::CreateAbstractBCHSW(0, 1, 0, 0, 5000, 6500);
    ASSERT_TRUE(abstract);
    const cLUT* a = abstract->Tag<cLUT>(icSigAToB0Tag);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Grid().Points(), 33);
    EXPECT_EQ(a->GridTable().size(), size_t(33 * 33 * 33 * 3));

    cProfile::ptr_t ink = cProfile::CreateInkLimitingDeviceLink(icSigCmykData, 300);
    ASSERT_TRUE(ink);
    const cLUT* i = ink->Tag<cLUT>(icSigAToB0Tag);
    ASSERT_TRUE(i);
    EXPECT_EQ(i->Grid().Points(), 17);

    const float g = 1.8f;
    cGammaTable curves[3];
    for (cGammaTable& c : curves)
        c.Build(256, 1, &g);
    cProfile::ptr_t lin = cProfile::CreateLinearizationDeviceLink(icSigRgbData, curves);
    ASSERT_TRUE(lin);
    const cLUT* l = lin->Tag<cLUT>(icSigAToB0Tag);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->Grid().Points(), 0);
    EXPECT_TRUE(l->GridTable().empty());
    EXPECT_EQ(l->InputChannels(), 3);
    EXPECT_EQ(l->OutputChannels(), 3);
}

// The abstract profile between two different white points (the source 5000 K,
// the destination 6500 K, and the other way) against Little CMS's of the same
// settings.
TEST(BuiltinAbstract, DifferentWhitesMatchLittleCMS)
{
    struct Case {
        int from, to;
    } cases[] = { { 5000, 6500 }, { 6500, 5000 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        cProfile::ptr_t ours = cProfile::CreateAbstractBCHSW(5, 1.1f, 10, 5, c.from, c.to);
        ASSERT_TRUE(ours);
        cProfile::ptr_t lab = cProfile::CreateLab(nullptr);
        cXForm x(lab.get(), Lab_FLT, ours.get(), Lab_FLT, icRelativeColorimetric, XFormFlags(NoDeviceLink));
        ASSERT_TRUE(x.IsValid());
        cInternalProcessing run(&x);
        BuiltinTablesProfile refLab(cmsCreateLab4Profile(nullptr));
        BuiltinTablesProfile refAbstract(cmsCreateBCHSWabstractProfile(33, 5, 1.1, 10, 5, cmsUInt32Number(c.from),
            cmsUInt32Number(c.to)));
        ASSERT_TRUE(refLab && refAbstract);
        BuiltinTablesTransform ref(cmsCreateTransform(refLab.get(), TYPE_Lab_FLT, refAbstract.get(), TYPE_Lab_FLT,
            INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE));
        ASSERT_TRUE(ref);
        double worst = 0;
        // Colours whose XYZ stays positive and whose lightness stays below
        // 100 after the adjustment: how each engine clips outside is its own.
        for (int L = 40; L <= 70; L += 10)
            for (int a = -30; a <= 30; a += 15)
                for (int b = -30; b <= 30; b += 15) {
                    if (a == 0 && b == 0)
                        continue;
                    const float in[3] = { float(L), float(a), float(b) };
                    float got[3] = {}, want[3] = {};
                    run.Do(in, got, 1);
                    cmsDoTransform(ref.get(), in, want, 1);
                    const cmsCIELab gl = { got[0], got[1], got[2] }, wl = { want[0], want[1], want[2] };
                    worst = std::max(worst, cmsDeltaE(&gl, &wl));
                }
        EXPECT_LE(worst, 1.0);
        // The two whites differ, so the colours move: not what the equal
        // whites give.
        cProfile::ptr_t same = cProfile::CreateAbstractBCHSW(5, 1.1f, 10, 5, c.from, c.from);
        cXForm y(lab.get(), Lab_FLT, same.get(), Lab_FLT, icRelativeColorimetric, XFormFlags(NoDeviceLink));
        cInternalProcessing plain(&y);
        const float in[3] = { 50, 30, 30 };
        float moved[3] = {}, kept[3] = {};
        run.Do(in, moved, 1);
        plain.Do(in, kept, 1);
        EXPECT_GT(std::abs(moved[2] - kept[2]), 3.f);
    }
}
