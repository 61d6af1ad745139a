// TIFF and PNG files whose pixel data is damaged in a way the decoders read
// on past: a JPEG-compressed TIFF strip with corrupt JPEG data, a PackBits
// strip whose last run overruns it, palette indices beyond a PNG's palette.
// Each is read as the outside tools read it and said in "/TMP/FileHints"
// "CorruptData" with the decoder's words (libtiff's warning, as tiffcp
// prints it) or the palette's facts (where ImageMagick says "invalid
// colormap index"); its sound twin says nothing. Files by
// tests/data/make-damaged-pixels.py.

#include "Tools.h"

#include "document/fileformat/FileFormatBase.h"
#include "document/fileformat/formats/png/FileFormatPNG.h"
#include "document/fileformat/formats/tiff/FileFormatTiff.h"
#include "document/fileformat/formats/tiff/TiffFileStruct.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <memory>

using namespace FormatTests;
using DataStorage::Channel;

namespace {

const char* const kTiffcp = "/usr/bin/tiffcp";

QString fixture(const char* name)
{
    return QStringLiteral(CORVANTA_TEST_DATA "/") + QLatin1String(name);
}

struct Loaded {
    bool ok = false;
    QString error, corrupt;
    PixelPlane plane;
};

Loaded load(const FileFormatBase& format, const QString& path, bool withPreview)
{
    Loaded r;
    QFile file(path);
    ProfilePtr profile;
    shared_ptr<MetaData> metadata(new MetaData);
    QImage preview;
    r.ok = format.LoadPlane(&file, r.plane, profile, metadata, withPreview ? &preview : nullptr, nullptr);
    r.error = format.ErrorText();
    if (r.ok && metadata->IsExistSection("/TMP/FileHints"))
        r.corrupt = metadata->GetSection("/TMP/FileHints")->GetValue(kCorruptData).toString();
    // what a canvas texture or signature picture is refused for
    EXPECT_EQ(PictureDamage(metadata), r.corrupt);
    return r;
}

// The standard error of a program (which must succeed), its lines.
QStringList stderrOf(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " " << args.join(' ').toStdString() << ": "
                      << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromLocal8Bit(p.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

std::vector<std::uint8_t> rgb8(const PixelPlane& plane)
{
    if (plane.hasChannel(DataStorage::chGray))
        return samples(plane, {DataStorage::chGray}, 1);
    return samples(plane, {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue}, 1);
}

struct TiffCase {
    const char* file;
    const char* corrupt; // the hint; empty for a sound file
    const char* tiffcp;  // the warning line tiffcp prints; empty: none
};

class DamagedTiff : public ::testing::TestWithParam<TiffCase> {};

// Read as libtiff decodes it (tiffcp's uncompressed copy, read back), with
// the warning tiffcp gives said in the hint, with the preview or without.
TEST_P(DamagedTiff, IsReadAsLibtiffDecodesItAndSaid)
{
    const TiffCase& c = GetParam();
    ASSERT_TRUE(toolsPresent({kTiffcp}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString copy = dir->filePath(QStringLiteral("copy.tif"));
    const QStringList said = stderrOf(kTiffcp, {QStringLiteral("-c"), QStringLiteral("none"), fixture(c.file), copy});
    EXPECT_EQ(said.join(QLatin1Char('\n')).toStdString(), c.tiffcp);

    FileFormatTiff format;
    const Loaded reference = load(format, copy, false);
    ASSERT_TRUE(reference.ok) << reference.error.toStdString();
    EXPECT_TRUE(reference.corrupt.isEmpty()) << "tiffcp's copy is sound";
    for (bool withPreview : {false, true}) {
        SCOPED_TRACE(withPreview ? "with a preview" : "plane alone");
        const Loaded r = load(format, fixture(c.file), withPreview);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.corrupt.toStdString(), c.corrupt);
        EXPECT_EQ(rgb8(r.plane), rgb8(reference.plane)) << "read as libtiff decodes it";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedTiff,
    ::testing::Values(
        TiffCase{"tiff-jpeg-corrupt.tif",
                 "The image data is corrupt (libjpeg: \"Corrupt JPEG data: 183 extraneous bytes before marker "
                 "0xd9\"; warnings: 1)",
                 "JPEGLib: Warning, Corrupt JPEG data: 183 extraneous bytes before marker 0xd9."},
        TiffCase{"tiff-jpeg-sound.tif", "", ""},
        TiffCase{"tiff-packbits-overrun.tif",
                 "The image data is corrupt (libtiff: \"Discarding 38 bytes to avoid buffer overrun\"; warnings: 1)",
                 "PackBitsDecode: Warning, Discarding 38 bytes to avoid buffer overrun."},
        // two strips overrun, the first by 5 bytes: the first warning and
        // the count
        TiffCase{"tiff-packbits-overrun2.tif",
                 "The image data is corrupt (libtiff: \"Discarding 5 bytes to avoid buffer overrun\"; warnings: 2)",
                 "PackBitsDecode: Warning, Discarding 5 bytes to avoid buffer overrun.\n"
                 "PackBitsDecode: Warning, Discarding 38 bytes to avoid buffer overrun."},
        TiffCase{"tiff-packbits-sound.tif", "", ""}),
    [](const ::testing::TestParamInfo<TiffCase>& info) {
        std::string name = QFileInfo(QLatin1String(info.param.file)).baseName().toStdString();
        for (char& ch : name)
            if (ch == '-')
                ch = '_';
        return name;
    });

// The structure's count and first warning, and whether libjpeg gave it.
// Warnings outside pixel data (an unknown tag in the directory, which tiffcp
// warns of too) are no damage of the pixels.
TEST(DamagedTiffWarnings, OnlyPixelDataWarningsCount)
{
    {
        QFile file(fixture("tiff-packbits-overrun.tif"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        TiffFileStruct tiff(&file);
        PixelPlane plane;
        tiff.ReadScaledImage(plane, 1, 1, nullptr);
        EXPECT_EQ(tiff.DataWarnings(), 1);
        EXPECT_EQ(tiff.FirstDataWarning().toStdString(), "Discarding 38 bytes to avoid buffer overrun");
        EXPECT_FALSE(tiff.FirstDataWarningFromJpeg());
    }
    {
        QFile file(fixture("tiff-jpeg-corrupt.tif"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        TiffFileStruct tiff(&file);
        PixelPlane plane;
        tiff.ReadScaledImage(plane, 1, 1, nullptr);
        EXPECT_EQ(tiff.DataWarnings(), 1);
        EXPECT_TRUE(tiff.FirstDataWarningFromJpeg());
    }
    // The sound PackBits file with an unknown tag (65000) added to its
    // directory: libtiff warns of the tag when it reads the directory.
    QFile sound(fixture("tiff-packbits-sound.tif"));
    ASSERT_TRUE(sound.open(QIODevice::ReadOnly));
    QByteArray bytes = sound.readAll();
    const int ifd = int(std::uint8_t(bytes[4]) | std::uint8_t(bytes[5]) << 8);
    const int count = int(std::uint8_t(bytes[ifd]) | std::uint8_t(bytes[ifd + 1]) << 8);
    QByteArray entry("\xE8\xFD\x03\x00\x01\x00\x00\x00\x07\x00\x00\x00", 12); // 65000 SHORT 1 = 7
    bytes.insert(ifd + 2 + 12 * count, entry);
    bytes[ifd] = char(count + 1);
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString tagged = dir->filePath(QStringLiteral("tagged.tif"));
    {
        QFile out(tagged);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    ASSERT_TRUE(toolsPresent({kTiffcp}));
    const QStringList said = stderrOf(kTiffcp, {QStringLiteral("-c"), QStringLiteral("none"), tagged,
                                                dir->filePath(QStringLiteral("copy.tif"))});
    ASSERT_FALSE(said.isEmpty()) << "libtiff warns of the unknown tag";
    EXPECT_TRUE(said.join(' ').contains(QLatin1String("65000"))) << said.join(' ').toStdString();
    FileFormatTiff format;
    const Loaded r = load(format, tagged, false);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_TRUE(r.corrupt.isEmpty()) << r.corrupt.toStdString();
}

// No false alarm: the sound files of the fuzzing corpus, which tiffcp
// copies without a word, say nothing either.
TEST(DamagedTiffWarnings, SoundCorpusFilesSayNothing)
{
    ASSERT_TRUE(toolsPresent({kTiffcp}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    int sound = 0;
    const QFileInfoList files =
        QDir(QStringLiteral(CORVANTA_SOURCE_DIR "/document/fileformat/formats/tiff/fuzz/corpus"))
            .entryInfoList(QDir::Files);
    for (const QFileInfo& info : files) {
        SCOPED_TRACE(info.fileName().toStdString());
        // the corpus files have no .tif name, which the probe asks for
        const QString path = dir->filePath(info.completeBaseName() + QStringLiteral(".tif"));
        ASSERT_TRUE(QFile::copy(info.filePath(), path));
        const QStringList said = stderrOf(kTiffcp, {QStringLiteral("-c"), QStringLiteral("none"), path,
                                                    dir->filePath(QStringLiteral("copy.tif"))});
        if (!said.isEmpty())
            continue;
        FileFormatTiff format;
        const Loaded r = load(format, path, true);
        if (!r.ok)
            continue;
        EXPECT_TRUE(r.corrupt.isEmpty()) << r.corrupt.toStdString();
        ++sound;
    }
    EXPECT_GE(sound, 30);
}

struct PngCase {
    const char* file;
    const char* corrupt; // the hint; empty for a sound file
    bool magickWarns;    // ImageMagick: "invalid colormap index"
};

class DamagedPng : public ::testing::TestWithParam<PngCase> {};

// Indices beyond the palette read as black, as ImageMagick reads them
// (it takes entry 0, black here), and said; a palette used up to its last
// entry is sound.
TEST_P(DamagedPng, IsReadAsImageMagickReadsItAndSaid)
{
    const PngCase& c = GetParam();
    ASSERT_TRUE(toolsPresent({kConvert}));
    QProcess magick;
    magick.start(kConvert, {fixture(c.file), QStringLiteral("-depth"), QStringLiteral("8"), QStringLiteral("rgb:-")});
    ASSERT_TRUE(magick.waitForFinished(60000));
    const QByteArray reference = magick.readAllStandardOutput();
    const QString said = QString::fromLocal8Bit(magick.readAllStandardError());
    EXPECT_EQ(said.contains(QLatin1String("invalid colormap index")), c.magickWarns) << said.toStdString();
    if (!c.magickWarns) {
        EXPECT_TRUE(said.isEmpty()) << said.toStdString();
    }

    FileFormatPNG format;
    for (bool withPreview : {false, true}) {
        SCOPED_TRACE(withPreview ? "with a preview" : "plane alone");
        const Loaded r = load(format, fixture(c.file), withPreview);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.corrupt.toStdString(), c.corrupt);
        const std::vector<std::uint8_t> ours = rgb8(r.plane);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(ours.data()), int(ours.size())), reference);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedPng,
    ::testing::Values(
        PngCase{"png-palette-sound.png", "", false},
        // indices 4 (the first beyond the 4 entries, three times), 7 and 200
        PngCase{"png-palette-beyond.png",
                "The image data is corrupt (colour indices beyond the 4 entries of the palette, up to 200; pixels: 5)",
                true},
        PngCase{"png-palette-beyond-adam7.png",
                "The image data is corrupt (colour indices beyond the 4 entries of the palette, up to 200; pixels: 5)",
                true},
        PngCase{"png-palette2-beyond.png",
                "The image data is corrupt (colour indices beyond the 3 entries of the palette, up to 3; pixels: 3)",
                true}),
    [](const ::testing::TestParamInfo<PngCase>& info) {
        std::string name = QFileInfo(QLatin1String(info.param.file)).baseName().toStdString();
        for (char& ch : name)
            if (ch == '-')
                ch = '_';
        return name;
    });

} // namespace
