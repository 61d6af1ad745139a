// The Samsung SRW reader against generated files: every codec decodes to
// the generator's mosaic and to what dcraw and LibRaw read from the same
// files; the maker note's white balance as exiftool and LibRaw read it; the
// per-row offset table, the per-model geometry, the matrices and lens
// types, and the refusal of damaged files.

#include "document/fileformat/formats/srw/FileFormatSRW.h"
#include "document/fileformat/formats/srw/SrwFileStruct.h"
#include "document/fileformat/formats/tests/CameraRawTestSupport.h"
#include "document/fileformat/formats/tests/CameraRawWriter.h"

#include <QBuffer>
#include <QFileInfo>
#include <QProcess>
#include <QCoreApplication>

namespace SrwReaderTests {

using namespace CameraRawTests;
using CameraRawTesting::SrwOptions;
using CameraRawTesting::WriteSrw;

namespace {

struct SrwCase {
    const char* name;
    SrwOptions o;
    int dcrawMargin; // right-hand columns not compared with dcraw
    bool libraw;     // LibRaw 0.20 reads the layout
    bool dcraw = true; // dcraw 9.28 reads the layout (else: it cannot decode the file)
};

std::vector<SrwCase> srwCodecCases()
{
    std::vector<SrwCase> cases;
    SrwOptions packed; // NX100, packed 12-bit
    cases.push_back({"packed 12-bit", packed, 0, true});
    SrwOptions rows;
    rows.rowTable = true;
    rows.model = "NX300";
    cases.push_back({"block codec with the row table", rows, 0, true});
    SrwOptions huffman;
    huffman.compression = 32772;
    huffman.zeroTable = true;
    huffman.model = "NX3000";
    huffman.width = 288;
    huffman.height = 200;
    cases.push_back({"Huffman codec", huffman, 0, false});
    SrwOptions codec5;
    codec5.compression = 32773;
    codec5.zeroTable = true;
    codec5.model = "NX1";
    codec5.bits = 14;
    cases.push_back({"second block codec", codec5, 0, false});
    SrwOptions big = packed;
    big.bigEndian = true;
    cases.push_back({"packed 12-bit, big-endian", big, 0, true});
    // (The packing of 32770 with its bit order reversed: a reader that took
    // one for the other reads every sample from the wrong bits. Neither
    // dcraw 9.28 nor LibRaw 0.20 decodes 32771: the generator's samples,
    // packed as the codec's layout says, are the reference.)
    SrwOptions lowFirst;
    lowFirst.compression = 32771;
    lowFirst.model = "NX-UNKNOWN"; // (no rows of its own: the compression and sizes as stored)
    cases.push_back({"packed 12-bit, low bits first", lowFirst, 0, false, false});
    return cases;
}

struct SrwRead {
    bool ok = false;
    std::vector<unsigned short> mosaic;
    unsigned width = 0, height = 0, left = 0, top = 0;
};

SrwRead readSrwActive(const QByteArray& bytes)
{
    SrwRead r;
    QBuffer f;
    f.setData(bytes);
    f.open(QIODevice::ReadOnly);
    SrwFileStruct srw(&f);
    PContainerNode root;
    if (!srw.ReadMetaData(root))
        return r;
    srw.SetCodec();
    PixelPlane plane;
    srw.ReadSensorPlane(plane, nullptr);
    r.ok = true;
    r.width = srw.Width;
    r.height = srw.Height;
    r.left = srw.LeftMargin;
    r.top = srw.TopMargin;
    r.mosaic = MosaicOf(plane, srw.CFAPattern);
    EXPECT_EQ(srw.byteOrder, bytes.startsWith("MM") ? 0x4D4D : 0x4949); // left as it was
    return r;
}

std::vector<unsigned short> cropSrw(const std::vector<unsigned short>& s, int stride, const SrwRead& r)
{
    std::vector<unsigned short> out;
    for (unsigned y = 0; y < r.height; ++y)
        for (unsigned x = 0; x < r.width; ++x)
            out.push_back(s[std::size_t(y + r.top) * stride + x + r.left]);
    return out;
}

struct SrwOpened {
    QByteArray bytes;
    QBuffer buffer;
    std::unique_ptr<SrwFileStruct> srw;
    PContainerNode root;
    bool read = false;
};

std::unique_ptr<SrwOpened> openSrw(const std::vector<unsigned char>& file)
{
    std::unique_ptr<SrwOpened> o(new SrwOpened);
    o->bytes = Bytes(file);
    o->buffer.setData(o->bytes);
    o->buffer.open(QIODevice::ReadOnly);
    o->srw.reset(new SrwFileStruct(&o->buffer));
    o->read = o->srw->ReadMetaData(o->root);
    return o;
}

std::vector<unsigned char> sampleSrw(SrwOptions o = SrwOptions(), unsigned seed = 5)
{
    return WriteSrw(TestMosaic(o.width, o.height, o.bits, seed), o);
}

} // namespace

TEST(SrwReader, SensorDataEqualsTheGeneratorDcrawAndLibRaw)
{
    ASSERT_TRUE(toolsPresent({kDcraw, kUnprocessedRaw}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    unsigned seed = 10;
    for (const SrwCase& c : srwCodecCases()) {
        const std::vector<unsigned short> s = TestMosaic(c.o.width, c.o.height, c.o.bits, ++seed);
        const std::vector<unsigned char> file = WriteSrw(s, c.o);
        const QString path = WriteFile(dir->path(), QString("case%1.srw").arg(seed), file);
        const SrwRead r = readSrwActive(Bytes(file));
        ASSERT_TRUE(r.ok) << c.name;
        EXPECT_EQ(r.mosaic, cropSrw(s, c.o.width, r)) << c.name;
        if (!c.dcraw) {
            QProcess dcraw;
            dcraw.setProcessChannelMode(QProcess::MergedChannels);
            dcraw.start(QString::fromLatin1(kDcraw), {"-D", "-4", "-c", path});
            ASSERT_TRUE(dcraw.waitForFinished(60000));
            EXPECT_TRUE(dcraw.readAll().contains("Cannot decode file")) << c.name << " dcraw decodes it now";
            continue;
        }
        EXPECT_TRUE(SameArea(r.mosaic, int(r.width), int(r.height), DcrawStored(path), int(r.left), int(r.top),
                             int(r.width) - c.dcrawMargin))
            << c.name << " dcraw";
        if (c.libraw) {
            EXPECT_TRUE(SameArea(r.mosaic, int(r.width), int(r.height), LibRawStored(path), int(r.left), int(r.top)))
                << c.name << " LibRaw";
        }
    }
}

namespace {

std::vector<std::pair<QString, std::vector<unsigned char>>> srwSeedFiles()
{
    std::vector<std::pair<QString, std::vector<unsigned char>>> seeds;
    auto add = [&seeds](const QString& name, SrwOptions o) { seeds.push_back({name, sampleSrw(o, 9)}); };
    SrwOptions o;
    o.width = 32;
    o.height = 24;
    add("packed.srw", o);
    o.bigEndian = true;
    o.orientation = 8;
    add("packed-be.srw", o);
    o.bigEndian = false;
    o.rowTable = true;
    o.model = "NX300";
    add("rows.srw", o);
    o.rowTable = false;
    o.zeroTable = true;
    o.compression = 32772;
    add("huffman.srw", o);
    o.compression = 32773;
    o.bits = 14;
    add("codec5.srw", o);
    o.compression = 32769;
    o.zeroTable = false;
    o.model = "NX200"; // margins 46, 58 and 4, 56
    o.width = 128;
    o.height = 80;
    o.bits = 12;
    add("words.srw", o);
    return seeds;
}

} // namespace

// The fuzz seeds load; with CORVANTA_SRW_SEEDS=<folder> they are written
// there (document/fileformat/formats/srw/fuzz/corpus holds them).
TEST(SrwReader, FuzzSeedsLoad)
{
    const QString out = qEnvironmentVariable("CORVANTA_SRW_SEEDS");
    for (const auto& seed : srwSeedFiles()) {
        QByteArray bytes = Bytes(seed.second);
        QBuffer buffer(&bytes);
        FileFormatSRW format;
        PixelPlane plane;
        PixelPlane::ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        EXPECT_TRUE(format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr))
            << seed.first.toStdString() << ": " << format.ErrorText().toStdString();
        if (!out.isEmpty())
            WriteFile(out, seed.first, seed.second);
    }
}

TEST(SrwReader, MakerNoteWhiteBalanceEqualsExiftoolAndLibRaw)
{
    ASSERT_TRUE(toolsPresent({kExiftool, kRawIdentify}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    for (const bool big : {false, true}) {
        SrwOptions o;
        o.bigEndian = big;
        o.wbLevels = {2300, 1024, 1030, 1700};
        o.wbBlack = {128, 100, 120, 140};
        const QString path = WriteFile(dir->path(), big ? "wb-be.srw" : "wb.srw", sampleSrw(o));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        SrwFileStruct srw(&f);
        PContainerNode root;
        ASSERT_TRUE(srw.ReadMetaData(root));
        bool ok = false;
        const QByteArray exif = runTool(kExiftool, {"-u", "-s", "-s", "-s", "-WB_RGGBLevelsUncorrected",
                                                    "-WB_RGGBLevelsBlack", "-LensType", path}, &ok);
        ASSERT_TRUE(ok);
        const QStringList lines = QString::fromLatin1(exif).split('\n', Qt::SkipEmptyParts);
        ASSERT_GE(lines.size(), 2) << exif.toStdString();
        const QStringList levels = lines[0].split(' '), black = lines[1].split(' ');
        ASSERT_EQ(levels.size(), 4);
        ASSERT_EQ(black.size(), 4);
        double l[4];
        for (int i = 0; i < 4; ++i)
            l[i] = levels[i].toDouble() - black[i].toDouble();
        EXPECT_FLOAT_EQ(srw.WhiteBalance[0], float(l[0] / l[1]));
        EXPECT_FLOAT_EQ(srw.WhiteBalance[2], float(l[3] / l[2]));
        // LibRaw: the as-shot levels (R, G, B, G) and the black it takes
        // from the same maker note (R, G, B, G).
        const QByteArray ident = runTool(kRawIdentify, {"-v", path}, &ok);
        ASSERT_TRUE(ok);
        const int at = ident.indexOf("As shot"), cb = ident.indexOf("cblack[0 .. 3]:");
        ASSERT_GE(at, 0) << ident.toStdString();
        ASSERT_GE(cb, 0) << ident.toStdString();
        const QStringList shot = QString::fromLatin1(ident.mid(at + 7, 60)).simplified().split(' ');
        const QStringList cblack = QString::fromLatin1(ident.mid(cb + 15, 40)).simplified().split(' ');
        ASSERT_GE(shot.size(), 4);
        ASSERT_GE(cblack.size(), 4);
        auto level = [&](int c) { return shot[c].toDouble() - cblack[c].toDouble(); };
        EXPECT_NEAR(srw.WhiteBalance[0], level(0) / level(1), 1e-6);
        EXPECT_NEAR(srw.WhiteBalance[2], level(2) / level(3), 1e-6);
        // The lens type 2: 18-55 mm f/3.5-5.6.
        EXPECT_EQ(srw.LensInfo, (QList<float>{18, 55, 3.5f, 5.6f}));
    }
}

TEST(SrwReader, RowTableGeometryAndPattern)
{
    {
        // The row table: one strip per row from the first strip's offset,
        // the block codec, the default pattern; big-endian tags and a
        // little-endian table, the byte order restored.
        SrwOptions o;
        o.rowTable = true;
        o.bigEndian = true;
        o.model = "NX300";
        auto f = openSrw(sampleSrw(o));
        ASSERT_TRUE(f->read);
        EXPECT_EQ(f->srw->Compression, 32768u);
        EXPECT_EQ(f->srw->RowsPerStrip, 1u);
        ASSERT_EQ(f->srw->StripOffsets.size(), std::size_t(o.height));
        EXPECT_LT(f->srw->StripOffsets[0], f->srw->StripOffsets[1]);
        EXPECT_EQ(f->srw->byteOrder, 0x4D4D);
        // NX300: right 10, bottom 18, top 0 + 2.
        EXPECT_EQ(f->srw->TopMargin, 2u);
        EXPECT_EQ(f->srw->Width, unsigned(o.width - 10));
        EXPECT_EQ(f->srw->Height, unsigned(o.height - 18 - 2));
        const QByteArray grbg("\x01\x00\x02\x01", 4);
        EXPECT_EQ(f->srw->CFAPattern.left(4), grbg) << "pattern at the cropSrw origin of an even top";
    }
    struct {
        const char* model;
        int width, height;
        unsigned top, left, right, bottom, compression, white;
    } geometry[] = {
        {"NX100", 256, 192, 6, 8, 8, 0, 32770, 4095},        // 4 -> 6
        {"NX3000", 512, 300, 38, 92, 28, 20, 32770, 4095},   // 36 -> 38
        {"EX1", 3688, 64, 4, 0, 8, 20, 32770, 4095},         // the narrower sensor
        {"EX1", 3700, 2760, 12, 0, 32, 10, 32770, 4095},     // 3668 x 2738 whatever the size
        {"NX200", 256, 192, 4, 46, 58, 56, 32769, 4095},     // 16-bit words, white 4095
        {"NX1000", 256, 192, 4, 46, 58, 24, 32771, 4095},
        {"NX-UNKNOWN", 256, 192, 2, 0, 0, 0, 32770, 4095},
    };
    for (const auto& g : geometry) {
        SrwOptions o;
        o.model = g.model;
        o.width = g.width;
        o.height = g.height;
        o.bits = g.compression == 32769 ? 14 : 12;
        o.cfa = {1, 2, 0, 1}; // a 2 x 2 pattern fills all 16 entries
        auto f = openSrw(WriteSrw(std::vector<unsigned short>(std::size_t(g.width) * g.height, 100), o));
        ASSERT_TRUE(f->read) << g.model;
        EXPECT_EQ(f->srw->TopMargin, g.top) << g.model;
        EXPECT_EQ(f->srw->LeftMargin, g.left) << g.model;
        EXPECT_EQ(f->srw->RightMargin, g.right) << g.model;
        EXPECT_EQ(f->srw->BottomMargin, g.bottom) << g.model;
        EXPECT_EQ(f->srw->Compression, g.compression) << g.model;
        EXPECT_EQ(f->srw->WhiteLevel, g.white) << g.model;
        EXPECT_EQ(f->srw->Width, g.width - g.left - g.right) << g.model;
        ASSERT_EQ(f->srw->CFAPattern.size(), 16);
    }
    {
        // A 14-bit file of a model without a white level of its own.
        SrwOptions o;
        o.bits = 14;
        o.compression = 32773;
        o.zeroTable = true;
        o.model = "NX1";
        auto f = openSrw(sampleSrw(o));
        ASSERT_TRUE(f->read);
        EXPECT_EQ(f->srw->WhiteLevel, 16383);
        EXPECT_EQ(f->srw->Compression, 32773u); // a table at 0 leaves the codec
        EXPECT_EQ(f->srw->LensInfo.size(), 4);
    }
    {
        // Unknown codecs are refused by name; no white balance without
        // four non-zero differences; an unknown lens gives none.
        SrwOptions o;
        o.compression = 32774;
        o.wbLevels = {2300, 1024, 128, 1700};
        o.lensType = 13;
        auto f = openSrw(sampleSrw(o));
        ASSERT_TRUE(f->read);
        EXPECT_EQ(f->srw->WhiteBalance[0], 1.0f);
        EXPECT_TRUE(f->srw->LensInfo.isEmpty());
        try {
            f->srw->SetCodec();
            ADD_FAILURE() << "an unknown codec was taken";
        } catch (const FileFormatError& e) {
            EXPECT_EQ(e.message().toStdString(), "Unsupported compression: 32774");
        }
    }
}

TEST(SrwReader, MatricesOfTheTableAndLensTypes)
{
    ASSERT_TRUE(toolsPresent({kRawIdentify}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    // Each pair's first model; its 6500 K matrix against LibRaw's daylight one.
    const char* models[] = {"WB2000", "NX2000", "NX1000", "EX2F", "NX1", "EX1", "NX100", "NX3000",
                            "EK-GN120", "NX30", "NX300", "NX210", "NX200", "NX20", "NX500", "NX11", "NX10"};
    int k = 0;
    for (const char* model : models) {
        SrwOptions o;
        o.model = model;
        const QString path = WriteFile(dir->path(), QString("m%1.srw").arg(++k), sampleSrw(o));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        SrwFileStruct srw(&f);
        PContainerNode root;
        ASSERT_TRUE(srw.ReadMetaData(root));
        srw.SetMatrix();
        bool ok = false;
        const QByteArray ident = runTool(kRawIdentify, {"-v", path}, &ok);
        ASSERT_TRUE(ok) << model;
        const int at = ident.indexOf("XYZ->CamRGB matrix:");
        ASSERT_GE(at, 0) << model;
        const QStringList values = QString::fromLatin1(ident.mid(at + 19)).simplified().split(' ').mid(0, 9);
        ASSERT_EQ(values.size(), 9);
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(srw.ColorMatrix2(i % 3, i / 3), values[i].toDouble(), 0.5e-4) << model << " " << i;
    }
    // The model key is the trimmed name: " NX3000 " is pair H.
    SrwOptions o;
    o.model = " NX3000 ";
    auto f = openSrw(sampleSrw(o));
    f->srw->SetMatrix();
    EXPECT_NEAR(f->srw->ColorMatrix1(0, 0), 0.9174, 1e-12);
    EXPECT_NEAR(f->srw->ColorMatrix2(2, 2), 0.5227, 1e-12);
    // Lens types 1 to 12 (10 and 11 alike); 0 and 13 none.
    EXPECT_EQ(SrwFileStruct::GetLensType(10), SrwFileStruct::GetLensType(11));
    EXPECT_EQ(SrwFileStruct::GetLensType(12), (QList<float>{12, 24, 4.0f, 5.6f}));
    EXPECT_TRUE(SrwFileStruct::GetLensType(0).isEmpty());
    EXPECT_TRUE(SrwFileStruct::GetLensType(13).isEmpty());
}

// The depth (BitsPerSample) against what the codec holds: 12 bits for the
// packed rows, 16 for the 16-bit words. A depth above it is refused with
// its reason (as dcraw and LibRaw refuse the file); a depth whose white
// level lies at or below the black measured from the samples is refused
// once that black is known. '~' starts a refusal given by its beginning
// (the measured black follows).
TEST(SrwReader, ADepthAboveWhatItsCodecHoldsIsRefused)
{
    ASSERT_TRUE(toolsPresent({kDcraw, kUnprocessedRaw}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const struct {
        const char* name;
        int compression, tagBits;
        const char* error; // empty: developed
        bool referencesRead;
    } cases[] = {
        {"packed rows of 12 bits", 32770, 12, "", true},
        // (A white level of 11 bits over 12-bit packing, which the
        // references take for 11-bit packing and find short.)
        {"packed rows tagged 11 bits", 32770, 11, "", false},
        {"packed rows tagged 13 bits", 32770, 13,
         "Damaged file! The white level 8191 lies above the largest sample of 12 bits.", false},
        {"packed rows tagged 14 bits", 32770, 14,
         "Damaged file! The white level 16383 lies above the largest sample of 12 bits.", false},
        {"packed rows tagged 16 bits", 32770, 16,
         "Damaged file! The white level 65535 lies above the largest sample of 12 bits.", false},
        {"packed rows tagged 17 bits", 32770, 17,
         "Damaged file! A depth of 17 bits lies above the 12 bits the samples hold.", false},
        {"packed rows tagged 16001 bits", 32770, 16001,
         "Damaged file! A depth of 16001 bits lies above the 12 bits the samples hold.", false},
        {"packed rows tagged 65535 bits", 32770, 65535,
         "Damaged file! A depth of 65535 bits lies above the 12 bits the samples hold.", false},
        {"packed rows tagged 1 bit", 32770, 1, "~Damaged file! The white level 1 is not above the black level ",
         false},
        {"packed rows tagged 0 bits", 32770, 0,
         "Damaged file! The tag BitsPerSample cannot be used (it holds 0, outside 1 to 65535).", false},
        {"16-bit words of 12 bits", 32769, 12, "", true},
        {"16-bit words tagged 16 bits", 32769, 16, "", true},
        {"16-bit words tagged 17 bits", 32769, 17,
         "Damaged file! A depth of 17 bits lies above the 16 bits the samples hold.", false},
    };
    int k = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SrwOptions o;
        o.compression = c.compression;
        o.tagBits = c.tagBits;
        const std::vector<unsigned char> file = sampleSrw(o);
        QByteArray bytes = Bytes(file);
        QBuffer buffer(&bytes);
        FileFormatSRW format;
        PixelPlane plane;
        PixelPlane::ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        const bool loaded = format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr);
        const std::string error = c.error;
        if (error.empty()) {
            EXPECT_TRUE(loaded) << format.ErrorText().toStdString();
        } else {
            EXPECT_FALSE(loaded);
            if (error[0] == '~') {
                EXPECT_EQ(format.ErrorText().toStdString().substr(0, error.size() - 1), error.substr(1));
            } else {
                EXPECT_EQ(format.ErrorText().toStdString(), error);
            }
        }
        const QString path = WriteFile(dir->path(), QString("depth%1.srw").arg(++k), file);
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

// A file the fuzzer found: a stored size of millions of samples behind a few
// bytes of sensor data (a width of 256 values). Refused before any plane is
// made, naming the width.
TEST(SrwReader, SizeWithoutTheDataIsADamagedFile)
{
    QFile f(QStringLiteral(CORVANTA_TEST_DATA) + "/crash-srw-oom-wide-plane.srw");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    FileFormatSRW format;
    PixelPlane plane;
    PixelPlane::ProfilePtr profile;
    shared_ptr<MetaData> metadata(new MetaData);
    EXPECT_FALSE(format.LoadPlane(&f, plane, profile, metadata, nullptr, nullptr));
    EXPECT_EQ(format.ErrorText(), QStringLiteral("Damaged file! The tag ImageWidth cannot be used (it holds 256 "
                                                 "values where 1 is needed)."));
    EXPECT_EQ(plane.width(), 0);
}

TEST(SrwReader, FilesCutInsideTheirSensorDataAreRefused)
{
    // The sensor data is the file's last block: a file cut inside it is a
    // file that ends before its image for every codec, refused with "Read
    // error!", not a picture whose last rows are black. The whole file loads.
    for (const SrwCase& c : srwCodecCases()) {
        if (c.o.rowTable)
            continue; // its row table follows the data
        const std::vector<unsigned char> file = sampleSrw(c.o, 17);
        for (const double keep : {1.0, 0.9, 0.75, 0.5}) {
            QByteArray bytes = Bytes(std::vector<unsigned char>(
                file.begin(), file.begin() + std::ptrdiff_t(double(file.size()) * keep)));
            QBuffer buffer(&bytes);
            FileFormatSRW format;
            PixelPlane plane;
            PixelPlane::ProfilePtr profile;
            shared_ptr<MetaData> metadata(new MetaData);
            const bool loaded = format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr);
            if (keep == 1.0) {
                EXPECT_TRUE(loaded) << c.name << ": " << format.ErrorText().toStdString();
            } else {
                EXPECT_FALSE(loaded) << c.name << " " << keep;
                EXPECT_EQ(format.ErrorText(), QCoreApplication::translate("FileFormat", "Read error!"))
                    << c.name << " " << keep;
            }
        }
    }
}


// The raw image's tags stored with no values (a count of 0, its field
// kept) are refused with the tag's name; the file as made develops.
TEST(SrwReader, TagsOfNoValuesAreRefused)
{
    const std::vector<unsigned char> sound = sampleSrw();
    auto load = [](const std::vector<unsigned char>& file) {
        QByteArray bytes = Bytes(file);
        QBuffer buffer(&bytes);
        FileFormatSRW format;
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
        {274, "Orientation"},   {256, "ImageWidth"},   {257, "ImageLength"}, {258, "BitsPerSample"},
        {273, "StripOffsets"},  {278, "RowsPerStrip"}, {33422, "CFAPattern"}, {259, "Compression"},
        {279, "StripByteCounts"}, {272, "Model"},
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
    EXPECT_GE(refused, 5);
    // The row table's place and length choose the codec: values of either
    // past the end are refused by name, never taken for a file without one.
    {
        SrwOptions o;
        o.rowTable = true;
        o.model = "NX300";
        const std::vector<unsigned char> rows = sampleSrw(o);
        ASSERT_EQ(load(rows), QString());
        for (const int tag : {40976, 40977}) {
            std::vector<unsigned char> cut = rows;
            ASSERT_GE(PastEndTagValues(cut, tag, false), 1) << tag;
            EXPECT_EQ(load(cut), QStringLiteral("Damaged file! The values of the tag Unknown (%1) lie past the end of "
                                                "the file.")
                                     .arg(tag));
        }
    }
    // A tag only reported keeps the file developing.
    for (const int tag : {282}) {
        std::vector<unsigned char> cut = sound;
        if (PastEndTagValues(cut, tag, true) >= 1) {
            EXPECT_EQ(load(cut), QString()) << tag;
        }
    }
}

} // namespace SrwReaderTests

namespace SrwReaderTests {

// An image of one stored row is refused with its size.
TEST(SrwReader, ImagesSmallerThanOneCellAreRefused)
{
    const struct {
        int width, height;
        const char* error; // empty: developed
    } cases[] = {
        {64, 1, "Damaged file! The image of 64 x 1 sites is smaller than 2 x 2."},
        {64, 48, ""}, // (the model's margins take rows of their own)
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        SrwOptions o;
        o.width = c.width;
        o.height = c.height;
        QByteArray bytes = Bytes(sampleSrw(o));
        QBuffer buffer(&bytes);
        FileFormatSRW format;
        PixelPlane plane;
        PixelPlane::ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        const bool loaded = format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr);
        EXPECT_EQ(loaded ? QString() : format.ErrorText(), QString::fromLatin1(c.error));
    }
}

} // namespace SrwReaderTests
