// The painting tests run with a QApplication on the offscreen platform
// (unless QT_QPA_PLATFORM names another): the job threads report to the
// main thread through blocking queued signals, which the main thread
// delivers while it waits, and the window tools need widgets.
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
