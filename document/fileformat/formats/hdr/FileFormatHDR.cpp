// The Radiance format object: probe, reading entry points over
// HdrFileStruct, the save options and the writer.

#include "document/fileformat/formats/hdr/FileFormatHDR.h"

#include "colorstorage/QImageBridge.h"
#include "document/fileformat/CheckMonotone.h"
#include "document/fileformat/FileProfile.h"
#include "document/fileformat/MetaDataNode.h"
#include "document/fileformat/formats/Software.h"
#include "document/fileformat/formats/hdr/HdrFileStruct.h"
#include "document/fileformat/formats/panels/SaveOptionsHDR.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QWidget>

#include <cstring>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

// Header, resolution line; false when the resolution line is none of the forms.
bool readHeader(HdrFileStruct& hdr, PContainerNode root)
{
    hdr.ReadFileHeader(root);
    if (!hdr.ReadResolutionString())
        throw FileFormatError(
            ErrorKind::Generic, QCoreApplication::translate("FileFormat", "Bad resolution line!"));
    return true;
}

void addMetadata(const HdrFileStruct& hdr, PContainerNode root, shared_ptr<MetaData>& metadata)
{
    root.TakeContainer("TMP").TakeContainer("FileHints").AddNode(PDataNode("FileFormat", QStringLiteral("HDR")));
    PContainerNode std = root.TakeContainer("STD");
    std.AddNode(PDataNode("XResolution", hdr.xResolution));
    std.AddNode(PDataNode("YResolution", hdr.yResolution));
    std.AddNode(PDataNode("ResolutionUnit", 2u));
    std.AddNode(PDataNode("Width", hdr.width));
    std.AddNode(PDataNode("Height", hdr.height));
    NodeContainerToMetaData(metadata, root);
}

// The image information of the header and resolution line; with `profiles`
// the profile of the file's primaries when they are not the standard ones.
ImageInfoStruct imageInfo(HdrFileStruct& hdr, bool profiles)
{
    ImageInfoStruct info;
    info.width = int(hdr.width);
    info.height = int(hdr.height);
    info.bitsPerSample = 8;
    info.samplesPerPixel = 4;
    info.colorModel = 2;
    info.channelType = DataStorage::ChannelType_float;
    if (profiles)
        hdr.SetProfile(info.describedProfile);
    return info;
}

} // namespace

FileSaveOptionsHDR::FileSaveOptionsHDR(const FileFormatBase* format, ColorSpace, ChannelType, BaseCapsFlags present,
                                       LostFeaturesFlags lost, bool withPanel)
    : FileSaveOptionsBase(format, present, lost)
{
    if (withPanel)
        panel = new SaveOptionsHDR(this);
}

ColorSpace FileFormatHDR::TrueColorSpace(ColorSpace) const
{
    return DataStorage::csRGB;
}

ChannelType FileFormatHDR::TrueChannelType(ChannelType) const
{
    return DataStorage::ChannelType_float;
}

ChannelSet FileFormatHDR::TrueChannelSet(const ChannelSet&) const
{
    return ChannelSet::standardChannels(DataStorage::csRGB, true);
}

bool FileFormatHDR::CanLoadFile(QIODevice* device) const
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
        SetError(ErrorKind::Unsupported, QCoreApplication::translate("FileFormat", "File is sequential!"));
        return false;
    }
    device->seek(0);
    if (HdrFileStruct::SignatureLength(device->peek(HdrFileStruct::kSignaturePeek)) > 0)
        return true;
    SetBadFileFormat();
    return false;
}

bool FileFormatHDR::ReadPlane(QIODevice* device, PixelPlane& plane, ProfilePtr& profile,
                              shared_ptr<MetaData>& metadata, QImage* thumbnail, ProgressData* progress) const
{
    if (!CanLoadFile(device))
        return false;
    return RunEntry("LoadPlane", true, [&] {
        HdrFileStruct hdr(device);
        PContainerNode root;
        readHeader(hdr, root);
        profile = LoadedImageProfile(imageInfo(hdr, true));
        hdr.SetCodec();
        if (!thumbnail) {
            hdr.ReadScaledImage(plane, 1, progress);
        } else {
            PixelPlane preview;
            hdr.ReadImage(plane, preview, TwoMaxThumbnailSize, progress);
            preview.setProfile(profile);
            DataStorage::ThumbnailToQImage(*thumbnail, preview, 256);
        }
        if (metadata)
            addMetadata(hdr, root, metadata);
        CheckMonotone(plane);
        return true;
    });
}

bool FileFormatHDR::ReadMetaInfo(QIODevice* device, shared_ptr<MetaData>& metadata) const
{
    if (!metadata || !CanLoadFile(device))
        return false;
    return RunEntry("LoadMetaInfo", false, [&] {
        HdrFileStruct hdr(device);
        PContainerNode root;
        readHeader(hdr, root);
        addMetadata(hdr, root, metadata);
        return true;
    });
}

bool FileFormatHDR::ReadImageInfo(QIODevice* device, ImageInfoStruct& info) const
{
    if (!CanLoadFile(device))
        return false;
    return RunEntry("GetImageInfo", false, [&] {
        HdrFileStruct hdr(device);
        readHeader(hdr, PContainerNode());
        info = imageInfo(hdr, false);
        return true;
    });
}

std::list<Detail::SizeT<int>> FileFormatHDR::ReadThumbnailSizes(QIODevice* device) const
{
    std::list<Detail::SizeT<int>> sizes;
    if (!CanLoadFile(device))
        return sizes;
    RunEntry("GetThumbnailSizes", false, [&] {
        HdrFileStruct hdr(device);
        readHeader(hdr, PContainerNode());
        sizes.push_back(Detail::SizeT<int>(int(hdr.width), int(hdr.height)));
        return true;
    });
    return sizes;
}

bool FileFormatHDR::ReadThumbnail(QIODevice* device, QImage& image, unsigned int size, ProgressData* progress) const
{
    if (!CanLoadFile(device))
        return false;
    return RunEntry("LoadThumbnail", false, [&] {
        HdrFileStruct hdr(device);
        readHeader(hdr, PContainerNode());
        hdr.SetCodec();
        PixelPlane plane;
        hdr.ReadScaledImage(plane, HdrFileStruct::DecimationFactor(hdr.width, hdr.height, size), progress);
        plane.setProfile(ImageProfile(imageInfo(hdr, true)));
        return DataStorage::ThumbnailToQImage(image, plane, int(size));
    });
}

bool FileFormatHDR::Save(const SaveOptionsPtr& options, ProgressData* progress) const
{
    return RunEntry("Save", true, [&] {
        if (!options || !options->device)
            throw FileFormatError::writeError();
        const PixelPlane& plane = options->plane;
        if (!plane.hasChannel(DataStorage::chRed) || !plane.hasChannel(DataStorage::chGreen) ||
            !plane.hasChannel(DataStorage::chBlue))
            throw FileFormatError(ErrorKind::Unsupported,
                QCoreApplication::translate("FileFormat", "Unsupported color space!"));
        for (DataStorage::Channel c : {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue})
            if (plane.channelType(c) != DataStorage::ChannelType_float)
                throw FileFormatError(ErrorKind::Unsupported,
                    QCoreApplication::translate("FileFormat", "Unsupported sample type!"));
        if (plane.width() <= 0 || plane.height() <= 0 || plane.width() > 0x7FFF || plane.height() > 0x7FFF)
            throw FileFormatError(
                ErrorKind::Unsupported, QCoreApplication::translate("FileFormat", "Unsupported image size!"));
        HdrFileStruct hdr(options->device);
        const QByteArray header = QByteArray("#?RADIANCE\nSOFTWARE=") + NuvelSoftware +
                                  "\nFORMAT=32-bit_rle_rgbe\n\n-Y " + QByteArray::number(plane.height()) + " +X " +
                                  QByteArray::number(plane.width()) + "\n";
        if (hdr.WriteBuffer(reinterpret_cast<const unsigned char*>(header.constData()), header.size()) !=
            header.size())
            throw FileFormatError::writeError();
        hdr.WriteImage(plane, progress);
        return true;
    });
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
