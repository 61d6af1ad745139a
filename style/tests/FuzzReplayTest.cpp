// Replays the palette fuzz target's corpus (seeds and every input that
// once failed).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cstdint>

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
    EXPECT_GE(names.size(), 6);
}
