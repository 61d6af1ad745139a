// Run-length BMP files put together byte by byte (headers, palette and
// codes), on disk, through `corvanta-host --convert`: the pixels written are
// ImageMagick's for the same file, and codes that run past the end of their
// row are said (the runs after a full row up to its end-of-line escape are
// that row's, cut off: they never start the next row).

#include "HostConvert.h"
#include "Tools.h"

#include <cstring>

using namespace FormatTests;

namespace {

void bmpRunsLe(QByteArray& b, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

// A bottom-up BMP of `width` x `height` at `bits` (4 or 8) whose pixel data
// are `codes`; palette entry i is (blue i * 37, green i * 255 / (n - 1),
// red i * 91), so no two entries are alike and none is grey.
QByteArray bmpRunsFile(int width, int height, int bits, const QByteArray& codes)
{
    const int entries = 1 << bits;
    QByteArray palette;
    for (int i = 0; i < entries; ++i) {
        palette.append(char((i * 37) & 0xFF));
        palette.append(char(i * 255 / (entries - 1)));
        palette.append(char((i * 91) & 0xFF));
        palette.append('\0');
    }
    const std::uint32_t offset = 14 + 40 + std::uint32_t(palette.size());
    QByteArray b("BM");
    bmpRunsLe(b, offset + std::uint32_t(codes.size()), 4);
    bmpRunsLe(b, 0, 4);
    bmpRunsLe(b, offset, 4);
    bmpRunsLe(b, 40, 4);
    bmpRunsLe(b, std::uint32_t(width), 4);
    bmpRunsLe(b, std::uint32_t(height), 4);
    bmpRunsLe(b, 1, 2);
    bmpRunsLe(b, std::uint32_t(bits), 2);
    bmpRunsLe(b, bits == 8 ? 1 : 2, 4);
    bmpRunsLe(b, std::uint32_t(codes.size()), 4);
    bmpRunsLe(b, 2835, 4);
    bmpRunsLe(b, 2835, 4);
    bmpRunsLe(b, std::uint32_t(entries), 4);
    bmpRunsLe(b, 0, 4);
    return b + palette + codes;
}

struct BmpRunsRow {
    const char* name;
    int width, height, bits;
    const char* codes; // hex, bottom row first
    bool said;         // "run-length codes past the end of their row"
};

class BmpRunLengthRows : public ::testing::TestWithParam<BmpRunsRow>
{
};

TEST_P(BmpRunLengthRows, AsImageMagickDrawsThem)
{
    ASSERT_TRUE(toolsPresent({kConvert}));
    const BmpRunsRow& r = GetParam();
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString in = dir->filePath("runs.bmp");
    {
        QFile f(in);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray bytes = bmpRunsFile(r.width, r.height, r.bits, QByteArray::fromHex(r.codes));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    bool ok = false;
    runTool(QString::fromLatin1(kConvert), {in, dir->filePath("magick.png")}, &ok);
    ASSERT_TRUE(ok);
    const QImage magick(dir->filePath("magick.png"));
    ASSERT_EQ(magick.size(), QSize(r.width, r.height));

    const HostConvert got = hostConvert(in, dir->filePath("ours.png"));
    EXPECT_EQ(got.status, 0) << got.said.toStdString();
    ASSERT_EQ(got.written.size(), QSize(r.width, r.height)) << got.said.toStdString();
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            EXPECT_EQ(QColor(got.written.pixel(x, y)).name().toStdString(), QColor(magick.pixel(x, y)).name().toStdString())
                << r.name << " at " << x << ", " << y;
    const QString words = QStringLiteral(
        "runs.bmp is damaged: The image data is corrupt (run-length codes past the end of their row, left out; rows: 1)");
    EXPECT_EQ(got.said.contains(words), r.said) << r.name << ": " << got.said.toStdString();
    if (!r.said) {
        EXPECT_TRUE(got.said.isEmpty()) << r.name << ": " << got.said.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, BmpRunLengthRows,
    ::testing::Values(
        BmpRunsRow{"sound", 4, 3, 8, "04010000 04030000 04040000 0001", false},
        // a run after the bottom row was full: that row's, cut off
        BmpRunsRow{"run_after_full_row", 4, 3, 8, "04010202 0000 04030000 04040000 0001", true},
        // a width of 3 stores rows of 4: the fourth pixel is padding, the
        // run after it lies past the row
        BmpRunsRow{"run_after_padding", 3, 2, 8, "03010102 0103 0000 03030000 0001", true},
        BmpRunsRow{"run_into_padding", 3, 2, 8, "04010000 03030000 0001", false},
        BmpRunsRow{"run_across_row_end", 4, 2, 8, "06010000 04030000 0001", true},
        BmpRunsRow{"absolute_across_row_end", 4, 2, 8, "0006010203040506 0000 04030000 0001", true},
        BmpRunsRow{"absolute_after_full_row", 4, 2, 8, "04010003050607000000 04030000 0001", true},
        // a delta past the last row leaves the rest blank, as it says
        BmpRunsRow{"delta_past_the_end", 4, 3, 8, "0401 0000 00020009 0001", false},
        // rows past the picture's height are not read
        BmpRunsRow{"rows_past_the_last", 4, 2, 8, "04010000 04020000 04030000 0001", false},
        BmpRunsRow{"rle4_sound", 8, 2, 4, "08110000 08330000 0001", false},
        BmpRunsRow{"rle4_run_after_full_row", 8, 3, 4, "08110222 0000 08330000 08440000 0001", true},
        BmpRunsRow{"rle4_run_into_padding", 6, 2, 4, "06110222 0000 06330000 0001", false},
        BmpRunsRow{"rle4_absolute_after_full_row", 8, 2, 4, "0811 00041234 0000 08330000 0001", true},
        BmpRunsRow{"rle4_absolute_across_row_end", 8, 2, 4, "0611 00041234 0000 08330000 0001", true}),
    [](const ::testing::TestParamInfo<BmpRunsRow>& info) { return std::string(info.param.name); });

TEST(BmpRunLength, NewWordsAreInEveryCatalogue)
{
    expectInEveryCatalogue(
        {QStringLiteral("The image data is corrupt (run-length codes past the end of their row, left out; rows: %1)")});
}

} // namespace
