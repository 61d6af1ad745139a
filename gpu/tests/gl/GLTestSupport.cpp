/*
 * Captures critical Qt messages and records what a GPU widget goes through, for tests to compare
 * afterwards. The message recorder swaps itself in as Qt's handler for its lifetime, while the
 * widget logs its callbacks and then passes initialisation and cleanup on to GPUWidget.
 */
#include "GLTestSupport.h"

#include <GL/gl.h>

namespace GLTest {

namespace {
// Qt's handler is a plain function without a context argument, so it finds the recorder here; one
// slot means one live recorder at a time.
CriticalMessages* g_messages = nullptr;
}

CriticalMessages::CriticalMessages()
{
    g_messages = this;
    previous_ = qInstallMessageHandler(&CriticalMessages::handler);
}

CriticalMessages::~CriticalMessages()
{
    qInstallMessageHandler(previous_);
    g_messages = nullptr;
}

QStringList CriticalMessages::lines() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
}

void CriticalMessages::handler(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    // Other message types are dropped, not forwarded to the previous handler.
    if (type != QtCriticalMsg || !g_messages)
        return;
    std::lock_guard<std::mutex> lock(g_messages->mutex_);
    g_messages->lines_ << text;
}

bool RecordingGPUWidget::DoTestDrawCaps()
{
    // Tests for null, not empty: a forged "" still makes the check fail.
    if (!forgedReport.isNull()) {
        getGPUCaps()->errorText = forgedReport;
        return false;
    }
    return Nuvel::GPU::TestDrawCaps(*getGPUCaps());
}

void RecordingGPUWidget::OnInitializeGPU(bool again)
{
    inits.push_back(again);
    GPUWidget::OnInitializeGPU(again);
}

void RecordingGPUWidget::OnCleanupGPU(bool keep)
{
    cleanups.push_back(keep);
    GPUWidget::OnCleanupGPU(keep);
}

void RecordingGPUWidget::OnResizeGPU(int width, int height)
{
    resizes.emplace_back(width, height);
}

void RecordingGPUWidget::OnPaintGPU()
{
    ++paints;
    GLint value = 0;
    glGetIntegerv(GL_DEPTH_BITS, &value);
    depthBits = value;
    glGetIntegerv(GL_STENCIL_BITS, &value);
    stencilBits = value;
    glGetIntegerv(GL_SHADE_MODEL, &value);
    shadeModel = value;
    depthTest = glIsEnabled(GL_DEPTH_TEST);
    blend = glIsEnabled(GL_BLEND);
    // Runs after the count and state are stored, so the hook can read this frame's values.
    if (paint) {
        paint(*this);
        return;
    }
    glClearColor(1.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
}

} // namespace GLTest
