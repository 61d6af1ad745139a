// The active layer and selection, the working channels and the two overlay
// pyramids of the scene graph.
#include "document/scene/SceneGraph.h"

#include "document/Selection.h"
#include "datastorage/Transfer.h"

#include <QtGlobal>

namespace Nuvel {
namespace Document {
namespace Detail {

using namespace DataStorage;

namespace {

bool layerHasMask(const Layer* l)
{
    return l && l->Mask() && l->Mask()->width() > 0 && l->Mask()->height() > 0;
}

bool selectionHasRaster(const Selection* s)
{
    return s && s->Raster() && s->Raster()->width() > 0 && s->Raster()->height() > 0;
}

IRect wholeOf(const DataPyramid& p)
{
    return p.levels.empty() ? IRect() : IRect(p.levels[0].size);
}

void fillZero(DataPyramid& p, Channel c, const Region& area)
{
    const IRect whole = wholeOf(p);
    for (const IRect& r : area) {
        const IRect clipped = r & whole;
        if (clipped.isEmpty())
            continue;
        if (DataChannel* ch = p.channelReadWrite(clipped, c))
            ch->fillRect(clipped, nullptr);
    }
}

PixelFormat oneChannel(Channel c)
{
    const Channel list[] = {c, chEnd};
    return PixelFormat(list, ChannelType_u8);
}

} // namespace

int cSceneGraph::SetActiveLayer(const Layer* layer, int maskActivated)
{
    const unsigned id = layer ? layer->Id() : 0;
    if (id == activeLayerId) {
        activeLayer = layer;
        return 0;
    }
    activeLayerId = id;
    activeLayer = layer;
    int f = 0;
    if (drawMode == dmLayerChannel) {
        bool ok = LayerNode(id) != nullptr;
        if (workingChannels.has(chMask))
            ok = ok && maskActivated != 0 && layerHasMask(layer);
        else if (workingChannels.has(chAlpha))
            ok = ok && layer && (layer->LayerCaps() & 0x1);
        if (ok) {
            extraDirty = Region(wholeOf(extraPyramid));
        } else {
            if (internalSetWorkingChannels(compositeChannels()) && state == 3)
                emitDeferredValidate();
            f = scWorkingChannels;
        }
    }
    if (f == 0 && state >= 3)
        emitDeferredValidate();
    return f;
}

int cSceneGraph::SetActiveSelection(const Selection* selection)
{
    const unsigned id = selection ? selection->Id() : 0;
    const Selection* previous = activeSelection;
    if (id == activeSelectionId) {
        if (previous != selection) {
            activeSelection = selection;
            RestoreSelectionDirty(previous);
            if (state >= 3)
                emitDeferredValidate();
        }
        return 0;
    }
    activeSelectionId = id;
    activeSelection = selection;
    if (drawMode == dmSelection && !selectionHasRaster(selection)) {
        if (internalSetWorkingChannels(compositeChannels()) && state == 3)
            emitDeferredValidate();
        return scWorkingChannels;
    }
    const int f = InitSelection(compositeSize(), previous);
    if (state > 2)
        emitDeferredValidate();
    return f;
}

int cSceneGraph::InitSelection(const ISize& size, const Selection* previous)
{
    if (!activeSelection)
        return previous ? scSelection : 0;
    const Selection* prev = previous;
    if (selectionPyramid.levels.empty() || selectionPyramid.levels[0].size != size) {
        selectionPyramid.Init(size, oneChannel(chSelection), DataPyramid::PalettePtr(), ProfilePtr(), false);
        selectionBounds = IRect();
        prev = nullptr;
    } else if (prev && prev->Id() != activeSelection->Id()) {
        prev = nullptr;
    }
    RestoreSelectionDirty(prev);
    return previous ? 0 : scSelection;
}

void cSceneGraph::RestoreSelectionDirty(const Selection* previous)
{
    const Selection* now = activeSelection;
    const IRect whole = wholeOf(selectionPyramid);
    if (!previous || !now) {
        selectionDirty = Region(whole);
        return;
    }
    const DataChannel* a = now->Raster().get();
    const DataChannel* b = previous->Raster().get();
    if (a == b)
        return;
    if (!a || !b || now->Offset() != previous->Offset()) {
        selectionDirty = Region(whole);
        return;
    }
    Region diff;
    a->fastAddDifferences(*b, diff);
    diff.translate(now->Offset().x, now->Offset().y);
    selectionDirty.Include(diff);
}

bool cSceneGraph::internalSetWorkingChannels(const ChannelSet& requested)
{
    ChannelSet cs = requested.filter(cfColor | cfAlpha);
    const ChannelSet colour = cs.filter(cfColor);
    const ChannelSet extra = cs.filter(cfAlpha);
    int mode = dmComposite;
    if (!colour.isEmpty()) {
        const int have = compositeChannels().colorSpace();
        const int want = colour.incompleteColorSpace();
        if (have != want) {
            qCritical("Set working channels from different color space ( old: %d, new: %d)\n", have, want);
            return false;
        }
    } else {
        if (extra.isEmpty()) {
            qCritical("Set empty working channels\n");
            return false;
        }
        if (extra.count() > 1) {
            qCritical("Working extra channels must be one\n");
            return false;
        }
        const Layer* active = activeLayer;
        const bool node = LayerNode(activeLayerId) != nullptr;
        if (extra.has(chSelection) && selectionHasRaster(activeSelection)) {
            mode = dmSelection;
        } else if (extra.has(chMask) && node && layerHasMask(active)) {
            mode = dmLayerChannel;
        } else if (extra.has(chAlpha) && node && active && (active->LayerCaps() & 0x1)) {
            mode = dmLayerChannel;
        } else {
            cs = compositeChannels();
            mode = dmComposite;
        }
    }
    const bool changed = cs != workingChannels;
    const bool modeChanged = mode != drawMode;
    drawMode = mode;
    workingChannels = cs;
    if (mode == dmComposite) {
        extraDirty.clear();
    } else {
        PrepareExtraPyramid(eSGDrawMode(drawMode), DrawExtraMode());
        if (modeChanged || changed)
            extraDirty = Region(wholeOf(extraPyramid));
    }
    return changed;
}

bool cSceneGraph::SetWorkingChannels(const ChannelSet& requested)
{
    if (requested.filter(cfColor | cfAlpha) == workingChannels)
        return false;
    if (!internalSetWorkingChannels(requested))
        return false;
    if (state >= 3)
        emitDeferredValidate();
    return true;
}

void cSceneGraph::PrepareExtraPyramid(eSGDrawMode, eDrawExtraMode)
{
    const ISize size = compositeSize();
    const PixelFormat format = oneChannel(chAlpha);
    const bool sizeOk = !extraPyramid.levels.empty() && extraPyramid.levels[0].size == size;
    const bool formatOk = sizeOk && extraPyramid.levels[0].pixelFormat(cfAll) == format;
    if (sizeOk && formatOk) {
        if (extraPyramid.profile()) {
            extraPyramid.setProfile(ProfilePtr());
            extraBounds = IRect();
        }
        return;
    }
    extraPyramid.Init(size, format, DataPyramid::PalettePtr(), ProfilePtr(), false);
    extraBounds = IRect();
}

namespace {

bool setExtraMode(eDrawExtraMode& field, eDrawExtraMode mode, bool applies)
{
    if (field == mode)
        return false;
    field = mode;
    return applies;
}

} // namespace

bool cSceneGraph::SetDrawExtraMode_Alpha(eDrawExtraMode mode)
{
    if (!setExtraMode(extraModeAlpha, mode, drawMode == dmLayerChannel && workingChannels.has(chAlpha)))
        return false;
    PrepareExtraPyramid(eSGDrawMode(drawMode), mode);
    extraDirty = Region(wholeOf(extraPyramid));
    return true;
}

bool cSceneGraph::SetDrawExtraMode_Mask(eDrawExtraMode mode)
{
    if (!setExtraMode(extraModeMask, mode, drawMode == dmLayerChannel && workingChannels.has(chMask)))
        return false;
    PrepareExtraPyramid(eSGDrawMode(drawMode), mode);
    extraDirty = Region(wholeOf(extraPyramid));
    return true;
}

bool cSceneGraph::SetDrawExtraMode_Selection(eDrawExtraMode mode)
{
    if (!setExtraMode(extraModeSelection, mode, drawMode == dmSelection && workingChannels.has(chSelection)))
        return false;
    PrepareExtraPyramid(eSGDrawMode(drawMode), mode);
    extraDirty = Region(wholeOf(extraPyramid));
    return true;
}

eDrawExtraMode cSceneGraph::DrawExtraMode() const
{
    if (drawMode == dmSelection)
        return extraModeSelection;
    if (drawMode == dmLayerChannel) {
        if (workingChannels.has(chMask))
            return extraModeMask;
        if (workingChannels.has(chAlpha))
            return extraModeAlpha;
    }
    return dem4;
}

void cSceneGraph::refreshOverlays()
{
    const Selection* sel = activeSelection;
    if (sel && !selectionDirty.isEmpty() && !selectionPyramid.levels.empty()) {
        if (drawMode == dmSelection)
            extraDirty.Include(selectionDirty);
        const IRect old = selectionBounds;
        IRect fresh = sel->OpacityBounds().translated(sel->Offset());
        if (!fresh.isEmpty())
            fresh = fresh & wholeOf(selectionPyramid);
        selectionBounds = fresh;
        if (!old.isEmpty()) {
            Region gone(old);
            gone ^= Region(fresh);
            fillZero(selectionPyramid, chSelection, gone);
            selectionDirty ^= gone;
        }
        selectionDirty.ClipTo(fresh);
        if (!selectionDirty.isEmpty() && selectionHasRaster(sel)) {
            const IPoint off = sel->Offset();
            if (off.x % 64 == 0 && off.y % 64 == 0)
                selectionDirty.AlignTo(64, false);
            copy(selectionPyramid, selectionDirty, *sel->Raster(), chSelection, off);
        }
        selectionPyramid.NotifyChanges();
        selectionDirty.clear();
    }
    if (drawMode != dmSelection && drawMode != dmLayerChannel)
        return;
    const DataChannel* source = nullptr;
    IRect bounds;
    if (drawMode == dmSelection) {
        bounds = selectionBounds;
        if (!selectionPyramid.levels.empty())
            source = selectionPyramid.channelReadOnly(chSelection);
    } else {
        cBaseNodeSG* node = LayerNode(activeLayerId);
        if (!node)
            return;
        const bool mask = workingChannels.has(chMask);
        PyramidScaledPP& cache = mask ? node->maskCache : node->dataCache;
        const Channel c = mask ? chMask : chAlpha;
        bounds = mask ? node->maskBounds : node->dataBounds;
        if (!cache.levels.empty()) {
            extraDirty.Include(cache.levels[0].dirty[c]);
            if (!extraDirty.isEmpty()) {
                const PixelPlane& plane = cache.levels[0].ValidateData(extraDirty, c, true);
                source = plane.channelReadOnly(c);
            }
        }
    }
    if (extraDirty.isEmpty() || extraPyramid.levels.empty())
        return;
    const IRect old = extraBounds;
    extraBounds = bounds;
    if (!old.isEmpty()) {
        Region gone(old);
        gone ^= Region(bounds);
        fillZero(extraPyramid, chAlpha, gone);
        extraDirty ^= gone;
    }
    extraDirty.ClipTo(bounds);
    if (!extraDirty.isEmpty() && source) {
        extraDirty.AlignTo(64, false);
        copy(extraPyramid, extraDirty, *source, chAlpha, IPoint(0, 0));
    }
    extraDirty.clear();
    extraPyramid.NotifyChanges();
}

} // namespace Detail
} // namespace Document
} // namespace Nuvel
