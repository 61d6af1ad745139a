#pragma once
// PsdLayerVisitor: turns a document's layer tree into the layer records of a
// PSD or PSB file, bottom-most first, with each layer's pixels cut to its
// opacity bounds and copied into the records' channels. Groups become a
// bounding divider before their children and a folder record after them;
// invert adjustment layers become records without pixels. Every other
// layer is written too: painting layers as their pixels, and layers
// without pixels of their own (other adjustments, vector layers, raster
// layers without a plane, text that shows nothing) as empty records with
// their name, blend mode, opacity, visibility and mask; the save reports
// the adjustments and vector layers as lost content (lfLayerContent). Text
// layers are written as their rendered pixels, and with their text when
// asked.
//
// Made for one save, walked once over the root group, its records and
// selected ids then taken by the caller.

#include "document/ActiveLayers.h"
#include "document/LayerVisitor.h"
#include "document/fileformat/FileFormatBase.h"
#include "document/fileformat/formats/psd/PsdLayerStruct.h"

#include <set>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

class PsdLayerVisitor : public LayerVisitor {
public:
    // channels: the document's channel set (alpha and mask are left out of
    // the colour channels); bounds: (0, 0, width, height); type: the sample
    // type of mask channels; writeTextData: whether text layers would carry
    // their editable text.
    PsdLayerVisitor(ChannelSet channels, IRect bounds, const ActiveLayers& active, ChannelType type,
                    const ProfilePtr& profile, bool writeTextData);

    void EnterLayerGroup(const LayerGroup* group) override;
    void ExitLayerGroup(const LayerGroup* group) override;
    void VisitAdjustLayer(const AdjustLayer* layer) override;
    void VisitRasterLayer(const RasterLayer* layer) override;
    void VisitArtisticLayer(const ArtisticLayer* layer) override;
    void VisitVectorLayer(const VectorLayer* layer) override;
    // The rendered pixels; with writeTextData also the editable text. A
    // text layer without visible pixels is an empty record.
    void VisitTextLayer(const TextLayer* layer) override;

    // The fields every kind of layer gives its record.
    void VisitLayer(PSDLayerStruct& record, const Layer* layer);
    // Whether a rectangle is longer on a side than maxSide (0: never).
    static bool LongerThan(const IRect& rect, unsigned maxSide);
    // Whether the layer's pixels or mask would be cut to the canvas in a
    // file whose layers are at most maxSide a side.
    static bool LayerCutToFit(const Layer& layer, unsigned maxSide);

    // One record from a single plane (its alpha bounds, or the whole plane).
    static void VisitPixelPlane(PSDLayerStruct& record, const PixelPlane& plane);

    std::uint32_t nextLayerId = 1;
    ChannelSet documentChannels;
    IRect bounds;
    const ActiveLayers& activeLayers;
    ChannelType channelType;
    ProfilePtr profile;
    bool writeTextData;
    // The longest side a layer's pixels or mask may have in the file
    // (PsdLimits: 30000 in PSD, 300000 in PSB; 0: not bounded). A layer
    // or mask longer on a side keeps only its part on the canvas (which the
    // canvas's own limit fits); a text layer keeps its whole text with it.
    // The save reports such layers as kept in part (lfLayerContent,
    // LayerCutToFit).
    unsigned maxSide = 0;
    // The first text layer whose raster passes TextLayer::MaxRasterPixels:
    // its name and pixels (0: none).
    QString textTooLarge;
    unsigned long long textTooLargePixels = 0;
    std::vector<PSDLayerStruct> records;
    std::set<std::uint32_t> selectedIds;

private:
    // The blend-if bytes, the transparency channel (unless the record is an
    // opaque full-canvas background) and the colour channels of plane over
    // source.
    void addPlaneChannels(PSDLayerStruct& record, const Layer& layer, const PixelPlane& plane, IRect source) const;
    // The transparency and colour entries of a group record, without data.
    void addPlaceholders(PSDLayerStruct& record) const;
    void addRestrictions(PSDLayerStruct& record, const Layer& layer) const;
    // A record of the layer's own fields with empty bounds at its offset.
    void addEmpty(const Layer* layer);
    // A record with the plane's pixels inside the layer's opacity bounds.
    void addPixels(const Layer* layer, const PixelPlane& plane);
    // A record longer than maxSide on a side cut to the canvas, source (in
    // the layer's coordinates) with it; empty when nothing lies on it.
    void cutToFit(PSDLayerStruct& record, const Layer& layer, IRect& source) const;
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
