/*
 * Checks the thumbnail view's layout, selection, paint reports and key handling, and the size bar
 * that sets its cell size. The view tests run on an in-memory item model, so no file is read and
 * no thumbnail loaded. A fixture shows the view at a fixed size with a scroll bar of known width,
 * which makes the expected rectangles plain arithmetic: a cell is the thumbnail size plus 20, and
 * the columns are the whole cells that fit the viewport. A size change travels from the bar's
 * slider through a queued signal to the view's grid, so those tests wait for it.
 */
#include "filedialog/FileDialogLink.h"
#include "filedialog/FileIconProvider.h"
#include "filedialog/FileSystemModel.h"
#include "filedialog/HeaderWidget.h"
#include "filedialog/ThumbView.h"

#include "FileDialogTestSupport.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <memory>

using namespace Nuvel::Document::FileFormat;
using namespace FileDialogTest;

namespace {

class ViewDialogStub : public FileDialogLink {
public:
    // Without a bar the size is 96, which gives the cells of 116 pixels used throughout the layout
    // tests.
    int ThumbnailSize() const override { return bar ? bar->GetValue() : 96; }
    HeaderWidget* header() const override { return bar; }
    NuvelFileSystemModel* fileSystemModel() const override { return model; }
    bool itemViewKeyboardEvent(QKeyEvent* event) override
    {
        keys.append(event->key());
        // Only Delete counts as handled. The arrows are recorded but returned as unhandled, so the
        // view still has the chance to act on them.
        return event->key() == Qt::Key_Delete;
    }
    HeaderWidget* bar = nullptr;
    NuvelFileSystemModel* model = nullptr;
    QList<int> keys;
};

// n items named item0 .. with paths /p/item0 ...
std::unique_ptr<QStandardItemModel> ItemsView(int n)
{
    auto model = std::make_unique<QStandardItemModel>();
    for (int i = 0; i < n; ++i) {
        auto* item = new QStandardItem(QStringLiteral("item%1").arg(i));
        // The view reports paths from this role when it paints; the paths need not exist on disk.
        item->setData(QStringLiteral("/p/item%1").arg(i), NuvelFileSystemModel::FilePathRole);
        model->appendRow(item);
    }
    return model;
}

// The members are destroyed in reverse order, so the view goes before the model and the dialog it
// points to.
struct ShownViewFixture {
    explicit ShownViewFixture(int n, QSize size = QSize(515, 400)) : model(ItemsView(n))
    {
        view.init(&dialog);
        // Without a frame, and with the bar forced on at 15 pixels whatever the platform style,
        // the default width of 515 leaves a viewport of exactly 500.
        view.setFrameShape(QFrame::NoFrame);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        view.verticalScrollBar()->setStyleSheet("QScrollBar:vertical { width: 15px; }");
        view.setSelectionMode(QAbstractItemView::ExtendedSelection);
        view.setModel(model.get());
        view.resize(size);
        view.show();
        // EXPECT rather than ASSERT, because ASSERT returns from the function and cannot be used
        // in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        // Brings the scroll range up to date at once, so a test can read it without waiting for a
        // delayed layout.
        view.updateGeometries();
    }
    QPoint centre(int row) const { return view.visualRect(model->index(row, 0)).center(); }
    QList<int> selectedRows() const
    {
        QList<int> rows;
        for (const QModelIndex& i : view.selectionModel()->selectedIndexes())
            rows.append(i.row());
        // The selection lists its indexes in no promised order; sorting makes the lists
        // comparable.
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    ViewDialogStub dialog;
    std::unique_ptr<QStandardItemModel> model;
    FileDialogThumbView view;
};

} // namespace

TEST(ThumbView, GridIsInvalidUntilInitThenFollowsTheThumbnailSize)
{
    FileDialogThumbView view;
    EXPECT_EQ(view.gridSize(), QSize(-1, -1));
    EXPECT_EQ(view.contentsSize(), QSize(-1, -1));
    ViewDialogStub dialog;
    view.init(&dialog);
    EXPECT_EQ(view.gridSize(), QSize(116, 116));
    EXPECT_EQ(view.iconSize(), QSize(96, 96));
    EXPECT_EQ(view.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(view.editTriggers(), QAbstractItemView::EditKeyPressed);
    EXPECT_EQ(view.dragDropMode(), QAbstractItemView::DragOnly);
    view.SetThumbnailSize(200);
    EXPECT_EQ(view.gridSize(), QSize(220, 220));
    EXPECT_EQ(view.iconSize(), QSize(200, 200));
    // An invalid rectangle has to come back unchanged, not shifted by the scroll offset into
    // something that looks valid.
    EXPECT_EQ(view.mapToViewport(QRect()), QRect());
}

TEST(ThumbView, LaysOutColumnsAndTheScrollRange)
{
    {
        // 500 x 400 beside a 15-pixel bar, 30 items: 4 columns of 8 rows.
        ShownViewFixture f(30);
        // The numbers below hold only for this viewport, so a platform that lays it out
        // differently stops here.
        ASSERT_EQ(f.view.viewport()->size(), QSize(500, 400));
        ASSERT_EQ(f.view.verticalScrollBar()->width(), 15);
        // 500 / 116 gives 4 columns, 30 items need 8 rows, and 8 * 116 = 928. The scroll maximum
        // is what does not fit: 928 - 400 = 528.
        EXPECT_EQ(f.view.contentsSize(), QSize(500, 928));
        EXPECT_EQ(f.view.verticalScrollBar()->minimum(), 0);
        EXPECT_EQ(f.view.verticalScrollBar()->maximum(), 528);
        EXPECT_EQ(f.view.verticalScrollBar()->singleStep(), 20);
        EXPECT_EQ(f.view.verticalScrollBar()->pageStep(), 400);
        EXPECT_EQ(f.view.rectForIndex(f.model->index(5, 0)), QRect(116, 116, 116, 116));
        // Item 29 is 7 * 4 + 1, so it sits in column 1 at x 116 and in row 7 at y 812.
        EXPECT_EQ(f.view.rectForIndex(f.model->index(29, 0)), QRect(116, 812, 116, 116));
        f.view.verticalScrollBar()->setValue(100);
        // rectForIndex gives contents coordinates, visualRect those of the viewport: scrolled by
        // 100, the top moves from 116 to 16.
        EXPECT_EQ(f.view.visualRect(f.model->index(5, 0)), QRect(116, 16, 116, 116));
        EXPECT_EQ(f.view.indexAt(QPoint(120, 20)), f.model->index(5, 0));
    }
    {
        ShownViewFixture f(0);
        EXPECT_EQ(f.view.contentsSize().height(), 0);
        EXPECT_EQ(f.view.verticalScrollBar()->maximum(), 0);
    }
    {
        // Narrower than a cell: still one column.
        ShownViewFixture f(3, QSize(80, 400));
        // The bar leaves 65 of the 80 pixels, in which no whole cell fits. With the column count
        // held at one, item 2 starts at 2 * 116 = 232.
        EXPECT_EQ(f.view.rectForIndex(f.model->index(2, 0)), QRect(0, 232, 116, 116));
    }
    {
        FileDialogThumbView view;
        EXPECT_EQ(view.rectForIndex(QModelIndex()), QRect());
    }
}

TEST(ThumbView, ClicksOnEmptySpaceSelectNothingAndShiftClickSelectsInReadingOrder)
{
    ShownViewFixture f(10);
    QWidget* vp = f.view.viewport();
    // 10 items in 4 columns: the last row holds 8 and 9.
    QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, QPoint(480, 20));  // right of column 4
    EXPECT_TRUE(f.selectedRows().isEmpty());
    // Item 9 is in column 1 of the last row; one cell to its right is the place an item 10 would
    // have.
    QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, f.centre(9) + QPoint(116, 0));
    EXPECT_TRUE(f.selectedRows().isEmpty());
    EXPECT_FALSE(f.view.indexAt(f.centre(9) + QPoint(116, 0)).isValid());

    QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, f.centre(2));
    EXPECT_EQ(f.selectedRows(), QList<int>({2}));
    QTest::mouseClick(vp, Qt::LeftButton, Qt::ShiftModifier, f.centre(9));
    // The range follows the item order. A rectangle spanned from item 2 to item 9 would instead
    // take 1, 2, 5, 6 and 9.
    EXPECT_EQ(f.selectedRows(), QList<int>({2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_FALSE(f.view.visualRegionForSelection(f.view.selectionModel()->selection()).isEmpty());
}

TEST(ThumbView, DisabledItemsAreNotSelectedByAClick)
{
    ShownViewFixture f(4);
    f.model->item(1)->setEnabled(false);
    QTest::mouseClick(f.view.viewport(), Qt::LeftButton, Qt::NoModifier, f.centre(1));
    EXPECT_TRUE(f.selectedRows().isEmpty());
}

TEST(ThumbView, RepaintsReportThePaintedPathsLastFirst)
{
    ShownViewFixture f(30);
    QSignalSpy spy(&f.view, &FileDialogThumbView::SendFileList);
    // repaint paints before it returns, unlike update, so the spy can be read directly afterwards.
    f.view.viewport()->repaint();
    ASSERT_GE(spy.count(), 1);
    // Rows 0 to 3 of the grid reach into the 400 pixels: items 0 .. 15.
    QStringList expected;
    // Row 3 starts at 348 and is partly visible, row 4 at 464 is not; partly visible items are
    // reported too.
    for (int i = 15; i >= 0; --i)
        expected.append(QStringLiteral("/p/item%1").arg(i));
    EXPECT_EQ(spy.last().at(0).toStringList(), expected);

    spy.clear();
    // Item 6 has the cell (232, 116, 116, 116). Shrinking it by 2 on each side keeps the painted
    // region clear of the neighbours, so one path is expected.
    f.view.viewport()->repaint(f.view.visualRect(f.model->index(6, 0)).adjusted(2, 2, -2, -2));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.last().at(0).toStringList(), QStringList({"/p/item6"}));
}

TEST(ThumbView, KeysGoToTheDialogFirstAndArrowsDoNotMoveTheCurrentItem)
{
    ShownViewFixture f(10);
    f.view.setCurrentIndex(f.model->index(1, 0));
    QTest::keyClick(&f.view, Qt::Key_Right);
    QTest::keyClick(&f.view, Qt::Key_Down);
    QTest::keyClick(&f.view, Qt::Key_Delete);
    // In a grid of 4 columns Right would have led to item 2 and Down from there to item 6.
    EXPECT_EQ(f.view.currentIndex(), f.model->index(1, 0));
    EXPECT_EQ(f.dialog.keys, QList<int>({Qt::Key_Right, Qt::Key_Down, Qt::Key_Delete}));
}

// The size bar's bounds, each exactly and one beyond: values, the buttons'
// steps, a range of one value and a reversed one, the step at the range.
TEST(ThumbView, SizeBarBoundsExactlyAndOneBeyond)
{
    // The default range is 96 to 256, and values outside it are moved to the nearer bound. Each
    // case uses a new bar, so none depends on the one before.
    const std::pair<int, int> values[] = {{95, 96}, {96, 96}, {97, 97}, {255, 255}, {256, 256}, {257, 256}};
    for (const auto& v : values) {
        HeaderWidget bar;
        bar.SetValue(v.first);
        EXPECT_EQ(bar.GetValue(), v.second) << v.first;
        EXPECT_EQ(bar.LabelText(), QString::number(v.second)) << v.first;
    }
    struct Step {
        int from;
        bool plus;
        int to;
    };
    const Step steps[] = {{97, false, 96}, {96, false, 96}, {255, true, 256}, {256, true, 256}, {254, true, 255}};
    for (const Step& s : steps) {
        HeaderWidget bar;
        bar.SetValue(s.from);
        // click runs the button's slot synchronously, so the value can be checked without waiting.
        bar.findChild<QToolButton*>(s.plus ? "buttonPlus" : "buttonMinus")->click();
        EXPECT_EQ(bar.GetValue(), s.to) << s.from << (s.plus ? " +" : " -");
    }
    struct Range {
        int lo, hi, min, max;
    };
    // A single-value range is accepted and a reversed one leaves the default 96 to 256 in place.
    // Bounds beyond 0 and 1000 are clamped, each end by itself.
    const Range ranges[] = {{200, 200, 200, 200}, {200, 199, 96, 256}, {0, 1000, 0, 1000},
                            {-1, 1001, 0, 1000},  {1, 999, 1, 999}};
    for (const Range& r : ranges) {
        HeaderWidget bar;
        bar.SetRange(r.lo, r.hi);
        EXPECT_EQ(bar.GetMinimum(), r.min) << r.lo << ".." << r.hi;
        EXPECT_EQ(bar.GetMaximum(), r.max) << r.lo << ".." << r.hi;
    }
    // The step is limited to the width of the default range, 256 - 96 = 160.
    const std::pair<int, int> intervals[] = {{159, 159}, {160, 160}, {161, 160}};
    for (const auto& i : intervals) {
        HeaderWidget bar;
        bar.SetInterval(i.first);
        EXPECT_EQ(bar.findChild<QSlider*>("slider")->singleStep(), i.second) << i.first;
    }
}

TEST(ThumbView, SizeBarClampsStepsAndRanges)
{
    // One bar is used throughout, so each step starts from the value and range left by the one
    // before.
    HeaderWidget bar;
    auto* minus = bar.findChild<QToolButton*>("buttonMinus");
    auto* plus = bar.findChild<QToolButton*>("buttonPlus");
    auto* slider = bar.findChild<QSlider*>("slider");
    ASSERT_TRUE(minus && plus && slider);
    EXPECT_EQ(bar.objectName(), "HeaderWidgetClass");
    EXPECT_EQ(bar.Value(), 96);
    EXPECT_EQ(bar.LabelText(), "96");
    EXPECT_EQ(bar.GetMinimum(), 96);
    EXPECT_EQ(bar.GetMaximum(), 256);

    minus->click();
    EXPECT_EQ(bar.Value(), 96);
    bar.SetValue(300);
    EXPECT_EQ(bar.GetValue(), 256);
    plus->click();
    EXPECT_EQ(bar.GetValue(), 256);
    bar.SetValue(100);
    plus->click();
    EXPECT_EQ(bar.GetValue(), 101);
    EXPECT_EQ(bar.LabelText(), "101");

    bar.SetInterval(500);
    EXPECT_EQ(slider->singleStep(), 160);
    bar.SetRange(300, 200);
    EXPECT_EQ(bar.GetMinimum(), 96);
    EXPECT_EQ(bar.GetMaximum(), 256);
    bar.SetRange(-5, 2000);
    EXPECT_EQ(bar.GetMinimum(), 0);
    EXPECT_EQ(bar.GetMaximum(), 1000);

    // The slider's changes arrive queued; the value follows, the label too.
    Settle(20);
    // Created after the earlier changes have had time to arrive, so that only the one from
    // setValue(150) is counted.
    QSignalSpy spy(&bar, &HeaderWidget::valueChanged);
    slider->setValue(150);
    // Still zero directly after setValue: the signal comes with the event loop, not from within
    // the call.
    EXPECT_EQ(spy.count(), 0);
    ASSERT_TRUE(WaitUntil([&] { return spy.count() == 1; }));
    EXPECT_EQ(spy.at(0).at(0).toInt(), 150);
    EXPECT_EQ(bar.Value(), 150);
    EXPECT_EQ(bar.LabelText(), "150");
}

TEST(ThumbView, TheSizeBarResizesTheCells)
{
    HeaderWidget bar;
    ViewDialogStub dialog;
    // The bar has to be in place before init, when the view receives the dialog through which it
    // reaches the header.
    dialog.bar = &bar;
    FileDialogThumbView view;
    view.init(&dialog);
    bar.findChild<QSlider*>("slider")->setValue(128);
    // 128 + 20 = 148, reached only after the queued slider change has been delivered.
    ASSERT_TRUE(WaitUntil([&] { return view.gridSize() == QSize(148, 148); }));
    EXPECT_EQ(view.iconSize(), QSize(128, 128));
}
