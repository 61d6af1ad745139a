// The CR2 structure's rules one by one: the lossless-JPEG header parser,
// the per-model tables (lens, margins and pattern, maker-note names), the
// white-balance layouts of the maker note, and damaged files, each refused
// with a clear error before a row is decoded.

#include "document/fileformat/formats/canon/CanonTables.h"
#include "document/fileformat/formats/cr2/Cr2FileStruct.h"
#include "document/fileformat/formats/cr2/FileFormatCr2.h"
#include "document/fileformat/formats/tests/Cr2Writer.h"
#include "document/fileformat/formats/tests/Tools.h"

#include <QBuffer>

using namespace FormatTests;
using Cr2Testing::Cr2Options;
using Cr2Testing::Cr2Writer;

namespace {

QByteArray cr2LayoutFile(const Cr2Options& o = Cr2Options())
{
    return Cr2Testing::bytes(Cr2Writer::write(Cr2Testing::testSensor(o, 11), o));
}

// A header of segments (marker, payload) after the SOI marker.
QByteArray cr2JpegHeader(const std::vector<std::pair<unsigned, QByteArray>>& segments)
{
    QByteArray h("\xFF\xD8", 2);
    for (const auto& s : segments) {
        h.append(char(0xFF)).append(char(s.first & 0xFF));
        const int length = s.second.size() + 2;
        h.append(char(length >> 8)).append(char(length & 0xFF));
        h.append(s.second);
    }
    return h;
}

QByteArray cr2Sof(int precision, int lines, int samples, int components, unsigned sampling)
{
    QByteArray p;
    p.append(char(precision)).append(char(lines >> 8)).append(char(lines & 0xFF));
    p.append(char(samples >> 8)).append(char(samples & 0xFF)).append(char(components));
    for (int c = 0; c < components; ++c)
        p.append(char(c + 1)).append(char(c == 0 ? sampling : 0x11)).append(char(0));
    return p;
}

QByteArray cr2Sos(int components, int pointTransform)
{
    QByteArray p;
    p.append(char(components));
    for (int c = 0; c < components; ++c)
        p.append(char(c + 1)).append(char(c ? 0x10 : 0));
    p.append(char(1)).append(char(0)).append(char(pointTransform));
    return p;
}

bool cr2Loads(const QByteArray& file, QString* error = nullptr)
{
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    FileFormatCr2 format;
    PixelPlane plane;
    ProfilePtr profile;
    shared_ptr<MetaData> metadata(new MetaData);
    const bool ok = format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr);
    if (error)
        *error = format.ErrorText();
    return ok;
}

} // namespace

TEST(Cr2Layout, HeaderParserReadsFrameScanAndTables)
{
    const QByteArray table1 = QByteArray(1, '\0') + QByteArray(16, '\0');
    QByteArray table2 = QByteArray(1, '\x01') + QByteArray(16, '\0');
    table2[2] = 1; // one code of length 2
    table2.append(char(5));
    struct Case {
        const char* name;
        QByteArray header;
        bool result;
        int precision;
        unsigned width, components, extraLuma;
        int dhtSize;
    } cases[] = {
        {"precision 15 halves the width", cr2JpegHeader({{0xC4, table1}, {0xC3, cr2Sof(15, 10, 2000, 3, 0x21)}, {0xDA, cr2Sos(3, 0)}}),
         true, 15, 1000, 4, 1, 17},
        {"2x2 sampling: three extra luma", cr2JpegHeader({{0xC4, table1}, {0xC3, cr2Sof(15, 10, 64, 3, 0x22)}, {0xDA, cr2Sos(3, 0)}}),
         true, 15, 32, 6, 3, 17},
        {"point transform 2 at 14 bits", cr2JpegHeader({{0xC4, table1}, {0xC3, cr2Sof(14, 10, 64, 2, 0x11)}, {0xDA, cr2Sos(2, 2)}}),
         true, 12, 64, 2, 0, 17},
        {"the later DHT wins", cr2JpegHeader({{0xC4, table1}, {0xC4, table2}, {0xC3, cr2Sof(14, 10, 64, 2, 0x11)}, {0xDA, cr2Sos(2, 0)}}),
         true, 14, 64, 2, 0, 18},
        {"no scan", cr2JpegHeader({{0xC4, table1}, {0xC3, cr2Sof(14, 10, 64, 2, 0x11)}}) + QByteArray("\x12\x34", 2), false, 14,
         64, 2, 0, 17},
        {"short frame", cr2JpegHeader({{0xC3, QByteArray(5, '\x0E')}, {0xDA, cr2Sos(2, 0)}}), false, 0, 0, 0, 0, 0},
        {"short scan", cr2JpegHeader({{0xC3, cr2Sof(14, 10, 64, 2, 0x11)}, {0xDA, QByteArray(3, '\x02')}}), false, 14, 64, 2, 0, 0},
        {"no start of image", QByteArray("\xFF\xD9\xFF\xDA", 4), false, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        QByteArray data = cr2LayoutFile();
        const int at = data.size();
        data.append(c.header);
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        Cr2FileStruct cr2(&buffer);
        ASSERT_TRUE(cr2.Seek((unsigned long long)at));
        EXPECT_EQ(cr2.ReadHeader(), c.result) << c.name;
        EXPECT_EQ(cr2.isLittleEndian(), true) << c.name; // the byte order is back
        EXPECT_EQ(cr2.JpegPrecision, c.precision) << c.name;
        EXPECT_EQ(cr2.JpegWidth, c.width) << c.name;
        EXPECT_EQ(cr2.JpegComponents, c.components) << c.name;
        EXPECT_EQ(cr2.JpegExtraLuma, c.extraLuma) << c.name;
        EXPECT_EQ(int(cr2.HuffmanTables.size()), c.dhtSize) << c.name;
    }
    // A header of endless empty segments ends after 256 of them.
    QByteArray endless("\xFF\xD8", 2);
    for (int i = 0; i < 400; ++i)
        endless.append(QByteArray("\xFF\xE1\x00\x02", 4));
    QByteArray data = cr2LayoutFile();
    const int at = data.size();
    data.append(endless);
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    Cr2FileStruct cr2(&buffer);
    ASSERT_TRUE(cr2.Seek((unsigned long long)at));
    EXPECT_FALSE(cr2.ReadHeader());
}

TEST(Cr2Layout, LensBorderAndNameTables)
{
    using Lens = QList<float>;
    EXPECT_EQ(CanonLensType(1), (Lens{50, 50, 1.8f, 1.8f}));
    EXPECT_EQ(CanonLensType(7), (Lens{100, 300, 5.6f, 5.6f}));
    EXPECT_EQ(CanonLensType(8), CanonLensType(7));
    for (unsigned id : {251u, 252u, 253u})
        EXPECT_EQ(CanonLensType(id), (Lens{70, 200, 2.8f, 2.8f})) << id;
    EXPECT_EQ(CanonLensType(490), (Lens{8, 15, 4, 4}));
    EXPECT_EQ(CanonLensType(4148), (Lens{55, 250, 4, 5.6f}));
    for (unsigned id : {0u, 12u, 255u, 497u, 506u, 4149u, 0xFFFFFFFFu})
        EXPECT_TRUE(CanonLensType(id).isEmpty()) << id;
    int count = 0;
    for (unsigned id = 0; id < 5000; ++id)
        count += CanonLensType(id).isEmpty() ? 0 : 1;
    EXPECT_EQ(count, 184);

    EXPECT_EQ(CanonBorders::Left(0x02460000, 100), 0u);     // 100 - 152, clamped
    EXPECT_EQ(CanonBorders::Right(0x02460000, 77), 0u);     // fixed 0
    EXPECT_EQ(CanonBorders::Top(0x03640000, 3), 50u);       // fixed 50
    EXPECT_EQ(CanonBorders::Right(0x80000190, 0), 0u);      // R - 10 of 0
    EXPECT_EQ(CanonBorders::Bottom(0x80000190, 99), 4u);
    EXPECT_EQ(CanonBorders::Left(0x12345678, -7), 0u);      // a model without a row, negative
    EXPECT_EQ(CanonBorders::Left(0x12345678, 33), 33u);
    EXPECT_EQ(CanonBorders::PatternWord(0), 0x94949494u);
    EXPECT_EQ(CanonBorders::PatternWord(0x80000218), 0x49494949u);
    EXPECT_EQ(CanonBorders::PatternCodes(0x94949494u).left(4), QByteArray("\x00\x01\x01\x02", 4));
    EXPECT_EQ(CanonBorders::PatternCodes(0x49494949u).left(4), QByteArray("\x01\x02\x00\x01", 4));

    EXPECT_EQ(CanonMakerNoteTagName(0x0010), QByteArray("ModelID"));
    EXPECT_EQ(CanonMakerNoteTagName(0x00A9), QByteArray("ColorBalance"));
    EXPECT_EQ(CanonMakerNoteTagName(0x4001), QByteArray("ColorBalance"));
    EXPECT_EQ(CanonMakerNoteTagName(0x00E0), QByteArray("SensorInfo"));
    EXPECT_EQ(CanonMakerNoteTagName(0x4003), QByteArray("ColorInfo"));
    EXPECT_EQ(CanonMakerNoteTagName(0x0011), QByteArray("Unknown (17)"));
    EXPECT_EQ(CanonMakerNoteTagName(0x4002), QByteArray("Unknown (16386)"));
    EXPECT_EQ(CanonMakerNoteTagName(0x00B5), QByteArray("Unknown (181)"));
}

TEST(Cr2Layout, WhiteBalanceLayoutsOfTheMakerNote)
{
    std::vector<unsigned> cwb(80);
    for (unsigned i = 0; i < cwb.size(); ++i)
        cwb[i] = 500 + 10 * i;
    auto balance = [](int count, int k, const unsigned (&v)[4], int tempAt, unsigned temp) {
        std::vector<unsigned> w(std::size_t(count), 0);
        for (int i = 0; i < 4; ++i)
            if (k + i < count)
                w[std::size_t(k + i)] = v[i];
        if (tempAt < count)
            w[std::size_t(tempAt)] = temp;
        return w;
    };
    const unsigned levels[4] = {2000, 1000, 1000, 1600};
    const unsigned noRed[4] = {0, 1000, 1000, 1600};
    struct Case {
        const char* name;
        std::vector<unsigned> colour; // empty: no ColorBalance
        std::vector<std::uint32_t> cameraWb;
        unsigned whiteBalance;
        double n0, n2;
        unsigned temperature;
    } cases[] = {
        {"582 words", balance(582, 25, levels, 29, 4800), {}, 0, 0.5, 1000.0 / 1600, 4800},
        {"582 words, zero red", balance(582, 25, noRed, 29, 4800), {}, 0, 1, 1, 4800},
        {"653 words", balance(653, 34, levels, 0, 0), {}, 0, 0.5, 1000.0 / 1600, 0},
        {"2560 words", balance(2560, 71, levels, 0, 0), {}, 0, 0.5, 1000.0 / 1600, 0},
        {"132 words", balance(132, 63, levels, 0, 0), {}, 0, 0.5, 1000.0 / 1600, 0},
        {"131 words", balance(131, 63, levels, 0, 0), {}, 0, 1, 1, 0},
        {"camera white balance, setting 5", {}, {cwb.begin(), cwb.end()}, 5, double(cwb[58]) / cwb[59],
         double(cwb[61]) / cwb[60], 0},
        {"camera white balance, setting 20", {}, {cwb.begin(), cwb.end()}, 20, double(cwb[2]) / cwb[3],
         double(cwb[5]) / cwb[4], 0},
        // (A colour balance too short to use is said and developed
        // without, as a file without it: the camera white balance.)
        {"both: a short colour balance, the camera white balance", balance(131, 63, levels, 0, 0),
         {cwb.begin(), cwb.end()}, 5, double(cwb[58]) / cwb[59], double(cwb[61]) / cwb[60], 0},
    };
    for (const Case& c : cases) {
        Cr2Options o;
        o.colorBalance = !c.colour.empty();
        o.colorBalanceValues = c.colour;
        o.cameraWhiteBalance = c.cameraWb;
        o.whiteBalance = c.whiteBalance;
        const QByteArray file = cr2LayoutFile(o);
        QBuffer buffer;
        buffer.setData(file);
        buffer.open(QIODevice::ReadOnly);
        Cr2FileStruct cr2(&buffer);
        PContainerNode root;
        ASSERT_TRUE(cr2.ReadMetaData(root)) << c.name;
        EXPECT_NEAR(cr2.AsShotNeutral[0], c.n0, 1e-6) << c.name;
        EXPECT_EQ(cr2.AsShotNeutral[1], 1.0) << c.name;
        EXPECT_NEAR(cr2.AsShotNeutral[2], c.n2, 1e-6) << c.name;
        EXPECT_EQ(cr2.ColorTempAsShot, c.temperature) << c.name;
    }
}

TEST(Cr2Layout, DamagedFilesAreRefusedClearly)
{
    auto patchAfter = [](QByteArray data, const QByteArray& marker, int offset, const QByteArray& bytes) {
        const int at = data.indexOf(marker, 16);
        if (at >= 0)
            data.replace(at + offset, bytes.size(), bytes);
        return data;
    };
    const QByteArray good = cr2LayoutFile();
    ASSERT_TRUE(cr2Loads(good));
    Cr2Options wrongSlices;
    wrongSlices.slices = {2, 96, 50};
    Cr2Options marginsTooWide;
    marginsTooWide.leftBorder = 300;
    Cr2Options noRightRoom;
    noRightRoom.slices = {1, 248, 8};
    noRightRoom.rightBorder = 200;
    Cr2Options tiny;
    tiny.rawWidth = 42;
    tiny.rawHeight = 12;
    tiny.rightBorder = 41;
    tiny.bottomBorder = 11;
    struct Case {
        const char* name;
        QByteArray file;
    } cases[] = {
        {"slices that do not make up the rows", cr2LayoutFile(wrongSlices)},
        {"margins wider than the sensor", cr2LayoutFile(marginsTooWide)},
        {"last slice inside the right margin", cr2LayoutFile(noRightRoom)},
        {"a visible area of one column", cr2LayoutFile(tiny)},
        {"frame segment too short", patchAfter(good, QByteArray("\xFF\xC3", 2), 2, QByteArray("\x00\x05", 2))},
        {"no Huffman tables", patchAfter(good, QByteArray("\xFF\xC4", 2), 1, QByteArray("\xE1", 1))},
        {"entropy data damaged", patchAfter(good, QByteArray("\xFF\xDA", 2), 14, QByteArray(600, '\xFF'))},
        {"cut after the raw stream", good.left(good.indexOf(QByteArray("\xFF\xD9", 2)) + 2)},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_FALSE(cr2Loads(c.file, &error)) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
    }
    // A maker-note count beyond the file is a note cut short: the entries
    // past the cut (the sensor's margins, the white balance among them)
    // are lost, so the file is refused naming the note. (The maker note
    // follows the 144 bytes of the IFD2 strip.)
    QString error;
    EXPECT_FALSE(cr2Loads(patchAfter(good, QByteArray(144, 'd'), 144, QByteArray("\xFF\xFF", 2)), &error));
    EXPECT_EQ(error, QString("Damaged file! The directory MakerNote runs past the end of the file."));
    // Random damage anywhere never crashes.
    std::mt19937 g(5);
    for (int i = 0; i < 200; ++i) {
        QByteArray d = good;
        std::uniform_int_distribution<int> pos(0, d.size() - 1);
        for (int k = 0; k < 8; ++k)
            d[pos(g)] = char(g());
        cr2Loads(d);
    }
}

TEST(Cr2Layout, MarginsPatternAndBlackMaskOfTheMakerNote)
{
    struct Case {
        const char* name;
        unsigned modelId;
        int left, top, right, bottom; // SensorInfo borders
        int maskLeft;
        unsigned cropLeft, cropTop, cropRight, cropBottom;
        int blackLeft, blackRight;
        const char* pattern; // first two rows of the moved pattern
    } cases[] = {
        // A model without a row: the stated margins, red first, moved by
        // the crop origin (1, 1): rows 2 1 / 1 0.
        {"unknown model at (1, 1)", 0x12345678, 1, 1, 250, 160, 2, 1, 1, 5, 7, 2, 36, "\x02\x01\x01\x00"},
        // 40D: red first, moved by an odd top (7): rows 1 2 / 0 1.
        {"EOS 40D", 0x80000190, 40, 12, 251, 165, 2, 30, 7, 0, 4, 2, 36, "\x01\x02\x00\x01"},
        // 5D Mark II: green and blue first, moved by 7: rows 0 1 / 1 2.
        {"EOS 5D Mark II", 0x80000218, 40, 12, 251, 165, 2, 30, 7, 0, 0, 2, 36, "\x00\x01\x01\x02"},
        // A black-mask border of 0: left half the crop, right 3 beyond.
        // (an odd left of 85: columns exchanged, rows 1 0 / 2 1)
        {"mask fallback", 0x12345678, 85, 12, 251, 165, 0, 85, 12, 4, 2, 42, 45, "\x01\x00\x02\x01"},
        // ... but never for the 1D Mark IV (crop 75, 7; green and blue first,
        // moved by (1, 1): rows 1 0 / 2 1).
        {"1D Mark IV keeps its mask", 0x80000281, 85, 12, 251, 165, 0, 75, 7, 0, 0, 0, 36, "\x01\x00\x02\x01"},
    };
    for (const Case& c : cases) {
        Cr2Options o;
        o.modelId = c.modelId;
        o.leftBorder = c.left;
        o.topBorder = c.top;
        o.rightBorder = c.right;
        o.bottomBorder = c.bottom;
        o.maskLeft = c.maskLeft;
        const QByteArray file = cr2LayoutFile(o);
        QBuffer buffer;
        buffer.setData(file);
        buffer.open(QIODevice::ReadOnly);
        Cr2FileStruct cr2(&buffer);
        PContainerNode root;
        ASSERT_TRUE(cr2.ReadMetaData(root)) << c.name;
        EXPECT_EQ(cr2.LeftMargin, c.cropLeft) << c.name;
        EXPECT_EQ(cr2.TopMargin, c.cropTop) << c.name;
        EXPECT_EQ(cr2.RightMargin, c.cropRight) << c.name;
        EXPECT_EQ(cr2.BottomMargin, c.cropBottom) << c.name;
        EXPECT_EQ(cr2.ActiveWidth, int(256 - c.cropLeft - c.cropRight)) << c.name;
        EXPECT_EQ(cr2.ActiveHeight, int(168 - c.cropTop - c.cropBottom)) << c.name;
        EXPECT_EQ(cr2.BlackMaskLeft, c.blackLeft) << c.name;
        EXPECT_EQ(cr2.BlackMaskRight, c.blackRight) << c.name;
        EXPECT_EQ(cr2.CFAPattern.left(4), QByteArray(c.pattern, 4)) << c.name;
        EXPECT_EQ(cr2.CFAPattern.size(), 16) << c.name;
    }
}

TEST(Cr2Layout, AMakerNoteCutShortKeepsTheEntriesBeforeTheCut)
{
    // A maker note of three whole entries (model id, camera information,
    // image type) whose count says three, then five: the file ends after
    // the third entry. The entries read before the cut stay in the tree;
    // the steps after the entries (the camera orientation) do not run.
    auto le16 = [](QByteArray& b, unsigned v) { b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
    auto le32 = [&](QByteArray& b, std::uint32_t v) {
        le16(b, v & 0xFFFF);
        le16(b, v >> 16);
    };
    auto entry = [&](QByteArray& b, unsigned tag, unsigned type, std::uint32_t count, const QByteArray& field) {
        le16(b, tag);
        le16(b, type);
        le32(b, count);
        b.append(field.leftJustified(4, '\0', true));
    };
    QByteArray modelId;
    le32(modelId, 0x80000169u);
    for (const unsigned count : {3u, 5u}) {
        SCOPED_TRACE(count);
        QByteArray file("II\x2A\x00\x08\x00\x00\x00", 8);
        le16(file, count);
        entry(file, 0x0010, 4, 1, modelId);
        entry(file, 0x000D, 7, 4, QByteArray("\x01\x02\x03\x04", 4));
        entry(file, 0x0006, 2, 4, QByteArray("40D\0", 4));
        QBuffer buffer;
        buffer.setData(file);
        buffer.open(QIODevice::ReadOnly);
        Cr2FileStruct cr2(&buffer);
        cr2.ReadFormat();
        PContainerNode root;
        cr2.ReadMakerNote(root, 8, 0);
        const PContainerNode note = root.FindContainer("/TMP/MakerNote");
        ASSERT_FALSE(note.IsEmpty());
        EXPECT_EQ(note.GetDataNode("ModelID").GetUIntValue(0), 0x80000169u);
        const PDataNode type = note.GetDataNode(CanonMakerNoteTagName(0x0006));
        ASSERT_GT(type.ValueCount(), 0);
        EXPECT_EQ(type.GetByteArrayValue(0).left(3), QByteArray("40D"));
        // The camera information block is held, never stored; its byte at
        // 0x30 (a block of 4 bytes has none: 0) only when every entry was read.
        EXPECT_EQ(note.GetDataNode(CanonMakerNoteTagName(0x000D)).ValueCount(), 0);
        const PContainerNode info = note.GetSubContainer("CameraInfo");
        if (count == 3) {
            ASSERT_FALSE(info.IsEmpty());
            EXPECT_EQ(info.GetDataNode("CameraOrientation").GetUIntValue(0), 0u);
            EXPECT_GT(info.GetDataNode("CameraOrientation").ValueCount(), 0);
        } else {
            EXPECT_TRUE(info.IsEmpty());
        }
        // The read position is where it was.
        EXPECT_EQ(cr2.Position(), 2u);
    }
}
