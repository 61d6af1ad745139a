// Composing a layered document with the scene graph: a 6000 x 4000 RGBA
// document (24 megapixels) of 20 raster layers in mixed blend modes, some
// with masks and some with a drop shadow (distance 24, size 20), at level 0 and
// at the level a 1920-pixel-wide screen shows, cold and after one layer
// changed over 512 x 512 pixels. Plain timing, one run per figure.
#include "document/scene/SceneGraph.h"

#include "document/effects/DropShadow.h"

#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "document/RasterLayer.h"
#include "datastorage/DataChannel.h"
#include "datastorage/Transfer.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cmath>
#include <cstdio>
#include <vector>

using namespace Nuvel;
using namespace Nuvel::Document;
using DataStorage::ChannelSet;

namespace {

const ISize kDoc(6000, 4000);

// A layer of the document's size with a gradient over rect.
shared_ptr<Layer> makeLayer(const IRect& rect, int seed)
{
    // The plane has the full document size even though only rect is painted, so the layer needs no
    // offset of its own.
    const ChannelSet rgba = ChannelSet::standardChannels(DataStorage::csRGB, true);
    PlanePtr plane(new DataStorage::PixelPlane(rgba, -1, kDoc, DataStorage::PixelPlane::ProfilePtr()));
    // Holds one row of one channel; it is refilled for each row, and setData copies it into a
    // strip one pixel high.
    std::vector<uint8_t> row(size_t(rect.width()));
    const DataStorage::Channel ids[4] = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue,
        DataStorage::chAlpha};
    for (int c = 0; c < 4; ++c) {
        DataStorage::DataChannel* ch = plane.data()->channelReadWrite(ids[c]);
        for (int y = rect.top; y < rect.bottom; ++y) {
            // x counts from the left edge of rect, while y is a document row. Alpha runs from 160
            // to 255 and cannot overflow; colours wrap at 256. For seed 3, green at x = 100, y =
            // 50 is 200 + 50 + 111 = 361, stored as 105.
            for (int x = 0; x < rect.width(); ++x)
                row[size_t(x)] = c == 3 ? uint8_t(160 + (x + y) % 96) : uint8_t((x * (c + 1) + y + seed * 37) & 0xFF);
            DataStorage::setData(*ch, IRect(rect.left, y, rect.right, y + 1), row.data(), unsigned(row.size()));
        }
    }
    RasterLayer* layer = new RasterLayer;
    layer->SetPlane(plane);
    layer->SetBlendChannels(rgba);
    LayerCombiner* combiner = new LayerCombiner;
    const LayerCombiner::eMode modes[] = {LayerCombiner::Normal, LayerCombiner::Multiply, LayerCombiner::Screen,
        LayerCombiner::Overlay, LayerCombiner::SoftLight};
    // With seeds 0 to 19, each of the five modes is used by four layers.
    combiner->SetMode(modes[seed % 5]);
    combiner->SetOpacityCoeff(0.85f);
    layer->SetCombiner(shared_ptr<LayerCombiner>(combiner));
    // Seeds 1, 5, 9, 13 and 17 get a shadow, and these five fall on five different blend modes.
    if (seed % 4 == 1) {
        DropShadow* shadow = new DropShadow;
        shadow->rwParams().distance = 24;
        shadow->rwParams().size = 20;
        layer->AddEffect(shared_ptr<LayerEffect>(shadow), -1);
    }
    // Seeds 2, 7, 12 and 17 get a mask, so all masked layers use Screen, and layer 17 carries both
    // mask and shadow.
    if (seed % 5 == 2) {
        ChannelPtr mask(new DataStorage::DataChannel(kDoc, -1));
        const uint8_t full = 255;
        // The fill ends at x = 3000, and the painted rectangles of the four masked layers all
        // cross that edge.
        mask.data()->fillRect(IRect(0, 0, kDoc.width / 2, kDoc.height), &full);
        layer->SetMask(mask);
        // This set replaces the plain RGBA one given to the layer earlier, adding the mask channel
        // to it.
        ChannelSet blend = rgba;
        blend.add(DataStorage::chMask);
        layer->SetBlendChannels(blend);
    }
    return shared_ptr<Layer>(layer);
}

// Derives from the scene graph to set up its job state by hand and call EvalJob directly, so one
// timer on the calling thread covers both the dirty pass and the composition.
class BenchGraph : public Nuvel::Document::Detail::cSceneGraph {
public:
    // Composes one level in place (as the worker does) and returns ms.
    double compose(int lvl)
    {
        QElapsedTimer t;
        t.start();
        DataStorage::ChannelsDirty dirty;
        // The nodes add their changes to one shared set, in order; only the first node is called
        // with the last argument true.
        for (size_t i = 0; i < nodes.size(); ++i)
            nodes[i]->EvalDirty(dirty, true, i == 0);
        // Has to come before stages is computed, because that reads the dirty area of the level
        // being composed. With nothing dirty there, stages is 0.
        result.InvalidateData(dirty);
        asyncJob = false;
        level = lvl;
        visibleRect = IRect();
        cancelFlags = 0;
        stages = result.levels[size_t(lvl)].dirty.isEmpty() ? 0 : 1;
        EvalJob();
        // Nanoseconds divided by 1e6 keep the fractions of a millisecond that elapsed() would
        // drop, which matters for the short warm runs.
        return t.nsecsElapsed() / 1e6;
    }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QElapsedTimer setup;
    setup.start();
    shared_ptr<DocumentData> doc(new DocumentData);
    doc->SetSize(kDoc);
    doc->SetChannelType(-1);
    std::vector<unsigned> ids;
    for (int i = 0; i < 20; ++i) {
        // The offsets stay below 3000 and 2000, so each 3000 x 2000 rectangle fits inside the
        // document. Layer 11, for example, lands at 3047 % 3000 = 47 and 2101 % 2000 = 101.
        const int x = (i * 277) % 3000, y = (i * 191) % 2000;
        shared_ptr<Layer> layer = makeLayer(IRect(x, y, x + 3000, y + 2000), i);
        ids.push_back(doc->internalAddLayer(layer, 0, 0, 0));
    }
    std::printf("setup: %.0f ms (20 layers, 6000 x 4000 RGBA 8-bit)\n", setup.nsecsElapsed() / 1e6);

    double screenZoom = 1920.0 / kDoc.width;
    // -1 is a marker, not a level: it asks the graph for the level that suits a zoom of 1920 /
    // 6000 = 0.32. Each turn builds a new graph, so the second cold figure does not profit from
    // the first.
    for (int lvl : {0, -1}) {
        BenchGraph g;
        g.BuildTree(doc, 0, ActiveLayers(), Nuvel::Document::Detail::bmBuild);
        double zoom = screenZoom;
        const int level = lvl < 0 ? g.result.GetLevelForScale(zoom) : 0;
        const double cold = g.compose(level);
        // Only marks the area as changed; no pixels are rewritten. The rectangle is in document
        // pixels at either level. Layer 10 is in Normal mode with neither shadow nor mask, so the
        // warm figure includes no effect of its own.
        g.InvalidateLayer(ids[10], ChannelSet::standardChannels(DataStorage::csRGB, true), IRect(2000, 1500, 2512, 2012));
        const double warm = g.compose(level);
        const ISize size = g.result.levels[size_t(level)].plane.size();
        std::printf("level %d (%d x %d)%s: cold %.0f ms, after one layer changed over 512 x 512: %.1f ms\n", level,
            size.width, size.height, lvl < 0 ? ", the screen's level" : "", cold, warm);
    }
    return 0;
}
