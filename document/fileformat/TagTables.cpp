/*
 * Static tables describe the tags of each kind of directory by number, type mask, count and name.
 * FindTag gets a row by its name, and WrittenType turns the row's mask into the one field type for
 * the value. The rest of the code turns floating-point values into the fractions that rational
 * fields hold, and the constructors of Rational and URational that take such a value go through
 * it. The tables are constant and the functions keep no state, so calls need no order.
 */
#include "document/fileformat/TagTables.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace Nuvel {
namespace Document {
namespace FileFormat {

// The second column is a mask with the bit 1 << type set for each type a tag may have: 0x8 is
// SHORT (3), 0x20 is RATIONAL (5), and 0xA for DotRange is BYTE or SHORT. The third is the number
// of values, 0 where it is not fixed, as for text. The rows are not sorted, Compression comes
// after CellLength, so a search has to go through them one by one.
const TAG IFDtags[] = {
    {0x0107, 0x8, 1, "Thresholding"},
    {0x0108, 0x8, 1, "CellWidth"},
    {0x0109, 0x8, 1, "CellLength"},
    {0x0103, 0x8, 1, "Compression"},
    {0x010A, 0x8, 1, "FillOrder"},
    {0x010D, 0x4, 0, "DocumentName"},
    {0x010E, 0x4, 0, "ImageDescription"},
    {0x010F, 0x4, 0, "Make"},
    {0x0110, 0x4, 0, "Model"},
    {0x0112, 0x8, 1, "Orientation"},
    {0x0118, 0x8, 0, "MinSampleValue"},
    {0x0119, 0x8, 0, "MaxSampleValue"},
    {0x011A, 0x20, 0, "XResolution"},
    {0x011B, 0x20, 0, "YResolution"},
    {0x011D, 0x4, 0, "PageName"},
    {0x011E, 0x20, 0, "XPosition"},
    {0x011F, 0x20, 0, "YPosition"},
    {0x0122, 0x8, 1, "GrayResponseUnit"},
    {0x0128, 0x8, 1, "ResolutionUnit"},
    {0x0131, 0x4, 0, "Software"},
    {0x0132, 0x4000, 20, "DateTime"},
    {0x013B, 0x4, 0, "Artist"},
    {0x013C, 0x4, 0, "HostComputer"},
    {0x013E, 0x20, 2, "WhitePoint"},
    {0x013F, 0x20, 6, "PrimaryChromaticities"},
    {0x0141, 0x8, 2, "HalftoneHints"},
    {0x014C, 0x8, 1, "InkSet"},
    {0x014D, 0x4, 0, "InkNames"},
    {0x014E, 0x8, 1, "NumberOfInks"},
    {0x0150, 0xA, 0, "DotRange"},
    {0x0151, 0x4, 0, "TargetPrinter"},
    {0x0213, 0x8, 1, "YCbCrPositioning"},
    {0x8298, 0x4, 0, "Copyright"},
    {0x8769, 0x10, 1, "Exif IFD Pointer"},
    {0x8825, 0x10, 1, "GPSIFD"},
};
const unsigned int IFDtagsCount = sizeof(IFDtags) / sizeof(IFDtags[0]);

// Same columns as IFDtags. The mask 0x18 of the pixel dimensions stands for SHORT or LONG, and the
// dates have 20 characters because their 19 are followed by a NUL.
const TAG EXIFtags[] = {
    {0x829A, 0x20, 1, "ExposureTime"},
    {0x829D, 0x20, 1, "FNumber"},
    {0x8822, 0x8, 1, "ExposureProgram"},
    {0x8824, 0x4, 0, "SpectralSensitivity"},
    {0x8827, 0x8, 0, "ISOSpeedRatings"},
    {0x8828, 0x80, 0, "OECF"},
    {0x9000, 0x80, 4, "ExifVersion"},
    {0x9101, 0x80, 4, "ComponentsConfiguration"},
    {0x9003, 0x4000, 20, "DateTimeOriginal"},
    {0x9004, 0x4000, 20, "DateTimeDigitized"},
    {0x9102, 0x20, 1, "CompressedBitsPerPixel"},
    {0x9201, 0x400, 1, "ShutterSpeedValue"},
    {0x9202, 0x20, 1, "ApertureValue"},
    {0x9203, 0x400, 1, "BrightnessValue"},
    {0x9204, 0x400, 1, "ExposureBiasValue"},
    {0x9205, 0x20, 1, "MaxApertureValue"},
    {0x9206, 0x20, 1, "SubjectDistance"},
    {0x9207, 0x8, 1, "MeteringMode"},
    {0x9208, 0x8, 1, "LightSource"},
    {0x9209, 0x8, 1, "Flash"},
    {0x920A, 0x20, 1, "FocalLength"},
    {0x9214, 0x8, 0, "SubjectArea"},
    {0x927C, 0x80, 0, "MakerNote"},
    {0x9286, 0x80, 0, "UserComment"},
    {0x9290, 0x4, 0, "SubSecTime"},
    {0x9291, 0x4, 0, "SubSecTimeOriginal"},
    {0x9292, 0x4, 0, "SubSecTimeDigitized"},
    {0xA000, 0x80, 4, "FlashpixVersion"},
    {0xA001, 0x8, 1, "ColorSpace"},
    {0xA002, 0x18, 1, "PixelXDimension"},
    {0xA003, 0x18, 1, "PixelYDimension"},
    {0xA004, 0x4, 13, "RelatedSoundFile"},
    {0xA005, 0x2000, 1, "InteroperabilityIFD"},
    {0xA20B, 0x20, 1, "FlashEnergy"},
    {0xA20C, 0x80, 0, "SpatialFrequencyResponse"},
    {0xA20E, 0x20, 1, "FocalPlaneXResolution"},
    {0xA20F, 0x20, 1, "FocalPlaneYResolution"},
    {0xA210, 0x8, 1, "FocalPlaneResolutionUnit"},
    {0xA214, 0x8, 2, "SubjectLocation"},
    {0xA215, 0x20, 1, "ExposureIndex"},
    {0xA402, 0x8, 1, "ExposureMode"},
    {0xA403, 0x8, 1, "WhiteBalance"},
    {0xA404, 0x20, 1, "DigitalZoomRatio"},
    {0xA405, 0x8, 1, "FocalLengthIn35mmFilm"},
    {0xA406, 0x8, 1, "SceneCaptureType"},
    {0xA407, 0x8, 1, "GainControl"},
    {0xA408, 0x8, 1, "Contrast"},
    {0xA409, 0x8, 1, "Saturation"},
    {0xA40A, 0x8, 1, "Sharpness"},
    {0xA40B, 0x80, 0, "DeviceSettingDescription"},
    {0xA40C, 0x8, 1, "SubjectDistanceRange"},
    {0xA420, 0x4, 33, "ImageUniqueID"},
    {0xA430, 0x4, 0, "CameraOwnerName"},
    {0xA431, 0x4, 0, "BodySerialNumber"},
    {0xA432, 0x20, 4, "LensSpecification"},
    {0xA433, 0x4, 0, "LensMake"},
    {0xA434, 0x4, 0, "LensModel"},
    {0xA435, 0x4, 0, "LensSerialNumber"},
    {0xA500, 0x20, 1, "Gamma"},
};
const unsigned int EXIFtagsCount = sizeof(EXIFtags) / sizeof(EXIFtags[0]);

const TAG InteroperabilityIFDtags[] = {
    {0x0001, 0x4, 0, "InteroperabilityIndex"},
    {0x0002, 0x80, 4, "InteroperabilityVersion"},
};
// This count is a literal and has to be changed by hand together with the rows: too small hides
// the last row from a search, too large reads past the array.
const unsigned int InteroperabilityIFDtagsCount = 2;

// The GPS directory of Exif 2.32 (its tag numbers are its own: 1 is
// GPSLatitudeRef here, InteroperabilityIndex in its directory).
const TAG GPStags[] = {
    {0x0000, 0x2, 4, "GPSVersionID"},
    {0x0001, 0x4, 2, "GPSLatitudeRef"},
    {0x0002, 0x20, 3, "GPSLatitude"},
    {0x0003, 0x4, 2, "GPSLongitudeRef"},
    {0x0004, 0x20, 3, "GPSLongitude"},
    {0x0005, 0x2, 1, "GPSAltitudeRef"},
    {0x0006, 0x20, 1, "GPSAltitude"},
    {0x0007, 0x20, 3, "GPSTimeStamp"},
    {0x0008, 0x4, 0, "GPSSatellites"},
    {0x0009, 0x4, 2, "GPSStatus"},
    {0x000A, 0x4, 2, "GPSMeasureMode"},
    {0x000B, 0x20, 1, "GPSDOP"},
    {0x000C, 0x4, 2, "GPSSpeedRef"},
    {0x000D, 0x20, 1, "GPSSpeed"},
    {0x000E, 0x4, 2, "GPSTrackRef"},
    {0x000F, 0x20, 1, "GPSTrack"},
    {0x0010, 0x4, 2, "GPSImgDirectionRef"},
    {0x0011, 0x20, 1, "GPSImgDirection"},
    {0x0012, 0x4, 0, "GPSMapDatum"},
    {0x0013, 0x4, 2, "GPSDestLatitudeRef"},
    {0x0014, 0x20, 3, "GPSDestLatitude"},
    {0x0015, 0x4, 2, "GPSDestLongitudeRef"},
    {0x0016, 0x20, 3, "GPSDestLongitude"},
    {0x0017, 0x4, 2, "GPSDestBearingRef"},
    {0x0018, 0x20, 1, "GPSDestBearing"},
    {0x0019, 0x4, 2, "GPSDestDistanceRef"},
    {0x001A, 0x20, 1, "GPSDestDistance"},
    {0x001B, 0x80, 0, "GPSProcessingMethod"},
    {0x001C, 0x80, 0, "GPSAreaInformation"},
    {0x001D, 0x4, 11, "GPSDateStamp"},
    {0x001E, 0x8, 1, "GPSDifferential"},
    {0x001F, 0x20, 1, "GPSHPositioningError"},
};
const unsigned int GPStagsCount = sizeof(GPStags) / sizeof(GPStags[0]);

const TAG PrivateIFDtags[] = {
    {0xF001, 0x4, 0, "Description"},
    {0xF002, 0x80, 0, "LayerName"},
    {0xF003, 0x10, 1, "LayerId"},
    {0xF004, 0x10, 1, "LayerOwnerId"},
    {0xF005, 0x10, 1, "LayerType"},
    {0xF006, 0x10, 1, "LayerState"},
    {0xF007, 0x10, 1, "LayerLocks"},
    {0xF008, 0x10, 1, "LayerBlendModeKey"},
    {0xF009, 0x2, 0, "LayerBlendChannels"},
    {0xF00A, 0x20, 1, "LayerOpacity"},
    {0xF00B, 0x2, 4, "LayerBlendSourceRange"},
    {0xF00C, 0x2, 4, "LayerBlendDestinationRange"},
    {0xF00D, 0x10, 1, "LayerSelected"},
    {0xF020, 0x10, 1, "ArtisticBackType"},
    {0xF021, 0x20, 1, "ArtisticTextureScale"},
    {0xF022, 0x20, 1, "ArtisticTextureRough"},
    {0xF023, 0x20, 1, "ArtisticColorOpacity"},
    {0xF024, 0x20, 1, "ArtisticColorTrans"},
    {0xF025, 0x400, 5, "ArtisticBackColor1"},
    {0xF026, 0x400, 5, "ArtisticBackColor2"},
    {0xF027, 0x2, 0, "ArtisticPaintColor"},
    {0xF028, 0x2, 0, "ArtisticPaintBump"},
    {0xF029, 0x2, 0, "ArtisticPaintDamp"},
    {0xF02A, 0x2, 0, "ArtisticTextureBump"},
};
// Also a literal: 13 rows from 0xF001 to 0xF00D and 11 from 0xF020 to 0xF02A.
const unsigned int PrivateIFDtagsCount = 24;

// Chooses the type by the whole mask, not bit by bit. Where a mask allows two types, the wider one
// is taken so that each value fits: 0x18 gives LONG and 0xA gives SHORT. A combination without a
// case of its own, such as 0x30, gives 0, so a new mix of types in a table needs a new case here.
int WrittenType(unsigned int mask)
{
    switch (mask) {
    case 0x4000: return TIFF_DATETIME;
    case 0x2000: return TIFF_IFD;
    case 0x1000: return TIFF_DOUBLE;
    case 0x800: return TIFF_FLOAT;
    case 0x400: return TIFF_SRATIONAL;
    case 0x200: return TIFF_SLONG;
    case 0x100: return TIFF_SSHORT;
    case 0x80: return TIFF_UNDEFINED;
    case 0x40: return TIFF_SBYTE;
    case 0x20: return TIFF_RATIONAL;
    case 0x18: return TIFF_LONG;
    case 0x10: return TIFF_LONG;
    case 0xA: return TIFF_SHORT;
    case 0x8: return TIFF_SHORT;
    case 0x4: return TIFF_ASCII;
    case 0x2: return TIFF_BYTE;
    default: return 0;
    }
}

// Compares names exactly, including upper and lower case, and returns the first match or null. The
// row belongs to the table, so the caller must not free it. `rows` has to be the count that goes
// with `table`.
const TAG* FindTag(const TAG* table, unsigned int rows, const QByteArray& name)
{
    for (unsigned int i = 0; i < rows; ++i)
        if (table[i].name == name)
            return &table[i];
    return nullptr;
}

namespace {

// The bounds of int, held in 64 bits so that terms can be compared with them before they are
// narrowed.
constexpr std::int64_t kMax = std::numeric_limits<int>::max();
constexpr std::int64_t kMin = std::numeric_limits<int>::min();

// Euclid's algorithm on the absolute values: -12 and 18 give 6. The result is 0 only when both are
// 0, which the callers rule out by testing the denominator first, so they never divide by 0.
std::int64_t gcd64(std::int64_t a, std::int64_t b)
{
    a = std::llabs(a);
    b = std::llabs(b);
    while (b) {
        const std::int64_t t = a % b;
        a = b;
        b = t;
    }
    return a;
}

} // namespace

// Starts from the whole part of x and in each step adds the unit fraction 1/a nearest to what
// remains, until the error is within a millionth of x. For 0.75 it starts at 0/1; the reciprocal
// 1.33 rounds to 1 and gives 1/1; the remainder -0.25 gives a = -4, and 1/1 - 1/4 is 3/4. Values
// outside the range of int end at its bounds, and NaN becomes 0/1.
template <typename F> Rational FloatToRational(F x)
{
    if (std::isnan(x))
        return Rational(0, 1);
    // the field's ends: numerators from -2^31 to 2^31 - 1 over 1
    if (!(x < F(kMax)))
        return Rational(int(kMax), 1);
    if (!(x > F(kMin)))
        return Rational(std::numeric_limits<int>::min(), 1);
    // the smallest fractions, 1 / (2^31 - 1) of either sign: the nearest to a
    // value closer to 0, which is not 0
    if (x != F(0) && std::fabs(double(x)) <= 1.0 / double(kMax))
        return Rational(x < 0 ? -1 : 1, int(kMax));
    std::int64_t n = static_cast<std::int64_t>(x); // truncated toward zero
    std::int64_t d = 1;
    F r = x - F(n);
    const F tolerance = std::fabs(x / F(1000000));
    // A whole number has no remainder and skips the loop, and so does 0, whose tolerance is 0 as
    // well. The limit of 64 steps ends the search if rounding keeps the error above the tolerance.
    for (int step = 0; step < 64 && std::fabs(float(r)) > float(tolerance); ++step) {
        const F inv = F(1) / r;
        // a term up to 2^31 - 1 (the bounds below keep the fraction's)
        if (!(std::fabs(double(inv)) < double(kMax) + 0.5))
            break;
        // Adding a half away from zero before the cast rounds to the nearest integer on both
        // sides; the cast alone would cut 3.9 down to 3.
        const std::int64_t a = static_cast<std::int64_t>(inv < 0 ? inv - F(0.5) : inv + F(0.5));
        const std::int64_t absA = std::llabs(a);
        std::int64_t nn, dd;
        if (a >= 0) {
            // n/d + 1/a over the common denominator a * d. Each factor is at most 2^31 in size, so
            // the products fit in 64 bits. The other branch subtracts 1/|a| instead, which keeps
            // the denominator positive.
            nn = n * a + d;
            dd = a * d;
        } else {
            nn = n * absA - d;
            dd = absA * d;
        }
        if (dd == 0)
            break;
        const std::int64_t g = gcd64(nn, dd);
        if (g > 1) {
            nn /= g;
            dd /= g;
        }
        // Checked after reducing and before n and d are replaced, so a fraction that does not fit
        // is dropped and the last one that did is returned.
        if (nn > kMax || nn < kMin || std::llabs(dd) > kMax)
            break;
        n = nn;
        d = dd;
        // Taken anew from x each time, so rounding errors do not add up over the steps.
        r = x - F(n) / F(d);
    }
    if (n < 0 && d < 0) {
        n = -n;
        d = -d;
    }
    return Rational(int(n), int(d));
}

// The unsigned counterpart, with terms up to 2^32 - 1. `clamped` may be null; otherwise it is set
// on every call, to true only where a positive value lies beyond what the field can hold.
URational FloatToURational(double x, bool* clamped)
{
    constexpr std::uint64_t kUMax = 0xFFFFFFFFull;
    if (clamped)
        *clamped = false;
    // Written as a negation so that NaN leaves here too, together with 0 and negative values, as
    // 0/1 and without setting the flag.
    if (!(x > 0))
        return URational(0u, 1u);
    // up to 2^32 the largest fraction is within the tolerance below; beyond
    // it the field cannot hold the value
    if (!(x < double(kUMax) + 1.0)) {
        if (clamped)
            *clamped = true;
        return URational(unsigned(kUMax), 1u);
    }
    if (x >= double(kUMax))
        return URational(unsigned(kUMax), 1u);
    // the smallest fraction, 1 / (2^32 - 1): the nearest to a value closer
    // to 0, which is not 0; below it by more than the tolerance the field
    // cannot hold the value
    constexpr double smallest = 1.0 / double(kUMax);
    if (x <= smallest) {
        // 1e-10 lies well below the smallest fraction, about 2.33e-10, and sets the flag; a value
        // less than a millionth below it does not.
        if (clamped && x < smallest * (1.0 - 1e-6))
            *clamped = true;
        return URational(1u, unsigned(kUMax));
    }
    std::uint64_t n = static_cast<std::uint64_t>(x); // truncated
    std::uint64_t d = 1;
    double r = x - double(n);
    const double tolerance = x / 1000000.0;
    // continued fraction by the nearest integer of each remainder's
    // reciprocal, as FloatToRational, with the terms kept within 32 bits
    std::int64_t sn = std::int64_t(n), sd = 1;
    for (int step = 0; step < 64 && std::fabs(r) > tolerance; ++step) {
        const double inv = 1.0 / r;
        // a term up to 2^32 - 1 (the bounds below keep the fraction's)
        if (!(std::fabs(inv) < double(kUMax) + 0.5))
            break;
        const std::int64_t a = static_cast<std::int64_t>(inv < 0 ? inv - 0.5 : inv + 0.5);
        const std::int64_t absA = std::llabs(a);
        std::int64_t nn, dd;
        // The same step as in FloatToRational: 2.5 starts at 2/1 with 0.5 left, a is 2, and (2 * 2
        // + 1) / (2 * 1) is 5/2.
        if (a >= 0) {
            nn = sn * a + sd;
            dd = a * sd;
        } else {
            nn = sn * absA - sd;
            dd = absA * sd;
        }
        if (dd <= 0 || nn < 0)
            break;
        const std::int64_t g = gcd64(nn, dd);
        if (g > 1) {
            nn /= g;
            dd /= g;
        }
        if (std::uint64_t(nn) > kUMax || std::uint64_t(dd) > kUMax)
            break;
        sn = nn;
        sd = dd;
        r = x - double(sn) / double(sd);
    }
    n = std::uint64_t(sn);
    d = std::uint64_t(sd);
    return URational(unsigned(n), unsigned(d));
}

// The template is defined in this source file only, so other files can link just the types
// instantiated here; a further type needs its own line.
template Rational FloatToRational<double>(double);
template Rational FloatToRational<float>(float);

// No endless recursion: FloatToRational builds its results from two integers, not through this
// constructor.
Rational::Rational(double v) { *this = FloatToRational<double>(v); }
Rational::Rational(float v) { *this = FloatToRational<float>(v); }

// Goes through the signed fraction, so for a value of 0 or more both terms stay within 2^31 - 1;
// FloatToURational uses the full 32 bits.
URational::URational(double v)
{
    const Rational r = FloatToRational<double>(v);
    numerator = static_cast<unsigned int>(r.numerator);
    denominator = static_cast<unsigned int>(r.denominator);
}

URational::URational(float v)
{
    const Rational r = FloatToRational<float>(v);
    numerator = static_cast<unsigned int>(r.numerator);
    denominator = static_cast<unsigned int>(r.denominator);
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
