// Pictures and files the user chooses in the editor window: every picture
// box refuses a file it cannot use in one form (the file's name and a plain
// reason) by the check a run without the window makes; remembered pictures
// that cannot be read are dropped with a note; the zoom box shows the
// photo's scale; every file dialog is the program's own, starting in a
// folder the user knows and with no name left from another use; failed
// writes name the system's reason; Help opens the page the build made.
#include "EditorTestSupport.h"

#include "app/ActionSet.h"
#include "app/AppVars.h"
#include "app/ArtsignPanelUIForm.h"
#include "app/FilterEntry.h"
#include "app/NuvelImage.h"
#include "app/PresetsUI.h"
#include "app/SurfacePanelUIForm.h"
#include "app/ZipViewUi.h"
#include "app/ZipViewUiForm.h"
#include "effect/Outlines.h"
#include "effect/signature/ArtSign.h"
#include "filedialog/FileDialogs.h"
#include "filedialog/FileDialogViews.h"
#include "filedialog/NuvelFileDialog.h"
#include "gpu/FastViewport.h"
#include "imagewindow/MultiViewport.h"
#include "imagewindow/NavigatorPanel.h"
#include "painting/HistoryTool.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <unistd.h>

using namespace editortest;
using Nuvel::Document::FileFormat::NuvelFileDialog;

// Named, not anonymous: the tests are built as one unit.
namespace picturestest {

bool runUntil(DialogAnswerer const& a, int ms = 20000)
{
    QElapsedTimer t;
    t.start();
    while (!a.done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return a.done();
}

void saveShot(QImage const& image, QString const& name)
{
    QByteArray const folder = qgetenv("CORVANTA_WINDOW_SHOTS");
    if (!folder.isEmpty())
        image.save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + name);
}

void clickTab(PluginUI& w, QWidget* page)
{
    QTabBar* bar = w.ui.tabWidget->tabBar();
    int const index = w.ui.tabWidget->indexOf(page);
    ASSERT_GE(index, 0);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
}

QImage pattern(int w, int h)
{
    QImage picture(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            picture.setPixel(x, y, qRgb((x * 7 + y * 3) % 256, (x * x + y) % 256, (y * 11) % 256));
    return picture;
}

QByteArray encoded(QImage const& image, char const* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 90);
    return bytes;
}

bool writeFile(QString const& path, QByteArray const& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A file of host/tests/data.
QByteArray hostData(char const* name)
{
    QFile f(QStringLiteral(CORVANTA_SOURCE_DIR "/host/tests/data/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The files a user might choose, and what every picture box says of them.
struct Refused {
    char const* file;
    std::function<QByteArray()> bytes;
    char const* said; // %1: the file's name
};

Refused const kRefused[] = {
    {"half.png", [] { QByteArray b = encoded(pattern(300, 200), "PNG"); return b.left(b.size() / 2); },
     "%1 is damaged: the file ends before the image is complete"},
    {"half.jpg", [] { QByteArray b = encoded(pattern(300, 200), "JPG"); return b.left(b.size() / 2); },
     "%1 is damaged: the file ends before the image is complete"},
    {"notes.txt", [] { return QByteArray("Shopping: bread, milk, oil paint.\n"); },
     "%1 is not a picture this program reads"},
    // pixel data the decoders read on past (host/tests/data)
    {"corrupt.tif", [] { return hostData("tiff-jpeg-corrupt.tif"); },
     "%1 is damaged: The image data is corrupt (libjpeg: \"Corrupt JPEG data: 183 extraneous bytes before marker "
     "0xd9\"; warnings: 1)"},
    {"overrun.tif", [] { return hostData("tiff-packbits-overrun.tif"); },
     "%1 is damaged: The image data is corrupt (libtiff: \"Discarding 38 bytes to avoid buffer overrun\"; "
     "warnings: 1)"},
    {"palette.png", [] { return hostData("png-palette-beyond.png"); },
     "%1 is damaged: The image data is corrupt (colour indices beyond the 4 entries of the palette, up to 200; "
     "pixels: 5)"},
};

// A step that types `path` into the program's own open dialog and opens
// it; an empty path cancels the dialog.
DialogAnswerer::Step typeIntoOwnDialog(QString const& path, QString* nameShown = nullptr)
{
    return [path, nameShown](QWidget* shown) {
        auto* d = qobject_cast<NuvelFileDialog*>(shown);
        if (!d)
            return false;
        if (nameShown)
            *nameShown = d->form()->fileNameEdit->text();
        if (path.isEmpty()) {
            d->reject();
            return true;
        }
        // The file picked as a user picks it: the selection is that file.
        // The dialog leaves a typed name alone while its editor has focus,
        // which it may get first on a busy machine: take it away.
        if (QWidget* focus = QApplication::focusWidget())
            focus->clearFocus();
        d->selectFile(path);
        QMetaObject::invokeMethod(d, "accept", Qt::QueuedConnection);
        return true;
    };
}

DialogAnswerer::Step readMessage(QString* text, QString const& shot = QString())
{
    return [text, shot](QWidget* shown) {
        auto* box = qobject_cast<QMessageBox*>(shown);
        if (!box)
            return false;
        *text = box->text();
        if (!shot.isEmpty())
            saveShot(box->grab().toImage(), shot);
        box->done(QMessageBox::Ok);
        return true;
    };
}

std::unique_ptr<PluginUI> shownWindow(short* code, QMap<QString, QVariant> const& values = {})
{
    auto w = freshWindow(code, values);
    w->loadOnFirstShow = false;
    w->resize(1200, 820);
    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    putPicture(*w, 420, 300);
    w->ui.artsignPanel->updateDataSize();
    return w;
}

} // namespace picturestest

using namespace picturestest;

// The signature's Image box and the canvas's texture box (through the
// texture library's "own file" button) refuse a cut PNG, a cut JPEG and a
// text file alike: a message names the file and says why in plain words,
// the box keeps its picture, the panel keeps its width, the dialog comes
// again. The reason is the one the run's own check gives.
TEST(PluginUIPictures, EveryPictureBoxRefusesAFileItCannotUseInOneForm)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    short code = 0;
    auto w = shownWindow(&code);
    Ui_ArtsignPanelUIClass* sign = w->ui.artsignPanel->form();
    Ui_SurfacePanelUIClass* canvas = w->ui.surfacePanel->form();
    ASSERT_TRUE(w->ui.surfacePanel->getExternal()) << "the texture library did not open";

    for (bool texture : {false, true}) {
        for (Refused const& c : kRefused) {
            SCOPED_TRACE(std::string(texture ? "canvas texture box, " : "signature picture box, ") + c.file);
            QString const path = files.filePath(QString::fromLatin1(c.file));
            ASSERT_TRUE(writeFile(path, c.bytes()));
            Nuvel::GUI::NuvelImage* well = texture ? canvas->faceTexture : sign->signImage;
            QWidget* panel = texture ? static_cast<QWidget*>(w->ui.surfacePanel) : w->ui.artsignPanel;
            if (texture) {
                clickTab(*w, w->ui.pageSurface);
            } else {
                clickTab(*w, w->ui.pageSign);
                if (!sign->signBoxImage->isChecked())
                    clickGroupCheck(sign->signBoxImage);
                ASSERT_TRUE(sign->signBoxImage->isChecked());
            }
            settle();
            QString const urlBefore = well->url();
            QImage const imageBefore = well->image();
            int const widthBefore = panel->width();
            Nuvel::sPluginOption before;
            w->getOptions(before);

            QString said;
            DialogAnswerer user({typeIntoOwnDialog(path),
                                 readMessage(&said, QStringLiteral("refused-%1-%2.png")
                                                        .arg(texture ? QStringLiteral("texture") : QStringLiteral("sign"),
                                                             QString::fromLatin1(c.file))),
                                 typeIntoOwnDialog(QString())});
            if (texture) {
                // The well opens the library; its button takes the user's own file.
                QTest::mouseDClick(well, Qt::LeftButton);
                settle();
                QTest::mouseClick(w->ui.zipviewComponent->form()->btnLibLoad, Qt::LeftButton);
            } else {
                QTest::mouseDClick(well, Qt::LeftButton);
            }
            ASSERT_TRUE(runUntil(user)) << user.seen.join(QStringLiteral(", ")).toStdString();
            EXPECT_EQ(said, QString::fromLatin1(c.said).arg(QString::fromLatin1(c.file)));
            EXPECT_EQ(well->url(), urlBefore);
            EXPECT_EQ(well->image(), imageBefore);
            EXPECT_EQ(panel->width(), widthBefore);
            Nuvel::sPluginOption after;
            w->getOptions(after);
            EXPECT_EQ(after.surface.texture.fileName, before.surface.texture.fileName);
            EXPECT_EQ(after.surface.texture.library, before.surface.texture.library);
            EXPECT_EQ(after.artsign.image.fileName, before.artsign.image.fileName);

            // The check a run without the window makes says the same; its own
            // message (the command line's) names the format's reason.
            QString why;
            QString refusal;
            if (texture) {
                Nuvel::Surface::SurfaceOption probe;
                probe.canvas = true;
                probe.texture.library = false;
                probe.texture.fileName = path;
                EXPECT_FALSE(Nuvel::loadCanvasTexture(probe, QString(), &why, &refusal));
                EXPECT_TRUE(why.startsWith(QStringLiteral("The canvas texture %1 cannot be read: ").arg(path)))
                    << why.toStdString();
            } else {
                Nuvel::Signature::ArtsignOption probe;
                probe.image.fileName = path;
                EXPECT_FALSE(Nuvel::Signature::ArtSign::signLoadImage(probe, &why, &refusal));
                EXPECT_TRUE(why.startsWith(QStringLiteral("The signature picture %1 ").arg(path))) << why.toStdString();
            }
            EXPECT_EQ(refusal, said);
            if (texture)
                w->ui.surfacePanel->frameSelected(QModelIndex(), 1); // back from the library
        }
    }
    saveShot(w->grab().toImage(), QStringLiteral("window-pictures-refused.png"));
}

// A texture the settings remember and a signature picture the options name
// that can no longer be read are left out when the window opens, and one
// note says so, naming each file once (the texture also when both the
// settings and the canvas options name it) and why.
TEST(PluginUIPictures, RememberedPicturesThatCannotBeReadAreDroppedWithANote)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    QString const texture = files.filePath(QStringLiteral("canvas.jpg"));
    QString const picture = files.filePath(QStringLiteral("sign.png"));
    ASSERT_TRUE(writeFile(texture, encoded(pattern(300, 200), "JPG").left(3000)));
    ASSERT_TRUE(writeFile(picture, QByteArray("no picture here")));

    short code = 0;
    auto w = freshWindow(&code, {{QStringLiteral("textureZipFile"), QStringLiteral("osfile://") + texture}});
    w->loadOnFirstShow = false;
    Nuvel::sPluginOption options;
    w->getOptions(options);
    options.artsign.enabled = true;
    options.artsign.useImage = true;
    options.artsign.image.fileName = picture;
    // The canvas options name the texture too, as the remembered settings
    // of a session that used it do.
    options.surface.canvas = true;
    options.surface.texture.library = false;
    options.surface.texture.fileName = texture;
    w->setOptions(options);
    QString said;
    DialogAnswerer user({readMessage(&said, QStringLiteral("remembered-pictures-dropped.png"))});
    w->show();
    ASSERT_TRUE(runUntil(user)) << user.seen.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("The canvas texture %1 is not used: canvas.jpg is damaged: the file ends "
                                             "before the image is complete")
                                  .arg(texture)))
        << said.toStdString();
    EXPECT_TRUE(said.contains(
        QStringLiteral("The signature picture %1 is not used: sign.png is not a picture this program reads").arg(picture)))
        << said.toStdString();
    // Each file once.
    EXPECT_EQ(said.count(texture), 1) << said.toStdString();
    EXPECT_EQ(said.count(picture), 1) << said.toStdString();
    // The canvas shows a texture of the library instead.
    EXPECT_TRUE(w->ui.surfacePanel->form()->faceTexture->url().startsWith(QStringLiteral("zipframe://")));
    EXPECT_NE(w->ui.artsignPanel->form()->signImage->fileName(), picture);
    // Said once.
    settle(300);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The zoom box tells the photo's scale, also when a large photo is worked
// on as a smaller copy: a 4200-pixel photo painted at 1722 pixels and shown
// at a zoom of 0.613 of that copy is at 25.1 % of the photo; 100 % typed in
// shows one photo pixel per screen pixel.
TEST(PluginUIPictures, TheZoomBoxShowsThePhotosScale)
{
    FakeDocument doc("big.jpg", 4200, 2834);
    short code = 0;
    auto w = freshWindow(&code);
    w->loadOnFirstShow = false;
    w->resize(1200, 820);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    putPicture(*w, 1722, 1162);
    w->showPhotoScale();
    w->zoomFitToView();
    settle();
    Nuvel::DataView::NavigatorPanel* navigator = w->ui.mainNavigator;
    QComboBox* box = navigator->ZoomBox();
    double const factor = 1722.0 / 4200.0;
    EXPECT_NEAR(navigator->DisplayScale(), factor, 1e-12);
    double const zoom = w->ui.mainView->ImageZoom();
    EXPECT_EQ(box->currentText(), Nuvel::DataView::NavigatorPanel::ZoomText(zoom * factor));
    EXPECT_NE(box->currentText(), Nuvel::DataView::NavigatorPanel::ZoomText(zoom));

    w->ui.mainView->SetImageZoom(0.613, true);
    settle();
    EXPECT_EQ(box->currentText(), QStringLiteral("25.1%"));

    // 100 % typed in, as a user does.
    box->lineEdit()->setFocus();
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), QStringLiteral("100%"));
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    settle();
    EXPECT_NEAR(w->ui.mainView->ImageZoom(), 1.0 / factor, 1e-3);
    EXPECT_EQ(box->currentText(), QStringLiteral("100%"));
    saveShot(navigator->grab().toImage(), QStringLiteral("navigator-photo-scale.png"));

    // A photo shown at its own size: the view's zoom itself.
    FakeDocument small("small.jpg", 420, 300);
    putPicture(*w, 420, 300);
    w->showPhotoScale();
    w->ui.mainView->SetImageZoom(0.5, true);
    settle();
    EXPECT_EQ(box->currentText(), QStringLiteral("50%"));
}

// The zoom button's double click shows the photo at 100 % and the hand
// button's the whole photo, as their hints and the Help promise, also when
// a photo past the working size is worked on as a smaller copy (the box
// then tells the photo's scale); the "100%" first zoom of the options too.
TEST(PluginUIPictures, DoubleClicksOnTheZoomAndHandButtonsShowThePhotoAt100PercentOrWhole)
{
    enum Entry { ZoomButton, HandButton, FirstZoom };
    struct Case
    {
        char const* what;
        double photoOfView; // the photo's width over the view's (its height follows)
        double copy;        // the working copy's size over the photo's
        Entry entry;
        bool whole;         // the whole photo fitted into the view (else 100 %)
    };
    Case const cases[] = {
        {"large photo, small copy, zoom button", 3.5, 0.41, ZoomButton, false},
        {"large photo, small copy, hand button", 3.5, 0.41, HandButton, true},
        {"photo larger than the view, copy smaller, hand button", 1.6, 0.5, HandButton, true},
        {"photo smaller than the view, copy half of it, hand button", 0.8, 0.5, HandButton, false},
        {"photo smaller than the view, copy half of it, zoom button", 0.8, 0.5, ZoomButton, false},
        {"photo at its own size, zoom button", 0.4, 1.0, ZoomButton, false},
        {"large photo, small copy, first zoom 100 %", 3.5, 0.41, FirstZoom, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        short code = 0;
        auto w = freshWindow(&code, {{QStringLiteral("InitZoom"), c.entry == FirstZoom}});
        w->loadOnFirstShow = false;
        w->resize(1200, 820);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        settle();
        QWidget const* view = w->ui.mainView->MasterViewport();
        ASSERT_NE(view, nullptr);
        int const photoWidth = int(view->width() * c.photoOfView);
        int const photoHeight = photoWidth * 2 / 3;
        int const copyWidth = int(photoWidth * c.copy), copyHeight = int(photoHeight * c.copy);
        FakeDocument doc("photo.jpg", photoWidth, photoHeight);
        putPicture(*w, copyWidth, copyHeight);
        w->showPhotoScale();
        w->setBefore(true);
        w->ui.mainView->SetImageZoom(0.2, true);
        settle();
        double const factor = double(copyWidth) / double(photoWidth);
        switch (c.entry) {
        case ZoomButton:
            QTest::mouseDClick(w->ui.btnZoomTool, Qt::LeftButton);
            break;
        case HandButton:
            QTest::mouseDClick(w->ui.btnHandTool, Qt::LeftButton);
            break;
        case FirstZoom:
            w->zoomInit();
            break;
        }
        settle();
        QComboBox* box = w->ui.mainNavigator->ZoomBox();
        double const zoom = w->ui.mainView->ImageZoom();
        if (c.whole) {
            // Fitted: the copy fills the view along one side.
            double const fit = std::min(double(view->width()) / copyWidth, double(view->height()) / copyHeight);
            EXPECT_NEAR(zoom, fit, 0.01 * fit);
            EXPECT_LT(zoom * factor, 1.0);
        } else {
            EXPECT_NEAR(zoom, 1.0 / factor, 1e-5);
            EXPECT_EQ(box->currentText(), QStringLiteral("100%"));
        }
        if (c.entry == ZoomButton && c.copy < 1.0)
            saveShot(w->grab().toImage(), QStringLiteral("zoom-button-100-percent.png"));
        w->hide();
    }
}

// Import and export of outlines and presets show the program's own dialog,
// titled for what it does, in the documents folder (never a hidden folder);
// the texture box's open dialog starts with an empty name even after the
// signature picture was chosen in the same dialog.
TEST(PluginUIPictures, EveryFileDialogIsTheProgramsOwnInAFolderTheUserKnows)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    QString const known = Nuvel::Document::FileFormat::DocumentsFolder();
    ASSERT_FALSE(known.contains(QStringLiteral("/."))) << known.toStdString();
    short code = 0;
    auto w = shownWindow(&code);
    w->document().lines().push_back(Nuvel::Effect::LineT<float>(10, 10, 100, 80));
    w->document().pushState();

    struct Seen {
        QString title;
        QString folder;
    };
    auto look = [](Seen* seen) {
        return [seen](QWidget* shown) {
            auto* d = qobject_cast<NuvelFileDialog*>(shown);
            if (!d)
                return false;
            seen->title = d->windowTitle();
            seen->folder = d->directory().absolutePath();
            saveShot(d->grab().toImage(), QStringLiteral("dialog-%1.png").arg(seen->title.simplified().replace(' ', '-')));
            d->reject();
            return true;
        };
    };
    struct Case {
        char const* title;
        std::function<void()> open;
    };
    Case const cases[] = {
        {"Export Outlines", [&] { w->my_btnSaveOutlines_clicked(); }},
        {"Import Outlines", [&] { w->my_btnLoadOutlines_clicked(); }},
        {"Import presets", [&] { w->my_btnLoadPresets_clicked(); }},
        {"Export presets", [&] { PresetsUI::savePresetsFile(w.get()); }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.title);
        Seen seen;
        DialogAnswerer user({look(&seen)});
        c.open();
        ASSERT_TRUE(runUntil(user)) << user.seen.join(QStringLiteral(", ")).toStdString();
        EXPECT_EQ(seen.title, QLatin1String(c.title));
        EXPECT_EQ(QDir(seen.folder).canonicalPath(), QDir(known).canonicalPath());
    }

    // The signature picture chosen, then the texture box's own file: no
    // name is carried over.
    QString const good = files.filePath(QStringLiteral("sign.png"));
    ASSERT_TRUE(pattern(80, 40).save(good));
    Ui_ArtsignPanelUIClass* sign = w->ui.artsignPanel->form();
    clickTab(*w, w->ui.pageSign);
    if (!sign->signBoxImage->isChecked())
        clickGroupCheck(sign->signBoxImage);
    {
        DialogAnswerer user({typeIntoOwnDialog(good)});
        QTest::mouseDClick(sign->signImage, Qt::LeftButton);
        ASSERT_TRUE(runUntil(user));
        ASSERT_EQ(sign->signImage->fileName(), good);
    }
    clickTab(*w, w->ui.pageSurface);
    settle();
    QString nameShown = QStringLiteral("(not seen)");
    DialogAnswerer user({typeIntoOwnDialog(QString(), &nameShown)});
    QTest::mouseDClick(w->ui.surfacePanel->form()->faceTexture, Qt::LeftButton);
    settle();
    QTest::mouseClick(w->ui.zipviewComponent->form()->btnLibLoad, Qt::LeftButton);
    ASSERT_TRUE(runUntil(user));
    EXPECT_EQ(nameShown, QString());
}

// Export presets onto a file of another kind (the photo, picked in the
// dialog): the window writes photo.png.corvanta, and so the dialog asks
// about that file, never about replacing photo.png, which keeps its bytes.
TEST(PluginUIPictures, ExportPresetsAsksAboutTheFileItWrites)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    QString const photo = files.filePath(QStringLiteral("photo.png"));
    ASSERT_TRUE(pattern(40, 20).save(photo));
    auto bytesOf = [](QString const& name) {
        QFile f(name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    QByteArray const original = bytesOf(photo);
    short code = 0;
    auto w = shownWindow(&code);
    QString const written = photo + QStringLiteral(".corvanta");
    // The question answered by its button, as a user answers it.
    auto answer = [](QMessageBox::StandardButton which) {
        return DialogAnswerer::Step([which](QWidget* shown) {
            auto* box = qobject_cast<QMessageBox*>(shown);
            if (!box || !box->button(which))
                return false;
            QMetaObject::invokeMethod(box->button(which), "click", Qt::QueuedConnection);
            return true;
        });
    };
    // The photo's name typed in its folder, as a user types it.
    auto pick = [](QString const& path) {
        return DialogAnswerer::Step([path](QWidget* shown) {
            auto* d = qobject_cast<NuvelFileDialog*>(shown);
            if (!d)
                return false;
            if (path.isEmpty()) {
                d->reject();
                return true;
            }
            d->setDirectory(QFileInfo(path).absolutePath());
            d->currentView()->selectionModel()->clearSelection();
            d->form()->fileNameEdit->setText(QFileInfo(path).fileName());
            QMetaObject::invokeMethod(d, "accept", Qt::QueuedConnection);
            return true;
        });
    };
    // No such presets file yet: chosen without a question (one asked
    // about photo.png is answered No and the dialog closed).
    {
        DialogAnswerer user({pick(photo), answer(QMessageBox::No), pick(QString())});
        QString const chosen = PresetsUI::savePresetsFile(w.get());
        EXPECT_EQ(chosen, written);
        EXPECT_EQ(user.seen.size(), 1) << user.seen.join(QStringLiteral(", ")).toStdString();
    }
    // With one there, the question names it; No keeps the dialog open.
    ASSERT_TRUE(writeFile(written, QByteArray("old")));
    {
        DialogAnswerer user({pick(photo), answer(QMessageBox::No),
                             pick(QString())});
        QString const chosen = PresetsUI::savePresetsFile(w.get());
        ASSERT_TRUE(runUntil(user)) << user.seen.join(QStringLiteral(", ")).toStdString();
        EXPECT_EQ(chosen, QString());
        ASSERT_EQ(user.seen.size(), 3) << user.seen.join(QStringLiteral(", ")).toStdString();
        EXPECT_TRUE(user.seen[1].contains(QStringLiteral("photo.png.corvanta already exists.")))
            << user.seen[1].toStdString();
        EXPECT_FALSE(user.seen.join(QStringLiteral(", ")).contains(QStringLiteral("photo.png already")));
    }
    {
        DialogAnswerer user({pick(photo), answer(QMessageBox::Yes)});
        QString const chosen = PresetsUI::savePresetsFile(w.get());
        ASSERT_TRUE(runUntil(user)) << user.seen.join(QStringLiteral(", ")).toStdString();
        EXPECT_EQ(chosen, written);
    }
    EXPECT_EQ(bytesOf(photo), original);
}

// Export presets under a name that fits the folder's limit while the file
// written (the name with ".corvanta") does not: Accept says why, in bytes as
// the file system counts them, and keeps the dialog open; one at the limit
// is chosen. Each bound at the limit, one over, and a name of two-byte
// letters whose letters fit and bytes do not.
TEST(PluginUIPictures, ExportPresetsSaysWhyTheWrittenNameIsTooLong)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    int const limit = NuvelFileDialog::maxNameLength(files.path());
    ASSERT_GT(limit, 20);
    int const suffix = int(qstrlen(".corvanta"));
    short code = 0;
    auto w = shownWindow(&code);
    // The name typed; a Save button that may be pressed is pressed, else
    // Return in the name field (its state and tooltip kept in `refused`).
    struct RefusedButton {
        bool seen = false;
        bool enabled = true;
        QString tip;
    } refused;
    auto typed = [&files, &refused](QString const& name) {
        return DialogAnswerer::Step([path = files.filePath(name), &refused](QWidget* shown) {
            auto* d = qobject_cast<NuvelFileDialog*>(shown);
            if (!d)
                return false;
            if (path.isEmpty()) {
                d->reject();
                return true;
            }
            d->setDirectory(QFileInfo(path).absolutePath());
            d->currentView()->selectionModel()->clearSelection();
            d->form()->fileNameEdit->setText(QFileInfo(path).fileName());
            // As a user presses it: the button the dialog offers.
            QPushButton* accept = d->form()->buttonBox->button(QDialogButtonBox::Save)
                                      ? d->form()->buttonBox->button(QDialogButtonBox::Save)
                                      : d->form()->buttonBox->button(QDialogButtonBox::Open);
            if (!accept)
                return false;
            if (!accept->isEnabled()) {
                refused = {true, false, accept->toolTip()};
                QLineEdit* edit = d->form()->fileNameEdit;
                QTimer::singleShot(0, edit, [edit] { QTest::keyClick(edit, Qt::Key_Return); });
                return true;
            }
            QMetaObject::invokeMethod(accept, "click", Qt::QueuedConnection);
            return true;
        });
    };
    auto cancel = [](QWidget* shown) {
        auto* d = qobject_cast<NuvelFileDialog*>(shown);
        if (!d)
            return false;
        d->reject();
        return true;
    };
    QString const zhe = QString::fromUtf8("\xd0\xb6"); // two bytes in UTF-8
    struct TooLongRow {
        QString name;
        int bytes; // of the name written, its suffix added
    };
    TooLongRow const rows[] = {
        {QString(limit - suffix, QLatin1Char('x')), limit},
        {QString(limit - suffix + 1, QLatin1Char('x')), limit + 1},
        {QString(limit, QLatin1Char('x')), limit + suffix},
        {zhe.repeated((limit - suffix) / 2), (limit - suffix) / 2 * 2 + suffix},
        {zhe.repeated((limit - suffix) / 2 + 1), ((limit - suffix) / 2 + 1) * 2 + suffix},
    };
    for (TooLongRow const& row : rows) {
        SCOPED_TRACE(row.bytes);
        bool const fits = row.bytes <= limit;
        QString const written = files.filePath(row.name + QStringLiteral(".corvanta"));
        QString said;
        auto warning = [&said](QWidget* shown) {
            auto* box = qobject_cast<QMessageBox*>(shown);
            if (!box || !box->button(QMessageBox::Ok))
                return false;
            said = box->text();
            QMetaObject::invokeMethod(box->button(QMessageBox::Ok), "click", Qt::QueuedConnection);
            return true;
        };
        std::vector<DialogAnswerer::Step> steps{typed(row.name)};
        if (!fits) {
            steps.push_back(warning);
            steps.push_back(cancel);
        }
        refused = RefusedButton();
        DialogAnswerer user(steps);
        QString const chosen = PresetsUI::savePresetsFile(w.get());
        ASSERT_TRUE(runUntil(user)) << user.seen.join(QStringLiteral(", ")).toStdString();
        if (fits) {
            EXPECT_EQ(chosen, written);
            EXPECT_EQ(user.seen.size(), 1) << user.seen.join(QStringLiteral(", ")).toStdString();
        } else {
            QString const why = QStringLiteral("The name %1 is too long: the file system of this folder takes "
                                               "names of at most %2 bytes, and this one has %3.")
                                    .arg(QFileInfo(written).fileName(), QString::number(limit),
                                         QString::number(row.bytes));
            EXPECT_EQ(chosen, QString());
            EXPECT_EQ(said, why);
            // The Save button, greyed, says the same.
            EXPECT_TRUE(refused.seen);
            EXPECT_FALSE(refused.enabled);
            EXPECT_EQ(refused.tip, why);
        }
        EXPECT_FALSE(QFileInfo::exists(written));
    }
}

// A failed outlines export names the system's reason: a full disk
// (/dev/full) and a read-only folder.
TEST(PluginUIPictures, AFailedOutlinesExportNamesTheSystemsReason)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    QString const locked = files.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(locked));
    ASSERT_TRUE(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner));
    struct Case {
        QString path;
        char const* reason;
        bool needsUser; // root writes into read-only folders
    };
    Case const cases[] = {
        {QStringLiteral("/dev/full"), "No space left on device", false},
        {locked + QStringLiteral("/lines.direction"), "Permission denied", true},
    };
    short code = 0;
    auto w = shownWindow(&code);
    w->document().lines().push_back(Nuvel::Effect::LineT<float>(10, 10, 100, 80));
    w->document().pushState();
    for (Case const& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        if (c.needsUser && ::geteuid() == 0) {
            std::printf("note: %s not tried: root writes into read-only folders\n", qPrintable(c.path));
            continue;
        }
        QString said;
        DialogAnswerer user({DialogAnswerer::fileDialog(c.path), [&said](QWidget* shown) {
                                 auto* box = qobject_cast<QMessageBox*>(shown);
                                 if (!box)
                                     return false;
                                 if (!box->text().startsWith(QLatin1String("Write error"))) {
                                     box->done(QMessageBox::Yes); // replace the file? yes
                                     return false;
                                 }
                                 said = box->text();
                                 saveShot(box->grab().toImage(), QStringLiteral("outlines-write-error.png"));
                                 box->done(QMessageBox::Ok);
                                 return true;
                             }});
        w->my_btnSaveOutlines_clicked();
        ASSERT_TRUE(runUntil(user)) << user.seen.join(QStringLiteral(", ")).toStdString();
        EXPECT_TRUE(said.startsWith(QStringLiteral("Write error of file:\n %1\n").arg(c.path))) << said.toStdString();
        EXPECT_TRUE(said.contains(QLatin1String(c.reason))) << said.toStdString();
    }
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Help opens the user's guide that the build put beside the program, where
// Help looks: a page that exists and tells of the window.
TEST(PluginUIPictures, HelpOpensTheGuideTheBuildMade)
{
    QUrl const url = TCorvantaActionSet::helpUrl();
    QString const page = url.toLocalFile();
    EXPECT_EQ(QFileInfo(page).canonicalFilePath(),
              QFileInfo(QCoreApplication::applicationDirPath() + QStringLiteral("/Resources/help/index.html"))
                  .canonicalFilePath());
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << page.toStdString();
    QString const text = QString::fromUtf8(file.readAll());
    for (char const* needed : {"<title>Corvanta", "Run", "Stop", "Apply", "Presets", "Painting", "Canvas", "Text",
                               "Ctrl</kbd>+<kbd>Z", ".config/NUVEL/Corvanta.conf", "corvanta-host/recovered"})
        EXPECT_TRUE(text.contains(QLatin1String(needed))) << needed;
    EXPECT_FALSE(text.contains(QLatin1String("@PROJECT_VERSION@")));
    EXPECT_FALSE(text.contains(QLatin1String("@CORVANTA_PRODUCT_VERSION@")));
    // The version the window shows, from the same place.
    QString const version = Nuvel::AppVars::applicationVersion();
    EXPECT_TRUE(text.contains(QStringLiteral("<title>Corvanta %1:").arg(version))) << version.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<h1>Corvanta %1:").arg(version)));
    EXPECT_TRUE(Nuvel::AppVars::productTitle().endsWith(QStringLiteral(" v.") + version));
    // No menu the window does not have: it has none but those of its
    // buttons (the presets' Open and Save).
    EXPECT_FALSE(text.contains(QLatin1String("Run menu")));
    {
        QRegularExpression const menu(QStringLiteral("(\\w+) menus?\\b"));
        for (auto it = menu.globalMatch(text); it.hasNext();) {
            QString const named = it.next().captured(0);
            EXPECT_TRUE(named == QLatin1String("Save menus")) << named.toStdString();
        }
    }
    // The history brush as the tool has it: by default ("Restore to
    // Original") the photo, else the painting of the last run.
    {
        Nuvel::HistoryTool tool;
        EXPECT_TRUE(tool.sourceOne());
        int const row = text.indexOf(QLatin1String("<tr><td>History brush</td>"));
        ASSERT_GE(row, 0);
        QString const said = text.mid(row, text.indexOf(QLatin1String("</tr>"), row) - row);
        int const photo = said.indexOf(QLatin1String("brings back the photo"));
        int const unticked = said.indexOf(QLatin1String("\"Restore to Original\" unticked, the painting"));
        EXPECT_GE(photo, 0) << said.toStdString();
        EXPECT_GT(unticked, photo) << said.toStdString();
    }

    // The Help button hands that page to the desktop's opener.
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    QString const record = bin.filePath(QStringLiteral("opened"));
    {
        QFile opener(bin.filePath(QStringLiteral("xdg-open")));
        ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
        // Written beside and renamed: the record appears whole.
        opener.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1.part' && mv '%1.part' '%1'\n")
                         .arg(record)
                         .toUtf8());
        opener.close();
        opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QByteArray const path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin.path()) + ":/usr/bin:/bin");
    short code = 0;
    auto w = freshWindow(&code);
    w->loadOnFirstShow = false;
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    QTest::mouseClick(w->ui.btnHelp, Qt::LeftButton);
    QElapsedTimer t;
    t.start();
    while (!QFileInfo::exists(record) && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    qputenv("PATH", path);
    QFile opened(record);
    ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
    QUrl const given(QString::fromUtf8(opened.readAll()));
    EXPECT_EQ(QFileInfo(given.toLocalFile()).canonicalFilePath(), QFileInfo(page).canonicalFilePath());
}
