// The RW2 reader's sound files for the generated camera tag test
// (CameraTagCells.h), and the RW2 cells a user met, each tried alone: the
// black levels retyped, the right border as RATIONAL, the colour-filter
// pattern retyped, and the sizes and borders that leave no picture.
#include "document/fileformat/FileFormatBase.h"
#include "document/fileformat/formats/rw2/FileFormatRw2.h"
#include "document/fileformat/formats/rw2/Rw2Tags.h"
#include "document/fileformat/formats/tests/CameraRawWriter.h"
#include "document/fileformat/formats/tests/CameraTagCells.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace CameraTagCellsRw2Tests {

using namespace CameraTagCells;
using namespace Nuvel::Document::FileFormat;

std::vector<unsigned short> rw2Samples(int width, int height)
{
    std::vector<unsigned short> s(std::size_t(width) * std::size_t(height));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<unsigned short>(200 + (i * 53) % 3800);
    return s;
}

std::vector<unsigned char> writeRw2(const CameraRawTesting::Rw2Options& o)
{
    std::vector<unsigned short> s = rw2Samples(o.width, o.height);
    return CameraRawTesting::WriteRw2(s, o);
}

// The sound files: the block codec split at 0x2008 (little-endian, the
// offset in StripOffsets and RawDataOffset), the block codec unsplit
// (big-endian, StripOffsets -1 and the offset in RawDataOffset), packed
// 12-bit rows, and 16-bit words (big-endian, with borders) whose file also
// holds the baseline entries of its size, depth and compression.
std::vector<CameraRawTesting::Rw2Options> rw2Options()
{
    std::vector<CameraRawTesting::Rw2Options> all;
    CameraRawTesting::Rw2Options blocks;
    blocks.width = 224;
    blocks.height = 32;
    blocks.apertures = true;
    all.push_back(blocks);
    CameraRawTesting::Rw2Options unsplit = blocks;
    unsplit.compressionParam = 3;
    unsplit.bigEndian = true;
    unsplit.rawDataOffsetOnly = true;
    unsplit.filters = 3;
    all.push_back(unsplit);
    CameraRawTesting::Rw2Options packed = blocks;
    packed.compressionParam = 2;
    packed.width = 200;
    packed.filters = 4;
    all.push_back(packed);
    CameraRawTesting::Rw2Options words = blocks;
    words.compression = 1;
    words.compressionParam = -1;
    words.width = 64;
    words.height = 24;
    words.bits = 14;
    words.bigEndian = true;
    words.topBorder = 2;
    words.leftBorder = 2;
    words.imageWidth = 60;
    words.imageHeight = 22;
    words.filters = 2;
    all.push_back(words);
    return all;
}

std::vector<Reader> rw2Readers()
{
    const std::vector<const Declaration*> rw2(std::begin(Rw2Tags::kAll), std::end(Rw2Tags::kAll));
    const char* const names[] = {"RW2", "RW2 big-endian, RawDataOffset", "RW2 packed rows", "RW2 16-bit words"};
    std::vector<Reader> r;
    const std::vector<CameraRawTesting::Rw2Options> options = rw2Options();
    for (std::size_t k = 0; k < options.size(); ++k) {
        const CameraRawTesting::Rw2Options o = options[k];
        // (The baseline BitsPerSample and Compression, 258 and 259, of the
        // 16-bit words' file are not the private entries of those names:
        // the reader takes its own by number, and the baseline ones are
        // among the undeclared tags the generated test adds.)
        Reader reader{names[k], [=] { return writeRw2(o); }, &develop<FileFormatRw2>, rw2};
        r.push_back(reader);
    }
    return r;
}

const Register rw2Files(ftRW2, "RW2", &rw2Readers);

// One entry's field of the first sound file, edited.
std::vector<unsigned char> edited(unsigned tag, int field, std::uint32_t value,
                                  const CameraRawTesting::Rw2Options& o = rw2Options()[0])
{
    std::vector<unsigned char> f = writeRw2(o);
    std::vector<unsigned char> probe = f;
    const std::vector<EntryAt> entries = TiffBytes(probe).find(tag);
    EXPECT_EQ(entries.size(), 1u) << tag;
    for (const EntryAt& e : entries)
        TiffBytes(f).put(e.at + std::size_t(field), field == 2 ? 2 : 4, value);
    return f;
}

std::vector<unsigned char> renamed(unsigned tag)
{
    return edited(tag, 0, 0xFEFE);
}

// The issue's cells: each black level retyped (RATIONAL: its 8 bytes at
// the offset of the level's value, inside IFD0) is said and developed as
// the file without it (its levels then measured from the samples; dcraw
// reads the bytes the type points to, exiftool the other values or, for
// RATIONAL, none: "Suspicious IFD0 offset"); the right border as RATIONAL
// is said and developed without it (the sensor's whole width: dcraw does
// not read the borders); the pattern retyped is refused naming it (but
// as LONG, a declared type of the same value).
TEST(CameraTagCellsRw2, TheIssuesCellsAreSaidOrRefusedByName)
{
    const Outcome sound = develop<FileFormatRw2>(writeRw2(rw2Options()[0]));
    ASSERT_EQ(sound.error, QString());
    ASSERT_EQ(sound.warnings, QStringList());
    for (const Declaration* level : {&Rw2Tags::BlackLevelRed, &Rw2Tags::BlackLevelGreen, &Rw2Tags::BlackLevelBlue}) {
        SCOPED_TRACE(level->name);
        const Outcome bare = develop<FileFormatRw2>(renamed(level->number));
        ASSERT_EQ(bare.error, QString());
        EXPECT_FALSE(bare.picture == sound.picture); // (measured levels: another picture)
        for (const auto& type : {std::make_pair(5u, QStringLiteral("5 (RATIONAL)")),
                                 std::make_pair(1u, QStringLiteral("1 (BYTE)")),
                                 std::make_pair(8u, QStringLiteral("8 (SSHORT)")),
                                 std::make_pair(11u, QStringLiteral("11 (FLOAT)"))}) {
            SCOPED_TRACE(type.first);
            const Outcome got = develop<FileFormatRw2>(edited(level->number, 2, type.first));
            EXPECT_EQ(got.error.toStdString(), "");
            EXPECT_TRUE(got.picture == bare.picture);
            EXPECT_EQ(got.warnings.join(QStringLiteral(" | ")).toStdString(),
                      QStringLiteral("The tag %1 cannot be used (it is stored with the field type %2, which it does "
                                     "not have (it is SHORT or LONG)): the picture is developed without it.")
                          .arg(QLatin1String(level->name), type.second)
                          .toStdString());
        }
    }
    {
        // (A file whose right border crops: 64 sites, the left border 2,
        // the right one at 62.)
        CameraRawTesting::Rw2Options o = rw2Options()[3];
        o.bigEndian = false;
        const Outcome cropped = develop<FileFormatRw2>(writeRw2(o));
        ASSERT_EQ(cropped.error, QString());
        const Outcome bare = develop<FileFormatRw2>(edited(Rw2Tags::SensorRightBorder.number, 0, 0xFEFE, o));
        ASSERT_EQ(bare.error, QString());
        EXPECT_FALSE(bare.picture == cropped.picture);
        const Outcome right = develop<FileFormatRw2>(edited(Rw2Tags::SensorRightBorder.number, 2, 5, o));
        EXPECT_EQ(right.error.toStdString(), "");
        EXPECT_TRUE(right.picture == bare.picture);
        EXPECT_EQ(right.warnings.join(QStringLiteral(" | ")).toStdString(),
                  "The tag SensorRightBorder cannot be used (it is stored with the field type 5 (RATIONAL), which it "
                  "does not have (it is SHORT or LONG)): the picture is developed without it.");
    }
    for (unsigned type : {1u, 4u, 5u, 8u, 9u, 11u, 99u}) {
        SCOPED_TRACE(type);
        const Outcome got = develop<FileFormatRw2>(edited(Rw2Tags::CFAPattern.number, 2, type));
        if (type == 4u) {
            // (LONG is declared: the SHORT's value field holds 1 and two
            // bytes of 0, the same value.)
            EXPECT_TRUE(got.picture == sound.picture);
            EXPECT_EQ(got.warnings.join(QStringLiteral(" | ")).toStdString(), "");
            continue;
        }
        EXPECT_TRUE(got.picture.empty());
        EXPECT_TRUE(got.error.contains(QLatin1String("The tag CFAPattern"))) << got.error.toStdString();
    }
}

// The words a user met for RW2 files whose size cannot be used ("The
// image's size cannot be read", "its data does not follow its format"):
// each refusal names the tag, its value and why. The borders are tried at
// the sensor's edge, one below and one above.
TEST(CameraTagCellsRw2, SizesAndBordersThatLeaveNoPictureAreRefusedByName)
{
    const CameraRawTesting::Rw2Options o = rw2Options()[0]; // 224 x 32
    const QString said = QStringLiteral("The tag %1 cannot be used (it holds 0, outside 1 to 65535): the picture is "
                                        "developed without it.");
    const struct {
        const char* what;
        unsigned tag;
        std::uint32_t value;
        QString error; // empty: developed
        QString warning;
    } cells[] = {
        {"no SensorWidth", 0xFEFE, 0, QStringLiteral("Damaged file! The tag SensorWidth is missing."), QString()},
        {"top border one below the height", 0x04, 31, QString(), QString()},
        {"top border at the height", 0x04, 32,
         QStringLiteral("Damaged file! The tag SensorTopBorder holds 32, outside 0 to 31."), QString()},
        {"top border one above", 0x04, 33,
         QStringLiteral("Damaged file! The tag SensorTopBorder holds 33, outside 0 to 31."), QString()},
        {"left border one below the width", 0x05, 223, QString(), QString()},
        {"left border at the width", 0x05, 224,
         QStringLiteral("Damaged file! The tag SensorLeftBorder holds 224, outside 0 to 223."), QString()},
        {"left border one above", 0x05, 225,
         QStringLiteral("Damaged file! The tag SensorLeftBorder holds 225, outside 0 to 223."), QString()},
        {"bottom border 0", 0x06, 0, QString(), said.arg(QLatin1String("SensorBottomBorder"))},
        {"bottom border 1", 0x06, 1, QString(), QString()},
        {"right border 0", 0x07, 0, QString(), said.arg(QLatin1String("SensorRightBorder"))},
        {"right border 1", 0x07, 1, QString(), QString()},
    };
    for (const auto& cell : cells) {
        SCOPED_TRACE(cell.what);
        // (The format's size check comes first: a refusal there that named
        // nothing would be "The image's size cannot be read".)
        const Outcome got =
            develop<FileFormatRw2>(cell.tag == 0xFEFE ? renamed(0x02) : edited(cell.tag, 8, cell.value, o));
        EXPECT_EQ(got.error.toStdString(), cell.error.toStdString());
        EXPECT_EQ(got.picture.empty(), !cell.error.isEmpty());
        EXPECT_EQ(got.warnings.join(QStringLiteral(" | ")).toStdString(), cell.warning.toStdString());
    }
}

// The as-shot white balance is taken only from all three levels: one
// missing, of 0 or of another type leaves it unused (the picture of the
// file without the three), the unusable one said. (A missing level read as
// 1 would scale its colour by 1/256 of green's.)
TEST(CameraTagCellsRw2, AWhiteBalanceLevelMissingOrUnusableLeavesTheBalanceUnused)
{
    const std::vector<unsigned char> sound = writeRw2(rw2Options()[0]);
    const Outcome made = develop<FileFormatRw2>(sound);
    ASSERT_EQ(made.error, QString());
    std::vector<unsigned char> none = sound, probe = sound;
    for (unsigned tag : {0x24u, 0x25u, 0x26u})
        for (const EntryAt& e : TiffBytes(probe).find(tag))
            TiffBytes(none).put(e.at, 2, 0xFEFE);
    const Outcome unbalanced = develop<FileFormatRw2>(none);
    ASSERT_EQ(unbalanced.error, QString());
    EXPECT_FALSE(unbalanced.picture == made.picture);
    for (const Declaration* level : {&Rw2Tags::WBRedLevel, &Rw2Tags::WBGreenLevel, &Rw2Tags::WBBlueLevel}) {
        SCOPED_TRACE(level->name);
        const Outcome missing = develop<FileFormatRw2>(renamed(level->number));
        EXPECT_TRUE(missing.picture == unbalanced.picture);
        EXPECT_EQ(missing.warnings.join(QStringLiteral(" | ")).toStdString(), "");
        for (const auto& edit : {std::make_pair(8, 0u), std::make_pair(2, 9u)}) {
            const Outcome got = develop<FileFormatRw2>(edited(level->number, edit.first, edit.second));
            EXPECT_TRUE(got.picture == unbalanced.picture);
            EXPECT_EQ(got.warnings.join(QStringLiteral(" | ")).toStdString(),
                      QStringLiteral("The tag %1 cannot be used (%2): the picture is developed without it.")
                          .arg(QLatin1String(level->name),
                               edit.first == 8 ? QStringLiteral("it holds 0, outside 1 to 65535")
                                               : QStringLiteral("it is stored with the field type 9 (SLONG), which "
                                                                "it does not have (it is SHORT or LONG)"))
                          .toStdString());
        }
    }
}

} // namespace CameraTagCellsRw2Tests

namespace CameraTagCellsRw2Tests {

// A TIFF/EP colour-filter pattern in IFD0 (CFARepeatPatternDIM 2 x 2 and
// CFAPattern 0x828E, BYTE 0 1 1 2, as a generator of RW2 files writes it)
// is not Panasonic's own CFAPattern (0x0009, SHORT), though the tag
// tables name both alike: every sound file develops as it was, in silence
// (the reader looks its tags up by number and directory).
TEST(CameraTagCellsRw2, ATiffEpPatternInIfd0IsNotThePrivateOne)
{
    for (const CameraRawTesting::Rw2Options& o : rw2Options()) {
        SCOPED_TRACE(o.width);
        const std::vector<unsigned char> sound = writeRw2(o);
        const Outcome made = develop<FileFormatRw2>(sound);
        ASSERT_EQ(made.error, QString());
        std::vector<unsigned char> f = sound;
        const std::uint32_t ifd0 = TiffBytes(f).get(4, 4);
        f = withEntry(f, ifd0, 4, 33421, 3, 2);
        f = withEntry(f, TiffBytes(f).get(4, 4), 4, 33422, 1, 4);
        std::vector<unsigned char> probe = f;
        for (const EntryAt& e : TiffBytes(probe).find(33421)) {
            TiffBytes(f).put(e.at + 8, 2, 2);
            TiffBytes(f).put(e.at + 10, 2, 2);
        }
        for (const EntryAt& e : TiffBytes(probe).find(33422)) {
            const unsigned char pattern[] = {0, 1, 1, 2};
            std::copy(std::begin(pattern), std::end(pattern), f.begin() + std::ptrdiff_t(e.at + 8));
        }
        // (Stored either side of the private entries: the TIFF/EP ones
        // first, too.)
        for (bool first : {false, true}) {
            std::vector<unsigned char> g = f;
            if (first) {
                // Swap the private pattern's entry with the last one.
                std::vector<unsigned char> p = g;
                const std::uint32_t dir = TiffBytes(p).get(4, 4);
                const std::uint32_t n = TiffBytes(p).get(dir, 2);
                for (const EntryAt& e : TiffBytes(p).find(0x0009))
                    std::swap_ranges(g.begin() + std::ptrdiff_t(e.at), g.begin() + std::ptrdiff_t(e.at + 12),
                                     g.begin() + std::ptrdiff_t(dir + 2 + 12 * (n - 1)));
            }
            const Outcome got = develop<FileFormatRw2>(g);
            EXPECT_EQ(got.error.toStdString(), "");
            EXPECT_TRUE(got.picture == made.picture);
            EXPECT_EQ(got.warnings.join(QStringLiteral(" | ")).toStdString(), "");
        }
    }
}

} // namespace CameraTagCellsRw2Tests

namespace CameraTagCellsRw2Tests {

// The strips' length (StripByteCounts) tells strips that the file holds
// whole, but that are shorter than the rows of the codec the file's codes
// choose, from a file cut short: the packed rows' file without its
// CompressionParam (whose default chooses the 16-bit words; dcraw and
// LibRaw choose the codec by the count and develop it) is refused naming
// the missing tag and the count, where it was "Read error!", with the
// count at the end of the file (one below, shorter than the packed rows
// too, names the count alone); one above (past the end),
// the file cut inside its strips and the file without the count are the
// file that ends early. The 16-bit words' file cut one byte short, its
// count at the cut and one below, is named by its count; a count short of
// the rows in a file that holds them whole develops as the sound file (as
// dcraw reads it), the count at the rows and one above too.
TEST(CameraTagCellsRw2, TheStripsLengthTellsCodesThatDisagreeFromAFileCutShort)
{
    const CameraRawTesting::Rw2Options packed = rw2Options()[2]; // 200 x 32, 10 samples in 16 bytes
    const CameraRawTesting::Rw2Options words = rw2Options()[3];  // 64 x 24, 14 bits, no CompressionParam
    const Outcome wordsSound = develop<FileFormatRw2>(writeRw2(words));
    ASSERT_EQ(develop<FileFormatRw2>(writeRw2(packed)).error, QString());
    ASSERT_EQ(wordsSound.error, QString());
    const std::vector<unsigned char> noParam = edited(0x2D, 0, 0xFEFE, packed);
    std::vector<unsigned char> probe = noParam;
    const std::size_t count = TiffBytes(probe).find(279).at(0).at;
    ASSERT_EQ(TiffBytes(probe).get(count + 8, 4), 10240u);
    const std::string named = "Damaged file! The tag CompressionParam is missing. The tag StripByteCounts holds %1 "
                              "bytes, where 200 x 32 samples of 12 bits, each in a word of 16 bits, take 12800.";
    for (std::uint32_t stored : {10240u, 10239u, 10241u}) {
        SCOPED_TRACE(stored);
        std::vector<unsigned char> f = noParam;
        TiffBytes(f).put(count + 8, 4, stored);
        // (A count below the packed rows' length names the count alone.)
        EXPECT_EQ(develop<FileFormatRw2>(f).error.toStdString(),
                  stored > 10240u   ? std::string("Read error!")
                  : stored < 10240u ? std::string("Damaged file! The tag StripByteCounts holds 10239 bytes, where 200 "
                                                  "x 32 samples of 12 bits, each in a word of 16 bits, take 12800.")
                                    : QString::fromStdString(named).arg(stored).toStdString());
    }
    {
        std::vector<unsigned char> cut = noParam;
        cut.pop_back();
        EXPECT_EQ(develop<FileFormatRw2>(cut).error.toStdString(), "Read error!");
        std::vector<unsigned char> uncounted = noParam;
        TiffBytes(uncounted).put(count, 2, 0xFEFF);
        EXPECT_EQ(develop<FileFormatRw2>(uncounted).error.toStdString(), "Read error!");
    }
    const std::vector<unsigned char> whole = writeRw2(words);
    std::vector<unsigned char> cut = whole;
    cut.pop_back();
    probe = whole;
    const std::size_t wordsCount = TiffBytes(probe).find(279).at(0).at;
    ASSERT_EQ(TiffBytes(probe).get(wordsCount + 8, 4), 3072u);
    const struct {
        const char* what;
        const std::vector<unsigned char>* file;
        std::uint32_t count;
        const char* error; // empty: the sound file's picture
    } cells[] = {
        {"cut, the count at the cut", &cut, 3071,
         "Damaged file! The tag StripByteCounts holds 3071 bytes, where 64 x 24 samples of 14 bits, each in a word "
         "of 16 bits, take 3072."},
        {"cut, one below", &cut, 3070,
         "Damaged file! The tag StripByteCounts holds 3070 bytes, where 64 x 24 samples of 14 bits, each in a word "
         "of 16 bits, take 3072."},
        {"cut, one above (past the end)", &cut, 3072, "Read error!"},
        {"whole, the count one below the rows", &whole, 3071, ""},
        {"whole, the count at the rows", &whole, 3072, ""},
        {"whole, one above", &whole, 3073, ""},
    };
    for (const auto& cell : cells) {
        SCOPED_TRACE(cell.what);
        std::vector<unsigned char> f = *cell.file;
        TiffBytes(f).put(wordsCount + 8, 4, cell.count);
        const Outcome got = develop<FileFormatRw2>(f);
        EXPECT_EQ(got.error.toStdString(), cell.error);
        if (*cell.error == 0) {
            EXPECT_TRUE(got.picture == wordsSound.picture);
            EXPECT_EQ(got.warnings, wordsSound.warnings);
        }
    }
}

} // namespace CameraTagCellsRw2Tests
