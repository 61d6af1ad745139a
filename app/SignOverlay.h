#pragma once
// The signature as an overlay of an image viewport: a decoration with one
// image shape, number 2, that shows the part of the signature's decor lying
// on the picture, where the signature stage's blend puts it, at the
// signature's opacity.
//
// The overlay follows a renderer as its view (ArtSign::view). With a
// viewport every placement sets the decoration's transform (decor pixel ->
// image pixel -> viewport pixel through the viewport's zoom and image
// origin, read through gpu/ViewportHooks.h) and every change of the visible
// part shows that part in the image shape; without one only the opacity
// reaches the decoration.
//
// GUI thread only. The overlay owns its decoration; it owns neither the
// renderer nor the viewport.

#include "effect/signature/ArtSign.h"
#include "gpu/Decoration.h"

namespace Nuvel {
namespace GPU {
class FastViewport;
}

class SignOverlay : public Signature::SignView {
public:
    // The number of the decoration's image shape.
    static constexpr int kDecorShape = 2;

    // Builds the decoration once from the renderer's decor: overlay effect,
    // opacity 1, hidden, priority of titles; one visible image shape,
    // number 2, showing the whole decor. The owner then connects it to its
    // viewport and makes the overlay the renderer's view.
    void create(const Signature::ArtSign& sign);

    // Viewport that shows the decoration; owner-set, not owned; null when
    // there is no window.
    GPU::FastViewport* viewport = nullptr;
    GPU::Decoration decoration;

    // Signature::SignView.
    void signPlaced(const Signature::ArtSign& sign) override;
    void signPartChanged(const Signature::ArtSign& sign) override;
    void signOpacityChanged(const Signature::ArtSign& sign) override;
};

} // namespace Nuvel
