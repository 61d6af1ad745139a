#include "filedialog/FileSideBar.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPersistentModelIndex>

#include <algorithm>

namespace Nuvel {
namespace Document {
namespace FileFormat {

FileSideBar::FileSideBar(QWidget* parent) : QListView(parent)
{
}

FileSideBar::~FileSideBar() = default;

void FileSideBar::createUrlModel()
{
    setIconSize(QSize(24, 24));
    setUniformItemSizes(true);
    if (!urlModel)
        urlModel = new FileUrlModel(this);
}

void FileSideBar::finishInit(const QList<QUrl>& urls)
{
    setModel(urlModel);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &FileSideBar::clicked,
            Qt::UniqueConnection);
    setDragDropMode(QAbstractItemView::DragDrop);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &FileSideBar::showContextMenu, Qt::UniqueConnection);
    urlModel->setUrls(urls);
    setCurrentIndex(urlModel->index(0, 0));
}

QSize FileSideBar::sizeHint() const
{
    if (!model())
        return QAbstractScrollArea::sizeHint();
    // Row 0 is the computer ("/"), the shortest name of all: the widest
    // place decides, so that no name is cut ("winu" for "winuser").
    const QSize first = sizeHintForIndex(model()->index(0, 0));
    return QSize(std::max(first.width(), widestPlace()), first.height());
}

QSize FileSideBar::minimumSizeHint() const
{
    // The splitter keeps the places this wide, also over a layout saved by
    // an older dialog; a very long name may still be cut (with an ellipsis)
    // beyond a third of the usual dialog.
    const QSize base = QListView::minimumSizeHint();
    if (!model())
        return base;
    return QSize(std::max(base.width(), std::min(widestPlace(), kMaxMinimumWidth)), base.height());
}

int FileSideBar::widestPlace() const
{
    return sizeHintForColumn(0) + 2 * frameWidth() + 4;
}

void FileSideBar::selectUrl(const QUrl& url)
{
    // Selecting a place here must not navigate.
    disconnect(selectionModel(), &QItemSelectionModel::currentChanged, this, &FileSideBar::clicked);
    selectionModel()->clear();
    for (int i = 0; i < model()->rowCount(); ++i) {
        const QModelIndex index = model()->index(i, 0);
        if (index.data(FileUrlModel::UrlRole).toUrl() == url) {
            selectionModel()->select(index, QItemSelectionModel::Select);
            break;
        }
    }
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &FileSideBar::clicked,
            Qt::UniqueConnection);
}

void FileSideBar::clicked(const QModelIndex& index)
{
    const QUrl url = model()->index(index.row(), 0).data(FileUrlModel::UrlRole).toUrl();
    emit goToUrl(url);
    selectUrl(url);
}

void FileSideBar::showContextMenu(const QPoint& position)
{
    const QModelIndex index = indexAt(position);
    if (!index.isValid())
        return;
    QMenu menu(this);
    QAction* remove = menu.addAction(QCoreApplication::translate("FileFormat", "Remove"));
    // The entry without a path (the computer itself) stays.
    if (index.data(FileUrlModel::UrlRole).toUrl().path().isEmpty())
        remove->setEnabled(false);
    connect(remove, &QAction::triggered, this, &FileSideBar::removeEntry);
    menu.exec(mapToGlobal(position));
}

void FileSideBar::removeEntry()
{
    // Rows move as others go: hold the selection as persistent indexes.
    QList<QPersistentModelIndex> indexes;
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        indexes << QPersistentModelIndex(index);
    for (const QPersistentModelIndex& index : indexes) {
        if (index.isValid() && !index.data(FileUrlModel::UrlRole).toUrl().path().isEmpty())
            model()->removeRow(index.row());
    }
}

bool FileSideBar::event(QEvent* event)
{
    if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        removeEntry();
        return true;
    }
    return QListView::event(event);
}

void FileSideBar::focusInEvent(QFocusEvent* event)
{
    // The item view's own handling would make the first place current, and
    // that navigates: the scroll area's is enough.
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void FileSideBar::dragEnterEvent(QDragEnterEvent* event)
{
    if (urlModel && urlModel->canDrop(event))
        QListView::dragEnterEvent(event);
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
