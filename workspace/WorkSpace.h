// The editing context of one layered document.
//
// The workspace owns the current document state, its undo tree, the scene
// graph that composes it and the thumbnail worker. Every change of the
// document runs as a transaction: BeginTransaction, edits through the
// copy-on-write accessors below (a write outside a transaction ends the
// program), then Commit (a new undo state) or Rollback. After each change
// the workspace works out what changed as eWorkSpaceChanges flags, brings
// the scene graph up to date and announces the flags with WorkSpaceChanges.
#pragma once

#include "workspace/UndoRedo.h"

#include "base/RefCounted.h"
#include "document/ActiveLayers.h"
#include "document/AdjustLayer.h"
#include "document/DocumentData.h"
#include "document/LayerQueries.h"
#include "document/LayerGroup.h"
#include "document/RasterLayer.h"
#include "document/LayerVisitor.h"
#include "document/Selection.h"

#include "datastorage/DataPyramid.h"
#include "gpu/ViewportScheme.h"

#include <QFlags>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

namespace Nuvel {
namespace DataView {
class ImageWindow;
class Navigator;
}
namespace GPU {
class FastViewport;
}
namespace Document {

class GuideToolWS;
class WorkSpaceFilter;

// The rectangles of the visible layers that are not excluded (document
// pixels): with rasterSize the raster plane at the layer offset, else the
// opacity bounds at the offset, cut by the mask's bounds with maskClipping.
// Hidden or excluded groups are not entered.
class LayersBounds : public LayerVisitor {
public:
    typedef ::Nuvel::Detail::RectT<double> DRect;
    LayersBounds(bool rasterSize, bool maskClipping, const ActiveLayers& excluded);
    void VisitLayerGroup(const LayerGroup* group) override;
    void ExitLayerGroup(const LayerGroup* group) override;
    void UnhandledVisit(const Layer* layer) override;
    std::vector<DRect> rects;

private:
    bool isExcluded(unsigned id) const;
    bool m_rasterSize;
    bool m_maskClipping;
    ActiveLayers m_excluded;
};
class WorkSpaceTool;

namespace Detail {
class SceneViewport;
class cSceneGraph;
class ThumbnailThread;
} // namespace Detail

// Readies a freshly loaded document for editing: every layer but the root
// and every selection is fitted to the document (InitValidation). With a
// scene graph, the thumbnails that are missing are requested from it: the
// document composite when the root has none, a selection's own, a layer's
// own (the composite for a group, which has no picture of its own) and a
// mask's. Visits groups on entry, children first to last.
class InitValidations : public LayerVisitor {
public:
    InitValidations(const DocumentData* document, Detail::cSceneGraph* sceneGraph);
    void UnhandledVisit(const Layer* layer) override;

private:
    const DocumentData* m_document;
    Detail::cSceneGraph* m_sceneGraph;
};

enum eBusyMode : int32_t { BusyNone = 0, BusyEdit = 5, BusyLongEdit = 9, BusyPanel = 18 };

enum eWorkSpaceChange : int32_t {
    LayerTreeChanged = 0x1,
    LayerNodesChanged = 0x2,
    WorkingChannelsChanged = 0x4,
    SelectionOverlayChanged = 0x8,
    AllChanged = 0x10,
    LayerPropertiesChanged = 0x20,
    ActiveLayersChanged = 0x40,
    ActiveLayerPropertiesChanged = 0x80,
    SelectionListChanged = 0x100,
    SelectionPixelsChanged = 0x200,
    ActiveSelectionChanged = 0x400,
    HistoryChanged = 0x4000,
    IsolationGroupChanged = 0x8000,
    DocumentStatusChanged = 0x10000,
    FilterRemoveRequest = 0x20000,
    SmartRestore = 0x40000,
    DeliverNow = 0x80000,
    PreviewUpdate = 0x100000,
    DpiChanged = 0x400000,
    GuidesChanged = 0x800000,
};
Q_DECLARE_FLAGS(eWorkSpaceChanges, eWorkSpaceChange)

class WorkSpace : public QObject, public RefCounted<MultiThreadedLocks> {
    Q_OBJECT
public:
    // Postponed view work, done when the scene graph has validated.
    enum ePostponed : uint32_t { PostponedDrawMode = 0x1, PostponedSelectionOverlay = 0x2, PostponedThumbnails = 0x10 };

    WorkSpace();
    ~WorkSpace() override;
    void swap(WorkSpace& other);

    // ---- transactions
    void BeginTransaction(const QString& name, const QString& info, eBusyMode busy);
    void Commit();
    void Rollback();
    bool IsInTransaction() const { return m_undo.InTransaction(); }
    eBusyMode BusyMode() const { return m_busy.empty() ? BusyNone : m_busy.back(); }
    void EmitWorkSpaceBusy(bool push, eBusyMode mode);

    // ---- reading
    const shared_ptr<DocumentData>& Document() const { return m_document; }
    const ActiveLayers& GetActiveLayers() const { return m_activeLayers; }
    void SetActiveLayersForEdit(const ActiveLayers& active) { m_activeLayers = active; }
    unsigned ActiveSelection() const { return m_activeSelection; }
    unsigned LastActiveSelection() const { return m_lastActiveSelection; }
    const QString& Title() const { return m_title; }
    const UndoRedoTree& UndoTree() const { return m_undo; }
    Detail::cSceneGraph* SceneGraph() const { return m_sceneGraph; }
    Detail::ThumbnailThread* ThumbnailWorker() const { return m_thumbnails; }
    eWorkSpaceChanges PendingChanges() const { return m_pending; }
    uint32_t PostponedWork() const { return m_postponed; }
    const DataStorage::ChannelSet& VisibleChannels() const { return m_visibleChannels; }
    DataStorage::ChannelSet WorkingChannels() const;

    template <class T>
    shared_ptr<T> Get(unsigned id) const
    {
        return m_document ? dynamic_pointer_cast<T>(m_document->GetLayer(id)) : shared_ptr<T>();
    }
    shared_ptr<Adjustment> LayerAdjustment(unsigned id) const;
    const PixelPlane* RasterLayerPlane(unsigned id) const;

    // ---- copy-on-write accessors (thumbnail request: >= 1 nothing; <= 0:
    // bit 0 the layer, bit 1 its mask, neither the document composite)
    shared_ptr<Layer>& rwGetLayer(shared_ptr<DocumentData>& doc, unsigned id, int thumbnails);
    template <class T>
    shared_ptr<T>& rwGet(shared_ptr<DocumentData>& doc, unsigned id, int thumbnails)
    {
        if (!doc || !dynamic_cast<const T*>(doc->GetLayer(id).get()))
            return emptySlot<T>();
        return reinterpret_cast<shared_ptr<T>&>(rwGetLayer(doc, id, thumbnails));
    }
    shared_ptr<LayerGroup>& rwGetRoot(shared_ptr<DocumentData>& doc, int thumbnails);
    shared_ptr<LayerGroup>& rwGetParentGroup(shared_ptr<DocumentData>& doc, unsigned id, int thumbnails);
    shared_ptr<Selection>& rwGetSelection(shared_ptr<DocumentData>& doc, unsigned id, int thumbnails);

    // ---- guarded accessors (end the program outside a transaction)
    shared_ptr<DocumentData>& rwDocument();
    bool MetaData_DeleteSection(const char* path);
    shared_ptr<MetaDataSection>& MetaData_rwGetSection(const char* path);
    void SetMetaData(const shared_ptr<MetaData>& metadata);
    PixelPlane* rwRasterLayerPlane(unsigned id, int thumbnails);
    Adjustment* rwLayerAdjustment(unsigned id, int thumbnails);
    LayerEffect* rwLayerEffect(unsigned id, int index);
    LayerCombinerFilter* rwLayerCombinerFilter(unsigned id);
    LayerCombiner* rwLayerCombiner(unsigned id);
    DataChannel* rwLayerMask(unsigned id);
    DataChannel* rwSelectionRaster(unsigned id);

    // ---- change delivery
    void SendWorkSpaceChanges(eWorkSpaceChanges flags);

    // ---- the scene graph's pyramids (validated without waiting first)
    DataStorage::DataPyramid& SG_DataPyramid() const;
    DataStorage::DataPyramid& SG_SelectionPyramid() const;
    DataStorage::DataPyramid& SG_ExtraPyramid() const;
    DataStorage::DataPyramid& SG_ActivePyramid() const;
    void PlaceVirtualLayer(unsigned id, const RasterLayer* layer);
    void ClearVirtualLayer(const RasterLayer* layer);
    void UpdateLayersPtr(unsigned id, const Layer* layer, bool changed, const shared_ptr<DocumentData>& doc,
        int thumbnails);

    // ---- visible channels
    void SetVisibleChannels(const DataStorage::ChannelSet& channels);
    void NormalizeVisibleChannels(bool force);

    // ---- invalidation (dirty: mark the cached opacity bounds stale first)
    void InvalidateLayer(unsigned id, const DataStorage::ChannelSet& channels, bool dirty);
    void InvalidateLayer(unsigned id, const DataStorage::ChannelSet& channels, const ::Nuvel::Detail::tRegion<int>& region,
        bool dirty);
    void InvalidateLayer(unsigned id, const DataStorage::ChannelSet& channels, const IRect& rect, bool dirty);
    void InvalidateLayer(unsigned id, bool dirty);
    void InvalidateLayer(unsigned id, const ::Nuvel::Detail::tRegion<int>& region, bool dirty);
    void InvalidateLayer(unsigned id, const IRect& rect, bool dirty);
    void InvalidateSelection(unsigned id, bool dirty);
    void InvalidateSelection(unsigned id, const ::Nuvel::Detail::tRegion<int>& region, bool dirty);
    void InvalidateSelection(unsigned id, const IRect& rect, bool dirty);
    void InvalidateLayerEffects(unsigned id, int effectIndex, const DataStorage::ChannelSet& channels);
    void InvalidateLayerEffects(unsigned id, int effectIndex);

    // ---- thumbnails
    bool IsGenerateThumbnail() const;
    void SetGenerateThumbnail(bool on);
    void ResetThumbnailsStatistic();
    void GenerateThumbnails();
    bool GetThumbnail(eThumbnailType kind, unsigned id, QImage& image, int size) const;
    QString GetThumbnailTag(eThumbnailType kind, unsigned id) const;
    void UpdateThumbnail(eThumbnailType kind, unsigned id, const QImage& image, const QString& tag) const;

    // ---- history
    bool CanUndo() const;
    bool CanRedo() const;
    void Undo();
    void Redo();
    void SetUndoPosition(unsigned group, int position);
    void UndoDelete(int from, int to);
    void FlipUndoRedoState();
    void UseUndoPosition();
    void SetUndoMaxSize(int n);
    void PurgeUndoRedo();
    unsigned CreateIsolationGroup(const QString& name, const QString& info, const char* tag,
        UndoRedo::eIsolationSyncMode mode);
    void EndIsolationGroup(unsigned group, bool accept);
    void CollapseIsolationGroup(unsigned group);
    void ClearRestoreDocumentState();
    typedef int (*SameStateFn)(const shared_ptr<DocumentData>&, unsigned, const void*);
    bool SmartRestoreDocumentState(const QString& name, unsigned key, const void* data, SameStateFn same,
        eWorkSpaceChanges extra);
    void GetSnapshots(snapshots_t& out, bool skipWhileInTransaction) const;
    bool CreateSnapshot(const QString& name, bool autoSave);
    bool RenameSnapshot(const QString& name);
    QString NextSnapshotName() const;

    // ---- layer names (reading only)
    QString NextLayerName(eLayerType kind) const;
    QString NextLayerName(eLayerType kind, int* counters) const;
    void FillMaxLayerNameId(int* counters) const;
    QString LayerDuplicateName(const QString& name) const;
    QString NextSelectionName() const;
    QString SelectionDuplicateName(const QString& name) const;

    // ---- layer edits (inside a transaction)
    unsigned internalAddLayer(shared_ptr<Layer>& layer, bool activate, unsigned parent, unsigned sibling,
        eInsertMode mode);
    void RemoveLayer(unsigned id, bool withChildren);
    void RemoveLayer(const ActiveLayers& layers);
    void MoveLayer(unsigned id, unsigned newParent, unsigned sibling, eInsertMode mode);
    void MoveLayer(const ActiveLayers& layers, unsigned newParent, unsigned sibling, eInsertMode mode);
    void Duplicate(const shared_ptr<DocumentData>& source, const ActiveLayers& layers, const IPoint& offset);
    void MergeLayer(const ActiveLayers& layers, bool givenLayers, bool keepHidden);
    // Replaces the set's single layer by a raster layer of its pixels; false
    // (nothing changed, nothing sent) when the set has not exactly one
    // layer, the layer is missing, or it is a group (a raster layer in its
    // place would hold none of its layers).
    bool RasterizeLayer(const ActiveLayers& layers);
    void SetLayerMask(unsigned id, const ChannelPtr& mask, const IPoint& offset, bool activate);
    void ApplyLayerMask(const ActiveLayers& layers);
    void SetLayerMaskLinked(unsigned id, bool linked);
    void SetLayerLocks(unsigned id, LayerLocks locks);
    void SetLayerCommonVisible(unsigned id, bool visible);
    void SetLayerCommonVisible(const ActiveLayers& layers, bool visible);
    void SetLayerName(unsigned id, const QString& name);
    void SetLayerBlendChannels(unsigned id, const DataStorage::ChannelSet& channels);
    void SetLayerCombiner(unsigned id, shared_ptr<LayerCombiner>& combiner);
    void SetLayerCombinerFilter(unsigned id, FilterPtr& filter);
    int AddLayerEffect(unsigned id, const shared_ptr<LayerEffect>& effect, int index);
    void ChangeLayerEffect(unsigned id, int index, const shared_ptr<LayerEffect>& effect);
    void SetLayerEffectDisabled(unsigned id, int index, bool disabled);
    void SetLayerAllEffectsDisabled(unsigned id, bool disabled);
    void RemoveLayerEffects(const ActiveLayers& layers);
    void MoveLayerEffects(const ActiveLayers& layers, unsigned unused, int target);
    void SetMaskActivated(int on);
    void SetActiveLayers(const ActiveLayers& layers);
    void SetSingleActiveLayer(unsigned id);
    void SetWorkingChannels(const DataStorage::ChannelSet& channels);

    // ---- selection edits (inside a transaction, except SetActiveSelection)
    unsigned AddSelection(shared_ptr<Selection>& selection, bool activate, unsigned sibling, eInsertMode mode);
    void RemoveSelection(unsigned id);
    void SetActiveSelection(unsigned id);
    void SetSelectionRaster(unsigned id, const ChannelPtr& raster);
    void TranslateSelection(unsigned id, const IPoint& offset);
    void SetSelectionLocked(unsigned id, bool locked);
    void SetSelectionName(unsigned id, const QString& name);
    void Duplicate(const shared_ptr<Selection>& source, const IPoint& offset, bool activate);
    DataChannel* CreateSelectionRaster(Selection*& out, bool activate, bool keepContents);

    // ---- hosted filter and tool (WorkSpaceHosts.cpp); the image window
    // they work in, with the guide tool and the guides of the document
    void SetFilter(const SmartPtr<WorkSpaceFilter>& filter);
    void SetTool(const SmartPtr<WorkSpaceTool>& tool);
    const SmartPtr<WorkSpaceFilter>& Filter() const { return m_filter; }
    // The hosted filter asks to be removed: with a filter hosted, the
    // request is announced as WorkSpaceChanges(FilterRemoveRequest) from the
    // event loop (a zero-time timer), so the filter is never removed while it
    // is still in the call that asked; nothing is sent when the filter is
    // gone by then. The workspace's owner removes it.
    void RequestRemove_NIG_Filter();
    const SmartPtr<WorkSpaceTool>& Tool() const { return m_tool; }
    static void SetFilterToImageWindow(const WorkSpaceFilter* filter, DataView::ImageWindow* window);
    static void SetToolToImageWindow(const WorkSpaceTool* tool, DataView::ImageWindow* window);
    // Binds the window (null unbinds): the hosted filter, else the hosted
    // tool, moves to it, its assistant gets the guide tool, and the
    // document's resolution and guides are shown.
    void SetImageWindow(DataView::ImageWindow* window);
    DataView::ImageWindow* ImageWindow() const { return m_imageWindow; }
    GuideToolWS* GetGuideTool() const { return m_guideTool.get(); }
    void GuidesToImageWindow();
    void DPI_ToImageWindow();

    // ---- view binding (WorkSpaceView.cpp): the bound window's master
    // viewport shows the composite (channel filter: the visible channels),
    // the selection outline and, outside the composite mode, the edited
    // mask, alpha or selection; the navigator shows the composite or a
    // frozen copy of one level. Binding saves the viewport's mask colour and
    // transparency scheme, unbinding puts them back.
    GPU::FastViewport* MasterViewport() const;
    void SetNavigator(DataView::Navigator* navigator);
    DataView::Navigator* GetNavigator() const { return m_navigator; }
    void SetFreezeNavigator(bool freeze);
    bool IsNavigatorFrozen() const;
    const DataStorage::DataPyramid& FrozenNavigatorPyramid() const { return m_frozenPyramid; }
    void InitDrawModeFromWorkingChannels();
    void ConnectSelectionPyramid();
    void ConnectExtraDrawPyramid();
    // The scene graph's draw modes (Detail::eDrawExtraMode) of each kind.
    void SetDrawExtraMode_Selection(int mode);
    void SetDrawExtraMode_Mask(int mode);
    void SetDrawExtraMode_Alpha(int mode);
    int DrawExtraMode_Selection() const;
    int DrawExtraMode_Mask() const;
    int DrawExtraMode_Alpha() const;
    // The extra draw mode the viewport shows; 4 when none.
    int ShownExtraDrawMode() const { return m_shownExtraMode; }
    // The visible layers' rectangles to the window's snapping (one layer
    // covering the whole canvas gives none).
    void SnapLayersToImageWindow(const ActiveLayers& excluded);
    void SnapLayersToImageWindow();

public slots:
    void ImageWindowZoomed(double zoom);
    void ImageWindowMoved(const DPoint& pivot);
    void ImageWindowSized(const ISize& size);
    void ImageWindowEffectSchemeChanged(int scheme);

public:

    // ---- loading and status
    void SetDocuments(const snapshots_t& snapshots, const QString& title, bool clean);
    bool IsChangedStatus() const { return m_document.get() != m_cleanDocument; }
    void ClearChangedStatus(const QString& title);

signals:
    void WorkSpaceChanges(int flags);
    void ThumbnailReady(int kind, int id);
    void WorkSpaceBusyChanged();

private slots:
    void EmitRemove_NIG_Filter();
    void SG_Validated();
    void SignalFromThumbnailThread(int code, const void* data);

private:
    template <class T>
    static shared_ptr<T>& emptySlot()
    {
        static shared_ptr<T> none;
        none.reset();
        return none;
    }
    void requireTransaction() const;
    unsigned singleActive() const;
    int oneLayerFlag(unsigned id) const;
    void requestLayerThumbnails(const Layer* layer);
    unsigned workingSelectionTarget() const;
    void takeStateFrom(const DocumentData& doc);
    void deliverToHosts(eWorkSpaceChanges acc);
    void bindViewport(DataView::ImageWindow* window);
    void unbindViewport(DataView::ImageWindow* old);
    void updateViewportChannels();
    void setDrawExtraMode(int kind, int mode);
    int buildMode(eWorkSpaceChanges flags) const;
    void updateViewForChannels(eWorkSpaceChanges flags);
    void markLayerDirty(unsigned id, const DataStorage::ChannelSet& channels, bool dirty);
    void markSelectionDirty(unsigned id, bool dirty);
    bool updateHistoryThumbnails(const DocumentData* jobDocument, bool& found, const UndoRedo* group,
        eThumbnailType kind, unsigned id, const QImage& image, const QString& oldTag, const QString& newTag);

    shared_ptr<DocumentData> m_document;
    const DocumentData* m_cleanDocument = nullptr;
    const DocumentData* m_announcedDocument = nullptr;
    QString m_title;
    ActiveLayers m_activeLayers;
    unsigned m_activeSelection = 0;
    unsigned m_lastActiveSelection = 0;
    UndoRedoTree m_undo;
    unsigned m_announcedGroup = 0;
    std::vector<eBusyMode> m_busy;
    eWorkSpaceChanges m_pending;
    uint32_t m_postponed = 0;
    DataStorage::ChannelSet m_visibleChannels;
    Detail::cSceneGraph* m_sceneGraph = nullptr;
    Detail::ThumbnailThread* m_thumbnails = nullptr;
    DataView::ImageWindow* m_imageWindow = nullptr;
    SmartPtr<WorkSpaceTool> m_tool;
    SmartPtr<WorkSpaceFilter> m_filter;
    std::unique_ptr<GuideToolWS> m_guideTool;
    DataView::Navigator* m_navigator = nullptr;
    DataStorage::DataPyramid m_frozenPyramid;
    std::unique_ptr<Detail::SceneViewport> m_imageSceneViewport;
    std::unique_ptr<Detail::SceneViewport> m_navigatorSceneViewport;
    int m_shownExtraMode = 4;
    QColor m_savedMaskColor;
    DataView::SpecialScheme m_savedTransparent;
};

} // namespace Document
} // namespace Nuvel

Q_DECLARE_OPERATORS_FOR_FLAGS(Nuvel::Document::eWorkSpaceChanges)
