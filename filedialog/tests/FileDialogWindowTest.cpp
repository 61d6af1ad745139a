// The dialog window on folder trees made by the tests: modes, history, typed
// names, accept rules, filters, sorting, the context menu, file operations,
// the warning row and the saved state.

#include "filedialog/FileDialogViews.h"
#include "filedialog/FileSystemModel.h"
#include "filedialog/HeaderWidget.h"
#include "filedialog/MountWatcher.h"
#include "filedialog/NuvelFileDialog.h"
#include "filedialog/ThumbView.h"
#include "filedialog/tests/FileDialogTestSupport.h"
#include "document/fileformat/FileFormatBase.h"

#include <QAction>
#include <QApplication>
#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QSplitter>
#include <QStringList>
#include <QTimer>
#include <QTranslator>

#include <memory>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <unistd.h>

using Nuvel::Document::FileFormat::NuvelFileDialog;
using Nuvel::Document::FileFormat::NuvelFileSystemModel;
using namespace FileDialogTest;

namespace {

// Own settings, trash and home for each test.
class WindowFixture : public ::testing::Test {
protected:
    // The environment value is read before it is overwritten, so that TearDown can put it back.
    // Data and settings go to `home` and not to `tree`, because a trash or config folder inside
    // `tree` would add rows to the folder the tests count.
    void SetUp() override
    {
        ASSERT_TRUE(tree.isValid());
        savedData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + QStringLiteral("/data")));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home.path() + QStringLiteral("/config"));
        // The last visited folder is static and outlives a dialog. Cleared here, it can't start
        // this test in a folder of an earlier test, whose tree is already gone.
        NuvelFileDialog::setLastVisitedDirectory(QString());
        root = tree.path();
    }
    void TearDown() override
    {
        // The dialog goes first, while the settings still point into `home`: its destructor stores
        // its state, which would otherwise land in the user's own settings.
        dialog.reset();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QDir::homePath() + QStringLiteral("/.config"));
        // qgetenv gives an empty array for an unset variable and for an empty one, so both are put
        // back as unset.
        if (savedData.isEmpty())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", savedData);
    }

    // Makes the dialog at the first call, so that a test can prepare folders, environment
    // variables or a volume source before the constructor runs. After `dialog.reset()` the next
    // call builds a second dialog, and references taken from the first must not be used any more.
    NuvelFileDialog& Dialog()
    {
        if (!dialog)
            dialog.reset(new NuvelFileDialog(nullptr));
        return *dialog;
    }
    // Goes through Dialog(), so asking for the model is enough to create the dialog.
    NuvelFileSystemModel& Model() { return *Dialog().fileSystemModel(); }
    QString Path(const QString& name) const { return root + QLatin1Char('/') + name; }
    // mkpath makes missing parents too, so "A/B" works in one call. A failed ASSERT in a helper
    // like this returns from the helper, not from the test that called it.
    void MakeDir(const QString& name) { ASSERT_TRUE(QDir().mkpath(Path(name))); }
    // Ten bytes of 'x' whatever the suffix says, so "a.png" is a listed file but not a readable
    // picture. The parent folder has to exist already.
    void MakeFile(const QString& name) { WriteBytes(Path(name), 10); }
    // Shows `folder` and waits for `rows` entries.
    void Show(const QString& folder, int rows)
    {
        // The model fills in while events run, hence the wait for an exact count, which covers the
        // entries passing the current filter. For `rows` 0 the wait can end at once, since a
        // folder not read yet has no rows either; the Settle after it gives the event loop its
        // turn in that case.
        Dialog().setDirectory(folder);
        ASSERT_TRUE(WaitUntil([&] { return Model().rowCount(Model().index(folder)) == rows; }))
            << folder.toStdString() << " rows " << Model().rowCount(Model().index(folder));
        Settle(20);
    }
    QPushButton* OkButton()
    {
        // Looked up at each call, because a change of the accept mode swaps Save and Open in the
        // box, and a pointer kept from before would be to the wrong button.
        auto* box = Dialog().findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        return box->button(Dialog().acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save
                                                                           : QDialogButtonBox::Open);
    }
    // Belongs to the view of the current mode, so ask again after setViewMode.
    QItemSelectionModel* Selection() { return Dialog().currentView()->selectionModel(); }
    void SelectPaths(const QStringList& paths)
    {
        // Select without Clear adds to what is already selected, so a test that wants just these
        // paths calls clearSelection first. Rows takes in every column of the entry, as a click in
        // the detail view would.
        for (const QString& p : paths)
            Selection()->select(Model().index(p), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // Both folders are deleted with their contents when the fixture goes. `root` is the path of
    // `tree` without a trailing slash; Path() relies on that when it adds one.
    QTemporaryDir tree;
    QTemporaryDir home;
    QString root;
    QByteArray savedData;
    // Declared last, so it would be destroyed before the two folders even without the reset in
    // TearDown.
    std::unique_ptr<NuvelFileDialog> dialog;
};

// Answers the next message box with `button` and keeps its text.
struct MessageBoxAnswer {
    QString text;
    // Lets a test tell "no box came" from a box with an empty text.
    bool seen = false;
    // Has to be built before the call that opens the box: a modal box holds its caller in an event
    // loop of its own, and the timer started here is what runs inside that loop and presses the
    // button.
    explicit MessageBoxAnswer(QMessageBox::StandardButton button)
    {
        auto* timer = new QTimer();
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [this, timer, button] {
            // Searches the visible top-level widgets every 10 ms; as long as no box is up, the
            // timer goes on.
            QMessageBox* box = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible())
                    box = b;
            if (!box)
                return;
            // Text and timer are dealt with before the click, because the click ends the box's
            // event loop and lets the waiting caller go on. Stopping the timer also limits this
            // object to one box. The box has to offer `button`.
            text = box->text();
            seen = true;
            timer->stop();
            // The timer is just emitting the signal this code runs in, so it may not be deleted
            // directly; deleteLater waits until control is back in the event loop.
            timer->deleteLater();
            box->button(button)->click();
        });
        timer->start();
    }
};

} // namespace

// The expected values are those of a dialog without saved state. That holds because the fixture
// points the settings at an empty folder; a state stored by another dialog could bring a different
// view mode or thumbnail size.
TEST_F(WindowFixture, StartsInThumbnailModeWithNavigationDisabled)
{
    NuvelFileDialog& d = Dialog();
    EXPECT_EQ(d.viewMode(), NuvelFileDialog::Thumbnail);
    EXPECT_EQ(d.currentView(), d.findChild<QAbstractItemView*>(QStringLiteral("thumbView")));
    EXPECT_FALSE(d.findChild<QToolButton*>(QStringLiteral("backButton"))->isEnabled());
    EXPECT_FALSE(d.findChild<QToolButton*>(QStringLiteral("forwardButton"))->isEnabled());
    EXPECT_EQ(d.ThumbnailSize(), 96);
    EXPECT_EQ(d.MinThumbnailSize(), 96);
    EXPECT_EQ(d.MaxThumbnailSize(), 256);
    EXPECT_EQ(d.size(), QSize(778, 466));
    EXPECT_EQ(d.objectName(), QStringLiteral("NuvelFileDialogClass"));
}

TEST_F(WindowFixture, ViewModesSwitchPagesAndTheSizeBar)
{
    NuvelFileDialog& d = Dialog();
    // A child of a hidden window reports isVisible() as false, so the visibility checks below need
    // the dialog on screen.
    d.show();
    struct Case {
        NuvelFileDialog::ViewMode mode;
        const char* view;
        const char* button;
        bool headerVisible;
    };
    // Thumbnail mode, in which the dialog starts, comes last, so that each of the three steps is a
    // real change of mode. The header with the size bar belongs to this mode alone.
    const Case cases[] = {{NuvelFileDialog::List, "listView", "listModeButton", false},
                          {NuvelFileDialog::Detail, "treeView", "detailModeButton", false},
                          {NuvelFileDialog::Thumbnail, "thumbView", "thumbModeButton", true}};
    for (const Case& c : cases) {
        d.setViewMode(c.mode);
        EXPECT_EQ(d.viewMode(), c.mode);
        EXPECT_EQ(d.currentView()->objectName(), QString::fromLatin1(c.view));
        EXPECT_TRUE(d.currentView()->isVisible());
        // The mode buttons show the current mode by staying pressed, which isDown() reports;
        // isChecked() is another state.
        EXPECT_TRUE(d.findChild<QToolButton*>(QString::fromLatin1(c.button))->isDown());
        EXPECT_EQ(d.header()->isVisible(), c.headerVisible) << c.view;
    }
    d.hide();
}

TEST_F(WindowFixture, AcceptAndFileModesSetButtonsSelectionAndFilter)
{
    NuvelFileDialog& d = Dialog();
    d.setAcceptMode(QFileDialog::AcceptSave);
    auto* box = d.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    // button() gives null for a standard button the box doesn't hold, so these two checks prove
    // that Save replaced Open and was not added beside it.
    EXPECT_NE(box->button(QDialogButtonBox::Save), nullptr);
    EXPECT_EQ(box->button(QDialogButtonBox::Open), nullptr);
    d.setAcceptMode(QFileDialog::AcceptOpen);
    EXPECT_NE(box->button(QDialogButtonBox::Open), nullptr);

    d.setFileMode(QFileDialog::ExistingFiles);
    EXPECT_EQ(d.currentView()->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_TRUE(d.filter() & QDir::Files);
    // Folder-only mode takes QDir::Files out of the filter, so files aren't listed, and a choice
    // of file type has no use: the combo is disabled.
    d.setFileMode(kDirectoryOnlyMode);
    EXPECT_EQ(d.currentView()->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_FALSE(d.filter() & QDir::Files);
    EXPECT_FALSE(d.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))->isEnabled());
}

TEST_F(WindowFixture, OptionsToggleOnlyTheirBits)
{
    NuvelFileDialog& d = Dialog();
    // confirmOverwrite is the negation of the option bit: switching it off sets
    // DontConfirmOverwrite.
    EXPECT_TRUE(d.confirmOverwrite());
    d.setConfirmOverwrite(false);
    EXPECT_TRUE(d.testOption(NuvelFileDialog::DontConfirmOverwrite));
    // Read-only is switched on and off again while the other bit stays set. The comparison of the
    // whole option set at the end shows that neither change touched DontConfirmOverwrite.
    d.setOption(NuvelFileDialog::ReadOnly, true);
    EXPECT_TRUE(Model().isReadOnly());
    EXPECT_FALSE(d.RenameAction()->isEnabled());
    d.setOption(NuvelFileDialog::ReadOnly, false);
    EXPECT_FALSE(Model().isReadOnly());
    EXPECT_TRUE(d.DeleteAction()->isEnabled());
    EXPECT_EQ(d.options(), NuvelFileDialog::Options(NuvelFileDialog::DontConfirmOverwrite));
}

TEST_F(WindowFixture, ShownTextsFollowTheModes)
{
    NuvelFileDialog& d = Dialog();
    struct Case {
        QFileDialog::AcceptMode accept;
        QFileDialog::FileMode file;
        const char* title;
        const char* nameLabel;
    };
    // Title and name label depend on both modes together. "Save as" is expected for saving and for
    // choosing a folder in open mode, while the label turns to "Directory:" for the folder case
    // alone.
    const Case cases[] = {{QFileDialog::AcceptOpen, QFileDialog::ExistingFile, "Select file to open", "FileName:"},
                          {QFileDialog::AcceptOpen, QFileDialog::ExistingFiles, "Select one or more files to open",
                           "FileName:"},
                          {QFileDialog::AcceptSave, QFileDialog::AnyFile, "Save as", "FileName:"},
                          {QFileDialog::AcceptOpen, QFileDialog::Directory, "Save as", "Directory:"}};
    for (const Case& c : cases) {
        // Both modes are set while the dialog is hidden, and it is shown anew in each round, so
        // the texts are read as the user would see them after opening it.
        d.setAcceptMode(c.accept);
        d.setFileMode(c.file);
        d.show();
        // Without a loaded catalogue the keys show as written.
        EXPECT_EQ(d.windowTitle(), QString::fromLatin1(c.title));
        EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("fileNameLabel"))->text(), QString::fromLatin1(c.nameLabel));
        EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("lookInLabel"))->text(), QStringLiteral("LookIn"));
        EXPECT_EQ(d.findChild<QToolButton*>(QStringLiteral("toolButtonSort"))->text(), QStringLiteral("Sort "));
        d.hide();
    }
}

TEST_F(WindowFixture, WarningRowNamesTheLostFeaturesInItsOrder)
{
    NuvelFileDialog& d = Dialog();
    d.show();
    auto* label = d.findChild<QLabel*>(QStringLiteral("labelAttention"));
    auto* icon = d.findChild<QLabel*>(QStringLiteral("labelIcon"));
    struct Case {
        int lost;
        const char* text;
    };
    // The argument is a sum of bits. 16 | 4 is 20 and gives "Profile, Nuvel Info", so the names
    // follow the dialog's list and not the order in which bits were combined. 1 and 65536 have no
    // name: with 32 beside it, 1 adds nothing to "Snapshots", and 1 | 65536 still shows the row,
    // because the value isn't zero, but with an empty list.
    const Case cases[] = {
        {2, "Attention! Lost data: Transparency"},
        {2 | 4 | 8 | 16 | 64 | 128 | 256,
         "Attention! Lost data: Transparency, Profile, EXIF/IPTC, Nuvel Info, Layers, Color Space, Bit Depth"},
        {16 | 4, "Attention! Lost data: Profile, Nuvel Info"},
        {1 | 32, "Attention! Lost data: Snapshots"},
        {1 | 65536, "Attention! Lost data: "},
    };
    for (const Case& c : cases) {
        d.OnAttention(c.lost);
        EXPECT_EQ(label->text(), QString::fromLatin1(c.text));
        EXPECT_TRUE(label->isVisible());
        EXPECT_TRUE(icon->isVisible());
    }
    // Zero means nothing is lost: text and icon disappear together.
    d.OnAttention(0);
    EXPECT_FALSE(label->isVisible());
    EXPECT_FALSE(icon->isVisible());
    d.hide();
}

// Every lost feature of the list alone shows its own short name, asked of
// the catalogues in the list's context with its comment; all of them come in
// the list's order.
TEST_F(WindowFixture, WarningRowNamesEveryLostFeatureOfTheListThroughItsCatalogue)
{
    // Stands in for a loaded catalogue. It wraps source text and comment in marks, so a name that
    // reaches the label without passing through the translator, or with another comment, doesn't
    // match.
    struct Marking : QTranslator {
        QString translate(const char* context, const char* source, const char* comment, int) const override
        {
            // A null string tells Qt that this translator has no entry, and the source text is
            // used. That is why the words "Attention! Lost data: " stay unmarked in the expected
            // label.
            if (QLatin1String(context) != QLatin1String(Nuvel::Document::FileFormat::kLostFeaturesContext))
                return QString();
            return QStringLiteral("<%1|%2>").arg(QString::fromUtf8(source), QString::fromUtf8(comment));
        }
        // The base class counts as empty when no catalogue file was loaded, and installTranslator
        // reports failure for an empty translator.
        bool isEmpty() const override { return false; }
    } marking;
    ASSERT_TRUE(QCoreApplication::installTranslator(&marking));
    NuvelFileDialog& d = Dialog();
    d.show();
    auto* label = d.findChild<QLabel*>(QStringLiteral("labelAttention"));
    int all = 0;
    QStringList names;
    // Each bit is shown alone first. Meanwhile `all` collects the bits and `names` the marked
    // names in list order, for the combined check after the loop.
    for (const auto& row : Nuvel::Document::FileFormat::kLostFeatureTexts) {
        SCOPED_TRACE(row.words);
        const QString name = QStringLiteral("<%1|%2>").arg(QString::fromUtf8(row.shortName.text),
                                                           QString::fromUtf8(row.shortName.comment));
        d.OnAttention(row.bit);
        EXPECT_EQ(label->text().toStdString(), (QStringLiteral("Attention! Lost data: ") + name).toStdString());
        all |= row.bit;
        names << name;
    }
    d.OnAttention(all);
    EXPECT_EQ(label->text().toStdString(),
              (QStringLiteral("Attention! Lost data: ") + names.join(QStringLiteral(", "))).toStdString());
    // The translator works for the whole application, and other tests expect the untranslated
    // keys.
    QCoreApplication::removeTranslator(&marking);
    d.hide();
}

TEST_F(WindowFixture, HistoryBackForwardAndABranch)
{
    for (const char* n : {"A", "B", "C", "D"})
        MakeDir(QString::fromLatin1(n));
    NuvelFileDialog& d = Dialog();
    auto* back = d.findChild<QToolButton*>(QStringLiteral("backButton"));
    auto* forward = d.findChild<QToolButton*>(QStringLiteral("forwardButton"));
    // Visits A, B and C, so the history holds three entries with C as the current one. Two steps
    // back lead to A, the first entry, where Back has nowhere left to go.
    for (const char* n : {"A", "B", "C"})
        Show(Path(QString::fromLatin1(n)), 0);
    back->click();
    back->click();
    EXPECT_EQ(Model().rootPath(), Path("A"));
    EXPECT_TRUE(forward->isEnabled());
    EXPECT_FALSE(back->isEnabled());
    forward->click();
    EXPECT_EQ(Model().rootPath(), Path("B"));
    back->click();
    // The position is A again, with B and C ahead of it. Entering D from here drops both, which
    // leaves A and D with position 1 and nothing to go forward to.
    Show(Path("D"), 0);
    EXPECT_FALSE(forward->isEnabled());
    EXPECT_EQ(d.NavigationHistory(), QStringList({Path("A"), Path("D")}));
    EXPECT_EQ(d.HistoryLocation(), 1);
}

TEST_F(WindowFixture, ParentButtonBackspaceAndTheRoot)
{
    MakeDir("A/B");
    NuvelFileDialog& d = Dialog();
    Show(Path("A/B"), 0);
    // Created after Show, so it counts just the steps that follow.
    QSignalSpy entered(&d, &NuvelFileDialog::directoryEntered);
    QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    // The return value tells the calling view whether the dialog used the key. Backspace is used
    // and goes to the parent folder.
    EXPECT_TRUE(d.itemViewKeyboardEvent(&backspace));
    EXPECT_EQ(Model().rootPath(), Path("A"));
    ASSERT_EQ(entered.count(), 1);
    EXPECT_EQ(entered.at(0).at(0).toString(), Path("A"));

    // Neither setDirectory nor the parent button at "/" reports directoryEntered: the count stays
    // at the 1 that Backspace caused.
    d.setDirectory(QStringLiteral("/"));
    d.findChild<QToolButton*>(QStringLiteral("toParentButton"))->click();
    EXPECT_EQ(Model().rootPath(), QStringLiteral("/"));
    EXPECT_EQ(entered.count(), 1);

    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    EXPECT_FALSE(d.itemViewKeyboardEvent(&other));
}

TEST_F(WindowFixture, DefaultSuffixOnlyForNamesWithoutADot)
{
    MakeDir("folder");
    NuvelFileDialog& d = Dialog();
    Show(root, 1);
    // The suffix is given without its dot; typedFiles puts the dot in.
    d.setDefaultSuffix(QStringLiteral("png"));
    struct Case {
        const char* typed;
        QString expected;
    };
    // A name without a dot gets the suffix and the current folder in front: "photo" becomes
    // "photo.png" under `root`. Any dot in the name prevents the suffix, even one that starts no
    // known type, as in "my.photo". "folder" has no dot either but is an existing folder, so it
    // stays. An absolute path keeps its own folder and still gets the suffix.
    const Case cases[] = {{"photo", Path("photo.png")},
                          {"photo.jpg", Path("photo.jpg")},
                          {"my.photo", Path("my.photo")},
                          {"folder", Path("folder")},
                          {"/abs/name", QStringLiteral("/abs/name.png")}};
    for (const Case& c : cases) {
        d.lineEdit()->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(d.typedFiles(), QStringList(c.expected)) << c.typed;
    }
}

TEST_F(WindowFixture, QuotedNamesSelectBothAndSelectionWritesQuotes)
{
    MakeFile("a.png");
    MakeFile("b.png");
    MakeFile("c.png");
    NuvelFileDialog& d = Dialog();
    d.setFileMode(QFileDialog::ExistingFiles);
    Show(root, 3);
    // Several names in the line are each put in quotes and separated by a space; selectedFiles
    // returns them as full paths in the order typed.
    d.lineEdit()->setText(QStringLiteral("\"a.png\" \"b.png\""));
    EXPECT_EQ(d.selectedFiles(), QStringList({Path("a.png"), Path("b.png")}));

    // Line and selection are emptied so that the second half starts without the names of the
    // first. The dialog is shown and the line loses the focus, so the selection arrives as from a
    // click in the view and not while a name is being typed.
    d.lineEdit()->clear();
    Selection()->clearSelection();
    d.show();
    d.lineEdit()->clearFocus();
    SelectPaths({Path("b.png"), Path("c.png")});
    // Two files are written with quotes, a single one without, which is the same form the line
    // accepts when typed.
    EXPECT_EQ(d.lineEdit()->text(), QStringLiteral("\"b.png\" \"c.png\""));
    Selection()->clearSelection();
    SelectPaths({Path("a.png")});
    EXPECT_EQ(d.lineEdit()->text(), QStringLiteral("a.png"));
    d.hide();
}

TEST_F(WindowFixture, OkButtonRules)
{
    MakeFile("a.png");
    MakeDir("sub");
    NuvelFileDialog& d = Dialog();
    d.setFileMode(QFileDialog::ExistingFile);
    Show(root, 2);
    struct Case {
        const char* text;
        bool enabled;
    };
    // In the mode for one existing file, a missing name disables the button. Folders and ".." keep
    // it enabled, because accepting them enters the folder instead of choosing a file. "//server"
    // is let through although nothing of that name is in the tree.
    const Case cases[] = {{"a.png", true}, {"missing.png", false}, {"sub", true}, {"..", true}, {"//server", true}};
    for (const Case& c : cases) {
        // Without the line's focus an earlier selection stays: start afresh.
        Selection()->clearSelection();
        d.lineEdit()->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(OkButton()->isEnabled(), c.enabled) << c.text;
    }
    // When saving, the file need not exist, so a new name is enough to enable the button.
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setFileMode(QFileDialog::AnyFile);
    d.lineEdit()->setText(QStringLiteral("new.png"));
    EXPECT_TRUE(OkButton()->isEnabled());
    // The limit depends on the folder's file system, so it is asked for and not written as a
    // number. Where no positive value comes back, the length checks are left out. With a limit of
    // 255, for example, 256 letters are typed, and the message has to contain "256".
    const int limit = NuvelFileDialog::maxNameLength(root);
    if (limit > 0) {
        d.lineEdit()->setText(QString(limit + 1, QLatin1Char('x')));
        EXPECT_FALSE(OkButton()->isEnabled());
        EXPECT_TRUE(OkButton()->toolTip().contains(QStringLiteral("is too long"))) << OkButton()->toolTip().toStdString();
        QSignalSpy selected(&d, &NuvelFileDialog::filesSelected);
        {
            // Accept says why, never nothing at all.
            MessageBoxAnswer ok(QMessageBox::Ok);
            d.accept();
            EXPECT_TRUE(ok.seen);
            EXPECT_TRUE(ok.text.contains(QStringLiteral("is too long"))) << ok.text.toStdString();
            EXPECT_TRUE(ok.text.contains(QString::number(limit + 1))) << ok.text.toStdString();
        }
        // A refused name must not reach the caller, even though accept() was called.
        EXPECT_EQ(selected.count(), 0);
    }
}

TEST_F(WindowFixture, SaveModeAsksBeforeReplacing)
{
    MakeFile("a.png");
    NuvelFileDialog& d = Dialog();
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setFileMode(QFileDialog::AnyFile);
    Show(root, 1);
    QSignalSpy selected(&d, &NuvelFileDialog::fileSelected);

    d.lineEdit()->setText(QStringLiteral("a.png"));
    {
        // The No answer comes first, because it must leave the dialog as it was: no signal, no
        // accepted result, and the same typed name ready for the next accept().
        MessageBoxAnswer no(QMessageBox::No);
        d.accept();
        EXPECT_TRUE(no.seen);
        EXPECT_TRUE(no.text.contains(QStringLiteral("a.png")));
    }
    EXPECT_EQ(selected.count(), 0);
    EXPECT_NE(d.result(), QDialog::Accepted);
    {
        MessageBoxAnswer yes(QMessageBox::Yes);
        d.accept();
        EXPECT_TRUE(yes.seen);
    }
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).toString(), Path("a.png"));
    EXPECT_EQ(d.result(), QDialog::Accepted);

    // The result is set back to 0, since the Accepted of the previous round would make the check
    // below pass by itself. No answer is prepared here: should a question appear, accept() would
    // not return.
    d.setConfirmOverwrite(false);
    d.setResult(0);
    d.accept();
    EXPECT_EQ(selected.count(), 2);
    EXPECT_EQ(d.result(), QDialog::Accepted);

    // A new name closes without a question.
    d.setConfirmOverwrite(true);
    Selection()->clearSelection();
    d.setDefaultSuffix(QStringLiteral("png"));
    d.lineEdit()->setText(QStringLiteral("new"));
    d.accept();
    EXPECT_EQ(selected.last().at(0).toString(), Path("new.png"));
}

// A save with a rule for the name written (a suffix added to any name):
// the question before replacing is about the file the rule makes, and that
// is the file chosen; the name typed is never asked about.
TEST_F(WindowFixture, SaveModeAsksAboutTheNameItsRuleMakes)
{
    MakeFile("photo.png");
    NuvelFileDialog& d = Dialog();
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setFileMode(QFileDialog::AnyFile);
    d.setDefaultSuffix(QStringLiteral("corvanta"));
    // The rule leaves names alone that already end in ".corvanta", so applying it twice gives the
    // same result as once. "photo.png" has a dot and therefore gets no default suffix; the added
    // ending can come from the rule alone.
    d.setSaveNameRule([](const QString& name) {
        return name.endsWith(QLatin1String(".corvanta")) ? name : name + QStringLiteral(".corvanta");
    });
    Show(root, 1);
    QSignalSpy selected(&d, &NuvelFileDialog::fileSelected);
    // photo.png exists, photo.png.corvanta does not: chosen without a question.
    d.lineEdit()->setText(QStringLiteral("photo.png"));
    {
        // A question would hold accept() until answered: one shown is
        // answered No after a while and kept.
        auto asked = std::make_shared<QString>();
        // The text is held by a shared pointer that the callback copies, so it stays valid
        // whenever the timer fires. The 300 ms are shorter than the Settle of 500 ms below, which
        // means the callback has run before `asked` is checked, also when accept() returned at
        // once.
        QTimer::singleShot(300, [asked] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) {
                    *asked = b->text();
                    b->button(QMessageBox::No)->click();
                }
        });
        d.accept();
        Settle(500);
        EXPECT_TRUE(asked->isEmpty()) << asked->toStdString();
    }
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).toString(), Path("photo.png.corvanta"));
    // With photo.png.corvanta there, the question names it.
    MakeFile("photo.png.corvanta");
    // Only the file made by the rule exists in addition now; the typed name in the line is
    // unchanged. The question must therefore begin with "photo.png.corvanta".
    d.setResult(0);
    {
        MessageBoxAnswer no(QMessageBox::No);
        d.accept();
        EXPECT_TRUE(no.seen);
        EXPECT_TRUE(no.text.startsWith(QStringLiteral("photo.png.corvanta already exists."))) << no.text.toStdString();
    }
    EXPECT_EQ(selected.count(), 1);
    {
        MessageBoxAnswer yes(QMessageBox::Yes);
        d.accept();
        EXPECT_TRUE(yes.seen);
    }
    ASSERT_EQ(selected.count(), 2);
    EXPECT_EQ(selected.at(1).at(0).toString(), Path("photo.png.corvanta"));
    d.setSaveNameRule(NuvelFileDialog::SaveNameRule());
}

TEST_F(WindowFixture, OpenModesEnterFoldersAndReportMissingFiles)
{
    MakeFile("a.png");
    MakeDir("sub");
    NuvelFileDialog& d = Dialog();
    d.setFileMode(QFileDialog::ExistingFile);
    Show(root, 2);
    d.lineEdit()->setText(QStringLiteral("sub"));
    // Accepting a folder's name in a file mode moves into that folder, empties the line and leaves
    // the dialog open.
    d.accept();
    EXPECT_EQ(Model().rootPath(), Path("sub"));
    EXPECT_TRUE(d.lineEdit()->text().isEmpty());
    EXPECT_NE(d.result(), QDialog::Accepted);

    Show(root, 2);
    d.setFileMode(QFileDialog::ExistingFiles);
    QSignalSpy selected(&d, &NuvelFileDialog::filesSelected);
    // A name that is listed is selected and wins over the typed list, so
    // the missing names come without a listed one.
    Selection()->clearSelection();
    d.lineEdit()->setText(QStringLiteral("\"gone.png\" \"lost.png\""));
    {
        MessageBoxAnswer ok(QMessageBox::Ok);
        d.accept();
        EXPECT_TRUE(ok.seen);
        // Two names are missing, but the message begins with the first of them, and nothing is
        // handed to the caller.
        EXPECT_TRUE(ok.text.startsWith(QStringLiteral("gone.png\nFile not found.")));
    }
    EXPECT_EQ(selected.count(), 0);

    d.lineEdit()->setText(QStringLiteral("a.png"));
    d.accept();
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).toStringList(), QStringList(Path("a.png")));
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST_F(WindowFixture, DotDotGoesUpAndStaysSelected)
{
    MakeDir("A");
    NuvelFileDialog& d = Dialog();
    d.setFileMode(QFileDialog::ExistingFile);
    Show(Path("A"), 0);
    // Accepting ".." goes to the parent and leaves the two dots in the line, selected: a further
    // accept goes up again, and typing replaces them.
    d.lineEdit()->setText(QStringLiteral(".."));
    EXPECT_TRUE(OkButton()->isEnabled());
    d.accept();
    EXPECT_EQ(Model().rootPath(), root);
    EXPECT_EQ(d.lineEdit()->selectedText(), QStringLiteral(".."));
}

TEST_F(WindowFixture, FolderModeTakesAnEnvironmentVariable)
{
    MakeDir("target");
    // The variable holds a full path, and the typed "$" form is resolved when the dialog is
    // accepted, so folder mode finishes with a folder although no entry has the typed name.
    qputenv("FDWIN_TEST_FOLDER", QFile::encodeName(Path("target")));
    NuvelFileDialog& d = Dialog();
    d.setFileMode(QFileDialog::Directory);
    Show(root, 1);
    QSignalSpy selected(&d, &NuvelFileDialog::filesSelected);
    d.lineEdit()->setText(QStringLiteral("$FDWIN_TEST_FOLDER"));
    d.accept();
    EXPECT_EQ(selected.count(), 1);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    qunsetenv("FDWIN_TEST_FOLDER");
    // The variable is already removed here, so it has no value to give. A lone "$" names no
    // variable and comes back unchanged.
    EXPECT_EQ(NuvelFileDialog::getEnvironmentVariable(QStringLiteral("$FDWIN_TEST_FOLDER")), QString());
    EXPECT_EQ(NuvelFileDialog::getEnvironmentVariable(QStringLiteral("$")), QStringLiteral("$"));
}

TEST_F(WindowFixture, SelectFileOfAMissingPathChangesFolder)
{
    MakeDir("A");
    NuvelFileDialog& d = Dialog();
    // The file doesn't exist but its folder does: the model moves to the folder, and the bare file
    // name goes into the line. An empty path, tried next, leaves the line as it is.
    d.selectFile(Path("A/none.png"));
    EXPECT_EQ(Model().rootPath(), Path("A"));
    EXPECT_EQ(d.lineEdit()->text(), QStringLiteral("none.png"));
    d.selectFile(QString());
    EXPECT_EQ(d.lineEdit()->text(), QStringLiteral("none.png"));
}

TEST_F(WindowFixture, EscapeEndsTheRunWithoutAPath)
{
    NuvelFileDialog& d = Dialog();
    QSignalSpy selected(&d, &NuvelFileDialog::filesSelected);
    // exec() blocks, so the key has to be scheduled before it. It is sent to the list view
    // although the dialog starts in thumbnail mode, which shows that Escape works from a view that
    // isn't the current page.
    QTimer::singleShot(50, [&d] {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(d.findChild<QAbstractItemView*>(QStringLiteral("listView")), &escape);
    });
    EXPECT_EQ(d.exec(), 0);
    EXPECT_EQ(selected.count(), 0);

    // Escape in the line reaches the dialog, which closes.
    d.show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(d.lineEdit(), &escape);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Rejected);
    // An ordinary key is accepted by the line itself and doesn't travel on to the dialog as Escape
    // does.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(d.lineEdit(), &enter);
    EXPECT_TRUE(enter.isAccepted());
}

// ---------------------------------------------------------------- filters

TEST(FileDialogFilters, FilterListsAndPatterns)
{
    using namespace Nuvel::Document::FileFormat;
    // The patterns are taken from between the brackets and split at spaces. A filter without
    // brackets is taken as a pattern itself, so "*.tif" comes back unchanged.
    EXPECT_EQ(qt_clean_filter_list(QStringLiteral("Joint Photographic Experts Group (*.jpg *.jpeg)")),
              QStringList({QStringLiteral("*.jpg"), QStringLiteral("*.jpeg")}));
    EXPECT_EQ(qt_clean_filter_list(QStringLiteral("*.tif")), QStringList(QStringLiteral("*.tif")));
    EXPECT_EQ(qt_strip_filters({QStringLiteral("Joint Photographic Experts Group (*.jpg *.jpeg)"),
                                QStringLiteral("*.tif")}),
              QStringList({QStringLiteral("Joint Photographic Experts Group"), QStringLiteral("*.tif")}));
    EXPECT_EQ(qt_make_filter_list(QStringLiteral("Portable Network Graphics (*.png);;Windows Bitmap (*.bmp)")),
              QStringList({QStringLiteral("Portable Network Graphics (*.png)"), QStringLiteral("Windows Bitmap (*.bmp)")}));
    // A line break separates filters too when the text has no ";;".
    EXPECT_EQ(qt_make_filter_list(QStringLiteral("A (*.a)\nB (*.b)")),
              QStringList({QStringLiteral("A (*.a)"), QStringLiteral("B (*.b)")}));
    // Two separators in a row keep the empty entry between them, so the positions of later filters
    // don't shift; a null text, in contrast, gives no entries at all.
    EXPECT_EQ(qt_make_filter_list(QStringLiteral("A;;;;B")),
              QStringList({QStringLiteral("A"), QString(), QStringLiteral("B")}));
    EXPECT_TRUE(qt_make_filter_list(QString()).isEmpty());
}

TEST_F(WindowFixture, NameFiltersReachTheComboAndTheModel)
{
    NuvelFileDialog& d = Dialog();
    auto* combo = d.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    // The doubled space after "Joint" is intended: the combo has to show it as one.
    const QStringList filters = {QStringLiteral("Joint  Photographic Experts Group (*.jpg *.jpeg)"),
                                 QStringLiteral("Portable Network Graphics (*.png)")};
    d.setNameFilters(filters);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("Joint Photographic Experts Group (*.jpg *.jpeg)"));
    // The first filter takes effect at once, without a choice by the user, and only its patterns
    // reach the model.
    EXPECT_EQ(Model().nameFilters(), QStringList({QStringLiteral("*.jpg"), QStringLiteral("*.jpeg")}));
    // With details hidden the combo shows the names without brackets, yet selectNameFilter is
    // still called with the full text and has to find entry 1.
    d.setOption(NuvelFileDialog::HideNameFilterDetails);
    EXPECT_EQ(combo->itemText(1), QStringLiteral("Portable Network Graphics"));
    d.selectNameFilter(QStringLiteral("Portable Network Graphics (*.png)"));
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(Model().nameFilters(), QStringList(QStringLiteral("*.png")));
}

TEST_F(WindowFixture, SaveModeFilterChangesTheSuffix)
{
    NuvelFileDialog& d = Dialog();
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setNameFilters({QStringLiteral("Joint Photographic Experts Group (*.jpg *.jpeg)"),
                      QStringLiteral("Portable Network Graphics (*.png)")});
    auto* combo = d.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    QSignalSpy filterSpy(&d, &NuvelFileDialog::filterSelected);
    struct Case {
        const char* before;
        const char* after;
    };
    // Only the part after the last dot is exchanged, so "a.b.jpg" becomes "a.b.png". A name
    // without a suffix stays without one.
    const Case cases[] = {{"photo.jpg", "photo.png"}, {"photo", "photo"}, {"a.b.jpg", "a.b.png"}};
    for (const Case& c : cases) {
        d.lineEdit()->setText(QString::fromLatin1(c.before));
        combo->setCurrentIndex(1);
        // setCurrentIndex alone doesn't emit these two signals; Qt sends them when a user picks an
        // entry. The test sends them itself, which also makes the second and third round count as
        // a choice although index 1 is already current.
        emit combo->activated(1);
        emit combo->textActivated(combo->itemText(1));
        EXPECT_EQ(d.lineEdit()->text(), QString::fromLatin1(c.after));
    }
    EXPECT_EQ(filterSpy.count(), 3);
    EXPECT_EQ(filterSpy.at(0).at(0).toString(), QStringLiteral("Portable Network Graphics (*.png)"));
}

// ---------------------------------------------------------------- sorting

TEST_F(WindowFixture, SortMenuAndHeaderFollowEachOther)
{
    NuvelFileDialog& d = Dialog();
    QHeaderView* header = d.findChild<QTreeView*>(QStringLiteral("treeView"))->header();
    const QList<QAction*> actions = d.SortMenu()->actions();
    // The column actions come first, each at the index of its column. The last two entries are
    // ascending and descending, and `size() - 2` and `last()` rely on that. A new dialog sorts by
    // column 0, ascending.
    ASSERT_EQ(actions.size(), NuvelFileSystemModel::ColumnCount + 3);
    EXPECT_TRUE(actions.at(0)->isChecked());
    EXPECT_TRUE(actions.at(actions.size() - 2)->isChecked());

    actions.at(1)->trigger();
    EXPECT_EQ(header->sortIndicatorSection(), 1);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    // Changing the order keeps the column, and header and model both have to follow the menu.
    actions.last()->trigger();
    EXPECT_EQ(header->sortIndicatorSection(), 1);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_EQ(Model().SortColumn(), 1);
    EXPECT_EQ(Model().SortOrder(), Qt::DescendingOrder);

    // The opposite way: a change in the header has to move the check marks in the menu.
    header->setSortIndicator(3, Qt::AscendingOrder);
    EXPECT_TRUE(actions.at(3)->isChecked());
    EXPECT_FALSE(actions.at(1)->isChecked());
    EXPECT_TRUE(actions.at(actions.size() - 2)->isChecked());
}

TEST_F(WindowFixture, HeaderActionsHideColumns)
{
    NuvelFileDialog& d = Dialog();
    QHeaderView* header = d.findChild<QTreeView*>(QStringLiteral("treeView"))->header();
    const QList<QAction*> actions = header->actions();
    // One action fewer than there are columns, since column 0, the first, has none and can't be
    // hidden. Action i therefore belongs to column i + 1.
    ASSERT_EQ(actions.size(), NuvelFileSystemModel::ColumnCount - 1);
    actions.at(1)->trigger(); // column 2 off
    EXPECT_TRUE(header->isSectionHidden(2));
    EXPECT_FALSE(header->isSectionHidden(0));
    actions.at(1)->trigger();
    EXPECT_FALSE(header->isSectionHidden(2));
}

// ---------------------------------------------------------------- file operations

TEST_F(WindowFixture, ContextMenuOverEmptySpaceAndOverAnItem)
{
    MakeFile("a.png");
    NuvelFileDialog& d = Dialog();
    d.setViewMode(NuvelFileDialog::List);
    d.show();
    Show(root, 1);
    // A point outside the viewport hits no item, so the menu offers just the two actions that
    // concern the folder as a whole.
    const QList<QAction*> empty = d.contextMenuActions(QPoint(-10, -10));
    EXPECT_EQ(empty, QList<QAction*>({d.ShowHiddenAction(), d.NewFolderAction()}));

    // The item's rectangle is known only once the view is shown and has its rows, hence show() and
    // Show() before this.
    const QRect item = d.currentView()->visualRect(Model().index(Path("a.png")));
    const QList<QAction*> over = d.contextMenuActions(item.center());
    ASSERT_EQ(over.size(), 5);
    EXPECT_EQ(over.at(0), d.RenameAction());
    EXPECT_TRUE(d.RenameAction()->isEnabled());
    EXPECT_TRUE(d.DeleteAction()->isEnabled());
    d.hide();
}

TEST_F(WindowFixture, DeleteGoesToTheTrashOnlyAfterConfirmation)
{
    MakeDir("folder/inner");
    MakeFile("folder/inner/x.png");
    MakeFile("a.png");
    NuvelFileDialog& d = Dialog();
    Show(root, 2);
    QStringList asked;
    bool answer = false;
    // Replaces the question to the user. `asked` and `answer` are captured by reference, so the
    // test reads what was asked and changes the reply later without setting the hook again.
    d.confirmDelete = [&](const QStringList& names) {
        asked = names;
        return answer;
    };
    SelectPaths({Path("folder")});
    // trigger() does nothing on a disabled action, and here no context menu was opened that could
    // have enabled it.
    d.DeleteAction()->setEnabled(true);
    d.DeleteAction()->trigger();
    EXPECT_EQ(asked, QStringList(QStringLiteral("folder")));
    EXPECT_TRUE(QFileInfo::exists(Path("folder/inner/x.png")));

    answer = true;
    d.DeleteAction()->trigger();
    EXPECT_FALSE(QFileInfo::exists(Path("folder")));
    // The trash lies under XDG_DATA_HOME, which the fixture points into `home`. Finding the
    // innermost file there shows that the folder moved with its whole contents.
    EXPECT_TRUE(QFileInfo::exists(home.path() + QStringLiteral("/data/Trash/files/folder/inner/x.png")));

    // Read-only: nothing is asked, nothing goes.
    asked.clear();
    // The model learns of the removal through events, so the row count lags behind the disk.
    ASSERT_TRUE(WaitUntil([&] { return Model().rowCount(Model().index(root)) == 1; }));
    SelectPaths({Path("a.png")});
    d.setOption(NuvelFileDialog::ReadOnly);
    d.DeleteAction()->trigger();
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(Path("a.png")));
}

// Answers every modal message box with `button` (the active modal widget,
// shown or not) and keeps their texts.
class ModalBoxAnswer {
public:
    // Unlike MessageBoxAnswer it goes on after the first box, so a test can count how many
    // questions came. It works as long as it lives: the timer is a member and stops with it.
    explicit ModalBoxAnswer(QMessageBox::StandardButton button) : m_button(button)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // A box can still be the active modal widget at the next tick after its click. Without
            // this list it would be answered again and its text counted twice.
            if (!box || m_answered.contains(box))
                return;
            // Noted before the click, as the click may run further code while this function hasn't
            // returned. A QPointer turns null when its box is deleted, so a new box at the same
            // address is not mistaken for an old one.
            m_answered << box;
            texts << box->text();
            // A box without the wanted button is rejected, so that it can't hold the test for
            // ever.
            if (QAbstractButton* b = box->button(m_button))
                b->click();
            else
                box->reject();
        });
        m_timer.start(20);
    }
    QStringList texts;

private:
    QMessageBox::StandardButton m_button;
    QTimer m_timer;
    QList<QPointer<QMessageBox>> m_answered;
};

// Delete on a volume whose trash may not be used (a planted link in place
// of .Trash-<uid>): the dialog asks to delete for good, and only Yes does;
// an entry that cannot go is reported, never silently kept.
TEST_F(WindowFixture, DeleteOnAVolumeWithoutATrashAsksToDeleteForGood)
{
    using namespace Nuvel::Document::FileFormat;
    // The volume source is shared by the whole process; it is kept here and set back at the end
    // for the tests that follow.
    const VolumeSource saved = CurrentVolumeSource();
    VolumeSource fake = saved;
    fake.mountTable = home.path() + QStringLiteral("/mountinfo");
    {
        QFile table(fake.mountTable);
        ASSERT_TRUE(table.open(QIODevice::WriteOnly));
        // Two lines in the layout of Linux's mountinfo: mount id, parent id, device numbers, root,
        // mount point and options, then after the dash the file system, device and its options.
        // The second line makes the test's folder a volume of its own (id 30 under 21), so its
        // trash would be `.Trash-<uid>` at its top.
        table.write("21 1 8:1 / / rw - ext4 /dev/sda1 rw\n30 21 8:17 / " + QFile::encodeName(root) +
                    " rw - vfat /dev/sdb1 rw\n");
    }
    SetVolumeSource(fake);
    const QString elsewhere = home.path() + QStringLiteral("/elsewhere");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(QFile::link(elsewhere, Path(QStringLiteral(".Trash-%1").arg(::getuid()))));
    MakeFile("a.png");
    MakeFile("b.png");
    MakeFile("c.png");
    NuvelFileDialog& d = Dialog();
    // The usual question is answered Yes throughout, so any box that appears is the second
    // question, about deleting for good.
    d.confirmDelete = [](const QStringList&) { return true; };
    // The link made above starts with a dot and is hidden, so three rows and not four are
    // expected.
    Show(root, 3);

    struct Row {
        const char* name;
        QMessageBox::StandardButton answer;
        bool stays;
    };
    for (const Row& r : {Row{"a.png", QMessageBox::No, true}, Row{"b.png", QMessageBox::Yes, false}}) {
        SCOPED_TRACE(r.name);
        ModalBoxAnswer user(r.answer);
        Selection()->clearSelection();
        SelectPaths({Path(QString::fromLatin1(r.name))});
        d.DeleteAction()->setEnabled(true);
        d.DeleteAction()->trigger();
        // Exactly one box: the question alone, with no error message after either answer.
        ASSERT_EQ(user.texts.size(), 1) << user.texts.join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(user.texts.first().contains(QStringLiteral("cannot be moved to the trash")))
            << user.texts.first().toStdString();
        EXPECT_EQ(QFileInfo::exists(Path(QString::fromLatin1(r.name))), r.stays);
    }
    // Nothing went through the planted link.
    EXPECT_TRUE(QDir(elsewhere).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).isEmpty());

    // Gone behind the dialog's back: the failure is shown.
    {
        ModalBoxAnswer user(QMessageBox::Ok);
        Selection()->clearSelection();
        SelectPaths({Path("c.png")});
        // Removed after the selection and without running the event loop in between, so the model
        // still lists the file when the action is triggered.
        ASSERT_TRUE(QFile::remove(Path("c.png")));
        d.DeleteAction()->setEnabled(true);
        d.DeleteAction()->trigger();
        ASSERT_EQ(user.texts.size(), 1);
        EXPECT_TRUE(user.texts.first().contains(QStringLiteral("'c.png' was not moved to the trash")))
            << user.texts.first().toStdString();
    }
    SetVolumeSource(saved);
}

TEST_F(WindowFixture, NewFoldersAreNumberedAndOpenForRenaming)
{
    NuvelFileDialog& d = Dialog();
    d.setViewMode(NuvelFileDialog::List);
    d.show();
    Show(root, 0);
    // The first name has no number, the second ends in 2 with no space before it: "New Folder",
    // then "New Folder2".
    d.NewFolderAction()->trigger();
    EXPECT_TRUE(QFileInfo(Path("New Folder")).isDir());
    d.NewFolderAction()->trigger();
    EXPECT_TRUE(QFileInfo(Path("New Folder2")).isDir());
    // Renaming in place opens a line edit inside the view's viewport; finding one shows that the
    // editor is open, and the new folder is the one selected.
    EXPECT_NE(d.currentView()->viewport()->findChild<QLineEdit*>(), nullptr);
    EXPECT_EQ(d.selectedFiles(), QStringList(Path("New Folder2")));
    d.hide();
}

TEST_F(WindowFixture, ShowHiddenTogglesDotFiles)
{
    MakeFile(".hidden");
    MakeFile("shown");
    NuvelFileDialog& d = Dialog();
    Show(root, 1);
    d.ShowHiddenAction()->trigger();
    EXPECT_TRUE(d.filter() & QDir::Hidden);
    // The filter changes at once, but the rows follow through events, so both counts are waited
    // for.
    ASSERT_TRUE(WaitUntil([&] { return Model().rowCount(Model().index(root)) == 2; }));
    d.ShowHiddenAction()->trigger();
    EXPECT_FALSE(d.filter() & QDir::Hidden);
    EXPECT_TRUE(WaitUntil([&] { return Model().rowCount(Model().index(root)) == 1; }));
}

// ---------------------------------------------------------------- state and look-in box

TEST_F(WindowFixture, StateRoundTripsThroughItsBlob)
{
    MakeDir("A");
    MakeDir("B");
    QByteArray blob;
    {
        // The reference lives in a block of its own because the dialog is destroyed at its end;
        // the second dialog gets a new one.
        NuvelFileDialog& d = Dialog();
        Show(Path("A"), 0);
        Show(Path("B"), 0);
        d.setViewMode(NuvelFileDialog::Detail);
        d.header()->SetValue(160);
        d.setSidebarUrls({QUrl::fromLocalFile(Path("A"))});
        d.setHistory({Path("A")});
        // setHistory was given A alone, and the current folder B is added at the end. The restored
        // dialog has to report the same two.
        EXPECT_EQ(d.history(), QStringList({Path("A"), Path("B")}));
        blob = d.saveState();
        dialog.reset();
    }
    NuvelFileDialog::setLastVisitedDirectory(QString());
    NuvelFileDialog& d = Dialog();
    EXPECT_TRUE(d.restoreState(blob));
    EXPECT_EQ(d.viewMode(), NuvelFileDialog::Detail);
    EXPECT_EQ(d.ThumbnailSize(), 160);
    EXPECT_EQ(Model().rootPath(), Path("B"));
    EXPECT_TRUE(d.sidebarUrls().contains(QUrl::fromLocalFile(Path("A"))));
    EXPECT_EQ(d.history(), QStringList({Path("A"), Path("B")}));
    // Data that isn't a saved state is refused with false.
    EXPECT_FALSE(d.restoreState(QByteArray("junk")));
}

TEST_F(WindowFixture, TheDestructorStoresTheStateForTheNextDialog)
{
    MakeDir("A");
    Dialog().setViewMode(NuvelFileDialog::List);
    // Destroying the dialog is what writes the state; nothing else is called to save it. The next
    // dialog reads it from the test's own settings folder.
    dialog.reset();
    NuvelFileDialog& d = Dialog();
    EXPECT_EQ(d.viewMode(), NuvelFileDialog::List);
}

TEST_F(WindowFixture, LookInPopupListsParentsRootAndRecentPlaces)
{
    MakeDir("a/b/c");
    NuvelFileDialog& d = Dialog();
    Show(Path("a/b/c"), 0);
    auto* combo = d.findChild<Nuvel::Document::FileFormat::FileDialogComboBox*>(QStringLiteral("lookInCombo"));
    // "x" is in the history twice and must appear once. The folder itself is made before the popup
    // opens, which is when the list is read.
    d.setHistory({Path("x"), Path("a"), Path("x")});
    MakeDir("x");
    combo->showPopup();
    QStringList paths;
    int recent = -1;
    for (int i = 0; i < combo->count(); ++i) {
        // The address of an entry is kept under this role. Entries run from the current folder
        // through its parents, then other places, then the "Recent Places" heading with the recent
        // folders after it.
        const QUrl url = combo->itemData(i, Qt::UserRole + 1).toUrl();
        if (combo->itemText(i) == QStringLiteral("Recent Places"))
            recent = i;
        paths.append(url.toLocalFile());
    }
    // Only a lower bound: how many parents follow depends on where the temporary folder lies.
    ASSERT_GE(paths.size(), 4);
    EXPECT_EQ(paths.mid(0, 3), QStringList({Path("a/b/c"), Path("a/b"), Path("a")}));
    ASSERT_GT(recent, 0);
    // The heading is an entry of the list but not enabled, so it can't be chosen as a folder.
    EXPECT_FALSE(combo->model()->flags(combo->model()->index(recent, 0)) & Qt::ItemIsEnabled);
    EXPECT_EQ(paths.mid(recent + 1), QStringList({Path("a"), Path("x")}));
    combo->hidePopup();
}

namespace {

// The places list and its names, in order.
QStringList PlaceNames(NuvelFileDialog& d)
{
    QStringList names;
    auto* places = d.findChild<QListView*>(QStringLiteral("sidebar"));
    // Without a sidebar the loop doesn't run, and the list stays empty.
    for (int row = 0; places && row < places->model()->rowCount(); ++row)
        names << places->model()->index(row, 0).data().toString();
    return names;
}

} // namespace

// The places begin with the computer's disk "/" and the mounted volumes,
// then the user's own folders; a click on the disk shows "/", and the
// look-in box names it.
TEST_F(WindowFixture, PlacesShowTheComputersDiskAndTheMountedVolumes)
{
    using namespace Nuvel::Document::FileFormat;
    const VolumeSource saved = CurrentVolumeSource();
    VolumeSource fake = saved;
    fake.mountTable = home.path() + QStringLiteral("/mountinfo");
    fake.roots = QStringList{root};
    fake.labelFolder.clear();
    MakeDir("STICK");
    {
        QFile table(fake.mountTable);
        ASSERT_TRUE(table.open(QIODevice::WriteOnly));
        // The second line mounts STICK, which lies inside the test's folder, as a volume. The
        // table gives no label for it, and the name expected in the places is that of its folder.
        table.write("21 1 8:1 / / rw - ext4 /dev/sda1 rw\n30 21 8:17 / " + QFile::encodeName(Path("STICK")) +
                    " rw - vfat /dev/sdb1 rw\n");
    }
    // Set before the first Dialog() call, so the places are built from this table and not from the
    // machine's real volumes.
    SetVolumeSource(fake);
    NuvelFileDialog& d = Dialog();
    Show(root, 1);
    d.show();
    Settle(50);
    const QList<QUrl> places = d.sidebarUrls();
    ASSERT_GE(places.size(), 3) << PlaceNames(d).join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(places.at(0), QUrl::fromLocalFile(QStringLiteral("/")));
    EXPECT_EQ(places.at(1), QUrl::fromLocalFile(Path("STICK")));
    EXPECT_EQ(places.at(2), QUrl::fromLocalFile(QDir::homePath()));
    const QStringList names = PlaceNames(d);
    ASSERT_GE(names.size(), 2);
    EXPECT_EQ(names.at(0), QStringLiteral("/"));
    EXPECT_EQ(names.at(1), QStringLiteral("STICK"));

    // A click on the computer's disk, as a user goes there.
    auto* list = d.findChild<QListView*>(QStringLiteral("sidebar"));
    ASSERT_TRUE(list);
    const QRect row = list->visualRect(list->model()->index(0, 0));
    // An empty rectangle would mean the row isn't laid out, and the click below would miss it.
    ASSERT_FALSE(row.isEmpty());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    ASSERT_TRUE(WaitUntil([&] { return Model().rootPath() == QLatin1String("/"); })) << Model().rootPath().toStdString();
    Settle(50);
    auto* lookIn = d.findChild<QComboBox*>(QStringLiteral("lookInCombo"));
    ASSERT_TRUE(lookIn);
    EXPECT_EQ(lookIn->currentText().toStdString(), "/");
    // Its list names the disk too.
    lookIn->showPopup();
    QStringList entries;
    for (int i = 0; i < lookIn->count(); ++i)
        entries << lookIn->itemText(i);
    lookIn->hidePopup();
    EXPECT_TRUE(entries.contains(QStringLiteral("/"))) << entries.join(QStringLiteral(", ")).toStdString();
    // A picture to look at: FILEDIALOG_PLACES_SHOT=FILE.png.
    const QByteArray shot = qgetenv("FILEDIALOG_PLACES_SHOT");
    if (!shot.isEmpty())
        d.grab().save(QFile::decodeName(shot));
    // Saved without the disk and the volume, which come back by themselves.
    d.reject();
    dialog.reset();
    NuvelFileDialog& again = Dialog();
    // The disk is added by each new dialog. Were it saved along with the user's places, it would
    // appear twice here.
    EXPECT_EQ(again.sidebarUrls().count(QUrl::fromLocalFile(QStringLiteral("/"))), 1);
    EXPECT_EQ(again.sidebarUrls().value(0), QUrl::fromLocalFile(QStringLiteral("/")));
    SetVolumeSource(saved);
}

// The places are as wide as their longest name, so that none is cut (the
// home folder "winuser" showed as "winu" when the computer's "/" set the
// width), also under a splitter layout saved narrower.
TEST_F(WindowFixture, PlacesAreWideEnoughForEveryName)
{
    using namespace Nuvel::Document::FileFormat;
    const VolumeSource saved = CurrentVolumeSource();
    VolumeSource fake = saved;
    fake.mountTable = home.path() + QStringLiteral("/mountinfo");
    fake.roots = QStringList{root};
    fake.labelFolder.clear();
    {
        QFile table(fake.mountTable);
        ASSERT_TRUE(table.open(QIODevice::WriteOnly));
        table.write("21 1 8:1 / / rw - ext4 /dev/sda1 rw\n");
    }
    SetVolumeSource(fake);
    // The made-up home lies in `home` and not in `root`, because Show(root, 0) expects an empty
    // tree.
    const QString user = home.path() + QStringLiteral("/winuser");
    ASSERT_TRUE(QDir().mkpath(user + QStringLiteral("/Documents")));
    ASSERT_TRUE(QDir().mkpath(user + QStringLiteral("/Pictures")));
    const QByteArray savedHome = qgetenv("HOME");
    // QDir::homePath() reads HOME on Unix, so it has to change before the dialog builds its
    // places. It is set back at the end, since it holds for the whole process.
    qputenv("HOME", QFile::encodeName(user));
    NuvelFileDialog& d = Dialog();
    Show(root, 0);
    d.resize(640, 420);
    d.show();
    Settle(100);
    auto* list = d.findChild<QListView*>(QStringLiteral("sidebar"));
    ASSERT_TRUE(list);
    const QStringList names = PlaceNames(d);
    EXPECT_TRUE(names.contains(QStringLiteral("winuser"))) << names.join(QStringLiteral(", ")).toStdString();
    for (int i = 0; i < list->model()->rowCount(); ++i) {
        const QModelIndex index = list->model()->index(i, 0);
        // A row is shown whole when the width it asks for fits into the viewport; the viewport is
        // measured, not the list, because frame and scroll bar take away space.
        EXPECT_LE(list->sizeHintForIndex(index).width(), list->viewport()->width())
            << index.data().toString().toStdString() << " is cut";
    }
    const QByteArray shot = qgetenv("FILEDIALOG_PLACES_SCREENSHOT_OUT");
    if (!shot.isEmpty())
        d.grab().save(QString::fromLocal8Bit(shot));

    // A layout saved with the places narrower keeps them whole.
    auto* splitter = d.findChild<QSplitter*>(QStringLiteral("splitter"));
    ASSERT_TRUE(splitter);
    // Asks for far less than the names need, 20 pixels, as a saved layout might. The list has to
    // keep the width of its longest name all the same.
    splitter->setSizes({20, 600});
    Settle(50);
    for (int i = 0; i < list->model()->rowCount(); ++i)
        EXPECT_LE(list->sizeHintForIndex(list->model()->index(i, 0)).width(), list->viewport()->width());
    d.hide();
    qputenv("HOME", savedHome);
    SetVolumeSource(saved);
}
