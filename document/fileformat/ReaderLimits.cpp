/*
 * One shared set of limits is checked against sizes as 64-bit numbers, and a check either returns
 * or throws.
 */
#include "document/fileformat/ReaderLimits.h"

#include "document/fileformat/FileFormatError.h"

#include <limits>

namespace Nuvel {
namespace Document {
namespace FileFormat {

const ReaderLimits& ReaderLimits::current()
{
    static const ReaderLimits limits;
    return limits;
}

std::uint64_t mulSaturated(std::uint64_t a, std::uint64_t b)
{
    std::uint64_t r = 0;
    // On overflow r holds the wrapped product, which could look small: 2^32 * 2^32 would wrap to 0
    // and pass.
    if (__builtin_mul_overflow(a, b, &r))
        return std::numeric_limits<std::uint64_t>::max();
    return r;
}

void ReaderLimits::checkAllocation(std::uint64_t bytes, const char* what) const
{
    if (bytes > maxAllocation)
        throw FileFormatError::limitExceeded(what, bytes, maxAllocation);
}

void ReaderLimits::checkPixels(std::uint64_t width, std::uint64_t height, const char* what) const
{
    // 16384 * 16384 is exactly 2^28 and passes; one more row throws.
    const std::uint64_t pixels = mulSaturated(width, height);
    if (pixels > maxPixels)
        throw FileFormatError::limitExceeded(what, pixels, maxPixels);
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
