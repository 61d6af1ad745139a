// The cached opacity bounds brought up to date after an edit that erases
// samples along one edge of the bounds: an edit reaching the edge row or
// column (its rectangle ending exactly at the bounds' edge) shrinks the
// bounds to what the channel holds, one that stops a sample short of the
// edge leaves them; each edge in turn, against a plain scan of the channel.

#include "document/BoundsCache.h"

#include "datastorage/DataChannel.h"
#include "base/Rect.h"
#include "base/Size.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using Nuvel::IRect;
using Nuvel::DataStorage::DataChannel;

// The bounds of the non-zero samples by a scan; (0, 0, 0, 0) for none.
IRect scan(const DataChannel& c)
{
    std::vector<uint8_t> v(size_t(c.width()) * c.height());
    getData(c, c.rect(), v.data(), unsigned(c.width()));
    IRect b(c.width(), c.height(), 0, 0);
    bool any = false;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            if (v[size_t(y) * c.width() + x]) {
                any = true;
                b.left = std::min(b.left, x);
                b.top = std::min(b.top, y);
                b.right = std::max(b.right, x + 1);
                b.bottom = std::max(b.bottom, y + 1);
            }
    return any ? b : IRect(0, 0, 0, 0);
}

struct EdgeEdit {
    const char* name;
    IRect erased; // what the edit sets to 0 (and reports as changed)
};

} // namespace

TEST(BoundsUpdateEdges, EditEmptyingAnEdgeShrinksTheBounds)
{
    // A core (20, 30)-(100, 90) with a nub beyond each of its sides, so
    // that each edge of the bounds (10, 20)-(110, 100) is held by a nub
    // alone: an edit can empty that edge while staying inside the bounds
    // across the other axis. Tiles of 64: edges inside tiles and beside
    // their borders alike.
    const IRect core(20, 30, 100, 90);
    const IRect nubs[] = { IRect(40, 90, 60, 100), IRect(40, 20, 60, 30), IRect(10, 50, 20, 70),
        IRect(100, 50, 110, 70) };
    const IRect all(10, 20, 110, 100);
    // Each edit ends exactly at an edge of the bounds (emptying it), or
    // one sample short of it (leaving the last row or column).
    const EdgeEdit edits[] = {
        { "bottom edge emptied", IRect(30, 90, 70, 100) }, { "bottom edge kept", IRect(30, 90, 70, 99) },
        { "top edge emptied", IRect(30, 20, 70, 30) },     { "top edge kept", IRect(30, 21, 70, 30) },
        { "left edge emptied", IRect(10, 40, 20, 80) },    { "left edge kept", IRect(11, 40, 20, 80) },
        { "right edge emptied", IRect(100, 40, 110, 80) }, { "right edge kept", IRect(100, 40, 109, 80) },
        { "inside only", IRect(30, 40, 70, 80) },
    };
    const uint32_t kNotComputed = 1, kStale = 2;
    for (const EdgeEdit& e : edits) {
        DataChannel c(Nuvel::ISize(150, 130), -1);
        const uint8_t zero = 0, full = 255;
        c.fillRect(c.rect(), &zero);
        c.fillRect(core, &full);
        for (const IRect& n : nubs)
            c.fillRect(n, &full);
        IRect bounds;
        uint32_t flags = kNotComputed;
        Nuvel::Document::UpdateOpacityBounds(&c, nullptr, bounds, flags, kNotComputed, kStale);
        ASSERT_EQ(bounds, all) << e.name;
        c.fillRect(e.erased, &zero);
        flags |= kStale;
        Nuvel::Document::UpdateOpacityBounds(&c, &e.erased, bounds, flags, kNotComputed, kStale);
        const IRect want = scan(c);
        EXPECT_EQ(bounds, want) << e.name << ": got " << bounds.left << "," << bounds.top << "-" << bounds.right
                                << "," << bounds.bottom << ", the channel holds " << want.left << "," << want.top
                                << "-" << want.right << "," << want.bottom;
        EXPECT_EQ(flags & (kNotComputed | kStale), 0u) << e.name;
    }
}
