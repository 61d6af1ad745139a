/*
 * Checks the layer kinds on their own and inside groups: visibility, cached opacity bounds, masks,
 * thumbnails, effects, cloning and the adjustments an AdjustLayer carries. Layers are built with
 * the helpers from TestLayers.h, which take a size, the opaque rectangle and in places an offset.
 * Rectangles are half-open, so (10, 10, 20, 20) covers 10 by 10 pixels. Many expected values
 * follow from that arithmetic, and the bounds are derived from alpha, which makes the opaque
 * rectangle the input that matters.
 */
#include "document/AdjustLayer.h"
#include "document/DocumentData.h"
#include "document/VectorLayer.h"

#include "TestLayers.h"

#include <QMenu>

#include <gtest/gtest.h>

using namespace Nuvel;
using namespace Nuvel::Document;
using namespace Nuvel::Document::Testing;

namespace {

// An effect whose priority is picked by the test, so that counting by priority can be checked
// without real effects.
class TestEffect : public LayerEffect {
public:
    explicit TestEffect(ePriority p) : priority(p) {}
    TestEffect(const TestEffect&) = default;
    Scriptable* Clone() const override { return new TestEffect(*this); }
    ePriority Priority() const override { return priority; }
    void RescaleParameters(float) override {}
    shared_ptr<LayerCombiner> ResultCombiner() const override { return combiner; }
    shared_ptr<LayerCombiner>& rwResultCombiner() override { return combiner; }
    int GetLayerEffectType() const override { return 0; }
    ePriority priority;
    shared_ptr<LayerCombiner> combiner;
};

} // namespace

TEST(LayerTest, VisibilityNeedsBlendChannels)
{
    RasterLayer layer;
    EXPECT_EQ(uint32_t(layer.State()), 0x2Bu);
    // Two conditions must both hold: the layer needs blend channels, which a new one lacks, and
    // its common visibility must be on.
    EXPECT_FALSE(layer.IsVisible());
    layer.SetBlendChannels(rgba());
    EXPECT_TRUE(layer.IsVisible());
    layer.SetCommonVisible(false);
    EXPECT_FALSE(layer.IsVisible());
}

TEST(LayerTest, OpacityBoundsFollowChangedAreas)
{
    struct Case {
        const char* name;
        IRect change;
        IRect opaqueInChange;
        IRect expected;
        bool staleAfter;
    };
    // All cases start with the box (10, 10, 50, 50). A change inside it leaves it alone, and an
    // overlapping one extends it to 70. A separate change with nothing opaque keeps the box but
    // marks it stale. A separate one with opaque pixels adds just those, so the box ends at 105
    // and not at 110.
    const Case cases[] = {
        {"inside", IRect(20, 20, 30, 30), IRect(20, 20, 30, 30), IRect(10, 10, 50, 50), false},
        {"overlapping", IRect(40, 40, 70, 70), IRect(40, 40, 70, 70), IRect(10, 10, 70, 70), false},
        {"disjointEmpty", IRect(100, 100, 110, 110), IRect(), IRect(10, 10, 50, 50), true},
        {"disjointOpaque", IRect(100, 100, 110, 110), IRect(100, 100, 105, 105), IRect(10, 10, 105, 105), false},
    };
    for (const Case& c : cases) {
        RasterLayer layer;
        layer.SetPlane(makePlane(ISize(128, 128), IRect(10, 10, 50, 50)));
        // This call also fills the cache, which DoOpacityBounds() then adjusts for the changed
        // area.
        EXPECT_EQ(layer.OpacityBounds(), IRect(10, 10, 50, 50));
        PlanePtr& plane = layer.rwPlane();
        // The plane is detached before it is written, so that other holders of it do not see the
        // change.
        plane.exclusiveData();
        const uint8_t full = 255;
        if (!c.opaqueInChange.isEmpty())
            plane.data()->channelReadWrite(DataStorage::chAlpha)->fillRect(c.opaqueInChange, &full);
        layer.DoOpacityBounds(&c.change);
        // The cached value is read directly, to see what DoOpacityBounds() left there along with
        // the stale flag.
        EXPECT_EQ(layer.CachedOpacityBounds(), c.expected) << c.name;
        EXPECT_EQ(bool(layer.State() & lsBoundsStale), c.staleAfter) << c.name;
    }
}

TEST(LayerTest, MaskAndPlaneSmallerThanOneSampleAreDropped)
{
    RasterLayer layer;
    // With a width of 0 the channel has no samples, and the layer ends up without a mask.
    layer.SetMask(makeChannel(ISize(0, 10), IRect()));
    EXPECT_FALSE(layer.Mask());
    layer.UpdateThumbnail(QImage(10, 10, QImage::Format_RGB32), true, QStringLiteral("t"));
    QImage image;
    // A mask thumbnail was handed in just before, but without a mask there is none to return, and
    // the image stays null.
    EXPECT_FALSE(layer.GetThumbnail(image, true, 64));
    EXPECT_TRUE(image.isNull());

    layer.SetPlane(PlanePtr(new PixelPlane(rgba(), -1, ISize(0, 10), PixelPlane::ProfilePtr())));
    EXPECT_FALSE(layer.Plane());
    // Plane() is null here, while RasterPlane() still returns a plane of size 0 by 0, so callers
    // can use it without a check.
    EXPECT_EQ(layer.RasterPlane().size(), ISize(0, 0));
    EXPECT_TRUE(layer.OpacityBounds().isEmpty());
    EXPECT_TRUE(layer.GetXForm(true).IsEmpty());
}

TEST(LayerTest, PlaneWithoutAlphaHasNoBounds)
{
    RasterLayer layer;
    layer.SetPlane(PlanePtr(new PixelPlane(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, false), -1,
                                           ISize(10, 10), PixelPlane::ProfilePtr())));
    // Bounds come from the alpha channel. Without one they are empty even though the plane has 10
    // by 10 pixels.
    EXPECT_TRUE(layer.OpacityBounds().isEmpty());
    EXPECT_TRUE(layer.GetXForm(false).IsEmpty());
}

TEST(LayerTest, TransformStateCoversTheWholeRaster)
{
    shared_ptr<Layer> layer = makeRaster(ISize(100, 50), IRect(10, 10, 20, 20), IPoint(7, 8));
    sDocXForm withOffset = layer->GetXForm(true);
    // Only (10, 10, 20, 20) is opaque, but the contents span all 100 by 50 pixels. The offset (7,
    // 8) moves them, giving 107 and 58 as the far edges.
    EXPECT_EQ(withOffset.contents, IRect(7, 8, 107, 58));
    EXPECT_EQ(layer->GetXForm(false).contents, IRect(0, 0, 100, 50));
    shared_ptr<Layer> clear = makeRaster(ISize(100, 50), IRect());
    // A raster with no opaque pixel has nothing to transform and gives an empty state, whatever
    // its size.
    EXPECT_TRUE(clear->GetXForm(true).IsEmpty());
}

TEST(LayerTest, TranslateKeepsCachedBounds)
{
    LayerGroup group;
    group.Translate(IPoint(3, 4), ISize(10, 10), XFormStrategy());
    EXPECT_EQ(group.Offset(), IPoint(3, 4));
    // Translating a group changes its offset and not its contents, so the cached bounds need no
    // new computation.
    EXPECT_FALSE(group.State() & lsBoundsStale);
}

TEST(LayerTest, EffectsAreInsertedByIndex)
{
    RasterLayer layer;
    shared_ptr<LayerEffect> a(new TestEffect(LayerEffect::eUnder));
    shared_ptr<LayerEffect> b(new TestEffect(LayerEffect::eOver));
    shared_ptr<LayerEffect> c(new TestEffect(LayerEffect::eOver));
    shared_ptr<LayerEffect> d(new TestEffect(LayerEffect::eTop));
    // An index of -1 or one past the end appends, and others insert at that place. The list grows
    // as a, then a b, then c a b, then c a b d, with 99 ending up as 3.
    EXPECT_EQ(layer.AddEffect(a, -1), 0);
    EXPECT_EQ(layer.AddEffect(b, 1), 1);
    EXPECT_EQ(layer.AddEffect(c, 0), 0);
    EXPECT_EQ(layer.AddEffect(d, 99), 3);
    EXPECT_EQ(layer.IndexOfEffect(c), 0);
    // Effects are found by identity: a new object with the same priority as d is not in the list.
    EXPECT_EQ(layer.IndexOfEffect(shared_ptr<LayerEffect>(new TestEffect(LayerEffect::eTop))), -1);
    EXPECT_EQ(layer.EffectsCount(LayerEffect::eAll), 4);
    EXPECT_EQ(layer.EffectsCount(LayerEffect::eOver), 2);

    RasterLayer copy(layer);
    EXPECT_EQ(copy.Effects()[0].get(), layer.Effects()[0].get()) << "effects are shared, not copied";
}

TEST(LayerTest, ThumbnailsAreReducedAndCachedBySize)
{
    RasterLayer layer;
    layer.UpdateThumbnail(QImage(1000, 500, QImage::Format_RGB32), false, QStringLiteral("tag"));
    QImage image;
    ASSERT_TRUE(layer.GetThumbnail(image, false, -1));
    // The longer side is limited to 256, so 1000 by 500 becomes 256 by 128. A size of -1 asks for
    // this stored image.
    EXPECT_EQ(image.size(), QSize(256, 128));
    ASSERT_TRUE(layer.GetThumbnail(image, false, 64));
    EXPECT_EQ(image.size(), QSize(64, 32));
    EXPECT_EQ(image.text(QStringLiteral("Thumbnail")), QStringLiteral("tag"));
    QImage again;
    layer.GetThumbnail(again, false, 64);
    // Equal cache keys mean that both images share the same data, so the second request was served
    // from the cache and not scaled again.
    EXPECT_EQ(again.cacheKey(), image.cacheKey());
    EXPECT_EQ(layer.GetThumbnailTag(false), QStringLiteral("tag"));
}

TEST(LayerTest, ApplyMaskMultipliesAlpha)
{
    shared_ptr<Layer> layer = makeRaster(ISize(100, 100), IRect(0, 0, 100, 100));
    // The mask covers only the left half of the layer. Pixels beyond its edge count as masked out,
    // so alpha at x = 75 becomes 0 and the bounds shrink to a width of 50.
    layer->SetMask(makeChannel(ISize(50, 100), IRect(0, 0, 50, 100)));
    layer->ApplyMask();
    const DataChannel& alpha = *layer->RasterPlane().channelReadOnly(DataStorage::chAlpha);
    EXPECT_EQ(sampleAt(alpha, 10, 10), 255);
    EXPECT_EQ(sampleAt(alpha, 75, 10), 0);
    EXPECT_EQ(layer->OpacityBounds(), IRect(0, 0, 50, 100));
}

TEST(LayerTest, GroupBoundsAndCounts)
{
    LayerGroup group;
    shared_ptr<Layer> a = makeRaster(ISize(10, 10), IRect(0, 0, 10, 10), IPoint(5, 5));
    a->SetId(1);
    shared_ptr<Layer> b = makeRaster(ISize(4, 4), IRect(0, 0, 4, 4), IPoint(100, 0));
    b->SetId(2);
    shared_ptr<Layer> hidden = makeRaster(ISize(4, 4), IRect(0, 0, 4, 4), IPoint(-50, -50));
    hidden->SetId(3);
    hidden->SetCommonVisible(false);
    group.AddChild(a, 0, 0);
    group.AddChild(b, 0, 0);
    group.AddChild(hidden, 0, 0);
    // Child a covers (5, 5, 15, 15) and b covers (100, 0, 104, 4); their union is (5, 0, 104, 15).
    // The hidden child at -50 is left out.
    EXPECT_EQ(group.ChildrenOpacityBounds(), IRect(5, 0, 104, 15));
    group.SetOffset(IPoint(5, 5));
    // The result is relative to the group's own offset, so (5, 5) is subtracted from each corner.
    EXPECT_EQ(group.ChildrenOpacityBounds(), IRect(0, -5, 99, 10));
    // A group has no pixels of its own, so its own bounds stay empty. Code that needs the extent
    // of the children must ask for ChildrenOpacityBounds().
    EXPECT_TRUE(group.OpacityBounds().isEmpty());
    EXPECT_TRUE(group.GetXForm(true).IsEmpty());

    LayerGroup outer;
    shared_ptr<Layer> inner(new LayerGroup);
    inner->SetId(4);
    outer.AddChild(inner, 0, 0);
    EXPECT_FALSE(outer.HasManyLayers());
    // inner is the same object that outer holds, so the raster shows up inside outer. Nested
    // layers count: the inner group alone is one layer, and with the raster there are two.
    static_cast<LayerGroup*>(inner.get())->AddChild(makeRaster(ISize(1, 1), IRect()), 0, 0);
    EXPECT_TRUE(outer.HasManyLayers());
    LayerGroup single;
    single.AddChild(makeRaster(ISize(1, 1), IRect()), 0, 0);
    EXPECT_FALSE(single.HasManyLayers());

    LayerGroup visible;
    visible.SetBlendChannels(rgba());
    shared_ptr<Layer> off = makeRaster(ISize(1, 1), IRect());
    off->SetCommonVisible(false);
    visible.AddChild(off, 0, 0);
    // Having blend channels is not enough for a group whose only child is hidden.
    EXPECT_FALSE(visible.IsVisible());
}

TEST(LayerTest, KindsAndCapabilities)
{
    struct Case {
        shared_ptr<Layer> layer;
        eLayerType type;
        uint32_t caps;
        const char* name;
    };
    const Case cases[] = {{shared_ptr<Layer>(new LayerGroup), ltGroup, 0, "LayerGroup"},
                          {shared_ptr<Layer>(new RasterLayer), ltRaster, 0xB, "RasterLayer"},
                          {shared_ptr<Layer>(new VectorLayer), ltVector, 0x6, "VectorLayer"},
                          {shared_ptr<Layer>(new AdjustLayer), ltAdjust, 0, "AdjustLayer"}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.layer->LayerType(), c.type);
        EXPECT_EQ(uint32_t(c.layer->LayerCaps()), c.caps);
        EXPECT_EQ(c.layer->objectName(), QString::fromLatin1(c.name));
        EXPECT_TRUE(c.layer->OpacityBounds().isEmpty());
        std::unique_ptr<Scriptable> clone(c.layer->Clone());
        // Cloning through the base pointer must give the same concrete class. className() includes
        // the namespaces, unlike objectName().
        EXPECT_EQ(QString::fromLatin1(clone->metaObject()->className()),
                  QStringLiteral("Nuvel::Document::") + QString::fromLatin1(c.name));
    }
}

TEST(LayerTest, AdjustLayerSharesItsAdjustment)
{
    AdjustLayer layer;
    layer.SetAdjustment(shared_ptr<Adjustment>(new Adjustment_Invert));
    std::unique_ptr<AdjustLayer> copy(static_cast<AdjustLayer*>(layer.Clone()));
    // Cloning copies the pointer and not the adjustment, so both layers refer to one object.
    EXPECT_EQ(copy->GetAdjustment().get(), layer.GetAdjustment().get());
    EXPECT_EQ(layer.MakePropertyUI(nullptr), nullptr);
    layer.Translate(IPoint(5, 5), ISize(10, 10), XFormStrategy());
    // An adjustment layer ignores Translate(), and its offset stays at the origin.
    EXPECT_EQ(layer.Offset(), IPoint(0, 0));
    EXPECT_EQ(layer.GetAdjustment()->Name(), QStringLiteral("Invert"));
    EXPECT_EQ(layer.GetAdjustment()->IconName(), QStringLiteral("adjustment/Invert"));
}

TEST(LayerTest, AdjustmentMenu)
{
    QMenu menu;
    menu.addAction(QStringLiteral("old"));
    Adjustment::Fill(&menu);
    const QList<QAction*> actions = menu.actions();
    ASSERT_EQ(actions.size(), 10);
    // The kind number that each action carries, in menu order, with -1 for a separator. Eight
    // kinds and two separators make ten entries.
    const int kinds[] = {0, 1, 3, -1, 4, 2, -1, 5, 6, 7};
    for (int i = 0; i < 10; ++i) {
        if (kinds[i] < 0) {
            EXPECT_TRUE(actions[i]->isSeparator());
            continue;
        }
        EXPECT_EQ(actions[i]->data().toInt(), kinds[i]);
        // Only kind 5, Invert, can be chosen. It sits at index 7, because menu positions and kind
        // numbers differ.
        EXPECT_EQ(actions[i]->isEnabled(), kinds[i] == 5);
    }
    EXPECT_EQ(actions[7]->text(), QStringLiteral("Invert"));
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Levels..."));
    actions[0]->setText(QStringLiteral("x"));
    QAction* foreign = menu.addAction(QStringLiteral("foreign"));
    // 42 is not one of the kinds 0 to 7, so Retranslate() must leave this action's text alone.
    foreign->setData(42);
    Adjustment::Retranslate(&menu);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Levels..."));
    EXPECT_EQ(foreign->text(), QStringLiteral("foreign"));
}

TEST(LayerTest, InvertChangesOnlyDirtyColour)
{
    PlanePtr plane = makePlane(ISize(100, 100), IRect(0, 0, 100, 100));
    const uint8_t v = 200;
    for (DataStorage::Channel c : {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue})
        plane.data()->channelReadWrite(c)->fillRect(IRect(0, 0, 100, 100), &v);
    DataStorage::ChannelsDirty dirty;
    // The dirty area names all four channels, but only colour may be inverted: alpha stays 255.
    dirty.Include(rgba(), IRect(0, 0, 10, 10));
    Scriptable::BufferMgr buffers;
    Adjustment_Invert().Apply(dirty, *plane.data(), buffers, nullptr);
    // Inside the dirty area 200 becomes 255 - 200 = 55. The pixel at (50, 50) lies outside it and
    // keeps 200.
    EXPECT_EQ(sampleAt(*plane->channelReadOnly(DataStorage::chRed), 5, 5), 55);
    EXPECT_EQ(sampleAt(*plane->channelReadOnly(DataStorage::chBlue), 5, 5), 55);
    EXPECT_EQ(sampleAt(*plane->channelReadOnly(DataStorage::chRed), 50, 50), 200);
    EXPECT_EQ(sampleAt(*plane->channelReadOnly(DataStorage::chAlpha), 5, 5), 255);
}
