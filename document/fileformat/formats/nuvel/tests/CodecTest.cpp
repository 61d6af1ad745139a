// The tile row codecs: lossless round trips, stream framing, the lossy
// codec's transform against scipy's DCT.

#include "NuvelTestSupport.h"

#include "document/fileformat/formats/nuvel/NuvelCodecs.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <random>

using namespace NuvelTest;
using namespace Nuvel::Document::FileFormat::Codecs;

namespace {

// Builds one 64 x 64 tile as 4096 samples in row order, i / 64 being the row and i % 64 the
// column. The wave stays within 0.1 to 0.9 and the noise adds at most 99 / 2000 = 0.0495, so a
// value stays below 0.95 and the scaled integer cannot overflow: 8-bit samples end near 242. The
// noise comes from std::mt19937, so one seed gives the same tile in each run.
template <typename T> std::vector<T> NoiseTileForCodec(unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<T> v(4096);
    for (int i = 0; i < 4096; ++i) {
        const double smooth = 0.5 + 0.4 * std::sin(i * 0.01) * std::cos((i / 64) * 0.05);
        const double noisy = smooth + (rng() % 100) / 2000.0;
        if (std::is_floating_point<T>::value)
            v[size_t(i)] = T(noisy);
        else
            v[size_t(i)] = T(noisy * (sizeof(T) == 1 ? 255 : 65535));
    }
    return v;
}

// Writes the rows with the codec of the type, then reads them back with a
// codec over a window of the written bytes.
template <typename T> std::vector<std::vector<T>> RoundTripRows(int type, const std::vector<std::vector<T>>& rows,
    std::vector<int>* lengths = nullptr)
{
    // The codec is given the stream it works on, so writing and reading take a codec of their own:
    // this one over the writer's file, the later one over the window's stream.
    Writer w;
    w.file->SetCodec(MakeNuvelCodec(type, w.file.get()));
    for (const auto& row : rows) {
        // WriteEncoded takes a count of samples but returns the bytes it stored, which is what
        // `lengths` collects.
        const int n = w.file->WriteEncoded(row.data(), unsigned(row.size()));
        if (lengths)
            lengths->push_back(n);
    }
    Reader r(w.take());
    auto window = r.whole();
    window->SetCodec(MakeNuvelCodec(type, window->stream()));
    std::vector<std::vector<T>> out;
    // No row length is handed over besides the stream, so the rows have to be read in the order
    // and with the sample counts they were written with.
    for (const auto& row : rows) {
        std::vector<T> back(row.size());
        EXPECT_EQ(window->ReadDecoded(back.data(), unsigned(back.size())), int(row.size()));
        out.push_back(back);
    }
    return out;
}

template <typename T> void ExpectLossless(int type)
{
    // Two noisy whole tiles and a short constant row: the first two exercise the 4096-sample path,
    // the third a row that is no whole tile and has to shrink when compressed.
    const std::vector<std::vector<T>> rows { NoiseTileForCodec<T>(1), NoiseTileForCodec<T>(2),
        std::vector<T>(100, T(3)) };
    std::vector<int> lengths;
    const auto back = RoundTripRows<T>(type, rows, &lengths);
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(back[i], rows[i]) << "codec " << type << " row " << i;
    // The constant row holds 100 samples, so a compressing codec has to store it in under 100
    // bytes for 8-bit samples and under 800 for doubles. The raw codec is left out because it is
    // not expected to save anything.
    if (type != ctRaw) {
        EXPECT_LT(lengths[2], 100 * int(sizeof(T))) << "codec " << type;
    }
}

// Inflates a stored row with zlib directly, past the codec under test, so that the tests see the
// exact bytes the codec handed to zlib. A stream zlib does not accept gives an empty array, which
// then fails the callers' comparisons of size or content.
QByteArray Inflated(const QByteArray& stream)
{
    // One MiB is ample: the largest row inflated here is 4097 samples of 2 bytes, 8194 bytes.
    QByteArray out(1 << 20, 0);
    // uncompress reads the capacity from `size` and leaves the inflated length there, which the
    // resize below uses to cut the buffer down.
    uLongf size = uLongf(out.size());
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(stream.constData()),
            uLong(stream.size())) != Z_OK)
        return QByteArray();
    out.resize(int(size));
    return out;
}

} // namespace

TEST(NuvelCodecs, LosslessCodecsRoundTripEverySampleType)
{
    // The codecs see integers of one and two bytes and floating samples of four and eight, since
    // the element size decides how a row is split into bytes.
    for (int type : { int(ctRaw), int(ctZip), int(ctZipPred) }) {
        ExpectLossless<unsigned char>(type);
        ExpectLossless<unsigned short>(type);
        ExpectLossless<float>(type);
        ExpectLossless<double>(type);
    }
}

TEST(NuvelCodecs, EachRowIsOneZlibStreamAndOnlyWholeTilesCarryTheLeadingByte)
{
    struct Case {
        int type;
        int samples;
        bool leadingByte;
    };
    // The row lengths stand on both sides of a whole tile: 4095 and 4097 samples show that the
    // extra byte depends on exactly 4096, and the first case that it belongs to the predicting
    // codec alone.
    const Case cases[] = {
        { ctZip, 4096, false },
        { ctZipPred, 4096, true },
        { ctZipPred, 4095, false },
        { ctZipPred, 4097, false },
    };
    for (const Case& c : cases) {
        std::vector<unsigned short> row(size_t(c.samples));
        // The first sample is 0x0102, whose two bytes differ and so reveal the byte order. The
        // largest, 4096 * 7 + 258 = 28930, still fits 16 bits.
        for (int i = 0; i < c.samples; ++i)
            row[size_t(i)] = static_cast<unsigned short>(i * 7 + 0x0102);
        Writer w;
        w.file->SetCodec(MakeNuvelCodec(c.type, w.file.get()));
        const int n = w.file->WriteEncoded(row.data(), unsigned(row.size()));
        const QByteArray stream = w.take();
        // The returned length has to cover the row's whole output, with nothing left in the file
        // that it does not count.
        ASSERT_EQ(n, stream.size());
        const QByteArray plain = Inflated(stream);
        // Expected plain sizes are 8192 for the first case, then 8193, 8190 and 8194 for the
        // predicting codec.
        ASSERT_EQ(plain.size(), c.samples * 2 + (c.leadingByte ? 1 : 0)) << c.type << " " << c.samples;
        // Samples begin behind the leading byte where there is one. The first sample is checked
        // because it reads the same with both codecs: the predicting one stores it as it is,
        // having no sample before it.
        const int at = c.leadingByte ? 1 : 0;
        if (c.leadingByte) {
            EXPECT_EQ(plain[0], 0);
        }
        // Little-endian samples.
        EXPECT_EQ(uint8_t(plain[at]), 0x02);
        EXPECT_EQ(uint8_t(plain[at + 1]), 0x01);
    }
}

TEST(NuvelCodecs, BigEndianStreamsStoreTheMostSignificantByteFirst)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    // With 0x4D4D as its byte order the stream puts the high byte first, so 0x0102 is stored as 01
    // 02, where the writer of the test above gives 02 01.
    BaseReadWrite stream(&buffer, 0x4D4D);
    stream.SetCodec(std::make_shared<NuvelZipCodec>(&stream));
    const unsigned short row[3] = { 0x0102, 0x0304, 0x0506 };
    stream.WriteEncoded(row, 3);
    EXPECT_EQ(Inflated(bytes).toHex(), QByteArray("010203040506"));
    // Writing left the position behind the row. The same stream and codec then read it back, so
    // the codec also has to switch from compressing to inflating.
    stream.Seek(0);
    unsigned short back[3] = {};
    EXPECT_EQ(stream.ReadDecoded(back, 3), 3);
    EXPECT_EQ(back[2], 0x0506);
}

TEST(NuvelCodecs, ReadingARowLeavesTheStreamAtTheNextRow)
{
    Writer w;
    w.file->SetCodec(MakeNuvelCodec(ctZip, w.file.get()));
    // One tile is written twice, followed by a plain word. Inflating may take input in larger
    // pieces than one row needs, so the codec has to leave the stream at the byte after the zlib
    // stream it finished; otherwise the second row or the word would be read from the wrong place.
    const auto a = NoiseTileForCodec<unsigned char>(5);
    const int first = w.file->WriteEncoded(a.data(), 4096);
    w.file->WriteEncoded(a.data(), 4096);
    w.file->WriteWord(0xBEEF);
    Reader r(w.take());
    auto window = r.whole();
    window->SetCodec(MakeNuvelCodec(ctZip, window->stream()));
    std::vector<unsigned char> back(4096);
    window->ReadDecoded(back.data(), 4096);
    // The window begins at the file's start, so its position can be compared directly with the
    // byte length of the first row.
    EXPECT_EQ(window->Position(), unsigned(first));
    window->ReadDecoded(back.data(), 4096);
    EXPECT_EQ(window->ReadWord(), 0xBEEF);
}

TEST(NuvelCodecs, TruncatedAndCorruptRowsAreShortOrRefused)
{
    Writer w;
    w.file->SetCodec(MakeNuvelCodec(ctZipPred, w.file.get()));
    const auto a = NoiseTileForCodec<unsigned short>(9);
    w.file->WriteEncoded(a.data(), 4096);
    const QByteArray whole = w.take();
    {
        // A stream cut in half is no exception at this level: ReadDecoded returns fewer samples
        // than asked for, and the caller has to compare the count.
        Reader r(whole.left(whole.size() / 2));
        auto window = r.whole();
        window->SetCodec(MakeNuvelCodec(ctZipPred, window->stream()));
        std::vector<unsigned short> back(4096);
        EXPECT_LT(window->ReadDecoded(back.data(), 4096), 4096);
    }
    {
        // The low four bits of a zlib stream's first byte name the method and have to be 8; 0x12
        // gives 2, so inflating fails at once. Unlike the cut stream, this surfaces as an
        // exception.
        QByteArray bad = whole;
        bad[0] = char(0x12); // not a zlib header
        Reader r(bad);
        auto window = r.whole();
        window->SetCodec(MakeNuvelCodec(ctZipPred, window->stream()));
        std::vector<unsigned short> back(4096);
        EXPECT_THROW(window->ReadDecoded(back.data(), 4096), FileFormatError);
    }
}

// A row's stream holds exactly the row: a stream of more samples than the
// row read (a damaged tile length, or a text block's count of units below
// its text) is damage, never a row cut short in silence.
TEST(NuvelCodecs, StreamsHoldingMoreThanTheirRowAreRefused)
{
    for (const int type : { int(ctZip), int(ctZipPred) }) {
        const auto a = NoiseTileForCodec<unsigned short>(11);
        // One length is a short row and one a whole tile. Asking for one sample less is the
        // smallest excess a stream can hold, asking for half a large one.
        for (const unsigned written : { 100u, 4096u }) {
            Writer w;
            w.file->SetCodec(MakeNuvelCodec(type, w.file.get()));
            w.file->WriteEncoded(a.data(), written);
            const QByteArray bytes = w.take();
            // The plain codec runs through six combinations. The predicting one keeps four: 100
            // samples read as 100, 99 or 50, and 4096 read as 4096.
            for (const unsigned read : { written, written - 1, written / 2 }) {
                SCOPED_TRACE(testing::Message() << "codec " << type << " written " << written << " read " << read);
                // A whole tile carries the leading byte of the predicting
                // codec: it is read as one.
                if (type == ctZipPred && (written == 4096) != (read == 4096))
                    continue;
                Reader r(bytes);
                auto window = r.whole();
                window->SetCodec(MakeNuvelCodec(type, window->stream()));
                std::vector<unsigned short> back(read);
                // ErrorOf gives the text of the error thrown, or an empty text when the call
                // returns, so one comparison covers both outcomes.
                const QString error = ErrorOf([&] { window->ReadDecoded(back.data(), read); });
                EXPECT_EQ(error.toStdString(), read == written ? "" : "Damaged file!");
            }
        }
    }
}

TEST(NuvelCodecs, LossyCodecKeepsConstantTilesExactAndSmoothTilesClose)
{
    // Constant 8-bit tiles: only the DC coefficient is set, decoded exactly.
    for (int v : { 0, 1, 77, 128, 200, 255 }) {
        // A constant block has no energy outside its DC coefficient, so the coarse 8-bit
        // coefficients lose nothing. The values include both ends of the range and 128, the level
        // the samples are centred on.
        const std::vector<std::vector<unsigned char>> rows { std::vector<unsigned char>(4096, uint8_t(v)) };
        EXPECT_EQ(RoundTripRows<unsigned char>(ctLossy, rows)[0], rows[0]) << v;
    }
    // Smooth 16-bit tile: about 8 bits kept.
    std::vector<unsigned short> tile16(4096);
    // A slanted plane from 20000 to 20000 + 150 * 63 + 200 * 63 = 42050, so neither the cast nor
    // the decoder's clamping affects the result.
    for (int i = 0; i < 4096; ++i)
        tile16[size_t(i)] = static_cast<unsigned short>(20000 + 150 * (i % 64) + 200 * (i / 64));
    const auto back16 = RoundTripRows<unsigned short>(ctLossy, { tile16 })[0];
    double worst = 0;
    for (int i = 0; i < 4096; ++i)
        worst = std::max(worst, std::fabs(double(back16[size_t(i)]) - tile16[size_t(i)]));
    // 257 is 65535 / 255, one 8-bit step in 16-bit units. The bound therefore allows an error of
    // just under three such steps, 771.
    EXPECT_LT(worst, 3 * 257.0);
    // Float samples outside 0..1 come back clamped.
    std::vector<float> wide(4096, 1.4f);
    // The first 2048 samples are rows 0 to 31, below the range, and the rest lie above it. The
    // change falls on a border of the 16 x 16 blocks, so each block is constant.
    for (int i = 0; i < 2048; ++i)
        wide[size_t(i)] = -0.3f;
    const auto backWide = RoundTripRows<float>(ctLossy, { wide })[0];
    for (float f : backWide)
        ASSERT_TRUE(f >= 0.f && f <= 1.f);
}

TEST(NuvelCodecs, LossyCoefficientStreamIsInTriangleOrder)
{
    // Block 0 low triangle first: (0,0), (1,0), (0,1), (2,0), (1,1), (0,2)...
    EXPECT_EQ(NuvelLossyCodec::coefficientPosition(0, 0, 0), 0);
    // The arguments are block, row and column. Within a diagonal, where row + column is constant,
    // the row counts down, so (1,0) comes before (0,1).
    EXPECT_EQ(NuvelLossyCodec::coefficientPosition(0, 1, 0), 1);
    EXPECT_EQ(NuvelLossyCodec::coefficientPosition(0, 0, 1), 2);
    EXPECT_EQ(NuvelLossyCodec::coefficientPosition(0, 2, 0), 3);
    // The low triangle holds the places with row + column up to 15: 1 + 2 + ... + 16 = 136 of
    // them. (0,15) is the last, at 135, and the next block starts at 136.
    EXPECT_EQ(NuvelLossyCodec::coefficientPosition(0, 0, 15), 135);
    EXPECT_EQ(NuvelLossyCodec::coefficientPosition(1, 0, 0), 136);
    // High triangles after all 16 low ones: (15,1), (14,2), ..., (1,15).
    EXPECT_EQ(NuvelLossyCodec::coefficientPosition(0, 15, 1), 2176);
    // Sixteen low triangles take 16 * 136 = 2176 places. The first high diagonal, row + column =
    // 16, has 15 places, so (1,15) sits 14 behind (15,1).
    EXPECT_EQ(NuvelLossyCodec::coefficientPosition(0, 1, 15), 2176 + 14);
    EXPECT_EQ(NuvelLossyCodec::coefficientPosition(0, 15, 15), 2176 + 119);
    // 2176 + 15 * 120 + 119 = 4095, the last place of the tile.
    EXPECT_EQ(NuvelLossyCodec::coefficientPosition(15, 15, 15), 4095);
    // Marks the target of 4096 calls in 4096 slots: the slots can only be full if no two
    // coefficients share a place, so the mapping loses none and can be inverted.
    std::vector<bool> seen(4096, false);
    for (int b = 0; b < 16; ++b)
        for (int v = 0; v < 16; ++v)
            for (int u = 0; u < 16; ++u)
                seen[size_t(NuvelLossyCodec::coefficientPosition(b, v, u))] = true;
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 4096);
}

TEST(NuvelCodecs, LossyTransformMatchesScipyDct)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // No stream is needed, because only the transforms on the codec's work tile are called and
    // nothing is read or written.
    NuvelLossyCodec codec(nullptr);
    std::mt19937 rng(11);
    std::vector<float> input(4096);
    // Whole numbers from -128 to 127, the range of 8-bit samples after centring.
    for (int i = 0; i < 4096; ++i)
        input[size_t(i)] = float(int(rng() % 256) - 128);
    std::copy(input.begin(), input.end(), codec.workTile());
    codec.EncodeDCT();
    // The transform works in place, so the coefficients are copied out here. The work tile itself
    // has to stay untouched until DecodeDCT, which takes them as its input.
    const std::vector<float> ours(codec.workTile(), codec.workTile() + 4096);
    QFile in(dir.filePath("in.f32"));
    ASSERT_TRUE(in.open(QIODevice::WriteOnly));
    in.write(reinterpret_cast<const char*>(input.data()), 4096 * 4);
    // Closing flushes the samples to disk; without it the script could read a file that is still
    // short.
    in.close();
    // The reference transforms each 16 x 16 block by itself. The orthonormal DC coefficient is the
    // block's sum / 16; the further division by 16 makes it sum / 256, the block's mean, so a
    // block of constant 5 gives DC 5.
    const QString script = QStringLiteral(
        "import sys, numpy as np\n"
        "from scipy.fft import dctn\n"
        "t = np.fromfile(sys.argv[1], dtype='<f4').astype(np.float64).reshape(64, 64)\n"
        "o = np.zeros((64, 64))\n"
        "for by in range(0, 64, 16):\n"
        "    for bx in range(0, 64, 16):\n"
        "        o[by:by+16, bx:bx+16] = dctn(t[by:by+16, bx:bx+16], norm='ortho') / 16\n"
        "o.astype('<f8').tofile(sys.argv[2])\n");
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), { "-c", script, in.fileName(), dir.filePath("out.f64") });
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData()
                               << " (python3-scipy: run scripts/install-deps.sh)";
    QFile out(dir.filePath("out.f64"));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QByteArray ref = out.readAll();
    // The size is checked before the bytes are read as 4096 doubles, so the comparison loop cannot
    // run past them.
    ASSERT_EQ(ref.size(), 4096 * 8);
    const double* expected = reinterpret_cast<const double*>(ref.constData());
    double worst = 0;
    for (int i = 0; i < 4096; ++i)
        worst = std::max(worst, std::fabs(ours[size_t(i)] - expected[i]));
    // The reference is computed in double precision and the codec in float, so the two are
    // compared within a tolerance.
    EXPECT_LT(worst, 1e-3);

    // And the inverse brings the samples back.
    codec.DecodeDCT();
    double back = 0;
    for (int i = 0; i < 4096; ++i)
        back = std::max(back, double(std::fabs(codec.workTile()[i] - input[size_t(i)])));
    // This error has gone through both transforms and is measured on samples rather than
    // coefficients, hence a wider bound than for the coefficients.
    EXPECT_LT(back, 1e-2);
}

// A stored coefficient tile decodes to the inverse transform's samples,
// cut to whole steps (truncated, never rounded up), as scipy's inverse
// DCT gives them: 8-bit and 16-bit samples of one tile of random
// coefficients, every sample whose exact value lies clear of a whole step
// compared, among them many whose fraction is a half or more.
TEST(NuvelCodecs, LossyTilesDecodeToTheTruncatedInverseOfScipy)
{
    std::mt19937 rng(23);
    QByteArray coefficients(4096, 0);
    // The same coefficients are kept in two orders: one by blocks for the script, one in the
    // codec's stored order through coefficientPosition.
    std::vector<int> byBlock(4096); // block-major: b * 256 + v * 16 + u
    for (int b = 0; b < 16; ++b)
        for (int v = 0; v < 16; ++v)
            for (int u = 0; u < 16; ++u) {
                // DC lies in -30 to 29, the lowest frequencies in -12 to 12 and the rest in -2 to
                // 2. This fits a signed byte and keeps most samples inside the 8-bit range, where
                // they can be compared.
                const int c = (v + u == 0) ? int(rng() % 60) - 30 : (v + u < 6 ? int(rng() % 25) - 12 : int(rng() % 5) - 2);
                byBlock[size_t(b * 256 + v * 16 + u)] = c;
                coefficients[NuvelLossyCodec::coefficientPosition(b, v, u)] = char(static_cast<signed char>(c));
            }
    QByteArray packed(8192, 0);
    uLongf size = uLongf(packed.size());
    ASSERT_EQ(Z_OK, compress(reinterpret_cast<Bytef*>(packed.data()), &size,
                        reinterpret_cast<const Bytef*>(coefficients.constData()), uLong(coefficients.size())));
    // compress needs room for its worst case up front. Cutting the array to the real length keeps
    // the spare zeros out of the file that is decoded.
    packed.resize(int(size));

    // scipy: each 16 x 16 block is idctn(16 C, 'ortho') + 128.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile in(dir.filePath("c.i32"));
    ASSERT_TRUE(in.open(QIODevice::WriteOnly));
    in.write(reinterpret_cast<const char*>(byBlock.data()), 4096 * 4);
    in.close();
    // Block b goes to row b // 4 and column b % 4 of the tile: block 6 covers rows 16 to 31 and
    // columns 32 to 47. The factor 16 undoes the scaling of the stored coefficients, and 128
    // undoes the centring.
    const QString script = QStringLiteral(
        "import sys, numpy as np\n"
        "from scipy.fft import idctn\n"
        "c = np.fromfile(sys.argv[1], dtype='<i4').astype(np.float64).reshape(16, 16, 16)\n"
        "o = np.zeros((64, 64))\n"
        "for b in range(16):\n"
        "    by, bx = (b // 4) * 16, (b % 4) * 16\n"
        "    o[by:by+16, bx:bx+16] = idctn(16 * c[b], norm='ortho') + 128\n"
        "o.astype('<f8').tofile(sys.argv[2])\n");
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), { "-c", script, in.fileName(), dir.filePath("s.f64") });
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData()
                               << " (python3-scipy: run scripts/install-deps.sh)";
    QFile out(dir.filePath("s.f64"));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QByteArray ref = out.readAll();
    ASSERT_EQ(ref.size(), 4096 * 8);
    const double* exact = reinterpret_cast<const double*>(ref.constData());

    std::vector<unsigned char> back8(4096);
    std::vector<unsigned short> back16(4096);
    {
        // A fresh reader decodes the same stream once per sample type, as the first read has used
        // up its own.
        Reader r(packed);
        auto window = r.whole();
        window->SetCodec(MakeNuvelCodec(ctLossy, window->stream()));
        ASSERT_EQ(window->ReadDecoded(back8.data(), 4096), 4096);
    }
    {
        Reader r(packed);
        auto window = r.whole();
        window->SetCodec(MakeNuvelCodec(ctLossy, window->stream()));
        ASSERT_EQ(window->ReadDecoded(back16.data(), 4096), 4096);
    }
    int compared8 = 0, upperHalf8 = 0, compared16 = 0;
    for (int i = 0; i < 4096; ++i) {
        const double e = exact[i];
        // 8-bit: clear of a whole step by more than the float transform's error.
        const double f = e - std::floor(e);
        // Samples outside the range are clamped by the decoder and so left out. Next to a whole
        // step a tiny float error changes the truncated value: 99.9995 and 100.0003 become 99 and
        // 100.
        if (e >= 0 && e < 256 && f > 0.002 && f < 0.998) {
            ++compared8;
            // These samples tell truncation from rounding: 100.7 has to give 100, where rounding
            // would give 101.
            if (f >= 0.5)
                ++upperHalf8;
            EXPECT_EQ(int(std::floor(e)), int(back8[size_t(i)])) << "sample " << i << " exact " << e;
        }
        // 16-bit samples are the 8-bit scale times 257, so 100.7 becomes 25879.9 and has to decode
        // to 25879. The scaling enlarges the float error as well, and only fractions in the upper
        // half are compared, where rounding would show.
        const double e16 = e * 257.0;
        const double f16 = e16 - std::floor(e16);
        if (e16 >= 0 && e16 < 65536 && f16 > 0.5 && f16 < 0.95) {
            ++compared16;
            EXPECT_EQ(int(std::floor(e16)), int(back16[size_t(i)])) << "sample " << i << " exact " << e16;
        }
    }
    // Lower bounds on the samples compared, so that the conditions above cannot filter the test
    // down to nothing.
    EXPECT_GT(compared8, 3000);
    EXPECT_GT(upperHalf8, 1000);
    EXPECT_GT(compared16, 500);
}

TEST(NuvelCodecs, LossyStreamWithFewerCoefficientsIsARowShortfall)
{
    // A zlib stream of 100 coefficient bytes only.
    QByteArray coefficients(100, 3);
    QByteArray packed(200, 0);
    uLongf size = uLongf(packed.size());
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(coefficients.constData()),
        uLong(coefficients.size()));
    packed.resize(int(size));
    Reader r(packed);
    auto window = r.whole();
    window->SetCodec(MakeNuvelCodec(ctLossy, window->stream()));
    std::vector<unsigned char> back(4096);
    // The result is 0, not 100: a sample depends on coefficients across its whole block, so a
    // stream short of a full tile yields no samples at all.
    EXPECT_EQ(window->ReadDecoded(back.data(), 4096), 0);
}
