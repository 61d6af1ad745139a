// The metadata markers and thumbnails of JPEG files: what exiftool reports
// of files we write, what we make of files exiftool tagged, and the limits of
// the marker sizes.

#include "document/fileformat/formats/jpeg/FileFormatJpeg.h"
#include "document/fileformat/formats/jpeg/JpegMarkerWriter.h"
#include "document/fileformat/formats/Software.h"
#include "Tools.h"

#include "cmm/CIE.h"
#include "cmm/cGammaTable.h"
#include "cmm/cProfile.h"
#include "datastorage/DataChannel.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

using namespace FormatTests;
using DataStorage::Channel;

namespace {

const std::vector<Channel> kMetadataRgb = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue};

// An RGB plane of one colour.
PixelPlane solidPlane(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    PixelPlane plane(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, false), DataStorage::ChannelType_u8,
                     ISize(w, h), ProfilePtr());
    PlaneRowWriter writer(plane, kMetadataRgb, 1);
    for (int y = 0; y < h; ++y) {
        std::uint8_t* row = writer.row();
        for (int x = 0; x < w; ++x) {
            row[3 * x] = r;
            row[3 * x + 1] = g;
            row[3 * x + 2] = b;
        }
        writer.commit();
    }
    return plane;
}

// An RGB profile of our own, so the round trip has one that is no default.
ProfilePtr ownRgbProfile()
{
    CMM::sCIExyY white(0.3457f, 0.3585f, 1.0f);
    CMM::sCIExyYTriple primaries;
    primaries.Red = CMM::sCIExyY(0.64f, 0.33f, 1.0f);
    primaries.Green = CMM::sCIExyY(0.21f, 0.71f, 1.0f);
    primaries.Blue = CMM::sCIExyY(0.15f, 0.06f, 1.0f);
    const float gamma = 2.2f;
    CMM::cGammaTable curve;
    curve.Build(256, 1, &gamma);
    const CMM::cGammaTable curves[3] = {curve, curve, curve};
    return CMM::cProfile::CreateRGB(&white, &primaries, curves);
}

SaveOptionsPtr jpegOptions(const FileFormatJpeg& format, ColorSpace cs, BaseCapsFlags used)
{
    SaveOptionsPtr options = format.CreateNativeSaveOptions(cs, DataStorage::ChannelType_u8, Detail::SizeT<int>(1, 1),
                                                            BaseCapsFlags(bcProfile | bcExif), LostFeaturesFlags());
    options->SetUsedProfile(bool(used & bcProfile));
    options->SetUsedExif(bool(used & bcExif));
    static_cast<FileSaveOptionsJpeg*>(options.get())->quality = 95;
    return options;
}

bool saveTo(const FileFormatJpeg& format, const SaveOptionsPtr& options, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    options->device = &file;
    const bool ok = format.Save(options, nullptr);
    options->device = nullptr;
    return ok;
}

// exiftool's JSON of one file (group names of family 1).
QJsonObject exif(const QString& path, QStringList args = {})
{
    args.prepend(QStringLiteral("-G1"));
    args.prepend(QStringLiteral("-j"));
    args << path;
    const QJsonDocument doc = QJsonDocument::fromJson(runTool(kExiftool, args));
    return doc.array().at(0).toObject();
}

QStringList groupTags(const QJsonObject& tags, const QString& group)
{
    QStringList names;
    for (auto it = tags.begin(); it != tags.end(); ++it)
        if (it.key().startsWith(group + QLatin1Char(':')))
            names << it.key().mid(group.size() + 1);
    names.sort();
    return names;
}

class JpegMetadata : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(toolsPresent({kExiftool, kDjpeg}));
        dir.reset(workDir());
    }
    QString file(const char* name) const { return dir->filePath(QLatin1String(name)); }
    // A JPEG of our own writer with an own profile and no metadata.
    void writePlain(const QString& path, const PixelPlane& plane)
    {
        FileFormatJpeg format;
        SaveOptionsPtr options = jpegOptions(format, DataStorage::csRGB, BaseCapsFlags(bcProfile | bcExif));
        options->plane = plane;
        ASSERT_TRUE(saveTo(format, options, path)) << format.ErrorText().toStdString();
    }
    // Loads a file with its profile and metadata and writes them again.
    void loadAndSave(const QString& from, const QString& to, int& width)
    {
        FileFormatJpeg format;
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata = shared_ptr<MetaData>(new MetaData);
        {
            QFile in(from);
            ASSERT_TRUE(format.LoadPlane(&in, plane, profile, metadata, nullptr, nullptr))
                << format.ErrorText().toStdString();
        }
        ASSERT_TRUE(profile);
        width = plane.width();
        plane.setProfile(profile);
        SaveOptionsPtr options = jpegOptions(format, DataStorage::csRGB, BaseCapsFlags(bcProfile | bcExif));
        options->plane = plane;
        options->metadata = metadata;
        ASSERT_TRUE(saveTo(format, options, to)) << format.ErrorText().toStdString();
    }
    std::unique_ptr<QTemporaryDir> dir;
};

TEST_F(JpegMetadata, TagsOfOurTablesSurviveReadAndWrite)
{
    const QString source = file("source.jpg"), written = file("written.jpg");
    PixelPlane original = solidPlane(120, 80, 200, 120, 40);
    original.setProfile(ownRgbProfile());
    writePlain(source, original);
    runTool(kExiftool,
            {QStringLiteral("-overwrite_original"), QStringLiteral("-Orientation#=6"), QStringLiteral("-Make=Acme"),
             QStringLiteral("-Model=Lumen 7"), QStringLiteral("-ImageDescription=Old bridge"),
             QStringLiteral("-Artist=Ada Byron"), QStringLiteral("-Copyright=(c) Ada"),
             QStringLiteral("-ExposureTime=1/125"), QStringLiteral("-FNumber=5.6"), QStringLiteral("-ISO=200"),
             QStringLiteral("-DateTimeOriginal=2020:05:06 07:08:09"), QStringLiteral("-FocalLength=35"),
             QStringLiteral("-EXIF:Flash#=16"), QStringLiteral("-MeteringMode#=5"),
             QStringLiteral("-ExposureCompensation=-0.7"), QStringLiteral("-GPSLatitude=48.5"),
             QStringLiteral("-GPSLatitudeRef=N"), QStringLiteral("-GPSLongitude=2.25"),
             QStringLiteral("-GPSLongitudeRef=E"), QStringLiteral("-XMP-dc:Title=Bridge at dawn"),
             QStringLiteral("-XMP-dc:Subject=river"), QStringLiteral("-IPTC:ObjectName=Bridge"),
             QStringLiteral("-IPTC:Keywords=river"), QStringLiteral("-IPTC:Keywords=stone"),
             QStringLiteral("-IPTC:City=Paris"), QStringLiteral("-IPTC:By-line=Ada"), source});

    int width = 0;
    ASSERT_NO_FATAL_FAILURE(loadAndSave(source, written, width));
    ASSERT_EQ(width, 80); // turned upright by orientation 6

    const QJsonObject before = exif(source), after = exif(written);
    const char* const same[] = {
        "IFD0:Make", "IFD0:Model", "IFD0:ImageDescription", "IFD0:Artist", "IFD0:Copyright",
        "ExifIFD:ExposureTime", "ExifIFD:FNumber", "ExifIFD:ISO", "ExifIFD:DateTimeOriginal",
        "ExifIFD:FocalLength", "ExifIFD:Flash", "ExifIFD:MeteringMode", "ExifIFD:ExposureCompensation",
        "XMP-dc:Title", "XMP-dc:Subject", "IPTC:ObjectName", "IPTC:Keywords", "IPTC:City", "IPTC:By-line",
        "ICC_Profile:ProfileDescription", "ICC-header:ColorSpaceData", "ICC_Profile:MediaWhitePoint",
        "ICC_Profile:RedMatrixColumn", "ICC_Profile:BlueMatrixColumn"};
    for (const char* tag : same) {
        SCOPED_TRACE(tag);
        ASSERT_TRUE(before.contains(QLatin1String(tag)));
        EXPECT_EQ(after.value(QLatin1String(tag)), before.value(QLatin1String(tag)));
    }
    // What the writer sets itself.
    EXPECT_EQ(after.value(QStringLiteral("IFD0:Orientation")).toString(), QStringLiteral("Horizontal (normal)"));
    EXPECT_EQ(after.value(QStringLiteral("IFD0:Software")).toString(), QLatin1String(NuvelSoftware));
    EXPECT_EQ(after.value(QStringLiteral("ExifIFD:ExifImageWidth")).toInt(), 80);
    EXPECT_EQ(after.value(QStringLiteral("ExifIFD:ExifImageHeight")).toInt(), 120);
    EXPECT_EQ(after.value(QStringLiteral("ExifIFD:ColorSpace")).toString(), QStringLiteral("Uncalibrated"));
    EXPECT_TRUE(after.contains(QStringLiteral("IFD1:ThumbnailImage")));
    // The location is passed on as it was read (it was left out before).
    for (const char* tag : {"GPS:GPSVersionID", "GPS:GPSLatitude", "GPS:GPSLatitudeRef", "GPS:GPSLongitude",
                            "GPS:GPSLongitudeRef"}) {
        SCOPED_TRACE(tag);
        ASSERT_TRUE(before.contains(QLatin1String(tag)));
        EXPECT_EQ(after.value(QLatin1String(tag)), before.value(QLatin1String(tag)));
    }

    // exiftool finds nothing wrong with the structure: at most value
    // alignment and tags that no table of ours holds.
    const QString report = QString::fromUtf8(runTool(
        QStringLiteral("exiftool"), {QStringLiteral("-validate"), QStringLiteral("-warning"), QStringLiteral("-error"),
                                     QStringLiteral("-a"), QStringLiteral("-s3"), written}));
    for (const QString& line : report.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line == QLatin1String("OK") || line.contains(QLatin1String("Warnings")) ||
            line.startsWith(QLatin1String("[minor]")) ||
            line.startsWith(QLatin1String("Missing required")))
            continue;
        ADD_FAILURE() << line.toStdString();
    }

    // And we read back what we wrote.
    FileFormatJpeg format;
    ProfilePtr profile;
    shared_ptr<MetaData> again = shared_ptr<MetaData>(new MetaData);
    QFile back(written);
    PixelPlane plane2;
    ASSERT_TRUE(format.LoadPlane(&back, plane2, profile, again, nullptr, nullptr));
    EXPECT_EQ(plane2.width(), 80);
    EXPECT_EQ(again->GetSection("/TMP/IFD0")->GetValue("Make").toString(), QStringLiteral("Acme"));
}

// A photo turned upright on reading is written with orientation 1, in its
// XMP packet as in its EXIF block, so no reader turns it a second time.
// An EXIF orientation stored as a LONG is read at its whole value: 65542
// is none (the picture stays as stored, 120 x 80) where its low 16 bits
// (6) would turn it; a LONG 6 turns it as the SHORT does. exiftool reads
// the same values.
TEST_F(JpegMetadata, AnOrientationBeyondSixteenBitsIsNone)
{
    const QString source = file("long.jpg");
    writePlain(source, solidPlane(120, 80, 200, 120, 40));
    runTool(kExiftool, {QStringLiteral("-overwrite_original"), QStringLiteral("-Orientation#=6"), source});
    QFile f(source);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray tagged = f.readAll();
    f.close();
    const int base = tagged.indexOf(QByteArray("Exif\0\0", 6)) + 6;
    ASSERT_GT(base, 6);
    const bool big = tagged.mid(base, 2) == "MM";
    auto word = [&](const QByteArray& b, int at) {
        const int hi = static_cast<unsigned char>(b[at]), lo = static_cast<unsigned char>(b[at + 1]);
        return big ? (hi << 8 | lo) : (lo << 8 | hi);
    };
    auto put = [&](QByteArray& b, int at, int n, std::uint32_t v) {
        for (int i = 0; i < n; ++i)
            b[at + i] = char(big ? v >> (8 * (n - 1 - i)) : v >> (8 * i));
    };
    const int ifd = base + (big ? (word(tagged, base + 4) << 16 | word(tagged, base + 6))
                                : (word(tagged, base + 6) << 16 | word(tagged, base + 4)));
    int entry = -1;
    for (int i = 0; i < word(tagged, ifd); ++i)
        if (word(tagged, ifd + 2 + 12 * i) == 274)
            entry = ifd + 2 + 12 * i;
    ASSERT_GT(entry, 0) << "the orientation entry";
    const struct {
        std::uint32_t stored;
        int width, height;
    } cases[] = {{6, 80, 120}, {65535, 120, 80}, {65536, 120, 80}, {65542, 120, 80}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        QByteArray bytes = tagged;
        put(bytes, entry + 2, 2, 4); // LONG
        put(bytes, entry + 4, 4, 1);
        put(bytes, entry + 8, 4, c.stored);
        const QString path = file("long-edited.jpg");
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        out.close();
        EXPECT_EQ(runTool(kExiftool, {QStringLiteral("-n"), QStringLiteral("-s3"), QStringLiteral("-IFD0:Orientation"),
                                      path})
                      .trimmed(),
                  QByteArray::number(c.stored));
        FileFormatJpeg format;
        QBuffer buffer(&bytes);
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        ASSERT_TRUE(format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr))
            << format.ErrorText().toStdString();
        EXPECT_EQ(plane.width(), c.width);
        EXPECT_EQ(plane.height(), c.height);
        ImageInfoStruct info;
        QBuffer again(&bytes);
        ASSERT_TRUE(format.GetImageInfo(&again, info));
        EXPECT_EQ(info.width, c.width);
        EXPECT_EQ(info.height, c.height);
    }
}

TEST_F(JpegMetadata, XmpOrientationOfAnUprightPhotoIsOne)
{
    const QString source = file("turned.jpg"), written = file("upright.jpg");
    writePlain(source, solidPlane(120, 80, 30, 90, 160));
    runTool(kExiftool, {QStringLiteral("-overwrite_original"), QStringLiteral("-Orientation#=6"),
                           QStringLiteral("-XMP-tiff:Orientation#=6"), QStringLiteral("-XMP-dc:Title=Tower"), source});
    ASSERT_EQ(exif(source).value(QStringLiteral("XMP-tiff:Orientation")).toString(),
        QStringLiteral("Rotate 90 CW"));

    int width = 0;
    ASSERT_NO_FATAL_FAILURE(loadAndSave(source, written, width));
    ASSERT_EQ(width, 80);

    const QJsonObject after = exif(written);
    EXPECT_EQ(after.value(QStringLiteral("IFD0:Orientation")).toString(), QStringLiteral("Horizontal (normal)"));
    EXPECT_EQ(after.value(QStringLiteral("XMP-tiff:Orientation")).toString(), QStringLiteral("Horizontal (normal)"));
    EXPECT_EQ(after.value(QStringLiteral("XMP-dc:Title")).toString(), QStringLiteral("Tower"));
}

TEST(JpegXmp, OrientationValuesBecomeOneAndNothingElseChanges)
{
    const struct {
        const char* packet;
        const char* upright;
    } cases[] = {
        {"<rdf:Description tiff:Orientation=\"6\"/>", "<rdf:Description tiff:Orientation=\"1\"/>"},
        {"<d tiff:Orientation = '8' x='2'/>", "<d tiff:Orientation = '1' x='2'/>"},
        {"<tiff:Orientation>3</tiff:Orientation>", "<tiff:Orientation>1</tiff:Orientation>"},
        {"<tiff:Orientation> 12 </tiff:Orientation>", "<tiff:Orientation> 1 </tiff:Orientation>"},
        {"<d tiff:Orientation=\"6\"/><tiff:Orientation>6</tiff:Orientation>",
            "<d tiff:Orientation=\"1\"/><tiff:Orientation>1</tiff:Orientation>"},
        {"<d exif:Orientation=\"6\" tiff:ImageWidth=\"6\"/>", "<d exif:Orientation=\"6\" tiff:ImageWidth=\"6\"/>"},
        {"<d tiff:Orientation=\"six\"/>", "<d tiff:Orientation=\"six\"/>"},
        {"<d tiff:Orientation=\"6/>", "<d tiff:Orientation=\"6/>"},
        {"tiff:Orientation", "tiff:Orientation"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(XmpPacketUpright(QByteArray(c.packet)), QByteArray(c.upright)) << c.packet;
}

// Rows far below the first band of rows: what djpeg decodes of our file is
// the plane, read sample by sample through the channel API.
TEST_F(JpegMetadata, TallPlanesAreWrittenAndReadRowByRow)
{
    const int w = 21, h = 300;
    PixelPlane plane(DataStorage::ChannelSet::standardChannels(DataStorage::csGray, false),
                     DataStorage::ChannelType_u8, ISize(w, h), ProfilePtr());
    std::vector<std::uint8_t> levels(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            levels[std::size_t(y) * w + x] = std::uint8_t(y < 150 ? 40 : 220);
    DataStorage::setData(*plane.channelReadWrite(DataStorage::chGray), IRect(0, 0, w, h), levels.data(), unsigned(w));
    FileFormatJpeg format;
    SaveOptionsPtr options = jpegOptions(format, DataStorage::csGray, BaseCapsFlags(bcProfile));
    options->plane = plane;
    const QString path = file("tall.jpg");
    ASSERT_TRUE(saveTo(format, options, path)) << format.ErrorText().toStdString();
    const Pnm outside = parsePnm(runTool(kDjpeg, {QStringLiteral("-pnm"), path}));
    ASSERT_EQ(outside.height, h);
    for (int y : {10, 100, 200, 290})
        EXPECT_NEAR(static_cast<unsigned char>(outside.data[y * w + 5]), levels[std::size_t(y) * w + 5], 3) << y;

    PixelPlane back;
    ProfilePtr profile;
    shared_ptr<MetaData> none;
    QFile in(path);
    ASSERT_TRUE(format.LoadPlane(&in, back, profile, none, nullptr, nullptr));
    std::vector<std::uint8_t> got(std::size_t(w) * h);
    DataStorage::getData(*back.channelReadOnly(DataStorage::chGray), IRect(0, 0, w, h), got.data(), unsigned(w));
    for (int y : {10, 100, 200, 290})
        EXPECT_EQ(got[std::size_t(y) * w + 5], static_cast<unsigned char>(outside.data[y * w + 5])) << y;
}

// ---- what the writer puts into IFD0, by the metadata and the options

struct Ifd0Case {
    const char* name;
    bool withExif;
    const char* author;
    const char* copyright;
    QStringList ifd0;
};

class JpegIfd0 : public JpegMetadata, public ::testing::WithParamInterface<Ifd0Case> {};

TEST_P(JpegIfd0, HoldsTheWritersEntriesAndOnlyItsOwnDirectories)
{
    const Ifd0Case& c = GetParam();
    FileFormatJpeg format;
    SaveOptionsPtr options = jpegOptions(format, DataStorage::csRGB,
                                         c.withExif ? BaseCapsFlags(bcProfile | bcExif) : BaseCapsFlags(bcProfile));
    options->plane = solidPlane(40, 30, 10, 20, 30);
    auto metadata = shared_ptr<MetaData>(new MetaData);
    metadata->rwGetSection("/STD")->SetValue("Author", QString::fromLatin1(c.author));
    metadata->rwGetSection("/STD")->SetValue("Copyright", QString::fromLatin1(c.copyright));
    metadata->rwGetSection("/STD")->SetValue("CreationDate", QDateTime(QDate(2021, 2, 3), QTime(4, 5, 6)));
    // Directories of the file that was read stay behind.
    metadata->rwGetSection("/TMP/IFD0/GPS")->SetValue("GPSLatitudeRef", QStringLiteral("N"));
    metadata->rwGetSection("/TMP/IFD0/SubIFD0")->SetValue("Make", QStringLiteral("Elsewhere"));
    metadata->rwGetSection("/EXIF")->SetValue("FNumber", 4.0);
    metadata->rwGetSection("/IPTC")->SetValue("City", QStringLiteral("Lyon"));
    options->metadata = metadata;
    const QString path = file("ifd0.jpg");
    ASSERT_TRUE(saveTo(format, options, path)) << format.ErrorText().toStdString();

    const QJsonObject tags = exif(path);
    QStringList expected = c.ifd0;
    expected.sort();
    EXPECT_EQ(groupTags(tags, QStringLiteral("IFD0")), expected);
    EXPECT_TRUE(groupTags(tags, QStringLiteral("GPS")).isEmpty());
    EXPECT_TRUE(groupTags(tags, QStringLiteral("SubIFD")).isEmpty());
    EXPECT_EQ(tags.value(QStringLiteral("IPTC:City")).toString(), QStringLiteral("Lyon"));
    EXPECT_TRUE(tags.contains(QStringLiteral("IFD1:ThumbnailImage")));
    if (c.withExif) {
        EXPECT_EQ(tags.value(QStringLiteral("ExifIFD:FNumber")).toDouble(), 4.0);
        EXPECT_EQ(tags.value(QStringLiteral("ExifIFD:DateTimeOriginal")).toString(),
                  QStringLiteral("2021:02:03 04:05:06"));
        EXPECT_EQ(tags.value(QStringLiteral("ExifIFD:ExifVersion")).toString(), QStringLiteral("0232"));
        EXPECT_EQ(tags.value(QStringLiteral("ExifIFD:ColorSpace")).toString(), QStringLiteral("sRGB"));
    } else {
        EXPECT_TRUE(groupTags(tags, QStringLiteral("ExifIFD")).isEmpty());
    }
}

const QStringList kWriterIfd0 = {QStringLiteral("ModifyDate"), QStringLiteral("Orientation"),
                                 QStringLiteral("ResolutionUnit"), QStringLiteral("Software"),
                                 QStringLiteral("XResolution"), QStringLiteral("YCbCrPositioning"),
                                 QStringLiteral("YResolution")};

INSTANTIATE_TEST_SUITE_P(
    Cases, JpegIfd0,
    ::testing::Values(Ifd0Case{"exifChosen", true, "", "", kWriterIfd0},
                      Ifd0Case{"exifNotChosen", false, "Ada", "(c) Ada",
                               QStringList(kWriterIfd0) << QStringLiteral("Artist") << QStringLiteral("Copyright")}),
    [](const ::testing::TestParamInfo<Ifd0Case>& info) { return std::string(info.param.name); });

TEST(JpegExifColorSpace, FollowsTheProfileDescriptionOrTheColourSpace)
{
    CMM::sCIExyY white(0.3457f, 0.3585f, 1.0f);
    CMM::cGammaTable curve;
    const float gamma = 1.8f;
    curve.Build(256, 1, &gamma);
    const ProfilePtr srgb = CMM::cProfile::Create_sRGB();
    const ProfilePtr gray = CMM::cProfile::CreateGray(&white, &curve);
    EXPECT_EQ(ExifColorSpace(ProfilePtr(), 2), 1u);
    EXPECT_EQ(ExifColorSpace(ProfilePtr(), 1), 65535u);
    EXPECT_EQ(ExifColorSpace(ProfilePtr(), 4), 65535u);
    EXPECT_EQ(ExifColorSpace(srgb, 1), 1u);
    EXPECT_EQ(ExifColorSpace(gray, 2), 65535u);
    EXPECT_EQ(ExifColorSpace(ownRgbProfile(), 2), 65535u);
}

// ---- marker sizes

struct IccCase {
    int size;
    std::vector<int> chunkPayloads;
};

TEST(JpegMarkerSizes, IccProfilesAreCutIntoNumberedChunksOrLeftOut)
{
    const std::vector<IccCase> cases = {
        {0, {}},
        {100, {114}},
        {65519, {65533}},
        {70000, {65533, 4495}},
        {255 * 65519, std::vector<int>(255, 65533)},
        {255 * 65519 + 1, {}}, // the count would not fit its byte
    };
    for (const IccCase& c : cases) {
        SCOPED_TRACE(c.size);
        QByteArray profile(c.size, '\0');
        for (int i = 0; i < c.size; ++i)
            profile[i] = char(i * 7);
        const std::vector<QByteArray> chunks = IccChunks(profile);
        ASSERT_EQ(chunks.size(), c.chunkPayloads.size());
        QByteArray joined;
        for (std::size_t i = 0; i < chunks.size(); ++i) {
            EXPECT_EQ(chunks[i].size(), c.chunkPayloads[i]);
            EXPECT_EQ(chunks[i].left(12), QByteArray("ICC_PROFILE", 12));
            EXPECT_EQ(int(static_cast<unsigned char>(chunks[i][12])), int(i + 1));
            EXPECT_EQ(int(static_cast<unsigned char>(chunks[i][13])), int(chunks.size()));
            joined += chunks[i].mid(14);
        }
        if (!chunks.empty()) {
            EXPECT_EQ(joined, profile);
        }
    }
}

TEST(JpegMarkerSizes, IptcResourceOfOddLengthIsPadded)
{
    auto metadata = shared_ptr<MetaData>(new MetaData);
    metadata->rwGetSection("/IPTC")->SetValue("ObjectName", QString(96, QLatin1Char('n')));
    const QByteArray payload = IptcPayload(metadata);
    // (the character set 1:90 = ESC % G, 8 bytes, and the name, 101)
    ASSERT_EQ(payload.size(), 136); // 14 + 4 + 2 + 2 + 4 + 8 + 101 + 1
    EXPECT_EQ(payload.left(26), QByteArray("Photoshop 3.0\0" "8BIM\x04\x04\0\0\0\0\0\x6d", 26));
    EXPECT_EQ(payload.mid(26, 8), QByteArray("\x1c\x01\x5a\x00\x03\x1b%G", 8));
    EXPECT_EQ(payload.mid(34, 5), QByteArray("\x1c\x02\x05\x00\x60", 5));
    EXPECT_EQ(payload.at(135), '\0');
    EXPECT_TRUE(IptcPayload(shared_ptr<MetaData>(new MetaData)).isEmpty());
}

TEST_F(JpegMetadata, TooLongExifIsLeftOutAndTooLongIptcFailsTheSave)
{
    FileFormatJpeg format;
    // A user comment that cannot fit one marker: the file has no EXIF block
    // but keeps its IPTC records and profile.
    {
        SaveOptionsPtr options = jpegOptions(format, DataStorage::csRGB, BaseCapsFlags(bcProfile | bcExif));
        options->plane = solidPlane(32, 32, 90, 90, 90);
        auto metadata = shared_ptr<MetaData>(new MetaData);
        metadata->rwGetSection("/EXIF")->SetValue("UserComment", QByteArray(70000, 'c'));
        metadata->rwGetSection("/IPTC")->SetValue("City", QStringLiteral("Lyon"));
        options->metadata = metadata;
        const QString path = file("longexif.jpg");
        ASSERT_TRUE(saveTo(format, options, path)) << format.ErrorText().toStdString();
        const QJsonObject tags = exif(path);
        EXPECT_TRUE(groupTags(tags, QStringLiteral("IFD0")).isEmpty());
        EXPECT_TRUE(groupTags(tags, QStringLiteral("ExifIFD")).isEmpty());
        EXPECT_EQ(tags.value(QStringLiteral("IPTC:City")).toString(), QStringLiteral("Lyon"));
        EXPECT_TRUE(tags.contains(QStringLiteral("ICC_Profile:ProfileDescription")));
        EXPECT_EQ(parsePnm(runTool(kDjpeg, {QStringLiteral("-pnm"), path})).width, 32);
    }
    // IPTC records beyond one marker: the save fails, no broken marker.
    {
        SaveOptionsPtr options = jpegOptions(format, DataStorage::csRGB, BaseCapsFlags(bcProfile | bcExif));
        options->plane = solidPlane(32, 32, 90, 90, 90);
        auto metadata = shared_ptr<MetaData>(new MetaData);
        metadata->rwGetSection("/IPTC")->SetValue(
            "Keywords", QVariantList{QString(30000, QLatin1Char('a')), QString(30000, QLatin1Char('b')),
                                     QString(30000, QLatin1Char('c'))});
        options->metadata = metadata;
        EXPECT_FALSE(saveTo(format, options, file("longiptc.jpg")));
        EXPECT_TRUE(format.ErrorText().contains(QLatin1String("Bogus marker length")))
            << format.ErrorText().toStdString();
    }
}

// ---- thumbnails

// Decodes JPEG bytes with our reader.
PixelPlane decodeJpeg(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    FileFormatJpeg format;
    PixelPlane plane;
    ProfilePtr profile;
    shared_ptr<MetaData> none;
    EXPECT_TRUE(format.LoadPlane(&buffer, plane, profile, none, nullptr, nullptr)) << format.ErrorText().toStdString();
    return plane;
}

std::vector<std::uint8_t> pixel(const PixelPlane& plane, int x, int y)
{
    PlaneRowReader rows(plane, kMetadataRgb, 1);
    const std::uint8_t* row = rows.row(y);
    return {row[3 * x], row[3 * x + 1], row[3 * x + 2]};
}

struct ThumbCase {
    int width, height;
    int thumbWidth, thumbHeight;
};

class JpegThumbnailWritten : public JpegMetadata, public ::testing::WithParamInterface<ThumbCase> {};

TEST_P(JpegThumbnailWritten, ExiftoolExtractsItAndItDecodes)
{
    const ThumbCase& c = GetParam();
    FileFormatJpeg format;
    SaveOptionsPtr options = jpegOptions(format, DataStorage::csRGB, BaseCapsFlags(bcProfile | bcExif));
    options->plane = solidPlane(c.width, c.height, 200, 120, 40);
    options->metadata = shared_ptr<MetaData>(new MetaData);
    const QString path = file("thumb.jpg");
    ASSERT_TRUE(saveTo(format, options, path)) << format.ErrorText().toStdString();

    const QByteArray thumb = runTool(kExiftool, {QStringLiteral("-b"), QStringLiteral("-ThumbnailImage"), path});
    ASSERT_FALSE(thumb.isEmpty());
    const QString thumbPath = file("extracted.jpg");
    {
        QFile out(thumbPath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(thumb);
    }
    const Pnm outside = parsePnm(runTool(kDjpeg, {QStringLiteral("-pnm"), thumbPath}));
    EXPECT_EQ(outside.width, c.thumbWidth);
    EXPECT_NEAR(outside.height, c.thumbHeight, 1);
    const PixelPlane plane = decodeJpeg(thumb);
    ASSERT_EQ(plane.width(), outside.width);
    const std::vector<std::uint8_t> p = pixel(plane, plane.width() / 2, plane.height() / 2);
    EXPECT_NEAR(p[0], 200, 4);
    EXPECT_NEAR(p[1], 120, 4);
    EXPECT_NEAR(p[2], 40, 4);

    // Our own reader lists the thumbnail after the main image.
    QFile in(path);
    const std::list<Detail::SizeT<int>> sizes = format.GetThumbnailSizes(&in);
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_EQ(sizes.front(), Detail::SizeT<int>(c.width, c.height));
    EXPECT_EQ(sizes.back(), Detail::SizeT<int>(outside.width, outside.height));
}

INSTANTIATE_TEST_SUITE_P(Sizes, JpegThumbnailWritten,
                         ::testing::Values(ThumbCase{600, 400, 256, 171}, ThumbCase{100, 50, 100, 50},
                                           ThumbCase{256, 256, 256, 256}));

TEST(JpegThumbnail, TransparentPixelsBecomeWhite)
{
    PixelPlane plane(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, true), DataStorage::ChannelType_u8,
                     ISize(20, 10), ProfilePtr());
    PlaneRowWriter writer(plane, {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue, DataStorage::chAlpha},
                          1);
    for (int y = 0; y < 10; ++y) {
        std::uint8_t* row = writer.row();
        for (int x = 0; x < 20; ++x) {
            row[4 * x] = 0;
            row[4 * x + 1] = 0;
            row[4 * x + 2] = 0;
            row[4 * x + 3] = x < 10 ? 0 : 255;
        }
        writer.commit();
    }
    const PixelPlane thumb = decodeJpeg(FileFormatJpeg::MakeThumbnail(plane));
    ASSERT_EQ(thumb.width(), 20);
    ASSERT_EQ(thumb.height(), 10);
    for (int v : pixel(thumb, 2, 5))
        EXPECT_GE(v, 250);
    for (int v : pixel(thumb, 17, 5))
        EXPECT_LE(v, 5);
}

// A 640 x 480 red JPEG whose EXIF block exiftool gave a blue thumbnail.
struct EmbeddedCase {
    const char* name;
    const char* thumbSize; // ImageMagick geometry
    const char* spoil;     // "soi": no start of image; "size": 32767 x 32767 claimed
    unsigned request;
    bool listed;
    bool fromThumbnail;
};

class JpegThumbnailRead : public JpegMetadata, public ::testing::WithParamInterface<EmbeddedCase> {};

TEST_P(JpegThumbnailRead, UsesTheEmbeddedThumbnailWhenItQualifies)
{
    const EmbeddedCase& c = GetParam();
    ASSERT_TRUE(toolsPresent({kConvert}));
    const QString path = file("main.jpg"), thumbPath = file("t.jpg");
    runTool(kConvert, {QStringLiteral("-size"), QStringLiteral("640x480"), QStringLiteral("xc:red"), path});
    const QString geometry = QLatin1String(c.thumbSize);
    runTool(kConvert, {QStringLiteral("-size"), geometry, QStringLiteral("xc:blue"), thumbPath});
    runTool(kExiftool, {QStringLiteral("-overwrite_original"), QStringLiteral("-Make=Acme"),
                                         QStringLiteral("-ThumbnailImage<=") + thumbPath, path});
    QByteArray bytes;
    {
        QFile in(path);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        bytes = in.readAll();
    }
    // The thumbnail sits inside the EXIF block, before the main image.
    const int soi = bytes.indexOf(QByteArray("\xFF\xD8\xFF", 3), 2);
    ASSERT_GT(soi, 2);
    if (std::string(c.spoil) == "soi") {
        bytes[soi] = 'x';
        bytes[soi + 1] = 'y';
    } else if (std::string(c.spoil) == "size") {
        const int sof = bytes.indexOf(QByteArray("\xFF\xC0", 2), soi);
        ASSERT_GT(sof, soi);
        for (int i = 5; i < 9; ++i)
            bytes[sof + i] = i % 2 ? char(0x7F) : char(0xFF);
    }
    FileFormatJpeg format;
    QBuffer buffer(&bytes);
    const std::list<Detail::SizeT<int>> sizes = format.GetThumbnailSizes(&buffer);
    const QStringList thumbSize = geometry.split(QLatin1Char('x'));
    std::list<Detail::SizeT<int>> expected = {Detail::SizeT<int>(640, 480)};
    if (c.listed)
        expected.emplace_back(thumbSize[0].toInt(), thumbSize[1].toInt());
    EXPECT_EQ(sizes, expected);

    buffer.close();
    QImage image;
    ASSERT_TRUE(format.LoadThumbnail(&buffer, image, c.request, nullptr)) << format.ErrorText().toStdString();
    EXPECT_LE(std::max(image.width(), image.height()), int(c.request));
    const QRgb centre = image.pixel(image.width() / 2, image.height() / 2);
    if (c.fromThumbnail) {
        EXPECT_LT(qRed(centre), 40);
        EXPECT_GT(qBlue(centre), 200);
    } else {
        EXPECT_GT(qRed(centre), 200);
        EXPECT_LT(qBlue(centre), 40);
        EXPECT_EQ(std::max(image.width(), image.height()), int(c.request)); // reduced from 1/2
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JpegThumbnailRead,
    ::testing::Values(EmbeddedCase{"smallRequest", "160x120", "", 128, true, true},
                      EmbeddedCase{"largerThanThumbnail", "160x120", "", 256, true, false},
                      EmbeddedCase{"otherOrientation", "120x160", "", 128, false, false},
                      EmbeddedCase{"square", "120x120", "", 100, true, true},
                      EmbeddedCase{"damaged", "160x120", "soi", 128, false, false},
                      EmbeddedCase{"hugeClaimedSize", "160x120", "size", 128, false, false}),
    [](const ::testing::TestParamInfo<EmbeddedCase>& info) { return std::string(info.param.name); });

// The preview of a load comes from a thumbnail of at least 256 pixels.
TEST_F(JpegMetadata, PreviewOfALoadIsTheLargeEnoughThumbnail)
{
    ASSERT_TRUE(toolsPresent({kConvert}));
    const QString path = file("main.jpg"), thumbPath = file("t.jpg");
    runTool(kConvert, {QStringLiteral("-size"), QStringLiteral("640x480"), QStringLiteral("xc:red"), path});
    runTool(kConvert, {QStringLiteral("-size"), QStringLiteral("320x240"), QStringLiteral("xc:blue"), thumbPath});
    runTool(kExiftool, {QStringLiteral("-overwrite_original"), QStringLiteral("-ThumbnailImage<=") + thumbPath, path});
    FileFormatJpeg format;
    PixelPlane plane;
    ProfilePtr profile;
    shared_ptr<MetaData> none;
    QImage preview;
    QFile in(path);
    ASSERT_TRUE(format.LoadPlane(&in, plane, profile, none, &preview, nullptr)) << format.ErrorText().toStdString();
    EXPECT_EQ(plane.width(), 640);
    ASSERT_EQ(preview.width(), 256);
    EXPECT_EQ(preview.height(), 192);
    EXPECT_GT(qBlue(preview.pixel(128, 96)), 200);
    EXPECT_LT(qRed(preview.pixel(128, 96)), 40);
}

TEST(JpegThumbnail, NonJpegGivesNoSizesAndBadFileFormat)
{
    QByteArray bytes("\x89PNG\r\n\x1a\n0000", 12);
    QBuffer buffer(&bytes);
    FileFormatJpeg format;
    EXPECT_TRUE(format.GetThumbnailSizes(&buffer).empty());
    EXPECT_EQ(format.LastErrorKind(), ErrorKind::BadFileFormat);
    QImage image;
    buffer.close();
    EXPECT_FALSE(format.LoadThumbnail(&buffer, image, 128, nullptr));
}

} // namespace

namespace {

// A TIFF block of `entries` BYTE entries whose values are the block's own
// bytes from 8 on: each reads nearly all of it again, so that 40 of them
// spend the walks' byte budget in a block of 60,000 bytes and 10 do not.
QByteArray valuesReadAgainBlock(int entries)
{
    const int size = 60000;
    QByteArray b("II*\0\x08\0\0\0", 8);
    auto u16 = [&](unsigned v) { b += char(v & 0xFF); b += char(v >> 8); };
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) b += char((v >> (8 * i)) & 0xFF); };
    u16(unsigned(entries));
    for (int i = 0; i < entries; ++i) {
        u16(0x9000 + unsigned(i));
        u16(1);
        u32(size - 8);
        u32(8);
    }
    u32(0);
    return b + QByteArray(size - b.size(), '\x55');
}

} // namespace

// A JPEG whose EXIF segment spends the walks' budget: its pixels are read
// (those of the same file without the segment, as djpeg decodes it) and the
// load warning says the EXIF metadata was left out and why; a segment
// within the budget is read with no word.
TEST(JpegExifBudget, ASegmentBeyondTheBudgetIsSetAsideAndThePixelsRead)
{
    QImage image(24, 16, QImage::Format_RGB888);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x)
            image.setPixel(x, y, qRgb(10 * x, 15 * y, 128));
    QByteArray plain;
    {
        QBuffer buffer(&plain);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(image.save(&buffer, "JPG", 90));
    }
    auto load = [](QByteArray bytes, PixelPlane& plane, QStringList& warnings, shared_ptr<MetaData>& metadata) {
        QBuffer buffer(&bytes);
        ProfilePtr profile;
        metadata.reset(new MetaData);
        FileFormatJpeg format;
        const bool ok = format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr);
        warnings = format.LoadWarnings();
        return ok ? QString() : format.ErrorText();
    };
    PixelPlane reference;
    QStringList warnings;
    shared_ptr<MetaData> metadata;
    ASSERT_EQ(load(plain, reference, warnings, metadata), QString());
    EXPECT_TRUE(warnings.isEmpty());
    for (const int entries : {10, 40}) {
        SCOPED_TRACE(entries);
        const QByteArray block = valuesReadAgainBlock(entries);
        const int length = 2 + 6 + block.size();
        const QByteArray app1 = QByteArray("\xFF\xE1", 2) + char(length >> 8) + char(length & 0xFF) +
                                QByteArray("Exif\0\0", 6) + block;
        const QByteArray file = plain.left(2) + app1 + plain.mid(2);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        QFile out(dir.filePath(QStringLiteral("exif.jpg")));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(file);
        out.close();
        bool ran = false;
        const Pnm decoded =
            parsePnm(runTool(QStringLiteral("/usr/bin/djpeg"), {QStringLiteral("-pnm"), out.fileName()}, &ran));
        ASSERT_TRUE(ran);
        PixelPlane plane;
        ASSERT_EQ(load(file, plane, warnings, metadata), QString());
        EXPECT_EQ(planeBytes(plane), planeBytes(reference));
        const std::vector<std::uint8_t> rgb = samples(plane, kMetadataRgb, 1);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(rgb.data()), int(rgb.size())), decoded.data);
        const bool kept = metadata->IsExistSection("/TMP/IFD0");
        if (entries == 10) {
            EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
            EXPECT_TRUE(kept);
            continue;
        }
        EXPECT_FALSE(kept);
        ASSERT_EQ(warnings.size(), 1);
        EXPECT_TRUE(warnings[0].startsWith(QStringLiteral("The EXIF metadata was left out: File too large: TIFF value "
                                                         "bytes read is ")))
            << warnings[0].toStdString();
    }
    expectInEveryCatalogue({QStringLiteral("The EXIF metadata was left out: %1")});
}
