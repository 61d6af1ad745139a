/*
 * Keeps a decoration over an image viewport in step with a signature: create builds it, then each
 * callback pushes one change, of placement, visible pixels or opacity, into it. create has to run
 * first, since the callbacks address the image shape by the number given there.
 */
#include "app/SignOverlay.h"

#include "gpu/ViewportHooks.h"

namespace Nuvel {

void SignOverlay::create(const Signature::ArtSign& sign)
{
    const DataStorage::PixelPlane& decor = sign.decor();
    decoration.BeginConstruct(DataView::DrawEffectOverlay, 1.0f, false, GPU::Decoration::PriorityTitle);
    decoration.DrawImage(decor, IRect(0, 0, decor.width(), decor.height()), DPoint(0, 0), true, kDecorShape);
    decoration.EndConstruct();
}

void SignOverlay::signPlaced(const Signature::ArtSign& sign)
{
    if (!viewport)
        return;
    // Decor pixel -> image pixel -> viewport pixel.
    const GPU::ViewportHooks& h = GPU::viewportHooks();
    const double zoom = h.imageZoom ? h.imageZoom(viewport) : 1.0;
    const DPoint origin = h.image2Viewport ? h.image2Viewport(viewport, DPoint(0, 0)) : DPoint(0, 0);
    // The left factor applies first. With zoom 2 and origin (10, 5), image pixel (3, 4) lands on
    // viewport pixel (16, 13).
    decoration.SetTransform(sign.decorToImage() * DAffineTransform(zoom, 0, 0, zoom, origin.x, origin.y));
}

void SignOverlay::signPartChanged(const Signature::ArtSign& sign)
{
    if (!viewport)
        return;
    const IRect part = sign.sourceRect();
    decoration.BeginUpdate();
    decoration.UpdateImage(kDecorShape, sign.decor(), part, DPoint(-part.left, -part.top));
    // Percent to fraction: 40 becomes 0.4.
    decoration.UpdateOpacity(kDecorShape, float(sign.opacity()) / 100.0f);
    decoration.EndUpdate();
}

void SignOverlay::signOpacityChanged(const Signature::ArtSign& sign)
{
    decoration.BeginUpdate();
    decoration.UpdateOpacity(kDecorShape, float(sign.opacity()) / 100.0f);
    decoration.EndUpdate();
}

} // namespace Nuvel
