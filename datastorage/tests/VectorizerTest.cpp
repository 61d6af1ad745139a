// Mask vectoriser: boundary segments, chaining into polylines, thinning.

#include "datastorage/resample/Vectorizer.h"

#include "ResampleTestSupport.h"
#include "StorageFixture.h"

#include <gtest/gtest.h>

#include <random>

using namespace Nuvel;
using namespace Nuvel::DataStorage;
using namespace ResampleTest;
using Seg = Vectorizer::sSegment;
using Pt = Vectorizer::sPolyPoint;

namespace {

// Polylines as lists of (x, y) points, headers checked on the way.
std::vector<std::vector<std::pair<int, int>>> polylinePoints(const std::vector<Pt>& list)
{
    // Each polyline is a header followed by its points. The header's y holds the index of the next
    // header, or the list's size for the last one, so a header at 0 with y 6 owns points 1 to 5.
    std::vector<std::vector<std::pair<int, int>>> out;
    size_t h = 0;
    while (h < list.size()) {
        EXPECT_EQ(list[h].x, -777);
        EXPECT_EQ(list[h].flags, 0x80000000u);
        const size_t next = size_t(list[h].y);
        EXPECT_GT(next, h);
        EXPECT_LE(next, list.size());
        // EXPECT only records a failure and goes on, so this check is what ends the walk: next
        // equal to h would loop forever, and next beyond the list would read past its end. A
        // negative y becomes a huge size_t and stops here too.
        if (next <= h || next > list.size())
            break;
        out.emplace_back();
        for (size_t k = h + 1; k < next; ++k)
            out.back().emplace_back(list[k].x, list[k].y);
        h = next;
    }
    return out;
}

using Points = std::vector<std::pair<int, int>>;

} // namespace

// Fixture for the tests that create a DataChannel; the Simplify tests further down work on plain
// point lists and use TEST.
class Vectorize : public Testing::StorageTest {};

TEST_F(Vectorize, CoveredChannelGivesItsBorder)
{
    DataChannel c(ISize(5, 3), -1);
    const unsigned char v = 200;
    c.fillRect(c.rect(), &v);
    std::vector<Seg> segs;
    Vectorizer::Make(c, c.rect(), 127, segs);
    // One segment per side: a straight run comes back as one segment, not one per sample.
    EXPECT_EQ(segs.size(), 4u);
    std::vector<Pt> lines;
    EXPECT_EQ(Vectorizer::PolylineSegments(segs, lines), 1);
    const auto p = polylinePoints(lines);
    ASSERT_EQ(p.size(), 1u);
    // Points are sample positions, so the far sides lie on the last covered column and row, 4 and
    // 2, not on 5 and 3. Four segments give five points because a closed polyline repeats its
    // first point.
    EXPECT_EQ(p[0], (Points{{0, 0}, {4, 0}, {4, 2}, {0, 2}, {0, 0}}));
    // Chaining marks the segments in the caller's own list, so segs is changed by
    // PolylineSegments.
    for (const Seg& s : segs)
        EXPECT_TRUE(s.flags & Vectorizer::Visited);
}

TEST_F(Vectorize, SingleSampleGivesFivePointsOnIt)
{
    DataChannel c(ISize(100, 100), -1);
    const unsigned char v = 128;
    c.fillRect(IRect(70, 65, 71, 66), &v);
    std::vector<Seg> segs;
    Vectorizer::Make(c, c.rect(), 127, segs);
    // The value 128 is just above the threshold 127, so the sample is covered and has four sides.
    EXPECT_EQ(segs.size(), 4u);
    std::vector<Pt> lines;
    EXPECT_EQ(Vectorizer::PolylineSegments(segs, lines), 1);
    // With the far sides pulled back onto the last covered sample, all corners of a one-sample
    // outline fall on (70, 65).
    EXPECT_EQ(polylinePoints(lines)[0], Points(5, {70, 65}));
    // Equal to the threshold is not covered.
    Vectorizer::Make(c, c.rect(), 128, segs);
    // The list still held four segments from the first call, so this also checks that Make
    // replaces old contents instead of adding to them.
    EXPECT_TRUE(segs.empty());
}

TEST_F(Vectorize, CornerTouchKeepsTwoPolylines)
{
    // The two samples share only the grid corner (4, 4), where four segments meet. Chaining has to
    // turn there and stay with its own sample; crossing over would join both outlines into one.
    DataChannel c(ISize(10, 10), -1);
    const unsigned char v = 255;
    c.fillRect(IRect(3, 3, 4, 4), &v);
    c.fillRect(IRect(4, 4, 5, 5), &v);
    std::vector<Seg> segs;
    Vectorizer::Make(c, c.rect(), 127, segs);
    std::vector<Pt> lines;
    EXPECT_EQ(Vectorizer::PolylineSegments(segs, lines), 2);
    for (const auto& p : polylinePoints(lines)) {
        EXPECT_EQ(p.front(), p.back()) << "closed";
        // All points of one outline must be equal; a chain that strayed to the other sample would
        // mix (3, 3) with (4, 4).
        for (const auto& q : p)
            EXPECT_EQ(q, p.front()) << "a one-sample outline";
    }
}

TEST_F(Vectorize, RectangleInsideACoveredAreaHasNoBoundary)
{
    DataChannel c(ISize(200, 200), -1);
    const unsigned char v = 255;
    c.fillRect(c.rect(), &v);
    // Starts with three stale entries, so an empty result proves that Make clears its output;
    // lines below starts with two for the same reason.
    std::vector<Seg> segs(3);
    // The rectangle's own sides are no boundary: the samples just outside it are covered as well.
    Vectorizer::Make(c, IRect(20, 20, 150, 130), 127, segs);
    EXPECT_TRUE(segs.empty());
    // This rectangle begins at x 300, beyond the channel's width of 200, and must give nothing.
    Vectorizer::Make(c, IRect(300, 0, 400, 10), 127, segs);
    EXPECT_TRUE(segs.empty());
    std::vector<Pt> lines(2);
    EXPECT_EQ(Vectorizer::PolylineSegments(segs, lines), 0);
    EXPECT_TRUE(lines.empty());
}

TEST_F(Vectorize, LeftHalfGivesOpenPolylines)
{
    DataChannel c(ISize(8, 6), -1);
    const unsigned char v = 255;
    c.fillRect(c.rect(), &v);
    std::vector<Seg> segs;
    // The rectangle cuts the covered area at x 4. The samples on both sides of the cut are
    // covered, so there is no segment on the right and the outline cannot close.
    Vectorizer::Make(c, IRect(0, 0, 4, 6), 127, segs);
    std::vector<Pt> lines;
    EXPECT_EQ(Vectorizer::PolylineSegments(segs, lines), 2);
    const auto p = polylinePoints(lines);
    // Both polylines start at (0, 0) but stay separate. At the open cut x remains 4, while the
    // bottom edge at 6 is reported on the last covered row, 5.
    EXPECT_EQ(p[0], (Points{{0, 0}, {4, 0}})) << "the top edge";
    EXPECT_EQ(p[1], (Points{{0, 0}, {0, 5}, {4, 5}})) << "left and bottom edges";
}

TEST_F(Vectorize, RandomMasksGiveEveryBoundaryEdgeOnce)
{
    // Across several bands and tiles, uniform tiles included: the segments
    // cover each edge between a covered and an uncovered sample exactly once
    // (outside the channel counts as uncovered), with the covered side right.
    std::mt19937 rng(5);
    // The fixed seed makes the masks the same on each run, so a failure can be repeated.
    const int w = 150, h = 140;
    for (int round = 0; round < 4; ++round) {
        std::vector<unsigned char> px(size_t(w) * h, 0);
        for (int i = 0; i < 40; ++i) {
            const int x = int(rng() % w), y = int(rng() % h), bw = 1 + int(rng() % 30), bh = 1 + int(rng() % 30);
            for (int yy = y; yy < std::min(h, y + bh); ++yy)
                for (int xx = x; xx < std::min(w, x + bw); ++xx)
                    px[size_t(yy) * w + xx] = 200;
        }
        // Round 1 lays a solid block of 255 over the rectangles of 200. Both values are above 127,
        // so the step between them must not produce a segment.
        if (round == 1)
            for (int yy = 0; yy < 128; ++yy)
                for (int xx = 64; xx < 128; ++xx)
                    px[size_t(yy) * w + xx] = 255;
        auto c = makeChannel(w, h, px);
        // Reference answer taken straight from the pixels; the range tests come first so that
        // positions outside the mask count as uncovered and are not read.
        auto covered = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && px[size_t(y) * w + x] > 127; };
        std::vector<Seg> segs;
        Vectorizer::Make(*c, c->rect(), 127, segs);
        // One counter per grid edge. Horizontal edges lie above each row and below the last, hence
        // h + 1 rows; vertical ones need w + 1 columns. Edge y lies between sample rows y - 1 and
        // y.
        std::vector<int> hCount(size_t(w) * (h + 1)), vCount(size_t(w + 1) * h);
        for (const Seg& s : segs) {
            if (s.y1 == s.y2) {
                ASSERT_TRUE(s.flags & Vectorizer::Horizontal);
                // Relies on x1 being less than x2. A reversed segment would count nothing here and
                // then show up as a missing edge in the sweep below.
                for (int x = s.x1; x < s.x2; ++x) {
                    ++hCount[size_t(s.y1) * w + x];
                    // Bit 0 is set when the covered sample is above a horizontal segment, or left
                    // of a vertical one. At y1 = 0 the sample above is outside, so the bit must be
                    // clear.
                    EXPECT_EQ(bool(s.flags & 1), covered(x, s.y1 - 1));
                    EXPECT_NE(covered(x, s.y1 - 1), covered(x, s.y1));
                }
            } else {
                ASSERT_FALSE(s.flags & Vectorizer::Horizontal);
                for (int y = s.y1; y < s.y2; ++y) {
                    ++vCount[size_t(y) * (w + 1) + s.x1];
                    EXPECT_EQ(bool(s.flags & 1), covered(s.x1 - 1, y));
                    EXPECT_NE(covered(s.x1 - 1, y), covered(s.x1, y));
                }
            }
        }
        // Sweeps all edges, not just those reported, so a missing edge shows as 0 and a doubled
        // one as 2.
        for (int y = 0; y <= h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(hCount[size_t(y) * w + x], covered(x, y - 1) != covered(x, y) ? 1 : 0) << x << "," << y;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x <= w; ++x)
                ASSERT_EQ(vCount[size_t(y) * (w + 1) + x], covered(x - 1, y) != covered(x, y) ? 1 : 0) << x << "," << y;
        // Chaining uses every segment once; all outlines close.
        std::vector<Pt> lines;
        const int n = Vectorizer::PolylineSegments(segs, lines);
        // A closed polyline of k segments takes k + 1 points and one header, which is k + 2
        // entries; a plain rectangle takes 4 + 2 = 6.
        EXPECT_EQ(lines.size(), segs.size() + 2 * size_t(n));
        for (const auto& p : polylinePoints(lines))
            EXPECT_EQ(p.front(), p.back());
        // Thinning keeps the polylines and never adds points.
        std::vector<Pt> thin;
        EXPECT_EQ(Vectorizer::Simplify(thin, lines, n), n);
        EXPECT_LE(thin.size(), lines.size());
        EXPECT_EQ(polylinePoints(thin).size(), size_t(n));
    }
}

TEST(Simplify, CollapsesATinyLoopAndCountsHeaders)
{
    // One closed polyline within one sample of its first point, and one
    // straight line of five points.
    std::vector<Pt> in = {{-777, 6, 0x80000000}, {3, 3, 0}, {4, 3, 0}, {3, 3, 0}, {3, 4, 0}, {3, 3, 0},
                          {-777, 12, 0x80000000}, {0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 3, 0}, {4, 4, 0}};
    std::vector<Pt> out;
    // With a count of 0 the number of polylines is found by following the headers: 0 leads to 6,
    // and 6 to 12, the end of the list.
    EXPECT_EQ(Vectorizer::Simplify(out, in, 0), 2);
    const auto p = polylinePoints(out);
    ASSERT_EQ(p.size(), 2u);
    // No point of the loop is more than one sample from (3, 3), so only the two ends remain, and
    // they are equal.
    EXPECT_EQ(p[0], (Points{{3, 3}, {3, 3}}));
    EXPECT_EQ(p[1], (Points{{0, 0}, {4, 4}}));
}

TEST(Simplify, KeepsCornersAndSurvivesBadCounts)
{
    std::vector<Pt> in = {{-777, 6, 0x80000000}, {0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {20, 10, 0}, {20, 20, 0}};
    std::vector<Pt> out;
    EXPECT_EQ(Vectorizer::Simplify(out, in, 1), 1);
    const auto p = polylinePoints(out);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].front(), std::make_pair(0, 0));
    EXPECT_EQ(p[0].back(), std::make_pair(20, 20));
    // Only the ends and the corner are checked; the test leaves open whether the midpoints (10, 0)
    // and (20, 10) survive.
    EXPECT_NE(std::find(p[0].begin(), p[0].end(), std::make_pair(20, 0)), p[0].end()) << "the corner stays";
    // A count beyond the list, and a damaged header, stop the reading.
    std::vector<Pt> more;
    // Five polylines are asked for but the list holds one, so the result counts what was really
    // read.
    EXPECT_EQ(Vectorizer::Simplify(more, in, 5), 1);
    std::vector<Pt> bad = {{-777, 99, 0x80000000}, {0, 0, 0}};
    std::vector<Pt> none;
    // The header points to 99 in a list of two entries, so its polyline is rejected whole and
    // nothing is written.
    EXPECT_EQ(Vectorizer::Simplify(none, bad, 3), 0);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(Vectorizer::Simplify(none, {}, 0), 0);
}

// The straightness test of the thinning at exactly its tolerance (a middle
// point whose distance from the chord, times the chord's length, equals the
// chord's length rounded: dropped) and one step beyond it (kept); along an
// axis, a diagonal, and a chord whose length rounds up.
TEST(Simplify, StraightnessAtExactlyItsTolerance)
{
    struct Row {
        Pt p, r, q;
        bool dropped;
    };
    // The cross product is taken between the chord q - p and r - p. In the third row these are (3,
    // 4) and (2, 1), giving |3*1 - 4*2| = 5 against a length of 5. The last two rows have a chord
    // of length zero, where the cross product is always 0 and the distance to the ends decides
    // instead.
    const Row rows[] = {
        {{0, 0, 0}, {5, 1, 0}, {10, 0, 0}, true},  // |cross| 10, chord 10
        {{0, 0, 0}, {5, 2, 0}, {10, 0, 0}, false}, // 20 against 10
        {{0, 0, 0}, {2, 1, 0}, {3, 4, 0}, true},   // 5 against 5
        {{0, 0, 0}, {3, 2, 0}, {3, 4, 0}, false},  // 6 against 5
        {{0, 0, 0}, {2, 1, 0}, {2, 3, 0}, true},   // 4 against sqrt(13) = 3.61, rounded 4
        {{0, 0, 0}, {3, 2, 0}, {2, 3, 0}, false},  // 5 against 4
        // A closed polyline: a middle point one sample from its ends is
        // dropped, one at sqrt(2) is kept.
        {{3, 3, 0}, {4, 3, 0}, {3, 3, 0}, true},
        {{3, 3, 0}, {4, 4, 0}, {3, 3, 0}, false},
    };
    for (const Row& row : rows) {
        // The header's 4 is the list's size: itself plus three points.
        const std::vector<Pt> in = {{-777, 4, 0x80000000}, row.p, row.r, row.q};
        std::vector<Pt> out;
        ASSERT_EQ(Vectorizer::Simplify(out, in, 1), 1);
        const auto p = polylinePoints(out);
        ASSERT_EQ(p.size(), 1u);
        // The ends must stay in either case; only the middle point depends on the row.
        const Points want = row.dropped ? Points{{row.p.x, row.p.y}, {row.q.x, row.q.y}}
                                        : Points{{row.p.x, row.p.y}, {row.r.x, row.r.y}, {row.q.x, row.q.y}};
        EXPECT_EQ(p[0], want) << "middle point " << row.r.x << "," << row.r.y << " between " << row.p.x << ","
                              << row.p.y << " and " << row.q.x << "," << row.q.y;
    }
}
