#pragma once
// The declarations of the tags a camera reader takes, and the one way a
// reader gets their values.
//
// Every tag a reader takes is declared once, as data: its number, its name
// as the tag engine names it, the directory it lives in, the field types
// and counts it may have, and what a value the reader cannot use does: the
// file is refused naming the tag (Unfit::Refuse), or the picture is
// developed without it and the tag is said in the load warnings
// (Unfit::Without, through CameraSensor::NoteUnusableInput).
//
// A reader reads a directory through DeclaredTags, whose lookups take a
// declaration, not a name: a tag that is not declared cannot be looked up.
// The first lookup of a declaration judges the entry as the file stores
// it:
//   - a field type outside the declared types (and outside the types whose
//     values are taken when whole, `byValue`);
//   - a count outside the declared counts;
//   - values out of line that the entry places at 0 (in the file's
//     header) or inside the directory that holds it (its own entries);
//   - a value outside [low, high] (where the declaration has a range), and
//     for `byValue` types one that is not a whole number;
// an unfit entry is then refused or set aside by the declaration's rule,
// and a set-aside entry is absent to every later lookup. Values past the
// end of the file and unknown field types are set aside by the tag engine
// and refused by name (TagsFileStruct::RefuseNoValues).

#include "document/fileformat/FileFormatError.h"
#include "document/fileformat/MetaDataNode.h"

#include <QString>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

class CameraSensor;
class TagsFileStruct;

namespace CameraTags {

// bit t = TIFF field type t.
constexpr unsigned Type(int t) { return 1u << t; }
// (An IFD, 13, is the type of a directory's place: a tag that holds one
// takes it beside LONG, kPointer; no other tag takes it.)
constexpr unsigned kByte = Type(1), kAscii = Type(2), kShort = Type(3), kLong = Type(4), kRational = Type(5),
                   kSByte = Type(6), kUndefined = Type(7), kSShort = Type(8), kSLong = Type(9), kSRational = Type(10),
                   kFloat = Type(11), kDouble = Type(12), kIfd = Type(13);
// A directory's or block's place: LONG or IFD (TIFF Technical Note 1).
constexpr unsigned kPointer = kLong | kIfd;
// Whole numbers of 16 or 32 bits, unsigned; the same with their signed
// types; every number type.
constexpr unsigned kUnsigned = kShort | kLong;
constexpr unsigned kWhole = kByte | kShort | kLong | kSByte | kSShort | kSLong;
constexpr unsigned kReal = kRational | kSRational | kFloat | kDouble;
constexpr unsigned kNumber = kWhole | kReal;
constexpr unsigned kBytes = kByte | kUndefined;
// Real numbers, unsigned and signed: the rational type, or a floating-point
// one (whose every value must be a normal finite number: the bytes of
// whole numbers or fractions read as FLOAT or DOUBLE are subnormal or not
// numbers).
constexpr unsigned kUReal = kRational | kFloat | kDouble;
constexpr unsigned kSReal = kSRational | kFloat | kDouble;

enum class Unfit : unsigned char {
    Refuse,  // the file is refused naming the tag and why
    Without, // developed without it, said in the load warnings
};

constexpr std::uint32_t kAnyCount = 0xFFFFFFFFu;

struct Declaration {
    unsigned short number;
    const char* name;   // as the tag engine names the entry
    const char* where;  // the directory: "IFD0", "raw IFD", "EXIF", ...
    unsigned types;     // the field types taken as stored
    std::uint32_t minCount, maxCount;
    Unfit unfit;
    // Field types whose values are taken when each is a whole number
    // within [low, high] (said, naming the type); 0: none.
    unsigned byValue = 0;
    // The range of the values (as stored too) where high > low: a value
    // outside it is not the tag's (a 16-bit tag stored as LONG with
    // another word in its high half).
    double low = 0, high = 0;
};

// Builds a declaration's row (the usual shape: no types by value).
constexpr Declaration Declare(unsigned short number, const char* name, const char* where, unsigned types,
                              std::uint32_t minCount, std::uint32_t maxCount, Unfit unfit)
{
    return Declaration{number, name, where, types, minCount, maxCount, unfit, 0, 0, 0};
}

// A reader's list of declarations, one row each:
//   X(Name, number, where, types, minCount, maxCount, Refuse | Without)
// and CORVANTA_TAG_BY_VALUE rows with the types taken by value and their
// range. CORVANTA_DEFINE_TAGS(LIST) makes each row a constant named as
// the tag and kAll, every row, in the namespace it stands in.
#define CORVANTA_TAG_ROW(Name, number, where, types, minCount, maxCount, unfit)                                    \
    inline constexpr ::Nuvel::Document::FileFormat::CameraTags::Declaration Name{                                   \
        number, #Name, where, types, minCount, maxCount, ::Nuvel::Document::FileFormat::CameraTags::Unfit::unfit, 0, \
        0, 0};
#define CORVANTA_TAG_BY_VALUE_ROW(Name, number, where, types, minCount, maxCount, unfit, byValue, low, high)       \
    inline constexpr ::Nuvel::Document::FileFormat::CameraTags::Declaration Name{                                   \
        number, #Name, where, types, minCount, maxCount, ::Nuvel::Document::FileFormat::CameraTags::Unfit::unfit,    \
        byValue, low, high};
// A row for a tag whose name in the tag engine is no identifier
// ("Exif IFD Pointer"): N(Constant, "name", number, where, types,
// minCount, maxCount, Refuse | Without), in a list of its own expansion.
#define CORVANTA_TAG_NAMED_ROW(Name, text, number, where, types, minCount, maxCount, unfit)                         \
    inline constexpr ::Nuvel::Document::FileFormat::CameraTags::Declaration Name{                                   \
        number, text, where, types, minCount, maxCount, ::Nuvel::Document::FileFormat::CameraTags::Unfit::unfit, 0,  \
        0, 0};
#define CORVANTA_TAG_ADDRESS(Name, ...) &Name,
#define CORVANTA_DEFINE_TAGS(LIST)                                                                                 \
    LIST(CORVANTA_TAG_ROW, CORVANTA_TAG_BY_VALUE_ROW)                                                              \
    inline constexpr const ::Nuvel::Document::FileFormat::CameraTags::Declaration* kAll[] = {                       \
        LIST(CORVANTA_TAG_ADDRESS, CORVANTA_TAG_ADDRESS)};

// Every field type the tag engine knows (1 to 13): a maker note's value
// field is its place whatever its type.
constexpr unsigned kAnyType = kNumber | kBytes | kAscii;

// The EXIF exposure values every camera reader reports (its "EXIF"
// directory), declared once and listed in each reader's rows.
#define CORVANTA_EXIF_EXPOSURE_TAGS(X, V)                                                                          \
    X(ExposureTime, 33434, "EXIF", kUReal, 1, 1, Without)                                                          \
    X(FNumber, 33437, "EXIF", kUReal, 1, 1, Without)                                                               \
    X(FocalLength, 37386, "EXIF", kUReal, 1, 1, Without)                                                           \
    V(ISOSpeedRatings, 34855, "EXIF", kUnsigned, 1, kAnyCount, Without, 0, 0, 65535)                               \
    X(MaxApertureValue, 37381, "EXIF", kUReal, 1, 1, Without)                                                      \
    X(ApertureValue, 37378, "EXIF", kUReal, 1, 1, Without)

// The reason an entry is unfit for its declaration ("it is stored with the
// field type 5 (RATIONAL), which it does not have (it is SHORT or LONG)"),
// empty when it is fit. `directoryAt`, `entries`: the directory holding
// the entry, for values placed inside it (entries 0: unknown).
QString UnfitReason(const Declaration& d, const PDataNode& entry, std::uint64_t directoryAt, std::uint64_t entries);

// Why the bytes of a colour-filter pattern of red, green and blue sites
// (TIFF/EP CFAPattern) are not such a pattern: a colour outside 0 to 2;
// empty when each is one of them.
QString PatternColoursUnfit(const QByteArray& pattern);

// "Damaged file! The tag X cannot be used (why)." — a declaration's
// refusal.
QString RefusalText(const char* name, const QString& why);

// The entry of a pointer the tag engine follows rather than keeps (SubIFDs,
// the EXIF directory's, the maker note's), read again from `dir` through
// `file` and judged by its declaration, its place too (not into the
// file's header, nor into the directory that holds it): why it is unfit,
// empty when it is fit or absent (or of a type the engine does not know:
// set aside by the walk, and refused by name). The stream's position is
// kept. `place` false: the type and count alone (a reader that says the
// places by CameraSensor::CheckInputPointers).
QString PointerUnfit(TagsFileStruct& file, const Declaration& d, const PContainerNode& dir, bool place = true);

// A reader's refusal of the tags it takes from `dir` that the file stores
// with no values, with values past the end of the file, of a type the tag
// engine does not know or set aside, or of a directory cut short
// (TagsFileStruct::RefuseNoValues, by the declarations' names; with no
// tags, the directory's cut alone).
void RefuseNoValues(const PContainerNode& dir, std::initializer_list<const Declaration*> tags);

// The name of the entry of the declaration's number in `dir`, as the tag
// walk named it (TagsFileStruct::kNumbers: a tag that another of the
// directory's tags is named as has its number in its name); the
// declaration's own name where the walk names no entry of that number.
QByteArray EntryName(const PContainerNode& dir, const Declaration& d);

// The values of one directory's declared tags.
class DeclaredTags {
public:
    // `sensor` takes the notes of tags developed without (may be null: a
    // reader of metadata only, whose set-aside tags are absent in silence).
    DeclaredTags(const PContainerNode& dir, CameraSensor* sensor);

    // Whether the tag is there and fit (a set-aside tag is not).
    bool has(const Declaration& d) const { return count(d) > 0; }
    // Whether the file stores the tag with a count of 0.
    bool noValues(const Declaration& d) const;
    int count(const Declaration& d) const;
    // The field type as stored (0 for none).
    unsigned type(const Declaration& d) const;
    double d(const Declaration& d, int i = 0) const;
    unsigned u(const Declaration& d, int i = 0) const;
    int i(const Declaration& d, int index = 0) const;
    // A byte-typed value as stored (the engine keeps short ones in a field
    // of four bytes: its length attribute says how many count).
    QByteArray bytes(const Declaration& d) const;
    QString text(const Declaration& d) const;
    std::vector<double> all(const Declaration& d) const;
    // The entry node of a fit tag (empty node when absent or set aside).
    PDataNode node(const Declaration& d) const;
    // The refusal of a file that needs the tag: "Damaged file! The tag X
    // cannot be used (why)." where it was set aside, else "Damaged file!
    // The tag X is missing."
    FileFormatError missing(const Declaration& d) const;
    // Why the tag was set aside (empty when it is fit or absent).
    QString whySetAside(const Declaration& d) const;

    const PContainerNode& dir() const { return m_dir; }

private:
    bool fit(const Declaration& d) const;
    PDataNode raw(const Declaration& d) const;
    QByteArray nameOf(const Declaration& d) const;
    PContainerNode m_dir;
    // The entries' names by their numbers (TagsFileStruct::kNumbers).
    std::map<unsigned, QByteArray> m_names;
    CameraSensor* m_sensor;
    std::uint64_t m_at = 0, m_entries = 0;
    // Each declaration judged: empty when fit, else why it was set aside.
    mutable std::map<const Declaration*, QString> m_judged;
};

// The rows of the shared EXIF exposure list (CORVANTA_EXIF_EXPOSURE_TAGS)
// as one reader's list declares them: CORVANTA_EXPOSURE_ROWS(Namespace).
struct ExposureRows {
    const Declaration& exposureTime;
    const Declaration& fNumber;
    const Declaration& focalLength;
    const Declaration& iso;
    const Declaration& maxAperture;
    const Declaration& aperture;
};
#define CORVANTA_EXPOSURE_ROWS(NS)                                                                                 \
    ::Nuvel::Document::FileFormat::CameraTags::ExposureRows                                                        \
    {                                                                                                              \
        NS::ExposureTime, NS::FNumber, NS::FocalLength, NS::ISOSpeedRatings, NS::MaxApertureValue, NS::ApertureValue \
    }

// A camera sensor's exposure values from the EXIF directory's rows, each
// where its row takes it: the exposure time, the f-number, the focal
// length, the ISO speed (`withIso` false: the reader's own), and the
// aperture (MaxApertureValue, ApertureValue over it).
template <class Sensor>
void ReadExposure(const DeclaredTags& te, const ExposureRows& rows, Sensor& sensor, bool withIso = true)
{
    auto real = [&te](const Declaration& d, float& field) {
        if (te.has(d))
            field = float(te.d(d));
    };
    real(rows.exposureTime, sensor.ExposureTime);
    real(rows.fNumber, sensor.FNumber);
    real(rows.focalLength, sensor.FocalLength);
    if (withIso && te.has(rows.iso))
        sensor.ISO = te.u(rows.iso);
    real(rows.maxAperture, sensor.ApertureValue);
    real(rows.aperture, sensor.ApertureValue);
}

} // namespace CameraTags
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
