// The Panasonic RW2 reader against generated files: every codec decodes to
// the generator's mosaic and to what dcraw and LibRaw read from the same
// files; black and white-balance levels as exiftool and LibRaw read them;
// the container's rules (patterns, margins, strips), previews, matrices and
// the refusal of damaged files.

#include "document/fileformat/formats/rw2/FileFormatRw2.h"
#include "document/fileformat/formats/rw2/Rw2FileStruct.h"
#include "document/fileformat/formats/tests/CameraRawTestSupport.h"
#include "document/fileformat/formats/tests/CameraRawWriter.h"
#include "document/fileformat/formats/tests/HostConvert.h"

#include <QBuffer>
#include <QProcess>
#include <QRegularExpression>

#include <memory>
#include <string>
#include <vector>

namespace Rw2ReaderTests {

using namespace CameraRawTests;
using CameraRawTesting::Rw2Options;
using CameraRawTesting::WriteRw2;

namespace {

struct Rw2Case {
    const char* name;
    Rw2Options o;
};

std::vector<Rw2Case> rw2CodecCases()
{
    std::vector<Rw2Case> cases;
    Rw2Options blocks; // CompressionParam 4: blocks split at 0x2008
    cases.push_back({"blocks split at 0x2008", blocks});
    Rw2Options packed;
    packed.compressionParam = 2;
    packed.width = 400;
    packed.height = 60;
    cases.push_back({"packed 12-bit", packed});
    Rw2Options unpacked;
    unpacked.compression = 1;
    unpacked.compressionParam = -1;
    unpacked.width = 200;
    unpacked.height = 50;
    unpacked.bits = 16;
    cases.push_back({"16-bit words", unpacked});
    Rw2Options big = unpacked;
    big.bigEndian = true;
    big.topBorder = 2;
    big.leftBorder = 4;
    big.imageWidth = 190;
    big.imageHeight = 44;
    cases.push_back({"16-bit words, big-endian, borders", big});
    return cases;
}

struct Rw2Read {
    bool ok = false;
    std::vector<unsigned short> mosaic;
    unsigned width = 0, height = 0, left = 0, top = 0;
};

Rw2Read readRw2Active(const QString& path)
{
    Rw2Read r;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    Rw2FileStruct rw2(&f);
    PContainerNode root;
    if (!rw2.ReadMetaData(root))
        return r;
    rw2.SetCodec();
    PixelPlane plane;
    rw2.ReadImage(plane, nullptr);
    r.ok = true;
    r.width = rw2.Width;
    r.height = rw2.Height;
    r.left = rw2.LeftMargin;
    r.top = rw2.TopMargin;
    r.mosaic = MosaicOf(plane, rw2.CFAPattern);
    return r;
}

// The active area of the generator's stored samples.
std::vector<unsigned short> cropRw2(const std::vector<unsigned short>& s, int stride, const Rw2Read& r)
{
    std::vector<unsigned short> out;
    for (unsigned y = 0; y < r.height; ++y)
        for (unsigned x = 0; x < r.width; ++x)
            out.push_back(s[std::size_t(y + r.top) * stride + x + r.left]);
    return out;
}

} // namespace

TEST(Rw2Reader, SensorDataEqualsTheGeneratorDcrawAndLibRaw)
{
    ASSERT_TRUE(toolsPresent({kDcraw, kUnprocessedRaw}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    unsigned seed = 1;
    for (const Rw2Case& c : rw2CodecCases()) {
        std::vector<unsigned short> s = TestMosaic(c.o.width, c.o.height, c.o.bits, ++seed);
        const QString path = WriteFile(dir->path(), QString("case%1.rw2").arg(seed), WriteRw2(s, c.o));
        const Rw2Read r = readRw2Active(path);
        ASSERT_TRUE(r.ok) << c.name;
        EXPECT_EQ(r.mosaic, cropRw2(s, c.o.width, r)) << c.name;
        EXPECT_TRUE(SameArea(r.mosaic, int(r.width), int(r.height), DcrawStored(path), int(r.left), int(r.top)))
            << c.name << " dcraw";
        EXPECT_TRUE(SameArea(r.mosaic, int(r.width), int(r.height), LibRawStored(path), int(r.left), int(r.top)))
            << c.name << " LibRaw";
    }
}

namespace {

std::vector<unsigned char> sampleRw2(Rw2Options o = Rw2Options(), unsigned seed = 3)
{
    std::vector<unsigned short> s = TestMosaic(o.width, o.height, o.bits, seed);
    return WriteRw2(s, o);
}

struct Rw2Opened {
    QByteArray bytes;
    QBuffer buffer;
    std::unique_ptr<Rw2FileStruct> rw2;
    PContainerNode root;
    bool read = false;
};

std::unique_ptr<Rw2Opened> openRw2(const std::vector<unsigned char>& file)
{
    std::unique_ptr<Rw2Opened> o(new Rw2Opened);
    o->bytes = Bytes(file);
    o->buffer.setData(o->bytes);
    o->buffer.open(QIODevice::ReadOnly);
    o->rw2.reset(new Rw2FileStruct(&o->buffer));
    o->read = o->rw2->ReadMetaData(o->root);
    return o;
}

// "name: value" lines of a tool's output by name.
QString toolField(const QByteArray& text, const QString& name)
{
    const QRegularExpression re(QStringLiteral("^\\s*") + QRegularExpression::escape(name) +
                                    QStringLiteral("\\s*:\\s*(.*)$"),
                                QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = re.match(QString::fromLatin1(text));
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

} // namespace

TEST(Rw2Reader, BlackAndWhiteBalanceLevelsEqualExiftoolAndLibRaw)
{
    ASSERT_TRUE(toolsPresent({kExiftool, kRawIdentify}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    Rw2Options o;
    o.black = {128, 130, 126};
    o.wb = {466, 256, 364};
    const QString path = WriteFile(dir->path(), "levels.rw2", sampleRw2(o));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    Rw2FileStruct rw2(&f);
    PContainerNode root;
    ASSERT_TRUE(rw2.ReadMetaData(root));
    // exiftool: the stored levels; ours carry the camera's +15.
    bool ok = false;
    const QByteArray exif = runTool(kExiftool, {"-s", path}, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(rw2.BlackLevel.size(), 3u);
    EXPECT_EQ(rw2.BlackLevel[0], toolField(exif, "BlackLevelRed").toUInt() + 15);
    EXPECT_EQ(rw2.BlackLevel[1], toolField(exif, "BlackLevelGreen").toUInt() + 15);
    EXPECT_EQ(rw2.BlackLevel[2], toolField(exif, "BlackLevelBlue").toUInt() + 15);
    EXPECT_NEAR(rw2.WhiteBalance[0], toolField(exif, "RedBalance").toDouble(), 1e-6);
    EXPECT_NEAR(rw2.WhiteBalance[2], toolField(exif, "BlueBalance").toDouble(), 1e-6);
    EXPECT_EQ(rw2.WhiteBalance[1], 1.0f);
    // LibRaw: black + per-colour black (R, G, B, G), the as-shot levels.
    const QByteArray ident = runTool(kRawIdentify, {"-v", path}, &ok);
    ASSERT_TRUE(ok);
    const unsigned black = toolField(ident, "black").toUInt();
    const QStringList cblack = toolField(ident, "cblack[0 .. 3]").split(' ', Qt::SkipEmptyParts);
    ASSERT_GE(cblack.size(), 3);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(rw2.BlackLevel[std::size_t(c)], black + cblack[c].toUInt()) << c;
    const int at = ident.indexOf("As shot");
    ASSERT_GE(at, 0);
    const QStringList shot = QString::fromLatin1(ident.mid(at + 7, 40)).simplified().split(' ');
    ASSERT_GE(shot.size(), 3);
    EXPECT_FLOAT_EQ(rw2.WhiteBalance[0], shot[0].toFloat() / shot[1].toFloat());
    EXPECT_FLOAT_EQ(rw2.WhiteBalance[2], shot[2].toFloat() / shot[1].toFloat());
    EXPECT_DOUBLE_EQ(rw2.AsShotNeutral[0], 1.0 / double(rw2.WhiteBalance[0]));
    EXPECT_EQ(rw2.WhiteLevel, 4095);
    EXPECT_EQ(rw2.ISO, 200u);
}

TEST(Rw2Reader, ContainerRules)
{
    // The pattern word of "CFAPattern", before and after the cropRw2 origin.
    struct {
        int filters, top;
        const char* pattern; // the first 2 x 2 cell, row by row
    } patterns[] = {{1, 0, "0112"}, {2, 0, "1021"}, {3, 0, "1201"}, {4, 0, "2110"}, {7, 0, "1021"}, {2, 1, "2110"}};
    for (const auto& p : patterns) {
        Rw2Options o;
        o.compression = 1;
        o.compressionParam = -1;
        o.width = 64;
        o.height = 32;
        o.filters = p.filters;
        o.topBorder = p.top;
        auto f = openRw2(sampleRw2(o));
        ASSERT_TRUE(f->read);
        ASSERT_EQ(f->rw2->CFAPattern.size(), 16);
        QByteArray cell;
        for (int i = 0; i < 4; ++i)
            cell.append(char('0' + f->rw2->CFAPattern[i]));
        EXPECT_EQ(cell.toStdString(), p.pattern) << p.filters << " top " << p.top;
        for (int i = 4; i < 16; ++i)
            EXPECT_EQ(f->rw2->CFAPattern[i], f->rw2->CFAPattern[i % 4]);
    }
    // Compression codes and their codecs; borders clamped; strips.
    {
        Rw2Options o;
        o.compressionParam = 2;
        o.width = 400;
        o.height = 60;
        auto f = openRw2(sampleRw2(o));
        EXPECT_EQ(f->rw2->CompressionCode, 343162u);
    }
    {
        Rw2Options o;
        o.compression = 1;
        o.compressionParam = -1;
        o.width = 64;
        o.height = 32;
        o.imageWidth = 500; // beyond the sensor: no right margin
        o.rawDataOffsetOnly = true;
        auto f = openRw2(sampleRw2(o));
        ASSERT_TRUE(f->read);
        EXPECT_EQ(f->rw2->CompressionCode, 10u);
        EXPECT_EQ(f->rw2->LeftMargin, 0u);
        EXPECT_EQ(f->rw2->RightMargin, 0u);
        EXPECT_EQ(f->rw2->Width, 64u);
        ASSERT_EQ(f->rw2->StripOffsets.size(), 1u);
        EXPECT_NE(f->rw2->StripOffsets[0], 0xFFFFFFFFu); // "RawDataOffset" took over
        EXPECT_EQ(f->rw2->RowsPerStrip, 32u);
        // A left border at or beyond the sensor's width leaves nothing of
        // the crop: refused naming the border, its value and the widths it
        // may have (not "The image's size cannot be read").
        for (const int left : {64, 100}) {
            o.leftBorder = left;
            QByteArray bytes = Bytes(sampleRw2(o));
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            ImageInfoStruct info;
            Rw2FileStruct again(&buffer);
            try {
                again.GetImageInfo(info);
                ADD_FAILURE() << "a crop of nothing was read";
            } catch (const FileFormatError& e) {
                EXPECT_EQ(e.message().toStdString(), "Damaged file! The tag SensorLeftBorder holds " +
                                                         std::to_string(left) + ", outside 0 to 63.");
            }
        }
    }
    {
        // The model's own margins; two black levels are none.
        Rw2Options o;
        o.compression = 1;
        o.compressionParam = -1;
        o.width = 128;
        o.height = 32;
        o.model = " DMC-LX100 ";
        o.leftBorder = 6;
        o.topBorder = 2;
        o.black = {128, 130};
        o.wb = {466, 0, 364};
        auto f = openRw2(sampleRw2(o));
        ASSERT_TRUE(f->read);
        EXPECT_EQ(f->rw2->ModelId, 0x56B2F368u);
        EXPECT_EQ(f->rw2->LeftMargin, 0u);
        EXPECT_EQ(f->rw2->TopMargin, 0u);
        EXPECT_EQ(f->rw2->RightMargin, 16u);
        EXPECT_EQ(f->rw2->Width, 112u);
        EXPECT_TRUE(f->rw2->BlackLevel.empty());
        EXPECT_EQ(f->rw2->WhiteBalance[0], 1.0f); // green level 0: as it was
        EXPECT_EQ(f->rw2->AsShotNeutral, std::vector<double>({1.0, 1.0, 1.0}));
    }
    {
        // DMC-LX3: the right margin by the sensor width.
        Rw2Options o;
        o.compression = 1;
        o.compressionParam = -1;
        o.width = 4060;
        o.height = 4;
        o.model = "DMC-LX3";
        auto f = openRw2(sampleRw2(o));
        ASSERT_TRUE(f->read);
        EXPECT_EQ(f->rw2->RightMargin, 78u);
    }
}

TEST(Rw2Reader, MatricesEqualLibRawsForEveryModelOfTheTable)
{
    ASSERT_TRUE(toolsPresent({kRawIdentify}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const char* models[] = {"DMC-FZ50", "DMC-LX2",  "DMC-GH3",  "DMC-L1",   "DMC-G7",    "DMC-G3",   "DMC-G10",
                            "DMC-FZ28", "DMC-L10",  "DMC-G2",   "DMC-G6",   "DMC-FZ30",  "DMC-GF1",  "DMC-GH2",
                            "DMC-GF5",  "DMC-LX100", "DMC-LF1", "DMC-FZ38", "DMC-LX7",   "DMC-LX3",  "DMC-FZ18",
                            "DMC-FZ1000", "DMC-GX7", "DMC-FZ45", "DMC-GX1", "DMC-LX5",   "DMC-GM1",  "DMC-FZ200",
                            "DMC-CM1",  "DMC-GM5",  "DMC-FZ100", "DMC-GF7", "DMC-GH4",   "DMC-GF3",  "DMC-GF2",
                            "DMC-FZ150", "DMC-TZ70", "DMC-GH1", "DMC-FZ8",  "DMC-GF6",   "DMC-G1",   "DMC-G5",
                            "DMC-TZ60"};
    int k = 0;
    for (const char* model : models) {
        Rw2Options o;
        o.model = model;
        o.width = 448; // the sensor size of no model: nothing cropped by the model tables
        o.height = 32;
        const QString path = WriteFile(dir->path(), QString("m%1.rw2").arg(++k), sampleRw2(o));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        Rw2FileStruct rw2(&f);
        PContainerNode root;
        ASSERT_TRUE(rw2.ReadMetaData(root));
        rw2.SetMatrix();
        ASSERT_EQ(rw2.ColorMatrix2.width, 3);
        ASSERT_EQ(rw2.ColorMatrix2.height, 3);
        bool ok = false;
        const QByteArray ident = runTool(kRawIdentify, {"-v", path}, &ok);
        ASSERT_TRUE(ok) << model;
        const int at = ident.indexOf("XYZ->CamRGB matrix:");
        ASSERT_GE(at, 0) << model;
        const QStringList values =
            QString::fromLatin1(ident.mid(at + 19)).simplified().split(' ').mid(0, 9);
        ASSERT_EQ(values.size(), 9) << model;
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(rw2.ColorMatrix2(i % 3, i / 3), values[i].toDouble(), 0.5e-4) << model << " " << i;
    }
    // Any other model, and none: the default, the same for both.
    for (const char* model : {"DMC-XYZ", ""}) {
        Rw2Options o;
        o.model = model;
        auto f = openRw2(sampleRw2(o));
        ASSERT_TRUE(f->read);
        f->rw2->SetMatrix();
        EXPECT_NEAR(f->rw2->ColorMatrix1(0, 0), 1.9627, 1e-12);
        EXPECT_NEAR(f->rw2->ColorMatrix1(2, 2), 1.3492, 1e-12);
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(f->rw2->ColorMatrix1(i % 3, i / 3), f->rw2->ColorMatrix2(i % 3, i / 3));
    }
    // DMC-LX100 keeps its own 2850 K matrix.
    Rw2Options o;
    o.model = "DMC-LX100";
    auto f = openRw2(sampleRw2(o));
    f->rw2->SetMatrix();
    EXPECT_NEAR(f->rw2->ColorMatrix1(0, 0), 0.9867, 1e-12);
    EXPECT_NEAR(f->rw2->ColorMatrix1(1, 2), 0.1410, 1e-12); // row 2, column 1
}

namespace {

// Small files of every codec and layout: the fuzz target's seeds.
std::vector<std::pair<QString, std::vector<unsigned char>>> rw2SeedFiles()
{
    std::vector<std::pair<QString, std::vector<unsigned char>>> seeds;
    auto add = [&seeds](const QString& name, Rw2Options o) { seeds.push_back({name, sampleRw2(o, 7)}); };
    Rw2Options blocks;
    blocks.width = 224; // one block
    blocks.height = 64;
    add("blocks-2008.rw2", blocks);
    blocks.compressionParam = 3;
    blocks.orientation = 6;
    add("blocks-nosplit.rw2", blocks);
    Rw2Options packed;
    packed.compressionParam = 2;
    packed.width = 40;
    packed.height = 20;
    add("packed.rw2", packed);
    Rw2Options words;
    words.compression = 1;
    words.compressionParam = -1;
    words.width = 36;
    words.height = 24;
    words.bits = 16;
    words.topBorder = 2;
    words.leftBorder = 2;
    words.imageWidth = 30;
    words.imageHeight = 20;
    add("words.rw2", words);
    words.bigEndian = true;
    words.filters = 4;
    words.rawDataOffsetOnly = true;
    add("words-be.rw2", words);
    words.bigEndian = false;
    words.model = "DMC-LX100";
    words.width = 64;
    add("lx100.rw2", words);
    return seeds;
}

} // namespace

// The fuzz seeds load; with CORVANTA_RW2_SEEDS=<folder> they are written
// there (document/fileformat/formats/rw2/fuzz/corpus holds them).
TEST(Rw2Reader, FuzzSeedsLoad)
{
    const QString out = qEnvironmentVariable("CORVANTA_RW2_SEEDS");
    for (const auto& seed : rw2SeedFiles()) {
        QByteArray bytes = Bytes(seed.second);
        QBuffer buffer(&bytes);
        FileFormatRw2 format;
        PixelPlane plane;
        PixelPlane::ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        EXPECT_TRUE(format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr))
            << seed.first.toStdString() << ": " << format.ErrorText().toStdString();
        if (!out.isEmpty())
            WriteFile(out, seed.first, seed.second);
    }
}

// Blocks of the block codec are taken whole from the file: a file cut
// inside its second block (32 rows of 448 samples fill one block) is a
// damaged file, refused with "Damaged file!", not a picture whose lower
// half is black; so is one cut inside its first block. The whole file
// gives every row.
TEST(Rw2Reader, CutBlocksAreRefused)
{
    Rw2Options o; // 448 x 64: two blocks
    std::vector<unsigned short> s = TestMosaic(o.width, o.height, o.bits, 41);
    const std::vector<unsigned char> file = WriteRw2(s, o);
    const std::size_t dataStart = file.size() - 2 * 16384;
    {
        auto f = openRw2(file);
        ASSERT_TRUE(f->read);
        f->rw2->SetCodec();
        PixelPlane plane;
        f->rw2->ReadImage(plane, nullptr);
        ASSERT_EQ(plane.width(), 448);
        ASSERT_EQ(plane.height(), 64);
        EXPECT_TRUE(MosaicOf(plane, f->rw2->CFAPattern) == s);
    }
    {
        auto f = openRw2(std::vector<unsigned char>(file.begin(), file.begin() + std::ptrdiff_t(dataStart + 24576)));
        ASSERT_TRUE(f->read);
        try {
            f->rw2->SetCodec();
            PixelPlane plane;
            f->rw2->ReadImage(plane, nullptr);
            ADD_FAILURE() << "a file cut inside its second block was read";
        } catch (const FileFormatError& e) {
            // The file ends before the image is complete.
            EXPECT_EQ(e.message().toStdString(), "Read error!");
        }
    }
    for (const std::size_t keep : {std::size_t(10000), std::size_t(16384 + 100), std::size_t(2 * 16384 - 1)}) {
        QByteArray cut = Bytes(std::vector<unsigned char>(file.begin(), file.begin() + std::ptrdiff_t(dataStart + keep)));
        QBuffer buffer(&cut);
        FileFormatRw2 format;
        PixelPlane plane;
        PixelPlane::ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        EXPECT_FALSE(format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr)) << keep;
        EXPECT_EQ(format.ErrorText().toStdString(), "Read error!") << keep;
    }
}

// A file without the sensor's width or height is refused: the reader's
// defaults would make a picture of a few samples.
TEST(Rw2Reader, AFileWithoutTheSensorSizeIsRefused)
{
    for (const bool width : {false, true})
        for (const bool height : {false, true}) {
            Rw2Options o;
            o.sensorWidth = width;
            o.sensorHeight = height;
            std::vector<unsigned short> s = TestMosaic(o.width, o.height, o.bits, 43);
            QByteArray bytes = Bytes(WriteRw2(s, o));
            QBuffer buffer(&bytes);
            FileFormatRw2 format;
            PixelPlane plane;
            PixelPlane::ProfilePtr profile;
            shared_ptr<MetaData> metadata(new MetaData);
            const bool loaded = format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr);
            if (width && height) {
                EXPECT_TRUE(loaded) << format.ErrorText().toStdString();
                EXPECT_EQ(plane.width(), o.width);
            } else {
                EXPECT_FALSE(loaded) << width << height;
                EXPECT_EQ(format.ErrorText().toStdString(),
                          std::string("Damaged file! The tag ") + (width ? "SensorHeight" : "SensorWidth") +
                              " is missing.")
                    << width << height;
            }
        }
}

// The block codec and the packed rows hold 12-bit samples: a depth above
// that puts the white level where no sample reaches (at 16 bits the
// picture would have a sixteenth of its light) and is refused; 16-bit
// words are shifted to the depth the file gives, which holds them, up to
// 16 bits: a depth beyond (16001, whose low five bits would make a white
// level of 1) is refused for every codec, and so is a white level at or
// below a black level (the stored levels + 15), as dcraw and LibRaw refuse
// or read the same files.
TEST(Rw2Reader, ADepthAboveWhatItsCodecHoldsIsRefused)
{
    ASSERT_TRUE(toolsPresent({kDcraw, kUnprocessedRaw}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const struct {
        const char* name;
        int compression, compressionParam, width, height, bits, tagBits;
        std::vector<unsigned> black;
        const char* error; // empty: developed
        bool referencesRead;
        bool bigEndian = false;
    } cases[] = {
        {"blocks of 12 bits", 34316, 4, 448, 64, 12, -1, {128, 130, 126}, "", true},
        {"blocks tagged 13 bits", 34316, 4, 448, 64, 12, 13, {128, 130, 126},
         "Damaged file! The white level 8191 lies above the largest sample of 12 bits.", true},
        {"blocks tagged 14 bits", 34316, 4, 448, 64, 12, 14, {128, 130, 126},
         "Damaged file! The white level 16383 lies above the largest sample of 12 bits.", true},
        {"blocks tagged 16 bits", 34316, 3, 448, 64, 12, 16, {128, 130, 126},
         "Damaged file! The white level 65535 lies above the largest sample of 12 bits.", true},
        {"blocks tagged 16001 bits", 34316, 4, 448, 64, 12, 16001, {128, 130, 126},
         "Damaged file! A depth of 16001 bits lies above the 12 bits the samples hold.", true},
        {"packed rows tagged 16 bits", 34316, 2, 400, 60, 12, 16, {128, 130, 126},
         "Damaged file! The white level 65535 lies above the largest sample of 12 bits.", true},
        {"16-bit words of 16 bits", 1, -1, 200, 50, 16, -1, {128, 130, 126}, "", true},
        {"16-bit words tagged 17 bits", 1, -1, 200, 50, 16, 17, {128, 130, 126},
         "Damaged file! A depth of 17 bits lies above the 16 bits the samples hold.", false},
        {"16-bit words tagged 16001 bits", 1, -1, 200, 50, 16, 16001, {128, 130, 126},
         "Damaged file! A depth of 16001 bits lies above the 16 bits the samples hold.", false},
        {"16-bit words tagged 0 bits", 1, -1, 200, 50, 16, 0, {128, 130, 126},
         "Damaged file! The white level 0 is not above the black level 143.", true},
        {"16-bit words tagged 0 bits, no black levels", 1, -1, 200, 50, 16, 0, {},
         "Damaged file! The white level 0 is not above the black level 0.", true},
        // Without black-level tags the black is measured from the samples
        // (16 and more here): a white level at or below it is refused once
        // it is known. '~': the refusal's beginning (the measured black
        // follows). (16-bit words of a small depth hold samples of that
        // depth: their black is measured below their white.)
        {"blocks tagged 1 bit, no black levels", 34316, 4, 448, 64, 12, 1, {},
         "~Damaged file! The white level 1 is not above the black level ", true},
        {"blocks tagged 2 bits, no black levels", 34316, 4, 448, 64, 12, 2, {},
         "~Damaged file! The white level 3 is not above the black level ", true},
        {"blocks tagged 4 bits, no black levels", 34316, 4, 448, 64, 12, 4, {},
         "~Damaged file! The white level 15 is not above the black level ", true},
        {"packed rows tagged 4 bits, no black levels", 34316, 2, 400, 60, 12, 4, {},
         "~Damaged file! The white level 15 is not above the black level ", true},
        {"blocks tagged 4 bits, black levels given", 34316, 4, 448, 64, 12, 4, {0, 0, 0},
         "Damaged file! The white level 15 is not above the black level 15.", true},
        // White level 511 (9 bits) against black levels of 510, 511, 512.
        {"9 bits, a black level one below the white level", 1, -1, 200, 50, 9, -1, {495, 495, 495}, "", true},
        {"9 bits, a black level at the white level", 1, -1, 200, 50, 9, -1, {495, 496, 495},
         "Damaged file! The white level 511 is not above the black level 511.", true},
        {"9 bits, a black level above the white level", 1, -1, 200, 50, 9, -1, {497, 495, 495},
         "Damaged file! The white level 511 is not above the black level 512.", true},
        // The words hold a sample in their top bits: a depth of 8 bits or
        // less would take a byte or less of each (the references take
        // 8-bit samples for bytes and read none of these words; the
        // smaller depths they read as 12-bit samples).
        {"16-bit words tagged 1 bit, no black levels", 1, -1, 200, 50, 12, 1, {},
         "Damaged file! The depth 1 lies below the 9 bits the samples hold at least.", true},
        {"16-bit words tagged 2 bits, no black levels", 1, -1, 200, 50, 12, 2, {},
         "Damaged file! The depth 2 lies below the 9 bits the samples hold at least.", true},
        {"16-bit words tagged 4 bits, no black levels", 1, -1, 200, 50, 12, 4, {},
         "Damaged file! The depth 4 lies below the 9 bits the samples hold at least.", true},
        {"16-bit words of 8 bits", 1, -1, 200, 50, 8, -1, {239, 239, 239},
         "Damaged file! The depth 8 lies below the 9 bits the samples hold at least.", false},
        {"16-bit words tagged 8 bits, big-endian", 1, -1, 200, 50, 12, 8, {},
         "Damaged file! The depth 8 lies below the 9 bits the samples hold at least.", false, true},
        {"16-bit words of 9 bits, no black levels", 1, -1, 200, 50, 9, -1, {}, "", true},
        // A stored level of 65530 is 65545, not 9.
        {"a black level past 16 bits", 1, -1, 200, 50, 16, -1, {65530, 130, 126},
         "Damaged file! The white level 65535 is not above the black level 65545.", true},
    };
    int k = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rw2Options o;
        o.compression = c.compression;
        o.compressionParam = c.compressionParam;
        o.bigEndian = c.bigEndian;
        o.width = c.width;
        o.height = c.height;
        std::vector<unsigned short> s = TestMosaic(o.width, o.height, std::min(c.bits, 12), 47);
        o.bits = c.bits;
        o.tagBits = c.tagBits;
        o.black = c.black;
        const std::vector<unsigned char> file = WriteRw2(s, o);
        QByteArray bytes = Bytes(file);
        QBuffer buffer(&bytes);
        FileFormatRw2 format;
        PixelPlane plane;
        PixelPlane::ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        const bool loaded = format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr);
        if (*c.error == '~') {
            EXPECT_FALSE(loaded);
            EXPECT_EQ(format.ErrorText().toStdString().substr(0, std::strlen(c.error) - 1), c.error + 1);
        } else if (*c.error) {
            EXPECT_FALSE(loaded);
            EXPECT_EQ(format.ErrorText().toStdString(), c.error);
        } else {
            EXPECT_TRUE(loaded) << format.ErrorText().toStdString();
            EXPECT_EQ(plane.width(), o.width);
        }
        // The references: a depth past 16 bits is no file to either (a
        // depth of 0 both read, to a picture of no levels).
        const QString path = WriteFile(dir->path(), QString("depth%1.rw2").arg(++k), file);
        QProcess dcraw, libraw;
        dcraw.start(QString::fromLatin1(kDcraw), {"-E", "-4", "-t", "0", "-c", path});
        libraw.setWorkingDirectory(dir->path());
        libraw.start(QString::fromLatin1(kUnprocessedRaw), {path});
        ASSERT_TRUE(dcraw.waitForFinished(60000));
        ASSERT_TRUE(libraw.waitForFinished(60000));
        EXPECT_EQ(dcraw.exitCode() == 0 && !dcraw.readAllStandardOutput().isEmpty(), c.referencesRead) << "dcraw";
        EXPECT_EQ(libraw.exitCode() == 0 && QFileInfo::exists(path + ".pgm"), c.referencesRead) << "LibRaw";
    }
}

// The raw image's tags stored with no values (a count of 0, its field
// kept) are refused with the tag's name; the file as made develops.
TEST(Rw2Reader, TagsOfNoValuesAreRefused)
{
    const std::vector<unsigned char> sound = sampleRw2();
    auto load = [](const std::vector<unsigned char>& file) {
        QByteArray bytes = Bytes(file);
        QBuffer buffer(&bytes);
        FileFormatRw2 format;
        PixelPlane plane;
        PixelPlane::ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        return format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr) ? QString() : format.ErrorText();
    };
    ASSERT_EQ(load(sound), QString());
    const struct {
        int tag;
        const char* name;
    } cases[] = {
        {274, "Orientation"},       {0x0002, "SensorWidth"},     {0x0003, "SensorHeight"},
        {0x0004, "SensorTopBorder"}, {0x0005, "SensorLeftBorder"}, {0x0006, "SensorBottomBorder"},
        {0x0007, "SensorRightBorder"}, {0x0009, "CFAPattern"},         {0x000A, "BitsPerSample"},
        {0x000B, "Compression"},    {0x001C, "BlackLevelRed"},   {0x001D, "BlackLevelGreen"},
        {0x001E, "BlackLevelBlue"}, {0x0024, "WBRedLevel"},      {0x0025, "WBGreenLevel"},
        {0x0026, "WBBlueLevel"},    {0x002D, "CompressionParam"}, {0x0118, "RawDataOffset"},
        {273, "StripOffsets"},      {272, "Model"},
    };
    int refused = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> file = sound;
        if (ZeroTagCount(file, c.tag) < 1)
            continue; // (a tag this file does not store)
        ++refused;
        EXPECT_EQ(load(file), QStringLiteral("Damaged file! The tag %1 has no values.").arg(QLatin1String(c.name)));
        // Values past the end of the file, beyond it and across it: refused
        // with the tag's name, not dropped with the entries after them.
        for (const bool straddle : {false, true}) {
            std::vector<unsigned char> cut = sound;
            ASSERT_GE(PastEndTagValues(cut, c.tag, straddle), 1);
            EXPECT_EQ(load(cut), 
                      QStringLiteral("Damaged file! The values of the tag %1 lie past the end of the file.")
                          .arg(QLatin1String(c.name)))
                << straddle;
        }
    }
    EXPECT_GE(refused, 8);
    // A tag only reported keeps the file developing.
    for (const int tag : {282}) {
        std::vector<unsigned char> cut = sound;
        if (PastEndTagValues(cut, tag, true) >= 1) {
            EXPECT_EQ(load(cut), QString()) << tag;
        }
    }
}

} // namespace Rw2ReaderTests

namespace Rw2ReaderTests {

// An image of one stored row or column is refused with its size; one of
// two rows develops.
TEST(Rw2Reader, ImagesSmallerThanOneCellAreRefused)
{
    const struct {
        int width, height;
        const char* error; // empty: developed
    } cases[] = {
        {64, 1, "Damaged file! The image of 64 x 1 sites is smaller than 2 x 2."},
        {64, 2, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        Rw2Options o;
        o.width = c.width;
        o.height = c.height;
        QByteArray bytes = Bytes(sampleRw2(o));
        QBuffer buffer(&bytes);
        FileFormatRw2 format;
        PixelPlane plane;
        PixelPlane::ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        const bool loaded = format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr);
        EXPECT_EQ(loaded ? QString() : format.ErrorText(), QString::fromLatin1(c.error));
    }
}

} // namespace Rw2ReaderTests

namespace Rw2ReaderTests {

// Through the program a user runs, on RW2 files of 16-bit words made by
// tests/data/make-rw2-words.py (not the test writer), without black-level
// tags: a depth of 1 to 8 bits is refused with its reason, status 3 and
// nothing written; 9 bits (the bound) and 12 develop, to a picture that is
// not black. dcraw and LibRaw refuse 8 bits and read the others (taking
// the words' top 12 bits).
TEST(Rw2Reader, SmallDepthsOfWordsThroughTheProgram)
{
    ASSERT_TRUE(toolsPresent({kDcraw, kUnprocessedRaw, "/usr/bin/python3"}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const struct {
        int depth, valueBits;
        bool refused, referencesRead;
    } cases[] = {
        {1, 12, true, true}, {2, 12, true, true}, {4, 12, true, true}, {4, 4, true, true},
        {8, 8, true, false}, {8, 12, true, false}, {9, 9, false, true}, {12, 12, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.depth) + " bits, values of " + std::to_string(c.valueBits));
        const QString path = dir->path() + QString("/words-%1-%2.rw2").arg(c.depth).arg(c.valueBits);
        bool ok = false;
        runTool("/usr/bin/python3",
                {QStringLiteral(CORVANTA_TEST_DATA "/make-rw2-words.py"), path, QString::number(c.depth),
                 QString::number(c.valueBits)},
                &ok);
        ASSERT_TRUE(ok);
        const HostConvert r = hostConvert(path, dir->path() + "/out.png");
        if (c.refused) {
            EXPECT_EQ(r.status, 3);
            EXPECT_EQ(r.said.toStdString(),
                      QStringLiteral("corvanta-host: %1 is damaged: The depth %2 lies below the 9 bits the "
                                     "samples hold at least.\n")
                          .arg(path)
                          .arg(c.depth)
                          .toStdString());
            EXPECT_TRUE(r.written.isNull());
        } else {
            EXPECT_EQ(r.status, 0) << r.said.toStdString();
            EXPECT_EQ(r.said, QString());
            ASSERT_FALSE(r.written.isNull());
            // Not black: the mean of the picture's grey lies well above 0.
            const QImage grey = r.written.convertToFormat(QImage::Format_Grayscale8);
            double sum = 0;
            for (int y = 0; y < grey.height(); ++y)
                for (int x = 0; x < grey.width(); ++x)
                    sum += grey.constScanLine(y)[x];
            EXPECT_GT(sum / (grey.width() * grey.height()), 40.0);
        }
        QProcess dcraw, libraw;
        dcraw.start(QString::fromLatin1(kDcraw), {"-D", "-4", "-t", "0", "-c", path});
        libraw.setWorkingDirectory(dir->path());
        libraw.start(QString::fromLatin1(kUnprocessedRaw), {path});
        ASSERT_TRUE(dcraw.waitForFinished(60000));
        ASSERT_TRUE(libraw.waitForFinished(60000));
        EXPECT_EQ(dcraw.exitCode() == 0 && !dcraw.readAllStandardOutput().isEmpty(), c.referencesRead) << "dcraw";
        EXPECT_EQ(libraw.exitCode() == 0 && QFileInfo::exists(path + ".pgm"), c.referencesRead) << "LibRaw";
    }
}

} // namespace Rw2ReaderTests

namespace Rw2ReaderTests {

// The 16-bit words' depth is the baseline BitsPerSample (258) where the
// file gives one (the later of the two entries of that name, as the
// format's reading by name takes it, and as dcraw and LibRaw read the
// words), else Panasonic's own 0x000A: each pair with the two different
// (12 and 16, 16 and 12, 12 and 14, 14 and 12), the two alike, and the
// private one alone. The words are shifted by 16 minus that depth and the
// white level is the depth's; where dcraw and LibRaw read the words (a
// baseline depth above 12: they read 12 as packed rows) their samples are
// the words as stored. Without the baseline entry dcraw and LibRaw take
// 12 bits whatever 0x000A says (16-bit samples shifted by 4): the reader
// takes 0x000A, as the format's rule does.
TEST(Rw2Reader, TheWordsDepthIsTheBaselineOneWhereTheFileGivesIt)
{
    ASSERT_TRUE(toolsPresent({kDcraw, kUnprocessedRaw}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const struct {
        int privateBits, baselineBits; // -2: no baseline entry
        int stored;                    // the samples' depth the words hold, left-aligned
        int depth;                     // the depth read
        bool referencesRead;
    } cells[] = {
        {12, 16, 12, 16, true}, {16, 12, 12, 12, false}, {12, 14, 12, 14, true}, {14, 12, 14, 12, false},
        {14, 14, 14, 14, true}, {12, -2, 12, 12, true},  {16, -2, 16, 16, false},
    };
    unsigned seed = 40;
    for (const auto& c : cells) {
        SCOPED_TRACE(std::to_string(c.privateBits) + " / " + std::to_string(c.baselineBits));
        Rw2Options o;
        o.compression = 1;
        o.compressionParam = -1;
        o.width = 200;
        o.height = 50;
        o.bits = c.stored;
        o.tagBits = c.privateBits;
        o.baselineBits = c.baselineBits;
        std::vector<unsigned short> s = TestMosaic(o.width, o.height, o.bits, ++seed);
        const std::vector<unsigned char> file = WriteRw2(s, o);
        const QString path = WriteFile(dir->path(), QString("depth%1.rw2").arg(seed), file);
        const std::unique_ptr<Rw2Opened> opened = openRw2(file);
        ASSERT_TRUE(opened->read);
        EXPECT_EQ(opened->rw2->BitsPerSample, unsigned(c.depth));
        EXPECT_EQ(opened->rw2->WhiteLevel, (1u << c.depth) - 1);
        const Rw2Read r = readRw2Active(path);
        ASSERT_TRUE(r.ok);
        std::vector<unsigned short> expected, words;
        for (unsigned short v : s) {
            const unsigned word = unsigned(v) << (16 - c.stored);
            words.push_back(static_cast<unsigned short>(word));
            expected.push_back(static_cast<unsigned short>(word >> (16 - c.depth)));
        }
        EXPECT_EQ(r.mosaic, expected);
        if (c.referencesRead) {
            // (Without the baseline entry they shift the 12-bit words back
            // to the samples, as the reader does.)
            const std::vector<unsigned short>& theirs = c.baselineBits == -2 && c.stored == 12 ? expected : words;
            EXPECT_TRUE(SameArea(theirs, o.width, o.height, DcrawStored(path), 0, 0)) << "dcraw";
            EXPECT_TRUE(SameArea(theirs, o.width, o.height, LibRawStored(path), 0, 0)) << "LibRaw";
        }
    }
}

} // namespace Rw2ReaderTests

namespace Rw2ReaderTests {

// Two values dcraw reads otherwise, which give the sound file's picture:
// a SensorHeight (3) above the rows the data hold (rows below the picture,
// which the reader decodes only to count: dcraw, reading the whole raw,
// runs out) and a RawDataOffset (280) other than the StripOffsets (273)
// beside it (the reader takes the data from StripOffsets; dcraw takes the
// later entry, 280, and decodes other bytes). Through the program, on the
// fuzz seeds of the Panasonic blocks (SensorHeight 64, RawDataOffset 432)
// and the 16-bit words (SensorHeight 24); each height one above, the
// largest and at the file's end, each offset one above, one below and the
// largest. One below the stored height is a picture one row shorter, as
// dcraw's.
TEST(Rw2Reader, ATallerSensorOrAnotherRawDataOffsetGivesTheSoundPicture)
{
    ASSERT_TRUE(toolsPresent({kDcraw}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString corpus = QStringLiteral(CORVANTA_SOURCE_DIR "/document/fileformat/formats/rw2/fuzz/corpus/");
    // The value of IFD0's entry `tag` (a SHORT or LONG in its entry) set to `value`.
    auto edited = [](QByteArray b, unsigned tag, std::uint32_t value) {
        auto u16 = [&b](int at) { return unsigned(std::uint8_t(b[at])) | unsigned(std::uint8_t(b[at + 1])) << 8; };
        const int ifd = int(u16(4) | u16(6) << 16);
        for (unsigned i = 0; i < u16(ifd); ++i) {
            const int e = ifd + 2 + 12 * int(i);
            if (u16(e) != tag)
                continue;
            const int bytes = u16(e + 2) == 3 ? 2 : 4;
            for (int k = 0; k < bytes; ++k)
                b[e + 8 + k] = char(value >> (8 * k));
            return b;
        }
        ADD_FAILURE() << "no entry " << tag;
        return b;
    };
    const struct {
        const char* file;
        unsigned tag;
        std::uint32_t value;
        bool dcrawReads; // dcraw -D reads it without a word
        bool sound;      // ours: the sound file's picture
    } cases[] = {
        {"blocks-2008.rw2", 3, 65, false, true},         {"blocks-2008.rw2", 3, 65535, false, true},
        {"blocks-2008.rw2", 3, 63, true, false},         {"blocks-2008.rw2", 280, 433, false, true},
        {"blocks-2008.rw2", 280, 431, false, true},      {"blocks-2008.rw2", 280, 0xFFFFFFFFu, false, true},
        {"words.rw2", 3, 25, true, true},                {"words.rw2", 3, 65535, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << " tag " << c.tag << " = " << c.value);
        QFile f(corpus + QLatin1String(c.file));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray whole = f.readAll();
        const QString soundPath = dir->path() + QStringLiteral("/sound.rw2");
        const QString copyPath = dir->path() + QStringLiteral("/copy.rw2");
        for (const auto& w : {std::make_pair(soundPath, whole), std::make_pair(copyPath, edited(whole, c.tag, c.value))}) {
            QFile out(w.first);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(w.second);
        }
        const HostConvert sound = hostConvert(soundPath, dir->path() + QStringLiteral("/sound.png"));
        const HostConvert copy = hostConvert(copyPath, dir->path() + QStringLiteral("/copy.png"));
        ASSERT_EQ(sound.status, 0) << sound.said.toStdString();
        EXPECT_EQ(copy.status, 0) << copy.said.toStdString();
        EXPECT_EQ(copy.said, QString());
        ASSERT_FALSE(copy.written.isNull());
        EXPECT_EQ(copy.written == sound.written, c.sound);
        if (!c.sound) {
            EXPECT_EQ(copy.written.height(), sound.written.height() - 1);
        }
        QProcess dcraw;
        dcraw.start(QString::fromLatin1(kDcraw), {"-D", "-4", "-t", "0", "-c", copyPath});
        ASSERT_TRUE(dcraw.waitForFinished(60000));
        const bool read = dcraw.exitCode() == 0 && !dcraw.readAllStandardOutput().isEmpty() &&
                          dcraw.readAllStandardError().trimmed().isEmpty();
        EXPECT_EQ(read, c.dcrawReads) << "dcraw";
    }
}

} // namespace Rw2ReaderTests
