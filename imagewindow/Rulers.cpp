/*
 * Draws the ruler strips beside the image view and turns mouse drags that start on them, or on the
 * corner between them, into work for the master viewport. A ruler repaints from a cached pixmap
 * and lays the mouse marker over it; the scale in the pixmap comes from GetSteps and
 * DrawRulerSegment. Drags install a guide tool in the window first and then post copies of the
 * input events to the master viewport. The corner's tool moves the ruler origin held by the
 * Assistant, which also supplies units, colours and DPI to the painting code.
 */
#include "imagewindow/Rulers.h"

#include "imagewindow/Assistant.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace Nuvel {
namespace DataView {

// Picks the spacing of labels (step, in units) and its division: sub1 parts, each cut into sub2.
// It counts the units that fit in 70 screen pixels, scales that count down by tens into the
// table's range, takes the largest row not above it and scales the step back up. Example for
// pixels at unitPixels 0.5: 140 units fit, 140 exceeds 100, so t becomes 14 and m 10; row 10 wins
// and step is 100, that is 50 screen pixels, divided 2 by 5.
void GetSteps(int units, double unitPixels, int& step, int& sub1, int& sub2)
{
    struct Row {
        int step, sub1, sub2;
    };
    // Rows must stay sorted by ascending step, because the search below runs from the end and
    // stops at the first fit. A change in the number of rows needs the matching count below.
    static const Row points[] = {{1, 1, 1},   {3, 3, 1},    {6, 2, 3},   {12, 2, 2},  {36, 3, 4},
                                 {72, 2, 3},  {144, 2, 2},  {360, 5, 2}, {720, 2, 5}, {1440, 2, 5}};
    static const Row picas[] = {{1, 4, 3}, {3, 3, 4}, {6, 2, 3}, {12, 2, 2}, {30, 5, 2}, {60, 2, 5}, {120, 2, 5}};
    static const Row others[] = {{1, 1, 1}, {2, 2, 1}, {5, 5, 1}, {10, 2, 5}, {20, 2, 5}, {50, 5, 2}};
    const Row* rows = others;
    int count = 6;
    if (units == RulerUnits::Points) {
        rows = points;
        count = 10;
    } else if (units == RulerUnits::Picas) {
        rows = picas;
        count = 7;
    }
    sub1 = sub2 = 1;
    step = 1;
    // The limit is ten times the third row from the end: 100 for the default table, 3600 for
    // points, 300 for picas. Larger counts are reduced by tens, so that after the loop at least
    // that third row fits.
    const long long top = 10LL * rows[count - 3].step;
    // A unit of no or of endless size gives no count; the step stays 1.
    const double span = 70.0 / unitPixels;
    long long t = std::isfinite(span) && span < 9e18 && span > -9e18 ? (long long)std::trunc(span) : 0;
    long long m = 1;
    while (top < t) {
        t /= 10;
        m *= 10;
    }
    // A count of zero or less matches no row and leaves step, sub1 and sub2 at 1.
    for (int i = count - 1; i >= 0; --i)
        if (rows[i].step <= t) {
            step = rows[i].step;
            sub1 = rows[i].sub1;
            sub2 = rows[i].sub2;
            break;
        }
    // Step 1 occurs only with m equal to 1, so it stands for one real unit and can be divided the
    // customary way: inches into sixteenths, centimetres and millimetres into tenths, picas into
    // twelve points. This also covers picas when no row matched.
    if (step == 1) {
        if (units == RulerUnits::Inches)
            sub1 = 4, sub2 = 4;
        else if (units == RulerUnits::Centimeters || units == RulerUnits::Millimeters)
            sub1 = 2, sub2 = 5;
        else if (units == RulerUnits::Picas)
            sub1 = 4, sub2 = 3;
    }
    step = int(step * m);
}

namespace {

QPen edgePen(const QColor& c)
{
    return QPen(QBrush(c), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

} // namespace

// Paints the scale of one viewport into the ruler's pixmap. offset is where the segment begins
// along the ruler: 0 for the first viewport, past the first one's length for the second. The call
// with offset 0 also draws the border lines for the whole strip, so it has to come first; the
// other call only fills the gap before itself.
void DrawRulerSegment(QPixmap& drawing, Qt::Orientation orientation, const ViewSurface& vp, int offset,
                      const Assistant& assistant)
{
    RulersScheme scheme;
    assistant.GetSchemeRulers(scheme);
    const bool horizontal = orientation == Qt::Horizontal;
    const GPU::ViewTransform& t = vp.Transform();
    const double zoom = t.ImageZoom();
    const double o = horizontal ? assistant.GetOrigin().x : assistant.GetOrigin().y;
    const ISize size = t.BaseImageSize();
    const IRect I = t.Image2Viewport(IRect(0, 0, size.width, size.height));
    const double extent = horizontal ? I.right - I.left : I.bottom - I.top;
    const double dpi = horizontal ? assistant.GetRulersDPI().x : assistant.GetRulersDPI().y;
    const double p = GetZoom(zoom, scheme.units, dpi, extent);
    int step = 1, sub1 = 1, sub2 = 1;
    GetSteps(scheme.units, p, step, sub1, sub2);
    const double S = step * p;
    // Written as a negation so that a NaN spacing is rejected as well as zero or a negative one.
    // The loop below advances by S and would not end with a zero step.
    if (!(S > 0))
        return;

    QPainter painter(&drawing);
    QFont font = painter.font();
    font.setPixelSize(10);
    painter.setFont(font);
    QColor soft = scheme.foreground;
    soft.setAlpha(85);
    const double s1 = S / sub1, s2 = s1 / sub2;
    const int w = drawing.width(), h = drawing.height();
    const int L = horizontal ? t.ViewSize().width : t.ViewSize().height;
    // Position of the ruler origin in viewport pixels, which may lie outside the view on either
    // side.
    const double start = (horizontal ? I.left : I.top) + o * zoom;
    const double k = std::trunc(start / p / step);
    // Starts at least one full interval before the visible edge, so that the small ticks of a
    // partly visible interval are drawn too. With start 120, p 1 and step 50, k is 2, n is -150
    // and pos is -29; the next labels fall at 21, 71 and 121, the last being the zero mark.
    long long n = (long long)((-k - 1) * step);
    double pos = n * p + start + 1.0;

    if (horizontal) {
        // The clip keeps labels and ticks out of the neighbouring segment. The fill stops one
        // pixel short of the inner side, where the border line of the first segment runs.
        painter.setClipRect(QRect(offset, 0, L + 1, h));
        painter.fillRect(QRect(offset, 0, L + 1, h - 1), scheme.background);
    } else {
        painter.setClipRect(QRect(0, offset, w, L + 1));
        painter.fillRect(QRect(0, offset, w - 1, L + 1), scheme.background);
    }
    const QFontMetrics fm(font);
    for (; pos < L + 1; pos += S, n += step) {
        const int X = int(std::trunc(offset + pos));
        // Numbers grow in both directions from the origin, without a minus sign.
        const QString label = QString::number(std::llabs(n));
        if (horizontal) {
            const int col = int(float(X) + 0.5f);
            painter.drawLine(col, 0, col, h - 1);
            painter.drawText(QPointF(std::trunc(X + 2.5), 8.0), label);
        } else {
            const int row = int(float(X) + 0.5f);
            painter.drawLine(0, row, w - 1, row);
            painter.save();
            // The text is turned to read upwards, so it starts its own width further down and ends
            // 2.5 pixels below the tick.
            painter.translate(8.0, double(float(X) + float(fm.horizontalAdvance(label)) + 2.5f));
            painter.rotate(270);
            painter.drawText(QPointF(0, 0), label);
            painter.restore();
        }
        for (int i = 0; i < sub1; ++i) {
            const double q = i * s1 + X;
            // Part 0 begins at the labelled line itself and needs no tick of its own; its small
            // ticks are still drawn below.
            if (i > 0) {
                const int at = int(std::trunc(q + 0.5));
                if (horizontal)
                    painter.drawLine(at, h - 4, at, h - 1);
                else
                    painter.drawLine(w - 4, at, w - 1, at);
            }
            // The finest ticks are left out when they would be 3.5 pixels apart or less. In the
            // example of step 100 at half size, S is 50, s1 is 25 and s2 is 5, so they are shown.
            if (s2 > 3.5)
                for (int j = 1; j < sub2; ++j) {
                    const int at = int(std::trunc(j * s2 + q + 0.5));
                    if (horizontal)
                        painter.drawLine(at, h - 3, at, h - 1);
                    else
                        painter.drawLine(w - 3, at, w - 1, at);
                }
        }
    }
    if (offset == 0) {
        // Widens the clip from this segment to the whole pixmap, since the border lines run along
        // both segments.
        painter.setClipRect(QRect(0, 0, w, h));
        if (horizontal) {
            painter.setPen(edgePen(scheme.foreground));
            painter.drawLine(0, h - 1, w - 1, h - 1);
            painter.setPen(edgePen(soft));
            painter.drawLine(0, 0, 0, h - 2);
        } else {
            painter.setPen(edgePen(scheme.foreground));
            painter.drawLine(w - 1, 0, w - 1, h - 1);
            painter.setPen(edgePen(soft));
            painter.drawLine(0, 0, w - 2, 0);
        }
    } else if (horizontal) {
        // Covers the strip between two segments. With a first view 400 pixels long the caller
        // passes 403: the first segment fills 0 to 400, this fills 401 to 403, and the second
        // segment begins at 403.
        const QRect gap(offset - 2, 0, 3, h - 1);
        painter.setClipRect(gap);
        painter.fillRect(gap, scheme.background);
    } else {
        const QRect gap(0, offset - 2, w - 1, 3);
        painter.setClipRect(gap);
        painter.fillRect(gap, scheme.background);
    }
}

// Posts a copy of a mouse or key event to the master viewport's widget. The copy is made on the
// heap because postEvent takes ownership and delivers it later, when the original is gone. Other
// event types, a null window or a missing viewport are ignored.
void ForwardToMasterViewport(ImageWindow* window, const QInputEvent* event)
{
    ViewSurface* master = window ? window->Viewport(SplitIndexMaster) : nullptr;
    QWidget* target = master ? master->Widget() : nullptr;
    if (!target || !event)
        return;
    if (auto* m = dynamic_cast<const QMouseEvent*>(event)) {
        // The local position belongs to the ruler or corner that received the event, so it is
        // recomputed for the target; it can be negative or outside the view.
        const QPointF local = target->mapFromGlobal(m->globalPos());
        QCoreApplication::postEvent(target, new QMouseEvent(m->type(), local, m->screenPos(), m->button(),
                                                            m->buttons(), m->modifiers()));
    } else if (auto* k = dynamic_cast<const QKeyEvent*>(event)) {
        // The copy carries no text and is marked as not auto-repeated, whatever the original was.
        QCoreApplication::postEvent(target, new QKeyEvent(k->type(), k->key(), k->modifiers(), QString(), false, 1));
    }
}

// ---- Ruler

Ruler::Ruler(Qt::Orientation orientation, Assistant* assistant, QWidget* parent)
    : QWidget(parent)
    , m_orientation(orientation)
    , m_assistant(assistant)
{
    // The index is also the units number that showContextMenu compares with RulersUnits, and it
    // selects the text in RetranslateActions. All these orders must change together.
    const char* handlers[7] = {SLOT(OnActionSetPixels_triggered()),      SLOT(OnActionSetInches_triggered()),
                            SLOT(OnActionSetCentimeters_triggered()), SLOT(OnActionSetMillimeters_triggered()),
                            SLOT(OnActionSetPoints_triggered()),      SLOT(OnActionSetPicas_triggered()),
                            SLOT(OnActionSetPercent_triggered())};
    for (int i = 0; i < 7; ++i) {
        m_actions[i] = new QAction(this);
        connect(m_actions[i], SIGNAL(triggered(bool)), this, handlers[i]);
        m_actions[i]->setCheckable(true);
    }
    RetranslateActions();
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &Ruler::showContextMenu);
}

Ruler::~Ruler() = default;

// With redraw true the next paint rebuilds the cached scale; with false it reuses it unless the
// widget's size has changed.
void Ruler::UpdateRuler(bool redraw)
{
    m_redraw = redraw;
    update();
}

// Takes the position in global coordinates; paintEvent maps it into the ruler. Only the marker
// needs to move, so the cached scale is reused.
void Ruler::SetMouse(const Detail::PointT<int>& global)
{
    m_mouse = global;
    m_redraw = false;
    update();
}

// The table holds the untranslated source texts and they are looked up on each call, so calling
// this again after a language change updates the menu.
void Ruler::RetranslateActions()
{
    static const char* const names[7] = {QT_TRANSLATE_NOOP("Rulers", "Pixels"),
                                         QT_TRANSLATE_NOOP("Rulers", "Inches"),
                                         QT_TRANSLATE_NOOP("Rulers", "Centimeters"),
                                         QT_TRANSLATE_NOOP("Rulers", "Millimeters"),
                                         QT_TRANSLATE_NOOP("Rulers", "Points"),
                                         QT_TRANSLATE_NOOP("Rulers", "Picas"),
                                         QT_TRANSLATE_NOOP("Rulers", "Percent")};
    for (int i = 0; i < 7; ++i)
        m_actions[i]->setText(QCoreApplication::translate("Rulers", names[i]));
}

void Ruler::setUnits(int units)
{
    m_assistant->SetRulersUnits(units);
}

void Ruler::showContextMenu(const QPoint& pos)
{
    QMenu menu(this);
    for (int i = 0; i < 7; ++i) {
        // The check marks are set afresh at each opening, because the units live in the Assistant
        // and triggering a checkable action toggles its own mark. The actions belong to the ruler
        // and outlive this local menu.
        m_actions[i]->setChecked(i == m_assistant->RulersUnits());
        menu.addAction(m_actions[i]);
    }
    menu.exec(mapToGlobal(pos));
}

bool Ruler::guideDragAllowed() const
{
    return m_window && m_assistant->IsGuidelinesEnabled() && m_assistant->GetGuideTool();
}

void Ruler::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !guideDragAllowed())
        return;
    // The orientation and the tool are set before the press is posted, so they are in place by the
    // time the viewport receives it.
    m_assistant->SetGuideOrient(m_orientation);
    m_window->SetGuideTool(m_assistant->GetGuideTool());
    ForwardToMasterViewport(m_window, event);
}

void Ruler::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton) || !guideDragAllowed())
        return;
    ForwardToMasterViewport(m_window, event);
    if (!m_dragging) {
        // A guide pulled from the horizontal ruler moves vertically, hence the crossed-over cursor
        // shapes. m_dragging makes this happen once per drag.
        setCursor(m_orientation == Qt::Horizontal ? Qt::SplitVCursor : Qt::SplitHCursor);
        m_dragging = true;
    }
}

// Unlike press and move, this does not ask guideDragAllowed, so a drag still ends properly if
// guidelines are switched off midway.
void Ruler::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_window)
        return;
    if (m_dragging) {
        setCursor(Qt::ArrowCursor);
        m_dragging = false;
    }
    ForwardToMasterViewport(m_window, event);
}

void Ruler::keyPressEvent(QKeyEvent* event)
{
    ForwardToMasterViewport(m_window, event);
}

void Ruler::keyReleaseEvent(QKeyEvent* event)
{
    ForwardToMasterViewport(m_window, event);
}

// Works in two layers: the scale, rebuilt only on request or after a resize, and the mouse marker,
// drawn anew each time. Mouse movement therefore costs no scale drawing.
void Ruler::paintEvent(QPaintEvent*)
{
    if (!m_window)
        return;
    if (m_redraw || m_drawing.size() != size()) {
        m_drawing = QPixmap(size());
        m_drawing.fill(Qt::transparent);
        const eSplitMode mode = m_window->SplitMode();
        const bool swapped = m_window->IsSplitSwapped();
        ViewSurface* master = m_window->Viewport(SplitIndexMaster);
        ViewSurface* slave = m_window->Viewport(SplitIndexSlave);
        // The viewport at the start of the ruler: the visible one in tabbed mode, the master in
        // single mode, otherwise the slave unless the halves are swapped.
        ViewSurface* first = mode == SplitModeTabbed  ? m_window->VisibleViewport()
                             : mode == SplitModeSingle ? master
                             : swapped                 ? master
                                                       : slave;
        if (first) {
            DrawRulerSegment(m_drawing, m_orientation, *first, 0, *m_assistant);
            // A second scale is needed only when the views lie one after the other in this ruler's
            // direction; across it, both share the first view's scale.
            const bool along = (m_window->SplitDirection() == SplitLeftRight && m_orientation == Qt::Horizontal) ||
                               (m_window->SplitDirection() == SplitTopBottom && m_orientation == Qt::Vertical);
            ViewSurface* second = swapped ? slave : master;
            if ((mode == SplitModeSplit || mode == SplitModeSideBySide) && along && second) {
                const int len = m_orientation == Qt::Horizontal ? first->ViewSize().width : first->ViewSize().height;
                DrawRulerSegment(m_drawing, m_orientation, *second, len + 3, *m_assistant);
            }
        }
        m_redraw = false;
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_drawing);
    RulersScheme scheme;
    m_assistant->GetSchemeRulers(scheme);
    painter.setPen(edgePen(scheme.marker));
    const QPoint local = mapFromGlobal(QPoint(m_mouse.x, m_mouse.y));
    // A global coordinate of 0 along the ruler draws no marker.
    if (m_orientation == Qt::Horizontal && m_mouse.x != 0)
        painter.drawLine(local.x(), 0, local.x(), height() - 1);
    else if (m_orientation == Qt::Vertical && m_mouse.y != 0)
        painter.drawLine(0, local.y(), width() - 1, local.y());
}

// ---- SetOriginTool

SetOriginTool::SetOriginTool(Assistant* assistant)
    : m_assistant(assistant)
{
    m_crosshair.BeginConstruct(DrawEffectContrast, 1.0f, false, GPU::Decoration::PriorityCursor);
    // The ids 1 (vertical line) and 2 (horizontal line) are the ones the UpdateLine calls below
    // refer to. Both lines have no length until the first move.
    m_crosshair.DrawLine(0, 0, 0, 0, true, 1);
    m_crosshair.DrawLine(0, 0, 0, 0, true, 2);
    m_crosshair.EndConstruct();
}

SetOriginTool::~SetOriginTool() = default;

void SetOriginTool::OnConnectImageWindow(ImageWindow* window)
{
    // The base call comes first because the master viewport is reached through the window it
    // stores.
    AbstractTool::OnConnectImageWindow(window);
    if (ViewSurface* master = ImageWindowMasterViewport())
        master->ConnectDecoration(&m_crosshair);
    UpdateCursor(CursorRefresh);
}

void SetOriginTool::OnDisconnectImageWindow()
{
    // The base restores the master viewport's cursor and clears the window.
    if (ViewSurface* master = ImageWindowMasterViewport())
        if (master->IsDecorationConnected(&m_crosshair))
            master->DisconnectDecoration(&m_crosshair);
    AbstractTool::OnDisconnectImageWindow();
}

void SetOriginTool::position(const IPt& pos, Qt::KeyboardModifiers modifiers, DPt& image, DPt& screen)
{
    ToolDragPosition(*this, pos, modifiers, image, screen);
}

// Starts the gesture with both lines collapsed; they get their length from the next move. Snapping
// begun here is ended in OnMouseRelease.
void SetOriginTool::OnMousePress(const IPt&, Qt::MouseButtons, Qt::KeyboardModifiers, Qt::MouseButton, bool& handled,
                                 unsigned long, const TabletInfo*)
{
    m_pressed = true;
    handled = true;
    m_crosshair.BeginUpdate();
    m_crosshair.UpdateLine(1, 0, 0, 0, 0);
    m_crosshair.UpdateLine(2, 0, 0, 0, 0);
    m_crosshair.EndUpdate();
    m_crosshair.SetVisible(true);
    BeginSnapping();
}

void SetOriginTool::OnMouseMove(const IPt& pos, Qt::MouseButtons, Qt::KeyboardModifiers modifiers, bool& handled,
                                unsigned long, const TabletInfo*)
{
    ViewSurface* master = ImageWindowMasterViewport();
    if (!Window() || !master)
        return;
    handled = true;
    // Remembered so that a key event, which has no position, can replay the move.
    m_last = pos;
    DPt image, p;
    position(pos, modifiers, image, p);
    const ISize view = master->ViewSize();
    m_crosshair.BeginUpdate();
    // Each line spans the full view and crosses the other at the position returned by position().
    m_crosshair.UpdateLine(1, p.x, 0, p.x, view.height);
    m_crosshair.UpdateLine(2, 0, p.y, view.width, p.y);
    m_crosshair.EndUpdate();
}

void SetOriginTool::OnMouseWheel(const IPt& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int delta,
                                 Qt::Orientation, bool& handled, unsigned long time)
{
    if (!m_pressed)
        return;
    // Replaying the move after the shift changes makes the crosshair follow the wheel at once,
    // with the mouse at rest.
    CreateSnapShift(delta, modifiers & Qt::ShiftModifier);
    OnMouseMove(pos, buttons, modifiers, handled, time, nullptr);
    handled = true;
}

void SetOriginTool::OnKeyPress(unsigned int key, Qt::KeyboardModifiers modifiers, bool, bool& handled,
                               unsigned long time)
{
    if (!m_pressed)
        return;
    // Holding Shift suspends snapping and OnKeyRelease resumes it; the replayed move shows the
    // effect immediately.
    if (key == Qt::Key_Shift)
        EndSnapping();
    OnMouseMove(m_last, Qt::LeftButton, modifiers, handled, time, nullptr);
}

void SetOriginTool::OnKeyRelease(unsigned int key, Qt::KeyboardModifiers modifiers, bool, bool& handled,
                                 unsigned long time)
{
    if (!m_pressed)
        return;
    if (key == Qt::Key_Shift)
        BeginSnapping();
    OnMouseMove(m_last, Qt::LeftButton, modifiers, handled, time, nullptr);
}

// Ends the gesture. The origin changes only if the resulting point lies inside the master view, so
// dropping it back on the corner or a ruler leaves the old origin. The crosshair is collapsed in
// either case.
void SetOriginTool::OnMouseRelease(const IPt& pos, Qt::MouseButtons, Qt::KeyboardModifiers modifiers, Qt::MouseButton,
                                   bool& handled, unsigned long, const TabletInfo*)
{
    ImageWindow* window = Window();
    ViewSurface* master = ImageWindowMasterViewport();
    if (!window)
        return;
    m_pressed = false;
    handled = true;
    if (master) {
        DPt image, p;
        position(pos, modifiers, image, p);
        const ISize view = master->ViewSize();
        if (p.x >= 0 && p.x < view.width && p.y >= 0 && p.y < view.height) {
            // The origin is kept in whole image pixels; 12.6 becomes 13.
            m_assistant->SetOrigin(IPt(int(std::trunc(image.x + 0.5)), int(std::trunc(image.y + 0.5))));
        }
    }
    m_crosshair.BeginUpdate();
    m_crosshair.UpdateLine(1, 0, 0, 0, 0);
    m_crosshair.UpdateLine(2, 0, 0, 0, 0);
    m_crosshair.EndUpdate();
    EndSnapping();
    // The tool takes itself out of the window, so it serves one drag; the next press on the corner
    // installs it again.
    window->SetGuideTool(nullptr);
}

// ---- CornerWidget

CornerWidget::CornerWidget(Assistant* assistant, QWidget* parent)
    : QWidget(parent)
    , m_assistant(assistant)
    , m_originTool(assistant)
{
}

CornerWidget::~CornerWidget() = default;

void CornerWidget::paintEvent(QPaintEvent*)
{
    RulersScheme scheme;
    m_assistant->GetSchemeRulers(scheme);
    QPainter painter(this);
    painter.fillRect(rect(), scheme.background);
}

void CornerWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_window)
        return;
    // The window is lent a pointer to a member of this widget; the tool must be in place before
    // the forwarded press arrives.
    m_window->SetGuideTool(&m_originTool);
    ForwardToMasterViewport(m_window, event);
}

void CornerWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton) || !m_window)
        return;
    setCursor(Qt::CrossCursor);
    ForwardToMasterViewport(m_window, event);
}

void CornerWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_window)
        return;
    ForwardToMasterViewport(m_window, event);
    setCursor(Qt::ArrowCursor);
}

// Puts the origin back to the image's top left corner. Qt delivers the second press of a double
// click here and not to mousePressEvent, so that press does not install the origin tool.
void CornerWidget::mouseDoubleClickEvent(QMouseEvent*)
{
    m_assistant->SetOrigin(Detail::PointT<int>(0, 0));
}

// Keys are passed on so that modifiers such as Shift can take effect in the viewport while this
// widget has the focus.
void CornerWidget::keyPressEvent(QKeyEvent* event)
{
    ForwardToMasterViewport(m_window, event);
}

void CornerWidget::keyReleaseEvent(QKeyEvent* event)
{
    ForwardToMasterViewport(m_window, event);
}

} // namespace DataView
} // namespace Nuvel
