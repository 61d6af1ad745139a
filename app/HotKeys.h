#pragma once
// The application's keyboard shortcuts: one process-wide list of hot-key
// definitions that the editor window fills while it is built and then
// installs on itself, so that every key works wherever the focus is in the
// window while the buttons themselves carry no shortcut. GUI thread only;
// the list is not locked.

#include <QKeySequence>
#include <QList>
#include <QStringList>

#include <list>

class QAction;
class QObject;
class QWidget;

// One hot-key definition. `object` is the button or action the key belongs
// to (null for a key that only calls a slot); `action` carries the keys:
// given at construction or made by initApplicationHotkeys. `name` and
// `member` are string literals (`member` in SLOT() form), never owned.
struct s_actionDef
{
    QObject* object = nullptr;
    QAction* action = nullptr;
    char const* name = nullptr;
    QList<QKeySequence> keys;
    QList<QKeySequence> defaultKeys;
    QObject const* receiver = nullptr;
    char const* member = nullptr;

    // The keys are the action's shortcuts at this moment.
    s_actionDef(QObject* object, char const* name, QAction* action);
    // A key that calls `member` of `receiver` (no action).
    s_actionDef(QObject* object, char const* name, QList<QKeySequence> const& keys, QObject const* receiver,
                char const* member);
    // A key for a button that the key clicks.
    s_actionDef(QObject* object, char const* name, QKeySequence const& key);
    s_actionDef(QObject* object, char const* name, QKeySequence const& key, QObject const* receiver,
                char const* member);
    s_actionDef(s_actionDef const&) = default;
    s_actionDef& operator=(s_actionDef const&) = default;
    ~s_actionDef() = default;
};

// Empty at start; entries are appended at the end.
extern std::list<s_actionDef> hotKeyList;

// Installs every definition on `window`: buttons lose their own shortcut,
// a definition with an action gives it its keys and adds it to the window,
// one without an action and with keys becomes a new action of the window
// connected to its slot (a button without a slot: its click()).
void initApplicationHotkeys(QWidget* window);
// Appends the first key of every definition, in portable form, to the tool
// tip of its button or action as "TIP (KEY)"; a suffix added earlier is cut
// first, so one call after every language change keeps a single suffix.
void initTooltipHotkeys();
// The same for one action: its tool tip becomes "TEXT (KEY)". Returns
// whether a key was shown.
bool initTooltipHotkey(QAction* target);
// Gives every definition's action its keys (enable) or no keys, skipping
// the definitions whose names are in `except` (exact comparison).
void setEnableHotkeys(bool enable, QStringList except);
// Drops the definitions that refer to `window` or to anything it owns
// (its buttons, its actions, itself as receiver), so that a window that
// goes away leaves no dangling entries behind. Returns how many went.
int removeHotkeysOf(QObject const* window);
