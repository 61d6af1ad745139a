// Every camera reader's tag declaration against exiftool's own tag tables
// (`exiftool -listx`, ExiftoolTagTables.h): the test reads the
// declarations themselves (each reader's lists) and, for each, exiftool's
// rows of the same number in the table of the directory it lives in; the
// field types the declaration takes (as stored or by value) are compared
// with exiftool's format, and its counts with exiftool's count where
// exiftool gives one. Every difference is a row of the deviation table
// below, with its reason; a row that is no longer a difference fails too.
#include "document/fileformat/TagTables.h"
#include "document/fileformat/formats/arw/ArwTags.h"
#include "document/fileformat/formats/cr2/Cr2Tags.h"
#include "document/fileformat/formats/crw/CrwTags.h"
#include "document/fileformat/formats/dng/DngTags.h"
#include "document/fileformat/formats/orf/OrfTags.h"
#include "document/fileformat/formats/pef/PefTags.h"
#include "document/fileformat/formats/raf/RafTags.h"
#include "document/fileformat/formats/rw2/Rw2Tags.h"
#include "document/fileformat/formats/srw/SrwTags.h"
#include "document/fileformat/formats/tests/CameraTagDeviations.h"
#include "document/fileformat/formats/tests/ExiftoolTagTables.h"
#include "document/fileformat/formats/tests/Tools.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace CameraTagExiftoolTests {

using namespace Nuvel::Document::FileFormat;
using CameraTags::Declaration;
using CameraTagDeviations::Deviation;

struct List {
    const char* reader;
    std::vector<const Declaration*> rows;
};

template <std::size_t N> std::vector<const Declaration*> rowsOf(const Declaration* const (&all)[N])
{
    return std::vector<const Declaration*>(std::begin(all), std::end(all));
}

// Every declaration list of every camera reader.
std::vector<List> lists()
{
    return {
        {"DNG", rowsOf(DngTags::kAll)},
        {"ARW", rowsOf(ArwTags::kAll)},
        {"SRW", rowsOf(SrwTags::kAll)},
        {"RW2", rowsOf(Rw2Tags::kAll)},
        {"ORF", rowsOf(OrfTags::Ifd0::kAll)},
        {"ORF", rowsOf(OrfTags::Exif::kAll)},
        {"ORF", rowsOf(OrfTags::MakerNote::kAll)},
        {"ORF", rowsOf(OrfTags::ImageProcessing::kAll)},
        {"ORF", rowsOf(OrfTags::RawInfo::kAll)},
        {"ORF", rowsOf(OrfTags::Equipment::kAll)},
        {"PEF", rowsOf(PefTags::Ifd0::kAll)},
        {"PEF", rowsOf(PefTags::Exif::kAll)},
        {"PEF", rowsOf(PefTags::MakerNote::kAll)},
        {"CR2", rowsOf(Cr2Tags::Ifd0::kAll)},
        {"CR2", rowsOf(Cr2Tags::Exif::kAll)},
        {"CR2", rowsOf(Cr2Tags::MakerNote::kAll)},
        {"CR2", rowsOf(Cr2Tags::Raw::kAll)},
        {"CR2", rowsOf(Cr2Tags::Preview::kAll)},
        {"RAF", rowsOf(RafTags::Header::kAll)},
        {"RAF", rowsOf(RafTags::Directory::kAll)},
        {"RAF", rowsOf(RafTags::RawIfd0::kAll)},
        {"RAF", rowsOf(RafTags::FujiIfd::kAll)},
        {"RAF", rowsOf(RafTags::Ifd0::kAll)},
        {"RAF", rowsOf(RafTags::Exif::kAll)},
        {"CRW", rowsOf(CrwTags::Root::kAll)},
        {"CRW", rowsOf(CrwTags::ImageProps::kAll)},
        {"CRW", rowsOf(CrwTags::CameraObject::kAll)},
        {"CRW", rowsOf(CrwTags::CameraSpecification::kAll)},
        {"CRW", rowsOf(CrwTags::Exif::kAll)},
    };
}

// exiftool's table of a reader's directory; empty: none (a structure that
// is not a TIFF directory, said in the deviation table).
QString tableOf(const std::string& reader, const std::string& where)
{
    // (CIFF records, the RAF header's fields and the MRW blocks' fields
    // are no TIFF entries: exiftool reads them as records or bytes.)
    if (reader == "CRW")
        return QString();
    if (reader == "RW2" && where == "IFD0")
        return QStringLiteral("PanasonicRaw::Main");
    static const std::map<std::pair<std::string, std::string>, const char*> vendor = {
        {{"ARW", "MakerNote"}, "Sony::Main"},
        {{"ARW", "SR2SubIFD"}, "Sony::SR2SubIFD"},
        {{"ARW", "DNGPrivateData"}, "Sony::SR2Private"},
        {{"ARW", "MinoltaTags"}, "Minolta::Main"},
        {{"ARW", "MRWInfo"}, ""},
        {{"SRW", "MakerNote"}, "Samsung::Type2"},
        {{"ORF", "MakerNote"}, "Olympus::Main"},
        {{"ORF", "ImageProcessing"}, "Olympus::ImageProcessing"},
        {{"ORF", "RawInfo"}, "Olympus::RawInfo"},
        {{"ORF", "Equipment"}, "Olympus::Equipment"},
        {{"PEF", "MakerNote"}, "Pentax::Main"},
        {{"CR2", "MakerNote"}, "Canon::Main"},
        {{"RAF", "Fuji directory"}, "FujiFilm::RAF"},
        {{"RAF", "FujiIFD"}, "FujiFilm::IFD"},
        {{"RAF", "raw IFD0"}, "FujiFilm::IFD"},
        {{"RAF", "header"}, ""},
    };
    const auto found = vendor.find({reader, where});
    if (found != vendor.end())
        return QString::fromLatin1(found->second);
    return QStringLiteral("Exif::Main");
}

QString typesText(unsigned types)
{
    return FieldTypeNames(types);
}

// The differences between the declarations and exiftool's tables, each as
// a deviation row without its reason.
std::vector<Deviation> differences()
{
    std::vector<Deviation> found;
    std::set<std::string> seen;
    for (const List& list : lists())
        for (const Declaration* d : list.rows) {
            const std::string key = std::string(list.reader) + "/" + d->name + "/" + d->where;
            if (!seen.insert(key).second)
                continue; // (a row listed twice: the shared exposure rows)
            const QString table = tableOf(list.reader, d->where);
            if (table.isEmpty()) {
                found.push_back({list.reader, d->name, "no TIFF entry", ""});
                continue;
            }
            const std::vector<ExiftoolTagTables::Tag> rows = ExiftoolTagTables::inTable(table, d->number);
            const unsigned ours = d->types | d->byValue;
            if (rows.empty()) {
                found.push_back({list.reader, d->name, "no exiftool row", ""});
                continue;
            }
            unsigned theirs = 0;
            int count = 0;
            QStringList formats;
            for (const ExiftoolTagTables::Tag& t : rows) {
                const unsigned type = ExiftoolTagTables::fieldType(t.format);
                if (type)
                    theirs |= 1u << type;
                if (!formats.contains(t.format))
                    formats << t.format;
                if (t.count > 0)
                    count = t.count;
            }
            if (theirs == 0) {
                found.push_back({list.reader, d->name,
                                 ("exiftool's format " + formats.join(QLatin1Char('/')) + ", no field type").toStdString(),
                                 ""});
            } else if (theirs != ours) {
                found.push_back({list.reader, d->name,
                                 ("types " + typesText(ours) + ", exiftool " + formats.join(QLatin1Char('/')))
                                     .toStdString(),
                                 ""});
            }
            if (count > 0 && (d->minCount != std::uint32_t(count) || d->maxCount != std::uint32_t(count))) {
                const std::string range = d->maxCount == CameraTags::kAnyCount
                                              ? std::to_string(d->minCount) + " or more"
                                              : std::to_string(d->minCount) + " to " + std::to_string(d->maxCount);
                found.push_back({list.reader, d->name,
                                 "count " + range + ", exiftool " + std::to_string(count), ""});
            }
        }
    return found;
}

TEST(CameraTagExiftool, EveryDeclarationIsExiftoolsOrADeviationWithItsReason)
{
    ASSERT_TRUE(FormatTests::toolsPresent({FormatTests::kExiftool}));
    ASSERT_GT(ExiftoolTagTables::tags().size(), 10000u);
    const std::vector<Deviation> found = differences();
    const std::vector<Deviation>& listed = CameraTagDeviations::kDeviations;
    auto same = [](const Deviation& a, const Deviation& b) {
        return a.reader == b.reader && a.tag == b.tag && a.what == b.what;
    };
    int rows = 0;
    for (const List& list : lists())
        rows += int(list.rows.size());
    int unlisted = 0;
    for (const Deviation& f : found) {
        const bool known = std::any_of(listed.begin(), listed.end(), [&](const Deviation& l) { return same(f, l); });
        unlisted += known ? 0 : 1;
        EXPECT_TRUE(known) << "    {\"" << f.reader << "\", \"" << f.tag << "\", \"" << f.what << "\", ?},";
    }
    for (const Deviation& l : listed) {
        EXPECT_TRUE(std::any_of(found.begin(), found.end(), [&](const Deviation& f) { return same(f, l); }))
            << "no longer a deviation: " << l.reader << " " << l.tag << " " << l.what;
        EXPECT_FALSE(l.reason.empty()) << l.reader << " " << l.tag;
    }
    std::printf("[ declarations ] %d rows, %zu deviations from exiftool's tables (%d unlisted)\n", rows,
                found.size(), unlisted);
}

} // namespace CameraTagExiftoolTests
