// Interleaved 8-bit pixels moved into planar tiles, against the plain
// pixel-by-pixel move: every sample count the vector forms take and the
// others, widths around the 16-pixel steps, rows further apart than the
// pixels, with and without inversion.
#include "datastorage/InterleavedTiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace Nuvel::DataStorage;

namespace {

struct MoveCase {
    int n, w, rows;
    std::size_t padding;  // bytes after each row's pixels
    std::uint8_t flip;
};

class MoveToTiles : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveToTiles, EqualsThePlainMove)
{
    const MoveCase& c = GetParam();
    const std::size_t stride = std::size_t(c.w) * c.n + c.padding;
    std::vector<std::uint8_t> in(stride * c.rows);
    for (std::size_t i = 0; i < in.size(); ++i)
        in[i] = std::uint8_t(i * 73 + 11);
    // Tiles start filled, so a sample left unwritten or written past the
    // row's end shows.
    std::vector<std::vector<std::uint8_t>> tiles(c.n, std::vector<std::uint8_t>(64 * 64, 0xA5));
    std::vector<std::uint8_t*> dst;
    for (auto& t : tiles)
        dst.push_back(t.data());
    moveToTiles(in.data(), stride, c.w, c.rows, c.n, c.flip, dst.data());
    for (int ch = 0; ch < c.n; ++ch)
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const std::uint8_t want = y < c.rows && x < c.w
                    ? std::uint8_t(in[std::size_t(y) * stride + std::size_t(x) * c.n + ch] ^ c.flip)
                    : std::uint8_t(0xA5);
                ASSERT_EQ(want, tiles[ch][std::size_t(y) * 64 + x]) << "sample " << ch << " at " << x << "," << y;
            }
}

INSTANTIATE_TEST_SUITE_P(Cases, MoveToTiles,
    ::testing::Values(MoveCase{1, 64, 64, 0, 0}, MoveCase{1, 17, 3, 5, 0xFF}, MoveCase{2, 64, 2, 0, 0},
        MoveCase{2, 15, 3, 1, 0xFF}, MoveCase{3, 64, 64, 0, 0}, MoveCase{3, 1, 1, 0, 0},
        MoveCase{3, 16, 2, 0, 0xFF}, MoveCase{3, 33, 5, 7, 0}, MoveCase{4, 64, 8, 0, 0xFF},
        MoveCase{4, 47, 3, 3, 0}, MoveCase{5, 64, 4, 0, 0}, MoveCase{5, 19, 2, 2, 0xFF}));

} // namespace
