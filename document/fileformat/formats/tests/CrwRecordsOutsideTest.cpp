// Real Canon CRW files with one heap record moved: a record that lies
// outside its heap, or past the end of the file, is refused by its name
// and id, whatever heap holds it (the ImageInfo record of the image
// properties, the sensor data of the root heap, a sub-heap itself); one
// that ends exactly at its heap's end is inside. Through the reader and
// through corvanta-host --convert on the edited file on disk, beside
// dcraw's verdict.

#include "document/fileformat/formats/crw/CrwTables.h"
#include "document/fileformat/formats/crw/FileFormatCRW.h"
#include "document/fileformat/formats/tests/HostConvert.h"
#include "document/fileformat/formats/tests/Tools.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace FormatTests;
using Nuvel::DataStorage::PixelPlane;

namespace {

QString g2()
{
    return QStringLiteral(CORVANTA_TEST_DATA "/crw/Canon_PowerShot_G2_CRW_0305.CRW");
}
QString s40()
{
    return QStringLiteral(CORVANTA_TEST_DATA "/../../../raw/tests/data/Canon_PowerShot_S40_CRW_0113.CRW");
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

// One record entry of a CIFF heap, as the file lays it out (little-endian
// files: the real ones are).
struct Record {
    unsigned tag = 0;
    std::uint32_t entry = 0;     // file offset of its 10-byte entry
    std::uint32_t heapStart = 0; // the heap that holds it
    std::uint32_t heapLength = 0;
    std::uint32_t heapTable = 0; // its heap's record table, from the heap's start
    std::uint32_t size = 0, offset = 0;
};

std::uint32_t le32(const QByteArray& f, std::uint32_t at)
{
    const auto* d = reinterpret_cast<const unsigned char*>(f.constData()) + at;
    return std::uint32_t(d[0]) | std::uint32_t(d[1]) << 8 | std::uint32_t(d[2]) << 16 | std::uint32_t(d[3]) << 24;
}
unsigned le16(const QByteArray& f, std::uint32_t at)
{
    const auto* d = reinterpret_cast<const unsigned char*>(f.constData()) + at;
    return unsigned(d[0]) | unsigned(d[1]) << 8;
}
void put32(QByteArray& f, std::uint32_t at, std::uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        f[int(at) + k] = char((v >> (8 * k)) & 0xFF);
}

// Every record with its data in the heap (not in its entry), heap by heap.
void walk(const QByteArray& f, std::uint32_t start, std::uint32_t length, std::vector<Record>& out, int depth = 0)
{
    const std::uint32_t table = start + le32(f, start + length - 4);
    const unsigned count = le16(f, table);
    for (unsigned i = 0; i < count; ++i) {
        Record r;
        r.entry = table + 2 + 10 * i;
        r.tag = le16(f, r.entry);
        if (r.tag & 0x4000)
            continue;
        r.heapStart = start;
        r.heapLength = length;
        r.heapTable = table - start;
        r.size = le32(f, r.entry + 2);
        r.offset = le32(f, r.entry + 6);
        out.push_back(r);
        const unsigned type = r.tag & 0x3800;
        if ((type == 0x2800 || type == 0x3000) && depth < 4)
            walk(f, start + r.offset, r.size, out, depth + 1);
    }
}

std::vector<Record> records(const QByteArray& f)
{
    std::vector<Record> out;
    walk(f, le32(f, 2), std::uint32_t(f.size()) - le32(f, 2), out);
    return out;
}

const Record* find(const std::vector<Record>& all, unsigned tag)
{
    for (const Record& r : all)
        if ((r.tag & 0x3FFF) == tag)
            return &r;
    return nullptr;
}

// The reader's verdict on `file`: empty when it develops.
QString load(const QByteArray& file)
{
    QByteArray data = file;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    FileFormatCRW format;
    PixelPlane plane;
    PixelPlane::ProfilePtr profile;
    shared_ptr<MetaData> metadata(new MetaData);
    return format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr) ? QString() : format.ErrorText();
}

QString hex(unsigned tag)
{
    return QStringLiteral("0x%1").arg(tag & 0xFFFF, 4, 16, QLatin1Char('0'));
}

} // namespace

// The image properties' ImageInfo record (0x1810) moved: ending one byte
// past its heap it is refused by name; ending on its heap's record table
// (at the heap's end, or by one byte) too; ending just before the table it
// is inside, over the data of the record before the table (refused naming
// both, not as outside); moved past the end of the file it is said so. Both
// cameras.
TEST(CrwRecordsOutside, TheImageInfoRecordOutsideItsHeapIsRefusedByName)
{
    for (const QString& path : {g2(), s40()}) {
        SCOPED_TRACE(path.toStdString());
        const QByteArray sound = readAll(path);
        ASSERT_EQ(load(sound), QString());
        const std::vector<Record> all = records(sound);
        const Record* info = find(all, 0x1810);
        ASSERT_NE(info, nullptr);
        ASSERT_LT(info->heapStart + info->heapLength, std::uint32_t(sound.size())) << "a sub-heap";
        const std::uint32_t last = info->heapLength - info->size;
        const std::uint32_t beforeTable = info->heapTable - info->size;
        const struct {
            const char* name;
            std::uint32_t offset;
            const char* said; // empty: not refused as outside
        } cases[] = {
            {"ending just before its heap's record table", beforeTable, ""},
            {"its last byte on its heap's record table", beforeTable + 1,
             "Damaged file! The record ImageInfo (0x1810) overlaps its heap's record table."},
            {"ending at its heap's end", last,
             "Damaged file! The record ImageInfo (0x1810) overlaps its heap's record table."},
            {"one byte past its heap", last + 1, "Damaged file! The record ImageInfo (0x1810) lies outside its heap."},
            {"past its heap, ending one byte before the file's end",
             std::uint32_t(sound.size()) - info->heapStart - info->size - 1,
             "Damaged file! The record ImageInfo (0x1810) lies outside its heap."},
            {"past the end of the file", std::uint32_t(sound.size()),
             "Damaged file! The record ImageInfo (0x1810) lies past the end of the file."},
            {"an offset that wraps 32 bits", 0xFFFFFFF0u,
             "Damaged file! The record ImageInfo (0x1810) lies past the end of the file."},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            QByteArray file = sound;
            put32(file, info->entry + 6, c.offset);
            const QString said = load(file);
            if (*c.said)
                EXPECT_EQ(said.toStdString(), c.said);
            else
                EXPECT_TRUE(said.startsWith(QStringLiteral("Damaged file! The tag ImageInfo cannot be used (it points "
                                                           "at %1, over the data of the record ")
                                                .arg(c.offset)))
                    << said.toStdString();
        }
    }
}

// Every record of the file with its data in a heap, moved one byte past
// the end of its heap, is refused by its own name and id: the root heap's
// sensor data and image properties, the sub-heaps' own records, the
// sub-heaps themselves.
TEST(CrwRecordsOutside, EveryRecordOutsideItsHeapIsRefusedByName)
{
    const QByteArray sound = readAll(g2());
    const std::vector<Record> all = records(sound);
    ASSERT_GE(all.size(), 10u);
    for (const unsigned must : {0x2005u, 0x300Au, 0x1810u, 0x080Au, 0x1031u, 0x102Au})
        EXPECT_NE(find(all, must), nullptr) << hex(must).toStdString();
    int named = 0;
    for (const Record& r : all) {
        SCOPED_TRACE(hex(r.tag).toStdString());
        QByteArray file = sound;
        put32(file, r.entry + 6, r.heapLength - r.size + 1);
        const QString said = load(file);
        const bool pastEnd = std::uint64_t(r.heapStart) + r.heapLength + 1 > std::uint64_t(sound.size());
        EXPECT_TRUE(said.startsWith("Damaged file! The record ")) << said.toStdString();
        EXPECT_TRUE(said.contains(" (" + hex(r.tag) + ") ") || said.contains(" record " + hex(r.tag) + " "))
            << said.toStdString();
        EXPECT_TRUE(said.endsWith(pastEnd ? " lies past the end of the file." : " lies outside its heap."))
            << said.toStdString();
        named += said.contains(hex(r.tag));
    }
    EXPECT_EQ(named, int(all.size()));
}

// Every record with its data in a heap, moved to end at its heap's end
// (its data over the heap's own record table, written last), is refused by
// its own name and id: the colour record 0x102c that gave a magenta
// picture in silence, the image properties 0x300a that gave 64 x 64
// stripes said as corrupt, every other. Moved to end just before the
// table, none is refused so. Both cameras.
TEST(CrwRecordsOutside, EveryRecordOverItsHeapsTableIsRefusedByName)
{
    for (const QString& path : {g2(), s40()}) {
        SCOPED_TRACE(path.toStdString());
        const QByteArray sound = readAll(path);
        const std::vector<Record> all = records(sound);
        ASSERT_GE(all.size(), 10u);
        for (const unsigned must : {0x102Cu, 0x300Au})
            EXPECT_NE(find(all, must), nullptr) << hex(must).toStdString();
        int named = 0, sizeless = 0;
        for (const Record& r : all) {
            SCOPED_TRACE(hex(r.tag).toStdString());
            if (r.size == 0) {
                ++sizeless; // no data: nothing of it lies on the table
                continue;
            }
            QByteArray file = sound;
            put32(file, r.entry + 6, r.heapLength - r.size);
            const QString said = load(file);
            EXPECT_TRUE(said.startsWith("Damaged file! The record ")) << said.toStdString();
            EXPECT_TRUE(said.contains(" (" + hex(r.tag) + ") ") || said.contains(" record " + hex(r.tag) + " "))
                << said.toStdString();
            EXPECT_TRUE(said.endsWith(" overlaps its heap's record table.")) << said.toStdString();
            named += said.contains(hex(r.tag));
            if (r.size <= r.heapTable) {
                put32(file, r.entry + 6, r.heapTable - r.size);
                EXPECT_FALSE(load(file).contains("record table")) << load(file).toStdString();
            }
        }
        EXPECT_EQ(named + sizeless, int(all.size()));
    }
}

// Through the program on the edited file on disk: corvanta-host refuses it
// with the record's name and writes nothing, where the sound file
// converts; dcraw, which takes the sizes from its own table, develops the
// edited file or says it ends early.
TEST(CrwRecordsOutside, ThroughTheProgramTheRecordIsNamed)
{
    ASSERT_TRUE(toolsPresent({"/usr/bin/dcraw"}));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray sound = readAll(g2());
    const Record* info = find(records(sound), 0x1810);
    ASSERT_NE(info, nullptr);
    const struct {
        const char* name;
        std::uint32_t offset;
        const char* said;
    } cases[] = {
        {"outside.crw", info->heapLength - info->size + 1, "The record ImageInfo (0x1810) lies outside its heap."},
        {"past-end.crw", std::uint32_t(sound.size()), "The record ImageInfo (0x1810) lies past the end of the file."},
        {"over-table.crw", info->heapLength - info->size,
         "The record ImageInfo (0x1810) overlaps its heap's record table."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray file = sound;
        put32(file, info->entry + 6, c.offset);
        const QString path = dir.filePath(c.name);
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(file);
        }
        const HostConvert r = hostConvert(path, dir.filePath("out.png"));
        EXPECT_EQ(r.status, 3) << r.said.toStdString();
        EXPECT_EQ(r.said.toStdString(),
                  QStringLiteral("corvanta-host: %1 is damaged: %2\n").arg(path, c.said).toStdString());
        EXPECT_TRUE(r.written.isNull());
        QProcess dcraw;
        dcraw.start("/usr/bin/dcraw", {"-c", path});
        ASSERT_TRUE(dcraw.waitForFinished(120000));
        const QString dcrawSaid = QString::fromLocal8Bit(dcraw.readAllStandardError());
        EXPECT_TRUE(!dcraw.readAllStandardOutput().isEmpty() || dcrawSaid.contains("Unexpected end of file"))
            << dcrawSaid.toStdString();
    }
    const HostConvert sound_ = hostConvert(g2(), dir.filePath("sound.png"));
    EXPECT_EQ(sound_.status, 0) << sound_.said.toStdString();
    EXPECT_FALSE(sound_.written.isNull());
}

// SensorInfo (0x1031) and DecoderTable (0x1835) moved onto other bytes of
// their heap (its start, 100 bytes in), over another record's data: refused
// by the record, where it points and the record whose data lie there, where
// "The image's size cannot be read" or a generic reason was said (before
// the records' places were judged, by the values it then gave); dcraw says
// "Corrupt data" for each. Both cameras, through the program; the unedited
// files still read.
TEST(CrwRecordsOutside, AMovedSensorInfoOrDecoderTableIsNamedWithItsValues)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const QString& camera : {g2(), s40()}) {
        SCOPED_TRACE(camera.toStdString());
        const QByteArray sound = readAll(camera);
        const std::vector<Record> all = records(sound);
        const Record* raw = find(all, 0x2005);
        ASSERT_NE(raw, nullptr);
        for (const unsigned tag : {0x1031u, 0x1835u}) {
            const Record* r = find(all, tag);
            ASSERT_NE(r, nullptr);
            for (const std::uint32_t offset : {0u, 100u}) {
                SCOPED_TRACE(testing::Message() << hex(tag).toStdString() << " at " << offset);
                QByteArray file = sound;
                put32(file, r->entry + 6, offset);
                // The first record of its heap (in table order) whose data it
                // now lies on.
                const Record* under = nullptr;
                for (const Record& o : all)
                    if (&o != r && o.heapStart == r->heapStart && o.size > 0 && o.offset < offset + r->size &&
                        offset < o.offset + o.size && (o.tag & 0x4000) == 0 && !under)
                        under = &o;
                ASSERT_NE(under, nullptr);
                const QString said =
                    QStringLiteral("The tag %1 cannot be used (it points at %2, over the data of the record %3 "
                                   "(%4)).")
                        .arg(QLatin1String(tag == 0x1031 ? "SensorInfo" : "DecoderTable"))
                        .arg(offset)
                        .arg(QString::fromLatin1(Nuvel::Document::FileFormat::Crw::RecordName(under->tag, under->size)))
                        .arg(hex(under->tag));
                EXPECT_EQ(load(file), QStringLiteral("Damaged file! ") + said);
                const QString path = dir.filePath(QStringLiteral("moved-%1-%2.crw").arg(tag, 0, 16).arg(offset));
                {
                    QFile f(path);
                    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                    f.write(file);
                }
                const HostConvert got = hostConvert(path, dir.filePath("out.png"));
                EXPECT_EQ(got.status, 3);
                EXPECT_TRUE(got.written.isNull());
                EXPECT_EQ(got.said.toStdString(),
                          QStringLiteral("corvanta-host: %1 is damaged: %2\n").arg(path, said).toStdString());
            }
        }
        EXPECT_EQ(load(sound), QString());
    }
    expectInEveryCatalogue({QStringLiteral("The record %1 (0x%2) gives the borders %3 to %4 across and the top "
                                           "border %5, which do not lie inside its sensor of %6 by %7."),
                            QStringLiteral("The record %1 (0x%2) puts the sensor data %3 bytes into the record %4 "
                                           "(0x%5) of %6 bytes.")});
}

// The reasons these refusals give (and those of a small depth of 16-bit
// words and of Canon data decoded beyond their depth) are in the library's
// eight catalogues, translated (English as itself).
TEST(CrwRecordsOutside, TheReasonsAreInEveryCatalogue)
{
    const QStringList texts = {
        QStringLiteral("The record %1 lies outside its heap."),
        QStringLiteral("The record %1 lies past the end of the file."),
        QStringLiteral("The record %1 overlaps its heap's record table."),
        QStringLiteral("The depth %1 lies below the %2 bits the samples hold at least."),
        QStringLiteral("The image data is corrupt (samples beyond their %1 bits: %2)"),
    };
    expectInEveryCatalogue(texts);
}
