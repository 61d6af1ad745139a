/*
 * Keeps a one-column list of folder URLs in step with a file system model, which it reads through
 * an adapter. addUrls() filters and inserts the rows and setUrl() fills them, while `watching`
 * records the folder's index in the file system model and its path. Signals of that model reach
 * dataChanged() and layoutChanged(), which pick the affected paths from `watching` and hand them
 * to changed(). That refreshes the rows through setData(), where a value of type QUrl means "read
 * this row again". Without a file system model addUrls() adds nothing, so the model has to be set
 * first.
 */
#include "filedialog/FileUrlModel.h"

#include <QDragEnterEvent>
#include <QFileInfo>
#include <QIcon>
#include <QMimeData>
#include <QPixmap>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

const QString kUriList = QStringLiteral("text/uri-list");
// Places are drawn from 32-pixel icons; smaller ones get a scaled version.
constexpr int kPlaceIconSize = 32;

} // namespace

FileUrlModel::FileUrlModel(QObject* parent) : QStandardItemModel(parent)
{
}

FileUrlModel::~FileUrlModel() = default;

void FileUrlModel::setFileSystemModel(std::unique_ptr<PlacesFileModel> model)
{
    // An adapter over the model already in use is dropped here, and the places stay.
    if (fileSystemModel && model && fileSystemModel->itemModel() == model->itemModel())
        return;
    // The adapter does not own the item model, which can live on after it, so the old signals are
    // cut before the adapter is replaced.
    if (fileSystemModel && fileSystemModel->itemModel())
        disconnect(fileSystemModel->itemModel(), nullptr, this, nullptr);
    fileSystemModel = std::move(model);
    watching.clear();
    if (QAbstractItemModel* items = fileSystemModel ? fileSystemModel->itemModel() : nullptr) {
        // The slots hide the signals of the same names of this model.
        connect(items, &QAbstractItemModel::dataChanged, this, &FileUrlModel::dataChanged);
        connect(items, &QAbstractItemModel::layoutChanged, this, &FileUrlModel::layoutChanged);
        connect(items, &QAbstractItemModel::rowsRemoved, this, &FileUrlModel::layoutChanged);
    }
    // clear() takes the columns away along with the rows; rows are addressed at column 0, so that
    // column is put back.
    clear();
    insertColumns(0, 1);
}

void FileUrlModel::setUrls(const QList<QUrl>& list)
{
    removeRows(0, rowCount());
    watching.clear();
    addUrls(list, 0, true);
}

void FileUrlModel::addUrls(const QList<QUrl>& list, int row, bool move)
{
    if (!fileSystemModel)
        return;
    if (row == -1)
        row = rowCount();
    row = qMin(row, rowCount());
    // Backwards, each at the same row: the list keeps its order.
    for (int i = list.size() - 1; i >= 0; --i) {
        const QUrl& url = list.at(i);
        if (!url.isValid() || url.scheme() != QLatin1String("file"))
            continue;
        // Moving A in [A, X, Y] to row 3 removes row 0, lowers `row` to 2 and inserts there,
        // giving [X, Y, A]. A URL that occurs twice in `list` ends up at its first mention: [A, B,
        // A] added to an empty model becomes [A, B].
        for (int j = 0; move && j < rowCount(); ++j) {
            if (index(j, 0).data(UrlRole).toUrl() == url) {
                removeRow(j);
                // Rows after the removed one move up by one.
                if (j < row)
                    --row;
                break;
            }
        }
        row = qMax(row, 0);
        const QString path = url.toLocalFile();
        const QModelIndex dirIndex = fileSystemModel->index(path);
        // A folder the model cannot find (gone, never made) would show as
        // the root: it is no place.
        const bool root = path.isEmpty() || path == QLatin1String("/");
        // isDir() takes an invalid index for the top of the tree and would let a missing folder
        // pass, so validity and the disk are checked before it for paths other than the root.
        if ((!root && (!dirIndex.isValid() || !QFileInfo(path).isDir())) || !fileSystemModel->isDir(dirIndex))
            continue;
        insertRows(row, 1);
        setUrl(index(row, 0), url, dirIndex);
        watching.append({QPersistentModelIndex(dirIndex), path});
    }
}

QList<QUrl> FileUrlModel::urls() const
{
    QList<QUrl> list;
    for (int i = 0; i < rowCount(); ++i)
        list << data(index(i, 0), UrlRole).toUrl();
    return list;
}

void FileUrlModel::setUrl(const QModelIndex& index, const QUrl& url, const QModelIndex& dirIndex)
{
    // Goes through the override below, which fills text, icon and URL from the file system model;
    // the rest of this method corrects that result.
    setData(index, url, UrlRole);
    const QString path = url.toLocalFile();
    if (path.isEmpty() || path == QLatin1String("/") || !dirIndex.isValid()) {
        setData(index, fileSystemModel->rootNodeData(Qt::DisplayRole));
        setData(index, fileSystemModel->rootNodeData(Qt::DecorationRole), Qt::DecorationRole);
        return;
    }
    const QAbstractItemModel* items = fileSystemModel->itemModel();
    const QString name = showFullPath ? items->data(dirIndex, DisplayPathRole).toString()
                                      : items->data(dirIndex, Qt::DisplayRole).toString();
    QIcon icon = qvariant_cast<QIcon>(items->data(dirIndex, Qt::DecorationRole));
    const QSize wanted(kPlaceIconSize, kPlaceIconSize);
    // actualSize() does not scale up, so an icon with nothing larger than 16 pixels reports 16
    // here. The enlarged pixmap is added to the local copy of the icon.
    if (!icon.isNull() && icon.actualSize(wanted).width() < kPlaceIconSize) {
        const QPixmap small = icon.pixmap(wanted);
        if (!small.isNull())
            icon.addPixmap(small.scaledToWidth(kPlaceIconSize, Qt::SmoothTransformation));
    }
    if (index.data().toString() != name)
        setData(index, name);
    const QIcon current = qvariant_cast<QIcon>(index.data(Qt::DecorationRole));
    // QIcon has no equality operator, so the cache keys tell whether the icon differs from the one
    // setData() stored.
    if (current.cacheKey() != icon.cacheKey())
        setData(index, icon, Qt::DecorationRole);
}

// For a QUrl the role is ignored, and text, icon and URL are written together. The base class is
// named in the calls because the last value stored is itself a QUrl: going through this override
// again would recurse without end.
bool FileUrlModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (value.userType() != QMetaType::QUrl || !fileSystemModel)
        return QStandardItemModel::setData(index, value, role);
    const QUrl url = value.toUrl();
    const QAbstractItemModel* items = fileSystemModel->itemModel();
    const QModelIndex dirIndex = fileSystemModel->index(url.toLocalFile());
    if (!showFullPath) {
        // FilePathRole and UrlRole share one number but belong to different models: the first is
        // asked of the file system model, the second is stored in the rows here.
        QStandardItemModel::setData(index, items->data(dirIndex, FilePathRole).toString(), Qt::ToolTipRole);
        // The default role is Qt::EditRole, which a standard item treats as the same data as its
        // display text.
        QStandardItemModel::setData(index, items->data(dirIndex, Qt::DisplayRole).toString());
    } else {
        QStandardItemModel::setData(index, items->data(dirIndex, DisplayPathRole).toString());
    }
    QStandardItemModel::setData(index, items->data(dirIndex, Qt::DecorationRole), Qt::DecorationRole);
    QStandardItemModel::setData(index, url, UrlRole);
    return true;
}

QStringList FileUrlModel::mimeTypes() const
{
    return QStringList(kUriList);
}

QMimeData* FileUrlModel::mimeData(const QModelIndexList& indexes) const
{
    QList<QUrl> list;
    for (const QModelIndex& index : indexes) {
        if (index.column() == 0)
            list << index.data(UrlRole).toUrl();
    }
    auto* data = new QMimeData();
    data->setUrls(list);
    return data;
}

bool FileUrlModel::canDrop(QDragEnterEvent* event)
{
    if (!fileSystemModel || !event->mimeData()->formats().contains(kUriList))
        return false;
    for (const QUrl& url : event->mimeData()->urls()) {
        // One URL that is no folder refuses the whole drag, whereas addUrls() would skip it and
        // take the others.
        if (!fileSystemModel->isDir(fileSystemModel->index(url.toLocalFile())))
            return false;
    }
    return true;
}

bool FileUrlModel::dropMimeData(const QMimeData* data, Qt::DropAction, int row, int, const QModelIndex&)
{
    if (!data->formats().contains(kUriList))
        return false;
    // Qt passes row -1 for a drop that is not between two rows, and addUrls() then appends. The
    // result is true even if addUrls() leaves out the whole list.
    addUrls(data->urls(), row, true);
    return true;
}

Qt::ItemFlags FileUrlModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QStandardItemModel::flags(index);
    if (index.isValid()) {
        // Places are neither renamed nor dropped on.
        flags &= ~(Qt::ItemIsEditable | Qt::ItemIsDropEnabled);
        // A row without an icon is disabled, so it cannot be picked in a view.
        if (index.data(Qt::DecorationRole).isNull())
            flags &= ~Qt::ItemIsEnabled;
    }
    return flags;
}

void FileUrlModel::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
    const QModelIndex parent = topLeft.parent();
    // `changed` may refresh rows but never alters `watching`.
    const auto watched = watching;
    for (const auto& item : watched) {
        const QPersistentModelIndex& index = item.first;
        // The signal describes a rectangle under one parent. Rows and columns repeat from folder
        // to folder, so without the parent test places in other folders would match as well.
        if (index.isValid() && index.row() >= topLeft.row() && index.row() <= bottomRight.row() &&
            index.column() >= topLeft.column() && index.column() <= bottomRight.column() && index.parent() == parent)
            changed(item.second);
    }
}

void FileUrlModel::layoutChanged()
{
    if (!fileSystemModel)
        return;
    // The paths are saved first because the stored indexes may have become invalid with the
    // change.
    QStringList paths;
    for (const auto& item : watching)
        paths << item.second;
    watching.clear();
    for (const QString& path : paths) {
        const QModelIndex newIndex = fileSystemModel->index(path);
        // A path that is not found stays in the list with an invalid index, so a later layout
        // change can pick the folder up if it comes back.
        watching.append({QPersistentModelIndex(newIndex), path});
        if (newIndex.isValid())
            changed(path);
    }
}

void FileUrlModel::changed(const QString& path)
{
    for (int i = 0; i < rowCount(); ++i) {
        const QModelIndex row = index(i, 0);
        const QUrl url = row.data(UrlRole).toUrl();
        // The texts must match exactly; the paths in `watching` also come from toLocalFile(), so
        // both sides have the same form.
        if (url.toLocalFile() == path)
            setData(row, url);
    }
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
