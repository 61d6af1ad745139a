// The RAF reader's sound files in the generated camera tag test
// (CameraTagCells.h): the header's offsets and lengths, the Fuji
// directory's records, the raw block's TIFF entries (its IFD0 and FujiIFD,
// their offsets from the block's start) and the embedded JPEG's EXIF
// entries (from the EXIF block's TIFF header). And the cells of the RAF
// reader a user met, each tried alone against dcraw and exiftool.
#include "document/fileformat/formats/raf/FileFormatRaf.h"
#include "document/fileformat/formats/raf/RafTags.h"
#include "document/fileformat/formats/tests/CameraTagCells.h"
#include "document/fileformat/formats/tests/RafWriter.h"
#include "document/fileformat/formats/tests/Tools.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace CameraTagCellsRafTests {

using namespace CameraTagCells;
using namespace Nuvel::Document::FileFormat;
using RafTesting::Layout;
using RafTesting::RafOptions;
using RafTesting::RafWriter;

std::uint32_t be32(const std::vector<unsigned char>& f, std::size_t at)
{
    return std::uint32_t(f[at]) << 24 | std::uint32_t(f[at + 1]) << 16 | std::uint32_t(f[at + 2]) << 8 | f[at + 3];
}

void putBe32(std::vector<unsigned char>& f, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        f[at + std::size_t(i)] = static_cast<unsigned char>(v >> (24 - 8 * i));
}

unsigned be16(const std::vector<unsigned char>& f, std::size_t at)
{
    return unsigned(f[at]) << 8 | f[at + 1];
}

void putBe16(std::vector<unsigned char>& f, std::size_t at, unsigned v)
{
    f[at] = static_cast<unsigned char>(v >> 8);
    f[at + 1] = static_cast<unsigned char>(v);
}

std::vector<const Declaration*> rafDeclarations()
{
    std::vector<const Declaration*> all;
    auto add = [&all](const auto& list) { all.insert(all.end(), std::begin(list), std::end(list)); };
    add(RafTags::Header::kAll);
    add(RafTags::Directory::kAll);
    add(RafTags::RawIfd0::kAll);
    add(RafTags::FujiIfd::kAll);
    add(RafTags::Ifd0::kAll);
    add(RafTags::Exif::kAll);
    return all;
}

// The entries of one TIFF structure at `base`: IFD0 (and the FujiIFD it
// points to, or the EXIF directory), as EntryAt with that base.
std::vector<EntryAt> entriesOf(std::vector<unsigned char> f, std::uint32_t base, unsigned tag, bool inSub,
                               unsigned subPointer, const char* where)
{
    std::vector<EntryAt> found;
    TiffBytes t(f);
    if (std::size_t(base) + 8 > f.size())
        return found;
    auto walk = [&](std::uint32_t ifd, bool sub) {
        if (std::size_t(ifd) + 2 > f.size())
            return std::uint32_t(0);
        const std::uint32_t n = t.get(ifd, 2);
        std::uint32_t next = 0;
        for (std::uint32_t i = 0; i < n && std::size_t(ifd) + 2 + 12 * std::size_t(i + 1) <= f.size(); ++i) {
            const std::size_t e = std::size_t(ifd) + 2 + 12 * std::size_t(i);
            if (t.get(e, 2) == tag && sub == inSub)
                found.push_back({e, ifd, n, base, where});
            if (t.get(e, 2) == subPointer)
                next = t.get(e + 8, 4) + base;
        }
        return next;
    };
    const std::uint32_t sub = walk(base + t.get(base + 4, 4), false);
    if (sub)
        walk(sub, true);
    return found;
}

// Where the embedded JPEG's EXIF block (its TIFF header) lies.
std::uint32_t exifBase(const std::vector<unsigned char>& f)
{
    const std::uint32_t jpeg = be32(f, 84);
    for (std::size_t i = jpeg; i + 6 < f.size() && i < std::size_t(jpeg) + 64; ++i)
        if (std::memcmp(&f[i], "Exif\0\0", 6) == 0)
            return std::uint32_t(i + 6);
    return 0;
}

std::vector<EntryAt> rafEntries(const std::vector<unsigned char>& sound, const Declaration& d)
{
    const std::string where = d.where;
    if (where == "raw IFD0" || where == "FujiIFD")
        return entriesOf(sound, be32(sound, 100), d.number, where == "FujiIFD", RafTags::RawIfd0::FujiIFD.number,
                         d.where);
    if (where == "IFD0" || where == "EXIF")
        return entriesOf(sound, exifBase(sound), d.number, where == "EXIF", 34665, d.where);
    return {};
}

// A record of the Fuji directory: where its tag is, its size.
struct Record {
    std::size_t at = 0;
    unsigned size = 0;
};

Record findRecord(const std::vector<unsigned char>& f, unsigned tag)
{
    const std::uint32_t dir = be32(f, 92);
    const std::uint32_t n = be32(f, dir);
    std::size_t at = std::size_t(dir) + 4;
    for (std::uint32_t i = 0; i < n && at + 4 <= f.size(); ++i) {
        const unsigned size = be16(f, at + 2);
        if (be16(f, at) == tag)
            return {at, size};
        at += 4 + size;
    }
    return {};
}

// The file with the record's bytes made `size` long (cut, or zeros
// added), the header's directory length and the offsets after it moved.
std::vector<unsigned char> resized(const std::vector<unsigned char>& sound, const Record& r, unsigned size)
{
    std::vector<unsigned char> f = sound;
    const std::size_t data = r.at + 4;
    if (size < r.size)
        f.erase(f.begin() + std::ptrdiff_t(data + size), f.begin() + std::ptrdiff_t(data + r.size));
    else
        f.insert(f.begin() + std::ptrdiff_t(data + r.size), size - r.size, 0);
    putBe16(f, r.at + 2, size);
    const std::int64_t delta = std::int64_t(size) - std::int64_t(r.size);
    putBe32(f, 96, std::uint32_t(std::int64_t(be32(f, 96)) + delta));
    for (std::size_t field : {std::size_t(100), std::size_t(120), std::size_t(128)})
        if (be32(f, field) > r.at)
            putBe32(f, field, std::uint32_t(std::int64_t(be32(f, field)) + delta));
    return f;
}

TagCells headerCells(const std::vector<unsigned char>& sound, const Declaration& d)
{
    TagCells cells;
    const std::uint32_t value = be32(sound, d.number);
    if (value == 0)
        return cells; // (the second set of a file of one raw block)
    cells.without = sound;
    const std::uint32_t size = std::uint32_t(sound.size());
    const bool length = std::strstr(d.name, "Length") != nullptr;
    std::vector<std::pair<std::string, std::uint32_t>> values;
    if (length)
        values = {{"length 0", 0}, {"length 1", 1}, {"length one short", value - 1}, {"length one over", value + 1},
                  {"length 2^32 - 1", 0xFFFFFFFFu}};
    else
        values = {{"offset at 0", 0}, {"offset at the header", 84}, {"offset at the end", size},
                  {"offset past the end", size + 16}, {"offset wrapping", 0xFFFFFFF0u}};
    for (const auto& v : values) {
        std::vector<unsigned char> f = sound;
        putBe32(f, d.number, v.second);
        // (Any length is the field's: what it leaves out is judged. A
        // second offset of 0 is none: a file of one raw block, or without
        // the second directory.)
        const bool none = d.number >= RafTags::Header::kSecondFrom && v.second == 0;
        cells.edits.push_back({v.first, std::move(f), length || none, false});
    }
    return cells;
}

TagCells recordCells(const std::vector<unsigned char>& sound, const Declaration& d)
{
    TagCells cells;
    const Record r = findRecord(sound, d.number);
    if (r.at == 0)
        return cells;
    cells.without = sound;
    putBe16(cells.without, r.at, 0xFEFE);
    // The record's bytes: none, 1, one short, one over (each a record of
    // that many bytes); a size field of 65535 over the same bytes (the
    // field's largest: 2^32 - 1 does not fit its 16 bits).
    for (unsigned size : {0u, 1u, r.size - 1, r.size + 1})
        if (size != r.size)
            cells.edits.push_back({"size " + std::to_string(size), resized(sound, r, size),
                                   declared(d, 7, size), false});
    std::vector<unsigned char> wide = sound;
    putBe16(wide, r.at + 2, 0xFFFF);
    cells.edits.push_back({"size field 65535", std::move(wide), false, false});
    // The image area's rows and columns: none, one, beyond the raw image,
    // 65535.
    const Record full = findRecord(sound, RafTags::Directory::RawImageFullSize.number);
    if (&d == &RafTags::Directory::RawImageSize)
        for (int word = 0; word < 2; ++word)
            for (unsigned v : {0u, 1u, be16(sound, full.at + 4 + 2 * std::size_t(word)) + 1u, 65535u}) {
                std::vector<unsigned char> f = sound;
                putBe16(f, r.at + 4 + 2 * std::size_t(word), v);
                cells.edits.push_back(
                    {std::string(word == 0 ? "rows " : "columns ") + std::to_string(v), std::move(f), false, false});
            }
    return cells;
}

TagCells rafCells(const Reader& reader, const std::vector<unsigned char>& sound, const Declaration& d)
{
    const std::string where = d.where;
    if (where == "header")
        return headerCells(sound, d);
    if (where == "Fuji directory")
        return recordCells(sound, d);
    TagCells cells = tiffCells(reader, sound, d);
    // The FujiIFD pointer's value (one LONG, in its entry): at the block's
    // header, at IFD0 (its own directory), at the end, past it, wrapping.
    if (&d == &RafTags::RawIfd0::FujiIFD && !cells.edits.empty()) {
        const EntryAt e = rafEntries(sound, d).at(0);
        const std::uint32_t size = std::uint32_t(sound.size());
        for (const auto& v : {std::make_pair("pointer at 0", 0u), std::make_pair("pointer at IFD0", e.directory - e.base),
                              std::make_pair("pointer at the end", size - e.base),
                              std::make_pair("pointer past the end", size + 16 - e.base),
                              std::make_pair("pointer wrapping", 0xFFFFFFF0u)}) {
            std::vector<unsigned char> f = sound;
            TiffBytes(f).put(e.at + 8, 4, v.second);
            cells.edits.push_back({v.first, std::move(f), false, false});
        }
    }
    return cells;
}

std::vector<std::vector<std::uint16_t>> samples(const RafOptions& o, unsigned bits)
{
    std::vector<std::vector<std::uint16_t>> frames;
    for (int k = 0; k < (o.layout == Layout::Exr ? 2 : 1); ++k) {
        std::vector<std::uint16_t> s(std::size_t(o.rawWidth) * o.rawHeight);
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] = std::uint16_t((600 + i * 53 + std::size_t(k) * 101) % ((1u << bits) - 700) + 600);
        frames.push_back(s);
    }
    return frames;
}

std::vector<unsigned char> bytesOf(const QByteArray& b)
{
    return std::vector<unsigned char>(b.begin(), b.end());
}

QByteArray xtransRecord()
{
    static const char pattern[37] = "\1\1\0\1\1\2"
                                    "\1\1\2\1\1\0"
                                    "\2\0\1\0\2\1"
                                    "\1\1\2\1\1\0"
                                    "\1\1\0\1\1\2"
                                    "\0\2\1\2\0\1";
    QByteArray record(36, '\0');
    for (int i = 0; i < 36; ++i)
        record[35 - i] = pattern[i];
    return record;
}

// The sound files: a Bayer file with the FujiIFD's black levels and white
// balance; a six-by-six file of packed 12-bit samples with its pattern and
// the second size record; a two-frame (EXR) file with the header's second
// set of offsets.
std::vector<RafOptions> soundOptions()
{
    std::vector<RafOptions> all;
    RafOptions bayer;
    bayer.model = "FinePix E900";
    bayer.blackLevel = {256, 260, 258, 262};
    bayer.fujiWhiteBalance = {302, 604, 453};
    all.push_back(bayer);
    RafOptions six;
    six.layout = Layout::SixBySix;
    six.model = "X-Pro1";
    six.rawWidth = 72;
    six.rawHeight = 48;
    six.cfa36 = xtransRecord();
    six.packed = true;
    six.sizeRecord = false;
    six.rawImageSize2 = {66, 42, 0, 0};
    six.blackLevel = {512};
    all.push_back(six);
    RafOptions exr;
    exr.layout = Layout::Exr;
    exr.model = "FinePix S200EXR";
    all.push_back(exr);
    return all;
}

std::vector<Reader> rafReaders()
{
    std::vector<Reader> r;
    const std::vector<const Declaration*> declarations = rafDeclarations();
    const char* names[] = {"RAF", "RAF six by six, packed", "RAF of two frames"};
    int k = 0;
    for (const RafOptions& o : soundOptions()) {
        const auto frames = samples(o, o.packed ? 12 : 14);
        Reader reader{names[k++], [=] { return bytesOf(RafWriter::write(frames, o)); }, &develop<FileFormatRaf>,
                      declarations};
        reader.entries = &rafEntries;
        reader.cells = &rafCells;
        r.push_back(reader);
    }
    return r;
}

const Register rafFiles(ftRAF, "RAF", &rafReaders);

// dcraw's raw decoding of a file (-D -4 -t 0): its exit status and what it
// says.
struct DcrawRun {
    int status = -1;
    QString said;
};

DcrawRun dcrawOf(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/dcraw"), {"-D", "-4", "-t", "0", "-T", "-c", path});
    p.waitForFinished(60000);
    p.readAllStandardOutput();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLatin1(p.readAllStandardError())};
}

// The cells of the RAF reader a user met, each edit of the sound file
// checked with exiftool and dcraw: each is refused naming the field or tag,
// its value and why, or developed without it and said, where it used to
// give another picture in silence or a generic word.
TEST(CameraTagCellsRaf, TheCellsUsersMetAreRefusedOrSaidAsExiftoolAndDcrawReadThem)
{
    ASSERT_TRUE(toolsPresent({kExiftool, "/usr/bin/dcraw"}));
    const RafOptions o = soundOptions()[0];
    const std::vector<unsigned char> sound = bytesOf(RafWriter::write(samples(o, 14), o));
    const Outcome made = develop<FileFormatRaf>(sound);
    ASSERT_FALSE(made.picture.empty()) << made.error.toStdString();
    const Record size = findRecord(sound, RafTags::Directory::RawImageSize.number);
    const Record full = findRecord(sound, RafTags::Directory::RawImageFullSize.number);
    const EntryAt fuji = rafEntries(sound, RafTags::RawIfd0::FujiIFD).at(0);
    const EntryAt black = rafEntries(sound, RafTags::FujiIfd::BlackLevel).at(0);
    const std::uint32_t fileSize = std::uint32_t(sound.size());
    const QString damaged = QStringLiteral("Damaged file! ");
    const struct {
        const char* name;
        std::function<void(std::vector<unsigned char>&)> edit;
        QString refused;     // empty: developed
        QString said;        // the word of a file developed without the tag
        const char* exiftool; // what exiftool reads or warns
        bool dcrawDecodes;    // without a complaint
    } cells[] = {
        {"RawImageSize of 65535 rows", [&](std::vector<unsigned char>& f) { putBe16(f, size.at + 4, 65535); },
         damaged + "The tag RawImageSize holds 56 x 65535, which does not lie inside the image of 64 x 48.", {},
         "RawImageSize                    : 56x65535", false},
        {"RawImageSize of 65535 columns", [&](std::vector<unsigned char>& f) { putBe16(f, size.at + 6, 65535); },
         damaged + "The tag RawImageSize holds 65535 x 40, which does not lie inside the image of 64 x 48.", {},
         "RawImageSize                    : 65535x40", false},
        // (One more than the raw rows; the raw rows themselves develop,
        // without margins.)
        {"RawImageSize of 49 rows", [&](std::vector<unsigned char>& f) { putBe16(f, size.at + 4, 49); },
         damaged + "The tag RawImageSize holds 56 x 49, which does not lie inside the image of 64 x 48.", {},
         "RawImageSize                    : 56x49", false},
        {"RawImageSize of 48 rows", [&](std::vector<unsigned char>& f) { putBe16(f, size.at + 4, 48); }, {}, {},
         "RawImageSize                    : 56x48", true},
        // RawImageFullSize against the raw block's frame of 64 x 48: one
        // row or column more, or 65535, is refused naming the tag (it was
        // "the file ends before the image is complete" on a whole file);
        // one fewer develops, with other margins. (dcraw reads one row or
        // column more without a word, from bytes that are not the frame's.)
        {"RawImageFullSize of 65535 rows", [&](std::vector<unsigned char>& f) { putBe16(f, full.at + 4, 65535); },
         damaged + "The tag RawImageFullSize holds 64 x 65535, which does not lie inside the image of 64 x 48.", {},
         "RawImageFullSize                : 64x65535", false},
        {"RawImageFullSize of 49 rows", [&](std::vector<unsigned char>& f) { putBe16(f, full.at + 4, 49); },
         damaged + "The tag RawImageFullSize holds 64 x 49, which does not lie inside the image of 64 x 48.", {},
         "RawImageFullSize                : 64x49", true},
        {"RawImageFullSize of 47 rows", [&](std::vector<unsigned char>& f) { putBe16(f, full.at + 4, 47); }, {}, {},
         "RawImageFullSize                : 64x47", true},
        {"RawImageFullSize of 65535 columns", [&](std::vector<unsigned char>& f) { putBe16(f, full.at + 6, 65535); },
         damaged + "The tag RawImageFullSize holds 65535 x 48, which does not lie inside the image of 64 x 48.", {},
         "RawImageFullSize                : 65535x48", false},
        {"RawImageFullSize of 65 columns", [&](std::vector<unsigned char>& f) { putBe16(f, full.at + 6, 65); },
         damaged + "The tag RawImageFullSize holds 65 x 48, which does not lie inside the image of 64 x 48.", {},
         "RawImageFullSize                : 65x48", true},
        {"RawImageFullSize of 63 columns", [&](std::vector<unsigned char>& f) { putBe16(f, full.at + 6, 63); }, {}, {},
         "RawImageFullSize                : 63x48", true},
        {"the FujiIFD pointer at 0", [&](std::vector<unsigned char>& f) { TiffBytes(f).put(fuji.at + 8, 4, 0); },
         damaged + "The tag FujiIFD points at 0, inside the file's header.", {}, "Bad FujiIFD directory", true},
        {"the FujiIFD pointer at IFD0",
         [&](std::vector<unsigned char>& f) { TiffBytes(f).put(fuji.at + 8, 4, fuji.directory - fuji.base); },
         damaged + "The tag FujiIFD cannot be used (it points at 8, inside its own directory).", {},
         "FujiIFD pointer references previous FujiIFD directory", false},
        // (exiftool reads the LONG levels' bytes as subnormal numbers;
        // dcraw takes the bytes as LONGs whatever the type.)
        {"the FujiIFD BlackLevel as FLOAT", [&](std::vector<unsigned char>& f) { TiffBytes(f).put(black.at + 2, 2, 11); },
         {}, "The tag BlackLevel cannot be used (it is stored with the field type 11 (FLOAT), which it does not have "
             "(it is SHORT or LONG)): the picture is developed without it.",
         "BlackLevel                      : 3.58732406867153e-43", true},
        // (Its offset from the raw block wrapping past 2^32 to the zeros of
        // the header: past the end of any file, not levels of 0.)
        {"the FujiIFD BlackLevel wrapping to the header",
         [&](std::vector<unsigned char>& f) { TiffBytes(f).put(black.at + 8, 4, 0u - black.base + 64u); },
         damaged + "The values of the tag BlackLevel lie past the end of the file.", {}, "Error reading value for FujiIFD entry 5", true},
        // The header's offsets at 0: named, where the reader gave the
        // generic words or the header's bytes as samples.
        {"JpegOffset 0", [&](std::vector<unsigned char>& f) { putBe32(f, 84, 0); },
         damaged + "The tag JpegOffset points at 0, inside the file's header.", {}, "", false},
        {"CFAOffset 0", [&](std::vector<unsigned char>& f) { putBe32(f, 100, 0); },
         damaged + "The tag CFAOffset points at 0, inside the file's header.", {}, "", false},
        {"DirectoryOffset past the end", [&](std::vector<unsigned char>& f) { putBe32(f, 92, fileSize + 16); },
         damaged + QStringLiteral("The header field DirectoryOffset points at %1, past the end of the file of %2 bytes.")
                       .arg(fileSize + 16)
                       .arg(fileSize),
         {}, "", false},
        // (Without its EXIF block the model and the shot are unknown;
        // dcraw takes the header's model name.)
        {"the embedded JPEG without its EXIF block",
         [&](std::vector<unsigned char>& f) { f[exifBase(f) - 3] = 'x'; },
         damaged + QStringLiteral("The embedded JPEG of %1 bytes at %2 (the header fields JpegLength and JpegOffset) "
                                  "holds no metadata.")
                       .arg(be32(sound, 88))
                       .arg(be32(sound, 84)),
         {}, "", true},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto& c : cells) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> f = sound;
        c.edit(f);
        const QString path = dir.filePath(QStringLiteral("cell.raf"));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(reinterpret_cast<const char*>(f.data()), qint64(f.size()));
        out.close();
        const QString exif = QString::fromUtf8(runTool(QString::fromLatin1(kExiftool), {"-s", path}));
        EXPECT_TRUE(exif.contains(QLatin1String(c.exiftool))) << exif.toStdString();
        const DcrawRun d = dcrawOf(path);
        EXPECT_EQ(d.status == 0 && !d.said.contains(QLatin1String("Corrupt")), c.dcrawDecodes) << d.said.toStdString();
        const Outcome got = develop<FileFormatRaf>(f);
        EXPECT_EQ(got.error.toStdString(), c.refused.toStdString());
        if (c.refused.isEmpty()) {
            EXPECT_FALSE(got.picture.empty());
            EXPECT_NE(got.picture, made.picture); // (another picture: without the tag, or of other margins)
            EXPECT_EQ(got.warnings.join(QStringLiteral(" | ")).toStdString(), c.said.toStdString());
        }
    }
}

// A JpegLength of 0 (as some files store it): the embedded JPEG's metadata
// are read from JpegOffset up to the next block, as dcraw and LibRaw read
// them: the picture of the sound file, in silence (it was refused as "no
// JPEG picture begins", where one does); dcraw's sensor data are the sound
// file's too.
TEST(CameraTagCellsRaf, AJpegLengthOfZeroIsReadAsDcrawReadsIt)
{
    ASSERT_TRUE(toolsPresent({"/usr/bin/dcraw"}));
    for (const RafOptions& o : soundOptions()) {
        const std::vector<unsigned char> sound = bytesOf(RafWriter::write(samples(o, 14), o));
        const Outcome made = develop<FileFormatRaf>(sound);
        ASSERT_FALSE(made.picture.empty()) << made.error.toStdString();
        std::vector<unsigned char> f = sound;
        putBe32(f, 88, 0);
        const Outcome got = develop<FileFormatRaf>(f);
        EXPECT_EQ(got.error.toStdString(), "");
        EXPECT_TRUE(got.picture == made.picture);
        EXPECT_EQ(got.warnings.join(QStringLiteral(" | ")).toStdString(), "");
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        auto save = [&](const std::vector<unsigned char>& bytes, const char* name) {
            QFile out(dir.filePath(QLatin1String(name)));
            EXPECT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
            return out.fileName();
        };
        bool ok = false;
        const QByteArray a = runTool(QStringLiteral("/usr/bin/dcraw"), {"-D", "-4", "-t", "0", "-T", "-c", save(sound, "a.raf")}, &ok);
        const QByteArray b = runTool(QStringLiteral("/usr/bin/dcraw"), {"-D", "-4", "-t", "0", "-T", "-c", save(f, "b.raf")}, &ok);
        EXPECT_FALSE(a.isEmpty());
        EXPECT_TRUE(a == b);
    }
}

} // namespace CameraTagCellsRafTests

namespace CameraTagCellsRafTests {

// A frame larger than its raw block, where the block (CFAOffset and the
// header's CFALength) lies wholly inside the file, is no file cut short:
// the packed six-by-six file without its FujiIFD depth (14 bits) or
// packing (16-bit words) is refused naming the missing tag and the block's
// length, where both were "Read error!"; the block's length at the file's
// end and one below name it, one above (the block past the end) and the
// file cut inside its frame are the file that ends early they are.
TEST(CameraTagCellsRaf, AFrameLargerThanItsWholeBlockIsNamed)
{
    const RafOptions o = soundOptions()[1]; // 72 x 48, packed 12-bit
    const std::vector<unsigned char> sound = bytesOf(RafWriter::write(samples(o, 12), o));
    ASSERT_FALSE(develop<FileFormatRaf>(sound).picture.empty());
    const std::uint32_t block = be32(sound, 100), length = be32(sound, 104);
    ASSERT_EQ(std::size_t(block) + length, sound.size());
    const EntryAt offset = rafEntries(sound, RafTags::FujiIfd::ImageOffset).at(0);
    // (The block up to the end of the frame of 16-bit words.)
    std::vector<unsigned char> probe = sound;
    const std::uint32_t head = TiffBytes(probe).get(offset.at + 8, 4);
    const std::uint32_t needed = head + 72 * 48 * 2;
    ASSERT_GT(needed, length);
    const auto text = [&](const char* missing, std::uint32_t stored) {
        return QStringLiteral("Damaged file! The tag %1 is missing. The tag CFALength holds %2 bytes, where the "
                              "block up to the end of its frame of 72 x 48 samples takes %3.")
            .arg(QLatin1String(missing))
            .arg(stored)
            .arg(needed)
            .toStdString();
    };
    for (const Declaration* removed : {&RafTags::FujiIfd::BitsPerSample, &RafTags::FujiIfd::Packed}) {
        SCOPED_TRACE(removed->name);
        std::vector<unsigned char> without = sound;
        for (const EntryAt& e : rafEntries(sound, *removed))
            TiffBytes(without).put(e.at, 2, 0xFEFE);
        EXPECT_EQ(develop<FileFormatRaf>(without).error.toStdString(), text(removed->name, length));
        std::vector<unsigned char> below = without;
        putBe32(below, 104, length - 1);
        EXPECT_EQ(develop<FileFormatRaf>(below).error.toStdString(), text(removed->name, length - 1));
        std::vector<unsigned char> above = without;
        putBe32(above, 104, length + 1);
        EXPECT_EQ(develop<FileFormatRaf>(above).error.toStdString(), "Read error!");
        std::vector<unsigned char> cut = without;
        cut.pop_back();
        EXPECT_EQ(develop<FileFormatRaf>(cut).error.toStdString(), "Read error!");
    }
    expectInEveryCatalogue({QStringLiteral(
        "The tag %1 holds %2 bytes, where the block up to the end of its frame of %3 x %4 samples takes %5.")});
}

} // namespace CameraTagCellsRafTests
