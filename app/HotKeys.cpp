/*
 * Keeps a process-wide list of shortcut definitions and applies it to a window's actions and tool
 * tips. The window fills the list first, then initApplicationHotkeys puts the keys on actions and
 * records those it makes in the definitions. The tool tip and enable functions then find their
 * targets through these records. removeHotkeysOf has to run while the window and its children
 * still exist, because it follows their parent pointers.
 */
#include "app/HotKeys.h"

#include <QAction>
#include <QToolButton>
#include <QWidget>

std::list<s_actionDef> hotKeyList;

s_actionDef::s_actionDef(QObject* object_, char const* name_, QAction* action_)
    : object(object_), action(action_), name(name_)
{
    if (action)
        keys = action->shortcuts();
    // A null action leaves both lists empty; otherwise both start as the same copy.
    defaultKeys = keys;
}

s_actionDef::s_actionDef(QObject* object_, char const* name_, QList<QKeySequence> const& keys_,
                         QObject const* receiver_, char const* member_)
    : object(object_), name(name_), keys(keys_), defaultKeys(keys_), receiver(receiver_), member(member_)
{
}

s_actionDef::s_actionDef(QObject* object_, char const* name_, QKeySequence const& key)
    : s_actionDef(object_, name_, QList<QKeySequence>{key}, nullptr, nullptr)
{
}

s_actionDef::s_actionDef(QObject* object_, char const* name_, QKeySequence const& key, QObject const* receiver_,
                         char const* member_)
    : s_actionDef(object_, name_, QList<QKeySequence>{key}, receiver_, member_)
{
}

namespace {

// QList's equality: the same number of sequences, equal position by position.
void giveKeys(QAction* action, QList<QKeySequence> const& keys)
{
    if (action->shortcuts() != keys)
        action->setShortcuts(keys);
}

QString withKey(QString const& text, QKeySequence const& key)
{
    // The two-argument arg() replaces both places in one pass, so a "%2" inside the text is not
    // mistaken for the key's place. "Brush" and B give "Brush (B)".
    return QStringLiteral("%1 (%2)").arg(text, key.toString(QKeySequence::PortableText));
}

bool ownedBy(QObject const* object, QObject const* window)
{
    // The walk starts at the object itself, so the window counts as its own; a null object gives
    // false.
    for (QObject const* o = object; o; o = o->parent())
        if (o == window)
            return true;
    return false;
}

} // namespace

void initApplicationHotkeys(QWidget* window)
{
    for (auto& def : hotKeyList) {
        auto* button = qobject_cast<QToolButton*>(def.object);
        auto* objectAction = qobject_cast<QAction*>(def.object);
        if (def.action) {
            // The same key on two targets in one window is ambiguous to Qt and triggers neither,
            // so the object gives up its key first. If the object is the action itself, the next
            // call restores its keys from the definition.
            if (button)
                button->setShortcut(QKeySequence());
            else if (objectAction)
                objectAction->setShortcuts(QList<QKeySequence>());
            giveKeys(def.action, def.keys);
            if (!def.keys.isEmpty())
                window->addAction(def.action);
            continue;
        }
        // An action that already has shortcuts is used directly; def.action stays null, and
        // setEnableHotkeys reaches it through the object.
        if (objectAction && !objectAction->shortcuts().isEmpty()) {
            giveKeys(objectAction, def.keys);
            window->addAction(objectAction);
            continue;
        }
        if (button) {
            button->setShortcut(QKeySequence());
            // The click is filled in only when neither receiver nor member was given, so an
            // explicit slot wins.
            if (!def.receiver && !def.member) {
                def.receiver = button;
                def.member = SLOT(click());
            }
        }
        if (def.keys.isEmpty())
            continue;
        auto* action = new QAction(window);
        // Remembering the action sends a repeated call into the first branch, so no second action
        // is made for the same key.
        def.action = action;
        if (def.receiver && def.member)
            QObject::connect(action, SIGNAL(triggered()), def.receiver, def.member);
        window->addAction(action);
        action->setShortcuts(def.keys);
    }
}

void initTooltipHotkeys()
{
    for (auto& def : hotKeyList) {
        if (!def.object || def.keys.isEmpty())
            continue;
        QKeySequence const& key = def.keys.first();
        if (auto* button = qobject_cast<QToolButton*>(def.object)) {
            QString tip = button->toolTip();
            // Cuts from the last " (": with key B, "Brush (B)" becomes "Brush" and then "Brush
            // (B)" again, so repeated calls do not pile up suffixes.
            int const cut = tip.lastIndexOf(QLatin1String(" ("));
            if (cut > 0)
                tip.truncate(cut);
            QString const decorated = withKey(tip, key);
            button->setToolTip(decorated);
            if (def.action) {
                def.action->setToolTip(decorated);
                def.action->setStatusTip(button->statusTip());
            }
        } else if (auto* action = qobject_cast<QAction*>(def.object)) {
            // Built from the action's text, not from its old tool tip, so there is no suffix to
            // cut.
            action->setToolTip(withKey(action->text(), key));
        }
    }
}

bool initTooltipHotkey(QAction* target)
{
    // The first definition whose object is this action decides; if it has no keys, the tool tip is
    // left alone. The target must not be null, since a button's failed cast would match it.
    for (auto const& def : hotKeyList) {
        if (!def.object || qobject_cast<QAction*>(def.object) != target)
            continue;
        if (def.keys.isEmpty())
            return false;
        target->setToolTip(withKey(target->text(), def.keys.first()));
        return true;
    }
    return false;
}

void setEnableHotkeys(bool enable, QStringList except)
{
    for (auto const& def : hotKeyList) {
        if (except.contains(QString::fromLatin1(def.name), Qt::CaseSensitive))
            continue;
        QAction* target = def.action ? def.action : qobject_cast<QAction*>(def.object);
        if (!target)
            continue;
        // Disabling clears the action only; def.keys stays, and enabling takes the keys from
        // there.
        target->setShortcuts(enable ? def.keys : QList<QKeySequence>());
    }
}

int removeHotkeysOf(QObject const* window)
{
    int removed = 0;
    for (auto it = hotKeyList.begin(); it != hotKeyList.end();) {
        // One match among object, action and receiver is enough, and the entry counts once even if
        // several match.
        if (ownedBy(it->object, window) || ownedBy(it->action, window) || ownedBy(it->receiver, window)) {
            // erase returns the next entry, so the iterator is advanced by hand only when nothing
            // was removed.
            it = hotKeyList.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    return removed;
}
