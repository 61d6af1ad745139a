/*
 * Keeps a set of pixels as disjoint rectangles and implements the set operations on it. Clipping,
 * aligning and growing several rectangles feed their results back through Include, which resolves
 * overlaps and joins matching neighbours, while Exclude cuts the stored rectangles directly. Edits
 * either mark the cached bounding box stale or leave it exact, and BoundsBox recomputes it on
 * demand. The point types are also registered with Qt's meta-type system here, during static
 * initialisation.
 */
#include "base/Geometry.h"

#include <QMetaType>

#include <utility>

namespace Nuvel {
namespace Detail {

namespace {

using Rect = RectT<int>;

inline bool overlap(const Rect& a, const Rect& b) noexcept { return a.intersects(b); }

} // namespace

// Compares the new rectangle with each stored one, and stores it only once it overlaps none and
// can be joined to none.
bool tRegion<int>::Include(const Rect& r)
{
    if (r.isEmpty())
        return false;
    if (rects_.empty()) {
        rects_.push_back(r);
        box_ = r;
        stale_ = false;
        return true;
    }
    // Set before any change because the paths below leave at different points; a call that changes
    // nothing costs just one recomputation of the box.
    stale_ = true;
    Rect cur = r;
    size_t i = 0;
    while (i < rects_.size()) {
        const Rect e = rects_[i];
        if (overlap(cur, e)) {
            const Rect u = cur | e;
            if (u == e)
                return false; // already covered
            if (u == cur) {
                // cur swallows e; the rest moves down one place
                rects_.erase(rects_.begin() + std::ptrdiff_t(i));
                // The index stays, since the next rectangle has moved into this place and cur is
                // unchanged for those already passed.
                continue;
            }
            // Partial overlap: add the parts of cur outside e, one by one.
            Rect pieces[4];
            // Each piece may still meet later rectangles, hence the recursion. With (0, 0, 4, 4)
            // stored, adding (2, 0, 6, 4) leaves the piece (4, 0, 6, 4), which then merges to (0,
            // 0, 6, 4).
            const int n = Rect::splitAround(cur, cur.intersected(e), pieces);
            bool changed = false;
            for (int k = 0; k < n; ++k)
                changed = Include(pieces[k]) || changed;
            return changed;
        }
        // Joining needs a full common edge; otherwise the bounding union would cover pixels that
        // belong to neither rectangle.
        const bool sideBySide = e.top == cur.top && e.bottom == cur.bottom
            && (e.right == cur.left || cur.right == e.left);
        const bool aboveBelow = !sideBySide && e.left == cur.left && e.right == cur.right
            && (e.bottom == cur.top || cur.bottom == e.top);
        if (sideBySide || aboveBelow) {
            // Merge into cur, which is stored only at the end.
            cur = cur | e;
            rects_.erase(rects_.begin() + std::ptrdiff_t(i));
            // The grown cur may now line up with rectangles already passed, so the scan starts
            // again.
            i = 0;
            continue;
        }
        ++i;
    }
    rects_.push_back(cur);
    return true;
}

bool tRegion<int>::Include(const tRegion& other)
{
    if (&other == this || other.rects_.empty())
        return false;
    if (rects_.empty()) {
        *this = other;
        return true;
    }
    bool changed = false;
    for (const Rect& r : other.rects_)
        changed = Include(r) || changed;
    return changed;
}

// Walks backwards so that erasing or appending never disturbs the indices still to be visited.
bool tRegion<int>::Exclude(const Rect& r)
{
    if (rects_.empty() || r.isEmpty())
        return false;
    bool changed = false;
    // Pieces appended during the walk lie outside r and are not visited.
    for (size_t i = rects_.size(); i-- > 0;) {
        const Rect e = rects_[i];
        const Rect o = r.intersected(e);
        if (o.isEmpty())
            continue;
        changed = true;
        if (o == e) {
            rects_.erase(rects_.begin() + std::ptrdiff_t(i));
            continue;
        }
        Rect pieces[4];
        // As o differs from e and lies within it, there is at least one piece. Cutting (4, 4, 6,
        // 6) from (0, 0, 10, 10) gives four: the first takes the old place, the others go to the
        // end.
        const int n = Rect::splitAround(e, o, pieces);
        rects_[i] = pieces[0];
        for (int k = 1; k < n; ++k)
            rects_.push_back(pieces[k]);
    }
    if (changed)
        stale_ = true;
    return changed;
}

tRegion<int>& tRegion<int>::operator^=(const tRegion& other)
{
    if (rects_.empty() || other.rects_.empty())
        return *this;
    // Handled apart because Exclude would modify the very vector the loop is reading.
    if (&other == this) {
        clear();
        return *this;
    }
    for (const Rect& r : other.rects_)
        Exclude(r);
    return *this;
}

void tRegion<int>::ClipTo(const Rect& c)
{
    if (rects_.empty())
        return;
    if (c.isEmpty()) {
        clear();
        return;
    }
    // Rebuilt through Include because clipped rectangles can become joinable: (0, 0, 10, 5) and
    // (0, 5, 6, 10) clipped to (0, 0, 6, 10) merge into one.
    tRegion fresh;
    for (size_t i = rects_.size(); i-- > 0;) {
        const Rect clipped = rects_[i].intersected(c);
        if (!clipped.isEmpty())
            fresh.Include(clipped);
    }
    swap(fresh);
}

void tRegion<int>::ClipTo(const tRegion& other)
{
    if (other.rects_.empty()) {
        clear();
        return;
    }
    if (other.rects_.size() == 1) {
        const Rect c = other.rects_.front();
        ClipTo(c);
        return;
    }
    // Intersection is symmetric, so a copy of other is clipped to the single rectangle, which must
    // be saved before the assignment overwrites it.
    if (rects_.size() == 1) {
        const Rect r = rects_.front();
        *this = other;
        ClipTo(r);
        return;
    }
    tRegion fresh;
    for (const Rect& c : other.rects_) {
        tRegion part;
        part.rects_ = rects_;
        // The rectangles were assigned without their box, so the cache does not match them.
        part.stale_ = true;
        part.ClipTo(c);
        fresh.Include(part);
    }
    swap(fresh);
}

tRegion<int>& tRegion<int>::adjust(int dLeft, int dTop, int dRight, int dBottom)
{
    if (rects_.empty())
        return *this;
    if (rects_.size() == 1) {
        const Rect r = rects_.front().adjusted(dLeft, dTop, dRight, dBottom);
        if (r.isEmpty()) {
            clear();
        } else {
            rects_.front() = r;
            box_ = r;
            stale_ = false;
        }
        return *this;
    }
    // Shrinking affects just the outer border: (0, 0, 4, 4) and (6, 6, 10, 10) with amounts (1, 1,
    // -1, -1) become (1, 1, 4, 4) and (6, 6, 9, 9). Amounts used here are zeroed so that the
    // growing step does not apply them again.
    const bool shrinks = dLeft > 0 || dTop > 0 || dRight < 0 || dBottom < 0;
    if (shrinks) {
        ClipTo(BoundsBox().adjusted(dLeft, dTop, dRight, dBottom));
        if (dLeft > 0)
            dLeft = 0;
        if (dTop > 0)
            dTop = 0;
        if (dRight < 0)
            dRight = 0;
        if (dBottom < 0)
            dBottom = 0;
    }
    // No shrinking amount remains, so this holds exactly when all four are 0.
    if (dLeft >= 0 && dTop >= 0 && dRight <= 0 && dBottom <= 0)
        return *this;
    tRegion fresh;
    for (const Rect& r : rects_)
        fresh.Include(r.adjusted(dLeft, dTop, dRight, dBottom));
    swap(fresh);
    stale_ = true;
    return *this;
}

tRegion<int> tRegion<int>::adjusted(int dx, int dy) const
{
    tRegion copy(*this);
    copy.adjust(-dx, -dy, dx, dy);
    return copy;
}

void tRegion<int>::AlignTo(int step, bool clip)
{
    if (rects_.empty())
        return;
    // Taken before the rectangles are moved out, since it may have to be recomputed from them.
    const Rect b = BoundsBox();
    std::vector<Rect> taken;
    taken.swap(rects_);
    clear();
    // Two's-complement masks in unsigned arithmetic: negative coordinates
    // move toward minus infinity, and no intermediate value overflows.
    const uint32_t mask = uint32_t(0) - uint32_t(step);
    const uint32_t up = uint32_t(step) - 1u;
    // With step 8, -3 goes down to -8 and up to 0, while 13 goes down to 8 and up to 16.
    auto down = [mask](int v) { return int(uint32_t(v) & mask); };
    auto upTo = [mask, up](int v) { return int((uint32_t(v) + up) & mask); };
    for (const Rect& r : taken) {
        Rect a(down(r.left), down(r.top), upTo(r.right), upTo(r.bottom));
        if (clip)
            a = a.intersected(b);
        Include(a);
    }
    if (clip) {
        // The old box is still exact: each expanded rectangle contains its original, and clipping
        // keeps it within b.
        box_ = b;
        stale_ = false;
    }
}

tRegion<int>& tRegion<int>::translate(int dx, int dy)
{
    if (dx == 0 && dy == 0)
        return *this;
    for (Rect& r : rects_)
        r.translate(dx, dy);
    // A stale box is left for BoundsBox to recompute, and an empty region must keep its box at (0,
    // 0, 0, 0).
    if (!stale_ && !rects_.empty())
        box_.translate(dx, dy);
    return *this;
}

tRegion<int> tRegion<int>::translated(const PointT<int>& d) const
{
    tRegion copy(*this);
    copy.translate(d.x, d.y);
    return copy;
}

tRegion<int> tRegion<int>::operator|(const tRegion& other) const
{
    tRegion copy(*this);
    copy.Include(other);
    return copy;
}

tRegion<int> tRegion<int>::operator&(const Rect& c) const
{
    tRegion copy(*this);
    copy.ClipTo(c);
    return copy;
}

tRegion<int> tRegion<int>::operator^(const tRegion& other) const
{
    tRegion copy(*this);
    copy ^= other;
    return copy;
}

tRegion<int>& tRegion<int>::operator=(const Rect& r)
{
    clear();
    Include(r);
    return *this;
}

bool tRegion<int>::intersects(const Rect& r) const
{
    if (rects_.empty() || r.isEmpty())
        return false;
    // Rejects a distant rectangle before the scan; this may refresh the cache.
    if (!BoundsBox().intersects(r))
        return false;
    for (const Rect& e : rects_) {
        if (e.intersects(r))
            return true;
    }
    return false;
}

const RectT<int>& tRegion<int>::BoundsBox() const
{
    if (stale_) {
        stale_ = false;
        if (rects_.empty()) {
            box_ = Rect();
        } else {
            box_ = rects_.front();
            for (size_t i = 1; i < rects_.size(); ++i) {
                const Rect& r = rects_[i];
                if (r.isEmpty())
                    continue;
                box_ = box_.isEmpty() ? r : (box_ | r);
            }
        }
    }
    return box_;
}

int64_t tRegion<int>::area() const noexcept
{
    int64_t a = 0;
    // Disjoint rectangles count no pixel twice. Both factors are widened first, as 65536 by 65536
    // already exceeds a 32-bit int.
    for (const Rect& r : rects_)
        a += int64_t(r.width()) * int64_t(r.height());
    return a;
}

bool tRegion<int>::contains(const PointT<int>& p) const noexcept
{
    for (const Rect& r : rects_) {
        if (r.contains(p))
            return true;
    }
    return false;
}

void tRegion<int>::clear() noexcept
{
    rects_.clear();
    box_ = Rect();
    stale_ = false;
}

// Box and flag travel with the rectangles they describe; the rebuilding methods use this to
// install their finished result.
void tRegion<int>::swap(tRegion& o) noexcept
{
    rects_.swap(o.rects_);
    std::swap(box_, o.box_);
    std::swap(stale_, o.stale_);
}

} // namespace Detail

// Repeating a registration with the same type and name has no further effect, so explicit calls
// may follow the one made at start-up.
void registerGeometryMetaTypes()
{
    qRegisterMetaType<IPoint>("Nuvel::IPoint");
    qRegisterMetaType<DPoint>("Nuvel::DPoint");
}

namespace {
// Registered before main() runs in every program that keeps this unit, which
// is every program that uses regions; others call the function themselves.
[[maybe_unused]] const int geometryTypesRegistered = (registerGeometryMetaTypes(), 0);
} // namespace

} // namespace Nuvel
