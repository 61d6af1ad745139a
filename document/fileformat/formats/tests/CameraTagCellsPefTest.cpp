// The PEF reader's sound files in the generated camera tag test
// (CameraTagCells.h): the Pentax maker note under both headers, its
// entries' offsets counted from the file's start ("AOC\0") or from the
// note's ("PENTAX \0"), Huffman, packed 12-bit and 16-bit rows; and the
// cells of the reader a user met, each tried alone.
#include "document/fileformat/formats/pef/FileFormatPef.h"
#include "document/fileformat/formats/pef/PefTags.h"
#include "document/fileformat/formats/tests/CameraTagCells.h"
#include "document/fileformat/formats/tests/PefWriter.h"

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace CameraTagCellsPefTests {

using namespace CameraTagCells;
using namespace Nuvel::Document::FileFormat;

// Every PEF declaration, the lists of each directory.
std::vector<const Declaration*> pefDeclarations()
{
    std::vector<const Declaration*> all(std::begin(PefTags::Ifd0::kAll), std::end(PefTags::Ifd0::kAll));
    all.insert(all.end(), std::begin(PefTags::Exif::kAll), std::end(PefTags::Exif::kAll));
    all.insert(all.end(), std::begin(PefTags::MakerNote::kAll), std::end(PefTags::MakerNote::kAll));
    return all;
}

// The entries of a maker-note tag in the Pentax note: "AOC\0" and its
// byte order, offsets from the file's start; "PENTAX \0" and its byte
// order, offsets from the note's start. (The sound files' notes are in
// the file's byte order.)
std::vector<EntryAt> pentaxNoteEntries(const std::vector<unsigned char>& sound, const Declaration& d)
{
    std::vector<unsigned char> probe = sound;
    TiffBytes t(probe);
    std::vector<EntryAt> found;
    for (const EntryAt& e : t.find(37500)) {
        const std::uint32_t note = t.get(e.at + 8, 4);
        if (std::size_t(note) + 12 > sound.size())
            continue;
        const bool aoc = std::memcmp(&sound[note], "AOC\0", 4) == 0;
        const bool pentax = std::memcmp(&sound[note], "PENTAX \0", 8) == 0;
        if (!aoc && !pentax)
            continue;
        const std::uint32_t dir = note + (aoc ? 6 : 10), base = aoc ? 0 : note;
        const std::uint32_t n = t.get(dir, 2);
        for (std::uint32_t i = 0; i < n && std::size_t(dir) + 2 + 12 * std::size_t(i + 1) <= sound.size(); ++i)
            if (t.get(std::size_t(dir) + 2 + 12 * std::size_t(i), 2) == d.number)
                found.push_back({std::size_t(dir) + 2 + 12 * std::size_t(i), dir, n, base, "MakerNote"});
    }
    return found;
}

std::vector<unsigned short> mosaic(const PefTesting::PefOptions& o)
{
    std::vector<unsigned short> s(std::size_t(o.width) * std::size_t(o.height));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<unsigned short>(100 + (i * 29) % 3900);
    return s;
}

PefTesting::PefOptions soundOptions(int kind)
{
    PefTesting::PefOptions o;
    o.width = 64; // (the K10D's margins: 40 columns on the right, 8 rows at the foot)
    o.height = 32;
    o.maxAperture = 4.0;
    o.aperture = 5.0;
    if (kind == 1) {
        o.compression = 32773;
        o.longHeader = true;
        o.bigEndian = false;
        o.makerNoteBigEndian = false;
    } else if (kind == 2) {
        o.compression = 1;
        o.bits = 16;
        o.blackLevel = {64, 65, 66};
    }
    return o;
}

std::vector<Reader> pefReaders()
{
    std::vector<Reader> r;
    const std::vector<const Declaration*> pef = pefDeclarations();
    const char* names[] = {"PEF Huffman AOC", "PEF packed 12-bit PENTAX little-endian", "PEF 16-bit AOC"};
    for (int kind = 0; kind < 3; ++kind) {
        const PefTesting::PefOptions o = soundOptions(kind);
        const std::vector<unsigned short> s = mosaic(o);
        Reader reader{names[kind], [=] { return PefTesting::PefWriter::write(s, o); }, &develop<FileFormatPef>, pef};
        // A PEF file is known by its model's name and its maker note (in
        // the EXIF directory).
        reader.signature = {PefTags::Ifd0::Model.number, PefTags::Ifd0::ExifIFD.number,
                            PefTags::Exif::MakerNote.number};
        reader.entries = [reader](const std::vector<unsigned char>& sound, const Declaration& d) {
            if (std::strcmp(d.where, "MakerNote") == 0)
                return pentaxNoteEntries(sound, d);
            return tiffEntries(reader, sound, d);
        };
        r.push_back(reader);
    }
    return r;
}

const Register pefFiles(ftPEF, "PEF", &pefReaders);

// The PEF cells a user met, each tried alone in every sound file: a
// Pentax ModelID stored as SHORT (exiftool reads another model number:
// the picture came out uncropped, in silence), a BlackPoint as FLOAT
// (exiftool reads numbers that are no levels), an EXIF CFAPattern and an
// Orientation as RATIONAL. Each is developed as the file without the tag,
// and the tag said, once; dcraw develops each edited file.
TEST(CameraTagCellsPef, TheCellsAUserMetAreDevelopedWithoutTheTagAndSaid)
{
    namespace TM = PefTags::MakerNote;
    namespace TE = PefTags::Exif;
    namespace T0 = PefTags::Ifd0;
    const struct {
        const Declaration* tag;
        unsigned type;
        const char* why;
    } cells[] = {
        {&TM::ModelID, 3, "it is stored with the field type 3 (SHORT), which it does not have (it is LONG)"},
        {&TM::BlackLevel, 11, nullptr}, // (FLOAT: its values lie elsewhere, as exiftool reads them)
        {&TE::CFAPattern, 5, nullptr},
        {&T0::Orientation, 5, nullptr},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (int kind = 0; kind < 3; ++kind) {
        const Reader reader = pefReaders()[std::size_t(kind)];
        SCOPED_TRACE(reader.name);
        const std::vector<unsigned char> sound = reader.write();
        const Outcome made = reader.develop(sound);
        ASSERT_EQ(made.error, QString());
        for (const auto& c : cells) {
            SCOPED_TRACE(c.tag->name);
            const std::vector<EntryAt> entries = reader.entries(sound, *c.tag);
            ASSERT_EQ(entries.size(), 1u);
            std::vector<unsigned char> edited = sound, without = sound;
            TiffBytes(edited).put(entries[0].at + 2, 2, c.type);
            TiffBytes(without).put(entries[0].at, 2, 0xFEFE);
            const Outcome got = reader.develop(edited), bare = reader.develop(without);
            // (An Orientation whose RATIONAL lies past the end, as in the
            // big-endian files, is refused by name, as every tag of the raw
            // image whose values the file does not hold.)
            if (c.tag == &T0::Orientation && !got.error.isEmpty()) {
                EXPECT_EQ(got.error, QStringLiteral("Damaged file! The values of the tag Orientation lie past the end of "
                                                    "the file."));
                continue;
            }
            ASSERT_EQ(got.error, QString());
            ASSERT_EQ(bare.error, QString());
            EXPECT_TRUE(got.picture == bare.picture);
            ASSERT_EQ(got.warnings.size(), 1) << got.warnings.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(got.warnings[0].startsWith(QStringLiteral("The tag %1 cannot be used (").arg(QLatin1String(c.tag->name))))
                << got.warnings[0].toStdString();
            if (c.why) {
                EXPECT_EQ(got.warnings[0],
                          QStringLiteral("The tag %1 cannot be used (%2): the picture is developed without it.")
                              .arg(QLatin1String(c.tag->name), QLatin1String(c.why)));
            }
            // (The model's margins: the picture without the ModelID is
            // cropped by the model's name, as the sound file is.)
            EXPECT_EQ(got.picture.size(), made.picture.size());
            // What the outside readers make of the edit.
            const QString path = dir.filePath(QStringLiteral("%1-%2.pef").arg(kind).arg(QLatin1String(c.tag->name)));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(reinterpret_cast<const char*>(edited.data()), qint64(edited.size()));
            file.close();
            if (c.tag == &TM::ModelID) {
                QProcess exiftool;
                exiftool.start(QStringLiteral("exiftool"), {QStringLiteral("-s3"), QStringLiteral("-n"),
                                                            QStringLiteral("-PentaxModelID"), path});
                ASSERT_TRUE(exiftool.waitForFinished(-1));
                const unsigned read = QString::fromLatin1(exiftool.readAllStandardOutput()).trimmed().toUInt();
                EXPECT_NE(read, 0u);
                EXPECT_NE(read, 0x12C1Eu); // (another model's number: not the K10D's)
            }
            QProcess dcraw;
            dcraw.start(QStringLiteral("dcraw"), {QStringLiteral("-c"), QStringLiteral("-D"), path});
            ASSERT_TRUE(dcraw.waitForFinished(-1));
            EXPECT_EQ(dcraw.exitCode(), 0);
            EXPECT_FALSE(dcraw.readAllStandardOutput().isEmpty());
        }
    }
}

// A strip of no rows, and the stored size that the model's margins leave
// no picture of, are refused naming the tag and its value (no longer "its
// data does not follow its format" or "the image's size cannot be read").
TEST(CameraTagCellsPef, NoRowsAndNoActiveAreaAreRefusedNamingTheTag)
{
    const Reader reader = pefReaders()[0];
    const std::vector<unsigned char> sound = reader.write();
    std::vector<unsigned char> probe = sound;
    const std::vector<EntryAt> rows = TiffBytes(probe).find(PefTags::Ifd0::RowsPerStrip.number);
    ASSERT_EQ(rows.size(), 1u);
    for (const std::uint32_t value : {0u, 1u}) {
        std::vector<unsigned char> f = sound;
        TiffBytes(f).put(rows[0].at + 8, 4, value);
        const Outcome got = reader.develop(f);
        if (value == 0) {
            EXPECT_EQ(got.error, QStringLiteral("Damaged file! The tag RowsPerStrip cannot be used (it holds 0, outside "
                                                "1 to 4294967295)."));
        } else {
            EXPECT_FALSE(got.error.contains(QStringLiteral("RowsPerStrip"))) << got.error.toStdString();
        }
    }
    // (The K10D's margins: 8 rows at the foot; 2 rows must be left.)
    const std::vector<EntryAt> length = TiffBytes(probe).find(PefTags::Ifd0::ImageLength.number);
    ASSERT_EQ(length.size(), 1u);
    for (const std::uint32_t value : {9u, 10u, 11u}) {
        std::vector<unsigned char> f = sound;
        TiffBytes(f).put(length[0].at + 8, 4, value);
        const Outcome got = reader.develop(f);
        if (value < 10) {
            EXPECT_EQ(got.error,
                      QStringLiteral("Damaged file! The tag ImageLength holds 9, outside 10 to 4294967295."));
        } else {
            EXPECT_FALSE(got.error.contains(QStringLiteral("ImageLength"))) << got.error.toStdString();
        }
    }
}

// The words the PEF reader adds are in every catalogue.
TEST(CameraTagCellsPef, ItsWordsAreTranslated)
{
    expectInEveryCatalogue({QStringLiteral("the code lengths %1, which make no prefix code"),
                            QStringLiteral("at %1, where no Pentax maker note begins")});
}

} // namespace CameraTagCellsPefTests

