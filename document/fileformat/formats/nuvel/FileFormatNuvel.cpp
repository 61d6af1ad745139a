/*
 * Loads and saves the layered document format through a QIODevice. Each load entry checks the
 * signature with CanLoadFile, then parses inside RunEntry, as a rule through an OpenedDocument
 * that places a block window behind the signature. ReadData, ReadPlane and ReadMetaInfo gather
 * their results in locals and assign them to the caller's objects near the end, so that a failed
 * read leaves those objects as they were. Saving takes two steps: FinalizeSaveOptions turns
 * documents into SnapshotStruct records inside the options, and Save checks these records against
 * the reader's limits before it writes the signature, the blocks and finally the table of tags.
 */
#include "document/fileformat/formats/nuvel/FileFormatNuvel.h"

#include "document/fileformat/CheckMonotone.h"
#include "document/fileformat/formats/SaveOptionsSettings.h"
#include "document/fileformat/formats/panels/SaveOptionsNuvel.h"
#include "document/fileformat/formats/nuvel/BlockFileStruct.h"
#include "document/fileformat/formats/nuvel/NuvelFileStruct.h"
#include "document/fileformat/formats/nuvel/NuvelLayers.h"

#include "colorstorage/ProfileRegistry.h"
#include "datastorage/PixelPlane.h"
#include "document/DocumentData.h"
#include "document/LayerCombiner.h"
#include "document/LayerGroup.h"
#include "document/RasterLayer.h"
#include "document/TextLayer.h"
#include "document/VectorLayer.h"
#include "document/LayerVisitor.h"
#include "document/fileformat/ReaderLimits.h"
#include "document/Selection.h"
#include "document/ArtisticLayer.h"
#include "document/MetaData.h"

#include <QCoreApplication>
#include <QIODevice>

#include <cmath>

#include <cstdlib>
#include <functional>
#include <memory>

namespace Nuvel {
namespace Document {
namespace FileFormat {

using namespace DataStorage;

namespace {

// The reading side of one call: the file structure over the device and the
// document window after the signature.
struct OpenedDocument {
    // Declared before window because window is built on a pointer to it: members are constructed
    // in this order and destroyed in reverse, so file outlives window.
    NuvelFileStruct file;
    std::unique_ptr<BlockFileStruct> window;
    explicit OpenedDocument(QIODevice* device) : file(device)
    {
        // The device may stand anywhere when an entry starts, for example after an earlier read,
        // so the position is set before the signature is taken.
        file.Seek(0);
        file.ReadSignature();
        const unsigned long long at = file.Position();
        const unsigned long long size = file.Size();
        // The sizes are unsigned, so a device that ends before the position would give a huge
        // window: 5 - 8 wraps to almost 2^64. The test makes it an empty window.
        window.reset(new BlockFileStruct(&file, at, size > at ? size - at : 0));
    }
};

// What the reader takes of a stored channel (BlockFileStruct's channel
// reader): sides at most MaxSide, pixels within the reader limits; the
// writer refuses a larger one before anything is written, with the
// reader's limit, naming what it is.
void checkStoredSize(const ISize& size, const char* width, const char* height, const char* pixels)
{
    // Sides are compared as unsigned. A negative side becomes at least 2147483648 and so fails the
    // same comparison, as long as MaxSide stays below that.
    const unsigned side = BlockFileStruct::MaxSide;
    if (unsigned(size.width) > side)
        throw FileFormatError::limitExceeded(width, unsigned(size.width), side);
    if (unsigned(size.height) > side)
        throw FileFormatError::limitExceeded(height, unsigned(size.height), side);
    ReaderLimits::current().checkPixels(unsigned(size.width), unsigned(size.height), pixels);
}

// Accepts offsets from -MaxOffset to MaxOffset, both ends included. The error reports the
// magnitude, so -70 and 70 read the same in the message.
void checkStoredOffset(const IPoint& at, const char* what)
{
    // Worked in 64 bits because the magnitude of a 32-bit -2147483648 does not fit into 32 bits.
    const long long limit = BlockFileStruct::MaxOffset;
    for (long long v : { (long long)at.x, (long long)at.y })
        if (v < -limit || v > limit)
            throw FileFormatError::limitExceeded(what, (unsigned long long)std::llabs(v), (unsigned long long)limit);
}

// Refuses, before anything is written, a layer the reader would refuse: a
// text layer whose raster no reader opens (the reader's own check, by the
// layer's name), channels beyond the reader's sides and pixels, offsets
// beyond its range; counts the layers (the root group is none).
void checkStoredLayer(const PNuvelLayerStruct& record, bool root, const ISize& state, unsigned long long& layers)
{
    // The counter belongs to the caller and is never reset here, so one counter passed for several
    // trees adds up the layers of all of them.
    if (!root)
        ++layers;
    if (record->tag == TAG_TEXT_LAYER && record->textData) {
        const unsigned long long pixels = record->textData->FirstRasterPixels();
        if (pixels > TextLayer::MaxRasterPixels)
            throw FileFormatError::textLayerTooLarge(record->name, pixels, TextLayer::MaxRasterPixels);
    }
    // Both offsets are checked even for a record without a plane or a mask.
    checkStoredOffset(record->offset, "layer offset");
    checkStoredOffset(record->maskOffset, "layer offset");
    if (record->plane)
        checkStoredSize(record->plane->size(), "layer raster width", "layer raster height", "layer raster");
    if (record->mask)
        checkStoredSize(record->mask->size(), "layer mask width", "layer mask height", "layer mask");
    if (record->tag == TAG_ARTISTIC_LAYER && record->artisticData) {
        const ArtisticLayer::sDataHolder& a = *record->artisticData;
        if (a.paintPlane)
            checkStoredSize(a.paintPlane->size(), "paint width", "paint height", "paint");
        // Each of these three channels may be null by itself, whether or not there is a paint
        // plane. They share the paint's wording in the error.
        for (const DataChannel* c : std::initializer_list<const DataChannel*> { a.paintHeight.get(), a.paintAux.get(), a.texture.get() })
            if (c)
                checkStoredSize(c->size(), "paint width", "paint height", "paint");
        // The reader renders the raster at the paint's size (the state's
        // without paint) within its allocation limit, four bytes a sample.
        const bool painted = a.paintPlane && a.paintPlane->width() > 0 && a.paintPlane->height() > 0;
        // A paint plane of 1000 by 500 asks for 2000000 bytes, whatever size the state has. A
        // missing plane, or one with an empty side, falls back to the state's size.
        const ISize raster = painted ? a.paintPlane->size() : state;
        ReaderLimits::current().checkAllocation(
            mulSaturated(mulSaturated(unsigned(raster.width), unsigned(raster.height)), 4u), "artistic layer raster");
    }
    // Descends through the whole tree with root false, so every record below the root is counted.
    // The children must not be null, since each is dereferenced at once.
    for (const PNuvelLayerStruct& child : record->children)
        checkStoredLayer(child, false, state, layers);
}

// Changes the sections in place. The callers therefore call ExclusiveData on their pointer first,
// so that metadata shared with another holder is not altered through it.
void setStandardValues(const shared_ptr<MetaData>& metadata, const ISize& size)
{
    shared_ptr<MetaDataSection>& std = metadata->rwGetSection("/STD");
    // The resolution the file stores, all three values or none: 72 per
    // inch without it.
    bool ok = false, okY = false, okUnit = false;
    const double x = std->GetValue("XResolution").toDouble(&ok);
    const double y = std->GetValue("YResolution").toDouble(&okY);
    const unsigned unit = std->GetValue("ResolutionUnit").toUInt(&okUnit);
    // One bad value discards all three: 300 by 300 with unit 0 becomes 72 by 72 with unit 2. A mix
    // of stored and default values would give a resolution nobody stored. The isfinite tests are
    // needed because infinity would pass the comparison with 0.
    if (!(ok && okY && okUnit && std::isfinite(x) && std::isfinite(y) && x > 0 && y > 0 && unit >= 1 && unit <= 3)) {
        std->SetValue("XResolution", 72.0);
        std->SetValue("YResolution", 72.0);
        std->SetValue("ResolutionUnit", 2);
    }
    // The size is written unconditionally, so a stored Width or Height never overrides the real
    // size of what was loaded.
    std->SetValue("Width", unsigned(size.width));
    std->SetValue("Height", unsigned(size.height));
    metadata->rwGetSection("/TMP/FileHints")->SetValue("FileFormat", QStringLiteral("Nuvel"));
}

unsigned short bitsOf(ChannelType type)
{
    // A positive type counts bytes, so 2 gives 16 bits. A negative one holds a power of two: -3
    // gives 1 << 2 = 4 bytes, which is 32 bits.
    return static_cast<unsigned short>(8 * (type < 0 ? (1 << (-type - 1)) : type));
}

} // namespace

namespace {

// Whether a tree holds a vector layer (no block of the file stores one).
class VectorLayersVisitor : public LayerVisitor {
public:
    // Once set, found stays set for the rest of the walk, so a visitor object serves for one tree
    // only.
    void VisitVectorLayer(const VectorLayer* layer) override { found = found || layer; }
    bool found = false;
};

} // namespace

// ---------------------------------------------------------------- save options

FileSaveOptionsNuvel::FileSaveOptionsNuvel(const FileFormatBase* format, ColorSpace cs, ChannelType type,
                                           BaseCapsFlags present, LostFeaturesFlags lost, bool withPanel)
    : FileSaveOptionsBase(format, present, lost), colorSpace(cs), bitsPerSample(bitsOf(type))
{
    // Runs before the panel is created, so that the options handed to the panel already hold the
    // remembered choices.
    LoadOptions();
    if (withPanel)
        panel = new SaveOptionsNuvel(this);
}

FileSaveOptionsNuvel::~FileSaveOptionsNuvel()
{
    // Destroying the options is enough to store the two choices, whether or not a save took place
    // with them.
    SaveOptions();
}

void FileSaveOptionsNuvel::LoadOptions()
{
    // These three are switched on at each load and are not remembered. Only the profile and the
    // EXIF choice come from the settings.
    SetUsedLayers(true);
    SetUsedNuvelSpecific(true);
    SetUsedAlpha(true);
    const std::unique_ptr<QSettings> settings = SaveOptionsSettings();
    if (!settings) {
        // Without the program's settings (a tool on the library) the
        // profile and the metadata are written too.
        SetUsedProfile(true);
        SetUsedExif(true);
        return;
    }
    SetUsedProfile(settings->value(QStringLiteral("FileOptions/Nuvel/UsedProfile"), true).toBool());
    SetUsedExif(settings->value(QStringLiteral("FileOptions/Nuvel/UsedExif"), true).toBool());
}

void FileSaveOptionsNuvel::SaveOptions()
{
    const std::unique_ptr<QSettings> settings = SaveOptionsSettings();
    if (!settings)
        return;
    // The masked flag is reduced to a bool, so that the stored value does not depend on which bit
    // the flag occupies.
    settings->setValue(QStringLiteral("FileOptions/Nuvel/UsedProfile"), bool(usedFeatures & bcProfile));
    settings->setValue(QStringLiteral("FileOptions/Nuvel/UsedExif"), bool(usedFeatures & bcExif));
}

// ---------------------------------------------------------------- format

void FileFormatNuvel::CollectFeatures(const snapshots_t& snapshots, const PixelPlane& plane, BaseCapsFlags& features,
                                      LostFeaturesFlags& lost) const
{
    // The base class fills both flag sets first. What follows only adds a bit to lost and never
    // clears one.
    FileFormatWithOptions<FileSaveOptionsNuvel>::CollectFeatures(snapshots, plane, features, lost);
    for (const SnapshotInfo& s : snapshots.snapshots) {
        // A snapshot without a document or a root has nothing to visit and contributes no flag.
        if (!s.document || !s.document->Root())
            continue;
        VectorLayersVisitor visitor;
        s.document->Root()->Accept(&visitor);
        // A single vector layer in any snapshot is enough, since all snapshots go into the same
        // file.
        if (visitor.found)
            lost |= lfLayerContent;
    }
}

// Opens the device if it is not yet readable and leaves it open, which the load entries rely on
// when they go on to read from it. A null device returns false without setting an error.
bool FileFormatNuvel::CanLoadFile(QIODevice* device) const
{
    if (!device)
        return false;
    if (!device->isOpen() || !device->isReadable()) {
        if (!device->open(QIODevice::ReadOnly)) {
            SetError(ErrorKind::Generic, QCoreApplication::translate("FileFormat", "Can not open file"));
            return false;
        }
    }
    device->seek(0);
    // peek leaves the position at 0. A device with fewer than 8 bytes returns a shorter array,
    // which compares unequal and ends as a bad format.
    if (device->peek(8) == QByteArray(reinterpret_cast<const char*>(NuvelFileStruct::Signature), 8))
        return true;
    SetError(ErrorKind::BadFileFormat, QCoreApplication::translate("FileFormat", "Bad File Format"));
    return false;
}

bool FileFormatNuvel::ReadData(QIODevice* device, snapshots_t& snapshots, ProgressData* progress) const
{
    if (!CanLoadFile(device))
        return false;
    // Set inside the entry and acted on after it, so that the first reader on the device is gone
    // before the base class starts its own load.
    bool compositeOnly = false;
    const bool read = RunEntry("LoadData", true, [&] {
        OpenedDocument doc(device);
        if (doc.window->HoldsCompositeOnly()) {
            compositeOnly = true;
            return true;
        }
        snapshots_t loaded;
        QStringList warnings;
        doc.window->ReadBlocks(loaded, progress, &warnings);
        // Only the current snapshot's document receives the standard values. This is a reference
        // into loaded, so the change made here travels with the list when it is handed over.
        shared_ptr<DocumentData>& current = loaded.snapshots[size_t(loaded.CurrentIndex())].document;
        shared_ptr<MetaData> metadata = current->GetMetaData();
        if (!metadata)
            metadata = shared_ptr<MetaData>(new MetaData());
        // The metadata may be shared with other snapshots or holders, so it is made this pointer's
        // own before it is written to.
        metadata.ExclusiveData();
        setStandardValues(metadata, current->Size());
        current->SetMetaData(metadata);
        // Handed over only now that the whole document was read.
        for (auto& s : loaded.snapshots)
            snapshots.snapshots.push_back(s);
        // The caller's list may already hold entries, so the index is moved behind them. With 2
        // entries before and 3 loaded whose current is 1, the size is 5 and the result is 5 - 3 +
        // 1 = 3. A negative index is passed on as -1.
        snapshots.current = loaded.current < 0
            ? -1
            : int(snapshots.snapshots.size() - loaded.snapshots.size()) + loaded.current;
        // A file without document metadata leaves the caller's pointer as it is.
        if (loaded.metadata)
            snapshots.metadata = loaded.metadata;
        // Warnings wait in a local list until this point, so a load that throws on the way reports
        // none of them.
        for (const QString& warning : warnings)
            AddLoadWarning(warning);
        return true;
    });
    // A plane alone becomes a one-layer document, as every flat format's.
    if (read && compositeOnly)
        return FileFormatBase::ReadData(device, snapshots, progress);
    return read;
}

bool FileFormatNuvel::ReadPlane(QIODevice* device, PixelPlane& plane, ProfilePtr& profile,
                                shared_ptr<MetaData>& metadata, QImage* thumbnail, ProgressData* progress) const
{
    if (!CanLoadFile(device))
        return false;
    return RunEntry("LoadPlane", true, [&] {
        OpenedDocument doc(device);
        PixelPlane read;
        ProfilePtr readProfile;
        shared_ptr<MetaData> readMeta;
        QStringList warnings;
        // The thumbnail pointer goes straight to the block reader, unlike the other results. It
        // may therefore already be filled when a later step fails.
        doc.window->ReadBlocks(read, readProfile, readMeta, thumbnail, progress, &warnings);
        // A composite without a profile gets the default one for the colour space of its own
        // colour channels, so the caller receives a profile that suits the pixels.
        if (!readProfile)
            readProfile = ManagerCMM_Profile()->GetDefault(read.channelSet(cfColor).colorSpace());
        if (!readMeta)
            readMeta = shared_ptr<MetaData>(new MetaData());
        readMeta.ExclusiveData();
        setStandardValues(readMeta, read.size());
        // Stands before the three assignments, so that if it throws, the caller's plane, profile
        // and metadata keep their old values.
        CheckMonotone(read);
        plane = read;
        profile = readProfile;
        metadata = readMeta;
        for (const QString& warning : warnings)
            AddLoadWarning(warning);
        return true;
    });
}

bool FileFormatNuvel::ReadMetaInfo(QIODevice* device, shared_ptr<MetaData>& metadata) const
{
    // The metadata must exist already, because the file's values are added to it. A null pointer
    // is refused before the device is touched.
    if (!metadata || !CanLoadFile(device))
        return false;
    return RunEntry("LoadMetaInfo", false, [&] {
        OpenedDocument doc(device);
        // The order matters: the table is read first, the index is read with its help, and the
        // position reached after both is the base that the entries are opened against. It must be
        // taken before a child or the tiles are opened.
        const BlockFileStruct::Table table = doc.window->ReadTable();
        const unsigned idx = doc.window->ReadCurrentIndex(table);
        const unsigned long long base = doc.window->Position();
        size_t count = 0;
        // The comparison counts as 0 or 1, so this adds up the entries with the snapshot tag.
        for (const auto& e : table)
            count += e.tag == TAG_SNAPSHOT;
        // The caller's sections stay; what the file holds is added to them
        // (on a copy, handed over only when everything was read).
        shared_ptr<MetaData> read = metadata;
        ImageInfoStruct info;
        if (count == 0) {
            // A plane alone (an earlier writer's file) holds no snapshot and
            // so no metadata of its own: the standard values of its
            // composite.
            if (!doc.window->GetImageInfo(info))
                throw NuvelDamagedFile();
        } else {
            const size_t current = idx;
            std::unique_ptr<TilesDump> dump = doc.window->OpenTilesDump(table, base);
            size_t n = 0;
            // The counter moves only on snapshot entries, because the tag is tested first. With
            // current 1, the first snapshot compares 0 and raises n to 1, and the second compares
            // 1 and is read. Other blocks in between do not disturb the count.
            for (const auto& e : table)
                if (e.tag == TAG_SNAPSHOT && n++ == current) {
                    ProfilePtr profile;
                    // The entry is opened once for the metadata and once more for the header, so
                    // the second read does not depend on where the first one stopped. The profile
                    // is needed for the call only and is dropped.
                    doc.window->OpenChild(e, base)->ReadSnapshot(*dump, profile, read);
                    // The document's size from the snapshot's header, as the
                    // other loads give it.
                    doc.window->OpenChild(e, base)->ReadSnapshotInfo(info);
                    break;
                }
        }
        // Until now the pointer may share its content with the caller's, so it is separated before
        // the standard values go in.
        read.ExclusiveData();
        setStandardValues(read, ISize(info.width, info.height));
        metadata = read;
        return true;
    });
}

bool FileFormatNuvel::ReadImageInfo(QIODevice* device, ImageInfoStruct& info) const
{
    if (!CanLoadFile(device))
        return false;
    return RunEntry("GetImageInfo", false, [&] {
        OpenedDocument doc(device);
        return doc.window->GetImageInfo(info);
    });
}

std::list<::Nuvel::Detail::SizeT<int>> FileFormatNuvel::ReadThumbnailSizes(QIODevice* device) const
{
    // The list is filled only after the sizes were read completely, so a failure returns it empty.
    std::list<::Nuvel::Detail::SizeT<int>> sizes;
    if (!CanLoadFile(device))
        return sizes;
    RunEntry("GetThumbnailSizes", false, [&] {
        {
            // The index itself is dropped. The inner scope ends this reader before the second one
            // is set up on the same device.
            OpenedDocument doc(device);
            doc.window->ReadCurrentIndex(doc.window->ReadTable());
        }
        NuvelFileStruct file(device);
        file.Seek(0);
        file.ReadSignature();
        // Steps over the current snapshot's index, the 16-bit word that Save writes behind the
        // signature. After the 8-byte signature the body thus starts at 10, where the window of
        // OpenedDocument starts at 8.
        file.ReadWord();
        const unsigned long long at = file.Position();
        const unsigned long long size = file.Size();
        BlockFileStruct body(&file, at, size > at ? size - at : 0);
        for (const ISize& s : body.GetSizesOfImages())
            sizes.push_back(s);
        return true;
    });
    return sizes;
}

bool FileFormatNuvel::ReadThumbnail(QIODevice* device, QImage& image, unsigned int size, ProgressData*) const
{
    if (!CanLoadFile(device))
        return false;
    return RunEntry("LoadThumbnail", false, [&] {
        OpenedDocument doc(device);
        // The limit keeps the conversion to int from turning negative: a request for 3000000000
        // becomes 2147483647.
        return doc.window->LoadThumbnail(&image, int(std::min(size, 0x7FFFFFFFu)));
    });
}

unsigned int FileFormatNuvel::MaxImageDimension() const { return BlockFileStruct::MaxSide; }

void FileFormatNuvel::FinalizeSaveOptions(SaveOptionsPtr& options, const PixelPlane& plane,
                                          const ProfilePtr& profile, const shared_ptr<MetaData>& metadata) const
{
    // A plane alone is written as a document of one layer holding it, so
    // that the file reads back as a document (with its profile) too.
    PlanePtr pixels(new PixelPlane(plane));
    // The document is a temporary carrier. It exists so that the plane can go through the same
    // path as a list of snapshots, the overload called at the end.
    shared_ptr<DocumentData> document(new DocumentData);
    document->SetChannelSet(plane.channelSet(cfAll));
    document->SetChannelType(plane.colorChannelType());
    document->SetSize(plane.size());
    // The caller's profile wins over the one attached to the plane.
    document->SetProfile(profile ? profile : plane.profile());
    document->SetMetaData(metadata ? metadata : shared_ptr<MetaData>(new MetaData));
    shared_ptr<RasterLayer> layer(new RasterLayer);
    layer->SetName(QCoreApplication::translate("Document", "Layer %1").arg(1));
    layer->SetPlane(pixels);
    // Takes the channel set from the document, so it has to follow the SetChannelSet call above.
    layer->SetBlendChannels(document->ChannelSet());
    layer->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner));
    // The add takes a pointer to the base type. Releasing the typed pointer leaves added as the
    // only one of the two that still holds the layer at that moment.
    shared_ptr<Layer> added = layer;
    layer.reset();
    const unsigned id = document->internalAddLayer(added, 0, 0, imBefore);
    document->rwActiveLayers().SetSingleActiveLayer(id);
    snapshots_t snapshots;
    snapshots.snapshots.push_back(SnapshotInfo{document, QString()});
    snapshots.current = -1;
    FinalizeSaveOptions(options, snapshots, plane);
}

void FileFormatNuvel::FinalizeSaveOptions(SaveOptionsPtr& options, const snapshots_t& snapshots,
                                          const PixelPlane& plane) const
{
    // Options of another type are left untouched, without an error.
    FileSaveOptionsNuvel* nuvel = dynamic_cast<FileSaveOptionsNuvel*>(options.get());
    if (!nuvel)
        return;
    for (const SnapshotInfo& info : snapshots.snapshots) {
        const shared_ptr<DocumentData>& doc = info.document;
        FileFormatBase::FinalizeSaveOptions(options, plane, doc->Profile(), doc->GetMetaData());
        // The visitor builds the tree of records while it walks the layers, so its Root is asked
        // for only after Accept. The document and its root must not be null here.
        NuvelLayerVisitor visitor(info.GetActiveLayers());
        doc->Root()->Accept(&visitor);
        SnapshotStruct s;
        s.rootLayer = visitor.Root();
        s.name = info.name;
        s.size = doc->Size();
        s.channelSet = doc->ChannelSet();
        s.channelType = doc->ChannelType();
        s.profile = doc->Profile();
        s.metadata = doc->GetMetaData();
        s.selections = doc->Selections();
        s.activeSelection = doc->ActiveSelection();
        // Records are appended to what the options already hold, so finalizing the same options
        // twice would store each snapshot twice.
        nuvel->snapshots.push_back(s);
    }
    // A negative index means the first snapshot. Without the limit, -1 would become 4294967295 as
    // an unsigned number.
    nuvel->currentSnapshot = unsigned(std::max(0, snapshots.CurrentIndex()));
    nuvel->documentMetadata = snapshots.metadata;
}

// Works in two phases: all limits are checked first, and only then does the first byte go to the
// device. A new check belongs in the first phase, since a refusal after the signature would leave
// a partly written file.
bool FileFormatNuvel::Save(const SaveOptionsPtr& options, ProgressData* progress) const
{
    return RunEntry("Save", true, [&] {
        // Options of another type or without a device end as a write error instead of a null
        // access.
        const FileSaveOptionsNuvel* o = dynamic_cast<const FileSaveOptionsNuvel*>(options.get());
        if (!o || !o->device)
            throw FileFormatError::writeError();
        // What a reader refuses is not written: the flat image is the
        // current state's picture, of its size.
        if (o->currentSnapshot < o->snapshots.size()) {
            const ISize state = ISize(o->snapshots[o->currentSnapshot].size.width,
                                      o->snapshots[o->currentSnapshot].size.height);
            // A current state of 800 by 600 with a flat image of 400 by 300 is refused, because
            // the two must show the same picture.
            if (state != o->plane.size())
                throw BlockFileStruct::CompositeSizeError(unsigned(state.width), unsigned(state.height),
                                                          o->plane.size());
        }
        // One counter runs through all snapshots: three states of 10 layers each count as 30.
        unsigned long long layers = 0;
        for (const SnapshotStruct& s : o->snapshots) {
            checkStoredSize(s.size, "document width", "document height", "document");
            if (s.rootLayer.get())
                checkStoredLayer(s.rootLayer, true, ISize(s.size.width, s.size.height), layers);
            // A null selection is skipped. One without a raster still has its offset checked.
            for (const shared_ptr<Selection>& selection : s.selections) {
                if (!selection)
                    continue;
                checkStoredOffset(selection->Offset(), "selection offset");
                if (const ChannelPtr& raster = selection->Raster())
                    checkStoredSize(raster->size(), "selection width", "selection height", "selection");
            }
        }
        // The reader takes at most MaxLayers layers of all states together.
        if (layers > BlockFileStruct::MaxLayers)
            throw FileFormatError::limitExceeded("layers", layers, BlockFileStruct::MaxLayers);
        NuvelFileStruct file(o->device);
        file.width = unsigned(o->plane.size().width);
        file.height = unsigned(o->plane.size().height);
        file.WriteSignature();
        file.WriteWord(static_cast<unsigned short>(o->currentSnapshot));
        // Pairs each tag with the value its writer returned, in the order of writing. The table at
        // the end is made from this list.
        std::vector<std::pair<unsigned, long long>> entries;
        if (o->thumbnail)
            entries.emplace_back(TAG_THUMBNAIL, file.WriteThumbnail(o->plane));
        entries.emplace_back(TAG_COMPOSITE, file.WritePixelPlane(o->plane));
        entries.emplace_back(TAG_META_INFO, file.WriteMetaData(o->documentMetadata, false));
        // A feature counts only when the picture has it and the user chose it. A chosen profile
        // that the picture lacks leaves its bit clear.
        const unsigned f = unsigned(o->presentFeatures) & unsigned(o->usedFeatures);
        for (const SnapshotStruct& s : o->snapshots) {
            // The metadata of other programs as the save chose it, also
            // where the picture's only one is a description in the first
            // directory of its file (which marks no EXIF).
            const bool exif = (f & bcExif) != 0 ||
                              ((unsigned(o->usedFeatures) & bcExif) != 0 && DescribedInFirstDirectory(s.metadata));
            entries.emplace_back(TAG_SNAPSHOT, file.WriteSnapshot(s, exif, (f & bcProfile) != 0));
        }
        // Asked only after the composite and every snapshot went through file, so the count covers
        // whatever tiles they left there. With none, the block is omitted.
        if (file.TileCount() > 0)
            entries.emplace_back(TAG_TILES, file.WriteTiles(o->codecType, progress));
        std::vector<std::pair<unsigned, long long>> written;
        // Blocks whose writer returned 0 or less get no entry in the table. The tiles entry is
        // kept whatever its value.
        for (const auto& e : entries)
            if (e.second > 0 || e.first == TAG_TILES)
                written.push_back(e);
        // Comes last because it needs the results of all the blocks before it.
        file.WriteTagsTable(written);
        return true;
    });
}

QStringList FileFormatNuvel::MetadataLeftOut(const shared_ptr<MetaData>& metadata) const
{
    // Missing metadata, or metadata without a root, gives an empty list: nothing is left out.
    QStringList out;
    if (!metadata || !metadata->Root())
        return out;
    // Every section but "TMP" and "STD", which the loaders make again (but
    // what the document keeps of "/TMP").
    std::function<void(const shared_ptr<MetaDataSection>&, const QByteArray&)> walk =
        [&](const shared_ptr<MetaDataSection>& section, const QByteArray& path) {
            if (!section)
                return;
            // The names are full paths: entry "c" in section "B" below "A" is listed as "/A/B/c".
            for (const MetaDataSection::Entry& e : section->Entries())
                if (!NuvelFileStruct::MetaDataValueStored(e.value))
                    out << QString::fromLatin1(path + "/" + e.name);
            // The walk calls itself here, which is why it is held in a std::function that the
            // lambda captures by reference.
            for (const auto& sub : section->Subsections())
                if (sub)
                    walk(sub, path + "/" + sub->Name());
        };
    // The two names are excluded only directly below the root. A deeper section of the same name
    // is walked like the others.
    for (const auto& section : metadata->Root()->Subsections())
        if (section && section->Name() != "TMP" && section->Name() != "STD")
            walk(section, "/" + section->Name());
    // Of "/TMP", what the document keeps of the file it was read from.
    if (const shared_ptr<MetaDataSection> kept = NuvelFileStruct::KeptFileSection(metadata))
        walk(kept, "/TMP");
    return out;
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
