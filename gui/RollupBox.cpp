/*
 * Shows a header over a body and folds the body away by changing the whole box's fixed height
 * between min_height and max_height. Header clicks and the expander button both end in
 * setExpanded, which sets the height directly or lets the animation drive it. One event filter on
 * the application, header, body and content keeps sizes, colours and clicks in step. Widgets
 * parented straight to the box are picked up by childEvent and become its content, with m_busy
 * holding this off during internal changes.
 */
#include "gui/RollupBox.h"

#include "style/Skin.h"
#include "gui/GuiResources.h"
#include "style/StyleIcons.h"

#include <QApplication>
#include <QChildEvent>
#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace Nuvel {
namespace GUI {

// Called by the animation for its current value. Fixing the height sets minimum and maximum
// together, so a surrounding layout has to follow each step.
void cAnimationHelper::updateCurrentValue(const QVariant& value)
{
    if (auto* widget = qobject_cast<QWidget*>(parent()))
        widget->setFixedHeight(value.toInt());
}

RollupBox::RollupBox(QWidget* parent) : QWidget(parent)
{
    initGuiResources();
    m_animation = new cAnimationHelper(this);
    m_animation->setEasingCurve(QEasingCurve::InQuint);

    m_title = new QLabel(this);
    QFont font = m_title->font();
    font.setWeight(75);
    m_title->setFont(font);

    m_expander = new QToolButton(this);
    m_expander->setCheckable(true);
    m_expander->setFocusPolicy(Qt::NoFocus);

    m_menuButton = new QToolButton(this);
    m_menuButton->setFocusPolicy(Qt::NoFocus);
    m_menuButton->setPopupMode(QToolButton::InstantPopup);
    m_menuButton->hide();

    m_header = new QWidget(this);
    m_header->setObjectName(QStringLiteral("__RollupHeader__"));
    m_header->setFixedHeight(18);
    m_header->setAutoFillBackground(true);

    m_body = new QWidget(this);
    m_body->setContentsMargins(5, 3, 5, 3);
    m_body->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_body->setFocusPolicy(Qt::NoFocus);

    auto* headerLayout = new QHBoxLayout(m_header);
    headerLayout->setContentsMargins(10, 0, 10, 0);
    headerLayout->setSpacing(0);
    headerLayout->addWidget(m_title);
    headerLayout->addStretch(1);
    headerLayout->addWidget(m_menuButton);
    headerLayout->addWidget(m_expander);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    layout->addWidget(m_body);

    m_header->installEventFilter(this);
    m_body->installEventFilter(this);
    // The application filter is what reports palette changes; it also sees the events of other
    // objects, so eventFilter has to check the watched object.
    if (qApp)
        qApp->installEventFilter(this);

    if (qApp && qApp->style())
        m_styleName = qApp->style()->objectName();
    OnStyleChanged();

    setFixedHeight(min_height());

    Style::setStyleIcon(m_expander, "Docking/expander", "None");
    Style::setStyleIcon(m_menuButton, "Docking/menu_c", "None");
    connect(m_expander, &QToolButton::toggled, this, &RollupBox::OnExpandToggled);

    // Until here m_busy was true, so the widgets created above were not queued for adoption as
    // content.
    m_busy = false;
}

RollupBox::~RollupBox()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

QString RollupBox::text() const
{
    return m_title->text();
}

void RollupBox::setText(const QString& text)
{
    m_title->setText(text);
}

int RollupBox::min_height() const
{
    // setFixedHeight(18) in the constructor also sets the minimum, so this gives 18 regardless of
    // the current layout.
    return m_header->minimumHeight();
}

// Content with a minimum height of 100 gives 18 + 100 + 3 + 3 = 124. Only the minimum height set
// on the content counts, not its size hint; without content the result equals min_height.
int RollupBox::max_height() const
{
    int height = m_header->minimumHeight();
    if (m_content) {
        QMargins const margins = m_body->contentsMargins();
        height += m_content->minimumHeight() + margins.top() + margins.bottom();
    }
    return height;
}

void RollupBox::OnStyleChanged()
{
    using namespace Style::Skin;
    QColor const c0 = getColor(RollupHeaderColor0, QColor(224, 224, 224));
    QColor const c1 = getColor(RollupHeaderColor1, QColor(215, 215, 215));
    QColor const c2 = getColor(RollupHeaderColor2, QColor(200, 200, 200));
    // The selector ties the gradient to the header's object name, so the widgets inside it do not
    // inherit the background. That name must match the one set in the constructor.
    QString const sheet =
        QStringLiteral("QWidget#__RollupHeader__ ") +
        QStringLiteral("{ background: qlineargradient(x1:0, y1:0, x2:0, y2:1,") +
        QStringLiteral("stop: 0.00 rgb(%1,%2,%3), ").arg(c0.red()).arg(c0.green()).arg(c0.blue()) +
        QStringLiteral("stop: 0.50 rgb(%1,%2,%3), ").arg(c1.red()).arg(c1.green()).arg(c1.blue()) +
        QStringLiteral("stop: 1.00 rgb(%1,%2,%3))}").arg(c2.red()).arg(c2.green()).arg(c2.blue());
    m_header->setStyleSheet(sheet);
}

void RollupBox::setContent(QWidget* widget, bool deleteOld)
{
    m_busy = true;
    // Passing the current content again skips this teardown and only refreshes the placement. With
    // deleteOld false the old widget is left hidden and without a parent, so the caller has to
    // dispose of it.
    if (m_content && m_content != widget) {
        QWidget* old = m_content;
        old->removeEventFilter(this);
        old->hide();
        old->setParent(nullptr);
        if (deleteOld)
            old->deleteLater();
    }
    m_content = widget;
    if (widget) {
        widget->setParent(m_body);
        widget->show();
        widget->installEventFilter(this);
    }
    if (m_expanded) {
        // If the height already fits, nothing resizes the body and the filter never places the new
        // content, so it is placed here. Otherwise the change of height resizes the body and the
        // filter does it.
        if (minimumHeight() == max_height() && maximumHeight() == max_height()) {
            if (m_content)
                m_content->setGeometry(m_body->contentsRect());
        } else {
            setFixedHeight(max_height());
        }
    }
    m_busy = false;
}

void RollupBox::setExpanded(bool expanded, bool animate)
{
    bool animated = expanded != m_expanded && animate;
    m_expanded = expanded;

    // Signals are blocked so that syncing the button does not look like a user's click to
    // OnExpandToggled or other listeners.
    bool const wasBlocked = m_expander->blockSignals(true);
    m_expander->setChecked(expanded);
    m_expander->blockSignals(wasBlocked);

    QWidget* navigator = findChild<QWidget*>(QStringLiteral("mainNavigator"));
    // The navigator is hidden before the box shrinks and shown only after it has its full height.
    if (navigator) {
        animated = false;
        if (!expanded)
            navigator->hide();
    }

    // A run still in progress would keep overwriting the height. The new one starts from the full
    // or folded height, not from where the last one stopped: expanding runs from 18 to 124 in the
    // example of max_height.
    m_animation->stop();
    int const full = max_height();
    int const folded = min_height();
    int const start = expanded ? folded : full;
    int const end = expanded ? full : folded;
    if (!animated) {
        setFixedHeight(end);
    } else {
        m_animation->setStartValue(start);
        m_animation->setEndValue(end);
        m_animation->start();
    }

    if (expanded && navigator)
        navigator->show();

    emit expandChanged(expanded, animated);
}

void RollupBox::OnExpandToggled(bool checked)
{
    if (checked == m_expanded)
        return;
    // Sent before the change, so listeners still see the old state in isExpanded. Calls to
    // setExpanded from code do not send it.
    emit expandClicked(checked);
    setExpanded(checked, m_animated);
}

// Runs later from the event loop, when the child may have been deleted or moved elsewhere; the
// pointer and parent checks drop those cases. If two children are added in a row, the second
// replaces the first, which is then deleted.
void RollupBox::adoptChild(QPointer<QWidget> child)
{
    if (child && child->parent() == this && child != m_header && child != m_body)
        setContent(child, true);
}

void RollupBox::childEvent(QChildEvent* event)
{
    if (event->type() == QEvent::ChildAdded && !m_busy && event->child()->isWidgetType()) {
        // The child may still be under construction: it is taken over as
        // the content once control returns to the event loop.
        QPointer<QWidget> child(static_cast<QWidget*>(event->child()));
        // With the box as context object, a call still pending when the box is destroyed is
        // discarded.
        QMetaObject::invokeMethod(
            this, [this, child]() { adoptChild(child); }, Qt::QueuedConnection);
        event->accept();
        return;
    }
    QWidget::childEvent(event);
}

bool RollupBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_body && event->type() == QEvent::Resize && m_content) {
        m_content->setGeometry(m_body->contentsRect());
        return true;
    }
    // Content whose minimum height grows from 100 to 150 is resized, and the box follows from 124
    // to 174. A collapsed box keeps its folded height.
    if (m_content && watched == m_content && event->type() == QEvent::Resize && m_expanded) {
        setFixedHeight(max_height());
        return false;
    }
    // The skin manager installs the new palette before the new style, so
    // the header's own style change is watched as well.
    if ((watched == qApp && event->type() == QEvent::ApplicationPaletteChange) ||
        (watched == m_header && event->type() == QEvent::StyleChange)) {
        QString const name = qApp->style() ? qApp->style()->objectName() : QString();
        if (name != m_styleName) {
            // Stored before the restyle, because setting a style sheet can send the header another
            // StyleChange. With the name already equal, that event ends here instead of recursing.
            m_styleName = name;
            OnStyleChanged();
        }
        return false;
    }
    if (watched == m_header && event->type() == QEvent::MouseButtonRelease && m_header->isEnabled()) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            bool const next = !m_expanded;
            emit expandClicked(next);
            setExpanded(next, m_animated);
            // Header events pass through this filter twice, first through the application and then
            // through the header itself. Consuming the release here keeps one click from toggling
            // the box back.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace GUI
} // namespace Nuvel
