#pragma once
// The reader window over one block of a layered document file, and the
// tile dump that every channel of one load refers to.
//
// A window is [start, start + length) of its parent (the outer reader or
// another window); all windows share the device and its position, so a
// reader re-seeks (Seek(0), or by opening a window) after using another
// one. Every read of a window stays inside it: single values end in "Read
// beyond of file!", buffer and codec reads are cut at the window's end.
//
// Container readers: ReadTable() (the directory, CRC-checked, every entry
// inside the block's data area), then Seek(0), read the header, take
// Position() as the base, and open children with OpenChild(entry, base).
//
// What comes from a file is checked before it is used: window bounds,
// directory lengths and entry extents, packed integers (5 / 10 bytes at
// most), channel sizes (within the reader limits, tile counts within the
// block), tile indexes (within the dump, tiles shared only between channels
// of one sample size), the number of tile slots and decoded tile bytes of
// one load, and metadata nesting. Damage gives FileFormatError ("Damaged
// file!", "Read beyond of file!", "CRC error!", "Invalid block size!",
// "Read error!"); readers hand over a channel, plane, selection or metadata
// tree only when it was read whole.

#include "document/fileformat/BaseReadWrite.h"
#include "document/fileformat/FileFormatBase.h"
#include "document/fileformat/FileFormatError.h"
#include "document/fileformat/MetaDataNode.h"
#include "document/fileformat/formats/nuvel/NuvelLayers.h"
#include "document/fileformat/formats/nuvel/NuvelTags.h"

#include "base/Size.h"
#include "datastorage/DataChannel.h"
#include "document/Scriptable.h"

#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <vector>

namespace Nuvel {
namespace DataStorage {
class ChannelSet;
class ColorExchange;
class PixelPlane;
class ProgressData;
} // namespace DataStorage
namespace Document {
class DocumentData;
class Layer;
class LayerCombiner;
class LayerEffect;
class MetaData;
class Selection;
namespace FileFormat {

class TilesDump;

// The translated texts of the format's structural errors.
FileFormatError NuvelDamagedFile();      // "Damaged file!"
FileFormatError NuvelReadBeyond();       // "Read beyond of file!"
FileFormatError NuvelCrcError();         // "CRC error!"
FileFormatError NuvelInvalidBlockSize(); // "Invalid block size!"

class BlockFileStruct : protected BaseReadWrite {
public:
    struct TableElement {
        unsigned tag;
        unsigned long long offset; // from the end of the container's header
        unsigned long long length;
    };
    typedef std::vector<TableElement> Table;

    // Nesting of metadata sections a reader follows.
    static constexpr int MaxSectionDepth = 32;
    // Largest side of a channel read from a file.
    static constexpr unsigned MaxSide = 300000;
    // Nesting of layer groups and layers of one document a reader accepts.
    static constexpr int MaxLayerDepth = 100;
    static constexpr unsigned MaxLayers = 100000;
    // Layer and mask offsets lie within +-MaxOffset.
    static constexpr int MaxOffset = 1 << 30;

    BlockFileStruct(BaseReadWrite* parent, unsigned long long start, unsigned long long length);
    BlockFileStruct(BlockFileStruct* parent, unsigned long long start, unsigned long long length);
    ~BlockFileStruct() override;

    BaseReadWrite* stream() { return this; }
    unsigned long long Start() const { return m_start; }
    // The end of the children found by the last ReadTable.
    unsigned long long DataEnd() const { return m_dataEnd; }
    // The lengths of those children added.
    unsigned long long ChildBytes() const { return m_childBytes; }

    unsigned long long Size() override;
    unsigned long long Position() override;
    bool Seek(unsigned long long pos) override;
    unsigned char GetChar() override;
    unsigned short ReadWord() override;
    unsigned int ReadLong() override;
    unsigned long long ReadLongLong() override;
    float ReadFloat() override;
    double ReadDouble() override;
    long long ReadBuffer(unsigned char* buf, long long n) override;
    long long ReadBuffer(unsigned short* buf, long long n) override;
    long long ReadBuffer(uint24* buf, long long n) override;
    long long ReadBuffer(unsigned int* buf, long long n) override;
    long long ReadBuffer(unsigned long long* buf, long long n) override;
    long long ReadBuffer(float* buf, long long n) override;
    long long ReadBuffer(double* buf, long long n) override;

    using BaseReadWrite::GetCodec;
    using BaseReadWrite::isLittleEndian;
    using BaseReadWrite::Read;
    using BaseReadWrite::ReadDecoded;
    using BaseReadWrite::SetCodec;
    using BaseReadWrite::Skip;

    // Primitives.
    unsigned int ReadPackedLong();
    unsigned long long ReadPackedLongLong();
    QString ReadText();
    // Null when fewer units than announced could be decoded; an odd byte
    // count is damage.
    QString ReadTextBlock();
    QByteArray ReadByteArray();
    void ReadChannelSet(DataStorage::ChannelSet& set);
    // The channel set of a document state or of its composite: the colour
    // channels of one whole space of Gray, RGB, CMYK and Lab, with or
    // without alpha, as every writer stores it. Any other set (channels
    // that exist nowhere, several spaces, the palette index of Indexed,
    // which the file has no palette for) is "Damaged file!".
    void ReadDocumentChannelSet(DataStorage::ChannelSet& set);
    static bool IsDocumentChannelMask(unsigned mask);

    // The directory of this window; entries in directory order.
    Table ReadTable();
    // A window on a child: base + offset + length must lie in the data area
    // that the last ReadTable found, and the children fill it from base on
    // (the header before them was read whole): "Damaged file!" otherwise.
    std::unique_ptr<BlockFileStruct> OpenChild(const TableElement& entry, unsigned long long base);

    // Tile store and channel blocks.
    void ReadTiles(std::vector<long long>& offsets, bool hasCodecByte);
    void ReadTile(const std::vector<long long>& offsets, DataStorage::DataChannel::TileReadWrite& cursor,
        unsigned index);
    void ReadDataChannel(TilesDump& dump, DataStorage::DataChannel& out, DataStorage::ProgressData* progress);
    void ReadDataChannelOld(TilesDump& dump, DataStorage::DataChannel& out, DataStorage::ProgressData* progress);
    void ReadPixelPlane(TilesDump& dump, DataStorage::PixelPlane& out, DataStorage::ProgressData* progress);
    void ReadSelection(TilesDump& dump, Selection& selection);
    ISize GetPixelPlaneSize();

    // Colour and font records.
    bool ReadColor(DataStorage::ColorExchange& colour);
    QFont ReadFont();

    // Metadata blocks.
    bool ReadMetaData(TilesDump& dump, shared_ptr<MetaData>& metadata);
    bool ReadMetaDataSection(TilesDump& dump, PContainerNode parent, int depth = 1);
    bool ReadMetaDataValue(TilesDump& dump, PContainerNode parent);
    // One value of a value block in the form of `code` (MetaValueCode);
    // throws NuvelDamagedFile for an unknown code inside a list of
    // kMetaMixedList and for values no value holds.
    QVariant ReadMetaDataElement(TilesDump& dump, int code, int depth);

    // Layer blocks. Each reader is called on a window holding exactly one
    // layer block, inserts the layer under parentId (0: the root group) in
    // front of its first child and appends the new id to `active` when the
    // header says so. A group reads all layers below it.
    PNuvelLayerStruct ReadLayerHeader();
    PNuvelLayerStruct ReadAdjustLayerHeader();
    PNuvelLayerStruct ReadArtisticLayerHeader();
    PNuvelLayerStruct ReadTextLayerHeader();
    static void ApplyLayerHeader(Layer* layer, const PNuvelLayerStruct& header);
    // Refuses a text layer whose first raster (TextLayer's FirstRasterSize,
    // sides in whole tiles) would hold more than TextLayer::MaxRasterPixels
    // (the reader limits' pixels), with the limit's message; a side is not
    // bounded on its own. The text layer reader calls it before the raster
    // is allocated; the writer refuses what it refuses.
    static void CheckTextRaster(const TextLayer::sDataHolder& data);
    void ReadLayerGroup(TilesDump& dump, DocumentData& document, ActiveLayers& active, unsigned parentId,
        DataStorage::ProgressData* progress);
    void ReadRasterLayer(TilesDump& dump, DocumentData& document, ActiveLayers& active, unsigned parentId,
        DataStorage::ProgressData* progress);
    void ReadAdjustLayer(TilesDump& dump, DocumentData& document, ActiveLayers& active, unsigned parentId,
        DataStorage::ProgressData* progress);
    // Artistic and text layers rebuild their data holder and render their
    // raster from it (neither stores pixels).
    void ReadArtisticLayer(TilesDump& dump, DocumentData& document, ActiveLayers& active, unsigned parentId,
        DataStorage::ProgressData* progress);
    void ReadTextLayer(TilesDump& dump, DocumentData& document, ActiveLayers& active, unsigned parentId,
        DataStorage::ProgressData* progress);

    // Layer effects: the container (effects appended in directory order,
    // unknown tags skipped) and one reader per record kind.
    void ReadLayerEffects(std::vector<shared_ptr<LayerEffect>>& effects);
    shared_ptr<LayerEffect> ReadEffectEmboss();
    shared_ptr<LayerEffect> ReadEffectBevel();
    shared_ptr<LayerEffect> ReadEffectScarf();
    shared_ptr<LayerEffect> ReadEffectColorOverlay();
    shared_ptr<LayerEffect> ReadEffectDropShadow();
    shared_ptr<LayerEffect> ReadEffectInnerShadow();
    shared_ptr<LayerEffect> ReadEffectSatin();
    shared_ptr<LayerEffect> ReadEffectOuterGlow();
    shared_ptr<LayerEffect> ReadEffectInnerGlow();
    shared_ptr<LayerEffect> ReadEffectColorStroke();
    shared_ptr<LayerEffect> ReadEffectPerspectiveShadow();
    // Document and snapshot blocks. On the document window (after the
    // signature): the whole layered load (snapshots appended only when every
    // one was read), the flat load (composite, current snapshot's profile and
    // metadata, optional thumbnail), a thumbnail for a browser, the current
    // snapshot's information, the sizes of the embedded images.
    // `warnings` (when given) receives what the layered load left out.
    void ReadBlocks(snapshots_t& snapshots, DataStorage::ProgressData* progress, QStringList* warnings = nullptr);
    // The flat load's `warnings` (when given) receives the warning on a
    // damaged profile of the current snapshot.
    void ReadBlocks(DataStorage::PixelPlane& plane, SmartPtr<CMM::cProfile>& profile,
        shared_ptr<MetaData>& metadata, QImage* thumbnail, DataStorage::ProgressData* progress,
        QStringList* warnings = nullptr);
    bool LoadThumbnail(QImage* image, int size);
    // True for a document body holding a composite and no snapshot (what
    // an earlier writer made of a plane alone).
    bool HoldsCompositeOnly();
    bool GetImageInfo(ImageInfoStruct& info);
    // On the document window: the u16 index of the current snapshot among
    // the table's snapshots. The writer stores one of them, so an index
    // beyond them is refused ("Damaged file!") by every load alike; a body
    // of a composite alone has no snapshot to name and is not checked.
    // The current snapshot's size is that of the composite (when there is
    // one): a document that differs is refused with this error.
    unsigned ReadCurrentIndex(const Table& table);
    static FileFormatError CompositeSizeError(unsigned width, unsigned height, const ISize& flat);
    // On a window that starts after the document's u16 header.
    std::vector<ISize> GetSizesOfImages();
    // On a snapshot window. The second form reads the profile and adds the
    // snapshot's metadata to `metadata` (a new object when it is null).
    // `warnings` (when given) receives the warning on a profile block that
    // cannot be read (the snapshot then has the default profile).
    void ReadSnapshot(TilesDump& dump, snapshots_t& snapshots, DataStorage::ProgressData* progress,
        QStringList* warnings = nullptr);
    void ReadSnapshot(TilesDump& dump, SmartPtr<CMM::cProfile>& profile, shared_ptr<MetaData>& metadata,
        QStringList* warnings = nullptr);
    bool ReadSnapshotInfo(ImageInfoStruct& info);
    // On a thumbnail window: the JPEG rendered to at most size pixels.
    void ReadThumbnail(QImage* image, int size);
    // On a profile window: true when a profile was loaded. Otherwise
    // `warning` (when given) receives the load warning of an embedded
    // profile that was not used, with the reason (ImageProfile's).
    bool ReadProfile(SmartPtr<CMM::cProfile>& profile, QString* warning = nullptr);
    // The tile dump of a document window (empty without one).
    std::unique_ptr<TilesDump> OpenTilesDump(const Table& table, unsigned long long base);

    // Takes a new combiner and reads the mode and the opacity into it.
    shared_ptr<LayerCombiner> ReadLayerCombiner(LayerCombiner* combiner);

private:
    void open(BaseReadWrite* parent, unsigned long long start, unsigned long long length);
    void need(unsigned long long bytes);
    unsigned long long remaining();
    template <typename T> long long boundedRead(T* buf, long long n);
    void readChannelBody(TilesDump& dump, DataStorage::DataChannel& out, DataStorage::ProgressData* progress,
        bool old);
    void readUniformValue(int type, void* value);
    // nextId: the id the next layer gets (null: the document's smallest
    // free id, which costs a walk of the whole tree per layer).
    void readLayerGroup(TilesDump& dump, DocumentData& document, ActiveLayers& active, unsigned parentId,
        DataStorage::ProgressData* progress, int depth, unsigned* nextId);
    void readRasterLayer(TilesDump& dump, DocumentData& document, ActiveLayers& active, unsigned parentId,
        DataStorage::ProgressData* progress, unsigned* nextId);
    void readAdjustLayer(TilesDump& dump, DocumentData& document, ActiveLayers& active, unsigned parentId,
        unsigned* nextId);
    void readArtisticLayer(TilesDump& dump, DocumentData& document, ActiveLayers& active, unsigned parentId,
        DataStorage::ProgressData* progress, unsigned* nextId);
    void readTextLayer(TilesDump& dump, DocumentData& document, ActiveLayers& active, unsigned parentId,
        unsigned* nextId);
    bool readMask(TilesDump& dump, const Table& table, unsigned long long base, bool oldEncoding, Layer& layer);
    void readEffectsOf(TilesDump& dump, const Table& table, unsigned long long base, Layer& layer);
    void readEffectHead(LayerEffect& effect, LayerCombiner* combiner);
    shared_ptr<LayerEffect> readEmbossFamily(LayerEffect* effect);

    BaseReadWrite* m_parent = nullptr;
    unsigned long long m_start = 0;
    unsigned long long m_length = 0;
    unsigned long long m_dataEnd = 0; // end of the children, from the last ReadTable
    unsigned long long m_childBytes = 0; // the children's lengths added, from the last ReadTable
};

// Access to the tile dump of one load. Each tile is decoded at most once;
// every channel that names its index shares the decoded tile. The reader
// window is shared by copies; the cache and offsets are copied. Also keeps
// the load's budgets: tile slots of all channels read, bytes of decoded
// tiles (shared by copies).
class TilesDump {
public:
    TilesDump();
    // Takes the window (may be null: no dump) and reads the offsets.
    TilesDump(BlockFileStruct* window, bool hasCodecByte);

    // Makes tile k of the channel the dump's tile `index`.
    void ReadTile(DataStorage::DataChannel& channel, int k, unsigned index);
    size_t Count() const { return m_offsets.size(); }
    // Charges a new channel of `tiles` tile slots to the load ("Damaged
    // file!" beyond the budget).
    void ChargeTiles(unsigned long long tiles);
    // Charges one layer to the load ("Damaged file!" beyond
    // BlockFileStruct::MaxLayers).
    void ChargeLayer();
    // What the load left out of the file (translated lines, shared by
    // copies): a layer's adjustment of a kind that is not read.
    void Warn(const QString& text);
    const QStringList& Warnings() const { return m_budget->warnings; }

private:
    struct Budget {
        unsigned long long tileSlots = 0;
        unsigned long long decodedBytes = 0;
        unsigned layers = 0;
        QStringList warnings;
    };
    std::shared_ptr<BlockFileStruct> m_reader;
    std::vector<long long> m_offsets;
    std::map<unsigned, DataStorage::DataChannel::ptr_t> m_cache;
    std::shared_ptr<Budget> m_budget;
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
