#pragma once

// Completion of the file-name field: a flat list of the shown folder's rows
// of the file system model, and a completer that matches the whole typed
// text against each entry's path relative to the shown folder.

#include <QAbstractItemModel>
#include <QCompleter>
#include <QPersistentModelIndex>

namespace Nuvel {
namespace Document {
namespace FileFormat {

class NuvelFileSystemModel;

// The rows of the file system model under its root path, in its current
// order. Emits no change signals: the completer sees new rows when it next
// asks.
class CompleterModel : public QAbstractItemModel {
    Q_OBJECT
public:
    CompleterModel(QObject* parent, NuvelFileSystemModel* model);

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    QString RootPath() const { return rootPath; }
    QModelIndex RootIndex() const { return rootIndex; }

private slots:
    void OnRootPathChanged(const QString& path);

private:
    NuvelFileSystemModel* model;
    QPersistentModelIndex rootIndex;
    QString rootPath;
};

// Completes whole names relative to the shown folder (the model's
// relative-path role).
class NuvelCompleter : public QCompleter {
    Q_OBJECT
public:
    NuvelCompleter(QAbstractItemModel* model, QObject* parent);

    QString pathFromIndex(const QModelIndex& index) const override;
    QStringList splitPath(const QString& path) const override;
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
