// Entries of a field type the directory parser does not know (0, 14 and
// above, BigTIFF's 8-byte types among them) in the camera readers' TIFF
// directories: skipped, the entries after them read as in the unedited file,
// and a tag the development takes refused by name with the type. Values
// wider than the field that holds them: refused quoting the file's value.
#include "document/fileformat/formats/cr2/FileFormatCr2.h"
#include "document/fileformat/formats/dng/FileFormatDng.h"
#include "document/fileformat/formats/orf/FileFormatOrf.h"
#include "document/fileformat/formats/pef/FileFormatPef.h"
#include "document/fileformat/formats/srw/FileFormatSRW.h"
#include "document/fileformat/formats/tests/CameraRawWriter.h"
#include "document/fileformat/formats/tests/Cr2Writer.h"
#include "document/fileformat/formats/tests/DngWriter.h"
#include "document/fileformat/formats/tests/OrfWriter.h"
#include "document/fileformat/formats/tests/PefWriter.h"
#include "document/fileformat/formats/tests/Tools.h"

#include <QBuffer>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace CameraTagTypesTests {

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

// Types that are not TIFF's (0, 14 on; 16 to 18 are BigTIFF's LONG8,
// SLONG8 and IFD8), and 12 and 13, the last two it knows.
const unsigned kUnknown[] = {0, 14, 15, 16, 17, 18, 99, 65535};

struct Reader {
    const char* name;
    std::function<std::vector<unsigned char>()> write;
    std::function<std::vector<std::uint8_t>(const std::vector<unsigned char>&, QString*)> develop;
    // Tags only reported (skipped in silence, the file develops as made),
    // stored before tags the development takes.
    std::vector<int> reported;
    // Tags the development takes, with their names.
    std::vector<std::pair<int, const char*>> taken;
};

std::vector<Reader> readers()
{
    std::vector<Reader> r;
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
        r.push_back({"DNG", [=] { return DngWriter::write(s, o); }, &developedBytes<FileFormatDng>,
                     {271, 272, 305, 50708},
                     {{258, "BitsPerSample"}, {50714, "BlackLevel"}, {50717, "WhiteLevel"}, {33422, "CFAPattern"},
                      {50721, "ColorMatrix1"}, {273, "StripOffsets"}}});
    }
    {
        OrfOptions o;
        std::vector<std::uint16_t> s(std::size_t(o.width) * std::size_t(o.height));
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] = std::uint16_t(100 + (i * 53) % 3900);
        // (The EXIF entries before the maker note, and IFD0's software.)
        r.push_back({"ORF", [=] { return OrfWriter::write(s, o); }, &developedBytes<FileFormatOrf>, {33434, 33437, 34855},
                     {{256, "ImageWidth"}, {273, "StripOffsets"}}});
    }
    {
        PefOptions o;
        std::vector<std::uint16_t> s(std::size_t(o.width) * std::size_t(o.height));
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] = std::uint16_t(100 + (i * 29) % 3900);
        r.push_back({"PEF", [=] { return PefWriter::write(s, o); }, &developedBytes<FileFormatPef>, {33434, 33437},
                     {{256, "ImageWidth"}, {273, "StripOffsets"}}});
    }
    {
        SrwOptions o;
        std::vector<unsigned short> s(std::size_t(o.width) * std::size_t(o.height));
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] = static_cast<unsigned short>(100 + (i * 31) % 3900);
        r.push_back({"SRW", [=] { return WriteSrw(s, o); }, &developedBytes<FileFormatSRW>, {33434},
                     {{33422, "CFAPattern"}, {256, "ImageWidth"}}});
    }
    {
        Cr2Options o;
        std::vector<std::uint16_t> s(std::size_t(o.rawWidth) * std::size_t(o.rawHeight));
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] = std::uint16_t(1100 + (i * 41) % 12000);
        // (The EXIF entries before the maker note, whose sensor borders,
        // white balance and model the development takes.)
        r.push_back({"CR2", [=] { return Cr2Writer::write(s, o); }, &developedBytes<FileFormatCr2>, {33434, 33437}, {}});
    }
    return r;
}

TEST(CameraTagTypes, AnEntryOfAnUnknownTypeIsSkippedAndTheRestOfItsDirectoryRead)
{
    for (const Reader& reader : readers()) {
        SCOPED_TRACE(reader.name);
        QString error;
        const std::vector<std::uint8_t> made = reader.develop(reader.write(), &error);
        ASSERT_EQ(error, QString());
        ASSERT_FALSE(made.empty());
        int retyped = 0;
        for (int tag : reader.reported) {
            for (unsigned type : kUnknown) {
                SCOPED_TRACE(testing::Message() << "tag " << tag << " type " << type);
                std::vector<unsigned char> f = reader.write();
                if (RetypeTag(f, tag, type) < 1)
                    continue;
                ++retyped;
                const std::vector<std::uint8_t> got = reader.develop(f, &error);
                EXPECT_EQ(error, QString());
                EXPECT_TRUE(got == made);
            }
        }
        EXPECT_GE(retyped, int(std::size(kUnknown)));
    }
}

TEST(CameraTagTypes, ATakenTagOfAnUnknownTypeIsRefusedByName)
{
    for (const Reader& reader : readers()) {
        SCOPED_TRACE(reader.name);
        for (const auto& tag : reader.taken) {
            // The bound: 13 (IFD) is the last type known, 14 the first not.
            for (unsigned type : {14u, 16u, 99u, 0u}) {
                SCOPED_TRACE(testing::Message() << tag.second << " type " << type);
                std::vector<unsigned char> f = reader.write();
                ASSERT_GE(RetypeTag(f, tag.first, type), 1);
                QString error;
                EXPECT_TRUE(reader.develop(f, &error).empty());
                EXPECT_EQ(error, QStringLiteral("Damaged file! The tag %1 is stored with the unknown field type %2.")
                                     .arg(QLatin1String(tag.second))
                                     .arg(type));
            }
        }
    }
    expectInEveryCatalogue({QStringLiteral("The tag %1 is stored with the unknown field type %2."),
                            QStringLiteral("The record %1 runs past the end of its directory."),
                            QStringLiteral("Unsupported bit depth: %1")});
}

// Maker-note black levels stored as LONGs beyond 16 bits are judged as
// stored and quoted so, where they used to be cut to their low 16 bits
// (65792 taken as 256) or held at 65535. The 12-bit files' white level is
// 4095: a black one below it develops, one at it and above is refused.
TEST(CameraTagTypes, BlackLevelsBeyondSixteenBitsAreQuotedAsStored)
{
    const QString refused = QStringLiteral("Damaged file! The white level 4095 is not above the black level %1.");
    const struct {
        std::uint32_t black;
        bool develops;
    } cases[] = {{4094, true}, {4095, false}, {65535, false}, {65536, false}, {65792, false}, {70000, false},
                 {0xFFFFFFFFu, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.black);
        QString error;
        {
            OrfOptions o;
            o.blackLevel2Longs = true;
            o.blackLevel2 = {64, 64, unsigned(c.black), 64};
            std::vector<std::uint16_t> s(std::size_t(o.width) * std::size_t(o.height), 4000);
            const bool developed = !developedBytes<FileFormatOrf>(OrfWriter::write(s, o), &error).empty();
            EXPECT_EQ(developed, c.develops) << "ORF";
            // (Named by the tag they come from.)
            EXPECT_EQ(error, c.develops ? QString()
                                        : QStringLiteral("Damaged file! The white level 4095 is not above the black "
                                                         "level %1 (tag BlackLevel2).")
                                              .arg(c.black))
                << "ORF";
        }
        {
            PefOptions o;
            o.blackLevelLongs = {c.black, 64, 64, 64};
            std::vector<std::uint16_t> s(std::size_t(o.width) * std::size_t(o.height), 4000);
            const bool developed = !developedBytes<FileFormatPef>(PefWriter::write(s, o), &error).empty();
            EXPECT_EQ(developed, c.develops) << "PEF";
            EXPECT_EQ(error, c.develops ? QString() : refused.arg(c.black)) << "PEF";
        }
    }
}

} // namespace CameraTagTypesTests
