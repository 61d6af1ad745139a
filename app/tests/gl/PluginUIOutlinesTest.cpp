// The editor window's outlines: export with nothing to save, the proposed
// file, export then import round trip (byte for byte, across image sizes),
// what an import does to the line history and the views, and bad files.
#include "EditorTestSupport.h"

#include "app/NuvelApplication.h"
#include "effect/Outlines.h"
#include "filedialog/FileDialogs.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace editortest;
using Nuvel::Effect::LineList;

namespace {

// Keeps processing events until the answerer has worked through its steps or ms milliseconds have
// passed. A timeout is not an error here: the result is just false, so each caller has to check
// it.
bool runUntilOutlines(DialogAnswerer const& a, int ms = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!a.done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return a.done();
}

// An unreadable file and an empty one both come back as an empty array. Comparing two results
// therefore proves nothing unless one of them is known to hold bytes.
QByteArray fileBytesOutlines(QString const& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The answerer is built before the click because it has to be in place when the click brings up
// the file dialog. A timeout is recorded with EXPECT, so the calling test carries on and still
// compares its files.
void exportOutlines(PluginUI& w, QString const& path)
{
    DialogAnswerer answerer({DialogAnswerer::fileDialog(path)});
    w.my_btnSaveOutlines_clicked();
    EXPECT_TRUE(runUntilOutlines(answerer));
}

// The file chosen in the import dialog; an expected error box is closed
// (its picture saved as `shot` when named).
QStringList importOutlines(PluginUI& w, QString const& path, bool expectError,
                           QString const& shot = QString())
{
    // One step for a good file, two for a bad one. The returned list follows the same order: entry
    // 0 is the file dialog and entry 1, if there is one, the text of the error box.
    std::vector<DialogAnswerer::Step> steps{DialogAnswerer::fileDialog(path)};
    DialogAnswerer::Step const ok = DialogAnswerer::button(QDialogButtonBox::Ok);
    if (expectError)
        steps.push_back(shot.isEmpty() ? ok : DialogAnswerer::shot(ok, shot));
    DialogAnswerer answerer(steps);
    w.my_btnLoadOutlines_clicked();
    EXPECT_TRUE(runUntilOutlines(answerer));
    return answerer.seen;
}

} // namespace

// The picture is there and only the lines are missing, so the empty line list alone causes the
// message. The exact one-entry comparison also rules out a file dialog shown before or after the
// box.
TEST(PluginUIOutlines, ExportWithoutLinesSaysSoAndAsksForNoFile)
{
    short code = 0;
    auto w = freshWindow(&code);
    putPicture(*w, 64, 48);
    DialogAnswerer answerer({DialogAnswerer::button(QDialogButtonBox::Ok)});
    w->my_btnSaveOutlines_clicked();
    EXPECT_EQ(answerer.seen, QStringList{QStringLiteral("QMessageBox: There is nothing to save")});
    EXPECT_FALSE(appSettings().contains(QStringLiteral("outlinesFilePath")));
}

TEST(PluginUIOutlines, ProposedFileIsTheDocumentNameInTheOutlinesFolder)
{
    struct Case
    {
        QByteArray title;
        QString file;
    };
    // Only the part after the last dot is replaced: "photo.final.jpg" keeps "photo.final". A title
    // without a dot leaves no base name at all, so "photo" gives the same bare ".direction" as an
    // empty title.
    Case const cases[] = {
        {"/home/me/photo.final.jpg", QStringLiteral("photo.final.direction")},
        {"photo", QStringLiteral(".direction")},
        {"", QStringLiteral(".direction")},
    };
    QTemporaryDir dir;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.title.constData());
        FakeDocument doc(c.title, 300, 200);
        // Each round has to start without a remembered file, or the path stored by the round
        // before would decide the folder. LivePreview is set after the clear, which would
        // otherwise wipe it, and before the window is built.
        appSettings().clear();
        appSettings().setValue(QStringLiteral("LivePreview"), false);
        PluginUI w(nullptr, doc.record(), nullptr);
        // Nothing remembered: the documents folder, one the user knows (not
        // the program's hidden data folder).
        QString const folder = Nuvel::Document::FileFormat::DocumentsFolder();
        EXPECT_EQ(w.proposedOutlinesPath(), folder + QLatin1Char('/') + c.file);
        EXPECT_FALSE(folder.contains(QStringLiteral("/."))) << folder.toStdString();
        // A remembered file puts the proposal into that file's folder.
        QString const remembered = dir.filePath(QStringLiteral("old.direction"));
        // Opening for writing creates the file, and the temporary QFile closes it at once, so the
        // remembered path names a file that exists.
        QFile(remembered).open(QIODevice::WriteOnly);
        appSettings().setValue(QStringLiteral("outlinesFilePath"), remembered);
        // The expected folder is in canonical form, so the comparison also holds where the
        // temporary folder is reached through a symbolic link.
        EXPECT_EQ(w.proposedOutlinesPath(), QDir(dir.path()).canonicalPath() + QLatin1Char('/') + c.file);
    }
}

TEST(PluginUIOutlines, ExportThenImportRoundTripsByteForByteAcrossSizes)
{
    QTemporaryDir dir;
    QString const first = dir.filePath(QStringLiteral("a.direction"));
    QString const second = dir.filePath(QStringLiteral("b.direction"));
    short code = 0;
    // 230 lines make portions of 101, 101 and 28, so both full portions and a partly filled last
    // one are covered. For i = 1 the line is (3.37, 0.91, 7, 298.5); all the coordinates stay
    // inside the 400 x 300 picture.
    LineList drawn;
    // More than one portion of 101 lines, odd coordinates.
    for (int i = 0; i < 230; ++i)
        drawn.push_back(Nuvel::Effect::LineT<float>(float(i * 3 % 400) + 0.37f, float(i % 300) * 0.91f,
                                                   float((i * 7) % 400), float(299 - i % 300) + 0.5f));
    {
        auto w = freshWindow(&code);
        putPicture(*w, 400, 300);
        w->document().lines() = drawn;
        w->document().pushState();
        exportOutlines(*w, first);
        EXPECT_EQ(appSettings().value(QStringLiteral("outlinesFilePath")).toString(), first);
    }
    QByteArray const written = fileBytesOutlines(first);
    // Without this check, two exports that both failed would compare equal at the end, as empty
    // arrays.
    ASSERT_FALSE(written.isEmpty());
    EXPECT_TRUE(written.contains("<!DOCTYPE outlines>"));

    auto w = freshWindow(&code);
    putPicture(*w, 100, 75);
    // A single entry means that only the file dialog appeared and no error box followed it.
    EXPECT_TRUE(importOutlines(*w, first, false).size() == 1);
    LineList const& loaded = w->document().lines();
    ASSERT_EQ(loaded.size(), drawn.size());
    // The same relative positions in the smaller image.
    auto a = drawn.begin();
    // Both sides shrink by the same factor, 400 to 100 and 300 to 75, so each coordinate is a
    // quarter of the drawn one: 3.37 becomes 0.8425. The order of the lines has to survive too, as
    // the two lists are walked in step.
    for (auto const& l : loaded) {
        EXPECT_NEAR(l.x1, a->x1 / 4, 1e-3);
        EXPECT_NEAR(l.y1, a->y1 / 4, 1e-3);
        EXPECT_NEAR(l.x2, a->x2 / 4, 1e-3);
        EXPECT_NEAR(l.y2, a->y2 / 4, 1e-3);
        ++a;
    }
    exportOutlines(*w, second);
    // This export comes from the 100 x 75 picture, so equal bytes show that the file does not
    // depend on the image size and that scaling the lines down and back changes no written digit.
    EXPECT_EQ(fileBytesOutlines(second), written);
}

TEST(PluginUIOutlines, ImportIsOneUndoStepAndShowsThePreview)
{
    QTemporaryDir dir;
    QString const path = dir.filePath(QStringLiteral("lines.direction"));
    LineList const fileLines{{10, 10, 50, 40}, {5, 30, 60, 30}};
    ASSERT_TRUE(Nuvel::Effect::saveOutlinesToFile(path, {80, 60}, fileLines));

    short code = 0;
    auto w = freshWindow(&code);
    putPicture(*w, 80, 60);
    w->setToolMode(1, true);
    ASSERT_TRUE(waitForPreview(*w));
    w->runFilter(false);
    // These asserts make sure that there is a result on show before the import. Otherwise the
    // later checks that it is gone and that the view went back would pass without the import doing
    // anything.
    ASSERT_TRUE(w->isResultReady());
    ASSERT_TRUE(w->ui.btnAfter->isChecked());
    LineList const before{{1, 1, 20, 20}};
    w->document().lines() = before;
    w->document().pushState();
    // Leaves mode 1 on purpose, so that finding mode 1 after the import proves that the import
    // switched it.
    w->setToolMode(10, true);

    importOutlines(*w, path, false);
    EXPECT_EQ(w->document().lines().size(), 2u);
    EXPECT_FALSE(w->isResultReady());
    EXPECT_TRUE(w->ui.btnBefore->isChecked());
    EXPECT_EQ(w->getToolMode(), 1);
    EXPECT_TRUE(w->ui.btnShowStroke->isChecked());
    // One step for the pushState above and one for the import, counted from 0. An import that
    // recorded its work in two steps would end at 3, and the single undo below would not bring
    // back the old line.
    EXPECT_EQ(w->document().history().current(), 2);
    ASSERT_TRUE(waitForPreview(*w));
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->ui.btnUndo->isEnabled());

    w->undo();
    EXPECT_EQ(w->document().lines(), before);
    w->redo();
    EXPECT_EQ(w->document().lines().size(), 2u);
}

TEST(PluginUIOutlines, BadFilesShowTheReadErrorAndChangeNothing)
{
    QTemporaryDir dir;
    struct Case
    {
        char const* what;
        QByteArray content;
        char const* reason; // after the file's name, as the box says it
    };
    char const* const notOutlines = "the file is not an outlines file";
    Case const cases[] = {
        {"not xml", QByteArray("\x89PNG\r\n\x1a\n garbage", 16), notOutlines},
        {"plain text", "just some words\n", notOutlines},
        {"another document type", "<?xml version=\"1.0\"?>\n<!DOCTYPE preset_list>\n<preset_list/>\n",
         notOutlines},
        {"cut off", "<?xml version=\"1.0\"?>\n<!DOCTYPE outlines>\n<outlines>\n<portion values=\"(0.1;0.2",
         "the file is damaged: it ends before the outlines are complete"},
        {"empty file", "", notOutlines},
        {"unclosed attribute",
         "<!DOCTYPE outlines><outlines><portion values=\"(0.1;0.2;0.3;0.4)/></outlines>",
         "the file is damaged at line 1"},
        {"mismatched tags", "<!DOCTYPE outlines>\n<outlines>\n<portion values=\"(0;0;1;1)\">\n</outlines>\n",
         "the file is damaged at line 4"},
    };
    short code = 0;
    auto w = freshWindow(&code);
    putPicture(*w, 80, 60);
    LineList const kept{{1, 1, 20, 20}};
    w->document().lines() = kept;
    w->document().pushState();
    int const state = w->document().history().current();
    int n = 0;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        // The counter moves on here, so file and picture numbers differ by one: bad0.direction
        // belongs to outlines-read-error-1.png.
        QString const path = dir.filePath(QStringLiteral("bad%1.direction").arg(n++));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.content);
        f.close();
        QStringList const seen =
            importOutlines(*w, path, true, QStringLiteral("outlines-read-error-%1.png").arg(n));
        // Has to stop the test on failure, since the next check reads entry 1.
        ASSERT_EQ(seen.size(), 2) << seen.join(QLatin1Char('|')).toStdString();
        // The two-argument form of arg fills both places in one pass, so a percent sign in the
        // path cannot be mistaken for a placeholder.
        EXPECT_EQ(seen[1], QStringLiteral("QMessageBox: Read error of file:\n %1\n%2")
                               .arg(path, QString::fromUtf8(c.reason)));
        EXPECT_EQ(w->document().lines(), kept);
        EXPECT_EQ(w->document().history().current(), state);
        // The chosen file is remembered all the same.
        EXPECT_EQ(appSettings().value(QStringLiteral("outlinesFilePath")).toString(), path);
    }

    // The message and its reason in the window's language.
    auto* app = qobject_cast<NuvelApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    QString const language = app->language();
    // Noted before the first switch, so that LangNo can be removed afterwards if it was not set,
    // and later tests find the settings as they were.
    bool const chosen = appSettings().contains(QStringLiteral("LangNo"));
    app->switchLanguage(QStringLiteral("de"));
    QStringList const german = importOutlines(*w, dir.filePath(QStringLiteral("bad0.direction")), true,
                                              QStringLiteral("outlines-read-error-de.png"));
    // The language is put back before the asserts below, because a failing assert leaves the test
    // at once and would let German leak into the tests that follow.
    app->switchLanguage(language);
    if (!chosen)
        appSettings().remove(QStringLiteral("LangNo"));
    ASSERT_EQ(german.size(), 2);
    EXPECT_EQ(german[1], QStringLiteral("QMessageBox: Fehler beim Lesen der Datei:\n %1\n%2")
                             .arg(dir.filePath(QStringLiteral("bad0.direction")),
                                  QStringLiteral("die Datei ist keine Umriss-Datei")));
    EXPECT_EQ(w->document().lines(), kept);

    // Without an image every file is refused.
    auto empty = freshWindow(&code);
    QString const good = dir.filePath(QStringLiteral("good.direction"));
    // A well-formed file that the other window could load, which leaves the missing image as the
    // only ground for refusal.
    ASSERT_TRUE(Nuvel::Effect::saveOutlinesToFile(good, {80, 60}, kept));
    QStringList const seen = importOutlines(*empty, good, true);
    ASSERT_EQ(seen.size(), 2);
    EXPECT_TRUE(seen[1].startsWith(QStringLiteral("QMessageBox: Read error of file:")));
    EXPECT_TRUE(empty->document().lines().empty());

    // A cancelled dialog leaves the setting alone.
    appSettings().remove(QStringLiteral("outlinesFilePath"));
    DialogAnswerer cancel({DialogAnswerer::fileDialog(QString())});
    w->my_btnLoadOutlines_clicked();
    EXPECT_TRUE(cancel.done());
    EXPECT_FALSE(appSettings().contains(QStringLiteral("outlinesFilePath")));
}

TEST(PluginUIOutlines, AFailedWriteSaysSo)
{
    // Without an image the lines have no size to be relative to: the
    // writer refuses, and the user is told which file was not written.
    QTemporaryDir dir;
    QString const path = dir.filePath(QStringLiteral("x.direction"));
    short code = 0;
    auto w = freshWindow(&code);
    // One line is needed to get past the "nothing to save" message, which would appear in place of
    // the file dialog.
    w->document().lines().push_back(Nuvel::Effect::LineT<float>(1, 2, 3, 4));
    DialogAnswerer answerer({DialogAnswerer::fileDialog(path), DialogAnswerer::button(QDialogButtonBox::Ok)});
    w->my_btnSaveOutlines_clicked();
    ASSERT_TRUE(runUntilOutlines(answerer));
    EXPECT_EQ(answerer.seen.last(), QStringLiteral("QMessageBox: Write error of file:\n ") + path);
    EXPECT_FALSE(QFile::exists(path));
    // The chosen path is remembered although nothing was written, just as with a failed import.
    EXPECT_EQ(appSettings().value(QStringLiteral("outlinesFilePath")).toString(), path);
}
