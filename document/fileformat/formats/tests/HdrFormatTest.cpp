// Radiance HDR reading and writing: ImageMagick's files decode to its values
// within the RGBE rounding, our files read back, the row codec's byte forms,
// the tone curve's cuts, the eight resolution forms, and damaged files.

#include "document/fileformat/formats/hdr/FileFormatHDR.h"
#include "document/fileformat/formats/hdr/HdrCodecs.h"
#include "document/fileformat/formats/hdr/HdrFileStruct.h"
#include "document/fileformat/formats/hdr/HdrToneCurve.h"
#include "document/fileformat/formats/hdr/fuzz/HdrFuzzBody.h"
#include "document/fileformat/formats/Software.h"
#include "Tools.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <random>

using namespace FormatTests;
using DataStorage::Channel;

namespace {

// The compiler joins adjacent literals, so a split such as "02020002" "8501" in the calls only
// marks for the reader where the scanline's opening ends and its codes begin.
QByteArray hdrHex(const char* text) { return QByteArray::fromHex(text); }

// Gives the samples interleaved in the order asked for: with three channels, pixel p starts at
// index 3p. The raw bytes are copied into floats with memcpy instead of being read through a cast
// pointer, which avoids alignment and aliasing trouble.
std::vector<float> floats(const PixelPlane& plane, std::vector<Channel> order)
{
    const auto s = samples(plane, order, 4);
    std::vector<float> out(s.size() / 4);
    std::memcpy(out.data(), s.data(), s.size());
    return out;
}

// Used both to fill planes and to read them back, so that index p + c means the same component on
// both sides of a comparison.
const std::vector<Channel> kHdrRgb = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue};

// Expects rgb to hold width x height x 3 values, row by row from the top; the size is not checked,
// so a shorter vector would be read past its end. The plane has an alpha channel too, which this
// function does not fill.
PixelPlane floatPlane(int width, int height, const std::vector<float>& rgb)
{
    PixelPlane plane(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, true),
                     DataStorage::ChannelType_float, ISize(width, height), ProfilePtr());
    PlaneRowWriter writer(plane, kHdrRgb, 4);
    // Each row is copied as 12 bytes per pixel, three floats of four, and must be committed before
    // the next one is asked for.
    for (int y = 0; y < height; ++y) {
        std::memcpy(writer.row(), rgb.data() + std::size_t(y) * width * 3, std::size_t(width) * 12);
        writer.commit();
    }
    return plane;
}

// Decodes with or without the tone curve through the structure.
bool decode(const QByteArray& bytes, PixelPlane& plane, bool tone, QString* error = nullptr)
{
    // QBuffer wants a byte array it may write to, hence the copy; it is declared before the buffer
    // so that it outlives it.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    try {
        HdrFileStruct hdr(&buffer);
        hdr.toneCorrection = tone;
        // The calls follow the order of the file: header lines, resolution line, scanlines. Each
        // one starts where the one before left the stream, so they cannot be swapped, and the
        // codec is set once the size is known.
        hdr.ReadFileHeader(PContainerNode());
        // A refused resolution line comes back as false without an exception, so *error stays as
        // the caller left it; only the catch below fills it in.
        if (!hdr.ReadResolutionString())
            return false;
        hdr.SetCodec();
        // Factor 1 keeps every row and column; the DecimationFactors test calls the same method
        // with 4.
        hdr.ReadScaledImage(plane, 1, nullptr);
        return true;
    } catch (const FileFormatError& e) {
        if (error)
            *error = e.message();
        return false;
    }
}

// Returns an empty array when the save fails, which callers use as the failure sign. The options
// are made for RGB float whatever the plane holds, so a plane in another colour space gets as far
// as Save and is judged there.
QByteArray saveHdr(const PixelPlane& plane, QString* error = nullptr)
{
    FileFormatHDR format;
    SaveOptionsPtr options = format.CreateNativeSaveOptions(DataStorage::csRGB, DataStorage::ChannelType_float,
                                                            plane.size(), BaseCapsFlags(), LostFeaturesFlags());
    options->plane = plane;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    options->device = &buffer;
    const bool ok = format.Save(options, nullptr);
    if (error)
        *error = format.ErrorText();
    return ok ? bytes : QByteArray();
}

// Ends the variables with the blank line that closes the header. The resolution text must bring
// its own line feed, and callers append the scanlines behind it.
QByteArray header(const char* resolution) { return QByteArray("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n") + resolution; }

// ---------------------------------------------------------------- row codec

QByteArray encodeRow(const QByteArray& row)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    BaseReadWrite stream(&buffer, 0x4D4D);
    auto codec = std::make_shared<Codecs::NewRleCodec>(&stream);
    stream.SetCodec(codec);
    const int n = stream.WriteEncoded(reinterpret_cast<const unsigned char*>(row.constData()), unsigned(row.size()));
    // The count returned leaves out the four opening bytes. One pixel, for example, takes 12 bytes
    // in the stream, 4 of opening and 4 x 2 of codes, and gives 8.
    EXPECT_EQ(n, out.size() - 4);
    return out;
}

// The expected bytes show the layout of a scanline: 2, 2, the width as two bytes with the high one
// first, then all values of component 0, all of component 1 and so on. A count up to 127 opens a
// literal, and a larger one written by the encoder is 128 plus the length of a run.
TEST(HdrRowCodec, EncodesRunsAndLiterals)
{
    EXPECT_EQ(encodeRow(hdrHex("0a0b0c81")).toHex().toStdString(), "02020001" "010a" "010b" "010c" "0181");
    // component 0 of four pixels: 1 2 3 3 -> literal of two, run of two
    EXPECT_EQ(encodeRow(hdrHex("01000000" "02000000" "03000000" "03000000")).toHex().toStdString(),
              "02020004" "020102" "8203" "8400" "8400" "8400");
    // 300 is 0x012c, the width in the opening. Each component is 300 sevens, split as 127 + 127 +
    // 46 because a run holds no more than 127: ff is 128 + 127 and ae is 128 + 46.
    const QByteArray flat = encodeRow(QByteArray(300 * 4, char(7)));
    EXPECT_EQ(flat.toHex().toStdString(), "0202012c" + std::string("ff07ff07ae07") + "ff07ff07ae07" + "ff07ff07ae07" +
                                              "ff07ff07ae07");
}

TEST(HdrRowCodec, DecodesWhatItEncodesAndRejectsMalformedRows)
{
    std::mt19937 random(5);
    // The widths go from a single pixel through both sides of the 127-value limit of one code (127
    // and 128) to 300, which needs several codes for a component and a nonzero high byte in the
    // width.
    for (int width : {1, 2, 3, 8, 127, 128, 300}) {
        QByteArray row(width * 4, '\0');
        // The index runs over interleaved bytes, so i / 16 changes every four pixels: a component
        // sees up to four equal values in a row, broken up where the random third falls. The fixed
        // seed gives the same rows on every run.
        for (int i = 0; i < row.size(); ++i)
            row[i] = char(random() % 3 == 0 ? random() : (i / 16) % 5); // runs and literals
        QByteArray bytes = encodeRow(row);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        BaseReadWrite stream(&buffer, 0x4D4D);
        stream.SetCodec(std::make_shared<Codecs::NewRleCodec>(&stream));
        QByteArray back(row.size(), '\0');
        ASSERT_EQ(stream.ReadDecoded(reinterpret_cast<unsigned char*>(back.data()), unsigned(back.size())),
                  row.size());
        EXPECT_EQ(back, row) << width;
    }
    const struct {
        const char* data;
        // Bytes asked for. Eight are two pixels of four components, so an opening that fits must
        // give the width 2.
        int n;
        // The count ReadDecoded should return, or -1 where it should throw FileFormatError. A code
        // that does not fit ends the row early with a short count: 85 is a run of 5 in a component
        // of 2 values, so 2 bytes are delivered. The last row is the sound one: two literals, a
        // run of two fives and a literal give 2 + 2 + 2 + 2 = 8.
        int result;
    } malformed[] = {
        {"02020002" "00", 8, 0},                    // a zero code
        {"02020002" "8501", 8, 2},                  // a run crossing its component's end
        {"02020002" "03010203", 8, 2},              // a literal crossing its component's end
        // the opening must be 2, 2 and the width: otherwise the scanline is
        // out of step with the data
        {"12345678" "020102" "020304" "8205" "020708", 8, -1},
        {"02020003" "020102" "020304" "8205" "020708", 8, -1}, // another width
        {"02020102" "020102" "020304" "8205" "020708", 8, -1}, // the width's high byte
        {"02030002" "020102" "020304" "8205" "020708", 8, -1},
        {"02020002" "020102" "020304" "8205" "020708", 8, 8},
    };
    for (const auto& m : malformed) {
        QByteArray bytes = hdrHex(m.data);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        BaseReadWrite stream(&buffer, 0x4D4D);
        stream.SetCodec(std::make_shared<Codecs::NewRleCodec>(&stream));
        unsigned char row[8] = {};
        if (m.result < 0)
            EXPECT_THROW(stream.ReadDecoded(row, unsigned(m.n)), FileFormatError) << m.data;
        else
            EXPECT_EQ(stream.ReadDecoded(row, unsigned(m.n)), m.result) << m.data;
    }
    // The data end right behind the code byte 04, so the literal has no values at all. Running out
    // of data is an exception, whereas the codes above that do not fit give a short count.
    QByteArray cut = hdrHex("0202000204");
    QBuffer buffer(&cut);
    buffer.open(QIODevice::ReadOnly);
    BaseReadWrite stream(&buffer, 0x4D4D);
    stream.SetCodec(std::make_shared<Codecs::NewRleCodec>(&stream));
    unsigned char row[8];
    EXPECT_THROW(stream.ReadDecoded(row, 8), FileFormatError);
}

// ---------------------------------------------------------------- writer

TEST(HdrWrite, PixelsHeaderAndScanlines)
{
    // Mantissas are taken so that the reader's added half step lands near the value. For 100 the
    // exponent byte is 87 hex, 135, a scale of 2^7 = 128; 100 / 128 x 256 = 200 is stored as 199,
    // c7, and reads back as 199.5 / 256 x 128 = 99.75.
    const struct {
        float r, g, b;
        // The four RGBE bytes expected. Negative and NaN components become mantissa 0 and do not
        // influence the exponent, which comes from the largest usable component: NaN beside 0.5
        // gives 00 7f 00 80. When no component is positive, or the largest is as small as 1e-33,
        // all four bytes are zero.
        const char* bytes;
    } cases[] = {
        {1.0f, 1.0f, 1.0f, "7f7f7f81"},  {0.5f, 0.25f, 0.0f, "7f3f0080"}, {1.0f, 0.5f, -0.2f, "7f3f0081"},
        {100.f, 1.0f, 0.01f, "c7010087"}, {1e-33f, 0.f, 0.f, "00000000"}, {-1.f, -2.f, 0.f, "00000000"},
        {NAN, 0.5f, 0.f, "007f0080"},
    };
    for (const auto& c : cases) {
        const QByteArray file = saveHdr(floatPlane(1, 1, {c.r, c.g, c.b}));
        ASSERT_FALSE(file.isEmpty());
        // one-pixel scanline: 02 02 00 01, then per component 01 and the byte
        const QByteArray pixel = file.right(8);
        const QByteArray p = QByteArray() + pixel[1] + pixel[3] + pixel[5] + pixel[7];
        EXPECT_EQ(p.toHex().toStdString(), std::string(c.bytes)) << c.r << " " << c.g << " " << c.b;
    }
    // A flat picture gives two scanlines of equal length, so the second must start exactly halfway
    // through the data, where its opening is looked for below.
    const QByteArray file = saveHdr(floatPlane(3, 2, std::vector<float>(18, 0.5f)));
    const QByteArray expectedHeader = QByteArray("#?RADIANCE\nSOFTWARE=") + NuvelSoftware +
                                      "\nFORMAT=32-bit_rle_rgbe\n\n-Y 2 +X 3\n";
    ASSERT_TRUE(file.startsWith(expectedHeader));
    const QByteArray lines = file.mid(expectedHeader.size());
    EXPECT_TRUE(lines.startsWith(hdrHex("02020003")));
    // Halving works only because both rows hold the same pixels; rows with different content could
    // be encoded to different lengths.
    EXPECT_EQ(lines.mid(lines.size() / 2, 4), hdrHex("02020003"));

    QString error;
    // The plane is grey while saveHdr's options say RGB, so the refusal has to come from looking
    // at the plane itself.
    EXPECT_TRUE(saveHdr(PixelPlane(DataStorage::ChannelSet::standardChannels(DataStorage::csGray, false),
                                DataStorage::ChannelType_float, ISize(2, 2), ProfilePtr()),
                     &error)
                    .isEmpty());
    EXPECT_EQ(error, QStringLiteral("Unsupported color space!"));
}

// The save's largest side is 32767, held inclusively on each axis: a side
// one below, at it and one above, wide and tall; what is saved reads back
// at its size through the reader (which holds the same bound).
TEST(HdrWrite, TheLargestSideIsSavedOnEachAxisAndOneMoreIsRefused)
{
    // The last two rows show that the bound is on a side and not on the pixel count: 32767 x 2 has
    // 65534 pixels and is saved, and 2 x 32768 has only two more and is refused.
    const struct {
        int w, h;
        bool saved;
    } sizes[] = {{32766, 1, true}, {32767, 1, true}, {32768, 1, false},
                 {1, 32766, true}, {1, 32767, true}, {1, 32768, false},
                 {32767, 2, true}, {2, 32768, false}};
    for (const auto& c : sizes) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        QString error;
        const QByteArray file =
            saveHdr(floatPlane(c.w, c.h, std::vector<float>(std::size_t(c.w) * std::size_t(c.h) * 3, 0.25f)), &error);
        EXPECT_EQ(!file.isEmpty(), c.saved) << error.toStdString();
        if (!c.saved) {
            // The message is compared too, so that a save failing for another reason does not pass
            // as a refusal of the size.
            EXPECT_EQ(error, QStringLiteral("Unsupported image size!"));
            continue;
        }
        PixelPlane back;
        ASSERT_TRUE(decode(file, back, false, &error)) << error.toStdString();
        EXPECT_EQ(back.size(), ISize(c.w, c.h));
    }
}

// The tone curve is left off when reading back: with it on, the values would be stretched between
// the picture's own cuts and could not be compared with those written.
TEST(HdrWrite, OurFilesReadBackWithinTheRgbeStep)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<float> value(0.f, 1.f);
    const int w = 70, h = 67; // more than one band of rows
    std::vector<float> rgb(std::size_t(w) * h * 3);
    // The product of two random numbers leans towards dark values and reaches up to 4, so the
    // pixels spread over many exponents, on both sides of 1.
    for (float& v : rgb)
        v = value(random) * value(random) * 4.f;
    const QByteArray file = saveHdr(floatPlane(w, h, rgb));
    PixelPlane back;
    QString error;
    ASSERT_TRUE(decode(file, back, false, &error)) << error.toStdString();
    ASSERT_EQ(back.width(), w);
    ASSERT_EQ(back.height(), h);
    const auto got = floats(back, kHdrRgb);
    for (std::size_t p = 0; p < got.size(); p += 3) {
        // With a largest component m between 2^(e-1) and 2^e, one mantissa step is 2^e / 256, at
        // most m / 128. Reading at the middle of the step leaves half of that, m / 256, as the
        // largest error, and for all three components, since they share the exponent. The tiny
        // addend keeps the tolerance above zero for a black pixel.
        const float m = std::max({rgb[p], rgb[p + 1], rgb[p + 2]});
        for (int c = 0; c < 3; ++c) // the shared exponent: steps of m / 256 at most
            ASSERT_NEAR(got[p + c], rgb[p + c], m / 256.f + 1e-30f) << p;
    }
    // The format stores no alpha, so the reader has to fill the channel with opaque; the first and
    // the last pixel stand for the whole plane.
    const auto alpha = floats(back, {DataStorage::chAlpha});
    EXPECT_EQ(alpha.front(), 1.0f);
    EXPECT_EQ(alpha.back(), 1.0f);
}

TEST(HdrWrite, ImageMagickReadsWhatWeWrite)
{
    ASSERT_TRUE(toolsPresent({kConvert}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    std::mt19937 random(3);
    std::uniform_real_distribution<float> value(0.f, 1.f);
    // The values stay within 0 to 1, since the 16-bit integers asked of ImageMagick below cannot
    // hold anything brighter.
    const int w = 40, h = 70;
    std::vector<float> rgb(std::size_t(w) * h * 3);
    for (float& v : rgb)
        v = value(random);
    const QString path = dir->filePath(QStringLiteral("ours.hdr"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(saveHdr(floatPlane(w, h, rgb)));
    // Closing flushes the file to disk; without it the tool could find a file that is cut short.
    f.close();
    // relabelled as sRGB: ImageMagick then writes its linear values unconverted
    const QByteArray raw = runTool(kConvert,
                                   {path, QStringLiteral("-set"), QStringLiteral("colorspace"), QStringLiteral("sRGB"),
                                    QStringLiteral("-depth"), QStringLiteral("16"), QStringLiteral("-endian"),
                                    QStringLiteral("LSB"), QStringLiteral("rgb:-")});
    // Three components of two bytes for each pixel. The size is checked before the cast below,
    // which would otherwise read past the end if the tool failed. The cast also takes the host to
    // be little-endian, to match the LSB order asked for.
    ASSERT_EQ(raw.size(), w * h * 3 * 2);
    const std::uint16_t* im = reinterpret_cast<const std::uint16_t*>(raw.constData());
    for (std::size_t p = 0; p < rgb.size(); p += 3) {
        // The tolerance is twice that of our own reader, m / 128, because without the half step a
        // value can be off by nearly a whole mantissa step. The extra 1 / 65535 covers the
        // rounding to 16 bits.
        const float m = std::max({rgb[p], rgb[p + 1], rgb[p + 2]});
        for (int c = 0; c < 3; ++c) // ImageMagick reads the mantissa without the half step
            ASSERT_NEAR(im[p + c] / 65535.f, rgb[p + c], m / 128.f + 1.f / 65535.f) << p;
    }
}

// ---------------------------------------------------------------- reader

TEST(HdrRead, ImageMagickFilesDecodeToItsValues)
{
    ASSERT_TRUE(toolsPresent({kConvert}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    // 37 wide: run-length scanlines; 5 wide: flat
    for (const char* size : {"37x70", "5x70"}) {
        const QString path = dir->filePath(QStringLiteral("magick-%1.hdr").arg(QLatin1String(size)));
        // The fixed seed makes ImageMagick draw the same plasma on each run.
        runTool(kConvert, {QStringLiteral("-seed"), QStringLiteral("4"), QStringLiteral("-size"),
                                            QLatin1String(size), QStringLiteral("plasma:fractal"), path});
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // relabelled as sRGB: ImageMagick then writes its linear values unconverted
        const QByteArray raw = runTool(kConvert,
                                       {path, QStringLiteral("-set"), QStringLiteral("colorspace"),
                                        QStringLiteral("sRGB"), QStringLiteral("-depth"), QStringLiteral("16"),
                                        QStringLiteral("-endian"), QStringLiteral("LSB"), QStringLiteral("rgb:-")});
        PixelPlane plane;
        QString error;
        ASSERT_TRUE(decode(bytes, plane, false, &error)) << error.toStdString();
        const auto ours = floats(plane, kHdrRgb);
        ASSERT_EQ(raw.size(), int(ours.size()) * 2) << size;
        const std::uint16_t* im = reinterpret_cast<const std::uint16_t*>(raw.constData());
        for (std::size_t p = 0; p < ours.size(); p += 3) {
            // Both sides decode the same mantissas, so they differ by the half step alone: 2^e /
            // 512, at most m / 256, plus the 16-bit rounding.
            const float m = std::max({ours[p], ours[p + 1], ours[p + 2]});
            for (int c = 0; c < 3; ++c) // ours adds the half mantissa step that ImageMagick leaves out
                ASSERT_NEAR(ours[p + c], im[p + c] / 65535.f, m / 256.f + 1.f / 65535.f) << size << " " << p;
        }

        // the whole load: tone-corrected into 0..1, with a preview
        FileFormatHDR format;
        // The buffer is handed over unopened, unlike in decode above, so opening it is left to
        // LoadPlane.
        QBuffer buffer;
        buffer.setData(bytes);
        PixelPlane loaded;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        QImage preview;
        ASSERT_TRUE(format.LoadPlane(&buffer, loaded, profile, metadata, &preview, nullptr))
            << format.ErrorText().toStdString();
        EXPECT_FALSE(preview.isNull());
        // Checks the range only; that the corrected values are the right ones is left to the
        // HdrTone tests.
        for (float v : floats(loaded, kHdrRgb))
            ASSERT_TRUE(v >= 0.f && v <= 1.f) << v;
        EXPECT_EQ(metadata->GetSection("/TMP/FileHints")->GetValue("FileFormat").toString(), QStringLiteral("HDR"));
        // Both sizes in the loop are 70 rows high, so one number serves for the two.
        EXPECT_EQ(metadata->GetSection("/STD")->GetValue("Height").toUInt(), 70u);
    }
}

TEST(HdrRead, EveryResolutionFormPutsPixelsUpright)
{
    // a 3 x 2 picture: pixel (x, y) has the red mantissa 10 y + x + 1
    auto pixel = [](int x, int y) { return hdrHex("00000088").replace(0, 1, QByteArray(1, char(10 * y + x + 1))); };
    // The exponent byte 88 hex is 136, a scale of 2^8, so a mantissa m reads as exactly m + 0.5.
    // Pixel (2, 1) has the mantissa 10 + 2 + 1 = 13 and must come back as 13.5, which lets the
    // check be exact and tells from the value where a misplaced pixel belongs.
    const struct {
        const char* line;
        bool yFirst;
        bool yDown, xRight; // scanline order: -Y / +X means top first / left first
    } forms[] = {{"-Y 2 +X 3\n", true, true, true},  {"-Y 2 -X 3\n", true, true, false},
                 {"+Y 2 -X 3\n", true, false, false}, {"+Y 2 +X 3\n", true, false, true},
                 {"+X 3 -Y 2\n", false, true, true}, {"+X 3 +Y 2\n", false, false, true},
                 {"-X 3 +Y 2\n", false, false, false}, {"-X 3 -Y 2\n", false, true, false}};
    for (const auto& f : forms) {
        QByteArray data;
        // The axis named first on the line counts the scanlines, the second the pixels within one:
        // "+X 3 -Y 2" is three scanlines of two pixels, each a column of the picture.
        const int outer = f.yFirst ? 2 : 3, inner = f.yFirst ? 3 : 2;
        for (int i = 0; i < outer; ++i)
            for (int j = 0; j < inner; ++j) {
                // Turns the position in the file into the place in the upright picture. In "+X 3
                // +Y 2" the first pixel of the file has i = 0 and j = 0; y is mirrored to 1, so it
                // belongs to the bottom left corner.
                int x = f.yFirst ? j : i, y = f.yFirst ? i : j;
                if (!f.xRight)
                    x = 2 - x;
                if (!f.yDown)
                    y = 1 - y;
                data += pixel(x, y);
            }
        PixelPlane plane;
        QString error;
        ASSERT_TRUE(decode(header(f.line) + data, plane, false, &error)) << f.line << error.toStdString();
        ASSERT_EQ(plane.width(), 3) << f.line;
        ASSERT_EQ(plane.height(), 2) << f.line;
        const auto red = floats(plane, {DataStorage::chRed});
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(red[std::size_t(y) * 3 + x], float(10 * y + x + 1) + 0.5f) << f.line << x << y;
    }
}

TEST(HdrRead, HeaderVariablesPrimariesAndResolutionLine)
{
    // Mixes the header's awkward forms: a carriage return before a line feed, a comment line, a
    // blank behind the equals sign and eight numbers in one variable. The X axis comes first in
    // the resolution line, so width and height cannot be told apart by position alone.
    QByteArray bytes = QByteArray("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\r\n# made by hand\nEXPOSURE= 2.5\n"
                                  "PRIMARIES=0.644 0.33 0.29 0.60 0.15 0.06 0.3333 0.3333\nVIEW=-vta\n\n"
                                  "+X 768 -Y 512\n");
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    HdrFileStruct hdr(&buffer);
    PContainerNode root;
    hdr.ReadFileHeader(root);
    PContainerNode ifd0 = root.FindContainer("IFD0");
    // The carriage return stays in the stored text, so code that compares FORMAT has to allow for
    // it.
    EXPECT_EQ(ifd0.GetDataNode("FORMAT").GetStringValue(0), QStringLiteral("32-bit_rle_rgbe\r"));
    // Comment lines are kept whole, with the leading mark, and as bytes instead of a string.
    EXPECT_EQ(ifd0.GetDataNode("Comment").GetByteArrayValue(0), QByteArray("# made by hand"));
    EXPECT_DOUBLE_EQ(ifd0.GetDataNode("Exposure").GetDoubleValue(0), 2.5);
    EXPECT_EQ(ifd0.GetDataNode("VIEW").GetStringValue(0), QStringLiteral("-vta"));
    // Two numbers each for red, green, blue and white, which is also how chromaticities is
    // indexed: colour first, then x or y.
    ASSERT_EQ(ifd0.GetDataNode("Primaries").ValueCount(), 8);
    EXPECT_FLOAT_EQ(hdr.chromaticities[0][0], 0.644f);
    ProfilePtr profile;
    hdr.SetProfile(profile);
    EXPECT_TRUE(bool(profile)) << "red x 0.644 is beyond the tolerance";
    // Carries on in the same stream, right behind the blank line that ended ReadFileHeader.
    ASSERT_TRUE(hdr.ReadResolutionString());
    EXPECT_EQ(hdr.width, 768u);
    EXPECT_EQ(hdr.height, 512u);
    // The TIFF orientation value for scanlines that are columns, the first at the left and each
    // starting at the top, which is what "+X" before "-Y" says.
    EXPECT_EQ(hdr.orientation, 5);

    HdrFileStruct near(&buffer);
    // The same eight numbers as in the header above but for red x, 0.64 in place of 0.644, so that
    // one difference decides whether a profile is made. SetProfile works on the fields alone;
    // nothing is read from the buffer here.
    for (int i = 0; i < 8; ++i)
        near.chromaticities[i / 2][i % 2] = std::vector<float>{0.64f, 0.33f, 0.29f, 0.60f, 0.15f, 0.06f, 0.3333f,
                                                               0.3333f}[std::size_t(i)];
    ProfilePtr none;
    near.SetProfile(none);
    EXPECT_FALSE(bool(none)) << "within 2 thousandths of the defaults";

    // In turn: axes without signs, a second axis left out, a word for a number, and an axis that
    // is neither X nor Y. Each is refused by returning false, not by an exception.
    for (const char* line : {"Y 2 X 3\n", "-Y 2\n", "-Y two +X 3\n", "-Z 2 +X 3\n"}) {
        QByteArray b = QByteArray(line) + "0000";
        QBuffer lb(&b);
        lb.open(QIODevice::ReadOnly);
        HdrFileStruct s(&lb);
        EXPECT_FALSE(s.ReadResolutionString()) << line;
    }
    QBuffer info;
    // The pixel data have the full length of 768 x 512 x 4 bytes, so the size is asked of a
    // complete file. The sides must come out by axis name: 768 is the width although it is given
    // first.
    info.setData(header("+X 768 -Y 512\n") + QByteArray(768 * 512 * 4, '\0'));
    FileFormatHDR format;
    ImageInfoStruct i;
    ASSERT_TRUE(format.GetImageInfo(&info, i));
    EXPECT_EQ(i.width, 768);
    EXPECT_EQ(i.height, 512);
}

// The resolution line is read to its line feed and its fields parted by
// blanks, as Radiance's reader and ImageMagick take it: a blank (or a
// carriage return) before the line feed, two blanks or a tab between the
// fields read the picture ImageMagick reads from the same file (and the
// file without them gives); a line shorter than its four fields is
// refused, so is one longer than four fields of the longest length with
// their blanks (132 bytes are read, 133 are not).
TEST(HdrRead, ResolutionLineBlanksAreTakenAsRadianceTakesThem)
{
    ASSERT_TRUE(toolsPresent({kConvert}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString path = dir->filePath(QStringLiteral("magick.hdr"));
    runTool(kConvert, {QStringLiteral("-seed"), QStringLiteral("2"), QStringLiteral("-size"), QStringLiteral("6x4"),
                       QStringLiteral("plasma:fractal"), path});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray sound = file.readAll();
    const QByteArray line("-Y 4 +X 6\n");
    // Searching with the two line feeds in front finds the line only where the header ends; the
    // line itself then starts at at + 2.
    const int at = sound.indexOf("\n\n" + line);
    ASSERT_GT(at, 0) << "ImageMagick's resolution line";
    PixelPlane reference;
    ASSERT_TRUE(decode(sound, reference, false));
    // The fields and their blanks take 9 bytes, so 132 - 9 blanks bring the line to exactly 132
    // without its line feed. The case with one blank more is the 133 that must be refused.
    const QByteArray longest = "-Y 4 +X 6" + QByteArray(132 - 9, ' ');
    const struct {
        QByteArray line;
        bool read;
    } cases[] = {
        {"-Y 4 +X 6 \n", true},   {"-Y 4 +X 6\r\n", true},      {"-Y  4 +X 6\n", true},
        {"-Y 4\t+X 6\n", true},   {"-Y 4 +X 6   \n", true},     {longest + "\n", true},
        {longest + " \n", false}, {"-Y 4 +X\n", false},         {" \n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        // Only the resolution line is exchanged; the header before it and the pixel bytes after it
        // are ImageMagick's own. A difference in the result can therefore come only from how the
        // line was read.
        const QByteArray bytes = sound.left(at + 2) + c.line + sound.mid(at + 2 + line.size());
        PixelPlane plane;
        QString error;
        const bool ok = decode(bytes, plane, false, &error);
        ASSERT_EQ(ok, c.read) << error.toStdString();
        if (!c.read)
            continue;
        EXPECT_EQ(plane.width(), 6);
        EXPECT_EQ(plane.height(), 4);
        // Compared for equality, without a tolerance, because the same bytes are decoded in both
        // cases.
        EXPECT_EQ(floats(plane, kHdrRgb), floats(reference, kHdrRgb));
        // ImageMagick reads the same file to the same pixels
        const QString changed = dir->filePath(QStringLiteral("changed.hdr"));
        QFile out(changed);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        out.close();
        const QByteArray raw = runTool(kConvert,
                                       {changed, QStringLiteral("-set"), QStringLiteral("colorspace"),
                                        QStringLiteral("sRGB"), QStringLiteral("-depth"), QStringLiteral("16"),
                                        QStringLiteral("-endian"), QStringLiteral("LSB"), QStringLiteral("rgb:-")});
        const auto ours = floats(plane, kHdrRgb);
        ASSERT_EQ(raw.size(), int(ours.size()) * 2);
        const std::uint16_t* im = reinterpret_cast<const std::uint16_t*>(raw.constData());
        for (std::size_t p = 0; p < ours.size(); p += 3) {
            // The half step is at most m / 256 for a pixel whose largest component is m.
            const float m = std::max({ours[p], ours[p + 1], ours[p + 2]});
            for (int k = 0; k < 3; ++k) // ours adds the half mantissa step that ImageMagick leaves out
                ASSERT_NEAR(ours[p + k], im[p + k] / 65535.f, m / 256.f + 1.f / 65535.f) << p;
        }
    }
}

// The signature line: "#?RADIANCE" and "#?RGBE" (the RGBE library's, which
// ImageMagick and OpenCV read) open the same picture through the format's
// probe and its reader; other first lines are not this format ("Bad File
// Format" from the probe, as before).
TEST(HdrRead, BothRadianceSignaturesOpenThePicture)
{
    ASSERT_TRUE(toolsPresent({kConvert}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString made = dir->filePath(QStringLiteral("magick.hdr"));
    runTool(kConvert, {QStringLiteral("-seed"), QStringLiteral("3"), QStringLiteral("-size"), QStringLiteral("5x4"),
                       QStringLiteral("plasma:fractal"), made});
    QFile file(made);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray sound = file.readAll();
    ASSERT_TRUE(sound.startsWith("#?RADIANCE\n")) << "ImageMagick's signature";
    // "#?RADIANCE" and its line feed are 11 bytes; what is left is put behind each of the first
    // lines tried below.
    const QByteArray rest = sound.mid(11);

    // Goes through the whole format, with its probe and the tone curve, where decode goes straight
    // to the structure. The error text is copied on success as well, so that it never holds the
    // message of an earlier case.
    auto load = [](const QByteArray& bytes, PixelPlane& plane, QString* error) {
        FileFormatHDR format;
        QBuffer buffer;
        buffer.setData(bytes);
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        const bool ok = format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr);
        *error = format.ErrorText();
        return ok;
    };
    PixelPlane reference;
    QString error;
    ASSERT_TRUE(load(sound, reference, &error)) << error.toStdString();

    // The match is on the whole line and on case: a missing or added letter, a blank inside or
    // behind the name, small letters or swapped marks are all refused.
    const struct {
        const char* first;
        bool read;
    } cases[] = {
        {"#?RADIANCE\n", true}, {"#?RGBE\n", true},     {"#?\n", false},         {"#?RGB\n", false},
        {"#?RGBEX\n", false},   {"#? RGBE\n", false},   {"#?RADIANCE \n", false}, {"#!RADIANCE\n", false},
        {"#?rgbe\n", false},    {"?#RGBE\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        const QByteArray bytes = QByteArray(c.first) + rest;
        PixelPlane plane;
        ASSERT_EQ(load(bytes, plane, &error), c.read) << error.toStdString();
        if (!c.read) {
            EXPECT_EQ(error, QStringLiteral("Bad File Format"));
            continue;
        }
        EXPECT_EQ(floats(plane, kHdrRgb), floats(reference, kHdrRgb));
        // the header reader alone also starts behind the signature
        PixelPlane decoded;
        // The tone curve is on in this call because the reference came from LoadPlane, which
        // applies it; with false the two pictures would not be equal.
        ASSERT_TRUE(decode(bytes, decoded, true, &error)) << error.toStdString();
        EXPECT_EQ(floats(decoded, kHdrRgb), floats(reference, kHdrRgb));
        // both outside readers take the same file
        const QString path = dir->filePath(QStringLiteral("signature.hdr"));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        out.close();
        bool ok = false;
        const QByteArray size = runTool(QStringLiteral("/usr/bin/identify"), {QStringLiteral("-format"),
                                        QStringLiteral("%w %h"), path}, &ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(size, QByteArray("5 4"));
        // OpenCV's imread returns None instead of raising an error when it cannot read a file,
        // hence the test in the script. The shape is rows, columns and channels, so 5 x 4 prints
        // as (4, 5, 3); print adds the line feed that is trimmed below.
        const QByteArray shape = runTool(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"), QStringLiteral("import sys, cv2; a = cv2.imread(sys.argv[1], cv2.IMREAD_UNCHANGED); "
                                                  "print(None if a is None else a.shape)"), path}, &ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(shape.trimmed(), QByteArray("(4, 5, 3)"));
    }
}

TEST(HdrRead, DecimationFactors)
{
    // 4000 / 8 = 500 is under 512 and so is 3000 / 8, while 4000 / 4 = 1000 is enough, giving 4.
    // With 256 as the smallest size the 500 will do, giving 8. For 700 x 300 even 700 / 2 = 350 is
    // too small, so nothing is left out.
    EXPECT_EQ(HdrFileStruct::DecimationFactor(4000, 3000, 512), 4u);
    EXPECT_EQ(HdrFileStruct::DecimationFactor(4000, 3000, 256), 8u);
    EXPECT_EQ(HdrFileStruct::DecimationFactor(700, 300, 512), 1u);
    // a 10 x 10 picture by 4: columns and rows 0, 4, 8
    std::vector<float> rgb(300);
    // Every pixel gets its own red, (index + 1) / 128, so the value tells which pixel was picked:
    // in a picture 10 wide, output pixel (x, y) must be index 40y + 4x. All values stay below 1,
    // which keeps the rounding under 1 / 256.
    for (int i = 0; i < 100; ++i)
        rgb[std::size_t(i) * 3] = float(i + 1) / 128.f;
    QByteArray file = saveHdr(floatPlane(10, 10, rgb));
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    HdrFileStruct hdr(&buffer);
    // Must be switched off before the scanlines are read, or the red values would no longer tell
    // the source pixel.
    hdr.toneCorrection = false;
    hdr.ReadFileHeader(PContainerNode());
    ASSERT_TRUE(hdr.ReadResolutionString());
    hdr.SetCodec();
    PixelPlane plane;
    hdr.ReadScaledImage(plane, 4, nullptr);
    // Ten columns by 4 give three, not two: the sides are rounded up, and the last pixel picked is
    // column 8.
    ASSERT_EQ(plane.width(), 3);
    ASSERT_EQ(plane.height(), 3);
    const auto red = floats(plane, {DataStorage::chRed});
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_NEAR(red[std::size_t(y) * 3 + x], float(40 * y + 4 * x + 1) / 128.f, 1.f / 256.f);
}

// ---------------------------------------------------------------- tone curve

// The RGBE code of a decodable value: v = (2m + 1) 2^(E - 137).
unsigned code(float v)
{
    // Looks for the scale at which v is an odd whole number up to 511, which exists for one k at
    // most. The result is the exponent byte above the mantissa: 1.875 is 15 x 2^-3, so k = -3, E =
    // 134 and m = 7. Zero has no such form, so callers must turn it into code 0 themselves.
    for (int k = -150; k < 120; ++k) {
        const double q = std::ldexp(double(v), -k);
        if (q <= 511 && q == std::floor(q) && std::fmod(q, 2.0) == 1.0)
            return unsigned(k + 137) << 8 | unsigned((q - 1) / 2);
    }
    // Marks the running test as failed but lets it go on; the 0 returned is the code used for
    // black.
    ADD_FAILURE() << v << " is no RGBE value";
    return 0;
}

TEST(HdrTone, CutsOfTheStatistics)
{
    // One black sample among 999 does not pull the low cut down to 0. It does make the set hold
    // two different values, so cuts succeeds here, while the set of a single value at the end of
    // this test gives false.
    HdrToneStatistics one;
    one.add(0);
    for (int i = 0; i < 998; ++i)
        one.add(code(1.0f));
    float low, middle, high;
    ASSERT_TRUE(one.cuts(low, middle, high));
    EXPECT_EQ(low, 1.0f);
    EXPECT_EQ(high, 1.0f);

    // Four values with 300 samples each. The outer cuts are the smallest and the largest, and
    // middle equals the average: (0.5 + 1 + 2 + 4) / 4 = 1.875.
    HdrToneStatistics four;
    for (float v : {0.5f, 1.0f, 2.0f, 4.0f})
        for (int i = 0; i < 300; ++i)
            four.add(code(v));
    ASSERT_TRUE(four.cuts(low, middle, high));
    EXPECT_EQ(low, 0.5f);
    EXPECT_EQ(high, 4.0f);
    EXPECT_FLOAT_EQ(middle, 1.875f);
    const HdrToneCurve curve = HdrToneCurve::make(low, middle, high);
    // The exponent is the one that takes middle to 0.5. Between the cuts, 1.875 lies at (1.875 -
    // 0.5) / (4 - 0.5) = 0.3929, and ln 0.5 / ln 0.3929 = 0.7419.
    EXPECT_NEAR(curve.exponent, 0.7419f, 1e-4);

    // the slow reference: the engine's operation on float samples
    PixelPlane plane = floatPlane(2, 2, {1.875f, 0.5f, 4.0f, 0.1f, 9.0f, 1.0f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f});
    // Neither 0 nor 1, so that a correction that touched or clamped alpha would show.
    const float alpha = 0.25f;
    plane.channelReadWrite(DataStorage::chAlpha)->fillRect(plane.rect(), &alpha);
    // Works in place. The first pixel holds middle, low and high, which must become 0.5, 0 and 1;
    // the second has one value outside each cut and one between them.
    HdrFileStruct::Correction(plane, low, middle, high);
    const auto v = floats(plane, kHdrRgb);
    EXPECT_NEAR(v[0], 0.5f, 1e-6);
    EXPECT_EQ(v[1], 0.f);
    EXPECT_EQ(v[2], 1.f);
    EXPECT_EQ(v[3], 0.f) << "below the black point";
    EXPECT_EQ(v[4], 1.f) << "above the white point";
    EXPECT_NEAR(v[5], curve(1.0f), 1e-7);
    EXPECT_EQ(floats(plane, {DataStorage::chAlpha})[0], 0.25f) << "alpha is never changed";

    HdrToneStatistics flat;
    for (int i = 0; i < 10; ++i)
        flat.add(code(2.0f));
    EXPECT_FALSE(flat.cuts(low, middle, high)) << "one value: nothing to correct";
}

TEST(HdrTone, DecoderCurveEqualsTheReferenceOperation)
{
    std::mt19937 random(17);
    std::uniform_real_distribution<float> value(0.f, 1.f);
    const int w = 50, h = 40;
    // Cubing pushes most values towards black while some reach close to 20, so the low, middle and
    // high cuts lie well apart.
    std::vector<float> rgb(std::size_t(w) * h * 3);
    for (float& v : rgb)
        v = std::pow(value(random), 3.f) * 20.f;
    const QByteArray file = saveHdr(floatPlane(w, h, rgb));
    // Both pictures are decoded from the same file, so the RGBE rounding is the same in each and
    // only the tone curve differs.
    PixelPlane linear, corrected;
    ASSERT_TRUE(decode(file, linear, false));
    ASSERT_TRUE(decode(file, corrected, true));
    // the reference: statistics of the linear values, then the operation
    HdrToneStatistics stats;
    // Every component of every pixel goes in as a sample of its own. This must come before
    // Correction, which overwrites the linear values the statistics are built from.
    for (float v : floats(linear, kHdrRgb))
        stats.add(v == 0.f ? 0u : code(v));
    float low, middle, high;
    ASSERT_TRUE(stats.cuts(low, middle, high));
    HdrFileStruct::Correction(linear, low, middle, high);
    // Equality to the last bit is asked for, so a change to the arithmetic in either the decoder's
    // curve or Correction has to be made to match in the other.
    EXPECT_EQ(floats(corrected, kHdrRgb), floats(linear, kHdrRgb));
}

// ---------------------------------------------------------------- damaged files

struct HdrDamagedCase {
    const char* name;
    // A function and not the bytes, so that the file is built when the test runs and not while the
    // test table is being set up; goodFile does a complete save.
    std::function<QByteArray()> make;
    bool loads;
    // Looked at only when loads is false; rows that load carry Generic as a filler.
    ErrorKind kind;
};

// The width of 20 is relied on by the scanline_opening_other_width case, which searches for it as
// 14 hex in the opening of the scanlines. The values repeat from 0 to 2 in steps of a third.
QByteArray goodFile()
{
    std::vector<float> rgb(20 * 3 * 3);
    for (std::size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = float(i % 7) / 3.f;
    return saveHdr(floatPlane(20, 3, rgb));
}

class HdrDamaged : public ::testing::TestWithParam<HdrDamagedCase> {};

TEST_P(HdrDamaged, FailsCleanlyOrLoads)
{
    const HdrDamagedCase& c = GetParam();
    QByteArray bytes = c.make();
    FileFormatHDR format;
    QBuffer buffer(&bytes);
    PixelPlane plane;
    ProfilePtr profile;
    shared_ptr<MetaData> metadata(new MetaData);
    QImage preview;
    const bool ok = format.LoadPlane(&buffer, plane, profile, metadata, &preview, nullptr);
    EXPECT_EQ(ok, c.loads) << format.ErrorText().toStdString();
    if (!c.loads) {
        EXPECT_EQ(format.LastErrorKind(), c.kind) << format.ErrorText().toStdString();
        EXPECT_FALSE(format.ErrorText().isEmpty());
    }
    // A second buffer gives the thumbnail reader the same bytes from the start. Its result is not
    // checked: for damaged input it may fail or succeed, but it has to return.
    QBuffer again(&bytes);
    QImage thumbnail;
    format.LoadThumbnail(&again, thumbnail, 4, nullptr);
}

// The error kind tells which check refused the file. A side of 40000 is over the bound of 32767
// and gives Unsupported; 32767 x 32767 passes that bound on both sides and is stopped by its total
// size, LimitExceeded; a number too long to convert gives Generic, as a line that cannot be read
// does.
INSTANTIATE_TEST_SUITE_P(
    Files, HdrDamaged,
    ::testing::Values(
        HdrDamagedCase{"valid", goodFile, true, ErrorKind::Generic},
        HdrDamagedCase{"empty", [] { return QByteArray(); }, false, ErrorKind::BadFileFormat},
        HdrDamagedCase{"other_signature", [] { return QByteArray("#?RGBX\n\n-Y 1 +X 1\n0000"); }, false,
                    ErrorKind::BadFileFormat},
        HdrDamagedCase{"rgbe_signature", [] { return QByteArray("#?RGBE\n\n-Y 1 +X 1\n0000"); }, true,
                    ErrorKind::Generic},
        HdrDamagedCase{"header_never_ends", [] { return QByteArray("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n"); }, false,
                    ErrorKind::ReadError},
        HdrDamagedCase{"endless_header_line", [] { return QByteArray("#?RADIANCE\n") + QByteArray(70000, 'a'); },
                    false, ErrorKind::LimitExceeded},
        HdrDamagedCase{"too_many_header_lines",
                    [] {
                        // 5000 lines of four bytes come to 20,000 bytes, so the refusal is
                        // expected well before the 70,000 of the single long line in the case
                        // above. No blank line follows that would end the header.
                        QByteArray b("#?RADIANCE\n");
                        for (int i = 0; i < 5000; ++i)
                            b += "A=1\n";
                        return b;
                    },
                    false, ErrorKind::LimitExceeded},
        HdrDamagedCase{"bad_resolution_line", [] { return header("-Y 2 X 3\n") + QByteArray(24, '\0'); }, false,
                    ErrorKind::Generic},
        HdrDamagedCase{"zero_width", [] { return header("-Y 2 +X 0\n"); }, false, ErrorKind::Unsupported},
        HdrDamagedCase{"negative_height", [] { return header("-Y -2 +X 3\n"); }, false, ErrorKind::Unsupported},
        HdrDamagedCase{"too_wide", [] { return header("-Y 1 +X 40000\n"); }, false, ErrorKind::Unsupported},
        HdrDamagedCase{"huge", [] { return header("-Y 32767 +X 32767\n"); }, false, ErrorKind::LimitExceeded},
        HdrDamagedCase{"number_overflow", [] { return header("-Y 99999999999999999999 +X 3\n"); }, false,
                    ErrorKind::Generic},
        HdrDamagedCase{"scanlines_cut", [] { return goodFile().left(goodFile().size() - 30); }, false,
                    ErrorKind::ReadError},
        HdrDamagedCase{"malformed_scanline",
                    [] { return header("-Y 2 +X 8\n") + hdrHex("02020008" "00") + QByteArray(200, '\1'); }, false,
                    ErrorKind::ReadError},
        HdrDamagedCase{"old_style_rle_short", [] { return header("-Y 2 +X 8\n") + hdrHex("0101010a"); }, false,
                    ErrorKind::ReadError},
        // the FORMAT line: RGBE (also with blanks around it, or no line at
        // all); Radiance's XYZE samples are not read; any other value is a
        // damaged line
        HdrDamagedCase{"format_with_blanks",
                    [] { return goodFile().replace("FORMAT=32-bit_rle_rgbe", "FORMAT= 32-bit_rle_rgbe "); }, true,
                    ErrorKind::Generic},
        HdrDamagedCase{"no_format_line", [] { return goodFile().replace("FORMAT=32-bit_rle_rgbe\n", ""); }, true,
                    ErrorKind::Generic},
        HdrDamagedCase{"xyze_format",
                    [] { return goodFile().replace("FORMAT=32-bit_rle_rgbe", "FORMAT=32-bit_rle_xyze"); }, false,
                    ErrorKind::Unsupported},
        HdrDamagedCase{"unknown_format",
                    [] { return goodFile().replace("FORMAT=32-bit_rle_rgbe", "FORMAT=32-bit_rle_rcbe"); }, false,
                    ErrorKind::Generic},
        // a scanline whose opening does not give the width is out of step
        // with the data (a damaged count before it): refused, not decoded
        HdrDamagedCase{"scanline_opening_other_width",
                    [] {
                        QByteArray b = goodFile();
                        // The length is given because the opening contains a zero byte, at which a
                        // plain string literal would be cut off.
                        const QByteArray opening("\x02\x02\x00\x14", 4);
                        // Starts behind the first opening, so the first scanline stays sound and
                        // the reader meets the other width, 19 for 20, only at the second one.
                        const int second = b.indexOf(opening, b.indexOf(opening) + 4);
                        // If the opening is not found, the empty file is refused as BadFileFormat.
                        // That is not the kind this row expects, so the test fails instead of
                        // passing without having damaged anything.
                        return second < 0 ? QByteArray() : b.replace(second, 4, QByteArray("\x02\x02\x00\x13", 4));
                    },
                    false, ErrorKind::Generic},
        HdrDamagedCase{"flat", [] { return header("-Y 2 +X 2\n") + hdrHex("80808088" "02020202" "00000000" "ffffffff"); },
                    true, ErrorKind::Generic}),
    [](const ::testing::TestParamInfo<HdrDamagedCase>& info) { return std::string(info.param.name); });

TEST(HdrFuzzReplay, CorpusAndCrashInputsRunCleanly)
{
    QFileInfoList files =
        QDir(QStringLiteral(CORVANTA_SOURCE_DIR "/document/fileformat/formats/hdr/fuzz/corpus")).entryInfoList(QDir::Files);
    files += QDir(QStringLiteral(CORVANTA_TEST_DATA)).entryInfoList({QStringLiteral("crash-hdr-*")}, QDir::Files);
    // Counted after the crash inputs are added, so the five may come from both folders together;
    // with neither folder in place the test fails instead of running nothing.
    ASSERT_GE(files.size(), 5);
    for (const QFileInfo& f : files) {
        QFile file(f.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray data = file.readAll();
        HdrFuzz::runOnce(reinterpret_cast<const std::uint8_t*>(data.constData()), std::size_t(data.size()));
    }
}

} // namespace

namespace {

// A count byte of exactly 128 opens a literal of 128 bytes (only counts above
// 128 are runs): one 128-pixel scanline whose red component is a single
// literal of the mantissas 1 .. 128, green and blue runs of 0 and the
// exponent a run of 128 (values m / 256). ImageMagick reads the same values.
TEST(HdrRead, LiteralOfExactly128Bytes)
{
    // The opening gives the width 128 as 00 80, and the 80 hex that follows is the count of the
    // literal. The writer splits a literal at 127, so the scanline is put together by hand.
    QByteArray row = hdrHex("02020080") + QByteArray(1, char(0x80));
    for (int x = 0; x < 128; ++x)
        row += char(x + 1);
    row += hdrHex("c000" "c000" "c000" "c000"); // green and blue: two runs of 64 zeros each
    row += hdrHex("c080" "c080");               // the exponent: two runs of 64
    const QByteArray file = header("-Y 1 +X 128\n") + row;
    PixelPlane plane;
    QString error;
    ASSERT_TRUE(decode(file, plane, false, &error)) << error.toStdString();
    ASSERT_EQ(plane.width(), 128);
    const auto ours = floats(plane, kHdrRgb);
    for (int x = 0; x < 128; ++x) {
        // With the exponent byte 80 hex the scale is 1, so the first pixel, mantissa 1, is exactly
        // 1.5 / 256 and can be compared without a tolerance.
        ASSERT_EQ(ours[std::size_t(x) * 3], (float(x + 1) + 0.5f) / 256.0f) << x;
        ASSERT_EQ(ours[std::size_t(x) * 3 + 1], 0.5f / 256.0f) << x; // a zero mantissa, the half step added
    }

    ASSERT_TRUE(toolsPresent({kConvert}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString path = dir->filePath(QStringLiteral("literal128.hdr"));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(file);
    out.close();
    // Floating-point samples are asked for here instead of 16-bit integers, so no rounding to
    // 65535 steps enters the comparison.
    const QByteArray raw = runTool(kConvert, {path, QStringLiteral("-set"), QStringLiteral("colorspace"),
                                              QStringLiteral("sRGB"), QStringLiteral("-depth"), QStringLiteral("32"),
                                              QStringLiteral("-define"), QStringLiteral("quantum:format=floating-point"),
                                              QStringLiteral("-endian"), QStringLiteral("LSB"), QStringLiteral("rgb:-")});
    ASSERT_EQ(raw.size(), 128 * 3 * 4);
    const float* im = reinterpret_cast<const float*>(raw.constData());
    // The tolerance of 0.0001 is far below the half step of 0.5 / 256, about 0.002, so the half
    // step has to be there and cannot hide in the tolerance.
    for (int x = 0; x < 128; ++x) // ours adds the half mantissa step that ImageMagick leaves out
        EXPECT_NEAR(ours[std::size_t(x) * 3], im[x * 3] + 0.5f / 256.0f, 1e-4f) << x;
}

// The reader takes the scanlines as flat pixels exactly when the bytes
// after the header are width x height x 4; a scanline that opens with the
// run-length mark (2, 2 and the width) is then pixels all the same. At one
// byte more or less the run-length reading is chosen for those bytes, and
// the picture is no longer the flat one; data that do not open with the
// mark are read as pixels either way (the old form is pixels too).
TEST(HdrRead, FlatPixelsExactlyWhenTheBytesLeftAreTheImage)
{
    // The image as flat pixels is 16 x 3 x 4 = 192 bytes, the length on which the choice between
    // the two readings turns.
    const int w = 16, h = 3;
    std::mt19937 rng(11);
    QByteArray flat(w * h * 4, '\0');
    for (char& c : flat)
        c = char(rng() & 0xFF);
    // Exponent bytes 120 to 135 scale by 2^-8 to 2^7, which keeps the random mantissas clear of
    // values that are extremely small or large.
    for (int p = 0; p < w * h; ++p)
        flat[p * 4 + 3] = char(120 + p % 16); // exponents of ordinary values
    const QByteArray head = header("-Y 3 +X 16\n");
    // The same pixels as run-length scanlines: the reference picture.
    QByteArray runs;
    // A component of 16 unlike values costs 17 bytes, so a row without runs takes 4 + 4 x 17 = 72
    // bytes against 64 flat. The total then differs from 192 and the scanlines are read as
    // run-length data.
    for (int y = 0; y < h; ++y)
        runs += encodeRow(flat.mid(y * w * 4, w * 4));
    PixelPlane reference;
    QString error;
    ASSERT_TRUE(decode(head + runs, reference, false, &error)) << error.toStdString();
    const auto want = floats(reference, kHdrRgb);

    for (bool marked : {true, false}) {
        QByteArray pixels = flat;
        // Overwrites the exponent as well: the last byte of the mark, 10 hex for the width 16, is
        // then the first pixel's exponent. That is why the first pixel's expected values are
        // worked out anew below.
        if (marked)
            pixels.replace(0, 4, hdrHex("02020010")); // the first pixel reads as a run-length opening
        else
            pixels[0] = char(1);
        std::vector<float> expected = want;
        // the first pixel as written: mantissas over 256 with the half step, times 2^(e - 128)
        for (int c = 0; c < 3; ++c)
            expected[size_t(c)] =
                std::ldexp((float(uchar(pixels[c])) + 0.5f) / 256.0f, int(uchar(pixels[3])) - 128);
        // One byte short, exact, one byte over. Only the exact length makes the marked data flat
        // pixels.
        for (int extra : {-1, 0, 1}) {
            SCOPED_TRACE(::testing::Message() << (marked ? "marked" : "unmarked") << ", bytes left " << extra);
            QByteArray file = head + pixels;
            if (extra < 0)
                file.chop(1);
            else if (extra > 0)
                file += char(0);
            PixelPlane plane;
            const bool ok = decode(file, plane, false);
            if (extra == 0 || !marked) {
                if (extra < 0) {
                    // unmarked and a byte short: the last pixel is incomplete
                    continue;
                }
                // Reached for both kinds of data at the exact length, and for unmarked data with a
                // byte to spare, which the reader leaves unread.
                ASSERT_TRUE(ok);
                EXPECT_EQ(floats(plane, kHdrRgb), expected);
            } else {
                // Either outcome is accepted, a failed load or a different picture, since what the
                // run-length reading makes of these random bytes is not fixed. When the load
                // fails, the plane is not looked at.
                EXPECT_FALSE(ok && floats(plane, kHdrRgb) == expected) << "read as flat pixels";
            }
        }
    }
}

} // namespace
