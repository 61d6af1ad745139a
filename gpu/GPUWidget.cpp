/*
 * Ties a window context to the widget's show, paint and hide. A show whose capabilities pass sets
 * a wish that ensureContext() fulfils once Qt has its own context; SetContext() then installs the
 * window context. Resizes and paints push that context, run any pending initialisation, call the
 * virtual operations and leave again, so pushes and leaves have to stay paired. mode_ holds the
 * mode asked for, while the context keeps its own copy of what was obtained.
 */
#include "gpu/GPUWidget.h"
#include "gpu/GLContext.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QPainter>
#include <QScreen>
#include <QSurfaceFormat>
#include <QThread>

#include <GL/gl.h>

namespace Nuvel {
namespace GPU {

namespace {

// The surface format that asks for a mode (the default format's profile).
QSurfaceFormat formatFor(const sDisplayMode& mode)
{
    // Below 24 colour bits the channel sizes of the default format stay; 24 asks for 8/8/8 without
    // alpha, 32 adds 8 bits of alpha. Waiting for the vertical sync is asked for only when not
    // windowed.
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setDepthBufferSize(mode.depthBits);
    format.setStencilBufferSize(mode.stencilBits);
    format.setSwapBehavior(mode.doubleBuffered ? QSurfaceFormat::DoubleBuffer : QSurfaceFormat::SingleBuffer);
    format.setSwapInterval(!mode.windowed && mode.verticalSync ? 1 : 0);
    if (mode.colorBits >= 24) {
        format.setRedBufferSize(8);
        format.setGreenBufferSize(8);
        format.setBlueBufferSize(8);
        format.setAlphaBufferSize(mode.colorBits >= 32 ? 8 : 0);
    }
    return format;
}

} // namespace

GPUWidget::GPUWidget(QWidget* parent, Qt::WindowFlags flags) : QOpenGLWidget(parent, flags)
{
    // -1 marks the mode as not chosen yet; resolvedMode() replaces it with the screen's values.
    mode_.width = mode_.height = mode_.colorBits = -1;
    mode_.redBits = mode_.greenBits = mode_.blueBits = mode_.alphaBits = 0;
    mode_.windowed = mode_.doubleBuffered = mode_.verticalSync = true;
    mode_.depthBits = 0;
    mode_.stencilBits = 0;

    // The framebuffer keeps the last frame between paints.
    setUpdateBehavior(QOpenGLWidget::PartialUpdate);

    // Without a context: white text on blue.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Highlight);
    setForegroundRole(QPalette::HighlightedText);
    QPalette palette = this->palette();
    palette.setColor(QPalette::All, QPalette::Highlight, Qt::blue);
    palette.setColor(QPalette::All, QPalette::HighlightedText, Qt::white);
    setPalette(palette);
    setFont(QFont(QStringLiteral("Arial"), 10));
}

GPUWidget::~GPUWidget()
{
    // The context's destructor may call back into its owner to make it current, so it has to run
    // here, while the QOpenGLWidget base still exists.
    DestroyContext();
}

void GPUWidget::RefreshContextCliping(bool refresh)
{
    if (context_)
        context_->needsUpdate = refresh;
}

sDisplayMode GPUWidget::DisplayModeGPU() const
{
    return context_ ? context_->DisplayMode() : mode_;
}

// One negative field is enough to take the size and all colour bits from the screen. A windowed
// mode then gets the widget's size: an unset mode in an 800x600 widget on a 1920x1080 screen
// becomes 800x600 with the screen's colour depth.
sDisplayMode GPUWidget::resolvedMode() const
{
    sDisplayMode mode = mode_;
    if (mode.width < 0 || mode.height < 0 || mode.colorBits < 0) {
        const sDisplayMode screen = tGPUCaps::VideoMode(ScreenId());
        mode.width = screen.width;
        mode.height = screen.height;
        mode.colorBits = screen.colorBits;
        mode.redBits = screen.redBits;
        mode.greenBits = screen.greenBits;
        mode.blueBits = screen.blueBits;
        mode.alphaBits = screen.alphaBits;
    }
    if (mode.windowed) {
        mode.width = width();
        mode.height = height();
    }
    return mode;
}

void GPUWidget::SetDisplayModeGPU(const sDisplayMode& mode)
{
    // The channel bit counts are not compared, so a mode differing only in them changes nothing.
    const sDisplayMode& old = mode_;
    if (mode.width == old.width && mode.height == old.height && mode.colorBits == old.colorBits &&
        mode.windowed == old.windowed && mode.doubleBuffered == old.doubleBuffered &&
        mode.verticalSync == old.verticalSync && mode.depthBits == old.depthBits &&
        mode.stencilBits == old.stencilBits)
        return;
    mode_ = mode;
    mode_ = resolvedMode();
    if (context_)
        SetContext(new OGL::cContext(mode_, this));
}

bool GPUWidget::IsValidGPU() const
{
    return context_ && context_->NativeContext();
}

bool GPUWidget::MakeCurrentGPU()
{
    // Tested before anything else because the context stack has no lock.
    if (QThread::currentThread() != thread()) {
        qCritical("Attempt call GPU function from other thread\n");
        return false;
    }
    if (context_) {
        // Adds a stack level, which the caller gives back with DoneCurrentGPU().
        context_->MakeCurrent();
        activeContext_ = context_;
        activeCaps_ = getGPUCaps();
        return true;
    }
    activeContext_ = nullptr;
    activeCaps_.reset();
    return false;
}

void GPUWidget::DoneCurrentGPU()
{
    leaveContext();
}

void GPUWidget::leaveContext()
{
    if (context_)
        context_->DoneCurrent();
    // Leaving may bring another widget's context back to the top, so the pointer is read from the
    // stack, not just cleared.
    activeContext_ = OGL::GetActiveContext();
    if (!activeContext_)
        activeCaps_.reset();
}

bool GPUWidget::BeginScene()
{
    return context_ && context_->BeginScene();
}

void GPUWidget::EndScene()
{
    if (context_)
        context_->EndScene();
}

// Works on the current context and its current matrix mode. The test shows only that a context
// exists, so callers need MakeCurrentGPU() in force and the mode at GL_MODELVIEW, as
// OnInitializeGPU() leaves it.
void GPUWidget::LoadModelMatrix(const float* matrix)
{
    if (context_)
        glLoadMatrixf(matrix);
}

void GPUWidget::PushModelMatrix()
{
    if (context_)
        glPushMatrix();
}

void GPUWidget::PopModelMatrix()
{
    if (context_)
        glPopMatrix();
}

int GPUWidget::ScreenId() const
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    // With no screens indexOf() gives -1, which qMax turns into 0.
    if (screens.size() <= 1)
        return qMax(0, screens.indexOf(QGuiApplication::primaryScreen()));
    const int index = screens.indexOf(screen());
    return index < 0 ? 0 : index;
}

GPUCapsPtr GPUWidget::getGPUCaps() const
{
    return tGPUCaps::Get(ScreenId());
}

// Takes ownership of the argument and deletes the old context, or both when creation fails.
void GPUWidget::SetContext(OGL::cContext* context)
{
    OGL::cContext* old = context_;
    bool wasActive = false;
    if (old) {
        // Clean-up runs while context_ still names the old context and that one is current,
        // because OnCleanupGPU() reaches the texture cache through context_. Assigning the new
        // context first would empty the wrong cache.
        if (OGL::GetActiveContext() == old) {
            OnCleanupGPU(false);
            OGL::PopContext();
            wasActive = true;
        } else {
            old->MakeCurrent();
            OnCleanupGPU(false);
            old->DoneCurrent();
        }
    }
    context_ = context;
    if (context->Create(old)) {
        delete old;
        if (wasActive)
            OGL::PushContext(context_);
        return;
    }
    delete context;
    context_ = nullptr;
    delete old;
    activeContext_ = OGL::GetActiveContext();
}

// Clears the members before the delete, so nothing finds the dying context through them.
// OnCleanupGPU() is not called here; on a hide, event() runs it beforehand.
void GPUWidget::DestroyContext()
{
    OGL::cContext* context = context_;
    context_ = nullptr;
    if (activeContext_ == context)
        activeContext_ = nullptr;
    delete context;
}

// Reached from initializeGL() when Qt has just made its context, and from event() after a show,
// since on a later show Qt's context already exists and initializeGL() does not run again.
void GPUWidget::ensureContext()
{
    if (!wantContext_ || context_ || !context())
        return;
    // Cleared before the attempt, so a failed creation is not repeated until another show asks for
    // it.
    wantContext_ = false;
    SetContext(new OGL::cContext(mode_, this));
    Invalidate();
}

bool GPUWidget::event(QEvent* e)
{
    if (context_) {
        if (e->type() == QEvent::Hide && destroyContextOnHide_) {
            // GPU resources have to be released with the context current, hence before
            // DestroyContext().
            if (MakeCurrentGPU()) {
                OnCleanupGPU(false);
                DoneCurrentGPU();
            }
            DestroyContext();
        }
        return QOpenGLWidget::event(e);
    }
    if (e->type() == QEvent::Show && DoTestDrawCaps()) {
        mode_ = resolvedMode();
        wantContext_ = true;
        // The format is Qt's to choose once its context exists.
        if (!context()) {
            // Works on a copy, so that adjustments for the format request stay out of mode_. The
            // format has to be set before Qt creates its context, thus before the base class
            // handles the show.
            sDisplayMode asked = mode_;
            CheckDepthStencil(asked);
            setFormat(formatFor(asked));
        }
    }
    const bool result = QOpenGLWidget::event(e);
    if (e->type() == QEvent::Show)
        ensureContext();
    return result;
}

void GPUWidget::initializeGL()
{
    ensureContext();
}

// Needs the context current and activeCaps_ set, so callers come here after MakeCurrentGPU(). A
// new context starts at 2, which passes false; 1 passes true. The size is reported after the
// set-up, so on a first resizeGL() OnResizeGPU() runs twice and overrides must bear the repeat.
void GPUWidget::runPendingInitialisation()
{
    if (context_->initPending == 0)
        return;
    const bool again = context_->initPending == 1;
    OnInitializeGPU(again);
    context_->initPending = 0;
    OnResizeGPU(width(), height());
}

void GPUWidget::resizeGL(int w, int h)
{
    if (!IsValidGPU())
        return;
    sDisplayMode& mode = context_->DisplayMode();
    if (mode.windowed && (mode.width != w || mode.height != h))
        context_->ChangeBackBufferSize(Detail::SizeT<int>(w, h));
    // The requested mode follows as well, since SetDisplayModeGPU() compares against it.
    mode_.width = w;
    mode_.height = h;
    if (MakeCurrentGPU()) {
        runPendingInitialisation();
        OnResizeGPU(w, h);
    }
    leaveContext();
}

void GPUWidget::UpdateGPU()
{
    if (testAttribute(Qt::WA_UpdatesDisabled) || !IsValidGPU())
        return;
    // Qt renders into the widget's framebuffer only within its paint: send
    // one now, then let the window compose the new frame.
    QPaintEvent paint(rect());
    // sendEvent() delivers at once, so the frame has been rendered when it returns.
    QCoreApplication::sendEvent(this, &paint);
    update();
}

void GPUWidget::renderFrame()
{
    // The caller has checked IsValidGPU(), so context_ is not null here.
    sDisplayMode& mode = context_->DisplayMode();
    if (mode.windowed && (mode.width != width() || mode.height != height()))
        context_->ChangeBackBufferSize(Detail::SizeT<int>(width(), height()));
    if (MakeCurrentGPU()) {
        runPendingInitialisation();
        OnPaintGPU();
    }
    leaveContext();
}

void GPUWidget::paintGL()
{
    // Has to span the whole paint: leaving the last stack level asks InPaintGL() and then keeps
    // Qt's context current for composing.
    inPaintGL_ = true;
    if (IsValidGPU()) {
        context_->TestForUpdateRC();
        renderFrame();
    } else {
        paintErrorPage();
    }
    inPaintGL_ = false;
}

void GPUWidget::paintErrorPage()
{
    QPainter painter(this);
    // Filled before the name test because partial updates would otherwise keep the old frame
    // visible.
    painter.fillRect(rect(), palette().color(backgroundRole()));
    if (objectName() == QLatin1String("NavigatorViewport"))
        return;
    painter.setPen(palette().color(foregroundRole()));
    painter.setFont(font());
    painter.drawText(QRect(QPoint(1, 1), QPoint(width(), height())), Qt::AlignLeft | Qt::TextWordWrap,
                     getGPUCaps()->InitsErrorText());
}

void GPUWidget::OnInitializeGPU(bool)
{
    glClearDepth(1.0);
    glClearStencil(0);
    glDisable(GL_CULL_FACE);
    glShadeModel(GL_FLAT);
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_LIGHTING);
    glPolygonMode(GL_FRONT, GL_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_DEPTH_TEST);
    // With depth writes off, glClear() leaves the depth buffer alone too; a subclass using depth
    // has to enable the mask before clearing.
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glDepthRange(0.0, 1.0);
    glDisable(GL_ALPHA_TEST);
    glAlphaFunc(GL_ALWAYS, 0.f);
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);

    // Texture enables, environment, matrix and coordinate generation belong to each unit, so every
    // unit is reset in turn; without a capability record just unit 0 is.
    const int units = activeCaps_ ? activeCaps_->textureUnits : 1;
    for (int unit = 0; unit < units; ++unit) {
        OGL::ActiveTexture(unsigned(unit));
        glDisable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
        glDisable(GL_TEXTURE_GEN_R);
        glDisable(GL_TEXTURE_GEN_Q);
    }
    // The loop leaves the last unit and the texture matrix selected; unit 0 and, below, the
    // modelview matrix are restored for later drawing.
    OGL::ActiveTexture(0);
    glColor4f(1.f, 1.f, 1.f, 1.f);
    glMatrixMode(GL_MODELVIEW);
}

// An override that skips this leaves cached textures to the context's destructor, which logs them
// as an error before freeing them.
void GPUWidget::OnCleanupGPU(bool keep)
{
    if (context_)
        context_->OnCleanupGPU(keep);
}

void GPUWidget::OnResizeGPU(int, int) {}

void GPUWidget::OnPaintGPU() {}

} // namespace GPU
} // namespace Nuvel
