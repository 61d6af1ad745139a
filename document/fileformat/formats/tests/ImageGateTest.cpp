// What every format shares through the framework: the reader limits checked
// once from the image information before any plane is read, and the one
// profile policy ("the file's profile, else the registry's default").

#include "cmm/cProfile.h"
#include "document/fileformat/FileFormatManager.h"
#include "document/fileformat/FileProfile.h"
#include "document/fileformat/formats/bmp/FileFormatBMP.h"
#include "document/fileformat/formats/jpeg/FileFormatJpeg.h"
#include "document/fileformat/formats/png/FileFormatPNG.h"
#include "PngChunks.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Nuvel;
using namespace Nuvel::Document;
using namespace Nuvel::Document::FileFormat;
using FormatTests::chunk;
using FormatTests::ihdr;

QByteArray gateDeflate(const QByteArray& raw)
{
    uLongf size = compressBound(uLong(raw.size()));
    QByteArray out(int(size), '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.constData()),
              uLong(raw.size()), 9);
    out.truncate(int(size));
    return out;
}

const QByteArray kGatePngSignature("\x89PNG\r\n\x1a\n", 8);

// An 8-bit RGB PNG of the given size whose image data holds one zero row
// (what follows the header never matters to the limits).
QByteArray gatePng(quint32 width, quint32 height, const QByteArray& extraChunks = QByteArray())
{
    return kGatePngSignature + ihdr(width, height, 8, 2) + extraChunks +
           chunk("IDAT", gateDeflate(QByteArray(int(1 + 3 * std::min<quint32>(width, 64)), '\0'))) +
           chunk("IEND", QByteArray());
}

QByteArray gateLe32(quint32 v)
{
    return QByteArray(1, char(v)) + char(v >> 8) + char(v >> 16) + char(v >> 24);
}

// A 24-bit bitmap header of the given size followed by 64 zero bytes.
QByteArray gateBmp(quint32 width, quint32 height)
{
    QByteArray b("BM");
    b += gateLe32(54 + 64) + gateLe32(0) + gateLe32(54);
    b += gateLe32(40) + gateLe32(width) + gateLe32(height) + QByteArray("\x01\x00\x18\x00", 4) + gateLe32(0) + gateLe32(64);
    b += gateLe32(2835) + gateLe32(2835) + gateLe32(0) + gateLe32(0);
    return b + QByteArray(64, '\0');
}

QByteArray gateHdr(int width, int height)
{
    return QByteArray("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y ") + QByteArray::number(height) + " +X " +
           QByteArray::number(width) + "\n" + QByteArray(64, '\x80');
}

// A small JPEG written by our writer, its frame header then set to
// `width` x `height`.
QByteArray gateJpeg(quint16 width, quint16 height)
{
    PixelPlane plane(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, false),
                     DataStorage::ChannelType_u8, ISize(16, 16), ProfilePtr());
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    FileFormatJpeg format;
    SaveOptionsPtr options = format.CreateNativeSaveOptions(DataStorage::csRGB, DataStorage::ChannelType_u8,
                                                            Detail::SizeT<int>(16, 16), BaseCapsFlags(),
                                                            LostFeaturesFlags());
    options->plane = plane;
    options->device = &buffer;
    EXPECT_TRUE(format.Save(options, nullptr)) << format.ErrorText().toStdString();
    buffer.close();
    const int sof = bytes.indexOf(QByteArray("\xFF\xC0", 2));
    EXPECT_GT(sof, 0);
    bytes[sof + 5] = char(height >> 8);
    bytes[sof + 6] = char(height);
    bytes[sof + 7] = char(width >> 8);
    bytes[sof + 8] = char(width);
    return bytes;
}

struct GateCase {
    const char* name;
    const char* extension;
    std::function<QByteArray()> bytes;
    const char* message; // empty: loads
};

class ImageGate : public ::testing::TestWithParam<GateCase> {};

TEST_P(ImageGate, OverLimitImageIsRefusedBeforeAnyPlaneIsRead)
{
    const GateCase& c = GetParam();
    FileFormatManager manager(false, false, false, true, true);
    manager.SetSilentMode(true);
    QByteArray bytes = c.bytes();
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    PixelPlane plane;
    shared_ptr<MetaData> metadata(new MetaData);
    const bool loaded = manager.LoadPlane(&buffer, c.extension, plane, metadata, nullptr, nullptr);
    if (!*c.message) {
        EXPECT_TRUE(loaded) << manager.LastErrorText().toStdString();
        return;
    }
    EXPECT_FALSE(loaded);
    EXPECT_EQ(manager.LastErrorText().toStdString(), c.message);
    // nothing of the image was made
    EXPECT_EQ(plane.width(), 0);

    // the image information and the thumbnail are refused the same way
    buffer.seek(0);
    QImage thumbnail;
    EXPECT_FALSE(manager.LoadThumbnail(&buffer, c.extension, thumbnail, 64, nullptr));
    EXPECT_EQ(manager.LastErrorText().toStdString(), c.message);
    EXPECT_TRUE(thumbnail.isNull());
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ImageGate,
    ::testing::Values(
        // 20000 x 20000 = 400000000 pixels, the limit is 2^28
        GateCase{"png", "png", [] { return gatePng(20000, 20000); },
                 "File too large: PNG image size is 400000000, the limit is 268435456"},
        GateCase{"png_at_limit_side", "png", [] { return gatePng(16384, 16385); },
                 "File too large: PNG image size is 268451840, the limit is 268435456"},
        GateCase{"png_small", "png", [] { return gatePng(4, 1); }, ""},
        // (libjpeg itself refuses a side above 65500)
        GateCase{"jpeg", "jpg", [] { return gateJpeg(20000, 20000); },
                 "File too large: JPEG image size is 400000000, the limit is 268435456"},
        GateCase{"jpeg_small", "jpg", [] { return gateJpeg(16, 16); }, ""},
        GateCase{"bmp", "bmp", [] { return gateBmp(20000, 20000); },
                 "File too large: BMP image size is 400000000, the limit is 268435456"},
        GateCase{"hdr", "hdr", [] { return gateHdr(20000, 20000); },
                 "File too large: HDR image size is 400000000, the limit is 268435456"}),
    [](const ::testing::TestParamInfo<GateCase>& info) { return std::string(info.param.name); });

TEST(ImageGate, DirectEntriesOfAFormatPassTheSameGate)
{
    QByteArray bytes = gatePng(20000, 20000);
    FileFormatPNG format;
    const char* message = "File too large: PNG image size is 400000000, the limit is 268435456";
    {
        QBuffer buffer(&bytes);
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        EXPECT_FALSE(format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr));
        EXPECT_EQ(format.LastErrorKind(), ErrorKind::LimitExceeded);
        EXPECT_EQ(format.ErrorText().toStdString(), message);
    }
    {
        QBuffer buffer(&bytes);
        ImageInfoStruct info;
        EXPECT_FALSE(format.GetImageInfo(&buffer, info));
        EXPECT_EQ(format.ErrorText().toStdString(), message);
        EXPECT_EQ(info.width, 20000); // the information itself was read
    }
    {
        QBuffer buffer(&bytes);
        shared_ptr<MetaData> metadata(new MetaData);
        EXPECT_FALSE(format.LoadMetaInfo(&buffer, metadata));
        EXPECT_EQ(format.ErrorText().toStdString(), message);
    }
}

// ---------------------------------------------------------------- profiles

QByteArray gateRgbProfileBytes()
{
    QFile f(QStringLiteral(CORVANTA_SOURCE_DIR "/cmm/tests/data/compatibleWithAdobeRGB1998.icc"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

QString description(const ProfilePtr& profile)
{
    const QString* d = profile ? profile->Tag<QString>(CMM::icSigProfileDescriptionTag) : nullptr;
    return d ? *d : QString();
}

enum class PolicyExpect { FileProfile, Default };

struct PolicyCase {
    const char* name;
    std::function<QByteArray()> profile; // the ICC bytes the file carries; empty: none
    PolicyExpect expect;
};

class ProfilePolicy : public ::testing::TestWithParam<PolicyCase> {};

TEST_P(ProfilePolicy, FileProfileElseTheDefault)
{
    const PolicyCase& c = GetParam();
    const ProfilePtr standard = DefaultProfile(DataStorage::csRGB);
    ASSERT_TRUE(standard);
    const QByteArray icc = c.profile();

    // the policy itself
    ImageInfoStruct info;
    info.colorModel = DataStorage::csRGB;
    if (!icc.isEmpty())
        info.iccProfiles.push_back(icc);
    const ProfilePtr made = ImageProfile(info);
    ASSERT_TRUE(made);
    if (c.expect == PolicyExpect::Default) {
        EXPECT_EQ(made.get(), standard.get());
    } else {
        EXPECT_NE(made.get(), standard.get());
        EXPECT_EQ(description(made), QStringLiteral("Compatible with Adobe RGB (1998)"));
    }

    // through a reader: a PNG that carries the bytes in its iCCP chunk
    const QByteArray extra =
        icc.isEmpty() ? QByteArray() : chunk("iCCP", QByteArray("ICC Profile\0\0", 13) + gateDeflate(icc));
    QByteArray bytes = gatePng(4, 1, extra);
    QBuffer buffer(&bytes);
    FileFormatPNG format;
    PixelPlane plane;
    ProfilePtr profile;
    shared_ptr<MetaData> metadata(new MetaData);
    ASSERT_TRUE(format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr))
        << format.ErrorText().toStdString();
    ASSERT_TRUE(profile);
    if (c.expect == PolicyExpect::Default)
        EXPECT_EQ(profile.get(), standard.get());
    else
        EXPECT_EQ(description(profile), description(made));
}

INSTANTIATE_TEST_SUITE_P(
    Files, ProfilePolicy,
    ::testing::Values(PolicyCase{"valid", gateRgbProfileBytes, PolicyExpect::FileProfile},
                      PolicyCase{"none", [] { return QByteArray(); }, PolicyExpect::Default},
                      // a header that declares its size, then garbage
                      PolicyCase{"broken",
                                  [] {
                                      QByteArray b = gateRgbProfileBytes();
                                      b.replace(128, b.size() - 128, QByteArray(b.size() - 128, '\xEE'));
                                      return b;
                                  },
                                  PolicyExpect::Default},
                      // cut short: the tags run past the end of the bytes
                      PolicyCase{"truncated",
                                  [] {
                                      QByteArray b = gateRgbProfileBytes();
                                      return b.left(b.size() / 2);
                                  },
                                  PolicyExpect::Default},
                      PolicyCase{"header_only", [] { return gateRgbProfileBytes().left(128); },
                                  PolicyExpect::Default},
                      // a grey profile in an RGB image
                      PolicyCase{"other_colour_space",
                                  [] {
                                      QBuffer out;
                                      out.open(QIODevice::ReadWrite);
                                      DefaultProfile(DataStorage::csGray)->Save(out);
                                      return out.data();
                                  },
                                  PolicyExpect::Default}),
    [](const ::testing::TestParamInfo<PolicyCase>& info) { return std::string(info.param.name); });

TEST(ProfilePolicy, DescribedProfileComesFirstAndEachProfileIsTriedInOrder)
{
    const ProfilePtr standard = DefaultProfile(DataStorage::csRGB);
    ImageInfoStruct info;
    info.colorModel = DataStorage::csRGB;
    info.iccProfiles = {QByteArray("not a profile"), gateRgbProfileBytes()};
    EXPECT_EQ(description(ImageProfile(info)), QStringLiteral("Compatible with Adobe RGB (1998)"));
    ProfilePtr described(new CMM::cProfile(*standard));
    info.describedProfile = described;
    EXPECT_EQ(ImageProfile(info).get(), described.get());
    // no registry default for a colour model without one
    ImageInfoStruct none;
    EXPECT_FALSE(ImageProfile(none));
}

} // namespace
