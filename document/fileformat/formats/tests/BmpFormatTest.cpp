// BMP reading and writing against ImageMagick on files it writes at test
// time, hand-made run-length files, the row codecs' byte forms, and damaged
// files that must fail cleanly.

#include "document/fileformat/formats/bmp/BmpCodecs.h"
#include "document/fileformat/formats/bmp/BmpFileStruct.h"
#include "document/fileformat/formats/bmp/FileFormatBMP.h"
#include "document/fileformat/formats/bmp/fuzz/BmpFuzzBody.h"
#include "Tools.h"

#include "cmm/cProfile.h"
#include "document/fileformat/FileFormatManager.h"

#include <QDir>
#include <QFile>

#include <cstring>
#include <functional>

using namespace FormatTests;
using DataStorage::Channel;

namespace {

// QByteArray::fromHex skips characters that are not hex digits, so the byte strings below may be
// grouped with spaces without changing the bytes.
QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

// A file that cannot be opened gives an empty array, not a failure of its own. Callers catch that
// with their checks on the size, such as the 54 bytes BmpDecode asks for before it reads header
// fields.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The ASSERT macros return from the function they stand in and so need a void one. A failure here
// is recorded and ends writeAll, but the calling test goes on to its next line.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// memcpy allows `at` to be unaligned, as BMP fields at 10, 18 or 22 are. The bytes are taken in
// the machine's own order, so the result is the file's little-endian value on a little-endian
// machine. `at` is not checked: the four bytes must lie inside `b`.
std::uint32_t le32(const QByteArray& b, int at)
{
    std::uint32_t v;
    std::memcpy(&v, b.constData() + at, 4);
    return v;
}

// Both setters overwrite bytes that are already there and never grow the array, so the field must
// lie inside `b`. data() detaches a shared QByteArray first, so other copies of the same bytes
// keep their values.
void setLe32(QByteArray& b, int at, std::uint32_t v) { std::memcpy(b.data() + at, &v, 4); }
void setLe16(QByteArray& b, int at, std::uint16_t v) { std::memcpy(b.data() + at, &v, 2); }

// The plane as 8-bit RGBA, as ImageMagick writes rgba:-.
QByteArray asRgba(const PixelPlane& plane)
{
    // A grey plane is asked for its one grey channel and the value is tripled below, because
    // ImageMagick's output has red, green and blue for grey pictures too.
    const bool gray = plane.hasChannel(DataStorage::chGray);
    std::vector<Channel> order = gray ? std::vector<Channel>{DataStorage::chGray}
                                      : std::vector<Channel>{DataStorage::chRed, DataStorage::chGreen,
                                                             DataStorage::chBlue};
    // Alpha must stay the last entry: the loop below takes the last sample of each pixel as its
    // alpha, whether a pixel has two samples or four.
    order.push_back(DataStorage::chAlpha);
    const auto s = samples(plane, order, 1);
    QByteArray out;
    // `i` steps over whole pixels, two samples for grey with alpha and four for colour. The grey
    // pixel c8 ff thus becomes c8 c8 c8 ff, since the offset stays 0 for each of the three
    // colours.
    for (std::size_t i = 0; i < s.size(); i += order.size()) {
        for (int c = 0; c < 3; ++c)
            out.append(char(s[i + (gray ? 0 : c)]));
        out.append(char(s[i + order.size() - 1]));
    }
    return out;
}

// The rgba: format is bare samples without a header, top row first, and the depth of 8 makes them
// one byte each. That is the layout asRgba builds, so the two arrays can be compared byte by byte.
QByteArray magickRgba(const QString& path)
{
    return runTool(kConvert, {path, QStringLiteral("-depth"), QStringLiteral("8"),
                                               QStringLiteral("rgba:-")});
}

// What one call of the reader gave back. After a failed load `error` and `kind` tell why, and the
// plane is not to be relied on.
struct Loaded {
    bool ok = false;
    QString error;
    ErrorKind kind = ErrorKind::Generic;
    PixelPlane plane;
    ProfilePtr profile;
    shared_ptr<MetaData> metadata = shared_ptr<MetaData>(new MetaData);
};

// QBuffer needs an array it may change, hence the copy of `bytes`. The buffer is handed over
// unopened, so opening it is left to LoadPlane. The error text and kind are kept by the format
// object and must be fetched before it goes out of scope.
Loaded load(const QByteArray& bytes, QImage* preview = nullptr)
{
    Loaded r;
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    FileFormatBMP format;
    r.ok = format.LoadPlane(&buffer, r.plane, r.profile, r.metadata, preview, nullptr);
    r.error = format.ErrorText();
    r.kind = format.LastErrorKind();
    return r;
}

// Largest difference of two equal-sized sample arrays (-1 when sizes differ).
int maxDifference(const QByteArray& a, const QByteArray& b)
{
    // The -1 is below every tolerance and would pass a plain "not more than" check, so a caller
    // has to compare the sizes first, as BmpDecode does.
    if (a.size() != b.size())
        return -1;
    // The bytes are widened through unsigned char because char may be signed: 250 and 5 differ by
    // 245, but read as signed they would be -6 and 5 and seem to differ by 11.
    int d = 0;
    for (int i = 0; i < a.size(); ++i)
        d = std::max(d, std::abs(int(static_cast<unsigned char>(a[i])) - int(static_cast<unsigned char>(b[i]))));
    return d;
}

// ImageMagick's own files, 37 x 70 pixels (odd rows, more than one band of
// 64 rows), changed by `change` when it is set (the
// reference stays ImageMagick's decoding of the unchanged file).
struct MagickCase {
    // It serves as the file's name and as the test's name, so it has to be unique in the table and
    // made of letters, digits and underscores, as GoogleTest demands of parameter names.
    const char* name;
    // The bare word "alpha" in this list is a marker for the test, not an argument: it asks
    // source() for a transparent picture and is taken out before ImageMagick is run.
    QStringList args; // between the source image and the output
    // The format prefix put before the path. With "BMP3:" the cases expect the 40-byte header,
    // with "BMP:" the 124-byte one.
    const char* output;
    // What ImageMagick must have written, checked before `change` is applied. The version 4 cases
    // therefore say 124 here, although the bytes our reader gets have a 108-byte header.
    int bits, compression, headerSize;
    // 5- and 6-bit fields: ImageMagick rounds, we repeat the bits (1); 4-bit
    // fields: ImageMagick shifts (15 -> 240), we repeat the bits (15 -> 255)
    int tolerance;
    // Applied to the bytes for our reader alone. It may rearrange the file but must keep the
    // picture, because the reference is decoded from the file on disk.
    std::function<QByteArray(QByteArray)> change;
    // ImageMagick widens a 1-bit alpha to 128, we to 255
    bool oneBitAlpha = false;
};

// The fixed seed makes the random plasma picture come out the same on each run, so a failure can
// be repeated.
QStringList source(bool alpha)
{
    QStringList a = {QStringLiteral("-seed"), QStringLiteral("3"), QStringLiteral("-size"), QStringLiteral("37x70"),
                     QStringLiteral("plasma:fractal")};
    // The alpha grows along the diagonal: 0 in the top left corner, one half at column 10, row 10,
    // and full from column plus row of 40 on, where the formula passes 1. The picture so has
    // transparent, partly transparent and opaque pixels. The closing "+channel" ends the
    // restriction to alpha for the options that follow.
    if (alpha)
        a << QStringLiteral("-alpha") << QStringLiteral("set") << QStringLiteral("-channel") << QStringLiteral("A")
          << QStringLiteral("-fx") << QStringLiteral("(i+j)/40") << QStringLiteral("+channel");
    return a;
}

// Top-down copy of a plain file: negative height, rows in reverse order.
QByteArray topDown(QByteArray b)
{
    // The header fields used are the pixel data's offset at 10, the width at 18, the height at 22
    // and the bit count at 28. The input must be bottom-up and uncompressed, as the rows are found
    // by multiplying with a fixed row size.
    const std::uint32_t off = le32(b, 10);
    const int width = int(le32(b, 18)), height = int(le32(b, 22));
    const int bits = b[28];
    // The bits are rounded up to whole bytes and these to a multiple of four. A row of 37 pixels
    // at 24 bits has 888 bits, 111 bytes, stored as 112; at 1 bit it has 5 bytes, stored as 8.
    const int row = ((width * bits + 7) / 8 + 3) & ~3;
    QByteArray out = b.left(int(off));
    // The file's last row is the picture's top one, so walking from the highest row down to 0 puts
    // the top row first, as a negative height says.
    for (int y = height - 1; y >= 0; --y)
        out.append(b.mid(int(off) + y * row, row));
    setLe32(out, 22, std::uint32_t(-height));
    return out;
}

// A version 4 (108-byte) header made from a version 5 file without palette.
QByteArray version4(QByteArray b)
{
    // Drops the 16 bytes from 122 to 137, the end of the 124-byte header. What follows the header
    // moves up by 16.
    QByteArray out = b.left(14 + 108) + b.mid(14 + 124);
    setLe32(out, 14, 108);
    // The pixel data's offset and the file size have to shrink by the same 16 bytes, for instance
    // from 138 to 122 for the offset. Otherwise the reader would start 16 bytes into the pixels.
    setLe32(out, 10, le32(b, 10) - 16);
    setLe32(out, 2, le32(b, 2) - 16);
    return out;
}

class BmpDecode : public ::testing::TestWithParam<MagickCase> {};

// ImageMagick writes the file and decodes it again to raw samples; our reader decodes the same
// bytes, changed or not, and the two results are compared sample by sample. The header checks come
// first, so that a case cannot pass on another kind of file than its name says.
TEST_P(BmpDecode, EqualsImageMagick)
{
    ASSERT_TRUE(toolsPresent({kConvert}));
    const MagickCase& c = GetParam();
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString path = dir->filePath(QStringLiteral("%1.bmp").arg(QLatin1String(c.name)));
    // contains() compares whole elements, so "-alpha" among the arguments would not count as the
    // marker.
    const bool alpha = c.args.contains(QStringLiteral("alpha"));
    // The expression keeps each argument that is not exactly "alpha". As + binds tighter than <<,
    // the output name is appended to the joined list and stands last, where ImageMagick expects
    // it.
    runTool(kConvert,
            source(alpha) + c.args.filter(QRegExp("^(?!alpha$)")) << QLatin1String(c.output) + path);
    QByteArray bytes = readAll(path);
    // The file header and the smallest info header here take 14 + 40 = 54 bytes, so the fields
    // read next, up to the one at 30, lie inside the array.
    ASSERT_GE(bytes.size(), 54);
    ASSERT_EQ(int(le32(bytes, 14)), c.headerSize) << "ImageMagick wrote another header";
    ASSERT_EQ(int(bytes[28]), c.bits) << "ImageMagick chose another bit count";
    ASSERT_EQ(int(le32(bytes, 30)), c.compression) << "ImageMagick chose another compression";
    // Taken from the file on disk, which `change` does not touch.
    QByteArray reference = magickRgba(path);
    // Alpha is each fourth byte, beginning at 3. Only the value 128 is raised to 255; a 0 means
    // transparent to both sides and stays.
    if (c.oneBitAlpha)
        for (int i = 3; i < reference.size(); i += 4)
            if (static_cast<unsigned char>(reference[i]) == 128)
                reference[i] = char(255);
    if (c.change)
        bytes = c.change(bytes);

    Loaded r = load(bytes);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.plane.width(), 37);
    EXPECT_EQ(r.plane.height(), 70); // more than one band of rows
    const QByteArray ours = asRgba(r.plane);
    // Has to be an ASSERT: with unequal sizes maxDifference returns -1 and the check below would
    // pass. Both sides should have 37 * 70 * 4 = 10360 bytes.
    ASSERT_EQ(ours.size(), reference.size());
    EXPECT_LE(maxDifference(ours, reference), c.tolerance);
}

// Asks ImageMagick for plain rows. The cases that use it expect compression 0, which topDown also
// depends on.
const QStringList kNone = {QStringLiteral("-compress"), QStringLiteral("None")};
const QStringList kAlpha = {QStringLiteral("alpha")};

// The tolerances follow from how few bits a field has. The 5-bit value 3 becomes 24 when its bits
// are repeated, but 3 * 255 / 31 = 24.7, rounded to 25, hence 1. A 4-bit value v becomes 17 * v
// here and 16 * v in ImageMagick, so they differ by v, at most 15. Palette, 24-bit and 32-bit
// files lose nothing and must be equal.
INSTANTIATE_TEST_SUITE_P(
    ImageMagickFiles, BmpDecode,
    ::testing::Values(
        MagickCase{"rgb24", kNone, "BMP3:", 24, 0, 40, 0, {}},
        MagickCase{"rgb24_top_down", kNone, "BMP3:", 24, 0, 40, 0, topDown},
        MagickCase{"rgb24_v5", kNone, "BMP:", 24, 0, 124, 0, {}},
        MagickCase{"palette8", kNone + QStringList{"-type", "Palette", "-colors", "200"}, "BMP3:", 8, 0, 40, 0, {}},
        MagickCase{"palette8_top_down", kNone + QStringList{"-type", "Palette", "-colors", "200"}, "BMP3:", 8, 0, 40,
                   0, topDown},
        MagickCase{"rle8", QStringList{"-type", "Palette", "-colors", "200", "-compress", "RLE"}, "BMP3:", 8, 1, 40, 0,
                   {}},
        MagickCase{"gray8", kNone + QStringList{"-colorspace", "gray", "-type", "Palette"}, "BMP3:", 8, 0, 40, 0, {}},
        MagickCase{"palette4", kNone + QStringList{"-type", "Palette", "-colors", "16"}, "BMP3:", 4, 0, 40, 0, {}},
        MagickCase{"gray4", kNone + QStringList{"-colorspace", "gray", "-type", "Palette", "-colors", "16"}, "BMP3:",
                   4, 0, 40, 0, {}},
        MagickCase{"palette1", kNone + QStringList{"-type", "Palette", "-colors", "2"}, "BMP3:", 1, 0, 40, 0, {}},
        MagickCase{"palette1_top_down", kNone + QStringList{"-type", "Palette", "-colors", "2"}, "BMP3:", 1, 0, 40, 0,
                   topDown},
        MagickCase{"rgb565", QStringList{"-define", "bmp:subtype=RGB565"}, "BMP:", 16, 3, 124, 1, {}},
        MagickCase{"rgb555", QStringList{"-define", "bmp:subtype=RGB555"}, "BMP:", 16, 3, 124, 1, {}},
        MagickCase{"argb1555", kAlpha + QStringList{"-define", "bmp:subtype=ARGB1555"}, "BMP:", 16, 3, 124, 1, {}, true},
        MagickCase{"argb4444", kAlpha + QStringList{"-define", "bmp:subtype=ARGB4444"}, "BMP:", 16, 3, 124, 15, {}},
        MagickCase{"argb4444_v4", kAlpha + QStringList{"-define", "bmp:subtype=ARGB4444"}, "BMP:", 16, 3, 124, 15,
                   version4},
        MagickCase{"bitfields32", kAlpha, "BMP:", 32, 3, 124, 0, {}},
        MagickCase{"bitfields32_v4", kAlpha, "BMP:", 32, 3, 124, 0, version4},
        MagickCase{"bitfields32_top_down", kAlpha, "BMP:", 32, 3, 124, 0, topDown},
        MagickCase{"plain32_alpha", kAlpha + QStringList{"-define", "bmp3:alpha=true"}, "BMP3:", 32, 0, 40, 0, {}}),
    [](const ::testing::TestParamInfo<MagickCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- writing

PixelPlane makePlane(bool gray, bool alpha, int width, int height, const QByteArray& interleaved)
{
    // `interleaved` holds the pixels top row first, without padding, as grey or red, green, blue,
    // each followed by alpha when there is one. It must have width * height * channels bytes, 18
    // for a 3 x 2 picture in RGB; this is not checked.
    const ColorSpace cs = gray ? DataStorage::csGray : DataStorage::csRGB;
    PixelPlane plane(DataStorage::ChannelSet::standardChannels(cs, alpha), DataStorage::ChannelType_u8,
                     ISize(width, height), ProfilePtr());
    std::vector<Channel> order = gray ? std::vector<Channel>{DataStorage::chGray}
                                      : std::vector<Channel>{DataStorage::chRed, DataStorage::chGreen,
                                                             DataStorage::chBlue};
    if (alpha)
        order.push_back(DataStorage::chAlpha);
    const int rowBytes = width * int(order.size());
    // The writer hands out one row at a time: row() is filled and commit() ends it, so the rows
    // must come in order from the top, each with its own commit().
    PlaneRowWriter writer(plane, order, 1);
    for (int y = 0; y < height; ++y) {
        std::memcpy(writer.row(), interleaved.constData() + y * rowBytes, std::size_t(rowBytes));
        writer.commit();
    }
    return plane;
}

// The outcome of one save. `bytes` stays empty when the plane is refused before anything is
// written, which RefusesWhatItCannotStore checks.
struct Saved {
    bool ok = false;
    QString error;
    QByteArray bytes;
};

// Runs the codec alone, without the manager: the codec makes its options from the plane's colour
// space and alpha, then the bit count, compression and row order are overwritten with the
// caller's. Nothing checks here that they fit together, so a test can ask for what the codec must
// refuse.
Saved save(const PixelPlane& plane, unsigned bits, bool compress, bool flipped,
           shared_ptr<MetaData> metadata = shared_ptr<MetaData>())
{
    FileFormatBMP format;
    const bool alpha = plane.hasChannel(DataStorage::chAlpha);
    SaveOptionsPtr options = format.CreateNativeSaveOptions(
        plane.channelSet(DataStorage::cfColor).colorSpace(), DataStorage::ChannelType_u8, plane.size(),
        alpha ? BaseCapsFlags(bcAlpha) : BaseCapsFlags(), LostFeaturesFlags());
    // A borrowed pointer to the object that `options` owns, needed to reach the fields only BMP
    // has. It is valid as long as `options` lives.
    auto* bmp = dynamic_cast<FileSaveOptionsBMP*>(options.get());
    bmp->bitsPerPixel = bits;
    bmp->compress = compress;
    bmp->flipped = flipped;
    options->plane = plane;
    options->metadata = metadata;
    Saved r;
    // The buffer writes straight into r.bytes and `options` gets a bare pointer to it, so both
    // have to outlive the Save call. Unlike in load(), the device is opened here before it is
    // handed over.
    QBuffer buffer(&r.bytes);
    buffer.open(QIODevice::WriteOnly);
    options->device = &buffer;
    r.ok = format.Save(options, nullptr);
    r.error = format.ErrorText();
    return r;
}

struct WriteCase {
    const char* name;
    // The last element is a bare format prefix such as "BMP3:"; the test completes it with the
    // path of the file.
    QStringList source; // ImageMagick arguments making the image read first
    unsigned bits;
    bool compress, flipped;
};

class BmpWrite : public ::testing::TestWithParam<WriteCase> {};

// A round trip with two judges. ImageMagick makes a file, our reader loads it and our writer saves
// it with the case's options; then ImageMagick and our reader must both find the samples of the
// first load in the saved file.
TEST_P(BmpWrite, ImageMagickReadsWhatWeWrite)
{
    ASSERT_TRUE(toolsPresent({kConvert}));
    const WriteCase& c = GetParam();
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString in = dir->filePath(QStringLiteral("in.bmp")), out = dir->filePath(QStringLiteral("out.bmp"));
    QStringList args = c.source;
    // `args` is a copy, so the case's own list keeps its bare prefix.
    args.last() += in; // the last argument names the output format
    runTool(kConvert, args);
    Loaded r = load(readAll(in));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    PixelPlane plane = r.plane;
    // A 24-bit pixel has room for blue, green and red only, so the alpha channel is taken off
    // before saving. The comparisons below still use r.plane, as it was read.
    if (c.bits == 24)
        plane.dropChannel(DataStorage::chAlpha);
    const Saved saved = save(plane, c.bits, c.compress, c.flipped);
    ASSERT_TRUE(saved.ok) << saved.error.toStdString();
    writeAll(out, saved.bytes);
    const QByteArray& b = saved.bytes;
    // The file's own statements about itself: its size at 2, bit count at 28, compression at 30 (1
    // is run-length coding with 8 bits) and height at 22, negative when the top row is stored
    // first.
    EXPECT_EQ(int(le32(b, 2)), b.size());
    EXPECT_EQ(int(b[28]), int(c.bits));
    EXPECT_EQ(le32(b, 30), c.compress ? 1u : 0u);
    EXPECT_EQ(int(le32(b, 22)), c.flipped ? -plane.height() : plane.height());
    // An end-of-line escape is 00 00 and an end-of-bitmap escape 00 01, so the last two bytes tell
    // which of them closes the file.
    if (c.compress) {
        EXPECT_EQ(b.right(2), QByteArray(2, '\0')) << "rows end with end-of-line, no end-of-bitmap";
    }
    EXPECT_EQ(magickRgba(out), asRgba(r.plane));
    // and our reader gives the plane back
    Loaded back = load(saved.bytes);
    ASSERT_TRUE(back.ok) << back.error.toStdString();
    EXPECT_EQ(asRgba(back.plane), asRgba(r.plane));
}

// These lists end in a format prefix without a path, as WriteCase::source requires. The
// transparent source uses "BMP:" and the two opaque ones "BMP3:".
const QStringList kGraySource = source(false) + QStringList{"-colorspace", "gray", "-type", "Palette",
                                                            "-compress", "None", "BMP3:"};
const QStringList kRgbSource = source(false) + QStringList{"-compress", "None", "BMP3:"};
const QStringList kAlphaSource = source(true) + QStringList{"BMP:"};

// Compression is paired only with 8-bit grey stored bottom-up, since the writer's run-length form
// is for 8-bit rows and a top-down file cannot be compressed.
INSTANTIATE_TEST_SUITE_P(
    Files, BmpWrite,
    ::testing::Values(WriteCase{"gray8", kGraySource, 8, false, false},
                      WriteCase{"gray8_rle", kGraySource, 8, true, false},
                      WriteCase{"gray8_top_down", kGraySource, 8, false, true},
                      WriteCase{"rgb24", kRgbSource, 24, false, false},
                      WriteCase{"rgb24_top_down", kRgbSource, 24, false, true},
                      WriteCase{"rgba32", kAlphaSource, 32, false, false},
                      WriteCase{"rgba32_top_down", kAlphaSource, 32, false, true}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

TEST(BmpWrite, SmallRgbFileLayout)
{
    // Six pixels whose 18 bytes are all different, so that a swapped channel, column or row shows
    // in the expected bytes.
    const QByteArray pixels = hex("010203" "040506" "070809" "0a0b0c" "0d0e0f" "101112");
    const Saved s = save(makePlane(false, false, 3, 2, pixels), 24, false, false);
    ASSERT_TRUE(s.ok) << s.error.toStdString();
    // 14 + 40 header bytes and two rows: 3 pixels take 9 bytes, padded to 12, so 54 + 24 = 78.
    ASSERT_EQ(s.bytes.size(), 78);
    EXPECT_EQ(s.bytes.left(2), QByteArray("BM"));
    EXPECT_EQ(le32(s.bytes, 2), 78u);
    EXPECT_EQ(le32(s.bytes, 10), 54u);
    EXPECT_EQ(le32(s.bytes, 14), 40u);
    // 72 per inch is 72 / 0.0254 = 2834.6 per metre, rounded to 2835.
    EXPECT_EQ(le32(s.bytes, 38), 2835u) << "72 per inch";
    // lower row first, blue green red, three pad bytes
    EXPECT_EQ(s.bytes.mid(54).toHex().toStdString(), "0c0b0a0f0e0d121110000000" "030201060504090807000000");

    // With the rows flipped the height is stored as -2, which le32 returns unsigned, hence the
    // cast. The first stored row is now the picture's top one.
    const Saved top = save(makePlane(false, false, 3, 2, pixels), 24, false, true);
    EXPECT_EQ(std::int32_t(le32(top.bytes, 22)), -2);
    EXPECT_EQ(top.bytes.mid(54, 12).toHex().toStdString(), "030201060504090807000000");

    const Saved gray = save(makePlane(true, false, 5, 1, hex("00c8ff1020")), 8, false, false);
    ASSERT_TRUE(gray.ok);
    // A grey file has 256 palette entries of 4 bytes after the 54 header bytes: 54 + 1024 = 1078.
    // Entry 200 is the grey c8 c8 c8, so a sample serves as its own index, and the 5 bytes of the
    // row are written unchanged with 3 bytes of padding.
    EXPECT_EQ(le32(gray.bytes, 10), 1078u);
    EXPECT_EQ(gray.bytes.mid(54 + 4 * 200, 4).toHex().toStdString(), "c8c8c800");
    EXPECT_EQ(gray.bytes.mid(1078).toHex().toStdString(), "00c8ff1020000000");
}

// An image's own profile through the manager's save, as a user's save goes:
// an RGB image's is embedded in a version 5 header (type 'MBED', the bytes
// after the rows, on a 4-byte boundary, the header's offset counted from
// the header; 32-bit pixels as bit fields with an alpha mask) and its
// samples are written unchanged; ImageMagick reads the
// profile's name and the same samples, and our reader the same profile.
// The default profile writes the 40-byte header as before; a grey image's
// profile is not stored (the palette's entries are RGB colours): its loss
// is listed and ImageMagick finds no profile.
TEST(BmpWrite, AnRgbImagesOwnProfileIsEmbedded)
{
    ASSERT_TRUE(toolsPresent({kConvert}));
    // The lambda returns a value, so it cannot use ASSERT. If the file cannot be opened the
    // failure is recorded and an empty array comes back, which the table below would take for the
    // default profile.
    const auto profileFrom = [](const char* path) {
        QFile f(QString::fromLatin1(path));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path << " is missing: run scripts/install-deps.sh";
        return f.readAll();
    };
    const QByteArray adobe = profileFrom("/usr/share/color/icc/compatibleWithAdobeRGB1998.icc"); // icc-profiles-free
    const QByteArray greyL = profileFrom("/usr/share/color/icc/Gray-CIE_L.icc");
    // Builds a new profile object for each call from the same bytes that are later looked for in
    // the saved file.
    const auto loaded = [](const QByteArray& icc) {
        ProfilePtr profile(new CMM::cProfile);
        EXPECT_TRUE(profile->Load(reinterpret_cast<const unsigned char*>(icc.constData()), (unsigned long)icc.size()));
        return profile;
    };
    // The header size follows from the profile: 124 bytes when one is embedded, 40 when there is
    // none to store, be it the default profile or a grey one.
    const struct {
        const char* name;
        bool gray, alpha;
        QByteArray icc; // empty: the default profile
        std::uint32_t headerSize;
        const char* magickName; // ImageMagick's %[icc:description] of the file
    } cases[] = {
        {"rgb24 own profile", false, false, adobe, 124, "Compatible with Adobe RGB (1998)"},
        {"rgba32 own profile", false, true, adobe, 124, "Compatible with Adobe RGB (1998)"},
        {"rgb24 default profile", false, false, QByteArray(), 40, ""},
        {"grey8 own profile", true, false, greyL, 40, ""},
    };
    std::unique_ptr<QTemporaryDir> dir(workDir());
    FileFormatManager manager(false, true, false, true, true);
    manager.SetSilentMode(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // 5 x 3 pixels (rows of 15 or 20 bytes: padded, and not a multiple of 4 with the header)
        // (an opaque alpha where the image has no transparency)
        QByteArray pixels;
        // The planes made here have an alpha channel in each case, so a grey pixel has two samples
        // and a colour pixel four.
        const int channels = c.gray ? 2 : 4;
        // The last sample of a pixel is its alpha: 255 for an opaque picture, else 128 + i, from
        // 131 at i = 3 up to 187 at i = 59, which never reaches full opacity. The colours step by
        // 17 and wrap at 256, so i = 16 gives 272 - 256 = 16.
        for (int i = 0; i < 5 * 3 * channels; ++i)
            pixels.append(char(i % channels == channels - 1 ? (c.alpha ? 128 + i : 255) : 17 * i % 256));
        PixelPlane plane = makePlane(c.gray, true, 5, 3, pixels);
        if (!c.icc.isEmpty())
            plane.setProfile(loaded(c.icc));
        const QString path = dir->filePath(QStringLiteral("profile.bmp"));
        // The cases share one path. Without this, a save that wrote nothing could be judged by the
        // file of the case before it.
        QFile::remove(path);
        SaveOptionsPtr options = manager.GetNativeSaveOptions(path, plane, shared_ptr<MetaData>(new MetaData));
        ASSERT_TRUE(options);
        // The loss has to be announced in the options, before the save, and just for the grey
        // picture with a profile of its own.
        EXPECT_EQ(options->lostFeatures.testFlag(lfProfile), c.gray && !c.icc.isEmpty());
        ASSERT_TRUE(manager.Save(options, nullptr)) << manager.LastErrorText().toStdString();
        const QByteArray b = readAll(path);
        ASSERT_GE(b.size(), 54);
        EXPECT_EQ(le32(b, 2), std::uint32_t(b.size()));
        EXPECT_EQ(le32(b, 14), c.headerSize);
        // The pixels follow the headers directly, at 14 + 124 = 138 for the embedded profiles and
        // at 54 for the default one; a grey file has its 1024 palette bytes in between and starts
        // them at 1078.
        EXPECT_EQ(le32(b, 10), 14 + c.headerSize + (c.gray ? 1024u : 0u));
        if (c.headerSize == 124) {
            EXPECT_EQ(le32(b, 14 + 56), 0x4D424544u) << "'MBED'";
            // 32 bits: bit fields, alpha in the top byte (a plain 32-bit
            // layout under this header is read without alpha)
            EXPECT_EQ(le32(b, 30), c.alpha ? 3u : 0u);
            if (c.alpha) {
                EXPECT_EQ(le32(b, 14 + 52), 0xFF000000u);
            }
            // The profile's offset and size stand at 112 and 116 in the info header, and the
            // offset counts from that header, so 14 is added to get a position in the file.
            const std::uint32_t at = le32(b, 14 + 112), size = le32(b, 14 + 116);
            EXPECT_EQ((14 + at) % 4, 0u);
            // The profile must not overlap the rows. Three rows of 5 pixels take 3 * 16 = 48 bytes
            // at 24 bits and 3 * 20 = 60 at 32, so they end at 186 or 198; the first 4-byte
            // boundaries after them are 188 and 200.
            EXPECT_GE(14 + at, le32(b, 10) + 3 * ((5 * (c.alpha ? 4 : 3) + 3) & ~3));
            EXPECT_EQ(b.mid(int(14 + at), int(size)), c.icc);
            // The profile is the last thing in the file, with no bytes behind it.
            EXPECT_EQ(14 + at + size, std::uint32_t(b.size()));
        }
        // The description comes out empty for a file without a profile, which the two cases with
        // an empty name rely on.
        const QByteArray name = runTool(kConvert, {path, QStringLiteral("-format"), QStringLiteral("%[icc:description]"),
                                                   QStringLiteral("info:")});
        EXPECT_EQ(QString::fromUtf8(name).trimmed(), QString::fromLatin1(c.magickName));
        Loaded back = load(b);
        ASSERT_TRUE(back.ok) << back.error.toStdString();
        if (c.headerSize == 124) {
            ASSERT_TRUE(back.profile);
            EXPECT_EQ(back.profile->TakeProductName(), plane.profile()->TakeProductName());
        }
        // the samples as written: unchanged but for the grey one, whose
        // colours were converted into the default grey
        if (!c.gray || c.icc.isEmpty()) {
            EXPECT_EQ(magickRgba(path), asRgba(plane));
            EXPECT_EQ(asRgba(back.plane), asRgba(plane));
        } else {
            // The grey samples must have changed. If they were equal, the profile would have been
            // dropped without converting the grey values, and the picture would look different.
            EXPECT_NE(asRgba(back.plane), asRgba(plane));
        }
    }
}

TEST(BmpWrite, ResolutionFromMetadata)
{
    // One pixel is enough, since only the header's resolution fields are read.
    const PixelPlane plane = makePlane(false, false, 1, 1, hex("000000"));
    const struct {
        double x;
        int unit;
        // The unit 2 is the inch and 3 the centimetre, while BMP stores pixels per metre: 118.11
        // per centimetre is 11811. The value 1e12 does not fit the field and must be stored as
        // 2147483647, the largest signed 32-bit number, not wrapped around.
        std::uint32_t perMetre;
    } cases[] = {{300, 2, 11812}, {118.11, 3, 11811}, {37.8, 3, 3779}, {1e12, 2, 2147483647u}};
    for (const auto& c : cases) {
        shared_ptr<MetaData> metadata(new MetaData);
        auto std = metadata->rwGetSection("/STD");
        std->SetValue("XResolution", c.x);
        std->SetValue("YResolution", c.x);
        std->SetValue("ResolutionUnit", c.unit);
        const Saved s = save(plane, 24, false, false, metadata);
        ASSERT_TRUE(s.ok);
        // The horizontal resolution stands at 38 and the vertical one at 42.
        EXPECT_EQ(le32(s.bytes, 38), c.perMetre) << c.x;
        EXPECT_EQ(le32(s.bytes, 42), c.perMetre) << c.x;
    }
}

TEST(BmpWrite, RefusesWhatItCannotStore)
{
    // The bit count of 24 is one the writer accepts, so it is the colour space that is refused
    // here. Below it is the other way round: an RGB plane with 16 bits.
    PixelPlane cmyk(DataStorage::ChannelSet::standardChannels(DataStorage::csCMYK, false),
                    DataStorage::ChannelType_u8, ISize(2, 2), ProfilePtr());
    Saved s = save(cmyk, 24, false, false);
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(s.error, QStringLiteral("Unsupported color space!"));
    EXPECT_TRUE(s.bytes.isEmpty()) << "nothing written";

    s = save(makePlane(false, false, 1, 1, hex("000000")), 16, false, false);
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(s.error, QStringLiteral("Unsupported bit depth!"));
}

TEST(BmpSaveOptions, DefaultsAndDerivedValues)
{
    // outside the program there is no settings store: the defaults
    FileFormatBMP format;
    // The expected bit count follows from the colour space and from whether alpha is present: grey
    // has 8 in both cases, the others 24 or 32, and no colour space at all gives 0. Compression is
    // on offer for grey only and is off until someone chooses it.
    const struct {
        ColorSpace cs;
        BaseCapsFlags present;
        unsigned bits;
        bool compressible;
    } cases[] = {
        {DataStorage::csGray, BaseCapsFlags(), 8, true},
        {DataStorage::csGray, BaseCapsFlags(bcAlpha), 8, true},
        {DataStorage::csRGB, BaseCapsFlags(), 24, false},
        {DataStorage::csRGB, BaseCapsFlags(bcAlpha), 32, false},
        {DataStorage::csCMYK, BaseCapsFlags(bcAlpha), 32, false},
        {DataStorage::csLab, BaseCapsFlags(), 24, false},
        {DataStorage::csNone, BaseCapsFlags(), 0, false},
    };
    for (const auto& c : cases) {
        SaveOptionsPtr o =
            format.CreateNativeSaveOptions(c.cs, DataStorage::ChannelType_u8, ISize(1, 1), c.present, LostFeaturesFlags());
        auto* bmp = dynamic_cast<FileSaveOptionsBMP*>(o.get());
        ASSERT_TRUE(bmp);
        EXPECT_EQ(bmp->bitsPerPixel, c.bits) << int(c.cs);
        EXPECT_EQ(bmp->compressible, c.compressible) << int(c.cs);
        EXPECT_FALSE(bmp->compress);
        EXPECT_FALSE(bmp->flipped);
        // Alpha is reported as usable in each case, even where the picture has none or, as for
        // grey, the bit count leaves no room for it.
        EXPECT_TRUE(bmp->usedFeatures & bcAlpha);
        EXPECT_EQ(o->codec, &format);
        EXPECT_TRUE(o->panel.isNull());
    }
}

// ---------------------------------------------------------------- row codecs

struct RleCase {
    const char* name;
    bool four;           // RLE4, else RLE8
    const char* data;    // stored bytes
    // Bytes, not pixels: a 4-bit row holds two pixels in each, so n = 4 is a row of 8 pixels.
    int n;               // row length in bytes
    int rows;            // rows decoded
    // In delta_carries_into_next_row, 02 01 writes two ones, then 00 02 03 01 moves 3 to the right
    // and 1 down. The first row is handed out with its rest zero, and 03 09 goes on in the second
    // at column 2 + 3 = 5, so its last three bytes are 09.
    const char* decoded; // all rows, hex
    // A row closed by its end-of-line escape counts as full even when its runs were shorter. An
    // end-of-bitmap escape gives just the bytes reached: 3 after 03 01 00 01 in a row of 8, and 0
    // for the rows after it.
    int lastResult;      // DecodeRow's result for the last row
    // Counts rows, not runs: three runs behind a full row still add 1. In
    // every_overrun_row_counted_once two rows of 4 get runs of 6 and the third fits, which makes
    // 2.
    int overrun;         // rows whose codes ran past their end
};

class BmpRleDecode : public ::testing::TestWithParam<RleCase> {};

TEST_P(BmpRleDecode, DecodesRows)
{
    const RleCase& c = GetParam();
    QByteArray data = hex(c.data);
    QBuffer buffer(&data);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    BaseReadWrite stream(&buffer, 0x4949);
    // The codec is held here as well as by the stream, so that its count of overrun rows can be
    // asked for after decoding.
    std::shared_ptr<Codecs::RunLengthDecoder> codec;
    if (c.four)
        codec = std::make_shared<Codecs::RLE4>(&stream);
    else
        codec = std::make_shared<Codecs::RLE8>(&stream);
    stream.SetCodec(codec);
    QByteArray out;
    int result = 0;
    for (int r = 0; r < c.rows; ++r) {
        // The filling of EE shows bytes the decoder did not write: the expected rows have 00
        // there, so a decoder that left the rest of a short row untouched would fail.
        std::vector<unsigned char> row(std::size_t(c.n), 0xEE);
        // One codec decodes all the rows of a case in turn. It has to remember between calls how
        // far a delta still reaches and that the bitmap has ended, so a new codec for each row
        // would give other results.
        result = stream.ReadDecoded(row.data(), unsigned(c.n));
        out.append(reinterpret_cast<const char*>(row.data()), c.n);
    }
    EXPECT_EQ(out.toHex().toStdString(), std::string(c.decoded));
    EXPECT_EQ(result, c.lastResult);
    EXPECT_EQ(codec->RowsOverrun(), std::uint64_t(c.overrun));
}

// The rows after a full one are as ImageMagick and PIL read them: the runs
// that follow a full row up to its end-of-line escape are its own, cut off
// (they never start the next row).
INSTANTIATE_TEST_SUITE_P(
    Codecs, BmpRleDecode,
    ::testing::Values(
        RleCase{"run_then_end_of_line", false, "05070000", 8, 1, "0707070707000000", 8, 0},
        RleCase{"full_rows_eat_their_end_of_line", false, "0407000004090000", 4, 2, "0707070709090909", 4, 0},
        RleCase{"delta_carries_into_next_row", false, "02010002030103090000", 8, 2,
                "01010000000000000000000000090909", 8, 0},
        RleCase{"absolute_run_with_pad", false, "00030a0b0c00020d0000", 5, 1, "0a0b0c0d0d", 5, 0},
        RleCase{"end_of_bitmap_is_short", false, "0301 0001", 8, 1, "0101010000000000", 3, 0},
        RleCase{"run_past_row_is_cut", false, "ff05", 4, 1, "05050505", 4, 1},
        RleCase{"absolute_past_row_is_cut", false, "0005010203040500 0000", 3, 1, "010203", 3, 1},
        RleCase{"run_after_full_row_is_left_out", false, "04010202 0000 04030000", 4, 2, "0101010103030303", 4, 1},
        RleCase{"runs_after_full_row_until_its_end_of_line", false, "0401 0202 0105 000300070809 0000 0403", 4, 2,
                "0101010103030303", 4, 1},
        RleCase{"run_past_row_then_more_runs", false, "0601 0202 0000 0403", 4, 2, "0101010103030303", 4, 1},
        RleCase{"every_overrun_row_counted_once", false, "0601 0202 0000 0603 0000 0404", 4, 3,
                "010101010303030304040404", 4, 2},
        // a delta after a full row moves on from past its end: down a row
        // and still past that row's end, whose codes are left out
        RleCase{"delta_after_full_row_stays_past_the_end", false, "0401 00020101 0205 0000 0403", 4, 3,
                "010101010000000003030303", 4, 1},
        RleCase{"delta_along_a_full_row_stays_in_it", false, "0401 00020100 0205 0000 0403", 4, 2,
                "0101010103030303", 4, 1},
        RleCase{"end_of_bitmap_after_full_row", false, "0401 0001", 4, 2, "0101010100000000", 0, 0},
        RleCase{"absolute_after_full_row_is_left_out", false, "0401 000305060700 0000 0403", 4, 2,
                "0101010103030303", 4, 1},
        RleCase{"rle4_run", true, "05ab0000", 4, 1, "ababa000", 4, 0},
        RleCase{"rle4_absolute", true, "0005123450000000", 4, 1, "12345000", 4, 0},
        RleCase{"rle4_end_of_bitmap", true, "04120001", 4, 1, "12120000", 2, 0},
        // an odd count of pixels before the end-of-bitmap escape: the byte
        // holding the last one in its high half counts
        RleCase{"rle4_end_of_bitmap_after_odd_run", true, "03ab0001", 4, 1, "aba00000", 2, 0},
        RleCase{"rle4_end_of_bitmap_after_one_pixel", true, "01c00001", 4, 1, "c0000000", 1, 0},
        RleCase{"rle4_end_of_bitmap_after_odd_absolute", true, "000312300001", 4, 1, "12300000", 2, 0},
        RleCase{"rle4_end_of_bitmap_at_row_start", true, "0001", 4, 1, "00000000", 0, 0},
        RleCase{"rle4_run_after_full_row_is_left_out", true, "0811 0222 0000 0833 0000", 4, 2,
                "1111111133333333", 4, 1},
        RleCase{"rle4_absolute_after_full_row_is_left_out", true, "0811 00051234 5000 0000 0833", 4, 2,
                "1111111133333333", 4, 1},
        RleCase{"rle4_absolute_past_row_is_cut", true, "0611 00041234 0000 0833", 4, 2, "1111111233333333", 4, 1},
        // a delta's column counts pixels: 5 lies inside a row of 8 (4 bytes)
        RleCase{"rle4_delta_down_keeps_its_pixel_column", true, "0411 00020101 0255 0000", 4, 2, "1111000000000550", 4,
                0},
        RleCase{"rle4_delta_past_the_row_end_stays_in_its_row", true, "0211 00020700 0255 0000 0833", 4, 2,
                "1100000033333333", 4, 1},
        RleCase{"rle4_end_of_bitmap_leaves_later_rows_blank", true, "0211 0001", 4, 3, "110000000000000000000000", 0,
                0}),
    [](const ::testing::TestParamInfo<RleCase>& info) { return std::string(info.param.name); });

// Unlike an end-of-bitmap escape, which leaves a short row that is accepted, data that stop in the
// middle of a code must be reported by an exception.
TEST(BmpRleDecode, DataEndingInsideARunIsAReadError)
{
    // The ends are, in turn: a run's count without its value, a literal run of three bytes with
    // two of them, a delta without its two distances, and an escape byte without its code.
    for (const char* data : {"05", "0003aabb", "0002", "00"}) {
        QByteArray bytes = hex(data);
        QBuffer buffer(&bytes);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        BaseReadWrite stream(&buffer, 0x4949);
        stream.SetCodec(std::make_shared<Codecs::RLE8>(&stream));
        unsigned char row[8];
        try {
            stream.ReadDecoded(row, 8);
            // Reached only if nothing was thrown.
            ADD_FAILURE() << data << " decoded";
        } catch (const FileFormatError& e) {
            EXPECT_EQ(e.kind(), ErrorKind::ReadError) << data;
        }
    }
}

// Each row is encoded, compared with the exact bytes expected, and decoded again by a second
// stream.
TEST(BmpRleEncode, WritesRunsLiteralsAndEndOfLine)
{
    const struct {
        const char* row;
        // A literal run must have at least three bytes, as the counts 0 to 2 after a zero byte are
        // escapes; 01 02 is therefore written as two runs of one. The literal 01 02 03 gets a
        // padding byte to make it even, while the four bytes of the last row need none.
        const char* encoded;
    } cases[] = {
        {"0102030909090909", "000301020300" "0509" "0000"},
        {"010209090909", "0101" "0102" "0409" "0000"},
        {"c8c8c8c8c8c8c8c8", "08c8" "0000"},
        {"0a0b0c0d", "00040a0b0c0d" "0000"},
    };
    for (const auto& c : cases) {
        QByteArray out;
        QBuffer buffer(&out);
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
        BaseReadWrite stream(&buffer, 0x4949);
        stream.SetCodec(std::make_shared<Codecs::RLE8>(&stream));
        const QByteArray row = hex(c.row);
        const int written = stream.WriteEncoded(reinterpret_cast<const unsigned char*>(row.constData()),
                                                unsigned(row.size()));
        EXPECT_EQ(out.toHex().toStdString(), std::string(c.encoded)) << c.row;
        // The returned count includes the end-of-line escape.
        EXPECT_EQ(written, out.size());

        // and back
        QBuffer in(&out);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        BaseReadWrite back(&in, 0x4949);
        back.SetCodec(std::make_shared<Codecs::RLE8>(&back));
        std::vector<unsigned char> decoded(std::size_t(row.size()));
        EXPECT_EQ(back.ReadDecoded(decoded.data(), unsigned(row.size())), row.size());
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(decoded.data()), row.size()), row);
    }
}

TEST(BmpBitFields, WidenFieldsByRepeatingTheirBits)
{
    // The words are little-endian: ff 7f is 0x7FFF, with all three fields full, and 10 42 is
    // 0x4210, where each field is 16. Repeating its bits gives 16 * 8 + 16 / 4 = 132, which is 84
    // in hex. There is no alpha mask, so alpha must come out as ff.
    QByteArray data = hex("ff7f" "1042" "0000" "0000");
    QBuffer buffer(&data);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    BaseReadWrite stream(&buffer, 0x4949);
    auto codec = std::make_shared<Codecs::BitFields16>(&stream, 0x7C00, 0x03E0, 0x001F, 0);
    stream.SetCodec(codec);
    // Both values fit the position of a mask's highest bit minus 7, the top bit of a byte. The
    // mask 0x7C00 ends at bit 14, giving 7; an empty mask counts as -1, giving -8.
    EXPECT_EQ(codec->shift(0), 7);
    EXPECT_EQ(codec->shift(3), -8);
    unsigned char row[16];
    ASSERT_EQ(stream.ReadDecoded(row, 16), 16);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(row), 8).toHex().toStdString(), "ffffffff848484ff");

    QByteArray words = hex("11223344" "aabbccdd");
    QBuffer b32(&words);
    ASSERT_TRUE(b32.open(QIODevice::ReadOnly));
    BaseReadWrite s32(&b32, 0x4949);
    // These masks each cover one whole byte and lie in the order blue, green, red, alpha, which is
    // also the order of the decoded row, so decoding must give back the stored bytes.
    s32.SetCodec(std::make_shared<Codecs::BitFields32>(&s32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000));
    ASSERT_EQ(s32.ReadDecoded(row, 8), 8);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(row), 8), words);
}


// ---------------------------------------------------------------- damaged files

// An 8-bit palette file of 4 x 3 pixels (two palette entries), 40-byte header.
QByteArray paletteFile()
{
    // The damaged cases edit this file by position: pixel offset at 10, header size at 14, width
    // at 18, height at 22, bit count at 28, compression at 30, palette count at 46. The palette,
    // black and white, stands at 54 and the pixels at 14 + 40 + 8 = 62. The size field at 2 starts
    // as zero and is filled in last.
    QByteArray b = hex("424d" "00000000" "0000" "0000" "3e000000"
                       "28000000" "04000000" "03000000" "0100" "0800" "00000000" "00000000"
                       "130b0000" "130b0000" "02000000" "00000000"
                       "00000000" "ffffff00");
    // Three rows of 4 bytes, which need no padding, the bottom row first. The file is thus 62 + 12
    // = 74 bytes long.
    b += hex("00010001" "01010101" "00000000");
    setLe32(b, 2, std::uint32_t(b.size()));
    return b;
}

// The same image run-length coded.
QByteArray rleFile(const char* data)
{
    // Keeps the headers and the palette and puts `data` in place of the pixels. The size field
    // stays at 74 whatever the length of `data`; rle_early_end_of_bitmap, with 4 bytes of it,
    // still loads.
    QByteArray b = paletteFile().left(62) + hex(data);
    setLe32(b, 30, 1);
    return b;
}

struct DamagedCase {
    const char* name;
    // A function and not the bytes themselves, so a case's file is built or read from disk when
    // its test runs.
    std::function<QByteArray()> make;
    bool loads;
    // Ignored when `loads` is true; those rows have Generic merely to fill the field.
    ErrorKind kind; // when it fails
};

class BmpDamaged : public ::testing::TestWithParam<DamagedCase> {};

// A refusal must come with the expected kind and some text. Damage that leaves most of the picture
// readable is expected to load.
TEST_P(BmpDamaged, FailsCleanlyOrLoads)
{
    const DamagedCase& c = GetParam();
    const QByteArray bytes = c.make();
    // Handing over a preview image makes the reader build the small picture as well, so the
    // damaged bytes also go through that code.
    QImage preview;
    Loaded r = load(bytes, &preview);
    EXPECT_EQ(r.ok, c.loads) << r.error.toStdString();
    if (!c.loads) {
        EXPECT_EQ(r.kind, c.kind) << r.error.toStdString();
        EXPECT_FALSE(r.error.isEmpty());
    }
    // the other entry points on the same bytes never crash either
    QByteArray copy = bytes;
    // Only reaching the end counts here: the return values are not looked at, because a file that
    // cannot be loaded may still have a header that can be read. Each call gets its own buffer and
    // so starts at the first byte.
    FileFormatBMP format;
    {
        QBuffer b(&copy);
        ImageInfoStruct info;
        format.GetImageInfo(&b, info);
    }
    {
        QBuffer b(&copy);
        QImage thumb;
        format.LoadThumbnail(&b, thumb, 2, nullptr);
    }
}

// Some outcomes follow from the numbers of paletteFile. A palette count of 0 stands for 256
// entries, which would end at 54 + 1024 = 1078 in a file of 74 bytes. With 6 of the 12 pixel bytes
// the second row is already incomplete and the file is refused; with 10 just the last row is, by
// two bytes, and the picture is loaded.
INSTANTIATE_TEST_SUITE_P(
    Files, BmpDamaged,
    ::testing::Values(
        DamagedCase{"valid", paletteFile, true, ErrorKind::Generic},
        DamagedCase{"empty", [] { return QByteArray(); }, false, ErrorKind::BadFileFormat},
        DamagedCase{"other_signature", [] { QByteArray b = paletteFile(); b[1] = 'A'; return b; }, false,
                    ErrorKind::BadFileFormat},
        DamagedCase{"cut_in_info_header", [] { return paletteFile().left(30); }, false, ErrorKind::ReadError},
        DamagedCase{"core_header", [] { QByteArray b = paletteFile(); setLe32(b, 14, 12); return b; }, false,
                    ErrorKind::Unsupported},
        DamagedCase{"width_0", [] { QByteArray b = paletteFile(); setLe32(b, 18, 0); return b; }, false,
                    ErrorKind::Generic},
        DamagedCase{"width_negative", [] { QByteArray b = paletteFile(); setLe32(b, 18, std::uint32_t(-4)); return b; },
                    false, ErrorKind::Generic},
        DamagedCase{"height_most_negative", [] { QByteArray b = paletteFile(); setLe32(b, 22, 0x80000000u); return b; },
                    false, ErrorKind::Generic},
        DamagedCase{"huge", [] { QByteArray b = paletteFile(); setLe32(b, 18, 0x7fffffff); setLe32(b, 22, 0x7fffffff);
                                 return b; }, false, ErrorKind::LimitExceeded},
        DamagedCase{"wide_row_beyond_limit", [] { QByteArray b = paletteFile(); setLe32(b, 18, 0x7fffffff);
                                                  // A single row, so a limit on the number of rows
                                                  // alone would let it through: it would take over two
                                                  // billion bytes by itself.
                                                  setLe32(b, 22, 1); return b; }, false, ErrorKind::LimitExceeded},
        DamagedCase{"bit_count_2", [] { QByteArray b = paletteFile(); setLe16(b, 28, 2); return b; }, false,
                    ErrorKind::Unsupported},
        DamagedCase{"rle8_with_24_bits", [] { QByteArray b = paletteFile(); setLe16(b, 28, 24); setLe32(b, 30, 1);
                                              // Compression 1 is defined for 8-bit indices, so the
                                              // pair is refused as a combination although each
                                              // value is known by itself.
                                              return b; }, false, ErrorKind::Unsupported},
        DamagedCase{"jpeg_compression", [] { QByteArray b = paletteFile(); setLe32(b, 30, 4); return b; }, false,
                    ErrorKind::Unsupported},
        DamagedCase{"palette_past_end", [] { QByteArray b = paletteFile(); setLe32(b, 46, 0); return b; }, false,
                    ErrorKind::ReadError},
        DamagedCase{"palette_count_huge", [] { QByteArray b = paletteFile().left(62); setLe32(b, 46, 0xffffffffu);
                                               // The count is far beyond the 256 entries an 8-bit
                                               // index can reach and must be cut to that. There is
                                               // room for them: 256 entries end at 54 + 1024 =
                                               // 1078, where the pixel data are then said to start.
                                               b += QByteArray(1024, '\1'); setLe32(b, 10, 1078);
                                               b += QByteArray(12, '\0'); return b; }, true, ErrorKind::Generic},
        DamagedCase{"pixel_offset_past_end", [] { QByteArray b = paletteFile(); setLe32(b, 10, 100000); return b; },
                    false, ErrorKind::ReadError},
        DamagedCase{"rows_cut_short", [] { return paletteFile().left(62 + 6); }, false, ErrorKind::ReadError},
        DamagedCase{"last_row_cut_short", [] { return paletteFile().left(62 + 10); }, true, ErrorKind::Generic},
        DamagedCase{"index_beyond_palette", [] { QByteArray b = paletteFile(); b[62] = char(200); return b; }, true,
                    ErrorKind::Generic},
        DamagedCase{"rle_ok", [] { return rleFile("0400" "0000" "0401" "0000" "0201 0001"); }, true,
                    ErrorKind::Generic},
        DamagedCase{"rle_cut_in_run", [] { return rleFile("0400 0000 04"); }, false, ErrorKind::ReadError},
        // the format's own end code before the last row: read, the rest blank
        DamagedCase{"rle_early_end_of_bitmap", [] { return rleFile("0400 0001"); }, true, ErrorKind::Generic},
        DamagedCase{"rle_delta_far_away", [] { return rleFile("0002ffff 0002ffff 0000 0001"); }, true,
                    ErrorKind::Generic},
        DamagedCase{"rle_absolute_past_row", [] { return rleFile("00ff" + QByteArray(256, '\1').toHex() + "0400 0000 0400 0001"); },
                    true, ErrorKind::Generic},
        DamagedCase{"profile_past_end", [] {
                        QByteArray b = paletteFile();
                        // The header is widened with 84 zero bytes between the old fields and the
                        // palette, so the pixel data move from 62 to 146.
                        QByteArray v5 = b.left(54) + QByteArray(124 - 40, '\0') + b.mid(54);
                        setLe32(v5, 14, 124);
                        setLe32(v5, 10, le32(b, 10) + 84);
                        // Marks a profile as embedded; the two fields after it are its offset and
                        // size. Each points far beyond the file and their sum exceeds the largest
                        // signed 32-bit number, so the range check must not overflow. A profile
                        // that cannot be read does not cost the picture.
                        setLe32(v5, 70, 0x4D424544);
                        setLe32(v5, 126, 0x7ffffff0);
                        setLe32(v5, 130, 0x7ffffff0);
                        return v5; }, true, ErrorKind::Generic},
        DamagedCase{"crash_wide_row_from_few_bytes",
                    [] { return readAll(CORVANTA_TEST_DATA "/crash-bmp-wide-row-from-few-bytes.bmp"); }, false,
                    ErrorKind::ReadError},
        DamagedCase{"crash_rle4_wide_from_few_bytes",
                    [] { return readAll(CORVANTA_TEST_DATA "/crash-bmp-rle4-wide-from-few-bytes.bmp"); }, false,
                    ErrorKind::LimitExceeded},
        DamagedCase{"crash_header_size_beyond_file",
                    [] { return readAll(CORVANTA_TEST_DATA "/crash-bmp-header-size-beyond-file.bmp"); }, false,
                    ErrorKind::ReadError},
        DamagedCase{"header_size_one_past_file", [] { QByteArray b = paletteFile(); setLe32(b, 14, b.size() - 13);
                                                      // The header would end at 14 + (74 - 13) = 75, one
                                                      // byte past the 74 of the file.
                                                      return b; }, false, ErrorKind::ReadError},
        DamagedCase{"bitfields_zero_masks", [] {
                        // Two 16-bit pixels with three colour masks of zero after the 40-byte
                        // header, so the pixels start at 54 + 12 = 66. No mask has a highest bit
                        // to derive a shift from, and the file must load nonetheless.
                        QByteArray b = hex("424d" "00000000" "0000" "0000" "42000000"
                                           "28000000" "02000000" "01000000" "0100" "1000" "03000000" "00000000"
                                           "00000000" "00000000" "00000000" "00000000"
                                           "00000000" "00000000" "00000000" "ffff" "ffff");
                        return b; }, true, ErrorKind::Generic}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

TEST(BmpRead, HeaderSizeBeyondTheFileIsRefusedByName)
{
    // 0xFFFFFFF0: the header fields would otherwise come from the pixel bytes
    const QByteArray bytes = readAll(CORVANTA_TEST_DATA "/crash-bmp-header-size-beyond-file.bmp");
    ASSERT_EQ(bytes.size(), 70);
    // The size in the message must be printed unsigned; as a signed number 0xFFFFFFF0 would read
    // -16.
    const Loaded r = load(bytes);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.kind, ErrorKind::ReadError);
    EXPECT_EQ(r.error.toStdString(),
              "Corrupt BMP file: the info header of 4294967280 bytes runs past the end of the file");
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    ImageInfoStruct info;
    FileFormatBMP format;
    // The header alone is enough for this refusal, so asking for the picture's size must fail in
    // the same way as loading it.
    EXPECT_FALSE(format.GetImageInfo(&buffer, info));
    EXPECT_EQ(format.LastErrorKind(), ErrorKind::ReadError);

    // a header that ends exactly at the end of the file passes this check
    // (and fails later: no room is left for the palette)
    QByteArray exact = paletteFile();
    // 74 - 14 = 60 makes the header end on the file's last byte. Together with
    // header_size_one_past_file, where 61 is refused, this pins the check to the exact byte.
    setLe32(exact, 14, std::uint32_t(exact.size() - 14));
    const Loaded atEnd = load(exact);
    EXPECT_FALSE(atEnd.ok);
    EXPECT_FALSE(atEnd.error.contains(QLatin1String("runs past the end"))) << atEnd.error.toStdString();
}

// Run-length rows of 4-bit indexes whose last row ends right before the
// end-of-bitmap escape: an odd width leaves its last pixel in the high half
// of a byte, which must survive (data/make-rle4-end-of-bitmap.py).
class BmpRle4EndOfBitmap : public ::testing::TestWithParam<int> {};

// The width picks the file, so each value in the list below needs its own rle4-eob-w file in the
// test data.
TEST_P(BmpRle4EndOfBitmap, EqualsImageMagick)
{
    ASSERT_TRUE(toolsPresent({kConvert}));
    const int width = GetParam();
    const QString path = QStringLiteral(CORVANTA_TEST_DATA "/rle4-eob-w%1.bmp").arg(width);
    const QByteArray bytes = readAll(path);
    ASSERT_FALSE(bytes.isEmpty()) << path.toStdString();
    // Makes sure the file really is 4-bit run-length coded, or the test would say nothing about
    // that decoder.
    ASSERT_EQ(le32(bytes, 30), 2u) << "RLE4";
    const Loaded r = load(bytes);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_EQ(r.plane.width(), width);
    ASSERT_EQ(r.plane.height(), 3);
    const QByteArray ours = asRgba(r.plane);
    EXPECT_EQ(ours.toHex().toStdString(), magickRgba(path).toHex().toStdString());
    // the top row's last pixel is palette entry 12 (red 192, green 63, blue 188)
    EXPECT_EQ(ours.mid((width - 1) * 4, 4).toHex().toStdString(), "c03fbcff");
}

// Of the widths, 1, 5 and 7 end with a pixel alone in the high half of a byte; 8 is the even
// width, whose last byte is full.
INSTANTIATE_TEST_SUITE_P(Widths, BmpRle4EndOfBitmap, ::testing::Values(1, 5, 7, 8));

TEST(BmpRead, PaletteFileDetails)
{
    Loaded r = load(paletteFile());
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // two entries are never a grey palette: RGB, bottom row first in the file
    EXPECT_TRUE(r.plane.hasChannel(DataStorage::chRed));
    // The rows come out in the reverse of their order in the file: the row stored last, all index
    // 0, is the black one on top, and the first stored row, 00 01 00 01, is the alternating one at
    // the bottom.
    EXPECT_EQ(asRgba(r.plane).toHex().toStdString(),
              "000000ff000000ff000000ff000000ff"
              "ffffffffffffffffffffffffffffffff"
              "000000ffffffffff000000ffffffffff");
    auto std = r.metadata->GetSection("/STD");
    ASSERT_TRUE(bool(std));
    // The header's 0x0B13 is 2835 per metre, given as 28.35 with the unit 3, the centimetre.
    EXPECT_DOUBLE_EQ(std->GetValue("XResolution").toDouble(), 28.35);
    EXPECT_EQ(std->GetValue("ResolutionUnit").toInt(), 3);
    EXPECT_EQ(r.metadata->GetSection("/TMP/FileHints")->GetValue("FileFormat").toString(), QStringLiteral("BMP"));

    ImageInfoStruct info;
    QByteArray bytes = paletteFile();
    QBuffer buffer(&bytes);
    FileFormatBMP format;
    ASSERT_TRUE(format.GetImageInfo(&buffer, info));
    EXPECT_EQ(info.width, 4);
    EXPECT_EQ(info.height, 3);
    // The image info describes the file as stored, one 8-bit index per pixel, although the loaded
    // plane is RGB.
    EXPECT_EQ(info.bitsPerSample, 8);
    EXPECT_EQ(info.samplesPerPixel, 1);
}

TEST(BmpRead, DecimationFactors)
{
    const struct {
        unsigned w, h, m, f;
    } cases[] = {{1000, 600, 512, 1}, {1030, 600, 512, 2}, {4100, 3000, 512, 8}, {1100, 11, 512, 2},
                 {1024, 768, 128, 8}, {10, 10, 512, 1}};
    // Each expected factor is the larger side divided by the limit, rounded down and at least 1:
    // 1030 / 512 gives 2, 4100 / 512 gives 8, 10 / 512 gives 1. The reduced picture may therefore
    // still be larger than the limit, as 1000 with factor 1 is.
    for (const auto& c : cases)
        EXPECT_EQ(BmpFileStruct::DecimationFactor(c.w, c.h, c.m), c.f) << c.w << "x" << c.h;
}

TEST(BmpRead, PreviewRowsComeFromEveryFactorthStoredRow)
{
    // 1100 x 11, bottom-up, 24 bits; stored row k holds the value k
    const int w = 1100, h = 11;
    // 1100 pixels take 3300 bytes, already a multiple of four, so the rows have no padding.
    const int row = (w * 3 + 3) & ~3;
    // 14 bytes of file header, the 4 bytes of the header's size and 36 zeros make the 54 bytes
    // where the pixels start. The zeros also stand for no compression and an unstated image size.
    QByteArray b = hex("424d" "00000000" "0000" "0000" "36000000" "28000000") + QByteArray(36, '\0');
    setLe32(b, 18, w);
    setLe32(b, 22, h);
    setLe16(b, 26, 1);
    setLe16(b, 28, 24);
    // The bytes of stored row k are all k * 10, from 0 to 100, so one sample of a row tells which
    // stored row it came from.
    for (int k = 0; k < h; ++k)
        b += QByteArray(row, char(k * 10));
    QBuffer buffer(&b);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    // The file structure is used directly, without FileFormatBMP, so the test opens the buffer
    // itself and reads the two headers in their order in the file before asking for the image.
    BmpFileStruct file(&buffer);
    file.GetFileHeader();
    file.GetInfoHeader();
    PixelPlane full, preview;
    file.ReadImage(full, preview, 512, nullptr);
    // The factor is 1100 / 512 = 2, which gives 550 columns; 11 rows give 6, as the odd row at the
    // end still counts.
    ASSERT_EQ(preview.width(), 550);
    ASSERT_EQ(preview.height(), 6);
    // Only red is fetched, so a row is 550 samples long and y * 550 is its first pixel. Row 0 must
    // hold 100, from stored row 10, and row 5 must hold 0, from stored row 0.
    const auto s = samples(preview, {DataStorage::chRed}, 1);
    // preview rows top to bottom: stored rows 10, 8, 6, 4, 2, 0
    for (int y = 0; y < 6; ++y)
        EXPECT_EQ(s[std::size_t(y) * 550], (10 - 2 * y) * 10) << y;
    // Building the preview must not reduce the full picture.
    EXPECT_EQ(full.height(), 11);
}

// The fuzz target's corpus and the inputs that once failed, through the
// fuzz target's own body.
TEST(BmpFuzzReplay, CorpusAndCrashInputsRunCleanly)
{
    QFileInfoList files =
        QDir(QStringLiteral(CORVANTA_SOURCE_DIR "/document/fileformat/formats/bmp/fuzz/corpus")).entryInfoList(QDir::Files);
    // Matched by name: a new input saved as crash-bmp-* in the test data is replayed without a
    // change here.
    files += QDir(QStringLiteral(CORVANTA_TEST_DATA)).entryInfoList({QStringLiteral("crash-bmp-*")}, QDir::Files);
    // A wrong directory gives an empty list, and the loop would then pass without having run
    // anything.
    ASSERT_GE(files.size(), 10);
    for (const QFileInfo& f : files) {
        const QByteArray data = readAll(f.filePath());
        // Nothing is compared: the test passes when the body returns for each input without a
        // crash or an escaping exception.
        BmpFuzz::runOnce(reinterpret_cast<const std::uint8_t*>(data.constData()), std::size_t(data.size()));
    }
}

} // namespace
