// Folders, history, selection, the OK button and accepting.

#include "filedialog/Completer.h"
#include "filedialog/FileDialogViews.h"
#include "filedialog/FileSideBar.h"
#include "filedialog/FileSystemModel.h"
#include "filedialog/FileUrlModel.h"
#include "filedialog/NuvelFileDialog.h"
#include "filedialog/ThumbView.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>

#include <unistd.h>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

// Moves the dialog between folders, keeps the typed name and the selected rows in step, and
// decides when a choice is complete. Folder changes go through setDirectory, which moves the model
// and the three views; _q_pathChanged records the visit in history_ and sets the back and forward
// buttons. selectedFiles turns the selected rows, or else the typed text, into paths, and both
// _q_updateOkButton and accept start from it, so a rule changed in one usually needs the same
// change in the other. accept emits the chosen files before it closes the dialog, or opens a
// folder instead of closing.
bool IsFolderModeNav(QFileDialog::FileMode mode)
{
    return mode == QFileDialog::Directory || mode == kDirectoryOnlyMode;
}

bool IsExistingFilesModeNav(QFileDialog::FileMode mode)
{
    return mode == QFileDialog::ExistingFile || mode == QFileDialog::ExistingFiles;
}

} // namespace

QItemSelectionModel* NuvelFileDialog::selection() const
{
    return ui->listView->selectionModel();
}

// The list view's root stands for the folder shown. setDirectory gives the three views the same
// root, so the answer holds whichever of them is on screen.
QModelIndex NuvelFileDialog::rootIndex() const
{
    return ui->listView->rootIndex();
}

QString NuvelFileDialog::rootPath() const
{
    return model->rootPath();
}

QDir NuvelFileDialog::directory() const
{
    return QDir(rootPath());
}

// Changes the folder shown and drops the selection, since the selected rows belong to the folder
// being left.
void NuvelFileDialog::setDirectory(const QString& directory)
{
    const QString newDirectory = CleanPath(directory);
    // A path that is not empty but cleans to nothing is ignored. An empty path is let through and
    // reaches the model as it is.
    if (!directory.isEmpty() && newDirectory.isEmpty())
        return;
    // Recorded before the early return below, so asking for the folder already shown still counts
    // as a visit to it.
    setLastVisitedDirectory(newDirectory);
    // RootPathSet is asked first because the path comparison alone cannot tell a model that was
    // never given a root from one already at this folder.
    if (model->RootPathSet() && rootPath() == newDirectory)
        return;
    selection()->clear();
    const QModelIndex root = model->setRootPath(newDirectory);
    if (root != ui->listView->rootIndex()) {
        completer->setCompletionPrefix(newDirectory.endsWith(QLatin1Char('/')) || directory.endsWith(QLatin1Char('/'))
                                           ? newDirectory
                                           : newDirectory + QLatin1Char('/'));
        // The views must move together: rootIndex() reads the list view alone, and the test above
        // compares the new root with that view alone.
        ui->treeView->setRootIndex(root);
        ui->listView->setRootIndex(root);
        ui->thumbView->setRootIndex(root);
    }
}

// Returns the combo's list, with the current folder added at the end if it is not there yet. Paths
// are compared in native form and by case. This list is separate from history_, which serves the
// back and forward buttons.
QStringList NuvelFileDialog::history() const
{
    QStringList list = ui->lookInCombo->history();
    const QString current = QDir::toNativeSeparators(rootPath());
    if (!list.contains(current, Qt::CaseSensitive))
        list.append(current);
    return list;
}

void NuvelFileDialog::setHistory(const QStringList& paths)
{
    ui->lookInCombo->setHistory(paths);
}

// Brings the parent button, the side bar, the combo and the back and forward list in line with a
// new folder.
void NuvelFileDialog::_q_pathChanged(const QString& newPath)
{
    emit pathChanged(newPath);
    ui->toParentButton->setEnabled(QFileInfo::exists(rootPath()));
    ui->sidebar->selectUrl(QUrl::fromLocalFile(newPath));
    ui->lookInCombo->setHistory(ui->lookInCombo->history());

    const QString native = QDir::toNativeSeparators(newPath);
    const QString current = historyLocation >= 0 && historyLocation < history_.size() ? history_.at(historyLocation)
                                                                                        : QString();
    // A path equal to the entry at historyLocation came from a back or forward step and adds
    // nothing. Another path cuts off the entries ahead and is appended: with A, B, C and the
    // location at B (1), going to D leaves A, B, D and the location at 2.
    if (historyLocation < 0 || current != native) {
        while (historyLocation >= 0 && historyLocation + 1 < history_.size())
            history_.removeLast();
        history_.append(native);
        ++historyLocation;
    }
    // Forward needs an entry after the current one: with 3 entries, location 1 gives 3 - 1 = 2 and
    // enables it, location 2 gives 1 and disables it.
    ui->forwardButton->setEnabled(history_.size() - historyLocation > 1);
    ui->backButton->setEnabled(historyLocation > 0);
}

void NuvelFileDialog::_q_goHome()
{
    setDirectory(QDir::homePath());
}

void NuvelFileDialog::_q_navigateBackward()
{
    if (!history_.isEmpty() && historyLocation > 0) {
        // The location moves before the folder does, so that _q_pathChanged finds the new path
        // already current. In the other order it would take the step for a new visit and cut off
        // the forward entries.
        --historyLocation;
        setDirectory(history_.at(historyLocation));
    }
}

void NuvelFileDialog::_q_navigateForward()
{
    if (!history_.isEmpty() && historyLocation < history_.size() - 1) {
        // Moved first for the same reason as in _q_navigateBackward; the test above keeps the
        // location at or below the last entry.
        ++historyLocation;
        setDirectory(history_.at(historyLocation));
    }
}

void NuvelFileDialog::_q_navigateToParent()
{
    QDir dir(rootPath());
    // At the root there is no parent to go to, so neither the folder changes nor directoryEntered
    // is emitted.
    if (dir.isRoot())
        return;
    dir.cdUp();
    const QString path = dir.absolutePath();
    setDirectory(path);
    emit directoryEntered(path);
}

// Opens a folder, or accepts the dialog when the index is a file. In the file case accept() works
// out the choice again from the selection and the name field; the index itself is not passed on.
void NuvelFileDialog::_q_enterDirectory(const QModelIndex& index)
{
    // The root folder "/" is the model's root: it has no index of its own.
    const QString path = index.isValid() ? index.data(NuvelFileSystemModel::FilePathRole).toString() : QStringLiteral("/");
    if (!index.isValid() || model->isDir(index)) {
        setDirectory(path);
        emit directoryEntered(path);
        // In the folder modes the name field holds the chosen folder, so a name left from the
        // previous folder would be resolved inside the new one.
        if (IsFolderModeNav(fileMode_))
            ui->fileNameEdit->setText(QString());
    } else {
        accept();
    }
}

void NuvelFileDialog::enterPath(const QString& path)
{
    _q_enterDirectory(model->index(path));
}

void NuvelFileDialog::_q_goToUrl(const QUrl& url)
{
    enterPath(url.toLocalFile());
}

// Goes to the folder picked or typed in the combo. A valid entry supplies its path from its URL,
// and the text is used only when there is no such entry.
void NuvelFileDialog::_q_goToDirectory(const QString& text)
{
    QAbstractItemModel* comboModel = ui->lookInCombo->model();
    const QModelIndex entry = comboModel->index(ui->lookInCombo->currentIndex(), ui->lookInCombo->modelColumn(),
                                                ui->lookInCombo->rootModelIndex());
    QString path;
    QModelIndex target;
    if (entry.isValid()) {
        path = entry.data(FileUrlModel::UrlRole).toUrl().toLocalFile();
        target = model->index(path);
    } else {
        path = text;
        target = model->index(getEnvironmentVariable(path));
    }
    QDir dir(path);
    // The path is tried as written first, and only if no such folder exists is it read as a
    // variable, so a real folder whose name begins with "$" wins here.
    if (!dir.exists())
        dir.setPath(getEnvironmentVariable(path));
    // An empty path is let through as well as an existing folder, since _q_enterDirectory takes an
    // invalid index as "/".
    if (dir.exists() || path.isEmpty())
        _q_enterDirectory(target);
}

// Handles navigation keys for the item views. True means the key was used up here; false leaves it
// to the view's own handling.
bool NuvelFileDialog::itemViewKeyboardEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Backspace:
        _q_navigateToParent();
        return true;
    case Qt::Key_Back:
        _q_navigateBackward();
        return true;
    case Qt::Key_Left:
        // Alt must be the only modifier. A plain Left, or Left with Shift or Ctrl added, stays
        // with the view for moving among the items.
        if (event->modifiers() == Qt::AltModifier) {
            _q_navigateBackward();
            return true;
        }
        break;
    case Qt::Key_Escape:
        hide();
        return true;
    default:
        break;
    }
    return false;
}

// Expands text that is one variable name from start to end: "$HOME" gives the value of HOME, while
// "$HOME/docs" looks up a variable called "HOME/docs". An unset variable gives an empty string; a
// lone "$" or text without a leading "$" comes back unchanged.
QString NuvelFileDialog::getEnvironmentVariable(const QString& text)
{
    if (text.size() > 1 && text.startsWith(QLatin1Char('$')))
        return QString::fromLocal8Bit(qgetenv(text.mid(1).toLatin1().constData()));
    return text;
}

int NuvelFileDialog::maxNameLength(const QString& folder)
{
    // pathconf returns -1 both when there is no limit and when the call fails, for example on a
    // folder that does not exist. Callers get -1 in either case and treat the length as not
    // limited.
    const long n = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    return n < 0 ? -1 : int(n);
}

// Returns the message to show, or an empty string when the name fits or no limit is known; callers
// test for emptiness. With UTF-8 names and a limit of 255, a name of 130 letters "é" has 260 bytes
// and is refused though it has only 130 characters.
QString NuvelFileDialog::nameTooLong(const QString& folder, const QString& name)
{
    // Counted in bytes, as the file system counts a name.
    const int maxLength = maxNameLength(folder);
    const int bytes = QFile::encodeName(name).size();
    if (maxLength < 0 || bytes <= maxLength)
        return QString();
    return QCoreApplication::translate("FileFormat",
                                       "The name %1 is too long: the file system of this folder takes names of at "
                                       "most %2 bytes, and this one has %3.")
        .arg(name, QString::number(maxLength), QString::number(bytes));
}

// filesSelected goes out for any number of files, fileSelected only for exactly one, so a listener
// on the latter hears nothing when several are chosen.
void NuvelFileDialog::emitFilesSelected(const QStringList& files)
{
    emit filesSelected(files);
    if (files.size() == 1)
        emit fileSelected(files.first());
}

bool NuvelFileDialog::removeDirectory(const QString& path)
{
    return model->remove(model->index(path));
}

// ---------------------------------------------------------------- selection

QStringList NuvelFileDialog::selectedFiles() const
{
    QStringList files;
    for (const QModelIndex& index : selection()->selectedRows())
        files.append(index.data(NuvelFileSystemModel::FilePathRole).toString());
    if (files.isEmpty() && !ui->fileNameEdit->text().isEmpty())
        files = typedFiles();
    if (files.isEmpty() && !IsExistingFilesModeNav(fileMode_))
        files.append(rootIndex().data(NuvelFileSystemModel::FilePathRole).toString());
    return files;
}

// Splits the name field into names. Without a quote the whole text is one name, spaces included.
QStringList NuvelFileDialog::typedFiles() const
{
    QStringList names;
    const QString text = ui->fileNameEdit->text();
    if (!text.contains(QLatin1Char('"'))) {
        names.append(text.trimmed());
    } else {
        const QStringList parts = text.split(QLatin1Char('"'));
        // Splitting at the quotes puts the quoted parts at the odd positions: "a.txt" "b.txt"
        // gives an empty part, a.txt, a space, b.txt and an empty part, so 1 and 3 are taken. Text
        // outside the quotes is dropped.
        for (int i = 1; i < parts.size(); i += 2)
            names.append(parts.at(i).trimmed());
    }
    return addDefaultSuffixToFiles(names);
}

QStringList NuvelFileDialog::addDefaultSuffixToFiles(const QStringList& names) const
{
    QStringList out;
    const QString root = rootPath();
    for (QString name : names) {
        // "$NAME" stands for the folder or file the variable holds.
        const QString expanded = getEnvironmentVariable(name);
        // A variable that is unset or empty leaves the name as typed, so a file whose name really
        // begins with "$" can still be reached.
        if (expanded != name && !expanded.isEmpty())
            name = expanded;
        QString full = name;
        // Relative names are placed in the folder shown. The slash is added only if the root lacks
        // one, which keeps "/" from giving "//name".
        if (QFileInfo(name).isRelative())
            full = root + (root.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + name;
        // With the default suffix "txt", "report" becomes "report.txt". A dot anywhere in the name
        // prevents this, as does an existing folder of that name, which must keep its own path to
        // be opened.
        if (!defaultSuffix_.isEmpty() && !QFileInfo(full).isDir() && !name.contains(QLatin1Char('.')))
            full += QLatin1Char('.') + defaultSuffix_;
        out.append(full);
    }
    return out;
}

void NuvelFileDialog::clearFileName()
{
    selection()->clear();
    ui->fileNameEdit->clear();
}

// Puts a file's name in the name field, first moving to its folder when the path is absolute. An
// empty name changes nothing, not even the selection.
void NuvelFileDialog::selectFile(const QString& filename)
{
    if (filename.isEmpty())
        return;
    selection()->clear();
    QString full;
    const bool relative = QFileInfo(filename).isRelative();
    if (!relative) {
        const QFileInfo info(filename);
        if (info.absolutePath() != rootPath())
            setDirectory(info.absolutePath());
        full = info.absoluteFilePath();
    } else {
        full = QDir(rootPath()).absoluteFilePath(filename);
    }
    // The index is looked up after the folder change. A file the model knows shows its display
    // name; for one it does not know, as with a new file to save, the name is cut from the path
    // given.
    const QModelIndex index = model->index(full);
    QString text;
    if (index.isValid()) {
        text = index.data().toString();
    } else {
        text = filename;
        if (!relative) {
            text.remove(rootPath(), Qt::CaseSensitive);
            if (text.startsWith(QDir::separator()))
                text.remove(0, 1);
        }
    }
    // Text the user is typing is not overwritten: once the dialog is visible and the field has
    // focus, the name stays as it is.
    if (!isVisible() || !ui->fileNameEdit->hasFocus())
        ui->fileNameEdit->setText(text);
}

QModelIndex NuvelFileDialog::select(const QModelIndex& index) const
{
    selection()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    return index;
}

// Makes the selected rows follow the typed names. Text starting with "//" or "\" is not looked up
// in the model and just clears the selection.
void NuvelFileDialog::_q_autoCompleteFileName(const QString& text)
{
    if (text.startsWith(QStringLiteral("//")) || text.startsWith(QLatin1Char('\\'))) {
        selection()->clearSelection();
        return;
    }
    const QStringList names = typedFiles();
    if (names.isEmpty())
        return;
    QModelIndexList oldFiles = selection()->selectedRows();
    for (const QString& name : names) {
        const QModelIndex index = model->index(name);
        // removeAll does two jobs: it tells whether the row was selected before, and it strikes
        // that row from oldFiles. What remains after the loop are selected rows that the text no
        // longer names.
        if (oldFiles.removeAll(index) == 0 && index.isValid() && !selection()->isSelected(index))
            select(index);
    }
    // Leftover rows are deselected only while the user is typing. Without this test, text set by a
    // change of selection could undo part of that selection.
    if (ui->fileNameEdit->hasFocus())
        for (const QModelIndex& index : oldFiles)
            selection()->select(index, QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
}

// Writes the selected names into the name field. Folders are left out unless a folder is being
// chosen, so clicking one while saving keeps the typed file name.
void NuvelFileDialog::_q_selectionChanged()
{
    QStringList names;
    for (const QModelIndex& index : selection()->selectedRows()) {
        if (model->isDir(index) && !IsFolderModeNav(fileMode_))
            continue;
        names.append(index.data().toString());
    }
    // Quotes are added from two names on, in the form typedFiles splits again; a single name with
    // spaces needs none.
    if (names.size() > 1)
        for (QString& n : names)
            n = QLatin1Char('"') + n + QLatin1Char('"');
    const QString text = names.join(QLatin1Char(' '));
    // The field is left alone when it has focus, is hidden or there is no name to show. The button
    // is then updated here directly, as no change of text would lead to it.
    if (!text.isEmpty() && !ui->fileNameEdit->hasFocus() && ui->fileNameEdit->isVisible())
        ui->fileNameEdit->setText(text);
    else
        _q_updateOkButton();
}

void NuvelFileDialog::_q_currentChanged(const QModelIndex& index)
{
    _q_updateOkButton();
    emit currentChanged(index.data(NuvelFileSystemModel::FilePathRole).toString());
}

// ---------------------------------------------------------------- OK button and accept

void NuvelFileDialog::_q_updateOkButton()
{
    QPushButton* button = ui->buttonBox->button(acceptMode_ == QFileDialog::AcceptSave ? QDialogButtonBox::Save
                                                                                      : QDialogButtonBox::Open);
    if (!button)
        return;
    // The tooltip is cleared first, so the reason given for an earlier name does not stay on a
    // button that is enabled again.
    button->setToolTip(QString());
    const QStringList files = selectedFiles();
    const QString text = ui->fileNameEdit->text();
    bool enable = true;
    if (text.startsWith(QStringLiteral("//")) || text.startsWith(QLatin1Char('\\'))) {
        enable = true;
    } else if (files.isEmpty()) {
        // Reached in the existing-file modes when no row is selected and no name is typed; in the
        // other modes selectedFiles falls back to the folder shown.
        enable = false;
    } else if (text == QStringLiteral("..")) {
        enable = true;
    } else {
        switch (fileMode_) {
        case QFileDialog::Directory:
        case kDirectoryOnlyMode: {
            QModelIndex index = model->index(files.first());
            if (!index.isValid())
                index = model->index(getEnvironmentVariable(files.first()));
            enable = index.isValid() && model->isDir(index);
            break;
        }
        case QFileDialog::AnyFile: {
            const QString fn = files.first();
            const QFileInfo info(fn);
            const QModelIndex idx = model->index(fn);
            QString folderPart;
            QString namePart;
            if (info.isDir()) {
                folderPart = info.canonicalFilePath();
            } else {
                // Splits the path at its last slash: "/home/x/report" gives the folder "/home/x"
                // and the name "report". An existing folder has no name part, and the next test
                // relies on that.
                const int slash = fn.lastIndexOf(QLatin1Char('/'));
                folderPart = fn.left(slash);
                namePart = fn.mid(slash + 1);
            }
            if (text.contains(QStringLiteral(".."))) {
                folderPart = info.canonicalFilePath();
                namePart = info.fileName();
            }
            // With nothing typed or selected, the path is the folder already shown. Accepting that
            // would choose no file, so the button is disabled.
            if (folderPart == QDir(rootPath()).canonicalPath() && namePart.isEmpty()) {
                enable = false;
            } else if (idx.isValid() && model->isDir(idx)) {
                enable = true;
            } else if (!idx.isValid()) {
                // The name written (the save rule applied), as Accept checks
                // it; the disabled button says why, as Accept does.
                QString written = namePart;
                if (acceptMode_ == QFileDialog::AcceptSave && saveNameRule_ && !namePart.isEmpty())
                    written = QFileInfo(saveNameRule_(folderPart + QLatin1Char('/') + namePart)).fileName();
                const QString tooLong = nameTooLong(folderPart, written);
                enable = tooLong.isEmpty();
                button->setToolTip(tooLong);
            } else {
                enable = info.exists();
            }
            break;
        }
        case QFileDialog::ExistingFile:
        case QFileDialog::ExistingFiles:
            for (const QString& f : files) {
                QModelIndex idx = model->index(f);
                if (!idx.isValid())
                    idx = model->index(getEnvironmentVariable(f));
                if (!idx.isValid()) {
                    enable = false;
                    break;
                }
                // A folder ends the check with the button enabled, because accept opens it rather
                // than choosing it. A missing file met earlier in the list has already disabled
                // the button.
                if (model->isDir(idx)) {
                    enable = true;
                    break;
                }
            }
            break;
        default:
            break;
        }
    }
    button->setEnabled(enable);
}

void NuvelFileDialog::accept()
{
    const QStringList files = selectedFiles();
    if (files.isEmpty())
        return;
    const QString lineText = ui->fileNameEdit->text();
    if (lineText == QStringLiteral("..")) {
        _q_navigateToParent();
        // Signals are held back while the text is selected, and the earlier blocking state is put
        // back rather than simply cleared, in case a caller had blocked them too.
        const bool blocked = ui->fileNameEdit->blockSignals(true);
        ui->fileNameEdit->selectAll();
        ui->fileNameEdit->blockSignals(blocked);
        return;
    }
    switch (fileMode_) {
    case QFileDialog::Directory:
    case kDirectoryOnlyMode: {
        QString fn = files.first();
        QFileInfo info(fn);
        if (!info.exists())
            info = QFileInfo(getEnvironmentVariable(fn));
        if (info.exists() && info.isDir()) {
            emitFilesSelected(files);
            QDialog::accept();
        }
        return;
    }
    case QFileDialog::AnyFile: {
        // A folder is opened and the dialog stays up, so in this mode the user can walk through
        // folders with the same button.
        if (QFileInfo(files.first()).isDir()) {
            setDirectory(QFileInfo(files.first()).absoluteFilePath());
            return;
        }
        // The name the caller writes: what is asked about and chosen.
        const QString fn = acceptMode_ == QFileDialog::AcceptSave && saveNameRule_ ? saveNameRule_(files.first())
                                                                                  : files.first();
        // Checked afresh, since the rule may have changed the name: the existence, length and
        // overwrite tests must look at the file that will really be written.
        const QFileInfo info(fn);
        if (info.isDir()) {
            setDirectory(info.absoluteFilePath());
            return;
        }
        if (!info.exists()) {
            // The name written, the save rule's suffix added (a name that fits
            // while its written form does not), counted in bytes as the file
            // system counts it: said, never a button that does nothing.
            const QString tooLong = nameTooLong(info.path(), info.fileName());
            if (!tooLong.isEmpty()) {
                QMessageBox::warning(this, windowTitle(), tooLong);
                return;
            }
        }
        // Only an existing file in save mode, with confirmation not switched off, goes on to the
        // question below. Its default button is No, so pressing Enter does not replace the file.
        if (!info.exists() || testOption(DontConfirmOverwrite) || acceptMode_ == QFileDialog::AcceptOpen) {
            emitFilesSelected(QStringList(fn));
            QDialog::accept();
            return;
        }
        const auto answer = QMessageBox::warning(this, windowTitle(),
            QCoreApplication::translate("FileFormat", "%1 already exists.\nDo you want to replace it?")
                .arg(info.fileName()),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer == QMessageBox::Yes) {
            emitFilesSelected(QStringList(fn));
            QDialog::accept();
        }
        return;
    }
    case QFileDialog::ExistingFile:
    case QFileDialog::ExistingFiles: {
        if (files.size() == 1 && QFileInfo(files.first()).isDir()) {
            _q_enterDirectory(model->index(files.first()));
            ui->fileNameEdit->clear();
            return;
        }
        // The files are checked in order and nothing is emitted until the loop has passed them
        // all. A missing file or a folder ends the attempt with the dialog still open.
        for (const QString& file : files) {
            QFileInfo info(file);
            if (!info.exists())
                info = QFileInfo(getEnvironmentVariable(file));
            if (!info.exists()) {
                QMessageBox::warning(this, windowTitle(),
                    QCoreApplication::translate(
                        "FileFormat", "%1\nFile not found.\nPlease verify the correct file name was given.")
                        .arg(QFileInfo(file).fileName()));
                return;
            }
            if (info.isDir()) {
                setDirectory(info.absoluteFilePath());
                ui->fileNameEdit->clear();
                return;
            }
        }
        emitFilesSelected(files);
        QDialog::accept();
        return;
    }
    default:
        return;
    }
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
