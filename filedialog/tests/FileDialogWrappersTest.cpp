// The open and save wrappers of the image file framework: where they start,
// their filters, and whole runs through the format manager with the
// program's own dialog played by keyboard and mouse (a name typed, a type
// picked, the options panel opened, accepted or cancelled).

#include "filedialog/FileDialogs.h"
#include "filedialog/LoadFileDialog.h"
#include "filedialog/NuvelFileDialog.h"
#include "filedialog/SaveFileDialog.h"

#include "document/fileformat/FileDialogHooks.h"
#include "document/fileformat/FileFormatManager.h"
#include "document/fileformat/tests/FakeFormat.h"

#include "FileDialogTestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

using namespace Nuvel::Document::FileFormat;
using namespace FileDialogTest;

namespace {

// Plays the user on the shared dialog: each step runs once, in order, on
// the next time the dialog is shown modally.
class DialogPlayer {
public:
    using Step = std::function<void(NuvelFileDialog*)>;
    // The player has to exist before the call that opens the dialog, because that call blocks in
    // the dialog's own event loop. The timer fires inside that loop, and this is how a step gets
    // to run while the test itself is still waiting for the call to return.
    explicit DialogPlayer(std::initializer_list<Step> steps) : m_steps(steps)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start(10);
    }
    // A leftover step means the dialog was shown fewer times than the test planned. A non-fatal
    // check is used because ASSERT macros cannot be used in a destructor. Several tests keep the
    // player in an inner block, so this check runs and the polling stops before the results are
    // looked at.
    ~DialogPlayer() { EXPECT_TRUE(m_steps.empty()) << m_steps.size() << " steps never ran"; }

private:
    void poll()
    {
        // Anything else that is modal, or no modal window at all, gives null here, and the poll
        // simply tries again at the next tick.
        auto* dialog = qobject_cast<NuvelFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || m_busy)
            return;
        // Seeing the same dialog again means its step has returned but the dialog has not closed
        // yet. At one tick every 10 ms, more than 500 such polls is roughly five seconds.
        // Rejecting then lets the blocked call return, so a step that ended early, say through a
        // failed ASSERT, cannot hang the run.
        if (dialog == m_last) {
            // A step that left the dialog open for long did not finish it.
            if (++m_waited > 500) {
                ADD_FAILURE() << "the dialog stayed open after a step";
                dialog->reject();
            }
            return;
        }
        m_waited = 0;
        // A dialog with no step left would wait for a user forever, so it is reported as a failure
        // and rejected to let the caller go on.
        if (m_steps.empty()) {
            ADD_FAILURE() << "the dialog was shown once more";
            dialog->reject();
            return;
        }
        // Set before the step runs, so that later polls see this dialog as already played and do
        // not hand it the next step.
        m_last = dialog;
        QObject::connect(dialog, &QDialog::finished, &m_timer, [this] { m_last = nullptr; },
                         Qt::UniqueConnection);
        // The step is copied out because pop_front destroys the stored one. It leaves the queue
        // before it runs, so the destructor counts only steps that never started.
        const Step step = m_steps.front();
        m_steps.pop_front();
        // Steps wait with WaitUntil and Settle while the timer goes on ticking. This flag makes
        // such nested polls return at once, so the waiting counter does not grow while a step is
        // still at work.
        m_busy = true;
        step(dialog);
        m_busy = false;
    }

    std::deque<Step> m_steps;
    QTimer m_timer;
    // Only compared with the active dialog, never dereferenced.
    NuvelFileDialog* m_last = nullptr;
    bool m_busy = false;
    int m_waited = 0;
};

QLineEdit* NameEditOfWrapper(NuvelFileDialog* d) { return d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }
QComboBox* TypeComboOfWrapper(NuvelFileDialog* d) { return d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")); }

// The same dialog class serves opening and saving, so the button to press depends on the accept
// mode the wrapper has set.
QPushButton* AcceptButtonOfWrapper(NuvelFileDialog* d)
{
    auto* box = d->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    return box->button(d->acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save : QDialogButtonBox::Open);
}

// Presses the accept button once the dialog allows it (the folder may still
// be listing).
void AcceptWrapper(NuvelFileDialog* d)
{
    // A mouse click on a disabled button does nothing, so clicking too early would leave the
    // dialog open until the player gives up on it.
    EXPECT_TRUE(WaitUntil([d] { return AcceptButtonOfWrapper(d)->isEnabled(); }));
    QTest::mouseClick(AcceptButtonOfWrapper(d), Qt::LeftButton);
}

// Waits until the dialog lists `rows` entries in `folder`.
void WaitForListingInWrapper(NuvelFileDialog* d, const QString& folder, int rows)
{
    NuvelFileSystemModel* model = d->fileSystemModel();
    // The count is of the rows the model shows under the current type filter, not of the files on
    // disk. A folder with a picture, a subfolder and a text file has 2 rows under the image types
    // and 3 under all files.
    EXPECT_TRUE(WaitUntil([&] { return model->rowCount(model->index(folder)) == rows; }));
    Settle(20);
}

void TypeNameInWrapper(NuvelFileDialog* d, const QString& text)
{
    // Typing goes to the focused line, as a user's keys would.
    QApplication::setActiveWindow(d);
    QLineEdit* edit = NameEditOfWrapper(d);
    // A widget gets the keyboard focus only while its window is active, which is why the dialog is
    // activated first. The focus check makes a failure show up here and not later as a wrong file
    // name.
    edit->setFocus();
    EXPECT_TRUE(edit->hasFocus());
    edit->selectAll();
    QTest::keyClicks(edit, text); // the first key replaces the old name
    Settle(20);
}

// Walks the type box with the arrow keys until it shows `text`.
void PickTypeInWrapper(NuvelFileDialog* d, const QString& text)
{
    QComboBox* combo = TypeComboOfWrapper(d);
    combo->setFocus();
    const int wanted = combo->findText(text);
    // findText gives -1 for a missing entry. Without this stop the second loop would press Up
    // forever, since the index of a filled box stays at 0 at the top. The ASSERT leaves only this
    // helper, and the calling step goes on.
    ASSERT_GE(wanted, 0) << text.toStdString();
    while (combo->currentIndex() < wanted)
        QTest::keyClick(combo, Qt::Key_Down);
    while (combo->currentIndex() > wanted)
        QTest::keyClick(combo, Qt::Key_Up);
}

// The options panel that sits in the dialog, if any.
QWidget* ShownPanelOfWrapper(NuvelFileDialog* d, const char* className)
{
    // The class name in the meta object includes its namespace, so only the end is compared. The
    // search goes through all descendants and does not ask whether they are visible: null means
    // the panel is out of the dialog's widget tree, not just hidden.
    for (QWidget* w : d->findChildren<QWidget*>())
        if (QString::fromLatin1(w->metaObject()->className()).endsWith(QLatin1String(className)))
            return w;
    return nullptr;
}

// Gives each test two temporary folders: `tree` holds the files to open and save, `home` stands
// for the user's account with its data, settings and documents. Paths and settings are redirected
// into `home`, so the tests do not depend on the real account's preferences.
class FileDialogWrappers : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tree.isValid());
        ASSERT_TRUE(home.isValid());
        // qgetenv returns an empty array both for an unset and for an empty variable, so TearDown
        // treats the two alike and unsets it.
        savedData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + QStringLiteral("/data")));
        // setPath affects only QSettings objects created afterwards, so it has to come before the
        // first use of UseSystemDialog or of a dialog that reads the switch.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home.path() + QStringLiteral("/config"));
        documents = home.path() + QStringLiteral("/Documents");
        ASSERT_TRUE(QDir().mkpath(documents));
        FileDialogSettings settings;
        // The lambda reads `documents` when it is called, not now. A test can therefore change the
        // folder after SetUp and the next dialog sees the new value.
        settings.documentsFolder = [this] { return documents; };
        InstallFileDialogs(settings);
        // The canonical path has symbolic links resolved. Expected paths are compared as text, so
        // a temporary folder reached through a link would otherwise differ from what the dialogs
        // report.
        root = QDir(tree.path()).canonicalPath();
    }
    void TearDown() override
    {
        // The installed settings hold a lambda bound to this fixture, so the hooks are emptied
        // before the fixture is destroyed.
        SetFileDialogHooks(FileDialogHooks());
        // The path is process-wide and `home` is deleted along with the fixture, so it must not
        // stay in force for later tests.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QDir::homePath() + QStringLiteral("/.config"));
        if (savedData.isEmpty())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", savedData);
    }
    // Takes effect for dialogs built afterwards, so the tests call it before they construct a
    // wrapper.
    void UseSystemDialog(bool on)
    {
        QSettings(QSettings::UserScope, QStringLiteral("NUVEL"), QString())
            .setValue(QStringLiteral("SystemFileDialog"), on);
    }
    QString Path(const QString& name) const { return root + QLatin1Char('/') + name; }

    QTemporaryDir tree;
    QTemporaryDir home;
    QString root;
    QString documents;
    QByteArray savedData;
};

} // namespace

TEST_F(FileDialogWrappers, OpenStartsWhereThePathSays)
{
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("sub"))));
    WritePng(Path(QStringLiteral("a.png")), 4, 4);
    struct Row {
        const char* path; // relative to the tree; "" empty
        bool system;
        QString directory;
        QString name;
    };
    // The two dialogs take their start differently. For "a.png" the program's own dialog gets the
    // folder and the name apart, while the system dialog gets the whole path as its directory and
    // no name. A path whose folder does not exist falls back to the documents folder in both.
    // "sub" selects the folder inside its parent, whereas "sub/" starts within it.
    const Row rows[] = {
        {"", false, documents, QString()},
        {"missing/x.png", false, documents, QString()},
        {"a.png", false, root, QStringLiteral("a.png")},
        {"sub", false, root, QStringLiteral("sub")},
        {"", true, documents, QString()},
        {"missing/x.png", true, documents, QString()},
        {"a.png", true, Path(QStringLiteral("a.png")), QString()},
        // A picture built into the program is no place on disk.
        {":/images/nuvel-logo.png", false, documents, QString()},
        {":/images/nuvel-logo.png", true, documents, QString()},
        // A folder with no name selects nothing.
        {"sub/", false, Path(QStringLiteral("sub")), QString()},
    };
    FileFormatManager manager;
    for (const Row& r : rows) {
        UseSystemDialog(r.system);
        // A path starting with a colon names a built-in resource and is passed as it stands. Other
        // texts are put under the tree, keeping a trailing slash, and the empty one stays empty so
        // that the wrapper sees no path at all.
        const QString path = *r.path == ':' ? QString::fromLatin1(r.path)
                             : *r.path      ? Path(QString::fromLatin1(r.path))
                                            : QString();
        LoadFileDialog open(nullptr, &manager, path, true);
        EXPECT_EQ(open.UsesSystemDialog(), r.system);
        EXPECT_EQ(open.Directory(), r.directory) << r.path << " system " << r.system;
        EXPECT_EQ(open.FileName(), r.name) << r.path << " system " << r.system;
    }
    UseSystemDialog(false);
}

// Without a documents folder (a fresh account, root) the open dialog starts
// in the home folder, never at a folder it cannot show.
TEST_F(FileDialogWrappers, OpenWithoutADocumentsFolderStartsAtHome)
{
    // This folder is deliberately never created; the documents callback now names a place that
    // does not exist.
    documents = home.path() + QStringLiteral("/NoDocuments");
    FileFormatManager manager;
    for (bool system : {false, true}) {
        UseSystemDialog(system);
        LoadFileDialog open(nullptr, &manager, QString(), true);
        EXPECT_EQ(open.Directory(), QDir::homePath()) << "system " << system;
        // A built-in picture would normally lead to the documents folder, so it must take the same
        // second fallback to the home folder.
        LoadFileDialog logo(nullptr, &manager, QStringLiteral(":/images/nuvel-logo.png"), true);
        EXPECT_EQ(logo.Directory(), QDir::homePath()) << "system " << system;
        EXPECT_TRUE(logo.FileName().isEmpty());
    }
    UseSystemDialog(false);
}

// The image well's built-in picture as the start: the dialog opens in the
// documents folder with no name filled in and that folder in the "In Folder"
// box (named from the root), lists only the chosen types, and names each
// place once, never as a second "/".
TEST_F(FileDialogWrappers, OpenOfABuiltInPictureStartsInTheDocumentsFolderListingOnlyTheTypes)
{
    WritePng(documents + QStringLiteral("/photo.png"), 4, 4);
    ASSERT_TRUE(QDir(documents).mkdir(QStringLiteral("album")));
    {
        QFile notes(documents + QStringLiteral("/SOURCES.md"));
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        notes.write("# where the photos come from\n");
    }
    FileFormatManager manager;
    PixelPlane plane;
    Nuvel::Document::shared_ptr<Nuvel::Document::MetaData> metadata;
    // The step captures the locals by reference and runs only during the LoadPlaneWithDialog call
    // at the end. The player is declared after them, so it is destroyed first.
    DialogPlayer user({[&](NuvelFileDialog* d) {
        EXPECT_TRUE(NameEditOfWrapper(d)->text().isEmpty());
        auto* lookIn = d->findChild<QComboBox*>(QStringLiteral("lookInCombo"));
        ASSERT_TRUE(lookIn);
        EXPECT_TRUE(WaitUntil([&] { return lookIn->currentText() == documents; }))
            << lookIn->currentText().toStdString();
        EXPECT_TRUE(lookIn->currentText().startsWith(QLatin1Char('/')));
        EXPECT_TRUE(TypeComboOfWrapper(d)->currentText().startsWith(QStringLiteral("Image types (")));
        // Under the image types: the folder and the photo, not the notes.
        WaitForListingInWrapper(d, documents, 2);
        NuvelFileSystemModel* model = d->fileSystemModel();
        const QModelIndex folder = model->index(documents);
        QStringList names;
        for (int row = 0; row < model->rowCount(folder); ++row)
            names << model->index(row, 0, folder).data().toString();
        names.sort();
        EXPECT_EQ(names, (QStringList{QStringLiteral("album"), QStringLiteral("photo.png")}));
        // Switching the filter must bring in SOURCES.md, raising the count from 2 to 3. This shows
        // that the notes were filtered out before and not simply missing.
        PickTypeInWrapper(d, QStringLiteral("All files (*)"));
        WaitForListingInWrapper(d, documents, 3);
        // Each place once, by its own name.
        auto* places = d->findChild<QListView*>(QStringLiteral("sidebar"));
        ASSERT_TRUE(places);
        QStringList shown;
        for (int row = 0; row < places->model()->rowCount(); ++row)
            shown << places->model()->index(row, 0).data().toString();
        EXPECT_FALSE(shown.isEmpty());
        // removeDuplicates returns how many entries it dropped, so 0 means that each name was
        // there once.
        EXPECT_EQ(shown.removeDuplicates(), 0) << shown.join(QStringLiteral(", ")).toStdString();
        EXPECT_LE(shown.count(QStringLiteral("/")), 1);
        for (const QString& name : shown)
            EXPECT_FALSE(name.isEmpty());
        d->reject();
    }});
    EXPECT_FALSE(manager.LoadPlaneWithDialog(nullptr, QStringLiteral(":/images/nuvel-logo.png"), plane, metadata,
                                             nullptr, nullptr));
}

TEST_F(FileDialogWrappers, OpenFiltersNameEveryFormatThenAllFiles)
{
    TestFormats::TestManager four;
    four.addImageFormats();
    // The expected list has no trace of this format, neither as an entry of its own nor as a
    // pattern among the image types.
    four.AddFormat(new TestFormats::FakeFormat("RAW!", "raw", "Raw data", ftPNG, 1));
    EXPECT_EQ(LoadFileDialog::NameFilters(four),
        QStringList({QStringLiteral("Image types (*.png *.bmp *.jpg *.jpeg *.tif *.tiff)"),
                     QStringLiteral("Portable Network Graphics (*.png)"), QStringLiteral("Windows Bitmap (*.bmp)"),
                     QStringLiteral("Joint Photographic Experts Group (*.jpg *.jpeg)"),
                     QStringLiteral("Tagged Image File Format (*.tif *.tiff)"), QStringLiteral("All files (*)")}));
    TestFormats::TestManager one;
    one.AddFormat(new TestFormats::FakeFormat("PNG!", "png", "Portable Network Graphics (*.png)", ftPNG, 7));
    // With a single format there is no combined "Image types" entry, which would only repeat the
    // same pattern.
    EXPECT_EQ(LoadFileDialog::NameFilters(one),
        QStringList({QStringLiteral("Portable Network Graphics (*.png)"), QStringLiteral("All files (*)")}));
    // The system dialog takes the same list as one text.
    UseSystemDialog(true);
    LoadFileDialog open(nullptr, &one, QString(), true);
    // Two semicolons are Qt's separator between filters in one string.
    EXPECT_EQ(open.FilterText(), QStringLiteral("Portable Network Graphics (*.png);;All files (*)"));
    UseSystemDialog(false);
}

TEST_F(FileDialogWrappers, OpenThroughTheManagerWithATypedName)
{
    // The two pictures differ in size, so the 6 by 5 plane at the end proves that the typed b.png
    // was loaded and not the preselected a.png.
    WritePng(Path(QStringLiteral("a.png")), 4, 4);
    WritePng(Path(QStringLiteral("b.png")), 6, 5);
    FileFormatManager manager;
    PixelPlane plane;
    Nuvel::Document::shared_ptr<Nuvel::Document::MetaData> metadata;
    {
        DialogPlayer user({[&](NuvelFileDialog* d) {
            // The start file is selected, the image types come first.
            EXPECT_EQ(NameEditOfWrapper(d)->text(), QStringLiteral("a.png"));
            EXPECT_EQ(d->fileMode(), QFileDialog::ExistingFile);
            EXPECT_TRUE(TypeComboOfWrapper(d)->itemText(0).startsWith(QStringLiteral("Image types (")));
            EXPECT_EQ(TypeComboOfWrapper(d)->itemText(TypeComboOfWrapper(d)->count() - 1), QStringLiteral("All files (*)"));
            EXPECT_FALSE(d->buttonOptions()->isVisible());
            WaitForListingInWrapper(d, root, 2);
            TypeNameInWrapper(d, QStringLiteral("b.png"));
            AcceptWrapper(d);
        }});
        ASSERT_TRUE(manager.LoadPlaneWithDialog(nullptr, Path(QStringLiteral("a.png")), plane, metadata, nullptr, nullptr));
    }
    EXPECT_EQ(plane.width(), 6);
    EXPECT_EQ(plane.height(), 5);
    EXPECT_EQ(manager.LastLoadedPath(), Path(QStringLiteral("b.png")));

    // Several files at once; the dialog was set up afresh.
    {
        DialogPlayer user({[&](NuvelFileDialog* d) {
            EXPECT_EQ(d->fileMode(), QFileDialog::ExistingFiles);
            WaitForListingInWrapper(d, root, 2);
            // Quotes around each name let a single line carry two files. Return is pressed in the
            // name line this time, so the keyboard way of accepting is covered too.
            TypeNameInWrapper(d, QStringLiteral("\"a.png\" \"b.png\""));
            EXPECT_TRUE(WaitUntil([d] { return AcceptButtonOfWrapper(d)->isEnabled(); }));
            QTest::keyClick(NameEditOfWrapper(d), Qt::Key_Return);
        }});
        QStringList chosen = manager.GetOpenFileNames(nullptr, Path(QStringLiteral("b.png")), false);
        // Sorted because the order of the returned files is not part of what is checked.
        chosen.sort();
        EXPECT_EQ(chosen, QStringList({Path(QStringLiteral("a.png")), Path(QStringLiteral("b.png"))}));
    }

    // Cancel.
    {
        DialogPlayer user({[](NuvelFileDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }});
        EXPECT_FALSE(manager.LoadPlaneWithDialog(nullptr, root, plane, metadata, nullptr, nullptr));
        EXPECT_EQ(manager.LastErrorText(), QStringLiteral("Canceled by user"));
    }
}

TEST_F(FileDialogWrappers, SaveThroughTheManagerWithTheChosenFormatsPanel)
{
    FileFormatManager manager;
    PixelPlane plane(Nuvel::DataStorage::ChannelSet::standardChannels(Nuvel::DataStorage::csRGB, false), Nuvel::DataStorage::ChannelType_u8,
                     Nuvel::ISize(8, 6), ProfilePtr());
    Nuvel::Document::shared_ptr<Nuvel::Document::MetaData> metadata(new Nuvel::Document::MetaData);
    const QString png = QStringLiteral("Portable Network Graphics (*.png)");
    const QString jpeg = QStringLiteral("Joint Photographic Experts Group (*.jpg *.jpeg)");
    SaveOptionsPtr options;
    {
        DialogPlayer user({[&](NuvelFileDialog* d) {
            // The format of the proposed name comes first, its name selected.
            EXPECT_EQ(TypeComboOfWrapper(d)->itemText(0), png);
            EXPECT_EQ(NameEditOfWrapper(d)->text(), QStringLiteral("photo.png"));
            QToolButton* button = d->buttonOptions();
            EXPECT_TRUE(button->isVisible());
            EXPECT_EQ(d->defaultSuffix(), QStringLiteral("png"));

            // Another type: its options, its suffix, still no panel.
            PickTypeInWrapper(d, jpeg);
            // The type change has to reach the suffix and the name before they are read: the name
            // photo.png becomes photo.jpg, with the stem kept.
            Settle(50);
            EXPECT_EQ(d->defaultSuffix(), QStringLiteral("jpg"));
            EXPECT_EQ(NameEditOfWrapper(d)->text(), QStringLiteral("photo.jpg"));
            EXPECT_EQ(ShownPanelOfWrapper(d, "SaveOptionsJpeg"), nullptr);

            // The button shows and hides the panel, whatever it reports.
            const int height = d->height();
            QTest::mouseClick(button, Qt::LeftButton);
            Settle(50);
            QWidget* panel = ShownPanelOfWrapper(d, "SaveOptionsJpeg");
            // The checks below use the panel pointer, so a null one must end the step here.
            ASSERT_NE(panel, nullptr);
            EXPECT_TRUE(panel->isVisible());
            EXPECT_EQ(button->text(), QStringLiteral("Hide Options"));
            EXPECT_EQ(button->arrowType(), Qt::UpArrow);
            EXPECT_GT(d->height(), height);
            const int shownHeight = d->height();
            QTest::mouseClick(button, Qt::LeftButton);
            Settle(50);
            EXPECT_EQ(ShownPanelOfWrapper(d, "SaveOptionsJpeg"), nullptr);
            EXPECT_EQ(button->text(), QStringLiteral("Show Options"));
            EXPECT_EQ(button->arrowType(), Qt::DownArrow);
            EXPECT_LT(d->height(), shownHeight);
            // The panel is opened a third time so that the dialog is accepted with it showing. The
            // checks after the run need a panel that had to be taken out of the dialog.
            QTest::mouseClick(button, Qt::LeftButton);
            Settle(50);
            EXPECT_NE(ShownPanelOfWrapper(d, "SaveOptionsJpeg"), nullptr);
            // A picture of the dialog with the panel, to look at (filedialog/README.md).
            const QString shot = qEnvironmentVariable("FILEDIALOG_SAVE_SCREENSHOT_OUT");
            // Without the environment variable no picture is taken, so an ordinary run writes no
            // extra file.
            if (!shot.isEmpty()) {
                EXPECT_TRUE(d->grab().save(shot));
            }

            TypeNameInWrapper(d, QStringLiteral("portrait"));
            AcceptWrapper(d);
        }});
        options = manager.GetSaveOptions(static_cast<QWidget*>(nullptr), Path(QStringLiteral("photo.png")), plane, metadata);
    }
    ASSERT_TRUE(options);
    // The typed "portrait" has no extension. The chosen type's suffix jpg is added to it, and the
    // codec has to agree with that choice although the proposed name was a PNG.
    EXPECT_EQ(options->fileName, Path(QStringLiteral("portrait.jpg")));
    EXPECT_EQ(QString::fromLatin1(options->codec->Extension()), QStringLiteral("jpg"));
    EXPECT_EQ(options->device, nullptr);
    EXPECT_TRUE(manager.LastErrorText().isEmpty());
    // The panel left the shared dialog when it closed; the options keep it.
    EXPECT_EQ(ShownPanelOfWrapper(GetFileDialog(nullptr), "SaveOptionsJpeg"), nullptr);
    // A widget is deleted along with its parent, so the panel must have no parent if it is to
    // outlive the dialog that showed it.
    ASSERT_TRUE(options->panel);
    EXPECT_EQ(options->panel->parentWidget(), nullptr);
    EXPECT_TRUE(manager.Save(options, nullptr));
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("portrait.jpg"))));

    // Cancel: no options, the reason in the manager.
    {
        DialogPlayer user({[](NuvelFileDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }});
        EXPECT_FALSE(manager.GetSaveOptions(static_cast<QWidget*>(nullptr), Path(QStringLiteral("photo.png")), plane, metadata));
        EXPECT_EQ(manager.LastErrorText(), QStringLiteral("Canceled by user"));
    }
}

TEST_F(FileDialogWrappers, SaveFiltersKeepFormatsThatCanSaveThisSize)
{
    struct Row {
        int side;
        QString filters;
    };
    // The limits are 100 for A and 8 for C. A side of 4 fits both, 16 is too large for C, and 200
    // is too large for either, which leaves an empty filter text.
    const Row rows[] = {
        {4, QStringLiteral("A (*.a);;C (*.c)")},
        {16, QStringLiteral("A (*.a)")},
        {200, QString()},
    };
    TestFormats::TestManager manager;
    // Kept in a variable because it is also passed to each dialog below as the starting format.
    auto* a = new TestFormats::FakeFormat("AAA!", "a", "A (*.a)", ftPNG, 1, 100);
    manager.AddFormat(a);
    manager.AddFormat(new TestFormats::FakeFormat("BBB!", "b", "B (*.b)", ftBMP, 2)); // cannot save
    manager.AddFormat(new TestFormats::FakeFormat("CCC!", "c", "C (*.c)", ftJPEG, 1, 8));
    // The filter text and path are read from a wrapper that is built but not shown, so no player
    // is needed.
    UseSystemDialog(true);
    for (const Row& r : rows) {
        PixelPlane plane(Nuvel::DataStorage::ChannelSet::standardChannels(Nuvel::DataStorage::csRGB, false),
                         Nuvel::DataStorage::ChannelType_u8, Nuvel::ISize(r.side, 2), ProfilePtr());
        SaveFileDialog save(nullptr, &manager, a, root, QStringLiteral("name.c"), plane, Nuvel::Document::shared_ptr<Nuvel::Document::MetaData>(new Nuvel::Document::MetaData));
        EXPECT_EQ(save.FilterText(), r.filters) << r.side;
        // The proposed name takes the starting format's extension.
        EXPECT_EQ(save.Path(), Path(QStringLiteral("name.a")));
    }
    UseSystemDialog(false);
}

TEST_F(FileDialogWrappers, SaveNameWithoutAFormatsSuffixUsesTheFirstFormatThatCan)
{
    TestFormats::TestManager manager;
    manager.addImageFormats();
    PixelPlane plane(Nuvel::DataStorage::ChannelSet::standardChannels(Nuvel::DataStorage::csRGB, false), Nuvel::DataStorage::ChannelType_u8,
                     Nuvel::ISize(4, 4), ProfilePtr());
    SaveOptionsPtr options;
    {
        DialogPlayer user({[&](NuvelFileDialog* d) {
            // With no default suffix set, the typed text alone decides the extension.
            d->setDefaultSuffix(QString());
            TypeNameInWrapper(d, QStringLiteral("picture.xyz"));
            AcceptWrapper(d);
        }});
        options = manager.GetSaveOptions(static_cast<QWidget*>(nullptr), Path(QStringLiteral("picture.bmp")), plane, Nuvel::Document::shared_ptr<Nuvel::Document::MetaData>(new Nuvel::Document::MetaData));
    }
    // None of the image formats uses xyz as an extension, yet options must still come back instead
    // of a refusal.
    ASSERT_TRUE(options);
    // The name is kept exactly as typed; the format that was picked does not add or replace an
    // extension.
    EXPECT_EQ(options->fileName, Path(QStringLiteral("picture.xyz")));
}
