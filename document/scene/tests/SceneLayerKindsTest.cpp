// Artistic and text layers in the scene graph: their nodes' kinds and the
// composite of a document holding both over a raster background.
#include "SceneFixture.h"

#include "document/ArtisticLayer.h"
#include "document/TextLayer.h"
#include "document/scene/BuildSceneGraph.h"

#include <QColor>

#include <gtest/gtest.h>

namespace Nuvel {
namespace Document {
namespace SceneTesting {
namespace {

constexpr int kKindsW = 128, kKindsH = 96;

// An artistic layer covering the document with a plain background of
// colour over the left half (the right half without background).
shared_ptr<Layer> makeArtisticKind(QColor colour, float opacity)
{
    ArtisticLayer* layer = new ArtisticLayer;
    ArtisticLayer::HolderPtr holder(new ArtisticLayer::sDataHolder);
    ArtisticLayer::sDataHolder& h = *holder.data();
    h.raster = PixelPlane(rgba(), -1, ISize(kKindsW, kKindsH), PixelPlane::ProfilePtr());
    h.flags = ArtisticLayer::BackgroundOn;
    h.transition = 1.f;
    h.color1 = DataStorage::ColorExchange(colour);
    h.backgroundOpacity = opacity;
    h.UpdateRasterPlane(IRect(0, 0, kKindsW / 2, kKindsH));
    layer->SetDataHolder(holder);
    layer->SetBlendChannels(rgba());
    layer->SetCombiner(makeCombiner(LayerCombiner::Normal));
    return shared_ptr<Layer>(layer);
}

// A text layer in a fixed box at offset: one line of black text.
shared_ptr<Layer> makeTextKind(const IPoint& offset)
{
    TextLayer* layer = new TextLayer;
    TextLayer::HolderPtr holder(new TextLayer::sDataHolder);
    TextLayer::sDataHolder& h = *holder.data();
    h.SetDPI(::Nuvel::Detail::PointT<double>(72, 72));
    h.text->setHtml(QStringLiteral("<p style=\"font-size:20px\">IIII</p>"));
    h.boxWidth = 60;
    h.boxHeight = 30;
    h.UpdateAntialias();
    h.UpdateRasterPlane(::Nuvel::Detail::tRegion<int>(), ISize(kKindsW, kKindsH),
                        QAbstractTextDocumentLayout::PaintContext());
    layer->SetDataHolder(holder);
    layer->SetOffset(offset);
    layer->SetBlendChannels(rgba());
    layer->SetCombiner(makeCombiner(LayerCombiner::Normal));
    return shared_ptr<Layer>(layer);
}

TEST(SceneLayerKinds, TreeBuildingGivesEachKindItsNode)
{
    auto doc = makeDocument(ISize(kKindsW, kKindsH));
    const unsigned bottom = addOnTop(*doc, makeArtisticKind(QColor(255, 0, 0), 1.f));
    const unsigned top = addOnTop(*doc, makeTextKind(IPoint(0, 0)));
    std::vector<SmartPtr<Detail::cBaseNodeSG>> nodes;
    {
        Detail::BuildSceneGraph visitor(nodes);
        doc->Root()->Accept(&visitor);
    }
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0]->layerId, bottom);
    EXPECT_EQ(nodes[0]->kind, Detail::nkArtistic);
    EXPECT_EQ(nodes[0]->kind, 3);
    EXPECT_NE(dynamic_cast<Detail::cArtisticLayerSG*>(nodes[0].get()), nullptr);
    EXPECT_EQ(nodes[1]->layerId, top);
    EXPECT_EQ(nodes[1]->kind, Detail::nkText);
    EXPECT_EQ(nodes[1]->kind, 4);
    EXPECT_NE(dynamic_cast<Detail::cTextLayerSG*>(nodes[1].get()), nullptr);
}

TEST(SceneLayerKinds, CompositeOfArtisticAndTextLayers)
{
    auto doc = makeDocument(ISize(kKindsW, kKindsH));
    addOnTop(*doc, makeRaster(ISize(kKindsW, kKindsH), IRect(0, 0, kKindsW, kKindsH), Rgba{ 0, 0, 255, 255 }));
    addOnTop(*doc, makeArtisticKind(QColor(255, 0, 0), 0.5f));
    addOnTop(*doc, makeTextKind(IPoint(64, 48)));
    TestGraph g;
    g.build(doc);
    const PixelPlane& p = g.composeLevel(0);
    // Half red over blue (alpha 128).
    const Rgba mixed = pixel(p, 10, 10);
    EXPECT_NEAR(mixed.r, 128, 1);
    EXPECT_NEAR(mixed.b, 127, 1);
    EXPECT_EQ(mixed.a, 255);
    // The artistic layer's right half is transparent: the blue shows.
    EXPECT_EQ(pixel(p, 100, 10).r, 0);
    EXPECT_EQ(pixel(p, 100, 10).b, 255);
    // The text draws black strokes inside its box at (64, 48).
    int dark = 0;
    for (int y = 48; y < 78; ++y)
        for (int x = 64; x < 124; ++x)
            dark += pixel(p, x, y).b < 100 ? 1 : 0;
    EXPECT_GT(dark, 20) << "text strokes";
    for (int y = 0; y < 48; ++y)
        ASSERT_EQ(pixel(p, 100, y).b, 255) << "nothing of the text above its box, row " << y;
}

} // namespace
} // namespace SceneTesting
} // namespace Document
} // namespace Nuvel
