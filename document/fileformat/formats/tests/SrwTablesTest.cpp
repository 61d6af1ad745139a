// Every entry of the Samsung tables through the reader: both calibration
// matrices of every model (the first of the pair as well as the second),
// the fallback for a model not listed, and every lens type with the ids
// on each side of the table.

#include "document/fileformat/formats/srw/SrwFileStruct.h"
#include "document/fileformat/formats/tests/CameraRawTestSupport.h"
#include "document/fileformat/formats/tests/CameraRawWriter.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>

namespace SrwTablesTests {

using namespace Nuvel;
using namespace Nuvel::Document::FileFormat;
using namespace CameraRawTests;
using CameraRawTesting::SrwOptions;
using CameraRawTesting::WriteSrw;

namespace {

// Holds the file bytes, the buffer over them and the reader together, since the reader keeps
// working on the buffer after the open. Members are destroyed in reverse order, so the reader goes
// before the buffer its pointer refers to; keep srw declared after buffer.
struct Opened {
    QByteArray bytes;
    QBuffer buffer;
    std::unique_ptr<SrwFileStruct> srw;
    PContainerNode root;
    bool read = false;
};

// Writes a file from the options into memory and reads its metadata back. A failed read is only
// recorded in the read flag, so each caller asserts on it before touching the reader's results.
// The heap object keeps the buffer at one address when the result is handed over.
std::unique_ptr<Opened> open(const SrwOptions& o)
{
    std::unique_ptr<Opened> f(new Opened);
    // The mosaic takes its size and bit depth from the same options as the writer, so the two
    // agree.
    f->bytes = Bytes(WriteSrw(TestMosaic(o.width, o.height, o.bits, 3), o));
    f->buffer.setData(f->bytes);
    f->buffer.open(QIODevice::ReadOnly);
    f->srw.reset(new SrwFileStruct(&f->buffer));
    f->read = f->srw->ReadMetaData(f->root);
    return f;
}

using Nine = std::array<double, 9>;
// Each matrix is listed row by row, three values to a row.
struct Pair {
    Nine first, second;
};

// The published pairs, in units of 0.0001.
const std::map<char, Pair>& pairs()
{
    static const std::map<char, Pair> p = {
        {'A', {{12389, -4375, -380, -566, 8728, 2203, 308, 1234, 4957},
               {12093, -3557, -1155, -1000, 9534, 1733, -22, 1787, 4576}}},
        {'B', {{8306, -3396, -291, -4093, 11851, 2540, -400, 1133, 5868},
               {7557, -2522, -739, -4679, 12949, 1894, -840, 1777, 5311}}},
        {'C', {{7824, -3107, -673, -4586, 12734, 2046, -398, 1084, 6592},
               {6933, -2268, -753, -4921, 13387, 1647, -803, 1641, 6096}}},
        {'D', {{10403, -4669, 771, -1188, 8362, 3373, 179, 636, 5147},
               {10648, -3897, -1055, -2022, 10573, 1668, -492, 1611, 4742}}},
        {'E', {{13298, -6099, -296, -5243, 16153, -1235, -508, 1220, 7758},
               {10686, -4042, -1052, -3595, 13238, 276, -464, 1259, 5931}}},
        {'F', {{9379, -3215, -445, -2366, 10377, 2308, -233, 843, 4835},
               {8898, -2498, -994, -3144, 11328, 2066, -760, 1381, 4576}}},
        {'G', {{11681, -4928, -648, -5013, 13274, 1891, -444, 1358, 9125},
               {10332, -3234, -1168, -6111, 14639, 1520, -1352, 2647, 8331}}},
        {'H', {{9174, -4272, -50, -4962, 13161, 1969, -507, 1152, 6086},
               {8060, -2933, -761, -4504, 12890, 1762, -630, 1489, 5227}}},
    };
    return p;
}

} // namespace

TEST(SrwTables, BothMatricesOfEveryModel)
{
    // The letter is a key into pairs() and nothing the file holds; models sharing a calibration
    // share a letter.
    const struct {
        const char* model;
        char pair;
    } rows[] = {{"WB2000", 'A'}, {"NX2000", 'B'}, {"EK-GN120", 'B'}, {"NX30", 'B'},   {"NX300", 'B'},  {"NX1000", 'C'},
                {"NX210", 'C'},  {"NX200", 'C'},  {"NX20", 'C'},     {"EX2F", 'D'},   {"NX1", 'E'},    {"NX500", 'E'},
                {"EX1", 'F'},    {"NX11", 'G'},   {"NX10", 'G'},     {"NX100", 'G'},  {"NX3000", 'H'}};
    for (const auto& r : rows) {
        SrwOptions o;
        o.model = r.model;
        auto f = open(o);
        ASSERT_TRUE(f->read) << r.model;
        f->srw->SetMatrix();
        const Pair& p = pairs().at(r.pair);
        // Sizes are asserted first, because the loop below reads elements by position.
        ASSERT_EQ(f->srw->ColorMatrix1.width, 3) << r.model;
        ASSERT_EQ(f->srw->ColorMatrix1.height, 3) << r.model;
        ASSERT_EQ(f->srw->ColorMatrix2.height, 3) << r.model;
        for (int i = 0; i < 9; ++i) {
            // The first index is the column, the second the row: for pair A, i = 5 is column 2,
            // row 1, where 2203 becomes 0.2203. The tolerance leaves room for rounding in the
            // division only.
            EXPECT_NEAR(f->srw->ColorMatrix1(i % 3, i / 3), p.first[std::size_t(i)] / 10000, 1e-12) << r.model << " " << i;
            EXPECT_NEAR(f->srw->ColorMatrix2(i % 3, i / 3), p.second[std::size_t(i)] / 10000, 1e-12)
                << r.model << " " << i;
        }
    }
    // A model not in the table (and a listed name with a letter more or
    // less): both matrices are the same fallback, none of the pairs.
    for (const char* model : {"NX2", "NX3001", "NX300M", "GALAXY"}) {
        SrwOptions o;
        o.model = model;
        auto f = open(o);
        ASSERT_TRUE(f->read) << model;
        f->srw->SetMatrix();
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(f->srw->ColorMatrix1[std::size_t(i)], f->srw->ColorMatrix2[std::size_t(i)]) << model << " " << i;
        // One differing corner is enough to tell two matrices apart. If NX3001 were matched by its
        // beginning to NX3000, the corner would be 0.9174 from pair H and this would fail.
        for (const auto& e : pairs())
            EXPECT_NE(f->srw->ColorMatrix1(0, 0), e.second.first[0] / 10000) << model << " " << e.first;
    }
}

TEST(SrwTables, EveryLensTypeThroughTheMakerNote)
{
    const std::map<int, QList<float>> lenses = {
        {1, {30, 30, 2.0f, 2.0f}},  {2, {18, 55, 3.5f, 5.6f}},   {3, {50, 200, 4.0f, 5.6f}}, {4, {20, 50, 3.5f, 5.6f}},
        {5, {20, 20, 2.8f, 2.8f}},  {6, {18, 200, 3.5f, 6.3f}},  {7, {60, 60, 2.8f, 2.8f}},  {8, {16, 16, 2.4f, 2.4f}},
        {9, {85, 85, 1.4f, 1.4f}},  {10, {45, 45, 1.8f, 1.8f}},  {11, {45, 45, 1.8f, 1.8f}}, {12, {12, 24, 4.0f, 5.6f}},
    };
    // The table runs from 1 to 12, so 0 and 13 are the ids just outside it and expect an empty
    // list.
    for (int type = 0; type <= 13; ++type) {
        const auto it = lenses.find(type);
        const QList<float> expected = it == lenses.end() ? QList<float>() : it->second;
        // The lookup is checked by itself before the same type goes through a written file, which
        // separates a wrong table entry from a wrong read. Floats are compared exactly, hence the
        // f suffixes in the expected values.
        EXPECT_EQ(SrwFileStruct::GetLensType(unsigned(type)), expected) << type;
        SrwOptions o;
        o.width = 64;
        o.height = 32;
        o.lensType = type;
        auto f = open(o);
        ASSERT_TRUE(f->read) << type;
        EXPECT_EQ(f->srw->LensInfo, expected) << type;
    }
    // The largest 32-bit id would turn into -1 as a signed int, so this covers an id far past the
    // table as well as a sign mix-up.
    EXPECT_TRUE(SrwFileStruct::GetLensType(0xFFFFFFFFu).isEmpty());
}

} // namespace SrwTablesTests
