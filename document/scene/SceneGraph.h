#pragma once
// The scene graph: turns one state of a layered document into the pyramids
// the editing workspace shows.
//
// - result: the composite of all visible layers per pyramid level, copied
//   into dataPyramid (the displayable pyramid) by validation;
// - selectionPyramid: the active selection (one 8-bit channel Selection);
// - extraPyramid: the channel being edited (the active layer's mask or
//   alpha, or the selection) as one 8-bit channel Alpha.
//
// One node per layer (SceneNodes.h) in a tree that mirrors the layer tree.
// Invalidations record what changed and schedule one deferred validation
// per burst of changes; Validate collects the nodes' dirty areas on the GUI
// thread, refreshes the overlays, and composes the dirty parts of one level
// in the worker thread of the job framework (or in place, at level 0, when
// the caller needs the result at once). A background job composes the
// visible part first when less than half the image is visible, reports each
// stage to the GUI thread (blocking), and can be interrupted by panning,
// zooming in or new changes; Validated() announces the end.
//
// Every operation runs on the GUI thread except PrepareJobData and EvalJob.
// Structural changes (node tree, composite pyramid, profile) first bring the
// worker to rest.
#include "document/ActiveLayers.h"
#include "document/LayerQueries.h"
#include "document/WorkJobContext.h"
#include "document/scene/SceneNodes.h"
#include "datastorage/DataPyramid.h"

#include <QObject>

#include <mutex>
#include <vector>

namespace Nuvel {
namespace Document {
class RasterLayer;
class Selection;
namespace Detail {

// What validation needs of the image window's viewport: its zoom and the
// part of the image it shows (image pixels of level 0, clipped to the
// image). The workspace adapts its viewport to this.
class SceneViewport {
public:
    virtual ~SceneViewport() = default;
    virtual double ImageZoom() const = 0;
    virtual Nuvel::Detail::RectT<double> ImageViewRect() const = 0;
};

enum eSGDrawMode : int32_t { dmComposite = 1, dmLayerChannel = 2, dmSelection = 3 };
enum eSGBuldMode : int32_t { bmBuild = 1, bmCaches = 2, bmRepoint = 4, bmResetRoot = 8 };
enum eDrawExtraMode : int32_t { dem0 = 0, dem1, dem2, dem3, dem4, dem5 };
// Change flags returned to the workspace.
enum eSGChange : int32_t { scWorkingChannels = 4, scSelection = 8 };

class cSceneGraph : public QObject, public WorkJobContext {
    Q_OBJECT
public:
    struct sThumbnailInfo {
        eThumbnailType type;
        unsigned id;
        bool operator==(const sThumbnailInfo& o) const { return type == o.type && id == o.id; }
    };

    cSceneGraph();
    ~cSceneGraph() override;

    void SetImageViewport(SceneViewport* viewport) { imageViewport = viewport; }
    void SetNavigatorViewport(SceneViewport* viewport) { navigatorViewport = viewport; }

    // Tree.
    int BuildTree(const shared_ptr<DocumentData>& doc, unsigned selectionId, const ActiveLayers& active,
        int mode);
    int InitCaches(const PixelFormat& format, const ISize& size, const ProfilePtr& profile,
        std::vector<SmartPtr<cBaseNodeSG>>* oldNodes);
    void Clear();
    void ResetRootTag() { rootTag = nullptr; }
    cBaseNodeSG* LayerNode(unsigned id) const;
    bool FindLayerNode(unsigned id, std::vector<SmartPtr<cBaseNodeSG>>*& list, int& index);
    void UpdateInitLayerPtr();

    // Pointer updates after copy-on-write.
    void UpdateLayersPtr(unsigned id, const Layer* layer, bool changed, const shared_ptr<DocumentData>& doc,
        int thumbFlags);
    void UpdateSelectionPtr(unsigned id, const Selection* selection, bool changed,
        const shared_ptr<DocumentData>& doc, int thumbFlags);

    // Invalidation.
    void InvalidateLayer(unsigned id, const ChannelSet& channels, const Region& region);
    void InvalidateLayer(unsigned id, const ChannelSet& channels, const IRect& rect);
    void InvalidateLayer(unsigned id, const ChannelSet& channels);
    void InvalidateLayerEffects(unsigned id, int effectIndex, const ChannelSet& channels);
    void InvalidateSelection(unsigned id, const Region& region);
    void InvalidateSelection(unsigned id, const IRect& rect);
    void InvalidateSelection(unsigned id);

    // Temporary layers.
    void PlaceVirtualLayer(unsigned id, const RasterLayer* virtualLayer);
    void ClearVirtualLayer(const RasterLayer* virtualLayer);
    int ChangeNodeLayerToRasterLayer(unsigned id, const RasterLayer* rasterLayer);

    void SetProfile(const ProfilePtr& profile);

    // Active objects, working channels, overlays.
    int SetActiveLayer(const Layer* layer, int maskActivated);
    int SetActiveSelection(const Selection* selection);
    int InitSelection(const ISize& size, const Selection* previous);
    void RestoreSelectionDirty(const Selection* previous);
    bool SetWorkingChannels(const ChannelSet& requested);
    bool internalSetWorkingChannels(const ChannelSet& requested);
    bool SetDrawExtraMode_Selection(eDrawExtraMode mode);
    bool SetDrawExtraMode_Mask(eDrawExtraMode mode);
    bool SetDrawExtraMode_Alpha(eDrawExtraMode mode);
    eDrawExtraMode DrawExtraMode() const;
    void PrepareExtraPyramid(eSGDrawMode drawMode, eDrawExtraMode extraMode);

    // Thumbnail requests.
    void AddThumbnailInfo(eThumbnailType type, unsigned id);
    void GenLayersThumbnail(unsigned id, int thumbFlags);
    void GenOthersThumbnail(eThumbnailType type, unsigned id);

    // Reading the pyramids (validated in place first).
    DataStorage::DataPyramid& SG_DataPyramid();
    DataStorage::DataPyramid& SG_SelectionPyramid();
    DataStorage::DataPyramid& SG_ExtraPyramid();
    DataStorage::DataPyramid& SG_ActivePyramid();

    // Validation.
    void emitDeferredValidate();
    void SetEnableJobContext(bool enable) override;

    const LayerGroup* rootTag = nullptr;
    std::vector<SmartPtr<cBaseNodeSG>> nodes;
    unsigned activeLayerId = 0;
    QPointer<const Layer> activeLayer;
    ChannelSet workingChannels;
    int drawMode = dmComposite;
    int state = 0;
    bool deferredPending = false;
    PyramidPP result;
    std::vector<IRect> resultBounds;
    DataStorage::DataPyramid dataPyramid;
    SceneViewport* imageViewport = nullptr;
    SceneViewport* navigatorViewport = nullptr;
    unsigned activeSelectionId = 0;
    QPointer<const Selection> activeSelection;
    Region selectionDirty;
    IRect selectionBounds;
    DataStorage::DataPyramid selectionPyramid;
    eDrawExtraMode extraModeAlpha = dem4;
    eDrawExtraMode extraModeMask = dem0;
    eDrawExtraMode extraModeSelection = dem1;
    Region extraDirty;
    IRect extraBounds;
    DataStorage::DataPyramid extraPyramid;
    bool asyncJob = false;
    Cancel cancelFlags{0};
    int revalidateCount = 0;
    int stages = -1;
    int level = 0;
    int forcedLevel = -1;
    IRect visibleRect;
    bool laterStage = false;
    Scriptable::BufferMgr buffers;
    bool generateThumbnail = true;
    std::vector<sThumbnailInfo> thumbnailRequests;

signals:
    void DeferredValidate();
    void Validated();

public slots:
    void Validate(bool async = true);
    void ViewportZoomed(double zoom);
    void ViewportPanned();
    virtual void SignalFromWorkThread(int code, const void* data);

protected:
    void DoFillJobData(const void* data) override;
    bool PrepareJobData() override;
    void EvalJob() override;

private:
    void FillAsyncData();
    void CalcEvalStages();
    void SendSignalToGUI(int code, const void* data);
    bool dataPyramidCompatible() const;
    bool workerJobRunning() const;
    // The job the worker evaluates was ended by the GUI thread (its last
    // report handled) or replaced by a newer one.
    bool jobEnded();
    bool jobEndedLocked() const;
    void requestRevalidation();
    // The 64-aligned visible rectangle in pixels of lvl; empty when more
    // than half of the image is visible or without a viewport.
    IRect visibleRectAt(int lvl) const;
    void refreshOverlays();
    ChannelSet compositeChannels() const;
    ISize compositeSize() const;
    PixelFormat compositeFormat() const;
    void insertVirtualNode(unsigned id, cBaseNodeSG* node, bool replace);
    int loadInt(const int& v) const { return __atomic_load_n(&v, __ATOMIC_ACQUIRE); }
    void storeInt(int& v, int x) { __atomic_store_n(&v, x, __ATOMIC_RELEASE); }

    // Orders a stage report and the GUI's handling of it for the race
    // detector (the blocking queued connection is invisible to it).
    std::mutex reportMutex_;
    // Counts hand-overs (GUI thread, under the job mutex); the worker notes
    // the one it picked up.
    int jobSerial = 0;
    int runningSerial = 0;
};

} // namespace Detail
} // namespace Document
} // namespace Nuvel
