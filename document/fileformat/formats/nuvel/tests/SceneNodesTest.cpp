// Artistic and text layers read from a layered document in the scene graph:
// the tree gets a node of each kind, and the loaded document composes to
// the picture of the document that was saved.

#include "NuvelTestSupport.h"

#include "datastorage/ChannelSet.h"
#include "datastorage/PixelPlane.h"
#include "document/ArtisticLayer.h"
#include "document/DocumentData.h"
#include "document/LayerCombiner.h"
#include "document/LayerGroup.h"
#include "document/RasterLayer.h"
#include "document/TextLayer.h"
#include "document/scene/BuildSceneGraph.h"
#include "document/scene/SceneGraph.h"

#include <QColor>
#include <QTextDocument>
#include <QTextOption>

using namespace NuvelTest;
using namespace Nuvel;
using namespace Nuvel::Document;
using namespace Nuvel::DataStorage;

namespace SG = ::Nuvel::Document::Detail;

namespace {

// Shared by the document, the blue fill, the text layout and the index arithmetic of the checks,
// so a change here moves the sample positions tested at the end.
const ISize SceneDocSize(112, 80);

// A scene graph composing level 0 on the calling thread.
class SceneOfNuvel : public SG::cSceneGraph {
public:
    // A derived destructor's body runs before the base is torn down, so the job context is stopped
    // while the graph's own members still exist.
    ~SceneOfNuvel() override { StopJobContext(); }
    // Returns a reference into this graph's own result, so it must not be used after the graph is
    // gone. Comparing two documents takes two graphs, since composing again on one would work on
    // the same result.
    const PixelPlane& compose(const shared_ptr<DocumentData>& doc)
    {
        BuildTree(doc, 0, ActiveLayers(), SG::bmBuild);
        Validate(false);
        return result.levels[0].plane;
    }
};

shared_ptr<DocumentData> SceneDoc()
{
    shared_ptr<DocumentData> doc(new DocumentData());
    doc->SetChannelSet(ChannelSet::standardChannels(csRGB, true));
    doc->SetChannelType(ChannelType_u8);
    doc->SetSize(SceneDocSize);
    return doc;
}

// Makes a new combiner on each call, so no two layers share one.
shared_ptr<LayerCombiner> NormalForScene()
{
    shared_ptr<LayerCombiner> c(new LayerCombiner());
    c->SetMode(LayerCombiner::Normal);
    return c;
}

// Blue raster, then an artistic layer (paint over half a grey/green
// background), then a box and a point text.
shared_ptr<DocumentData> SavedSceneDoc()
{
    shared_ptr<DocumentData> doc = SceneDoc();
    const ChannelSet rgba = ChannelSet::standardChannels(csRGB, true);

    shared_ptr<RasterLayer> back(new RasterLayer());
    PlanePtr blue(new PixelPlane(rgba, ChannelType_u8, SceneDocSize, PixelPlane::ProfilePtr()));
    const uint8_t full = 255;
    blue.data()->channelWriteOnly(chBlue)->fillRect(IRect(SceneDocSize), &full);
    blue.data()->channelWriteOnly(chAlpha)->fillRect(IRect(SceneDocSize), &full);
    back->SetPlane(blue);

    shared_ptr<ArtisticLayer> artistic(new ArtisticLayer());
    ArtisticLayer::HolderPtr holder(new ArtisticLayer::sDataHolder());
    ArtisticLayer::sDataHolder& h = *holder.data();
    h.flags = ArtisticLayer::BackgroundOn;
    h.backgroundOpacity = 0.6f;
    h.transition = 0.2f;
    h.color2 = ColorExchange(QColor(20, 160, 40));
    const ISize paintSize(60, 50);
    PlanePtr paint(new PixelPlane(rgba, ChannelType_u8, paintSize, PixelPlane::ProfilePtr()));
    const uint8_t red = 230, alpha = 255;
    paint.data()->channelWriteOnly(chRed)->fillRect(IRect(paintSize), &red);
    // Red fills the whole paint plane but alpha only this rectangle, so outside it the paint is
    // left transparent and the layer's background can count in the result.
    paint.data()->channelWriteOnly(chAlpha)->fillRect(IRect(10, 10, 40, 35), &alpha);
    h.paintPlane = paint;
    // The raw pointer is kept just long enough to fill the channel; the ChannelPtr made from it
    // below takes over ownership.
    DataChannel* height = new DataChannel(paintSize, ChannelType_float);
    const float ridge = 3.f;
    height->fillRect(IRect(20, 10, 24, 35), &ridge);
    h.paintHeight = ChannelPtr(height);
    h.paintAux = ChannelPtr(new DataChannel(paintSize, ChannelType_float));
    // The raster gets its channels, sample type and size before the update, which then covers the
    // full paint rectangle.
    h.raster = PixelPlane(rgba, ChannelType_u8, paintSize, PixelPlane::ProfilePtr());
    h.UpdateRasterPlane(IRect(paintSize));
    artistic->SetDataHolder(holder);
    artistic->SetOffset(IPoint(8, 6));

    std::vector<shared_ptr<Layer>> layers { back, artistic };
    for (const bool box : { true, false }) {
        shared_ptr<TextLayer> text(new TextLayer());
        TextLayer::HolderPtr t(new TextLayer::sDataHolder());
        t.data()->SetDPI(DPoint(72, 72));
        if (box) {
            t.data()->boxWidth = 50;
            t.data()->boxHeight = 24;
        }
        // Laid out as the text tool does: no margin, wrapping in the box.
        QTextDocument& doc = *t.data()->text;
        // Inside this loop doc names the text's own QTextDocument and hides the scene document
        // until the iteration ends.
        QTextOption option(Qt::AlignLeft);
        option.setWrapMode(QTextOption::WordWrap);
        doc.setDefaultTextOption(option);
        doc.setIndentWidth(40.0);
        doc.setDocumentMargin(0);
        if (box)
            doc.setTextWidth(50);
        // One paragraph with a bold and an italic run, so the round trip has to keep character
        // formats that change within a line.
        doc.setHtml(QStringLiteral("<p style=\"font-size:18px\"><b>II</b><i>ll</i></p>"));
        t.data()->UpdateAntialias();
        // Starts at 0 x 0 and carries only channel set and type; any extent comes from the update
        // below, so the text must be fully set up by then.
        t.data()->raster = PixelPlane(rgba, ChannelType_u8, ISize(0, 0), PixelPlane::ProfilePtr());
        t.data()->UpdateRasterPlane(::Nuvel::Detail::tRegion<int>(), SceneDocSize,
            QAbstractTextDocumentLayout::PaintContext());
        text->SetDataHolder(t);
        // The box text covers x 50 to 100 (50 + 50) and y 40 to 64 (40 + 24), the very window the
        // composing test scans for dark strokes. Moving or resizing it means changing that window
        // too.
        text->SetOffset(box ? IPoint(50, 40) : IPoint(4, 50));
        layers.push_back(text);
    }
    for (const shared_ptr<Layer>& layer : layers) {
        layer->SetBlendChannels(rgba);
        layer->SetCombiner(NormalForScene());
        shared_ptr<Layer> added = layer;
        // A returned id of 0 counts as failure. EXPECT is used because ASSERT returns without a
        // value, which a function returning a document cannot do.
        EXPECT_NE(doc->internalAddLayer(added, 0, 0, imAfter), 0u);
    }
    return doc;
}

// Only the layer tree passes through the bytes. Channel set, sample type and size come from a new
// SceneDoc, so differences in those would not show up here.
shared_ptr<DocumentData> ReloadForScene(const DocumentData& doc)
{
    const QByteArray bytes = WriteBody([&](NuvelFileStruct& f) {
        ActiveLayers active;
        NuvelLayerVisitor visitor(active);
        doc.Root()->Accept(&visitor);
        return Entries { { TAG_LAYER_GROUP, f.WriteLayer(visitor.Root()) } };
    });
    shared_ptr<DocumentData> back = SceneDoc();
    Body body(bytes);
    ActiveLayers active;
    body.child(TAG_LAYER_GROUP)->ReadLayerGroup(*body.dump, *back, active, 0, nullptr);
    return back;
}

// Rows are packed with a stride of one width and one byte per sample, so (x, y) lies at y * width
// + x. This holds only for 8-bit channels; wider samples would overrun the buffer.
std::vector<unsigned char> SceneSamples(const PixelPlane& p, Channel c)
{
    const DataChannel& ch = *p.channelReadOnly(c);
    std::vector<unsigned char> out(size_t(ch.width()) * size_t(ch.height()));
    getData(ch, ch.rect(), out.data(), unsigned(ch.width()));
    return out;
}

} // namespace

TEST(NuvelSceneNodes, LoadedKindsGetTheirNodes)
{
    shared_ptr<DocumentData> back = ReloadForScene(*SavedSceneDoc());
    std::vector<SmartPtr<SG::cBaseNodeSG>> nodes;
    {
        SG::BuildSceneGraph visitor(nodes);
        back->Root()->Accept(&visitor);
    }
    // Must be fatal, as the lines below index nodes 0 to 3 directly.
    ASSERT_EQ(nodes.size(), 4u);
    const std::vector<int> kinds { nodes[0]->kind, nodes[1]->kind, nodes[2]->kind, nodes[3]->kind };
    EXPECT_EQ(kinds, (std::vector<int> { SG::nkRaster, SG::nkArtistic, SG::nkText, SG::nkText }));
    // The kind is a stored value, so the casts check separately that the object really is of the
    // matching class.
    EXPECT_NE(dynamic_cast<SG::cArtisticLayerSG*>(nodes[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<SG::cTextLayerSG*>(nodes[3].get()), nullptr);
    // Nodes run from the bottom layer up while the group's children run from the top down: node 0,
    // the raster, pairs with child 3, and node 3 with child 0.
    for (size_t i = 0; i < nodes.size(); ++i)
        EXPECT_EQ(nodes[i]->layerId, back->Root()->Children()[nodes.size() - 1 - i]->Id());
}

TEST(NuvelSceneNodes, LoadedDocumentComposesAsTheSavedOne)
{
    shared_ptr<DocumentData> saved = SavedSceneDoc();
    shared_ptr<DocumentData> loaded = ReloadForScene(*saved);
    SceneOfNuvel a, b;
    const PixelPlane& before = a.compose(saved);
    const PixelPlane& after = b.compose(loaded);
    // Both sizes are fixed before sampling because the loop below is bounded by x alone and reads
    // y at the same index.
    ASSERT_EQ(before.size(), SceneDocSize);
    ASSERT_EQ(after.size(), SceneDocSize);
    for (Channel c : { chRed, chGreen, chBlue, chAlpha }) {
        const std::vector<unsigned char> x = SceneSamples(before, c), y = SceneSamples(after, c);
        // Differences are counted and reported once per channel instead of once per sample. The
        // first index is split back into a position: 2825 gives x 25 (2825 % 112) and y 25 (2825 /
        // 112).
        int differ = 0, first = -1;
        for (size_t i = 0; i < x.size(); ++i)
            if (x[i] != y[i]) {
                if (first < 0)
                    first = int(i);
                ++differ;
            }
        EXPECT_EQ(differ, 0) << "channel " << int(c) << ", first at x " << first % SceneDocSize.width << " y "
                             << first / SceneDocSize.width << ": " << int(x[size_t(std::max(first, 0))]) << " / "
                             << int(y[size_t(std::max(first, 0))]);
    }
    // The paint shows red over the blue, and the text draws dark strokes.
    const std::vector<unsigned char> red = SceneSamples(after, chRed);
    // Two equally blank pictures would pass the comparison above, so the content is checked too.
    // With the artistic layer at (8, 6), this sample is (17, 19) in the paint: inside the opaque
    // rectangle starting at (10, 10) and left of the ridge starting at x 20.
    EXPECT_GT(red[size_t(25 * SceneDocSize.width + 25)], 150);
    const std::vector<unsigned char> blue = SceneSamples(after, chBlue);
    // The bottom layer has blue at 255 everywhere, so a low blue value in this window means
    // something above covers it.
    int dark = 0;
    for (int y = 40; y < 64; ++y)
        for (int x = 50; x < 100; ++x)
            dark += blue[size_t(y * SceneDocSize.width + x)] < 100 ? 1 : 0;
    EXPECT_GT(dark, 10);
}
