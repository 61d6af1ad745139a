// The texture library browser over the bundled library and a library the
// test writes: the form, the folder tree and the grid, the fallbacks of
// setCurrentFrame and getFrame, the action codes, the thumbnail delegate's
// geometry and its default painting for undecodable members, the folder
// images of the tree style, and the library colours.
#include "app/ZipModels.h"
#include "app/ZipViewDelegates.h"
#include "app/ZipViewUi.h"
#include "app/ZipViewUiForm.h"
#include "app/tests/CanvasPanelsTestSupport.h"
#include "effect/surface/ZipArchive.h"
#include "style/StyleManager.h"

#include <QLayout>
#include <QPainter>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Nuvel::GUI::ZipViewUi;
using Nuvel::ZipViewer::cListDelegate;
using Nuvel::ZipViewer::cTreeStyle;
using Nuvel::ZipViewer::kListRole;
using Nuvel::ZipViewer::kNameRole;

// Gives the full member path inside the archive, such as "3-Surface/001.jpg". An invalid index
// gives an empty string, so a test that found no item fails on the comparison instead of crashing.
QString memberOf(QModelIndex const& item) { return item.data(kListRole).toString(); }

// Each test gets a new browser that already has the bundled library open. Nothing one test selects
// or renames in it carries over to the next.
class BundledLibrary : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the bodies can take an
        // open archive for granted.
        ASSERT_TRUE(browser.openArchive(Nuvel::Surface::defaultLibraryPath()))
            << Nuvel::Surface::defaultLibraryPath().toStdString();
    }
    ZipViewUi browser;
    Ui_ZipViewUiClass* ui() { return browser.form(); }
};

TEST_F(BundledLibrary, FormHasThePartsWidgetsAndTexts)
{
    EXPECT_EQ(browser.objectName(), QStringLiteral("ZipViewUiClass"));
    EXPECT_EQ(browser.windowTitle(), QStringLiteral("Texture Library"));
    EXPECT_EQ(ui()->btnLibLoad->toolTip(), QStringLiteral("Load user texture"));
    EXPECT_EQ(ui()->btnLibExit->toolTip(), QStringLiteral("Return to parameter panel"));
    EXPECT_EQ(ui()->btnLibLoad->iconSize(), QSize(20, 20));
    EXPECT_TRUE(ui()->btnLibLoad->autoRaise());
    EXPECT_FALSE(ui()->btnLibLoad->icon().isNull());
    EXPECT_FALSE(ui()->btnLibExit->icon().isNull());
    EXPECT_EQ(ui()->labelFrameLibrary->font().weight(), 75);
    // Minimum and maximum are equal, so the tree keeps a fixed height of 150 whatever the size of
    // the window.
    EXPECT_EQ(ui()->libTree->minimumHeight(), 150);
    EXPECT_EQ(ui()->libTree->maximumHeight(), 150);
    EXPECT_EQ(ui()->libTree->frameStyle(), 17);
    EXPECT_EQ(ui()->libList->frameStyle(), 17);
    EXPECT_EQ(ui()->libList->viewMode(), QListView::IconMode);
    EXPECT_EQ(ui()->libList->iconSize(), QSize(112, 112));
    // The grid cell is exactly as large as the icon, so neighbouring cells leave no gap of their
    // own. Space around a thumbnail has to come from within the cell.
    EXPECT_EQ(ui()->libList->gridSize(), QSize(112, 112));
    EXPECT_TRUE(ui()->libList->isWrapping());
    EXPECT_EQ(ui()->libList->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_TRUE(ui()->libTree->isHeaderHidden());
    EXPECT_TRUE(ui()->libTree->isSortingEnabled());
}

TEST_F(BundledLibrary, ListsTheCanvasTexturesWithThumbnails)
{
    ASSERT_TRUE(browser.setCurrentFrame(QStringLiteral("3-Surface"), QString()));
    Nuvel::ZipViewer::cListModel* list = browser.archive().list_model();
    // Fatal, because the loop and the later index(2, 0) rely on these rows being there.
    ASSERT_EQ(list->rowCount(), 14);
    for (int row = 0; row < 14; ++row) {
        SCOPED_TRACE(row);
        QModelIndex const item = list->index(row, 0);
        // Rows count from 0 and member names from 1, padded to three digits: row 0 is
        // "3-Surface/001.jpg" and row 13 is "3-Surface/014.jpg". This pins the order of the list
        // as well as its content.
        EXPECT_EQ(memberOf(item), QStringLiteral("3-Surface/%1.jpg").arg(row + 1, 3, 10, QLatin1Char('0')));
        QImage const thumb = item.data(Qt::DecorationRole).value<QImage>();
        ASSERT_FALSE(thumb.isNull());
        // Only the longer side is bounded, so the check holds for any aspect ratio. The full
        // images are 256 x 256, so a list that handed them out unscaled would fail here.
        EXPECT_LE(std::max(thumb.width(), thumb.height()), 100);
        EXPECT_GE(std::max(thumb.width(), thumb.height()), 50);
    }
    QImage image;
    QString name;
    ASSERT_TRUE(browser.getFrame(list->index(2, 0), image, name));
    EXPECT_EQ(name, QStringLiteral("3-Surface/003.jpg"));
    EXPECT_EQ(image.size(), QSize(256, 256));
    // The same pixels as the canvas stage's own reading of the member.
    Nuvel::Surface::cArchive reader;
    // The directory is read only after a successful open, and both come before loadImage, which
    // looks the member up by the name getFrame returned.
    ASSERT_TRUE(reader.open(Nuvel::Surface::defaultLibraryPath()) && reader.readDir());
    QImage stage;
    ASSERT_TRUE(reader.loadImage(name, stage));
    // QImage equality covers size and format as well as pixels, so both ways of reading the member
    // must decode it alike.
    EXPECT_EQ(image, stage);
    // The call above passed a null member name, which selects the first row. The later getFrame
    // for row 2 has not moved the selection.
    EXPECT_EQ(ui()->libList->currentIndex().row(), 0);
    EXPECT_EQ(ui()->libTree->currentIndex().data(kNameRole).toString(), QStringLiteral("3-Surface"));
}

TEST_F(BundledLibrary, FallbacksOfSetCurrentFrameAndGetFrame)
{
    struct {
        char const* folder;
        char const* member;
        // The member expected to be current in the list after setCurrentFrame; where `found` is
        // true it is also the name getFrame must return.
        char const* selected;
        bool found; // getFrame: a missing folder has no fallback to the first one
    } const cases[] = {
        {"3-Surface", "3-Surface/005.jpg", "3-Surface/005.jpg", true},
        {"3-Surface", "3-Surface/999.jpg", "3-Surface/001.jpg", true}, // not in the folder
        {"3-Surface", "001.jpg", "3-Surface/001.jpg", true},           // bare name: first
        {"3-Surface", "", "3-Surface/001.jpg", true},
        {"", "3-Surface/014.jpg", "3-Surface/014.jpg", true},
        {"No-Such-Folder", "", "3-Surface/001.jpg", false},            // the first folder
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.folder << " / " << c.member);
        // This succeeds in every case, even for the missing folder, so a true result does not mean
        // that the requested folder or member was the one chosen.
        EXPECT_TRUE(browser.setCurrentFrame(QString::fromUtf8(c.folder), QString::fromUtf8(c.member)));
        EXPECT_EQ(memberOf(ui()->libList->currentIndex()), QString::fromUtf8(c.selected));
        // Qt keeps the current index apart from the selection. An item can be current without
        // being highlighted, so both are checked.
        EXPECT_TRUE(ui()->libList->selectionModel()->isSelected(ui()->libList->currentIndex()));
        QImage image;
        QString name;
        ASSERT_EQ(browser.getFrame(QString::fromUtf8(c.folder), QString::fromUtf8(c.member), image, name), c.found);
        if (!c.found)
            continue;
        EXPECT_EQ(name, QString::fromUtf8(c.selected));
        EXPECT_EQ(image.size(), QSize(256, 256));
    }
}

TEST_F(BundledLibrary, TheChosenItemIsScrolledIntoView)
{
    browser.ensurePolished();
    browser.resize(256, 452);
    // The window is never shown, so the layout would not yet have passed the new size on to the
    // views. Activating it by hand gives the list its real geometry before visualRect is asked.
    browser.layout()->activate();
    // At a width of 256 at most two cells of 112 fit side by side, so 14 textures need at least
    // seven rows, 784 pixels against a window height of 452. The order of the members makes the
    // list scroll down, back to the top, and down to the end.
    for (char const* member : {"3-Surface/012.jpg", "3-Surface/001.jpg", "3-Surface/014.jpg"}) {
        SCOPED_TRACE(member);
        ASSERT_TRUE(browser.setCurrentFrame(QStringLiteral("3-Surface"), QString::fromUtf8(member)));
        QRect const item = ui()->libList->visualRect(ui()->libList->currentIndex());
        EXPECT_TRUE(ui()->libList->viewport()->rect().contains(item.center()))
            << item.x() << "," << item.y();
    }
}

TEST_F(BundledLibrary, ActionCodes)
{
    // The signal carries the model index as argument 0 and the action code as argument 1.
    QSignalSpy spy(&browser, &ZipViewUi::frameSelected);
    ui()->btnLibExit->click();
    ui()->btnLibLoad->click();
    ASSERT_TRUE(browser.setCurrentFrame(QStringLiteral("3-Surface"), QStringLiteral("3-Surface/004.jpg")));
    QModelIndex const item = ui()->libList->currentIndex();
    // Emitting the signal directly avoids depending on whether the platform activates items by
    // single or double click.
    emit ui()->libList->activated(item);
    emit ui()->libList->activated(item); // the current item again
    // An invalid index must be dropped without a signal, which is why five actions give a count of
    // 4.
    emit ui()->libList->activated(QModelIndex());
    ASSERT_EQ(spy.count(), 4);
    // Exit gives 1, load gives 2 and an activated item gives 3. Activating the current item again
    // still reports it, hence the second 3.
    int const codes[] = {1, 2, 3, 3};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(spy.at(i).at(1).toInt(), codes[i]) << i;
    // The two buttons concern no particular item, so a receiver must look at the code before using
    // the index.
    EXPECT_FALSE(spy.at(0).at(0).toModelIndex().isValid());
    EXPECT_FALSE(spy.at(1).at(0).toModelIndex().isValid());
    EXPECT_EQ(memberOf(spy.at(2).at(0).toModelIndex()), QStringLiteral("3-Surface/004.jpg"));
}

TEST_F(BundledLibrary, RetranslateRenamesFoldersFromTheirOwnNames)
{
    QAbstractItemModel* model = ui()->libTree->model();
    QModelIndex const folder = browser.archive().getTreeIndexByPath(QStringLiteral("3-Surface"));
    ASSERT_TRUE(folder.isValid());
    // Spoils the visible text only. Retranslate has to restore it from what the folder item keeps
    // elsewhere, not from the text on display.
    model->setData(folder, QStringLiteral("something else"), Qt::DisplayRole);
    browser.Retranslate();
    EXPECT_EQ(folder.data(Qt::DisplayRole).toString(), QStringLiteral("3-Surface"));
    // The tooltip is the folder's path with a closing slash, unlike the display text.
    EXPECT_EQ(folder.data(Qt::ToolTipRole).toString(), QStringLiteral("3-Surface/"));
    EXPECT_EQ(folder.data(Qt::SizeHintRole).toSize(), QSize(0, 18));
}

TEST_F(BundledLibrary, LibraryColoursOnTheViews)
{
    // Without the program's skin the colours are their defaults.
    QPalette const p = ui()->libList->palette();
    EXPECT_EQ(p.color(QPalette::Active, QPalette::Base), QColor(225, 225, 225));
    EXPECT_EQ(p.color(QPalette::Inactive, QPalette::Highlight), QColor(176, 176, 176));
    EXPECT_EQ(p.color(QPalette::Disabled, QPalette::WindowText), QColor(112, 112, 112));
    // Without a colour group, color() reads the palette's current group.
    EXPECT_EQ(ui()->libTree->palette().color(QPalette::Base), QColor(225, 225, 225));
}

class UserLibrary : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The order matters: the path needs a valid directory, and the archive must be written
        // before the browser can open it.
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("mine.zip"));
        ASSERT_TRUE(CanvasTest::writeUserLibrary(path));
        ASSERT_TRUE(browser.openArchive(path));
    }
    // Members are destroyed in reverse order, so the browser is gone before the temporary
    // directory is removed.
    QTemporaryDir dir;
    QString path;
    ZipViewUi browser;
    Ui_ZipViewUiClass* ui() { return browser.form(); }
};

TEST_F(UserLibrary, FoldersItemsAndTreeRoot)
{
    struct {
        char const* folder;
        char const* selected;
        char const* root;  // the tree's root after the call
        // Counts only direct children of the root that are not hidden, not the rows of deeper
        // levels.
        int shownRows;     // rows shown under that root
    } const cases[] = {
        // A folder with subfolders becomes the root itself.
        {"Textures", "Textures/a.png", "Textures", 1},
        {"Empty", "Empty/Inner/d.png", "Empty", 1}, // images only in a subfolder
        // A leaf: its parent is the root, with the leaf shown alone.
        {"Textures/Sub/Deep", "Textures/Sub/Deep/c.png", "Sub", 1},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.folder);
        ASSERT_TRUE(browser.setCurrentFrame(QString::fromUtf8(c.folder), QString()));
        EXPECT_EQ(memberOf(ui()->libList->currentIndex()), QString::fromUtf8(c.selected));
        QModelIndex const root = ui()->libTree->rootIndex();
        // For a folder, kNameRole is its own name and not its path: the parent of
        // "Textures/Sub/Deep" reads "Sub".
        EXPECT_EQ(root.data(kNameRole).toString(), QString::fromUtf8(c.root));
        int shown = 0;
        // Hidden rows stay in the model, so rowCount alone would not show that a leaf's siblings
        // are filtered out. The view has to be asked row by row.
        for (int row = 0; row < root.model()->rowCount(root); ++row)
            shown += ui()->libTree->isRowHidden(row, root) ? 0 : 1;
        EXPECT_EQ(shown, c.shownRows);
    }
}

TEST_F(UserLibrary, ImagesOnlyAndUndecodableMembers)
{
    ASSERT_TRUE(browser.setCurrentFrame(QStringLiteral("Textures"), QString()));
    Nuvel::ZipViewer::cListModel* list = browser.archive().list_model();
    ASSERT_EQ(list->rowCount(), 3); // readme.txt is not an image
    // The upper-case extension shows that image members are recognised whatever the case of their
    // suffix, while the name keeps its spelling.
    EXPECT_EQ(memberOf(list->index(1, 0)), QStringLiteral("Textures/b.PNG"));
    QModelIndex const bad = list->index(2, 0);
    EXPECT_EQ(memberOf(bad), QStringLiteral("Textures/bad.png"));
    // An undecodable member stays in the list but has no decoration, the condition under which the
    // delegate falls back to plain item painting.
    EXPECT_FALSE(bad.data(Qt::DecorationRole).isValid());
    EXPECT_FALSE(bad.data(kNameRole).isValid());
    QImage image;
    QString name;
    // True means that the index names a member, not that it could be decoded. A caller must check
    // the image for null as well.
    EXPECT_TRUE(browser.getFrame(bad, image, name));
    EXPECT_TRUE(image.isNull());
    EXPECT_EQ(name, QStringLiteral("Textures/bad.png"));
    EXPECT_FALSE(browser.getFrame(QModelIndex(), image, name));
    // The section number goes into the text as it is, counted from 0; Qt's default header would
    // show 3 for section 2.
    EXPECT_EQ(list->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Column 2"));
    EXPECT_EQ(list->headerData(3, Qt::Vertical, Qt::DisplayRole).toString(), QStringLiteral("Row 3"));
}

TEST_F(UserLibrary, ClickingTheCurrentFolderKeepsTheList)
{
    ASSERT_TRUE(browser.setCurrentFrame(QStringLiteral("Textures"), QStringLiteral("Textures/b.PNG")));
    Nuvel::ZipViewer::cListModel* list = browser.archive().list_model();
    // Created after the first setCurrentFrame, so the filling of the list by that call is not
    // counted.
    QSignalSpy resets(list, &QAbstractItemModel::modelReset);
    QModelIndex const textures = browser.archive().getTreeIndexByPath(QStringLiteral("Textures"));
    browser.my_libTree_activated(textures);
    // Refilling the list would lose the user's choice and go back to the first image, a.png.
    // Activating the folder already shown must therefore do nothing to the model.
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(memberOf(ui()->libList->currentIndex()), QStringLiteral("Textures/b.PNG"));
    QModelIndex const inner = browser.archive().getTreeIndexByPath(QStringLiteral("Empty/Inner"));
    browser.my_libTree_activated(inner);
    // Another folder refills the list in exactly one reset and selects that folder's first image.
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(memberOf(ui()->libList->currentIndex()), QStringLiteral("Empty/Inner/d.png"));
    EXPECT_EQ(ui()->libTree->currentIndex(), inner);
}

TEST_F(UserLibrary, ADamagedArchiveLeavesTheViewsAlone)
{
    QAbstractItemModel* model = ui()->libList->model();
    QString const junk = dir.filePath(QStringLiteral("junk.zip"));
    {
        // The file object lives in its own block, so it is flushed and closed before openArchive
        // reads the 100 bytes.
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(100, 'x'));
    }
    EXPECT_FALSE(browser.openArchive(junk));
    EXPECT_FALSE(browser.openArchive(dir.filePath(QStringLiteral("missing.zip"))));
    // "Textures" exists in the library opened by SetUp, yet it is not found: after a failed open
    // the earlier archive no longer answers. getFrame below fails in the same way.
    EXPECT_FALSE(browser.setCurrentFrame(QStringLiteral("Textures"), QString()));
    QImage image;
    QString name;
    EXPECT_FALSE(browser.getFrame(QStringLiteral("Textures"), QString(), image, name));
    (void)model;
    // A good archive afterwards works again.
    ASSERT_TRUE(browser.openArchive(path));
    EXPECT_TRUE(browser.setCurrentFrame(QStringLiteral("Textures"), QString()));
}

TEST(ListDelegate, GeometryOfTheThumbnail)
{
    cListDelegate delegate;
    QStyleOptionViewItem option;
    option.decorationSize = QSize(112, 112);
    // The hint is the decoration size plus 6 in each direction, 112 + 6 = 118, and needs no valid
    // index.
    EXPECT_EQ(delegate.sizeHint(option, QModelIndex()), QSize(118, 118));
    QRect const d(0, 0, 112, 112);
    // An image that fits is centred at its own size and not enlarged: (112 - 64) / 2 = 24 and (112
    // - 32) / 2 = 40.
    EXPECT_EQ(delegate.imageRect(d, QSize(64, 32)), QRect(24, 40, 64, 32));
    // Larger images shrink to fit 100 x 100, which leaves 6 on each side of 112. Here 200 x 100
    // becomes 100 x 50, placed at y = (112 - 50) / 2 = 31.
    EXPECT_EQ(delegate.imageRect(d, QSize(200, 100)), QRect(6, 31, 100, 50));
    // The height decides here: 100 x 300 shrinks by three to 33 x 100, and the left edge (112 -
    // 33) / 2 = 39.5 is cut to 39.
    EXPECT_EQ(delegate.imageRect(d, QSize(100, 300)), QRect(39, 6, 33, 100));
}

// Paints one item of a one-row model into an image.
QImage paintItem(cListDelegate const& delegate, QAbstractItemModel& model, bool selected)
{
    QImage canvas(118, 118, QImage::Format_RGB32);
    // A known background, different from each colour the tests look for, so a pixel left unpainted
    // cannot pass as frame or thumbnail.
    canvas.fill(Qt::black);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 118, 118);
    option.decorationSize = QSize(112, 112);
    // With the decoration on top, its 112 pixels are centred in the 118 of the item, which puts it
    // at x = 3, y = 0. The pixel positions in the test below build on this offset.
    option.decorationPosition = QStyleOptionViewItem::Top;
    option.state = QStyle::State_Enabled | QStyle::State_Active | (selected ? QStyle::State_Selected : QStyle::State_None);
    QPainter painter(&canvas);
    delegate.paint(&painter, option, model.index(0, 0));
    return canvas;
}

TEST(ListDelegate, FramesThumbnailsAndFallsBackWithoutOne)
{
    cListDelegate delegate;
    // Makes the delegate take its frame colours from the two fields below, so the result does not
    // depend on the palette in force.
    delegate.use_palette = false;
    delegate.normal_color = Qt::red;
    delegate.selected_color = Qt::blue;
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), CanvasTest::solidImage(64, 32, Qt::green), Qt::DecorationRole);
    QImage shot = paintItem(delegate, model, false);
    // Decoration at (3, 0), 112 x 112: frame pen of 4 around it.
    EXPECT_EQ(QColor(shot.pixel(4, 1)), QColor(Qt::red));
    // The image rectangle for 64 x 32 starts at (24, 40), and the decoration adds 3 in x. The four
    // checks take its first and last pixels, (27, 40) and (90, 71), and the neighbours just
    // outside, x = 91 and x = 26.
    EXPECT_EQ(QColor(shot.pixel(3 + 24, 40)), QColor(Qt::green));
    EXPECT_EQ(QColor(shot.pixel(3 + 24 + 63, 40 + 31)), QColor(Qt::green));
    EXPECT_NE(QColor(shot.pixel(3 + 24 + 64, 40 + 31)), QColor(Qt::green));
    EXPECT_NE(QColor(shot.pixel(3 + 23, 40)), QColor(Qt::green));
    shot = paintItem(delegate, model, true);
    EXPECT_EQ(QColor(shot.pixel(4, 1)), QColor(Qt::blue));
    // Without a thumbnail: the plain item painting, no frame.
    model.setData(model.index(0, 0), QVariant(), Qt::DecorationRole);
    shot = paintItem(delegate, model, false);
    EXPECT_NE(QColor(shot.pixel(4, 1)), QColor(Qt::red));
}

TEST(TreeStyle, FolderImagesForBranchIndicators)
{
    QStyle* previous = QApplication::style();
    (void)previous;
    // No other test here applies a style. LibraryColoursOnTheViews expects the colours as they are
    // without the program's skin, and it is defined ahead of this test.
    Nuvel::Style::StyleManager::applyStyle(Nuvel::Style::StyleManager::createStyle(QStringLiteral("NuvelStyle")));
    cTreeStyle style;
    ASSERT_FALSE(style.open_pixmap.isNull());
    ASSERT_FALSE(style.closed_pixmap.isNull());
    // If both images were the same, the cases below could not tell an open folder from a closed
    // one.
    EXPECT_NE(style.open_pixmap.toImage(), style.closed_pixmap.toImage());
    struct {
        QStyle::State state;
        // The open image stands for an expanded folder and also for a selected one without
        // children, which has no expanded state to show.
        bool open;
    } const cases[] = {
        {QStyle::State_Item | QStyle::State_Children | QStyle::State_Open, true},
        {QStyle::State_Item | QStyle::State_Children, false},
        {QStyle::State_Item | QStyle::State_Selected, true},
        {QStyle::State_Item, false},
    };
    for (auto const& c : cases) {
        QImage canvas(20, 20, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        QStyleOption option;
        option.rect = QRect(0, 0, 20, 20);
        option.state = c.state;
        {
            // The painter ends with this block, before the canvas is copied and compared.
            QPainter painter(&canvas);
            style.drawPrimitive(QStyle::PE_IndicatorBranch, &option, &painter);
        }
        QImage const expected = (c.open ? style.open_pixmap : style.closed_pixmap).toImage();
        // The 16 x 16 image is centred in the 20 x 20 rectangle, (20 - 16) / 2 = 2. Both sides are
        // converted because images of different formats do not compare equal, and the canvas is
        // premultiplied.
        EXPECT_EQ(canvas.copy(2, 2, 16, 16).convertToFormat(QImage::Format_ARGB32),
                  expected.convertToFormat(QImage::Format_ARGB32))
            << int(c.state);
    }
}

} // namespace
