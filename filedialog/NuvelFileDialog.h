#pragma once

// The program's own open and save dialog: look-in box with back, forward,
// parent and new-folder buttons, places, list / detail / thumbnail views over
// one file system model, the file-name line with completion, the file-type
// box, a warning row about what a save would lose and a room (grid row 4)
// for a format's save-options panel.

#include "filedialog/FileDialogLink.h"
#include "filedialog/FileDialogState.h"
#include "filedialog/FileIconProvider.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QPoint>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <utility>

// QFileDialog's folders-only mode (value 4, DirectoryOnly, which Qt 5.15
// deprecates in favour of an option): in this dialog a mode of its own,
// folders only and no file types.
constexpr QFileDialog::FileMode kDirectoryOnlyMode = QFileDialog::FileMode(4);

class QAbstractItemView;
class QAction;
class QComboBox;
class QDialogButtonBox;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QItemSelectionModel;
class QLabel;
class QSpacerItem;
class QSplitter;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace Nuvel {
namespace Document {
namespace FileFormat {

class FileDialogComboBox;
class FileDialogLineEdit;
class FileDialogListView;
class FileDialogThumbView;
class FileDialogTreeView;
class FileSideBar;
class HeaderWidget;
class MountWatcher;
class NuvelCompleter;
class NuvelFileSystemModel;

// Name filters: "Name (*.a *.b)" or a bare list of patterns.
// The filters of one text: split at ";;", or at line breaks when there is no
// ";;"; empty for an empty text.
QStringList qt_make_filter_list(const QString& filter);
// The names of the filters (the whole text where a filter has no pattern
// part), simplified.
QStringList qt_strip_filters(const QStringList& filters);
// The patterns of one filter.
QStringList qt_clean_filter_list(const QString& filter);

// The form of the dialog.
class Ui_NuvelFileDialogClass {
public:
    QGridLayout* gridLayout;
    QLabel* lookInLabel;
    QHBoxLayout* hboxLayout;
    FileDialogComboBox* lookInCombo;
    QToolButton* backButton;
    QToolButton* forwardButton;
    QToolButton* toParentButton;
    QToolButton* newFolderButton;
    QSplitter* splitter;
    FileSideBar* sidebar;
    QFrame* frame;
    QVBoxLayout* vboxLayout;
    QFrame* frame2;
    QHBoxLayout* horizontalLayout_3;
    QToolButton* listModeButton;
    QToolButton* detailModeButton;
    QToolButton* thumbModeButton;
    QToolButton* toolButtonSort;
    QSpacerItem* horizontalSpacer;
    HeaderWidget* m_Header;
    QStackedWidget* stackedWidget;
    QWidget* page;
    QVBoxLayout* vboxLayout1;
    FileDialogListView* listView;
    QWidget* page_2;
    QVBoxLayout* vboxLayout2;
    FileDialogTreeView* treeView;
    QWidget* page_3;
    QVBoxLayout* verticalLayout;
    FileDialogThumbView* thumbView;
    QLabel* fileNameLabel;
    FileDialogLineEdit* fileNameEdit;
    QLabel* fileTypeLabel;
    QComboBox* fileTypeCombo;
    QHBoxLayout* horizontalLayout;
    QLabel* labelIcon;
    QLabel* labelAttention;
    QDialogButtonBox* buttonBox;
    QToolButton* btShowSaveOptions;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};

class NuvelFileDialog : public QDialog, public FileDialogLink, public FileDialogStateHost {
    Q_OBJECT
public:
    enum Option {
        ShowDirsOnly = 0x1,
        DontResolveSymlinks = 0x2,
        DontConfirmOverwrite = 0x4,
        DontUseSheet = 0x8,
        DontUseNativeDialog = 0x10,
        ReadOnly = 0x20,
        HideNameFilterDetails = 0x40
    };
    Q_DECLARE_FLAGS(Options, Option)

    enum ViewMode { Detail = 0, List = 1, Thumbnail = 2 };

    NuvelFileDialog(QWidget* parent, const QString& caption = QString(), const QString& directory = QString());
    ~NuvelFileDialog() override;

    // ---- modes and options
    QFileDialog::AcceptMode acceptMode() const { return acceptMode_; }
    void setAcceptMode(QFileDialog::AcceptMode mode);
    QFileDialog::FileMode fileMode() const { return fileMode_; }
    void setFileMode(QFileDialog::FileMode mode);
    Options options() const { return options_; }
    void setOptions(Options options);
    void setOption(Option option, bool on = true);
    bool testOption(Option option) const;
    bool isNameFilterDetailsVisible() const { return !testOption(HideNameFilterDetails); }
    void setNameFilterDetailsVisible(bool visible);
    bool confirmOverwrite() const { return !testOption(DontConfirmOverwrite); }
    void setConfirmOverwrite(bool on);
    QString defaultSuffix() const { return defaultSuffix_; }
    void setDefaultSuffix(const QString& suffix) { defaultSuffix_ = suffix; }
    // In save mode, the name the caller writes for the chosen one (a suffix
    // it adds, say): the question before replacing a file, and the file
    // chosen, are of that name. None by default.
    using SaveNameRule = std::function<QString(const QString&)>;
    void setSaveNameRule(SaveNameRule rule) { saveNameRule_ = std::move(rule); }
    const SaveNameRule& saveNameRule() const { return saveNameRule_; }

    // ---- views
    ViewMode viewMode() const;
    void setViewMode(ViewMode mode);
    QAbstractItemView* currentView() const;
    FileDialogLineEdit* lineEdit() const;
    HeaderWidget* header() const override;
    QToolButton* buttonOptions() const;
    QList<QUrl> sidebarUrls() const;
    void setSidebarUrls(const QList<QUrl>& urls);
    int MinThumbnailSize() const;
    int MaxThumbnailSize() const;
    int ThumbnailSize() const override;
    static void setLastVisitedDirectory(const QString& path);
    static QString lastVisitedDirectory();
    // The extended log: a line appended to ~/FILEDIALOG.log when the
    // application's "SaveExtendedLog" setting is on.
    void SaveExtendedLog(const QString& text);
    bool extendedLogEnabled() const { return saveExtendedLog; }

    // ---- folders, history and selection
    QDir directory() const;
    void setDirectory(const QString& directory);
    QStringList history() const;
    void setHistory(const QStringList& paths);
    void selectFile(const QString& filename);
    // Nothing selected and an empty file-name line: what a wrapper that
    // has no name to propose shows (selectFile of an empty name changes
    // nothing, so the shared dialog would keep the last use's name).
    void clearFileName();
    // The title shown instead of the one of the mode ("Select file to
    // open", "Save as") while it is not empty; each use sets its own.
    void setCaption(const QString& caption) { caption_ = caption; }
    QString caption() const { return caption_; }
    QStringList selectedFiles() const;
    QStringList typedFiles() const;
    QStringList addDefaultSuffixToFiles(const QStringList& names) const;
    static QString getEnvironmentVariable(const QString& text);
    static int maxNameLength(const QString& folder);
    // Why `name` cannot be made in `folder` (longer than its file system
    // takes), or empty when it can.
    static QString nameTooLong(const QString& folder, const QString& name);
    void emitFilesSelected(const QStringList& files);
    bool removeDirectory(const QString& path);
    bool itemViewKeyboardEvent(QKeyEvent* event) override;

    // ---- filters
    void setNameFilters(const QStringList& filters);
    QStringList nameFilters() const { return nameFilters_; }
    void selectNameFilter(const QString& filter);
    void setFilter(QDir::Filters filters);
    QDir::Filters filter() const;

    // ---- state
    QByteArray saveState() const;
    bool restoreState(const QByteArray& state);

    // ---- for the wrappers and tests
    NuvelFileSystemModel* fileSystemModel() const override { return model; }
    FileIconProvider& IconProvider() { return iconProvider; }
    Ui_NuvelFileDialogClass* form() const { return ui; }
    QGridLayout* gridLayout() const;
    QMenu* SortMenu() { return &sortMenu; }
    QAction* RenameAction() const { return renameAction; }
    QAction* DeleteAction() const { return deleteAction; }
    QAction* ShowHiddenAction() const { return showHiddenAction; }
    QAction* NewFolderAction() const { return newFolderAction; }
    MountWatcher* Mounts() const { return mountWatcher; }
    int HistoryLocation() const { return historyLocation; }
    QStringList NavigationHistory() const { return history_; }
    // The actions of the context menu at `pos` of the shown view (what
    // _q_showContextMenu shows).
    QList<QAction*> contextMenuActions(const QPoint& pos);
    // Asked before files go to the trash; tests replace it. True to go on.
    std::function<bool(const QStringList&)> confirmDelete;

    void WriteExtendedLog(const QString& line) override { SaveExtendedLog(line); }

    void accept() override;

signals:
    void fileSelected(const QString& file);
    void filterSelected(const QString& filter);
    void directoryEntered(const QString& directory);
    void currentChanged(const QString& path);
    void filesSelected(const QStringList& files);
    void pathChanged(const QString& path);

public slots:
    void OnAttention(int lost);

private slots:
    void _q_goHome();
    void _q_pathChanged(const QString& newPath);
    void _q_navigateBackward();
    void _q_navigateForward();
    void _q_navigateToParent();
    void _q_createDirectory();
    void _q_showListView();
    void _q_showDetailsView();
    void _q_showThumbView();
    void _q_showContextMenu(const QPoint& pos);
    void _q_renameCurrent();
    void _q_deleteCurrent();
    void _q_showHidden();
    void _q_showHeader(QAction* action);
    void _q_updateOkButton();
    void _q_currentChanged(const QModelIndex& index);
    void _q_enterDirectory(const QModelIndex& index);
    void _q_goToDirectory(const QString& text);
    void _q_useNameFilter(int index);
    void _q_selectionChanged();
    void _q_goToUrl(const QUrl& url);
    void _q_autoCompleteFileName(const QString& text);
    void _q_rowsInserted(const QModelIndex& parent);
    void _q_fileRenamed(const QString& path, const QString& oldName, const QString& newName);
    void _q_sort(QAction* action);
    void _q_sortOrder(QAction* action);
    void _q_OnSortIndicatorChanged(int column, Qt::SortOrder order);
    void OnVolumeMounted(const QString& path);
    void OnVolumeUnmounted();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    // FileDialogStateHost
    QWidget* stateWindow() const override;
    QSplitter* stateSplitter() const override;
    QHeaderView* stateHeader() const override;
    QList<QUrl> statePlaces() const override;
    void setStatePlaces(const QList<QUrl>& urls) override;
    QStringList stateHistory() const override;
    void setStateHistory(const QStringList& folders) override;
    QString stateLastVisitedFolder() const override;
    void setStateFolder(const QString& folder) override;
    int stateViewMode() const override;
    void setStateViewMode(int mode) override;
    int stateThumbnailSize() const override;
    void setStateThumbnailSize(int minimum, int maximum, int value) override;

private:
    void createWidgets();
    void createMenuActions();
    void createToolButtons();
    QItemSelectionModel* selection() const;
    QModelIndex rootIndex() const;
    QString rootPath() const;
    QModelIndex select(const QModelIndex& index) const;
    QAbstractItemView* shownView() const;
    void showMode(int page);
    void enterPath(const QString& path);

    NuvelFileSystemModel* model = nullptr;
    NuvelCompleter* completer = nullptr;
    QFileDialog::AcceptMode acceptMode_ = QFileDialog::AcceptOpen;
    QFileDialog::FileMode fileMode_ = QFileDialog::AnyFile;
    QStringList nameFilters_;
    QString defaultSuffix_;
    SaveNameRule saveNameRule_;
    QString caption_;
    QStringList history_;
    int historyLocation = -1;
    QAction* showHiddenAction = nullptr;
    QAction* renameAction = nullptr;
    QAction* deleteAction = nullptr;
    QAction* newFolderAction = nullptr;
    FileIconProvider iconProvider;
    Options options_;
    QPoint position;
    QMenu sortMenu;
    bool saveExtendedLog = false;
    Ui_NuvelFileDialogClass* ui = nullptr;
    MountWatcher* mountWatcher = nullptr;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(NuvelFileDialog::Options)

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
