// TIFF files cut short whose directory is written last, as ImageMagick and
// libtiff write it (tests/data/tiff-cut): every cut before the directory, in
// its entries or in the values the pixels need, is "the file ends before the
// image is complete", as a cut in the pixel data of a file whose directory
// comes first; a cut in values no pixel needs reads the whole picture and
// says what was left out. tiffinfo, the outside reader, fails on the same
// cuts (and warns on the others).
//
// Fixtures (tests/data/tiff-cut):
//   MAGICK_THREAD_LIMIT=1 convert -size 40x30 gradient:red-blue -depth 8
//       -define tiff:rows-per-strip=4 magick-strips.tif
//   tiffcp -8 -r 6 magick-strips.tif libtiff-big.tif        (BigTIFF)
//   tiffcp -t -w 16 -l 16 magick-strips.tif libtiff-tiled.tif

#include "HostConvert.h"
#include "Tools.h"

#include <QRegularExpression>

#include "document/fileformat/formats/tiff/FileFormatTiff.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QScopedPointer>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <string>
#include <vector>

namespace FormatTests {
namespace {
// The file's own helpers, apart from those of the files compiled beside it.
namespace cut_directory {

const char* const kTiffinfo = "/usr/bin/tiffinfo"; // libtiff-tools

QByteArray fixture(const char* name)
{
    QFile f(QStringLiteral(CORVANTA_TEST_DATA "/tiff-cut/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

// The first directory's offset of a little-endian classic TIFF or BigTIFF.
std::uint64_t firstDirectory(const QByteArray& file)
{
    const bool big = file.at(2) == 0x2B;
    std::uint64_t v = 0;
    for (int i = (big ? 7 : 3); i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(file.at((big ? 8 : 4) + i));
    return v;
}

// Where the first directory's entries and link end (its values follow).
int directoryEnd(const QByteArray& file)
{
    const bool big = file.at(2) == 0x2B;
    const int at = int(firstDirectory(file));
    const int entries = static_cast<unsigned char>(file.at(at)) | (static_cast<unsigned char>(file.at(at + 1)) << 8);
    return big ? at + 8 + 20 * entries + 8 : at + 2 + 12 * entries + 4;
}

struct Loaded {
    bool ok = false;
    ErrorKind kind = ErrorKind::Generic;
    QString error;
    QStringList warnings;
    std::vector<std::uint8_t> bytes;
};

Loaded load(QByteArray data)
{
    Loaded r;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    FileFormatTiff format;
    PixelPlane plane;
    ProfilePtr profile;
    shared_ptr<MetaData> metadata(new MetaData);
    r.ok = format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr);
    r.kind = format.LastErrorKind();
    r.error = format.ErrorText();
    r.warnings = format.LoadWarnings();
    if (r.ok)
        r.bytes = planeBytes(plane);
    return r;
}

const char* const kFiles[] = {"magick-strips.tif", "libtiff-big.tif", "libtiff-tiled.tif"};

TEST(TiffCutDirectory, EveryCutSaysTheFileEndsOrReadsTheWholePicture)
{
    for (const char* name : kFiles) {
        SCOPED_TRACE(name);
        const QByteArray whole = fixture(name);
        const Loaded full = load(whole);
        ASSERT_TRUE(full.ok) << full.error.toStdString();
        const int directory = int(firstDirectory(whole));
        ASSERT_GT(directory, whole.size() / 2); // written last
        int read = 0, ends = 0;
        // every cut from just before the directory to the end, and every
        // 37th before it (in the pixel data), the header whole
        for (int n = 16; n < whole.size(); n += n < directory - 16 ? 37 : 1) {
            SCOPED_TRACE(n);
            const Loaded r = load(whole.left(n));
            if (r.ok) {
                // only values the pixels do not need were cut, and that is
                // said
                EXPECT_GT(n, directory);
                EXPECT_EQ(r.bytes, full.bytes);
                // (and each tag left out named)
                ASSERT_FALSE(r.warnings.isEmpty());
                EXPECT_EQ(r.warnings.last(),
                          QStringLiteral("The file ends inside its directory at byte %1 (of its %2 bytes): "
                                         "the tags whose values lie past the end were left out")
                              .arg(directory)
                              .arg(n));
                for (int i = 0; i + 1 < r.warnings.size(); ++i)
                    EXPECT_TRUE(QRegularExpression(QStringLiteral("^The value of the tag \\w+ \\(directory IFD0\\) lies "
                                                                  "past the end of the file: it was left out$"))
                                    .match(r.warnings[i])
                                    .hasMatch())
                        << r.warnings[i].toStdString();
                ++read;
                continue;
            }
            ++ends;
            EXPECT_EQ(r.kind, ErrorKind::ReadError) << r.error.toStdString();
            EXPECT_TRUE(r.error.startsWith("The file ends before the image is complete (its directory at byte " +
                                           QString::number(directory) + " runs past the end of its " +
                                           QString::number(n) + " bytes)"))
                << r.error.toStdString();
        }
        EXPECT_GT(ends, 0);
        EXPECT_GT(read, 0); // the files end with values no pixel needs
        // the whole file says nothing
        EXPECT_TRUE(full.warnings.isEmpty()) << full.warnings.join('\n').toStdString();
    }
    expectInEveryCatalogue({QStringLiteral("The file ends before the image is complete (its directory at byte %1 runs "
                                           "past the end of its %2 bytes)"),
                            QStringLiteral("The file ends inside its directory at byte %1 (of its %2 bytes): the tags "
                                           "whose values lie past the end were left out")});
}

TEST(TiffCutDirectory, TheHostSaysTheFileEndsWhereTiffinfoFails)
{
    if (!toolsPresent({kTiffinfo}))
        return;
    QScopedPointer<QTemporaryDir> dir(workDir());
    for (const char* name : kFiles) {
        const QByteArray whole = fixture(name);
        const int directory = int(firstDirectory(whole));
        // head -c at 10 % to 95 % (in the pixel data and in the directory's
        // entries), and in the strip or tile offsets that follow the entries
        std::vector<int> cuts;
        for (int percent : {10, 25, 50, 75, 90, 95})
            cuts.push_back(int(qint64(whole.size()) * percent / 100));
        cuts.push_back(directory + 1);
        cuts.push_back(directory + 40);
        cuts.push_back(directoryEnd(whole) + 4);
        for (int n : cuts) {
            SCOPED_TRACE(std::string(name) + " cut at " + std::to_string(n));
            const QString path = dir->filePath(QStringLiteral("cut-%1").arg(QLatin1String(name)));
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(whole.left(n));
            f.close();
            QProcess info;
            info.start(kTiffinfo, {path});
            ASSERT_TRUE(info.waitForFinished(60000));
            EXPECT_NE(info.exitCode(), 0) << "tiffinfo reads it";
            const HostConvert r = hostConvert(path, dir->filePath("out.png"));
            EXPECT_NE(r.status, 0);
            EXPECT_TRUE(r.written.isNull());
            EXPECT_TRUE(r.said.contains(path + " is damaged: the file ends before the image is complete"))
                << r.said.toStdString();
            EXPECT_FALSE(r.said.contains("Bad TIFF tag")) << r.said.toStdString();
        }
    }
}

} // namespace cut_directory
} // namespace
} // namespace FormatTests
