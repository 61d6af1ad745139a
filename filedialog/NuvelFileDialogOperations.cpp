// Name filters, the sort menu, column visibility, the context menu and the
// file operations it offers.

#include "filedialog/FileDialogViews.h"
#include "filedialog/FileSystemModel.h"
#include "filedialog/NuvelFileDialog.h"
#include "filedialog/ThumbView.h"

#include <QAction>
#include <QActionGroup>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QStackedWidget>
#include <QToolButton>

namespace Nuvel {
namespace Document {
namespace FileFormat {

// Applies name filters, sorting and column visibility to the views, and builds the context menu
// with its rename, trash and new folder operations. nameFilters_ keeps the full filter texts while
// the combo may show shortened ones, so the two are matched by position and must stay in the same
// order. The sort menu and the tree view's header are kept in step both ways, with the header
// holding the actual state. File operations work on column 0 of a row, and whether they are
// allowed depends on the parent folder's permissions.
void NuvelFileDialog::setNameFilters(const QStringList& filters)
{
    QStringList cleaned;
    for (const QString& f : filters)
        cleaned.append(f.simplified());
    nameFilters_ = cleaned;
    ui->fileTypeCombo->clear();
    if (cleaned.isEmpty())
        return;
    ui->fileTypeCombo->addItems(testOption(HideNameFilterDetails) ? qt_strip_filters(cleaned) : cleaned);
    _q_useNameFilter(0);
}

void NuvelFileDialog::_q_useNameFilter(int index)
{
    // An index one past the end means the combo has gained an entry that nameFilters_ lacks. With
    // 3 filters, index 3 copies the combo's last row into the list, and the range check below then
    // passes.
    if (index == nameFilters_.size()) {
        QAbstractItemModel* comboModel = ui->fileTypeCombo->model();
        nameFilters_.append(comboModel->index(comboModel->rowCount() - 1, 0).data().toString());
    }
    if (index < 0 || index >= nameFilters_.size())
        return;
    const QStringList patterns = qt_clean_filter_list(nameFilters_.at(index));
    if (acceptMode_ == QFileDialog::AcceptSave) {
        QString newSuffix;
        if (!patterns.isEmpty()) {
            const QString& first = patterns.first();
            const int dot = first.lastIndexOf(QLatin1Char('.'));
            newSuffix = dot >= 0 ? first.mid(dot + 1) : QString();
        }
        const QString name = ui->fileNameEdit->text();
        const QString oldSuffix = QFileInfo(name).suffix();
        // When saving, the typed name follows the filter: "photo.png" with "*.jpg" keeps "photo."
        // and takes "jpg". Nothing changes if the name has no suffix yet or the pattern has no
        // dot.
        if (!newSuffix.isEmpty() && !oldSuffix.isEmpty())
            ui->fileNameEdit->setText(name.left(name.size() - oldSuffix.size()) + newSuffix);
    }
    model->setNameFilters(patterns);
}

void NuvelFileDialog::selectNameFilter(const QString& filter)
{
    QString text = filter;
    // The combo holds shortened texts under this option, so the filter is shortened in the same
    // way before the search; the full text would not be found.
    if (testOption(HideNameFilterDetails)) {
        const QStringList list = qt_make_filter_list(filter);
        if (list.isEmpty())
            return;
        text = qt_strip_filters(list.mid(0, 1)).first();
    }
    const int i = ui->fileTypeCombo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0) {
        ui->fileTypeCombo->setCurrentIndex(i);
        // Called directly because a combo box does not send its activated signal for changes made
        // by code.
        _q_useNameFilter(i);
    }
}

void NuvelFileDialog::setFilter(QDir::Filters filters)
{
    model->setFilter(filters);
    // Keeps the menu's check mark true to the filter whoever sets it. When _q_showHidden is the
    // caller, the mark already has this state and setting it again emits nothing.
    showHiddenAction->setChecked(filters & QDir::Hidden);
}

QDir::Filters NuvelFileDialog::filter() const
{
    return model->filter();
}

// ---------------------------------------------------------------- sorting and columns

void NuvelFileDialog::_q_sort(QAction* action)
{
    // The action carries its column number as data. Picking a column starts in ascending order,
    // whatever the order was before.
    ui->treeView->header()->setSortIndicator(action->data().toInt(), Qt::AscendingOrder);
}

void NuvelFileDialog::_q_sortOrder(QAction* action)
{
    QHeaderView* header = ui->treeView->header();
    // Keeps the current column and changes the order alone; data 0 stands for ascending, other
    // values for descending.
    header->setSortIndicator(header->sortIndicatorSection(),
                             action->data().toInt() == 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
}

// Carries a header change over to the sort menu. The menu must list the column actions first, in
// column order, and end with ascending and then descending: with 7 actions those two are at 5 and
// 6.
void NuvelFileDialog::_q_OnSortIndicatorChanged(int column, Qt::SortOrder order)
{
    const QList<QAction*> actions = sortMenu.actions();
    if (column >= 0 && column < actions.size() && !actions.at(column)->isChecked())
        actions.at(column)->setChecked(true);
    if (actions.size() >= 2) {
        QAction* orderAction = actions.at(order == Qt::AscendingOrder ? actions.size() - 2 : actions.size() - 1);
        if (!orderAction->isChecked())
            orderAction->setChecked(true);
    }
}

void NuvelFileDialog::_q_showHeader(QAction* action)
{
    QActionGroup* group = action->actionGroup();
    if (!group)
        return;
    // The group has no action for column 0, so its first action, at 0, controls column 1. An
    // action not found gives -1 + 1 = 0 and is turned away below, which also keeps column 0 from
    // being hidden.
    const int column = group->actions().indexOf(action) + 1;
    if (column <= 0)
        return;
    ui->treeView->header()->setSectionHidden(column, !action->isChecked());
}

// ---------------------------------------------------------------- context menu

QList<QAction*> NuvelFileDialog::contextMenuActions(const QPoint& pos)
{
    QAbstractItemView* view = shownView();
    QModelIndex index = view->indexAt(pos);
    // The click may land on any column, while the file is addressed by column 0. On empty space
    // the index stays invalid and the file actions are left out.
    index = index.sibling(index.row(), 0);
    QList<QAction*> actions;
    if (index.isValid()) {
        const QModelIndex parent = index.parent();
        // Renaming or deleting an entry changes the folder that holds it, so the parent's write
        // permission is what counts, not the file's own.
        const QFile::Permissions p =
            QFile::Permissions(parent.data(NuvelFileSystemModel::FilePermissionsRole).toInt());
        const bool writable = (p & QFile::WriteUser) && !model->isReadOnly();
        renameAction->setEnabled(writable);
        deleteAction->setEnabled(writable);
        // The null entry stands for a separator; _q_showContextMenu turns it into one, and any
        // other user of this list must test for it.
        actions << renameAction << deleteAction << nullptr;
    }
    actions << showHiddenAction;
    if (ui->newFolderButton->isVisible()) {
        newFolderAction->setEnabled(ui->newFolderButton->isEnabled());
        actions << newFolderAction;
    }
    return actions;
}

void NuvelFileDialog::_q_showContextMenu(const QPoint& pos)
{
    QAbstractItemView* view = shownView();
    QMenu menu(view);
    for (QAction* action : contextMenuActions(pos)) {
        if (action)
            menu.addAction(action);
        else
            menu.addSeparator();
    }
    // exec waits until the menu closes, so the menu can live on the stack. The position is
    // relative to the view's viewport and is mapped from there to the screen.
    menu.exec(view->viewport()->mapToGlobal(pos));
}

// ---------------------------------------------------------------- file operations

void NuvelFileDialog::_q_renameCurrent()
{
    QModelIndex index = selection()->currentIndex();
    index = index.sibling(index.row(), 0);
    if (index.isValid())
        shownView()->edit(index);
}

void NuvelFileDialog::_q_deleteCurrent()
{
    if (model->isReadOnly())
        return;
    QModelIndexList rows = selection()->selectedRows();
    // Gather what may go first, then ask once before anything moves to the
    // trash.
    QModelIndexList victims;
    for (int i = rows.size() - 1; i >= 0; --i) {
        const QModelIndex row = rows.at(i);
        // The folder shown is never a candidate, even if it is among the selected rows.
        if (row == ui->listView->rootIndex())
            continue;
        const QModelIndex index = row.sibling(row.row(), 0);
        if (!index.isValid())
            continue;
        const QFile::Permissions p =
            QFile::Permissions(index.parent().data(NuvelFileSystemModel::FilePermissionsRole).toInt());
        if (!(p & QFile::WriteUser))
            break;
        victims.append(index);
    }
    if (victims.isEmpty())
        return;
    QStringList names;
    for (const QModelIndex& index : victims)
        names.append(index.data().toString());
    bool confirmed;
    // A confirmDelete function, if set, takes the place of the message box and gets the display
    // names of everything about to go.
    if (confirmDelete) {
        confirmed = confirmDelete(names);
    } else {
        const QString question =
            names.size() == 1
                ? tr("Are you sure you want to move '%1' to the trash?").arg(names.first())
                : tr("Are you sure you want to move %n items to the trash?", nullptr, names.size());
        confirmed = QMessageBox::question(this, windowTitle(), question, QMessageBox::Yes | QMessageBox::No,
                                          QMessageBox::No) == QMessageBox::Yes;
    }
    if (!confirmed)
        return;
    // Each removal can shift the rows after it, which would leave plain indexes pointing at other
    // files. Persistent indexes follow their rows and turn invalid when the row is gone.
    QList<QPersistentModelIndex> persistent;
    for (const QModelIndex& index : victims)
        persistent.append(index);
    QStringList failures;
    for (const QPersistentModelIndex& index : persistent) {
        if (!index.isValid())
            continue;
        // The name is read before the move, because the index may no longer be valid when a
        // message needs it.
        const QString name = index.data().toString();
        const TrashOutcome outcome = model->trash(index);
        if (outcome.moved)
            continue;
        // Only a missing trash leads to the offer to delete for good; other errors are noted, and
        // the loop goes on with the next file.
        if (!outcome.noTrash) {
            failures << tr("'%1' was not moved to the trash: %2").arg(name, outcome.error);
            continue;
        }
        // Its volume has no trash (a stick that cannot take one, a trash
        // that may not be used): only an explicit Yes deletes for good.
        const QString question =
            tr("'%1' cannot be moved to the trash (%2).\nDelete it for good? This cannot be undone.")
                .arg(name, outcome.error);
        if (QMessageBox::question(this, windowTitle(), question, QMessageBox::Yes | QMessageBox::No,
                                  QMessageBox::No) != QMessageBox::Yes)
            continue;
        QString error;
        if (!model->removeForGood(index, &error))
            failures << tr("'%1' was not deleted: %2").arg(name, error);
    }
    // Failures are gathered and shown in one message at the end, so one bad file neither stops the
    // others nor brings up a box of its own.
    if (!failures.isEmpty())
        QMessageBox::warning(this, windowTitle(), failures.join(QLatin1Char('\n')));
}

void NuvelFileDialog::_q_createDirectory()
{
    ui->listView->clearSelection();
    const QString base = qt_translate("QFileDialog", "New Folder");
    const QString prefix = QDir(rootPath()).absolutePath() + QDir::separator();
    QString name = base;
    // Counts up until a name is free: "New Folder", then "New Folder2", "New Folder3". The first
    // name has no number, which is why counting starts at 2.
    for (int i = 2; QFileInfo::exists(prefix + name); ++i)
        name = base + QString::number(i);
    const QModelIndex index = model->mkdir(ui->listView->rootIndex(), name);
    if (!index.isValid())
        return;
    if (!selection()->isSelected(index))
        selection()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ui->treeView->setCurrentIndex(index);
    // Opens the name for editing at once, after the new folder has been selected and made current,
    // so the user can replace the provisional name.
    shownView()->edit(index);
}

void NuvelFileDialog::_q_showHidden()
{
    QDir::Filters filters = model->filter();
    if (showHiddenAction->isChecked())
        filters |= QDir::Hidden;
    else
        filters &= ~QDir::Hidden;
    setFilter(filters);
}

void NuvelFileDialog::_q_fileRenamed(const QString& path, const QString& oldName, const QString& newName)
{
    // When a folder is being chosen, the name field may hold the renamed folder. It is updated
    // only if it still has exactly the old name, so other typed text is kept.
    if ((fileMode_ == QFileDialog::Directory || fileMode_ == kDirectoryOnlyMode) && path == rootPath() &&
        ui->fileNameEdit->text() == oldName)
        ui->fileNameEdit->setText(newName);
}

void NuvelFileDialog::_q_rowsInserted(const QModelIndex&)
{
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
