#include "gpu/GLContext.h"
#include "gpu/GPUWidget.h"
#include "gpu/Texture.h"

#include <QOpenGLContext>
#include <QSurfaceFormat>

#include <GL/gl.h>

#include <vector>

namespace Nuvel {
namespace GPU {
namespace OGL {

namespace {

std::vector<sContextInfo>& contextStack()
{
    static std::vector<sContextInfo>* stack = new std::vector<sContextInfo>;
    return *stack;
}

} // namespace

// Makes the native context current (with the owner's framebuffer bound)
// when it is not already.
void DoCurrentContext(cContext* context)
{
    if (!context || !context->native_ || !context->owner_)
        return;
    if (QOpenGLContext::currentContext() != context->native_)
        context->owner_->makeCurrent();
    context->needsUpdate = false;
}

// Clears the platform's current context when it is this one's, except
// inside the owner's paint, where Qt composes from it afterwards.
void ClearCurrentContext(cContext* context)
{
    if (!context || !context->native_ || !context->owner_)
        return;
    if (QOpenGLContext::currentContext() == context->native_ && !context->owner_->InPaintGL())
        context->owner_->doneCurrent();
}

cContext::cContext(const sDisplayMode& mode, GPUWidget* owner)
    : mode_(mode), owner_(owner), cache_(new cMonotoneCache)
{
}

cContext::~cContext()
{
    if (!cache_->IsEmpty()) {
        qCritical("MonotoneCache has texture object\n");
        // The cached texture names belong to this context: free them with it
        // current, so that nothing of it outlives the context.
        const bool current = native_ && QOpenGLContext::currentContext() == native_;
        if (native_ && !current && owner_)
            owner_->makeCurrent();
        if (native_)
            cache_->Clear();
        else
            cache_->Forget();
    }
    DoneCurrent();
    // A context never pushed may still sit lower in the stack of a test
    // that pushed it by hand: drop every entry naming it.
    auto& stack = contextStack();
    for (size_t i = 0; i < stack.size();) {
        if (stack[i].context == this)
            stack.erase(stack.begin() + long(i));
        else
            ++i;
    }
}

bool cContext::Create(cContext*)
{
    if (mode_.colorBits < 16)
        mode_.colorBits = 16;
    CheckDepthStencil(mode_);
    QOpenGLContext* native = owner_ ? owner_->context() : nullptr;
    if (!native || !native->isValid()) {
        SetAndPrintError(owner_ ? owner_->getGPUCaps().get() : nullptr,
                         QStringLiteral("Can't OGL::CreateContext->CreateContext"), true);
        return false;
    }
    // What was obtained: the context's format, with the depth and stencil of
    // the widget's framebuffer object (always 24 and 8 bits).
    const QSurfaceFormat format = native->format();
    mode_.doubleBuffered = format.swapBehavior() != QSurfaceFormat::SingleBuffer;
    mode_.alphaBits = qMax(0, format.alphaBufferSize());
    const int red = qMax(0, format.redBufferSize());
    const int green = qMax(0, format.greenBufferSize());
    const int blue = qMax(0, format.blueBufferSize());
    mode_.colorBits = red + green + blue + mode_.alphaBits;
    mode_.redBits = mode_.greenBits = mode_.blueBits = (mode_.colorBits - mode_.alphaBits) / 3;
    mode_.depthBits = 24;
    mode_.stencilBits = 8;
    native_ = native;
    needsUpdate = true;
    return true;
}

bool cContext::MakeCurrent()
{
    PushContext(this);
    return true;
}

void cContext::DoneCurrent()
{
    auto& stack = contextStack();
    if (stack.empty() || stack.back().context != this)
        return;
    if (stack.back().depth < 2) {
        ClearCurrentContext(this);
        stack.pop_back();
    } else {
        --stack.back().depth;
    }
    if (!stack.empty())
        DoCurrentContext(stack.back().context);
}

bool cContext::BeginScene()
{
    if (!native_)
        return false;
    inScene_ = true;
    return true;
}

void cContext::EndScene()
{
    if (!inScene_)
        return;
    inScene_ = false;
    SwapBuffers();
    ++swaps_;
}

void cContext::SwapBuffers() const
{
    if (native_ && QOpenGLContext::currentContext() == native_)
        glFlush();
}

void cContext::ChangeBackBufferSize(const Detail::SizeT<int>& size)
{
    mode_.width = size.width;
    mode_.height = size.height;
    needsUpdate = true;
}

void cContext::OnCleanupGPU(bool keep)
{
    if (!keep)
        cache_->Clear();
}

void PushContext(cContext* context)
{
    auto& stack = contextStack();
    if (!stack.empty() && stack.back().context == context) {
        DoCurrentContext(context);
        ++stack.back().depth;
        return;
    }
    if (!stack.empty())
        stack.back().context->DoneCurrent();
    if (context) {
        DoCurrentContext(context);
        stack.push_back({context, 1});
    }
}

void PopContext()
{
    auto& stack = contextStack();
    if (!stack.empty())
        stack.back().context->DoneCurrent();
}

cContext* GetActiveContext()
{
    auto& stack = contextStack();
    return stack.empty() ? nullptr : stack.back().context;
}

int ActiveContextDepth()
{
    auto& stack = contextStack();
    return stack.empty() ? 0 : stack.back().depth;
}

int ContextStackSize()
{
    return int(contextStack().size());
}

} // namespace OGL
} // namespace GPU
} // namespace Nuvel
