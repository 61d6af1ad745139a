#pragma once
// PsdFileStruct: one PSD or PSB file while it is read or written.
//
// A big-endian BaseReadWrite over the caller's device (not owned) that also
// holds what the PSD code learns about the file or writes into it: the
// header fields, where each section ends, the colour table, the values of
// the image resources, the layer records and the progress engine.
//
// The file is five sections: the 26-byte header, the colour mode data, the
// image resources, the layer and mask information and the merged image
// data. Readers fill the members in that order; a section's start is known
// once the section before it has been read or skipped.
//
// Every length, count and offset taken from the file is checked against its
// section, the file size and the reader limits before it is used; damaged
// data throws FileFormatError ("Damaged file!", "Read error!", the limit
// texts). One thread at a time.

#include "document/ActiveLayers.h"
#include "document/fileformat/BaseReadWrite.h"
#include "document/fileformat/FileFormatBase.h"
#include "document/fileformat/MetaDataNode.h"
#include "document/fileformat/ProgressHelper.h"
#include "document/fileformat/formats/psd/PsdLayerStruct.h"

#include <QByteArray>
#include <QImage>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace Nuvel {
namespace Document {
class DocumentData;
class Layer;
class LayerGroup;
namespace FileFormat {

enum ePSDCompression : unsigned short {
    psdRaw = 0,
    psdRLE = 1,
    psdZip = 2,
    psdZipPredict = 3,
};

// Bounds of our own on values from a PSD file (besides ReaderLimits).
struct PsdLimits {
    static constexpr unsigned maxChannels = 56;          // merged image and one layer record
    static constexpr unsigned maxPsdSide = 30000;
    static constexpr unsigned maxPsbSide = 300000;
    // Layer records of one layer block (a signed 16-bit count).
    static constexpr unsigned maxLayerRecords = 32767;
    static constexpr int maxCoordinate = 1 << 30;        // layer and mask rectangle positions
    static constexpr unsigned maxThumbnailSide = 1024;   // embedded JPEG thumbnails
    static constexpr unsigned maxDescriptorDepth = 32;   // descriptors nested in descriptors
};

// The thumbnail of a layer whose pixels `own` lie at `offset` on a canvas
// of docSize: the canvas reduced to the document thumbnails' size (256
// pixels on the longer side at most), the layer's part of it scaled and
// colour converted, transparent elsewhere. Null for an empty canvas.
QImage LayerThumbnail(const PixelPlane& own, IPoint offset, ISize docSize, const ProfilePtr& profile);

class PsdFileStruct : public BaseReadWrite {
public:
    PsdFileStruct(QIODevice* device, unsigned short version);
    ~PsdFileStruct() override;
    PsdFileStruct(const PsdFileStruct&) = delete;
    PsdFileStruct& operator=(const PsdFileStruct&) = delete;

    // ---- progress: one step per row read or written
    void StartProgress(ProgressData* progress);
    void EndProgress();

    // ---- header and colour mode data
    void ReadFileHeader();
    void WriteHeader();
    static ColorSpace GetColorSpace(unsigned short mode);
    static ChannelType GetChannelType(unsigned short depth);
    void ReadColorModeData(unsigned long long position);
    void WriteColorModeData();

    // ---- row codec of a run of channel data; false for an unknown code
    // (pass-through installed)
    bool SetCodec(unsigned code);

    // ---- merged image
    // Full plane and a preview reduced so that one side stays at least
    // previewMin, in one pass.
    void ReadImage(PixelPlane& plane, PixelPlane& preview, unsigned previewMin);
    // The merged image reduced by factor (every factor-th row and sample).
    void ReadScaledImage(PixelPlane& plane, unsigned factor);
    void ReadImage(PixelPlane& plane) { ReadScaledImage(plane, 1); }
    // Whether the merged image has its own transparency channel.
    bool MergedTransparency() const;
    // Whether the merged image's colours are matted over white where it is
    // translucent (c' = c * a / M + M - a), as the format keeps them and
    // psd-tools and ImageMagick read them: an RGB merged image with its
    // transparency, but for a file of our older writer (its URL resource
    // our name, and no version info resource), which kept them unmatted.
    // The readers of the merged image then take the matte off.
    bool MergedMattedOverWhite() const;
    // The preview factor ReadImage uses: 32 halved while it is above 1 and
    // both sides divided by it are below previewMin.
    static unsigned PreviewFactor(unsigned width, unsigned height, unsigned previewMin);
    // Writes the merged image data section (compression word, RLE counts,
    // planar rows) of the plane's colour channels, plus alpha and extra
    // channels when withAlpha.
    void WriteImage(const PixelPlane& plane, bool withAlpha, ePSDCompression compression, ProgressData* progress);

    // ---- one layer channel
    // Reads the compression word and the rows into channel (sized by the
    // caller). A damaged or short channel keeps the rows read and gives
    // false; a cancel is passed on. `length`: the bytes of the channel's
    // data after the compression word when known (a run-length coded 8- or
    // 16-bit channel is then read in one piece), else 0.
    bool ReadChannel(DataStorage::DataChannel& channel, DataStorage::Channel id, unsigned long long length = 0);
    // Writes one layer channel's data; the bytes written, word included.
    unsigned long long WriteChannel(const DataStorage::DataChannel& channel, DataStorage::Channel id,
                                    ePSDCompression compression);

    // ---- image resources
    bool ReadImageResources(unsigned long long position, PContainerNode root);
    void FindThumbnailResource(unsigned long long position);
    bool LoadICCProfile(ProfilePtr& profile) const;
    // Decodes the embedded JPEG thumbnail when its longer side is at least
    // minimumSize (and at most PsdLimits::maxThumbnailSide).
    bool LoadThumbnail(PixelPlane& plane, unsigned minimumSize, ProgressData* progress);
    void MakeThumbnail(const PixelPlane& plane);
    void WriteImageResources(const shared_ptr<MetaData>& metadata, const PContainerNode& exif, bool layered);

    long long WriteResolutionInfo();
    long long WriteLayerState();
    long long WriteIPTC(const shared_ptr<MetaData>& metadata);
    // The XMP packet ("/XMP" "XMP", bytes) as resource 1060, when
    // `writeXmp` (the save's metadata feature) is on.
    long long WriteXMP(const shared_ptr<MetaData>& metadata);
    bool writeXmp = false;
    long long WriteGuideLines(const shared_ptr<MetaData>& metadata);
    long long WriteURL();
    // The version info resource (1057): version 1, real merged data, our
    // name as writer and reader, file version 1. It marks the files whose
    // merged image is matted over white.
    long long WriteVersionInfo();
    long long WriteThumbnail();
    long long WriteProfile();
    long long WriteAlphaIdentifiers();
    long long WriteEXIF(const PContainerNode& exif);
    long long WriteActiveLayers();

    // ---- layer and mask information
    // True when the whole section read; damaged records and channels are
    // left out with a line in `warnings`.
    bool ReadLayerAndMaskInfo(unsigned long long offset);
    bool SkipLayerAndMaskInfo(unsigned long long position);
    DataStorage::Channel GetChannelId(short id) const;
    static LayerCombiner::eMode GetBlendMode(std::uint32_t key);
    // Whether GetBlendMode gives the key's own mode (not another, nor
    // normal for a key it does not know).
    static bool BlendModeBuilt(std::uint32_t key);
    // Whether the format defines the key (drawn in its own mode or not).
    static bool BlendModeKnown(std::uint32_t key);

    // ---- the layer tree built from the records (records run bottom-most
    // first; each layer goes to the front of its parent's children)
    // Walks `layers` from index into the children of the group parentId
    // (0: the root); on return index is at the folder record that ended the
    // group's children, or at the end. depth counts the open groups.
    void GetLayers(DocumentData& doc, std::size_t& index, ActiveLayers& active, unsigned parentId,
                   unsigned depth = 0);
    void GetLayerGroup(DocumentData& doc, const PSDLayerStruct& record, ActiveLayers& active, LayerGroup* group);
    void GetRasterLayer(DocumentData& doc, const PSDLayerStruct& record, ActiveLayers& active, unsigned parentId);
    // False, with nothing added, unless the record is an invert adjustment.
    bool GetAdjustmentLayer(DocumentData& doc, const PSDLayerStruct& record, ActiveLayers& active,
                            unsigned parentId);
    // An editable text layer from the record's type-tool data (its
    // `descriptor`); false, with nothing added, when the record has none or
    // its text cannot be shown as our text (vertical, warped, no point or
    // box geometry, styles the text document cannot hold).
    bool GetTextLayer(DocumentData& doc, const PSDLayerStruct& record, ActiveLayers& active, unsigned parentId);
    // The layer's mask from the record's mask channel, with its offset and
    // thumbnail.
    void indexedColours(const DataChannel& indexes, PixelPlane& plane) const;
    void ReadMask(Layer& layer, const DocumentData& doc, const ChannelStruct& mask, const PSDLayerStruct& record);

    // ---- layer and mask information written from `layers`
    // Each returns the bytes it wrote, its own length fields included.
    unsigned long long WriteLayerAndMaskInfo();
    unsigned long long WriteLayerInfo();
    unsigned long long WriteAdditionalLayerInfo();
    unsigned int WriteGlobalLayerMaskInfo();
    unsigned long long WriteLayerStruct();
    // The image data of every channel of every record; sets each channel's
    // length.
    unsigned long long WriteLayerData(ePSDCompression compression);
    unsigned int WriteExtraData(const PSDLayerStruct& record);
    unsigned int WriteLayerMaskData(const PSDLayerStruct& record);
    unsigned int WriteLayerBlendingRanges(const PSDLayerStruct& record);
    unsigned int WriteLayerName(const QString& name);
    unsigned int WriteLayerTags(const PSDLayerStruct& record);
    // The type-tool data of a text layer from record.descriptor (version 1,
    // "Transform" as doubles, text version 50, descriptor "TxLr", warp
    // version 1, descriptor "warp", "Rectangle" as floats, a pad byte to an
    // even length); nothing and 0 for an empty tree.
    unsigned int WriteLayerTextData(const PSDLayerStruct& record);
    static std::uint32_t SetBlendMode(LayerCombiner::eMode mode);
    // The opacity byte of a record for an opacity of 0..1: the nearest step.
    static std::uint8_t OpacityByte(float opacity);

    // ---- action descriptors (the typed key/value records of text layers)
    // ReadDescriptor adds the descriptor at the current position to parent
    // as a container named by its class ID, one child per item named by its
    // key: "Objc" a container holding the nested class container, "TEXT" a
    // QString, "bool" an int, "doub" a double, "long" a uint, "enum" a
    // container holding one data node (type ID -> value as QByteArray),
    // "tdta" the parsed engine data as a container (nothing when it does
    // not parse). The format's other types, which other writers use, read
    // too: "GlbO" and "ObAr" (its count dropped) as "Objc", "UntF" a double
    // and "UnFl" its doubles with the unit code as the attribute "Unit",
    // "comp" a qlonglong, "VlLs" a container of its values named "[0]",
    // "[1]", ..., "type" and "GlbC" the class ID as a QByteArray; "alis",
    // "Pth " and references ("obj ") are stepped over and add nothing.
    // Reads stay before `end` (0: the end of the device); lengths and
    // counts that do not fit, nesting deeper than
    // PsdLimits::maxDescriptorDepth (lists count as a level) and unknown
    // item types throw "Damaged file!", short reads "Read error!". Items
    // read before a failure stay.
    void ReadDescriptor(PContainerNode parent, unsigned long long end = 0);
    // The "TySh" block of a layer record (the device at its first data
    // byte, `length` its data bytes) into the record's `descriptor`, which
    // copies of the record share: "Transform" (six doubles), the text
    // descriptor ("TxLr"), the warp descriptor ("warp") and "Rectangle"
    // (four floats). Leaves the device at the block's end; descriptors that
    // run past it throw "Damaged file!".
    void ReadLayerTextData(PSDLayerStruct record, unsigned int length);
    void ReadEnum(PContainerNode node, unsigned long long end = 0);
    // Leaves the position just after the raw data, whether it parses or not.
    void ReadRawData(QByteArray name, PContainerNode parent, unsigned long long end = 0);
    // The writers take the same trees with the attribute "Type" (the item's
    // type code as a number, fourCC("TEXT")) on every item node, and return
    // the bytes written. WriteDescriptor writes the node's name as the class
    // ID; WriteEnum the first data node's name and first value; WriteRawData
    // the length, two line feeds and the engine data of the node.
    unsigned int WriteDescriptor(const PContainerNode& node);
    unsigned int WriteEnum(const PContainerNode& node);
    unsigned int WriteRawData(const PContainerNode& node);

    // ---- header
    ColorSpace colorSpace = DataStorage::csNone;
    ChannelType channelType = 0;
    unsigned short version = 1;
    unsigned short channelCount = 0;
    unsigned int height = 0;
    unsigned int width = 0;
    unsigned short depth = 0;
    unsigned short colorMode = 0;
    // ---- resources
    double xResolution = 72.0;
    double yResolution = 72.0;
    unsigned int resolutionUnit = 2; // 2 per inch, 3 per centimetre
    // ---- section ends
    unsigned long long colorModeDataEnd = 0;
    unsigned long long imageResourcesEnd = 0;
    unsigned long long layerMaskInfoEnd = 0; // 0: not known yet
    // The layer and mask section whose length (at `position`, `length`)
    // is not where its contents end (its layer info, global mask and
    // tagged blocks, each by its own length, as psd-tools reads them: "the
    // section is broken"): where they end when the merged image begins
    // there (its compression word 0 to 3) and the contents run past the
    // end the length gives or no merged image begins there, with
    // sectionLengthWarning set; else the end its length gives (bytes after
    // the contents are padding).
    unsigned long long SectionEnd(unsigned long long position, unsigned long long length);
    QString sectionLengthWarning;
    // ---- colour mode data
    std::vector<unsigned char> paletteRed, paletteGreen, paletteBlue;
    // ---- resources
    QByteArray iccProfile;
    // Why the profile resource was not taken (larger than the readers
    // take), translated; empty when it was or there is none.
    QString iccProfileLeftOut;
    // The load warning of an EXIF resource set aside (its walk spent the
    // walks' budget), translated; empty otherwise.
    QString exifLeftOut;
    // The profile resources met (each but the last one set aside).
    int iccProfileCount = 0;
    QByteArray thumbnailData;
    unsigned int thumbnailFormat = 0, thumbnailWidth = 0, thumbnailHeight = 0, thumbnailRowBytes = 0,
                 thumbnailTotalSize = 0, thumbnailCompressedSize = 0;
    unsigned short thumbnailBitsPerPixel = 0, thumbnailPlanes = 0;
    short transparencyIndex = -1;
    std::set<unsigned int> alphaIds;
    // The URL resource holds our name; a version info resource is there.
    bool ownUrl = false;
    bool versionInfo = false;
    // ---- layers
    std::vector<PSDLayerStruct> layers;
    unsigned short targetLayer = 0;
    std::vector<unsigned short> layerGroupIds;
    std::set<unsigned int> activeLayerIds;
    // A negative layer count: the first channel after the colours of the
    // merged image is its transparency.
    bool mergedAlpha = false;
    bool loadTextLayers = false;
    // What the layer reading left out (translated lines for the load's
    // warnings), and whether records were dropped for damage.
    QStringList warnings;
    // Damage met in the image resources and the merged image and read past
    // (translated phrases): the reader goes on as the format's rules allow,
    // the load says it.
    QStringList dataDamage;
    // Adjustment, fill, shape, smart-object and type records that became
    // raster layers of their pixels alone, artboards that became plain
    // layer groups, the other layers and groups that lost their vector
    // mask, and the layers and groups that lost their clipping to the layer
    // below (GetLayers).
    unsigned layersKeptAsPixels = 0;
    unsigned artboardsKeptAsGroups = 0;
    unsigned vectorMasksLeftOut = 0;
    unsigned clippedLayersLeftOut = 0;
    // The layers and groups that lost their fill opacity, their knockout
    // and their layer effects (GetLayers).
    unsigned fillOpacityLeftOut = 0;
    unsigned knockoutLeftOut = 0;
    unsigned effectsLeftOut = 0;
    // The layers and groups drawn in another blend mode than theirs, and
    // those whose mask lost its density or feather.
    unsigned blendModesLeftOut = 0;
    unsigned maskParametersLeftOut = 0;
    // Editable text layers whose drawn text differs from the pixels the
    // file stores for them (GetTextLayer).
    unsigned textLayersRedrawn = 0;

private:
    // Length-field width of the layer and mask information: 4 or 8.
    unsigned lengthWidth() const { return version == 2 ? 8 : 4; }
    unsigned long long readLength() { return version == 2 ? ReadLongLong() : ReadLong(); }
    void getLayer(DocumentData& doc, const PSDLayerStruct& record, ActiveLayers& active, unsigned parentId);
    void countLeftOut(const PSDLayerStruct& record);
    bool effectsShown(std::uint32_t key, unsigned int size);
    void seekOrFail(unsigned long long position);
    void skipOrFail(unsigned long long bytes, unsigned long long end);

    // merged image
    void startMerged(unsigned& k, bool& withAlpha, bool check);
    void checkMergedData(unsigned k, unsigned compression);
    // What is wrong with the merged image's channel data against its header
    // (rows that do not decode from their byte counts, a zip stream that
    // fails or does not hold its rows), empty when nothing is; the reading
    // position is kept.
    QString mergedDataFault(unsigned compression);
    // The same for a zip stream of `expected` bytes in [start, end).
    QString zipStreamFault(unsigned long long start, unsigned long long end, std::uint64_t expected);
    // The planar merged rows into the full plane and/or a plane reduced by
    // factor (either may be null), one channel after the other.
    template <typename T> void Processing(PixelPlane* full, PixelPlane* reduced, unsigned factor, bool withAlpha);
    template <typename T> void readIndexed(PixelPlane* full, PixelPlane* reduced, unsigned factor,
                                           bool withAlpha);
    template <typename T> void decodeRow(T* row, unsigned n);
    // The rows of one layer channel.
    template <typename T> void Processing(DataStorage::DataChannel& channel, bool invert);
    template <typename T> bool readRleChannel(DataStorage::DataChannel& channel, bool invert, unsigned long long length);
    template <typename T> void writeImageRows(const PixelPlane& plane, const std::vector<DataStorage::Channel>& order,
                                              bool invert, bool matte, std::vector<unsigned>& counts,
                                              ProgressHelper& helper);
    template <typename T> unsigned long long writeChannelRows(const DataStorage::DataChannel& channel, bool invert,
                                                               std::vector<unsigned>& counts);
    void writeRowCounts(const std::vector<unsigned>& counts, unsigned entry);
    unsigned currentCompression = 0; // of the run of channel data being read or written

    // resources
    void walkResources(unsigned long long position, PContainerNode* root);
    void readResolutionInfo(unsigned long long size);
    void readThumbnailInfo(unsigned long long size);
    void readGuideLines(PContainerNode root, unsigned long long size);
    long long writeResourceHeader(unsigned short id, unsigned long long size);
    long long writePad(unsigned long long size);

    // descriptors
    void readDescriptor(PContainerNode& parent, unsigned long long end, unsigned depth);
    void readItem(const QByteArray& key, std::uint32_t type, PContainerNode& into, unsigned long long end,
                  unsigned depth);
    void readReference(unsigned long long end);
    void readEnum(PContainerNode& node, unsigned long long end);
    void readRawData(const QByteArray& name, PContainerNode& parent, unsigned long long end);
    QByteArray readIdField(unsigned long long end);
    QString readUnicodeString(unsigned long long end);
    void needBytes(unsigned long long n, unsigned long long end);
    unsigned long long descriptorEnd(unsigned long long end);
    unsigned int writeIdField(const QByteArray& name, bool terminated);

    // layers
    unsigned long long readLayerInfo(unsigned long long end);
    void readLayerBlock(unsigned long long end);
    std::size_t readLayerRecords(unsigned long long end);
    void readLayerData(std::size_t first, unsigned long long end);
    void readAdditionalLayerInfo(unsigned long long end);
    void sayBytesLeftInSection(unsigned long long at, unsigned long long end);
    void sayLengthPastSectionEnd(unsigned long long at, unsigned long long end);
    void readRecord(PSDLayerStruct& record, unsigned long long end);
    // What a record's section block ("lsct") held: whether there is one,
    // whether the signature before its blend key is there (a block of 4 or
    // 8 bytes holds no key), and the group's own blend key.
    struct GroupBlockRead {
        bool given = false;
        bool signed_ = true;
        std::optional<std::uint32_t> blendKey;
    };
    // The blocks of a record's extra data.
    GroupBlockRead readRecordBlocks(PSDLayerStruct& record, unsigned long long end);
    void sayUnknownBlendKey(const PSDLayerStruct& record, std::uint32_t key);
    void readBlendingRanges(PSDLayerStruct& record, unsigned long long length);
    void setCombination(Layer& layer, const PSDLayerStruct& record);
    static void setCommonFields(Layer& layer, const PSDLayerStruct& record);
    void setBlendChannels(Layer& layer, const DocumentData& doc, const PSDLayerStruct& record);
    void addActive(const PSDLayerStruct& record, unsigned layerId, ActiveLayers& active) const;
    unsigned long long writeRecordsAndData(ePSDCompression compression);
    std::uint64_t builtPixels = 0; // of the raster layers built so far
    bool droppedRecords = false;   // a layer block's records were left out for damage
    bool damagedChannels = false;  // a channel of a kept record was left out

    std::unique_ptr<BaseProgressEngine> progressEngine;
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
