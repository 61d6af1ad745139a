// A DNG linearization table stored with a number type other than SHORT or
// LONG: taken by its values where each is a whole level (as exiftool reads
// them), and the type said; one that is not is named by the table, also
// where its white level then lies above the samples (an 8-bit file whose
// levels are the table's).
#include "document/fileformat/formats/dng/FileFormatDng.h"
#include "document/fileformat/formats/tests/DngWriter.h"
#include "document/fileformat/formats/tests/Tools.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace DngLinearizationTypesTests {

using namespace FormatTests;
using namespace DngTesting;
using namespace Nuvel::Document::FileFormat;
using Nuvel::Document::MetaData;
using Nuvel::Document::shared_ptr;

struct Loaded {
    std::vector<std::uint8_t> picture;
    QString error;
    QStringList warnings;
};

Loaded load(const std::vector<unsigned char>& file)
{
    QByteArray bytes(reinterpret_cast<const char*>(file.data()), int(file.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    FileFormatDng format;
    Nuvel::DataStorage::PixelPlane plane;
    Nuvel::DataStorage::PixelPlane::ProfilePtr profile;
    shared_ptr<MetaData> metadata(new MetaData);
    Loaded l;
    if (!format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr)) {
        l.error = format.ErrorText();
        return l;
    }
    l.picture = planeBytes(plane);
    l.warnings = format.LoadWarnings();
    return l;
}

// An 8-bit mosaic whose levels are those of a 256-entry table up to 16383.
DngOptions eightBit(int bits = 8, int white = 16383)
{
    DngOptions o;
    o.width = 32;
    o.height = 24;
    o.bits = bits;
    o.whiteLevel = white;
    o.blackLevel = {64};
    return o;
}

std::vector<std::uint16_t> samples(const DngOptions& o)
{
    std::vector<std::uint16_t> s(std::size_t(o.width) * std::size_t(o.height));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = std::uint16_t((i * 37) % 256);
    return s;
}

std::vector<double> table()
{
    std::vector<double> t;
    for (int i = 0; i < 256; ++i)
        t.push_back(std::min(16383, i * i / 4 + i));
    return t;
}

// The table's values as exiftool reads them from the file.
std::vector<double> exiftoolTable(const std::vector<unsigned char>& file)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/t.dng");
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(file.data()), qint64(file.size()));
    f.close();
    bool ok = false;
    const QByteArray out = runTool(QString::fromLatin1(kExiftool), {"-n", "-b", "-LinearizationTable", path}, &ok);
    std::vector<double> v;
    for (const QByteArray& word : out.simplified().split(' '))
        if (!word.isEmpty())
            v.push_back(word.toDouble());
    return v;
}

TEST(DngLinearizationTypes, AWholeTableOfAnotherNumberTypeIsTakenByItsValuesAndItsTypeSaid)
{
    ASSERT_TRUE(toolsPresent({kExiftool}));
    DngOptions shortTable = eightBit();
    for (double v : table())
        shortTable.linearization.push_back(int(v));
    const Loaded reference = load(DngWriter::write(samples(shortTable), shortTable));
    ASSERT_EQ(reference.error, QString());
    ASSERT_EQ(reference.warnings, QStringList());

    const struct {
        const char* what;
        unsigned type; // the type the LONG entry is given (4: kept), 11 FLOAT
    } cases[] = {{"FLOAT", 11}, {"SLONG", 9}, {"LONG", 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DngOptions o = eightBit();
        std::vector<unsigned char> file;
        if (c.type == 11) {
            const std::vector<double> t = table();
            o.mainFloats[50712] = std::vector<float>(t.begin(), t.end());
            file = DngWriter::write(samples(o), o);
        } else {
            std::vector<std::uint32_t> longs;
            for (double v : table())
                longs.push_back(std::uint32_t(v));
            o.mainLongs[50712] = longs;
            file = DngWriter::write(samples(o), o);
            ASSERT_EQ(RetypeTag(file, 50712, c.type), 1);
        }
        // (The file holds the table's levels, as an outside reader sees them.)
        EXPECT_EQ(exiftoolTable(file), table());
        const Loaded got = load(file);
        EXPECT_EQ(got.error, QString());
        EXPECT_TRUE(got.picture == reference.picture);
        const QStringList said =
            c.type == 4 ? QStringList()
                        : QStringList{QStringLiteral("The tag LinearizationTable is stored with the field type %1 (%2): "
                                                     "its whole values are taken.")
                                          .arg(c.type)
                                          .arg(QLatin1String(c.what))};
        EXPECT_EQ(got.warnings, said);
    }
}

TEST(DngLinearizationTypes, ATableThatIsNotWholeLevelsIsNamedByTheTableNotByTheWhiteLevel)
{
    const struct {
        const char* what;
        float value; // entry 100 of the table
        int bits, white;
        const char* error;
        const char* warning;
    } cases[] = {
        // Within the levels, one below the range and one above it: only the
        // first is taken.
        {"whole", 16383.0f, 8, 16383, "", "The tag LinearizationTable is stored with the field type 11 (FLOAT): its "
                                          "whole values are taken."},
        {"a fraction", 100.5f, 8, 16383,
         "Damaged file! The tag LinearizationTable cannot be used (it is stored with the field type 11 (FLOAT) and "
         "holds 100.5, not a whole number from 0 to 65535), and without it the white level 16383 lies above the "
         "largest sample of 8 bits.",
         ""},
        {"below 0", -1.0f, 8, 16383,
         "Damaged file! The tag LinearizationTable cannot be used (it is stored with the field type 11 (FLOAT) and "
         "holds -1, not a whole number from 0 to 65535), and without it the white level 16383 lies above the "
         "largest sample of 8 bits.",
         ""},
        {"above 65535", 65536.0f, 8, 16383,
         "Damaged file! The tag LinearizationTable cannot be used (it is stored with the field type 11 (FLOAT) and "
         "holds 65536, not a whole number from 0 to 65535), and without it the white level 16383 lies above the "
         "largest sample of 8 bits.",
         ""},
        // A 16-bit file's white level is one of its samples: developed
        // without the table, and said.
        {"a fraction, 16 bits", 100.5f, 16, 16383, "",
         "The tag LinearizationTable cannot be used (it is stored with the field type 11 (FLOAT) and holds 100.5, "
         "not a whole number from 0 to 65535): the picture is developed without it."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DngOptions o = eightBit(c.bits, c.white);
        const std::vector<double> levels = table();
        std::vector<float> t(levels.begin(), levels.end());
        t[100] = c.value;
        o.mainFloats[50712] = t;
        const Loaded got = load(DngWriter::write(samples(o), o));
        EXPECT_EQ(got.error, QString::fromUtf8(c.error));
        EXPECT_EQ(got.warnings.join(QLatin1Char('|')), QString::fromUtf8(c.warning));
    }
    expectInEveryCatalogue(
        {QStringLiteral("The tag %1 is stored with the field type %2: its whole values are taken."),
         QStringLiteral("it is stored with the field type %1 and holds %2, not a whole number from %3 to %4"),
         QStringLiteral("The tag LinearizationTable cannot be used (%1), and without it the white level %2 lies "
                        "above the largest sample of %3 bits.")});
}

} // namespace DngLinearizationTypesTests
