// The CR2 reader against generated files in the shapes Canon writes: the
// sensor data of lossless JPEG with two and four components, one slice or
// several, equals the generator's mosaic and what dcraw and LibRaw decode
// from the same files; the maker note's values equal exiftool's reading;
// damaged layouts are refused before a row is decoded.

#include "document/fileformat/formats/cr2/Cr2FileStruct.h"
#include "document/fileformat/formats/cr2/FileFormatCr2.h"
#include "document/fileformat/formats/tests/Cr2Writer.h"
#include "document/fileformat/formats/tests/Tools.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <random>


using namespace FormatTests;
using Cr2Testing::Cr2Options;
using Cr2Testing::Cr2Writer;

namespace {

const char* const kDcrawCr2 = "/usr/bin/dcraw";                  // dcraw
const char* const kUnprocessedCr2 = "/usr/bin/unprocessed_raw";  // libraw-bin

// The reader's 16-bit mosaic (each site's sample in the channel of its
// colour, so the sum of the three is the sample) with its structure.
struct Cr2Mosaic {
    std::vector<std::uint16_t> samples;
    int width = 0, height = 0;
    unsigned left = 0, top = 0;
    std::vector<unsigned short> black;
    unsigned white = 0;
    QByteArray pattern;
};

Cr2Mosaic cr2ReadMosaic(const QByteArray& file)
{
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    Cr2FileStruct cr2(&buffer);
    PContainerNode root;
    Cr2Mosaic m;
    EXPECT_TRUE(cr2.ReadMetaData(root));
    cr2.SetCodec();
    PixelPlane plane;
    cr2.ReadImage(plane, nullptr);
    m.width = plane.width();
    m.height = plane.height();
    m.left = cr2.LeftMargin;
    m.top = cr2.TopMargin;
    m.black = cr2.BlackLevel;
    m.white = cr2.WhiteLevel;
    m.pattern = cr2.CFAPattern;
    const std::vector<std::uint8_t> rgb =
        samples(plane, {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue}, 2);
    const std::uint16_t* p = reinterpret_cast<const std::uint16_t*>(rgb.data());
    m.samples.resize(std::size_t(m.width) * m.height);
    for (std::size_t i = 0; i < m.samples.size(); ++i) {
        // Only the site's own colour holds a value.
        const unsigned nonzero = (p[3 * i] != 0) + (p[3 * i + 1] != 0) + (p[3 * i + 2] != 0);
        EXPECT_LE(nonzero, 1u) << "site " << i;
        m.samples[i] = std::uint16_t(p[3 * i] + p[3 * i + 1] + p[3 * i + 2]);
    }
    return m;
}

std::vector<std::uint16_t> cr2PnmWords(const Pnm& p)
{
    std::vector<std::uint16_t> v(std::size_t(p.width) * p.height * p.channels);
    const unsigned char* d = reinterpret_cast<const unsigned char*>(p.data.constData());
    for (std::size_t i = 0; i < v.size() && 2 * i + 1 < std::size_t(p.data.size()); ++i)
        v[i] = std::uint16_t((d[2 * i] << 8) | d[2 * i + 1]);
    return v;
}

struct Cr2LayoutCase {
    const char* name;
    int components;
    std::vector<unsigned> slices;
    int rawWidth;
};

std::vector<Cr2LayoutCase> cr2Layouts()
{
    return {
        {"two components, one slice", 2, {}, 256},
        {"two components, three slices", 2, {2, 96, 64}, 256},
        {"four components, two slices", 4, {1, 128, 128}, 256},
        {"four components, slices of odd width", 4, {2, 73, 110}, 256},
    };
}

} // namespace

TEST(Cr2Reader, SensorDataEqualsTheMosaicDcrawAndLibRaw)
{
    ASSERT_TRUE(toolsPresent({kDcrawCr2, kUnprocessedCr2}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    unsigned seed = 7;
    for (const Cr2LayoutCase& c : cr2Layouts()) {
        Cr2Options o;
        o.components = c.components;
        o.slices = c.slices;
        o.rawWidth = c.rawWidth;
        const std::vector<std::uint16_t> s = Cr2Testing::testSensor(o, ++seed);
        const std::vector<unsigned char> file = Cr2Writer::write(s, o);
        const QString path = Cr2Testing::writeFile(dir->path(), QString("layout%1.cr2").arg(seed), file);
        const Cr2Mosaic m = cr2ReadMosaic(Cr2Testing::bytes(file));
        // EOS 40D: left border - 10, top border - 5, no right margin (the
        // border is 4 from the edge), 4 rows at the bottom.
        ASSERT_EQ(m.left, unsigned(o.leftBorder - 10)) << c.name;
        ASSERT_EQ(m.top, unsigned(o.topBorder - 5)) << c.name;
        ASSERT_EQ(m.width, o.rawWidth - int(m.left)) << c.name;
        ASSERT_EQ(m.height, o.rawHeight - int(m.top) - 4) << c.name;
        for (int y = 0; y < m.height; ++y)
            for (int x = 0; x < m.width; ++x)
                ASSERT_EQ(m.samples[std::size_t(y) * m.width + x],
                          s[std::size_t(y + int(m.top)) * o.rawWidth + std::size_t(x) + m.left])
                    << c.name << " at " << x << "," << y;

        // LibRaw: the whole sensor.
        bool ok = false;
        runTool(kUnprocessedCr2, {path}, &ok, dir->path());
        ASSERT_TRUE(ok) << c.name;
        QFile out(path + ".pgm");
        ASSERT_TRUE(out.open(QIODevice::ReadOnly)) << c.name;
        const Pnm l = parsePnm(out.readAll());
        ASSERT_EQ(l.width, o.rawWidth) << c.name;
        ASSERT_EQ(l.height, o.rawHeight) << c.name;
        const std::vector<std::uint16_t> whole = cr2PnmWords(l);
        for (int y = 0; y < m.height; ++y)
            for (int x = 0; x < m.width; ++x)
                ASSERT_EQ(m.samples[std::size_t(y) * m.width + x],
                          whole[std::size_t(y + int(m.top)) * o.rawWidth + std::size_t(x) + m.left])
                    << c.name << " LibRaw at " << x << "," << y;

        // dcraw: for a sensor size it has no margins for, the whole sensor.
        const Pnm d = parsePnm(runTool(kDcrawCr2, {"-D", "-4", "-t", "0", "-c", path}, &ok));
        ASSERT_TRUE(ok) << c.name;
        ASSERT_EQ(d.width, o.rawWidth) << c.name;
        ASSERT_EQ(d.height, o.rawHeight) << c.name;
        ASSERT_EQ(cr2PnmWords(d), whole) << c.name;
    }
}

TEST(Cr2Reader, SmallRawUnitsBecomeRgbByTheModelsFormula)
{
    // Units of two luma samples, Cb and Cr (sampling 2 x 1): Y 10000 and
    // neutral chroma give the documented values of the two formulas.
    struct Case {
        unsigned modelId;
        unsigned short r, g, b;
    } cases[] = {{0x80000217, 9488, 9488, 9488}, {0x80000218, 10011, 9992, 10014}};
    for (const Case& c : cases) {
        Cr2Options o;
        o.sraw = true;
        o.bits = 15;
        o.modelId = c.modelId;
        o.rawWidth = 128; // 32 units of 4 samples a row
        o.rawHeight = 40;
        o.leftBorder = 0;
        o.topBorder = 0;
        o.rightBorder = 127;
        o.bottomBorder = 39;
        o.slices = {1, 64, 64};
        std::vector<std::uint16_t> units;
        for (int i = 0; i < o.rawWidth * o.rawHeight / 4; ++i)
            units.insert(units.end(), {10000, 10000, 16384, 16384});
        const std::vector<unsigned char> bytes = Cr2Writer::write(units, o);
        QBuffer buffer;
        buffer.setData(Cr2Testing::bytes(bytes));
        buffer.open(QIODevice::ReadOnly);
        Cr2FileStruct cr2(&buffer);
        PContainerNode root;
        ASSERT_TRUE(cr2.ReadMetaData(root));
        EXPECT_EQ(cr2.BitsPerSample, 15u);
        EXPECT_EQ(cr2.JpegComponents, 4u);
        EXPECT_EQ(cr2.MosaicType, 0);
        cr2.SetCodec();
        PixelPlane plane;
        cr2.ReadImage15(plane, nullptr);
        // Two slices of 64 samples: 32 pixels each, all of the data.
        ASSERT_EQ(plane.width(), 64);
        ASSERT_EQ(plane.height(), 40);
        const std::vector<std::uint8_t> rgb =
            samples(plane, {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue}, 2);
        const std::uint16_t* p = reinterpret_cast<const std::uint16_t*>(rgb.data());
        for (int i = 0; i < plane.width() * plane.height(); ++i) {
            ASSERT_EQ(p[3 * i], c.r) << std::hex << c.modelId << " pixel " << std::dec << i;
            ASSERT_EQ(p[3 * i + 1], c.g) << i;
            ASSERT_EQ(p[3 * i + 2], c.b) << i;
        }
        // The whole load: full-colour data, no demosaicing; the size probe
        // agrees.
        FileFormatCr2 format;
        ImageInfoStruct info;
        buffer.seek(0);
        ASSERT_TRUE(format.GetImageInfo(&buffer, info));
        EXPECT_EQ(info.width, 64);
        EXPECT_EQ(info.height, 40);
        EXPECT_EQ(info.bitsPerSample, 15);
        PixelPlane developed;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata;
        buffer.seek(0);
        EXPECT_TRUE(format.LoadPlane(&buffer, developed, profile, metadata, nullptr, nullptr))
            << format.ErrorText().toStdString();
        EXPECT_EQ(developed.width(), 64);
    }
}

// The file with its raw stream cut short: the first `keep` bytes of the
// stream copied to the end of the file, where IFD3 then points, so that the
// stream ends with the file (as when a camera file is cut inside its raw
// data).
std::vector<unsigned char> cr2WithRawCut(std::vector<unsigned char> file, double keep)
{
    auto u16 = [&](std::size_t at) { return unsigned(file[at]) | unsigned(file[at + 1]) << 8; };
    auto u32 = [&](std::size_t at) { return std::uint32_t(u16(at)) | std::uint32_t(u16(at + 2)) << 16; };
    const std::size_t ifd3 = u32(12);
    std::size_t offsetEntry = 0;
    std::uint32_t rawAt = 0, rawSize = 0;
    for (unsigned i = 0, n = u16(ifd3); i < n; ++i) {
        const std::size_t e = ifd3 + 2 + 12 * std::size_t(i);
        if (u16(e) == 0x0111) {
            offsetEntry = e + 8;
            rawAt = u32(e + 8);
        } else if (u16(e) == 0x0117) {
            rawSize = u32(e + 8);
        }
    }
    EXPECT_NE(offsetEntry, 0u);
    const std::uint32_t newAt = std::uint32_t(file.size());
    const std::vector<unsigned char> part(file.begin() + rawAt, file.begin() + rawAt + std::size_t(rawSize * keep));
    file.insert(file.end(), part.begin(), part.end());
    for (int k = 0; k < 4; ++k)
        file[offsetEntry + std::size_t(k)] = static_cast<unsigned char>(newAt >> (8 * k));
    return file;
}

TEST(Cr2Reader, RawStreamsCutShortAreRefused)
{
    // A small raw and a Bayer mosaic whose stream ends before their last
    // row: the load fails with "Read error!" (the file ends before the
    // image is complete) instead of a picture whose foot is blank. The
    // whole stream, moved the same way, still loads.
    for (const bool sraw : {true, false}) {
        Cr2Options o;
        std::vector<std::uint16_t> data;
        if (sraw) {
            o.sraw = true;
            o.bits = 15;
            o.modelId = 0x80000218;
            o.rawWidth = 128;
            o.rawHeight = 40;
            o.leftBorder = 0;
            o.topBorder = 0;
            o.rightBorder = 127;
            o.bottomBorder = 39;
            o.slices = {1, 64, 64};
            std::mt19937 rng(3);
            for (int i = 0; i < o.rawWidth * o.rawHeight / 4; ++i)
                data.insert(data.end(), {std::uint16_t(9000 + rng() % 2000), std::uint16_t(9000 + rng() % 2000),
                                         std::uint16_t(16000 + rng() % 700), std::uint16_t(16000 + rng() % 700)});
        } else {
            std::mt19937 rng(4);
            for (int i = 0; i < o.rawWidth * o.rawHeight; ++i)
                data.push_back(std::uint16_t(1024 + rng() % 8000));
        }
        const std::vector<unsigned char> whole = Cr2Writer::write(data, o);
        for (const double keep : {1.0, 0.75, 0.5}) {
            const std::vector<unsigned char> bytes = cr2WithRawCut(whole, keep);
            QBuffer buffer;
            buffer.setData(Cr2Testing::bytes(bytes));
            buffer.open(QIODevice::ReadOnly);
            FileFormatCr2 format;
            PixelPlane plane;
            ProfilePtr profile;
            shared_ptr<MetaData> metadata(new MetaData);
            const bool loaded = format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr);
            if (keep == 1.0) {
                EXPECT_TRUE(loaded) << sraw << ": " << format.ErrorText().toStdString();
            } else {
                EXPECT_FALSE(loaded) << sraw << " " << keep;
                EXPECT_EQ(format.ErrorText(), QStringLiteral("Read error!")) << sraw << " " << keep;
            }
        }
    }
}

TEST(Cr2Reader, ADamagedPreviewCostsThePreviewOnly)
{
    // The embedded JPEG preview (IFD0; no IFD1 thumbnail, so that it is
    // the one taken) is damaged: the picture loads, without a preview.
    Cr2Options o;
    o.thumbWidth = 0;
    std::vector<std::uint16_t> data;
    std::mt19937 rng(6);
    for (int i = 0; i < o.rawWidth * o.rawHeight; ++i)
        data.push_back(std::uint16_t(1024 + rng() % 8000));
    std::vector<unsigned char> bytes = Cr2Writer::write(data, o);
    auto u16 = [&](std::size_t at) { return unsigned(bytes[at]) | unsigned(bytes[at + 1]) << 8; };
    auto u32 = [&](std::size_t at) { return std::uint32_t(u16(at)) | std::uint32_t(u16(at + 2)) << 16; };
    const std::size_t ifd0 = u32(4);
    std::uint32_t previewAt = 0, previewSize = 0;
    for (unsigned i = 0, n = u16(ifd0); i < n; ++i) {
        const std::size_t e = ifd0 + 2 + 12 * std::size_t(i);
        if (u16(e) == 0x0111)
            previewAt = u32(e + 8);
        else if (u16(e) == 0x0117)
            previewSize = u32(e + 8);
    }
    ASSERT_GT(previewSize, 40u);
    // Its frame header says 0 rows: libjpeg refuses it.
    std::uint32_t sof = 0;
    for (std::uint32_t k = 2; k + 1 < previewSize && sof == 0; ++k)
        if (bytes[previewAt + k] == 0xFF && bytes[previewAt + k + 1] == 0xC0)
            sof = previewAt + k;
    ASSERT_NE(sof, 0u);
    bytes[sof + 5] = bytes[sof + 6] = 0;
    {
        QBuffer buffer;
        buffer.setData(Cr2Testing::bytes(bytes));
        buffer.open(QIODevice::ReadOnly);
        FileFormatCr2 format;
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        QImage preview;
        EXPECT_TRUE(format.LoadPlane(&buffer, plane, profile, metadata, &preview, nullptr))
            << format.ErrorText().toStdString();
        EXPECT_GT(plane.width(), 8);
    }
}

TEST(Cr2Reader, EverySeedOfTheFuzzCorpusDevelops)
{
    // The seeds cover the layouts the reader takes (small raw of both
    // samplings among them): each one loads whole.
    const QString dir = QStringLiteral(CORVANTA_SOURCE_DIR) + "/document/fileformat/formats/cr2/fuzz/corpus";
    const QFileInfoList seeds = QDir(dir).entryInfoList({"seed-*.cr2"}, QDir::Files);
    ASSERT_GE(seeds.size(), 7);
    for (const QFileInfo& seed : seeds) {
        QFile file(seed.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        FileFormatCr2 format;
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        QImage preview;
        EXPECT_TRUE(format.LoadPlane(&file, plane, profile, metadata, &preview, nullptr))
            << seed.fileName().toStdString() << ": " << format.ErrorText().toStdString();
        EXPECT_GT(plane.width(), 8) << seed.fileName().toStdString();
    }
}

TEST(Cr2Reader, TagsOfNoValuesAreRefused)
{
    // The raw image's tags stored with no values (a count of 0, its field
    // kept) are refused with the tag's name; the file as made develops.
    // (Two slices, so that the segmentation tag is stored.)
    Cr2Options o;
    o.components = 4;
    o.slices = {1, 128, 128};
    const std::vector<unsigned char> sound = Cr2Writer::write(Cr2Testing::testSensor(o, 5), o);
    auto load = [](const std::vector<unsigned char>& file) {
        QBuffer buffer;
        buffer.setData(Cr2Testing::bytes(file));
        buffer.open(QIODevice::ReadOnly);
        FileFormatCr2 format;
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        return format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr) ? QString() : format.ErrorText();
    };
    ASSERT_EQ(load(sound), QString());
    const struct {
        int tag;
        const char* name;
    } cases[] = {
        {274, "Orientation"},
        {259, "Compression"},
        {273, "StripOffsets"},
        {50752, "RawImageSegmentation"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> file = sound;
        ASSERT_GE(ZeroTagCount(file, c.tag), 1);
        EXPECT_EQ(load(file), QStringLiteral("Damaged file! The tag %1 has no values.").arg(QLatin1String(c.name)));
        // Values past the end of the file, beyond it and across it: refused
        // with the tag's name, not dropped with the entries after them.
        for (const bool straddle : {false, true}) {
            std::vector<unsigned char> cut = sound;
            ASSERT_GE(PastEndTagValues(cut, c.tag, straddle), 1);
            EXPECT_EQ(load(cut), 
                      QStringLiteral("Damaged file! The values of the tag %1 lie past the end of the file.")
                          .arg(QLatin1String(c.name)))
                << straddle;
        }
    }
}

namespace {

// The file with the lossless-JPEG frame's precision byte set to `p`.
QByteArray cr2WithPrecision(const std::vector<unsigned char>& file, int p)
{
    QByteArray bytes(reinterpret_cast<const char*>(file.data()), int(file.size()));
    const int sof = bytes.lastIndexOf(QByteArray("\xFF\xC3", 2));
    EXPECT_GT(sof, 0);
    if (sof > 0)
        bytes[sof + 4] = char(p);
    return bytes;
}

} // namespace

// A lossless-JPEG precision outside 2 to 16 bits is refused with its
// reason, where the file was "not a picture this program reads".
TEST(Cr2Reader, LosslessJpegPrecisionIsNamed)
{
    Cr2Options o;
    o.components = 4;
    o.slices = {1, 128, 128};
    const std::vector<unsigned char> sound = Cr2Writer::write(Cr2Testing::testSensor(o, 5), o);
    const QString outside =
        QStringLiteral("Damaged file! The lossless JPEG precision of %1 bits lies outside 2 to 16.");
    const struct {
        int precision;
        QString error;
    } cases[] = {{0, outside.arg(0)}, {1, outside.arg(1)}, {17, outside.arg(17)}, {255, outside.arg(255)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.precision);
        QBuffer buffer;
        buffer.setData(cr2WithPrecision(sound, c.precision));
        buffer.open(QIODevice::ReadOnly);
        FileFormatCr2 format;
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        EXPECT_FALSE(format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr));
        EXPECT_EQ(format.ErrorText(), c.error);
    }
}

// The raw directory's (IFD3's) Compression entry set to `value`; false when
// the file has no such entry. (Little-endian files, as the writer makes.)
bool cr2ReaderSetRawCompression(std::vector<unsigned char>& f, unsigned value)
{
    auto u16 = [&](std::size_t at) { return unsigned(f[at]) | unsigned(f[at + 1]) << 8; };
    auto u32 = [&](std::size_t at) { return std::uint32_t(u16(at)) | std::uint32_t(u16(at + 2)) << 16; };
    std::size_t ifd = u32(4);
    for (int k = 0; k < 3 && ifd != 0 && ifd + 2 <= f.size(); ++k)
        ifd = u32(ifd + 2 + 12 * std::size_t(u16(ifd)));
    if (ifd == 0 || ifd + 2 > f.size())
        return false;
    for (unsigned i = 0; i < u16(ifd); ++i) {
        const std::size_t e = ifd + 2 + 12 * std::size_t(i);
        if (u16(e) == 259) {
            f[e + 8] = static_cast<unsigned char>(value);
            f[e + 9] = static_cast<unsigned char>(value >> 8);
            return true;
        }
    }
    return false;
}

// The sensor data are lossless JPEG (Compression 6 in the raw directory):
// another value is refused quoting it (it was "The image's size cannot be
// read"), from the picture and from the size read. dcraw ignores the tag.
TEST(Cr2Reader, ARawDirectoryOfAnotherCompressionIsQuoted)
{
    Cr2Options o;
    const std::vector<unsigned char> sound = Cr2Writer::write(Cr2Testing::testSensor(o, 5), o);
    for (const unsigned value : {6u, 1u, 5u, 7u, 99u, 65535u}) {
        SCOPED_TRACE(value);
        std::vector<unsigned char> f = sound;
        ASSERT_TRUE(cr2ReaderSetRawCompression(f, value));
        QBuffer buffer;
        buffer.setData(reinterpret_cast<const char*>(f.data()), int(f.size()));
        buffer.open(QIODevice::ReadOnly);
        FileFormatCr2 format;
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        const bool loaded = format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr);
        EXPECT_EQ(loaded, value == 6) << format.ErrorText().toStdString();
        if (value != 6) {
            EXPECT_EQ(format.ErrorText(), QStringLiteral("Unsupported compression: %1").arg(value));
        }
        buffer.seek(0);
        shared_ptr<MetaData> info(new MetaData);
        FileFormatCr2 sizes;
        const bool read = sizes.LoadMetaInfo(&buffer, info);
        EXPECT_EQ(read, value == 6);
        if (value != 6) {
            EXPECT_EQ(sizes.ErrorText(), QStringLiteral("Unsupported compression: %1").arg(value));
        }
    }
}

// A precision of 15 bits marks a small raw, whose frames hold 4 to 6
// components: in a frame of 2 the count is quoted (it was "not a picture").
// The precisions beside it develop the two-component file; a frame of 4
// components under 15 bits is taken as a small raw, not refused so.
TEST(Cr2Reader, APrecisionOf15InAFrameOfTooFewComponentsIsNamed)
{
    auto load = [](const std::vector<unsigned char>& file, int precision, QString* error) {
        QBuffer buffer;
        buffer.setData(cr2WithPrecision(file, precision));
        buffer.open(QIODevice::ReadOnly);
        FileFormatCr2 format;
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        const bool ok = format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr);
        *error = format.ErrorText();
        return ok;
    };
    Cr2Options two;
    const std::vector<unsigned char> twoComponents = Cr2Writer::write(Cr2Testing::testSensor(two, 5), two);
    Cr2Options four;
    four.components = 4;
    four.slices = {1, 128, 128};
    const std::vector<unsigned char> fourComponents = Cr2Writer::write(Cr2Testing::testSensor(four, 5), four);
    QString error;
    EXPECT_FALSE(load(twoComponents, 15, &error));
    EXPECT_EQ(error, QStringLiteral("Damaged file! The lossless JPEG precision of 15 bits marks a small raw of 4 to 6 "
                                    "components, but the frame has 2."));
    for (const int precision : {14, 16}) {
        EXPECT_TRUE(load(twoComponents, precision, &error)) << precision << " " << error.toStdString();
    }
    load(fourComponents, 15, &error);
    EXPECT_FALSE(error.contains(QStringLiteral("marks a small raw"))) << error.toStdString();
    expectInEveryCatalogue({QStringLiteral(
        "The lossless JPEG precision of 15 bits marks a small raw of 4 to 6 components, but the frame has %1.")});
}
