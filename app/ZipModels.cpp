/*
 * Turns the folder and item lists of an archive reader into a tree model and a list model. The two
 * are tied by a number: a tree node carries the index of its item list, and the list model shows
 * the list that the node given to setList names. Lookups walk the tree by stored folder name and
 * then compare the stored paths of the members. The call order is open, readDir, lookups, and
 * freeDir or close at the end. The list model reads the lists inside the reader, so it must be
 * deleted before the reader drops them.
 */
#include "app/ZipModels.h"

#include "app/ZipViewDelegates.h"
#include "document/fileformat/FileFormatManager.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QStandardItemModel>

namespace Nuvel {
namespace ZipViewer {

namespace {

// Gives the format name for the thumbnail decoder. Type 3 becomes "jpg"; a type other than 2, 3 or
// 4 is tried as png.
char const* extensionOf(int type)
{
    switch (type) {
    case 2: return "bmp";
    case 3: return "jpg";
    case 4: return "tiff";
    default: return "png";
    }
}

// Adds the children of folder node `node` below `parent`, in archive order.
bool addFolders(QStandardItemModel* model, std::vector<Surface::cFolder> const& folders, int node,
                QModelIndex const& parent)
{
    for (int child : folders[std::size_t(node)].children) {
        // Index 0 is the root, which is nobody's child, so a link to it or past the end of the
        // list is skipped and the rest of the folder still loads.
        if (child <= 0 || std::size_t(child) >= folders.size())
            continue;
        Surface::cFolder const& f = folders[std::size_t(child)];
        // A new node has no columns, and a row without a column would give an invalid index below.
        if (model->columnCount(parent) < 1 && !model->insertColumns(0, 1, parent))
            return false;
        int const row = model->rowCount(parent);
        if (!model->insertRows(row, 1, parent))
            return false;
        // The index stays usable during the recursion, since that only adds rows beneath it.
        QModelIndex const index = model->index(row, 0, parent);
        QByteArray const name = f.name.toUtf8();
        // The stored name is kept beside the translated one because walk() matches by it and a
        // later translation starts from it.
        if (!model->setData(index, QCoreApplication::translate("ZipLibrary", name.constData()), Qt::DisplayRole) ||
            !model->setData(index, f.path, Qt::ToolTipRole) || !model->setData(index, f.list, kListRole) ||
            !model->setData(index, f.name, kNameRole) || !model->setData(index, QSize(0, 18), Qt::SizeHintRole))
            return false;
        if (!addFolders(model, folders, child, index))
            return false;
    }
    return true;
}

} // namespace

// ---------------------------------------------------------------- list model

cListModel::cListModel(Surface::cArchive const* archive, QObject* parent)
    : QAbstractListModel(parent)
    , m_archive(archive)
    , m_manager(new Document::FileFormat::FileFormatManager())
{
}

// Defined here, where FileFormatManager is a complete type; the unique_ptr cannot delete the type
// that the header only declares.
cListModel::~cListModel() = default;

// Checks the folder's list number before changing anything, so a false result leaves both the
// current folder and `changed` as they were.
bool cListModel::setList(QModelIndex const& folder, bool* changed)
{
    if (!folder.isValid() || folder.row() < 0 || folder.column() < 0 || !folder.model())
        return false;
    // Choosing the same folder again causes no model reset, so a view keeps its selection. The
    // stored index is persistent and therefore follows its row when the tree is sorted.
    if (m_folder.isValid() && QModelIndex(m_folder) == folder) {
        if (changed)
            *changed = false;
        return true;
    }
    bool ok = false;
    int const list = folder.data(kListRole).toInt(&ok);
    if (!ok || list < 0 || list >= m_archive->items().size())
        return false;
    // Both members change between the two reset calls, so a view does not pair the old row count
    // with the new list.
    beginResetModel();
    m_list = list;
    m_folder = folder;
    endResetModel();
    if (changed)
        *changed = true;
    return true;
}

// Gives null while no folder is chosen (m_list is -1) and for a row out of range. The pointer
// leads into the reader's lists, so do not keep it beyond the next freeDir.
Surface::s_item const* cListModel::itemAt(int row) const
{
    if (m_list < 0 || m_list >= m_archive->items().size())
        return nullptr;
    QList<Surface::s_item> const& items = m_archive->items().at(m_list);
    if (row < 0 || row >= items.size())
        return nullptr;
    return &items.at(row);
}

int cListModel::rowCount(QModelIndex const& parent) const
{
    // The list is flat: a valid parent is an item, and items have no children.
    if (parent.isValid() || m_list < 0 || m_list >= m_archive->items().size())
        return 0;
    return m_archive->items().at(m_list).size();
}

QVariant cListModel::data(QModelIndex const& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    Surface::s_item const* item = itemAt(index.row());
    if (!item)
        return QVariant();
    switch (role) {
    case Qt::DecorationRole: {
        QImage thumb;
        if (!loadItem(item->offset, item->type, true, &thumb)) {
            qCritical("ZipViewer::cListModel::loadThumb() failed\n");
            return QVariant();
        }
        return thumb;
    }
    case kNameRole: {
        QImage image;
        if (!loadItem(item->offset, item->type, false, &image)) {
            qCritical("ZipViewer::cListModel::loadImage() failed\n");
            return QVariant();
        }
        return image;
    }
    case kListRole: {
        QString name;
        if (!loadFName(item->offset, name))
            return QStringLiteral("Not available");
        return name;
    }
    default:
        return QVariant();
    }
}

QVariant cListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    return orientation == Qt::Horizontal ? QStringLiteral("Column %1").arg(section)
                                         : QStringLiteral("Row %1").arg(section);
}

bool cListModel::loadFName(qint64 offset, QString& name) const { return m_archive->loadFName(offset, name); }

bool cListModel::loadItem(qint64 offset, int type, bool thumb, QImage* image) const
{
    if (!image)
        return false;
    if (!thumb) {
        // Full size through the canvas stage's own decoding, so that the
        // texture the browser hands over is the one the stage would load.
        QString name;
        // The reader decodes by path, so the offset is first turned into the stored name. `type`
        // plays no part on this path.
        return loadFName(offset, name) && m_archive->loadImage(name, *image) && !image->isNull();
    }
    QByteArray data;
    if (!m_archive->loadData(offset, data))
        return false;
    // The buffer reads from `data` without a copy, so `data` must outlive it.
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::ReadOnly))
        return false;
    QImage out;
    bool loaded = false;
    try {
        // An exception from the decoder becomes a plain failure, since data() is called from Qt's
        // painting, which must not be left by an exception. The result goes to `out` first, so a
        // failed thumbnail leaves *image unchanged.
        loaded = m_manager->LoadThumbnail(&buffer, QString::fromLatin1(extensionOf(type)), out, 100, nullptr);
    } catch (...) {
        loaded = false;
    }
    if (!loaded || out.isNull())
        return false;
    *image = out;
    return true;
}

// ---------------------------------------------------------------- archive

cArchive::cArchive() = default;

cArchive::~cArchive() { close(); }

// An archive still open is closed first, which deletes its models, so views must already be
// detached here too.
bool cArchive::open(QString const& path)
{
    if (m_reader.isOpen())
        close();
    return m_reader.open(path);
}

// The pointers are set to null after deletion, so a second call, as from close() after freeDir(),
// does nothing harmful.
void cArchive::freeDir()
{
    delete m_listDelegate;
    m_listDelegate = nullptr;
    delete m_treeStyle;
    m_treeStyle = nullptr;
    delete m_listModel;
    m_listModel = nullptr;
    if (m_treeModel)
        m_treeModel->clear();
    delete m_treeModel;
    m_treeModel = nullptr;
    // Last, because the list model deleted above refers to the reader's lists.
    m_reader.freeDir();
}

void cArchive::close()
{
    freeDir();
    m_reader.close();
}

bool cArchive::readDir()
{
    freeDir();
    if (!m_reader.readDir())
        return false;
    m_treeModel = new QStandardItemModel();
    // Sorting by the stored name keeps the folder order the same in each language.
    m_treeModel->setSortRole(kNameRole);
    m_listModel = new cListModel(&m_reader);
    m_listDelegate = new cListDelegate();
    m_treeStyle = new cTreeStyle();
    std::vector<Surface::cFolder> const& folders = m_reader.folders();
    // Folder 0 gets no row of its own; its children become the top level. An archive without
    // folders gives an empty tree and still succeeds.
    if (!folders.empty() && !addFolders(m_treeModel, folders, 0, QModelIndex()))
        return false;
    return true;
}

// Goes down one level for each matched part and stays where it is for an unmatched one. With parts
// a, x, b and no x below a, b is looked for below a. A count of 0 gives the invalid root index.
QModelIndex cArchive::walk(QStringList const& parts, int count) const
{
    if (!m_treeModel)
        return QModelIndex();
    QModelIndex node;
    for (int i = 0; i < count; ++i) {
        int const rows = m_treeModel->rowCount(node);
        for (int r = 0; r < rows; ++r) {
            QModelIndex const child = m_treeModel->index(r, 0, node);
            if (child.data(kNameRole).toString() == parts.at(i)) {
                node = child;
                // The loop has to end here: `rows` counts the children of the previous node, not
                // of the new one.
                break;
            }
        }
    }
    return node;
}

QModelIndex cArchive::getTreeIndexByName(QString const& memberPath) const
{
    QStringList const parts = memberPath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return QModelIndex();
    // The last part is the file name: "wood/oak/a.png" takes two steps and ends at oak, while
    // "a.png" takes none and gives an invalid index.
    return walk(parts, parts.size() - 1);
}

QModelIndex cArchive::getTreeIndexByPath(QString const& folderPath) const
{
    // Empty parts are dropped, so "wood/" and "/wood" name the same folder as "wood".
    QStringList const parts = folderPath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return QModelIndex();
    return walk(parts, parts.size());
}

QModelIndex cArchive::getListIndexByName(QModelIndex const& folder, QString const& memberPath) const
{
    if (!folder.isValid() || !m_treeModel || !m_listModel)
        return QModelIndex();
    if (memberPath.split(QLatin1Char('/'), Qt::SkipEmptyParts).isEmpty())
        return QModelIndex();
    bool ok = false;
    int const list = folder.data(kListRole).toInt(&ok);
    if (!ok || list < 0 || list >= m_reader.items().size())
        return QModelIndex();
    QList<Surface::s_item> const& items = m_reader.items().at(list);
    // The names are not held in the lists, so each comparison reads a member's header from the
    // archive. The whole stored path must match, not just the file name.
    for (int row = 0; row < items.size(); ++row) {
        QString name;
        if (!m_reader.loadFName(items.at(row).offset, name) || name != memberPath)
            continue;
        // The folder is switched only after a match, so a failed search leaves the list model
        // alone. It must come before index(), which checks the row against the current folder.
        if (!m_listModel->setList(folder, nullptr))
            return QModelIndex();
        return m_listModel->index(row, 0);
    }
    return QModelIndex();
}

bool cArchive::loadImage(QString const& memberPath, QImage& image) const
{
    // A path of one part has no folder node and is refused here.
    if (memberPath.isEmpty() || !getTreeIndexByName(memberPath).isValid())
        return false;
    QImage out;
    if (!m_reader.loadImage(memberPath, out) || out.isNull())
        return false;
    image = out;
    return true;
}

bool cArchive::loadThumb(QString const& memberPath, QImage& image) const
{
    QModelIndex const folder = getTreeIndexByName(memberPath);
    if (memberPath.isEmpty() || !folder.isValid() || !m_listModel)
        return false;
    bool ok = false;
    int const list = folder.data(kListRole).toInt(&ok);
    if (!ok || list < 0 || list >= m_reader.items().size())
        return false;
    for (Surface::s_item const& item : m_reader.items().at(list)) {
        QString name;
        // The list model serves only as the decoder here; its current folder does not change.
        if (m_reader.loadFName(item.offset, name) && name == memberPath)
            return m_listModel->loadItem(item.offset, item.type, true, &image);
    }
    return false;
}

} // namespace ZipViewer
} // namespace Nuvel
