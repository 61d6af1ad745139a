#include "app/ReportSwitch.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QWidget>

namespace Nuvel {
namespace Panels {

namespace {
char const* const kGraceName = "reportSwitchGrace";
}

ReportSwitch* ReportSwitch::forSwitch(QWidget* button)
{
    if (!button)
        return nullptr;
    if (auto* guard = button->findChild<ReportSwitch*>(QString(), Qt::FindDirectChildrenOnly))
        return guard;
    return new ReportSwitch(button);
}

ReportSwitch::ReportSwitch(QWidget* button) : QObject(button), m_button(button)
{
    m_grace.setObjectName(QString::fromLatin1(kGraceName));
    m_grace.setSingleShot(true);
    m_grace.setInterval(kGraceMs);
    connect(&m_grace, &QTimer::timeout, this, &ReportSwitch::endGrace);
    button->installEventFilter(this);
}

void ReportSwitch::openGrace(bool fromClick)
{
    m_graceFromClick = fromClick;
    m_grace.start();
    // After a click, the user's next input elsewhere begins a new edit.
    if (fromClick && QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

void ReportSwitch::endGrace()
{
    m_grace.stop();
    if (m_graceFromClick && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    m_graceFromClick = false;
}

bool ReportSwitch::tick()
{
    if (m_pressed || (m_grace.isActive() && m_graceFromClick))
        return false;
    bool checked = false;
    if (auto* b = qobject_cast<QAbstractButton*>(m_button)) {
        if (b->isChecked())
            return false;
        b->setChecked(true);
        checked = b->isChecked();
    } else if (auto* g = qobject_cast<QGroupBox*>(m_button)) {
        if (g->isChecked())
            return false;
        g->setChecked(true);
        checked = g->isChecked();
    }
    if (checked) {
        endGrace();
        openGrace(false);
    }
    return checked;
}

// Whether the press of `event` lands where it toggles the switch: anywhere
// on a button, the check box or the title of a group box.
bool ReportSwitch::hitsToggle(QEvent* event) const
{
    auto* box = qobject_cast<QGroupBox*>(m_button);
    if (!box)
        return true;
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.subControls = QStyle::SC_GroupBoxCheckBox | QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    option.text = box->title();
    option.textAlignment = box->alignment();
    option.lineWidth = 1;
    option.midLineWidth = 0;
    QPoint const at = static_cast<QMouseEvent*>(event)->pos();
    QStyle::SubControl const hit = box->style()->hitTestComplexControl(QStyle::CC_GroupBox, &option, at, box);
    return hit == QStyle::SC_GroupBoxCheckBox || hit == QStyle::SC_GroupBoxLabel;
}

bool ReportSwitch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_button) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
        case QEvent::Wheel:
            if (m_graceFromClick && event->spontaneous())
                endGrace();
            break;
        default:
            break;
        }
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            break;
        if (m_swallowing)
            return true;
        if (!m_button->isEnabled() || !hitsToggle(event))
            break;
        if (m_grace.isActive() && !m_graceFromClick) {
            // The click was meant for the switch as it was before the
            // report ticked it: it is on already.
            m_swallowing = true;
            return true;
        }
        m_pressed = true;
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            break;
        if (!m_pressed && !m_swallowing)
            break;
        // The switch is as this click leaves it: a report that follows it
        // at once comes from an edit made before it.
        m_pressed = false;
        endGrace();
        openGrace(true);
        if (m_swallowing) {
            m_swallowing = false;
            return true;
        }
        break;
    case QEvent::Hide:
    case QEvent::EnabledChange:
        m_pressed = false;
        m_swallowing = false;
        endGrace();
        break;
    default:
        break;
    }
    return false;
}

} // namespace Panels
} // namespace Nuvel
