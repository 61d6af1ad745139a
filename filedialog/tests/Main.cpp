#include "document/fileformat/formats/RegisterFormats.h"
#include "filedialog/FileDialogs.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    Nuvel::Document::FileFormat::RegisterImageFormats();
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    // The shared dialog's listing thread ends before the process does.
    Nuvel::Document::FileFormat::ReleaseFileDialog();
    return status;
}
