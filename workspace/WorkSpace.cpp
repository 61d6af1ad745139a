/*
 * Keeps the current document, its undo tree and the scene graph that draws it in step. An edit
 * opens a transaction, reaches its objects through copy-on-write accessors so that older history
 * states keep their data, and ends in Commit or Rollback. Commits, history moves and document
 * loads report through SendWorkSpaceChanges, which gathers flags, rebuilds the scene tree and
 * informs the hosts and listeners. Work that needs a validated scene graph waits in m_postponed
 * until SG_Validated. Finished thumbnails come back from a worker thread and are matched to
 * history states by tag.
 */
#include "workspace/WorkSpace.h"

#include "workspace/ClipboardData.h"
#include "workspace/GuideToolWS.h"
#include "workspace/WorkSpaceHosts.h"

#include "colorstorage/ProfileRegistry.h"
#include "document/LayerCombiner.h"
#include "document/MetaData.h"
#include "document/scene/SceneGraph.h"
#include "document/scene/ThumbnailThread.h"

#include <QCoreApplication>
#include <QMetaType>

#include <algorithm>
#include <cmath>

namespace Nuvel {
namespace Document {

namespace {

const char* const kOutsideTransaction = "Attempt change document outside transaction\n";

// Qt looks up the argument types of queued signals by name, so these strings have to match the
// spelling used in the signal and slot signatures. The flag limits the work to the first
// workspace.
void registerWorkspaceTypes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    qRegisterMetaType<IPoint>("Nuvel::IPoint");
    qRegisterMetaType<DataStorage::ChannelSet>("Nuvel::DataStorage::ChannelSet");
    qRegisterMetaType<shared_ptr<DocumentData>>("Nuvel::Document::DocumentData::ptr_t");
    qRegisterMetaType<const void*>("const void*");
    qRegisterMetaType<LayerCombiner>("Nuvel::Document::LayerCombiner");
}

// Two missing documents count as equal, one missing as different. The small tolerance keeps
// rounding noise in the stored resolution from being reported as a change.
bool resolutionDiffers(const DocumentData* a, const DocumentData* b)
{
    if (!a || !b)
        return a != b;
    const auto da = a->MetaData_GetDPI();
    const auto db = b->MetaData_GetDPI();
    const double eps = double(1e-6f);
    return std::fabs(da.x - db.x) > eps || std::fabs(da.y - db.y) > eps;
}

bool guidesDiffer(const DocumentData* a, const DocumentData* b)
{
    if (!a || !b)
        return a != b;
    // Compares the section objects, not their content. States that share the section are equal at
    // no cost, while a detached copy counts as different even if its guides are the same.
    return a->MetaData_GetSection("/NUVEL").get() != b->MetaData_GetSection("/NUVEL").get();
}

// The number after the last blank of a name, or 0.
int trailingNumber(const QString& name)
{
    // Without a blank lastIndexOf gives -1 and the whole name is parsed. "Checkpoint 12" gives 12,
    // "7" gives 7, while "Checkpoint" and "Checkpoint -3" give 0.
    const int blank = name.lastIndexOf(QLatin1Char(' '));
    bool ok = false;
    const int n = name.mid(blank + 1).toInt(&ok);
    return ok && n > 0 ? n : 0;
}

} // namespace

WorkSpace::WorkSpace() : m_guideTool(new GuideToolWS)
{
    registerWorkspaceTypes();
    m_guideTool->SetWorkSpace(this);
    m_sceneGraph = new Detail::cSceneGraph;
    m_thumbnails = new Detail::ThumbnailThread;
    // Finished jobs come back through this slot, which stores the pictures and announces them.
    m_thumbnails->InitJobContext(this, SLOT(SignalFromThumbnailThread(int, const void*)), false,
        QThread::LowPriority);
    connect(m_sceneGraph, SIGNAL(Validated()), this, SLOT(SG_Validated()));
}

WorkSpace::~WorkSpace()
{
    DetachClipboardWorkSpace(this);
    // Hosts that outlive the workspace must not keep pointing at it, nor
    // the window at its guide tool.
    SetImageWindow(nullptr);
    SetFilter(SmartPtr<WorkSpaceFilter>());
    SetTool(SmartPtr<WorkSpaceTool>());
    // Both background contexts are stopped before either object is deleted, and the history and
    // document are released only after that, so no job is still running on data that goes away.
    m_thumbnails->StopJobContext();
    m_sceneGraph->StopJobContext();
    delete m_thumbnails;
    m_thumbnails = nullptr;
    delete m_sceneGraph;
    m_sceneGraph = nullptr;
    // Cuts the remaining signal connections first, so nobody is called while the history and
    // document are torn down.
    disconnect();
    m_undo = UndoRedoTree();
    m_document.reset();
}

void WorkSpace::swap(WorkSpace& other)
{
    std::swap(m_document, other.m_document);
    std::swap(m_cleanDocument, other.m_cleanDocument);
    std::swap(m_announcedDocument, other.m_announcedDocument);
    m_title.swap(other.m_title);
    std::swap(m_activeSelection, other.m_activeSelection);
    std::swap(m_lastActiveSelection, other.m_lastActiveSelection);
    m_undo.swap(other.m_undo);
    std::swap(m_announcedGroup, other.m_announcedGroup);
    m_busy.swap(other.m_busy);
    std::swap(m_imageWindow, other.m_imageWindow);
    std::swap(m_tool, other.m_tool);
    std::swap(m_filter, other.m_filter);
    // The hosts follow their new workspace.
    if (m_tool)
        m_tool->Proxy()->SetWorkSpaceRecord(this);
    if (other.m_tool)
        other.m_tool->Proxy()->SetWorkSpaceRecord(&other);
    if (m_filter)
        m_filter->Proxy()->RebindWorkSpace(this);
    if (other.m_filter)
        other.m_filter->Proxy()->RebindWorkSpace(&other);
    // A connection belongs to the sender and receiver it was made with and does not follow a
    // swapped pointer. Each is cut while the pointers still match and made again afterwards, so
    // each graph reports to the workspace that now owns it.
    if (m_sceneGraph != other.m_sceneGraph) {
        disconnect(m_sceneGraph, SIGNAL(Validated()), this, SLOT(SG_Validated()));
        disconnect(other.m_sceneGraph, SIGNAL(Validated()), &other, SLOT(SG_Validated()));
        std::swap(m_sceneGraph, other.m_sceneGraph);
        connect(m_sceneGraph, SIGNAL(Validated()), this, SLOT(SG_Validated()));
        connect(other.m_sceneGraph, SIGNAL(Validated()), &other, SLOT(SG_Validated()));
    }
}

// ---- transactions

void WorkSpace::BeginTransaction(const QString& name, const QString& info, eBusyMode busy)
{
    // Pushes one busy level, which Commit or Rollback takes off again; each transaction therefore
    // needs exactly one of the two.
    m_undo.BeginTransaction(UndoRedo::DataHolder(m_document, name, info));
    EmitWorkSpaceBusy(true, busy);
}

void WorkSpace::Commit()
{
    m_undo.Commit(m_document);
    if (m_document) {
        // Writes the active layers and selection into the committed document, because
        // takeStateFrom reads them back when undo or redo returns to it. The comparison avoids
        // touching a document that already agrees.
        if (!(m_document->GetActiveLayers() == m_activeLayers))
            m_document->rwActiveLayers() = m_activeLayers;
        if (m_document->ActiveSelection() != m_activeSelection)
            m_document->SetActiveSelection(m_activeSelection);
    }
    SendWorkSpaceChanges(HistoryChanged);
    // State 4 means the scene graph is validated, so its pyramids can feed the thumbnails at once.
    // Otherwise SG_Validated picks the request up.
    if (m_sceneGraph->state == 4)
        GenerateThumbnails();
    else
        m_postponed |= PostponedThumbnails;
    EmitWorkSpaceBusy(false, BusyNone);
}

void WorkSpace::Rollback()
{
    // Holds on to the abandoned document, which is still needed below to compare resolution and
    // guides with the restored one.
    const shared_ptr<DocumentData> previous = m_document;
    m_undo.Rollback(m_document);
    // The queued requests came from edits that have just been undone.
    m_sceneGraph->thumbnailRequests.clear();
    if (m_document != previous) {
        eWorkSpaceChanges flags(HistoryChanged | AllChanged | LayerTreeChanged);
        // Resolution and guides only matter to a bound image window.
        if (m_imageWindow) {
            if (resolutionDiffers(previous.get(), m_document.get()))
                flags |= DpiChanged;
            if (guidesDiffer(previous.get(), m_document.get()))
                flags |= GuidesChanged;
        }
        // The active layers and selection may have followed the abandoned edit, so they are read
        // back before anyone is told.
        if (m_document)
            takeStateFrom(*m_document);
        SendWorkSpaceChanges(flags);
    }
    EmitWorkSpaceBusy(false, BusyNone);
}

// Busy modes form a stack, so nested operations keep the outer one's state. The signal is sent
// only when the resulting mode differs: a BusyEdit inside another BusyEdit stays silent on the way
// in and on the way out.
void WorkSpace::EmitWorkSpaceBusy(bool push, eBusyMode mode)
{
    const eBusyMode before = BusyMode();
    if (push) {
        if (mode == BusyNone)
            return;
        m_busy.push_back(mode);
    } else if (!m_busy.empty()) {
        m_busy.pop_back();
    }
    if (BusyMode() != before)
        emit WorkSpaceBusyChanged();
}

void WorkSpace::takeStateFrom(const DocumentData& doc)
{
    m_activeLayers = doc.GetActiveLayers();
    m_activeSelection = doc.ActiveSelection();
    // The remembered earlier selection belonged to the state being left.
    m_lastActiveSelection = 0;
}

// ---- reading

DataStorage::ChannelSet WorkSpace::WorkingChannels() const
{
    return m_sceneGraph->workingChannels;
}

shared_ptr<Adjustment> WorkSpace::LayerAdjustment(unsigned id) const
{
    const shared_ptr<AdjustLayer> layer = Get<AdjustLayer>(id);
    return layer ? layer->GetAdjustment() : shared_ptr<Adjustment>();
}

const PixelPlane* WorkSpace::RasterLayerPlane(unsigned id) const
{
    const shared_ptr<RasterLayer> layer = Get<RasterLayer>(id);
    return layer ? layer->Plane().get() : nullptr;
}

// ---- copy-on-write accessors

shared_ptr<Layer>& WorkSpace::rwGetLayer(shared_ptr<DocumentData>& doc, unsigned id, int thumbnails)
{
    // Checked before anything is detached, so an unknown id does not cost a copy of the document.
    // The root, id 0, is refused here and goes through rwGetRoot.
    if (!doc || id == 0 || !doc->GetLayer(id))
        return emptySlot<Layer>();
    // Detaches from the outside in: document, root, then the layer. A layer changed under a root
    // that is still shared would also change in the history states sharing it.
    doc.ExclusiveData();
    doc->rwRoot().ExclusiveData();
    shared_ptr<Layer>& slot = doc->rwRoot()->rwGetChild(id);
    // The pointer before and after ExclusiveData tells the scene graph whether the layer was
    // replaced by a copy, so its node can be pointed at the new object.
    const Layer* before = slot.get();
    slot.ExclusiveData();
    m_sceneGraph->UpdateLayersPtr(id, slot.get(), slot.get() != before, doc, thumbnails);
    return slot;
}

shared_ptr<LayerGroup>& WorkSpace::rwGetRoot(shared_ptr<DocumentData>& doc, int thumbnails)
{
    if (!doc)
        return emptySlot<LayerGroup>();
    // A value of 0 or below asks for a new root thumbnail and drops the old tag. A positive value
    // leaves both alone.
    if (thumbnails <= 0) {
        m_sceneGraph->ResetRootTag();
        m_sceneGraph->GenLayersThumbnail(0, thumbnails);
    }
    doc.ExclusiveData();
    doc->rwRoot().ExclusiveData();
    return doc->rwRoot();
}

shared_ptr<LayerGroup>& WorkSpace::rwGetParentGroup(shared_ptr<DocumentData>& doc, unsigned id, int thumbnails)
{
    if (!doc || id == 0)
        return emptySlot<LayerGroup>();
    const shared_ptr<LayerGroup> parent = doc->GetParentGroup(id);
    if (!parent)
        return emptySlot<LayerGroup>();
    // The root needs its own path because the accessor by id rejects id 0.
    if (parent == doc->Root())
        return rwGetRoot(doc, thumbnails);
    return rwGet<LayerGroup>(doc, parent->Id(), thumbnails);
}

shared_ptr<Selection>& WorkSpace::rwGetSelection(shared_ptr<DocumentData>& doc, unsigned id, int thumbnails)
{
    if (!doc || id == 0 || !doc->GetSelection(id, false))
        return emptySlot<Selection>();
    // Reached only when the selection exists, so a wrong id never detaches the document.
    doc.ExclusiveData();
    for (shared_ptr<Selection>& slot : doc->rwSelections()) {
        if (!slot || slot->Id() != id)
            continue;
        // Same test as for layers: a changed address means a copy was made and the scene graph has
        // to follow it.
        const Selection* before = slot.get();
        slot.ExclusiveData();
        m_sceneGraph->UpdateSelectionPtr(id, slot.get(), slot.get() != before, doc, thumbnails);
        return slot;
    }
    return emptySlot<Selection>();
}

// ---- guarded accessors

void WorkSpace::requireTransaction() const
{
    // A change outside a transaction would alter a document the history already holds. The rule is
    // enforced in every build, since qFatal ends the program.
    if (!m_undo.InTransaction())
        qFatal("%s", kOutsideTransaction);
}

shared_ptr<DocumentData>& WorkSpace::rwDocument()
{
    requireTransaction();
    return m_document;
}

bool WorkSpace::MetaData_DeleteSection(const char* path)
{
    requireTransaction();
    if (!m_document)
        return false;
    // Metadata hangs directly on the document, so detaching the document is the step needed before
    // its section list is edited.
    m_document.ExclusiveData();
    return m_document->MetaData_DeleteSection(path);
}

shared_ptr<MetaDataSection>& WorkSpace::MetaData_rwGetSection(const char* path)
{
    requireTransaction();
    if (!m_document)
        return emptySlot<MetaDataSection>();
    m_document.ExclusiveData();
    return m_document->MetaData_rwGetSection(path);
}

void WorkSpace::SetMetaData(const shared_ptr<MetaData>& metadata)
{
    requireTransaction();
    if (!m_document)
        return;
    m_document.ExclusiveData();
    m_document->SetMetaData(metadata);
}

PixelPlane* WorkSpace::rwRasterLayerPlane(unsigned id, int thumbnails)
{
    requireTransaction();
    shared_ptr<RasterLayer>& layer = rwGet<RasterLayer>(m_document, id, thumbnails);
    if (!layer)
        return nullptr;
    // The layer and then its plane are detached before the raw pointer is handed out, because
    // writes through that pointer can no longer trigger a copy.
    layer.ExclusiveData();
    PlanePtr& plane = layer->rwPlane();
    plane.exclusiveData();
    return plane.data();
}

Adjustment* WorkSpace::rwLayerAdjustment(unsigned id, int thumbnails)
{
    requireTransaction();
    shared_ptr<AdjustLayer>& layer = rwGet<AdjustLayer>(m_document, id, thumbnails);
    if (!layer)
        return nullptr;
    layer.ExclusiveData();
    shared_ptr<Adjustment>& adjustment = layer->rwAdjustment();
    adjustment.ExclusiveData();
    return adjustment.get();
}

LayerEffect* WorkSpace::rwLayerEffect(unsigned id, int index)
{
    requireTransaction();
    // Tests the layer and index on the read-only document first. Going straight to rwGetLayer
    // would detach the layer and request thumbnails even for an index that does not exist.
    const shared_ptr<Layer>& current = m_document ? m_document->GetLayer(id) : EmptyPtr<Layer>();
    if (!current || index < 0 || size_t(index) >= current->Effects().size() || !current->Effects()[size_t(index)])
        return nullptr;
    shared_ptr<Layer>& layer = rwGetLayer(m_document, id, 0);
    layer.ExclusiveData();
    shared_ptr<LayerEffect>& effect = layer->rwEffect(index);
    effect.ExclusiveData();
    return effect.get();
}

LayerCombinerFilter* WorkSpace::rwLayerCombinerFilter(unsigned id)
{
    requireTransaction();
    shared_ptr<Layer>& layer = rwGetLayer(m_document, id, 0);
    if (!layer)
        return nullptr;
    // The filter is a separately shared object, so having an exclusive layer is not enough; the
    // filter itself is detached as well.
    layer.ExclusiveData();
    FilterPtr& filter = layer->rwCombinerFilter();
    filter.exclusiveData();
    return filter.data();
}

LayerCombiner* WorkSpace::rwLayerCombiner(unsigned id)
{
    requireTransaction();
    shared_ptr<Layer>& layer = rwGetLayer(m_document, id, 0);
    if (!layer)
        return nullptr;
    layer.ExclusiveData();
    shared_ptr<LayerCombiner>& combiner = layer->rwCombiner();
    combiner.ExclusiveData();
    return combiner.get();
}

DataChannel* WorkSpace::rwLayerMask(unsigned id)
{
    requireTransaction();
    // Asks for the mask's thumbnail with -2, the same code InitValidations uses for a mask without
    // a picture.
    shared_ptr<Layer>& layer = rwGetLayer(m_document, id, -2);
    if (!layer)
        return nullptr;
    layer.ExclusiveData();
    ChannelPtr& mask = layer->rwMask();
    mask.exclusiveData();
    return mask.data();
}

DataChannel* WorkSpace::rwSelectionRaster(unsigned id)
{
    requireTransaction();
    shared_ptr<Selection>& selection = rwGetSelection(m_document, id, 0);
    if (!selection)
        return nullptr;
    // The raster has its own share count apart from the selection, hence the second detaching step
    // before its address is returned.
    selection.ExclusiveData();
    ChannelPtr& raster = selection->rwRaster();
    raster.exclusiveData();
    return raster.data();
}

// ---- change delivery

int WorkSpace::buildMode(eWorkSpaceChanges flags) const
{
    // Changed nodes take precedence over a smart restore: with both flags set the caches are
    // handled, not just the pointers. Preview updates add 8 to the value returned here.
    if (flags & LayerNodesChanged)
        return Detail::bmCaches;
    if (flags & SmartRestore)
        return Detail::bmRepoint;
    return Detail::bmBuild;
}


// Working channels or the selection overlay changed: the view follows now
// when the scene graph is validated, else once it reports that it is.
void WorkSpace::updateViewForChannels(eWorkSpaceChanges flags)
{
    if (!(flags & (WorkingChannelsChanged | SelectionOverlayChanged)))
        return;
    // Done first, since both the draw mode and the overlay below depend on which channels are
    // shown.
    NormalizeVisibleChannels(false);
    if (m_sceneGraph->state != 4) {
        if (flags & WorkingChannelsChanged)
            m_postponed |= PostponedDrawMode;
        if (flags & SelectionOverlayChanged)
            m_postponed |= PostponedSelectionOverlay;
    } else if (flags & WorkingChannelsChanged) {
        // When both flags are set only the draw mode is initialised. SG_Validated uses the same
        // precedence for postponed work.
        InitDrawModeFromWorkingChannels();
    } else {
        ConnectSelectionPyramid();
    }
}

// Flags are completed, merged with m_pending and then handled in one of three ways: delivered now,
// used for a preview without telling anyone, or kept for a later call. HistoryChanged always leads
// to delivery.
void WorkSpace::SendWorkSpaceChanges(eWorkSpaceChanges flags)
{
    // Resolution and guides go to a bound image window; without one the
    // flags are dropped here.
    if (flags & DpiChanged) {
        flags &= ~eWorkSpaceChanges(DpiChanged);
        if (m_imageWindow)
            DPI_ToImageWindow();
    }
    if (flags & GuidesChanged) {
        flags &= ~eWorkSpaceChanges(GuidesChanged);
        if (m_imageWindow)
            GuidesToImageWindow();
    }
    if (!flags)
        return;
    if (flags & HistoryChanged) {
        // A wholesale change stands for the individual ones, so listeners testing a single bit in
        // this range react too.
        if (flags & AllChanged)
            flags |= eWorkSpaceChanges(0x3FE0);
        flags |= DeliverNow;
        const UndoRedo* group = m_undo.ActiveGroup();
        const unsigned id = group ? group->id : 0;
        // Compared with the group announced last, so entering or leaving an isolation group is
        // reported once, whichever history operation caused it.
        if (id != m_announcedGroup) {
            m_announcedGroup = id;
            flags |= IsolationGroupChanged;
        }
    }
    // Compares addresses. A document detached or replaced since the last call gets its status
    // reported even if the caller did not ask for it.
    if (m_document.get() != m_announcedDocument) {
        m_announcedDocument = m_document.get();
        flags |= DocumentStatusChanged;
    }
    eWorkSpaceChanges acc = m_pending | flags;
    if (acc & DeliverNow) {
        // Emptied before anyone is called, so a host or slot that reports a change of its own
        // starts with a fresh set and does not deliver these flags twice.
        m_pending = eWorkSpaceChanges();
        // The tree is rebuilt before the hosts hear of the change, so they find nodes that match
        // the document. Whatever BuildTree reports is added to the same delivery.
        if ((acc & (LayerTreeChanged | LayerNodesChanged)) && m_document)
            acc |= eWorkSpaceChanges(
                m_sceneGraph->BuildTree(m_document, m_activeSelection, m_activeLayers, buildMode(acc)));
        if (acc & HistoryChanged) {
            m_sceneGraph->UpdateInitLayerPtr();
            if (m_imageWindow)
                SnapLayersToImageWindow();
        }
        // The view settles first, then the hosts are told and last the signal goes out, so
        // listeners see both in their new state.
        updateViewForChannels(acc);
        deliverToHosts(acc);
        emit WorkSpaceChanges(int(acc));
        return;
    }
    // Without DeliverNow the flags wait here and join the next delivery.
    m_pending = acc;
    if (acc & PreviewUpdate) {
        if ((acc & (LayerTreeChanged | LayerNodesChanged)) && m_document)
            m_pending |= eWorkSpaceChanges(
                m_sceneGraph->BuildTree(m_document, m_activeSelection, m_activeLayers, buildMode(acc) + 8));
        updateViewForChannels(m_pending);
        // The preview has already used these, and leaving them set would make the next delivery
        // rebuild the tree for them again. The other flags stay, as nobody has been told yet.
        m_pending &= ~eWorkSpaceChanges(LayerTreeChanged | LayerNodesChanged | SmartRestore | PreviewUpdate);
    }
}

void WorkSpace::SG_Validated()
{
    // Setting up the draw mode takes precedence over connecting the overlay, as in
    // updateViewForChannels.
    if (m_postponed & PostponedDrawMode)
        InitDrawModeFromWorkingChannels();
    else if (m_postponed & PostponedSelectionOverlay)
        ConnectSelectionPyramid();
    if (m_postponed & PostponedThumbnails)
        GenerateThumbnails();
}

// ---- pyramids

DataStorage::DataPyramid& WorkSpace::SG_DataPyramid() const
{
    // Validates before handing out the reference, so the caller reads levels that match the
    // present tree. The other pyramid getters do the same.
    m_sceneGraph->Validate(false);
    return m_sceneGraph->dataPyramid;
}

DataStorage::DataPyramid& WorkSpace::SG_SelectionPyramid() const
{
    m_sceneGraph->Validate(false);
    return m_sceneGraph->selectionPyramid;
}

DataStorage::DataPyramid& WorkSpace::SG_ExtraPyramid() const
{
    m_sceneGraph->Validate(false);
    return m_sceneGraph->extraPyramid;
}

DataStorage::DataPyramid& WorkSpace::SG_ActivePyramid() const
{
    // The composite is drawn from the data pyramid and every other draw mode from the extra one.
    return m_sceneGraph->drawMode == Detail::dmComposite ? SG_DataPyramid() : SG_ExtraPyramid();
}

void WorkSpace::PlaceVirtualLayer(unsigned id, const RasterLayer* layer)
{
    m_sceneGraph->PlaceVirtualLayer(id, layer);
}

void WorkSpace::ClearVirtualLayer(const RasterLayer* layer)
{
    m_sceneGraph->ClearVirtualLayer(layer);
}

void WorkSpace::UpdateLayersPtr(unsigned id, const Layer* layer, bool changed, const shared_ptr<DocumentData>& doc,
    int thumbnails)
{
    m_sceneGraph->UpdateLayersPtr(id, layer, changed, doc, thumbnails);
}

// ---- visible channels

void WorkSpace::NormalizeVisibleChannels(bool force)
{
    using namespace DataStorage;
    // Rebuilds the shown set from three parts: colour channels, the extra channels of the working
    // set, and alpha. It does nothing without a document or while the scene graph is in state 1.
    if (!m_document || m_sceneGraph->state == 1)
        return;
    const ChannelSet& working = m_sceneGraph->workingChannels;
    ChannelSet colour = working.filter(cfColor);
    ChannelSet extra = working.filter(cfAlpha);
    const int before = m_visibleChannels.count();
    if (!colour.isEmpty()) {
        // Keeps the colours now shown if the colour space is unchanged, so a channel the user hid
        // stays hidden. With force, or after a change of colour space, the working colours replace
        // them.
        if (!force && before != 0 && colour.incompleteColorSpace() == m_visibleChannels.incompleteColorSpace())
            colour = m_visibleChannels.filter(cfColor);
    } else {
        // The working set has no colour, as when only a mask is edited. The shown colours are kept
        // if they still fit the colour space of the composite's finest level.
        const std::vector<PyramidLevel>& levels = m_sceneGraph->dataPyramid.levels;
        if (!levels.empty()
            && levels[0].channelSet(cfAll).incompleteColorSpace() == m_visibleChannels.incompleteColorSpace())
            colour = m_visibleChannels.filter(cfColor);
    }
    // Last resort: the document's own colour channels, so the view does not end up without colour.
    if (colour.isEmpty())
        colour = m_document->ChannelSet().filter(cfColor);
    extra.add(chAlpha);
    ChannelSet visible = colour;
    for (Channel c : extra)
        visible.add(c);
    m_visibleChannels = visible;
}

void WorkSpace::SetVisibleChannels(const DataStorage::ChannelSet& channels)
{
    // The request is a proposal that normalising corrects. Extra channels are taken from the
    // working set, so those in the argument do not survive on their own.
    m_visibleChannels = channels;
    NormalizeVisibleChannels(false);
    updateViewportChannels();
}

// ---- invalidation

void WorkSpace::markLayerDirty(unsigned id, const DataStorage::ChannelSet& channels, bool dirty)
{
    // Drops the cached bounds that depend on the changed channels: chMask affects the mask's
    // bounds and chAlpha the layer's own. A pure colour change leaves both valid. Callers that
    // know the opacity is untouched pass dirty as false.
    if (!dirty || !m_document)
        return;
    const shared_ptr<Layer>& layer = m_document->GetLayer(id);
    if (!layer)
        return;
    if (channels.has(DataStorage::chMask))
        layer->SetDirtyMaskOpacityBounds();
    if (channels.has(DataStorage::chAlpha))
        layer->SetDirtyOpacityBounds();
}

void WorkSpace::markSelectionDirty(unsigned id, bool dirty)
{
    if (!dirty || !m_document)
        return;
    if (const shared_ptr<Selection>& selection = m_document->GetSelection(id, false))
        selection->SetDirtyOpacityBounds();
}

void WorkSpace::InvalidateLayer(unsigned id, const DataStorage::ChannelSet& channels, bool dirty)
{
    // Bounds are marked before the scene graph is told, so whatever it recomputes does not start
    // from old bounds.
    markLayerDirty(id, channels, dirty);
    m_sceneGraph->InvalidateLayer(id, channels);
}

void WorkSpace::InvalidateLayer(unsigned id, const DataStorage::ChannelSet& channels,
    const ::Nuvel::Detail::tRegion<int>& region, bool dirty)
{
    markLayerDirty(id, channels, dirty);
    m_sceneGraph->InvalidateLayer(id, channels, region);
}

void WorkSpace::InvalidateLayer(unsigned id, const DataStorage::ChannelSet& channels, const IRect& rect, bool dirty)
{
    markLayerDirty(id, channels, dirty);
    m_sceneGraph->InvalidateLayer(id, channels, rect);
}

void WorkSpace::InvalidateLayer(unsigned id, bool dirty)
{
    // The overloads without channels mean the working channels. A local copy keeps the set steady
    // should the call reach code that changes the working channels.
    const DataStorage::ChannelSet channels = m_sceneGraph->workingChannels;
    InvalidateLayer(id, channels, dirty);
}

void WorkSpace::InvalidateLayer(unsigned id, const ::Nuvel::Detail::tRegion<int>& region, bool dirty)
{
    const DataStorage::ChannelSet channels = m_sceneGraph->workingChannels;
    InvalidateLayer(id, channels, region, dirty);
}

void WorkSpace::InvalidateLayer(unsigned id, const IRect& rect, bool dirty)
{
    const DataStorage::ChannelSet channels = m_sceneGraph->workingChannels;
    InvalidateLayer(id, channels, rect, dirty);
}

void WorkSpace::InvalidateSelection(unsigned id, bool dirty)
{
    // A selection has a single raster, so there are no channels to choose between; only its bounds
    // and its node are affected.
    markSelectionDirty(id, dirty);
    m_sceneGraph->InvalidateSelection(id);
}

void WorkSpace::InvalidateSelection(unsigned id, const ::Nuvel::Detail::tRegion<int>& region, bool dirty)
{
    markSelectionDirty(id, dirty);
    m_sceneGraph->InvalidateSelection(id, region);
}

void WorkSpace::InvalidateSelection(unsigned id, const IRect& rect, bool dirty)
{
    markSelectionDirty(id, dirty);
    m_sceneGraph->InvalidateSelection(id, rect);
}

void WorkSpace::InvalidateLayerEffects(unsigned id, int effectIndex, const DataStorage::ChannelSet& channels)
{
    m_sceneGraph->InvalidateLayerEffects(id, effectIndex, channels);
}

void WorkSpace::InvalidateLayerEffects(unsigned id, int effectIndex)
{
    if (!m_document)
        return;
    const shared_ptr<Layer>& layer = m_document->GetLayer(id);
    if (!layer)
        return;
    // Without an explicit set, an effect is taken to touch every channel its layer blends into.
    m_sceneGraph->InvalidateLayerEffects(id, effectIndex, layer->BlendChannels());
}

// ---- thumbnails

bool WorkSpace::IsGenerateThumbnail() const
{
    return m_sceneGraph->generateThumbnail;
}

void WorkSpace::SetGenerateThumbnail(bool on)
{
    m_sceneGraph->generateThumbnail = on;
}

void WorkSpace::ResetThumbnailsStatistic()
{
    m_sceneGraph->thumbnailRequests.clear();
}

bool WorkSpace::GetThumbnail(eThumbnailType kind, unsigned id, QImage& image, int size) const
{
    if (!m_document) {
        // Cleared so that a caller that ignores the result does not go on showing an earlier
        // picture.
        image = QImage();
        return false;
    }
    return m_document->GetThumbnail(kind, id, image, size);
}

QString WorkSpace::GetThumbnailTag(eThumbnailType kind, unsigned id) const
{
    return m_document ? m_document->GetThumbnailTag(kind, id) : QString();
}

void WorkSpace::UpdateThumbnail(eThumbnailType kind, unsigned id, const QImage& image, const QString& tag) const
{
    if (m_document)
        m_document->UpdateThumbnail(kind, id, image, tag);
}

namespace {
// The coarsest level of a pyramid that still holds a thumbnail's size on
// its longer side (level 0 for small images).
template <class Levels>
int thumbnailLevel(const Levels& levels)
{
    // Walks from the coarsest level towards the finest and stops at the first that is large
    // enough. With longer sides of 1024, 512, 256 and 128 and a thumbnail size of 200 it returns
    // level 2.
    for (int l = int(levels.size()) - 1; l > 0; --l) {
        const auto& level = levels[size_t(l)];
        if (std::max(level.rect().width(), level.rect().height()) >= Detail::ThumbnailThread::ThumbnailSize)
            return l;
    }
    return 0;
}

QObject* mutableObject(const QObject* o)
{
    // The job fields take non-const objects although the document is only read here, so the cast
    // is kept in this one place.
    return const_cast<QObject*>(o);
}
} // namespace

void WorkSpace::GenerateThumbnails()
{
    using namespace DataStorage;
    m_postponed &= ~uint32_t(PostponedThumbnails);
    std::vector<Detail::cSceneGraph::sThumbnailInfo> requests;
    // Taking the whole queue leaves an empty one behind, so requests that arrive later are neither
    // lost nor mixed with this batch. Without a document the batch is dropped.
    requests.swap(m_sceneGraph->thumbnailRequests);
    if (requests.empty() || !m_document)
        return;
    bool handed = false;
    for (const Detail::cSceneGraph::sThumbnailInfo& request : requests) {
        Detail::ThumbnailThread::sJob job;
        job.type = request.type;
        job.document = mutableObject(m_document.get());
        // The root's picture is the finished composite, so it comes from the data pyramid instead
        // of a layer node.
        if (request.type == ttLayer && request.id == 0) {
            const std::vector<PyramidLevel>& levels = m_sceneGraph->dataPyramid.levels;
            if (m_sceneGraph->state == 1 || levels.empty())
                continue;
            const PyramidLevel& level = levels[size_t(thumbnailLevel(levels))];
            job.target = mutableObject(m_document->Root().get());
            job.plane = PixelPlane(level);
        } else if (request.type == ttSelection) {
            const shared_ptr<Selection>& selection = m_document->GetSelection(request.id, false);
            const std::vector<PyramidLevel>& levels = m_sceneGraph->selectionPyramid.levels;
            // The selection pyramid shows the active selection only: another
            // selection's request is answered without a picture.
            if (!selection || levels.empty() || request.id != m_sceneGraph->activeSelectionId) {
                // The answer is still sent so that whoever waits for this thumbnail is not left
                // waiting.
                emit ThumbnailReady(int(ttSelection), int(request.id));
                continue;
            }
            const PyramidLevel& level = levels[size_t(thumbnailLevel(levels))];
            job.target = mutableObject(selection.get());
            job.plane = PixelPlane(level);
        } else if (request.type == ttLayer || request.type == ttLayerMask) {
            const shared_ptr<Layer>& layer = m_document->GetLayer(request.id);
            const Detail::cBaseNodeSG* node = m_sceneGraph->LayerNode(request.id);
            if (!layer || !node)
                continue;
            // Other layer types get no picture of their own data here. The test does not apply to
            // mask requests, which work for a layer of any type.
            if (request.type == ttLayer && layer->LayerType() != ltRaster && int(layer->LayerType()) != 6)
                continue;
            const PyramidScaledPP& pyramid = request.type == ttLayer ? node->dataCache : node->maskCache;
            if (pyramid.levels.empty())
                continue;
            const PyramidLevelScaledPP& level = pyramid.levels[size_t(thumbnailLevel(pyramid.levels))];
            job.target = mutableObject(layer.get());
            // The cached level may not be computed yet, so its whole area is validated in all its
            // channels before the worker gets it.
            job.plane = level.ValidateData(level.rect(), level.plane.channelSet(cfAll));
        } else {
            continue;
        }
        m_thumbnails->FillJobData(&job);
        handed = true;
    }
    // The thread is woken once after all jobs are queued, and not at all when every request was
    // skipped.
    if (handed)
        m_thumbnails->SetEnableJobContext(true);
}

// Walks a group's entries and their nested groups, and puts the new picture on states that still
// show the old one. The result tells whether the current document was met, not whether anything
// was updated.
bool WorkSpace::updateHistoryThumbnails(const DocumentData* jobDocument, bool& found, const UndoRedo* group,
    eThumbnailType kind, unsigned id, const QImage& image, const QString& oldTag, const QString& newTag)
{
    bool current = false;
    for (const UndoRedo::DataHolder& entry : group->entries) {
        const DocumentData* e = entry.document.get();
        // Once the job's document has been met, found stays set for the rest of the walk, nested
        // groups included. Entries before it are older than the picture and are left alone.
        if (e == jobDocument)
            found = true;
        if (e && e == m_document.get())
            current = true;
        if (found && e) {
            if (kind == ttSelection) {
                // Two conditions mark an outdated picture: the state still carries the old tag,
                // and a tag generated from its present content is different. An object shared by
                // several states is updated once, as its tag no longer matches afterwards.
                if (const shared_ptr<Selection>& s = e->GetSelection(id, false))
                    if (s->GetThumbnailTag() == oldTag && genThumbnailTag(e, s.get()) != oldTag)
                        s->UpdateThumbnail(image, newTag);
            } else {
                const Layer* layer = id == 0 ? static_cast<const Layer*>(e->Root().get()) : e->GetLayer(id).get();
                const bool mask = kind == ttLayerMask;
                if (layer && layer->GetThumbnailTag(mask) == oldTag && genThumbnailTag(e, layer) != oldTag)
                    layer->UpdateThumbnail(image, mask, newTag);
            }
        }
        // The recursive call comes first in effect: it runs for each nested group even if the
        // current document has already been found, because deeper states need the picture too.
        if (entry.nested
            && updateHistoryThumbnails(jobDocument, found, entry.nested.get(), kind, id, image, oldTag, newTag))
            current = true;
    }
    return current;
}

void WorkSpace::SignalFromThumbnailThread(int code, const void* data)
{
    // Only a code of 0 with job data carries a result.
    if (code != 0 || !data)
        return;
    const Detail::ThumbnailThread::sJob* job = static_cast<const Detail::ThumbnailThread::sJob*>(data);
    if (!job->document || !job->target)
        return;
    const DocumentData* document = qobject_cast<const DocumentData*>(job->document.data());
    if (!document)
        return;
    unsigned id = 0;
    QString oldTag, newTag;
    if (job->type == ttSelection) {
        const Selection* selection = qobject_cast<const Selection*>(job->target.data());
        if (!selection)
            return;
        id = selection->Id();
        // The old tag names the picture being replaced and the new one describes the content it
        // was made from. Both are read before any state is updated, since the update overwrites
        // the old tag.
        oldTag = selection->GetThumbnailTag();
        newTag = genThumbnailTag(document, selection);
    } else if (job->type == ttLayer || job->type == ttLayerMask) {
        const Layer* layer = qobject_cast<const Layer*>(job->target.data());
        if (!layer)
            return;
        id = layer->Id();
        oldTag = layer->GetThumbnailTag(job->type == ttLayerMask);
        newTag = genThumbnailTag(document, layer);
    } else {
        return;
    }
    // There was no earlier picture, so no other state can be carrying an outdated one. Storing it
    // on the job's document is enough.
    if (oldTag.isEmpty()) {
        document->UpdateThumbnail(job->type, id, job->image, newTag);
        emit ThumbnailReady(int(job->type), int(id));
        return;
    }
    bool found = false;
    bool reached = updateHistoryThumbnails(
        document, found, m_undo.ActiveState().tree.get(), job->type, id, job->image, oldTag, newTag);
    if (m_undo.CanFlipState()) {
        found = false;
        // The call stands before reached on purpose: the other way round, a true value would
        // short-circuit the expression and the alternate state would keep its old pictures. Before
        // it, found is reset because this is a separate walk.
        reached = updateHistoryThumbnails(document, found, m_undo.AlternateState().tree.get(), job->type, id,
                      job->image, oldTag, newTag) || reached;
    }
    if (reached)
        emit ThumbnailReady(int(job->type), int(id));
}

// ---- history

bool WorkSpace::CanUndo() const
{
    uint32_t group = 0;
    int position = -1;
    return m_document && m_undo.GetUndoPosition(group, position);
}

bool WorkSpace::CanRedo() const
{
    uint32_t group = 0;
    int position = -1;
    return m_document && m_undo.GetRedoPosition(group, position);
}

void WorkSpace::Undo()
{
    EmitWorkSpaceBusy(true, BusyEdit);
    uint32_t group = 0;
    int position = -1;
    // SetPosition runs only when a position to go back to was found. Otherwise the flags are sent
    // all the same, so that menus and the layer list are refreshed.
    if (m_document && m_undo.GetUndoPosition(group, position) && m_undo.SetPosition(group, position, true))
        UseUndoPosition();
    else
        SendWorkSpaceChanges(eWorkSpaceChanges(HistoryChanged | LayerTreeChanged));
    EmitWorkSpaceBusy(false, BusyNone);
}

void WorkSpace::Redo()
{
    EmitWorkSpaceBusy(true, BusyEdit);
    uint32_t group = 0;
    int position = -1;
    if (m_document && m_undo.GetRedoPosition(group, position) && m_undo.SetPosition(group, position, true))
        UseUndoPosition();
    else
        SendWorkSpaceChanges(eWorkSpaceChanges(HistoryChanged | LayerTreeChanged));
    EmitWorkSpaceBusy(false, BusyNone);
}

void WorkSpace::SetUndoPosition(unsigned group, int position)
{
    if (m_undo.SetPosition(group, position, true))
        UseUndoPosition();
    else
        SendWorkSpaceChanges(HistoryChanged);
}

void WorkSpace::UndoDelete(int from, int to)
{
    m_undo.Delete(from, to);
    // Deleting entries can change which one is current, so the document is fetched again from the
    // undo tree.
    UseUndoPosition();
}

void WorkSpace::FlipUndoRedoState()
{
    m_undo.FlipState();
    UseUndoPosition();
}

// Makes the undo tree's actual document the current one. History moves end here, so the active
// layers, channels and change flags are handled the same way for all of them.
void WorkSpace::UseUndoPosition()
{
    const shared_ptr<DocumentData> d = m_undo.ActualDocument();
    // The move ended on the document already shown, so the active layers and selection stay as
    // they are.
    if (d == m_document) {
        SendWorkSpaceChanges(eWorkSpaceChanges(HistoryChanged | AllChanged));
        return;
    }
    eWorkSpaceChanges flags(HistoryChanged | AllChanged);
    // Both comparisons need the old document, so they come before m_document is replaced.
    if (resolutionDiffers(d.get(), m_document.get()))
        flags |= DpiChanged;
    if (guidesDiffer(d.get(), m_document.get()))
        flags |= GuidesChanged;
    // Saved because takeStateFrom overwrites it. Moving between layer and mask editing changes the
    // working channels, which the short path below does not handle.
    const int maskBefore = m_activeLayers.maskActive;
    m_document = d;
    if (d)
        takeStateFrom(*d);
    if (m_activeLayers.maskActive == maskBefore) {
        SendWorkSpaceChanges(flags | LayerTreeChanged);
        return;
    }
    // Entering a mask leaves only chMask. Leaving one, recognised by a single working channel,
    // brings back the document's full set. In any other case the set stays empty and is passed on
    // like that.
    DataStorage::ChannelSet channels;
    if (m_activeLayers.maskActive && m_activeLayers.layers.size() == 1)
        channels.add(DataStorage::chMask);
    else if (m_sceneGraph->workingChannels.count() == 1 && d)
        channels = d->ChannelSet();
    // The active layer is set before the working channels, so the scene graph already knows the
    // new target when the channels change.
    if (m_activeLayers.layers.size() == 1 && m_activeLayers.layers[0] != 0 && d)
        m_sceneGraph->SetActiveLayer(d->GetLayer(m_activeLayers.layers[0]).get(), m_activeLayers.maskActive);
    m_sceneGraph->SetWorkingChannels(channels);
    m_visibleChannels = m_sceneGraph->workingChannels;
    SendWorkSpaceChanges(flags | eWorkSpaceChanges(0xC5));
}

void WorkSpace::SetUndoMaxSize(int n)
{
    m_undo.SetMaxSize(n);
    SendWorkSpaceChanges(HistoryChanged);
}

void WorkSpace::PurgeUndoRedo()
{
    // Listeners are not disturbed when there is nothing to purge.
    if (!m_undo.CanPurge())
        return;
    m_undo.Purge();
    SendWorkSpaceChanges(HistoryChanged);
}

unsigned WorkSpace::CreateIsolationGroup(const QString& name, const QString& info, const char* tag,
    UndoRedo::eIsolationSyncMode mode)
{
    const unsigned id = m_undo.CreateIsolationGroup(name, info, tag, mode);
    // SendWorkSpaceChanges compares the active group with the last announced one and adds
    // IsolationGroupChanged by itself.
    SendWorkSpaceChanges(HistoryChanged);
    return id;
}

void WorkSpace::EndIsolationGroup(unsigned group, bool accept)
{
    // Looked up before the group is closed, because the mode is needed afterwards. An unknown
    // group counts as KeepStates.
    const UndoRedo* found = m_undo.FindGroup(group);
    const UndoRedo::eIsolationSyncMode kind = found ? found->syncMode : UndoRedo::KeepStates;
    bool abandoned = false;
    // An open transaction is abandoned first, much as in Rollback, but its flags only go into
    // m_pending. UseUndoPosition then delivers them, so listeners hear of one change instead of
    // two.
    if (m_undo.InTransaction()) {
        abandoned = true;
        const shared_ptr<DocumentData> previous = m_document;
        m_undo.Rollback(m_document);
        m_sceneGraph->thumbnailRequests.clear();
        if (m_document != previous) {
            m_pending |= eWorkSpaceChanges(HistoryChanged | AllChanged | LayerTreeChanged);
            if (m_document)
                takeStateFrom(*m_document);
        }
    }
    m_undo.EndIsolationGroup(group, accept);
    // Here the resulting document takes the place of the opening state, so it becomes the one that
    // counts as unchanged.
    if (kind == UndoRedo::ReplaceOpening)
        m_cleanDocument = m_undo.ActualDocument().get();
    UseUndoPosition();
    // Takes off the level pushed by the abandoned BeginTransaction, and waits until the new state
    // has been announced.
    if (abandoned)
        EmitWorkSpaceBusy(false, BusyNone);
}

void WorkSpace::CollapseIsolationGroup(unsigned group)
{
    m_undo.CollapseIsolationGroup(group);
    SendWorkSpaceChanges(HistoryChanged);
}

namespace {
// The entry SmartRestoreDocumentState compares first: in the root of the
// given slot, the entry at the position when it is the last one.
UndoRedo::DataHolder* lastRootEntry(UndoRedo* group, int position)
{
    if (!group || group->id != 0 || position < 0 || position + 1 != int(group->entries.size()))
        return nullptr;
    return &group->entries[size_t(position)];
}

int slotPosition(const UndoRedoTree::sState& state, const UndoRedo* group)
{
    // A position of -2 means the slot has none of its own and the group's applies. Without a group
    // the answer is -1, which the callers treat as out of range.
    return state.position != -2 ? state.position : (group ? group->position : -1);
}

bool wanted(const UndoRedo::DataHolder& entry, unsigned key, const void* data, WorkSpace::SameStateFn same)
{
    // Both 0 and -1 count as no, so a state in which the object is missing is never restored.
    return same && same(entry.document, key, data) == 1;
}
} // namespace

// Takes the tag off one entry so that the next toggle no longer folds into it. The first match
// wins: the last entry of the active root, the last one of the alternate state, then the entry
// that redo would reach.
void WorkSpace::ClearRestoreDocumentState()
{
    UndoRedo* group = m_undo.ActiveGroup();
    if (!group)
        return;
    if (UndoRedo::DataHolder* e = lastRootEntry(group, group->position)) {
        e->ClearUserTag();
        return;
    }
    if (m_undo.CanFlipState()) {
        UndoRedo* other = m_undo.ActiveGroup(m_undo.AlternateState());
        if (UndoRedo::DataHolder* e = lastRootEntry(other, slotPosition(m_undo.AlternateState(), other))) {
            e->ClearUserTag();
            return;
        }
    }
    if (group->position + 1 < int(group->entries.size()))
        group->entries[size_t(group->position + 1)].ClearUserTag();
}

// Looks for a nearby state that already holds the wanted value and moves there. False tells the
// caller to run a transaction. After hiding and showing a layer there are two tagged entries;
// hiding again finds the previous one and undoes, and showing once more finds the next one and
// redoes, so further clicks add no steps.
bool WorkSpace::SmartRestoreDocumentState(const QString& name, unsigned key, const void* data, SameStateFn same,
    eWorkSpaceChanges extra)
{
    if (name.isEmpty())
        return false;
    UndoRedo* g = m_undo.ActiveGroup();
    if (!g)
        return false;
    const int p = g->position;
    const int count = int(g->entries.size());
    auto tagOf = [](const UndoRedo::DataHolder& e) { return UndoRedo::DataHolder::ParseInfoText(e.infoText, false); };
    const bool root = g->id == 0;

    // The alternate state is a candidate only if its root group is active and its position is a
    // real entry; otherwise the pointer goes back to null and the tests below skip it.
    UndoRedo* other = nullptr;
    int q = -1;
    if (m_undo.CanFlipState()) {
        other = m_undo.ActiveGroup(m_undo.AlternateState());
        q = slotPosition(m_undo.AlternateState(), other);
        if (!other || other->id != 0 || q < 0 || q >= int(other->entries.size()))
            other = nullptr;
    }

    // The current entry is the last one, came from this toggle and holds the opposite value. The
    // alternate state is tried before the previous entry.
    if (root && p >= 0 && p == count - 1 && tagOf(g->entries[size_t(p)]) == name
        && same && same(g->entries[size_t(p)].document, key, data) == 0) {
        if (other && wanted(other->entries[size_t(q)], key, data, same)) {
            // Sent ahead of the move so that, unless extra asks for delivery itself, SmartRestore
            // waits in m_pending and joins the delivery that UseUndoPosition causes. BuildTree can
            // then repoint nodes instead of building anew.
            SendWorkSpaceChanges(extra | SmartRestore);
            m_undo.FlipState();
            UseUndoPosition();
            return true;
        }
        if (p >= 1 && tagOf(g->entries[size_t(p - 1)]) == name && wanted(g->entries[size_t(p - 1)], key, data, same)) {
            SendWorkSpaceChanges(extra | SmartRestore);
            Undo();
            return true;
        }
    }
    // The value is already in place, so the request is met without a move or a signal.
    if (root && p >= 0 && wanted(g->entries[size_t(p)], key, data, same))
        return true;
    if (other && q == int(other->entries.size()) - 1 && tagOf(other->entries[size_t(q)]) == name
        && wanted(other->entries[size_t(q)], key, data, same)) {
        SendWorkSpaceChanges(extra | SmartRestore);
        m_undo.FlipState();
        UseUndoPosition();
        return true;
    }
    // Covers a toggle that was undone: the entry ahead carries the same tag and the wanted value,
    // so redoing it replaces a new edit that would cut it off.
    if (root && p >= 0 && p + 1 < count && tagOf(g->entries[size_t(p + 1)]) == name
        && wanted(g->entries[size_t(p + 1)], key, data, same)) {
        SendWorkSpaceChanges(extra | SmartRestore);
        Redo();
        return true;
    }
    return false;
}

void WorkSpace::GetSnapshots(snapshots_t& out, bool skipWhileInTransaction) const
{
    m_undo.GetSnapshots(out, skipWhileInTransaction);
    if (out.snapshots.empty())
        return;
    const SnapshotInfo& current = out.snapshots[size_t(out.CurrentIndex())];
    if (!current.document)
        return;
    // Active layers may have changed since the last commit without a history step, so the current
    // snapshot is brought up to date before the caller sees it.
    if (!(current.document->GetActiveLayers() == m_activeLayers))
        current.document->rwActiveLayers() = m_activeLayers;
    if (current.document->ActiveSelection() != m_activeSelection)
        current.document->SetActiveSelection(m_activeSelection);
}

bool WorkSpace::CreateSnapshot(const QString& name, bool autoSave)
{
    EmitWorkSpaceBusy(true, BusyLongEdit);
    const bool created = m_undo.CreateSnapshot(name, autoSave);
    EmitWorkSpaceBusy(false, BusyNone);
    if (created) {
        // No document compares equal to null, so the image counts as changed although its content
        // is the same. RenameSnapshot relies on this too.
        m_cleanDocument = nullptr;
        SendWorkSpaceChanges(eWorkSpaceChanges(HistoryChanged | DocumentStatusChanged));
    }
    return created;
}

bool WorkSpace::RenameSnapshot(const QString& name)
{
    if (!m_undo.RenameSnapshot(name))
        return false;
    m_cleanDocument = nullptr;
    SendWorkSpaceChanges(eWorkSpaceChanges(DocumentStatusChanged | DeliverNow));
    return true;
}

QString WorkSpace::NextSnapshotName() const
{
    // Takes the highest number in use and not the count, so names stay distinct after deletions:
    // with "Checkpoint 2" and "Checkpoint 5" the next is 6. Only the active group is searched.
    int largest = 0;
    if (const UndoRedo* g = m_undo.ActiveGroup())
        for (const UndoRedo::DataHolder& e : g->entries)
            if (e.type == UndoRedo::Checkpoint)
                largest = std::max(largest, trailingNumber(e.infoText));
    return QCoreApplication::translate("Document", "Checkpoint %1").arg(largest + 1);
}

// ---- loading and status

InitValidations::InitValidations(const DocumentData* document, Detail::cSceneGraph* sceneGraph)
    : LayerVisitor(true, true), m_document(document), m_sceneGraph(sceneGraph)
{
}

void InitValidations::UnhandledVisit(const Layer* layer)
{
    if (!layer || !m_document)
        return;
    QImage image;
    // The root stands for the document as a whole, so its visit also prepares the selections,
    // which the layer tree does not contain.
    if (layer->Id() == 0) {
        if (m_sceneGraph && !layer->GetThumbnail(image, false, -1))
            m_sceneGraph->GenLayersThumbnail(0, -4);
        for (const shared_ptr<Selection>& selection : m_document->Selections()) {
            if (!selection)
                continue;
            selection->InitValidation(m_document);
            if (m_sceneGraph && !selection->GetThumbnail(image, -1))
                m_sceneGraph->GenOthersThumbnail(ttSelection, selection->Id());
        }
        return;
    }
    layer->InitValidation(m_document);
    // Without a scene graph the visitor only prepares the layers. SetDocuments uses this for the
    // snapshots that are not shown first.
    if (!m_sceneGraph)
        return;
    if (!layer->GetThumbnail(image, false, -1))
        m_sceneGraph->GenLayersThumbnail(layer->Id(), layer->LayerType() == ltGroup ? -4 : -1);
    if (layer->Mask() && !layer->GetThumbnail(image, true, -1))
        m_sceneGraph->GenLayersThumbnail(layer->Id(), -2);
}

void WorkSpace::SetDocuments(const snapshots_t& loaded, const QString& title, bool clean)
{
    DetachClipboardWorkSpace(this);
    // Everything tied to the old document is reset before the new one is looked at, so that no old
    // pending flag, postponed task or thumbnail request reaches it.
    if (m_document) {
        m_document.reset();
        m_cleanDocument = nullptr;
        m_announcedDocument = nullptr;
        m_activeLayers = ActiveLayers();
        m_activeSelection = 0;
        m_lastActiveSelection = 0;
        m_title.clear();
        UndoRedoTree fresh;
        // The history limit is a setting of the workspace and outlives the document. The value
        // 0xFFFFFFFF does not fit an int and is passed on as 0.
        fresh.SetMaxSize(m_undo.MaxSize() == 0xFFFFFFFFu ? 0 : int(m_undo.MaxSize()));
        m_undo.swap(fresh);
        m_pending = eWorkSpaceChanges();
        m_announcedGroup = 0;
        m_sceneGraph->Clear();
        m_sceneGraph->thumbnailRequests.clear();
        m_postponed = 0;
    }
    m_title = title;

    // Works on a copy, since missing documents and names are filled in below.
    snapshots_t snapshots = loaded;
    const int count = int(snapshots.snapshots.size());
    const int current = snapshots.CurrentIndex();
    for (int i = 0; i < count; ++i) {
        SnapshotInfo& s = snapshots.snapshots[size_t(i)];
        // Gives each state a document, a profile and metadata, so later code finds all three
        // without testing for them.
        if (!s.document)
            s.document.reset(new DocumentData);
        DocumentData& doc = *s.document;
        if (!doc.Profile())
            doc.SetProfile(DataStorage::ManagerCMM_Profile()->GetDefault(doc.ChannelSet().colorSpace()));
        if (!doc.GetMetaData())
            doc.SetMetaData(shared_ptr<MetaData>(new MetaData));
        // Only the state shown first asks for thumbnails.
        const bool thumbnails = m_sceneGraph->generateThumbnail && i == current;
        InitValidations validations(&doc, thumbnails ? m_sceneGraph : nullptr);
        if (const shared_ptr<LayerGroup>& root = doc.Root())
            root->Accept(&validations);
        std::vector<Detail::cSceneGraph::sThumbnailInfo>& requests = m_sceneGraph->thumbnailRequests;
        if (thumbnails && !requests.empty()) {
            QImage image;
            // The root already has a stored picture, so its request is dropped and the composite
            // is not rendered again for it.
            if (doc.Root() && doc.Root()->GetThumbnail(image, false, -1))
                requests.erase(std::remove(requests.begin(), requests.end(),
                                   Detail::cSceneGraph::sThumbnailInfo{ttLayer, 0}),
                    requests.end());
            m_postponed |= PostponedThumbnails;
        }
    }
    // Unnamed snapshots are numbered after the highest number in use, and the last one keeps its
    // empty name. With "", "Checkpoint 3", "", "" the first becomes 4, the third 5 and the fourth
    // stays unnamed.
    int next = 0;
    for (const SnapshotInfo& s : snapshots.snapshots)
        next = std::max(next, trailingNumber(s.name));
    for (int i = 0; i + 1 < count; ++i)
        if (snapshots.snapshots[size_t(i)].name.isEmpty())
            snapshots.snapshots[size_t(i)].name =
                QCoreApplication::translate("Document", "Checkpoint %1").arg(++next);

    m_document = m_undo.Init(snapshots);
    // Recorded before the send below, which would otherwise see a new address and report a status
    // change on top of the load.
    m_announcedDocument = m_document.get();
    m_cleanDocument = clean ? m_document.get() : nullptr;
    if (m_document)
        takeStateFrom(*m_document);
    if (m_imageWindow) {
        // Called directly because the flags sent below contain neither DpiChanged nor
        // GuidesChanged.
        DPI_ToImageWindow();
        GuidesToImageWindow();
    }
    SendWorkSpaceChanges(eWorkSpaceChanges(HistoryChanged | AllChanged | WorkingChannelsChanged | LayerTreeChanged));
}

// Makes the current document the unchanged one and takes over the title. Nothing is sent when both
// already hold.
void WorkSpace::ClearChangedStatus(const QString& title)
{
    if (m_document.get() == m_cleanDocument) {
        if (m_title == title)
            return;
        m_title = title;
    } else {
        m_cleanDocument = m_document.get();
        m_announcedDocument = m_document.get();
        m_title = title;
    }
    // DeliverNow is needed here because without HistoryChanged the new status and title would wait
    // in m_pending.
    SendWorkSpaceChanges(eWorkSpaceChanges(DocumentStatusChanged | DeliverNow));
}

} // namespace Document
} // namespace Nuvel
