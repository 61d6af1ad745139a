#pragma once
// A set of pixels stored as non-overlapping rectangles, for int coordinates.
//
// The rectangles stay in the order the operations leave them (never sorted);
// every stored rectangle is non-empty and no two overlap, though they may
// share an edge. The bounding box is a cache: while the stale flag is clear it
// is exact ((0, 0, 0, 0) without rectangles); BoundsBox() refreshes it.
//
// Regions are values. All operations are linear scans over the rectangles and
// Include() restarts after each merge, so a region is meant to hold a few
// rectangles (dirty and work areas of tiles), not thousands.
//
// Threads: no locking. BoundsBox() writes the cache inside a const call, so a
// region read by several threads needs its owner's lock even for reads.

#include "base/Rect.h"

#include <cstdint>
#include <vector>

namespace Nuvel {
namespace Detail {

template <class T>
class tRegion;

template <>
class tRegion<int> {
public:
    using Rect = RectT<int>;
    using const_iterator = std::vector<Rect>::const_iterator;

    tRegion() = default;
    // The region of exactly that rectangle (empty for an empty one).
    explicit tRegion(const Rect& r) { Include(r); }

    // Adds a rectangle; true when the region changed.
    bool Include(const Rect& r);
    // Adds every rectangle of another region in its order; true when any
    // addition changed the region. Into an empty region the other is copied
    // whole; including a region into itself, or an empty one, gives false.
    bool Include(const tRegion& other);
    // Removes a rectangle; true when the region changed.
    bool Exclude(const Rect& r);
    // Set difference: removes the other region rectangle by rectangle.
    tRegion& operator^=(const tRegion& other);
    // Keeps only what lies inside the rectangle / the other region.
    void ClipTo(const Rect& c);
    void ClipTo(const tRegion& other);

    // Moves the four edges by signed amounts. A region of several rectangles
    // is shrunk by clipping to its shrunken bounding box, then grown by
    // growing each rectangle.
    tRegion& adjust(int dLeft, int dTop, int dRight, int dBottom);
    // A copy grown by dx and dy on each side (shrunk for negative values).
    tRegion adjusted(int dx, int dy) const;
    // Expands every rectangle outward to multiples of step (a power of two);
    // with clip set, the result is cut to the old bounding box.
    void AlignTo(int step, bool clip);
    tRegion& translate(int dx, int dy);
    tRegion translated(const PointT<int>& d) const;

    tRegion operator|(const tRegion& other) const;
    tRegion operator&(const Rect& c) const;
    tRegion operator^(const tRegion& other) const;
    tRegion& operator=(const Rect& r);

    // Whether the rectangle overlaps any stored rectangle (touching edges do
    // not count).
    bool intersects(const Rect& r) const;
    // The bounding box, recomputed first when stale.
    const Rect& BoundsBox() const;

    // Splits outer minus inner (inner lying within outer) into up to four
    // rectangles written to out; returns their count.
    int localSubstract(const Rect& inner, const Rect& outer, Rect* out) const
    {
        return Rect::splitAround(outer, inner, out);
    }

    // No rectangles.
    bool isEmpty() const noexcept { return rects_.empty(); }
    int count() const noexcept { return int(rects_.size()); }
    const std::vector<Rect>& rects() const noexcept { return rects_; }
    const_iterator begin() const noexcept { return rects_.begin(); }
    const_iterator end() const noexcept { return rects_.end(); }
    // The number of pixels covered.
    int64_t area() const noexcept;
    bool contains(const PointT<int>& p) const noexcept;
    // Empties the region: no rectangles, box (0, 0, 0, 0), flag clear.
    void clear() noexcept;
    void swap(tRegion& o) noexcept;

private:
    std::vector<Rect> rects_;
    mutable Rect box_;
    mutable bool stale_ = false;
};

} // namespace Detail

} // namespace Nuvel
