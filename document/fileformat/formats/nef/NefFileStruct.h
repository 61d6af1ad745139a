#pragma once
// The structure of one Nikon NEF file: the TIFF structure (first base) and
// the camera sensor record (second base), with the strip-offset list and
// the decode-curve table a NEF reader fills.
//
// Of a NEF reader only the tone-curve builder exists: BuildToneCurve turns
// the tone curve a NEF maker note carries (bytes, or 16-bit values in the
// file's byte order) into the sensor's tone-curve sample table
// (CameraSensor::CameraCurve, one 16-bit entry per raw sample value, 65535
// full scale) along a natural cubic spline through the curve's rising
// points. ReadToneCurve is the checked way in from the bytes of a file.
//
// One thread; the device is not owned (TiffFileStruct).

#include "document/fileformat/formats/tiff/TiffFileStruct.h"
#include "document/fileformat/raw/CameraSensor.h"

#include <cstddef>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

// The element readers of BuildToneCurve: one stored element to its value.
// The 16-bit readers take the element's two bytes as they lie in memory,
// FnShort as little endian ("II" files) and FnSwapShort as big endian, on
// any host.
struct FnChar {
    unsigned operator()(const unsigned char& element) const { return element; }
};
struct FnShort {
    unsigned operator()(const unsigned short& element) const
    {
        const unsigned char* b = reinterpret_cast<const unsigned char*>(&element);
        return unsigned(b[0]) | unsigned(b[1]) << 8;
    }
};
struct FnSwapShort {
    unsigned operator()(const unsigned short& element) const
    {
        const unsigned char* b = reinterpret_cast<const unsigned char*>(&element);
        return unsigned(b[0]) << 8 | unsigned(b[1]);
    }
};

class NefFileStruct : public TiffFileStruct, public CameraSensor {
public:
    // Opens the device as a TIFF structure (TiffFileStruct's errors).
    explicit NefFileStruct(QIODevice* device);
    ~NefFileStruct() override;

    // Replaces CameraCurve by 2^BitsPerSample samples of the natural cubic
    // spline through the points (i / count, value_i / fullScale) of the
    // elements whose value rises above every earlier one, ending in
    // (1, 1); the curve is sampled at k / 2^BitsPerSample (SplineFunc,
    // scale 65536). No element gives a table of 65535s.
    // Instances: <FnChar, unsigned char>, <FnShort, unsigned short>,
    // <FnSwapShort, unsigned short>. `values` holds `count` elements (the
    // caller checks them against the bytes it has: ReadToneCurve).
    // A full scale of 0 leaves no usable curve: the table is emptied (the
    // development then takes its default curve). BitsPerSample above 16
    // throws "Unsupported bit depth!" before anything changes.
    template <class Reader, class Element>
    void BuildToneCurve(const Element* values, unsigned int count, unsigned short fullScale);

    // The maker note's tone curve from `size` bytes at `block`: `count`
    // elements of 16 bits (full scale WhiteLevel, in the file's byte order)
    // or of 8 bits (full scale 255). Throws "Damaged file!" when the count
    // needs more bytes than the block has; nothing changes then.
    void ReadToneCurve(const unsigned char* block, std::size_t size, unsigned int count, bool sixteenBit);

    std::vector<unsigned> StripOffsets;        // of the raw image, as the reader finds them
    std::vector<unsigned short> DecodeCurve;   // the raw codec's decode curve
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
