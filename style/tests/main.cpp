// The test program of the skins: a QApplication on the offscreen platform,
// as styles, pixmaps and palettes need one. User settings go to a folder
// of the run's own, so tests that set "ResourcePath" touch nothing else.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdlib>

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    QTemporaryDir settings;
    QCoreApplication::setOrganizationName(QStringLiteral("CorvantaTests"));
    QCoreApplication::setApplicationName(QStringLiteral("style_tests"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
