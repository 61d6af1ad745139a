// What a small hostile JPEG may cost: files whose data runs out long before
// their declared size (decoded up to where the data ends, the rest filled as
// libjpeg pads it, compared with djpeg), multi-scan files whose coefficient
// buffer is beyond the reader limits, and floods of comment segments.

#include "document/fileformat/formats/jpeg/FileFormatJpeg.h"
#include "document/fileformat/ReaderLimits.h"
#include "Tools.h"

#include <QFile>
#include <QProcess>

#include <cstring>

using namespace FormatTests;
using DataStorage::Channel;

namespace {

const std::vector<Channel> kBoundsRgb = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue};

struct JpegLoaded {
    bool ok = false;
    QString error;
    ErrorKind kind = ErrorKind::Generic;
    PixelPlane plane;
    shared_ptr<MetaData> metadata = shared_ptr<MetaData>(new MetaData);
};

JpegLoaded loadJpeg(const QByteArray& bytes)
{
    JpegLoaded r;
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    FileFormatJpeg format;
    ProfilePtr profile;
    r.ok = format.LoadPlane(&buffer, r.plane, profile, r.metadata, nullptr, nullptr);
    r.error = format.ErrorText();
    r.kind = format.LastErrorKind();
    return r;
}

QByteArray readJpegFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// djpeg's decoding of a file; djpeg exits with 2 after a warning (data
// ended early), which counts as done here.
Pnm djpeg(const QString& path)
{
    QProcess p;
    p.start(QString::fromLatin1(kDjpeg), {QStringLiteral("-pnm"), path});
    const bool done = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit &&
                      (p.exitCode() == 0 || p.exitCode() == 2);
    EXPECT_TRUE(done) << p.readAllStandardError().toStdString();
    return parsePnm(p.readAllStandardOutput());
}

// `jpeg` with its first frame header declaring width x height.
QByteArray withSize(QByteArray jpeg, int width, int height)
{
    for (int i = 2; i + 9 <= jpeg.size();) {
        const unsigned marker = static_cast<unsigned char>(jpeg[i + 1]);
        const int length = (static_cast<unsigned char>(jpeg[i + 2]) << 8) | static_cast<unsigned char>(jpeg[i + 3]);
        if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {
            jpeg[i + 5] = char(height >> 8);
            jpeg[i + 6] = char(height);
            jpeg[i + 7] = char(width >> 8);
            jpeg[i + 8] = char(width);
            return jpeg;
        }
        i += 2 + length;
    }
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

// A file whose data ends before its declared size is filled: either a small
// picture declared larger, or a picture cut after a share of its bytes.
struct ShortCase {
    const char* name;
    QStringList convertArgs; // after the source picture
    const char* size;        // of the source picture
    int declaredWidth = 0, declaredHeight = 0; // 0: as made
    double keep = 1;                           // share of the bytes kept
    int components = 3;
};

class JpegDataEndsEarly : public ::testing::TestWithParam<ShortCase> {};

TEST_P(JpegDataEndsEarly, DecodesAsDjpegDoes)
{
    ASSERT_TRUE(toolsPresent({kConvert, kDjpeg}));
    const ShortCase& c = GetParam();
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString source = dir->filePath(QStringLiteral("source.jpg"));
    const QString path = dir->filePath(QStringLiteral("%1.jpg").arg(QLatin1String(c.name)));
    runTool(kConvert, QStringList{QStringLiteral("-seed"), QStringLiteral("7"), QStringLiteral("-size"),
                                  QLatin1String(c.size), QStringLiteral("plasma:fractal"), QStringLiteral("-strip")}
                          << c.convertArgs << source);
    QByteArray bytes = readJpegFile(source);
    ASSERT_GT(bytes.size(), 100);
    if (c.declaredWidth)
        bytes = withSize(bytes, c.declaredWidth, c.declaredHeight);
    if (c.keep < 1)
        bytes.truncate(int(bytes.size() * c.keep));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    const Pnm reference = djpeg(path);
    ASSERT_GT(reference.width, 0);

    const JpegLoaded r = loadJpeg(bytes);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_EQ(r.plane.width(), reference.width);
    ASSERT_EQ(r.plane.height(), reference.height);
    const auto ours = c.components == 1 ? samples(r.plane, {DataStorage::chGray}, 1) : samples(r.plane, kBoundsRgb, 1);
    ASSERT_EQ(std::size_t(reference.data.size()), ours.size());
    // the first differing sample, for the failure message
    std::size_t first = 0;
    while (first < ours.size() && ours[first] == static_cast<unsigned char>(reference.data[int(first)]))
        ++first;
    EXPECT_EQ(first, ours.size()) << "first difference at row "
                                  << first / (std::size_t(reference.width) * std::size_t(c.components));
}

const QStringList k420 = {QStringLiteral("-sampling-factor"), QStringLiteral("2x2")};
const QStringList k444 = {QStringLiteral("-sampling-factor"), QStringLiteral("1x1")};
const QStringList k422 = {QStringLiteral("-sampling-factor"), QStringLiteral("2x1")};
const QStringList kGray = {QStringLiteral("-colorspace"), QStringLiteral("Gray")};
const QStringList kProgressive = k420 + QStringList{QStringLiteral("-interlace"), QStringLiteral("JPEG")};

INSTANTIATE_TEST_SUITE_P(
    Files, JpegDataEndsEarly,
    ::testing::Values(
        // declared far larger than the data: the data ends in the first rows
        ShortCase{"declared_larger_420", k420, "48x40", 700, 1500},
        ShortCase{"declared_larger_444", k444, "48x40", 700, 1500},
        ShortCase{"declared_larger_422", k422, "48x40", 701, 1499},
        ShortCase{"declared_larger_gray", kGray, "48x40", 700, 1500, 1, 1},
        ShortCase{"declared_larger_progressive", kProgressive, "48x40", 300, 300},
        // cut: the data ends inside the picture, further down
        ShortCase{"cut_420", k420, "333x600", 0, 0, 0.35},
        ShortCase{"cut_444", k444, "333x600", 0, 0, 0.5},
        ShortCase{"cut_gray", kGray, "333x600", 0, 0, 0.4, 1},
        // a progressive file cut in a later scan holds data in every row
        ShortCase{"cut_progressive_later_scan", kProgressive, "333x600", 0, 0, 0.6},
        ShortCase{"cut_progressive_first_scan", kProgressive, "333x600", 0, 0, 0.08}),
    [](const ::testing::TestParamInfo<ShortCase>& info) { return std::string(info.param.name); });

// The slow inputs: a few hundred bytes that declare 60 or 107 million
// pixels (data/make-slow-jpeg.py, and one a fuzzing run found). A single-scan file is decoded only as far
// as its data goes; a multi-scan file is refused before anything is decoded,
// by the reader limits or because it is too short for its first scans.
struct SlowCase {
    const char* file;
    bool loads;
    int width, height;
    int gray;            // the padding's grey level (every channel) below the data
    ErrorKind kind;      // when it fails
    const char* message; // part of the error text
};

class JpegSlowInput : public ::testing::TestWithParam<SlowCase> {};

TEST_P(JpegSlowInput, LoadsAPartialImageOrFailsByTheLimits)
{
    const SlowCase& c = GetParam();
    const QByteArray bytes = readJpegFile(QStringLiteral(CORVANTA_TEST_DATA "/%1").arg(QLatin1String(c.file)));
    ASSERT_GT(bytes.size(), 500);
    ASSERT_LT(bytes.size(), 1200);
    const JpegLoaded r = loadJpeg(bytes);
    ASSERT_EQ(r.ok, c.loads) << r.error.toStdString();
    if (!c.loads) {
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_TRUE(r.error.contains(QLatin1String(c.message))) << r.error.toStdString();
        return;
    }
    ASSERT_EQ(r.plane.width(), c.width);
    ASSERT_EQ(r.plane.height(), c.height);
    // everything below the first rows is the padding colour
    const IRect below(0, 64, c.width, c.height);
    for (const Channel ch : r.plane.hasChannel(DataStorage::chGray) ? std::vector<Channel>{DataStorage::chGray} : kBoundsRgb) {
        unsigned char value = 0;
        EXPECT_TRUE(r.plane.channelReadOnly(ch)->isMonotone(below, &value)) << int(ch);
        EXPECT_EQ(int(value), c.gray) << int(ch);
    }
    // the entries that only read the header and a scaled image agree
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    FileFormatJpeg format;
    QImage thumbnail;
    EXPECT_TRUE(format.LoadThumbnail(&buffer, thumbnail, 160, nullptr)) << format.ErrorText().toStdString();
    EXPECT_EQ(thumbnail.width(), 160);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, JpegSlowInput,
    ::testing::Values(SlowCase{"slow-baseline-107mp.jpg", true, 12000, 8960, 128, ErrorKind::Generic, ""},
                      SlowCase{"slow-gray-107mp.jpg", true, 12000, 8960, 128, ErrorKind::Generic, ""},
                      // found by fuzzing: a second frame header inside the
                      // scan data ends the data of the only scan
                      SlowCase{"slow-jpeg-marker-inside-scan.jpg", true, 12000, 8960, 128, ErrorKind::Generic, ""},
                      // 1125 x 840 blocks of luminance and two 563 x 420 of
                      // chrominance need 157 KB at the least
                      SlowCase{"slow-progressive-60mp.jpg", false, 0, 0, 0, ErrorKind::ReadError,
                               "1054 bytes cannot hold the scans of 9000 x 6720 pixels"},
                      // 1500 x 1120 blocks of luminance and two 750 x 560 of
                      // chrominance: 322 MB of coefficients
                      SlowCase{"slow-progressive-107mp.jpg", false, 0, 0, 0, ErrorKind::LimitExceeded,
                               "JPEG coefficient buffer"}),
    [](const ::testing::TestParamInfo<SlowCase>& info) {
        std::string name = info.param.file;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// A JPEG with `count` comment segments, then `after`, behind its start marker.
QByteArray withComments(const QByteArray& jpeg, int count, const QByteArray& after = QByteArray())
{
    QByteArray segments;
    segments.reserve(count * 7 + after.size());
    for (int i = 0; i < count; ++i) {
        const QByteArray text = QByteArray::number(i % 1000);
        segments += char(0xFF);
        segments += char(0xFE);
        segments += char(0);
        segments += char(text.size() + 2);
        segments += text;
    }
    segments += after;
    QByteArray out = jpeg;
    return out.insert(2, segments);
}

QByteArray smallJpeg()
{
    FileFormatJpeg format;
    SaveOptionsPtr options = format.CreateNativeSaveOptions(DataStorage::csGray, DataStorage::ChannelType_u8,
                                                            Detail::SizeT<int>(8, 8), BaseCapsFlags(),
                                                            LostFeaturesFlags());
    PixelPlane plane(DataStorage::ChannelSet::standardChannels(DataStorage::csGray, false),
                     DataStorage::ChannelType_u8, ISize(8, 8), ProfilePtr());
    const unsigned char mid = 100;
    plane.channelReadWrite(DataStorage::chGray)->fillRect(plane.rect(), &mid);
    options->plane = plane;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    options->device = &buffer;
    EXPECT_TRUE(format.Save(options, nullptr));
    return bytes;
}

TEST(JpegComments, AFloodKeepsTheFirstOnesInOrder)
{
    const unsigned limit = ReaderLimits::current().maxTextEntries;
    const struct {
        int count;
        int kept;
    } cases[] = {{1, 1}, {int(limit), int(limit)}, {int(limit) + 1, int(limit)}, {80000, int(limit)}};
    const QByteArray base = smallJpeg();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        const QByteArray bytes = withComments(base, c.count);
        const JpegLoaded r = loadJpeg(bytes);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.plane.width(), 8);
        const auto text = r.metadata->GetSection("/TMP/TEXT");
        ASSERT_TRUE(bool(text));
        EXPECT_EQ(int(text->Entries().size()), c.kept);
        EXPECT_EQ(text->GetValue("0").toString(), QStringLiteral("0"));
        EXPECT_EQ(text->GetValue(QByteArray::number(c.kept - 1).constData()).toString(),
                  QString::number((c.kept - 1) % 1000));

        // the metadata-only entry reads the same
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        FileFormatJpeg format;
        shared_ptr<MetaData> metadata(new MetaData);
        ASSERT_TRUE(format.LoadMetaInfo(&buffer, metadata)) << format.ErrorText().toStdString();
        EXPECT_EQ(int(metadata->GetSection("/TMP/TEXT")->Entries().size()), c.kept);
    }
}

TEST(JpegComments, OtherSegmentsAmidAFloodAreStillRead)
{
    // the XMP packet comes after 5000 comments: it is read, not lost with them
    const QByteArray xmp = "<x:xmpmeta xmlns:x='adobe:ns:meta/'/>";
    QByteArray app1("\xFF\xE1", 2);
    const QByteArray payload = QByteArray("http://ns.adobe.com/xap/1.0/", 29) + xmp;
    app1 += char((payload.size() + 2) >> 8);
    app1 += char(payload.size() + 2);
    app1 += payload;
    const QByteArray bytes = withComments(smallJpeg(), 5000, app1);
    const JpegLoaded r = loadJpeg(bytes);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const auto section = r.metadata->GetSection("/XMP");
    ASSERT_TRUE(bool(section));
    EXPECT_EQ(section->GetValue("XMP").toByteArray(), xmp);
}

} // namespace
