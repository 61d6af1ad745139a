// A TIFF whose metadata directory (EXIF, GPS, Interoperability: every row
// of the walk's list of directories it may set aside) spends the directory
// walks' budget is read: its pixels whole, as libtiff's tiffinfo -d gives
// them, the directory set aside and said with the counter that ran out, the
// rest of the metadata kept; through corvanta-host --convert as a user runs
// it, on files made from a libtiff-written picture
// (tests/data/tiff-metadata-budget, make-tiff-metadata-budget.py). The same
// directory within the budget is read with no word.

#include "HostConvert.h"
#include "Tools.h"

#include "document/MetaData.h"
#include "document/fileformat/FileFormatBase.h"
#include "document/fileformat/TagsFileStruct.h"
#include "document/fileformat/formats/tiff/FileFormatTiff.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QScopedPointer>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace FormatTests {
namespace {
namespace metadata_budget {

const char* const kTiffinfoTool = "/usr/bin/tiffinfo"; // libtiff-tools

QString dataFile(const QString& name)
{
    return QStringLiteral(CORVANTA_TEST_DATA "/tiff-metadata-budget/%1").arg(name);
}

// The fixtures of each directory the walk may set aside, by its name, with
// the metadata section it fills: a row added to the list fails here until
// it has its files.
struct Case {
    const char* directory;
    const char* file;    // the directory beyond the budget
    const char* within;  // the same within it
    const char* section; // the section the directory fills
    const char* kept;    // a section of the same file that stays ("": none)
};
const Case kCases[] = {
    {"EXIF", "exif-budget.tif", "exif-within.tif", "/EXIF", ""},
    {"GPS", "gps-budget.tif", "gps-within.tif", "/GPS", ""},
    {"Interoperability", "interop-budget.tif", "interop-within.tif", "/EXIF/Interoperability", "/EXIF"},
};

struct Loaded {
    bool ok = false;
    QString error;
    QStringList warnings;
    std::vector<std::uint8_t> rgb;
    shared_ptr<MetaData> metadata;
};

Loaded loadWithBudget(const QString& path)
{
    Loaded r;
    FileFormatTiff format;
    QFile file(path);
    PixelPlane plane;
    ProfilePtr profile;
    r.metadata.reset(new MetaData);
    r.ok = format.LoadPlane(&file, plane, profile, r.metadata, nullptr, nullptr);
    r.error = format.ErrorText();
    r.warnings = format.LoadWarnings();
    if (r.ok)
        r.rgb = samples(plane, {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue}, 1);
    return r;
}

// The bytes of strip 0 as libtiff's tiffinfo -d prints them.
std::vector<std::uint8_t> tiffinfoStrip(const QString& path)
{
    bool ran = false;
    const QByteArray text = runTool(kTiffinfoTool, {QStringLiteral("-d"), path}, &ran);
    std::vector<std::uint8_t> bytes;
    const int at = text.indexOf("Strip 0:");
    if (!ran || at < 0)
        return bytes;
    for (const QByteArray& word : text.mid(at + 8).simplified().split(' ')) {
        bool hex = false;
        const uint v = word.toUInt(&hex, 16);
        if (!hex || word.size() != 2)
            break;
        bytes.push_back(std::uint8_t(v));
    }
    return bytes;
}

QString warningFor(const char* directory)
{
    for (const TagsFileStruct::SetAsideDirectory& row : TagsFileStruct::SetAsideDirectories())
        if (std::strcmp(row.name, directory) == 0)
            return QCoreApplication::translate("FileFormat", row.warning);
    ADD_FAILURE() << directory << " is not in the list";
    return QString();
}

std::vector<std::uint8_t> imageRgb(const QImage& image)
{
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            rgb.insert(rgb.end(), {std::uint8_t(qRed(p)), std::uint8_t(qGreen(p)), std::uint8_t(qBlue(p))});
        }
    return rgb;
}

} // namespace metadata_budget
} // namespace

using namespace metadata_budget;

TEST(TiffMetadataBudget, EveryDirectoryTheWalkSetsAsideHasItsFile)
{
    std::set<std::string> listed, cased;
    for (const TagsFileStruct::SetAsideDirectory& row : TagsFileStruct::SetAsideDirectories())
        listed.insert(row.name);
    for (const Case& c : kCases) {
        cased.insert(c.directory);
        EXPECT_TRUE(QFile::exists(dataFile(QLatin1String(c.file)))) << c.file;
        EXPECT_TRUE(QFile::exists(dataFile(QLatin1String(c.within)))) << c.within;
    }
    EXPECT_EQ(listed, cased);
}

TEST(TiffMetadataBudget, TheDirectoryIsSetAsideAndThePixelsRead)
{
    if (!toolsPresent({kTiffinfoTool}))
        return;
    const std::vector<std::uint8_t> strip = tiffinfoStrip(dataFile(QStringLiteral("exif-within.tif")));
    ASSERT_EQ(strip.size(), 24u * 16u * 3u);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.within);
        const Loaded within = loadWithBudget(dataFile(QLatin1String(c.within)));
        ASSERT_TRUE(within.ok) << within.error.toStdString();
        EXPECT_TRUE(within.warnings.isEmpty()) << within.warnings.join('\n').toStdString();
        EXPECT_TRUE(within.metadata->IsExistSection(c.section));
        EXPECT_EQ(within.rgb, strip);
    }

    for (const Case& c : kCases) {
        SCOPED_TRACE(c.file);
        const QString path = dataFile(QLatin1String(c.file));
        // libtiff reads the picture whole (it never reads these directories)
        EXPECT_EQ(tiffinfoStrip(path), strip);
        const Loaded r = loadWithBudget(path);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.rgb, strip);
        ASSERT_EQ(r.warnings.size(), 1) << r.warnings.join('\n').toStdString();
        EXPECT_TRUE(r.warnings[0].startsWith(
            warningFor(c.directory).arg(QStringLiteral("File too large: TIFF value bytes read is "))))
            << r.warnings[0].toStdString();
        EXPECT_FALSE(r.metadata->IsExistSection(c.section));
        if (*c.kept) {
            EXPECT_TRUE(r.metadata->IsExistSection(c.kept));
        }
        // the picture's own directory is read
        EXPECT_TRUE(r.metadata->IsExistSection("/TMP/IFD0") || r.metadata->IsExistSection("/TIFF"));
    }

    // Both EXIF and GPS beyond the budget: each set aside, each said.
    const Loaded both = loadWithBudget(dataFile(QStringLiteral("exif-gps-budget.tif")));
    ASSERT_TRUE(both.ok) << both.error.toStdString();
    EXPECT_EQ(both.rgb, strip);
    ASSERT_EQ(both.warnings.size(), 2) << both.warnings.join('\n').toStdString();
    EXPECT_TRUE(both.warnings[0].startsWith(warningFor("EXIF").arg(QString())));
    EXPECT_TRUE(both.warnings[1].startsWith(warningFor("GPS").arg(QString())));
    EXPECT_FALSE(both.metadata->IsExistSection("/EXIF"));
    EXPECT_FALSE(both.metadata->IsExistSection("/GPS"));

    QStringList texts;
    for (const TagsFileStruct::SetAsideDirectory& row : TagsFileStruct::SetAsideDirectories())
        texts << QString::fromLatin1(row.warning);
    expectInEveryCatalogue(texts);
}

// The program a user runs: the picture written, the word said.
TEST(TiffMetadataBudget, ConvertWritesThePictureAndSaysWhatWasLeftOut)
{
    if (!toolsPresent({kTiffinfoTool}))
        return;
    QScopedPointer<QTemporaryDir> dir(workDir());
    ASSERT_TRUE(dir->isValid());
    const std::vector<std::uint8_t> strip = tiffinfoStrip(dataFile(QStringLiteral("exif-within.tif")));
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.file);
        const QString path = dataFile(QLatin1String(c.file));
        const HostConvert r = hostConvert(path, dir->filePath(QStringLiteral("out.png")));
        EXPECT_EQ(r.status, 0) << r.said.toStdString();
        EXPECT_TRUE(r.said.contains(warningFor(c.directory).arg(QStringLiteral("File too large: "))))
            << r.said.toStdString();
        ASSERT_FALSE(r.written.isNull());
        EXPECT_EQ(imageRgb(r.written), strip);
    }
    for (const Case& c : kCases) {
        const HostConvert sound = hostConvert(dataFile(QLatin1String(c.within)), dir->filePath("out.png"));
        EXPECT_EQ(sound.status, 0) << c.within;
        EXPECT_FALSE(sound.said.contains(QLatin1String("left out"))) << sound.said.toStdString();
    }
}

} // namespace FormatTests
