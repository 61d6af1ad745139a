// PsdLayerVisitor: the layer records made from a document's layer tree.

#include "document/fileformat/formats/psd/PsdLayerVisitor.h"

#include "datastorage/resample/OpacityBounds.h"
#include "document/AdjustLayer.h"
#include "document/ArtisticLayer.h"
#include "document/Adjustment.h"
#include "document/LayerCombinerFilter.h"
#include "document/LayerGroup.h"
#include "document/RasterLayer.h"
#include "document/TextLayer.h"
#include "document/VectorLayer.h"
#include "document/fileformat/formats/psd/PsdTextLayerData.h"

#include <QCoreApplication>

namespace Nuvel {
namespace Document {
namespace FileFormat {

using DataStorage::Channel;
using DataStorage::DataChannel;

namespace {

// A null alpha counts as opaque, since a plane without transparency hides nothing. Otherwise the
// channel passes when isMonotone holds and the value it hands back is the sample type's full
// value: 255, 65535 or 1.0. A channel of 255 with one sample of 254 does not pass.
// addPlaneChannels uses the result to decide whether a bottom record may go without a transparency
// entry.
bool opaqueAlpha(const DataChannel* alpha)
{
    if (!alpha)
        return true;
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
    // A sample type with no known full value counts as not opaque, so the record keeps its
    // transparency entry.
    default:
        return false;
    }
}

// A new channel of rect's size and of type holding source's samples of rect.
SharedPtr<DataChannel> cut(const DataChannel& source, const IRect& rect, int type)
{
    SharedPtr<DataChannel> out(new DataChannel(ISize(rect.right - rect.left, rect.bottom - rect.top), type));
    out.data()->copy(source, rect, IPoint(0, 0));
    return out;
}

// The length is left at its default here. WriteLayerData sets it once the samples are written, and
// addPlaceholders sets it by hand for entries without data.
ChannelStruct entry(std::int16_t id, Channel channel, const SharedPtr<DataChannel>& data)
{
    ChannelStruct e;
    e.id = id;
    e.channel = channel;
    e.data = data;
    return e;
}

// Channels come out in ascending order, and callers number them by their place in the list to get
// the PSD ids: a set holding 1, 2 and 3 gives ids 0, 1 and 2. Changing the order here would
// therefore change the ids in the channel entries and in the blend restrictions alike.
std::vector<Channel> colourChannels(const ChannelSet& set)
{
    std::vector<Channel> out;
    for (int id = 1; id <= 12; ++id)
        if (set.has(id))
            out.push_back(Channel(id));
    return out;
}

} // namespace

// The active layers are held by reference, so that object must outlive the visitor. maxSide is not
// a parameter: it starts at 0, which cuts nothing, and has to be set before the walk for the
// file's limit to apply.
PsdLayerVisitor::PsdLayerVisitor(ChannelSet channels, IRect documentBounds, const ActiveLayers& active,
                                 ChannelType type, const ProfilePtr& documentProfile, bool textData)
    : LayerVisitor(true, false), documentChannels(channels), bounds(documentBounds), activeLayers(active),
      channelType(type), profile(documentProfile), writeTextData(textData)
{
    // With alpha and mask removed, colourChannels over this set gives the colour entries that
    // placeholders and restrictions are numbered by. Transparency and mask get their own entries,
    // -1 and -2.
    documentChannels.remove(DataStorage::chAlpha);
    documentChannels.remove(DataStorage::chMask);
}

// The comparison is strict, so with a limit of 30000 a side of 30000 still fits and one of 30001
// does not. One long side is enough.
bool PsdLayerVisitor::LongerThan(const IRect& rect, unsigned maxSide)
{
    if (maxSide == 0)
        return false;
    // The sides are widened before subtracting, because coordinates far apart overflow an int:
    // from -2000000000 to 2000000000 is 4000000000.
    const long long w = (long long)rect.right - rect.left, h = (long long)rect.bottom - rect.top;
    return w > (long long)maxSide || h > (long long)maxSide;
}

// Measures the same rectangles as cutToFit and the mask step of VisitLayer, so its answer agrees
// with what the walk cuts. The layer's offset is left out because moving a rectangle does not
// change its sides. The mask counts by its opacity bounds, not by its full rectangle, so a huge
// mask with a small painted part is not reported.
bool PsdLayerVisitor::LayerCutToFit(const Layer& layer, unsigned maxSide)
{
    if (LongerThan(layer.OpacityBounds(), maxSide))
        return true;
    const ChannelPtr& mask = layer.Mask();
    return mask && LongerThan(DataStorage::opacityBounds(*mask, mask->rect()), maxSide);
}

void PsdLayerVisitor::addPlaceholders(PSDLayerStruct& record) const
{
    ChannelStruct alpha = entry(-1, DataStorage::chAlpha, SharedPtr<DataChannel>());
    // An entry without data still takes two bytes in the file, the compression word that
    // WriteLayerData writes for it, hence a length of 2.
    alpha.length = 2;
    record.channels.push_back(alpha);
    std::int16_t id = 0;
    for (Channel c : colourChannels(documentChannels)) {
        ChannelStruct e = entry(id++, c, SharedPtr<DataChannel>());
        e.length = 2;
        record.channels.push_back(e);
    }
}

// The document's colour channels that the layer's blend channels lack, by
// their PSD ids (a record without pixels of its own: a group, an invert).
void PsdLayerVisitor::addRestrictions(PSDLayerStruct& record, const Layer& layer) const
{
    std::uint32_t id = 0;
    for (Channel c : colourChannels(documentChannels)) {
        if (!layer.BlendChannels().has(c))
            record.blendRestrictions.insert(id);
        // The id advances for channels that take part in blending too, so that it stays the
        // channel's position: when the second of three is missing, the set receives 1.
        ++id;
    }
}

// The caller sets what is particular to its kind of record first, and corrects the rectangle
// afterwards, because this method always sets it to the opacity bounds. Each call takes a new id,
// so it must run once per record. A mask entry is added here, which puts it ahead of the
// transparency and colour entries; WriteLayerStruct and WriteLayerData both follow that order.
void PsdLayerVisitor::VisitLayer(PSDLayerStruct& record, const Layer* layer)
{
    record.id = std::int32_t(nextLayerId++);
    record.name = layer->Name();
    record.offset = layer->Offset();
    // Opacity bounds are in the layer's own coordinates, and the offset moves them into the
    // document's. Bounds of 0 to 50 with an offset of 20 give 20 to 70.
    record.rect = layer->OpacityBounds().translated(layer->Offset());
    // The selection is looked up by the document's layer id but stored as the record's new id, the
    // one written to the file.
    if (activeLayers.ExistLayer(layer->Id()))
        selectedIds.insert(std::uint32_t(record.id));
    // A layer without a combiner keeps the mode and opacity already in the record, such as the
    // pass-through mode that ExitLayerGroup sets beforehand.
    if (layer->Combiner()) {
        record.blendMode = layer->Combiner()->Mode();
        record.opacity = layer->Combiner()->OpacityCoeff();
    }
    // Blend If, on every record of a layer or group (the record's ranges).
    if (const FilterPtr& filter = layer->CombinerFilter()) {
        const auto& t = filter->thisLayer;
        const auto& u = filter->underLayer;
        record.compositeRanges.source = {{t.minLow, t.minHigh, t.maxLow, t.maxHigh}};
        record.compositeRanges.destination = {{u.minLow, u.minHigh, u.maxLow, u.maxHigh}};
    }
    record.locks = std::uint32_t(layer->Locks());
    record.state = std::uint32_t(layer->State());
    if (!(record.state & lsVisible))
        record.flags |= 0x02;
    if (record.locks & (llPixels | llTransparency | llAll))
        record.flags |= 0x01;

    const ChannelPtr& mask = layer->Mask();
    if (mask) {
        // From here r is in the mask's own coordinates, which cut needs. The canvas is shifted by
        // the negative mask offset to meet it there, and the offset is added back for maskRect.
        IRect r = DataStorage::opacityBounds(*mask, mask->rect());
        // A mask longer than the file holds keeps its part on the canvas.
        if (LongerThan(r, maxSide))
            r = r.intersected(bounds.translated(IPoint(-layer->MaskOffset().x, -layer->MaskOffset().y)));
        SharedPtr<DataChannel> data;
        // Also reached when a long mask has no part on the canvas, since the intersection above is
        // then empty.
        if (r.isEmpty()) {
            // Every sample is 0: the mask hides the whole layer. It is
            // written as one sample of 0 at the mask's origin with the
            // default colour 0, which every reader takes as a mask that
            // hides all (one of empty bounds is taken as no mask by some).
            r = IRect(0, 0, 1, 1);
            data = SharedPtr<DataChannel>(new DataChannel(ISize(1, 1), channelType));
            // Eight zero bytes are enough for one sample of any of the types handled here, the
            // widest being a four-byte float.
            const unsigned char zero[8] = {0, 0, 0, 0, 0, 0, 0, 0};
            data.data()->fillRect(data->rect(), zero);
            record.maskColor = 0;
        } else {
            data = cut(*mask, r, channelType);
        }
        record.maskRect = r.translated(layer->MaskOffset());
        record.channels.push_back(entry(-2, DataStorage::chMask, data));
        if (!layer->IsMaskLinked())
            record.maskFlags |= 0x01;
        if (!layer->BlendChannels().has(DataStorage::chMask))
            record.maskFlags |= 0x02;
    }
}

// Writes the lower end of a group, which comes before its children because records run from the
// bottom up. ExitLayerGroup adds the matching folder record after them, so both must skip the same
// groups or the pairs would no longer match. The group with id 0 gets neither.
void PsdLayerVisitor::EnterLayerGroup(const LayerGroup* group)
{
    if (!group || group->Id() == 0)
        return;
    PSDLayerStruct record;
    // The divider takes an id of its own, so a document whose bottom item is a group has id 1 on
    // the divider and not on a layer.
    record.id = std::int32_t(nextLayerId++);
    record.name = QStringLiteral("</Layer group>");
    record.nameSource = fourCC("lset");
    record.sectionType = 3;
    record.flags = 0x18;
    record.state = lsVisible;
    addPlaceholders(record);
    records.push_back(record);
}

void PsdLayerVisitor::ExitLayerGroup(const LayerGroup* group)
{
    if (!group || group->Id() == 0)
        return;
    PSDLayerStruct record;
    record.nameSource = fourCC("lset");
    record.sectionType = 2;
    record.flags = 0x18;
    // Set before VisitLayer so that the mode of the group's own combiner, if it has one, replaces
    // it.
    record.blendMode = LayerCombiner::PassThrough;
    VisitLayer(record, group);
    // A group stores no pixels of its own.
    record.rect = IRect(record.offset.x, record.offset.y, record.offset.x, record.offset.y);
    addPlaceholders(record);
    addRestrictions(record, *group);
    records.push_back(record);
}

void PsdLayerVisitor::VisitAdjustLayer(const AdjustLayer* layer)
{
    if (!layer)
        return;
    // An adjust layer without an adjustment goes the same way as one of another type.
    if (!layer->GetAdjustment() || layer->GetAdjustment()->Type() != Adjustment::Invert) {
        // An adjustment the file cannot carry keeps its place, name,
        // blending and mask as an empty layer.
        addEmpty(layer);
        return;
    }
    PSDLayerStruct record;
    record.nameSource = fourCC("cont");
    record.flags = 0x18;
    record.adjustmentKey = fourCC("nvrt");
    VisitLayer(record, layer);
    record.rect = IRect(record.offset.x, record.offset.y, record.offset.x, record.offset.y);
    // No placeholders are added, so the record's channel list holds the mask entry or nothing.
    addRestrictions(record, *layer);
    records.push_back(record);
}

void PsdLayerVisitor::VisitRasterLayer(const RasterLayer* layer)
{
    if (!layer)
        return;
    if (!layer->Plane()) {
        addEmpty(layer);
        return;
    }
    addPixels(layer, *layer->Plane());
}

// A painting layer keeps its pixels (its painting settings are not the
// file's).
void PsdLayerVisitor::VisitArtisticLayer(const ArtisticLayer* layer)
{
    if (!layer)
        return;
    const PixelPlane& plane = layer->RasterPlane();
    // A plane without size or without colour channels has nothing to cut, so the layer keeps its
    // place as an empty record.
    if (plane.width() < 1 || plane.height() < 1 || plane.channelSet(DataStorage::cfColor).count() == 0) {
        addEmpty(layer);
        return;
    }
    addPixels(layer, plane);
}

void PsdLayerVisitor::VisitVectorLayer(const VectorLayer* layer)
{
    if (layer)
        addEmpty(layer);
}

void PsdLayerVisitor::addEmpty(const Layer* layer)
{
    PSDLayerStruct record;
    record.nameSource = fourCC("layr");
    record.flags = 0x08;
    VisitLayer(record, layer);
    // Must follow VisitLayer, which has just set the opacity bounds. Both corners at the offset
    // give a rectangle without area that still tells where the layer lies.
    record.rect = IRect(record.offset.x, record.offset.y, record.offset.x, record.offset.y);
    addPlaceholders(record);
    records.push_back(record);
}

// VisitLayer fills the common fields, cutToFit trims the record and source together, and
// addPlaneChannels copies the samples. The record's rectangle is in document coordinates and
// source in the layer's, and both must keep the same size, since the file gives a channel no size
// but the record's.
void PsdLayerVisitor::addPixels(const Layer* layer, const PixelPlane& plane)
{
    PSDLayerStruct record;
    record.nameSource = fourCC("bgnd");
    record.flags = 0x08;
    VisitLayer(record, layer);
    IRect source = layer->OpacityBounds();
    cutToFit(record, *layer, source);
    if (record.rect.isEmpty()) {
        record.rect = bounds;
        // Nothing of the layer shows: its channels hold zeros.
        source = IRect(plane.width(), plane.height(), plane.width() + bounds.right - bounds.left,
                       plane.height() + bounds.bottom - bounds.top);
    }
    addPlaneChannels(record, *layer, plane, source);
    records.push_back(record);
}

void PsdLayerVisitor::addPlaneChannels(PSDLayerStruct& record, const Layer& layer, const PixelPlane& plane,
                                       IRect source) const
{
    const DataChannel* alpha = plane.channelReadOnly(DataStorage::chAlpha);
    const int type = plane.colorChannelType();
    // A record without transparency reads back as a background, which is
    // locked unless its "lspf" block names locks: a layer without locks
    // keeps its transparency channel, so that it gains none.
    const bool locked = (record.locks & (llPosition | llPixels | llTransparency | llAll)) != 0;
    // The first record alone can have id 1. It must also cover the canvas exactly, be opaque and
    // carry a lock; when one of these fails, the transparency entry is written and the name source
    // becomes "layr".
    const bool background = record.id == 1 && record.rect == bounds && opaqueAlpha(alpha) && locked;
    if (!background) {
        record.nameSource = fourCC("layr");
        SharedPtr<DataChannel> data;
        if (alpha) {
            data = cut(*alpha, source, type);
        } else {
            // A plane without alpha is opaque over its bounds.
            data = SharedPtr<DataChannel>(
                new DataChannel(ISize(source.right - source.left, source.bottom - source.top), type));
            const unsigned char b = 255;
            const unsigned short w = 65535;
            const float f = 1.0f;
            const void* v = type == DataStorage::ChannelType_u16   ? static_cast<const void*>(&w)
                            : type == DataStorage::ChannelType_float ? static_cast<const void*>(&f)
                                                                     : static_cast<const void*>(&b);
            if (!layer.OpacityBounds().isEmpty())
                data.data()->fillRect(data->rect(), v);
        }
        record.channels.push_back(entry(-1, DataStorage::chAlpha, data));
    }
    std::int16_t id = 0;
    // Ids count the plane's own colour channels, and the restriction for a channel uses the id of
    // its entry.
    for (Channel c : colourChannels(plane.channelSet(DataStorage::cfColor))) {
        record.channels.push_back(entry(id, c, cut(*plane.channelReadOnly(c), source, type)));
        if (!layer.BlendChannels().has(c))
            record.blendRestrictions.insert(std::uint32_t(id));
        ++id;
    }
}

void PsdLayerVisitor::VisitTextLayer(const TextLayer* layer)
{
    if (!layer)
        return;
    // The zero test keeps the first text layer found over the limit; later ones do not replace its
    // name or pixel count.
    if (layer->DataHolder() && textTooLargePixels == 0 && !layer->DataHolder()->RasterWithinLimit()) {
        textTooLarge = layer->Name();
        textTooLargePixels = layer->DataHolder()->FirstRasterPixels();
    }
    if (!writeTextData && layer->OpacityBounds().isEmpty()) {
        // Nothing of the text shows and its text is not written: an empty
        // layer in its place.
        addEmpty(layer);
        return;
    }
    PSDLayerStruct record;
    record.nameSource = fourCC("bgnd");
    record.flags = 0x08;
    VisitLayer(record, layer);
    IRect source = layer->OpacityBounds();
    // May empty source when no part of a long text lies on the canvas. The check that follows then
    // covers both this case and a text that had no visible pixels to begin with.
    cutToFit(record, *layer, source);
    if (source.isEmpty()) {
        // Nothing of the text shows or lies on the canvas (a raster drawn
        // empty, a text scaled to nothing): no pixels, the text kept.
        record.rect = IRect(record.offset.x, record.offset.y, record.offset.x, record.offset.y);
        addPlaceholders(record);
    } else {
        addPlaneChannels(record, *layer, layer->RasterPlane(), source);
    }
    if (writeTextData)
        BuildTextLayerData(record, layer->DataHolder());
    records.push_back(record);
}

// Leaves a record within the limit alone, even where it reaches past the canvas. A longer one is
// cut: with an offset of 100 and a limit of 30000, a record from 100 to 40100 on a canvas 5000
// wide becomes 100 to 5000, and source becomes 0 to 4900.
void PsdLayerVisitor::cutToFit(PSDLayerStruct& record, const Layer& layer, IRect& source) const
{
    if (!LongerThan(record.rect, maxSide))
        return;
    record.rect = record.rect.intersected(bounds);
    if (record.rect.isEmpty()) {
        record.rect = IRect(record.offset.x, record.offset.y, record.offset.x, record.offset.y);
        source = IRect();
        return;
    }
    source = record.rect.translated(IPoint(-layer.Offset().x, -layer.Offset().y));
}

// Static, so it uses neither the id counter nor the limit: the single record has id 1 and no cut
// for length. The plane lies at the origin, so its coordinates serve as the document's without
// shifting.
void PsdLayerVisitor::VisitPixelPlane(PSDLayerStruct& record, const PixelPlane& plane)
{
    record.id = 1;
    record.name = QCoreApplication::translate("Document", "Layer %1").arg(1);
    record.rect = plane.rect();
    record.offset = IPoint(0, 0);
    record.nameSource = fourCC("layr");
    record.flags = 0x08;
    record.state = lsVisible;
    const int type = plane.colorChannelType();
    if (const DataChannel* alpha = plane.channelReadOnly(DataStorage::chAlpha)) {
        IRect r = DataStorage::opacityBounds(*alpha, alpha->rect());
        // An alpha that is empty throughout gives an empty rectangle. The transparency entry is
        // then left out, and the colour entries below are added without data.
        record.rect = r.isEmpty() ? IRect(0, 0, 0, 0) : r;
        if (!record.rect.isEmpty())
            record.channels.push_back(entry(-1, DataStorage::chAlpha, cut(*alpha, record.rect, type)));
    }
    std::int16_t id = 0;
    for (Channel c : colourChannels(plane.channelSet(DataStorage::cfColor))) {
        SharedPtr<DataChannel> data;
        if (!record.rect.isEmpty())
            data = cut(*plane.channelReadOnly(c), record.rect, type);
        record.channels.push_back(entry(id++, c, data));
    }
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
