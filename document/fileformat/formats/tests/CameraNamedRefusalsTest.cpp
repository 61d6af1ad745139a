// Camera files with one field edited, through corvanta-host --convert on
// the file on disk, beside dcraw's verdict: refusals that gave the generic
// reason ("its data does not follow its format", "The image's size cannot
// be read", "is not a picture this program reads", or a file said to end
// early that is whole) name the tag and its value. The sound files are the
// host's camera-tags files (written by the format tests' writers and
// tifffile, which dcraw reads); each row edits one field of a copy.

#include "document/fileformat/formats/crw/FileFormatCRW.h"
#include "document/fileformat/formats/tests/DngWriter.h"
#include "document/fileformat/formats/tests/HostConvert.h"
#include "document/fileformat/formats/tests/Tools.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

using namespace FormatTests;

namespace CameraNamedRefusalsTests {

QByteArray sound(const char* name)
{
    QFile f(QStringLiteral(CORVANTA_SOURCE_DIR "/host/tests/data/camera-tags/%1").arg(QLatin1String(name)));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

// A TIFF structure's entries: IFD0's chain, its SubIFDs and the EXIF
// directory, in the order the file's links give.
struct Tiff {
    explicit Tiff(QByteArray& d) : data(d), big(d.startsWith("MM")) {}
    QByteArray& data;
    bool big;

    std::uint32_t get(std::uint32_t at, int n) const
    {
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i) {
            const std::uint32_t b = std::uint8_t(data[int(at) + i]);
            v |= big ? b << (8 * (n - 1 - i)) : b << (8 * i);
        }
        return v;
    }
    void put(std::uint32_t at, int n, std::uint32_t v)
    {
        for (int i = 0; i < n; ++i)
            data[int(at) + i] = char(big ? v >> (8 * (n - 1 - i)) : v >> (8 * i));
    }
    // Offsets of the entries of `tag`, in walk order.
    std::vector<std::uint32_t> entries(unsigned tag) const
    {
        std::vector<std::uint32_t> found, todo{get(4, 4)}, seen;
        while (!todo.empty() && seen.size() < 32) {
            const std::uint32_t ifd = todo.front();
            todo.erase(todo.begin());
            if (ifd < 8 || ifd + 2 > std::uint32_t(data.size()) ||
                std::find(seen.begin(), seen.end(), ifd) != seen.end())
                continue;
            seen.push_back(ifd);
            const unsigned n = get(ifd, 2);
            if (ifd + 2 + 12ull * n > std::uint64_t(data.size()))
                continue;
            for (unsigned i = 0; i < n; ++i) {
                const std::uint32_t e = ifd + 2 + 12 * i;
                const unsigned t = get(e, 2);
                if (t == tag)
                    found.push_back(e);
                const std::uint32_t count = get(e + 4, 4);
                if ((t == 330 || t == 34665) && count == 1)
                    todo.push_back(get(e + 8, 4));
                else if (t == 330 && count > 1 && count <= 8 &&
                         get(e + 8, 4) + 4ull * count <= std::uint64_t(data.size()))
                    for (std::uint32_t k = 0; k < count; ++k)
                        todo.push_back(get(get(e + 8, 4) + 4 * k, 4));
            }
            if (ifd + 2 + 12ull * n + 4 <= std::uint64_t(data.size()))
                todo.push_back(get(ifd + 2 + 12 * n, 4));
        }
        return found;
    }
    // The last entry of `tag` made a LONG of one value.
    void setLong(unsigned tag, std::uint32_t value)
    {
        const std::vector<std::uint32_t> e = entries(tag);
        ASSERT_FALSE(e.empty()) << tag;
        put(e.back() + 2, 2, 4);
        put(e.back() + 4, 4, 1);
        put(e.back() + 8, 4, value);
    }
    void setShort(unsigned tag, unsigned value)
    {
        const std::vector<std::uint32_t> e = entries(tag);
        ASSERT_FALSE(e.empty()) << tag;
        put(e.back() + 8, 2, value);
    }
    std::uint32_t value(unsigned tag) const { return get(entries(tag).back() + 8, 4); }
};

struct Row {
    const char* file;
    const char* base;
    std::function<void(QByteArray&)> edit;
    const char* words; // empty: converts (status 0)
    int dcraw;         // dcraw -D's status on the edited file (-1: not checked)
};

void runRows(const std::vector<Row>& rows)
{
    ASSERT_TRUE(toolsPresent({"/usr/bin/dcraw"}));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Row& r : rows) {
        SCOPED_TRACE(r.file);
        QByteArray bytes = sound(r.base);
        r.edit(bytes);
        const QString path = dir.filePath(QString::fromLatin1(r.file));
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        const HostConvert c = hostConvert(path, dir.filePath("out.png"));
        if (*r.words) {
            EXPECT_EQ(c.status, 3) << c.said.toStdString();
            EXPECT_EQ(c.said.toStdString(),
                      QStringLiteral("corvanta-host: %1 %2\n").arg(path, QString::fromUtf8(r.words)).toStdString());
            EXPECT_TRUE(c.written.isNull());
        } else {
            EXPECT_EQ(c.status, 0) << c.said.toStdString();
            EXPECT_FALSE(c.written.isNull());
        }
        if (r.dcraw >= 0) {
            QProcess d;
            d.start("/usr/bin/dcraw", {"-D", "-4", "-t", "0", "-T", "-c", path});
            ASSERT_TRUE(d.waitForFinished(120000));
            EXPECT_EQ(d.exitCode(), r.dcraw) << d.readAllStandardError().toStdString();
        }
    }
}

// The EXIF pointer of an ARW, PEF or SRW (the tag the readers know the
// file by the maker note in) at a directory whose count lies in the file
// and whose entries do not: the file is the camera's, its EXIF directory
// named (it was "not a picture this program reads"). 2 bytes before the end
// of the ARW the count is 0: an empty directory, no maker note, named by the
// pointer as the ARW it is named (dcraw reads it by its Make). dcraw:
// "Unexpected end of file" but there.
TEST(CameraNamedRefusals, AnExifDirectoryRunningPastTheEndIsNamed)
{
    const char* cut = "is damaged: The directory EXIF runs past the end of the file.";
    auto exifAt = [](int back) {
        return [back](QByteArray& b) {
            Tiff t(b);
            t.put(t.entries(34665).front() + 8, 4, std::uint32_t(b.size() - back));
        };
    };
    runRows({
        {"arw-exif-14.arw", "sound.arw", exifAt(14), cut, 1},
        {"arw-exif-8.arw", "sound.arw", exifAt(8), cut, 1},
        {"arw-exif-2.arw", "sound.arw", exifAt(2),
         "is damaged: The tag Exif IFD Pointer points at 5180 to a directory of no entries.", 0},
        {"pef-exif-14.pef", "sound.pef", exifAt(14), cut, 1},
        {"pef-exif-8.pef", "sound.pef", exifAt(8), cut, 1},
        {"pef-exif-2.pef", "sound.pef", exifAt(2), cut, 1},
        {"srw-exif-14.srw", "sound.srw", exifAt(14), cut, 1},
        {"srw-exif-8.srw", "sound.srw", exifAt(8), cut, 1},
        {"srw-exif-2.srw", "sound.srw", exifAt(2), cut, 1},
    });
}

// Sizes, areas, strips and byte counts the development cannot take,
// quoted as the file stores them, each beside its bound. dcraw refuses
// most ("Cannot decode file"), reads a DNG strip past the end as zeros,
// takes the Sony ILCE-7RM2's byte count from its own table.
TEST(CameraNamedRefusals, SizesStripsAndByteCountsAreQuoted)
{
    auto setLong = [](unsigned tag, std::uint32_t v) { return [tag, v](QByteArray& b) { Tiff(b).setLong(tag, v); }; };
    auto setShort = [](unsigned tag, unsigned v) { return [tag, v](QByteArray& b) { Tiff(b).setShort(tag, v); }; };
    auto cr2Strip = [](std::function<std::uint32_t(const QByteArray&, std::uint32_t)> at) {
        return [at](QByteArray& b) {
            Tiff t(b);
            t.setLong(273, at(b, t.value(273)));
        };
    };
    // A 12-bit TIFF-packed uncompressed ARW (1.5 bytes a site) from the
    // two-byte one: its depth then edited.
    auto packed12 = [](unsigned bits) {
        return [bits](QByteArray& b) {
            Tiff t(b);
            t.setLong(279, 3072);
            t.setLong(258, bits);
        };
    };
    runRows({
        // DNG: 64 x 48, one strip.
        {"dng-width-65535.dng", "sound.dng", setLong(256, 65535),
         "is damaged: the file ends before the image is complete", 1},
        {"dng-width-65536.dng", "sound.dng", setLong(256, 65536),
         "is damaged: The tag ImageWidth holds 65536, outside 1 to 65535.", 1},
        {"dng-height-70000.dng", "sound.dng", setLong(257, 70000),
         "is damaged: The tag ImageLength holds 70000, outside 1 to 65535.", 1},
        {"dng-height-65535.dng", "sound.dng", setLong(257, 65535),
         "is damaged: The tag StripOffsets has 1 values where 1366 are needed.", 1},
        {"dng-strip-max.dng", "sound.dng", setLong(273, 0xFFFFFFFFu),
         "is damaged: The tag StripOffsets points at 4294967295, past the end of the file of 6560 bytes.", 0},
        // ARW (Sony's 12-bit layout), 64 x 32.
        {"arw-width-65536.arw", "sound.arw", setLong(256, 65536),
         "is damaged: The tag ImageWidth holds 65536, outside 16 to 65535.", 1},
        {"arw-height-70000.arw", "sound.arw", setLong(257, 70000),
         "is damaged: The tag ImageLength holds 70000, outside 16 to 65535.", 1},
        // Uncompressed ARW of two bytes a site (14 bits): its byte count
        // one short, one more; TIFF's 12-bit packing, exact at 12 bits, with
        // depths 13 and 16.
        {"arw-unpacked-bytes-4095.arw", "sound-unpacked.arw", setLong(279, 4095),
         "is damaged: The tag StripByteCounts holds 4095 bytes, where 64 x 32 samples of 14 bits take 4096.", 0},
        {"arw-unpacked-bytes-4097.arw", "sound-unpacked.arw", setLong(279, 4097),
         "is damaged: The tag StripByteCounts holds 4097 bytes, where 64 x 32 samples of 14 bits take 4096.", 0},
        {"arw-packed12.arw", "sound-unpacked.arw", packed12(12), "", 0},
        {"arw-packed12-depth-13.arw", "sound-unpacked.arw", packed12(13),
         "is damaged: The tag StripByteCounts holds 3072 bytes, where 64 x 32 samples of 13 bits take 4096.", 1},
        {"arw-packed12-depth-16.arw", "sound-unpacked.arw", packed12(16),
         "is damaged: The tag StripByteCounts holds 3072 bytes, where 64 x 32 samples of 16 bits take 4096.", 0},
        // CR2: the raw directory's strip one byte on from its stream, in the
        // last byte (a stream cut in its first bytes: no check tells it from
        // a file cut there), at the end, at 2^16 (past the end of 12206
        // bytes).
        {"cr2-strip-next.cr2", "sound.cr2", cr2Strip([](const QByteArray&, std::uint32_t v) { return v + 1; }),
         "is damaged: The tag StripOffsets points at 17, where no lossless JPEG stream begins.", 1},
        {"cr2-strip-last-byte.cr2", "sound.cr2",
         cr2Strip([](const QByteArray& b, std::uint32_t) { return std::uint32_t(b.size() - 1); }),
         "is damaged: the file ends before the image is complete", 1},
        {"cr2-strip-end.cr2", "sound.cr2",
         cr2Strip([](const QByteArray& b, std::uint32_t) { return std::uint32_t(b.size()); }),
         "is damaged: The tag StripOffsets points at 12206, past the end of the file of 12206 bytes.", 1},
        {"cr2-strip-65536.cr2", "sound.cr2", cr2Strip([](const QByteArray&, std::uint32_t) { return 65536u; }),
         "is damaged: The tag StripOffsets points at 65536, past the end of the file of 12206 bytes.", 1},
        // ORF, 12-bit rows of 1.5 bytes a site, whole: depths 8 to 11 read
        // as 16-bit words do not fit its byte count (it said the file ends
        // early, then counted the words as the depth's); 12 develops.
        // dcraw: "Cannot decode file".
        {"orf-depth-8.orf", "sound.orf", setShort(258, 8),
         "is damaged: The tag StripByteCounts holds 4608 bytes, where 64 x 48 samples of 8 bits, each in a word of 16 "
         "bits, take 6144.", 1},
        {"orf-depth-10.orf", "sound.orf", setShort(258, 10),
         "is damaged: The tag StripByteCounts holds 4608 bytes, where 64 x 48 samples of 10 bits, each in a word of 16 "
         "bits, take 6144.", 1},
        {"orf-depth-11.orf", "sound.orf", setShort(258, 11),
         "is damaged: The tag StripByteCounts holds 4608 bytes, where 64 x 48 samples of 11 bits, each in a word of 16 "
         "bits, take 6144.", 1},
        {"orf-depth-12.orf", "sound.orf", setShort(258, 12), "", 0},
        // ORF Compression (always 1): another is refused quoting it, as
        // ARW, PEF and CR2 refuse theirs (it developed in silence; dcraw:
        // "Cannot decode file" for 2 and 70000; 65535 it decodes with
        // Pentax's Huffman decoder, without a word).
        {"orf-compression-2.orf", "sound.orf", setShort(259, 2), "cannot be read: Unsupported compression: 2", 1},
        {"orf-compression-65535.orf", "sound.orf", setShort(259, 65535),
         "cannot be read: Unsupported compression: 65535", 0},
        {"orf-compression-70000.orf", "sound.orf", setLong(259, 70000),
         "cannot be read: Unsupported compression: 70000", 1},
    });
}

// RAF: the Fuji directory (big-endian offset at 92) whose count word lies
// in the file and whose records do not: at 4 bytes before the end (its
// count the samples there), or a count of 1,000,000 or 2^32 - 1. It was
// dropped in silence, the white balance lost (a green cast); dcraw -D reads
// the samples, and under -w says "Cannot use camera white balance". A
// count of 300 whose records the file could hold stays no directory read.
TEST(CameraNamedRefusals, AFujiDirectoryWhoseRecordsCannotLieInTheFileIsNamed)
{
    auto be32 = [](const QByteArray& b, int at) {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = v << 8 | std::uint8_t(b[at + i]);
        return v;
    };
    auto put32 = [](QByteArray& b, int at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = char(v >> (24 - 8 * i));
    };
    auto count = [&](std::uint32_t n) { return [&, n](QByteArray& b) { put32(b, int(be32(b, 92)), n); }; };
    const char* cut = "is damaged: The directory MakerNote runs past the end of the file.";
    runRows({
        {"raf-directory-4-before-end.raf", "sound.raf", [&](QByteArray& b) { put32(b, 92, std::uint32_t(b.size() - 4)); },
         cut, 0},
        {"raf-directory-count-1000000.raf", "sound.raf", count(1000000), cut, 0},
        {"raf-directory-count-max.raf", "sound.raf", count(0xFFFFFFFFu), cut, 0},
        {"raf-directory-count-300.raf", "sound.raf", count(300), "", 0},
    });
}

// A DNG's LinearizationTable (50712) stored with a field type TIFF does not
// define (99, 14, 16) is named by its tag and type, where it was met by a
// consequence ("The white level 4095 lies above ..."): the picture is
// developed without it, and said; with its type as
// written (SHORT) the file develops. dcraw reads the table by its type.
TEST(CameraNamedRefusals, ALinearizationTableOfAnUnknownTypeIsNamed)
{
    using namespace DngTesting;
    DngOptions o;
    o.bits = 12;
    o.linearization.resize(4096);
    for (int i = 0; i < 4096; ++i)
        o.linearization[std::size_t(i)] = i * 15;
    const std::vector<std::uint16_t> samples(std::size_t(o.width) * o.height, 1000);
    const std::vector<unsigned char> written = DngWriter::write(samples, o);
    const QByteArray dng(reinterpret_cast<const char*>(written.data()), int(written.size()));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const unsigned type : {3u, 99u, 14u, 16u}) {
        SCOPED_TRACE(type);
        QByteArray bytes = dng;
        Tiff t(bytes);
        const std::vector<std::uint32_t> e = t.entries(50712);
        ASSERT_EQ(e.size(), 1u);
        t.put(e[0] + 2, 2, type);
        const QString path = dir.filePath(QStringLiteral("lin-%1.dng").arg(type));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        const HostConvert c = hostConvert(path, dir.filePath("out.png"));
        // (A table of no values the reader can take is set aside by its
        // declaration: developed on the identity ramp, and said.)
        if (type == 3) {
            EXPECT_EQ(c.status, 0) << c.said.toStdString();
        } else {
            EXPECT_EQ(c.status, 0);
            EXPECT_EQ(c.said.toStdString(),
                      QStringLiteral("corvanta-host: warning for the image %1: The tag LinearizationTable cannot be "
                                     "used (it is stored with the unknown field type %2): the picture is developed "
                                     "without it.\n")
                          .arg(path)
                          .arg(type)
                          .toStdString());
        }
    }
}

// A real CRW (the G2's, the S40's) cut anywhere in its last 3.6 KB, where
// the camera writes the image properties and the root heap's record table
// last: the file ends before the image is complete, every time (it was
// "its data does not follow its format" or "The image's size cannot be
// read" for some cuts: the last four bytes, taken for the table's place,
// then point at other bytes). The whole file develops. Through the reader
// at every 37th cut, through the program at a few.
TEST(CameraNamedRefusals, ACrwCutInItsLastBytesEndsEarly)
{
    using Nuvel::DataStorage::PixelPlane;
    const QString files[] = {QStringLiteral(CORVANTA_TEST_DATA "/crw/Canon_PowerShot_G2_CRW_0305.CRW"),
                             QStringLiteral(CORVANTA_TEST_DATA "/../../../raw/tests/data/Canon_PowerShot_S40_CRW_0113.CRW")};
    auto load = [](QByteArray data) {
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        Nuvel::Document::FileFormat::FileFormatCRW format;
        PixelPlane plane;
        PixelPlane::ProfilePtr profile;
        Nuvel::Document::shared_ptr<Nuvel::Document::MetaData> metadata(new Nuvel::Document::MetaData);
        return format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr) ? QString() : format.ErrorText();
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const QString& path : files) {
        SCOPED_TRACE(path.toStdString());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray whole = f.readAll();
        ASSERT_EQ(load(whole), QString());
        int said = 0;
        for (int cut = 1; cut <= 3600; cut += 37) {
            const QString r = load(whole.left(whole.size() - cut));
            EXPECT_EQ(r, QStringLiteral("Read error!")) << cut;
            said += r == QStringLiteral("Read error!");
        }
        EXPECT_EQ(said, 98);
        for (const int cut : {4, 260, 297, 1592, 3500}) {
            const QString in = dir.filePath(QStringLiteral("cut-%1.crw").arg(cut));
            QFile out(in);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(whole.left(whole.size() - cut));
            out.close();
            const HostConvert c = hostConvert(in, dir.filePath("out.png"));
            EXPECT_EQ(c.status, 3);
            EXPECT_EQ(c.said.toStdString(),
                      QStringLiteral("corvanta-host: %1 is damaged: the file ends before the image is complete\n")
                          .arg(in)
                          .toStdString());
        }
    }
}

// CRW: the root heap's record count edited in a whole camera file (its
// table still ends at its pointer): every count but the table's own is
// refused naming the room and the count (it was said as a file that ends
// early; dcraw: "Cannot decode file" or "Unexpected end of file"). The
// files as made convert, and cut ones still end early (above).
TEST(CameraNamedRefusals, ACrwRecordCountOtherThanItsTableIsNamed)
{
    using Nuvel::DataStorage::PixelPlane;
    const QString files[] = {QStringLiteral(CORVANTA_TEST_DATA "/crw/Canon_PowerShot_G2_CRW_0305.CRW"),
                             QStringLiteral(CORVANTA_TEST_DATA "/../../../raw/tests/data/Canon_PowerShot_S40_CRW_0113.CRW")};
    auto load = [](QByteArray data) {
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        Nuvel::Document::FileFormat::FileFormatCRW format;
        PixelPlane plane;
        PixelPlane::ProfilePtr profile;
        Nuvel::Document::shared_ptr<Nuvel::Document::MetaData> metadata(new Nuvel::Document::MetaData);
        return format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr) ? QString() : format.ErrorText();
    };
    auto le32 = [](const QByteArray& b, int at) {
        return unsigned(std::uint8_t(b[at])) | unsigned(std::uint8_t(b[at + 1])) << 8 |
               unsigned(std::uint8_t(b[at + 2])) << 16 | unsigned(std::uint8_t(b[at + 3])) << 24;
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const QString& path : files) {
        SCOPED_TRACE(path.toStdString());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray whole = f.readAll();
        ASSERT_EQ(load(whole), QString());
        const int table = int(le32(whole, 2) + le32(whole, whole.size() - 4));
        const unsigned count = unsigned(std::uint8_t(whole[table])) | unsigned(std::uint8_t(whole[table + 1])) << 8;
        ASSERT_EQ(table + 2 + 10 * int(count) + 4, whole.size());
        for (const unsigned edited : {0u, 1u, count - 1, count + 1, 65535u}) {
            SCOPED_TRACE(edited);
            QByteArray copy = whole;
            copy[table] = char(edited & 0xFF);
            copy[table + 1] = char(edited >> 8);
            const QString said = QStringLiteral("Damaged file! The root heap's record table has room for %1 records, "
                                                "and its count gives %2.")
                                     .arg(count)
                                     .arg(edited);
            EXPECT_EQ(load(copy).toStdString(), said.toStdString());
            if (edited == count + 1 || edited == 1) {
                const QString in = dir.filePath(QStringLiteral("count-%1.crw").arg(edited));
                QFile out(in);
                ASSERT_TRUE(out.open(QIODevice::WriteOnly));
                out.write(copy);
                out.close();
                const HostConvert c = hostConvert(in, dir.filePath("out.png"));
                EXPECT_EQ(c.status, 3);
                EXPECT_EQ(c.said.toStdString(),
                          QStringLiteral("corvanta-host: %1 is damaged: The root heap's record table has room for %2 "
                                         "records, and its count gives %3.\n")
                              .arg(in)
                              .arg(count)
                              .arg(edited)
                              .toStdString());
            }
        }
    }
    FormatTests::expectInEveryCatalogue(
        {QStringLiteral("The root heap's record table has room for %1 records, and its count gives %2.")});
}

// CR2: a bit flipped in the lossless JPEG stream (bytes 16 to 1951 of the
// sound file) that makes its decoder run out before the last row, with the
// strip whole in the file: corrupt data, named with the strip's size (it
// was said as a file that ends early; dcraw: "Corrupt data near"). At 866
// the flip makes a marker (0xFF 0x16). The file cut inside its strip still
// ends early (CameraCutFiles).
TEST(CameraNamedRefusals, ACr2StreamRunningOutInsideItsStripIsCorrupt)
{
    auto flip = [](int at, int bit) { return [at, bit](QByteArray& b) { b[at] = char(b[at] ^ (1 << bit)); }; };
    const char* corrupt =
        "is damaged: The image data is corrupt: the stream ends before its last row, inside the 1935 bytes of its "
        "strip.";
    runRows({
        {"cr2-flip-266.cr2", "sound.cr2", flip(266, 1), corrupt, -1},
        {"cr2-flip-287.cr2", "sound.cr2", flip(287, 2), corrupt, -1},
        {"cr2-flip-866.cr2", "sound.cr2", flip(866, 0), corrupt, -1},
        {"cr2-cut-in-strip.cr2", "sound.cr2", [](QByteArray& b) { b.truncate(1000); },
         "is damaged: the file ends before the image is complete", 1},
    });
}

// The raw directory's ImageWidth or ImageLength renamed away (its tag
// made 0xFEFE, a tag of no name), or moved into the EXIF directory by two
// entries swapped: the reader took the sensor's default of 64 x 64 in
// silence (the sound files being 64 wide hid it); now the tag is named.
// dcraw refuses the ORF ("Cannot decode file") and takes the PEF's and
// SRW's sizes from its own tables.
TEST(CameraNamedRefusals, ARawDirectoryWithoutItsSizeIsRefused)
{
    auto rename = [](unsigned tag) {
        return [tag](QByteArray& b) {
            Tiff t(b);
            const std::vector<std::uint32_t> e = t.entries(tag);
            ASSERT_FALSE(e.empty()) << tag;
            t.put(e.back(), 2, 0xFEFE);
        };
    };
    // ImageWidth of IFD0 and FNumber of the EXIF directory exchanged.
    auto swapped = [](QByteArray& b) {
        Tiff t(b);
        ASSERT_FALSE(t.entries(256).empty());
        ASSERT_FALSE(t.entries(33437).empty());
        const std::uint32_t a = t.entries(256).front(), e = t.entries(33437).front();
        const QByteArray first = b.mid(int(a), 12);
        b.replace(int(a), 12, b.mid(int(e), 12));
        b.replace(int(e), 12, first);
    };
    runRows({
        {"orf-no-width.orf", "sound.orf", rename(256), "is damaged: The tag ImageWidth is missing.", 1},
        {"orf-no-length.orf", "sound.orf", rename(257), "is damaged: The tag ImageLength is missing.", 1},
        {"orf-width-in-exif.orf", "sound.orf", swapped, "is damaged: The tag ImageWidth is missing.", 1},
        {"pef-no-width.pef", "sound.pef", rename(256), "is damaged: The tag ImageWidth is missing.", -1},
        {"pef-no-length.pef", "sound.pef", rename(257), "is damaged: The tag ImageLength is missing.", -1},
        {"srw-no-width.srw", "sound.srw", rename(256), "is damaged: The tag ImageWidth is missing.", -1},
        {"srw-no-length.srw", "sound.srw", rename(257), "is damaged: The tag ImageLength is missing.", -1},
    });
}

// The new reasons are in the library's eight catalogues, translated.
TEST(CameraNamedRefusals, TheReasonsAreInEveryCatalogue)
{
    expectInEveryCatalogue({
        QStringLiteral("The tag %1 holds %2, outside %3 to %4."),
        QStringLiteral("The tag %1 holds %2, which does not lie inside the image of %3 x %4."),
        QStringLiteral("The tag %1 points at %2, past the end of the file of %3 bytes."),
        QStringLiteral("The tag %1 holds %2 bytes, where %3 x %4 samples of %5 bits take %6."),
        QStringLiteral("The tag %1 holds %2 bytes, where %3 x %4 samples of %5 bits, each in a word of %6 bits, take "
                       "%7."),
        QStringLiteral("The tag %1 points at %2, where no lossless JPEG stream begins."),
        QStringLiteral("The image data is corrupt: the stream ends before its last row, inside the %1 bytes of its "
                       "strip."),
    });
}

} // namespace CameraNamedRefusalsTests
