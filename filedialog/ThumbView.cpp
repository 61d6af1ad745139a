/*
 * Shows the rows of a folder model as a grid of equal cells that scrolls vertically.
 * updateGeometries turns the viewport's width and the row count into contentsSize_, and the column
 * count is derived from that, so cell positions are valid only after it has run. Cells are
 * computed in content coordinates; subtracting the scroll offset gives viewport coordinates and
 * adding it goes back. intersectingSet is the shared lookup from a rectangle to items, and
 * painting, hit testing and selection all go through it.
 */
#include "filedialog/ThumbView.h"

#include "filedialog/FileDialogLink.h"
#include "filedialog/FileSystemModel.h"
#include "filedialog/HeaderWidget.h"

#include <QDir>
#include <QDrag>
#include <QKeyEvent>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace Nuvel {
namespace Document {
namespace FileFormat {

FileDialogThumbView::FileDialogThumbView(QWidget* parent) : QAbstractItemView(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void FileDialogThumbView::init(FileDialogLink* dialog)
{
    // The dialog may be null: the uses of dialog_ in this class test for it, and the view then
    // works as a plain item view with a fixed thumbnail size.
    dialog_ = dialog;
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::EditKeyPressed);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setDragDropMode(QAbstractItemView::DragOnly);
    setIconSize(QSize(96, 96));
    gridSize_ = QSize(116, 116);
    if (dialog_ && dialog_->header())
        connect(dialog_->header(), &HeaderWidget::valueChanged, this, &FileDialogThumbView::SetThumbnailSize);
    verticalScrollBar()->adjustSize();
}

void FileDialogThumbView::SetThumbnailSize(int size)
{
    // The cell is 20 pixels larger than the icon each way, matching the 96 and 116 set in init.
    // The grid is set before the icon size, because a changed icon size makes Qt schedule the new
    // layout.
    gridSize_ = QSize(size + 20, size + 20);
    setIconSize(QSize(size, size));
}

int FileDialogThumbView::verticalOffset() const
{
    // The bar's value is in pixels, since updateGeometries sets its range in pixels, so it serves
    // directly as an offset.
    return verticalScrollBar()->value();
}

QRect FileDialogThumbView::mapToViewport(const QRect& rect) const
{
    if (!rect.isValid())
        return rect;
    return rect.translated(-horizontalOffset(), -verticalOffset());
}

QModelIndex FileDialogThumbView::rootOfModel() const
{
    NuvelFileSystemModel* fs = dialog_ ? dialog_->fileSystemModel() : nullptr;
    // The path is looked up only if the view shows the file system model itself. An index belongs
    // to one model, so with another model in between the view's own root index is used.
    if (fs && fs == model())
        return fs->index(fs->rootPath());
    return rootIndex();
}

void FileDialogThumbView::updateGeometries()
{
    if (model() && gridSize_.isValid()) {
        const int n = model()->rowCount(rootIndex());
        const int gw = gridSize_.width();
        const int gh = gridSize_.height();
        QScrollBar* bar = verticalScrollBar();
        const int barWidth = bar->isVisible() ? bar->width() : bar->sizeHint().width();
        const int vh = viewport()->height();
        // Starts from the full width, with the bar's own width added back when it is shown. The
        // outcome then does not depend on whether the bar is visible now, and the layout cannot
        // flip between two states.
        int w = viewport()->width() + (bar->isVisible() ? bar->width() : 0);
        int height = 0;
        if (n >= 1) {
            auto layoutHeight = [&](int width) {
                const int cols = std::max(1, width / gw);
                // Rounds up so that a partly filled last row counts: 12 items in 5 columns give
                // (12 + 4) / 5 = 3 rows. A view narrower than one cell still gets one column.
                return ((n + cols - 1) / cols) * gh;
            };
            height = layoutHeight(w);
            // Only if the items do not fit is the bar's width taken off and the height worked out
            // again, as a column may be lost. With cells of 116, a width of 590, a bar of 16, 10
            // items and a viewport 200 high, 5 columns need 232, so the width becomes 574, 4
            // columns need 348 and the bar's range is 0 to 148.
            if (height > vh) {
                w -= barWidth;
                height = layoutHeight(w);
            }
        }
        contentsSize_ = QSize(w, height);
        if (geometry().isValid() && n >= 1) {
            bar->setSingleStep(20);
            bar->setPageStep(vh);
            bar->setRange(0, std::max(0, height - vh));
        } else {
            bar->setRange(0, 0);
        }
    }
    // The base class is called in every case, even when there is no model to lay out.
    QAbstractItemView::updateGeometries();
}

int FileDialogThumbView::columns() const
{
    const int gw = std::max(1, gridSize_.width());
    // Before the first layout the contents width is -1, which comes out as one column, so callers
    // can divide by the result.
    return std::max(1, contentsSize_.width() / gw);
}

QRect FileDialogThumbView::rectForIndex(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != model() || index.parent() != rootIndex() || !gridSize_.isValid())
        return QRect();
    const int cols = columns();
    // Row 7 in 5 columns lies in grid row 1, column 2, so its cell starts at (232, 116) with cells
    // of 116.
    const int r = index.row() / cols;
    const int c = index.row() % cols;
    return QRect(c * gridSize_.width(), r * gridSize_.height(), gridSize_.width(), gridSize_.height());
}

QRect FileDialogThumbView::visualRect(const QModelIndex& index) const
{
    const QRect r = rectForIndex(index);
    // An empty rectangle is returned as it is, so callers can still tell that the item has no
    // cell.
    return r.isValid() ? r.translated(0, -verticalOffset()) : r;
}

QModelIndexList FileDialogThumbView::intersectingSet(const QRect& area) const
{
    QModelIndexList out;
    // A rubber band drawn up or to the left has negative sizes; normalising lets it find the same
    // cells.
    const QRect rect = area.normalized();
    if (!model() || !rect.isValid() || !gridSize_.isValid())
        return out;
    const QModelIndex root = rootOfModel();
    const int n = model()->rowCount(root);
    if (n == 0)
        return out;
    const int gw = gridSize_.width();
    const int gh = gridSize_.height();
    const int cols = columns();
    // Only the cells the rectangle reaches, in row order.
    const int rowFirst = std::max(0, rect.top() / gh);
    // QRect's bottom is the last pixel inside, so a rectangle of 116 pixels from the top reaches
    // row 0 only: 115 / 116 = 0.
    const int rowLast = rect.bottom() / gh;
    const int colFirst = std::max(0, rect.left() / gw);
    // Limited to the real columns: a point in the empty strip right of the last column gives a
    // first column beyond the last one, and so no items.
    const int colLast = std::min(cols - 1, rect.right() / gw);
    // Integer division rounds towards zero, so a rectangle wholly above or left of the content
    // would otherwise seem to touch row or column 0.
    if (rect.bottom() < 0 || rect.right() < 0)
        return out;
    for (int r = rowFirst; r <= rowLast; ++r) {
        for (int c = colFirst; c <= colLast; ++c) {
            const int i = r * cols + c;
            // Cells are visited in row order, so the first number past the end means that no later
            // cell holds an item.
            if (i >= n)
                return out;
            out.append(model()->index(i, 0, root));
        }
    }
    return out;
}

QModelIndex FileDialogThumbView::indexAt(const QPoint& point) const
{
    const QModelIndexList items = intersectingSet(QRect(point + offset(), QSize(1, 1)));
    if (items.isEmpty())
        return QModelIndex();
    const QModelIndex last = items.last();
    // The hit is confirmed against the cell as drawn in the viewport, so an item without a cell
    // under the view's root is not returned.
    return visualRect(last).contains(point) ? last : QModelIndex();
}

bool FileDialogThumbView::isIndexValid(const QModelIndex& index) const
{
    return index.row() >= 0 && index.column() >= 0 && index.model() == model();
}

bool FileDialogThumbView::isIndexEnabled(const QModelIndex& index) const
{
    return model() && (model()->flags(index) & Qt::ItemIsEnabled);
}

bool FileDialogThumbView::isIndexDragEnabled(const QModelIndex& index) const
{
    return model() && (model()->flags(index) & Qt::ItemIsDragEnabled);
}

QItemSelection FileDialogThumbView::rowsSelection(const QList<int>& rows) const
{
    QItemSelection selection;
    const QModelIndex root = rootIndex();
    int i = 0;
    while (i < rows.size()) {
        int j = i;
        // Neighbouring rows are joined into one range, which requires the list to be ascending.
        // Rows 1, 2, 6, 7 become the ranges 1-2 and 6-7; an empty list gives an empty selection.
        while (j + 1 < rows.size() && rows.at(j + 1) == rows.at(j) + 1)
            ++j;
        selection.append(QItemSelectionRange(model()->index(rows.at(i), 0, root), model()->index(rows.at(j), 0, root)));
        i = j + 1;
    }
    return selection;
}

void FileDialogThumbView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags flags)
{
    if (!selectionModel() || !model())
        return;
    const QRect area(0, 0, std::max(contentsRect().width(), viewport()->width()),
                     std::max(contentsRect().height(), viewport()->height()));
    // A rectangle fully outside the view leaves the selection untouched. One that is inside but
    // hits no item still reaches select() with nothing, so flags that clear do clear.
    if (!rect.intersects(area))
        return;

    const QRect content = rect.translated(offset());
    QList<int> rows;
    // A single pixel is a plain click on at most one item.
    if (rect.width() == 1 && rect.height() == 1) {
        const QModelIndexList items = intersectingSet(content);
        if (!items.isEmpty() && isIndexEnabled(items.last()))
            rows.append(items.last().row());
    } else if (state() == QAbstractItemView::DragSelectingState) {
        // A rubber band takes just the cells it covers, which may be separate runs of rows.
        for (const QModelIndex& i : intersectingSet(content))
            rows.append(i.row());
    } else {
        // What remains is a range between two items, as with a shift click. From row 3 to row 8 it
        // takes 3, 4, 5, 6, 7 and 8, even where their cells lie outside the rectangle. If either
        // corner misses an enabled item, no rows are collected.
        const QModelIndexList atTopLeft = intersectingSet(QRect(content.topLeft(), QSize(1, 1)));
        const QModelIndexList atBottomRight = intersectingSet(QRect(content.bottomRight(), QSize(1, 1)));
        const QModelIndex tl = atTopLeft.isEmpty() ? QModelIndex() : atTopLeft.last();
        const QModelIndex br = atBottomRight.isEmpty() ? QModelIndex() : atBottomRight.last();
        if (tl.isValid() && br.isValid() && isIndexEnabled(tl) && isIndexEnabled(br)) {
            // Reading order from the first to the last item. The corners are
        // those of the rectangle as given: from the anchor to the clicked
        // point, whichever way it runs.
            const int from = std::min(tl.row(), br.row());
            const int to = std::max(tl.row(), br.row());
            for (int r = from; r <= to; ++r)
                rows.append(r);
        }
    }
    selectionModel()->select(rowsSelection(rows), flags);
}

QRegion FileDialogThumbView::visualRegionForSelection(const QItemSelection& selection) const
{
    QRegion region;
    const QRect view = viewport()->rect();
    for (const QModelIndex& i : selection.indexes()) {
        if (i.parent() != rootIndex())
            continue;
        // The cell depends on the row alone, so further columns of a selected row add the same
        // rectangle and do not change the union.
        const QRect r = visualRect(i);
        if (r.intersects(view))
            region += r;
    }
    return region;
}

QStyleOptionViewItem FileDialogThumbView::viewOptions() const
{
    QStyleOptionViewItem option = QAbstractItemView::viewOptions();
    option.displayAlignment = Qt::AlignCenter;
    option.decorationPosition = QStyleOptionViewItem::Top;
    option.showDecorationSelected = false;
    // Follows the view's icon size, so a change made by SetThumbnailSize reaches the delegate at
    // the next paint.
    option.decorationSize = iconSize();
    return option;
}

void FileDialogThumbView::paintEvent(QPaintEvent* event)
{
    // Only the cells in the damaged rectangle are painted and reported, so a partial repaint sends
    // a partial list.
    const QModelIndexList items = intersectingSet(event->rect().translated(offset()));

    QStringList paths;
    paths.reserve(items.size());
    for (int i = items.size() - 1; i >= 0; --i)
        paths.append(QDir::fromNativeSeparators(
            model()->data(items.at(i), NuvelFileSystemModel::FilePathRole).toString()));
    emit SendFileList(paths);

    QPainter painter(viewport());
    QStyleOptionViewItem option = viewOptions();
    const QStyle::State base = option.state;
    const QModelIndex current = currentIndex();
    // Keyboard focus may rest on the view or on its viewport; either one shows the focus mark.
    const bool showFocus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
    for (const QModelIndex& item : items) {
        option.rect = visualRect(item);
        // Reset for each item, or the selected and focus flags of one would carry over to the
        // next.
        option.state = base;
        if (selectionModel() && selectionModel()->isSelected(item))
            option.state |= QStyle::State_Selected;
        if (showFocus && item == current)
            option.state |= QStyle::State_HasFocus;
        itemDelegate(item)->paint(&painter, option, item);
    }
}

void FileDialogThumbView::startDrag(Qt::DropActions supportedActions)
{
    QModelIndexList indexes;
    for (const QModelIndex& i : selectedIndexes())
        if (isIndexDragEnabled(i))
            indexes.append(i);
    // Without a draggable item, or without data from the model, no drag begins.
    if (indexes.isEmpty())
        return;
    QMimeData* data = model()->mimeData(indexes);
    if (!data)
        return;
    const QIcon icon = qvariant_cast<QIcon>(model()->data(indexes.last(), Qt::DecorationRole));
    const QPixmap pixmap = icon.pixmap(gridSize_, QIcon::Normal, QIcon::Off);
    auto* drag = new QDrag(this);
    drag->setPixmap(pixmap);
    // The drag takes ownership of the data, and Qt disposes of the drag object once it has ended.
    drag->setMimeData(data);
    drag->setHotSpot(QPoint(pixmap.width() / 2, pixmap.height() / 2));
    // Copy is proposed when the caller supports it. The mode set in init is DragOnly, so the test
    // for internal moves does not get in the way.
    const Qt::DropAction defaultAction =
        (supportedActions & Qt::CopyAction) && dragDropMode() != QAbstractItemView::InternalMove ? Qt::CopyAction
                                                                                                 : Qt::IgnoreAction;
    drag->exec(supportedActions, defaultAction);
}

void FileDialogThumbView::keyPressEvent(QKeyEvent* event)
{
    // The dialog sees the key first and the base class gets only what it declines. As moveCursor
    // returns no index, the base class cannot move the current item by the arrow keys.
    if (!dialog_ || !dialog_->itemViewKeyboardEvent(event))
        QAbstractItemView::keyPressEvent(event);
    // Accepted in either case; an ignored key would go on to the parent widgets, where a QDialog
    // acts on Enter and Escape.
    event->accept();
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
