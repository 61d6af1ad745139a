/*
 * Runs the texture browser: it connects a folder tree and an image grid to an archive's models and
 * reports the user's choice through frameSelected. The views only borrow the models, the delegate
 * and the tree style from zlib_, so they are detached before the archive deletes these. A click in
 * the tree moves the list model to another folder, and activating an image emits its index.
 * setCurrentFrame selects a member in the views, while getFrame fetches an image and its path
 * without touching the widgets.
 */
#include "app/ZipViewUi.h"

#include "app/NuvelApplication.h"
#include "app/PanelResources.h"
#include "app/ZipViewDelegates.h"
#include "app/ZipViewUiForm.h"
#include "style/Skin.h"
#include "style/StyleIcons.h"

#include <QApplication>
#include <QHeaderView>
#include <QStandardItemModel>

#include <stack>

namespace Nuvel {
namespace GUI {

namespace {
// Row and column repeat from folder to folder, so the internal id and the model are compared as
// well.
bool sameIndex(QModelIndex const& a, QModelIndex const& b)
{
    return a.row() == b.row() && a.column() == b.column() && a.internalId() == b.internalId() &&
           a.model() == b.model();
}
} // namespace

ZipViewUi::ZipViewUi(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_ZipViewUiClass)
{
    initPanelResources();
    ui->setupUi(this);
    // Under an application object of another class the cast gives null, and the texts then stay as
    // setupUi set them.
    if (auto* app = qobject_cast<NuvelApplication*>(QCoreApplication::instance()))
        connect(app, &NuvelApplication::languageChanged, this, &ZipViewUi::Retranslate);

    Style::setStyleIcon(ui->btnLibLoad, "png/mini_load", "None");
    Style::setStyleIcon(ui->btnLibExit, "png/mini_undo", "None");

    QFont bold = ui->labelFrameLibrary->font();
    bold.setWeight(75);
    ui->labelFrameLibrary->setFont(bold);
    ui->libTree->setFrameStyle(QFrame::Box | QFrame::Plain);
    ui->libList->setFrameStyle(QFrame::Box | QFrame::Plain);

    // This is the class's own setPalette, which also recolours both views, so it can run only
    // after setupUi.
    setPalette(ui->libTree->palette());

    QTreeView* tree = ui->libTree;
    tree->header()->hide();
    tree->setItemsExpandable(true);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    // The order comes from the model's sort role, which readDir sets to the stored folder name.
    tree->setSortingEnabled(true);
    tree->sortByColumn(0, Qt::AscendingOrder);

    QListView* list = ui->libList;
    list->setViewMode(QListView::IconMode);
    list->setMovement(QListView::Static);
    list->setResizeMode(QListView::Adjust);
    list->setFlow(QListView::LeftToRight);
    list->setWrapping(true);
    list->setDragEnabled(false);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionBehavior(QAbstractItemView::SelectItems);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // An icon size of 112 less the delegate's margin of 6 on each side leaves 100 pixels, the size
    // limit of the thumbnails, so they appear unscaled. The grid size fixes the spacing of the
    // items in place of their size hints.
    list->setIconSize(QSize(112, 112));
    list->setGridSize(QSize(112, 112));
    list->setSpacing(0);

    connect(ui->btnLibLoad, &QToolButton::clicked, this, &ZipViewUi::my_btnLibLoad_clicked);
    connect(ui->btnLibExit, &QToolButton::clicked, this, &ZipViewUi::my_btnLibExit_clicked);
    // The tree reacts to clicks, so moving through it by keyboard does not change the list. The
    // grid reacts to activation, which is a double click or Enter on many platforms.
    connect(tree, &QTreeView::clicked, this, &ZipViewUi::my_libTree_activated);
    connect(list, &QListView::activated, this, &ZipViewUi::my_libList_activated);
}

ZipViewUi::~ZipViewUi()
{
    // The views let go of the archive's models before it deletes them.
    ui->libList->setModel(nullptr);
    // The child views are destroyed by QWidget's destructor, which runs after the member zlib_ is
    // gone, so nothing of the archive may still be set on them by then.
    ui->libTree->setModel(nullptr);
    ui->libList->setItemDelegate(nullptr);
    ui->libTree->setStyle(nullptr);
    delete ui;
    zlib_.close();
}

void ZipViewUi::showTreeView(bool show) { ui->libTree->setVisible(show); }

bool ZipViewUi::openArchive(QString const& path)
{
    // The views must not show models that the archive is about to delete.
    ui->libList->setModel(nullptr);
    ui->libTree->setModel(nullptr);
    ui->libList->setItemDelegate(nullptr);
    ui->libTree->setStyle(nullptr);
    // On failure the views stay detached and empty; the previous archive is not brought back.
    if (!zlib_.open(path) || !zlib_.readDir())
        return false;
    // The tree takes the skin's preparation (its small font) before the
    // folder style replaces the skin for it.
    ui->libTree->ensurePolished();
    ui->libTree->setStyle(zlib_.tree_style());
    ui->libTree->setModel(zlib_.tree_model());
    // The column exists only once the model is set, so the width is set after it.
    ui->libTree->setColumnWidth(0, 300);
    ui->libList->setItemDelegate(zlib_.list_delegate());
    ui->libList->setModel(zlib_.list_model());
    return true;
}

// An invalid index has no list number, so it counts as a folder without items.
bool ZipViewUi::holdsItems(QModelIndex const& folder) const
{
    bool ok = false;
    int const list = folder.data(ZipViewer::kListRole).toInt(&ok);
    auto const& items = zlib_.reader().items();
    return ok && list >= 0 && list < items.size() && !items.at(list).isEmpty();
}

// Follows the first child at each level and does not search siblings. If "wood" is empty and its
// first child "oak" has images, the result is oak. The result is invalid when the chain ends
// without images.
QModelIndex ZipViewUi::firstFolderWithItems(QModelIndex folder) const
{
    while (folder.isValid() && !holdsItems(folder))
        folder = folder.model()->index(0, 0, folder);
    return folder;
}

// The member decides the folder if its path leads to one; otherwise the first folder with images
// at or below `folder` is taken, or one from the top of the tree when `folder` is not found.
bool ZipViewUi::setCurrentFrame(QString const& folder, QString const& member)
{
    QStandardItemModel* tree = zlib_.tree_model();
    ZipViewer::cListModel* list = zlib_.list_model();
    if (!tree || !list)
        return false;
    QModelIndex const top = zlib_.getTreeIndexByPath(folder);
    QModelIndex current;
    if (!member.isEmpty())
        current = zlib_.getTreeIndexByName(member);
    if (!current.isValid())
        current = firstFolderWithItems(top.isValid() ? top : tree->index(0, 0));
    QModelIndex item;
    if (list->setList(current, nullptr)) {
        if (!member.isEmpty())
            item = zlib_.getListIndexByName(current, member);
        // A member not found in the folder falls back to the first image. For an empty folder this
        // index is invalid too, which leads to the false result below.
        if (!item.isValid())
            item = list->index(0, 0);
    }

    // The reset drops the selection, the expansion and the rows hidden by an earlier call, which
    // would otherwise stay hidden for the new folder.
    ui->libTree->reset();
    ui->libList->reset();
    if (tree->rowCount(top) > 0) {
        ui->libTree->setRootIndex(top);
    } else {
        // A folder without subfolders would give an empty tree as root. Its parent becomes the
        // root instead and its siblings are hidden: for row 2 of 5, rows 0, 1, 3 and 4 disappear.
        QModelIndex const parent = top.parent();
        ui->libTree->setRootIndex(parent);
        for (int row = 0; row < tree->rowCount(parent); ++row)
            ui->libTree->setRowHidden(row, parent, row != top.row());
    }
    ui->libTree->expandAll();

    if (!current.isValid() || !item.isValid())
        return false;
    // Setting the current index emits no clicked signal, which is why the list model was moved to
    // the folder above.
    ui->libTree->setCurrentIndex(current);
    ui->libTree->scrollTo(current, QAbstractItemView::EnsureVisible);
    ui->libList->setCurrentIndex(item);
    ui->libList->scrollTo(item);
    ui->libList->setFocus();
    return true;
}

// The result only says that the index is valid. If the member cannot be decoded, `image` is null,
// so callers have to test it.
bool ZipViewUi::getFrame(QModelIndex const& item, QImage& image, QString& name) const
{
    if (!item.isValid())
        return false;
    image = item.data(ZipViewer::kNameRole).value<QImage>();
    name = item.data(ZipViewer::kListRole).toString();
    return true;
}

// Though const and independent of the views, this moves the shared list model to the folder found,
// and a grid attached to the model then shows that folder.
bool ZipViewUi::getFrame(QString const& folder, QString const& member, QImage& image, QString& name) const
{
    ZipViewer::cListModel* list = zlib_.list_model();
    if (!list)
        return false;
    QModelIndex current;
    if (!member.isEmpty())
        current = zlib_.getTreeIndexByName(member);
    // Unlike setCurrentFrame, this does not fall back to the top of the tree: with neither path
    // found, setList refuses the invalid index and the result is false.
    if (!current.isValid())
        current = firstFolderWithItems(zlib_.getTreeIndexByPath(folder));
    if (!list->setList(current, nullptr))
        return false;
    QModelIndex item = zlib_.getListIndexByName(current, member);
    // An empty or unknown member gives the first image of the folder.
    if (!item.isValid()) {
        if (list->rowCount() == 0)
            return false;
        item = list->index(0, 0);
    }
    return getFrame(item, image, name);
}

void ZipViewUi::setPalette(QPalette const& palette)
{
    QWidget::setPalette(palette);
    using namespace Style;
    // Only the views get the library colours; the widget itself keeps the palette passed in. The
    // image delegate draws its frame in Highlight for a selected item and in Base for others, so
    // these two brushes also colour the frames.
    QPalette library = palette;
    QBrush const base(Skin::getColor(Skin::ZipViewUiBase, QColor(225, 225, 225)), Qt::SolidPattern);
    QBrush const highlight(Skin::getColor(Skin::ZipViewUiHighlight, QColor(176, 176, 176)), Qt::SolidPattern);
    QBrush const text(Skin::getColor(Skin::ZipViewUiText, QColor(112, 112, 112)), Qt::SolidPattern);
    library.setBrush(QPalette::All, QPalette::Base, base);
    library.setBrush(QPalette::All, QPalette::Highlight, highlight);
    library.setBrush(QPalette::All, QPalette::WindowText, text);
    ui->libList->setPalette(library);
    ui->libTree->setPalette(library);
}

void ZipViewUi::Retranslate()
{
    ui->retranslateUi(this);
    QAbstractItemModel* model = ui->libTree->model();
    // Before an archive is open there are no folder names to translate.
    if (!model)
        return;
    std::stack<QModelIndex> pending;
    pending.push(QModelIndex());
    while (!pending.empty()) {
        QModelIndex const node = pending.top();
        pending.pop();
        if (node.isValid()) {
            // The translation starts from the stored name, since the displayed text may already be
            // in another language and would not be found as a source text.
            QByteArray const name = node.data(ZipViewer::kNameRole).toString().toUtf8();
            model->setData(node, QCoreApplication::translate("ZipLibrary", name.constData()), Qt::DisplayRole);
        }
        // Pushed from last to first, so that the first row is taken from the stack first. Only
        // display texts change, so the waiting indexes stay valid.
        for (int row = model->rowCount(node) - 1; row >= 0; --row)
            pending.push(model->index(row, 0, node));
    }
}

// The second argument tells the receiver what happened: 1 for the exit button, 2 for the load
// button, 3 for an activated image. The two buttons pass an invalid index.
void ZipViewUi::my_btnLibLoad_clicked() { emit frameSelected(QModelIndex(), 2); }

void ZipViewUi::my_btnLibExit_clicked() { emit frameSelected(QModelIndex(), 1); }

void ZipViewUi::my_libTree_activated(QModelIndex const& folder)
{
    if (!folder.isValid())
        return;
    if (!sameIndex(ui->libTree->currentIndex(), folder))
        ui->libTree->setCurrentIndex(folder);
    bool changed = false;
    ZipViewer::cListModel* list = zlib_.list_model();
    if (!list || !list->setList(folder, &changed)) {
        qCritical("zlib_.list_model->setList() failed\n");
        return;
    }
    // A click on the folder already shown keeps the selected image and the scroll position. A new
    // folder starts at its first image; if it is empty, the index is invalid and no image is
    // current.
    if (changed) {
        ui->libList->reset();
        ui->libList->scrollToTop();
        ui->libList->setCurrentIndex(list->index(0, 0));
    }
}

void ZipViewUi::my_libList_activated(QModelIndex const& item)
{
    if (!item.isValid())
        return;
    // The activated image becomes the current one before the signal, so a receiver that looks at
    // the grid finds the same item.
    if (!sameIndex(ui->libList->currentIndex(), item))
        ui->libList->setCurrentIndex(item);
    emit frameSelected(item, 3);
}

} // namespace GUI
} // namespace Nuvel
