#pragma once
// The writer of the layered document file (also the outermost reader object
// of a load): a little-endian BaseReadWrite over the output device with the
// NuvelZipPredCodec as its row codec, and the tile list that the tile dump
// is written from.
//
// File shape: the 8-byte signature "Nuvel\r\n\0", then nested containers.
// A container is its header, its child blocks back to back, and a block
// directory: one entry per child (u32 tag + u32 length, or, for lengths of
// 2^32 and more, u32 tag | 0x80000000 + u64 length), the CRC-32 of the entry
// bytes and the u32 directory length (entries + 4). Writing is forward only;
// every operation returns the number of bytes it wrote, which the caller
// adds into the length of the enclosing block.
//
// Tiles: channel blocks name tiles by their index in the tile list; a tile
// object shared by several channels gets one index (identity, not content).
// WriteTiles dumps the listed tiles once, after everything that refers to
// them.

#include "document/fileformat/BaseReadWrite.h"
#include "document/fileformat/formats/nuvel/NuvelCodecs.h"
#include "document/fileformat/formats/nuvel/NuvelLayers.h"
#include "document/fileformat/formats/nuvel/NuvelSnapshot.h"

#include "datastorage/TileDescriptor.h"
#include "document/MetaData.h"
#include "document/Scriptable.h"

#include <QString>

#include <map>
#include <utility>
#include <vector>

class QFont;
class QIODevice;

namespace Nuvel {
namespace DataStorage {
class ChannelSet;
class ColorExchange;
class DataChannel;
class PixelPlane;
class ProgressData;
} // namespace DataStorage
namespace Document {
class Selection;
namespace FileFormat {

class NuvelFileStruct : public BaseReadWrite {
public:
    static const unsigned char Signature[8];

    explicit NuvelFileStruct(QIODevice* device);
    ~NuvelFileStruct() override;

    long long WriteSignature();
    // True when the first 8 bytes are the signature (no exception).
    bool ReadSignature();

    // Primitives.
    long long WritePackedLong(unsigned int v);
    long long WritePackedLongLong(unsigned long long v);
    long long WriteText(const QString& text);
    long long WriteTextBlock(const QString& text);
    long long WriteByteArray(const QByteArray& bytes);
    long long WriteChannelSet(const DataStorage::ChannelSet& set);
    long long WriteTagsTable(const std::vector<std::pair<unsigned, long long>>& entries);

    // Channels, planes, selections and the tile dump.
    long long WriteDataChannel(const DataStorage::DataChannel& channel);
    long long WriteMonotoneDataChannel(const DataStorage::DataChannel& channel);
    long long WritePixelPlane(const DataStorage::PixelPlane& plane);
    long long WriteImage(const DataStorage::PixelPlane& plane) { return WritePixelPlane(plane); }
    long long WriteSelection(const shared_ptr<Selection>& selection);
    long long WriteTiles(eCodecType codec, DataStorage::ProgressData* progress);
    // The plane as one complete JPEG stream at the current position, through
    // the JPEG format and its save settings (no profile); throws with the
    // JPEG writer's message when it fails.
    long long WriteJpegImage(const DataStorage::PixelPlane& plane);

    // Colour and font records.
    long long WriteColor(const DataStorage::ColorExchange& colour);
    long long WriteFont(const QFont& font);

    // Metadata blocks.
    long long WriteMetaData(const shared_ptr<MetaData>& metadata, bool withExternal);
    long long WriteMetaDataSection(const shared_ptr<MetaDataSection>& section);
    // What a document keeps of "/TMP", the data of the file it was read
    // from: the values of that file's first directory, "/TMP/IFD0" (the
    // camera's make and model, the artist, the copyright, the description,
    // ...), which the other writers copy into theirs, so that a document
    // saved and reopened hands them what the photo did. Not its
    // sub-directories (the pictures of that file) nor its DateTime, which a
    // reading takes as the file's modification time (a document's is its
    // own). A "/TMP" section holding "IFD0", or none when there is nothing
    // to keep.
    static shared_ptr<MetaDataSection> KeptFileSection(const shared_ptr<MetaData>& metadata);
    // A value block; 0 (nothing written) for a value without a stored form.
    long long WriteMetaDataValue(const MetaDataSection::Entry& entry);
    // One value of a value block in the form of `code` (MetaValueCode);
    // lists of kMetaMixedList nest at most MaxListDepth deep.
    long long WriteMetaDataElement(int code, const QVariant& value, int depth);
    // Whether WriteMetaDataValue writes a value so that it reads back the
    // same: every type of the metadata's list (MetaValueType), lists of
    // them at any depth up to MaxListDepth, channels with tiles.
    static bool MetaDataValueStored(const QVariant& value);
    static constexpr int MaxListDepth = 32;

    // Layer blocks: the whole block of one record with its children.
    long long WriteLayer(PNuvelLayerStruct layer);
    long long WriteLayerHeader(PNuvelLayerStruct layer);
    long long WriteAdjustLayerHeader(PNuvelLayerStruct layer);
    long long WriteArtisticLayerHeader(PNuvelLayerStruct layer);
    long long WriteTextLayerHeader(PNuvelLayerStruct layer);
    long long WriteLayerCombiner(PNuvelLayerStruct layer);
    long long WriteLayerCombiner(const shared_ptr<LayerCombiner>& combiner);
    long long WriteLayerCombinerFilter(PNuvelLayerStruct layer);

    // Layer effects: the container of a layer's list, and one record per
    // kind (the emboss writer also serves Bevel and Scarf).
    long long WriteLayerEffects(std::vector<shared_ptr<LayerEffect>> effects);
    long long WriteEffectEmboss(const shared_ptr<LayerEffect>& effect);
    long long WriteEffectColorOverlay(const shared_ptr<LayerEffect>& effect);
    long long WriteEffectDropShadow(const shared_ptr<LayerEffect>& effect);
    long long WriteEffectInnerShadow(const shared_ptr<LayerEffect>& effect);
    long long WriteEffectSatin(const shared_ptr<LayerEffect>& effect);
    long long WriteEffectOuterGlow(const shared_ptr<LayerEffect>& effect);
    long long WriteEffectInnerGlow(const shared_ptr<LayerEffect>& effect);
    long long WriteEffectColorStroke(const shared_ptr<LayerEffect>& effect);
    long long WriteEffectPerspectiveShadow(const shared_ptr<LayerEffect>& effect);

    // Snapshot and document blocks: one snapshot container (exif goes to
    // the metadata writer, profile decides whether the profile block is
    // written), the JPEG thumbnail of a plane, the profile block.
    long long WriteSnapshot(const SnapshotStruct& snapshot, bool exif, bool profile);
    long long WriteThumbnail(const DataStorage::PixelPlane& plane);
    long long WriteProfile(const SmartPtr<CMM::cProfile>& profile);

    size_t TileCount() const { return m_tiles.size(); }

    unsigned width = 64;
    unsigned height = 64;
    double xResolution = 72.0;
    double yResolution = 72.0;

private:
    long long writeEffectHead(const LayerEffect& effect);
    int registerTile(const DataStorage::TilePtr& tile);

    std::map<const DataStorage::TileDescriptor*, int> m_registry;
    std::vector<DataStorage::TilePtr> m_tiles;
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
