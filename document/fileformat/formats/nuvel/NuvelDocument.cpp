// Snapshot and document blocks: the writer of a snapshot container, the
// thumbnail and the profile, and the readers that drive a whole load.

#include "document/fileformat/formats/nuvel/BlockFileStruct.h"
#include "document/fileformat/formats/nuvel/NuvelFileStruct.h"

#include "document/fileformat/FileProfile.h"
#include "document/fileformat/ReaderLimits.h"
#include "document/fileformat/formats/PlaneRows.h"
#include "document/fileformat/formats/jpeg/FileFormatJpeg.h"
#include "document/fileformat/formats/jpeg/JpegFileStruct.h"

#include "colorstorage/ProfileRegistry.h"
#include "colorstorage/QImageBridge.h"
#include "colorstorage/QImageExchange.h"
#include "datastorage/ChannelSet.h"
#include "datastorage/PixelPlane.h"
#include "datastorage/ProgressData.h"
#include "document/DocumentData.h"
#include "document/LayerQueries.h"
#include "document/MetaData.h"
#include "document/Selection.h"

#include <QBuffer>
#include <QCoreApplication>

#include <algorithm>

namespace Nuvel {
namespace Document {
namespace FileFormat {

using namespace DataStorage;

namespace {

// Thumbnails are stored at most this large on their longer side.
constexpr int StoredThumbnailSide = 256;
// A thumbnail block larger than this is not a thumbnail.
constexpr unsigned long long MaxThumbnailBytes = 64ull << 20;

template <unsigned Tag> const BlockFileStruct::TableElement* firstOf(const BlockFileStruct::Table& table)
{
    for (const auto& e : table)
        if (e.tag == Tag)
            return &e;
    return nullptr;
}

template <unsigned Tag> size_t countOf(const BlockFileStruct::Table& table)
{
    return size_t(std::count_if(table.begin(), table.end(), IfTag<Tag>()));
}

template <unsigned Tag> const BlockFileStruct::TableElement* nthOf(const BlockFileStruct::Table& table, size_t n)
{
    for (const auto& e : table)
        if (e.tag == Tag && n-- == 0)
            return &e;
    return nullptr;
}

SmartPtr<CMM::cProfile> defaultProfile(const ChannelSet& set)
{
    return ManagerCMM_Profile()->GetDefault(set.colorSpace());
}

int bitsOfType(int code)
{
    return 8 * (code < 0 ? (1 << (-code - 1)) : code);
}

// A state's size as every writer stores it: at least 1 a side (a document
// of no pixels cannot be saved), at most BlockFileStruct::MaxSide.
void checkStateSize(unsigned width, unsigned height)
{
    if (width == 0)
        throw FileFormatError(QCoreApplication::translate("FileFormat", "Image width is zero!"));
    if (height == 0)
        throw FileFormatError(QCoreApplication::translate("FileFormat", "Image height is zero!"));
    if (width > BlockFileStruct::MaxSide || height > BlockFileStruct::MaxSide)
        throw NuvelDamagedFile();
}

// A composite is of the channels of a document state (one whole colour
// space, with or without alpha), as every writer stores it: a plane of
// other channels (the palette index of Indexed without its palette) would
// reach the composing with channels it cannot show.
void checkCompositeChannels(const PixelPlane& plane)
{
    unsigned mask = 0;
    for (Channel c : plane.channelSet(cfAll))
        mask |= 1u << c;
    if (!BlockFileStruct::IsDocumentChannelMask(mask))
        throw NuvelDamagedFile();
}

} // namespace

// ---------------------------------------------------------------- writing

long long NuvelFileStruct::WriteSnapshot(const SnapshotStruct& s, bool exif, bool withProfile)
{
    const unsigned long long start = Position();
    WriteText(s.name);
    WriteLong(unsigned(s.size.width));
    WriteLong(unsigned(s.size.height));
    WriteChannelSet(s.channelSet);
    PutChar(static_cast<unsigned char>(s.channelType & 0xFF));
    WriteLong(s.activeSelection);
    std::vector<std::pair<unsigned, long long>> entries;
    const long long meta = WriteMetaData(s.metadata, exif);
    if (meta > 0)
        entries.emplace_back(TAG_SNAPSHOT_METADATA, meta);
    // The built-in profile of the colour space is what a reader gives a
    // snapshot without a profile block: it is not stored, so that a
    // document loaded without a profile and saved again keeps its size.
    if (withProfile && s.profile && s.profile != defaultProfile(s.channelSet))
        entries.emplace_back(TAG_PROFILE, WriteProfile(s.profile));
    entries.emplace_back(TAG_LAYER_GROUP, WriteLayer(s.rootLayer));
    for (const auto& selection : s.selections)
        entries.emplace_back(TAG_SELECTION, WriteSelection(selection));
    WriteTagsTable(entries);
    return static_cast<long long>(Position() - start);
}

long long NuvelFileStruct::WriteThumbnail(const PixelPlane& plane)
{
    QImage image;
    if (!ThumbnailToQImage(image, plane, StoredThumbnailSide) || image.isNull())
        throw FileFormatError::writeError();
    PixelPlane rgb;
    if (!QImage2DataStorage(rgb, image.convertToFormat(QImage::Format_ARGB32), false, true))
        throw FileFormatError::writeError();
    FileFormatBase::UniteWithWhite(rgb);
    // Fixed settings of its own: quality 100, 72 x 72 dots per inch, the
    // Adobe marker, nothing else, whatever the JPEG save settings say.
    const unsigned long long before = Position();
    PlaneRowReader rows(rgb, { chRed, chGreen, chBlue }, 1);
    Jpeg::WriteRgbThumbnail(Device(), rgb.width(), rgb.height(), 100, [&](int y) { return rows.row(y); });
    return static_cast<long long>(Position() - before);
}

long long NuvelFileStruct::WriteProfile(const SmartPtr<CMM::cProfile>& profile)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    if (!profile || !profile->Save(buffer))
        throw FileFormatError::writeError();
    const QByteArray bytes = buffer.data();
    WriteLong(unsigned(bytes.size()));
    const int n = WriteEncoded(reinterpret_cast<const unsigned char*>(bytes.constData()), unsigned(bytes.size()));
    return 4 + n;
}

// ---------------------------------------------------------------- reading

std::unique_ptr<TilesDump> BlockFileStruct::OpenTilesDump(const Table& table, unsigned long long base)
{
    if (const TableElement* e = firstOf<TAG_TILES>(table))
        return std::unique_ptr<TilesDump>(new TilesDump(OpenChild(*e, base).release(), true));
    if (const TableElement* e = firstOf<TAG_TILES_OLD>(table))
        return std::unique_ptr<TilesDump>(new TilesDump(OpenChild(*e, base).release(), false));
    return std::unique_ptr<TilesDump>(new TilesDump());
}

void BlockFileStruct::ReadBlocks(snapshots_t& out, ProgressData* progress, QStringList* warnings)
{
    const Table table = ReadTable();
    const size_t count = countOf<TAG_SNAPSHOT>(table);
    if (count == 0)
        throw NuvelDamagedFile();
    const unsigned idx = ReadCurrentIndex(table);
    const unsigned long long base = Position();
    if (progress)
        progress->startIsolation();
    struct IsolationEnd {
        ProgressData* p;
        ~IsolationEnd()
        {
            if (p)
                p->endIsolation();
        }
    } isolationEnd { progress };

    std::unique_ptr<TilesDump> dump = OpenTilesDump(table, base);
    QImage thumbnail;
    if (const TableElement* e = firstOf<TAG_THUMBNAIL>(table))
        OpenChild(*e, base)->ReadThumbnail(&thumbnail, 160);

    // Everything is read into a list of our own: the caller receives the
    // snapshots only when the whole document was read.
    snapshots_t loaded;
    QStringList profileWarnings;
    for (const auto& e : table) {
        if (e.tag == TAG_META_INFO) {
            shared_ptr<MetaData> metadata(new MetaData());
            OpenChild(e, base)->ReadMetaData(*dump, metadata);
            loaded.metadata = metadata;
        } else if (e.tag == TAG_SNAPSHOT) {
            if (progress)
                progress->setComplexity(1.0 / double(count));
            OpenChild(e, base)->ReadSnapshot(*dump, loaded, progress, &profileWarnings);
        }
    }
    loaded.current = int(idx);
    if (!thumbnail.isNull()) {
        const shared_ptr<DocumentData>& doc = loaded.CurrentState();
        if (doc)
            doc->UpdateThumbnail(ttLayer, 0, thumbnail, QString());
    }

    for (auto& s : loaded.snapshots)
        out.snapshots.push_back(s);
    out.current = loaded.current < 0 ? -1 : int(out.snapshots.size() - loaded.snapshots.size()) + loaded.current;
    if (loaded.metadata)
        out.metadata = loaded.metadata;
    if (warnings) {
        *warnings = dump->Warnings();
        for (const QString& w : profileWarnings)
            if (!warnings->contains(w))
                *warnings << w;
    }
}

void BlockFileStruct::ReadSnapshot(
    TilesDump& dump, snapshots_t& snapshots, ProgressData* progress, QStringList* warnings)
{
    const Table table = ReadTable();
    Seek(0);
    const QString name = ReadText();
    const unsigned width = ReadLong();
    const unsigned height = ReadLong();
    ChannelSet set;
    ReadDocumentChannelSet(set);
    const int type = static_cast<signed char>(GetChar());
    const unsigned activeSelection = ReadLong();
    const unsigned long long base = Position();
    checkStateSize(width, height);
    // A state's samples are of one of the typed kinds (the writer stores
    // nothing else; no layer could be composed of another).
    if (!isTypedChannelType(type))
        throw NuvelDamagedFile();
    // Layers are placed in planes of the state's size: every state, not
    // only the current one that the load's information gave, within the
    // pixel limit.
    ReaderLimits::current().checkPixels(width, height, "document size");

    shared_ptr<DocumentData> doc(new DocumentData());
    doc->SetChannelSet(set);
    doc->SetChannelType(type);
    doc->SetSize(ISize(int(width), int(height)));

    shared_ptr<MetaData> metadata(new MetaData());
    if (const TableElement* e = firstOf<TAG_SNAPSHOT_METADATA>(table))
        OpenChild(*e, base)->ReadMetaData(dump, metadata);
    doc->SetMetaData(metadata);

    SmartPtr<CMM::cProfile> profile;
    const TableElement* profileEntry = firstOf<TAG_PROFILE>(table);
    QString warning;
    if (!profileEntry || !OpenChild(*profileEntry, base)->ReadProfile(profile, &warning) || !profile)
        profile = defaultProfile(set);
    if (warnings && !warning.isEmpty())
        *warnings << warning;
    doc->SetProfile(profile);

    const TableElement* root = firstOf<TAG_LAYER_GROUP>(table);
    if (!root)
        throw NuvelDamagedFile();
    ActiveLayers active;
    OpenChild(*root, base)->ReadLayerGroup(dump, *doc, active, 0, progress);

    unsigned previous = 0;
    unsigned activeId = 0;
    for (const auto& e : table) {
        if (e.tag != TAG_SELECTION)
            continue;
        shared_ptr<Selection> selection(new Selection());
        OpenChild(e, base)->ReadSelection(dump, *selection);
        selection.ExclusiveData();
        selection->SetId(0);
        const unsigned id = doc->AddSelection(selection, previous, 1);
        if (id != 0 && id == activeSelection)
            activeId = id;
        previous = id;
    }
    doc->SetActiveSelection(activeId);

    SnapshotInfo info;
    info.document = doc;
    info.name = name;
    if (!active.layers.empty())
        info.SetActiveLayers(active);
    snapshots.snapshots.push_back(info);
}

void BlockFileStruct::ReadSnapshot(
    TilesDump& dump, SmartPtr<CMM::cProfile>& profile, shared_ptr<MetaData>& metadata, QStringList* warnings)
{
    const Table table = ReadTable();
    Seek(0);
    ReadText();
    ReadLong();
    ReadLong();
    ChannelSet set;
    ReadDocumentChannelSet(set);
    if (!isTypedChannelType(static_cast<signed char>(GetChar())))
        throw NuvelDamagedFile();
    ReadLong();
    const unsigned long long base = Position();
    if (const TableElement* e = firstOf<TAG_PROFILE>(table)) {
        QString warning;
        OpenChild(*e, base)->ReadProfile(profile, &warning);
        if (warnings && !warning.isEmpty())
            *warnings << warning;
    }
    // Added to what the metadata holds (a new object when there is none).
    if (const TableElement* e = firstOf<TAG_SNAPSHOT_METADATA>(table))
        OpenChild(*e, base)->ReadMetaData(dump, metadata);
}

void BlockFileStruct::ReadBlocks(PixelPlane& plane, SmartPtr<CMM::cProfile>& profile,
    shared_ptr<MetaData>& metadata, QImage* thumbnail, ProgressData* progress, QStringList* warnings)
{
    const Table table = ReadTable();
    const size_t count = countOf<TAG_SNAPSHOT>(table);
    const TableElement* composite = firstOf<TAG_COMPOSITE>(table);
    // A file of a plane alone holds the composite without any snapshot.
    if (!composite)
        throw NuvelDamagedFile();
    const size_t current = ReadCurrentIndex(table);
    const unsigned long long base = Position();
    std::unique_ptr<TilesDump> dump = OpenTilesDump(table, base);
    PixelPlane read;
    OpenChild(*composite, base)->ReadPixelPlane(*dump, read, progress);
    checkCompositeChannels(read);
    QImage image;
    if (thumbnail)
        if (const TableElement* e = firstOf<TAG_THUMBNAIL>(table))
            OpenChild(*e, base)->ReadThumbnail(&image, 160);
    SmartPtr<CMM::cProfile> readProfile;
    shared_ptr<MetaData> readMeta;
    if (count > 0)
        OpenChild(*nthOf<TAG_SNAPSHOT>(table, current), base)
            ->ReadSnapshot(*dump, readProfile, readMeta, warnings);

    plane = read;
    if (readProfile)
        profile = readProfile;
    if (readMeta)
        metadata = readMeta;
    if (thumbnail && !image.isNull())
        *thumbnail = image;
}

bool BlockFileStruct::HoldsCompositeOnly()
{
    const Table table = ReadTable();
    return countOf<TAG_SNAPSHOT>(table) == 0 && firstOf<TAG_COMPOSITE>(table) != nullptr;
}

bool BlockFileStruct::LoadThumbnail(QImage* image, int size)
{
    const Table table = ReadTable();
    const size_t current = ReadCurrentIndex(table);
    const unsigned long long base = Position();
    const TableElement* stored = firstOf<TAG_THUMBNAIL>(table);
    if (size <= StoredThumbnailSide && stored) {
        OpenChild(*stored, base)->ReadThumbnail(image, size);
        return true;
    }
    const size_t count = countOf<TAG_SNAPSHOT>(table);
    if (count == 0)
        return false;
    std::unique_ptr<TilesDump> dump = OpenTilesDump(table, base);
    SmartPtr<CMM::cProfile> profile;
    shared_ptr<MetaData> metadata;
    OpenChild(*nthOf<TAG_SNAPSHOT>(table, current), base)->ReadSnapshot(*dump, profile, metadata);
    const TableElement* composite = firstOf<TAG_COMPOSITE>(table);
    if (!composite)
        return false;
    PixelPlane plane;
    OpenChild(*composite, base)->ReadPixelPlane(*dump, plane, nullptr);
    checkCompositeChannels(plane);
    if (profile)
        plane.setProfile(profile);
    return ThumbnailToQImage(*image, plane, size);
}

bool BlockFileStruct::GetImageInfo(ImageInfoStruct& info)
{
    const Table table = ReadTable();
    const unsigned idx = ReadCurrentIndex(table);
    const unsigned long long base = Position();
    // The reader limits check this one's size.
    if (const TableElement* e = nthOf<TAG_SNAPSHOT>(table, idx))
        return OpenChild(*e, base)->ReadSnapshotInfo(info);
    // A plane alone: the composite's channel set and its first channel's
    // size and sample type.
    const TableElement* composite = firstOf<TAG_COMPOSITE>(table);
    if (!composite)
        return false;
    std::unique_ptr<BlockFileStruct> plane = OpenChild(*composite, base);
    plane->Seek(0);
    ChannelSet set;
    plane->ReadDocumentChannelSet(set);
    // Its first channel's header, which the writer stores only for a
    // channel of samples.
    const unsigned width = plane->ReadLong();
    const unsigned height = plane->ReadLong();
    if (width == 0 || height == 0 || width > MaxSide || height > MaxSide)
        throw NuvelDamagedFile();
    info.width = int(width);
    info.height = int(height);
    info.samplesPerPixel = set.count();
    info.colorModel = int(set.colorSpace());
    const int code = static_cast<signed char>(plane->GetChar());
    if (!isTypedChannelType(code))
        return false;
    // Every channel of samples is of that type, as the flat load requires
    // (the sizes are the flat load's to compare).
    const Table channels = plane->ReadTable();
    const unsigned long long channelsBase = plane->DataEnd() - plane->ChildBytes();
    for (const TableElement& e : channels) {
        if ((e.tag != TAG_CHANNEL && e.tag != TAG_CHANNEL_OLD) || e.length == 0)
            continue;
        std::unique_ptr<BlockFileStruct> channel = plane->OpenChild(e, channelsBase);
        if (!channel->Seek(8) || static_cast<signed char>(channel->GetChar()) != code)
            throw NuvelDamagedFile();
    }
    info.channelType = code;
    info.bitsPerSample = code > 32 ? 0 : bitsOfType(code);
    return true;
}

FileFormatError BlockFileStruct::CompositeSizeError(unsigned width, unsigned height, const ISize& flat)
{
    return FileFormatError(QCoreApplication::translate("FileFormat",
        "The document is %1 x %2 pixels, but its flat image is %3 x %4 pixels.")
                               .arg(width)
                               .arg(height)
                               .arg(flat.width)
                               .arg(flat.height));
}

unsigned BlockFileStruct::ReadCurrentIndex(const Table& table)
{
    Seek(0);
    const unsigned idx = ReadWord();
    const size_t count = countOf<TAG_SNAPSHOT>(table);
    if (count > 0 && idx >= count)
        throw NuvelDamagedFile();
    const unsigned long long base = Position();
    // The flat image is the current state's picture: a state whose size
    // differs from it (one bit of one stored side) would load as another
    // picture than the one the file shows, so every load refuses it alike.
    const TableElement* composite = firstOf<TAG_COMPOSITE>(table);
    if (count > 0 && composite) {
        std::unique_ptr<BlockFileStruct> state = OpenChild(*nthOf<TAG_SNAPSHOT>(table, idx), base);
        state->Seek(0);
        state->ReadText();
        const unsigned width = state->ReadLong();
        const unsigned height = state->ReadLong();
        checkStateSize(width, height);
        const ISize flat = OpenChild(*composite, base)->GetPixelPlaneSize();
        if (int(width) != flat.width || int(height) != flat.height)
            throw CompositeSizeError(width, height, flat);
        Seek(base);
    }
    return idx;
}

bool BlockFileStruct::ReadSnapshotInfo(ImageInfoStruct& info)
{
    Seek(0);
    ReadText();
    const unsigned width = ReadLong();
    const unsigned height = ReadLong();
    checkStateSize(width, height);
    info.width = int(width);
    info.height = int(height);
    ChannelSet set;
    ReadDocumentChannelSet(set);
    info.samplesPerPixel = set.count();
    info.colorModel = int(set.colorSpace());
    const int code = static_cast<signed char>(GetChar());
    info.channelType = code;
    // A state's samples are of the typed kinds only.
    if (!isTypedChannelType(code))
        return false;
    info.bitsPerSample = code > 32 ? 0 : bitsOfType(code);
    ReadLong();
    return true;
}

std::vector<ISize> BlockFileStruct::GetSizesOfImages()
{
    std::vector<ISize> sizes;
    const Table table = ReadTable();
    if (const TableElement* e = firstOf<TAG_COMPOSITE>(table)) {
        // The children start behind the u16 header.
        std::unique_ptr<BlockFileStruct> w = OpenChild(*e, DataEnd() - ChildBytes());
        w->Seek(0);
        w->ReadLong();
        const unsigned width = w->ReadLong();
        const unsigned height = w->ReadLong();
        if (width == 0 || height == 0 || width > MaxSide || height > MaxSide)
            throw NuvelDamagedFile();
        sizes.emplace_back(int(width), int(height));
    }
    if (const TableElement* e = firstOf<TAG_THUMBNAIL>(table)) {
        QImage image;
        OpenChild(*e, 0)->ReadThumbnail(&image, StoredThumbnailSide);
        sizes.emplace_back(image.width(), image.height());
    }
    return sizes;
}

void BlockFileStruct::ReadThumbnail(QImage* image, int size)
{
    const unsigned long long length = Size();
    if (length == 0 || length > MaxThumbnailBytes)
        throw NuvelDamagedFile();
    Seek(0);
    QByteArray bytes(int(length), '\0');
    if (ReadBuffer(reinterpret_cast<unsigned char*>(bytes.data()), (long long)length) != (long long)length)
        throw NuvelReadBeyond();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    FileFormatJpeg jpeg;
    // The writer stores at most StoredThumbnailSide a side, and never an
    // empty picture: nothing else is decoded.
    ImageInfoStruct info;
    if (!jpeg.GetImageInfo(&buffer, info) || info.width < 1 || info.height < 1 ||
        info.width > StoredThumbnailSide || info.height > StoredThumbnailSide)
        throw NuvelDamagedFile();
    buffer.seek(0);
    PixelPlane plane;
    ProfilePtr profile;
    shared_ptr<MetaData> metadata;
    QImage result;
    if (!jpeg.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr) || !ThumbnailToQImage(result, plane, size)
        || result.isNull())
        throw NuvelDamagedFile();
    *image = result;
}

bool BlockFileStruct::ReadProfile(SmartPtr<CMM::cProfile>& profile, QString* warning)
{
    // The warning comes from the one profile policy of the file framework,
    // from the bytes as read or the reason they were left out.
    const auto notUsed = [&](const QString& leftOut, const std::vector<unsigned char>* bytes) {
        if (warning) {
            ImageInfoStruct info;
            info.profileLeftOut = leftOut;
            if (bytes)
                info.iccProfiles.push_back(
                    QByteArray(reinterpret_cast<const char*>(bytes->data()), int(bytes->size())));
            ImageProfile(info, warning);
        }
        return false;
    };
    Seek(0);
    const unsigned n = ReadLong();
    if (n == 0)
        return notUsed(QCoreApplication::translate("FileFormat", "it holds no data"), nullptr);
    // A profile never decodes to more than the block can plausibly hold.
    if (n > (64u << 20))
        return notUsed(QCoreApplication::translate("FileFormat", "its compressed data is damaged"), nullptr);
    std::vector<unsigned char> bytes(n);
    if (ReadDecoded(bytes.data(), n) != int(n))
        return notUsed(QCoreApplication::translate("FileFormat", "its compressed data is damaged"), nullptr);
    SmartPtr<CMM::cProfile> loaded(new CMM::cProfile());
    // One that does not load, or breaks the rules for an image's profile
    // (a tag listed twice, a device link, a tag its colours need missing).
    if (!loaded->Load(bytes.data(), n) || CMM::ImageProfileFault(*loaded).kind != CMM::sImageProfileFault::None) {
        profile = SmartPtr<CMM::cProfile>();
        return notUsed(QString(), &bytes);
    }
    profile = loaded;
    return true;
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
