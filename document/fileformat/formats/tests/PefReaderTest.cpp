// The PEF reader against generated files in the shapes Pentax cameras
// write: the sensor data decodes to the generator's mosaic and to what dcraw
// and LibRaw read from the same files, the maker-note values equal
// exiftool's, the colour matrices LibRaw's, and the developed picture stays
// near dcraw's development; the tables, the maker-note rules and damaged
// files are checked one by one.

#include "document/fileformat/formats/pef/FileFormatPef.h"
#include "document/fileformat/formats/pef/PefFileStruct.h"
#include "document/fileformat/formats/tests/PefWriter.h"
#include "document/fileformat/formats/tests/Tools.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <random>

using namespace FormatTests;
using PefTesting::PefOptions;
using PefTesting::PefWriter;

namespace {

const char* const kDcraw = "/usr/bin/dcraw";                  // dcraw
const char* const kUnprocessedRaw = "/usr/bin/unprocessed_raw"; // libraw-bin
const char* const kRawIdentify = "/usr/bin/raw-identify";      // libraw-bin

// A 12-bit mosaic with smooth structure, edges and noise.
std::vector<std::uint16_t> mosaic(int width, int height, unsigned seed, int bits = 12)
{
    std::mt19937 g(seed);
    const int top = (1 << bits) - 1;
    std::uniform_int_distribution<int> noise(0, top);
    std::vector<std::uint16_t> s(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int v = ((x * 37 + y * 23) * (top / 255 + 1)) % (top + 1);
            if ((x * 7 + y * 3) % 13 == 0)
                v = noise(g);
            s[std::size_t(y) * std::size_t(width) + std::size_t(x)] = std::uint16_t(v);
        }
    return s;
}

QByteArray bytesOf(const std::vector<unsigned char>& v)
{
    return QByteArray(reinterpret_cast<const char*>(v.data()), int(v.size()));
}

QString writeFile(const QString& dir, const QString& name, const std::vector<unsigned char>& bytes)
{
    const QString path = dir + "/" + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    return path;
}

struct Decoded {
    int width = 0, height = 0;
    std::vector<std::uint16_t> mosaic; // each site's own sample
    bool othersEmpty = true;           // the two other channels of every site 0
    unsigned top = 0, left = 0;
};

// Our reading of the sensor data: the active area as one sample per site.
Decoded decode(const QByteArray& file)
{
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    PefFileStruct pef(&buffer);
    PContainerNode root;
    Decoded d;
    EXPECT_TRUE(pef.ReadMetaData(root));
    pef.SetCodec();
    PixelPlane plane;
    pef.ReadImage(plane, nullptr);
    d.width = plane.width();
    d.height = plane.height();
    d.top = pef.TopMargin;
    d.left = pef.LeftMargin;
    const std::vector<std::uint8_t> bytes =
        samples(plane, {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue}, 2);
    std::vector<std::uint16_t> v(bytes.size() / 2);
    std::memcpy(v.data(), bytes.data(), bytes.size());
    const SensorColor colour(pef.CFAPattern);
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x) {
            const std::size_t i = std::size_t(y) * std::size_t(d.width) + std::size_t(x);
            const unsigned c = colour(unsigned(x), unsigned(y));
            d.mosaic.push_back(v[i * 3 + c]);
            for (unsigned k = 0; k < 3; ++k)
                if (k != c && v[i * 3 + k] != 0)
                    d.othersEmpty = false;
        }
    return d;
}

std::vector<std::uint16_t> pnmSamples(const Pnm& p)
{
    std::vector<std::uint16_t> v(std::size_t(p.data.size()) / 2);
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = std::uint16_t((static_cast<unsigned char>(p.data[int(2 * i)]) << 8) |
                             static_cast<unsigned char>(p.data[int(2 * i + 1)]));
    return v;
}

struct Shape {
    const char* name;
    PefOptions o;
};

std::vector<Shape> shapes()
{
    std::vector<Shape> list;
    PefOptions huffman;
    list.push_back({"huffman", huffman});
    PefOptions packed;
    packed.compression = 32773;
    list.push_back({"packed12", packed});
    PefOptions sixteen;
    sixteen.compression = 1;
    sixteen.bits = 16;
    sixteen.rowsPerStrip = 16;
    list.push_back({"16bit-strips", sixteen});
    PefOptions longHeader = huffman;
    longHeader.longHeader = true;
    longHeader.bigEndian = false;
    longHeader.makerNoteBigEndian = false;
    list.push_back({"huffman-long-header-II", longHeader});
    return list;
}

} // namespace

TEST(PefReader, SensorDataEqualsTheMosaicDcrawAndLibRaw)
{
    ASSERT_TRUE(toolsPresent({kDcraw, kUnprocessedRaw}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    unsigned seed = 10;
    for (const Shape& shape : shapes()) {
        const PefOptions& o = shape.o;
        const std::vector<std::uint16_t> s = mosaic(o.width, o.height, ++seed);
        const std::vector<unsigned char> file = PefWriter::write(s, o);
        const QString path = writeFile(dir->path(), QString("%1.pef").arg(shape.name), file);
        const Decoded ours = decode(bytesOf(file));
        // K10D: 40 columns and 8 rows of margin.
        ASSERT_EQ(ours.width, o.width - 40) << shape.name;
        ASSERT_EQ(ours.height, o.height - 8) << shape.name;
        EXPECT_TRUE(ours.othersEmpty) << shape.name;
        for (int y = 0; y < ours.height; ++y)
            for (int x = 0; x < ours.width; ++x)
                ASSERT_EQ(ours.mosaic[std::size_t(y * ours.width + x)], s[std::size_t(y * o.width + x)])
                    << shape.name << " generator " << x << "," << y;

        bool ok = false;
        const Pnm d = parsePnm(runTool(kDcraw, {"-D", "-4", "-t", "0", "-c", path}, &ok));
        ASSERT_TRUE(ok) << shape.name;
        const std::vector<std::uint16_t> theirs = pnmSamples(d);
        ASSERT_GE(d.width, ours.width) << shape.name;
        ASSERT_GE(d.height, ours.height) << shape.name;
        for (int y = 0; y < ours.height; ++y)
            for (int x = 0; x < ours.width; ++x)
                ASSERT_EQ(ours.mosaic[std::size_t(y * ours.width + x)], theirs[std::size_t(y * d.width + x)])
                    << shape.name << " dcraw " << x << "," << y;

        runTool(kUnprocessedRaw, {path}, &ok, dir->path());
        ASSERT_TRUE(ok) << shape.name;
        QFile out(path + ".pgm");
        ASSERT_TRUE(out.open(QIODevice::ReadOnly)) << shape.name;
        const Pnm l = parsePnm(out.readAll());
        const std::vector<std::uint16_t> whole = pnmSamples(l);
        ASSERT_EQ(l.width, o.width) << shape.name;
        ASSERT_EQ(l.height, o.height) << shape.name;
        for (int y = 0; y < ours.height; ++y)
            for (int x = 0; x < ours.width; ++x)
                ASSERT_EQ(ours.mosaic[std::size_t(y * ours.width + x)], whole[std::size_t(y * l.width + x)])
                    << shape.name << " LibRaw " << x << "," << y;
    }
}
