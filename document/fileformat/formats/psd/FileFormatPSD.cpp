// The PSD and PSB format objects: probe, image information, thumbnails, the
// merged image with its profile and metadata, and the metadata alone, each
// over its own PsdFileStruct.

#include "document/fileformat/formats/psd/FileFormatPSD.h"

#include "colorstorage/QImageBridge.h"
#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "document/LayerQueries.h"
#include "document/RasterLayer.h"
#include "document/ThumbnailList.h"
#include "document/fileformat/CheckMonotone.h"
#include "document/fileformat/FileProfile.h"
#include "document/fileformat/MetaDataNode.h"
#include "document/fileformat/formats/psd/PsdFileStruct.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QStringList>

#include <cstring>
#include <utility>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

// Header, colour mode data and image resources (with the metadata
// container, or only what thumbnails and the merged image need).
void readFront(PsdFileStruct& psd, PContainerNode* root)
{
    psd.ReadFileHeader();
    psd.ReadColorModeData(26);
    if (root)
        psd.ReadImageResources(psd.colorModeDataEnd, *root);
    else
        psd.FindThumbnailResource(psd.colorModeDataEnd);
}

// What the reading met in damaged data and read past, in one sentence.
QString damageText(const PsdFileStruct& psd)
{
    //: %1 lists what is damaged, separated by "; ".
    return QCoreApplication::translate("FileFormat", "The file is damaged (%1)")
        .arg(psd.dataDamage.join(QStringLiteral("; ")));
}

void addMetadata(const PsdFileStruct& psd, PContainerNode root, shared_ptr<MetaData>& metadata)
{
    PContainerNode hints = root.TakeContainer("TMP").TakeContainer("FileHints");
    hints.AddNode(PDataNode("FileFormat", QStringLiteral("PSD")));
    if (!psd.dataDamage.isEmpty())
        hints.AddNode(PDataNode(kCorruptData, damageText(psd)));
    PContainerNode std = root.TakeContainer("STD");
    // The author and copyright the writer keeps in the EXIF directory.
    const PContainerNode ifd0 = root.FindContainer("TMP/IFD0");
    for (const auto& pair : {std::make_pair("Artist", "Author"), std::make_pair("Copyright", "Copyright")}) {
        const PDataNode value = ifd0.GetDataNode(pair.first);
        if (value.ValueCount() > 0 && std.GetDataNode(pair.second).ValueCount() == 0) {
            const QString text = value.GetStringValue(0).trimmed();
            if (!text.isEmpty())
                std.AddNode(PDataNode(pair.second, text));
        }
    }
    std.AddNode(PDataNode("XResolution", psd.xResolution));
    std.AddNode(PDataNode("YResolution", psd.yResolution));
    std.AddNode(PDataNode("ResolutionUnit", psd.resolutionUnit));
    std.AddNode(PDataNode("Width", psd.width));
    std.AddNode(PDataNode("Height", psd.height));
    NodeContainerToMetaData(metadata, root);
}

// What every loading entry says of the resources beside their damage: a
// profile stated more than once (the last used).
QStringList resourceWarnings(const PsdFileStruct& psd)
{
    QStringList out;
    if (psd.iccProfileCount > 1)
        out << AmbiguousProfileWarning(psd.iccProfileCount,
                                       QCoreApplication::translate("FileFormat", "the last of them"));
    if (!psd.exifLeftOut.isEmpty())
        out << psd.exifLeftOut;
    return out;
}

ImageInfoStruct imageInfo(const PsdFileStruct& psd)
{
    ImageInfoStruct info;
    info.width = int(psd.width);
    info.height = int(psd.height);
    info.bitsPerSample = psd.depth;
    info.samplesPerPixel = psd.channelCount;
    info.colorModel = int(psd.colorSpace);
    info.channelType = psd.channelType;
    if (!psd.iccProfile.isEmpty())
        info.iccProfiles.push_back(psd.iccProfile);
    info.profileLeftOut = psd.iccProfileLeftOut;
    return info;
}

const unsigned char kPsdPrefix[12] = {'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0};
const unsigned char kPsbPrefix[12] = {'8', 'B', 'P', 'S', 0, 2, 0, 0, 0, 0, 0, 0};

} // namespace

ColorSpace FileFormatPSD::TrueColorSpace(ColorSpace space) const
{
    switch (space) {
    case DataStorage::csGray:
    case DataStorage::csCMYK:
    case DataStorage::csLab:
        return space;
    default:
        return DataStorage::csRGB;
    }
}

ChannelType FileFormatPSD::TrueChannelType(ChannelType type) const
{
    if (type == DataStorage::ChannelType_double || type == DataStorage::ChannelType_float)
        return DataStorage::ChannelType_float;
    if (type == DataStorage::ChannelType_u16)
        return type;
    return DataStorage::ChannelType_u8;
}

ChannelSet FileFormatPSD::TrueChannelSet(const ChannelSet& channels) const
{
    return ChannelSet::standardChannels(TrueColorSpace(channels.colorSpace()), true);
}

bool FileFormatPSD::CanLoadFile(QIODevice* device) const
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
    const QByteArray head = device->peek(12);
    if (head.size() == 12 && (std::memcmp(head.constData(), kPsdPrefix, 12) == 0 ||
                              std::memcmp(head.constData(), kPsbPrefix, 12) == 0))
        return true;
    SetBadFileFormat();
    return false;
}

bool FileFormatPSD::ReadImageInfo(QIODevice* device, ImageInfoStruct& info) const
{
    if (!CanLoadFile(device))
        return false;
    return RunEntry("GetImageInfo", false, [&] {
        PsdFileStruct psd(device, 1);
        psd.ReadFileHeader();
        info.width = int(psd.width);
        info.height = int(psd.height);
        info.bitsPerSample = psd.depth;
        info.samplesPerPixel = psd.channelCount;
        info.colorModel = int(psd.colorSpace);
        info.channelType = psd.channelType;
        return true;
    });
}

std::list<Detail::SizeT<int>> FileFormatPSD::ReadThumbnailSizes(QIODevice* device) const
{
    std::list<Detail::SizeT<int>> sizes;
    if (!CanLoadFile(device))
        return sizes;
    RunEntry("GetThumbnailSizes", false, [&] {
        PsdFileStruct psd(device, 1);
        readFront(psd, nullptr);
        sizes.push_back(Detail::SizeT<int>(int(psd.width), int(psd.height)));
        if (psd.thumbnailWidth >= 1 && psd.thumbnailWidth <= 160 && psd.thumbnailHeight >= 1 &&
            psd.thumbnailHeight <= 160)
            sizes.push_back(Detail::SizeT<int>(int(psd.thumbnailWidth), int(psd.thumbnailHeight)));
        return true;
    });
    return sizes;
}

bool FileFormatPSD::ReadThumbnail(QIODevice* device, QImage& image, unsigned int size, ProgressData* progress) const
{
    if (!CanLoadFile(device))
        return false;
    return RunEntry("LoadThumbnail", false, [&] {
        PsdFileStruct psd(device, 1);
        readFront(psd, nullptr);
        PixelPlane plane;
        if (psd.LoadThumbnail(plane, size, progress))
            return DataStorage::ThumbnailToQImage(image, plane, int(size));
        psd.SkipLayerAndMaskInfo(psd.imageResourcesEnd);
        unsigned s = 32;
        while (s > 1 && psd.width / s < size && psd.height / s < size)
            s /= 2;
        psd.StartProgress(progress);
        psd.ReadScaledImage(plane, s);
        psd.EndProgress();
        plane.setProfile(ImageProfile(imageInfo(psd)));
        return DataStorage::ThumbnailToQImage(image, plane, int(size));
    });
}

bool FileFormatPSD::ReadPlane(QIODevice* device, PixelPlane& plane, ProfilePtr& profile,
                              shared_ptr<MetaData>& metadata, QImage* preview, ProgressData* progress) const
{
    if (!CanLoadFile(device))
        return false;
    return RunEntry("LoadPlane", true, [&] {
        PsdFileStruct psd(device, 1);
        psd.StartProgress(progress);
        PContainerNode root;
        readFront(psd, &root);
        // The merged image follows the layer and mask information, whose
        // records are not needed for it.
        psd.SkipLayerAndMaskInfo(psd.imageResourcesEnd);
        if (!psd.sectionLengthWarning.isEmpty())
            AddLoadWarning(psd.sectionLengthWarning);
        // Damaged resources (a profile cut by their end among them) are said
        // here as the layered load says them.
        if (!psd.dataDamage.isEmpty())
            AddLoadWarning(damageText(psd));
        for (const QString& warning : resourceWarnings(psd))
            AddLoadWarning(warning);
        profile = LoadedImageProfile(imageInfo(psd));
        if (!preview) {
            psd.ReadImage(plane);
        } else {
            PixelPlane thumbnail;
            if (psd.LoadThumbnail(thumbnail, 256, nullptr)) {
                DataStorage::ThumbnailToQImage(*preview, thumbnail, 256);
                psd.ReadImage(plane);
            } else {
                PixelPlane reduced;
                psd.ReadImage(plane, reduced, TwoMaxThumbnailSize);
                reduced.setProfile(profile);
                DataStorage::ThumbnailToQImage(*preview, reduced, 256);
            }
        }
        psd.EndProgress();
        if (metadata)
            addMetadata(psd, root, metadata);
        CheckMonotone(plane);
        return true;
    });
}

bool FileFormatPSD::ReadData(QIODevice* device, snapshots_t& snapshots, ProgressData* progress) const
{
    if (!CanLoadFile(device))
        return false;
    return RunEntry("LoadData", true, [&] {
        PsdFileStruct psd(device, 1);
        psd.loadTextLayers = LoadingCapabilities().testFlag(lcTextLayers);
        psd.StartProgress(progress);
        PContainerNode root;
        readFront(psd, &root);
        // A damaged layer section leaves the records read before the damage.
        psd.ReadLayerAndMaskInfo(psd.imageResourcesEnd);
        if (!psd.sectionLengthWarning.isEmpty())
            AddLoadWarning(psd.sectionLengthWarning);
        if (!psd.dataDamage.isEmpty())
            AddLoadWarning(damageText(psd));
        for (const QString& warning : psd.warnings)
            AddLoadWarning(warning);
        for (const QString& warning : resourceWarnings(psd))
            AddLoadWarning(warning);
        const ProfilePtr profile = LoadedImageProfile(imageInfo(psd));

        QImage preview;
        PixelPlane thumbnail;
        const bool haveThumbnail = psd.LoadThumbnail(thumbnail, ThumbnailList::MaxSide, nullptr) &&
                                   DataStorage::ThumbnailToQImage(preview, thumbnail, ThumbnailList::MaxSide);
        if (!haveThumbnail)
            preview = QImage();

        auto metadata = shared_ptr<MetaData>(new MetaData);
        addMetadata(psd, root, metadata);

        shared_ptr<DocumentData> document(new DocumentData);
        const ChannelSet channels = ChannelSet::standardChannels(psd.colorSpace, true);
        document->SetChannelSet(channels);
        document->SetChannelType(psd.channelType);
        document->SetSize(ISize(int(psd.width), int(psd.height)));
        document->SetProfile(profile);
        document->SetMetaData(metadata);
        ActiveLayers active;

        if (psd.layers.empty()) {
            PlanePtr plane(new PixelPlane(channels, psd.channelType, document->Size(), ProfilePtr()));
            if (haveThumbnail) {
                psd.SkipLayerAndMaskInfo(psd.imageResourcesEnd);
                psd.ReadImage(*plane.data());
            } else {
                PixelPlane reduced;
                psd.SkipLayerAndMaskInfo(psd.imageResourcesEnd);
                psd.ReadImage(*plane.data(), reduced, TwoMaxThumbnailSize);
                reduced.setProfile(profile);
                if (!DataStorage::ThumbnailToQImage(preview, reduced, ThumbnailList::MaxSide))
                    preview = QImage();
            }
            CheckMonotone(*plane.data());
            shared_ptr<RasterLayer> layer(new RasterLayer);
            layer->SetLayerLocks(llPosition | llTransparency);
            layer->SetName(QCoreApplication::translate("Document", "Background"));
            layer->SetBlendChannels(channels);
            layer->SetPlane(plane);
            layer->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner));
            shared_ptr<Layer> added = layer;
            layer.reset();
            const unsigned id = document->internalAddLayer(added, 0, 0, imBefore);
            active.SetSingleActiveLayer(id);
            if (!preview.isNull()) {
                document->UpdateThumbnail(ttLayer, 0, preview, QString());
                document->UpdateThumbnail(ttLayer, id, preview, QString());
            }
        } else {
            std::size_t index = 0;
            psd.GetLayers(*document, index, active, 0);
            if (!preview.isNull())
                document->UpdateThumbnail(ttLayer, 0, preview, QString());
            if (psd.layersKeptAsPixels > 0) {
                AddLoadWarning(QCoreApplication::translate("FileFormat",
                                                           "Layers kept only as their pixels (adjustment, fill, "
                                                           "shape, smart object or type layers): %1")
                                   .arg(psd.layersKeptAsPixels));
                // A save of the document lists them among what it loses.
                metadata->rwGetSection("/TMP/FileHints")->SetValue(kLayersKeptAsPixels, psd.layersKeptAsPixels);
            }
            if (psd.artboardsKeptAsGroups > 0) {
                AddLoadWarning(QCoreApplication::translate("FileFormat", "Artboards kept as layer groups: %1")
                                   .arg(psd.artboardsKeptAsGroups));
                metadata->rwGetSection("/TMP/FileHints")
                    ->SetValue(kArtboardsKeptAsGroups, psd.artboardsKeptAsGroups);
            }
            if (psd.vectorMasksLeftOut > 0) {
                AddLoadWarning(QCoreApplication::translate("FileFormat", "Layers kept without their vector masks: %1")
                                   .arg(psd.vectorMasksLeftOut));
                metadata->rwGetSection("/TMP/FileHints")->SetValue(kVectorMasksLeftOut, psd.vectorMasksLeftOut);
            }
            if (psd.clippedLayersLeftOut > 0) {
                AddLoadWarning(QCoreApplication::translate("FileFormat",
                                                           "Layers kept without their clipping masks: %1")
                                   .arg(psd.clippedLayersLeftOut));
                metadata->rwGetSection("/TMP/FileHints")->SetValue(kClippingLeftOut, psd.clippedLayersLeftOut);
            }
            if (psd.fillOpacityLeftOut > 0) {
                AddLoadWarning(QCoreApplication::translate("FileFormat", "Layers kept without their fill opacity: %1")
                                   .arg(psd.fillOpacityLeftOut));
                metadata->rwGetSection("/TMP/FileHints")->SetValue(kFillOpacityLeftOut, psd.fillOpacityLeftOut);
            }
            if (psd.knockoutLeftOut > 0) {
                AddLoadWarning(QCoreApplication::translate("FileFormat", "Layers kept without their knockout: %1")
                                   .arg(psd.knockoutLeftOut));
                metadata->rwGetSection("/TMP/FileHints")->SetValue(kKnockoutLeftOut, psd.knockoutLeftOut);
            }
            if (psd.effectsLeftOut > 0) {
                AddLoadWarning(QCoreApplication::translate("FileFormat", "Layers kept without their layer effects: %1")
                                   .arg(psd.effectsLeftOut));
                metadata->rwGetSection("/TMP/FileHints")->SetValue(kEffectsLeftOut, psd.effectsLeftOut);
            }
            if (psd.blendModesLeftOut > 0) {
                AddLoadWarning(QCoreApplication::translate("FileFormat", "Layers kept without their blend modes: %1")
                                   .arg(psd.blendModesLeftOut));
                metadata->rwGetSection("/TMP/FileHints")->SetValue(kBlendModesLeftOut, psd.blendModesLeftOut);
            }
            if (psd.maskParametersLeftOut > 0) {
                AddLoadWarning(QCoreApplication::translate("FileFormat",
                                                           "Layers kept without their mask density or feather: %1")
                                   .arg(psd.maskParametersLeftOut));
                metadata->rwGetSection("/TMP/FileHints")->SetValue(kMaskParametersLeftOut, psd.maskParametersLeftOut);
            }
            if (psd.textLayersRedrawn > 0)
                AddLoadWarning(QCoreApplication::translate("FileFormat",
                                                           "Text layers drawn again from their text, differing "
                                                           "from the file's pixels: %1")
                                   .arg(psd.textLayersRedrawn));
        }
        psd.EndProgress();
        document->rwActiveLayers() = active;
        snapshots.snapshots.push_back(SnapshotInfo{document, QString()});
        return true;
    });
}

bool FileFormatPSD::ReadMetaInfo(QIODevice* device, shared_ptr<MetaData>& metadata) const
{
    if (!CanLoadFile(device) || !metadata)
        return false;
    return RunEntry("LoadMetaInfo", false, [&] {
        PsdFileStruct psd(device, 1);
        PContainerNode root;
        readFront(psd, &root);
        addMetadata(psd, root, metadata);
        return true;
    });
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
