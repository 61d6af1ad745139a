/*
 * Keeps a mask's opacity bounds as a cache that flags mark as out of date. Moving the selection or
 * handing out its raster only sets the stale flag, and the next OpacityBounds() call recomputes
 * through DoOpacityBounds(). Clipping and GetXForm() read the bounds that way too, so they never
 * use a stale rectangle.
 */
#include "document/Selection.h"

#include "document/BoundsCache.h"

namespace Nuvel {
namespace Document {

Selection::Selection() { setObjectName(QStringLiteral("Selection")); }

Selection::Selection(const Selection& other)
    : Scriptable(other), m_id(other.m_id), m_name(other.m_name), m_flags(other.m_flags), m_offset(other.m_offset),
      m_bounds(other.m_bounds), m_raster(other.m_raster), m_thumbnails(other.m_thumbnails)
{
}

void Selection::swap(Selection& other)
{
    // Only the selection's own members change places; object name, parent and reference count stay
    // with each object.
    std::swap(m_id, other.m_id);
    m_name.swap(other.m_name);
    std::swap(m_flags, other.m_flags);
    std::swap(m_offset, other.m_offset);
    std::swap(m_bounds, other.m_bounds);
    std::swap(m_raster, other.m_raster);
    std::swap(m_thumbnails, other.m_thumbnails);
}

void Selection::SetLocked(bool on)
{
    if (on)
        m_flags |= sfLocked;
    else
        m_flags &= ~uint32_t(sfLocked);
}

void Selection::SetOffset(const IPoint& offset)
{
    m_offset = offset;
    m_flags |= sfBoundsStale;
}

ChannelPtr& Selection::rwRaster()
{
    m_flags |= sfBoundsStale;
    return m_raster;
}

void Selection::SetRaster(const ChannelPtr& raster)
{
    m_flags |= sfBoundsStale;
    m_raster = raster;
    if (m_raster && (m_raster->width() < 1 || m_raster->height() < 1))
        m_raster = ChannelPtr();
}

void Selection::SetOpacityBounds(const IRect& bounds, bool valid) const
{
    m_bounds = bounds;
    // Without valid the rectangle is stored but the flags stay, so a pending recomputation still
    // happens on the next read.
    if (valid)
        m_flags &= ~uint32_t(sfBoundsNotComputed | sfBoundsStale);
}

IRect Selection::OpacityBounds() const
{
    if (m_flags & (sfBoundsNotComputed | sfBoundsStale))
        DoOpacityBounds(nullptr);
    return m_bounds;
}

void Selection::DoOpacityBounds(const IRect* area) const
{
    UpdateOpacityBounds(m_raster.get(), area, m_bounds, m_flags, sfBoundsNotComputed, sfBoundsStale);
}

int Selection::IntersectClipping(IRect& rect, bool) const
{
    // The bounds are relative to the raster, so they move by the offset first: 0..10 at offset 5
    // becomes 5..15, and a rect of 0..8 is cut to 5..8.
    const IRect bounds = OpacityBounds().translated(m_offset);
    if (bounds.isEmpty() || rect.isEmpty() || !bounds.intersects(rect))
        return 1;
    if (bounds.contains(rect))
        return 0;
    rect = bounds.intersected(rect);
    return 2;
}

sDocXForm Selection::GetXForm(bool withOffset) const
{
    sDocXForm xform;
    if (OpacityBounds().isEmpty() || !m_raster)
        return xform;
    xform.ContentsResize(withOffset ? m_offset : IPoint(0, 0), m_raster->size());
    return xform;
}

} // namespace Document
} // namespace Nuvel
