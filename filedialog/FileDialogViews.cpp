/*
 * Sets up and runs the widgets that surround the thumbnail view. The look-in box needs init()
 * first, because setHistory() and showPopup() use the dialog and the URL model without testing
 * them; the two item views do test the dialog pointer and fall back to Qt's key handling.
 * setHistory() reduces the box to the model's root folder, and showPopup() rebuilds the long list
 * from the same model. The item views offer a key to the dialog before their base class, while the
 * file-name line lets its base class work first and then decides whether the key travels on.
 */
#include "filedialog/FileDialogViews.h"

#include "filedialog/FileSystemModel.h"
#include "filedialog/FileUrlModel.h"
#include "filedialog/NuvelFileDialog.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace Nuvel {
namespace Document {
namespace FileFormat {

// ---------------------------------------------------------------- look-in box

FileDialogComboBox::FileDialogComboBox(QWidget* parent) : QComboBox(parent) {}

void FileDialogComboBox::init(NuvelFileDialog* d)
{
    dialog = d;
    urlModel_ = new FileUrlModel(this);
    urlModel_->showFullPath = true;
    urlModel_->setFileSystemModel(dialog->fileSystemModel());
    setModel(urlModel_);
}

void FileDialogComboBox::setHistory(const QStringList& paths)
{
    history_ = paths;
    NuvelFileSystemModel* model = dialog->fileSystemModel();
    QList<QUrl> list;
    const QModelIndex root = model->index(model->rootPath());
    // The root folder "/" is the model's invisible root: no index of its own.
    const QString path = root.isValid() ? root.data(NuvelFileSystemModel::FilePathRole).toString()
                                        : (model->rootPath() == QLatin1String("/") ? model->rootPath() : QString());
    const QUrl url = QUrl::fromLocalFile(path);
    if (url.isValid())
        list.append(url);
    urlModel_->setUrls(list);
}

void FileDialogComboBox::showPopup()
{
    if (count() > 1)
        QComboBox::showPopup();

    urlModel_->setUrls(QList<QUrl>());
    NuvelFileSystemModel* model = dialog->fileSystemModel();
    QList<QUrl> list;
    QModelIndex idx = model->index(model->rootPath());
    // For /data/pics the walk yields /data/pics and then /data, and ends at the invalid parent
    // index. The root has no index, so it is appended after the loop.
    while (idx.isValid()) {
        const QUrl url = QUrl::fromLocalFile(idx.data(NuvelFileSystemModel::FilePathRole).toString());
        if (url.isValid())
            list.append(url);
        idx = idx.parent();
    }
    list.append(QUrl::fromLocalFile(QStringLiteral("/")));
    urlModel_->addUrls(list, 0, true);

    if (!history_.isEmpty()) {
        QList<QUrl> urls;
        // The history runs from oldest to newest, so prepending puts the newest on top. A repeated
        // folder keeps the place of its first occurrence: A, B, A is listed as B, A.
        for (const QString& path : history_) {
            const QUrl url = QUrl::fromLocalFile(path);
            if (!urls.contains(url))
                urls.prepend(url);
        }
        const int row = urlModel_->rowCount();
        urlModel_->insertRows(row, 1);
        const QModelIndex index = urlModel_->index(row, 0);
        urlModel_->setData(index, QStringLiteral("Recent Places"));
        // The heading is a row like the others; without the enabled flag it cannot be chosen as a
        // folder.
        if (QStandardItem* item = urlModel_->item(row))
            item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
        urlModel_->addUrls(urls, -1, false);
    }
    setCurrentIndex(0);
    QComboBox::showPopup();
}

void FileDialogComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    const QRect editRect = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    // Room left for the text: a field 200 wide with a 16 pixel icon leaves 180. Eliding in the
    // middle keeps both the start of a long path and its last folder readable.
    const int size = editRect.width() - opt.iconSize.width() - 4;
    opt.currentText = opt.fontMetrics.elidedText(opt.currentText, Qt::ElideMiddle, size);
    painter.drawComplexControl(QStyle::CC_ComboBox, opt);
    painter.drawControl(QStyle::CE_ComboBoxLabel, opt);
}

// ---------------------------------------------------------------- list view

FileDialogListView::FileDialogListView(QWidget* parent) : QListView(parent) {}

void FileDialogListView::init(NuvelFileDialog* d)
{
    dialog = d;
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setEditTriggers(QAbstractItemView::EditKeyPressed);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setDragDropMode(QAbstractItemView::DragOnly);
}

QSize FileDialogListView::sizeHint() const
{
    // sizeHintForRow() gives -1 without rows, so an empty view counts 10 pixels a row and asks for
    // a height of 300; rows of 18 pixels ask for 540.
    const int height = qMax(10, sizeHintForRow(0));
    return QSize(QAbstractScrollArea::sizeHint().width() * 2, height * 30);
}

void FileDialogListView::keyPressEvent(QKeyEvent* e)
{
    if (!dialog || !dialog->itemViewKeyboardEvent(e))
        QListView::keyPressEvent(e);
    // Accepted whoever handled it, so the key does not go on to the parent widget a second time.
    e->accept();
}

// ---------------------------------------------------------------- detail view

FileDialogTreeView::FileDialogTreeView(QWidget* parent) : QTreeView(parent) {}

void FileDialogTreeView::init(NuvelFileDialog* d)
{
    dialog = d;
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setSortingEnabled(true);
    // Sorting is already enabled here, so setting the indicator also sorts the view by its first
    // column.
    header()->setSortIndicator(0, Qt::AscendingOrder);
    header()->setStretchLastSection(false);
    setTextElideMode(Qt::ElideMiddle);
    setEditTriggers(QAbstractItemView::EditKeyPressed);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // Lets the view measure a single row for the whole list, which holds as long as no row is
    // taller than the others.
    setUniformRowHeights(true);
    setDragDropMode(QAbstractItemView::DragOnly);
}

QSize FileDialogTreeView::sizeHint() const
{
    const int height = qMax(10, sizeHintForRow(0));
    return QSize(header()->sizeHint().width() * 4, height * 30);
}

void FileDialogTreeView::keyPressEvent(QKeyEvent* e)
{
    if (!dialog || !dialog->itemViewKeyboardEvent(e))
        QTreeView::keyPressEvent(e);
    e->accept();
}

void FileDialogTreeView::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // drawRow() is const and the signal is not, hence the cast. This runs inside painting and
    // again at each repaint, so directly connected slots have to be quick.
    emit const_cast<FileDialogTreeView*>(this)->SendIndex(index);
    QTreeView::drawRow(painter, option, index);
}

// ---------------------------------------------------------------- file-name line

FileDialogLineEdit::FileDialogLineEdit(QWidget* parent) : QLineEdit(parent) {}

void FileDialogLineEdit::init(NuvelFileDialog* d)
{
    dialog = d;
}

void FileDialogLineEdit::keyPressEvent(QKeyEvent* e)
{
    // The base class sets the accepted flag itself, so the flag is decided after it. Return still
    // emits returnPressed(), but the key event does not reach the dialog's default button.
    QLineEdit::keyPressEvent(e);
    if (e->key() != Qt::Key_Escape)
        e->accept();
    else
        e->ignore();
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
