/*
 * Moves typed values, arrays and image rows between memory and a QIODevice, swapping bytes when
 * the data is big-endian. Single values pass through readValue, readValueAt and writeValue, arrays
 * through readElements and writeElements. Rows go to the current codec, which holds a pointer back
 * to its stream and, in the pass-through case, calls that stream's ReadBuffer and WriteBuffer.
 * Because of this link in both directions, replacing a codec and destroying the stream both go
 * through releaseCodec.
 */
#include "document/fileformat/BaseReadWrite.h"

#include "document/fileformat/ByteOrder.h"
#include "document/fileformat/FileFormatError.h"

#include <QIODevice>

#include <climits>
#include <cstring>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

// The host is little-endian (x86_64, arm64); "II" data needs no swap.
template <typename T> T decode(const unsigned char* bytes, bool littleEndian)
{
    // memcpy keeps this valid for bytes at any alignment. The bytes 01 02 read as unsigned short
    // give 0x0201 (513) for little-endian data and 0x0102 (258) for big-endian data.
    T v;
    std::memcpy(&v, bytes, sizeof(T));
    return littleEndian ? v : byteSwapped(v);
}

} // namespace

// Only 0x4D4D selects big-endian here; any other argument, 0 included, becomes 0x4949. The public
// byteOrder field is not normalised when it is set later, and isLittleEndian then accepts 0x4949
// alone.
BaseReadWrite::BaseReadWrite(QIODevice* device, unsigned short byteOrder)
    : device(device), codec(std::make_shared<Codecs::BaseCodec>(this)),
      byteOrder(byteOrder == 0x4D4D ? 0x4D4D : 0x4949)
{
}

// The codec is not shared with the source, because a codec points at one stream and would go on
// using the other object. Both copies still move the same device position.
BaseReadWrite::BaseReadWrite(const BaseReadWrite& other)
    : device(other.device), codec(std::make_shared<Codecs::BaseCodec>(this)), byteOrder(other.byteOrder)
{
}

// Derived parts are already gone here, so virtual calls that a codec makes on this stream while
// flushing run the BaseReadWrite versions.
BaseReadWrite::~BaseReadWrite()
{
    releaseCodec();
}

void BaseReadWrite::releaseCodec()
{
    if (!codec)
        return;
    // A codec that belongs to another stream stays attached to it, and a sole owner needs no
    // detaching because the reset below destroys the codec.
    if (codec->stream == this && codec.use_count() > 1) {
        // Others keep the codec: finish its data here, where it belongs, and
        // detach it so that it never reaches a dead stream.
        try {
            // The flush must come before the stream pointer is cleared, or the codec would have
            // nowhere to write. Exceptions stop here because this also runs from the destructor,
            // where an escaping one would end the program.
            codec->FlushData();
        } catch (...) {
        }
        codec->stream = nullptr;
    }
    codec.reset(); // a codec held by nobody else flushes in its destructor
}

// ---------------------------------------------------------------- positions

bool BaseReadWrite::Seek(unsigned long long pos)
{
    // A larger value would turn negative in the cast to qint64. The device test also serves the
    // positioned reads, which rely on Seek failing for a null device.
    if (!device || pos > static_cast<unsigned long long>(LLONG_MAX))
        return false;
    // A read-only device cannot go past its end (QBuffer refuses with a
    // warning; a file would only fail on the next read).
    if (!device->isSequential() && !device->isWritable() && pos > static_cast<unsigned long long>(device->size()))
        return false;
    return device->seek(static_cast<qint64>(pos));
}

unsigned long long BaseReadWrite::Position()
{
    return device ? static_cast<unsigned long long>(device->pos()) : 0;
}

unsigned long long BaseReadWrite::Size()
{
    return device ? static_cast<unsigned long long>(device->size()) : 0;
}

bool BaseReadWrite::Skip(long long n)
{
    // A negative n works through unsigned wrap-around: at position 10, n = -4 gives 6. Going below
    // zero, as with n = -12, gives a huge value that Seek refuses.
    return Seek(Position() + static_cast<unsigned long long>(n));
}

// ---------------------------------------------------------------- single values

template <typename T> T BaseReadWrite::readValue()
{
    unsigned char bytes[sizeof(T)];
    // A short read throws, and the bytes that did arrive stay consumed; unlike readValueAt,
    // nothing is restored.
    if (!device || device->read(reinterpret_cast<char*>(bytes), sizeof(T)) != qint64(sizeof(T)))
        throw FileFormatError::readError();
    return decode<T>(bytes, isLittleEndian());
}

// Reads at pos and puts the stream back where it was, so a caller can follow an offset in the
// middle of sequential reading. pos advances only on success: ReadLong with pos = 8 leaves 12
// there, a failed read leaves 8.
template <typename T> T BaseReadWrite::readValueAt(unsigned long long& pos)
{
    const unsigned long long saved = Position();
    if (!Seek(pos))
        throw FileFormatError::seekError();
    unsigned char bytes[sizeof(T)];
    const qint64 got = device->read(reinterpret_cast<char*>(bytes), sizeof(T));
    // Restored before the count is checked, so that the throw below also leaves the stream at its
    // old position.
    Seek(saved);
    if (got != qint64(sizeof(T)))
        throw FileFormatError::readError();
    pos += sizeof(T);
    return decode<T>(bytes, isLittleEndian());
}

unsigned char BaseReadWrite::GetChar()
{
    char c;
    if (!device || !device->getChar(&c))
        throw FileFormatError::readError();
    return static_cast<unsigned char>(c);
}

// For one byte the swap loop runs zero times, so the byte order has no effect.
unsigned char BaseReadWrite::GetChar(unsigned long long& pos) { return readValueAt<unsigned char>(pos); }

void BaseReadWrite::ungetChar(unsigned char c)
{
    if (device)
        device->ungetChar(static_cast<char>(c));
}

unsigned short BaseReadWrite::ReadWord() { return readValue<unsigned short>(); }
unsigned short BaseReadWrite::ReadWord(unsigned long long& pos) { return readValueAt<unsigned short>(pos); }
unsigned int BaseReadWrite::ReadLong() { return readValue<unsigned int>(); }
unsigned int BaseReadWrite::ReadLong(unsigned long long& pos) { return readValueAt<unsigned int>(pos); }
unsigned long long BaseReadWrite::ReadLongLong() { return readValue<unsigned long long>(); }
unsigned long long BaseReadWrite::ReadLongLong(unsigned long long& pos) { return readValueAt<unsigned long long>(pos); }
float BaseReadWrite::ReadFloat() { return readValue<float>(); }
float BaseReadWrite::ReadFloat(unsigned long long& pos) { return readValueAt<float>(pos); }
double BaseReadWrite::ReadDouble() { return readValue<double>(); }
double BaseReadWrite::ReadDouble(unsigned long long& pos) { return readValueAt<double>(pos); }

// ---------------------------------------------------------------- buffers

template <typename T> void BaseReadWrite::toHostOrder(T* buf, long long n) const
{
    if (!isLittleEndian())
        byteSwapInPlace(buf, n);
}

// Three-byte elements swap only their outer bytes: 12 34 56 becomes 56 34 12. The specialisation
// has to stand before readElements uses it for uint24, as the language requires.
template <> void BaseReadWrite::toHostOrder<uint24>(uint24* buf, long long n) const
{
    if (isLittleEndian())
        return;
    for (long long i = 0; i < n; ++i)
        std::swap(buf[i].bytes[0], buf[i].bytes[2]);
}

// The template body is visible only in this source file, so a type that other files pass to
// toHostOrder needs its line here.
template void BaseReadWrite::toHostOrder<unsigned short>(unsigned short*, long long) const;
template void BaseReadWrite::toHostOrder<unsigned int>(unsigned int*, long long) const;
template void BaseReadWrite::toHostOrder<unsigned long long>(unsigned long long*, long long) const;
template void BaseReadWrite::toHostOrder<float>(float*, long long) const;
template void BaseReadWrite::toHostOrder<double>(double*, long long) const;
template void BaseReadWrite::toHostOrder<int>(int*, long long) const;
template void BaseReadWrite::toHostOrder<short>(short*, long long) const;

template <typename T> long long BaseReadWrite::readElements(T* buf, long long n)
{
    // The upper limit keeps n * sizeof(T) from overflowing; for 8-byte elements it is LLONG_MAX /
    // 8. A count above it reads nothing.
    if (!device || n <= 0 || n > LLONG_MAX / static_cast<long long>(sizeof(T)))
        return 0;
    const qint64 got = device->read(reinterpret_cast<char*>(buf), n * static_cast<long long>(sizeof(T)));
    if (got <= 0)
        return 0;
    // The result counts whole elements. A trailing partial one is neither counted nor swapped: 7
    // bytes of unsigned short data give 3, and the seventh byte has been consumed.
    const long long count = got / static_cast<long long>(sizeof(T));
    toHostOrder(buf, count);
    return count;
}

// Bytes need no swapping, so the device's result is returned as it is: an error gives -1, where
// the wider overloads give 0.
long long BaseReadWrite::ReadBuffer(unsigned char* buf, long long n)
{
    if (!device || n <= 0)
        return 0;
    return device->read(reinterpret_cast<char*>(buf), n);
}

long long BaseReadWrite::ReadBuffer(unsigned short* buf, long long n) { return readElements(buf, n); }
long long BaseReadWrite::ReadBuffer(uint24* buf, long long n) { return readElements(buf, n); }
long long BaseReadWrite::ReadBuffer(unsigned int* buf, long long n) { return readElements(buf, n); }
long long BaseReadWrite::ReadBuffer(unsigned long long* buf, long long n) { return readElements(buf, n); }
long long BaseReadWrite::ReadBuffer(float* buf, long long n) { return readElements(buf, n); }
long long BaseReadWrite::ReadBuffer(double* buf, long long n) { return readElements(buf, n); }

// pos moves by what was really read: with 40 bytes left after pos, a request for 100 returns 40
// and adds 40. A failed seek returns 0 and leaves pos alone.
long long BaseReadWrite::ReadBuffer(unsigned char* buf, long long n, unsigned long long& pos)
{
    const unsigned long long saved = Position();
    if (!Seek(pos))
        return 0;
    long long got = (n > 0) ? device->read(reinterpret_cast<char*>(buf), n) : 0;
    Seek(saved);
    if (got < 0)
        got = 0;
    pos += static_cast<unsigned long long>(got);
    return got;
}

QByteArray BaseReadWrite::Read(long long n)
{
    if (!device || n <= 0)
        return QByteArray();
    // A sequential device has no fixed end to measure against, so only the INT_MAX limit below
    // applies to it.
    if (!device->isSequential()) {
        const long long left = device->size() - device->pos();
        if (n > left)
            n = left > 0 ? left : 0;
    }
    if (n > INT_MAX)
        n = INT_MAX;
    return device->read(n);
}

QByteArray BaseReadWrite::ReadAll()
{
    return device ? device->readAll() : QByteArray();
}

// ---------------------------------------------------------------- writes

template <typename T> long long BaseReadWrite::writeValue(T v)
{
    // v is the function's own copy, so swapping it leaves the caller's value alone.
    if (!isLittleEndian())
        v = byteSwapped(v);
    if (!device || device->write(reinterpret_cast<const char*>(&v), sizeof(T)) != qint64(sizeof(T)))
        throw FileFormatError::writeError();
    return sizeof(T);
}

bool BaseReadWrite::PutChar(unsigned char c)
{
    if (!device || !device->putChar(static_cast<char>(c)))
        throw FileFormatError::writeError();
    return true;
}

long long BaseReadWrite::WriteWord(unsigned short v) { return writeValue(v); }
long long BaseReadWrite::WriteLong(unsigned int v) { return writeValue(v); }
long long BaseReadWrite::WriteLongLong(unsigned long long v) { return writeValue(v); }
long long BaseReadWrite::WriteFloat(float v) { return writeValue(v); }
long long BaseReadWrite::WriteDouble(double v) { return writeValue(v); }

long long BaseReadWrite::WriteBuffer(const unsigned char* buf, long long n)
{
    if (n <= 0)
        return 0;
    if (!device || device->write(reinterpret_cast<const char*>(buf), n) != n)
        throw FileFormatError::writeError();
    return n;
}

// Returns bytes, while readElements returns elements: writing 3 unsigned short values gives 6.
template <typename T> long long BaseReadWrite::writeElements(const T* buf, long long n)
{
    if (n <= 0)
        return 0;
    // Memory already has the file's order, so the array goes out in a single write.
    if (isLittleEndian()) {
        const long long bytes = n * static_cast<long long>(sizeof(T));
        if (!device || device->write(reinterpret_cast<const char*>(buf), bytes) != bytes)
            throw FileFormatError::writeError();
        return bytes;
    }
    long long total = 0;
    // Writing one value at a time, swapped in writeValue, leaves the const buffer untouched. If
    // one fails, the exception leaves the earlier ones written.
    for (long long i = 0; i < n; ++i) {
        // float and double are picked by type before the integer cases of the same size, because
        // passing the float 1.5 to WriteLong would convert it to the integer 1 instead of keeping
        // its bits.
        if constexpr (sizeof(T) == 2)
            total += WriteWord(buf[i]);
        else if constexpr (std::is_same<T, float>::value)
            total += WriteFloat(buf[i]);
        else if constexpr (std::is_same<T, double>::value)
            total += WriteDouble(buf[i]);
        else if constexpr (sizeof(T) == 4)
            total += WriteLong(buf[i]);
        else
            total += WriteLongLong(buf[i]);
    }
    return total;
}

long long BaseReadWrite::WriteBuffer(const unsigned short* buf, long long n) { return writeElements(buf, n); }
long long BaseReadWrite::WriteBuffer(const unsigned int* buf, long long n) { return writeElements(buf, n); }
long long BaseReadWrite::WriteBuffer(const unsigned long long* buf, long long n) { return writeElements(buf, n); }
long long BaseReadWrite::WriteBuffer(const float* buf, long long n) { return writeElements(buf, n); }
long long BaseReadWrite::WriteBuffer(const double* buf, long long n) { return writeElements(buf, n); }

void BaseReadWrite::WriteBuffer(const char* text)
{
    if (!text)
        return;
    // The loop has no condition because the zero must be written before it ends: "ab" writes three
    // bytes and an empty text writes one.
    for (const char* p = text;; ++p) {
        PutChar(static_cast<unsigned char>(*p));
        if (*p == 0)
            break;
    }
}

// ---------------------------------------------------------------- row codec

int BaseReadWrite::ReadDecoded(unsigned char* row, unsigned int n) { return codec->DecodeRow(row, int(n)); }
// codec is set here because the constructors create one and SetCodec refills it after
// releaseCodec.
int BaseReadWrite::ReadDecoded(unsigned short* row, unsigned int n) { return codec->DecodeRow(row, int(n)); }
int BaseReadWrite::ReadDecoded(uint24* row, unsigned int n) { return codec->DecodeRow(row, int(n)); }
int BaseReadWrite::ReadDecoded(unsigned int* row, unsigned int n) { return codec->DecodeRow(row, int(n)); }
int BaseReadWrite::ReadDecoded(unsigned long long* row, unsigned int n) { return codec->DecodeRow(row, int(n)); }
int BaseReadWrite::ReadDecoded(float* row, unsigned int n) { return codec->DecodeRow(row, int(n)); }
int BaseReadWrite::ReadDecoded(double* row, unsigned int n) { return codec->DecodeRow(row, int(n)); }
// With the pass-through codec this returns bytes, whereas ReadDecoded returns elements: a row of
// 10 floats gives 40 here and 10 there.
int BaseReadWrite::WriteEncoded(const unsigned char* row, unsigned int n) { return codec->EncodeRow(row, int(n)); }
int BaseReadWrite::WriteEncoded(const unsigned short* row, unsigned int n) { return codec->EncodeRow(row, int(n)); }
int BaseReadWrite::WriteEncoded(const unsigned int* row, unsigned int n) { return codec->EncodeRow(row, int(n)); }
int BaseReadWrite::WriteEncoded(const unsigned long long* row, unsigned int n) { return codec->EncodeRow(row, int(n)); }
int BaseReadWrite::WriteEncoded(const float* row, unsigned int n) { return codec->EncodeRow(row, int(n)); }
int BaseReadWrite::WriteEncoded(const double* row, unsigned int n) { return codec->EncodeRow(row, int(n)); }

void BaseReadWrite::SetCodec(const std::shared_ptr<Codecs::BaseCodec>& newCodec)
{
    // Installing the current codec again must do nothing: the caller's reference would make
    // releaseCodec see a shared codec and detach it, and it would come back without a stream.
    if (newCodec == codec)
        return;
    // The old codec is released first, so its pending data lands before anything the new one
    // writes. The new codec's stream pointer is not set here; whoever built it must have done so.
    releaseCodec();
    codec = newCodec ? newCodec : std::make_shared<Codecs::BaseCodec>(this);
}

// ---------------------------------------------------------------- pass-through codec

namespace Codecs {

BaseCodec::~BaseCodec() = default;

// The pass-through codec holds back no data, so there is no state to clear and nothing to flush.
void BaseCodec::Reset() {}
int BaseCodec::FlushData() { return 0; }

// stream is null once releaseCodec has detached a codec that somebody still holds; using it then
// throws instead of reaching a destroyed stream.
BaseReadWrite& BaseCodec::readStream() const
{
    if (!stream)
        throw FileFormatError::readError();
    return *stream;
}

BaseReadWrite& BaseCodec::writeStream() const
{
    if (!stream)
        throw FileFormatError::writeError();
    return *stream;
}

// ReadBuffer also does the byte swapping, so rows arrive in host order, and a short row shows only
// in the returned count.
int BaseCodec::DecodeRow(unsigned char* row, int n) { return int(readStream().ReadBuffer(row, n)); }
int BaseCodec::DecodeRow(unsigned short* row, int n) { return int(readStream().ReadBuffer(row, n)); }
int BaseCodec::DecodeRow(uint24* row, int n) { return int(readStream().ReadBuffer(row, n)); }
int BaseCodec::DecodeRow(unsigned int* row, int n) { return int(readStream().ReadBuffer(row, n)); }
int BaseCodec::DecodeRow(unsigned long long* row, int n) { return int(readStream().ReadBuffer(row, n)); }
int BaseCodec::DecodeRow(float* row, int n) { return int(readStream().ReadBuffer(row, n)); }
int BaseCodec::DecodeRow(double* row, int n) { return int(readStream().ReadBuffer(row, n)); }
// WriteBuffer throws on a short write, so for a positive n a normal return means the device
// accepted the whole row.
int BaseCodec::EncodeRow(const unsigned char* row, int n) { return int(writeStream().WriteBuffer(row, n)); }
int BaseCodec::EncodeRow(const unsigned short* row, int n) { return int(writeStream().WriteBuffer(row, n)); }
int BaseCodec::EncodeRow(const unsigned int* row, int n) { return int(writeStream().WriteBuffer(row, n)); }
int BaseCodec::EncodeRow(const unsigned long long* row, int n) { return int(writeStream().WriteBuffer(row, n)); }
int BaseCodec::EncodeRow(const float* row, int n) { return int(writeStream().WriteBuffer(row, n)); }
int BaseCodec::EncodeRow(const double* row, int n) { return int(writeStream().WriteBuffer(row, n)); }

} // namespace Codecs

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
