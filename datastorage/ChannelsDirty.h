#pragma once
// Which channels of an image need recomputation, and where.
//
// All colour channels (ids 1..12) are recomputed together and share one
// region; Alpha, Mask, Selection and Extra (13..16) have one region each.
// Ids 0 and 17..24 have no region: single-channel operations ignore them,
// whole-set operations may put them in the dirty set, where they stay until
// the set is cleared as a whole.
//
// Exclude, clip and clear keep the rule: when the colour region becomes
// empty, every colour channel leaves the set; when the region of 13..16
// becomes empty, that id leaves. Regions are not emptied when a channel
// leaves by other means, and TotalDirty() unites all five whatever the set
// says.
//
// A value; no locking (the owner locks, see Region.h). Operations that take
// an area accept a rectangle or a region; the results that report a change
// are true when at least one region changed.

#include "datastorage/ChannelSet.h"
#include "base/Region.h"

namespace Nuvel {
namespace DataStorage {

class ChannelsDirty {
public:
    using Rect = Nuvel::Detail::RectT<int>;
    using Region = Nuvel::Detail::tRegion<int>;

    ChannelsDirty() = default;

    // Id 1..16 joins the set and the area is included into its group's
    // region; nothing for an empty area or another id.
    bool Include(Channel id, const Rect& area);
    bool Include(Channel id, const Region& area);
    // Every member joins (0 and 17..24 too); the area goes into the colour
    // region when the set holds a colour channel and into each member
    // 13..16's region.
    bool Include(const ChannelSet& set, const Rect& area);
    bool Include(const ChannelSet& set, const Region& area);

    // Removes the area from a dirty id's group region.
    bool Exclude(Channel id, const Rect& area);
    bool Exclude(Channel id, const Region& area);
    // For the channels dirty here and in set.
    bool Exclude(const ChannelSet& set, const Rect& r);
    // For the channels dirty in both, each group loses the other's region.
    bool Exclude(const ChannelsDirty& other);

    // The group region becomes a copy of r and the id joins; empty r clears.
    void Set(Channel id, const Region& r);
    // Every member joins, and its groups' regions become exactly r; empty r
    // clears those channels.
    void Set(const ChannelSet& set, const Rect& r);

    // A colour id: every colour channel leaves and the colour region is
    // emptied. 13..16: the id leaves and its region is emptied.
    void clear(Channel id);
    // For the channels dirty here and in set: those colour channels (only
    // those) leave and the colour region is emptied; 13..16 leave and are
    // emptied. Ids 0 and 17..24 stay.
    void clear(const ChannelSet& set);

    // Clips every group; an empty r empties everything, the set included.
    void ClipTo(const Rect& r);
    void ClipTo(Channel id, const Rect& r);
    // Clips the groups dirty in both to the other's regions; an other with
    // no dirty channel empties everything.
    void ClipTo(const ChannelsDirty& other);

    // Union with another record: the set gains the other's channels and
    // each of the five regions includes the other's matching region (in the
    // order colour, 13, 14, 15, 16). True when a region changed.
    bool Include(const ChannelsDirty& other);

    // All five regions united.
    Region TotalDirty() const;
    // The regions of the channels dirty here and in set (set unchanged).
    Region TotalDirty(ChannelSet& set) const;

    void swap(ChannelsDirty& other) noexcept;

    // The region of the id's group, whether or not the id is dirty; a shared
    // empty region for ids without one.
    const Region& operator[](Channel id) const;

    // The five regions by group index, for callers that coarsen a region in
    // place: 0..3 the regions of ids 13..16, 4 the colour region. The set is
    // not touched; an index outside 0..4 gives the colour region.
    Region& group(int index) noexcept { return index >= 0 && index < 4 ? extra_[index] : colour_; }
    const Region& group(int index) const noexcept { return index >= 0 && index < 4 ? extra_[index] : colour_; }

    const ChannelSet& channels() const noexcept { return dirty_; }
    bool isEmpty() const noexcept { return dirty_.isEmpty(); }

private:
    template <class Area>
    bool includeId(Channel id, const Area& area);
    template <class Area>
    bool includeSet(const ChannelSet& set, const Area& area);
    template <class Area>
    bool excludeId(Channel id, const Area& area);

    Region* regionOf(int id) noexcept;
    void colourLeaves() noexcept;
    // After a change of the id's group region: leaves when it is empty.
    void leaveIfEmpty(int id) noexcept;
    void clearAll() noexcept;

    ChannelSet dirty_;
    Region colour_;
    Region extra_[4]; // ids 13, 14, 15, 16
};

} // namespace DataStorage
} // namespace Nuvel
