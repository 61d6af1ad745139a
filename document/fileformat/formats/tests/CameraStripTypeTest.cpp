// Strip offsets and the Fuji raw block's pointers stored with a field type
// they do not have: every TIFF-based camera reader refuses the file, naming
// the tag and its type in the same words (one table of the types each tag
// allows, TagTables.h), rather than reading the values as positions of
// another picture. Through each format's reader on files the tests' writers
// make, and through the program beside exiftool and dcraw.
#include "document/fileformat/FileFormatBase.h"
#include "document/fileformat/TagTables.h"
#include "document/fileformat/formats/arw/FileFormatArw.h"
#include "document/fileformat/formats/cr2/FileFormatCr2.h"
#include "document/fileformat/formats/dng/FileFormatDng.h"
#include "document/fileformat/formats/orf/FileFormatOrf.h"
#include "document/fileformat/formats/pef/FileFormatPef.h"
#include "document/fileformat/formats/raf/FileFormatRaf.h"
#include "document/fileformat/formats/rw2/FileFormatRw2.h"
#include "document/fileformat/formats/srw/FileFormatSRW.h"
#include "document/fileformat/formats/tiff/FileFormatTiff.h"
#include "document/fileformat/formats/tests/ArwWriter.h"
#include "document/fileformat/formats/tests/CameraRawTestSupport.h"
#include "document/fileformat/formats/tests/CameraRawWriter.h"
#include "document/fileformat/formats/tests/Cr2Writer.h"
#include "document/fileformat/formats/tests/DngWriter.h"
#include "document/fileformat/formats/tests/HostConvert.h"
#include "document/fileformat/formats/tests/OrfWriter.h"
#include "document/fileformat/formats/tests/PefWriter.h"
#include "document/fileformat/formats/tests/RafWriter.h"
#include "document/fileformat/formats/tests/Tools.h"
#include "document/fileformat/raw/tests/SonyEncoders.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace CameraStripTypeTests {

using namespace Nuvel::Document::FileFormat;
using namespace FormatTests;
using Nuvel::Document::MetaData;
using Nuvel::Document::shared_ptr;

struct TypedReader {
    const char* name;
    QByteArray file;
    std::function<std::unique_ptr<FileFormatBase>()> make;
};

QByteArray bytes(const std::vector<unsigned char>& v)
{
    return QByteArray(reinterpret_cast<const char*>(v.data()), int(v.size()));
}

std::vector<TypedReader> typedReaders()
{
    std::vector<TypedReader> r;
    {
        DngTesting::DngOptions o;
        o.width = 40;
        o.height = 30;
        o.bits = 12;
        o.whiteLevel = 4095;
        std::vector<std::uint16_t> s(std::size_t(o.width) * std::size_t(o.height));
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] = std::uint16_t(200 + (i * 37) % 3500);
        r.push_back({"DNG", bytes(DngTesting::DngWriter::write(s, o)),
                     [] { return std::unique_ptr<FileFormatBase>(new FileFormatDng); }});
        o.tileWidth = 16;
        o.tileLength = 16;
        r.push_back({"DNG tiles", bytes(DngTesting::DngWriter::write(s, o)),
                     [] { return std::unique_ptr<FileFormatBase>(new FileFormatDng); }});
    }
    {
        PefTesting::PefOptions o;
        const std::vector<unsigned short> s = CameraRawTests::TestMosaic(o.width, o.height, 12, 4);
        r.push_back({"PEF", bytes(PefTesting::PefWriter::write(std::vector<std::uint16_t>(s.begin(), s.end()), o)),
                     [] { return std::unique_ptr<FileFormatBase>(new FileFormatPef); }});
    }
    {
        OrfTesting::OrfOptions o;
        const std::vector<unsigned short> s = CameraRawTests::TestMosaic(o.width, o.height, 12, 7);
        r.push_back({"ORF", bytes(OrfTesting::OrfWriter::write(std::vector<std::uint16_t>(s.begin(), s.end()), o)),
                     [] { return std::unique_ptr<FileFormatBase>(new FileFormatOrf); }});
    }
    {
        CameraRawTesting::SrwOptions o;
        r.push_back({"SRW", bytes(CameraRawTesting::WriteSrw(CameraRawTests::TestMosaic(o.width, o.height, o.bits, 5), o)),
                     [] { return std::unique_ptr<FileFormatBase>(new FileFormatSRW); }});
    }
    {
        CameraRawTesting::Rw2Options o;
        std::vector<unsigned short> s = CameraRawTests::TestMosaic(o.width, o.height, o.bits, 3);
        r.push_back({"RW2", bytes(CameraRawTesting::WriteRw2(s, o)),
                     [] { return std::unique_ptr<FileFormatBase>(new FileFormatRw2); }});
    }
    {
        ArwTesting::ArwOptions o;
        o.model = "NEX-7";
        o.width = 64;
        o.height = 32;
        o.bits = 8;
        o.compression = 32767;
        o.sonyCurve = {8000, 10400, 12900, 14100};
        std::vector<std::uint16_t> unused;
        RawTesting::EncodeSony8(64, 32, 13, o.rawData, unused);
        r.push_back({"ARW", bytes(ArwTesting::ArwWriter::write(o)),
                     [] { return std::unique_ptr<FileFormatBase>(new FileFormatArw); }});
    }
    {
        Cr2Testing::Cr2Options o;
        o.components = 4;
        o.slices = {1, 128, 128};
        r.push_back({"CR2", bytes(Cr2Testing::Cr2Writer::write(Cr2Testing::testSensor(o, 5), o)),
                     [] { return std::unique_ptr<FileFormatBase>(new FileFormatCr2); }});
    }
    return r;
}

QByteArray rafFile()
{
    RafTesting::RafOptions o;
    o.packed = true;
    std::vector<std::uint16_t> s(std::size_t(o.rawWidth) * o.rawHeight);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = std::uint16_t((i * 37 + 11) & 0xFFF);
    return RafTesting::RafWriter::write({s}, o);
}

// The positions of the entries of `tag` in a TIFF structure at `base`
// (IFD0's chain, SubIFDs, the EXIF directory, the Fuji directory).
std::vector<int> entriesOf(const QByteArray& f, int base, unsigned tag)
{
    auto u = [&](int at, int n) -> std::uint32_t {
        if (at < 0 || at + n > f.size())
            return 0;
        const bool big = f[base] == 'M';
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i)
            v |= std::uint32_t(std::uint8_t(f[at + i])) << (big ? 8 * (n - 1 - i) : 8 * i);
        return v;
    };
    std::vector<int> found;
    std::vector<std::uint32_t> todo{u(base + 4, 4)}, seen;
    while (!todo.empty() && seen.size() < 64) {
        const std::uint32_t ifd = todo.back();
        todo.pop_back();
        if (ifd == 0 || std::find(seen.begin(), seen.end(), ifd) != seen.end() || base + int(ifd) + 2 > f.size())
            continue;
        seen.push_back(ifd);
        const int at = base + int(ifd);
        const int n = int(u(at, 2));
        for (int i = 0; i < n && at + 2 + 12 * i + 12 <= f.size(); ++i) {
            const int e = at + 2 + 12 * i;
            const unsigned t = u(e, 2), type = u(e + 2, 2), count = u(e + 4, 4);
            if (t == tag)
                found.push_back(e);
            if ((t == 330 || t == 34665 || t == 0xF000) && (type == 4 || type == 13)) {
                if (count == 1)
                    todo.push_back(u(e + 8, 4));
                for (std::uint32_t k = 0; count > 1 && k < count && k < 16; ++k)
                    todo.push_back(u(base + int(u(e + 8, 4)) + 4 * int(k), 4));
            }
        }
        todo.push_back(u(at + 2 + 12 * n, 4));
    }
    return found;
}

void setType(QByteArray& f, int base, int entry, unsigned type)
{
    const bool big = f[base] == 'M';
    f[entry + 2] = char(big ? type >> 8 : type);
    f[entry + 3] = char(big ? type : type >> 8);
}

QString loadError(const std::function<std::unique_ptr<FileFormatBase>()>& make, const QByteArray& file)
{
    QByteArray data = file;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    std::unique_ptr<FileFormatBase> format = make();
    Nuvel::DataStorage::PixelPlane plane;
    Nuvel::DataStorage::PixelPlane::ProfilePtr profile;
    shared_ptr<MetaData> metadata(new MetaData);
    if (format->LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr))
        return QString();
    return format->ErrorText();
}

QString said(const char* tag, unsigned type, const char* takes)
{
    return QStringLiteral("The tag %1 is stored with the field type %2 (%3), which it does not have (it is %4).")
        .arg(QLatin1String(tag))
        .arg(type)
        .arg(FieldTypeName(int(type)))
        .arg(QLatin1String(takes));
}

// Every field type but SHORT, LONG and IFD.
const unsigned kWrongTypes[] = {1, 2, 5, 6, 7, 8, 9, 10, 11, 12};

// The strips' (or tiles') offsets and byte counts of every reader, stored
// with each type they lack: refused, the tag and its type named alike.
TEST(CameraStripType, EveryReaderNamesAStripTagOfATypeItLacks)
{
    for (const TypedReader& reader : typedReaders()) {
        SCOPED_TRACE(reader.name);
        ASSERT_EQ(loadError(reader.make, reader.file), QString());
        const bool tiles = QByteArray(reader.name).endsWith("tiles");
        for (const unsigned tag : {tiles ? 324u : 273u, tiles ? 325u : 279u}) {
            const std::vector<int> entries = entriesOf(reader.file, 0, tag);
            if (tag == 279 && entries.empty())
                continue; // (RW2 and the lossless-JPEG readers take no byte counts)
            ASSERT_FALSE(entries.empty()) << "tag " << tag;
            const char* name = tag == 273 ? "StripOffsets" : tag == 279 ? "StripByteCounts"
                               : tag == 324 ? "TileOffsets" : "TileByteCounts";
            for (const unsigned type : kWrongTypes) {
                SCOPED_TRACE(testing::Message() << name << " type " << type);
                QByteArray f = reader.file;
                for (int e : entries)
                    setType(f, 0, e, type);
                const QString error = loadError(reader.make, f);
                if (tag == 279 && error.isEmpty())
                    continue; // (a reader that takes no byte counts reads its strip as the unedited file)
                EXPECT_TRUE(error.endsWith(said(name, type, "SHORT, LONG or IFD"))) << error.toStdString();
            }
        }
    }
}

// The first value of every entry of `tag` set to `value` (a LONG's field, or
// the first of its values where they do not fit it).
void setFirstValue(QByteArray& f, const std::vector<int>& entries, std::uint32_t value)
{
    const bool big = f[0] == 'M';
    auto u32 = [&](int at) {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= std::uint32_t(std::uint8_t(f[at + i])) << (big ? 8 * (3 - i) : 8 * i);
        return v;
    };
    for (int e : entries) {
        const unsigned type = big ? unsigned(std::uint8_t(f[e + 2])) << 8 | std::uint8_t(f[e + 3])
                                  : unsigned(std::uint8_t(f[e + 3])) << 8 | std::uint8_t(f[e + 2]);
        const std::uint32_t count = u32(e + 4);
        ASSERT_EQ(type, 4u) << "a LONG";
        const int at = count == 1 ? e + 8 : int(u32(e + 8));
        for (int i = 0; i < 4; ++i)
            f[at + i] = char((value >> (big ? 8 * (3 - i) : 8 * i)) & 0xFF);
    }
}

// The sensor data's first strip at or past the end of the file (a wild
// offset, or a file cut before its data): named by the tag and its value in
// every reader, as DNG and CR2 name it; an offset inside the file whose data
// run past the end stays "the file ends before the image is complete".
TEST(CameraStripType, EveryReaderNamesAFirstStripPastTheEnd)
{
    for (const TypedReader& reader : typedReaders()) {
        if (QByteArray(reader.name).endsWith("tiles"))
            continue;
        SCOPED_TRACE(reader.name);
        const std::vector<int> entries = entriesOf(reader.file, 0, 273);
        ASSERT_FALSE(entries.empty());
        const std::uint64_t size = std::uint64_t(reader.file.size());
        for (const std::uint64_t value : {size, size + 65536, size + 65537, std::uint64_t(0xFFFFFFFFu)}) {
            SCOPED_TRACE(value);
            // (An RW2's StripOffsets of 2^32 - 1 stands for its RawDataOffset.)
            if (QByteArray(reader.name) == "RW2" && value == 0xFFFFFFFFu)
                continue;
            QByteArray f = reader.file;
            setFirstValue(f, entries, std::uint32_t(value));
            const QString error = loadError(reader.make, f);
            EXPECT_TRUE(error.endsWith(QStringLiteral("The tag StripOffsets points at %1, past the end of the file of "
                                                      "%2 bytes.")
                                           .arg(value)
                                           .arg(size)))
                << error.toStdString();
        }
        QByteArray f = reader.file;
        setFirstValue(f, entries, std::uint32_t(size - 1));
        EXPECT_FALSE(loadError(reader.make, f).contains(QStringLiteral("points at"))) << "inside the file";
    }
}

// The RAF raw block's Fuji directory pointer (0xF000) and its sensor
// data's position (0xF007) hold 32-bit positions: any other type is named.
TEST(CameraStripType, TheFujiPointersOfAnotherTypeAreNamed)
{
    const QByteArray file = rafFile();
    const auto make = [] { return std::unique_ptr<FileFormatBase>(new FileFormatRaf); };
    ASSERT_EQ(loadError(make, file), QString());
    const int base = int(std::uint8_t(file[100])) << 24 | int(std::uint8_t(file[101])) << 16 |
                     int(std::uint8_t(file[102])) << 8 | int(std::uint8_t(file[103]));
    ASSERT_TRUE(file.mid(base, 2) == "II" || file.mid(base, 2) == "MM");
    const struct {
        unsigned tag;
        const char* name;
    } rows[] = {{0xF000, "FujiIFD"}, {0xF007, "ImageOffset"}};
    for (const auto& row : rows) {
        const std::vector<int> entries = entriesOf(file, base, row.tag);
        ASSERT_EQ(entries.size(), 1u) << row.name;
        for (const unsigned type : {1u, 2u, 3u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u}) {
            SCOPED_TRACE(testing::Message() << row.name << " type " << type);
            QByteArray f = file;
            setType(f, base, entries.front(), type);
            const QString error = loadError(make, f);
            EXPECT_TRUE(error.endsWith(said(row.name, type, "LONG or IFD"))) << error.toStdString();
        }
        // IFD, a 32-bit value as LONG: the unedited picture.
        QByteArray f = file;
        setType(f, base, entries.front(), 13);
        EXPECT_EQ(loadError(make, f), QString());
    }
}

// The RAF header's CFA offset (bytes 100-103) at or past the end of the
// file: named by the field and its value; inside the file, with the raw
// block cut, the file ends before its image.
TEST(CameraStripType, TheRafCfaOffsetPastTheEndIsNamed)
{
    const QByteArray file = rafFile();
    const auto make = [] { return std::unique_ptr<FileFormatBase>(new FileFormatRaf); };
    const std::uint64_t size = std::uint64_t(file.size());
    auto withOffset = [&](std::uint64_t v) {
        QByteArray f = file;
        for (int i = 0; i < 4; ++i)
            f[100 + i] = char((v >> (8 * (3 - i))) & 0xFF);
        return f;
    };
    for (const std::uint64_t v : {size, size + 1, size + 65536, std::uint64_t(0xFFFFFFFFu)}) {
        SCOPED_TRACE(v);
        const QString error = loadError(make, withOffset(v));
        EXPECT_TRUE(error.endsWith(
            QStringLiteral("The header field CFAOffset points at %1, past the end of the file of %2 bytes.")
                .arg(v)
                .arg(size)))
            << error.toStdString();
    }
    EXPECT_EQ(loadError(make, withOffset(size - 4)), QCoreApplication::translate("FileFormat", "Read error!"));
    expectInEveryCatalogue({QStringLiteral("The header field %1 points at %2, past the end of the file of %3 bytes.")});
}

// The EXIF pointer of IFD0 set to a directory of no entries at the end of
// the file (zero bytes appended: the count word alone, with the link, and
// more): refused by the pointer and its value in every reader that takes
// the EXIF directory's maker note, where the picture's size was all that was
// said. A reader that takes nothing of it (RW2) still reads the picture.
TEST(CameraStripType, AnExifPointerToADirectoryOfNoEntriesIsNamed)
{
    const struct {
        const char* reader;
        bool named; // refused by the pointer, else read as the unedited file
    } cases[] = {{"CR2", true}, {"ORF", true}, {"RW2", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reader);
        const std::vector<TypedReader> readers = typedReaders();
        const auto reader = std::find_if(readers.begin(), readers.end(),
                                         [&](const TypedReader& r) { return QByteArray(r.name) == c.reader; });
        ASSERT_NE(reader, readers.end());
        const std::vector<int> exif = entriesOf(reader->file, 0, 34665);
        ASSERT_EQ(exif.size(), 1u);
        const std::uint64_t size = std::uint64_t(reader->file.size());
        for (const int zeros : {2, 6, 10, 14}) {
            SCOPED_TRACE(zeros);
            QByteArray f = reader->file + QByteArray(zeros, '\0');
            setFirstValue(f, exif, std::uint32_t(size));
            const QString error = loadError(reader->make, f);
            if (c.named)
                EXPECT_TRUE(error.endsWith(
                    QStringLiteral("The tag Exif IFD Pointer points at %1 to a directory of no entries.").arg(size)))
                    << error.toStdString();
            else
                EXPECT_EQ(error, QString());
        }
    }
    expectInEveryCatalogue({QStringLiteral("The tag %1 points at %2 to a directory of no entries.")});
}

// The host's sound CR2 (host/tests/data/camera-tags) with its EXIF pointer
// moved 2, 6, 10 or 14 bytes before the end, where the file's last values
// hold a count of 0 (dcraw -D reads the mosaic unedited, taking nothing of
// the EXIF directory): the program names the pointer and the offset.
TEST(CameraStripType, TheProgramNamesACr2ExifPointerToNoEntries)
{
    QFile in(QStringLiteral(CORVANTA_SOURCE_DIR "/host/tests/data/camera-tags/sound.cr2"));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray sound = in.readAll();
    const std::vector<int> exif = entriesOf(sound, 0, 34665);
    ASSERT_EQ(exif.size(), 1u);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const int back : {2, 6, 10, 14}) {
        SCOPED_TRACE(back);
        const std::uint32_t at = std::uint32_t(sound.size() - back);
        ASSERT_EQ(sound.mid(int(at), 2), QByteArray(2, '\0')) << "a count of 0 there";
        QByteArray f = sound;
        setFirstValue(f, exif, at);
        const QString path = dir.filePath(QStringLiteral("exif-%1.cr2").arg(back));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(f);
        out.close();
        const HostConvert got = hostConvert(path, dir.filePath("out.png"));
        EXPECT_EQ(got.status, 3);
        EXPECT_TRUE(got.written.isNull());
        EXPECT_TRUE(got.said.contains(
            QStringLiteral("The tag Exif IFD Pointer points at %1 to a directory of no entries.").arg(at)))
            << got.said.toStdString();
    }
}

// A lossless-JPEG DNG (strips or tiles) with 70,000 bytes after its data,
// so that offsets of 65536 and 65537 lie inside it: a first strip or tile
// offset at 0, 65536 or 65537, where no stream begins, is named by its tag
// and value, as CR2 names it (dcraw: "Cannot decode file"); past the end
// it stays the offset past the end. (A later piece's damage ends the
// picture there, DngReduced.DamagedDataEndsStripsAndFailsTiles.)
TEST(CameraStripType, ADngLosslessJpegOffsetWhereNoStreamBeginsIsNamed)
{
    for (const bool tiles : {false, true}) {
        SCOPED_TRACE(tiles ? "tiles" : "strips");
        DngTesting::DngOptions o;
        o.width = 40;
        o.height = 32;
        o.bits = 12;
        o.whiteLevel = 4095;
        o.compression = 7;
        o.rowsPerStrip = 8;
        if (tiles)
            o.tileWidth = o.tileLength = 16;
        std::vector<std::uint16_t> s(std::size_t(o.width) * std::size_t(o.height));
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] = std::uint16_t(200 + (i * 37) % 3500);
        const QByteArray file = bytes(DngTesting::DngWriter::write(s, o)) + QByteArray(70000, '\x55');
        const auto make = [] { return std::unique_ptr<FileFormatBase>(new FileFormatDng); };
        ASSERT_EQ(loadError(make, file), QString());
        const char* tag = tiles ? "TileOffsets" : "StripOffsets";
        const std::vector<int> entries = entriesOf(file, 0, tiles ? 324 : 273);
        ASSERT_EQ(entries.size(), 1u);
        const bool big = file[0] == 'M';
        auto u32 = [&](const QByteArray& f, int at) {
            std::uint32_t v = 0;
            for (int i = 0; i < 4; ++i)
                v |= std::uint32_t(std::uint8_t(f[at + i])) << (big ? 8 * (3 - i) : 8 * i);
            return v;
        };
        const std::uint32_t count = u32(file, entries.front() + 4);
        ASSERT_GE(count, 2u);
        const int values = int(u32(file, entries.front() + 8));
        for (const std::uint32_t piece : {0u}) {
            for (const std::uint32_t value : {0u, 65536u, 65537u, std::uint32_t(file.size())}) {
                SCOPED_TRACE(testing::Message() << "piece " << piece << " at " << value);
                QByteArray f = file;
                for (int i = 0; i < 4; ++i)
                    f[values + 4 * int(piece) + i] = char((value >> (big ? 8 * (3 - i) : 8 * i)) & 0xFF);
                const QString error = loadError(make, f);
                // (At 0 the data would be the file's header.)
                const QString want =
                    value == 0 ? QStringLiteral("The tag %1 points at 0, inside the file's header.").arg(QLatin1String(tag))
                    : value == std::uint32_t(file.size())
                        ? QStringLiteral("The tag %1 points at %2, past the end of the file of %3 bytes.")
                              .arg(QLatin1String(tag))
                              .arg(value)
                              .arg(file.size())
                        : QStringLiteral("The tag %1 points at %2, where no lossless JPEG stream begins.")
                              .arg(QLatin1String(tag))
                              .arg(value);
                EXPECT_TRUE(error.endsWith(want)) << error.toStdString();
            }
        }
    }
    expectInEveryCatalogue({QStringLiteral("The tag %1 points at %2, where no lossless JPEG stream begins.")});
}

// A DNG whose SubIFDs entry is given many offsets (LONGs after the file's
// end, the file padded), all of its sub-directory but one past the end of
// the file: named with the count, the value's place and the offset (1007
// of them: the walk's once slow case, exiftool "Ignoring 997 SubIFD
// directories"); a single offset past the end keeps the words of a
// pointer's values past the end.
TEST(CameraStripType, ASubIfdsOffsetOfManyPastTheEndIsNamedWithItsCount)
{
    QFile in(QStringLiteral(CORVANTA_SOURCE_DIR "/document/fileformat/formats/dng/fuzz/corpus/"
                            "seed-subifd-active-area.dng"));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray sound = in.readAll();
    const auto make = [] { return std::unique_ptr<FileFormatBase>(new FileFormatDng); };
    ASSERT_EQ(loadError(make, sound), QString());
    const std::vector<int> entries = entriesOf(sound, 0, 330);
    ASSERT_EQ(entries.size(), 1u);
    const bool big = sound[0] == 'M';
    auto put = [&](QByteArray& f, int at, std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            f[at + i] = char((v >> (big ? 8 * (n - 1 - i) : 8 * i)) & 0xFF);
    };
    auto get = [&](int at) {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= std::uint32_t(std::uint8_t(sound[at + i])) << (big ? 8 * (3 - i) : 8 * i);
        return v;
    };
    const std::uint32_t subIfd = get(entries.front() + 8);
    // (No value past the end: copies of the one offset, each charged to the
    // walk's budget, read as the sound file.)
    constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    const struct {
        std::uint32_t count, pastAt;
    } cases[] = {{2, 0}, {2, 1}, {1007, 0}, {1007, 500}, {1007, 1006}, {1007, kNone}, {300000, kNone}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " values, " << c.pastAt);
        QByteArray f = sound + QByteArray(int(4 * c.count), '\0');
        const std::uint32_t size = std::uint32_t(f.size());
        for (std::uint32_t k = 0; k < c.count; ++k)
            put(f, sound.size() + int(4 * k), k == c.pastAt ? size + 1000 : subIfd, 4);
        put(f, entries.front() + 4, c.count, 4);
        put(f, entries.front() + 8, std::uint32_t(sound.size()), 4);
        const QString error = loadError(make, f);
        if (c.pastAt == kNone) {
            EXPECT_EQ(error, QString());
            continue;
        }
        EXPECT_TRUE(error.endsWith(QStringLiteral("The tag SubIFDs, of %1 values, points with its value %2 at %3, past "
                                                  "the end of the file of %4 bytes.")
                                       .arg(c.count)
                                       .arg(c.pastAt + 1)
                                       .arg(size + 1000)
                                       .arg(size)))
            << error.toStdString();
    }
    QByteArray one = sound;
    put(one, entries.front() + 8, std::uint32_t(sound.size()) + 10, 4);
    EXPECT_TRUE(loadError(make, one).endsWith(QStringLiteral("The values of the tag SubIFDs lie past the end of the "
                                                             "file.")))
        << loadError(make, one).toStdString();
    expectInEveryCatalogue({QStringLiteral("The tag %1, of %2 values, points with its value %3 at %4, past the end of "
                                           "the file of %5 bytes.")});
}

// The host's sound PEF and ARW with the EXIF pointer moved 4, 12 or 30
// (PEF) and 2 or 10 (ARW) bytes before the end, where the file's last
// values hold a count of 0: named by the pointer and its offset, where the
// file was not taken for a picture (the maker note that tells the format
// lies in that directory); the same bytes named .tif stay the TIFF
// reader's. (dcraw -D reads both without their maker notes: the PEF's
// mosaic then differs from the unedited one, the ARW's does not.)
TEST(CameraStripType, ThePefOrArwExifPointerToNoEntriesIsNamed)
{
    const struct {
        const char* file;
        int back;
    } cases[] = {{"sound.pef", 4}, {"sound.pef", 12}, {"sound.pef", 30}, {"sound.arw", 2}, {"sound.arw", 10}};
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << " " << c.back);
        QFile in(QStringLiteral(CORVANTA_SOURCE_DIR "/host/tests/data/camera-tags/%1").arg(QLatin1String(c.file)));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        const QByteArray sound = in.readAll();
        const std::vector<int> exif = entriesOf(sound, 0, 34665);
        ASSERT_EQ(exif.size(), 1u);
        const std::uint32_t at = std::uint32_t(sound.size() - c.back);
        ASSERT_EQ(sound.mid(int(at), 2), QByteArray(2, '\0')) << "a count of 0 there";
        QByteArray f = sound;
        setFirstValue(f, exif, at);
        const QString ext = QString::fromLatin1(c.file).section(QLatin1Char('.'), 1);
        for (const QString& name : {QStringLiteral("exif.") + ext, QStringLiteral("exif.tif")}) {
            SCOPED_TRACE(name.toStdString());
            const QString path = dir.filePath(name);
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(f);
            out.close();
            const HostConvert got = hostConvert(path, dir.filePath("out.png"));
            const QString said =
                QStringLiteral("The tag Exif IFD Pointer points at %1 to a directory of no entries.").arg(at);
            if (name.endsWith(QLatin1String(".tif"))) {
                EXPECT_FALSE(got.said.contains(said)) << got.said.toStdString();
                continue;
            }
            EXPECT_EQ(got.status, 3);
            EXPECT_TRUE(got.written.isNull());
            EXPECT_TRUE(got.said.contains(said)) << got.said.toStdString();
        }
    }
}

// The entry of `tag` in the CR2 maker note (the EXIF directory's 37500)
// of a little-endian file; -1 when there is none.
int cr2MakerNoteEntry(const QByteArray& f, unsigned tag)
{
    auto u = [&](int at, int n) {
        std::uint32_t v = 0;
        for (int i = 0; i < n && at + i < f.size(); ++i)
            v |= std::uint32_t(std::uint8_t(f[at + i])) << (8 * i);
        return v;
    };
    const std::vector<int> note = entriesOf(f, 0, 37500);
    if (note.size() != 1)
        return -1;
    const int at = int(u(note.front() + 8, 4));
    const int n = int(u(at, 2));
    for (int i = 0; i < n && at + 2 + 12 * i + 12 <= f.size(); ++i)
        if (u(at + 2 + 12 * i, 2) == tag)
            return at + 2 + 12 * i;
    return -1;
}

// The CR2 maker note's SensorInfo (0xE0, the sensor's size and borders in
// 16-bit words) stored with another type: named with its type, where the
// picture's size was all that was said (or the file was not taken for a
// picture); SSHORT holds the same words and is read as the unedited file.
TEST(CameraStripType, ACr2SensorInfoOfAnotherTypeIsNamed)
{
    const std::vector<TypedReader> readers = typedReaders();
    const auto cr2 = std::find_if(readers.begin(), readers.end(),
                                  [](const TypedReader& r) { return QByteArray(r.name) == "CR2"; });
    ASSERT_NE(cr2, readers.end());
    const int entry = cr2MakerNoteEntry(cr2->file, 0xE0);
    ASSERT_GT(entry, 0);
    for (unsigned type = 1; type <= 13; ++type) {
        SCOPED_TRACE(type);
        QByteArray f = cr2->file;
        setType(f, 0, entry, type);
        const QString error = loadError(cr2->make, f);
        if (type == 3 || type == 8)
            EXPECT_EQ(error, QString());
        else
            EXPECT_TRUE(error.endsWith(said("SensorInfo", type, "SHORT or SSHORT"))) << error.toStdString();
    }
}

// Through the program, on the host's sound CR2 with its SensorInfo stored as
// LONG, BYTE or DOUBLE: refused by name, where exiftool warns "Invalid
// SensorInfo data" for the same entry (dcraw -D, which takes nothing of it,
// gives the unedited mosaic).
TEST(CameraStripType, TheProgramNamesACr2SensorInfoOfAnotherType)
{
    QFile in(QStringLiteral(CORVANTA_SOURCE_DIR "/host/tests/data/camera-tags/sound.cr2"));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray sound = in.readAll();
    const int entry = cr2MakerNoteEntry(sound, 0xE0);
    ASSERT_GT(entry, 0);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const unsigned type : {1u, 4u, 12u}) {
        SCOPED_TRACE(type);
        QByteArray f = sound;
        setType(f, 0, entry, type);
        const QString path = dir.filePath(QStringLiteral("sensorinfo-%1.cr2").arg(type));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(f);
        out.close();
        const HostConvert got = hostConvert(path, dir.filePath("out.png"));
        EXPECT_EQ(got.status, 3);
        EXPECT_TRUE(got.written.isNull());
        EXPECT_TRUE(got.said.contains(said("SensorInfo", type, "SHORT or SSHORT"))) << got.said.toStdString();
        bool ok = false;
        const QByteArray exif = runTool("/usr/bin/exiftool", {"-a", "-warning", path}, &ok);
        ASSERT_TRUE(ok);
        EXPECT_TRUE(exif.contains("Invalid SensorInfo data")) << exif.constData();
    }
}

// The table itself: the strip tags' rows take SHORT, LONG and IFD, a tag of
// the same number that a structure names otherwise (a maker note's) has no
// row, and the types' names as the readers say them.
TEST(CameraStripType, TheTableHoldsForTheTagItNames)
{
    for (int type = 0; type <= 14; ++type) {
        SCOPED_TRACE(type);
        const bool integer = type == 3 || type == 4 || type == 13;
        EXPECT_EQ(FieldTypeAllowed(273, "StripOffsets", type), integer);
        EXPECT_EQ(FieldTypeAllowed(0xF007, "ImageOffset", type), type == 4 || type == 13);
        EXPECT_EQ(FieldTypeAllowed(0xE0, "SensorInfo", type), type == 3 || type == 8);
        EXPECT_TRUE(FieldTypeAllowed(273, "Unknown (273)", type));
        EXPECT_TRUE(FieldTypeAllowed(0xF007, "Unknown (61447)", type));
    }
    EXPECT_EQ(FieldTypeNames((1u << 3) | (1u << 4) | (1u << 13)), QStringLiteral("SHORT, LONG or IFD"));
    EXPECT_EQ(FieldTypeNames(1u << 4), QStringLiteral("LONG"));
    EXPECT_EQ(FieldTypeName(11), QStringLiteral("FLOAT"));
    EXPECT_EQ(FieldTypeName(99), QStringLiteral("99"));
    expectInEveryCatalogue({QStringLiteral("The tag %1 is stored with the field type %2 (%3), which it does not have "
                                           "(it is %4)."),
                            QStringLiteral("or")});
}

// Through the program, on a DNG on disk with its StripOffsets stored as
// FLOAT: refused by name (exit 3, nothing written), where exiftool says
// "Wrong format (float)" for the same entry and dcraw, which reads the
// value field as a position whatever its type, gives the unedited mosaic.
TEST(CameraStripType, TheProgramNamesTheTagWhereExiftoolWarnsOfTheFormat)
{
    const TypedReader dng = typedReaders().front();
    QByteArray f = dng.file;
    for (int e : entriesOf(f, 0, 273))
        setType(f, 0, e, 11);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile out(dir.filePath("float.dng"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(f);
    out.close();
    const HostConvert got = hostConvert(out.fileName(), dir.filePath("float.png"));
    EXPECT_EQ(got.status, 3);
    EXPECT_TRUE(got.written.isNull());
    EXPECT_TRUE(got.said.contains(said("StripOffsets", 11, "SHORT, LONG or IFD"))) << got.said.toStdString();
    bool ok = false;
    const QByteArray exif = runTool("/usr/bin/exiftool", {"-a", "-warning", out.fileName()}, &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(exif.contains("Wrong format (float)") && exif.contains("StripOffsets")) << exif.constData();
}

// An 8 x 8 grey TIFF of one strip, its StripOffsets (or StripByteCounts)
// stored with `type`; the value field as a LONG's.
QByteArray stripTiff(unsigned tag, unsigned type)
{
    auto le = [](std::uint32_t v, int n) {
        QByteArray b;
        for (int i = 0; i < n; ++i)
            b += char((v >> (8 * i)) & 0xFF);
        return b;
    };
    QByteArray f = QByteArray("II", 2) + le(42, 2) + le(8 + 64, 4);
    for (int i = 0; i < 64; ++i)
        f += char(i * 4);
    const unsigned rows[][4] = {{256, 3, 1, 8}, {257, 3, 1, 8}, {258, 3, 1, 8}, {259, 3, 1, 1}, {262, 3, 1, 1},
                                {273, 4, 1, 8}, {277, 3, 1, 1}, {278, 3, 1, 8}, {279, 4, 1, 64}};
    f += le(9, 2);
    for (const auto& r : rows)
        f += le(r[0], 2) + le(r[0] == tag ? type : r[1], 2) + le(r[2], 4) + le(r[3], 4);
    f += le(0, 4);
    return f;
}

// The TIFF reader: where libtiff refuses the directory for the strip tag's
// type ("Incompatible type", ASCII, RATIONAL, SRATIONAL, FLOAT, DOUBLE), the
// tag and its type are named in the camera readers' words; where libtiff
// takes the values as stored (BYTE, SBYTE, SSHORT, SLONG: the same bits as a
// SHORT's or LONG's, as tiffcp copies them), the picture is read and
// libtiff's warning said, as before.
TEST(CameraStripType, TheTiffReaderNamesAStripTagLibtiffRefuses)
{
    const auto make = [] { return std::unique_ptr<FileFormatBase>(new FileFormatTiff); };
    ASSERT_EQ(loadError(make, stripTiff(0, 0)), QString());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const unsigned tag : {273u, 279u}) {
        const char* name = tag == 273 ? "StripOffsets" : "StripByteCounts";
        for (const unsigned type : {2u, 5u, 10u, 11u, 12u}) {
            SCOPED_TRACE(testing::Message() << name << " type " << type);
            const QByteArray f = stripTiff(tag, type);
            EXPECT_TRUE(loadError(make, f).endsWith(said(name, type, "SHORT, LONG or IFD")))
                << loadError(make, f).toStdString();
            // (libtiff's own verdict on the same file.)
            QFile out(dir.filePath("strip.tif"));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(f);
            out.close();
            QProcess tiffinfo;
            tiffinfo.setProcessChannelMode(QProcess::MergedChannels);
            tiffinfo.start(QStringLiteral("/usr/bin/tiffinfo"), {out.fileName()});
            ASSERT_TRUE(tiffinfo.waitForFinished(60000));
            const QByteArray info = tiffinfo.readAll();
            EXPECT_TRUE(info.contains("Incompatible type for \"" + QByteArray(name) + "\"")) << info.constData();
        }
        for (const unsigned type : {1u, 6u, 8u, 9u}) {
            SCOPED_TRACE(testing::Message() << name << " type " << type);
            EXPECT_EQ(loadError(make, stripTiff(tag, type)), QString());
        }
    }
}

} // namespace CameraStripTypeTests
