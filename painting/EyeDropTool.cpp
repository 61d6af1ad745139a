/*
 * Picks colours from the image with the mouse and reports them through colorSelected, either as
 * the average of a square at the pointer or, with Shift, as the mean along the drag. The mouse
 * handlers map view positions to image points, sample through getDataColor and, with the ring
 * shown, call MakeCursor for its colours and then DrawCursor for its picture. currentColor follows
 * the pointer and pickedColor keeps the last choice. Holding Control sets ringPick: the ring
 * stands still, frozenColor keeps its base colour, and a press picks from the ring instead of the
 * image. Menu choices arrive in setAroundSize as string keys.
 */
#include "painting/EyeDropTool.h"

#include "colorstorage/QImageBridge.h"
#include "datastorage/DataPyramid.h"
#include "datastorage/PixelExchange.h"

#include <QAction>
#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>

// The compiled-in cursor images live in the global namespace.
static void initCursorResources()
{
    // The macro declares the initialiser in the scope where it is expanded; within Nuvel it would
    // refer to a function that does not exist.
    Q_INIT_RESOURCE(cursors);
}

namespace Nuvel {

using namespace DataStorage;

namespace {

// The least opacity a sampled pixel needs: 2/255 as a float.
constexpr float kAlphaThreshold = 0.007843137718737125f;

// The key identifies an action in every language, while the text is the untranslated source. A
// null text makes a separator.
struct MenuEntry {
    const char* key;
    const char* text;
};
// The texts are only marked here and translated when used, so the context "Brushes" has to match
// the translate calls below. Each size key needs its counterpart in sizeOfKey.
const MenuEntry kMenu[] = {
    {"s1", QT_TRANSLATE_NOOP("Brushes", "Point Sample")},
    {"s3", QT_TRANSLATE_NOOP("Brushes", "3 x 3 Average")},
    {"s5", QT_TRANSLATE_NOOP("Brushes", "5 x 5 Average")},
    {"s11", QT_TRANSLATE_NOOP("Brushes", "11 x 11 Average")},
    {"s31", QT_TRANSLATE_NOOP("Brushes", "31 x 31 Average")},
    {"s51", QT_TRANSLATE_NOOP("Brushes", "51 x 51 Average")},
    {"---", nullptr},
    {"sRi", QT_TRANSLATE_NOOP("Brushes", "Show Sampling Ring")},
};

const char* sourceText(const QString& key)
{
    for (const MenuEntry& e : kMenu)
        if (e.text && key == QLatin1String(e.key))
            return e.text;
    return nullptr;
}

// The sample size of a size key ("s1" ... "s51"), 0 for other keys.
int sizeOfKey(const QString& key)
{
    // All sizes are odd, so a square has a middle pixel. Whole keys are compared, so "s11" is not
    // taken for "s1".
    static const int sizes[] = {1, 3, 5, 11, 31, 51};
    for (int s : sizes)
        if (key == QStringLiteral("s%1").arg(s))
            return s;
    return 0;
}

// Index of the opacity among a value's floats: the alpha channel of its
// format, or 1 for the value of a lone extra channel.
int opacityIndex(const ColorExchange& c)
{
    return c.colorSpace() == csNone ? 1 : c.PF().indexOf(chAlpha);
}

// A value without an opacity counts as opaque.
float opacityOf(const ColorExchange& c)
{
    const int i = opacityIndex(c);
    return i >= 0 ? c.values()[i] : 1.0f;
}

void setOpacity(ColorExchange& c, float v)
{
    c.setValue(opacityIndex(c), v);
}

// The value as an RGB colour of the default profile; a lone extra channel
// takes its opacity from its second float.
QColor toQColor(const ColorExchange& c)
{
    QColor q = c.GetQColor(CMM::cProfile::ptr_t());
    if (c.colorSpace() == csNone)
        q.setAlphaF(std::min(1.0, std::max(0.0, double(c.values()[1]))));
    return q;
}

} // namespace

// Prepares the cursors and builds the menu, whose actions carry their key both as data and as the
// signal mapper's mapping.
EyeDropTool::EyeDropTool()
{
    // Has to come first, because CreateCursor loads its frame picture from these resources.
    initCursorResources();
    cursorImagePoint = IPt(0, 0);
    pickedColor = ColorExchange(QColor(136, 136, 136));
    eyeDropCursor = LoadResourceCursor("EyeDrop_32x32.png", 2, 15);
    CreateCursor();
    if (QCoreApplication* app = QCoreApplication::instance()) {
        // Not every application object has this signal. Looking it up first avoids the warning of
        // a failed connect, and the lookup needs the normalized spelling.
        const QByteArray signal = QMetaObject::normalizedSignature("languageChanged(QString)");
        if (app->metaObject()->indexOfSignal(signal.constData()) >= 0)
            connect(app, SIGNAL(languageChanged(QString)), this, SLOT(Retranslate()));
    }
    for (const MenuEntry& e : kMenu) {
        if (!e.text) {
            paramMenu.addSeparator();
            continue;
        }
        QAction* action = new QAction(QCoreApplication::translate("Brushes", e.text), this);
        action->setCheckable(true);
        action->setData(QString::fromLatin1(e.key));
        // The cast chooses the map() without arguments among its overloads; the mapper then finds
        // the key by the sending action.
        connect(action, &QAction::triggered, &signalMapper, static_cast<void (QSignalMapper::*)()>(&QSignalMapper::map));
        signalMapper.setMapping(action, QString::fromLatin1(e.key));
        paramMenu.addAction(action);
    }
    connect(&signalMapper, &QSignalMapper::mappedString, this, &EyeDropTool::setAroundSize);
}

EyeDropTool::~EyeDropTool() = default;

// Looks each source text up again by the key in the action's data, so it works from any language
// to any other.
void EyeDropTool::Retranslate()
{
    for (QAction* action : paramMenu.actions()) {
        if (action->isSeparator())
            continue;
        if (const char* text = sourceText(action->data().toString()))
            action->setText(QCoreApplication::translate("Brushes", text));
    }
}

// ---- helpers

EyeDropTool::IPt EyeDropTool::pointerImagePoint(const DataView::ViewSurface* view, const IPt& viewPoint) const
{
    // Needs a view. The result may lie outside the image, so callers test it with insideImage
    // where that matters.
    return view->Transform().Viewport2Image(viewPoint);
}

bool EyeDropTool::insideImage(const DataView::ViewSurface* view, const IPt& p) const
{
    // The view's image size goes first; the pyramid's base level serves when there is no view. The
    // upper bounds are exclusive: a width of 100 allows x from 0 to 99.
    ISize size;
    if (view)
        size = view->ImageSize();
    else if (pyramid && !pyramid->levels.empty())
        size = ISize(pyramid->levels[0].width(), pyramid->levels[0].height());
    return p.x >= 0 && p.y >= 0 && p.x < size.width && p.y < size.height;
}

// The pointer in view pixels; inside tells whether it lies over the widget.
EyeDropTool::IPt EyeDropTool::pointerInView(const DataView::ViewSurface* view, bool* inside) const
{
    // Asks for the global pointer position, for callers that have no mouse event at hand. Without
    // a widget the point is (0, 0), so only inside tells whether it can be used.
    QWidget* widget = view ? view->Widget() : nullptr;
    if (!widget) {
        if (inside)
            *inside = false;
        return IPt(0, 0);
    }
    const QPoint p = widget->mapFromGlobal(QCursor::pos());
    if (inside)
        *inside = widget->rect().contains(p);
    return IPt(p.x(), p.y());
}

void EyeDropTool::report(const ColorExchange& c)
{
    // Listeners get an RGB colour; the tool itself keeps the value in the image's colour space.
    emit colorSelected(toQColor(c));
}

// ---- sampling

ColorExchange EyeDropTool::getDataColor(const IRect& r) const
{
    if (!pyramid)
        return ColorExchange();
    const PixelFormat f = pyramid->levels.empty() ? PixelFormat() : pyramid->levels[0].pixelFormat(cfColor | cfAlpha);
    ColorExchange c(f, pyramid->profile(), nullptr);
    const PixelFormat cf = c.PF();
    const int channels = cf.count();
    if (channels <= 0 || r.isEmpty())
        return c;
    const long n = long(r.width()) * long(r.height());
    const unsigned pixelSize = cf.pixelSize();
    // A single pixel is returned as read, with its own opacity, and the callers apply the
    // threshold.
    if (n == 1) {
        float px[5] = {0, 0, 0, 0, 0};
        getData(*pyramid, r, px, pixelSize, cf);
        return ColorExchange(cf, c.profile(), px);
    }
    std::vector<float> buffer(size_t(n) * size_t(channels), 0.0f);
    getData(*pyramid, r, buffer.data(), unsigned(r.width()) * pixelSize, cf);
    // A lone channel has no colours to weight: its value at index 0 runs through the opacity sum
    // and comes out as a plain mean.
    const bool lone = c.colorSpace() == csNone;
    const int a = lone ? 0 : cf.indexOf(chAlpha);
    const int colours = lone ? 0 : channels - 1;
    double s[5] = {0, 0, 0, 0, 0};
    for (long i = 0; i < n; ++i) {
        const float* px = buffer.data() + i * channels;
        const float alpha = a >= 0 ? px[a] : 1.0f;
        // Colours are weighted by opacity so that faint pixels hardly tint the result. A value 1.0
        // at opacity 1 and a value 0.0 at opacity 0.25 give 1.0 / 1.25 = 0.8.
        if (!lone && alpha >= kAlphaThreshold)
            for (int k = 0; k < colours; ++k)
                s[k] += double(px[k]) * alpha;
        if ((lone || alpha >= kAlphaThreshold) && a >= 0)
            s[a] += alpha;
    }
    const int ai = a >= 0 ? a : channels - 1;
    if (a < 0)
        s[ai] = double(n);
    // Nothing visible was found; returning here avoids dividing by zero below.
    if (s[ai] == 0) {
        c.setValue(ai, 0.0f);
        return c;
    }
    float out[5] = {0, 0, 0, 0, 0};
    for (int k = 0; k < colours; ++k)
        out[k] = float(s[k] / s[ai]);
    // The opacity is averaged over all pixels, transparent ones included: 4 opaque pixels out of 9
    // give about 0.44.
    out[ai] = float(s[ai] / double(n));
    return ColorExchange(cf, c.profile(), out);
}

// Reports the average colour of the sample square around p. Points off the image and squares that
// are almost transparent change nothing, so the last pick stays.
void EyeDropTool::MarkColor(const IPt& p)
{
    DataView::ViewSurface* view = ImageWindowActiveViewport();
    if (!pyramid || !insideImage(view, p))
        return;
    const ISize size = view ? view->ImageSize() : ISize(pyramid->levels[0].width(), pyramid->levels[0].height());
    // For n = 5 and p.x = 10 the columns are 8 to 12; at p.x = 0 the clipping leaves 0 to 2.
    const int n = sampleSize, half = (n - 1) / 2;
    const IRect square = IRect(p.x - half, p.y - half, p.x - half + n, p.y - half + n) & IRect(size);
    ColorExchange c = getDataColor(square);
    if (c.colorSpace() == csNone) {
        if (showRing) {
            currentColor = c;
            pickedColor = currentColor;
        }
        report(c);
        return;
    }
    if (opacityOf(c) >= kAlphaThreshold) {
        // A partly transparent average is reported as the full colour.
        setOpacity(c, 1.0f);
        if (showRing) {
            currentColor = c;
            pickedColor = currentColor;
        }
        report(c);
    }
}

// Starts a new mean with the pixel under the press; StrokeAdd extends it and StrokeEnd reports it.
void EyeDropTool::StrokeStart(const IPt& p)
{
    std::fill(std::begin(strokeSums), std::end(strokeSums), 0.0);
    strokeCount = 0;
    ColorAdd(p);
}

void EyeDropTool::ColorAdd(const IPt& p)
{
    if (!pyramid || !insideImage(ImageWindowActiveViewport(), p))
        return;
    // Strokes collect single pixels, whatever the sample size is.
    const ColorExchange c = getDataColor(IRect(p.x, p.y, p.x + 1, p.y + 1));
    // Gives StrokeEnd its format and profile. Transparent pixels do not raise the count, so the
    // value is replaced until the first counted one.
    if (strokeCount == 0)
        strokeColor = c;
    if (c.colorSpace() != csNone) {
        if (opacityOf(c) >= kAlphaThreshold) {
            ++strokeCount;
            // Sums every float but the last, which counts on the opacity standing there. Each
            // visible pixel weighs the same, however faint.
            const int colours = c.PF().count() - 1;
            for (int i = 0; i < colours; ++i)
                strokeSums[i] += c.values()[i];
        }
    } else {
        ++strokeCount;
        strokeSums[0] += c.values()[0];
    }
}

// Adds the pixels of the line from a to b in integer steps. The start is left out because the
// previous call has already added it; the end is included.
void EyeDropTool::StrokeAdd(const IPt& a, const IPt& b)
{
    const int dx = b.x - a.x, dy = b.y - a.y;
    const int adx = std::abs(dx), ady = std::abs(dy);
    const bool xMajor = adx >= ady;
    const int major = xMajor ? adx : ady, minor = xMajor ? ady : adx;
    if (major == 0)
        return;
    const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    // The error is kept doubled to stay in integers. From (0, 0) to (5, 2) it starts at -1 and the
    // line visits (1, 0), (2, 1), (3, 1), (4, 2) and (5, 2).
    int err = 2 * minor - major;
    IPt p = a;
    for (int i = 0; i < major; ++i) {
        if (xMajor)
            p.x += sx;
        else
            p.y += sy;
        if (err >= 0) {
            if (xMajor)
                p.y += sy;
            else
                p.x += sx;
            err -= 2 * major;
        }
        err += 2 * minor;
        ColorAdd(p);
    }
}

// Reports the mean so far and leaves the sums alone, so it runs after every segment of a drag and
// not just at its end.
void EyeDropTool::StrokeEnd()
{
    if (strokeCount == 0)
        return;
    if (strokeColor.colorSpace() != csNone) {
        const int colours = strokeColor.PF().count() - 1;
        // Worked out from the sums each time, so overwriting strokeColor does not disturb later
        // calls.
        for (int i = 0; i < colours; ++i)
            strokeColor.setValue(i, float(strokeSums[i] / strokeCount));
        setOpacity(strokeColor, 1.0f);
    } else {
        strokeColor.setValue(0, float(strokeSums[0] / strokeCount));
    }
    if (showRing) {
        currentColor = strokeColor;
        pickedColor = currentColor;
    }
    report(strokeColor);
}

// ---- cursor and window

void EyeDropTool::SetCursorPos(const IPt& p)
{
    // In view pixels. SelectColorByPos reads this translation back as the ring's centre.
    ringDecoration.SetTransform(DAffineTransform::translation(p.x, p.y));
}

// Brings the widget's cursor and the ring into line with the mode, the image and showRing.
void EyeDropTool::UpdateCursor(DataView::eCursorUpdateMode mode)
{
    // A refresh is dropped while the window does not show the tool's cursor; hiding still goes
    // through.
    if (mode == DataView::CursorRefresh && Window() && !IsToolCursorVisible())
        return;
    DataView::ViewSurface* view = ImageWindowActiveViewport();
    if (!view)
        return;
    const ISize size = view->ImageSize();
    if (size.width <= 0 || size.height <= 0)
        mode = DataView::CursorHide;
    QWidget* widget = view->Widget();
    if (mode == DataView::CursorHide) {
        ringDecoration.SetVisible(false);
        if (widget)
            widget->setCursor(Qt::ArrowCursor);
        return;
    }
    if (showRing) {
        if (mode == DataView::CursorRefresh) {
            // The order matters: DrawCursor paints the colours that MakeCursor has just sampled.
            MakeCursor(pointerImagePoint(view, pointerInView(view, nullptr)));
            DrawCursor();
        }
        if (widget)
            widget->setCursor(Qt::BlankCursor);
    } else if (widget) {
        widget->setCursor(eyeDropCursor);
    }
    ringDecoration.SetVisible(showRing);
}

void EyeDropTool::OnConnectImageWindow(DataView::ImageWindow* window)
{
    AbstractTool::OnConnectImageWindow(window);
    // A press or a held Control from an earlier window must not carry over.
    pressed = false;
    ringPick = false;
    // No image has this point, so the first position on an image counts as moved and gets sampled.
    cursorImagePoint = IPt(-1, -1);
    DataView::ViewSurface* view = ImageWindowActiveViewport();
    if (!view)
        return;
    if (!view->IsDecorationConnected(&ringDecoration))
        view->ConnectDecoration(&ringDecoration);
    // The pointer may already be over the view, so the ring is placed without waiting for an enter
    // event.
    bool inside = false;
    const IPt p = pointerInView(view, &inside);
    if (inside) {
        SetCursorPos(p);
        UpdateCursor(DataView::CursorRefresh);
    } else {
        UpdateCursor(DataView::CursorHide);
    }
}

void EyeDropTool::OnDisconnectImageWindow()
{
    // Hides the ring and restores the arrow before the decoration is taken off the view.
    UpdateCursor(DataView::CursorHide);
    if (DataView::ViewSurface* view = ImageWindowActiveViewport())
        if (view->IsDecorationConnected(&ringDecoration))
            view->DisconnectDecoration(&ringDecoration);
    AbstractTool::OnDisconnectImageWindow();
}

void EyeDropTool::OnEnterEvent(const IPt& p)
{
    // The held ring must not jump to the pointer; OnKeyRelease catches up afterwards.
    if (ringPick)
        return;
    SetCursorPos(p);
    UpdateCursor(DataView::CursorRefresh);
}

void EyeDropTool::OnLeaveEvent(const IPt&)
{
    if (!ringPick)
        UpdateCursor(DataView::CursorHide);
}

// ---- input

void EyeDropTool::OnMousePress(const IPt& pos, Qt::MouseButtons, Qt::KeyboardModifiers modifiers,
                               Qt::MouseButton button, bool& handled, unsigned long, const TabletInfo*)
{
    DataView::ViewSurface* view = ImageWindowActiveViewport();
    if (!view || view->ImageSize().width <= 0 || view->ImageSize().height <= 0)
        return;
    if (button == Qt::LeftButton) {
        handled = true;
        pressed = true;
        if (showRing && ringPick) {
            SelectColorByPos(pos);
            const QColor q = toQColor(currentColor);
            // Zero alpha means the press missed the ring or hit a part without a colour, so
            // nothing is reported.
            if (q.alpha() == 0)
                return;
            pickedColor = currentColor;
            // The picked colour becomes the base of the next shades, so repeated presses on the
            // outer arc can go on lighter or darker.
            frozenColor = currentColor;
            DrawCursor();
            emit colorSelected(q);
            return;
        }
        // Fixed for the whole drag; pressing or releasing Shift later has no effect until the next
        // press.
        strokeMode = modifiers & Qt::ShiftModifier;
        const IPt p = pointerImagePoint(view, pos);
        strokePoint = p;
        // Has to run before the sampling below, because MakeCursor overwrites currentColor and
        // MarkColor then replaces it with the pick.
        if (showRing && !(p == cursorImagePoint))
            MakeCursor(p);
        if (strokeMode) {
            // Reports the first pixel at once, so a click without a drag also gives a colour.
            StrokeStart(p);
            StrokeEnd();
        } else {
            MarkColor(p);
        }
        if (showRing)
            DrawCursor();
        return;
    }
    if (button == Qt::RightButton && modifiers == Qt::NoModifier) {
        if (insideImage(view, pointerImagePoint(view, pos))) {
            handled = true;
            // The menu runs its own event loop, so it is opened only after this handler has
            // returned.
            QTimer::singleShot(0, this, &EyeDropTool::paramMenuExec);
        }
    }
}

void EyeDropTool::OnMouseMove(const IPt& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers, bool& handled,
                              unsigned long, const TabletInfo*)
{
    DataView::ViewSurface* view = ImageWindowActiveViewport();
    if (!view || view->ImageSize().width <= 0 || view->ImageSize().height <= 0)
        return;
    // The ring stands still so that the pointer can travel to it.
    if (showRing && ringPick)
        return;
    handled = true;
    const IPt p = pointerImagePoint(view, pos);
    bool moved = !(p == cursorImagePoint);
    if (showRing && moved)
        MakeCursor(p);
    // Only a drag that began with a press here counts, and only on reaching another image pixel.
    // In a magnified view many moves stay on one pixel.
    if ((buttons & Qt::LeftButton) && pressed && !(p == strokePoint)) {
        if (strokeMode) {
            StrokeAdd(strokePoint, p);
            StrokeEnd();
        } else {
            MarkColor(p);
        }
        strokePoint = p;
        // The picked colour may have changed, so the ring is redrawn even if its sample point did
        // not.
        moved = true;
    }
    if (showRing) {
        // The ring follows every view pixel, but its picture is redrawn only for a new image
        // pixel.
        SetCursorPos(pos);
        if (moved)
            DrawCursor();
    }
}

void EyeDropTool::OnMouseRelease(const IPt& pos, Qt::MouseButtons, Qt::KeyboardModifiers, Qt::MouseButton button,
                                 bool& handled, unsigned long, const TabletInfo*)
{
    DataView::ViewSurface* view = ImageWindowActiveViewport();
    if (!view || view->ImageSize().width <= 0 || view->ImageSize().height <= 0)
        return;
    if (button != Qt::LeftButton || !pressed)
        return;
    handled = true;
    pressed = false;
    // The press has already done the pick from the ring, so there is nothing to sample.
    if (showRing && ringPick) {
        strokeMode = false;
        return;
    }
    const IPt p = pointerImagePoint(view, pos);
    bool same = p == cursorImagePoint;
    if (showRing && !same)
        MakeCursor(p);
    // Covers the last stretch when the button goes up at a point that no move event has delivered.
    if (!(p == strokePoint)) {
        if (strokeMode) {
            StrokeAdd(strokePoint, p);
            StrokeEnd();
        } else {
            MarkColor(p);
        }
        strokePoint = p;
        same = false;
    }
    if (showRing && !same) {
        SetCursorPos(pos);
        DrawCursor();
    }
    strokeMode = false;
}

void EyeDropTool::OnKeyPress(unsigned int key, Qt::KeyboardModifiers modifiers, bool, bool& handled, unsigned long)
{
    DataView::ViewSurface* master = ImageWindowMasterViewport();
    if (!master || master->ImageSize().width <= 0 || master->ImageSize().height <= 0)
        return;
    if (key == Qt::Key_Menu || (key == Qt::Key_F10 && (modifiers & Qt::ShiftModifier))) {
        // The pointer must lie over the view.
        bool inside = false;
        pointerInView(master, &inside);
        if (inside) {
            handled = true;
            QTimer::singleShot(0, this, &EyeDropTool::paramMenuExec);
        }
        return;
    }
    if (key == Qt::Key_Control && showRing) {
        handled = true;
        ringPick = true;
        // Keeps the colour at the pointer as the base for the ring's shades, and the eyedropper
        // cursor replaces the blank one for aiming.
        frozenColor = currentColor;
        if (master->Widget())
            master->Widget()->setCursor(eyeDropCursor);
    }
}

void EyeDropTool::OnKeyRelease(unsigned int key, Qt::KeyboardModifiers, bool, bool& handled, unsigned long)
{
    if (key != Qt::Key_Control || !showRing || !ringPick)
        return;
    handled = true;
    // Cleared before the view is checked, so the mode ends even without one, and before
    // OnLeaveEvent below, which does nothing while it is set.
    ringPick = false;
    DataView::ViewSurface* view = ImageWindowActiveViewport();
    if (!view || view->ImageSize().width <= 0 || view->ImageSize().height <= 0)
        return;
    if (view->Widget())
        view->Widget()->setCursor(Qt::BlankCursor);
    bool inside = false;
    const IPt v = pointerInView(view, &inside);
    // The ring returns to the pointer, and the colours are sampled again only if the image point
    // differs.
    if (inside) {
        SetCursorPos(v);
        const IPt p = pointerImagePoint(view, v);
        if (!(p == cursorImagePoint)) {
            MakeCursor(p);
            DrawCursor();
        }
    } else {
        // The pointer left the view while the ring was held, when leaving was ignored, so it is
        // hidden now.
        OnLeaveEvent(v);
    }
}

// ---- menu

void EyeDropTool::paramMenuExec()
{
    // The marks are set afresh at each opening, since a click toggles a checkable action: choosing
    // the current size again would otherwise leave it unmarked.
    for (QAction* action : paramMenu.actions()) {
        if (action->isSeparator())
            continue;
        const QString key = action->data().toString();
        if (key == QLatin1String("sRi"))
            action->setChecked(showRing);
        else
            action->setChecked(sizeOfKey(key) == sampleSize);
    }
    paramMenu.exec(QCursor::pos());
}

// Receives the key of the chosen action: a size key changes the sample size, the ring key shows or
// hides the ring, and others are ignored.
void EyeDropTool::setAroundSize(const QString& key)
{
    const bool oldRing = showRing;
    if (const int size = sizeOfKey(key)) {
        sampleSize = size;
    } else if (key == QLatin1String("sRi")) {
        // The action has already toggled when it triggers, so its check mark is the new state.
        for (QAction* action : paramMenu.actions())
            if (action->data().toString() == key)
                showRing = action->isChecked();
    } else {
        return;
    }
    DataView::ViewSurface* view = ImageWindowActiveViewport();
    if (!view)
        return;
    // The pointer has moved while the menu was open, so the ring is placed anew.
    bool inside = false;
    const IPt p = pointerInView(view, &inside);
    if (inside)
        SetCursorPos(p);
    // A new size takes effect with the next sample; only switching the ring needs another cursor
    // now.
    if (showRing == oldRing)
        return;
    UpdateCursor(inside ? DataView::CursorRefresh : DataView::CursorHide);
}

} // namespace Nuvel
