// The texture grid's layout without OpenGL: node extents and screen
// positions, budget arithmetic, filling order, texture hand-over on scroll
// and level change, and the nodes that a change of the pyramid dirties.
#include "gpu/TextureGrid.h"
#include "gpu/Texture.h"
#include "gpu/tests/DisplayCacheTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

using namespace Nuvel;
using namespace Nuvel::GPU;

namespace {

using GridRect = Detail::RectT<int>;

// Takes nodes as a half-open range of node indices and bounds in texels of the level. Laying the
// same grid again is how the tests scroll it or switch its level; scale and filters stay fixed, so
// differences come from the arguments alone.
void layGrid(cTextureGrid& grid, const GridRect& nodes, const GridRect& bounds, int level = 0,
    const DAffineTransform& t = DAffineTransform())
{
    grid.InitGrid(nodes, bounds, level, DPoint(1, 1), t, TEX_FILTER_POINT, TEX_FILTER_POINT);
}

// Stands for a finished upload of each node. The assignment replaces the whole flag word, so a
// Painted bit is lost too.
void markAllFilled(cTextureGrid& grid)
{
    for (int i = 0; i < grid.NodeCount(); ++i)
        grid.NodeAt(i)->flags = sGridNode::Filled;
}

// Turns the texel rectangles of the queue back into (column, row) pairs, in filling order. Nodes
// are 128 texels a side and counted from the level's origin, so the indices stay the same when the
// grid scrolls.
std::vector<std::pair<int, int>> queueCells(const cTextureGrid& grid)
{
    std::vector<std::pair<int, int>> cells;
    for (const auto& e : grid.Queue())
        cells.emplace_back(e.texels.left / 128, e.texels.top / 128);
    return cells;
}

} // namespace

TEST(TextureGridLayout, NodeExtentsAndScreenCorners)
{
    cTextureGrid grid;
    // Level texel (x, y) lands at (2x + 10.5, 2y - 3.5): halves round away
    // from zero.
    layGrid(grid, GridRect(0, 0, 3, 2), GridRect(0, 0, 300, 130), 0, DAffineTransform(2, 0, 0, 2, 10.5, -3.5));
    ASSERT_EQ(grid.NodeCount(), 6);
    // The level is 300 by 130 texels, so the last column keeps 300 - 256 = 44 and the last row 130
    // - 128 = 2.
    struct Case { int column, row, w, h; } cases[] = {
        {0, 0, 128, 128}, {1, 0, 128, 128}, {2, 0, 44, 128}, {0, 1, 128, 2}, {2, 1, 44, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.column << "," << c.row);
        const sGridNode* node = grid.Node(c.column, c.row);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->extent, ISize(c.w, c.h));
        ASSERT_NE(node->texture, nullptr);
        const int l = c.column * 128, t = c.row * 128;
        auto sx = [](int x) { return float(std::round(2 * x + 10.5)); };
        auto sy = [](int y) { return float(std::round(2 * y - 3.5)); };
        // Both edges are mapped and rounded on their own, not left plus width, so neighbours share
        // an edge without gap or overlap. Column 2 runs from round(522.5) = 523 to round(610.5) =
        // 611.
        const float left = sx(l), top = sy(t), right = sx(l + c.w), bottom = sy(t + c.h);
        // Corners run left top, right top, right bottom, left bottom.
        EXPECT_EQ(node->corners[0], FPoint(left, top));
        EXPECT_EQ(node->corners[1], FPoint(right, top));
        EXPECT_EQ(node->corners[2], FPoint(right, bottom));
        EXPECT_EQ(node->corners[3], FPoint(left, bottom));
        EXPECT_EQ(node->screenBounds, GridRect(int(left), int(top), int(right), int(bottom)));
    }
    EXPECT_EQ(grid.Node(3, 0), nullptr);
    EXPECT_EQ(grid.DirtyNodes(), 6);
}

TEST(TextureGridLayout, NodesOutsideTheLevelAreNeitherDirtyNorQueued)
{
    cTextureGrid grid;
    // A budget below the three dirty nodes is needed here, or the queue would stay empty and its
    // size would prove nothing.
    grid.SetBudget(1);
    // Column 3 lies past the level's right edge.
    layGrid(grid, GridRect(0, 0, 4, 1), GridRect(0, 0, 300, 100));
    // Column 3 would start at texel 384, beyond the width of 300.
    EXPECT_EQ(grid.DirtyNodes(), 3);
    EXPECT_EQ(grid.Queue().size(), 3u);
}

TEST(TextureGridBudget, AdaptsToTheMeasuredRate)
{
    // A rate under half the budget leaves the budget alone: 15 and 19 keep 40. From half up to the
    // budget the two are averaged, so 20 gives (40 + 20) / 2 = 30. A higher rate is taken over at
    // once: 60 gives 60, not 50.
    struct Case { int budget, rate, expected; } cases[] = {
        {40, 15, 40}, {40, 19, 40}, {40, 20, 30}, {40, 30, 35}, {40, 40, 40}, {40, 60, 60}, {5, 5, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cTextureGrid::AdaptBudget(c.budget, c.rate), c.expected) << c.budget << " " << c.rate;
}

TEST(TextureGridBudget, RateIsNodesPerThirtiethOfASecondClamped)
{
    // The rate is n * 33333 / micros, held within 5..500. Thirty nodes in 66666 microseconds give
    // 15; one node in a second gives less than 1 and is raised to 5; 1000 nodes in a millisecond
    // are cut to 500. The row with 499 lies just inside the upper limit.
    struct Case { int n; int64_t micros; int expected; } cases[] = {
        {10, 33333, 10}, {30, 66666, 15}, {60, 33333, 60}, {1, 1000000, 5}, {1000, 1000, 500}, {499, 33333, 499},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cTextureGrid::MeasuredRate(c.n, c.micros), c.expected) << c.n << " " << c.micros;
}

TEST(TextureGridQueue, FullFillStartsAtTheCentreThenTopThenLeft)
{
    cTextureGrid grid;
    grid.SetBudget(5);
    layGrid(grid, GridRect(0, 0, 5, 5), GridRect(0, 0, 640, 640));
    ASSERT_EQ(grid.Queue().size(), 25u);
    // The centre comes first, then its four direct neighbours, then the diagonal ones. At equal
    // distance the upper row wins, and within a row the left node: (2, 1), (1, 2), (3, 2), (2, 3).
    const std::vector<std::pair<int, int>> head = {{2, 2}, {2, 1}, {1, 2}, {3, 2}, {2, 3}, {1, 1}, {3, 1}, {1, 3}, {3, 3}};
    const auto cells = queueCells(grid);
    const std::vector<std::pair<int, int>> first9(cells.begin(), cells.begin() + 9);
    EXPECT_EQ(first9, head);
    // Checks the rest of the queue pair by pair with the ordering itself, so the remaining 16
    // cells need no list.
    for (size_t i = 1; i < grid.Queue().size(); ++i)
        EXPECT_TRUE(cTextureGrid::QueueBefore(grid.Queue()[i - 1], grid.Queue()[i])) << i;
}

TEST(TextureGridQueue, FewDirtyNodesOrNoBudgetMeansNoQueue)
{
    // Without SetBudget there is nothing to measure the dirty nodes against, so no queue is built.
    cTextureGrid unmeasured;
    layGrid(unmeasured, GridRect(0, 0, 5, 5), GridRect(0, 0, 640, 640));
    EXPECT_TRUE(unmeasured.Queue().empty());
    cTextureGrid enough;
    // 25 dirty nodes fit a budget of 25; a queue needs more dirty nodes than budget.
    enough.SetBudget(25);
    layGrid(enough, GridRect(0, 0, 5, 5), GridRect(0, 0, 640, 640));
    EXPECT_TRUE(enough.Queue().empty());
}

TEST(TextureGridReuse, ScrollKeepsOverlappingNodesAndQueuesTheEnteringEdge)
{
    cTextureGrid grid;
    grid.SetBudget(2);
    // Ten by five nodes, so the columns entering on either side lie inside the level and become
    // dirty.
    const GridRect bounds(0, 0, 1280, 640);
    layGrid(grid, GridRect(0, 0, 5, 5), bounds);
    markAllFilled(grid);
    // Collected row by row, the order in which the loop after the scroll walks the same cells with
    // i.
    std::vector<cTexture2D*> before;
    for (int row = 0; row < 5; ++row)
        for (int column = 1; column < 5; ++column)
            before.push_back(grid.Node(column, row)->texture);

    // One node to the right: columns 1-4 stay filled, column 5 enters.
    layGrid(grid, GridRect(1, 0, 6, 5), bounds);
    size_t i = 0;
    for (int row = 0; row < 5; ++row)
        for (int column = 1; column < 5; ++column) {
            EXPECT_EQ(grid.Node(column, row)->texture, before[i++]);
            EXPECT_EQ(grid.Node(column, row)->flags, int(sGridNode::Filled));
        }
    EXPECT_EQ(grid.DirtyNodes(), 5);
    // The entering column is filled from its middle row outwards, with the upper row first at
    // equal distance: 2, 1, 3, 0, 4. Five dirty nodes against a budget of 2 make sure there is a
    // queue.
    const std::vector<std::pair<int, int>> order = {{5, 2}, {5, 1}, {5, 3}, {5, 0}, {5, 4}};
    EXPECT_EQ(queueCells(grid), order);
    for (int row = 0; row < 5; ++row)
        EXPECT_NE(grid.Node(5, row)->texture, nullptr);

    // Back to the left: the entering column 0 is filled from the left edge.
    markAllFilled(grid);
    layGrid(grid, GridRect(0, 0, 5, 5), bounds);
    const std::vector<std::pair<int, int>> back = {{0, 2}, {0, 1}, {0, 3}, {0, 0}, {0, 4}};
    EXPECT_EQ(queueCells(grid), back);
}

TEST(TextureGridReuse, LevelChangeHandsTexturesOverByIndex)
{
    cTextureGrid grid;
    layGrid(grid, GridRect(0, 0, 3, 2), GridRect(0, 0, 300, 200), 0);
    markAllFilled(grid);
    std::vector<cTexture2D*> textures;
    for (int i = 0; i < grid.NodeCount(); ++i)
        textures.push_back(grid.NodeAt(i)->texture);

    // The new grid of 2 by 1 nodes takes textures 0 and 1 of the old six by position in the node
    // list, not by place on screen. Their content belongs to level 0, so the flags must be cleared
    // for a refill.
    layGrid(grid, GridRect(0, 0, 2, 1), GridRect(0, 0, 150, 100), 1);
    ASSERT_EQ(grid.NodeCount(), 2);
    EXPECT_EQ(grid.Level(), 1);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(grid.NodeAt(i)->texture, textures[size_t(i)]);
        EXPECT_EQ(grid.NodeAt(i)->flags, 0);
    }
    EXPECT_EQ(grid.DirtyNodes(), 2);

    // A jump within the level (no overlap) rebuilds the same way, new nodes
    // beyond the old count get textures of their own.
    layGrid(grid, GridRect(3, 3, 5, 5), GridRect(0, 0, 600, 600), 1);
    ASSERT_EQ(grid.NodeCount(), 4);
    EXPECT_EQ(grid.NodeAt(0)->texture, textures[0]);
    EXPECT_EQ(grid.NodeAt(1)->texture, textures[1]);
    EXPECT_NE(grid.NodeAt(3)->texture, nullptr);
}

TEST(TextureGridDirty, ChangedNodeIndexUsesTheLevelScale)
{
    // The change is given in texels of level 0 and the result is a half-open node range. Texel 300
    // is 150 at level 1 and 75 at level 2, so it falls into node 2, 1 and 0. At level 1 the node
    // limit lies between texels 255 and 256: 255 >> 1 = 127 is in node 0, 256 >> 1 = 128 in node
    // 1.
    struct Case { GridRect change; int level; GridRect nodes; } cases[] = {
        {GridRect(300, 300, 301, 301), 0, GridRect(2, 2, 3, 3)},
        {GridRect(300, 300, 301, 301), 1, GridRect(1, 1, 2, 2)},
        {GridRect(300, 300, 301, 301), 2, GridRect(0, 0, 1, 1)},
        {GridRect(0, 0, 256, 256), 0, GridRect(0, 0, 2, 2)},
        {GridRect(0, 0, 257, 1), 1, GridRect(0, 0, 2, 1)},
        {GridRect(255, 0, 256, 1), 1, GridRect(0, 0, 1, 1)},
        {GridRect(256, 0, 257, 1), 1, GridRect(1, 0, 2, 1)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cTextureGrid::ChangedNodes(c.change, c.level), c.nodes) << c.level;
}

TEST(TextureGridDirty, PartialChangeDirtiesOnlyTheNodesUnderIt)
{
    using namespace Nuvel::DataStorage;
    auto pyramid = CacheTest::makePyramid({chGray}, ChannelType_u8, ISize(600, 600), nullptr);
    for (int level : {0, 1, 2}) {
        SCOPED_TRACE(level);
        cTextureGrid grid;
        ASSERT_TRUE(grid.InitCache(pyramid.get(), CacheTest::channelSet({chGray}), nullptr));
        const int side = (600 >> level);
        // Rounds up, so a partly covered last node counts: sides 600, 300 and 150 give 5, 3 and 2
        // nodes.
        const int nodes = (side + 127) / 128;
        layGrid(grid, GridRect(0, 0, nodes, nodes), GridRect(0, 0, side, side), level);
        markAllFilled(grid);
        // Taken after the flags were written by hand, and only the increase is checked below, so
        // the test does not depend on what the count is at this point.
        const int dirtyBefore = grid.DirtyNodes();
        // The grid reads the change from the pyramid it was given in InitCache, so the region has
        // to be set before MarkPartialDirty and is emptied again after it.
        pyramid->changeRegion = Detail::tRegion<int>(GridRect(300, 300, 301, 301));
        grid.MarkPartialDirty(7);
        pyramid->changeRegion = Detail::tRegion<int>();
        // The single changed texel lies on the diagonal, so one index serves as column and row.
        const int hit = (300 >> level) / 128;
        int cleared = 0;
        for (int row = 0; row < nodes; ++row)
            for (int column = 0; column < nodes; ++column) {
                const bool filled = grid.Node(column, row)->flags & sGridNode::Filled;
                EXPECT_EQ(filled, !(column == hit && row == hit)) << column << "," << row;
                cleared += filled ? 0 : 1;
            }
        EXPECT_EQ(cleared, 1);
        EXPECT_EQ(grid.DirtyNodes(), dirtyBefore + 1);
    }
}

TEST(TextureGridDirty, WithoutCacheAPartialChangeMarksEverything)
{
    cTextureGrid grid;
    // InitCache is not called, so the grid has no pyramid to read a change region from, and all
    // four nodes lose their Filled flag.
    layGrid(grid, GridRect(0, 0, 2, 2), GridRect(0, 0, 256, 256));
    markAllFilled(grid);
    grid.MarkPartialDirty(3);
    for (int i = 0; i < grid.NodeCount(); ++i)
        EXPECT_EQ(grid.NodeAt(i)->flags, 0);
    EXPECT_EQ(grid.DirtyNodes(), 4);
}

TEST(TextureGridDirty, UnpaintedNodesKeepAskingForTheirArea)
{
    cTextureGrid grid;
    layGrid(grid, GridRect(0, 0, 2, 1), GridRect(0, 0, 200, 100));
    Detail::tRegion<int> region;
    // Both nodes are unpainted, so their combined area is clipped to the rectangle asked for; the
    // result ends at 150, inside the second node.
    grid.AddDirtyBackground(region, GridRect(0, 0, 150, 50));
    EXPECT_EQ(region.BoundsBox(), GridRect(0, 0, 150, 50));

    // Painted takes node 0 out of the next request. What remains is node 1 with its own extent, x
    // 128..200, as the level ends at 200.
    grid.Node(0, 0)->flags |= sGridNode::Painted;
    Detail::tRegion<int> rest;
    grid.AddDirtyBackground(rest, GridRect(0, 0, 1000, 1000));
    EXPECT_EQ(rest.BoundsBox(), GridRect(128, 0, 200, 100));

    grid.Node(1, 0)->flags |= sGridNode::Painted;
    Detail::tRegion<int> none;
    grid.AddDirtyBackground(none, GridRect(0, 0, 1000, 1000));
    EXPECT_TRUE(none.isEmpty());
}

// A scroll whose entering nodes lie outside the level (nothing dirty) leaves
// them without a texture; a change of filters after it sets the new filters
// on every node texture there is and passes over the nodes without one.
TEST(TextureGridReuse, FilterChangeAfterAScrollSkipsNodesWithoutTexture)
{
    cTextureGrid grid;
    grid.SetBudget(2);
    const GridRect bounds(0, 0, 300, 100); // columns 0-2 of the level
    layGrid(grid, GridRect(0, 0, 3, 1), bounds);
    markAllFilled(grid);
    // One node to the right: column 3 enters past the level's right edge.
    layGrid(grid, GridRect(1, 0, 4, 1), bounds);
    // Columns 1 and 2 stay filled and column 3 starts at texel 384, past the level's end at 300.
    // This and the two checks below secure the starting state: without a node lacking a texture
    // the test would show nothing.
    ASSERT_EQ(grid.DirtyNodes(), 0);
    ASSERT_EQ(grid.Node(3, 0)->texture, nullptr);
    ASSERT_NE(grid.Node(1, 0)->texture, nullptr);

    // Nodes, bounds and level are the same as before, so only the filters differ and the existing
    // textures have to take them over.
    grid.InitGrid(GridRect(1, 0, 4, 1), bounds, 0, DPoint(1, 1), DAffineTransform(), TEX_FILTER_LINEAR,
        TEX_FILTER_TRILINEAR);
    for (int column = 1; column < 3; ++column) {
        const cTexture2D* t = grid.Node(column, 0)->texture;
        ASSERT_NE(t, nullptr) << column;
        EXPECT_EQ(t->FilterMin(), TEX_FILTER_LINEAR) << column;
        EXPECT_EQ(t->FilterMag(), TEX_FILTER_TRILINEAR) << column;
    }
    // The filter change must not create a texture for a node that has nothing to show.
    EXPECT_EQ(grid.Node(3, 0)->texture, nullptr);
}
