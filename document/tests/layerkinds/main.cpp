// The test program of the artistic and text layers: a QApplication on the
// offscreen platform whose fontconfig sees no font directory, so texts can
// only use the font the program bundles.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QTemporaryDir fontconfigDir;
    const QString config = fontconfigDir.filePath(QStringLiteral("fonts.conf"));
    {
        QFile file(config);
        if (file.open(QIODevice::WriteOnly)) {
            file.write("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n<cachedir>");
            file.write(QDir::toNativeSeparators(fontconfigDir.filePath(QStringLiteral("cache"))).toUtf8());
            file.write("</cachedir>\n</fontconfig>\n");
        }
    }
    setenv("FONTCONFIG_FILE", config.toLocal8Bit().constData(), 1);
    unsetenv("FONTCONFIG_PATH");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
