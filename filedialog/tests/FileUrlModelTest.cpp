/*
 * Tests a list model of places, each row standing for one folder's URL, and the side bar that
 * shows it. The fixture makes real folders in a temporary directory and a file system model over
 * them, from which the places take their names and icons. Model tests attach that model first and
 * then fill in the URLs, since attaching a model empties the list. Side bar tests do both through
 * init(), then drive the view by selection changes, key events, menu requests and drag events, and
 * read the result from its model or from the goToUrl signal.
 */
#include "base/tests/Settle.h"
#include "filedialog/DisplayPaths.h"
#include "filedialog/FileSideBar.h"
#include "filedialog/FileUrlModel.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QHash>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QPixmap>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Nuvel::Document::FileFormat;

namespace {

// Qt's file system model with what the dialog's model adds for places: the
// top of the tree's own name and icon and the display-path role. Names and
// icons of single folders can be replaced to imitate changes on disk.
class PlacesTreeModel : public QFileSystemModel {
public:
    // Answers for the name and the icon alone; other roles get an invalid QVariant. The test of
    // the root place compares its row with the same Drive icon that is returned here.
    QVariant RootNodeData(int role) const
    {
        if (role == Qt::DisplayRole)
            return GetDisplayName(QStringLiteral("/"));
        if (role == Qt::DecorationRole)
            return iconProvider()->icon(QFileIconProvider::Drive);
        return QVariant();
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // The path comes from the base class and not from the display text, so a replaced name
        // changes what is shown but never the path, or the URL, of the item.
        const QString path = filePath(index);
        if (role == Qt::UserRole + 4)
            return GetDisplayPath(path);
        if (role == Qt::DisplayRole && names.contains(path))
            return names.value(path);
        if (role == Qt::DecorationRole && icons.contains(path))
            return icons.value(path);
        return QFileSystemModel::data(index, role);
    }
    // Tells listeners that the item of `path` changed.
    void announce(const QString& path)
    {
        // Changing the hashes below notifies nobody, so a test has to send this signal itself to
        // make listeners read the item again. The range covers just this one item.
        const QModelIndex i = index(path);
        emit dataChanged(i, i);
    }

    // Both hashes are keyed by the absolute path as filePath() returns it. A key written in
    // another form, for example with a slash at the end, would not match and the base class would
    // answer instead.
    QHash<QString, QString> names;
    QHash<QString, QIcon> icons;
};

// Makes an icon that holds exactly one size, so availableSizes() on it tells whether a further
// size was added later.
QIcon PlainIcon(int edge, QColor color)
{
    QPixmap pixmap(edge, edge);
    pixmap.fill(color);
    return QIcon(pixmap);
}

// Folders Alpha, Beta, Gamma, Delta and a file note.txt in a temporary
// folder, with the model over them.
class PlacesFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failing ASSERT in SetUp keeps the test body from running, so the tests may take the
        // folders and the file for granted.
        ASSERT_TRUE(dir.isValid());
        for (const char* name : {"Alpha", "Beta", "Gamma", "Delta"})
            ASSERT_TRUE(QDir(dir.path()).mkdir(QString::fromLatin1(name)));
        QFile note(dir.filePath(QStringLiteral("note.txt")));
        ASSERT_TRUE(note.open(QIODevice::WriteOnly));
        note.write("x");
    }

    // Only joins strings: the name need not exist on disk. Path() is the form that tool tips and
    // the hashes of the tree model use, Url() the form that places use.
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QUrl Url(const char* name) const { return QUrl::fromLocalFile(Path(name)); }

    QStringList Texts(const FileUrlModel& m) const
    {
        QStringList texts;
        for (int i = 0; i < m.rowCount(); ++i)
            texts << m.index(i, 0).data().toString();
        return texts;
    }

    // Declared before the model so that the model is destroyed first, while the folder it reads
    // still exists. Models and side bars made inside a test are gone before either of them.
    QTemporaryDir dir;
    PlacesTreeModel files;
};

// One call of addUrls() on the list Alpha, Beta, Gamma: `add` holds names below the temporary
// folder, `row` the target row, with -1 for the end, and `expected` the whole list afterwards.
struct AddCase {
    const char* what;
    QStringList add;
    int row;
    QStringList expected;
};

// Runs `check` on the context menu that `open` brings up, then closes it.
void WithPlacesMenu(const std::function<void()>& open, const std::function<void(QMenu*)>& check)
{
    bool seen = false;
    // The timer goes with this object should the menu never come up.
    QObject guard;
    // Has to be armed before open(): `seen` is read as soon as open() returns, so the timer must
    // fire in the event loop that the menu runs while open() is still on the stack.
    QTimer::singleShot(0, &guard, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // An ASSERT that fails inside `check` leaves only that lambda. The menu is still closed
        // then, which lets open() return instead of blocking the test run.
        if (menu) {
            seen = true;
            check(menu);
            menu->close();
        }
    });
    open();
    EXPECT_TRUE(seen) << "no context menu came up";
}

} // namespace

TEST_F(PlacesFixture, PlacesKeepTheOrderGivenAndOneRowPerUrl)
{
    FileUrlModel places;
    places.setFileSystemModel(&files);
    // Alpha is given twice and keeps its first position: Gamma, Alpha, Beta, Alpha becomes Gamma,
    // Alpha, Beta. If the later one won, the order would be Gamma, Beta, Alpha.
    places.setUrls({Url("Gamma"), Url("Alpha"), Url("Beta"), Url("Alpha")});
    EXPECT_EQ(Texts(places), (QStringList{QStringLiteral("Gamma"), QStringLiteral("Alpha"), QStringLiteral("Beta")}));
    EXPECT_EQ(places.urls(), (QList<QUrl>{Url("Gamma"), Url("Alpha"), Url("Beta")}));
    // The side bar's rows carry the full path as tool tip.
    EXPECT_EQ(places.index(1, 0).data(Qt::ToolTipRole).toString(), Path("Alpha"));
    EXPECT_FALSE(qvariant_cast<QIcon>(places.index(0, 0).data(Qt::DecorationRole)).isNull());

    // A second call replaces the list; nothing of the three earlier places stays.
    places.setUrls({Url("Delta")});
    EXPECT_EQ(places.urls(), QList<QUrl>{Url("Delta")});
}

TEST_F(PlacesFixture, OnlyLocalFoldersBecomePlaces)
{
    FileUrlModel places;
    places.setFileSystemModel(&files);
    // The http and ftp URLs are not local, note.txt exists but is a file, and the default QUrl is
    // empty. Of the five entries that leaves Beta.
    places.setUrls({QUrl(QStringLiteral("http://example.com/photos")), Url("note.txt"), QUrl(), Url("Beta"),
                    QUrl(QStringLiteral("ftp://host/dir"))});
    EXPECT_EQ(places.urls(), QList<QUrl>{Url("Beta")});
}

// The root shows the top of the tree; a folder that does not exist is no
// place (it would show as a second, misleading root).
TEST_F(PlacesFixture, TheRootShowsTheTopOfTheTreeAndMissingFoldersAreLeftOut)
{
    FileUrlModel places;
    places.setFileSystemModel(&files);
    const QUrl missing = QUrl::fromLocalFile(dir.filePath(QStringLiteral("no/such/folder")));
    // Four URLs go in and two rows come out. The missing folder is given once between the others
    // and once at the end, so dropping it must not shift or lose its neighbours.
    places.setUrls({QUrl::fromLocalFile(QStringLiteral("/")), missing, Url("Beta"), missing});
    ASSERT_EQ(places.rowCount(), 2);
    const QIcon drive = files.iconProvider()->icon(QFileIconProvider::Drive);
    EXPECT_EQ(places.index(0, 0).data().toString(), QStringLiteral("/"));
    const QIcon icon = qvariant_cast<QIcon>(places.index(0, 0).data(Qt::DecorationRole));
    // QIcon has no comparison of its own, so both icons are rendered at the same size and compared
    // as images.
    EXPECT_EQ(icon.pixmap(16).toImage(), drive.pixmap(16).toImage());
    EXPECT_EQ(places.index(1, 0).data().toString(), QStringLiteral("Beta"));
    EXPECT_EQ(places.urls(), (QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/")), Url("Beta")}));
}

TEST_F(PlacesFixture, FullPathModeShowsDisplayPathsWithoutToolTips)
{
    FileUrlModel places;
    // Set before the rows are filled, so that they are built in this mode.
    places.showFullPath = true;
    places.setFileSystemModel(&files);
    places.setUrls({Url("Alpha")});
    ASSERT_EQ(places.rowCount(), 1);
    EXPECT_EQ(places.index(0, 0).data().toString(), Path("Alpha"));
    // The text already is the path here. In the default mode the text is the short name and the
    // tool tip carries the path.
    EXPECT_FALSE(places.index(0, 0).data(Qt::ToolTipRole).isValid());
}

TEST_F(PlacesFixture, AddingPlacesInsertsAtTheRowAndMovesKnownOnes)
{
    // The row counts positions before anything is moved. For "known one back" Alpha leaves row 0
    // of three and goes to row 3, the end, giving Beta, Gamma, Alpha. In "in order" the file is
    // dropped and the repeated Delta counts once, so one row is inserted before Beta. A row beyond
    // the end, such as 99, acts like the end.
    const AddCase cases[] = {
        {"at the end", {"Delta"}, -1, {"Alpha", "Beta", "Gamma", "Delta"}},
        {"at the front", {"Delta"}, 0, {"Delta", "Alpha", "Beta", "Gamma"}},
        {"in order", {"Delta", "note.txt", "Delta"}, 1, {"Alpha", "Delta", "Beta", "Gamma"}},
        {"past the end", {"Delta"}, 99, {"Alpha", "Beta", "Gamma", "Delta"}},
        {"known one forward", {"Gamma"}, 0, {"Gamma", "Alpha", "Beta"}},
        {"known one back", {"Alpha"}, 3, {"Beta", "Gamma", "Alpha"}},
        {"known one in place", {"Beta"}, 1, {"Alpha", "Beta", "Gamma"}},
    };
    for (const AddCase& c : cases) {
        // A fresh model for each case, since addUrls() changes the list and the next case starts
        // again from Alpha, Beta, Gamma.
        FileUrlModel places;
        places.setFileSystemModel(&files);
        places.setUrls({Url("Alpha"), Url("Beta"), Url("Gamma")});
        QList<QUrl> add;
        for (const QString& name : c.add)
            add << QUrl::fromLocalFile(dir.filePath(name));
        places.addUrls(add, c.row);
        EXPECT_EQ(Texts(places), c.expected) << c.what;
    }
}

TEST_F(PlacesFixture, DroppedFoldersArePlacedAtTheDropRow)
{
    FileUrlModel places;
    places.setFileSystemModel(&files);
    places.setUrls({Url("Alpha"), Url("Beta"), Url("Gamma")});
    QMimeData drag;
    drag.setUrls({Url("Delta"), Url("Gamma")});
    // Row 1 lies before Beta. Delta is new and Gamma is taken from row 2, so both land there in
    // the order they were dragged and the list grows by one row, not two. The invalid parent index
    // means the drop goes between places and not onto one.
    EXPECT_TRUE(places.dropMimeData(&drag, Qt::CopyAction, 1, 0, QModelIndex()));
    EXPECT_EQ(Texts(places), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Delta"), QStringLiteral("Gamma"),
                                          QStringLiteral("Beta")}));

    QMimeData text;
    // The text is the path of an existing folder, yet it is no URL list, so the drop is refused
    // and the four rows stay as they are.
    text.setText(Path("Alpha"));
    EXPECT_FALSE(places.dropMimeData(&text, Qt::CopyAction, 0, 0, QModelIndex()));
    EXPECT_EQ(places.rowCount(), 4);
}

TEST_F(PlacesFixture, DragDataAndFlags)
{
    FileUrlModel places;
    places.setFileSystemModel(&files);
    places.setUrls({Url("Alpha"), Url("Beta")});
    EXPECT_EQ(places.mimeTypes(), QStringList{QStringLiteral("text/uri-list")});
    // mimeData() hands its object to the caller, hence the unique_ptr. The URLs follow the order
    // of the indexes passed in, Beta before Alpha, not the order of the rows.
    std::unique_ptr<QMimeData> data(places.mimeData({places.index(1, 0), places.index(0, 0)}));
    EXPECT_EQ(data->urls(), (QList<QUrl>{Url("Beta"), Url("Alpha")}));

    const Qt::ItemFlags flags = places.flags(places.index(0, 0));
    EXPECT_TRUE(flags & Qt::ItemIsEnabled);
    EXPECT_TRUE(flags & Qt::ItemIsDragEnabled);
    EXPECT_FALSE(flags & Qt::ItemIsEditable);
    // Places refuse drops on themselves, so a drop cannot mean putting a folder into the place
    // under the mouse.
    EXPECT_FALSE(flags & Qt::ItemIsDropEnabled);
    // The list itself takes drops.
    EXPECT_TRUE(places.flags(QModelIndex()) & Qt::ItemIsDropEnabled);
    // A place without an icon cannot be chosen.
    places.setData(places.index(1, 0), QVariant(), Qt::DecorationRole);
    EXPECT_FALSE(places.flags(places.index(1, 0)) & Qt::ItemIsEnabled);
}

TEST_F(PlacesFixture, OnlyFoldersMayBeDraggedOn)
{
    FileUrlModel places;
    places.setFileSystemModel(&files);
    struct DragCase {
        const char* what;
        QList<QUrl> urls;
        bool uriList;
        bool accepted;
    };
    // One file is enough to refuse the whole drag. A path that does not exist is let through at
    // this stage, although setUrls() would leave it out of the list. The last case carries plain
    // text, so its empty `urls` is never used.
    const DragCase cases[] = {
        {"folders", {Url("Alpha"), Url("Beta")}, true, true},
        {"a file among them", {Url("Alpha"), Url("note.txt")}, true, false},
        {"an unknown path", {QUrl::fromLocalFile(dir.filePath(QStringLiteral("nowhere")))}, true, true},
        {"no URL list", {}, false, false},
    };
    for (const DragCase& c : cases) {
        QMimeData mime;
        if (c.uriList)
            mime.setUrls(c.urls);
        else
            mime.setText(QStringLiteral("text"));
        // The event keeps only a pointer to the mime data, which therefore has to be declared
        // before it and outlive it.
        QDragEnterEvent event(QPoint(1, 1), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        EXPECT_EQ(places.canDrop(&event), c.accepted) << c.what;
    }
}

TEST_F(PlacesFixture, PlacesFollowTheFileSystemModel)
{
    FileUrlModel places;
    places.setFileSystemModel(&files);
    places.setUrls({Url("Alpha"), Url("Beta")});

    // An item of the model changed: its place is refreshed, the other not.
    files.names.insert(Path("Alpha"), QStringLiteral("Alpha (renamed)"));
    // Beta is renamed as well but not announced. Its old text in the next check proves that one
    // changed item does not refresh the whole list.
    files.names.insert(Path("Beta"), QStringLiteral("Beta (renamed)"));
    files.announce(Path("Alpha"));
    EXPECT_EQ(Texts(places), (QStringList{QStringLiteral("Alpha (renamed)"), QStringLiteral("Beta")}));

    // A new layout refreshes every place.
    emit files.layoutChanged();
    EXPECT_EQ(Texts(places), (QStringList{QStringLiteral("Alpha (renamed)"), QStringLiteral("Beta (renamed)")}));

    // After the model is replaced the old one is no longer followed.
    PlacesTreeModel other;
    places.setFileSystemModel(&other);
    // Attaching a model empties the list, which is why the URLs are set again before the next
    // check.
    EXPECT_EQ(places.rowCount(), 0);
    places.setUrls({Url("Gamma")});
    // Gamma is renamed in the old model alone. If its layoutChanged still reached the places, or
    // their text were still read from it, the row would show the new name.
    files.names.insert(Path("Gamma"), QStringLiteral("Gamma (renamed)"));
    emit files.layoutChanged();
    EXPECT_EQ(Texts(places), QStringList{QStringLiteral("Gamma")});
}

TEST_F(PlacesFixture, SmallFolderIconsGetAThirtyTwoPixelVersion)
{
    // One icon lies below the 32 pixel limit and one above it, so the pair shows both that the
    // first is extended and that the second is left alone.
    files.icons.insert(Path("Alpha"), PlainIcon(16, Qt::red));
    files.icons.insert(Path("Beta"), PlainIcon(48, Qt::blue));
    FileUrlModel places;
    places.setFileSystemModel(&files);
    places.setUrls({Url("Alpha"), Url("Beta")});
    const QIcon small = qvariant_cast<QIcon>(places.index(0, 0).data(Qt::DecorationRole));
    // A pixmap icon never reports an actual size above what it holds. With just the 16 pixel
    // picture this would be 16 by 16, so 32 proves that a larger one was added; the next line
    // checks that the small one is still there.
    EXPECT_EQ(small.actualSize(QSize(32, 32)), QSize(32, 32));
    EXPECT_TRUE(small.availableSizes().contains(QSize(16, 16)));
    // The middle of the 32 pixel picture is red, so the small picture was enlarged or centred and
    // not put on a blank centre.
    EXPECT_EQ(small.pixmap(32).toImage().pixelColor(16, 16), QColor(Qt::red));
    const QIcon large = qvariant_cast<QIcon>(places.index(1, 0).data(Qt::DecorationRole));
    EXPECT_EQ(large.availableSizes(), QList<QSize>{QSize(48, 48)});
}

TEST_F(PlacesFixture, TheSideBarGoesToTheFirstPlaceAndToEachClickedOne)
{
    FileSideBar bar;
    // The spy has to exist before init(), because init() itself already emits goToUrl for the
    // first place.
    QSignalSpy go(&bar, &FileSideBar::goToUrl);
    bar.init(&files, {Url("Alpha"), Url("Beta"), Url("Gamma")});
    ASSERT_EQ(go.count(), 1);
    EXPECT_EQ(go.at(0).at(0).toUrl(), Url("Alpha"));
    EXPECT_EQ(bar.iconSize(), QSize(24, 24));

    // NoUpdate changes the current row without touching the selection. The single selected row
    // found below was therefore selected by the side bar itself in answer to the change.
    bar.selectionModel()->setCurrentIndex(bar.model()->index(2, 0), QItemSelectionModel::NoUpdate);
    ASSERT_EQ(go.count(), 2);
    EXPECT_EQ(go.at(1).at(0).toUrl(), Url("Gamma"));
    const QModelIndexList selected = bar.selectionModel()->selectedIndexes();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.at(0).row(), 2);
}

TEST_F(PlacesFixture, SelectingAPlaceNeverNavigates)
{
    FileSideBar bar;
    bar.init(&files, {Url("Alpha"), Url("Beta"), Url("Gamma")});
    // Made after init() on purpose, so the navigation to the first place is not counted and zero
    // stays the expected number.
    QSignalSpy go(&bar, &FileSideBar::goToUrl);
    bar.selectUrl(Url("Beta"));
    ASSERT_EQ(bar.selectionModel()->selectedIndexes().size(), 1);
    EXPECT_EQ(bar.selectionModel()->selectedIndexes().at(0).row(), 1);
    // Delta is not among the places, so the selection is cleared instead of staying on Beta.
    bar.selectUrl(Url("Delta"));
    EXPECT_TRUE(bar.selectionModel()->selectedIndexes().isEmpty());
    EXPECT_EQ(go.count(), 0);
    // Clicking the place that was selected before still navigates.
    bar.selectionModel()->setCurrentIndex(bar.model()->index(1, 0), QItemSelectionModel::NoUpdate);
    // A selection model signals a new current index only when it differs from the old one. This
    // holds only if the selectUrl() calls above have not left row 1 as the current one.
    ASSERT_EQ(go.count(), 1);
    EXPECT_EQ(go.at(0).at(0).toUrl(), Url("Beta"));
}

TEST_F(PlacesFixture, DeleteRemovesTheSelectedPlaceButNotTheComputer)
{
    FileSideBar bar;
    const QUrl computer(QStringLiteral("file:"));
    bar.init(&files, {computer, Url("Alpha"), Url("Beta")});
    // The computer's URL has a scheme but no path. It has to come back in just this form, since
    // the comparisons below are made with it.
    ASSERT_EQ(bar.urlModel->urls(), (QList<QUrl>{computer, Url("Alpha"), Url("Beta")}));
    bar.selectUrl(Url("Alpha"));
    // Deleting happens on the release of the key. Alpha goes first to show that the key works, so
    // the unchanged list after the second release says something about the computer's place.
    QTest::keyRelease(&bar, Qt::Key_Delete);
    EXPECT_EQ(bar.urlModel->urls(), (QList<QUrl>{computer, Url("Beta")}));
    bar.selectUrl(computer);
    QTest::keyRelease(&bar, Qt::Key_Delete);
    EXPECT_EQ(bar.urlModel->urls(), (QList<QUrl>{computer, Url("Beta")}));
}

TEST_F(PlacesFixture, TheContextMenuOffersRemoveExceptForTheComputer)
{
    FileSideBar bar;
    const QUrl computer(QStringLiteral("file:"));
    bar.init(&files, {computer, Url("Alpha"), Url("Beta")});
    bar.resize(200, 200);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    // Both points are taken while all three places are there; row 2 is Beta.
    const QPoint overComputer = bar.visualRect(bar.model()->index(0, 0)).center();
    const QPoint overBeta = bar.visualRect(bar.model()->index(2, 0)).center();

    // Nothing is selected beforehand. The entry is present but disabled, so the menu looks the
    // same for each place.
    WithPlacesMenu([&] { emit bar.customContextMenuRequested(overComputer); },
                   [](QMenu* menu) {
                       ASSERT_EQ(menu->actions().size(), 1);
                       EXPECT_EQ(menu->actions().at(0)->text(), QStringLiteral("Remove"));
                       EXPECT_FALSE(menu->actions().at(0)->isEnabled());
                   });

    bar.selectUrl(Url("Beta"));
    WithPlacesMenu([&] { emit bar.customContextMenuRequested(overBeta); },
                   [](QMenu* menu) {
                       ASSERT_EQ(menu->actions().size(), 1);
                       EXPECT_TRUE(menu->actions().at(0)->isEnabled());
                       // Triggered while the menu is still open; WithPlacesMenu closes it
                       // afterwards, and the list is checked once open() has returned.
                       menu->actions().at(0)->trigger();
                   });
    EXPECT_EQ(bar.urlModel->urls(), (QList<QUrl>{computer, Url("Alpha")}));

    // Below the last place there is no menu.
    bool shown = false;
    // WithPlacesMenu cannot be used here, as it fails when no menu comes up. Without a menu there
    // is no nested event loop, so the timer is still pending after the emit and needs events to
    // run before `shown` is read.
    QObject guard;
    QTimer::singleShot(0, &guard, [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            shown = true;
            popup->close();
        }
    });
    // Two places are left, so a point ten pixels above the bottom of the 200 pixel view lies below
    // the last row.
    emit bar.customContextMenuRequested(QPoint(100, 190));
    CorvantaTest::settle(20);
    EXPECT_FALSE(shown);
}

TEST_F(PlacesFixture, TheSideBarRefusesDragsOfFiles)
{
    FileSideBar bar;
    bar.init(&files, {Url("Alpha")});
    struct DragCase {
        const char* what;
        QList<QUrl> urls;
        bool accepted;
    };
    const DragCase cases[] = {
        {"folders", {Url("Beta"), Url("Gamma")}, true},
        {"a file", {Url("note.txt")}, false},
    };
    for (const DragCase& c : cases) {
        QMimeData mime;
        mime.setUrls(c.urls);
        QDragEnterEvent event(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // Starts the event as not accepted, so that an accepted one can only be the work of the
        // side bar. It goes to the viewport, where a scroll area takes its drag events.
        event.ignore();
        QApplication::sendEvent(bar.viewport(), &event);
        EXPECT_EQ(event.isAccepted(), c.accepted) << c.what;
    }
}

TEST_F(PlacesFixture, TheSideBarLooksLikeItsGolden)
{
    FileSideBar bar;
    bar.init(&files, {Url("Alpha"), Url("Beta"), Url("Gamma"), QUrl::fromLocalFile(QStringLiteral("/"))});
    bar.resize(180, 150);
    // Both images are brought to the same format, so that equal colours give equal pixel values.
    // grab() renders the widget without showing it.
    const QImage actual = bar.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QString name = QStringLiteral("sidebar-places.png");
    const QImage golden = QImage(QStringLiteral(CORVANTA_TEST_DATA "/") + name).convertToFormat(QImage::Format_ARGB32);
    int differing = 0;
    // Pixels are compared only for equal sizes, since pixel() must not be asked for points outside
    // an image. Otherwise `differing` stays 0 and the size check below reports the failure.
    if (actual.size() == golden.size()) {
        for (int y = 0; y < actual.height(); ++y)
            for (int x = 0; x < actual.width(); ++x)
                differing += actual.pixel(x, y) != golden.pixel(x, y);
    }
    // A golden file that cannot be loaded gives a null image and fails like a wrong picture. There
    // is no tolerance: one differing pixel is enough, and the rendering is then saved to the
    // working directory.
    if (golden.isNull() || actual.size() != golden.size() || differing > 0) {
        const QString out = QDir::current().filePath(QStringLiteral("actual-") + name);
        actual.save(out);
        ADD_FAILURE() << "the side bar differs from " << name.toStdString() << " (" << differing
                      << " pixels); the rendering is in " << out.toStdString();
    }
}

TEST_F(PlacesFixture, AFolderDroppedOnTheSideBarLandsWhereItIsDropped)
{
    FileSideBar bar;
    bar.init(&files, {Url("Alpha"), Url("Beta"), Url("Gamma")});
    bar.resize(200, 200);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    // The upper half of Beta's row: before Beta. Gamma moves there, Delta
    // is new, the file stays out.
    const QRect beta = bar.visualRect(bar.model()->index(1, 0));
    // Two pixels below the top edge of the row is close enough to the border for the view to take
    // it as a drop between Alpha and Beta, not as one on Beta.
    const QPoint at(beta.center().x(), beta.top() + 2);
    QMimeData mime;
    mime.setUrls({Url("Gamma"), Url("note.txt"), Url("Delta")});
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar.viewport(), &enter);
    EXPECT_FALSE(enter.isAccepted());
    // The same mime object is changed, and `enter` still points to it, so this must come after the
    // check of `enter`.
    mime.setUrls({Url("Gamma"), Url("Delta")});
    QDragEnterEvent folders(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar.viewport(), &folders);
    ASSERT_TRUE(folders.isAccepted());
    // Enter, move and drop are sent by hand in the order in which a real drag delivers them.
    QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar.viewport(), &move);
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar.viewport(), &drop);
    // The drop goes to row 1. Gamma leaves row 2 and is placed there, followed by Delta, so Beta
    // ends up last.
    EXPECT_EQ(bar.urlModel->urls(), (QList<QUrl>{Url("Alpha"), Url("Gamma"), Url("Delta"), Url("Beta")}));
}
