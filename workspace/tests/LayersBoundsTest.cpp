// The rectangles the layers offer the window's snapping, as a table of
// layer trees: hidden layers and groups, excluded layers and groups, mask
// clipping and the raster-size switch.
#include "workspace/WorkSpace.h"

#include "document/LayerCombiner.h"

#include <gtest/gtest.h>

#include <functional>

namespace Nuvel {
namespace Document {
namespace {

using DataStorage::Channel;
using DataStorage::ChannelSet;
using DataStorage::PixelPlane;
typedef LayersBounds::DRect RBounds;

// A raster layer with a plane of size at offset, opaque over area (plane
// coordinates), transparent elsewhere.
shared_ptr<Layer> rasterBounds(const ISize& size, const IPoint& at, const IRect& area)
{
    RasterLayer* layer = new RasterLayer;
    const ChannelSet rgba = ChannelSet::standardChannels(DataStorage::csRGB, true);
    PlanePtr plane(new PixelPlane(rgba, -1, size, PixelPlane::ProfilePtr()));
    const uint8_t zero = 0, full = 255;
    for (Channel c : rgba)
        plane.data()->channelReadWrite(c)->fillRect(IRect(0, 0, size.width, size.height), &zero);
    plane.data()->channelReadWrite(DataStorage::chAlpha)->fillRect(area, &full);
    layer->SetPlane(plane);
    layer->SetOffset(at);
    layer->SetBlendChannels(rgba);
    layer->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner));
    return shared_ptr<Layer>(layer);
}

struct BoundsDoc {
    shared_ptr<DocumentData> doc{new DocumentData};
    unsigned top = 0, group = 0, inner = 0, bottom = 0;
    BoundsDoc()
    {
        doc->SetSize(ISize(64, 48));
        doc->SetChannelSet(ChannelSet::standardChannels(DataStorage::csRGB, true));
        doc->SetChannelType(-1);
        // top: 20 x 10 plane at (5, 6), opaque over (2, 2)-(12, 8);
        // group holding inner: 8 x 8 plane at (40, 30), all opaque;
        // bottom: 64 x 48 at (0, 0), all opaque.
        shared_ptr<Layer> t = rasterBounds(ISize(20, 10), IPoint(5, 6), IRect(2, 2, 12, 8));
        shared_ptr<Layer> g(new LayerGroup);
        shared_ptr<Layer> i = rasterBounds(ISize(8, 8), IPoint(40, 30), IRect(0, 0, 8, 8));
        shared_ptr<Layer> b = rasterBounds(ISize(64, 48), IPoint(0, 0), IRect(0, 0, 64, 48));
        top = doc->internalAddLayer(t, 0, 0, imAfter);
        group = doc->internalAddLayer(g, 0, top, imAfter);
        inner = doc->internalAddLayer(i, group, 0, imAfter);
        bottom = doc->internalAddLayer(b, 0, group, imAfter);
    }
    Layer& layer(unsigned id) { return const_cast<Layer&>(*doc->GetLayer(id)); }
};

struct BoundsCase {
    const char* name;
    bool rasterSize;
    bool maskClipping;
    std::function<void(BoundsDoc&, ActiveLayers&)> setup;
    std::vector<RBounds> want;
};

TEST(LayersBoundsTable, RectanglesOfVisibleNotExcludedLayers)
{
    const RBounds topOpaque(7, 8, 17, 14), innerR(40, 30, 48, 38), whole(0, 0, 64, 48);
    const BoundsCase cases[] = {
        {"all", false, true, nullptr, {topOpaque, innerR, whole}},
        {"raster sizes", true, true, nullptr, {RBounds(5, 6, 25, 16), innerR, whole}},
        {"hidden layer", false, true, [](BoundsDoc& d, ActiveLayers&) { d.layer(d.top).SetCommonVisible(false); },
            {innerR, whole}},
        {"hidden group", false, true, [](BoundsDoc& d, ActiveLayers&) { d.layer(d.group).SetCommonVisible(false); },
            {topOpaque, whole}},
        {"excluded group", false, true, [](BoundsDoc& d, ActiveLayers& e) { e.layers = {d.group}; },
            {topOpaque, whole}},
        {"excluded layers", false, true, [](BoundsDoc& d, ActiveLayers& e) { e.layers = {d.top, d.bottom}; },
            {innerR}},
        {"mask cuts", false, true,
            [](BoundsDoc& d, ActiveLayers&) {
                ChannelPtr mask(new DataChannel(ISize(64, 48), -1));
                const uint8_t zero = 0, full = 255;
                mask.data()->fillRect(IRect(0, 0, 64, 48), &zero);
                mask.data()->fillRect(IRect(10, 0, 30, 12), &full);
                d.layer(d.top).SetMask(mask);
            },
            {RBounds(10, 8, 17, 12), innerR, whole}},
        {"mask ignored without clipping", false, false,
            [](BoundsDoc& d, ActiveLayers&) {
                ChannelPtr mask(new DataChannel(ISize(64, 48), -1));
                const uint8_t zero = 0, full = 255;
                mask.data()->fillRect(IRect(0, 0, 64, 48), &zero);
                mask.data()->fillRect(IRect(10, 0, 30, 12), &full);
                d.layer(d.top).SetMask(mask);
            },
            {topOpaque, innerR, whole}},
        {"empty mask drops the layer", false, true,
            [](BoundsDoc& d, ActiveLayers&) {
                ChannelPtr mask(new DataChannel(ISize(64, 48), -1));
                const uint8_t zero = 0;
                mask.data()->fillRect(IRect(0, 0, 64, 48), &zero);
                d.layer(d.top).SetMask(mask);
            },
            {innerR, whole}},
    };
    for (const BoundsCase& c : cases) {
        SCOPED_TRACE(c.name);
        BoundsDoc d;
        ActiveLayers excluded;
        if (c.setup)
            c.setup(d, excluded);
        LayersBounds visitor(c.rasterSize, c.maskClipping, excluded);
        d.doc->Root()->Accept(&visitor);
        ASSERT_EQ(visitor.rects.size(), c.want.size());
        for (size_t i = 0; i < c.want.size(); ++i)
            EXPECT_EQ(visitor.rects[i], c.want[i]) << i << ": " << visitor.rects[i].left << "," << visitor.rects[i].top
                                                   << "," << visitor.rects[i].right << "," << visitor.rects[i].bottom;
    }
}

// Without a window the view work is stored only.
TEST(ViewBindingUnbound, VisibleChannelsAndDrawModesWithoutAWindow)
{
    SmartPtr<WorkSpace> ws(new WorkSpace);
    BoundsDoc d;
    snapshots_t list;
    list.snapshots.push_back(SnapshotInfo{d.doc, QString()});
    ws->SetDocuments(list, QStringLiteral("Unbound"), true);
    EXPECT_EQ(ws->MasterViewport(), nullptr);
    EXPECT_EQ(ws->ShownExtraDrawMode(), 4);
    ChannelSet red;
    red.add(DataStorage::chRed);
    ws->SetVisibleChannels(red);
    EXPECT_TRUE(ws->VisibleChannels().has(DataStorage::chRed));
    EXPECT_TRUE(ws->VisibleChannels().has(DataStorage::chAlpha)) << "alpha is always visible";
    ws->SetDrawExtraMode_Mask(1);
    EXPECT_EQ(ws->DrawExtraMode_Mask(), 1);
    EXPECT_EQ(ws->ShownExtraDrawMode(), 4) << "nothing shown without a window";
    ws->ConnectSelectionPyramid();
    ws->SetFreezeNavigator(true);
    EXPECT_TRUE(ws->IsNavigatorFrozen()) << "the whole composite is kept without a navigator";
    ws->SetFreezeNavigator(false);
    EXPECT_FALSE(ws->IsNavigatorFrozen());
    ws->SnapLayersToImageWindow();
}

} // namespace
} // namespace Document
} // namespace Nuvel
