/*
 * Reads, writes, copies and deletes the contents of ICC profile tags. TagClassOf maps a tag
 * signature to a content class, and Tag2ClassAction uses that class to cast an untyped pointer and
 * pick the matching loader, saver, copy or delete. The loaders here take the type header with
 * ReadBase from the current stream position and the savers put it out with WriteBase, except for
 * raw tags, which keep the header among their bytes. Failures show as null or false results,
 * mostly along with the stream's status. The TagIO helpers move sample arrays in blocks, or
 * straight from memory when the device is a QBuffer.
 */
#include "cmm/TagTypes.h"
#include "cmm/CIE.h"
#include "cmm/Matrix.h"
#include "cmm/Round.h"
#include "cmm/cGammaTable.h"
#include "cmm/cLUT.h"
#include "cmm/cProfile.h"

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>
#include <QDateTime>
#include <QIODevice>
#include <QString>
#include <QtEndian>

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <cstdio>

namespace Nuvel {
namespace CMM {

namespace TagIO {

// Marks the stream as corrupt and logs the formatted reason. Messages longer than 255 characters
// are cut by vsnprintf.
void Corrupt(QDataStream& s, const char* fmt, ...)
{
    // An error already set stays, so the status tells the first failure.
    if (s.status() == QDataStream::Ok)
        s.setStatus(QDataStream::ReadCorruptData);
    char buf[256];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    // The finished text goes through "%s", so a percent sign in it is not taken as a format again.
    qCritical("%s", buf);
}

// Consumes the 8 header bytes and returns the type. 0 means failure in both cases, a short read or
// a zero type, so loaders need a single test; the reserved word is ignored.
icTagTypeSignature ReadBase(QDataStream& s)
{
    quint32 type = 0, reserved = 0;
    s >> type >> reserved;
    if (s.status() != QDataStream::Ok)
        return 0;
    if (type == 0) {
        Corrupt(s, "Bad icTagBase\n");
        return 0;
    }
    return type;
}

bool WriteBase(QDataStream& s, icTagTypeSignature type)
{
    s << quint32(type) << quint32(0);
    return s.status() == QDataStream::Ok;
}

// Bytes between the device position and io.limit, which is itself a device position and not a
// length. At or past the limit, or with a negative position, the result is 0, so the unsigned
// subtraction cannot wrap.
uint64_t Remaining(const sTagIO& io)
{
    qint64 pos = io.stream->device()->pos();
    return pos < 0 || uint64_t(pos) >= io.limit ? 0 : io.limit - uint64_t(pos);
}

// Signed 16.16 fixed point: 1.0 becomes 65536 and -0.5 becomes -32768. NaN gives 0 and values
// outside the range clamp, through RoundHalfAway.
int32_t ToS15Fixed16(float v) { return RoundHalfAway(double(v) * 65536.0); }

namespace {

// Bytes per transfer. It keeps each count within int, and must stay even because WriteWords fills
// a block with kBlock / 2 = 16384 whole words.
constexpr size_t kBlock = 32768;

// Reads `bytes` raw bytes; on a short read zeroes the rest and marks the
// stream (readRawData marks it past its end itself when the device ends).
bool ReadRaw(QDataStream& s, uint8_t* out, size_t bytes)
{
    size_t done = 0;
    while (done < bytes) {
        const int want = int(std::min(kBlock, bytes - done));
        const int got = s.readRawData(reinterpret_cast<char*>(out + done), want);
        if (got != want) {
            // A failed read returns a negative count, which must not enter the offset below.
            // Everything after the bytes received is zeroed, so callers can convert the whole
            // array even after a failure.
            const size_t kept = got > 0 ? size_t(got) : 0;
            std::memset(out + done + kept, 0, bytes - done - kept);
            if (s.status() == QDataStream::Ok)
                s.setStatus(QDataStream::ReadPastEnd);
            return false;
        }
        done += size_t(got);
    }
    return true;
}

} // namespace

// Gives direct access to the next bytes of an in-memory device and moves the position past them,
// or returns nullptr, upon which the readers here fall back to ReadRaw. The pointer refers to the
// QBuffer's own array and holds only while that array is neither changed nor freed.
const uint8_t* BufferView(QDataStream& s, size_t bytes)
{
    QBuffer* b = qobject_cast<QBuffer*>(s.device());
    if (!b || !b->isReadable())
        return nullptr;
    const QByteArray& d = b->data();
    const qint64 pos = b->pos();
    // The seek comes last, after the bounds tests, so a request for more than is left does not
    // move the position and the fallback starts at the same byte.
    if (pos < 0 || pos > d.size() || uint64_t(d.size() - pos) < bytes || !b->seek(pos + qint64(bytes)))
        return nullptr;
    return reinterpret_cast<const uint8_t*>(d.constData()) + pos;
}

// Reads n big-endian words into host order. On a short read it returns false with the missing
// words set to 0.
bool ReadWords(QDataStream& s, uint16_t* out, size_t n)
{
    if (const uint8_t* p = BufferView(s, n * 2)) {
        for (size_t i = 0; i < n; ++i)
            out[i] = uint16_t((uint32_t(p[2 * i]) << 8) | p[2 * i + 1]);
        return true;
    }
    // The raw bytes land in the output itself and are swapped in place, which needs no second
    // buffer.
    const bool ok = ReadRaw(s, reinterpret_cast<uint8_t*>(out), n * 2);
    const uint8_t* b = reinterpret_cast<const uint8_t*>(out);
    for (size_t i = 0; i < n; ++i) {
        uint16_t v;
        std::memcpy(&v, b + 2 * i, 2);
        out[i] = qFromBigEndian(v);
    }
    return ok;
}

// Reads n 8-bit samples and widens them to the full 16-bit range: 0 stays 0, 128 becomes 32896 and
// 255 becomes 65535.
bool ReadBytesAs16(QDataStream& s, uint16_t* out, size_t n)
{
    if (const uint8_t* p = BufferView(s, n)) {
        for (size_t i = 0; i < n; ++i)
            out[i] = uint16_t(p[i] * 257u);
        return true;
    }
    // The bytes land in the upper half of the output and are widened from
    // the front, so no value is overwritten before it is read.
    uint8_t* b = reinterpret_cast<uint8_t*>(out) + n;
    const bool ok = ReadRaw(s, b, n);
    // Value i is written to bytes 2i and 2i + 1 and read from byte n + i. With n = 4, value 2
    // overwrites bytes 4 and 5, which values 0 and 1 have already used.
    for (size_t i = 0; i < n; ++i)
        out[i] = uint16_t(b[i] * 257u);
    return ok;
}

// Writes n words big-endian. They are swapped in a local block because the source is const; a
// failure may leave earlier blocks written.
bool WriteWords(QDataStream& s, const uint16_t* v, size_t n)
{
    uint16_t block[kBlock / 2];
    for (size_t done = 0; done < n;) {
        const size_t k = std::min(n - done, kBlock / 2);
        for (size_t i = 0; i < k; ++i)
            block[i] = qToBigEndian(v[done + i]);
        if (s.writeRawData(reinterpret_cast<const char*>(block), int(2 * k)) != int(2 * k))
            return false;
        done += k;
    }
    return s.status() == QDataStream::Ok;
}

// Narrows words to bytes, undoing the widening of ReadBytesAs16 exactly: 128 * 257 = 32896, and
// (32896 + 127) / 257 gives 128 again. 65535 gives 255, so the result fits a byte.
bool Write16AsBytes(QDataStream& s, const uint16_t* v, size_t n)
{
    uint8_t block[kBlock];
    for (size_t done = 0; done < n;) {
        const size_t k = std::min(n - done, kBlock);
        for (size_t i = 0; i < k; ++i)
            block[i] = uint8_t((uint32_t(v[done + i]) + 127) / 257);
        if (s.writeRawData(reinterpret_cast<const char*>(block), int(k)) != int(k))
            return false;
        done += k;
    }
    return s.status() == QDataStream::Ok;
}

} // namespace TagIO

using namespace TagIO;

namespace {

// ---- text ----------------------------------------------------------------------

QString Latin1UpToZero(const QByteArray& b)
{
    int n = b.indexOf('\0');
    return QString::fromLatin1(b.constData(), n < 0 ? b.size() : n);
}

// Loads the three text types into a new string that the caller owns. Broken plain and description
// texts mark the stream and return nullptr, while a localized text with unusable records or
// offsets gives an empty string, so that the tag still loads.
QString* LoadText(sTagIO& io, unsigned long size)
{
    QDataStream& s = *io.stream;
    icTagTypeSignature type = ReadBase(s);
    if (!type)
        return nullptr;
    const uint64_t avail = Remaining(io);
    if (type == icSigTextType || type == icSigCopyrightTag) {
        // The size includes the 8 header bytes already read. This test also keeps the subtraction
        // below from wrapping.
        if (size <= 8)
            return new QString;
        uint64_t n = size - 8;
        // Compared with the bytes at hand before allocating, so a false size cannot demand a huge
        // buffer.
        if (n > avail) {
            Corrupt(s, "Invalid plane text structure\n");
            return nullptr;
        }
        QByteArray b(int(n), '\0');
        if (s.readRawData(b.data(), int(n)) != int(n)) {
            Corrupt(s, "Invalid plane text structure\n");
            return nullptr;
        }
        return new QString(Latin1UpToZero(b));
    }
    if (type == icSigTextDescriptionType) {
        quint32 count = 0;
        s >> count;
        // 12 is the header plus the count field. The size < 12 test must precede size - 12, which
        // is unsigned; a size of 20 allows a count of up to 8.
        if (s.status() != QDataStream::Ok || size < 12 || count > size - 12 || count > avail) {
            Corrupt(s, "Invalid TextDescriptionType structure\n");
            return nullptr;
        }
        if (count == 0)
            return new QString;
        QByteArray b(int(count), '\0');
        if (s.readRawData(b.data(), int(count)) != int(count)) {
            Corrupt(s, "Invalid TextDescriptionType structure\n");
            return nullptr;
        }
        return new QString(Latin1UpToZero(b));
    }
    if (type == icSigMultiLocalizedUnicodeType) {
        quint32 count = 0, recSize = 0;
        s >> count >> recSize;
        // Only records of 12 bytes are walked, as the loop below reads exactly that many for each.
        if (s.status() != QDataStream::Ok || recSize != 12)
            return new QString;
        // Records beyond the tag's bytes do not exist.
        uint64_t maxRecords = Remaining(io) / 12;
        // With 30 bytes left, for example, at most 2 records are read.
        if (count > maxRecords)
            count = quint32(maxRecords);
        quint16 lang = 0, country = 0;
        quint32 len = 0, off = 0;
        bool taken = false;
        for (quint32 i = 0; i < count; ++i) {
            quint16 l, c;
            quint32 n, o;
            s >> l >> c >> n >> o;
            if (s.status() != QDataStream::Ok)
                break;
            // The first record is the fallback, and any record whose language is "en" (0x656E)
            // replaces it.
            if (!taken || l == 0x656E) {
                lang = l;
                country = c;
                len = n;
                off = o;
                taken = true;
            }
            // Tests the kept record, not the one just read: the search ends once the kept one has
            // the country "US" (0x5553).
            if (country == 0x5553)
                break;
        }
        Q_UNUSED(lang);
        // A failure inside the record table is forgiven: the status is cleared, so it does not
        // count as an error of the stream.
        if (s.status() != QDataStream::Ok) {
            s.resetStatus();
            return new QString;
        }
        if (!taken || off == 0 || len == 0)
            return new QString;
        // The text offset counts from the start of the tag, not from the current position: a tag
        // at 400 with offset 28 has its text at 428. The sum is formed in 64 bits, so it cannot
        // wrap.
        uint64_t start = uint64_t(io.offset) + off;
        if (start >= io.limit || !s.device()->seek(qint64(start)))
            return new QString;
        // Limits the text to 20480 bytes and to the end of the data, then drops an odd last byte:
        // a length of 25 gives 24 bytes, or 12 characters.
        uint64_t n = std::min<uint64_t>(std::min<uint64_t>(len, 20480), io.limit - start) & ~uint64_t(1);
        QByteArray b(int(n), '\0');
        // Reads from the device, as the seek above did, so a short read leaves the stream's status
        // alone and the characters received are kept.
        qint64 got = s.device()->read(b.data(), qint64(n));
        if (got < 0)
            return new QString;
        QString r;
        r.reserve(int(got / 2));
        // Joins big-endian byte pairs into UTF-16 units.
        for (qint64 i = 0; i + 1 < got; i += 2)
            r.append(QChar(ushort((uchar(b[int(i)]) << 8) | uchar(b[int(i + 1)]))));
        return new QString(r);
    }
    Corrupt(s, "Bad tag signature %x found\n", type);
    return nullptr;
}

// Writes text in the type that suits the tag and the profile's format version; LoadText reads back
// all three.
bool SaveText(sTagIO& io, const QString& text)
{
    QDataStream& s = *io.stream;
    const unsigned version = io.profile->FormatVersion();
    icTagTypeSignature type;
    if (version < 0x04000000u)
        type = (io.sig == icSigCopyrightTag || io.sig == icSigCharTargetTag) ? icSigTextType : icSigTextDescriptionType;
    else
        type = io.sig == icSigCharTargetTag ? icSigTextType : icSigMultiLocalizedUnicodeType;
    if (!WriteBase(s, type))
        return false;
    // Text is written as Latin-1, the encoding the reader takes it in, so
    // that it survives a round trip whatever the locale.
    QByteArray latin = text.toLatin1();
    if (type == icSigTextType) {
        s.writeRawData(latin.constData(), latin.size());
        s << quint8(0);
    } else if (type == icSigTextDescriptionType) {
        // The count includes the closing zero: "abc" is stored with 4.
        s << quint32(latin.size() + 1);
        s.writeRawData(latin.constData(), latin.size());
        s << quint8(0);
        // These zeros leave the Unicode and ScriptCode parts of the description type empty.
        static const char zeros[78] = {};
        s.writeRawData(zeros, 78);
    } else {
        // One en-US record. Its text starts at 28 = 8 header bytes + 8 for count and record size +
        // 12 for the record, and its length is in bytes, two per UTF-16 unit. This branch writes
        // the string's own units, so characters outside Latin-1 are kept.
        s << quint32(1) << quint32(12) << quint16(0x656E) << quint16(0x5553) << quint32(2 * text.size())
          << quint32(28);
        for (QChar c : text)
            s << quint16(c.unicode());
    }
    return s.status() == QDataStream::Ok;
}

// ---- XYZ, matrix, chromaticity, date ---------------------------------------------

sCIEXYZ* LoadXYZ(sTagIO& io)
{
    QDataStream& s = *io.stream;
    icTagTypeSignature type = ReadBase(s);
    if (!type)
        return nullptr;
    // Two type signatures are accepted, and the values after either are read alike.
    if (type != icSigXYZType && type != 0x07C3B10Cu) {
        Corrupt(s, "Bad tag signature %x found\n", type);
        return nullptr;
    }
    qint32 v[3];
    // One triple is read; any further ones in the tag are left in the stream.
    s >> v[0] >> v[1] >> v[2];
    if (s.status() != QDataStream::Ok)
        return nullptr;
    sCIEXYZ* r = new sCIEXYZ;
    *r = XYZFromS15Fixed16(v);
    return r;
}

bool SaveXYZ(sTagIO& io, const sCIEXYZ& v)
{
    QDataStream& s = *io.stream;
    if (!WriteBase(s, icSigXYZType))
        return false;
    s << qint32(ToS15Fixed16(v.X)) << qint32(ToS15Fixed16(v.Y)) << qint32(ToS15Fixed16(v.Z));
    return s.status() == QDataStream::Ok;
}

// Loads a 3 x 3 matrix stored row by row as signed 16.16 numbers, so 65536 reads as 1.0.
mat33real_t* LoadMatrix(sTagIO& io, unsigned long size)
{
    QDataStream& s = *io.stream;
    icTagTypeSignature type = ReadBase(s);
    if (!type)
        return nullptr;
    if (type != icSigS15Fixed16ArrayType) {
        Corrupt(s, "Bad tag signature %x found\n", type);
        return nullptr;
    }
    // 44 = 8 header bytes + 9 * 4 for the nine entries. Sizes up to 55 pass, but only nine entries
    // are read; from 56 on, room for twelve, the array is refused.
    if (size < 44 || size >= 56) {
        Corrupt(s, "Bad array size of %lu entries.\n", size / 12);
        return nullptr;
    }
    mat33real_t m;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            qint32 v = 0;
            s >> v;
            m.m[i][j] = float(v) / 65536.f;
        }
    if (s.status() != QDataStream::Ok)
        return nullptr;
    // Allocated only after the status test, so the error paths above have nothing to free.
    return new mat33real_t(m);
}

bool SaveMatrix(sTagIO& io, const mat33real_t& m)
{
    QDataStream& s = *io.stream;
    if (!WriteBase(s, icSigS15Fixed16ArrayType))
        return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            s << qint32(ToS15Fixed16(m.m[i][j]));
    return s.status() == QDataStream::Ok;
}

// Loads the red, green and blue primaries as x, y pairs; exactly three channels are accepted.
sCIExyYTriple* LoadChromaticity(sTagIO& io)
{
    QDataStream& s = *io.stream;
    icTagTypeSignature type = ReadBase(s);
    if (!type)
        return nullptr;
    if (type != icSigChromaticityType) {
        Corrupt(s, "Bad tag signature %x found\n", type);
        return nullptr;
    }
    quint16 channels = 0, colorant = 0;
    s >> channels;
    if (s.status() != QDataStream::Ok)
        return nullptr;
    if (channels != 3) {
        Corrupt(s, "Bad channels count %d.\n", int(channels));
        return nullptr;
    }
    // Read to step over the field; the value is not kept, and SaveChromaticity writes 0 in its
    // place.
    s >> colorant;
    sCIExyY* p[3];
    sCIExyYTriple t;
    p[0] = &t.Red;
    p[1] = &t.Green;
    p[2] = &t.Blue;
    // The pointers fix the order red, green, blue. The tag holds no luminance, so Y is set to 1; a
    // stored 32768 reads as 0.5.
    for (auto* c : p) {
        quint32 x = 0, y = 0;
        s >> x >> y;
        c->x = float(x) / 65536.f;
        c->y = float(y) / 65536.f;
        c->Y = 1.f;
    }
    if (s.status() != QDataStream::Ok)
        return nullptr;
    return new sCIExyYTriple(t);
}

// Writes x and y only. Y is dropped, so a value other than 1 does not survive saving and loading.
bool SaveChromaticity(sTagIO& io, const sCIExyYTriple& t)
{
    QDataStream& s = *io.stream;
    if (!WriteBase(s, icSigChromaticityType))
        return false;
    s << quint16(3) << quint16(0);
    for (const sCIExyY* c : { &t.Red, &t.Green, &t.Blue })
        s << quint32(ToS15Fixed16(c->x)) << quint32(ToS15Fixed16(c->y));
    return s.status() == QDataStream::Ok;
}

QDateTime* LoadDate(sTagIO& io)
{
    QDataStream& s = *io.stream;
    icTagTypeSignature type = ReadBase(s);
    if (!type)
        return nullptr;
    if (type != icSigDateTimeType) {
        Corrupt(s, "Bad tag signature %x found\n", type);
        return nullptr;
    }
    // Six 16-bit words, which DateFromICC turns into a date; SaveDate writes the same six from
    // DateToICC.
    uint16_t d[6];
    for (uint16_t& v : d) {
        quint16 w = 0;
        s >> w;
        v = w;
    }
    if (s.status() != QDataStream::Ok)
        return nullptr;
    return new QDateTime(DateFromICC(d));
}

bool SaveDate(sTagIO& io, const QDateTime& t)
{
    QDataStream& s = *io.stream;
    if (!WriteBase(s, icSigDateTimeType))
        return false;
    uint16_t d[6];
    DateToICC(t, d);
    for (uint16_t v : d)
        s << quint16(v);
    return s.status() == QDataStream::Ok;
}

// ---- raw ------------------------------------------------------------------------

sUnknownTag* LoadUnknown(sTagIO& io, unsigned long size)
{
    // A size of 0 is a caller's error, not bad data: qFatal ends the program.
    if (size == 0)
        qFatal("create_sUnknownTag: Block size not defined\n");
    // A block running past the end of the data is shortened to what exists.
    uint64_t n = std::min<uint64_t>(size, Remaining(io));
    if (n == 0)
        return nullptr;
    sUnknownTag* t = new sUnknownTag;
    t->bytes.resize(size_t(n));
    // The block is taken from its first byte without ReadBase, so the type header stays in the
    // bytes and SaveUnknown can write the tag back unchanged.
    int got = io.stream->readRawData(reinterpret_cast<char*>(t->bytes.data()), int(n));
    if (got <= 0) {
        delete t;
        return nullptr;
    }
    // Trims the block to what was read, so no filler bytes are saved later.
    t->bytes.resize(size_t(got));
    return t;
}

// Adds no header, since the bytes already begin with the one they were loaded with.
bool SaveUnknown(sTagIO& io, const sUnknownTag& t)
{
    io.stream->writeRawData(reinterpret_cast<const char*>(t.bytes.data()), int(t.bytes.size()));
    return io.stream->status() == QDataStream::Ok;
}

// ---- the action sets -------------------------------------------------------------

template <class T>
struct Actions;

// Gives a new object owned by the caller: a copy of arg, or a default one when arg is null.
template <class T>
void* CopyOrDefault(void* arg)
{
    return arg ? new T(*static_cast<const T*>(arg)) : new T();
}

} // namespace

// The one place that ties a tag to its C++ type. Moving a signature to another class changes the
// type that Tag2ClassAction casts its objects to, so code that creates or uses them must change
// along with it.
eTagClass TagClassOf(icTagSignature sig)
{
    switch (sig) {
    case icSigProfileDescriptionTag: case icSigDeviceMfgDescTag: case icSigDeviceModelDescTag:
    case icSigCopyrightTag: case icSigCharTargetTag: case icSigViewingCondDescTag:
        return TagClassText;
    case icSigMediaWhitePointTag: case icSigMediaBlackPointTag: case icSigRedColorantTag:
    case icSigGreenColorantTag: case icSigBlueColorantTag:
        return TagClassXYZ;
    case icSigChromaticAdaptationTag:
        return TagClassMatrix;
    case icSigRedTRCTag: case icSigGreenTRCTag: case icSigBlueTRCTag: case icSigGrayTRCTag:
        return TagClassCurve;
    case icSigAToB0Tag: case icSigAToB1Tag: case icSigAToB2Tag: case icSigBToA0Tag: case icSigBToA1Tag:
    case icSigBToA2Tag: case icSigPreview0Tag: case icSigPreview1Tag: case icSigPreview2Tag: case icSigGamutTag:
        return TagClassLUT;
    case icSigChromaticityTag:
        return TagClassChromaticity;
    case icSigCalibrationDateTimeTag:
        return TagClassDateTime;
    // Signatures not listed are handled as raw bytes, so tags this code does not interpret can
    // still be loaded, copied and saved.
    default:
        return TagClassUnknown;
    }
}

// The meaning of arg depends on the action: the object for copy and delete, an sTagIO for load and
// save. Copy and load return a new object to be freed through TagDelete with a signature of the
// same class; delete returns nullptr. The casts are unchecked, so sig must match the object. The
// size matters only when loading text, matrix and raw tags.
void* Tag2ClassAction(icTagSignature sig, eTagAction action, void* arg, unsigned long size)
{
    const eTagClass cls = TagClassOf(sig);
    switch (action) {
    case TagCopy:
        switch (cls) {
        case TagClassText: return CopyOrDefault<QString>(arg);
        case TagClassXYZ: return CopyOrDefault<sCIEXYZ>(arg);
        // A null arg gives an explicit zero matrix, not an identity.
        case TagClassMatrix: return arg ? new mat33real_t(*static_cast<mat33real_t*>(arg)) : new mat33real_t(mat33real_t::Zero());
        case TagClassCurve: return CopyOrDefault<cGammaTable>(arg);
        case TagClassLUT: return CopyOrDefault<cLUT>(arg);
        case TagClassChromaticity: return CopyOrDefault<sCIExyYTriple>(arg);
        case TagClassDateTime: return CopyOrDefault<QDateTime>(arg);
        case TagClassUnknown:
            // The marker is tested before copying, as a pointer to something else would be read as
            // a byte block; a mismatch ends the program.
            if (arg && static_cast<sUnknownTag*>(arg)->marker != sUnknownTag::Marker)
                qFatal("Tag2ClassAction: raw tag block is damaged\n");
            return CopyOrDefault<sUnknownTag>(arg);
        }
        return nullptr;
    case TagDelete:
        switch (cls) {
        case TagClassText: delete static_cast<QString*>(arg); break;
        case TagClassXYZ: delete static_cast<sCIEXYZ*>(arg); break;
        case TagClassMatrix: delete static_cast<mat33real_t*>(arg); break;
        case TagClassCurve: delete static_cast<cGammaTable*>(arg); break;
        case TagClassLUT: delete static_cast<cLUT*>(arg); break;
        case TagClassChromaticity: delete static_cast<sCIExyYTriple*>(arg); break;
        case TagClassDateTime: delete static_cast<QDateTime*>(arg); break;
        case TagClassUnknown: delete static_cast<sUnknownTag*>(arg); break;
        }
        return nullptr;
    case TagLoad: {
        // The stream must already stand at the tag's first byte, because the loaders read on from
        // the current position.
        sTagIO& io = *static_cast<sTagIO*>(arg);
        switch (cls) {
        case TagClassText: return LoadText(io, size);
        case TagClassXYZ: return LoadXYZ(io);
        case TagClassMatrix: return LoadMatrix(io, size);
        case TagClassCurve: {
            cGammaTable* c = new cGammaTable;
            // Curves and tables load into an existing object, so it must be freed here when
            // loading fails.
            if (!c->Load(io)) {
                delete c;
                return nullptr;
            }
            return c;
        }
        case TagClassLUT: {
            cLUT* l = new cLUT;
            if (!l->Load(io)) {
                delete l;
                return nullptr;
            }
            return l;
        }
        case TagClassChromaticity: return LoadChromaticity(io);
        case TagClassDateTime: return LoadDate(io);
        case TagClassUnknown: return LoadUnknown(io, size);
        }
        return nullptr;
    }
    case TagSave: {
        // The object to write comes from io.object, since arg is taken by the sTagIO.
        sTagIO& io = *static_cast<sTagIO*>(arg);
        bool ok = false;
        switch (cls) {
        case TagClassText: ok = SaveText(io, *static_cast<const QString*>(io.object)); break;
        case TagClassXYZ: ok = SaveXYZ(io, *static_cast<const sCIEXYZ*>(io.object)); break;
        case TagClassMatrix: ok = SaveMatrix(io, *static_cast<const mat33real_t*>(io.object)); break;
        case TagClassCurve: ok = static_cast<const cGammaTable*>(io.object)->Save(io); break;
        case TagClassLUT: ok = static_cast<const cLUT*>(io.object)->Save(io); break;
        case TagClassChromaticity: ok = SaveChromaticity(io, *static_cast<const sCIExyYTriple*>(io.object)); break;
        case TagClassDateTime: ok = SaveDate(io, *static_cast<const QDateTime*>(io.object)); break;
        case TagClassUnknown: ok = SaveUnknown(io, *static_cast<const sUnknownTag*>(io.object)); break;
        }
        // Success is reported by handing back the caller's own object. It is not a new one, and
        // ownership does not change.
        return ok ? io.object : nullptr;
    }
    }
    return nullptr;
}

// Pads the output with zeros to the next multiple of 4, counted from the start of the device.
bool WriteAlignment(QDataStream& s)
{
    qint64 pos = s.device()->pos();
    // At position 13 this gives (4 - 1) & 3 = 3 bytes; at 16 the outer mask turns 4 into 0, so an
    // aligned position gets no padding.
    int pad = int((4 - (pos & 3)) & 3);
    static const char zeros[4] = {};
    return pad == 0 || s.writeRawData(zeros, pad) == pad;
}

} // namespace CMM
} // namespace Nuvel
