// The OpenGL tests run in one program under one X server (Xvfb with Mesa's
// software renderer in CI, tests/gl/run-under-xvfb.sh). Without a display
// or without OpenGL the program says so once and exits 77, which CTest
// reports as a skipped test rather than a pass.
#include "base/Environment.h"
#include "gpu/GLCaps.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>

namespace {

// What the driver says about itself, or an empty string without OpenGL.
QString probeRenderer()
{
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    if (!surface.isValid() || !context.create() || !context.makeCurrent(&surface))
        return QString();
    const QString text = QStringLiteral("%1 | %2 | %3")
                             .arg(QString::fromLatin1(reinterpret_cast<const char*>(glGetString(GL_VENDOR))),
                                  QString::fromLatin1(reinterpret_cast<const char*>(glGetString(GL_RENDERER))),
                                  QString::fromLatin1(reinterpret_cast<const char*>(glGetString(GL_VERSION))));
    context.doneCurrent();
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    // Before the application object: every context gets the compatibility
    // profile the viewport draws with.
    Nuvel::GPU::OGL::SetDefaultSurfaceFormat();
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    char const* const display = Nuvel::environmentValue("DISPLAY");
    if (!display) {
        std::fprintf(stderr, "gpu_gl_tests: no X display, so no OpenGL: the OpenGL tests were not run\n");
        return 77;
    }
    if (!Nuvel::environmentValue("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    QApplication app(argc, argv);
    const QString renderer = probeRenderer();
    if (renderer.isEmpty()) {
        std::fprintf(stderr, "gpu_gl_tests: no OpenGL context on display %s: the OpenGL tests were not run\n", display);
        return 77;
    }
    std::fprintf(stderr, "gpu_gl_tests: OpenGL %s\n", qPrintable(renderer));
    return RUN_ALL_TESTS();
}
