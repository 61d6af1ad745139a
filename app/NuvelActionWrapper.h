#pragma once
// An action of the menu bar that can save its enabled and visible state and
// restore it later, and that can take over a tool button so that the button
// and the menu item are one command. GUI thread only.

#include <QAction>

class QToolButton;

namespace Nuvel {

class ActionWrapper : public QAction
{
    Q_OBJECT
public:
    explicit ActionWrapper(QObject* parent = nullptr);
    ActionWrapper(QString const& text, QObject* parent);
    ~ActionWrapper() override;

    // Remembers whether the action is hidden and whether it is disabled.
    void SaveState();
    // Puts back what is saved, each part only when one is saved, and
    // forgets it; visibility is set only when it differs. Without a saved
    // state nothing changes.
    void Restore();
    // Forget the saved part first, so that a later Restore() leaves this
    // choice alone (they hide QAction's functions of the same names).
    void setEnabled(bool enabled);
    void setVisible(bool visible);
    // Takes the button's icon, tool tip and status tip, becomes the button's
    // default action and gives itself that icon and those tips: the button
    // keeps its look and triggers the action.
    void becomeDefaultFor(QToolButton* button);
    // The same, with triggered() connected to `slot` of `receiver` (a
    // SLOT() string).
    void connect(QToolButton* button, QObject* receiver, char const* slot);

    // 2: nothing saved; else 1 when the action was hidden (disabled) at
    // saving and 0 when it was visible (enabled).
    int savedVisibility() const { return m_savedVisible; }
    int savedEnabled() const { return m_savedEnabled; }

private:
    int m_savedVisible = 2;
    int m_savedEnabled = 2;
};

} // namespace Nuvel
