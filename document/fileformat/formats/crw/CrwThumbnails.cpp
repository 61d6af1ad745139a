// What a CRW file tells without a full load: the picture's size, the
// sizes of its thumbnails, and a thumbnail (an embedded JPEG or a quick
// half-size development of the sensor data).

#include "document/fileformat/formats/crw/CrwFileStruct.h"

#include "document/fileformat/FileFormatError.h"
#include "document/fileformat/ReaderLimits.h"
#include "document/fileformat/formats/jpeg/JpegFileStruct.h"

#include <QBuffer>

#include <algorithm>

namespace Nuvel {
namespace Document {
namespace FileFormat {

using DataStorage::PixelPlane;

bool CrwFileStruct::LoadPreview(PContainerNode root, PixelPlane& plane)
{
    // A damaged embedded JPEG costs the preview, not the picture.
    try {
        return LoadThumbnail(root, plane, RawThumbnailSize, nullptr);
    } catch (const FileFormatError&) {
        plane = PixelPlane();
        return false;
    }
}

bool CrwFileStruct::GetImageInfo(ImageInfoStruct& info)
{
    PContainerNode root;
    if (!ReadMetaData(root))
        return false;
    int w = int(ImageWidth), h = int(ImageHeight);
    if (Orientation >= 5)
        std::swap(w, h);
    info.width = w;
    info.height = h;
    info.bitsPerSample = int(BitsPerSample);
    info.samplesPerPixel = 1;
    info.colorModel = 2;
    return ImageWidth != 0 && ImageHeight != 0;
}

QByteArray CrwFileStruct::EmbeddedJpeg(const CameraTags::Declaration& record)
{
    // (Judged, and said, where the file was described.)
    const CrwTags::DeclaredRecords records(m_heaps, isLittleEndian(), nullptr);
    std::uint64_t offset = 0, length = 0;
    try {
        if (!records.has(record))
            return QByteArray();
        offset = records.at(record);
        length = records.size(record);
    } catch (const CrwTags::RecordRefusal&) {
        return QByteArray();
    }
    if (length == 0 || offset >= Size() || length > Size() - offset)
        return QByteArray();
    ReaderLimits::current().checkAllocation(length, "CRW embedded JPEG");
    if (!Seek(offset))
        return QByteArray();
    QByteArray bytes = Read((long long)length);
    return std::uint64_t(bytes.size()) == length ? bytes : QByteArray();
}

namespace {

// The size in the JPEG header of `bytes` (no image required); false when
// there is no header.
bool jpegSize(const QByteArray& bytes, bool requireImage, unsigned& w, unsigned& h)
{
    if (bytes.isEmpty())
        return false;
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    Jpeg::JpegReader reader(&buffer);
    if (reader.readHeader(requireImage, false) != 1)
        return false;
    w = reader.m_cinfo.image_width;
    h = reader.m_cinfo.image_height;
    return true;
}

} // namespace

std::list<Detail::SizeT<int>> CrwFileStruct::GetSizesOfImages(PContainerNode root)
{
    (void)root; // (the records are those the description walked)
    std::list<Detail::SizeT<int>> sizes;
    for (const CameraTags::Declaration* record : {&CrwTags::Root::ThumbnailImage, &CrwTags::Root::JpgFromRaw}) {
        unsigned w = 0, h = 0;
        if (jpegSize(EmbeddedJpeg(*record), false, w, h))
            sizes.emplace_back(int(w), int(h));
    }
    if (sizes.empty())
        sizes.emplace_back(int(ImageWidth / 2), int(ImageHeight / 2));
    return sizes;
}

bool CrwFileStruct::LoadThumbnail(PContainerNode root, PixelPlane& plane, unsigned size,
                                  DataStorage::ProgressData* progress)
{
    const ReaderLimits& limits = ReaderLimits::current();
    (void)root; // (the records are those the description walked)
    // The thumbnail when it is large enough, else the large JPEG.
    {
        QByteArray bytes = EmbeddedJpeg(CrwTags::Root::ThumbnailImage);
        if (!bytes.isEmpty()) {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            Jpeg::JpegReader reader(&buffer);
            if (reader.readHeader(true, false) == 1 &&
                std::max(reader.m_cinfo.image_width, reader.m_cinfo.image_height) >= size) {
                limits.checkPixels(reader.m_cinfo.image_width, reader.m_cinfo.image_height, "CRW thumbnail");
                reader.readScaledImage(plane, 1, false, Orientation, progress);
                return true;
            }
        }
    }
    {
        QByteArray bytes = EmbeddedJpeg(CrwTags::Root::JpgFromRaw);
        if (!bytes.isEmpty()) {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            Jpeg::JpegReader reader(&buffer);
            if (reader.readHeader(true, false) == 1) {
                const unsigned w = reader.m_cinfo.image_width, h = reader.m_cinfo.image_height;
                limits.checkPixels(w, h, "CRW JPEG");
                unsigned reduction = 8;
                while (reduction > 1 && w / reduction < size && h / reduction < size)
                    reduction /= 2;
                reader.readScaledImage(plane, reduction, false, Orientation, progress);
                return true;
            }
        }
    }
    // A half-size development of the sensor data.
    SetCodec();
    if (!FourColor)
        ReadScaledImage(plane, progress);
    else
        ReadScaledGCMYImage(plane, progress);
    BuildLinearizationTable();
    Linearize(plane, progress);
    SetMatrix();
    PreTransform();
    SetWhiteBalance(plane, WhiteBalance, progress);
    if (FourColor) {
        GCMYDeMosaic(plane, CFAPattern, progress);
        if (!plane.hasChannel(DataStorage::chAlpha))
            plane.addChannel(DataStorage::chAlpha, DataStorage::ChannelType_float);
        const float opaque = 1.0f;
        plane.channelWriteOnly(DataStorage::chAlpha)->fillRect(plane.rect(), &opaque);
    }
    Rotate(plane, Orientation);
    Transform(plane, CameraToPCS);
    SetToneCurve(plane, ToneCurve, progress);
    return true;
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
