// Generated CRW files (the generator's own coding of the sensor data)
// against dcraw and LibRaw; the headerless PowerShot dumps by size; the
// heap walk and the camera records against hand-built heaps.

#include "document/fileformat/formats/crw/CrwFileStruct.h"
#include "document/fileformat/formats/crw/CrwTables.h"
#include "document/fileformat/formats/crw/FileFormatCRW.h"
#include "document/fileformat/formats/tests/CrwWriter.h"
#include "document/fileformat/formats/tests/Tools.h"
#include "document/fileformat/raw/RawPlaneVariant.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace CrwReader {

using namespace FormatTests;
using namespace CrwTesting;

const char* const kDcraw = "/usr/bin/dcraw";
const char* const kUnprocessed = "/usr/bin/unprocessed_raw";

QString writeBytes(const QString& dir, const QString& name, const Bytes& bytes)
{
    const QString path = dir + QLatin1Char('/') + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    return path;
}

QByteArray asArray(const Bytes& b)
{
    return QByteArray(reinterpret_cast<const char*>(b.data()), int(b.size()));
}

std::vector<std::uint16_t> pnm16(const Pnm& p)
{
    std::vector<std::uint16_t> v;
    for (int i = 0; i + 1 < p.data.size(); i += 2)
        v.push_back(std::uint16_t(static_cast<unsigned char>(p.data[i]) << 8 | static_cast<unsigned char>(p.data[i + 1])));
    return v;
}

// Our sensor plane (before linearization) as one sample per site.
struct Read {
    bool ok = false;
    int width = 0, height = 0;
    unsigned left = 0, top = 0;
    std::vector<std::uint16_t> samples;
};

Read decode(QIODevice& device)
{
    Read r;
    CrwFileStruct crw(&device);
    PContainerNode root;
    if (!crw.ReadMetaData(root))
        return r;
    crw.SetCodec();
    PixelPlane plane;
    crw.ReadImage(plane, nullptr);
    r.width = plane.width();
    r.height = plane.height();
    r.left = crw.LeftMargin;
    r.top = crw.TopMargin;
    const std::vector<std::uint8_t> bytes =
        samples(plane, {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue}, 2);
    const std::uint16_t* s = reinterpret_cast<const std::uint16_t*>(bytes.data());
    r.samples.resize(std::size_t(r.width) * r.height);
    for (std::size_t i = 0; i < r.samples.size(); ++i)
        r.samples[i] = std::uint16_t(s[3 * i] + s[3 * i + 1] + s[3 * i + 2]);
    r.ok = true;
    return r;
}

Read decodeFile(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return decode(f);
}

// The window of `whole` (w wide) at (left, top) of our size.
std::vector<std::uint16_t> window(const std::vector<std::uint16_t>& whole, int w, const Read& r)
{
    std::vector<std::uint16_t> out;
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            out.push_back(whole[std::size_t(y + int(r.top)) * std::size_t(w) + std::size_t(x) + r.left]);
    return out;
}

// Compares our decoding of `path` with the generator's samples (w wide),
// dcraw's image area and LibRaw's whole raw area.
void expectReferencesAgree(const QString& path, const std::vector<unsigned short>& written, int w, int h,
                           const char* what)
{
    const Read ours = decodeFile(path);
    ASSERT_TRUE(ours.ok) << what;
    std::vector<std::uint16_t> mine(written.begin(), written.end());
    EXPECT_TRUE(window(mine, w, ours) == ours.samples) << what << ": ours against the generator";
    bool ok = false;
    const Pnm d = parsePnm(runTool(kDcraw, {"-D", "-4", "-t", "0", "-c", path}, &ok));
    ASSERT_TRUE(ok) << what;
    EXPECT_EQ(d.width, ours.width) << what;
    EXPECT_EQ(d.height, ours.height) << what;
    EXPECT_TRUE(pnm16(d) == ours.samples) << what << ": ours against dcraw";
    runTool(kUnprocessed, {path}, &ok);
    ASSERT_TRUE(ok) << what;
    QFile out(path + ".pgm");
    ASSERT_TRUE(out.open(QIODevice::ReadOnly)) << what;
    const Pnm l = parsePnm(out.readAll());
    ASSERT_EQ(l.width, w) << what;
    ASSERT_EQ(l.height, h) << what;
    EXPECT_TRUE(window(pnm16(l), w, ours) == ours.samples) << what << ": ours against LibRaw";
}

TEST(CrwReader, GeneratedHeapFilesEqualDcrawAndLibRaw)
{
    ASSERT_TRUE(toolsPresent({kDcraw, kUnprocessed}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const struct {
        const char* name;
        bool lowBits;
        int table;
    } cases[] = {
        {"10-bit, decoder table 0", false, 0},
        {"12-bit with the low-bit block, table 1", true, 1},
        {"12-bit with the low-bit block, table 2", true, 2},
    };
    int k = 0;
    for (const auto& c : cases) {
        Camera cam;
        cam.lowBits = c.lowBits;
        cam.table = c.table;
        const auto s = sensorSamples(std::size_t(cam.width) * cam.height, c.lowBits ? 12 : 10, unsigned(++k));
        const QString path = writeBytes(dir->path(), QStringLiteral("gen%1.crw").arg(k), cameraFile(s, cam));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        CrwFileStruct crw(&f);
        PContainerNode root;
        ASSERT_TRUE(crw.ReadMetaData(root)) << c.name;
        EXPECT_EQ(crw.BitsPerSample, c.lowBits ? 12u : 10u) << c.name;
        EXPECT_EQ(crw.WhiteLevel, c.lowBits ? 4095 : 1023) << c.name;
        EXPECT_EQ(crw.DecoderTable, unsigned(c.table)) << c.name;
        EXPECT_EQ(crw.RawDataOffset, 540u) << c.name;
        expectReferencesAgree(path, s, int(cam.width), int(cam.height), c.name);
    }
}

TEST(CrwReader, HeaderlessDumpsByTheirExactSize)
{
    ASSERT_TRUE(toolsPresent({kDcraw, kUnprocessed}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    // A 10-bit dump and a 12-bit one (the SX rows: their size is 12 bits a
    // sample).
    const struct {
        unsigned long long size;
        const char* model;
        int width, height, bits;
    } cases[] = {
        {6573120, "Canon PowerShot A610", 2672, 1968, 10},
        {15467760, "Canon PowerShot SX110 IS", 3720, 2772, 12},
    };
    int k = 0;
    for (const auto& c : cases) {
        auto s = sensorSamples(std::size_t(c.width) * c.height, c.bits, unsigned(40 + k));
        // dcraw takes a 0 in these dumps for a dead site and fills it in
        // from its neighbours (LibRaw keeps it): no sample is 0 here. And
        // the file must not begin "II" or "MM".
        for (auto& v : s)
            v = std::max<unsigned short>(v, 1);
        s[0] = 1;
        const Bytes bytes = headerless(s, c.bits);
        ASSERT_EQ(bytes.size(), c.size);
        const QString path = writeBytes(dir->path(), QStringLiteral("dump%1.raw").arg(++k), bytes);
        FileFormatCRW format;
        {
            QFile f(path);
            EXPECT_TRUE(format.CanLoadFile(&f));
            f.close();
            QFile g(path);
            ASSERT_TRUE(g.open(QIODevice::ReadOnly));
            CrwFileStruct crw(&g);
            PContainerNode root;
            ASSERT_TRUE(crw.ReadMetaData(root));
            EXPECT_TRUE(crw.Headerless);
            EXPECT_EQ(crw.Model, QString::fromLatin1(c.model));
            EXPECT_EQ(crw.BitsPerSample, unsigned(c.bits));
            EXPECT_EQ(crw.ModelId, ModelKey(QString::fromLatin1(c.model)));
        }
        expectReferencesAgree(path, s, c.width, c.height, c.model);
        // One byte more or less: not a dump (and not a heap).
        for (int delta : {-1, 1}) {
            QByteArray other = asArray(bytes);
            if (delta < 0)
                other.chop(1);
            else
                other.append('\0');
            QBuffer buffer(&other);
            EXPECT_FALSE(format.CanLoadFile(&buffer)) << c.model << " " << delta;
            EXPECT_EQ(format.ErrorText(), QStringLiteral("Bad File Format"));
            QBuffer again(&other);
            again.open(QIODevice::ReadOnly);
            try {
                CrwFileStruct crw(&again);
                ADD_FAILURE() << "a size one off was taken";
            } catch (const FileFormatError& e) {
                EXPECT_EQ(e.message(), QStringLiteral("Can not create CrwFileStruct!"));
            }
        }
    }
}

TEST(CrwReader, EveryMatrixNotFromTheCameraTableEqualsLibRawsDaylightMatrix)
{
    // The 19 entries whose numbers the program's own camera table does not
    // give were taken from LibRaw's daylight (D65) matrices, which serve for
    // both illuminants: each one equals what raw-identify prints for its
    // camera, from a generated heap file (by model id) or a headerless dump
    // (by its size).
    ASSERT_TRUE(toolsPresent({"/usr/bin/raw-identify"}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const struct {
        std::uint32_t id;
        const char* model;
    } heaps[] = {
        {0x01110000, "Canon PowerShot S40"}, {0x01120000, "Canon PowerShot S30"}, {0x01140000, "Canon EOS D30"},
        {0x01190000, "Canon PowerShot G3"},  {0x01210000, "Canon PowerShot S45"}, {0x01290000, "Canon PowerShot G5"},
        {0x01310000, "Canon PowerShot S50"}, {0x01370000, "Canon PowerShot Pro1"}, {0x01380000, "Canon PowerShot S70"},
        {0x01390000, "Canon PowerShot S60"}, {0x01400000, "Canon PowerShot G6"},  {0x01668000, "Canon EOS D60"},
        {0x80000168, "Canon EOS 10D"},       {0x04040000, "Canon PowerShot G1"},
    };
    const struct {
        std::size_t size;
        const char* model;
    } dumps[] = {
        {6573120, "Canon PowerShot A610"}, {9219600, "Canon PowerShot A620"}, {15636240, "Canon PowerShot A650"},
        {10341600, "Canon PowerShot A720"}, {7710960, "Canon PowerShot S3 IS"},
    };
    // LibRaw lists a four-colour sensor's rows with the second and third
    // exchanged (as the Pro90 IS's matrix of the camera table shows): ours
    // follow the sensor's channel order.
    auto expectEqual = [](const Crw::ColourMatrices& ours, const std::vector<double>& theirs, const char* what) {
        ASSERT_EQ(theirs.size(), std::size_t(3 * ours.rows)) << what;
        EXPECT_EQ(ours.second, nullptr) << what << ": one matrix serves both illuminants";
        const int four[] = {0, 2, 1, 3}, three[] = {0, 1, 2};
        const int* row = ours.rows == 4 ? four : three;
        for (int r = 0; r < ours.rows; ++r)
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(ours.first[3 * r + c], theirs[std::size_t(3 * row[r] + c)], 0.5e-4)
                    << what << " row " << r << " column " << c;
    };
    int k = 0;
    for (const auto& h : heaps) {
        Camera c;
        c.width = 256;
        c.height = 72;
        c.leftBorder = 24;
        c.topBorder = 10;
        c.rightBorder = 256 - 4 - 21;
        c.bottomBorder = 70;
        c.model = h.model;
        c.modelId = h.id;
        const Bytes bytes = cameraFile(sensorSamples(std::size_t(c.width) * c.height, 10, unsigned(70 + k)), c);
        const QString path = writeBytes(dir->path(), QStringLiteral("heap%1.crw").arg(++k), bytes);
        const Crw::ColourMatrices ours = Crw::MatricesOf(h.id);
        expectEqual(ours, libRawXyzToCamera(path, ours.rows, h.model), h.model);
    }
    for (const auto& d : dumps) {
        const Bytes bytes(d.size, 0);
        const QString path = writeBytes(dir->path(), QStringLiteral("dump%1.raw").arg(++k), bytes);
        const Crw::ColourMatrices ours = Crw::MatricesOf(ModelKey(QString::fromLatin1(d.model)));
        expectEqual(ours, libRawXyzToCamera(path, ours.rows, d.model), d.model);
    }
    EXPECT_EQ(std::size(heaps) + std::size(dumps), 19u);
}

TEST(CrwReader, PowerShotDumpTable)
{
    int n = 0;
    const Crw::PowerShotDump* dumps = Crw::PowerShotDumps(n);
    ASSERT_EQ(n, 14);
    EXPECT_EQ(FileFormatCRW::HeaderlessSizes().size(), 14u);
    for (int i = 0; i < n; ++i) {
        const Crw::PowerShotDump& d = dumps[i];
        // The size says the depth: 10 bits, or 12 for the SX models.
        EXPECT_EQ(std::uint64_t(d.rawWidth) * d.rawHeight * d.bits / 8, d.size) << d.model;
        EXPECT_EQ(d.bits == 12, QByteArray(d.model).contains(" SX")) << d.model;
        if (i > 0) {
            EXPECT_LT(dumps[i - 1].size, d.size);
        }
    }
    // Active areas and white balance of some rows, read through a dump of
    // that size (contents zero but the first byte).
    const struct {
        int size;
        int width, height;
        float red, blue;
        bool measure;
    } rows[] = {
        {5298000, 2344, 1754, 1.0f, 1.0f, true},   // SD300
        {15636240, 4032, 3024, 1.5f, 2.5f, false}, // A650
        {18653760, 4032, 3036, 1.0f, 1.0f, true},  // SX20 IS
        {10341600, 3298, 2472, 1.9f, 2.0f, false}, // A720
    };
    for (const auto& r : rows) {
        QByteArray bytes(r.size, '\0');
        bytes[0] = 7;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        CrwFileStruct crw(&buffer);
        PContainerNode root;
        ASSERT_TRUE(crw.ReadMetaData(root));
        EXPECT_EQ(int(crw.ImageWidth), r.width) << r.size;
        EXPECT_EQ(int(crw.ImageHeight), r.height) << r.size;
        EXPECT_EQ(crw.WhiteBalance[0], r.red) << r.size;
        EXPECT_EQ(crw.WhiteBalance[2], r.blue) << r.size;
        EXPECT_EQ(crw.WhiteBalance[1], 1.0f);
        EXPECT_EQ(crw.MeasureWhiteBalance, r.measure) << r.size;
        EXPECT_EQ(crw.Make, QStringLiteral("Canon"));
        EXPECT_EQ(crw.AsShotNeutral.size(), 3u);
        EXPECT_TRUE(root.GetSubContainer("TMP").IsEmpty());
    }
}

TEST(CrwReader, FuzzSeedsDevelop)
{
    // Every seed of the fuzz corpus is a file the reader develops.
    const QDir dir(QStringLiteral(CORVANTA_SOURCE_DIR "/document/fileformat/formats/crw/fuzz/corpus"));
    const QFileInfoList seeds = dir.entryInfoList({QStringLiteral("seed-*.crw")}, QDir::Files);
    ASSERT_GE(seeds.size(), 6);
    for (const QFileInfo& seed : seeds) {
        QFile f(seed.filePath());
        FileFormatCRW format;
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        EXPECT_TRUE(format.LoadPlane(&f, plane, profile, metadata, nullptr, nullptr))
            << seed.fileName().toStdString() << ": " << format.ErrorText().toStdString();
        EXPECT_GT(plane.width(), 0);
    }
}

TEST(CrwReader, CutAndDamagedFilesFailWithAMessage)
{
    // A small camera file cut short anywhere, or with bytes changed, gives a
    // clear error or a picture; never a crash, and never a picture from a
    // file cut inside its sensor data.
    Camera c;
    c.width = 256;
    c.height = 72;
    c.leftBorder = 24;
    c.topBorder = 10;
    c.rightBorder = 256 - 4 - 21;
    c.lowBits = true;
    const Bytes whole = cameraFile(sensorSamples(std::size_t(c.width) * c.height, 12, 3), c);
    const std::size_t rawEnd = 26 + 256 * 72 / 4 + 514; // the low bits, the skip: Huffman data follows
    std::mt19937 rng(5);
    int refused = 0, loaded = 0;
    for (std::size_t cut = 0; cut < whole.size(); cut += 97) {
        QByteArray bytes(reinterpret_cast<const char*>(whole.data()), int(cut));
        QBuffer buffer(&bytes);
        FileFormatCRW format;
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        if (format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr)) {
            ++loaded;
        } else {
            ++refused;
            EXPECT_FALSE(format.ErrorText().isEmpty()) << cut;
        }
    }
    EXPECT_EQ(loaded, 0);
    EXPECT_GT(refused, 100);
    EXPECT_GT(whole.size(), rawEnd);
    for (int k = 0; k < 200; ++k) {
        QByteArray bytes(reinterpret_cast<const char*>(whole.data()), int(whole.size()));
        for (int j = 0; j < 8; ++j)
            bytes[int(rng() % unsigned(bytes.size()))] = char(rng());
        QBuffer buffer(&bytes);
        FileFormatCRW format;
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        QImage preview;
        if (!format.LoadPlane(&buffer, plane, profile, metadata, &preview, nullptr)) {
            EXPECT_FALSE(format.ErrorText().isEmpty());
        }
        QImage thumbnail;
        QBuffer again(&bytes);
        format.LoadThumbnail(&again, thumbnail, 160, nullptr);
    }
}

TEST(CrwReader, RecordsOutsideTheirHeapAreRefused)
{
    // The sensor-data record's offset changed so that the heap's start plus
    // the offset wraps round 2^32 (back into the header, or to the start of
    // the heap), or just past the heap: the file is refused, never decoded
    // from the wrong bytes.
    Camera c;
    c.width = 256;
    c.height = 72;
    c.leftBorder = 24;
    c.topBorder = 10;
    c.rightBorder = 256 - 4 - 21;
    const Bytes whole = cameraFile(sensorSamples(std::size_t(c.width) * c.height, 10, 9), c);
    auto u32 = [&](const Bytes& b, std::size_t at) {
        return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
               std::uint32_t(b[at + 3]) << 24;
    };
    const std::uint32_t start = u32(whole, 2);
    const std::uint32_t length = std::uint32_t(whole.size()) - start;
    const std::size_t table = start + u32(whole, whole.size() - 4);
    const unsigned count = unsigned(whole[table] | whole[table + 1] << 8);
    std::size_t entry = 0;
    for (unsigned i = 0; i < count; ++i) {
        const std::size_t at = table + 2 + 10 * i;
        if ((unsigned(whole[at] | whole[at + 1] << 8) & 0x3FFF) == 0x2005)
            entry = at;
    }
    ASSERT_NE(entry, 0u);
    const std::uint32_t size = u32(whole, entry + 2);
    const std::uint32_t offsets[] = {
        std::uint32_t(0u - start),          // wraps to the file's first byte
        std::uint32_t(0u - start + 14),     // into the header
        std::uint32_t(0xFFFFFFF0u),         // near 2^32
        length - size + 1,                  // one byte past the heap's end
    };
    for (const std::uint32_t offset : offsets) {
        Bytes bytes = whole;
        for (int k = 0; k < 4; ++k)
            bytes[entry + 6 + std::size_t(k)] = static_cast<unsigned char>(offset >> (8 * k));
        QByteArray array = asArray(bytes);
        QBuffer buffer(&array);
        FileFormatCRW format;
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        EXPECT_FALSE(format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr)) << offset;
        EXPECT_FALSE(format.ErrorText().isEmpty()) << offset;
    }
    // The file as written still loads.
    QByteArray array = asArray(whole);
    QBuffer buffer(&array);
    FileFormatCRW format;
    PixelPlane plane;
    ProfilePtr profile;
    shared_ptr<MetaData> metadata(new MetaData);
    EXPECT_TRUE(format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr)) << format.ErrorText().toStdString();
}

} // namespace CrwReader

namespace CrwReader {

TEST(CrwReader, HalfSizeReaderAndStatistics)
{
    // 256 x 72 stored, the picture 248 x 68 from (4, 2): red first at the
    // picture's origin.
    Camera c;
    c.width = 256;
    c.height = 72;
    c.leftBorder = 24;
    c.topBorder = 10;
    c.rightBorder = 256 - 4 - 21;
    c.lowBits = true;
    const auto s = sensorSamples(std::size_t(c.width) * c.height, 12, 21);
    const Bytes file = cameraFile(s, c);
    QByteArray bytes(reinterpret_cast<const char*>(file.data()), int(file.size()));
    auto sample = [&](unsigned x, unsigned y) { return unsigned(s[std::size_t(y + 2) * c.width + x + 4]); };
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        CrwFileStruct crw(&buffer);
        PContainerNode root;
        ASSERT_TRUE(crw.ReadMetaData(root));
        ASSERT_EQ(crw.LeftMargin, 4u);
        ASSERT_EQ(crw.TopMargin, 2u);
        crw.SetCodec();
        PixelPlane plane;
        crw.ReadScaledImage(plane, nullptr);
        ASSERT_EQ(plane.width(), 124);
        ASSERT_EQ(plane.height(), 34);
        const std::vector<std::uint8_t> rgb =
            samples(plane, {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue}, 2);
        const std::uint16_t* p = reinterpret_cast<const std::uint16_t*>(rgb.data());
        std::size_t wrong = 0;
        for (unsigned y = 0; y < 34; ++y)
            for (unsigned x = 0; x < 124; ++x) {
                const std::uint16_t* px = p + 3 * (std::size_t(y) * 124 + x);
                wrong += px[0] != sample(2 * x, 2 * y);
                wrong += px[1] != (sample(2 * x + 1, 2 * y) + sample(2 * x, 2 * y + 1)) / 2; // mean, rounded down
                wrong += px[2] != sample(2 * x + 1, 2 * y + 1);
            }
        EXPECT_EQ(wrong, 0u);
        // Three samples counted a pixel; black levels from the darkest 1/256.
        std::uint64_t counted = 0;
        for (const auto& h : crw.Histograms)
            for (unsigned n : h)
                counted += n;
        EXPECT_EQ(counted, 3u * 124 * 34);
        ASSERT_EQ(crw.BlackLevel.size(), 3u);
        EXPECT_EQ(crw.BlackLevel[1], CameraSensor::GetMinimum(crw.Histograms[1], 248 * 68 / 2));
        EXPECT_EQ(crw.AutoNeutral.size(), 3u);
    }
    {
        // The full-size reader counts the two border rows too.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        CrwFileStruct crw(&buffer);
        PContainerNode root;
        ASSERT_TRUE(crw.ReadMetaData(root));
        crw.SetCodec();
        PixelPlane plane;
        crw.ReadImage(plane, nullptr);
        std::uint64_t counted = 0;
        for (const auto& h : crw.Histograms)
            for (unsigned n : h)
                counted += n;
        EXPECT_EQ(counted, (2u + 68u) * 248u);
        // And the one-sample-a-site reading of the development gives the
        // same samples and statistics.
        QBuffer again(&bytes);
        again.open(QIODevice::ReadOnly);
        CrwFileStruct flat(&again);
        PContainerNode tree;
        ASSERT_TRUE(flat.ReadMetaData(tree));
        flat.SetCodec();
        std::vector<std::uint16_t> mosaic;
        ASSERT_TRUE(flat.ReadSensorMosaic(mosaic, nullptr));
        ASSERT_EQ(mosaic.size(), 248u * 68u);
        for (unsigned y = 0; y < 68; y += 7)
            for (unsigned x = 0; x < 248; x += 5)
                ASSERT_EQ(mosaic[y * 248 + x], sample(x, y)) << x << " " << y;
        EXPECT_EQ(flat.BlackLevel, crw.BlackLevel);
        EXPECT_EQ(flat.AutoNeutral, crw.AutoNeutral);
    }
}

} // namespace CrwReader
