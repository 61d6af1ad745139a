#pragma once
// The PNG row codecs: the five row filters (undone on reading, chosen per
// row on writing), the expansion of unfiltered rows of every colour type and
// bit depth into 8 or 16-bit plane samples, and the decoding of a whole
// image (plain or Adam7) from the inflated IDAT data into a plane.

#include "datastorage/PixelPlane.h"
#include "datastorage/ProgressData.h"
#include "document/fileformat/formats/png/PngFileStruct.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {
namespace Png {

inline int paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return a;
    return pb <= pc ? b : c;
}

// Undoes the filter of one row (`bpp` bytes per complete pixel, at least 1).
void unfilter(int type, unsigned char* row, const unsigned char* prior, std::size_t n, int bpp);

// Chooses the filter with the smallest sum of absolute differences; `out`
// receives the filter byte and the `n` filtered bytes.
void filterRow(const unsigned char* row, const unsigned char* prior, std::size_t n, int bpp, unsigned char* out);

// What the plane receives: channels and sample size.
struct Output {
    DataStorage::ColorSpace cs;
    bool alpha;
    int bytes; // 1 or 2
    std::vector<DataStorage::Channel> order;
};

Output outputOf(const PngReader& r);

// Expands `count` pixels of one unfiltered row into output samples.
void expandRow(const PngReader& r, const Output& o, const unsigned char* in, std::uint32_t count, unsigned char* out,
               std::uint32_t outStep /* pixels between written pixels */);

// Inflated bytes of the image data: the filter byte and packed samples of
// every row (of every pass when interlaced).
std::uint64_t inflatedSize(const Header& h);

// Decodes the image data after the header chunks into a new plane (no
// profile). Refuses data that cannot inflate to the image before anything
// is allocated.
void decodeImage(PngReader& r, DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);

} // namespace Png
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
