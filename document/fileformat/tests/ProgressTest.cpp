#include "document/fileformat/BaseReadWrite.h"
#include "document/fileformat/FileFormatError.h"
#include "document/fileformat/ProgressHelper.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace Nuvel::Document::FileFormat;
using Nuvel::DataStorage::ProgressData;

TEST(Progress, StepPerRowEndsTheScopeAtFull)
{
    ProgressData progress;
    {
        ProgressHelper helper(&progress, 10);
        for (int row = 0; row < 10; ++row)
            helper.NextStep();
        EXPECT_EQ(progress.steps(), 10);
        EXPECT_DOUBLE_EQ(progress.done(), 1.0);
    }
    ProgressHelper none(nullptr, 5);
    none.NextStep(); // no progress object: nothing happens
}

TEST(Progress, CancellationBetweenRowsThrows)
{
    ProgressData progress;
    ProgressHelper helper(&progress, 4);
    helper.NextStep();
    progress.setCanceled();
    try {
        helper.NextStep();
        FAIL();
    } catch (const FileFormatError& e) {
        EXPECT_EQ(e.kind(), ErrorKind::Canceled);
        EXPECT_EQ(e.message(), QStringLiteral("Canceled by user"));
    }
}

TEST(Progress, EngineReportsGrowthOfTheStreamShareOnce)
{
    QByteArray bytes(200, 'x');
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    BaseReadWrite stream(&buffer, 0x4949);
    ProgressData progress;
    ProgressEngine engine(&stream, &progress);
    stream.Seek(50);
    engine.Next();
    EXPECT_EQ(progress.steps(), 25);
    engine.Next();
    EXPECT_EQ(progress.steps(), 25);
    stream.Seek(200);
    engine.Next();
    EXPECT_EQ(progress.steps(), 100);

    QBuffer empty;
    empty.open(QIODevice::ReadOnly);
    BaseReadWrite emptyStream(&empty, 0x4949);
    ProgressData p2;
    ProgressEngine e2(&emptyStream, &p2);
    e2.Next(); // size 0: nothing, no division
    EXPECT_EQ(p2.steps(), 0);
    p2.setCanceled();
    EXPECT_THROW(e2.Next(), FileFormatError);
}
