// PsdFileStruct: the document's layer tree built from the layer records:
// groups from the section dividers, invert adjustment layers, raster layers
// with their masks, blend-if ranges, blend modes and active layers.

#include "document/fileformat/formats/psd/PsdFileStruct.h"

#include "colorstorage/QImageBridge.h"
#include "datastorage/ScaleData.h"
#include "document/AdjustLayer.h"
#include "document/Adjustment.h"
#include "document/DocumentData.h"
#include "document/LayerCombinerFilter.h"
#include "document/LayerGroup.h"
#include "document/LayerQueries.h"
#include "document/RasterLayer.h"
#include "document/ThumbnailList.h"
#include "document/fileformat/CheckMonotone.h"
#include "document/fileformat/ReaderLimits.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Nuvel {
namespace Document {
namespace FileFormat {

using DataStorage::DataChannel;

namespace {

// Open groups one inside the other that a file may hold.
constexpr unsigned kMaxGroupDepth = 128;

FileFormatError damagedTree()
{
    return FileFormatError(ErrorKind::ReadError, QCoreApplication::translate("FileFormat", "Damaged file!"));
}

bool emptyRect(const IRect& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

void fillOpaque(DataChannel& channel)
{
    switch (channel.type()) {
    case DataStorage::ChannelType_u16: {
        const unsigned short v = 65535;
        channel.fillRect(channel.rect(), &v);
        break;
    }
    case DataStorage::ChannelType_float: {
        const float v = 1.0f;
        channel.fillRect(channel.rect(), &v);
        break;
    }
    case DataStorage::ChannelType_double: {
        const double v = 1.0;
        channel.fillRect(channel.rect(), &v);
        break;
    }
    default: {
        const unsigned char v = 255;
        channel.fillRect(channel.rect(), &v);
        break;
    }
    }
}

// Fills a mask channel with a default colour byte (0 or 255) at the
// channel's depth.
void fillMaskColor(DataChannel& channel, unsigned char color)
{
    switch (channel.type()) {
    case DataStorage::ChannelType_u16: {
        const unsigned short v = static_cast<unsigned short>(color * 257);
        channel.fillRect(channel.rect(), &v);
        break;
    }
    case DataStorage::ChannelType_float: {
        const float v = float(color) / 255.0f;
        channel.fillRect(channel.rect(), &v);
        break;
    }
    default:
        channel.fillRect(channel.rect(), &color);
        break;
    }
}

// Visibility and mask link of the record; the layer's bounds bookkeeping
// keeps its own bits.
void setCommon(Layer& layer, const PSDLayerStruct& record)
{
    layer.SetCommonVisible(record.state & lsVisible);
    layer.SetMaskLinked(record.state & lsMaskLinked);
    layer.SetLayerLocks(LayerLocks(record.locks));
    layer.SetName(record.name);
}

shared_ptr<LayerCombiner> combinerOf(const PSDLayerStruct& record)
{
    shared_ptr<LayerCombiner> combiner(new LayerCombiner);
    combiner->SetMode(LayerCombiner::eMode(record.blendMode));
    combiner->SetOpacityCoeff(record.opacity);
    return combiner;
}

} // namespace

QImage LayerThumbnail(const PixelPlane& own, IPoint offset, ISize docSize, const ProfilePtr& profile)
{
    if (docSize.width < 1 || docSize.height < 1)
        return QImage();
    const int longer = std::max(docSize.width, docSize.height);
    const QSize t = longer <= ThumbnailList::MaxSide
                        ? QSize(docSize.width, docSize.height)
                        : DataStorage::ThumbnailSize(docSize.width, docSize.height, ThumbnailList::MaxSide);
    QImage image(t, QImage::Format_ARGB32);
    if (image.isNull())
        return image;
    image.fill(0);
    const IRect part = IRect(offset, own.size()).intersected(IRect(docSize));
    if (part.isEmpty())
        return image;
    // The part's place in the thumbnail, whole pixels that cover it.
    const double sx = double(t.width()) / docSize.width, sy = double(t.height()) / docSize.height;
    IRect target(int(std::floor(part.left * sx)), int(std::floor(part.top * sy)), int(std::ceil(part.right * sx)),
                 int(std::ceil(part.bottom * sy)));
    target = target.intersected(IRect(0, 0, t.width(), t.height()));
    if (target.isEmpty())
        return image;
    const ChannelSet channels = own.channelSet(DataStorage::cfAll);
    PixelPlane small(channels, own.commonType(), target.size(), profile);
    const IRect source = part.translated(-offset.x, -offset.y);
    for (const DataStorage::Channel c : channels) {
        if (c >= DataStorage::chMask)
            continue;
        if (target.size() == source.size())
            small.channelReadWrite(c)->copy(*own.channelReadOnly(c), source, IPoint(0, 0));
        else
            DataStorage::scaleData(DataStorage::Nearest, small.channelReadWrite(c), own.channelReadOnly(c),
                                   small.rect(), source);
    }
    QImage piece;
    if (!DataStorage::ThumbnailToQImage(piece, small, std::max(target.width(), target.height())) || piece.isNull())
        return image;
    piece = piece.convertToFormat(QImage::Format_ARGB32);
    const int w = std::min(piece.width(), t.width() - target.left);
    for (int y = 0; y < piece.height() && target.top + y < t.height(); ++y)
        std::memcpy(reinterpret_cast<quint32*>(image.scanLine(target.top + y)) + target.left, piece.constScanLine(y),
                    std::size_t(w) * 4);
    return image;
}

// A new combiner with the record's blend mode and opacity, and the Blend If
// ranges when they differ from the default.
void PsdFileStruct::setCombination(Layer& layer, const PSDLayerStruct& record)
{
    layer.SetCombiner(combinerOf(record));
    if (!record.compositeRanges.isDefault()) {
        auto* filter = new LayerCombinerFilter;
        const auto& s = record.compositeRanges.source;
        const auto& d = record.compositeRanges.destination;
        filter->thisLayer = {s[0], s[1], s[2], s[3]};
        filter->underLayer = {d[0], d[1], d[2], d[3]};
        layer.SetCombinerFilter(FilterPtr(filter));
    }
}

// Visibility, mask link, locks and name of a record, for layers built
// elsewhere.
void PsdFileStruct::setCommonFields(Layer& layer, const PSDLayerStruct& record) { setCommon(layer, record); }

// The colours of an indexed record's index channel, through the palette
// (indexes beyond it read as black).
void PsdFileStruct::indexedColours(const DataChannel& indexes, PixelPlane& plane) const
{
    const int w = std::min(indexes.width(), plane.width());
    const int h = std::min(indexes.height(), plane.height());
    if (w < 1 || h < 1)
        return;
    std::vector<unsigned char> in(static_cast<std::size_t>(w)), out(static_cast<std::size_t>(w));
    const std::vector<unsigned char>* tables[] = {&paletteRed, &paletteGreen, &paletteBlue};
    const DataStorage::Channel ids[] = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue};
    for (int c = 0; c < 3; ++c) {
        DataChannel* target = plane.channelReadWrite(ids[c]);
        const std::vector<unsigned char>& table = *tables[c];
        for (int y = 0; y < h; ++y) {
            getData(indexes, IRect(0, y, w, y + 1), in.data(), unsigned(w));
            for (int x = 0; x < w; ++x)
                out[std::size_t(x)] = in[std::size_t(x)] < table.size() ? table[in[std::size_t(x)]] : 0;
            setData(*target, IRect(0, y, w, y + 1), out.data(), unsigned(w));
        }
    }
}

void PsdFileStruct::addActive(const PSDLayerStruct& record, unsigned layerId, ActiveLayers& active) const
{
    if (layerId == 0)
        return;
    const bool selected = activeLayerIds.empty()
                              ? record.id == int(static_cast<short>(targetLayer))
                              : activeLayerIds.count(static_cast<std::uint32_t>(record.id)) != 0;
    if (selected)
        active.layers.push_back(layerId);
}

void PsdFileStruct::setBlendChannels(Layer& layer, const DocumentData& doc, const PSDLayerStruct& record)
{
    ChannelSet blend = doc.ChannelSet();
    blend.remove(DataStorage::chMask);
    for (const ChannelStruct& entry : record.channels) {
        if (entry.channel == DataStorage::chMask) {
            ReadMask(layer, doc, entry, record);
            if (!(record.maskFlags & 0x02) && layer.Mask())
                blend.add(DataStorage::chMask);
        } else if (entry.channel != DataStorage::chNone && entry.id >= 0 &&
                   record.blendRestrictions.count(std::uint32_t(entry.id))) {
            blend.remove(entry.channel);
        }
    }
    // A record without colour channels of its own (an adjustment) takes its
    // restrictions by the colour mode's channel ids.
    const bool colourEntries = std::any_of(record.channels.begin(), record.channels.end(),
                                           [](const ChannelStruct& e) { return e.id >= 0; });
    if (!colourEntries)
        for (std::uint32_t id : record.blendRestrictions)
            if (id < 16) {
                const DataStorage::Channel c = GetChannelId(short(id));
                if (c != DataStorage::chNone)
                    blend.remove(c);
            }
    layer.SetBlendChannels(blend);
}

void PsdFileStruct::ReadMask(Layer& layer, const DocumentData& doc, const ChannelStruct& mask,
                             const PSDLayerStruct& record)
{
    const ISize docSize = doc.Size();
    if (!mask.data) {
        // Mask data with empty bounds over a channel without samples: the
        // default colour everywhere (a mask that hides all, or shows all).
        if (!record.maskData || !emptyRect(record.maskRect) || mask.damaged || mask.length > 2 ||
            docSize.width < 1 || docSize.height < 1)
            return;
        ChannelPtr channel(new DataChannel(docSize, channelType));
        fillMaskColor(*channel.data(), record.maskColor);
        CheckMonotone(*channel.data());
        layer.SetMask(channel);
        layer.SetMaskOffset(IPoint(0, 0));
        return;
    }
    IRect r = record.maskRect;
    if (mask.length > 2 && emptyRect(r))
        r = record.rect;
    const DataChannel& source = *mask.data;
    // The channel was decoded at this rectangle's size, so its sides are
    // within the reader's bounds; checked again before they are used.
    const unsigned maxSide = version == 2 ? PsdLimits::maxPsbSide : PsdLimits::maxPsdSide;
    if (std::int64_t(r.right) - r.left > maxSide || std::int64_t(r.bottom) - r.top > maxSide)
        throw damagedTree();
    // The mask covers the canvas and its rectangle, which may lie partly or
    // wholly outside the canvas (the rest takes the default colour, as the
    // canvas around a smaller rectangle does). When both together are
    // beyond the reader's bounds, the mask covers the canvas only and the
    // part of the rectangle outside it is cut off.
    std::int64_t left = std::min(r.left, 0), top = std::min(r.top, 0);
    std::int64_t right = std::max(r.right, docSize.width), bottom = std::max(r.bottom, docSize.height);
    if (right - left > maxSide || bottom - top > maxSide ||
        std::uint64_t(right - left) * std::uint64_t(bottom - top) > ReaderLimits::current().maxPixels) {
        left = top = 0;
        right = docSize.width;
        bottom = docSize.height;
    }
    const int w = int(right - left), h = int(bottom - top);
    if (w < 1 || h < 1)
        return;
    // The mask keeps the depth of the file's samples, so that a 16-bit mask
    // is not cut to 8 bits; the default colour is scaled to that depth.
    const int type = source.type();
    ChannelPtr channel(new DataChannel(ISize(w, h), type));
    fillMaskColor(*channel.data(), record.maskColor);
    const IPoint offset{int(left), int(top)};
    // The decoded data keeps the size it was read at; whatever lies outside
    // the channel is cut off by the copy.
    channel.data()->copy(source, source.rect(), IPoint(r.left - offset.x, r.top - offset.y));
    CheckMonotone(*channel.data());
    layer.SetMask(channel);
    layer.SetMaskOffset(offset);

    if (docSize.width < 1 || docSize.height < 1)
        return;
    DataChannel view(docSize, type);
    view.copy(*channel, IRect(-offset.x, -offset.y, -offset.x + docSize.width, -offset.y + docSize.height),
              IPoint(0, 0));
    QImage thumbnail;
    if (DataStorage::ThumbnailToQImage(thumbnail, &view, Qt::white, ThumbnailList::MaxSide))
        layer.UpdateThumbnail(thumbnail, true, QString());
}

void PsdFileStruct::GetLayers(DocumentData& doc, std::size_t& index, ActiveLayers& active, unsigned parentId,
                              unsigned depth)
{
    if (depth > kMaxGroupDepth)
        throw damagedTree();
    // A layer or group whose record says "clipped" (clipping not 0) is
    // clipped to the nearest unclipped one below it in the same group, which
    // no layer here keeps: it is counted. One with nothing unclipped below
    // it (the bottom of its group) is drawn as it is, and loses nothing.
    bool baseBelow = false;
    const auto clipping = [&](const PSDLayerStruct& record) {
        if (record.clipping == 0)
            baseBelow = true;
        else if (baseBelow)
            ++clippedLayersLeftOut;
    };
    while (index < layers.size()) {
        const PSDLayerStruct& record = layers[index];
        if (record.sectionType == 3) {
            shared_ptr<Layer> group(new LayerGroup);
            const unsigned id = doc.internalAddLayer(group, parentId, 0, imBefore);
            group.reset(); // the tree's copy is the one that gets its settings
            if (id == 0)
                throw damagedTree(); // nested deeper than the document allows
            ++index;
            GetLayers(doc, index, active, id, depth + 1);
            if (index >= layers.size())
                return; // the records ended inside the group
            // The group's folder record, where the inner walk stopped.
            clipping(layers[index]);
        } else if (record.sectionType != 0) {
            if (parentId == 0)
                throw damagedTree();
            doc.rwRoot().ExclusiveData();
            shared_ptr<Layer>& group = doc.rwRoot()->rwGetChild(parentId);
            group.ExclusiveData();
            GetLayerGroup(doc, record, active, static_cast<LayerGroup*>(group.get()));
            countLeftOut(record);
            if (record.artboard)
                ++artboardsKeptAsGroups;
            // No layer keeps a vector mask: a group loses its own.
            if (record.vectorMask)
                ++vectorMasksLeftOut;
            return;
        } else {
            getLayer(doc, record, active, parentId);
            clipping(record);
        }
        ++index;
    }
}

// What a layer's or group's record holds that changes the composite and
// that no layer keeps, counted whatever its kind or visibility: a fill
// opacity below 255, a knockout, layer effects shown, a blend mode drawn
// as another, a mask's density or feather.
void PsdFileStruct::countLeftOut(const PSDLayerStruct& record)
{
    if (record.fillOpacity != 255)
        ++fillOpacityLeftOut;
    if (record.knockout)
        ++knockoutLeftOut;
    if (record.effects)
        ++effectsLeftOut;
    if (record.blendModeLeftOut)
        ++blendModesLeftOut;
    // Parameters of a mask the record has (its channel -2).
    const bool masked = std::any_of(record.channels.begin(), record.channels.end(),
                                    [](const ChannelStruct& e) { return e.channel == DataStorage::chMask; });
    if (masked && (record.maskDensity != 255 || record.maskFeather != 0.0))
        ++maskParametersLeftOut;
}

// One layer record that is no group boundary: a text, adjustment or raster
// layer, with what it cannot keep counted.
void PsdFileStruct::getLayer(DocumentData& doc, const PSDLayerStruct& record, ActiveLayers& active, unsigned parentId)
{
    countLeftOut(record);
    bool keptAsPixels = false;
    if (loadTextLayers && GetTextLayer(doc, record, active, parentId)) {
        // an editable text layer
    } else if (!GetAdjustmentLayer(doc, record, active, parentId)) {
        GetRasterLayer(doc, record, active, parentId);
        // Fill layers carry a fill key, adjustment layers their
        // adjustment's, shape layers vector blocks with pixel data
        // marked irrelevant (with a fill key or without one): what they
        // stand for is not kept.
        const bool shape = record.vectorData && (record.flags & 0x10);
        keptAsPixels = (record.adjustmentKey != 0 && record.adjustmentKey != fourCC("nvrt")) ||
                       record.smartObject || record.typeTool || shape;
        if (keptAsPixels)
            ++layersKeptAsPixels;
    }
    // A layer kept as its pixels is counted already (the vector mask of
    // a shape or fill is part of what it stands for); any other layer
    // (pixels whose data count, an invert adjustment, editable text)
    // loses its vector mask.
    if (record.vectorMask && !keptAsPixels)
        ++vectorMasksLeftOut;
}

void PsdFileStruct::GetLayerGroup(DocumentData& doc, const PSDLayerStruct& record, ActiveLayers& active,
                                  LayerGroup* group)
{
    setCommon(*group, record);
    setBlendChannels(*group, doc, record);
    setCombination(*group, record);
    addActive(record, group->Id(), active);
}

void PsdFileStruct::GetRasterLayer(DocumentData& doc, const PSDLayerStruct& record, ActiveLayers& active,
                                   unsigned parentId)
{
    shared_ptr<RasterLayer> layer(new RasterLayer);
    setCommon(*layer, record);
    // The record's bounds were only checked where a channel carried data.
    const std::int64_t w = std::max<std::int64_t>(0, std::int64_t(record.rect.right) - record.rect.left);
    const std::int64_t h = std::max<std::int64_t>(0, std::int64_t(record.rect.bottom) - record.rect.top);
    const unsigned maxSide = version == 2 ? PsdLimits::maxPsbSide : PsdLimits::maxPsdSide;
    if (w > maxSide || h > maxSide)
        throw damagedTree();
    const ReaderLimits& limits = ReaderLimits::current();
    limits.checkPixels(std::uint64_t(w), std::uint64_t(h), "PSD layer");
    builtPixels += std::uint64_t(w) * std::uint64_t(h);
    if (builtPixels > limits.maxPixels * 4)
        throw FileFormatError::limitExceeded("PSD layer pixels", builtPixels, limits.maxPixels * 4);
    const ISize size{int(w), int(h)};
    const ChannelSet channels = ChannelSet::standardChannels(colorSpace, true);
    if (size.width > 0 && size.height > 0) {
        PlanePtr plane(new PixelPlane(channels, channelType, size, ProfilePtr()));
        // Opaque unless the record's transparency channel was there but
        // could not be read: then what was read of it, transparent beyond.
        const bool lostAlpha = std::any_of(record.channels.begin(), record.channels.end(), [](const ChannelStruct& e) {
            return e.channel == DataStorage::chAlpha && e.damaged;
        });
        if (!lostAlpha)
            fillOpaque(*plane.data()->channelWriteOnly(DataStorage::chAlpha));
        else {
            const double zero[1] = {0.0};
            plane.data()->channelWriteOnly(DataStorage::chAlpha)->fillRect(plane->rect(), zero);
        }
        for (const ChannelStruct& entry : record.channels) {
            // Channels that stand for nothing in the colour space, and
            // channels whose data was never read, leave the plane alone.
            if (!entry.data || entry.channel == DataStorage::chMask || !plane->hasChannel(entry.channel))
                continue;
            if (colorMode == 2 && entry.id == 0 && entry.data->type() == DataStorage::ChannelType_u8) {
                indexedColours(*entry.data, *plane.data());
                continue;
            }
            plane.data()->channelReadWrite(entry.channel)->copy(*entry.data, entry.data->rect(), IPoint(0, 0));
        }
        CheckMonotone(*plane.data());
        layer->SetPlane(plane);
    }
    layer->SetOffset(record.offset);
    setBlendChannels(*layer, doc, record);

    if (layer->Plane() && doc.Size().width > 0 && doc.Size().height > 0) {
        QImage thumbnail = LayerThumbnail(*layer->Plane(), record.offset, doc.Size(), doc.Profile());
        if (!thumbnail.isNull())
            layer->UpdateThumbnail(thumbnail, false, QString());
    }

    setCombination(*layer, record);
    shared_ptr<Layer> added = layer;
    layer.reset();
    addActive(record, doc.internalAddLayer(added, parentId, 0, imBefore), active);
}

bool PsdFileStruct::GetAdjustmentLayer(DocumentData& doc, const PSDLayerStruct& record, ActiveLayers& active,
                                       unsigned parentId)
{
    if (record.adjustmentKey != fourCC("nvrt"))
        return false;
    shared_ptr<AdjustLayer> layer(new AdjustLayer);
    setCommon(*layer, record);
    layer->SetAdjustment(shared_ptr<Adjustment>(new Adjustment_Invert));
    layer->SetOffset(record.offset);
    layer->SetOpacityBounds(IRect(0, 0, 0, 0), true);
    setBlendChannels(*layer, doc, record);
    setCombination(*layer, record);
    shared_ptr<Layer> added = layer;
    layer.reset();
    addActive(record, doc.internalAddLayer(added, parentId, 0, imBefore), active);
    return true;
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
