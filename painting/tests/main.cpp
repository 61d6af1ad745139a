// The painting tests run with a QCoreApplication: the job threads report to
// the main thread through blocking queued signals, which the main thread
// delivers while it waits.
#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
