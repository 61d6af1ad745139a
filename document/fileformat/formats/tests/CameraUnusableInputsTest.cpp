// A development input (white balance, black and white levels) that a camera
// file holds but the development cannot use: the picture is developed
// without it, as from the file that lacks it, and the load says the tag
// and why, through the one rule every camera reader keeps
// (CameraSensor::NoteUnusableInput). Each case is a sound generated file
// with one entry edited where it stands (type or count), found by its bytes.
#include "document/fileformat/formats/arw/FileFormatArw.h"
#include "document/fileformat/formats/cr2/FileFormatCr2.h"
#include "document/fileformat/formats/dng/FileFormatDng.h"
#include "document/fileformat/formats/pef/FileFormatPef.h"
#include "document/fileformat/formats/crw/FileFormatCRW.h"
#include "document/fileformat/formats/orf/FileFormatOrf.h"
#include "document/fileformat/formats/raf/FileFormatRaf.h"
#include "document/fileformat/formats/rw2/FileFormatRw2.h"
#include "document/fileformat/formats/srw/FileFormatSRW.h"
#include "document/fileformat/formats/tests/ArwWriter.h"
#include "document/fileformat/formats/tests/CameraRawTestSupport.h"
#include "document/fileformat/formats/tests/Cr2Writer.h"
#include "document/fileformat/formats/tests/CrwWriter.h"
#include "document/fileformat/formats/tests/DngWriter.h"
#include "document/fileformat/formats/tests/PefWriter.h"
#include "document/fileformat/formats/tests/Tools.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace CameraUnusableInputsTests {

using namespace FormatTests;
using namespace Nuvel::Document::FileFormat;
using Nuvel::Document::MetaData;
using Nuvel::Document::shared_ptr;

struct Developed {
    bool ok = false;
    QString error;
    QStringList warnings;
    std::vector<std::uint8_t> bytes;
};

template <class Format> Developed develop(const std::vector<unsigned char>& file)
{
    QByteArray data(reinterpret_cast<const char*>(file.data()), int(file.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    Format format;
    Nuvel::DataStorage::PixelPlane plane;
    Nuvel::DataStorage::PixelPlane::ProfilePtr profile;
    shared_ptr<MetaData> metadata(new MetaData);
    Developed d;
    d.ok = format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr);
    d.error = format.ErrorText();
    d.warnings = format.LoadWarnings();
    if (d.ok)
        d.bytes = planeBytes(plane);
    return d;
}

// Edits the entry of `tag` stored with `type` (and `count`, unless -1) in
// the byte order of the file's header, wherever its first eight bytes
// stand: the type becomes
// `newType` (unless 0) and the count `newCount` (unless -1). Returns the
// entries changed.
int EditEntry(std::vector<unsigned char>& f, unsigned tag, unsigned type, long long count, unsigned newType,
              long long newCount)
{
    int changed = 0;
    for (const bool big : {f.size() > 1 && f[0] == 'M'}) {
        auto put = [&](std::size_t at, std::uint64_t v, int n) {
            for (int i = 0; i < n; ++i)
                f[at + std::size_t(i)] = static_cast<unsigned char>(v >> (big ? 8 * (n - 1 - i) : 8 * i));
        };
        auto get = [&](std::size_t at, int n) {
            std::uint64_t v = 0;
            for (int i = 0; i < n; ++i)
                v |= std::uint64_t(f[at + std::size_t(i)]) << (big ? 8 * (n - 1 - i) : 8 * i);
            return v;
        };
        for (std::size_t at = 0; at + 12 <= f.size(); ++at) {
            if (get(at, 2) != tag || get(at + 2, 2) != type || (count >= 0 && get(at + 4, 4) != std::uint64_t(count)))
                continue;
            if (newType)
                put(at + 2, newType, 2);
            if (newCount >= 0)
                put(at + 4, std::uint64_t(newCount), 4);
            ++changed;
        }
    }
    return changed;
}

QString unusable(const char* tag, const QString& why)
{
    return QStringLiteral("The tag %1 cannot be used (%2): the picture is developed without it.")
        .arg(QLatin1String(tag), why);
}

struct Case {
    const char* name;
    // The file with the input edited, the same file without the input.
    std::function<std::vector<unsigned char>()> edited, without;
    std::function<Developed(const std::vector<unsigned char>&)> develop;
    QString said;
};

std::vector<std::uint16_t> pefSamples()
{
    PefTesting::PefOptions o;
    return CameraRawTests::TestMosaic(o.width, o.height, 12, 7, 100);
}

std::vector<unsigned char> pef(const std::function<void(PefTesting::PefOptions&)>& edit)
{
    PefTesting::PefOptions o;
    o.compression = 1;
    edit(o);
    return PefTesting::PefWriter::write(pefSamples(), o);
}

std::vector<std::uint16_t> cr2Samples()
{
    Cr2Testing::Cr2Options o;
    return CameraRawTests::TestMosaic(o.rawWidth, o.rawHeight, 12, 11, 300);
}

std::vector<unsigned char> cr2(const std::function<void(Cr2Testing::Cr2Options&)>& edit)
{
    Cr2Testing::Cr2Options o;
    edit(o);
    return Cr2Testing::Cr2Writer::write(cr2Samples(), o);
}

std::vector<unsigned char> arw(const std::function<void(ArwTesting::ArwOptions&)>& edit)
{
    // Two-byte little-endian samples of 12 bits.
    ArwTesting::ArwOptions o;
    o.width = 64;
    o.height = 32;
    for (unsigned short v : CameraRawTests::TestMosaic(o.width, o.height, 12, 5, 200)) {
        o.rawData.push_back(static_cast<unsigned char>(v));
        o.rawData.push_back(static_cast<unsigned char>(v >> 8));
    }
    edit(o);
    return ArwTesting::ArwWriter::write(o);
}

// An 8-bit DNG with a curve of 256 entries (SHORT) as its
// linearization table, and 4096 bytes of zeros after its last data (the
// table is the last of them: a table retyped to a wider type still lies
// inside the file).
std::vector<unsigned char> dng(const std::function<void(DngTesting::DngOptions&)>& edit)
{
    DngTesting::DngOptions o;
    o.bits = 8;
    for (int i = 0; i < 256; ++i)
        o.linearization.push_back(i * i / 255);
    edit(o);
    std::vector<std::uint16_t> samples(std::size_t(o.width) * std::size_t(o.height));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::uint16_t((i * 37 + i / 64 * 11) % 256);
    std::vector<unsigned char> f = DngTesting::DngWriter::write(samples, o);
    f.resize(f.size() + 4096, 0);
    return f;
}

// The file with the entries of one tag edited (the generated CR2 holds
// its maker note's directory twice); the edit must find one at least.
std::vector<unsigned char> edited(std::vector<unsigned char> f, unsigned tag, unsigned type, long long count,
                                  unsigned newType, long long newCount)
{
    EXPECT_GE(EditEntry(f, tag, type, count, newType, newCount), 1) << "tag " << tag;
    return f;
}

// The corpus's 16-bit RAF (FUJIFILMCCD-RAW, big-endian): its Fuji
// directory at 4160 holds a count word and four records, RawImageFullSize
// (0x0100), RawImageSize (0x0121), FujiLayout (0x0130, at 4180) and
// WB_GRGBLevels (0x2FF0, at 4188), each a tag word, a size word and its
// bytes; `edit` pokes big-endian words into it.
std::vector<unsigned char> raf(const std::function<void(std::vector<unsigned char>&)>& edit)
{
    QFile in(QStringLiteral(CORVANTA_SOURCE_DIR "/document/fileformat/formats/raf/fuzz/corpus/seed-bayer16.raf"));
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    std::vector<unsigned char> f(bytes.begin(), bytes.end());
    EXPECT_EQ(f.size(), 10448u);
    edit(f);
    return f;
}

// A little-endian file of the fuzz corpora, `edit` applied.
std::vector<unsigned char> corpus(const char* format, const char* name,
                                  const std::function<void(std::vector<unsigned char>&)>& edit)
{
    QFile in(QStringLiteral(CORVANTA_SOURCE_DIR "/document/fileformat/formats/") + QLatin1String(format) +
             QStringLiteral("/fuzz/corpus/") + QLatin1String(name));
    EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << name;
    const QByteArray bytes = in.readAll();
    std::vector<unsigned char> f(bytes.begin(), bytes.end());
    EXPECT_TRUE(f.size() > 4 && f[0] == 'I' && f[1] == 'I') << name;
    edit(f);
    return f;
}

void putLittle(std::vector<unsigned char>& f, std::size_t at, std::uint32_t v, int n)
{
    for (int i = 0; i < n; ++i)
        f[at + std::size_t(i)] = static_cast<unsigned char>(v >> (8 * i));
}

void putWord(std::vector<unsigned char>& f, std::size_t at, unsigned v)
{
    f[at] = static_cast<unsigned char>(v >> 8);
    f[at + 1] = static_cast<unsigned char>(v);
}

std::vector<Case> cases()
{
    const auto pefDevelop = [](const std::vector<unsigned char>& f) { return develop<FileFormatPef>(f); };
    const auto cr2Develop = [](const std::vector<unsigned char>& f) { return develop<FileFormatCr2>(f); };
    const auto arwDevelop = [](const std::vector<unsigned char>& f) { return develop<FileFormatArw>(f); };
    const auto pefWithout = [] { return pef([](PefTesting::PefOptions& o) { o.whitePoint.clear(); }); };
    const auto cr2Without = [] { return cr2([](Cr2Testing::Cr2Options& o) { o.colorBalance = false; }); };
    const auto arwWithout = [] { return arw([](ArwTesting::ArwOptions& o) { o.sr2Levels.clear(); }); };
    std::vector<Case> c;
    c.push_back({"PEF WhitePoint of one value",
                 [] { return pef([](PefTesting::PefOptions& o) { o.whitePoint = {12000}; }); }, pefWithout,
                 pefDevelop, unusable("WhitePoint", "it holds 1 value where 4 are needed")});
    c.push_back({"PEF WhitePoint of three values",
                 [] { return pef([](PefTesting::PefOptions& o) { o.whitePoint = {12000, 8192, 16000}; }); },
                 pefWithout, pefDevelop, unusable("WhitePoint", "it holds 3 values where 4 are needed")});
    c.push_back({"PEF WhitePoint of type 13",
                 [] { return edited(pef([](PefTesting::PefOptions&) {}), 0x0201, 3, 4, 13, -1); }, pefWithout,
                 pefDevelop, unusable("WhitePoint", "it is stored with the field type 13 (IFD), which it does not have (it is SHORT or LONG)")});
    c.push_back({"PEF WhitePoint of type RATIONAL",
                 [] { return edited(pef([](PefTesting::PefOptions&) {}), 0x0201, 3, 4, 5, -1); }, pefWithout,
                 pefDevelop,
                 unusable("WhitePoint", "it is stored with the field type 5 (RATIONAL), which it does not have (it is "
                                        "SHORT or LONG)")});
    c.push_back({"PEF WhitePoint with a green of 0",
                 [] { return pef([](PefTesting::PefOptions& o) { o.whitePoint = {12000, 0, 8192, 16000}; }); },
                 pefWithout, pefDevelop, unusable("WhitePoint", "it holds a level of 0")});
    // (Judged by its declaration as the file stores it: no values.)
    c.push_back({"CR2 ColorBalance of count 0",
                 [] { return edited(cr2([](Cr2Testing::Cr2Options&) {}), 0x4001, 3, 1337, 0, 0); }, cr2Without,
                 cr2Develop, unusable("ColorBalance", "it holds 0 values where 132 are needed")});
    c.push_back({"CR2 ColorBalance of 100 words",
                 [] { return cr2([](Cr2Testing::Cr2Options& o) { o.colorBalanceWords = 100; }); }, cr2Without,
                 cr2Develop, unusable("ColorBalance", "it holds 100 values where 132 are needed")});
    c.push_back({"CR2 ColorBalance of type 13",
                 [] { return edited(cr2([](Cr2Testing::Cr2Options&) {}), 0x4001, 3, 1337, 13, -1); }, cr2Without,
                 cr2Develop,
                 unusable("ColorBalance",
                          "it is stored with the field type 13 (IFD), which it does not have (it is SHORT or UNDEFINED)")});
    c.push_back({"CR2 ColorBalance of type LONG",
                 [] { return edited(cr2([](Cr2Testing::Cr2Options&) {}), 0x4001, 3, 1337, 4, -1); }, cr2Without,
                 cr2Develop,
                 unusable("ColorBalance",
                          "it is stored with the field type 4 (LONG), which it does not have (it is SHORT or UNDEFINED)")});
    c.push_back({"ARW SR2SubIFDOffset of type BYTE",
                 [] { return edited(arw([](ArwTesting::ArwOptions&) {}), 0x7200, 4, 1, 1, -1); }, arwWithout,
                 arwDevelop, unusable("SR2SubIFDOffset", "it is stored with the field type 1 (BYTE), which it does not have (it is SHORT, LONG or IFD)")});
    c.push_back({"ARW SR2SubIFDOffset of type SLONG",
                 [] { return edited(arw([](ArwTesting::ArwOptions&) {}), 0x7200, 4, 1, 9, -1); }, arwWithout,
                 arwDevelop, unusable("SR2SubIFDOffset", "it is stored with the field type 9 (SLONG), which it does not have (it is SHORT, LONG or IFD)")});
    c.push_back({"ARW SR2SubIFDLength of type RATIONAL",
                 [] { return edited(arw([](ArwTesting::ArwOptions&) {}), 0x7201, 4, 1, 5, -1); }, arwWithout,
                 arwDevelop, unusable("SR2SubIFDLength", "it is stored with the field type 5 (RATIONAL), which it does not have (it is SHORT or LONG)")});
    c.push_back({"ARW SR2SubIFDLength of type IFD",
                 [] { return edited(arw([](ArwTesting::ArwOptions&) {}), 0x7201, 4, 1, 13, -1); }, arwWithout,
                 arwDevelop, unusable("SR2SubIFDLength", "it is stored with the field type 13 (IFD), which it does not have (it is SHORT or LONG)")});
    c.push_back({"ARW SR2SubIFDLength of type FLOAT",
                 [] { return edited(arw([](ArwTesting::ArwOptions&) {}), 0x7201, 4, 1, 11, -1); }, arwWithout,
                 arwDevelop, unusable("SR2SubIFDLength", "it is stored with the field type 11 (FLOAT), which it does not have (it is SHORT or LONG)")});
    // A linearization table of a type other than SHORT or LONG: its entries
    // are not read from the bytes of another type (those after the table).
    const auto dngDevelop = [](const std::vector<unsigned char>& f) { return develop<FileFormatDng>(f); };
    const auto dngWithout = [] { return dng([](DngTesting::DngOptions& o) { o.linearization.clear(); }); };
    // Read so, a value that is not a whole level (the first one quoted)
    // sets the table aside; one whose every value is a whole level is
    // taken by its values, and its type said (BYTE, SBYTE, SSHORT: below).
    const struct {
        unsigned type;
        const char* name;
        const char* first;
    } unfitTables[] = {{5, "RATIONAL", "0.500003814668"},   {9, "SLONG", "65537"},
                       {10, "SRATIONAL", "0.500003814668"}, {11, "FLOAT", "9.18368974565e-41"},
                       {12, "DOUBLE", "1.39069238185e-309"}};
    for (const auto& t : unfitTables) {
        const unsigned type = t.type;
        const QString why = QStringLiteral("it is stored with the field type %1 (%2) and holds %3, not a whole "
                                           "number from 0 to 65535");
        c.push_back({t.name,
                     [type] { return edited(dng([](DngTesting::DngOptions&) {}), 50712, 3, 256, type, -1); },
                     dngWithout, dngDevelop,
                     // (The rationals' first is the table's first two
                     // levels over the next two: 0/0, no number.)
                     unusable("LinearizationTable",
                              type == 5 || type == 10
                                  ? QStringLiteral("its value 1 is stored as 0/0, which is no number")
                                  : why.arg(type).arg(QLatin1String(t.name)).arg(QLatin1String(t.first)))});
    }
    for (const auto& t : {std::make_pair(1u, "BYTE"), std::make_pair(6u, "SBYTE"), std::make_pair(8u, "SSHORT")}) {
        const unsigned type = t.first;
        c.push_back({t.second,
                     [type] { return edited(dng([](DngTesting::DngOptions&) {}), 50712, 3, 256, type, -1); },
                     std::function<std::vector<unsigned char>()>(), dngDevelop,
                     QStringLiteral("The tag LinearizationTable is stored with the field type %1 (%2): its whole "
                                    "values are taken.")
                         .arg(type)
                         .arg(QLatin1String(t.second))});
    }
    // A linearization table of two or more levels that all lie in the
    // darkest 16th below the white (255), a table cut to its first entries
    // say: the picture of the file without it, not a black one.
    {
        std::vector<int> sixteen;
        for (int i = 0; i < 16; ++i)
            sixteen.push_back(i);
        const struct {
            const char* name;
            std::vector<int> table;
            int high;
        } tables[] = {{"table of 2 entries", {0, 3}, 3}, {"table of 16 entries", sixteen, 15},
                      {"table of 2 entries, the first the higher", {14, 2}, 14}};
        for (const auto& t : tables) {
            const std::vector<int> table = t.table;
            c.push_back({t.name, [table] { return dng([table](DngTesting::DngOptions& o) { o.linearization = table; }); },
                         dngWithout, dngDevelop,
                         unusable("LinearizationTable",
                                  QStringLiteral("it holds levels up to %1 only, where the white level is 255").arg(t.high))});
        }
    }
    // RAF: a Fuji directory of more than 255 entries whose records would
    // fit in the file is not read (as dcraw does not: "Cannot use camera
    // white balance"): the picture of a directory of none. A FujiLayout
    // or WB_GRGBLevels record of no bytes: the picture of the file whose
    // record has a tag of no meaning (the records after it are read from
    // the same places).
    const auto rafDevelop = [](const std::vector<unsigned char>& f) { return develop<FileFormatRaf>(f); };
    for (const unsigned count : {256u, 300u, 1000u}) {
        c.push_back({"RAF directory count",
                     [count] { return raf([count](std::vector<unsigned char>& f) { putWord(f, 4162, count); }); },
                     [] { return raf([](std::vector<unsigned char>& f) { putWord(f, 4162, 0); }); }, rafDevelop,
                     unusable("FujiDirectory",
                              QStringLiteral("it holds %1 entries where at most 255 are read").arg(count))});
    }
    c.push_back({"RAF FujiLayout of no bytes",
                 [] { return raf([](std::vector<unsigned char>& f) { putWord(f, 4182, 0); }); },
                 [] {
                     return raf([](std::vector<unsigned char>& f) {
                         putWord(f, 4180, 0x7777);
                         putWord(f, 4182, 0);
                     });
                 },
                 rafDevelop, unusable("FujiLayout", "it holds 0 values where 1 is needed")});
    c.push_back({"RAF WB_GRGBLevels of no bytes",
                 [] { return raf([](std::vector<unsigned char>& f) { putWord(f, 4190, 0); }); },
                 [] {
                     return raf([](std::vector<unsigned char>& f) {
                         putWord(f, 4188, 0x7777);
                         putWord(f, 4190, 0);
                     });
                 },
                 // (A record's values are its bytes: 8 of them, four words.)
                 rafDevelop, unusable("WB_GRGBLevels", "it holds 0 values where 8 are needed")});
    c.push_back({"RAF WB_GRGBLevels of two words",
                 [] { return raf([](std::vector<unsigned char>& f) { putWord(f, 4190, 4); }); },
                 [] {
                     return raf([](std::vector<unsigned char>& f) {
                         putWord(f, 4188, 0x7777);
                         putWord(f, 4190, 4);
                     });
                 },
                 rafDevelop, unusable("WB_GRGBLevels", "it holds 4 values where 8 are needed")});
    c.push_back({"RAF WB_GRGBLevels with a red of 0",
                 [] { return raf([](std::vector<unsigned char>& f) { putWord(f, 4194, 0); }); },
                 [] { return raf([](std::vector<unsigned char>& f) { putWord(f, 4188, 0x7777); }); }, rafDevelop,
                 unusable("WB_GRGBLevels", "it holds a level of 0")});
    // CRW: a WhiteBalanceTable (33 words: the levels of settings 0 to 7)
    // too short for the shot's setting, or whose setting has a green of 0:
    // the white balance is measured, as without the table.
    {
        const auto crw = [](const std::vector<unsigned>& table, int index) {
            CrwTesting::Camera cam;
            cam.width = 256;
            cam.height = 72;
            cam.leftBorder = 24;
            cam.topBorder = 10;
            cam.rightBorder = 256 - 4 - 21;
            cam.bottomBorder = 70;
            cam.whiteBalanceTable = table;
            cam.whiteBalanceIndex = index;
            return CrwTesting::cameraFile(CrwTesting::sensorSamples(std::size_t(cam.width) * cam.height, 10, 7), cam);
        };
        std::vector<unsigned> table(33);
        for (std::size_t i = 0; i < table.size(); ++i)
            table[i] = unsigned(900 + 37 * i);
        const auto crwDevelop = [](const std::vector<unsigned char>& f) { return develop<FileFormatCRW>(f); };
        c.push_back({"CRW WhiteBalanceTable too short for setting 8", [=] { return crw(table, 8); },
                     [=] { return crw({}, 8); }, crwDevelop,
                     unusable("WhiteBalanceTable", "it holds 33 values where 37 are needed")});
        std::vector<unsigned> green0 = table;
        green0[4 * 2 + 2] = 0;
        c.push_back({"CRW WhiteBalanceTable with a green of 0", [=] { return crw(green0, 2); },
                     [=] { return crw({}, 2); }, crwDevelop, unusable("WhiteBalanceTable", "it holds a level of 0")});
    }
    // RW2 (blocks-nosplit.rw2, IFD0 entries WBRedLevel at 178,
    // WBGreenLevel at 190, WBBlueLevel at 202, SHORT): a level of another
    // type or of 0 leaves the white balance unused: the picture of the
    // file without the three entries (their tags of no meaning).
    {
        const auto rw2Develop = [](const std::vector<unsigned char>& f) { return develop<FileFormatRw2>(f); };
        const auto rw2Without = [] {
            return corpus("rw2", "blocks-nosplit.rw2", [](std::vector<unsigned char>& f) {
                for (const std::size_t at : {178u, 190u, 202u})
                    putLittle(f, at, 0xEE00 + unsigned(at), 2);
            });
        };
        const struct {
            const char* tag;
            std::size_t at;
        } levels[] = {{"WBRedLevel", 178}, {"WBGreenLevel", 190}, {"WBBlueLevel", 202}};
        for (const auto& l : levels) {
            const std::size_t at = l.at;
            c.push_back({l.tag,
                         [at] {
                             return corpus("rw2", "blocks-nosplit.rw2",
                                           [at](std::vector<unsigned char>& f) { putLittle(f, at + 8, 0, 2); });
                         },
                         rw2Without, rw2Develop, unusable(l.tag, "it holds 0, outside 1 to 65535")});
            // (IFD, 13, is the type of a place, which a level is not.)
            for (const unsigned type : {5u, 9u, 11u, 13u}) {
                c.push_back({l.tag,
                             [at, type] {
                                 return corpus("rw2", "blocks-nosplit.rw2", [at, type](std::vector<unsigned char>& f) {
                                     putLittle(f, at + 2, type, 2);
                                 });
                             },
                             rw2Without, rw2Develop,
                             unusable(l.tag, QStringLiteral("it is stored with the field type %1, which it does not "
                                                            "have (it is SHORT or LONG)")
                                                 .arg(type == 5   ? "5 (RATIONAL)"
                                                      : type == 9 ? "9 (SLONG)"
                                                      : type == 13 ? "13 (IFD)"
                                                                   : "11 (FLOAT)"))});
            }
        }
    }
    // ORF and SRW: the EXIF directory's pointer (IFD0's entry 34665) and
    // the maker note's (the EXIF directory's entry 37500) at 0, at IFD0 or
    // back into the directory that holds them: the ORF's picture is that of
    // the file whose entry has a tag of no meaning (nothing is read there);
    // an SRW without its maker note is no picture the reader takes, so
    // only the words are compared. (An EXIF pointer back into IFD0 is
    // refused by the tag walk.) The ORF
    // (seed-olymp-note.orf): IFD0 at 296, its EXIF entry at 490, the EXIF
    // directory at 550, its maker-note entry at 600. The SRW (huffman.srw):
    // IFD0 at 8, its EXIF entry at 106, the EXIF directory at 352, its
    // maker-note entry at 402.
    const struct {
        const char* format;
        const char* file;
        std::function<Developed(const std::vector<unsigned char>&)> develop;
        std::size_t exifEntry, makerNoteEntry;
        std::uint32_t ifd0, exif;
    } pointers[] = {
        {"orf", "seed-olymp-note.orf", [](const std::vector<unsigned char>& f) { return develop<FileFormatOrf>(f); },
         490, 600, 296, 550},
        {"srw", "huffman.srw", [](const std::vector<unsigned char>& f) { return develop<FileFormatSRW>(f); }, 106,
         402, 8, 352},
    };
    for (const auto& p : pointers) {
        const struct {
            bool makerNote;
            std::uint32_t to;
            const char* where;
        } edits[] = {
            {false, 0, "to 0"},
            {false, p.ifd0, "to IFD0"},
            {true, 0, "to 0"},
            {true, p.ifd0, "to IFD0"},
            {true, p.exif, "back into the directory that holds it"},
            {true, p.exif + 2, "back into the directory that holds it"},
        };
        for (const auto& e : edits) {
            // (The SRW's EXIF pointer to IFD0 and its maker note's to 0 and
            // into the EXIF entries are refused by the tag walk, with their
            // reasons.)
            // (Nor into the EXIF directory itself: refused naming the maker
            // note, whose place it is not, as a file without one is not an
            // SRW file; CameraTagDeclarationsTest.cpp tries it.)
            if (QByteArray(p.format) == "srw" &&
                (e.makerNote ? e.to == 0 || e.to == p.exif || e.to == p.exif + 2 : e.to == p.ifd0))
                continue;
            const std::size_t entry = e.makerNote ? p.makerNoteEntry : p.exifEntry;
            const char* format = p.format;
            const char* file = p.file;
            const std::uint32_t to = e.to;
            c.push_back({p.file,
                         [=] {
                             return corpus(format, file, [=](std::vector<unsigned char>& f) {
                                 putLittle(f, entry + 8, to, 4);
                             });
                         },
                         QByteArray(format) == "srw"
                             ? std::function<std::vector<unsigned char>()>()
                             : [=] {
                                   return corpus(format, file, [=](std::vector<unsigned char>& f) {
                                       putLittle(f, entry, 0xEEEE, 2);
                                   });
                               },
                         p.develop,
                         unusable(e.makerNote ? "MakerNote" : "Exif IFD Pointer", QStringLiteral("it points %1").arg(QLatin1String(e.where)))});
        }
    }
    return c;
}

TEST(CameraUnusableInputs, DevelopedWithoutTheInputAndSaidByTagAndReason)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const Developed got = c.develop(c.edited());
        ASSERT_TRUE(got.ok) << got.error.toStdString();
        EXPECT_TRUE(got.warnings.contains(c.said)) << got.warnings.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(got.warnings.count(c.said), 1);
        if (!c.without)
            continue;
        const Developed without = c.develop(c.without());
        ASSERT_TRUE(without.ok) << without.error.toStdString();
        EXPECT_TRUE(without.warnings.isEmpty()) << without.warnings.join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(got.bytes == without.bytes) << "not the picture of the file without the input";
    }
}

// The sound files of the cases say nothing, and their inputs are taken
// (another picture than without them).
TEST(CameraUnusableInputs, SoundFilesSayNothingAndUseTheirInputs)
{
    struct Sound {
        const char* name;
        std::vector<unsigned char> file, without;
        std::function<Developed(const std::vector<unsigned char>&)> develop;
    };
    const std::vector<Sound> sound = {
        {"PEF", pef([](PefTesting::PefOptions&) {}), pef([](PefTesting::PefOptions& o) { o.whitePoint.clear(); }),
         [](const std::vector<unsigned char>& f) { return develop<FileFormatPef>(f); }},
        // (Four big-endian LONGs written as eight SHORTs, then retyped.)
        {"PEF LONG levels",
         edited(pef([](PefTesting::PefOptions& o) { o.whitePoint = {0, 12000, 0, 8192, 0, 8192, 0, 16000}; }),
                0x0201, 3, 8, 4, 4),
         pef([](PefTesting::PefOptions& o) { o.whitePoint.clear(); }),
         [](const std::vector<unsigned char>& f) { return develop<FileFormatPef>(f); }},
        {"CR2", cr2([](Cr2Testing::Cr2Options&) {}), cr2([](Cr2Testing::Cr2Options& o) { o.colorBalance = false; }),
         [](const std::vector<unsigned char>& f) { return develop<FileFormatCr2>(f); }},
        {"ARW", arw([](ArwTesting::ArwOptions&) {}), arw([](ArwTesting::ArwOptions& o) { o.sr2Levels.clear(); }),
         [](const std::vector<unsigned char>& f) { return develop<FileFormatArw>(f); }},
        {"DNG", dng([](DngTesting::DngOptions&) {}), dng([](DngTesting::DngOptions& o) { o.linearization.clear(); }),
         [](const std::vector<unsigned char>& f) { return develop<FileFormatDng>(f); }},
        // A short table that reaches the white, and one whose levels
        // reach past the darkest 16th (16 of 255): used.
        {"DNG table of 16 entries to the white", dng([](DngTesting::DngOptions& o) {
             o.linearization.clear();
             for (int i = 0; i < 16; ++i)
                 o.linearization.push_back(i * 17);
         }),
         dng([](DngTesting::DngOptions& o) { o.linearization.clear(); }),
         [](const std::vector<unsigned char>& f) { return develop<FileFormatDng>(f); }},
        {"DNG table of 2 entries up to 16", dng([](DngTesting::DngOptions& o) { o.linearization = {0, 16}; }),
         dng([](DngTesting::DngOptions& o) { o.linearization.clear(); }),
         [](const std::vector<unsigned char>& f) { return develop<FileFormatDng>(f); }},
        {"RW2", corpus("rw2", "blocks-nosplit.rw2", [](std::vector<unsigned char>&) {}),
         corpus("rw2", "blocks-nosplit.rw2",
                [](std::vector<unsigned char>& f) {
                    for (const std::size_t at : {178u, 190u, 202u})
                        putLittle(f, at, 0xEE00 + unsigned(at), 2);
                }),
         [](const std::vector<unsigned char>& f) { return develop<FileFormatRw2>(f); }},
        {"ORF", corpus("orf", "seed-olymp-note.orf", [](std::vector<unsigned char>&) {}),
         corpus("orf", "seed-olymp-note.orf", [](std::vector<unsigned char>& f) { putLittle(f, 600, 0xEEEE, 2); }),
         [](const std::vector<unsigned char>& f) { return develop<FileFormatOrf>(f); }},
        {"RAF", raf([](std::vector<unsigned char>&) {}),
         raf([](std::vector<unsigned char>& f) { putWord(f, 4188, 0x7777); }),
         [](const std::vector<unsigned char>& f) { return develop<FileFormatRaf>(f); }},
    };
    // A LONG table is read as LONGs: the picture of the SHORT one.
    {
        const std::vector<unsigned char> shortTable = dng([](DngTesting::DngOptions&) {});
        const std::vector<unsigned char> longTable = dng([](DngTesting::DngOptions& o) {
            o.overrides[50712] = std::vector<std::uint32_t>(o.linearization.begin(), o.linearization.end());
            o.linearization.clear();
        });
        const Developed a = develop<FileFormatDng>(shortTable), b = develop<FileFormatDng>(longTable);
        ASSERT_TRUE(a.ok && b.ok) << b.error.toStdString();
        EXPECT_TRUE(b.warnings.isEmpty()) << b.warnings.join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(a.bytes == b.bytes);
    }
    // The SRW of the pointer cases as it stands says nothing.
    {
        const Developed srw = develop<FileFormatSRW>(corpus("srw", "huffman.srw", [](std::vector<unsigned char>&) {}));
        ASSERT_TRUE(srw.ok) << srw.error.toStdString();
        EXPECT_TRUE(srw.warnings.isEmpty()) << srw.warnings.join(QStringLiteral(" | ")).toStdString();
    }
    for (const Sound& s : sound) {
        SCOPED_TRACE(s.name);
        const Developed got = s.develop(s.file);
        ASSERT_TRUE(got.ok) << got.error.toStdString();
        EXPECT_TRUE(got.warnings.isEmpty()) << got.warnings.join(QStringLiteral(" | ")).toStdString();
        const Developed without = s.develop(s.without);
        ASSERT_TRUE(without.ok);
        EXPECT_FALSE(got.bytes == without.bytes) << "the input was not taken";
    }
}

TEST(CameraUnusableInputs, TextsInEveryCatalogue)
{
    expectInEveryCatalogue({QStringLiteral("The tag %1 cannot be used (%2): the picture is developed without it."),
                            QStringLiteral("it holds %1 values where %2 are needed"), QStringLiteral("it holds %1"),
                            QStringLiteral("it holds 1 value where %1 are needed"),
                            QStringLiteral("it holds %1 values where 1 is needed"),
                            QStringLiteral("it holds %1 entries where at most %2 are read"),
                            QStringLiteral("levels up to %1 only, where the white level is %2"),
                            QStringLiteral("it points %1"), QStringLiteral("to 0"), QStringLiteral("to IFD0"),
                            QStringLiteral("back into the directory that holds it"),
                            QStringLiteral("it is stored with the field type %1"), QStringLiteral("a level of 0")});
}

} // namespace CameraUnusableInputsTests
