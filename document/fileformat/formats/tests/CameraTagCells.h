#pragma once
// The cells of the generated camera tag test (CameraTagDeclarationsTest.cpp
// and the readers' own files beside it): every declared tag a sound file of
// a reader holds, stored with every field type 0 to 19, with the counts 0,
// 1, one short, one over and 2^32 - 1, and with its values out of line
// placed at 0, at its own directory, at the end of the file, past it and
// where the offset wraps. Each such file is either refused naming the tag,
// or developed as the file without the tag with a word naming it; a cell
// its declaration takes may also develop as the sound file, or as the
// declaration reads it. Never another picture in silence; the sound file
// says nothing.
//
// A reader's sound files are registered once, by the file type of its
// format (`Register`); every camera format the manager offers that reads
// tags must have its registration (CameraTagDeclarations.EveryCameraFormat
// HasItsSoundFiles).
#include "document/MetaData.h"
#include "document/fileformat/FileFormatBase.h"
#include "document/fileformat/formats/camera/TagDeclarations.h"
#include "document/fileformat/formats/tests/ExiftoolTagTables.h"
#include "document/fileformat/formats/tests/Tools.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace CameraTagCells {

using namespace FormatTests;
using Nuvel::Document::MetaData;
using Nuvel::Document::shared_ptr;
using Declaration = Nuvel::Document::FileFormat::CameraTags::Declaration;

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
    // A maker note that is a bare directory whose value offsets count from
    // its own start (`bareNote`: the Samsung one) is walked too.
    std::vector<EntryAt> find(unsigned tag, bool bareNote = false) const
    {
        std::vector<EntryAt> found;
        std::vector<std::uint32_t> todo{get(4, 4)}, seen;
        std::uint32_t note = 0;
        if (bareNote)
            for (const EntryAt& e : find(37500))
                note = get(e.at + 8, 4);
        if (note >= 8 && std::size_t(note) + 2 <= m_f.size()) {
            const std::uint32_t n = get(note, 2);
            for (std::uint32_t i = 0; i < n && std::size_t(note) + 2 + 12 * std::size_t(i + 1) <= m_f.size(); ++i)
                if (get(std::size_t(note) + 2 + 12 * std::size_t(i), 2) == tag)
                    found.push_back({std::size_t(note) + 2 + 12 * std::size_t(i), note, n, note});
        }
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

inline unsigned typeSize(unsigned type)
{
    static const unsigned sizes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4};
    return type < 14 ? sizes[type] : 0;
}

// One edited file of a tag's cells.
struct Edit {
    std::string what;
    std::vector<unsigned char> file;
    bool takenByDeclaration = false; // a type and count the declaration takes
    bool sameValues = false;         // the same values, elsewhere (moved to the end)
};

// A tag's cells in a sound file: none when the file does not hold it.
struct TagCells {
    std::vector<unsigned char> without; // the file without the tag
    std::vector<Edit> edits;
};

struct Reader;
using CellMaker = std::function<TagCells(const Reader&, const std::vector<unsigned char>& sound, const Declaration&)>;

struct Reader {
    const char* name;
    std::function<std::vector<unsigned char>()> write;
    std::function<Outcome(const std::vector<unsigned char>&)> develop;
    std::vector<const Declaration*> declarations;
    bool bareNote = false; // its maker note is walked (find)
    // The file without the tag where renaming its entries makes a file of
    // another format (a tag of the format's signature); empty: renamed.
    std::function<std::vector<unsigned char>(const std::vector<unsigned char>&, unsigned)> without = nullptr;
    // The tags the format is known by (the maker's name): a file whose
    // value no longer gives it is another format's, not this reader's.
    std::vector<unsigned> signature = {};
    // Where a declared tag's entries lie in the sound file (a maker note
    // of the reader's own form); empty: the TIFF walk (tiffEntries).
    std::function<std::vector<EntryAt>(const std::vector<unsigned char>&, const Declaration&)> entries = nullptr;
    // The cells of a structure that is not made of TIFF entries (CIFF
    // records, a header's blocks); empty: the TIFF cells (tiffCells).
    CellMaker cells = nullptr;
};

// The entries of a declared tag by the TIFF walk: IFD0, its chain, their
// SubIFDs, the EXIF directory, and the maker notes TiffBytes knows.
inline std::vector<EntryAt> tiffEntries(const Reader& reader, const std::vector<unsigned char>& sound,
                                        const Declaration& d)
{
    std::vector<unsigned char> probe = sound;
    // (A bare maker note's tags, the Samsung one, are looked for in the
    // note alone; an Olympus note's in the directory its declaration
    // names.)
    const bool inNote = reader.bareNote && std::string(d.where) == "MakerNote";
    std::vector<EntryAt> entries;
    if (reader.bareNote) {
        entries = TiffBytes(probe).find(d.number, inNote);
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [&](const EntryAt& e) { return (e.base != 0) != inNote; }),
                      entries.end());
    } else {
        for (const EntryAt& e : TiffBytes(probe).withMakerNotes().find(d.number))
            if ((std::strcmp(e.where, "TIFF") == 0) ==
                    (std::strcmp(d.where, "MakerNote") != 0 && std::strcmp(d.where, "ImageProcessing") != 0 &&
                     std::strcmp(d.where, "RawInfo") != 0 && std::strcmp(d.where, "Equipment") != 0) &&
                (std::strcmp(e.where, "TIFF") == 0 || std::strcmp(e.where, d.where) == 0))
                entries.push_back(e);
    }
    return entries;
}

// Whether the declaration takes an entry of this type and count as stored.
inline bool declared(const Declaration& d, unsigned type, std::uint64_t count)
{
    return type < 32 && ((d.types | d.byValue) & (1u << type)) && count >= d.minCount && count <= d.maxCount;
}

// The cells of a tag stored in TIFF entries: every field type but its own,
// the counts, and the places of values out of line.
inline TagCells tiffCells(const Reader& reader, const std::vector<unsigned char>& sound, const Declaration& d)
{
    TagCells cells;
    const std::vector<EntryAt> entries = reader.entries ? reader.entries(sound, d) : tiffEntries(reader, sound, d);
    if (entries.empty())
        return cells;
    // The file without the tag: its entries renamed to a number no reader
    // takes.
    cells.without = reader.without ? reader.without(sound, d.number) : std::vector<unsigned char>();
    if (cells.without.empty()) {
        cells.without = sound;
        for (const EntryAt& e : entries)
            TiffBytes(cells.without).put(e.at, 2, 0xFEFE);
    }
    std::vector<unsigned char> probe = sound;
    TiffBytes s(probe);
    const unsigned soundType = s.get(entries[0].at + 2, 2);
    const std::uint32_t soundCount = s.get(entries[0].at + 4, 4);
    const bool outOfLine = std::uint64_t(soundCount) * typeSize(soundType) > 4;
    struct Cell {
        std::string what;
        int field; // 2 type, 4 count, 8 offset
        std::uint32_t value;
        bool takenByDeclaration;
    };
    std::vector<Cell> edits;
    for (unsigned type = 0; type < 20; ++type)
        if (type != soundType)
            edits.push_back({"type " + std::to_string(type), 2, type, declared(d, type, soundCount)});
    // (A cell its declaration takes is a sound file of other values:
    // developed as it reads them, or said, or refused by name.)
    for (std::uint64_t count : {std::uint64_t(0), std::uint64_t(1), std::uint64_t(soundCount) - 1,
                                std::uint64_t(soundCount) + 1, std::uint64_t(0xFFFFFFFFu)})
        if (count != soundCount && count <= 0xFFFFFFFFu)
            edits.push_back({"count " + std::to_string(count), 4, std::uint32_t(count), declared(d, soundType, count)});
    if (outOfLine) {
        const std::uint32_t size = std::uint32_t(sound.size());
        const std::uint32_t bytes = soundCount * typeSize(soundType);
        // (Places in the file; each entry's is written from its own base
        // below: a maker note's offsets count from its start.)
        for (auto offset : {std::make_pair("0", 0u), std::make_pair("its own directory", entries[0].directory),
                            std::make_pair("the end", size - bytes), std::make_pair("past the end", size + 16),
                            std::make_pair("wrapping", 0xFFFFFFFFu - bytes / 2)})
            edits.push_back({std::string("offset at ") + offset.first, 8, offset.second, false});
    }
    for (const Cell& cell : edits) {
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
            // The values moved to the file's last bytes: the same values,
            // at the end (a sound place).
            const std::uint32_t from = t.get(entries[0].at + 8, 4) + entries[0].base;
            const std::uint32_t bytes = soundCount * typeSize(soundType);
            std::vector<unsigned char> values(f.begin() + from, f.begin() + from + bytes);
            f.insert(f.end(), values.begin(), values.end());
            TiffBytes(f).put(entries[0].at + 8, 4, std::uint32_t(f.size() - bytes) - entries[0].base);
        }
        cells.edits.push_back({cell.what, std::move(f), cell.takenByDeclaration, cell.what == "offset at the end"});
    }
    // A rational of denominator 0 is no number: its first value as x/0 and
    // as 0/0 (every entry's).
    if (soundType == 5 || soundType == 10)
        for (const bool zero : {false, true}) {
            std::vector<unsigned char> f = sound;
            TiffBytes t(f);
            bool placed = true;
            for (const EntryAt& e : entries) {
                const std::uint64_t at = std::uint64_t(t.get(e.at + 8, 4)) + e.base;
                if (at + 8 > f.size()) {
                    placed = false;
                    continue;
                }
                if (zero)
                    t.put(std::size_t(at), 4, 0);
                else if (t.get(std::size_t(at), 4) == 0)
                    t.put(std::size_t(at), 4, 12424);
                t.put(std::size_t(at) + 4, 4, 0);
            }
            if (placed)
                cells.edits.push_back({zero ? "value 1 as 0/0" : "value 1 as x/0", std::move(f), false, false});
        }
    return cells;
}

inline bool names(const QStringList& texts, const char* tag)
{
    for (const QString& t : texts)
        if (t.contains(QLatin1String(tag)))
            return true;
    return false;
}

// The removals of a tag a reader takes the format's default for, whose
// file the default does not fit and which is refused as one that ends
// before its image (it cannot be told from a file cut short there): each
// with its reason. Every other removal is developed or named.
struct OpenRemoval {
    const char* reader;
    const char* tag;
    const char* error; // the refusal
    const char* reason;
};
inline const OpenRemoval kOpenRemovals[] = {
    // (A file of no key entry deciphers its SR2 block with the key 0, as
    // dcraw reads it; the sound file's block deciphered so is no directory.)
    {"ARW", "SR2SubIFDKey", "Damaged file! The directory SR2SubIFD runs past the end of the file.",
     "without it the key is 0, as dcraw takes it (files of no key entry exist, a100-mrw-le-nokey): the block "
     "deciphered so is no directory, refused naming the block"},
    {"ARW big-endian", "SR2SubIFDKey", "Damaged file! The directory SR2SubIFD runs past the end of the file.",
     "as for ARW"},
    {"ARW two-byte samples", "SR2SubIFDKey", "Damaged file! The directory SR2SubIFD runs past the end of the file.",
     "as for ARW"},
};


// Develops every cell of every declared tag a sound file of the reader
// holds and judges it; a cell judged no kind fails. Returns the number of
// tags found in the sound file.
inline int expectEveryCell(const Reader& reader)
{
    SCOPED_TRACE(reader.name);
    const std::vector<unsigned char> sound = reader.write();
    const Outcome made = reader.develop(sound);
    EXPECT_EQ(made.error, QString());
    EXPECT_FALSE(made.picture.empty());
    EXPECT_EQ(made.warnings, QStringList());
    if (made.picture.empty())
        return 0;
    std::map<std::string, int> kinds;
    int tags = 0, cells = 0;
    for (const Declaration* d : reader.declarations) {
        const TagCells tagCells = reader.cells ? reader.cells(reader, sound, *d) : tiffCells(reader, sound, *d);
        if (tagCells.edits.empty())
            continue;
        ++tags;
        SCOPED_TRACE(d->name);
        const Outcome bare = reader.develop(tagCells.without);
        {
            // The file without the tag: developed, or refused naming it (a
            // tag it needs: "The tag X is missing."), or no file of the
            // format (a tag of its signature).
            std::string kind;
            if (!bare.picture.empty())
                kind = "removed: developed";
            else if (bare.error.contains(QLatin1String(d->name)))
                kind = "removed: refused naming the tag";
            else if (std::any_of(std::begin(kOpenRemovals), std::end(kOpenRemovals),
                                 [&](const OpenRemoval& o) {
                                     return std::string(o.reader) == reader.name && std::string(o.tag) == d->name &&
                                            bare.error == QLatin1String(o.error);
                                 }))
                kind = "removed: refused in other words (listed)";
            else if (bare.error == QStringLiteral("Bad File Format") &&
                     std::find(reader.signature.begin(), reader.signature.end(), d->number) != reader.signature.end())
                kind = "removed: not a file of the format";
            ++kinds[kind.empty() ? "removed: FAILED" : kind];
            EXPECT_FALSE(kind.empty()) << "REMOVED " << reader.name << " | " << d->name
                                       << " | refused: " << bare.error.toStdString();
        }
        for (const Edit& cell : tagCells.edits) {
            SCOPED_TRACE(cell.what);
            ++cells;
            const Outcome got = reader.develop(cell.file);
            std::string kind;
            if (got.picture.empty() && got.error.contains(QLatin1String(d->name)))
                kind = "refused naming the tag";
            else if (!got.picture.empty() && names(got.warnings, d->name) && got.picture == bare.picture)
                kind = "developed without it, said";
            else if (!got.picture.empty() && got.warnings == made.warnings && got.picture == made.picture &&
                     (cell.takenByDeclaration || cell.sameValues))
                kind = "developed as the sound file";
            else if (!got.picture.empty() && cell.takenByDeclaration)
                kind = "developed as the declaration reads it";
            else if (got.picture.empty() && got.error == QStringLiteral("Bad File Format") &&
                     std::find(reader.signature.begin(), reader.signature.end(), d->number) != reader.signature.end())
                kind = "not a file of the format (its signature)";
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
    return tags;
}

// The file with one entry added to the directory at `ifd`, whose offset
// the file stores at `pointerAt`: the directory is written again at the
// end of the file with the entry in its place by number (its values, when
// they do not fit the entry, before it), and the pointer set to it. The
// values are 0 (a rational's 0/1; text: empty).
inline std::vector<unsigned char> withEntry(const std::vector<unsigned char>& sound, std::uint32_t ifd,
                                            std::size_t pointerAt, unsigned tag, unsigned type, std::uint32_t count)
{
    std::vector<unsigned char> f = sound;
    TiffBytes t(f);
    const std::uint32_t n = t.get(ifd, 2);
    const std::uint32_t bytes = count * typeSize(type);
    std::uint32_t valuesAt = 0;
    if (bytes > 4) {
        if (f.size() % 2)
            f.push_back(0);
        valuesAt = std::uint32_t(f.size());
        f.resize(f.size() + bytes, 0);
        if (type == 5 || type == 10)
            for (std::uint32_t k = 0; k < count; ++k)
                TiffBytes(f).put(valuesAt + 8 * k + 4, 4, 1);
    }
    if (f.size() % 2)
        f.push_back(0);
    const std::uint32_t at = std::uint32_t(f.size());
    f.resize(f.size() + 2 + 12 * std::size_t(n + 1) + 4, 0);
    TiffBytes w(f);
    w.put(at, 2, n + 1);
    std::size_t out = at + 2;
    bool placed = false;
    auto put = [&] {
        w.put(out, 2, tag);
        w.put(out + 2, 2, type);
        w.put(out + 4, 4, count);
        if (bytes > 4)
            w.put(out + 8, 4, valuesAt);
        else if (type == 5 || type == 10)
            w.put(out + 8, 4, 0);
        out += 12;
        placed = true;
    };
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::size_t e = std::size_t(ifd) + 2 + 12 * std::size_t(i);
        if (!placed && w.get(e, 2) > tag)
            put();
        std::copy(f.begin() + std::ptrdiff_t(e), f.begin() + std::ptrdiff_t(e + 12), f.begin() + std::ptrdiff_t(out));
        out += 12;
    }
    if (!placed)
        put();
    w.put(out, 4, w.get(std::size_t(ifd) + 2 + 12 * std::size_t(n), 4));
    w.put(pointerAt, 4, at);
    return f;
}

// The tags of the TIFF 6, TIFF/EP and EXIF directories as exiftool's own
// table has them (Exif::Main: IFD0, its SubIFD rows, which TIFF/EP stores
// in IFD0, and the EXIF directory's), from NewSubfileType (254) to the
// last below the DNG tags (50706), each with exiftool's format and count
// (1 where it gives none). Left out: the tags whose values the tag engine
// follows to other structures (SubIFDs, the thumbnail, the Kodak and
// private directories, IPTC, the EXIF, GPS and Interoperability pointers,
// the maker note), and those of no format ("?").
struct StandardTag {
    unsigned id, type;
    std::uint32_t count;
    bool exif; // in the EXIF directory
    std::string name;
};

inline std::vector<StandardTag> standardTags()
{
    static const unsigned followed[] = {330, 513, 514, 33424, 33723, 34310, 34665, 34853, 37500, 40965};
    std::vector<StandardTag> list;
    for (const ExiftoolTagTables::Tag& t : ExiftoolTagTables::tags()) {
        if (t.table != QLatin1String("Exif::Main") || t.id < 254 || t.id >= 50706 ||
            std::find(std::begin(followed), std::end(followed), t.id) != std::end(followed))
            continue;
        const bool exif = t.group == QLatin1String("ExifIFD");
        if (!exif && t.group != QLatin1String("IFD0") && t.group != QLatin1String("SubIFD"))
            continue;
        const unsigned type = ExiftoolTagTables::fieldType(t.format);
        if (type == 0)
            continue;
        // (One row per number and directory.)
        if (std::any_of(list.begin(), list.end(), [&](const StandardTag& s) { return s.id == t.id && s.exif == exif; }))
            continue;
        list.push_back({t.id, type, std::uint32_t(t.count > 0 ? t.count : 1), exif, t.name.toStdString()});
    }
    return list;
}

// Every standard tag a reader does not declare (at any place), added to
// each of its sound files of the TIFF structure (IFD0, and the EXIF
// directory where the file has one): the picture and the words of the
// sound file. Returns the number of cells.
inline int expectUndeclaredTagsChangeNothing(const Reader& reader)
{
    SCOPED_TRACE(reader.name);
    const std::vector<unsigned char> sound = reader.write();
    // (A CIFF or Fujifilm file has no TIFF directories at its start.)
    if (sound.size() < 16 || !((sound[0] == 'I' && sound[1] == 'I') || (sound[0] == 'M' && sound[1] == 'M')) ||
        std::memcmp(&sound[6], "HEAPCCDR", 8) == 0)
        return 0;
    const Outcome made = reader.develop(sound);
    EXPECT_FALSE(made.picture.empty());
    if (made.picture.empty())
        return 0;
    std::vector<unsigned char> probe = sound;
    TiffBytes s(probe);
    const std::uint32_t ifd0 = s.get(4, 4);
    std::size_t exifPointer = 0;
    for (const EntryAt& e : s.find(34665))
        if (e.directory == ifd0)
            exifPointer = e.at + 8;
    int cells = 0, failed = 0;
    for (const StandardTag& tag : standardTags()) {
        if (std::any_of(reader.declarations.begin(), reader.declarations.end(),
                        [&](const Declaration* d) { return d->number == tag.id; }))
            continue;
        if (tag.exif && exifPointer == 0)
            continue;
        const std::uint32_t dir = tag.exif ? s.get(exifPointer, 4) : ifd0;
        const std::vector<unsigned char> f =
            withEntry(sound, dir, tag.exif ? exifPointer : 4, tag.id, tag.type, tag.count);
        const Outcome got = reader.develop(f);
        ++cells;
        const bool same = got.error.isEmpty() && got.picture == made.picture && got.warnings == made.warnings;
        failed += same ? 0 : 1;
        EXPECT_TRUE(same) << "ADDED " << reader.name << " | " << tag.id << " " << tag.name << " type " << tag.type
                          << " count " << tag.count << (tag.exif ? " in EXIF" : " in IFD0")
                          << " | refused: " << got.error.toStdString()
                          << "; warnings: " << got.warnings.join(QStringLiteral(" | ")).toStdString()
                          << "; as sound: " << (got.picture == made.picture);
    }
    std::printf("[ %s ] %d undeclared standard tags added: %d as the sound file, %d not\n", reader.name, cells,
                cells - failed, failed);
    return cells;
}

// The sound files of the readers of one file type.
struct Registration {
    Nuvel::Document::FileFormat::eFileType type;
    const char* name;
    std::function<std::vector<Reader>()> readers;
};

inline std::vector<Registration>& registrations()
{
    static std::vector<Registration> all;
    return all;
}

// Registers a format's sound files (a static object in the test file that
// makes them).
struct Register {
    Register(Nuvel::Document::FileFormat::eFileType type, const char* name, std::function<std::vector<Reader>()> readers)
    {
        registrations().push_back({type, name, std::move(readers)});
    }
};

} // namespace CameraTagCells
