/*
 * Turns mouse, wheel and key input into stroke nodes for the worker, and moves the drawn pixels
 * between three planes. The handlers keep the GUI-side state (anchor, axis lock, direction trail)
 * and pass each point through hand() into incoming_. On the worker, EvalJob replays the queue
 * through the drawing hooks and reports progress by code. SignalFromWorkThread maps those codes to
 * the transaction steps: snapshot_ keeps the pixels from before the stroke, work_ takes the dabs,
 * and target receives finished tiles. strokeRegion_ lists tiles not yet in target,
 * transactionRegion_ those already copied during this stroke.
 */
#include "painting/BrushTool.h"

#include "datastorage/Transfer.h"
#include "effect/surface/PostFilter.h"

#include <QCoreApplication>
#include <QCursor>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace Nuvel {

using DataStorage::PixelPlane;

BrushTool::BrushTool(QObject* parent) : QObject(parent), mask_(static_cast<DataView::AbstractTool*>(this))
{
    CreateCursor();
    if (QCoreApplication* app = QCoreApplication::instance()) {
        // The application object of the program has the signal; a plain
        // QApplication (tests, the gallery) has not, so connect only then.
        if (app->metaObject()->indexOfSignal("languageChanged(QString)") >= 0)
            connect(app, SIGNAL(languageChanged(const QString&)), this, SLOT(Retranslate()));
    }
}

BrushTool::~BrushTool()
{
    // A panel with a parent is deleted by that parent, so just a parentless one is scheduled here.
    // The QPointer reads null if the panel has already gone.
    if (contextPanel_ && !contextPanel_->parent())
        contextPanel_->deleteLater();
    // The worker calls this object's virtual operations: stop it while the
    // object is still whole.
    StopJobContext();
}

// ---------------------------------------------------------------- helpers

bool BrushTool::imageShown() const
{
    const DataView::ViewSurface* vp = ImageWindowMasterViewport();
    if (!vp)
        return false;
    const ISize s = vp->ImageSize();
    return s.width > 0 && s.height > 0;
}

DPoint BrushTool::toImage(const IPt& pos) const
{
    const DataView::ViewSurface* vp = ImageWindowMasterViewport();
    return vp ? vp->Viewport2Image(DPoint(pos.x, pos.y)) : DPoint(pos.x, pos.y);
}

// The sign test must come before the int casts, because truncation would turn -0.5 into pixel 0.
// Written as a negation it also rejects NaN. In an image 100 wide, x = 99.7 is inside and x =
// 100.0 is outside.
bool BrushTool::pointerOverImage(const IPt& pos) const
{
    if (!imageShown())
        return false;
    const DPoint p = toImage(pos);
    if (!(p.x >= 0.0 && p.y >= 0.0))
        return false;
    const ISize s = ImageWindowMasterViewport()->ImageSize();
    return int(p.x) < s.width && int(p.y) < s.height;
}

// Lock 1 keeps the anchor's y (a horizontal line), lock 2 keeps its x (a vertical line), and 0
// leaves the point free.
DPoint BrushTool::constrained(DPoint p) const
{
    if (axisLock_ == 1)
        p.y = anchor_.y;
    else if (axisLock_ == 2)
        p.x = anchor_.x;
    return p;
}

IRect BrushTool::alignedTo64(const IRect& r, const ISize& size)
{
    // Integer division truncates towards zero, so negative values need their own formula to round
    // outward. down(70) is 64 and up(70) is 128, while down(-1) is -64 and up(-70) is -64. The
    // final clip can leave a right or bottom edge that is not a multiple of 64.
    auto down = [](int v) { return v >= 0 ? v / 64 * 64 : -((-v + 63) / 64 * 64); };
    auto up = [](int v) { return v >= 0 ? (v + 63) / 64 * 64 : -((-v) / 64 * 64); };
    return IRect(down(r.left), down(r.top), up(r.right), up(r.bottom)).intersected(IRect(size));
}

void BrushTool::hand(int kind, const DPoint& pos, Qt::KeyboardModifiers modifiers)
{
    NodeInfo node;
    node.kind = kind;
    node.pos = pos;
    node.modifiers = uint32_t(modifiers);
    FillJobData(&node);
}

// ---------------------------------------------------------------- input

void BrushTool::OnMousePress(const IPt& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
    Qt::MouseButton button, bool& handled, unsigned long, const TabletInfo*)
{
    // The position is recorded even when no image is shown, since the context panel and SetRotate
    // rely on it later.
    pointer_ = pos;
    pointerKnown_ = true;
    if (!imageShown())
        return;
    if (button == Qt::LeftButton) {
        strokeActive_ = true;
        handled = true;
        const DPoint p = toImage(pos);
        // The axis lock measures from the point clicked, also after a Shift press that starts its
        // segment at the end of the previous stroke.
        anchor_ = p;
        // The old end goes out as the press and the click as a move, so the worker draws the pair
        // between them like an ordinary drag. Without a finished stroke in this window there is no
        // start point, and the press is a normal one.
        if ((modifiers & Qt::ShiftModifier) && hasLastPoint_) {
            // A straight segment from the end of the previous stroke.
            hand(NodeInfo::Press, lastImagePos_, modifiers);
            hand(NodeInfo::Move, p, modifiers);
        } else {
            hand(NodeInfo::Press, p, modifiers);
        }
        // Comparing the whole button set means a right press while the left button is still down
        // does not open the panel. The zero timer runs the slot from the event loop, after this
        // handler has returned.
        lastImagePos_ = p;
    } else if (button == Qt::RightButton && buttons == Qt::RightButton
        && !(modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
        if (pointerOverImage(pos)) {
            handled = true;
            QTimer::singleShot(0, this, SLOT(ExecContextUI()));
        }
    }
}

void BrushTool::OnMouseMove(const IPt& pos, Qt::MouseButtons, Qt::KeyboardModifiers modifiers, bool& handled,
    unsigned long, const TabletInfo*)
{
    pointer_ = pos;
    pointerKnown_ = true;
    // Direction of travel over four accepted samples at least 4 pixels apart.
    const IPt last = directionTrail_[3];
    const int dx = pos.x - last.x, dy = pos.y - last.y;
    const bool accepted = std::max(std::abs(dx), std::abs(dy)) >= 4;
    if (accepted) {
        // Both angles lie in -180..180, so their difference can reach 360. Folding gives the
        // smaller turn: from 170 to -170 degrees the raw difference is 340, which becomes 20. The
        // sign is lost, but the test below needs just the size.
        double a = strokeAngle_ - std::atan2(double(dy), double(dx)) * 180.0 / M_PI;
        if (std::fabs(a) > 180.0)
            a = 360.0 - std::fabs(a);
        IPt oldest;
        if (std::fabs(a) > 90.0) {
            // The pointer reversed: reflect the trail through the last sample.
            const IPt L = last;
            // With x samples 0, 10, 20, 30 and a new position of 20, the trail becomes 50, 40, 30,
            // 20 and oldest is 60. The angle then comes out as 180 at once. Measured from the old
            // sample at 0 it would still say 0 degrees.
            oldest = IPt(2 * L.x - directionTrail_[0].x, 2 * L.y - directionTrail_[0].y);
            const IPt e1 = directionTrail_[1], e2 = directionTrail_[2];
            directionTrail_[0] = IPt(2 * L.x - e1.x, 2 * L.y - e1.y);
            directionTrail_[1] = IPt(2 * L.x - e2.x, 2 * L.y - e2.y);
            directionTrail_[2] = L;
        } else {
            oldest = directionTrail_[0];
            directionTrail_[0] = directionTrail_[1];
            directionTrail_[1] = directionTrail_[2];
            directionTrail_[2] = directionTrail_[3];
        }
        directionTrail_[3] = pos;
        // oldest has already left the trail, so the angle spans four steps and jitter in a single
        // step counts for less.
        strokeAngle_ = std::atan2(double(pos.y - oldest.y), double(pos.x - oldest.x)) * 180.0 / M_PI;
    }
    SetCursorPos(pos);
    if (!strokeActive_ || !imageShown())
        return;
    handled = true;
    // A short step is still marked as handled, but it gives the worker no node. The trail is
    // unchanged too, so small steps add up until they reach 4 pixels from the last accepted
    // sample.
    if (!accepted)
        return;
    DPoint p = toImage(pos);
    lastImagePos_ = p;
    if (modifiers & Qt::ShiftModifier) {
        // The axis is chosen once, at the first Shift move, and then held so the line cannot flip
        // halfway. With 3 pixels across and 10 down the result is 2, which fixes x; a tie also
        // gives 2.
        if (axisLock_ == 0)
            axisLock_ = std::fabs(p.x - anchor_.x) <= std::fabs(p.y - anchor_.y) ? 2 : 1;
        p = constrained(p);
    }
    hand(NodeInfo::Move, p, modifiers);
}

void BrushTool::OnMouseRelease(const IPt& pos, Qt::MouseButtons, Qt::KeyboardModifiers modifiers,
    Qt::MouseButton button, bool& handled, unsigned long, const TabletInfo*)
{
    pointer_ = pos;
    pointerKnown_ = true;
    if (button != Qt::LeftButton || !strokeActive_ || !imageShown())
        return;
    handled = true;
    DPoint p = toImage(pos);
    // The lock ends with the stroke, so the next one chooses its own axis. If Shift is no longer
    // held, the stroke ends at the real pointer position.
    if (axisLock_ != 0) {
        if (modifiers & Qt::ShiftModifier)
            p = constrained(p);
        axisLock_ = 0;
    }
    lastImagePos_ = p;
    // From here on a Shift press can continue from this end point.
    hasLastPoint_ = true;
    strokeActive_ = false;
    hand(NodeInfo::Release, p, modifiers);
}

void BrushTool::OnMouseWheel(const IPt& pos, Qt::MouseButtons, Qt::KeyboardModifiers modifiers, int delta,
    Qt::Orientation, bool& handled, unsigned long)
{
    pointer_ = pos;
    pointerKnown_ = true;
    // With a fixed angle the wheel event stays unhandled and the stroke angle is not touched.
    if (!(modifiers & Qt::ShiftModifier) || fixedAngle_)
        return;
    // Rounded half away from zero, truncated to a multiple of 15 degrees,
    // brought into -180..180 by whole turns.
    int a = int(std::round(strokeAngle_ - delta / 8.0));
    // Qt gives the delta in eighths of a degree, so a usual notch of 120 turns by 15. From 40
    // degrees that gives 25, truncated to 15. From -180 it gives -195, which the loop below turns
    // into 165.
    a = a / 15 * 15;
    while (a > 180)
        a -= 360;
    while (a < -180)
        a += 360;
    strokeAngle_ = a;
    const double r = a * M_PI / 180.0;
    // The trail is rebuilt as if the pointer had arrived along the new angle in steps of about 4
    // pixels, ending at pos. At 90 degrees the samples lie 12, 8, 4 and 0 pixels above it.
    // Otherwise the next mouse move would compute its angle from the old path.
    const int c = int(std::round(4.0 * std::cos(r))), s = int(std::round(4.0 * std::sin(r)));
    for (int k = 0; k < 4; ++k)
        directionTrail_[k] = IPt(pos.x - (3 - k) * c, pos.y - (3 - k) * s);
    SetCursorPos(pos);
    handled = true;
}

void BrushTool::OnKeyPress(unsigned int key, Qt::KeyboardModifiers modifiers, bool, bool& handled, unsigned long)
{
    if (key == Qt::Key_Menu || (key == Qt::Key_F10 && (modifiers & Qt::ShiftModifier))) {
        if (pointerOverImage(pointerPos())) {
            handled = true;
            QTimer::singleShot(0, this, SLOT(ExecContextUI()));
        }
    }
}

void BrushTool::OnKeyRelease(unsigned int key, Qt::KeyboardModifiers, bool, bool&, unsigned long)
{
    // Letting go of Shift during a drag frees the following moves. anchor_ stays, so pressing
    // Shift again chooses a new axis from the same press point.
    if (key == Qt::Key_Shift && strokeActive_ && axisLock_ != 0) {
        lastImagePos_ = constrained(toImage(pointerPos()));
        axisLock_ = 0;
    }
}

// ---------------------------------------------------------------- setters

void BrushTool::setBrushSize(int v)
{
    // If the limits ever cross, minSize_ wins; std::clamp would be undefined in that case.
    brushSize_ = std::max(std::min(v, maxSize_), minSize_);
    MakeCursor();
}

void BrushTool::setInnerSize(int v)
{
    innerSize_ = std::clamp(v, 0, 100);
    MakeCursor();
}

void BrushTool::setIsEllipse(bool ellipse)
{
    isEllipse_ = ellipse;
    MakeCursor();
}

void BrushTool::SetAspectY(float aspect)
{
    aspectY_ = aspect;
    MakeCursor();
}

void BrushTool::SetRotate(int degrees)
{
    rotate_ = degrees;
    if (DataView::ViewSurface* vp = ImageWindowMasterViewport()) {
        IPt p = pointer_;
        if (QWidget* w = vp->Widget()) {
            const QPoint q = w->mapFromGlobal(QCursor::pos());
            // Until a handler has reported a position, pointer_ is just its initial value, so the
            // system pointer is used instead.
            if (!pointerKnown_)
                p = IPt(q.x(), q.y());
        }
        SetCursorPos(p);
    }
}

// ---------------------------------------------------------------- jobs

void BrushTool::DoFillJobData(const void* data)
{
    // The node is stored by value, because hand() passes the address of a local variable.
    incoming_.push_back(*static_cast<const NodeInfo*>(data));
}

bool BrushTool::PrepareJobData()
{
    if (incoming_.empty())
        return false;
    // splice relinks the nodes without copying them and leaves incoming_ empty for new input.
    processing_.splice(processing_.end(), incoming_);
    return true;
}

void BrushTool::EvalJob()
{
    // The last node of the previous job is put in front so that a stroke continues across jobs: if
    // one job ended at A and this one starts with a move to B, DrawPair gets (A, B). The loop
    // itself starts at the second element.
    processing_.push_front(lastNode_);
    auto it = processing_.begin();
    // Pointers into a std::list stay valid while the loop runs, so previous can refer to a node
    // without copying it.
    const NodeInfo* previous = &*it;
    for (++it; it != processing_.end() && IsEnabledJobContext(); ++it) {
        const NodeInfo& node = *it;
        switch (node.kind) {
        case NodeInfo::Press:
            // The report must come before the drawing: it fills stroke and resets work_ and the
            // regions, which the first dab depends on.
            SendSignalToGUI(-1, nullptr);
            DrawOne(node);
            previous = &node;
            break;
        case NodeInfo::Move:
            DrawPair(*previous, node);
            previous = &node;
            break;
        case NodeInfo::Release:
            DrawOne(node);
            if (IsEnabledJobContext()) {
                // Apply comes before the commit report so that the tiles it finishes still belong
                // to this stroke.
                Apply();
                SendSignalToGUI(-2, nullptr);
            }
            previous = &node;
            break;
        default:
            break;
        }
    }
    // The flag is read once, so the final Apply and the code reported below always agree. After a
    // release the commit has already cleared inTransaction_, and no second Apply follows.
    const bool enabled = IsEnabledJobContext();
    if (enabled && inTransaction_)
        Apply();
    // This copies the node before clear() destroys the one previous points to.
    lastNode_ = *previous;
    processing_.clear();
    SendSignalToGUI(enabled ? -4 : -3, nullptr);
}

void BrushTool::SignalFromWorkThread(int code, const void*)
{
    switch (code) {
    case -1:
        TransactionBegin();
        break;
    case -2:
        TransactionCommit();
        break;
    case -3:
        TransactionRollback();
        break;
    case -4:
        InvalidateLayer();
        break;
    default:
        break;
    }
}

void BrushTool::DrawOne(const NodeInfo&) {}
void BrushTool::DrawPair(const NodeInfo&, const NodeInfo&) {}
void BrushTool::Apply() {}

// ---------------------------------------------------------------- transactions

void BrushTool::rebuildMask()
{
    bool rebuild = false;
    const float angle = float(rotate_ * M_PI / 180.0);
    // The angle is compared in whole degrees, because the float radians would rarely convert back
    // to exactly the same number.
    if (mask_.aspect != aspectY_ || mask_.ellipse != isEllipse_
        || std::lround(mask_.angle * 180.0 / M_PI) != rotate_) {
        mask_.aspect = aspectY_;
        mask_.ellipse = isEllipse_;
        mask_.angle = angle;
        rebuild = true;
    }
    // Radii are compared as rounded diameters. Size 100 with inner 50 gives radii 50 and 25, which
    // read back as 100 and 50, so an unchanged brush keeps its mask.
    if (std::lround(2.0 * mask_.outerRadius) != brushSize_
        || std::lround(2.0 * mask_.innerRadius) != std::lround(innerSize_ / 100.0 * brushSize_))
        rebuild = true;
    if (rebuild || mask_.type == Document::Tool::MaskBuild::None)
        mask_.buildMaskForBrush(float(innerSize_) * float(brushSize_) / 200.0f, float(brushSize_) / 2.0f);
}

void BrushTool::TransactionBegin()
{
    stroke.size = brushSize_;
    stroke.inner = innerSize_;
    stroke.aspect = aspectY_;
    stroke.rotate = rotate_;
    stroke.ellipse = isEllipse_;
    rebuildMask();
    // Without a target the parameters and the mask are still refreshed, but no transaction opens.
    if (!target)
        return;
    const DataStorage::ChannelSet channels = target->channelSet(DataStorage::cfAll);
    // The snapshot plane is allocated again just when size or format differ; otherwise its pixels
    // are overwritten in place.
    if (snapshot_.size() != target->size() || snapshot_.pixelFormat(DataStorage::cfAll) != target->pixelFormat(DataStorage::cfAll))
        snapshot_ = PixelPlane(target->pixelFormat(DataStorage::cfAll), target->size(), PixelPlane::ProfilePtr());
    DataStorage::copy(snapshot_, *target, channels, target->rect(), IPoint(0, 0));
    inTransaction_ = true;
    work_ = snapshot_;
    transactionRegion_.clear();
    strokeRegion_.clear();
}

void BrushTool::InvalidateLayer()
{
    if (strokeRegion_.isEmpty())
        return;
    if (target) {
        DataStorage::copy(*target, work_, work_.channelSet(DataStorage::cfAll), strokeRegion_, IPoint(0, 0));
        if (postFilter)
            postFilter->SourceChanged(strokeRegion_);
    }
    // Moving the tiles to the transaction's region keeps the next report from copying them again,
    // while commit and rollback still know about them.
    transactionRegion_.Include(strokeRegion_);
    strokeRegion_.clear();
}

void BrushTool::TransactionCommit()
{
    // The last tiles must be flushed first, or the region pushed to undo would lack them. A stroke
    // that changed nothing adds no undo step.
    InvalidateLayer();
    if (!transactionRegion_.isEmpty() && undo)
        undo->push(snapshot_, transactionRegion_);
    inTransaction_ = false;
}

void BrushTool::TransactionRollback()
{
    // A job can also be disabled while no stroke is open, and then there is nothing to restore.
    if (!inTransaction_)
        return;
    const DataStorage::ChannelSet channels = snapshot_.channelSet(DataStorage::cfAll);
    // Drawn tiles that never reached the target go back too.
    Region inWork = transactionRegion_;
    inWork.Include(strokeRegion_);
    // work_ is restored first because it is the source of the copy to target below. That copy
    // covers transactionRegion_ alone, as the tiles in strokeRegion_ were never written there.
    DataStorage::copy(work_, snapshot_, channels, inWork, IPoint(0, 0));
    strokeRegion_.clear();
    if (target && !transactionRegion_.isEmpty()) {
        DataStorage::copy(*target, work_, channels, transactionRegion_, IPoint(0, 0));
        if (postFilter)
            postFilter->SourceChanged(transactionRegion_);
    }
    inTransaction_ = false;
}

// ---------------------------------------------------------------- lifecycle

void BrushTool::OnConnectImageWindow(DataView::ImageWindow* window)
{
    AbstractTool::OnConnectImageWindow(window);
    if (DataView::ViewSurface* vp = ImageWindowMasterViewport()) {
        vp->ConnectDecoration(&outlineDecoration_);
        vp->ConnectDecoration(&crossDecoration_);
        bool inside = false;
        IPt p;
        // The pointer may already be over the viewport when the tool is connected, so its position
        // is asked for instead of waiting for an event.
        if (QWidget* w = vp->Widget()) {
            const QPoint q = w->mapFromGlobal(QCursor::pos());
            p = IPt(q.x(), q.y());
            inside = w->rect().contains(q);
        }
        if (inside) {
            SetCursorPos(p);
            UpdateCursor(DataView::CursorRefresh);
        } else {
            outlineDecoration_.SetVisible(false);
            crossDecoration_.SetVisible(false);
            MakeCursor();
        }
    }
    // SLOT() is matched as text at run time, so this signature must change together with the
    // slot's declaration.
    InitJobContext(this, SLOT(SignalFromWorkThread(int, const void*)), true, QThread::LowPriority);
}

void BrushTool::OnDisconnectImageWindow()
{
    // The running job has to end first, because it draws into the planes that are emptied below.
    if (JobInProcessing())
        WaitEndProcessing();
    // Both flags refer to the image being left. If kept, a Shift press in the next window would
    // draw from a point of the old image.
    hasLastPoint_ = false;
    strokeActive_ = false;
    if (DataView::ViewSurface* vp = ImageWindowMasterViewport()) {
        if (vp->IsDecorationConnected(&outlineDecoration_))
            vp->DisconnectDecoration(&outlineDecoration_);
        if (vp->IsDecorationConnected(&crossDecoration_))
            vp->DisconnectDecoration(&crossDecoration_);
        if (QWidget* w = vp->Widget())
            w->setCursor(Qt::ArrowCursor);
    }
    AbstractTool::OnDisconnectImageWindow();
    // pointer_ was measured in the old viewport and must not be taken for a position in the next
    // one.
    pointerKnown_ = false;
    work_ = PixelPlane();
    snapshot_ = PixelPlane();
}

void BrushTool::OnImageZoom(double)
{
    MakeCursor();
}

void BrushTool::OnEnterEvent(const IPt& pos)
{
    pointer_ = pos;
    pointerKnown_ = true;
    SetCursorPos(pos);
    UpdateCursor(DataView::CursorShow);
}

void BrushTool::OnLeaveEvent(const IPt&)
{
    UpdateCursor(DataView::CursorHide);
}

} // namespace Nuvel
