/*
 * Lets an action keep its enabled and visible state across a temporary change, and lets it take
 * over a tool button. A call to setEnabled() or setVisible() between SaveState() and Restore()
 * cancels the saved part it concerns. Code that makes the temporary change must therefore call
 * QAction's functions by their qualified names.
 */
#include "app/NuvelActionWrapper.h"

#include <QToolButton>

namespace Nuvel {

ActionWrapper::ActionWrapper(QObject* parent)
    : QAction(parent)
{
}

ActionWrapper::ActionWrapper(QString const& text, QObject* parent)
    : QAction(text, parent)
{
}

ActionWrapper::~ActionWrapper() = default;

void ActionWrapper::SaveState()
{
    m_savedVisible = isVisible() ? 0 : 1;
    m_savedEnabled = isEnabled() ? 0 : 1;
}

void ActionWrapper::Restore()
{
    if (m_savedEnabled != 2) {
        bool const enabled = m_savedEnabled == 0;
        // Reset before the call below, so that a slot run by the change finds the saved part
        // already used up.
        m_savedEnabled = 2;
        QAction::setEnabled(enabled);
    }
    if (m_savedVisible != 2) {
        bool const visible = m_savedVisible == 0;
        m_savedVisible = 2;
        if (isVisible() != visible)
            QAction::setVisible(visible);
    }
}

void ActionWrapper::setEnabled(bool enabled)
{
    m_savedEnabled = 2;
    QAction::setEnabled(enabled);
}

void ActionWrapper::setVisible(bool visible)
{
    m_savedVisible = 2;
    if (isVisible() != visible)
        QAction::setVisible(visible);
}

void ActionWrapper::becomeDefaultFor(QToolButton* button)
{
    if (!button)
        return;
    // Read first, because setDefaultAction() overwrites the button's icon and tips with the
    // action's.
    QIcon const icon = button->icon();
    QString const toolTip = button->toolTip();
    QString const statusTip = button->statusTip();
    button->setDefaultAction(this);
    setIcon(icon);
    setToolTip(toolTip);
    setStatusTip(statusTip);
}

void ActionWrapper::connect(QToolButton* button, QObject* receiver, char const* slot)
{
    becomeDefaultFor(button);
    // The qualified name is needed as this method hides QObject::connect().
    if (receiver && slot)
        QObject::connect(this, SIGNAL(triggered()), receiver, slot);
}

} // namespace Nuvel
