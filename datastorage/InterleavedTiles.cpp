/*
 * Splits rows of interleaved bytes into one plane per sample, through a kernel chosen by sample
 * count and processor. moveToTiles is the only entry; it hands the whole block to a single kernel,
 * and for the same arguments every kernel stores the same bytes. The vector kernels work in steps
 * of 16 pixels and finish each row with a scalar loop, so neither reads nor writes go past pixel
 * w. Tile bytes from column w to 63 and rows beyond the last one keep their content. Nothing here
 * checks w, and a width above 64 would run into the next tile row.
 */
#include "datastorage/InterleavedTiles.h"

#include "datastorage/DataChannel.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace Nuvel {
namespace DataStorage {

namespace {

constexpr int S = DataChannel::TileSide;

// Any number of samples a pixel, one sample at a time.
void moveTilesAny(const std::uint8_t* in, std::size_t stride, int w, int rows, int n, std::uint8_t flip,
                  std::uint8_t* const* tiles)
{
    // The input advances by the caller's stride while the tile offset advances by 64, so padding
    // at the end of an input row never reaches a tile.
    for (int r = 0; r < rows; ++r, in += stride) {
        const std::size_t at = std::size_t(r) * S;
        for (int c = 0; c < n; ++c) {
            const std::uint8_t* s = in + c;
            std::uint8_t* t = tiles[c] + at;
            for (int x = 0; x < w; ++x, s += n)
                t[x] = std::uint8_t(*s ^ flip);
        }
    }
}

#if defined(__x86_64__) || defined(__i386__)
// The same, 16 pixels a step (SSE2; for three samples SSSE3's byte
// shuffle), the pixels of a row beyond the last whole step one by one.
void moveTiles1Sse2(const std::uint8_t* in, std::size_t stride, int w, int rows, std::uint8_t flip,
                    std::uint8_t* const* tiles)
{
    const __m128i f = _mm_set1_epi8(char(flip));
    std::uint8_t* tile = tiles[0];
    // Consecutive tile rows are S bytes apart whatever w is, so tile advances by S and not by w.
    for (int r = 0; r < rows; ++r, in += stride, tile += S) {
        int x = 0;
        // For w = 40 the steps start at 0 and 16, and pixels 32 to 39 are left to the scalar loop.
        // Rows need no alignment, hence the unaligned loads and stores.
        for (; x + 16 <= w; x += 16)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(tile + x),
                             _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x)), f));
        for (; x < w; ++x)
            tile[x] = std::uint8_t(in[x] ^ flip);
    }
}

void moveTiles4Sse2(const std::uint8_t* in, std::size_t stride, int w, int rows, std::uint8_t flip,
                    std::uint8_t* const* tiles)
{
    const __m128i f = _mm_set1_epi8(char(flip));
    const __m128i low = _mm_set1_epi32(0xFF);
    for (int r = 0; r < rows; ++r, in += stride) {
        const std::size_t at = std::size_t(r) * S;
        int x = 0;
        for (; x + 16 <= w; x += 16) {
            const __m128i* p = reinterpret_cast<const __m128i*>(in + 4 * x);
            __m128i a = _mm_loadu_si128(p), b = _mm_loadu_si128(p + 1);
            __m128i d = _mm_loadu_si128(p + 2), e = _mm_loadu_si128(p + 3);
            // Each 32-bit lane is one pixel with its first sample in the low byte. Masking leaves
            // values of 0 to 255, so neither saturating pack can clamp, and the packs keep the
            // pixels in order a, b, d, e. The shifts by 8 then bring the next sample into the low
            // byte for the next c.
            for (int c = 0; c < 4; ++c) {
                const __m128i v = _mm_packus_epi16(
                    _mm_packs_epi32(_mm_and_si128(a, low), _mm_and_si128(b, low)),
                    _mm_packs_epi32(_mm_and_si128(d, low), _mm_and_si128(e, low)));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(tiles[c] + at + x), _mm_xor_si128(v, f));
                a = _mm_srli_epi32(a, 8);
                b = _mm_srli_epi32(b, 8);
                d = _mm_srli_epi32(d, 8);
                e = _mm_srli_epi32(e, 8);
            }
        }
        for (; x < w; ++x)
            for (int c = 0; c < 4; ++c)
                tiles[c][at + x] = std::uint8_t(in[4 * x + c] ^ flip);
    }
}

// The byte shuffles that gather sample c of 16 three-sample pixels from
// the three 16-byte parts of 48 bytes (0x80: none from this part).
struct Gather3 {
    // Indexed by sample, then by 16-byte part. Each mask is 16 bytes long, so aligning the array
    // aligns them all, as the aligned loads in moveTiles3Ssse3 require.
    alignas(16) std::uint8_t mask[3][3][16];
    Gather3()
    {
        for (int c = 0; c < 3; ++c)
            for (int part = 0; part < 3; ++part)
                for (int i = 0; i < 16; ++i) {
                    // Sample c of pixel i lies at byte 3 * i + c of the 48. For i = 5 and c = 1
                    // that is byte 16: part 1 gets index 0 and the other two parts get 0x80.
                    const int at = 3 * i + c;
                    mask[c][part][i] = at / 16 == part ? std::uint8_t(at % 16) : std::uint8_t(0x80);
                }
    }
};

__attribute__((target("ssse3"))) void moveTiles3Ssse3(const std::uint8_t* in, std::size_t stride, int w, int rows,
                                                      std::uint8_t flip, std::uint8_t* const* tiles)
{
    // Built once, on the first call; the language makes this initialisation thread-safe.
    static const Gather3 gather;
    __m128i m[3][3];
    for (int c = 0; c < 3; ++c)
        for (int part = 0; part < 3; ++part)
            m[c][part] = _mm_load_si128(reinterpret_cast<const __m128i*>(gather.mask[c][part]));
    const __m128i f = _mm_set1_epi8(char(flip));
    // Byte stores may alias the tiles array itself, so local copies of the pointers spare the
    // compiler from reloading them after each store.
    std::uint8_t* const t0 = tiles[0];
    std::uint8_t* const t1 = tiles[1];
    std::uint8_t* const t2 = tiles[2];
    for (int r = 0; r < rows; ++r, in += stride) {
        const std::size_t at = std::size_t(r) * S;
        int x = 0;
        for (; x + 16 <= w; x += 16) {
            const __m128i* p = reinterpret_cast<const __m128i*>(in + 3 * x);
            const __m128i a = _mm_loadu_si128(p), b = _mm_loadu_si128(p + 1), d = _mm_loadu_si128(p + 2);
            // (no lambda: it would not take the function's target)
            __m128i v[3];
            // A shuffle index of 0x80 yields a zero byte, so for each output byte just one of the
            // three parts contributes and OR merges them.
            for (int c = 0; c < 3; ++c)
                v[c] = _mm_xor_si128(
                    _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(a, m[c][0]), _mm_shuffle_epi8(b, m[c][1])),
                                 _mm_shuffle_epi8(d, m[c][2])),
                    f);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(t0 + at + x), v[0]);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(t1 + at + x), v[1]);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(t2 + at + x), v[2]);
        }
        for (; x < w; ++x) {
            t0[at + x] = std::uint8_t(in[3 * x] ^ flip);
            t1[at + x] = std::uint8_t(in[3 * x + 1] ^ flip);
            t2[at + x] = std::uint8_t(in[3 * x + 2] ^ flip);
        }
    }
}
#endif

} // namespace

void moveToTiles(const std::uint8_t* in, std::size_t stride, int w, int rows, int n, std::uint8_t flip,
                 std::uint8_t* const* tiles)
{
#if defined(__x86_64__) || defined(__i386__)
    // The SSSE3 kernel is compiled for instructions the processor may lack, so it may run only
    // after this test. Without them, three samples take the scalar kernel.
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    if (n == 1)
        return moveTiles1Sse2(in, stride, w, rows, flip, tiles);
    if (n == 3 && ssse3)
        return moveTiles3Ssse3(in, stride, w, rows, flip, tiles);
    if (n == 4)
        return moveTiles4Sse2(in, stride, w, rows, flip, tiles);
#endif
    moveTilesAny(in, stride, w, rows, n, flip, tiles);
}

} // namespace DataStorage
} // namespace Nuvel
