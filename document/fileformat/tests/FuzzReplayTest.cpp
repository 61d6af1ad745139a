// Replays the fuzz target's corpus and every committed crash input, so that
// what fuzzing found stays fixed in ordinary builds too.

#include "document/fileformat/fuzz/TagEngineFuzzBody.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

TEST(FuzzReplay, CorpusAndCrashInputsRunCleanly)
{
    const QString root = QStringLiteral(CORVANTA_SOURCE_DIR) + "/document/fileformat/";
    QStringList files;
    for (const QFileInfo& f : QDir(root + "fuzz/corpus").entryInfoList(QDir::Files))
        files << f.filePath();
    for (const QFileInfo& f : QDir(root + "tests/data").entryInfoList(QStringList{"crash-*"}, QDir::Files))
        files << f.filePath();
    ASSERT_GE(files.size(), 2);
    for (const QString& path : files) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QByteArray data = file.readAll();
        TagEngineFuzz::runOnce(reinterpret_cast<const std::uint8_t*>(data.constData()), size_t(data.size()));
    }
}
