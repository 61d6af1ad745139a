// The TIFF format object: probe, reading entry points over TiffFileStruct,
// thumbnails from embedded images, transparency masks, the save options.

#include "document/fileformat/formats/tiff/FileFormatTiff.h"

#include "colorstorage/QImageBridge.h"
#include "datastorage/DataChannel.h"
#include "datastorage/PixelExchange.h"
#include "document/fileformat/CheckMonotone.h"
#include "document/fileformat/FileProfile.h"
#include "document/fileformat/MetaDataNode.h"
#include "document/fileformat/ReaderLimits.h"
#include "document/fileformat/formats/jpeg/JpegFileStruct.h"
#include "document/fileformat/formats/tiff/TiffFileStruct.h"
#include "document/fileformat/formats/tiff/TiffResolutions.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QIODevice>

#include <tiffio.h>

#include <utility>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

// The image information of the current directory, with its ICC profile when
// `profiles`.
ImageInfoStruct imageInfo(TiffFileStruct& tiff, bool profiles)
{
    ImageInfoStruct info;
    info.width = int(tiff.Width());
    info.height = int(tiff.Height());
    std::uint16_t bps = 1, spp = 1, format = SAMPLEFORMAT_UINT;
    TIFFGetFieldDefaulted(tiff.Handle(), TIFFTAG_BITSPERSAMPLE, &bps);
    TIFFGetFieldDefaulted(tiff.Handle(), TIFFTAG_SAMPLESPERPIXEL, &spp);
    TIFFGetFieldDefaulted(tiff.Handle(), TIFFTAG_SAMPLEFORMAT, &format);
    info.bitsPerSample = bps;
    info.samplesPerPixel = spp;
    info.colorModel = int(tiff.GetColorSpace());
    info.channelType = bps <= 8 ? DataStorage::ChannelType_u8
                                : (bps <= 16 && format != SAMPLEFORMAT_IEEEFP) ? DataStorage::ChannelType_u16
                                                                                : DataStorage::ChannelType_float;
    if (profiles) {
        const QByteArray icc = tiff.ICCProfileBytes(&info.profileLeftOut);
        if (!icc.isEmpty())
            info.iccProfiles.push_back(icc);
        // an ICC entry of no bytes names a profile that is not there
        if (icc.isEmpty() && info.profileLeftOut.isEmpty() && tiff.Device()) {
            QIODevice* device = tiff.Device();
            const qint64 at = device->pos();
            if (StoredEntryOfNoValues(*device, TIFFCurrentDirOffset(tiff.Handle()), TIFFTAG_ICCPROFILE))
                info.profileLeftOut = QCoreApplication::translate("FileFormat", "it holds no data");
            device->seek(at);
        }
    }
    return info;
}

// Pixel data that a codec read on past (libtiff's warnings while decoding:
// a PackBits run beyond its strip, libjpeg's corrupt JPEG data):
// "/TMP/FileHints" "CorruptData" says so with the first warning and their
// count, so that a caller can say it or refuse the picture.
void addCorruptData(const TiffFileStruct& tiff, shared_ptr<MetaData>& metadata)
{
    if (tiff.DataWarnings() == 0)
        return;
    const QString text = (tiff.FirstDataWarningOwn()
            ? QCoreApplication::translate("FileFormat", "The image data is corrupt (%1; warnings: %2)")
            : tiff.FirstDataWarningFromJpeg()
            ? QCoreApplication::translate(
                "FileFormat", "The image data is corrupt (libjpeg: \"%1\"; warnings: %2)")
            : QCoreApplication::translate(
                "FileFormat", "The image data is corrupt (libtiff: \"%1\"; warnings: %2)"))
                             .arg(tiff.FirstDataWarning())
                             .arg(tiff.DataWarnings());
    auto& hints = metadata->rwGetSection("/TMP/FileHints");
    if (!hints)
        hints.reset(new MetaDataSection);
    hints->SetValue(kCorruptData, text);
}

// The samples as the file stores them, which the plane's type may not tell
// (32-bit integers are read as floating point): "/TMP/FileHints"
// "StoredBitsPerSample" and "StoredSampleFormat" (TIFF's SampleFormat: 1
// unsigned, 2 signed integer, 3 floating point), for a caller that says
// what a conversion loses.
void addStoredSamples(std::uint16_t bits, std::uint16_t format, shared_ptr<MetaData>& metadata)
{
    auto& hints = metadata->rwGetSection("/TMP/FileHints");
    if (!hints)
        hints.reset(new MetaDataSection);
    hints->SetValue("StoredBitsPerSample", int(bits));
    hints->SetValue("StoredSampleFormat", int(format));
}

// The tags of the metadata directories whose values (or the directory they
// point to) lie past the end of the file, which the walk set aside
// (TagsFileStruct::kPastEnd on their directory): one load warning each,
// naming the tag and its directory. (Tags of the pixel data, read by
// libtiff, are said by it.)
void valuesPastEnd(const PContainerNode& dir, QStringList& out)
{
    if (dir.IsEmpty())
        return;
    // a directory whose entries run past the end: those from there are lost
    if (dir.GetAttribute(TagsFileStruct::kCut).toBool())
        out << QCoreApplication::translate("FileFormat", "The directory %1 runs past the end of the file.")
                   .arg(QString::fromLatin1(dir.GetName()));
    for (const QString& name : dir.GetAttribute(TagsFileStruct::kPastEnd).toStringList())
        // (the profile is said as a profile that cannot be used)
        if (name != QLatin1String("InterColorProfile"))
            out << QCoreApplication::translate("FileFormat",
                "The value of the tag %1 (directory %2) lies past the end of the file: it was left out")
                       .arg(name, QString::fromLatin1(dir.GetName()));
    for (int i = 0; i < dir.SubContainerCount(); ++i)
        valuesPastEnd(dir.GetSubContainer(i), out);
}

// A directory without PhotometricInterpretation: its samples are read as
// GetPhotometric guesses from their count (as libtiff's RGBA reader does;
// a ColorMap is then not used), said with what was taken; else empty.
QString photometricGuessed(const TiffFileStruct& tiff)
{
    std::uint16_t photometric = 0;
    if (tiff.HeaderOnly() || TIFFGetField(tiff.Handle(), TIFFTAG_PHOTOMETRIC, &photometric) == 1)
        return QString();
    std::uint16_t spp = 1;
    TIFFGetFieldDefaulted(tiff.Handle(), TIFFTAG_SAMPLESPERPIXEL, &spp);
    const unsigned short taken = tiff.GetPhotometric();
    const QString name = taken == PHOTOMETRIC_MINISBLACK ? QStringLiteral("BlackIsZero")
                         : taken == PHOTOMETRIC_SEPARATED ? QStringLiteral("CMYK")
                                                          : QStringLiteral("RGB");
    //: %1: the samples a pixel holds; %2: the interpretation's name (BlackIsZero, RGB, CMYK); %3: its number.
    return QCoreApplication::translate("FileFormat",
        "The tag PhotometricInterpretation is missing: its samples (%1 a pixel) were read as %2 "
        "(PhotometricInterpretation %3)")
        .arg(spp)
        .arg(name)
        .arg(taken);
}

// A Predictor other than 1 (none) in a directory whose Compression takes
// none (libtiff knows the tag only with the codecs that undo it, LZW,
// Deflate, LZMA, ZSTD, PixarLog, and leaves it an unknown tag otherwise):
// the samples are read as stored, the prediction not undone, said; else
// empty.
QString predictorNotApplied(const TiffFileStruct& tiff)
{
    if (tiff.HeaderOnly() || !tiff.Device())
        return QString();
    const TIFFField* field = TIFFFindField(tiff.Handle(), TIFFTAG_PREDICTOR, TIFF_ANY);
    if (field && !TIFFFieldIsAnonymous(field))
        return QString();
    QIODevice* device = tiff.Device();
    const qint64 at = device->pos();
    std::uint32_t predictor = 0;
    const bool stored = ReadStoredUnsigned(*device, TIFFCurrentDirOffset(tiff.Handle()), TIFFTAG_PREDICTOR, predictor);
    device->seek(at);
    if (!stored || predictor == PREDICTOR_NONE)
        return QString();
    std::uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tiff.Handle(), TIFFTAG_COMPRESSION, &compression);
    //: %1: the Predictor stored; %2: the file's Compression.
    return QCoreApplication::translate("FileFormat",
        "The tag Predictor %1 does not belong to the Compression %2: the samples were read as stored, "
        "without the prediction undone")
        .arg(predictor)
        .arg(compression);
}

} // namespace

// ---------------------------------------------------------------- identity

bool FileFormatTiff::CanLoadFile(QIODevice* device) const
{
    if (!device)
        return false;
    if (!device->isOpen() || !device->isReadable()) {
        if (!device->open(QIODevice::ReadOnly)) {
            SetError(ErrorKind::Generic, QCoreApplication::translate("FileFormat", "Can not open file"));
            return false;
        }
    }
    if (device->isSequential()) {
        SetError(ErrorKind::Generic, QCoreApplication::translate("FileFormat", "File is sequential!"));
        return false;
    }
    if (auto* file = qobject_cast<QFile*>(device)) {
        const QString name = file->fileName();
        if (!name.endsWith(QLatin1String("tif"), Qt::CaseInsensitive) &&
            !name.endsWith(QLatin1String("tiff"), Qt::CaseInsensitive)) {
            SetBadFileFormat();
            return false;
        }
    }
    device->seek(0);
    const QByteArray head = device->peek(4);
    // classic TIFF (42) and BigTIFF (43), either byte order
    if (head != QByteArray("II*\0", 4) && head != QByteArray("MM\0*", 4) && head != QByteArray("II+\0", 4) &&
        head != QByteArray("MM\0+", 4)) {
        SetBadFileFormat();
        return false;
    }
    return true;
}

ColorSpace FileFormatTiff::TrueColorSpace(ColorSpace space) const
{
    if (space == DataStorage::csGray || space == DataStorage::csCMYK || space == DataStorage::csLab)
        return space;
    return DataStorage::csRGB;
}

ChannelType FileFormatTiff::TrueChannelType(ChannelType type) const
{
    if (type == DataStorage::ChannelType_float || type == DataStorage::ChannelType_double)
        return DataStorage::ChannelType_float;
    if (type == DataStorage::ChannelType_u16)
        return DataStorage::ChannelType_u16;
    return DataStorage::ChannelType_u8;
}

ChannelSet FileFormatTiff::TrueChannelSet(const ChannelSet& channels) const
{
    return ChannelSet::standardChannels(TrueColorSpace(channels.colorSpace()), true);
}

SaveOptionsPtr FileFormatTiff::CreateNativeSaveOptions(ColorSpace space, ChannelType type,
                                                       const Detail::SizeT<int>& size, BaseCapsFlags features,
                                                       LostFeaturesFlags lost) const
{
    return SaveOptionsPtr(new FileSaveOptionsTiff(this, space, type, size, features, lost, false));
}

SaveOptionsPtr FileFormatTiff::CreateSaveOptions(ColorSpace space, ChannelType type, const Detail::SizeT<int>& size,
                                                 BaseCapsFlags features, LostFeaturesFlags lost) const
{
    return SaveOptionsPtr(new FileSaveOptionsTiff(this, space, type, size, features, lost, true));
}

// ---------------------------------------------------------------- reading

bool FileFormatTiff::ReadPlane(QIODevice* device, PixelPlane& plane, ProfilePtr& profile,
                               shared_ptr<MetaData>& metadata, QImage* preview, ProgressData* progress) const
{
    if (!CanLoadFile(device))
        return false;
    return RunEntry("LoadPlane", true, [&] {
        TiffFileStruct tiff(device);
        PContainerNode tree;
        tiff.ReadMetaData(tree);
        for (const QString& leftOut : tiff.MetaDataLeftOut())
            AddLoadWarning(leftOut);
        QStringList pastEnd;
        valuesPastEnd(tree.FindContainer("/TMP"), pastEnd);
        // an EXIF or GPS directory whose entries run past the end, which the
        // walk drops whole
        for (const auto& pointer : {std::make_pair(34665u, "EXIF"), std::make_pair(34853u, "GPS")}) {
            QIODevice* d = tiff.Device();
            const qint64 at = d->pos();
            const QString said
                = QCoreApplication::translate("FileFormat", "The directory %1 runs past the end of the file.")
                      .arg(QLatin1String(pointer.second));
            if (StoredPointedDirectoryCut(*d, TIFFCurrentDirOffset(tiff.Handle()), pointer.first) &&
                !pastEnd.contains(said))
                pastEnd << said;
            d->seek(at);
        }
        for (const QString& leftOut : pastEnd)
            AddLoadWarning(leftOut);
        tiff.GetResolution();
        if (!tiff.ResolutionNotTaken().isEmpty())
            AddLoadWarning(tiff.ResolutionNotTaken());
        if (!tiff.DirectoryValuesCut().isEmpty())
            AddLoadWarning(tiff.DirectoryValuesCut());
        for (const QString& guessed : {photometricGuessed(tiff), predictorNotApplied(tiff)})
            if (!guessed.isEmpty())
                AddLoadWarning(guessed);
        profile = LoadedImageProfile(imageInfo(tiff, true));
        std::uint16_t storedBits = 1, storedFormat = SAMPLEFORMAT_UINT;
        TIFFGetFieldDefaulted(tiff.Handle(), TIFFTAG_BITSPERSAMPLE, &storedBits);
        TIFFGetFieldDefaulted(tiff.Handle(), TIFFTAG_SAMPLEFORMAT, &storedFormat);
        if (preview) {
            PixelPlane previewPlane;
            tiff.ReadImage(plane, previewPlane, TwoMaxThumbnailSize, progress);
            previewPlane.setProfile(profile);
            DataStorage::ThumbnailToQImage(*preview, previewPlane, 256);
        } else {
            tiff.ReadScaledImage(plane, 1, 1, progress);
        }
        if (metadata) {
            tiff.AddStdContainer(tree);
            NodeContainerToMetaData(metadata, tree);
            addCorruptData(tiff, metadata);
            addStoredSamples(storedBits, storedFormat, metadata);
        }
        CheckMonotone(plane);
        return true;
    });
}

bool FileFormatTiff::ReadMetaInfo(QIODevice* device, shared_ptr<MetaData>& metadata) const
{
    if (!metadata || !CanLoadFile(device))
        return false;
    return RunEntry("LoadMetaInfo", false, [&] {
        TiffFileStruct tiff(device);
        PContainerNode tree;
        tiff.ReadMetaData(tree);
        for (const QString& leftOut : tiff.MetaDataLeftOut())
            AddLoadWarning(leftOut);
        tiff.AddStdContainer(tree);
        NodeContainerToMetaData(metadata, tree);
        return true;
    });
}

bool FileFormatTiff::ReadImageInfo(QIODevice* device, ImageInfoStruct& info) const
{
    if (!CanLoadFile(device))
        return false;
    return RunEntry("GetImageInfo", false, [&] {
        TiffFileStruct tiff(device);
        info = imageInfo(tiff, false);
        return true;
    });
}

std::list<Detail::SizeT<int>> FileFormatTiff::ReadThumbnailSizes(QIODevice* device) const
{
    std::list<Detail::SizeT<int>> sizes;
    if (!CanLoadFile(device))
        return sizes;
    RunEntry("GetThumbnailSizes", false, [&] {
        TiffFileStruct tiff(device);
        PContainerNode tree;
        if (tiff.ReadMetaData(tree))
            sizes = tiff.GetSizesOfImages(tree, 3);
        return true;
    });
    return sizes;
}

bool FileFormatTiff::ReadThumbnail(QIODevice* device, QImage& image, unsigned int size, ProgressData* progress) const
{
    if (!CanLoadFile(device))
        return false;
    return RunEntry("LoadThumbnail", false, [&] {
        TiffFileStruct tiff(device);
        PContainerNode tree;
        if (!tiff.ReadMetaData(tree))
            return false;
        PixelPlane plane;
        if (!tiff.LoadThumbnail(tree, plane, 3, size, progress))
            return false;
        if (!plane.profile()) {
            ImageInfoStruct info;
            info.colorModel = int(plane.channelSet(DataStorage::cfColor).colorSpace());
            plane.setProfile(ImageProfile(info));
        }
        return DataStorage::ThumbnailToQImage(image, plane, int(size));
    });
}

bool FileFormatTiff::ReadMask(QIODevice* device, SharedPtr<DataStorage::DataChannel>& mask) const
{
    if (!mask || !CanLoadFile(device))
        return false;
    // A mask that cannot be read leaves the image without one.
    return RunEntry("LoadMask", false, [&] {
        TiffFileStruct tiff(device);
        PContainerNode tree;
        tiff.ReadMetaData(tree);
        const int width = mask->width(), height = mask->height();
        for (const QByteArray& path : tiff.GetListOfImages(tree, 4)) {
            const PContainerNode c = tree.FindContainer(path);
            if (c.IsEmpty())
                continue;
            const unsigned photometric =
                c.HasDataNode("PhotometricInterpretation") ? c.GetDataNode("PhotometricInterpretation").GetUIntValue(0) : 0;
            if (photometric != PHOTOMETRIC_MASK || !c.HasDataNode("ImageWidth") || !c.HasDataNode("ImageLength"))
                continue;
            if (int(c.GetDataNode("ImageWidth").GetUIntValue(0)) != width ||
                int(c.GetDataNode("ImageLength").GetUIntValue(0)) != height)
                continue;
            bool ok = false;
            const std::uint64_t offset = c.GetAttribute("IFD").toULongLong(&ok);
            if (!ok || TIFFSetSubDirectory(tiff.Handle(), offset) != 1)
                continue;
            PixelPlane read;
            const int warned = tiff.DataWarnings();
            tiff.ReadScaledImage(read, 1, 1, nullptr);
            // A mask that libtiff read from a directory it had to mend (its
            // strips' offsets or byte counts dropped or guessed), or from
            // data it read on past, is not the file's mask.
            if (tiff.DataWarnings() != warned)
                continue;
            // The size is compared again after the read: the directory's
            // orientation may have turned it.
            if (read.width() != width || read.height() != height ||
                read.channelType(DataStorage::chGray) != mask->type())
                continue;
            std::vector<unsigned char> rows(std::size_t(width) * std::size_t(height));
            const DataStorage::Channel gray[] = {DataStorage::chGray, DataStorage::Channel(-1)};
            const DataStorage::PixelFormat pf(gray, DataStorage::ChannelType_u8);
            DataStorage::getData(read, read.rect(), rows.data(), unsigned(width), pf);
            mask.exclusiveData();
            DataStorage::setData(*mask.data(), read.rect(), rows.data(), unsigned(width));
            return true;
        }
        return false;
    });
}

// ---------------------------------------------------------------- previews

bool TiffFileStruct::LoadThumbnail(PContainerNode root, PixelPlane& plane, unsigned kinds, unsigned minSize,
                                   ProgressData* progress)
{
    const std::list<QByteArray> paths = GetListOfImages(root, kinds);
    if (paths.empty())
        return false;
    unsigned orientation = 1;
    const PContainerNode ifd0 = root.FindContainer("/TMP/IFD0");
    if (!ifd0.IsEmpty() && ifd0.HasDataNode("Orientation"))
        orientation = ifd0.GetDataNode("Orientation").GetUIntValue(0);  // beyond 8: none, kept as stored
    const PContainerNode camera = root.FindContainer("/TMP/MakerNote/CameraInfo");
    if (!camera.IsEmpty() && camera.HasDataNode("CameraOrientation")) {
        switch (camera.GetDataNode("CameraOrientation").GetUIntValue(0)) {
        case 0: orientation = 1; break;
        case 1: orientation = 6; break;
        case 2: orientation = 8; break;
        default: break;
        }
    }
    const ReaderLimits& limits = ReaderLimits::current();
    // From the smallest listed image towards the main one.
    for (auto it = paths.rbegin(); it != paths.rend(); ++it) {
        const bool first = std::next(it) == paths.rend();
        const PContainerNode c = root.FindContainer(*it);
        if (c.IsEmpty())
            continue;
        const bool hasSize = c.HasDataNode("ImageWidth") && c.HasDataNode("ImageLength");
        const bool hasJpeg = c.HasDataNode("JPEGInterchangeFormat") && c.HasDataNode("JPEGInterchangeFormatLength");
        // The JPEG stream of a thumbnail, copied within the limits.
        auto jpegBytes = [&]() -> QByteArray {
            if (c.HasDataNode("JPEGInterchangeFormatArray"))
                return c.GetDataNode("JPEGInterchangeFormatArray").GetByteArrayValue(0);
            const std::uint64_t at = c.GetDataNode("JPEGInterchangeFormat").GetUIntValue(0);
            const std::uint64_t length = c.GetDataNode("JPEGInterchangeFormatLength").GetUIntValue(0);
            if (at >= Size() || length == 0)
                return QByteArray();
            limits.checkAllocation(length, "TIFF JPEG thumbnail");
            Seek(at);
            return Read((long long)length);
        };
        unsigned w = 0, h = 0;
        QByteArray jpeg;
        if (hasSize) {
            w = c.GetDataNode("ImageWidth").GetUIntValue(0);
            h = c.GetDataNode("ImageLength").GetUIntValue(0);
        } else if (hasJpeg) {
            jpeg = jpegBytes();
            if (jpeg.isEmpty())
                continue;
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::ReadOnly);
            Jpeg::JpegReader reader(&buffer);
            if (reader.readHeader(false, false) != 1)
                continue;
            w = reader.m_cinfo.image_width;
            h = reader.m_cinfo.image_height;
        } else {
            continue;
        }
        if (std::max(w, h) < minSize && !first)
            continue;
        if (!hasJpeg) {
            bool ok = false;
            const std::uint64_t offset = c.GetAttribute("IFD").toULongLong(&ok);
            if (!ok || TIFFSetSubDirectory(m_tif, offset) != 1)
                continue;
            m_headerOnly = false;
            ReadScaledImage(plane, 1, orientation, progress);
            ImageInfoStruct info;
            info.colorModel = int(plane.channelSet(DataStorage::cfColor).colorSpace());
            const QByteArray icc = ICCProfileBytes();
            if (!icc.isEmpty())
                info.iccProfiles.push_back(icc);
            plane.setProfile(ImageProfile(info));
            return true;
        }
        if (c.HasDataNode("Orientation"))
            orientation = c.GetDataNode("Orientation").GetUIntValue(0);
        if (jpeg.isEmpty())
            jpeg = jpegBytes();
        if (jpeg.isEmpty())
            continue;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::ReadOnly);
        Jpeg::JpegReader reader(&buffer);
        reader.readHeader(true, false);
        limits.checkPixels(reader.m_cinfo.image_width, reader.m_cinfo.image_height, "TIFF JPEG thumbnail");
        reader.readScaledImage(plane, 1, false, orientation, progress);
        return true;
    }
    return false;
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
