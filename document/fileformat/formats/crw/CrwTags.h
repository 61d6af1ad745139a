#pragma once
// Every record the CRW reader takes, declared once (camera/TagDeclarations.h),
// and the one way the reader gets their values (DeclaredRecords).
//
// A CRW file is a CIFF heap of records, not TIFF entries: each record is a
// type word (its identity: the data kind in bits 0x3800, the index in bits
// 0x07FF; bit 0x4000 when its eight value bytes lie in the entry itself),
// a size in bytes and an offset from the start of the heap holding it; a
// record of a heap kind (0x2800, 0x3000) is a heap of records itself. A
// row gives the record's identity as `number`, its name as the walk names
// it, the heap it lives in (`where`, the path of heap names from the root
// heap "TMP"), its data kind (`types`: CiffKind of the identity's kind
// bits), the values it may hold (`minCount`, `maxCount`: 16-bit words for
// the word kind, 32-bit values for the long kind, bytes otherwise) and
// what a value the reader cannot use does: Refuse, the file is refused
// naming the record and why; Without, the picture is developed without it
// and the record is said.
//
// The first lookup of a declaration judges the record as the file stores
// it (after the walk has refused every record outside its heap, past the
// end of the file or over its heap's record table by name):
//   - no record of its identity in its heap, but one of its index with
//     another data kind (the type word changed): unfit, naming the kind;
//   - a heap record whose heap of records cannot be walked (too short,
//     its record table out of its bytes);
//   - a size that is no whole number of its values, or a number of values
//     outside the declared ones;
//   - data that overlap another record's in the same heap: the file is
//     refused (whichever of the two is out of place, neither can be
//     taken), naming both, whatever the row's rule.
// A record set aside is absent to every later lookup.

#include "document/fileformat/FileFormatError.h"
#include "document/fileformat/MetaDataNode.h"
#include "document/fileformat/formats/camera/TagDeclarations.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

class CameraSensor;

namespace CrwTags {

using namespace CameraTags;

// The data kind of a record's identity (bits 0x3800), as a declaration's
// type bit (above the TIFF field types, which a CIFF record has none of).
constexpr unsigned CiffKind(unsigned identity) { return 1u << (20 + ((identity >> 11) & 7)); }
constexpr unsigned kCiffBytes = CiffKind(0x0000), kCiffText = CiffKind(0x0800), kCiffWords = CiffKind(0x1000),
                   kCiffLongs = CiffKind(0x1800), kCiffBlock = CiffKind(0x2000), kCiffHeap = CiffKind(0x2800),
                   kCiffHeap2 = CiffKind(0x3000), kCiffOpaque = CiffKind(0x3800);

// The root heap's records: the sensor data, the two embedded JPEGs (the
// previews) and the image properties.
namespace Root {
#define CORVANTA_CRW_ROOT_RECORDS(X, V)                                                                            \
    X(RawData, 0x2005, "TMP", kCiffBlock, 1, kAnyCount, Refuse)                                                    \
    X(JpgFromRaw, 0x2007, "TMP", kCiffBlock, 1, kAnyCount, Without)                                                \
    X(ThumbnailImage, 0x2008, "TMP", kCiffBlock, 1, kAnyCount, Without)                                            \
    X(ImageProps, 0x300A, "TMP", kCiffHeap2, 6, kAnyCount, Refuse)
CORVANTA_DEFINE_TAGS(CORVANTA_CRW_ROOT_RECORDS)
} // namespace Root

// The image properties: the picture's size and rotation (seven 32-bit
// values: width, height, aspect, rotation, depths), the camera's heap and
// the EXIF heap (the development's records).
namespace ImageProps {
#define CORVANTA_CRW_IMAGEPROPS_RECORDS(X, V)                                                                      \
    X(ImageInfo, 0x1810, "TMP/ImageProps", kCiffLongs, 7, kAnyCount, Without)                                      \
    X(CameraObject, 0x2807, "TMP/ImageProps", kCiffHeap, 6, kAnyCount, Without)                                    \
    X(EXIF, 0x300B, "TMP/ImageProps", kCiffHeap2, 6, kAnyCount, Refuse)
CORVANTA_DEFINE_TAGS(CORVANTA_CRW_IMAGEPROPS_RECORDS)
} // namespace ImageProps

// The camera: make and model (two texts), its specification heap.
namespace CameraObject {
#define CORVANTA_CRW_CAMERAOBJECT_RECORDS(X, V)                                                                    \
    X(RawMakeModel, 0x080A, "TMP/ImageProps/CameraObject", kCiffText, 2, kAnyCount, Without)                       \
    X(CameraSpecification, 0x3004, "TMP/ImageProps/CameraObject", kCiffHeap2, 6, kAnyCount, Without)
CORVANTA_DEFINE_TAGS(CORVANTA_CRW_CAMERAOBJECT_RECORDS)
} // namespace CameraObject

namespace CameraSpecification {
#define CORVANTA_CRW_CAMERASPECIFICATION_RECORDS(X, V)                                                             \
    X(BaseISO, 0x101C, "TMP/ImageProps/CameraObject/CameraSpecification", kCiffWords, 1, kAnyCount, Without)
CORVANTA_DEFINE_TAGS(CORVANTA_CRW_CAMERASPECIFICATION_RECORDS)
} // namespace CameraSpecification

// The development's records. (ColorInfo1 is stored as bytes and read as
// 16-bit words; ColorInfo2's three-colour form needs 54 words, its
// four-colour one 64, which the reader says; ShotInfo's white balance
// setting is its word 7, CameraSettings' lens its word 22, the decoder
// table's number its value 0 and the sensor data's skip its value 2;
// FlashInfo (guide number, threshold) and ExposureInfo (compensation,
// shutter speed, aperture, as 32-bit floats) go to the metadata only.)
namespace Exif {
#define CORVANTA_CRW_EXIF_RECORDS(X, V)                                                                            \
    X(ModelID, 0x1834, "TMP/ImageProps/EXIF", kCiffLongs, 1, kAnyCount, Without)                                   \
    X(DecoderTable, 0x1835, "TMP/ImageProps/EXIF", kCiffLongs, 3, kAnyCount, Refuse)                               \
    X(SensorInfo, 0x1031, "TMP/ImageProps/EXIF", kCiffWords, 8, kAnyCount, Refuse)                                 \
    X(ColorInfo1, 0x0032, "TMP/ImageProps/EXIF", kCiffBytes, 2, kAnyCount, Without)                                \
    X(ColorInfo2, 0x102C, "TMP/ImageProps/EXIF", kCiffWords, 54, kAnyCount, Without)                               \
    X(WhiteBalanceTable, 0x10A9, "TMP/ImageProps/EXIF", kCiffWords, 1, kAnyCount, Without)                         \
    X(ShotInfo, 0x102A, "TMP/ImageProps/EXIF", kCiffWords, 8, kAnyCount, Without)                                  \
    X(CameraSettings, 0x102D, "TMP/ImageProps/EXIF", kCiffWords, 23, kAnyCount, Without)                           \
    X(FocalLength, 0x1029, "TMP/ImageProps/EXIF", kCiffWords, 1, kAnyCount, Without)                               \
    X(ColorTemperature, 0x10AE, "TMP/ImageProps/EXIF", kCiffWords, 1, kAnyCount, Without)                         \
    X(FlashInfo, 0x1813, "TMP/ImageProps/EXIF", kCiffLongs, 2, kAnyCount, Without)                                 \
    X(ExposureInfo, 0x1818, "TMP/ImageProps/EXIF", kCiffLongs, 3, kAnyCount, Without)
CORVANTA_DEFINE_TAGS(CORVANTA_CRW_EXIF_RECORDS)
} // namespace Exif

// Every judged declaration, heap by heap.
std::vector<const Declaration*> Judged();
// The declarations of one heap (by its path).
std::vector<const Declaration*> OfHeap(const QByteArray& where);

// One record as the walk found it.
struct Record {
    unsigned tag = 0;           // the type word as stored (0x4000 included)
    std::uint32_t size = 0;     // bytes (8 for a value in the entry)
    std::uint32_t offset = 0;   // from the heap's start (unused in the entry)
    bool inEntry = false;
    PDataNode node;             // its values as the walk read them
    QString unreadable;         // a heap record whose heap could not be walked: why
};

// One heap: its path of names ("TMP/ImageProps/EXIF"), place, records.
struct Heap {
    QByteArray path;
    std::uint32_t start = 0, length = 0, table = 0;
    std::vector<Record> records;
};

// Thrown by a lookup that refuses the file (caught and rethrown as the
// error by the reader's description).
struct RecordRefusal {
    FileFormatError error;
};

// The values of the declared records of a walked file.
class DeclaredRecords {
public:
    // `sensor` takes the notes of records developed without (may be null:
    // set-aside records are then absent in silence).
    DeclaredRecords(const std::vector<Heap>& heaps, bool littleEndian, CameraSensor* sensor);

    bool has(const Declaration& d) const { return record(d) != nullptr; }
    // Whether its heap holds a record of its identity, unjudged (what a
    // file cut short leaves is told by it).
    bool stored(const Declaration& d) const;
    // The number of values (words, 32-bit values or bytes, by the kind).
    int count(const Declaration& d) const;
    // Value i: a word or 32-bit value (words for a byte record: ColorInfo1).
    unsigned u(const Declaration& d, int i) const;
    float f(const Declaration& d, int i) const;
    // Text i of a text record.
    QString text(const Declaration& d, int i) const;
    // The file position and size of a record's data.
    std::uint64_t at(const Declaration& d) const;
    std::uint32_t size(const Declaration& d) const;
    // "The tag X cannot be used (why)." where it was set aside, else "The
    // tag X is missing.", both after "Damaged file!".
    FileFormatError missing(const Declaration& d) const;

private:
    const Record* record(const Declaration& d) const;
    const Heap* heapOf(const Declaration& d) const;
    QString judge(const Declaration& d, const Heap* heap, const Record*& found) const;
    const std::vector<Heap>& m_heaps;
    bool m_little;
    CameraSensor* m_sensor;
    struct Verdict {
        const Record* record;
        QString why;
    };
    mutable std::map<const Declaration*, Verdict> m_judged;
};

// "0x102c" and "ColorInfo2 (0x102c)": how a record is named in words.
QString RecordWords(const QByteArray& name, unsigned tag);

} // namespace CrwTags
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
