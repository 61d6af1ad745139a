/*
 * Lets the user move an effect rectangle over the image and reports its new place with
 * effectRectChanged. The owner supplies the rectangle through setEffectRect and the image shown in
 * it through setEffectImage. A press records where a drag starts, recalculateEffect moves
 * effectRect from there, and the release reports it if it differs from reportedRect. dragState is
 * 0 at rest, 1 after a press and 2 once the rectangle moves; scrollTimer scrolls the window while
 * the pointer is past the view's edge. One decoration draws the rectangle in the window and a
 * second one in the navigator, both placed by updateDecorationTransform.
 */
#include "imagewindow/PreviewRectTool.h"

#include "datastorage/DataChannel.h"
#include "imagewindow/ToolCursors.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace Nuvel {
namespace DataView {

namespace {
constexpr int kScrollInterval = 25; // ms between auto-scroll ticks
// With a tick each 25 ms this is at most 240 image pixels a second.
constexpr double kMaxScrollStep = 6.0; // image pixels per tick and axis
// The ids let later updates find the parts of a decoration; the navigator's decoration has the
// area but no image.
constexpr int kAreaId = 1;
constexpr int kImageId = 2;

// Gives a default size when there are no levels or baseLevel lies outside them, so callers need no
// check of their own.
ISize pyramidSize(const DataStorage::DataPyramid& p)
{
    if (p.levels.empty() || p.baseLevel < 0 || size_t(p.baseLevel) >= p.levels.size())
        return ISize();
    return p.levels[size_t(p.baseLevel)].size;
}

bool hasImageOfPositiveSize(const ViewSurface* v)
{
    return v && v->ImageSize().width > 0 && v->ImageSize().height > 0;
}
} // namespace

PreviewRectTool::PreviewRectTool(QObject* parent)
    : QObject(parent), mask(DataStorage::ChannelType_u8, ISize(64, 64))
{
    initData();
}

PreviewRectTool::PreviewRectTool(bool slaveViewport, QObject* parent)
    : QObject(parent), mask(DataStorage::ChannelType_u8, ISize(64, 64))
{
    initData();
    // Comes after initData, which sets slave to false.
    slave = slaveViewport;
}

PreviewRectTool::~PreviewRectTool()
{
    scrollTimer.stop();
}

// Sets the starting state for both constructors. It must run once per object: a second connect of
// the timer would scroll twice on each tick.
void PreviewRectTool::initData()
{
    slave = false;
    enabled = true;
    hasImage = false;
    pressed = false;
    dragState = 0;
    effectRect = reportedRect = IRect();
    savedMaskColor = QColor();
    maskEnabled = false;
    moveCursor = LoadToolCursor("move_select_16x16.png", 1, 1);
    createDecoration(&viewportDecoration, true);
    createDecoration(&navigatorDecoration, false);
    scrollTimer.stop();
    connect(&scrollTimer, &QTimer::timeout, this, &PreviewRectTool::defferedScroll);
}

// Builds a hidden decoration with an empty area, and for the window an empty image as well.
// setEffectRect and setEffectImage fill these in later through their ids.
void PreviewRectTool::createDecoration(GPU::Decoration* d, bool withImage)
{
    d->BeginConstruct(DrawEffectOverlay, 1.0f, true, GPU::Decoration::PriorityGuides);
    d->SetLineColor(Qt::white);
    if (withImage) {
        d->DrawImage(DataStorage::PixelPlane(), IRect(), GPU::Decoration::Point(0, 0), false, kImageId);
        d->SetDrawEffect(DrawEffectAnts);
    } else {
        d->SetLineStyle(0x13333);
    }
    d->DrawArea(0, 0, 0, 0, false, true, kAreaId);
    d->EndConstruct();
    d->SetVisible(false);
}

ViewSurface* PreviewRectTool::supportViewport() const
{
    if (!Window())
        return nullptr;
    return Window()->Viewport(slave ? SplitIndexSlave : SplitIndexMaster);
}

// Press, release and double click are ignored unless this holds. It also tells them that
// supportViewport is not null and that its image has a size.
bool PreviewRectTool::usable() const
{
    return enabled && !effectRect.isEmpty() && hasImageOfPositiveSize(supportViewport());
}

// The decoration's own coordinates start at the rectangle's upper left corner, so moving the
// rectangle takes just a new transform. At scale 2, with left at 30 and the image's origin at
// viewport position 10, the corner lands at 2 * 30 + 10 = 70.
void PreviewRectTool::updateDecorationTransform(ViewSurface* v, GPU::Decoration* d, const DPoint& scale)
{
    if (!hasImageOfPositiveSize(v) || effectRect.isEmpty())
        return;
    const DPoint o = v->Image2Viewport(DPoint(0, 0));
    d->SetTransform(DAffineTransform(scale.x, 0, 0, scale.y, scale.x * effectRect.left + o.x,
                                     scale.y * effectRect.top + o.y));
}

// effectRect counts pixels of the window's image, while the navigator may show a smaller copy, so
// its scale is divided by the size ratio: 0.5 with a ratio of 4 gives 0.125. A ratio of 0 is
// skipped to avoid the division.
DPoint PreviewRectTool::navigatorScale() const
{
    ViewSurface* nv = NavigatorViewport();
    const DPoint s = nv ? nv->Transform().ImageScale() : DPoint(1, 1);
    const DPoint ratio = GetNavigator() ? GetNavigator()->SizeRatio() : DPoint(1, 1);
    return DPoint(ratio.x != 0 ? s.x / ratio.x : s.x, ratio.y != 0 ? s.y / ratio.y : s.y);
}

void PreviewRectTool::updateViewportDecoration()
{
    ViewSurface* v = supportViewport();
    if (enabled && v && v->Widget() && v->Widget()->isVisible())
        updateDecorationTransform(v, &viewportDecoration, v->Transform().ImageScale());
}

void PreviewRectTool::updateNavigatorDecoration()
{
    ViewSurface* nv = NavigatorViewport();
    if (enabled && nv && nv->Widget() && nv->Widget()->isVisible())
        updateDecorationTransform(nv, &navigatorDecoration, navigatorScale());
}

// Fills the mask with 255 outside the rectangle and 0 inside it, then shows it. The caller must
// pass a viewport that is not null.
void PreviewRectTool::refreshMask(ViewSurface* v)
{
    const ISize size = v->ImageSize();
    if (size.width <= 0 || size.height <= 0)
        return;
    // The mask starts at 64 x 64 and is resized when the image's size differs from it.
    if (pyramidSize(mask) != size)
        mask.resize(size, false);
    DataStorage::DataChannel* alpha = mask.channelWriteOnly(DataStorage::chAlpha);
    if (alpha) {
        const uint8_t outside = 255, inside = 0;
        alpha->fillRect(IRect(size), &outside);
        // The rectangle may reach past the image, so only the common part is filled.
        const IRect r = effectRect & IRect(size);
        if (!r.isEmpty())
            alpha->fillRect(r, &inside);
    }
    mask.NotifyChanges();
    v->SetImageSourceVisible(&mask, true);
}

void PreviewRectTool::setEffectRect(const IRect& rect, bool showImage)
{
    if (rect.isEmpty())
        return;
    // Both are set together, so a rectangle given by the owner is not reported back on the next
    // release.
    reportedRect = effectRect = rect;
    viewportDecoration.BeginUpdate();
    // The far corner is the last pixel: a width of 100 gives 0 to 99.
    viewportDecoration.UpdateArea(kAreaId, 0, 0, rect.width() - 1, rect.height() - 1, false);
    if (hasImage)
        viewportDecoration.UpdateVisible(kImageId, showImage);
    viewportDecoration.EndUpdate();
    if (ViewSurface* v = supportViewport()) {
        updateDecorationTransform(v, &viewportDecoration, v->Transform().ImageScale());
        if (maskEnabled) {
            // The mask goes with the image: it is shown when the image is, and hidden otherwise.
            if (hasImage && showImage)
                refreshMask(v);
            else
                v->SetImageSourceVisible(&mask, false);
        }
    }
    navigatorDecoration.BeginUpdate();
    navigatorDecoration.UpdateArea(kAreaId, 0, 0, rect.width() - 1, rect.height() - 1, false);
    navigatorDecoration.EndUpdate();
    if (ViewSurface* nv = NavigatorViewport())
        updateDecorationTransform(nv, &navigatorDecoration, navigatorScale());
}

// Replaces the image inside the rectangle; an empty one removes it. An image that arrives during a
// drag is stored but stays hidden.
void PreviewRectTool::setEffectImage(const DataStorage::PixelPlane& image)
{
    const bool had = hasImage;
    hasImage = image.width() > 0 && image.height() > 0;
    if (!had && !hasImage)
        return;
    ViewSurface* v = supportViewport();
    if (maskEnabled && v) {
        if (hasImage && dragState == 0)
            refreshMask(v);
        else
            v->SetImageSourceVisible(&mask, false);
    }
    viewportDecoration.BeginUpdate();
    viewportDecoration.UpdateImage(kImageId, image, IRect(image.size()), GPU::Decoration::Point(0, 0));
    viewportDecoration.UpdateVisible(kImageId, hasImage && dragState == 0);
    viewportDecoration.EndUpdate();
}

void PreviewRectTool::setEnabled(bool on, bool clearRect)
{
    if (on == enabled)
        return;
    enabled = on;
    // Turning the tool off ends a drag without reporting the rectangle.
    if (!on) {
        pressed = false;
        if (dragState != 0) {
            dragState = 0;
            scrollTimer.stop();
        }
        if (clearRect)
            effectRect = IRect();
    }
    // After dragState is cleared, so that the move cursor goes back to the arrow.
    UpdateCursor(CursorRefresh);
    if (ViewSurface* v = supportViewport()) {
        if (on) {
            if (!v->IsDecorationConnected(&viewportDecoration))
                v->ConnectDecoration(&viewportDecoration);
            updateDecorationTransform(v, &viewportDecoration, v->Transform().ImageScale());
        }
        // A decoration without an area has empty bounds and is left as it is. Turning the tool off
        // hides the decoration but keeps it connected.
        viewportDecoration.CalcLocalBounds();
        if (!viewportDecoration.LocalBounds().isEmpty())
            viewportDecoration.SetVisible(enabled);
    }
    if (ViewSurface* nv = NavigatorViewport()) {
        if (on) {
            if (!nv->IsDecorationConnected(&navigatorDecoration))
                nv->ConnectDecoration(&navigatorDecoration);
            updateDecorationTransform(nv, &navigatorDecoration, navigatorScale());
        }
        navigatorDecoration.CalcLocalBounds();
        if (!navigatorDecoration.LocalBounds().isEmpty())
            navigatorDecoration.SetVisible(enabled);
    }
}

void PreviewRectTool::UpdateCursor(eCursorUpdateMode mode)
{
    ViewSurface* v = supportViewport();
    if (!v || !v->Widget())
        return;
    if (mode == CursorHide) {
        v->Widget()->setCursor(Qt::ArrowCursor);
        return;
    }
    // A refresh must not change the cursor while the tool's cursor is not shown.
    if (mode == CursorRefresh && !IsToolCursorVisible())
        return;
    if (enabled && dragState != 0)
        v->Widget()->setCursor(moveCursor);
    else
        v->Widget()->setCursor(Qt::ArrowCursor);
}

void PreviewRectTool::OnConnectImageWindow(ImageWindow* window)
{
    // The base class goes first, because supportViewport depends on Window().
    AbstractTool::OnConnectImageWindow(window);
    ViewSurface* v = supportViewport();
    if (!v)
        return;
    if (maskEnabled) {
        v->ConnectImageSource(&mask, DrawEffectMask, 1.0f);
        v->SetImageSourceVisible(&mask, false);
        // The viewport's own mask colour is kept here and given back in OnDisconnectImageWindow.
        savedMaskColor = v->MaskColor();
        v->SetMaskColor(Qt::transparent);
    }
    viewportDecoration.SetVisible(false);
    if (!v->IsDecorationConnected(&viewportDecoration))
        v->ConnectDecoration(&viewportDecoration);
    if (enabled && hasImageOfPositiveSize(v)) {
        updateDecorationTransform(v, &viewportDecoration, v->Transform().ImageScale());
        viewportDecoration.SetVisible(true);
        UpdateCursor(CursorRefresh);
    }
}

void PreviewRectTool::OnDisconnectImageWindow()
{
    scrollTimer.stop();
    pressed = false;
    if (ViewSurface* v = supportViewport()) {
        if (v->IsDecorationConnected(&viewportDecoration))
            v->DisconnectDecoration(&viewportDecoration);
        // The colour was saved only if the mask was connected, so it is restored under the same
        // condition.
        if (v->IsImageSourceConnected(&mask)) {
            v->SetMaskColor(savedMaskColor);
            v->DisconnectImageSource(&mask);
        }
    }
    // Last, because supportViewport above still needs the window.
    AbstractTool::OnDisconnectImageWindow();
}

void PreviewRectTool::OnConnectNavigator(Navigator* navigator)
{
    AbstractTool::OnConnectNavigator(navigator);
    ViewSurface* nv = NavigatorViewport();
    if (!nv)
        return;
    SpecialScheme ants = nv->AntsScheme();
    // Halve the stripes once per navigator viewport: the navigator connects
    // again on every show, and halving each time would wear them down to 0.
    if (nv != antsView || ants.size != antsHalfSize) {
        // A size of 8 becomes 4. On the next connect the viewport reports 4, which equals
        // antsHalfSize, and it stays 4; a scheme set anew to 10 differs and becomes 5.
        antsView = nv;
        antsHalfSize = ants.size / 2;
    }
    ants.size = antsHalfSize;
    nv->SetAntsScheme(ants);
    navigatorDecoration.SetVisible(false);
    if (!nv->IsDecorationConnected(&navigatorDecoration))
        nv->ConnectDecoration(&navigatorDecoration);
    if (enabled && hasImageOfPositiveSize(supportViewport())) {
        updateDecorationTransform(nv, &navigatorDecoration, navigatorScale());
        navigatorDecoration.SetVisible(true);
    }
}

void PreviewRectTool::OnDisconnectNavigator()
{
    if (ViewSurface* nv = NavigatorViewport())
        if (nv->IsDecorationConnected(&navigatorDecoration))
            nv->DisconnectDecoration(&navigatorDecoration);
    AbstractTool::OnDisconnectNavigator();
}

void PreviewRectTool::OnSplitTabbedIndexChanged(eSplitIndex)
{
    scrollTimer.stop();
    pressed = false;
    updateViewportDecoration();
}

// A press inside the rectangle hides the image while the button is held, which uncovers what lies
// below; the left button also starts a possible drag. A press outside is noted but not marked as
// handled.
void PreviewRectTool::OnMousePress(const IPt& pos, Qt::MouseButtons, Qt::KeyboardModifiers, Qt::MouseButton button,
                                   bool& handled, unsigned long, const TabletInfo*)
{
    if (!usable())
        return;
    pressed = true;
    ViewSurface* v = supportViewport();
    const IPoint p = v->Transform().Viewport2Image(IPoint(pos.x, pos.y));
    if (!effectRect.contains(p))
        return;
    handled = true;
    if (hasImage && (button == Qt::LeftButton || button == Qt::RightButton)) {
        viewportDecoration.BeginUpdate();
        viewportDecoration.UpdateVisible(kImageId, false);
        viewportDecoration.EndUpdate();
        if (maskEnabled)
            v->SetImageSourceVisible(&mask, false);
    }
    if (button == Qt::LeftButton) {
        dragState = 1;
        pressPos = pos;
        pressImagePos = p;
        // The drag is worked out from this starting rectangle and not from the last position, so
        // rounding does not add up.
        pressRect = effectRect;
        UpdateCursor(CursorRefresh);
    }
}

// Moves effectRect to follow the pointer, kept within the image. It does not report the move.
void PreviewRectTool::recalculateEffect(const IPoint& pos)
{
    ViewSurface* v = supportViewport();
    if (!hasImageOfPositiveSize(v) || effectRect.isEmpty())
        return;
    if (dragState == 1) {
        // A small shake of the hand is not a drag: until the pointer has gone the platform's drag
        // distance, across plus down, the rectangle stays.
        if (std::abs(pos.x - pressPos.x) + std::abs(pos.y - pressPos.y) < QApplication::startDragDistance())
            return;
        dragState = 2;
    }
    const int w = v->ImageSize().width, h = v->ImageSize().height;
    const IPoint p = v->Transform().Viewport2Image(pos);
    // The shift is taken between image points, so it stays right when the view scrolls during the
    // drag.
    IRect r = pressRect.translated(p.x - pressImagePos.x, p.y - pressImagePos.y);
    if (r.left < 0 || r.top < 0 || r.right > w || r.bottom > h) {
        // In an image 100 wide, a rectangle from 80 to 110 moves back by 10 to 70 to 100. The
        // right and bottom limits come last, so a rectangle wider than the image ends at its right
        // edge.
        r = r.translated(std::max(0, -r.left), std::max(0, -r.top));
        if (r.right > w)
            r = r.translated(-(r.right - w), 0);
        if (r.bottom > h)
            r = r.translated(0, -(r.bottom - h));
    }
    if (r == effectRect)
        return;
    effectRect = r;
    updateDecorationTransform(v, &viewportDecoration, v->Transform().ImageScale());
    if (ViewSurface* nv = NavigatorViewport())
        updateDecorationTransform(nv, &navigatorDecoration, navigatorScale());
}

void PreviewRectTool::OnMouseMove(const IPt& pos, Qt::MouseButtons, Qt::KeyboardModifiers, bool& handled,
                                  unsigned long, const TabletInfo*)
{
    if (!enabled || effectRect.isEmpty() || dragState == 0)
        return;
    handled = true;
    recalculateEffect(pos);
    ViewSurface* v = supportViewport();
    if (!hasImageOfPositiveSize(v))
        return;
    const ISize size = v->ImageSize();
    const Detail::RectT<double> view = v->Transform().ImageViewRect(DPoint(), size);
    // A rectangle wholly in view needs no scrolling, wherever the pointer is.
    if (effectRect.left >= int(view.left) && effectRect.top >= int(view.top) && effectRect.right <= int(view.right) &&
        effectRect.bottom <= int(view.bottom)) {
        scrollStep = IPoint(0, 0);
        scrollTimer.stop();
        return;
    }
    const DPoint q = v->Viewport2Image(DPoint(pos.x, pos.y));
    // Gives the scroll step for one axis: 0 unless the pointer is past the view's edge and the
    // image goes on there. Near the image's end the step shrinks: with a view from 300 to 796 in
    // an image 800 wide it is 799 - 796 = 3, not 6.
    auto axis = [](double q, double lo, double hi, int extent) {
        double s = 0;
        if (q > hi && extent - 1 > hi)
            s = std::min(extent - 1 - hi, kMaxScrollStep);
        if (q < lo && lo > 0)
            s = -std::min(lo, kMaxScrollStep);
        return s;
    };
    const double sx = axis(q.x, view.left, view.right, size.width);
    const double sy = axis(q.y, view.top, view.bottom, size.height);
    // Steps below 1 would be cut to 0 in whole pixels, so they stop the timer.
    if (std::abs(sx) >= 1 || std::abs(sy) >= 1) {
        scrollStep = IPoint(int(sx), int(sy));
        lastPos = pos;
        // Restarting a running timer on each move would put off its next tick.
        if (!scrollTimer.isActive())
            scrollTimer.start(kScrollInterval);
    } else {
        scrollStep = IPoint(0, 0);
        scrollTimer.stop();
    }
}

// Scrolls the window by one step and then moves the rectangle for the last pointer position, so it
// keeps going while the mouse is held still.
void PreviewRectTool::defferedScroll()
{
    ImageWindow* window = Window();
    if (!window || scrollStep == IPoint(0, 0))
        return;
    const DPoint c = window->ImagePivot();
    window->SetImagePivot(DPoint(c.x + scrollStep.x, c.y + scrollStep.y), true);
    recalculateEffect(lastPos);
}

// Drops the old image, which belonged to the old place, before telling listeners. reportedRect is
// set first, so a listener may call setEffectRect or setEffectImage at once.
void PreviewRectTool::reportRect()
{
    reportedRect = effectRect;
    setEffectImage(DataStorage::PixelPlane());
    emit effectRectChanged(QRect(effectRect.left, effectRect.top, effectRect.width(), effectRect.height()));
}

void PreviewRectTool::OnMouseRelease(const IPt& pos, Qt::MouseButtons, Qt::KeyboardModifiers, Qt::MouseButton,
                                     bool& handled, unsigned long, const TabletInfo*)
{
    if (!usable() || !pressed)
        return;
    pressed = false;
    if (dragState != 0) {
        handled = true;
        scrollTimer.stop();
        recalculateEffect(pos);
        // Must be 0 before reportRect: setEffectImage keeps a new image hidden during a drag, and
        // a listener may supply one straight away.
        dragState = 0;
        UpdateCursor(CursorRefresh);
        if (effectRect != reportedRect) {
            reportRect();
            return;
        }
    }
    // The rectangle has not moved, so the image that the press hid is shown again.
    if (hasImage) {
        handled = true;
        if (maskEnabled)
            if (ViewSurface* v = supportViewport())
                v->SetImageSourceVisible(&mask, true);
        viewportDecoration.BeginUpdate();
        viewportDecoration.UpdateVisible(kImageId, true);
        viewportDecoration.EndUpdate();
    }
}

// Centres the rectangle on a double-clicked image point that lies outside it, and reports the new
// place.
void PreviewRectTool::OnMouseDblClick(const IPt& pos, Qt::MouseButtons, Qt::KeyboardModifiers,
                                      Qt::MouseButton button, bool& handled, unsigned long, const TabletInfo*)
{
    if (!usable())
        return;
    pressed = true;
    if (button != Qt::LeftButton || dragState != 0)
        return;
    handled = true;
    ViewSurface* v = supportViewport();
    const int w = v->ImageSize().width, h = v->ImageSize().height;
    const IPoint p = v->Transform().Viewport2Image(IPoint(pos.x, pos.y));
    if (p.x < 0 || p.x >= w || p.y < 0 || p.y >= h || effectRect.contains(p))
        return;
    const int rw = effectRect.width(), rh = effectRect.height();
    const int left = p.x - rw / 2, top = p.y - rh / 2;
    // recalculateEffect is used here just to keep the rectangle within the image. The press point
    // equals the pointer, so the shift is 0, and dragState 2 passes over the drag distance. A
    // width of 100 centred on 30 gives -20 to 80, which becomes 0 to 100.
    pressRect = IRect(left, top, left + rw, top + rh);
    pressPos = pos;
    pressImagePos = p;
    dragState = 2;
    recalculateEffect(pos);
    dragState = 0;
    if (effectRect != reportedRect)
        reportRect();
}

} // namespace DataView
} // namespace Nuvel
