#pragma once
// Zip skins mounted under the "$" name space of Qt's file layer: while a
// ZipEngineHandler exists, every file name that starts with "$" names an
// entry of its archive ("$/skin/x.png" reads "skin/x.png"), so QFile,
// QFileInfo, QPixmap and the palette readers read zip skins like folders.
// Entry names are matched without regard to ASCII letter case.
//
// Built on Qt's private file-engine hooks (QAbstractFileEngineHandler,
// qtbase5-private-dev) and minizip; entries encrypted with zip's
// traditional password scheme are decrypted here (Debian's minizip has no
// decryption) and checked against their checksum. Threads: any thread may open "$" files
// at once. The archive keeps one lock; an engine locates its entry again
// under that lock when it opens, and reads the whole entry into memory
// before it lets go, so engines never share minizip's current entry. An
// entry larger than kMaxEntryBytes, or one whose data differs from the
// size or checksum the archive records, is refused with a log line.

#include <QtCore/private/qabstractfileengine_p.h>

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <memory>
#include <string>

namespace Nuvel {
namespace Style {

class ZipArchive;

namespace Detail {
struct OpenZipArchive
{
    explicit OpenZipArchive(QString const& spec);
    std::shared_ptr<ZipArchive> m_archive;
};
} // namespace Detail

// Mounting: one process-wide handler, registered with Qt's file layer when
// the program starts (before any other thread asks it), serves the "$"
// names from the archives of the ZipEngineHandlers alive, newest first. A
// ZipEngineHandler joins it only once its archive is open and checked, and
// leaves it before it goes; Qt never sees a handler being made or
// destroyed while other threads ask for files.
class ZipEngineHandler : private Detail::OpenZipArchive
{
public:
    // The largest entry served: skin images and palettes are far smaller.
    static constexpr qint64 kMaxEntryBytes = 64 * 1024 * 1024;

    // spec: the archive path, optionally followed by "|" and a password.
    // Opens the archive and test-reads its "Standard.palette"; registers
    // with Qt's file layer (the newest handler is asked first). Throws
    // std::runtime_error "Not open zip file!" (archive missing or
    // unreadable, no "Standard.palette", entry not openable) or "Wrong
    // password!" (the test read fails: encrypted without the right
    // password).
    explicit ZipEngineHandler(QString const& spec);
    // Unregisters: "$" names stop resolving. Engines still alive keep the
    // archive open until they go.
    ~ZipEngineHandler();
    ZipEngineHandler(ZipEngineHandler const&) = delete;
    ZipEngineHandler& operator=(ZipEngineHandler const&) = delete;

    // A ZipEngine for a name that starts with "$" and names an entry;
    // nothing for any other name (Qt then treats it as an ordinary path).
    QAbstractFileEngine* create(QString const& fileName) const;
};

// One entry of a zip skin, read-only. Open reads the entry whole; reads
// then come from memory (so, unlike a forward-only stream, it can seek).
class ZipEngine : public QAbstractFileEngine
{
public:
    // Locates the entry (fileName without its first two characters);
    // throws std::runtime_error "File not found!" when there is none.
    ZipEngine(std::shared_ptr<ZipArchive> archive, QString const& fileName);
    ~ZipEngine() override;

    bool open(QIODevice::OpenMode mode) override;
    bool close() override;
    qint64 size() const override;
    qint64 pos() const override;
    bool seek(qint64 offset) override;
    bool isSequential() const override;
    bool remove() override;
    bool rename(QString const& newName) override;
    bool mkdir(QString const& dirName, bool createParentDirectories) const override;
    bool rmdir(QString const& dirName, bool recurseParentDirectories) const override;
    bool setSize(qint64 size) override;
    bool caseSensitive() const override;
    bool isRelativePath() const override;
    QStringList entryList(QDir::Filters filters, QStringList const& filterNames) const override;
    FileFlags fileFlags(FileFlags type = FileInfoAll) const override;
    bool setPermissions(uint perms) override;
    QString fileName(FileName file = DefaultName) const override;
    uint ownerId(FileOwner owner) const override;
    QString owner(FileOwner owner) const override;
    QDateTime fileTime(FileTime time) const override;
    void setFileName(QString const& file) override;
    qint64 read(char* data, qint64 maxlen) override;
    bool extension(Extension extension, ExtensionOption const* option = nullptr,
                   ExtensionReturn* output = nullptr) override;
    bool supportsExtension(Extension extension) const override;

private:
    bool locate();

    std::shared_ptr<ZipArchive> m_archive;
    QByteArray m_entry;  // the entry path inside the archive
    bool m_exists = false;
    qint64 m_size = 0;   // uncompressed size the archive records
    QDateTime m_time;
    QByteArray m_data;   // the entry's bytes while open
    qint64 m_pos = 0;
    bool m_open = false;
};

} // namespace Style
} // namespace Nuvel
