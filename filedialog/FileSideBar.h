#pragma once

// The dialog's column of places: folders the user jumps to with one click.
// Folders dragged onto it become places; Delete or the context menu's
// "Remove" takes a place away.

#include "filedialog/FileUrlModel.h"

#include <QListView>
#include <QUrl>

namespace Nuvel {
namespace Document {
namespace FileFormat {

class FileSideBar : public QListView {
    Q_OBJECT
public:
    explicit FileSideBar(QWidget* parent = nullptr);
    ~FileSideBar() override;

    // Shows `urls` as places, named after `model`'s items (a file system model
    // with index(QString), isDir and RootNodeData; not owned), and makes the
    // first place current, which emits goToUrl for it.
    template <class Model>
    void init(Model* model, const QList<QUrl>& urls)
    {
        createUrlModel();
        urlModel->setFileSystemModel(model);
        finishInit(urls);
    }

    // Selects the place of `url` (none when it is no place) without
    // navigating.
    void selectUrl(const QUrl& url);
    // As wide as the widest place, so that no name is cut; the minimum
    // keeps that width up to kMaxMinimumWidth pixels.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    static constexpr int kMaxMinimumWidth = 260;

    // The places; a child of the side bar, made by init.
    FileUrlModel* urlModel = nullptr;

signals:
    void goToUrl(const QUrl& url);

protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;

private slots:
    void clicked(const QModelIndex& index);
    void showContextMenu(const QPoint& position);
    void removeEntry();

private:
    // The widest place's row with the frame.
    int widestPlace() const;
    void createUrlModel();
    void finishInit(const QList<QUrl>& urls);
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
