// The editor window's options: option sets in and out, the options
// dialog's consequences (hints, top bar lock, preview size, skin), the
// language switch at run time, the title, sharing and the closing question.
#include "base/tests/Settle.h"
#include "EditorTestSupport.h"

#include "app/AppVars.h"
#include "app/OptionsUI.h"
#include "app/OptionsUIForm.h"
#include "app/PresetsUI.h"
#include "app/SkinSetting.h"
#include "gui/NuvelParam.h"
#include "publish/PublishDialog.h"
#include "publish/SignInBrowser.h"
#include "style/Skin.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using namespace editortest;

namespace {

bool runUntilOptions(DialogAnswerer const& a, int ms = 15000)
{
    QElapsedTimer t;
    t.start();
    while (!a.done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return a.done();
}

// Answers the options dialog: `edit` changes its controls, then OK.
DialogAnswerer::Step optionsDialogStep(std::function<void(Ui_OptionsUIClass&)> edit)
{
    return [edit](QWidget* w) {
        auto* d = qobject_cast<OptionsUI*>(w);
        if (!d || !d->isVisible())
            return false;
        edit(*d->form());
        QTimer::singleShot(0, d, &OptionsUI::on_btnOk_clicked);
        return true;
    };
}

// Clicks a button of the closing question by its object name.
DialogAnswerer::Step closingAnswer(char const* name)
{
    return [name](QWidget* w) {
        auto* b = w->findChild<QPushButton*>(QString::fromLatin1(name));
        if (!b)
            return false;
        QTimer::singleShot(0, b, &QPushButton::click);
        return true;
    };
}

// A sign-in browser that shows and loads nothing.
class QuietBrowserOptions : public Nuvel::Publish::SignInBrowser
{
public:
    using SignInBrowser::SignInBrowser;
    QWidget* widget() override { return nullptr; }
    void load(QUrl const&) override {}
    void stop() override {}
    void back() override {}
    bool canGoBack() const override { return false; }
};

} // namespace

TEST(PluginUIOptions, SetOptionsChoosesTheMatchingPresetOrShowsTheValues)
{
    short code = 0;
    auto w = freshWindow(&code);
    int const B = PluginUI::builtInPresetCount;
    // A shipped preset whose values no earlier entry gives.
    int chosen = -1;
    for (int i = 1; i < B - 1 && chosen < 0; ++i) {
        bool unique = true;
        for (int j = 0; j < i; ++j)
            unique = unique && !sameOptions(presetOptions(*w, i), presetOptions(*w, j));
        if (unique && !sameOptions(presetOptions(*w, i), Nuvel::sPluginOption()))
            chosen = i;
    }
    ASSERT_GT(chosen, 0);

    struct Case
    {
        char const* what;
        Nuvel::sPluginOption options;
        int preset;
        bool changed;
    };
    Nuvel::sPluginOption other = presetOptions(*w, chosen);
    other.oilstr.thickness = other.oilstr.thickness == 7 ? 8 : 7;
    other.oilstr.curvature = 37;
    Case const cases[] = {
        {"a shipped preset's values", presetOptions(*w, chosen), chosen, false},
        {"other values", other, -1, true},
        {"the defaults are entry 0", presetOptions(*w, 0), 0, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        w->setOptions(c.options);
        EXPECT_EQ(w->chosenPreset(), c.preset);
        EXPECT_EQ(w->isPresetChanged(), c.changed);
        EXPECT_EQ(w->ui.comboPresets->currentIndex(), c.preset);
        EXPECT_EQ(w->ui.comboPresets->isEditable(), c.changed);
        Nuvel::sPluginOption shown;
        w->getOptions(shown);
        EXPECT_TRUE(sameOptions(shown, c.options));
    }

    // The options already on screen: nothing is chosen again, nothing renders.
    putPicture(*w, 80, 60);
    w->setOptions(other);
    ASSERT_EQ(w->chosenPreset(), -1);
    w->ui.comboPresets->setEditText(QStringLiteral("typed"));
    int const starts = w->previewStarts();
    w->setOptions(other);
    EXPECT_EQ(w->ui.comboPresets->currentText(), QStringLiteral("typed"));
    CorvantaTest::settle(30);
    EXPECT_EQ(w->previewStarts(), starts);
}

// The Presets box names the preset the shown values came from, or none,
// whatever it said before (a label remembered from another session, the
// empty box of a fresh window): a preset's values choose it; its strokes
// with another signature (paint.sh adds one to a preset that has none) are
// that preset changed, as after a slider was moved; strokes of no preset
// name none.
TEST(PluginUIOptions, ThePresetsBoxNamesThePresetTheValuesCameFromOrNone)
{
    short code = 0;
    auto w = freshWindow(&code);
    int const B = PluginUI::builtInPresetCount;
    int chosen = -1;
    for (int i = 1; i < B - 1 && chosen < 0; ++i) {
        bool unique = true;
        for (int j = 0; j < B - 1; ++j)
            unique = unique && (j == i || !(presetOptions(*w, i).oilstr == presetOptions(*w, j).oilstr));
        if (unique)
            chosen = i;
    }
    ASSERT_GT(chosen, 0);
    QString const name = w->presetList()[chosen].name();
    Nuvel::sPluginOption signedPreset = presetOptions(*w, chosen);
    signedPreset.artsign.enabled = true;
    signedPreset.artsign.useImage = false;
    signedPreset.artsign.text.text = signedPreset.artsign.text.text + QStringLiteral(" Corvanta");
    Nuvel::sPluginOption ownStrokes = signedPreset;
    ownStrokes.oilstr.strokeLength = ownStrokes.oilstr.strokeLength == 93 ? 94 : 93;
    ownStrokes.oilstr.curvature = 41;

    struct Case
    {
        char const* what;
        Nuvel::sPluginOption options;
        bool editable;
        int shown;
        QString text;
        int lastBuiltIn;
    };
    Case const cases[] = {
        {"the preset's values", presetOptions(*w, chosen), false, chosen, name, -1},
        {"the preset's strokes, another signature", signedPreset, true, -1, makeUniquePresetName(w->presetList(), name),
         chosen},
        {"strokes of no preset", ownStrokes, true, -1, QString(), -1},
    };
    // What the box said before: a fresh window's first entry, or a changed
    // last shipped entry ("NUVEL Wild Strokes (1)").
    for (bool remembered : {false, true}) {
        for (Case const& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (remembered ? ", after a changed last shipped entry" : ""));
            w = freshWindow(&code);
            if (remembered) {
                w->ui.comboPresets->setCurrentIndex(B - 2);
                w->my_comboPresets_changed(B - 2);
                Nuvel::sPluginOption changed = presetOptions(*w, B - 2);
                changed.oilstr.saturation = changed.oilstr.saturation == 51 ? 52 : 51;
                w->ui.oilstrPanel->toScreenFrom(changed.oilstr);
                emit w->ui.oilstrPanel->valueChanged();
                ASSERT_EQ(w->ui.comboPresets->currentText(),
                          makeUniquePresetName(w->presetList(), w->presetList()[B - 2].name()));
            }
            w->setOptions(c.options);
            EXPECT_EQ(w->ui.comboPresets->isEditable(), c.editable);
            EXPECT_EQ(w->ui.comboPresets->currentIndex(), c.shown);
            EXPECT_EQ(w->ui.comboPresets->currentText(), c.text);
            EXPECT_EQ(w->isPresetChanged(), c.editable);
            EXPECT_EQ(w->ui.savePreset->isEnabled(), c.editable);
            if (c.lastBuiltIn >= 0) {
                EXPECT_EQ(w->lastBuiltInPreset(), c.lastBuiltIn);
            }
            // The values are shown as given (the signature's font is the
            // one the text is drawn in, which may differ).
            Nuvel::sPluginOption shown;
            w->getOptions(shown);
            EXPECT_TRUE(shown.oilstr == c.options.oilstr);
            EXPECT_TRUE(shown.surface == c.options.surface);
            EXPECT_EQ(shown.artsign.enabled, c.options.artsign.enabled);
            if (c.options.artsign.enabled) {
                EXPECT_EQ(shown.artsign.text.text, c.options.artsign.text.text.simplified());
            }
        }
    }
}

TEST(PluginUIOptions, OptionsDialogConsequences)
{
    short code = 0;
    auto w = freshWindow(&code, {{"Topbar/LockPanel", true}});
    w->loadOnFirstShow = false;
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));

    struct Case
    {
        char const* what;
        std::function<void(Ui_OptionsUIClass&)> edit;
        bool rightHint, leftHint, rollup;
    };
    Case const cases[] = {
        {"hints left, panel unlocked",
         [](Ui_OptionsUIClass& f) {
             f.btnHintsOnLeft->setChecked(true);
             f.chkLockTopPanel->setChecked(false);
         },
         false, true, true},
        {"no hints", [](Ui_OptionsUIClass& f) { f.btnHintsNone->setChecked(true); }, false, false, true},
        {"hints right, panel locked",
         [](Ui_OptionsUIClass& f) {
             f.btnHintsOnRight->setChecked(true);
             f.chkLockTopPanel->setChecked(true);
         },
         true, false, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        DialogAnswerer answerer({optionsDialogStep(c.edit)});
        w->showOption();
        ASSERT_TRUE(answerer.done());
        EXPECT_EQ(w->ui.PLtextInfo->isVisibleTo(w.get()), c.rightHint);
        EXPECT_EQ(w->ui.PLtextInfo2->isVisibleTo(w.get()), c.leftHint);
        EXPECT_EQ(w->ui.line_left_bottom->isVisibleTo(w.get()), c.leftHint);
        EXPECT_EQ(w->ui.topRollup->isRollupEnabled(), c.rollup);
    }

    // The preview size: the rectangle is resized around its centre and a
    // new preview is rendered when the preview tool is on.
    putPicture(*w, 800, 600);
    w->setToolMode(1, true);
    ASSERT_TRUE(waitForPreview(*w));
    Nuvel::IRect const before = w->previewTool().EffectRect();
    ASSERT_EQ(before.width(), 300);
    int const starts = w->previewStarts();
    DialogAnswerer bigger({optionsDialogStep([](Ui_OptionsUIClass& f) { f.previewSize->setIntValue(400); })});
    w->showOption();
    ASSERT_TRUE(bigger.done());
    Nuvel::IRect const after = w->previewTool().EffectRect();
    EXPECT_EQ(after.width(), 400);
    EXPECT_EQ(after.height(), 400);
    EXPECT_NEAR((after.left + after.right) / 2.0, (before.left + before.right) / 2.0, 1.0);
    EXPECT_NEAR((after.top + after.bottom) / 2.0, (before.top + before.bottom) / 2.0, 1.0);
    EXPECT_EQ(w->previewStarts(), starts + 1);
    ASSERT_TRUE(waitForPreview(*w));

    // Cancel changes nothing.
    DialogAnswerer cancel({[](QWidget* d) {
        auto* o = qobject_cast<OptionsUI*>(d);
        if (!o || !o->isVisible())
            return false;
        o->form()->btnHintsNone->setChecked(true);
        QTimer::singleShot(0, o, &OptionsUI::on_btnCancel_clicked);
        return true;
    }});
    w->showOption();
    ASSERT_TRUE(cancel.done());
    EXPECT_TRUE(w->ui.PLtextInfo->isVisibleTo(w.get()));
    w->hide();
}

TEST(PluginUIOptions, SkinSwitchRecoloursTheWindow)
{
    short code = 0;
    auto w = freshWindow(&code, {{"Style", QStringLiteral("NuvelStyle")}});
    auto hintBase = [&] { return w->ui.PLtextInfo->palette().color(QPalette::Base); };
    EXPECT_EQ(hintBase(), Nuvel::Style::Skin::getColor(Nuvel::Style::Skin::HintBackground, QColor(102, 102, 102)));
    DialogAnswerer answerer({optionsDialogStep([](Ui_OptionsUIClass& f) {
        f.themeCombo->setCurrentIndex(f.themeCombo->findData(QStringLiteral("DarkStyle")));
    })});
    w->showOption();
    ASSERT_TRUE(answerer.done());
    EXPECT_EQ(appSettings().value(QStringLiteral("Style")).toString(), QStringLiteral("DarkStyle"));
    EXPECT_EQ(QApplication::style()->objectName(), QStringLiteral("DarkStyle"));
    EXPECT_EQ(hintBase(), Nuvel::Style::Skin::getColor(Nuvel::Style::Skin::HintBackground, QColor(102, 102, 102)));
    EXPECT_EQ(w->ui.line->palette().color(QPalette::WindowText),
              Nuvel::Style::Skin::getColor(Nuvel::Style::Skin::SepartingLines, QColor(112, 112, 112)));
    // Back to the light skin for the tests that follow.
    Nuvel::storeStyleChoice(appSettings(), QStringLiteral("NuvelStyle"), QStringLiteral("DarkStyle"));
}

TEST(PluginUIOptions, LanguageSwitchRelabelsTheWindowAndItsMenus)
{
    short code = 0;
    auto w = freshWindow(&code);
    auto* app = static_cast<NuvelApplication*>(qApp);
    QString const start = app->language();
    struct Row
    {
        QString lang;
        QString before, painting, apply, runMenu;
    };
    Row const rows[] = {
        {QStringLiteral("de"), QStringLiteral("Vorher"), QStringLiteral("Malen"), QStringLiteral("Anwenden"),
         QStringLiteral("&Ausführen")},
        {QStringLiteral("fr"), QStringLiteral("Avant"), QStringLiteral("Peinture"), QStringLiteral("Appliquer"),
         QStringLiteral("&Lancer")},
        {QStringLiteral("en"), QStringLiteral("Before"), QStringLiteral("Painting"), QStringLiteral("Apply"),
         QStringLiteral("&Run")},
    };
    for (Row const& r : rows) {
        SCOPED_TRACE(r.lang.toStdString());
        app->switchLanguage(r.lang);
        EXPECT_EQ(w->ui.btnBefore->text(), r.before);
        EXPECT_EQ(w->ui.tabWidget->tabText(0), r.painting);
        EXPECT_EQ(w->actions()->applyAction()->text(), r.apply);
        EXPECT_EQ(w->actions()->runMenuOf()->title(), r.runMenu);
        // The start hint is shown white on the dark hint panel.
        EXPECT_TRUE(w->ui.PLtextInfo->toHtml().contains(QStringLiteral("#ffffff"))) << w->ui.PLtextInfo->toHtml().toStdString();
        EXPECT_FALSE(w->ui.PLtextInfo->toPlainText().contains(QStringLiteral("startTEXT")));
    }
    app->switchLanguage(start.isEmpty() ? QStringLiteral("en") : start);
}

TEST(PluginUIOptions, WindowTitleNamesTheDocumentAndItsSize)
{
    {
        FakeDocument doc("/pictures/photo.jpg", 3000, 2000);
        short code = 0;
        appSettings().clear();
        PluginUI w(nullptr, doc.record(), &code);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("NUVEL Corvanta v.4.0 - photo.jpg (3000x2000)"));
    }
    short code = 0;
    auto w = freshWindow(&code);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("NUVEL Corvanta v.4.0"));
}

TEST(PluginUIOptions, SharingOpensThePublishDialogWithTheResult)
{
    short code = 0;
    auto w = freshWindow(&code);
    // Without an image nothing is shared.
    DialogAnswerer none({});
    w->OnPublishClicked(QStringLiteral("Flickr"));
    EXPECT_TRUE(none.seen.isEmpty());

    // The service is pointed at a closed loopback port and its sign-in
    // browser shows nothing: no traffic leaves the machine.
    QTemporaryDir dir;
    QString const endpoints = dir.filePath(QStringLiteral("endpoints.ini"));
    {
        QSettings ini(endpoints, QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("Flickr"));
        for (char const* name : {"rest", "upload", "auth", "edit", "callback", "maker"})
            ini.setValue(QString::fromLatin1(name), QStringLiteral("http://127.0.0.1:9/") + QString::fromLatin1(name));
        ini.setValue(QStringLiteral("hosts"), QStringLiteral("127.0.0.1"));
        ini.setValue(QStringLiteral("cookieDomains"), QStringLiteral("127.0.0.1"));
    }
    qputenv("CORVANTA_PUBLISH_ENDPOINTS", QFile::encodeName(endpoints));
    Nuvel::Publish::PublishDialog::SetBrowserFactory(
        [](QWidget* parent) { return new QuietBrowserOptions(parent); });
    // A client id, so that signing in could work.
    QSettings clients(QSettings::UserScope, QStringLiteral("NUVEL"), QStringLiteral("PublishClients"));
    clients.setValue(QStringLiteral("Flickr/clientId"), QStringLiteral("abcdefghij12345"));
    clients.sync();
    putPicture(*w, 64, 48);
    w->setToolMode(1, true);
    ASSERT_TRUE(waitForPreview(*w));
    // The result is rendered first, then the service's dialog is shown.
    DialogAnswerer answerer({[](QWidget* d) {
        if (!d->isVisible() || !QString::fromLatin1(d->metaObject()->className()).contains(QLatin1String("Publish")))
            return false;
        QTimer::singleShot(0, qobject_cast<QDialog*>(d), &QDialog::reject);
        return true;
    }});
    w->OnPublishClicked(QStringLiteral("Flickr"));
    ASSERT_TRUE(runUntilOptions(answerer));
    EXPECT_TRUE(w->isResultReady());
    Nuvel::DataStorage::DataPyramid shared;
    EXPECT_TRUE(w->PublishPrepareDP(shared));
    EXPECT_EQ(Nuvel::Effect::DataUtils::fullSize(shared), Nuvel::ISize(64, 48));
    // A service nobody offers: nothing opens.
    DialogAnswerer unknown({});
    w->OnPublishClicked(QStringLiteral("Nowhere"));
    CorvantaTest::settle(50);
    EXPECT_TRUE(unknown.seen.isEmpty());
    Nuvel::Publish::PublishDialog::SetBrowserFactory({});
    qunsetenv("CORVANTA_PUBLISH_ENDPOINTS");
    clients.remove(QStringLiteral("Flickr"));
    clients.sync();
    // The share menu of the top bar reaches the same slot.
    ASSERT_NE(w->ui.btnShare->menu(), nullptr);
    EXPECT_FALSE(w->ui.btnShare->menu()->actions().isEmpty());
}

TEST(PluginUIOptions, ClosingAsksOnlyAboutAnUnappliedResult)
{
    struct Case
    {
        char const* what;
        bool image;
        bool run;
        char const* answer; // null: no question expected
        bool closes;
    };
    Case const cases[] = {
        {"no image", false, false, nullptr, true},
        {"image, no run", true, false, nullptr, true},
        {"after a run, Cancel", true, true, "cancelButton", false},
        {"after a run, Don't apply", true, true, "discardButton", true},
        // Outside a filter call there is no image to write into: the
        // failed Apply keeps the window and its painting and says so.
        {"after a run, Apply that fails", true, true, "acceptButton", false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        short code = 0;
        auto w = freshWindow(&code);
        w->loadOnFirstShow = false;
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        if (c.image) {
            putPicture(*w, 64, 48);
            w->setToolMode(1, true);
            ASSERT_TRUE(waitForPreview(*w));
        }
        if (c.run) {
            w->runFilter(false);
            ASSERT_TRUE(w->isResultReady());
        }
        bool const failedApply = c.answer && std::string(c.answer) == "acceptButton";
        std::vector<DialogAnswerer::Step> steps;
        if (c.answer)
            steps.push_back(closingAnswer(c.answer));
        if (failedApply)
            steps.push_back(DialogAnswerer::button(QDialogButtonBox::Ok));
        DialogAnswerer answerer(steps);
        std::vector<std::uint8_t> const painted = rgbaOf(w->document().resultPyramid());
        bool const closed = w->close();
        EXPECT_TRUE(answerer.done());
        EXPECT_EQ(answerer.seen.size(), int(steps.size()));
        EXPECT_EQ(closed, c.closes);
        EXPECT_EQ(w->isVisible(), !c.closes);
        EXPECT_EQ(code, -128);
        if (failedApply) {
            ASSERT_EQ(answerer.seen.size(), 2);
            EXPECT_EQ(answerer.seen[1], QStringLiteral("QMessageBox: The painting could not be written back to the "
                                                       "image. The window stays open with the painting."));
            // The painting is the one of the run, the signature not drawn
            // into it, and a second try asks again.
            EXPECT_TRUE(w->isResultReady());
            EXPECT_TRUE(rgbaOf(w->document().resultPyramid()) == painted);
            DialogAnswerer again({closingAnswer("cancelButton")});
            EXPECT_FALSE(w->close());
            EXPECT_TRUE(again.done());
            EXPECT_TRUE(w->isVisible());
        }
        w->hide();
    }
}

// Help (?) and the globe where no browser can be started: a message says so
// and shows the address. Two such machines: one without the desktop's
// opener (no xdg-open on the PATH) and one whose opener finds no browser
// (xdg-open ends with status 3, as it does there).
TEST(PluginUIOptions, HelpAndTheHomePageSayWhenNoBrowserCanShowThem)
{
    QTemporaryDir withOpener;
    QTemporaryDir without;
    ASSERT_TRUE(withOpener.isValid() && without.isValid());
    {
        QFile opener(withOpener.filePath(QStringLiteral("xdg-open")));
        ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
        opener.write("#!/bin/sh\necho \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n");
        opener.close();
        opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QByteArray const path = qgetenv("PATH");
    short code = 0;
    auto w = freshWindow(&code);
    w->loadOnFirstShow = false;
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    struct Case
    {
        QToolButton* button;
        QUrl url;
    };
    Case const cases[] = {{w->ui.btnHelp, TCorvantaActionSet::helpUrl()},
                          {w->ui.btnLink, QUrl(Nuvel::AppVars::productUrl())}};
    for (QTemporaryDir const* folder : {&without, &withOpener}) {
        qputenv("PATH", QFile::encodeName(folder->path()));
        for (Case const& c : cases) {
            SCOPED_TRACE(c.button->objectName().toStdString() + (folder == &without ? " without" : " with") +
                         " an opener");
            QString said;
            DialogAnswerer answerer({[&said](QWidget* d) {
                auto* box = qobject_cast<QMessageBox*>(d);
                if (!box)
                    return false;
                said = box->text() + QLatin1Char('\n') + box->informativeText();
                EXPECT_TRUE(box->textInteractionFlags() & Qt::TextSelectableByMouse);
                QByteArray const shots = qgetenv("CORVANTA_WINDOW_SHOTS");
                if (!shots.isEmpty())
                    box->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/no-browser.png"));
                box->done(QMessageBox::Ok);
                return true;
            }});
            QTest::mouseClick(c.button, Qt::LeftButton);
            ASSERT_TRUE(runUntilOptions(answerer));
            EXPECT_TRUE(said.contains(QStringLiteral("No web browser could be started"))) << said.toStdString();
            EXPECT_TRUE(said.contains(c.url.toDisplayString())) << said.toStdString();
        }
    }
    qputenv("PATH", path);
}

// A share whose sign-in cannot work (here: no client id for the service)
// says so before anything is painted: the dialog shows why, and the window
// has painted nothing.
TEST(PluginUIOptions, ASignInThatCannotWorkIsSaidBeforeAnythingIsPainted)
{
    short code = 0;
    auto w = freshWindow(&code);
    putPicture(*w, 64, 48);
    w->setToolMode(1, true);
    ASSERT_TRUE(waitForPreview(*w));
    QSettings clients(QSettings::UserScope, QStringLiteral("NUVEL"), QStringLiteral("PublishClients"));
    clients.remove(QStringLiteral("Flickr"));
    clients.sync();
    QString shown;
    DialogAnswerer answerer({[&shown](QWidget* d) {
        auto* dialog = qobject_cast<Nuvel::Publish::PublishDialog*>(d);
        if (!dialog || !dialog->isVisible())
            return false;
        CorvantaTest::settle(100); // past the dialog's start
        shown = dialog->form()->textLabel->text();
        QTimer::singleShot(0, dialog, &QDialog::reject);
        return true;
    }});
    w->OnPublishClicked(QStringLiteral("Flickr"));
    ASSERT_TRUE(runUntilOptions(answerer));
    EXPECT_TRUE(shown.contains(QStringLiteral("needs the client id"))) << shown.toStdString();
    EXPECT_FALSE(w->isResultReady());
    EXPECT_FALSE(w->preview()->isRunning());

    // As root, with a client id, the sign-in browser would refuse to run:
    // said first too.
    if (Nuvel::Publish::SignInBrowserRefusesRoot()) {
        clients.setValue(QStringLiteral("Flickr/clientId"), QStringLiteral("abcdefghij12345"));
        clients.sync();
        shown.clear();
        DialogAnswerer asRoot({[&shown](QWidget* d) {
            auto* dialog = qobject_cast<Nuvel::Publish::PublishDialog*>(d);
            if (!dialog || !dialog->isVisible())
                return false;
            CorvantaTest::settle(100);
            shown = dialog->form()->textLabel->text();
            QTimer::singleShot(0, dialog, &QDialog::reject);
            return true;
        }});
        w->OnPublishClicked(QStringLiteral("Flickr"));
        ASSERT_TRUE(runUntilOptions(asRoot));
        EXPECT_TRUE(shown.contains(QStringLiteral("needs an ordinary user account"))) << shown.toStdString();
        EXPECT_FALSE(w->isResultReady());
        clients.remove(QStringLiteral("Flickr"));
        clients.sync();
    }
}

// Closing the window during a whole-image run asks whether to interrupt
// it. Yes stops the run and the window goes on closing, with its question
// about applying when there is a painting (the one of an earlier run, never
// the stopped one): Don't apply closes it, Cancel keeps it open with that
// painting. No keeps the run going to its end, and the window open.
TEST(PluginUIOptions, ClosingDuringARunInterruptsItAndGoesOnClosing)
{
    struct Case
    {
        char const* what;
        bool painted;          // a run before, so there is a painting
        bool interrupt;        // Yes to "Interrupt image processing?"
        char const* afterwards; // the apply question's answer (null: none asked)
        bool closes;
    };
    Case const cases[] = {
        {"nothing painted, Yes", false, true, nullptr, true},
        {"a painting, Yes, Don't apply", true, true, "discardButton", true},
        {"a painting, Yes, Cancel", true, true, "cancelButton", false},
        {"nothing painted, No", false, false, nullptr, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        short code = 0;
        auto w = freshWindow(&code);
        w->loadOnFirstShow = false;
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        // Large enough for the run to be busy when the question comes.
        putPicture(*w, 1600, 1200);
        w->setToolMode(1, true);
        ASSERT_TRUE(waitForPreview(*w));
        if (c.painted) {
            w->runFilter(false);
            ASSERT_TRUE(w->isResultReady());
        }
        std::vector<std::uint8_t> const before = rgbaOf(w->document().resultPyramid());
        bool finished = false, taken = false;
        QMetaObject::Connection const done = QObject::connect(w.get(), &PluginUI::runFinished, [&](bool t) {
            finished = true;
            taken = t;
        });
        // The user closes the window once the run's thread works.
        bool closedDuringRun = false;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (!w->effectThread().isRunning())
                return;
            closer.stop();
            closedDuringRun = true;
            w->close();
        });
        closer.start(20);
        std::vector<DialogAnswerer::Step> steps{DialogAnswerer::shot(
            DialogAnswerer::button(c.interrupt ? QDialogButtonBox::Yes : QDialogButtonBox::No),
            QStringLiteral("close-during-run-question.png"))};
        if (c.afterwards)
            steps.push_back(closingAnswer(c.afterwards));
        DialogAnswerer answerer(steps);
        w->ui.btnRun->click(); // returns when the run has ended
        closer.stop();
        ASSERT_TRUE(closedDuringRun);
        EXPECT_TRUE(finished);
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 5000 && (!answerer.done() || (c.closes && w->isVisible())))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        CorvantaTest::settle(200);
        EXPECT_TRUE(answerer.done());
        ASSERT_GE(answerer.seen.size(), 1);
        EXPECT_TRUE(answerer.seen[0].endsWith(QStringLiteral("Interrupt image processing?")))
            << answerer.seen[0].toStdString();
        EXPECT_EQ(answerer.seen.size(), int(steps.size())) << answerer.seen.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(w->isVisible(), !c.closes);
        EXPECT_EQ(taken, !c.interrupt);
        if (c.interrupt) {
            // The stopped run left nothing: the earlier painting, or none.
            EXPECT_EQ(w->isResultReady(), c.painted);
            EXPECT_TRUE(rgbaOf(w->document().resultPyramid()) == before);
        } else {
            EXPECT_TRUE(w->isResultReady());
        }
        QObject::disconnect(done);
        w->hide();
    }
}
