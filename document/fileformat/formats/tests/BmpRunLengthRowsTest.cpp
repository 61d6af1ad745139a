// Run-length BMP files put together byte by byte (headers, palette and
// codes), on disk, through `corvanta-host --convert`: the pixels written are
// ImageMagick's for the same file (and Qt's reader's where the two agree),
// and codes that run past the end of their row are said (the runs after a
// full row up to its end-of-line escape are that row's, cut off: they never
// start the next row; a delta moves down by rows and never wraps into the
// next one).

#include "HostConvert.h"
#include "Tools.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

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
    // Qt's reader draws the same picture (it puts a run after a delta past
    // the row's end on the row's last pixel, where ImageMagick leaves it out)
    bool qtToo = false;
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

    if (r.qtToo) {
        // Qt's reader, on the pixels it defines: it leaves the pixels a delta
        // passes over as they were in the image it reads into (uninitialised
        // in a new one), so the file is read twice into an indexed image of
        // its size, all index 0 and then all index 1 (palette entries that
        // differ); a pixel whose two reads differ is not Qt's, and is left
        // to ImageMagick alone.
        QImage reads[2];
        for (int k = 0; k < 2; ++k) {
            QImageReader reader(in);
            QImage& image = reads[k];
            image = QImage(reader.size(), reader.imageFormat());
            ASSERT_EQ(image.format(), QImage::Format_Indexed8) << r.name;
            image.setColorCount(1 << r.bits);
            image.fill(uint(k));
            const uchar* buffer = image.constBits();
            ASSERT_TRUE(reader.read(&image)) << r.name;
            ASSERT_EQ(image.constBits(), buffer) << r.name << ": Qt's reader read into an image of its own";
        }
        ASSERT_EQ(reads[0].size(), magick.size());
        const QImage reference = magick.convertToFormat(QImage::Format_RGB32);
        int defined = 0;
        for (int y = 0; y < r.height; ++y) {
            for (int x = 0; x < r.width; ++x) {
                if (reads[0].pixelIndex(x, y) != reads[1].pixelIndex(x, y))
                    continue;
                ++defined;
                ASSERT_EQ(reads[0].pixel(x, y) | 0xff000000u, reference.pixel(x, y))
                    << r.name << ": the two references differ at " << x << ", " << y;
            }
        }
        EXPECT_GT(defined, 0) << r.name;
    }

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
        BmpRunsRow{"rle4_absolute_across_row_end", 8, 2, 4, "0611 00041234 0000 08330000 0001", true},
        // A delta whose column lands at or past the row's padded end stays in
        // its row: the codes up to the end-of-line are that row's, left out
        // (ImageMagick and Qt: top first 444444 333333 222222 110000).
        BmpRunsRow{"delta_to_padded_end", 6, 4, 8, "0201 00020600 0000 0602 0000 0603 0000 0604 0000 0001", false,
                   true},
        BmpRunsRow{"delta_to_padded_end_run_after", 6, 4, 8,
                   "0201 00020600 0305 0000 0602 0000 0603 0000 0604 0000 0001", true},
        BmpRunsRow{"delta_past_padded_end", 6, 4, 8, "0201 00020800 0000 0602 0000 0603 0000 0604 0000 0001", false,
                   true},
        BmpRunsRow{"delta_to_row_end_w8", 8, 4, 8, "0201 00020600 0000 0802 0000 0803 0000 0804 0000 0001", false,
                   true},
        BmpRunsRow{"delta_past_row_end_w8", 8, 4, 8, "0201 00020a00 0000 0802 0000 0803 0000 0804 0000 0001", false,
                   true},
        BmpRunsRow{"delta_past_row_end_w8_run_after", 8, 4, 8,
                   "0201 00020900 0205 0000 0802 0000 0803 0000 0804 0000 0001", true},
        // (3, 1) from the last column: the next row, past its end
        BmpRunsRow{"delta_down_from_last_column", 6, 4, 8, "0501 00020301 0000 0603 0000 0604 0000 0001", false, true},
        BmpRunsRow{"delta_down_from_last_column_run_after", 6, 4, 8,
                   "0501 00020301 0207 0000 0603 0000 0604 0000 0001", true},
        // a delta down keeps its column and leaves the rows between blank
        BmpRunsRow{"delta_down_two_rows", 6, 4, 8, "0201 00020002 0203 0000 0604 0000 0001", false, true},
        BmpRunsRow{"rle4_delta_to_padded_end", 6, 4, 4, "0211 00020600 0000 0622 0000 0633 0000 0644 0000 0001",
                   false, true},
        BmpRunsRow{"rle4_delta_past_row_end_run_after", 8, 4, 4,
                   "0211 00020900 0355 0000 0822 0000 0833 0000 0844 0000 0001", true},
        BmpRunsRow{"rle4_delta_down_from_last_column", 6, 4, 4, "0511 00020301 0000 0633 0000 0644 0000 0001", false,
                   true},
        // the column of a delta counts pixels, two to a byte: 5 of a row of
        // 8 pixels (4 bytes) lies inside it
        // (Qt's reader puts the run's second pixel elsewhere)
        BmpRunsRow{"rle4_delta_down_to_column_5", 8, 3, 4, "0411 00020101 0255 0000 0833 0000 0001", false},
        BmpRunsRow{"rle4_delta_down_two_rows", 6, 4, 4, "0211 00020002 0233 0000 0644 0000 0001", false, true},
        BmpRunsRow{"rle4_delta_along_row_then_run", 8, 2, 4, "0211 00020300 0255 0000 0833 0000 0001", false, true}),
    [](const ::testing::TestParamInfo<BmpRunsRow>& info) { return std::string(info.param.name); });

// The end-of-bitmap code before the last row: the picture is read, the
// rows not given are the palette's first colour (as the pixels a delta
// passes over), and the load says how many rows the data gave. (ImageMagick
// refuses such a file as "unexpected end-of-file" though it is whole; Qt's
// reader leaves the rows not given unset.)
struct BmpEndRow {
    const char* name;
    int width, height, bits;
    const char* codes;    // hex, bottom row first
    const char* expected; // palette indexes, top row first, rows apart by spaces
    int rowsGiven;        // -1: no word
};

class BmpRunLengthEnd : public ::testing::TestWithParam<BmpEndRow>
{
};

TEST_P(BmpRunLengthEnd, RowsAfterTheEndCodeAreBlankAndSaid)
{
    const BmpEndRow& r = GetParam();
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString in = dir->filePath("ends.bmp");
    {
        QFile f(in);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray bytes = bmpRunsFile(r.width, r.height, r.bits, QByteArray::fromHex(r.codes));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    const HostConvert got = hostConvert(in, dir->filePath("ours.png"));
    EXPECT_EQ(got.status, 0) << got.said.toStdString();
    ASSERT_EQ(got.written.size(), QSize(r.width, r.height)) << got.said.toStdString();
    const QStringList rows = QString::fromLatin1(r.expected).split(QLatin1Char(' '));
    ASSERT_EQ(rows.size(), r.height);
    const int entries = 1 << r.bits;
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
            const int i = rows[y].mid(x, 1).toInt(nullptr, 16);
            const QColor want((i * 91) & 0xFF, i * 255 / (entries - 1), (i * 37) & 0xFF);
            EXPECT_EQ(QColor(got.written.pixel(x, y)).name().toStdString(), want.name().toStdString())
                << r.name << " at " << x << ", " << y;
        }
    if (r.rowsGiven < 0) {
        EXPECT_TRUE(got.said.isEmpty()) << r.name << ": " << got.said.toStdString();
    } else {
        const QString words = QStringLiteral("warning for the image %1: The image data end early by their "
                                             "end-of-bitmap code, after %2 of the %3 rows: the rows not given were "
                                             "filled with the palette's first colour.")
                                  .arg(in)
                                  .arg(r.rowsGiven)
                                  .arg(r.height);
        EXPECT_TRUE(got.said.contains(words)) << r.name << ": " << got.said.toStdString();
        EXPECT_FALSE(got.said.contains(QLatin1String("file ends"))) << r.name << ": " << got.said.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, BmpRunLengthEnd,
    ::testing::Values(
        BmpEndRow{"after_two_rows", 6, 4, 8, "0601 0000 0602 0000 0001", "000000 000000 222222 111111", 2},
        // the end code inside a row: that row counts as given
        BmpEndRow{"inside_a_row", 6, 4, 8, "0601 0000 0202 0001", "000000 000000 220000 111111", 2},
        // the end code that closes a full row
        BmpEndRow{"after_a_full_row", 8, 3, 8, "0801 0001", "00000000 00000000 11111111", 1},
        BmpEndRow{"first_thing", 6, 2, 8, "0001", "000000 000000", 0},
        BmpEndRow{"rle4_after_one_row", 8, 3, 4, "0811 0000 0001", "00000000 00000000 11111111", 1},
        BmpEndRow{"rle4_inside_a_row", 8, 3, 4, "0811 0000 0322 0001", "00000000 22200000 11111111", 2},
        // in the last row it ends the picture where the picture ends: no word
        BmpEndRow{"in_the_last_row", 6, 2, 8, "0601 0000 0302 0001", "222000 111111", -1}),
    [](const ::testing::TestParamInfo<BmpEndRow>& info) { return std::string(info.param.name); });

// Run-length pictures ImageMagick wrote (8 bits: it codes each row to its
// stored length, a multiple of 4) with the width made narrower: runs past
// the new row's end are cut there, the codes after them up to the
// end-of-line left out, as Pillow reads them, and as ImageMagick does where
// the width lost 8 pixels or fewer (at widths of 1 to 4 its reading differs
// from Pillow's and ours); said wherever the codes pass the new stored row,
// silent where they fill only its padding.
TEST(BmpRunLength, Rle8OfImageMagickMadeNarrowerReadsAsPillowAndImageMagick)
{
    const char* const python = "/usr/bin/python3"; // python3-pil
    ASSERT_TRUE(toolsPresent({kConvert, python}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    struct Rle8Source {
        const char* name;
        QStringList drawing; // ImageMagick's arguments before the output
    };
    const QString photo = QStringLiteral(CORVANTA_SOURCE_DIR "/resources/examples/chelsea.png");
    const Rle8Source sources[] = {
        {"photo 37 wide", {photo, "-resize", "37x23!", "-colors", "200"}},
        {"photo 38 wide", {photo, "-resize", "38x11!", "-colors", "120"}},
        {"shapes 41 wide", {"-size", "41x9", "xc:white", "-fill", "black", "-draw", "line 0,0 40,8", "-fill", "red",
                            "-draw", "rectangle 5,2 30,6", "-colors", "8"}},
    };
    for (const Rle8Source& source : sources) {
        const QString made = dir->filePath("made.bmp");
        bool ok = false;
        runTool(QString::fromLatin1(kConvert),
                QStringList(source.drawing) << "-type" << "Palette" << "-compress" << "RLE" << "BMP3:" + made, &ok);
        ASSERT_TRUE(ok) << source.name;
        QFile f(made);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        f.close();
        ASSERT_GT(bytes.size(), 54);
        ASSERT_EQ(bytes[30], char(1)) << source.name << ": RLE8";
        const int width = int(std::uint8_t(bytes[18])) | int(std::uint8_t(bytes[19])) << 8;
        for (const int narrower : {width - 1, width - 2, width - 3, width - 4, width - 5, width - 8, 4, 3, 2, 1}) {
            SCOPED_TRACE(std::string(source.name) + ", width " + std::to_string(narrower));
            QByteArray edited = bytes;
            edited[18] = char(narrower & 0xFF);
            edited[19] = char(narrower >> 8);
            const QString in = dir->filePath("narrower.bmp");
            {
                QFile out(in);
                ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
                ASSERT_EQ(out.write(edited), edited.size());
            }
            runTool(QString::fromLatin1(python),
                    {"-c", "import sys; from PIL import Image; Image.open(sys.argv[1]).convert('RGB').save(sys.argv[2])",
                     in, dir->filePath("pillow.png")},
                    &ok);
            ASSERT_TRUE(ok);
            const QImage pillow = QImage(dir->filePath("pillow.png")).convertToFormat(QImage::Format_RGB32);
            runTool(QString::fromLatin1(kConvert), {in, dir->filePath("magick.png")}, &ok);
            ASSERT_TRUE(ok);
            const QImage magick = QImage(dir->filePath("magick.png")).convertToFormat(QImage::Format_RGB32);
            const HostConvert got = hostConvert(in, dir->filePath("ours.png"));
            EXPECT_EQ(got.status, 0) << got.said.toStdString();
            const QImage ours = got.written.convertToFormat(QImage::Format_RGB32);
            ASSERT_EQ(ours.size(), pillow.size());
            EXPECT_TRUE(ours == pillow);
            if (narrower >= width - 8) {
                EXPECT_TRUE(ours == magick);
            }
            // (the stored row: the width rounded up to 4 bytes)
            const bool past = (narrower + 3) / 4 < (width + 3) / 4;
            EXPECT_EQ(got.said.contains(QLatin1String("run-length codes past the end of their row")), past)
                << got.said.toStdString();
            if (!past) {
                EXPECT_TRUE(got.said.isEmpty()) << got.said.toStdString();
            }
        }
    }
}

TEST(BmpRunLength, NewWordsAreInEveryCatalogue)
{
    expectInEveryCatalogue(
        {QStringLiteral("The image data is corrupt (run-length codes past the end of their row, left out; rows: %1)"),
         QStringLiteral("The image data end early by their end-of-bitmap code, after %1 of the %2 rows: the rows not "
                        "given were filled with the palette's first colour.")});
}

} // namespace
