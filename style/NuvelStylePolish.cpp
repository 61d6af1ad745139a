// NuvelStyle's widget preparation (top-bar plates, skin icons, hover
// tracking, the small font), the busy-bar animation and standard icons.
#include "style/NuvelStyle.h"
#include "style/StyleIcons.h"

#include <algorithm>
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSizeGrip>
#include <QSlider>
#include <QSplitterHandle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimerEvent>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>
#include <QTransform>
#include <QTreeView>
#include <QVariant>

namespace Nuvel {
namespace Style {

namespace {

// Picks the widgets that get WA_Hover, the attribute that makes Qt repaint a widget when the
// pointer enters or leaves it, so that drawing based on State_MouseOver stays current. polish
// passes true and unpolish false, so tool buttons count only when the attribute is switched on.
// The classes at the end are matched by name through inherits, which needs no header for them.
bool takesHover(QWidget const* w, bool withToolButtons)
{
    return qobject_cast<QPushButton const*>(w) || qobject_cast<QComboBox const*>(w) ||
           qobject_cast<QAbstractSpinBox const*>(w) || qobject_cast<QGroupBox const*>(w) ||
           qobject_cast<QSplitterHandle const*>(w) || qobject_cast<QTabBar const*>(w) ||
           qobject_cast<QScrollBar const*>(w) || qobject_cast<QSlider const*>(w) ||
           qobject_cast<QSizeGrip const*>(w) || qobject_cast<QCheckBox const*>(w) ||
           qobject_cast<QRadioButton const*>(w) || (withToolButtons && qobject_cast<QToolButton const*>(w)) ||
           w->inherits("QWorkspaceTitleBar") || w->inherits("QDockSeparator") ||
           w->inherits("QDockWidgetSeparator") || w->inherits("Q3DockWindowResizeHandle");
}

bool takesSmallFont(QWidget const* w)
{
    return qobject_cast<QPushButton const*>(w) || qobject_cast<QRadioButton const*>(w) ||
           qobject_cast<QCheckBox const*>(w) || qobject_cast<QComboBox const*>(w) ||
           qobject_cast<QGroupBox const*>(w) || qobject_cast<QAbstractSpinBox const*>(w) ||
           qobject_cast<QListView const*>(w) || qobject_cast<QTreeView const*>(w) ||
           qobject_cast<QMenu const*>(w) || qobject_cast<QLabel const*>(w);
}

// A direct child of a tool bar counts, a widget nested deeper does not. polish and unpolish share
// this test, so a widget has to have the same parent both times for its background role to be
// switched back.
bool onToolBar(QWidget const* w)
{
    return qobject_cast<QMenuBar const*>(w) || qobject_cast<QToolBar const*>(w) ||
           (w->parentWidget() && qobject_cast<QToolBar const*>(w->parentWidget()));
}

} // namespace

// Reads the shape and icon properties at the time of the call, so a later change to them needs
// another polish to reach the sizes, icon and palette set here. A widget without the shape
// property yields an empty string. For buttons the order matters: the skin icon goes in first,
// because the minimum size is then measured from it.
void NuvelStyle::polish(QWidget* w)
{
    QString const shape = w->property(nuvelShapeProperty).toString();
    if (shape == QLatin1String(nuvelShapeTopBar)) {
        QPixmap plate;
        getPixmap("skin/buttonbar-plate-htint.png", plate);
        w->setContentsMargins(0, 0, 0, 0);
        if (auto* frame = qobject_cast<QFrame*>(w))
            frame->setFrameStyle(QFrame::NoFrame | QFrame::Plain);
        // The bar is as thick as the plate, or as its owner made it when
        // that is more (a bar of large buttons): the plate is stretched
        // across, never tiled and never cutting the buttons off.
        auto* bar = qobject_cast<QToolBar*>(w);
        if (bar && bar->orientation() == Qt::Vertical) {
            // The image is made for a horizontal bar, so it is turned before its width is taken as
            // the thickness. A plate 30 wide after turning, on a bar with a minimum width of 40,
            // is scaled to 40 and the bar is fixed at 40; with a minimum of 20 both stay at 30.
            plate = plate.transformed(QTransform().rotate(90), Qt::FastTransformation);
            int const width = std::max(plate.width(), w->minimumWidth());
            if (!plate.isNull() && width != plate.width())
                plate = plate.scaled(width, std::max(plate.height(), 1), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            w->setFixedWidth(width);
        } else {
            int const height = std::max(plate.height(), w->minimumHeight());
            if (!plate.isNull() && height != plate.height())
                plate = plate.scaled(std::max(plate.width(), 1), height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            w->setFixedHeight(height);
        }
        QPalette palette = w->palette();
        // As a pixmap brush the plate repeats along the bar. setAutoFillBackground below is what
        // makes Qt paint this brush before the widget draws itself.
        palette.setBrush(QPalette::Window, QBrush(plate));
        palette.setBrush(QPalette::WindowText, QBrush(Qt::white));
        w->setPalette(palette);
        w->setAutoFillBackground(true);
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        QString const prefix = w->property(nuvelIconProperty).toString();
        if (!prefix.isEmpty()) {
            // An icon whose skin holds no images counts as none: the button
            // keeps its own.
            QIcon const icon = iconByPrefix(prefix);
            if (!icon.isNull() && !icon.availableSizes().isEmpty()) {
                button->setIcon(icon);
                // actualSize returns at most the size asked for, so 512 by 512 acts as an upper
                // bound that yields the icon's own largest size below it. Buttons without a shape
                // keep the icon size they had.
                if (!shape.isEmpty())
                    button->setIconSize(icon.actualSize(QSize(512, 512), QIcon::Normal, QIcon::Off));
            }
        }
        bool const none = shape == QLatin1String(nuvelShapeNone);
        bool const tool = shape == QLatin1String(nuvelShapeTool) || shape == QLatin1String(nuvelShapeToolBtn);
        if ((none || tool) && !button->icon().isNull()) {
            QSize const s = button->icon().actualSize(QSize(512, 512), QIcon::Normal, QIcon::Off);
            // nuvelShapeNone sets the minimum to the icon's size outright, while the tool shapes
            // only raise it. With an old minimum of 40 by 20 and a 24 by 24 icon, the first gives
            // 24 by 24 and the second 40 by 24.
            if (none) {
                button->setMinimumSize(s);
            } else {
                button->setMinimumWidth(std::max(button->minimumWidth(), s.width()));
                button->setMinimumHeight(std::max(button->minimumHeight(), s.height()));
            }
        }
    }
    if (takesHover(w, true))
        w->setAttribute(Qt::WA_Hover, true);
    // The macOS size variant has no counterpart here; the font does.
    if (takesSmallFont(w) || qobject_cast<QTabWidget*>(w)) {
        QFont font = w->font();
        font.setPixelSize(11);
        w->setFont(font);
    }
    if (onToolBar(w))
        w->setBackgroundRole(QPalette::Window);
    if (qobject_cast<QProgressBar*>(w))
        w->installEventFilter(this);
}

void NuvelStyle::unpolish(QWidget* w)
{
    if (takesHover(w, false))
        w->setAttribute(Qt::WA_Hover, false);
    if (onToolBar(w) || qobject_cast<QToolBox*>(w))
        w->setBackgroundRole(QPalette::Button);
    if (qobject_cast<QProgressBar*>(w))
        w->removeEventFilter(this);
}

void NuvelStyle::polish(QApplication* application) { NuvelOldStyle::polish(application); }

void NuvelStyle::unpolish(QApplication* application) { NuvelOldStyle::unpolish(application); }

// Keeps m_animatedBars in step with the progress bars on screen: the first one shown starts the
// clock and the timer, and the last one hidden stops the timer. It returns false throughout, so
// the bars still receive their events.
bool NuvelStyle::eventFilter(QObject* object, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
        if (qobject_cast<QProgressBar*>(object)) {
            m_animatedBars.append(QPointer<QObject>(object));
            if (m_animatedBars.size() == 1) {
                m_animationClock.start();
                m_animationTimerId = startTimer(40);
            }
        }
        break;
    case QEvent::Hide:
    case QEvent::Destroy:
        if (!m_animatedBars.isEmpty()) {
            m_animatedBars.removeAll(QPointer<QObject>(object));
            if (m_animatedBars.isEmpty() && m_animationTimerId) {
                killTimer(m_animationTimerId);
                m_animationTimerId = 0;
            }
        }
        break;
    default:
        break;
    }
    return false;
}

bool NuvelStyle::event(QEvent* event)
{
    // A timer is delivered to the object that started it: one that arrives
    // here is this style's.
    if (event->type() == QEvent::Timer) {
        timerEvent(static_cast<QTimerEvent*>(event));
        return true;
    }
    return NuvelOldStyle::event(event);
}

void NuvelStyle::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_animationTimerId && m_animationTimerId) {
        // The frame comes from the elapsed time and not from counting ticks, so late timer events
        // skip frames instead of slowing the animation: 130 ms after the start gives frame 3.
        m_animationFrame = int(m_animationClock.elapsed() / 40);
        // A bar destroyed without being hidden first leaves a null entry.
        m_animatedBars.removeAll(QPointer<QObject>());
        for (QPointer<QObject> const& object : qAsConst(m_animatedBars)) {
            auto* bar = qobject_cast<QProgressBar*>(object.data());
            // Minimum and maximum both 0 is how Qt marks a busy bar. Other bars stay in the list
            // without being repainted, so one that turns busy while visible joins in at the next
            // tick.
            if (bar && bar->minimum() == 0 && bar->maximum() == 0)
                bar->update();
        }
        if (m_animatedBars.isEmpty()) {
            killTimer(m_animationTimerId);
            m_animationTimerId = 0;
        }
    }
    event->ignore();
}

QIcon NuvelStyle::standardIcon(StandardPixmap icon, QStyleOption const* option, QWidget const* widget) const
{
    char const* prefix = nullptr;
    switch (icon) {
    case SP_FileDialogToParent: prefix = "std/to_parent"; break;
    case SP_FileDialogNewFolder: prefix = "std/new_folder"; break;
    case SP_FileDialogDetailedView: prefix = "std/view_detail"; break;
    case SP_FileDialogContentsView: prefix = "std/view_thumb"; break;
    case SP_FileDialogListView: prefix = "std/view_list"; break;
    case SP_ArrowBack: prefix = "std/arrow_back"; break;
    case SP_ArrowForward: prefix = "std/arrow_forward"; break;
    default: break;
    }
    if (prefix) {
        QIcon const skin = iconByPrefix(QLatin1String(prefix));
        if (!skin.isNull() && !skin.availableSizes().isEmpty()) {
            // The prefix is stored on the button so that a later polish loads the same skin icon
            // again through iconByPrefix. The const_cast is needed because standardIcon receives
            // the widget as const.
            if (auto* button = qobject_cast<QAbstractButton*>(const_cast<QWidget*>(widget)))
                button->setProperty(nuvelIconProperty, QLatin1String(prefix));
            return skin;
        }
    }
    return NuvelOldStyle::standardIcon(icon, option, widget);
}

} // namespace Style
} // namespace Nuvel
