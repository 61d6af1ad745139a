#pragma once

// The file dialog's item model: a tree of nodes that mirrors the file system
// from "/" and grows as folders are visited. Nothing is read on the GUI
// thread: folder listings, icons, kind texts and permissions come from the
// gatherer's worker, image properties arrive later file by file.
//
// Five columns (name, size, kind, date modified, image properties) and the
// extra roles below. Only the shown folder (the root path) is sorted; a
// folder's shown names are kept in ascending order of the last sort followed
// by the names appended since, and a descending order maps rows backwards.
// GUI thread only.

#include "filedialog/FileInfoGatherer.h"
#include "filedialog/Trash.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QHash>
#include <QRegExp>
#include <QTimer>

#include <memory>
#include <utility>
#include <vector>

class QMimeData;

namespace Nuvel {
namespace Document {
namespace FileFormat {

// Paths are used as given (not normalised).
QString CleanPath(const QString& path);
// QCoreApplication::translate, for Qt's own catalogues ("QFileDialog").
QString qt_translate(const char* context, const char* text, const char* comment = nullptr);

// Whether `name` denotes the same entry as `other` in a folder of the given
// case sensitivity: equal names, ignoring letter case only where the file
// system does (IMG_01.JPG and IMG_01.jpg are two entries on a disk that
// tells them apart).
bool EqualFiles(const QString& name, const QString& other, bool caseSensitive);

class NuvelFileSystemModel : public QAbstractItemModel {
    Q_OBJECT
public:
    // The first five user roles (the dialog's completer completes on the
    // relative path).
    enum Roles {
        FilePathRole = Qt::UserRole + 1,
        FileNameRole = Qt::UserRole + 2,
        FilePermissionsRole = Qt::UserRole + 3,
        DisplayPathRole = Qt::UserRole + 4,
        RelativePathRole = Qt::UserRole + 5
    };
    enum Columns { NameColumn = 0, SizeColumn, KindColumn, DateColumn, ImageColumn, ColumnCount };

    class NuvelFolderNode;

    class NuvelFileSystemNode {
    public:
        NuvelFileSystemNode(NuvelFolderNode* parent, const PFileExtInfo& info) : parent(parent), info(info) {}
        virtual ~NuvelFileSystemNode() = default;

        virtual bool IsDir() const { return false; }
        virtual int NumChildren() const { return 0; }
        virtual NuvelFileSystemNode* Child(const QString&) const { return nullptr; }
        virtual QString VisibleChildren(int) const { return QString(); }
        virtual int VisibleChildrenCount() const { return 0; }
        virtual int VisibleLocation(const QString&) const { return 0; }
        virtual bool Contains(const QString&) const { return false; }
        virtual PImageInfoStruct ImageInfo() const { return PImageInfoStruct(); }
        virtual QIcon icon() const { return info->icon(); }
        virtual qint64 size() const { return 0; }
        virtual QString type() const { return info->type(); }
        virtual QDateTime lastModified() const { return info->lastModified(); }

        QString FilePath() const;
        QString FileName() const;

        NuvelFolderNode* parent;
        bool visible = false;
        PFileExtInfo info;
    };

    class NuvelFileNode : public NuvelFileSystemNode {
    public:
        using NuvelFileSystemNode::NuvelFileSystemNode;
        PImageInfoStruct ImageInfo() const override { return info->imageInfo(); }
        qint64 size() const override { return info->size(); }
    };

    class NuvelFolderNode : public NuvelFileSystemNode {
    public:
        using NuvelFileSystemNode::NuvelFileSystemNode;

        bool IsDir() const override { return true; }
        int NumChildren() const override { return int(children.size()); }
        NuvelFileSystemNode* Child(const QString& name) const override;
        QString VisibleChildren(int i) const override;
        int VisibleChildrenCount() const override { return shownNames.size(); }
        int VisibleLocation(const QString& name) const override;
        bool Contains(const QString& name) const override { return Child(name) != nullptr; }

        void AddChildNode(NuvelFileSystemNode* node, const QString& name);
        void RemoveChildNode(const QString& name);
        // Renames the pair matching `oldName` in place (its position is kept).
        bool RenameChild(const QString& oldName, const QString& newName);
        bool caseSensitive() const { return info->isCaseSensitive(); }

        // Shown names change only through these, which keep the lookup
        // table of positions in step.
        void setShownNames(const QStringList& names);
        void appendShownName(const QString& name);
        void insertShownName(int pos, const QString& name);
        void removeShownName(int pos);
        const QStringList& shown() const { return shownNames; }

        // (name, node) in the order they were added.
        std::vector<std::pair<QString, NuvelFileSystemNode*>> children;
        bool listed = false;
        int unsortedFrom = -1;

    private:
        QString key(const QString& name) const;
        int pairIndex(const QString& name) const;

        QStringList shownNames;
        // The matching key of each pair's name; names that EqualFiles
        // matches share one key.
        QHash<QString, NuvelFileSystemNode*> byKey_;
        mutable QHash<QString, int> shownPos_;
        mutable bool shownPosValid_ = false;
    };

    explicit NuvelFileSystemModel(QObject* parent = nullptr);
    ~NuvelFileSystemModel() override;

    // ---- item model
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    void fetchMore(const QModelIndex& parent) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // ---- file operations
    // Renames the item (column 0, edit role, editable items only). Refuses
    // an empty name, one with a "/" and a name that exists in the folder.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    // A new folder in `parent`, shown at once after the sorted entries. An
    // invalid parent comes back unchanged; a failure gives an invalid index.
    QModelIndex mkdir(const QModelIndex& parent, const QString& name);
    // Removes an empty folder.
    bool rmdir(const QModelIndex& index) const;
    // Moves the item to the trash of its volume (Trash.h; never deletes
    // through a link); the folder watcher's next listing removes the node.
    bool remove(const QModelIndex& index) const;
    // The same with what happened (where it went, or why it stayed and
    // whether its volume has no trash).
    TrashOutcome trash(const QModelIndex& index) const;
    // Deletes the item for good (Trash.h, DeleteForGood).
    bool removeForGood(const QModelIndex& index, QString* error) const;

    // ---- paths
    QModelIndex setRootPath(const QString& path);
    QString rootPath() const { return rootDir.path(); }
    QDir rootDirectory() const { return rootDir; }
    QModelIndex index(const QString& path, int column = 0) const;
    QString filePath(const QModelIndex& index) const;
    bool isDir(const QModelIndex& index) const;
    QString type(const QModelIndex& index) const;
    QIcon icon(const QModelIndex& index) const;
    QFile::Permissions permissions(const QModelIndex& index) const;
    QString name(const QModelIndex& index) const;
    QString size(const QModelIndex& index) const;
    QString time(const QModelIndex& index) const;
    QString imageSize(const QModelIndex& index) const;
    QVariant RootNodeData(int role) const;

    void setIconProvider(QFileIconProvider* provider) { gatherer.setIconProvider(provider); }
    QFileIconProvider* iconProvider() const { return gatherer.iconProvider(); }
    void setResolveSymlinks(bool) {}
    bool resolveSymlinks() const { return false; }

    // ---- filters
    void setFilter(QDir::Filters filters);
    QDir::Filters filter() const { return filters; }
    void setNameFilters(const QStringList& patterns);
    QStringList nameFilters() const;
    void setNameFilterDisables(bool disables);
    bool nameFilterDisables() const { return nameFilterDisables_; }
    void setReadOnly(bool on) { readOnly = on; }
    bool isReadOnly() const { return readOnly; }

    // ---- for the dialog and tests
    NuvelFileInfoGatherer& Gatherer() { return gatherer; }
    int SortColumn() const { return sortColumn; }
    Qt::SortOrder SortOrder() const { return sortOrder; }
    bool RootPathSet() const { return rootPathSet; }
    NuvelFileSystemNode* node(const QModelIndex& index) const;
    NuvelFileSystemNode* node(const QString& path, bool fetch = false) const;

public slots:
    void OnGetIndex(const QModelIndex& index);
    void OnUpdateThumbnail(QString path);

signals:
    void rootPathChanged(const QString& newPath);
    void fileRenamed(const QString& path, const QString& oldName, const QString& newName);
    void UpdateIndex(const QModelIndex& index);
    void UpdateThumbIndex(const QModelIndex& index);

private slots:
    void _q_directoryChanged(const QString& directory, const QFileInfoList& entries);
    void _q_fileUpdate(QString path);
    void _q_performDelayedSort();

private:
    friend class NuvelFileSystemModelSorter;

    QModelIndex index(const NuvelFileSystemNode* node) const;
    int mapRow(const NuvelFolderNode* folder, int row) const;
    bool isShown(const NuvelFolderNode* folder) const;
    NuvelFileSystemNode* addNode(NuvelFolderNode* folder, const QFileInfo& info) const;
    void addVisibleFiles(NuvelFolderNode* folder, const QStringList& names) const;
    void removeNode(NuvelFolderNode* folder, const QString& name);
    bool filtersAcceptsNode(const NuvelFileSystemNode* node) const;
    bool passNameFilters(const NuvelFileSystemNode* node) const;
    void sortChildren(int column, const QModelIndex& parent);
    void delayedSort();
    void rebuildNameFilters(const QStringList& patterns);

    mutable NuvelFileInfoGatherer gatherer;
    mutable NuvelFolderNode root;
    // Every node made; released with the model.
    mutable std::vector<std::unique_ptr<NuvelFileSystemNode>> nodes_;
    int sortColumn = 0;
    Qt::SortOrder sortOrder = Qt::AscendingOrder;
    QDir rootDir;
    bool rootPathSet = false;
    bool forceSort = true;
    QTimer sortTimer;
    QDir::Filters filters = QDir::AllEntries | QDir::AllDirs | QDir::NoDotAndDotDot;
    bool nameFilterDisables_ = true;
    QList<QRegExp> nameFilters_;
    bool readOnly = true;
    QList<NuvelFolderNode*> rootChain;
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
