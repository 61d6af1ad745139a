// The CRW reader's sound files in the generated camera tag test, with the
// cells of its CIFF records (not TIFF entries): for every declared record
// a sound file holds, its type word with every other data kind and with
// its value moved into or out of its entry, its size 0, 1, one short, one
// over and 2^32 - 1, and its offset 0, at its own heap's record table, at
// the end of its heap, at the end of the file, past it and wrapping. And
// the cells of the white balance record a user met, each alone.
#include "document/fileformat/formats/crw/CrwTables.h"
#include "document/fileformat/formats/crw/CrwTags.h"
#include "document/fileformat/formats/crw/FileFormatCRW.h"
#include "document/fileformat/formats/tests/CameraTagCells.h"
#include "document/fileformat/formats/tests/CrwWriter.h"
#include "document/fileformat/formats/tests/HostConvert.h"
#include "document/fileformat/formats/tests/Tools.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace CameraTagCellsCrwTests {

using namespace CameraTagCells;
using namespace Nuvel::Document::FileFormat;

// One record of a CIFF file: its entry, its heap and the heap's path of
// names as the reader's declarations give it ("TMP/ImageProps/EXIF").
struct CiffRecord {
    unsigned tag;
    std::size_t entry;
    std::uint32_t heapStart, heapLength, heapTable;
    std::string path;
};

class Ciff {
public:
    explicit Ciff(std::vector<unsigned char>& f) : m_f(f), m_little(f.size() > 1 && f[0] == 'I') {}
    std::uint32_t get(std::size_t at, int n) const
    {
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i)
            v |= std::uint32_t(m_f[at + std::size_t(i)]) << (m_little ? 8 * i : 8 * (n - 1 - i));
        return v;
    }
    void put(std::size_t at, int n, std::uint32_t v)
    {
        for (int i = 0; i < n; ++i)
            m_f[at + std::size_t(i)] = static_cast<unsigned char>(v >> (m_little ? 8 * i : 8 * (n - 1 - i)));
    }
    std::vector<CiffRecord> records() const
    {
        std::vector<CiffRecord> all;
        const std::uint32_t start = get(2, 4);
        walk(start, std::uint32_t(m_f.size()) - start, "TMP", all, 0);
        return all;
    }

private:
    void walk(std::uint32_t start, std::uint32_t length, const std::string& path, std::vector<CiffRecord>& all,
              int depth) const
    {
        if (depth > 8 || length < 6 || std::size_t(start) + length > m_f.size())
            return;
        const std::uint32_t table = get(std::size_t(start) + length - 4, 4);
        const std::uint32_t n = get(std::size_t(start) + table, 2);
        for (std::uint32_t i = 0; i < n; ++i) {
            const std::size_t e = std::size_t(start) + table + 2 + 10 * i;
            const unsigned tag = get(e, 2);
            all.push_back({tag, e, start, length, table, path});
            const unsigned kind = tag & 0x3800;
            if (!(tag & 0x4000) && (kind == 0x2800 || kind == 0x3000))
                walk(start + get(e + 6, 4), get(e + 2, 4),
                     path + "/" + Crw::RecordName(tag, get(e + 2, 4)).toStdString(), all, depth + 1);
        }
    }
    std::vector<unsigned char>& m_f;
    bool m_little;
};

const CiffRecord* findRecord(const std::vector<CiffRecord>& all, const Declaration& d)
{
    for (const CiffRecord& r : all)
        if (r.path == d.where && (r.tag & 0x3FFF) == d.number)
            return &r;
    return nullptr;
}

// Whether the declaration takes a record of this size (of its own kind;
// a text's values are its pieces ended by a NUL, `data` its bytes in the
// file).
bool sizeDeclared(const Declaration& d, std::uint32_t size, const std::vector<unsigned char>& file, std::size_t data)
{
    const unsigned kind = d.number & 0x3800;
    if (kind == 0x0800) {
        if (std::uint64_t(data) + size > file.size())
            return false;
        const std::uint64_t pieces = std::uint64_t(std::count(file.begin() + std::ptrdiff_t(data),
                                                              file.begin() + std::ptrdiff_t(data + size), 0));
        return pieces >= d.minCount && pieces <= d.maxCount;
    }
    const unsigned unit = kind == 0x1000 ? 2 : kind == 0x1800 ? 4 : 1;
    const std::uint64_t count = size / unit;
    return size % unit == 0 && count >= d.minCount && count <= d.maxCount;
}

TagCells ciffCells(const Reader&, const std::vector<unsigned char>& sound, const Declaration& d)
{
    TagCells cells;
    std::vector<unsigned char> probe = sound;
    const std::vector<CiffRecord> all = Ciff(probe).records();
    const CiffRecord* r = findRecord(all, d);
    if (!r)
        return cells;
    Ciff s(probe);
    // The file without it: its type word one no record has (index 0x7FF,
    // opaque data), its value left where it is.
    cells.without = sound;
    Ciff(cells.without).put(r->entry, 2, (r->tag & 0x4000) | 0x3FFF);
    struct Cell {
        std::string what;
        int field; // 0 type word, 2 size, 6 offset
        std::uint32_t value;
        bool taken, same;
    };
    std::vector<Cell> edits;
    for (unsigned kind = 0; kind < 0x4000; kind += 0x0800)
        if (kind != (r->tag & 0x3800))
            edits.push_back({"data kind " + QStringLiteral("0x%1").arg(kind, 4, 16, QLatin1Char('0')).toStdString(), 0,
                             (r->tag & 0xC7FF) | kind, false, false});
    // (Moved into its entry, a record of words or 32-bit values holds one
    // value there, its size's bytes read as it: a value the declaration
    // takes.)
    const unsigned kind = r->tag & 0x3800;
    edits.push_back({r->tag & 0x4000 ? "its value in the heap" : "its value in the entry", 0, r->tag ^ 0x4000u,
                     !(r->tag & 0x4000) && (kind == 0x1000 || kind == 0x1800) && d.minCount <= 1, false});
    if (!(r->tag & 0x4000)) {
        const std::uint32_t size = s.get(r->entry + 2, 4), offset = s.get(r->entry + 6, 4);
        for (std::uint64_t n : {std::uint64_t(0), std::uint64_t(1), std::uint64_t(size) - 1, std::uint64_t(size) + 1,
                                std::uint64_t(0xFFFFFFFFu)})
            if (n != size && n <= 0xFFFFFFFFu)
                edits.push_back({"size " + std::to_string(n), 2, std::uint32_t(n), sizeDeclared(d, std::uint32_t(n), sound, std::size_t(r->heapStart) + offset),
                                 false});
        const std::uint32_t file = std::uint32_t(sound.size());
        const std::pair<const char*, std::uint32_t> places[] = {
            {"0", 0u},
            {"its heap's record table", r->heapTable},
            {"the end of its heap", r->heapLength - size},
            {"the end of the file", file - r->heapStart - size},
            {"past the end", file - r->heapStart + 16},
            {"wrapping", 0xFFFFFFFFu - size / 2},
        };
        for (const auto& p : places)
            edits.push_back({std::string("offset at ") + p.first, 6, p.second, false, p.second == offset});
    }
    for (const Cell& c : edits) {
        std::vector<unsigned char> f = sound;
        Ciff(f).put(r->entry + std::size_t(c.field), c.field == 0 ? 2 : 4, c.value);
        cells.edits.push_back({c.what, std::move(f), c.taken, c.same});
    }
    return cells;
}

CrwTesting::Bytes jpeg(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(qRgb(90, 140, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return CrwTesting::Bytes(bytes.begin(), bytes.end());
}

// A small camera file carrying every record the reader takes: 256 x 72
// sites stored, 248 x 68 visible.
CrwTesting::Camera camera()
{
    CrwTesting::Camera c;
    c.width = 256;
    c.height = 72;
    c.leftBorder = 24;
    c.topBorder = 10;
    c.rightBorder = 256 - 4 - 21;
    c.whiteBalanceIndex = 1;
    c.cameraSettings.assign(30, 0);
    c.cameraSettings[22] = 12;
    c.focalLength = {2, 7, 0, 0};
    c.colorTemperature = 5200;
    c.baseIso = 100;
    c.flashInfo = {8.0f, 0.5f};
    c.exposureInfo = {0.0f, 5.0f, 4.0f};
    c.thumbnail = jpeg(32, 24);
    c.jpgFromRaw = jpeg(96, 64);
    return c;
}

// Three-colour levels in ColorInfo2's words 50 to 53 (green, red, blue,
// green: red 2, blue 1.5 against green).
std::vector<unsigned> colorInfo2()
{
    std::vector<unsigned> v(128, 0);
    v[50] = 1000;
    v[51] = 2000;
    v[52] = 1500;
    v[53] = 1000;
    return v;
}

// ColorInfo1's table form (0x0410), levels for the setting 1.
std::vector<unsigned> colorInfo1()
{
    std::vector<unsigned> v(100, 0);
    v[0] = 0x0410;
    v[52] = 500 ^ 0x0410;
    v[53] = 1000 ^ 0x45F3;
    v[54] = 1500 ^ 0x0410;
    v[55] = 600 ^ 0x45F3;
    return v;
}

std::vector<Reader> crwReaders()
{
    const std::vector<const Declaration*> declared = CrwTags::Judged();
    std::vector<Reader> r;
    {
        // 12-bit samples with their low bits, the white balance of
        // ColorInfo2.
        CrwTesting::Camera c = camera();
        c.lowBits = true;
        c.colorInfo2 = colorInfo2();
        c.colorInfo1 = colorInfo1(); // (taken when ColorInfo2 is not)
        r.push_back({"CRW", [=] { return CrwTesting::cameraFile(CrwTesting::sensorSamples(256 * 72, 12, 9), c); },
                     &develop<FileFormatCRW>, declared});
    }
    {
        // Big-endian, 10-bit samples, the balance of ColorInfo1's table
        // and of the white balance table.
        CrwTesting::Camera c = camera();
        c.order.little = false;
        c.table = 2;
        c.colorInfo1 = colorInfo1();
        c.whiteBalanceTable.assign(33, 0);
        for (int k = 0; k < 8; ++k) {
            c.whiteBalanceTable[std::size_t(4 * k + 1)] = 1800;
            c.whiteBalanceTable[std::size_t(4 * k + 2)] = 1000;
            c.whiteBalanceTable[std::size_t(4 * k + 3)] = 1000;
            c.whiteBalanceTable[std::size_t(4 * k + 4)] = 1400;
        }
        r.push_back({"CRW big-endian 10-bit",
                     [=] { return CrwTesting::cameraFile(CrwTesting::sensorSamples(256 * 72, 10, 5), c); },
                     &develop<FileFormatCRW>, declared});
    }
    {
        // A four-colour sensor (green, cyan, magenta, yellow), ColorInfo2
        // from 513.
        CrwTesting::Camera c = camera();
        c.modelId = 0x04040000;
        c.model = "Canon PowerShot G1";
        c.colorInfo2.assign(64, 0);
        c.colorInfo2[0] = 600;
        c.colorInfo2[60] = 1000;
        c.colorInfo2[61] = 1500;
        c.colorInfo2[62] = 1200;
        c.colorInfo2[63] = 900;
        c.colorInfo1 = colorInfo1();
        r.push_back({"CRW four colours",
                     [=] { return CrwTesting::cameraFile(CrwTesting::sensorSamples(256 * 72, 10, 3), c); },
                     &develop<FileFormatCRW>, declared});
    }
    for (Reader& reader : r)
        reader.cells = &ciffCells;
    return r;
}

const Register crwFiles(ftCRW, "CRW", &crwReaders);

QString g2()
{
    return QStringLiteral(CORVANTA_TEST_DATA "/crw/Canon_PowerShot_G2_CRW_0305.CRW");
}

std::vector<unsigned char> fileBytes(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray b = f.readAll();
    return std::vector<unsigned char>(b.begin(), b.end());
}

bool writeFile(const QString& path, const std::vector<unsigned char>& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) &&
           f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) == qint64(bytes.size());
}

// dcraw's camera multipliers for a file ("multipliers 1.600386 1.000000 ...").
QString dcrawMultipliers(const QString& path)
{
    QProcess dcraw;
    dcraw.start(QStringLiteral("/usr/bin/dcraw"), {QStringLiteral("-v"), QStringLiteral("-w"), QStringLiteral("-c"), path});
    EXPECT_TRUE(dcraw.waitForFinished(120000));
    dcraw.readAllStandardOutput();
    for (const QString& line : QString::fromLocal8Bit(dcraw.readAllStandardError()).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("multipliers")))
            return line;
    return QString();
}

const QString kWithout = QStringLiteral("The tag ColorInfo2 cannot be used (%1): the picture is developed without it.");

// The white balance record ColorInfo2 (0x102C) as a user met it, in the
// PowerShot G2's own file and in a generated one: at offset 0 (over the
// first record of its heap: dcraw takes those bytes as the levels, other
// multipliers in silence, and so did this reader, a magenta picture) it is
// refused naming both records; of size 0 or 2 (dcraw reads the levels past
// the record's end, as if it were whole) it is said and the picture is the
// one without it. Its bound of 54 words (the three-colour form's levels
// are words 50 to 53) at the value, one below and one above; the
// four-colour form's 64 one below.
TEST(CameraTagCellsCrw, AColorInfo2AtZeroOrOfSizeZeroOrTwoIsRefusedOrSaidByName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::vector<Reader> readers = crwReaders();
    struct File {
        const char* name;
        std::vector<unsigned char> bytes;
        const char* said; // ColorInfo2 at 0: over the first record of the heap, named with it
    };
    // (Of the two records, the one the reader judges first is said, over
    // the other.)
    const File files[] = {
        {"G2", fileBytes(g2()),
         "Damaged file! The tag ColorInfo2 cannot be used (it points at 0, over the data of the record FreeBytes "
         "(0x0001))."},
        {"generated", readers[0].write(),
         "Damaged file! The tag DecoderTable cannot be used (it points at 0, over the data of the record ColorInfo2 "
         "(0x102c))."}};
    for (const File& file : files) {
        SCOPED_TRACE(file.name);
        std::vector<unsigned char> probe = file.bytes;
        const std::vector<CiffRecord> all = Ciff(probe).records();
        const CiffRecord* ci2 = findRecord(all, CrwTags::Exif::ColorInfo2);
        ASSERT_NE(ci2, nullptr);
        const Outcome made = develop<FileFormatCRW>(file.bytes);
        ASSERT_EQ(made.error, QString());
        std::vector<unsigned char> without = file.bytes;
        Ciff(without).put(ci2->entry, 2, 0x3FFF);
        const Outcome bare = develop<FileFormatCRW>(without);
        ASSERT_EQ(bare.error, QString());
        EXPECT_FALSE(bare.picture == made.picture); // (the record is the white balance)
        const QString sound = dir.filePath(QStringLiteral("sound.crw"));
        ASSERT_TRUE(writeFile(sound, file.bytes));
        const QString soundMultipliers = dcrawMultipliers(sound);
        ASSERT_FALSE(soundMultipliers.isEmpty());
        const struct {
            const char* what;
            int field;
            std::uint32_t value;
            QString error, warning;
            bool dcrawAsSound;
        } cells[] = {
            {"offset 0", 6, 0, QLatin1String(file.said), QString(), false},
            {"size 0", 2, 0, QString(), kWithout.arg(QStringLiteral("it holds 0 values where 54 are needed")), true},
            {"size 2", 2, 2, QString(), kWithout.arg(QStringLiteral("it holds 1 value where 54 are needed")), true},
            {"size 106", 2, 106, QString(), kWithout.arg(QStringLiteral("it holds 53 values where 54 are needed")),
             true},
            {"size 108", 2, 108, QString(), QString(), true},
            {"size 110", 2, 110, QString(), QString(), true},
            {"size 107", 2, 107, QString(),
             kWithout.arg(QStringLiteral("its 107 bytes are no whole number of values of 2 bytes")), true},
        };
        for (const auto& c : cells) {
            SCOPED_TRACE(c.what);
            std::vector<unsigned char> f = file.bytes;
            Ciff(f).put(ci2->entry + std::size_t(c.field), 4, c.value);
            const Outcome got = develop<FileFormatCRW>(f);
            EXPECT_EQ(got.error, c.error);
            if (c.error.isEmpty()) {
                EXPECT_EQ(got.warnings, c.warning.isEmpty() ? QStringList() : QStringList(c.warning));
                EXPECT_TRUE(got.picture == (c.warning.isEmpty() ? made.picture : bare.picture));
            }
            const QString path = dir.filePath(QStringLiteral("edited.crw"));
            ASSERT_TRUE(writeFile(path, f));
            EXPECT_EQ(dcrawMultipliers(path) == soundMultipliers, c.dcrawAsSound);
            if (!c.error.isEmpty()) {
                // Through the program a user runs.
                const HostConvert r = hostConvert(path, dir.filePath(QStringLiteral("out.png")));
                EXPECT_EQ(r.status, 3);
                EXPECT_TRUE(r.written.isNull());
                EXPECT_EQ(r.said.toStdString(),
                          QStringLiteral("corvanta-host: %1 is damaged: %2\n")
                              .arg(path, c.error.mid(int(qstrlen("Damaged file! "))))
                              .toStdString());
            }
        }
    }
    // The four-colour form needs its words 60 to 63.
    const std::vector<unsigned char> four = readers[2].write();
    std::vector<unsigned char> probe = four;
    const CiffRecord* ci2 = findRecord(Ciff(probe).records(), CrwTags::Exif::ColorInfo2);
    ASSERT_NE(ci2, nullptr);
    std::vector<unsigned char> f = four;
    Ciff(f).put(ci2->entry + 2, 4, 126);
    const Outcome got = develop<FileFormatCRW>(f);
    EXPECT_EQ(got.error, QString());
    EXPECT_EQ(got.warnings, QStringList(kWithout.arg(QStringLiteral("it holds 63 values where 64 are needed"))));
}

// Edits of the G2's own file that gave the generic words ("The image's
// size cannot be read", "its data does not follow its format", "Damaged
// file!" alone): each refusal names the record, its value and why.
// Through the program a user runs.
TEST(CameraTagCellsCrw, RefusalsOnceGenericNameTheRecord)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::vector<unsigned char> sound = fileBytes(g2());
    std::vector<unsigned char> probe = sound;
    const std::vector<CiffRecord> all = Ciff(probe).records();
    const struct {
        const char* what;
        const Declaration* record;
        int field;
        std::uint32_t value;
        const char* said;
    } cells[] = {
        {"ImageProps of the other heap kind", &CrwTags::Root::ImageProps, 0, 0x280A,
         "The tag ImageProps cannot be used (it is stored with the field type 0x2800, which it does not have (it is "
         "0x3000))."},
        {"ImageProps of size 0", &CrwTags::Root::ImageProps, 2, 0,
         "The tag ImageProps cannot be used (it is 0 bytes long, too short for a heap of records)."},
        {"EXIF one byte short", &CrwTags::ImageProps::EXIF, 2, 4827,
         "The tag EXIF cannot be used (its heap of 4827 bytes holds no record table the reader can use (its last four "
         "bytes say 1201152))."},
        {"RawData as bytes", &CrwTags::Root::RawData, 0, 0x0005,
         "The tag RawData cannot be used (it is stored with the field type 0x0000, which it does not have (it is "
         "0x2000))."},
        {"RawData renamed", &CrwTags::Root::RawData, 0, 0x3FFF, "The tag RawData is missing."},
        {"SensorInfo as 32-bit values", &CrwTags::Exif::SensorInfo, 0, 0x1831,
         "The tag SensorInfo cannot be used (it is stored with the field type 0x1800, which it does not have (it is "
         "0x1000))."},
        {"DecoderTable of two values", &CrwTags::Exif::DecoderTable, 2, 8,
         "The tag DecoderTable cannot be used (it holds 2 values where 3 are needed)."},
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(c.what);
        const CiffRecord* r = findRecord(all, *c.record);
        ASSERT_NE(r, nullptr);
        std::vector<unsigned char> f = sound;
        Ciff(f).put(r->entry + std::size_t(c.field), c.field == 0 ? 2 : 4, c.value);
        EXPECT_EQ(develop<FileFormatCRW>(f).error.toStdString(), std::string("Damaged file! ") + c.said);
        const QString path = dir.filePath(QStringLiteral("edited.crw"));
        ASSERT_TRUE(writeFile(path, f));
        const HostConvert got = hostConvert(path, dir.filePath(QStringLiteral("out.png")));
        EXPECT_EQ(got.status, 3);
        EXPECT_EQ(got.said.toStdString(),
                  QStringLiteral("corvanta-host: %1 is damaged: %2\n").arg(path, QLatin1String(c.said)).toStdString());
    }
    // A file whose size no record gives: neither SensorInfo nor ImageInfo.
    std::vector<unsigned char> f = sound;
    for (const Declaration* d : {&CrwTags::Exif::SensorInfo, &CrwTags::ImageProps::ImageInfo})
        Ciff(f).put(findRecord(all, *d)->entry, 2, 0x3FFF);
    EXPECT_EQ(develop<FileFormatCRW>(f).error, QStringLiteral("Damaged file! The tag SensorInfo is missing."));
}

// A file whose size is its ImageInfo's (no SensorInfo): a width the
// reader cannot take is refused naming the record and the area it leaves,
// where "The image's size cannot be read" was said. At the bound: a stored
// width of 65535 (the image's 65519 and the 16 the record leaves out) is
// taken (the sensor data then end early), 65536 and 65537 are not.
TEST(CameraTagCellsCrw, AnImageInfoWidthBeyondTheReaderIsRefusedNamingIt)
{
    const std::vector<unsigned char> sound = crwReaders()[0].write();
    std::vector<unsigned char> probe = sound;
    const std::vector<CiffRecord> all = Ciff(probe).records();
    const CiffRecord* sensor = findRecord(all, CrwTags::Exif::SensorInfo);
    const CiffRecord* info = findRecord(all, CrwTags::ImageProps::ImageInfo);
    ASSERT_NE(sensor, nullptr);
    ASSERT_NE(info, nullptr);
    std::vector<unsigned char> base = sound;
    Ciff(base).put(sensor->entry, 2, 0x3FFF);
    const std::uint32_t at = info->heapStart + Ciff(probe).get(info->entry + 6, 4);
    for (std::uint32_t width : {65519u, 65520u, 65521u}) {
        SCOPED_TRACE(width);
        std::vector<unsigned char> f = base;
        Ciff(f).put(at, 4, width);
        const QString error = develop<FileFormatCRW>(f).error;
        if (width + 16 <= 65535)
            EXPECT_FALSE(error.contains(QLatin1String("visible area"))) << error.toStdString();
        else
            EXPECT_EQ(error, QStringLiteral("Damaged file! The record ImageInfo (0x1810) leaves a visible area of %1 x "
                                            "72 sites of its sensor of %1 by 72, not 2 x 2 to 65535 x 65535.")
                                 .arg(width + 16));
    }
}

// The words of the record declarations, in the eight catalogues.
TEST(CameraTagCellsCrw, TheirWordsAreTranslated)
{
    expectInEveryCatalogue({
        QStringLiteral("its %1 bytes are no whole number of values of %2 bytes"),
        QStringLiteral("at %1, over the data of the record %2"),
        QStringLiteral("it leads back to a heap being read or lies deeper than %1 heaps"),
        QStringLiteral("its heap of %1 bytes holds no record table the reader can use (its last four bytes say %2)"),
        QStringLiteral("it is %1 bytes long, too short for a heap of records"),
        QStringLiteral("The record %1 (0x%2) puts the sensor data %3 bytes into the record %4 (0x%5) of %6 bytes."),
        QStringLiteral("The record %1 (0x%2) leaves a visible area of %3 x %4 sites of its sensor of %5 by %6, not 2 x "
                       "2 to 65535 x 65535."),
    });
}

} // namespace CameraTagCellsCrwTests
