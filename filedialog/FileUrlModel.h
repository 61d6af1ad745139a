#pragma once

// The model of the dialog's places: a list of folder URLs whose names and
// icons come from the dialog's file system model and follow it when folders
// change. The side bar shows it with folder names; the look-in box shows it
// in full-path mode.

#include <QAbstractItemModel>
#include <QList>
#include <QPersistentModelIndex>
#include <QStandardItemModel>
#include <QUrl>

#include <memory>
#include <utility>

class QDragEnterEvent;
class QMimeData;

namespace Nuvel {
namespace Document {
namespace FileFormat {

// What the places use of a file system model besides its items: the index of
// a path, whether an index is a folder (an invalid index is the top of the
// tree, a folder) and what the top of the tree shows (display and decoration
// roles).
class PlacesFileModel {
public:
    virtual ~PlacesFileModel() = default;
    virtual QAbstractItemModel* itemModel() const = 0;
    virtual QModelIndex index(const QString& path) const = 0;
    virtual bool isDir(const QModelIndex& index) const = 0;
    virtual QVariant rootNodeData(int role) const = 0;
};

// PlacesFileModel over any model with index(QString), isDir(QModelIndex) and
// RootNodeData(int), the dialog's file system model among them.
template <class Model>
class PlacesFileModelOf : public PlacesFileModel {
public:
    explicit PlacesFileModelOf(Model* model) : model_(model) {}
    QAbstractItemModel* itemModel() const override { return model_; }
    QModelIndex index(const QString& path) const override { return model_->index(path); }
    bool isDir(const QModelIndex& index) const override { return model_->isDir(index); }
    QVariant rootNodeData(int role) const override { return model_->RootNodeData(role); }

private:
    Model* model_;
};

class FileUrlModel : public QStandardItemModel {
    Q_OBJECT
public:
    // The role that holds a row's QUrl.
    enum Roles { UrlRole = Qt::UserRole + 1 };
    // Roles of the file system model that the rows are filled from.
    enum FileModelRoles { FilePathRole = Qt::UserRole + 1, DisplayPathRole = Qt::UserRole + 4 };

    explicit FileUrlModel(QObject* parent = nullptr);
    ~FileUrlModel() override;

    // Follows `model` (not owned); nothing happens when it is the current
    // one. Drops the places.
    template <class Model>
    void setFileSystemModel(Model* model)
    {
        if (fileSystemModel && fileSystemModel->itemModel() == model)
            return;
        setFileSystemModel(std::unique_ptr<PlacesFileModel>(new PlacesFileModelOf<Model>(model)));
    }
    void setFileSystemModel(std::unique_ptr<PlacesFileModel> model);

    // Replaces the places by `list` (folders only, each once, in list order).
    void setUrls(const QList<QUrl>& list);
    // Inserts the folders of `list` at `row` (-1: at the end), in list order.
    // With `move`, a URL already listed moves there instead of being doubled.
    // Invalid URLs, URLs of other schemes than "file" and URLs that are no
    // folders of the file system model are left out.
    void addUrls(const QList<QUrl>& list, int row = -1, bool move = true);
    // The URL of every row, in row order.
    QList<QUrl> urls() const;

    // A QUrl value refreshes the row from the file system model; any other
    // value is stored as given.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    // True when the drag offers a URL list whose local paths are all folders
    // (a path the file system model does not find counts as one).
    bool canDrop(QDragEnterEvent* event);
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // False for the side bar (names, the full path as tool tip); true for the
    // look-in box (display paths).
    bool showFullPath = false;

private slots:
    // From the file system model: refresh the places among the changed items.
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    // From the file system model: look every place up again.
    void layoutChanged();

private:
    void setUrl(const QModelIndex& index, const QUrl& url, const QModelIndex& dirIndex);
    // Refreshes every row whose URL is the local file `path`.
    void changed(const QString& path);

    std::unique_ptr<PlacesFileModel> fileSystemModel;
    QList<std::pair<QPersistentModelIndex, QString>> watching;
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
