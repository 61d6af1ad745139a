// The formats this build offers through the manager: the image switch's
// PNG, BMP, JPEG and TIFF; the Radiance HDR
// format is built and tested on its own but stays behind its switch.

#include "document/fileformat/FileFormatManager.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace Nuvel::Document::FileFormat;

TEST(FormatRegistry, OffersTheImageFormatsAndKeepsHdrBehindItsSwitch)
{
    FileFormatManager manager(nullptr);
    QStringList extensions, filters;
    for (const FileFormatBase* f : manager.Formats()) {
        extensions << f->Extension();
        filters << f->SupportedExtensions();
        EXPECT_EQ(0, f->Priority()) << f->Extension();
    }
    EXPECT_EQ((QStringList{"png", "bmp", "jpg", "tif"}), extensions);
    EXPECT_EQ((QStringList{"Portable Network Graphics (*.png)", "Windows Bitmap (*.bmp)",
                           "Joint Photographic Experts Group (*.jpg *.jpeg)",
                           "Tagged Image File Format (*.tif *.tiff)"}),
              filters);
    EXPECT_TRUE(manager.IsSupportedExtension("tiff", FileFormatManager::actionLoad));
    EXPECT_FALSE(manager.IsSupportedExtension("hdr", FileFormatManager::actionLoad));
    EXPECT_FALSE(manager.IsSupportedExtension("jpe", FileFormatManager::actionLoad));
    EXPECT_TRUE(manager.IsSupportedExtension("jpeg", FileFormatManager::actionSave));
}
