#pragma once
// Interleaved 8-bit pixels into the planar tiles of a channel set.
//
// moveToTiles(in, stride, w, rows, n, flip, tiles) moves `rows` rows of `w`
// pixels of n interleaved samples (rows `stride` bytes apart, w <= 64) into
// n tiles of 64 samples a row: sample c of a pixel into tiles[c], row r at
// tiles[c] + 64 * r, each sample xor `flip` (0, or 0xFF for 255 - s, as
// inverted CMYK samples are kept). One pass over the rows moves all of a
// pixel's samples; for 1, 3 and 4 samples 16 pixels a step in vector
// registers where the processor has them.
#include <cstddef>
#include <cstdint>

namespace Nuvel {
namespace DataStorage {

void moveToTiles(const std::uint8_t* in, std::size_t stride, int w, int rows, int n, std::uint8_t flip,
                 std::uint8_t* const* tiles);

} // namespace DataStorage
} // namespace Nuvel
