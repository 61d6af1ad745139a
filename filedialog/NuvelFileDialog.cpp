#include "filedialog/NuvelFileDialog.h"

#include "filedialog/Completer.h"
#include "filedialog/FileDialogViews.h"
#include "filedialog/FileSideBar.h"
#include "filedialog/FileSystemModel.h"
#include "filedialog/FileUrlModel.h"
#include "filedialog/HeaderWidget.h"
#include "filedialog/MountWatcher.h"
#include "filedialog/ThumbView.h"
#include "document/fileformat/FileFormatBase.h"
#include "gui/GuiUtils.h"
#include "gui/NVLProgressBarStyle.h"
#include "style/StyleIcons.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegExp>
#include <QSettings>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStyle>
#include <QToolButton>

#include <unistd.h>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

const char* const kFilterRegExp = "^([^()]*)\\(([a-zA-Z0-9_.*? +;#\\-\\[\\]@\\{\\}/!<>\\$%&=^~:\\|]*)\\)$";

QString& LastVisitedFolder()
{
    static QString folder;
    return folder;
}

// The application's own settings, when the application is the program's.
bool AppSetting(const char* key)
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || !app->inherits("NuvelApplication"))
        return false;
    return QSettings().value(QString::fromLatin1(key), false).toBool();
}

bool IsFolderMode(QFileDialog::FileMode mode)
{
    return mode == QFileDialog::Directory || mode == kDirectoryOnlyMode;
}

} // namespace

// ---------------------------------------------------------------- filters

QStringList qt_make_filter_list(const QString& filter)
{
    if (filter.isEmpty())
        return QStringList();
    QString sep = QStringLiteral(";;");
    if (!filter.contains(sep) && filter.contains(QLatin1Char('\n')))
        sep = QStringLiteral("\n");
    return filter.split(sep);
}

QStringList qt_strip_filters(const QStringList& filters)
{
    QStringList out;
    QRegExp r(QString::fromLatin1(kFilterRegExp));
    for (const QString& f : filters) {
        QString name = f;
        if (r.indexIn(name) >= 0)
            name = r.cap(1);
        out.append(name.simplified());
    }
    return out;
}

QStringList qt_clean_filter_list(const QString& filter)
{
    QRegExp r(QString::fromLatin1(kFilterRegExp));
    QString f = filter;
    if (r.indexIn(filter) >= 0)
        f = r.cap(2);
    return f.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// ---------------------------------------------------------------- construction

NuvelFileDialog::NuvelFileDialog(QWidget* parent, const QString&, const QString&)
    : QDialog(parent, Qt::WindowFlags()), iconProvider(this), ui(new Ui_NuvelFileDialogClass)
{
    ui->setupUi(this);
    ui->buttonBox->setStandardButtons(QDialogButtonBox::Open | QDialogButtonBox::Cancel);
    createWidgets();
    createMenuActions();
    saveExtendedLog = AppSetting("SaveExtendedLog");
    const bool restored = restoreState(ReadStoredFileDialogState());
    position = restored ? pos() : (parentWidget() ? parentWidget()->geometry().topLeft() : QPoint());
}

NuvelFileDialog::~NuvelFileDialog()
{
    WriteStoredFileDialogState(saveState());
    // The views and the completer model hold the model: they go first.
    delete ui->stackedWidget;
    delete model;
    model = nullptr;
    delete ui;
}

void NuvelFileDialog::createWidgets()
{
    const bool noThumbnails = AppSetting("DisableThumbnails");
    model = new NuvelFileSystemModel(this);
    if (!noThumbnails)
        model->setIconProvider(&iconProvider);
    // Files the chosen types leave out are not listed (this desktop hides
    // them; greyed-out entries read as choosable).
    model->setNameFilterDisables(false);

    mountWatcher = new MountWatcher(this);
    connect(mountWatcher, &MountWatcher::volumeMounted, this, &NuvelFileDialog::OnVolumeMounted);
    connect(mountWatcher, &MountWatcher::volumeUnmounted, this, &NuvelFileDialog::OnVolumeUnmounted);

    connect(model, &NuvelFileSystemModel::fileRenamed, this, &NuvelFileDialog::_q_fileRenamed);
    connect(model, &NuvelFileSystemModel::rootPathChanged, this, &NuvelFileDialog::_q_pathChanged);
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex& parent, int, int) { _q_rowsInserted(parent); });
    model->setReadOnly(false);

    ui->sidebar->init(model, GetStartPlaceUrls());
    connect(ui->sidebar, &FileSideBar::goToUrl, this, &NuvelFileDialog::_q_goToUrl);

    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &NuvelFileDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &NuvelFileDialog::reject);

    ui->lookInCombo->init(this);
    connect(ui->lookInCombo, &QComboBox::textActivated, this,
            &NuvelFileDialog::_q_goToDirectory);
    ui->lookInCombo->setInsertPolicy(QComboBox::NoInsert);
    ui->lookInCombo->setDuplicatesEnabled(false);

    ui->fileNameEdit->init(this);
    ui->fileNameLabel->setBuddy(ui->fileNameEdit);
    auto* completerModel = new CompleterModel(this, model);
    completer = new NuvelCompleter(completerModel, this);
    completer->setCompletionRole(NuvelFileSystemModel::RelativePathRole);
    ui->fileNameEdit->setCompleter(completer);
    connect(ui->fileNameEdit, &QLineEdit::textChanged, this, &NuvelFileDialog::_q_autoCompleteFileName);
    connect(ui->fileNameEdit, &QLineEdit::textChanged, this, &NuvelFileDialog::_q_updateOkButton);
    connect(ui->fileNameEdit, &QLineEdit::returnPressed, this, &NuvelFileDialog::accept);

    ui->fileTypeCombo->setDuplicatesEnabled(false);
    ui->fileTypeCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ui->fileTypeCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(ui->fileTypeCombo, QOverload<int>::of(&QComboBox::activated), this, &NuvelFileDialog::_q_useNameFilter);
    connect(ui->fileTypeCombo, &QComboBox::textActivated, this,
            &NuvelFileDialog::filterSelected);

    ui->listView->init(this);
    ui->listView->setModel(model);
    connect(ui->listView, &QAbstractItemView::activated, this, &NuvelFileDialog::_q_enterDirectory);
    connect(ui->listView, &QWidget::customContextMenuRequested, this, &NuvelFileDialog::_q_showContextMenu);
    auto* shortcut = new QShortcut(ui->listView);
    shortcut->setKey(QKeySequence(QStringLiteral("Delete")));
    connect(shortcut, &QShortcut::activated, this, &NuvelFileDialog::_q_deleteCurrent);

    ui->treeView->init(this);
    ui->treeView->setModel(model);
    QHeaderView* treeHeader = ui->treeView->header();
    const QFontMetrics fm(font());
    const char* samples[] = {"wwwwwwwwwwwwwwwwwwwwwwwwww", "128.88 GB", "mp3Folder", "10/29/81 02:02PM",
                             "100000 x 100000 x 10000"};
    for (int i = 0; i < 5 && i < treeHeader->count(); ++i)
        treeHeader->resizeSection(i, fm.horizontalAdvance(QString::fromLatin1(samples[i])));
    auto* showHeaderGroup = new QActionGroup(this);
    showHeaderGroup->setExclusive(false);
    connect(showHeaderGroup, &QActionGroup::triggered, this, &NuvelFileDialog::_q_showHeader);
    for (int i = 1; i < model->columnCount(QModelIndex()); ++i) {
        auto* action = new QAction(showHeaderGroup);
        action->setCheckable(true);
        action->setChecked(true);
        action->setText(model->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString());
        treeHeader->addAction(action);
    }
    treeHeader->setContextMenuPolicy(Qt::ActionsContextMenu);

    QItemSelectionModel* oldTreeSelection = ui->treeView->selectionModel();
    ui->treeView->setSelectionModel(ui->listView->selectionModel());
    delete oldTreeSelection;
    connect(ui->treeView, &QAbstractItemView::activated, this, &NuvelFileDialog::_q_enterDirectory);
    connect(ui->treeView, &QWidget::customContextMenuRequested, this, &NuvelFileDialog::_q_showContextMenu);
    connect(ui->treeView, &FileDialogTreeView::SendIndex, model, &NuvelFileSystemModel::OnGetIndex);
    connect(model, &NuvelFileSystemModel::UpdateIndex, ui->treeView,
            QOverload<const QModelIndex&>::of(&QAbstractItemView::update));
    shortcut = new QShortcut(ui->treeView);
    shortcut->setKey(QKeySequence(QStringLiteral("Delete")));
    connect(shortcut, &QShortcut::activated, this, &NuvelFileDialog::_q_deleteCurrent);

    // The sort menu.
    auto* columnGroup = new QActionGroup(this);
    columnGroup->setExclusive(true);
    for (int i = 0; i < model->columnCount(QModelIndex()); ++i) {
        auto* action = new QAction(model->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString(), columnGroup);
        action->setCheckable(true);
        action->setData(i);
        sortMenu.addAction(action);
    }
    sortMenu.addSeparator();
    auto* orderGroup = new QActionGroup(this);
    orderGroup->setExclusive(true);
    auto* ascending = new QAction(QCoreApplication::translate("FileFormat", "Sort Ascending"), orderGroup);
    ascending->setCheckable(true);
    ascending->setData(0);
    auto* descending = new QAction(QCoreApplication::translate("FileFormat", "Sort Descending"), orderGroup);
    descending->setCheckable(true);
    descending->setData(1);
    sortMenu.addAction(ascending);
    sortMenu.addAction(descending);
    ui->toolButtonSort->setMenu(&sortMenu);
    connect(columnGroup, &QActionGroup::triggered, this, &NuvelFileDialog::_q_sort);
    connect(orderGroup, &QActionGroup::triggered, this, &NuvelFileDialog::_q_sortOrder);
    connect(treeHeader, &QHeaderView::sortIndicatorChanged, this, &NuvelFileDialog::_q_OnSortIndicatorChanged);
    _q_OnSortIndicatorChanged(treeHeader->sortIndicatorSection(), treeHeader->sortIndicatorOrder());

    ui->thumbView->init(this);
    ui->thumbView->setModel(model);
    QItemSelectionModel* oldThumbSelection = ui->thumbView->selectionModel();
    ui->thumbView->setSelectionModel(ui->listView->selectionModel());
    delete oldThumbSelection;
    connect(ui->thumbView, &QAbstractItemView::activated, this, &NuvelFileDialog::_q_enterDirectory);
    connect(ui->thumbView, &QWidget::customContextMenuRequested, this, &NuvelFileDialog::_q_showContextMenu);
    shortcut = new QShortcut(ui->thumbView);
    shortcut->setKey(QKeySequence(QStringLiteral("Delete")));
    connect(shortcut, &QShortcut::activated, this, &NuvelFileDialog::_q_deleteCurrent);

    connect(this, &NuvelFileDialog::pathChanged, &iconProvider, &FileIconProvider::OnChangePath, Qt::QueuedConnection);
    connect(ui->thumbView, &FileDialogThumbView::SendFileList, &iconProvider, &FileIconProvider::OnGetPaths);
    connect(&iconProvider, &FileIconProvider::UpdateThumbnail, model, &NuvelFileSystemModel::OnUpdateThumbnail);
    connect(model, &NuvelFileSystemModel::UpdateThumbIndex, ui->thumbView,
            QOverload<const QModelIndex&>::of(&QAbstractItemView::update));

    QItemSelectionModel* sel = ui->listView->selectionModel();
    connect(sel, &QItemSelectionModel::selectionChanged, this, &NuvelFileDialog::_q_selectionChanged);
    connect(sel, &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) { _q_currentChanged(current); });

    ui->splitter->setStretchFactor(ui->splitter->indexOf(ui->frame), 7);

    ui->m_Header->SetRange(kMinThumbnailSize, kMaxThumbnailSize);
    ui->m_Header->SetInterval(1);
    ui->m_Header->SetValue(kMinThumbnailSize);

    createToolButtons();
}

void NuvelFileDialog::createToolButtons()
{
    struct Button {
        QToolButton* button;
        QStyle::StandardPixmap icon;
        void (NuvelFileDialog::*slot)();
    };
    const Button buttons[] = {
        {ui->backButton, QStyle::SP_ArrowBack, &NuvelFileDialog::_q_navigateBackward},
        {ui->forwardButton, QStyle::SP_ArrowForward, &NuvelFileDialog::_q_navigateForward},
        {ui->toParentButton, QStyle::SP_FileDialogToParent, &NuvelFileDialog::_q_navigateToParent},
        {ui->newFolderButton, QStyle::SP_FileDialogNewFolder, &NuvelFileDialog::_q_createDirectory},
        {ui->listModeButton, QStyle::SP_FileDialogListView, &NuvelFileDialog::_q_showListView},
        {ui->detailModeButton, QStyle::SP_FileDialogDetailedView, &NuvelFileDialog::_q_showDetailsView},
        {ui->thumbModeButton, QStyle::SP_FileDialogContentsView, &NuvelFileDialog::_q_showThumbView},
    };
    const int side = ui->fileNameEdit->sizeHint().height();
    for (const Button& b : buttons) {
        b.button->setIcon(style()->standardIcon(b.icon, nullptr, this));
        b.button->setAutoRaise(true);
        connect(b.button, &QToolButton::clicked, this, b.slot);
        if (NVLProgressBarStyle::usingNuvelStyle)
            Nuvel::Style::setNuvelShape(b.button, "None");
        else
            b.button->setFixedSize(side, side);
    }
    ui->backButton->setEnabled(false);
    ui->forwardButton->setEnabled(false);
    ui->toParentButton->setEnabled(false);
    ui->thumbModeButton->setDown(true);
}

void NuvelFileDialog::createMenuActions()
{
    auto* goHome = new QAction(this);
    goHome->setShortcut(QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_H));
    connect(goHome, &QAction::triggered, this, &NuvelFileDialog::_q_goHome);
    addAction(goHome);

    auto* goToParent = new QAction(this);
    goToParent->setObjectName(QStringLiteral("qt_goto_parent_action"));
    connect(goToParent, &QAction::triggered, this, &NuvelFileDialog::_q_navigateToParent);
    addAction(goToParent);

    renameAction = new QAction(this);
    renameAction->setEnabled(false);
    renameAction->setObjectName(QStringLiteral("qt_rename_action"));
    connect(renameAction, &QAction::triggered, this, &NuvelFileDialog::_q_renameCurrent);

    deleteAction = new QAction(this);
    deleteAction->setEnabled(false);
    deleteAction->setObjectName(QStringLiteral("qt_delete_action"));
    connect(deleteAction, &QAction::triggered, this, &NuvelFileDialog::_q_deleteCurrent);

    showHiddenAction = new QAction(this);
    showHiddenAction->setObjectName(QStringLiteral("qt_show_hidden_action"));
    showHiddenAction->setCheckable(true);
    connect(showHiddenAction, &QAction::triggered, this, &NuvelFileDialog::_q_showHidden);

    newFolderAction = new QAction(this);
    newFolderAction->setObjectName(QStringLiteral("qt_new_folder_action"));
    connect(newFolderAction, &QAction::triggered, this, &NuvelFileDialog::_q_createDirectory);
}

// ---------------------------------------------------------------- modes and options

void NuvelFileDialog::setAcceptMode(QFileDialog::AcceptMode mode)
{
    acceptMode_ = mode;
    const QDialogButtonBox::StandardButton button =
        mode == QFileDialog::AcceptSave ? QDialogButtonBox::Save : QDialogButtonBox::Open;
    ui->buttonBox->setStandardButtons(button | QDialogButtonBox::Cancel);
    ui->buttonBox->button(button)->setEnabled(false);
    _q_updateOkButton();
    if (mode == QFileDialog::AcceptSave)
        ui->lookInCombo->setEditable(false);
}

void NuvelFileDialog::setFileMode(QFileDialog::FileMode mode)
{
    fileMode_ = mode;
    const QAbstractItemView::SelectionMode selectionMode =
        mode == QFileDialog::ExistingFiles ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection;
    ui->listView->setSelectionMode(selectionMode);
    ui->treeView->setSelectionMode(selectionMode);
    ui->thumbView->setSelectionMode(selectionMode);
    QDir::Filters filters = model->filter();
    if (mode == kDirectoryOnlyMode)
        filters = (filters | QDir::Dirs | QDir::Drives | QDir::AllDirs) & ~QDir::Files;
    else
        filters |= QDir::Dirs | QDir::Files | QDir::Drives | QDir::AllDirs;
    model->setFilter(filters);
    ui->fileTypeCombo->setEnabled(mode != kDirectoryOnlyMode);
    _q_updateOkButton();
}

void NuvelFileDialog::setOptions(Options newOptions)
{
    if (newOptions == options_)
        return;
    const Options changed = newOptions ^ options_;
    options_ = newOptions;
    if (changed & DontResolveSymlinks)
        model->setResolveSymlinks(!(newOptions & DontResolveSymlinks));
    if (changed & ReadOnly) {
        const bool ro = newOptions & ReadOnly;
        model->setReadOnly(ro);
        renameAction->setEnabled(!ro);
        deleteAction->setEnabled(!ro);
    }
    if (changed & HideNameFilterDetails)
        setNameFilters(nameFilters_);
}

void NuvelFileDialog::setOption(Option option, bool on)
{
    if (testOption(option) != on)
        setOptions(options_ ^ option);
}

bool NuvelFileDialog::testOption(Option option) const
{
    return (options_ & option) != 0;
}

void NuvelFileDialog::setNameFilterDetailsVisible(bool visible)
{
    if (isNameFilterDetailsVisible() != visible)
        setOptions(options_ ^ HideNameFilterDetails);
}

void NuvelFileDialog::setConfirmOverwrite(bool on)
{
    if (confirmOverwrite() != on)
        setOptions(options_ ^ DontConfirmOverwrite);
}

// ---------------------------------------------------------------- views

NuvelFileDialog::ViewMode NuvelFileDialog::viewMode() const
{
    if (ui->stackedWidget->currentWidget() == ui->page)
        return List;
    if (ui->stackedWidget->currentWidget() == ui->page_2)
        return Detail;
    return Thumbnail;
}

void NuvelFileDialog::setViewMode(ViewMode mode)
{
    if (mode == List)
        _q_showListView();
    else if (mode == Detail)
        _q_showDetailsView();
    else
        _q_showThumbView();
}

QAbstractItemView* NuvelFileDialog::currentView() const
{
    if (!ui || !ui->stackedWidget)
        return nullptr;
    return shownView();
}

QAbstractItemView* NuvelFileDialog::shownView() const
{
    QWidget* page = ui->stackedWidget->currentWidget();
    if (page == ui->page)
        return ui->listView;
    if (page == ui->page_2)
        return ui->treeView;
    return ui->thumbView;
}

FileDialogLineEdit* NuvelFileDialog::lineEdit() const
{
    return ui->fileNameEdit;
}

HeaderWidget* NuvelFileDialog::header() const
{
    return ui ? ui->m_Header : nullptr;
}

QToolButton* NuvelFileDialog::buttonOptions() const
{
    return ui->btShowSaveOptions;
}

QGridLayout* NuvelFileDialog::gridLayout() const
{
    return ui->gridLayout;
}

QList<QUrl> NuvelFileDialog::sidebarUrls() const
{
    return ui->sidebar->urlModel->urls();
}

void NuvelFileDialog::setSidebarUrls(const QList<QUrl>& urls)
{
    ui->sidebar->urlModel->setUrls(urls);
}

int NuvelFileDialog::MinThumbnailSize() const
{
    return ui->m_Header->GetMinimum();
}

int NuvelFileDialog::MaxThumbnailSize() const
{
    return ui->m_Header->GetMaximum();
}

int NuvelFileDialog::ThumbnailSize() const
{
    return ui ? ui->m_Header->GetValue() : kMinThumbnailSize;
}

void NuvelFileDialog::setLastVisitedDirectory(const QString& path)
{
    LastVisitedFolder() = path;
}

QString NuvelFileDialog::lastVisitedDirectory()
{
    return LastVisitedFolder();
}

void NuvelFileDialog::showMode(int page)
{
    QToolButton* buttons[] = {ui->listModeButton, ui->detailModeButton, ui->thumbModeButton};
    QAbstractItemView* views[] = {ui->listView, ui->treeView, ui->thumbView};
    for (int i = 0; i < 3; ++i) {
        buttons[i]->setDown(i == page);
        views[i]->setVisible(i == page);
    }
    ui->m_Header->setVisible(page == 2);
    ui->stackedWidget->setCurrentIndex(page);
    views[page]->doItemsLayout();
}

void NuvelFileDialog::_q_showListView()
{
    showMode(0);
}

void NuvelFileDialog::_q_showDetailsView()
{
    showMode(1);
}

void NuvelFileDialog::_q_showThumbView()
{
    showMode(2);
}

// ---------------------------------------------------------------- show, hide, texts

void NuvelFileDialog::showEvent(QShowEvent*)
{
    // The base class's placement is not wanted: the dialog reopens where
    // the user left it.
    ui->retranslateUi(this);
    move(position);
    ui->lookInLabel->setText(QCoreApplication::translate("FileFormat", "LookIn"));
    ui->fileNameLabel->setText(
        (IsFolderMode(fileMode_) ? QCoreApplication::translate("FileFormat", "Directory")
                                 : QCoreApplication::translate("FileFormat", "FileName"))
        + QStringLiteral(":"));
    ui->fileTypeLabel->setText(QCoreApplication::translate("FileFormat", "FileType") + QStringLiteral(":"));
    if (acceptMode_ == QFileDialog::AcceptOpen) {
        if (QPushButton* b = ui->buttonBox->button(QDialogButtonBox::Open))
            b->setText(QCoreApplication::translate("FileFormat", "AcceptOpen"));
        if (fileMode_ == QFileDialog::ExistingFiles)
            setWindowTitle(QCoreApplication::translate("FileFormat", "Select one or more files to open"));
        else if (fileMode_ == QFileDialog::ExistingFile)
            setWindowTitle(QCoreApplication::translate("FileFormat", "Select file to open"));
    } else {
        if (QPushButton* b = ui->buttonBox->button(QDialogButtonBox::Save))
            b->setText(QCoreApplication::translate("FileFormat", "AcceptSave"));
        setWindowTitle(QCoreApplication::translate("FileFormat", "Save as"));
    }
    if (!caption_.isEmpty())
        setWindowTitle(caption_);
    if (QPushButton* b = ui->buttonBox->button(QDialogButtonBox::Cancel))
        b->setText(QCoreApplication::translate("FileFormat", "Reject"));
    renameAction->setText(QCoreApplication::translate("FileFormat", "&Rename"));
    deleteAction->setText(QCoreApplication::translate("FileFormat", "&Delete"));
    showHiddenAction->setText(QCoreApplication::translate("FileFormat", "Show &hidden files"));
    newFolderAction->setText(QCoreApplication::translate("FileFormat", "&New Folder"));
    ui->toolButtonSort->setText(QCoreApplication::translate("FileFormat", "Sort") + QStringLiteral(" "));
}

void NuvelFileDialog::hideEvent(QHideEvent* event)
{
    position = pos();
    QDialog::hideEvent(event);
}

// ---------------------------------------------------------------- warning row, log

void NuvelFileDialog::OnAttention(int lost)
{
    if (lost == 0) {
        ui->labelIcon->hide();
        ui->labelAttention->hide();
        return;
    }
    QStringList parts;
    for (const LostFeatureText& row : kLostFeatureTexts)
        if (lost & row.bit)
            parts.append(QCoreApplication::translate(kLostFeaturesContext, row.shortName.text, row.shortName.comment));
    ui->labelAttention->setText(
        QCoreApplication::translate("FileFormat", "Attention! Lost data:", "Attention") + QStringLiteral(" ")
        + parts.join(QStringLiteral(", ")));
    ui->labelIcon->show();
    ui->labelAttention->show();
}

void NuvelFileDialog::SaveExtendedLog(const QString& text)
{
    if (!saveExtendedLog)
        return;
    QFile file(QDir::homePath() + QStringLiteral("/FILEDIALOG.log"));
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Text))
        return;
    file.write(text.toUtf8() + "\n");
    file.close();
}

// ---------------------------------------------------------------- volumes

void NuvelFileDialog::OnVolumeMounted(const QString& path)
{
    setSidebarUrls(InsertVolumePlace(sidebarUrls(), path));
}

void NuvelFileDialog::OnVolumeUnmounted()
{
    setSidebarUrls(PruneVolumePlaces(sidebarUrls(), GetVolumeUrls()));
}

// ---------------------------------------------------------------- state

QByteArray NuvelFileDialog::saveState() const
{
    return SaveFileDialogState(*this);
}

bool NuvelFileDialog::restoreState(const QByteArray& state)
{
    return RestoreFileDialogState(state, *this);
}

QWidget* NuvelFileDialog::stateWindow() const
{
    return const_cast<NuvelFileDialog*>(this);
}

QSplitter* NuvelFileDialog::stateSplitter() const
{
    return ui->splitter;
}

QHeaderView* NuvelFileDialog::stateHeader() const
{
    return ui->treeView->header();
}

QList<QUrl> NuvelFileDialog::statePlaces() const
{
    return sidebarUrls();
}

void NuvelFileDialog::setStatePlaces(const QList<QUrl>& urls)
{
    setSidebarUrls(urls);
}

QStringList NuvelFileDialog::stateHistory() const
{
    return history();
}

void NuvelFileDialog::setStateHistory(const QStringList& folders)
{
    setHistory(folders);
}

QString NuvelFileDialog::stateLastVisitedFolder() const
{
    return lastVisitedDirectory();
}

void NuvelFileDialog::setStateFolder(const QString& folder)
{
    setDirectory(folder);
}

int NuvelFileDialog::stateViewMode() const
{
    return int(viewMode());
}

void NuvelFileDialog::setStateViewMode(int mode)
{
    setViewMode(ViewMode(mode));
}

int NuvelFileDialog::stateThumbnailSize() const
{
    return ThumbnailSize();
}

void NuvelFileDialog::setStateThumbnailSize(int minimum, int maximum, int value)
{
    ui->m_Header->SetRange(minimum, maximum);
    ui->m_Header->SetValue(value);
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
