// The NEF tone-curve builder against SciPy's natural cubic spline (a
// reference table made by tests/data/nef/tone_curve_reference.py), for byte
// and 16-bit curves in both byte orders; its edge cases and the checks of
// curves taken from a file.

#include "document/fileformat/FileFormatError.h"
#include "document/fileformat/formats/nef/NefFileStruct.h"
#include "document/fileformat/formats/tests/Tools.h"

#include <QBuffer>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <type_traits>

using namespace FormatTests;

// Exercises ReadToneCurve and BuildToneCurve by giving them small curves in memory and comparing
// the CameraCurve table they leave behind. A one-pixel TIFF is built first, because a
// NefFileStruct needs a file to open and that file's byte order governs how ReadToneCurve reads
// 16-bit elements. Each test then sets BitsPerSample, which fixes the table's length, and where it
// matters WhiteLevel, before the call that reads them. The table is filled with marker values
// beforehand, so that a replaced, cleared or untouched table can be told apart. Rejected input
// shows up as a FileFormatError with a fixed message.
static_assert(std::is_base_of<TiffFileStruct, NefFileStruct>::value, "a NEF structure is a TIFF structure");
static_assert(std::is_base_of<CameraSensor, NefFileStruct>::value, "and carries the sensor record");

namespace {

const char* const kPython = "/usr/bin/python3"; // python3-scipy

// A 1 x 1 grey TIFF in either byte order: what a NEF structure opens.
QByteArray tinyTiff(bool little)
{
    QByteArray b;
    // Writes the low `width` bytes of v, least significant first for II and most significant first
    // for MM: put(42, 2) gives 2A 00 or 00 2A.
    auto put = [&](std::uint32_t v, int width) {
        for (int i = 0; i < width; ++i)
            b += char(little ? (v >> (8 * i)) & 0xff : (v >> (8 * (width - 1 - i))) & 0xff);
    };
    b += little ? "II" : "MM";
    put(42, 2);
    put(8, 4);
    // Entries stand in ascending tag order, as TIFF requires. The strip offset (273) is 8 header
    // bytes + 2 for the entry count + 8 entries of 12 + 4 for the next-directory offset = 110, so
    // adding an entry means changing the 8 in that sum and the count written below.
    const struct {
        std::uint16_t tag, type;
        std::uint32_t value;
    } entries[] = {{256, 3, 1}, {257, 3, 1}, {258, 3, 8}, {259, 3, 1}, {262, 3, 1}, {273, 4, 8 + 2 + 8 * 12 + 4},
                   {278, 3, 1}, {279, 4, 1}};
    put(8, 2);
    for (const auto& e : entries) {
        put(e.tag, 2);
        put(e.type, 2);
        put(1, 4);
        // A 16-bit value sits in the first two bytes of the four-byte value field in both orders.
        // Written as four bytes in MM, a 1 would land in the last two and be read as 0.
        if (e.type == 3) {
            put(e.value, 2);
            put(0, 2);
        } else {
            put(e.value, 4);
        }
    }
    // A next-directory offset of 0 ends the chain; the single pixel byte follows at offset 110,
    // where entry 273 points.
    put(0, 4);
    b += char(0x80);
    return b;
}

// A NEF structure over its own tiny TIFF.
struct NefOverTiff {
    explicit NefOverTiff(bool little) : bytes(tinyTiff(little))
    {
        buffer.setBuffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        nef.reset(new NefFileStruct(&buffer));
    }
    // Order matters: the buffer keeps a pointer to bytes and nef is opened on the buffer, so
    // members are declared in that order and destroyed in reverse, nef first.
    QByteArray bytes;
    QBuffer buffer;
    std::unique_ptr<NefFileStruct> nef;
};

// The curve's elements as a file stores them.
std::vector<unsigned char> storedBytes(const std::vector<unsigned>& values, int width, bool little)
{
    std::vector<unsigned char> out;
    for (unsigned v : values) {
        if (width == 1) {
            out.push_back(static_cast<unsigned char>(v));
        } else if (little) {
            out.push_back(static_cast<unsigned char>(v & 0xff));
            out.push_back(static_cast<unsigned char>(v >> 8));
        } else {
            out.push_back(static_cast<unsigned char>(v >> 8));
            out.push_back(static_cast<unsigned char>(v & 0xff));
        }
    }
    return out;
}

// Runs the script with the depth, the full scale and the curve's values as arguments and reads one
// table entry per output line. A failed run returns an empty table, which the caller's size check
// turns into a test failure.
std::vector<unsigned short> referenceTable(unsigned bits, unsigned fullScale, const std::vector<unsigned>& values)
{
    QStringList args{QStringLiteral(CORVANTA_TEST_DATA "/nef/tone_curve_reference.py"), QString::number(bits),
                     QString::number(fullScale)};
    for (unsigned v : values)
        args << QString::number(v);
    bool ok = false;
    const QByteArray out = runTool(QString::fromLatin1(kPython), args, &ok);
    std::vector<unsigned short> table;
    if (!ok)
        return table;
    for (const QByteArray& line : out.split('\n'))
        if (!line.isEmpty())
            table.push_back(static_cast<unsigned short>(line.toUInt()));
    return table;
}

// Samples top * x^gamma at count evenly spaced points from x = 0 to x = 1, so count must be at
// least 2. With 10 points, top 4095 and gamma 0.5, entry 4 is 4095 * sqrt(4/9) = 2730.
std::vector<unsigned> gammaCurve(unsigned count, double top, double gamma)
{
    std::vector<unsigned> v(count);
    for (unsigned i = 0; i < count; ++i)
        v[i] = unsigned(std::lround(top * std::pow(double(i) / double(count - 1), gamma)));
    return v;
}

} // namespace

TEST(NefToneCurve, ElementReadersTakeTheBytesInTheirOrder)
{
    const unsigned char bytes[2] = {0x01, 0x02};
    unsigned short element;
    // Copying keeps the bytes in memory order, so a little-endian host loads 0x0201; the two
    // expectations below rely on that, the swapping reader giving 0x0102 and the plain one leaving
    // the value alone.
    std::memcpy(&element, bytes, 2);
    EXPECT_EQ(FnSwapShort()(element), 0x0102u);
    EXPECT_EQ(FnShort()(element), 0x0201u);
    EXPECT_EQ(FnChar()(bytes[1]), 0x02u);
}

// Every entry within one step of the reference (the library solves the
// spline in single precision, the reference in double), and the two ways
// in (the checked file block, the reader instance called directly) equal.
TEST(NefToneCurve, EqualsANaturalSplineForByteAndSixteenBitCurvesInBothOrders)
{
    if (!toolsPresent({kPython}))
        return;
    std::vector<unsigned> overshoot = gammaCurve(300, 5000.0, 0.6);
    const struct {
        const char* name;
        unsigned bits, width, whiteLevel; // width 1: bytes, full scale 255
        std::vector<unsigned> values;
    } cases[] = {
        {"bytes 0 128 255", 12, 1, 0, {0, 128, 255}},
        {"byte gamma curve", 12, 1, 0, gammaCurve(256, 255.0, 0.45)},
        {"bytes that fall and repeat", 14, 1, 0, {3, 3, 40, 20, 90, 90, 91, 200, 199, 250}},
        {"16-bit 0 10 10 5 20", 12, 2, 20, {0, 10, 10, 5, 20}},
        {"16-bit 12-bit camera", 12, 2, 4095, gammaCurve(683, 4095.0, 0.5)},
        {"16-bit 14-bit camera", 14, 2, 16383, gammaCurve(4096, 16383.0, 0.4)},
        {"16-bit above the white level", 12, 2, 4095, overshoot},
        {"16-bit few points, overshooting spline", 14, 2, 1000, {0, 900, 950, 1000, 1000}},
        {"16-bit values beyond 8 bits in both bytes", 13, 2, 65535, {0x0102, 0x4321, 0x8000, 0xC0DE, 0xFEDC}},
    };
    for (const auto& c : cases) {
        // Byte curves are scaled by 255 whatever the white level; their rows set it to 0, which
        // would leave a 16-bit curve without a table.
        const unsigned fullScale = c.width == 1 ? 255 : c.whiteLevel;
        const std::vector<unsigned short> expected = referenceTable(c.bits, fullScale, c.values);
        ASSERT_EQ(expected.size(), std::size_t(1) << c.bits) << c.name;
        for (bool little : {true, false}) {
            const std::vector<unsigned char> block = storedBytes(c.values, int(c.width), little);
            // The second structure is opened in the opposite byte order on purpose: the direct
            // call must follow the reader type it is given and not the order of the file
            // underneath.
            NefOverTiff file(little), other(!little);
            for (NefOverTiff* n : {&file, &other}) {
                n->nef->BitsPerSample = c.bits;
                n->nef->WhiteLevel = static_cast<unsigned short>(c.whiteLevel);
                n->nef->CameraCurve.assign(7, 1234); // replaced whole
            }
            file.nef->ReadToneCurve(block.data(), block.size(), unsigned(c.values.size()), c.width == 2);
            if (c.width == 1) {
                other.nef->BuildToneCurve<FnChar, unsigned char>(block.data(), unsigned(block.size()), 255);
            } else {
                // The raw bytes are copied into real 16-bit elements without reordering, which
                // gives correct alignment and leaves any swapping to the reader type.
                std::vector<unsigned short> elements(c.values.size());
                std::memcpy(elements.data(), block.data(), block.size());
                if (little)
                    other.nef->BuildToneCurve<FnShort, unsigned short>(elements.data(), unsigned(elements.size()),
                                                                       static_cast<unsigned short>(fullScale));
                else
                    other.nef->BuildToneCurve<FnSwapShort, unsigned short>(
                        elements.data(), unsigned(elements.size()), static_cast<unsigned short>(fullScale));
            }
            const std::vector<unsigned short>& got = file.nef->CameraCurve;
            ASSERT_EQ(got.size(), expected.size()) << c.name;
            EXPECT_EQ(got, other.nef->CameraCurve) << c.name << (little ? " II" : " MM");
            // Finds the largest difference and, through the strict comparison, the first entry
            // that has it, so that a failure names one place to look.
            int worst = 0;
            std::size_t at = 0;
            for (std::size_t k = 0; k < got.size(); ++k)
                if (std::abs(int(got[k]) - int(expected[k])) > worst) {
                    worst = std::abs(int(got[k]) - int(expected[k]));
                    at = k;
                }
            EXPECT_LE(worst, 1) << c.name << (little ? " II" : " MM") << ": entry " << at << " is " << got[at]
                                << ", the reference " << expected[at];
            // The two ends must be exact, without the one-step allowance. The last entry is full
            // scale even if the curve stops short: the byte curve ending at 250 would scale to 250
            // * 257 = 64250, yet 65535 is expected.
            EXPECT_EQ(got.front(), expected.front()) << c.name;
            EXPECT_EQ(got.back(), 65535) << c.name;
        }
    }
}

TEST(NefToneCurve, TableSizesAndCurvesWithoutRisingPoints)
{
    NefOverTiff file(true);
    NefFileStruct& nef = *file.nef;
    // Only supplies a valid address; the calls below pass a count of 0.
    const unsigned char none = 0;
    // No elements: the single point (1, 1) everywhere, at 2^bits entries,
    // from a longer or a shorter table.
    for (unsigned bits : {12u, 14u, 0u}) {
        nef.BitsPerSample = bits;
        // 70000 entries must shrink to 4096, while 3 must grow to 16384 for 14 bits and shrink to
        // 1 for 0 bits.
        nef.CameraCurve.assign(bits == 12 ? 70000 : 3, 7);
        nef.BuildToneCurve<FnChar, unsigned char>(&none, 0, 255);
        ASSERT_EQ(nef.CameraCurve.size(), std::size_t(1) << bits) << bits;
        EXPECT_EQ(std::count(nef.CameraCurve.begin(), nef.CameraCurve.end(), 65535), std::ptrdiff_t(1) << bits)
            << bits;
    }
    // One level throughout: (0, 0) and (1, 1), a straight rising line.
    nef.BitsPerSample = 12;
    const std::vector<unsigned short> flat(1000000, 0);
    nef.BuildToneCurve<FnShort, unsigned short>(flat.data(), unsigned(flat.size()), 4095);
    ASSERT_EQ(nef.CameraCurve.size(), 4096u);
    EXPECT_EQ(nef.CameraCurve.front(), 0);
    EXPECT_EQ(nef.CameraCurve.back(), 65535);
    // The tolerance covers either way of spacing the line: 2048/4095 of 65535 is about 32775.5,
    // and 2048/4096 of 65536 is 32768.
    EXPECT_NEAR(nef.CameraCurve[2048], 32768, 20);
    EXPECT_TRUE(std::is_sorted(nef.CameraCurve.begin(), nef.CameraCurve.end()));
}

TEST(NefToneCurve, CurvesFromAFileAreCheckedAgainstTheirBlock)
{
    NefOverTiff file(false);
    NefFileStruct& nef = *file.nef;
    nef.BitsPerSample = 12;
    nef.WhiteLevel = 4095;
    const std::vector<unsigned short> before(4096, 99);
    // Ten big-endian elements, 20 bytes, matching the MM file opened above.
    const std::vector<unsigned char> block = storedBytes(gammaCurve(10, 4095.0, 0.5), 2, false);
    const struct {
        const char* name;
        std::size_t size;
        // The count is in elements, not bytes. Doubling 0x80000001 in 32 bits wraps to 2, which
        // would seem to fit the 20-byte block, so the size check has to hold without that wrap.
        unsigned count;
        bool sixteenBit;
        bool nullBlock;
        QString error; // empty: accepted
    } cases[] = {
        {"16-bit, exactly the block", 20, 10, true, false, QString()},
        {"16-bit, one byte short", 19, 10, true, false, QStringLiteral("Damaged file!")},
        {"16-bit, count near 2^32", 20, 0x80000001u, true, false, QStringLiteral("Damaged file!")},
        {"bytes, exactly the block", 20, 20, false, false, QString()},
        {"bytes, one beyond", 20, 21, false, false, QStringLiteral("Damaged file!")},
        {"no block", 0, 1, false, true, QStringLiteral("Damaged file!")},
    };
    for (const auto& c : cases) {
        // Restored for every case, so that a table built by an accepted curve cannot hide a change
        // made by a rejected one.
        nef.CameraCurve = before;
        const unsigned char* data = c.nullBlock ? nullptr : block.data();
        if (c.error.isEmpty()) {
            EXPECT_NO_THROW(nef.ReadToneCurve(data, c.size, c.count, c.sixteenBit)) << c.name;
            EXPECT_NE(nef.CameraCurve, before) << c.name;
            continue;
        }
        try {
            nef.ReadToneCurve(data, c.size, c.count, c.sixteenBit);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const FileFormatError& e) {
            EXPECT_EQ(e.message(), c.error) << c.name;
        }
        // A rejected curve leaves the previous table whole, which requires the checks to come
        // before anything is cleared or resized.
        EXPECT_EQ(nef.CameraCurve, before) << c.name << ": the table changed";
    }
}

TEST(NefToneCurve, DepthsBeyondSixteenBitsAndAZeroFullScaleBuildNoTable)
{
    NefOverTiff file(true);
    NefFileStruct& nef = *file.nef;
    // Three elements in six bytes fit the count passed below, so the depth is the only reason for
    // rejection.
    const std::vector<unsigned char> block = storedBytes({0, 100, 4095}, 2, true);
    // 2^bits entries for samples of 16 bits at most (32 would shift by 0).
    for (unsigned bits : {17u, 31u, 32u, 33u}) {
        nef.BitsPerSample = bits;
        nef.WhiteLevel = 4095;
        nef.CameraCurve.assign(5, 42);
        try {
            nef.ReadToneCurve(block.data(), block.size(), 3, true);
            ADD_FAILURE() << bits << " bits accepted";
        } catch (const FileFormatError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Unsupported bit depth!")) << bits;
        }
        EXPECT_EQ(nef.CameraCurve, std::vector<unsigned short>(5, 42)) << bits;
    }
    // A white level of 0 scales nothing: no curve (the development's
    // default curve stands in), never a table of undefined values.
    nef.BitsPerSample = 12;
    nef.WhiteLevel = 0;
    nef.CameraCurve.assign(5, 42);
    // No exception is expected here: the call returns normally and empties the five old entries,
    // so a caller can tell by the empty table that no curve was built.
    nef.ReadToneCurve(block.data(), block.size(), 3, true);
    EXPECT_TRUE(nef.CameraCurve.empty());
}

// Curves of random bytes, counts, depths and white levels: a table of
// 2^bits entries ending at full scale, no table, or a clear error; never
// anything else.
TEST(NefToneCurve, RandomCurvesGiveATableOrAClearError)
{
    // The fixed seed makes every run draw the same sequence, so a failing round can be repeated.
    // Adding or reordering draws changes all later rounds.
    std::mt19937 g(56);
    for (int round = 0; round < 300; ++round) {
        NefOverTiff file(round % 2 == 0);
        NefFileStruct& nef = *file.nef;
        std::vector<unsigned char> block(g() % 3000);
        for (unsigned char& b : block)
            b = static_cast<unsigned char>(g());
        // Depths run from 0 to 19, so 17 to 19 exercise the depth check.
        nef.BitsPerSample = g() % 20;
        nef.WhiteLevel = static_cast<unsigned short>(round % 7 == 0 ? 0 : g());
        const bool sixteenBit = g() % 2;
        // About one count in five spans the full 32-bit range; the rest stay below 1600, up to
        // 3198 bytes in 16-bit elements against a block of at most 2999, so both fitting and
        // overlong curves occur.
        const unsigned count = g() % 5 == 0 ? unsigned(g()) : unsigned(g() % 1600);
        try {
            nef.ReadToneCurve(block.data(), block.size(), count, sixteenBit);
        } catch (const FileFormatError& e) {
            EXPECT_TRUE(e.message() == QStringLiteral("Damaged file!") ||
                        e.message() == QStringLiteral("Unsupported bit depth!"))
                << e.message().toStdString();
            continue;
        }
        // Tests the stored white level and not the round number, since a random draw can be 0 as
        // well. Byte curves do not depend on it and go on to the size check.
        if (sixteenBit && nef.WhiteLevel == 0) {
            EXPECT_TRUE(nef.CameraCurve.empty());
            continue;
        }
        ASSERT_EQ(nef.CameraCurve.size(), std::size_t(1) << nef.BitsPerSample) << round;
        EXPECT_EQ(nef.CameraCurve.back(), 65535) << round;
    }
}
