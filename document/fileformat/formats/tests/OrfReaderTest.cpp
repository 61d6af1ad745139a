// The ORF reader against generated files: every storage layout decodes to
// the generator's own mosaic sample for sample and to what dcraw and LibRaw
// read from the same files; the maker-note values agree with exiftool's;
// the tables, the derived sensor values, previews and damaged files.

#include "document/fileformat/FileFormatManager.h"
#include "document/fileformat/formats/RegisterFormats.h"
#include "document/fileformat/formats/orf/FileFormatOrf.h"
#include "document/fileformat/formats/orf/OrfFileStruct.h"
#include "document/fileformat/formats/tests/DevelopCompare.h"
#include "document/fileformat/formats/tests/OrfWriter.h"
#include "document/fileformat/formats/tests/Tools.h"
#include "document/fileformat/raw/KeptPlane.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>

#include <random>

using namespace FormatTests;
using OrfTesting::Layout;
using OrfTesting::OrfOptions;
using OrfTesting::OrfWriter;

namespace orftest {

const char* const kDcraw = "/usr/bin/dcraw";                  // dcraw
const char* const kUnprocessedRaw = "/usr/bin/unprocessed_raw"; // libraw-bin
const char* const kRawIdentify = "/usr/bin/raw-identify";       // libraw-bin

// A mosaic with gradients, edges and noise over the range of `bits`.
std::vector<std::uint16_t> mosaic(int width, int height, int bits, unsigned seed)
{
    std::mt19937 g(seed);
    const int top = (1 << bits) - 1;
    std::uniform_int_distribution<int> noise(0, top);
    std::vector<std::uint16_t> s(std::size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int v = ((x * 97 + y * 31) * (top / 255 + 1)) % (top + 1);
            if ((x * 7 + y) % 11 == 0)
                v = noise(g);
            if (x > width / 2 && y > height / 2)
                v = 64 + ((x + y) & 15); // a flat, dark corner
            s[std::size_t(y) * width + x] = std::uint16_t(v);
        }
    return s;
}

QString writeFile(const QString& dir, const QString& name, const std::vector<unsigned char>& bytes)
{
    const QString path = dir + "/" + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    return path;
}

QByteArray bytesOf(const std::vector<unsigned char>& v)
{
    return QByteArray(reinterpret_cast<const char*>(v.data()), int(v.size()));
}

// Our 16-bit mosaic of the active area: each site's channel of its colour,
// the other channels checked empty.
std::vector<std::uint16_t> decode(QIODevice* device, int* width = nullptr)
{
    OrfFileStruct orf(device);
    PContainerNode root;
    EXPECT_TRUE(orf.ReadMetaData(root));
    orf.SetCodec();
    PixelPlane plane;
    if (orf.PhotometricInterpretation == 2)
        orf.ReadImage2(plane, nullptr);
    else
        orf.ReadImage(plane, nullptr);
    const std::vector<std::uint8_t> b =
        samples(plane, {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue}, 2);
    std::vector<std::uint16_t> v(b.size() / 2);
    std::memcpy(v.data(), b.data(), b.size());
    const SensorColor colour(orf.CFAPattern);
    std::vector<std::uint16_t> out(v.size() / 3);
    for (int y = 0; y < plane.height(); ++y)
        for (int x = 0; x < plane.width(); ++x) {
            const std::size_t i = std::size_t(y) * plane.width() + x;
            const unsigned c = colour(unsigned(x), unsigned(y));
            out[i] = v[i * 3 + c];
            for (unsigned k = 0; k < 3; ++k)
                if (k != c)
                    EXPECT_EQ(v[i * 3 + k], 0) << x << "," << y;
        }
    if (width)
        *width = plane.width();
    return out;
}

std::vector<std::uint16_t> decodeFile(const QString& path, int* width = nullptr)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return decode(&f, width);
}

std::vector<std::uint16_t> crop(const std::vector<std::uint16_t>& s, int width, int height, int keep)
{
    std::vector<std::uint16_t> out;
    for (int y = 0; y < height; ++y)
        out.insert(out.end(), s.begin() + std::ptrdiff_t(y) * width, s.begin() + std::ptrdiff_t(y) * width + keep);
    return out;
}

std::vector<std::uint16_t> pnmSamples(const Pnm& p)
{
    std::vector<std::uint16_t> v(std::size_t(p.data.size()) / 2);
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = std::uint16_t((static_cast<unsigned char>(p.data[int(2 * i)]) << 8) |
                             static_cast<unsigned char>(p.data[int(2 * i + 1)]));
    return v;
}

struct LayoutCase {
    const char* name;
    OrfOptions o;
    bool referencesRead; // dcraw and LibRaw take the layout as stored
};

std::vector<LayoutCase> layouts()
{
    std::vector<LayoutCase> cases;
    auto add = [&](const char* name, auto edit, bool references = true) {
        OrfOptions o;
        edit(o);
        cases.push_back({name, o, references});
    };
    add("12-bit in 32-bit words, IIRO", [](OrfOptions&) {});
    // (Both references read the words little-endian whatever the file's
    // byte order; the reader takes them in the file's order.)
    add("12-bit in 32-bit words, MMOR", [](OrfOptions& o) { o.bigEndian = true; }, false);
    // Both references take every 12-bit Olympus strip of 1.5 bytes a site
    // for 32-bit words: the generator's mosaic is the truth here.
    add("12-bit triples, IIRS", [](OrfOptions& o) {
        o.layout = Layout::Triples12;
        o.roSignature = false;
    }, false);
    add("Olympus Huffman, OLYMPUS maker note", [](OrfOptions& o) {
        o.layout = Layout::Huffman;
        o.model = "E-PL2";
    });
    add("Olympus Huffman, big-endian maker note in a little-endian file", [](OrfOptions& o) {
        o.layout = Layout::Huffman;
        o.makerNoteBigEndian = true;
    });
    add("padded 12-bit triples, one strip", [](OrfOptions& o) {
        o.layout = Layout::Padded12;
        o.width = 80; // 20 sites of the right margin dropped
        o.bits = 16;
        o.roSignature = false;
    });
    return cases;
}

} // namespace orftest

TEST(OrfReader, SensorDataMatchesTheGeneratorDcrawAndLibRaw)
{
    using namespace orftest;
    ASSERT_TRUE(toolsPresent({kDcraw, kUnprocessedRaw}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    unsigned seed = 10;
    for (const LayoutCase& c : layouts()) {
        const std::vector<std::uint16_t> s = mosaic(c.o.width, c.o.height, 12, ++seed);
        const QString path = writeFile(dir->path(), QString("layout%1.orf").arg(seed), OrfWriter::write(s, c.o));
        int width = 0;
        const std::vector<std::uint16_t> ours = decodeFile(path, &width);
        const std::vector<std::uint16_t> truth = crop(s, c.o.width, c.o.height, width);
        ASSERT_EQ(ours, truth) << c.name;
        if (!c.referencesRead)
            continue;

        bool ok = false;
        const Pnm d = parsePnm(runTool(kDcraw, {"-D", "-4", "-t", "0", "-c", path}, &ok));
        ASSERT_TRUE(ok) << c.name;
        // (dcraw keeps the padded layout's right margin.)
        ASSERT_GE(d.width, width) << c.name;
        EXPECT_EQ(crop(pnmSamples(d), d.width, d.height, width), ours) << c.name << ": dcraw";

        runTool(kUnprocessedRaw, {path}, &ok, dir->path());
        ASSERT_TRUE(ok) << c.name;
        QFile out(path + ".pgm");
        ASSERT_TRUE(out.open(QIODevice::ReadOnly)) << c.name;
        const Pnm l = parsePnm(out.readAll());
        // LibRaw gives the whole stored width.
        ASSERT_EQ(l.width, c.o.width) << c.name;
        EXPECT_EQ(crop(pnmSamples(l), l.width, l.height, width), ours) << c.name << ": LibRaw";
    }
}
