// Replays the reader fuzz targets' corpora (seeds made by ImageMagick and
// exiftool or, for DNG, by the tests' DNG writer, plus a sample of what long
// fuzzing runs kept) and the inputs that once crashed or ran slowly (tests/data/crash-<format>-*,
// slow-*.<ext>), so that what the fuzzers reached stays safe in ordinary and
// sanitizer builds.

#include "document/fileformat/formats/cr2/fuzz/Cr2FuzzBody.h"
#include "document/fileformat/formats/crw/fuzz/CrwFuzzBody.h"
#include "document/fileformat/formats/arw/fuzz/ArwFuzzBody.h"
#include "document/fileformat/formats/dng/fuzz/DngFuzzBody.h"
#include "document/fileformat/formats/jpeg/fuzz/JpegFuzzBody.h"
#include "document/fileformat/formats/orf/fuzz/OrfFuzzBody.h"
#include "document/fileformat/formats/pef/fuzz/PefFuzzBody.h"
#include "document/fileformat/formats/png/fuzz/PngFuzzBody.h"
#include "document/fileformat/formats/psd/fuzz/PsdFuzzBody.h"
#include "document/fileformat/formats/raf/fuzz/RafFuzzBody.h"
#include "document/fileformat/formats/rw2/fuzz/Rw2FuzzBody.h"
#include "document/fileformat/formats/srw/fuzz/SrwFuzzBody.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using Runner = void (*)(const std::uint8_t*, std::size_t);

// One row drives one test instance: the inputs in folder and the data files matched by fixtures
// all go through the same run function. Two rows may name the same folder when its inputs feed two
// entry points, as crw/fuzz/corpus does for runOnce and runCiffOnce.
struct Corpus {
    const char* name;
    const char* folder; // below document/fileformat/formats
    // Wildcards handed to QDir. A pattern that matches nothing adds no files, so a format without
    // such inputs needs no special case; an empty list, though, would let in every file of
    // tests/data.
    QStringList fixtures; // name patterns in tests/data
    // Has no return value, so a reader that rejects damaged bytes and one that loads them both
    // count as a pass.
    Runner run;
};

class FormatFuzzReplay : public ::testing::TestWithParam<Corpus> {};

// No result is compared here: the test fails through a crash, a sanitizer report or an exception
// that escapes run, or because an input file cannot be opened.
TEST_P(FormatFuzzReplay, EveryInputLoadsOrFailsCleanly)
{
    const QString dir = QStringLiteral(CORVANTA_SOURCE_DIR) + "/document/fileformat/formats/" + GetParam().folder;
    QFileInfoList files = QDir(dir).entryInfoList(QDir::Files);
    // QDir gives an empty list for a folder that does not exist, and the loop would then pass
    // without running anything. The count is taken before the fixtures are added, so they cannot
    // make up for a lost corpus.
    ASSERT_GE(files.size(), 5) << dir.toStdString();
    files += QDir(QStringLiteral(CORVANTA_TEST_DATA)).entryInfoList(GetParam().fixtures, QDir::Files);
    for (const QFileInfo& f : files) {
        QFile file(f.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << f.filePath().toStdString();
        const QByteArray data = file.readAll();
        // The pointer is into data, which lives only until the end of this pass, so run must be
        // done with the bytes when it returns. An empty file arrives as size 0.
        GetParam().run(reinterpret_cast<const std::uint8_t*>(data.constData()), std::size_t(data.size()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Readers, FormatFuzzReplay,
    ::testing::Values(Corpus{"corpuspng", "png/fuzz/corpus", {"crash-png-*", "slow-*.png"}, &PngFuzz::runOnce},
                      Corpus{"corpusjpeg", "jpeg/fuzz/corpus", {"crash-jpeg-*", "slow-*.jpg"}, &JpegFuzz::runOnce},
                      Corpus{"corpuspsd", "psd/fuzz/corpus", {"crash-psd-*", "slow-*.psd"}, &PsdFuzz::runOnce},
                      Corpus{"corpusdng", "dng/fuzz/corpus", {"crash-dng-*", "slow-*.dng"}, &DngFuzz::runOnce},
                      Corpus{"corpusraf", "raf/fuzz/corpus", {"crash-raf-*"}, &RafFuzz::runOnce},
                      Corpus{"corpusrw2", "rw2/fuzz/corpus", {"crash-rw2-*", "slow-*.rw2"}, &Rw2Fuzz::runOnce},
                      Corpus{"corpussrw", "srw/fuzz/corpus", {"crash-srw-*", "slow-*.srw"}, &SrwFuzz::runOnce},
                      Corpus{"corpuscr2", "cr2/fuzz/corpus", {"crash-cr2-*", "slow-*.cr2"}, &Cr2Fuzz::runOnce},
                      Corpus{"corpuscrw", "crw/fuzz/corpus", {"crash-crw-*", "slow-*.crw"}, &CrwFuzz::runOnce},
                      Corpus{"corpusciff", "crw/fuzz/corpus", {"crash-ciff-*"}, &CrwFuzz::runCiffOnce},
                      Corpus{"corpusarw", "arw/fuzz/corpus", {"crash-arw-*"}, &ArwFuzz::runOnce},
                      Corpus{"corpusarwblocks", "arw/fuzz/corpus-blocks", {"crash-arwblocks-*"}, &ArwFuzz::runBlocks},
                      Corpus{"corpusorf", "orf/fuzz/corpus", {"crash-orf-*", "slow-*.orf"}, &OrfFuzz::runOnce},
                      Corpus{"corpusorfmakernote", "orf/fuzz/corpus-makernote", {"crash-orfmakernote-*"},
                             &OrfFuzz::runMakerNote},
                      Corpus{"corpuspef", "pef/fuzz/corpus", {"crash-pef-*", "slow-*.pef"}, &PefFuzz::runOnce},
                      Corpus{"corpuspefmakernote", "pef/fuzz/corpus-makernote", {"crash-pefmakernote-*"},
                             &PefFuzz::runMakerNote}),
    [](const ::testing::TestParamInfo<Corpus>& info) {
        // GoogleTest takes only letters, digits and underscores here and needs each name to be
        // unique within the suite, which is why rows sharing a folder still have different names.
        return std::string(info.param.name);
    });

} // namespace
