#pragma once
// The base of every brush of the editor. A brush is the current tool of an
// image window: it turns pointer input over the master viewport into a
// queue of stroke nodes in image coordinates, hands the queue to its own
// worker thread (WorkJobContext), where the subclass draws dabs into the
// private working image `work`, and keeps each stroke in a transaction:
//
//   press  -> worker reports -1 -> TransactionBegin (snapshot of the target)
//   moves  -> worker reports -4 after every job -> InvalidateLayer (the
//             changed tiles of `work` reach the target and the post-filter)
//   release-> worker reports -2 -> TransactionCommit (the stroke's
//             before-pixels go to the shared undo store)
//   disabled during a job -> report -3 -> TransactionRollback
//
// Reports are blocking: while the GUI thread runs a transaction step the
// worker stands still, so those steps may read and replace `work`,
// `snapshot` and the regions.
//
// The brush parameters (size, hardness, aspect, rotation, tip shape) are
// written by the GUI thread at any time; the worker never reads them. Each
// stroke works with the copy `stroke` taken in TransactionBegin (GUI thread,
// worker parked), so a size change in the middle of a drag takes effect at
// the next stroke and can never disagree with the buffers of the current one.
//
// The cursor is two viewport overlays (a centre cross and the tip outline
// with its hardness); the context panel is a frameless popup opened at the
// pointer by a right click, the Menu key or Shift+F10. BrushCursor.cpp holds
// the cursor and panel code.
//
// Owner-set pointers (not owned): `target` (the plane the brush edits),
// `postFilter` (told about every changed region; may be null) and `undo`
// (receives committed strokes; may be null).
#include "painting/BrushUndoRedo.h"
#include "painting/MaskBuild.h"
#include "document/WorkJobContext.h"

#include "base/Point.h"
#include "base/Region.h"
#include "datastorage/DataChannel.h"
#include "datastorage/PixelPlane.h"
#include "gpu/Decoration.h"
#include "imagewindow/AbstractTool.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QVariant>

#include <list>
#include <vector>

class QVBoxLayout;

namespace Nuvel {
namespace GUI {
class ContextUiEvent;
}
namespace Surface {
class BasePostFilter;
}

class BrushTool : public QObject, public DataView::AbstractTool, public Document::WorkJobContext {
    Q_OBJECT
public:
    using Region = Detail::tRegion<int>;

    // One queued pointer event of a stroke.
    struct NodeInfo {
        enum Kind { None = 0, Press = 1, Move = 2, Release = 3 };
        int32_t kind = None;
        DPoint pos{0, 0};       // image pixels
        uint32_t modifiers = 0; // Qt::KeyboardModifiers
        QVariant payload;       // always null from the base
    };

    // The brush parameters one stroke uses.
    struct StrokeParams {
        int size = 100;
        int inner = 50;
        float aspect = 1.0f;
        int rotate = 0;
        bool ellipse = true;
    };

    explicit BrushTool(QObject* parent = nullptr);
    // Schedules a parentless panel for deletion and stops the worker.
    ~BrushTool() override;

    // AbstractTool.
    void OnConnectImageWindow(DataView::ImageWindow* window) override;
    void OnDisconnectImageWindow() override;
    void OnImageZoom(double zoom) override;
    void OnEnterEvent(const IPt& pos) override;
    void OnLeaveEvent(const IPt& pos) override;
    void OnMousePress(const IPt& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
        Qt::MouseButton button, bool& handled, unsigned long time, const TabletInfo* tablet) override;
    void OnMouseRelease(const IPt& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
        Qt::MouseButton button, bool& handled, unsigned long time, const TabletInfo* tablet) override;
    void OnMouseMove(const IPt& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, bool& handled,
        unsigned long time, const TabletInfo* tablet) override;
    void OnMouseWheel(const IPt& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int delta,
        Qt::Orientation orientation, bool& handled, unsigned long time) override;
    void OnKeyPress(unsigned int key, Qt::KeyboardModifiers modifiers, bool autoRepeat, bool& handled,
        unsigned long time) override;
    void OnKeyRelease(unsigned int key, Qt::KeyboardModifiers modifiers, bool autoRepeat, bool& handled,
        unsigned long time) override;
    void UpdateCursor(DataView::eCursorUpdateMode mode) override;

    // Builds or refreshes the context panel; the base returns contextPanel.
    virtual QWidget* MakeContextUI();
    // Transaction steps (GUI thread, worker parked in a blocking report).
    virtual void TransactionBegin();
    virtual void TransactionCommit();
    virtual void TransactionRollback();
    virtual void InvalidateLayer();
    // Drawing (worker thread): only into `work`, every changed rectangle
    // added to strokeRegion. DrawOne gets press and release nodes.
    virtual void DrawOne(const NodeInfo& node);
    virtual void DrawPair(const NodeInfo& previous, const NodeInfo& current);
    // Finishes what DrawOne/DrawPair prepared (after a release and at the
    // end of every job inside a stroke).
    virtual void Apply();

    // Recomputes the outline geometry and which shapes show.
    void MakeCursor();
    // Places both overlays at viewport point p.
    void SetCursorPos(const IPt& p);

    // Owner-set, not owned.
    DataStorage::PixelPlane* target = nullptr;
    Surface::BasePostFilter* postFilter = nullptr;
    BrushUndoRedo* undo = nullptr;

    // State, read by the owner and by tests.
    int brushSize() const { return brushSize_; }
    int innerSize() const { return innerSize_; }
    int minSize() const { return minSize_; }
    int maxSize() const { return maxSize_; }
    bool isEllipse() const { return isEllipse_; }
    float aspectY() const { return aspectY_; }
    int rotation() const { return rotate_; }
    bool showHardness() const { return showHardness_; }
    bool fixedAngle() const { return fixedAngle_; }
    double strokeAngle() const { return strokeAngle_; }
    int axisLock() const { return axisLock_; }
    bool strokeActive() const { return strokeActive_; }
    bool hasLastPoint() const { return hasLastPoint_; }
    DPoint lastImagePos() const { return lastImagePos_; }
    const IPt* directionTrail() const { return directionTrail_; }
    bool inTransaction() const { return inTransaction_; }
    const Region& transactionRegion() const { return transactionRegion_; }
    const DataStorage::PixelPlane& snapshot() const { return snapshot_; }
    const DataStorage::PixelPlane& workPlane() const { return work_; }
    const Document::Tool::MaskBuild& tipMask() const { return mask_; }
    QWidget* contextPanelWidget() const { return contextPanel_; }
    const GPU::Decoration& crossDecoration() const { return crossDecoration_; }
    const GPU::Decoration& outlineDecoration() const { return outlineDecoration_; }

public slots:
    // brushSize = v clamped to maxSize, then raised to minSize.
    virtual void setBrushSize(int v);
    // innerSize = v clamped to 0..100.
    void setInnerSize(int v);
    void setIsEllipse(bool ellipse);
    void SetAspectY(float aspect);
    // Also re-places the cursor at the pointer.
    void SetRotate(int degrees);
    // Opens the context panel at the pointer.
    void ExecContextUI();
    virtual void Retranslate() {}
    void SignalFromWorkThread(int code, const void* data);

protected:
    // WorkJobContext.
    void DoFillJobData(const void* data) override;
    bool PrepareJobData() override;
    void EvalJob() override;

    // Panel helpers of the common pattern. createContextPanel makes the
    // popup (parent: the image window) with its vertical layout when there
    // is none; null without a connected window. installContextEvent puts
    // the accept/cancel filter on it (connected to AcceptContextUI(bool) of
    // the subclass) and closeContextPanel takes it down again.
    QWidget* createContextPanel();
    QVBoxLayout* contextLayout() const;
    void installContextEvent();
    void closeContextPanel();
    // The translated rich-text status tip: bold title, two breaks, sentence.
    static QString statusTip(const char* context, const char* key, const char* disambiguation = nullptr);

    // Adds r, widened outward to the 64-pixel grid and clipped to size, to
    // the regions given.
    static IRect alignedTo64(const IRect& r, const ISize& size);

    // Coverage tracks of tip dabs (blur and history brushes). A dab at
    // (x, y) stamps the placed tip mask into a 16-bit track over the dab
    // rectangle (floor(x) - cw/2 .. + cw + 1, likewise y), clipped to box:
    // TrackMax keeps the larger value, TrackUnite unites coverages like
    // screens (m + t - m t / 65535). Pixels already at 65535 are left alone.
    // Changed tiles (the dab rectangle widened to the 64-pixel grid) go to
    // pending and strokeRegion. trackSegment walks dabs spaced by the
    // hardness along p0..p1, carrying the distance left over in carry, and
    // splits long diagonal segments; it stops (carry 0, nothing stored) as
    // soon as the job context is disabled. Both return whether the track
    // changed. Worker thread.
    enum TrackMode { TrackMax = 0, TrackUnite = 1 };
    bool trackDab(DataStorage::DataChannel& track, std::vector<uint16_t>& scratch, const DPoint& p, TrackMode mode,
        Region& pending);
    bool trackSegment(DataStorage::DataChannel& track, std::vector<uint16_t>& scratch, float& carry, DPoint p0,
        DPoint p1, TrackMode mode, Region& pending);

    void hand(int kind, const DPoint& pos, Qt::KeyboardModifiers modifiers);
    bool imageShown() const;
    bool pointerOverImage(const IPt& pos) const;
    DPoint toImage(const IPt& pos) const;
    DPoint constrained(DPoint p) const;

    DataStorage::PixelPlane snapshot_;
    DataStorage::PixelPlane work_;
    Region strokeRegion_;
    DPoint lastImagePos_{0, 0};
    DPoint anchor_{0, 0};
    bool hasLastPoint_ = false;
    bool strokeActive_ = false;
    int axisLock_ = 0;
    IPt directionTrail_[4];
    double strokeAngle_ = 0.0;
    GPU::Decoration crossDecoration_;
    GPU::Decoration outlineDecoration_;
    bool showHardness_ = true;
    bool isEllipse_ = true;
    int brushSize_ = 100;
    int innerSize_ = 50;
    int minSize_ = 1;
    int maxSize_ = 500;
    bool fixedAngle_ = true;
    float aspectY_ = 1.0f;
    int rotate_ = 0;
    Document::Tool::MaskBuild mask_;
    std::list<NodeInfo> incoming_;
    std::list<NodeInfo> processing_;
    NodeInfo lastNode_;
    Region transactionRegion_;
    bool inTransaction_ = false;
    // The parameters of the open stroke (taken at TransactionBegin).
    StrokeParams stroke;

    QPointer<QWidget> contextPanel_;
    QPointer<GUI::ContextUiEvent> contextEvent_;

private:
    void CreateCursor();
    void rebuildMask();
    bool stampDab(std::vector<uint16_t>& scratch, const IRect& box, float x, float y, TrackMode mode, Region& pending);
    // The pointer in master-viewport pixels: the last one seen by a handler,
    // else the system pointer mapped to the viewport.
    IPt pointerPos() const;
    bool pointerKnown_ = false;
    IPt pointer_{0, 0};
};

} // namespace Nuvel
