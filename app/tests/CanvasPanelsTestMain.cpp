// The tests of the image well, the light-direction widget, the texture
// library browser and the canvas panel run under the offscreen platform
// with one application object and the image formats registered.
#include "document/fileformat/formats/RegisterFormats.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    Nuvel::Document::FileFormat::RegisterImageFormats();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
