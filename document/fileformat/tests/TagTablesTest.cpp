/*
 * Checks the conversion of floating-point numbers to signed and unsigned fractions, then the tag
 * tables that the writer uses. The fraction tests run from plain values to the ends of the 32-bit
 * fields. The table tests look rows up by name and compare number, type mask and count with copies
 * of the standards typed in below, and then compare the GPS and Exif rows with the XML listing of
 * an installed exiftool. That last test starts an external process; the others need nothing
 * outside the program. A row added to a table needs its count and its standard copy changed here
 * too.
 */
#include <QProcess>
#include <QXmlStreamReader>

#include <map>
#include "document/fileformat/TagTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Nuvel::Document::FileFormat;

struct RationalCase {
    double value;
    int numerator;
    int denominator;
};

// Needs no state of its own: each value in the suite below becomes a separate test, so one failing
// fraction does not hide the others.
class FloatToRationalCases : public ::testing::TestWithParam<RationalCase> {};

TEST_P(FloatToRationalCases, GivesTheExpectedFraction)
{
    const RationalCase& c = GetParam();
    const Rational r = FloatToRational<double>(c.value);
    EXPECT_EQ(r.numerator, c.numerator) << c.value;
    EXPECT_EQ(r.denominator, c.denominator) << c.value;
    // The same fraction is expected after narrowing to float. float(0.3) is about 0.300000012, yet
    // 3/10 must come back, so the conversion has to stop at a close simple fraction rather than
    // expand the stored bits exactly.
    const Rational f = FloatToRational<float>(float(c.value));
    EXPECT_EQ(f.numerator, c.numerator) << c.value;
    EXPECT_EQ(f.denominator, c.denominator) << c.value;
}

// Zero has the single form 0/1 and whole numbers have denominator 1. The comparison is of both
// parts, so an equal but unreduced fraction such as 2/4 for 0.5 fails.
INSTANTIATE_TEST_SUITE_P(Cases, FloatToRationalCases,
                         ::testing::Values(RationalCase{0.5, 1, 2}, RationalCase{0.3, 3, 10},
                                           RationalCase{1.0 / 3.0, 1, 3}, RationalCase{72.0, 72, 1},
                                           RationalCase{-2.5, -5, 2}, RationalCase{-0.5, -1, 2},
                                           RationalCase{0.0, 0, 1}, RationalCase{1.0 / 125.0, 1, 125}));

TEST(FloatToRational, StaysWithinToleranceForAwkwardValues)
{
    for (double x : {3.14159265358979, 0.001, 123.456, 2.8, 1e-3 / 7, 65535.75}) {
        const Rational r = FloatToRational<double>(x);
        ASSERT_NE(r.denominator, 0);
        // The tolerance is relative, one part in 100000: about 0.00000001 for 0.001, but about
        // 0.66 for 65535.75. No particular fraction is demanded here, only closeness.
        EXPECT_LE(std::fabs(double(r) - x), std::fabs(x) / 1e5) << x;
    }
}

TEST(FloatToRational, OutOfRangeValuesAreDefined)
{
    // NaN becomes 0/1, while huge values and infinities stop at the end of the int range on their
    // own side. The bounds must be tested before any cast, because converting an out-of-range
    // double to int is undefined in C++.
    EXPECT_EQ(FloatToRational<double>(std::nan("")).numerator, 0);
    EXPECT_EQ(FloatToRational<double>(std::nan("")).denominator, 1);
    EXPECT_EQ(FloatToRational<double>(1e300).numerator, std::numeric_limits<int>::max());
    EXPECT_EQ(FloatToRational<double>(-std::numeric_limits<double>::infinity()).numerator,
              std::numeric_limits<int>::min());
    // Only a usable denominator is asked for here; the exact result for 1e-12, 1 over the largest
    // int, is checked in the test of the signed ends.
    const Rational tiny = FloatToRational<double>(1e-12);
    EXPECT_NE(tiny.denominator, 0);
}

// Whether the unsigned field holds a value: 1 / (2^32 - 1) and 2^32 - 1
// exactly, a value below or above them written as them and said.
TEST(FloatToURational, SaysTheValuesItCannotHold)
{
    // `clamped` is the expected report that the value lay outside what the field can hold.
    struct Case {
        double value;
        unsigned numerator, denominator;
        bool clamped;
    };
    // The flag is about range, not rounding. 2 / 4294967295 has the reciprocal 2147483647.5, so it
    // is written as 1/2147483648, slightly off but not clamped. 4294967296 is one too large and is
    // clamped. Zero lies below the smallest positive fraction but has its own exact form, 0/1, so
    // it is not reported.
    for (const Case& c : {Case{1.0 / 4294967295.0, 1u, 4294967295u, false}, Case{1e-12, 1u, 4294967295u, true},
                          Case{2.0 / 4294967295.0, 1u, 2147483648u, false}, Case{4294967295.0, 4294967295u, 1u, false},
                          Case{4294967296.0, 4294967295u, 1u, true}, Case{0.0, 0u, 1u, false},
                          Case{1.0 / 3.0, 1u, 3u, false}}) {
        // Starts as the opposite of the expected answer, so a call that leaves the flag unwritten
        // fails in both the true and the false cases.
        bool clamped = !c.clamped;
        const URational r = FloatToURational(c.value, &clamped);
        EXPECT_EQ(r.numerator, c.numerator) << c.value;
        EXPECT_EQ(r.denominator, c.denominator) << c.value;
        EXPECT_EQ(clamped, c.clamped) << c.value;
    }
}

TEST(FloatToRational, ReachesBothEndsOfTheSignedField)
{
    struct Case {
        double value;
        int numerator, denominator;
    };
    // The signed range is lopsided: `least` is -2147483648 and `most` is 2147483647, so the
    // magnitude of `least` does not fit in an int.
    constexpr int most = std::numeric_limits<int>::max(), least = std::numeric_limits<int>::min();
    // -2147483648 must come out whole, so the conversion cannot take the absolute value as an int
    // first. Small values stop at a denominator of `most` and keep their sign: -1e-12 gives -1
    // over `most`, not zero.
    for (const Case& c : {Case{-2147483648.0, least, 1}, Case{-3e9, least, 1}, Case{2147483647.0, most, 1},
                          Case{1.0 / 2147483647.0, 1, most}, Case{-1.0 / 2147483647.0, -1, most},
                          Case{1e-12, 1, most}, Case{-1e-12, -1, most}}) {
        const Rational r = FloatToRational<double>(c.value);
        EXPECT_EQ(r.numerator, c.numerator) << c.value;
        EXPECT_EQ(r.denominator, c.denominator) << c.value;
    }
    // -2147483648 is a power of two and so exact in float. 2147483647 is not, since it rounds up
    // to 2147483648, so the float form is tried at the lower end only.
    EXPECT_EQ(FloatToRational<float>(-2147483648.0f).numerator, least);
    EXPECT_EQ(FloatToRational<float>(1e-12f).denominator, most);
}

TEST(Rationals, UnsignedFormsAndConversions)
{
    const URational half(3.5);
    EXPECT_EQ(half.numerator, 7u);
    EXPECT_EQ(half.denominator, 2u);
    // The constructor wraps a negative value instead of clamping it to zero: -1 modulo 2^32 is
    // 4294967295.
    const URational minus(-1.0);
    EXPECT_EQ(minus.numerator, 4294967295u);
    EXPECT_EQ(minus.denominator, 1u);
    EXPECT_EQ(float(URational(1u, 3u)), 1.0f / 3.0f);
    // A zero denominator must divide as floating point and give infinity; an integer division
    // would be undefined.
    EXPECT_TRUE(std::isinf(double(Rational(1, 0))));
}

TEST(TagTables, SizesAndLookups)
{
    // These pin the table sizes, so a row added or dropped by accident shows at once. The private
    // table is checked here by its size alone; the other four are also compared row by row further
    // down.
    EXPECT_EQ(IFDtagsCount, 35u);
    EXPECT_EQ(EXIFtagsCount, 59u);
    EXPECT_EQ(InteroperabilityIFDtagsCount, 2u);
    EXPECT_EQ(GPStagsCount, 32u);
    EXPECT_EQ(PrivateIFDtagsCount, 24u);
    const TAG* dt = FindTag(IFDtags, IFDtagsCount, "DateTime");
    // Stops the test on a failed lookup, because the lines below dereference the row.
    ASSERT_TRUE(dt);
    EXPECT_EQ(dt->tag, 0x0132);
    EXPECT_EQ(WrittenType(dt->types), int(TIFF_DATETIME));
    EXPECT_EQ(dt->count, 20u);
    // A row may allow several types, of which one is written. PixelXDimension allows SHORT and
    // LONG and is written as LONG; DotRange allows BYTE and SHORT and is written as SHORT.
    EXPECT_EQ(WrittenType(FindTag(EXIFtags, EXIFtagsCount, "PixelXDimension")->types), int(TIFF_LONG));
    EXPECT_EQ(WrittenType(FindTag(EXIFtags, EXIFtagsCount, "GainControl")->types), int(TIFF_SHORT));
    EXPECT_EQ(WrittenType(FindTag(IFDtags, IFDtagsCount, "DotRange")->types), int(TIFF_SHORT));
    // Lookup is case-sensitive, and a name that is not in the table gives a null pointer.
    EXPECT_EQ(FindTag(IFDtags, IFDtagsCount, "datetime"), nullptr);
    // 0x6 sets bits 1 and 2, BYTE with ASCII. No single type is chosen for that pair, and 0 says
    // so.
    EXPECT_EQ(WrittenType(0x6), 0);
}

// Every row of the written tables against the field types of the standards:
// TIFF 6.0 for the image directory, Exif 2.32 for the Exif and
// interoperability directories. Date-time entries are ASCII of 20 bytes
// there; the table marks them with the date-time bit, which is written as
// that. The interoperability pointer is a LONG offset in Exif; the table
// gives it the IFD type, which writes the same four bytes. Counts are the
// writer's (0: any); the standards fix 1 for the resolutions and positions,
// which the writer takes as any.
namespace ExifStandardTables {

// The bit position is the field type's number: SHORT is 3 and gives 0x8, LONG is 4 and gives 0x10.
// The number must stay below 32 for the shift to be defined.
constexpr unsigned bit(int type) { return 1u << type; }
constexpr unsigned kAscii = bit(TIFF_ASCII), kShort = bit(TIFF_SHORT), kLong = bit(TIFF_LONG),
                   kRational = bit(TIFF_RATIONAL), kSRational = bit(TIFF_SRATIONAL),
                   kUndefined = bit(TIFF_UNDEFINED), kByte = bit(TIFF_BYTE), kDateTime = bit(TIFF_DATETIME),
                   kIfd = bit(TIFF_IFD);

// A row as the standard has it, in the same terms as the program's TAG so that the fields compare
// directly.
struct StandardTag {
    unsigned short tag;
    const char* name;
    // A mask of every type allowed, not a type number: BYTE | SHORT is 0x2 | 0x8 = 0xA.
    unsigned types;
    // For ASCII the count includes the closing NUL, so a date-time of 19 characters has 20.
    unsigned count;
};

// Rows are found by name, so their order here is free. Their number is not: it must equal the
// count of the program's table.
const StandardTag kTiffDirectory[] = {
    {0x0107, "Thresholding", kShort, 1}, {0x0108, "CellWidth", kShort, 1}, {0x0109, "CellLength", kShort, 1},
    {0x0103, "Compression", kShort, 1}, {0x010A, "FillOrder", kShort, 1}, {0x010D, "DocumentName", kAscii, 0}, {0x010E, "ImageDescription", kAscii, 0},
    {0x010F, "Make", kAscii, 0}, {0x0110, "Model", kAscii, 0}, {0x0112, "Orientation", kShort, 1},
    {0x0118, "MinSampleValue", kShort, 0}, {0x0119, "MaxSampleValue", kShort, 0},
    {0x011A, "XResolution", kRational, 0}, {0x011B, "YResolution", kRational, 0}, {0x011D, "PageName", kAscii, 0},
    {0x011E, "XPosition", kRational, 0}, {0x011F, "YPosition", kRational, 0},
    {0x0122, "GrayResponseUnit", kShort, 1}, {0x0128, "ResolutionUnit", kShort, 1}, {0x0131, "Software", kAscii, 0},
    {0x0132, "DateTime", kDateTime, 20}, {0x013B, "Artist", kAscii, 0}, {0x013C, "HostComputer", kAscii, 0},
    {0x013E, "WhitePoint", kRational, 2}, {0x013F, "PrimaryChromaticities", kRational, 6},
    {0x0141, "HalftoneHints", kShort, 2}, {0x014C, "InkSet", kShort, 1}, {0x014D, "InkNames", kAscii, 0},
    {0x014E, "NumberOfInks", kShort, 1}, {0x0150, "DotRange", kByte | kShort, 0},
    {0x0151, "TargetPrinter", kAscii, 0}, {0x0213, "YCbCrPositioning", kShort, 1}, {0x8298, "Copyright", kAscii, 0}, {0x8769, "Exif IFD Pointer", kLong, 1},
    {0x8825, "GPSIFD", kLong, 1},
};

// Fixed ASCII counts again include the NUL: ImageUniqueID is 32 hexadecimal digits and one more,
// 33.
const StandardTag kExifDirectory[] = {
    {0x829A, "ExposureTime", kRational, 1}, {0x829D, "FNumber", kRational, 1},
    {0x8822, "ExposureProgram", kShort, 1}, {0x8824, "SpectralSensitivity", kAscii, 0},
    {0x8827, "ISOSpeedRatings", kShort, 0}, {0x8828, "OECF", kUndefined, 0}, {0x9000, "ExifVersion", kUndefined, 4}, {0x9101, "ComponentsConfiguration", kUndefined, 4},
    {0x9003, "DateTimeOriginal", kDateTime, 20}, {0x9004, "DateTimeDigitized", kDateTime, 20},
    {0x9102, "CompressedBitsPerPixel", kRational, 1}, {0x927C, "MakerNote", kUndefined, 0},
    {0x9201, "ShutterSpeedValue", kSRational, 1}, {0x9202, "ApertureValue", kRational, 1},
    {0x9203, "BrightnessValue", kSRational, 1}, {0x9204, "ExposureBiasValue", kSRational, 1},
    {0x9205, "MaxApertureValue", kRational, 1}, {0x9206, "SubjectDistance", kRational, 1},
    {0x9207, "MeteringMode", kShort, 1}, {0x9208, "LightSource", kShort, 1}, {0x9209, "Flash", kShort, 1},
    {0x920A, "FocalLength", kRational, 1}, {0x9214, "SubjectArea", kShort, 0},
    {0x9286, "UserComment", kUndefined, 0}, {0x9290, "SubSecTime", kAscii, 0},
    {0x9291, "SubSecTimeOriginal", kAscii, 0}, {0x9292, "SubSecTimeDigitized", kAscii, 0},
    {0xA000, "FlashpixVersion", kUndefined, 4}, {0xA001, "ColorSpace", kShort, 1},
    {0xA002, "PixelXDimension", kShort | kLong, 1}, {0xA003, "PixelYDimension", kShort | kLong, 1},
    {0xA004, "RelatedSoundFile", kAscii, 13}, {0xA005, "InteroperabilityIFD", kIfd, 1},
    {0xA20B, "FlashEnergy", kRational, 1}, {0xA20C, "SpatialFrequencyResponse", kUndefined, 0},
    {0xA20E, "FocalPlaneXResolution", kRational, 1}, {0xA20F, "FocalPlaneYResolution", kRational, 1},
    {0xA210, "FocalPlaneResolutionUnit", kShort, 1}, {0xA214, "SubjectLocation", kShort, 2},
    {0xA215, "ExposureIndex", kRational, 1}, {0xA402, "ExposureMode", kShort, 1},
    {0xA403, "WhiteBalance", kShort, 1}, {0xA404, "DigitalZoomRatio", kRational, 1},
    {0xA405, "FocalLengthIn35mmFilm", kShort, 1}, {0xA406, "SceneCaptureType", kShort, 1},
    {0xA407, "GainControl", kShort, 1}, {0xA408, "Contrast", kShort, 1}, {0xA409, "Saturation", kShort, 1},
    {0xA40A, "Sharpness", kShort, 1}, {0xA40B, "DeviceSettingDescription", kUndefined, 0},
    {0xA40C, "SubjectDistanceRange", kShort, 1}, {0xA420, "ImageUniqueID", kAscii, 33},
    {0xA430, "CameraOwnerName", kAscii, 0}, {0xA431, "BodySerialNumber", kAscii, 0},
    {0xA432, "LensSpecification", kRational, 4}, {0xA433, "LensMake", kAscii, 0},
    {0xA434, "LensModel", kAscii, 0}, {0xA435, "LensSerialNumber", kAscii, 0}, {0xA500, "Gamma", kRational, 1},
};

// The reference tags hold one letter and a NUL, hence 2; latitude and longitude are degrees,
// minutes and seconds, hence 3. Tag number 0 is a real entry here, so it cannot be used to mean
// "no tag".
const StandardTag kGpsDirectory[] = {
    {0x0000, "GPSVersionID", kByte, 4}, {0x0001, "GPSLatitudeRef", kAscii, 2}, {0x0002, "GPSLatitude", kRational, 3},
    {0x0003, "GPSLongitudeRef", kAscii, 2}, {0x0004, "GPSLongitude", kRational, 3},
    {0x0005, "GPSAltitudeRef", kByte, 1}, {0x0006, "GPSAltitude", kRational, 1},
    {0x0007, "GPSTimeStamp", kRational, 3}, {0x0008, "GPSSatellites", kAscii, 0}, {0x0009, "GPSStatus", kAscii, 2},
    {0x000A, "GPSMeasureMode", kAscii, 2}, {0x000B, "GPSDOP", kRational, 1}, {0x000C, "GPSSpeedRef", kAscii, 2},
    {0x000D, "GPSSpeed", kRational, 1}, {0x000E, "GPSTrackRef", kAscii, 2}, {0x000F, "GPSTrack", kRational, 1},
    {0x0010, "GPSImgDirectionRef", kAscii, 2}, {0x0011, "GPSImgDirection", kRational, 1},
    {0x0012, "GPSMapDatum", kAscii, 0}, {0x0013, "GPSDestLatitudeRef", kAscii, 2},
    {0x0014, "GPSDestLatitude", kRational, 3}, {0x0015, "GPSDestLongitudeRef", kAscii, 2},
    {0x0016, "GPSDestLongitude", kRational, 3}, {0x0017, "GPSDestBearingRef", kAscii, 2},
    {0x0018, "GPSDestBearing", kRational, 1}, {0x0019, "GPSDestDistanceRef", kAscii, 2},
    {0x001A, "GPSDestDistance", kRational, 1}, {0x001B, "GPSProcessingMethod", kUndefined, 0},
    {0x001C, "GPSAreaInformation", kUndefined, 0}, {0x001D, "GPSDateStamp", kAscii, 11},
    {0x001E, "GPSDifferential", kShort, 1}, {0x001F, "GPSHPositioningError", kRational, 1},
};

// Numbers 1 and 2 are also GPS tags with other meanings. A tag number identifies an entry only
// together with its directory.
const StandardTag kInteroperabilityDirectory[] = {
    {0x0001, "InteroperabilityIndex", kAscii, 0}, {0x0002, "InteroperabilityVersion", kUndefined, 4},
};

// N is deduced from the array, so the expected size cannot drift from the rows listed. With equal
// sizes and distinct names, finding every standard name also proves that the program's table has
// no extra row.
template <size_t N>
void expectRowsOfTheStandard(const TAG* table, unsigned rows, const StandardTag (&standard)[N])
{
    EXPECT_EQ(rows, N);
    for (const StandardTag& s : standard) {
        const TAG* row = FindTag(table, rows, QByteArray(s.name));
        // In a helper this leaves only the helper, so the rest of this directory is skipped but
        // the caller still goes on to the next one.
        ASSERT_TRUE(row) << s.name;
        EXPECT_EQ(row->tag, s.tag) << s.name;
        // The whole mask is compared, so a type allowed beyond the standard's fails just as a
        // missing one does.
        EXPECT_EQ(row->types, s.types) << s.name;
        EXPECT_EQ(row->count, s.count) << s.name;
        EXPECT_NE(WrittenType(row->types), 0) << s.name;
    }
}

} // namespace ExifStandardTables

TEST(TagTables, EveryRowHasTheTypeOfTheStandards)
{
    using namespace ExifStandardTables;
    expectRowsOfTheStandard(IFDtags, IFDtagsCount, kTiffDirectory);
    expectRowsOfTheStandard(EXIFtags, EXIFtagsCount, kExifDirectory);
    expectRowsOfTheStandard(InteroperabilityIFDtags, InteroperabilityIFDtagsCount, kInteroperabilityDirectory);
    expectRowsOfTheStandard(GPStags, GPStagsCount, kGpsDirectory);
}

// The written GPS and Exif rows against exiftool's own tag tables
// (`exiftool -listx`): each row's number names exiftool's tag of that
// directory, and the row's written type is exiftool's type (int8u BYTE,
// string ASCII, int16u SHORT, int32u LONG, rational64u RATIONAL,
// rational64s SRATIONAL, undef UNDEFINED), and its count exiftool's where
// exiftool fixes one. Deviations, each with its reason: the date-times are
// the program's own date type, written as ASCII of 20 (exiftool: string);
// the pointers are written as the IFD writer's own (LONG, exiftool int32u);
// tags exiftool writes of several types list them all in the row.
TEST(TagTables, WrittenRowsHaveExiftoolsTypes)
{
    // `group` is the command-line argument that limits the listing; `table` is the name the XML
    // gives the directory wanted from it.
    const struct {
        const char* group;
        const char* table;
        const TAG* rows;
        unsigned count;
    } directories[] = {
        {"-gps:all", "GPS::Main", GPStags, GPStagsCount},
        {"-exif:all", "Exif::Main", EXIFtags, EXIFtagsCount},
    };
    for (const auto& d : directories) {
        SCOPED_TRACE(d.group);
        QProcess p;
        p.start(QStringLiteral("/usr/bin/exiftool"), {QStringLiteral("-listx"), QString::fromLatin1(d.group)});
        // The wait is false if the program could not start and also if it has not ended within 60
        // seconds.
        ASSERT_TRUE(p.waitForFinished(60000)) << "exiftool (libimage-exiftool-perl) is missing: run scripts/install-deps.sh";
        ASSERT_EQ(p.exitCode(), 0);
        QXmlStreamReader xml(p.readAllStandardOutput());
        struct Listed { QString type; int count; };
        // Keyed by tag number alone, which is enough because each pass collects a single table.
        std::map<unsigned, Listed> listed;
        // Set afresh at each table's start element, so the tags of other tables in the same
        // listing are passed over without watching for end elements.
        bool inTable = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("table"))
                inTable = xml.attributes().value(QLatin1String("name")) == QLatin1String(d.table);
            if (inTable && xml.isStartElement() && xml.name() == QLatin1String("tag")) {
                const auto a = xml.attributes();
                const unsigned id = a.value(QLatin1String("id")).toUInt();
                // An id can be listed more than once; the first entry is kept. A missing count
                // attribute is stored as 0, meaning not fixed.
                if (!listed.count(id))
                    listed[id] = {a.value(QLatin1String("type")).toString(),
                                  a.hasAttribute(QLatin1String("count")) ? a.value(QLatin1String("count")).toInt() : 0};
            }
        }
        ASSERT_FALSE(listed.empty());
        int deviations = 0;
        for (unsigned i = 0; i < d.count; ++i) {
            const TAG& row = d.rows[i];
            SCOPED_TRACE(row.name.constData());
            const int wt = WrittenType(row.types);
            // 0x2000 is bit 13, the IFD type. This comes before the lookup, whose ASSERT would end
            // the whole test for a number that is not listed.
            if (row.types == 0x2000u) {
                ++deviations; // the Interoperability pointer, which exiftool lists as a directory of its own
                continue;
            }
            const auto it = listed.find(row.tag);
            ASSERT_TRUE(it != listed.end()) << "exiftool has no tag " << row.tag;
            // The 0x10 below is compared with the whole mask, so it means LONG alone.
            // PixelXDimension, SHORT | LONG = 0x18, is not skipped and gets its type checked.
            const QString type = it->second.type;
            // (Date-times and pointers: above; a tag exiftool gives no
            // type, "?", as OECF: the row's Exif 2.32 type, checked above.)
            if (wt == TIFF_DATETIME || row.types == 0x10u || type == QLatin1String("?")) {
                ++deviations;
                continue;
            }
            const std::map<QString, int> exiftoolTypes = {
                {QStringLiteral("int8u"), TIFF_BYTE}, {QStringLiteral("string"), TIFF_ASCII},
                {QStringLiteral("int16u"), TIFF_SHORT}, {QStringLiteral("int32u"), TIFF_LONG},
                {QStringLiteral("rational64u"), TIFF_RATIONAL}, {QStringLiteral("rational64s"), TIFF_SRATIONAL},
                {QStringLiteral("undef"), TIFF_UNDEFINED}};
            // Reports an unfamiliar type name as a test failure; without it, at() on the next line
            // would throw.
            ASSERT_TRUE(exiftoolTypes.count(type)) << type.toStdString();
            // One shared bit is enough: a listed int16u is bit 3, 0x8, and passes against a row of
            // 0x18.
            EXPECT_TRUE(row.types & (1u << exiftoolTypes.at(type))) << "exiftool: " << type.toStdString();
            // Counts are compared only where both sides fix one, since 0 on either side leaves the
            // number open.
            if (it->second.count > 0 && row.count > 0)
                EXPECT_EQ(int(row.count), it->second.count);
        }
        // Recorded in the test report, not asserted. The group is part of the key because a
        // repeated key would replace the first directory's figure.
        RecordProperty(std::string("deviations ") + d.group, deviations);
    }
}
