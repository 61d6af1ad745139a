// Both lossless JPEG forms against dcraw and LibRaw: a known mosaic is
// encoded by the test encoder with each predictor into the tile of a small
// DNG file; the codec's samples, dcraw's (-D -4 -t 0) and LibRaw's
// (unprocessed_raw) must all be the mosaic. The Leaf form's streams (a
// restart at every row or every second row, prediction across the
// restarts) are read by both references the way the Leaf form reads them;
// a T.81 stream with restarts (the first row of each interval predicted as
// a first row) is not: there the references follow the Leaf rule, and the
// T.81 form (the DNG files' reading) stays with T.81.

#include "document/fileformat/raw/codecs/LosslessJpeg.h"
#include "document/fileformat/raw/tests/Lj92Encoder.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace LosslessJpegReferenceTests {

using namespace Nuvel::Document::FileFormat::Codecs;
using RawTesting::Lj92Encoder;
using RawTesting::Lj92Options;

const char* const kDcraw = "/usr/bin/dcraw";                   // dcraw
const char* const kUnprocessedRaw = "/usr/bin/unprocessed_raw"; // libraw-bin

// A little-endian DNG (1.4) with one CFA image (RGGB) in IFD0 whose single
// tile holds the lossless JPEG stream; written from the TIFF 6 and DNG
// documents.
QByteArray dngWithTile(int w, int h, int bits, const std::vector<unsigned char>& jpeg)
{
    struct Entry {
        std::uint16_t tag, type;
        std::uint32_t count;
        QByteArray data; // the values, little-endian
    };
    auto le16 = [](std::vector<std::uint16_t> v) {
        QByteArray b;
        for (std::uint16_t x : v)
            b.append(char(x & 0xFF)).append(char(x >> 8));
        return b;
    };
    auto le32 = [](std::vector<std::uint32_t> v) {
        QByteArray b;
        for (std::uint32_t x : v)
            for (int k = 0; k < 4; ++k)
                b.append(char((x >> (8 * k)) & 0xFF));
        return b;
    };
    auto ascii = [](const char* s) { return QByteArray(s, int(std::strlen(s)) + 1); };
    std::vector<Entry> entries = {
        {254, 4, 1, le32({0})},
        {256, 4, 1, le32({std::uint32_t(w)})},
        {257, 4, 1, le32({std::uint32_t(h)})},
        {258, 3, 1, le16({std::uint16_t(bits)})},
        {259, 3, 1, le16({7})},
        {262, 3, 1, le16({32803})},
        {271, 2, 9, ascii("Corvanta")},
        {272, 2, 12, ascii("Test Camera")},
        {277, 3, 1, le16({1})},
        {284, 3, 1, le16({1})},
        {322, 4, 1, le32({std::uint32_t(w)})},
        {323, 4, 1, le32({std::uint32_t(h)})},
        {324, 4, 1, QByteArray()}, // the tile's offset, below
        {325, 4, 1, le32({std::uint32_t(jpeg.size())})},
        {33421, 3, 2, le16({2, 2})},
        {33422, 1, 4, QByteArray("\x00\x01\x01\x02", 4)},
        {50706, 1, 4, QByteArray("\x01\x04\x00\x00", 4)},
        {50708, 2, 21, ascii("Corvanta Test Camera")},
        {50717, 4, 1, le32({(1u << bits) - 1})},
        {50721, 10, 9, QByteArray()}, // the colour matrix, below
        {50778, 3, 1, le16({21})},
    };
    QByteArray matrix;
    const std::int32_t m[9] = {6722, -635, -963, -4287, 12460, 2028, -908, 2162, 5668};
    for (std::int32_t v : m)
        matrix += le32({std::uint32_t(v), 10000});
    const std::uint32_t ifd = 8;
    const std::uint32_t ifdSize = 2 + 12 * std::uint32_t(entries.size()) + 4;
    std::uint32_t extra = ifd + ifdSize;
    QByteArray values;
    const std::uint32_t valuesAt = extra;
    // Values that do not fit in four bytes follow the directory; the tile
    // comes last.
    std::uint32_t sizeOfValues = 0;
    for (Entry& e : entries)
        if (e.tag == 50721)
            e.data = matrix;
    for (const Entry& e : entries)
        if (e.data.size() > 4)
            sizeOfValues += std::uint32_t(e.data.size() + (e.data.size() & 1));
    const std::uint32_t tileAt = valuesAt + sizeOfValues;
    for (Entry& e : entries)
        if (e.tag == 324)
            e.data = le32({tileAt});
    QByteArray file("II\x2A\x00", 4);
    file += le32({ifd});
    file += le16({std::uint16_t(entries.size())});
    for (const Entry& e : entries) {
        file += le16({e.tag, e.type});
        file += le32({e.count});
        if (e.data.size() <= 4) {
            QByteArray v = e.data;
            v.append(QByteArray(4 - v.size(), '\0'));
            file += v;
        } else {
            file += le32({extra});
            QByteArray v = e.data;
            if (v.size() & 1)
                v.append('\0');
            values += v;
            extra += std::uint32_t(v.size());
        }
    }
    file += le32({0});
    file += values;
    file += QByteArray(reinterpret_cast<const char*>(jpeg.data()), int(jpeg.size()));
    return file;
}

// The 16-bit samples of a binary PGM (big-endian, maximum above 255).
std::vector<std::uint16_t> pgmSamples(const QByteArray& pgm, int& w, int& h)
{
    std::vector<std::uint16_t> out;
    w = h = 0;
    int field = 0, pos = 2, values[3] = {};
    if (!pgm.startsWith("P5"))
        return out;
    while (field < 3 && pos < pgm.size()) {
        while (pos < pgm.size() && std::isspace(static_cast<unsigned char>(pgm[pos])))
            ++pos;
        int v = 0;
        while (pos < pgm.size() && std::isdigit(static_cast<unsigned char>(pgm[pos])))
            v = v * 10 + (pgm[pos++] - '0');
        values[field++] = v;
    }
    ++pos; // the single white space after the maximum
    w = values[0];
    h = values[1];
    const std::size_t n = std::size_t(w) * std::size_t(h);
    if (values[2] < 256 || pgm.size() - pos < qint64(2 * n))
        return out;
    out.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = std::uint16_t(static_cast<unsigned char>(pgm[int(pos + 2 * i)]) << 8 |
                               static_cast<unsigned char>(pgm[int(pos + 2 * i + 1)]));
    return out;
}

QByteArray run(const char* program, const QStringList& args, const QString& dir, bool& ok)
{
    QProcess p;
    p.setWorkingDirectory(dir);
    p.start(program, args);
    ok = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return p.readAllStandardOutput();
}

// A mosaic with smooth runs, steps and both ends of the range.
std::vector<std::uint16_t> mosaic(int w, int h, int bits, unsigned seed)
{
    std::mt19937 g(seed);
    const int top = (1 << bits) - 1;
    std::uniform_int_distribution<int> noise(-60, 60), wild(0, top);
    std::vector<std::uint16_t> s(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int v = (x * 53 + y * 29 + (x & 1) * 700 + (y & 1) * 300) % (top + 1) + noise(g);
            if ((x * 3 + y) % 23 == 0)
                v = wild(g);
            if (x == 5 && y == 3)
                v = top;
            if (x == 6 && y == 3)
                v = 0;
            s[std::size_t(y) * std::size_t(w) + std::size_t(x)] = std::uint16_t(std::min(std::max(v, 0), top));
        }
    return s;
}

TEST(RawLosslessJpegReferences, EveryPredictorOfBothFormsReadsAsDcrawAndLibRawReadIt)
{
    ASSERT_TRUE(QFileInfo(kDcraw).isExecutable()) << "dcraw must be installed (scripts/install-deps.sh)";
    ASSERT_TRUE(QFileInfo(kUnprocessedRaw).isExecutable()) << "libraw-bin must be installed (scripts/install-deps.sh)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        bool leaf;
        int predictor, components, bits;
        int restartRows; // 0: none
        bool referencesDiffer = false; // a T.81 stream with restarts
    };
    std::vector<Case> cases;
    for (int p = 1; p <= 7; ++p) {
        // T.81 streams without restarts (where T.81 and the Leaf form agree),
        // one and two components.
        cases.push_back({false, p, 1 + (p & 1), p % 3 == 0 ? 12 : p % 3 == 1 ? 14 : 16, 0});
        // Leaf streams: a restart at every row, with the predictor across it.
        cases.push_back({true, p, 1 + (p + 1) % 2, p % 2 ? 16 : 14, 1});
    }
    cases.push_back({true, 4, 2, 15, 2}); // every second row
    cases.push_back({true, 7, 1, 12, 3}); // every third row
    cases.push_back({false, 4, 1, 16, 1, true});
    cases.push_back({false, 6, 2, 14, 2, true});
    const int w = 48, h = 24; // (dcraw takes nothing below 22 x 22)
    int k = 0;
    for (const Case& c : cases) {
        const std::string name = std::string(c.leaf ? "Leaf" : "T.81") + " predictor " + std::to_string(c.predictor) +
                                 ", " + std::to_string(c.components) + " components, " + std::to_string(c.bits) +
                                 " bits, restarts every " + std::to_string(c.restartRows) + " rows";
        const std::vector<std::uint16_t> s = mosaic(w, h, c.bits, unsigned(++k));
        Lj92Options o;
        o.width = w / c.components;
        o.height = h;
        o.components = c.components;
        o.precision = c.bits;
        o.predictor = c.predictor;
        o.twoTables = c.components > 1;
        o.leaf = c.leaf;
        o.restartInterval = o.width * c.restartRows;
        const std::vector<unsigned char> jpeg = Lj92Encoder::encode(s, o);
        // The codec of the form.
        std::vector<unsigned short> ours(s.size(), 0xEEEE);
        if (c.leaf) {
            LeafJpegCodec codec;
            ASSERT_TRUE(codec.Reset(jpeg.data(), jpeg.size())) << name;
            for (int y = 0; y < h; ++y)
                ASSERT_EQ(codec.DecodeRow(ours.data() + std::size_t(y) * std::size_t(w), w), w) << name << " row " << y;
        } else {
            LosslessJpegCodec codec(false);
            ASSERT_TRUE(codec.Reset(jpeg.data(), jpeg.size())) << name;
            ASSERT_EQ(codec.DecodeRow(ours.data(), int(ours.size())), int(ours.size())) << name;
        }
        for (std::size_t i = 0; i < s.size(); ++i)
            ASSERT_EQ(ours[i], s[i]) << name << ": sample " << i;
        // The references.
        const QString path = dir.path() + QString("/lj%1.dng").arg(k);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dngWithTile(w, h, c.bits, jpeg));
        f.close();
        bool ok = false;
        int rw = 0, rh = 0;
        const std::vector<std::uint16_t> d = pgmSamples(run(kDcraw, {"-D", "-4", "-t", "0", "-c", path}, dir.path(), ok), rw, rh);
        ASSERT_TRUE(ok) << name << ": dcraw";
        ASSERT_EQ(d.size(), s.size()) << name << ": dcraw gives " << rw << " x " << rh;
        run(kUnprocessedRaw, {path}, dir.path(), ok);
        ASSERT_TRUE(ok) << name << ": unprocessed_raw";
        QFile out(path + ".pgm");
        ASSERT_TRUE(out.open(QIODevice::ReadOnly)) << name;
        const std::vector<std::uint16_t> l = pgmSamples(out.readAll(), rw, rh);
        ASSERT_EQ(l.size(), s.size()) << name << ": LibRaw gives " << rw << " x " << rh;
        if (c.referencesDiffer) {
            EXPECT_NE(d, s) << name << ": dcraw";
            EXPECT_NE(l, s) << name << ": LibRaw";
            // (the first row still agrees)
            EXPECT_TRUE(std::equal(s.begin(), s.begin() + w, d.begin())) << name;
            continue;
        }
        for (std::size_t i = 0; i < s.size(); ++i)
            ASSERT_EQ(d[i], s[i]) << name << ": dcraw sample " << i;
        for (std::size_t i = 0; i < s.size(); ++i)
            ASSERT_EQ(l[i], s[i]) << name << ": LibRaw sample " << i;
    }
}

} // namespace LosslessJpegReferenceTests
