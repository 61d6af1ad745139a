// The presets dialog under the offscreen platform: its form in both modes,
// the check boxes, export and import through real files (the round trip is
// byte-exact), refused and hostile files (one message, nothing changed),
// the file dialogs' paths and unique names. Message boxes and file dialogs
// are answered by a timer.
#include "app/NuvelApplication.h"
#include "app/PresetsUI.h"
#include "effect/FourCC.h"
#include "effect/XPresetReader.h"
#include "filedialog/FileDialogViews.h"
#include "filedialog/FileDialogs.h"
#include "filedialog/NuvelFileDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QSettings>
#include <QSignalSpy>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <memory>

namespace {

using Nuvel::Effect::BasePreset;

// The leading ":/" makes this a Qt resource path, not a file on disk. The tests expect 46 presets
// in it, so adding or removing one there means changing that count here as well.
QString const kShipped = QStringLiteral(":/Resources/presets.corvanta");

// Where the settings point after a test of the dialog: a folder that lives
// as long as the program, so that a later test writing settings neither
// makes the removed folder of the test again (and leaves it behind) nor
// reaches the user's.
QString settingsAfterTheTests()
{
    // Made on the first call and removed when the program ends, so each teardown gets the same
    // path back.
    static QTemporaryDir const folder;
    return folder.path();
}

// One application object per test, with its settings and data folders in a
// temporary folder.
class PresetsDialog : public ::testing::Test
{
protected:
    // The order matters. Qt reads the platform name while the application object is built, and
    // QSettings::setPath does not affect QSettings objects that already exist, so the environment
    // and both paths are set before the object is made.
    void SetUp() override
    {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("XDG_DATA_HOME", QFile::encodeName(dir.path() + QStringLiteral("/data")).constData(), 1);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path() + QStringLiteral("/config"));
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path() + QStringLiteral("/config"));
        if (!QCoreApplication::instance())
            app = std::make_unique<NuvelApplication>();
        Nuvel::Effect::initEffectResources();
    }
    void TearDown() override
    {
        // The application object goes first, while the test's folder still exists; only then are
        // the settings paths moved away from that folder.
        app.reset();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsAfterTheTests());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsAfterTheTests());
    }

    QString path(char const* name) const { return dir.filePath(QLatin1String(name)); }
    // Parses the shipped file through a throwaway import dialog and returns its list. The check is
    // an EXPECT because gtest's ASSERT macros need a function returning void; after a failed load
    // the list comes back as the dialog left it, so callers assert the size themselves.
    QList<BasePreset> shipped()
    {
        PresetsUI reader(true, nullptr);
        EXPECT_TRUE(reader.loadPresets(kShipped));
        return reader.presets();
    }
    // Returns an empty array when the file cannot be opened. Two unreadable files would therefore
    // compare equal, so a caller comparing files must also check that one of them is not empty.
    static QByteArray bytes(QString const& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A failed ASSERT leaves only this helper: the test is marked as failed but goes on running
    // after the call.
    static void write(QString const& file, QByteArray const& data)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    // An export dialog listing `presets`, shown so that it fills its list.
    static std::unique_ptr<PresetsUI> exportDialog(QList<BasePreset> const& presets)
    {
        // The first argument selects the mode: false is export, true is import. The list is put in
        // before show(), because showing is what fills the list widget, and the events are then
        // processed so that the items exist when the caller gets the dialog.
        auto dialog = std::make_unique<PresetsUI>(false, nullptr);
        dialog->setAttribute(Qt::WA_DontShowOnScreen);
        dialog->presets() = presets;
        dialog->show();
        QCoreApplication::processEvents();
        return dialog;
    }

    QTemporaryDir dir;
    // Stays null when an application object already existed at SetUp. Tests that reach the
    // settings through it rely on the fixture having made the object itself.
    std::unique_ptr<NuvelApplication> app;
};

// Answers every message box that opens, keeping its title, text and icon.
struct MessageBoxes {
    // The timer fires only while events are processed, which includes the nested loop of a modal
    // box. The helper must therefore exist before the call that may open a box; otherwise nobody
    // closes the box and the call never returns.
    MessageBoxes()
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(w);
                // The visibility check keeps one box from being counted twice: done() hides it, so
                // a later tick passes over it. This is what lets the tests read the size of
                // `texts` as the number of boxes shown.
                if (box && box->isVisible()) {
                    titles << box->windowTitle();
                    texts << box->text();
                    critical = critical && box->icon() == QMessageBox::Critical;
                    box->done(QMessageBox::Ok);
                }
            }
        });
        timer.start(5);
    }
    QTimer timer;
    QStringList titles;
    QStringList texts;
    // Starts true and drops to false at the first box with another icon. It also stays true when
    // no box opened, so it says something only after the number of texts has been checked.
    bool critical = true;
};

// Types `name` into the next file dialog and accepts it.
struct FileDialogAnswer {
    // The name is captured by value because the timer fires long after the constructor's argument
    // is gone. The object has to be alive before the click or call that opens the dialog, since
    // that call blocks until the dialog is answered.
    explicit FileDialogAnswer(QString name)
    {
        QObject::connect(&timer, &QTimer::timeout, [this, name] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                // The program's own dialog, which the presets use.
                auto* own = qobject_cast<Nuvel::Document::FileFormat::NuvelFileDialog*>(w);
                if (own && own->isVisible()) {
                    // Caption, filters and folder are recorded before the dialog is accepted, so
                    // the test can check how the dialog was set up after it has closed.
                    caption = own->windowTitle();
                    filters = own->nameFilters();
                    start = own->directory().absolutePath();
                    own->form()->fileNameEdit->setText(name);
                    own->accept();
                    continue;
                }
                auto* dialog = qobject_cast<QFileDialog*>(w);
                if (dialog && dialog->isVisible()) {
                    caption = dialog->windowTitle();
                    filters = dialog->nameFilters();
                    start = dialog->directory().absolutePath();
                    // The name is left alone while its editor has focus.
                    if (QWidget* focus = QApplication::focusWidget())
                        focus->clearFocus();
                    dialog->selectFile(name);
                    // QFileDialog::accept is protected, while QDialog::accept is public. The cast
                    // makes the call compile, and because the function is virtual, QFileDialog's
                    // own version still runs.
                    static_cast<QDialog*>(dialog)->accept();
                }
            }
        });
        timer.start(5);
    }
    QTimer timer;
    QString caption;
    QStringList filters;
    QString start;
};

Qt::CheckState itemState(PresetsUI const& d, int row)
{
    // QListWidget::item returns null for a row outside the list, so callers check the count before
    // using this.
    return d.presetList->item(row)->checkState();
}

TEST_F(PresetsDialog, FormFollowsTheMode)
{
    for (bool importMode : {true, false}) {
        PresetsUI d(importMode, nullptr);
        // The flags are compared as one whole number, so a flag gained or lost anywhere in the set
        // fails the test.
        EXPECT_EQ(int(d.windowFlags()), 0x02001803);
        EXPECT_EQ(d.objectName(), QLatin1String("PresetsUIClass"));
        EXPECT_EQ(d.windowTitle(), QLatin1String("User presets"));
        EXPECT_EQ(d.btnOk->text(), QLatin1String(importMode ? "Import" : "Export"));
        EXPECT_FALSE(d.btnOk->isEnabled());
        EXPECT_TRUE(d.btnCancel->isDefault());
        EXPECT_EQ(d.minimumSize(), QSize(300, 180));
        // The dialog is not shown here, so isVisible() would be false for every child in both
        // modes. isHidden() tells the widgets that were hidden explicitly from those merely
        // waiting for their parent.
        EXPECT_EQ(d.chkDeleteAll->isHidden(), !importMode);
        EXPECT_EQ(d.grpAction->isHidden(), !importMode);
        EXPECT_EQ(d.line_2->isHidden(), !importMode);
        EXPECT_TRUE(d.btnRename->isChecked());
        EXPECT_EQ(d.presetList->palette().color(QPalette::Active, QPalette::WindowText), QColor(112, 112, 112));
        EXPECT_EQ(d.presetList->frameShape(), QFrame::Box);
    }
}

TEST_F(PresetsDialog, CentresOnItsParent)
{
    QWidget parent;
    parent.setGeometry(100, 200, 800, 600);
    PresetsUI d(true, &parent);
    // Without a window frame the parent spans x 100 to 899 and y 200 to 799, and QRect::center()
    // rounds down to (499, 499). The comparison is exact, so a placement that rounds differently
    // by one pixel fails.
    EXPECT_EQ(d.frameGeometry().center(), parent.frameGeometry().center());
}

TEST_F(PresetsDialog, DeleteAllGreysTheClashChoice)
{
    PresetsUI d(true, nullptr);
    d.chkDeleteAll->click();
    EXPECT_FALSE(d.grpAction->isEnabled());
    d.chkDeleteAll->click();
    EXPECT_TRUE(d.grpAction->isEnabled());
}

TEST_F(PresetsDialog, EmptyExportDialogOffersNothing)
{
    // With no items, "all ticked" would hold trivially; the dialog has to report unticked instead
    // and keep the button off.
    auto d = exportDialog({});
    EXPECT_EQ(d->presetList->count(), 0);
    EXPECT_EQ(d->ckGlobal->checkState(), Qt::Unchecked);
    EXPECT_FALSE(d->btnOk->isEnabled());
}

TEST_F(PresetsDialog, SelectAllFollowsTheItemsAndTicksThemAll)
{
    auto d = exportDialog({BasePreset(QStringLiteral("A"), 1), BasePreset(QStringLiteral("B"), 2),
                           BasePreset(QStringLiteral("C"), 3)});
    ASSERT_EQ(d->presetList->count(), 3);
    EXPECT_EQ(d->ckGlobal->checkState(), Qt::Checked);
    EXPECT_TRUE(d->btnOk->isEnabled());

    // One of three items unticked gives the partial state. Qt makes a check box tristate when its
    // partial state is set from code, and the clicks below depend on that. The button needs just
    // one ticked item, so it stays enabled.
    d->presetList->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(d->ckGlobal->checkState(), Qt::PartiallyChecked);
    EXPECT_TRUE(d->btnOk->isEnabled());

    d->ckGlobal->click(); // partial becomes ticked, and every item with it
    EXPECT_EQ(d->ckGlobal->checkState(), Qt::Checked);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(itemState(*d, row), Qt::Checked);

    // A tristate box steps from unticked to partial to ticked and back to unticked. From ticked,
    // this click therefore lands on unticked without passing through partial.
    d->ckGlobal->click();
    EXPECT_EQ(d->ckGlobal->checkState(), Qt::Unchecked);
    EXPECT_FALSE(d->btnOk->isEnabled());
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(itemState(*d, row), Qt::Unchecked);

    // Still tristate from before: the click's partial state counts as
    // ticked and ends the third state.
    d->ckGlobal->click();
    EXPECT_EQ(d->ckGlobal->checkState(), Qt::Checked);
    EXPECT_FALSE(d->ckGlobal->isTristate());
    EXPECT_TRUE(d->btnOk->isEnabled());
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(itemState(*d, row), Qt::Checked);
    // With the third state gone, this is a plain two-state toggle from ticked to unticked.
    d->ckGlobal->click();
    EXPECT_EQ(d->ckGlobal->checkState(), Qt::Unchecked);

    // Ticking the items one at a time has to bring the box back to ticked by itself, once the
    // third item follows the first two.
    for (int row = 0; row < 3; ++row)
        d->presetList->item(row)->setCheckState(Qt::Checked);
    EXPECT_EQ(d->ckGlobal->checkState(), Qt::Checked);
}

TEST_F(PresetsDialog, ReadsTheShippedPresets)
{
    PresetsUI d(true, nullptr);
    ASSERT_TRUE(d.loadPresets(kShipped));
    // These two are ASSERTs because the lines below index rows up to 45, which exist only if all
    // 46 were read.
    ASSERT_EQ(d.presets().size(), 46);
    ASSERT_EQ(d.presetList->count(), 46);
    EXPECT_EQ(d.presetList->item(0)->text(), QLatin1String("NUVEL Bold Strokes"));
    EXPECT_EQ(d.presetList->item(45)->text(), QLatin1String("NUVEL Wild Strokes"));
    EXPECT_EQ(itemState(d, 17), Qt::Checked);
    EXPECT_EQ(d.ckGlobal->checkState(), Qt::Checked);
    EXPECT_TRUE(d.btnOk->isEnabled());
    QSignalSpy accepted(&d, &QDialog::accepted);
    // In import mode the button accepts at once. No file dialog is expected, and no helper is
    // running here that would answer one.
    d.btnOk->click();
    EXPECT_EQ(accepted.count(), 1);
}

TEST_F(PresetsDialog, ExportThenImportRoundTripsByteExact)
{
    QList<BasePreset> presets = shipped();
    ASSERT_EQ(presets.size(), 46);
    // The name mixes characters that XML must escape with "%2", which QString::arg would take for
    // a placeholder. The three values set below cover an integer, a boolean and a string, so each
    // kind passes through the file once.
    BasePreset odd(QStringLiteral("Mine & <yours> 100%2 \"q\""), 7);
    odd.set(Nuvel::Effect::fourCC("kORg"), 4);
    odd.set(Nuvel::Effect::fourCC("kFap"), true);
    odd.set(Nuvel::Effect::fourCC("kFfn"), QStringLiteral("3-Surface/001.jpg"));
    presets.append(odd);

    auto first = exportDialog(presets);
    ASSERT_TRUE(first->savePresets(path("first.corvanta")));
    PresetsUI imported(true, nullptr);
    ASSERT_TRUE(imported.loadPresets(path("first.corvanta")));
    ASSERT_EQ(imported.presets().size(), presets.size());
    for (int i = 0; i < presets.size(); ++i) {
        EXPECT_EQ(imported.presets()[i].name(), presets[i].name()) << i;
        // Only the number of values is compared here. That the values themselves survive is shown
        // by the byte comparison at the end, where a changed value would be written differently
        // the second time.
        EXPECT_EQ(imported.presets()[i].values().size(), presets[i].values().size()) << i;
    }
    EXPECT_EQ(imported.presets().last().get(Nuvel::Effect::fourCC("kFfn"), QString()),
              QLatin1String("3-Surface/001.jpg"));

    // The second file is written from the imported list, not from the original one, so equal bytes
    // mean that nothing was lost or altered in writing, reading and writing again.
    auto second = exportDialog(imported.presets());
    ASSERT_TRUE(second->savePresets(path("second.corvanta")));
    QByteArray const a = bytes(path("first.corvanta"));
    ASSERT_FALSE(a.isEmpty());
    EXPECT_EQ(a, bytes(path("second.corvanta")));
}

TEST_F(PresetsDialog, ExportWritesOnlyTickedPresetsInOrder)
{
    auto d = exportDialog({BasePreset(QStringLiteral("A"), 1), BasePreset(QStringLiteral("B"), 2),
                           BasePreset(QStringLiteral("C"), 3)});
    // Unticking the middle preset shows both that it is left out and that the ones around it keep
    // their order: A and C come back as entries 0 and 1.
    d->presetList->item(1)->setCheckState(Qt::Unchecked);
    ASSERT_TRUE(d->savePresets(path("two.corvanta")));
    PresetsUI back(true, nullptr);
    ASSERT_TRUE(back.loadPresets(path("two.corvanta")));
    ASSERT_EQ(back.presets().size(), 2);
    EXPECT_EQ(back.presets()[0].name(), QLatin1String("A"));
    EXPECT_EQ(back.presets()[1].name(), QLatin1String("C"));
}

TEST_F(PresetsDialog, OkOnAnExportAsksForTheFileAndAcceptsOnceWritten)
{
    auto d = exportDialog({BasePreset(QStringLiteral("A"), 1)});
    QSignalSpy accepted(d.get(), &QDialog::accepted);
    // The name is typed with two trailing dots. The file written and the path remembered in the
    // settings must both be the normalised form, typed.corvanta.
    FileDialogAnswer answer(path("typed.."));
    d->btnOk->click();
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_TRUE(QFile::exists(path("typed.corvanta")));
    EXPECT_EQ(answer.caption, QLatin1String("Export presets"));
    EXPECT_EQ(answer.filters, QStringList{QStringLiteral("Corvanta preset (*.corvanta)")});
    EXPECT_EQ(app->appSettings().value(QStringLiteral("presetsFilePath")).toString(), path("typed.corvanta"));
}

TEST_F(PresetsDialog, EmptyPathsFailSilently)
{
    MessageBoxes boxes;
    auto d = exportDialog({BasePreset(QStringLiteral("A"), 1)});
    EXPECT_FALSE(d->savePresets(QString()));
    EXPECT_FALSE(d->loadPresets(QString()));
    // Gives the helper's timer a chance to see a box that was left open without blocking, before
    // the test concludes that there was none.
    QCoreApplication::processEvents();
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_EQ(d->presets().size(), 1);
}

TEST_F(PresetsDialog, ExportToAnUnwritablePlaceSaysSo)
{
    MessageBoxes boxes;
    auto d = exportDialog({BasePreset(QStringLiteral("A"), 1)});
    // The parent folder does not exist, so opening fails whatever rights the user running the
    // tests has. The final check also shows that the export does not create the folder.
    QString const target = path("missing-folder/out.corvanta");
    EXPECT_FALSE(d->savePresets(target));
    ASSERT_EQ(boxes.texts.size(), 1);
    // Only the start is compared, up to the line break; what follows it is left open.
    EXPECT_TRUE(boxes.texts[0].startsWith(QStringLiteral("Error opening ") + target + QStringLiteral(":\n")))
        << boxes.texts[0].toStdString();
    EXPECT_EQ(boxes.titles[0], QLatin1String("Corvanta"));
    EXPECT_TRUE(boxes.critical);
    EXPECT_FALSE(QFile::exists(target));
}

struct BadFile {
    char const* what;
    QByteArray content;  // written to the file unless `special` names another path
    char const* special; // "folder", "missing", "device" or null
    char const* message; // the box's text after "<path>", or its start
};

// Combines the dialog fixture with WithParamInterface, because TestWithParam would bring in a
// second ::testing::Test base.
class PresetsImportRefused : public PresetsDialog, public ::testing::WithParamInterface<BadFile> {};

TEST_P(PresetsImportRefused, ShowsOneMessageAndKeepsTheList)
{
    // `special` decides what is opened: null writes `content` to a file, "folder" and "device"
    // name existing paths that are not regular files, and any other text means a file that is not
    // there. /dev/zero never ends, so it has to be refused before an attempt to read it whole.
    BadFile const& c = GetParam();
    QString file = path("bad.corvanta");
    if (!c.special)
        write(file, c.content);
    else if (QByteArray(c.special) == "folder")
        file = dir.path();
    else if (QByteArray(c.special) == "device")
        file = QStringLiteral("/dev/zero");
    else
        file = path("missing.corvanta");

    PresetsUI d(true, nullptr);
    // The dialog is filled first so that a refused load that cleared or partly replaced the list
    // would show. The box helper starts after this load and so counts only what the refused one
    // opens.
    ASSERT_TRUE(d.loadPresets(kShipped));
    MessageBoxes boxes;
    EXPECT_FALSE(d.loadPresets(file));
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(boxes.titles[0], QLatin1String("Corvanta"));
    EXPECT_TRUE(boxes.critical);
    EXPECT_TRUE(boxes.texts[0].contains(file)) << boxes.texts[0].toStdString();
    EXPECT_TRUE(boxes.texts[0].contains(QString::fromUtf8(c.message))) << boxes.texts[0].toStdString();
    // Nothing changed: the shipped list with every item ticked.
    ASSERT_EQ(d.presets().size(), 46);
    ASSERT_EQ(d.presetList->count(), 46);
    EXPECT_EQ(d.presetList->item(0)->text(), QLatin1String("NUVEL Bold Strokes"));
    EXPECT_EQ(d.ckGlobal->checkState(), Qt::Checked);
}

// Each entity from b to f repeats the one before it 20 times, so &f; stands for 20 to the fifth
// power, or 3.2 million, copies of a. The load has to fail instead of building that name. The
// expected message stops before the line number, which is left open.
QByteArray const kBillionLaughs =
    "<?xml version=\"1.0\"?>\n<!DOCTYPE preset_list [\n<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">\n"
    "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n"
    "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">\n"
    "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">\n"
    "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">\n"
    "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">\n]>\n"
    "<preset_list version=\"1.0\" useStyle=\"Corvanta\"><preset name=\"&f;\"/></preset_list>\n";

// The first case differs from the accepted style only in its capital letter, so the comparison is
// case-sensitive. The "not XML" bytes are given with an explicit length of 11 because they contain
// zeros, at which a plain C string would end.
INSTANTIATE_TEST_SUITE_P(
    Files, PresetsImportRefused,
    ::testing::Values(
        BadFile{"other style", "<preset_list version=\"1.0\" useStyle=\"corvanta\"></preset_list>", nullptr,
                "Unsupported mode 'corvanta'."},
        BadFile{"other version", "<preset_list version=\"1.1\" useStyle=\"Corvanta\"></preset_list>", nullptr,
                "The file is not a 'preset_list' version 1.0 file."},
        BadFile{"other document type", "<!DOCTYPE preset>\n<preset_list version=\"1.0\" useStyle=\"Corvanta\"/>",
                nullptr, "The file is not a 'preset_list' file."},
        BadFile{"cut short",
                "<preset_list version=\"1.0\" useStyle=\"Corvanta\"><preset name=\"A\"><oilstr_option id=\"1\">",
                nullptr, " is damaged: the file ends before its presets are complete (line 1)"},
        BadFile{"cut short on line 3",
                "<preset_list version=\"1.0\" useStyle=\"Corvanta\">\n<preset name=\"A\">\n<oilstr_option id=\"1\">",
                nullptr, " is damaged: the file ends before its presets are complete (line 3)"},
        BadFile{"option with content",
                "<preset_list version=\"1.0\" useStyle=\"Corvanta\"><preset name=\"A\"><oilstr_option id=\"1\">"
                "<option id=\"kORg\" value=\"4\"><x/></option></oilstr_option></preset></preset_list>",
                nullptr, " is damaged: it cannot be read past line 1"},
        BadFile{"broken on line 3",
                "<preset_list version=\"1.0\" useStyle=\"Corvanta\">\n<preset name=\"A\"/>\n<preset name=\"B\"></x>\n",
                nullptr, " is damaged: it cannot be read past line 3"},
        BadFile{"not XML", QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11), nullptr, " is not a presets file"},
        BadFile{"text", "Start tag expected", nullptr, " is not a presets file"},
        BadFile{"empty", "", nullptr, " is not a presets file: it is empty"},
        BadFile{"entity expansion", kBillionLaughs, nullptr, " is damaged: it cannot be read past line "},
        BadFile{"folder", "", "folder", "Not a regular file"},
        BadFile{"device", "", "device", "Not a regular file"},
        BadFile{"missing", "", "missing", "Cannot read file "}));

TEST_F(PresetsDialog, TooManyPresetsAreRefused)
{
    QByteArray data = "<preset_list version=\"1.0\" useStyle=\"Corvanta\">";
    // The `<=` writes one preset more than maxPresets, the smallest number that has to be refused.
    for (int i = 0; i <= Nuvel::Effect::XPresetReader::maxPresets; ++i)
        data += "<preset name=\"p\"/>";
    data += "</preset_list>";
    write(path("many.corvanta"), data);
    PresetsUI d(true, nullptr);
    MessageBoxes boxes;
    EXPECT_FALSE(d.loadPresets(path("many.corvanta")));
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(
        boxes.texts[0].startsWith(path("many.corvanta") + QStringLiteral(" is not a presets file of this program: ")))
        << boxes.texts[0].toStdString();
    EXPECT_TRUE(d.presets().isEmpty());
    EXPECT_EQ(d.presetList->count(), 0);
}

struct PathCase {
    char const* typed;
    char const* expected;
};

class PresetsExportPath : public ::testing::TestWithParam<PathCase> {};

// The function is static and works on text alone, so this suite needs neither the dialog fixture
// nor an application object.
TEST_P(PresetsExportPath, IsNormalised)
{
    EXPECT_EQ(PresetsUI::normalizeExportPath(QString::fromUtf8(GetParam().typed)),
              QString::fromUtf8(GetParam().expected));
}

// The cases fix these rules: trailing dots go before the extension is added, an extension already
// there counts in any letter case and is kept as typed, surrounding spaces are dropped, a foreign
// extension such as .txt stays with .corvanta added after it, and backslashes become slashes.
INSTANTIATE_TEST_SUITE_P(Paths, PresetsExportPath,
                         ::testing::Values(PathCase{"/tmp/mine..", "/tmp/mine.corvanta"},
                                           PathCase{"/tmp/MINE.CORVANTA", "/tmp/MINE.CORVANTA"},
                                           PathCase{"  /tmp/mine  ", "/tmp/mine.corvanta"},
                                           PathCase{"/tmp/mine.txt", "/tmp/mine.txt.corvanta"},
                                           PathCase{"C:\\presets\\mine", "C:/presets/mine.corvanta"}));

TEST_F(PresetsDialog, StartFolderIsTheSettingOrTheDocumentsFolder)
{
    // Nothing remembered: the documents folder, one the user knows (not
    // the program's hidden data folder).
    EXPECT_EQ(PresetsUI::presetsFilePath(), Nuvel::Document::FileFormat::DocumentsFolder());
    EXPECT_FALSE(PresetsUI::presetsFilePath().contains(QStringLiteral("/."))) << PresetsUI::presetsFilePath().toStdString();
    // The remembered value comes back exactly as stored, file name included, although no such file
    // exists. The documents folder is only the fallback, so it has to be checked before this line.
    app->appSettings().setValue(QStringLiteral("presetsFilePath"), QStringLiteral("/somewhere/last.corvanta"));
    EXPECT_EQ(PresetsUI::presetsFilePath(), QLatin1String("/somewhere/last.corvanta"));
}

TEST_F(PresetsDialog, OpenDialogStoresTheChosenFile)
{
    auto d = exportDialog({BasePreset(QStringLiteral("A"), 1)});
    // Writes a real file first, so that the open dialog has something existing to accept.
    ASSERT_TRUE(d->savePresets(path("chosen.corvanta")));
    FileDialogAnswer answer(path("chosen.corvanta"));
    EXPECT_EQ(PresetsUI::openPresetsFile(nullptr), path("chosen.corvanta"));
    EXPECT_EQ(answer.caption, QLatin1String("Import presets"));
    EXPECT_EQ(app->appSettings().value(QStringLiteral("presetsFilePath")).toString(), path("chosen.corvanta"));
}

struct UniqueCase {
    char const* what;
    QStringList taken;
    char const* name;
    char const* expected;
};

class UniquePresetName : public ::testing::TestWithParam<UniqueCase> {};

// The name always gets a number, even when the plain name is free: an empty list and "N" give "N
// (1)".
TEST_P(UniquePresetName, IsTheFirstFreeNumber)
{
    QList<BasePreset> list;
    for (QString const& n : GetParam().taken)
        list.append(BasePreset(n, 0));
    EXPECT_EQ(makeUniquePresetName(list, QString::fromUtf8(GetParam().name)), QString::fromUtf8(GetParam().expected));
}

// The plain name and every number from 1 to 1000, 1001 names in all, which leaves no number to
// give out.
QStringList allTaken()
{
    QStringList names{QStringLiteral("N")};
    for (int n = 1; n <= 1000; ++n)
        names << QStringLiteral("N (%1)").arg(n);
    return names;
}

// "N" and its copies (1) to (last) taken, but for `skip` (0: none).
QStringList takenUpTo(int last, int skip = 0)
{
    QStringList names{QStringLiteral("N")};
    for (int n = 1; n <= last; ++n)
        if (n != skip)
            names << QStringLiteral("N (%1)").arg(n);
    return names;
}

// The lowest free number wins, so with (1) and (3) taken the answer is (2), not (4). A taken name
// counts only if it matches exactly, including letter case and trailing spaces. The last cases pin
// the upper end: 1000 is still given out, and beyond it the result is an empty string.
INSTANTIATE_TEST_SUITE_P(
    Names, UniquePresetName,
    ::testing::Values(UniqueCase{"free", {}, "N", "N (1)"},
                      UniqueCase{"two taken", {"N", "N (1)"}, "N", "N (2)"},
                      UniqueCase{"a gap", {"N (1)", "N (3)"}, "N", "N (2)"},
                      UniqueCase{"exact names only", {"n (1)", "N (1) "}, "N", "N (1)"},
                      UniqueCase{"percent signs stay", {"50%2 (1)"}, "50%2", "50%2 (2)"},
                      UniqueCase{"(1) to (998) taken", takenUpTo(998), "N", "N (999)"},
                      UniqueCase{"(1) to (999) taken", takenUpTo(999), "N", "N (1000)"},
                      UniqueCase{"(1) to (1000) taken but (999)", takenUpTo(1000, 999), "N", "N (999)"},
                      UniqueCase{"all taken", allTaken(), "N", ""}));

} // namespace
