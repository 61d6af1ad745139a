// Saving PSD and PSB files: the features a document keeps or loses, the save
// options with the layer records made from the document, and the writer of
// the whole file.

#include "document/fileformat/formats/psd/FileFormatPSD.h"
#include "document/fileformat/FileFormatBase.h"

#include "cmm/cProfile.h"
#include "document/DocumentData.h"
#include "document/AdjustLayer.h"
#include "document/Adjustment.h"
#include "document/ArtisticLayer.h"
#include "document/LayerGroup.h"
#include "document/LayerVisitor.h"
#include "document/RasterLayer.h"
#include "document/TextLayer.h"
#include "document/VectorLayer.h"
#include "document/fileformat/FileProfile.h"
#include "document/fileformat/MetaDataNode.h"
#include "document/fileformat/TagsFileStruct.h"
#include "document/fileformat/formats/SaveOptionsSettings.h"
#include "document/fileformat/formats/jpeg/JpegMarkerWriter.h"
#include "document/fileformat/formats/psd/PsdFileStruct.h"
#include "document/fileformat/formats/psd/PsdLayerVisitor.h"
#include "document/fileformat/formats/psd/PsdSaveOptions.h"
#include "document/fileformat/formats/psd/PsdTextLayerData.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <memory>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

// Metadata subsections a PSD file stores (or that every format treats as
// its own); anything else is program-private data.
bool storedSection(const QByteArray& name)
{
    for (const char* known : {"EXIF", "IPTC", "XMP", "GPS", "STD", "TMP"})
        if (name == known)
            return true;
    return false;
}

// A "/NUVEL" section that holds only guides goes into the guides resource.
bool onlyGuides(const shared_ptr<MetaDataSection>& section)
{
    if (!section)
        return true;
    if (!section->Subsections().empty())
        return false;
    for (const auto& entry : section->Entries()) {
        const QByteArray& name = entry.name;
        if (name != "GuidelinesHorz" && name != "GuidelinesVert")
            return false;
    }
    return true;
}

unsigned short colorModeOf(ColorSpace space)
{
    switch (space) {
    case DataStorage::csGray:
        return 1;
    case DataStorage::csCMYK:
        return 4;
    case DataStorage::csLab:
        return 9;
    default:
        return 3;
    }
}

QByteArray profileBytes(const ProfilePtr& profile)
{
    QByteArray bytes;
    if (!profile)
        return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    if (!profile->Save(buffer))
        return QByteArray();
    return bytes;
}

// The resolution a save writes: the screen resolution setting (72 without
// it) per inch, unless "/STD" names all three values.
struct WrittenResolution {
    double x = 72.0, y = 72.0;
    unsigned unit = 2;
    // In pixels per inch (unit 3 is per centimetre).
    double xPerInch() const { return unit == 3 ? x * 2.54 : x; }
    double yPerInch() const { return unit == 3 ? y * 2.54 : y; }
};

WrittenResolution writtenResolution(const shared_ptr<MetaData>& metadata)
{
    WrittenResolution r;
    const std::unique_ptr<QSettings> settings = SaveOptionsSettings();
    const double screen = settings ? settings->value(QStringLiteral("Units/ScreenResolution"), 72).toDouble() : 72.0;
    r.x = r.y = screen > 0 ? screen : 72.0;
    if (metadata)
        if (const auto std = metadata->GetSection("/STD")) {
            const QVariant x = std->GetValue("XResolution"), y = std->GetValue("YResolution"),
                           u = std->GetValue("ResolutionUnit");
            if (x.isValid() && y.isValid() && u.isValid()) {
                r.x = x.toDouble();
                r.y = y.toDouble();
                r.unit = u.toUInt();
            }
        }
    return r;
}

} // namespace

// ---------------------------------------------------------------- options

SaveOptionsPtr FileFormatPSD::CreateNativeSaveOptions(ColorSpace space, ChannelType type, const Detail::SizeT<int>&,
                                                      BaseCapsFlags features, LostFeaturesFlags lost) const
{
    return SaveOptionsPtr(new FileSaveOptionsPSD(this, space, type, features, lost, 1, false));
}

SaveOptionsPtr FileFormatPSD::CreateSaveOptions(ColorSpace space, ChannelType type, const Detail::SizeT<int>&,
                                                BaseCapsFlags features, LostFeaturesFlags lost) const
{
    return SaveOptionsPtr(new FileSaveOptionsPSD(this, space, type, features, lost, 1, true));
}

SaveOptionsPtr FileFormatPSB::CreateNativeSaveOptions(ColorSpace space, ChannelType type, const Detail::SizeT<int>&,
                                                      BaseCapsFlags features, LostFeaturesFlags lost) const
{
    return SaveOptionsPtr(new FileSaveOptionsPSD(this, space, type, features, lost, 2, false));
}

SaveOptionsPtr FileFormatPSB::CreateSaveOptions(ColorSpace space, ChannelType type, const Detail::SizeT<int>&,
                                                BaseCapsFlags features, LostFeaturesFlags lost) const
{
    return SaveOptionsPtr(new FileSaveOptionsPSD(this, space, type, features, lost, 2, true));
}

void FileFormatPSD::CollectFeatures(const PixelPlane& plane, const ProfilePtr& profile,
                                    const shared_ptr<MetaData>& metadata, BaseCapsFlags& features,
                                    LostFeaturesFlags& lost) const
{
    FileFormatBase::CollectFeatures(plane, profile, metadata, features, lost);
    if (!metadata)
        return;
    const shared_ptr<MetaDataSection> root = metadata->GetSection("/");
    if (!root || (root->Entries().empty() && root->Subsections().empty()))
        return;
    // Program-private data is decided again here: unlike other formats, a
    // "TEXT" section counts, and guides are kept.
    features &= ~BaseCapsFlags(bcNuvelSpecific);
    lost &= ~LostFeaturesFlags(lfNuvelSpecific);
    QList<QByteArray> names;
    for (const auto& section : root->Subsections())
        if (!storedSection(section->Name()))
            names.append(section->Name());
    if (names.contains("NUVEL") && onlyGuides(metadata->GetSection("/NUVEL")))
        names.removeAll("NUVEL");
    if (!names.isEmpty()) {
        features |= bcNuvelSpecific;
        lost |= lfNuvelSpecific;
    }
}

namespace {

// What of a layer tree the file does not keep: layers it keeps only as
// empty layers (adjustments but invert, vector layers) or as their pixels
// (painting layers), layer effects, a
// blocked Alpha channel and text formatting its text layers lack.
class LostInTreeVisitor : public LayerVisitor {
public:
    // resolution: what the file's resolution resource holds, which its
    // text layers are read at.
    explicit LostInTreeVisitor(const WrittenResolution& resolution)
        : LayerVisitor(true, false), xPerInch(resolution.xPerInch()), yPerInch(resolution.yPerInch())
    {
    }
    void VisitLayerGroup(const LayerGroup* group) override
    {
        if (group && group->Id() != 0)
            common(*group);
    }
    void VisitAdjustLayer(const AdjustLayer* layer) override
    {
        if (!layer)
            return;
        common(*layer);
        if (!layer->GetAdjustment() || layer->GetAdjustment()->Type() != Adjustment::Invert)
            lost |= lfLayerContent;
    }
    void VisitVectorLayer(const VectorLayer* layer) override
    {
        if (!layer)
            return;
        common(*layer);
        lost |= lfLayerContent;
    }
    void VisitRasterLayer(const RasterLayer* layer) override
    {
        if (layer)
            common(*layer);
    }
    // A painting layer keeps its pixels as a raster layer; its paint goes.
    void VisitArtisticLayer(const ArtisticLayer* layer) override
    {
        if (!layer)
            return;
        common(*layer);
        lost |= lfLayerContent;
    }
    void VisitTextLayer(const TextLayer* layer) override
    {
        if (!layer)
            return;
        common(*layer);
        if (PsdTextFormattingLost(layer->DataHolder()))
            lost |= lfTextFormatting;
        // The file holds one resolution for the document and its texts.
        const TextLayer::HolderPtr& h = layer->DataHolder();
        if (h && h->resolutionX > 0 && h->resolutionY > 0 &&
            (std::fabs(h->resolutionX - xPerInch) > 1e-6 || std::fabs(h->resolutionY - yPerInch) > 1e-6))
            lost |= lfTextFormatting;
    }
    LostFeaturesFlags lost;

private:
    double xPerInch, yPerInch;
    void common(const Layer& layer)
    {
        if (!layer.Effects().empty())
            lost |= lfLayerEffects;
        if (!layer.BlendChannels().has(DataStorage::chAlpha))
            lost |= lfBlendChannels;
    }
};

// Whether a layer below group is longer on a side than the file holds.
bool anyLayerCut(const LayerGroup& group, unsigned maxSide)
{
    for (const shared_ptr<Layer>& child : group.Children()) {
        if (PsdLayerVisitor::LayerCutToFit(*child, maxSide))
            return true;
        if (const auto* inner = qobject_cast<const LayerGroup*>(child.get()))
            if (anyLayerCut(*inner, maxSide))
                return true;
    }
    return false;
}

} // namespace

void FileFormatPSD::CollectFeatures(const snapshots_t& snapshots, const PixelPlane& plane, BaseCapsFlags& features,
                                    LostFeaturesFlags& lost) const
{
    FileFormatBase::CollectFeatures(snapshots, plane, features, lost);
    const shared_ptr<DocumentData>& state = snapshots.CurrentState();
    if (!state || !state->Root())
        return;
    LostInTreeVisitor visitor(writtenResolution(state->GetMetaData()));
    state->Root()->Accept(&visitor);
    lost |= visitor.lost;
    // A layer longer than a layer of the file may be keeps its part on the
    // canvas (the canvas fits within the file's side).
    if (anyLayerCut(*state->Root(), MaxImageDimension()))
        lost |= lfLayerContent;
    if (!state->Selections().empty())
        lost |= lfSelections;
}

void FileFormatPSD::FinalizeSaveOptions(SaveOptionsPtr& options, const snapshots_t& snapshots,
                                        const PixelPlane& plane) const
{
    const shared_ptr<DocumentData>& state = snapshots.CurrentState();
    FileFormatBase::FinalizeSaveOptions(options, plane, state ? state->Profile() : ProfilePtr(),
                                        state ? state->GetMetaData() : shared_ptr<MetaData>());
    auto* psd = dynamic_cast<FileSaveOptionsPSD*>(options.get());
    if (!psd || !state)
        return;
    const BaseCapsFlags written = psd->presentFeatures & psd->usedFeatures;
    if (!written.testFlag(bcLayers) && !written.testFlag(bcAlpha))
        return;
    const ISize size = state->Size();
    PsdLayerVisitor visitor(state->ChannelSet(), IRect(0, 0, size.width, size.height), state->GetActiveLayers(),
                            state->ChannelType(), state->Profile(), LoadingCapabilities().testFlag(lcTextLayers));
    visitor.maxSide = psd->psdVersion == 2 ? PsdLimits::maxPsbSide : PsdLimits::maxPsdSide;
    state->Root()->Accept(&visitor);
    psd->layerRecords.swap(visitor.records);
    psd->selectedLayerIds.swap(visitor.selectedIds);
    psd->textTooLarge = visitor.textTooLarge;
    psd->textTooLargePixels = visitor.textTooLargePixels;
}

void FileFormatPSD::FinalizeSaveOptions(SaveOptionsPtr& options, const PixelPlane& plane, const ProfilePtr& profile,
                                        const shared_ptr<MetaData>& metadata) const
{
    FileFormatBase::FinalizeSaveOptions(options, plane, profile, metadata);
    auto* psd = dynamic_cast<FileSaveOptionsPSD*>(options.get());
    if (!psd || !(psd->presentFeatures & psd->usedFeatures).testFlag(bcAlpha))
        return;
    PSDLayerStruct record;
    PsdLayerVisitor::VisitPixelPlane(record, plane);
    record.id = 1;
    psd->layerRecords.push_back(std::move(record));
    psd->selectedLayerIds.insert(1);
}

// ---------------------------------------------------------------- writing

bool FileFormatPSD::Save(const SaveOptionsPtr& options, ProgressData* progress) const
{
    return RunEntry("Save", true, [&]() -> bool {
        const auto* psdOptions = dynamic_cast<const FileSaveOptionsPSD*>(options.get());
        if (!psdOptions || !options->device)
            throw FileFormatError::writeError();
        // A text layer that no reader takes as text is not written.
        if (psdOptions->textTooLargePixels != 0)
            throw FileFormatError::textLayerTooLarge(psdOptions->textTooLarge, psdOptions->textTooLargePixels,
                                                     TextLayer::MaxRasterPixels);
        // The file counts its layer records in a signed 16-bit word (its
        // sign tells the merged image's transparency): more would wrap.
        if (psdOptions->layerRecords.size() > PsdLimits::maxLayerRecords)
            throw FileFormatError::limitExceeded("PSD layer records", psdOptions->layerRecords.size(),
                                                 PsdLimits::maxLayerRecords);
        const PixelPlane& plane = options->plane;
        const BaseCapsFlags written = options->presentFeatures & options->usedFeatures;
        const bool withAlpha = written.testFlag(bcAlpha);
        const bool withLayers = written.testFlag(bcLayers);
        const ChannelSet channels =
            plane.channelSet(withAlpha ? DataStorage::cfColor | DataStorage::cfAlpha : DataStorage::cfColor);

        PsdFileStruct psd(options->device, psdOptions->psdVersion);
        psd.channelCount = static_cast<unsigned short>(channels.count());
        psd.height = unsigned(plane.height());
        psd.width = unsigned(plane.width());
        psd.depth = psdOptions->bitDepth;
        psd.channelType = plane.colorChannelType();
        psd.colorSpace = channels.colorSpace();
        // Nothing has been written yet; the caller learns why.
        if (psd.colorSpace < DataStorage::csGray || psd.colorSpace > DataStorage::csLab)
            throw FileFormatError(ErrorKind::Unsupported,
                                  QCoreApplication::translate("FileFormat", "Unsupported color space!"));
        psd.colorMode = colorModeOf(psd.colorSpace);
        psd.WriteHeader();
        psd.WriteColorModeData();

        // Resolution: the screen resolution setting, unless "/STD" names
        // all three values.
        {
            const WrittenResolution r = writtenResolution(options->metadata);
            psd.xResolution = r.x;
            psd.yResolution = r.y;
            psd.resolutionUnit = r.unit;
        }
        JpegExifInput exifInput;
        if (options->metadata) {
            if (const auto std = options->metadata->GetSection("/STD")) {
                exifInput.creationDate = std->GetValue("CreationDate").toDateTime();
                exifInput.author = std->GetValue("Author").toString();
                exifInput.copyright = std->GetValue("Copyright").toString();
            }
        }

        {
            // ResolutionInfo keeps pixels per inch in 16.16 fixed point,
            // written from 1/65536 up to 65535
            const double toInch = psd.resolutionUnit == 3 ? 2.54 : 1.0;
            const double most = 65535.0, least = 1.0 / 65536.0;
            const double x = psd.xResolution * toInch, y = psd.yResolution * toInch;
            auto held = [&](double v) { return !(v > 0) || (v <= most && v >= least); };
            auto writtenAs = [&](double v) { return v > 0 ? std::max(least, std::min(v, most)) : v; };
            if (!held(x) || !held(y))
                options->saveWarnings
                    << ResolutionNotHeldWarning("PSD ResolutionInfo", x, y, writtenAs(x), writtenAs(y));
        }
        PContainerNode exif;
        // (A description in the first directory of the file the picture
        // came from, which marks no EXIF, is written without it where the
        // save keeps metadata, as the other writers do.)
        if (options->metadata &&
            (written.testFlag(bcExif) ||
             (options->usedFeatures.testFlag(bcExif) && DescribedInFirstDirectory(options->metadata)))) {
            exifInput.metadata = options->metadata;
            exifInput.xResolution = psd.xResolution;
            exifInput.yResolution = psd.yResolution;
            exifInput.resolutionUnit = psd.resolutionUnit;
            exifInput.width = plane.width();
            exifInput.height = plane.height();
            exifInput.planeProfile = plane.profile();
            exifInput.assumedProfile = IsAssumedProfile(plane.profile());
            exifInput.jpegColorSpace = psd.colorMode == 3 ? 2 : 1;
            exifInput.withExif = written.testFlag(bcExif);
            exif = MakeExifIfd0(exifInput);
            const QString notHeld = ExifResolutionNotHeld(exifInput);
            if (!notHeld.isEmpty())
                options->saveWarnings << notHeld;
        }

        // A profile resource is always written: the document's, or the
        // default of its colour space (also for one made for other colours
        // than the document's).
        psd.iccProfile = profileBytes(
            ProfileForSpace(written.testFlag(bcProfile) ? plane.profile() : ProfilePtr(), psd.colorSpace));
        psd.MakeThumbnail(plane);
        if (withAlpha || withLayers) {
            psd.layers = psdOptions->layerRecords;
            psd.activeLayerIds = psdOptions->selectedLayerIds;
        }
        if (withAlpha) {
            psd.alphaIds.insert(0);
            psd.mergedAlpha = true;
        }
        psd.writeXmp = options->metadata && written.testFlag(bcExif);
        psd.WriteImageResources(options->metadata, exif, withAlpha || withLayers);
        psd.WriteLayerAndMaskInfo();
        psd.WriteImage(plane, withAlpha, psd.depth == 32 ? psdRaw : psdRLE, progress);
        return true;
    });
}

QStringList FileFormatPSD::MetadataLeftOut(const shared_ptr<MetaData>& metadata) const
{
    // (The EXIF resource holds the JPEG writer's directories; the XMP
    // packet is resource 1060.)
    return TagsFileStruct::ExifWriterLeftOut(metadata, true, ExifRewrittenNames());
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
