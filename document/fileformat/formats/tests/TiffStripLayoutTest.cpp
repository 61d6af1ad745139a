// TIFF directories that do not match their strips or tiles: a StripOffsets
// or TileOffsets count one short, byte counts one short or missing, a
// PlanarConfiguration, RowsPerStrip or ImageLength the stored strips do not
// have. Each is taken as libtiff's own copy takes it (tiffcp, which maps the
// file): where tiffcp copies with a warning, the picture is read as it
// copies it and the warning is said in "/TMP/FileHints" "CorruptData";
// where tiffcp cannot read a strip or tile, the picture is refused. The
// files are made here from a sound layout, each with one field changed.

#include "Tools.h"

#include "document/fileformat/FileFormatBase.h"
#include "document/fileformat/FileFormatManager.h"
#include "document/fileformat/PictureProblem.h"
#include "datastorage/DataChannel.h"
#include "document/fileformat/formats/tiff/FileFormatTiff.h"

#include <QFile>
#include <QProcess>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>

using namespace FormatTests;

namespace {

const char* const kStripLayoutTiffcp = "/usr/bin/tiffcp";

// A little-endian baseline TIFF of 8-bit samples: an image of `width` x
// `height` pixels of `spp` samples, in strips of `rows` rows or in tiles of
// `tile` x `tile` pixels, uncompressed and contiguous; each sample a value
// of its position. The directory's entries may then be changed before the
// file is made.
struct StripLayoutTiff {
    struct Entry {
        std::uint16_t tag, type;
        std::vector<std::uint32_t> values;
    };
    std::uint32_t width = 16, height = 16, spp = 3, rows = 4, tile = 0;
    std::vector<Entry> entries;
    std::vector<QByteArray> chunks;
    // a second directory after the first, of the same layout
    std::vector<Entry> second;

    static std::uint8_t sample(std::uint32_t x, std::uint32_t y, std::uint32_t s)
    {
        return std::uint8_t(x * 13 + y * 7 + s * 70);
    }

    void layout()
    {
        chunks.clear();
        const std::uint32_t across = tile ? tile : width, down = tile ? tile : rows;
        for (std::uint32_t y0 = 0; y0 < height; y0 += down)
            for (std::uint32_t x0 = 0; x0 < width; x0 += across) {
                QByteArray chunk;
                const std::uint32_t n = tile ? tile : std::min(rows, height - y0);
                for (std::uint32_t y = y0; y < y0 + n; ++y)
                    for (std::uint32_t x = x0; x < x0 + across; ++x)
                        for (std::uint32_t s = 0; s < spp; ++s)
                            chunk.append(char(sample(x, y, s)));
                chunks.push_back(chunk);
            }
        entries.clear();
        entries.push_back({256, 3, {width}});
        entries.push_back({257, 3, {height}});
        entries.push_back({258, 3, std::vector<std::uint32_t>(spp, 8)});
        entries.push_back({259, 3, {1}});
        entries.push_back({262, 3, {spp >= 3 ? 2u : 1u}});
        entries.push_back({tag(tile ? 324 : 273), 4, {}}); // offsets, set when made
        entries.push_back({277, 3, {spp}});
        if (!tile)
            entries.push_back({278, 3, {rows}});
        std::vector<std::uint32_t> counts;
        for (const QByteArray& c : chunks)
            counts.push_back(std::uint32_t(c.size()));
        if (tile) {
            entries.push_back({322, 3, {tile}});
            entries.push_back({323, 3, {tile}});
        }
        entries.push_back({tag(tile ? 325 : 279), 4, counts});
        entries.push_back({284, 3, {1}});
        std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.tag < b.tag; });
        second.clear();
    }
    static std::uint16_t tag(int t) { return std::uint16_t(t); }

    Entry* find(std::uint16_t t, std::vector<Entry>& in)
    {
        for (Entry& e : in)
            if (e.tag == t)
                return &e;
        return nullptr;
    }
    Entry* find(std::uint16_t t) { return find(t, entries); }
    void set(std::uint16_t t, std::vector<std::uint32_t> values) { find(t)->values = std::move(values); }
    void drop(std::uint16_t t)
    {
        entries.erase(std::remove_if(entries.begin(), entries.end(), [t](const Entry& e) { return e.tag == t; }),
                      entries.end());
    }
    void add(std::uint16_t t, std::uint16_t type, std::vector<std::uint32_t> values)
    {
        entries.push_back({t, type, std::move(values)});
        std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.tag < b.tag; });
    }

    static void put16(QByteArray& b, std::uint32_t v)
    {
        b.append(char(v & 0xFF));
        b.append(char((v >> 8) & 0xFF));
    }
    static void put32(QByteArray& b, std::uint32_t v)
    {
        put16(b, v & 0xFFFF);
        put16(b, v >> 16);
    }

    // One directory at the end of `file`, its offsets pointing at the chunks
    // stored from `data`; the offset of its next-directory field.
    static int directory(QByteArray& file, std::vector<Entry> list, std::uint32_t data,
                         const std::vector<QByteArray>& stored)
    {
        std::uint32_t at = data;
        std::vector<std::uint32_t> offsets;
        for (const QByteArray& c : stored) {
            offsets.push_back(at);
            at += std::uint32_t(c.size());
        }
        for (Entry& e : list) {
            if ((e.tag == 273 || e.tag == 324) && e.values.empty())
                e.values = offsets;
            else if ((e.tag == 273 || e.tag == 324) && e.values.size() == 1 && e.values[0] == 0xFFFFFFFFu)
                e.values.assign(offsets.begin(), offsets.end() - 1); // one short
        }
        if (file.size() & 1)
            file.append('\0');
        const std::uint32_t ifd = std::uint32_t(file.size());
        std::uint32_t extra = ifd + 2 + 12 * std::uint32_t(list.size()) + 4;
        QByteArray head, tail;
        put16(head, std::uint32_t(list.size()));
        for (const Entry& e : list) {
            const std::uint32_t size = e.type == 3 ? 2 : 4;
            put16(head, e.tag);
            put16(head, e.type);
            put32(head, std::uint32_t(e.values.size()));
            QByteArray v;
            for (std::uint32_t x : e.values)
                size == 2 ? put16(v, x) : put32(v, x);
            if (v.size() <= 4) {
                head.append(v.leftJustified(4, '\0'));
            } else {
                put32(head, extra + std::uint32_t(tail.size()));
                tail.append(v);
            }
        }
        const int next = int(ifd) + head.size();
        put32(head, 0);
        file.append(head);
        file.append(tail);
        return next;
    }

    QByteArray bytes()
    {
        QByteArray file("II*\0\0\0\0\0", 8);
        const std::uint32_t data = 8;
        for (const QByteArray& c : chunks)
            file.append(c);
        const std::uint32_t ifd = std::uint32_t(file.size() + (file.size() & 1));
        const int next = directory(file, entries, data, chunks);
        for (int i = 0; i < 4; ++i)
            file[4 + i] = char((ifd >> (8 * i)) & 0xFF);
        if (!second.empty()) {
            const std::uint32_t ifd2 = std::uint32_t(file.size() + (file.size() & 1));
            directory(file, second, data, chunks);
            for (int i = 0; i < 4; ++i)
                file[next + i] = char((ifd2 >> (8 * i)) & 0xFF);
        }
        return file;
    }
};

// A StripOffsets or TileOffsets value list of this one value is stored one
// short of the chunks.
const std::vector<std::uint32_t> kOneShort{0xFFFFFFFFu};

struct StripLayoutCase {
    const char* name;
    std::function<void(StripLayoutTiff&)> make;
    // our result: the refusal, or the CorruptData hint of a picture read
    // (empty for one read without a word)
    const char* refused;
    const char* corrupt;
    // tiffcp: whether its copy succeeds, and a line its standard error holds
    // (empty: it says nothing)
    bool tiffcpCopies;
    const char* tiffcpSays;
};

struct StripLayoutTool {
    int exitCode = -1;
    QString err;
};

StripLayoutTool stripLayoutTiffcp(const QString& in, const QString& out)
{
    QProcess p;
    p.start(QString::fromLatin1(kStripLayoutTiffcp), {QStringLiteral("-c"), QStringLiteral("none"), in, out});
    StripLayoutTool r;
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "tiffcp did not finish";
        return r;
    }
    r.exitCode = p.exitCode();
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

struct StripLayoutLoaded {
    bool ok = false;
    QString error, corrupt;
    PixelPlane plane;
};

StripLayoutLoaded stripLayoutLoad(const QString& path, bool withPreview)
{
    StripLayoutLoaded r;
    FileFormatTiff format;
    QFile file(path);
    ProfilePtr profile;
    shared_ptr<MetaData> metadata(new MetaData);
    QImage preview;
    r.ok = format.LoadPlane(&file, r.plane, profile, metadata, withPreview ? &preview : nullptr, nullptr);
    r.error = format.ErrorText();
    if (r.ok && metadata->IsExistSection("/TMP/FileHints"))
        r.corrupt = metadata->GetSection("/TMP/FileHints")->GetValue(kCorruptData).toString();
    if (r.ok) {
        EXPECT_EQ(PictureDamage(metadata), r.corrupt) << "a texture or signature picture is refused for it";
    }
    return r;
}

std::vector<std::uint8_t> stripLayoutSamples(const PixelPlane& plane)
{
    if (plane.hasChannel(DataStorage::chGray))
        return samples(plane, {DataStorage::chGray}, 1);
    return samples(plane, {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue}, 1);
}

void PrintTo(const StripLayoutCase& c, std::ostream* os)
{
    *os << c.name;
}

class TiffStripLayout : public ::testing::TestWithParam<StripLayoutCase> {};

TEST_P(TiffStripLayout, IsTakenAsLibtiffsCopyTakesIt)
{
    const StripLayoutCase& c = GetParam();
    ASSERT_TRUE(toolsPresent({kStripLayoutTiffcp}));
    StripLayoutTiff tiff;
    tiff.layout();
    c.make(tiff);
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString path = dir->filePath(QStringLiteral("case.tif"));
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(tiff.bytes());
    }
    const QString copy = dir->filePath(QStringLiteral("copy.tif"));
    const StripLayoutTool tool = stripLayoutTiffcp(path, copy);
    EXPECT_EQ(tool.exitCode == 0, c.tiffcpCopies) << tool.err.toStdString();
    if (*c.tiffcpSays) {
        EXPECT_TRUE(tool.err.contains(QLatin1String(c.tiffcpSays))) << tool.err.toStdString();
    } else {
        EXPECT_TRUE(tool.err.isEmpty()) << tool.err.toStdString();
    }

    for (bool withPreview : {false, true}) {
        SCOPED_TRACE(withPreview ? "with a preview" : "plane alone");
        const StripLayoutLoaded r = stripLayoutLoad(path, withPreview);
        if (*c.refused) {
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.error.toStdString(), c.refused);
            // said as damage of its own, not as a file cut short
            FileFormatManager manager(false, false, false, true, false);
            manager.SetSilentMode(true);
            PixelPlane plane;
            shared_ptr<MetaData> metadata;
            EXPECT_FALSE(manager.LoadPlane(path, plane, metadata, nullptr, nullptr));
            EXPECT_EQ(UnreadPictureText(path, manager, QStringLiteral("case.tif")).toStdString(),
                      "case.tif is damaged: " + std::string(c.refused).substr(std::strlen("Damaged file! ")));
            continue;
        }
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.corrupt.toStdString(), c.corrupt);
        // the pixels of libtiff's own copy
        ASSERT_TRUE(c.tiffcpCopies);
        const StripLayoutLoaded reference = stripLayoutLoad(copy, false);
        ASSERT_TRUE(reference.ok) << reference.error.toStdString();
        // sound, or (where the copy keeps the fault) said alike
        EXPECT_TRUE(reference.corrupt.isEmpty() || reference.corrupt == r.corrupt) << reference.corrupt.toStdString();
        EXPECT_EQ(stripLayoutSamples(r.plane), stripLayoutSamples(reference.plane));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, TiffStripLayout,
    ::testing::Values(
        StripLayoutCase{"sound_strips", [](StripLayoutTiff&) {}, "", "", true, ""},
        StripLayoutCase{"sound_tiles",
                        [](StripLayoutTiff& t) {
                            t.width = t.height = 32;
                            t.tile = 16;
                            t.layout();
                        },
                        "", "", true, ""},
        // the last strip at offset 0: libtiff reads the header as pixels
        StripLayoutCase{"strip_offsets_one_short", [](StripLayoutTiff& t) { t.set(273, kOneShort); }, "",
                        "The image data is corrupt (libtiff: \"Incorrect count for \"StripOffsets\"; tag ignored\"; "
                        "warnings: 1)",
                        true, "Incorrect count for \"StripOffsets\"; tag ignored"},
        StripLayoutCase{"tile_offsets_one_short",
                        [](StripLayoutTiff& t) {
                            t.width = t.height = 32;
                            t.tile = 16;
                            t.layout();
                            t.set(324, kOneShort);
                        },
                        "",
                        "The image data is corrupt (libtiff: \"Incorrect count for \"TileOffsets\"; tag ignored\"; "
                        "warnings: 1)",
                        true, "Incorrect count for \"TileOffsets\"; tag ignored"},
        // the offsets or byte counts stored as SLONG, a type the tags do
        // not have (libtiff takes the values as they are and warns): read
        // as libtiff reads them, the warning said; LONG and SHORT are the
        // tags' own (the sound rows)
        StripLayoutCase{"strip_offsets_slong", [](StripLayoutTiff& t) { t.find(273)->type = 9; }, "",
                        "The image data is corrupt (libtiff: \"Invalid data type for tag StripOffsets\"; "
                        "warnings: 1)",
                        true, "Invalid data type for tag StripOffsets"},
        StripLayoutCase{"strip_byte_counts_slong", [](StripLayoutTiff& t) { t.find(279)->type = 9; }, "",
                        "The image data is corrupt (libtiff: \"Invalid data type for tag StripByteCounts\"; "
                        "warnings: 1)",
                        true, "Invalid data type for tag StripByteCounts"},
        StripLayoutCase{"tile_offsets_slong",
                        [](StripLayoutTiff& t) {
                            t.width = t.height = 32;
                            t.tile = 16;
                            t.layout();
                            t.find(324)->type = 9;
                        },
                        "",
                        "The image data is corrupt (libtiff: \"Invalid data type for tag TileOffsets\"; "
                        "warnings: 1)",
                        true, "Invalid data type for tag TileOffsets"},
        // the last strip or tile of 0 bytes
        StripLayoutCase{"strip_byte_counts_one_short", [](StripLayoutTiff& t) { t.set(279, {192, 192, 192}); },
                        "Damaged file! The strip 3 holds 0 bytes of the 192 its rows take.", "", false,
                        "Invalid strip byte count 0, strip 3"},
        StripLayoutCase{"tile_byte_counts_one_short",
                        [](StripLayoutTiff& t) {
                            t.width = t.height = 32;
                            t.tile = 16;
                            t.layout();
                            t.set(325, {768, 768, 768});
                        },
                        "Damaged file! The tile 3 holds 0 bytes of the 768 its samples take.", "", false,
                        "Invalid tile byte count, tile 3"},
        // a byte count one byte short of its chunk, first and last
        // (libtiff takes a first strip's count below its rows' size for
        // wrong, and all counts from the image size)
        StripLayoutCase{"first_strip_one_byte_short", [](StripLayoutTiff& t) { t.set(279, {191, 192, 192, 192}); },
                        "",
                        "The image data is corrupt (libtiff: \"Wrong \"StripByteCounts\" field, ignoring and "
                        "calculating from imagelength\"; warnings: 1)",
                        true, "Wrong \"StripByteCounts\" field, ignoring and calculating from imagelength"},
        StripLayoutCase{"last_strip_one_byte_short", [](StripLayoutTiff& t) { t.set(279, {192, 192, 192, 191}); },
                        "Damaged file! The strip 3 holds 191 bytes of the 192 its rows take.", "", false,
                        "Not enough data"},
        StripLayoutCase{"last_tile_one_byte_short",
                        [](StripLayoutTiff& t) {
                            t.width = t.height = 32;
                            t.tile = 16;
                            t.layout();
                            t.set(325, {768, 768, 768, 767});
                        },
                        "Damaged file! The tile 3 holds 767 bytes of the 768 its samples take.", "", false,
                        "Not enough data"},
        // the samples taken for planes: the first plane's strips hold
        // more than their rows, the others' none
        StripLayoutCase{"planar_separate", [](StripLayoutTiff& t) { t.set(284, {2}); },
                        "Damaged file! The strip 4 holds 0 bytes of the 64 its rows take.", "", false,
                        "Incorrect count for \"StripOffsets\"; tag ignored"},
        // strips of fewer rows than RowsPerStrip says, more strips than stored
        StripLayoutCase{"rows_per_strip_3", [](StripLayoutTiff& t) { t.set(278, {3}); },
                        "Damaged file! The strip 4 holds 0 bytes of the 144 its rows take.", "", false,
                        "Incorrect count for \"StripOffsets\"; tag ignored"},
        StripLayoutCase{"rows_per_strip_5", [](StripLayoutTiff& t) { t.set(278, {5}); },
                        "Damaged file! The strip 0 holds 192 bytes of the 240 its rows take.", "", false,
                        "Not enough data"},
        StripLayoutCase{"rows_per_strip_8", [](StripLayoutTiff& t) { t.set(278, {8}); },
                        "Damaged file! The strip 0 holds 192 bytes of the 384 its rows take.", "", false,
                        "Not enough data"},
        StripLayoutCase{"image_length_20", [](StripLayoutTiff& t) { t.set(257, {20}); },
                        "Damaged file! The strip 4 holds 0 bytes of the 192 its rows take.", "", false,
                        "Incorrect count for \"StripOffsets\"; tag ignored"},
        // the last strip shorter by its missing rows, one row too few
        StripLayoutCase{"image_length_15", [](StripLayoutTiff& t) { t.set(257, {15}); }, "", "", true, ""},
        // a strip more than the size takes: its rows are left out, where
        // libtiff says nothing
        StripLayoutCase{"image_length_12", [](StripLayoutTiff& t) { t.set(257, {12}); }, "",
                        "The image data is corrupt (the directory stores 4 strips where its size takes 3; "
                        "warnings: 1)",
                        true, ""},
        StripLayoutCase{"image_length_16_of_20_rows",
                        [](StripLayoutTiff& t) {
                            t.height = 20;
                            t.layout();
                            t.set(257, {16});
                        },
                        "",
                        "The image data is corrupt (the directory stores 5 strips where its size takes 4; "
                        "warnings: 1)",
                        true, ""},
        StripLayoutCase{"tiles_beyond_image_length",
                        [](StripLayoutTiff& t) {
                            t.width = t.height = 32;
                            t.tile = 16;
                            t.layout();
                            t.set(257, {16});
                        },
                        "",
                        "The image data is corrupt (the directory stores 4 tiles where its size takes 2; "
                        "warnings: 1)",
                        true, ""},
        // a single strip of more rows than the image: one strip either way
        StripLayoutCase{"single_strip_of_more_rows",
                        [](StripLayoutTiff& t) {
                            t.rows = 16;
                            t.layout();
                            t.set(257, {12});
                        },
                        "", "", true, ""},
        // one strip without StripByteCounts: libtiff takes its size from the
        // image's
        StripLayoutCase{"single_strip_byte_counts_missing",
                        [](StripLayoutTiff& t) {
                            t.rows = 16;
                            t.layout();
                            t.drop(279);
                        },
                        "",
                        "The image data is corrupt (libtiff: \"TIFF directory is missing required "
                        "\"StripByteCounts\" field, calculating from imagelength\"; warnings: 1)",
                        true, "missing required \"StripByteCounts\" field, calculating from imagelength"},
        StripLayoutCase{"single_strip_byte_count_beyond_file",
                        [](StripLayoutTiff& t) {
                            t.rows = 16;
                            t.layout();
                            t.set(279, {100000});
                        },
                        "",
                        "The image data is corrupt (libtiff: \"Bogus \"StripByteCounts\" field, ignoring and "
                        "calculating from imagelength\"; warnings: 1)",
                        true, "Bogus \"StripByteCounts\" field, ignoring and calculating from imagelength"},
        // four samples of RGB without ExtraSamples: libtiff takes the fourth
        // for an extra sample
        StripLayoutCase{"samples_without_extra_samples",
                        [](StripLayoutTiff& t) {
                            t.spp = 4;
                            t.layout();
                        },
                        "",
                        "The image data is corrupt (libtiff: \"Sum of Photometric type-related color channels and "
                        "ExtraSamples doesn't match SamplesPerPixel. Defining non-color channels as "
                        "ExtraSamples.\"; warnings: 1)",
                        true, "Defining non-color channels as ExtraSamples"},
        // a tag libtiff drops or mends that no pixel needs: said by libtiff
        // only (the metadata are the program's own tag reader's)
        StripLayoutCase{"thresholding_of_two_values", [](StripLayoutTiff& t) { t.add(263, 3, {1, 1}); }, "", "", true,
                        "Threshholding"},
        StripLayoutCase{"date_time_not_nul_terminated", [](StripLayoutTiff& t) { t.add(306, 4, {7, 8}); }, "", "",
                        true, "ASCII value for tag \"DateTime\" does not end in null byte"},
        // a damaged second directory leaves the first one's pixels as they are
        StripLayoutCase{"damaged_second_directory",
                        [](StripLayoutTiff& t) {
                            t.second = t.entries;
                            t.find(273, t.second)->values = kOneShort;
                        },
                        "", "", true, "Incorrect count for \"StripOffsets\"; tag ignored"}),
    [](const ::testing::TestParamInfo<StripLayoutCase>& info) { return std::string(info.param.name); });

// The refusals are translated in every catalogue.
TEST(TiffStripLayoutTexts, AreInEveryCatalogue)
{
    expectInEveryCatalogue({QStringLiteral("The strip %1 holds %2 bytes of the %3 its rows take."),
                            QStringLiteral("The tile %1 holds %2 bytes of the %3 its samples take."),
                            QStringLiteral("The image data is corrupt (%1; warnings: %2)"),
                            QStringLiteral("the directory stores %1 strips where its size takes %2"),
                            QStringLiteral("the directory stores %1 tiles where its size takes %2")});
}

// A transparency mask (the second directory, of the picture's size) whose
// directory libtiff mends is left out, as one that cannot be read is; one
// whose strips hold too few bytes too. The sound one is read, also beside a
// picture whose own directory libtiff mends.
TEST(TiffStripLayoutMask, MaskOfAMendedDirectoryIsLeftOut)
{
    struct {
        const char* name;
        std::function<void(StripLayoutTiff&)> damage; // of the mask's directory
        bool loaded;
    } cases[] = {
        {"sound", [](StripLayoutTiff&) {}, true},
        // the picture's directory mended, the mask's sound
        {"picture's offsets one short", [](StripLayoutTiff& t) { t.set(273, kOneShort); }, true},
        {"offsets one short", [](StripLayoutTiff& t) { t.find(273, t.second)->values = kOneShort; }, false},
        {"byte counts one short", [](StripLayoutTiff& t) { t.find(279, t.second)->values = {64, 64, 64}; }, false},
        {"last byte count one byte short",
         [](StripLayoutTiff& t) { t.find(279, t.second)->values = {64, 64, 64, 63}; }, false},
    };
    std::unique_ptr<QTemporaryDir> dir(workDir());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StripLayoutTiff tiff;
        tiff.spp = 1;
        tiff.layout();
        tiff.second = tiff.entries;
        tiff.find(262, tiff.second)->values = {4}; // transparency mask
        tiff.second.insert(tiff.second.begin(), StripLayoutTiff::Entry{254, 4, {4}});
        c.damage(tiff);
        const QString path = dir->filePath(QStringLiteral("mask.tif"));
        {
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(tiff.bytes());
        }
        FileFormatTiff format;
        QFile file(path);
        SharedPtr<DataStorage::DataChannel> mask(
            new DataStorage::DataChannel(ISize(16, 16), DataStorage::ChannelType_u8));
        EXPECT_EQ(format.LoadMask(&file, mask), c.loaded);
        if (!c.loaded)
            continue;
        std::vector<unsigned char> got(256);
        DataStorage::getData(*mask, IRect(0, 0, 16, 16), got.data(), 16u);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                ASSERT_EQ(got[std::size_t(y * 16 + x)], StripLayoutTiff::sample(unsigned(x), unsigned(y), 0))
                    << x << "," << y;
    }
}

} // namespace
