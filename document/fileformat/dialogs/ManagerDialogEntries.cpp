// The format manager's entry points that go through the open and save
// dialogs.

#include "document/fileformat/FileFormatManager.h"
#include "document/fileformat/dialogs/LoadFileDialog.h"
#include "document/fileformat/dialogs/SaveFileDialog.h"

#include <QApplication>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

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

} // namespace

QStringList FileFormatManager::GetOpenFileNames(QWidget* parent, const QString& start, bool single) const
{
    LoadFileDialog dialog(parent, this, start, single);
    if (!dialog.exec())
        return QStringList();
    return dialog.FileNames();
}

template <typename Load>
bool FileFormatManager::loadWithDialog(QWidget* parent, const QString& start, Load load) const
{
    LoadFileDialog dialog(parent, this, start, true);
    for (;;) {
        if (!dialog.exec()) {
            m_lastError = FileFormatError::canceled().message();
            return false;
        }
        const QStringList chosen = dialog.FileNames();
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

    std::unique_ptr<SaveFileDialog> dialog =
        snapshots ? std::make_unique<SaveFileDialog>(parent, this, format, folder, info.fileName(), *snapshots, plane)
                  : std::make_unique<SaveFileDialog>(parent, this, format, folder, info.fileName(), plane, metadata);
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
