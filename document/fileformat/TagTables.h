#pragma once
// Tag tables of the metadata writers and the rational value types.
//
// A metadata entry is written into a TIFF directory only when its name
// stands in one of the tables: the row gives the tag number, the field types
// it may have (bit t = TIFF field type t; bit 14 = a date and time written as
// ASCII) and the expected count (0 = any). The tables are constant.

#include <QByteArray>
#include <QString>

namespace Nuvel {
namespace Document {
namespace FileFormat {

struct TAG {
    unsigned short tag;
    unsigned int types;
    unsigned int count;
    QByteArray name;
};

enum TiffFieldType : int {
    TIFF_BYTE = 1, TIFF_ASCII = 2, TIFF_SHORT = 3, TIFF_LONG = 4, TIFF_RATIONAL = 5,
    TIFF_SBYTE = 6, TIFF_UNDEFINED = 7, TIFF_SSHORT = 8, TIFF_SLONG = 9, TIFF_SRATIONAL = 10,
    TIFF_FLOAT = 11, TIFF_DOUBLE = 12, TIFF_IFD = 13,
    TIFF_DATETIME = 14, // the program's own type of a parsed date-time entry
};

extern const TAG IFDtags[];
extern const unsigned int IFDtagsCount; // 35
extern const TAG EXIFtags[];
extern const unsigned int EXIFtagsCount; // 59
extern const TAG InteroperabilityIFDtags[];
extern const unsigned int InteroperabilityIFDtagsCount; // 2
extern const TAG GPStags[];
extern const unsigned int GPStagsCount; // 32
extern const TAG PrivateIFDtags[];
extern const unsigned int PrivateIFDtagsCount; // 24

// ---- the field types a tag read from a file may have
// One table for every reader of TIFF-structured files (TIFF, DNG and the
// camera formats): a tag of the table stored with a field type its row
// lacks is set aside by the directory walks (named on its directory with its
// type, not added, not followed) and refused by name, with its type, by a
// reader that takes it (TagsFileStruct::RefuseNoValues). A row holds for an
// entry of its tag number that the structure reading it names as the row
// does (a maker note's or a private directory's tag of the same number is
// another tag). Tags not in the table keep whatever type they are stored
// with.
struct AllowedFieldTypes {
    unsigned short tag;
    const char* name;
    unsigned int types; // bit t = field type t
};
// The row of tag `tag` named `name`, or null.
const AllowedFieldTypes* FindAllowedFieldTypes(unsigned int tag, const QByteArray& name);
// Whether an entry of tag `tag` named `name` may be stored with field type
// `type` (true for a tag the table has no row for).
bool FieldTypeAllowed(unsigned int tag, const QByteArray& name, int type);
// "BYTE", "SHORT", ... for a field type of TIFF (1 to 13); the number else.
QString FieldTypeName(int type);
// The types of a row's mask as a reader says them: "SHORT or LONG",
// "SHORT, LONG or IFD".
QString FieldTypeNames(unsigned int types);

// The field type written for a row's type mask: a TiffFieldType, TIFF_DATETIME
// for a date-time (written as ASCII count 20), or 0 when the mask selects none.
int WrittenType(unsigned int mask);

// The first row named `name` (exact, case-sensitive), or null.
const TAG* FindTag(const TAG* table, unsigned int rows, const QByteArray& name);

struct Rational {
    int numerator = 0;
    int denominator = 1;

    Rational() = default;
    Rational(int n, int d) : numerator(n), denominator(d) {}
    Rational(double v);
    Rational(float v);
    operator float() const { return float(numerator) / float(denominator); }
    operator double() const { return double(numerator) / double(denominator); }
};

struct URational {
    unsigned int numerator = 0;
    unsigned int denominator = 1;

    URational() = default;
    URational(unsigned int n, unsigned int d) : numerator(n), denominator(d) {}
    URational(double v);
    URational(float v);
    operator float() const { return float(numerator) / float(denominator); }
    operator double() const { return double(numerator) / double(denominator); }
};

// The fraction n / d (32-bit signed, d > 0) that approximates x within
// |x| / 1e6, by adding the reciprocal of the nearest integer to what is
// still missing. NaN gives 0/1; values at or beyond the ends of the field
// give -2^31 / 1 and (2^31 - 1) / 1; a value other than 0 never gives 0:
// one closer to 0 than 1 / (2^31 - 1) gives that (with its sign); the loop
// is bounded, and a step whose terms would leave the field ends it with the
// fraction found so far.
template <typename F> Rational FloatToRational(F x);

// The fraction n / d of the unsigned 32-bit field (TIFF RATIONAL) that
// approximates x >= 0 the same way, over the whole range of the field:
// whole numbers up to 2^32 - 1 exactly (4294967295 / 1), and 1 / (2^32 - 1)
// exactly. NaN and values of 0 or below give 0/1; a value above 0 never
// gives 0. Values of 2^32 and beyond are clamped to (2^32 - 1) / 1, values
// below 1 / (2^32 - 1) raised to it (`clamped`, when given, says either).
URational FloatToURational(double x, bool* clamped = nullptr);

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
