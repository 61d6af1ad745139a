/*
 * Keeps a tree of file-system nodes and presents it to Qt views, merging in the folder listings
 * the gatherer sends. A folder holds its known nodes in children and the names that have rows in
 * shownNames; mapRow converts between positions in shownNames and rows. Path lookup adds missing
 * nodes on demand, fetchMore requests a listing and _q_directoryChanged merges it. Changes to
 * filters or content set forceSort and start sortTimer, so that sort runs later from the event
 * loop. Nothing is listed before setRootPath has been called.
 */
#include "filedialog/FileSystemModel.h"

#include "filedialog/DisplayPaths.h"

#include <QCoreApplication>
#include <QFileIconProvider>
#include <QFont>
#include <QLocale>
#include <QSet>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

QString LastSection(const QString& path)
{
    // Empty parts are skipped, so "/a/b/" gives "b" and "/" gives an empty string, which callers
    // handle as the root.
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return parts.isEmpty() ? QString() : parts.last();
}

} // namespace

QString CleanPath(const QString& path)
{
    return path;
}

QString qt_translate(const char* context, const char* text, const char* comment)
{
    return QCoreApplication::translate(context, text, comment);
}

bool EqualFiles(const QString& name, const QString& other, bool caseSensitive)
{
    // On a file system that tells letter case apart, a.jpg and a.JPG are two
    // files: both are listed, and choosing one never gives the other.
    return name.compare(other, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
}

// ---- nodes

QString NuvelFileSystemModel::NuvelFileSystemNode::FilePath() const
{
    QString path = info->fileInfo().absoluteFilePath();
    // Only the two leading slashes of a network path are turned round: "//srv/x" becomes
    // "\\srv/x".
    if (path.startsWith(QLatin1String("//"))) {
        path[0] = QLatin1Char('\\');
        path[1] = QLatin1Char('\\');
    }
    return path;
}

QString NuvelFileSystemModel::NuvelFileSystemNode::FileName() const
{
    const QString path = FilePath();
    // The root has no last section, so its own path serves as its name.
    if (info->fileInfo().isRoot() && path == QLatin1String("/"))
        return path;
    return LastSection(path);
}

QString NuvelFileSystemModel::NuvelFolderNode::key(const QString& name) const
{
    // Where letter case does not count, "A.jpg" and "a.jpg" fold to one key and so to one node.
    // Every access to byKey_ has to go through this.
    return caseSensitive() ? name : name.toCaseFolded();
}

NuvelFileSystemModel::NuvelFileSystemNode* NuvelFileSystemModel::NuvelFolderNode::Child(const QString& name) const
{
    return byKey_.value(key(name), nullptr);
}

int NuvelFileSystemModel::NuvelFolderNode::pairIndex(const QString& name) const
{
    NuvelFileSystemNode* node = Child(name);
    if (!node)
        return -1;
    // byKey_ knows the node but not its position, so the list is searched for the pointer. The
    // cost grows with the folder, unlike that of Child.
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i].second == node)
            return int(i);
    return -1;
}

QString NuvelFileSystemModel::NuvelFolderNode::VisibleChildren(int i) const
{
    // A position out of range gives a null name rather than an error; index() then normally finds
    // no child and returns an invalid index.
    return i >= 0 && i < shownNames.size() ? shownNames.at(i) : QString();
}

int NuvelFileSystemModel::NuvelFolderNode::VisibleLocation(const QString& name) const
{
    // The map from name to position is built on the first lookup after a change, so that a run of
    // lookups does not scan the list each time. If a name occurs twice its first position counts;
    // an unknown name gives -1.
    if (!shownPosValid_) {
        shownPos_.clear();
        shownPos_.reserve(shownNames.size());
        for (int i = 0; i < shownNames.size(); ++i)
            if (!shownPos_.contains(shownNames.at(i)))
                shownPos_.insert(shownNames.at(i), i);
        shownPosValid_ = true;
    }
    return shownPos_.value(name, -1);
}

void NuvelFileSystemModel::NuvelFolderNode::AddChildNode(NuvelFileSystemNode* node, const QString& name)
{
    // An earlier child with the same key goes first, which keeps children and byKey_ at one entry
    // per name. The replaced node is not deleted here.
    RemoveChildNode(name);
    children.emplace_back(name, node);
    byKey_.insert(key(name), node);
}

void NuvelFileSystemModel::NuvelFolderNode::RemoveChildNode(const QString& name)
{
    const int i = pairIndex(name);
    if (i < 0)
        return;
    // The pair and the key have to go together, as pairIndex relies on both. shownNames is left
    // alone; removeNode takes care of the row.
    children.erase(children.begin() + i);
    byKey_.remove(key(name));
}

bool NuvelFileSystemModel::NuvelFolderNode::RenameChild(const QString& oldName, const QString& newName)
{
    const int i = pairIndex(oldName);
    if (i < 0)
        return false;
    // The old key leaves before the new one enters. With case ignored, renaming a.JPG to a.jpg
    // gives the same key twice, and the other order would delete the entry just made.
    byKey_.remove(key(oldName));
    children[size_t(i)].first = newName;
    byKey_.insert(key(newName), children[size_t(i)].second);
    return true;
}

void NuvelFileSystemModel::NuvelFolderNode::setShownNames(const QStringList& names)
{
    shownNames = names;
    shownPosValid_ = false;
}

void NuvelFileSystemModel::NuvelFolderNode::appendShownName(const QString& name)
{
    shownNames.append(name);
    // Appending moves no other name, so a valid map is extended instead of rebuilt. This keeps
    // adding many files cheap.
    if (shownPosValid_ && !shownPos_.contains(name))
        shownPos_.insert(name, shownNames.size() - 1);
}

void NuvelFileSystemModel::NuvelFolderNode::insertShownName(int pos, const QString& name)
{
    shownNames.insert(pos, name);
    // Every name behind the insertion moves by one, so the whole map is out of date.
    shownPosValid_ = false;
}

void NuvelFileSystemModel::NuvelFolderNode::removeShownName(int pos)
{
    shownNames.removeAt(pos);
    shownPosValid_ = false;
}

// ---- model

NuvelFileSystemModel::NuvelFileSystemModel(QObject* parent)
    : QAbstractItemModel(parent), root(nullptr, PFileExtInfo(QFileInfo(QStringLiteral("/")), QString(), QIcon()))
{
    setObjectName(QStringLiteral("NuvelFileSystemModel"));
    rootDir.setPath(QString());
    sortTimer.setSingleShot(true);
    // Direct connections: the tree is updated before the gatherer's emit returns.
    connect(&gatherer, &NuvelFileInfoGatherer::newListOfFiles, this, &NuvelFileSystemModel::_q_directoryChanged,
            Qt::DirectConnection);
    connect(&gatherer, &NuvelFileInfoGatherer::UpdateFile, this, &NuvelFileSystemModel::_q_fileUpdate,
            Qt::DirectConnection);
    connect(&sortTimer, &QTimer::timeout, this, &NuvelFileSystemModel::_q_performDelayedSort, Qt::QueuedConnection);
}

NuvelFileSystemModel::~NuvelFileSystemModel()
{
    // The worker delivers into the tree: it ends before the tree goes.
    gatherer.StopJobContext();
}

NuvelFileSystemModel::NuvelFileSystemNode* NuvelFileSystemModel::node(const QModelIndex& index) const
{
    // An invalid index stands for the root, so callers get a node for it too and need no test of
    // their own.
    if (!index.isValid())
        return &root;
    return static_cast<NuvelFileSystemNode*>(index.internalPointer());
}

int NuvelFileSystemModel::mapRow(const NuvelFolderNode* folder, int row) const
{
    // Descending order is not stored, only mapped. With 5 names and no unsorted tail, rows 0 to 4
    // are positions 4 to 0. With unsortedFrom at 3, rows 0, 1, 2 are positions 2, 1, 0, while the
    // appended rows 3 and 4 stay in place. The mapping is its own inverse, so it also turns a
    // position into a row.
    if (sortOrder == Qt::AscendingOrder)
        return row;
    const int n = folder->VisibleChildrenCount();
    const int u = folder->unsortedFrom;
    if (u == -1)
        return n - row - 1;
    if (row < u)
        return u - row - 1;
    return row;
}

QModelIndex NuvelFileSystemModel::index(int row, int column, const QModelIndex& parent) const
{
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    NuvelFileSystemNode* p = node(parent);
    if (!p->IsDir())
        return QModelIndex();
    auto* folder = static_cast<NuvelFolderNode*>(p);
    // Row to position, position to name, name to node: the shown list holds names only, so a name
    // whose node has gone ends in an invalid index.
    const QString name = folder->VisibleChildren(mapRow(folder, row));
    NuvelFileSystemNode* child = folder->Child(name);
    if (!child)
        return QModelIndex();
    return createIndex(row, column, child);
}

QModelIndex NuvelFileSystemModel::index(const NuvelFileSystemNode* n) const
{
    if (!n || n == &root || !n->parent || !n->visible)
        return QModelIndex();
    const NuvelFolderNode* folder = n->parent;
    const QString name = n->FileName();
    const int p = folder->VisibleLocation(name);
    // The name may meanwhile belong to another node that replaced this one; a stale node must not
    // be given that node's row.
    if (p < 0 || folder->Child(name) != n)
        return QModelIndex();
    return createIndex(mapRow(folder, p), 0, const_cast<NuvelFileSystemNode*>(n));
}

QModelIndex NuvelFileSystemModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || child.model() != this)
        return QModelIndex();
    NuvelFileSystemNode* n = node(child);
    NuvelFolderNode* folder = n ? n->parent : nullptr;
    // Top-level entries have an invalid parent, because the root has no index of its own.
    if (!folder || folder == &root)
        return QModelIndex();
    NuvelFolderNode* grand = folder->parent;
    if (!grand)
        return QModelIndex();
    const int p = grand->VisibleLocation(folder->FileName());
    if (p < 0)
        return QModelIndex();
    const int row = mapRow(grand, p);
    if (row == -1)
        return QModelIndex();
    // Column 0, by Qt's convention that only the first column has children; rowCount and
    // columnCount follow it too.
    return createIndex(row, 0, folder);
}

int NuvelFileSystemModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    return node(parent)->VisibleChildrenCount();
}

int NuvelFileSystemModel::columnCount(const QModelIndex& parent) const
{
    return parent.column() > 0 ? 0 : int(ColumnCount);
}

// ---- path lookup

NuvelFileSystemModel::NuvelFileSystemNode* NuvelFileSystemModel::node(const QString& path, bool) const
{
    // These paths all mean the root; a leading colon marks a Qt resource path, which is not
    // walked.
    if (path.isEmpty() || path == QLatin1String("/") || path.startsWith(QLatin1Char(':')))
        return &root;
    const QString absolute = path == rootDir.path() ? rootDir.absolutePath() : QDir(path).absolutePath();
    const QStringList parts = absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return &root;

    // Walks down from the root one part at a time: "/home/u" tries "/home", then "/home/u". A part
    // not yet known is looked up on disk and added, so a mere lookup can grow the tree and insert
    // rows. If a part does not exist, or lies below a file, the result is the root.
    NuvelFileSystemNode* current = &root;
    QString accumulated = QStringLiteral("/");
    for (const QString& part : parts) {
        if (!current->IsDir())
            return &root;
        auto* folder = static_cast<NuvelFolderNode*>(current);
        accumulated += part;
        NuvelFileSystemNode* next = nullptr;
        if (folder->Contains(part)) {
            next = folder->Child(part);
        } else {
            // A bare "C:" would mean the current folder of that drive; the slash makes it the
            // drive's root.
            if (accumulated.endsWith(QLatin1Char(':')))
                accumulated += QLatin1Char('/');
            const QFileInfo info(accumulated);
            if (!info.exists())
                return &root;
            next = addNode(folder, info);
            // An entry the filters refuse still becomes a node, so the walk can go on through a
            // hidden folder, but it gets no row.
            if (filtersAcceptsNode(next) && !next->visible)
                addVisibleFiles(folder, QStringList(part));
        }
        if (!accumulated.endsWith(QLatin1Char('/')))
            accumulated += QLatin1Char('/');
        current = next;
    }
    return current;
}

QModelIndex NuvelFileSystemModel::index(const QString& path, int column) const
{
    // The root, and any node without a row, gives an invalid index here. That is also the result
    // for a path that does not exist.
    const QModelIndex i = index(node(path));
    return i.isValid() && column != 0 ? i.sibling(i.row(), column) : i;
}

QString NuvelFileSystemModel::filePath(const QModelIndex& index) const
{
    if (!index.isValid())
        return QStringLiteral("/");
    return node(index)->FilePath();
}

bool NuvelFileSystemModel::isDir(const QModelIndex& index) const
{
    return !index.isValid() || node(index)->IsDir();
}

QString NuvelFileSystemModel::type(const QModelIndex& index) const
{
    return index.isValid() ? node(index)->type() : QString();
}

QIcon NuvelFileSystemModel::icon(const QModelIndex& index) const
{
    return node(index)->icon();
}

QFile::Permissions NuvelFileSystemModel::permissions(const QModelIndex& index) const
{
    QFile::Permissions p = node(index)->info->permissions();
    // Only the answer is masked; the record keeps the real rights. Code that reads the record
    // directly, as flags does, has to test readOnly itself.
    if (readOnly)
        p &= ~(QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther);
    return p;
}

// ---- listing

void NuvelFileSystemModel::fetchMore(const QModelIndex& parent)
{
    if (!rootPathSet)
        return;
    NuvelFileSystemNode* n = node(parent);
    if (!n->IsDir())
        return;
    auto* folder = static_cast<NuvelFolderNode*>(n);
    if (folder->listed)
        return;
    // Marked before the request, so that a view asking again while the listing is under way does
    // not queue it twice.
    folder->listed = true;
    gatherer.list(filePath(parent));
}

bool NuvelFileSystemModel::canFetchMore(const QModelIndex& parent) const
{
    const NuvelFileSystemNode* n = node(parent);
    return n->IsDir() && !static_cast<const NuvelFolderNode*>(n)->listed;
}

QModelIndex NuvelFileSystemModel::setRootPath(const QString& path)
{
    rootPathSet = true;
    // The same path again lists nothing and emits nothing. A folder that does not exist leaves the
    // old root in place, and its index is returned.
    if (rootDir.path() == path)
        return index(rootDir.path());
    if (!path.isEmpty() && !QDir(path).exists())
        return index(rootDir.path());

    const QString old = rootDir.path();
    // The old folder is no longer watched, so its contents may go out of date. Clearing listed
    // makes fetchMore list and watch it again when the user comes back.
    if (!old.isEmpty() && old != QLatin1String(".")) {
        gatherer.removePath(old);
        NuvelFileSystemNode* oldNode = node(old);
        if (oldNode->IsDir())
            static_cast<NuvelFolderNode*>(oldNode)->listed = false;
    }

    QModelIndex newIndex;
    if (path.isEmpty()) {
        rootDir = QDir();
        rootDir.setPath(QString());
    } else {
        rootDir = QDir(path);
        newIndex = index(path);
    }

    // The folders from the top down to the shown one: for "/home/u" the chain is home, u. The root
    // itself is not in it, as it has no valid index. _q_directoryChanged uses the chain to protect
    // the way down.
    rootChain.clear();
    for (QModelIndex i = newIndex; i.isValid(); i = i.parent()) {
        NuvelFileSystemNode* n = node(i);
        if (n->IsDir())
            rootChain.prepend(static_cast<NuvelFolderNode*>(n));
    }

    fetchMore(newIndex);
    emit rootPathChanged(path);
    forceSort = true;
    delayedSort();
    return newIndex;
}

NuvelFileSystemModel::NuvelFileSystemNode* NuvelFileSystemModel::addNode(NuvelFolderNode* folder,
                                                                      const QFileInfo& info) const
{
    // getInfo also queues the reading of a file's image properties, so every new file node causes
    // one image job.
    const PFileExtInfo record = gatherer.getInfo(info);
    std::unique_ptr<NuvelFileSystemNode> made;
    if (info.isDir())
        made = std::make_unique<NuvelFolderNode>(folder, record);
    else
        made = std::make_unique<NuvelFileNode>(folder, record);
    NuvelFileSystemNode* n = made.get();
    // nodes_ owns the node; the folder and the model's indexes hold plain pointers. No name is
    // added to shownNames, so the node has no row yet.
    nodes_.push_back(std::move(made));
    folder->AddChildNode(n, n->FileName());
    return n;
}

bool NuvelFileSystemModel::isShown(const NuvelFolderNode* folder) const
{
    // A folder without a valid index must not announce row changes: an invalid parent would tell
    // the views that the rows belong to the root.
    return folder == &root || index(folder).isValid();
}

void NuvelFileSystemModel::addVisibleFiles(NuvelFolderNode* folder, const QStringList& names) const
{
    auto* self = const_cast<NuvelFileSystemModel*>(this);
    const bool shown = isShown(folder);
    const int n = folder->VisibleChildrenCount();
    // The new rows are announced at the end, so the names have to land there in either sort order.
    // The list of names must not be empty, or the last row would lie before the first.
    if (shown)
        self->beginInsertRows(index(folder), n, n + names.size() - 1);
    // Marks where the unsorted tail begins; later additions keep the mark. In descending order
    // with 3 names, a fourth then stays at row 3 as announced, where without the mark it would map
    // to row 0 and shift the others.
    if (folder->unsortedFrom == -1)
        folder->unsortedFrom = n;
    for (const QString& name : names) {
        folder->appendShownName(name);
        if (NuvelFileSystemNode* child = folder->Child(name))
            child->visible = true;
    }
    if (shown)
        self->endInsertRows();
}

void NuvelFileSystemModel::removeNode(NuvelFolderNode* folder, const QString& name)
{
    const int p = folder->VisibleLocation(name);
    bool begun = false;
    if (p >= 0 && isShown(folder)) {
        // The row is worked out before anything changes, since mapRow depends on the number of
        // names and on unsortedFrom.
        const int row = mapRow(folder, p);
        beginRemoveRows(index(folder), row, row);
        begun = true;
    }
    // The node leaves the tree; indexes that still point to it go invalid.
    if (NuvelFileSystemNode* child = folder->Child(name))
        child->visible = false;
    folder->RemoveChildNode(name);
    if (p >= 0 && p < folder->VisibleChildrenCount()) {
        folder->removeShownName(p);
        // Keep the appended part of the list pointing at the same names.
        if (folder->unsortedFrom > p)
            --folder->unsortedFrom;
        // Of a, b, c, d with the tail starting at 3, removing b moves the mark to 2. Removing d
        // instead leaves no tail, and the mark goes back to -1.
        if (folder->unsortedFrom >= folder->VisibleChildrenCount())
            folder->unsortedFrom = -1;
    }
    if (begun)
        endRemoveRows();
}

void NuvelFileSystemModel::_q_directoryChanged(const QString& directory, const QFileInfoList& entries)
{
    if (directory.trimmed().isEmpty())
        return;
    NuvelFileSystemNode* n = node(directory);
    if (!n->IsDir())
        return;
    auto* folder = static_cast<NuvelFolderNode*>(n);

    // Starts with every known name and strikes out those the listing contains; what remains has
    // gone from the disk.
    QSet<QString> stale;
    stale.reserve(int(folder->children.size()));
    for (const auto& pair : folder->children)
        stale.insert(pair.first);

    for (const QFileInfo& entry : entries) {
        QString name = LastSection(entry.absoluteFilePath());
        if (name.isEmpty() && entry.isRoot())
            name = QStringLiteral("/");
        // A child already known keeps its node, so indexes that point to it stay good. A new one
        // gets a node but no row yet; the sort requested at the end follows.
        if (folder->Contains(name))
            stale.remove(name);
        else
            addNode(folder, entry);
    }

    if (!stale.isEmpty()) {
        // The child on the way down to the shown folder stays.
        QString keep;
        // With the chain home, u and a listing of home, u is kept even if the listing lacks it.
        // Removing it would cut the shown folder off from the tree.
        const int at = rootChain.indexOf(folder);
        if (at >= 0 && at + 1 < rootChain.size()) {
            for (const auto& pair : folder->children)
                if (pair.second == rootChain.at(at + 1))
                    keep = pair.first;
        }
        // The names are collected first because removeNode erases from children, which would upset
        // a loop running over it.
        QStringList names;
        for (const auto& pair : folder->children)
            if (stale.contains(pair.first))
                names.append(pair.first);
        const Qt::CaseSensitivity cs = folder->caseSensitive() ? Qt::CaseSensitive : Qt::CaseInsensitive;
        for (const QString& name : names) {
            if (!keep.isEmpty() && QString::compare(name, keep, cs) == 0)
                continue;
            removeNode(folder, name);
        }
    }
    forceSort = true;
    delayedSort();
}

// ---- filters

bool NuvelFileSystemModel::filtersAcceptsNode(const NuvelFileSystemNode* n) const
{
    const QDir::Filters f = filters;
    const QDir::Filters permissionBits = f & (QDir::Readable | QDir::Writable | QDir::Executable);
    const QFile::Permissions p = n->info->permissions();
    // Naming none or all three of the rights means no restriction. Otherwise each right the user
    // has must be named: with Readable alone, a file that the user may also write is refused.
    if (permissionBits && permissionBits != (QDir::Readable | QDir::Writable | QDir::Executable)) {
        if ((p & QFile::ReadUser) && !(f & QDir::Readable))
            return false;
        if ((p & QFile::WriteUser) && !(f & QDir::Writable))
            return false;
        if ((p & QFile::ExeUser) && !(f & QDir::Executable))
            return false;
    }
    const QString name = n->FileName();
    const bool dotOrDotDot = name == QLatin1String(".") || name == QLatin1String("..");
    if (!dotOrDotDot && n->info->isHidden() && !(f & QDir::Hidden))
        return false;
    if (n->info->isSystem() && !(f & QDir::System))
        return false;
    if (n->IsDir() && !(f & (QDir::Dirs | QDir::AllDirs)))
        return false;
    if (n->info->isFile() && !(f & QDir::Files))
        return false;
    if (n->info->isSymLink() && (f & QDir::NoSymLinks))
        return false;
    if (dotOrDotDot && (f & QDir::NoDotAndDotDot))
        return false;
    // When name filters only disable, a file that does not match is still accepted here, and flags
    // greys it out.
    return nameFilterDisables_ || passNameFilters(n);
}

bool NuvelFileSystemModel::passNameFilters(const NuvelFileSystemNode* n) const
{
    if (nameFilters_.isEmpty())
        return true;
    // AllDirs exempts folders from the patterns; with Dirs alone they have to match like files.
    if (n->IsDir() && (filters & QDir::AllDirs))
        return true;
    const QString name = n->FileName();
    for (const QRegExp& re : nameFilters_)
        if (re.exactMatch(name))
            return true;
    return false;
}

void NuvelFileSystemModel::rebuildNameFilters(const QStringList& patterns)
{
    // Letter case is fixed when the expressions are built, so setFilter has to rebuild them after
    // a change.
    const Qt::CaseSensitivity cs = (filters & QDir::CaseSensitive) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    nameFilters_.clear();
    for (const QString& pattern : patterns)
        nameFilters_.append(QRegExp(pattern, cs, QRegExp::Wildcard));
}

void NuvelFileSystemModel::setNameFilters(const QStringList& patterns)
{
    rebuildNameFilters(patterns);
    forceSort = true;
    delayedSort();
}

QStringList NuvelFileSystemModel::nameFilters() const
{
    QStringList out;
    for (const QRegExp& re : nameFilters_)
        out.append(re.pattern());
    return out;
}

void NuvelFileSystemModel::setFilter(QDir::Filters f)
{
    if (f == filters)
        return;
    filters = f;
    // nameFilters returns a new list, so the patterns survive the clearing of nameFilters_ inside
    // the rebuild.
    rebuildNameFilters(nameFilters());
    forceSort = true;
    delayedSort();
}

void NuvelFileSystemModel::setNameFilterDisables(bool disables)
{
    if (disables == nameFilterDisables_)
        return;
    nameFilterDisables_ = disables;
    forceSort = true;
    delayedSort();
}

void NuvelFileSystemModel::delayedSort()
{
    // A zero timer fires once control is back in the event loop, so several changes made in a row,
    // such as new filters and a new root, end in one sort.
    if (!sortTimer.isActive())
        sortTimer.start(0);
}

void NuvelFileSystemModel::_q_performDelayedSort()
{
    sort(sortColumn, sortOrder);
}

// ---- data

QString NuvelFileSystemModel::name(const QModelIndex& index) const
{
    return node(index)->info->displayName();
}

QString NuvelFileSystemModel::size(const QModelIndex& index) const
{
    if (!index.isValid())
        return QString();
    const NuvelFileSystemNode* n = node(index);
    if (n->IsDir())
        return QStringLiteral("--");
    const qint64 s = n->size();
    const qint64 kb = 1024;
    const qint64 mb = kb * 1024;
    const qint64 gb = mb * 1024;
    const qint64 tb = gb * 1024;
    // Whole numbers without group separators: "1023 KB".
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    // The largest unit that fits is used, with more decimals the larger it is: 1023 gives "1023
    // bytes", 1536 gives "1 KB" because the division drops the rest, and 1572864 gives 1.5 MB with
    // the locale's decimal sign.
    if (s >= tb)
        return QCoreApplication::translate("QFileSystemModel", "%1 TB").arg(locale.toString(double(s) / tb, 'f', 3));
    if (s >= gb)
        return QCoreApplication::translate("QFileSystemModel", "%1 GB").arg(locale.toString(double(s) / gb, 'f', 2));
    if (s >= mb)
        return QCoreApplication::translate("QFileSystemModel", "%1 MB").arg(locale.toString(double(s) / mb, 'f', 1));
    if (s >= kb)
        return QCoreApplication::translate("QFileSystemModel", "%1 KB").arg(locale.toString(s / kb));
    return QCoreApplication::translate("QFileSystemModel", "%1 bytes").arg(locale.toString(s));
}

QString NuvelFileSystemModel::time(const QModelIndex& index) const
{
    if (!index.isValid())
        return QString();
    return QLocale::system().toString(node(index)->lastModified(), QLocale::ShortFormat);
}

QString NuvelFileSystemModel::imageSize(const QModelIndex& index) const
{
    if (!index.isValid())
        return QString();
    const PImageInfoStruct info = node(index)->ImageInfo();
    // The third number is the bits per pixel: 800 by 600 with 3 samples of 8 bits reads "800 x 600
    // x 24".
    return QStringLiteral("%1 x %2 x %3")
        .arg(info->width)
        .arg(info->height)
        .arg(info->bitsPerSample * info->samplesPerPixel);
}

QVariant NuvelFileSystemModel::RootNodeData(int role) const
{
    if (role == Qt::DisplayRole)
        return root.info->displayName();
    if (role == Qt::DecorationRole)
        return iconProvider()->icon(QFileIconProvider::Drive);
    return QVariant();
}

QVariant NuvelFileSystemModel::data(const QModelIndex& index, int role) const
{
    if (index.isValid() && index.model() != this)
        return QVariant();
    // The root has no index, so an invalid one is answered with the root's name and a drive icon.
    if (!index.isValid())
        return RootNodeData(role);
    const NuvelFileSystemNode* n = node(index);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        switch (index.column()) {
        case NameColumn:
            return name(index);
        case SizeColumn:
            return size(index);
        case KindColumn:
            return n->type();
        case DateColumn:
            return time(index);
        case ImageColumn:
            return n->IsDir() ? QVariant() : QVariant(imageSize(index));
        default:
            return QVariant();
        }
    case Qt::DecorationRole:
        if (index.column() == NameColumn) {
            QIcon i = n->icon();
            // The icon was taken when the record was made and may be null; a generic folder or
            // file icon then stands in.
            if (i.isNull())
                i = iconProvider()->icon(n->IsDir() ? QFileIconProvider::Folder : QFileIconProvider::File);
            return i;
        }
        return QVariant();
    case Qt::TextAlignmentRole:
        if (index.column() == SizeColumn)
            return int(Qt::AlignRight);
        return QVariant();
    case FilePathRole:
        return filePath(index);
    case FileNameRole:
        return name(index);
    case FilePermissionsRole:
        return int(permissions(index));
    case DisplayPathRole:
        return GetDisplayPath(filePath(index));
    case RelativePathRole:
        return GetRelativePath(rootDir.path(), filePath(index));
    default:
        return QVariant();
    }
}

QVariant NuvelFileSystemModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    switch (role) {
    case Qt::DecorationRole:
        return QIcon();
    case Qt::TextAlignmentRole:
        return int(Qt::AlignLeft);
    case Qt::FontRole:
        // The heading of the sorted column gets a heavier font; the others keep the view's own.
        if (section == sortColumn) {
            QFont font;
            font.setWeight(75);
            return font;
        }
        return QVariant();
    case Qt::DisplayRole:
        if (orientation != Qt::Horizontal)
            return QVariant();
        switch (section) {
        case NameColumn:
            return tr("Name");
        case SizeColumn:
            return tr("Size");
        case KindColumn:
            return tr("Kind", "Match OS X Finder");
        case DateColumn:
            return tr("Date Modified");
        case ImageColumn:
            return tr("Image Properties");
        default:
            return QVariant();
        }
    default:
        return QVariant();
    }
}

Qt::ItemFlags NuvelFileSystemModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractItemModel::flags(index);
    if (!index.isValid())
        return f;
    const NuvelFileSystemNode* n = node(index);
    // Greyed out entries also lose dragging, editing and dropping, because the method returns
    // before those flags are added.
    if (nameFilterDisables_ && !passNameFilters(n))
        return f & ~Qt::ItemIsEnabled;
    if (index.column() == NameColumn)
        f |= Qt::ItemIsDragEnabled;
    // Renaming and dropping need the user's write right on the entry itself, and dropping needs a
    // folder as well. The right comes from the record, hence the separate test of readOnly.
    if (!readOnly && index.column() == NameColumn && (n->info->permissions() & QFile::WriteUser)) {
        f |= Qt::ItemIsEditable;
        if (n->IsDir())
            f |= Qt::ItemIsDropEnabled;
    }
    return f;
}

// ---- late information

void NuvelFileSystemModel::OnGetIndex(const QModelIndex& index)
{
    // Brings forward the reading of this file's image properties; the answer comes back through
    // _q_fileUpdate.
    gatherer.MoveToBegin(filePath(index));
}

void NuvelFileSystemModel::OnUpdateThumbnail(QString path)
{
    emit UpdateThumbIndex(index(path, 0));
}

void NuvelFileSystemModel::_q_fileUpdate(QString path)
{
    // Only the image column is reported, as nothing else has changed. The gatherer copies the
    // values into a record it still holds before it emits, so a view that reads the cell now gets
    // them.
    emit UpdateIndex(index(path, ImageColumn));
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
