/*
 * Traces the outlines of the samples above a threshold, in three stages that pass their results on
 * through the caller's vectors. Make runs a Maker, which reduces each row to a list of transitions
 * and compares it with the rows above and below to emit horizontal and vertical edges.
 * PolylineSegments chains edges that share end points into polylines, stored in one flat list in
 * which each header points to the next. Simplify then drops points that lie close to a straight
 * line and writes the same layout.
 */
#include "datastorage/resample/Vectorizer.h"

#include "datastorage/DataChannel.h"

#include <algorithm>
#include <cmath>

namespace Nuvel {
namespace DataStorage {

bool Vectorizer::fnPolyPointLess(const sPolyPoint& a, const sPolyPoint& b)
{
    if (a.y != b.y)
        return a.y < b.y;
    if (a.x != b.x)
        return a.x < b.x;
    return a.flags < b.flags;
}

void Vectorizer::Make(const DataChannel& channel, const IRect& rect, unsigned char threshold,
                      std::vector<sSegment>& segments)
{
    Maker maker(channel, rect, threshold, segments);
    maker.Do();
}

Vectorizer::Maker::Maker(const DataChannel& channel, const IRect& rect, unsigned char threshold,
                         std::vector<sSegment>& segments)
    : channel_(&channel), rect_(rect), threshold_(threshold), segments_(&segments)
{
    if (!rect_.isEmpty())
        rect_ &= channel.rect();
}

// Expects x1 <= x2 and y1 <= y2. An edge lying exactly on the border of rect_ is kept, while one
// that would shrink to a point there is dropped. With left = 2, the edge (0, 4)-(5, 4) becomes (2,
// 4)-(5, 4), and (0, 4)-(2, 4) disappears.
void Vectorizer::Maker::AddSegment_Clip(int x1, int y1, int x2, int y2, unsigned flags)
{
    if (y1 == y2)
        flags += Horizontal;
    const IRect& R = rect_;
    if (R.left > x1) {
        if (R.left >= x2)
            return;
        x1 = R.left;
    }
    if (R.top > y1) {
        if (R.top >= y2)
            return;
        y1 = R.top;
    }
    if (R.right < x2) {
        if (R.right <= x1)
            return;
        x2 = R.right;
    }
    if (R.bottom < y2) {
        if (R.bottom <= y1)
            return;
        y2 = R.bottom;
    }
    segments_->push_back(sSegment{x1, y1, x2, y2, flags});
}

// Emits the parts of the covered run [a, b) that face outside samples across the line Y. Each
// part's two ends are corners, and columns_ holds per column the y where a vertical edge began, or
// -1: a corner on an idle column starts an edge, the next one on that column emits and ends it.
void Vectorizer::Maker::MakeHorizontalSegs(int a, int b, int Y, const std::vector<int>& N, bool top)
{
    // Outside runs of the neighbour row: entries (0, 1), (2, 3), ...
    for (size_t k = 0; k + 1 < N.size(); k += 2) {
        const int s = std::max(N[k], a), e = std::min(N[k + 1], b);
        if (s >= e)
            continue;
        int& cs = columns_[size_t(s - columnBase_)];
        if (cs >= 0) {
            // The vertical edge ending here lies above Y. For a top edge the sample above and
            // right of s is outside, so the covered side is left (flag 1); for a bottom edge that
            // sample is covered (flag 0). At e the sides are mirrored.
            AddSegment_Clip(s, cs, s, Y, top ? 1u : 0u);
            cs = -1;
        } else {
            cs = Y;
        }
        int& ce = columns_[size_t(e - columnBase_)];
        if (ce >= 0) {
            AddSegment_Clip(e, ce, e, Y, top ? 0u : 1u);
            ce = -1;
        } else {
            ce = Y;
        }
        AddSegment_Clip(s, Y, e, Y, top ? 0u : 1u);
    }
}

void Vectorizer::Maker::Do()
{
    std::vector<sSegment>& segs = *segments_;
    segs.clear();
    if (rect_.isEmpty())
        return;
    if (segs.capacity() < 1024)
        segs.reserve(1024);
    const DataChannel& ch = *channel_;
    // One extra sample on each side, where the channel has it, lets the true neighbour decide
    // whether the border of rect_ is an edge. Coverage that continues past the border therefore
    // leaves the outline open there, and edges found beyond it are clipped away.
    const IRect E = rect_.adjusted(-1, -1, 1, 1) & ch.rect();
    const int w = E.right - E.left;
    columnBase_ = E.left;
    columns_.assign(size_t(w + 1), -1);
    // Each list holds 0, then the start and end of each covered run, then outsideEnd. Outside runs
    // are thus the pairs from entry 0 and covered runs the pairs from entry 1; covering 3 to 6
    // with E.right = 10 gives 0, 3, 6, 11.
    for (std::vector<int>& r : runs_) {
        r.assign(1, 0);
        r.reserve(size_t(std::max(3, w / 3)));
    }
    const int outsideEnd = E.right + 1;
    runs_[0].push_back(outsideEnd); // the all-outside row above E

    int state[64];
    DataChannel::TileReadOnly cursor(&ch, -1);
    const int bandFirst = E.top / 64, bandEnd = (E.bottom + 63) / 64;
    for (int band = bandFirst; band < bandEnd; ++band) {
        // Slot 0 is the row above the first one to process. Later bands begin at slot 2, since
        // slots 0 and 1 hold the previous band's last two rows, the second of which still lacks
        // its lower neighbour.
        const int s0 = band == bandFirst ? 1 : 2;
        const int rowTop = std::max(E.top, band * 64), rowEnd = std::min(E.bottom, band * 64 + 64);
        const int n = rowEnd - rowTop;
        std::fill(state, state + n, -1);
        for (int tx = E.left / 64; tx < (E.right + 63) / 64; ++tx) {
            const int left = std::max(E.left, tx * 64), right = std::min(E.right, tx * 64 + 64);
            cursor.switchTo(ch.tileIndex(tx, band));
            // A tile of one value can change a row's state only at its left edge, so its samples
            // need no scan.
            if (cursor.tile()->monotoneState() != 0) {
                unsigned char v;
                cursor.getMonotoneValue(&v);
                const int s = v > threshold_ ? 1 : -1;
                for (int i = 0; i < n; ++i)
                    if (state[i] != s) {
                        state[i] = s;
                        runs_[s0 + i].push_back(left);
                    }
                continue;
            }
            const unsigned char* data = static_cast<const unsigned char*>(cursor.data());
            for (int i = 0; i < n; ++i) {
                const unsigned char* row = data + ((rowTop + i) & 63) * 64;
                std::vector<int>& list = runs_[s0 + i];
                int st = state[i];
                for (int x = left; x < right; ++x) {
                    const int s = row[x & 63] > threshold_ ? 1 : -1;
                    if (s != st) {
                        st = s;
                        list.push_back(x);
                    }
                }
                state[i] = st;
            }
        }
        for (int i = 0; i < n; ++i) {
            // A run still open at the right end is closed here, which keeps the number of entries
            // even.
            if (state[i] > 0)
                runs_[s0 + i].push_back(E.right);
            runs_[s0 + i].push_back(outsideEnd);
        }
        int lastUsed = s0 + n - 1;
        if (band == bandEnd - 1) {
            ++lastUsed;
            runs_[lastUsed].assign(1, 0);
            runs_[lastUsed].push_back(outsideEnd); // the all-outside row below E
        }
        // Rows in slots 1 .. lastUsed - 1 have both neighbours now.
        for (int k = 1; k <= lastUsed - 1; ++k) {
            // In a later band, slot 1 maps to rowTop - 1, the carried row.
            const int y = rowTop + k - s0;
            const std::vector<int>& list = runs_[k];
            for (size_t j = 1; j + 1 < list.size(); j += 2) {
                const int a = list[j], b = list[j + 1];
                MakeHorizontalSegs(a, b, y, runs_[k - 1], true);
                MakeHorizontalSegs(a, b, y + 1, runs_[k + 1], false);
            }
        }
        // The last two rows carry over to the next band.
        runs_[0].swap(runs_[lastUsed - 1]);
        // Must follow the swap above: when lastUsed is 2, that swap reads slot 1, which this one
        // overwrites.
        runs_[1].swap(runs_[lastUsed]);
        // Entry 0 is the leading 0 of each list, so it stays, and the capacity is reused.
        for (int k = 2; k <= lastUsed; ++k)
            runs_[k].resize(1);
    }
    columns_.clear();
}

// Starts a polyline at each segment not yet visited and extends it from the (x2, y2) end only,
// until no unvisited segment touches the current point. An open chain entered in its middle
// therefore yields more than one polyline. A point carries the flags of the edge leaving it, and
// the last point repeats those of the final edge. Visited stays set in segments on return and is
// cleared on entry.
int Vectorizer::PolylineSegments(std::vector<sSegment>& segments, std::vector<sPolyPoint>& polylines)
{
    polylines.clear();
    const size_t n = segments.size();
    if (n == 0)
        return 0;
    polylines.reserve(std::max<size_t>(3, n / 2));
    // Segment ends ordered as fnPolyPointLess orders (end position, segment
    // index): y and x packed into one key whose unsigned order is their
    // signed order (sign bit flipped). code is 2 x segment + end (0 for
    // (x1, y1), 1 for (x2, y2)); endAt[code] is the end's place in the
    // table, so the ends meeting at a segment's far end are found next to
    // it without searching.
    struct End {
        uint64_t key;
        uint32_t code;
    };
    auto keyOf = [](int x, int y) {
        return (uint64_t(uint32_t(y) ^ 0x80000000u) << 32) | uint64_t(uint32_t(x) ^ 0x80000000u);
    };
    std::vector<End> table;
    table.reserve(2 * n);
    for (size_t i = 0; i < n; ++i) {
        sSegment& s = segments[i];
        s.flags &= ~uint32_t(Visited);
        table.push_back(End{keyOf(s.x1, s.y1), uint32_t(2 * i)});
        table.push_back(End{keyOf(s.x2, s.y2), uint32_t(2 * i + 1)});
    }
    std::sort(table.begin(), table.end(),
              [](const End& a, const End& b) { return a.key != b.key ? a.key < b.key : a.code < b.code; });
    std::vector<uint32_t> endAt(2 * n);
    for (size_t k = 0; k < table.size(); ++k)
        endAt[table[k].code] = uint32_t(k);

    int count = 0;
    for (size_t i = 0; i < n; ++i) {
        sSegment& first = segments[i];
        if (first.flags & Visited)
            continue;
        first.flags |= Visited;
        const size_t header = polylines.size();
        polylines.push_back(sPolyPoint{HeaderX, HeaderX, HeaderFlag});
        uint32_t last = first.flags & ~uint32_t(Visited);
        polylines.push_back(sPolyPoint{first.x1, first.y1, last});
        ++count;
        int px = first.x2, py = first.y2;
        size_t at = endAt[2 * i + 1]; // the table entry of (px, py)
        for (;;) {
            // The first unvisited segment among the ends at (px, py).
            const uint64_t key = table[at].key;
            while (at > 0 && table[at - 1].key == key)
                --at;
            sSegment* next = nullptr;
            uint32_t nextCode = 0;
            // Ties in position are sorted by code, so where several edges meet the one with the
            // lowest index is taken. The edge just walked is already marked and cannot be picked
            // again.
            for (; at < table.size() && table[at].key == key; ++at) {
                sSegment& s = segments[table[at].code >> 1];
                if (!(s.flags & Visited)) {
                    next = &s;
                    nextCode = table[at].code;
                    break;
                }
            }
            if (!next) {
                polylines.push_back(sPolyPoint{px, py, last});
                break;
            }
            next->flags |= Visited;
            last = next->flags & ~uint32_t(Visited);
            polylines.push_back(sPolyPoint{px, py, last});
            // Leave through the segment's other end.
            const uint32_t other = nextCode ^ 1u;
            if (other & 1u) {
                px = next->x2;
                py = next->y2;
            } else {
                px = next->x1;
                py = next->y1;
            }
            at = endAt[other];
        }
        // Edges whose covered side is above or left move onto the covered
        // samples.
        for (size_t k = header + 1; k + 1 < polylines.size(); ++k) {
            // A point between two edges can move in both axes. The outline of a lone covered
            // sample at (3, 5) has corners from (3, 5) to (4, 6), and all its points end up at (3,
            // 5).
            const uint32_t f = polylines[k].flags;
            if (!(f & CoveredAboveOrLeft))
                continue;
            if (f & Horizontal) {
                --polylines[k].y;
                --polylines[k + 1].y;
            } else {
                --polylines[k].x;
                --polylines[k + 1].x;
            }
        }
        // One past the last point, which is the index of the next header or the size of the list.
        polylines[header].y = int(polylines.size());
    }
    return count;
}

// Writes the points kept from i up to, but not including, j, so halves meeting at m do not write
// it twice; the caller adds the final point. A span that is not straight is split at its middle
// index, the first half by recursion and the second by the loop.
void Vectorizer::SimplifySpan(const std::vector<sPolyPoint>& in, int i, int j, std::vector<sPolyPoint>& out)
{
    for (;;) {
        if (j - i < 2) {
            out.push_back(in[size_t(i)]);
            return;
        }
        const sPolyPoint& p = in[size_t(i)];
        const sPolyPoint& q = in[size_t(j)];
        bool straight = true;
        // With coinciding ends, as in a closed outline, the cross product below would be 0 for
        // every point and the loop would collapse; distance from p is tested instead.
        if (p.x == q.x && p.y == q.y) {
            for (int r = i + 1; r < j && straight; ++r) {
                const int64_t dx = in[size_t(r)].x - p.x, dy = in[size_t(r)].y - p.y;
                straight = dx * dx + dy * dy <= 1;
            }
        } else {
            const int64_t dx = int64_t(q.x) - p.x, dy = int64_t(q.y) - p.y;
            const int64_t t = int64_t(std::floor(std::sqrt(double(dx * dx + dy * dy)) + 0.5));
            for (int r = i + 1; r < j && straight; ++r) {
                // The cross product is the distance from the chord times its length, so the limit
                // t allows about one sample. For the chord (0, 0)-(4, 0), t is 4: (2, 1) gives 4
                // and passes, (2, 2) gives 8 and forces a split.
                const int64_t cross = (int64_t(p.y) - in[size_t(r)].y) * dx - (int64_t(p.x) - in[size_t(r)].x) * dy;
                straight = (cross < 0 ? -cross : cross) <= t;
            }
        }
        if (straight) {
            out.push_back(p);
            return;
        }
        const int m = (i + j) / 2;
        SimplifySpan(in, i, m, out);
        i = m;
    }
}

// Appends to out without clearing it; the new headers hold indices into out, including whatever it
// already contained. A count of 0 or less is replaced by the number of valid headers found. The
// result counts the headers read, also those with fewer than two points, which write nothing.
int Vectorizer::Simplify(std::vector<sPolyPoint>& out, const std::vector<sPolyPoint>& in, int count)
{
    const int size = int(in.size());
    // A header is valid when it is one and points forward within the list.
    auto nextHeader = [&](int h) -> int {
        if (h < 0 || h >= size || in[size_t(h)].x != HeaderX || in[size_t(h)].y <= h || in[size_t(h)].y > size)
            return -1;
        return in[size_t(h)].y;
    };
    if (count <= 0) {
        count = 0;
        for (int h = 0; h < size;) {
            const int next = nextHeader(h);
            if (next < 0)
                break;
            ++count;
            h = next;
        }
    }
    out.reserve(size_t(2 * size / 3));
    if (count < 1)
        return count;
    int h = 0, read = 0;
    for (; read < count; ++read) {
        const int next = nextHeader(h);
        if (next < 0)
            break;
        const int m = next - h - 1;
        if (m >= 2) {
            const size_t header = out.size();
            out.push_back(sPolyPoint{HeaderX, HeaderX, HeaderFlag});
            SimplifySpan(in, h + 1, h + m, out);
            out.push_back(in[size_t(h + m)]);
            out[header].y = int(out.size());
        }
        h = next;
    }
    return read;
}

} // namespace DataStorage
} // namespace Nuvel
