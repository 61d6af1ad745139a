/*
 * Writes the building blocks of the layered document file: numbers and texts, channels, planes,
 * selections, colours, fonts, metadata and the tiles with the samples. A block writes its parts in
 * order and gets each one's byte count back; the containers collect these counts and close with
 * WriteTagsTable, so a wrong count damages the table of the block around it. Channels hold no
 * samples of their own: registerTile gives each tile an index, and the channel stores the indices.
 * WriteTiles later puts out the registered tiles in that order, so it has to run after everything
 * that may write a channel, metadata included.
 */
#include "document/fileformat/formats/nuvel/NuvelFileStruct.h"

#include "document/fileformat/FileFormatError.h"
#include "document/fileformat/MetaDataNode.h"
#include "document/fileformat/ProgressHelper.h"
#include "document/fileformat/formats/nuvel/NuvelMetaTypes.h"
#include "document/fileformat/formats/jpeg/FileFormatJpeg.h"
#include "document/fileformat/formats/nuvel/NuvelTags.h"

#include "colorstorage/ColorExchange.h"
#include "colorstorage/ProfileRegistry.h"
#include "datastorage/ChannelSet.h"
#include "datastorage/DataChannel.h"
#include "datastorage/PixelPlane.h"
#include "document/Selection.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QBuffer>
#include <QIODevice>

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <cstring>
#include <exception>
#include <memory>
#include <thread>

namespace Nuvel {
namespace Document {
namespace FileFormat {

using namespace DataStorage;

// A transfer that rewrites line ends changes the bytes 0x0D 0x0A, and ReadSignature then rejects
// the file.
const unsigned char NuvelFileStruct::Signature[8] = { 'N', 'u', 'v', 'e', 'l', 0x0D, 0x0A, 0x00 };

// The static makes the registration happen once, on the first call, and later calls return the
// same id. elementCode compares a value's type with it to recognise a channel.
int DataChannelMetaType()
{
    static const int id = qRegisterMetaType<DataChannel::shared_ptr_t>("Nuvel::DataStorage::DataChannel::shared_ptr_t");
    return id;
}

namespace {

// Keeps a tile resident and unchanged while it is encoded.
class TileLocker {
public:
    // The lock lasts as long as this object, also when encoding throws. Copying is ruled out
    // because a copy would unlock the tile a second time.
    explicit TileLocker(const TilePtr& tile) : m_tile(tile) { m_tile->lock(TileDescriptor::ReadLock); }
    ~TileLocker() { m_tile->unlock(TileDescriptor::ReadLock); }
    TileLocker(const TileLocker&) = delete;
    TileLocker& operator=(const TileLocker&) = delete;

private:
    TilePtr m_tile;
};

// Sets bit i for channel i, so a set of channels 0, 1 and 2 gives 7. Channel numbers have to stay
// below 32 to fit the mask.
unsigned channelMask(const ChannelSet& set)
{
    unsigned mask = 0;
    for (int i = 0; i < kChannelCount; ++i)
        if (set.has(i))
            mask |= 1u << i;
    return mask;
}

} // namespace

NuvelFileStruct::NuvelFileStruct(QIODevice* device) : BaseReadWrite(device, 0x4949)
{
    Seek(0);
    // The codec is tied to this very stream through the pointer it is given.
    SetCodec(std::make_shared<Codecs::NuvelZipPredCodec>(this));
}

NuvelFileStruct::~NuvelFileStruct()
{
    m_tiles.clear();
    m_registry.clear();
}

long long NuvelFileStruct::WriteSignature() { return WriteBuffer(Signature, 8); }

// Rewinds to the start by itself, and a match leaves the position just behind the signature. A
// failed seek or a file shorter than 8 bytes gives false, the same answer as wrong bytes.
bool NuvelFileStruct::ReadSignature()
{
    if (!Seek(0))
        return false;
    unsigned char bytes[8];
    if (ReadBuffer(bytes, 8) != 8)
        return false;
    return std::memcmp(bytes, Signature, 8) == 0;
}

// ---------------------------------------------------------------- primitives

long long NuvelFileStruct::WritePackedLong(unsigned int v) { return WritePackedLongLong(v); }

// Stores seven bits per byte, lowest group first, with the top bit set on each byte but the last.
// For 300 the low seven bits are 44, giving 0xAC, and the rest is 2, giving 0x02. Values up to
// 127, zero included, take one byte; 64 bits need at most ten, which is the size of the buffer.
long long NuvelFileStruct::WritePackedLongLong(unsigned long long v)
{
    unsigned char bytes[10];
    int n = 0;
    while (v > 127) {
        bytes[n++] = static_cast<unsigned char>((v & 0x7F) | 0x80);
        v >>= 7;
    }
    bytes[n++] = static_cast<unsigned char>(v);
    return WriteBuffer(bytes, n);
}

// Puts out the UTF-16 units and a closing zero unit, so an empty text is just that zero. A text
// with a zero unit inside cannot be told from a shorter one in this form, which is why elementCode
// chooses another form for it.
long long NuvelFileStruct::WriteText(const QString& text)
{
    const long long units = text.size();
    long long n = 0;
    if (units > 0)
        n += WriteBuffer(reinterpret_cast<const unsigned short*>(text.utf16()), units);
    n += WriteWord(0);
    return n;
}

long long NuvelFileStruct::WriteTextBlock(const QString& text)
{
    const long long units = text.size();
    // The largest count let through, 0x7FFFFFFF, doubles to 0xFFFFFFFE and still fits the 32-bit
    // length.
    if (units > 0x7FFFFFFF)
        throw FileFormatError::writeError();
    // The length is that of the plain text in bytes, not of the encoded data behind it: "abc"
    // stores 6.
    long long n = WriteLong(static_cast<unsigned>(units * 2));
    if (units > 0)
        n += WriteEncoded(reinterpret_cast<const unsigned short*>(text.utf16()), static_cast<unsigned>(units));
    return n;
}

// The byte counterpart of WriteText: the bytes and one closing zero, which the returned count
// includes.
long long NuvelFileStruct::WriteByteArray(const QByteArray& bytes)
{
    long long n = 0;
    if (!bytes.isEmpty())
        n += WriteBuffer(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size());
    PutChar(0);
    return n + 1;
}

long long NuvelFileStruct::WriteChannelSet(const ChannelSet& set) { return WriteLong(channelMask(set)); }

// Closes a container with one entry per record, a CRC-32 over the entries and a last field with
// the size of both. As that field comes last, the table can be found from the end of its block.
// Two short entries take 16 bytes, the size field says 20, and the function returns 24.
long long NuvelFileStruct::WriteTagsTable(const std::vector<std::pair<unsigned, long long>>& entries)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    long long count = 0;
    for (const auto& e : entries) {
        // The entry is put together by hand, lowest byte first, so that the checksum covers
        // exactly the bytes that reach the file.
        unsigned char bytes[12];
        int size;
        const unsigned long long length = static_cast<unsigned long long>(e.second);
        // A length below 4 GiB makes an 8-byte entry. A longer one needs 64 bits and makes a
        // 12-byte entry.
        if (length < (1ull << 32)) {
            const unsigned tag = e.first & 0xFFFFFF;
            const unsigned len = static_cast<unsigned>(length);
            for (int i = 0; i < 4; ++i) {
                bytes[i] = static_cast<unsigned char>(tag >> (8 * i));
                bytes[4 + i] = static_cast<unsigned char>(len >> (8 * i));
            }
            size = 8;
        } else {
            // The top bit of the tag marks the long form, telling where the next entry starts.
            // Tags are cut to 24 bits so that they cannot set it themselves.
            const unsigned tag = (e.first & 0xFFFFFF) | 0x80000000u;
            for (int i = 0; i < 4; ++i)
                bytes[i] = static_cast<unsigned char>(tag >> (8 * i));
            for (int i = 0; i < 8; ++i)
                bytes[4 + i] = static_cast<unsigned char>(length >> (8 * i));
            size = 12;
        }
        crc = crc32(crc, bytes, static_cast<uInt>(size));
        count += WriteBuffer(bytes, size);
    }
    // The count by now takes in the checksum but not the size field, which is added only to the
    // returned value.
    count += WriteLong(entries.empty() ? 0u : static_cast<unsigned>(crc));
    WriteLong(static_cast<unsigned>(count));
    return count + 4;
}

// ---------------------------------------------------------------- channels and tiles

int NuvelFileStruct::registerTile(const TilePtr& tile)
{
    // Tiles are told apart by address, so one shared by several channels is stored once:
    // registering A, B, A gives 0, 1, 0.
    const auto it = m_registry.find(tile.get());
    if (it != m_registry.end())
        return it->second;
    const int index = int(m_tiles.size());
    m_registry.emplace(tile.get(), index);
    // The list keeps the tile alive. Without that reference its address could be reused for
    // another tile, and the registry would return the wrong index. The index is also the tile's
    // place in the output of WriteTiles.
    m_tiles.push_back(tile);
    return index;
}

// Writes the size, the type, a form byte and one packed tile index per tile. The samples follow
// later through WriteTiles. A channel without tiles writes nothing and returns 0, which callers
// must take as no channel.
long long NuvelFileStruct::WriteDataChannel(const DataChannel& channel)
{
    const int n = channel.tileCount();
    if (n <= 0)
        return 0;
    // Opaque sample types have no stored form: refuse rather than write a
    // channel that cannot be read back.
    if (!isTypedChannelType(channel.type()))
        throw FileFormatError::writeError();
    long long bytes = WriteLong(unsigned(channel.width()));
    bytes += WriteLong(unsigned(channel.height()));
    PutChar(static_cast<unsigned char>(static_cast<signed char>(channel.type())));
    // The form byte: 0 means that tile indices follow. WriteMonotoneDataChannel puts 0x4D in the
    // same place to say that a single value follows.
    PutChar(0);
    bytes += 2;
    for (int i = 0; i < n; ++i) {
        TilePtr tile;
        // The channel's tiles are locked just for the call that fetches one. The TilePtr then
        // holds the tile, so registering and writing need no lock.
        channel.lockTiles();
        try {
            tile = channel.coalesced(i);
        } catch (...) {
            // Releases the lock before passing the error on, as the channel would otherwise stay
            // locked after a failed save.
            channel.unlockTiles();
            throw;
        }
        channel.unlockTiles();
        bytes += WritePackedLong(unsigned(registerTile(tile)));
    }
    return bytes;
}

// Stores a channel of one value without registering any tile. It reads the first tile alone, so
// the caller must have made sure that the channel is uniform, as WritePixelPlane does. An 8-bit
// channel takes 4 + 4 + 2 + 1 = 11 bytes, whatever its size.
long long NuvelFileStruct::WriteMonotoneDataChannel(const DataChannel& channel)
{
    if (channel.tileCount() <= 0)
        return 0;
    if (!isTypedChannelType(channel.type()))
        throw FileFormatError::writeError();
    long long bytes = WriteLong(unsigned(channel.width()));
    bytes += WriteLong(unsigned(channel.height()));
    PutChar(static_cast<unsigned char>(static_cast<signed char>(channel.type())));
    PutChar(0x4D);
    bytes += 2;
    // Eight bytes hold the widest sample, a double. The memcpy calls below avoid reading the byte
    // buffer through a pointer of another type.
    unsigned char value[8] = {};
    channel.getTileMonotoneValue(0, value);
    switch (channel.type()) {
    case ChannelType_u8: PutChar(value[0]); bytes += 1; break;
    case ChannelType_u16: { unsigned short v; std::memcpy(&v, value, 2); bytes += WriteWord(v); break; }
    case ChannelType_float: { float v; std::memcpy(&v, value, 4); bytes += WriteFloat(v); break; }
    case ChannelType_double: { double v; std::memcpy(&v, value, 8); bytes += WriteDouble(v); break; }
    default: break;
    }
    return bytes;
}

long long NuvelFileStruct::WritePixelPlane(const PixelPlane& plane)
{
    const ChannelSet set = plane.channelSet(cfAll);
    if (plane.count() == 0 || set.isEmpty())
        return 0;
    long long bytes = WriteLong(channelMask(set));
    std::vector<std::pair<unsigned, long long>> entries;
    for (Channel id : set) {
        const DataChannel* channel = plane.channelReadOnly(id);
        long long length = 0;
        if (channel) {
            if (channel->isMonotone(nullptr))
                length = WriteMonotoneDataChannel(*channel);
            else
                length = WriteDataChannel(*channel);
        }
        // An entry is added even for a length of 0, unlike in the other containers. The entries
        // carry no channel number, so leaving one out would shift those behind it against the
        // channels of the mask.
        entries.emplace_back(TAG_CHANNEL, length);
        bytes += length;
    }
    return bytes + WriteTagsTable(entries);
}

long long NuvelFileStruct::WriteSelection(const shared_ptr<Selection>& selection)
{
    if (!selection)
        return 0;
    // The bounds first: computing them clears the flags that say they are
    // missing, so the flags written do not depend on whether the bounds
    // were asked for before (two saves give the same bytes).
    const IRect bounds = selection->OpacityBounds();
    long long bytes = WriteText(selection->Name());
    bytes += WriteLong(selection->Flags());
    // Offsets and bounds can be negative and are stored as their 32-bit pattern.
    bytes += WriteLong(static_cast<unsigned>(selection->Offset().x));
    bytes += WriteLong(static_cast<unsigned>(selection->Offset().y));
    bytes += WriteLong(static_cast<unsigned>(bounds.left));
    bytes += WriteLong(static_cast<unsigned>(bounds.top));
    bytes += WriteLong(static_cast<unsigned>(bounds.right));
    bytes += WriteLong(static_cast<unsigned>(bounds.bottom));
    std::vector<std::pair<unsigned, long long>> entries;
    // A selection without a raster still gets a table, an empty one, so its block ends the same
    // way as any other.
    if (selection->Raster()) {
        const long long length = WriteDataChannel(*selection->Raster());
        if (length != 0)
            entries.emplace_back(TAG_CHANNEL, length);
        bytes += length;
    }
    return bytes + WriteTagsTable(entries);
}

namespace {

// One tile of the dump as it will be written: its uniform value, or its
// encoded samples.
struct EncodedTile {
    // Decides which of the other fields counts: when set, the first sampleSize bytes of value hold
    // the sample and data stays empty; otherwise data holds the encoded samples.
    bool uniform = false;
    int sampleSize = 0;
    unsigned char value[8] = {};
    QByteArray data;
};

// Encodes tiles into memory with its own codec (one per worker thread).
class TileEncoder {
public:
    explicit TileEncoder(eCodecType codec) : m_buffer(&m_bytes), m_stream(&m_buffer, 0x4949)
    {
        m_buffer.open(QIODevice::ReadWrite);
        m_stream.SetCodec(Codecs::MakeNuvelCodec(int(codec), &m_stream));
    }

    // Runs on a worker thread and touches only its own encoder, the tile and the one result slot
    // it is given. The tile stays locked until the function returns, on each of its paths.
    void encode(const TilePtr& tile, EncodedTile& out)
    {
        const int s = tile->bytesPerSample();
        out.sampleSize = s;
        TileLocker locker(tile);
        if (tile->monotoneState() != 0) {
            out.uniform = true;
            tile->getMonotoneValue(out.value);
            return;
        }
        // The buffer is used again for each tile. Without the rewind and the emptying, bytes of
        // the tile before would end up in this one's data.
        m_buffer.seek(0);
        m_bytes.resize(0);
        const void* data = tile->data();
        // The sample size is enough to choose the type, as 1 and 2 bytes are integers and 4 and 8
        // are floating point.
        switch (s) {
        case 1: m_stream.WriteEncoded(static_cast<const unsigned char*>(data), TileDescriptor::Samples); break;
        case 2: m_stream.WriteEncoded(static_cast<const unsigned short*>(data), TileDescriptor::Samples); break;
        case 4: m_stream.WriteEncoded(static_cast<const float*>(data), TileDescriptor::Samples); break;
        case 8: m_stream.WriteEncoded(static_cast<const double*>(data), TileDescriptor::Samples); break;
        default: throw FileFormatError::writeError();
        }
        // Copies the bytes out, since the next tile overwrites the buffer.
        out.data = QByteArray(m_bytes.constData(), m_bytes.size());
    }

private:
    // The order of these members matters: the stream refers to the buffer and the buffer to the
    // byte array, so each must be built after, and destroyed before, the one it uses.
    QByteArray m_bytes;
    QBuffer m_buffer;
    BaseReadWrite m_stream;
};

} // namespace

// Writes the codec byte and then each registered tile as a 16-bit length and its data, in index
// order. A tile registered after this call would have an index in its channel but no data in the
// dump.
long long NuvelFileStruct::WriteTiles(eCodecType codec, ProgressData* progress)
{
    // Readers expect the codec byte of a tag-30 dump: only known codecs.
    if (!Codecs::MakeNuvelCodec(int(codec), this))
        throw FileFormatError::writeError();
    PutChar(static_cast<unsigned char>(codec));
    long long total = 1;
    ProgressHelper steps(progress, int(m_tiles.size()));

    // Tiles are encoded in batches by several threads, each with its own
    // codec, and written in index order: the bytes are those of encoding
    // them one after the other.
    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    // One worker per 16 tiles, at least one and at most eight or the number of hardware threads.
    // With 12 hardware threads, 40 tiles get 2 workers and 1000 tiles get 8.
    const size_t workers = std::min<size_t>(std::min(8u, hardware), std::max<size_t>(1, m_tiles.size() / 16));
    std::vector<std::unique_ptr<TileEncoder>> encoders;
    for (size_t w = 0; w < workers; ++w)
        encoders.emplace_back(new TileEncoder(codec));
    // Bounds the memory in use: at most 64 encoded tiles per worker wait to be written, 512 with
    // eight workers.
    const size_t batch = 64 * workers;
    std::vector<EncodedTile> encoded;
    for (size_t first = 0; first < m_tiles.size(); first += batch) {
        const size_t count = std::min(batch, m_tiles.size() - first);
        encoded.assign(count, EncodedTile());
        // An exception leaving a thread's function would end the program, so each worker keeps its
        // own in a separate slot, which needs no lock.
        std::vector<std::exception_ptr> failures(workers);
        auto work = [&](size_t w) {
            try {
                // Workers take tiles in strides: with three of them, worker 1 handles 1, 4, 7 and
                // so on. No two ever write the same slot of encoded.
                for (size_t i = w; i < count; i += workers)
                    encoders[w]->encode(m_tiles[first + i], encoded[i]);
            } catch (...) {
                failures[w] = std::current_exception();
            }
        };
        std::vector<std::thread> threads;
        for (size_t w = 1; w < workers; ++w)
            threads.emplace_back(work, w);
        // The calling thread does the share of worker 0, so a single worker needs no extra thread.
        work(0);
        for (std::thread& t : threads)
            t.join();
        // Looked at only after the joins, when no worker can still be writing. The first failure
        // in worker order is thrown, before anything of this batch reaches the file.
        for (const std::exception_ptr& failure : failures)
            if (failure)
                std::rethrow_exception(failure);
        for (const EncodedTile& tile : encoded) {
            const int s = tile.sampleSize;
            if (tile.uniform) {
                // For a uniform tile the length field equals the sample size, and that is what
                // marks it. A 16-bit tile filled with 7 becomes the word 2 and the word 7, four
                // bytes in all.
                WriteWord(static_cast<unsigned short>(s));
                switch (s) {
                case 1: PutChar(tile.value[0]); break;
                case 2: { unsigned short v; std::memcpy(&v, tile.value, 2); WriteWord(v); break; }
                case 4: { float v; std::memcpy(&v, tile.value, 4); WriteFloat(v); break; }
                case 8: { double v; std::memcpy(&v, tile.value, 8); WriteDouble(v); break; }
                default: throw FileFormatError::writeError();
                }
                total += 2 + s;
            } else {
                const long long length = tile.data.size();
                // The length field cannot hold more, and must never look
                // like a uniform value.
                if (length > 0xFFFF || length == s)
                    throw FileFormatError::writeError();
                // An encoded length equal to the sample size was refused above because it would
                // read as a uniform tile, for instance a length of 1 for 8-bit samples.
                WriteWord(static_cast<unsigned short>(length));
                WriteBuffer(reinterpret_cast<const unsigned char*>(tile.data.constData()), length);
                total += 2 + length;
            }
            steps.NextStep();
        }
    }
    return total;
}

long long NuvelFileStruct::WriteJpegImage(const PixelPlane& plane)
{
    const unsigned long long before = Position();
    FileFormatJpeg jpeg;
    BaseCapsFlags features;
    LostFeaturesFlags lost;
    shared_ptr<MetaData> metadata(new MetaData());
    jpeg.CollectFeatures(plane, plane.profile(), metadata, features, lost);
    SaveOptionsPtr options = jpeg.CreateNativeSaveOptions(plane.channelSet(cfColor).colorSpace(),
        plane.colorChannelType(), plane.size(), features, lost);
    options->SetUsedProfile(false);
    // The JPEG writer works on the same device as this stream, so the image lands inside the file
    // being written. Its size is therefore taken from the positions before and after.
    options->device = Device();
    options->OptionsToLostFeatures();
    jpeg.FinalizeSaveOptions(options, plane, plane.profile(), metadata);
    jpeg.ConvertDataToCaps(options);
    // A failed save is turned into an exception carrying the JPEG writer's own error, so no length
    // is returned for a partly written image.
    if (!jpeg.Save(options, nullptr))
        throw FileFormatError(jpeg.LastErrorKind(), jpeg.ErrorText());
    return static_cast<long long>(Position() - before);
}

// ---------------------------------------------------------------- colour and font

long long NuvelFileStruct::WriteColor(const ColorExchange& colour)
{
    const unsigned long long start = Position();
    // Keeps the place of the length byte, which is filled in once the size of the record is known.
    PutChar(0);
    ColorExchange stored = colour;
    const ColorSpace cs = colour.colorSpace();
    // The record has no field for a profile. A colour with a profile other than its space's
    // default is therefore converted to Lab first, and its numbers then stand without that
    // profile.
    if (cs != csNone && colour.profile() && colour.profile() != ManagerCMM_Profile()->GetDefault(cs)) {
        ColorExchange lab(PixelFormat(ChannelSet::standardChannels(csLab, true), ChannelType_float),
            CMM::cProfile::ptr_t(), nullptr);
        colour.ConvertTo(lab);
        stored = lab;
    }
    const int space = int(stored.colorSpace());
    PutChar(static_cast<unsigned char>(space));
    const float* values = stored.values();
    if (space >= 1 && space <= 4) {
        // Space 1 has one component, space 3 has four, and spaces 2 and 4 have three.
        const int n = space == 1 ? 1 : (space == 3 ? 4 : 3);
        for (int i = 0; i < n; ++i)
            WriteFloat(values[i]);
        // The value behind the components is left out when it is exactly 1. The length byte shows
        // which case applies: with three components the record has 14 bytes without it and 18 with
        // it.
        if (values[n] != 1.0f)
            WriteFloat(values[n]);
    } else {
        PutChar(static_cast<unsigned char>(stored.extraChannel()));
        WriteFloat(values[0]);
    }
    const unsigned long long end = Position();
    // Goes back to fill in the length, then returns to the end so that the next write follows the
    // record. After the length byte the position is start + 1, so a 14-byte record has 13 bytes
    // left to skip. The longest record has 22 bytes, well within one byte.
    if (!Seek(start))
        throw FileFormatError::seekError();
    PutChar(static_cast<unsigned char>(end - start));
    if (!Skip(static_cast<long long>(end - start - 1)))
        throw FileFormatError::seekError();
    return static_cast<long long>(end - start);
}

long long NuvelFileStruct::WriteFont(const QFont& font)
{
    long long n = WriteText(font.family());
    n += WriteFloat(float(font.pointSizeF()));
    n += WriteLong(static_cast<unsigned>(font.weight()));
    PutChar(static_cast<unsigned char>(font.capitalization()));
    // The flags add up: an underlined and struck-out font gives 2 + 4 = 6. Italic and oblique set
    // the same bit, so the record does not tell them apart.
    unsigned char bits = 0;
    if (font.style() != QFont::StyleNormal)
        bits |= 1;
    if (font.underline())
        bits |= 2;
    if (font.strikeOut())
        bits |= 4;
    if (font.styleStrategy() & QFont::PreferAntialias)
        bits |= 8;
    PutChar(bits);
    return n + 2;
}

// ---------------------------------------------------------------- metadata

long long NuvelFileStruct::WriteMetaData(const shared_ptr<MetaData>& metadata, bool withExternal)
{
    if (!metadata || !metadata->Root())
        return 0;
    // Of "/STD", what the user gives a document: its resolution (but the 72
    // per inch a file without one reads with), author and copyright. The
    // rest the reading makes itself (the sizes from the picture, the dates
    // from the file).
    shared_ptr<MetaDataSection> standard;
    // The local named std does not disturb std::vector below, because a name in front of :: is
    // looked up among namespaces, types and templates only.
    if (const shared_ptr<MetaDataSection>& std = metadata->GetSection("/STD")) {
        bool x = false, y = false, unit = false;
        // True only if all three values are present, convert to numbers and equal the default. If
        // one differs, the three are kept together, so a resolution is not stored without its unit
        // when there is one.
        const bool defaultResolution = std->GetValue("XResolution").toDouble(&x) == 72.0 && x &&
                                       std->GetValue("YResolution").toDouble(&y) == 72.0 && y &&
                                       std->GetValue("ResolutionUnit").toUInt(&unit) == 2 && unit;
        std::vector<const char*> kept = {"Author", "Copyright"};
        if (!defaultResolution)
            kept.insert(kept.end(), {"XResolution", "YResolution", "ResolutionUnit"});
        for (const char* name : kept) {
            const QVariant value = std->GetValue(name);
            if (!value.isValid())
                continue;
            // The section is made on the first value worth keeping, so a null pointer further down
            // means there is nothing to write for it.
            if (!standard)
                standard = shared_ptr<MetaDataSection>(new MetaDataSection("/STD"));
            standard->SetValue(name, value);
        }
    }
    const shared_ptr<MetaDataSection> fileDirectory = withExternal ? KeptFileSection(metadata) : shared_ptr<MetaDataSection>();
    std::vector<QByteArray> names;
    for (const auto& section : metadata->Root()->Subsections()) {
        if (!section)
            continue;
        const QByteArray& name = section->Name();
        // These two sections are written from the reduced copies made above and not as they stand,
        // so without a copy the name is dropped.
        if ((name == "TMP" && !fileDirectory) || (name == "STD" && !standard))
            continue;
        // Without withExternal these four sections stay out, and so does TMP, for which no copy
        // was made then.
        if (!withExternal && (name == "EXIF" || name == "IPTC" || name == "GPS" || name == "XMP"))
            continue;
        names.push_back(name);
    }
    if (names.empty())
        return 0;
    // The root is written like a section named "/", with its subsections listed in the closing
    // table.
    long long bytes = WriteByteArray(QByteArray("/"));
    std::vector<std::pair<unsigned, long long>> entries;
    for (const QByteArray& name : names) {
        // The section of exactly this name (lookups ignore case).
        shared_ptr<MetaDataSection> section;
        for (const auto& s : metadata->Root()->Subsections())
            if (s && s->Name() == name) {
                section = s;
                break;
            }
        // Puts the reduced copies in place of the sections just found; the metadata passed in is
        // not changed.
        if (name == "STD")
            section = standard;
        if (name == "TMP")
            section = fileDirectory;
        const long long length = WriteMetaDataSection(section);
        if (length != 0)
            entries.emplace_back(TAG_META_SECTION, length);
        bytes += length;
    }
    return bytes + WriteTagsTable(entries);
}

// Builds a new "/TMP" section holding the entries of "/TMP/IFD0" except DateTime. The result is
// null if there is no such directory or DateTime was all it held, and WriteMetaData then leaves
// TMP out.
shared_ptr<MetaDataSection> NuvelFileStruct::KeptFileSection(const shared_ptr<MetaData>& metadata)
{
    shared_ptr<MetaDataSection> kept;
    if (!metadata)
        return kept;
    const shared_ptr<MetaDataSection> ifd0 = metadata->GetSection("/TMP/IFD0");
    if (!ifd0)
        return kept;
    for (const MetaDataSection::Entry& e : ifd0->Entries()) {
        if (e.name == "DateTime")
            continue;
        if (!kept)
            kept = shared_ptr<MetaDataSection>(new MetaDataSection("/TMP"));
        kept->rwGetSection("IFD0")->SetValue(e.name.constData(), e.value, e.attribute);
    }
    return kept;
}

// Writes the name, the subsections by recursion, then the values, and a table over both kinds. An
// empty section returns 0 and gets no entry in its parent. One whose values all lack a stored form
// still writes its name and an empty table.
long long NuvelFileStruct::WriteMetaDataSection(const shared_ptr<MetaDataSection>& section)
{
    if (!section || (section->Entries().empty() && section->Subsections().empty()))
        return 0;
    long long bytes = WriteByteArray(section->Name());
    std::vector<std::pair<unsigned, long long>> entries;
    for (const auto& sub : section->Subsections()) {
        const long long length = WriteMetaDataSection(sub);
        if (length != 0)
            entries.emplace_back(TAG_META_SECTION, length);
        bytes += length;
    }
    for (const auto& entry : section->Entries()) {
        const long long length = WriteMetaDataValue(entry);
        if (length != 0)
            entries.emplace_back(TAG_META_VALUE, length);
        bytes += length;
    }
    return bytes + WriteTagsTable(entries);
}

namespace {

// Asks for tiles because WriteDataChannel puts out nothing without them, which would leave a code
// in the file with no data behind it.
bool writableChannel(const QVariant& v)
{
    const DataChannel::shared_ptr_t channel = v.value<DataChannel::shared_ptr_t>();
    return channel && channel->tileCount() > 0;
}

// The code one value is written with (a list's: kMetaMixedList), or 0 for
// a value without a stored form (a type outside the metadata's list, a
// channel without tiles, an invalid value inside a list).
int elementCode(const QVariant& v, int depth = 0)
{
    // A channel is recognised by its registered type id before the general classification is
    // asked.
    if (v.userType() == DataChannelMetaType())
        return writableChannel(v) ? kMetaChannel : 0;
    switch (MetaValueTypeOf(v)) {
    case MetaValueType::Bool: return kMetaBool;
    case MetaValueType::Int8: return kMetaInt8;
    case MetaValueType::UInt8: return kMetaUInt8;
    case MetaValueType::Int16: return kMetaInt16;
    case MetaValueType::UInt16: return kMetaUInt16;
    case MetaValueType::Int32: return kMetaInt32;
    case MetaValueType::UInt32: return kMetaUInt32;
    case MetaValueType::Int64: return kMetaInt64;
    case MetaValueType::UInt64: return kMetaUInt64;
    case MetaValueType::Float: return kMetaFloat;
    case MetaValueType::Double: return kMetaDouble;
    // (The first writer's codes where they hold the value: its readers
    // read those.)
    case MetaValueType::Bytes: return v.toByteArray().contains('\0') ? kMetaBytes : kMetaBytesToZero;
    // The zero-ended form would cut such a text at its first zero, so that one goes to the form
    // with a length in front.
    case MetaValueType::Text: return v.toString().contains(QChar(0)) ? kMetaText : kMetaTextToZero;
    case MetaValueType::Character: return kMetaCharacter;
    case MetaValueType::DateTime: return kMetaDateTime;
    case MetaValueType::Date: return kMetaDate;
    case MetaValueType::Time: return kMetaTime;
    case MetaValueType::Colour: return kMetaColour;
    case MetaValueType::List: {
        const QVariantList items = v.toList();
        // The number of items has to fit the 16-bit count used by WriteMetaDataValue. The depth
        // limit matches the one in WriteMetaDataElement, so a list accepted here does not fail
        // there.
        if (items.size() > 0xFFFF || depth >= NuvelFileStruct::MaxListDepth)
            return 0;
        // One item without a stored form rules out the whole list; it is not written with a gap.
        for (const QVariant& item : items)
            if (elementCode(item, depth + 1) == 0)
                return 0;
        return kMetaMixedList;
    }
    case MetaValueType::Other: break;
    }
    return 0;
}

} // namespace

// Writes only the data of one value. The code word is the caller's task, and without it a reader
// could not tell a signed number from an unsigned one of the same width. The code must come from
// elementCode for this value, since the conversions below do not check the type again.
long long NuvelFileStruct::WriteMetaDataElement(int code, const QVariant& e, int depth)
{
    long long bytes = 0;
    switch (code) {
    case kMetaBool:
    case kMetaInt8:
    case kMetaUInt8:
        PutChar(static_cast<unsigned char>(code == kMetaBool ? (e.toBool() ? 1u : 0u) : e.toUInt()));
        return 1;
    case kMetaInt16:
    case kMetaUInt16: return WriteWord(static_cast<unsigned short>(e.toUInt()));
    case kMetaCharacter: return WriteWord(e.toChar().unicode());
    case kMetaInt32:
    case kMetaUInt32: return WriteLong(e.toUInt());
    case kMetaInt64:
    case kMetaUInt64: return WriteLongLong(e.toULongLong());
    case kMetaFloat: return WriteFloat(e.toFloat());
    case kMetaDouble: return WriteDouble(e.toDouble());
    case kMetaBytesToZero: return WriteByteArray(e.toByteArray());
    case kMetaBytes: {
        const QByteArray b = e.toByteArray();
        // The length in front lets the data contain zero bytes.
        bytes = WriteLong(static_cast<unsigned>(b.size()));
        if (!b.isEmpty())
            bytes += WriteBuffer(reinterpret_cast<const unsigned char*>(b.constData()), b.size());
        return bytes;
    }
    case kMetaTextToZero: return WriteText(e.toString());
    case kMetaText: {
        const QString t = e.toString();
        bytes = WriteLong(static_cast<unsigned>(t.size()));
        if (!t.isEmpty())
            bytes += WriteBuffer(reinterpret_cast<const unsigned short*>(t.utf16()), t.size());
        return bytes;
    }
    case kMetaDateTime: {
        // The date and time as given (its own kind of time: local, UTC or an offset), not
        // as an instant: a local time of the camera stays that time.
        const QDateTime when = e.toDateTime();
        // An invalid time is stored with the flag 0 and zeros in the other fields, so the value
        // takes 18 bytes either way: 1 + 8 + 4 + 1 + 4.
        const bool valid = when.isValid();
        PutChar(valid ? 1 : 0);
        bytes = 1 + WriteLongLong(static_cast<unsigned long long>(valid ? when.date().toJulianDay() : 0));
        bytes += WriteLong(valid ? static_cast<unsigned>(when.time().msecsSinceStartOfDay()) : 0u);
        const Qt::TimeSpec kind = valid ? when.timeSpec() : Qt::LocalTime;
        // (A time zone is kept as its offset then.)
        const unsigned char stored = kind == Qt::UTC ? 1 : (kind == Qt::LocalTime ? 0 : 2);
        PutChar(stored);
        // The offset is in seconds, so two hours east of UTC is stored as 7200. Local and UTC
        // times store 0.
        bytes += 1 + WriteLong(static_cast<unsigned>(stored == 2 ? when.offsetFromUtc() : 0));
        return bytes;
    }
    case kMetaDate: {
        const QDate date = e.toDate();
        // Day numbers may be negative, so the smallest 64-bit value stands for an invalid date.
        return WriteLongLong(static_cast<unsigned long long>(date.isValid() ? date.toJulianDay()
                                                                              : std::numeric_limits<qint64>::min()));
    }
    case kMetaTime: {
        const QTime time = e.toTime();
        // The last millisecond of a day is 86399999, so 0xFFFFFFFF cannot be mistaken for a valid
        // time.
        return WriteLong(time.isValid() ? static_cast<unsigned>(time.msecsSinceStartOfDay()) : 0xFFFFFFFFu);
    }
    case kMetaColour: return WriteColor(ColorExchange(e.value<QColor>()));
    // Registers the channel's tiles like any other channel, so they go into the same dump as the
    // picture's.
    case kMetaChannel: return WriteDataChannel(*e.value<DataChannel::shared_ptr_t>());
    case kMetaMixedList: {
        if (depth >= MaxListDepth)
            throw FileFormatError::writeError();
        const QVariantList items = e.toList();
        bytes = WriteLong(static_cast<unsigned>(items.size()));
        for (const QVariant& item : items) {
            // Each item carries its own code word, so items of different types can stand side by
            // side. The code is not 0 here, because elementCode accepted the list only after
            // checking each item.
            const int c = elementCode(item);
            bytes += WriteWord(static_cast<unsigned short>(c));
            bytes += WriteMetaDataElement(c, item, depth + 1);
        }
        return bytes;
    }
    default: return 0;
    }
}

// Tells beforehand whether WriteMetaDataValue would store a value. An invalid value counts as
// stored, because it is written as an entry with an empty list.
bool NuvelFileStruct::MetaDataValueStored(const QVariant& value)
{
    return !value.isValid() || elementCode(value) != 0;
}

long long NuvelFileStruct::WriteMetaDataValue(const MetaDataSection::Entry& entry)
{
    const QVariant& value = entry.value;
    if (!value.isValid()) {
        // An entry without a value (a tag of no values): an empty list.
        long long bytes = WriteByteArray(entry.name);
        // The bit 0x8000 marks a list and the word after it is the count, here 0, so the element
        // type makes no difference to the content.
        bytes += WriteWord(static_cast<unsigned short>(kMetaDouble | 0x8000));
        return bytes + WriteWord(0);
    }
    int code = elementCode(value);
    // Nothing has been written yet at this point, so the entry is left out as a whole and the
    // section adds nothing to its table.
    if (code == 0)
        return 0;
    QVariantList elements;
    bool list = false;
    if (code == kMetaMixedList) {
        // A list of two or more values of one code is written in the first
        // writer's list form (its readers read it); any other list (empty,
        // of one value, of values of several types, of lists) whole as one
        // value, so that it reads back as the same list.
        const QVariantList items = value.toList();
        // Looks for one code that fits all items, starting from the first; a list of fewer than
        // two items starts at 0 and ends there.
        int common = items.size() >= 2 ? elementCode(items.first()) : 0;
        for (const QVariant& item : items) {
            int c = elementCode(item);
            // (Byte arrays and texts with and without a 0 go as the form
            // that holds the 0.)
            if ((c == kMetaBytesToZero && common == kMetaBytes) || (c == kMetaTextToZero && common == kMetaText))
                c = common;
            // Widens the common code when a later item needs the form with a length: a text
            // without a zero followed by one with a zero makes both go as kMetaText.
            if ((common == kMetaBytesToZero && c == kMetaBytes) || (common == kMetaTextToZero && c == kMetaText))
                common = c;
            // Once 0, common stays 0, since no item of an accepted list has the code 0. A whole
            // number followed by a fraction of another type ends here, as does a list holding
            // lists.
            if (c != common || c == kMetaMixedList)
                common = 0;
        }
        if (common != 0) {
            code = common;
            elements = items;
            list = true;
        } else {
            // The list itself becomes the single element, under the code kMetaMixedList.
            elements.append(value);
        }
    } else {
        elements.append(value);
    }
    long long bytes = WriteByteArray(entry.name);
    bytes += WriteWord(static_cast<unsigned short>(code | (list ? 0x8000 : 0)));
    if (list)
        bytes += WriteWord(static_cast<unsigned short>(elements.size()));
    // Three 32-bit integers thus take the name, the code with the list bit, the count 3 and 12
    // bytes of data. The items of such a list carry no codes of their own.
    for (const QVariant& e : elements)
        bytes += WriteMetaDataElement(code, e, 0);
    return bytes;
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
