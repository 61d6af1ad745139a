// Entries of field type 13 (IFD) in the camera readers' TIFF directories:
// the type of a directory's or a block's place (TIFF Technical Note 1).
// A tag that holds a place (the strips' and tiles' offsets and counts, the
// SubIFDs and EXIF pointers) takes it as the 32-bit value it holds, as a
// LONG (libtiff, dcraw and exiftool read it so); any other tag stored so
// is stored with a type its format rules out, refused or said by its
// declaration's rule, naming the type. Every LONG entry of each reader's
// file retyped to 13; through the program, beside dcraw.
#include "document/fileformat/formats/cr2/FileFormatCr2.h"
#include "document/fileformat/formats/dng/FileFormatDng.h"
#include "document/fileformat/formats/orf/FileFormatOrf.h"
#include "document/fileformat/formats/pef/FileFormatPef.h"
#include "document/fileformat/formats/srw/FileFormatSRW.h"
#include "document/fileformat/formats/tests/CameraRawWriter.h"
#include "document/fileformat/formats/tests/CameraTagCells.h"
#include "document/fileformat/formats/tests/Cr2Writer.h"
#include "document/fileformat/formats/tests/DngWriter.h"
#include "document/fileformat/formats/tests/HostConvert.h"
#include "document/fileformat/formats/tests/OrfWriter.h"
#include "document/fileformat/formats/tests/PefWriter.h"
#include "document/fileformat/formats/tests/Tools.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace CameraIfdTypeTests {

using namespace FormatTests;
using namespace DngTesting;
using namespace OrfTesting;
using namespace PefTesting;
using namespace CameraRawTesting;
using namespace Cr2Testing;
using namespace Nuvel::Document::FileFormat;
using PixelPlane = Nuvel::DataStorage::PixelPlane;
using Nuvel::Document::shared_ptr;
using Nuvel::Document::MetaData;

// The positions of the LONG entries of a file's TIFF directories (IFD0's
// chain, SubIFDs, the EXIF directory), with their tags.
std::vector<std::pair<std::size_t, int>> longEntries(const std::vector<unsigned char>& f)
{
    const bool big = f.size() > 1 && f[0] == 'M';
    auto get = [&](std::size_t at, int n) {
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i)
            v |= std::uint32_t(f[at + std::size_t(i)]) << (big ? 8 * (n - 1 - i) : 8 * i);
        return v;
    };
    std::vector<std::pair<std::size_t, int>> found;
    std::vector<std::uint32_t> todo{get(4, 4)};
    std::vector<std::uint32_t> seen;
    while (!todo.empty() && seen.size() < 64) {
        const std::uint32_t ifd = todo.back();
        todo.pop_back();
        if (ifd == 0 || std::size_t(ifd) + 2 > f.size() || std::find(seen.begin(), seen.end(), ifd) != seen.end())
            continue;
        seen.push_back(ifd);
        const std::uint32_t n = get(ifd, 2);
        if (std::size_t(ifd) + 2 + 12 * std::size_t(n) + 4 > f.size())
            continue;
        for (std::uint32_t i = 0; i < n; ++i) {
            const std::size_t e = std::size_t(ifd) + 2 + 12 * std::size_t(i);
            const unsigned tag = get(e, 2), type = get(e + 2, 2), count = get(e + 4, 4);
            if (type == 4)
                found.emplace_back(e, int(tag));
            if ((tag == 34665 || tag == 330) && type == 4 && count == 1)
                todo.push_back(get(e + 8, 4));
        }
        todo.push_back(get(std::size_t(ifd) + 2 + 12 * std::size_t(n), 4));
    }
    return found;
}

void setType(std::vector<unsigned char>& f, std::size_t entry, unsigned type)
{
    const bool big = f[0] == 'M';
    f[entry + 2] = static_cast<unsigned char>(big ? type >> 8 : type);
    f[entry + 3] = static_cast<unsigned char>(big ? type : type >> 8);
}

struct IfdReader {
    const char* name;
    std::function<std::vector<unsigned char>()> write;
    std::function<std::vector<std::uint8_t>(const std::vector<unsigned char>&, QString*)> develop;
    std::function<CameraTagCells::Outcome(const std::vector<unsigned char>&)> outcome;
};

std::vector<IfdReader> ifdReaders()
{
    std::vector<IfdReader> r;
    {
        DngOptions o;
        o.width = 40;
        o.height = 30;
        o.bits = 12;
        o.whiteLevel = 4095;
        o.blackLevel = {256};
        std::vector<std::uint16_t> s(std::size_t(o.width) * std::size_t(o.height));
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] = std::uint16_t(300 + (i * 37) % 3500);
        r.push_back({"DNG", [=] { return DngWriter::write(s, o); }, &developedBytes<FileFormatDng>, &CameraTagCells::develop<FileFormatDng>});
    }
    {
        OrfOptions o;
        std::vector<std::uint16_t> s(std::size_t(o.width) * std::size_t(o.height));
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] = std::uint16_t(100 + (i * 53) % 3900);
        r.push_back({"ORF", [=] { return OrfWriter::write(s, o); }, &developedBytes<FileFormatOrf>, &CameraTagCells::develop<FileFormatOrf>});
    }
    {
        PefOptions o;
        std::vector<std::uint16_t> s(std::size_t(o.width) * std::size_t(o.height));
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] = std::uint16_t(100 + (i * 29) % 3900);
        r.push_back({"PEF", [=] { return PefWriter::write(s, o); }, &developedBytes<FileFormatPef>, &CameraTagCells::develop<FileFormatPef>});
    }
    {
        SrwOptions o;
        std::vector<unsigned short> s(std::size_t(o.width) * std::size_t(o.height));
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] = static_cast<unsigned short>(100 + (i * 31) % 3900);
        r.push_back({"SRW", [=] { return WriteSrw(s, o); }, &developedBytes<FileFormatSRW>, &CameraTagCells::develop<FileFormatSRW>});
    }
    {
        Cr2Options o;
        std::vector<std::uint16_t> s(std::size_t(o.rawWidth) * std::size_t(o.rawHeight));
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] = std::uint16_t(1100 + (i * 41) % 12000);
        r.push_back({"CR2", [=] { return Cr2Writer::write(s, o); }, &developedBytes<FileFormatCr2>, &CameraTagCells::develop<FileFormatCr2>});
    }
    return r;
}

// The tags that hold a place, which the readers' declarations take as IFD.
bool holdsAPlace(int tag)
{
    return tag == 273 || tag == 279 || tag == 324 || tag == 325 || tag == 330 || tag == 34665;
}

TEST(CameraIfdType, ALongEntryRetypedToIfdDevelopsAsTheUneditedFileOnlyWhereItHoldsAPlace)
{
    for (const IfdReader& reader : ifdReaders()) {
        SCOPED_TRACE(reader.name);
        const std::vector<unsigned char> file = reader.write();
        QString error;
        const std::vector<std::uint8_t> made = reader.develop(file, &error);
        ASSERT_EQ(error, QString());
        ASSERT_FALSE(made.empty());
        const auto entries = longEntries(file);
        // (The sizes, strips and directory pointers among them.)
        EXPECT_GE(entries.size(), 3u);
        int places = 0, named = 0;
        for (const auto& e : entries) {
            SCOPED_TRACE(testing::Message() << "tag " << e.second);
            std::vector<unsigned char> f = file;
            setType(f, e.first, 13);
            const CameraTagCells::Outcome got = reader.outcome(f);
            const bool asMade = got.error.isEmpty() && got.picture == made && got.warnings.isEmpty();
            const bool saysTheType = got.error.contains(QLatin1String("field type 13 (IFD)")) ||
                                     got.warnings.join(QLatin1Char(' ')).contains(QLatin1String("field type 13 (IFD)"));
            if (holdsAPlace(e.second)) {
                ++places;
                EXPECT_TRUE(asMade) << got.error.toStdString();
            } else {
                // (A LONG entry the reader does not take develops as made.)
                named += saysTheType ? 1 : 0;
                EXPECT_TRUE(asMade || saysTheType) << got.error.toStdString();
            }
        }
        EXPECT_GE(places, 1);
        // (The sizes of the DNG, ORF and PEF files are LONGs.)
        if (std::string(reader.name) != "SRW" && std::string(reader.name) != "CR2") {
            EXPECT_GE(named, 2);
        }
    }
}

// Through the program, on a file on disk: the DNG's strip offset stored
// with the type IFD develops as the unedited file, as dcraw reads it; its
// sizes and white level stored so are refused or said naming the tag and
// the type (dcraw reads their bytes whatever the type; exiftool warns of
// the type).
TEST(CameraIfdType, TheProgramDevelopsAStripOffsetOfTypeIfdAndNamesASizeOfIt)
{
    DngOptions o;
    o.width = 40;
    o.height = 30;
    o.bits = 12;
    o.whiteLevel = 4095;
    o.blackLevel = {256};
    std::vector<std::uint16_t> s(std::size_t(o.width) * std::size_t(o.height));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = std::uint16_t(300 + (i * 37) % 3500);
    const std::vector<unsigned char> file = DngWriter::write(s, o);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto save = [&](const std::vector<unsigned char>& bytes, const QString& name) {
        QFile out(dir.filePath(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        return out.fileName();
    };
    const QString sound = save(file, "sound.dng");
    const HostConvert base = hostConvert(sound, dir.filePath("sound.png"));
    ASSERT_EQ(base.status, 0) << base.said.toStdString();
    ASSERT_FALSE(base.written.isNull());
    bool ok = false;
    const QByteArray dcrawBase = runTool("/usr/bin/dcraw", {"-c", "-D", "-4", "-t", "0", "-T", sound}, &ok);
    ASSERT_TRUE(ok);
    int retyped = 0;
    for (const auto& e : longEntries(file)) {
        if (e.second != 256 && e.second != 257 && e.second != 273 && e.second != 50717)
            continue;
        SCOPED_TRACE(testing::Message() << "tag " << e.second);
        ++retyped;
        std::vector<unsigned char> f = file;
        setType(f, e.first, 13);
        const QString edited = save(f, QStringLiteral("tag%1.dng").arg(e.second));
        const HostConvert got = hostConvert(edited, dir.filePath("edited.png"));
        if (holdsAPlace(e.second)) {
            EXPECT_EQ(got.status, 0);
            EXPECT_EQ(got.said, QString());
            EXPECT_TRUE(got.written == base.written);
            EXPECT_EQ(runTool("/usr/bin/dcraw", {"-c", "-D", "-4", "-t", "0", "-T", edited}, &ok), dcrawBase);
        } else {
            // (The sizes refused, the white level said.)
            const char* name = e.second == 256 ? "ImageWidth" : e.second == 257 ? "ImageLength" : "WhiteLevel";
            EXPECT_EQ(got.status, e.second == 50717 ? 0 : 3);
            EXPECT_TRUE(got.said.contains(QStringLiteral("The tag %1 cannot be used (it is stored with the field "
                                                         "type 13 (IFD), which it does not have (it is SHORT or "
                                                         "LONG))")
                                              .arg(QLatin1String(name))))
                << got.said.toStdString();
        }
        const QByteArray exif = runTool("/usr/bin/exiftool", {"-a", "-s", "-s", "-s", "-n", "-Warning", edited});
        EXPECT_TRUE(exif.contains("IFD format not handled")) << exif.toStdString();
    }
    EXPECT_GE(retyped, 3);
}

// The ORF's colour pattern, taken from its EXIF directory: of a type the
// engine does not know it is refused by name (it was skipped, and the file
// developed with the default pattern, without a word).
TEST(CameraIfdType, TheOrfPatternOfAnUnknownTypeIsRefusedByName)
{
    OrfOptions o;
    o.cfa = {1, 0, 2, 1};
    std::vector<std::uint16_t> s(std::size_t(o.width) * std::size_t(o.height));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = std::uint16_t(100 + (i * 53) % 3900);
    QString error;
    ASSERT_FALSE(developedBytes<FileFormatOrf>(OrfWriter::write(s, o), &error).empty());
    for (unsigned type : {0u, 14u, 16u, 99u, 65535u}) {
        SCOPED_TRACE(type);
        std::vector<unsigned char> f = OrfWriter::write(s, o);
        ASSERT_EQ(RetypeTag(f, 41730, type), 1);
        EXPECT_TRUE(developedBytes<FileFormatOrf>(f, &error).empty());
        EXPECT_EQ(error, QStringLiteral("Damaged file! The tag CFAPattern is stored with the unknown field type %1.")
                             .arg(type));
    }
}

// The model a development takes (ORF, PEF, SRW choose their tables by it),
// stored with a type of numbers (IFD among them): refused by name, where it
// was read as numbers, no model matched and the picture developed with other
// colours without a word. A type of bytes holds its text and develops as made.
TEST(CameraIfdType, AModelStoredAsNumbersIsRefusedByName)
{
    for (const IfdReader& reader : ifdReaders()) {
        const std::string name = reader.name;
        if (name != "ORF" && name != "PEF" && name != "SRW")
            continue;
        SCOPED_TRACE(name);
        QString error;
        const std::vector<std::uint8_t> made = reader.develop(reader.write(), &error);
        ASSERT_FALSE(made.empty());
        for (unsigned type : {3u, 4u, 5u, 9u, 11u, 12u, 13u}) {
            SCOPED_TRACE(type);
            std::vector<unsigned char> f = reader.write();
            ASSERT_EQ(RetypeTag(f, 272, type), 1);
            EXPECT_TRUE(reader.develop(f, &error).empty());
            // (Where the count of numbers runs past the end of the file,
            // that is said first.)
            const QString notText = QStringLiteral("Damaged file! The tag Model is stored with the field type %1, "
                                                   "which does not hold text.")
                                        .arg(type);
            const QString pastEnd = QStringLiteral("Damaged file! The values of the tag Model lie past the end of "
                                                   "the file.");
            EXPECT_TRUE(error == notText || error == pastEnd) << error.toStdString();
            if (type == 3) {
                EXPECT_EQ(error, notText);
            }
        }
        for (unsigned type : {1u, 7u}) {
            SCOPED_TRACE(type);
            std::vector<unsigned char> f = reader.write();
            ASSERT_EQ(RetypeTag(f, 272, type), 1);
            EXPECT_TRUE(reader.develop(f, &error) == made);
            EXPECT_EQ(error, QString());
        }
    }
    expectInEveryCatalogue({QStringLiteral("The tag %1 is stored with the field type %2, which does not hold text.")});
}

// The real GoPro DNG (a compression no reader here decodes): with its tile
// offsets or counts stored with the type IFD it is refused with the
// unedited file's words (they were once walked as directories, into the
// tile data, and the file refused as malformed); with its sizes or its
// kind stored so, naming the tag and the type.
TEST(CameraIfdType, TheRealDngRetypedIsRefusedAsTheUneditedOne)
{
    QFile in(QStringLiteral(CORVANTA_TEST_DATA "/dng/GoPro_Hero7Black_GOPR8513.GPR"));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    const std::vector<unsigned char> file(bytes.begin(), bytes.end());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const HostConvert base = hostConvert(in.fileName(), dir.filePath("sound.png"));
    ASSERT_EQ(base.status, 3);
    ASSERT_TRUE(base.said.contains(QStringLiteral("Unsupported compression: 9"))) << base.said.toStdString();
    int retyped = 0;
    for (const auto& e : longEntries(file)) {
        if (e.second != 254 && e.second != 256 && e.second != 257 && e.second != 324 && e.second != 325)
            continue;
        SCOPED_TRACE(testing::Message() << "tag " << e.second);
        ++retyped;
        std::vector<unsigned char> f = file;
        setType(f, e.first, 13);
        QFile out(dir.filePath("edited.dng"));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(reinterpret_cast<const char*>(f.data()), qint64(f.size()));
        out.close();
        const HostConvert got = hostConvert(out.fileName(), dir.filePath("edited.png"));
        EXPECT_EQ(got.status, 3);
        if (holdsAPlace(e.second))
            EXPECT_EQ(got.said, QString(base.said).replace(in.fileName(), out.fileName()));
        else
            EXPECT_TRUE(got.said.contains(QStringLiteral("cannot be used (it is stored with the field type 13 (IFD), "
                                                         "which it does not have (it is SHORT or LONG))")))
                << got.said.toStdString();
    }
    EXPECT_GE(retyped, 4);
}

} // namespace CameraIfdTypeTests
