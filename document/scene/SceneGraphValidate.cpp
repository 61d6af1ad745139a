// Validation: dirty collection, the composite job (in the worker or in
// place) and its stage reports, zooming and panning.
#include "document/scene/SceneGraph.h"

#include <cmath>

namespace Nuvel {
namespace Document {
namespace Detail {

using namespace DataStorage;

namespace {

void fillZero(PixelPlane& plane, const Region& area)
{
    if (area.isEmpty())
        return;
    for (Channel c : plane.channelSet(cfColor | cfAlpha)) {
        DataChannel* ch = plane.channelReadWrite(c);
        for (const IRect& r : area)
            ch->fillRect(r & plane.rect(), nullptr);
    }
}

IRect alignOut64(const IRect& r)
{
    auto down = [](int v) { return v >= 0 ? v / 64 * 64 : -((-v + 63) / 64 * 64); };
    auto up = [](int v) { return v >= 0 ? (v + 63) / 64 * 64 : -((-v) / 64 * 64); };
    return IRect(down(r.left), down(r.top), up(r.right), up(r.bottom));
}

} // namespace

void cSceneGraph::SetEnableJobContext(bool enable)
{
    cancelFlags.store(enable ? 0 : 1, std::memory_order_release);
    WorkJobContext::SetEnableJobContext(enable);
}

bool cSceneGraph::dataPyramidCompatible() const
{
    const ISize size = dataPyramid.levels.empty() ? ISize(0, 0) : dataPyramid.levels[0].size;
    PixelFormat format;
    if (!dataPyramid.levels.empty() && size_t(dataPyramid.baseLevel) < dataPyramid.levels.size())
        format = dataPyramid.levels[size_t(dataPyramid.baseLevel)].pixelFormat(cfColor | cfAlpha);
    return size == compositeSize() && format == compositeFormat() && dataPyramid.profile() == result.profile();
}

bool cSceneGraph::workerJobRunning() const
{
    return asyncJob && JobInProcessing() && loadInt(stages) != -1;
}

void cSceneGraph::requestRevalidation()
{
    if (__atomic_load_n(&laterStage, __ATOMIC_ACQUIRE))
        cancelFlags.fetch_or(2, std::memory_order_acq_rel);
    __atomic_fetch_add(&revalidateCount, 1, __ATOMIC_ACQ_REL);
}

void cSceneGraph::emitDeferredValidate()
{
    if (deferredPending || state < 3 || loadInt(revalidateCount) != 0)
        return;
    if (workerJobRunning()) {
        requestRevalidation();
        return;
    }
    state = 3;
    deferredPending = true;
    emit DeferredValidate();
}

IRect cSceneGraph::visibleRectAt(int lvl) const
{
    if (!imageViewport || result.levels.empty())
        return IRect();
    const Nuvel::Detail::RectT<double> v = imageViewport->ImageViewRect();
    const ISize size = compositeSize();
    const double area = std::max(0.0, v.right - v.left) * std::max(0.0, v.bottom - v.top);
    if (area > 0.5 * double(size.width) * double(size.height))
        return IRect();
    IRect r(int(std::floor(v.left)), int(std::floor(v.top)), int(std::ceil(v.right)), int(std::ceil(v.bottom)));
    if (r.isEmpty())
        return IRect();
    return ScaleRectToLevel(alignOut64(r), lvl);
}

void cSceneGraph::Validate(bool async)
{
    if (state < 3)
        return;
    deferredPending = false;
    const bool canAsync = async && imageViewport && dataPyramidCompatible();
    if (state == 4) {
        if (loadInt(revalidateCount) == 0 && (canAsync || dataPyramid.baseLevel == 0))
            return;
        state = 3;
    }
    if (asyncJob) {
        if (!canAsync && JobInProcessing()) {
            SetEnableJobContext(false);
            storeInt(revalidateCount, 0);
        } else if (canAsync && workerJobRunning()) {
            requestRevalidation();
            return;
        }
    }
    // Written only when it changes: a worker that is finishing its last job
    // still reads it.
    if (asyncJob != canAsync)
        asyncJob = canAsync;
    ChannelsDirty dirty;
    for (size_t i = 0; i < nodes.size(); ++i)
        nodes[i]->EvalDirty(dirty, true, i == 0);
    result.InvalidateData(dirty);
    refreshOverlays();
    if (!generateThumbnail && (drawMode == dmLayerChannel || drawMode == dmSelection)) {
        bool skip = false;
        if (drawMode == dmSelection)
            skip = extraModeSelection == dem4 || extraModeSelection == dem5;
        else if (workingChannels.has(chMask))
            skip = extraModeMask == dem4 || extraModeMask == dem5;
        else if (workingChannels.has(chAlpha))
            skip = extraModeAlpha == dem4 || extraModeAlpha == dem5;
        else
            skip = true;
        if (skip) {
            storeInt(revalidateCount, 0);
            state = 4;
            emit Validated();
            return;
        }
    }
    if (!canAsync) {
        level = 0;
        forcedLevel = -1;
        visibleRect = IRect();
        cancelFlags.store(0, std::memory_order_release);
        laterStage = false;
        storeInt(stages, !result.levels.empty() && !result.levels[0].dirty.isEmpty() ? 1 : 0);
        EvalJob();
    } else {
        FillJobData(nullptr);
    }
}

void cSceneGraph::DoFillJobData(const void*)
{
    FillAsyncData();
    SetEnableJobContext(true);
}

bool cSceneGraph::PrepareJobData()
{
    if (loadInt(stages) == -1)
        return false;
    runningSerial = loadInt(jobSerial);
    return true;
}

void cSceneGraph::FillAsyncData()
{
    storeInt(jobSerial, jobSerial + 1);
    if (forcedLevel >= 0) {
        level = forcedLevel;
        forcedLevel = -1;
    } else {
        double zoom = imageViewport ? imageViewport->ImageZoom() : 1.0;
        level = result.GetLevelForScale(zoom);
    }
    if (level < 0 || size_t(level) >= result.levels.size())
        level = 0;
    visibleRect = visibleRectAt(level);
    CalcEvalStages();
}

void cSceneGraph::CalcEvalStages()
{
    __atomic_store_n(&laterStage, false, __ATOMIC_RELEASE);
    const bool dirtyLevel = size_t(level) < result.levels.size() && !result.levels[size_t(level)].dirty.isEmpty();
    const bool visible = !visibleRect.isEmpty();
    storeInt(stages, dirtyLevel && visible ? 2 : (dirtyLevel || visible ? 1 : 0));
}

void cSceneGraph::SendSignalToGUI(int code, const void* data)
{
    if (!asyncJob) {
        SignalFromWorkThread(code, data);
        return;
    }
    { std::lock_guard<std::mutex> order(reportMutex_); }
    WorkJobContext::SendSignalToGUI(code, data);
    { std::lock_guard<std::mutex> order(reportMutex_); }
}

void cSceneGraph::EvalJob()
{
    const int L = level;
    const int total = loadInt(stages);
    int done = 0;
    if (L >= 0 && size_t(L) < result.levels.size()) {
        PyramidLevelPP& P = result.levels[size_t(L)];
        if (resultBounds.size() != result.levels.size())
            resultBounds.resize(result.levels.size());
        IRect& rb = resultBounds[size_t(L)];
        for (int s = 0; s < total && !IsCancelled(cancelFlags); ++s) {
            ChannelsDirty work;
            {
                std::lock_guard<std::mutex> guard(reportMutex_);
                work = P.dirty;
            }
            if (!work.isEmpty()) {
                Region area = work.TotalDirty();
                work.Include(P.plane.channelSet(cfColor | cfAlpha), area);
                ChannelsDirty doneSet(work);
                if (!visibleRect.isEmpty()) {
                    doneSet.ClipTo(visibleRect);
                    const IRect before = visibleRect;
                    IRect widened = visibleRect;
                    for (const SmartPtr<cBaseNodeSG>& n : nodes)
                        n->ExpandEffectSourceBounds(L, before, widened);
                    widened = alignOut64(widened & P.rect());
                    work.ClipTo(widened);
                    area.ClipTo(widened);
                    visibleRect = IRect();
                }
                if (!work.isEmpty()) {
                    if (!rb.isEmpty()) {
                        Region clear = area;
                        clear.ClipTo(rb);
                        fillZero(P.plane, clear);
                    }
                    IRect fresh;
                    for (size_t i = 0; i < nodes.size() && !IsCancelled(cancelFlags); ++i)
                        nodes[i]->BuildResult(P, work, i == 0, fresh, cancelFlags, buffers);
                    if (!IsCancelled(cancelFlags)) {
                        if (fresh != rb) {
                            Region gone(rb);
                            gone ^= Region(fresh);
                            fillZero(P.plane, gone);
                            rb = fresh;
                        }
                    } else {
                        // A cancelled stage may have written anywhere in its
                        // area: the next one clears all of it first.
                        const IRect written = area.BoundsBox();
                        rb = rb.isEmpty() ? written : (written.isEmpty() ? rb : (rb | written));
                    }
                }
                if (IsCancelled(cancelFlags))
                    break;
                {
                    std::lock_guard<std::mutex> guard(reportMutex_);
                    P.dirty.Exclude(doneSet);
                }
                ++done;
                SendSignalToGUI(s + 1, &work);
                if (jobEnded())
                    return;
            }
            if (IsCancelled(cancelFlags))
                break;
            __atomic_store_n(&laterStage, total > 1, __ATOMIC_RELEASE);
        }
    }
    __atomic_store_n(&laterStage, false, __ATOMIC_RELEASE);
    bool report = false;
    {
        // Under the job mutex, so that the GUI thread cannot hand over the
        // next job between this reading of the job state and its update.
        std::unique_lock<std::mutex> lock;
        if (asyncJob && JobMutex())
            lock = std::unique_lock<std::mutex>(*JobMutex());
        if (!jobEndedLocked()) {
            if (cancelFlags.load(std::memory_order_acquire) & 1) {
                storeInt(stages, -1);
                storeInt(revalidateCount, 0);
            } else {
                storeInt(stages, done);
                report = true;
            }
        }
    }
    if (report)
        SendSignalToGUI(done, nullptr);
}

bool cSceneGraph::jobEndedLocked() const
{
    return loadInt(stages) == -1 || (asyncJob && loadInt(jobSerial) != runningSerial);
}

bool cSceneGraph::jobEnded()
{
    if (!asyncJob || !JobMutex())
        return jobEndedLocked();
    std::lock_guard<std::mutex> lock(*JobMutex());
    return jobEndedLocked();
}

void cSceneGraph::SignalFromWorkThread(int code, const void* data)
{
    // Orders the worker's stage before this handling, and this handling
    // (whichever way it returns) before the worker goes on.
    struct Order {
        std::mutex& m;
        explicit Order(std::mutex& mutex) : m(mutex) { std::lock_guard<std::mutex> g(m); }
        ~Order() { std::lock_guard<std::mutex> g(m); }
    } order(reportMutex_);
    const int L = level;
    const bool haveLevel = L >= 0 && size_t(L) < result.levels.size();
    if (data && haveLevel) {
        const ChannelsDirty* d = static_cast<const ChannelsDirty*>(data);
        const PixelPlane& plane = result.levels[size_t(L)].plane;
        if (dataPyramidCompatible()) {
            if (dataPyramid.baseLevel != L)
                dataPyramid.SetBaseLevel(L, false);
            if (!d->isEmpty())
                dataPyramid.FastUpdate(plane, d->TotalDirty());
        } else {
            dataPyramid = plane;
        }
    }
    if (code != loadInt(stages))
        return;
    if (code == 0 && haveLevel && dataPyramidCompatible()) {
        if (dataPyramid.baseLevel < L) {
            dataPyramid.SetBaseLevel(L, true);
        } else if (dataPyramid.baseLevel > L) {
            dataPyramid.SetBaseLevel(L, false);
            dataPyramid.FastUpdate(result.levels[size_t(L)].plane, Region(result.levels[size_t(L)].plane.rect()));
        }
    }
    storeInt(stages, -1);
    if (loadInt(revalidateCount) != 0) {
        storeInt(revalidateCount, 0);
        state = 3;
        deferredPending = true;
        emit DeferredValidate();
    } else {
        state = 4;
        emit Validated();
    }
}

void cSceneGraph::ViewportZoomed(double zoom)
{
    if ((state <= 2 && result.levels.size() < 2) || !dataPyramidCompatible())
        return;
    double z = zoom;
    const int L = result.GetLevelForScale(z);
    if (L >= dataPyramid.baseLevel)
        return;
    if (forcedLevel < 0 || forcedLevel > L) {
        forcedLevel = L;
        if (workerJobRunning()) {
            requestRevalidation();
        } else {
            if (!asyncJob)
                asyncJob = true;
            FillJobData(nullptr);
        }
    }
}

void cSceneGraph::ViewportPanned()
{
    if (!__atomic_load_n(&laterStage, __ATOMIC_ACQUIRE))
        return;
    const IRect v = visibleRectAt(level);
    if (v.isEmpty() || size_t(level) >= result.levels.size())
        return;
    bool meets = false;
    {
        std::lock_guard<std::mutex> guard(reportMutex_);
        meets = result.levels[size_t(level)].dirty.TotalDirty().intersects(v);
    }
    if (meets && workerJobRunning())
        requestRevalidation();
}

} // namespace Detail
} // namespace Document
} // namespace Nuvel
