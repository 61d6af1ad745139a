#include "FakeFormat.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace TestFormats;

namespace {

// Names each format by its own extension, so that a test can compare the whole table order after a
// lookup has moved an entry.
QStringList tableOrder(const FileFormatManager& m)
{
    QStringList list;
    for (const FileFormatBase* f : m.Formats())
        list << f->Extension();
    return list;
}

// ASSERT_TRUE needs a void function and leaves only this helper: if the open fails, the calling
// test is marked as failed but runs on. The data is flushed when f goes out of scope, so callers
// find the file complete.
void writeManagedFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// A file that cannot be opened reads as an empty array, which the callers' comparison with
// non-empty contents then reports.
QByteArray readManagedFile(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace

TEST(FormatManager, ListsAndCodecChoice)
{
    TestManager m;
    m.addImageFormats();
    // Checked before the first GetCodec, because the lookups below reorder the table.
    EXPECT_EQ(m.SupportedExtensions(FileFormatManager::actionLoad),
              (QStringList{"*.png", "*.bmp", "*.jpg *.jpeg", "*.tif *.tiff"}));
    const QMap<eFileType, QString> types = m.GetFileTypesMap();
    EXPECT_EQ(types.value(ftPNG), "png");
    EXPECT_EQ(types.value(ftBMP), "bmp");
    EXPECT_EQ(types.value(ftJPEG), "jpg,jpeg");
    EXPECT_EQ(types.value(ftTIFF), "tif,tiff");
    // Extensions match in either case; an empty one belongs to no format.
    EXPECT_TRUE(m.IsSupportedExtension("JPEG", FileFormatManager::actionSave));
    EXPECT_FALSE(m.IsSupportedExtension("", FileFormatManager::actionLoad));
    EXPECT_FALSE(m.IsSupportedExtension("gif", FileFormatManager::actionLoad));

    // An unknown extension, not strict: the first entry, nothing reordered.
    EXPECT_EQ(m.GetCodec("xyz", FileFormatManager::actionLoad, 0, false), m.png);
    EXPECT_EQ(m.GetCodec("xyz", FileFormatManager::actionLoad, 0, true), nullptr);
    // TIF moves TIFF to the front of both lists by exchanging places.
    EXPECT_EQ(m.GetCodec("TIF", FileFormatManager::actionLoad, 0, false), m.tiff);
    // From png, bmp, jpg, tif only the two ends change places. Shifting the others back by one
    // would give tif, png, bmp, jpg instead.
    EXPECT_EQ(tableOrder(m), (QStringList{"tif", "bmp", "jpg", "png"}));
    // A save of a side beyond the JPEG limit.
    EXPECT_EQ(m.GetCodec("jpg", FileFormatManager::actionSave, 70000, true), nullptr);
    // Not strict, the refused JPEG gives way to the first entry, which is TIFF since the exchange
    // above.
    EXPECT_EQ(m.GetCodec("jpg", FileFormatManager::actionSave, 70000, false), m.tiff);
    // A side of 100 is within the limit, and "jpeg" finds the format by its second extension,
    // which also brings it to the front.
    EXPECT_EQ(m.GetCodec("jpeg", FileFormatManager::actionSave, 100, true), m.jpeg);
    EXPECT_EQ(tableOrder(m).first(), "jpg");

    // Two different values in turn show that each call reaches the formats, so neither result can
    // be a mere default.
    m.SetDemosaicMode(2);
    EXPECT_EQ(m.png->DemosaicMode(), 2);
    m.SetDemosaicMode(1);
    for (const FileFormatBase* f : m.Formats())
        EXPECT_EQ(f->DemosaicMode(), 1);
    m.SetLoadingCapabilities(LoadCapabilities(lcNoLayerCount));
    EXPECT_TRUE(m.bmp->LoadingCapabilities().testFlag(lcNoLayerCount));
}

// Without entries even a lookup that is not strict has no first format to fall back on. The load
// has to turn that null into an error text.
TEST(FormatManager, EmptyRegistryFindsNothing)
{
    TestManager m;
    EXPECT_EQ(m.GetCodec("png", FileFormatManager::actionLoad, 0, false), nullptr);
    PixelPlane plane;
    shared_ptr<MetaData> metadata;
    QBuffer buffer;
    buffer.open(QIODevice::ReadOnly);
    EXPECT_FALSE(m.LoadPlane(&buffer, "png", plane, metadata, nullptr, nullptr));
    EXPECT_EQ(m.LastErrorText(), "Bad File Format");
}

TEST(FormatManager, FallbackFollowsTheErrorKindNotTheText)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("photo.jpg");
    writeManagedFile(path, "PNG!data");
    TestManager m;
    m.addImageFormats();
    // The JPEG reader reports "not my format" in another language.
    m.jpeg->m_foreignText = QString::fromUtf8("Format de fichier incorrect");
    PixelPlane plane;
    shared_ptr<MetaData> metadata;
    ASSERT_TRUE(m.LoadPlane(path, plane, metadata, nullptr, nullptr)) << m.LastErrorText().toStdString();
    EXPECT_EQ(m.png->loads, 1);
    // The lookup by extension exchanged JPEG, in third place, with PNG, in first, before reading
    // began; the later success of PNG changes nothing.
    EXPECT_EQ(tableOrder(m), (QStringList{"jpg", "bmp", "png", "tif"})); // PNG is not moved
    EXPECT_EQ(plane.width(), 2);
    EXPECT_EQ(m.LastLoadedPath(), path);
    // Despite its name the entry holds the whole path, not the file name alone.
    EXPECT_EQ(metadata->GetSection("/TMP/FileHints")->GetValue("OriginalFilename").toString(), path);
    EXPECT_TRUE(metadata->GetSection("/STD")->GetValue("DateTime").toDateTime().isValid());

    // Any other failure ends the load at once.
    writeManagedFile(path, "FAILdata");
    EXPECT_FALSE(m.LoadPlane(path, plane, metadata, nullptr, nullptr));
    EXPECT_EQ(m.LastErrorText(), "Read error!");
    // Still 1 from the load above: after a read error PNG was not tried.
    EXPECT_EQ(m.png->loads, 1);

    // A path without a dot is its own extension: the first format starts.
    const QString bare = dir.filePath("nodot");
    writeManagedFile(bare, "TIF!");
    // TIFF is last in the table, so this succeeds only after the formats before it have turned the
    // data down.
    EXPECT_TRUE(m.LoadPlane(bare, plane, metadata, nullptr, nullptr));

    EXPECT_FALSE(m.LoadPlane(dir.filePath("missing.png"), plane, metadata, nullptr, nullptr));
    EXPECT_FALSE(m.LastErrorText().isEmpty());
}

TEST(FormatManager, OnlyRegularFilesAreReadFromAPath)
{
    // A pipe at the name (a texture, say) would wait for a writer for good;
    // a device or folder would never give an image. Refused at once by
    // every load from a path; a link to an image is that image.
    QTemporaryDir dir;
    const QString image = dir.filePath("photo.png");
    writeManagedFile(image, "PNG!data");
    const QString fifo = dir.filePath("pipe.png");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A link is judged by what it leads to: this one must be refused, while link.png must load.
    ASSERT_TRUE(QFile::link(fifo, dir.filePath("link-to-pipe.png")));
    ASSERT_TRUE(QFile::link(image, dir.filePath("link.png")));
    TestManager m;
    m.addImageFormats();
    PixelPlane plane;
    shared_ptr<MetaData> metadata;
    EXPECT_TRUE(m.LoadPlane(dir.filePath("link.png"), plane, metadata, nullptr, nullptr)) << m.LastErrorText().toStdString();
    for (const QString& path : {fifo, dir.filePath("link-to-pipe.png"), QString("/dev/zero"), dir.path()}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_FALSE(m.LoadPlane(path, plane, metadata, nullptr, nullptr));
        EXPECT_EQ(m.LastErrorText(), "not a regular file");
        EXPECT_FALSE(m.LoadRawData(path, plane, metadata, nullptr));
        EXPECT_FALSE(m.LoadMetaInfo(path, metadata));
        QImage thumbnail;
        EXPECT_FALSE(m.LoadThumbnail(path, thumbnail, 64, nullptr));
        EXPECT_TRUE(m.GetThumbnailSizes(path).empty());
        ImageInfoStruct info;
        EXPECT_FALSE(m.GetImageInfo(path, info));
        EXPECT_EQ(m.LastErrorText(), "not a regular file");
    }
}

TEST(FormatManager, DeviceLoadsShowTheirErrorOnce)
{
    TestManager m;
    m.addImageFormats();
    QSignalSpy spy(&m, &FileFormatManager::ShowWarning);
    QByteArray data("THROxxxx");
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    PixelPlane plane;
    shared_ptr<MetaData> metadata;
    EXPECT_FALSE(m.LoadPlane(&buffer, "png", plane, metadata, nullptr, nullptr));
    EXPECT_EQ(m.LastErrorText(), "Unknown exception");
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), "Error");
    // Silent mode holds back the signal only: the load still fails, and the count stays at 1.
    m.SetSilentMode(true);
    EXPECT_FALSE(m.LoadPlane(&buffer, "png", plane, metadata, nullptr, nullptr));
    EXPECT_EQ(spy.count(), 1);

    QByteArray meta("BMP!");
    QBuffer metaBuffer(&meta);
    metaBuffer.open(QIODevice::ReadOnly);
    shared_ptr<MetaData> info;
    // The extension says png but the data is BMP: once the extension is known, the other formats
    // are tried for metadata too.
    EXPECT_TRUE(m.LoadMetaInfo(&metaBuffer, "png", info));
    EXPECT_EQ(info->GetSection("/STD")->GetValue("Width").toInt(), 2);
}

TEST(FormatManager, MetadataFromADeviceNeedsAKnownExtension)
{
    // A device is named by its extension alone: metadata is read from it
    // only when a format takes that extension; a path tries every format.
    QTemporaryDir dir;
    const QString path = dir.filePath("photo.gif");
    writeManagedFile(path, "BMP!");
    TestManager m;
    m.addImageFormats();
    QSignalSpy spy(&m, &FileFormatManager::ShowWarning);
    QByteArray data("BMP!");
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    shared_ptr<MetaData> metadata;
    EXPECT_FALSE(m.LoadMetaInfo(&buffer, "gif", metadata));
    EXPECT_EQ(m.LastErrorText(), "Bad File Format");
    // This refusal sets the error text but emits no warning, although silent mode is off.
    EXPECT_EQ(spy.count(), 0);
    EXPECT_TRUE(m.LoadMetaInfo(&buffer, "BMP", metadata));
    ASSERT_TRUE(metadata);
    EXPECT_EQ(metadata->GetSection("/STD")->GetValue("Width").toInt(), 2);

    shared_ptr<MetaData> fromPath;
    EXPECT_TRUE(m.LoadMetaInfo(path, fromPath));
    ASSERT_TRUE(fromPath);
    EXPECT_EQ(fromPath->GetSection("/STD")->GetValue("Width").toInt(), 2);
}

TEST(FormatManager, TimeTagsPreferEmbeddedDates)
{
    const QDateTime created(QDate(2020, 1, 1), QTime(1, 1, 1));
    const QDateTime modified(QDate(2021, 2, 2), QTime(2, 2, 2));
    auto plain = shared_ptr<MetaData>(new MetaData);
    // With no dates in the metadata, the file times fill both entries.
    SetTimeTags(plain, created, modified);
    EXPECT_EQ(plain->GetSection("/STD")->GetValue("DateTime").toDateTime(), modified);
    EXPECT_EQ(plain->GetSection("/STD")->GetValue("CreationDate").toDateTime(), created);

    auto exif = shared_ptr<MetaData>(new MetaData);
    const QDateTime original(QDate(2009, 7, 14), QTime(16, 30, 5));
    exif->rwGetSection("/EXIF")->SetValue("DateTimeOriginal", original);
    exif->rwGetSection("/TMP/IFD0")->SetValue("DateTime", QString("garbage"));
    // The EXIF date wins over the file's creation time. The unreadable IFD0 text still keeps the
    // modification time from being used, so DateTime stays out.
    SetTimeTags(exif, created, modified);
    EXPECT_EQ(exif->GetSection("/STD")->GetValue("CreationDate").toDateTime(), original);
    EXPECT_FALSE(exif->GetSection("/STD")->IsExistValue("DateTime")); // unreadable: no entry

    shared_ptr<MetaData> none;
    // A null pointer is accepted and stays null; no metadata object is made for it.
    SetTimeTags(none, created, modified);
    EXPECT_FALSE(none);
}

// GoogleTest builds a new fixture object for each test, so the folder, the table order and flags
// such as failSave do not carry over.
class FormatManagerSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        m.addImageFormats();
        plane = PixelPlane(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, false),
                           DataStorage::ChannelType_u8, ISize(4, 3), ProfilePtr());
    }
    // Hidden and system entries are listed so that a leftover temporary file with a dot name would
    // show. Folders are left out.
    QStringList entries() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }

    QTemporaryDir dir;
    TestManager m;
    PixelPlane plane;
};

TEST_F(FormatManagerSave, WritesThroughATemporaryFileAndReplacesTheTarget)
{
    const QString target = dir.filePath("out.bmp");
    writeManagedFile(target, "old contents");
    ::chmod(QFile::encodeName(target).constData(), 0640);
    SaveOptionsPtr options = m.GetNativeSaveOptions(target, plane, nullptr);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->codec, m.bmp);
    EXPECT_EQ(options->fileName, target);
    ASSERT_TRUE(m.Save(options, nullptr)) << m.LastErrorText().toStdString();
    // The old text has 12 bytes and the new one 11: writing over it in place without truncating
    // would leave a trailing "s".
    EXPECT_EQ(readManagedFile(target), QByteArray("BMP!partial"));
    EXPECT_EQ(m.LastSavedPath(), target);
    EXPECT_EQ(entries(), QStringList{"out.bmp"});
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
    // The mask drops the file type bits. A new file takes the target's place, so the mode 0640 has
    // to be carried over to it.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// The format itself fails during the write, before the target is replaced, so the old bytes must
// survive.
TEST_F(FormatManagerSave, FailedSaveKeepsTheOldFileAndLeavesNothingBehind)
{
    const QString target = dir.filePath("out.bmp");
    writeManagedFile(target, "old contents");
    m.bmp->failSave = true;
    SaveOptionsPtr options = m.GetNativeSaveOptions(target, plane, nullptr);
    ASSERT_TRUE(options);
    EXPECT_FALSE(m.Save(options, nullptr));
    EXPECT_EQ(m.LastErrorText(), "Write error!");
    EXPECT_EQ(readManagedFile(target), QByteArray("old contents"));
    EXPECT_EQ(entries(), QStringList{"out.bmp"});
}

// Opening the target for writing would follow the link and overwrite victim.txt; replacing the
// name puts a regular file where the link was.
TEST_F(FormatManagerSave, LinkAtTheTargetIsReplacedNotFollowed)
{
    const QString victim = dir.filePath("victim.txt");
    writeManagedFile(victim, "must stay");
    const QString target = dir.filePath("out.png");
    ASSERT_TRUE(QFile::link(victim, target));
    SaveOptionsPtr options = m.GetNativeSaveOptions(target, plane, nullptr);
    ASSERT_TRUE(m.Save(options, nullptr));
    EXPECT_EQ(readManagedFile(victim), QByteArray("must stay"));
    EXPECT_FALSE(QFileInfo(target).isSymLink());
    EXPECT_EQ(readManagedFile(target), QByteArray("PNG!partial"));
}

TEST_F(FormatManagerSave, TargetThatCannotBeReplacedIsReported)
{
    const QString target = dir.filePath("folder.png");
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.png"));
    QSignalSpy spy(&m, &FileFormatManager::ShowWarning);
    SaveOptionsPtr options = m.GetNativeSaveOptions(target, plane, nullptr);
    EXPECT_FALSE(m.Save(options, nullptr));
    EXPECT_FALSE(m.LastErrorText().isEmpty());
    EXPECT_EQ(spy.count(), 1);
    // The folder at the target is not listed by entries(), so an empty list means that no
    // temporary file remained.
    EXPECT_TRUE(entries().isEmpty());

    // Here the parent folder is missing, so there is no place for the new file at all.
    SaveOptionsPtr nowhere = m.GetNativeSaveOptions(dir.filePath("no/such/dir/x.png"), plane, nullptr);
    EXPECT_FALSE(m.Save(nowhere, nullptr));
}

TEST_F(FormatManagerSave, DeviceTargetIsWrittenDirectly)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    SaveOptionsPtr options = m.GetSaveOptions(&buffer, "jpg", plane, nullptr);
    ASSERT_TRUE(options);
    EXPECT_TRUE(options->fileName.isEmpty());
    ASSERT_TRUE(m.Save(options, nullptr));
    EXPECT_EQ(buffer.data(), QByteArray("JPG!partial"));
    EXPECT_TRUE(entries().isEmpty());

    // Saving has no fallback to the first format here: an unknown extension gives no options.
    EXPECT_FALSE(m.GetSaveOptions(&buffer, "gif", plane, nullptr));
    EXPECT_EQ(m.LastErrorText(), "Bad File Format");
}
