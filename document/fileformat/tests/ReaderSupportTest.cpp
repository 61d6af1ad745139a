#include "FakeFormat.h"

#include "colorstorage/ProfileRegistry.h"
#include "cmm/cGammaTable.h"
#include "cmm/cXForm.h"
#include "document/fileformat/CheckMonotone.h"
#include "document/fileformat/FileFormatError.h"
#include "document/fileformat/ReaderLimits.h"

#include <QFile>

#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

using namespace TestFormats;

namespace {

ProfilePtr profileOf(CMM::icColorSpaceSignature space, const char* description)
{
    ProfilePtr p(new CMM::cProfile);
    p->SetColorSpace(space);
    if (description)
        p->SetTag(CMM::icSigProfileDescriptionTag, QString::fromLatin1(description));
    return p;
}

ProfilePtr profileFile(const char* name)
{
    QFile f(QStringLiteral(CORVANTA_SOURCE_DIR "/cmm/tests/data/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    const QByteArray bytes = f.readAll();
    ProfilePtr p(new CMM::cProfile);
    EXPECT_TRUE(p->Load(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size())) << name;
    return p;
}

CMM::cGammaTable gammaCurve(float gamma)
{
    CMM::cGammaTable curve;
    curve.Build(1024, 1, &gamma);
    return curve;
}

// The sRGB curve as a parametric of type 4, sampled at 4096 points.
CMM::cGammaTable srgbCurve()
{
    const float params[5] = {2.4f, 0.9478673f, 0.0521327f, 0.0773994f, 0.04045f};
    CMM::cGammaTable curve;
    curve.Build(4096, 4, params);
    return curve;
}

// An RGB matrix-shaper with sRGB's primaries and D65 white and the curve.
ProfilePtr srgbPrimaries(const CMM::cGammaTable& curve, const char* description)
{
    CMM::sCIExyY white;
    white.SetWhitePointFromTemp(6504);
    const CMM::sCIExyYTriple prim = {CMM::sCIExyY(0.64f, 0.33f, 1.f), CMM::sCIExyY(0.30f, 0.60f, 1.f),
                                     CMM::sCIExyY(0.15f, 0.06f, 1.f)};
    const CMM::cGammaTable curves[3] = {curve, curve, curve};
    ProfilePtr p = CMM::cProfile::CreateRGB(&white, &prim, curves);
    p->SetTag(CMM::icSigProfileDescriptionTag, QString::fromLatin1(description));
    return p;
}

// The name of the profile of Photoshop's 32-bit documents.
const char kLinearName[] = "sRGB IEC61966-2.1 (Linear RGB Profile)";

} // namespace

// Only a profile holding the default's colours is replaced, whatever its name.
TEST(VerificationProfile, SrgbNamedProfilesAreReplacedOnlyWhenTheyAreSrgb)
{
    const ProfilePtr rgbDefault = DataStorage::ManagerCMM_Profile()->GetDefault(DataStorage::csRGB);
    ASSERT_TRUE(rgbDefault);
    ProfilePtr adobeNamedSrgb = profileFile("compatibleWithAdobeRGB1998.icc");
    adobeNamedSrgb->SetTag(CMM::icSigProfileDescriptionTag, QStringLiteral("sRGB (wide)"));
    const struct {
        const char* what;
        ProfilePtr profile;
        bool replaced;
    } cases[] = {
        // icc-profiles-free's sRGB profile (a 1024-entry curve table, v2, D65 media white)
        {"sRGB.icc of icc-profiles-free", profileFile("sRGB.icc"), true},
        {"sRGB primaries and curve", srgbPrimaries(srgbCurve(), "sRGB made elsewhere"), true},
        {"linear light", srgbPrimaries(gammaCurve(1.0f), kLinearName), false},
        {"gamma 2.2", srgbPrimaries(gammaCurve(2.2f), "sRGB gamma 2.2"), false},
        {"Adobe RGB colorants", adobeNamedSrgb, false},
        {"not named sRGB", srgbPrimaries(srgbCurve(), "My sRGB copy"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.profile);
        ProfilePtr p = c.profile;
        FileFormatBase::VerificationProfile(p, DataStorage::csRGB);
        EXPECT_EQ(p.get() == rgbDefault.get(), c.replaced);
        if (!c.replaced) {
            EXPECT_EQ(p.get(), c.profile.get());
        }
    }
}

// The linear profile kept: stored 64/128/192 are linear light, shown on an
// sRGB screen as the sRGB encoding of 64/255, 128/255, 192/255.
TEST(VerificationProfile, LinearSrgbKeepsItsColours)
{
    ProfilePtr linear = srgbPrimaries(gammaCurve(1.0f), kLinearName);
    FileFormatBase::VerificationProfile(linear, DataStorage::csRGB);
    const ProfilePtr rgbDefault = DataStorage::ManagerCMM_Profile()->GetDefault(DataStorage::csRGB);
    const CMM::cXForm x(linear.get(), CMM::RGB_16, rgbDefault.get(), CMM::RGB_16, CMM::icPerceptual,
                        CMM::XFormFlags());
    ASSERT_TRUE(x.IsValid());
    const uint16_t in[3] = {64 * 257, 128 * 257, 192 * 257};
    uint16_t out[3];
    x.Eval(in, out);
    for (int c = 0; c < 3; ++c) {
        const double v = in[c] / 65535.0;
        const double encoded = v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
        EXPECT_NEAR(out[c] / 257.0, encoded * 255.0, 0.6) << c;
    }
    EXPECT_NEAR(out[0] / 257.0, 137, 0.6);
    EXPECT_NEAR(out[1] / 257.0, 188, 0.6);
    EXPECT_NEAR(out[2] / 257.0, 225, 0.6);
}

TEST(VerificationProfile, BuiltInLookalikesAndWrongSpacesAreReplaced)
{
    const ProfilePtr rgbDefault = DataStorage::ManagerCMM_Profile()->GetDefault(DataStorage::csRGB);
    ASSERT_TRUE(rgbDefault);

    // a name alone, without colorants and curves, is not the default's colours
    ProfilePtr srgb = profileOf(CMM::icSigRgbData, "sRGB IEC61966-2.1");
    const CMM::cProfile* named = srgb.get();
    FileFormatBase::VerificationProfile(srgb, DataStorage::csRGB);
    EXPECT_EQ(srgb.get(), named);

    ProfilePtr own = profileOf(CMM::icSigRgbData, "Camera RGB");
    const CMM::cProfile* before = own.get();
    FileFormatBase::VerificationProfile(own, DataStorage::csRGB);
    EXPECT_EQ(own.get(), before);

    ProfilePtr gray = profileOf(CMM::icSigGrayData, "Some gray");
    FileFormatBase::VerificationProfile(gray, DataStorage::csRGB);
    EXPECT_EQ(gray.get(), rgbDefault.get());

    ProfilePtr nameless = profileOf(CMM::icSigGrayData, nullptr);
    before = nameless.get();
    FileFormatBase::VerificationProfile(nameless, DataStorage::csRGB);
    EXPECT_EQ(nameless.get(), before);

    ProfilePtr indexed = profileOf(CMM::icSigGrayData, "sRGB");
    before = indexed.get();
    FileFormatBase::VerificationProfile(indexed, DataStorage::csIndexed);
    EXPECT_EQ(indexed.get(), before);
}

TEST(CollectFeatures, DefaultProfileObjectCountsAsNoProfile)
{
    FakeFormat bmp("X", "bmp", "B (*.bmp)", ftBMP, 3);
    const PixelPlane plane(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, false),
                           DataStorage::ChannelType_u8, ISize(2, 2), ProfilePtr());
    const ProfilePtr rgbDefault = DataStorage::ManagerCMM_Profile()->GetDefault(DataStorage::csRGB);
    BaseCapsFlags features;
    LostFeaturesFlags lost;
    bmp.CollectFeatures(plane, rgbDefault, nullptr, features, lost);
    EXPECT_FALSE(features.testFlag(bcProfile));
    const ProfilePtr copy(new CMM::cProfile(*rgbDefault));
    bmp.CollectFeatures(plane, copy, nullptr, features, lost);
    EXPECT_TRUE(features.testFlag(bcProfile));
    EXPECT_TRUE(lost.testFlag(lfProfile));
}

TEST(CheckMonotone, UniformTilesAreRecorded)
{
    PixelPlane plane(DataStorage::ChannelSet::standardChannels(DataStorage::csGray, false),
                     DataStorage::ChannelType_u8, ISize(128, 64), ProfilePtr());
    std::vector<unsigned char> samples(128 * 64, 7);
    samples[10] = 8; // the first tile is not uniform
    DataStorage::setData(*plane.channelReadWrite(DataStorage::chGray), plane.rect(), samples.data(), 128);
    CheckMonotone(plane);
    const DataStorage::DataChannel* gray = plane.channelReadOnly(DataStorage::chGray);
    EXPECT_FALSE(gray->isTileMonotone(0));
    EXPECT_TRUE(gray->isTileMonotone(1));
    unsigned char v = 0;
    gray->getTileMonotoneValue(1, &v);
    EXPECT_EQ(v, 7);
}

// The limits are inclusive: a plane of exactly maxPixels and a buffer of
// exactly maxAllocation bytes pass; one more is refused with LimitExceeded.
TEST(ReaderLimitsBounds, ValuesAtTheLimitPassAndOneMoreIsRefused)
{
    using Nuvel::Document::FileFormat::ErrorKind;
    using Nuvel::Document::FileFormat::FileFormatError;
    using Nuvel::Document::FileFormat::ReaderLimits;
    const ReaderLimits limits; // the defaults that current() holds
    EXPECT_NO_THROW(limits.checkPixels(16384, 16384, "image size")); // 2^28
    EXPECT_NO_THROW(limits.checkAllocation(limits.maxAllocation, "row buffer"));
    auto kindOf = [](auto&& call) {
        try {
            call();
        } catch (const FileFormatError& e) {
            return e.kind();
        }
        return ErrorKind::Generic;
    };
    EXPECT_EQ(kindOf([&] { limits.checkPixels(16385, 16384, "image size"); }), ErrorKind::LimitExceeded);
    EXPECT_EQ(kindOf([&] { limits.checkAllocation(limits.maxAllocation + 1, "row buffer"); }),
              ErrorKind::LimitExceeded);
    // Either side beyond, a single row or column at and beyond the limit,
    // and products that do not fit in 64 bits.
    struct Case {
        std::uint64_t w, h;
        bool refused;
    } const cases[] = {
        {16384, 16385, true},           {16383, 16384, false},        {1u << 28, 1, false},
        {1, 1u << 28, false},           {(1u << 28) + 1, 1, true},    {1, (1u << 28) + 1, true},
        {1ull << 32, 1ull << 32, true}, {UINT64_MAX, 2, true},        {2, UINT64_MAX, true},
        {0, UINT64_MAX, false},         {UINT64_MAX, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kindOf([&] { limits.checkPixels(c.w, c.h, "image size"); }),
                  c.refused ? ErrorKind::LimitExceeded : ErrorKind::Generic)
            << c.w << " x " << c.h;
    EXPECT_EQ(Nuvel::Document::FileFormat::mulSaturated(1ull << 32, 1ull << 32), UINT64_MAX);
    EXPECT_EQ(Nuvel::Document::FileFormat::mulSaturated(1ull << 31, 1ull << 32), 1ull << 63);
    EXPECT_EQ(Nuvel::Document::FileFormat::mulSaturated(UINT64_MAX, 1), UINT64_MAX);
    EXPECT_EQ(Nuvel::Document::FileFormat::mulSaturated(0, UINT64_MAX), 0u);
}
