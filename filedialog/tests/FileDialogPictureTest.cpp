// The open dialog's picture in thumbnail view on a small synthetic folder,
// against its golden "dialog-open-folder.png" in tests/data. On a difference
// the rendering is written as "actual-dialog-open-folder.png" to the working
// folder; after a deliberate change, look at it and copy it over the golden.
//
// With FILEDIALOG_SCREENSHOT_FOLDER set to a folder of photos, the second
// test writes the dialog on that folder to FILEDIALOG_SCREENSHOT_OUT
// (default "filedialog-screenshot.png" in the working folder).

#include "filedialog/FileIconProvider.h"
#include "filedialog/FileSystemModel.h"
#include "filedialog/NuvelFileDialog.h"

#include "FileDialogTestSupport.h"

#include "gui/NVLProgressBarStyle.h"

#include <QLockFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using Nuvel::Document::FileFormat::NuvelFileDialog;
using namespace FileDialogTest;

namespace {

QImage GrabOpenDialogPicture(const QString& folder, int files, const QSize& size)
{
    QTemporaryDir config;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
    NuvelFileDialog::setLastVisitedDirectory(QString());
    // The tests run without the skin: square tool buttons.
    const bool skinned = NVLProgressBarStyle::usingNuvelStyle;
    NVLProgressBarStyle::usingNuvelStyle = false;
    QImage shot;
    {
        NuvelFileDialog dialog(nullptr);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilters({QStringLiteral("Image types (*.png *.jpg *.jpeg)"), QStringLiteral("All files (*)")});
        dialog.setSidebarUrls({QUrl::fromLocalFile(folder)});
        dialog.setViewMode(NuvelFileDialog::Thumbnail);
        dialog.OnAttention(0);
        dialog.resize(size);
        dialog.IconProvider().SetEnableJobContext(true);
        dialog.setDirectory(folder);
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        auto& model = *dialog.fileSystemModel();
        if (!WaitUntil([&] { return model.rowCount(model.index(folder)) == files; }))
            ADD_FAILURE() << model.rowCount(model.index(folder)) << " rows, not " << files;
        WaitUntil([&] {
            return dialog.IconProvider().QueuedPaths().isEmpty() && !dialog.IconProvider().JobInProcessing();
        }, 60000);
        Settle(300);
        shot = dialog.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        dialog.IconProvider().SetEnableJobContext(false);
    }
    NVLProgressBarStyle::usingNuvelStyle = skinned;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QDir::homePath() + QStringLiteral("/.config"));
    return shot;
}

} // namespace

TEST(FileDialogPicture, OpenDialogOnASmallFolderMatchesItsGolden)
{
    // A fixed path keeps the look-in box's text the same on every run (not
    // the temporary folder, which each test program has of its own); runs
    // from other checkouts on the same machine take their turn with it, and
    // the test removes it.
    const QString d = QStringLiteral("/tmp/corvanta-filedialog-picture");
    QLockFile turn(d + QStringLiteral(".lock"));
    turn.setStaleLockTime(0);
    ASSERT_TRUE(turn.tryLock(120000)) << "another run kept " << d.toStdString();
    QDir(d).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(d + "/subfolder"));
    WritePng(d + "/forest.png", 160, 120, QImage::Format_RGB888, QColor(40, 140, 60));
    WritePng(d + "/sky.png", 120, 160, QImage::Format_RGB888, QColor(60, 120, 220));
    WritePng(d + "/sun.png", 100, 100, QImage::Format_ARGB32, QColor(250, 200, 40, 160));
    WriteBytes(d + "/notes.txt", 12);

    // The folder and the three pictures: the name filter hides notes.txt.
    const QImage actual = GrabOpenDialogPicture(d, 4, QSize(700, 420));
    QDir(d).removeRecursively();
    ASSERT_FALSE(actual.isNull());

    const QString name = QStringLiteral("dialog-open-folder.png");
    const QImage golden =
        QImage(QStringLiteral(CORVANTA_TEST_DATA) + "/" + name).convertToFormat(QImage::Format_ARGB32);
    int differing = 0;
    if (actual.size() == golden.size())
        for (int y = 0; y < actual.height(); ++y)
            for (int x = 0; x < actual.width(); ++x)
                if (actual.pixel(x, y) != golden.pixel(x, y))
                    ++differing;
    if (golden.isNull() || actual.size() != golden.size() || differing > 0) {
        const QString out = QDir::current().filePath("actual-" + name);
        actual.save(out);
        ADD_FAILURE() << "the dialog differs from " << name.toStdString() << " (" << differing
                      << " pixels); the rendering is in " << out.toStdString();
    }
}

TEST(FileDialogPicture, ScreenshotOfAFolderOfPhotos)
{
    const QString folder = qEnvironmentVariable("FILEDIALOG_SCREENSHOT_FOLDER");
    if (folder.isEmpty())
        GTEST_SKIP() << "FILEDIALOG_SCREENSHOT_FOLDER is not set";
    // The rows the dialog's filter "Image types" shows: folders and pictures.
    const int files = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size() +
                      QDir(folder).entryList({"*.png", "*.jpg", "*.jpeg"}, QDir::Files).size();
    const QImage shot = GrabOpenDialogPicture(QDir(folder).absolutePath(), files, QSize(1000, 640));
    const QString out = qEnvironmentVariable("FILEDIALOG_SCREENSHOT_OUT", QStringLiteral("filedialog-screenshot.png"));
    ASSERT_TRUE(shot.save(out));
}
