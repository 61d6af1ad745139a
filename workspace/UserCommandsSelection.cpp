// Selection commands, the guide command and ApplySelection.
#include "workspace/UserCommands.h"
#include "workspace/UserCommandsSupport.h"

#include "datastorage/DataChannel.h"
#include "datastorage/PixelPlane.h"
#include "datastorage/ops/DataProcessing.h"
#include "datastorage/ops/OpFactories.h"
#include "imagewindow/Assistant.h"

#include <QCoreApplication>

namespace Nuvel {
namespace Document {

using DataStorage::BaseDataProcessing;
using DataStorage::DataProcessingArgument;
using DataStorage::DataProcessingResult;

namespace {

// Runs a two-input operation over `area` of `result` with `a` at (0, 0) and
// `b` at `bAt` (result coordinates).
void runTwoSelection(SmartPtr<BaseDataProcessing> op, DataChannel& result, const DataChannel& b, const IPoint& bAt,
    const IRect& area)
{
    // Without an operation for these channel types the result stays as it was.
    if (!op)
        return;
    DataProcessingResult r;
    r.channel = &result;
    r.region = ::Nuvel::Detail::tRegion<int>(area);
    DataProcessingArgument x1;
    // The result is also the first input, so the operation works in place; its offset keeps the
    // default because both share one coordinate system.
    x1.channel = &result;
    DataProcessingArgument x2;
    x2.channel = &b;
    x2.offset = bAt;
    DataStorage::DataProcessing(*op, r, x1, x2, nullptr);
}

// Merges `source` (placed at `at`) into `selection` over `area`.
void MergeChannelIntoSelection(DataChannel& selection, const DataChannel& source, const IPoint& at,
    const IRect& area, UserCommands::eSelectionMerge mode)
{
    // Operations are looked up by channel type, so selection and source may store their values
    // differently; the output keeps the selection's type.
    const int t = selection.type();
    const int s = source.type();
    switch (mode) {
    case UserCommands::SelectionInclude:
        runTwoSelection(DataStorage::GetDataProcessing_alpha_blend(t, t, s), selection, source, at, area);
        break;
    case UserCommands::SelectionExclude:
        runTwoSelection(DataStorage::GetDataProcessing_invert_mul(t, t, s), selection, source, at, area);
        break;
    case UserCommands::SelectionIntersect: {
        ::Nuvel::Detail::tRegion<int> outside(selection.rect());
        // The source has nothing outside area, so an intersection must leave nothing there. An
        // empty area thus clears the whole selection, whereas the other two modes do not touch
        // pixels outside it.
        outside.Exclude(area);
        for (const IRect& r : outside)
            FillChannel(selection, r, false);
        runTwoSelection(DataStorage::GetDataProcessing_min(t, t, s), selection, source, at, area);
        break;
    }
    }
}

// The mode indexes both tables, so their order must follow the enumerators. A value outside 0 to 2
// takes the first text.
QString mergeUndoName(bool mask, UserCommands::eSelectionMerge mode)
{
    static const char* const alpha[3] = {QT_TRANSLATE_NOOP("UserCommands", "Include Alpha to Selection"),
        QT_TRANSLATE_NOOP("UserCommands", "Exclude Alpha from Selection"),
        QT_TRANSLATE_NOOP("UserCommands", "Intersect Alpha with Selection")};
    static const char* const masks[3] = {QT_TRANSLATE_NOOP("UserCommands", "Include Mask to Selection"),
        QT_TRANSLATE_NOOP("UserCommands", "Exclude Mask from Selection"),
        QT_TRANSLATE_NOOP("UserCommands", "Intersect Mask with Selection")};
    const int m = mode >= 0 && mode <= 2 ? int(mode) : 0;
    return CommandText(mask ? masks[m] : alpha[m]);
}

// Both channel-to-selection merges; `mask` picks the layer mask as source.
void applyChannelToSelection(WorkSpace* ws, const ActiveLayers& layers, UserCommands::eSelectionMerge mode,
    bool mask)
{
    if (!ws || !ws->Document() || ws->IsInTransaction())
        return;
    const unsigned id = SingleId(layers);
    const shared_ptr<Layer>& layer = ws->Document()->GetLayer(id);
    if (!id || !layer)
        return;
    // The source is read in its own coordinates: frame is its position in the document and bounds
    // the part of it that holds something. The alpha source needs a layer with editable pixels.
    const DataChannel* source = nullptr;
    IPoint frame;
    IRect bounds;
    if (mask) {
        if (!layer->Mask())
            return;
        source = layer->Mask().get();
        frame = layer->MaskOffset();
        bounds = layer->MaskOpacityBounds();
    } else {
        if (!(layer->LayerCaps() & lcEditablePixels))
            return;
        source = layer->RasterPlane().channelReadOnly(DataStorage::chAlpha);
        if (!source)
            return;
        frame = layer->Offset();
        bounds = layer->OpacityBounds();
    }
    // Keep the source alive while the workspace replaces objects.
    const shared_ptr<Layer> keep = layer;

    ws->BeginTransaction(mergeUndoName(mask, mode), QString(), BusyEdit);
    Selection* selection = nullptr;
    DataChannel* raster = ws->CreateSelectionRaster(selection, true, true);
    // The transaction is already open here, so even this early exit has to close it.
    if (!raster || !selection) {
        ws->Commit();
        return;
    }
    // The id is kept because the workspace calls below address the selection by id, also after its
    // raster has been replaced.
    const unsigned selectionId = selection->Id();
    // d leads from source to selection coordinates when subtracted. With the source at x = 30 and
    // the selection at 10, d.x is -20, so a source pixel at 5 lies at 25 in the raster, document
    // position 35 either way.
    const IPoint d(selection->Offset().x - frame.x, selection->Offset().y - frame.y);
    IRect r = bounds.translated(-d.x, -d.y);
    const IRect whole = raster->rect();
    // Only including can add coverage beyond the present raster; excluding and intersecting can at
    // most reduce it, so they work in the existing one.
    if (mode == UserCommands::SelectionInclude && !r.isEmpty() && (whole | r) != whole) {
        const IRect u = whole | r;
        // Example: a raster from 0 to 100 and an area from -20 to 50 give u from -20 to 100. The
        // new raster is 120 wide, the old content moves to 20 and the area to 0 to 70.
        ChannelPtr grown(new DataChannel(u.size(), raster->type()));
        FillChannel(*grown.data(), IRect(u.size()), false);
        grown.data()->copy(*raster, whole, IPoint(-u.left, -u.top));
        r = r.translated(-u.left, -u.top);
        MergeChannelIntoSelection(*grown.data(), *source, IPoint(-d.x - u.left, -d.y - u.top), r, mode);
        ws->SetSelectionRaster(selectionId, grown);
        // Growing to the left or top shifted the content inside the raster. Moving the selection
        // by the same amount, -20 in the example, keeps it in place in the document.
        ws->TranslateSelection(selectionId, IPoint(u.left, u.top));
    } else {
        MergeChannelIntoSelection(*raster, *source, IPoint(-d.x, -d.y), r, mode);
        // The pixels were changed directly through the raster pointer, so the workspace has to be
        // told.
        ws->InvalidateSelection(selectionId, true);
    }
    ws->Commit();
}

} // namespace

// Fills the raster of the active selection completely. The transaction is committed even if no
// raster could be obtained.
void UserCommands::SelectAll(WorkSpace* ws)
{
    if (!ws || !ws->Document() || ws->IsInTransaction())
        return;
    ws->BeginTransaction(CommandText(QT_TRANSLATE_NOOP("UserCommands", "Select All")), QString(), BusyEdit);
    Selection* selection = nullptr;
    if (DataChannel* raster = ws->CreateSelectionRaster(selection, true, false)) {
        FillChannel(*raster, raster->rect(), true);
        if (selection)
            ws->InvalidateSelection(selection->Id(), true);
    }
    ws->Commit();
}

void UserCommands::Deselect(WorkSpace* ws)
{
    if (!ws || !ws->Document() || ws->IsInTransaction())
        return;
    ws->BeginTransaction(CommandText(QT_TRANSLATE_NOOP("UserCommands", "Deselect")), QString(), BusyEdit);
    // Id 0 stands for no active selection; the selection object itself is not removed here.
    ws->SetActiveSelection(0);
    ws->Commit();
}

void UserCommands::Reselect(WorkSpace* ws)
{
    if (!ws || !ws->Document() || ws->IsInTransaction())
        return;
    // Read before the transaction opens, so nothing done in it can influence which selection comes
    // back.
    const unsigned last = ws->LastActiveSelection();
    ws->BeginTransaction(CommandText(QT_TRANSLATE_NOOP("UserCommands", "Reselect")), QString(), BusyEdit);
    ws->SetActiveSelection(last);
    ws->Commit();
}

void UserCommands::SelectInverse(WorkSpace* ws)
{
    if (!ws || !ws->Document() || ws->IsInTransaction())
        return;
    const unsigned id = ws->ActiveSelection();
    const shared_ptr<Selection>& selection = ws->Document()->GetSelection(id, false);
    // A missing or locked selection is turned away before the transaction, so no empty command is
    // recorded.
    if (!id || !selection || selection->IsLocked())
        return;
    ws->BeginTransaction(CommandText(QT_TRANSLATE_NOOP("UserCommands", "Inverse select")), QString(), BusyEdit);
    if (DataChannel* raster = ws->rwSelectionRaster(id)) {
        SmartPtr<BaseDataProcessing> op = DataStorage::GetDataProcessing_invert(raster->type(), raster->type());
        if (op) {
            // Input and output are the same channel: the raster is inverted in place over its
            // whole rectangle.
            DataProcessingResult r;
            r.channel = raster;
            r.region = ::Nuvel::Detail::tRegion<int>(raster->rect());
            DataProcessingArgument a;
            a.channel = raster;
            DataStorage::DataProcessing(*op, r, a, nullptr);
        }
        // Direct pixel writes need both steps: the selection is invalidated first, then the change
        // is announced, so listeners do not meet outdated selection data.
        ws->InvalidateSelection(id, true);
        ws->SendWorkSpaceChanges(SelectionPixelsChanged);
    }
    ws->Commit();
}

void UserCommands::DeleteSelection(WorkSpace* ws, unsigned id)
{
    if (!ws || !ws->Document() || ws->IsInTransaction())
        return;
    ws->BeginTransaction(CommandText(QT_TRANSLATE_NOOP("UserCommands", "Delete Selection")), QString(), BusyEdit);
    ws->RemoveSelection(id);
    ws->Commit();
}

// Places a copy of the given selection at an offset. The name is used as the command text, with a
// default when it is empty; a null source does nothing.
void UserCommands::Duplicate(WorkSpace* ws, const shared_ptr<Selection>& source, const IPoint& offset,
    const QString& name)
{
    if (!ws || !ws->Document() || ws->IsInTransaction() || !source)
        return;
    const QString undo = name.isEmpty() ? CommandText(QT_TRANSLATE_NOOP("UserCommands", "Copy Selection")) : name;
    ws->BeginTransaction(undo, QString(), BusyEdit);
    ws->Duplicate(source, offset, true);
    ws->Commit();
}

void UserCommands::ApplyAlphaToSelection(WorkSpace* ws, const ActiveLayers& layers, eSelectionMerge mode)
{
    applyChannelToSelection(ws, layers, mode, false);
}

void UserCommands::ApplyMaskToSelection(WorkSpace* ws, const ActiveLayers& layers, eSelectionMerge mode)
{
    applyChannelToSelection(ws, layers, mode, true);
}

// Guides live in two places, the document's metadata and the window's assistant, and both are
// emptied. If neither holds any, the method returns without recording a command.
void UserCommands::ClearGuidelines(WorkSpace* ws)
{
    if (!ws || !ws->Document() || ws->IsInTransaction())
        return;
    const shared_ptr<MetaDataSection>& section = ws->Document()->MetaData_GetSection("/NUVEL");
    // Stays null for a workspace without a window; the stored guides are then cleared alone.
    DataView::Assistant* assistant = ws->ImageWindow() ? ws->ImageWindow()->GetAssistant() : nullptr;
    const bool stored = section && (section->IsExistValue("GuidelinesHorz") || section->IsExistValue("GuidelinesVert"));
    if (!stored && (!assistant || assistant->GetGuidelines().empty()))
        return;
    ws->BeginTransaction(CommandText(QT_TRANSLATE_NOOP("UserCommands", "Clear Guidelines")), QString(), BusyEdit);
    shared_ptr<MetaDataSection>& rw = ws->MetaData_rwGetSection("/NUVEL");
    if (rw) {
        rw.ExclusiveData();
        rw->DeleteValue("GuidelinesHorz");
        rw->DeleteValue("GuidelinesVert");
    }
    ws->Commit();
    // The window already shows what the commit recorded: empty it by hand.
    if (assistant)
        assistant->SetGuidelines(std::vector<DataView::Guideline>());
}

// Limits a plane to a selection by way of its alpha channel, then crops it to the selected bounds.
// A null selection, one without a raster or one with empty bounds leaves the plane unchanged. The
// plane does not record the crop origin, so a caller that positions the result must account for
// it.
void ApplySelection(PixelPlane& plane, const shared_ptr<Selection>& selection)
{
    if (!selection || !selection->Raster())
        return;
    const IRect b = selection->OpacityBounds();
    if (b.isEmpty())
        return;
    const DataChannel& raster = *selection->Raster();
    const IPoint at = selection->Offset();
    if (!plane.hasChannel(DataStorage::chAlpha)) {
        const int type = plane.colorChannelType();
        DataChannel alpha(plane.size(), type);
        FillChannel(alpha, alpha.rect(), false);
        alpha.copy(raster, raster.rect(), at);
        plane.addChannel(DataStorage::chAlpha, alpha);
    }
    DataChannel* alpha = plane.channelReadWrite(DataStorage::chAlpha);
    if (!alpha)
        return;
    SmartPtr<BaseDataProcessing> op = DataStorage::GetDataProcessing_mul(alpha->type(), alpha->type(), raster.type());
    if (op) {
        DataProcessingResult r;
        r.channel = alpha;
        // The region is the whole alpha channel although the raster may cover just a part; the
        // fill value 0 makes the rest transparent.
        r.region = ::Nuvel::Detail::tRegion<int>(alpha->rect());
        r.fillOutside = true;
        r.fillValue = 0;
        DataProcessingArgument x1;
        x1.channel = alpha;
        DataProcessingArgument x2;
        x2.channel = &raster;
        x2.offset = at;
        DataStorage::DataProcessing(*op, r, x1, x2, nullptr);
    }
    // The crop uses the selection's bounds in document coordinates, so the
    // kept part is the part the selection covers at any offset.
    const IRect crop = b.translated(at);
    // Skipped when the crop equals the plane exactly, which saves a copy of every channel.
    if (crop.size() != plane.size() || crop.topLeft() != IPoint(0, 0)) {
        const DataStorage::ChannelSet channels = plane.channelSet(DataStorage::cfAll);
        PixelPlane cropped(channels, plane.commonType(), crop.size(), plane.profile());
        for (DataStorage::Channel c : channels) {
            const DataChannel* from = plane.channelReadOnly(c);
            DataChannel* to = cropped.channelReadWrite(c);
            if (!from || !to)
                continue;
            // The crop may reach beyond the plane, and pixels without a source must be 0. The copy
            // then moves the crop corner to the origin: with bounds starting at 5 and an offset of
            // 10, column 15 becomes column 0.
            FillChannel(*to, to->rect(), false);
            to->copy(*from, from->rect(), IPoint(-crop.left, -crop.top));
        }
        // Exchanges the contents, so the caller's plane object stays the same and the old pixels
        // go away with the local one.
        plane.swap(cropped);
    }
}

} // namespace Document
} // namespace Nuvel

namespace Nuvel {
namespace Document {

namespace {

// The bound window's assistant; null without a window.
DataView::Assistant* assistantOfView(WorkSpace* ws)
{
    // Accepts a null workspace, which is why the setters below test nothing but the returned
    // pointer.
    return ws && ws->ImageWindow() ? ws->ImageWindow()->GetAssistant() : nullptr;
}

} // namespace

// Like the setters after it, this changes the view directly without a transaction, so it also
// works while one is open and does nothing without a window.
void UserCommands::SetGuidelinesLocked(WorkSpace* ws, bool on)
{
    if (DataView::Assistant* a = assistantOfView(ws))
        a->SetGuidelinesLocked(on);
}

void UserCommands::SetSnapMode(WorkSpace* ws, DataView::SnapModes modes)
{
    if (DataView::Assistant* a = assistantOfView(ws))
        a->SetSnapMode(modes);
}

void UserCommands::SetSnapEnabled(WorkSpace* ws, bool on)
{
    if (DataView::Assistant* a = assistantOfView(ws))
        a->SetSnapEnabled(on);
}

void UserCommands::SetGuidelinesEnabled(WorkSpace* ws, bool on)
{
    if (DataView::Assistant* a = assistantOfView(ws))
        a->SetGuidelinesEnabled(on);
}

void UserCommands::SetGridEnabled(WorkSpace* ws, bool on)
{
    if (DataView::Assistant* a = assistantOfView(ws))
        a->SetGridEnabled(on);
}

// Needs a window but no document, unlike the commands that edit the selection.
void UserCommands::SetRulersEnabled(WorkSpace* ws, bool on)
{
    if (DataView::Assistant* a = assistantOfView(ws))
        a->SetRulersEnabled(on);
}

} // namespace Document
} // namespace Nuvel
