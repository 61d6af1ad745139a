// The editor window's presets: the list at a first start, the combo box's
// states and their transitions, saving, overwriting and deleting, the
// settings group, the restart with remembered values, and import and export
// through the presets dialog.
#include "base/tests/Settle.h"
#include "EditorTestSupport.h"

#include "app/PresetsUI.h"
#include "effect/OptionDef.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QListWidget>
#include <QRadioButton>
#include <QCheckBox>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

using namespace editortest;
using Nuvel::Effect::BasePreset;

namespace {

// Changes the stroke thickness as a user would: the panel shows the new
// value and announces the change from inside the oil page.
void changeThicknessPresets(PluginUI& w, int thickness)
{
    Nuvel::Effect::OilstrOption o;
    w.ui.oilstrPanel->fromScreenTo(o);
    o.thickness = thickness;
    w.ui.oilstrPanel->toScreenFrom(o);
    emit w.ui.oilstrPanel->valueChanged();
}

int thicknessOnScreenPresets(PluginUI const& w)
{
    Nuvel::Effect::OilstrOption o;
    w.ui.oilstrPanel->fromScreenTo(o);
    return o.thickness;
}

struct PresetUiState
{
    bool editable;
    int shown;
    bool save;
    bool del;
    bool reset;
    int current;
    bool changed;
};

void expectStatePresets(PluginUI const& w, PresetUiState const& s)
{
    EXPECT_EQ(w.ui.comboPresets->isEditable(), s.editable);
    EXPECT_EQ(w.ui.comboPresets->currentIndex(), s.shown);
    EXPECT_EQ(w.ui.savePreset->isEnabled(), s.save);
    EXPECT_EQ(w.ui.deletePreset->isEnabled(), s.del);
    EXPECT_EQ(w.ui.resetParam->isEnabled(), s.reset);
    EXPECT_EQ(w.chosenPreset(), s.current);
    EXPECT_EQ(w.isPresetChanged(), s.changed);
}

QByteArray fileBytesPresets(QString const& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(PluginUIPresets, FirstStartListsDefaultShippedSeparatorAndNoUserPresets)
{
    short code = 0;
    auto w = freshWindow(&code);
    auto const& list = w->presetList();
    ASSERT_EQ(PluginUI::builtInPresetCount, 48);
    ASSERT_EQ(list.size(), 48);
    EXPECT_EQ(list[0].name(), QStringLiteral("NUVEL Default"));
    EXPECT_TRUE(list[0].values().isEmpty());
    EXPECT_EQ(list[1].name(), QStringLiteral("NUVEL Bold Strokes"));
    EXPECT_TRUE(list[47].name().isEmpty());
    EXPECT_EQ(list[47].id(), 0);
    QSet<int> ids;
    for (int i = 0; i < 47; ++i) {
        EXPECT_FALSE(list[i].name().isEmpty()) << i;
        EXPECT_GT(list[i].id(), 0);
        ids.insert(list[i].id());
    }
    EXPECT_EQ(ids.size(), 47);

    // The combo box: one item per entry, the separator as a separator.
    QComboBox const* combo = w->ui.comboPresets;
    ASSERT_EQ(combo->count(), 48);
    for (int i = 0; i < 47; ++i)
        EXPECT_EQ(combo->itemText(i), list[i].name());
    auto* model = qobject_cast<QStandardItemModel*>(combo->model());
    ASSERT_NE(model, nullptr);
    EXPECT_FALSE(model->item(47)->isEnabled());
    EXPECT_EQ(combo->itemData(47, Qt::AccessibleDescriptionRole).toString(), QStringLiteral("separator"));
    // One picture slot per named shipped entry.
    EXPECT_EQ(w->presetPictures().size(), 47u);

    // Entry 0 is chosen: the panels show the defaults.
    expectStatePresets(*w, {false, 0, false, false, false, 0, false});
    EXPECT_EQ(thicknessOnScreenPresets(*w), Nuvel::Effect::OilstrOption().thickness);
}

TEST(PluginUIPresets, StateMachineTable)
{
    short code = 0;
    auto w = freshWindow(&code);
    int const B = PluginUI::builtInPresetCount;
    QString const builtIn = w->presetList()[3].name();
    int const builtInThickness = [&] {
        Nuvel::Effect::OilstrOption o;
        Nuvel::Surface::SurfaceOption s;
        Nuvel::Signature::ArtsignOption a;
        w->FilterParamsFromPreset(w->presetList()[3], o, s, a, false);
        return o.thickness;
    }();

    struct Step
    {
        char const* what;
        std::function<void()> act;
        PresetUiState state;
        QString editText; // checked when not null
    };
    int const other = builtInThickness == 2 ? 3 : 2;
    std::vector<Step> const steps = {
        {"choose a shipped preset", [&] { emit w->ui.comboPresets->activated(3); }, {false, 3, false, false, false, 3, false},
         builtIn},
        {"change a value", [&] { changeThicknessPresets(*w, other); }, {true, -1, true, false, true, -1, true},
         builtIn + QStringLiteral(" (1)")},
        {"reset returns to the shipped preset", [&] { w->ui.resetParam->click(); },
         {false, 3, false, false, false, 3, false}, builtIn},
        {"change again", [&] { changeThicknessPresets(*w, other); }, {true, -1, true, false, true, -1, true}, {}},
        {"save under the name offered", [&] { EXPECT_EQ(savePresetAs(*w, builtIn + QStringLiteral(" (1)")),
                                                          builtIn + QStringLiteral(" (1)")); },
         {false, B, false, true, false, B, false}, builtIn + QStringLiteral(" (1)")},
        // A changed preset of one's own can be deleted.
        {"change a user preset", [&] { changeThicknessPresets(*w, other + 1); }, {true, B, true, true, true, B, true},
         builtIn + QStringLiteral(" (1)")},
        {"choose the default entry", [&] { emit w->ui.comboPresets->activated(0); },
         {false, 0, false, false, false, 0, false}, {}},
        {"choose the user preset", [&] { emit w->ui.comboPresets->activated(B); },
         {false, B, false, true, false, B, false}, {}},
    };
    for (Step const& s : steps) {
        SCOPED_TRACE(s.what);
        if (std::string(s.what) == "choose a shipped preset" || std::string(s.what) == "choose the default entry" ||
            std::string(s.what) == "choose the user preset")
            w->ui.comboPresets->setCurrentIndex(s.state.shown); // activated follows a selection
        s.act();
        expectStatePresets(*w, s.state);
        if (!s.editText.isNull()) {
            EXPECT_EQ(w->ui.comboPresets->currentText(), s.editText);
        }
    }
    EXPECT_EQ(w->lastBuiltInPreset(), 3);
    // The saved preset holds the values changed before the save.
    EXPECT_EQ(thicknessOnScreenPresets(*w), other);
    EXPECT_EQ(w->presetList().size(), B + 1);
}

// Save asks for the name, offering a free one: the name the box shows
// while no preset has it, else a numbered one; cancelling saves nothing.
TEST(PluginUIPresets, SaveAsksForTheNameOfferingAFreeOne)
{
    short code = 0;
    auto w = freshWindow(&code);
    int const B = PluginUI::builtInPresetCount;
    changeThicknessPresets(*w, 7);
    ASSERT_EQ(w->ui.comboPresets->currentText(), QStringLiteral("NUVEL Default (1)"));

    // Cancelled: nothing is saved and the values stay changed.
    {
        QString offered;
        DialogAnswerer cancel({DialogAnswerer::presetName(QString(), &offered)});
        w->ui.savePreset->click();
        ASSERT_TRUE(cancel.done());
        EXPECT_EQ(cancel.seen, QStringList{QStringLiteral("QDialog")});
        EXPECT_EQ(offered, QStringLiteral("NUVEL Default (1)"));
        EXPECT_EQ(w->presetList().size(), B);
        expectStatePresets(*w, {true, -1, true, false, true, -1, true});
    }
    // A name typed in the question.
    EXPECT_EQ(savePresetAs(*w, QStringLiteral("My strokes")), QStringLiteral("NUVEL Default (1)"));
    ASSERT_EQ(w->presetList().size(), B + 1);
    EXPECT_EQ(w->presetList()[B].name(), QStringLiteral("My strokes"));
    expectStatePresets(*w, {false, B, false, true, false, B, false});

    // Changed from it, the question offers a free name made from its own.
    changeThicknessPresets(*w, 8);
    EXPECT_EQ(savePresetAs(*w, QStringLiteral("  Second  ")), QStringLiteral("My strokes (1)"));
    EXPECT_EQ(w->presetList().last().name(), QStringLiteral("Second"));
    // A name the user typed into the box is offered as it is.
    changeThicknessPresets(*w, 9);
    w->ui.comboPresets->setEditText(QStringLiteral("Typed"));
    EXPECT_EQ(savePresetAs(*w, QStringLiteral("Typed")), QStringLiteral("Typed"));
    EXPECT_EQ(w->presetList().last().name(), QStringLiteral("Typed"));

    // The question's OK is off while the name is blank.
    changeThicknessPresets(*w, 10);
    bool okWhileBlank = true;
    DialogAnswerer blank({[&](QWidget* d) {
        if (d->objectName() != QLatin1String("PresetNameDialog"))
            return false;
        auto* edit = d->findChild<QLineEdit*>(QStringLiteral("presetName"));
        auto* box = d->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        edit->setText(QStringLiteral("   "));
        okWhileBlank = box->button(QDialogButtonBox::Ok)->isEnabled();
        QTimer::singleShot(0, d, [d] { QTest::keyClick(d, Qt::Key_Escape); });
        return true;
    }});
    w->ui.savePreset->click();
    ASSERT_TRUE(blank.done());
    EXPECT_FALSE(okWhileBlank);
    EXPECT_EQ(w->presetList().size(), B + 3);
    EXPECT_TRUE(w->isPresetChanged());
}

TEST(PluginUIPresets, SavingUnderAShippedNameAddsANumberedPresetWithoutAsking)
{
    short code = 0;
    auto w = freshWindow(&code);
    int const B = PluginUI::builtInPresetCount;
    changeThicknessPresets(*w, 7);
    ASSERT_TRUE(w->ui.comboPresets->isEditable());
    QString const shipped = w->presetList()[5].name();
    DialogAnswerer named({DialogAnswerer::presetName(shipped)});
    w->ui.savePreset->click();
    EXPECT_EQ(named.seen, QStringList{QStringLiteral("QDialog")});
    ASSERT_EQ(w->presetList().size(), B + 1);
    EXPECT_EQ(w->presetList()[B].name(), shipped + QStringLiteral(" (1)"));
    EXPECT_EQ(w->presetList()[5].name(), shipped);
    EXPECT_EQ(w->chosenPreset(), B);

    // The same name again takes the next number.
    changeThicknessPresets(*w, 8);
    savePresetAs(*w, shipped);
    EXPECT_EQ(w->presetList().last().name(), shipped + QStringLiteral(" (2)"));
}

TEST(PluginUIPresets, OverwritingAUserPresetAsksFirst)
{
    short code = 0;
    auto w = freshWindow(&code);
    int const B = PluginUI::builtInPresetCount;
    changeThicknessPresets(*w, 7);
    savePresetAs(*w, QStringLiteral("Mine"));
    ASSERT_EQ(w->presetList().size(), B + 1);
    int const id = w->presetList()[B].id();

    struct Case
    {
        QDialogButtonBox::StandardButton answer;
        int thicknessStored;
        bool changedAfter;
    };
    for (Case const& c : {Case{QDialogButtonBox::No, 7, true}, Case{QDialogButtonBox::Yes, 11, false}}) {
        SCOPED_TRACE(c.answer);
        changeThicknessPresets(*w, 11);
        ASSERT_EQ(w->ui.comboPresets->currentText(), QStringLiteral("Mine"));
        // The question offers a free name; the user types the preset's own.
        QString offered;
        DialogAnswerer answerer({DialogAnswerer::presetName(QStringLiteral("Mine"), &offered),
                                 DialogAnswerer::shot(DialogAnswerer::button(c.answer),
                                                      QStringLiteral("preset-overwrite-question.png"))});
        w->ui.savePreset->click();
        ASSERT_TRUE(answerer.done());
        EXPECT_EQ(offered, QStringLiteral("Mine (1)"));
        EXPECT_EQ(answerer.seen, (QStringList{QStringLiteral("QDialog"),
                                              QStringLiteral("WarningDlg: Overwrite the preset \"Mine\"?")}));
        EXPECT_EQ(w->presetList().size(), B + 1);
        Nuvel::Effect::OilstrOption o;
        Nuvel::Surface::SurfaceOption s;
        Nuvel::Signature::ArtsignOption a;
        w->FilterParamsFromPreset(w->presetList()[B], o, s, a, false);
        EXPECT_EQ(o.thickness, c.thicknessStored);
        EXPECT_EQ(w->isPresetChanged(), c.changedAfter);
        if (c.answer == QDialogButtonBox::No) {
            EXPECT_EQ(w->presetList()[B].id(), id);
            ASSERT_NE(w->ui.comboPresets->lineEdit(), nullptr);
            EXPECT_EQ(w->ui.comboPresets->lineEdit()->selectedText(), QStringLiteral("Mine"));
        } else {
            EXPECT_NE(w->presetList()[B].id(), id);
        }
    }
}

// Deleting a user preset changes no setting: the panels keep its values,
// which now come from no preset of the list. The box says so and shows no
// name as if the preset were there; Save offers the deleted name for saving
// them again. Only an explicit Yes deletes.
TEST(PluginUIPresets, DeletingAUserPresetKeepsEverySettingAndNamesNoPreset)
{
    short code = 0;
    auto w = freshWindow(&code);
    int const B = PluginUI::builtInPresetCount;
    // Values far from the last shipped entry's, which the box used to apply.
    Nuvel::sPluginOption mine;
    w->getOptions(mine);
    mine.oilstr.saturation = 51;
    mine.oilstr.strokeLength = 80;
    mine.oilstr.curvature = 0;
    mine.oilstr.thickness = 7;
    w->setOptions(mine);
    savePresetAs(*w, QStringLiteral("Mine"));
    ASSERT_EQ(w->chosenPreset(), B);
    Nuvel::sPluginOption saved;
    w->getOptions(saved);

    // Every answer but an explicit Yes keeps the preset.
    struct Keep
    {
        char const* what;
        DialogAnswerer::Step step;
    };
    Keep const keeps[] = {
        {"No", DialogAnswerer::button(QDialogButtonBox::No)},
        {"Escape", [](QWidget* d) {
             QTimer::singleShot(0, d, [d] { QTest::keyClick(d, Qt::Key_Escape); });
             return true;
         }},
        {"closing the box", [](QWidget* d) {
             QTimer::singleShot(0, d, &QWidget::close);
             return true;
         }},
    };
    for (Keep const& k : keeps) {
        SCOPED_TRACE(k.what);
        DialogAnswerer no({k.step});
        w->ui.deletePreset->click();
        EXPECT_EQ(no.seen, QStringList{QStringLiteral("WarningDlg: Delete the preset \"Mine\"?")});
        EXPECT_EQ(w->presetList().size(), B + 1);
        EXPECT_EQ(w->ui.comboPresets->count(), B + 1);
        EXPECT_EQ(w->chosenPreset(), B);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    DialogAnswerer yes({DialogAnswerer::button(QDialogButtonBox::Yes)});
    w->ui.deletePreset->click();
    ASSERT_TRUE(yes.done());
    EXPECT_EQ(w->presetList().size(), B);
    EXPECT_EQ(w->ui.comboPresets->count(), B);
    // Changed from no preset: Save offers the deleted name, Reset goes back
    // to the last shipped entry chosen.
    expectStatePresets(*w, {true, -1, true, false, true, -1, true});
    EXPECT_EQ(w->ui.comboPresets->currentText(), QString());
    ASSERT_NE(w->ui.comboPresets->lineEdit(), nullptr);
    EXPECT_EQ(w->ui.comboPresets->lineEdit()->placeholderText(), QStringLiteral("No preset: \"Mine\" is deleted"));
    EXPECT_EQ(w->ui.comboPresets->findText(QStringLiteral("Mine")), -1);
    {
        QByteArray const folder = qgetenv("CORVANTA_WINDOW_SHOTS");
        if (!folder.isEmpty())
            w->ui.comboPresets->parentWidget()->grab().save(QString::fromLocal8Bit(folder) +
                                                            QStringLiteral("/presets-after-delete.png"));
    }
    Nuvel::sPluginOption after;
    w->getOptions(after);
    EXPECT_TRUE(sameOptions(after, saved));
    EXPECT_EQ(after.oilstr.saturation, 51);
    EXPECT_EQ(after.oilstr.strokeLength, 80);
    EXPECT_EQ(after.oilstr.curvature, 0);
    EXPECT_EQ(thicknessOnScreenPresets(*w), 7);
    // Saved again under the name it offers: a user preset once more.
    EXPECT_EQ(savePresetAs(*w, QStringLiteral("Mine")), QStringLiteral("Mine"));
    EXPECT_EQ(w->presetList().size(), B + 1);
    EXPECT_EQ(w->presetList().last().name(), QStringLiteral("Mine"));
    expectStatePresets(*w, {false, B, false, true, false, B, false});
    // Deleted once more.
    DialogAnswerer again({DialogAnswerer::button(QDialogButtonBox::Yes)});
    w->ui.deletePreset->click();
    ASSERT_TRUE(again.done());

    // Shipped entries cannot be deleted.
    DialogAnswerer none({});
    w->my_deletePreset_clicked();
    EXPECT_TRUE(none.seen.isEmpty());
    EXPECT_EQ(w->presetList().size(), B);
}

// A preset of one's own changed since it was chosen can be deleted without
// a Reset first: the changed settings stay as the panels show them, and
// Save offers the deleted name for them.
TEST(PluginUIPresets, AChangedPresetOfOnesOwnCanBeDeleted)
{
    short code = 0;
    auto w = freshWindow(&code);
    w->loadOnFirstShow = false;
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    int const B = PluginUI::builtInPresetCount;
    changeThicknessPresets(*w, 7);
    savePresetAs(*w, QStringLiteral("Mine"));
    changeThicknessPresets(*w, 12);
    ASSERT_EQ(w->ui.comboPresets->currentIndex(), B);
    ASSERT_TRUE(w->isPresetChanged());
    ASSERT_TRUE(w->ui.deletePreset->isEnabled());
    DialogAnswerer yes({DialogAnswerer::button(QDialogButtonBox::Yes)});
    QTest::mouseClick(w->ui.deletePreset, Qt::LeftButton);
    ASSERT_TRUE(yes.done());
    EXPECT_EQ(yes.seen, QStringList{QStringLiteral("WarningDlg: Delete the preset \"Mine\"?")});
    EXPECT_EQ(w->presetList().size(), B);
    expectStatePresets(*w, {true, -1, true, false, true, -1, true});
    EXPECT_EQ(thicknessOnScreenPresets(*w), 12);
    EXPECT_EQ(w->ui.comboPresets->currentText(), QString());
    // A further change keeps the offer; there is nothing to delete.
    changeThicknessPresets(*w, 13);
    EXPECT_FALSE(w->ui.deletePreset->isEnabled());
    EXPECT_EQ(savePresetAs(*w, QStringLiteral("Mine again")), QStringLiteral("Mine"));
    Nuvel::Effect::OilstrOption o;
    Nuvel::Surface::SurfaceOption s;
    Nuvel::Signature::ArtsignOption a;
    w->FilterParamsFromPreset(w->presetList().last(), o, s, a, false);
    EXPECT_EQ(o.thickness, 13);
    // Chosen again, a shipped preset's changes cannot be deleted.
    w->ui.comboPresets->setCurrentIndex(3);
    emit w->ui.comboPresets->activated(3);
    changeThicknessPresets(*w, 5);
    EXPECT_FALSE(w->ui.deletePreset->isEnabled());
    w->hide();
}

TEST(PluginUIPresets, SettingsGroupAndRestart)
{
    short code = 0;
    int const B = [&] {
        auto w = freshWindow(&code);
        // Each saved with values of its own (a value set to the one the
        // last saved preset has is no change of it).
        int thickness = 5;
        for (char const* name : {"First", "Second", "Third"}) {
            changeThicknessPresets(*w, thickness++);
            savePresetAs(*w, QString::fromLatin1(name));
        }
        // Delete the second: the settings are written at the next save.
        w->ui.comboPresets->setCurrentIndex(PluginUI::builtInPresetCount + 1);
        emit w->ui.comboPresets->activated(PluginUI::builtInPresetCount + 1);
        DialogAnswerer yes({DialogAnswerer::button(QDialogButtonBox::Yes)});
        w->ui.deletePreset->click();
        EXPECT_EQ(appSettings().value(QStringLiteral("Oilstr/UserPresetCount")).toInt(), 3);
        // Leave the window with changed values and a typed name.
        changeThicknessPresets(*w, 13);
        w->ui.comboPresets->setEditText(QStringLiteral("Typed name"));
        return PluginUI::builtInPresetCount;
    }();

    QSettings& s = appSettings();
    s.beginGroup(QStringLiteral("Oilstr"));
    QStringList keys = s.allKeys();
    keys.sort();
    EXPECT_EQ(keys, (QStringList{"Preset1", "Preset2", "UserChangedPreset", "UserCurrentPreset", "UserLastdefPreset",
                                 "UserPresetCount", "UserScreenPreset"}));
    EXPECT_EQ(s.value(QStringLiteral("UserPresetCount")).toInt(), 2);
    EXPECT_TRUE(s.value(QStringLiteral("Preset1")).toString().startsWith(QStringLiteral("name{=}First{;}")));
    EXPECT_TRUE(s.value(QStringLiteral("Preset2")).toString().startsWith(QStringLiteral("name{=}Third{;}")));
    EXPECT_TRUE(s.value(QStringLiteral("UserChangedPreset")).toBool());
    EXPECT_TRUE(s.value(QStringLiteral("UserScreenPreset")).toString().startsWith(QStringLiteral("name{=}Typed name{;}")));
    s.endGroup();

    // The next window starts with the same presets, values and typed name.
    auto again = freshWindow(&code, {}, false);
    ASSERT_EQ(again->presetList().size(), B + 2);
    EXPECT_EQ(again->presetList()[B].name(), QStringLiteral("First"));
    EXPECT_EQ(again->presetList()[B + 1].name(), QStringLiteral("Third"));
    EXPECT_TRUE(again->isPresetChanged());
    EXPECT_TRUE(again->ui.comboPresets->isEditable());
    EXPECT_EQ(again->ui.comboPresets->currentText(), QStringLiteral("Typed name"));
    EXPECT_EQ(thicknessOnScreenPresets(*again), 13);
    EXPECT_TRUE(again->ui.savePreset->isEnabled());
}

TEST(PluginUIPresets, StoredStateIsHeldToTheList)
{
    struct Case
    {
        char const* what;
        QMap<QString, QVariant> stored;
        int current;
        int users;
    };
    int const B = 48;
    QString const good = QStringLiteral("name{=}Good{;}version{=}1.1{;}1263555443{=}5");
    Case const cases[] = {
        {"separator moves to the first user preset",
         {{"Oilstr/UserPresetCount", 1}, {"Oilstr/Preset1", good}, {"Oilstr/UserCurrentPreset", B - 1}}, B, 1},
        {"separator without user presets becomes 0", {{"Oilstr/UserCurrentPreset", B - 1}}, 0, 0},
        {"beyond the list becomes 0", {{"Oilstr/UserCurrentPreset", 500}}, 0, 0},
        {"a text that does not parse ends the reading",
         {{"Oilstr/UserPresetCount", 3},
          {"Oilstr/Preset1", good},
          {"Oilstr/Preset2", QStringLiteral("garbage")},
          {"Oilstr/Preset3", good}},
         0,
         1},
        {"a count beyond the stored presets stops at the first missing",
         {{"Oilstr/UserPresetCount", 2000000000}, {"Oilstr/Preset1", good}}, 0, 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        short code = 0;
        auto w = freshWindow(&code, c.stored);
        EXPECT_EQ(w->chosenPreset(), c.current);
        EXPECT_EQ(w->presetList().size(), B + c.users);
        EXPECT_EQ(w->ui.comboPresets->currentIndex(), c.current);
    }
}

TEST(PluginUIPresets, ExportThenImportRoundTrip)
{
    QTemporaryDir dir;
    QString const first = dir.filePath(QStringLiteral("mine.corvanta"));
    QString const second = dir.filePath(QStringLiteral("again.corvanta"));
    short code = 0;
    auto exportAll = [](PluginUI& w, QString const& path) {
        DialogAnswerer answerer({[](QWidget* d) {
                                     auto* p = qobject_cast<PresetsUI*>(d);
                                     if (!p || !p->isVisible())
                                         return false;
                                     QTimer::singleShot(0, p->btnOk, &QPushButton::click);
                                     return true;
                                 },
                                 DialogAnswerer::fileDialog(path)});
        w.my_btnSavePresets_clicked();
        EXPECT_TRUE(answerer.done());
    };
    {
        auto w = freshWindow(&code);
        int t = 3;
        for (char const* name : {"Alpha", "Beta", "NUVEL Casual"}) {
            changeThicknessPresets(*w, t++);
            savePresetAs(*w, QString::fromLatin1(name));
        }
        exportAll(*w, first);
    }
    ASSERT_TRUE(QFile::exists(first));

    // Import into a window that has a user preset "Alpha" already: Replace
    // replaces it, a shipped name gets a number whatever the choice.
    auto w = freshWindow(&code);
    int const B = PluginUI::builtInPresetCount;
    changeThicknessPresets(*w, 20);
    savePresetAs(*w, QStringLiteral("Alpha"));
    ASSERT_EQ(w->presetList().size(), B + 1);

    auto importWith = [&](bool rename, bool deleteAll, std::vector<int> const& unchecked) {
        DialogAnswerer answerer({DialogAnswerer::fileDialog(first), [&](QWidget* d) {
                                     auto* p = qobject_cast<PresetsUI*>(d);
                                     if (!p || !p->isVisible())
                                         return false;
                                     // Not before the dialog has listed the file's presets.
                                     for (int row : unchecked)
                                         if (!p->presetList->item(row))
                                             return false;
                                     (rename ? p->btnRename : p->btnReplace)->setChecked(true);
                                     p->chkDeleteAll->setChecked(deleteAll);
                                     for (int row : unchecked)
                                         p->presetList->item(row)->setCheckState(Qt::Unchecked);
                                     // With nothing ticked OK is off; the dialog is accepted all the same.
                                     if (p->btnOk->isEnabled())
                                         QTimer::singleShot(0, p->btnOk, &QPushButton::click);
                                     else
                                         QTimer::singleShot(0, p, &QDialog::accept);
                                     return true;
                                 }});
        w->my_btnLoadPresets_clicked();
        EXPECT_TRUE(answerer.done());
    };
    importWith(false, false, {});
    QStringList names;
    for (int i = B; i < w->presetList().size(); ++i)
        names << w->presetList()[i].name();
    EXPECT_EQ(names, (QStringList{"Alpha", "Beta", "NUVEL Casual (1)"}));
    EXPECT_EQ(w->chosenPreset(), B + 2);
    EXPECT_EQ(w->ui.comboPresets->currentIndex(), B + 2);
    EXPECT_EQ(w->ui.comboPresets->count(), B + 3);
    for (int i = B; i < w->presetList().size(); ++i)
        EXPECT_EQ(w->ui.comboPresets->itemText(i), w->presetList()[i].name());
    Nuvel::Effect::OilstrOption o;
    Nuvel::Surface::SurfaceOption s;
    Nuvel::Signature::ArtsignOption a;
    w->FilterParamsFromPreset(w->presetList()[B], o, s, a, false);
    EXPECT_EQ(o.thickness, 3); // the imported Alpha replaced the window's
    EXPECT_EQ(appSettings().value(QStringLiteral("Oilstr/UserPresetCount")).toInt(), 3);

    // A preset named like a shipped one is numbered even with Replace.
    {
        QString const shipped = dir.filePath(QStringLiteral("shipped.corvanta"));
        QFile f(shipped);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE preset_list>\n"
                "<preset_list version=\"1.0\" useStyle=\"Corvanta\">\n"
                "<preset name=\"NUVEL Casual\"><oilstr_option id=\"1\"><option id=\"kOTh\" value=\"9\"/>"
                "</oilstr_option></preset>\n</preset_list>\n");
        f.close();
        DialogAnswerer answerer({DialogAnswerer::fileDialog(shipped), [](QWidget* d) {
                                     auto* p = qobject_cast<PresetsUI*>(d);
                                     if (!p || !p->isVisible())
                                         return false;
                                     p->btnReplace->setChecked(true);
                                     QTimer::singleShot(0, p->btnOk, &QPushButton::click);
                                     return true;
                                 }});
        w->my_btnLoadPresets_clicked();
        ASSERT_TRUE(answerer.done());
        EXPECT_EQ(w->presetList().last().name(), QStringLiteral("NUVEL Casual (2)"));
        EXPECT_EQ(w->presetList().size(), B + 4);
        EXPECT_EQ(thicknessOnScreenPresets(*w), 9);
    }

    // Rename and add: "Alpha" comes in as "Alpha (1)".
    importWith(true, false, {1, 2});
    EXPECT_EQ(w->presetList().last().name(), QStringLiteral("Alpha (1)"));
    EXPECT_EQ(w->presetList().size(), B + 5);

    // Delete all, nothing checked: no user preset is left, the last entry
    // of the list is chosen and the settings are not written.
    int const stored = appSettings().value(QStringLiteral("Oilstr/UserPresetCount")).toInt();
    importWith(false, true, {0, 1, 2});
    EXPECT_EQ(w->presetList().size(), B);
    EXPECT_EQ(w->ui.comboPresets->count(), B);
    EXPECT_EQ(appSettings().value(QStringLiteral("Oilstr/UserPresetCount")).toInt(), stored);

    // Import all into the emptied list, export again: the same bytes.
    importWith(false, false, {});
    ASSERT_EQ(w->presetList().size(), B + 3);
    EXPECT_EQ(w->presetList().last().name(), QStringLiteral("NUVEL Casual (1)"));
    {
        DialogAnswerer answerer({[](QWidget* d) {
                                     auto* p = qobject_cast<PresetsUI*>(d);
                                     if (!p || !p->isVisible())
                                         return false;
                                     QTimer::singleShot(0, p->btnOk, &QPushButton::click);
                                     return true;
                                 },
                                 DialogAnswerer::fileDialog(second)});
        w->my_btnSavePresets_clicked();
        ASSERT_TRUE(answerer.done());
    }
    EXPECT_EQ(fileBytesPresets(second), fileBytesPresets(first));
}

TEST(PluginUIPresets, ImportOfABadFileChangesNothing)
{
    QTemporaryDir dir;
    QString const bad = dir.filePath(QStringLiteral("bad.corvanta"));
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\"?>\n<preset_list version=\"1.0\" useStyle=\"Corvanta\"><preset name=\"x\">");
    }
    short code = 0;
    auto w = freshWindow(&code);
    int const B = PluginUI::builtInPresetCount;
    DialogAnswerer answerer({DialogAnswerer::fileDialog(bad), DialogAnswerer::button(QDialogButtonBox::Ok)});
    w->my_btnLoadPresets_clicked();
    ASSERT_TRUE(answerer.done());
    ASSERT_EQ(answerer.seen.size(), 2);
    EXPECT_EQ(answerer.seen[1],
              QStringLiteral("QMessageBox: ") + bad +
                  QStringLiteral(" is damaged: the file ends before its presets are complete (line 2)"))
        << answerer.seen[1].toStdString();
    EXPECT_EQ(w->presetList().size(), B);
    expectStatePresets(*w, {false, 0, false, false, false, 0, false});

    // A cancelled file dialog does nothing either.
    DialogAnswerer cancel({DialogAnswerer::fileDialog(QString())});
    w->my_btnLoadPresets_clicked();
    EXPECT_TRUE(cancel.done());
    EXPECT_EQ(w->presetList().size(), B);
}

TEST(PluginUIPresets, ChoosingWithAnImageRendersThePreviewInTheBeforeView)
{
    short code = 0;
    auto w = freshWindow(&code);
    putPicture(*w, 120, 90);
    w->setToolMode(10, true);
    int const starts = w->previewStarts();
    w->ui.comboPresets->setCurrentIndex(2);
    emit w->ui.comboPresets->activated(2);
    EXPECT_EQ(w->getToolMode(), 1);
    EXPECT_TRUE(w->ui.btnBefore->isChecked());
    EXPECT_FALSE(w->isResultReady());
    CorvantaTest::settle(50);
    ASSERT_TRUE(waitForPreview(*w));
    EXPECT_GT(w->previewStarts(), starts);
}

TEST(PluginUIPresets, ShownWindowKeepsTheChosenPreset)
{
    short code = 0;
    auto w = freshWindow(&code, {{"Style", QStringLiteral("NuvelStyle")}});
    expectStatePresets(*w, {false, 0, false, false, false, 0, false});
    w->loadOnFirstShow = false;
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    CorvantaTest::settle(50);
    expectStatePresets(*w, {false, 0, false, false, false, 0, false});
    EXPECT_EQ(w->ui.comboPresets->currentText(), QStringLiteral("NUVEL Default"));
    putPicture(*w, 120, 90);
    w->setBefore(true);
    w->setToolMode(1, true);
    ASSERT_TRUE(waitForPreview(*w));
    expectStatePresets(*w, {false, 0, false, false, false, 0, false});
    w->hide();
}

TEST(PluginUIPresets, EveryBuiltInEntryHasItsPreviewPicture)
{
    short code = 0;
    auto w = freshWindow(&code);
    int const B = w->presetList().size();
    ASSERT_GT(B, 1);
    for (int i = 0; i < B - 1; ++i) {
        QVariant const picture = w->ui.comboPresets->itemData(i, Qt::UserRole + 1);
        ASSERT_TRUE(picture.canConvert<QImage>()) << "entry " << i;
        EXPECT_EQ(picture.value<QImage>().size(), QSize(360, 457)) << "entry " << i;
    }
    // The separator has none.
    EXPECT_FALSE(w->ui.comboPresets->itemData(B - 1, Qt::UserRole + 1).isValid());
}

// Export offers the user's own presets: without any it says there is
// nothing to export and opens no presets dialog.
TEST(PluginUIPresets, ExportWithoutPresetsOfOnesOwnSaysThereIsNothingToExport)
{
    short code = 0;
    auto w = freshWindow(&code);
    DialogAnswerer answerer({DialogAnswerer::button(QDialogButtonBox::Ok)});
    w->my_btnSavePresets_clicked();
    ASSERT_TRUE(answerer.done());
    ASSERT_EQ(answerer.seen.size(), 1);
    EXPECT_TRUE(answerer.seen[0].startsWith(QStringLiteral("WarningDlg: There are no presets of your own to export")))
        << answerer.seen[0].toStdString();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// During a run the preset controls are locked with the rest of the panel,
// and all of them look it: Delete, enabled for a chosen user preset, looks
// as grey as Save and Reset.
TEST(PluginUIPresets, DuringARunThePresetButtonsAllLookLocked)
{
  for (char const* skin : {"NuvelStyle", "DarkStyle", "NuvelOldStyle"}) {
    SCOPED_TRACE(skin);
    short code = 0;
    auto w = freshWindow(&code, {{"Style", QString::fromLatin1(skin)}});
    appSettings().setValue(QStringLiteral("LivePreview"), true);
    w->loadOnFirstShow = false;
    w->resize(1100, 760);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    putPicture(*w, 900, 700);
    changeThicknessPresets(*w, 7);
    savePresetAs(*w, QStringLiteral("Mine"));
    ASSERT_TRUE(w->ui.deletePreset->isEnabled());
    QPushButton* const buttons[] = {w->ui.savePreset, w->ui.deletePreset, w->ui.resetParam};

    // Each button as it looks when it is off on its own.
    std::vector<QImage> off;
    for (QPushButton* b : buttons) {
        bool const was = b->isEnabled();
        b->setEnabled(false);
        off.push_back(b->grab().toImage());
        b->setEnabled(was);
    }
    // Looked at while the run has the panel locked (the presets box off),
    // however soon the run ends on this machine.
    std::vector<QImage> during;
    std::vector<bool> enabled;
    QTimer look;
    look.setInterval(5);
    QObject::connect(&look, &QTimer::timeout, w.get(), [&] {
        if (!during.empty() || w->ui.comboPresets->isEnabled())
            return;
        for (QPushButton* b : buttons) {
            enabled.push_back(b->isEnabled());
            during.push_back(b->grab().toImage());
        }
    });
    look.start();
    w->runFilter(false);
    look.stop();
    ASSERT_EQ(during.size(), 3u) << "the presets box was never locked during the run";
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(buttons[i]->objectName().toStdString());
        EXPECT_FALSE(enabled[i]);
        EXPECT_EQ(during[i], off[i]);
    }
    // After the run Delete is the only one on again.
    EXPECT_FALSE(w->ui.savePreset->isEnabled());
    EXPECT_TRUE(w->ui.deletePreset->isEnabled());
    EXPECT_FALSE(w->ui.resetParam->isEnabled());
  }
}

// For the whole run, every control of the presets (the box, Save, Delete,
// Reset, import and export in the top bar) is off, and a user's click on
// Save, Delete or Reset changes nothing; after the run they are as before.
TEST(PluginUIPresets, PresetControlsStayOffForTheWholeRun)
{
    short code = 0;
    auto w = freshWindow(&code);
    appSettings().setValue(QStringLiteral("LivePreview"), true);
    w->loadOnFirstShow = false;
    w->resize(1100, 760);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    putPicture(*w, 900, 700);
    changeThicknessPresets(*w, 7);
    savePresetAs(*w, QStringLiteral("Mine"));
    changeThicknessPresets(*w, 9);
    ASSERT_TRUE(w->ui.savePreset->isEnabled());
    ASSERT_TRUE(w->ui.deletePreset->isEnabled());
    ASSERT_TRUE(w->ui.resetParam->isEnabled());
    int const presetCount = w->presetList().size();
    struct Control
    {
        char const* name;
        QWidget* widget;
    };
    std::vector<Control> const controls = {
        {"presets box", w->ui.comboPresets}, {"Save", w->ui.savePreset},       {"Delete", w->ui.deletePreset},
        {"Reset", w->ui.resetParam},         {"export", w->ui.btnMenuSave},    {"import", w->ui.btnMenuLoad},
    };
    std::vector<bool> before;
    for (Control const& c : controls)
        before.push_back(c.widget->isEnabled());

    int samples = 0;
    std::vector<int> onDuringRun(controls.size(), 0);
    QPushButton* const clicked[] = {w->ui.savePreset, w->ui.deletePreset, w->ui.resetParam};
    int nextClick = 0;
    QTimer look;
    look.setInterval(2);
    QObject::connect(&look, &QTimer::timeout, w.get(), [&] {
        if (!w->actions()->runAction()->isChecked())
            return;
        ++samples;
        for (std::size_t i = 0; i < controls.size(); ++i)
            onDuringRun[i] += controls[i].widget->isEnabled() ? 1 : 0;
        // A user's click, through the window system's queue: it comes
        // in when the run takes the user's input.
        if (nextClick < 3) {
            QPushButton* b = clicked[nextClick++];
            QWindow* window = b->window()->windowHandle();
            QPoint const global = b->mapToGlobal(b->rect().center());
            QPointF const local(window->mapFromGlobal(global));
            QWindowSystemInterface::handleMouseEvent(window, local, QPointF(global), Qt::LeftButton, Qt::LeftButton,
                                                     QEvent::MouseButtonPress);
            QWindowSystemInterface::handleMouseEvent(window, local, QPointF(global), Qt::NoButton, Qt::LeftButton,
                                                     QEvent::MouseButtonRelease);
        }
    });
    // A name dialog or a question opened by a click would be answered.
    DialogAnswerer answerer({DialogAnswerer::presetName(QString())});
    look.start();
    w->runFilter(false);
    look.stop();
    ASSERT_GT(samples, 0) << "the run was never looked at";
    EXPECT_EQ(nextClick, 3);
    for (std::size_t i = 0; i < controls.size(); ++i)
        EXPECT_EQ(onDuringRun[i], 0) << controls[i].name << " on in " << onDuringRun[i] << " of " << samples
                                     << " looks during the run";
    EXPECT_TRUE(answerer.seen.empty()) << "a click during the run opened " << answerer.seen.value(0).toStdString();
    EXPECT_EQ(w->presetList().size(), presetCount) << "a click during the run deleted a preset";
    EXPECT_EQ(thicknessOnScreenPresets(*w), 9) << "a click during the run reset the settings";
    for (std::size_t i = 0; i < controls.size(); ++i)
        EXPECT_EQ(controls[i].widget->isEnabled(), before[i]) << controls[i].name << " after the run";
}
