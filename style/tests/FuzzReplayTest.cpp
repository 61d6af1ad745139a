// Replays the corpora of the palette and zip-skin fuzz targets (seeds and
// every input that once failed).
#include "style/fuzz/ZipSkinFuzzBody.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

// The entry point that libFuzzer calls for each input. Declaring it here lets the test call the
// linked target as a plain function; the C linkage has to match that of its definition.
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size);

TEST(FuzzCorpus, EveryInputIsHandled)
{
    QDir const dir(QStringLiteral(STYLE_FUZZ_CORPUS));
    QStringList const names = dir.entryList(QDir::Files);
    for (QString const& name : names) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        QByteArray const bytes = f.readAll();
        EXPECT_EQ(0, LLVMFuzzerTestOneInput(reinterpret_cast<std::uint8_t const*>(bytes.constData()),
                                            static_cast<std::size_t>(bytes.size())))
            << name.toStdString();
    }
    // A folder that is missing or empty gives an empty list, and the loop above would then pass
    // without replaying anything. Keep this bound at or below the number of stored inputs.
    EXPECT_GE(names.size(), 6);
}

TEST(FuzzCorpus, EveryZipSkinIsHandled)
{
    // The skins' folder, removed when the test ends, a failed one too.
    QTemporaryDir const skins;
    ASSERT_TRUE(skins.isValid()) << skins.errorString().toStdString();
    QDir const dir(QStringLiteral(STYLE_ZIP_FUZZ_CORPUS));
    QStringList const names = dir.entryList(QDir::Files);
    for (QString const& name : names) {
        // Adds the input's name to the message of a GoogleTest check that fails further down,
        // inside runZipSkin too.
        SCOPED_TRACE(name.toStdString());
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray const bytes = f.readAll();
        Nuvel::Style::Fuzz::runZipSkin(skins.path(), reinterpret_cast<std::uint8_t const*>(bytes.constData()),
                                       static_cast<std::size_t>(bytes.size()));
    }
    EXPECT_GE(names.size(), 8);
}
