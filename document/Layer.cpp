/*
 * Keeps what the layer kinds have in common and supplies the defaults for a kind without raster,
 * children or transform of its own. Opacity bounds are cached: SetOffset() and the mask setters
 * raise a stale bit in m_state, and the next read through OpacityBounds() or MaskOpacityBounds()
 * recomputes before it returns. GetXForm() and GetMaskXForm() go through those getters, so they
 * can start a computation too. A request for a missing child or effect gets a static empty slot
 * instead of an error.
 */
#include "document/Layer.h"

#include "document/BoundsCache.h"
#include "document/LayerVisitor.h"

namespace Nuvel {
namespace Document {

Layer::Layer() = default;

// Effects and combiner are shared with the source, since only their pointers are copied. The id is
// copied as well, so the copy keeps the same identity. m_state travels together with both bounds,
// which keeps the bits true for the rectangles they describe.
Layer::Layer(const Layer& other)
    : Scriptable(other), m_id(other.m_id), m_name(other.m_name), m_state(other.m_state), m_locks(other.m_locks),
      m_offset(other.m_offset), m_bounds(other.m_bounds), m_maskOffset(other.m_maskOffset),
      m_maskBounds(other.m_maskBounds), m_mask(other.m_mask), m_combiner(other.m_combiner),
      m_blendChannels(other.m_blendChannels), m_combinerFilter(other.m_combinerFilter), m_effects(other.m_effects),
      m_thumbnails(other.m_thumbnails), m_maskThumbnails(other.m_maskThumbnails)
{
}

void Layer::swap(Layer& other)
{
    std::swap(m_id, other.m_id);
    m_name.swap(other.m_name);
    std::swap(m_state, other.m_state);
    std::swap(m_locks, other.m_locks);
    std::swap(m_offset, other.m_offset);
    std::swap(m_bounds, other.m_bounds);
    std::swap(m_maskOffset, other.m_maskOffset);
    std::swap(m_maskBounds, other.m_maskBounds);
    std::swap(m_mask, other.m_mask);
    std::swap(m_combiner, other.m_combiner);
    std::swap(m_blendChannels, other.m_blendChannels);
    std::swap(m_combinerFilter, other.m_combinerFilter);
    m_effects.swap(other.m_effects);
    std::swap(m_thumbnails, other.m_thumbnails);
    std::swap(m_maskThumbnails, other.m_maskThumbnails);
}

bool Layer::IsVisible() const { return (m_state & lsVisible) && !m_blendChannels.isEmpty(); }

void Layer::Translate(const IPoint& delta, const ISize&, XFormStrategy) { m_offset += delta; }

sDocXForm Layer::GetXForm(bool withOffset) const
{
    sDocXForm xform;
    // Empty bounds give a default xform on which ContentsResize() was not called.
    if (OpacityBounds().isEmpty())
        return xform;
    xform.ContentsResize(withOffset ? m_offset : IPoint(0, 0), RasterPlane().size());
    return xform;
}

sDocXForm Layer::GetMaskXForm(bool withOffset) const
{
    sDocXForm xform;
    // The null test comes first because m_mask->size() is read below.
    if (!m_mask || MaskOpacityBounds().isEmpty())
        return xform;
    xform.ContentsResize(withOffset ? m_maskOffset : IPoint(0, 0), m_mask->size());
    return xform;
}

void Layer::Transform(const Layer*, const sDocXForm&, const ISize&, XFormStrategy, DataStorage::ProgressData*) {}

const PixelPlane& Layer::EmptyPlane()
{
    static const PixelPlane empty;
    return empty;
}

const PixelPlane& Layer::RasterPlane() const { return EmptyPlane(); }

const shared_ptr<Layer>& Layer::GetChild(unsigned) const { return EmptyPtr<Layer>(); }

shared_ptr<Layer>& Layer::rwGetChild(unsigned)
{
    static shared_ptr<Layer> none;
    none.reset(); // nobody keeps what was stored through an earlier miss
    return none;
}

void Layer::Accept(LayerVisitor* visitor) const { visitor->UnhandledVisit(this); }

void Layer::SetOffset(const IPoint& offset)
{
    m_offset = offset;
    m_state |= lsBoundsStale;
}

const IRect& Layer::OpacityBounds() const
{
    // Either bit is enough to recompute. The one-argument call goes to the kind's own override.
    // The getter returns a reference to the cache, so a later recompute changes what the caller
    // holds.
    if (m_state & (lsBoundsNotComputed | lsBoundsStale))
        DoOpacityBounds(nullptr);
    return m_bounds;
}

void Layer::SetOpacityBounds(const IRect& bounds, bool clean) const
{
    m_bounds = bounds;
    // With clean false the bits stay as they are, so bounds still marked stale are recomputed at
    // the next read.
    if (clean)
        m_state &= ~uint32_t(lsBoundsNotComputed | lsBoundsStale);
}

void Layer::DoOpacityBounds(const DataChannel* alpha, const IRect* changed) const
{
    UpdateOpacityBounds(alpha, changed, m_bounds, m_state, lsBoundsNotComputed, lsBoundsStale);
}

void Layer::SetMask(const ChannelPtr& mask)
{
    m_state |= lsMaskBoundsStale;
    m_mask = mask;
    // A mask without samples is dropped: one of 0 x 10 becomes null, and the stale bit raised
    // above covers that case too.
    if (m_mask && (m_mask->width() < 1 || m_mask->height() < 1))
        m_mask = ChannelPtr();
}

ChannelPtr& Layer::rwMask()
{
    // Raised before the caller writes through the returned reference. A later write through a kept
    // reference raises nothing, so fetch the slot again for each round of changes.
    m_state |= lsMaskBoundsStale;
    return m_mask;
}

void Layer::SetMaskOffset(const IPoint& offset)
{
    m_maskOffset = offset;
    m_state |= lsMaskBoundsStale;
}

const IRect& Layer::MaskOpacityBounds() const
{
    if (m_state & (lsMaskBoundsNotComputed | lsMaskBoundsStale))
        DoMaskOpacityBounds(nullptr);
    return m_maskBounds;
}

void Layer::SetMaskOpacityBounds(const IRect& bounds, bool clean) const
{
    m_maskBounds = bounds;
    if (clean)
        m_state &= ~uint32_t(lsMaskBoundsNotComputed | lsMaskBoundsStale);
}

void Layer::DoMaskOpacityBounds(const IRect* changed) const
{
    UpdateOpacityBounds(m_mask.get(), changed, m_maskBounds, m_state, lsMaskBoundsNotComputed, lsMaskBoundsStale);
}

int Layer::EffectsCount(LayerEffect::ePriority priority) const
{
    // This counts slots, null ones included, while the loop below skips null. Three slots with one
    // null give 3 here.
    if (priority == LayerEffect::eAll)
        return int(m_effects.size());
    int n = 0;
    for (const shared_ptr<LayerEffect>& effect : m_effects)
        if (effect && effect->Priority() == priority)
            ++n;
    return n;
}

int Layer::IndexOfEffect(const shared_ptr<LayerEffect>& effect) const
{
    // Compares pointers, not settings. A duplicate is found at its first place, and a null
    // argument finds the first null slot.
    for (size_t i = 0; i < m_effects.size(); ++i)
        if (m_effects[i] == effect)
            return int(i);
    return -1;
}

shared_ptr<LayerEffect>& Layer::rwEffect(int index)
{
    if (index >= 0 && size_t(index) < m_effects.size())
        return m_effects[size_t(index)];
    static shared_ptr<LayerEffect> none;
    none.reset();
    return none;
}

int Layer::AddEffect(const shared_ptr<LayerEffect>& effect, int index)
{
    // With three effects, index 1 inserts before the second one and returns 1; index 3 or -1
    // appends and returns 3.
    if (index >= 0 && size_t(index) < m_effects.size()) {
        m_effects.insert(m_effects.begin() + index, effect);
        return index;
    }
    m_effects.push_back(effect);
    return int(m_effects.size()) - 1;
}

void Layer::Rasterize(PixelPlane& plane, IPoint& offset) const
{
    // Without this capability both output arguments keep the values the caller passed in.
    if (!(LayerCaps() & lcRasterizable))
        return;
    plane = RasterPlane();
    offset = m_offset;
}

void Layer::UpdateThumbnail(const QImage& image, bool mask, const QString& tag) const
{
    thumbnails(mask).Update(image, tag);
}

bool Layer::GetThumbnail(QImage& image, bool mask, int size) const
{
    // SetMask() does not touch the mask thumbnails, so a picture of a removed mask may still be in
    // the list; this test keeps it from being returned.
    if (mask && !m_mask) {
        image = QImage();
        return false;
    }
    return thumbnails(mask).Get(image, size);
}

QString Layer::GetThumbnailTag(bool mask) const { return thumbnails(mask).Tag(); }

} // namespace Document
} // namespace Nuvel
