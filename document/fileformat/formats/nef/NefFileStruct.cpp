/*
 * Turns a stored tone curve into a lookup table with one 16-bit output for each possible raw
 * sample value. ReadToneCurve checks the element count against the bytes at hand and picks an
 * element reader by width and byte order; BuildToneCurve then gathers the rising points and
 * samples a spline through them. BitsPerSample, and WhiteLevel for 16-bit curves, must be set
 * before the call.
 */
#include "document/fileformat/formats/nef/NefFileStruct.h"

#include "base/SplineFunc.h"
#include "document/fileformat/FileFormatError.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Nuvel {
namespace Document {
namespace FileFormat {

NefFileStruct::NefFileStruct(QIODevice* device) : TiffFileStruct(device) {}

// The decode-curve table and the strip list go first (reverse order of
// declaration), then the sensor record, then the TIFF structure.
NefFileStruct::~NefFileStruct() = default;

template <class Reader, class Element>
void NefFileStruct::BuildToneCurve(const Element* values, unsigned int count, unsigned short fullScale)
{
    // A table of 2^bits entries for 16-bit samples at most.
    if (BitsPerSample > 16)
        throw FileFormatError(ErrorKind::Unsupported,
                              QCoreApplication::translate("FileFormat", "Unsupported bit depth!"));
    if (fullScale == 0) {
        CameraCurve.clear();
        return;
    }
    const Reader read;
    // Brings values to a 65535 scale: with a full scale of 255 the factor is 257, so a byte of 128
    // becomes 32896.
    const float scale = 65535.0f / float(fullScale);
    std::vector<Detail::PointT<float>> points;
    // Below every possible value, so a first element of 0 still counts as rising.
    float last = -1.0f;
    for (unsigned int i = 0; i < count; ++i) {
        const float v = float(read(values[i])) * scale;
        // Values 0, 10, 10, 8, 20 keep the elements 0, 1 and 4; the repeat and the dip are
        // dropped.
        if (v > last) {
            points.push_back(Detail::PointT<float>(float(i) / float(count), v / 65535.0f));
            last = v;
        }
    }
    // i / count stays below 1 (four elements end at 0.75), so this closes the curve at full input.
    if (points.empty() || points.back().x < 1.0f)
        points.push_back(Detail::PointT<float>(1.0f, 1.0f));

    const unsigned int n = 1u << BitsPerSample;
    CameraCurve.resize(n);
    // A spline needs two points; a count of 0 leaves just the closing (1, 1).
    if (points.size() == 1) {
        // One point (no elements): its value everywhere.
        const float y = std::min(std::max(points.front().y, 0.0f), 1.0f);
        std::fill(CameraCurve.begin(), CameraCurve.end(), static_cast<unsigned short>(std::lround(y * 65535.0f)));
        return;
    }
    GUI::SplineFunc<unsigned short>(points, CameraCurve, int(n), 65536);
}

// The template's body is in this source file, so the instances other files link to are made here.
template void NefFileStruct::BuildToneCurve<FnChar, unsigned char>(const unsigned char*, unsigned int,
                                                                   unsigned short);
template void NefFileStruct::BuildToneCurve<FnShort, unsigned short>(const unsigned short*, unsigned int,
                                                                     unsigned short);
template void NefFileStruct::BuildToneCurve<FnSwapShort, unsigned short>(const unsigned short*, unsigned int,
                                                                         unsigned short);

void NefFileStruct::ReadToneCurve(const unsigned char* block, std::size_t size, unsigned int count, bool sixteenBit)
{
    // Dividing the size, rather than multiplying the count, keeps the check free of overflow.
    const std::size_t width = sixteenBit ? 2 : 1;
    if (count > size / width || (count > 0 && !block))
        throw FileFormatError(ErrorKind::ReadError, QCoreApplication::translate("FileFormat", "Damaged file!"));
    if (!sixteenBit) {
        BuildToneCurve<FnChar, unsigned char>(block, count, 255);
        return;
    }
    // The elements as they lie in the file, aligned for 16-bit access.
    std::vector<unsigned short> elements(count);
    if (count > 0)
        std::memcpy(elements.data(), block, std::size_t(count) * 2);
    if (isLittleEndian())
        BuildToneCurve<FnShort, unsigned short>(elements.data(), count, WhiteLevel);
    else
        BuildToneCurve<FnSwapShort, unsigned short>(elements.data(), count, WhiteLevel);
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
