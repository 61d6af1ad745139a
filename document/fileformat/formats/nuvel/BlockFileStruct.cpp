/*
 * Reads nested, length-delimited blocks through windows onto a parent reader, and rebuilds
 * channels, pixel planes and selections from them. A window maps its own positions from 0 onto a
 * range of the parent, so parent and child windows move one shared position, and code that returns
 * from a child or from the tile dump must seek again before it reads on. ReadTable comes before
 * OpenChild, because it sets the data end and child byte total that OpenChild checks against.
 * Channel blocks hold tile indexes; a TilesDump resolves these to offsets in its own window,
 * caches decoded tiles and counts the work against limits. Results are built in locals and handed
 * over once the block has been read in full.
 */
#include "document/fileformat/formats/nuvel/BlockFileStruct.h"

#include "document/fileformat/ProgressHelper.h"
#include "document/fileformat/ReaderLimits.h"
#include "document/fileformat/formats/nuvel/NuvelCodecs.h"

#include "datastorage/ChannelSet.h"
#include "datastorage/PixelPlane.h"
#include "datastorage/ProgressData.h"
#include "colorstorage/QImageBridge.h"
#include "document/Selection.h"

#include <QColor>
#include <QImage>

#include <QCoreApplication>

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Nuvel {
namespace Document {
namespace FileFormat {

using namespace DataStorage;

FileFormatError NuvelDamagedFile()
{
    return FileFormatError(ErrorKind::Generic, QCoreApplication::translate("FileFormat", "Damaged file!"));
}

// Carries the kind ReadError, where the other three helpers here use Generic, so callers can tell
// a read past the end from damaged content.
FileFormatError NuvelReadBeyond()
{
    return FileFormatError(ErrorKind::ReadError, QCoreApplication::translate("FileFormat", "Read beyond of file!"));
}

FileFormatError NuvelCrcError()
{
    return FileFormatError(ErrorKind::Generic, QCoreApplication::translate("FileFormat", "CRC error!"));
}

FileFormatError NuvelInvalidBlockSize()
{
    return FileFormatError(ErrorKind::Generic, QCoreApplication::translate("FileFormat", "Invalid block size!"));
}

namespace {

// The bits of a channel set that name channels: ids 0 to 24.
constexpr unsigned kChannelMask = (1u << kChannelCount) - 1;

// Text blocks: at most this many bytes, and no more than zlib could make of
// the window's bytes.
constexpr unsigned long long kMaxTextBlockBytes = 64ull << 20;
constexpr unsigned long long kMaxInflateRatio = 1032;

} // namespace

// ---------------------------------------------------------------- the window

BlockFileStruct::BlockFileStruct(BaseReadWrite* parent, unsigned long long start, unsigned long long length)
    : BaseReadWrite(*parent)
{
    open(parent, start, length);
}

BlockFileStruct::BlockFileStruct(BlockFileStruct* parent, unsigned long long start, unsigned long long length)
    : BaseReadWrite(*static_cast<BaseReadWrite*>(parent))
{
    open(parent, start, length);
}

BlockFileStruct::~BlockFileStruct() = default;

// Clamps the requested range to the parent instead of refusing it: in a parent of 100 bytes, start
// 150 with length 20 becomes start 99 with length 1. A window therefore holds at least one byte.
void BlockFileStruct::open(BaseReadWrite* parent, unsigned long long start, unsigned long long length)
{
    m_parent = parent;
    const unsigned long long parentSize = parent->Size();
    // Tested first, since parentSize - 1 would wrap around for an empty parent.
    if (parentSize == 0)
        throw NuvelInvalidBlockSize();
    m_start = std::min(parentSize - 1, start);
    m_length = std::min(parentSize - m_start, length);
    if (m_length == 0)
        throw NuvelInvalidBlockSize();
    // The window starts with its parent's codec; ReadTiles replaces it for a tile dump.
    SetCodec(parent->GetCodec());
    parent->Seek(m_start);
}

unsigned long long BlockFileStruct::Size() { return m_length; }

// Unsigned: if the shared position lies before this window, the difference wraps to a huge number,
// which remaining() then counts as past the end.
unsigned long long BlockFileStruct::Position() { return m_parent->Position() - m_start; }

// The end itself is refused as a target: in a window of 20 bytes the last valid position is 19.
// Position 20 is reached by reading, not by seeking.
bool BlockFileStruct::Seek(unsigned long long pos)
{
    if (pos >= m_length)
        return false;
    return m_parent->Seek(m_start + pos);
}

unsigned long long BlockFileStruct::remaining()
{
    const unsigned long long p = Position();
    return p >= m_length ? 0 : m_length - p;
}

// Called before each fixed-size read, so a value that would cross the window's end throws before a
// byte of it is consumed.
void BlockFileStruct::need(unsigned long long bytes)
{
    if (remaining() < bytes)
        throw NuvelReadBeyond();
}

unsigned char BlockFileStruct::GetChar()
{
    need(1);
    return BaseReadWrite::GetChar();
}

unsigned short BlockFileStruct::ReadWord()
{
    need(2);
    return BaseReadWrite::ReadWord();
}

unsigned int BlockFileStruct::ReadLong()
{
    need(4);
    return BaseReadWrite::ReadLong();
}

unsigned long long BlockFileStruct::ReadLongLong()
{
    need(8);
    return BaseReadWrite::ReadLongLong();
}

float BlockFileStruct::ReadFloat()
{
    need(4);
    return BaseReadWrite::ReadFloat();
}

double BlockFileStruct::ReadDouble()
{
    need(8);
    return BaseReadWrite::ReadDouble();
}

// Shortens the request to the whole elements left in the window and does not throw: with 10 bytes
// left, a request for four 32-bit values reads two. Callers must compare the returned count with
// what they asked for.
template <typename T> long long BlockFileStruct::boundedRead(T* buf, long long n)
{
    if (n <= 0)
        return 0;
    const unsigned long long room = remaining() / sizeof(T);
    const long long count = static_cast<long long>(std::min<unsigned long long>(room, static_cast<unsigned long long>(n)));
    if (count == 0)
        return 0;
    return BaseReadWrite::ReadBuffer(buf, count);
}

long long BlockFileStruct::ReadBuffer(unsigned char* buf, long long n) { return boundedRead(buf, n); }
long long BlockFileStruct::ReadBuffer(unsigned short* buf, long long n) { return boundedRead(buf, n); }
long long BlockFileStruct::ReadBuffer(uint24* buf, long long n) { return boundedRead(buf, n); }
long long BlockFileStruct::ReadBuffer(unsigned int* buf, long long n) { return boundedRead(buf, n); }
long long BlockFileStruct::ReadBuffer(unsigned long long* buf, long long n) { return boundedRead(buf, n); }
long long BlockFileStruct::ReadBuffer(float* buf, long long n) { return boundedRead(buf, n); }
long long BlockFileStruct::ReadBuffer(double* buf, long long n) { return boundedRead(buf, n); }

// ---------------------------------------------------------------- primitives

unsigned int BlockFileStruct::ReadPackedLong()
{
    // Seven bits a byte, lowest group first, with the top bit set while more bytes follow: 0xAC
    // 0x02 gives 44 + 2 * 128 = 300. Five bytes can carry 35 bits, hence the 64-bit accumulator.
    unsigned long long v = 0;
    for (int k = 0; k < 5; ++k) {
        const unsigned char b = GetChar();
        v |= static_cast<unsigned long long>(b & 0x7F) << (7 * k);
        // A value beyond 32 bits would wrap to another one (a tile index
        // naming another tile).
        if (!(b & 0x80)) {
            if (v > 0xFFFFFFFFull)
                throw NuvelDamagedFile();
            return static_cast<unsigned int>(v);
        }
    }
    // The fifth byte still announced another one.
    throw NuvelDamagedFile();
}

// The same coding with up to ten bytes: nine carry 63 bits and the tenth supplies bit 63.
unsigned long long BlockFileStruct::ReadPackedLongLong()
{
    unsigned long long v = 0;
    for (int k = 0; k < 10; ++k) {
        const unsigned char b = GetChar();
        v |= static_cast<unsigned long long>(b & 0x7F) << (7 * k);
        if (!(b & 0x80))
            return v;
    }
    throw NuvelDamagedFile();
}

// Reads UTF-16 units up to a zero unit. A text without its terminator ends in the read-beyond
// error of ReadWord at the window's end.
QString BlockFileStruct::ReadText()
{
    QString text;
    for (;;) {
        const unsigned short unit = ReadWord();
        if (unit == 0)
            return text;
        text.append(QChar(unit));
    }
}

QString BlockFileStruct::ReadTextBlock()
{
    // The length of the decoded text in bytes, not of the coded data that follows.
    const unsigned int bytes = ReadLong();
    // Whole UTF-16 units only.
    if (bytes % 2)
        throw NuvelDamagedFile();
    const unsigned int units = bytes / 2;
    if (units == 0)
        return QString(QLatin1String(""));
    // Checked before the string is allocated. With 1000 bytes left, a claim above 1,032,000 bytes
    // is refused; the fixed cap also keeps the unit count within int.
    if (bytes > kMaxTextBlockBytes || bytes > mulSaturated(remaining(), kMaxInflateRatio))
        throw NuvelDamagedFile();
    QString text(int(units), QChar(0));
    // The current codec's kind, reading only inside this window.
    const std::shared_ptr<Codecs::BaseCodec> codec = Codecs::RebindNuvelCodec(GetCodec(), this);
    const int got = codec->DecodeRow(reinterpret_cast<unsigned short*>(text.data()), int(units));
    // A text that decodes short comes back as a null string and not as an error, so the caller
    // goes on reading.
    if (got < int(units))
        return QString();
    return text;
}

QByteArray BlockFileStruct::ReadByteArray()
{
    QByteArray bytes;
    for (;;) {
        const unsigned char c = GetChar();
        if (c == 0)
            return bytes;
        bytes.append(static_cast<char>(c));
    }
}

// Takes whatever combination the mask names, bit i standing for channel id i;
// ReadDocumentChannelSet is the variant that accepts complete colour spaces only.
void BlockFileStruct::ReadChannelSet(ChannelSet& set)
{
    const unsigned int mask = ReadLong();
    set.clear();
    for (int i = 0; i < kChannelCount; ++i)
        if (mask & (1u << i))
            set.add(Channel(i));
}

// The mask must equal the full colour set of one space, with or without alpha. Red and green
// without blue fail, and so does a complete set with a further channel beside it.
bool BlockFileStruct::IsDocumentChannelMask(unsigned mask)
{
    const unsigned alpha = 1u << chAlpha;
    for (ColorSpace space : { csGray, csRGB, csCMYK, csLab }) {
        unsigned colours = 0;
        for (Channel c : ChannelSet::standardChannels(space, false))
            colours |= 1u << c;
        if (mask == colours || mask == (colours | alpha))
            return true;
    }
    return false;
}

void BlockFileStruct::ReadDocumentChannelSet(ChannelSet& set)
{
    // Bits 25 to 31 name no channel and are ignored.
    const unsigned int mask = ReadLong() & kChannelMask;
    // Refused before the set is cleared, so a damaged mask leaves the caller's set as it was.
    if (!IsDocumentChannelMask(mask))
        throw NuvelDamagedFile();
    set.clear();
    for (int i = 0; i < kChannelCount; ++i)
        if (mask & (1u << i))
            set.add(Channel(i));
}

// ---------------------------------------------------------------- directories

BlockFileStruct::Table BlockFileStruct::ReadTable()
{
    // The directory is found from the back: the last 4 bytes give its size d, and the d bytes
    // before them hold the entries and a 4-byte CRC. Two entries of 8 bytes make d = 20; in a
    // block of 100 bytes the directory then starts at 76, which is also where the children must
    // end.
    const unsigned long long s = Size();
    if (s < 8 || !Seek(s - 4))
        throw NuvelDamagedFile();
    const unsigned long long d = ReadLong();
    // d counts the CRC, so 4 is the size of an empty directory; the upper bound keeps the start
    // from wrapping below 0.
    if (d < 4 || d > s - 4 || !Seek(s - 4 - d))
        throw NuvelDamagedFile();
    Table entries;
    uLong crc = crc32(0L, Z_NULL, 0);
    unsigned long long left = d;
    unsigned long long offset = 0;
    bool overflow = false;
    // The loop should leave exactly the 4 CRC bytes. A remainder of 5 to 7 fits neither an entry
    // nor the CRC and throws inside.
    while (left >= 5) {
        if (left < 8)
            throw NuvelDamagedFile();
        // Entries are read as raw bytes because the CRC runs over them as stored; the numbers are
        // then put together low byte first, whatever the host's byte order.
        unsigned char bytes[12];
        if (BaseReadWrite::ReadBuffer(bytes, 4) != 4)
            throw FileFormatError::readError();
        const unsigned w = unsigned(bytes[0]) | unsigned(bytes[1]) << 8 | unsigned(bytes[2]) << 16
            | unsigned(bytes[3]) << 24;
        // The top bit of the tag word chooses the width of the length field, so an entry takes 8
        // or 12 bytes.
        const int lengthBytes = (w & 0x80000000u) ? 8 : 4;
        if (left < 4ull + unsigned(lengthBytes))
            throw NuvelDamagedFile();
        if (BaseReadWrite::ReadBuffer(bytes + 4, lengthBytes) != lengthBytes)
            throw FileFormatError::readError();
        crc = crc32(crc, bytes, static_cast<uInt>(4 + lengthBytes));
        unsigned long long length = 0;
        for (int i = lengthBytes - 1; i >= 0; --i)
            length = (length << 8) | bytes[4 + i];
        // Entries store no offset: it is the sum of the lengths before. Lengths 10, 0 and 30 give
        // the offsets 0, 10 and 10. The tag keeps its low 24 bits, without the width flag.
        entries.push_back(TableElement { w & 0xFFFFFFu, offset, length });
        // An overflow is noted and not thrown yet, so that a directory with a wrong CRC is
        // reported as a CRC error first.
        if (length > ~0ull - offset)
            overflow = true;
        else
            offset += length;
        left -= 4ull + unsigned(lengthBytes);
    }
    if (left != 4)
        throw NuvelDamagedFile();
    const unsigned c = ReadLong();
    const unsigned expected = entries.empty() ? 0u : static_cast<unsigned>(crc);
    if (c != expected)
        throw NuvelCrcError();
    // The children lie between the header and the directory.
    m_dataEnd = s - 4 - d;
    if (overflow || offset > m_dataEnd)
        throw NuvelDamagedFile();
    // Kept for OpenChild, which uses it to check where the header ended.
    m_childBytes = offset;
    return entries;
}

// Needs ReadTable to have run on this window. `base` is the window position right behind the
// header, from which the entry offsets count. With a data end of 76 and children of 40 bytes in
// total, base has to be 36.
std::unique_ptr<BlockFileStruct> BlockFileStruct::OpenChild(const TableElement& entry, unsigned long long base)
{
    // Written as subtractions from the data end, as the sum of base, offset and length could wrap
    // around.
    if (base > m_dataEnd || entry.offset > m_dataEnd - base || entry.length > m_dataEnd - base - entry.offset)
        throw NuvelDamagedFile();
    // Writers put the children right behind the header: a header read to
    // another length than the children leave (a damaged text, a count) is
    // damage.
    if (base + m_childBytes != m_dataEnd)
        throw NuvelDamagedFile();
    // An entry of length 0 stands for an absent child; callers test the length before they come
    // here.
    if (entry.length == 0)
        throw NuvelInvalidBlockSize();
    return std::unique_ptr<BlockFileStruct>(new BlockFileStruct(this, base + entry.offset, entry.length));
}

// ---------------------------------------------------------------- the tile dump

void BlockFileStruct::ReadTiles(std::vector<long long>& offsets, bool hasCodecByte)
{
    std::shared_ptr<Codecs::BaseCodec> codec;
    // The codec byte takes position 0, so the first tile then starts at 1. Without it, the tiles
    // are read from the current position.
    if (hasCodecByte) {
        Seek(0);
        codec = Codecs::MakeNuvelCodec(GetChar(), this);
    }
    // Without a known codec byte the dump keeps the kind of codec that it
    // inherited, bound to this window.
    SetCodec(codec ? codec : Codecs::RebindNuvelCodec(GetCodec(), this));
    const unsigned long long size = Size();
    for (;;) {
        const unsigned long long pos = Position();
        if (pos >= size)
            break;
        // The offset of the tile's length word, not of its data; ReadTile reads the length again
        // from there. After a codec byte, tiles of 5 and 10 bytes give the offsets 1 and 8 in a
        // dump of 20 bytes.
        offsets.push_back(static_cast<long long>(pos));
        const unsigned long long length = ReadWord();
        // The tiles fill the dump to its end: a length that runs past it
        // (or a damaged one that made the tiles after it run past) is
        // damage.
        if (pos + 2 + length > size)
            throw NuvelDamagedFile();
        if (pos + 2 + length == size || !Skip(static_cast<long long>(length)))
            break;
    }
}

// Reads one sample of the given type into `value`, which must have room for 8 bytes. An unknown
// type is treated as damage.
void BlockFileStruct::readUniformValue(int type, void* value)
{
    // Floating-point samples are finite numbers.
    switch (type) {
    case ChannelType_double: {
        const double v = ReadDouble();
        if (!std::isfinite(v))
            throw NuvelDamagedFile();
        std::memcpy(value, &v, 8);
        break;
    }
    case ChannelType_float: {
        const float v = ReadFloat();
        if (!std::isfinite(v))
            throw NuvelDamagedFile();
        std::memcpy(value, &v, 4);
        break;
    }
    case ChannelType_u16: { const unsigned short v = ReadWord(); std::memcpy(value, &v, 2); break; }
    case ChannelType_u8: { const unsigned char v = GetChar(); std::memcpy(value, &v, 1); break; }
    default: throw NuvelDamagedFile();
    }
}

// Runs on the dump's window after ReadTiles, which filled the offsets and set the codec. The
// sample type is not stored with a tile: it comes from the channel being filled.
void BlockFileStruct::ReadTile(const std::vector<long long>& offsets, DataChannel::TileReadWrite& cursor,
    unsigned index)
{
    if (index >= offsets.size())
        throw FileFormatError::readError();
    const int type = cursor.channel()->type();
    const int s = sampleSize(type);
    if (!Seek(static_cast<unsigned long long>(offsets[index])))
        throw FileFormatError::readError();
    const unsigned length = ReadWord();
    void* data = cursor.data();
    // A tile as long as one sample holds a single value for the whole tile: a length of 2 for
    // 16-bit samples. It is stored plainly, without the codec, and copied to every sample.
    if (int(length) == s) {
        unsigned char value[8] = {};
        readUniformValue(type, value);
        unsigned char* out = static_cast<unsigned char*>(data);
        for (int i = 0; i < TileDescriptor::Samples; ++i)
            std::memcpy(out + size_t(i) * size_t(s), value, size_t(s));
        return;
    }
    int got = 0;
    switch (type) {
    case ChannelType_u8: got = ReadDecoded(static_cast<unsigned char*>(data), TileDescriptor::Samples); break;
    case ChannelType_u16: got = ReadDecoded(static_cast<unsigned short*>(data), TileDescriptor::Samples); break;
    case ChannelType_float: got = ReadDecoded(static_cast<float*>(data), TileDescriptor::Samples); break;
    case ChannelType_double: got = ReadDecoded(static_cast<double*>(data), TileDescriptor::Samples); break;
    default: throw NuvelDamagedFile();
    }
    // A codec that runs dry would leave part of the tile unset, so a short count is an error.
    if (got != TileDescriptor::Samples)
        throw FileFormatError::readError();
    // Decoded floating-point tiles are held to the same rule as single values: one infinity or NaN
    // rejects the tile.
    if (type == ChannelType_float) {
        const float* f = static_cast<const float*>(data);
        if (!std::all_of(f, f + TileDescriptor::Samples, [](float v) { return std::isfinite(v); }))
            throw NuvelDamagedFile();
    } else if (type == ChannelType_double) {
        const double* d = static_cast<const double*>(data);
        if (!std::all_of(d, d + TileDescriptor::Samples, [](double v) { return std::isfinite(v); }))
            throw NuvelDamagedFile();
    }
}

TilesDump::TilesDump() : m_budget(std::make_shared<Budget>()) {}

// The offsets are listed right here, so a dump whose tile lengths do not add up throws from the
// constructor.
TilesDump::TilesDump(BlockFileStruct* window, bool hasCodecByte)
    : m_reader(window), m_budget(std::make_shared<Budget>())
{
    if (m_reader)
        m_reader->ReadTiles(m_offsets, hasCodecByte);
}

void TilesDump::ChargeTiles(unsigned long long tiles)
{
    // Tile slots of every channel of one load (each slot is a handle).
    const unsigned long long limit = 16ull << 20;
    // The count is tested alone first, so the sum behind it cannot wrap. The limit is 16,777,216
    // slots over all charges to this budget.
    if (tiles > limit || m_budget->tileSlots + tiles > limit)
        throw FileFormatError::limitExceeded("tile slots", m_budget->tileSlots + tiles, limit);
    m_budget->tileSlots += tiles;
}

// Puts the tile `index` of the dump into slot k of the channel. A tile used in many places is
// decoded and charged once and copied from the cache afterwards.
void TilesDump::ReadTile(DataChannel& channel, int k, unsigned index)
{
    const auto cached = m_cache.find(index);
    if (cached != m_cache.end()) {
        // One tile can serve channels of one sample size only.
        if (cached->second->bytesPerSample() != channel.bytesPerSample())
            throw NuvelDamagedFile();
        channel.tileCopy(k, *cached->second, 0);
        return;
    }
    if (index >= m_offsets.size())
        throw FileFormatError::readError();
    if (!m_reader)
        return;
    // The size after decoding, for instance 8192 bytes for 16-bit samples. It is charged before
    // the work, so a small file that expands hugely stops at the limit.
    const unsigned long long tileBytes = 4096ull * channel.bytesPerSample();
    const unsigned long long limit = ReaderLimits::current().maxPixels * 8ull;
    if (m_budget->decodedBytes + tileBytes > limit)
        throw FileFormatError::limitExceeded("decoded tile bytes", m_budget->decodedBytes + tileBytes, limit);
    m_budget->decodedBytes += tileBytes;
    {
        // The inner scope ends the cursor's hold on the slot before that slot is copied for the
        // cache.
        DataChannel::TileReadWrite cursor(&channel, k, DataChannel::TileReadWrite::Probe,
            DataChannel::TileReadWrite::Overwrite);
        m_reader->ReadTile(m_offsets, cursor, index);
    }
    // The cache keeps a tile as a channel of exactly one tile, so slot 0 is its source when it is
    // used again. It is entered after a successful decode; a tile that threw is not cached.
    DataChannel::ptr_t holder(new DataChannel(ISize(DataChannel::TileSide, DataChannel::TileSide), channel.type()));
    holder->tileCopy(0, channel, k);
    m_cache.emplace(index, holder);
}

// ---------------------------------------------------------------- channels

void BlockFileStruct::readChannelBody(TilesDump& dump, DataChannel& out, ProgressData* progress, bool old)
{
    const unsigned width = ReadLong();
    const unsigned height = ReadLong();
    // Sample types are negative numbers too, so the byte is sign-extended.
    const int type = static_cast<signed char>(GetChar());
    if (type < -4)
        throw NuvelDamagedFile();
    // Tiles hold 1, 2, 4 or 8-byte typed samples only.
    if (!isTypedChannelType(type))
        throw NuvelDamagedFile();
    // The writer stores a channel block only for a channel of samples (an
    // empty channel is an entry of length 0).
    if (width == 0 || height == 0 || width > MaxSide || height > MaxSide)
        throw NuvelDamagedFile();
    ReaderLimits::current().checkPixels(width, height, "channel size");
    const int s = sampleSize(type);
    bool uniform;
    if (old) {
        // The old form has no mode byte and is told apart by its size: 9 header bytes plus one
        // sample, so 11 bytes for a uniform 16-bit channel.
        uniform = Size() == 9ull + unsigned(s);
    } else {
        // The writer stores 0 for tiles and 0x4D for one value: any other
        // byte would read a value as tile indexes, or indexes as a value.
        const unsigned char mode = GetChar();
        if (mode != 0 && mode != 0x4D)
            throw NuvelDamagedFile();
        uniform = mode == 0x4D;
    }
    // Sides are rounded up to tiles of 64: 200 by 100 samples take 4 * 2 = 8 tiles.
    const unsigned long long tiles = ((static_cast<unsigned long long>(height) + 63) >> 6)
        * ((static_cast<unsigned long long>(width) + 63) >> 6);
    // Every tile index takes at least one byte.
    if (!uniform && tiles > remaining())
        throw NuvelDamagedFile();
    // Charged before the channel is created, so an oversized claim is refused ahead of its tile
    // slots.
    dump.ChargeTiles(tiles);
    DataChannel channel(ISize(int(width), int(height)), type);
    if (uniform) {
        ProgressHelper steps(progress, 1);
        unsigned char value[8] = {};
        readUniformValue(type, value);
        channel.fillRect(channel.rect(), value);
        steps.NextStep();
    } else {
        ProgressHelper steps(progress, int(tiles));
        // Remembers the place in the index list, since reading a tile moves the shared position
        // into the dump. Without the seek back, the next index would be read from tile data.
        unsigned long long pos = Position();
        for (unsigned long long i = 0; i < tiles; ++i) {
            // Fails when the list ends before the tiles do, as the window's end is no valid
            // target.
            if (!Seek(pos))
                throw NuvelReadBeyond();
            const unsigned index = ReadPackedLong();
            pos = Position();
            dump.ReadTile(channel, int(i), index);
            steps.NextStep();
        }
        // The dump moved the device: back to the end of the indexes.
        m_parent->Seek(m_start + pos);
    }
    // A channel block holds its header and its indexes (or its value) and
    // nothing more: a damaged size or sample type reads to another end.
    if (!old && Position() != Size())
        throw NuvelDamagedFile();
    // The caller's channel changes here and not earlier, so an error above leaves it untouched.
    out.swap(channel);
}

void BlockFileStruct::ReadDataChannel(TilesDump& dump, DataChannel& out, ProgressData* progress)
{
    Seek(0);
    readChannelBody(dump, out, progress, false);
}

void BlockFileStruct::ReadDataChannelOld(TilesDump& dump, DataChannel& out, ProgressData* progress)
{
    Seek(0);
    readChannelBody(dump, out, progress, true);
}

namespace {

// Opens and closes one nested progress scope.
class ProgressScope {
public:
    // Pairs the start and end calls through the destructor, so the scope is closed when a damaged
    // block throws as well. A null progress makes both do nothing.
    explicit ProgressScope(ProgressData* progress) : m_progress(progress)
    {
        if (m_progress)
            m_progress->startIsolation();
    }
    ~ProgressScope()
    {
        if (m_progress)
            m_progress->endIsolation();
    }
    // A copy would end the same scope twice.
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

private:
    ProgressData* m_progress;
};

int bitCount(unsigned v)
{
    int n = 0;
    // v & (v - 1) clears the lowest set bit, so the loop runs once per set bit: three times for
    // binary 1011.
    for (; v; v &= v - 1)
        ++n;
    return n;
}

} // namespace

void BlockFileStruct::ReadPixelPlane(TilesDump& dump, PixelPlane& out, ProgressData* progress)
{
    // The directory is read first because OpenChild depends on it; it lies at the block's end,
    // hence the seek back to the header.
    const Table table = ReadTable();
    Seek(0);
    // Bits 25 to 31 name no channel and are ignored.
    const unsigned mask = ReadLong() & kChannelMask;
    const int count = bitCount(mask);
    // An empty mask is refused, and so is one naming all 25 channel ids.
    if (count == 0 || count > 24)
        throw NuvelDamagedFile();
    const unsigned long long base = Position();
    ProgressScope scope(progress);
    PixelPlane plane;
    size_t next = 0;
    bool first = true;
    ISize size;
    int type = 0;
    for (int i = 0; i < kChannelCount; ++i) {
        if (!(mask & (1u << i)))
            continue;
        // Channels and entries are paired by order: with bits 0 and 2 set, the first channel entry
        // belongs to channel 0 and the second to channel 2. Entries with other tags are passed
        // over.
        while (next < table.size() && table[next].tag != TAG_CHANNEL && table[next].tag != TAG_CHANNEL_OLD)
            ++next;
        if (next == table.size())
            throw NuvelDamagedFile();
        const TableElement& entry = table[next++];
        DataChannel channel;
        // A length of 0 leaves the channel empty, but it is still added to the plane.
        if (entry.length != 0) {
            std::unique_ptr<BlockFileStruct> child = OpenChild(entry, base);
            if (progress)
                progress->setComplexity(1.0 / count);
            if (entry.tag == TAG_CHANNEL)
                child->ReadDataChannel(dump, channel, progress);
            else
                child->ReadDataChannelOld(dump, channel, progress);
        }
        // One size for every channel of a plane, and one sample type for
        // every channel of samples (a writer stores a plane of one type).
        if (first) {
            size = channel.size();
            first = false;
        } else if (channel.size() != size) {
            throw NuvelDamagedFile();
        }
        if (entry.length != 0) {
            // 0 means that no channel with samples has set the type yet; empty channels have no
            // say in it.
            if (type == 0)
                type = channel.type();
            else if (channel.type() != type)
                throw NuvelDamagedFile();
        }
        plane.addChannel(Channel(i), channel);
    }
    // Every channel block of the plane is one of its channels.
    for (; next < table.size(); ++next)
        if (table[next].tag == TAG_CHANNEL || table[next].tag == TAG_CHANNEL_OLD)
            throw NuvelDamagedFile();
    out.swap(plane);
}

// Reads the header and the optional mask into locals first, so a damaged block throws before the
// selection has changed.
void BlockFileStruct::ReadSelection(TilesDump& dump, Selection& selection)
{
    const Table table = ReadTable();
    Seek(0);
    const QString name = ReadText();
    const unsigned state = ReadLong();
    // Stored as unsigned and taken as signed: 0xFFFFFFF6 is an offset of -10.
    const int offsetX = static_cast<int>(ReadLong());
    const int offsetY = static_cast<int>(ReadLong());
    IRect bounds;
    bounds.left = static_cast<int>(ReadLong());
    bounds.top = static_cast<int>(ReadLong());
    bounds.right = static_cast<int>(ReadLong());
    bounds.bottom = static_cast<int>(ReadLong());
    const int bound = 1 << 30;
    if (offsetX < -bound || offsetX > bound || offsetY < -bound || offsetY > bound)
        throw NuvelDamagedFile();
    const unsigned long long base = Position();
    const TableElement* found = nullptr;
    // An entry with the current tag wins wherever it stands in the directory; the old tag is
    // looked for when there is none.
    for (const TableElement& e : table)
        if (e.tag == TAG_CHANNEL) {
            found = &e;
            break;
        }
    if (!found)
        for (const TableElement& e : table)
            if (e.tag == TAG_CHANNEL_OLD) {
                found = &e;
                break;
            }
    ChannelPtr raster;
    // A missing or zero-length entry leaves raster null, and the selection's raster and thumbnail
    // are then not set below.
    if (found && found->length != 0) {
        std::unique_ptr<BlockFileStruct> child = OpenChild(*found, base);
        DataChannel channel;
        if (found->tag == TAG_CHANNEL)
            child->ReadDataChannel(dump, channel, nullptr);
        else
            child->ReadDataChannelOld(dump, channel, nullptr);
        // A selection mask holds 8-bit samples.
        if (channel.type() != ChannelType_u8)
            throw NuvelDamagedFile();
        raster = ChannelPtr(new DataChannel());
        raster.data()->swap(channel);
    }
    // Everything was read: now the selection changes.
    selection.SetName(name);
    // Bit 0 is the lock; the other bits of the state are not used here.
    selection.SetLocked(state & 1u);
    selection.SetOffset(IPoint(offsetX, offsetY));
    selection.SetOpacityBounds(bounds, true);
    if (raster) {
        // Setting the raster marks the bounds for recomputing from it.
        selection.SetRaster(raster);
        QImage thumbnail;
        // If no thumbnail can be made, the selection keeps the one it has and loading still
        // succeeds.
        if (ThumbnailToQImage(thumbnail, raster.get(), QColor(Qt::white), 256))
            selection.UpdateThumbnail(thumbnail, QString());
    }
}

// Gets the size without the directory or its CRC: a plane's header is its 4-byte mask, the first
// child follows directly, and a channel block opens with width and height. The result is thus the
// size of the first stored channel, and the rest of the plane stays unchecked.
ISize BlockFileStruct::GetPixelPlaneSize()
{
    Seek(0);
    ReadLong();
    const unsigned width = ReadLong();
    const unsigned height = ReadLong();
    if (width == 0 || height == 0 || width > MaxSide || height > MaxSide)
        throw NuvelDamagedFile();
    return ISize(int(width), int(height));
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
