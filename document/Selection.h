#pragma once
// A named selection of a document: a single-channel mask placed at an
// offset, with a lock flag and an id unique among the document's selections.
// Caches its opacity bounds (kept valid incrementally after edits of a known
// area) and its thumbnails; the caches change inside const calls, so one
// selection is used by one thread at a time.

#include "document/Layer.h"
#include "document/ModelMembers.h"
#include "document/Scriptable.h"
#include "document/ThumbnailList.h"
#include "document/sDocXForm.h"

namespace Nuvel {
namespace Document {

class DocumentData;

class Selection : public Scriptable {
    Q_OBJECT
public:
#define CORVANTA_SELECTION_FLAG_BITS(X) X(sfLocked, 0x1) X(sfBoundsNotComputed, 0x2) X(sfBoundsStale, 0x4)
    enum eFlags : uint32_t { CORVANTA_SELECTION_FLAG_BITS(CORVANTA_DECLARE_ENUMERATOR) };

    Selection();
    Selection(const Selection& other);
    Scriptable* Clone() const override { return new Selection(*this); }
    void swap(Selection& other);

    unsigned Id() const { return m_id; }
    void SetId(unsigned id) { m_id = id; }
    const QString& Name() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }
    uint32_t Flags() const { return m_flags; }
    bool IsLocked() const { return m_flags & sfLocked; }
    void SetLocked(bool on);
    const IPoint& Offset() const { return m_offset; }
    void SetOffset(const IPoint& offset);

    const ChannelPtr& Raster() const { return m_raster; }
    ChannelPtr& rwRaster();
    // A raster smaller than 1 x 1 leaves the selection without raster.
    void SetRaster(const ChannelPtr& raster);

    void SetDirtyOpacityBounds() const { m_flags |= sfBoundsStale; }
    void SetOpacityBounds(const IRect& bounds, bool valid) const;
    IRect OpacityBounds() const;
    void DoOpacityBounds(const IRect* area) const;
    // Clips a document rectangle to the bounds: 0 inside (unchanged), 2 cut
    // to the overlap, 1 nothing to clip to.
    int IntersectClipping(IRect& rect, bool) const;

    virtual sDocXForm GetXForm(bool withOffset) const;
    // Re-places the raster moved by delta (see Layer::Translate).
    void Translate(const IPoint& delta, const ISize& documentSize, XFormStrategy strategy);
    // Resamples source's raster through xform into this selection.
    virtual void Transform(const Selection* source, const sDocXForm& xform, const ISize& documentSize,
                           XFormStrategy strategy, DataStorage::ProgressData* progress);
    void InitValidation(const DocumentData* document) const;

    void UpdateThumbnail(const QImage& image, const QString& tag) const { m_thumbnails.Update(image, tag); }
    bool GetThumbnail(QImage& image, int size) const { return m_thumbnails.Get(image, size); }
    QString GetThumbnailTag() const { return m_thumbnails.Tag(); }

private:
#define CORVANTA_SELECTION_MEMBERS(X) \
    X(unsigned, m_id, = 0) \
    X(QString, m_name, ) \
    X(mutable uint32_t, m_flags, = sfBoundsNotComputed) \
    X(IPoint, m_offset, ) \
    X(mutable IRect, m_bounds, = IRect(0, 0, 0, 0)) \
    X(ChannelPtr, m_raster, ) \
    X(mutable ThumbnailList, m_thumbnails, )
    CORVANTA_SELECTION_MEMBERS(CORVANTA_DECLARE_MEMBER)
};

} // namespace Document
} // namespace Nuvel
