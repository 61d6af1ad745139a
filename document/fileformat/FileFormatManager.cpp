#include "document/fileformat/FileFormatManager.h"

#include "document/fileformat/FormatRegistry.h"
#include "document/fileformat/MetaDataNode.h"

#include "base/RegularFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryFile>
#include <QThread>

#include <algorithm>
#include <exception>
#include <functional>
#include <limits>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

QString extensionOf(const QString& path)
{
    const int dot = path.lastIndexOf('.');
    return dot < 0 ? path : path.mid(dot + 1);
}

QString badFileFormatText() { return FileFormatError::badFileFormat().message(); }

// Why an exception other than FileFormatError ended a save (or its
// preparation) in `format`.
QString saveExceptionText(const FileFormatBase* format, const char* what)
{
    return QCoreApplication::translate("FileFormat", "The %1 writer failed: %2")
        .arg(QString::fromLatin1(format ? FormatName(*format) : QByteArray("?")), QString::fromLocal8Bit(what));
}

} // namespace

QString FileFormatManager::SideRefusal(const FileFormatBase& format, int width, int height) const
{
    const unsigned side = unsigned(std::max(std::max(width, height), 0));
    if (side <= format.MaxImageDimension())
        return QString();
    // The formats that hold the side and keep what this one keeps.
    QStringList holders;
    for (const FileFormatBase* other : m_formats) {
        if (other == &format || !other->BaseCaps().testFlag(bcCanSave) || other->MaxImageDimension() < side ||
            (other->BaseCaps() & format.BaseCaps()) != format.BaseCaps())
            continue;
        const QString name = QString::fromLatin1(FormatName(*other));
        if (!holders.contains(name))
            holders << name;
    }
    holders.sort();
    //: %1 by %2: the image's size; %3 the format; %4 its largest side.
    QString text = QCoreApplication::translate("FileFormat",
                                               "The image is %1 x %2 pixels: %3 holds at most %4 pixels on a side")
                       .arg(width)
                       .arg(height)
                       .arg(QString::fromLatin1(FormatName(format)))
                       .arg(format.MaxImageDimension());
    if (holders.size() == 1)
        //: %1: the format that holds the image ("PSB").
        text += QCoreApplication::translate("FileFormat", " (%1 holds it)").arg(holders.front());
    else if (holders.size() > 1)
        //: %1: the formats that hold the image ("NUVEL, PSB").
        text += QCoreApplication::translate("FileFormat", " (%1 hold it)").arg(holders.join(QStringLiteral(", ")));
    return text;
}

FileFormatManager::FileFormatManager(QObject* parent)
    : FileFormatManager(enabledNuvel(), enabledPSD(), enabledRAW(), enabledImages(), enabledHDR(), parent)
{
}

FileFormatManager::FileFormatManager(bool nuvel, bool psd, bool raw, bool images, bool hdr, QObject* parent)
    : QObject(parent)
{
    Init(nuvel, psd, raw, images, hdr);
}

FileFormatManager::~FileFormatManager()
{
    for (FileFormatBase* format : m_formats)
        delete format;
}

bool FileFormatManager::Init(bool nuvel, bool psd, bool raw, bool images, bool hdr)
{
    m_formats.reserve(20);
    const struct {
        bool on;
        eFileType type;
    } order[] = {
        {nuvel, ftNuvel}, {psd, ftPSD}, {psd, ftPSB}, {raw, ftCRW}, {raw, ftCR2}, {raw, ftRW2}, {raw, ftORF},
        {raw, ftNEF}, {raw, ftARW}, {raw, ftSRW}, {raw, ftPEF}, {raw, ftRAF}, {raw, ftDNG}, {raw, ftKDC},
        {raw, ftMOS}, {images, ftPNG}, {images, ftBMP}, {images, ftJPEG}, {images, ftTIFF}, {hdr, ftHDR},
    };
    bool wanted = false;
    for (const auto& entry : order) {
        wanted = wanted || entry.on;
        if (entry.on)
            if (FileFormatBase* format = CreateFormat(entry.type))
                AddFormat(format);
    }
    // A program that forgot to register its formats would only see every
    // file refused as unsupported: say why.
    if (wanted && !AnyFormatRegistered())
        qWarning("FileFormatManager: no file format is registered; the program registers its formats at start");

    // The application shows the warnings when it offers the slot.
    QObject* app = QCoreApplication::instance();
    if (!app || app->metaObject()->indexOfSlot("show_dialog(QString,QString)") < 0)
        return false;
    return bool(connect(this, SIGNAL(ShowWarning(QString, QString)), app, SLOT(show_dialog(QString, QString))));
}

void FileFormatManager::AddFormat(FileFormatBase* format)
{
    m_formats.push_back(format);
    const QString filter = QString::fromLatin1(format->SupportedExtensions());
    const int open = filter.indexOf('(');
    const int close = open < 0 ? -1 : filter.indexOf(')', open);
    if (close < 0)
        return;
    const QString inner = filter.mid(open + 1, close - open - 1);
    for (int at = inner.indexOf("*."); at >= 0; at = inner.indexOf("*.", at + 2)) {
        const int end = inner.indexOf(' ', at + 2);
        m_table.push_back(CodecInfo{inner.mid(at + 2, end < 0 ? -1 : end - at - 2), format});
    }
}

void FileFormatManager::SetLoadingCapabilities(LoadCapabilities caps)
{
    for (FileFormatBase* format : m_formats)
        format->SetLoadingCapabilities(caps);
}

void FileFormatManager::SetDemosaicMode(eDemosaicMode mode)
{
    if (mode == m_demosaicMode)
        return;
    m_demosaicMode = mode;
    for (FileFormatBase* format : m_formats)
        format->SetDemosaicMode(mode);
}

QStringList FileFormatManager::SupportedExtensions(eAction action) const
{
    QStringList list;
    for (const FileFormatBase* format : m_formats) {
        if (action == actionSave && !format->BaseCaps().testFlag(bcCanSave))
            continue;
        const QString filter = QString::fromLatin1(format->SupportedExtensions());
        const int open = filter.indexOf('(');
        const int close = filter.indexOf(')');
        if (open < 0 || close < open)
            continue;
        list.append(filter.mid(open + 1, close - open - 1));
    }
    return list;
}

bool FileFormatManager::IsSupportedExtension(const QString& extension, eAction action) const
{
    if (extension.isEmpty())
        return false;
    for (const CodecInfo& info : m_table)
        if (info.extension.compare(extension, Qt::CaseInsensitive) == 0)
            return action != actionSave || info.format->BaseCaps().testFlag(bcCanSave);
    return false;
}

QMap<eFileType, QString> FileFormatManager::GetFileTypesMap() const
{
    QMap<eFileType, QString> map;
    for (const FileFormatBase* format : m_formats) {
        const QString filter = QString::fromLatin1(format->SupportedExtensions());
        const int open = filter.indexOf('(');
        const int close = filter.indexOf(')');
        if (open < 0 || close < open + 3)
            continue;
        map.insert(format->FileFormatType(), filter.mid(open + 3, close - open - 3).replace(" *.", ","));
    }
    return map;
}

FileFormatBase* FileFormatManager::GetCodec(const QString& extension, eAction action, unsigned int size,
                                            bool strict) const
{
    std::vector<size_t> candidates;
    for (size_t i = 0; i < m_table.size(); ++i) {
        const FileFormatBase* format = m_table[i].format;
        if (action == actionSave && (!format->BaseCaps().testFlag(bcCanSave) || format->MaxImageDimension() < size))
            continue;
        candidates.push_back(i);
    }
    if (candidates.empty())
        return nullptr;
    FileFormatBase* match = nullptr;
    for (size_t i : candidates)
        if (m_table[i].extension.compare(extension, Qt::CaseInsensitive) == 0)
            match = m_table[i].format; // the last match wins
    if (!match)
        return strict ? nullptr : m_table[candidates.front()].format;

    auto entry = std::find_if(m_table.begin(), m_table.end(), [match](const CodecInfo& c) { return c.format == match; });
    if (entry != m_table.begin())
        std::iter_swap(entry, m_table.begin());
    auto format = std::find(m_formats.begin(), m_formats.end(), match);
    if (format != m_formats.end() && format != m_formats.begin())
        std::iter_swap(format, m_formats.begin());
    return match;
}

// ---------------------------------------------------------------- loading

template <typename Op>
bool FileFormatManager::tryFormats(QIODevice* device, const QString& extension, bool strict, Rule rule, Op op) const
{
    // The format the extension names (tried first), when one does.
    const FileFormatBase* named = GetCodec(extension, actionLoad, 0, true);
    if (!GetCodec(extension, actionLoad, 0, strict)) {
        m_lastError = badFileFormatText();
        m_lastKind = ErrorKind::BadFileFormat;
        return false;
    }
    const std::vector<FileFormatBase*> formats = m_formats;
    for (FileFormatBase* format : formats) {
        if (op(format))
            return true;
        if (rule == Rule::None) {
            // Every format gets the data from its start.
            device->seek(0);
            continue;
        }
        m_lastError = format->ErrorText();
        m_lastKind = format->LastErrorKind();
        if (format->LastErrorKind() != ErrorKind::BadFileFormat)
            return false;
        device->seek(0);
    }
    // No format took the data: the refusal of the format the extension
    // names, which may say more than that (a format known by name only says
    // that its files are not supported).
    if (named && rule != Rule::None && !named->ErrorText().isEmpty()) {
        m_lastError = named->ErrorText();
        m_lastKind = named->LastErrorKind();
    }
    return false;
}

void FileFormatManager::takeWarnings(const FileFormatBase* format) const
{
    m_lastWarnings = format ? format->LoadWarnings() : QStringList();
    if (!m_lastWarnings.isEmpty() && !m_silent && QThread::currentThread() == thread())
        emit ShowWarning(QCoreApplication::translate("FileFormat", "Warning"), m_lastWarnings.join('\n'));
}

void FileFormatManager::afterPlaneLoad(PixelPlane& plane, const ProfilePtr& profile,
                                       shared_ptr<MetaData>& metadata, const QString* path,
                                       const FileFormatBase* format) const
{
    m_lastError.clear();
    takeWarnings(format);
    plane.setProfile(profile);
    if (path) {
        m_lastLoaded = *path;
        const QFileInfo info(*path);
        SetTimeTags(metadata, info.birthTime(), info.lastModified());
        if (metadata) {
            metadata.ExclusiveData();
            metadata->rwGetSection("/TMP/FileHints")->SetValue("OriginalFilename", *path);
        }
    } else {
        m_lastLoaded.clear();
        const QDateTime now = QDateTime::currentDateTime();
        SetTimeTags(metadata, now, now);
    }
}

namespace {

// Only a regular file is read from a path: a pipe or device at the name
// would block the reader or never end (base/RegularFile.h).
bool openForReading(QFile& file, const QString& path, QString& error, ErrorKind& kind)
{
    QString why;
    if (openRegularFile(file, path, std::numeric_limits<qint64>::max(), &why) == RegularFileResult::Ok)
        return true;
    error = why;
    kind = ErrorKind::OpenError;
    return false;
}

} // namespace

bool FileFormatManager::LoadPlane(const QString& path, PixelPlane& plane, shared_ptr<MetaData>& metadata,
                                  QImage* preview, ProgressData* progress) const
{
    QFile file;
    if (!openForReading(file, path, m_lastError, m_lastKind))
        return false;
    m_lastWarnings.clear();
    const FileFormatBase* loaded = nullptr;
    ProfilePtr profile;
    const bool ok = tryFormats(&file, extensionOf(path), false, Rule::ByKind, [&](FileFormatBase* f) {
        loaded = f;
        return f->LoadPlane(&file, plane, profile, metadata, preview, progress);
    });
    if (ok)
        afterPlaneLoad(plane, profile, metadata, &path, loaded);
    return ok;
}

bool FileFormatManager::LoadPlane(QIODevice* device, const QString& extension, PixelPlane& plane,
                                  shared_ptr<MetaData>& metadata, QImage* preview, ProgressData* progress) const
{
    m_lastWarnings.clear();
    const FileFormatBase* loaded = nullptr;
    ProfilePtr profile;
    const bool ok = tryFormats(device, extension, true, Rule::ByKind, [&](FileFormatBase* f) {
        loaded = f;
        return f->LoadPlane(device, plane, profile, metadata, preview, progress);
    });
    if (ok)
        afterPlaneLoad(plane, profile, metadata, nullptr, loaded);
    else
        ShowLoadError();
    return ok;
}

void FileFormatManager::afterDataLoad(snapshots_t& snapshots, const QString* path,
                                      const FileFormatBase* format) const
{
    m_lastError.clear();
    takeWarnings(format);
    // The state was just built by the reader; it is made exclusive anyway
    // before its metadata is replaced.
    const int current = snapshots.CurrentIndex();
    shared_ptr<DocumentData>* state = current < 0 ? nullptr : &snapshots.snapshots[size_t(current)].document;
    shared_ptr<MetaData> metadata = state && *state ? (*state)->GetMetaData() : nullptr;
    if (path) {
        m_lastLoaded = *path;
        const QFileInfo info(*path);
        SetTimeTags(metadata, info.birthTime(), info.lastModified());
        if (metadata) {
            metadata.ExclusiveData();
            metadata->rwGetSection("/TMP/FileHints")->SetValue("OriginalFilename", *path);
        }
    } else {
        m_lastLoaded.clear();
        const QDateTime now = QDateTime::currentDateTime();
        SetTimeTags(metadata, now, now);
    }
    if (state && *state) {
        state->ExclusiveData();
        (*state)->SetMetaData(metadata);
    }
}

bool FileFormatManager::LoadData(const QString& path, snapshots_t& snapshots, ProgressData* progress) const
{
    QFile file;
    if (!openForReading(file, path, m_lastError, m_lastKind))
        return false;
    m_lastWarnings.clear();
    const FileFormatBase* loaded = nullptr;
    const bool ok = tryFormats(&file, extensionOf(path), false, Rule::ByKind, [&](FileFormatBase* f) {
        loaded = f;
        return f->LoadData(&file, snapshots, progress);
    });
    if (ok)
        afterDataLoad(snapshots, &path, loaded);
    return ok;
}

bool FileFormatManager::LoadData(QIODevice* device, const QString& extension, snapshots_t& snapshots,
                                 ProgressData* progress) const
{
    m_lastWarnings.clear();
    const FileFormatBase* loaded = nullptr;
    const bool ok = tryFormats(device, extension, true, Rule::ByKind, [&](FileFormatBase* f) {
        loaded = f;
        return f->LoadData(device, snapshots, progress);
    });
    if (ok)
        afterDataLoad(snapshots, nullptr, loaded);
    else
        ShowLoadError();
    return ok;
}

bool FileFormatManager::LoadRawData(const QString& path, PixelPlane& plane, shared_ptr<MetaData>& metadata,
                                    ProgressData* progress) const
{
    QFile file;
    if (!openForReading(file, path, m_lastError, m_lastKind))
        return false;
    ProfilePtr profile;
    const bool ok = tryFormats(&file, extensionOf(path), false, Rule::ByKind, [&](FileFormatBase* f) {
        return f->LoadRawData(&file, plane, profile, metadata, progress);
    });
    if (ok)
        afterPlaneLoad(plane, profile, metadata, &path, nullptr);
    return ok;
}

bool FileFormatManager::LoadRawData(QIODevice* device, const QString& extension, PixelPlane& plane,
                                    shared_ptr<MetaData>& metadata, ProgressData* progress) const
{
    ProfilePtr profile;
    const bool ok = tryFormats(device, extension, true, Rule::ByKind, [&](FileFormatBase* f) {
        return f->LoadRawData(device, plane, profile, metadata, progress);
    });
    if (ok)
        afterPlaneLoad(plane, profile, metadata, nullptr, nullptr);
    else
        ShowLoadError();
    return ok;
}

bool FileFormatManager::LoadMetaInfo(const QString& path, shared_ptr<MetaData>& metadata) const
{
    QFile file;
    if (!openForReading(file, path, m_lastError, m_lastKind))
        return false;
    return loadMetaInfo(&file, extensionOf(path), metadata, false);
}

bool FileFormatManager::LoadMetaInfo(QIODevice* device, const QString& extension,
                                     shared_ptr<MetaData>& metadata) const
{
    // A device names its data by the extension alone: one that no format
    // takes is refused, as the other device loads refuse it.
    return loadMetaInfo(device, extension, metadata, true);
}

bool FileFormatManager::loadMetaInfo(QIODevice* device, const QString& extension, shared_ptr<MetaData>& metadata,
                                     bool strict) const
{
    // Every format is tried until one succeeds, whatever the failure.
    return tryFormats(device, extension, strict, Rule::None,
                      [&](FileFormatBase* f) { return f->LoadMetaInfo(device, metadata); });
}

bool FileFormatManager::LoadThumbnail(const QString& path, QImage& image, unsigned int size,
                                      ProgressData* progress) const
{
    QFile file;
    if (!openForReading(file, path, m_lastError, m_lastKind))
        return false;
    return LoadThumbnail(&file, extensionOf(path), image, size, progress);
}

bool FileFormatManager::LoadThumbnail(QIODevice* device, const QString& extension, QImage& image, unsigned int size,
                                      ProgressData* progress) const
{
    const bool ok = tryFormats(device, extension, false, Rule::ByKind, [&](FileFormatBase* f) {
        return f->LoadThumbnail(device, image, size, progress);
    });
    if (ok) {
        m_lastError.clear();
        m_lastLoaded.clear();
    }
    return ok;
}

std::list<Detail::SizeT<int>> FileFormatManager::GetThumbnailSizes(const QString& path) const
{
    std::list<Detail::SizeT<int>> sizes;
    QFile file;
    if (!openForReading(file, path, m_lastError, m_lastKind))
        return sizes;
    tryFormats(&file, extensionOf(path), false, Rule::ByKind, [&](FileFormatBase* f) {
        sizes = f->GetThumbnailSizes(&file);
        return !sizes.empty();
    });
    return sizes;
}

bool FileFormatManager::GetImageInfo(const QString& path, ImageInfoStruct& info) const
{
    QFile file;
    if (!openForReading(file, path, m_lastError, m_lastKind))
        return false;
    return tryFormats(&file, extensionOf(path), false, Rule::None,
                      [&](FileFormatBase* f) { return f->GetImageInfo(&file, info); });
}

void SetTimeTags(shared_ptr<MetaData>& metadata, QDateTime created, QDateTime modified)
{
    if (!metadata)
        return;
    if (const auto ifd0 = metadata->GetSection("/TMP/IFD0"); ifd0 && ifd0->IsExistValue("DateTime"))
        modified = ifd0->GetValue("DateTime").toDateTime();
    if (const auto exif = metadata->GetSection("/EXIF"); exif && exif->IsExistValue("DateTimeOriginal"))
        created = exif->GetValue("DateTimeOriginal").toDateTime();
    metadata.ExclusiveData();
    const shared_ptr<MetaDataSection>& std = metadata->rwGetSection("/STD");
    if (modified.isValid())
        std->SetValue("DateTime", modified);
    if (created.isValid())
        std->SetValue("CreationDate", created);
}

// ---------------------------------------------------------------- saving

SaveOptionsPtr FileFormatManager::saveOptions(QIODevice* device, const QString& path, const QString& extension,
                                              const PixelPlane& plane, const shared_ptr<MetaData>& metadata,
                                              const snapshots_t* snapshots, bool native, bool reportMissing) const
{
    FileFormatBase* format = GetCodec(extension, actionSave, 0, true);
    if (!format) {
        if (reportMissing)
            m_lastError = badFileFormatText();
        return SaveOptionsPtr();
    }
    // An image past the format's side is refused by name before anything
    // else, with the formats that hold it.
    const QString tooLarge = SideRefusal(*format, plane.width(), plane.height());
    if (!tooLarge.isEmpty()) {
        m_lastError = tooLarge;
        return SaveOptionsPtr();
    }
    // No exception leaves the preparation of a save: a format's refusal
    // (FileFormatError) is its message, any other is named as the writer's.
    try {
        return makeSaveOptions(*format, device, path, plane, metadata, snapshots, native);
    } catch (const FileFormatError& e) {
        m_lastError = e.message();
    } catch (const std::exception& e) {
        m_lastError = saveExceptionText(format, e.what());
    } catch (...) {
        m_lastError = saveExceptionText(format, "unknown exception");
    }
    return SaveOptionsPtr();
}

SaveOptionsPtr FileFormatManager::makeSaveOptions(FileFormatBase& f, QIODevice* device, const QString& path,
                                                  const PixelPlane& plane, const shared_ptr<MetaData>& metadata,
                                                  const snapshots_t* snapshots, bool native) const
{
    FileFormatBase* format = &f;
    BaseCapsFlags features;
    LostFeaturesFlags lost;
    if (snapshots)
        format->CollectFeatures(*snapshots, plane, features, lost);
    else
        format->CollectFeatures(plane, plane.profile(), metadata, features, lost);
    const ColorSpace space = plane.channelSet(DataStorage::cfColor | DataStorage::cfAlpha).colorSpace();
    SaveOptionsPtr options =
        native ? format->CreateNativeSaveOptions(space, plane.colorChannelType(), plane.size(), features, lost)
               : format->CreateSaveOptions(space, plane.colorChannelType(), plane.size(), features, lost);
    if (!options)
        return options;
    options->device = device;
    options->fileName = device ? QString() : path;
    if (snapshots)
        format->FinalizeSaveOptions(options, *snapshots, plane);
    else
        format->FinalizeSaveOptions(options, plane, plane.profile(), metadata);
    return options;
}

SaveOptionsPtr FileFormatManager::GetSaveOptions(QIODevice* device, const QString& extension, const PixelPlane& plane,
                                                 const shared_ptr<MetaData>& metadata) const
{
    return saveOptions(device, QString(), extension, plane, metadata, nullptr, false, true);
}

SaveOptionsPtr FileFormatManager::GetNativeSaveOptions(QIODevice* device, const QString& extension,
                                                       const PixelPlane& plane,
                                                       const shared_ptr<MetaData>& metadata) const
{
    return saveOptions(device, QString(), extension, plane, metadata, nullptr, true, false);
}

SaveOptionsPtr FileFormatManager::GetNativeSaveOptions(const QString& path, const PixelPlane& plane,
                                                       const shared_ptr<MetaData>& metadata) const
{
    return saveOptions(nullptr, path, extensionOf(path), plane, metadata, nullptr, true, false);
}

SaveOptionsPtr FileFormatManager::GetSaveOptions(QIODevice* device, const QString& extension, snapshots_t& snapshots,
                                                 const PixelPlane& plane) const
{
    return saveOptions(device, QString(), extension, plane, nullptr, &snapshots, false, true);
}

SaveOptionsPtr FileFormatManager::GetNativeSaveOptions(const QString& path, snapshots_t& snapshots,
                                                       const PixelPlane& plane) const
{
    return saveOptions(nullptr, path, extensionOf(path), plane, nullptr, &snapshots, true, false);
}

namespace {

// The system's reason for a write a file refused, empty when it refused none
// (and for devices other than files).
QString deviceWriteError(QIODevice* device)
{
    const auto* file = qobject_cast<QFileDevice*>(device);
    if (!file || file->error() == QFileDevice::NoError)
        return QString();
    return file->errorString();
}

// The temporary file of a save. Its buffer goes out before every seek, and
// QFileDevice::seek forgets a failure of that (the seek itself succeeds and
// clears the error): a write lost there is kept here, so that a file with a
// hole is never taken for a whole one.
// The temporary file of a save: made exclusively (O_EXCL, mode 0600) at a
// fresh name from a template (its XXXXXX replaced), and removed when the
// object goes unless setAutoRemove(false) (once renamed over the target).
// The name is told to `announce` before the file is made, and an empty name
// when it could not be made: a program that removes its partial files when a
// signal ends it holds the name before the file exists, so that no moment
// between the making and the registration can leave it behind.
class SaveFile : public QFile {
public:
    ~SaveFile() override
    {
        if (!made_ || !autoRemove_)
            return;
        close();
        ::unlink(QFile::encodeName(path_).constData());
    }
    bool make(const QString& pattern, const std::function<void(const QString&)>& announce)
    {
        static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        const int at = pattern.lastIndexOf(QLatin1String("XXXXXX"));
        int error = EEXIST;
        for (int attempt = 0; at >= 0 && attempt < 100 && error == EEXIST; ++attempt) {
            QString name = pattern;
            for (int i = 0; i < 6; ++i)
                name[at + i] = QLatin1Char(kLetters[QRandomGenerator::global()->bounded(62)]);
            if (announce)
                announce(name);
            const QByteArray encoded = QFile::encodeName(name);
            const int fd = ::open(encoded.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd >= 0) {
                // (a QFile opened on a descriptor has no name of its own)
                if (QFile::open(fd, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle)) {
                    path_ = name;
                    made_ = true;
                    return true;
                }
                ::close(fd);
                ::unlink(encoded.constData());
                error = EIO;
            } else {
                error = errno;
            }
            if (announce)
                announce(QString());
        }
        makeError = QString::fromLocal8Bit(std::strerror(error));
        return false;
    }
    void setAutoRemove(bool on) { autoRemove_ = on; }
    // The file's name once made.
    const QString& path() const { return path_; }
    bool seek(qint64 pos) override
    {
        if (!flush() && lostWrite.isEmpty())
            lostWrite = errorString();
        return QFile::seek(pos);
    }
    QString lostWrite;
    QString makeError;

private:
    QString path_;
    bool made_ = false;
    bool autoRemove_ = true;
};

// The system's reason for refusing one more byte at the end of `file`,
// empty when it takes it.
QString systemRefusal(QFileDevice& file)
{
    file.flush();
    struct stat st;
    const int fd = file.handle();
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return QString();
    const char byte = 0;
    if (::pwrite(fd, &byte, 1, st.st_size) == 1)
        return QString();
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

bool FileFormatManager::Save(const SaveOptionsPtr& options, ProgressData* progress) const
{
    if (!options || !options->codec)
        return false;
    const FileFormatBase* format = options->codec;
    // An image past the format's side: refused by name, nothing written
    // (the options may come from a dialog that never asked).
    {
        const QString tooLarge = SideRefusal(*format, options->plane.width(), options->plane.height());
        if (!tooLarge.isEmpty()) {
            m_lastError = tooLarge;
            ShowSaveError();
            return false;
        }
    }

    // The listener hears of the temporary file's end whichever way it goes,
    // after the file is gone or renamed (this object outlives `temporary`).
    struct Forget {
        const std::function<void(const QString&)>& listener;
        bool told = false;
        ~Forget()
        {
            if (told)
                listener(QString());
        }
    } forget{m_temporaryListener};

    // No device: a new temporary file (unique name, created exclusively) in
    // the target's folder, renamed over the target only after success.
    std::unique_ptr<SaveFile> temporary;
    if (!options->device) {
        const QFileInfo target(options->fileName);
        // A short name of fixed length, so that every name the file system
        // takes for the target can be written (a name beside it made
        // longer than the target's would not fit a name of 245 or more).
        temporary = std::make_unique<SaveFile>();
        if (!temporary->make(target.absoluteDir().filePath(QLatin1String(TemporaryFileTemplate)),
                             m_temporaryListener)) {
            m_lastError = temporary->makeError;
            ShowSaveError();
            return false;
        }
        options->device = temporary.get();
        forget.told = bool(m_temporaryListener);
    }

    format->ConvertDataToCaps(options);
    m_lastWarnings.clear();
    options->saveWarnings.clear();
    // No exception leaves a save: the temporary file goes with its object.
    bool saved = false;
    QString thrown;
    try {
        saved = format->Save(options, progress);
    } catch (const FileFormatError& e) {
        thrown = e.message();
    } catch (const std::exception& e) {
        thrown = saveExceptionText(format, e.what());
    } catch (...) {
        thrown = saveExceptionText(format, "unknown exception");
    }
    // A write the device refused (a full disk) is said in the system's words
    // ("No space left on device"), whatever the format made of it ("Write
    // error!"); a writer that went on past a refused write has not written
    // the file either.
    QString refused = deviceWriteError(options->device);
    if (refused.isEmpty() && temporary && !temporary->lostWrite.isEmpty())
        refused = temporary->lostWrite;
    if (!refused.isEmpty())
        saved = false;
    QString why = !refused.isEmpty() ? refused : !thrown.isEmpty() ? thrown : format->ErrorText();

    if (temporary) {
        options->device = nullptr;
        if (!saved) {
            // A write cut short by a full disk or a size limit may leave the
            // file without the system's reason (a short write is no error
            // to it, and a format may only see the count): one more byte at
            // the end of the temporary file, which goes anyway, asks again.
            const QString system = systemRefusal(*temporary);
            if (!system.isEmpty())
                why = system;
            m_lastError = why;
            ShowSaveError(); // the temporary file is removed with its object
            return false;
        }
        // The new file gets the permissions a new file would get (or those of
        // the regular file it replaces), not the temporary file's 0600.
        const QByteArray finalName = QFile::encodeName(QFileInfo(options->fileName).absoluteFilePath());
        struct stat st;
        mode_t mode;
        if (::lstat(finalName.constData(), &st) == 0 && S_ISREG(st.st_mode)) {
            mode = st.st_mode & 07777;
        } else {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            mode = 0666 & ~mask;
        }
        ::fchmod(temporary->handle(), mode);
        if (!temporary->flush()) {
            const QString system = systemRefusal(*temporary);
            m_lastError = system.isEmpty() ? temporary->errorString() : system;
            ShowSaveError();
            return false;
        }
        // A disk that fills (or fails) only as the data go out says so here.
        if (::fsync(temporary->handle()) != 0) {
            m_lastError = QString::fromLocal8Bit(std::strerror(errno));
            ShowSaveError();
            return false;
        }
        // rename(2) replaces the target in one step; a symbolic link at the
        // target is itself replaced, not the file it points to.
        if (::rename(QFile::encodeName(temporary->path()).constData(), finalName.constData()) != 0) {
            m_lastError = QString::fromLocal8Bit(std::strerror(errno));
            ShowSaveError();
            return false;
        }
        temporary->setAutoRemove(false);
    } else {
        // A file the caller gave: what its buffer holds goes out now, so
        // that a refused write is known here.
        auto* file = qobject_cast<QFileDevice*>(options->device);
        if (saved && file && !file->flush()) {
            saved = false;
            why = file->errorString();
        }
        if (!saved) {
            m_lastError = why;
            ShowSaveError();
            return false;
        }
    }
    m_lastError.clear();
    m_lastSaved = options->fileName;
    m_lastWarnings = options->saveWarnings;
    if (!m_lastWarnings.isEmpty() && !m_silent && QThread::currentThread() == thread())
        emit ShowWarning(QCoreApplication::translate("FileFormat", "Warning"), m_lastWarnings.join('\n'));
    return true;
}

// ---------------------------------------------------------------- errors

void FileFormatManager::showError() const
{
    if (m_silent || QThread::currentThread() != thread())
        return;
    emit ShowWarning(QCoreApplication::translate("FileFormat", "Error"), m_lastError);
}

void FileFormatManager::ShowLoadError() const { showError(); }
void FileFormatManager::ShowSaveError() const { showError(); }

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
