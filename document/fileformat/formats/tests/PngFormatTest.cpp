// PNG reading and writing against ImageMagick and pngcheck on the same
// files, and hand-made damaged files.

#include "document/fileformat/formats/png/FileFormatPNG.h"
#include "document/fileformat/formats/Software.h"
#include "PngChunks.h"
#include "Tools.h"

#include <QFile>

#include <zlib.h>

using namespace FormatTests;
using DataStorage::Channel;

namespace {

// The plane as 8 or 16-bit big-endian RGBA, as ImageMagick writes rgba:-.
QByteArray pngAsRgba(const PixelPlane& plane, int bytes)
{
    const bool gray = plane.hasChannel(DataStorage::chGray);
    const bool alpha = plane.hasChannel(DataStorage::chAlpha);
    // Colour channels first, alpha last: samples() is asked for this order, and the indexing below
    // (p * n, then n - 1 for alpha) depends on it.
    std::vector<Channel> order = gray ? std::vector<Channel>{DataStorage::chGray}
                                      : std::vector<Channel>{DataStorage::chRed, DataStorage::chGreen,
                                                             DataStorage::chBlue};
    if (alpha)
        order.push_back(DataStorage::chAlpha);
    // Samples are read at the plane's own width, which may differ from the `bytes` asked for;
    // put() converts between the two.
    const int planeBytes = plane.channelType(order[0]) == DataStorage::ChannelType_u16 ? 2 : 1;
    const auto s = samples(plane, order, planeBytes);
    const std::size_t n = order.size();
    QByteArray out;
    const std::size_t pixels = std::size_t(plane.width()) * plane.height();
    // The i-th interleaved sample as a number. 16-bit samples lie in host byte order here; only
    // put() turns them into big-endian bytes.
    auto value = [&](std::size_t i) -> unsigned {
        return planeBytes == 1 ? s[i] : reinterpret_cast<const std::uint16_t*>(s.data())[i];
    };
    // Writes one sample at the width asked for. Going up, 0x12 * 257 = 0x1212, so 255 becomes
    // exactly 65535; going down it rounds to the nearest level: (4626 + 128) / 257 = 18, which is
    // 0x12 again.
    auto put = [&](unsigned v) {
        // scale between 8 and 16 bits as ImageMagick does
        if (planeBytes == 1 && bytes == 2)
            v = v * 257;
        else if (planeBytes == 2 && bytes == 1)
            v = (v + 128) / 257;
        // The high byte goes out first, matching the "-endian MSB" with which the tests call
        // ImageMagick. For one byte a sample only the low byte is written.
        if (bytes == 2)
            out.append(char(v >> 8));
        out.append(char(v));
    };
    for (std::size_t p = 0; p < pixels; ++p) {
        // rgba:- has four samples a pixel whatever the picture, so a grey level is written three
        // times.
        if (gray) {
            put(value(p * n));
            put(value(p * n));
            put(value(p * n));
        } else {
            put(value(p * n));
            put(value(p * n + 1));
            put(value(p * n + 2));
        }
        // Without an alpha channel the pixel is opaque. The constant is chosen at the plane's
        // width since put() still scales it: 255 with two output bytes gives 65535.
        put(alpha ? value(p * n + n - 1) : (planeBytes == 2 ? 65535 : 255));
    }
    return out;
}

// Loads a file through the format's public entry. The QFile is passed unopened, so opening it is
// left to LoadPlane. The error and damage texts are filled in after a failed load too, and the
// metadata is created beforehand because the damage text is read back from it.
bool loadPng(const QString& path, PixelPlane& plane, QString* error = nullptr, QString* damage = nullptr)
{
    FileFormatPNG format;
    QFile file(path);
    ProfilePtr profile;
    shared_ptr<MetaData> metadata = shared_ptr<MetaData>(new MetaData);
    const bool ok = format.LoadPlane(&file, plane, profile, metadata, nullptr, nullptr);
    if (error)
        *error = format.ErrorText();
    if (damage)
        *damage = PictureDamage(metadata);
    return ok;
}

// One PNG to be made by ImageMagick. `name` serves as file name and as gtest suffix, so it must be
// unique and hold only letters and digits; colour type and depth are both requested and then
// checked in the file.
struct MakeCase {
    const char* name;
    int colorType, depth;
    QStringList args; // ImageMagick arguments before the output
};

class PngDecode : public ::testing::TestWithParam<MakeCase> {};

// ImageMagick writes the file, our reader loads it, and both decodings are compared as raw RGBA
// bytes. ImageMagick's own reading of the same file is the reference, so no expected pixels are
// stored.
TEST_P(PngDecode, EqualsImageMagick)
{
    ASSERT_TRUE(toolsPresent({kConvert}));
    const MakeCase& c = GetParam();
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString path = dir->filePath(QStringLiteral("%1.png").arg(QLatin1String(c.name)));
    QStringList args = c.args;
    args << QStringLiteral("-define") << QStringLiteral("png:color-type=%1").arg(c.colorType)
         << QStringLiteral("-define") << QStringLiteral("png:bit-depth=%1").arg(c.depth) << path;
    runTool(kConvert, args);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // 8 bytes of signature, 4 of length, 4 of type and 13 of IHDR data make 29. Width and height
    // fill offsets 16 to 23, so the depth is at 24 and the colour type at 25. Were ImageMagick to
    // pick another kind of file, the case would pass without testing what its name says.
    const QByteArray head = file.read(29);
    ASSERT_EQ(head.size(), 29);
    ASSERT_EQ(int(head[24]), c.depth) << "ImageMagick chose another depth";
    ASSERT_EQ(int(head[25]), c.colorType) << "ImageMagick chose another colour type";
    file.close();

    PixelPlane plane;
    QString error, damage;
    ASSERT_TRUE(loadPng(path, plane, &error, &damage)) << error.toStdString();
    EXPECT_EQ(damage.toStdString(), "") << "a sound file: no damage said";
    // Depths of 1, 2 and 4 bits are compared as 8-bit samples; only 16-bit files need two bytes.
    const int bytes = c.depth == 16 ? 2 : 1;
    const QByteArray reference = runTool(kConvert,
                                         {path, QStringLiteral("-depth"), QString::number(bytes * 8),
                                          QStringLiteral("-endian"), QStringLiteral("MSB"), QStringLiteral("rgba:-")});
    const QByteArray ours = pngAsRgba(plane, bytes);
    // A wrong size stops the test here. The bytes are then compared inside EXPECT_TRUE, so a
    // difference is reported without printing both buffers.
    ASSERT_EQ(ours.size(), reference.size());
    EXPECT_TRUE(ours == reference);
}

// ImageMagick applies arguments in order: -size must stand before the source it sizes, and the
// operators in `more` after it.
QStringList image(const char* size, const char* source, QStringList more = {})
{
    QStringList a = {QStringLiteral("-size"), QLatin1String(size), QLatin1String(source)};
    return a + more;
}

// Makes a second image, a white to black ramp, and copies its grey levels into the first image's
// opacity. Its 37x23 is fixed, so it suits only sources of that size.
const QStringList kPngAlpha = {QStringLiteral("("), QStringLiteral("-size"), QStringLiteral("37x23"),
                            QStringLiteral("gradient:white-black"), QStringLiteral(")"), QStringLiteral("-alpha"),
                            QStringLiteral("off"), QStringLiteral("-compose"), QStringLiteral("CopyOpacity"),
                            QStringLiteral("-composite")};

// At 37x23, rows of 1, 2 and 4-bit samples end inside a byte (37 bits are 4 bytes and 5 bits) and
// the Adam7 passes come out uneven. The -colors counts fit the palette depths: 12 entries need 4
// bits, 3 need 2. The seeds keep the plasma the same from run to run.
INSTANTIATE_TEST_SUITE_P(
    Files, PngDecode,
    ::testing::Values(
        MakeCase{"gray1", 0, 1, image("37x23", "pattern:checkerboard", {"-colorspace", "Gray", "-threshold", "50%"})},
        MakeCase{"gray2", 0, 2, image("37x23", "gradient:", {"-colorspace", "Gray", "-posterize", "4"})},
        MakeCase{"gray4", 0, 4, image("37x23", "gradient:", {"-colorspace", "Gray", "-posterize", "16"})},
        MakeCase{"gray8", 0, 8, image("37x23", "plasma:fractal", {"-seed", "1", "-colorspace", "Gray"})},
        MakeCase{"gray16", 0, 16, image("37x23", "gradient:", {"-colorspace", "Gray", "-depth", "16"})},
        MakeCase{"gray8Interlaced", 0, 8,
                 image("37x23", "plasma:fractal", {"-seed", "1", "-colorspace", "Gray", "-interlace", "PNG"})},
        MakeCase{"rgb8", 2, 8, image("37x23", "plasma:fractal", {"-seed", "2"})},
        MakeCase{"rgb16", 2, 16, image("37x23", "gradient:red-blue", {"-depth", "16"})},
        MakeCase{"rgb8Interlaced", 2, 8, image("37x23", "plasma:fractal", {"-seed", "2", "-interlace", "PNG"})},
        MakeCase{"rgb16Interlaced", 2, 16,
                 image("37x23", "gradient:red-blue", {"-depth", "16", "-interlace", "PNG"})},
        MakeCase{"palette8", 3, 8, image("37x23", "plasma:fractal", {"-seed", "3", "-colors", "200"})},
        MakeCase{"palette4", 3, 4, image("37x23", "plasma:fractal", {"-seed", "3", "-colors", "12"})},
        MakeCase{"palette2", 3, 2, image("37x23", "plasma:fractal", {"-seed", "3", "-colors", "3"})},
        MakeCase{"palette1", 3, 1, image("37x23", "plasma:fractal", {"-seed", "3", "-colors", "2", "+dither", "-depth", "1"})},
        MakeCase{"palette4Interlaced", 3, 4,
                 image("37x23", "plasma:fractal", {"-seed", "3", "-colors", "12", "-interlace", "PNG"})},
        MakeCase{"grayAlpha8", 4, 8, image("37x23", "gradient:", QStringList{"-colorspace", "Gray"} + kPngAlpha)},
        MakeCase{"grayAlpha16", 4, 16,
                 image("37x23", "gradient:", QStringList{"-colorspace", "Gray", "-depth", "16"} + kPngAlpha)},
        MakeCase{"rgba8", 6, 8, image("37x23", "plasma:fractal", QStringList{"-seed", "4"} + kPngAlpha)},
        MakeCase{"rgba16", 6, 16, image("37x23", "gradient:red-blue", QStringList{"-depth", "16"} + kPngAlpha)},
        MakeCase{"rgba8Interlaced", 6, 8,
                 image("37x23", "plasma:fractal", QStringList{"-seed", "4", "-interlace", "PNG"} + kPngAlpha)},
        // Over a megapixel, with partial edge tiles: the rows go to the plane
        // on the decoder's writer thread.
        MakeCase{"rgba8Large", 6, 8,
                 image("1100x1000", "gradient:red-blue",
                       {"(", "-size", "1000x1100", "gradient:white-black", "-rotate", "90", ")", "-alpha", "off",
                        "-compose", "CopyOpacity", "-composite"})},
        MakeCase{"gray16Large", 0, 16,
                 image("1030x1090", "gradient:", {"-colorspace", "Gray", "-depth", "16"})}),
    [](const ::testing::TestParamInfo<MakeCase>& info) { return std::string(info.param.name); });

// ---- writing

struct PngWriteCase {
    const char* name;
    ColorSpace cs;
    bool alpha;
    ChannelType type;
    // Defaulted, so the cases that are not interlaced leave it out.
    bool interlaced = false;
};

// A plane whose samples depend only on position and channel, so that every call with the same case
// gives the same picture.
PixelPlane patternPlane(const PngWriteCase& c, int w, int h)
{
    PixelPlane plane(DataStorage::ChannelSet::standardChannels(c.cs, c.alpha), c.type, ISize(w, h), ProfilePtr());
    std::vector<Channel> order = c.cs == DataStorage::csGray
                                     ? std::vector<Channel>{DataStorage::chGray}
                                     : std::vector<Channel>{DataStorage::chRed, DataStorage::chGreen,
                                                            DataStorage::chBlue};
    if (c.alpha)
        order.push_back(DataStorage::chAlpha);
    const int bytes = c.type == DataStorage::ChannelType_u16 ? 2 : 1;
    PlaneRowWriter writer(plane, order, bytes);
    for (int y = 0; y < h; ++y) {
        std::uint8_t* r = writer.row();
        for (int x = 0; x < w; ++x)
            for (std::size_t k = 0; k < order.size(); ++k) {
                // Unsigned arithmetic wraps modulo 2^32, then bits 13 and up are taken. Pixel (1,
                // 0) of the first channel gives 110698, stored as 106 in 8 bits or 45162 in 16.
                // Neighbouring pixels and channels differ widely, so a shifted row or swapped
                // channel shows.
                const unsigned v = unsigned(x * 7919 + y * 104729 + int(k) * 15485863) * 2654435761u >> 13;
                if (bytes == 1)
                    r[x * order.size() + k] = std::uint8_t(v);
                else
                    reinterpret_cast<std::uint16_t*>(r)[x * order.size() + k] = std::uint16_t(v);
            }
        // row() and commit() go in pairs, one pair for each row from the top down.
        writer.commit();
    }
    return plane;
}

class PngWrite : public ::testing::TestWithParam<PngWriteCase> {};

// The file written is judged three ways: pngcheck for its structure, our reader, and ImageMagick.
// The last would catch an error that our writer and reader share.
TEST_P(PngWrite, PassesPngcheckAndDecodesBackExactly)
{
    ASSERT_TRUE(toolsPresent({kPngcheck, kConvert}));
    const PngWriteCase& c = GetParam();
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString path = dir->filePath(QStringLiteral("out.png"));
    FileFormatPNG format;
    SaveOptionsPtr options = format.CreateNativeSaveOptions(c.cs, c.type, Detail::SizeT<int>(53, 41),
                                                            BaseCapsFlags(bcAlpha), LostFeaturesFlags());
    // Alpha is asked for in every case, also where the plane has no alpha channel.
    options->SetUsedAlpha(true);
    // The cast is unchecked: it holds because these options come from the PNG format's own
    // CreateNativeSaveOptions. The flag must be set before Save.
    static_cast<FileSaveOptionsPNG*>(options.get())->interlaced = c.interlaced;
    options->plane = patternPlane(c, 53, 41);
    options->metadata = shared_ptr<MetaData>(new MetaData);
    options->metadata->rwGetSection("/STD")->SetValue("XResolution", 300.0);
    options->metadata->rwGetSection("/STD")->SetValue("YResolution", 300.0);
    options->metadata->rwGetSection("/STD")->SetValue("ResolutionUnit", 2u);
    {
        // This block ends the QFile, which flushes and closes it before the tools open the path.
        // options->device points at it, so the options must not be saved again afterwards.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        options->device = &file;
        ASSERT_TRUE(format.Save(options, nullptr)) << format.ErrorText().toStdString();
    }
    bool ok = false;
    const QString check = QString::fromUtf8(runTool(kPngcheck, {QStringLiteral("-vt"), path}, &ok));
    EXPECT_TRUE(ok) << check.toStdString();
    EXPECT_TRUE(check.contains(QStringLiteral("keyword: Software"))) << check.toStdString();
    EXPECT_TRUE(check.contains(QLatin1String(NuvelSoftware))) << check.toStdString();
    // The comma and space matter: pngcheck prints ", non-interlaced" for other files, which holds
    // "interlaced" but not ", interlaced".
    EXPECT_EQ(c.interlaced, check.contains(QStringLiteral(", interlaced"))) << check.toStdString();

    PixelPlane back;
    ASSERT_TRUE(loadPng(path, back));
    const int bytes = c.type == DataStorage::ChannelType_u16 ? 2 : 1;
    // Checked apart from the pixels: pngAsRgba scales, so an 8-bit plane that came back as 16 bits
    // could still compare equal.
    EXPECT_EQ(back.colorChannelType(), c.type);
    EXPECT_TRUE(pngAsRgba(back, bytes) == pngAsRgba(options->plane, bytes));
    const QByteArray im = runTool(kConvert,
                                  {path, QStringLiteral("-depth"), QString::number(bytes * 8), QStringLiteral("-endian"),
                                   QStringLiteral("MSB"), QStringLiteral("rgba:-")});
    EXPECT_TRUE(im == pngAsRgba(options->plane, bytes));
}

INSTANTIATE_TEST_SUITE_P(
    Planes, PngWrite,
    ::testing::Values(PngWriteCase{"gray8", DataStorage::csGray, false, DataStorage::ChannelType_u8},
                      PngWriteCase{"gray16", DataStorage::csGray, false, DataStorage::ChannelType_u16},
                      PngWriteCase{"grayAlpha8", DataStorage::csGray, true, DataStorage::ChannelType_u8},
                      PngWriteCase{"rgb8", DataStorage::csRGB, false, DataStorage::ChannelType_u8},
                      PngWriteCase{"rgba8", DataStorage::csRGB, true, DataStorage::ChannelType_u8},
                      PngWriteCase{"rgb16", DataStorage::csRGB, false, DataStorage::ChannelType_u16},
                      PngWriteCase{"rgba16", DataStorage::csRGB, true, DataStorage::ChannelType_u16},
                      PngWriteCase{"gray8Interlaced", DataStorage::csGray, false, DataStorage::ChannelType_u8, true},
                      PngWriteCase{"rgba8Interlaced", DataStorage::csRGB, true, DataStorage::ChannelType_u8, true},
                      PngWriteCase{"rgb16Interlaced", DataStorage::csRGB, false, DataStorage::ChannelType_u16, true}),
    [](const ::testing::TestParamInfo<PngWriteCase>& info) { return std::string(info.param.name); });

// ---- hand-made files

QByteArray pngDeflated(const QByteArray& raw)
{
    // compressBound is the worst case for this length, so compress() has room; it then sets `size`
    // to the length really used, to which the buffer is cut.
    uLongf size = compressBound(uLong(raw.size()));
    QByteArray out(int(size), '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.constData()),
             uLong(raw.size()));
    out.truncate(int(size));
    return out;
}

const QByteArray kPngSig("\x89PNG\r\n\x1a\n", 8);

// `loads` says whether LoadPlane must succeed, not whether the file is sound: an index beyond the
// palette is damage, yet that file loads.
struct PngBadCase {
    const char* name;
    QByteArray bytes;
    bool loads;
};

// Checks which damage refuses a file and which is read past. The exact texts are tested in
// PngReadingTest.cpp.
TEST(PngFormat, HandMadeFiles)
{
    // 2 x 2 palette image, indexes 0, 1, 2, 7 with a palette of three
    const QByteArray paletteRows = pngDeflated(QByteArray("\0\x00\x01\0\x02\x07", 6));
    const QByteArray plte = chunk("PLTE", QByteArray("\xff\0\0\0\xff\0\0\0\xff", 9));
    const QByteArray good = kPngSig + ihdr(2, 2, 8, 3) + plte + chunk("IDAT", paletteRows) + chunk("IEND", {});
    QByteArray badCrc = good;
    // Offset 29 is the first CRC byte of IHDR: 8 of signature, 8 of length and type, 13 of data.
    // The header's values stay valid, so only the CRC can refuse the file.
    badCrc[8 + 8 + 13] = char(badCrc[8 + 8 + 13] ^ 1);
    // an ICC profile that inflates to far more than the limit: dropped
    const QByteArray bomb = pngDeflated(QByteArray(80 << 20, '\0'));
    // IEND takes 12 bytes, so cutting 24 also takes the IDAT's CRC and its last 8 data bytes.
    // 0x7ffffff0 is within PNG's length limit of 2^31 - 1 but no such data follows; 0xfffffff0 is
    // beyond the limit. "shortImageData" has 5 of the 20 bytes that four rows of 1 + 4 need.
    const std::vector<PngBadCase> cases = {
        {"paletteIndexOutOfRange", good, true},
        {"badIhdrCrc", badCrc, false},
        {"noPalette", kPngSig + ihdr(2, 2, 8, 3) + chunk("IDAT", paletteRows) + chunk("IEND", {}), false},
        {"truncatedData", good.left(good.size() - 24), false},
        {"noEnd", good.left(good.size() - 12), false}, // "Missing 'IEND' chunk!"
        {"zeroWidth", kPngSig + ihdr(0, 2, 8, 0) + chunk("IDAT", pngDeflated(QByteArray(3, '\0'))), false},
        {"hugeSize", kPngSig + ihdr(100000, 100000, 8, 6) + chunk("IDAT", pngDeflated(QByteArray(10, '\0'))), false},
        {"badDepth", kPngSig + ihdr(2, 2, 3, 0) + chunk("IDAT", pngDeflated(QByteArray(4, '\0'))), false},
        {"hugeChunkLength", kPngSig + ihdr(2, 2, 8, 0) + QByteArray("\x7f\xff\xff\xf0tEXt", 8), false},
        {"overlongLength", kPngSig + ihdr(2, 2, 8, 0) + QByteArray("\xff\xff\xff\xf0tEXt", 8), false},
        {"shortImageData", kPngSig + ihdr(4, 4, 8, 0) + chunk("IDAT", pngDeflated(QByteArray(5, '\0'))) + chunk("IEND", {}),
         false},
        // an unknown filter type leaves the row unknown: refused, as libpng refuses it
        {"unknownFilter", kPngSig + ihdr(1, 1, 8, 0) + chunk("IDAT", pngDeflated(QByteArray("\x09\x01", 2))) + chunk("IEND", {}),
         false},
        {"iccBomb",
         kPngSig + ihdr(1, 1, 8, 0) + chunk("iCCP", QByteArray("x\0\0", 3) + bomb) +
             chunk("IDAT", pngDeflated(QByteArray(2, '\0'))) + chunk("IEND", {}),
         true},
        {"interlacedTiny", kPngSig + ihdr(1, 1, 8, 0, 1) + chunk("IDAT", pngDeflated(QByteArray("\0\x80", 2))) +
                               chunk("IEND", {}),
         true},
    };
    for (const PngBadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // QBuffer wants a modifiable array and keeps a pointer to it, so each const case is
        // copied, and the copy is declared before the buffer to outlive it.
        QByteArray bytes = c.bytes;
        QBuffer buffer(&bytes);
        FileFormatPNG format;
        PixelPlane plane;
        ProfilePtr profile;
        // Left null here, unlike in loadPng: a load has to work without a metadata object from the
        // caller.
        shared_ptr<MetaData> metadata;
        const bool ok = format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr);
        EXPECT_EQ(ok, c.loads) << format.ErrorText().toStdString();
        if (!ok) {
            EXPECT_FALSE(format.ErrorText().isEmpty());
        }
    }
}

TEST(PngFormat, OutOfRangePaletteIndexIsBlack)
{
    const QByteArray rows = pngDeflated(QByteArray("\0\x00\x01\0\x02\x07", 6));
    QByteArray bytes = kPngSig + ihdr(2, 2, 8, 3) + chunk("PLTE", QByteArray("\xff\0\0\0\xff\0\0\0\xff", 9)) +
                       chunk("IDAT", rows) + chunk("IEND", {});
    QBuffer buffer(&bytes);
    FileFormatPNG format;
    PixelPlane plane;
    ProfilePtr profile;
    shared_ptr<MetaData> metadata(new MetaData);
    ASSERT_TRUE(format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr));
    const auto s = samples(plane, {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue}, 1);
    // Row by row: index 0 red, 1 green, 2 blue, and index 7, beyond the three entries, black.
    const std::vector<std::uint8_t> expect = {255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0};
    EXPECT_EQ(s, expect);
    // and said: the picture is damaged
    EXPECT_EQ(PictureDamage(metadata).toStdString(),
              "The image data is corrupt (colour indices beyond the 3 entries of the palette, up to 7; pixels: 1)");
}

TEST(PngFormat, NotAPngIsBadFileFormat)
{
    // The first four bytes are those of a JPEG file. CanLoadFile must both say no and leave the
    // error kind behind.
    QByteArray bytes("\xFF\xD8\xFF\xE0 not png", 12);
    QBuffer buffer(&bytes);
    FileFormatPNG format;
    EXPECT_FALSE(format.CanLoadFile(&buffer));
    EXPECT_EQ(format.LastErrorKind(), ErrorKind::BadFileFormat);
}

} // namespace
