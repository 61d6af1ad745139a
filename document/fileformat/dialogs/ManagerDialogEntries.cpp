// The format manager's entry points that go through the open and save
// dialogs: the installed ones (FileDialogHooks.h), else the plain Qt ones.

#include "document/fileformat/FileDialogHooks.h"
#include "document/fileformat/FileFormatManager.h"
#include "document/fileformat/dialogs/PlainLoadFileDialog.h"
#include "document/fileformat/dialogs/PlainSaveFileDialog.h"

#include <QApplication>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <memory>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

// Sets "/TMP/FileHints" "OriginalFilename" when there is metadata.
void recordOriginal(shared_ptr<MetaData>& metadata, const QString& path)
{
    if (!metadata)
        return;
    metadata.ExclusiveData();
    metadata->rwGetSection("/TMP/FileHints")->SetValue("OriginalFilename", path);
}

// The wait cursor for as long as a load runs.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

FileDialogHooks& hooks()
{
    static FileDialogHooks installed;
    return installed;
}

// One open dialog asked again and again: the installed one, else a plain
// one kept for the next run.
class OpenDialogRun {
public:
    OpenDialogRun(QWidget* parent, const FileFormatManager* manager, const QString& start, bool single)
        : m_parent(parent), m_manager(manager), m_start(start), m_single(single)
    {
    }
    bool exec(QStringList& paths)
    {
        paths.clear();
        if (hooks().open)
            return hooks().open(m_parent, m_manager, m_start, m_single, paths) && !paths.isEmpty();
        if (!m_plain)
            m_plain = std::make_unique<PlainLoadFileDialog>(m_parent, m_manager, m_start, m_single);
        if (!m_plain->exec())
            return false;
        paths = m_plain->FileNames();
        return !paths.isEmpty();
    }

private:
    QWidget* m_parent;
    const FileFormatManager* m_manager;
    QString m_start;
    bool m_single;
    std::unique_ptr<PlainLoadFileDialog> m_plain;
};

} // namespace

void SetFileDialogHooks(const FileDialogHooks& installed) { hooks() = installed; }

const FileDialogHooks& GetFileDialogHooks() { return hooks(); }

void FileFormatManager::SetErrorText(const QString& text) const { m_lastError = text; }

QStringList FileFormatManager::GetOpenFileNames(QWidget* parent, const QString& start, bool single) const
{
    OpenDialogRun dialog(parent, this, start, single);
    QStringList paths;
    if (!dialog.exec(paths))
        return QStringList();
    return paths;
}

template <typename Load>
bool FileFormatManager::loadWithDialog(QWidget* parent, const QString& start, Load load) const
{
    OpenDialogRun dialog(parent, this, start, true);
    for (;;) {
        QStringList chosen;
        if (!dialog.exec(chosen)) {
            m_lastError = FileFormatError::canceled().message();
            return false;
        }
        if (!chosen.isEmpty()) {
            bool loaded;
            {
                WaitCursor wait;
                loaded = load(chosen.first());
            }
            if (loaded)
                return true;
        }
        // Another file may do: the error, then the dialog again.
        ShowLoadError();
    }
}

bool FileFormatManager::LoadPlaneWithDialog(QWidget* parent, const QString& start, PixelPlane& plane,
                                            shared_ptr<MetaData>& metadata, QImage* preview,
                                            ProgressData* progress) const
{
    return loadWithDialog(parent, start, [&](const QString& path) {
        if (!LoadPlane(path, plane, metadata, preview, progress))
            return false;
        recordOriginal(metadata, path);
        return true;
    });
}

bool FileFormatManager::LoadRawDataWithDialog(QWidget* parent, const QString& start, PixelPlane& plane,
                                              shared_ptr<MetaData>& metadata, ProgressData* progress) const
{
    return loadWithDialog(parent, start, [&](const QString& path) {
        if (!LoadRawData(path, plane, metadata, progress))
            return false;
        recordOriginal(metadata, path);
        return true;
    });
}

bool FileFormatManager::LoadDataWithDialog(QWidget* parent, const QString& start, snapshots_t& snapshots,
                                           ProgressData* progress) const
{
    return loadWithDialog(parent, start, [&](const QString& path) {
        if (!LoadData(path, snapshots, progress))
            return false;
        const int current = snapshots.CurrentIndex();
        if (current >= 0 && snapshots.snapshots[size_t(current)].document) {
            shared_ptr<DocumentData>& state = snapshots.snapshots[size_t(current)].document;
            shared_ptr<MetaData> metadata = state->GetMetaData();
            recordOriginal(metadata, path);
            state.ExclusiveData();
            state->SetMetaData(metadata);
        }
        return true;
    });
}

SaveOptionsPtr FileFormatManager::saveWithDialog(QWidget* parent, const QString& path, const PixelPlane& plane,
                                                 const shared_ptr<MetaData>& metadata,
                                                 const snapshots_t* snapshots) const
{
    // Folder, name and suffix of the path; a path without a folder starts in
    // the user's documents folder.
    const QFileInfo info(path);
    QString folder = path.contains(QLatin1Char('/')) ? info.absolutePath() : QString();
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString suffix = info.suffix();

    // No suffix: the format the data came from.
    const shared_ptr<MetaData> hintsOf =
        snapshots ? (snapshots->CurrentState() ? snapshots->CurrentState()->GetMetaData() : shared_ptr<MetaData>())
                  : metadata;
    if (suffix.isEmpty() && hintsOf)
        if (const auto hints = hintsOf->GetSection("/TMP/FileHints"))
            suffix = hints->GetValue("FileFormat").toString();

    const unsigned int side = unsigned(std::max(std::max(plane.width(), plane.height()), 0));
    const FileFormatBase* format = GetCodec(suffix, actionSave, side, false);

    if (hooks().save) {
        SaveOptionsPtr options = hooks().save(parent, this, format, folder, info.fileName(), plane, metadata, snapshots);
        if (options)
            m_lastError.clear();
        return options;
    }
    std::unique_ptr<PlainSaveFileDialog> dialog =
        snapshots ? std::make_unique<PlainSaveFileDialog>(parent, this, format, folder, info.fileName(), *snapshots, plane)
                  : std::make_unique<PlainSaveFileDialog>(parent, this, format, folder, info.fileName(), plane, metadata);
    if (!dialog->exec())
        return SaveOptionsPtr();
    m_lastError.clear();
    return dialog->Options();
}

SaveOptionsPtr FileFormatManager::GetSaveOptions(QWidget* parent, const QString& path, const PixelPlane& plane,
                                                 const shared_ptr<MetaData>& metadata) const
{
    return saveWithDialog(parent, path, plane, metadata, nullptr);
}

SaveOptionsPtr FileFormatManager::GetSaveOptions(QWidget* parent, const QString& path, snapshots_t& snapshots,
                                                 const PixelPlane& plane) const
{
    return saveWithDialog(parent, path, plane, nullptr, &snapshots);
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
