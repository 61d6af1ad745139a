// The PNG format object's reading entries: probe, plane with profile,
// metadata and preview, image information, thumbnail sizes and thumbnails.

#include "document/fileformat/formats/png/FileFormatPNG.h"

#include "colorstorage/QImageBridge.h"
#include "document/fileformat/CheckMonotone.h"
#include "document/fileformat/FileProfile.h"
#include "document/fileformat/MetaDataNode.h"
#include "document/fileformat/ReaderLimits.h"
#include "document/fileformat/formats/png/PngFileStruct.h"

#include <QCoreApplication>
#include <QIODevice>

#include <cstring>

#include <zlib.h>

namespace Nuvel {
namespace Document {
namespace FileFormat {

using namespace Png;

namespace {

constexpr std::uint32_t ktEXt = chunkType("tEXt");

// The header chunks read; refuses image data that cannot inflate to the
// image (deflate makes at most 1032 bytes of one compressed byte) before
// anything is allocated or decoded.
void readHeader(PngFileStruct& png)
{
    png.ReadHeader();
    const std::vector<unsigned long long> data = png.DataChunks();
    const unsigned long long size = png.Size();
    const unsigned long long available = data.empty() || data.front() >= size ? 0 : size - data.front();
    const std::uint64_t bpp = std::uint64_t(png.bitDepth) * png.samplesPerPixel;
    std::uint64_t inflated = 0;
    if (png.interlaceMethod == 0) {
        inflated = mulSaturated(png.height, (std::uint64_t(png.width) * bpp + 7) / 8 + 1);
    } else {
        for (const Adam7Pass& pass : kAdam7) {
            const std::uint64_t pw = passExtent(png.width, pass.column, pass.columnStep);
            const std::uint64_t ph = passExtent(png.height, pass.row, pass.rowStep);
            if (pw && ph)
                inflated += mulSaturated(ph, (pw * bpp + 7) / 8 + 1);
        }
    }
    if (inflated / 1032 > available + 1024)
        throw FileFormatError(ErrorKind::ReadError,
            QCoreApplication::translate("FileFormat", "Corrupt PNG file: %1")
                .arg(QStringLiteral("image data too short")));
}

// The text chunks (keyword=text), the first ReaderLimits::maxTextEntries.
QList<QString> readTexts(PngFileStruct& png)
{
    QList<QString> texts;
    const ReaderLimits& limits = ReaderLimits::current();
    const auto range = png.chunks.equal_range(ktEXt);
    unsigned leftOut = 0;
    std::uint64_t bytes = 0;
    for (auto it = range.first; it != range.second; ++it) {
        if (unsigned(texts.size()) >= limits.maxTextEntries) {
            ++leftOut;
            continue;
        }
        if (!png.Seek(it->second))
            continue;
        const std::uint32_t length = png.ReadLong();
        const std::uint32_t type = png.ReadLong();
        bytes += length;
        if (bytes > limits.maxMetadataBytes)
            break;
        const QByteArray c = png.Read(length);
        // The CRC covers the type and the data.
        const unsigned char t[4] = {static_cast<unsigned char>(type >> 24), static_cast<unsigned char>(type >> 16),
                                    static_cast<unsigned char>(type >> 8), static_cast<unsigned char>(type)};
        std::uint32_t crc = std::uint32_t(crc32(0, t, 4));
        crc = std::uint32_t(crc32(crc, reinterpret_cast<const Bytef*>(c.constData()), uInt(c.size())));
        if (std::uint32_t(c.size()) != length || png.ReadLong() != crc) {
            png.CrcDamage(ktEXt, QCoreApplication::translate("FileFormat", "its text"));
            continue;
        }
        // A keyword of 1 to 79 bytes, then the zero that separates it.
        const int zero = c.indexOf('\0');
        if (zero > 0 && zero < 80)
            texts.append(QString::fromLatin1(c.left(zero)) + QLatin1Char('=') + QString::fromLatin1(c.mid(zero + 1)));
        else
            png.ValueDamage(ktEXt, QCoreApplication::translate("FileFormat", "its text"));
    }
    if (leftOut)
        qWarning("PNG: more than %u text chunks, the others are left out", limits.maxTextEntries);
    return texts;
}

// "/STD" resolution and size, "/TMP/FileHints", the texts and, when tIME is
// there, "/TMP/IFD0" "DateTime".
void fillMetadata(PngFileStruct& png, shared_ptr<MetaData>& metadata)
{
    PContainerNode tree;
    PContainerNode std = tree.TakeContainer("STD");
    std.AddNode(PDataNode("XResolution", png.xResolution));
    std.AddNode(PDataNode("YResolution", png.yResolution));
    std.AddNode(PDataNode("ResolutionUnit", int(png.resolutionUnit)));
    std.AddNode(PDataNode("Width", unsigned(png.width)));
    std.AddNode(PDataNode("Height", unsigned(png.height)));
    PContainerNode tmp = tree.TakeContainer("TMP");
    tmp.TakeContainer("FileHints").AddNode(PDataNode("FileFormat", QStringLiteral("PNG")));
    const QList<QString> texts = readTexts(png);
    if (!texts.isEmpty()) {
        PContainerNode text = tmp.TakeContainer("TEXT");
        for (int i = 0; i < texts.size(); ++i)
            text.AddNode(PDataNode(QByteArray::number(i), texts[i]));
    }
    if (png.ReadtIME())
        tmp.TakeContainer("IFD0").AddNode(PDataNode("DateTime", png.modificationTime));
    NodeContainerToMetaData(metadata, tree);
}

// Colour indices beyond the palette (read as black): "/TMP/FileHints"
// "CorruptData" says so with the palette's size, the highest index and the
// number of such pixels, so that a caller can say it or refuse the picture.
void addCorruptData(const PngFileStruct& png, shared_ptr<MetaData>& metadata)
{
    QStringList said;
    if (png.indicesBeyondPalette != 0)
        said << QCoreApplication::translate("FileFormat",
            "The image data is corrupt (colour indices beyond the %1 entries of the palette, up to %2; "
            "pixels: %3)")
                    .arg(png.palette.size())
                    .arg(png.highestIndexBeyondPalette)
                    .arg(png.indicesBeyondPalette);
    // Damaged chunks that the reader read on past, each said.
    if (!png.chunkDamage.isEmpty())
        //: %1 lists what is damaged, separated by "; ".
        said << QCoreApplication::translate("FileFormat", "The file is damaged (%1)")
                    .arg(png.chunkDamage.join(QStringLiteral("; ")));
    if (said.isEmpty())
        return;
    const QString text = said.join(QStringLiteral("; "));
    auto& hints = metadata->rwGetSection("/TMP/FileHints");
    if (!hints)
        hints.reset(new MetaDataSection);
    hints->SetValue(kCorruptData, text);
}

ImageInfoStruct imageInfo(const PngFileStruct& png)
{
    ImageInfoStruct info;
    info.width = int(png.width);
    info.height = int(png.height);
    info.bitsPerSample = png.bitDepth;
    info.samplesPerPixel = png.samplesPerPixel;
    info.colorModel = int(png.colorSpace);
    info.channelType = png.channelType;
    return info;
}

} // namespace

ColorSpace FileFormatPNG::TrueColorSpace(ColorSpace space) const
{
    return space == DataStorage::csGray ? space : DataStorage::csRGB;
}

ChannelType FileFormatPNG::TrueChannelType(ChannelType type) const
{
    return type == DataStorage::ChannelType_u16 ? type : DataStorage::ChannelType_u8;
}

ChannelSet FileFormatPNG::TrueChannelSet(const ChannelSet& channels) const
{
    return ChannelSet::standardChannels(
        channels.colorSpace() == DataStorage::csGray ? DataStorage::csGray : DataStorage::csRGB, true);
}

bool FileFormatPNG::CanLoadFile(QIODevice* device) const
{
    if (!device)
        return false;
    if (!device->isOpen() || !device->isReadable()) {
        if (!device->open(QIODevice::ReadOnly)) {
            SetError(ErrorKind::Generic, QCoreApplication::translate("FileFormat", "Can not open file"));
            return false;
        }
    }
    if (!device->isSequential())
        device->seek(0);
    const QByteArray head = device->peek(8);
    if (head.size() == 8 && std::memcmp(head.constData(), kSignature, 8) == 0)
        return true;
    SetBadFileFormat();
    return false;
}

bool FileFormatPNG::ReadPlane(QIODevice* device, PixelPlane& plane, ProfilePtr& profile,
                              shared_ptr<MetaData>& metadata, QImage* preview, ProgressData* progress) const
{
    if (!CanLoadFile(device))
        return false;
    return RunEntry("LoadPlane", true, [&] {
        PngFileStruct png(device);
        readHeader(png);
        ImageInfoStruct info = imageInfo(png);
        png.ReadProfile(info);
        profile = LoadedImageProfile(info);
        if (preview) {
            PixelPlane previewPlane;
            png.ReadImage(plane, previewPlane, TwoMaxThumbnailSize, progress);
            previewPlane.setProfile(profile);
            DataStorage::ThumbnailToQImage(*preview, previewPlane, 256);
        } else {
            png.ReadScaledImage(plane, 1, progress);
        }
        if (metadata) {
            metadata.ExclusiveData();
            fillMetadata(png, metadata);
            addCorruptData(png, metadata);
        }
        CheckMonotone(plane);
        return true;
    });
}

bool FileFormatPNG::ReadMetaInfo(QIODevice* device, shared_ptr<MetaData>& metadata) const
{
    if (!metadata || !CanLoadFile(device))
        return false;
    return RunEntry("LoadMetaInfo", false, [&] {
        PngFileStruct png(device);
        png.ReadHeader();
        fillMetadata(png, metadata);
        return true;
    });
}

bool FileFormatPNG::ReadImageInfo(QIODevice* device, ImageInfoStruct& info) const
{
    if (!CanLoadFile(device))
        return false;
    return RunEntry("GetImageInfo", false, [&] {
        PngFileStruct png(device);
        png.ReadHeader();
        info = imageInfo(png);
        return true;
    });
}

std::list<Detail::SizeT<int>> FileFormatPNG::ReadThumbnailSizes(QIODevice* device) const
{
    std::list<Detail::SizeT<int>> sizes;
    if (!CanLoadFile(device))
        return sizes;
    RunEntry("GetThumbnailSizes", false, [&] {
        PngFileStruct png(device);
        png.ReadHeader();
        sizes.push_back(Detail::SizeT<int>(int(png.width), int(png.height)));
        return true;
    });
    return sizes;
}

bool FileFormatPNG::ReadThumbnail(QIODevice* device, QImage& image, unsigned int size, ProgressData* progress) const
{
    if (!CanLoadFile(device))
        return false;
    return RunEntry("LoadThumbnail", false, [&] {
        PngFileStruct png(device);
        readHeader(png);
        ImageInfoStruct info = imageInfo(png);
        png.ReadProfile(info);
        unsigned f = 8;
        while (f > 1 && png.width / f < size && png.height / f < size)
            f /= 2;
        PixelPlane plane;
        png.ReadScaledImage(plane, f, progress);
        info.colorModel = int(plane.channelSet(DataStorage::cfColor).colorSpace());
        plane.setProfile(ImageProfile(info));
        return DataStorage::ThumbnailToQImage(image, plane, int(size));
    });
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
