#pragma once
// FileFormatManager: the one door through which the program reads and
// writes image files.
//
// It owns one object of every enabled format, keeps the table of extensions
// they accept, chooses the format for an extension and an action (GetCodec
// moves the chosen format to the front of both lists), and loads by trying
// the formats in list order: a format that fails because the data is not of
// its kind (ErrorKind::BadFileFormat, whatever the interface language) lets
// the next one try; any other failure ends the load. Saving without a target
// device writes a new temporary file in the target's folder and renames it
// over the target only when the format succeeded: a failed save leaves the
// old file as it was and no stray file, and a link at the target is replaced,
// never followed into another file.
//
// Failures are recorded in the last error text; device loads and saves also
// emit ShowWarning (not in silent mode, only in the manager's own thread).
// A load that succeeded with something to say of the file (a layered one
// that left a damaged layer record or channel out, a plane developed from
// legal but extreme values) keeps the format's lines in LastWarnings and
// emits ShowWarning with them under "Warning"; so does a save that stored a
// value otherwise than given to fit the format.
// Not locked: one thread at a time; background users make their own silent
// managers.

#include "document/fileformat/FileFormatBase.h"

#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QStringList>

#include <functional>
#include <list>
#include <memory>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

// Build switches: which formats this program registers.
bool enabledNuvel();
bool enabledPSD();
bool enabledRAW();
bool enabledImages();
bool enabledHDR();

// Sets "/STD" "DateTime" and "CreationDate" from the given times, or from
// "/TMP/IFD0" "DateTime" and "/EXIF" "DateTimeOriginal" when the metadata
// holds them (an unreadable embedded date suppresses the entry).
void SetTimeTags(shared_ptr<MetaData>& metadata, QDateTime created, QDateTime modified);

class FileFormatManager : public QObject {
    Q_OBJECT
public:
    enum eAction { actionLoad = 0, actionSave = 1 };

    explicit FileFormatManager(QObject* parent = nullptr);
    FileFormatManager(bool nuvel, bool psd, bool raw, bool images, bool hdr, QObject* parent = nullptr);
    ~FileFormatManager() override;

    bool Init(bool nuvel, bool psd, bool raw, bool images, bool hdr);

    void SetSilentMode(bool silent) { m_silent = silent; }
    void SetLoadingCapabilities(LoadCapabilities caps);
    void SetDemosaicMode(eDemosaicMode mode);

    QStringList SupportedExtensions(eAction action) const;
    bool IsSupportedExtension(const QString& extension, eAction action) const;
    QMap<eFileType, QString> GetFileTypesMap() const;
    FileFormatBase* GetCodec(const QString& extension, eAction action, unsigned int size, bool strict) const;

    // ---- loads
    bool LoadPlane(const QString& path, PixelPlane& plane, shared_ptr<MetaData>& metadata, QImage* preview,
                   ProgressData* progress) const;
    bool LoadPlane(QIODevice* device, const QString& extension, PixelPlane& plane,
                   shared_ptr<MetaData>& metadata, QImage* preview, ProgressData* progress) const;
    bool LoadData(const QString& path, snapshots_t& snapshots, ProgressData* progress) const;
    bool LoadData(QIODevice* device, const QString& extension, snapshots_t& snapshots, ProgressData* progress) const;
    bool LoadRawData(const QString& path, PixelPlane& plane, shared_ptr<MetaData>& metadata,
                     ProgressData* progress) const;
    bool LoadRawData(QIODevice* device, const QString& extension, PixelPlane& plane,
                     shared_ptr<MetaData>& metadata, ProgressData* progress) const;
    bool LoadMetaInfo(const QString& path, shared_ptr<MetaData>& metadata) const;
    bool LoadMetaInfo(QIODevice* device, const QString& extension, shared_ptr<MetaData>& metadata) const;
    bool LoadThumbnail(const QString& path, QImage& image, unsigned int size, ProgressData* progress) const;
    bool LoadThumbnail(QIODevice* device, const QString& extension, QImage& image, unsigned int size,
                       ProgressData* progress) const;
    std::list<::Nuvel::Detail::SizeT<int>> GetThumbnailSizes(const QString& path) const;
    bool GetImageInfo(const QString& path, ImageInfoStruct& info) const;

    // ---- through the open dialog
    // The chosen absolute paths, or an empty list when the dialog is
    // cancelled. `single`: one file, else several.
    QStringList GetOpenFileNames(QWidget* parent, const QString& start, bool single) const;
    // Run the open dialog for one file and load it with the path entry. A
    // cancel fails with "Canceled by user"; a failed load shows the error and
    // offers the dialog again. On success "/TMP/FileHints" "OriginalFilename"
    // holds the chosen path.
    bool LoadPlaneWithDialog(QWidget* parent, const QString& start, PixelPlane& plane,
                             shared_ptr<MetaData>& metadata, QImage* preview, ProgressData* progress) const;
    bool LoadDataWithDialog(QWidget* parent, const QString& start, snapshots_t& snapshots,
                            ProgressData* progress) const;
    bool LoadRawDataWithDialog(QWidget* parent, const QString& start, PixelPlane& plane,
                               shared_ptr<MetaData>& metadata, ProgressData* progress) const;

    // ---- saves
    SaveOptionsPtr GetSaveOptions(QIODevice* device, const QString& extension, const PixelPlane& plane,
                                  const shared_ptr<MetaData>& metadata) const;
    SaveOptionsPtr GetNativeSaveOptions(QIODevice* device, const QString& extension, const PixelPlane& plane,
                                        const shared_ptr<MetaData>& metadata) const;
    SaveOptionsPtr GetNativeSaveOptions(const QString& path, const PixelPlane& plane,
                                        const shared_ptr<MetaData>& metadata) const;
    SaveOptionsPtr GetSaveOptions(QIODevice* device, const QString& extension, snapshots_t& snapshots,
                                  const PixelPlane& plane) const;
    SaveOptionsPtr GetNativeSaveOptions(const QString& path, snapshots_t& snapshots, const PixelPlane& plane) const;
    // Through the save dialog, starting at `path` (folder, name, suffix; an
    // empty folder is the user's documents folder, an empty suffix the
    // metadata's "/TMP/FileHints" "FileFormat"): the accepted options bound
    // to the chosen file, or null when the dialog is cancelled.
    SaveOptionsPtr GetSaveOptions(QWidget* parent, const QString& path, const PixelPlane& plane,
                                  const shared_ptr<MetaData>& metadata) const;
    SaveOptionsPtr GetSaveOptions(QWidget* parent, const QString& path, snapshots_t& snapshots,
                                  const PixelPlane& plane) const;
    // Writes the options' file: into their device, or (none given) into a
    // new temporary file beside the target (TemporaryFileTemplate, in the
    // target's folder) renamed over it once complete. False with the reason
    // in LastErrorText: a write, flush or sync the system refused in the
    // system's words ("No space left on device"), else the format's own.
    bool Save(const SaveOptionsPtr& options, ProgressData* progress) const;
    // Why an image of width x height cannot be saved in `format` (a side
    // past MaxImageDimension), naming the saving formats that hold it and
    // keep what `format` keeps; empty when it fits. GetSaveOptions and Save
    // refuse such an image with it before anything is written.
    QString SideRefusal(const FileFormatBase& format, int width, int height) const;
    // The name of the temporary file of a save, of one length whatever the
    // target's name, so that every name the file system takes can be saved.
    static constexpr const char* TemporaryFileTemplate = ".corvanta-XXXXXX.tmp";
    // Told the name of the temporary file that a save without a device
    // writes, just before the file is made (so that no moment between its
    // making and its registration can leave it behind), and an empty name
    // once it has been renamed over the target or removed, or could not be
    // made: a program that removes its partial files when a signal ends it
    // registers that file (never the target, which holds the old file until
    // the rename).
    void SetTemporaryFileListener(std::function<void(const QString&)> listener)
    {
        m_temporaryListener = std::move(listener);
    }

    // ---- errors
    void ShowLoadError() const;
    void ShowSaveError() const;
    const QString& LastErrorText() const { return m_lastError; }
    // The kind of the last load failure: OpenError when the file could not
    // be opened, BadFileFormat when no format took the data, else the
    // failing format's kind. Meaningful only right after a failed load.
    ErrorKind LastErrorKind() const { return m_lastKind; }
    // What the last successful LoadData or LoadPlane had to say of the file,
    // or the last successful Save of what it wrote (the options'
    // saveWarnings), one translated line each (empty when nothing); cleared
    // by every LoadData, LoadPlane and Save. LoadRawData gives undeveloped
    // samples and leaves none.
    const QStringList& LastWarnings() const { return m_lastWarnings; }
    // What the dialogs report (a cancel, a name no format can save).
    void SetErrorText(const QString& text) const;
    const QString& LastLoadedPath() const { return m_lastLoaded; }
    const QString& LastSavedPath() const { return m_lastSaved; }

    // The registered formats in their current order.
    const std::vector<FileFormatBase*>& Formats() const { return m_formats; }

signals:
    void ShowWarning(const QString& title, const QString& message) const;

protected:
    // Appends a format (owned from now on) and its extensions.
    void AddFormat(FileFormatBase* format);

private:
    struct CodecInfo {
        QString extension;
        FileFormatBase* format;
    };
    enum class Rule { ByKind, None };
    template <typename Op>
    bool tryFormats(QIODevice* device, const QString& extension, bool strict, Rule rule, Op op) const;
    SaveOptionsPtr saveOptions(QIODevice* device, const QString& path, const QString& extension,
                               const PixelPlane& plane, const shared_ptr<MetaData>& metadata,
                               const snapshots_t* snapshots, bool native, bool reportMissing) const;
    SaveOptionsPtr makeSaveOptions(FileFormatBase& format, QIODevice* device, const QString& path,
                                   const PixelPlane& plane, const shared_ptr<MetaData>& metadata,
                                   const snapshots_t* snapshots, bool native) const;
    template <typename Load> bool loadWithDialog(QWidget* parent, const QString& start, Load load) const;
    SaveOptionsPtr saveWithDialog(QWidget* parent, const QString& path, const PixelPlane& plane,
                                  const shared_ptr<MetaData>& metadata, const snapshots_t* snapshots) const;
    void afterDataLoad(snapshots_t& snapshots, const QString* path, const FileFormatBase* format) const;
    // LastWarnings from the format that loaded (none for nullptr), shown
    // as a load error is.
    void takeWarnings(const FileFormatBase* format) const;
    void afterPlaneLoad(PixelPlane& plane, const ProfilePtr& profile, shared_ptr<MetaData>& metadata,
                        const QString* path, const FileFormatBase* format) const;
    bool loadMetaInfo(QIODevice* device, const QString& extension, shared_ptr<MetaData>& metadata,
                      bool strict) const;
    void showError() const;

    bool m_silent = false;
    eDemosaicMode m_demosaicMode = 2;
    mutable std::vector<FileFormatBase*> m_formats;
    mutable std::vector<CodecInfo> m_table;
    mutable QString m_lastLoaded;
    mutable QString m_lastSaved;
    mutable QString m_lastError;
    mutable ErrorKind m_lastKind = ErrorKind::Generic;
    std::function<void(const QString&)> m_temporaryListener;
    mutable QStringList m_lastWarnings;
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
