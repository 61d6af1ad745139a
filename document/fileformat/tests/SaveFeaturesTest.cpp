#include "FakeFormat.h"

#include "colorstorage/GetProcessingCMM.h"
#include "datastorage/PixelExchange.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

using namespace TestFormats;
using DataStorage::ChannelSet;
using DataStorage::DataChannel;

namespace {

PixelPlane rgba(ChannelType type, ISize size = ISize(70, 3))
{
    return PixelPlane(ChannelSet::standardChannels(DataStorage::csRGB, true), type, size, ProfilePtr());
}

template <typename T> void fill(PixelPlane& p, DataStorage::Channel id, T v)
{
    p.channelReadWrite(id)->fillRect(p.rect(), &v);
}

template <typename T> void put(PixelPlane& p, DataStorage::Channel id, int x, int y, T v)
{
    DataStorage::setData(*p.channelReadWrite(id), IRect(x, y, x + 1, y + 1), &v, sizeof(T));
}

template <typename T> T at(const PixelPlane& p, DataStorage::Channel id, int x, int y)
{
    T v{};
    DataStorage::getData(*p.channelReadOnly(id), IRect(x, y, x + 1, y + 1), &v, sizeof(T));
    return v;
}

} // namespace

TEST(SaveOptions, LostFeaturesFollowPresentAndUsed)
{
    FakeFormat f("X", "x", "X (*.x)", ftBMP, 3);
    FileSaveOptionsBase o(&f, BaseCapsFlags(2 | 4 | 8 | 32 | 64), LostFeaturesFlags(lfColorSpace));
    o.SetUsedProfile(true);
    o.OptionsToLostFeatures();
    EXPECT_EQ(int(o.lostFeatures), 2 | 8 | 16 | 64 | 128);
    o.SetUsedAlpha(true);
    o.SetUsedExif(true);
    o.SetUsedLayers(true);
    o.SetUsedNuvelSpecific(true);
    o.OptionsToLostFeatures();
    EXPECT_EQ(int(o.lostFeatures), 128);
    o.SetUsedSnapshots(true);
    EXPECT_TRUE(o.usedFeatures.testFlag(bcSnapshots));
}

TEST(SaveOptions, PanelIsDeletedUnlessAdopted)
{
    FakeFormat f("X", "x", "X (*.x)", ftBMP, 3);
    QPointer<QWidget> loose = new QWidget;
    QWidget dialog;
    QPointer<QWidget> adopted = new QWidget(&dialog);
    {
        SaveOptionsPtr a(new FileSaveOptionsBase(&f, {}, {}));
        a->panel = loose;
        SaveOptionsPtr b(new FileSaveOptionsBase(&f, {}, {}));
        b->panel = adopted;
    }
    EXPECT_TRUE(loose.isNull());
    EXPECT_FALSE(adopted.isNull());
}

TEST(EntryConvention, ErrorsBecomeTheFormatsErrorText)
{
    FakeFormat f("X", "x", "X (*.x)", ftBMP, 3);
    EXPECT_FALSE(f.run([]() -> bool { throw FileFormatError::seekError(); }));
    EXPECT_EQ(f.ErrorText(), "Seek error!");
    EXPECT_EQ(f.LastErrorKind(), ErrorKind::SeekError);
    EXPECT_FALSE(f.run([]() -> bool { throw std::runtime_error("x"); }));
    EXPECT_EQ(f.ErrorText(), "Unknown exception");
    EXPECT_TRUE(f.run([] { return true; }));
    EXPECT_EQ(f.MaxImageDimension(), 65535u * 0 + 4294967295u);
    QImage image;
    EXPECT_FALSE(f.LoadThumbnail(nullptr, image, 64, nullptr));
    EXPECT_EQ(f.LastErrorKind(), ErrorKind::BadFileFormat);
}

TEST(CollectFeatures, TransparencyProfileAndMetadata)
{
    FakeFormat bmp("X", "bmp", "B (*.bmp)", ftBMP, 3);
    FakeFormat jpeg("Y", "jpg", "J (*.jpg)", ftJPEG, 0xd);
    PixelPlane plane = rgba(DataStorage::ChannelType_u8);
    fill<std::uint8_t>(plane, DataStorage::chAlpha, 255);
    BaseCapsFlags features;
    LostFeaturesFlags lost;
    jpeg.CollectFeatures(plane, ProfilePtr(), nullptr, features, lost);
    EXPECT_EQ(int(features), 0);
    EXPECT_EQ(int(lost), 0);

    put<std::uint8_t>(plane, DataStorage::chAlpha, 69, 2, 254);
    bmp.CollectFeatures(plane, ProfilePtr(), nullptr, features, lost);
    EXPECT_TRUE(features.testFlag(bcAlpha));
    EXPECT_FALSE(lost.testFlag(lfAlpha));
    jpeg.CollectFeatures(plane, ProfilePtr(), nullptr, features, lost);
    EXPECT_TRUE(lost.testFlag(lfAlpha));

    ProfilePtr profile(new CMM::cProfile);
    bmp.CollectFeatures(plane, profile, nullptr, features, lost);
    EXPECT_TRUE(features.testFlag(bcProfile));
    EXPECT_TRUE(lost.testFlag(lfProfile));

    auto metadata = shared_ptr<MetaData>(new MetaData);
    metadata->rwGetSection("/TMP/IFD0")->SetValue("Make", "x");
    PixelPlane opaque = rgba(DataStorage::ChannelType_u8);
    fill<std::uint8_t>(opaque, DataStorage::chAlpha, 255);
    jpeg.CollectFeatures(opaque, ProfilePtr(), metadata, features, lost);
    EXPECT_EQ(int(features), 0);
    // "/TMP" is the file's, not the document's, and marks nothing; but a
    // description in its first directory (the camera, the artist, the
    // copyright) is the photo's metadata: BMP, which holds none, says it
    // lost it (the writers that hold metadata copy it). Its samples' tags
    // are no description.
    EXPECT_EQ(int(lost), 0);
    bmp.CollectFeatures(opaque, ProfilePtr(), metadata, features, lost);
    EXPECT_TRUE(lost.testFlag(lfExif));
    {
        auto samples = shared_ptr<MetaData>(new MetaData);
        samples->rwGetSection("/TMP/IFD0")->SetValue("Compression", 1);
        samples->rwGetSection("/TMP/IFD0")->SetValue("StripOffsets", 8u);
        bmp.CollectFeatures(opaque, ProfilePtr(), samples, features, lost);
        EXPECT_EQ(int(lost), 0);
    }
    // GPS is the photo's metadata as EXIF is (it was taken off what a save
    // could lose): BMP, which holds none, says it lost.
    {
        auto gps = shared_ptr<MetaData>(new MetaData);
        gps->rwGetSection("/GPS")->SetValue("GPSLatitude", QVariantList{48.0, 51.0, 29.88});
        jpeg.CollectFeatures(opaque, ProfilePtr(), gps, features, lost);
        EXPECT_EQ(int(features), int(bcExif));
        EXPECT_EQ(int(lost), 0);
        bmp.CollectFeatures(opaque, ProfilePtr(), gps, features, lost);
        EXPECT_TRUE(lost.testFlag(lfExif));
    }
    metadata->rwGetSection("/STD")->SetValue("Copyright", "me");
    jpeg.CollectFeatures(opaque, ProfilePtr(), metadata, features, lost);
    EXPECT_EQ(int(features), int(bcExif));
    EXPECT_EQ(int(lost), 0);
    metadata->rwGetSection("/NUVEL")->SetValue("Guides", 1);
    jpeg.CollectFeatures(opaque, ProfilePtr(), metadata, features, lost);
    EXPECT_TRUE(features.testFlag(bcNuvelSpecific));
    EXPECT_TRUE(lost.testFlag(lfNuvelSpecific));

    PixelPlane sixteen = rgba(DataStorage::ChannelType_u16);
    jpeg.CollectFeatures(sixteen, ProfilePtr(), nullptr, features, lost);
    EXPECT_TRUE(lost.testFlag(lfBitDepth));
}

template <typename T> class UniteWithWhiteTyped : public ::testing::Test {};
using SampleTypes = ::testing::Types<std::uint8_t, std::uint16_t, float, double>;
TYPED_TEST_SUITE(UniteWithWhiteTyped, SampleTypes);

template <typename T> constexpr ChannelType typeCode()
{
    return std::is_same<T, std::uint8_t>::value    ? DataStorage::ChannelType_u8
           : std::is_same<T, std::uint16_t>::value ? DataStorage::ChannelType_u16
           : std::is_same<T, float>::value         ? DataStorage::ChannelType_float
                                                   : DataStorage::ChannelType_double;
}

TYPED_TEST(UniteWithWhiteTyped, FlattensOntoWhiteAndDropsAlpha)
{
    using T = TypeParam;
    const T M = std::is_floating_point<T>::value ? T(1) : T(std::numeric_limits<T>::max());
    PixelPlane plane = rgba(typeCode<T>(), ISize(130, 70)); // partial edge tiles
    const T colour = std::is_floating_point<T>::value ? T(0.25) : T(M / 4);
    for (auto id : {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue})
        fill<T>(plane, id, colour);
    fill<T>(plane, DataStorage::chAlpha, M);
    put<T>(plane, DataStorage::chAlpha, 129, 69, T(0));   // transparent: white
    put<T>(plane, DataStorage::chAlpha, 3, 4, T(M / 2));  // half
    FileFormatBase::UniteWithWhite(plane);
    EXPECT_FALSE(plane.hasChannel(DataStorage::chAlpha));
    EXPECT_EQ(at<T>(plane, DataStorage::chRed, 0, 0), colour);
    EXPECT_EQ(at<T>(plane, DataStorage::chBlue, 129, 69), M);
    const T half = T(M / 2);
    T expected;
    if constexpr (std::is_floating_point<T>::value)
        expected = colour * half / M + (M - half);
    else
        expected = T(std::uint32_t(colour) * half / M + (M - half));
    EXPECT_EQ(at<T>(plane, DataStorage::chGreen, 3, 4), expected);
}

TEST(UniteWithWhite, EightBitExample)
{
    PixelPlane plane = rgba(DataStorage::ChannelType_u8, ISize(1, 1));
    fill<std::uint8_t>(plane, DataStorage::chRed, 100);
    fill<std::uint8_t>(plane, DataStorage::chAlpha, 128);
    FileFormatBase::UniteWithWhite(plane);
    EXPECT_EQ(at<std::uint8_t>(plane, DataStorage::chRed, 0, 0), 177);
}

TEST(ConvertDataToCaps, SampleTypeAndTransparencyFollowTheFormat)
{
    FakeFormat jpeg("Y", "jpg", "J (*.jpg)", ftJPEG, 0xd);
    PixelPlane plane = rgba(DataStorage::ChannelType_u16, ISize(5, 5));
    fill<std::uint16_t>(plane, DataStorage::chRed, 65535);
    fill<std::uint16_t>(plane, DataStorage::chAlpha, 0);
    BaseCapsFlags features;
    LostFeaturesFlags lost;
    jpeg.CollectFeatures(plane, ProfilePtr(), nullptr, features, lost);
    SaveOptionsPtr options = jpeg.CreateNativeSaveOptions(DataStorage::csRGB, plane.colorChannelType(),
                                                          plane.size(), features, lost);
    jpeg.FinalizeSaveOptions(options, plane, ProfilePtr(), nullptr);
    jpeg.ConvertDataToCaps(options);
    EXPECT_EQ(options->plane.colorChannelType(), DataStorage::ChannelType_u8);
    EXPECT_FALSE(options->plane.hasChannel(DataStorage::chAlpha));
    EXPECT_EQ(at<std::uint8_t>(options->plane, DataStorage::chGreen, 2, 2), 255); // transparent became white
    EXPECT_EQ(plane.colorChannelType(), DataStorage::ChannelType_u16);          // the caller's plane is untouched
    EXPECT_TRUE(plane.hasChannel(DataStorage::chAlpha));
}

namespace {

// A wide-gamut RGB profile (Adobe RGB primaries, gamma 2.2), not the
// registry's default.
ProfilePtr wideRGB()
{
    CMM::sCIExyY white(0.3127f, 0.3290f, 1.f);
    CMM::sCIExyYTriple primaries = {CMM::sCIExyY(0.64f, 0.33f, 1), CMM::sCIExyY(0.21f, 0.71f, 1),
                                    CMM::sCIExyY(0.15f, 0.06f, 1)};
    const float gamma = 2.2f;
    CMM::cGammaTable curves[3];
    curves[0].Build(1024, 1, &gamma);
    curves[1] = curves[2] = curves[0];
    return CMM::cProfile::CreateRGB(&white, &primaries, curves);
}

struct ConversionCase {
    const char* name;
    bool withProfile;
    bool profileWritten;
    bool coloursConverted;
};

class ConvertColours : public ::testing::TestWithParam<ConversionCase> {};

} // namespace

// A 16-bit plane saved by a format that stores 8 bits: a profile that is not
// written makes the colours go into the default profile; a written profile
// (or none at all) only changes the sample type.
TEST_P(ConvertColours, FollowTheProfileThatIsWritten)
{
    const ConversionCase c = GetParam();
    FakeFormat tiff("T", "tif", "T (*.tif)", ftTIFF, 0xf);
    PixelPlane plane = rgba(DataStorage::ChannelType_u16);
    const ProfilePtr profile = c.withProfile ? wideRGB() : ProfilePtr();
    plane.setProfile(profile);
    const DataStorage::PixelFormat in = plane.pixelFormat(DataStorage::cfColor);
    const int pixels = plane.width() * plane.height();
    std::vector<std::uint16_t> samples(size_t(pixels) * 3);
    std::mt19937 random(3);
    for (std::uint16_t& v : samples)
        v = std::uint16_t(random());
    DataStorage::setData(plane, plane.rect(), samples.data(), in.pixelSize() * plane.width(), in);
    fill<std::uint16_t>(plane, DataStorage::chAlpha, 65535);
    put<std::uint16_t>(plane, DataStorage::chAlpha, 3, 1, 0);

    BaseCapsFlags features;
    LostFeaturesFlags lost;
    tiff.CollectFeatures(plane, profile, nullptr, features, lost);
    EXPECT_EQ(features.testFlag(bcProfile), c.withProfile);
    SaveOptionsPtr options =
        tiff.CreateNativeSaveOptions(DataStorage::csRGB, plane.colorChannelType(), plane.size(), features, lost);
    options->SetUsedAlpha(true);
    options->SetUsedProfile(c.profileWritten);
    tiff.FinalizeSaveOptions(options, plane, profile, nullptr);
    tiff.ConvertDataToCaps(options);

    const PixelPlane& saved = options->plane;
    EXPECT_EQ(saved.colorChannelType(), DataStorage::ChannelType_u8);
    EXPECT_EQ(saved.profile().get(), c.coloursConverted ? nullptr : profile.get());
    const DataStorage::PixelFormat out = saved.pixelFormat(DataStorage::cfColor);
    std::vector<std::uint8_t> expected(size_t(pixels) * 3);
    if (c.coloursConverted) {
        // The engine's own conversion, one pixel at a time.
        const auto t = DataStorage::GetProcessingCMM(in, profile, out, ProfilePtr());
        ASSERT_TRUE(t);
        for (int i = 0; i < pixels; ++i)
            t->Do(&samples[size_t(i) * 3], &expected[size_t(i) * 3], 1);
    } else {
        DataStorage::getData(plane, plane.rect(), expected.data(), out.pixelSize() * plane.width(), out);
    }
    std::vector<std::uint8_t> actual(expected.size());
    DataStorage::getData(saved, saved.rect(), actual.data(), out.pixelSize() * saved.width(), out);
    int worst = 0; // one 8-bit step: runs may round apart from single pixels
    for (size_t i = 0; i < actual.size(); ++i)
        worst = std::max(worst, std::abs(int(actual[i]) - int(expected[i])));
    EXPECT_LE(worst, 1);
    if (c.coloursConverted) {
        std::vector<std::uint8_t> plain(expected.size());
        DataStorage::getData(plane, plane.rect(), plain.data(), out.pixelSize() * plane.width(), out);
        EXPECT_NE(plain, actual); // really another profile's values
    }
    // Alpha is carried sample for sample.
    EXPECT_EQ(at<std::uint8_t>(saved, DataStorage::chAlpha, 3, 1), 0);
    EXPECT_EQ(at<std::uint8_t>(saved, DataStorage::chAlpha, 4, 1), 255);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConvertColours,
                         ::testing::Values(ConversionCase{"noProfile", false, false, false},
                                           ConversionCase{"profileWritten", true, true, false},
                                           ConversionCase{"profileDropped", true, false, true}),
                         [](const ::testing::TestParamInfo<ConversionCase>& info) { return info.param.name; });
