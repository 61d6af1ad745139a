// The camera RAW formats that are known by name and not read (KDC, MOS,
// NEF): their identities and places in the registry, and that every
// loading entry refuses, saying that the format's files are not supported,
// without reading the data and with the kind that lets the manager move on;
// a real Kodak KDC file is refused cleanly, with that text.

#include "document/fileformat/FileFormatManager.h"
#include "document/fileformat/TagsFileStruct.h"
#include "document/fileformat/formats/kdc/FileFormatKdc.h"
#include "document/fileformat/formats/mos/FileFormatMos.h"
#include "document/fileformat/formats/nef/FileFormatNef.h"
#include "document/fileformat/formats/tests/Tools.h"

#include <QBuffer>
#include <QFile>

#include <functional>
#include <iterator>
#include <memory>

using namespace FormatTests;

namespace {

const QString kKdc = QStringLiteral(CORVANTA_TEST_DATA "/kdc/Kodak_DC120_DC120IMG_P003914.KDC");

QByteArray kdcBytes()
{
    QFile f(kKdc);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << kKdc.toStdString();
    return f.readAll();
}

// A buffer that counts the bytes read from it.
class ReadCountingBuffer : public QBuffer {
public:
    qint64 bytesRead = 0;

protected:
    qint64 readData(char* data, qint64 size) override
    {
        const qint64 n = QBuffer::readData(data, size);
        if (n > 0)
            bytesRead += n;
        return n;
    }
};

const QString kBad = QStringLiteral("Bad File Format");

} // namespace

TEST(UnreadRawFormats, IdentitiesAndNoSaving)
{
    const struct {
        std::function<FileFormatBase*()> make;
        const char* extension;
        const char* filter;
        eFileType type;
        int caps;
    } cases[] = {
        {[] { return new FileFormatKdc; }, "kdc", "Kodak raw format(*.kdc)", ftKDC, 0},
        {[] { return new FileFormatMos; }, "mos", "Mamiya RAW format(*.mos)", ftMOS, 8},
        {[] { return new FileFormatNef; }, "nef", "Nikon raw format(*.nef *.nrw)", ftNEF, 8},
    };
    for (const auto& c : cases) {
        std::unique_ptr<FileFormatBase> f(c.make());
        EXPECT_STREQ(f->Extension(), c.extension);
        EXPECT_STREQ(f->SupportedExtensions(), c.filter);
        EXPECT_EQ(f->FileFormatType(), c.type) << c.extension;
        EXPECT_EQ(int(f->BaseCaps()), c.caps) << c.extension;
        EXPECT_EQ(f->Priority(), 0) << c.extension;
        EXPECT_EQ(f->MaxImageDimension(), 4294967295u) << c.extension;
        EXPECT_EQ(f->DemosaicMode(), 2) << c.extension;
        EXPECT_EQ(int(f->LoadingCapabilities()), 0) << c.extension;
        EXPECT_TRUE(f->ErrorText().isEmpty()) << c.extension;
        EXPECT_FALSE(f->CreateNativeSaveOptions(DataStorage::csRGB, DataStorage::ChannelType_u8, {8, 8},
                                                BaseCapsFlags(), LostFeaturesFlags()))
            << c.extension;
        EXPECT_FALSE(f->CreateSaveOptions(DataStorage::csRGB, DataStorage::ChannelType_u8, {8, 8}, BaseCapsFlags(),
                                          LostFeaturesFlags()))
            << c.extension;
        EXPECT_FALSE(f->Save(SaveOptionsPtr(), nullptr)) << c.extension;
    }
}

TEST(UnreadRawFormats, TakeTheirSlotsWithTheCameraRawSwitch)
{
    // The switch on (as in corvanta-host): the camera formats that exist
    // in the registry's order CRW, CR2, RW2, ORF, NEF, ARW, SRW, PEF, RAF,
    // DNG, KDC, MOS, before the images.
    FileFormatManager manager(false, false, true, true, false);
    QStringList extensions;
    for (const FileFormatBase* f : manager.Formats())
        extensions << f->Extension();
    const QStringList camera = extensions.mid(0, extensions.indexOf("png"));
    EXPECT_TRUE(camera.indexOf("nef") >= 0 && camera.indexOf("nef") < camera.indexOf("dng")) << camera.join(' ').toStdString();
    EXPECT_EQ(camera.mid(camera.indexOf("dng")), (QStringList{"dng", "kdc", "mos"}));
    for (const char* before : {"crw", "cr2", "rw2", "orf"})
        if (camera.contains(before)) {
            EXPECT_LT(camera.indexOf(before), camera.indexOf("nef")) << before;
        }
    for (const char* after : {"arw", "srw", "pef", "raf"})
        if (camera.contains(after)) {
            EXPECT_GT(camera.indexOf(after), camera.indexOf("nef")) << after;
            EXPECT_LT(camera.indexOf(after), camera.indexOf("dng")) << after;
        }
    EXPECT_EQ(extensions.mid(extensions.indexOf("png")), (QStringList{"png", "bmp", "jpg", "tif"}));

    for (const char* ext : {"kdc", "mos", "nef", "nrw", "NEF"}) {
        EXPECT_TRUE(manager.IsSupportedExtension(ext, FileFormatManager::actionLoad)) << ext;
        EXPECT_FALSE(manager.IsSupportedExtension(ext, FileFormatManager::actionSave)) << ext;
    }
    const QMap<eFileType, QString> types = manager.GetFileTypesMap();
    EXPECT_EQ(types.value(ftKDC), QStringLiteral("kdc"));
    EXPECT_EQ(types.value(ftMOS), QStringLiteral("mos"));
    EXPECT_EQ(types.value(ftNEF), QStringLiteral("nef,nrw"));
    const QStringList loadable = manager.SupportedExtensions(FileFormatManager::actionLoad);
    EXPECT_TRUE(loadable.contains("*.nef *.nrw"));
    EXPECT_FALSE(manager.SupportedExtensions(FileFormatManager::actionSave).contains("*.kdc"));

    // The switch off (as in Corvanta): none of them.
    FileFormatManager plain(nullptr);
    for (const FileFormatBase* f : plain.Formats())
        EXPECT_TRUE(f->FileFormatType() != ftKDC && f->FileFormatType() != ftMOS && f->FileFormatType() != ftNEF)
            << f->Extension();
    EXPECT_FALSE(plain.IsSupportedExtension("kdc", FileFormatManager::actionLoad));
}

// Every entry, on a real KDC file and on data of no format: false (or no
// sizes) with the format's refusal, and not one byte read.
TEST(UnreadRawFormats, EveryEntryRefusesWithoutReading)
{
    const std::function<bool(FileFormatBase&, QIODevice*)> entries[] = {
        [](FileFormatBase& f, QIODevice* d) { return f.CanLoadFile(d); },
        [](FileFormatBase& f, QIODevice* d) {
            snapshots_t s;
            return f.LoadData(d, s, nullptr);
        },
        [](FileFormatBase& f, QIODevice* d) {
            PixelPlane plane;
            ProfilePtr profile;
            shared_ptr<MetaData> meta(new MetaData);
            QImage preview;
            return f.LoadPlane(d, plane, profile, meta, &preview, nullptr);
        },
        [](FileFormatBase& f, QIODevice* d) {
            shared_ptr<MetaData> meta(new MetaData);
            return f.LoadMetaInfo(d, meta);
        },
        [](FileFormatBase& f, QIODevice* d) {
            ImageInfoStruct info;
            const bool ok = f.GetImageInfo(d, info);
            EXPECT_EQ(info.width, 0);
            return ok;
        },
        [](FileFormatBase& f, QIODevice* d) { return !f.GetThumbnailSizes(d).empty(); },
        [](FileFormatBase& f, QIODevice* d) {
            QImage image;
            return f.LoadThumbnail(d, image, 160, nullptr);
        },
        [](FileFormatBase& f, QIODevice* d) {
            PixelPlane plane;
            ProfilePtr profile;
            shared_ptr<MetaData> meta(new MetaData);
            return f.LoadRawData(d, plane, profile, meta, nullptr);
        },
    };
    const QByteArray kdc = kdcBytes();
    ASSERT_FALSE(kdc.isEmpty());
    FileFormatKdc kdcFormat;
    FileFormatMos mos;
    FileFormatNef nef;
    EXPECT_EQ(kdcFormat.NotSupportedText(), QStringLiteral("Kodak KDC camera RAW files are not supported"));
    EXPECT_EQ(mos.NotSupportedText(), QStringLiteral("Mamiya MOS camera RAW files are not supported"));
    EXPECT_EQ(nef.NotSupportedText(), QStringLiteral("Nikon NEF camera RAW files are not supported"));
    for (UnreadRawFormat* f : {static_cast<UnreadRawFormat*>(&kdcFormat), static_cast<UnreadRawFormat*>(&mos),
                               static_cast<UnreadRawFormat*>(&nef)})
        for (const QByteArray& data : {kdc, QByteArray("no image at all")})
            for (std::size_t e = 0; e < std::size(entries); ++e) {
                ReadCountingBuffer device;
                device.setData(data);
                ASSERT_TRUE(device.open(QIODevice::ReadOnly));
                f->SetError(ErrorKind::Generic, QString());
                EXPECT_FALSE(entries[e](*f, &device)) << f->Extension() << " entry " << e;
                EXPECT_EQ(f->ErrorText(), f->NotSupportedText()) << f->Extension() << " entry " << e;
                EXPECT_EQ(f->LastErrorKind(), ErrorKind::BadFileFormat) << f->Extension() << " entry " << e;
                EXPECT_EQ(device.bytesRead, 0) << f->Extension() << " entry " << e;
                EXPECT_EQ(device.pos(), 0) << f->Extension() << " entry " << e;
            }
}

// Through the manager, as the editor and corvanta-host open a file by its
// path: the KDC format is tried first, refuses, and so does every other
// format; the manager reports the KDC format's refusal (without the camera
// RAW formats, "Bad File Format"). The same bytes named .nef are the NEF
// format's; named .png, no unread format's.
TEST(UnreadRawFormats, RealKdcFileIsRefusedThroughTheManager)
{
    for (bool raw : {true, false}) {
        FileFormatManager manager(false, false, raw, true, false);
        manager.SetSilentMode(true);
        const QString expected = raw ? QStringLiteral("Kodak KDC camera RAW files are not supported") : kBad;
        PixelPlane plane;
        shared_ptr<MetaData> meta(new MetaData);
        EXPECT_FALSE(manager.LoadPlane(kKdc, plane, meta, nullptr, nullptr)) << raw;
        EXPECT_EQ(manager.LastErrorText(), expected) << raw;
        EXPECT_EQ(plane.width(), 0) << raw;
        if (raw) {
            ASSERT_FALSE(manager.Formats().empty());
            EXPECT_EQ(manager.Formats().front()->FileFormatType(), ftKDC);
        }
        snapshots_t snapshots;
        EXPECT_FALSE(manager.LoadData(kKdc, snapshots, nullptr)) << raw;
        EXPECT_EQ(manager.LastErrorText(), expected) << raw;
        EXPECT_TRUE(snapshots.snapshots.empty()) << raw;
        PixelPlane rawPlane;
        EXPECT_FALSE(manager.LoadRawData(kKdc, rawPlane, meta, nullptr)) << raw;
        EXPECT_EQ(manager.LastErrorText(), expected) << raw;
    }
    std::unique_ptr<QTemporaryDir> dir(workDir());
    for (const auto& named : {std::make_pair(QStringLiteral("photo.nef"), QStringLiteral("Nikon NEF camera RAW files are not supported")),
                              std::make_pair(QStringLiteral("photo.png"), kBad)}) {
        const QString path = dir->path() + "/" + named.first;
        ASSERT_TRUE(QFile::copy(kKdc, path));
        FileFormatManager manager(false, false, true, true, false);
        manager.SetSilentMode(true);
        PixelPlane plane;
        shared_ptr<MetaData> meta(new MetaData);
        EXPECT_FALSE(manager.LoadPlane(path, plane, meta, nullptr, nullptr));
        EXPECT_EQ(manager.LastErrorText(), named.second) << named.first.toStdString();
    }
}

// What the tag engine (not a KDC reader) takes from the real file: its
// preview directory and Kodak's private directory inside it.
TEST(UnreadRawFormats, TagEngineReadsTheKodakPrivateDirectoryOfARealFile)
{
    QByteArray bytes = kdcBytes();
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    TagsFileStruct tags(&buffer);
    PContainerNode root;
    ASSERT_TRUE(tags.ReadMetaData(root));
    const PContainerNode ifd = root.FindContainer("/TMP/IFD0");
    EXPECT_EQ(ifd.GetDataNode("ImageWidth").GetIntValue(0), 80);
    EXPECT_EQ(ifd.GetDataNode("ImageLength").GetIntValue(0), 60);
    const PContainerNode kodak = ifd.GetSubContainer("KodakDCRPrivateIFD");
    ASSERT_FALSE(kodak.IsEmpty());
    EXPECT_EQ(kodak.GetAttribute("IFD").toUInt(), 1002u);
    EXPECT_GT(kodak.DataNodeCount(), 0);
    EXPECT_FALSE(ifd.HasDataNode("KodakDCRPrivateIFD"));
}
