#pragma once
// ICC tag types: the class that holds each tag signature, and the four
// actions (copy, delete, load, save) of every class.
//
// Tags live in a profile as type-erased objects owned by the profile; only
// Tag2ClassAction creates, copies, reads, writes and destroys them, and the
// object's class follows from the signature alone (TagClassOf). Readers
// check every size, offset and count against the bytes of the tag before
// they allocate; a malformed tag sets the stream to corrupt data, logs a
// critical message and fails.

#include "cmm/ICCTypes.h"

#include <QtGlobal>

#include <cstdint>
#include <vector>

class QDataStream;
class QDateTime;
class QString;

namespace Nuvel {
namespace CMM {

class cProfile;
class cGammaTable;
class cLUT;
struct sCIEXYZ;
struct sCIExyYTriple;
struct mat33real_t;

// The context of a tag load or save.
struct sTagIO {
    const cProfile* profile = nullptr; // read for version, PCS and colour space
    QDataStream* stream = nullptr;
    icTagSignature sig = 0;
    uint32_t offset = 0;       // of the tag's data from the profile's start
    void* object = nullptr;    // the tag's object (save)
    uint64_t limit = 0;        // load: stream position where the tag's bytes end
};

enum eTagAction { TagCopy = 0, TagDelete = 1, TagLoad = 2, TagSave = 3 };

// The classes tags are held in.
enum eTagClass {
    TagClassText,        // QString
    TagClassXYZ,         // sCIEXYZ
    TagClassMatrix,      // mat33real_t
    TagClassCurve,       // cGammaTable
    TagClassLUT,         // cLUT
    TagClassChromaticity,// sCIExyYTriple
    TagClassDateTime,    // QDateTime
    TagClassUnknown,     // sUnknownTag
};

// A tag of any other signature, kept as its raw bytes (type signature included).
struct sUnknownTag {
    enum : uint32_t { Marker = 0x5A5AECECu };
    uint32_t marker = Marker;
    std::vector<uint8_t> bytes;
};

eTagClass TagClassOf(icTagSignature sig);

// The class of each holder type, for typed access to tags.
template <class T> struct TagClassOfType;
template <> struct TagClassOfType<QString> { static constexpr eTagClass value = TagClassText; };
template <> struct TagClassOfType<sCIEXYZ> { static constexpr eTagClass value = TagClassXYZ; };
template <> struct TagClassOfType<mat33real_t> { static constexpr eTagClass value = TagClassMatrix; };
template <> struct TagClassOfType<cGammaTable> { static constexpr eTagClass value = TagClassCurve; };
template <> struct TagClassOfType<cLUT> { static constexpr eTagClass value = TagClassLUT; };
template <> struct TagClassOfType<sCIExyYTriple> { static constexpr eTagClass value = TagClassChromaticity; };
template <> struct TagClassOfType<QDateTime> { static constexpr eTagClass value = TagClassDateTime; };
template <> struct TagClassOfType<sUnknownTag> { static constexpr eTagClass value = TagClassUnknown; };

// Runs `action` of the class of `sig`. TagCopy: arg is an object or null,
// returns a new copy or a default object. TagDelete: destroys arg, returns
// null. TagLoad: arg is the sTagIO, the stream at the tag's offset, size the
// directory's size; returns the new object or null. TagSave: arg is the
// sTagIO with the object; returns the object or null on failure.
void* Tag2ClassAction(icTagSignature sig, eTagAction action, void* arg, unsigned long size = 0);

// Zero bytes up to the next multiple of four of the device position.
bool WriteAlignment(QDataStream& s);

// Shared helpers of the tag readers and writers.
namespace TagIO {
// Marks the stream corrupt (when still OK) and logs the message.
void Corrupt(QDataStream& s, const char* fmt, ...) Q_ATTRIBUTE_FORMAT_PRINTF(2, 3);
// Reads the type signature and reserved bytes; 0 on failure (logged).
icTagTypeSignature ReadBase(QDataStream& s);
bool WriteBase(QDataStream& s, icTagTypeSignature type);
// Bytes left in the tag from the current position.
uint64_t Remaining(const sTagIO& io);
int32_t ToS15Fixed16(float v);
// Tables in blocks: big-endian 16-bit values, and bytes widened to 16 bits
// (v * 257). A short read sets the stream past its end, leaves the values
// not read at 0 and returns false; the caller has checked the length
// against the tag's bytes. Cost: one device read per 32 KiB.
bool ReadWords(QDataStream& s, uint16_t* out, size_t n);
// The next `bytes` bytes of the stream when its device is a buffer in
// memory that holds them: a pointer into the buffer, the position moved
// past them. Null otherwise (nothing moved): the caller reads instead.
const uint8_t* BufferView(QDataStream& s, size_t bytes);
bool ReadBytesAs16(QDataStream& s, uint16_t* out, size_t n);
// Writes big-endian 16-bit values, or each value as the byte
// (v + 127) / 257, in blocks; false when the stream fails.
bool WriteWords(QDataStream& s, const uint16_t* v, size_t n);
bool Write16AsBytes(QDataStream& s, const uint16_t* v, size_t n);
} // namespace TagIO

} // namespace CMM
} // namespace Nuvel
