// The generated camera tag test (its cells: CameraTagCells.h), the DNG,
// SRW, ARW and ORF readers' sound files, and the cells of those readers a
// user met, each tried alone.
#include "document/fileformat/formats/arw/ArwTags.h"
#include "document/fileformat/formats/arw/FileFormatArw.h"
#include "document/fileformat/formats/dng/DngTags.h"
#include "document/fileformat/formats/dng/FileFormatDng.h"
#include "document/fileformat/formats/orf/FileFormatOrf.h"
#include "document/fileformat/formats/orf/OrfTags.h"
#include "document/fileformat/formats/pef/FileFormatPef.h"
#include "document/fileformat/FileFormatManager.h"
#include "document/fileformat/formats/UnreadRawFormat.h"
#include "document/fileformat/formats/srw/FileFormatSRW.h"
#include "document/fileformat/formats/srw/SrwTags.h"
#include "document/fileformat/formats/tests/CameraRawWriter.h"
#include "document/fileformat/formats/tests/CameraTagCells.h"
#include "document/fileformat/formats/tests/ArwWriter.h"
#include "document/fileformat/formats/tests/DngWriter.h"
#include "document/fileformat/formats/tests/HostConvert.h"
#include "document/fileformat/formats/tests/OrfWriter.h"
#include "document/fileformat/formats/tests/PefWriter.h"
#include "document/fileformat/formats/tests/Tools.h"
#include "document/fileformat/raw/tests/SonyEncoders.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace CameraTagDeclarationsTests {

using namespace CameraTagCells;
using namespace Nuvel::Document::FileFormat;

std::vector<Reader> dngReaders()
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
        Reader reader{big ? "DNG big-endian" : "DNG", [=] { return DngTesting::DngWriter::write(s, o); },
                      &develop<FileFormatDng>, dng};
        // (A DNG file is known by its DNGVersion.)
        reader.signature = {50706};
        r.push_back(reader);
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
        Reader reader{"DNG in a SubIFD", [=] { return DngTesting::DngWriter::write(s, o); }, &develop<FileFormatDng>,
                      dng};
        reader.signature = {50706};
        r.push_back(reader);
    }
    {
        // Tiles of 16 x 16, the EXIF exposure values, opcode lists of no
        // opcodes, the white point as chromaticity, and the second
        // illuminant's calibration and reduction matrices.
        DngTesting::DngOptions o;
        o.width = 32;
        o.height = 32;
        o.bits = 16;
        o.whiteLevel = 60000;
        o.blackLevel = {1024};
        o.tileWidth = 16;
        o.tileLength = 16;
        o.colorMatrix2 = {0.7, -0.1, -0.1, -0.4, 1.2, 0.2, -0.1, 0.2, 0.6};
        o.illuminant2 = 17;
        o.asShotNeutral.clear();
        o.mainRationals = {{50729, {0.3457, 0.3585}}};
        o.mainSRationals = {{50723, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
                            {50724, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
                            {50725, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
                            {50726, {1, 0, 0, 0, 1, 0, 0, 0, 1}}};
        o.rawShorts = {{339, {1}}};
        o.opcodeList1 = o.opcodeList2 = o.opcodeList3 = {0, 0, 0, 0};
        o.exifRationals = {{33434, {1.0 / 125}}, {33437, {5.6}}, {37386, {50}}, {37381, {3}}, {37378, {4.97}}};
        o.exifShorts = {{34855, {200}}};
        std::vector<std::uint16_t> s(std::size_t(o.width) * std::size_t(o.height));
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] = std::uint16_t(1500 + (i * 977) % 55000);
        Reader reader{"DNG of tiles", [=] { return DngTesting::DngWriter::write(s, o); }, &develop<FileFormatDng>, dng};
        reader.signature = {50706};
        r.push_back(reader);
    }
    return r;
}

std::vector<Reader> srwReaders()
{
    std::vector<Reader> r;
    {
        // SRW files of packed rows and of the row table's block codec, in
        // both byte orders, with the maker note's white balance and lens.
        const std::vector<const Declaration*> srw(std::begin(SrwTags::kAll), std::end(SrwTags::kAll));
        for (int kind = 0; kind < 3; ++kind) {
            CameraRawTesting::SrwOptions o;
            o.width = 32;
            o.height = 24;
            o.model = "NX100";
            o.rowTable = kind == 1;
            o.bigEndian = kind == 2;
            std::vector<unsigned short> s(std::size_t(o.width) * std::size_t(o.height));
            for (std::size_t i = 0; i < s.size(); ++i)
                s[i] = static_cast<unsigned short>(200 + (i * 53) % 3800);
            Reader reader{kind == 0 ? "SRW" : kind == 1 ? "SRW row table" : "SRW big-endian",
                          [=] { return CameraRawTesting::WriteSrw(s, o); }, &develop<FileFormatSRW>, srw};
            reader.bareNote = true;
            reader.signature = {271, 37500};
            // An SRW file is known by its maker's name and its EXIF maker
            // note (without it, or with it elsewhere, a file is not one). The name develops nothing: the file without it develops
            // as the sound one. Without the EXIF pointer: as the file whose
            // EXIF and maker-note values are all renamed.
            reader.without = [](const std::vector<unsigned char>& sound, unsigned tag) {
                std::vector<unsigned char> f = sound;
                if (tag != 34665)
                    return tag == 271 ? f : std::vector<unsigned char>();
                TiffBytes t(f);
                std::vector<unsigned char> probe = sound;
                for (const EntryAt& note : TiffBytes(probe).find(37500)) {
                    for (std::uint32_t i = 0; i < note.entries; ++i)
                        if (t.get(std::size_t(note.directory) + 2 + 12 * std::size_t(i), 2) != 37500)
                            t.put(std::size_t(note.directory) + 2 + 12 * std::size_t(i), 2, 0xFEFE);
                    const std::uint32_t at = t.get(note.at + 8, 4);
                    for (std::uint32_t i = 0; i < t.get(at, 2); ++i)
                        t.put(std::size_t(at) + 2 + 12 * std::size_t(i), 2, 0xFEFE);
                }
                return f;
            };
            r.push_back(reader);
        }
    }
    return r;
}

// Where an ARW tag's entries lie: Sony's maker note (after its 12-byte
// header; offsets from the file's start), the Minolta directory it points
// to, the DNG private data's directory, or the TIFF walk. (The SR2
// directory is enciphered: arwSr2Cells; the MRW block is no directory of
// entries.)
std::vector<EntryAt> arwEntries(const Reader& reader, const std::vector<unsigned char>& sound, const Declaration& d)
{
    const std::string where = d.where;
    std::vector<unsigned char> probe = sound;
    TiffBytes t(probe);
    std::vector<EntryAt> found;
    // The entries of `number` in the directory at `ifd` (and where it is).
    auto in = [&](std::uint32_t ifd, unsigned number, const char* name, std::vector<EntryAt>& out) {
        if (ifd < 8 || std::size_t(ifd) + 2 > probe.size())
            return;
        const std::uint32_t n = t.get(ifd, 2);
        for (std::uint32_t i = 0; i < n && std::size_t(ifd) + 2 + 12 * std::size_t(i + 1) <= probe.size(); ++i)
            if (t.get(std::size_t(ifd) + 2 + 12 * std::size_t(i), 2) == number)
                out.push_back({std::size_t(ifd) + 2 + 12 * std::size_t(i), ifd, n, 0, name});
    };
    if (where == "MakerNote" || where == "MinoltaTags") {
        for (const EntryAt& e : t.find(37500)) {
            std::uint32_t note = t.get(e.at + 8, 4);
            if (std::size_t(note) + 12 <= probe.size() && std::memcmp(&probe[note], "SONY", 4) == 0)
                note += 12;
            if (where == "MakerNote") {
                in(note, d.number, "MakerNote", found);
                continue;
            }
            std::vector<EntryAt> pointer;
            in(note, 0xB028, "MakerNote", pointer);
            for (const EntryAt& p : pointer)
                in(t.get(p.at + 8, 4), d.number, "MinoltaTags", found);
        }
        return found;
    }
    if (where == "DNGPrivateData") {
        for (const EntryAt& e : t.find(50740))
            in(t.get(e.at + 8, 4), d.number, "DNGPrivateData", found);
        return found;
    }
    if (where == "SR2SubIFD" || where == "MRWInfo" || d.number == 0)
        return found;
    return tiffEntries(reader, sound, d);
}

// The cells of the SR2 directory's tags: the block deciphered in place
// (always little-endian; its offsets are the file's), the cells of its
// entries made there, and each edited file enciphered again.
TagCells arwSr2Cells(const Reader& reader, const std::vector<unsigned char>& sound, const Declaration& d)
{
    if (std::string(d.where) != "SR2SubIFD")
        return tiffCells(reader, sound, d);
    std::vector<unsigned char> probe = sound;
    TiffBytes t(probe);
    std::uint32_t at = 0, length = 0, key = 0;
    for (const EntryAt& p : t.find(50740)) {
        const std::uint32_t priv = t.get(p.at + 8, 4);
        for (std::uint32_t i = 0; i < t.get(priv, 2); ++i) {
            const std::size_t e = std::size_t(priv) + 2 + 12 * std::size_t(i);
            const unsigned id = t.get(e, 2);
            if (id == 0x7200)
                at = t.get(e + 8, 4);
            else if (id == 0x7201)
                length = t.get(e + 8, 4);
            else if (id == 0x7221)
                key = t.get(e + 8, 4); // (as the reader takes it: a LONG in the file's order)
        }
    }
    if (at == 0 || length == 0 || std::size_t(at) + length > sound.size())
        return {};
    auto cipher = [&](std::vector<unsigned char>& f) {
        std::vector<unsigned char> block(f.begin() + at, f.begin() + at + length);
        ArwTesting::SonyCipher(block, key);
        std::copy(block.begin(), block.end(), f.begin() + at);
    };
    // (The file's byte order set to the block's while its cells are made.)
    std::vector<unsigned char> plain = sound;
    cipher(plain);
    plain[0] = plain[1] = 'I';
    Reader inner = reader;
    inner.cells = nullptr;
    inner.entries = [at](const std::vector<unsigned char>& f, const Declaration& decl) {
        std::vector<unsigned char> copy = f;
        TiffBytes b(copy);
        std::vector<EntryAt> found;
        const std::uint32_t n = b.get(at, 2);
        for (std::uint32_t i = 0; i < n; ++i)
            if (b.get(std::size_t(at) + 2 + 12 * std::size_t(i), 2) == decl.number)
                found.push_back({std::size_t(at) + 2 + 12 * std::size_t(i), at, n, 0, "SR2SubIFD"});
        return found;
    };
    TagCells cells = tiffCells(inner, plain, d);
    auto back = [&](std::vector<unsigned char>& f) {
        f[0] = sound[0];
        f[1] = sound[1];
        cipher(f);
    };
    back(cells.without);
    for (Edit& e : cells.edits)
        back(e.file);
    return cells;
}

std::vector<Reader> arwReaders()
{
    std::vector<Reader> r;
    const std::vector<const Declaration*> arw(std::begin(ArwTags::kAll), std::end(ArwTags::kAll));
    for (bool big : {false, true}) {
        // Sony's 8-bit blocks through the tone curve, with a colour
        // pattern, the maker note and the private data's SR2 levels.
        ArwTesting::ArwOptions o;
        o.model = "NEX-7";
        o.width = 64;
        o.height = 32;
        o.bits = 8;
        o.compression = 32767;
        o.bigEndian = big;
        o.orientation = 6;
        o.sonyCurve = {8000, 10400, 12900, 14100};
        o.cfa = {0, 1, 1, 2};
        if (!big)
            o.minoltaLevels = {2000, 1024, 1600}; // (the SR2 levels after them are the ones taken)
        std::vector<std::uint16_t> coded;
        RawTesting::EncodeSony8(64, 32, 13, o.rawData, coded);
        Reader reader{big ? "ARW big-endian" : "ARW", [=] { return ArwTesting::ArwWriter::write(o); },
                      &develop<FileFormatArw>, arw};
        reader.entries = [reader](const std::vector<unsigned char>& sound, const Declaration& d) {
            return arwEntries(reader, sound, d);
        };
        reader.cells = &arwSr2Cells;
        // (A file is Sony's by its maker's name and the maker note its EXIF
        // directory holds; from bytes of no name, without them it is none.
        // A file named .arw without the EXIF pointer is refused naming it.)
        reader.signature = {271, 34665, 37500};
        r.push_back(reader);
    }
    {
        // Two-byte samples of 14 bits, uncompressed.
        ArwTesting::ArwOptions o;
        o.model = "ILCE-7RM2";
        o.width = 64;
        o.height = 32;
        o.bits = 14;
        o.compression = 1;
        o.cfa = {0, 1, 1, 2};
        o.sonyCurve = {8000, 10400, 12900, 14100}; // (stored, not used by these rows)
        for (int i = 0; i < 64 * 32; ++i) {
            const unsigned v = 600u + unsigned(i * 211) % 15000u;
            o.rawData.push_back(static_cast<unsigned char>(v));
            o.rawData.push_back(static_cast<unsigned char>(v >> 8));
        }
        Reader reader{"ARW two-byte samples", [=] { return ArwTesting::ArwWriter::write(o); }, &develop<FileFormatArw>,
                      arw};
        reader.entries = [reader](const std::vector<unsigned char>& sound, const Declaration& d) {
            return arwEntries(reader, sound, d);
        };
        reader.cells = &arwSr2Cells;
        // (A file is Sony's by its maker's name and the maker note its EXIF
        // directory holds; from bytes of no name, without them it is none.
        // A file named .arw without the EXIF pointer is refused naming it.)
        reader.signature = {271, 34665, 37500};
        r.push_back(reader);
    }
    return r;
}

std::vector<Reader> orfReaders()
{
    std::vector<Reader> r;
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

const Register dngFiles(ftDNG, "DNG", &dngReaders);
const Register srwFiles(ftSRW, "SRW", &srwReaders);
const Register arwFiles(ftARW, "ARW", &arwReaders);
const Register orfFiles(ftORF, "ORF", &orfReaders);

class EveryDeclaredTag : public ::testing::TestWithParam<Registration> {};

TEST_P(EveryDeclaredTag, OfEveryReaderIsRefusedOrSaidWhereItCannotBeUsed)
{
    for (const Reader& reader : GetParam().readers())
        EXPECT_GT(expectEveryCell(reader), 20) << reader.name;
}

// (The registrations are read when the tests are listed, after every
// test file's static objects are made.)
INSTANTIATE_TEST_SUITE_P(CameraTagDeclarations, EveryDeclaredTag, ::testing::ValuesIn(registrations()),
                         [](const ::testing::TestParamInfo<Registration>& info) { return std::string(info.param.name); });

// A tag a reader does not declare is not its own: every standard TIFF,
// TIFF/EP and EXIF tag of exiftool's table added to each sound file leaves
// the picture and its words as they were (a TIFF/EP CFAPattern, 0x828E, in
// an RW2 file's IFD0 is not Panasonic's own 0x0009 of the same name).
class EveryUndeclaredTag : public ::testing::TestWithParam<Registration> {};

TEST_P(EveryUndeclaredTag, AddedToASoundFileLeavesThePictureAsItWas)
{
    ASSERT_TRUE(FormatTests::toolsPresent({FormatTests::kExiftool}));
    int cells = 0;
    for (const Reader& reader : GetParam().readers())
        cells += expectUndeclaredTagsChangeNothing(reader);
    // (The CIFF and Fujifilm structures hold no TIFF directory at their
    // start.)
    if (GetParam().type != ftCRW && GetParam().type != ftRAF) {
        EXPECT_GT(cells, 100);
    }
}

INSTANTIATE_TEST_SUITE_P(CameraTagDeclarations, EveryUndeclaredTag, ::testing::ValuesIn(registrations()),
                         [](const ::testing::TestParamInfo<Registration>& info) { return std::string(info.param.name); });

// Every camera format the manager offers reads its tags through
// declarations whose cells are tried: each has its sound files
// registered, or reads no tag (a format known by name only).
TEST(CameraTagDeclarations, EveryCameraFormatHasItsSoundFiles)
{
    FileFormatManager manager;
    manager.Init(false, false, true, false, false); // (false: this program shows no warnings)
    // (The camera switch also brings the picture formats a camera file may
    // hold; those are not camera formats.)
    FileFormatManager pictures;
    pictures.Init(false, false, false, true, false);
    int formats = 0;
    for (FileFormatBase* format : manager.Formats()) {
        SCOPED_TRACE(format->Extension());
        const auto& others = pictures.Formats();
        if (dynamic_cast<UnreadRawFormat*>(format) ||
            std::any_of(others.begin(), others.end(),
                        [&](FileFormatBase* o) { return o->FileFormatType() == format->FileFormatType(); }))
            continue;
        ++formats;
        const auto& all = registrations();
        const bool registered = std::any_of(all.begin(), all.end(),
                                            [&](const Registration& r) { return r.type == format->FileFormatType(); });
        EXPECT_TRUE(registered) << format->Extension() << " has no sound files in the tag cells";
    }
    EXPECT_GE(formats, 9);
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
                                                       "type 5 (RATIONAL), which it does not have (it is BYTE or "
                                                       "UNDEFINED)): the picture is developed without it.")
                                      : QStringLiteral("The tag CFAPattern cannot be used (it holds 4 values where 8 "
                                                       "are needed): the picture is developed without it.")));
        }
    }
}

// The SRW edits a user met: the maker note's white balance at the offset
// 2^32 - 1 (which, added to the note's place modulo 2^32, named the byte
// before the note), retyped or at 0; the EXIF pointer as FLOAT; the row
// table as FLOAT. Each is said and developed without the tag (the white
// balance: as the file without the tag; the EXIF pointer: as the file
// without the EXIF values), or refused naming the row table.
TEST(CameraTagDeclarations, SrwWhiteBalanceExifPointerAndRowTableEditsAreSaidOrRefusedByName)
{
    CameraRawTesting::SrwOptions o;
    o.width = 32;
    o.height = 24;
    std::vector<unsigned short> samples(std::size_t(o.width) * std::size_t(o.height));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<unsigned short>(200 + (i * 53) % 3800);
    const std::vector<unsigned char> sound = CameraRawTesting::WriteSrw(samples, o);
    const Outcome made = develop<FileFormatSRW>(sound);
    ASSERT_EQ(made.error, QString());
    std::vector<unsigned char> probe = sound;
    std::vector<EntryAt> wb = TiffBytes(probe).find(0xA021, true);
    ASSERT_EQ(wb.size(), 1u);
    ASSERT_NE(wb[0].base, 0u);
    std::vector<unsigned char> without = sound;
    TiffBytes(without).put(wb[0].at, 2, 0xFEFE);
    const Outcome bare = develop<FileFormatSRW>(without);
    ASSERT_EQ(bare.error, QString());
    EXPECT_FALSE(bare.picture == made.picture); // (the balance changes the picture)
    const QString said = QStringLiteral("The tag WB_RGGBLevelsUncorrected cannot be used (%1): the picture is "
                                        "developed without it.");
    // (Values past the end of the file are refused by name, as every
    // development input's are.)
    const QString pastEnd =
        QStringLiteral("Damaged file! The values of the tag WB_RGGBLevelsUncorrected lie past the end of the file.");
    const struct {
        const char* what;
        int field;
        std::uint32_t value;
        QString error, warning;
    } cells[] = {
        {"offset 2^32 - 1", 8, 0xFFFFFFFFu, pastEnd, QString()},
        {"offset 2^32 - 2", 8, 0xFFFFFFFEu, pastEnd, QString()},
        {"offset 0", 8, 0u, QString(),
         said.arg(QStringLiteral("it points at %1, inside its own directory").arg(wb[0].directory))},
        {"as SHORT", 2, 3u, QString(),
         said.arg(QStringLiteral("it is stored with the field type 3 (SHORT), which it does not have (it is LONG)"))},
    };
    for (const auto& cell : cells) {
        SCOPED_TRACE(cell.what);
        std::vector<unsigned char> f = sound;
        TiffBytes(f).put(wb[0].at + std::size_t(cell.field), cell.field == 2 ? 2 : 4, cell.value);
        const Outcome got = develop<FileFormatSRW>(f);
        EXPECT_EQ(got.error, cell.error);
        if (cell.error.isEmpty()) {
            EXPECT_TRUE(got.picture == bare.picture);
            EXPECT_EQ(got.warnings, QStringList(cell.warning));
        }
    }
    // The EXIF pointer as FLOAT: without the EXIF directory and its maker
    // note (the default balance), said.
    {
        std::vector<unsigned char> f = sound;
        const std::vector<EntryAt> exif = TiffBytes(probe).find(34665);
        ASSERT_EQ(exif.size(), 1u);
        TiffBytes(f).put(exif[0].at + 2, 2, 11);
        const Outcome got = develop<FileFormatSRW>(f);
        EXPECT_EQ(got.error, QString());
        EXPECT_FALSE(got.picture == made.picture);
        EXPECT_EQ(got.warnings, QStringList(QStringLiteral(
                                    "The tag Exif IFD Pointer cannot be used (it is stored with the field type 11 "
                                    "(FLOAT), which it does not have (it is LONG or IFD)): the picture is developed "
                                    "without it.")));
    }
    // The row table's place as FLOAT: refused by name (without it another
    // codec would read the rows).
    o.rowTable = true;
    const std::vector<unsigned char> table = CameraRawTesting::WriteSrw(samples, o);
    ASSERT_EQ(develop<FileFormatSRW>(table).error, QString());
    for (unsigned tag : {40976u, 40977u}) {
        SCOPED_TRACE(tag);
        std::vector<unsigned char> f = table;
        std::vector<unsigned char> tprobe = table;
        const std::vector<EntryAt> at = TiffBytes(tprobe).find(tag);
        ASSERT_EQ(at.size(), 1u);
        TiffBytes(f).put(at[0].at + 2, 2, 11);
        const Outcome got = develop<FileFormatSRW>(f);
        EXPECT_TRUE(got.picture.empty());
        // (The row table's place, LONG or IFD; its length, LONG.)
        EXPECT_EQ(got.error, QStringLiteral("Damaged file! The tag Unknown (%1) cannot be used (it is stored with the "
                                            "field type 11 (FLOAT), which it does not have (it is %2)).")
                                 .arg(tag)
                                 .arg(tag == 40976u ? QStringLiteral("LONG or IFD") : QStringLiteral("LONG")));
    }
}

// An SRW file cut after IFD0's entries, before the end of its make's value
// (which says whose the file is): a file named as an SRW file is the SRW
// reader's, refused naming what lies past the end; named otherwise, it is
// not taken.
TEST(CameraTagDeclarations, AnSrwFileCutInsideItsMakeIsRefusedNamingWhatLiesPastTheEnd)
{
    CameraRawTesting::SrwOptions o;
    o.width = 32;
    o.height = 24;
    const std::vector<unsigned char> sound =
        CameraRawTesting::WriteSrw(std::vector<unsigned short>(std::size_t(o.width) * std::size_t(o.height), 500), o);
    std::vector<unsigned char> probe = sound;
    const std::vector<EntryAt> make = TiffBytes(probe).find(271);
    ASSERT_EQ(make.size(), 1u);
    TiffBytes t(probe);
    const std::uint32_t at = t.get(make[0].at + 8, 4), count = t.get(make[0].at + 4, 4);
    const std::uint32_t entriesEnd = make[0].directory + 2 + 12 * make[0].entries + 4;
    ASSERT_GE(at, entriesEnd);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int cuts = 0;
    // (From the end of the entries, one before the make's value, to one
    // byte short of its end.)
    for (std::uint32_t cut = entriesEnd; cut < at + count; ++cut) {
        SCOPED_TRACE(cut);
        for (const char* name : {"cut.srw", "cut.tif"}) {
            SCOPED_TRACE(name);
            QFile file(dir.filePath(QLatin1String(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(reinterpret_cast<const char*>(sound.data()), qint64(cut));
            file.close();
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            FileFormatSRW format;
            const bool taken = format.CanLoadFile(&file);
            file.seek(0);
            EXPECT_EQ(taken, std::string(name) == "cut.srw");
            if (taken) {
                Nuvel::DataStorage::PixelPlane plane;
                Nuvel::DataStorage::PixelPlane::ProfilePtr profile;
                shared_ptr<MetaData> metadata(new MetaData);
                EXPECT_FALSE(format.LoadPlane(&file, plane, profile, metadata, nullptr, nullptr));
                EXPECT_TRUE(format.ErrorText().contains(QLatin1String("past the end of the file")))
                    << format.ErrorText().toStdString();
            }
            file.close();
            file.remove();
        }
        ++cuts;
    }
    EXPECT_GT(cuts, 0);
    // The whole file is taken by either name.
    QFile whole(dir.filePath(QStringLiteral("whole.tif")));
    ASSERT_TRUE(whole.open(QIODevice::WriteOnly));
    whole.write(reinterpret_cast<const char*>(sound.data()), qint64(sound.size()));
    whole.close();
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    EXPECT_TRUE(FileFormatSRW().CanLoadFile(&whole));
}

// Whether the format takes the file and refuses it (its error text).
template <class Format> bool refusedWhole(QFile& file, QString& error)
{
    Format format;
    if (!format.CanLoadFile(&file)) {
        error = format.ErrorText();
        return false;
    }
    file.seek(0);
    Nuvel::DataStorage::PixelPlane plane;
    Nuvel::DataStorage::PixelPlane::ProfilePtr profile;
    shared_ptr<MetaData> metadata(new MetaData);
    const bool loaded = format.LoadPlane(&file, plane, profile, metadata, nullptr, nullptr);
    error = format.ErrorText();
    return !loaded;
}

// A DNG or SRW file (each sound file of the tag cells) cut at every byte
// inside IFD0 (from its count to its link): taken by its name, and refused
// naming what lies past the end of the file, never "not a picture this
// program reads" (a DNG cut before its DNGVersion entry was not taken).
// Through the program, a few of those cuts: refused so, status 3, nothing
// written; with --accept-partial, the note that it does not apply to a
// camera file.
TEST(CameraTagDeclarations, ADngOrSrwFileCutInsideIfd0IsRefusedNamingWhatLiesPastTheEnd)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Kind {
        const char* extension;
        std::vector<Reader> readers;
        std::function<bool(QFile&, QString&)> load;
    };
    const Kind kinds[] = {{"dng", dngReaders(), &refusedWhole<FileFormatDng>},
                          {"srw", srwReaders(), &refusedWhole<FileFormatSRW>}};
    for (const Kind& kind : kinds)
        for (const Reader& reader : kind.readers) {
            SCOPED_TRACE(reader.name);
            std::vector<unsigned char> sound = reader.write();
            TiffBytes t(sound);
            const std::uint32_t ifd0 = t.get(4, 4), end = ifd0 + 2 + 12 * t.get(ifd0, 2) + 4;
            ASSERT_LE(end, sound.size());
            std::map<std::string, int> said;
            const QString path = dir.filePath(QStringLiteral("cut.%1").arg(QLatin1String(kind.extension)));
            for (std::uint32_t cut = ifd0; cut < end; ++cut) {
                SCOPED_TRACE(cut);
                {
                    QFile out(path);
                    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
                    out.write(reinterpret_cast<const char*>(sound.data()), qint64(cut));
                }
                QFile in(path);
                ASSERT_TRUE(in.open(QIODevice::ReadOnly));
                QString error;
                EXPECT_TRUE(kind.load(in, error)) << error.toStdString();
                const bool named = error.contains(QLatin1String("past the end of the file")) ||
                                   error == QStringLiteral("Read error!");
                EXPECT_TRUE(named) << error.toStdString();
                ++said[error.toStdString()];
            }
            for (const auto& k : said)
                std::printf("[ %s cut inside IFD0 ] %d: %s\n", reader.name, k.second, k.first.c_str());
            // (The count's first byte, the first entry, the middle, the
            // link's last byte missing.)
            for (const std::uint32_t cut : {ifd0 + 1, ifd0 + 2 + 6, (ifd0 + end) / 2, end - 1}) {
                SCOPED_TRACE(cut);
                {
                    QFile out(path);
                    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
                    out.write(reinterpret_cast<const char*>(sound.data()), qint64(cut));
                }
                const HostConvert got = hostConvert(path, dir.filePath("out.png"));
                EXPECT_EQ(got.status, 3);
                EXPECT_TRUE(got.written.isNull());
                EXPECT_FALSE(got.said.contains(QLatin1String("not a picture"))) << got.said.toStdString();
                EXPECT_TRUE(got.said.contains(QLatin1String("past the end of the file")) ||
                            got.said.contains(QLatin1String("the file ends before the image is complete")))
                    << got.said.toStdString();
                const HostConvert partial = hostConvert(path, dir.filePath("out.png"), {"--accept-partial"});
                EXPECT_EQ(partial.status, 3);
                EXPECT_TRUE(partial.written.isNull());
                EXPECT_TRUE(partial.said.startsWith(QStringLiteral("corvanta-host: --accept-partial does not apply "
                                                                   "to the camera file %1")
                                                        .arg(path)))
                    << partial.said.toStdString();
                EXPECT_TRUE(partial.said.endsWith(got.said)) << partial.said.toStdString();
            }
            QFile::remove(path);
        }
}

// The ARW private data: a pointer to it into the file's header or into
// IFD0 itself, and an SR2 place stored with a field type no reader knows,
// leave the SR2 white balance unread: the picture of the file without
// them, and the tag said.
TEST(CameraTagDeclarations, ArwPrivateDataItCannotUseIsSaidAndItsWhiteBalanceLeft)
{
    ArwTesting::ArwOptions o;
    o.model = "NEX-7";
    o.width = 64;
    o.height = 32;
    o.bits = 8;
    o.sonyCurve = {8000, 10400, 12900, 14100};
    std::vector<std::uint16_t> coded;
    RawTesting::EncodeSony8(64, 32, 13, o.rawData, coded);
    for (bool big : {false, true}) {
        SCOPED_TRACE(big ? "big-endian" : "little-endian");
        o.bigEndian = big;
        ArwTesting::ArwPositions where;
        const std::vector<unsigned char> sound = ArwTesting::ArwWriter::write(o, &where);
        const Outcome made = develop<FileFormatArw>(sound);
        ASSERT_EQ(made.error, QString());
        std::vector<unsigned char> probe = sound;
        TiffBytes t(probe);
        const std::vector<EntryAt> pointer = t.find(50740);
        ASSERT_EQ(pointer.size(), 1u);
        // The SR2 place's entry in the private directory.
        std::size_t sr2Entry = 0;
        for (std::uint32_t i = 0; i < t.get(where.privateIfd, 2); ++i)
            if (t.get(where.privateIfd + 2 + 12 * i, 2) == 0x7200)
                sr2Entry = where.privateIfd + 2 + 12 * i;
        ASSERT_NE(sr2Entry, 0u);
        const struct {
            const char* what;
            std::size_t at;      // the field changed
            int bytes;
            std::uint32_t value;
            std::size_t renamed; // the entry of the file without it
            const char* tag;
        } cells[] = {
            {"SR2SubIFDOffset of type 99", sr2Entry + 2, 2, 99, sr2Entry, "SR2SubIFDOffset"},
            {"DNGPrivateData at IFD0", pointer[0].at + 8, 4, pointer[0].directory, pointer[0].at, "DNGPrivateData"},
            {"DNGPrivateData at IFD0's last byte", pointer[0].at + 8, 4,
             pointer[0].directory + 2 + 12 * pointer[0].entries + 3, pointer[0].at, "DNGPrivateData"},
            {"DNGPrivateData in the header", pointer[0].at + 8, 4, 4, pointer[0].at, "DNGPrivateData"},
        };
        for (const auto& c : cells) {
            SCOPED_TRACE(c.what);
            std::vector<unsigned char> without = sound, f = sound;
            TiffBytes(without).put(c.renamed, 2, 0xFEFE);
            TiffBytes(f).put(c.at, c.bytes, c.value);
            const Outcome bare = develop<FileFormatArw>(without), got = develop<FileFormatArw>(f);
            ASSERT_FALSE(bare.picture.empty());
            EXPECT_FALSE(bare.picture == made.picture); // (the SR2 levels are the white balance)
            EXPECT_EQ(got.error, QString());
            EXPECT_TRUE(got.picture == bare.picture);
            EXPECT_TRUE(names(got.warnings, c.tag)) << got.warnings.join(QStringLiteral(" | ")).toStdString();
        }
        // The first byte after IFD0's link is no longer inside it.
        std::vector<unsigned char> f = sound;
        TiffBytes(f).put(pointer[0].at + 8, 4, pointer[0].directory + 2 + 12 * pointer[0].entries + 4);
        EXPECT_FALSE(names(develop<FileFormatArw>(f).warnings, "DNGPrivateData"));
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

// An ORF BlackLevel2 stored as LONGs is taken as stored (as exiftool reads
// it): developed as the SHORT file of the same levels, in silence. Those
// LONGs retyped to SHORT are the 16-bit words of their first eight bytes,
// 64 0 66 0 in a little-endian file, as exiftool and dcraw both read them
// (dcraw takes the levels as 16-bit words whatever the type): developed as
// the SHORT file of those words, in silence. SHORTs retyped to LONG are
// LONGs of other words, beyond 16 bits: refused quoting the level.
TEST(CameraTagDeclarations, AnOrfBlackLevel2OfLongsRetypedToShortIsReadAsItsWords)
{
    auto write = [](bool longs, std::vector<unsigned> levels) {
        OrfTesting::OrfOptions o;
        o.width = 24;
        o.height = 16;
        o.blackLevel2 = std::move(levels);
        o.blackLevel2Longs = longs;
        std::vector<std::uint16_t> s(std::size_t(o.width) * std::size_t(o.height));
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] = std::uint16_t(100 + (i * 53) % 3900);
        return OrfTesting::OrfWriter::write(s, o);
    };
    auto entry = [](std::vector<unsigned char> f) {
        const std::vector<EntryAt> e = TiffBytes(f).withMakerNotes().find(0x0600);
        return e.empty() ? std::size_t(0) : e[0].at;
    };
    const std::vector<unsigned char> sound = write(false, {64, 66, 68, 70});
    const Outcome made = develop<FileFormatOrf>(sound);
    ASSERT_FALSE(made.picture.empty());
    EXPECT_EQ(made.warnings, QStringList());
    const std::vector<unsigned char> longs = write(true, {64, 66, 68, 70});
    const std::size_t at = entry(longs);
    ASSERT_NE(at, 0u);
    const Outcome asLongs = develop<FileFormatOrf>(longs);
    EXPECT_TRUE(asLongs.picture == made.picture);
    EXPECT_EQ(asLongs.warnings, QStringList());
    std::vector<unsigned char> retyped = longs;
    TiffBytes(retyped).put(at + 2, 2, 3);
    const Outcome asShorts = develop<FileFormatOrf>(retyped);
    const Outcome words = develop<FileFormatOrf>(write(false, {64, 0, 66, 0}));
    ASSERT_FALSE(words.picture.empty());
    EXPECT_FALSE(words.picture == made.picture); // (the levels change the picture)
    EXPECT_TRUE(asShorts.picture == words.picture);
    EXPECT_EQ(asShorts.warnings, QStringList());
    std::vector<unsigned char> wide = sound;
    TiffBytes(wide).put(entry(sound) + 2, 2, 4);
    const Outcome asWide = develop<FileFormatOrf>(wide);
    EXPECT_TRUE(asWide.picture.empty());
    EXPECT_TRUE(asWide.error.contains(QLatin1String("BlackLevel2"))) << asWide.error.toStdString();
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
        QStringLiteral("its value %1 is stored as %2/0, which is no number"),
        QStringLiteral("its value %1 is the colour %2, not one of 0 to 2 (red, green, blue)"),
        QStringLiteral("The tag %1 cannot be used (%2): the camera white balance cannot be used."),
        QStringLiteral("its x %1 and y %2 are no colour's (each above 0, their sum below 1)"),
    });
}

// The cells of rationals of denominator 0 and of a white point
// that is no colour, in the DNG of two matrices: ColorMatrix1 with a value
// 0/0 or 12424/0 (once all green, or "The tag ColorMatrix1 is missing."),
// ColorMatrix2 with one x/0 (once dropped in silence), and AsShotWhiteXY
// (0.9, 0.5), (0.5, 0.5), one above and below: each matrix is refused or
// developed without it naming the tag and the value; the white point is
// developed as the file without it, said.
TEST(CameraTagDeclarations, ARationalOfDenominatorZeroAndAWhitePointOfNoColourAreNamed)
{
    const Reader reader = dngReaders()[0];
    const std::vector<unsigned char> sound = reader.write();
    const Outcome made = reader.develop(sound);
    ASSERT_EQ(made.error, QString());
    std::vector<unsigned char> probe = sound;
    for (const auto& cell : {std::make_tuple(50721u, 0u, "0/0"), std::make_tuple(50721u, 12424u, "12424/0"),
                             std::make_tuple(50722u, 7000u, "7000/0"), std::make_tuple(50722u, 0u, "0/0")}) {
        const unsigned tag = std::get<0>(cell);
        SCOPED_TRACE(std::get<2>(cell));
        const std::vector<EntryAt> at = TiffBytes(probe).find(tag);
        ASSERT_EQ(at.size(), 1u) << tag;
        std::vector<unsigned char> f = sound;
        TiffBytes t(f);
        const std::uint32_t values = t.get(at[0].at + 8, 4);
        t.put(values, 4, std::get<1>(cell));
        t.put(values + 4, 4, 0);
        const Outcome got = reader.develop(f);
        const QString name = QLatin1String(tag == 50721u ? "ColorMatrix1" : "ColorMatrix2");
        const QString why = QStringLiteral("its value 1 is stored as %1, which is no number").arg(QLatin1String(std::get<2>(cell)));
        if (got.picture.empty()) {
            EXPECT_EQ(got.error, QStringLiteral("Damaged file! The tag %1 cannot be used (%2).").arg(name, why));
        } else {
            std::vector<unsigned char> without = sound;
            TiffBytes(without).put(at[0].at, 2, 0xFEFE);
            EXPECT_TRUE(got.picture == reader.develop(without).picture);
            EXPECT_TRUE(got.warnings.contains(
                QStringLiteral("The tag %1 cannot be used (%2): the picture is developed without it.").arg(name, why)))
                << got.warnings.join(QStringLiteral(" | ")).toStdString();
        }
    }
    // The white point: the DNG of one matrix with an AsShotWhiteXY in place
    // of its AsShotNeutral.
    DngTesting::DngOptions o;
    o.width = 24;
    o.height = 16;
    o.bits = 12;
    o.whiteLevel = 4095;
    o.blackLevel = {256};
    o.activeArea = {0, 0, 16, 24};
    o.asShotNeutral.clear();
    std::vector<std::uint16_t> samples(24 * 16);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::uint16_t(300 + (i * 37) % 3500);
    const std::vector<unsigned char> plain = DngTesting::DngWriter::write(samples, o);
    const Outcome withoutWhite = develop<FileFormatDng>(plain);
    ASSERT_EQ(withoutWhite.error, QString());
    std::vector<unsigned char> plainProbe = plain;
    const std::uint32_t ifd0 = TiffBytes(plainProbe).get(4, 4);
    const struct {
        double x, y;
        bool colour;
    } points[] = {{0.9, 0.5, false}, {0.5, 0.5, false}, {0.5, 0.499, true}, {0.3127, 0.329, true}, {0.0, 0.3, false}};
    for (const auto& p : points) {
        SCOPED_TRACE(p.x);
        std::vector<unsigned char> f = withEntry(plain, ifd0, 4, 50729, 5, 2);
        std::vector<unsigned char> fp = f;
        const std::vector<EntryAt> at = TiffBytes(fp).find(50729);
        ASSERT_EQ(at.size(), 1u);
        TiffBytes t(f);
        const std::uint32_t values = t.get(at[0].at + 8, 4);
        t.put(values, 4, std::uint32_t(std::lround(p.x * 10000)));
        t.put(values + 4, 4, 10000);
        t.put(values + 8, 4, std::uint32_t(std::lround(p.y * 10000)));
        t.put(values + 12, 4, 10000);
        const Outcome got = develop<FileFormatDng>(f);
        ASSERT_EQ(got.error, QString());
        if (p.colour) {
            EXPECT_FALSE(got.picture == withoutWhite.picture);
            EXPECT_EQ(got.warnings, QStringList());
        } else {
            EXPECT_TRUE(got.picture == withoutWhite.picture);
            // (And the words of the file without it.)
            EXPECT_EQ(got.warnings.join(QStringLiteral(" | ")).toStdString(),
                      (QStringList(QStringLiteral("The tag AsShotWhiteXY cannot be used (its x %1 and y %2 are no "
                                                  "colour's (each above 0, their sum below 1)): the picture is "
                                                  "developed without it.")
                                       .arg(p.x, 0, 'g', 6)
                                       .arg(p.y, 0, 'g', 6)) +
                       withoutWhite.warnings)
                          .join(QStringLiteral(" | "))
                          .toStdString());
        }
    }
}

} // namespace CameraTagDeclarationsTests

namespace CameraTagDeclarationsTests {

// A camera file whose EXIF directory spends the walks' budget (entries
// whose values, each most of the file, are read more times over than the
// file's size allows): the EXIF directory is set aside and said, as for
// every TIFF file, and the picture developed without it (dcraw develops
// such files); a reader that needs what only the EXIF directory holds (the
// maker note of the Pentax Huffman table, Canon's sensor geometry) refuses
// the file naming it, the left-out EXIF said with it. Never the file
// refused whole for the walk's budget.
TEST(CameraTagDeclarations, AnExifDirectorySpendingTheBudgetIsSetAsideAndSaid)
{
    int developed = 0;
    for (const Registration& registration : registrations()) {
        if (registration.type == ftCRW || registration.type == ftRAF)
            continue;
        for (const Reader& reader : registration.readers()) {
            SCOPED_TRACE(reader.name);
            const std::vector<unsigned char> sound = reader.write();
            std::vector<unsigned char> probe = sound;
            TiffBytes s(probe);
            const std::uint32_t ifd0 = s.get(4, 4);
            std::size_t pointer = 0;
            for (const EntryAt& e : s.find(34665))
                if (e.directory == ifd0)
                    pointer = e.at + 8;
            if (pointer == 0)
                continue;
            // Entries of UNDEFINED values of all but the file's first 16
            // bytes, enough of them to read nine times the file.
            // (The EXIF directory written again at the end with them after
            // its own entries.)
            std::vector<unsigned char> f = sound;
            const std::uint32_t size = std::uint32_t(sound.size());
            const std::uint32_t exif = s.get(pointer, 4);
            const std::uint32_t own = s.get(exif, 2);
            int entries = 8;
            while (std::uint64_t(entries) * (size - 16) <= 8ull * (size + 12ull * (own + entries) + 8) + (1u << 20))
                ++entries;
            if (f.size() % 2)
                f.push_back(0);
            const std::uint32_t at = std::uint32_t(f.size());
            f.resize(f.size() + 2 + 12 * std::size_t(own + unsigned(entries)) + 4, 0);
            TiffBytes w(f);
            w.put(at, 2, own + unsigned(entries));
            std::copy(sound.begin() + std::ptrdiff_t(exif + 2), sound.begin() + std::ptrdiff_t(exif + 2 + 12 * own),
                      f.begin() + std::ptrdiff_t(at + 2));
            for (int i = 0; i < entries; ++i) {
                const std::size_t e = at + 2 + 12 * std::size_t(own + unsigned(i));
                w.put(e, 2, 0xC100 + unsigned(i));
                w.put(e + 2, 2, 7);
                w.put(e + 4, 4, size - 16);
                w.put(e + 8, 4, 16);
            }
            w.put(pointer, 4, at);
            const Outcome got = reader.develop(f);
            const QString said = QStringLiteral("The EXIF metadata was left out: File too large: TIFF value bytes read");
            EXPECT_FALSE(got.error.contains(QLatin1String("File too large"))) << got.error.toStdString();
            if (!got.picture.empty()) {
                ++developed;
                EXPECT_TRUE(got.warnings.join(QLatin1Char('\n')).contains(said))
                    << got.warnings.join(QStringLiteral(" | ")).toStdString();
            } else {
                EXPECT_TRUE(got.error.contains(QLatin1String("The tag "))) << got.error.toStdString();
            }
            std::printf("  [ %s ] EXIF of %d more entries: %s\n", reader.name, entries,
                        got.picture.empty() ? ("refused: " + got.error.toStdString()).c_str()
                                            : ("developed: " + got.warnings.join(QStringLiteral(" | ")).toStdString()).c_str());
        }
    }
    EXPECT_GE(developed, 6);
}

} // namespace CameraTagDeclarationsTests

namespace CameraTagDeclarationsTests {

// A file named as an ARW, PEF or SRW file, of its maker's name, whose IFD0
// holds no EXIF pointer: the format's own (it was "not a picture this
// program reads"), through the program: the ARW file refused naming the
// pointer (its reader takes the Sony maker note there), as is a PEF of
// Huffman rows (whose table the maker note holds); the other PEF and SRW
// files developed without the EXIF directory.
TEST(CameraTagDeclarations, ANamedFileWithoutItsExifPointerIsTheFormatsOwn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Registration& registration : registrations()) {
        const char* suffix = registration.type == ftARW   ? "arw"
                             : registration.type == ftPEF ? "pef"
                             : registration.type == ftSRW ? "srw"
                                                          : nullptr;
        if (!suffix)
            continue;
        const Reader reader = registration.readers().front();
        SCOPED_TRACE(reader.name);
        std::vector<unsigned char> f = reader.write();
        std::vector<unsigned char> probe = f;
        const std::uint32_t ifd0 = TiffBytes(probe).get(4, 4);
        int renamed = 0;
        for (const EntryAt& e : TiffBytes(probe).find(34665))
            if (e.directory == ifd0) {
                TiffBytes(f).put(e.at, 2, 0xFEFE);
                ++renamed;
            }
        ASSERT_EQ(renamed, 1);
        QFile out(dir.filePath(QStringLiteral("noexif.%1").arg(QLatin1String(suffix))));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(reinterpret_cast<const char*>(f.data()), qint64(f.size()));
        out.close();
        const HostConvert got = hostConvert(out.fileName(), dir.filePath(QStringLiteral("noexif.png")));
        // (The Pentax Huffman rows need the maker note's table.)
        if (registration.type == ftARW || std::string(reader.name) == "PEF Huffman AOC") {
            EXPECT_EQ(got.status, 3);
            EXPECT_TRUE(got.said.contains(QLatin1String("The tag Exif IFD Pointer is missing."))) << got.said.toStdString();
        } else {
            EXPECT_EQ(got.status, 0) << got.said.toStdString();
        }
    }
}

} // namespace CameraTagDeclarationsTests

namespace CameraTagDeclarationsTests {

// Types the format rules out for a value, each beside the types next to it,
// in the sound files of the generated test (the edits it makes, the ARW
// ones inside the enciphered SR2 block): DNG AsShotNeutral as LONG or IFD,
// BlackLevel as DOUBLE or IFD, ARW WB_RGGBLevels as LONG or SLONG are not
// taken as their bytes' numbers (another white balance, a picture nearly
// black, in silence): each develops as the file without the tag and says
// why; the types the declaration takes are read as values (judged as
// values: a black level above the white one is refused by its values).
// (The generated test judges each edit by the declaration itself: a type
// added to a row is what this row holds.)
TEST(CameraTagDeclarations, ATypeTheFormatRulesOutIsNoValueOfTheTag)
{
    const struct {
        const char* reader;
        const Declaration* d;
        unsigned type;
        const char* ruledOut; // empty: a type the declaration takes
    } cells[] = {
        {"DNG", &DngTags::AsShotNeutral, 3, ""},
        {"DNG", &DngTags::AsShotNeutral, 4, "4 (LONG)"},
        {"DNG", &DngTags::AsShotNeutral, 5, ""},
        {"DNG", &DngTags::AsShotNeutral, 13, "13 (IFD)"},
        {"DNG", &DngTags::BlackLevel, 3, ""},
        {"DNG", &DngTags::BlackLevel, 4, ""},
        {"DNG", &DngTags::BlackLevel, 12, "12 (DOUBLE)"},
        {"DNG", &DngTags::BlackLevel, 13, "13 (IFD)"},
        {"ARW", &ArwTags::WB_RGGBLevels, 3, ""},
        {"ARW", &ArwTags::WB_RGGBLevels, 4, "4 (LONG)"},
        {"ARW", &ArwTags::WB_RGGBLevels, 8, ""},
        {"ARW", &ArwTags::WB_RGGBLevels, 9, "9 (SLONG)"},
    };
    std::map<std::string, Reader> readers;
    for (const Reader& r : dngReaders())
        readers.emplace(r.name, r);
    for (const Reader& r : arwReaders())
        readers.emplace(r.name, r);
    int tried = 0;
    for (const auto& c : cells) {
        SCOPED_TRACE(std::string(c.reader) + " " + c.d->name + " " + std::to_string(c.type));
        const Reader& reader = readers.at(c.reader);
        const std::vector<unsigned char> sound = reader.write();
        const TagCells made = reader.cells ? reader.cells(reader, sound, *c.d) : tiffCells(reader, sound, *c.d);
        ASSERT_FALSE(made.without.empty());
        const auto edit = std::find_if(made.edits.begin(), made.edits.end(),
                                       [&](const Edit& e) { return e.what == "type " + std::to_string(c.type); });
        if (edit == made.edits.end()) {
            // (The type the sound file stores: the sound file itself.)
            EXPECT_EQ(*c.ruledOut, 0);
            continue;
        }
        ++tried;
        const Outcome got = reader.develop(edit->file);
        const Outcome without = reader.develop(made.without);
        ASSERT_EQ(without.error, QString());
        const QString words = got.error + got.warnings.join(QStringLiteral(" | "));
        if (*c.ruledOut) {
            EXPECT_EQ(got.error.toStdString(), "");
            EXPECT_TRUE(got.picture == without.picture);
            EXPECT_TRUE(words.contains(QStringLiteral("The tag %1 cannot be used (it is stored with the field type "
                                                      "%2, which it does not have")
                                           .arg(QLatin1String(c.d->name), QLatin1String(c.ruledOut))))
                << words.toStdString();
        } else {
            // (Its bytes read as the type: other values, judged as values.)
            EXPECT_FALSE(words.contains(QStringLiteral("The tag %1 cannot be used (it is stored with the field type")
                                            .arg(QLatin1String(c.d->name))))
                << words.toStdString();
        }
    }
    EXPECT_GE(tried, 9);
}

} // namespace CameraTagDeclarationsTests

namespace CameraTagDeclarationsTests {

// ColorMatrix1 holds the colours of a colour file's samples (every file
// that is not one grey plane has it, by the format's rule): a mosaic or a
// linear colour file whose ColorMatrix1 cannot be used (a value x/0 or
// 0/0) is refused naming it, as the same file without the tag is (the
// linear one without it was "its data does not follow its format"); a
// file of one grey plane develops without it, and with one that cannot be
// used as without it, said. (dcraw develops the colour files, with
// multipliers of 1 without the matrix and of -nan with x/0.)
TEST(CameraTagDeclarations, AColorMatrix1ThatCannotBeUsedIsTheFileWithoutIt)
{
    DngTesting::DngOptions mosaic;
    mosaic.width = 24;
    mosaic.height = 16;
    mosaic.bits = 12;
    mosaic.whiteLevel = 4095;
    DngTesting::DngOptions linear = mosaic;
    linear.samplesPerPixel = 3;
    DngTesting::DngOptions grey = mosaic;
    grey.noColorMatrix = true;
    const auto write = [](const DngTesting::DngOptions& o) {
        std::vector<std::uint16_t> s(std::size_t(o.width) * std::size_t(o.height) * std::size_t(o.samplesPerPixel));
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] = std::uint16_t(300 + (i * 37) % 3500);
        return DngTesting::DngWriter::write(s, o);
    };
    // The file with its first ColorMatrix1 value made n/d (the grey file
    // given a ColorMatrix1 of one plane first).
    const auto withFirst = [](std::vector<unsigned char> f, std::uint32_t n, std::uint32_t d) {
        if (TiffBytes(f).find(50721).empty())
            f = withEntry(f, TiffBytes(f).get(4, 4), 4, 50721, 10, 3);
        std::vector<unsigned char> probe = f;
        for (const EntryAt& e : TiffBytes(probe).find(50721)) {
            const std::uint32_t at = TiffBytes(probe).get(e.at + 8, 4);
            TiffBytes(f).put(at, 4, n);
            TiffBytes(f).put(at + 4, 4, d);
        }
        return f;
    };
    const auto without = [](std::vector<unsigned char> f) {
        std::vector<unsigned char> probe = f;
        for (const EntryAt& e : TiffBytes(probe).find(50721))
            TiffBytes(f).put(e.at, 2, 0xFEFE);
        return f;
    };
    const QString missing = QStringLiteral("Damaged file! The tag ColorMatrix1 is missing.");
    const QString unusable = QStringLiteral("The tag ColorMatrix1 cannot be used (its value 1 is stored as %1/0, "
                                            "which is no number)");
    for (const auto& file : {std::make_pair("mosaic", mosaic), std::make_pair("linear", linear)}) {
        SCOPED_TRACE(file.first);
        const std::vector<unsigned char> sound = write(file.second);
        ASSERT_EQ(develop<FileFormatDng>(sound).error, QString());
        EXPECT_EQ(develop<FileFormatDng>(without(sound)).error.toStdString(), missing.toStdString());
        for (std::uint32_t n : {0u, 12424u}) {
            const Outcome got = develop<FileFormatDng>(withFirst(sound, n, 0));
            EXPECT_TRUE(got.picture.empty());
            EXPECT_EQ(got.error.toStdString(),
                      ("Damaged file! " + unusable.arg(n) + QStringLiteral(".")).toStdString());
        }
        // (A denominator of 1 is a number.)
        EXPECT_EQ(develop<FileFormatDng>(withFirst(sound, 6722, 10000)).error, QString());
    }
    {
        const std::vector<unsigned char> sound = write(grey);
        const Outcome made = develop<FileFormatDng>(sound);
        ASSERT_EQ(made.error, QString());
        ASSERT_EQ(made.warnings, QStringList());
        for (std::uint32_t n : {0u, 12424u}) {
            const Outcome got = develop<FileFormatDng>(withFirst(sound, n, 0));
            EXPECT_EQ(got.error, QString());
            EXPECT_TRUE(got.picture == made.picture);
            EXPECT_EQ(got.warnings.join(QStringLiteral(" | ")).toStdString(),
                      (unusable.arg(n) + QStringLiteral(": the picture is developed without it.")).toStdString());
        }
    }
}

} // namespace CameraTagDeclarationsTests

namespace CameraTagDeclarationsTests {

// A colour-filter pattern (TIFF/EP CFAPattern of a 2 x 2 repeat) is four
// colours of red, green and blue (0 to 2): in ARW and SRW each of the four
// places given the colour 2, 3 and 255 (the last colour, one above, the
// byte's largest), and the pattern of 3 and 5 values (one below and one
// above the four). A colour 2 is taken; a colour above it or another
// count is said and the picture developed as the file without the
// pattern (ARW, whose model gives its pattern), or refused naming it
// (SRW, as the DNG reader refuses it).
TEST(CameraTagDeclarations, APatternOfAColourOrCountTheFormatRulesOutIsNamed)
{
    const Reader arw = arwReaders().at(0);
    const Reader srw = srwReaders().at(0);
    for (const Reader* reader : {&arw, &srw}) {
        SCOPED_TRACE(reader->name);
        const bool refused = reader == &srw;
        const Declaration& d = refused ? SrwTags::CFAPattern : ArwTags::CFAPattern;
        const std::vector<unsigned char> sound = reader->write();
        const std::vector<EntryAt> at = tiffEntries(*reader, sound, d);
        ASSERT_EQ(at.size(), 1u);
        std::vector<unsigned char> bare = sound;
        TiffBytes(bare).put(at[0].at, 2, 0xFEFE);
        const Outcome without = reader->develop(bare);
        // (`outOfLine`: five values lie out of line, where the four bytes
        // point past the end of the file: refused by name in both.)
        const auto judge = [&](const std::vector<unsigned char>& f, bool fit, const std::string& what,
                               bool outOfLine = false) {
            SCOPED_TRACE(what);
            const Outcome got = reader->develop(f);
            const QString words = got.error + got.warnings.join(QStringLiteral(" | "));
            if (fit) {
                EXPECT_EQ(got.error, QString());
                EXPECT_FALSE(words.contains(QLatin1String("CFAPattern"))) << words.toStdString();
            } else if (outOfLine) {
                EXPECT_EQ(got.error.toStdString(), "Damaged file! The values of the tag CFAPattern lie past the end of "
                                                   "the file.");
            } else if (refused) {
                EXPECT_TRUE(got.picture.empty());
                EXPECT_TRUE(got.error.contains(QLatin1String("CFAPattern"))) << words.toStdString();
            } else {
                EXPECT_EQ(got.error, QString());
                EXPECT_TRUE(got.picture == without.picture);
                EXPECT_TRUE(words.contains(QLatin1String("CFAPattern"))) << words.toStdString();
            }
        };
        for (int place = 0; place < 4; ++place)
            for (unsigned colour : {2u, 3u, 255u}) {
                std::vector<unsigned char> f = sound;
                f[at[0].at + 8 + std::size_t(place)] = static_cast<unsigned char>(colour);
                judge(f, colour <= 2, "place " + std::to_string(place) + " colour " + std::to_string(colour));
            }
        for (unsigned count : {3u, 4u, 5u}) {
            std::vector<unsigned char> f = sound;
            TiffBytes(f).put(at[0].at + 4, 4, count);
            judge(f, count == 4, "count " + std::to_string(count), count > 4);
        }
    }
}

} // namespace CameraTagDeclarationsTests

namespace CameraTagDeclarationsTests {

// The places a white balance's directory may not lie: ARW's SR2 block
// (SR2SubIFDOffset) and ORF's image-processing directory (the maker note's
// ImageProcessingIFD), each at 0, at the header's last byte, at the first
// and the last byte of the directory holding the pointer: the directory
// is not read and the white balance said lost, as dcraw says it ("Cannot
// use camera white balance."); at the first byte past the header, one byte
// before the directory and at the first byte after it the place is not
// said so (another word, or none).
TEST(CameraTagDeclarations, AWhiteBalanceDirectoryInTheHeaderOrItsOwnDirectoryIsSaidLost)
{
    struct Pointer {
        Reader reader;
        const Declaration* d;
    };
    const std::vector<Pointer> pointers = {{arwReaders().at(0), &ArwTags::SR2SubIFDOffset},
                                           {orfReaders().at(0), &OrfTags::MakerNote::ImageProcessingIFD}};
    for (const Pointer& p : pointers) {
        SCOPED_TRACE(p.reader.name);
        const std::vector<unsigned char> sound = p.reader.write();
        const std::vector<EntryAt> at =
            p.reader.entries ? p.reader.entries(sound, *p.d) : tiffEntries(p.reader, sound, *p.d);
        ASSERT_EQ(at.size(), 1u);
        const EntryAt& e = at[0];
        const std::uint64_t end = e.directory + 2 + 12ull * e.entries + 4; // the first byte after it
        const QString header = QStringLiteral("at %1, inside the file's header");
        const QString own = QStringLiteral("at %1, inside its own directory");
        const struct {
            std::uint64_t place;
            QString where; // empty: not said as a place
        } cells[] = {
            {0, header.arg(0)},
            {7, header.arg(7)},
            {8, QString()},
            {e.directory - 1, QString()},
            {e.directory, own.arg(e.directory)},
            {end - 1, own.arg(end - 1)},
            {end, QString()},
        };
        for (const auto& c : cells) {
            SCOPED_TRACE(c.place);
            std::vector<unsigned char> f = sound;
            TiffBytes(f).put(e.at + 8, 4, std::uint32_t(c.place - e.base));
            const Outcome got = p.reader.develop(f);
            const QString words = got.error + got.warnings.join(QStringLiteral(" | "));
            const QString lost = QStringLiteral("The tag %1 cannot be used (it points at ").arg(QLatin1String(p.d->name));
            if (!c.where.isEmpty()) {
                EXPECT_EQ(got.error, QString());
                EXPECT_TRUE(words.contains(QStringLiteral("The tag %1 cannot be used (it points %2): the camera white "
                                                          "balance cannot be used.")
                                               .arg(QLatin1String(p.d->name), c.where)))
                    << words.toStdString();
            } else {
                EXPECT_FALSE(words.contains(lost) && (words.contains(QLatin1String("inside the file's header")) ||
                                                      words.contains(QLatin1String("inside its own directory"))))
                    << words.toStdString();
            }
        }
    }
}

} // namespace CameraTagDeclarationsTests
