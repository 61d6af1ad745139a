/*
 * Exercises DocumentData as a tree of layers under a root group, plus a flat list of selections,
 * and checks how both hand out ids, insert items and refuse bad requests. Two tests cover
 * copy-on-write: copies of a document share everything until a caller detaches the path it wants
 * to write, from the root downwards. Id 0 never names an ordinary item here: as a parent it means
 * the root, as a result it means refusal, and as the active selection it means none. The last test
 * covers the snapshot list and the active layers kept with it.
 */
#include "document/DocumentData.h"
#include "document/VectorLayer.h"

#include "TestLayers.h"

#include <gtest/gtest.h>

using namespace Nuvel;
using namespace Nuvel::Document;
using namespace Nuvel::Document::Testing;

namespace {

// The returned pointer is the group's only owner. With the default id 0 the number is left for
// internalAddLayer to choose; trees built by hand with AddChild pass their own ids.
shared_ptr<Layer> newGroup(unsigned id = 0)
{
    LayerGroup* group = new LayerGroup;
    group->SetId(id);
    return shared_ptr<Layer>(group);
}

// Ids come out in stored order, so comparing the result checks positions as well as membership.
std::vector<unsigned> childIds(const LayerGroup& group)
{
    std::vector<unsigned> ids;
    for (const shared_ptr<Layer>& child : group.Children())
        ids.push_back(child->Id());
    return ids;
}

} // namespace

TEST(DocumentDataTest, NewDocumentDefaults)
{
    DocumentData document;
    EXPECT_EQ(document.objectName(), QStringLiteral("DocumentData"));
    EXPECT_EQ(document.ChannelSet(), rgba());
    EXPECT_EQ(document.ChannelType(), -1);
    EXPECT_EQ(document.Size(), ISize(0, 0));
    EXPECT_FALSE(document.GetMetaData());
    ASSERT_TRUE(document.Root());
    EXPECT_EQ(document.Root()->Id(), 0u);
    EXPECT_TRUE(document.Root()->Children().empty());
    EXPECT_TRUE(document.GetActiveLayers().layers.empty());
    EXPECT_TRUE(document.Selections().empty());
    EXPECT_EQ(document.ActiveSelection(), 0u);
}

TEST(DocumentDataTest, SetChannelSetDropsUserChannels)
{
    DocumentData document;
    DataStorage::ChannelSet set = rgba();
    // The extra channel is added to a set that already equals rgba(), so the comparison below
    // shows both that it was dropped and that the others stayed.
    set.add(DataStorage::chUser3);
    document.SetChannelSet(set);
    EXPECT_EQ(document.ChannelSet(), rgba());
}

TEST(DocumentDataTest, LayerIdsTakeTheSmallestFreeNumber)
{
    DocumentData document;
    for (int i = 0; i < 3; ++i) {
        shared_ptr<Layer> layer = makeRaster(ISize(4, 4), IRect());
        EXPECT_EQ(document.internalAddLayer(layer, 0, 0, 0), unsigned(i + 1));
    }
    // The first layer added became the active one, and the two added later did not take its place.
    EXPECT_EQ(document.GetActiveLayers().layers, std::vector<unsigned>({1}));
    // This leaves 1 and 3 in use. The next layer must fill the gap and get 2, not 4.
    document.rwRoot()->UnlinkChild(2);
    shared_ptr<Layer> again = makeRaster(ISize(4, 4), IRect());
    EXPECT_EQ(document.internalAddLayer(again, 0, 0, 0), 2u);

    shared_ptr<Layer> seven = makeRaster(ISize(4, 4), IRect());
    // An id set beforehand is kept if it is free: the layer stays 7 although 4 is the smallest
    // free number.
    seven->SetId(7);
    EXPECT_EQ(document.internalAddLayer(seven, 0, 0, 0), 7u);
    EXPECT_EQ(document.GetLayer(7).get(), seven.get());
    // The root has id 0, yet a lookup of 0 yields null and not the root.
    EXPECT_FALSE(document.GetLayer(0));
}

TEST(DocumentDataTest, MissingParentLeavesTheTreeUnchanged)
{
    DocumentData document;
    shared_ptr<Layer> layer = makeRaster(ISize(4, 4), IRect());
    // No layer has id 99. The result 0 reports the refusal, and callers have to check it because
    // nothing else signals that the layer was not added.
    EXPECT_EQ(document.internalAddLayer(layer, 99, 0, 0), 0u);
    EXPECT_TRUE(document.Root()->Children().empty());

    shared_ptr<Layer> raster = makeRaster(ISize(4, 4), IRect());
    unsigned rasterId = document.internalAddLayer(raster, 0, 0, 0);
    shared_ptr<Layer> child = makeRaster(ISize(4, 4), IRect());
    EXPECT_EQ(document.internalAddLayer(child, rasterId, 0, 0), 0u) << "a raster layer is no parent";
}

TEST(DocumentDataTest, ChildrenGoBeforeOrAfterTheirSibling)
{
    struct Case {
        unsigned sibling;
        int mode;
        std::vector<unsigned> expected;
    };
    // The group holds {5, 7} before each case. Mode 0 puts the new child before the sibling and
    // mode 1 after it: next to 7 that gives {5, 1, 7} or {5, 7, 1}. An unknown sibling (9) or none
    // (0) sends the child to the front, whatever the mode.
    const Case cases[] = {{7, 0, {5, 1, 7}}, {7, 1, {5, 7, 1}}, {9, 0, {1, 5, 7}}, {0, 1, {1, 5, 7}}};
    for (const Case& c : cases) {
        LayerGroup group;
        for (unsigned id : {7u, 5u}) {
            shared_ptr<Layer> layer = makeRaster(ISize(1, 1), IRect());
            layer->SetId(id);
            // Sibling 0 inserts at the front, so adding 7 and then 5 leaves the order 5, 7.
            group.AddChild(layer, 0, 0);
        }
        shared_ptr<Layer> added = makeRaster(ISize(1, 1), IRect());
        added->SetId(1);
        group.AddChild(added, c.sibling, c.mode);
        EXPECT_EQ(childIds(group), c.expected) << "sibling " << c.sibling << " mode " << c.mode;
    }
}

TEST(DocumentDataTest, CopiedStatesShareUnchangedLayers)
{
    DocumentData first;
    first.SetSize(ISize(256, 256));
    shared_ptr<Layer> group = newGroup();
    const unsigned groupId = first.internalAddLayer(group, 0, 0, 0);
    shared_ptr<Layer> inner = makeRaster(ISize(256, 256), IRect(0, 0, 256, 256));
    const unsigned innerId = first.internalAddLayer(inner, groupId, 0, 0);
    shared_ptr<Layer> other = makeRaster(ISize(256, 256), IRect(0, 0, 256, 256));
    const unsigned otherId = first.internalAddLayer(other, 0, 0, 0);
    // From here on the layers are reached only through the documents' trees.
    inner.reset();
    other.reset();
    group.reset();

    shared_ptr<DocumentData> a(new DocumentData(first));
    shared_ptr<DocumentData> b(new DocumentData(*a));
    EXPECT_EQ(a->Root().get(), b->Root().get());

    // Change one pixel of the nested layer through b.
    b->rwRoot().ExclusiveData();
    // Returns a reference to the pointer stored in b's tree, so detaching through it replaces the
    // layer inside b. The group on the way down is detached as well, as the checks below confirm;
    // a still sees its old group.
    shared_ptr<Layer>& target = b->rwRoot()->rwGetChild(innerId);
    target.ExclusiveData();
    // The raw pointer is taken only after ExclusiveData(), which may put a new object behind
    // target. One taken earlier could point at the layer that a still uses.
    RasterLayer* raster = static_cast<RasterLayer*>(target.get());
    PlanePtr& plane = raster->rwPlane();
    plane.exclusiveData();
    const uint8_t zero = 0;
    plane.data()->channelReadWrite(DataStorage::chRed)->fillRect(IRect(1, 1, 2, 2), &zero);
    const uint8_t half = 128;
    plane.data()->channelReadWrite(DataStorage::chRed)->fillRect(IRect(1, 1, 2, 2), &half);

    EXPECT_NE(a->Root().get(), b->Root().get());
    EXPECT_EQ(a->GetLayer(otherId).get(), b->GetLayer(otherId).get()) << "the untouched layer is shared";
    EXPECT_NE(a->GetLayer(groupId).get(), b->GetLayer(groupId).get()) << "the group on the path is copied";
    EXPECT_NE(a->GetLayer(innerId).get(), b->GetLayer(innerId).get());

    const PixelPlane& before = a->GetLayer(innerId)->RasterPlane();
    const PixelPlane& after = b->GetLayer(innerId)->RasterPlane();
    EXPECT_NE(&before, &after);
    EXPECT_EQ(before.channelReadOnly(DataStorage::chGreen), after.channelReadOnly(DataStorage::chGreen))
        << "unwritten channels are shared";
    const DataChannel* oldRed = before.channelReadOnly(DataStorage::chRed);
    const DataChannel* newRed = after.channelReadOnly(DataStorage::chRed);
    ASSERT_NE(oldRed, newRed);
    Detail::tRegion<int> differing;
    oldRed->fastAddDifferences(*newRed, differing);
    // Only pixel (1, 1) was written, but differences are reported in whole tiles, so the box is 64
    // by 64. The 256 by 256 channel has 16 such tiles, and the other 15 remain common to both
    // copies.
    EXPECT_EQ(differing.BoundsBox(), IRect(0, 0, 64, 64)) << "only the written tile is copied";
    EXPECT_EQ(sampleAt(*oldRed, 1, 1), 0);
    EXPECT_EQ(sampleAt(*newRed, 1, 1), 128);
}

TEST(DocumentDataTest, GroupNestingIsBounded)
{
    DocumentData document;
    unsigned parent = 0;
    for (int depth = 1; depth <= DocumentData::MaxGroupDepth; ++depth) {
        shared_ptr<Layer> group = newGroup();
        // Each new group becomes the parent of the next one, so the loop builds a single chain
        // that ends exactly at the permitted depth.
        parent = document.internalAddLayer(group, parent, 0, 0);
        ASSERT_NE(parent, 0u) << "depth " << depth;
    }
    shared_ptr<Layer> tooDeep = newGroup();
    EXPECT_EQ(document.internalAddLayer(tooDeep, parent, 0, 0), 0u);
    shared_ptr<Layer> leaf = makeRaster(ISize(1, 1), IRect());
    EXPECT_NE(document.internalAddLayer(leaf, parent, 0, 0), 0u) << "layers may sit in the deepest group";

    // A prebuilt subtree counts with its own depth.
    DocumentData other;
    shared_ptr<Layer> top = newGroup(1);
    LayerGroup* g = static_cast<LayerGroup*>(top.get());
    // The chain is top plus MaxGroupDepth groups below it, one level too many. Looking only at the
    // insertion point would let it pass, since top itself would sit at depth 1.
    for (int i = 0; i < DocumentData::MaxGroupDepth; ++i) {
        shared_ptr<Layer> next = newGroup(unsigned(i + 2));
        g->AddChild(next, 0, 0);
        // The raw pointer stays valid after next goes out of scope because the parent's child list
        // holds the group.
        g = static_cast<LayerGroup*>(next.get());
    }
    EXPECT_EQ(other.internalAddLayer(top, 0, 0, 0), 0u);
}

TEST(DocumentDataTest, SelectionIds)
{
    struct Case {
        std::vector<unsigned> ids;
        unsigned expected;
    };
    // The rule differs from that for layers: with only 5 in use the answer is 4, the number just
    // below the lowest id, and not 1. {2, 3} gives 1 in the same way, while {1, 3} fills the gap
    // with 2.
    const Case cases[] = {{{}, 1}, {{1}, 2}, {{5}, 4}, {{1, 3}, 2}, {{2, 3}, 1}};
    for (const Case& c : cases) {
        DocumentData document;
        for (unsigned id : c.ids) {
            shared_ptr<Selection> selection(new Selection);
            selection->SetId(id);
            document.AddSelection(selection, 0, 0);
        }
        EXPECT_EQ(document.MakeSelectionId(), c.expected);
    }
}

TEST(DocumentDataTest, SelectionsAreInsertedUnlinkedAndFound)
{
    DocumentData document;
    for (int i = 0; i < 3; ++i) {
        shared_ptr<Selection> selection(new Selection);
        document.AddSelection(selection, 0, 0); // each goes to the front
    }
    ASSERT_EQ(document.Selections().size(), 3u);
    const unsigned third = document.Selections()[2]->Id();
    shared_ptr<Selection> added(new Selection);
    added->SetId(40);
    // Mode 1 places the selection after its sibling. The sibling is the last of three, so the new
    // one lands at index 3.
    document.AddSelection(added, third, 1);
    EXPECT_EQ(document.Selections()[3]->Id(), 40u);

    document.SetActiveSelection(40);
    EXPECT_EQ(document.ActiveSelection(), 40u);
    // An id that no selection has is ignored, and the previous choice stays active.
    document.SetActiveSelection(99);
    EXPECT_EQ(document.ActiveSelection(), 40u);
    EXPECT_EQ(document.GetSelection(40, false).get(), added.get());
    EXPECT_FALSE(document.GetSelection(40, true)) << "no raster";
    EXPECT_TRUE(document.UnlinkSelection(40));
    // Unlinking does not reset the active id. It can therefore name a selection that
    // GetSelection() no longer finds, and code that looks it up has to expect null.
    EXPECT_EQ(document.ActiveSelection(), 40u);
    EXPECT_FALSE(document.GetSelection(40, false));
    EXPECT_FALSE(document.UnlinkSelection(40));

    // Id 0 deselects.
    document.SetActiveSelection(third);
    EXPECT_EQ(document.ActiveSelection(), third);
    document.SetActiveSelection(0);
    EXPECT_EQ(document.ActiveSelection(), 0u);
}

TEST(DocumentDataTest, CopySharesRootUntilMadeExclusive)
{
    shared_ptr<DocumentData> first(new DocumentData);
    // A raw pointer, so that the test itself adds nothing to the reference counts it checks.
    LayerGroup* root = first->Root().get();
    EXPECT_EQ(root->refCount(), 1u);
    shared_ptr<DocumentData> copy(static_cast<DocumentData*>(first->Clone()));
    EXPECT_EQ(root->refCount(), 2u);
    copy->rwRoot().ExclusiveData();
    EXPECT_NE(copy->Root().get(), root);
    EXPECT_EQ(first->Root().get(), root);
    // Detaching the copy gave up its reference to the old root, which takes the count from 2 back
    // to 1.
    EXPECT_EQ(root->refCount(), 1u);
}

TEST(DocumentDataTest, SnapshotActiveLayers)
{
    SnapshotInfo info;
    // Without a document the active layers read as empty, so a default SnapshotInfo can be
    // queried.
    EXPECT_TRUE(info.GetActiveLayers().layers.empty());
    info.document.reset(new DocumentData);
    ActiveLayers active;
    active.SetActiveEffect(3, 1);
    info.SetActiveLayers(active);
    EXPECT_EQ(info.GetActiveLayers(), active);
    snapshots_t a, b;
    a.snapshots.push_back(info);
    a.current = 0;
    a.swap(b);
    EXPECT_EQ(b.current, 0);
    // The value comes from the default-constructed b: -1 means that no snapshot is current. The
    // swap has to move the index together with the list, or it would refer to the wrong entries.
    EXPECT_EQ(a.current, -1);
    EXPECT_EQ(b.snapshots.size(), 1u);
}
