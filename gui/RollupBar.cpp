/*
 * Folds a docked bar by moving one contents widget between two homes: the bar's own layout while
 * expanded, and a popup window while collapsed and hovered. Clicks on the roll-up button or an
 * outer control toggle the state through setExpanded. Hovering runs through enterEvent, the show
 * timer and showPopup; leaving runs through a cursor check, the hide timer and hidePopup. Icons,
 * background and button visibility are recomputed from m_expanded, m_rollupEnabled and m_hasOuter,
 * so those fields have to be set before the rebuild methods run.
 */
#include "gui/RollupBar.h"

#include "gui/GuiResources.h"
#include "style/StyleIcons.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCursor>
#include <QToolButton>

namespace Nuvel {
namespace GUI {

namespace {
// Holds 0 or 1: collapsing assigns 1 rather than adding, and the next hover that would start a
// show timer uses it up instead. The bars share it, so a hover over a different collapsed bar can
// use it up too.
int s_hoverSkip = 0;

QString const kShapeNone = QStringLiteral("None");
} // namespace

int RollupBar::hoverSkipCount()
{
    return s_hoverSkip;
}

RollupBar::RollupBar(QWidget* parent, Qt::ToolBarArea area, QWidget* contents) : QWidget(parent), m_area(area)
{
    initGuiResources();
    m_popup = new QWidget(this, Qt::Popup | Qt::FramelessWindowHint);
    m_rollupBtn = new QToolButton(this);
    m_rollupBtn->setObjectName(QStringLiteral("rollupBtn"));
    m_rollupBtn->setCheckable(false);
    m_rollupBtn->setAutoRaise(true);
    m_rollupBtn->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_rollupBtn->setIconSize(QSize(16, 16));
    m_rollupBtn->setProperty("nuvelShape", kShapeNone);
    // Read before rebuildBack first touches the palette, so the button's own background can be
    // restored later.
    m_defaultBack = m_rollupBtn->palette().brush(QPalette::Window);
    connect(m_rollupBtn, &QToolButton::clicked, this, &RollupBar::my_rollupBtn_clicked);

    m_layout = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->setSizeConstraint(QLayout::SetMinAndMaxSize);
    m_layout->addWidget(m_rollupBtn);
    m_popupLayout = new QBoxLayout(QBoxLayout::LeftToRight, m_popup);
    m_popupLayout->setContentsMargins(0, 0, 0, 0);
    m_popupLayout->setSpacing(0);
    m_popup->installEventFilter(this);

    // These calls need both layouts and the button to exist. With null contents, setContentsWidget
    // returns at once because m_contents is already null.
    rebuildFrame();
    rebuildIcon();
    setContentsWidget(contents);
    updateButtonVisibility();
    rebuildBack();

    // A hover must last 250 ms to open the popup and the cursor must stay outside for 350 ms to
    // close it, so brief crossings do neither.
    m_showTimer.setSingleShot(true);
    m_showTimer.setInterval(250);
    connect(&m_showTimer, &QTimer::timeout, this, &RollupBar::showPopup);
    m_hideTimer.setSingleShot(true);
    m_hideTimer.setInterval(350);
    connect(&m_hideTimer, &QTimer::timeout, this, &RollupBar::hidePopup);
}

RollupBar::~RollupBar()
{
    // The button and the popup are child widgets, deleted by the base destructor after this
    // class's own members are gone. Cutting timers, connections and the event filter here keeps
    // late signals and events from reaching a half-destroyed bar.
    m_showTimer.stop();
    m_hideTimer.stop();
    m_showTimer.disconnect();
    m_hideTimer.disconnect();
    m_rollupBtn->disconnect(this);
    if (m_collapseControl)
        m_collapseControl->disconnect(this);
    if (m_expandControl)
        m_expandControl->disconnect(this);
    m_popup->removeEventFilter(this);
}

void RollupBar::setContentsWidget(QWidget* contents)
{
    if (contents == m_contents)
        return;
    if (m_contents) {
        if (m_expanded)
            m_contents->hide();
        // The old contents may sit in either layout, depending on whether the popup was shown
        // since the last expansion. Removing a widget from a layout that does not hold it does
        // nothing.
        m_layout->removeWidget(m_contents);
        m_popupLayout->removeWidget(m_contents);
        m_contents->deleteLater();
    }
    m_contents = contents;
    if (contents) {
        // New contents start in the bar even while it is collapsed; showPopup moves them to the
        // popup on demand. Reparenting hides a widget, so visibility is set afterwards.
        contents->setParent(this);
        m_layout->addWidget(contents);
        contents->setVisible(m_expanded);
    }
}

void RollupBar::setBackgrounds(const QPixmap& expanded, const QPixmap& collapsed)
{
    m_expandedBack = expanded;
    m_collapsedBack = collapsed;
    rebuildBack();
}

// Names the direction the bar will move on the next click: towards the docked edge when expanded,
// away from it when collapsed. An expanded right-hand bar gives "right", so rebuildIcon asks for
// ":/png/expand_to_right".
QString RollupBar::iconSide(bool expanded) const
{
    switch (m_area) {
    case Qt::RightToolBarArea:
        return expanded ? QStringLiteral("right") : QStringLiteral("left");
    case Qt::TopToolBarArea:
        return expanded ? QStringLiteral("top") : QStringLiteral("bottom");
    case Qt::BottomToolBarArea:
        return expanded ? QStringLiteral("bottom") : QStringLiteral("top");
    case Qt::LeftToolBarArea:
    default:
        return expanded ? QStringLiteral("left") : QStringLiteral("right");
    }
}

// The button is the first item in the layout, so the direction alone puts it at the docked edge:
// RightToLeft places it at the far right, BottomToTop at the bottom. It keeps a fixed thickness
// and stretches along that edge.
void RollupBar::rebuildFrame()
{
    bool horizontalBar = true;
    switch (m_area) {
    case Qt::RightToolBarArea:
        m_layout->setDirection(QBoxLayout::RightToLeft);
        break;
    case Qt::TopToolBarArea:
        m_layout->setDirection(QBoxLayout::TopToBottom);
        horizontalBar = false;
        break;
    case Qt::BottomToolBarArea:
        m_layout->setDirection(QBoxLayout::BottomToTop);
        horizontalBar = false;
        break;
    case Qt::LeftToolBarArea:
    default:
        m_layout->setDirection(QBoxLayout::LeftToRight);
        break;
    }
    if (horizontalBar)
        m_rollupBtn->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    else
        m_rollupBtn->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void RollupBar::rebuildIcon()
{
    QString const prefix = QStringLiteral(":/png/expand_to_");
    m_rollupBtn->setIcon(Style::iconByPrefix(prefix + iconSide(m_expanded)));
    if (!m_hasOuter)
        return;
    // A control that serves both purposes follows the state like the bar's own button. Separate
    // controls keep one icon each, whatever the state. The null checks matter because an owner may
    // delete its button while m_hasOuter stays true.
    if (m_collapseControl == m_expandControl) {
        if (m_collapseControl)
            m_collapseControl->setIcon(m_rollupBtn->icon());
    } else {
        if (m_collapseControl)
            m_collapseControl->setIcon(Style::iconByPrefix(prefix + iconSide(true)));
        if (m_expandControl)
            m_expandControl->setIcon(Style::iconByPrefix(prefix + iconSide(false)));
    }
}

void RollupBar::rebuildBack()
{
    QPalette palette = m_rollupBtn->palette();
    QPixmap const* back = nullptr;
    if (m_expanded && !m_expandedBack.isNull())
        back = &m_expandedBack;
    else if (!m_expanded && !m_collapsedBack.isNull())
        back = &m_collapsedBack;
    // The window brush is painted only with auto-fill on, so the palette and the flag change
    // together. A null pixmap for the current state selects the default brush.
    if (back) {
        palette.setBrush(QPalette::All, QPalette::Window, QBrush(*back));
        m_rollupBtn->setPalette(palette);
        m_rollupBtn->setAutoFillBackground(true);
    } else {
        palette.setBrush(QPalette::All, QPalette::Window, m_defaultBack);
        m_rollupBtn->setPalette(palette);
        m_rollupBtn->setAutoFillBackground(false);
    }
}

void RollupBar::setArea(Qt::ToolBarArea area)
{
    if (area == m_area)
        return;
    m_area = area;
    rebuildFrame();
    rebuildIcon();
}

void RollupBar::updateButtonVisibility()
{
    bool const en = m_rollupEnabled;
    if (!m_hasOuter) {
        m_rollupBtn->setVisible(en);
        return;
    }
    // With outer controls, the bar's own button appears only while collapsed. A shared control
    // stays visible in both states, while of two separate controls only the one that can act is
    // shown. Disabling roll-up hides them all.
    m_rollupBtn->setVisible(!m_expanded && en);
    if (m_collapseControl == m_expandControl) {
        if (m_collapseControl)
            m_collapseControl->setVisible(en);
    } else {
        if (m_collapseControl)
            m_collapseControl->setVisible(m_expanded && en);
        if (m_expandControl)
            m_expandControl->setVisible(!m_expanded && en);
    }
}

void RollupBar::setOuterControl(QToolButton* collapse, QToolButton* expand)
{
    if (m_collapseControl)
        m_collapseControl->disconnect(this);
    if (m_expandControl)
        m_expandControl->disconnect(this);
    if (!collapse)
        collapse = expand;
    if (!expand)
        expand = collapse;
    m_collapseControl = collapse;
    m_expandControl = expand;
    m_hasOuter = collapse != nullptr;
    for (QToolButton* button : {collapse, expand}) {
        if (!button)
            continue;
        // When one button fills both roles, the loop visits it twice. The unique connection keeps
        // a single click from toggling twice, which would collapse the bar and expand it again at
        // once.
        connect(button, &QToolButton::clicked, this, &RollupBar::my_rollupBtn_clicked, Qt::UniqueConnection);
        button->setProperty("nuvelShape", kShapeNone);
    }
    rebuildIcon();
    updateButtonVisibility();
}

// Shared by setExpanded and setEnableRollup. The latter passes false because
// updateButtonVisibility has already hidden the buttons.
void RollupBar::expandSteps(bool touchButtons)
{
    if (m_contents) {
        // Contents shown in the popup stay its children after it hides, so they are brought back
        // here. This happens before the popup is hidden, and show() is needed because setParent
        // hides the widget.
        if (m_contents->parentWidget() == m_popup) {
            m_popupLayout->removeWidget(m_contents);
            m_contents->setParent(this);
            m_layout->addWidget(m_contents);
        }
        if (touchButtons && m_rollupEnabled && m_hasOuter) {
            m_rollupBtn->hide();
            if (m_collapseControl != m_expandControl) {
                m_collapseControl->show();
                m_expandControl->hide();
            }
        }
        m_contents->show();
        if (m_popup->isVisible())
            m_popup->hide();
    }
    m_expanded = true;
    rebuildIcon();
    rebuildBack();
    emit expandChanged(true);
}

void RollupBar::setExpanded(bool expanded)
{
    if (expanded) {
        expandSteps(true);
        return;
    }
    if (m_contents) {
        m_contents->hide();
        if (m_rollupEnabled && m_hasOuter) {
            m_rollupBtn->show();
            if (m_collapseControl != m_expandControl) {
                m_collapseControl->hide();
                m_expandControl->show();
            }
        } else if (!m_hasOuter) {
            // After a click on the bar's own button the cursor is usually still over the bar.
            // Skipping one hover keeps the contents just folded away from popping up again.
            s_hoverSkip = 1;
        }
        if (m_popup->isVisible())
            m_popup->hide();
    }
    m_expanded = false;
    rebuildIcon();
    rebuildBack();
    emit expandChanged(false);
}

void RollupBar::setEnableRollup(bool enabled)
{
    m_rollupEnabled = enabled;
    updateButtonVisibility();
    // A bar that cannot be folded must not stay collapsed, since no button would be left to open
    // it.
    if (!enabled && !m_expanded)
        expandSteps(false);
}

// Serves the bar's button and the outer controls alike: each click flips the current state, even
// when it comes from the collapse or the expand control.
void RollupBar::my_rollupBtn_clicked()
{
    setExpanded(!m_expanded);
}

void RollupBar::enterEvent(QEvent* event)
{
    QWidget::enterEvent(event);
    if (m_expanded)
        return;
    // Coming back to the bar while its popup is open cancels a pending close. The skip is used up
    // only when the popup is hidden and the window is active.
    m_hideTimer.stop();
    if (!m_popup->isVisible() && window()->isActiveWindow()) {
        if (s_hoverSkip >= 1)
            --s_hoverSkip;
        else
            m_showTimer.start();
    }
}

void RollupBar::startHideTimerIfOutside()
{
    // While another popup, such as a menu opened from the contents, is the active one, the bar's
    // popup stays open.
    if (!m_popup->isVisible() || QApplication::activePopupWidget() != m_popup)
        return;
    // Leaving the bar may just mean entering the popup, or the reverse. The cursor's position
    // decides, and only a cursor outside both starts the countdown.
    QPoint const cursor = QCursor::pos();
    bool const overBar = rect().contains(mapFromGlobal(cursor));
    bool const overPopup = m_popup->rect().contains(m_popup->mapFromGlobal(cursor));
    if (!overBar && !overPopup)
        m_hideTimer.start();
}

void RollupBar::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (m_expanded)
        return;
    m_showTimer.stop();
    startHideTimerIfOutside();
}

bool RollupBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_popup)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Enter:
        m_hideTimer.stop();
        break;
    case QEvent::Leave:
        startHideTimerIfOutside();
        break;
    case QEvent::ContextMenu:
    case QEvent::StatusTip:
        // The popup is a window of its own, so these events do not climb to the bar's parent by
        // themselves and are passed on by hand. The filter still returns false, so the popup
        // handles them as well.
        if (QWidget* target = parentWidget())
            QCoreApplication::sendEvent(target, event);
        break;
    default:
        break;
    }
    return false;
}

void RollupBar::showPopup()
{
    // The show timer is not stopped by setExpanded, so it can fire after the bar has been
    // expanded; the check drops that call.
    if (m_expanded || m_popup->isVisible())
        return;
    if (m_contents) {
        if (m_contents->parentWidget() != m_popup) {
            m_layout->removeWidget(m_contents);
            m_contents->setParent(m_popup);
            m_popupLayout->addWidget(m_contents);
        }
        m_contents->show();
    }
    int const W = width(), H = height();
    QSize const hint = m_contents ? m_contents->sizeHint().expandedTo(m_contents->minimumSize()) : QSize(0, 0);
    int const w = hint.width(), h = hint.height();
    QSize size(w, h);
    QPoint pos(0, 0);
    // The popup matches the bar's length along the docked edge and takes its depth from the
    // contents. Without outer controls it opens beside the bar, otherwise it covers it. For a
    // right-hand bar with W = 24 and w = 200, x is -200 beside the bar, or 24 - 200 = -176 with
    // the right edges aligned.
    switch (m_area) {
    case Qt::LeftToolBarArea:
        size = QSize(w, H);
        pos = m_hasOuter ? QPoint(0, 0) : QPoint(W, 0);
        break;
    case Qt::RightToolBarArea:
        size = QSize(w, H);
        pos = m_hasOuter ? QPoint(W - w, 0) : QPoint(-w, 0);
        break;
    case Qt::TopToolBarArea:
        size = QSize(W, h);
        pos = m_hasOuter ? QPoint(0, 0) : QPoint(0, H);
        break;
    case Qt::BottomToolBarArea:
        size = QSize(W, h);
        pos = m_hasOuter ? QPoint(0, H - h) : QPoint(0, -h);
        break;
    default:
        break;
    }
    m_popup->resize(size);
    // A popup is placed in screen coordinates, so the bar-relative position is converted.
    m_popup->move(mapToGlobal(pos));
    m_popup->show();
}

void RollupBar::hidePopup()
{
    // The contents remain in the popup, ready for the next hover, until expandSteps takes them
    // back.
    m_popup->hide();
}

} // namespace GUI
} // namespace Nuvel
