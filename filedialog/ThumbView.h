#pragma once

// The file dialog's thumbnail view: the shown folder's entries in a grid of
// square cells (icon above name), left to right and top to bottom. Every
// repaint reports the paths of the painted items, last first
// (SendFileList), so that the thumbnail provider loads those first.

#include <QAbstractItemView>

namespace Nuvel {
namespace Document {
namespace FileFormat {

class FileDialogLink;

class FileDialogThumbView : public QAbstractItemView {
    Q_OBJECT
public:
    explicit FileDialogThumbView(QWidget* parent = nullptr);

    // Binds the view to its dialog: grid 116x116 for 96-pixel icons, rows
    // selected whole, edit key only, drag only, the size bar's changes.
    void init(FileDialogLink* dialog);

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex&, ScrollHint = EnsureVisible) override {}
    QModelIndex indexAt(const QPoint& point) const override;

    // The cell of an item in content coordinates; empty for an item that
    // is not a row of the root index.
    QRect rectForIndex(const QModelIndex& index) const;
    void setGridSize(const QSize& size) { gridSize_ = size; }
    QSize gridSize() const { return gridSize_; }
    QSize contentsSize() const { return contentsSize_; }
    void setContentsSize(int w, int h) { contentsSize_ = QSize(w, h); }
    QPoint offset() const { return QPoint(horizontalOffset(), verticalOffset()); }
    QRect mapToViewport(const QRect& rect) const;

    // The union of the visible cells of the selected rows.
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;

    bool isIndexValid(const QModelIndex& index) const;
    bool isIndexEnabled(const QModelIndex& index) const;
    bool isIndexDragEnabled(const QModelIndex& index) const;

public slots:
    void SetThumbnailSize(int size);
    void updateGeometries() override;

signals:
    void SendFileList(const QStringList& paths);

protected:
    QModelIndex moveCursor(CursorAction, Qt::KeyboardModifiers) override { return QModelIndex(); }
    int horizontalOffset() const override { return 0; }
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex&) const override { return false; }
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags flags) override;
    void paintEvent(QPaintEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    QStyleOptionViewItem viewOptions() const override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The root's rows whose cells meet `rect` (content coordinates), in
    // row order.
    QModelIndexList intersectingSet(const QRect& rect) const;
    QModelIndex rootOfModel() const;
    int columns() const;
    QItemSelection rowsSelection(const QList<int>& rows) const;

    QSize gridSize_{-1, -1};
    QSize contentsSize_{-1, -1};
    FileDialogLink* dialog_ = nullptr;
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
