// Loading one plane as a one-layer document, and the document forms of the
// save-time features.

#include "document/fileformat/FileFormatBase.h"

#include "document/ActiveLayers.h"
#include "document/DocumentData.h"
#include "document/LayerCombiner.h"
#include "document/LayerGroup.h"
#include "document/RasterLayer.h"
#include "document/ThumbnailList.h"

#include "colorstorage/QImageBridge.h"

#include <QCoreApplication>

#include <algorithm>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

using DataStorage::DataChannel;

namespace {

bool alphaUniformFull(const PixelPlane& plane)
{
    const DataChannel* alpha = plane.channelReadOnly(DataStorage::chAlpha);
    if (!alpha)
        return false;
    switch (alpha->type()) {
    case DataStorage::ChannelType_u8: {
        unsigned char v = 0;
        return alpha->isMonotone(&v) && v == 255;
    }
    case DataStorage::ChannelType_u16: {
        unsigned short v = 0;
        return alpha->isMonotone(&v) && v == 65535;
    }
    case DataStorage::ChannelType_float: {
        float v = 0;
        return alpha->isMonotone(&v) && v == 1.0f;
    }
    case DataStorage::ChannelType_double: {
        double v = 0;
        return alpha->isMonotone(&v) && v == 1.0;
    }
    default:
        return false;
    }
}

// The layers below group in the order the layered formats store and read
// them: from the bottom up, a group before its own layers.
void appendFromTheBottom(const LayerGroup& group, std::vector<unsigned>& ids)
{
    const std::vector<shared_ptr<Layer>>& children = group.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        ids.push_back((*it)->Id());
        if (const auto* inner = qobject_cast<const LayerGroup*>(it->get()))
            appendFromTheBottom(*inner, ids);
    }
}

// Whether a save loses what the user was editing: a layer's mask rather
// than its pixels, selected effects, or several active layers in an order
// other than the one the files keep (from the bottom up).
bool editingStateLost(const DocumentData& document)
{
    const ActiveLayers& active = document.GetActiveLayers();
    if (active.maskActive != 0 || active.effects)
        return true;
    if (active.layers.size() < 2 || !document.Root())
        return false;
    std::vector<unsigned> order;
    appendFromTheBottom(*document.Root(), order);
    std::vector<unsigned> kept;
    for (unsigned id : order)
        if (std::find(active.layers.begin(), active.layers.end(), id) != active.layers.end())
            kept.push_back(id);
    return kept != active.layers;
}

} // namespace

bool FileFormatBase::ReadData(QIODevice* device, snapshots_t& snapshots, ProgressData* progress) const
{
    ProfilePtr profile;
    QImage preview;
    auto metadata = shared_ptr<MetaData>(new MetaData);
    PlanePtr plane(new PixelPlane);
    plane.exclusiveData();
    if (!ReadPlane(device, *plane.data(), profile, metadata, &preview, progress))
        return false;

    shared_ptr<DocumentData> document(new DocumentData);
    document->SetChannelSet(plane->channelSet(DataStorage::cfAll));
    document->SetChannelType(plane->colorChannelType());
    document->SetSize(plane->size());
    document->SetProfile(profile);
    document->SetMetaData(metadata);

    shared_ptr<RasterLayer> layer(new RasterLayer);
    layer->SetName(alphaUniformFull(*plane) ? QCoreApplication::translate("Document", "Background")
                                            : QCoreApplication::translate("Document", "Layer %1").arg(1));
    layer->SetPlane(plane);

    DataStorage::ChannelSet blend = document->ChannelSet();
    ChannelPtr mask(new DataChannel(plane->size(), DataStorage::ChannelType_u8));
    bool hasMask = false;
    try {
        // A mask that cannot be read leaves the layer without one.
        hasMask = ReadMask(device, mask); // within the limits: LoadData checked them
    } catch (...) {
        hasMask = false;
    }
    QImage maskThumbnail;
    if (hasMask) {
        layer->SetMask(mask);
        blend.add(DataStorage::chMask);
        // The mask as a white ramp, at most the stored thumbnail size.
        if (!DataStorage::ThumbnailToQImage(maskThumbnail, mask.get(), Qt::white, ThumbnailList::MaxSide))
            maskThumbnail = QImage();
    }
    layer->SetBlendChannels(blend);
    layer->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner));

    // The tree holds the only reference, so that adding gives it its id in place.
    shared_ptr<Layer> added = layer;
    layer.reset();
    const unsigned id = document->internalAddLayer(added, 0, 0, imBefore);
    document->rwActiveLayers().SetSingleActiveLayer(id);
    if (!maskThumbnail.isNull())
        document->UpdateThumbnail(ttLayerMask, id, maskThumbnail, QString());
    if (!preview.isNull()) {
        document->UpdateThumbnail(ttLayer, 0, preview, QString());
        document->UpdateThumbnail(ttLayer, id, preview, QString());
    }
    snapshots.snapshots.push_back(SnapshotInfo{document, QString()});
    return true;
}

void LayersCountVisitor::VisitLayerGroup(const LayerGroup* group)
{
    if (group && group->Id() != 0)
        ++groups;
}

bool SingleLayerHoldsMore(const Layer& layer, const ISize& documentSize)
{
    if (layer.LayerType() != ltRaster)
        return true;
    const PlanePtr& plane = static_cast<const RasterLayer&>(layer).Plane();
    if (!plane || plane->size() != documentSize || layer.Offset() != IPoint(0, 0))
        return true;
    if (layer.Mask() || !layer.Effects().empty() || layer.CombinerFilter() || !layer.IsCommonVisible())
        return true;
    if (const shared_ptr<LayerCombiner>& combiner = layer.Combiner())
        if (combiner->Mode() != LayerCombiner::Normal || combiner->OpacityCoeff() < 1.0f)
            return true;
    return layer.Name() != QCoreApplication::translate("Document", "Background") &&
           layer.Name() != QCoreApplication::translate("Document", "Layer %1").arg(1);
}

void FileFormatBase::CollectFeatures(const snapshots_t& snapshots, const PixelPlane& plane, BaseCapsFlags& features,
                                     LostFeaturesFlags& lost) const
{
    const shared_ptr<DocumentData>& state = snapshots.CurrentState();
    CollectFeatures(plane, state ? state->Profile() : ProfilePtr(),
                    state ? state->GetMetaData() : shared_ptr<MetaData>(), features, lost);
    const BaseCapsFlags caps = BaseCaps();
    if (snapshots.current >= 0) {
        features |= bcSnapshots;
        if (!caps.testFlag(bcSnapshots))
            lost |= lfSnapshots;
    }
    if (!state)
        return;
    if (const shared_ptr<MetaData>& meta = state->GetMetaData())
        if (const auto hints = meta->GetSection("/TMP/FileHints");
            hints && (hints->IsExistValue(kLayersKeptAsPixels) || hints->IsExistValue(kArtboardsKeptAsGroups) ||
                      hints->IsExistValue(kVectorMasksLeftOut) || hints->IsExistValue(kClippingLeftOut) ||
                      hints->IsExistValue(kFillOpacityLeftOut) || hints->IsExistValue(kKnockoutLeftOut) ||
                      hints->IsExistValue(kEffectsLeftOut) || hints->IsExistValue(kBlendModesLeftOut) ||
                      hints->IsExistValue(kMaskParametersLeftOut)))
            lost |= lfLayerContent;
    for (const SnapshotInfo& s : snapshots.snapshots)
        if (s.document && editingStateLost(*s.document))
            lost |= lfEditingState;
    if (LoadingCapabilities().testFlag(lcNoLayerCount))
        return;
    LayersCountVisitor counter;
    state->Root()->Accept(&counter);
    // One layer is layers too when a flat image would lose its name, mask
    // or kind; a group (an empty one too) is lost in a flat image.
    if (counter.layers >= 2 || counter.groups >= 1 ||
        (counter.layers == 1 && (counter.artisticLayers == 1 || SingleLayerHoldsMore(*counter.last, state->Size())))) {
        features |= bcLayers;
        if (!caps.testFlag(bcLayers))
            lost |= lfLayers;
    }
    if (counter.artisticLayers >= 1) {
        features |= bcNuvelSpecific;
        if (!caps.testFlag(bcNuvelSpecific))
            lost |= lfNuvelSpecific;
    }
}

void FileFormatBase::FinalizeSaveOptions(SaveOptionsPtr& options, const snapshots_t& snapshots,
                                         const PixelPlane& plane) const
{
    const shared_ptr<DocumentData>& state = snapshots.CurrentState();
    FinalizeSaveOptions(options, plane, state ? state->Profile() : ProfilePtr(),
                        state ? state->GetMetaData() : shared_ptr<MetaData>());
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
