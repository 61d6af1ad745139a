// The Fujifilm, Panasonic and Samsung format objects: identity, the
// identification of each file kind, the refused saving, and the loading
// entries on generated RW2 and SRW files (developed plane, sensor data,
// metadata, image information, previews, cancellation, damaged files).

#include "document/fileformat/formats/raf/FileFormatRaf.h"
#include "document/fileformat/formats/rw2/FileFormatRw2.h"
#include "document/fileformat/formats/srw/FileFormatSRW.h"
#include "document/fileformat/formats/tests/CameraRawTestSupport.h"
#include "document/fileformat/formats/tests/CameraRawWriter.h"

#include "datastorage/PixelExchange.h"
#include "datastorage/ProgressData.h"

#include <QBuffer>
#include <QCoreApplication>

namespace CameraRawFormatsTests {

using namespace CameraRawTests;
using CameraRawTesting::Rw2Options;
using CameraRawTesting::SrwOptions;
using CameraRawTesting::WriteRw2;
using CameraRawTesting::WriteSrw;

namespace {

// The seed picks the sample values, while width, height and bits come from the same options as the
// file, so the mosaic fits the header written around it. A test that needs the samples for
// comparison builds the mosaic itself.
std::vector<unsigned char> rw2File(Rw2Options o = Rw2Options(), unsigned seed = 21)
{
    std::vector<unsigned short> s = TestMosaic(o.width, o.height, o.bits, seed);
    return WriteRw2(s, o);
}

std::vector<unsigned char> srwFile(SrwOptions o = SrwOptions(), unsigned seed = 22)
{
    return WriteSrw(TestMosaic(o.width, o.height, o.bits, seed), o);
}

// The picture comes from an external converter that writes the JPEG to its standard output. A
// failed run is only recorded by EXPECT_TRUE and the bytes are still returned, perhaps empty, so
// the preview tests assert the tool's presence first.
std::vector<unsigned char> jpeg(int w, int h)
{
    bool ok = false;
    const QByteArray bytes = runTool(kConvert, {"-size", QString("%1x%2").arg(w).arg(h), "gradient:red-blue",
                                                "-quality", "80", "jpg:-"},
                                     &ok);
    EXPECT_TRUE(ok);
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

// An absent section gives an invalid QVariant instead of a null dereference. toInt() on that is 0
// and toString() is empty, so a missing section shows up as a failed comparison and the isValid()
// checks can be made without asking for the section first.
QVariant value(const shared_ptr<MetaData>& metadata, const char* section, const char* name)
{
    const shared_ptr<MetaDataSection>& s = metadata->GetSection(section);
    return s ? s->GetValue(name) : QVariant();
}

} // namespace

// One table drives the same checks over the three formats. Extension and filter are compared as C
// strings, by content and not by pointer.
TEST(CameraRawFormats, IdentitiesAndNoSaving)
{
    struct {
        std::function<FileFormatBase*()> make;
        const char* extension;
        const char* filter;
        eFileType type;
        int caps;
    } cases[] = {
        {[] { return new FileFormatRaf; }, "raf", "Fujifilm raw format(*.raf)", ftRAF, 8},
        {[] { return new FileFormatRw2; }, "rw2", "Panasonic raw format(*.rw2 *.raw)", ftRW2, 8},
        {[] { return new FileFormatSRW; }, "srw", "Samsung raw format(*.srw)", ftSRW, 0},
    };
    for (const auto& c : cases) {
        std::unique_ptr<FileFormatBase> f(c.make());
        EXPECT_STREQ(f->Extension(), c.extension);
        EXPECT_STREQ(f->SupportedExtensions(), c.filter);
        EXPECT_EQ(f->FileFormatType(), c.type);
        EXPECT_EQ(int(f->BaseCaps()), c.caps);
        EXPECT_EQ(f->Priority(), 0);
        EXPECT_EQ(f->MaxImageDimension(), 4294967295u);
        EXPECT_FALSE(f->BaseCaps().testFlag(bcCanSave));
        EXPECT_FALSE(f->CreateSaveOptions(DataStorage::csRGB, DataStorage::ChannelType_u16, ISize(8, 8),
                                          BaseCapsFlags(), LostFeaturesFlags()));
        EXPECT_FALSE(f->CreateNativeSaveOptions(DataStorage::csRGB, DataStorage::ChannelType_u16, ISize(8, 8),
                                                BaseCapsFlags(), LostFeaturesFlags()));
        // Both arguments are null here, so the refusal has to come before the options or the
        // device are used.
        EXPECT_FALSE(f->Save(SaveOptionsPtr(), nullptr));
    }
}

// Each case gives a format object some bytes and expects a plain yes or no. The negative SRW cases
// start from one valid file and spoil a single condition each, which shows that every one of them
// is needed.
TEST(CameraRawFormats, Identification)
{
    // An SRW candidate: make, EXIF pointer and maker note.
    const std::vector<unsigned char> srw = srwFile();
    // Overwrites as many bytes as the new text has, at the first match only, so the file keeps its
    // length and all offsets stored in it still point to the right places.
    auto mutated = [&srw](const char* from, const char* to) {
        QByteArray b = Bytes(srw);
        const int at = b.indexOf(from);
        EXPECT_GE(at, 0);
        b.replace(at, int(std::strlen(to)), to);
        return b;
    };
    QByteArray noExif = Bytes(srw);
    {
        // The EXIF pointer entry of IFD0 renamed (tag 34665 -> 34666).
        const unsigned ifd0 = 8;
        // The count of directory entries is a 16-bit little-endian number, low byte first. The
        // casts matter: where char is signed, a byte such as 0x87 would read as negative.
        const unsigned n = static_cast<unsigned char>(noExif[ifd0]) | static_cast<unsigned char>(noExif[ifd0 + 1]) << 8;
        for (unsigned i = 0; i < n; ++i) {
            // Entries of 12 bytes follow the 2-byte count, so with the directory at 8 they start
            // at 10, 22, 34 and so on.
            const int e = int(ifd0 + 2 + 12 * i);
            // Tag 34665 is 0x8769, stored as 69 87. Raising the low byte to 6A makes it 34666 and
            // leaves the entry's type, count and value as they were.
            if (static_cast<unsigned char>(noExif[e]) == 0x69 && static_cast<unsigned char>(noExif[e + 1]) == 0x87)
                noExif[e] = 0x6A;
        }
    }
    // Byte strings with zeros inside are given an explicit length, as they would otherwise end at
    // the first zero. The cut SRW keeps 40 bytes: the header, the entry count, two whole entries
    // (10 to 33) and six bytes of the third.
    struct {
        const char* name;
        std::function<FileFormatBase*()> make;
        QByteArray bytes;
        bool yes;
    } cases[] = {
        {"RAF", [] { return new FileFormatRaf; }, QByteArray("FUJIFILMCCD-RAW 0201"), true},
        {"RAF, 7 bytes", [] { return new FileFormatRaf; }, QByteArray("FUJIFIL"), false},
        {"RW2 II", [] { return new FileFormatRw2; }, Bytes(rw2File()), true},
        {"RW2 MM", [] { return new FileFormatRw2; }, QByteArray("MM\x00\x55\x00\x00\x00\x08", 8), true},
        {"TIFF as RW2", [] { return new FileFormatRw2; }, QByteArray("II\x2A\x00\x08\x00\x00\x00", 8), false},
        {"SRW", [] { return new FileFormatSRW; }, Bytes(srw), true},
        {"SRW, make in other letters", [] { return new FileFormatSRW; }, mutated("SAMSUNG", "Samsung"), false},
        {"SRW, no EXIF pointer", [] { return new FileFormatSRW; }, noExif, false},
        {"SRW cut in IFD0", [] { return new FileFormatSRW; }, Bytes(srw).left(40), false},
        {"RW2 as SRW", [] { return new FileFormatSRW; }, Bytes(rw2File()), false},
    };
    // The reference is not const because QBuffer takes a pointer to a modifiable byte array.
    for (auto& c : cases) {
        std::unique_ptr<FileFormatBase> f(c.make());
        QBuffer buffer(&c.bytes); // closed: the test opens it read-only
        EXPECT_EQ(f->CanLoadFile(&buffer), c.yes) << c.name;
        // Checked for refused files too: after either answer the device is left open for reading
        // only.
        EXPECT_TRUE(buffer.isReadable() && !buffer.isWritable()) << c.name;
        if (!c.yes) {
            // The expected text goes through the same translation context, so the comparison does
            // not depend on the language in use.
            EXPECT_EQ(f->ErrorText(), QCoreApplication::translate("FileFormat", "Bad File Format")) << c.name;
        }
        // A null device says no and leaves the error text as it was.
        f->SetError(ErrorKind::Generic, "before");
        EXPECT_FALSE(f->CanLoadFile(nullptr));
        EXPECT_EQ(f->ErrorText(), QString("before"));
    }
    // The structures refuse a null device and a file of another kind.
    QByteArray jpegBytes = Bytes(jpeg(16, 16));
    QBuffer jpegBuffer(&jpegBytes);
    jpegBuffer.open(QIODevice::ReadOnly);
    // Turns the outcome of a constructor into text: the message of a FileFormatError, or an empty
    // string when nothing was thrown. Any other exception type passes through and fails the test.
    auto message = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const FileFormatError& e) {
            return e.message();
        }
        return QString();
    };
    EXPECT_EQ(message([&] { Rw2FileStruct s(&jpegBuffer); }), "Can not create Rw2FileStruct!");
    EXPECT_EQ(message([&] { SrwFileStruct s(&jpegBuffer); }), "Can not create SrwFileStruct!");
    EXPECT_EQ(message([&] { Rw2FileStruct s(nullptr); }), "Can not create Rw2FileStruct!");
    EXPECT_EQ(message([&] { RafFileStruct s(nullptr); }), "Can not create RafFileStruct!");
    // The empty string means no exception: this constructor does not look at the signature, so
    // telling a RAF file from others is left to CanLoadFile.
    EXPECT_EQ(message([&] { RafFileStruct s(&jpegBuffer); }), QString()); // any bytes will do
}

// Eight loads: two formats, upright and turned, with and without the raw data kept. One format
// object serves both settings of keepRaw, so the second call to SetLoadingCapabilities has to
// replace the first.
TEST(CameraRawFormats, DevelopedLoadOfRw2AndSrw)
{
    for (int kind = 0; kind < 2; ++kind) {
        for (const int orientation : {1, 6}) {
            Rw2Options r;
            r.orientation = orientation;
            SrwOptions s;
            s.orientation = orientation;
            QByteArray bytes = Bytes(kind == 0 ? rw2File(r) : srwFile(s));
            // The cast gives both branches a common type; pointers to two sibling classes have
            // none of their own.
            std::unique_ptr<FileFormatBase> format(kind == 0 ? static_cast<FileFormatBase*>(new FileFormatRw2)
                                                             : new FileFormatSRW);
            const char* tag = kind == 0 ? "RW2" : "SRW";
            for (const bool keepRaw : {false, true}) {
                format->SetLoadingCapabilities(keepRaw ? LoadCapabilities(lcRawProcessing) : LoadCapabilities());
                QBuffer buffer(&bytes);
                PixelPlane plane;
                PixelPlane::ProfilePtr profile;
                shared_ptr<MetaData> metadata(new MetaData);
                QImage preview;
                ASSERT_TRUE(format->LoadPlane(&buffer, plane, profile, metadata, &preview, nullptr))
                    << tag << ": " << format->ErrorText().toStdString();
                // The active area, turned by the orientation.
                const int w = kind == 0 ? 448 : 256 - 16, h = kind == 0 ? 64 : 192 - 6;
                // Orientation 6 is a quarter turn, so the sides swap: RW2 goes from 448 x 64 to 64
                // x 448, SRW from 240 x 186 to 186 x 240.
                EXPECT_EQ(plane.width(), orientation == 6 ? h : w) << tag;
                EXPECT_EQ(plane.height(), orientation == 6 ? w : h) << tag;
                EXPECT_TRUE(plane.hasChannel(DataStorage::chAlpha));
                EXPECT_EQ(plane.channelType(DataStorage::chRed), DataStorage::ChannelType_u16);
                ASSERT_TRUE(profile);
                EXPECT_EQ(value(metadata, "/TMP/FileHints", "FileFormat").toString(), QString(tag));
                EXPECT_EQ(value(metadata, "/STD", "Width").toInt(), plane.width());
                EXPECT_EQ(value(metadata, "/STD", "Height").toInt(), plane.height());
                // The file's orientation is still recorded, although the plane has already been
                // turned by it.
                EXPECT_EQ(value(metadata, "/TMP/FILTER_Raw", "Orientation").toInt(), orientation);
                // The raw picture and its tone curve are stored only when raw processing was asked
                // for; the orientation above is there in both cases.
                EXPECT_EQ(value(metadata, "/TMP/FILTER_Raw", "rawData").isValid(), keepRaw) << tag;
                EXPECT_EQ(value(metadata, "/TMP/FILTER_Raw", "ToneCurve").isValid(), keepRaw) << tag;
                if (keepRaw) {
                    const PixelPlane raw = value(metadata, "/TMP/FILTER_Raw", "rawData").value<PixelPlane>();
                    // The kept float picture is turned as well, since its width matches the
                    // developed plane and not the sensor.
                    EXPECT_EQ(raw.width(), plane.width());
                    EXPECT_EQ(raw.channelType(DataStorage::chRed), DataStorage::ChannelType_float);
                }
                // The SRW generator writes no preview: its preview stays empty.
                EXPECT_EQ(preview.isNull(), kind == 1) << tag;
                if (kind == 0) {
                    // The limit applies to the longer side, so it holds for both orientations; the
                    // plane itself is 448 long.
                    EXPECT_LE(std::max(preview.width(), preview.height()), 160);
                }
            }
        }
    }
}

// One small file with orientation 6 goes through three entries that treat the turn differently:
// the sensor data stays 40 x 30, while the metadata and the image information report 30 x 40.
TEST(CameraRawFormats, SensorDataAndMetadataEntries)
{
    Rw2Options o;
    o.orientation = 6;
    o.compression = 1;
    o.compressionParam = -1;
    o.width = 40;
    o.height = 30;
    o.bits = 12;
    // The samples are kept beside the file because the expected plane values are worked out from
    // them below.
    std::vector<unsigned short> s = TestMosaic(o.width, o.height, o.bits, 31);
    QByteArray bytes = Bytes(WriteRw2(s, o));
    FileFormatRw2 format;
    QBuffer buffer(&bytes);
    PixelPlane plane;
    PixelPlane::ProfilePtr profile(DefaultProfile(DataStorage::csRGB));
    // A second handle to the starting profile, to show afterwards that the load did not put
    // another one in its place.
    const PixelPlane::ProfilePtr before = profile;
    shared_ptr<MetaData> metadata(new MetaData);
    ASSERT_TRUE(format.LoadRawData(&buffer, plane, profile, metadata, nullptr)) << format.ErrorText().toStdString();
    EXPECT_EQ(profile, before); // left alone
    EXPECT_EQ(plane.width(), 40); // not turned
    EXPECT_EQ(plane.height(), 30);
    EXPECT_EQ(plane.channelType(DataStorage::chRed), DataStorage::ChannelType_float);
    EXPECT_EQ(value(metadata, "/STD", "Width").toInt(), 40);
    EXPECT_EQ(value(metadata, "/TMP/FILTER_Raw", "Orientation").toInt(), 6);
    EXPECT_TRUE(value(metadata, "/TMP/FILTER_Raw", "ToneCurve").isValid());
    EXPECT_TRUE(value(metadata, "/TMP/FILTER_Raw", "ColorMatrix1").isValid());
    // Each site: (min(v, white) - black) / white in its colour's channel
    // (black 143, 145, 141 for R, G, B; RGGB).
    std::vector<float> rgb(std::size_t(40 * 30 * 3));
    // The row stride is 480 bytes: 40 pixels of three 4-byte floats.
    DataStorage::getData(plane, plane.rect(), rgb.data(), 40 * 12,
                         DataStorage::PixelFormat(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, false),
                                                  DataStorage::ChannelType_float));
    const float black[3] = {143, 145, 141};
    // Steps of 7 and 5 are odd, so the sampled sites fall on even and odd rows and columns, and
    // all three colours get checked.
    for (int y = 0; y < 30; y += 7)
        for (int x = 0; x < 40; x += 5) {
            // For RGGB the sum of the parities is the channel: 0 at even row and column (red), 1
            // where just one is odd (green), 2 where both are (blue).
            const int c = (y & 1) + (x & 1);
            const float v = float(s[std::size_t(y * 40 + x)]);
            // A red sample of 1000 gives (1000 - 143) / 4095, about 0.209, and one of 100 lies
            // below the black and gives 0. Division is by the white level itself, not by white
            // minus black, so full scale stays a little under 1.
            EXPECT_NEAR(rgb[std::size_t((y * 40 + x) * 3 + c)], std::max(0.0f, (v - black[c]) / 4095.0f), 1e-6)
                << x << "," << y;
        }
    // Metadata alone: the size turned for orientation 6; no metadata object, no answer.
    QBuffer again(&bytes);
    shared_ptr<MetaData> info(new MetaData);
    // An entry set beforehand must survive: LoadMetaInfo adds to the object it is given and does
    // not clear it.
    info->rwGetSection("/Other")->SetValue("Kept", 1);
    ASSERT_TRUE(format.LoadMetaInfo(&again, info));
    EXPECT_EQ(value(info, "/STD", "Width").toInt(), 30);
    EXPECT_EQ(value(info, "/STD", "Height").toInt(), 40);
    EXPECT_EQ(value(info, "/Other", "Kept").toInt(), 1);
    EXPECT_FALSE(value(info, "/TMP/FILTER_Raw", "ToneCurve").isValid());
    EXPECT_EQ(value(info, "/TMP/IFD0", "Model").toString(), QString("DMC-T1"));
    shared_ptr<MetaData> none;
    EXPECT_FALSE(format.LoadMetaInfo(&again, none));
    ImageInfoStruct ii;
    // The buffer is already open and has been read from, with no rewind in between, so the entry
    // has to find the start of the file on its own.
    ASSERT_TRUE(format.GetImageInfo(&again, ii));
    EXPECT_EQ(ii.width, 30);
    EXPECT_EQ(ii.height, 40);
    // This is the sensor's depth, not the 16 bits of a developed plane.
    EXPECT_EQ(ii.bitsPerSample, 12);
}

TEST(CameraRawFormats, Rw2Previews)
{
    ASSERT_TRUE(toolsPresent({kConvert}));
    Rw2Options o;
    o.jpeg = jpeg(1920, 1080);
    QByteArray bytes = Bytes(rw2File(o));
    FileFormatRw2 format;
    QBuffer buffer(&bytes);
    const std::list<ISize> sizes = format.GetThumbnailSizes(&buffer);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes.front(), ISize(1920, 1080));
    // The decoder's own reduction: the coarsest that still reaches the size.
    for (const auto& c : {std::make_pair(160u, ISize(240, 135)), std::make_pair(300u, ISize(480, 270)),
                          std::make_pair(3000u, ISize(1920, 1080))}) {
        // The structure is built directly on the buffer that GetThumbnailSizes opened and read, so
        // the position is put back to the start here.
        buffer.seek(0);
        Rw2FileStruct rw2(&buffer);
        PContainerNode root;
        ASSERT_TRUE(rw2.ReadMetaData(root));
        PixelPlane plane;
        // The preview can be reduced to 1/2, 1/4 or 1/8. For 160, an eighth of 1920 is 240 and
        // suffices; for 300 it is too small, so a quarter, 480, is taken; 3000 is out of reach and
        // gives the full size.
        ASSERT_TRUE(rw2.LoadThumbnail(root, plane, c.first, nullptr));
        EXPECT_EQ(plane.size(), c.second) << c.first;
    }
    QImage image;
    ASSERT_TRUE(format.LoadThumbnail(&buffer, image, 160, nullptr));
    // The format's entry scales on to the size asked for, 160 x 90, where the structure stops at
    // the decoder's 240 x 135.
    EXPECT_EQ(image.size(), QSize(160, 90));
    // A damaged preview, and none: the half-size development.
    for (const bool damaged : {true, false}) {
        Rw2Options p;
        p.orientation = 8;
        if (damaged) {
            // The damaged JPEG keeps its two-byte start marker and gets an end marker at 100, with
            // filler between them, so it looks like a JPEG at its start but holds no usable
            // header. The fill stops short of byte 100 to leave the end marker in place.
            p.jpeg = o.jpeg;
            p.jpeg.resize(200);
            p.jpeg[100] = 0xFF;
            p.jpeg[101] = 0xD9;
            std::fill(p.jpeg.begin() + 2, p.jpeg.begin() + 100, 0x55);
        }
        QByteArray b = Bytes(rw2File(p));
        QBuffer d(&b);
        const std::list<ISize> half = format.GetThumbnailSizes(&d);
        ASSERT_EQ(half.size(), 1u);
        // Half of 448 x 64, listed as the sensor lies; only the loaded picture below is turned.
        // The list and the picture therefore have swapped sides for orientation 8.
        EXPECT_EQ(half.front(), ISize(224, 32)) << damaged;
        QImage small;
        // A request of 4000 is far above what there is, and the picture is not enlarged to meet
        // it.
        ASSERT_TRUE(format.LoadThumbnail(&d, small, 4000, nullptr)) << format.ErrorText().toStdString();
        EXPECT_EQ(small.size(), QSize(32, 224)) << damaged; // turned by the orientation
    }
}

TEST(CameraRawFormats, SrwPreviews)
{
    ASSERT_TRUE(toolsPresent({kConvert}));
    SrwOptions o;
    o.preview0 = jpeg(1024, 768);
    o.preview1 = jpeg(160, 120);
    QByteArray bytes = Bytes(srwFile(o));
    FileFormatSRW format;
    QBuffer buffer(&bytes);
    const std::list<ISize> sizes = format.GetThumbnailSizes(&buffer);
    // std::list compares in order, so this also fixes that the first preview is listed before the
    // second.
    EXPECT_EQ(sizes, (std::list<ISize>{ISize(1024, 768), ISize(160, 120)}));
    for (const auto& c : {std::make_pair(100u, ISize(160, 120)), std::make_pair(160u, ISize(160, 120)),
                          std::make_pair(300u, ISize(512, 384)), std::make_pair(2000u, ISize(1024, 768))}) {
        buffer.seek(0);
        SrwFileStruct srw(&buffer);
        PContainerNode root;
        ASSERT_TRUE(srw.ReadMetaData(root));
        PixelPlane plane;
        // The smaller preview is used while it reaches the size: 100 and 160 both give 160 x 120.
        // For 300 the larger one is halved to 512 x 384, as a quarter would be only 256 wide; 2000
        // gives it whole.
        ASSERT_TRUE(srw.LoadThumbnail(root, plane, c.first, nullptr));
        EXPECT_EQ(plane.size(), c.second) << c.first;
    }
    // A corrupt first preview is left out of the list.
    SrwOptions bad = o;
    // 300 equal bytes without a JPEG start marker. The second preview is untouched and must still
    // be found.
    bad.preview0.assign(300, 0x11);
    QByteArray b = Bytes(srwFile(bad));
    QBuffer d(&b);
    EXPECT_EQ(format.GetThumbnailSizes(&d), (std::list<ISize>{ISize(160, 120)}));
}

TEST(CameraRawFormats, CancellationAndDamagedFiles)
{
    const QByteArray rw2 = Bytes(rw2File()), srw = Bytes(srwFile());
    for (const QByteArray& file : {rw2, srw}) {
        std::unique_ptr<FileFormatBase> format(file == rw2 ? static_cast<FileFormatBase*>(new FileFormatRw2)
                                                           : new FileFormatSRW);
        QByteArray bytes = file;
        QBuffer buffer(&bytes);
        DataStorage::ProgressData progress;
        // Canceled before the load begins, so the load must notice it by itself and report the
        // cancellation, not a damaged file.
        progress.setCanceled(true);
        PixelPlane plane;
        PixelPlane::ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        EXPECT_FALSE(format->LoadPlane(&buffer, plane, profile, metadata, nullptr, &progress));
        EXPECT_EQ(format->ErrorText(), QCoreApplication::translate("FileFormat", "Canceled by user"));
        // Cut at every length in steps: loads or fails, never more.
        for (int n = 8; n < file.size(); n += std::max(7, file.size() / 97)) {
            // The step grows with the file, so there are roughly a hundred cuts at most: 50000
            // bytes give steps of 515.
            QByteArray cut = file.left(n);
            QBuffer b(&cut);
            PixelPlane p;
            // The result is ignored on purpose, since a late cut may still load. What fails here
            // is a crash or an exception that escapes, and the same format object must cope with
            // every cut in turn.
            format->LoadPlane(&b, p, profile, metadata, nullptr, nullptr);
            QBuffer c(&cut);
            format->GetThumbnailSizes(&c);
        }
    }
    // Margins beyond the sensor are a damaged file, not a wrapped size.
    Rw2Options wide;
    wide.model = "DMC-GH2"; // right margin 210
    wide.compression = 1;
    wide.compressionParam = -1;
    // With 210 columns taken off, at least 211 are needed to leave one. An unsigned 200 - 210
    // would wrap to a huge width, so the range is checked first and the message names it.
    wide.width = 200;
    wide.height = 20;
    QByteArray bytes = Bytes(rw2File(wide));
    QBuffer buffer(&bytes);
    FileFormatRw2 format;
    PixelPlane plane;
    PixelPlane::ProfilePtr profile;
    shared_ptr<MetaData> metadata(new MetaData);
    EXPECT_FALSE(format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr));
    EXPECT_EQ(format.ErrorText(), QStringLiteral("Damaged file! The tag SensorWidth holds 200, outside 211 to 65535."));
    // A row table longer than the file's rows.
    SrwOptions rows;
    rows.rowTable = true;
    rows.height = 8;
    QByteArray table = Bytes(srwFile(rows));
    // The directory entry as stored: tag 0xA011 low byte first, type 4, count 1. Its value follows
    // directly, at offset 8 from the match.
    const QByteArray length = QByteArray::fromRawData("\x11\xA0\x04\x00\x01\x00\x00\x00", 8); // 40977 LONG 1
    const int at = table.indexOf(length);
    // Fatal, because a missing match gives -1 and the patch below would then overwrite the start
    // of the file.
    ASSERT_GE(at, 0);
    // At four bytes per row, 64 bytes describe 16 rows where the picture has 8. The value is
    // little-endian, so the low byte is set here and the next one cleared.
    table[at + 8] = 0x40; // 0x40 bytes: 16 rows
    table[at + 9] = 0;
    QBuffer t(&table);
    FileFormatSRW srwFormat;
    EXPECT_FALSE(srwFormat.LoadPlane(&t, plane, profile, metadata, nullptr, nullptr));
    EXPECT_EQ(srwFormat.ErrorText(), QCoreApplication::translate("FileFormat", "Damaged file!"));
}

} // namespace CameraRawFormatsTests
