// Replays the reader fuzz targets' corpora (seeds made by ImageMagick and
// exiftool, plus a sample of what long fuzzing runs kept) and the inputs
// that once crashed or ran slowly (tests/data/crash-<format>-*,
// slow-*.<ext>), so that what the fuzzers reached stays safe in ordinary and
// sanitizer builds.

#include "document/fileformat/formats/jpeg/FileFormatJpeg.h"
#include "document/fileformat/formats/png/FileFormatPNG.h"
#include "document/fileformat/fuzz/FormatFuzzBody.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using Runner = void (*)(const std::uint8_t*, std::size_t);

struct Corpus {
    const char* folder;
    QStringList fixtures; // name patterns in tests/data
    Runner run;
};

class FormatFuzzReplay : public ::testing::TestWithParam<Corpus> {};

TEST_P(FormatFuzzReplay, EveryInputLoadsOrFailsCleanly)
{
    const QString dir = QStringLiteral(CORVANTA_SOURCE_DIR) + "/document/fileformat/fuzz/" + GetParam().folder;
    QFileInfoList files = QDir(dir).entryInfoList(QDir::Files);
    ASSERT_GE(files.size(), 5) << dir.toStdString();
    files += QDir(QStringLiteral(CORVANTA_TEST_DATA)).entryInfoList(GetParam().fixtures, QDir::Files);
    for (const QFileInfo& f : files) {
        QFile file(f.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << f.filePath().toStdString();
        const QByteArray data = file.readAll();
        GetParam().run(reinterpret_cast<const std::uint8_t*>(data.constData()), std::size_t(data.size()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Readers, FormatFuzzReplay,
    ::testing::Values(Corpus{"corpus-png", {"crash-png-*", "slow-*.png"},
                             &FormatFuzz::runOnce<Nuvel::Document::FileFormat::FileFormatPNG>},
                      Corpus{"corpus-jpeg", {"crash-jpeg-*", "slow-*.jpg"},
                             &FormatFuzz::runOnce<Nuvel::Document::FileFormat::FileFormatJpeg>}),
    [](const ::testing::TestParamInfo<Corpus>& info) {
        return QString(info.param.folder).remove('-').toStdString();
    });

} // namespace
