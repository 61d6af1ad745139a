/*
 * Records which channels are dirty and the area to recompute for each of five groups: the colour
 * channels as one, and ids 13 to 16 singly. Inclusions add ids to the set and then grow the
 * regions. Exclusions and clips shrink the regions first and then drop the ids whose region became
 * empty. Rectangle and region arguments share templates for most of this, with small overloaded
 * helpers hiding the difference.
 */
#include "datastorage/ChannelsDirty.h"

#include <utility>

namespace Nuvel {
namespace DataStorage {

namespace {

using Rect = Detail::RectT<int>;
using Region = Detail::tRegion<int>;

inline bool isExtra(int id) noexcept { return id >= chAlpha && id <= chExtra; }
inline bool hasRegion(int id) noexcept { return id >= chGray && id <= chExtra; }

inline bool emptyArea(const Rect& r) noexcept { return r.isEmpty(); }
inline bool emptyArea(const Region& r) noexcept { return r.isEmpty(); }

inline bool includeInto(Region& target, const Rect& r) { return target.Include(r); }
inline bool includeInto(Region& target, const Region& r) { return target.Include(r); }

inline bool excludeFrom(Region& target, const Rect& r) { return target.Exclude(r); }
// Set difference; a region removed from itself empties it.
bool excludeFrom(Region& target, const Region& r)
{
    if (target.isEmpty() || r.isEmpty())
        return false;
    // Exclude would alter the region the loop below is walking, so a region given as its own
    // operand is emptied directly. Excluding a record from itself comes here.
    if (&target == &r) {
        target.clear();
        return true;
    }
    bool changed = false;
    // Exclude stands before || so that it runs for each rectangle even after a change was seen.
    for (const Rect& e : r)
        changed = target.Exclude(e) || changed;
    return changed;
}

bool holdsColour(const ChannelSet& s) noexcept
{
    for (int id = chGray; id <= chIndexed; ++id) {
        if (s.has(id))
            return true;
    }
    return false;
}

} // namespace

// Maps an id to its group's region: 2 and 12 both give colour_, 14 gives extra_[1]. The result is
// null for 0 and from 17 up. hasRegion() accepts just the ids that give a pointer, which lets
// includeId() and excludeId() dereference the result.
Region* ChannelsDirty::regionOf(int id) noexcept
{
    if (id >= chGray && id <= chIndexed)
        return &colour_;
    if (isExtra(id))
        return &extra_[id - chAlpha];
    return nullptr;
}

void ChannelsDirty::colourLeaves() noexcept
{
    for (int id = chGray; id <= chIndexed; ++id)
        dirty_.remove(Channel(id));
}

void ChannelsDirty::leaveIfEmpty(int id) noexcept
{
    // Any colour id stands for the whole group here, so callers can pass chGray even when Gray
    // itself is not dirty.
    if (id >= chGray && id <= chIndexed) {
        if (colour_.isEmpty())
            colourLeaves();
    } else if (isExtra(id)) {
        if (extra_[id - chAlpha].isEmpty())
            dirty_.remove(Channel(id));
    }
}

void ChannelsDirty::clearAll() noexcept
{
    dirty_.clear();
    colour_.clear();
    for (Region& r : extra_)
        r.clear();
}

template <class Area>
bool ChannelsDirty::includeId(Channel id, const Area& area)
{
    if (emptyArea(area) || !hasRegion(id))
        return false;
    dirty_.add(id);
    return includeInto(*regionOf(id), area);
}

template <class Area>
bool ChannelsDirty::includeSet(const ChannelSet& set, const Area& area)
{
    if (emptyArea(area) || set.isEmpty())
        return false;
    // Members without a region join too, so a set of just id 17 changes dirty_ and the call still
    // returns false.
    dirty_ |= set;
    bool changed = false;
    if (holdsColour(set))
        changed = includeInto(colour_, area) || changed;
    for (int id = chAlpha; id <= chExtra; ++id) {
        if (set.has(id))
            changed = includeInto(extra_[id - chAlpha], area) || changed;
    }
    return changed;
}

template <class Area>
bool ChannelsDirty::excludeId(Channel id, const Area& area)
{
    // The id itself must be dirty: with Red alone in the set, excluding from Green leaves the
    // shared region untouched.
    if (emptyArea(area) || !dirty_.has(id) || !hasRegion(id))
        return false;
    const bool changed = excludeFrom(*regionOf(id), area);
    leaveIfEmpty(id);
    return changed;
}

bool ChannelsDirty::Include(Channel id, const Rect& area) { return includeId(id, area); }
bool ChannelsDirty::Include(Channel id, const Region& area) { return includeId(id, area); }
bool ChannelsDirty::Include(const ChannelSet& set, const Rect& area) { return includeSet(set, area); }
bool ChannelsDirty::Include(const ChannelSet& set, const Region& area) { return includeSet(set, area); }
bool ChannelsDirty::Exclude(Channel id, const Rect& area) { return excludeId(id, area); }
bool ChannelsDirty::Exclude(Channel id, const Region& area) { return excludeId(id, area); }

bool ChannelsDirty::Exclude(const ChannelSet& set, const Rect& r)
{
    // Dirty {2, 3, 13} against {3, 14} leaves {3}: the colour region shrinks and Alpha is not
    // touched. If that region becomes empty, Red leaves along with Green, because they share it.
    const ChannelSet both = dirty_ & set;
    if (both.isEmpty())
        return false;
    bool changed = false;
    if (holdsColour(both)) {
        changed = excludeFrom(colour_, r) || changed;
        leaveIfEmpty(chGray);
    }
    for (int id = chAlpha; id <= chExtra; ++id) {
        if (both.has(id)) {
            changed = excludeFrom(extra_[id - chAlpha], r) || changed;
            leaveIfEmpty(id);
        }
    }
    return changed;
}

bool ChannelsDirty::Exclude(const ChannelsDirty& other)
{
    const ChannelSet both = dirty_ & other.dirty_;
    if (both.isEmpty())
        return false;
    bool changed = false;
    if (holdsColour(both)) {
        changed = excludeFrom(colour_, other.colour_) || changed;
        leaveIfEmpty(chGray);
    }
    for (int id = chAlpha; id <= chExtra; ++id) {
        if (both.has(id)) {
            changed = excludeFrom(extra_[id - chAlpha], other.extra_[id - chAlpha]) || changed;
            leaveIfEmpty(id);
        }
    }
    return changed;
}

void ChannelsDirty::Set(Channel id, const Region& r)
{
    if (r.isEmpty()) {
        clear(id);
        return;
    }
    Region* target = regionOf(id);
    if (!target)
        return;
    if (target != &r)
        *target = r;
    dirty_.add(id);
}

void ChannelsDirty::Set(const ChannelSet& set, const Rect& r)
{
    if (r.isEmpty()) {
        clear(set);
        return;
    }
    dirty_ |= set;
    // The shared region is replaced, so Set on {2} also moves the area of a dirty Green to r.
    if (holdsColour(set))
        colour_ = r;
    for (int id = chAlpha; id <= chExtra; ++id) {
        if (set.has(id))
            extra_[id - chAlpha] = r;
    }
}

void ChannelsDirty::clear(Channel id)
{
    if (id >= chGray && id <= chIndexed) {
        colourLeaves();
        colour_.clear();
    } else if (isExtra(id)) {
        dirty_.remove(id);
        extra_[id - chAlpha].clear();
    }
}

void ChannelsDirty::clear(const ChannelSet& set)
{
    const ChannelSet both = dirty_ & set;
    if (holdsColour(both)) {
        for (int id = chGray; id <= chIndexed; ++id) {
            if (both.has(id))
                dirty_.remove(Channel(id));
        }
        colour_.clear();
    }
    for (int id = chAlpha; id <= chExtra; ++id) {
        if (both.has(id)) {
            dirty_.remove(Channel(id));
            extra_[id - chAlpha].clear();
        }
    }
}

void ChannelsDirty::ClipTo(const Rect& r)
{
    if (r.isEmpty()) {
        clearAll();
        return;
    }
    // The region is tested, not the set, so area left without a dirty colour id is clipped as
    // well.
    if (!colour_.isEmpty()) {
        colour_.ClipTo(r);
        leaveIfEmpty(chGray);
    }
    for (int id = chAlpha; id <= chExtra; ++id) {
        if (dirty_.has(id)) {
            extra_[id - chAlpha].ClipTo(r);
            leaveIfEmpty(id);
        }
    }
}

void ChannelsDirty::ClipTo(Channel id, const Rect& r)
{
    if (r.isEmpty()) {
        clear(id);
        return;
    }
    if (id >= chGray && id <= chIndexed) {
        colour_.ClipTo(r);
        leaveIfEmpty(id);
    } else if (isExtra(id)) {
        extra_[id - chAlpha].ClipTo(r);
        if (dirty_.has(id))
            leaveIfEmpty(id);
    }
}

void ChannelsDirty::ClipTo(const ChannelsDirty& other)
{
    if (other.dirty_.isEmpty()) {
        clearAll();
        return;
    }
    // Two records with dirty ids in different groups share nothing: {13} clipped to {2} stays as
    // it is.
    const ChannelSet both = dirty_ & other.dirty_;
    if (holdsColour(both)) {
        colour_.ClipTo(other.colour_);
        leaveIfEmpty(chGray);
    }
    for (int id = chAlpha; id <= chExtra; ++id) {
        if (both.has(id)) {
            extra_[id - chAlpha].ClipTo(other.extra_[id - chAlpha]);
            leaveIfEmpty(id);
        }
    }
}

bool ChannelsDirty::Include(const ChannelsDirty& other)
{
    // A union with itself changes nothing, and returning here avoids including each region into
    // itself.
    if (&other == this)
        return false;
    // Ids and regions are merged separately, so an id can join while the regions stay the same and
    // the result is false.
    dirty_ |= other.dirty_;
    bool changed = colour_.Include(other.colour_);
    for (int i = 0; i < 4; ++i)
        changed = extra_[i].Include(other.extra_[i]) || changed;
    return changed;
}

Region ChannelsDirty::TotalDirty() const
{
    Region total = colour_;
    for (const Region& r : extra_)
        total.Include(r);
    return total;
}

Region ChannelsDirty::TotalDirty(ChannelSet& set) const
{
    // With {2, 13} dirty and {13, 14} asked for, Alpha's region is the whole result.
    const ChannelSet both = dirty_ & set;
    Region total;
    if (holdsColour(both))
        total = colour_;
    for (int id = chAlpha; id <= chExtra; ++id) {
        if (both.has(id))
            total.Include(extra_[id - chAlpha]);
    }
    return total;
}

void ChannelsDirty::swap(ChannelsDirty& other) noexcept
{
    std::swap(dirty_, other.dirty_);
    colour_.swap(other.colour_);
    for (int i = 0; i < 4; ++i)
        extra_[i].swap(other.extra_[i]);
}

const Region& ChannelsDirty::operator[](Channel id) const
{
    // A static object outlives the call, so a reference can be returned for an id without a
    // region; the language makes its initialisation thread-safe.
    static const Region none;
    if (id >= chGray && id <= chIndexed)
        return colour_;
    if (isExtra(id))
        return extra_[id - chAlpha];
    return none;
}

} // namespace DataStorage
} // namespace Nuvel
