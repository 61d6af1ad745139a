/*
 * Checks questions asked of a document's layer tree: parents, inherited locks, visibility, active
 * layers and thumbnails, along with the clipping of a selection. Most tests build the same small
 * tree and address its layers by id. Ids that are not in the tree are tried as well, since callers
 * rely on a defined answer for them.
 */
#include "document/DocumentData.h"

#include "TestLayers.h"

#include <gtest/gtest.h>

using namespace Nuvel;
using namespace Nuvel::Document;
using namespace Nuvel::Document::Testing;

namespace {

// root > A (1) > B (2) > L (3); M (4) at the top level.
struct Tree {
    DocumentData document;
    Tree()
    {
        // Ids are not passed in but follow the order of adding, and the second argument names the
        // parent, with 0 for the root. Reordering these calls would change the ids used throughout
        // the tests.
        shared_ptr<Layer> a(new LayerGroup);
        document.internalAddLayer(a, 0, 0, 0);
        shared_ptr<Layer> b(new LayerGroup);
        document.internalAddLayer(b, 1, 0, 0);
        shared_ptr<Layer> l = makeRaster(ISize(1, 1), IRect());
        document.internalAddLayer(l, 2, 0, 0);
        shared_ptr<Layer> m = makeRaster(ISize(1, 1), IRect());
        document.internalAddLayer(m, 0, 0, 0);
    }
    // Finds layers at any depth. The id must exist, because callers use the pointer unchecked; the
    // tree keeps ownership.
    Layer* layer(unsigned id) { return document.rwRoot()->rwGetChild(id).get(); }
};

} // namespace

TEST(QueriesTest, ParentsAndPaths)
{
    Tree t;
    std::vector<unsigned> path;
    // The flag selects the order: true goes from the nearest parent upward, false from the top
    // down. Neither the layer nor the root is listed, so a top-level layer gives an empty path.
    t.document.GetPathToLayer(3, path, true);
    EXPECT_EQ(path, std::vector<unsigned>({2, 1}));
    t.document.GetPathToLayer(3, path, false);
    EXPECT_EQ(path, std::vector<unsigned>({1, 2}));
    t.document.GetPathToLayer(4, path, true);
    EXPECT_TRUE(path.empty());
    std::vector<const LayerGroup*> groups;
    t.document.GetParentsToLayer(3, groups, true);
    // Unlike the id path, this list includes the root, as its last entry here.
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0]->Id(), 2u);
    EXPECT_EQ(groups[2], t.document.Root().get());
    EXPECT_EQ(t.document.GetParentGroup(3)->Id(), 2u);
    EXPECT_EQ(t.document.GetParentGroup(1).get(), t.document.Root().get());
    EXPECT_FALSE(t.document.GetParentGroup(0));
    EXPECT_FALSE(t.document.GetParentGroup(99));
}

TEST(QueriesTest, LocksAndVisibility)
{
    Tree t;
    t.layer(1)->SetLayerLocks(LayerLocks(llPixels));
    t.layer(2)->SetLayerLocks(LayerLocks(llPosition));
    t.layer(3)->SetLayerLocks(LayerLocks(llTransparency));
    // The root's locks must not be inherited: the expected 3 combines those of groups 1 and 2
    // alone, and the layer's own 4 makes the total 7.
    t.document.rwRoot()->SetLayerLocks(LayerLocks(llAll));
    LayerLocks inherited, own;
    const LayerGroup* parent = t.document.DetailLayerLocks(3, inherited, own);
    EXPECT_EQ(uint32_t(inherited), 3u);
    EXPECT_EQ(uint32_t(own), 4u);
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->Id(), 2u);
    EXPECT_EQ(uint32_t(t.document.TotalLayerLocks(3)), 7u);
    // An unknown layer reports 16 rather than 0, so it does not look unlocked.
    EXPECT_EQ(uint32_t(t.document.TotalLayerLocks(99)), 16u);

    EXPECT_TRUE(t.document.IsLayerVisible(3));
    t.document.rwRoot()->SetCommonVisible(false);
    EXPECT_TRUE(t.document.IsLayerVisible(3)) << "the root never hides";
    t.layer(1)->SetCommonVisible(false);
    EXPECT_FALSE(t.document.IsLayerVisible(3));
    EXPECT_FALSE(t.document.IsLayerVisible(99));
}

TEST(QueriesTest, NormalizeActiveLayers)
{
    Tree t;
    struct Case {
        std::vector<unsigned> active;
        unsigned keep;
        bool effects;
        std::vector<unsigned> expected;
        bool effectsAfter;
    };
    // A layer and its ancestor cannot both stay active. Normally the ancestor wins, so {3, 1}
    // becomes {1}, but keeping 3 drops 1 instead. Effects stay active for a single layer and are
    // switched off for two.
    const Case cases[] = {{{3, 1}, 0, false, {1}, false},
                          {{3, 1}, 3, false, {3}, false},
                          {{3}, 0, true, {3}, true},
                          {{3, 4}, 0, true, {3, 4}, false}};
    for (const Case& c : cases) {
        ActiveLayers active;
        active.layers = c.active;
        active.effects = c.effects;
        if (c.effects)
            active.effectIndices = {0};
        t.document.NormalizeActiveLayers(active, c.keep);
        EXPECT_EQ(active.layers, c.expected);
        EXPECT_EQ(active.effects, c.effectsAfter);
    }
    ActiveLayers a;
    // Index -1 activates the effects as a whole, without choosing one.
    a.SetActiveEffect(3, -1);
    EXPECT_EQ(a.layers, std::vector<unsigned>({3}));
    EXPECT_TRUE(a.effects);
    EXPECT_TRUE(a.effectIndices.empty());
    // Layer 0 clears the selection, and the indices passed with it do not turn effects on.
    a.SetActiveEffects(0, {1, 2});
    EXPECT_TRUE(a.layers.empty());
    EXPECT_FALSE(a.effects);
}

TEST(QueriesTest, ThumbnailsAreRoutedWithTags)
{
    Tree t;
    shared_ptr<Selection> selection(new Selection);
    const unsigned id = t.document.AddSelection(selection, 0, 0);
    t.document.UpdateThumbnail(ttSelection, id, QImage(8, 8, QImage::Format_RGB32), QString());
    // An empty tag makes the document generate one from the selection; a tag passed in is stored
    // as given.
    EXPECT_EQ(t.document.GetThumbnailTag(ttSelection, id), genThumbnailTag(&t.document, selection.get()));
    t.document.UpdateThumbnail(ttLayer, 3, QImage(8, 8, QImage::Format_RGB32), QStringLiteral("given"));
    QImage image;
    EXPECT_TRUE(t.document.GetThumbnail(ttLayer, 3, image, -1));
    EXPECT_EQ(t.document.GetThumbnailTag(ttLayer, 3), QStringLiteral("given"));
    EXPECT_FALSE(t.document.GetThumbnail(ttLayer, 99, image, -1));
}

TEST(QueriesTest, SelectionBoundsAndClipping)
{
    Selection selection;
    EXPECT_EQ(selection.Flags(), 2u);
    EXPECT_TRUE(selection.OpacityBounds().isEmpty());
    // A raster with no width holds no pixels and is dropped rather than kept.
    selection.SetRaster(makeChannel(ISize(0, 10), IRect()));
    EXPECT_FALSE(selection.Raster());
    selection.SetRaster(makeChannel(ISize(100, 100), IRect(10, 5, 20, 10)));
    EXPECT_EQ(selection.OpacityBounds(), IRect(10, 5, 20, 10));
    EXPECT_EQ(selection.Flags() & 6u, 0u);
    // The offset moves the opaque area from (10, 5, 20, 10) to (110, 105, 120, 110), which the
    // rectangles below are clipped against.
    selection.SetOffset(IPoint(100, 100));
    IRect inside(112, 106, 115, 108);
    // The result is 0 for a rectangle wholly inside, which stays unchanged, 2 for a partial
    // overlap, which is cut down in place, and 1 for no overlap.
    EXPECT_EQ(selection.IntersectClipping(inside, false), 0);
    EXPECT_EQ(inside, IRect(112, 106, 115, 108));
    IRect overlap(105, 100, 115, 108);
    EXPECT_EQ(selection.IntersectClipping(overlap, false), 2);
    EXPECT_EQ(overlap, IRect(110, 105, 115, 108));
    IRect outside(0, 0, 50, 50);
    EXPECT_EQ(selection.IntersectClipping(outside, false), 1);
}
