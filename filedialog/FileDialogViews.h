#pragma once

// The small widgets of the file dialog around its thumbnail view: the look-in
// box above the views, the list view, the detail view and the file-name line.
// Each is tied to its dialog by init() and hands key presses to the dialog's
// shared keyboard handling first.

#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QStringList>
#include <QTreeView>

namespace Nuvel {
namespace Document {
namespace FileFormat {

class FileUrlModel;
class NuvelFileDialog;

class FileDialogComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit FileDialogComboBox(QWidget* parent = nullptr);

    void init(NuvelFileDialog* dialog);
    // Keeps `paths` for the popup and shows the model's root folder alone.
    void setHistory(const QStringList& paths);
    QStringList history() const { return history_; }
    FileUrlModel* urlModel() const { return urlModel_; }

    // Lists the shown folder and its parents, the root, then "Recent Places"
    // and the history.
    void showPopup() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    NuvelFileDialog* dialog = nullptr;
    FileUrlModel* urlModel_ = nullptr;
    QStringList history_;
};

class FileDialogListView : public QListView {
    Q_OBJECT
public:
    explicit FileDialogListView(QWidget* parent = nullptr);
    void init(NuvelFileDialog* dialog);
    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    NuvelFileDialog* dialog = nullptr;
};

class FileDialogTreeView : public QTreeView {
    Q_OBJECT
public:
    explicit FileDialogTreeView(QWidget* parent = nullptr);
    void init(NuvelFileDialog* dialog);
    QSize sizeHint() const override;

signals:
    // Each row as it is drawn, so the model learns what is on screen.
    void SendIndex(const QModelIndex& index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    NuvelFileDialog* dialog = nullptr;
};

class FileDialogLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit FileDialogLineEdit(QWidget* parent = nullptr);
    void init(NuvelFileDialog* dialog);

protected:
    // Every key but Escape ends here; Escape goes on to the dialog.
    void keyPressEvent(QKeyEvent* event) override;

private:
    NuvelFileDialog* dialog = nullptr;
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
