#pragma once
// The texture library as the browser shows it: the archive reader of the
// canvas stage (Nuvel::Surface::cArchive) with a folder tree model, a list
// model of one folder's images, the grid's thumbnail delegate and the
// tree's folder style. GUI thread only (the reader and the list model share
// one file position).
//
// Folder nodes of the tree model (column 0):
//   Qt::DisplayRole     the folder's name translated in context "ZipLibrary"
//   Qt::ToolTipRole     the folder's path as stored in the archive
//   Qt::UserRole        index of the folder's item list
//   Qt::UserRole + 1    the folder's own untranslated name (the sort role)
// Items of the list model:
//   Qt::DecorationRole  the member's thumbnail (QImage, at most 100 pixels)
//   Qt::UserRole        the member's path as stored ("Not available" when
//                       its header cannot be read)
//   Qt::UserRole + 1    the member decoded at full size (QImage)
// Nothing is cached: each request extracts and decodes the member again; a
// member that cannot be decoded gives an empty variant and a critical log
// line.

#include "effect/surface/ZipArchive.h"

#include <QAbstractListModel>
#include <QImage>
#include <QPersistentModelIndex>

#include <memory>

class QStandardItemModel;

namespace Nuvel {
namespace Document {
namespace FileFormat {
class FileFormatManager;
}
}
namespace ZipViewer {

class cListDelegate;
class cTreeStyle;

constexpr int kListRole = Qt::UserRole;        // tree: item list index; list: member path
constexpr int kNameRole = Qt::UserRole + 1;    // tree: folder name; list: full-size image

class cListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    // `archive` is not owned and must outlive the model.
    cListModel(Surface::cArchive const* archive, QObject* parent = nullptr);
    ~cListModel() override;

    // Makes `folder` (a tree model node) the current folder. False for an
    // invalid index; `changed` (may be null) tells whether it differs from
    // the current one.
    bool setList(QModelIndex const& folder, bool* changed);
    QModelIndex currentFolder() const { return m_folder; }

    int rowCount(QModelIndex const& parent = QModelIndex()) const override;
    QVariant data(QModelIndex const& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Extracts and decodes one member: a thumbnail of at most 100 pixels, or
    // the full image. False when the member cannot be had.
    bool loadItem(qint64 offset, int type, bool thumb, QImage* image) const;
    bool loadFName(qint64 offset, QString& name) const;

private:
    Surface::s_item const* itemAt(int row) const;

    Surface::cArchive const* m_archive;
    // Decodes the thumbnails; made once with the model.
    std::unique_ptr<Document::FileFormat::FileFormatManager> m_manager;
    int m_list = -1;
    QPersistentModelIndex m_folder;
};

// The browser's archive: the reader plus its models and view objects,
// created by readDir and deleted by freeDir (detach the views first).
class cArchive
{
public:
    cArchive();
    ~cArchive();
    cArchive(cArchive const&) = delete;
    cArchive& operator=(cArchive const&) = delete;

    bool open(QString const& path);
    // Reads the directory and builds the tree model, the list model, the
    // delegate and the tree style. False (no models) on a damaged archive.
    bool readDir();
    void close();
    void freeDir();

    // The folder node holding a member path (all components but the last),
    // or named by a folder path; a component no child matches is skipped.
    // Invalid for the root, an empty path or no tree.
    QModelIndex getTreeIndexByName(QString const& memberPath) const;
    QModelIndex getTreeIndexByPath(QString const& folderPath) const;
    // The list model's index of the member in `folder` whose stored path is
    // `memberPath`; makes `folder` the list model's current folder. Invalid
    // when not found.
    QModelIndex getListIndexByName(QModelIndex const& folder, QString const& memberPath) const;

    // A member by its stored path, decoded by the canvas stage's reader
    // (the same pixels as the run without a window); false for a member at
    // the root or one that cannot be decoded.
    bool loadImage(QString const& memberPath, QImage& image) const;
    bool loadThumb(QString const& memberPath, QImage& image) const;

    Surface::cArchive const& reader() const { return m_reader; }
    QStandardItemModel* tree_model() const { return m_treeModel; }
    cListModel* list_model() const { return m_listModel; }
    cTreeStyle* tree_style() const { return m_treeStyle; }
    cListDelegate* list_delegate() const { return m_listDelegate; }

private:
    QModelIndex walk(QStringList const& parts, int count) const;

    Surface::cArchive m_reader;
    QStandardItemModel* m_treeModel = nullptr;
    cListModel* m_listModel = nullptr;
    cTreeStyle* m_treeStyle = nullptr;
    cListDelegate* m_listDelegate = nullptr;
};

} // namespace ZipViewer
} // namespace Nuvel
