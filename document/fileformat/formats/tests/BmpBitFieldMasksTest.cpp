// The channel masks of bit-field bitmaps (compression 3, 16 and 32 bits), in
// each place a header keeps them: after a 40-byte header (three masks), in
// a 56-byte header and in the V4 and V5 headers (four, with alpha). Masks
// the format takes (each one run of bits within the pixel, none sharing a
// bit with another; a mask of 0 gives a channel of 0, an alpha mask of 0 an
// opaque picture) are read as ImageMagick reads them; a mask with a gap,
// masks that overlap and a mask beyond the pixel's bits are refused, naming
// the mask, where ImageMagick decodes them by a rule of its own.

#include "Tools.h"

#include "document/fileformat/FileFormatManager.h"
#include "document/fileformat/PictureProblem.h"
#include "document/fileformat/formats/bmp/FileFormatBMP.h"

#include <QBuffer>
#include <QFile>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

using namespace FormatTests;

namespace {

void bitMasksPut32(QByteArray& b, int at, std::uint32_t v)
{
    std::memcpy(b.data() + at, &v, 4);
}

// A 5 x 3 bitmap of `bits`-bit pixels, bottom-up, with its masks where a
// header of `headerSize` bytes keeps them (a 40-byte header keeps three,
// after it); pixel (x, y) is a value of its position over all the bits.
QByteArray bitMasksFile(unsigned headerSize, unsigned bits, const std::uint32_t masks[4])
{
    const int w = 5, h = 3;
    const int rowBytes = ((w * int(bits) + 31) / 32) * 4;
    QByteArray pixels(rowBytes * h, '\0');
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t v = std::uint32_t(x) * 0x9E3779B1u + std::uint32_t(y) * 0x7F4A7C15u + 0x1234u;
            if (bits == 16) {
                const std::uint16_t p = std::uint16_t(v >> 7);
                std::memcpy(pixels.data() + y * rowBytes + x * 2, &p, 2);
            } else {
                std::memcpy(pixels.data() + y * rowBytes + x * 4, &v, 4);
            }
        }
    QByteArray info(int(headerSize), '\0');
    bitMasksPut32(info, 0, headerSize);
    bitMasksPut32(info, 4, std::uint32_t(w));
    bitMasksPut32(info, 8, std::uint32_t(h));
    info[12] = 1;
    info[14] = char(bits);
    bitMasksPut32(info, 16, 3);
    bitMasksPut32(info, 20, std::uint32_t(pixels.size()));
    bitMasksPut32(info, 24, 2835);
    bitMasksPut32(info, 28, 2835);
    QByteArray after;
    if (headerSize < 56) {
        after.resize(12);
        for (int i = 0; i < 3; ++i)
            bitMasksPut32(after, 4 * i, masks[i]);
    } else {
        for (int i = 0; i < 4; ++i)
            bitMasksPut32(info, 40 + 4 * i, masks[i]);
        if (headerSize >= 108)
            bitMasksPut32(info, 56, 0x73524742); // 'sRGB'
    }
    const std::uint32_t offset = 14 + std::uint32_t(info.size() + after.size());
    QByteArray file("BM", 2);
    file.append(QByteArray(12, '\0'));
    bitMasksPut32(file, 2, offset + std::uint32_t(pixels.size()));
    bitMasksPut32(file, 10, offset);
    return file + info + after + pixels;
}

struct BitMasksCase {
    const char* name;
    unsigned bits;
    std::uint32_t masks[4]; // red, green, blue, alpha
    const char* refused;    // the reason; empty: read as ImageMagick reads it
};

void PrintTo(const BitMasksCase& c, std::ostream* os)
{
    *os << c.name;
}

class BmpBitFieldMasks : public ::testing::TestWithParam<BitMasksCase> {};

TEST_P(BmpBitFieldMasks, AreReadByTheFormatsRuleOrRefused)
{
    const BitMasksCase& c = GetParam();
    ASSERT_TRUE(toolsPresent({kConvert}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    for (unsigned headerSize : {40u, 56u, 108u, 124u}) {
        // the 40-byte header keeps no alpha mask
        if (headerSize == 40 && c.masks[3] != 0)
            continue;
        SCOPED_TRACE(headerSize);
        QByteArray bytes = bitMasksFile(headerSize, c.bits, c.masks);
        FileFormatBMP format;
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        bool ok = false;
        {
            QBuffer buffer(&bytes);
            ok = format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr);
        }
        if (*c.refused) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(format.LastErrorKind(), ErrorKind::ReadError);
            EXPECT_EQ(format.ErrorText().toStdString(), c.refused);
            // the header alone is still described
            QBuffer again(&bytes);
            ImageInfoStruct info;
            EXPECT_TRUE(format.GetImageInfo(&again, info));
            // said as damage of its own, not as a file cut short
            const QString path = dir->filePath(QStringLiteral("masks.bmp"));
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(bytes);
            out.close();
            FileFormatManager manager(false, false, false, true, false);
            manager.SetSilentMode(true);
            PixelPlane read;
            shared_ptr<MetaData> readMeta;
            EXPECT_FALSE(manager.LoadPlane(path, read, readMeta, nullptr, nullptr));
            EXPECT_EQ(UnreadPictureText(path, manager, QStringLiteral("masks.bmp")).toStdString(),
                      "masks.bmp is damaged: " + std::string(c.refused).substr(std::strlen("Damaged file! ")));
            continue;
        }
        ASSERT_TRUE(ok) << format.ErrorText().toStdString();
        const QString path = dir->filePath(QStringLiteral("masks.bmp"));
        {
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(bytes);
        }
        bool ran = false;
        const QByteArray magick = runTool(kConvert, {path, QStringLiteral("-depth"), QStringLiteral("8"),
                                                     QStringLiteral("rgba:-")}, &ran);
        ASSERT_TRUE(ran);
        const bool alpha = c.masks[3] != 0;
        const auto got = samples(plane, {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue,
                                         DataStorage::chAlpha}, 1);
        ASSERT_EQ(int(got.size()), magick.size());
        for (int i = 0; i < magick.size(); ++i) {
            // ImageMagick widens a field by scaling, this reader by repeating
            // its bits: at most one level apart; but ImageMagick takes a
            // field of one bit set for 128, not for the full 255
            int want = (i % 4 == 3 && !alpha) ? 255 : int(std::uint8_t(magick[i]));
            if (__builtin_popcount(c.masks[i % 4]) == 1)
                want = want >= 128 ? 255 : 0;
            EXPECT_LE(std::abs(int(got[std::size_t(i)]) - want), 1) << "sample " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Masks, BmpBitFieldMasks,
    ::testing::Values(
        BitMasksCase{"rgb565", 16, {0xF800, 0x07E0, 0x001F, 0}, ""},
        BitMasksCase{"argb1555", 16, {0x7C00, 0x03E0, 0x001F, 0x8000}, ""},
        BitMasksCase{"xrgb8888", 32, {0xFF0000, 0xFF00, 0xFF, 0}, ""},
        BitMasksCase{"argb8888", 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, ""},
        // the widest masks: all 16 bits, the top bit of 32
        BitMasksCase{"grey_as_red_16", 16, {0xFFFF, 0, 0, 0}, ""},
        BitMasksCase{"top_bit_alpha_32", 32, {0x7FC00000, 0x3FF800, 0x7FF, 0x80000000}, ""},
        BitMasksCase{"zero_green", 32, {0xFF0000, 0, 0xFF, 0}, ""},
        // a gap, in a colour mask and in the alpha mask, 16 and 32 bits
        BitMasksCase{"gap_in_red_32", 32, {0xF0F000, 0x0F00, 0xFF, 0},
                     "Damaged file! The bit-field mask 0x00F0F000 is not one run of bits."},
        BitMasksCase{"gap_in_blue_16", 16, {0xF800, 0x07E0, 0x0015, 0},
                     "Damaged file! The bit-field mask 0x00000015 is not one run of bits."},
        BitMasksCase{"gap_in_alpha_32", 32, {0xFF0000, 0xFF00, 0xFF, 0xF0F00000},
                     "Damaged file! The bit-field mask 0xF0F00000 is not one run of bits."},
        BitMasksCase{"ends_apart_32", 32, {0x80000001, 0xFF00, 0xFF0000, 0},
                     "Damaged file! The bit-field mask 0x80000001 is not one run of bits."},
        // overlapping masks: colour and colour, alpha and colour, by one bit
        BitMasksCase{"green_over_red_32", 32, {0xFF0000, 0x1FF00, 0xFF, 0},
                     "Damaged file! The bit-field masks 0x00FF0000 and 0x0001FF00 overlap."},
        BitMasksCase{"alpha_over_blue_16", 16, {0x7C00, 0x03E0, 0x001F, 0x8010},
                     "Damaged file! The bit-field mask 0x00008010 is not one run of bits."},
        BitMasksCase{"alpha_over_red_16", 16, {0xFC00, 0x03E0, 0x001F, 0x8000},
                     "Damaged file! The bit-field masks 0x0000FC00 and 0x00008000 overlap."},
        // beyond the 16 bits of a pixel: by its top bit, and wholly
        BitMasksCase{"red_one_bit_beyond_16", 16, {0x1F000, 0x07E0, 0x001F, 0},
                     "Damaged file! The bit-field mask 0x0001F000 lies beyond the 16 bits of a pixel."},
        BitMasksCase{"alpha_beyond_16", 16, {0x7C00, 0x03E0, 0x001F, 0xFF0000},
                     "Damaged file! The bit-field mask 0x00FF0000 lies beyond the 16 bits of a pixel."}),
    [](const ::testing::TestParamInfo<BitMasksCase>& info) { return std::string(info.param.name); });

// Masks of four bits in an ImageMagick-made RGB565 file, edited as a bit flip
// at the end of a mask's run leaves them (the mutation check's seed 33881794
// made the red mask 0xF800 the four bits 0xF000) and as X4R4G4B4 masks have
// them: valid masks, read by the format's rule, which widens a field by
// repeating its bits (15 to 255). gdk-pixbuf reads every such copy byte for
// byte as ours; ImageMagick shifts a four-bit field into the high bits (15 to
// 240: ours with the low four bits cleared) and scales the wider ones (within
// one level of ours).
struct FourBitMaskEdit {
    const char* name;
    std::uint32_t masks[3]; // red, green, blue written over ImageMagick's
};

void PrintTo(const FourBitMaskEdit& c, std::ostream* os)
{
    *os << c.name;
}

class BmpFourBitMasks : public ::testing::TestWithParam<FourBitMaskEdit> {};

TEST_P(BmpFourBitMasks, ReadAsGdkPixbufReadsThem)
{
    const FourBitMaskEdit& c = GetParam();
    ASSERT_TRUE(toolsPresent({kConvert, kGdkPixbufThumbnailer}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString made = dir->filePath(QStringLiteral("rgb565.bmp"));
    bool ran = false;
    runTool(kConvert,
            {QStringLiteral("-seed"), QStringLiteral("3"), QStringLiteral("-size"), QStringLiteral("37x70"),
             QStringLiteral("plasma:fractal"), QStringLiteral("-define"), QStringLiteral("bmp:subtype=RGB565"),
             QStringLiteral("BMP:") + made},
            &ran);
    ASSERT_TRUE(ran);
    QByteArray bytes;
    {
        QFile in(made);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        bytes = in.readAll();
    }
    ASSERT_GE(bytes.size(), 138);
    std::uint32_t header = 0, compression = 0, written[3];
    std::memcpy(&header, bytes.constData() + 14, 4);
    std::memcpy(&compression, bytes.constData() + 30, 4);
    std::memcpy(written, bytes.constData() + 54, 12);
    ASSERT_EQ(header, 124u) << "ImageMagick wrote another header";
    ASSERT_EQ(compression, 3u) << "ImageMagick wrote no bit fields";
    ASSERT_EQ(written[0], 0xF800u);
    ASSERT_EQ(written[1], 0x07E0u);
    ASSERT_EQ(written[2], 0x001Fu);
    for (int i = 0; i < 3; ++i)
        bitMasksPut32(bytes, 54 + 4 * i, c.masks[i]);
    const QString path = dir->filePath(QStringLiteral("edited.bmp"));
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
    }

    FileFormatBMP format;
    PixelPlane plane;
    ProfilePtr profile;
    shared_ptr<MetaData> metadata(new MetaData);
    {
        QBuffer buffer(&bytes);
        ASSERT_TRUE(format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr))
            << format.ErrorText().toStdString();
    }
    const auto got =
        samples(plane, {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue, DataStorage::chAlpha}, 1);

    // gdk-pixbuf: its thumbnail at the picture's own size is the picture
    const QString gdk = dir->filePath(QStringLiteral("gdk.png"));
    runTool(kGdkPixbufThumbnailer, {QStringLiteral("-s"), QStringLiteral("70"), path, gdk}, &ran);
    ASSERT_TRUE(ran);
    const QByteArray pixbuf =
        runTool(kConvert, {gdk, QStringLiteral("-depth"), QStringLiteral("8"), QStringLiteral("rgba:-")}, &ran);
    ASSERT_TRUE(ran);
    const QByteArray magick =
        runTool(kConvert, {path, QStringLiteral("-depth"), QStringLiteral("8"), QStringLiteral("rgba:-")}, &ran);
    ASSERT_TRUE(ran);
    ASSERT_EQ(int(got.size()), 37 * 70 * 4);
    ASSERT_EQ(pixbuf.size(), int(got.size()));
    ASSERT_EQ(magick.size(), int(got.size()));
    int pixbufOff = 0, magickOff = 0;
    for (int i = 0; i < int(got.size()); ++i) {
        const int ours = got[std::size_t(i)];
        if (ours != std::uint8_t(pixbuf[i]))
            ++pixbufOff;
        const int m = std::uint8_t(magick[i]);
        const bool fourBits = i % 4 != 3 && __builtin_popcount(c.masks[i % 4]) == 4;
        if (fourBits ? m != (ours & 0xF0) : std::abs(m - ours) > 1)
            ++magickOff;
    }
    EXPECT_EQ(pixbufOff, 0) << "samples where gdk-pixbuf reads otherwise";
    EXPECT_EQ(magickOff, 0) << "samples where ImageMagick reads otherwise";
}

INSTANTIATE_TEST_SUITE_P(
    ImageMagickRgb565, BmpFourBitMasks,
    ::testing::Values(
        // as written: every reader agrees
        FourBitMaskEdit{"unedited", {0xF800, 0x07E0, 0x001F}},
        // a flip of the lowest bit of red's run (the flagged copy), of blue's
        FourBitMaskEdit{"red_lowest_bit_off", {0xF000, 0x07E0, 0x001F}},
        FourBitMaskEdit{"blue_lowest_bit_off", {0xF800, 0x07E0, 0x001E}},
        // a flip of the highest bit of blue's run: its field begins at bit 0
        FourBitMaskEdit{"blue_highest_bit_off", {0xF800, 0x07E0, 0x000F}},
        // all three of four bits
        FourBitMaskEdit{"x4r4g4b4", {0x0F00, 0x00F0, 0x000F}}),
    [](const ::testing::TestParamInfo<FourBitMaskEdit>& info) { return std::string(info.param.name); });

// The refusals are translated in every catalogue.
TEST(BmpBitFieldMasksTexts, AreInEveryCatalogue)
{
    expectInEveryCatalogue({QStringLiteral("The bit-field mask 0x%1 is not one run of bits."),
                            QStringLiteral("The bit-field mask 0x%1 lies beyond the %2 bits of a pixel."),
                            QStringLiteral("The bit-field masks 0x%1 and 0x%2 overlap.")});
}

} // namespace
