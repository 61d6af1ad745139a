#pragma once
// Small documents for the scene graph tests: an 8-bit RGBA document with
// raster layers of one colour over a rectangle, groups, masks and
// adjustment layers, and access to the composite's pixels.
#include "document/scene/SceneGraph.h"

#include "document/AdjustLayer.h"
#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "document/RasterLayer.h"
#include "datastorage/DataChannel.h"
#include "datastorage/PixelPlane.h"
#include "datastorage/ScaleData.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace Nuvel {
namespace Document {
namespace SceneTesting {

using DataStorage::ChannelSet;
using DataStorage::DataChannel;
using DataStorage::PixelPlane;

struct Rgba {
    uint8_t r, g, b, a;
};

inline ChannelSet rgba()
{
    return ChannelSet::standardChannels(DataStorage::csRGB, true);
}

inline ChannelSet rgb()
{
    return ChannelSet::standardChannels(DataStorage::csRGB, false);
}

inline shared_ptr<DocumentData> makeDocument(const ISize& size)
{
    shared_ptr<DocumentData> doc(new DocumentData);
    doc->SetSize(size);
    doc->SetChannelType(-1);
    return doc;
}

inline shared_ptr<LayerCombiner> makeCombiner(LayerCombiner::eMode mode, float opacity = 1.0f)
{
    LayerCombiner* c = new LayerCombiner;
    c->SetMode(mode);
    c->SetOpacityCoeff(opacity);
    return shared_ptr<LayerCombiner>(c);
}

// A plane of the layer's own size: colour over rect (raster coordinates)
// with its alpha, transparent black elsewhere.
inline PlanePtr makeColourPlane(const ISize& size, const IRect& rect, Rgba colour)
{
    PlanePtr plane(new PixelPlane(rgba(), -1, size, PixelPlane::ProfilePtr()));
    const uint8_t values[4] = {colour.r, colour.g, colour.b, colour.a};
    const DataStorage::Channel ids[4] = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue,
        DataStorage::chAlpha};
    for (int i = 0; i < 4; ++i)
        if (!rect.isEmpty())
            plane.data()->channelReadWrite(ids[i])->fillRect(rect, &values[i]);
    return plane;
}

// A raster layer covering the document, coloured over rect.
inline shared_ptr<Layer> makeRaster(const ISize& docSize, const IRect& rect, Rgba colour,
    LayerCombiner::eMode mode = LayerCombiner::Normal, float opacity = 1.0f)
{
    RasterLayer* layer = new RasterLayer;
    layer->SetPlane(makeColourPlane(docSize, rect, colour));
    layer->SetBlendChannels(rgba());
    layer->SetCombiner(makeCombiner(mode, opacity));
    return shared_ptr<Layer>(layer);
}

inline shared_ptr<Layer> makeGroup(LayerCombiner::eMode mode = LayerCombiner::Normal, float opacity = 1.0f)
{
    LayerGroup* group = new LayerGroup;
    group->SetBlendChannels(rgba());
    group->SetCombiner(makeCombiner(mode, opacity));
    return shared_ptr<Layer>(group);
}

inline shared_ptr<Layer> makeAdjustment(Adjustment* adjustment, LayerCombiner::eMode mode = LayerCombiner::Normal,
    float opacity = 1.0f)
{
    AdjustLayer* layer = new AdjustLayer;
    layer->SetAdjustment(shared_ptr<Adjustment>(adjustment));
    layer->SetBlendChannels(rgba());
    layer->SetCombiner(makeCombiner(mode, opacity));
    return shared_ptr<Layer>(layer);
}

// An 8-bit mask of the document's size: value over rect, 0 elsewhere.
inline ChannelPtr makeMask(const ISize& size, const IRect& rect, uint8_t value = 255)
{
    ChannelPtr mask(new DataChannel(size, -1));
    if (!rect.isEmpty())
        mask.data()->fillRect(rect, &value);
    return mask;
}

// Adds layer on top of the group parent (0: the root); returns its id.
inline unsigned addOnTop(DocumentData& doc, shared_ptr<Layer> layer, unsigned parent = 0)
{
    return doc.internalAddLayer(layer, parent, 0, 0);
}

inline uint8_t sample(const PixelPlane& plane, DataStorage::Channel c, int x, int y)
{
    uint8_t v = 0;
    DataStorage::getData(*plane.channelReadOnly(c), IRect(x, y, x + 1, y + 1), &v, 1);
    return v;
}

inline Rgba pixel(const PixelPlane& plane, int x, int y)
{
    return Rgba{sample(plane, DataStorage::chRed, x, y), sample(plane, DataStorage::chGreen, x, y),
        sample(plane, DataStorage::chBlue, x, y), sample(plane, DataStorage::chAlpha, x, y)};
}

// The plane halved the way the pyramids reduce one (mean of each 2 x 2
// block of every colour and alpha channel); false from scaleData leaves
// the result blank and is reported through ok.
inline PixelPlane halvedLikeThePyramid(const PixelPlane& plane, bool* ok = nullptr)
{
    const ISize half(std::max(1, (plane.width() + 1) / 2), std::max(1, (plane.height() + 1) / 2));
    PixelPlane out(plane.channelSet(DataStorage::cfColor | DataStorage::cfAlpha), -1, half, PixelPlane::ProfilePtr());
    bool all = true;
    for (DataStorage::Channel c : out.channelSet(DataStorage::cfColor | DataStorage::cfAlpha))
        all = DataStorage::scaleData(DataStorage::HalfAverage, out.channelReadWrite(c), plane.channelReadOnly(c),
                  out.rect(), IRect(0, 0, 2 * half.width, 2 * half.height) & plane.rect()) && all;
    if (ok)
        *ok = all;
    return out;
}

// Spins the event loop until pred holds or ms pass.
template <class Pred>
bool waitFor(Pred pred, int ms = 60000)
{
    QElapsedTimer t;
    t.start();
    while (!pred() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return pred();
}

// A graph over doc with its tree built; the jobs below run in place.
class TestGraph : public Detail::cSceneGraph {
public:
    using cSceneGraph::EvalJob;
    // The worker calls the graph's virtuals: it stops before this class goes.
    ~TestGraph() override { StopJobContext(); }

    void build(const shared_ptr<DocumentData>& doc, int mode = Detail::bmBuild)
    {
        BuildTree(doc, 0, ActiveLayers(), mode);
    }

    // Composes level lvl in place and returns its plane. A level the
    // composite pyramid does not have (a document too small for it) throws:
    // there is no plane to return.
    const PixelPlane& composeLevel(int lvl)
    {
        if (lvl < 0 || size_t(lvl) >= result.levels.size())
            throw std::out_of_range("composeLevel(" + std::to_string(lvl) + "): the composite has " +
                                    std::to_string(result.levels.size()) + " level(s)");
        if (lvl == 0) {
            Validate(false);
            return result.levels[0].plane;
        }
        // The graph composes a coarser level only in its worker, which it
        // starts once an in-place validation has made the displayable
        // pyramid (of the image's size). Composing level lvl before that
        // would make level lvl's plane that pyramid's base and mark the
        // graph validated, so that a later in-place validation of level 0
        // would find nothing to do.
        if (dataPyramid.levels.empty() || dataPyramid.levels[0].size != result.levels[0].plane.size())
            Validate(false);
        DataStorage::ChannelsDirty dirty;
        for (size_t i = 0; i < nodes.size(); ++i)
            nodes[i]->EvalDirty(dirty, true, i == 0);
        result.InvalidateData(dirty);
        asyncJob = false;
        level = lvl;
        visibleRect = IRect();
        cancelFlags = 0;
        stages = result.levels[size_t(lvl)].dirty.isEmpty() ? 0 : 1;
        EvalJob();
        return result.levels[size_t(lvl)].plane;
    }
};

// Ends the test program with a message when the guarded scope outlives its
// time limit, so that a composition spinning on a lock fails the run
// instead of hanging it.
class HangGuard {
public:
    HangGuard(std::string what, std::chrono::milliseconds limit) : what_(std::move(what))
    {
        watcher_ = std::thread([this, limit]() {
            std::unique_lock<std::mutex> lock(mutex_);
            if (!done_cv_.wait_for(lock, limit, [this]() { return done_; })) {
                std::fprintf(stderr, "HangGuard: %s did not finish within %lld ms\n", what_.c_str(),
                    static_cast<long long>(limit.count()));
                std::fflush(stderr);
                std::fflush(stdout);
                std::_Exit(3);
            }
        });
    }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;
    ~HangGuard()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        done_cv_.notify_all();
        watcher_.join();
    }

private:
    std::string what_;
    std::mutex mutex_;
    std::condition_variable done_cv_;
    bool done_ = false;
    std::thread watcher_;
};

} // namespace SceneTesting
} // namespace Document
} // namespace Nuvel
