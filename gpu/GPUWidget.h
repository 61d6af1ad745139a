#pragma once
// A widget that paints itself with OpenGL through a context of its own.
//
// GPUWidget is a QOpenGLWidget with partial updates: its framebuffer object
// keeps the last frame, so a subclass may redraw only what changed. It
// takes a window context (gpu/GLContext.h) when it is shown and its
// subclass accepts the driver's capabilities (DoTestDrawCaps), keeps the
// display mode in step with its size, makes the context current around
// every piece of GPU work, and routes Qt's initialisation, resize and paint
// to the virtual operations below. Without a usable context it paints its
// capability record's error text, white on blue, instead (nothing but the
// background for the navigator's viewport, object name
// "NavigatorViewport").
//
// Qt keeps a QOpenGLWidget's context while the widget lives; "destroy the
// context on hide" therefore releases the widget's GPU resources
// (OnCleanupGPU(false)) and drops the window context, and the next show
// builds a new one whose initialisation runs again.
//
// Rendering happens only inside Qt's paint of the widget: UpdateGPU
// renders a frame at once and schedules the window's composition (which
// paints once more; a subclass with nothing dirty presents the kept frame),
// Invalidate schedules a repaint. GUI thread only: MakeCurrentGPU refuses
// other threads.
//
// Without any OpenGL, Qt cannot create the widget's context and the widget
// paints nothing at all; the error page needs a working context.

#include "gpu/GLCaps.h"

#include <QOpenGLWidget>

namespace Nuvel {
namespace GPU {

namespace OGL {
class cContext;
}

class GPUWidget : public QOpenGLWidget {
    Q_OBJECT

public:
    explicit GPUWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~GPUWidget() override;

    // Renders one frame now (nothing with updates disabled, no context or
    // while hidden).
    virtual void UpdateGPU();
    // Whether the driver's capabilities suffice; on false the capability
    // record's error text is what the widget shows.
    virtual bool DoTestDrawCaps() = 0;
    // Sets the initial OpenGL state of a new context (the argument is
    // false for a new context).
    virtual void OnInitializeGPU(bool reinitialise);
    // Releases GPU resources before the context goes; keep false also
    // empties the context's single-colour texture cache.
    virtual void OnCleanupGPU(bool keep);
    // The drawable changed size; empty by default.
    virtual void OnResizeGPU(int width, int height);
    // Draws the frame; empty by default.
    virtual void OnPaintGPU();

    void SetDestroyContextOnHide(bool destroy) { destroyContextOnHide_ = destroy; }
    bool DestroyContextOnHide() const { return destroyContextOnHide_; }
    void RefreshContextCliping(bool refresh);
    // The mode obtained while there is a context, else the one asked for.
    sDisplayMode DisplayModeGPU() const;
    // Changes the mode asked for; an existing context is rebuilt from it.
    void SetDisplayModeGPU(const sDisplayMode& mode);
    // A window context with a native context exists.
    bool IsValidGPU() const;
    // Makes the context current for GPU work; false without a context or
    // from another thread ("Attempt call GPU function from other thread").
    bool MakeCurrentGPU();
    // Leaves the context (one stack level).
    void DoneCurrentGPU();
    bool BeginScene();
    void EndScene();
    // Schedules a repaint.
    void Invalidate() { update(); }
    // 16 floats in OpenGL's column order.
    void LoadModelMatrix(const float* matrix);
    void PushModelMatrix();
    void PopModelMatrix();
    // The primary screen with one screen, else the widget's screen index.
    int ScreenId() const;
    GPUCapsPtr getGPUCaps() const;

    // The widget's context while a MakeCurrentGPU is in force, else the top
    // of the current-context stack or null; likewise its capabilities.
    OGL::cContext* ActiveContext() const { return activeContext_; }
    tGPUCaps* ActiveCaps() const { return activeCaps_.get(); }
    // The owned window context, or null.
    OGL::cContext* Context() const { return context_; }
    // True inside Qt's paint of the widget (the context is Qt's then).
    bool InPaintGL() const { return inPaintGL_; }

protected:
    bool event(QEvent* event) override;
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;

    // Installs and creates a new context (replacing the old one); on
    // failure the widget has no context.
    void SetContext(OGL::cContext* context);
    void DestroyContext();

private:
    // Builds the window context once Qt's context exists.
    void ensureContext();
    // The requested mode with the screen's and the widget's sizes filled in.
    sDisplayMode resolvedMode() const;
    void renderFrame();
    void runPendingInitialisation();
    void leaveContext();
    void paintErrorPage();

    bool destroyContextOnHide_ = true;
    sDisplayMode mode_;
    OGL::cContext* activeContext_ = nullptr;
    GPUCapsPtr activeCaps_;
    OGL::cContext* context_ = nullptr;
    bool wantContext_ = false;
    bool inPaintGL_ = false;
};

} // namespace GPU
} // namespace Nuvel
