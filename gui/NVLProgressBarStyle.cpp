/*
 * Draws progress bars from skin images and animates the busy ones. The constructor loads the
 * images and publishes their sizes in process-wide variables that every instance paints with.
 * Painting enters at drawControl, which splits a whole bar into groove, contents and label.
 * Polishing a QProgressBar makes this object its event filter; the filter lists the bars and
 * starts the timer that advances m_step, from which drawContents places the busy image.
 */
#include "gui/NVLProgressBarStyle.h"

#include "style/StyleManager.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QProgressBar>
#include <QStyleOptionProgressBar>
#include <QTimerEvent>

bool NVLProgressBarStyle::usingNuvelStyle = true;

namespace {
// These sizes hold until the first style is built; each constructor then replaces them, so an
// older instance paints with the newest one's measures.
int g_barHeight = 20;
int g_leftWidth = 5;
int g_rightWidth = 5;

// The current skin's file: the application style's skin root before the name.
QString defaultLookup(QString const& name) { return Nuvel::Style::StyleManager::realName(name); }

std::function<QString(QString const&)>& lookup()
{
    static std::function<QString(QString const&)> f = defaultLookup;
    return f;
}
} // namespace

// Affects only styles constructed afterwards, because the constructor is where images are loaded
// through the lookup. An empty function brings back the default.
void NVLProgressBarStyle::setSkinLookup(std::function<QString(QString const&)> f)
{
    lookup() = f ? std::move(f) : std::function<QString(QString const&)>(defaultLookup);
}

int NVLProgressBarStyle::barHeight() { return g_barHeight; }
int NVLProgressBarStyle::leftWidth() { return g_leftWidth; }
int NVLProgressBarStyle::rightWidth() { return g_rightWidth; }

NVLProgressBarStyle::NVLProgressBarStyle()
    : m_right(lookup()(QStringLiteral("skin/progress_bar_right.png")))
    , m_left(lookup()(QStringLiteral("skin/progress_bar_left.png")))
    , m_empty(lookup()(QStringLiteral("skin/progress_bar_no_bar.png")))
    , m_filled(lookup()(QStringLiteral("skin/progress_bar_bar.png")))
    , m_busy(QStringLiteral(":/png/Resources/workbar.png"))
{
    g_barHeight = m_empty.height();
    g_leftWidth = m_left.width();
    g_rightWidth = m_right.width();
    m_clock.start();
}

NVLProgressBarStyle::~NVLProgressBarStyle()
{
    if (m_timer)
        killTimer(m_timer);
}

// Calls itself once per part with a copy of the option. The label has no case here and reaches the
// application's style through default.
void NVLProgressBarStyle::drawControl(ControlElement element, QStyleOption const* option, QPainter* painter,
                                      QWidget const* widget) const
{
    auto const* bar = qstyleoption_cast<QStyleOptionProgressBar const*>(option);
    switch (element) {
    case CE_ProgressBar:
        if (bar) {
            QStyleOptionProgressBar copy = *bar;
            copy.rect = subElementRect(SE_ProgressBarGroove, bar, widget);
            drawControl(CE_ProgressBarGroove, &copy, painter, widget);
            copy.rect = subElementRect(SE_ProgressBarContents, bar, widget);
            drawControl(CE_ProgressBarContents, &copy, painter, widget);
            if (bar->textVisible) {
                copy.rect = subElementRect(SE_ProgressBarLabel, bar, widget);
                drawControl(CE_ProgressBarLabel, &copy, painter, widget);
            }
        }
        return;
    case CE_ProgressBarGroove:
        drawGroove(option, painter);
        return;
    case CE_ProgressBarContents:
        drawContents(option, painter);
        return;
    default:
        QApplication::style()->drawControl(element, option, painter, widget);
        return;
    }
}

void NVLProgressBarStyle::drawGroove(QStyleOption const* option, QPainter* painter) const
{
    painter->save();
    QRect r = option->rect;
    auto const* bar = qstyleoption_cast<QStyleOptionProgressBar const*>(option);
    if (bar && bar->orientation == Qt::Vertical) {
        // Turns the painter and swaps width and height, so the horizontal code below also serves a
        // vertical bar: in a 20 by 200 rect at the origin, the point (x, y) lands on (20 - y, x).
        QTransform t;
        t.translate(r.width(), 0);
        t.rotate(90);
        painter->setTransform(t, true);
        r = QRect(r.left(), r.top(), r.height(), r.width());
    }
    // With 5-pixel caps, a 200-pixel bar at x 0 has its left cap at 2..6, the stretched middle at
    // 7..192 and the right cap at 193..197, which leaves two pixels free at each end.
    int const y0 = r.top() + (r.height() - g_barHeight) / 2;
    painter->drawPixmap(r.left() + 2, y0, m_left);
    painter->drawPixmap(r.right() - g_rightWidth - 1, y0, m_right);
    int const m = std::max(0, r.width() - 4 - g_leftWidth - g_rightWidth);
    if (m > 0)
        painter->drawPixmap(QRect(r.left() + 2 + g_leftWidth, y0, m, g_barHeight), m_empty);
    painter->restore();
}

void NVLProgressBarStyle::drawContents(QStyleOption const* option, QPainter* painter) const
{
    auto const* bar = qstyleoption_cast<QStyleOptionProgressBar const*>(option);
    if (!bar)
        return;
    bool const busy = bar->minimum == 0 && bar->maximum == 0;
    if (!busy && bar->progress == -1)
        return;
    // A range of one value that is not the busy state has nothing to fill.
    if (!busy && bar->maximum == bar->minimum)
        return;
    bool const vertical = bar->orientation == Qt::Vertical;
    bool const inverted = bar->invertedAppearance;
    // Horizontal bars fill from the left, or from the right in a right-to-left layout; vertical
    // bars fill upward; invertedAppearance swaps each case. Left-to-right and not inverted gives
    // true == false, so not reversed; vertical and not inverted gives false == false, so reversed.
    bool const reversed = ((bar->direction == Qt::LeftToRight) && !vertical) == inverted;

    painter->save();
    QRect r = bar->rect;
    QTransform t;
    if (vertical) {
        if (reversed) {
            t.translate(0, r.height());
            t.rotate(-90);
        } else {
            t.translate(r.width(), 0);
            t.rotate(90);
        }
        r = QRect(r.left(), r.top(), r.height(), r.width());
        painter->setTransform(t, true);
    } else if (reversed) {
        t.translate(r.width(), r.height());
        t.rotate(180);
        painter->setTransform(t, true);
    }
    int const y0 = r.top() + (r.height() - g_barHeight) / 2;
    int const x0 = r.left() + g_leftWidth + 2;
    int const m = std::max(0, r.width() - 4 - g_leftWidth - g_rightWidth);
    QRect const inner(x0, y0, m, g_barHeight);
    QRect piece;
    QPixmap brushImage;
    int extent = 0;
    if (busy) {
        int const iw = m_busy.width(), ih = m_busy.height();
        int const travel = m + iw;
        // The image starts hidden left of the inner area, moves one pixel per step and wraps after
        // m + iw steps, just as it leaves on the right.
        int const offset = travel > 0 ? m_step % travel : 0;
        piece = QRect(x0 + offset - iw, y0 + (g_barHeight - ih) / 2, iw, ih);
        brushImage = m_busy;
        extent = iw;
    } else {
        // Computed in 64 bits, since the product or a very wide range would overflow int; the
        // return for equal bounds above keeps the divisor from being zero. Progress 50 of 0..100
        // with m = 186 gives 93 pixels.
        long long const f = (static_cast<long long>(bar->progress) - bar->minimum) * m / (static_cast<long long>(bar->maximum) - bar->minimum);
        extent = static_cast<int>(std::max<long long>(std::min<long long>(f, 1LL << 30), -(1LL << 30)));
        piece = QRect(x0, y0, extent, g_barHeight);
        brushImage = m_filled;
    }
    // A progress below the minimum gives a negative extent and draws nothing: 9 in 10..100 with m
    // = 186 gives -2.
    if (extent > 0) {
        QBrush brush(brushImage);
        painter->setBrushOrigin(piece.topLeft());
        painter->setPen(Qt::NoPen);
        // The clip keeps the moving busy image, and a progress above the maximum, between the two
        // caps.
        painter->setClipRect(piece & inner, Qt::ReplaceClip);
        painter->fillRect(piece, brush);
    }
    painter->restore();
}

void NVLProgressBarStyle::polish(QWidget* widget)
{
    QCommonStyle::polish(widget);
    if (qobject_cast<QProgressBar*>(widget))
        widget->installEventFilter(this);
}

void NVLProgressBarStyle::unpolish(QWidget* widget)
{
    QCommonStyle::unpolish(widget);
    if (auto* bar = qobject_cast<QProgressBar*>(widget)) {
        widget->removeEventFilter(this);
        m_bars.removeAll(bar);
    }
}

bool NVLProgressBarStyle::eventFilter(QObject* object, QEvent* event)
{
    if (object->isWidgetType()) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::StyleChange:
            if (auto* bar = qobject_cast<QProgressBar*>(object)) {
                m_bars.append(bar);
                if (m_bars.size() == 1)
                    m_timer = startTimer(1000 / m_fps);
            }
            break;
        case QEvent::Hide:
        case QEvent::Destroy:
            // The pointer is only compared, so the unchecked cast is enough; during Destroy, sent
            // from QWidget's destructor, a qobject_cast to QProgressBar would already fail.
            m_bars.removeAll(static_cast<QProgressBar*>(object));
            if (m_bars.isEmpty() && m_timer) {
                killTimer(m_timer);
                m_timer = 0;
            }
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(object, event);
}

void NVLProgressBarStyle::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timer) {
        // Taken from the clock rather than counted per tick, so late timer events do not slow the
        // movement: at 25 frames a second a step lasts 40 ms, and 1000 ms gives step 25.
        m_step = static_cast<int>(m_clock.elapsed() / (1000 / m_fps));
        for (QProgressBar* bar : m_bars)
            if (bar->minimum() == 0 && bar->maximum() == 0)
                bar->update();
    }
    event->ignore();
}
