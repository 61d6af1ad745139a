// Whole TIFF files that libtiff refuses in part, said in libtiff's words:
// a compression libtiff has a codec for that cannot decode the file's layout
// or data (tests/data/tiff-codec-refused, make-tiff-codec-refused.py) is no
// file cut short, with or without --accept-partial; a SampleFormat no
// format defines names its value (tests/data/tiff-named-values,
// make-tiff-named-values.py); an ICC profile whose values lie past the end
// is said once, by libtiff's warning, not a second time as a directory the
// file ends inside. tiffinfo -D, the outside reader, gives the same words.

#include "HostConvert.h"
#include "Tools.h"

#include "document/MetaData.h"
#include "document/fileformat/FileFormatBase.h"
#include "document/fileformat/formats/tiff/FileFormatTiff.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopedPointer>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <set>
#include <string>

namespace FormatTests {
namespace {
// The file's own helpers, apart from those of the files compiled beside it.
namespace codec_refused {

const char* const kTiffinfo = "/usr/bin/tiffinfo"; // libtiff-tools

QString dataFile(const char* folder, const QString& name)
{
    return QStringLiteral(CORVANTA_TEST_DATA "/%1/%2").arg(QLatin1String(folder), name);
}

struct Loaded {
    bool ok = false;
    QString error;
    ErrorKind kind = ErrorKind::Generic;
    QStringList warnings;
    QString corrupt;
};

Loaded load(const QString& path)
{
    Loaded r;
    FileFormatTiff format;
    QFile file(path);
    PixelPlane plane;
    ProfilePtr profile;
    shared_ptr<MetaData> metadata(new MetaData);
    r.ok = format.LoadPlane(&file, plane, profile, metadata, nullptr, nullptr);
    r.error = format.ErrorText();
    r.kind = format.LastErrorKind();
    r.warnings = format.LoadWarnings();
    if (metadata->IsExistSection("/TMP/FileHints") && metadata->GetSection("/TMP/FileHints"))
        r.corrupt = metadata->GetSection("/TMP/FileHints")->GetValue(kCorruptData).toString();
    return r;
}

// What tiffinfo -D says on its standard error.
QString tiffinfoSays(const QString& path)
{
    QProcess info;
    info.start(kTiffinfo, {"-D", path});
    EXPECT_TRUE(info.waitForFinished(60000));
    return QString::fromLocal8Bit(info.readAllStandardError());
}

struct CodecCase {
    const char* file;
    int compression;
    bool tiled;
    const char* libtiff; // libtiff's error (tiffinfo -D adds a full stop)
};

// Every file of tests/data/tiff-codec-refused.
const CodecCase kCodecs[] = {
    {"c2.tif", 2, false, "Bits/sample must be 1 for Group 3/4 encoding/decoding"},
    {"c3.tif", 3, false, "Bits/sample must be 1 for Group 3/4 encoding/decoding"},
    {"c4.tif", 4, false, "Bits/sample must be 1 for Group 3/4 encoding/decoding"},
    {"c4-tiled.tif", 4, true, "Bits/sample must be 1 for Group 3/4 encoding/decoding"},
    {"c32771.tif", 32771, false, "Bits/sample must be 1 for Group 3/4 encoding/decoding"},
    {"c32809.tif", 32809, false,
     "Wrong bitspersample value (8), Thunder decoder only supports 4bits per sample."},
    {"c32809-tiled.tif", 32809, true,
     "Wrong bitspersample value (8), Thunder decoder only supports 4bits per sample."},
    {"c34676.tif", 34676, false,
     "Inappropriate photometric interpretation 2 for SGILog compression; must be either LogLUV or LogL"},
    {"c34676-tiled.tif", 34676, true,
     "Inappropriate photometric interpretation 2 for SGILog compression; must be either LogLUV or LogL"},
    {"c34887.tif", 34887, false, "lerc_getBlobInfo() failed"},
    {"c50000.tif", 50000, false, "Error in ZSTD_decompressStream(): Unknown frame descriptor"},
    {"c50000-tiled.tif", 50000, true, "Error in ZSTD_decompressStream(): Unknown frame descriptor"},
    {"c50001.tif", 50001, false, "Unrecognized error."},
    {"c50001-tiled.tif", 50001, true, "Unrecognized error."},
};

QString codecReason(const CodecCase& c)
{
    return QStringLiteral("The %1 0 cannot be decoded by its compression %2 (libtiff: \"%3\")")
        .arg(QLatin1String(c.tiled ? "tile" : "strip"))
        .arg(c.compression)
        .arg(QLatin1String(c.libtiff));
}

TEST(TiffCodecRefused, EveryFileHasItsRow)
{
    // a fixture added to the folder fails here until the table has its row
    std::set<std::string> rows, files;
    for (const CodecCase& c : kCodecs)
        rows.insert(c.file);
    for (const QString& name : QDir(dataFile("tiff-codec-refused", QString())).entryList({"*.tif"}, QDir::Files))
        files.insert(name.toStdString());
    EXPECT_EQ(rows, files);
}

TEST(TiffCodecRefused, IsSaidInLibtiffsWordsAsTiffinfoGivesThem)
{
    if (!toolsPresent({kTiffinfo}))
        return;
    for (const CodecCase& c : kCodecs) {
        SCOPED_TRACE(c.file);
        const QString path = dataFile("tiff-codec-refused", QLatin1String(c.file));
        // the outside verdict: the file whole, the codec libtiff's, its words
        const QString said = tiffinfoSays(path);
        EXPECT_TRUE(said.contains(QLatin1String(c.libtiff))) << said.toStdString();
        EXPECT_FALSE(said.contains("Read error")) << said.toStdString();

        const Loaded r = load(path);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.kind, ErrorKind::ReadError);
        EXPECT_EQ(r.error, "Damaged file! " + codecReason(c));
    }
    expectInEveryCatalogue({QStringLiteral("The strip %1 cannot be decoded by its compression %2 (libtiff: \"%3\")"),
                            QStringLiteral("The tile %1 cannot be decoded by its compression %2 (libtiff: \"%3\")")});
}

TEST(TiffCodecRefused, TheHostSaysLibtiffsWordsWithAndWithoutAcceptPartial)
{
    QScopedPointer<QTemporaryDir> dir(workDir());
    for (const CodecCase& c : kCodecs) {
        for (bool partial : {false, true}) {
            SCOPED_TRACE(std::string(c.file) + (partial ? " --accept-partial" : ""));
            const QString path = dataFile("tiff-codec-refused", QLatin1String(c.file));
            const HostConvert r =
                hostConvert(path, dir->filePath("out.png"), partial ? QStringList{"--accept-partial"} : QStringList{});
            EXPECT_EQ(r.status, 3);
            EXPECT_TRUE(r.written.isNull());
            EXPECT_TRUE(r.said.contains(path + " is damaged: " + codecReason(c))) << r.said.toStdString();
            EXPECT_FALSE(r.said.contains("the file ends")) << r.said.toStdString();
        }
    }
}

// A 16 x 16 grey picture of one Deflate strip, its directory first (at 8),
// the strip after it; cut to `keep` bytes of the strip's.
QByteArray deflateAfterDirectory(int keep)
{
    QByteArray raw;
    for (int i = 0; i < 16 * 16; ++i)
        raw += char((i * 3) % 251);
    const QByteArray data = qCompress(raw).mid(4); // zlib's stream without Qt's length
    auto le16 = [](unsigned v) { return QByteArray(1, char(v & 0xFF)) + QByteArray(1, char((v >> 8) & 0xFF)); };
    auto le32 = [&](std::uint32_t v) { return le16(v & 0xFFFF) + le16(v >> 16); };
    auto entry = [&](unsigned tag, unsigned type, std::uint32_t value) {
        return le16(tag) + le16(type) + le32(1) + (type == 3 ? le16(value) + le16(0) : le32(value));
    };
    const std::uint32_t start = 8 + 2 + 9 * 12 + 4;
    QByteArray f = QByteArray("II", 2) + le16(42) + le32(8) + le16(9);
    f += entry(256, 3, 16) + entry(257, 3, 16) + entry(258, 3, 8) + entry(259, 3, 8) + entry(262, 3, 1) +
         entry(273, 4, start) + entry(277, 3, 1) + entry(278, 3, 16) + entry(279, 4, std::uint32_t(data.size()));
    f += le32(0);
    return f + data.left(keep);
}

TEST(TiffCodecRefused, AStripThatRunsPastTheEndIsStillAFileThatEnds)
{
    // the neighbour of a whole strip libtiff cannot decode: the same codec
    // over a strip the file holds only in part (libtiff: "Read error on
    // strip 0; got N bytes, expected M") is a file cut short
    QScopedPointer<QTemporaryDir> dir(workDir());
    const int whole = deflateAfterDirectory(1 << 20).size() - (8 + 2 + 9 * 12 + 4);
    for (int keep : {whole, whole - 1, whole / 2}) {
        SCOPED_TRACE(keep);
        const QString path = dir->filePath(QStringLiteral("cut%1.tif").arg(keep));
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(deflateAfterDirectory(keep));
        }
        const Loaded r = load(path);
        EXPECT_EQ(r.ok, keep == whole) << r.error.toStdString();
        if (keep != whole) {
            EXPECT_EQ(r.kind, ErrorKind::ReadError);
            EXPECT_EQ(r.error, QStringLiteral("Read error!"));
            const HostConvert h = hostConvert(path, dir->filePath("out.png"));
            EXPECT_TRUE(h.said.contains(path + " is damaged: the file ends before the image is complete"))
                << h.said.toStdString();
        }
    }
}

struct SampleFormatCase {
    int value;
    bool loads;
    const char* error; // the refusal, when it does not load
};

const SampleFormatCase kSampleFormats[] = {
    {0, false, "Bad TIFF tag! (libtiff: \"Bad value 0 for \"SampleFormat\" tag\")"},
    {1, true, ""},
    {6, false, "Unsupported sample format: 6"},
    {7, false, "Bad TIFF tag! (libtiff: \"Bad value 7 for \"SampleFormat\" tag\")"},
    {99, false, "Bad TIFF tag! (libtiff: \"Bad value 99 for \"SampleFormat\" tag\")"},
};

TEST(TiffSampleFormat, AValueNoFormatDefinesIsNamedAsLibtiffNamesIt)
{
    if (!toolsPresent({kTiffinfo}))
        return;
    for (const SampleFormatCase& c : kSampleFormats) {
        SCOPED_TRACE(c.value);
        const QString path = dataFile("tiff-named-values", QStringLiteral("sampleformat%1.tif").arg(c.value));
        const QString said = tiffinfoSays(path);
        const QString bad = QStringLiteral("Bad value %1 for \"SampleFormat\" tag").arg(c.value);
        EXPECT_EQ(said.contains(bad), c.value < 1 || c.value > 6) << said.toStdString();
        const Loaded r = load(path);
        EXPECT_EQ(r.ok, c.loads) << r.error.toStdString();
        if (!c.loads) {
            EXPECT_EQ(r.error, QLatin1String(c.error));
        }
    }
    expectInEveryCatalogue({QStringLiteral("(libtiff: \"%1\")")});
}

TEST(TiffSampleFormat, TheHostNamesTheValue)
{
    QScopedPointer<QTemporaryDir> dir(workDir());
    for (int value : {0, 99}) {
        SCOPED_TRACE(value);
        const QString path = dataFile("tiff-named-values", QStringLiteral("sampleformat%1.tif").arg(value));
        const HostConvert r = hostConvert(path, dir->filePath("out.png"));
        EXPECT_EQ(r.status, 3);
        EXPECT_TRUE(r.said.contains(
            QStringLiteral("%1 cannot be read: Bad TIFF tag! (libtiff: \"Bad value %2 for \"SampleFormat\" tag\")")
                .arg(path)
                .arg(value)))
            << r.said.toStdString();
    }
}

// A profile past the end is a profile that cannot be used, said once and
// naming its tag; the pixels, whole, are not said corrupt (libtiff's words
// are of the profile alone).
TEST(TiffProfilePastTheEnd, IsSaidOnceAsAProfileNotUsed)
{
    if (!toolsPresent({kTiffinfo}))
        return;
    QScopedPointer<QTemporaryDir> dir(workDir());
    for (const char* name : {"icc-past-end.tif", "icc-beyond-end.tif"}) {
        SCOPED_TRACE(name);
        const QString path = dataFile("tiff-named-values", QLatin1String(name));
        const QString libtiff = QStringLiteral("IO error during reading of \"ICC Profile\"; tag ignored");
        EXPECT_TRUE(tiffinfoSays(path).contains(libtiff));
        const Loaded r = load(path);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        // the profile's word alone, no word of a directory the file ends
        // inside: the directory is whole
        const QString said = QStringLiteral("The embedded colour profile cannot be read (the value of its tag "
                                            "ICCProfile lies past the end of the file)");
        ASSERT_EQ(r.warnings.size(), 1) << r.warnings.join('\n').toStdString();
        EXPECT_TRUE(r.warnings.first().startsWith(said)) << r.warnings.first().toStdString();
        EXPECT_TRUE(r.corrupt.isEmpty()) << r.corrupt.toStdString();
        const HostConvert h = hostConvert(path, dir->filePath("out.png"));
        EXPECT_EQ(h.status, 0);
        EXPECT_EQ(h.said.count(said), 1) << h.said.toStdString();
        EXPECT_FALSE(h.said.contains("corrupt")) << h.said.toStdString();
        EXPECT_FALSE(h.said.contains("ends inside its directory")) << h.said.toStdString();
    }
}

} // namespace codec_refused
} // namespace
} // namespace FormatTests
