/*
 * Draws and erases straight segments in a list owned elsewhere, kept in image coordinates. In draw
 * mode a press starts or extends a polyline, moves stretch or add segments and the release
 * finishes them; in erase mode the same events run a disc over the list, which cuts, splits or
 * removes segments. After a visible change makeLineShape clips the list to the image and reloads
 * the line decoration. The signals drawed_on and drawed_off bracket an edit, the second telling
 * whether anything changed. The mouse cursor is a decoration too, and its erase circle follows
 * brush size and zoom.
 */
#include "painting/LineTool.h"

#include "gui/ContextUiEvent.h"
#include "gui/NuvelParam.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace Nuvel {

// Brush size at the moment the popup was opened, which AcceptContextUI restores on cancel. Being a
// namespace-scope variable, it is shared by all LineTool objects.
int oldBrushSize = 100;

namespace {

using Segment = Effect::LineT<float>;
using DPt = Detail::PointT<double>;

constexpr double kFullCircle = 6.2831854820251465;
// Ids of the decoration primitives: the update calls have to use the id under which the primitive
// was constructed.
constexpr int kLinesId = 1;
constexpr int kCrossId = 2;
constexpr int kCircleId = 3;

// Rounds half away from zero.
int roundAway(double v)
{
    return int(v < 0 ? v - 0.5 : v + 0.5);
}

// a <= v < b or b <= v < a.
bool between(float v, float a, float b)
{
    // Equal bounds give an empty range, so the x test is false for any v on an exactly vertical
    // segment. Callers therefore test both axes.
    return (a <= v && v < b) || (b <= v && v < a);
}

float length(float dx, float dy)
{
    return std::sqrt(dx * dx + dy * dy);
}

bool isZeroLength(const Segment& s)
{
    return s.x1 == s.x2 && s.y1 == s.y2;
}

// The part of a segment inside the image rectangle [0, w) x [0, h): false
// when nothing of it is drawn.
bool clipToImage(const Segment& s, float w, float h, DPt& a, DPt& b)
{
    auto inside = [w, h](float x, float y) { return x >= 0 && x < w && y >= 0 && y < h; };
    const bool inA = inside(s.x1, s.y1);
    const bool inB = inside(s.x2, s.y2);
    if (inA && inB) {
        a = DPt(s.x1, s.y1);
        b = DPt(s.x2, s.y2);
        return true;
    }
    // Each border is tested with "<" at both ends, so a segment lying along it is no crossing and
    // the division below never has a zero divisor. With w = h = 100, the segment (-10, 50) to
    // (110, 50) crosses at (0, 50) and (100, 50).
    DPt cross[4];
    int n = 0;
    // Horizontal borders y = 0 and y = h, then vertical borders x = 0 and x = w.
    for (float border : {0.0f, h}) {
        if ((s.y1 < border) != (s.y2 < border)) {
            const float t = (border - s.y1) / (s.y2 - s.y1);
            const float x = s.x1 + t * (s.x2 - s.x1);
            if (x >= 0 && x < w)
                cross[n++] = DPt(x, border);
        }
    }
    for (float border : {0.0f, w}) {
        if ((s.x1 < border) != (s.x2 < border)) {
            const float t = (border - s.x1) / (s.x2 - s.x1);
            const float y = s.y1 + t * (s.y2 - s.y1);
            if (y >= 0 && y < h)
                cross[n++] = DPt(border, y);
        }
    }
    // The points come in the order the borders were tested, not in the direction of the segment,
    // which makes no difference for drawing.
    if (n == 2) {
        a = cross[0];
        b = cross[1];
        return true;
    }
    if (n == 1) {
        if (inA) {
            a = DPt(s.x1, s.y1);
            b = cross[0];
        } else {
            a = cross[0];
            b = DPt(s.x2, s.y2);
        }
        return true;
    }
    return false;
}

} // namespace

LineTool::LineTool()
{
    CreateCursorShape();
}

LineTool::~LineTool() = default;

// Also covers a null view, so handlers that return on true may use the view afterwards.
bool LineTool::baseEmpty(const DataView::ViewSurface* view)
{
    if (!view)
        return true;
    const ISize s = view->ImageSize();
    return s.width <= 0 || s.height <= 0;
}

LineTool::FPt LineTool::toImage(const DataView::ViewSurface* view, const IPt& p) const
{
    const DPt d = view->Viewport2Image(DPt(p.x, p.y));
    return FPt(float(d.x), float(d.y));
}

void LineTool::createLineShape(GPU::Decoration* deco)
{
    lineDecoration = deco;
    if (!deco)
        return;
    // The transform is kept across the rebuild. The line primitive starts empty and is filled
    // later by makeLineShape; a null decoration turns that method into a no-op.
    const DAffineTransform kept = deco->Transform();
    deco->BeginConstruct(DataView::DrawEffectContrast, 1.0f, true, GPU::Decoration::PriorityCursor);
    deco->DrawLines(nullptr, 0, true, kLinesId);
    deco->EndConstruct();
    deco->SetTransform(kept);
}

void LineTool::makeLineShape(const DataView::ViewSurface* view, bool updateTransform, bool updateLines)
{
    if (!lineDecoration || !view)
        return;
    if (updateLines) {
        // An empty list clears the drawn lines and returns before the transform step, as nothing
        // is left to place.
        if (!lines || lines->empty()) {
            lineDecoration->BeginUpdate();
            lineDecoration->UpdateLines(kLinesId, nullptr, 0);
            lineDecoration->EndUpdate();
            return;
        }
        const ISize size = view->ImageSize();
        const float w = float(size.width), h = float(size.height);
        std::vector<DPt> points;
        points.reserve(lines->size() * 2);
        for (const Segment& s : *lines) {
            // The first click of a polyline stores a segment of zero length, which stays in the
            // list but is not drawn.
            if (isZeroLength(s))
                continue;
            DPt a, b;
            if (clipToImage(s, w, h, a, b)) {
                points.push_back(a);
                points.push_back(b);
            }
        }
        lineDecoration->BeginUpdate();
        lineDecoration->UpdateLines(kLinesId, points.data(), points.size());
        lineDecoration->EndUpdate();
    }
    if (updateTransform) {
        // Points stay in image pixels and only this transform maps them to the view: with zoom 2
        // and the image origin at (5, 5), image point (10, 20) lands at (25, 45).
        const DPt o = view->Image2Viewport(DPt(0, 0));
        const double z = view->ImageZoom();
        lineDecoration->SetTransform(DAffineTransform(z, 0, 0, z, o.x, o.y));
    }
}

void LineTool::setMode(bool draw)
{
    drawMode = draw;
    MakeCursorShape();
}

void LineTool::setBrushSize(int size)
{
    brushSize = std::min(std::max(size, brushSizeMin), brushSizeMax);
    MakeCursorShape();
}

// ---- erasing

bool LineTool::MarkCircle(const FPt& c, float r)
{
    if (!lines || lines->empty())
        return false;
    const float r2 = r * r;
    // The factor is the square root of 2 because a diagonal segment can meet the disc while both
    // ends lie outside the box of half-width r. With the centre at (0, 0) and r = 10, the segment
    // (13, 1) to (1, 13) passes at 9.9, yet its ends are 13 away on one axis; q = 14.1 lets it
    // through.
    const float q = float(double(r) * 1.4142135623730951);
    bool result = false;
    for (auto it = lines->begin(), next = it; it != lines->end(); it = next) {
        // The successor is taken before the segment can be erased. The loop also needs s to stay
        // valid after an insert, as it does in std::list; a container that moves its elements
        // would break both.
        next = std::next(it);
        Segment& s = *it;
        const float x1 = s.x1, y1 = s.y1, x2 = s.x2, y2 = s.y2;
        // Cheap bounding test first.
        if (!between(c.x, x1, x2) && !between(c.y, y1, y2)) {
            const bool nearA = std::fabs(c.x - x1) <= q && std::fabs(c.y - y1) <= q;
            const bool nearB = std::fabs(c.x - x2) <= q && std::fabs(c.y - y2) <= q;
            if (!nearA && !nearB)
                continue;
        }
        // Foot of the perpendicular from c onto the line.
        FPt f;
        if (std::fabs(x1 - x2) < 0.01f) {
            f = FPt(x1, c.y);
        } else if (std::fabs(y1 - y2) < 0.01f) {
            f = FPt(c.x, y1);
        } else {
            // The line y = m * x + b meets the perpendicular y = k - x / m. For (0, 0) to (10, 10)
            // and c = (10, 0): m = 1, b = 0, k = 10, den = 2, so the foot is (5, 5). The two
            // branches above keep m and 1 / m from blowing up.
            const float m = (y2 - y1) / (x2 - x1);
            const float b = y1 - m * x1;
            const float k = c.y + c.x / m;
            const float den = m + 1.0f / m;
            f = FPt((k - b) / den, (m * k + b / m) / den);
        }
        const float d2 = (c.x - f.x) * (c.x - f.x) + (c.y - f.y) * (c.y - f.y);
        if (d2 >= r2)
            continue;
        // Half the chord the circle cuts from the line: radius 5 at distance 3 gives 4. eA and eB
        // are zero or negative for an end inside or on the circle.
        const float half = std::sqrt(r2 - d2);
        const float eA = (x1 - c.x) * (x1 - c.x) + (y1 - c.y) * (y1 - c.y) - r2;
        const float eB = (x2 - c.x) * (x2 - c.x) + (y2 - c.y) * (y2 - c.y) - r2;
        const float len = length(x2 - x1, y2 - y1);
        if (eA <= 0 && eB <= 0) {
            lines->erase(it);
            result = true;
            continue;
        }
        if (eA <= 0 || eB <= 0) {
            // One end inside: keep the piece from the outside end to the circle.
            const bool aInside = eA <= 0;
            const float ox = aInside ? x2 : x1, oy = aInside ? y2 : y1;
            const float ix = aInside ? x1 : x2, iy = aInside ? y1 : y2;
            // Length of the piece that survives; 10 pixels or less is dropped. For (0, 0) to (100,
            // 0) with c = (100, 0) and r = 20, dO is 80 and the end moves to x = 80. The segment
            // keeps its direction, which matters because a polyline continues from x2, y2.
            const float dO = length(ox - f.x, oy - f.y) - half;
            if (dO <= 10.0f) {
                lines->erase(it);
            } else {
                const float nx = ox + (ix - ox) * dO / len;
                const float ny = oy + (iy - oy) * dO / len;
                if (aInside) {
                    s.x1 = nx;
                    s.y1 = ny;
                } else {
                    s.x2 = nx;
                    s.y2 = ny;
                }
            }
            result = true;
            continue;
        }
        // Both ends outside: only a disc over the middle cuts it.
        if (!between(f.x, x1, x2) && !between(f.y, y1, y2))
            continue;
        // What remains on each side of the chord. For (0, 0) to (100, 0), c = (50, 3) and r = 5,
        // both are 46, leaving 0 to 46 and 54 to 100. A zero-length segment never gets here, so
        // len is not zero.
        const float dA = length(x1 - f.x, y1 - f.y) - half;
        const float dB = length(x2 - f.x, y2 - f.y) - half;
        const Segment front(x1, y1, x1 + (x2 - x1) * dA / len, y1 + (y2 - y1) * dA / len);
        const float bx = x2 + (x1 - x2) * dB / len, by = y2 + (y1 - y2) * dB / len;
        if (dA <= 10.0f && dB <= 10.0f) {
            lines->erase(it);
        } else if (dA > 10.0f && dB > 10.0f) {
            // The front piece goes in before the current one, which keeps the list in drawing
            // order and means this pass does not visit it again.
            lines->insert(it, front);
            s.x1 = bx;
            s.y1 = by;
        } else if (dA > 10.0f) {
            s = front;
        } else {
            s.x1 = bx;
            s.y1 = by;
        }
        result = true;
    }
    return result;
}

bool LineTool::MarkStroke(const FPt& a, const FPt& b, float r)
{
    if (!lines)
        return false;
    if (a.x == b.x && a.y == b.y)
        return MarkCircle(a, r);
    float len = length(b.x - a.x, b.y - a.y);
    const float s = r * 0.5f;
    const float ux = (b.x - a.x) / len, uy = (b.y - a.y) / len;
    bool result = false;
    // Discs are set half a radius apart so that they overlap; with r = 10 over 12 pixels they land
    // at 0, 5 and, after the loop, 12. A zero step would never shorten len, hence the test.
    if (s > 0) {
        FPt p = a;
        while (len >= s) {
            result |= MarkCircle(p, r);
            p = FPt(p.x + s * ux, p.y + s * uy);
            len -= s;
        }
    }
    if (len > 0)
        result |= MarkCircle(b, r);
    return result;
}

// ---- cursor

void LineTool::SetCursorPos(const IPt& p)
{
    cursorDecoration.SetTransform(DAffineTransform::translation(p.x, p.y));
}

void LineTool::CreateCursorShape()
{
    const DAffineTransform kept = cursorDecoration.Transform();
    cursorDecoration.BeginConstruct(DataView::DrawEffectContrast, 1.0f, true, GPU::Decoration::PriorityCursor);
    // Three lines as point pairs: the two halves of the horizontal arm and the vertical one.
    // Everything is built around (0, 0), so SetCursorPos only has to translate it.
    const DPt cross[6] = {DPt(-4, 0), DPt(0, 0), DPt(1, 0), DPt(5, 0), DPt(0, -4), DPt(0, 5)};
    cursorDecoration.DrawLines(cross, 6, false, kCrossId);
    cursorDecoration.DrawPie(DPt(0, 0), 10, 1.0, 0, kFullCircle, false, false, kCircleId);
    cursorDecoration.EndConstruct();
    cursorDecoration.SetTransform(kept);
    cursorDecoration.SetVisible(false);
}

void LineTool::MakeCursorShape()
{
    const DataView::ViewSurface* view = ImageWindowActiveViewport();
    if (!view)
        return;
    cursorDecoration.BeginUpdate();
    bool cross = true, circle = false;
    if (!drawMode) {
        // The brush size is a diameter in image pixels, converted here to a screen radius. Size
        // 100 gives 25 at zoom 0.5 (circle alone), 50 at zoom 1 (circle and cross) and 3 at zoom
        // 0.05 (cross alone, as the circle would be too small to see).
        const int radius = roundAway(brushSize * view->ImageZoom() * 0.5);
        if (radius >= 5) {
            cursorDecoration.UpdatePie(kCircleId, DPt(0, 0), radius, 1.0, 0, kFullCircle, false);
            circle = true;
            cross = radius > 32;
        }
    }
    cursorDecoration.UpdateVisible(kCrossId, cross);
    cursorDecoration.UpdateVisible(kCircleId, circle);
    cursorDecoration.EndUpdate();
}

void LineTool::UpdateCursor(DataView::eCursorUpdateMode mode)
{
    DataView::ViewSurface* view = ImageWindowActiveViewport();
    switch (mode) {
    case DataView::CursorRefresh:
        MakeCursorShape();
        // fall through
    case DataView::CursorShow:
        if (view && view->Widget())
            view->Widget()->setCursor(Qt::BlankCursor);
        // The decoration stands in for the system pointer, so one is shown exactly when the other
        // is blanked.
        cursorDecoration.SetVisible(true);
        break;
    case DataView::CursorHide:
        cursorDecoration.SetVisible(false);
        if (view && view->Widget())
            view->Widget()->setCursor(Qt::ArrowCursor);
        break;
    default:
        break;
    }
}

// ---- connection and view

void LineTool::OnConnectImageWindow(DataView::ImageWindow* window)
{
    AbstractTool::OnConnectImageWindow(window);
    DataView::ViewSurface* view = ImageWindowActiveViewport();
    if (view && !view->IsDecorationConnected(&cursorDecoration))
        view->ConnectDecoration(&cursorDecoration);
    MakeCursorShape();
    // The pointer may already be over the view when the tool is connected, so its position is
    // tested here instead of waiting for an enter event.
    bool over = false;
    if (view && view->Widget()) {
        const QPoint p = view->Widget()->mapFromGlobal(QCursor::pos());
        over = view->Widget()->rect().contains(p);
    }
    UpdateCursor(over ? DataView::CursorShow : DataView::CursorHide);
}

void LineTool::OnDisconnectImageWindow()
{
    pressed = false;
    if (DataView::ViewSurface* view = ImageWindowActiveViewport()) {
        if (view->IsDecorationConnected(&cursorDecoration))
            view->DisconnectDecoration(&cursorDecoration);
        if (view->Widget())
            view->Widget()->setCursor(Qt::ArrowCursor);
    }
    AbstractTool::OnDisconnectImageWindow();
}

void LineTool::OnImageZoom(double)
{
    // The draw cursor is a plain cross of fixed size; only the erase circle depends on the zoom.
    if (!drawMode)
        MakeCursorShape();
}

void LineTool::OnEnterEvent(const IPt& p)
{
    SetCursorPos(p);
    UpdateCursor(DataView::CursorShow);
}

void LineTool::OnLeaveEvent(const IPt&)
{
    UpdateCursor(DataView::CursorHide);
}

// ---- input

void LineTool::OnMousePress(const IPt& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                            Qt::MouseButton button, bool& handled, unsigned long, const TabletInfo*)
{
    DataView::ViewSurface* view = ImageWindowActiveViewport();
    if (pressed || baseEmpty(view))
        return;
    const ISize size = view->ImageSize();
    if (button == Qt::LeftButton) {
        if (!lines)
            return;
        pressed = true;
        const FPt p = toImage(view, pos);
        if (!drawMode) {
            handled = true;
            currentPoint = p;
            // Emitted before the list is touched, here and in draw mode, so a directly connected
            // receiver still finds the state before the edit.
            emit drawed_on();
            changed = MarkCircle(p, brushSize * 0.5f);
            if (changed)
                makeLineShape(view, false, true);
            return;
        }
        const int ix = int(p.x), iy = int(p.y);
        if (ix < 0 || ix >= size.width || iy < 0 || iy >= size.height)
            return;
        handled = true;
        currentPoint = p;
        changed = false;
        if (int(lines->size()) >= MaxDrawnSegments)
            return;
        emit drawed_on();
        // An open polyline whose segments were taken away meanwhile (undo)
        // starts afresh.
        if (!lineOpen || lines->empty()) {
            lineOpen = true;
            // A new polyline begins as a zero-length segment that the following moves stretch.
            // Nothing is visible yet, so there is no redraw and changed stays false.
            lines->push_back(Segment(p.x, p.y, p.x, p.y));
        } else {
            const Segment last = lines->back();
            // The new segment starts where the last one ended. If the press is on that very point
            // it has zero length and waits for the drag.
            lines->push_back(Segment(last.x2, last.y2, p.x, p.y));
            if (last.x2 == p.x && last.y2 == p.y)
                return;
            makeLineShape(ImageWindowMasterViewport(), true, true);
            changed = true;
        }
        return;
    }
    // The popup is opened through a zero timer, so it appears only after this handler has returned
    // to the event loop. In draw mode the click is taken but opens nothing.
    if (button == Qt::RightButton && buttons == Qt::RightButton &&
        !(modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
        const DPt d = view->Viewport2Image(DPt(pos.x, pos.y));
        const int ix = int(d.x), iy = int(d.y);
        if (ix >= 0 && ix < size.width && iy >= 0 && iy < size.height) {
            handled = true;
            if (!drawMode)
                QTimer::singleShot(0, this, &LineTool::ExecContextUI);
        }
    }
}

void LineTool::OnMouseMove(const IPt& pos, Qt::MouseButtons, Qt::KeyboardModifiers modifiers, bool& handled,
                           unsigned long, const TabletInfo*)
{
    SetCursorPos(pos);
    DataView::ViewSurface* view = ImageWindowActiveViewport();
    if (!pressed || baseEmpty(view) || !lines)
        return;
    if (!drawMode) {
        handled = true;
        const FPt p = toImage(view, pos);
        if (p.x == currentPoint.x && p.y == currentPoint.y)
            return;
        if (MarkStroke(currentPoint, p, brushSize * 0.5f)) {
            makeLineShape(view, false, true);
            changed = true;
        }
        currentPoint = p;
        return;
    }
    if (!lineOpen)
        return;
    handled = true;
    const FPt p = toImage(view, pos);
    if (p.x == currentPoint.x && p.y == currentPoint.y)
        return;
    currentPoint = p;
    if (lines->empty())
        return;
    Segment& last = lines->back();
    // With Shift the end of the last segment follows the pointer as a straight line; without it
    // the drag is drawn freehand.
    if (modifiers & Qt::ShiftModifier) {
        last.x2 = p.x;
        last.y2 = p.y;
    } else {
        // The larger of the two axis distances counts, measured from the last stored end, so slow
        // motion adds up. From (100, 50), pointer (107, 58) gives 8 and adds nothing, while (111,
        // 52) gives 11 and adds a segment.
        const double d = std::max(std::fabs(double(last.x2) - double(p.x)), std::fabs(double(last.y2) - double(p.y)));
        if (d < 10.0)
            return;
        if (int(lines->size()) >= MaxDrawnSegments)
            return;
        // The placeholder left by the press is stretched instead of being followed by a second
        // segment.
        if (isZeroLength(last)) {
            last.x2 = p.x;
            last.y2 = p.y;
        } else {
            lines->push_back(Segment(last.x2, last.y2, p.x, p.y));
        }
    }
    makeLineShape(ImageWindowMasterViewport(), true, true);
    changed = true;
}

void LineTool::OnMouseRelease(const IPt& pos, Qt::MouseButtons, Qt::KeyboardModifiers modifiers,
                              Qt::MouseButton button, bool& handled, unsigned long, const TabletInfo*)
{
    DataView::ViewSurface* view = ImageWindowActiveViewport();
    if (button != Qt::LeftButton || !pressed || baseEmpty(view) || !lines)
        return;
    pressed = false;
    const FPt p = toImage(view, pos);
    if (!drawMode) {
        handled = true;
        if (!(p.x == currentPoint.x && p.y == currentPoint.y) && MarkCircle(p, brushSize * 0.5f)) {
            makeLineShape(view, false, true);
            changed = true;
        }
    } else {
        if (!lineOpen)
            return;
        handled = true;
        if (!(p.x == currentPoint.x && p.y == currentPoint.y) && !lines->empty()) {
            currentPoint = p;
            lines->back().x2 = p.x;
            lines->back().y2 = p.y;
            makeLineShape(ImageWindowMasterViewport(), true, true);
            changed = true;
        }
        // Releasing with Shift held leaves the polyline open, and the next press continues it from
        // its last end.
        if (!(modifiers & Qt::ShiftModifier))
            lineOpen = false;
    }
    // The flag is reset before the signal, so a receiver that calls back into the tool does not
    // meet the old value.
    const bool was = changed;
    changed = false;
    emit drawed_off(was);
}

void LineTool::OnKeyRelease(unsigned int key, Qt::KeyboardModifiers, bool autoRepeat, bool& handled,
                            unsigned long)
{
    // Letting go of Shift between clicks ends the polyline. While the button is down,
    // OnMouseRelease decides instead.
    if (key != Qt::Key_Shift || autoRepeat || !lines || !drawMode || !lineOpen || pressed)
        return;
    if (baseEmpty(ImageWindowActiveViewport()))
        return;
    handled = true;
    lineOpen = false;
}

// ---- size popup

QWidget* LineTool::MakeContextUI()
{
    // An existing popup is reused, but the size to restore is recorded anew each time.
    if (contextUi) {
        oldBrushSize = brushSize;
        return contextUi;
    }
    DataView::ImageWindow* window = Window();
    QWidget* parent = window ? window->WindowWidget() : nullptr;
    if (!parent)
        return nullptr;
    QWidget* popup = new QWidget(parent, Qt::WindowFlags(0x809));
    popup->setMinimumWidth(200);
    popup->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(popup);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(2);
    auto* param = new NuvelParam(popup);
    param->setObjectName(QStringLiteral("brushSize"));
    param->setRange(brushSizeMin, brushSizeMax, 0, 0);
    param->setIntValue(brushSize);
    param->setText(QCoreApplication::translate("Brushes", "Brush size, px"));
    param->setStatusTip(QCoreApplication::translate("Brushes", "BRUSH_SIZE_PARAM_HINT"));
    connect(param, &NuvelParam::sliderChanged, this, &LineTool::setBrushSize);
    layout->addWidget(param);
    contextUi = popup;
    // The filter reports the end of the popup through its accept signal, which leads to
    // AcceptContextUI.
    if (!contextUiFilter) {
        auto* filter = new GUI::ContextUiEvent(parent);
        filter->setFinished(false);
        popup->installEventFilter(filter);
        connect(filter, &GUI::ContextUiEvent::accept, this, &LineTool::AcceptContextUI);
        contextUiFilter = filter;
    }
    oldBrushSize = brushSize;
    return popup;
}

void LineTool::ExecContextUI()
{
    QWidget* popup = MakeContextUI();
    if (!popup)
        return;
    const QPoint pointer = QCursor::pos();
    const int px = pointer.x() - 2, py = pointer.y() - 2;
    const QSize hint = popup->sizeHint(), minimum = popup->minimumSize();
    const int w = std::max(hint.width(), minimum.width());
    const int h = std::max(hint.height(), minimum.height());
    QScreen* screen = QGuiApplication::screenAt(pointer);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1 << 16, 1 << 16);
    // The popup opens just under the pointer unless it would pass the right or bottom edge. With
    // area.right() at 1919 and w = 200, x is at most 1718.
    popup->move(std::min(px, area.right() - 1 - w), std::min(py, area.bottom() - 1 - h));
    popup->show();
    popup->activateWindow();
}

void LineTool::AcceptContextUI(bool accepted)
{
    // The slider has already applied each new size, so only a cancel has something to undo, the
    // cursor shape included.
    if (!accepted) {
        brushSize = std::min(std::max(oldBrushSize, brushSizeMin), brushSizeMax);
        MakeCursorShape();
    }
    if (contextUiFilter) {
        if (contextUi)
            contextUi->removeEventFilter(contextUiFilter);
        // This slot runs on the filter's own signal, so the filter is released with deleteLater
        // and not deleted while it is still emitting.
        contextUiFilter->setParent(nullptr);
        contextUiFilter->deleteLater();
    }
    if (contextUi)
        contextUi->deleteLater();
}

} // namespace Nuvel
