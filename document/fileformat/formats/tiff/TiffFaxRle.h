// The decoder of CCITT RLEW strips (TIFF Compression 32771): rows of
// Modified Huffman codes (the one-dimensional codes of Group 3, without
// end-of-line codes), each row starting on a 16-bit word counted from the
// strip's first byte. libtiff's own decoder of this coding keeps or skips the
// wrong bytes between rows whenever its bit buffer holds a byte or more at a
// row's end, so it misreads sound files; this one is used in its place.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Nuvel {
namespace Document {
namespace FileFormat {

struct FaxRleDecoded {
    // Why the codes of row `rows` make no row of the width, or None.
    enum class Fault {
        None,
        NoCode,      // bits that are no Modified Huffman code of the run's colour
        PastWidth,   // runs that add up to more than the width
        DataEnd,     // the data end inside the row
    };
    Fault fault = Fault::None;
    // The rows decoded whole (all of them when there is no fault).
    std::uint32_t rows = 0;
};

// Decodes `size` bytes of `data` into `rows` rows of `width` 1-bit pixels,
// `rowBytes` bytes apart in `out` (which holds rows * rowBytes bytes, all 0),
// a white run as 0 bits and a black run as 1 bits, the samples as stored
// whatever the PhotometricInterpretation (as libtiff's fax codecs read and
// write them). `lsbFirst`: FillOrder 2, a byte's lowest bit first. A row that fails is kept as far as decoded; the rows after it are
// left as they are.
FaxRleDecoded DecodeFaxRlew(const unsigned char* data, std::size_t size, std::uint32_t width, std::uint32_t rows,
                            std::size_t rowBytes, bool lsbFirst, unsigned char* out);

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
