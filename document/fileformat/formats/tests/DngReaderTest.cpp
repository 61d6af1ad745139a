// The DNG reader against generated files: every layout and codec decodes
// to the generator's own mosaic sample for sample, and to what dcraw and
// LibRaw read from the same files; damaged files are refused clearly.

#include "document/fileformat/formats/dng/DngFileStruct.h"
#include "document/fileformat/formats/dng/FileFormatDng.h"
#include "document/fileformat/formats/tests/DngWriter.h"
#include "document/fileformat/formats/tests/Tools.h"
#include "document/fileformat/raw/RawPlaneVariant.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstring>
#include <random>

using namespace FormatTests;
using DngTesting::DngOptions;
using DngTesting::DngWriter;

namespace {

// Fixed paths, not looked up in PATH. Only MosaicsEqualDcrawAndLibRaw runs these programs, and it
// asserts that both are there first.
const char* const kDcrawProgram = "/usr/bin/dcraw";                  // dcraw
const char* const kUnprocessed = "/usr/bin/unprocessed_raw";  // libraw-bin

// A mosaic with structure and noise over the whole range of `bits`.
std::vector<std::uint16_t> testSamples(const DngOptions& o, unsigned seed)
{
    // A fixed seed per caller makes the noise the same from run to run, so a reported sample index
    // can be looked up again.
    std::mt19937 g(seed);
    // The largest code of the bit depth, such as 4095 for 12 bits and 65535 for 16.
    const int top = (1 << o.bits) - 1;
    std::uniform_int_distribution<int> noise(0, top);
    // Samples lie row by row with the channels of a pixel side by side; activeArea and decode use
    // the same order.
    std::vector<std::uint16_t> s(std::size_t(o.width) * o.height * o.samplesPerPixel);
    for (int y = 0; y < o.height; ++y)
        for (int x = 0; x < o.width; ++x)
            for (int c = 0; c < o.samplesPerPixel; ++c) {
                // The factor stretches the small x and y steps over the code range, and the modulo
                // wraps it into a sawtooth. With 12 bits the factor is 4095 / 255 + 1 = 17: x = 1
                // in row 0 gives 97 * 17 = 1649, and x = 3 gives 4947, which wraps to 851.
                int v = ((x * 97 + y * 31 + c * 1000) * (top / 255 + 1)) % (top + 1);
                // One column in eleven of a row takes noise instead: columns 0, 11, 22 in row 0,
                // and others in the next row because y shifts the sum. These jumps give a
                // predictor large differences to code, which the smooth ramp alone has fewer of.
                if ((x * 7 + y) % 11 == 0)
                    v = noise(g);
                s[(std::size_t(y) * o.width + x) * o.samplesPerPixel + c] = std::uint16_t(v);
            }
    return s;
}

// Writes one generated file and returns its path. The check is an EXPECT because gtest's ASSERT
// macros need a function returning void. The QFile closes as it goes out of scope, so the bytes
// are on disk before a caller or an outside program opens the path.
QString writeFile(const QString& dir, const QString& name, const std::vector<unsigned char>& bytes)
{
    const QString path = dir + "/" + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    return path;
}

// The active area of the stored samples.
std::vector<std::uint16_t> activeArea(const std::vector<std::uint16_t>& s, const DngOptions& o)
{
    // The order is top, left, bottom, right, with bottom and right just outside the area. {2, 4,
    // 46, 60} therefore keeps 44 rows of 56 samples. An empty list means the whole stored image.
    const int top = o.activeArea.empty() ? 0 : o.activeArea[0], left = o.activeArea.empty() ? 0 : o.activeArea[1];
    const int bottom = o.activeArea.empty() ? o.height : o.activeArea[2];
    const int right = o.activeArea.empty() ? o.width : o.activeArea[3];
    std::vector<std::uint16_t> out;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            for (int c = 0; c < o.samplesPerPixel; ++c)
                out.push_back(s[(std::size_t(y) * o.width + x) * o.samplesPerPixel + c]);
    return out;
}

// Our decoded active area: for a mosaic the one channel of each site.
std::vector<std::uint16_t> decode(const QString& path, DngFileStruct** keep = nullptr)
{
    // The reader works on a pointer to this file, so the file is declared first and outlives it.
    // The tags are read before the image, since size, layout and pattern come from them.
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    DngFileStruct dng(&f);
    PContainerNode root;
    EXPECT_TRUE(dng.ReadMetaData(root));
    PixelPlane plane;
    dng.ReadImage(plane, nullptr);
    // The order of these lists matters: the number SensorColor gives for a site is used below as
    // an index into `ids`. For four colours, index 0 is green, 1 cyan, 2 magenta and 3 yellow, so
    // reordering a list would pick the wrong channel.
    const int colours = dng.PlaneColours();
    std::vector<DataStorage::Channel> ids;
    if (colours == 1)
        ids = {DataStorage::chGray};
    else if (colours == 4)
        ids = {DataStorage::chGreen, DataStorage::chCyan, DataStorage::chMagenta, DataStorage::chYellow};
    else
        ids = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue};
    // Two bytes per sample, with the channels of a pixel side by side in the order of `ids`. The
    // bytes are copied into 16-bit values rather than cast, which avoids aliasing and alignment
    // trouble.
    const std::vector<std::uint8_t> bytes = samples(plane, ids, 2);
    std::vector<std::uint16_t> v(bytes.size() / 2);
    std::memcpy(v.data(), bytes.data(), bytes.size());
    // Other mosaic types go back as they are, with all channels of each pixel, which is how
    // activeArea lays out files of several samples per pixel.
    if (dng.MosaicType != 5 && dng.MosaicType != 1)
        return v;
    // From here the plane holds n values per site, of which one was measured. The result has one
    // value per site, so it is n times shorter.
    const std::size_t n = ids.size();
    std::vector<std::uint16_t> mosaic(v.size() / n);
    const SensorColor colour(dng.CFAPattern);
    for (int y = 0; y < plane.height(); ++y)
        for (int x = 0; x < plane.width(); ++x) {
            // x and y count from the corner of the decoded plane, so the pattern's phase is that
            // of the active area and not of the stored margins. With three channels and colour 1
            // at site 10, the value taken is v[31], while v[30] and v[32] must be 0.
            const std::size_t i = std::size_t(y) * plane.width() + x;
            mosaic[i] = v[i * n + colour(unsigned(x), unsigned(y))];
            // The other channels of a site are empty.
            for (std::size_t k = 0; k < n; ++k)
                if (int(k) != colour(unsigned(x), unsigned(y))) {
                    // A sample put into a second channel, or a pattern out of phase, shows up here
                    // even where the picked values happen to agree.
                    EXPECT_EQ(v[i * n + k], 0);
                }
        }
    (void)keep;
    // One value per site in row order, ready to compare with activeArea.
    return mosaic;
}

// Turns the body of a PNM picture into 16-bit values. Samples of two bytes are stored high byte
// first, so 0x12 0x34 becomes 0x1234. The casts to unsigned char are needed because a plain char
// may be signed, and a byte such as 0x90 would then spread ones over the upper bits. Pictures of
// one byte per sample do not fit this function.
std::vector<std::uint16_t> pnmSamples(const Pnm& p)
{
    std::vector<std::uint16_t> v(std::size_t(p.data.size()) / 2);
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = std::uint16_t((static_cast<unsigned char>(p.data[int(2 * i)]) << 8) |
                             static_cast<unsigned char>(p.data[int(2 * i + 1)]));
    return v;
}

// A complementary four-colour camera: rows of green and magenta, then
// cyan and yellow (TIFF/EP codes 1, 4 / 3, 5).
void gcmyCamera(DngOptions& o)
{
    // The three settings belong together: four distinct colours in the pattern need a matrix of
    // four rows by three (12 numbers) and a neutral of four entries, one per colour.
    o.cfa = {1, 4, 3, 5};
    o.colorMatrix1 = {0.2, 0.8, 0.1, -0.3, 0.9, 0.6, 0.7, 0.3, 0.5, 0.5, 0.9, -0.2};
    o.asShotNeutral = {0.6, 0.9, 1.0, 0.8};
}

// A layout to generate and what outside programs can do with it. With `referencesRead` false the
// layout is still checked against the generator, but not against the tools. `dcrawReads` is looked
// at only when `referencesRead` is true.
struct LayoutCase {
    const char* name;
    DngOptions o;
    bool referencesRead; // LibRaw reads the layout right
    bool dcrawReads = true; // and dcraw too
};

// The list shared by the generator test and the reference test, so a layout added here is picked
// up by both. Names are shown in failure messages and should tell the cases apart.
std::vector<LayoutCase> layouts()
{
    std::vector<LayoutCase> cases;
    // Each case starts from fresh default options, so an edit states only how its layout differs
    // and nothing carries over from the case before.
    auto add = [&](const char* name, bool refs, auto edit) {
        DngOptions o;
        edit(o);
        cases.push_back({name, o, refs});
        // Neither reference decodes PackBits DNG files.
        cases.back().dcrawReads = refs && o.compression != 32773;
    };
    add("uncompressed 16-bit LE", true, [](DngOptions&) {});
    add("uncompressed 16-bit BE", true, [](DngOptions& o) { o.bigEndian = true; });
    add("uncompressed 8-bit", true, [](DngOptions& o) { o.bits = 8; o.linearization = {}; });
    add("uncompressed 10-bit", true, [](DngOptions& o) { o.bits = 10; });
    add("uncompressed 12-bit BE", true, [](DngOptions& o) { o.bits = 12; o.bigEndian = true; });
    add("uncompressed 14-bit", true, [](DngOptions& o) { o.bits = 14; });
    // 61 samples of 12 bits are 732 bits, or 91.5 bytes. TIFF rows start on a byte boundary, so
    // half a byte of padding ends each row; a reader that ran the bits on would go wrong from the
    // second row.
    add("uncompressed 12-bit odd width", true, [](DngOptions& o) { o.bits = 12; o.width = 61; });
    add("uncompressed strips of 7 rows", true, [](DngOptions& o) { o.rowsPerStrip = 7; });
    // One strip of many rows is decoded in runs of 64 rows.
    add("uncompressed 10-bit, one strip of 150 rows", true, [](DngOptions& o) { o.bits = 10; o.width = 37; o.height = 150; });
    // 230 rows make strips of 100, 100 and 30 rows, so both a strip longer than one run of 64 rows
    // and a short last strip are covered.
    add("uncompressed 16-bit BE, strips of 100 rows", true, [](DngOptions& o) { o.bigEndian = true; o.height = 230; o.rowsPerStrip = 100; });
    // 70 x 40 needs three tiles across and three down. The right ones hold 6 image columns of 32
    // and the bottom ones 8 rows of 16; the rest is padding that must not reach the picture.
    add("uncompressed tiles", false, [](DngOptions& o) { o.tileWidth = 32; o.tileLength = 16; o.width = 70; o.height = 40; });
    add("PackBits 16-bit", false, [](DngOptions& o) { o.compression = 32773; });
    add("PackBits 8-bit BE", false, [](DngOptions& o) { o.compression = 32773; o.bits = 8; o.bigEndian = true; });
    add("lossless JPEG one strip", true, [](DngOptions& o) { o.compression = 7; o.bits = 14; });
    add("lossless JPEG predictor 6", true, [](DngOptions& o) { o.compression = 7; o.bits = 12; o.ljPredictor = 6; });
    // 80 x 50 gives three by two tiles, with 16 columns used in the right ones and 18 rows in the
    // bottom ones, so the padding at the edges passes through the JPEG decoder as well.
    add("lossless JPEG tiles, two components", true, [](DngOptions& o) {
        o.compression = 7; o.tileWidth = 32; o.tileLength = 32; o.ljComponents = 2; o.width = 80; o.height = 50; });
    add("lossless JPEG several strips", false, [](DngOptions& o) { o.compression = 7; o.rowsPerStrip = 16; });
    // 44 rows of 56 samples are left. dcraw's output is compared with this part, LibRaw's with the
    // whole stored image.
    add("active area and margins", true, [](DngOptions& o) { o.activeArea = {2, 4, 46, 60}; });
    // Besides the second directory, the pattern starts with green instead of red, so a reader that
    // assumed red at the first site would fail.
    add("raw in a sub-IFD", true, [](DngOptions& o) { o.subIfd = true; o.cfa = {1, 0, 2, 1}; });
    // Three samples per pixel and no pattern to apply, so decode hands back all the channels
    // interleaved.
    add("linear RGB", false, [](DngOptions& o) { o.samplesPerPixel = 3; o.width = 40; o.height = 30; });
    add("grey without colour matrix", false, [](DngOptions& o) { o.noColorMatrix = true; });
    add("four colours (green, magenta / cyan, yellow)", true, [](DngOptions& o) { gcmyCamera(o); });
    return cases;
}

} // namespace

// The check that needs no outside program: generate, write, decode, and compare with the active
// part of what was generated.
TEST(DngReader, EveryLayoutDecodesToTheGeneratorsMosaic)
{
    // The temporary directory and the files in it are removed when this pointer goes out of scope,
    // also when an ASSERT leaves the test early.
    std::unique_ptr<QTemporaryDir> dir(workDir());
    int k = 0;
    for (const LayoutCase& c : layouts()) {
        // The counter is both the seed and the number in the file name, so each layout has its own
        // noise and its own file.
        const std::vector<std::uint16_t> s = testSamples(c.o, unsigned(++k));
        const QString path = writeFile(dir->path(), QString("layout%1.dng").arg(k), DngWriter::write(s, c.o));
        const std::vector<std::uint16_t> ours = decode(path);
        const std::vector<std::uint16_t> expected = activeArea(s, c.o);
        // The sizes are asserted first because the loop indexes both vectors by the length of one.
        // Inside the loop an ASSERT stops at the first difference instead of printing thousands.
        ASSERT_EQ(ours.size(), expected.size()) << c.name;
        for (std::size_t i = 0; i < ours.size(); ++i)
            ASSERT_EQ(ours[i], expected[i]) << c.name << " sample " << i;
    }
}

// Compares with two independent decoders, so that a mistake shared by the writer and the reader
// would still be noticed.
TEST(DngReader, MosaicsEqualDcrawAndLibRaw)
{
    // A missing program fails the test; it is not passed over silently.
    ASSERT_TRUE(toolsPresent({kDcrawProgram, kUnprocessed}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    // Starting at 100 gives other seeds than the test above, so the layouts are also tried with
    // different noise.
    int k = 100;
    for (const LayoutCase& c : layouts()) {
        if (!c.referencesRead)
            continue;
        const std::vector<std::uint16_t> s = testSamples(c.o, unsigned(++k));
        const QString path = writeFile(dir->path(), QString("ref%1.dng").arg(k), DngWriter::write(s, c.o));
        const std::vector<std::uint16_t> ours = decode(path);
        bool ok = false;
        // dcraw: the active area, no black subtraction, no turn.
        if (c.dcrawReads) {
        // -D writes the raw values unscaled, -4 makes them 16 bits wide as pnmSamples needs, -t 0
        // keeps the stored orientation, and -c sends the picture to standard output, which is what
        // runTool returns.
        const Pnm d = parsePnm(runTool(kDcrawProgram, {"-D", "-4", "-t", "0", "-c", path}, &ok));
        ASSERT_TRUE(ok) << c.name;
        const std::vector<std::uint16_t> theirs = pnmSamples(d);
        ASSERT_EQ(theirs.size(), ours.size()) << c.name << " dcraw " << d.width << "x" << d.height;
        for (std::size_t i = 0; i < ours.size(); ++i)
            ASSERT_EQ(ours[i], theirs[i]) << c.name << " dcraw sample " << i;
        }
        // LibRaw: the whole stored image.
        runTool(kUnprocessed, {path}, &ok, dir->path());
        ASSERT_TRUE(ok) << c.name;
        // This program writes its picture to a file named after the input with .pgm added, so the
        // result is read from disk and not from the tool's output.
        QFile out(path + ".pgm");
        ASSERT_TRUE(out.open(QIODevice::ReadOnly)) << c.name;
        const Pnm l = parsePnm(out.readAll());
        const std::vector<std::uint16_t> whole = pnmSamples(l);
        // Compared with the generated samples and not with `ours`, since this output includes the
        // margins that decode leaves out.
        ASSERT_EQ(whole.size(), s.size()) << c.name << " LibRaw " << l.width << "x" << l.height;
        for (std::size_t i = 0; i < s.size(); ++i)
            ASSERT_EQ(whole[i], s[i]) << c.name << " LibRaw sample " << i;
    }
}

namespace {
// The outcome of one load, copied out so that it can be examined after the format object and its
// buffer are gone.
struct DngLoaded {
    bool ok = false;
    QString error;
    int width = 0, height = 0;
    QStringList warnings;
};

// Runs the full path of FileFormatDng, from bytes to the developed picture, where decode stops at
// the raw samples. The error and warnings are read after LoadPlane, from the same object. The
// metadata pointer stays null, so no metadata object is offered to the load.
DngLoaded loadDng(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    FileFormatDng format;
    PixelPlane plane;
    PixelPlane::ProfilePtr profile;
    shared_ptr<MetaData> metadata;
    DngLoaded r;
    r.ok = format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr);
    r.error = format.ErrorText();
    r.warnings = format.LoadWarnings();
    r.width = plane.width();
    r.height = plane.height();
    return r;
}

// QByteArray copies the bytes here, so passing a temporary vector straight from the writer is
// fine.
QByteArray bytesOf(const std::vector<unsigned char>& v) { return QByteArray(reinterpret_cast<const char*>(v.data()), int(v.size())); }
} // namespace

TEST(DngReader, LoadsAndRefusesDamagedFiles)
{
    // The undamaged file is loaded first: only if it is accepted can the refusals below be put
    // down to the edits.
    DngOptions base;
    base.width = 40;
    base.height = 32;
    const std::vector<std::uint16_t> s = testSamples(base, 7);
    const QByteArray good = bytesOf(DngWriter::write(s, base));
    const DngLoaded fine = loadDng(good);
    ASSERT_TRUE(fine.ok) << fine.error.toStdString();
    EXPECT_EQ(fine.width, 40);
    EXPECT_EQ(fine.height, 32);

    const QString damaged = QStringLiteral("Damaged file!");
    // Each row damages one aspect of the sound file. `overrides` is keyed by TIFF tag number and
    // replaces the values written for that tag, while the samples stay those of the 40 x 32 image.
    // The offset 0x7FFFFF00 is the 2147483392 quoted in the first message. An empty value list
    // leaves the tag without values, which is a different error from a value of 0.
    const struct {
        const char* name;
        std::function<void(DngOptions&)> edit;
        QString error; // empty: any message
    } cases[] = {
        // Sensor data past the end of the file: the file ends before the
        // image is complete (as a cut file, whose data a camera writes last);
        // data that begin past it are named by their offset.
        {"strip beyond the file", [](DngOptions& o) { o.overrides[273] = {0x7FFFFF00u}; },
         QStringLiteral("Damaged file! The tag StripOffsets points at 2147483392, past the end of the file of %1 bytes.")},
        {"byte count beyond the file", [](DngOptions& o) { o.overrides[279] = {0x7FFFFF00u}; },
         QStringLiteral("Read error!")},
        {"a strip of no bytes", [](DngOptions& o) { o.overrides[279] = {0}; },
         damaged + QStringLiteral(" The tag StripByteCounts holds 0, outside 1 to 4294967295.")},
        {"no strip byte counts", [](DngOptions& o) { o.overrides[279] = {}; },
         QStringLiteral("Damaged file! The tag StripByteCounts has no values.")},
        {"short strip", [](DngOptions& o) { o.overrides[279] = {100}; }, QStringLiteral("Read error!")},
        {"width beyond 65535", [](DngOptions& o) { o.overrides[256] = {70000}; },
         damaged + QStringLiteral(" The tag ImageWidth holds 70000, outside 1 to 65535.")},
        {"width 65536", [](DngOptions& o) { o.overrides[256] = {65536}; },
         damaged + QStringLiteral(" The tag ImageWidth holds 65536, outside 1 to 65535.")},
        {"height 65536", [](DngOptions& o) { o.overrides[257] = {65536}; },
         damaged + QStringLiteral(" The tag ImageLength holds 65536, outside 1 to 65535.")},
        {"zero height", [](DngOptions& o) { o.overrides[257] = {0}; },
         damaged + QStringLiteral(" The tag ImageLength holds 0, outside 1 to 65535.")},
        {"Deflate", [](DngOptions& o) { o.overrides[259] = {8}; }, QStringLiteral("Unsupported compression: Deflate")},
        {"VC-5", [](DngOptions& o) { o.overrides[259] = {9}; }, QStringLiteral("Unsupported compression: 9")},
        {"32-bit samples", [](DngOptions& o) { o.overrides[258] = {32}; }, QStringLiteral("Unsupported bit depth: 32")},
        {"0-bit samples", [](DngOptions& o) { o.overrides[258] = {0}; }, damaged + QStringLiteral(" The tag BitsPerSample cannot be used (it holds 0, outside 1 to 65535).")},
        {"17-bit samples", [](DngOptions& o) { o.overrides[258] = {17}; }, QStringLiteral("Unsupported bit depth: 17")},
        {"16001-bit samples", [](DngOptions& o) { o.overrides[258] = {16001}; },
         QStringLiteral("Unsupported bit depth: 16001")},
        {"65535-bit samples", [](DngOptions& o) { o.overrides[258] = {65535}; },
         QStringLiteral("Unsupported bit depth: 65535")},
        {"float samples", [](DngOptions& o) { o.overrides[339] = {3}; }, QStringLiteral("Unsupported bit depth!")},
        {"short pattern", [](DngOptions& o) { o.cfaBytes = {0, 1, 2}; },
         QStringLiteral("Damaged file! The tag CFAPattern has 3 values where 4 are needed.")},
        {"pattern without blue", [](DngOptions& o) { o.cfaBytes = {0, 1, 1, 0}; }, QString()},
        {"active area outside", [](DngOptions& o) { o.overrides[50829] = {0, 0, 40, 50}; }, damaged +
         QStringLiteral(" The tag ActiveArea holds 0, 0, 40, 50, which does not lie inside the image of %1 x %2.")},
        {"active area upside down", [](DngOptions& o) { o.overrides[50829] = {20, 0, 10, 40}; }, damaged +
         QStringLiteral(" The tag ActiveArea holds 20, 0, 10, 40, which does not lie inside the image of %1 x %2.")},
        {"lossless JPEG cut short", [](DngOptions& o) { o.compression = 7; o.overrides[279] = {200}; },
         QStringLiteral("Read error!")},
        {"JPEG frame wider than its tile", [](DngOptions& o) { o.compression = 7; o.tileWidth = 16; o.tileLength = 16; o.overrides[322] = {8}; },
         QString()},
        {"five samples per pixel", [](DngOptions& o) { o.overrides[277] = {5}; }, QString()},
        {"tiles of a huge size", [](DngOptions& o) { o.tileWidth = 16; o.tileLength = 16; o.overrides[322] = {65536}; o.overrides[323] = {65536}; }, damaged},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case, so that the damage of one does not add to the next.
        DngOptions o = base;
        c.edit(o);
        const QByteArray bytes = bytesOf(DngWriter::write(s, o));
        const DngLoaded r = loadDng(bytes);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_FALSE(r.error.isEmpty()) << c.name;
        // (%1 x %2: the image's 40 x 32; %1 alone: the file's size.)
        QString want = c.error;
        // The test for %2 has to come first, because messages with %2 also contain %1 and would
        // otherwise get the file size as their width. arg() fills the lowest marker left, so
        // arg(40).arg(32) puts 40 in %1 and 32 in %2.
        if (want.contains(QLatin1String("%2")))
            want = want.arg(40).arg(32);
        else if (want.contains(QLatin1String("%1")))
            want = want.arg(bytes.size());
        // An empty expectation asks only for a refusal with some message; any other text must
        // match in full, so the bare "Damaged file!" does not accept a longer message.
        if (!want.isEmpty()) {
            EXPECT_EQ(r.error, want) << c.name << ": " << r.error.toStdString();
        }
    }
    // Cut anywhere: refused, never a crash or a picture of made-up samples.
    // (The last four bytes are the empty next-directory link.)
    for (int cut = 8; cut < good.size() - 4; cut += std::max(1, good.size() / 37)) {
        // Cuts start behind the 8 bytes of the TIFF header and move on by a 37th of the file,
        // which spreads them over samples and directories. The lower bound of 1 on the step keeps
        // the loop moving for a very small file.
        const DngLoaded r = loadDng(good.left(cut));
        EXPECT_FALSE(r.ok) << "cut at " << cut;
        EXPECT_FALSE(r.error.isEmpty()) << "cut at " << cut;
    }
    // A plain TIFF (no DNGVersion) is not this format.
    QBuffer plain;
    QByteArray tiff = good;
    const int at = tiff.indexOf(QByteArray("\x12\xc6", 2)); // tag 50706, little endian
    ASSERT_GT(at, 0);
    // Little-endian 0x13 0xC6 is tag 50707, so the directory keeps its length and structure and
    // just the version tag is gone.
    tiff[at] = 0x13;
    plain.setData(tiff);
    FileFormatDng format;
    EXPECT_FALSE(format.CanLoadFile(&plain));
    EXPECT_EQ(format.ErrorText(), QStringLiteral("Bad File Format"));
}

TEST(DngReader, RefusesTheVc5FileCleanly)
{
    // The directory comes from a macro that must expand to a string literal, as it is joined with
    // the rest of the path at compile time.
    QFile f(QStringLiteral(CORVANTA_TEST_DATA "/dng/GoPro_Hero7Black_GOPR8513.GPR"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const DngLoaded r = loadDng(f.readAll());
    EXPECT_FALSE(r.ok);
    // The same text as the VC-5 row of the damage table, here from a camera file instead of an
    // overridden tag.
    EXPECT_EQ(r.error, QStringLiteral("Unsupported compression: 9"));
}

TEST(DngReader, MutatedFilesLoadOrFailCleanly)
{
    // Bytes of valid files changed at random (directories, tags, data):
    // each load either gives a picture of the file's size or fails with a
    // message; none crashes or hangs.
    std::mt19937 g(5);
    // Both passes draw from the one generator, so the mutations of the second depend on how many
    // numbers the first used. Changing the rounds or the list changes them too.
    for (int compression : {1, 7}) {
        DngOptions o;
        o.width = 36;
        o.height = 24;
        o.compression = compression;
        // 36 x 24 in tiles of 16 gives three by two, so changed bytes can hit tile offsets, tile
        // sizes and separate JPEG streams.
        if (compression == 7) {
            o.tileWidth = 16;
            o.tileLength = 16;
        }
        const QByteArray good = bytesOf(DngWriter::write(testSamples(o, 3), o));
        // Both ends of these ranges are included: `at` reaches the last byte, and `count` gives
        // one to eight changes a round.
        std::uniform_int_distribution<int> at(0, good.size() - 1), value(0, 255), count(1, 8);
        for (int round = 0; round < 300; ++round) {
            QByteArray bad = good;
            // Mostly the directories at the end of the file.
            for (int k = count(g); k > 0; --k) {
                // Odd rounds change a byte anywhere, even rounds one of the last 400. The
                // remainder is at most the drawn number, so the index cannot fall below 0 even in
                // a file shorter than 400 bytes.
                const int i = round % 2 ? at(g) : good.size() - 1 - at(g) % 400;
                bad[i] = char(value(g));
            }
            const DngLoaded r = loadDng(bad);
            // Success is allowed, since a change may hit only sample data or write the value
            // already there. The size is not compared with 36 x 24 because the changed byte may be
            // in a size tag.
            if (r.ok) {
                EXPECT_GT(r.width, 0);
                EXPECT_GT(r.height, 0);
            } else {
                EXPECT_FALSE(r.error.isEmpty()) << round;
            }
        }
    }
}

// The fuzz target's seeds are whole files the reader develops, so that
// fuzzing starts past the directory checks in every layout and codec; as
// sound files of every layout, none of them is warned about (the warnings
// on extreme levels and colours stay quiet on them).
TEST(DngReader, FuzzSeedsLoad)
{
    const QFileInfoList seeds = QDir(QStringLiteral(CORVANTA_SOURCE_DIR "/document/fileformat/formats/dng/fuzz/corpus"))
                                    .entryInfoList({QStringLiteral("seed-*.dng")}, QDir::Files);
    // Without a lower bound, a moved or empty directory would give no files and the loop would
    // pass without testing anything.
    ASSERT_GE(seeds.size(), 15);
    for (const QFileInfo& f : seeds) {
        QFile file(f.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const DngLoaded r = loadDng(file.readAll());
        EXPECT_TRUE(r.ok) << f.fileName().toStdString() << ": " << r.error.toStdString();
        EXPECT_GT(r.width, 0) << f.fileName().toStdString();
        EXPECT_TRUE(r.warnings.isEmpty()) << f.fileName().toStdString() << ": "
                                          << r.warnings.join('\n').toStdString();
    }
}

// A grey DNG (no colour matrix) develops as one grey plane: red, green and
// blue equal, brighter where the samples are, with or without an as-shot
// neutral of its one plane (neither names a white point).
TEST(DngReader, GreyFilesDevelop)
{
    // The four combinations of neutral and bit depth go through the same checks, because the ramp
    // fills the code range of either depth.
    for (const bool withNeutral : {false, true}) {
        for (const int bits : {8, 16}) {
            DngOptions o;
            o.width = 24;
            o.height = 16;
            o.bits = bits;
            o.noColorMatrix = true;
            if (withNeutral)
                o.overrides[50728] = {1}; // AsShotNeutral, one entry
            // A ramp along x, the same on every row.
            std::vector<std::uint16_t> s(std::size_t(o.width) * o.height);
            // The ramp runs from 0 to the largest code. With 16 bits, x = 1 gives 65535 / 23 =
            // 2849 and x = 23 gives 65535; with 8 bits, x = 1 gives 11.
            const unsigned top = bits == 16 ? 65535u : 255u;
            for (int y = 0; y < o.height; ++y)
                for (int x = 0; x < o.width; ++x)
                    s[std::size_t(y) * o.width + x] = std::uint16_t(top * unsigned(x) / unsigned(o.width - 1));
            QBuffer buffer;
            buffer.setData(bytesOf(DngWriter::write(s, o)));
            buffer.open(QIODevice::ReadOnly);
            FileFormatDng format;
            PixelPlane plane;
            PixelPlane::ProfilePtr profile;
            shared_ptr<MetaData> metadata;
            ASSERT_TRUE(format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr))
                << bits << " bits, neutral " << withNeutral << ": " << format.ErrorText().toStdString();
            ASSERT_EQ(plane.width(), o.width);
            ASSERT_EQ(plane.height(), o.height);
            const std::vector<std::uint8_t> rgb =
                samples(plane, {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue}, 2);
            // Finds a channel's value in the interleaved bytes: x = 1, y = 0, c = 2 is sample 5
            // and so starts at byte 10. `c` counts in the order of the list above: 0 red, 1 green,
            // 2 blue.
            auto at = [&](int x, int y, int c) {
                std::uint16_t v;
                std::memcpy(&v, rgb.data() + ((std::size_t(y) * o.width + x) * 3 + c) * 2, 2);
                return v;
            };
            for (int y = 0; y < o.height; ++y)
                for (int x = 0; x < o.width; ++x) {
                    EXPECT_EQ(at(x, y, 0), at(x, y, 1)) << x << "," << y;
                    EXPECT_EQ(at(x, y, 1), at(x, y, 2)) << x << "," << y;
                    // The first column has no left neighbour. Equal neighbours are accepted, as
                    // development may round or clip two codes to the same value.
                    if (x > 0) {
                        EXPECT_GE(at(x, y, 1), at(x - 1, y, 1)) << x << "," << y;
                    }
                }
            // Black has to stay exactly 0, while white only has to come near the top of the 16-bit
            // range. Together they rule out a flat picture, which would meet the comparisons
            // above.
            EXPECT_EQ(at(0, 0, 1), 0);
            EXPECT_GT(at(o.width - 1, 0, 1), 60000);
        }
    }
}

TEST(DngReader, KeepsTheLinearPictureOnlyWhenAsked)
{
    // With the raw-processing capability and a metadata object the
    // development keeps its linear float picture (opaque) under
    // "/TMP/FILTER_Raw" "rawData", with the parameters of a later
    // development; the developed picture is the same either way.
    DngOptions o;
    // Orientation 6 is a quarter turn, so width and height change places. That lets the size
    // checks below tell a turned picture from one left as stored.
    o.orientation = 6;
    const QByteArray bytes = bytesOf(DngWriter::write(testSamples(o, 7), o));
    // Keeps the picture and the metadata object of one load together, so that the loads can be
    // compared after their buffers are closed.
    struct Load {
        PixelPlane plane;
        shared_ptr<MetaData> metadata;
        bool ok = false;
    };
    // One load with each of the two conditions switched separately. A lambda that returns a value
    // cannot use ASSERT, so it notes the failure and the callers assert `ok` before they look
    // further.
    auto load = [&](bool capability, bool withMetadata) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        FileFormatDng format;
        // The capability is set before LoadPlane, which is the call it is meant to influence.
        if (capability)
            format.SetLoadingCapabilities(LoadCapabilities(lcRawProcessing));
        Load l;
        if (withMetadata)
            l.metadata = shared_ptr<MetaData>(new MetaData);
        PixelPlane::ProfilePtr profile;
        l.ok = format.LoadPlane(&buffer, l.plane, profile, l.metadata, nullptr, nullptr);
        EXPECT_TRUE(l.ok) << format.ErrorText().toStdString();
        return l;
    };
    // A missing section and a missing value both come back as an invalid QVariant, so the callers
    // need just the one isValid check.
    auto value = [](const shared_ptr<MetaData>& m, const char* name) {
        const shared_ptr<MetaDataSection>& s = m->GetSection("/TMP/FILTER_Raw");
        return s ? s->GetValue(name) : QVariant();
    };
    const std::vector<DataStorage::Channel> rgba = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue,
                                                     DataStorage::chAlpha};

    const Load kept = load(true, true);
    ASSERT_TRUE(kept.ok);
    // Asserted before the conversion, because an invalid QVariant would convert to a
    // default-constructed plane and the later checks would fail for a less clear reason.
    ASSERT_TRUE(value(kept.metadata, "rawData").isValid());
    const PixelPlane linear = value(kept.metadata, "rawData").value<PixelPlane>();
    // Turned like the developed picture, float, alpha 1.
    EXPECT_EQ(linear.width(), kept.plane.width());
    EXPECT_EQ(linear.height(), kept.plane.height());
    EXPECT_EQ(kept.plane.width(), o.height);
    EXPECT_EQ(linear.channelType(DataStorage::chRed), DataStorage::ChannelType_float);
    ASSERT_TRUE(linear.hasChannel(DataStorage::chAlpha));
    // Four bytes per sample this time, as the kept picture is float; the loops therefore step by 4
    // and report i / 4 as the sample.
    const std::vector<std::uint8_t> a = samples(linear, {DataStorage::chAlpha}, 4);
    for (std::size_t i = 0; i < a.size(); i += 4) {
        float v;
        std::memcpy(&v, a.data() + i, 4);
        ASSERT_EQ(v, 1.0f) << i / 4;
    }
    // The tone curve changed the developed picture, not the kept one: the
    // kept values are linear fractions of white, below the 16-bit codes.
    const std::vector<std::uint8_t> g = samples(linear, {DataStorage::chGreen}, 4);
    float largest = 0.0f;
    for (std::size_t i = 0; i < g.size(); i += 4) {
        float v;
        std::memcpy(&v, g.data() + i, 4);
        largest = std::max(largest, v);
    }
    // Loose bounds on purpose: the lower one rules out an empty picture, the upper one leaves room
    // for values above white but not for integer codes in the thousands.
    EXPECT_GT(largest, 0.1f);
    EXPECT_LT(largest, 4.0f);
    for (const char* name : {"ColorMatrix1", "ToneCurve", "Temperature1"})
        EXPECT_TRUE(value(kept.metadata, name).isValid()) << name;

    // A metadata object alone is not enough: neither the picture nor the parameters may be stored
    // without the capability.
    const Load plain = load(false, true);
    ASSERT_TRUE(plain.ok);
    EXPECT_FALSE(value(plain.metadata, "rawData").isValid());
    EXPECT_FALSE(value(plain.metadata, "ColorMatrix1").isValid());
    // Compared byte for byte with alpha included, so keeping the linear picture may not change the
    // developed one at all.
    EXPECT_EQ(samples(plain.plane, rgba, 2), samples(kept.plane, rgba, 2));

    // The capability without a metadata object develops the same picture.
    const Load bare = load(true, false);
    ASSERT_TRUE(bare.ok);
    EXPECT_EQ(samples(bare.plane, rgba, 2), samples(kept.plane, rgba, 2));
}
