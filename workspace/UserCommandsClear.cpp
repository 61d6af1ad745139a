// Clearing the selected area, filling whole channels and the availability
// flags of the clear and copy commands.
#include "workspace/UserCommands.h"
#include "workspace/UserCommandsSupport.h"

#include "datastorage/PixelPlane.h"
#include "datastorage/ops/DataProcessing.h"
#include "datastorage/ops/OpFactories.h"

namespace Nuvel {
namespace Document {

namespace {

// Whether the mask, not the transparency, is the edit target inside a layer.
bool maskIsTargetClear(const DataStorage::ChannelSet& working)
{
    // An empty filtered set gives false, so transparency is the default target. It also wins when
    // the working set holds both it and the mask.
    const DataStorage::ChannelSet e = working.filter(DataStorage::cfAlpha);
    return !e.isEmpty() && !e.has(DataStorage::chAlpha);
}

} // namespace

// Multiplies the target channel in place by the inverse of the selection raster: a fully selected
// pixel drops to zero, an unselected one keeps its value and a partly selected one is reduced in
// proportion. Colour channels are not written. Each refusal is a silent return, so a caller cannot
// tell whether anything was erased.
void UserCommands::ClearSelectedArea(WorkSpace* ws)
{
    if (!ws || !ws->Document() || !ws->IsInTransaction())
        return;
    const unsigned id = SingleId(ws->GetActiveLayers());
    const shared_ptr<Layer> layer = ws->Document()->GetLayer(id);
    const shared_ptr<Selection> selection = ws->Document()->GetSelection(ws->ActiveSelection(), true);
    if (!id || !layer || !selection || !selection->Raster())
        return;
    // A locked target is never erased: all data locked, or the lock of the
    // target (0x4 transparency, 0x8 mask).
    const bool maskTarget = maskIsTargetClear(ws->WorkingChannels());
    // The two target locks are independent: with 0x8 alone the transparency can still be erased,
    // while the mask cannot.
    const uint32_t locks = uint32_t(ws->Document()->TotalLayerLocks(id));
    if ((locks & 0x10) || (locks & (maskTarget ? 0x8u : 0x4u)))
        return;
    DataChannel* target = nullptr;
    IPoint frame;
    DataStorage::Channel channel = DataStorage::chAlpha;
    if (maskTarget) {
        if (!layer->Mask())
            return;
        target = ws->rwLayerMask(id);
        // The mask has an offset of its own, so the frame must come from the same source as the
        // channel; mixing them would shift the erased area.
        frame = layer->MaskOffset();
        channel = DataStorage::chMask;
    } else {
        if (!(layer->LayerCaps() & lcEditablePixels))
            return;
        PixelPlane* plane = ws->rwRasterLayerPlane(id, -1);
        target = plane ? plane->channelReadWrite(DataStorage::chAlpha) : nullptr;
        frame = layer->Offset();
    }
    if (!target)
        return;
    const DataChannel& s = *selection->Raster();
    // The operation is chosen by sample type, with the target as both result and first operand.
    // When there is none for the combination, the target stays as it was.
    SmartPtr<DataStorage::BaseDataProcessing> op =
        DataStorage::GetDataProcessing_invert_mul(target->type(), target->type(), s.type());
    if (!op)
        return;
    DataStorage::DataProcessingResult r;
    r.channel = target;
    r.region = ::Nuvel::Detail::tRegion<int>(target->rect());
    DataStorage::DataProcessingArgument x1;
    x1.channel = target;
    DataStorage::DataProcessingArgument x2;
    x2.channel = &s;
    // Moves the selection from document coordinates into those of the target: a selection at x =
    // 100 over a layer at x = 30 starts at 70 within the channel.
    x2.offset = IPoint(selection->Offset().x - frame.x, selection->Offset().y - frame.y);
    DataStorage::DataProcessing(*op, r, x1, x2, nullptr);
    DataStorage::ChannelSet changed;
    changed.add(channel);
    ws->InvalidateLayer(id, changed, true);
}

void UserCommands::ClearAtSelection(WorkSpace* ws, const QString& name)
{
    // Unlike ClearSelectedArea, which needs an open transaction, this opens its own and so refuses
    // to run inside one.
    if (!ws || !ws->Document() || ws->IsInTransaction())
        return;
    if (!SingleId(ws->GetActiveLayers()) || !ws->Document()->GetSelection(ws->ActiveSelection(), true))
        return;
    ws->BeginTransaction(name.isEmpty() ? CommandText(QT_TRANSLATE_NOOP("UserCommands", "Clear")) : name, QString(),
        BusyEdit);
    // This may still refuse, for example on a lock or a missing mask; the commit then has no
    // change to record.
    ClearSelectedArea(ws);
    ws->Commit();
}

// Fills each requested channel over its whole rectangle, whatever the shape of the selection. The
// set is used up in stages: selection, then mask, and what remains is looked up in the layer's
// pixel plane.
void UserCommands::ClearChannels(WorkSpace* ws, const DataStorage::ChannelSet& channels, bool full,
    const QString& name)
{
    if (!ws || !ws->Document() || ws->IsInTransaction())
        return;
    DataStorage::ChannelSet set = channels;
    const unsigned selectionId = ws->ActiveSelection();
    const bool wantsSelection = set.has(DataStorage::chSelection);
    if (wantsSelection && !ws->Document()->GetSelection(selectionId, false))
        return;
    // A layer is required only for channels other than the selection, so a request for the
    // selection alone works without an active layer.
    DataStorage::ChannelSet layerSet = set;
    layerSet.remove(DataStorage::chSelection);
    const unsigned id = SingleId(ws->GetActiveLayers());
    if (!layerSet.isEmpty() && (!id || !ws->Document()->GetLayer(id)))
        return;

    ws->BeginTransaction(name.isEmpty() ? CommandText(QT_TRANSLATE_NOOP("UserCommands", "Clear Channels")) : name,
        QString(), BusyEdit);
    if (wantsSelection) {
        if (DataChannel* raster = ws->rwSelectionRaster(selectionId))
            FillChannel(*raster, raster->rect(), full);
        set.remove(DataStorage::chSelection);
        ws->InvalidateSelection(selectionId, true);
    }
    if (!set.isEmpty()) {
        // Copied before the mask is taken out of the set, so that the invalidation below still
        // covers it.
        const DataStorage::ChannelSet invalidate = set;
        if (set.has(DataStorage::chMask)) {
            if (DataChannel* mask = ws->rwLayerMask(id))
                FillChannel(*mask, mask->rect(), full);
            set.remove(DataStorage::chMask);
        }
        if (!set.isEmpty()) {
            // Reached only if plane channels remain, so a mask-only request never asks for a
            // writable plane. Channels the plane does not provide are skipped.
            if (PixelPlane* plane = ws->rwRasterLayerPlane(id, -1))
                for (DataStorage::Channel c : set)
                    if (DataChannel* ch = plane->channelReadWrite(c))
                        FillChannel(*ch, ch->rect(), full);
        }
        ws->InvalidateLayer(id, invalidate, true);
    }
    ws->Commit();
}

unsigned UserCommands::ClipboardFlags(const WorkSpace* ws)
{
    if (!ws || !ws->Document())
        return 0;
    const DocumentData& doc = *ws->Document();
    const DataStorage::ChannelSet working = ws->WorkingChannels();
    // When the selection itself is being edited, copy applies without looking at layers or locks.
    if (working.has(DataStorage::chSelection))
        return 0x2;
    if (!doc.GetSelection(ws->ActiveSelection(), true))
        return 0;
    const ActiveLayers& active = ws->GetActiveLayers();
    int visible = 0;
    for (unsigned id : active.layers)
        if (const shared_ptr<Layer>& l = doc.GetLayer(id))
            visible += l->IsCommonVisible() ? 1 : 0;
    if (active.layers.empty() || visible == 0)
        return 0;
    // Worked out once and carried into every later result, because locks and layer type limit
    // cutting but not copying merged.
    const unsigned m = MergeFlags(ws, active) != 0 ? 0x4u : 0u;
    const unsigned id = SingleId(active);
    const shared_ptr<Layer>& layer = doc.GetLayer(id);
    if (!id || !layer)
        return m;
    // An empty set does not count as lacking alpha, matching the default target of
    // ClearSelectedArea.
    const DataStorage::ChannelSet e = working.filter(DataStorage::cfAlpha);
    const bool lacksAlpha = !e.isEmpty() && !e.has(DataStorage::chAlpha);
    if (!e.has(DataStorage::chMask) && (layer->LayerType() != ltRaster || lacksAlpha))
        return m | 0x2;
    const uint32_t locks = uint32_t(doc.TotalLayerLocks(id));
    if (locks & 0x10)
        return m | 0x2;
    // With only this lock set, a working set of just the mask still allows cutting (0x3), while
    // one with transparency, or an empty one, allows copying only (0x2). If merging is possible
    // too, these become 0x7 and 0x6.
    if (locks & 0x4)
        return lacksAlpha ? (m | 0x3) : (m | 0x2);
    if (locks & 0x8)
        return !e.has(DataStorage::chMask) ? (m | 0x3) : (m | 0x2);
    return m | 0x3;
}

} // namespace Document
} // namespace Nuvel
