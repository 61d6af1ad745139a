// The vendor row codecs against test-only encoders, known bit patterns and
// (for the real Canon file) the outside decoders dcraw and LibRaw.

#include "document/fileformat/raw/codecs/VendorCodecs.h"
#include "document/fileformat/raw/tests/SonyEncoders.h"
#include "document/fileformat/raw/tests/VendorEncoders.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cctype>
#include <memory>
#include <random>
#include <string>

using namespace Nuvel::Document::FileFormat::Codecs;
using namespace RawTesting;

namespace {

QByteArray ReadWhole(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// A 16-bit binary PGM written by a reference tool to stdout.
bool RunPgm(const QString& program, const QStringList& args, const QString& workDir, const QString& outFile,
            int& width, int& height, std::vector<unsigned short>& samples)
{
    QProcess p;
    p.setWorkingDirectory(workDir);
    p.start(program, args);
    if (!p.waitForStarted(10000))
        return false;
    p.waitForFinished(120000);
    const QByteArray pgm = outFile.isEmpty() ? p.readAllStandardOutput() : ReadWhole(outFile);
    // P5\n<w> <h>\n<max>\n
    int fields[3] = {};
    int pos = 2, k = 0;
    if (!pgm.startsWith("P5"))
        return false;
    while (k < 3 && pos < pgm.size()) {
        while (pos < pgm.size() && std::isspace(static_cast<unsigned char>(pgm[pos])))
            ++pos;
        int v = 0;
        while (pos < pgm.size() && std::isdigit(static_cast<unsigned char>(pgm[pos])))
            v = v * 10 + (pgm[pos++] - '0');
        fields[k++] = v;
    }
    ++pos;
    width = fields[0];
    height = fields[1];
    if (pgm.size() - pos < qint64(width) * height * 2)
        return false;
    samples.resize(std::size_t(width) * std::size_t(height));
    const unsigned char* d = reinterpret_cast<const unsigned char*>(pgm.constData()) + pos;
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<unsigned short>(d[2 * i] << 8 | d[2 * i + 1]);
    return true;
}

} // namespace

// The real CRW file: the raw stream of a PowerShot S40 (CIFF heap from byte
// 26, the coded samples from byte 540, no low bits, table set 1) against LibRaw's whole
// raw area and dcraw's image area.
TEST(RawCanon, RealCrwFileAgainstDcrawAndLibRaw)
{
    const QString name = QStringLiteral("Canon_PowerShot_S40_CRW_0113.CRW");
    const QByteArray file = ReadWhole(QStringLiteral(CORVANTA_RAW_DATA "/") + name);
    ASSERT_GT(file.size(), 540);
    const int width = 2376, height = 1728;
    std::vector<unsigned short> ours(std::size_t(width) * height);
    // The camera's decoder-table record names set 1.
    CrwHuffmanCodec codec(width, 1);
    ASSERT_TRUE(codec.Reset(reinterpret_cast<const unsigned char*>(file.constData()) + 540,
                            std::size_t(file.size()) - 540));
    for (int y = 0; y < height; ++y)
        ASSERT_EQ(codec.DecodeRow(ours.data() + std::size_t(y) * width, width), width) << y;

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QFile::copy(QStringLiteral(CORVANTA_RAW_DATA "/") + name, dir.filePath(QStringLiteral("s40.crw"))));
    int w = 0, h = 0;
    std::vector<unsigned short> libraw;
    ASSERT_TRUE(RunPgm(QStringLiteral("unprocessed_raw"), {QStringLiteral("s40.crw")}, dir.path(),
                       dir.filePath(QStringLiteral("s40.crw.pgm")), w, h, libraw))
        << "unprocessed_raw (libraw-bin) is needed";
    ASSERT_EQ(w, width);
    ASSERT_EQ(h, height);
    EXPECT_TRUE(libraw == ours);
    std::vector<unsigned short> dcraw;
    ASSERT_TRUE(RunPgm(QStringLiteral("dcraw"), {"-D", "-4", "-t", "0", "-c", "s40.crw"}, dir.path(), QString(), w, h,
                       dcraw))
        << "dcraw is needed";
    ASSERT_EQ(w, 2312);
    ASSERT_EQ(h, 1720);
    std::size_t differ = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            differ += dcraw[std::size_t(y) * w + x] != ours[std::size_t(y + 6) * width + x + 12];
    EXPECT_EQ(differ, 0u);
}

namespace {

// Decodes `rows` rows of `n` with a guard after each row; answers the
// samples and the count of whole rows.
struct Decoded {
    std::vector<unsigned short> samples;
    int wholeRows = 0;
    int lastCount = 0;
};
Decoded DecodeRows(RawCodec& codec, int rows, int n)
{
    Decoded d;
    std::vector<unsigned short> row(std::size_t(n) + 1);
    for (int y = 0; y < rows; ++y) {
        row[std::size_t(n)] = 0xBEEF;
        const int got = codec.DecodeRow(row.data(), n);
        EXPECT_EQ(row[std::size_t(n)], 0xBEEF) << "wrote past the row";
        EXPECT_LE(got, n);
        d.lastCount = got;
        d.samples.insert(d.samples.end(), row.begin(), row.begin() + std::max(got, 0));
        if (got != n)
            break;
        ++d.wholeRows;
    }
    return d;
}

// Truncated copies of a good stream: rows end short with an error, and
// every sample delivered before that is right. The data is copied to a
// buffer of its own size, so a read past it shows under the sanitizers.
template <typename MakeCodec>
void ExpectShortOnTruncation(MakeCodec make, const std::vector<unsigned char>& data, const std::vector<unsigned short>& expected,
                             int rows, int n)
{
    for (std::size_t keep : {std::size_t(0), data.size() / 3, data.size() / 2, data.size() - data.size() / 8}) {
        std::vector<unsigned char> cut(data.begin(), data.begin() + std::ptrdiff_t(keep));
        auto codec = make();
        if (!codec->Reset(cut.empty() ? nullptr : cut.data(), cut.size()))
            continue;
        const Decoded d = DecodeRows(*codec, rows, n);
        EXPECT_LT(d.wholeRows, rows) << keep;
        EXPECT_FALSE(codec->error().isEmpty()) << keep;
        const std::size_t whole = std::size_t(d.wholeRows) * std::size_t(n);
        for (std::size_t i = 0; i < whole && i < d.samples.size(); ++i)
            ASSERT_EQ(d.samples[i], expected[i]) << keep << " at " << i;
        // After the short row nothing more comes.
        std::vector<unsigned short> more(static_cast<std::size_t>(n));
        EXPECT_EQ(codec->DecodeRow(more.data(), n), 0);
    }
}

std::vector<unsigned short> RandomSamples(std::size_t count, int bits, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<unsigned short> v(count);
    const unsigned max = (1u << bits) - 1;
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned r = rng() % 16;
        v[i] = static_cast<unsigned short>(r == 0 ? 0 : r == 1 ? max : rng() % (max + 1));
    }
    return v;
}

// ---- CR2 ----

// Tables: 17 categories at 5 bits (table 0) and at 6 bits, reversed (table 1).
std::vector<unsigned char> Cr2Dht()
{
    std::vector<unsigned char> dht;
    for (int t = 0; t < 2; ++t) {
        dht.push_back(static_cast<unsigned char>(t));
        for (int i = 0; i < 16; ++i)
            dht.push_back(i == (t == 0 ? 4 : 5) ? 17 : 0);
        for (int k = 0; k < 17; ++k)
            dht.push_back(static_cast<unsigned char>(t == 0 ? k : 16 - k));
    }
    return dht;
}

std::vector<unsigned char> EncodeCr2(const std::vector<unsigned short>& s, int width, int components, int sraw,
                                     int initial)
{
    const std::vector<unsigned char> dht = Cr2Dht();
    const auto t0 = CanonicalCodes(dht.data() + 1, dht.data() + 17);
    const auto t1 = CanonicalCodes(dht.data() + 35, dht.data() + 51);
    BitWriter w(BitWriter::Jpeg);
    const std::size_t line = std::size_t(width) * std::size_t(components);
    std::vector<int> first(std::size_t(components), initial);
    for (std::size_t y = 0; y * line < s.size(); ++y) {
        int luma = 0;
        for (std::size_t pos = 0; pos < line; pos += std::size_t(components)) {
            for (int c = 0; c < components; ++c) {
                const std::size_t i = y * line + pos + std::size_t(c);
                int pred;
                if (sraw > 0 && c <= sraw && (c > 0 || pos > 0))
                    pred = luma;
                else if (pos > 0)
                    pred = s[i - std::size_t(components)];
                else
                    pred = first[std::size_t(c)];
                const int d = Wrap16(s[i] - pred);
                const int t = Category(d);
                PutCode(w, c <= sraw ? t0 : t1, unsigned(t));
                w.put(DifferenceBits(d, t), t);
                if (pos == 0 && !(sraw > 0 && c > 0 && c <= sraw))
                    first[std::size_t(c)] = s[i];
                if (c <= sraw)
                    luma = s[i];
            }
        }
    }
    return w.finish();
}

} // namespace

TEST(RawCanon, Cr2SamplesRoundTrip)
{
    const struct {
        int width, components, sraw, bits, portion;
    } cases[] = {
        {4, 2, 0, 12, 5},     // portions across scanlines
        {37, 2, 0, 16, 74},   // one scanline per call, 16-bit edges
        {16, 4, 0, 14, 1000}, // portions of several scanlines
        {9, 4, 1, 15, 3},     // reduced layout: Y Y Cb Cr
        {6, 6, 3, 12, 7},     // Y Y Y Y Cb Cr
        {1, 1, 0, 2, 1},      // one sample per scanline
    };
    for (const auto& c : cases) {
        const int rows = 11;
        const auto samples = RandomSamples(std::size_t(c.width * c.components * rows), c.bits, unsigned(c.width));
        const auto data = EncodeCr2(samples, c.width, c.components, c.sraw, 1 << (c.bits - 1));
        CanonHuffmanCodec codec(Cr2Dht(), 1 << (c.bits - 1), c.width, c.components, c.sraw);
        ASSERT_TRUE(codec.Reset(data.data(), data.size())) << codec.error().toStdString();
        std::vector<unsigned short> out(samples.size() + 1, 0xBEEF);
        std::size_t done = 0;
        while (done < samples.size()) {
            const int want = int(std::min<std::size_t>(std::size_t(c.portion), samples.size() - done));
            out[done + std::size_t(want)] = 0xBEEF;
            ASSERT_EQ(codec.DecodeRow(out.data() + done, want), want);
            ASSERT_EQ(out[done + std::size_t(want)], 0xBEEF);
            done += std::size_t(want);
        }
        out.pop_back();
        EXPECT_EQ(out, samples) << c.width << "x" << c.components;
        const int n = c.width * c.components;
        ExpectShortOnTruncation(
            [&] { return std::make_unique<CanonHuffmanCodec>(Cr2Dht(), 1 << (c.bits - 1), c.width, c.components, c.sraw); },
            data, samples, rows, n);
    }
}

TEST(RawCanon, Cr2BadSettingsAreRefused)
{
    std::vector<unsigned char> one = Cr2Dht();
    one.resize(17 + 17); // the first table only
    const std::vector<unsigned char> full = Cr2Dht();
    const std::vector<unsigned char> cut(full.begin(), full.end() - 1);
    const struct {
        std::vector<unsigned char> dht;
        int width, components, sraw;
    } cases[] = {
        {one, 8, 2, 0},                                  // component 1 needs a second table
        {cut, 8, 2, 0}, // table cut short
        {Cr2Dht(), 0, 2, 0}, {Cr2Dht(), 8, 0, 0}, {Cr2Dht(), 8, 7, 0}, {Cr2Dht(), 8, 4, 6},
    };
    for (const auto& c : cases) {
        CanonHuffmanCodec codec(c.dht, 2048, c.width, c.components, c.sraw);
        const unsigned char data[4] = {};
        EXPECT_FALSE(codec.Reset(data, 4));
        EXPECT_FALSE(codec.error().isEmpty());
        unsigned short out[4];
        EXPECT_EQ(codec.DecodeRow(out, 4), 0);
    }
    // One table serves a single component.
    CanonHuffmanCodec single(one, 2048, 8, 1, 0);
    const unsigned char data[4] = {};
    EXPECT_TRUE(single.Reset(data, 4));
}

namespace {

// ---- CRW ----

// Smooth 10-bit rows with runs of repeats (zero differences) and jumps.
std::vector<unsigned short> CrwSamples(std::size_t count, int bits, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<unsigned short> v(count);
    const int max = (1 << bits) - 1;
    int a = max / 2;
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned r = rng() % 10;
        if (r < 4)
            ; // repeat
        else if (r < 8)
            a += int(rng() % 21) - 10;
        else
            a = int(rng() % unsigned(max + 1));
        a = std::min(std::max(a, 0), max);
        if (i % 97 == 3)
            a = (i & 1) ? max : 0;
        v[i] = static_cast<unsigned short>(a);
    }
    return v;
}

} // namespace

TEST(RawCanon, CrwBlocksRoundTrip)
{
    const struct {
        int width, rows, set;
        bool lowBits;
    } cases[] = {
        {64, 6, 0, false}, // bases restart at every block
        {96, 8, 1, false}, // restart in the middle of the second block
        {100, 16, 2, false}, {128, 4, 0, true}, {40, 16, 1, true}, {8, 8, 2, true},
    };
    for (const auto& c : cases) {
        const std::size_t count = std::size_t(c.width) * std::size_t(c.rows);
        ASSERT_EQ(count % 64, 0u);
        const auto samples = CrwSamples(count, c.lowBits ? 12 : 10, unsigned(c.width + c.set));
        const CrwEncoded e = EncodeCrw(samples, c.width, c.set, c.lowBits, 7);
        CrwHuffmanCodec codec(c.width, c.set);
        ASSERT_TRUE(codec.Reset(e.huffman.data(), e.huffman.size()));
        if (c.lowBits)
            codec.SetLowBits(e.lowBits.data(), e.lowBits.size());
        const Decoded d = DecodeRows(codec, c.rows, c.width);
        EXPECT_EQ(d.wholeRows, c.rows) << codec.error().toStdString();
        EXPECT_EQ(d.samples, samples) << c.width << " set " << c.set;
        std::vector<unsigned short> high = samples; // without the low bits
        if (c.lowBits)
            for (auto& v : high)
                v = static_cast<unsigned short>(v >> 2);
        ExpectShortOnTruncation(
            [&] {
                auto p = std::make_unique<CrwHuffmanCodec>(c.width, c.set);
                return p;
            },
            e.huffman, high, c.rows, c.width);
        if (c.lowBits) { // low bits cut short end the row too
            std::vector<unsigned char> low(e.lowBits.begin(), e.lowBits.begin() + std::ptrdiff_t(e.lowBits.size() / 2));
            CrwHuffmanCodec cut(c.width, c.set);
            ASSERT_TRUE(cut.Reset(e.huffman.data(), e.huffman.size()));
            cut.SetLowBits(low.data(), low.size());
            const Decoded s = DecodeRows(cut, c.rows, c.width);
            EXPECT_LT(s.wholeRows, c.rows);
            EXPECT_EQ(cut.error(), QStringLiteral("low bits end early"));
        }
    }
}

TEST(RawCanon, CrwKnownBits)
{
    // Set 0, first table: the code 00 is the symbol 0x04 (four raw bits);
    // then the end of block. 0111 is +7 on the base 512.
    const auto tables = CrwHuffmanCodec::Tables(0);
    const auto second = CanonicalCodes(tables.secondCounts, tables.secondSymbols);
    BitWriter w(BitWriter::Jpeg);
    w.put(0b00, 2);
    w.put(0b0111, 4);
    PutCode(w, second, 0x00);
    // Second block: first symbol 0x00 is a zero difference (not the end);
    // then +1 at position 1.
    const auto first = CanonicalCodes(tables.firstCounts, tables.firstSymbols);
    PutCode(w, first, 0x00);
    PutCode(w, second, 0x01);
    w.put(1, 1);
    PutCode(w, second, 0x00);
    const auto data = w.finish();
    CrwHuffmanCodec codec(1000, 0);
    ASSERT_TRUE(codec.Reset(data.data(), data.size()));
    unsigned short out[128];
    ASSERT_EQ(codec.DecodeRow(out, 128), 128);
    EXPECT_EQ(out[0], 512 - 8);   // 0111 extends to -8
    EXPECT_EQ(out[1], 512);
    EXPECT_EQ(out[2], 512 - 8);
    EXPECT_EQ(out[64], 512 - 16); // the carry repeats the first difference
    EXPECT_EQ(out[65], 513);
    // A low-bit byte 11 10 01 00 adds 3, 2, 1, 0 after the shift by 2.
    std::vector<unsigned char> low(16, 0);
    low[0] = 0b11100100;
    CrwHuffmanCodec withLow(1000, 0);
    ASSERT_TRUE(withLow.Reset(data.data(), data.size()));
    withLow.SetLowBits(low.data(), low.size());
    ASSERT_EQ(withLow.DecodeRow(out, 4), 4);
    EXPECT_EQ(out[0], (512 - 8) * 4 + 3);
    EXPECT_EQ(out[1], 512 * 4 + 2);
    EXPECT_EQ(out[2], (512 - 8) * 4 + 1);
    EXPECT_EQ(out[3], 512 * 4 + 0);
    // The camera layout takes the pairs from the least significant up.
    CrwHuffmanCodec lowFirst(1000, 0);
    ASSERT_TRUE(lowFirst.Reset(data.data(), data.size()));
    lowFirst.SetLowBits(low.data(), low.size(), true);
    ASSERT_EQ(lowFirst.DecodeRow(out, 4), 4);
    EXPECT_EQ(out[0], (512 - 8) * 4 + 0);
    EXPECT_EQ(out[1], 512 * 4 + 1);
    EXPECT_EQ(out[2], (512 - 8) * 4 + 2);
    EXPECT_EQ(out[3], 512 * 4 + 3);
}

namespace {

// ---- Nikon, Pentax, Samsung ----

std::map<unsigned, std::pair<unsigned, int>> NikonCodes(int set)
{
    // The published sets 0 and 3 (category = symbol, no shift).
    static const unsigned char counts0[16] = {0, 1, 5, 1, 1, 1, 1, 1, 1, 2, 0, 0, 0, 0, 0, 0};
    static const unsigned char symbols0[14] = {5, 4, 3, 6, 2, 7, 1, 0, 8, 9, 11, 10, 12, 0};
    static const unsigned char counts3[16] = {0, 1, 4, 3, 1, 1, 1, 1, 1, 2, 0, 0, 0, 0, 0, 0};
    static const unsigned char symbols3[15] = {5, 6, 4, 7, 8, 3, 9, 2, 1, 0, 10, 11, 12, 13, 14};
    static const unsigned char counts1[16] = {0, 1, 5, 1, 1, 1, 1, 1, 1, 2, 0, 0, 0, 0, 0, 0};
    static const unsigned char symbols1[14] = {0x39, 0x5A, 0x38, 0x27, 0x16, 5, 4, 3, 2, 1, 0, 11, 12, 12};
    auto codes = set == 0 ? CanonicalCodes(counts0, symbols0) : set == 3 ? CanonicalCodes(counts3, symbols3)
                                                                           : CanonicalCodes(counts1, symbols1);
    return codes;
}

std::vector<unsigned short> IdentityCurve(int size)
{
    std::vector<unsigned short> c(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i)
        c[std::size_t(i)] = static_cast<unsigned short>(i);
    return c;
}

} // namespace

TEST(RawNikon, RowsRoundTrip)
{
    const unsigned short initial[4] = {2048, 100, 4095, 0};
    const struct {
        int set, bits, width, rows;
    } cases[] = {{0, 12, 64, 9}, {3, 14, 33, 6}, {0, 12, 2, 5}, {3, 14, 1, 4}};
    for (const auto& c : cases) {
        const auto samples = RandomSamples(std::size_t(c.width * c.rows), c.bits, unsigned(c.set * 100 + c.width));
        // The first row decoded takes the pair of parity 1.
        const auto data = EncodeChained(samples, c.width, c.rows, NikonCodes(c.set), initial,
                                        [](int y) { return (y + 1) & 1; });
        const auto curve = IdentityCurve(1 << c.bits);
        auto make = [&] { return std::make_unique<NikonHuffmanCodec>(c.set, 0, initial, curve); };
        auto codec = make();
        ASSERT_TRUE(codec->Reset(data.data(), data.size()));
        const Decoded d = DecodeRows(*codec, c.rows, c.width);
        EXPECT_EQ(d.samples, samples) << "set " << c.set;
        ExpectShortOnTruncation(make, data, samples, c.rows, c.width);
    }
}

TEST(RawNikon, SplitRowCurveAndKnownBits)
{
    // Smooth rows (differences below 32 take shift-free symbols of set 1
    // too); from row 2 on the rows are coded with set 1.
    const int width = 20, rows = 5;
    std::vector<unsigned short> samples(width * rows);
    std::mt19937 rng(5);
    for (auto& v : samples)
        v = static_cast<unsigned short>(2000 + int(rng() % 31) - 15);
    const unsigned short initial[4] = {2000, 2000, 2000, 2000};
    auto parity = [](int y) { return (y + 1) & 1; };
    BitWriter w;
    {
        const auto codes0 = NikonCodes(0), codes1 = NikonCodes(1);
        int vertical[2][2] = {{2000, 2000}, {2000, 2000}};
        for (int y = 0; y < rows; ++y) {
            int h[2] = {0, 0};
            for (int x = 0; x < width; ++x) {
                const int v = samples[std::size_t(y * width + x)];
                const int pred = x < 2 ? vertical[parity(y)][x] : h[x & 1];
                const int d = v - pred, t = Category(d);
                ASSERT_LE(t, 5);
                PutCode(w, y < 2 ? codes0 : codes1, unsigned(t));
                w.put(DifferenceBits(d, t), t);
                if (x < 2)
                    vertical[parity(y)][x] = v;
                h[x & 1] = v;
            }
        }
    }
    const std::vector<unsigned char> data = w.finish();
    const auto curve = IdentityCurve(4096);
    NikonHuffmanCodec split(0, 2, initial, curve);
    ASSERT_TRUE(split.Reset(data.data(), data.size()));
    EXPECT_EQ(DecodeRows(split, rows, width).samples, samples);
    // Without the switch the same bits decode differently.
    NikonHuffmanCodec noSplit(0, 0, initial, curve);
    ASSERT_TRUE(noSplit.Reset(data.data(), data.size()));
    EXPECT_NE(DecodeRows(noSplit, rows, width).samples, samples);
    // Only sets 0 and 3 have a follower.
    NikonHuffmanCodec badSplit(5, 2, initial, curve);
    EXPECT_FALSE(badSplit.Reset(data.data(), data.size()));
    NikonHuffmanCodec badSet(6, 0, initial, curve);
    EXPECT_FALSE(badSet.Reset(data.data(), data.size()));

    // Set 1 symbol 0x39 (code 00, shift 3, len 9) with six zero bits:
    // d = 4 - 512 = -508 on the first predictor of parity 1.
    const unsigned short start[4] = {0, 0, 1000, 0};
    const unsigned char bits[2] = {0x00, 0x00};
    NikonHuffmanCodec known(1, 0, start, curve);
    ASSERT_TRUE(known.Reset(bits, 2));
    unsigned short out[1];
    ASSERT_EQ(known.DecodeRow(out, 1), 1);
    EXPECT_EQ(out[0], 1000 - 508);

    // An empty curve: 1000 entries 4 * i, predictors 500; 300 above gives
    // 2000 (clamped at 3996), a negative value 0.
    struct {
        int d;
        unsigned short expected;
    } curveCases[] = {{300, 3200}, {600, 3996}, {-501, 0}, {-500, 0}, {0, 2000}};
    for (const auto& cc : curveCases) {
        BitWriter b;
        const int t = Category(cc.d);
        PutCode(b, NikonCodes(0), unsigned(t));
        b.put(DifferenceBits(cc.d, t), t);
        const auto bytes = b.finish();
        NikonHuffmanCodec empty(0, 0, start, {});
        ASSERT_TRUE(empty.Reset(bytes.data(), bytes.size()));
        ASSERT_EQ(empty.DecodeRow(out, 1), 1);
        EXPECT_EQ(out[0], cc.expected) << cc.d;
    }
}

TEST(RawPentaxSamsung, RowsRoundTrip)
{
    const std::vector<unsigned char> counts = {0, 1, 5, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0};
    const std::vector<unsigned char> symbols = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const unsigned short zero[4] = {0, 0, 0, 0};
    const std::map<unsigned, std::pair<unsigned, int>> pentaxCodes = CanonicalCodes(counts.data(), symbols.data());
    // Samsung's published code pairs.
    std::map<unsigned, std::pair<unsigned, int>> samsungCodes;
    const unsigned pairs[14][2] = {{6, 0xD000}, {5, 0xD800}, {4, 0xF000}, {4, 0xC000}, {3, 0x0000},
                                   {2, 0x8000}, {2, 0x4000}, {3, 0x2000}, {4, 0xE000}, {7, 0xD400},
                                   {8, 0xD600}, {9, 0xD700}, {10, 0xD780}, {10, 0xD7C0}};
    for (unsigned k = 0; k < 14; ++k)
        samsungCodes[k] = {pairs[k][1] >> (16 - pairs[k][0]), int(pairs[k][0])};
    for (int samsung = 0; samsung < 2; ++samsung) {
        for (int width : {48, 7, 2}) {
            const int rows = 7, bits = samsung ? 13 : 12;
            const auto samples = RandomSamples(std::size_t(width * rows), bits, unsigned(width + samsung));
            const auto data = EncodeChained(samples, width, rows, samsung ? samsungCodes : pentaxCodes, zero,
                                            [](int y) { return y & 1; });
            auto make = [&]() -> std::unique_ptr<RawCodec> {
                if (samsung)
                    return std::make_unique<SamsungHuffmanCodec>();
                return std::make_unique<PentaxHuffmanCodec>(counts, symbols);
            };
            auto codec = make();
            ASSERT_TRUE(codec->Reset(data.data(), data.size()));
            EXPECT_EQ(DecodeRows(*codec, rows, width).samples, samples) << samsung << " " << width;
            ExpectShortOnTruncation(make, data, samples, rows, width);
        }
    }
    // Samsung: 000 then 1010 is symbol 4 and +10.
    const unsigned char known[1] = {0b00010100};
    SamsungHuffmanCodec s;
    ASSERT_TRUE(s.Reset(known, 1));
    unsigned short out[1];
    ASSERT_EQ(s.DecodeRow(out, 1), 1);
    EXPECT_EQ(out[0], 10);
    // A bad table is refused; a code the table lacks ends the row.
    PentaxHuffmanCodec bad(std::vector<unsigned char>{3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, symbols);
    EXPECT_FALSE(bad.Reset(known, 1));
    PentaxHuffmanCodec partial(std::vector<unsigned char>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, symbols);
    const unsigned char ones[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    ASSERT_TRUE(partial.Reset(ones, 4));
    unsigned short row[4];
    EXPECT_EQ(partial.DecodeRow(row, 4), 0);
    EXPECT_EQ(partial.error(), QStringLiteral("damaged Huffman code"));
}

TEST(RawOlympusSony, HuffmanRowsRoundTrip)
{
    for (int width : {2, 3, 40, 257}) {
        const int rows = 9;
        // Smooth stretches (small magnitudes switch the lengths) and jumps.
        std::vector<unsigned short> samples = CrwSamples(std::size_t(width * rows), 12, unsigned(width));
        for (std::size_t i = 0; i < samples.size(); i += 13)
            samples[i] = static_cast<unsigned short>(i % 2 ? 65535 : 0);
        const auto data = EncodeOlympus(samples, width, rows);
        auto make = [&] { return std::make_unique<OlympusHuffmanCodec>(width); };
        auto codec = make();
        ASSERT_TRUE(codec->Reset(data.data(), data.size()));
        EXPECT_EQ(DecodeRows(*codec, rows, width).samples, samples) << "Olympus " << width;
        ExpectShortOnTruncation(make, data, samples, rows, width);
    }
    for (int width : {2, 4, 64, 130}) {
        const int rows = 5;
        const auto samples = RandomSamples(std::size_t(width * rows), 16, unsigned(width));
        const auto data = EncodeSonyHuffman(samples, width, rows);
        auto make = [] { return std::make_unique<SonyHuffmanCodec>(); };
        auto codec = make();
        ASSERT_TRUE(codec->Reset(data.data(), data.size()));
        EXPECT_EQ(DecodeRows(*codec, rows, width).samples, samples) << "Sony " << width;
        ExpectShortOnTruncation(make, data, samples, rows, width);
    }
    // Lines the codecs cannot take: Olympus shorter than 2 or longer than
    // its width, Sony of odd length.
    const unsigned char bytes[8] = {};
    unsigned short out[16];
    OlympusHuffmanCodec o(8);
    ASSERT_TRUE(o.Reset(bytes, 8));
    EXPECT_EQ(o.DecodeRow(out, 9), 0);
    EXPECT_EQ(o.error(), QStringLiteral("line length"));
    OlympusHuffmanCodec o1(8);
    ASSERT_TRUE(o1.Reset(bytes, 8));
    EXPECT_EQ(o1.DecodeRow(out, 1), 0);
    SonyHuffmanCodec s;
    ASSERT_TRUE(s.Reset(bytes, 8));
    EXPECT_EQ(s.DecodeRow(out, 3), 0);
    EXPECT_EQ(s.error(), QStringLiteral("line length"));
}

TEST(RawOlympusSony, KnownBits)
{
    // Olympus first column: s = 000, tree bit 1 (high 0), four bits 0101:
    // magnitude 5, sample 4 * 5 = 20. Second column the same with s = 011:
    // 4 * 5 + 3.
    const unsigned char bits[2] = {0b00010101, 0b01110101};
    OlympusHuffmanCodec o(2);
    ASSERT_TRUE(o.Reset(bits, 2));
    unsigned short out[2];
    ASSERT_EQ(o.DecodeRow(out, 2), 2);
    EXPECT_EQ(out[0], 20);
    EXPECT_EQ(out[1], 23);
    // Sony: 011 is t = 0 (the sum repeats), 11 is t = 1: bit 1 -> +1.
    const unsigned char sony[1] = {0b01111101};
    SonyHuffmanCodec s;
    ASSERT_TRUE(s.Reset(sony, 1));
    ASSERT_EQ(s.DecodeRow(out, 2), 2);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 1);
}

TEST(RawSony8Bit, BlocksRoundTripAndCurve)
{
    for (int n : {32, 64, 256}) {
        std::vector<unsigned char> data;
        std::vector<unsigned short> samples;
        EncodeSony8(n, 5, unsigned(n), data, samples);
        auto make = [] { return std::make_unique<Sony8BitCodec>(std::vector<unsigned>{}); };
        auto codec = make();
        ASSERT_TRUE(codec->Reset(data.data(), data.size()));
        EXPECT_EQ(DecodeRows(*codec, 5, n).samples, samples) << n;
        ExpectShortOnTruncation(make, data, samples, 5, n);
    }
    // A row of 40: the blocks at 0 and 1 only; positions 32..39 are not
    // coded and not reported.
    {
        std::vector<unsigned char> data;
        std::vector<unsigned short> samples;
        EncodeSony8(32, 1, 3, data, samples);
        Sony8BitCodec codec({});
        ASSERT_TRUE(codec.Reset(data.data(), data.size()));
        std::vector<unsigned short> out(40, 0x1234);
        EXPECT_EQ(codec.DecodeRow(out.data(), 40), 32);
        EXPECT_EQ(codec.error(), QStringLiteral("row length not a whole number of blocks"));
        EXPECT_TRUE(std::equal(samples.begin(), samples.end(), out.begin()));
        EXPECT_EQ(out[32], 0x1234);
        EXPECT_EQ(out[39], 0x1234);
    }
    // The knot curve: segment s rises by 2^s per step; knots ending below
    // 4095 repeat the last value. Max 2047 -> index 4094.
    const struct {
        std::vector<unsigned> knots;
        unsigned value;         // coded 11-bit value
        unsigned short expected; // curve[2 * value] >> 1
    } curves[] = {
        {{0, 1000, 2000, 3000, 3500, 4095}, 400, 800 >> 1},
        {{0, 1000, 2000, 3000, 3500, 4095}, 700, (1000 + 2 * 400) >> 1},
        {{0, 1000, 2000, 3000, 3500, 4095}, 2047, (1000 + 2000 + 4000 + 8 * 500 + 16 * 594) >> 1},
        {{0, 100, 200, 300, 400, 500}, 2047, (100 + 200 + 400 + 800 + 1600) >> 1}, // padded
        {{0, 100, 50, 300, 400, 4095}, 200, (100 + 4 * 250 + 8 * 50) >> 1}, // a falling knot adds no entries
    };
    for (const auto& c : curves) {
        std::vector<unsigned char> data;
        const unsigned offsets[14] = {};
        for (int b = 0; b < 2; ++b)
            PutSonyBlock(data, c.value, 0, 0, 1, offsets);
        Sony8BitCodec codec(c.knots);
        ASSERT_TRUE(codec.Reset(data.data(), data.size()));
        unsigned short out[32];
        ASSERT_EQ(codec.DecodeRow(out, 32), 32);
        EXPECT_EQ(out[0], c.expected) << c.value;
        EXPECT_EQ(out[2], 0);
    }
    // One position for both max and min is refused.
    std::vector<unsigned char> bad;
    const unsigned offsets[14] = {};
    PutSonyBlock(bad, 100, 0, 3, 3, offsets);
    PutSonyBlock(bad, 100, 0, 3, 4, offsets);
    Sony8BitCodec codec({});
    ASSERT_TRUE(codec.Reset(bad.data(), bad.size()));
    unsigned short out[32];
    EXPECT_EQ(codec.DecodeRow(out, 32), 0);
    EXPECT_EQ(codec.error(), QStringLiteral("damaged block"));
}

TEST(RawPanasonic, BlocksKnownBits)
{
    // A fresh block: the first 8 bits are byte 15, the next 4 the top of
    // byte 14. A non-zero leading byte makes sample 0 = byte15 << 4 | 4 bits.
    std::vector<unsigned char> data(16384, 0);
    data[15] = 0xAB;
    data[14] = 0xC0;
    PanasonicCodec plain(0);
    ASSERT_TRUE(plain.Reset(data.data(), data.size()));
    unsigned short out[14];
    ASSERT_EQ(plain.DecodeRow(out, 1), 1);
    EXPECT_EQ(out[0], 0xABC);
    // Split 0x2008: the block's offset 0x2008 takes the first 8184 bytes,
    // offset 0 the following 8200: byte 15 of the block is the data's
    // byte 8184 + 15.
    std::vector<unsigned char> split(16384, 0);
    split[8184 + 15] = 0x12;
    split[8184 + 14] = 0x30;
    PanasonicCodec s(0x2008);
    ASSERT_TRUE(s.Reset(split.data(), split.size()));
    ASSERT_EQ(s.DecodeRow(out, 1), 1);
    EXPECT_EQ(out[0], 0x123);
    // A group whose leading bytes are all 0: samples stay 0 up to j = 11
    // without reading 4 more bits; at j = 12 and 13 a zero lead still reads
    // them (the shift codes at j = 2, 5, 8, 11 take 2 bits each).
    std::vector<unsigned char> zeros(16384, 0);
    // Bits read for j = 0..11: 12 * 8 + 4 * 2 = 104; j = 12 reads 8 + 4, the
    // four at bit position 0x20000 - 116 = 0x1FF8C: byte 0x3FF1 ^ 0x3FF0 = 1,
    // its high nibble.
    zeros[1] = 0xF0;
    PanasonicCodec z(0);
    ASSERT_TRUE(z.Reset(zeros.data(), zeros.size()));
    ASSERT_EQ(z.DecodeRow(out, 14), 14);
    for (int j = 0; j < 12; ++j)
        EXPECT_EQ(out[j], 0) << j;
    EXPECT_EQ(out[12], 0x0F);
    // Data shorter than a block ends the row at once.
    std::vector<unsigned char> shortData(16383, 1);
    PanasonicCodec cut(0);
    ASSERT_TRUE(cut.Reset(shortData.data(), shortData.size()));
    EXPECT_EQ(cut.DecodeRow(out, 14), 0);
    EXPECT_EQ(cut.error(), QStringLiteral("compressed data ends early"));
    PanasonicCodec badSplit(16385);
    EXPECT_FALSE(badSplit.Reset(data.data(), data.size()));
}

namespace {

} // namespace

TEST(RawSamsung, BlockCodecRoundTrip)
{
    for (int n : {16, 40, 128, 3}) {
        const int rows = 7;
        const auto samples = RandomSamples(std::size_t(n * rows), 12, unsigned(n));
        std::vector<std::size_t> offsets;
        const auto data = EncodeSamsungRows(samples, n, rows, unsigned(n), offsets);
        auto make = [] { return std::make_unique<SamsungCodec>(false); };
        auto codec = make();
        ASSERT_TRUE(codec->Reset(data.data(), data.size()));
        EXPECT_EQ(DecodeRows(*codec, rows, n).samples, samples) << n;
        ExpectShortOnTruncation(make, data, samples, rows, n);
        // Rows placed by a strip table, with bytes between them.
        std::vector<unsigned char> spaced;
        std::vector<std::size_t> at;
        for (int y = 0; y < rows; ++y) {
            spaced.insert(spaced.end(), std::size_t(y * 4 + 1), 0xEE);
            at.push_back(spaced.size());
            const std::size_t end = y + 1 < rows ? offsets[std::size_t(y) + 1] : data.size();
            spaced.insert(spaced.end(), data.begin() + std::ptrdiff_t(offsets[std::size_t(y)]),
                          data.begin() + std::ptrdiff_t(end));
        }
        SamsungCodec placed(false);
        ASSERT_TRUE(placed.Reset(spaced.data(), spaced.size()));
        std::vector<unsigned short> out(std::size_t(n * rows));
        for (int y = 0; y < rows; ++y) {
            ASSERT_TRUE(placed.SetRowOffset(at[std::size_t(y)]));
            ASSERT_EQ(placed.DecodeRow(out.data() + y * n, n), n);
        }
        EXPECT_EQ(out, samples);
        EXPECT_FALSE(placed.SetRowOffset(spaced.size()));
    }
}

TEST(RawSamsung, Codec5RoundTrip)
{
    for (unsigned options : {0u, 1u, 2u, 4u, 7u}) {
        for (int n : {16, 64, 96}) {
            const int rows = 8;
            const auto samples = RandomSamples(std::size_t(n * rows), 12, options * 7 + unsigned(n));
            const auto data = EncodeSamsung5(samples, n, rows, options, 2048, options + unsigned(n));
            auto make = [] { return std::make_unique<SamsungCodec5>(false); };
            auto codec = make();
            ASSERT_TRUE(codec->Reset(data.data(), data.size()));
            EXPECT_EQ(DecodeRows(*codec, rows, n).samples, samples) << options << " " << n;
            ExpectShortOnTruncation(make, data, samples, rows, n);
        }
    }
    // A row of 40: the groups at 0 and 16; 32..39 are not coded and not
    // reported.
    const auto samples = RandomSamples(32, 12, 9);
    const auto data = EncodeSamsung5(samples, 32, 1, 4, 100, 3);
    SamsungCodec5 codec(false);
    ASSERT_TRUE(codec.Reset(data.data(), data.size()));
    std::vector<unsigned short> out(40, 0x4321);
    EXPECT_EQ(codec.DecodeRow(out.data(), 40), 32);
    EXPECT_EQ(codec.error(), QStringLiteral("row length not a whole number of groups"));
    EXPECT_TRUE(std::equal(samples.begin(), samples.end(), out.begin()));
    EXPECT_EQ(out[32], 0x4321);
    // A header shorter than 16 bytes is refused.
    SamsungCodec5 shortHeader(false);
    EXPECT_FALSE(shortHeader.Reset(data.data(), 15));
}

TEST(RawStreamPacked, KnownBytes)
{
    using L = StreamPackedCodec;
    std::vector<unsigned char> ramp(21);
    for (int i = 0; i < 21; ++i)
        ramp[std::size_t(i)] = static_cast<unsigned char>(i);
    const struct {
        L::Layout layout;
        bool bigEndian;
        int bits;
        std::vector<unsigned char> data;
        std::vector<int> portions; // DecodeRow sizes in order
        std::vector<unsigned short> expected;
    } cases[] = {
        {L::Raw12Bit, true, 16, {0x12, 0x34, 0x56}, {2}, {0x123, 0x456}},
        {L::Raw12BitR, true, 16, {0x12, 0x34, 0x56}, {2}, {0x412, 0x563}},
        // 3 then 1: the second call finishes the group begun by the first.
        {L::Raw12Bit, true, 16, {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}, {3, 1}, {0x123, 0x456, 0x789, 0xABC}},
        // Byte 15 (the 16th) is dropped: groups 0 1 2 / ... / 12 13 14 / 16 17 18.
        {L::PackedRaw, true, 16, ramp, {12}, {0x100, 0x020, 0x403, 0x050, 0x706, 0x080, 0xA09, 0x0B0, 0xD0C, 0x0E0,
                                             0x110, 0x121}},
        {L::Nikon12Bit, true, 16, ramp, {12}, {0x000, 0x102, 0x030, 0x405, 0x060, 0x708, 0x090, 0xA0B, 0x0C0, 0xD0E,
                                              0x101, 0x112}},
        // II words: 0x87654321 then 0x0000000F.
        {L::Packed12Bit, false, 16, {0x21, 0x43, 0x65, 0x87, 0x0F, 0, 0, 0}, {3}, {0x321, 0x654, 0xF87}},
        // MM words: 0x12345678 then 0xA0000000.
        {L::Packed12BitR, true, 16, {0x12, 0x34, 0x56, 0x78, 0xA0, 0, 0, 0}, {3}, {0x123, 0x456, 0x78A}},
        {L::Packed12BitR, false, 16, {0x78, 0x56, 0x34, 0x12}, {2}, {0x123, 0x456}},
        {L::Canon10Bit, true, 16, {0xFF, 0xC0, 0x00, 0x00}, {3}, {1023, 0, 0}},
        {L::Canon10Bit, false, 16, {0xC0, 0xFF, 0x00, 0x00}, {1}, {1023}},
        // II words 0xABCD 0x1234 0x5678: 12-bit samples 0xABC 0xD12 0x345, then 0x678 in the next word.
        {L::Canon12Bit, false, 16, {0xCD, 0xAB, 0x34, 0x12, 0x78, 0x56}, {2, 2}, {0xABC, 0xD12, 0x345, 0x678}},
        {L::Fuji, false, 16, {1, 0, 2, 0, 10, 0, 20, 0}, {2}, {11, 22}},
        // 16 32 0 48 64 at 12 bits: the 0 becomes (16 + 64) / 2, then >> 4.
        {L::PanasonicUnpacked, false, 12, {16, 0, 32, 0, 0, 0, 48, 0, 64, 0}, {5}, {1, 2, 2, 3, 4}},
        // A 0 in the first two or last two places stays.
        {L::PanasonicUnpacked, false, 12, {0, 0, 32, 0, 48, 0, 64, 0, 0, 0}, {5}, {0, 2, 3, 4, 0}},
        {L::PanasonicUnpacked, false, 20, {0x34, 0x12}, {1}, {0x1234}}, // a depth above 16 works as 16
    };
    int k = 0;
    for (const auto& c : cases) {
        StreamPackedCodec codec(c.layout, c.bigEndian, c.bits);
        ASSERT_TRUE(codec.Reset(c.data.data(), c.data.size()));
        std::vector<unsigned short> got;
        for (int portion : c.portions) {
            std::vector<unsigned short> row(std::size_t(portion) + 1, 0xBEEF);
            ASSERT_EQ(codec.DecodeRow(row.data(), portion), portion) << k;
            EXPECT_EQ(row.back(), 0xBEEF);
            got.insert(got.end(), row.begin(), row.end() - 1);
        }
        EXPECT_EQ(got, c.expected) << "case " << k;
        // The data ends: the next request comes back short with an error.
        std::vector<unsigned short> more(64);
        EXPECT_LT(codec.DecodeRow(more.data(), 64), 64) << k;
        EXPECT_FALSE(codec.error().isEmpty()) << k;
        ++k;
    }
}

namespace {

// A minimal camera TIFF as the references take it: one IFD with the
// sizes, bits, compression, Make, Model and one strip (for Sony's 8-bit
// blocks: "SONY", "DSLR-A700", 8 bits, Compression 32767, StripByteCounts =
// width x height).
std::vector<unsigned char> VendorTiff(int width, int height, const std::vector<unsigned char>& blocks,
                                      const std::string& make, const std::string& model, unsigned bits,
                                      unsigned compression, unsigned magic = 42)
{
    std::vector<unsigned char> f = {'I', 'I', static_cast<unsigned char>(magic), static_cast<unsigned char>(magic >> 8),
                                    8, 0, 0, 0};
    auto u16 = [&](unsigned v) {
        f.push_back(static_cast<unsigned char>(v));
        f.push_back(static_cast<unsigned char>(v >> 8));
    };
    auto u32 = [&](unsigned v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    const unsigned strings = 512, dataAt = 1024;
    const struct {
        unsigned tag, type, count, value;
    } entries[] = {{254, 4, 1, 0},           {256, 4, 1, unsigned(width)},     {257, 4, 1, unsigned(height)},
                   {258, 3, 1, bits},        {259, 3, 1, compression},         {262, 3, 1, 32803},
                   {271, 2, unsigned(make.size() + 1), strings},
                   {272, 2, unsigned(model.size() + 1), strings + 64},
                   {273, 4, 1, dataAt},
                   {277, 3, 1, 1},           {278, 4, 1, unsigned(height)},    {279, 4, 1, unsigned(blocks.size())}};
    u16(sizeof(entries) / sizeof(entries[0]));
    for (const auto& e : entries) {
        u16(e.tag);
        u16(e.type);
        u32(e.count);
        if (e.type == 3) {
            u16(e.value);
            u16(0);
        } else {
            u32(e.value);
        }
    }
    u32(0);
    f.resize(strings, 0);
    for (char c : make)
        f.push_back(static_cast<unsigned char>(c));
    f.resize(strings + 64, 0);
    for (char c : model)
        f.push_back(static_cast<unsigned char>(c));
    f.resize(dataAt, 0);
    f.insert(f.end(), blocks.begin(), blocks.end());
    return f;
}

} // namespace

// The 8-bit block codec against dcraw and LibRaw on a Sony-shaped file.
TEST(RawSony8Bit, SonyFileAgainstDcrawAndLibRaw)
{
    const int width = 256, height = 64;
    std::vector<unsigned char> blocks;
    std::vector<unsigned short> expected;
    EncodeSony8(width, height, 11, blocks, expected);
    ASSERT_EQ(blocks.size(), std::size_t(width * height));
    Sony8BitCodec codec({});
    ASSERT_TRUE(codec.Reset(blocks.data(), blocks.size()));
    const Decoded ours = DecodeRows(codec, height, width);
    ASSERT_EQ(ours.samples, expected);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::vector<unsigned char> file = VendorTiff(width, height, blocks, "SONY", "DSLR-A700", 8, 32767);
    QFile out(dir.filePath(QStringLiteral("a700.arw")));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(reinterpret_cast<const char*>(file.data()), qint64(file.size()));
    out.close();
    int w = 0, h = 0;
    std::vector<unsigned short> dcraw, libraw;
    ASSERT_TRUE(RunPgm(QStringLiteral("dcraw"), {"-D", "-4", "-t", "0", "-c", "a700.arw"}, dir.path(), QString(), w,
                       h, dcraw))
        << "dcraw is needed";
    ASSERT_EQ(w, width);
    ASSERT_EQ(h, height);
    ASSERT_TRUE(RunPgm(QStringLiteral("unprocessed_raw"), {QStringLiteral("a700.arw")}, dir.path(),
                       dir.filePath(QStringLiteral("a700.arw.pgm")), w, h, libraw))
        << "unprocessed_raw (libraw-bin) is needed";
    ASSERT_EQ(w, width);
    ASSERT_EQ(h, height);
    // The factors, fixed once on this file: LibRaw keeps twice our value
    // (the whole curve value), dcraw half of it (dropping one more bit).
    std::size_t differDcraw = 0, differLibRaw = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        differDcraw += dcraw[i] != ours.samples[i] >> 1;
        differLibRaw += libraw[i] != ours.samples[i] * 2;
    }
    EXPECT_EQ(differDcraw, 0u);
    EXPECT_EQ(differLibRaw, 0u);
}

// Olympus' packed 12-bit layout: one most-significant-first bit stream in
// 32-bit little-endian words (the reversed 12-bit word packer), rows not
// aligned.
TEST(RawStreamPacked, OlympusWordsRoundTrip)
{
    const int width = 63, height = 16;
    const auto samples = RandomSamples(std::size_t(width * height), 12, 21);
    BitWriter w(BitWriter::Words32LE);
    for (unsigned short v : samples)
        w.put(v, 12);
    const auto data = w.finish();
    StreamPackedCodec codec(StreamPackedCodec::Packed12BitR, false);
    ASSERT_TRUE(codec.Reset(data.data(), data.size()));
    EXPECT_EQ(DecodeRows(codec, height, width).samples, samples);
}

TEST(RawPanasonic, EncodedBlocksRoundTrip)
{
    // Two blocks and a part (the split moves bytes across the block's
    // halves), rows of smooth samples and sharp edges (coded lossily).
    const int width = 140, rows = 260;
    for (unsigned split : {0u, 0x2008u}) {
        std::vector<unsigned short> samples(std::size_t(width * rows));
        std::mt19937 rng(split + 1);
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < width; ++x)
                samples[std::size_t(y * width + x)] =
                    static_cast<unsigned short>(std::min(4095, 40 + (x * 29 + y * 7) % 3000 + int(rng() % 40) +
                                                                   ((x / 37) % 2) * 900));
        std::vector<unsigned short> coded = samples;
        const std::vector<unsigned char> data = PanasonicEncoder(split).encode(coded, width, rows);
        ASSERT_EQ(data.size() % 16384, 0u);
        PanasonicCodec codec(split);
        ASSERT_TRUE(codec.Reset(data.data(), data.size()));
        EXPECT_EQ(DecodeRows(codec, rows, width).samples, coded) << split;
        // Lossy only where a step could not reach: most samples are exact.
        std::size_t exact = 0;
        for (std::size_t i = 0; i < samples.size(); ++i)
            exact += samples[i] == coded[i];
        EXPECT_GT(exact, samples.size() * 8 / 10);
    }
}

TEST(RawPanasonic, PackedRowsRoundTrip)
{
    const int width = 50, rows = 9; // rows end inside a 16-byte unit
    const auto samples = RandomSamples(std::size_t(width * rows), 12, 77);
    const auto data = EncodePanasonicPacked(samples);
    StreamPackedCodec codec(StreamPackedCodec::PackedRaw, false);
    ASSERT_TRUE(codec.Reset(data.data(), data.size()));
    EXPECT_EQ(DecodeRows(codec, rows, width).samples, samples);
}
