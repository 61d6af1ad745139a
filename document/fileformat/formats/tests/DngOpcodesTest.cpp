// DNG opcode lists: parsing (MapPolynomial kept, others and newer versions
// passed over, damage ends the list) and MapPolynomial on 16-bit and float
// samples, also through a whole file.

#include "document/fileformat/formats/dng/DngFileStruct.h"
#include "document/fileformat/formats/dng/FileFormatDng.h"
#include "document/fileformat/formats/tests/DngWriter.h"

#include "datastorage/ChannelSet.h"
#include "datastorage/PixelExchange.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cstring>

using namespace Nuvel;
using namespace Nuvel::Document::FileFormat;

namespace {

struct OpcodeBlock {
    std::vector<unsigned char> bytes;
    int count = 0;
    void u32(std::uint32_t v)
    {
        for (int s = 24; s >= 0; s -= 8)
            bytes.push_back(static_cast<unsigned char>(v >> s));
    }
    void f64(double v)
    {
        std::uint64_t b;
        std::memcpy(&b, &v, 8);
        u32(std::uint32_t(b >> 32));
        u32(std::uint32_t(b));
    }
    void map(std::vector<std::uint32_t> area, std::uint32_t plane, std::uint32_t planes, std::uint32_t rowPitch,
             std::uint32_t colPitch, std::vector<double> c, std::uint32_t version = 0x01030000, int extra = 0)
    {
        ++count;
        u32(8);
        u32(version);
        u32(0);
        u32(std::uint32_t(36 + 8 * c.size() + std::size_t(extra)));
        for (std::uint32_t v : area)
            u32(v);
        u32(plane);
        u32(planes);
        u32(rowPitch);
        u32(colPitch);
        u32(std::uint32_t(c.size() - 1));
        for (double v : c)
            f64(v);
        for (int i = 0; i < extra; ++i)
            bytes.push_back(0);
    }
    void other(std::uint32_t id, std::uint32_t n)
    {
        ++count;
        u32(id);
        u32(0x01030000);
        u32(1);
        u32(n);
        bytes.insert(bytes.end(), n, 0xAB);
    }
    QByteArray block() const
    {
        OpcodeBlock b;
        b.u32(std::uint32_t(count));
        QByteArray q(reinterpret_cast<const char*>(b.bytes.data()), int(b.bytes.size()));
        q.append(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
        return q;
    }
};

} // namespace

TEST(DngOpcodes, ParsingKeepsMapPolynomialOnly)
{
    OpcodeBlock b;
    b.map({0, 0, 4, 6}, 0, 1, 1, 1, {0.0, 0.5});
    b.other(9, 20);                                        // GainMap: passed over
    b.map({0, 0, 4, 6}, 0, 1, 1, 1, {1.0}, 0x01040001);    // needs a newer reader
    b.map({1, 2, 3, 4}, 0, 3, 2, 2, {0.1, 0.2, 0.3}, 0x01030000, 8); // parameters longer than read
    b.map({0, 0, 1, 1}, 0, 1, 0, 1, {0.5});                 // pitch 0: dropped
    const OpcodeList list = ParseOpcodeList(b.block());
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].coefficients, (std::vector<double>{0.0, 0.5}));
    EXPECT_EQ(list[1].top, 1);
    EXPECT_EQ(list[1].right, 4);
    EXPECT_EQ(list[1].planes, 3u);
    EXPECT_EQ(list[1].rowPitch, 2u);
    EXPECT_DOUBLE_EQ(list[1].map(2.0), 0.1 + 0.2 * 2 + 0.3 * 4);
    // Cut anywhere: the opcodes before the cut, never a read past it.
    const QByteArray whole = b.block();
    for (int cut = 0; cut < whole.size(); ++cut)
        EXPECT_LE(ParseOpcodeList(whole.left(cut)).size(), 2u);
    // A degree above 8 or coefficients beyond the opcode's bytes end the list.
    OpcodeBlock bad;
    bad.map({0, 0, 1, 1}, 0, 1, 1, 1, std::vector<double>(10, 1.0));
    bad.map({0, 0, 1, 1}, 0, 1, 1, 1, {1.0});
    EXPECT_TRUE(ParseOpcodeList(bad.block()).empty());
}

TEST(DngOpcodes, MapPolynomialOnSamples)
{
    OpcodeBlock b;
    b.map({0, 0, 2, 4}, 0, 1, 1, 1, {0.5}); // degree 0: every sample of the area becomes c0
    std::vector<unsigned short> s(4 * 3, 100);
    ApplyOpcodes(ParseOpcodeList(b.block()), s.data(), 4, 3, 1, 4095);
    EXPECT_EQ(s[0], 2047);
    EXPECT_EQ(s[7], 2047);
    EXPECT_EQ(s[8], 100); // row 2 is outside
    // Pitch 2 from the area's origin, plane 1 of two, area past the image.
    OpcodeBlock p;
    p.map({1, 1, 99, 99}, 1, 1, 2, 2, {0.0, 2.0});
    std::vector<float> f(5 * 4 * 2, 0.25f);
    f[(1 * 5 + 1) * 2 + 1] = 0.75f;
    ApplyOpcodes(ParseOpcodeList(p.block()), f.data(), 5, 4, 2);
    EXPECT_EQ(f[(1 * 5 + 1) * 2 + 1], 1.0f);  // 1.5 held at 1
    EXPECT_EQ(f[(1 * 5 + 3) * 2 + 1], 0.5f);
    EXPECT_EQ(f[(3 * 5 + 3) * 2 + 1], 0.5f);
    EXPECT_EQ(f[(2 * 5 + 3) * 2 + 1], 0.25f); // off the pitch
    EXPECT_EQ(f[(1 * 5 + 1) * 2 + 0], 0.25f); // plane 0 untouched
}

TEST(DngOpcodes, ListsOfAFileApply)
{
    DngTesting::DngOptions o;
    o.width = 32;
    o.height = 24;
    o.bits = 12;
    o.whiteLevel = 4095;
    std::vector<std::uint16_t> s(std::size_t(o.width) * o.height);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = std::uint16_t(1000 + i % 2000);
    // List 1 halves the red sites (even rows and columns) of the top half.
    OpcodeBlock one;
    one.map({0, 0, 12, 32}, 0, 1, 2, 2, {0.0, 0.5});
    o.opcodeList1 = one.bytes;
    o.opcodeList1.insert(o.opcodeList1.begin(), {0, 0, 0, 1});
    const std::vector<unsigned char> bytes = DngTesting::DngWriter::write(s, o);
    QBuffer buffer;
    buffer.setData(QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size())));
    buffer.open(QIODevice::ReadOnly);
    DngFileStruct dng(&buffer);
    PContainerNode root;
    ASSERT_TRUE(dng.ReadMetaData(root));
    ASSERT_EQ(dng.OpcodeList1.size(), 1u);
    const std::vector<unsigned short> got = dng.DecodeSamples(nullptr);
    for (int y = 0; y < o.height; ++y)
        for (int x = 0; x < o.width; ++x) {
            const std::size_t i = std::size_t(y) * o.width + x;
            const bool mapped = y < 12 && y % 2 == 0 && x % 2 == 0;
            EXPECT_EQ(got[i], mapped ? s[i] / 2 : s[i]) << x << "," << y;
        }

    // List 2 (after linearization) takes the load through the steps one by
    // one: the result is that of those steps with the list applied.
    OpcodeBlock two;
    two.map({0, 0, 24, 32}, 0, 1, 1, 1, {0.0, 2.0});
    o.opcodeList1.clear();
    o.opcodeList2 = two.bytes;
    o.opcodeList2.insert(o.opcodeList2.begin(), {0, 0, 0, 1});
    const std::vector<unsigned char> b2 = DngTesting::DngWriter::write(s, o);
    QBuffer buffer2;
    buffer2.setData(QByteArray(reinterpret_cast<const char*>(b2.data()), int(b2.size())));
    buffer2.open(QIODevice::ReadOnly);
    FileFormatDng format;
    PixelPlane plane;
    PixelPlane::ProfilePtr profile;
    Nuvel::Document::shared_ptr<Nuvel::Document::MetaData> metadata;
    ASSERT_TRUE(format.LoadRawData(&buffer2, plane, profile, metadata, nullptr)) << format.ErrorText().toStdString();
    std::vector<float> red(std::size_t(o.width) * o.height);
    DataStorage::getData(*plane.channelReadOnly(DataStorage::chRed), plane.rect(), red.data(),
                         unsigned(o.width * sizeof(float)));
    EXPECT_FLOAT_EQ(red[0], std::min(1.0f, 2.0f * (float(s[0]) / 4095.0f)));
    // And the developed picture loads.
    buffer2.seek(0);
    ASSERT_TRUE(format.LoadPlane(&buffer2, plane, profile, metadata, nullptr, nullptr));
    EXPECT_EQ(plane.width(), 32);
}

// An area that starts above and left of the image (signed, as the DNG SDK
// reads it) keeps its pitch from its own top left, the way
// dng_area_spec::Overlap rounds the overlap's start up to the pitch: with
// top = left = -1 and pitch 2 the rows and columns 1 and 3 are mapped, 0 and
// 2 are not.
TEST(DngOpcodes, PitchCountsFromAnAreaStartingOutsideTheImage)
{
    OpcodeBlock b;
    b.map({0xFFFFFFFFu, 0xFFFFFFFFu, 4, 4}, 0, 1, 2, 2, {0.5});
    std::vector<unsigned short> s(4 * 4, 100);
    ApplyOpcodes(ParseOpcodeList(b.block()), s.data(), 4, 4, 1, 4095);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(s[std::size_t(y * 4 + x)], (x % 2 == 1 && y % 2 == 1) ? 2047 : 100) << x << "," << y;
}

TEST(DngOpcodes, PlanesOfAFourColourCameraOnEveryPlane)
{
    // An opcode of plane p sets its channel to 0.5: on a four-colour camera
    // planes 1 and 2 are the third and second colour channels, also on the
    // red, green and blue plane the demosaic makes (list 3), and plane 3
    // names none there; on a three-colour camera plane p is channel p.
    const DataStorage::Channel rgb[] = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue,
                                        DataStorage::chAlpha, DataStorage::chEnd};
    const DataStorage::Channel gcmy[] = {DataStorage::chGreen, DataStorage::chCyan, DataStorage::chMagenta,
                                         DataStorage::chYellow, DataStorage::chAlpha, DataStorage::chEnd};
    const struct {
        const char* name;
        bool fourColour;
        const DataStorage::Channel* channels;
        int hit[4]; // the colour channel each plane changes, -1: none
    } cases[] = {
        {"four colours, demosaiced to red, green, blue", true, rgb, {0, 2, 1, -1}},
        {"four colours, green, cyan, magenta, yellow", true, gcmy, {0, 2, 1, 3}},
        {"three colours", false, rgb, {0, 1, 2, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QBuffer empty;
        empty.open(QIODevice::ReadOnly);
        DngFileStruct dng(&empty);
        dng.FourColor = c.fourColour;
        for (std::uint32_t p = 0; p < 4; ++p) {
            SCOPED_TRACE(p);
            const DataStorage::ChannelSet set(c.channels);
            PixelPlane plane(set, DataStorage::ChannelType_float, ISize(8, 4), PixelPlane::ProfilePtr());
            std::vector<DataStorage::Channel> colours;
            for (const DataStorage::Channel* id = c.channels; *id != DataStorage::chAlpha; ++id)
                colours.push_back(*id);
            const float zero = 0.0f;
            for (DataStorage::Channel id : colours)
                plane.channelWriteOnly(id)->fillRect(plane.rect(), &zero);
            OpcodeBlock b;
            b.map({0, 0, 4, 8}, p, 1, 1, 1, {0.5});
            dng.ApplyOpcodeList(plane, ParseOpcodeList(b.block()), false);
            int hit = -1, hits = 0;
            for (std::size_t k = 0; k < colours.size(); ++k) {
                std::vector<float> v(32);
                DataStorage::getData(*plane.channelReadOnly(colours[k]), plane.rect(), v.data(), 8 * sizeof(float));
                if (v[0] == 0.5f) {
                    hit = int(k);
                    ++hits;
                }
            }
            EXPECT_LE(hits, 1);
            EXPECT_EQ(hit, c.hit[p]);
        }
    }
}
