// Replays the row-codec fuzz target's corpus (the generated seeds plus what
// long runs kept) and the inputs that once failed (tests/data/crash-codec-*)
// through the fuzz target's own body: every row within its count, the guard
// sample after it untouched, in ordinary and sanitizer builds.
#include "document/fileformat/raw/fuzz/CodecsFuzzBody.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>

TEST(CodecsFuzzReplay, CorpusAndCrashInputsStayWithinTheirRows)
{
    QFileInfoList files =
        QDir(QStringLiteral(CORVANTA_SOURCE_DIR "/document/fileformat/raw/fuzz/corpus")).entryInfoList(QDir::Files);
    ASSERT_GE(files.size(), 20);
    files += QDir(QStringLiteral(CORVANTA_TEST_DATA)).entryInfoList({QStringLiteral("crash-codec-*")}, QDir::Files);
    for (const QFileInfo& f : files) {
        QFile file(f.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << f.filePath().toStdString();
        const QByteArray data = file.readAll();
        EXPECT_TRUE(CodecsFuzz::runOnce(reinterpret_cast<const std::uint8_t*>(data.constData()), std::size_t(data.size())))
            << f.fileName().toStdString();
    }
}

// The seeds are whole, valid strips: each codec takes its header and hands
// out every row of the seed in full, so that fuzzing starts past the
// header checks. (The frames read with 16 raw bits after category 16 are
// the same frames: only their header must be taken.)
TEST(CodecsFuzzReplay, SeedsDecodeInFull)
{
    using namespace Nuvel::Document::FileFormat::Codecs;
    const QFileInfoList seeds = QDir(QStringLiteral(CORVANTA_SOURCE_DIR "/document/fileformat/raw/fuzz/corpus"))
                                    .entryInfoList({QStringLiteral("seed-*")}, QDir::Files);
    ASSERT_GE(seeds.size(), 20);
    for (const QFileInfo& f : seeds) {
        QFile file(f.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
        const int kind = data[0] & 3, bits = 1 + data[1] % 16, n = 1 + (int(data[2]) << 8 | data[3]) % 4096;
        std::unique_ptr<RawCodec> codec;
        std::unique_ptr<LosslessJpegCodec> lj;
        if (kind == 0)
            codec.reset(new PackedCodec(bits, (data[0] & 4) != 0));
        else if (kind == 1)
            codec.reset(new PackBitsRawCodec(bits, (data[0] & 4) != 0, std::size_t(n) * 4));
        else if (kind == 2 && (data[0] & 4) != 0)
            codec.reset(new LeafJpegCodec); // the Leaf form: one row per call, rows of n samples
        else
            codec.reset(new LosslessJpegCodec(kind == 3));
        ASSERT_TRUE(codec->Reset(data + 4, std::size_t(bytes.size()) - 4)) << f.fileName().toStdString();
        if (kind == 3)
            continue;
        // Packed seeds hold four rows, PackBits ones unpack to 96 bytes
        // (cut at the codec's limit of four bytes a sample), frames 6 rows.
        int rows = 4;
        if (kind == 1)
            rows = std::min(96, 4 * n) * 8 / (bits * n);
        else if (kind >= 2)
            rows = 6;
        std::vector<unsigned short> row(static_cast<std::size_t>(n));
        for (int y = 0; y < rows; ++y)
            ASSERT_EQ(codec->DecodeRow(row.data(), n), n) << f.fileName().toStdString() << " row " << y;
    }
}
