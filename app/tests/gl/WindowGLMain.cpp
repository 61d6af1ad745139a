// The editor window's tests run its real image window and navigator, so
// they need OpenGL: one program under one X server (Xvfb with Mesa's
// software renderer, gpu/tests/gl/run-under-xvfb.sh). Without a display or
// without OpenGL the program says so and exits 77 (a skipped test). One
// editor application object with its settings in a temporary folder.
#include "app/NuvelApplication.h"
#include "base/Environment.h"
#include "document/fileformat/formats/RegisterFormats.h"
#include "effect/XPresetReader.h"
#include "gpu/GLCaps.h"

#include <gtest/gtest.h>

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    Nuvel::GPU::OGL::SetDefaultSurfaceFormat();
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    char const* const display = Nuvel::environmentValue("DISPLAY");
    if (!display) {
        std::fprintf(stderr, "app_window_tests: no X display, so no OpenGL: the tests were not run\n");
        return 77;
    }
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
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
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    if (!surface.isValid() || !context.create() || !context.makeCurrent(&surface)) {
        std::fprintf(stderr, "app_window_tests: no OpenGL context on display %s: the tests were not run\n", display);
        return 77;
    }
    context.doneCurrent();
    Nuvel::Effect::initEffectResources();
    Nuvel::Document::FileFormat::RegisterImageFormats();
    return RUN_ALL_TESTS();
}
