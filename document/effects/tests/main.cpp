// The layer effects test program: an offscreen QApplication (menus, colour
// conversions) and the library's translation catalogues.

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(NuvelLib);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
