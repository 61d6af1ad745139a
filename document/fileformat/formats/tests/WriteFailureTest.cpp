// A write the system refuses is said in the system's words, in every format
// the manager writes: a full device ("No space left on device", /dev/full)
// whether the writer meets it at its first write (an unbuffered file) or
// only when the file's buffer goes out, and a file size limit ("File too
// large", RLIMIT_FSIZE) on the temporary file of a save to a path, which
// then leaves nothing behind.

#include "datastorage/ChannelSet.h"
#include "datastorage/DataChannel.h"
#include "datastorage/PixelPlane.h"
#include "document/MetaData.h"
#include "document/fileformat/FileFormatManager.h"
#include "Tools.h"

#include <QDir>
#include <QFile>

#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <random>

using namespace FormatTests;
using DataStorage::ChannelSet;
using DataStorage::PixelPlane;

namespace {

// Noise, so that no format writes it in fewer than a few kilobytes.
PixelPlane noisePlane()
{
    PixelPlane plane(ChannelSet::standardChannels(DataStorage::csRGB, false), DataStorage::ChannelType_u8,
                     ISize(96, 64), PixelPlane::ProfilePtr());
    std::mt19937 random(7);
    std::vector<std::uint8_t> samples(96 * 64);
    for (DataStorage::Channel c : {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue}) {
        for (std::uint8_t& s : samples)
            s = static_cast<std::uint8_t>(random());
        DataStorage::setData(*plane.channelWriteOnly(c), IRect(0, 0, 96, 64), samples.data(), 96);
    }
    return plane;
}

// The formats the manager writes, one extension each.
QStringList writtenExtensions(const FileFormatManager& manager)
{
    QStringList chosen;
    for (const char* ext : {"png", "jpg", "tif", "bmp", "psd", "psb", "hdr"})
        if (manager.IsSupportedExtension(QLatin1String(ext), FileFormatManager::actionSave))
            chosen << QLatin1String(ext);
    return chosen;
}

// A file size limit on this process for its lifetime, a write beyond it
// refused with EFBIG (SIGXFSZ ignored meanwhile).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        set_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, previous_);
    }
    bool set() const { return set_; }

private:
    rlimit old_{};
    void (*previous_)(int) = SIG_DFL;
    bool set_ = false;
};

} // namespace

TEST(WriteFailure, AFullDeviceIsSaidInTheSystemsWordsInEveryFormat)
{
    FileFormatManager manager(false, true, false, true, true);
    manager.SetSilentMode(true);
    const QStringList extensions = writtenExtensions(manager);
    ASSERT_EQ(extensions, (QStringList{"png", "jpg", "tif", "bmp", "psd", "psb", "hdr"}));
    const QString full = QString::fromLocal8Bit(std::strerror(ENOSPC));
    const PixelPlane plane = noisePlane();
    for (const QString& ext : extensions) {
        // A BMP file is written with a seek back to its header, which a
        // device cannot take.
        if (ext == QLatin1String("bmp"))
            continue;
        for (const bool unbuffered : {true, false}) {
            SCOPED_TRACE(ext.toStdString() + (unbuffered ? " unbuffered" : " buffered"));
            QFile device(QStringLiteral("/dev/full"));
            ASSERT_TRUE(device.open(unbuffered ? QIODevice::WriteOnly | QIODevice::Unbuffered : QIODevice::WriteOnly));
            SaveOptionsPtr options =
                manager.GetNativeSaveOptions(&device, ext, plane, shared_ptr<MetaData>(new MetaData));
            ASSERT_TRUE(options);
            EXPECT_FALSE(manager.Save(options, nullptr));
            EXPECT_EQ(manager.LastErrorText().toStdString(), full.toStdString());
        }
    }
}

TEST(WriteFailure, AFileSizeLimitIsSaidInTheSystemsWordsAndLeavesNothing)
{
    FileFormatManager manager(false, true, false, true, true);
    manager.SetSilentMode(true);
    const QString tooLarge = QString::fromLocal8Bit(std::strerror(EFBIG));
    const PixelPlane plane = noisePlane();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Around the limit: a file just under it is written, one over it not.
    for (const QString& ext : writtenExtensions(manager)) {
        SCOPED_TRACE(ext.toStdString());
        const QString path = dir.filePath(QStringLiteral("painting.") + ext);
        SaveOptionsPtr options = manager.GetNativeSaveOptions(path, plane, shared_ptr<MetaData>(new MetaData));
        ASSERT_TRUE(options);
        ASSERT_TRUE(manager.Save(options, nullptr)) << manager.LastErrorText().toStdString();
        const qint64 size = QFileInfo(path).size();
        ASSERT_GT(size, 2000);
        ASSERT_TRUE(QFile::remove(path));
        for (const qint64 limit : {size - 1, size, size + 1}) {
            SCOPED_TRACE(limit - size);
            bool saved = false;
            {
                FileSizeLimit capped(static_cast<rlim_t>(limit));
                ASSERT_TRUE(capped.set());
                options = manager.GetNativeSaveOptions(path, plane, shared_ptr<MetaData>(new MetaData));
                ASSERT_TRUE(options);
                saved = manager.Save(options, nullptr);
            }
            const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
            if (limit < size) {
                EXPECT_FALSE(saved);
                EXPECT_EQ(manager.LastErrorText().toStdString(), tooLarge.toStdString());
                EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
            } else {
                EXPECT_TRUE(saved) << manager.LastErrorText().toStdString();
                EXPECT_EQ(left, QStringList{QFileInfo(path).fileName()});
                QFile::remove(path);
            }
        }
    }
}

// The temporary file beside the target has a short name of its own: every
// name the file system takes is written, up to its longest (255 bytes on
// the usual file systems); one byte more is refused in the system's words.
TEST(WriteFailure, EveryNameTheFileSystemTakesIsWritten)
{
    FileFormatManager manager(false, true, false, true, true);
    manager.SetSilentMode(true);
    const PixelPlane plane = noisePlane();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const long most = ::pathconf(QFile::encodeName(dir.path()).constData(), _PC_NAME_MAX);
    ASSERT_GT(most, 20);
    for (const long length : {most - 1, most, most + 1}) {
        SCOPED_TRACE(length);
        const QString name = QString(int(length) - 4, QLatin1Char('n')) + QStringLiteral(".png");
        const QString path = dir.filePath(name);
        SaveOptionsPtr options = manager.GetNativeSaveOptions(path, plane, shared_ptr<MetaData>(new MetaData));
        ASSERT_TRUE(options);
        const bool saved = manager.Save(options, nullptr);
        const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        if (length <= most) {
            EXPECT_TRUE(saved) << manager.LastErrorText().toStdString();
            EXPECT_EQ(left, QStringList{name});
            QFile::remove(path);
        } else {
            EXPECT_FALSE(saved);
            EXPECT_EQ(manager.LastErrorText().toStdString(), std::strerror(ENAMETOOLONG));
            EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
        }
    }
}
