// BMP at its bounds: the header sizes, bit counts and compressions the reader
// takes, both fields of the resolution on reading and writing, the data a
// plain file must hold, and the preview's decimation on each side.

#include "Tools.h"
#include "document/fileformat/formats/bmp/BmpFileStruct.h"
#include "document/fileformat/formats/bmp/FileFormatBMP.h"

#include <cstring>

using namespace FormatTests;

namespace {

void putLe32(QByteArray& b, int at, std::uint32_t v)
{
    std::memcpy(b.data() + at, &v, 4);
}
void putLe16(QByteArray& b, int at, std::uint16_t v)
{
    std::memcpy(b.data() + at, &v, 2);
}
std::uint32_t getLe32(const QByteArray& b, int at)
{
    std::uint32_t v = 0;
    std::memcpy(&v, b.constData() + at, 4);
    return v;
}

struct Header {
    std::uint32_t size = 40;
    std::int32_t width = 2, height = 2;
    std::uint16_t bits = 24;
    std::uint32_t compression = 0;
    std::uint32_t xPerMetre = 2835, yPerMetre = 2835;
    std::uint32_t colours = 0;
    int cutData = 0; // bytes left out of the pixel data's end
};

// A file of the header `h` with a grey palette where the depth takes one,
// the three masks of the bit-field forms and zero pixel data.
QByteArray bmpFile(const Header& h)
{
    QByteArray info(int(h.size), '\0');
    putLe32(info, 0, h.size);
    if (h.size >= 16) {
        putLe32(info, 4, std::uint32_t(h.width));
        putLe32(info, 8, std::uint32_t(h.height));
        putLe16(info, 12, 1);
        putLe16(info, 14, h.bits);
    }
    if (h.size >= 40) {
        putLe32(info, 16, h.compression);
        putLe32(info, 24, h.xPerMetre);
        putLe32(info, 28, h.yPerMetre);
        putLe32(info, 32, h.colours);
    }
    QByteArray extra;
    if (h.compression == 3 && h.size < 56) {
        extra.resize(12);
        if (h.bits == 16) {
            putLe32(extra, 0, 0xF800), putLe32(extra, 4, 0x07E0), putLe32(extra, 8, 0x001F);
        } else {
            putLe32(extra, 0, 0xFF0000), putLe32(extra, 4, 0xFF00), putLe32(extra, 8, 0xFF);
        }
    }
    if (h.bits <= 8 && h.bits > 0) {
        const int entries = h.colours ? int(h.colours) : 1 << h.bits;
        for (int i = 0; i < entries; ++i) {
            const char g = char(entries > 1 ? i * 255 / (entries - 1) : 0);
            extra.append(g).append(g).append(g).append('\0');
        }
    }
    QByteArray pixels;
    if (h.compression == 1 || h.compression == 2) {
        pixels = QByteArray::fromHex("0200"
                                     "0000"
                                     "0200"
                                     "0001"); // two rows of two, end of bitmap
    } else {
        const int rows = h.height < 0 ? -h.height : h.height;
        const int stride = ((h.width * h.bits + 7) / 8 + 3) & ~3;
        pixels = QByteArray(stride * rows - h.cutData, '\0');
    }
    QByteArray file(14, '\0');
    file[0] = 'B';
    file[1] = 'M';
    putLe32(file, 10, std::uint32_t(14 + info.size() + extra.size()));
    file += info + extra + pixels;
    putLe32(file, 2, std::uint32_t(file.size()));
    return file;
}

struct LoadResult {
    bool ok = false;
    ErrorKind kind = ErrorKind::Generic;
    PixelPlane plane;
    shared_ptr<MetaData> metadata;
};

LoadResult loadBmp(QByteArray bytes)
{
    LoadResult r;
    FileFormatBMP format;
    QBuffer buffer(&bytes);
    ProfilePtr profile;
    r.metadata.reset(new MetaData);
    r.ok = format.LoadPlane(&buffer, r.plane, profile, r.metadata, nullptr, nullptr);
    if (!r.ok)
        r.kind = format.LastErrorKind();
    return r;
}

} // namespace

struct HeaderRow {
    const char* name;
    Header header;
    bool loads;
};

class BmpHeaderRows : public ::testing::TestWithParam<HeaderRow>
{
};

TEST_P(BmpHeaderRows, LoadsOrIsRefused)
{
    const HeaderRow& r = GetParam();
    const LoadResult result = loadBmp(bmpFile(r.header));
    EXPECT_EQ(result.ok, r.loads) << r.name;
    if (result.ok) {
        EXPECT_EQ(result.plane.width(), r.header.width) << r.name;
        EXPECT_EQ(result.plane.height(), r.header.height < 0 ? -r.header.height : r.header.height) << r.name;
    }
}

Header with(std::function<void(Header&)> change)
{
    Header h;
    change(h);
    return h;
}

INSTANTIATE_TEST_SUITE_P(Rows, BmpHeaderRows,
    ::testing::Values(
        // header sizes
        HeaderRow { "size39", with([](Header& h) { h.size = 39; }), false },
        HeaderRow { "size40", with([](Header& h) { h.size = 40; }), true },
        HeaderRow { "size56", with([](Header& h) { h.size = 56; }), true },
        HeaderRow { "size107", with([](Header& h) { h.size = 107; }), true },
        HeaderRow { "size108", with([](Header& h) { h.size = 108; }), true },
        HeaderRow { "size124", with([](Header& h) { h.size = 124; }), true },
        // sizes: width from 1, height either sign but not 0 nor the lowest
        HeaderRow { "width0", with([](Header& h) { h.width = 0; }), false },
        HeaderRow { "width1", with([](Header& h) { h.width = 1; }), true },
        HeaderRow { "widthMinus1", with([](Header& h) { h.width = -1; }), false },
        HeaderRow { "height0", with([](Header& h) { h.height = 0; }), false },
        HeaderRow { "height1", with([](Header& h) { h.height = 1; }), true },
        HeaderRow { "heightMinus1", with([](Header& h) { h.height = -1; }), true },
        HeaderRow { "heightLowest", with([](Header& h) { h.height = INT32_MIN; }), false },
        // every bit count, and those beside them
        HeaderRow { "bits0", with([](Header& h) { h.bits = 0; }), false },
        HeaderRow { "bits1", with([](Header& h) { h.bits = 1; }), true },
        HeaderRow { "bits2", with([](Header& h) { h.bits = 2; }), false },
        HeaderRow { "bits4", with([](Header& h) { h.bits = 4; }), true },
        HeaderRow { "bits8", with([](Header& h) { h.bits = 8; }), true },
        HeaderRow { "bits15", with([](Header& h) { h.bits = 15; }), false },
        HeaderRow { "bits16", with([](Header& h) { h.bits = 16; }), true },
        HeaderRow { "bits24", with([](Header& h) { h.bits = 24; }), true },
        HeaderRow { "bits32", with([](Header& h) { h.bits = 32; }), true },
        HeaderRow { "bits48", with([](Header& h) { h.bits = 48; }), false },
        // each compression with the depths it fits and one it does not
        HeaderRow { "rle8", with([](Header& h) { h.bits = 8, h.compression = 1; }), true },
        HeaderRow { "rle8on4", with([](Header& h) { h.bits = 4, h.compression = 1; }), false },
        HeaderRow { "rle4", with([](Header& h) { h.bits = 4, h.compression = 2; }), true },
        HeaderRow { "rle4on8", with([](Header& h) { h.bits = 8, h.compression = 2; }), false },
        HeaderRow { "fields16", with([](Header& h) { h.bits = 16, h.compression = 3; }), true },
        HeaderRow { "fields32", with([](Header& h) { h.bits = 32, h.compression = 3; }), true },
        HeaderRow { "fields24", with([](Header& h) { h.bits = 24, h.compression = 3; }), false },
        HeaderRow { "fields8", with([](Header& h) { h.bits = 8, h.compression = 3; }), false },
        HeaderRow { "jpeg", with([](Header& h) { h.compression = 4; }), false },
        // the last row may be cut to half its bytes, not below
        HeaderRow { "lastRowHalf", with([](Header& h) { h.cutData = 4; }), true }, // 8 + 4 of 16
        HeaderRow { "lastRowBelowHalf", with([](Header& h) { h.cutData = 5; }), false },
        HeaderRow { "oneRowHalf", with([](Header& h) { h.height = 1, h.cutData = 4; }), true },
        HeaderRow { "oneRowBelowHalf", with([](Header& h) { h.height = 1, h.cutData = 5; }), false }),
    [](const ::testing::TestParamInfo<HeaderRow>& info) { return std::string(info.param.name); });

struct ResolutionRow {
    std::uint32_t xPerMetre, yPerMetre;
    double x, y;
    int unit;
};

class BmpResolutionReadRows : public ::testing::TestWithParam<ResolutionRow>
{
};

// Pixels per metre become pixels per centimetre when both are positive;
// either of them 0 gives 72 per inch on both.
TEST_P(BmpResolutionReadRows, BothFieldsOfThePair)
{
    const ResolutionRow& r = GetParam();
    Header h;
    h.xPerMetre = r.xPerMetre;
    h.yPerMetre = r.yPerMetre;
    const LoadResult result = loadBmp(bmpFile(h));
    ASSERT_TRUE(result.ok);
    const auto std = result.metadata->GetSection("/STD");
    ASSERT_TRUE(bool(std));
    EXPECT_DOUBLE_EQ(std->GetValue("XResolution").toDouble(), r.x) << r.xPerMetre << " " << r.yPerMetre;
    EXPECT_DOUBLE_EQ(std->GetValue("YResolution").toDouble(), r.y) << r.xPerMetre << " " << r.yPerMetre;
    EXPECT_EQ(std->GetValue("ResolutionUnit").toInt(), r.unit) << r.xPerMetre << " " << r.yPerMetre;
}

INSTANTIATE_TEST_SUITE_P(Rows, BmpResolutionReadRows,
    ::testing::Values(ResolutionRow { 2835, 3937, 28.35, 39.37, 3 },
        ResolutionRow { 3937, 2835, 39.37, 28.35, 3 }, ResolutionRow { 1, 1, 0.01, 0.01, 3 },
        ResolutionRow { 0, 3937, 72, 72, 2 }, ResolutionRow { 3937, 0, 72, 72, 2 },
        ResolutionRow { 0, 0, 72, 72, 2 }));

// The writer takes X and Y each from its own field, in pixels per inch
// (unit 2, times 39.375) or else per centimetre (times 100), truncated; a
// value at or below 0 is 0 and one past the field is held at 2^31 - 1.
TEST(BmpResolutionWrite, BothFieldsAndEachUnit)
{
    struct Row {
        double x, y;
        int unit;
        std::uint32_t xPerMetre, yPerMetre;
    };
    for (const Row r : { Row { 300, 150, 2, 11812, 5906 }, Row { 150, 300, 2, 5906, 11812 },
             Row { 118.11, 1, 3, 11811, 100 }, Row { 1, 118.11, 3, 100, 11811 },
             Row { 100, 50, 1, 10000, 5000 }, Row { 0, 72, 3, 0, 7200 }, Row { 72, 0, 3, 7200, 0 },
             Row { -5, 1e12, 3, 0, 2147483647u }, Row { 1e12, -5, 3, 2147483647u, 0 },
             // 1.01 and 0.99 per metre: a resolution above 0 is never 0 (that says none)
             Row { 0.0101, 0.0099, 3, 1, 1 }, Row { 0.00001, 1, 3, 1, 100 } }) {
        PixelPlane plane(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, false),
            DataStorage::ChannelType_u8, ISize(1, 1), ProfilePtr());
        shared_ptr<MetaData> metadata(new MetaData);
        auto std = metadata->rwGetSection("/STD");
        std->SetValue("XResolution", r.x);
        std->SetValue("YResolution", r.y);
        std->SetValue("ResolutionUnit", r.unit);
        FileFormatBMP format;
        SaveOptionsPtr options = format.CreateNativeSaveOptions(DataStorage::csRGB,
            DataStorage::ChannelType_u8, plane.size(), BaseCapsFlags(), LostFeaturesFlags());
        dynamic_cast<FileSaveOptionsBMP*>(options.get())->bitsPerPixel = 24;
        options->plane = plane;
        options->metadata = metadata;
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        options->device = &buffer;
        ASSERT_TRUE(format.Save(options, nullptr)) << format.ErrorText().toStdString();
        EXPECT_EQ(getLe32(bytes, 38), r.xPerMetre) << r.x << " " << r.y << " unit " << r.unit;
        EXPECT_EQ(getLe32(bytes, 42), r.yPerMetre) << r.x << " " << r.y << " unit " << r.unit;
    }
}

// The preview's factor: the largest of 8, 4, 2 that leaves either side at
// least minSize, else 1; each side alone decides.
TEST(BmpDecimationBounds, EachSideAtItsBound)
{
    struct Row {
        unsigned w, h, m, f;
    };
    for (const Row r : { Row { 4096, 1, 512, 8 }, Row { 4095, 1, 512, 4 }, Row { 1, 4096, 512, 8 },
             Row { 1, 4095, 512, 4 }, Row { 2048, 1, 512, 4 }, Row { 2047, 1, 512, 2 },
             Row { 1, 2047, 512, 2 }, Row { 1024, 1, 512, 2 }, Row { 1023, 1, 512, 1 },
             Row { 1, 1024, 512, 2 }, Row { 1, 1023, 512, 1 } })
        EXPECT_EQ(BmpFileStruct::DecimationFactor(r.w, r.h, r.m), r.f) << r.w << " x " << r.h;
}
