#pragma once
// The texture library browser: the library's folder tree above a wrapping
// grid of the current folder's thumbnails, with a tool row that loads the
// user's own texture file or returns to the parameter panel. The browser
// only reports: frameSelected(index, code) with
//   1  return to the parameter panel (invalid index),
//   2  load a texture from a file of the user's choice (invalid index),
//   3  use the texture of the activated grid item (the item).
// Member names crossing this interface are the archive's stored paths
// ("3-Surface/001.jpg"); folder names are folder paths ("3-Surface").
// GUI thread only.

#include "app/ZipModels.h"

#include <QWidget>

class Ui_ZipViewUiClass;

namespace Nuvel {
namespace GUI {

class ZipViewUi : public QWidget
{
    Q_OBJECT
public:
    explicit ZipViewUi(QWidget* parent = nullptr);
    ~ZipViewUi() override;

    void showTreeView(bool show);
    // Opens and reads the archive and attaches its models to the views;
    // false (views left as they were) when either step fails.
    bool openArchive(QString const& path);
    // Shows `folder` and selects `member` in it; an empty or missing member
    // selects the first item of the member's folder, else of `folder`, else
    // of its first descendant folder that holds items. False when no item
    // can be selected.
    bool setCurrentFrame(QString const& folder, QString const& member);
    // The full-size image and stored name of a grid item; false for an
    // invalid index (the image is null when the member cannot be decoded).
    bool getFrame(QModelIndex const& item, QImage& image, QString& name) const;
    // A texture by name with the fallbacks of setCurrentFrame; false when
    // no item can be found.
    bool getFrame(QString const& folder, QString const& member, QImage& image, QString& name) const;
    // The browser's palette, and a copy with the skin's library colours
    // (Base, Highlight, WindowText) on the tree and the grid.
    void setPalette(QPalette const& palette);

    ZipViewer::cArchive& archive() { return zlib_; }
    ZipViewer::cArchive const& archive() const { return zlib_; }
    Ui_ZipViewUiClass* form() const { return ui; }

signals:
    void frameSelected(QModelIndex const& index, int code);

public slots:
    void Retranslate();
    void my_btnLibLoad_clicked();
    void my_btnLibExit_clicked();
    void my_libTree_activated(QModelIndex const& folder);
    void my_libList_activated(QModelIndex const& item);

private:
    // `folder` or, while it holds no item, its first child folder.
    QModelIndex firstFolderWithItems(QModelIndex folder) const;
    bool holdsItems(QModelIndex const& folder) const;

    ZipViewer::cArchive zlib_;
    Ui_ZipViewUiClass* ui;
};

} // namespace GUI
} // namespace Nuvel
