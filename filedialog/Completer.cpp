/*
 * Shows the rows under the file system model's root path as a flat, one-column list and completes
 * typed text against them. Row counts and data are fetched from that model on request through a
 * persistent root index, which is renewed when the root path changes.
 */
#include "filedialog/Completer.h"

#include "filedialog/FileSystemModel.h"

namespace Nuvel {
namespace Document {
namespace FileFormat {

CompleterModel::CompleterModel(QObject* parent, NuvelFileSystemModel* model)
    : QAbstractItemModel(parent), model(model)
{
    connect(model, &NuvelFileSystemModel::rootPathChanged, this, &CompleterModel::OnRootPathChanged);
    // The signal reports only later changes, so the current root is read here once.
    rootPath = model->rootPath();
    rootIndex = model->index(rootPath, 0);
}

QModelIndex CompleterModel::index(int row, int column, const QModelIndex&) const
{
    return createIndex(row, column);
}

QModelIndex CompleterModel::parent(const QModelIndex&) const
{
    return QModelIndex();
}

int CompleterModel::rowCount(const QModelIndex&) const
{
    return model->rowCount(rootIndex);
}

int CompleterModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant CompleterModel::data(const QModelIndex& index, int role) const
{
    // Rows beyond the folder's have no data (not the model's top entry).
    const QModelIndex source = model->index(index.row(), index.column(), rootIndex);
    return source.isValid() ? model->data(source, role) : QVariant();
}

void CompleterModel::OnRootPathChanged(const QString& path)
{
    if (path == rootPath)
        return;
    rootPath = path;
    rootIndex = model->index(path, 0);
}

NuvelCompleter::NuvelCompleter(QAbstractItemModel* model, QObject* parent) : QCompleter(model, parent) {}

QString NuvelCompleter::pathFromIndex(const QModelIndex& index) const
{
    // An invalid index has no model and gives empty text.
    if (!index.model())
        return QString();
    return index.model()->data(index, NuvelFileSystemModel::RelativePathRole).toString();
}

QStringList NuvelCompleter::splitPath(const QString& path) const
{
    // One unsplit part: "sub/a.png" stays whole instead of becoming "sub" and "a.png", so the
    // completer looks for no child levels.
    return QStringList(path);
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
