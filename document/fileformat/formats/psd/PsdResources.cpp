// PsdFileStruct: the image resources section (resolution, layer state and
// group ids, IPTC, guides, URL, thumbnail, ICC profile, transparent index,
// alpha identifiers, EXIF, selected layers) and the JPEG thumbnail.

#include "document/fileformat/formats/psd/PsdFileStruct.h"

#include "cmm/cProfile.h"
#include "colorstorage/QImageBridge.h"
#include "colorstorage/QImageExchange.h"
#include "document/fileformat/FileProfile.h"
#include "document/fileformat/ReaderLimits.h"
#include "document/fileformat/TagsFileStruct.h"
#include "document/fileformat/formats/Software.h"
#include "document/fileformat/formats/jpeg/FileFormatJpeg.h"
#include "document/fileformat/formats/jpeg/JpegFileStruct.h"

#include <QBuffer>
#include <QPainter>
#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

enum ResourceId : unsigned short {
    resResolution = 1005,
    resLayerState = 1024,
    resLayerGroups = 1026,
    resIPTC = 1028,
    resGuides = 1032,
    resURL = 1035,
    resThumbnail = 1036,
    resICCProfile = 1039,
    resTransparentIndex = 1047,
    resAlphaIds = 1053,
    resVersionInfo = 1057,
    resEXIF = 1058,
    resEXIF3 = 1059,
    resXMP = 1060,
    resSelectedLayers = 1069,
};

} // namespace

// ---------------------------------------------------------------- reading

bool PsdFileStruct::ReadImageResources(unsigned long long position, PContainerNode root)
{
    try {
        walkResources(position, &root);
        return imageResourcesEnd > position + 4;
    } catch (const FileFormatError& e) {
        if (e.kind() == ErrorKind::ReadError || e.kind() == ErrorKind::SeekError)
            dataDamage << QCoreApplication::translate(
                "FileFormat", "its image resources do not add up: those from byte %1 on were left out")
                              .arg(Position());
        return false;
    }
}

void PsdFileStruct::FindThumbnailResource(unsigned long long position)
{
    walkResources(position, nullptr);
}

// Each block is checked against the section before its handler runs, and
// the walk goes on at the block's padded end whatever the handler read.
void PsdFileStruct::walkResources(unsigned long long position, PContainerNode* root)
{
    seekOrFail(position);
    const unsigned int length = ReadLong();
    imageResourcesEnd = position + 4 + length;
    if (imageResourcesEnd > Size())
        throw FileFormatError(
            ErrorKind::ReadError, QCoreApplication::translate("FileFormat", "Damaged file!"));
    const unsigned long long end = imageResourcesEnd;
    const ReaderLimits& limits = ReaderLimits::current();
    std::uint64_t metadataBytes = 0;
    while (Position() + 12 <= end) {
        const unsigned long long blockStart = Position();
        const std::uint32_t signature = ReadLong();
        // Blocks of other programs carry their own signatures; anything
        // else means the blocks before it did not add up.
        if (signature != fourCC("8BIM") && signature != fourCC("MeSa") && signature != fourCC("PHUT") &&
            signature != fourCC("AgHg") && signature != fourCC("DCSR")) {
            seekOrFail(blockStart);
            break;
        }
        const unsigned short id = ReadWord();
        const unsigned char nameLength = GetChar();
        skipOrFail(nameLength | 1u, end);
        const unsigned int size = ReadLong();
        const unsigned long long padded = std::uint64_t(size) + (size & 1u);
        const unsigned long long start = Position();
        if (padded > end - std::min(end, start)) {
            // A profile cut by the section's end is said as the profile's
            // reason in every loading entry, not only as damaged resources.
            if (id == resICCProfile && iccProfileLeftOut.isEmpty())
                iccProfileLeftOut = ProfileCutShortText(end - std::min(end, start), size);
            throw FileFormatError(
                ErrorKind::ReadError, QCoreApplication::translate("FileFormat", "Damaged file!"));
        }
        const bool metadataBlock = id == resIPTC || id == resEXIF || id == resEXIF3 || id == resXMP;
        if (metadataBlock) {
            metadataBytes += padded;
            if (metadataBytes > limits.maxMetadataBytes)
                throw FileFormatError::limitExceeded("PSD metadata bytes", metadataBytes, limits.maxMetadataBytes);
        }
        // A block of an ID read here whose data are too short for its
        // fields is left out, and said once (by the walk that reads the
        // resources).
        auto tooShort = [&](unsigned long long need) {
            if (size >= need)
                return false;
            if (root)
                dataDamage << QCoreApplication::translate("FileFormat",
                    "its image resource %1 holds %2 bytes, fewer than the %3 its fields take; it was "
                    "left out")
                                  .arg(id)
                                  .arg(size)
                                  .arg(need);
            return true;
        };
        // a profile resource of no bytes names a profile that is not there
        if (size == 0 && id == resICCProfile && iccProfileLeftOut.isEmpty())
            iccProfileLeftOut = QCoreApplication::translate("FileFormat", "it holds no data");
        if (size != 0) {
            switch (id) {
            case resResolution:
                if (!tooShort(16))
                    readResolutionInfo(size);
                break;
            case resLayerState:
                if (!tooShort(2))
                    targetLayer = ReadWord();
                break;
            case resLayerGroups:
                // One id per whole word of the stated size: an odd size's
                // pad byte is no part of an id.
                layerGroupIds.reserve(layerGroupIds.size() + size / 2);
                for (unsigned int i = 0; i < size / 2; ++i)
                    layerGroupIds.push_back(ReadWord());
                break;
            case resIPTC:
                if (root)
                    TagsFileStruct::ParseIPTC(*root, Read(padded));
                break;
            case resXMP:
                if (root) {
                    // The packet's bytes, without the resource's pad byte.
                    const QByteArray packet = Read(padded).left(int(size));
                    TagsFileStruct::ParseXMP(*root, packet.constData(), unsigned(packet.size()));
                }
                break;
            case resGuides:
                if (root && !tooShort(16))
                    readGuideLines(*root, padded);
                break;
            case resThumbnail:
                if (!tooShort(28))
                    readThumbnailInfo(padded);
                break;
            case resICCProfile:
                // Another profile after the first: the last one is used, as
                // other readers of the format take it, and that is said.
                ++iccProfileCount;
                if (padded <= limits.maxProfileBytes) {
                    iccProfile = Read(padded);
                    if (std::uint64_t(iccProfile.size()) != padded)
                        throw FileFormatError::readError();
                } else if (iccProfileLeftOut.isEmpty()) {
                    iccProfileLeftOut
                        = QCoreApplication::translate("FileFormat", "it is larger than the %1 bytes the readers take")
                              .arg(static_cast<unsigned long long>(limits.maxProfileBytes));
                }
                break;
            case resTransparentIndex:
                if (!tooShort(2))
                    transparencyIndex = static_cast<short>(ReadWord());
                break;
            case resURL:
                ownUrl = Read(padded).left(int(size)) == QByteArray(NuvelSoftware);
                break;
            case resVersionInfo:
                versionInfo = true;
                break;
            case resAlphaIds:
                for (unsigned long long i = 0; i < std::min<unsigned long long>((size + 1) / 4, padded / 4); ++i)
                    alphaIds.insert(ReadLong());
                break;
            case resEXIF:
            case resEXIF3:
                if (root) {
                    // (A block that spends the walks' budget is set aside
                    // whole, with a load warning: the picture is read.)
                    const QByteArray data = Read(padded);
                    try {
                        TagsFileStruct::ReadEmbeddedBlock(data, *root, &exifLeftOut);
                    } catch (const FileFormatError& e) {
                        if (e.kind() == ErrorKind::Canceled || e.kind() == ErrorKind::LimitExceeded)
                            throw;
                    }
                }
                break;
            case resSelectedLayers:
                if (!tooShort(2)) {
                    const unsigned count = ReadWord();
                    if (!tooShort(2 + 4ull * count))
                        for (unsigned i = 0; i < count; ++i)
                            activeLayerIds.insert(ReadLong());
                }
                break;
            default:
                break;
            }
        }
        seekOrFail(start + padded);
    }
    // Said once, by the walk that reads the resources (the thumbnail search
    // walks them again).
    if (root && Position() != end)
        dataDamage << QCoreApplication::translate(
            "FileFormat", "its image resources stop at byte %1, before their section ends at byte %2")
                          .arg(Position())
                          .arg(end);
    seekOrFail(end);
}

void PsdFileStruct::readResolutionInfo(unsigned long long)
{
    const unsigned short xi = ReadWord(), xf = ReadWord(), xu = ReadWord();
    ReadWord();
    const unsigned short yi = ReadWord(), yf = ReadWord(), yu = ReadWord();
    ReadWord();
    Q_UNUSED(yu);
    // The values are pixels per inch whatever unit is shown; a file shown in
    // centimetres gives its resolution per centimetre.
    xResolution = xi + xf / 65536.0;
    yResolution = yi + yf / 65536.0;
    // 1 is per inch; any other code is taken as per centimetre.
    resolutionUnit = xu == 1 ? 2 : 3;
    if (resolutionUnit == 3) {
        xResolution /= 2.54;
        yResolution /= 2.54;
    }
}

void PsdFileStruct::readThumbnailInfo(unsigned long long size)
{
    if (size < 28)
        return; // no room for its header: not a thumbnail
    thumbnailFormat = ReadLong();
    thumbnailWidth = ReadLong();
    thumbnailHeight = ReadLong();
    thumbnailRowBytes = ReadLong();
    thumbnailTotalSize = ReadLong();
    thumbnailCompressedSize = ReadLong();
    thumbnailBitsPerPixel = ReadWord();
    thumbnailPlanes = ReadWord();
    thumbnailData = Read(size - 28);
    if (std::uint64_t(thumbnailData.size()) != size - 28)
        throw FileFormatError::readError();
}

void PsdFileStruct::readGuideLines(PContainerNode root, unsigned long long size)
{
    if (size < 16)
        return;
    ReadLong(); // version
    ReadLong();
    ReadLong(); // grid cycles
    unsigned long long guides = ReadLong();
    unsigned long long left = size - 16;
    QString horizontal, vertical;
    while (left >= 5 && guides > 0) {
        const int location = static_cast<int>(ReadLong());
        const unsigned char direction = GetChar();
        const float at = float(location) * 0.03125f;
        (direction != 0 ? horizontal : vertical) += QStringLiteral("%1;").arg(double(at));
        left -= 5;
        --guides;
    }
    if (horizontal.isEmpty() && vertical.isEmpty())
        return;
    PContainerNode nuvel = root.TakeContainer("NUVEL");
    if (!horizontal.isEmpty())
        nuvel.AddNode(PDataNode("GuidelinesHorz", horizontal));
    if (!vertical.isEmpty())
        nuvel.AddNode(PDataNode("GuidelinesVert", vertical));
}

bool PsdFileStruct::LoadICCProfile(ProfilePtr& profile) const
{
    if (iccProfile.isEmpty())
        return false;
    profile = ProfilePtr(new CMM::cProfile);
    return profile->Load(reinterpret_cast<const unsigned char*>(iccProfile.constData()),
                         static_cast<unsigned long>(iccProfile.size()));
}

bool PsdFileStruct::LoadThumbnail(PixelPlane& plane, unsigned minimumSize, ProgressData* progress)
{
    if (thumbnailData.isEmpty())
        return false;
    try {
        QByteArray bytes = thumbnailData;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        FileFormatJpeg jpeg;
        ImageInfoStruct info;
        if (!jpeg.GetImageInfo(&buffer, info))
            return false;
        const unsigned longer = unsigned(std::max(info.width, info.height));
        if (longer < minimumSize || longer > PsdLimits::maxThumbnailSide)
            return false;
        buffer.seek(0);
        ProfilePtr profile;
        shared_ptr<MetaData> none;
        return jpeg.LoadPlane(&buffer, plane, profile, none, nullptr, progress);
    } catch (const FileFormatError&) {
        return false;
    }
}

// ---------------------------------------------------------------- writing

long long PsdFileStruct::writeResourceHeader(unsigned short id, unsigned long long size)
{
    WriteLong(fourCC("8BIM"));
    WriteWord(id);
    WriteWord(0); // empty name and its pad byte
    WriteLong(static_cast<unsigned int>(size));
    return 12;
}

long long PsdFileStruct::writePad(unsigned long long size)
{
    if (size & 1u) {
        PutChar(0);
        return 1;
    }
    return 0;
}

void PsdFileStruct::WriteImageResources(const shared_ptr<MetaData>& metadata, const PContainerNode& exif,
                                        bool layered)
{
    const unsigned long long start = Position();
    WriteLong(0);
    long long total = WriteResolutionInfo();
    if (layered)
        total += WriteLayerState();
    total += WriteIPTC(metadata);
    total += WriteXMP(metadata);
    total += WriteGuideLines(metadata);
    total += WriteURL();
    total += WriteVersionInfo();
    total += WriteThumbnail();
    total += WriteProfile();
    total += WriteAlphaIdentifiers();
    total += WriteEXIF(exif);
    if (layered)
        total += WriteActiveLayers();
    const unsigned long long end = Position();
    if (!Seek(start))
        throw FileFormatError::seekError();
    WriteLong(static_cast<unsigned int>(total));
    if (!Seek(end))
        throw FileFormatError::seekError();
}

long long PsdFileStruct::WriteResolutionInfo()
{
    long long n = writeResourceHeader(resResolution, 16);
    // Stored in pixels per inch; the unit only says how it is shown.
    const unsigned short unit = resolutionUnit == 3 ? 2 : 1;
    const double toInch = unit == 2 ? 2.54 : 1.0;
    for (const double perUnit : {xResolution, yResolution}) {
        // Integer part and fraction in 1/65536, both truncated; a value
        // above 0 is never written as 0 (no less than 1/65536).
        double fixed = std::floor(std::min(std::max(perUnit * toInch, 0.0), 65535.0) * 65536.0);
        if (perUnit > 0 && fixed < 1.0)
            fixed = 1.0;
        const auto bits = static_cast<unsigned long long>(std::min(fixed, 4294967295.0));
        n += WriteWord(static_cast<unsigned short>(bits >> 16));
        n += WriteWord(static_cast<unsigned short>(bits & 0xFFFF));
        n += WriteWord(unit);
        n += WriteWord(3);
    }
    return n;
}

long long PsdFileStruct::WriteLayerState()
{
    return writeResourceHeader(resLayerState, 2) + WriteWord(targetLayer);
}

long long PsdFileStruct::WriteIPTC(const shared_ptr<MetaData>& metadata)
{
    if (!metadata)
        return 0;
    QByteArray data;
    {
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        TagsFileStruct tags(&buffer, 0x4D4D);
        tags.WriteIPTC(metadata);
    }
    if (data.isEmpty())
        return 0;
    long long n = writeResourceHeader(resIPTC, std::uint64_t(data.size()));
    n += WriteBuffer(reinterpret_cast<const unsigned char*>(data.constData()), data.size());
    return n + writePad(std::uint64_t(data.size()));
}

long long PsdFileStruct::WriteXMP(const shared_ptr<MetaData>& metadata)
{
    if (!metadata || !writeXmp)
        return 0;
    const shared_ptr<MetaDataSection>& xmp = metadata->GetSection("/XMP");
    if (!xmp || MetaValueTypeOf(xmp->GetValue("XMP")) != MetaValueType::Bytes)
        return 0;
    const QByteArray data = xmp->GetValue("XMP").toByteArray();
    long long n = writeResourceHeader(resXMP, std::uint64_t(data.size()));
    if (!data.isEmpty())
        n += WriteBuffer(reinterpret_cast<const unsigned char*>(data.constData()), data.size());
    return n + writePad(std::uint64_t(data.size()));
}

long long PsdFileStruct::WriteGuideLines(const shared_ptr<MetaData>& metadata)
{
    if (!metadata || !metadata->IsExistSection("/NUVEL"))
        return 0;
    const shared_ptr<MetaDataSection>& section = metadata->GetSection("/NUVEL");
    if (!section)
        return 0;
    std::vector<std::pair<int, unsigned char>> guides;
    const struct {
        const char* name;
        unsigned char direction;
    } lists[] = {{"GuidelinesHorz", 1}, {"GuidelinesVert", 0}};
    for (const auto& list : lists) {
        const QVariant value = section->GetValue(list.name);
        if (!value.isValid())
            continue;
        for (const QString& part : value.toString().split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            bool ok = false;
            const double at = part.toDouble(&ok);
            if (ok && std::isfinite(at) && std::fabs(at * 32) < 2147483647.0)
                guides.emplace_back(int(std::trunc(at * 32)), list.direction);
        }
    }
    if (guides.empty())
        return 0;
    const unsigned long long size = 16 + 5 * guides.size();
    long long n = writeResourceHeader(resGuides, size);
    n += WriteLong(1);
    n += WriteLong(576);
    n += WriteLong(576);
    n += WriteLong(static_cast<unsigned int>(guides.size()));
    for (const auto& g : guides) {
        n += WriteLong(static_cast<unsigned int>(g.first));
        n += PutChar(g.second) ? 1 : 0;
    }
    return n + writePad(size);
}

long long PsdFileStruct::WriteURL()
{
    const QByteArray text(NuvelSoftware);
    long long n = writeResourceHeader(resURL, std::uint64_t(text.size()));
    n += WriteBuffer(reinterpret_cast<const unsigned char*>(text.constData()), text.size());
    return n + writePad(std::uint64_t(text.size()));
}

long long PsdFileStruct::WriteVersionInfo()
{
    const QString name = QString::fromLatin1(NuvelSoftware);
    // version, hasRealMergedData, writer and reader (Unicode strings: a
    // count of UTF-16 units, then the units), file version
    const unsigned long long size = 4 + 1 + 2 * (4 + 2ull * unsigned(name.size())) + 4;
    long long n = writeResourceHeader(resVersionInfo, size);
    n += WriteLong(1);
    n += PutChar(1) ? 1 : 0;
    for (int k = 0; k < 2; ++k) {
        n += WriteLong(unsigned(name.size()));
        for (const QChar c : name)
            n += WriteWord(c.unicode());
    }
    n += WriteLong(1);
    return n + writePad(size);
}

long long PsdFileStruct::WriteThumbnail()
{
    if (thumbnailData.isEmpty())
        return 0;
    const unsigned long long size = std::uint64_t(thumbnailData.size()) + 28;
    long long n = writeResourceHeader(resThumbnail, size);
    n += WriteLong(thumbnailFormat);
    n += WriteLong(thumbnailWidth);
    n += WriteLong(thumbnailHeight);
    n += WriteLong(thumbnailRowBytes);
    n += WriteLong(thumbnailTotalSize);
    n += WriteLong(thumbnailCompressedSize);
    n += WriteWord(thumbnailBitsPerPixel);
    n += WriteWord(thumbnailPlanes);
    n += WriteBuffer(reinterpret_cast<const unsigned char*>(thumbnailData.constData()), thumbnailData.size());
    return n + writePad(size);
}

long long PsdFileStruct::WriteProfile()
{
    if (iccProfile.isEmpty())
        return 0;
    long long n = writeResourceHeader(resICCProfile, std::uint64_t(iccProfile.size()));
    n += WriteBuffer(reinterpret_cast<const unsigned char*>(iccProfile.constData()), iccProfile.size());
    return n + writePad(std::uint64_t(iccProfile.size()));
}

long long PsdFileStruct::WriteAlphaIdentifiers()
{
    if (alphaIds.empty())
        return 0;
    long long n = writeResourceHeader(resAlphaIds, 4 * alphaIds.size());
    for (unsigned int id : alphaIds)
        n += WriteLong(id);
    return n;
}

long long PsdFileStruct::WriteEXIF(const PContainerNode& exif)
{
    if (exif.IsEmpty())
        return 0;
    QByteArray data;
    {
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadWrite);
        TagsFileStruct out(&buffer, 0x4D4D);
        out.WriteWord(0x4D4D);
        out.WriteWord(42);
        out.WriteLong(8);
        std::vector<unsigned int> offsets;
        if (out.SaveTiffIfd(exif, out, offsets, 0) == 0)
            return 0;
    }
    long long n = writeResourceHeader(resEXIF, std::uint64_t(data.size()));
    n += WriteBuffer(reinterpret_cast<const unsigned char*>(data.constData()), data.size());
    return n + writePad(std::uint64_t(data.size()));
}

long long PsdFileStruct::WriteActiveLayers()
{
    if (activeLayerIds.empty())
        return 0;
    const unsigned long long size = 4 * activeLayerIds.size() + 2;
    long long n = writeResourceHeader(resSelectedLayers, size);
    n += WriteWord(static_cast<unsigned short>(activeLayerIds.size()));
    for (unsigned int id : activeLayerIds)
        n += WriteLong(id);
    return n;
}

void PsdFileStruct::MakeThumbnail(const PixelPlane& plane)
{
    QImage small;
    DataStorage::ThumbnailToQImage(small, plane, 160);
    small = small.convertToFormat(QImage::Format_ARGB32);
    // Transparency over white, then three 8-bit colour samples.
    QImage flat(small.size(), QImage::Format_RGB888);
    flat.fill(Qt::white);
    {
        QPainter painter(&flat);
        painter.drawImage(0, 0, small);
    }
    // Quality 100 without chroma subsampling, optimised Huffman tables, a
    // JFIF header of 72 x 72 dots per inch and the Adobe marker; no profile
    // (the document's own travels in its own resource).
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    Jpeg::WriteRgbThumbnail(&buffer, flat.width(), flat.height(), 100,
        [&](int y) { return flat.constScanLine(y); });
    thumbnailData = data;
    thumbnailFormat = 1;
    thumbnailWidth = unsigned(flat.width());
    thumbnailHeight = unsigned(flat.height());
    thumbnailRowBytes = (thumbnailWidth * 3 + 3) & ~3u;
    thumbnailTotalSize = thumbnailRowBytes * thumbnailHeight;
    thumbnailCompressedSize = unsigned(data.size());
    thumbnailBitsPerPixel = 24;
    thumbnailPlanes = 1;
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
