#pragma once
// The window context of a GPU widget and the process-wide stack of current
// contexts.
//
// A cContext stands for the QOpenGLContext of its owner, a GPUWidget (a
// QOpenGLWidget): Qt creates that context when the widget is first shown
// and keeps it, with its framebuffer object, while the widget lives. The
// cContext adds what the viewport expects of a context of its own: the
// display mode obtained, the pending initialisation, the scene bracket and
// the cache of single-colour textures. Contexts share no objects.
//
// The stack: making a context current pushes it; pushing the context on
// top again only deepens its level; pushing a different one first leaves
// one level of the old top (so it replaces that level rather than stacking
// under it). Leaving the top's last level clears the platform's current
// context (unless the owner is inside Qt's own paint, which keeps it) and
// makes the next entry current again.
//
// GUI thread only; the stack is process-wide and unlocked.

#include "base/Size.h"
#include "gpu/GLCaps.h"

#include <memory>

class QOpenGLContext;

namespace Nuvel {
namespace GPU {

class GPUWidget;
class cMonotoneCache;

namespace OGL {

class cContext {
public:
    // Copies the mode; not created until Create.
    cContext(const sDisplayMode& mode, GPUWidget* owner);
    // Logs "MonotoneCache has texture object" when textures are still
    // cached (and frees them), then leaves the stack.
    ~cContext();
    cContext(const cContext&) = delete;
    cContext& operator=(const cContext&) = delete;

    // Binds to the owner's QOpenGLContext and reads the obtained format back
    // into the display mode. False (with a report on the owner's capability
    // record) when the owner has no valid context. The argument, the
    // context being replaced, is not used.
    bool Create(cContext* replaced);

    // Pushes this context on the stack and makes it current; always true.
    bool MakeCurrent();
    // Leaves one level when this context is the top; otherwise nothing.
    void DoneCurrent();

    // True (and in scene) when the native context exists.
    bool BeginScene();
    // When in scene: leaves it and swaps (flushes) the buffers.
    void EndScene();
    // Flushes the commands of the native context; Qt composes the frame.
    void SwapBuffers() const;
    // How many times the buffers were swapped since creation.
    int SwapCount() const { return swaps_; }

    void ChangeBackBufferSize(const Detail::SizeT<int>& size);
    // The framebuffer follows the widget: nothing to re-read.
    void TestForUpdateRC() {}
    void ClearDrawable() {}

    // keep false empties the single-colour texture cache.
    void OnCleanupGPU(bool keep);

    QOpenGLContext* NativeContext() const { return native_; }
    GPUWidget* Owner() const { return owner_; }
    const sDisplayMode& DisplayMode() const { return mode_; }
    sDisplayMode& DisplayMode() { return mode_; }
    cMonotoneCache& MonotoneCache() { return *cache_; }
    bool InScene() const { return inScene_; }

    // The drawable must be re-read before the next use (kept for the
    // widget's interface; the framebuffer object follows the widget).
    bool needsUpdate = true;
    // 2 for a new context; the widget calls OnInitializeGPU(pending == 1)
    // and sets 0.
    int initPending = 2;

private:
    friend void DoCurrentContext(cContext* context);
    friend void ClearCurrentContext(cContext* context);

    QOpenGLContext* native_ = nullptr;
    sDisplayMode mode_;
    GPUWidget* owner_;
    bool inScene_ = false;
    int swaps_ = 0;
    std::unique_ptr<cMonotoneCache> cache_;
};

// One entry of the current-context stack.
struct sContextInfo {
    cContext* context;
    int depth;
};

void PushContext(cContext* context);
void PopContext();
// The top context, or null.
cContext* GetActiveContext();
// The depth of the top entry (0 when the stack is empty) and the number of
// entries: what tests of the stack rules look at.
int ActiveContextDepth();
int ContextStackSize();

} // namespace OGL
} // namespace GPU
} // namespace Nuvel
