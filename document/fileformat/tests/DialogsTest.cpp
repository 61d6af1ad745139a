// The open and save dialogs and the manager's entries through them. The
// dialogs run modal; a poller on the event loop finds the open dialog and
// plays the user (chooses files, switches the type, accepts or cancels).

#include "FakeFormat.h"

#include "document/fileformat/dialogs/PlainLoadFileDialog.h"
#include "document/fileformat/dialogs/PlainSaveFileDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

using namespace TestFormats;

namespace {

// Plays the user: each step runs once on the next modal dialog of type T
// that is open. Steps left over when the object dies are a failure.
template <typename T> class User {
public:
    using Step = std::function<void(T*)>;
    // The object must be a named local that lives while the modal call runs: the call blocks the
    // test, and the timer then fires from the dialog's own event loop. Steps are consumed in the
    // order given, one for each showing of a dialog.
    explicit User(std::initializer_list<Step> steps) : m_steps(steps)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start(5);
    }
    ~User() { EXPECT_TRUE(m_steps.empty()) << m_steps.size() << " dialog steps never ran"; }
    // Counts the showings that were given a step; an unexpected dialog is rejected without being
    // counted.
    int seen() const { return m_seen; }

private:
    // Runs every 5 ms and mostly finds nothing to do. A modal window of another type fails the
    // cast and is left alone, so it has to be closed by other means or the test keeps waiting.
    void poll()
    {
        T* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || dialog == m_last)
            return;
        // Rejecting matters as much as the failure: with no step left nobody would close the
        // dialog, and its modal loop would never return to the test.
        if (m_steps.empty()) {
            ADD_FAILURE() << "an unexpected dialog";
            dialog->reject();
            return;
        }
        // The same dialog object may be shown again: wait until it was
        // closed once before it counts as new.
        m_last = dialog;
        // The timer is the context object, so the connection ends with this User even if the
        // dialog lives longer. A closed dialog is hidden, so clearing the pointer does not make
        // poll() take it again before it is shown anew.
        QObject::connect(dialog, &QDialog::finished, &m_timer, [this] { m_last = nullptr; });
        ++m_seen;
        // The step is copied out and removed before it runs. If it enters an event loop of its
        // own, poll() can be called again inside it and must not find the same step at the front.
        Step step = m_steps.front();
        m_steps.pop_front();
        step(dialog);
    }

    std::deque<Step> m_steps;
    QTimer m_timer;
    // Becomes null by itself when the dialog is deleted, so a later dialog created at the same
    // address is not mistaken for the one already served.
    QPointer<T> m_last;
    int m_seen = 0;
};

// The file is closed when f goes out of scope, so the data is on disk when the function returns. A
// failed ASSERT leaves this helper only; the calling test goes on.
void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// QFileDialog keeps its accept() protected; the dialog's own runs.
void accept(QDialog* d) { d->accept(); }

// Types a name as the user would. The dialog leaves the typed name alone
// while its editor has focus, and when the editor gets it depends on when
// the window is activated: take it first.
void typeDialogName(QFileDialog* d, const QString& name)
{
    if (QWidget* focus = QApplication::focusWidget())
        focus->clearFocus();
    d->selectFile(name);
}

// The names are captured by value because the step runs later, from the timer. Several files are
// passed in one string with each name in quotes, as in "a.png" "b.png".
auto choose(const QString& files)
{
    return [files](PlainLoadFileDialog* d) {
        typeDialogName(d, files);
        accept(d);
    };
}
// Takes the common base class, so the same step fits a User of the open dialog and one of the save
// dialog.
auto cancel() { return [](QFileDialog* d) { d->reject(); }; }

// Gives each test a fresh folder with two files that the test manager's formats can load and one,
// with the content FAIL, whose load ends in a read error. The manager is new as well, so its last
// path, last error and load counts start clean.
class OpenDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        manager.addImageFormats();
        a = dir.filePath("a.png");
        b = dir.filePath("b.png");
        bad = dir.filePath("bad.png");
        writeFile(a, "PNG!abcd");
        writeFile(b, "PNG!efgh");
        writeFile(bad, "FAIL");
    }
    QTemporaryDir dir;
    TestManager manager;
    QString a, b, bad;
};

// ---------------------------------------------------------------- open dialog

TEST_F(OpenDialog, SingleAndMultipleModes)
{
    const struct {
        bool single;
        const char* title;
        QFileDialog::FileMode mode;
    } cases[] = {{true, "Select file to open", QFileDialog::ExistingFile},
                 {false, "Select one or more files to open", QFileDialog::ExistingFiles}};
    for (const auto& c : cases) {
        PlainLoadFileDialog dialog(nullptr, &manager, dir.path(), c.single);
        EXPECT_EQ(dialog.windowTitle(), QString::fromLatin1(c.title));
        EXPECT_EQ(dialog.fileMode(), c.mode);
        // The steps depend on this: they look for a Qt widget and type into it, which a dialog
        // drawn by the platform would not offer.
        EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_TRUE(dialog.FileNames().isEmpty());
    }
}

// The first filter joins the patterns of the image formats, so that one choice shows all of them;
// the formats' own filters are in the list too. The size is asserted first because first() needs a
// list that is not empty.
TEST_F(OpenDialog, FiltersComeFromTheManager)
{
    PlainLoadFileDialog dialog(nullptr, &manager, a, true);
    const QStringList filters = dialog.nameFilters();
    ASSERT_GE(filters.size(), 6);
    EXPECT_TRUE(filters.first().contains("*.png *.bmp *.jpg *.jpeg *.tif *.tiff")) << filters.first().toStdString();
    EXPECT_TRUE(filters.contains("Joint Photographic Experts Group (*.jpg *.jpeg)"));
    EXPECT_TRUE(filters.contains("Tagged Image File Format (*.tif *.tiff)"));
    // A start file shows its folder.
    EXPECT_EQ(dialog.directory().absolutePath(), QDir(dir.path()).absolutePath());
}

TEST_F(OpenDialog, ChosenFilesAreAbsolutePaths)
{
    {
        // Each block ends its User before the next one starts. Otherwise two timers would compete
        // for the same dialog, and a step left over would be reported too late.
        User<PlainLoadFileDialog> user{choose("a.png")};
        EXPECT_EQ(manager.GetOpenFileNames(nullptr, dir.path(), true), QStringList{a});
    }
    {
        User<PlainLoadFileDialog> user{choose("\"a.png\" \"b.png\"")};
        QStringList files = manager.GetOpenFileNames(nullptr, dir.path(), false);
        // Sorted because the test does not depend on the order in which the dialog returns several
        // files.
        files.sort();
        EXPECT_EQ(files, (QStringList{a, b}));
    }
    {
        User<PlainLoadFileDialog> user{cancel()};
        EXPECT_TRUE(manager.GetOpenFileNames(nullptr, dir.path(), true).isEmpty());
    }
}

// ---------------------------------------------------------------- dialog loads

TEST_F(OpenDialog, FailedLoadShowsTheErrorAndOffersTheDialogAgain)
{
    QSignalSpy warnings(&manager, &FileFormatManager::ShowWarning);
    PixelPlane plane;
    shared_ptr<MetaData> metadata = shared_ptr<MetaData>(new MetaData);
    User<PlainLoadFileDialog> user{choose("bad.png"), choose("b.png")};
    ASSERT_TRUE(manager.LoadPlaneWithDialog(nullptr, dir.path(), plane, metadata, nullptr, nullptr));
    EXPECT_EQ(user.seen(), 2);
    ASSERT_EQ(warnings.count(), 1);
    // The second argument of the signal is the text shown; it must be the message of the load
    // error itself.
    EXPECT_EQ(warnings.at(0).at(1).toString(), FileFormatError::readError().message());
    EXPECT_EQ(plane.width(), 2);
    // From here on nothing of the failed first attempt may remain: the hints and the last path
    // name b.png, the error text is empty again, and a wait cursor set during loading has been
    // taken back.
    EXPECT_EQ(metadata->GetSection("/TMP/FileHints")->GetValue("OriginalFilename").toString(), b);
    EXPECT_EQ(manager.LastLoadedPath(), b);
    EXPECT_TRUE(manager.LastErrorText().isEmpty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(OpenDialog, CancelFailsWithCanceledByUser)
{
    PixelPlane plane;
    shared_ptr<MetaData> metadata;
    User<PlainLoadFileDialog> user{cancel()};
    EXPECT_FALSE(manager.LoadPlaneWithDialog(nullptr, dir.path(), plane, metadata, nullptr, nullptr));
    EXPECT_EQ(manager.LastErrorText(), FileFormatError::canceled().message());
    // The cancel is reported as an error although no format was asked to load anything.
    EXPECT_EQ(manager.png->loads, 0);
}

TEST_F(OpenDialog, DocumentLoadRecordsTheChosenFileInTheCurrentState)
{
    snapshots_t snapshots;
    User<PlainLoadFileDialog> user{choose("a.png")};
    // A file is passed as the start path here, where other tests pass the folder.
    ASSERT_TRUE(manager.LoadDataWithDialog(nullptr, a, snapshots, nullptr));
    const shared_ptr<DocumentData> state = snapshots.CurrentState();
    ASSERT_TRUE(state && state->GetMetaData());
    EXPECT_EQ(state->GetMetaData()->GetSection("/TMP/FileHints")->GetValue("OriginalFilename").toString(), a);
}

TEST_F(OpenDialog, RawLoadThatNoFormatTakesEndsOnlyWithACancel)
{
    // No registered format reads raw data: every choice fails and the dialog
    // comes back until the user gives up.
    QSignalSpy warnings(&manager, &FileFormatManager::ShowWarning);
    PixelPlane plane;
    shared_ptr<MetaData> metadata;
    User<PlainLoadFileDialog> user{choose("a.png"), choose("b.png"), cancel()};
    EXPECT_FALSE(manager.LoadRawDataWithDialog(nullptr, dir.path(), plane, metadata, nullptr));
    // Three dialogs but two warnings: the failed choices are reported, while the cancel ends the
    // loop without one. The final error is the cancel, not the last load failure.
    EXPECT_EQ(warnings.count(), 2);
    EXPECT_EQ(manager.LastErrorText(), FileFormatError::canceled().message());
}

// ---------------------------------------------------------------- save dialog

PixelPlane rgbPlane(bool translucent)
{
    PixelPlane plane(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, translucent),
                     DataStorage::ChannelType_u8, ISize(6, 4), ProfilePtr());
    // fillRect takes a pointer to one sample of the channel's type, so these must be unsigned char
    // to match ChannelType_u8. Half is 128 and not 255, so that the image really uses its
    // transparency.
    const unsigned char grey = 90, half = 128;
    for (DataStorage::Channel c : {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue})
        plane.channelReadWrite(c)->fillRect(plane.rect(), &grey);
    if (translucent)
        plane.channelReadWrite(DataStorage::chAlpha)->fillRect(plane.rect(), &half);
    return plane;
}

// Finds an options panel by its object name and returns null if the dialog does not hold it, so
// the tests can ask which panel is present without knowing its class.
QWidget* panelOf(PlainSaveFileDialog* d, const char* formName) { return d->findChild<QWidget*>(QLatin1String(formName)); }

QLabel* warningOf(PlainSaveFileDialog* d) { return d->findChild<QLabel*>(QStringLiteral("lostFeaturesWarning")); }

class SaveDialog : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // Returns the manager's own object, so that tests can compare the dialog's format by pointer,
    // or null when the type is not registered.
    FileFormatBase* format(eFileType type)
    {
        for (FileFormatBase* f : manager.Formats())
            if (f->FileFormatType() == type)
                return f;
        return nullptr;
    }
    QTemporaryDir dir;
    FileFormatManager manager; // the program's formats
};

TEST_F(SaveDialog, AcceptedOptionsAreBoundToTheChosenFileAndSave)
{
    const PixelPlane plane = rgbPlane(true);
    const shared_ptr<MetaData> metadata = shared_ptr<MetaData>(new MetaData);
    // A guarded pointer: it turns null when the panel is deleted, which is how the test sees after
    // the call that the panel did not outlive its dialog.
    QPointer<QWidget> panel;
    User<PlainSaveFileDialog> user{[&](PlainSaveFileDialog* d) {
        EXPECT_EQ(d->Format(), format(ftPNG));
        EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptSave);
        panel = panelOf(d, "SaveOptionsPNGClass");
        EXPECT_NE(panel, nullptr);
        EXPECT_FALSE(warningOf(d)->isVisible());
        typeDialogName(d, QStringLiteral("painted.png"));
        accept(d);
    }};
    // The cast fixes the argument's type as a parent widget; a bare nullptr would fit any pointer
    // parameter.
    SaveOptionsPtr options = manager.GetSaveOptions(static_cast<QWidget*>(nullptr), dir.filePath("start.png"), plane,
                                                    metadata);
    ASSERT_TRUE(options);
    EXPECT_EQ(panel, nullptr); // went with the dialog
    EXPECT_EQ(options->codec, format(ftPNG));
    EXPECT_EQ(options->fileName, dir.filePath("painted.png"));
    EXPECT_EQ(options->device, nullptr);
    EXPECT_EQ(options->plane.width(), 6);
    EXPECT_TRUE(options->presentFeatures.testFlag(bcAlpha));
    // The options are enough to save after the dialog is gone: they carry the plane, the format
    // and the target name. Reading the file back shows that the alpha channel was written too.
    ASSERT_TRUE(manager.Save(options, nullptr));
    PixelPlane back;
    shared_ptr<MetaData> none;
    ASSERT_TRUE(manager.LoadPlane(dir.filePath("painted.png"), back, none, nullptr, nullptr));
    EXPECT_TRUE(back.hasChannel(DataStorage::chAlpha));
}

TEST_F(SaveDialog, CancelGivesNoOptions)
{
    const PixelPlane plane = rgbPlane(false);
    User<PlainSaveFileDialog> user{cancel()};
    // The returned pointer is empty on cancel, so callers must test it before they save. Metadata
    // may be null.
    EXPECT_FALSE(manager.GetSaveOptions(static_cast<QWidget*>(nullptr), dir.filePath("x.png"), plane, nullptr));
}

TEST_F(SaveDialog, NoSuffixTakesTheFormatTheDataCameFrom)
{
    const PixelPlane plane = rgbPlane(true);
    shared_ptr<MetaData> metadata = shared_ptr<MetaData>(new MetaData);
    // Neither the start name nor the typed one has a suffix, so this hint decides: JPEG selects
    // the format, the format sets the default suffix jpg, and the typed photo becomes photo.jpg.
    metadata->rwGetSection("/TMP/FileHints")->SetValue("FileFormat", QStringLiteral("JPEG"));
    User<PlainSaveFileDialog> user{[&](PlainSaveFileDialog* d) {
        EXPECT_EQ(d->Format(), format(ftJPEG));
        EXPECT_NE(panelOf(d, "SaveOptionsJpegClass"), nullptr);
        EXPECT_EQ(d->defaultSuffix(), QStringLiteral("jpg"));
        typeDialogName(d, QStringLiteral("photo"));
        accept(d);
    }};
    SaveOptionsPtr options =
        manager.GetSaveOptions(static_cast<QWidget*>(nullptr), dir.filePath("photo"), plane, metadata);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->codec, format(ftJPEG));
    EXPECT_EQ(options->fileName, dir.filePath("photo.jpg"));
}

TEST_F(SaveDialog, WarningFollowsThePanel)
{
    const PixelPlane plane = rgbPlane(true);
    shared_ptr<MetaData> metadata = shared_ptr<MetaData>(new MetaData);
    metadata->rwGetSection("/EXIF")->SetValue("Make", QStringLiteral("Camera"));
    PlainSaveFileDialog dialog(nullptr, &manager, format(ftJPEG), dir.path(), "a.jpg", plane, metadata);
    // Shown without a modal loop, so the test drives the dialog directly. Without show() the label
    // would report itself as not visible whatever its state, since its window would be hidden.
    dialog.show();
    QLabel* warning = warningOf(&dialog);
    ASSERT_NE(warning, nullptr);
    // JPEG keeps no transparency.
    EXPECT_TRUE(warning->isVisible());
    EXPECT_TRUE(warning->text().contains("Transparency"));
    EXPECT_FALSE(warning->text().contains("EXIF"));
    QCheckBox* exif = panelOf(&dialog, "SaveOptionsJpegClass")->findChild<QCheckBox*>("chExif");
    ASSERT_TRUE(exif && exif->isEnabled());
    // The box starts checked, which is why the text does not mention EXIF yet. The first click
    // gives the metadata up and adds the line, the second keeps it and removes the line. The text
    // changes within the click, with no event loop in between.
    exif->click();
    EXPECT_TRUE(warning->text().contains("EXIF, IPTC and XMP metadata"));
    exif->click();
    EXPECT_FALSE(warning->text().contains("EXIF"));
}

TEST_F(SaveDialog, ChoosingAnotherTypeReplacesOptionsAndPanel)
{
    const PixelPlane plane = rgbPlane(false);
    PlainSaveFileDialog dialog(nullptr, &manager, format(ftPNG), dir.path(), "a.png", plane, nullptr);
    QPointer<QWidget> pngPanel = panelOf(&dialog, "SaveOptionsPNGClass");
    ASSERT_NE(pngPanel, nullptr);
    // Emitting the signal stands for the user picking a type in the list. The argument is the
    // format's filter text, by which the dialog finds the format.
    emit dialog.filterSelected(QString::fromLatin1(format(ftJPEG)->SupportedExtensions()));
    EXPECT_EQ(dialog.Format(), format(ftJPEG));
    // No events are processed between the signal and this check, so the old panel must be deleted
    // at once; a deferred deletion would leave the pointer set.
    EXPECT_EQ(pngPanel, nullptr);
    EXPECT_NE(panelOf(&dialog, "SaveOptionsJpegClass"), nullptr);
    ASSERT_TRUE(dialog.CurrentOptions());
    EXPECT_EQ(dialog.CurrentOptions()->codec, format(ftJPEG));
    EXPECT_EQ(dialog.selectedNameFilter(), QString::fromLatin1(format(ftJPEG)->SupportedExtensions()));

    // Every format with a panel shows its own.
    emit dialog.filterSelected(QString::fromLatin1(format(ftBMP)->SupportedExtensions()));
    EXPECT_EQ(dialog.Format(), format(ftBMP));
    EXPECT_EQ(panelOf(&dialog, "SaveOptionsJpegClass"), nullptr);
    EXPECT_NE(panelOf(&dialog, "SaveOptionsBMPClass"), nullptr);
}

TEST_F(SaveDialog, TypeThatCannotHoldTheImageFallsBackToTheFirstThatCan)
{
    // Wider than a JPEG can be.
    const PixelPlane plane(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, false),
                           DataStorage::ChannelType_u8, ISize(70000, 1), ProfilePtr());
    PlainSaveFileDialog dialog(nullptr, &manager, format(ftPNG), dir.path(), "wide.png", plane, nullptr);
    const FileFormatBase* first = nullptr;
    // The expected format is worked out with the same conditions instead of being named, so the
    // test holds whatever the order of registration. It is the first that can save and reaches
    // 70000 pixels, not necessarily the PNG that was selected before.
    for (const FileFormatBase* f : manager.Formats())
        if (f->BaseCaps().testFlag(bcCanSave) && f->MaxImageDimension() >= 70000u) {
            first = f;
            break;
        }
    emit dialog.filterSelected(QString::fromLatin1(format(ftJPEG)->SupportedExtensions()));
    EXPECT_EQ(dialog.Format(), first);
    EXPECT_NE(dialog.Format(), format(ftJPEG));
    EXPECT_EQ(dialog.selectedNameFilter(), QString::fromLatin1(first->SupportedExtensions()));
}

// The first accept only switches the format, so that the user sees the new options before anything
// is saved. The dialog is not finished by it, so the User does not count a new showing, and one
// step has to make both accepts.
TEST_F(SaveDialog, TypedSuffixOfAnotherFormatSwitchesBeforeAccepting)
{
    const PixelPlane plane = rgbPlane(false);
    User<PlainSaveFileDialog> user{[&](PlainSaveFileDialog* d) {
        typeDialogName(d, QStringLiteral("b.jpg"));
        accept(d);
        // Still open, now showing the JPEG options; a second accept saves.
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->Format(), format(ftJPEG));
        EXPECT_NE(panelOf(d, "SaveOptionsJpegClass"), nullptr);
        accept(d);
    }};
    SaveOptionsPtr options =
        manager.GetSaveOptions(static_cast<QWidget*>(nullptr), dir.filePath("a.png"), plane, nullptr);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->codec, format(ftJPEG));
    EXPECT_EQ(options->fileName, dir.filePath("b.jpg"));
}

TEST_F(SaveDialog, SnapshotsVariant)
{
    const PixelPlane plane = rgbPlane(true);
    shared_ptr<MetaData> metadata = shared_ptr<MetaData>(new MetaData);
    // A one-layer document made the way the loaders make it.
    SaveOptionsPtr seed = manager.GetNativeSaveOptions(dir.filePath("seed.png"), plane, metadata);
    ASSERT_TRUE(seed && manager.Save(seed, nullptr));
    snapshots_t snapshots;
    // Saving and loading a small file yields snapshots with the layer structure a real load gives,
    // without building the document by hand. Neither call opens a dialog, so both can run before
    // the User exists.
    ASSERT_TRUE(manager.LoadData(dir.filePath("seed.png"), snapshots, nullptr));

    User<PlainSaveFileDialog> user{[&](PlainSaveFileDialog* d) {
        EXPECT_EQ(d->Format(), format(ftPNG));
        typeDialogName(d, QStringLiteral("doc.png"));
        accept(d);
    }};
    SaveOptionsPtr options =
        manager.GetSaveOptions(static_cast<QWidget*>(nullptr), dir.filePath("doc.png"), snapshots, plane);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->fileName, dir.filePath("doc.png"));
    EXPECT_TRUE(options->presentFeatures.testFlag(bcAlpha));
}

TEST(SaveDialogTexts, LostFeaturesAreListedInOrder)
{
    EXPECT_TRUE(PlainSaveFileDialog::LostFeatureTexts({}).isEmpty());
    EXPECT_EQ(PlainSaveFileDialog::LostFeatureTexts(LostFeaturesFlags(lfAlpha | lfProfile | lfExif | lfNuvelSpecific |
                                                                 lfSnapshots | lfLayers | lfColorSpace | lfBitDepth)),
              (QStringList{"Transparency", "Colour profile", "EXIF, IPTC and XMP metadata", "Program-specific data",
                           "Snapshots", "Layers", "The colour space changes", "The bit depth changes"}));
    // The flags are combined into one value that keeps no order. Layers is named first here and
    // still comes second, so the order belongs to the function.
    EXPECT_EQ(PlainSaveFileDialog::LostFeatureTexts(LostFeaturesFlags(lfLayers | lfAlpha)),
              (QStringList{"Transparency", "Layers"}));
}

} // namespace
