// The texture grid on the driver: filled nodes hold the display cache's
// texels (read back with glGetTexImage), the per-frame budget is measured
// and adapted with the grid's clock, and scrolling reuses texture objects.
#include "GLTestSupport.h"

#include "gpu/GLCaps.h"
#include "gpu/Texture.h"
#include "gpu/TextureGrid.h"
#include "gpu/tests/DisplayCacheTestUtil.h"

#include <gtest/gtest.h>

#include <QTest>

#include <GL/gl.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

using namespace Nuvel;
using namespace Nuvel::GPU;
using namespace Nuvel::DataStorage;
using GridGLRect = Nuvel::Detail::RectT<int>;

namespace {

// The grid's clock in these tests: every reading moves it on by a step.
int64_t gridClockNow = 0;
// Time added by one clock reading, in microseconds: the budgets expected below count one step as
// the whole duration of a fill.
int64_t gridClockStep = 0;
// Moves on before returning, so two successive readings differ by exactly one step. The running
// value carries over from test to test, which is harmless as long as just differences are used.
int64_t gridTestClock()
{
    gridClockNow += gridClockStep;
    return gridClockNow;
}

// Keeps one GL context current from SetUp to TearDown, so the test bodies may call GL directly. A
// fatal failure in SetUp skips the body but still runs TearDown, where grid_ may then be null.
class TextureGridGL : public testing::Test {
protected:
    void SetUp() override
    {
        caps_ = tGPUCaps::Get(0);
        ASSERT_TRUE(TestDrawCaps(*caps_));
        widget_.resize(64, 64);
        widget_.show();
        // show() returns before the window is on screen, so the wait comes before the context is
        // checked and made current.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget_));
        ASSERT_TRUE(widget_.IsValidGPU());
        ASSERT_TRUE(widget_.MakeCurrentGPU());
    }
    void TearDown() override
    {
        grid_.reset(); // drops texture objects with the context current
        widget_.OnCleanupGPU(false);
        widget_.DoneCurrentGPU();
    }

    // Replaces the previous grid, so a reference from an earlier call dangles afterwards. The
    // check is an EXPECT because a fatal assertion cannot be used in a function that returns a
    // value.
    cTextureGrid& makeGrid(const DataPyramid* pyramid, const ChannelSet& channels)
    {
        grid_ = std::make_unique<cTextureGrid>();
        EXPECT_TRUE(grid_->InitCache(pyramid, channels, nullptr));
        return *grid_;
    }
    // Returns the number of nodes still unfilled: 0 when all are done, 20 when 5 of 25 were
    // filled. The node rectangle excludes its right and bottom, so (0, 0, 3, 2) means 3 columns by
    // 2 rows.
    int update(const GridGLRect& nodes, int level = 0)
    {
        return grid_->UpdateTextures(nodes, level, DPoint(1, 1), DAffineTransform(), TEX_FILTER_POINT,
            TEX_FILTER_POINT, false);
    }

    // The 128 x 128 texels of a node's texture as B, G, R, A bytes (a
    // luminance texture gives its value as red).
    static std::vector<uint8_t> readBGRA(const sGridNode& node)
    {
        // glGetTexImage returns the whole level, so the buffer takes 128 x 128 texels even for an
        // edge node that uses fewer.
        std::vector<uint8_t> out(128 * 128 * 4, 0);
        node.texture->Bind();
        // Rows of 512 bytes need no padding at the default alignment of 4 either; setting it keeps
        // the layout independent of earlier GL state.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, out.data());
        return out;
    }

    GPUCapsPtr caps_;
    GLTest::RecordingGPUWidget widget_;
    std::unique_ptr<cTextureGrid> grid_;
};

} // namespace

TEST_F(TextureGridGL, FilledNodesHoldTheCacheTexels)
{
    struct Case { std::vector<Channel> ids; ChannelType type; } cases[] = {
        {{chRed, chGreen, chBlue}, ChannelType_u8},
        {{chRed, chGreen, chBlue}, ChannelType_u16},
        {{chGray}, ChannelType_u16},
        {{chGray}, ChannelType_float},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ids.size() << " channels, type " << c.type);
        // 300 x 130 gives 3 x 2 nodes with partial edges: the last column covers 300 - 256 = 44
        // pixels, the last row 130 - 128 = 2.
        auto pyramid = CacheTest::makePyramid(c.ids, c.type, ISize(300, 130), nullptr);
        cTextureGrid& grid = makeGrid(pyramid.get(), CacheTest::channelSet(c.ids));
        EXPECT_EQ(update(GridGLRect(0, 0, 3, 2)), 0);
        EXPECT_EQ(grid.DirtyNodes(), 0);
        EXPECT_TRUE(grid.IsResourcesGPU());
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 3; ++column) {
                const sGridNode& node = *grid.Node(column, row);
                // Compares the whole flag word, so a Painted bit would fail here as well; nothing
                // has been painted yet.
                ASSERT_EQ(node.flags, int(sGridNode::Filled));
                ASSERT_TRUE(grid.HasTextureObject(node));
                const std::vector<uint8_t> texels = readBGRA(node);
                // Mismatches are counted and reported once per node, instead of up to 128 x 128 x
                // 3 separate failures.
                int wrong = 0;
                for (int y = 0; y < node.extent.height; ++y)
                    for (int x = 0; x < node.extent.width; ++x) {
                        const int px = column * 128 + x, py = row * 128 + y;
                        // The row stride is the texture's 128 texels, not the node's extent, which
                        // is smaller at the edges.
                        const uint8_t* t = &texels[(size_t(y) * 128 + size_t(x)) * 4];
                        // B, G, R from blue, green, red; a grey (luminance)
                        // texel reads back as red.
                        for (int k = c.ids.size() == 1 ? 2 : 0; k < 3; ++k) {
                            // k is the byte within B, G, R, A and ci the index into ids: byte 0
                            // (blue) takes channel 2, byte 2 (red) channel 0.
                            const int ci = c.ids.size() == 1 ? 0 : 2 - k;
                            const int want = CacheTest::expected8(c.type, CacheTest::sampleAt(c.type, ci, px, py), false);
                            wrong += t[k] != want ? 1 : 0;
                        }
                    }
                EXPECT_EQ(wrong, 0) << "node " << column << "," << row;
            }
    }
}

// The first fill of a new grid has no limit and completes whatever time it takes; its measured
// speed then decides whether later updates get a budget. -1 stands for no budget.
TEST_F(TextureGridGL, SlowFirstFillMeasuresTheBudgetFastOneDoesNot)
{
    auto pyramid = CacheTest::makePyramid({chGray}, ChannelType_u8, ISize(640, 640), nullptr);
    struct Case { int64_t step; int budget; } cases[] = {
        {1000, -1},  // 1 ms for 25 nodes: well within a frame
        {40000, 20}, // 25 nodes in 40 ms: 25 x 33333 / 40000
        {400000, 5}, // far too slow: the floor
    };
    for (const Case& c : cases) {
        // A new grid for each case, since the measurement under test belongs to the first fill.
        // The last case would give 25 x 33333 / 400000 = 2, which is raised to 5.
        cTextureGrid& grid = makeGrid(pyramid.get(), CacheTest::channelSet({chGray}));
        gridClockStep = c.step;
        grid.SetClock(gridTestClock);
        EXPECT_EQ(update(GridGLRect(0, 0, 5, 5)), 0);
        EXPECT_EQ(grid.Budget(), c.budget) << c.step;
    }
}

TEST_F(TextureGridGL, BudgetedUpdatesFillTheCentreFirstAndAdapt)
{
    auto pyramid = CacheTest::makePyramid({chGray}, ChannelType_u8, ISize(640, 640), nullptr);
    cTextureGrid& grid = makeGrid(pyramid.get(), CacheTest::channelSet({chGray}));
    grid.SetBudget(5);
    // 5 x 33333 / 11111 is exactly 15, so the expected rate does not depend on rounding.
    gridClockStep = 11111; // 5 nodes in a third of a frame: rate 15
    grid.SetClock(gridTestClock);
    EXPECT_EQ(update(GridGLRect(0, 0, 5, 5)), 20);
    // Column and row pairs: the middle node of the 5 x 5 range and its four edge neighbours. The
    // order among these five is not checked.
    const std::set<std::pair<int, int>> first = {{2, 2}, {2, 1}, {1, 2}, {3, 2}, {2, 3}};
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 5; ++column)
            EXPECT_EQ(grid.Node(column, row)->flags == sGridNode::Filled, first.count({column, row}) == 1)
                << column << "," << row;
    EXPECT_EQ(grid.Budget(), 15);
    // Twenty left, fewer than the queue holds: the rest is filled from it.
    EXPECT_EQ(update(GridGLRect(0, 0, 5, 5)), 5);
    // The three calls fill 5, then 15 under the adapted budget, then the last 5.
    EXPECT_EQ(update(GridGLRect(0, 0, 5, 5)), 0);
    for (int i = 0; i < grid.NodeCount(); ++i)
        EXPECT_EQ(grid.NodeAt(i)->flags, int(sGridNode::Filled));
}

TEST_F(TextureGridGL, ScrollReusesTextureObjects)
{
    auto pyramid = CacheTest::makePyramid({chGray}, ChannelType_u8, ISize(640, 256), nullptr);
    cTextureGrid& grid = makeGrid(pyramid.get(), CacheTest::channelSet({chGray}));
    ASSERT_EQ(update(GridGLRect(0, 0, 4, 2)), 0);
    std::set<unsigned> before;
    std::vector<unsigned> kept;
    for (int i = 0; i < grid.NodeCount(); ++i)
        before.insert(grid.NodeAt(i)->texture->TextureName());
    // Columns 1 to 3 stay in view after the scroll. Their names are stored row by row, and the
    // loop after the scroll must walk in the same order.
    for (int row = 0; row < 2; ++row)
        for (int column = 1; column < 4; ++column)
            kept.push_back(grid.Node(column, row)->texture->TextureName());

    // Column 0 leaves and column 4 enters. Node() goes on taking grid coordinates, not positions
    // within the visible range.
    ASSERT_EQ(update(GridGLRect(1, 0, 5, 2)), 0);
    std::set<unsigned> after;
    for (int i = 0; i < grid.NodeCount(); ++i)
        after.insert(grid.NodeAt(i)->texture->TextureName());
    // Equal sets mean that no texture object was created or dropped by the scroll.
    EXPECT_EQ(after, before) << "the leaving column's objects serve the entering one";
    size_t k = 0;
    for (int row = 0; row < 2; ++row)
        for (int column = 1; column < 4; ++column)
            EXPECT_EQ(grid.Node(column, row)->texture->TextureName(), kept[k++]);
    // The entering column holds its own texels.
    const std::vector<uint8_t> texels = readBGRA(*grid.Node(4, 1));
    // Node (4, 1) starts at pixel (4 x 128, 1 x 128) = (512, 128); byte 2 is the red that carries
    // the grey.
    EXPECT_EQ(texels[2], CacheTest::expected8(ChannelType_u8, CacheTest::sampleAt(ChannelType_u8, 0, 512, 128), false));
    // Texel (7, 5) is pixel (512 + 7, 128 + 5). A texel away from the corner also shows a wrong
    // row stride or swapped axes.
    EXPECT_EQ(texels[(5 * 128 + 7) * 4 + 2],
        CacheTest::expected8(ChannelType_u8, CacheTest::sampleAt(ChannelType_u8, 0, 519, 133), false));
}

TEST_F(TextureGridGL, CleanupDropsObjectsAndDirtiesEveryNode)
{
    auto pyramid = CacheTest::makePyramid({chGray}, ChannelType_u8, ISize(256, 256), nullptr);
    cTextureGrid& grid = makeGrid(pyramid.get(), CacheTest::channelSet({chGray}));
    ASSERT_EQ(update(GridGLRect(0, 0, 2, 2)), 0);
    ASSERT_TRUE(grid.IsResourcesGPU());
    grid.CleanupGPU();
    EXPECT_FALSE(grid.IsResourcesGPU());
    // The nodes outlive their textures: all 2 x 2 are dirty again, so the same update call refills
    // them.
    EXPECT_EQ(grid.DirtyNodes(), 4);
    EXPECT_EQ(update(GridGLRect(0, 0, 2, 2)), 0);
    EXPECT_TRUE(grid.IsResourcesGPU());
}

TEST_F(TextureGridGL, ImageShapeTilesHandOutFilledNodesMeetingTheRegion)
{
    auto pyramid = CacheTest::makePyramid({chRed, chGreen, chBlue}, ChannelType_u8, ISize(300, 130), nullptr);
    // Local to the test, so its textures go before TearDown gives up the context.
    cGridImageTiles tiles;
    ASSERT_TRUE(tiles.InitCache(nullptr, *pyramid));
    ImageTilePlan plan;
    plan.level = 0;
    plan.visible = GridGLRect(0, 0, 300, 130);
    plan.nodeRange = GridGLRect(0, 0, 3, 2);
    plan.scale = DPoint(2, 2);
    // Screen position is image position x 2 plus (5, 7); the factors repeat plan.scale.
    plan.transform = DAffineTransform(2, 0, 0, 2, 5, 7);
    EXPECT_FALSE(tiles.UpdateTextures(plan));
    EXPECT_TRUE(tiles.CanPaint());
    EXPECT_EQ(tiles.TextureFormat(), tiles.Grid().TextureFmt());

    // Screen x 5..261 is column 0, 261..517 column 1; y 7..263 row 0.
    std::vector<TileNode> nodes;
    FPoint anchor;
    // The region lies inside column 1 (261..517) and row 0 (7..263), so one node is handed out,
    // and handing it out marks it Painted.
    tiles.PaintedNodes(Detail::tRegion<int>(GridGLRect(300, 10, 310, 20)), nodes, anchor);
    EXPECT_EQ(anchor, FPoint(5, 7));
    ASSERT_EQ(nodes.size(), 1u);
    // Corner 0 is the top left, 128 x 2 + 5 = 261; corner 2 the bottom right, (256 x 2 + 5, 128 x
    // 2 + 7).
    EXPECT_EQ(nodes[0].quad[0], FPoint(261, 7));
    EXPECT_EQ(nodes[0].quad[2], FPoint(517, 263));
    // Counted in texels, so it stays 128 although the node covers 256 screen pixels.
    EXPECT_EQ(nodes[0].used, ISize(128, 128));
    EXPECT_EQ(nodes[0].texture, tiles.Grid().Node(1, 0)->texture);
    EXPECT_TRUE(tiles.Grid().Node(1, 0)->flags & sGridNode::Painted);
    EXPECT_FALSE(tiles.Grid().Node(0, 0)->flags & sGridNode::Painted);

    // Unpainted nodes still ask for their area; a painted one does not.
    Detail::tRegion<int> background;
    // The rectangle is larger than the image on screen, so it cuts off no node's area.
    tiles.Grid().AddDirtyBackground(background, GridGLRect(0, 0, 2000, 2000));
    EXPECT_FALSE(background.intersects(GridGLRect(300, 10, 310, 20)));
    EXPECT_TRUE(background.intersects(GridGLRect(10, 10, 20, 20)));
}
