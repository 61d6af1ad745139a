// One test generated from the camera readers' tag declarations: every
// declared tag a sound file of the reader holds, stored with every field
// type 0 to 19, with the counts 0, 1, one short, one over and 2^32 - 1, and
// with its values out of line placed at 0, at its own directory, at the end
// of the file, past it and where the offset wraps. Each such file is either
// refused naming the tag, or developed as the file without the tag with a
// word naming it; a cell its declaration takes may also develop as the
// sound file, in silence. Never another picture in silence; the sound file
// says nothing.
#include "document/fileformat/formats/dng/DngTags.h"
#include "document/fileformat/formats/dng/FileFormatDng.h"
#include "document/fileformat/formats/orf/FileFormatOrf.h"
#include "document/fileformat/formats/orf/OrfTags.h"
#include "document/fileformat/formats/pef/FileFormatPef.h"
#include "document/fileformat/formats/tests/DngWriter.h"
#include "document/fileformat/formats/tests/OrfWriter.h"
#include "document/fileformat/formats/tests/PefWriter.h"
#include "document/fileformat/formats/tests/Tools.h"

#include <QBuffer>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace CameraTagDeclarationsTests {

using namespace FormatTests;
using namespace Nuvel::Document::FileFormat;
using Nuvel::Document::MetaData;
using Nuvel::Document::shared_ptr;
using Declaration = CameraTags::Declaration;

struct Outcome {
    std::vector<std::uint8_t> picture; // empty: refused
    QString error;
    QStringList warnings;
};

template <class Format> Outcome develop(const std::vector<unsigned char>& file)
{
    QByteArray bytes(reinterpret_cast<const char*>(file.data()), int(file.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    Format format;
    Nuvel::DataStorage::PixelPlane plane;
    Nuvel::DataStorage::PixelPlane::ProfilePtr profile;
    shared_ptr<MetaData> metadata(new MetaData);
    Outcome o;
    if (!format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr)) {
        o.error = format.ErrorText();
        return o;
    }
    o.picture = planeBytes(plane);
    o.warnings = format.LoadWarnings();
    return o;
}

// An entry of a classic TIFF file: where it is, the directory holding it.
struct EntryAt {
    std::size_t at;
    std::uint32_t directory, entries;
    std::uint32_t base = 0; // what the entry's offset counts from
    const char* where = "TIFF"; // a maker note's directory: as the declarations name it
};

class TiffBytes {
public:
    explicit TiffBytes(std::vector<unsigned char>& f) : m_f(f), m_big(f.size() > 1 && f[0] == 'M') {}
    std::uint32_t get(std::size_t at, int n) const
    {
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i)
            v |= std::uint32_t(m_f[at + std::size_t(i)]) << (m_big ? 8 * (n - 1 - i) : 8 * i);
        return v;
    }
    void put(std::size_t at, int n, std::uint32_t v)
    {
        for (int i = 0; i < n; ++i)
            m_f[at + std::size_t(i)] = static_cast<unsigned char>(v >> (m_big ? 8 * (n - 1 - i) : 8 * i));
    }
    // The entries of `tag` in IFD0, its chain, their SubIFDs and the EXIF
    // directory.
    std::vector<EntryAt> find(unsigned tag) const
    {
        std::vector<EntryAt> found;
        std::vector<std::uint32_t> todo{get(4, 4)}, seen;
        while (!todo.empty() && seen.size() < 64) {
            const std::uint32_t ifd = todo.back();
            todo.pop_back();
            if (ifd < 8 || std::size_t(ifd) + 2 > m_f.size() ||
                std::find(seen.begin(), seen.end(), ifd) != seen.end())
                continue;
            seen.push_back(ifd);
            const std::uint32_t n = get(ifd, 2);
            if (std::size_t(ifd) + 2 + 12 * std::size_t(n) + 4 > m_f.size())
                continue;
            for (std::uint32_t i = 0; i < n; ++i) {
                const std::size_t e = std::size_t(ifd) + 2 + 12 * std::size_t(i);
                const unsigned id = get(e, 2), type = get(e + 2, 2);
                const std::uint32_t count = get(e + 4, 4);
                if (id == tag)
                    found.push_back({e, ifd, n});
                if (id == 34665)
                    todo.push_back(get(e + 8, 4));
                if (id == 37500 && m_makerNotes)
                    makerNote(get(e + 8, 4), tag, found);
                if (id == 330) {
                    if (count == 1)
                        todo.push_back(type == 3 ? get(e + 8, 2) : get(e + 8, 4));
                    else
                        for (std::uint32_t k = 0; k < count && std::size_t(get(e + 8, 4)) + 4 * (k + 1) <= m_f.size();
                             ++k)
                            todo.push_back(get(std::size_t(get(e + 8, 4)) + 4 * k, 4));
                }
            }
            todo.push_back(get(std::size_t(ifd) + 2 + 12 * std::size_t(n), 4));
        }
        return found;
    }

    // Walks the Olympus maker note (its "OLYMPUS" form counts offsets
    // from its start, the "OLYMP" one from the file's) and its
    // sub-directories.
    TiffBytes& withMakerNotes()
    {
        m_makerNotes = true;
        return *this;
    }

private:
    void makerNote(std::uint32_t at, unsigned tag, std::vector<EntryAt>& found) const
    {
        if (std::size_t(at) + 16 > m_f.size() || std::memcmp(&m_f[at], "OLYMP", 5) != 0)
            return;
        const bool own = std::memcmp(&m_f[at], "OLYMPUS", 7) == 0;
        const std::uint32_t base = own ? at : 0;
        const std::uint32_t first = own ? at + 12 : at + 8;
        auto walk = [&](std::uint32_t ifd, const char* where, auto& self) -> void {
            const bool top = std::strcmp(where, "MakerNote") == 0;
            if (std::size_t(ifd) + 2 > m_f.size())
                return;
            const std::uint32_t n = get(ifd, 2);
            if (std::size_t(ifd) + 2 + 12 * std::size_t(n) + 4 > m_f.size())
                return;
            for (std::uint32_t i = 0; i < n; ++i) {
                const std::size_t e = std::size_t(ifd) + 2 + 12 * std::size_t(i);
                const unsigned id = get(e, 2);
                if (id == tag)
                    found.push_back({e, ifd, n, base, where});
                if (top && id >= 0x2010 && id <= 0x3000 && (id == 0x3000 || (id & 0xF) <= 1))
                    self(get(e + 8, 4) + base, id == 0x2010 ? "Equipment"
                                                : id == 0x2040 ? "ImageProcessing"
                                                : id == 0x3000 ? "RawInfo"
                                                               : "an Olympus sub-directory",
                         self);
            }
        };
        walk(first, "MakerNote", walk);
    }

    std::vector<unsigned char>& m_f;
    bool m_big;
    bool m_makerNotes = false;
};

unsigned typeSize(unsigned type)
{
    static const unsigned sizes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4};
    return type < 14 ? sizes[type] : 0;
}

struct Reader {
    const char* name;
    std::function<std::vector<unsigned char>()> write;
    std::function<Outcome(const std::vector<unsigned char>&)> develop;
    std::vector<const Declaration*> declarations;
};

std::vector<Reader> readers()
{
    std::vector<Reader> r;
    const std::vector<const Declaration*> dng(std::begin(DngTags::kAll), std::end(DngTags::kAll));
    for (bool big : {false, true}) {
        DngTesting::DngOptions o;
        o.width = 24;
        o.height = 16;
        o.bits = 12;
        o.whiteLevel = 4095;
        o.blackLevel = {256};
        o.bigEndian = big;
        o.activeArea = {0, 0, 16, 24};
        o.linearization = {};
        for (int i = 0; i < 4096; i += 1)
            o.linearization.push_back(std::min(4095, i + i / 8));
        o.colorMatrix2 = {0.7, -0.1, -0.1, -0.4, 1.2, 0.2, -0.1, 0.2, 0.6};
        o.illuminant2 = 17;
        std::vector<std::uint16_t> s(std::size_t(o.width) * std::size_t(o.height));
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] = std::uint16_t(300 + (i * 37) % 3500);
        r.push_back({big ? "DNG big-endian" : "DNG", [=] { return DngTesting::DngWriter::write(s, o); },
                     &develop<FileFormatDng>, dng});
    }
    {
        // The raw image in a SubIFD behind a preview, black levels per
        // site with their deltas, and the colour tags of a full profile.
        DngTesting::DngOptions o;
        o.width = 24;
        o.height = 16;
        o.bits = 14;
        o.whiteLevel = 16000;
        o.subIfd = true;
        o.blackRepeatDim = {2, 2};
        o.blackLevel = {512, 516, 514, 510};
        o.blackDeltaH = std::vector<double>(24, 0.0);
        o.blackDeltaV = std::vector<double>(16, 0.0);
        o.blackDeltaH[3] = 2;
        o.blackDeltaV[5] = -1.5;
        o.defaultScale = {1, 1};
        o.colorMatrix2 = {0.7, -0.1, -0.1, -0.4, 1.2, 0.2, -0.1, 0.2, 0.6};
        o.illuminant2 = 17;
        o.orientation = 6;
        o.mainRationals = {{50727, {1.0, 1.0, 1.0}}, {50739, {1.0}}, {50736, {24, 70, 2.8, 4}}};
        o.mainSRationals = {{50730, {0.25}},
                            {50964, {0.6, 0.2, 0.15, 0.25, 0.7, 0.05, 0.05, 0.1, 0.7}},
                            {50965, {0.6, 0.2, 0.15, 0.25, 0.7, 0.05, 0.05, 0.1, 0.7}},
                            {50723, {1, 0, 0, 0, 1, 0, 0, 0, 1}}};
        o.mainShorts = {{50879, {0}}};
        o.mainLongs = {{50937, {2, 2, 1}}, {50981, {2, 2, 1}}};
        o.mainFloats = {{50938, {0, 1, 1, 2, 1.1f, 1, 0, 1, 1, -2, 0.9f, 1}},
                        {50939, {0, 1, 1, 1, 1.05f, 1, 0, 1, 1, -1, 0.95f, 1}},
                        {50982, {0, 1, 1, 1, 1, 1, 0, 1, 1, 0, 1, 1}}};
        o.rawShorts = {{50719, {2, 2}}, {50720, {20, 12}}, {296, {2}}};
        o.rawRationals = {{282, {300}}, {283, {300}}};
        std::vector<std::uint16_t> s(std::size_t(o.width) * std::size_t(o.height));
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] = std::uint16_t(600 + (i * 131) % 15000);
        r.push_back({"DNG in a SubIFD", [=] { return DngTesting::DngWriter::write(s, o); }, &develop<FileFormatDng>,
                     dng});
    }
    {
        // ORF: the maker note under both headers (offsets from its start,
        // and from the file's), its image-processing or its RAW
        // information sub-directory, 12-bit words and 16-bit samples.
        std::vector<const Declaration*> orf;
        for (const auto& list : {std::vector<const Declaration*>(std::begin(OrfTags::Ifd0::kAll), std::end(OrfTags::Ifd0::kAll)),
                                 std::vector<const Declaration*>(std::begin(OrfTags::Exif::kAll), std::end(OrfTags::Exif::kAll)),
                                 std::vector<const Declaration*>(std::begin(OrfTags::MakerNote::kAll), std::end(OrfTags::MakerNote::kAll)),
                                 std::vector<const Declaration*>(std::begin(OrfTags::ImageProcessing::kAll),
                                                                 std::end(OrfTags::ImageProcessing::kAll)),
                                 std::vector<const Declaration*>(std::begin(OrfTags::RawInfo::kAll), std::end(OrfTags::RawInfo::kAll)),
                                 std::vector<const Declaration*>(std::begin(OrfTags::Equipment::kAll),
                                                                 std::end(OrfTags::Equipment::kAll))})
            orf.insert(orf.end(), list.begin(), list.end());
        const struct {
            const char* name;
            OrfTesting::Layout layout;
            int makerNote;
            bool rawInfo;
        } kinds[] = {{"ORF", OrfTesting::Layout::Words12, 1, false},
                     {"ORF of an OLYMP note with RAW information", OrfTesting::Layout::Triples12, 2, true},
                     {"ORF of 16-bit samples", OrfTesting::Layout::Plain16, 2, false}};
        for (const auto& k : kinds) {
            OrfTesting::OrfOptions o;
            o.width = 24;
            o.height = 16;
            o.layout = k.layout;
            o.makerNote = k.makerNote;
            o.rawInfoInstead = k.rawInfo;
            o.blackLevel2 = {64, 66, 68, 70};
            if (k.layout == OrfTesting::Layout::Plain16)
                o.roSignature = false;
            std::vector<std::uint16_t> s(std::size_t(o.width) * std::size_t(o.height));
            for (std::size_t i = 0; i < s.size(); ++i)
                s[i] = std::uint16_t(100 + (i * 53) % 3900);
            r.push_back({k.name, [=] { return OrfTesting::OrfWriter::write(s, o); }, &develop<FileFormatOrf>, orf});
        }
    }
    return r;
}

bool names(const QStringList& texts, const char* tag)
{
    for (const QString& t : texts)
        if (t.contains(QLatin1String(tag)))
            return true;
    return false;
}

// Whether the declaration takes an entry of this type and count as stored.
bool declared(const Declaration& d, unsigned type, std::uint64_t count)
{
    return type < 32 && ((d.types | d.byValue) & (1u << type)) && count >= d.minCount && count <= d.maxCount;
}

TEST(CameraTagDeclarations, EveryDeclaredTagOfEveryReaderIsRefusedOrSaidWhereItCannotBeUsed)
{
    for (const Reader& reader : readers()) {
        SCOPED_TRACE(reader.name);
        const std::vector<unsigned char> sound = reader.write();
        const Outcome made = reader.develop(sound);
        ASSERT_EQ(made.error, QString());
        ASSERT_FALSE(made.picture.empty());
        EXPECT_EQ(made.warnings, QStringList());
        std::map<std::string, int> kinds;
        int tags = 0, cells = 0;
        for (const Declaration* d : reader.declarations) {
            std::vector<unsigned char> probe = sound;
            std::vector<EntryAt> entries;
            for (const EntryAt& e : TiffBytes(probe).withMakerNotes().find(d->number))
                if ((std::strcmp(e.where, "TIFF") == 0) == (std::strcmp(d->where, "MakerNote") != 0 &&
                                                            std::strcmp(d->where, "ImageProcessing") != 0 &&
                                                            std::strcmp(d->where, "RawInfo") != 0 &&
                                                            std::strcmp(d->where, "Equipment") != 0) &&
                    (std::strcmp(e.where, "TIFF") == 0 || std::strcmp(e.where, d->where) == 0))
                    entries.push_back(e);
            if (entries.empty())
                continue;
            ++tags;
            SCOPED_TRACE(d->name);
            // The file without the tag: its entries renamed to a number no
            // reader takes.
            std::vector<unsigned char> without = sound;
            for (const EntryAt& e : entries)
                TiffBytes(without).put(e.at, 2, 0xFEFE);
            const Outcome bare = reader.develop(without);
            TiffBytes s(probe);
            const unsigned soundType = s.get(entries[0].at + 2, 2);
            const std::uint32_t soundCount = s.get(entries[0].at + 4, 4);
            const bool outOfLine = std::uint64_t(soundCount) * typeSize(soundType) > 4;
            struct Cell {
                std::string what;
                int field;        // 2 type, 4 count, 8 offset
                std::uint32_t value;
                bool takenByDeclaration;
            };
            std::vector<Cell> edits;
            for (unsigned type = 0; type < 20; ++type)
                if (type != soundType)
                    edits.push_back({"type " + std::to_string(type), 2, type, declared(*d, type, soundCount)});
            // (A cell its declaration takes is a sound file of other values:
            // developed as it reads them, or said, or refused by name.)
            for (std::uint64_t count : {std::uint64_t(0), std::uint64_t(1), std::uint64_t(soundCount) - 1,
                                        std::uint64_t(soundCount) + 1, std::uint64_t(0xFFFFFFFFu)})
                if (count != soundCount && count <= 0xFFFFFFFFu)
                    edits.push_back({"count " + std::to_string(count), 4, std::uint32_t(count),
                                     declared(*d, soundType, count)});
            if (outOfLine) {
                const std::uint32_t size = std::uint32_t(sound.size());
                const std::uint32_t bytes = soundCount * typeSize(soundType);
                for (auto offset : {std::make_pair("0", 0u), std::make_pair("its own directory", entries[0].directory),
                                    std::make_pair("the end", size - bytes), std::make_pair("past the end", size + 16),
                                    std::make_pair("wrapping", 0xFFFFFFFFu - bytes / 2)})
                    edits.push_back({std::string("offset at ") + offset.first, 8, offset.second, false});
            }
            for (const Cell& cell : edits) {
                SCOPED_TRACE(cell.what);
                std::vector<unsigned char> f = sound;
                TiffBytes t(f);
                for (const EntryAt& e : entries) {
                    if (cell.field == 8 && std::string(cell.what) == "offset at the end")
                        continue; // (the value's own bytes, moved below)
                    // (Places in the file, as offsets from the entry's base.)
                    const bool place = cell.what == "offset at its own directory" || cell.what == "offset at past the end";
                    t.put(e.at + std::size_t(cell.field), cell.field == 2 ? 2 : 4, place ? cell.value - e.base : cell.value);
                }
                if (cell.what == "offset at the end") {
                    // The values moved to the file's last bytes: the same
                    // values, at the end (a sound place).
                    const std::uint32_t from = t.get(entries[0].at + 8, 4) + entries[0].base;
                    const std::uint32_t bytes = soundCount * typeSize(soundType);
                    std::vector<unsigned char> values(f.begin() + from, f.begin() + from + bytes);
                    f.insert(f.end(), values.begin(), values.end());
                    TiffBytes(f).put(entries[0].at + 8, 4, std::uint32_t(f.size() - bytes) - entries[0].base);
                }
                ++cells;
                const Outcome got = reader.develop(f);
                std::string kind;
                if (got.picture.empty() && got.error.contains(QLatin1String(d->name)))
                    kind = "refused naming the tag";
                else if (!got.picture.empty() && names(got.warnings, d->name) && got.picture == bare.picture)
                    kind = "developed without it, said";
                else if (!got.picture.empty() && got.warnings == made.warnings && got.picture == made.picture &&
                         (cell.takenByDeclaration || cell.what == "offset at the end"))
                    kind = "developed as the sound file";
                else if (!got.picture.empty() && cell.takenByDeclaration)
                    kind = "developed as the declaration reads it";
                ++kinds[kind.empty() ? "FAILED" : kind];
                if (kind == "developed as the declaration reads it" && qEnvironmentVariableIsSet("CORVANTA_LIST_CELLS"))
                    std::printf("  (%s %s %s: %s)\n", reader.name, d->name, cell.what.c_str(),
                                got.warnings.join(QStringLiteral(" | ")).toUtf8().constData());
                EXPECT_FALSE(kind.empty()) << "CELL " << reader.name << " | " << d->name << " | " << cell.what
                                           << " | refused: " << got.error.toStdString() << "; warnings: "
                                           << got.warnings.join(QStringLiteral(" | ")).toStdString()
                                           << "; as without: " << (got.picture == bare.picture)
                                           << "; as sound: " << (got.picture == made.picture)
                                           << "; without refused: " << bare.error.toStdString();
            }
        }
        std::string summary;
        for (const auto& k : kinds)
            summary += k.first + ": " + std::to_string(k.second) + "; ";
        std::printf("[ %s ] %zu declarations, %d in the sound file, %d cells: %s\n", reader.name,
                    reader.declarations.size(), tags, cells, summary.c_str());
        EXPECT_GT(tags, 20);
    }
}

// A PEF or ORF whose EXIF directory has no CFAPattern is read as red,
// green / green, blue (as dcraw does: its default pattern for these
// makers), in silence; one whose pattern cannot be used (another type,
// too few bytes) is read so too, and the tag said.
TEST(CameraTagDeclarations, AMissingOrUnusablePatternIsReadAsRggbAndAnUnusableOneSaid)
{
    PefTesting::PefOptions p;
    std::vector<std::uint16_t> ps(std::size_t(p.width) * std::size_t(p.height));
    for (std::size_t i = 0; i < ps.size(); ++i)
        ps[i] = std::uint16_t(100 + (i * 29) % 3900);
    OrfTesting::OrfOptions o;
    std::vector<std::uint16_t> os(std::size_t(o.width) * std::size_t(o.height));
    for (std::size_t i = 0; i < os.size(); ++i)
        os[i] = std::uint16_t(100 + (i * 53) % 3900);
    const struct {
        const char* name;
        std::function<std::vector<unsigned char>()> write;
        std::function<Outcome(const std::vector<unsigned char>&)> develop;
    } readers[] = {{"PEF", [&] { return PefTesting::PefWriter::write(ps, p); }, &develop<FileFormatPef>},
                   {"ORF", [&] { return OrfTesting::OrfWriter::write(os, o); }, &develop<FileFormatOrf>}};
    for (const auto& r : readers) {
        SCOPED_TRACE(r.name);
        const std::vector<unsigned char> sound = r.write();
        const Outcome made = r.develop(sound);
        ASSERT_EQ(made.error, QString());
        std::vector<unsigned char> probe = sound;
        const std::vector<EntryAt> entries = TiffBytes(probe).find(41730);
        if (std::string(r.name) == "ORF" && entries.empty())
            continue; // (the Olympus test files hold no pattern: their sound file is the case)
        ASSERT_EQ(entries.size(), 1u);
        // No pattern: the RGGB of the sound file, in silence.
        std::vector<unsigned char> f = sound;
        TiffBytes(f).put(entries[0].at, 2, 0xFEFE);
        Outcome got = r.develop(f);
        EXPECT_EQ(got.error, QString());
        EXPECT_TRUE(got.picture == made.picture);
        EXPECT_EQ(got.warnings, QStringList());
        // A pattern as RATIONAL, and one of 4 bytes.
        for (const auto& edit : {std::make_pair(2, 5u), std::make_pair(4, 4u)}) {
            SCOPED_TRACE(edit.first == 2 ? "RATIONAL" : "4 bytes");
            f = sound;
            TiffBytes(f).put(entries[0].at + std::size_t(edit.first), edit.first, edit.second);
            got = r.develop(f);
            // (Values that then lie past the end are refused by name.)
            if (!got.error.isEmpty()) {
                EXPECT_EQ(got.error, QStringLiteral("Damaged file! The values of the tag CFAPattern lie past the end "
                                                    "of the file."));
                continue;
            }
            EXPECT_TRUE(got.picture == made.picture);
            EXPECT_EQ(got.warnings,
                      QStringList(edit.first == 2
                                      ? QStringLiteral("The tag CFAPattern cannot be used (it is stored with the field "
                                                       "type 5): the picture is developed without it.")
                                      : QStringLiteral("The tag CFAPattern cannot be used (it holds 4 values where 8 "
                                                       "are needed): the picture is developed without it.")));
        }
    }
}

// ORF values the declarations cannot judge by type or count: a white
// balance level of 0 in the image-processing directory (no balance: the
// picture is the one without the tag, and said), and a pointer to that
// directory a few bytes before the end of the file, where the bytes read
// as a directory of no entries or of entries past the end (refused naming
// the directory; it was dropped in silence, the levels and the white
// balance lost).
TEST(CameraTagDeclarations, OrfLevelsOfZeroAndAProcessingDirectoryAtTheEndAreNamed)
{
    OrfTesting::OrfOptions o;
    o.width = 24;
    o.height = 16;
    std::vector<std::uint16_t> s(std::size_t(o.width) * std::size_t(o.height));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = std::uint16_t(100 + (i * 53) % 3900);
    const std::vector<unsigned char> sound = OrfTesting::OrfWriter::write(s, o);
    const Outcome made = develop<FileFormatOrf>(sound);
    ASSERT_EQ(made.error, QString());
    auto entryIn = [](std::vector<unsigned char> f, unsigned tag, const char* where) {
        for (const EntryAt& e : TiffBytes(f).withMakerNotes().find(tag))
            if (std::strcmp(e.where, where) == 0)
                return e;
        return EntryAt{0, 0, 0};
    };
    const EntryAt levels = entryIn(sound, 0x0100, "ImageProcessing");
    ASSERT_NE(levels.at, 0u);
    std::vector<unsigned char> without = sound;
    TiffBytes(without).put(levels.at, 2, 0xFEFE);
    const Outcome bare = develop<FileFormatOrf>(without);
    ASSERT_EQ(bare.error, QString());
    ASSERT_FALSE(bare.picture == made.picture);
    const struct {
        const char* what;
        unsigned red, blue;
        bool said;
    } cells[] = {{"red 0", 0, 384, true}, {"blue 0", 512, 0, true}, {"both 0", 0, 0, true},
                 {"red 1", 1, 384, false}, {"blue 1", 512, 1, false}};
    for (const auto& c : cells) {
        SCOPED_TRACE(c.what);
        std::vector<unsigned char> f = sound;
        TiffBytes(f).put(levels.at + 8, 2, c.red);
        TiffBytes(f).put(levels.at + 10, 2, c.blue);
        const Outcome got = develop<FileFormatOrf>(f);
        ASSERT_EQ(got.error, QString());
        if (c.said) {
            EXPECT_TRUE(got.picture == bare.picture);
            EXPECT_EQ(got.warnings, QStringList(QStringLiteral("The tag WB_RBLevels cannot be used (it holds %1 %2): the "
                                                               "picture is developed without it.")
                                                    .arg(c.red)
                                                    .arg(c.blue)));
        } else {
            EXPECT_FALSE(got.picture == bare.picture);
            EXPECT_FALSE(got.picture == made.picture);
            EXPECT_EQ(got.warnings, QStringList());
        }
    }
    const EntryAt pointer = entryIn(sound, 0x2040, "MakerNote");
    ASSERT_NE(pointer.at, 0u);
    const std::uint32_t size = std::uint32_t(sound.size());
    for (std::uint32_t before : {2u, 10u, 30u}) {
        SCOPED_TRACE(before);
        std::vector<unsigned char> f = sound;
        TiffBytes(f).put(pointer.at + 8, 4, size - before - pointer.base);
        const Outcome got = develop<FileFormatOrf>(f);
        EXPECT_TRUE(got.picture.empty());
        EXPECT_TRUE(got.error.contains(QLatin1String("ImageProcessingTags"))) << got.error.toStdString();
    }
}

// Every word the declarations and the readers' rules say, in the eight
// catalogues.
TEST(CameraTagDeclarations, TheirWordsAreTranslated)
{
    expectInEveryCatalogue({
        QStringLiteral("it is stored with the field type %1, which it does not have (it is %2)"),
        QStringLiteral("it holds %1 values where %2 to %3 are needed"),
        QStringLiteral("at %1, inside the file's header"),
        QStringLiteral("at %1, inside its own directory"),
        QStringLiteral("it is stored with the field type %1 and holds %2, not a whole number from %3 to %4"),
        QStringLiteral("it is stored with the field type %1 and holds %2, which is no number the tag takes"),
        QStringLiteral("it holds %1, outside %2 to %3"),
        QStringLiteral("The tag %1 cannot be used (%2)."),
        QStringLiteral("its values lie past the end of the file"),
        QStringLiteral("it is stored with the unknown field type %1"),
        QStringLiteral("it is stored with the field type %1, which does not hold text"),
        QStringLiteral("The tag %1 is stored with the field type %2: its whole values are taken."),
        QStringLiteral("The white level %1 (tag WhiteLevel) is not above the black level %2 (tag BlackLevel)."),
        QStringLiteral("The white level %1 (tag WhiteLevel) lies above the largest sample of %2 bits."),
        QStringLiteral("The tag %1 points at %2, inside the file's header."),
        QStringLiteral("a grid of %1 x %2 x %3 divisions"),
        QStringLiteral("it gives %1 bits where the one strip of %2 bytes holds %3 x %4 samples of 12 bits"),
        QStringLiteral("The white level %1 is not above the black level %2 (tag %3)."),
    });
}

} // namespace CameraTagDeclarationsTests
