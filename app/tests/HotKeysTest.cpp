// The hot keys: a window built the way the editor window builds its keys
// (help, About, Apply and Run through actions, zoom, brush size and the
// eyedropper through slots, five tool buttons clicked by keys) against the
// key table, wherever the focus is; the buttons' own shortcuts, the tool
// tips' key suffix, switching keys off and on by name, and the list's
// clean-up when the window goes.
#include "app/HotKeys.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <map>
#include <memory>

namespace {

// The editor window's buttons, actions and key slots, with its key table.
class HotKeyWindow : public QWidget
{
    Q_OBJECT
public:
    // The four actions belong to a helper object below the window, not to the window itself. That
    // lets a test tell them from the actions which the installation creates, whose parent is the
    // window.
    QAction* helpAction = nullptr;
    QAction* aboutAction = nullptr;
    QAction* applyAction = nullptr;
    QAction* runAction = nullptr;
    // Keyed by object name; the same strings serve as targets in the key table of the first test.
    std::map<QString, QToolButton*> buttons;
    QSlider* panelSlider = nullptr;
    QCheckBox* panelCheck = nullptr;
    // Read with operator[], so a slot that was never called counts as 0.
    std::map<QString, int> slotCalls;

    HotKeyWindow()
    {
        setObjectName(QStringLiteral("hotKeyWindow"));
        auto* actions = new QObject(this);
        helpAction = new QAction(QStringLiteral("Help..."), actions);
        helpAction->setShortcut(QKeySequence::HelpContents);
        aboutAction = new QAction(QStringLiteral("About..."), actions);
        applyAction = new QAction(QStringLiteral("Apply"), actions);
        applyAction->setShortcut(QKeySequence::Save);
        runAction = new QAction(QStringLiteral("&Run"), actions);
        runAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));

        auto* layout = new QVBoxLayout(this);
        auto* bar = new QHBoxLayout;
        layout->addLayout(bar);
        for (char const* name : {"btnHelp", "btnInfo", "btnOK", "btnRun", "btnUndo", "btnRedo", "btnOilBrush",
                                 "btnHandTool", "btnZoomTool"}) {
            auto* button = new QToolButton(this);
            button->setObjectName(QLatin1String(name));
            button->setToolTip(QStringLiteral("tip of ") + QLatin1String(name));
            button->setStatusTip(QStringLiteral("status of ") + QLatin1String(name));
            bar->addWidget(button);
            buttons[QLatin1String(name)] = button;
        }
        // Their own shortcuts, which the installation takes away.
        buttons["btnUndo"]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
        buttons["btnOilBrush"]->setCheckable(true);

        // A panel whose controls take the focus but type no text.
        auto* panel = new QWidget(this);
        auto* panelLayout = new QHBoxLayout(panel);
        panelSlider = new QSlider(Qt::Horizontal, panel);
        panelCheck = new QCheckBox(QStringLiteral("check"), panel);
        panelLayout->addWidget(panelSlider);
        panelLayout->addWidget(panelCheck);
        layout->addWidget(panel);

        // An entry made from an action copies the action's shortcuts at this moment, so they have
        // to be set before this point. About has none, which leaves its entry with an empty key
        // list.
        hotKeyList.push_back(s_actionDef(buttons["btnHelp"], "Help", helpAction));
        hotKeyList.push_back(s_actionDef(buttons["btnInfo"], "About", aboutAction));
        hotKeyList.push_back(s_actionDef(buttons["btnOK"], "Save Image", applyAction));
        hotKeyList.push_back(s_actionDef(buttons["btnRun"], "Run", runAction));
        // Entries without a button name a receiver and a slot instead. SLOT() is matched by its
        // text at run time, so renaming a slot also means changing the string here and the name it
        // counts under.
        hotKeyList.push_back(s_actionDef(nullptr, "Zoom In",
                                         {QKeySequence(Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Plus),
                                          QKeySequence(Qt::Key_Equal), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
                                         this, SLOT(zoomIn())));
        hotKeyList.push_back(s_actionDef(nullptr, "Zoom Out",
                                         {QKeySequence(Qt::Key_Minus), QKeySequence(Qt::CTRL | Qt::Key_Minus),
                                          QKeySequence(Qt::Key_Underscore),
                                          QKeySequence(Qt::CTRL | Qt::Key_Underscore)},
                                         this, SLOT(zoomOut())));
        hotKeyList.push_back(s_actionDef(nullptr, "Size down",
                                         {QKeySequence(Qt::Key_BracketLeft), QKeySequence(Qt::Key_BraceLeft)}, this,
                                         SLOT(keyBraceLeft())));
        hotKeyList.push_back(s_actionDef(nullptr, "Size up",
                                         {QKeySequence(Qt::Key_BracketRight), QKeySequence(Qt::Key_BraceRight)},
                                         this, SLOT(keyBraceRight())));
        // Here neither an action nor a slot is given: the key is expected to click the button, and
        // the installation makes an action for it.
        hotKeyList.push_back(s_actionDef(buttons["btnUndo"], "Undo", QKeySequence(Qt::CTRL | Qt::Key_Z)));
        hotKeyList.push_back(s_actionDef(buttons["btnRedo"], "Redo", QKeySequence(Qt::CTRL | Qt::Key_Y)));
        hotKeyList.push_back(s_actionDef(buttons["btnOilBrush"], "OilBrush", QKeySequence(Qt::Key_B)));
        hotKeyList.push_back(s_actionDef(buttons["btnHandTool"], "Hand", QKeySequence(Qt::Key_H)));
        hotKeyList.push_back(s_actionDef(buttons["btnZoomTool"], "Zoom", QKeySequence(Qt::Key_Z)));
        hotKeyList.push_back(
            s_actionDef(nullptr, "Eye Dropper", QKeySequence(Qt::Key_I), this, SLOT(clickedColorButton())));
        // Only the window is passed; the entries come from the global list, so all of them must
        // have been added by now.
        initApplicationHotkeys(this);
    }
    // The global list holds plain pointers to this window's buttons and actions. This body runs
    // before QWidget's destructor deletes the children, so the entries are gone before their
    // targets are.
    ~HotKeyWindow() override { removeHotkeysOf(this); }

    // Shown, active, with the focus on a control of the panel.
    void showWithPanelFocus()
    {
        show();
        // Focus and window shortcuts need an active window. The result of the wait is dropped; the
        // test that depends on the focus asserts it itself.
        QApplication::setActiveWindow(this);
        (void)QTest::qWaitForWindowActive(this);
        panelSlider->setFocus();
    }

public slots:
    // The slots count under their own names, so a key bound to the wrong slot shows up as one
    // counter too high and another too low.
    void zoomIn() { ++slotCalls["zoomIn"]; }
    void zoomOut() { ++slotCalls["zoomOut"]; }
    void keyBraceLeft() { ++slotCalls["keyBraceLeft"]; }
    void keyBraceRight() { ++slotCalls["keyBraceRight"]; }
    void clickedColorButton() { ++slotCalls["clickedColorButton"]; }
};

// What a key press does: the receiver counts one call.
struct KeyCase
{
    // Shown as the trace text when a case fails.
    char const* what;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    char const* target; // a button name, a slot name, or an action ("help", "apply", "run")
};

// How often `target` was reached so far.
std::function<int()> counterFor(HotKeyWindow& w, QString const& target, std::vector<std::unique_ptr<QSignalSpy>>& spies)
{
    // Buttons and actions are counted by a spy on their signal, slots by the window's own map. The
    // kind is chosen from the name: "btnUndo" gives a clicked spy, "run" a triggered spy, and
    // "zoomIn" falls through to the map.
    QObject* sender = nullptr;
    char const* signal = nullptr;
    if (target.startsWith(QLatin1String("btn"))) {
        sender = w.buttons.at(target);
        signal = SIGNAL(clicked(bool));
    } else if (target == QLatin1String("help") || target == QLatin1String("apply") || target == QLatin1String("run")) {
        sender = target == QLatin1String("help") ? w.helpAction : target == QLatin1String("apply") ? w.applyAction : w.runAction;
        signal = SIGNAL(triggered(bool));
    } else {
        // The window is held by reference and the name by copy, so the counter may outlive the
        // argument but not the window.
        return [&w, target] { return w.slotCalls[target]; };
    }
    // The caller's vector owns the spy. Since it holds pointers, the spy keeps its address when
    // the vector grows, and the raw pointer in the returned counter stays valid for as long as the
    // vector lives.
    spies.push_back(std::make_unique<QSignalSpy>(sender, signal));
    QSignalSpy* spy = spies.back().get();
    return [spy] { return spy->count(); };
}

// Every key reaches its target and nothing else, with the focus in a panel.
TEST(HotKeys, EveryKeyReachesItsTargetWhereverTheFocusIs)
{
    // The list is shared by the whole process; an entry left by an earlier test would take part in
    // this one.
    ASSERT_TRUE(hotKeyList.empty());
    HotKeyWindow w;
    w.showWithPanelFocus();
    ASSERT_TRUE(w.panelSlider->hasFocus());

    KeyCase const cases[] = {
        {"F1 help", Qt::Key_F1, Qt::NoModifier, "help"},
        {"Ctrl+S apply", Qt::Key_S, Qt::ControlModifier, "apply"},
        {"Ctrl+R run", Qt::Key_R, Qt::ControlModifier, "run"},
        {"plus", Qt::Key_Plus, Qt::NoModifier, "zoomIn"},
        {"Ctrl+plus", Qt::Key_Plus, Qt::ControlModifier, "zoomIn"},
        {"equals", Qt::Key_Equal, Qt::NoModifier, "zoomIn"},
        {"Ctrl+equals", Qt::Key_Equal, Qt::ControlModifier, "zoomIn"},
        {"minus", Qt::Key_Minus, Qt::NoModifier, "zoomOut"},
        {"Ctrl+minus", Qt::Key_Minus, Qt::ControlModifier, "zoomOut"},
        {"underscore", Qt::Key_Underscore, Qt::NoModifier, "zoomOut"},
        {"Ctrl+underscore", Qt::Key_Underscore, Qt::ControlModifier, "zoomOut"},
        {"left bracket", Qt::Key_BracketLeft, Qt::NoModifier, "keyBraceLeft"},
        {"left brace", Qt::Key_BraceLeft, Qt::NoModifier, "keyBraceLeft"},
        {"right bracket", Qt::Key_BracketRight, Qt::NoModifier, "keyBraceRight"},
        {"right brace", Qt::Key_BraceRight, Qt::NoModifier, "keyBraceRight"},
        {"Ctrl+Z undo", Qt::Key_Z, Qt::ControlModifier, "btnUndo"},
        {"Ctrl+Y redo", Qt::Key_Y, Qt::ControlModifier, "btnRedo"},
        {"B oil brush", Qt::Key_B, Qt::NoModifier, "btnOilBrush"},
        {"H hand", Qt::Key_H, Qt::NoModifier, "btnHandTool"},
        {"Z zoom tool", Qt::Key_Z, Qt::NoModifier, "btnZoomTool"},
        {"I eyedropper", Qt::Key_I, Qt::NoModifier, "clickedColorButton"},
    };
    // The 21 cases share 13 targets, since zoomIn alone is reached by four keys; each target gets
    // a single counter.
    QStringList targets;
    for (auto const& c : cases)
        if (!targets.contains(QLatin1String(c.target)))
            targets << QLatin1String(c.target);
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    std::map<QString, std::function<int()>> counters;
    for (QString const& t : targets)
        counters[t] = counterFor(w, t, spies);

    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        // Each key is sent once with the slider and once with the check box focused, so a target
        // gains two calls per case.
        for (bool onCheckBox : {false, true}) {
            (onCheckBox ? static_cast<QWidget*>(w.panelCheck) : w.panelSlider)->setFocus();
            // Counters keep running across the cases, so only the difference counts. After "plus"
            // zoomIn stands at 2; the first press of "Ctrl+plus" must make it 3 while the other
            // twelve stay as they were.
            std::map<QString, int> before;
            for (auto const& counter : counters)
                before[counter.first] = counter.second();
            // The key goes to the focused control, not to the window, so it reaches its target
            // only if the shortcut is taken before the control handles the key.
            QTest::keyClick(QApplication::focusWidget(), c.key, c.modifiers);
            for (auto const& counter : counters) {
                int const expected = before[counter.first] + (counter.first == QLatin1String(c.target) ? 1 : 0);
                EXPECT_EQ(counter.second(), expected) << counter.first.toStdString();
            }
        }
    }
    // The brush button is checkable: the key clicked it twice, like the mouse would.
    EXPECT_FALSE(w.buttons["btnOilBrush"]->isChecked());
}

TEST(HotKeys, ButtonsCarryNoShortcutAndTheWindowHoldsTheKeyedActions)
{
    // The Undo button was given Ctrl+U in the constructor, so an empty shortcut there proves that
    // the installation cleared it.
    HotKeyWindow w;
    for (auto const& b : w.buttons)
        EXPECT_TRUE(b.second->shortcut().isEmpty()) << b.first.toStdString();

    // Help, Apply and Run through their own actions, five slots and five
    // buttons through new actions; About has no key and no action of the window.
    QList<QAction*> const held = w.actions();
    EXPECT_EQ(held.size(), 13);
    EXPECT_TRUE(held.contains(w.helpAction));
    EXPECT_TRUE(held.contains(w.applyAction));
    EXPECT_TRUE(held.contains(w.runAction));
    EXPECT_FALSE(held.contains(w.aboutAction));
    EXPECT_TRUE(w.aboutAction->shortcuts().isEmpty());
    EXPECT_EQ(w.runAction->shortcuts(), QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_R)});

    // One more than the 13 held actions, because About has an entry but no key.
    ASSERT_EQ(hotKeyList.size(), 14u);
    for (auto const& def : hotKeyList) {
        SCOPED_TRACE(def.name);
        // Nothing has been switched off yet, so the current keys still equal the defaults.
        EXPECT_EQ(def.keys, def.defaultKeys);
        if (def.keys.isEmpty()) {
            // About's entry may well point to an action; what matters is that the window does not
            // hold it.
            EXPECT_FALSE(def.action && held.contains(def.action));
        } else {
            // Entries made from a slot or a button alone started without an action; the
            // installation has written the new one back into the list.
            ASSERT_TRUE(def.action);
            EXPECT_TRUE(held.contains(def.action));
            EXPECT_EQ(def.action->shortcuts(), def.keys);
        }
    }
    // The window's new actions belong to it.
    for (QAction* action : held) {
        if (action != w.helpAction && action != w.applyAction && action != w.runAction) {
            EXPECT_EQ(action->parent(), &w);
        }
    }
}

TEST(HotKeys, ToolTipsCarryOneKeySuffixAcrossLanguageChanges)
{
    HotKeyWindow w;
    QToolButton* run = w.buttons["btnRun"];
    // The tip is replaced after the window was built, so the suffix can only come from the next
    // call.
    run->setToolTip(QStringLiteral("Run the filter"));
    initTooltipHotkeys();
    EXPECT_EQ(run->toolTip(), QStringLiteral("Run the filter (Ctrl+R)"));
    // The entry's action takes over the button's decorated tip and its status tip, so both show
    // the same text.
    EXPECT_EQ(w.runAction->toolTip(), run->toolTip());
    EXPECT_EQ(w.runAction->statusTip(), QStringLiteral("status of btnRun"));

    // Decorating again, or after the language switch reset the tip, keeps one suffix.
    initTooltipHotkeys();
    EXPECT_EQ(run->toolTip(), QStringLiteral("Run the filter (Ctrl+R)"));
    // A plain setToolTip replaces the whole text and drops the suffix, as a retranslation would.
    // The first call below adds it again; the second has to recognise it, or the tip would end in
    // "(Ctrl+R) (Ctrl+R)".
    run->setToolTip(QStringLiteral("Filter starten"));
    initTooltipHotkeys();
    initTooltipHotkeys();
    EXPECT_EQ(run->toolTip(), QStringLiteral("Filter starten (Ctrl+R)"));
    EXPECT_EQ(w.runAction->toolTip(), run->toolTip());

    struct
    {
        char const* button;
        char const* tip;
    } const expected[] = {
        {"btnOilBrush", "tip of btnOilBrush (B)"},
        {"btnZoomTool", "tip of btnZoomTool (Z)"},
        {"btnUndo", "tip of btnUndo (Ctrl+Z)"},
        {"btnOK", "tip of btnOK (Ctrl+S)"},
        {"btnInfo", "tip of btnInfo"}, // About has no key
    };
    for (auto const& e : expected)
        EXPECT_EQ(w.buttons[QLatin1String(e.button)]->toolTip(), QLatin1String(e.tip)) << e.button;
}

TEST(HotKeys, ActionsOfTheListGetTheirKeyInTheToolTip)
{
    HotKeyWindow w;
    // No tool tip is set, and QAction then reports one made from its text, which is why the
    // expected tip begins with "Cancel".
    QAction stop(QStringLiteral("Cancel"));
    QAction quiet(QStringLiteral("Quiet"));
    QAction stranger(QStringLiteral("Stranger"));
    stranger.setToolTip(QStringLiteral("untouched"));
    hotKeyList.push_back(s_actionDef(&stop, "Stop", QKeySequence(Qt::Key_Escape)));
    // Listed, but with no keys: the call has nothing to append and returns false, as it does for
    // an action missing from the list.
    hotKeyList.push_back(s_actionDef(&quiet, "Quiet", QList<QKeySequence>{}, nullptr, nullptr));

    EXPECT_TRUE(initTooltipHotkey(&stop));
    EXPECT_EQ(stop.toolTip(), QStringLiteral("Cancel (Esc)"));
    EXPECT_FALSE(initTooltipHotkey(&quiet));
    EXPECT_FALSE(initTooltipHotkey(&stranger));
    EXPECT_EQ(stranger.toolTip(), QStringLiteral("untouched"));

    // An empty tip makes QAction fall back to its text again, so decorating starts from "Cancel"
    // and not from an empty string.
    stop.setToolTip(QString());
    initTooltipHotkeys();
    EXPECT_EQ(stop.toolTip(), QStringLiteral("Cancel (Esc)"));

    // The window's clean-up covers only the window's own entries. These actions are locals, so
    // their entries must be removed before they go out of scope; the result is the number of
    // entries removed.
    EXPECT_EQ(removeHotkeysOf(&stop), 1);
    EXPECT_EQ(removeHotkeysOf(&quiet), 1);
}

TEST(HotKeys, KeysAreSwitchedOffAndOnByName)
{
    HotKeyWindow w;
    w.showWithPanelFocus();
    QSignalSpy run(w.runAction, SIGNAL(triggered(bool)));
    QSignalSpy brush(w.buttons["btnOilBrush"], SIGNAL(clicked(bool)));
    QSignalSpy apply(w.applyAction, SIGNAL(triggered(bool)));
    // Four keys covering each kind of entry: Ctrl+R and Ctrl+S trigger the window's own actions, B
    // clicks a button and plus calls a slot.
    auto press = [&] {
        QTest::keyClick(w.panelSlider, Qt::Key_R, Qt::ControlModifier);
        QTest::keyClick(w.panelSlider, Qt::Key_B);
        QTest::keyClick(w.panelSlider, Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(w.panelSlider, Qt::Key_Plus);
    };

    // The names are the exceptions: everything except "Run" loses its keys, so only run counts up.
    setEnableHotkeys(false, {QStringLiteral("Run")});
    press();
    EXPECT_EQ(run.count(), 1);
    EXPECT_EQ(brush.count(), 0);
    EXPECT_EQ(apply.count(), 0);
    EXPECT_EQ(w.slotCalls["zoomIn"], 0);
    for (auto const& def : hotKeyList) {
        if (def.action && QLatin1String(def.name) != QLatin1String("Run")) {
            // Switching off empties the shortcuts of the action itself; the entry keeps its key
            // list, from which the keys are later restored.
            EXPECT_TRUE(def.action->shortcuts().isEmpty()) << def.name;
        }
    }

    // Names compare exactly: "run" is not "Run".
    setEnableHotkeys(false, {QStringLiteral("run")});
    QTest::keyClick(w.panelSlider, Qt::Key_R, Qt::ControlModifier);
    // Still 1 from the first round: no entry is called "run", so this time Run was switched off as
    // well.
    EXPECT_EQ(run.count(), 1);

    // With no exceptions named, every key comes back, including that of Run. Run then counts 2,
    // one from the first round and one from this, and the other three count 1.
    setEnableHotkeys(true, {});
    press();
    EXPECT_EQ(run.count(), 2);
    EXPECT_EQ(brush.count(), 1);
    EXPECT_EQ(apply.count(), 1);
    EXPECT_EQ(w.slotCalls["zoomIn"], 1);
    for (auto const& def : hotKeyList) {
        if (def.action) {
            EXPECT_EQ(def.action->shortcuts(), def.keys) << def.name;
        }
    }
}

// An action named as the object without an action of its own: one with
// shortcuts is given the keys and joins the window; one without becomes a
// new action of the window.
TEST(HotKeys, AnActionAsTheObjectIsKeyedInPlaceWhenItHasShortcuts)
{
    QWidget window;
    QAction refresh(QStringLiteral("Refresh"));
    refresh.setShortcut(QKeySequence(Qt::Key_F5));
    QAction plain(QStringLiteral("Plain"));
    // The entry asks for F6 while the action still carries F5; the entry's key replaces the old
    // one and is not added to it.
    hotKeyList.push_back(s_actionDef(&refresh, "Refresh", QKeySequence(Qt::Key_F6)));
    hotKeyList.push_back(s_actionDef(&plain, "Plain", QKeySequence(Qt::Key_F7)));
    initApplicationHotkeys(&window);

    EXPECT_EQ(refresh.shortcuts(), QList<QKeySequence>{QKeySequence(Qt::Key_F6)});
    EXPECT_TRUE(window.actions().contains(&refresh));
    // Plain was added last, so its entry is at the back. The reference must not be used once the
    // removals below have begun.
    auto const& plainDef = hotKeyList.back();
    ASSERT_TRUE(plainDef.action);
    // The entry now points to a new action owned by the window, and the action given as the object
    // is left without a key.
    EXPECT_NE(plainDef.action, &plain);
    EXPECT_EQ(plainDef.action->parent(), &window);
    EXPECT_TRUE(plain.shortcuts().isEmpty());

    EXPECT_EQ(removeHotkeysOf(&window), 1); // the new action is the window's
    // Refresh joined the window but is not owned by it, so removing the window's entries leaves
    // this one behind.
    EXPECT_EQ(removeHotkeysOf(&refresh), 1);
    EXPECT_TRUE(hotKeyList.empty());
}

TEST(HotKeys, DefinitionsTakeTheActionsKeysWhenMade)
{
    QAction run(QStringLiteral("Run"));
    run.setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_R), QKeySequence(Qt::Key_F9)});
    // The entry takes a copy of both shortcuts, so setting F10 on the action afterwards changes
    // neither the current nor the default keys.
    s_actionDef const fromAction(nullptr, "Run", &run);
    run.setShortcut(QKeySequence(Qt::Key_F10));
    EXPECT_EQ(fromAction.keys, (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_R), QKeySequence(Qt::Key_F9)}));
    EXPECT_EQ(fromAction.defaultKeys, fromAction.keys);
    EXPECT_EQ(fromAction.action, &run);
    EXPECT_EQ(fromAction.receiver, nullptr);

    // Here the action is only the object. The entry's own action stays null until an installation
    // fills it in, and the key comes from the argument, not from the action's shortcuts.
    s_actionDef const oneKey(&run, "One", QKeySequence(Qt::Key_B));
    EXPECT_EQ(oneKey.keys, QList<QKeySequence>{QKeySequence(Qt::Key_B)});
    EXPECT_EQ(oneKey.action, nullptr);
    EXPECT_EQ(oneKey.member, nullptr);

    // A copy refers to the same object; these entries are never put in the global list, so nothing
    // needs removing at the end.
    s_actionDef const copy(oneKey);
    EXPECT_EQ(copy.object, &run);
    EXPECT_STREQ(copy.name, "One");
    EXPECT_EQ(copy.defaultKeys, oneKey.keys);
}

TEST(HotKeys, AGoneWindowLeavesNoEntries)
{
    // Keyed through its own action, which the window does not own.
    QAction other(QStringLiteral("Other"));
    other.setShortcut(QKeySequence(Qt::Key_F8));
    hotKeyList.push_back(s_actionDef(&other, "Other", &other));
    {
        HotKeyWindow w;
        // The 14 entries of the window plus the one added before it.
        EXPECT_EQ(hotKeyList.size(), 15u);
    }
    // Leaving the block ran the window's destructor, which must take its own 14 entries and spare
    // the foreign one.
    ASSERT_EQ(hotKeyList.size(), 1u);
    EXPECT_STREQ(hotKeyList.front().name, "Other");
    EXPECT_EQ(removeHotkeysOf(&other), 1);
    EXPECT_TRUE(hotKeyList.empty());
}

} // namespace

#include "HotKeysTest.moc"
