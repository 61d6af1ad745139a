/*
 * Prepares and draws one image pyramid for a viewport, a frame at a time. AddDirtyBackgroundGPU
 * comes first: it turns the visible image area into a level, a node range and a texel-to-screen
 * transform, passes these to the grid and stores the covered screen area. CanPaintGPU tests the
 * repaint region against that stored area, and PaintGPU draws the nodes the grid laid out. The
 * effect chooses the drawing pass and also restricts the offset, so each change of effect or
 * offset goes through ApplyOffsetRule.
 */
#include "gpu/VirtualImage.h"

#include "datastorage/DataPyramid.h"
#include "gpu/ViewportHooks.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace Nuvel {
namespace GPU {

using DataStorage::DataPyramid;
typedef Detail::RectT<int> IntRect;
typedef Detail::RectT<double> DoubleRect;

namespace {

ImageItemViewport* itemViewport(FastViewport* viewport)
{
    // An unset hook gives null, which callers treat as having no viewport and leave early.
    return viewportHooks().imageItemViewport ? viewportHooks().imageItemViewport(viewport) : nullptr;
}

} // namespace

// All four corners are mapped, since a transform that rotates or mirrors can make any of them the
// extreme one.
IntRect TransformRect2AABB(const DAffineTransform& t, const DoubleRect& r)
{
    const double xs[4] = { r.left, r.right, r.right, r.left };
    const double ys[4] = { r.top, r.top, r.bottom, r.bottom };
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int i = 0; i < 4; ++i) {
        const int x = int(std::round(t.mapX(xs[i], ys[i])));
        const int y = int(std::round(t.mapY(xs[i], ys[i])));
        // The first corner seeds the bounds. Without the i == 0 test the zero start values would
        // stretch a box lying at 50 to 80 into 0 to 80.
        if (i == 0 || x < minX)
            minX = x;
        if (i == 0 || x > maxX)
            maxX = x;
        if (i == 0 || y < minY)
            minY = y;
        if (i == 0 || y > maxY)
            maxY = y;
    }
    return IntRect(minX, minY, maxX, maxY);
}

VirtualImage::VirtualImage(FastViewport*, DataPyramid* pyramid, const DPoint& offset, DataView::DrawEffect effect,
    float opacity)
    : m_object(pyramid)
    , m_offset(offset)
    , m_effect(effect)
    , m_opacity(opacity)
{
    // The default filter is the colour and alpha channels of level 0. A null or empty pyramid
    // leaves it default-constructed, and it stays so until SetChannelsFilter is called.
    if (pyramid && !pyramid->levels.empty())
        m_channels = pyramid->levels[0].channelSet(DataStorage::cfColor | DataStorage::cfAlpha);
    if (viewportHooks().makeImageItemGrid)
        m_grid = viewportHooks().makeImageItemGrid();
    ApplyOffsetRule();
}

VirtualImage::~VirtualImage() = default;

// Runs after each write of the effect or the offset, so the base effect is never left with an
// offset above 1e-6 on either axis. The refused offset is lost: a later change to another effect
// starts from (0, 0).
void VirtualImage::ApplyOffsetRule()
{
    if (m_effect == DataView::DrawEffectBase && (std::fabs(m_offset.x) > 1e-6 || std::fabs(m_offset.y) > 1e-6)) {
        qCritical("At base image, offset not allowed\n");
        m_offset = DPoint(0, 0);
    }
}

void VirtualImage::SetBaseOffset(const DPoint& offset)
{
    m_offset = offset;
    ApplyOffsetRule();
}

void VirtualImage::SetDrawEffect(DataView::DrawEffect effect)
{
    // The effect is stored first because the rule reads it.
    m_effect = effect;
    ApplyOffsetRule();
}

QObject* VirtualImage::Object() const { return m_object; }

bool VirtualImage::AddDirtyBackgroundGPU(FastViewport* viewport, Detail::tRegion<int>& region, const IntRect& clip,
    bool, int&)
{
    // Cleared before the early returns, so a frame that shows nothing does not keep the area of
    // the frame before.
    m_paintBounds = IntRect();
    ImageItemViewport* view = itemViewport(viewport);
    if (!m_visible || !m_object || m_object->levels.empty() || !view || !m_grid)
        return false;
    const DoubleRect seen = view->ImageViewRect(m_object, true);
    if (seen.isEmpty())
        return false;
    if (!m_grid->InitCache(m_object, m_channels, view->ScreenProfile()))
        return false;

    // The level for the zoom; z keeps the zoom still to apply at that level.
    const DPoint zoom = view->ImageScale();
    // The x zoom alone selects the level; the y zoom enters only through the scale below.
    double z = zoom.x;
    const int level = m_object->GetLevelForScale(z);
    if (level < 0 || level >= int(m_object->levels.size()))
        return false;
    // One texel of level n spans 2^n image pixels: at level 2, image columns 0 to 1000 become
    // texels 0 to 250.
    const double f = std::ldexp(1.0, level);
    const DoubleRect onLevel(seen.left / f, seen.top / f, seen.right / f, seen.bottom / f);
    IntRect texels(int(std::round(onLevel.left)), int(std::round(onLevel.top)), int(std::round(onLevel.right)),
        int(std::round(onLevel.bottom)));
    if (texels.isEmpty())
        return false;
    const DataStorage::PyramidLevel& lv = m_object->levels[size_t(level)];
    // Rounding can reach past the last texel of the level, so the range is cut to the level and
    // tested for emptiness again.
    texels = texels & IntRect(0, 0, lv.width(), lv.height());
    if (texels.isEmpty())
        return false;

    // Level texel to screen.
    const DPoint origin = view->Image2Viewport(DPoint(0, 0), m_object);
    // Screen pixels per level texel: a zoom of 0.25 at level 2 gives 0.25 x 4 = 1.
    const DPoint scale(zoom.x * f, zoom.y * f);
    const DAffineTransform toScreen(scale.x, 0, 0, scale.y, origin.x, origin.y);
    // Nodes are 128 texels wide; the start rounds down and the end rounds up. Texels 100 to 300
    // give nodes 0 to 3, end excluded. The division rounds down because the range was cut at 0
    // above.
    const IntRect nodes(texels.left / 128, texels.top / 128, (texels.right + 127) / 128, (texels.bottom + 127) / 128);

    const int smooth = m_object->isSmooth();
    const DataStorage::DataPyramid::PalettePtr& palette = m_object->palette();
    const bool paletteSmooth = !palette || palette->flag != 0;
    // Linear minification needs a remaining zoom below 1, a smooth pyramid and, where there is a
    // palette, a non-zero flag on it. Magnification looks at bit 0x2 alone, so a smooth value of 1
    // shrinks linearly but enlarges with point sampling.
    const int minFilter = (z < 1 && smooth != 0 && paletteSmooth) ? TEX_FILTER_LINEAR : TEX_FILTER_POINT;
    const int magFilter = (smooth & 0x2) ? TEX_FILTER_LINEAR : TEX_FILTER_POINT;
    const bool check = m_effect != DataView::DrawEffectBase;

    if (m_grid->UpdateTextures(nodes, level, scale, toScreen, minFilter, magFilter, check) > 0)
        view->Repaint(1);

    // Uses the unrounded level area, so rounding happens once, on screen. An empty clip here means
    // no clipping.
    m_paintBounds = TransformRect2AABB(toScreen, onLevel);
    if (!clip.isEmpty())
        m_paintBounds = m_paintBounds & clip;
    m_grid->AddDirtyBackground(region, clip);
    return true;
}

bool VirtualImage::CanPaintGPU(const Detail::tRegion<int>& region) const
{
    // Depends on the bounds left by the last AddDirtyBackgroundGPU call.
    return m_visible && region.intersects(m_paintBounds);
}

void VirtualImage::PaintGPU(FastViewport* viewport, const Detail::tRegion<int>& region)
{
    ImageItemViewport* v = itemViewport(viewport);
    if (!v || !m_grid)
        return;
    typedef bool (ImageItemViewport::*Beg0)();
    // The draws share one signature, so a single loop serves all effects. Begins that take
    // arguments are called inside the switch; the others are stored in beg0 and called after it.
    typedef void (ImageItemViewport::*Draw)(const FPoint*, const FPoint&, const ISize&, cTexture2D*);
    typedef void (ImageItemViewport::*End)();
    bool begun = false;
    Draw draw = nullptr;
    End end = nullptr;
    Beg0 beg0 = nullptr;
    switch (m_effect) {
    case DataView::DrawEffectBase:
        beg0 = &ImageItemViewport::Draw_MainPlane_Beg;
        draw = &ImageItemViewport::Draw_MainPlane;
        end = &ImageItemViewport::Draw_MainPlane_End;
        break;
    case DataView::DrawEffectProtected:
        begun = v->Draw_Protected_Beg(m_opacity);
        draw = &ImageItemViewport::Draw_Protected;
        end = &ImageItemViewport::Draw_Protected_End;
        break;
    case DataView::DrawEffectOverlay:
    case DataView::DrawEffectOverlayTop:
        begun = v->Draw_Overlay_Beg(m_opacity, m_grid->TextureFmt());
        draw = &ImageItemViewport::Draw_Overlay;
        end = &ImageItemViewport::Draw_Overlay_End;
        break;
    case DataView::DrawEffectDirect:
        beg0 = &ImageItemViewport::Draw_Direct_Beg;
        draw = &ImageItemViewport::Draw_Direct;
        end = &ImageItemViewport::Draw_Direct_End;
        break;
    case DataView::DrawEffectMap3:
        beg0 = &ImageItemViewport::Draw_Direct3Map_Beg;
        draw = &ImageItemViewport::Draw_Direct3Map;
        end = &ImageItemViewport::Draw_Direct3Map_End;
        break;
    case DataView::DrawEffectMask:
        begun = v->Draw_Mask_Beg(false);
        draw = &ImageItemViewport::Draw_Mask;
        end = &ImageItemViewport::Draw_Mask_End;
        break;
    case DataView::DrawEffectInvMask:
    case DataView::DrawEffectAnts:
        begun = v->Draw_Mask_Beg(true);
        draw = &ImageItemViewport::Draw_Mask;
        end = &ImageItemViewport::Draw_Mask_End;
        break;
    case DataView::DrawEffectContrast:
        beg0 = &ImageItemViewport::Draw_Contrast_Beg;
        draw = &ImageItemViewport::Draw_Contrast;
        end = &ImageItemViewport::Draw_Contrast_End;
        break;
    default:
        return;
    }
    if (beg0)
        begun = (v->*beg0)();
    // A refused begin skips the end call as well as the draws.
    if (!begun)
        return;
    const int count = m_grid->NodeCount();
    // The origin comes from node 0 even when that node is not drawn itself, so all tiles of the
    // pass share one reference point.
    const sGridNode* first = count > 0 ? m_grid->NodeAt(0) : nullptr;
    const FPoint origin = first ? first->corners[0] : FPoint();
    for (int i = 0; i < count; ++i) {
        sGridNode* node = m_grid->NodeAt(i);
        if (!node || !(node->flags & sGridNode::Filled) || !region.intersects(node->screenBounds)
            || !node->texture || !m_grid->HasTextureObject(*node))
            continue;
        // Marks the node as drawn, so the grid no longer counts its area as waiting to be painted.
        node->flags |= sGridNode::Painted;
        (v->*draw)(node->corners, origin, node->extent, node->texture);
    }
    (v->*end)();
}

// Without a grid the item holds no GPU resources, and the calls below do nothing or return false.
bool VirtualImage::IsResourcesGPU() const { return m_grid && m_grid->IsResourcesGPU(); }

void VirtualImage::CleanupGPU(FastViewport*)
{
    if (m_grid)
        m_grid->CleanupGPU();
}

bool VirtualImage::DirectCopy() const { return m_grid && m_grid->DirectCopy(); }

void VirtualImage::MarkFullDirty(int stamp)
{
    if (m_grid)
        m_grid->MarkFullDirty(stamp);
}

void VirtualImage::MarkPartialDirty(int stamp)
{
    if (m_grid)
        m_grid->MarkPartialDirty(stamp);
}

} // namespace GPU
} // namespace Nuvel
