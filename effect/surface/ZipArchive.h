#pragma once
// The texture library: a zip archive whose folders group the textures (the
// canvas textures lie in "3-Surface"). The reader locates the central
// directory, builds a folder tree with one item list per folder, and
// extracts single members (stored, or raw deflate verified by CRC-32).
//
// The archive is outside input (a user may pick another file): every size,
// offset and count read from it is checked against the file and against
// fixed limits before anything is allocated; bad input fails the call.
// Not thread-safe: one archive is used by one thread at a time.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QFile;
class QImage;

namespace Nuvel {
namespace DataStorage {
class PixelPlane;
}
namespace Surface {

// Largest central directory and largest member (either size) accepted.
constexpr qint64 kMaxDirectorySize = 64ll << 20;
constexpr qint64 kMaxMemberSize = 256ll << 20;

struct s_item {
    int type = 0;        // 1 PNG, 2 BMP, 3 JPEG, 4 TIFF
    qint64 offset = 0;   // local header position, bias included
};

// One folder of the tree.
struct cFolder {
    QString name;        // last path component
    QString path;        // the entry's path as stored
    int list = -1;       // index of its item list
    std::vector<int> children; // indices into cArchive::folders()
};

class cArchive {
public:
    cArchive();
    ~cArchive();
    cArchive(const cArchive&) = delete;
    cArchive& operator=(const cArchive&) = delete;

    bool open(const QString& path);
    bool readDir();
    void close();
    void freeDir();
    bool isOpen() const { return file_ != nullptr; }

    qint64 bias() const { return bias_; }
    int count() const { return count_; }

    // Folder nodes; node 0 is the root (no entry of its own).
    const std::vector<cFolder>& folders() const { return folders_; }
    const QList<QList<s_item>>& items() const { return items_; }

    // Folder node holding a member (-1: the root or no tree).
    int getTreeIndexByName(const QString& memberPath) const;
    // Folder node named by a folder path (-1: the root or no tree).
    int getTreeIndexByPath(const QString& folderPath) const;
    // Member paths of a folder's items, in order.
    QStringList memberNames(int folder) const;

    // Raw bytes of a member found by path; false on any failure.
    bool extract(const QString& memberPath, QByteArray& data) const;
    bool loadImage(const QString& memberPath, QImage& image) const;
    bool loadImage(const QString& memberPath, DataStorage::PixelPlane& plane) const;

    // Member at a local-header position: its name, and its bytes.
    bool loadFName(qint64 offset, QString& name) const;
    bool loadData(qint64 offset, QByteArray& data) const;

private:
    int walk(const QStringList& parts, int count) const;
    bool findItem(const QString& memberPath, s_item& item) const;

    QFile* file_ = nullptr;
    qint64 bias_ = 0;
    qint64 dirStart_ = 0;
    qint64 dirSize_ = 0;
    int count_ = 0;
    QList<QList<s_item>> items_;
    std::vector<cFolder> folders_;
    mutable QByteArray packed_;
};

// "CorvantaTextureLibrary.zip" for the program in `programFolder`:
// <bin>/Resources/ (the build, a bundle), else <bin>/../../share/corvanta/
// (installed: the program in PREFIX/lib/corvanta). Returns the first that
// exists, else the first.
QString defaultLibraryPath(const QString& programFolder);
// The same for this program (the working folder without an application).
QString defaultLibraryPath();

} // namespace Surface
} // namespace Nuvel
