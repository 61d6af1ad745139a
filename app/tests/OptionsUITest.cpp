// The options dialog: what it shows for the stored settings (with the
// clamps of its controls), what OK writes, that Default and Cancel write
// nothing, the language switch that relabels the open panels, and the skin
// choice through the style manager. Each test works the dialog through its own buttons.
#include "app/NuvelApplication.h"
#include "app/OilstrUI.h"
#include "app/OilstrUIForm.h"
#include "app/OptionsUI.h"
#include "app/OptionsUIForm.h"
#include "style/StyleManager.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QAbstractButton>

#include <cstdlib>

namespace {

// Works the options dialog through its buttons and compares its controls, the stored settings, the
// application's language and the installed style. The OptionsDialog fixture starts each test in
// English with the option keys removed, click presses a button, and stored reads back what OK has
// written. A dialog takes its values when it is built, so settings and language have to be in
// place before that. Settings, language, style and the LANG variable outlive a test, and whatever
// the fixture does not restore, such as the style or LANG, the test that changed it puts back.
NuvelApplication* optionsApp() { return qobject_cast<NuvelApplication*>(QCoreApplication::instance()); }

// The order counts: ShowsTheStoredValues takes the first six by position and pairs them with its
// case values, so a new key must not be put in among them. The language key LangNo is left out
// because the fixture handles the language through switchLanguage.
QStringList const kOptionKeys = {QStringLiteral("PreviewRectSize"), QStringLiteral("MaxMegaPixels"),
                                 QStringLiteral("LivePreview"),     QStringLiteral("InitZoom"),
                                 QStringLiteral("HintsMode"),       QStringLiteral("Topbar/LockPanel"),
                                 QStringLiteral("Style")};

// Cleans up on both sides of a test, so that a test neither sees what an earlier one stored nor
// leaves its own values to the next.
class OptionsDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The fatal assertion makes GoogleTest skip the test body, which would otherwise use the
        // null application.
        ASSERT_NE(optionsApp(), nullptr);
        // Texts are compared in English, so the language has to be right before a dialog or panel
        // is built.
        optionsApp()->switchLanguage(QStringLiteral("en"));
        for (QString const& key : kOptionKeys)
            settings().remove(key);
    }
    void TearDown() override
    {
        optionsApp()->switchLanguage(QStringLiteral("en"));
        for (QString const& key : kOptionKeys)
            settings().remove(key);
    }
    // This is the application's own settings object, so no second one has to be synchronised
    // before a value is read back.
    static QSettings& settings() { return optionsApp()->appSettings(); }
    // A full click of the button, as the mouse or the space key gives it.
    static void click(QAbstractButton* b) { b->click(); }
    // What OK would write, read back from the settings.
    struct Stored
    {
        int preview;
        int working;
        bool live;
        bool zoom100;
        // Numbered like the choices: 0 right, 1 left, 2 hidden.
        int hints;
        bool locked;
    };
    static Stored stored()
    {
        QSettings& s = settings();
        // A missing key converts to 0 or false here and cannot be told from a stored one. Where
        // the difference matters the tests ask contains() instead. The values must stay in the
        // order of the fields, since the struct is filled by position.
        return {s.value(QStringLiteral("PreviewRectSize")).toInt(), s.value(QStringLiteral("MaxMegaPixels")).toInt(),
                s.value(QStringLiteral("LivePreview")).toBool(),    s.value(QStringLiteral("InitZoom")).toBool(),
                s.value(QStringLiteral("HintsMode")).toInt(),       s.value(QStringLiteral("Topbar/LockPanel")).toBool()};
    }
};

// Covers what is fixed when the form is built, before any setting plays a part.
TEST_F(OptionsDialog, FormHasItsTextsAndHidesTheUnusedRows)
{
    OptionsUI dialog;
    Ui_OptionsUIClass* ui = dialog.form();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Options"));
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(dialog.minimumSize(), QSize(380, 360));
    EXPECT_EQ(ui->previewSize->getText(), QStringLiteral("Preview window size (pixels)"));
    EXPECT_EQ(ui->workingSize->getText(), QStringLiteral("Processing size limit (megapixels)"));
    EXPECT_EQ(ui->gbHints->title(), QStringLiteral("Hints Panel"));
    EXPECT_EQ(ui->btnReset->text(), QStringLiteral("Default"));
    EXPECT_EQ(ui->line->palette().color(QPalette::Inactive, QPalette::WindowText), QColor(160, 160, 160));
    // Children of a window that is not shown report themselves invisible, so without this the two
    // hidden rows would pass for the wrong reason. The visible lock box confirms that the window
    // is up.
    dialog.show();
    EXPECT_FALSE(ui->widgetRecent->isVisible());
    EXPECT_FALSE(ui->chkSystemDlg->isVisible());
    EXPECT_TRUE(ui->chkLockTopPanel->isVisible());

    // Every offered language, with its code as data and the current one chosen.
    EXPECT_EQ(ui->langCombo->count(), 8);
    EXPECT_EQ(ui->langCombo->currentData().toString(), QStringLiteral("en"));
    // Japanese goes by the code jp in this program, not by the ja of the locale names. findData
    // gives -1 for a code that is not in the list.
    EXPECT_GE(ui->langCombo->findData(QStringLiteral("jp")), 0);
    // The built-in skins under their names.
    EXPECT_GE(ui->themeCombo->findData(QStringLiteral("NuvelStyle")), 0);
    EXPECT_GE(ui->themeCombo->findData(QStringLiteral("DarkStyle")), 0);
    // The entry carries the style's key as data and shows a readable name, so code must look a
    // skin up by its data and not by its text.
    EXPECT_EQ(ui->themeCombo->itemText(ui->themeCombo->findData(QStringLiteral("DarkStyle"))), QStringLiteral("Dark"));
}

// The controls show the stored values, clamped into their ranges.
TEST_F(OptionsDialog, ShowsTheStoredValues)
{
    // One state of the settings and what the dialog makes of it. The shown values serve twice, for
    // the controls and for what OK stores.
    struct Case
    {
        char const* what;
        QVariant preview, working, live, zoom, hints, locked; // invalid: not stored
        int shownPreview, shownWorking;
        bool shownLive, shownZoom100;
        int shownHints; // 0 right, 1 left, 2 hidden
        bool shownLocked;
    };
    // Out-of-range numbers go to the nearest end: 150 is shown as 200 and 900 as 700, 0 megapixels
    // as 1 and 40 as 12. The hints mode is different: 5 and -1 both mean hidden, so a negative
    // number does not fall to 0. With nothing stored the defaults appear, with live preview and
    // the lock switched on.
    Case const cases[] = {
        {"nothing stored", {}, {}, {}, {}, {}, {}, 300, 2, true, false, 0, true},
        {"all stored", 450, 7, false, true, 1, false, 450, 7, false, true, 1, false},
        {"below the ranges", 150, 0, true, false, 0, true, 200, 1, true, false, 0, true},
        {"above the ranges", 900, 40, true, false, 5, true, 700, 12, true, false, 2, true},
        {"hints negative", 300, 2, true, false, -1, true, 300, 2, true, false, 2, true},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList const keys = kOptionKeys.mid(0, 6);
        // In the order of the six keys above, since the loop pairs them by index.
        QVariant const values[] = {c.preview, c.working, c.live, c.zoom, c.hints, c.locked};
        for (int i = 0; i < 6; ++i) {
            // The removal is needed even after the fixture's clean start, because OK in the
            // previous case has written all six keys.
            if (values[i].isValid())
                settings().setValue(keys[i], values[i]);
            else
                settings().remove(keys[i]);
        }
        OptionsUI dialog;
        Ui_OptionsUIClass* ui = dialog.form();
        EXPECT_EQ(ui->previewSize->intValue(), c.shownPreview);
        EXPECT_EQ(ui->workingSize->intValue(), c.shownWorking);
        EXPECT_EQ(ui->chkLivePreview->isChecked(), c.shownLive);
        EXPECT_EQ(ui->btnZoom100->isChecked(), c.shownZoom100);
        // Both buttons of the pair are checked, so a state with neither or both chosen would fail.
        EXPECT_EQ(ui->btnZoomFit->isChecked(), !c.shownZoom100);
        EXPECT_EQ(ui->btnHintsOnRight->isChecked(), c.shownHints == 0);
        EXPECT_EQ(ui->btnHintsOnLeft->isChecked(), c.shownHints == 1);
        EXPECT_EQ(ui->btnHintsNone->isChecked(), c.shownHints == 2);
        EXPECT_EQ(ui->chkLockTopPanel->isChecked(), c.shownLocked);

        // OK writes what is shown: the clamped values, Hide as 2.
        dialog.show();
        // The spy has to exist before the click, since it counts only what is emitted after it was
        // attached.
        QSignalSpy accepted(&dialog, SIGNAL(accepted()));
        click(ui->btnOk);
        EXPECT_EQ(accepted.count(), 1);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        Stored const s = stored();
        // An out-of-range setting is corrected in the store as well: 150 was stored and shown as
        // 200, and 200 is what OK leaves behind.
        EXPECT_EQ(s.preview, c.shownPreview);
        EXPECT_EQ(s.working, c.shownWorking);
        EXPECT_EQ(s.live, c.shownLive);
        EXPECT_EQ(s.zoom100, c.shownZoom100);
        EXPECT_EQ(s.hints, c.shownHints);
        EXPECT_EQ(s.locked, c.shownLocked);
    }
}

// Starts from the defaults, as the fixture has removed the keys. One click on a box that is on by
// default therefore turns it off, which is why live preview and the lock are expected false.
TEST_F(OptionsDialog, OkWritesTheChoicesMadeInTheControls)
{
    OptionsUI dialog;
    dialog.show();
    Ui_OptionsUIClass* ui = dialog.form();
    // One number is entered through the spin box and the next through the slider, so both parts of
    // the control are shown to reach the stored value.
    ui->previewSize->spinBox()->setValue(550);
    ui->workingSize->sliderBox()->setValue(12);
    click(ui->chkLivePreview);
    click(ui->btnZoom100);
    click(ui->btnHintsOnLeft);
    click(ui->chkLockTopPanel);
    click(ui->btnOk);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    Stored const s = stored();
    EXPECT_EQ(s.preview, 550);
    EXPECT_EQ(s.working, 12);
    EXPECT_FALSE(s.live);
    EXPECT_TRUE(s.zoom100);
    EXPECT_EQ(s.hints, 1);
    EXPECT_FALSE(s.locked);
    // Stored with their types: numbers as numbers, switches as booleans.
    EXPECT_EQ(settings().value(QStringLiteral("MaxMegaPixels")).userType(), int(QMetaType::Int));
    // Asking for the type catches a switch stored as a number or as text, which toBool() would
    // still convert to the right answer.
    EXPECT_EQ(settings().value(QStringLiteral("InitZoom")).userType(), int(QMetaType::Bool));

    // A second dialog built after OK shows that what was written is also what is read.
    OptionsUI again;
    EXPECT_EQ(again.form()->previewSize->intValue(), 550);
    EXPECT_TRUE(again.form()->btnHintsOnLeft->isChecked());
    EXPECT_FALSE(again.form()->chkLockTopPanel->isChecked());
}

TEST_F(OptionsDialog, DefaultShowsTheDefaultsAndCancelWritesNothing)
{
    // Each of the six differs from its default, so the test can tell Default's values in the
    // controls from the stored ones and notices if Cancel writes any of them.
    settings().setValue(QStringLiteral("PreviewRectSize"), 600);
    settings().setValue(QStringLiteral("MaxMegaPixels"), 9);
    settings().setValue(QStringLiteral("LivePreview"), false);
    settings().setValue(QStringLiteral("InitZoom"), true);
    settings().setValue(QStringLiteral("HintsMode"), 2);
    settings().setValue(QStringLiteral("Topbar/LockPanel"), false);
    optionsApp()->switchLanguage(QStringLiteral("fr"));

    OptionsUI dialog;
    dialog.show();
    Ui_OptionsUIClass* ui = dialog.form();
    // No skin is stored here, so one is chosen by hand to give Default something to undo.
    ui->themeCombo->setCurrentIndex(ui->themeCombo->findData(QStringLiteral("DarkStyle")));
    click(ui->btnReset);
    // Default takes the locale's language, so this expects a run whose locale leads to English,
    // whatever language the application is using at the moment.
    EXPECT_EQ(ui->langCombo->currentData().toString(), QStringLiteral("en"));
    EXPECT_EQ(ui->themeCombo->currentData().toString(), QStringLiteral("NuvelStyle"));
    EXPECT_EQ(ui->previewSize->intValue(), 300);
    EXPECT_EQ(ui->workingSize->intValue(), 2);
    EXPECT_TRUE(ui->chkLivePreview->isChecked());
    EXPECT_TRUE(ui->btnZoomFit->isChecked());
    EXPECT_TRUE(ui->btnHintsOnRight->isChecked());
    EXPECT_TRUE(ui->chkLockTopPanel->isChecked());
    EXPECT_TRUE(dialog.isVisible()) << "Default does not close the dialog";

    // The pointer is kept and not the name: a style of the same name built anew would be a
    // different object, and Cancel must not even do that.
    QStyle* const styleBefore = QApplication::style();
    click(ui->btnCancel);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // Default had put English into the list, but without OK the application stays with French.
    EXPECT_EQ(optionsApp()->language(), QStringLiteral("fr"));
    EXPECT_EQ(QApplication::style(), styleBefore);
    Stored const s = stored();
    EXPECT_EQ(s.preview, 600);
    EXPECT_EQ(s.working, 9);
    EXPECT_FALSE(s.live);
    EXPECT_TRUE(s.zoom100);
    EXPECT_EQ(s.hints, 2);
    EXPECT_FALSE(s.locked);
    // The key did not exist before, and Cancel must not create it, not even with the default skin
    // as its value.
    EXPECT_FALSE(settings().contains(QStringLiteral("Style")));
}

// The default language is the locale's, as on a first start: Default shows
// it, and OK with it forgets the stored choice, so that later windows follow
// the locale too. Another language chosen after Default is stored.
TEST_F(OptionsDialog, DefaultRestoresTheLocaleLanguageAndForgetsTheChoice)
{
    // A LANG value and the language code that the list should select for it.
    struct Case
    {
        char const* lang;
        char const* shown;
    };
    // The cases are a locale whose code is used directly, one where ja becomes jp, and the C
    // locale, which names no language and falls back to English.
    for (Case const& c : {Case{"de_DE.UTF-8", "de"}, Case{"ja_JP.UTF-8", "jp"}, Case{"C.UTF-8", "en"}}) {
        SCOPED_TRACE(c.lang);
        ::setenv("LANG", c.lang, 1);
        // A stored choice is needed first, or there would be nothing for OK to forget; the
        // assertion below confirms that it was stored.
        optionsApp()->switchLanguage(QStringLiteral("fr"));
        ASSERT_EQ(settings().value(QStringLiteral("LangNo")).toString(), QStringLiteral("fr"));
        OptionsUI dialog;
        Ui_OptionsUIClass* ui = dialog.form();
        // LANG already names another locale here, yet the dialog opens with the stored choice,
        // which has priority until Default is pressed.
        ASSERT_EQ(ui->langCombo->currentData().toString(), QStringLiteral("fr"));
        dialog.show();
        click(ui->btnReset);
        EXPECT_EQ(ui->langCombo->currentData().toString(), QString::fromLatin1(c.shown));
        // With this variable set to a directory, a picture of the dialog is saved there for each
        // case. No check depends on it, and unset or empty it has no effect.
        QByteArray const shots = qgetenv("CORVANTA_WINDOW_SHOTS");
        if (!shots.isEmpty())
            dialog.grab().save(QString::fromLocal8Bit(shots) +
                               QStringLiteral("/options-default-%1.png").arg(c.shown));
        click(ui->btnOk);
        EXPECT_EQ(optionsApp()->language(), QString::fromLatin1(c.shown));
        // The key is gone, not set to the locale's code: a stored de would hold the language even
        // after the locale changed.
        EXPECT_FALSE(settings().contains(QStringLiteral("LangNo")));
        EXPECT_EQ(optionsApp()->windowLanguage(), QString::fromLatin1(c.shown));
    }
    {
        ::setenv("LANG", "de_DE.UTF-8", 1);
        // Default selects German here, but Italian is chosen before OK. The choice in the list at
        // the time of OK decides, so the key is written and not forgotten.
        OptionsUI dialog;
        Ui_OptionsUIClass* ui = dialog.form();
        click(ui->btnReset);
        ui->langCombo->setCurrentIndex(ui->langCombo->findData(QStringLiteral("it")));
        click(ui->btnOk);
        EXPECT_EQ(optionsApp()->language(), QStringLiteral("it"));
        EXPECT_EQ(settings().value(QStringLiteral("LangNo")).toString(), QStringLiteral("it"));
    }
    ::setenv("LANG", "C.UTF-8", 1);
    // LangNo is not among the keys the fixture removes, so it is cleared here along with the LANG
    // value above.
    settings().remove(QStringLiteral("LangNo"));
}

TEST_F(OptionsDialog, OkSwitchesTheLanguageAndOpenPanelsRelabel)
{
    // The panel is built before the switch and stays open, so its new label at the end must come
    // from the language signal.
    OilstrUI panel;
    ASSERT_EQ(panel.form()->oilRegion->getText(), QStringLiteral("Simplicity"));
    QSignalSpy changed(optionsApp(), SIGNAL(languageChanged(QString)));
    {
        OptionsUI dialog;
        Ui_OptionsUIClass* ui = dialog.form();
        // Selecting an entry does nothing to the application yet; the language changes with OK.
        ui->langCombo->setCurrentIndex(ui->langCombo->findData(QStringLiteral("de")));
        click(ui->btnOk);
    }
    // One switch, one signal: a second one would make every open window relabel twice.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(optionsApp()->language(), QStringLiteral("de"));
    EXPECT_EQ(settings().value(QStringLiteral("LangNo")).toString(), QStringLiteral("de"));
    EXPECT_EQ(panel.form()->oilRegion->getText(), QStringLiteral("Vereinfachung"));

    // The next dialog speaks German and shows German chosen; OK with the
    // same language signals nothing.
    OptionsUI german;
    EXPECT_EQ(german.windowTitle(), QStringLiteral("Optionen"));
    EXPECT_EQ(german.form()->langLabel->text(), QStringLiteral("Sprache"));
    EXPECT_EQ(german.form()->btnReset->text(), QStringLiteral("Standard"));
    EXPECT_EQ(german.form()->langCombo->currentData().toString(), QStringLiteral("de"));
    click(german.form()->btnOk);
    // Still one, counted over both dialogs.
    EXPECT_EQ(changed.count(), 1);
}

// Every text of the dialog is translated in every offered language.
TEST_F(OptionsDialog, EveryTextIsTranslatedInEveryLanguage)
{
    // English is missing because it is what the others are compared with.
    for (QString const& code : {QStringLiteral("de"), QStringLiteral("fr"), QStringLiteral("es"), QStringLiteral("it"),
                                QStringLiteral("pt"), QStringLiteral("jp"), QStringLiteral("ru")}) {
        SCOPED_TRACE(code.toStdString());
        // The dialog is built after the switch, so this tests the texts a new dialog gets, not the
        // relabelling of an open one.
        optionsApp()->switchLanguage(code);
        OptionsUI dialog;
        Ui_OptionsUIClass* ui = dialog.form();
        // Goes with the list below by position; a control added to one needs its English text at
        // the same place in the other. The button for 100 % is not listed.
        QString const texts[] = {dialog.windowTitle(),         ui->langLabel->text(),       ui->themeLabel->text(),
                                 ui->previewSize->getText(),   ui->workingSize->getText(),  ui->chkLivePreview->text(),
                                 ui->labelZoom->text(),        ui->btnZoomFit->text(),      ui->gbHints->title(),
                                 ui->btnHintsOnRight->text(),  ui->btnHintsOnLeft->text(),  ui->btnHintsNone->text(),
                                 ui->labelRecent->text(),      ui->chkSystemDlg->text(),    ui->chkLockTopPanel->text(),
                                 ui->btnCancel->text(),        ui->btnReset->text()};
        QString const english[] = {"Options",           "Language",           "Interface Theme",
                                   "Preview window size (pixels)", "Processing size limit (megapixels)",
                                   "Animated Processing", "Initial Scale",    "Fit to view",
                                   "Hints Panel",       "Under Settings Panel", "Under Image Window",
                                   "Hide",              "Recent Files",       "Use OS File Dialog",
                                   "Lock the Control Panel", "Cancel",        "Default"};
        // The test is for difference only, so a language whose proper word is the same as the
        // English one would fail here.
        for (size_t i = 0; i < sizeof texts / sizeof texts[0]; ++i)
            EXPECT_NE(texts[i], english[i]) << english[i].toStdString();
        int const dark = ui->themeCombo->findData(QStringLiteral("DarkStyle"));
        // The skin's name is compared with its key: the list must show a name for people and not
        // the one used for lookup.
        EXPECT_NE(ui->themeCombo->itemText(dark), QStringLiteral("DarkStyle"));
    }
}

TEST_F(OptionsDialog, SkinChoiceIsStoredAndANewSkinInstalled)
{
    // The style belongs to the whole application, so its name is kept to put it back at the end.
    QString const original = QApplication::style()->objectName();
    using Nuvel::Style::StyleManager;
    StyleManager::applyStyle(StyleManager::createStyle(QStringLiteral("NuvelStyle")));
    // A guarded pointer turns null when the style is deleted. That makes it possible to see below
    // that the old skin was really replaced, where a plain pointer would dangle.
    QPointer<QStyle> light = QApplication::style();
    ASSERT_EQ(light->objectName(), QStringLiteral("NuvelStyle"));

    // The skin in use: written, not rebuilt.
    {
        OptionsUI dialog;
        EXPECT_EQ(dialog.styleAtOpenName(), QStringLiteral("NuvelStyle"));
        EXPECT_EQ(dialog.form()->themeCombo->currentData().toString(), QStringLiteral("NuvelStyle"));
        click(dialog.form()->btnOk);
    }
    EXPECT_EQ(settings().value(QStringLiteral("Style")).toString(), QStringLiteral("NuvelStyle"));
    // The same object is still installed. Rebuilding a skin that is already in use would repolish
    // every widget for nothing.
    EXPECT_EQ(QApplication::style(), light.data());

    // Another skin: written and installed at once.
    {
        OptionsUI dialog;
        Ui_OptionsUIClass* ui = dialog.form();
        ui->themeCombo->setCurrentIndex(ui->themeCombo->findData(QStringLiteral("DarkStyle")));
        click(ui->btnOk);
    }
    EXPECT_EQ(settings().value(QStringLiteral("Style")).toString(), QStringLiteral("DarkStyle"));
    EXPECT_EQ(QApplication::style()->objectName(), QStringLiteral("DarkStyle"));
    // QApplication owns its style and deletes the old one when another is set, so a pointer to a
    // style must not be kept over a skin change.
    EXPECT_TRUE(light.isNull()) << "the application replaced the light skin";

    // A style the list does not have selects the first skin.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    {
        OptionsUI dialog;
        // Fusion is not in the list, so the lookup finds nothing; the first entry is selected
        // then, and the box is not left without a choice.
        EXPECT_EQ(dialog.form()->themeCombo->currentIndex(), 0);
        // Leaving by Cancel keeps that first entry from being stored and installed as if it had
        // been chosen.
        click(dialog.form()->btnCancel);
    }
    // A style without a name cannot be created again from the factory, so in that case the current
    // one stays.
    if (!original.isEmpty())
        QApplication::setStyle(QStyleFactory::create(original));
}

} // namespace
