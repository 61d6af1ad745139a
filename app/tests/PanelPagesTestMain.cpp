// The gallery pages of the panels against their goldens, under the
// offscreen platform with a plain application object (no translations, as
// build/bin/widget_gallery renders them).
#include "document/fileformat/formats/RegisterFormats.h"
#include "effect/XPresetReader.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    Nuvel::Effect::initEffectResources();
    Nuvel::Document::FileFormat::RegisterImageFormats();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
