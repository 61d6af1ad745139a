// The panel tests run under the offscreen platform with one editor
// application object, whose settings and data folders are in a temporary
// folder, and the image formats registered.
#include "app/NuvelApplication.h"
#include "document/fileformat/formats/RegisterFormats.h"
#include "effect/XPresetReader.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include <cstdlib>

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The plain C locale with UTF-8, whatever the machine's: with no
    // language chosen the window speaks the locale's.
    for (char const* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
        ::unsetenv(name);
    ::setenv("LANG", "C.UTF-8", 1);
    QTemporaryDir dir;
    ::setenv("XDG_DATA_HOME", QFile::encodeName(dir.path() + QStringLiteral("/data")).constData(), 1);
    ::setenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path() + QStringLiteral("/config")).constData(), 1);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path() + QStringLiteral("/config"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path() + QStringLiteral("/config"));
    NuvelApplication app(argc, argv);
    Nuvel::Effect::initEffectResources();
    Nuvel::Document::FileFormat::RegisterImageFormats();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
