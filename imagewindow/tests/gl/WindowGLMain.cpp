// The image window's tests over real viewports run in one program under one
// X server (Xvfb with Mesa's software renderer, gpu/tests/gl/run-under-xvfb.sh).
// Without a display or without OpenGL the program says so once and exits 77,
// which CTest reports as a skipped test.
#include "base/Environment.h"
#include "gpu/GLCaps.h"
#include "gui/MouseReleaseHook.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>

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
        std::fprintf(stderr, "imagewindow_gl_tests: no X display, so no OpenGL: the tests were not run\n");
        return 77;
    }
    if (!Nuvel::environmentValue("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    // As the program's entry does: before the application object.
    Nuvel::GUI::install_mouse_grabber();
    QApplication app(argc, argv);
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    if (!surface.isValid() || !context.create() || !context.makeCurrent(&surface)) {
        std::fprintf(stderr, "imagewindow_gl_tests: no OpenGL context on display %s: the tests were not run\n",
                     display);
        return 77;
    }
    context.doneCurrent();
    return RUN_ALL_TESTS();
}
