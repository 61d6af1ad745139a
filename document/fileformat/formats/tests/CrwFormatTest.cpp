// The CRW format object: identity, recognition, image information,
// thumbnail sizes and the choice of the thumbnail, the raw-data and
// metadata entries, and the four-colour path.

#include "document/fileformat/FileFormatManager.h"
#include "document/fileformat/formats/crw/CrwFileStruct.h"
#include "document/fileformat/formats/crw/FileFormatCRW.h"
#include "document/fileformat/formats/tests/CrwWriter.h"
#include "document/fileformat/formats/tests/Tools.h"
#include "document/fileformat/raw/RawPlaneVariant.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

namespace CrwFormat {

using namespace FormatTests;
using namespace CrwTesting;

// Encodes a w by h picture of one flat colour and returns the JPEG stream as bytes. The tests that
// use it check sizes only, so the content is kept trivial.
Bytes jpegOf(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB888);
    image.fill(QColor(200, 120, 40));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    // QBuffer writes straight into `bytes`, so the array is already complete here although the
    // buffer is still open.
    return Bytes(bytes.begin(), bytes.end());
}

// A small camera file: 256 x 72 stored, visible 248 x 68.
Camera small()
{
    Camera c;
    c.width = 256;
    c.height = 72;
    c.leftBorder = 24;
    c.topBorder = 10;
    c.rightBorder = 256 - 4 - 21;
    c.lowBits = true;
    return c;
}

// Builds the whole file in memory: one sample for each stored pixel, borders included, so 256 * 72
// = 18432 for small(). The count is taken from the camera, so a test that changes width or height
// still gets a matching number of samples.
QByteArray smallFile(const Camera& c)
{
    const Bytes b = cameraFile(sensorSamples(std::size_t(c.width) * c.height, 12, 9), c);
    // This QByteArray constructor copies the data, so the result stays valid after `b` is gone.
    return QByteArray(reinterpret_cast<const char*>(b.data()), int(b.size()));
}

TEST(CrwFormat, IdentityAndRecognition)
{
    FileFormatCRW format;
    EXPECT_STREQ(format.Extension(), "crw");
    EXPECT_STREQ(format.SupportedExtensions(), "Canon raw format(*.crw)");
    EXPECT_EQ(int(format.BaseCaps()), 0);
    EXPECT_EQ(format.FileFormatType(), ftCRW);
    EXPECT_EQ(format.Priority(), 0);
    EXPECT_FALSE(format.Save(SaveOptionsPtr(), nullptr));
    EXPECT_FALSE(format.CreateSaveOptions(DataStorage::csRGB, DataStorage::ChannelType_u16, {}, {}, {}));
    EXPECT_FALSE(format.CreateNativeSaveOptions(DataStorage::csRGB, DataStorage::ChannelType_u16, {}, {}, {}));
    EXPECT_FALSE(format.CanLoadFile(nullptr));
    // The headers hold NUL bytes, so their length of 14 is given; without it QByteArray would stop
    // at the first NUL. The accepted and refused cases together show what counts: II or MM at the
    // start and HEAPCCDR from offset 6. The four bytes between are not checked, as the "xxxx" case
    // shows. The size rule is exact: 6553440 bytes pass with no signature at all, one byte more
    // fails.
    const struct {
        QByteArray bytes;
        bool accepted;
    } cases[] = {
        {QByteArray("II\x1a\0\0\0HEAPCCDR", 14), true},
        {QByteArray("MM\0\0\0\x1aHEAPCCDR", 14), true},
        {QByteArray("II\x1a\0\0\0HEAPCCDX", 14), false},
        {QByteArray("II"), false},
        {QByteArray("IIxxxxHEAPCCDR"), true},
        {QByteArray("XX\x1a\0\0\0HEAPCCDR", 14), false},
        {QByteArray(6553440, 'I'), true}, // a dump's size, whatever it holds
        {QByteArray(6553441, 'I'), false},
    };
    for (const auto& c : cases) {
        // QBuffer needs a pointer to a modifiable array, and the cases are const, hence the copy.
        QByteArray bytes = c.bytes;
        QBuffer buffer(&bytes); // closed: opened for reading by the test
        // Only the first 14 bytes go into the failure message, because two of the cases are over
        // six million bytes long.
        EXPECT_EQ(format.CanLoadFile(&buffer), c.accepted) << c.bytes.left(14).toStdString();
        if (!c.accepted) {
            EXPECT_EQ(format.ErrorText(), QStringLiteral("Bad File Format"));
        }
    }
    // The manager's camera RAW formats include it: a CRW loads through it
    // (the CRW object comes first among them).
    FileFormatManager manager(false, false, true, true, false);
    manager.SetSilentMode(true);
    QByteArray file = smallFile(small());
    QBuffer buffer(&file);
    PixelPlane plane;
    shared_ptr<MetaData> metadata(new MetaData);
    ASSERT_TRUE(manager.LoadPlane(&buffer, QStringLiteral("crw"), plane, metadata, nullptr, nullptr));
    // The hint names the format that did the load, so this shows that the CRW object took the file
    // and not another of the manager's RAW readers.
    EXPECT_EQ(metadata->GetSection("/TMP/FileHints")->GetValue("FileFormat").toString(), QStringLiteral("CRW"));
    EXPECT_EQ(plane.width(), 248);
}

TEST(CrwFormat, ImageInformationAndThumbnails)
{
    FileFormatCRW format;
    // Turned by 90 degrees: the information exchanges the sides.
    Camera turned = small();
    turned.rotation = 90;
    QByteArray bytes = smallFile(turned);
    {
        QBuffer buffer(&bytes);
        ImageInfoStruct info;
        ASSERT_TRUE(format.GetImageInfo(&buffer, info)) << format.ErrorText().toStdString();
        // The visible 248 x 68 comes out as 68 x 248, because the rotation stored in the file is
        // already applied to the reported size.
        EXPECT_EQ(info.width, 68);
        EXPECT_EQ(info.height, 248);
        EXPECT_EQ(info.bitsPerSample, 12);
        EXPECT_EQ(info.samplesPerPixel, 1);
        EXPECT_EQ(info.colorModel, 2);
    }
    // No embedded JPEG: the half-size development's size, and that picture.
    {
        QBuffer buffer(&bytes);
        const auto sizes = format.GetThumbnailSizes(&buffer);
        ASSERT_EQ(sizes.size(), 1u);
        // Half of 248 x 68. Unlike GetImageInfo, the size list is given before the turn, even
        // though this file is rotated by 90 degrees.
        EXPECT_EQ(sizes.front(), Detail::SizeT<int>(124, 34));
        QBuffer again(&bytes);
        QImage image;
        ASSERT_TRUE(format.LoadThumbnail(&again, image, 16, nullptr)) << format.ErrorText().toStdString();
        // The longer side decides the scale: 124 becomes 16, and 34 * 16 / 124 = 4.4 gives 4.
        EXPECT_EQ(image.size(), QSize(4, 16)); // 34 x 124 after the turn, fitted to 16
    }
    // Both JPEGs: thumbnail first; the thumbnail when it reaches the size,
    // else the large one reduced by 8, 4, 2 or 1.
    Camera both = small();
    both.thumbnail = jpegOf(160, 120);
    both.jpgFromRaw = jpegOf(2048, 1360);
    QByteArray withJpegs = smallFile(both);
    QBuffer sizesBuffer(&withJpegs);
    const auto sizes = format.GetThumbnailSizes(&sizesBuffer);
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_EQ(sizes.front(), Detail::SizeT<int>(160, 120));
    EXPECT_EQ(sizes.back(), Detail::SizeT<int>(2048, 1360));
    // The longer side is compared with the wanted size: 160 x 120 is enough for 160 but not for
    // 161. The large JPEG is then reduced as far as it still reaches the size. For 161, 2048 / 8 =
    // 256 is enough; for 300 it is not, so 2048 / 4 = 512 is taken; for 600 it is 2048 / 2 = 1024.
    // Nothing reaches 3000, so the full 2048 x 1360 is returned and not enlarged.
    const struct {
        unsigned size;
        int w, h;
    } choices[] = {{160, 160, 120}, {161, 256, 170}, {300, 512, 340}, {600, 1024, 680}, {3000, 2048, 1360}};
    for (const auto& c : choices) {
        QBuffer buffer(&withJpegs);
        buffer.open(QIODevice::ReadOnly);
        // The file structure is used directly because it returns the picture as decoded, such as
        // 256 x 170 for a wanted 161. FileFormatCRW::LoadThumbnail, used above, also fits the
        // picture to the wanted size, which would hide the choice of reduction.
        CrwFileStruct crw(&buffer);
        PContainerNode root;
        // This has to come first: LoadThumbnail looks for the embedded pictures in the tree that
        // is filled here.
        ASSERT_TRUE(crw.ReadMetaData(root));
        PixelPlane plane;
        ASSERT_TRUE(crw.LoadThumbnail(root, plane, c.size, nullptr));
        EXPECT_EQ(plane.width(), c.w) << c.size;
        EXPECT_EQ(plane.height(), c.h) << c.size;
    }
}

TEST(CrwFormat, DamagedEmbeddedJpegCostsOnlyThePreview)
{
    Camera c = small();
    // After the start marker comes a frame header whose length of 2 covers only the length field
    // itself, so there are no picture dimensions to read.
    c.thumbnail = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x02, 0x13, 0x37}; // a JPEG start, then nothing usable
    QByteArray bytes = smallFile(c);
    FileFormatCRW format;
    QBuffer buffer(&bytes);
    PixelPlane plane;
    ProfilePtr profile;
    shared_ptr<MetaData> metadata(new MetaData);
    // A preview with a recognisable size is passed in, so that a load which replaces or clears it
    // would show. A caller must therefore not take a non-null preview after a successful load as
    // proof that the file supplied one.
    QImage preview(3, 3, QImage::Format_RGB32);
    preview.fill(Qt::red);
    ASSERT_TRUE(format.LoadPlane(&buffer, plane, profile, metadata, &preview, nullptr))
        << format.ErrorText().toStdString();
    EXPECT_EQ(plane.width(), 248);
    EXPECT_EQ(preview.size(), QSize(3, 3)); // left as it was
    // Asked for alone, the damaged thumbnail is an error with libjpeg's text.
    QBuffer again(&bytes);
    QImage image;
    EXPECT_FALSE(format.LoadThumbnail(&again, image, 160, nullptr));
    EXPECT_FALSE(format.ErrorText().isEmpty());
}

TEST(CrwFormat, RawDataAndMetadataEntries)
{
    FileFormatCRW format;
    Camera turned = small();
    turned.rotation = 90;
    turned.colorInfo1.assign(384, 1024);
    QByteArray bytes = smallFile(turned);
    // Fetches the section that holds the raw-development entries, from whichever metadata object a
    // block has just filled.
    auto raw = [](const shared_ptr<MetaData>& m) { return m->GetSection("/TMP/FILTER_Raw"); };
    {
        QBuffer buffer(&bytes);
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        ASSERT_TRUE(format.LoadRawData(&buffer, plane, profile, metadata, nullptr)) << format.ErrorText().toStdString();
        // The raw plane keeps the sensor's orientation, and /STD Width agrees with it.
        // LoadMetaInfo and LoadPlane below report the same file as 68 x 248, so the width in the
        // metadata depends on which entry point filled it.
        EXPECT_EQ(plane.width(), 248); // not turned
        EXPECT_EQ(plane.height(), 68);
        // Raw data is handed out as float samples, while the developed picture further down is
        // 16-bit.
        EXPECT_EQ(plane.channelReadOnly(DataStorage::chRed)->type(), DataStorage::ChannelType_float);
        EXPECT_EQ(metadata->GetSection("/STD")->GetValue("Width").toUInt(), 248u);
        EXPECT_EQ(metadata->GetSection("/TMP/FileHints")->GetValue("FileFormat").toString(), QStringLiteral("CRW"));
        // These entries come with the raw data. The block below checks that LoadMetaInfo leaves
        // most of them out, so a change that moves them into the common metadata step fails there.
        for (const char* key : {"ToneCurve", "ColorMatrix1", "ColorMatrix2", "Temperature1", "Temperature2",
                                "ColorTempAuto", "TintAuto", "CameraToPCS"})
            EXPECT_TRUE(raw(metadata)->IsExistValue(key)) << key;
        EXPECT_EQ(raw(metadata)->GetValue("Temperature1").toDouble(), 2850.0);
    }
    {
        QBuffer buffer(&bytes);
        shared_ptr<MetaData> metadata(new MetaData);
        ASSERT_TRUE(format.LoadMetaInfo(&buffer, metadata));
        EXPECT_EQ(metadata->GetSection("/STD")->GetValue("Width").toUInt(), 68u); // turned
        EXPECT_EQ(metadata->GetSection("/STD")->GetValue("Height").toUInt(), 248u);
        EXPECT_EQ(metadata->GetSection("/STD")->GetValue("ResolutionUnit").toUInt(), 2u);
        for (const char* key : {"ToneCurve", "ColorMatrix1", "ColorMatrix2", "Temperature1", "ColorTempAuto"})
            EXPECT_FALSE(raw(metadata)->IsExistValue(key)) << key;
        EXPECT_EQ(raw(metadata)->GetValue("Model").toString(), QStringLiteral("Canon PowerShot S40"));
        // An empty metadata pointer has to be refused with false, not dereferenced.
        shared_ptr<MetaData> none;
        QBuffer again(&bytes);
        EXPECT_FALSE(format.LoadMetaInfo(&again, none));
    }
    {
        // The developed picture is turned, 16-bit, with the sRGB profile.
        QBuffer buffer(&bytes);
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        ASSERT_TRUE(format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr));
        EXPECT_EQ(plane.width(), 68);
        EXPECT_EQ(plane.height(), 248);
        EXPECT_EQ(plane.channelReadOnly(DataStorage::chAlpha)->type(), DataStorage::ChannelType_u16);
        EXPECT_TRUE(profile);
        EXPECT_FALSE(raw(metadata)->IsExistValue("rawData")); // not asked for
    }
}

TEST(CrwFormat, FourColourSensors)
{
    // A four-colour camera (ColorInfo2 from 513 on): green, cyan, magenta
    // and yellow in the raw plane, three colours developed.
    Camera g1 = small();
    g1.modelId = 0x04040000;
    g1.model = "Canon PowerShot G1";
    g1.colorInfo2.assign(64, 0);
    // The first word selects the path: 600 is not below 513, so the file is read as four-colour.
    // The last four words carry the white-balance levels; the yellow factor checked below is 1500
    // / 1000 = 1.5.
    g1.colorInfo2[0] = 600;
    g1.colorInfo2[60] = 1000;
    g1.colorInfo2[61] = 1500;
    g1.colorInfo2[62] = 1200;
    g1.colorInfo2[63] = 900;
    QByteArray bytes = smallFile(g1);
    FileFormatCRW format;
    {
        QBuffer buffer(&bytes);
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        ASSERT_TRUE(format.LoadRawData(&buffer, plane, profile, metadata, nullptr)) << format.ErrorText().toStdString();
        for (DataStorage::Channel c : {DataStorage::chGreen, DataStorage::chCyan, DataStorage::chMagenta,
                                       DataStorage::chYellow})
            EXPECT_TRUE(plane.hasChannel(c)) << int(c);
        // The raw plane stays in the sensor's own colours, so there is no red yet. After LoadPlane
        // it is the other way round: red is there and cyan is gone.
        EXPECT_FALSE(plane.hasChannel(DataStorage::chRed));
        // The file's factor for yellow (1500 / 1000), as the white point
        // through the colour matrices gives it back.
        EXPECT_NEAR(metadata->GetSection("/TMP/FILTER_Raw")->GetValue("WhiteBalance3").toFloat(), 1.5f, 0.03f);
    }
    {
        QBuffer buffer(&bytes);
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        // It starts out null, and this file has no embedded JPEG, so a picture found here
        // afterwards must have been developed from the raw data.
        QImage preview;
        ASSERT_TRUE(format.LoadPlane(&buffer, plane, profile, metadata, &preview, nullptr))
            << format.ErrorText().toStdString();
        EXPECT_TRUE(plane.hasChannel(DataStorage::chRed));
        EXPECT_FALSE(plane.hasChannel(DataStorage::chCyan));
        EXPECT_EQ(plane.width(), 248);
        EXPECT_FALSE(preview.isNull()); // the half-size development
    }
}

TEST(CrwFormat, ProgressGoesOnAndCancellationStops)
{
    QByteArray bytes = smallFile(small());
    FileFormatCRW format;
    {
        QBuffer buffer(&bytes);
        DataStorage::ProgressData progress;
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        ASSERT_TRUE(format.LoadPlane(&buffer, plane, profile, metadata, nullptr, &progress));
        // The load has to report real progress on a scale that ends at 1.0. Only a range is
        // checked, so the share given to each stage can change without breaking the test.
        EXPECT_GT(progress.done(), 0.4);
        EXPECT_LE(progress.done(), 1.0);
    }
    // Cancelled: the full load, the raw data and the half-size thumbnail
    // stop with "Canceled by user".
    for (int entry = 0; entry < 3; ++entry) {
        QBuffer buffer(&bytes);
        DataStorage::ProgressData progress;
        // Cancelled before the load starts, so each entry point must look at the progress object
        // at least once on its way and give up.
        progress.setCanceled();
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        QImage image;
        // The third entry relies on small() having no embedded JPEG: the thumbnail then has to be
        // developed, and that is the work the cancellation must stop.
        const bool ok = entry == 0   ? format.LoadPlane(&buffer, plane, profile, metadata, nullptr, &progress)
                        : entry == 1 ? format.LoadRawData(&buffer, plane, profile, metadata, &progress)
                                     : format.LoadThumbnail(&buffer, image, 64, &progress);
        EXPECT_FALSE(ok) << entry;
        EXPECT_EQ(format.ErrorText(), QStringLiteral("Canceled by user")) << entry;
        // The kind lets a caller tell a cancellation from a damaged file without comparing message
        // texts, so both are checked.
        EXPECT_EQ(format.LastErrorKind(), ErrorKind::Canceled) << entry;
    }
}

} // namespace CrwFormat
