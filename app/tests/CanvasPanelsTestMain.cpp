// The tests of the image well, the light-direction widget, the texture
// library browser and the canvas panel run under the offscreen platform
// with one application object and the image formats registered; the
// panels' settings go to a temporary folder unless a test chooses another.
#include "app/tests/CanvasPanelsTestSupport.h"
#include "document/fileformat/formats/RegisterFormats.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>

#include <cstdlib>

namespace {
QString settingsFolder;
} // namespace

QString CanvasTest::programSettingsFolder()
{
    return settingsFolder;
}

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    Nuvel::Document::FileFormat::RegisterImageFormats();
    QTemporaryDir settings;
    settingsFolder = settings.path();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
