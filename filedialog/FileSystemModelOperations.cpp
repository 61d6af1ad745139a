// What the model changes on disk for the dialog: renames, new folders,
// removal to the trash, and the drag data of its items.

#include "filedialog/FileSystemModel.h"
#include "filedialog/Trash.h"

#include <QMimeData>
#include <QUrl>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

// A name that may become one entry of a folder.
bool AcceptableNewName(const QString& name)
{
    // A name with a slash, or one of the two dot names, would lead QDir to some other folder
    // instead of to one entry of this one.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".")
           && name != QLatin1String("..");
}

bool NameTaken(const QDir& dir, const QString& name)
{
    const QFileInfo info(dir, name);
    // exists() follows links and is false for a link whose target is gone; isSymLink() still finds
    // such a link, so its name counts as taken too.
    return info.exists() || info.isSymLink();
}

} // namespace

// Renames on disk first and touches the nodes after that has worked, so a refused or failed rename
// leaves the model as it was. An unchanged name counts as success, without a sort or a signal.
bool NuvelFileSystemModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() != NameColumn || role != Qt::EditRole
        || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const QString newName = value.toString();
    const QString oldName = name(index);
    if (newName == oldName)
        return true;

    const QString folderPath = filePath(parent(index));
    QDir dir(folderPath);
    // A name that exists is refused: a rename never replaces an entry.
    if (!AcceptableNewName(newName) || NameTaken(dir, newName) || !dir.rename(oldName, newName))
        return false;

    NuvelFileSystemNode* item = node(index);
    NuvelFolderNode* folder = item->parent;
    if (folder && folder->Contains(oldName)) {
        // The row is looked up while the node still has its old name; the new name goes back into
        // this row further down.
        const int p = folder->VisibleLocation(item->FileName());
        const bool within = p >= 0 && p < folder->VisibleChildrenCount();
        if (within)
            folder->removeShownName(p);
        NuvelFileSystemNode* renamed = folder->Child(oldName);
        folder->RenameChild(oldName, newName);
        // The stored info still describes the old path, so it is gathered anew under the new name.
        renamed->info = gatherer.getInfo(QFileInfo(QDir(folder->FilePath()), newName));
        renamed->visible = true;
        if (within)
            folder->insertShownName(p, newName);
        else
            folder->appendShownName(newName);
    }
    // The new name has taken over the old row, which may be the wrong place for it in the current
    // order.
    delayedSort();
    emit fileRenamed(folderPath, oldName, newName);
    return true;
}

// Creates the folder on disk, then adds and shows its node right away, so the returned index does
// not depend on a later listing of the parent. An invalid parent, an unacceptable or taken name
// and a failed creation give an invalid index.
QModelIndex NuvelFileSystemModel::mkdir(const QModelIndex& parent, const QString& name)
{
    if (!parent.isValid())
        return parent;
    QDir dir(filePath(parent));
    if (!AcceptableNewName(name) || NameTaken(dir, name) || !dir.mkdir(name))
        return QModelIndex();
    NuvelFileSystemNode* p = node(parent);
    if (!p->IsDir())
        return QModelIndex();
    auto* folder = static_cast<NuvelFolderNode*>(p);
    NuvelFileSystemNode* made = addNode(folder, QFileInfo(dir, name));
    addVisibleFiles(folder, QStringList(made->FileName()));
    return index(folder->Child(name));
}

bool NuvelFileSystemModel::rmdir(const QModelIndex& index) const
{
    // QDir::rmdir() removes empty folders only; a folder with entries stays and the result is
    // false.
    return QDir().rmdir(filePath(index));
}

bool NuvelFileSystemModel::remove(const QModelIndex& index) const
{
    return trash(index).moved;
}

TrashOutcome NuvelFileSystemModel::trash(const QModelIndex& index) const
{
    if (!index.isValid())
        return TrashOutcome();
    const QString path = filePath(index);
    gatherer.removePath(path);
    return TrashEntry(path);
}

bool NuvelFileSystemModel::removeForGood(const QModelIndex& index, QString* error) const
{
    if (!index.isValid())
        return false;
    const QString path = filePath(index);
    gatherer.removePath(path);
    return DeleteForGood(path, error);
}

QStringList NuvelFileSystemModel::mimeTypes() const
{
    return QStringList(QStringLiteral("text/uri-list"));
}

QMimeData* NuvelFileSystemModel::mimeData(const QModelIndexList& indexes) const
{
    QList<QUrl> urls;
    // A selected row can bring one index per column; keeping to the name column gives one URL per
    // row.
    for (const QModelIndex& i : indexes)
        if (i.column() == NameColumn)
            urls.append(QUrl::fromLocalFile(filePath(i)));
    auto* data = new QMimeData;
    data->setUrls(urls);
    return data;
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
