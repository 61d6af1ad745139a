// The document commands that menus, panels and tools call on a workspace.
//
// Every command is a static function whose first argument is the workspace
// it works on. A command checks its preconditions on the current document
// first and returns at once (no transaction, no message) when one fails;
// objects that are not yet part of the document are built next; then it
// opens one transaction with its undo name, runs workspace edits and
// commits. A transaction that changed nothing leaves no undo entry.
// Commands are called on the GUI thread while no transaction is open.
//
// Toggles (visibility, locks, mask and effect switches) tag their undo name
// with "{UT}" and a tag naming the object; repeating a toggle moves through
// the history to a neighbouring state with the wanted value instead of
// recording a new one (WorkSpace::SmartRestoreDocumentState).
#pragma once

#include "workspace/WorkSpace.h"

#include "imagewindow/Assistant.h"

#include <QImage>
#include <QPixmap>
#include <QString>

class QMimeData;

namespace Nuvel {
namespace Document {

class UserCommands {
public:
    UserCommands() = delete;

    enum eSelectionMerge { SelectionInclude = 0, SelectionExclude = 1, SelectionIntersect = 2 };
    enum eDeleteMode { DeleteActiveTarget = 0, DeleteLayers = 1, DeleteUngroup = 2, DeleteMask = 3, DeleteEffects = 4 };
    enum eLayerArrange { BringToFront = 0, BringForward = 1, SendBackward = 2, SendToBack = 3 };
    enum fLayerMerge : unsigned { MergeGroup = 0x1, MergeActive = 0x2, MergeVisible = 0x4, MergeAll = 0x8 };

    // ---- selections
    static void SelectAll(WorkSpace* ws);
    static void Deselect(WorkSpace* ws);
    static void Reselect(WorkSpace* ws);
    static void SelectInverse(WorkSpace* ws);
    static void DeleteSelection(WorkSpace* ws, unsigned id);
    static void Duplicate(WorkSpace* ws, const shared_ptr<Selection>& source, const IPoint& offset,
        const QString& name);
    static void ApplyAlphaToSelection(WorkSpace* ws, const ActiveLayers& layers, eSelectionMerge mode);
    static void ApplyMaskToSelection(WorkSpace* ws, const ActiveLayers& layers, eSelectionMerge mode);

    // ---- guides (stored in the document's "/NUVEL" metadata section)
    static void ClearGuidelines(WorkSpace* ws);

    // ---- view settings of the bound image window's assistant (no
    // transaction, the document is untouched; nothing without a window)
    static void SetGuidelinesLocked(WorkSpace* ws, bool on);
    static void SetSnapMode(WorkSpace* ws, DataView::SnapModes modes);
    static void SetSnapEnabled(WorkSpace* ws, bool on);
    static void SetGuidelinesEnabled(WorkSpace* ws, bool on);
    static void SetGridEnabled(WorkSpace* ws, bool on);
    static void SetRulersEnabled(WorkSpace* ws, bool on);

    // ---- clearing and filling
    // Erases the selected area of the edit target of the single active
    // layer (its mask or its transparency); inside an open transaction.
    static void ClearSelectedArea(WorkSpace* ws);
    static void ClearAtSelection(WorkSpace* ws, const QString& name);
    static void ClearChannels(WorkSpace* ws, const DataStorage::ChannelSet& channels, bool full,
        const QString& name);
    // 0x1 cut and clear apply, 0x2 copy applies, 0x4 copy merged applies.
    static unsigned ClipboardFlags(const WorkSpace* ws);

    // ---- the application clipboard (the system clipboard)
    // A reference to the current state: the active layers (or, merged, all
    // visible layers) cut to the active selection, in the working channels.
    static void CopyToClipboard(WorkSpace* ws);
    static void CopyMergedToClipboard(WorkSpace* ws);
    // Copy, then clear the selected area ("Cut").
    static void CutToClipboard(WorkSpace* ws);
    // The selected area of the active layers as new layers; the cut clears
    // it in the source too. One undo step; nothing changes when the paste
    // fails.
    static void NewLayerByCut(WorkSpace* ws);
    static void NewLayerByCopy(WorkSpace* ws);
    // Pastes the clipboard into the current edit target (new layers when
    // the working channels name none); an empty clipboard does nothing.
    static void PasteFromClipboard(WorkSpace* ws, const QString& name);

    // ---- creation
    static unsigned CreateRasterLayer(WorkSpace* ws, eInsertMode mode);
    // An empty artistic layer (a default data holder), placed like a raster.
    static unsigned CreateArtisticLayer(WorkSpace* ws, eInsertMode mode);
    static unsigned CreateGroupLayer(WorkSpace* ws, eInsertMode mode, bool groupActive);
    // request: Adjustment::Invert (5) or Adjustment::Threshold (6); others
    // are refused with 0.
    static unsigned CreateAdjustLayer(WorkSpace* ws, int request, eInsertMode mode);
    static void CreateLayerMask(WorkSpace* ws, bool fromSelection, bool inverted, bool edit);
    static bool CreateLayerEffect(WorkSpace* ws, int type, int index);
    // A filter of the class registered under className
    // (WorkSpaceFilter::RegisterFilterClass), not yet connected to ws. A
    // filter that cannot work on ws is explained in a critical message box
    // and discarded; an unknown class is logged ("Error create effect: %s").
    // With settings, the filter restores its parameters from the group named
    // by its GroupName().
    static SmartPtr<WorkSpaceFilter> CreateFilter(WorkSpace* ws, const QString& className, ISettings* settings,
        bool silent);
    // The message box CreateFilter shows; tests replace it.
    typedef void (*FilterRefusalFn)(const QString& title, const QString& text);
    static FilterRefusalFn SetFilterRefusal(FilterRefusalFn fn);
    static ISize FitDocumentSizeToThumbnailSize(const ISize& size, int thumbnailSize);
    static QPixmap ConstructThumbnail(const QImage& image, int size);
    static QPixmap PlaceThumbnailToCenter(const QImage& image, int size);

    // ---- pasting and new documents
    // Paste modes: new layers, one colour channel of the active raster
    // layer, the active selection or the active layer's alpha or mask.
    enum ePasteMode { PasteNewLayers = 0, PasteColorChannel = 1, PasteSingleTarget = 2 };
    // Pastes clipboard or drag data (a ClipboardMimeData or
    // DragAndDropMimeData reference, or any data holding an image) inside
    // an open transaction of ws; true when something was pasted. intoTarget:
    // into the working channels when they name one target (a locked, hidden
    // or unfit target is refused with a critical message).
    static bool PasteFromMimeData(WorkSpace* ws, const QMimeData* data, bool intoTarget);
    // The document point pasted content of the given mode is centred on.
    static IPoint PasteCenterPoint(const WorkSpace* ws, int mode);
    // A new one-document list of the given layers of source (the copies keep
    // their positions); a non-empty name goes to a single copied layer.
    static bool CreateDocument(snapshots_t& out, const shared_ptr<DocumentData>& source, const ActiveLayers& layers,
        const QString& name);
    // A new document of the plane (made exclusive; it gets an opaque Alpha
    // when it has none), with one raster layer sharing it; resolution <= 0
    // means the screen resolution setting. Returns the layer.
    static RasterLayer* CreateDocument(snapshots_t& out, PlanePtr& plane, const QImage& thumbnail, int resolution);
    // A new document of pasted clipboard or drag data.
    static bool CreateDocument(snapshots_t& out, const QMimeData* data);

    // ---- layer structure
    static void Duplicate(WorkSpace* ws, const shared_ptr<DocumentData>& source, const ActiveLayers& layers,
        const IPoint& offset, const QString& undoName, const QString& layerName);
    static void Delete(WorkSpace* ws, const ActiveLayers& layers, bool skipQuestion, eDeleteMode mode);
    static bool CanDelete(const WorkSpace* ws, const ActiveLayers& layers, eDeleteMode mode);
    static void MergeLayer(WorkSpace* ws, const ActiveLayers& layers, unsigned kind);
    static unsigned MergeFlags(const WorkSpace* ws, const ActiveLayers& layers);
    static void ArrangeLayers(WorkSpace* ws, const ActiveLayers& layers, eLayerArrange move);
    static unsigned ArrangeLayersFlags(const WorkSpace* ws, const ActiveLayers& layers);
    // False when nothing was rasterised (no workspace or document, an open
    // transaction, or WorkSpace::RasterizeLayer refused: a group); then no
    // undo state is left behind.
    static bool RasterizeLayer(WorkSpace* ws, const ActiveLayers& layers, const QString& name);
    static void ApplyLayerMask(WorkSpace* ws, const ActiveLayers& layers);

    // ---- toggles
    static void SetSelectionLocked(WorkSpace* ws, unsigned id, bool lock);
    // mode 0 clears the given bits, -1 replaces the own locks, others add.
    static void SetLayerLock(WorkSpace* ws, const ActiveLayers& layers, LayerLocks locks, int mode);
    static void SetLayerMaskDisabled(WorkSpace* ws, const ActiveLayers& layers, bool disable);
    static void SetLayerMaskLinked(WorkSpace* ws, const ActiveLayers& layers, bool link);
    static void SetLayerEffectDisabled(WorkSpace* ws, const ActiveLayers& layers, bool disable);
    static void SetLayersAllEffectsDisabled(WorkSpace* ws, const ActiveLayers& layers, bool disable);
    static void SetLayersCommonVisible(WorkSpace* ws, const ActiveLayers& layers, bool visible,
        const QString& name);
    // 0x1: some layer is hidden (show applies); 0x2: some is visible.
    static unsigned CommonVisibleFlags(const WorkSpace* ws, const ActiveLayers& layers);

    // The question Delete asks about a non-empty group; tests replace it.
    enum eGroupAnswer { GroupCancel = 0, GroupAndContents = 1, GroupOnly = 2 };
    typedef eGroupAnswer (*GroupQuestionFn)(const QString& groupName);
    static GroupQuestionFn SetGroupQuestion(GroupQuestionFn fn);
};

// Cuts a plane (a merged image in document coordinates) down to a selection:
// its alpha is multiplied by the selection (added first when missing) and
// the plane is cropped to the selection's opacity bounds.
void ApplySelection(PixelPlane& plane, const shared_ptr<Selection>& selection);

namespace Helpers {
// Whether a layer tree holds both a visible and a hidden layer; a hidden
// group counts as one hidden layer and is not entered.
class ExistHiddenAndVisible : public LayerVisitor {
public:
    ExistHiddenAndVisible() : LayerVisitor(true, true) {}
    void ExitLayerGroup(const LayerGroup* group) override;
    void VisitLayerGroup(const LayerGroup* group) override;
    void UnhandledVisit(const Layer* layer) override;
    int32_t visible = 0;
    int32_t hidden = 0;
};
} // namespace Helpers

// Whether a layer, or any layer below it, carries the lock-all flag.
class ExistLockedChildren : public LayerVisitor {
public:
    ExistLockedChildren() : LayerVisitor(true, true) {}
    void UnhandledVisit(const Layer* layer) override;
};

} // namespace Document
} // namespace Nuvel
