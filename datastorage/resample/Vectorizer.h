#pragma once
// Outlines of 8-bit masks as polylines.
//
// Make finds the boundary between covered samples (value above a threshold)
// and the rest inside a rectangle, as axis-parallel segments along sample
// edges: x is the edge between columns x - 1 and x, y between rows y - 1 and
// y. PolylineSegments chains the segments into polylines whose points lie on
// the covered boundary samples; Simplify thins polylines for drawing at small
// scales (every dropped point within about one sample of its chord).
//
// A polyline list holds, for each polyline, a header (x = -777, y = index of
// the next header, flags 0x80000000) and then its points; the y of the last
// header equals the list's size. A closed boundary gives a closed polyline
// (last point equal to the first); a boundary cut by the rectangle gives open
// ones. Samples just outside the rectangle take part, so the rectangle's
// border becomes part of an outline only where it is the channel's border.
//
// Reads 8-bit channels tile by tile under read locks; no locks of its own.

#include "base/Rect.h"

#include <cstdint>
#include <vector>

namespace Nuvel {
namespace DataStorage {

class DataChannel;

class Vectorizer {
public:
    struct sSegment {
        int x1, y1, x2, y2; // horizontal (y1 == y2, x1 < x2) or vertical (x1 == x2, y1 < y2)
        uint32_t flags;     // CoveredAboveOrLeft | Horizontal | Visited
    };
    struct sPolyPoint {
        int x, y;
        uint32_t flags;
    };
    enum : uint32_t {
        CoveredAboveOrLeft = 1, // clear: the covered side is below or right
        Horizontal = 2,
        Visited = 0x40000000,  // written by PolylineSegments
        HeaderFlag = 0x80000000,
    };
    static constexpr int HeaderX = -777;

    // Orders by y, then x, then flags (unsigned).
    static bool fnPolyPointLess(const sPolyPoint& a, const sPolyPoint& b);

    // The boundary segments of the covered samples of an 8-bit channel
    // inside rect (clipped to the channel); threshold: covered when greater.
    static void Make(const DataChannel& channel, const IRect& rect, unsigned char threshold,
                     std::vector<sSegment>& segments);

    // Chains segments into polylines (replacing the list); returns their
    // count. Sets the Visited mark on every segment; nothing else changes.
    static int PolylineSegments(std::vector<sSegment>& segments, std::vector<sPolyPoint>& polylines);

    // Thins the polylines of `in` into `out` (which must be empty); count is
    // the number of polylines, or 0 or less to count them from the headers.
    // Returns the number of polylines read. Polylines of one point are
    // dropped. A count larger than the list holds, or a damaged header, ends
    // the reading there.
    static int Simplify(std::vector<sPolyPoint>& out, const std::vector<sPolyPoint>& in, int count);

    // The working state of one Make.
    class Maker {
    public:
        Maker(const DataChannel& channel, const IRect& rect, unsigned char threshold, std::vector<sSegment>& segments);
        void Do();
        void MakeHorizontalSegs(int a, int b, int Y, const std::vector<int>& neighbour, bool top);
        void AddSegment_Clip(int x1, int y1, int x2, int y2, unsigned flags);

    private:
        const DataChannel* channel_;
        IRect rect_;
        unsigned char threshold_;
        std::vector<sSegment>* segments_;
        std::vector<int> runs_[67];
        std::vector<int> columns_;
        int columnBase_ = 0;
    };

private:
    static void SimplifySpan(const std::vector<sPolyPoint>& in, int i, int j, std::vector<sPolyPoint>& out);
};

} // namespace DataStorage
} // namespace Nuvel
