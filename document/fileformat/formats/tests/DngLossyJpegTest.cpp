// DNG raw images stored as baseline JPEG (8-bit linear images in strips or
// tiles): decoded as djpeg decodes each piece's stream, damaged streams
// refused, other depths refused.

#include "document/fileformat/FileFormatError.h"
#include "document/fileformat/formats/dng/DngFileStruct.h"
#include "document/fileformat/formats/dng/FileFormatDng.h"
#include "document/fileformat/formats/tests/DngReadBack.h"
#include "document/fileformat/formats/tests/DngWriter.h"
#include "document/fileformat/formats/tests/Tools.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

using namespace FormatTests;
using DngTesting::DngOptions;
using DngTesting::DngReadBack;
using DngTesting::DngWriter;

namespace {

// A photograph-like 8-bit picture: smooth gradients and some edges.
std::vector<std::uint16_t> picture(const DngOptions& o)
{
    // Three samples per pixel, interleaved. The width is widened to size_t first, so the product
    // is not worked out in int.
    std::vector<std::uint16_t> s(std::size_t(o.width) * o.height * 3);
    for (int y = 0; y < o.height; ++y)
        for (int x = 0; x < o.width; ++x) {
            std::uint16_t* p = s.data() + (std::size_t(y) * o.width + x) * 3;
            // The ramp ends exactly at 255: at width 80 the last column gives 79 * 255 / 79. The
            // max keeps a picture one pixel wide from dividing by zero.
            p[0] = std::uint16_t((x * 255) / std::max(1, o.width - 1));
            p[1] = std::uint16_t((y * 255) / std::max(1, o.height - 1));
            // A checkerboard of 8 x 8 cells gives the hard edges: x = 8, y = 0 sums to 1 and is
            // 200, x = 8, y = 8 sums to 2 and is 40.
            p[2] = std::uint16_t(((x / 8 + y / 8) % 2) ? 200 : 40);
        }
    return s;
}

} // namespace

TEST(DngLossyJpeg, PiecesDecodeAsDjpegDecodesThem)
{
    ASSERT_TRUE(toolsPresent({kDjpeg}));
    struct Case {
        const char* what;
        int tileWidth, tileLength, rowsPerStrip;
    };
    // The sizes do not divide the 80 x 60 picture evenly: strips of 16 rows leave a last one of
    // 12, and 32 x 32 tiles make a grid of 3 by 2 that reaches past the right and bottom edges.
    const Case cases[] = {{"strips", 0, 0, 16}, {"one strip", 0, 0, 0}, {"tiles", 32, 32, 0}};
    for (const Case& c : cases) {
        DngOptions o;
        o.width = 80;
        o.height = 60;
        o.samplesPerPixel = 3;
        o.bits = 8;
        o.compression = 34892;
        o.tileWidth = c.tileWidth;
        o.tileLength = c.tileLength;
        o.rowsPerStrip = c.rowsPerStrip;
        o.whiteLevel = 255;
        DngReadBack f(DngWriter::write(picture(o), o));
        const std::vector<unsigned short> ours = f.dng->DecodeSamples(nullptr);
        // Checked with ASSERT because the loops below index into this vector without looking at
        // its size.
        ASSERT_EQ(ours.size(), std::size_t(80 * 60 * 3)) << c.what;
        const bool tiled = c.tileWidth > 0;
        const int pw = tiled ? c.tileWidth : 80;
        const int ph = tiled ? c.tileLength : (c.rowsPerStrip ? c.rowsPerStrip : 60);
        // Rounded up so that a partly filled last column counts: (80 + 31) / 32 = 3. Strips span
        // the whole width, so there is one across.
        const int across = tiled ? (80 + pw - 1) / pw : 1;
        std::unique_ptr<QTemporaryDir> dir(workDir());
        for (std::size_t i = 0; i < f.dng->DataOffsets.size(); ++i) {
            const QString path = dir->filePath(QStringLiteral("piece-%1.jpg").arg(i));
            QFile piece(path);
            ASSERT_TRUE(piece.open(QIODevice::WriteOnly));
            piece.write(f.bytes.mid(int(f.dng->DataOffsets[i]), int(f.dng->DataByteCounts[i])));
            // Closed before djpeg runs, so that the buffered bytes are in the file it opens.
            piece.close();
            bool ok = false;
            const Pnm ref = parsePnm(runTool(kDjpeg, {QStringLiteral("-pnm"), path}, &ok));
            ASSERT_TRUE(ok) << c.what;
            // Pieces run left to right, then down. With three across, tile 4 has column 1 and row
            // 1, so it starts at 32, 32.
            const int x0 = int(i % std::size_t(across)) * pw, y0 = int(i / std::size_t(across)) * ph;
            for (int y = 0; y < ref.height; ++y)
                for (int x = 0; x < ref.width; ++x) {
                    // Skips the padding of edge tiles: the third column starts at 64, so only 16
                    // of its 32 columns lie in the picture.
                    if (x0 + x >= 80 || y0 + y >= 60)
                        continue;
                    // The reference bytes are plain char, which may be signed: without the cast to
                    // unsigned char a 200 could compare as -56.
                    for (int k = 0; k < 3; ++k)
                        ASSERT_EQ(ours[(std::size_t(y0 + y) * 80 + std::size_t(x0 + x)) * 3 + std::size_t(k)],
                                  static_cast<unsigned char>(ref.data[(y * ref.width + x) * 3 + k]))
                            << c.what << " piece " << i << " at " << x << "," << y;
                }
        }
    }
}

TEST(DngLossyJpeg, DamagedStreamsAndDeepSamplesAreRefused)
{
    DngOptions o;
    o.width = 64;
    o.height = 64;
    o.samplesPerPixel = 3;
    o.bits = 8;
    o.compression = 34892;
    o.tileWidth = 32;
    o.tileLength = 32;
    o.whiteLevel = 255;
    DngReadBack f(DngWriter::write(picture(o), o));
    // The second tile zeroed after its first quarter: the file holds its
    // bytes, which are no JPEG data (the decoder's error), so the file is
    // damaged, not cut short.
    const unsigned at = f.dng->DataOffsets[1], count = f.dng->DataByteCounts[1];
    // Offset and byte count were read before the change and stay as they are; only the content of
    // the piece differs.
    for (unsigned i = count / 4; i < count; ++i)
        f.bytes[int(at + i)] = 0;
    f.reopen();
    // ADD_FAILURE neither throws nor returns, so the 16-bit check further down runs whatever
    // happens here.
    try {
        f.dng->DecodeSamples(nullptr);
        ADD_FAILURE() << "a damaged JPEG tile was decoded";
    } catch (const FileFormatError& e) {
        EXPECT_STREQ(e.what(), "Damaged file!");
    }

    // The format refuses 16-bit samples said to be baseline JPEG.
    DngOptions deep = o;
    deep.bits = 16;
    // The samples are written with compression 1, and the override then puts 34892 into the tag,
    // so that the tag and the data disagree on purpose.
    deep.compression = 1;
    deep.overrides[259] = {34892};
    const std::vector<unsigned char> file = DngWriter::write(picture(deep), deep);
    QBuffer buffer;
    buffer.setData(QByteArray(reinterpret_cast<const char*>(file.data()), int(file.size())));
    buffer.open(QIODevice::ReadOnly);
    FileFormatDng format;
    PixelPlane plane;
    PixelPlane::ProfilePtr profile;
    Nuvel::Document::shared_ptr<Nuvel::Document::MetaData> metadata;
    // Unlike DecodeSamples above, LoadPlane reports the refusal by returning false and leaves the
    // reason in ErrorText.
    EXPECT_FALSE(format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr));
    EXPECT_EQ(format.ErrorText(), "Unsupported bit depth: 16");
}

TEST(DngLossyJpeg, DevelopsLikeTheSameImageUncompressed)
{
    // The lossy file and an uncompressed file of the samples it decodes
    // to develop to the same picture.
    DngOptions o;
    o.width = 64;
    o.height = 48;
    o.samplesPerPixel = 3;
    o.bits = 8;
    o.compression = 34892;
    o.rowsPerStrip = 16;
    o.whiteLevel = 255;
    DngReadBack lossy(DngWriter::write(picture(o), o));
    const std::vector<unsigned short> decoded = lossy.dng->DecodeSamples(nullptr);
    // A copy, so that size, strips, depth and white level match and the compression is the one
    // option that differs.
    DngOptions plain = o;
    plain.compression = 1;
    // The decoded samples are used, not picture(o): JPEG loses detail, so the original values
    // could develop differently.
    const std::vector<std::uint16_t> samples(decoded.begin(), decoded.end());
    const std::vector<unsigned char> plainFile = DngWriter::write(samples, plain);
    // EXPECT, not ASSERT, because the lambda returns a value and ASSERT needs a function returning
    // void.
    auto develop = [](const QByteArray& bytes) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        FileFormatDng format;
        PixelPlane plane;
        PixelPlane::ProfilePtr profile;
        Nuvel::Document::shared_ptr<Nuvel::Document::MetaData> metadata;
        EXPECT_TRUE(format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr))
            << format.ErrorText().toStdString();
        return FormatTests::samples(plane, {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue}, 2);
    };
    const auto a = develop(lossy.bytes);
    const auto b = develop(QByteArray(reinterpret_cast<const char*>(plainFile.data()), int(plainFile.size())));
    // Two empty results would compare equal, so emptiness is ruled out first.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
}
