#pragma once
// The in-memory form of one layer record of a PSD or PSB file: bounds,
// channels (with their decoded samples), blending, mask, blend-if ranges,
// name and the additional layer information that we understand.
//
// Plain value types. Copies of a record share the channels' sample data and
// the descriptor container (reference counted); code that changes samples
// takes an exclusive copy first.

#include "base/Point.h"
#include "base/RefCounted.h"
#include "base/Rect.h"
#include "datastorage/Channel.h"
#include "datastorage/DataChannel.h"
#include "document/LayerCombiner.h"
#include "document/fileformat/MetaDataNode.h"

#include <QString>

#include <array>
#include <cstdint>
#include <set>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

// One blend-if range pair as the file stores it: black low, black high,
// white low, white high of this layer, then of the underlying image.
struct BlendingRanges {
    std::array<std::uint8_t, 4> source{{0, 0, 255, 255}};
    std::array<std::uint8_t, 4> destination{{0, 0, 255, 255}};

    bool isDefault() const { return *this == BlendingRanges(); }
    bool operator==(const BlendingRanges& o) const { return source == o.source && destination == o.destination; }
    bool operator!=(const BlendingRanges& o) const { return !(*this == o); }
};

// One channel of a layer record.
struct ChannelStruct {
    std::int16_t id = 0;                               // PSD id: 0.. colours, -1 transparency, -2 mask
    DataStorage::Channel channel = DataStorage::chNone; // what the id stands for in the colour space
    std::uint64_t length = 0;                          // bytes of the channel's data, compression word included
    SharedPtr<DataStorage::DataChannel> data;          // null until the data is read
    bool damaged = false;                              // its data could not be read (whole)

    ChannelStruct() = default;
    ChannelStruct(const ChannelStruct& other) = default;
    ChannelStruct& operator=(const ChannelStruct& other)
    {
        id = other.id;
        channel = other.channel;
        length = other.length;
        damaged = other.damaged;
        SharedPtr<DataStorage::DataChannel> keep = other.data; // safe on self-assignment
        data = keep;
        return *this;
    }
};

struct PSDLayerStruct {
    PSDLayerStruct();

    std::int32_t id = 0;            // index in file order, or the file's layer id ("lyid")
    QString name;
    std::uint32_t locks = 0;        // eLayerLocks bits
    std::uint32_t state = 0;        // eLayerState bits
    IRect rect;                     // left, top, right, bottom (right and bottom exclusive)
    IPoint offset;                  // left and top of rect
    std::int32_t blendMode = LayerCombiner::Normal;
    float opacity = 1.0f;
    BlendingRanges compositeRanges;
    std::uint8_t clipping = 0;
    std::uint8_t flags = 0;
    std::vector<ChannelStruct> channels;
    std::vector<BlendingRanges> channelRanges;
    std::set<std::uint32_t> blendRestrictions;
    IRect maskRect;
    // The record holds layer mask data (its length is not 0). With an empty
    // maskRect and a mask channel without samples, the mask is its default
    // colour everywhere (0: it hides the whole layer).
    bool maskData = false;
    std::uint8_t maskColor = 0;
    std::uint8_t maskFlags = 0;
    // The rectangle of the "real" user mask (channel -3, the pixel mask
    // and the vector mask combined), empty when the record has none.
    IRect realMaskRect;
    std::uint32_t nameSource = 0;   // four-character key
    std::uint32_t sectionType = 0;  // 0 layer, 1 open folder, 2 closed folder, 3 bounding divider
    std::uint32_t adjustmentKey = 0;
    // Smart-object ("SoLd", "SoLE", "PlLd") and type-tool ("TySh") blocks:
    // content that a raster layer keeps only as its pixels.
    bool smartObject = false;
    bool typeTool = false;
    // Vector blocks ("vogk", "vmsk", "vsms", "vstk", "vscg"): with flags
    // bit 4 (pixel data irrelevant) the record is a shape layer.
    bool vectorData = false;
    // A vector mask ("vmsk" or "vsms"), which no layer keeps.
    bool vectorMask = false;
    // Artboard blocks ("artb", "artd", "abdd") on a group's folder record.
    bool artboard = false;
    // What changes the composite and no layer keeps: the fill opacity
    // ("iOpa", 255 when the block is absent), a knockout ("knko" not 0) and
    // layer effects shown ("lfx2", "lmfx" or, alone, "lrFX").
    std::uint8_t fillOpacity = 255;
    bool knockout = false;
    bool effects = false;
    // The blend key (the record's, or the section's "lsct") is drawn in
    // another mode than its own (PsdFileStruct::BlendModeBuilt).
    bool blendModeLeftOut = false;
    // The user mask's parameters (mask flags bit 4): its density (255 when
    // absent) and feather in pixels (0 when absent), which no mask keeps.
    std::uint8_t maskDensity = 255;
    double maskFeather = 0.0;
    PContainerNode descriptor;      // type-tool data of a text layer; shared by copies
};

// A four-character key as a big-endian word ("8BIM" -> 0x3842494D).
constexpr std::uint32_t fourCC(const char (&k)[5])
{
    return (std::uint32_t(std::uint8_t(k[0])) << 24) | (std::uint32_t(std::uint8_t(k[1])) << 16) |
           (std::uint32_t(std::uint8_t(k[2])) << 8) | std::uint32_t(std::uint8_t(k[3]));
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
