#include "FakeFormat.h"

#include "colorstorage/ProfileRegistry.h"
#include "document/fileformat/CheckMonotone.h"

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

} // namespace

TEST(VerificationProfile, BuiltInLookalikesAndWrongSpacesAreReplaced)
{
    const ProfilePtr rgbDefault = DataStorage::ManagerCMM_Profile()->GetDefault(DataStorage::csRGB);
    ASSERT_TRUE(rgbDefault);

    ProfilePtr srgb = profileOf(CMM::icSigRgbData, "sRGB IEC61966-2.1");
    FileFormatBase::VerificationProfile(srgb, DataStorage::csRGB);
    EXPECT_EQ(srgb.get(), rgbDefault.get());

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
