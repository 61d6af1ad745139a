// The test program: a QApplication (offscreen) so that widgets, translation
// and the manager's thread checks work as in the program.

#include "document/fileformat/formats/RegisterFormats.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    Nuvel::Document::FileFormat::RegisterImageFormats();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
