// The image well: the built-in image, loading by path and by the open
// dialog, the fit and the drawn position, the reset question, setImage's
// URL rules, the double-click with and without `external`, and signals.
#include "app/NuvelImage.h"
#include "app/tests/CanvasPanelsTestSupport.h"
#include "document/fileformat/dialogs/PlainLoadFileDialog.h"
#include "gui/WarningDlg.h"

#include <QLabel>
#include <QPushButton>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

using CanvasTest::DialogPlayer;
using CanvasTest::solidImage;
using Nuvel::Document::FileFormat::PlainLoadFileDialog;
using Nuvel::GUI::NuvelImage;

QString const kLogo = QStringLiteral(":/images/nuvel-logo.png");

// Makes the action that a DialogPlayer<WarningDlg> runs on the dialog. The button must be one the
// dialog has, because QDialogButtonBox::button returns null for a button that is not there.
auto answerWarning(QDialogButtonBox::StandardButton button)
{
    // The button is captured by value, since the action runs later, after answerWarning has
    // returned.
    return [button](WarningDlg* d) { d->buttonBox()->button(button)->click(); };
}

// Accepts the open dialog with `path` chosen.
auto chooseFile(QString const& path)
{
    return [path](PlainLoadFileDialog* d) {
        // Qt's own file dialog does not overwrite its name field in selectFile while that field
        // has the focus, so the focus is taken away first. Otherwise the accept below could act on
        // the old name.
        if (QWidget* focus = QApplication::focusWidget())
            focus->clearFocus();
        d->selectFile(path);
        // QFileDialog makes accept protected, while in QDialog it is public. The call is virtual,
        // so going through the base still runs the file dialog's own accept with its checks on the
        // chosen name.
        static_cast<QDialog*>(d)->accept();
    };
}

// Fixture with a temporary folder, one small red PNG in it and a well of known size. GoogleTest
// builds a new one for each test, so a picture loaded in one test does not reach the next.
class ImageWell : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the tests can count on the
        // folder and on red.png being there.
        ASSERT_TRUE(dir.isValid());
        red = dir.filePath(QStringLiteral("red.png"));
        // PNG is lossless, so a pixel read back can be compared with Qt::red exactly. The unequal
        // sides, 30 x 20, would also show a swap of width and height.
        ASSERT_TRUE(solidImage(30, 20, Qt::red).save(red));
        // Size and frame are fixed here because the expected sizes and positions further down are
        // worked out from 96 x 96 and a line width of 1.
        well.resize(96, 96);
        well.setFrameStyle(QFrame::Box | QFrame::Plain);
        well.setLineWidth(1);
    }
    QTemporaryDir dir;
    QString red;
    NuvelImage well;
};

TEST_F(ImageWell, StartsWithTheBuiltInImageAndItsUrl)
{
    EXPECT_EQ(well.fileName(), kLogo);
    EXPECT_EQ(well.url(), QStringLiteral("osfile://") + kLogo);
    // The URL is held in two places, in the well and as the "Url" text inside the image, and the
    // two must agree.
    EXPECT_EQ(well.image().text(QStringLiteral("Url")), well.url());
    EXPECT_FALSE(well.image().isNull());
    // QImage's comparison requires equal formats, so the reference is converted first. It does not
    // look at text entries, so the "Url" text in the well's image does no harm here.
    EXPECT_EQ(well.image(), QImage(kLogo).convertToFormat(well.image().format()));
    EXPECT_FALSE(well.external());
}

// A source size, the size it should have after fitting, and the top-left corner, in widget
// coordinates, where it should be drawn.
struct FitCase {
    int w, h;
    QSize shown;
    QPoint at;
};

// The longer side is brought down to 90 and the other follows the ratio; the rest is split evenly,
// with halves cut off. For 500 x 250 that gives 90 x 45 at x = (96 - 90) / 2 = 3 and y = (96 - 45)
// / 2 = 25.5, so 25. The 40 x 40 picture keeps its size and lands at 28.
TEST_F(ImageWell, FitsWithoutEnlargingAndDrawsCentred)
{
    // 96 x 96 with a box frame of width 1: margin 6, 90 x 90 available.
    FitCase const cases[] = {
        {500, 250, {90, 45}, {3, 25}},
        {250, 500, {45, 90}, {25, 3}},
        {40, 40, {40, 40}, {28, 28}},
        {91, 90, {90, 89}, {3, 3}},   // 90 / 1.0111 = 89.01 -> 89
        {300, 299, {90, 90}, {3, 3}}, // 89.7 rounds up to 90
        {90, 90, {90, 90}, {3, 3}},   // exactly fits: unscaled
    };
    for (FitCase const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        well.setImage(solidImage(c.w, c.h, Qt::red), QStringLiteral("osfile:///x"));
        EXPECT_EQ(well.shownImage().size(), c.shown);
        // grab renders the well without showing it on screen, so the drawn position can be read
        // from pixels.
        QImage const shot = well.grab().toImage();
        QRect const drawn(c.at, c.shown);
        auto isRed = [&](QPoint p) { return QColor(shot.pixel(p)) == QColor(Qt::red); };
        // QRect's bottomRight is the last pixel inside the rectangle. Two corners that are red,
        // with their outer neighbours not red, fix both position and size: a shift or a scale that
        // is off by one pixel fails at least one of the six probes.
        EXPECT_TRUE(isRed(drawn.topLeft()));
        EXPECT_TRUE(isRed(drawn.bottomRight()));
        EXPECT_FALSE(isRed(drawn.topLeft() - QPoint(1, 0)));
        EXPECT_FALSE(isRed(drawn.topLeft() - QPoint(0, 1)));
        EXPECT_FALSE(isRed(drawn.bottomRight() + QPoint(1, 0)));
        EXPECT_FALSE(isRed(drawn.bottomRight() + QPoint(0, 1)));
    }
}

// Without a frame all 96 x 96 pixels are available instead of 90 x 90, so 200 x 100 becomes 96 x
// 48. After the resize it is fitted again to 50 x 25.
TEST_F(ImageWell, NoFrameMeansNoMarginAndResizeRefits)
{
    well.setFrameStyle(QFrame::NoFrame);
    well.setImage(solidImage(200, 100, Qt::blue), QStringLiteral("osfile:///b"));
    EXPECT_EQ(well.shownImage().size(), QSize(96, 48));
    well.resize(50, 50);
    well.grab(); // delivers the pending resize event of the hidden well
    EXPECT_EQ(well.shownImage().size(), QSize(50, 25));
}

// The 40 x 40 picture covers 28 to 67 in both directions, so (48, 48) lies in it and (10, 10) on
// the bare background inside the frame.
TEST_F(ImageWell, DisabledWellDrawsAtReducedOpacity)
{
    // Black adds nothing to the blend, so the faded pixel is just 0.6 of the background: a
    // background of 240 would give 144.
    well.setImage(solidImage(40, 40, Qt::black), QStringLiteral("osfile:///k"));
    QColor const enabled = QColor(well.grab().toImage().pixel(48, 48));
    well.setEnabled(false);
    QColor const disabled = QColor(well.grab().toImage().pixel(48, 48));
    // Taken from the disabled well, because the palette may use another background colour in that
    // state.
    QColor const background = QColor(well.grab().toImage().pixel(10, 10));
    EXPECT_EQ(enabled, QColor(Qt::black));
    // 40 % black over the background.
    EXPECT_NEAR(disabled.red(), background.red() * 0.6, 2.0);
}

TEST_F(ImageWell, LoadsAFileByPathAndReportsOnce)
{
    // The spy is attached before the load, so that exactly one report is proved for the whole
    // call.
    QSignalSpy changed(&well, &NuvelImage::imageChanged);
    // With a path given, myClicked loads that file without asking, and returns whether it
    // succeeded.
    ASSERT_TRUE(well.myClicked(red));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(well.image().size(), QSize(30, 20));
    EXPECT_EQ(QColor(well.image().pixel(5, 5)), QColor(Qt::red));
    EXPECT_EQ(well.fileName(), red);
    EXPECT_EQ(well.url(), QStringLiteral("osfile://") + red);
    EXPECT_EQ(well.image().text(QStringLiteral("Url")), well.url());
}

TEST_F(ImageWell, ResourcePathIsReadDirectly)
{
    // Moves the well off its default first, so that loading the built-in image afterwards is a
    // real change and the checks below cannot pass on the starting state.
    well.myClicked(red);
    QSignalSpy changed(&well, &NuvelImage::imageChanged);
    ASSERT_TRUE(well.myClicked(kLogo));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(well.fileName(), kLogo);
    EXPECT_EQ(well.image().size(), QImage(kLogo).size());
    // A resource path that is not a PNG goes to the file formats, which
    // cannot open resources by that name.
    EXPECT_FALSE(well.myClicked(QStringLiteral(":/images/missing.png")));
}

// A failed load must leave image, file name and URL together as they were, and must not report.
// The three paths fail in different ways: no such file, a .png name with other content, and a
// folder.
TEST_F(ImageWell, UnreadableFilesChangeNothing)
{
    // Starts from a loaded file rather than the default, so that a fall back to the built-in image
    // would be noticed too.
    well.myClicked(red);
    QString const garbage = dir.filePath(QStringLiteral("garbage.png"));
    {
        // The inner block closes the file, and so flushes it, before the well tries to read it.
        QFile f(garbage);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a png at all");
    }
    QSignalSpy changed(&well, &NuvelImage::imageChanged);
    QImage const before = well.image();
    for (QString const& path : {dir.filePath(QStringLiteral("missing.png")), garbage, dir.path()}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_FALSE(well.myClicked(path));
        EXPECT_EQ(well.image(), before);
        EXPECT_EQ(well.fileName(), red);
        EXPECT_EQ(well.url(), QStringLiteral("osfile://") + red);
    }
    // Checked after the loop, so it covers all three failed loads.
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(ImageWell, BlockedSignalsStillLoadButEmitNothing)
{
    QSignalSpy changed(&well, &NuvelImage::imageChanged);
    well.blockSignals(true);
    ASSERT_TRUE(well.myClicked(red));
    // Signals emitted while blocked are dropped and not queued, so lifting the block here brings
    // no late report.
    well.blockSignals(false);
    EXPECT_EQ(well.image().size(), QSize(30, 20));
    EXPECT_EQ(changed.count(), 0);
}

// With no URL argument the image's own "Url" text counts; if it has none, the URL becomes empty
// and the previous one is not kept. A URL argument is stored and also written into the image.
TEST_F(ImageWell, SetImageUrlRules)
{
    well.myClicked(red);
    QSignalSpy changed(&well, &NuvelImage::imageChanged);

    QImage tagged = solidImage(8, 8, Qt::green);
    tagged.setText(QStringLiteral("Url"), QStringLiteral("zipframe://3-Surface/002.jpg"));
    well.setImage(tagged, QString());
    EXPECT_EQ(well.url(), QStringLiteral("zipframe://3-Surface/002.jpg"));
    // setImage leaves the file name alone, so it can differ from the URL. The dialog tests below
    // make use of that.
    EXPECT_EQ(well.fileName(), red);

    well.setImage(solidImage(8, 8, Qt::blue), QString());
    EXPECT_TRUE(well.url().isEmpty());

    well.setImage(solidImage(8, 8, Qt::blue), QStringLiteral("zipframe://3-Surface/001.jpg"));
    EXPECT_EQ(well.url(), QStringLiteral("zipframe://3-Surface/001.jpg"));
    EXPECT_EQ(well.image().text(QStringLiteral("Url")), well.url());
    // One report for each of the three setImage calls; the load at the top came before the spy.
    EXPECT_EQ(changed.count(), 3);
}

// A right click and a Ctrl + left click both ask for a reset. With the default image already in
// place there is nothing to lose, so neither may open the question or report a change.
TEST_F(ImageWell, ResetOnTheDefaultImageAsksNothing)
{
    QSignalSpy changed(&well, &NuvelImage::imageChanged);
    // A player without an action, used here to count the dialogs that appear.
    DialogPlayer<WarningDlg> user{};
    QTest::mouseClick(&well, Qt::RightButton);
    QTest::mouseClick(&well, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(user.seen(), 0);
    EXPECT_EQ(changed.count(), 0);
}

// Each answer is tried with a different gesture, No with the right click and Yes with Ctrl + left
// click, so both ways into the question are covered.
TEST_F(ImageWell, ResetAsksAndYesRestoresTheDefault)
{
    ASSERT_TRUE(well.myClicked(red));
    QSignalSpy changed(&well, &NuvelImage::imageChanged);
    {
        // Each player lives in its own block, so the one answering No is gone before the one
        // answering Yes is made.
        DialogPlayer<WarningDlg> user{answerWarning(QDialogButtonBox::No)};
        QTest::mouseClick(&well, Qt::RightButton);
    }
    EXPECT_EQ(well.image().size(), QSize(30, 20));
    EXPECT_EQ(well.fileName(), red);
    EXPECT_EQ(changed.count(), 0);
    {
        DialogPlayer<WarningDlg> user{answerWarning(QDialogButtonBox::Yes)};
        QTest::mouseClick(&well, Qt::LeftButton, Qt::ControlModifier);
    }
    // The count covers both rounds: No added nothing and Yes added one.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(well.fileName(), kLogo);
    EXPECT_EQ(well.url(), QStringLiteral("osfile://") + kLogo);
    EXPECT_EQ(well.image().text(QStringLiteral("Url")), well.url());
    EXPECT_EQ(well.image().size(), QImage(kLogo).size());
}

// The question's title is the well's own text, the message the shared one:
// a catalogue that gives each its own translation shows both.
TEST_F(ImageWell, ResetQuestionTakesItsTextsFromTheirContexts)
{
    // Translates exactly two pairs of context and source text. If the code asked for either text
    // under another context, the lookup would miss and the checks at the end would fail.
    struct Catalogue : QTranslator {
        QString translate(char const* context, char const* source, char const* = nullptr, int = -1) const override
        {
            if (qstrcmp(context, "Nuvel::GUI::NuvelImage") == 0 && qstrcmp(source, "Warning") == 0)
                return QStringLiteral("Well title");
            if (qstrcmp(context, "Quorbel") == 0 && qstrcmp(source, "Texture will be clean, you certain?") == 0)
                return QStringLiteral("Well question");
            // A null string means "not found", and Qt then goes on to other translators or the
            // source text.
            return QString();
        }
        // A QTranslator with no file loaded counts as empty, and installTranslator treats an empty
        // one as a failure, so the override is needed.
        bool isEmpty() const override { return false; }
    } catalogue;
    QCoreApplication::installTranslator(&catalogue);
    ASSERT_TRUE(well.myClicked(red));
    QString title;
    QString text;
    {
        DialogPlayer<WarningDlg> user{[&](WarningDlg* d) {
            title = d->windowTitle();
            // Gathers the text of all labels, so the test does not depend on which one carries the
            // message; that is why the check below uses contains.
            for (QLabel* label : d->findChildren<QLabel*>())
                text += label->text();
            // The dialog has to be closed from within the action, and No leaves the picture as it
            // is.
            d->buttonBox()->button(QDialogButtonBox::No)->click();
        }};
        QTest::mouseClick(&well, Qt::RightButton);
    }
    // The translator is a local object and acts on the whole application, so it is taken out as
    // soon as the dialog has been read.
    QCoreApplication::removeTranslator(&catalogue);
    EXPECT_EQ(title, QStringLiteral("Well title"));
    EXPECT_TRUE(text.contains(QStringLiteral("Well question"))) << text.toStdString();
}

// Guards the limits of the reset gesture: a left click needs Ctrl, and Ctrl does not turn the
// middle button into one.
TEST_F(ImageWell, OtherPressesNeitherAskNorChange)
{
    ASSERT_TRUE(well.myClicked(red));
    QSignalSpy changed(&well, &NuvelImage::imageChanged);
    DialogPlayer<WarningDlg> user{};
    QTest::mouseClick(&well, Qt::LeftButton);
    QTest::mouseClick(&well, Qt::MiddleButton);
    QTest::mouseClick(&well, Qt::MiddleButton, Qt::ControlModifier);
    EXPECT_EQ(user.seen(), 0);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(well.fileName(), red);
}

// In external mode the well leaves the double click to whoever listens to mouseDblClickEvent,
// which is a signal here and not Qt's event handler of similar name.
TEST_F(ImageWell, ExternalDoubleClickOnlyReports)
{
    well.setExternal(true);
    QSignalSpy dbl(&well, &NuvelImage::mouseDblClickEvent);
    QSignalSpy changed(&well, &NuvelImage::imageChanged);
    // Typed as plain QDialog, wider than in the other tests, because no dialog of whatever kind
    // should appear.
    DialogPlayer<QDialog> user{};
    QTest::mouseDClick(&well, Qt::LeftButton);
    EXPECT_EQ(dbl.count(), 1);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(user.seen(), 0);
}

struct StartCase {
    char const* what;
    QString url;        // written through setImage
    QString expectDir;  // folder the dialog shows
};

// The URL decides the folder only if it splits at "://" into exactly two parts with "osfile" in
// front; in the other cases the file name does. The two sources point to different folders, so the
// folder shown tells which one was used: the test's own folder for the URL, "other" for the file
// name.
TEST_F(ImageWell, DoubleClickOpensTheDialogWhereTheUrlSays)
{
    // The folder must exist, since a missing one is no valid starting point, as the next test
    // shows.
    QDir(dir.path()).mkdir(QStringLiteral("other"));
    QString const other = dir.filePath(QStringLiteral("other"));
    StartCase const cases[] = {
        {"osfile", QStringLiteral("osfile://") + red, dir.path()},
        {"another scheme", QStringLiteral("zipframe://3-Surface/001.jpg"), other},
        {"two separators", QStringLiteral("osfile://") + red + QStringLiteral("://x"), other},
        {"no scheme", red, other},
    };
    for (StartCase const& c : cases) {
        SCOPED_TRACE(c.what);
        well.setImage(solidImage(4, 4, Qt::gray), c.url);
        // Set after setImage and separately from it, so that URL and file name disagree on
        // purpose.
        well.setFileName(other);
        QString shown;
        DialogPlayer<PlainLoadFileDialog> user{[&](PlainLoadFileDialog* d) {
            shown = d->directory().absolutePath();
            d->reject();
        }};
        // Attached after setImage, which reports a change itself; from here on the rejected dialog
        // must add none.
        QSignalSpy changed(&well, &NuvelImage::imageChanged);
        QTest::mouseDClick(&well, Qt::LeftButton);
        EXPECT_EQ(shown, QDir(c.expectDir).absolutePath());
        EXPECT_EQ(changed.count(), 0);
    }
}

// The built-in picture, or a file whose folder is gone, gives no folder to
// start in: the dialog opens in the photo's folder, never at a resource.
TEST_F(ImageWell, ABuiltInPictureOpensTheDialogInThePhotosFolder)
{
    QString const photos = dir.filePath(QStringLiteral("photos"));
    ASSERT_TRUE(QDir().mkpath(photos));
    // Static, so the value is shared by all wells and outlives this test; it is cleared again at
    // the end.
    NuvelImage::setDocumentFolder(photos);
    struct Case {
        char const* what;
        QString url;
        QString fileName;
    };
    Case const cases[] = {
        {"built-in", QStringLiteral("osfile://") + kLogo, kLogo},
        {"gone", QStringLiteral("osfile://") + dir.filePath(QStringLiteral("gone/a.png")),
         dir.filePath(QStringLiteral("gone/a.png"))},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        well.setImage(solidImage(4, 4, Qt::gray), c.url);
        // URL and file name both name the same unusable place, so neither source can supply a
        // folder and the document folder is what remains.
        well.setFileName(c.fileName);
        QString shown;
        QStringList named;
        DialogPlayer<PlainLoadFileDialog> user{[&](PlainLoadFileDialog* d) {
            shown = d->directory().absolutePath();
            named = d->selectedFiles();
            d->reject();
        }};
        // A path without content asks for the dialog, the same one a double click opens; rejecting
        // it makes the call return false.
        EXPECT_FALSE(well.myClicked(QString()));
        EXPECT_EQ(shown, QDir(photos).absolutePath());
        // The dialog may preselect a name, but it must not be that of the built-in picture, which
        // is not a file in this folder.
        for (QString const& n : named)
            EXPECT_FALSE(n.contains(QStringLiteral("nuvel-logo"))) << n.toStdString();
    }
    NuvelImage::setDocumentFolder(QString());
}

// The chosen file must end in the same state as one loaded by path: one report, with name, URL and
// size all taken from it.
TEST_F(ImageWell, TheDialogLoadsTheChosenFile)
{
    QSignalSpy changed(&well, &NuvelImage::imageChanged);
    DialogPlayer<PlainLoadFileDialog> user{chooseFile(red)};
    EXPECT_TRUE(well.myClicked(QString()));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(well.fileName(), red);
    EXPECT_EQ(well.url(), QStringLiteral("osfile://") + red);
    EXPECT_EQ(well.image().size(), QSize(30, 20));
}

TEST_F(ImageWell, CancelledDialogReturnsFalse)
{
    QSignalSpy changed(&well, &NuvelImage::imageChanged);
    DialogPlayer<PlainLoadFileDialog> user{[](PlainLoadFileDialog* d) { d->reject(); }};
    EXPECT_FALSE(well.myClicked(QString()));
    EXPECT_EQ(changed.count(), 0);
    // The well still holds the default it started with, so a cancelled dialog leaves no trace.
    EXPECT_EQ(well.fileName(), kLogo);
}

} // namespace
