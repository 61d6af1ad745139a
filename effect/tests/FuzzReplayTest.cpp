// Replays the fuzz target's corpus (seeds and every input that once failed).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

TEST(FuzzCorpus, EveryInputIsHandled)
{
    QDir const dir(QStringLiteral(EFFECT_FUZZ_CORPUS));
    int count = 0;
    for (QString const& name : dir.entryList(QDir::Files)) {
        QFile f(dir.filePath(name));
        // The assertion ends the replay at the first unreadable file, while a nonzero result below
        // is recorded and the remaining inputs still run.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        QByteArray const bytes = f.readAll();
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<std::uint8_t const*>(bytes.constData()),
                                         std::size_t(bytes.size())),
                  0)
            << name.toStdString();
        ++count;
    }
    // entryList() gives an empty list for a missing folder, so a wrong path would otherwise pass.
    EXPECT_GE(count, 8);
}
