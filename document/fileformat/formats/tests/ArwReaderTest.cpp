// The Sony ARW reader on files of every raw layout written by the tests'
// own writer (ArwWriter.h): sensor data against dcraw and LibRaw, private
// blocks and maker-note values against exiftool, colour matrices against
// LibRaw's own, the per-model rules, previews, and damaged files.

#include "document/fileformat/FileFormatManager.h"
#include "document/fileformat/formats/arw/ArwFileStruct.h"
#include "document/fileformat/formats/arw/FileFormatArw.h"
#include "document/fileformat/formats/arw/fuzz/ArwFuzzBody.h"
#include "document/fileformat/formats/tests/ArwWriter.h"
#include "document/fileformat/formats/tests/DevelopCompare.h"
#include "document/fileformat/formats/tests/Tools.h"
#include "document/fileformat/raw/tests/SonyEncoders.h"

#include "datastorage/PixelExchange.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonArray>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <string>

#include <functional>
#include <map>
#include <memory>
#include <random>

namespace ArwReaderTests {

using namespace FormatTests;
using namespace ArwTesting;

const char* const kDcrawTool = "/usr/bin/dcraw";                 // dcraw
const char* const kUnprocessedTool = "/usr/bin/unprocessed_raw"; // libraw-bin
const char* const kRawIdentify = "/usr/bin/raw-identify";        // libraw-bin
const char* const kDcrawEmuTool = "/usr/bin/dcraw_emu";          // libraw-bin

QString writeArw(const QString& dir, const QString& name, const std::vector<unsigned char>& bytes)
{
    const QString path = dir + "/" + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        ADD_FAILURE() << "cannot write " << path.toStdString();
    f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    return path;
}

std::vector<std::uint16_t> pnm16(const Pnm& p)
{
    std::vector<std::uint16_t> v;
    const auto* d = reinterpret_cast<const unsigned char*>(p.data.constData());
    for (int i = 0; i + 1 < p.data.size(); i += 2)
        v.push_back(std::uint16_t(d[i] << 8 | d[i + 1]));
    return v;
}

// The image area as the reader gives it: one sample per site (the plane
// holds it in the channel of the site's colour, zeros in the others).
struct Sensor {
    bool ok = false;
    int width = 0, height = 0;
    std::vector<std::uint16_t> samples;
};

Sensor readSensor(const std::vector<unsigned char>& file)
{
    QByteArray bytes(reinterpret_cast<const char*>(file.data()), int(file.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    Sensor s;
    ArwFileStruct arw(&buffer);
    PContainerNode root;
    if (!arw.ReadMetaData(root))
        return s;
    arw.SetCodec();
    PixelPlane plane;
    arw.ReadImage(plane, nullptr);
    s.width = plane.width();
    s.height = plane.height();
    std::vector<std::uint16_t> rgb(std::size_t(s.width) * std::size_t(s.height) * 3);
    const DataStorage::PixelFormat pf(plane.channelSet(DataStorage::cfColor), DataStorage::ChannelType_u16);
    DataStorage::getData(plane, plane.rect(), rgb.data(), unsigned(s.width * 6), pf);
    s.samples.resize(rgb.size() / 3);
    for (std::size_t i = 0; i < s.samples.size(); ++i)
        s.samples[i] = std::uint16_t(rgb[3 * i] + rgb[3 * i + 1] + rgb[3 * i + 2]);
    s.ok = true;
    return s;
}

std::vector<std::uint16_t> randomSamples(std::size_t n, unsigned bits, unsigned seed, unsigned low = 0)
{
    std::mt19937 rng(seed);
    std::vector<std::uint16_t> v(n);
    const unsigned top = (1u << bits) - 1;
    // Smooth runs with jumps, inside [low, top].
    unsigned level = low + (top - low) / 2;
    for (auto& x : v) {
        if (rng() % 64 == 0)
            level = low + rng() % (top - low + 1);
        const int step = int(rng() % 33) - 16;
        level = unsigned(std::min<int>(int(top), std::max<int>(int(low), int(level) + step)));
        x = std::uint16_t(level);
    }
    return v;
}

// 12-bit pairs in three bytes: A = b0 | (b1 & 15) << 8, B = b1 >> 4 | b2 << 4.
std::vector<unsigned char> pack12(const std::vector<std::uint16_t>& s)
{
    std::vector<unsigned char> b;
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        const unsigned a = s[i], c = s[i + 1];
        b.push_back(static_cast<unsigned char>(a & 0xFF));
        b.push_back(static_cast<unsigned char>((a >> 8) | (c & 15) << 4));
        b.push_back(static_cast<unsigned char>(c >> 4));
    }
    return b;
}

std::vector<unsigned char> le16(const std::vector<std::uint16_t>& s)
{
    std::vector<unsigned char> b;
    for (std::uint16_t v : s) {
        b.push_back(static_cast<unsigned char>(v));
        b.push_back(static_cast<unsigned char>(v >> 8));
    }
    return b;
}

// The A100 layout: the sensor's columns from the right, each of
// height + 8 samples, as one Huffman stream.
struct A100 {
    ArwOptions o;
    std::vector<std::uint16_t> lines; // stored lines (our rows), width + 1 of them
    int lineLength = 0;
};

A100 makeA100(int width, int height, unsigned seed)
{
    A100 a;
    a.o.model = "DSLR-A100";
    a.o.width = width;
    a.o.height = height;
    a.lineLength = height + 8;
    // dcraw and LibRaw take one column more than the directory says for
    // this width; the stream holds it, the reader reads `width` lines.
    const int lines = width + 1;
    a.lines = randomSamples(std::size_t(lines) * std::size_t(a.lineLength), 12, seed, 0);
    a.o.rawData = RawTesting::EncodeSonyHuffman(a.lines, a.lineLength, lines);
    a.o.compression = 32767;
    return a;
}

// ---------------------------------------------------------------- sensor data

TEST(ArwReader, RawLayoutsEqualDcrawAndLibRaw)
{
    ASSERT_TRUE(toolsPresent({kDcrawTool, kUnprocessedTool}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    struct Case {
        const char* name;
        ArwOptions o;
        std::vector<std::uint16_t> expected; // the image area, row by row
        int dcrawShift, librawShift;         // reference = ours >> shift (negative: <<)
    };
    std::vector<Case> cases;
    {
        Case c{"12-bit pairs", {}, {}, 0, 0};
        c.o.width = 320;
        c.o.height = 48;
        c.expected = randomSamples(std::size_t(c.o.width * c.o.height), 12, 1, 100);
        c.o.rawData = pack12(c.expected);
        cases.push_back(c);
    }
    {
        // Uncompressed 12-bit rows: TIFF's packing, high bits first.
        Case c{"12-bit uncompressed", {}, {}, 0, 0};
        c.o.model = "ILCE-7RM2";
        c.o.width = 256;
        c.o.height = 40;
        c.o.compression = 1;
        c.expected = randomSamples(std::size_t(c.o.width * c.o.height), 12, 3, 200);
        for (std::size_t i = 0; i + 1 < c.expected.size(); i += 2) {
            c.o.rawData.push_back(static_cast<unsigned char>(c.expected[i] >> 4));
            c.o.rawData.push_back(static_cast<unsigned char>((c.expected[i] & 15) << 4 | c.expected[i + 1] >> 8));
            c.o.rawData.push_back(static_cast<unsigned char>(c.expected[i + 1]));
        }
        cases.push_back(c);
    }
    {
        Case c{"14-bit unpacked", {}, {}, 0, 0};
        c.o.model = "ILCE-7RM2";
        c.o.width = 256;
        c.o.height = 40;
        c.o.bits = 14;
        c.o.compression = 1;
        c.expected = randomSamples(std::size_t(c.o.width * c.o.height), 14, 2, 500);
        c.o.rawData = le16(c.expected);
        cases.push_back(c);
    }
    {
        Case c{"8-bit blocks", {}, {}, 1, -1};
        c.o.width = 256;
        c.o.height = 32;
        c.o.bits = 8;
        RawTesting::EncodeSony8(c.o.width, c.o.height, 7, c.o.rawData, c.expected);
        cases.push_back(c);
    }
    {
        // With the curve the codec's samples come from the knots; LibRaw's
        // are twice ours (rounded down), dcraw's half.
        Case c{"8-bit blocks with curve", {}, {}, 1, -1};
        c.o.width = 256;
        c.o.height = 32;
        c.o.bits = 8;
        c.o.sonyCurve = {8000, 10400, 12900, 14100};
        std::vector<std::uint16_t> coded;
        RawTesting::EncodeSony8(c.o.width, c.o.height, 8, c.o.rawData, coded);
        cases.push_back(c); // expected filled from the reader below (the curve is the codec's)
    }
    int k = 0;
    for (Case& c : cases) {
        const std::vector<unsigned char> file = ArwWriter::write(c.o);
        const QString path = writeArw(dir->path(), QString("layout%1.arw").arg(++k), file);
        const Sensor ours = readSensor(file);
        ASSERT_TRUE(ours.ok) << c.name;
        ASSERT_EQ(ours.width, c.o.width) << c.name;
        ASSERT_EQ(ours.height, c.o.height) << c.name;
        if (!c.expected.empty()) {
            EXPECT_EQ(ours.samples, c.expected) << c.name;
        }
        bool ok = false;
        const Pnm d = parsePnm(runTool(kDcrawTool, {"-D", "-4", "-t", "0", "-c", path}, &ok));
        ASSERT_TRUE(ok) << c.name;
        ASSERT_EQ(d.width, c.o.width) << c.name;
        ASSERT_EQ(d.height, c.o.height) << c.name;
        runTool(kUnprocessedTool, {path}, &ok, dir->path());
        ASSERT_TRUE(ok) << c.name;
        QFile out(path + ".pgm");
        ASSERT_TRUE(out.open(QIODevice::ReadOnly)) << c.name;
        const Pnm l = parsePnm(out.readAll());
        ASSERT_EQ(l.width, c.o.width) << c.name;
        ASSERT_EQ(l.height, c.o.height) << c.name;
        const std::vector<std::uint16_t> dv = pnm16(d), lv = pnm16(l);
        auto scaled = [](unsigned v, int shift) { return shift >= 0 ? v >> shift : v << -shift; };
        std::size_t badD = 0, badL = 0;
        for (std::size_t i = 0; i < ours.samples.size(); ++i) {
            badD += dv[i] != scaled(ours.samples[i], c.dcrawShift);
            badL += (c.librawShift < 0 ? unsigned(lv[i]) >> -c.librawShift : lv[i]) !=
                    (c.librawShift < 0 ? ours.samples[i] : scaled(ours.samples[i], c.librawShift));
        }
        EXPECT_EQ(badD, 0u) << c.name << " (dcraw)";
        EXPECT_EQ(badL, 0u) << c.name << " (LibRaw)";
    }
}

} // namespace ArwReaderTests

namespace ArwReaderTests {

// The A100's Huffman columns: our stored line k is the sensor column
// dcraw and LibRaw decode k-th (from the right); the plane is the sensor
// turned, which orientation 6 puts back.
TEST(ArwReader, A100ColumnsEqualDcrawAndLibRaw)
{
    ASSERT_TRUE(toolsPresent({kDcrawTool, kUnprocessedTool}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const A100 a = makeA100(3880, 24, 5);
    const std::vector<unsigned char> file = ArwWriter::write(a.o);
    const QString path = writeArw(dir->path(), "a100.arw", file);
    const Sensor ours = readSensor(file);
    ASSERT_TRUE(ours.ok);
    ASSERT_EQ(ours.width, a.lineLength);
    ASSERT_EQ(ours.height, a.o.width);
    for (int y = 0; y < ours.height; ++y)
        for (int x = 0; x < ours.width; ++x)
            ASSERT_EQ(ours.samples[std::size_t(y * ours.width + x)], a.lines[std::size_t(y * a.lineLength + x)])
                << x << "," << y;
    bool ok = false;
    const Pnm d = parsePnm(runTool(kDcrawTool, {"-D", "-4", "-t", "0", "-c", path}, &ok));
    ASSERT_TRUE(ok);
    runTool(kUnprocessedTool, {path}, &ok, dir->path());
    ASSERT_TRUE(ok);
    QFile out(path + ".pgm");
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const Pnm l = parsePnm(out.readAll());
    // Both take the directory's width plus one column (decoded first, at
    // the right) and keep 31 of the 32 samples of a column (LibRaw's raw
    // area has the 32nd row, left empty).
    ASSERT_EQ(d.width, a.o.width + 1);
    ASSERT_EQ(d.height, a.lineLength - 1);
    ASSERT_EQ(l.width, a.o.width + 1);
    ASSERT_EQ(l.height, a.lineLength);
    const std::vector<std::uint16_t> dv = pnm16(d), lv = pnm16(l);
    std::size_t badD = 0, badL = 0;
    for (int k = 0; k < ours.height; ++k)
        for (int r = 0; r < ours.width; ++r) {
            const std::uint16_t v = ours.samples[std::size_t(k * ours.width + r)];
            const std::size_t column = std::size_t(a.o.width - k);
            if (r < d.height) {
                badD += dv[std::size_t(r) * std::size_t(d.width) + column] != v;
                badL += lv[std::size_t(r) * std::size_t(l.width) + column] != v;
            }
        }
    EXPECT_EQ(badD, 0u);
    EXPECT_EQ(badL, 0u);
}

} // namespace ArwReaderTests

namespace ArwReaderTests {

// exiftool's reading of a file: group:tag -> value (numbers as printed).
QJsonObject exiftoolTags(const QString& path)
{
    bool ok = false;
    const QByteArray json = runTool(kExiftool, {"-j", "-G1", "-a", "-u", "-n", path}, &ok);
    const QJsonArray all = QJsonDocument::fromJson(json).array();
    return all.isEmpty() ? QJsonObject() : all.at(0).toObject();
}

QString values(const PDataNode& node)
{
    QStringList parts;
    for (int i = 0; i < node.ValueCount(); ++i)
        parts << QString::number(node.GetIntValue(i));
    return parts.join(' ');
}

QString text(const QJsonValue& v)
{
    return v.isDouble() ? QString::number(v.toDouble(), 'g', 12) : v.toString();
}

// The maker note, the Minolta tags, the SR2 sub-IFD (enciphered by the
// writer) and the MRW block, read by us and by exiftool from the same files.
TEST(ArwReader, PrivateBlocksEqualExiftool)
{
    ASSERT_TRUE(toolsPresent({kExiftool}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    struct Case {
        const char* name;
        bool bigEndian;
        char mrwOrder;
        bool keyEntry;
        std::uint32_t key;
        // exiftool deciphers only with a key entry, and reads the block in
        // the file's byte order (the camera writes little-endian files).
        bool exiftoolReadsSr2;
    };
    const Case cases[] = {{"little-endian, MRW big-endian", false, 'M', true, 0x1234ABCDu, true},
                          {"big-endian, MRW little-endian", true, 'I', true, 0xFEDCBA98u, false},
                          {"no key entry (key 0)", false, 'M', false, 0, false}};
    const int lenses[] = {14, 38, 70};
    int k = 0;
    for (const Case& c : cases) {
        A100 a = makeA100(64, 24, 9);
        a.o.bigEndian = c.bigEndian;
        a.o.minoltaLevels = {530, 256, 410};
        a.o.mrw = true;
        a.o.mrwOrder = c.mrwOrder;
        a.o.sr2KeyEntry = c.keyEntry;
        a.o.sr2Key = c.key;
        a.o.colorTemperature = 4350 + 10 * k;
        a.o.lensType = lenses[k];
        a.o.sr2Levels = {unsigned(2100 + k), 1024, 1024, unsigned(1500 - k)};
        const std::vector<unsigned char> file = ArwWriter::write(a.o);
        const QString path = writeArw(dir->path(), QString("private%1.arw").arg(++k), file);
        const QJsonObject theirs = exiftoolTags(path);

        QByteArray bytes(reinterpret_cast<const char*>(file.data()), int(file.size()));
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        ArwFileStruct arw(&buffer);
        PContainerNode root;
        ASSERT_TRUE(arw.ReadMetaData(root)) << c.name;
        const PContainerNode note = root.FindContainer("/TMP/MakerNote");
        EXPECT_EQ(values(note.GetDataNode("ColorTemperature")), text(theirs["Sony:ColorTemperature"])) << c.name;
        EXPECT_EQ(values(note.GetDataNode("LensType")), text(theirs["Sony:LensType"])) << c.name;
        EXPECT_EQ(values(note.GetSubContainer("MinoltaTags").GetDataNode("WBInfoA100")),
                  text(theirs["Minolta:WB_RGBLevels"]))
            << c.name;
        const PContainerNode priv = root.FindContainer("/TMP/IFD0/DNGPrivateData");
        const QString written = QString("%1 1024 1024 %2").arg(a.o.sr2Levels[0]).arg(a.o.sr2Levels[3]);
        EXPECT_EQ(values(priv.GetSubContainer("SR2SubIFD").GetDataNode("WB_RGGBLevels")), written) << c.name;
        if (c.exiftoolReadsSr2) {
            EXPECT_EQ(text(theirs["SR2SubIFD:WB_RGGBLevels"]), written) << c.name;
        }
        const PContainerNode mrw = priv.GetSubContainer("MRWInfo");
        for (const char* tag : {"SensorHeight", "SensorWidth", "RawDepth", "BitDepth", "StorageMethod", "WBScale"})
            EXPECT_EQ(values(mrw.GetDataNode(tag)), text(theirs[QString("MinoltaRaw:") + tag])) << c.name << " " << tag;
        // (exiftool names the A100's four levels by another order.)
        EXPECT_EQ(values(mrw.GetDataNode("WB_GBRGLevels")), text(theirs["MinoltaRaw:WB_RGGBLevels"])) << c.name;
        EXPECT_EQ(mrw.GetDataNode("FirmwareID").GetByteArrayValue(0), text(theirs["MinoltaRaw:FirmwareID"]).toLatin1());
        // The development state: the SR2 levels win over the MRW and
        // Minolta ones, as exiftool's balances say.
        EXPECT_EQ(arw.WhiteBalance[0], float(a.o.sr2Levels[0]) / 1024) << c.name;
        EXPECT_EQ(arw.WhiteBalance[2], float(a.o.sr2Levels[3]) / 1024) << c.name;
        if (c.exiftoolReadsSr2) {
            EXPECT_NEAR(arw.WhiteBalance[0], theirs["Composite:RedBalance"].toDouble(), 1e-6) << c.name;
            EXPECT_NEAR(arw.WhiteBalance[2], theirs["Composite:BlueBalance"].toDouble(), 1e-6) << c.name;
        }
        EXPECT_EQ(arw.ColorTempAsShot, unsigned(theirs["Sony:ColorTemperature"].toInt())) << c.name;
        EXPECT_EQ(arw.LensInfo, ArwFileStruct::GetLensType(unsigned(a.o.lensType))) << c.name;
        EXPECT_FALSE(arw.LensInfo.isEmpty()) << c.name;
        EXPECT_EQ(arw.storageMethod, 0x52u) << c.name;
    }
}

} // namespace ArwReaderTests

namespace ArwReaderTests {

// LibRaw's daylight matrix of a camera ("XYZ->CamRGB matrix" of
// raw-identify -v), nine values; empty when it prints none.
std::vector<double> librawMatrix(const QString& path)
{
    bool ok = false;
    const QString out = QString::fromLatin1(runTool(kRawIdentify, {"-v", path}, &ok));
    std::vector<double> m;
    const int at = out.indexOf("XYZ->CamRGB matrix:");
    if (at < 0)
        return m;
    const QStringList lines = out.mid(at).split('\n');
    for (int i = 1; i <= 3 && i < lines.size(); ++i)
        for (const QString& v : lines[i].split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
            m.push_back(v.toDouble());
    return m;
}

// The daylight matrix of the models the table names equals LibRaw's
// built-in one within one unit of the fourth decimal (the DSLR-A230's row
// differs from LibRaw's by that unit in three places). LibRaw gives the
// NEX-5N and the DSC-RX100M2 the matrices our table has for the NEX-C3
// group and the DSC-RX100M3: those two are not compared.
TEST(ArwReader, ColourMatricesEqualLibRaw)
{
    ASSERT_TRUE(toolsPresent({kRawIdentify}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const char* const models[] = {
        "DSLR-A100", "DSLR-A200", "DSLR-A230", "DSLR-A290", "DSLR-A300", "DSLR-A330", "DSLR-A350", "DSLR-A380",
        "DSLR-A390", "DSLR-A450", "DSLR-A500", "DSLR-A550", "DSLR-A560", "DSLR-A580", "DSLR-A700", "DSLR-A850",
        "DSLR-A900", "SLT-A33", "SLT-A37",   "SLT-A55V",  "SLT-A57",   "SLT-A58",   "SLT-A77V",  "SLT-A99V",
        "ILCA-77M2", "NEX-3",     "NEX-5", "NEX-5R",    "NEX-5T",    "NEX-6",     "NEX-7",
        "NEX-C3",    "NEX-F3",    "NEX-3N",    "ILCE-3000", "ILCE-5000", "ILCE-5100", "ILCE-6000", "ILCE-7",
        "ILCE-7R",   "ILCE-7S",   "ILCE-7M2",  "ILCE-QX1",  "DSC-RX100", "DSC-RX100M3", "DSC-RX1",
        "DSC-RX1R",  "DSC-RX10"};
    int k = 0;
    for (const char* model : models) {
        ArwOptions o;
        o.model = model;
        o.width = 64;
        o.height = 32;
        o.rawData = pack12(randomSamples(64 * 32, 12, 3));
        const std::vector<unsigned char> file = ArwWriter::write(o);
        const QString path = writeArw(dir->path(), QString("model%1.arw").arg(++k), file);
        const std::vector<double> theirs = librawMatrix(path);
        ASSERT_EQ(theirs.size(), 9u) << model;
        QByteArray bytes(reinterpret_cast<const char*>(file.data()), int(file.size()));
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        ArwFileStruct arw(&buffer);
        PContainerNode root;
        ASSERT_TRUE(arw.ReadMetaData(root)) << model;
        arw.SetMatrix();
        ASSERT_EQ(arw.ColorMatrix2.width, 3);
        ASSERT_EQ(arw.ColorMatrix2.height, 3);
        for (std::size_t i = 0; i < 9; ++i)
            EXPECT_NEAR(arw.ColorMatrix2[i], theirs[i], 1e-4 + 1e-9) << model << " element " << i;
    }
}

} // namespace ArwReaderTests

namespace ArwReaderTests {

std::vector<unsigned char> jpegOf(int w, int h, QColor colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb((colour.red() + x) & 255, (colour.green() + y) & 255, colour.blue()));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "JPG", 90));
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

// A small 12-bit ARW of the given model with the given changes.
std::vector<unsigned char> smallArw(const std::function<void(ArwOptions&)>& change = {})
{
    ArwOptions o;
    o.width = 64;
    o.height = 32;
    o.rawData = pack12(randomSamples(64 * 32, 12, 4, 200));
    if (change)
        change(o);
    return ArwWriter::write(o);
}

struct Opened {
    QByteArray bytes;
    QBuffer buffer;
    std::unique_ptr<ArwFileStruct> arw;
    PContainerNode root;
    bool read = false;
    explicit Opened(const std::vector<unsigned char>& file)
        : bytes(reinterpret_cast<const char*>(file.data()), int(file.size()))
    {
        buffer.setBuffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        arw.reset(new ArwFileStruct(&buffer));
        read = arw->ReadMetaData(root);
    }
};

TEST(ArwReader, RecognisesOnlySonyFilesWithAMakerNote)
{
    struct Case {
        const char* name;
        std::function<void(ArwOptions&)> change;
        bool accepted;
    };
    const Case cases[] = {
        {"SONY with a maker note", {}, true},
        {"SONY and more text", [](ArwOptions& o) { o.make = "SONY CORPORATION"; }, true},
        {"Sony in other case", [](ArwOptions& o) { o.make = "Sony"; }, false},
        {"no maker note", [](ArwOptions& o) { o.makerNote = false; }, false},
    };
    for (const Case& c : cases) {
        const std::vector<unsigned char> file = smallArw(c.change);
        QByteArray bytes(reinterpret_cast<const char*>(file.data()), int(file.size()));
        QBuffer buffer(&bytes);
        FileFormatArw format;
        EXPECT_EQ(format.CanLoadFile(&buffer), c.accepted) << c.name;
        if (!c.accepted) {
            EXPECT_EQ(format.ErrorText(), QStringLiteral("Bad File Format")) << c.name;
        }
    }
    // A damaged Sony file is taken for its reader to name the fault: its
    // Make's values past the end of the file while its maker note begins
    // with Sony's header, or its EXIF directory past the end.
    {
        auto exifAt = [](std::vector<unsigned char> f, std::uint32_t at) {
            const unsigned char entry[4] = {0x69, 0x87, 4, 0};
            auto e = std::search(f.begin(), f.end(), entry, entry + 4);
            EXPECT_NE(e, f.end());
            if (e != f.end())
                for (int i = 0; i < 4; ++i)
                    e[8 + i] = static_cast<unsigned char>(at >> (8 * i));
            return f;
        };
        auto makePast = [](bool straddle, bool header) {
            std::vector<unsigned char> f = smallArw([header](ArwOptions& o) { o.makerNoteHeader = header; });
            EXPECT_EQ(PastEndTagValues(f, 271, straddle), 1);
            return f;
        };
        const std::vector<unsigned char> sound = smallArw();
        const std::uint32_t size = std::uint32_t(sound.size());
        const struct {
            const char* name;
            std::vector<unsigned char> file;
            bool accepted;
            const char* error;
        } damage[] = {
            {"Make past the end, Sony's note", makePast(false, true), true,
             "Damaged file! The values of the tag Make lie past the end of the file."},
            {"Make across the end, Sony's note", makePast(true, true), true,
             "Damaged file! The values of the tag Make lie past the end of the file."},
            {"Make past the end, no note header", makePast(false, false), false, ""},
            {"EXIF count past the end", exifAt(sound, size - 1), true,
             "Damaged file! The values of the tag Exif IFD Pointer lie past the end of the file."},
            {"EXIF far past the end", exifAt(sound, size + 64), true,
             "Damaged file! The values of the tag Exif IFD Pointer lie past the end of the file."},
            {"EXIF past the end, Sony in other case",
             exifAt(smallArw([](ArwOptions& o) { o.make = "Sony"; }), size + 64), false, ""},
        };
        for (const auto& c : damage) {
            QByteArray bytes(reinterpret_cast<const char*>(c.file.data()), int(c.file.size()));
            QBuffer buffer(&bytes);
            FileFormatArw format;
            EXPECT_EQ(format.CanLoadFile(&buffer), c.accepted) << c.name;
            if (!c.accepted) {
                EXPECT_EQ(format.ErrorText(), QStringLiteral("Bad File Format")) << c.name;
                continue;
            }
            QBuffer again(&bytes);
            PixelPlane plane;
            ProfilePtr profile;
            shared_ptr<MetaData> metadata(new MetaData);
            EXPECT_FALSE(format.LoadPlane(&again, plane, profile, metadata, nullptr, nullptr)) << c.name;
            EXPECT_EQ(format.ErrorText(), QString::fromLatin1(c.error)) << c.name;
        }
    }
    for (const QByteArray& junk : {QByteArray("II*\0\x08\0\0\0\0\0", 10), QByteArray("not a tiff at all"), QByteArray()}) {
        QByteArray bytes = junk;
        QBuffer buffer(&bytes);
        FileFormatArw format;
        EXPECT_FALSE(format.CanLoadFile(&buffer));
        EXPECT_EQ(format.ErrorText(), QStringLiteral("Bad File Format"));
    }
    QByteArray one("I");
    QBuffer buffer(&one);
    buffer.open(QIODevice::ReadOnly);
    try {
        ArwFileStruct arw(&buffer);
        ADD_FAILURE() << "a one-byte file builds a structure";
    } catch (const FileFormatError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Read error!"));
    }
    QByteArray other("XX*\0");
    QBuffer otherBuffer(&other);
    otherBuffer.open(QIODevice::ReadOnly);
    try {
        ArwFileStruct arw(&otherBuffer);
        ADD_FAILURE() << "a file without a byte-order mark builds a structure";
    } catch (const FileFormatError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Can not create ArwFileStruct!"));
    }
}

// The per-model rules: crops, the A100's turned storage, black levels.
TEST(ArwReader, ModelRules)
{
    {
        Opened f(smallArw([](ArwOptions& o) { o.model = "NEX-7  "; }));
        ASSERT_TRUE(f.read);
        EXPECT_EQ(f.arw->ModelId, 0x771339D2u);
        EXPECT_EQ(f.arw->ActiveWidth, 64u - 24);
        EXPECT_EQ(f.arw->ActiveHeight, 32u);
        EXPECT_EQ(f.arw->BlackLevel, std::vector<unsigned short>(3, 128));
    }
    {
        Opened f(smallArw([](ArwOptions& o) { o.model = "nex-7"; }));
        ASSERT_TRUE(f.read);
        EXPECT_EQ(f.arw->ActiveWidth, 64u);
    }
    {
        Opened f(smallArw([](ArwOptions& o) { o.model = "DSC-RX10"; }));
        ASSERT_TRUE(f.read);
        EXPECT_EQ(f.arw->ActiveWidth, 64u - 16);
        EXPECT_EQ(f.arw->BlackLevel, std::vector<unsigned short>(3, 400));
    }
    {
        // Measured from the image.
        Opened f(smallArw([](ArwOptions& o) { o.model = "DSC-RX100"; }));
        ASSERT_TRUE(f.read);
        EXPECT_TRUE(f.arw->BlackLevel.empty());
        f.arw->SetCodec();
        PixelPlane plane;
        f.arw->ReadImage(plane, nullptr);
        EXPECT_EQ(f.arw->BlackLevel.size(), 3u);
        EXPECT_GE(f.arw->BlackLevel[1], 200);
    }
    {
        // The A100 without an MRW block: turned by the model, orientation 6
        // becomes 3, black 0, pattern G B / R G, 12 bits.
        A100 a = makeA100(64, 24, 3);
        a.o.orientation = 6;
        Opened f(ArwWriter::write(a.o));
        ASSERT_TRUE(f.read);
        EXPECT_EQ(f.arw->storageMethod, 0x52u);
        EXPECT_EQ(f.arw->Width, 24u + 8);
        EXPECT_EQ(f.arw->Height, 64u);
        EXPECT_EQ(f.arw->Orientation, 3);
        EXPECT_EQ(f.arw->BlackLevel, std::vector<unsigned short>(3, 0));
        EXPECT_EQ(f.arw->CFAPattern.left(4), QByteArray("\x01\x02\x00\x01", 4));
        EXPECT_EQ(f.arw->WhiteLevel, 4095);
    }
    {
        // MRW: 14 bits, levels 1024 500 700 1024 (red and blue of GBRG).
        A100 a = makeA100(64, 24, 3);
        a.o.mrw = true;
        a.o.mrwDepth = 14;
        a.o.mrwLevels = {1024, 500, 700, 1024};
        a.o.sr2Levels.clear();
        Opened f(ArwWriter::write(a.o));
        ASSERT_TRUE(f.read);
        EXPECT_EQ(f.arw->WhiteLevel, 16383);
        EXPECT_EQ(f.arw->WhiteBalance[0], 500.0f / 1024);
        EXPECT_EQ(f.arw->WhiteBalance[2], 700.0f / 1024);
        EXPECT_DOUBLE_EQ(f.arw->AsShotNeutral[0], 1024.0 / 500);
    }
    {
        // A 2 x 2 CFAPattern of 0 1 1 2 (a second green written as 3).
        Opened f(smallArw([](ArwOptions& o) { o.cfa = {0, 1, 3, 2}; }));
        ASSERT_TRUE(f.read);
        EXPECT_EQ(f.arw->CFAPattern, QByteArray("\x00\x01\x01\x02", 4).repeated(4));
    }
    {
        // Both apertures: ApertureValue wins; the EXIF values land.
        Opened f(smallArw());
        ASSERT_TRUE(f.read);
        EXPECT_NEAR(f.arw->ApertureValue, 4.97f, 1e-3f);
        EXPECT_EQ(f.arw->ISO, 200u);
        EXPECT_NEAR(f.arw->ExposureTime, 1.0f / 125, 1e-6f);
        EXPECT_EQ(f.arw->Temperature1, 2850.0);
        EXPECT_EQ(f.arw->Temperature2, 6500.0);
        EXPECT_EQ(f.arw->XResolution, 350.0);
    }
}

// The white level of an 8-bit curve file, measured from a reference's
// scaled output: with black 0, no white balance and no interpolation a
// sample v below white comes out as v * 65535 / white.
double impliedWhite(const std::vector<std::uint16_t>& raw, const std::vector<std::uint16_t>& scaled, int channels)
{
    std::vector<double> whites;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        unsigned out = 0;
        for (int c = 0; c < channels; ++c)
            out = std::max<unsigned>(out, scaled[i * std::size_t(channels) + std::size_t(c)]);
        if (raw[i] > 500 && out > 0 && out < 65535)
            whites.push_back(double(raw[i]) * 65535.0 / out);
    }
    if (whites.empty())
        return 0;
    std::nth_element(whites.begin(), whites.begin() + std::ptrdiff_t(whites.size() / 2), whites.end());
    return whites[whites.size() / 2];
}

// The white level of the 8-bit curve blocks is that of the samples' scale,
// as dcraw's and LibRaw's (whose samples are half and twice ours): samples
// past the curve's nominal top are clipped by both; without a curve the
// samples are the coded 11-bit values.
TEST(ArwReader, EightBitWhiteLevelEqualsDcrawAndLibRaw)
{
    ASSERT_TRUE(toolsPresent({kDcrawTool, kUnprocessedTool, kDcrawEmuTool}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const std::vector<std::vector<unsigned>> curves = {
        {}, {8000, 10400, 12900, 14100}, {4000, 6000, 8000, 10000}, {2000, 3000, 4000, 5000}};
    int k = 0;
    for (const auto& curve : curves) {
        ArwOptions o;
        o.width = 256;
        o.height = 32;
        o.bits = 8;
        o.sonyCurve = curve;
        std::vector<std::uint16_t> coded;
        RawTesting::EncodeSony8(o.width, o.height, 8, o.rawData, coded);
        const std::vector<unsigned char> file = ArwWriter::write(o);
        Opened f(file);
        ASSERT_TRUE(f.read) << k;
        const unsigned ours = f.arw->WhiteLevel;
        const Sensor samples = readSensor(file);
        ASSERT_TRUE(samples.ok);
        const QString path = writeArw(dir->path(), QString("white%1.arw").arg(++k), file);
        bool ok = false;
        const std::vector<std::uint16_t> dcrawRaw =
            pnm16(parsePnm(runTool(kDcrawTool, {"-D", "-4", "-t", "0", "-c", path}, &ok)));
        ASSERT_TRUE(ok);
        const std::vector<std::uint16_t> dcrawScaled = pnm16(parsePnm(runTool(
            kDcrawTool, {"-d", "-4", "-t", "0", "-k", "0", "-r", "1", "1", "1", "1", "-o", "0", "-H", "0", "-c", path},
            &ok)));
        ASSERT_TRUE(ok);
        runTool(kUnprocessedTool, {path}, &ok, dir->path());
        ASSERT_TRUE(ok);
        QFile raw(path + ".pgm");
        ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
        const std::vector<std::uint16_t> librawRaw = pnm16(parsePnm(raw.readAll()));
        const std::vector<std::uint16_t> librawScaled = pnm16(parsePnm(runTool(
            kDcrawEmuTool, {"-disinterp", "-c", "0", "-4", "-t", "0", "-k", "0", "-r", "1", "1", "1", "1", "-o", "0",
                            "-H", "0", "-Z", "-", path},
            &ok)));
        ASSERT_TRUE(ok);
        const double dcrawWhite = impliedWhite(dcrawRaw, dcrawScaled, 1);
        const double librawWhite = impliedWhite(librawRaw, librawScaled, 3);
        EXPECT_NEAR(double(ours), librawWhite / 2, 1.0) << k;
        EXPECT_NEAR(double(ours), dcrawWhite * 2, 2.0) << k;
        // As many samples lie above white as the references clip.
        std::size_t above = 0, clippedLibRaw = 0;
        for (std::size_t i = 0; i < samples.samples.size(); ++i) {
            above += samples.samples[i] > ours;
            clippedLibRaw += librawRaw[i] > 16383;
        }
        EXPECT_EQ(above, clippedLibRaw) << k;
    }
}

TEST(ArwReader, LensTable)
{
    const struct {
        unsigned id;
        QList<float> info;
    } cases[] = {{0, {28, 85, 3.5f, 4.5f}}, {1, {80, 200, 2.8f, 2.8f}}, {14, {100, 400, 4.5f, 6.7f}},
                 {70, {50, 50, 1.4f, 1.4f}}, {71, {}},                  {21, {}}};
    for (const auto& c : cases)
        EXPECT_EQ(ArwFileStruct::GetLensType(c.id), c.info) << c.id;
}

TEST(ArwReader, ImageInformation)
{
    struct Case {
        const char* name;
        std::function<void(ArwOptions&)> change;
        int width, height, bits;
    };
    const Case cases[] = {
        {"NEX-7", [](ArwOptions& o) { o.model = "NEX-7"; o.width = 6024; o.height = 4024; }, 6000, 4024, 12},
        {"SLT-A99V", [](ArwOptions& o) { o.model = "SLT-A99V"; o.width = 6048; o.height = 4032; }, 6032, 4032, 12},
        {"portrait", [](ArwOptions& o) { o.orientation = 6; }, 32, 64, 12},
        {"8-bit", [](ArwOptions& o) { o.rawData.assign(64 * 32, 0); }, 64, 32, 8},
        {"one byte more", [](ArwOptions& o) { o.rawData.assign(64 * 32 + 1, 0); }, 64, 32, 12},
        // (turned storage and orientation 6 from 1: the two turns cancel)
        {"A100", [](ArwOptions& o) { o.model = "DSLR-A100"; }, 64, 32, 12},
    };
    for (const Case& c : cases) {
        const std::vector<unsigned char> file = smallArw(c.change);
        QByteArray bytes(reinterpret_cast<const char*>(file.data()), int(file.size()));
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        ArwFileStruct arw(&buffer);
        ImageInfoStruct info;
        ASSERT_TRUE(arw.GetImageInfo(info)) << c.name;
        EXPECT_EQ(info.width, c.width) << c.name;
        EXPECT_EQ(info.height, c.height) << c.name;
        EXPECT_EQ(info.bitsPerSample, c.bits) << c.name;
        EXPECT_EQ(info.samplesPerPixel, 1) << c.name;
        EXPECT_EQ(info.colorModel, 2) << c.name;
    }
    // A crop wider than the image gives no size (not a wrapped one).
    const std::vector<unsigned char> file = smallArw([](ArwOptions& o) { o.model = "NEX-7"; o.width = 20; });
    QByteArray bytes(reinterpret_cast<const char*>(file.data()), int(file.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    ArwFileStruct arw(&buffer);
    ImageInfoStruct info;
    EXPECT_FALSE(arw.GetImageInfo(info));
}

} // namespace ArwReaderTests

namespace ArwReaderTests {

// An ARW structure over a TIFF header followed by `block` at offset 8.
struct BlockFile {
    QByteArray bytes;
    QBuffer buffer;
    std::unique_ptr<ArwFileStruct> arw;
    explicit BlockFile(const QByteArray& block) : bytes(QByteArray("II*\0\0\0\0\0", 8) + block)
    {
        buffer.setBuffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        arw.reset(new ArwFileStruct(&buffer));
    }
};

QByteArray be32(unsigned v)
{
    QByteArray b;
    for (int i = 3; i >= 0; --i)
        b.append(char(v >> (8 * i)));
    return b;
}

QByteArray mrwBlock(const char* tag, const QByteArray& body)
{
    return QByteArray(tag, 4) + be32(unsigned(body.size())) + body;
}

QByteArray mrwList(const QByteArray& list, unsigned length)
{
    return QByteArray("\0MRM", 4) + be32(length) + list;
}

TEST(ArwReader, MrwBlockWalk)
{
    QByteArray prd21 = QByteArray("FIRMWARE") + QByteArray("\x0A\x00\x0B\x00\x0C\x00\x0D\x00", 8) +
                       QByteArray("\x0C\x0E\x52\x00\x04", 5);
    const QByteArray wbg12("\x01\x02\x03\x04\x04\x00\x01\xF4\x02\xBC\x04\x00", 12);
    struct Case {
        const char* name;
        QByteArray block;
        QStringList nodes; // names of the MRWInfo nodes; empty: no container
    };
    const QStringList prdNodes = {"FirmwareID", "SensorHeight", "SensorWidth", "ImageHeight", "ImageWidth",
                                  "RawDepth",   "BitDepth",     "StorageMethod", "BayerPattern"};
    const QByteArray prd = mrwBlock("\0PRD", prd21), wbg = mrwBlock("\0WBG", wbg12);
    const QByteArray wbg248 = mrwBlock("\0WBG", wbg12 + QByteArray(236, '\0'));
    const QByteArray wbg249 = mrwBlock("\0WBG", wbg12 + QByteArray(237, '\0'));
    const Case cases[] = {
        {"PRD of 21 bytes", mrwList(prd, unsigned(prd.size())), prdNodes},
        {"PRD of 20 bytes", mrwList(mrwBlock("\0PRD", prd21.left(20)), 28), {}},
        {"WBG of 12 bytes", mrwList(wbg, unsigned(wbg.size())), {"WBScale", "WB_GBRGLevels"}},
        {"WBG of 11 bytes", mrwList(mrwBlock("\0WBG", wbg12.left(11)), 19), {}},
        {"a block of 248 bytes", mrwList(wbg248, 256), {"WBScale", "WB_GBRGLevels"}},
        {"a block of 249 bytes ends the walk", mrwList(wbg249, 256), {}},
        {"other tags are skipped", mrwList(mrwBlock("\0TTW", QByteArray(20, 'x')) + wbg, 28 + unsigned(wbg.size())),
         {"WBScale", "WB_GBRGLevels"}},
        {"blocks beyond the declared length", mrwList(prd + wbg, unsigned(prd.size())), prdNodes},
    };
    for (const Case& c : cases) {
        BlockFile f(c.block);
        f.arw->Seek(3);
        PContainerNode parent("DNGPrivateData");
        f.arw->ReadMRWInfo(parent, 8);
        EXPECT_EQ(f.arw->Position(), 3u) << c.name;
        EXPECT_EQ(f.arw->byteOrder, 0x4949) << c.name;
        const PContainerNode mrw = parent.GetSubContainer("MRWInfo");
        QStringList names;
        for (int i = 0; i < mrw.DataNodeCount(); ++i)
            names << QString::fromLatin1(mrw.GetDataNode(i).GetName());
        if (c.nodes.isEmpty())
            EXPECT_EQ(mrw.DataNodeCount(), 0) << c.name;
        else
            EXPECT_EQ(names, c.nodes) << c.name;
    }
    // Values in both byte orders; a wrong header or length adds nothing.
    {
        BlockFile f(mrwList(prd + wbg, unsigned(prd.size() + wbg.size())));
        PContainerNode parent("DNGPrivateData");
        f.arw->ReadMRWInfo(parent, 8);
        const PContainerNode mrw = parent.GetSubContainer("MRWInfo");
        EXPECT_EQ(mrw.GetDataNode("SensorHeight").GetIntValue(0), 0x0A00);
        EXPECT_EQ(mrw.GetDataNode("BitDepth").GetIntValue(0), 14);
        EXPECT_EQ(mrw.GetDataNode("StorageMethod").GetIntValue(0), 0x52);
        EXPECT_EQ(mrw.GetDataNode("BayerPattern").GetIntValue(0), 4);
        EXPECT_EQ(values(mrw.GetDataNode("WB_GBRGLevels")), QStringLiteral("1024 500 700 1024"));
        EXPECT_EQ(values(mrw.GetDataNode("WBScale")), QStringLiteral("1 2 3 4"));
    }
    {
        QByteArray little = mrwList(prd, unsigned(prd.size()));
        little[3] = 'I';
        little.replace(4, 4, QByteArray("\x1D\0\0\0", 4));
        little.replace(12, 4, QByteArray("\x15\0\0\0", 4));
        BlockFile f(little);
        PContainerNode parent("DNGPrivateData");
        f.arw->ReadMRWInfo(parent, 8);
        EXPECT_EQ(parent.GetSubContainer("MRWInfo").GetDataNode("SensorHeight").GetIntValue(0), 0x000A);
    }
    for (const QByteArray& bad : {QByteArray("\0MRX", 4) + prd, mrwList(prd, 0), mrwList(prd, 257)}) {
        BlockFile f(bad);
        PContainerNode parent("DNGPrivateData");
        f.arw->ReadMRWInfo(parent, 8);
        EXPECT_TRUE(parent.GetSubContainer("MRWInfo").IsEmpty());
    }
}

TEST(ArwReader, Sr2Block)
{
    // The cipher leaves a last partial word alone; key 0 is a key.
    std::vector<unsigned char> plain(70);
    for (std::size_t i = 0; i < plain.size(); ++i)
        plain[i] = static_cast<unsigned char>(i * 7 + 1);
    for (std::uint32_t key : {0u, 0xDEADBEEFu}) {
        std::vector<unsigned char> ours = plain, theirs = plain;
        ArwFileStruct::SonyDecipher(ours.data(), ours.size(), key);
        SonyCipher(theirs, key);
        EXPECT_EQ(ours, theirs) << key;
        EXPECT_EQ(ours[68], plain[68]);
        EXPECT_EQ(ours[69], plain[69]);
        EXPECT_NE(ours, plain);
        ArwFileStruct::SonyDecipher(ours.data(), ours.size(), key);
        EXPECT_EQ(ours, plain);
    }
    // A block of two entries whose second points past the block keeps the
    // first; blocks outside the file, or at a negative offset, add nothing.
    std::vector<unsigned char> ifd = {2, 0, 0x13, 0x73, 3, 0, 2, 0, 0, 0, 0x34, 0x12, 0x78, 0x56,
                                      0x13, 0x73, 3, 0, 4, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0};
    SonyCipher(ifd, 77);
    const QByteArray block(reinterpret_cast<const char*>(ifd.data()), int(ifd.size()));
    {
        BlockFile f(block);
        PContainerNode parent("DNGPrivateData");
        f.arw->Seek(5);
        f.arw->ReadSR2SubIFD(parent, 8, unsigned(block.size()), 77);
        EXPECT_EQ(f.arw->Position(), 5u);
        EXPECT_EQ(values(parent.GetSubContainer("SR2SubIFD").GetDataNode("WB_RGGBLevels")),
                  QStringLiteral("4660 22136"));
    }
    for (const std::pair<int, unsigned>& where :
         {std::pair<int, unsigned>(-8, 30u), std::pair<int, unsigned>(8, 31u), std::pair<int, unsigned>(9000, 4u)}) {
        BlockFile f(block);
        PContainerNode parent("DNGPrivateData");
        f.arw->ReadSR2SubIFD(parent, where.first, where.second, 77);
        EXPECT_TRUE(parent.GetSubContainer("SR2SubIFD").IsEmpty()) << where.first << " " << where.second;
    }
}

TEST(ArwReader, MakerNoteNames)
{
    for (bool header : {true, false}) {
        Opened f(smallArw([header](ArwOptions& o) { o.makerNoteHeader = header; }));
        ASSERT_TRUE(f.read);
        const PContainerNode note = f.root.FindContainer("/TMP/MakerNote");
        EXPECT_EQ(note.GetDataNode("ColorTemperature").GetIntValue(0), 5200) << header;
        EXPECT_EQ(note.GetDataNode("Quality").GetIntValue(0), 2) << header;
        EXPECT_EQ(values(note.GetDataNode("Unknown (45098)")), QStringLiteral("1 2 3 4")) << header;
        EXPECT_FALSE(note.HasDataNode("MinoltaMakerNote")) << header;
    }
    PDataNode n;
    Opened f(smallArw());
    for (const auto& c : std::vector<std::pair<int, QByteArray>>{
             {0xB054, "WhiteBalance"}, {0x0115, "WhiteBalance"}, {0xB04B, "Anti-Blur"}, {0x2003, "Unknown (8195)"}}) {
        n.SetAttribute("Id", c.first);
        f.arw->SetMakerNoteDescription(n);
        EXPECT_EQ(n.GetName(), c.second);
    }
}

} // namespace ArwReaderTests

namespace ArwReaderTests {

// The fuzz seeds: small files of every raw layout, byte order and private
// block (whole files), and the blocks' positions for the walker target.
// ARW_WRITE_SEEDS=<folder> writes them into <folder>/corpus and
// <folder>/corpus-blocks; without it every seed must develop.
std::vector<std::pair<QString, std::vector<unsigned char>>> fuzzSeeds(bool blocks)
{
    std::vector<std::pair<QString, std::vector<unsigned char>>> seeds;
    const std::vector<unsigned char> preview = jpegOf(48, 32, QColor(90, 30, 200));
    const std::vector<unsigned char> thumb = jpegOf(24, 16, QColor(10, 130, 60));
    auto add = [&](const QString& name, const ArwOptions& o) {
        ArwPositions where;
        const std::vector<unsigned char> file = ArwWriter::write(o, &where);
        if (!blocks) {
            seeds.emplace_back(name, file);
            return;
        }
        auto header = [&](unsigned which, unsigned offset, unsigned length, unsigned key) {
            std::vector<unsigned char> h = {static_cast<unsigned char>(which)};
            for (unsigned v : {offset, length, key})
                for (int i = 0; i < 4; ++i)
                    h.push_back(static_cast<unsigned char>(v >> (8 * i)));
            h.insert(h.end(), file.begin(), file.end());
            return h;
        };
        if (where.sr2)
            seeds.emplace_back(name + "-sr2", header(0, where.sr2, where.sr2Length, o.sr2KeyEntry ? o.sr2Key : 0));
        if (where.mrw)
            seeds.emplace_back(name + "-mrw", header(1, where.mrw, 0, 0));
        if (where.makerNote)
            seeds.emplace_back(name + "-makernote", header(2, where.makerNote, 0, 0));
        if (where.privateIfd)
            seeds.emplace_back(name + "-private", header(3, where.privateIfd, 0, 0));
        if (where.minolta)
            seeds.emplace_back(name + "-minolta", header(4, where.minolta, 0, 0));
    };
    ArwOptions o;
    o.width = 64;
    o.height = 32;
    o.preview = preview;
    o.thumbnail = thumb;
    o.rawData = pack12(randomSamples(64 * 32, 12, 11, 150));
    add("packed12-le", o);
    o.bigEndian = true;
    o.orientation = 6;
    add("packed12-be-portrait", o);
    o.bigEndian = false;
    o.orientation = 1;
    o.model = "ILCE-7RM2";
    o.bits = 14;
    o.compression = 1;
    o.rawData = le16(randomSamples(64 * 32, 14, 12, 600));
    add("unpacked14", o);
    o.model = "NEX-7";
    o.bits = 8;
    o.compression = 32767;
    o.sonyCurve = {8000, 10400, 12900, 14100};
    o.rawData.clear();
    std::vector<std::uint16_t> unused;
    RawTesting::EncodeSony8(64, 32, 13, o.rawData, unused);
    add("curve8-nex7", o);
    A100 a = makeA100(40, 24, 14);
    a.o.mrw = true;
    a.o.minoltaLevels = {600, 256, 420};
    a.o.preview = preview;
    add("a100-mrw-minolta", a.o);
    a.o.mrwOrder = 'I';
    a.o.sr2KeyEntry = false;
    a.o.makerNoteHeader = false;
    add("a100-mrw-le-nokey", a.o);
    return seeds;
}

TEST(ArwReader, FuzzSeeds)
{
    const QByteArray folder = qgetenv("ARW_WRITE_SEEDS");
    for (bool blocks : {false, true}) {
        for (const auto& seed : fuzzSeeds(blocks)) {
            if (!folder.isEmpty()) {
                writeArw(QString::fromLocal8Bit(folder) + (blocks ? "/corpus-blocks" : "/corpus"), seed.first,
                         seed.second);
                continue;
            }
            if (blocks) {
                ArwFuzz::runBlocks(seed.second.data(), seed.second.size());
                continue;
            }
            QByteArray bytes(reinterpret_cast<const char*>(seed.second.data()), int(seed.second.size()));
            QBuffer buffer(&bytes);
            FileFormatArw format;
            PixelPlane plane;
            ProfilePtr profile;
            shared_ptr<MetaData> metadata(new MetaData);
            QImage preview;
            EXPECT_TRUE(format.LoadPlane(&buffer, plane, profile, metadata, &preview, nullptr))
                << seed.first.toStdString() << ": " << format.ErrorText().toStdString();
        }
    }
}

} // namespace ArwReaderTests

namespace ArwReaderTests {

std::vector<unsigned char> withPreviews(int orientation)
{
    return smallArw([orientation](ArwOptions& o) {
        o.orientation = orientation;
        o.preview = jpegOf(200, 150, QColor(200, 40, 90));
        o.thumbnail = jpegOf(160, 120, QColor(20, 140, 220));
    });
}

class CancelAtStep : public DataStorage::ProgressData {
public:
    explicit CancelAtStep(int at) : m_left(at) {}
    void incStep() override
    {
        if (--m_left <= 0)
            setCanceled(true);
        DataStorage::ProgressData::incStep();
    }

private:
    int m_left;
};

TEST(ArwReader, LoadsThroughTheFormat)
{
    const std::vector<unsigned char> file = withPreviews(6);
    QByteArray bytes(reinterpret_cast<const char*>(file.data()), int(file.size()));
    FileFormatArw format;
    EXPECT_EQ(format.FileFormatType(), ftARW);
    EXPECT_STREQ(format.SupportedExtensions(), "Sony raw format(*.arw)");
    EXPECT_EQ(int(format.BaseCaps()), 8);
    {
        // Full development of a portrait shot: turned, 16-bit, opaque, sRGB,
        // the 160-pixel preview from the embedded thumbnail.
        QBuffer buffer(&bytes);
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        QImage preview;
        ASSERT_TRUE(format.LoadPlane(&buffer, plane, profile, metadata, &preview, nullptr))
            << format.ErrorText().toStdString();
        EXPECT_EQ(plane.width(), 32);
        EXPECT_EQ(plane.height(), 64);
        EXPECT_EQ(plane.channelType(DataStorage::chRed), DataStorage::ChannelType_u16);
        const std::vector<std::uint8_t> alpha = samples(plane, {DataStorage::chAlpha}, 2);
        EXPECT_TRUE(std::all_of(alpha.begin(), alpha.end(), [](std::uint8_t b) { return b == 0xFF; }));
        EXPECT_TRUE(bool(profile));
        EXPECT_EQ(std::max(preview.width(), preview.height()), 160);
        EXPECT_LT(preview.width(), preview.height());
        EXPECT_EQ(metadata->GetSection("/STD")->GetValue("Width").toUInt(), 32u);
        EXPECT_EQ(metadata->GetSection("/STD")->GetValue("Height").toUInt(), 64u);
        EXPECT_EQ(metadata->GetSection("/TMP/FileHints")->GetValue("FileFormat").toString(), QStringLiteral("ARW"));
        EXPECT_TRUE(bool(metadata->GetSection("/TMP/FILTER_Raw")));
    }
    {
        // Null preview and progress: the same plane.
        QBuffer a(&bytes), b(&bytes);
        PixelPlane p1, p2;
        ProfilePtr profile;
        shared_ptr<MetaData> none;
        QImage preview;
        DataStorage::ProgressData progress;
        ASSERT_TRUE(format.LoadPlane(&a, p1, profile, none, nullptr, nullptr));
        ASSERT_TRUE(format.LoadPlane(&b, p2, profile, none, &preview, &progress));
        EXPECT_EQ(samples(p1, {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue}, 2),
                  samples(p2, {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue}, 2));
    }
    {
        // The sensor data: linear floats in the stored orientation, the
        // caller's profile untouched.
        QBuffer buffer(&bytes);
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        ASSERT_TRUE(format.LoadRawData(&buffer, plane, profile, metadata, nullptr));
        EXPECT_EQ(plane.width(), 64);
        EXPECT_EQ(plane.height(), 32);
        EXPECT_EQ(plane.channelType(DataStorage::chRed), DataStorage::ChannelType_float);
        EXPECT_FALSE(bool(profile));
        EXPECT_EQ(metadata->GetSection("/STD")->GetValue("Width").toUInt(), 64u);
    }
    {
        // Metadata alone: the size as shown (turned).
        QBuffer buffer(&bytes);
        shared_ptr<MetaData> metadata(new MetaData);
        ASSERT_TRUE(format.LoadMetaInfo(&buffer, metadata));
        EXPECT_EQ(metadata->GetSection("/STD")->GetValue("Width").toUInt(), 32u);
        EXPECT_EQ(metadata->GetSection("/STD")->GetValue("Height").toUInt(), 64u);
        EXPECT_EQ(metadata->GetSection("/TMP/MakerNote")->GetValue("ColorTemperature").toInt(), 5200);
    }
    {
        QBuffer buffer(&bytes);
        ImageInfoStruct info;
        ASSERT_TRUE(format.GetImageInfo(&buffer, info));
        EXPECT_EQ(info.width, 32);
        EXPECT_EQ(info.height, 64);
    }
    {
        // A cancelled load: false with the message.
        QBuffer buffer(&bytes);
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        CancelAtStep progress(5);
        EXPECT_FALSE(format.LoadPlane(&buffer, plane, profile, metadata, nullptr, &progress));
        EXPECT_EQ(format.ErrorText(), QStringLiteral("Canceled by user"));
    }
}

// The smallest embedded JPEG whose longer side reaches the request, turned
// upright, decoded as djpeg decodes the stream exiftool extracts.
TEST(ArwReader, PreviewsFromTheEmbeddedJpegs)
{
    ASSERT_TRUE(toolsPresent({kExiftool, kDjpeg}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    for (int orientation : {1, 6}) {
        const std::vector<unsigned char> file = withPreviews(orientation);
        const QString path = writeArw(dir->path(), QString("previews%1.arw").arg(orientation), file);
        Opened f(file);
        ASSERT_TRUE(f.read);
        struct Case {
            unsigned size;
            bool found;
            int w, h;
            const char* tag;
        };
        const Case cases[] = {{160, true, 160, 120, "ThumbnailImage"},
                              {161, true, 200, 150, "PreviewImage"},
                              {2000, false, 0, 0, nullptr}};
        for (const Case& c : cases) {
            PixelPlane plane;
            ASSERT_EQ(f.arw->LoadThumbnail(f.root, plane, c.size, nullptr), c.found) << c.size;
            if (!c.found)
                continue;
            const bool turned = orientation == 6;
            EXPECT_EQ(plane.width(), turned ? c.h : c.w) << c.size;
            EXPECT_EQ(plane.height(), turned ? c.w : c.h) << c.size;
            if (turned)
                continue;
            bool ok = false;
            const QByteArray jpeg = runTool(kExiftool, {"-b", QString("-") + c.tag, path}, &ok);
            ASSERT_TRUE(ok && !jpeg.isEmpty()) << c.tag;
            const QString jpegPath = dir->filePath(QString("%1.jpg").arg(c.tag));
            QFile out(jpegPath);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(jpeg);
            out.close();
            const Pnm ref = parsePnm(runTool(kDjpeg, {"-pnm", jpegPath}, &ok));
            ASSERT_TRUE(ok);
            ASSERT_EQ(ref.width, c.w);
            ASSERT_EQ(ref.height, c.h);
            const std::vector<std::uint8_t> ours =
                samples(plane, {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue}, 1);
            EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(ours.data()), int(ours.size())), ref.data) << c.tag;
        }
    }
    // A file without embedded pictures: no preview, the load goes on.
    const std::vector<unsigned char> bare = smallArw();
    QByteArray bytes(reinterpret_cast<const char*>(bare.data()), int(bare.size()));
    QBuffer buffer(&bytes);
    FileFormatArw format;
    PixelPlane plane;
    ProfilePtr profile;
    shared_ptr<MetaData> metadata(new MetaData);
    QImage preview;
    EXPECT_TRUE(format.LoadPlane(&buffer, plane, profile, metadata, &preview, nullptr));
    EXPECT_TRUE(preview.isNull());
}

} // namespace ArwReaderTests

namespace ArwReaderTests {



// The photograph seen by a camera with the DSLR-A700's daylight matrix
// through R G / G B, 12-bit pairs with black 128 and white 4095; the SR2
// white-balance levels are the camera's neutral.
ArwOptions photoArw()
{
    QImage image(QStringLiteral(CORVANTA_TEST_DATA "/dng/chelsea.png"));
    image = image.convertToFormat(QImage::Format_RGB888);
    const int w = image.width() & ~1, h = image.height() & ~1;
    static const double toXYZ[9] = {0.4124, 0.3576, 0.1805, 0.2126, 0.7152, 0.0722, 0.0193, 0.1192, 0.9505};
    static const double cm[9] = {0.5775, -0.0805, -0.0359, -0.8574, 1.6295, 0.2391, -0.1943, 0.2341, 0.7249};
    auto camera = [&](const double* rgb, double* out) {
        double xyz[3];
        for (int i = 0; i < 3; ++i)
            xyz[i] = toXYZ[3 * i] * rgb[0] + toXYZ[3 * i + 1] * rgb[1] + toXYZ[3 * i + 2] * rgb[2];
        for (int i = 0; i < 3; ++i)
            out[i] = cm[3 * i] * xyz[0] + cm[3 * i + 1] * xyz[1] + cm[3 * i + 2] * xyz[2];
    };
    const double one[3] = {1, 1, 1};
    double neutral[3];
    camera(one, neutral);
    const double top = *std::max_element(neutral, neutral + 3);
    std::vector<std::uint16_t> s(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y) {
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < w; ++x) {
            const double rgb[3] = {decode8(line[3 * x]), decode8(line[3 * x + 1]), decode8(line[3 * x + 2])};
            double c[3];
            camera(rgb, c);
            const int k = (y & 1) == 0 ? ((x & 1) == 0 ? 0 : 1) : ((x & 1) == 0 ? 1 : 2);
            const double v = std::min(std::max(c[k] / top * 0.85, 0.0), 1.0);
            s[std::size_t(y) * std::size_t(w) + std::size_t(x)] = std::uint16_t(std::lround(128 + v * (4095 - 128)));
        }
    }
    ArwOptions o;
    o.width = w;
    o.height = h;
    o.rawData = pack12(s);
    o.sr2Levels = {unsigned(std::lround(1024 * neutral[1] / neutral[0])), 1024, 1024,
                   unsigned(std::lround(1024 * neutral[1] / neutral[2]))};
    return o;
}

// Our development up to the tone curve (linear RGB, sRGB primaries).
Rgb developLinear(const std::vector<unsigned char>& file)
{
    Opened f(file);
    EXPECT_TRUE(f.read);
    ArwFileStruct& arw = *f.arw;
    arw.SetCodec();
    PixelPlane plane;
    arw.ReadImage(plane, nullptr);
    arw.BuildLinearizationTable();
    arw.Linearize(plane, nullptr);
    arw.SetMatrix();
    arw.PreTransform();
    CameraSensor::SetWhiteBalance(plane, arw.WhiteBalance, nullptr);
    CameraSensor::DeMosaic(plane, arw.CFAPattern, nullptr);
    CameraSensor::Rotate(plane, arw.Orientation);
    CameraSensor::Transform(plane, arw.CameraToPCS);
    Rgb r;
    r.width = plane.width();
    r.height = plane.height();
    r.v.resize(std::size_t(r.width) * std::size_t(r.height) * 3);
    const DataStorage::Channel ids[3] = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue};
    std::vector<float> row(std::size_t(r.width));
    for (int c = 0; c < 3; ++c)
        for (int y = 0; y < r.height; ++y) {
            DataStorage::getData(*plane.channelReadOnly(ids[c]), IRect(0, y, r.width, y + 1), row.data(),
                                 unsigned(r.width * sizeof(float)));
            for (int x = 0; x < r.width; ++x)
                r.v[(std::size_t(y) * std::size_t(r.width) + std::size_t(x)) * 3 + std::size_t(c)] = row[std::size_t(x)];
        }
    return r;
}

TEST(ArwDevelop, PhotographAgainstDcraw)
{
    ASSERT_TRUE(toolsPresent({kDcrawTool}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const std::vector<unsigned char> file = ArwWriter::write(photoArw());
    const QString path = writeArw(dir->path(), "photo.arw", file);
    Rgb ours = developLinear(file);
    bool ok = false;
    // (dcraw takes no black level for a Sony this narrow: it is given the
    // file's, which our model table has.)
    const Rgb theirs = fromPpm(
        parsePnm(runTool(kDcrawTool, {"-w", "-q", "3", "-4", "-o", "1", "-t", "0", "-k", "128", "-c", path}, &ok)));
    ASSERT_TRUE(ok);
    ASSERT_EQ(ours.width, theirs.width);
    ASSERT_EQ(ours.height, theirs.height);
    fitGreen(ours, theirs);
    const double median = medianDeltaE(ours, theirs);
    RecordProperty("medianDeltaE2000", std::to_string(median));
    EXPECT_LE(median, 2.0) << "median CIEDE2000 " << median;
}

} // namespace ArwReaderTests

namespace ArwReaderTests {

struct LoadResult {
    bool ok = false;
    QString error;
};

LoadResult loadArw(const std::vector<unsigned char>& file)
{
    QByteArray bytes(reinterpret_cast<const char*>(file.data()), int(file.size()));
    QBuffer buffer(&bytes);
    FileFormatArw format;
    PixelPlane plane;
    ProfilePtr profile;
    shared_ptr<MetaData> metadata(new MetaData);
    QImage preview;
    LoadResult r;
    r.ok = format.LoadPlane(&buffer, plane, profile, metadata, &preview, nullptr);
    r.error = format.ErrorText();
    return r;
}

// Damaged files fail with a clear message, never with a picture.
TEST(ArwReader, DamagedFilesAreRefused)
{
    struct Case {
        const char* name;
        std::vector<unsigned char> file;
        const char* error;
    };
    std::vector<Case> cases;
    cases.push_back({"crop wider than the image",
                     smallArw([](ArwOptions& o) {
                         o.model = "ILCE-QX1";
                         o.width = 40;
                         o.rawData = pack12(randomSamples(40 * 32, 12, 1));
                     }),
                     "Damaged file!"});
    cases.push_back({"fewer than 16 rows", smallArw([](ArwOptions& o) {
                         o.height = 8;
                         o.rawData = pack12(randomSamples(64 * 8, 12, 1));
                     }),
                     "Damaged file! The tag ImageLength holds 8, outside 16 to 65535."});
    cases.push_back({"15 rows", smallArw([](ArwOptions& o) {
                         o.height = 15;
                         o.rawData = pack12(randomSamples(64 * 15, 12, 1));
                     }),
                     "Damaged file! The tag ImageLength holds 15, outside 16 to 65535."});
    cases.push_back({"a width of 65536", smallArw([](ArwOptions& o) { o.width = 65536; }),
                     "Damaged file! The tag ImageWidth holds 65536, outside 16 to 65535."});
    {
        A100 a = makeA100(64, 24, 2);
        a.o.mrw = true;
        a.o.mrwDepth = 0;
        cases.push_back({"MRW bit depth 0", ArwWriter::write(a.o), "Unsupported bit depth: 0"});
        a.o.mrwDepth = 7;
        cases.push_back({"MRW bit depth 7", ArwWriter::write(a.o), "Unsupported bit depth: 7"});
        // (The bound: a depth of 8 bits develops.)
        a.o.mrwDepth = 8;
        EXPECT_TRUE(loadArw(ArwWriter::write(a.o)).ok) << "MRW bit depth 8";
        a.o.mrwDepth = 32;
        cases.push_back({"MRW bit depth 32", ArwWriter::write(a.o),
                         "Damaged file! A depth of 32 bits lies above the 16 bits the samples hold."});
        a.o.mrwDepth = 17;
        cases.push_back({"MRW bit depth 17", ArwWriter::write(a.o),
                         "Damaged file! A depth of 17 bits lies above the 16 bits the samples hold."});
    }
    {
        // The raw data's offset (StripOffsets, 8) moved past the end of the file.
        std::vector<unsigned char> f = smallArw();
        const unsigned char entry[12] = {0x11, 0x01, 4, 0, 1, 0, 0, 0, 8, 0, 0, 0};
        auto at = std::search(f.begin(), f.end(), entry, entry + 12);
        ASSERT_NE(at, f.end());
        at[10] = 0xFF;
        // (Named with its value, as DNG and CR2 name it.)
        static std::string pastEnd;
        pastEnd = QStringLiteral("Damaged file! The tag StripOffsets points at 16711688, past the end of the file of "
                                 "%1 bytes.")
                      .arg(f.size())
                      .toStdString();
        cases.push_back({"raw data past the end", f, pastEnd.c_str()});
    }
    {
        // The Huffman columns cut in the middle.
        A100 a = makeA100(64, 24, 2);
        a.o.rawData.resize(a.o.rawData.size() / 2);
        cases.push_back({"raw data cut short", ArwWriter::write(a.o), "Read error!"});
    }
    {
        // A tall image claimed by a few kilobytes (found by fuzzing): its
        // uncompressed 14-bit rows would take more than two bytes a site.
        QFile f(QStringLiteral(CORVANTA_TEST_DATA "/crash-arw-tall-image-from-few-bytes.arw"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray b = f.readAll();
        cases.push_back({"tall image from few bytes", std::vector<unsigned char>(b.begin(), b.end()),
                         "Damaged file! The tag StripByteCounts holds 4096 bytes, where 64 x 16672 samples of 14 bits "
                         "take 2134016."});
    }
    // Uncompressed rows of a depth that is neither TIFF's 12-bit packing nor
    // two-byte samples: a depth the rows cannot hold is quoted, one they
    // can (14) whose bytes are not two a site is damage.
    cases.push_back({"uncompressed rows of 8 bits", smallArw([](ArwOptions& o) {
                         o.compression = 1;
                         o.bits = 8;
                     }),
                     "Unsupported bit depth: 8"});
    cases.push_back({"uncompressed rows of 10 bits", smallArw([](ArwOptions& o) {
                         o.compression = 1;
                         o.bits = 10;
                     }),
                     "Unsupported bit depth: 10"});
    cases.push_back({"uncompressed rows of 14 bits packed as 12", smallArw([](ArwOptions& o) {
                         o.compression = 1;
                         o.bits = 14;
                     }),
                     "Damaged file! The tag StripByteCounts holds 3072 bytes, where 64 x 32 samples of 14 bits take "
                     "4096."});
    for (const unsigned bits : {13u, 16u})
        cases.push_back({bits == 13 ? "uncompressed rows of 13 bits packed as 12" : "uncompressed rows of 16 bits packed as 12",
                         smallArw([bits](ArwOptions& o) {
                             o.compression = 1;
                             o.bits = bits;
                         }),
                         bits == 13 ? "Damaged file! The tag StripByteCounts holds 3072 bytes, where 64 x 32 samples of 13 "
                                      "bits take 4096."
                                    : "Damaged file! The tag StripByteCounts holds 3072 bytes, where 64 x 32 samples of 16 "
                                      "bits take 4096."});
    for (const Case& c : cases) {
        const LoadResult r = loadArw(c.file);
        EXPECT_FALSE(r.ok) << c.name;
        if (c.error)
            EXPECT_EQ(r.error, QString::fromLatin1(c.error)) << c.name;
        else
            EXPECT_FALSE(r.error.isEmpty()) << c.name;
    }
}

// SubIFD0's Compression (259) or BitsPerSample (258) entry, a SHORT of the
// given value stored as a LONG (the value need not fit 16 bits).
std::vector<unsigned char> arwReaderWithLong(std::vector<unsigned char> f, unsigned tag, unsigned shortValue,
                                             std::uint32_t value)
{
    const unsigned char entry[10] = {static_cast<unsigned char>(tag),
                                     static_cast<unsigned char>(tag >> 8),
                                     3, 0, 1, 0, 0, 0,
                                     static_cast<unsigned char>(shortValue),
                                     static_cast<unsigned char>(shortValue >> 8)};
    auto at = std::search(f.begin(), f.end(), entry, entry + 10);
    EXPECT_NE(at, f.end()) << tag;
    if (at == f.end())
        return f;
    at[2] = 4;
    for (int i = 0; i < 4; ++i)
        at[8 + i] = static_cast<unsigned char>(value >> (8 * i));
    return f;
}

// A compression the reader does not use, and a depth outside what Sony's
// layouts hold, are refused quoting the file's value, as dcraw ("Cannot
// decode file") refuses them; the values at the bounds develop.
TEST(ArwReader, CompressionsAndDepthsItDoesNotReadAreQuoted)
{
    struct Case {
        const char* name;
        std::vector<unsigned char> file;
        const char* error; // nullptr: develops
    };
    auto compressed = [](unsigned compression) {
        return smallArw([compression](ArwOptions& o) { o.compression = int(compression); });
    };
    auto depth = [](int compression, int bits) {
        return smallArw([compression, bits](ArwOptions& o) {
            o.compression = compression;
            o.bits = bits;
        });
    };
    const std::vector<Case> cases = {
        {"compression 32767", compressed(32767), nullptr},
        {"compression 1", depth(1, 12), nullptr},
        {"compression 0", compressed(0), "Unsupported compression: 0"},
        {"compression 2", compressed(2), "Unsupported compression: 2"},
        {"compression 6", compressed(6), "Unsupported compression: 6"},
        {"compression 7", compressed(7), "Unsupported compression: 7"},
        {"compression 32766", compressed(32766), "Unsupported compression: 32766"},
        {"compression 32768", compressed(32768), "Unsupported compression: 32768"},
        {"compression 32769", compressed(32769), "Unsupported compression: 32769"},
        {"compression 65535", compressed(65535), "Unsupported compression: 65535"},
        // (A value over 16 bits is not the 16-bit tag's: a SHORT read
        // with the next two bytes, in a big-endian file.)
        {"compression 70000", arwReaderWithLong(smallArw(), 259, 32767, 70000),
         "Damaged file! The tag Compression cannot be used (it holds 70000, outside 0 to 65535)."},
        {"compression 2^32-1", arwReaderWithLong(smallArw(), 259, 32767, 0xFFFFFFFFu),
         "Damaged file! The tag Compression cannot be used (it holds 4294967295, outside 0 to 65535)."},
        // Sony's compressed layout: 8 to 16 bits.
        {"compressed depth 7", depth(32767, 7), "Unsupported bit depth: 7"},
        {"compressed depth 8", depth(32767, 8), nullptr},
        {"compressed depth 16", depth(32767, 16), nullptr},
        {"compressed depth 17", depth(32767, 17), "Unsupported bit depth: 17"},
        {"compressed depth 0", depth(32767, 0), "Unsupported bit depth: 0"},
        {"compressed depth 65535", depth(32767, 65535), "Unsupported bit depth: 65535"},
        {"compressed depth 65536", arwReaderWithLong(smallArw(), 258, 12, 65536),
         "Damaged file! The tag BitsPerSample cannot be used (it holds 65536, outside 0 to 65535)."},
        {"compressed depth 70000", arwReaderWithLong(smallArw(), 258, 12, 70000),
         "Damaged file! The tag BitsPerSample cannot be used (it holds 70000, outside 0 to 65535)."},
        // Uncompressed: TIFF's 12-bit packing, or two bytes a site of 12 to 16 bits.
        {"uncompressed depth 11", depth(1, 11), "Unsupported bit depth: 11"},
        {"uncompressed depth 0", depth(1, 0), "Unsupported bit depth: 0"},
        {"uncompressed depth 17", depth(1, 17), "Unsupported bit depth: 17"},
    };
    for (const Case& c : cases) {
        const LoadResult r = loadArw(c.file);
        EXPECT_EQ(r.ok, c.error == nullptr) << c.name << ": " << r.error.toStdString();
        if (c.error) {
            EXPECT_EQ(r.error, QString::fromLatin1(c.error)) << c.name;
        }
    }
    {
        // Minolta's layout takes its depth from its own block: SubIFD0's
        // need not be one of the uncompressed rows' (10 develops), but it
        // must lie in 8 to 16 bits (0 is quoted, as dcraw refuses a depth
        // above 32).
        A100 a = makeA100(64, 24, 2);
        a.o.mrw = true;
        a.o.compression = 1;
        a.o.bits = 10;
        const LoadResult ten = loadArw(ArwWriter::write(a.o));
        EXPECT_TRUE(ten.ok) << "MRW with a SubIFD depth of 10: " << ten.error.toStdString();
        a.o.compression = 32767;
        a.o.bits = 0;
        EXPECT_EQ(loadArw(ArwWriter::write(a.o)).error, QStringLiteral("Unsupported bit depth: 0"));
        a.o.bits = 17;
        EXPECT_EQ(loadArw(ArwWriter::write(a.o)).error, QStringLiteral("Unsupported bit depth: 17"));
        a.o.bits = 16;
        EXPECT_TRUE(loadArw(ArwWriter::write(a.o)).ok) << "MRW with a SubIFD depth of 16";
    }
    // Sony's compressed layouts are told apart by SubIFD0's byte count
    // (StripByteCounts, 279): without it an 8-bit file would decode as
    // 12-bit pairs, so it is refused by name (dcraw: "Cannot decode
    // file"). Uncompressed rows and Minolta's columns need none.
    auto withoutByteCount = [](std::vector<unsigned char> f) {
        const unsigned char entry[4] = {0x17, 0x01, 4, 0};
        auto at = std::search(f.begin(), f.end(), entry, entry + 4);
        EXPECT_NE(at, f.end());
        if (at != f.end()) {
            at[0] = 0xFE;
            at[1] = 0xFE;
        }
        return f;
    };
    EXPECT_EQ(loadArw(withoutByteCount(smallArw())).error,
              QStringLiteral("Damaged file! The tag StripByteCounts is missing."));
    {
        A100 a = makeA100(64, 24, 2);
        a.o.mrw = true;
        const LoadResult r = loadArw(withoutByteCount(ArwWriter::write(a.o)));
        EXPECT_TRUE(r.ok) << "MRW without a byte count: " << r.error.toStdString();
        const LoadResult u = loadArw(withoutByteCount(smallArw([](ArwOptions& o) { o.compression = 1; })));
        EXPECT_TRUE(u.ok) << "uncompressed 12-bit rows without a byte count: " << u.error.toStdString();
    }
    expectInEveryCatalogue({QStringLiteral("The tag %1 is missing.")});
    // A byte count below what the layout it leaves takes (64 x 32 sites of
    // 12-bit pairs: 3072 bytes) fits no layout: refused, not decoded from
    // the bytes after it (dcraw: "Cannot decode file"); the layout's own
    // count reads.
    auto withByteCount = [](std::vector<unsigned char> f, std::uint32_t count) {
        const unsigned char entry[4] = {0x17, 0x01, 4, 0};
        auto at = std::search(f.begin(), f.end(), entry, entry + 4);
        EXPECT_NE(at, f.end());
        if (at != f.end())
            for (int i = 0; i < 4; ++i)
                at[8 + i] = static_cast<unsigned char>(count >> (8 * i));
        return f;
    };
    EXPECT_EQ(loadArw(withByteCount(smallArw(), 3071)).error, QStringLiteral("Damaged file!"));
    EXPECT_EQ(loadArw(withByteCount(smallArw(), 1)).error, QStringLiteral("Damaged file!"));
    EXPECT_TRUE(loadArw(withByteCount(smallArw(), 3072)).ok);
    // Two bytes a site: 12 to 16 bits; above, the depth the samples hold.
    {
        std::vector<unsigned char> file = smallArw([](ArwOptions& o) {
            o.compression = 1;
            o.bits = 17;
            o.rawData.assign(64 * 32 * 2, 0x10);
        });
        const LoadResult r = loadArw(file);
        EXPECT_EQ(r.error, QStringLiteral("Damaged file! A depth of 17 bits lies above the 16 bits the samples hold."));
    }
}

// Every entry that refuses a file says why: a raw image in IFD0 (no
// SubIFD), a model's crop wider than the stored image (whose width would
// wrap), and cut and mutated copies of every layout.
TEST(ArwReader, EveryRefusalNamesItsReason)
{
    auto refusals = [](const std::vector<unsigned char>& file) {
        QByteArray bytes(reinterpret_cast<const char*>(file.data()), int(file.size()));
        std::vector<std::pair<bool, QString>> r;
        FileFormatArw format;
        auto run = [&](const std::function<bool(QBuffer&)>& entry) {
            QBuffer buffer(&bytes);
            format.SetError(ErrorKind::Generic, QString());
            const bool ok = entry(buffer);
            r.emplace_back(ok, format.ErrorText());
        };
        run([&](QBuffer& b) {
            PixelPlane plane;
            ProfilePtr profile;
            shared_ptr<MetaData> metadata(new MetaData);
            return format.LoadPlane(&b, plane, profile, metadata, nullptr, nullptr);
        });
        run([&](QBuffer& b) {
            PixelPlane plane;
            ProfilePtr profile;
            shared_ptr<MetaData> metadata(new MetaData);
            return format.LoadRawData(&b, plane, profile, metadata, nullptr);
        });
        run([&](QBuffer& b) {
            shared_ptr<MetaData> metadata(new MetaData);
            const bool ok = format.LoadMetaInfo(&b, metadata);
            // A size read is one of the stored image, never a wrapped one.
            if (ok && metadata->GetSection("/STD")->GetValue("Width").toUInt() > 65535u)
                return false;
            return ok;
        });
        run([&](QBuffer& b) {
            QImage image;
            return format.LoadThumbnail(&b, image, 400, nullptr);
        });
        return r;
    };
    {
        // IFD0's SubIFDs entry (330) renamed: the raw image is IFD0's own.
        std::vector<unsigned char> f = smallArw();
        const unsigned char entry[4] = {0x4A, 0x01, 4, 0};
        auto at = std::search(f.begin(), f.end(), entry, entry + 4);
        ASSERT_NE(at, f.end());
        at[0] = 0xFE;
        at[1] = 0xFE;
        // (No raw directory: its pointer is missing.)
        for (const auto& r : refusals(f)) {
            EXPECT_FALSE(r.first);
            EXPECT_EQ(r.second, QStringLiteral("Damaged file! The tag SubIFDs is missing."));
        }
    }
    {
        const std::vector<unsigned char> f = smallArw([](ArwOptions& o) {
            o.model = "ILCE-QX1"; // a right crop of 32 on a width of 24
            o.width = 24;
            o.rawData = pack12(randomSamples(24 * 32, 12, 1));
        });
        const auto r = refusals(f);
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_FALSE(r[k].first) << k;
            EXPECT_EQ(r[k].second, QStringLiteral("Damaged file!")) << k;
        }
    }
    std::mt19937 rng(91);
    std::size_t refused = 0;
    for (const auto& seed : fuzzSeeds(false)) {
        const std::vector<unsigned char>& file = seed.second;
        std::vector<std::vector<unsigned char>> copies;
        for (std::size_t cut = 0; cut < file.size(); cut += 1 + file.size() / 16)
            copies.emplace_back(file.begin(), file.begin() + std::ptrdiff_t(cut));
        for (int k = 0; k < 16; ++k) {
            std::vector<unsigned char> f = file;
            for (int m = 0; m < 4; ++m)
                f[rng() % f.size()] = static_cast<unsigned char>(rng());
            copies.push_back(f);
        }
        for (const auto& f : copies) {
            // The loading entries (a file without a preview of the size
            // asked gives no thumbnail, and that is no refusal).
            const auto r = refusals(f);
            for (std::size_t k = 0; k < 3; ++k)
                if (!r[k].first) {
                    ++refused;
                    EXPECT_FALSE(r[k].second.isEmpty()) << seed.first.toStdString() << " entry " << k;
                }
        }
    }
    EXPECT_GT(refused, 100u);
}

// Cut and mutated files of every layout load or fail cleanly.
TEST(ArwReader, CutAndMutatedFilesFailCleanly)
{
    std::mt19937 rng(55);
    for (const auto& seed : fuzzSeeds(false)) {
        const std::vector<unsigned char>& file = seed.second;
        for (std::size_t cut = 0; cut < file.size(); cut += 1 + file.size() / 40) {
            std::vector<unsigned char> f(file.begin(), file.begin() + std::ptrdiff_t(cut));
            loadArw(f);
        }
        for (int k = 0; k < 60; ++k) {
            std::vector<unsigned char> f = file;
            for (int m = 0; m < 4; ++m)
                f[rng() % f.size()] = static_cast<unsigned char>(rng());
            ArwFuzz::runOnce(f.data(), f.size());
        }
    }
}

} // namespace ArwReaderTests

namespace ArwReaderTests {

// The load's fused development gives exactly what the steps give one by one.
TEST(ArwDevelop, FusedDevelopmentEqualsTheSteps)
{
    std::vector<std::vector<unsigned char>> files = {ArwWriter::write(photoArw()), withPreviews(1)};
    {
        A100 a = makeA100(64, 24, 21);
        a.o.mrw = true;
        files.push_back(ArwWriter::write(a.o));
    }
    files.push_back(smallArw([](ArwOptions& o) { o.model = "DSC-RX100"; })); // black measured
    for (std::size_t k = 0; k < files.size(); ++k) {
        Rgb steps = developLinear(files[k]);
        Opened f(files[k]);
        ASSERT_TRUE(f.read);
        f.arw->SetCodec();
        PixelPlane plane;
        f.arw->DevelopSensor(plane, false, nullptr, [](double) {});
        CameraSensor::Rotate(plane, f.arw->Orientation);
        CameraSensor::Transform(plane, f.arw->CameraToPCS);
        ASSERT_EQ(plane.width(), steps.width) << k;
        ASSERT_EQ(plane.height(), steps.height) << k;
        const DataStorage::Channel ids[3] = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue};
        std::vector<float> row(std::size_t(steps.width));
        std::size_t differ = 0;
        for (int c = 0; c < 3; ++c)
            for (int y = 0; y < steps.height; ++y) {
                DataStorage::getData(*plane.channelReadOnly(ids[c]), IRect(0, y, steps.width, y + 1), row.data(),
                                     unsigned(steps.width * sizeof(float)));
                for (int x = 0; x < steps.width; ++x)
                    differ += double(row[std::size_t(x)]) != steps.at(x, y, c);
            }
        EXPECT_EQ(differ, 0u) << k;
    }
}

// The load without the linear plane kept finishes each band as it leaves
// the demosaic (colour transform, tone curve) and turns the 16-bit result;
// with it kept, the float steps run. Both give exactly the samples of the
// steps one by one, alpha opaque.
TEST(ArwDevelop, LoadFinishedInTheDemosaicsPassEqualsTheSteps)
{
    std::vector<std::vector<unsigned char>> files = {ArwWriter::write(photoArw()), withPreviews(1)};
    {
        A100 a = makeA100(64, 24, 21);
        a.o.mrw = true;
        files.push_back(ArwWriter::write(a.o));
    }
    files.push_back(smallArw([](ArwOptions& o) { o.model = "DSC-RX100"; })); // black measured
    files.push_back(smallArw([](ArwOptions& o) { o.orientation = 6; }));
    files.push_back(smallArw([](ArwOptions& o) { o.orientation = 8; }));
    for (std::size_t k = 0; k < files.size(); ++k) {
        Opened f(files[k]);
        ASSERT_TRUE(f.read) << k;
        ArwFileStruct& arw = *f.arw;
        arw.SetCodec();
        PixelPlane steps;
        arw.ReadImage(steps, nullptr);
        arw.BuildLinearizationTable();
        arw.Linearize(steps, nullptr);
        arw.SetMatrix();
        arw.PreTransform();
        CameraSensor::SetWhiteBalance(steps, arw.WhiteBalance, nullptr);
        CameraSensor::DeMosaic(steps, arw.CFAPattern, nullptr);
        CameraSensor::Rotate(steps, arw.Orientation);
        CameraSensor::Transform(steps, arw.CameraToPCS);
        if (steps.hasChannel(DataStorage::chAlpha))
            steps.dropChannel(DataStorage::chAlpha);
        CameraSensor::SetToneCurve(steps, arw.ToneCurve, nullptr);
        steps.addChannel(DataStorage::chAlpha, DataStorage::ChannelType_u16);
        const unsigned short opaque = 65535;
        steps.channelWriteOnly(DataStorage::chAlpha)->fillRect(steps.rect(), &opaque);
        const std::vector<unsigned short> want = everyChannel16(steps);
        for (const bool keep : {false, true}) {
            QByteArray bytes(reinterpret_cast<const char*>(files[k].data()), int(files[k].size()));
            QBuffer buffer(&bytes);
            FileFormatArw format;
            format.SetLoadingCapabilities(keep ? LoadCapabilities(lcRawProcessing) : LoadCapabilities());
            PixelPlane plane;
            ProfilePtr profile;
            shared_ptr<MetaData> metadata;
            if (keep)
                metadata = shared_ptr<MetaData>(new MetaData);
            ASSERT_TRUE(format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr))
                << k << ": " << format.ErrorText().toStdString();
            ASSERT_EQ(plane.size(), steps.size()) << k;
            const std::vector<unsigned short> got = everyChannel16(plane);
            ASSERT_EQ(got.size(), want.size()) << k;
            std::size_t differ = 0;
            for (std::size_t i = 0; i < want.size(); ++i)
                differ += got[i] != want[i];
            EXPECT_EQ(differ, 0u) << k << (keep ? ", linear plane kept" : ", finished in the demosaic's pass");
        }
    }
}

// With loading capability 1 the developed linear plane is kept in the
// metadata; without a metadata object nothing is kept.
TEST(ArwDevelop, KeepsTheLinearPlaneOnRequest)
{
    const std::vector<unsigned char> file = withPreviews(1);
    QByteArray bytes(reinterpret_cast<const char*>(file.data()), int(file.size()));
    FileFormatArw format;
    format.SetLoadingCapabilities(LoadCapabilities(lcRawProcessing));
    QBuffer buffer(&bytes);
    PixelPlane plane;
    ProfilePtr profile;
    shared_ptr<MetaData> metadata(new MetaData);
    ASSERT_TRUE(format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr));
    const QVariant kept = metadata->GetSection("/TMP/FILTER_Raw")->GetValue("rawData");
    ASSERT_TRUE(kept.isValid());
    const PixelPlane linear = kept.value<PixelPlane>();
    EXPECT_EQ(linear.width(), plane.width());
    EXPECT_EQ(linear.height(), plane.height());
    EXPECT_EQ(linear.channelType(DataStorage::chRed), DataStorage::ChannelType_float);
    EXPECT_TRUE(linear.hasChannel(DataStorage::chAlpha));
    EXPECT_EQ(plane.channelType(DataStorage::chRed), DataStorage::ChannelType_u16);
    // The caller's metadata is made its own before the plane goes in: a
    // state that shares it (an undo step) keeps what it had.
    {
        shared_ptr<MetaData> shared(new MetaData);
        shared->rwGetSection("/TMP/FILTER_Raw")->SetValue("rawData", QVariant(7));
        shared_ptr<MetaData> state = shared;
        QBuffer again(&bytes);
        ASSERT_TRUE(format.LoadPlane(&again, plane, profile, shared, nullptr, nullptr));
        EXPECT_TRUE(shared->GetSection("/TMP/FILTER_Raw")->GetValue("rawData").value<PixelPlane>().width() > 0);
        EXPECT_EQ(state->GetSection("/TMP/FILTER_Raw")->GetValue("rawData"), QVariant(7));
    }
}

} // namespace ArwReaderTests

namespace ArwReaderTests {

TEST(ArwReader, PrivateDataNodes)
{
    {
        // The SR2 entries and the MRW pointer are used, not stored; the IDC
        // pointer is stored by its name.
        A100 a = makeA100(64, 24, 4);
        a.o.mrw = true;
        Opened f(ArwWriter::write(a.o));
        ASSERT_TRUE(f.read);
        const PContainerNode priv = f.root.FindContainer("/TMP/IFD0/DNGPrivateData");
        EXPECT_TRUE(priv.HasDataNode("IDC_IFD"));
        for (const char* gone : {"SR2SubIFDOffset", "SR2SubIFDLength", "SR2SubIFDKey", "MRWInfo"})
            EXPECT_FALSE(priv.HasDataNode(gone)) << gone;
        EXPECT_FALSE(priv.GetSubContainer("MRWInfo").IsEmpty());
        EXPECT_FALSE(priv.GetSubContainer("SR2SubIFD").IsEmpty());
    }
    {
        // A maker note cut after its first entries keeps those, and the
        // walk puts the position back.
        ArwPositions where;
        const std::vector<unsigned char> file = ArwWriter::write(ArwOptions(), &where);
        std::vector<unsigned char> cut(file.begin(), file.begin() + std::ptrdiff_t(where.makerNote + 12 + 2 + 2 * 12 + 5));
        QByteArray bytes(reinterpret_cast<const char*>(cut.data()), int(cut.size()));
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        ArwFileStruct arw(&buffer);
        arw.Seek(7);
        PContainerNode root;
        arw.ReadMakerNote(root, where.makerNote, 0);
        EXPECT_EQ(arw.Position(), 7u);
        EXPECT_EQ(root.FindContainer("/TMP/MakerNote").DataNodeCount(), 2);
    }
}

} // namespace ArwReaderTests

namespace ArwReaderTests {

// The registry with its camera RAW switch on takes ".arw" files to this
// format; with the switch off the format is not offered.
TEST(ArwReader, ThroughTheRegistry)
{
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString path = writeArw(dir->path(), "through.arw", withPreviews(1));
    FileFormatManager manager(false, false, true, true, false);
    manager.SetSilentMode(true);
    EXPECT_EQ(manager.GetFileTypesMap().value(ftARW), QStringLiteral("arw"));
    EXPECT_TRUE(manager.IsSupportedExtension("arw", FileFormatManager::actionLoad));
    EXPECT_FALSE(manager.IsSupportedExtension("arw", FileFormatManager::actionSave));
    PixelPlane plane;
    shared_ptr<MetaData> metadata(new MetaData);
    ASSERT_TRUE(manager.LoadPlane(path, plane, metadata, nullptr, nullptr));
    EXPECT_EQ(plane.width(), 64);
    EXPECT_EQ(plane.height(), 32);
    FileFormatManager plain(false, false, false, true, false);
    EXPECT_FALSE(plain.IsSupportedExtension("arw", FileFormatManager::actionLoad));
}

} // namespace ArwReaderTests

namespace ArwReaderTests {

// The raw image's tags stored with no values (a count of 0, its field
// kept) are refused with the tag's name; the file as made develops.
TEST(ArwReader, TagsOfNoValuesAreRefused)
{
    // An 8-bit file with its curve and a CFAPattern, so that every tag the
    // development takes is stored.
    ArwOptions o;
    o.model = "NEX-7";
    o.width = 64;
    o.height = 32;
    o.bits = 8;
    o.compression = 32767;
    o.sonyCurve = {8000, 10400, 12900, 14100};
    o.cfa = {0, 1, 3, 2};
    std::vector<std::uint16_t> unused;
    RawTesting::EncodeSony8(64, 32, 13, o.rawData, unused);
    const std::vector<unsigned char> sound = ArwWriter::write(o);
    const LoadResult made = loadArw(sound);
    ASSERT_TRUE(made.ok) << made.error.toStdString();
    const struct {
        int tag;
        const char* name;
    } cases[] = {
        {274, "Orientation"},    {256, "ImageWidth"},   {257, "ImageLength"},
        {258, "BitsPerSample"},  {259, "Compression"},  {273, "StripOffsets"},
        {279, "StripByteCounts"}, {33421, "CFARepeatPatternDIM"}, {33422, "CFAPattern"},
        {28688, "SonyCurve"},     {272, "Model"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> file = sound;
        ASSERT_GE(ZeroTagCount(file, c.tag), 1);
        const LoadResult r = loadArw(file);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, QStringLiteral("Damaged file! The tag %1 has no values.").arg(QLatin1String(c.name)));
        // Values past the end of the file, beyond it and across it: refused
        // with the tag's name, not dropped with the entries after them.
        for (const bool straddle : {false, true}) {
            std::vector<unsigned char> cut = sound;
            ASSERT_GE(PastEndTagValues(cut, c.tag, straddle), 1);
            const LoadResult p = loadArw(cut);
            EXPECT_FALSE(p.ok) << straddle;
            EXPECT_EQ(p.error, 
                      QStringLiteral("Damaged file! The values of the tag %1 lie past the end of the file.")
                          .arg(QLatin1String(c.name)))
                << straddle;
        }
    }
    // The raw directory's pointer past the end: refused by its name.
    std::vector<unsigned char> lost = sound;
    ASSERT_GE(PastEndTagValues(lost, 330, false), 1);
    EXPECT_EQ(loadArw(lost).error,
              QStringLiteral("Damaged file! The values of the tag SubIFDs lie past the end of the file."));
}

} // namespace ArwReaderTests

namespace ArwReaderTests {

namespace {

// Sets the value field of the entry `tag` in the directory at `ifd` of an
// ARW file (its byte order from the header). False when there is none.
bool arwPatchEntry(std::vector<unsigned char>& f, unsigned ifd, unsigned tag, std::uint32_t value)
{
    const bool big = f[0] == 'M';
    auto get = [&](std::size_t at, int n) {
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i)
            v |= std::uint32_t(f[at + std::size_t(i)]) << (big ? 8 * (n - 1 - i) : 8 * i);
        return v;
    };
    const std::uint32_t n = get(ifd, 2);
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::size_t e = std::size_t(ifd) + 2 + 12 * std::size_t(i);
        if (get(e, 2) != tag)
            continue;
        for (int k = 0; k < 4; ++k)
            f[e + 8 + std::size_t(k)] = static_cast<unsigned char>(value >> (big ? 8 * (3 - k) : 8 * k));
        return true;
    }
    return false;
}

} // namespace

// The private blocks that hold the white balance and the depth (SR2, the
// MRW block list, the Minolta record) and the maker note, placed past the
// end of the file: refused naming them, where they were left out in
// silence and the picture developed with the default balance.
TEST(ArwReader, PrivateBlocksPastTheEndAreRefused)
{
    const QString pastEnd = QStringLiteral("Damaged file! The values of the tag %1 lie past the end of the file.");
    A100 a = makeA100(64, 24, 3);
    a.o.mrw = true;
    a.o.minoltaLevels = {300, 256, 400};
    ArwPositions where;
    const std::vector<unsigned char> sound = ArwWriter::write(a.o, &where);
    ASSERT_TRUE(loadArw(sound).ok) << loadArw(sound).error.toStdString();
    ASSERT_NE(where.privateIfd, 0u);
    ASSERT_NE(where.minolta, 0u);
    const std::uint32_t size = std::uint32_t(sound.size());
    const struct {
        const char* name;
        unsigned ifd;
        unsigned tag;
        std::uint32_t value;
    } cases[] = {
        {"SR2SubIFD", where.privateIfd, 0x7200, size - 4},
        {"SR2SubIFD", where.privateIfd, 0x7200, size + 16},
        {"MRWInfo", where.privateIfd, 0x7250, size - 4},
        {"MRWInfo", where.privateIfd, 0x7250, size + 16},
        {"WBInfoA100", where.minolta, 0x0020, size - 100},
        {"WBInfoA100", where.minolta, 0x0020, size + 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> file = sound;
        ASSERT_TRUE(arwPatchEntry(file, c.ifd, c.tag, c.value));
        EXPECT_EQ(loadArw(file).error, pastEnd.arg(QLatin1String(c.name))) << c.value;
    }
    // The maker note's bytes past the end (beyond it, and across it).
    for (const bool straddle : {false, true}) {
        std::vector<unsigned char> file = sound;
        ASSERT_GE(PastEndTagValues(file, 37500, straddle), 1);
        EXPECT_EQ(loadArw(file).error, pastEnd.arg(QLatin1String("MakerNote"))) << straddle;
    }
}

} // namespace ArwReaderTests
