#include "document/fileformat/formats/jpeg/JpegBands.h"

#include "datastorage/DataChannel.h"

#include <algorithm>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace Nuvel {
namespace Document {
namespace FileFormat {
namespace Jpeg {

namespace {

constexpr int S = DataStorage::DataChannel::TileSide;

// Sample `c` of the `rows` rows of `w` pixels of N interleaved samples
// starting at `in`, into a tile (64 samples a row), each sample xor `flip`
// (0 or 0xFF: 255 - s).
template <int N>
void moveChannelPlain(const std::uint8_t* in, std::size_t stride, int w, int rows, int c, std::uint8_t flip,
                      std::uint8_t* tile)
{
    in += c;
    for (int r = 0; r < rows; ++r, in += stride, tile += S) {
        const std::uint8_t* s = in;
        for (int x = 0; x < w; ++x, s += N)
            tile[x] = std::uint8_t(*s ^ flip);
    }
}

#if defined(__x86_64__) || defined(__i386__)
// The same, 16 pixels a step (SSE2; for three samples SSSE3's byte
// shuffle), the pixels of a row beyond the last whole step one by one.
void moveChannel1Sse2(const std::uint8_t* in, std::size_t stride, int w, int rows, int, std::uint8_t flip,
                      std::uint8_t* tile)
{
    const __m128i f = _mm_set1_epi8(char(flip));
    for (int r = 0; r < rows; ++r, in += stride, tile += S) {
        int x = 0;
        for (; x + 16 <= w; x += 16)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(tile + x),
                             _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x)), f));
        for (; x < w; ++x)
            tile[x] = std::uint8_t(in[x] ^ flip);
    }
}

void moveChannel4Sse2(const std::uint8_t* in, std::size_t stride, int w, int rows, int c, std::uint8_t flip,
                      std::uint8_t* tile)
{
    const __m128i f = _mm_set1_epi8(char(flip));
    const __m128i low = _mm_set1_epi32(0xFF);
    const __m128i shift = _mm_cvtsi32_si128(8 * c);
    for (int r = 0; r < rows; ++r, in += stride, tile += S) {
        int x = 0;
        for (; x + 16 <= w; x += 16) {
            const __m128i* p = reinterpret_cast<const __m128i*>(in + 4 * x);
            const __m128i a = _mm_and_si128(_mm_srl_epi32(_mm_loadu_si128(p), shift), low);
            const __m128i b = _mm_and_si128(_mm_srl_epi32(_mm_loadu_si128(p + 1), shift), low);
            const __m128i d = _mm_and_si128(_mm_srl_epi32(_mm_loadu_si128(p + 2), shift), low);
            const __m128i e = _mm_and_si128(_mm_srl_epi32(_mm_loadu_si128(p + 3), shift), low);
            const __m128i v = _mm_packus_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(d, e));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(tile + x), _mm_xor_si128(v, f));
        }
        for (; x < w; ++x)
            tile[x] = std::uint8_t(in[4 * x + c] ^ flip);
    }
}

// The byte shuffles that gather sample c of 16 three-sample pixels from
// the three 16-byte parts of 48 bytes (0x80: none from this part).
struct Gather3 {
    alignas(16) std::uint8_t mask[3][3][16];
    Gather3()
    {
        for (int c = 0; c < 3; ++c)
            for (int part = 0; part < 3; ++part)
                for (int i = 0; i < 16; ++i) {
                    const int at = 3 * i + c;
                    mask[c][part][i] = at / 16 == part ? std::uint8_t(at % 16) : std::uint8_t(0x80);
                }
    }
};

__attribute__((target("ssse3"))) void moveChannel3Ssse3(const std::uint8_t* in, std::size_t stride, int w,
                                                        int rows, int c, std::uint8_t flip, std::uint8_t* tile)
{
    static const Gather3 gather;
    const __m128i m0 = _mm_load_si128(reinterpret_cast<const __m128i*>(gather.mask[c][0]));
    const __m128i m1 = _mm_load_si128(reinterpret_cast<const __m128i*>(gather.mask[c][1]));
    const __m128i m2 = _mm_load_si128(reinterpret_cast<const __m128i*>(gather.mask[c][2]));
    const __m128i f = _mm_set1_epi8(char(flip));
    for (int r = 0; r < rows; ++r, in += stride, tile += S) {
        int x = 0;
        for (; x + 16 <= w; x += 16) {
            const __m128i* p = reinterpret_cast<const __m128i*>(in + 3 * x);
            const __m128i v = _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(_mm_loadu_si128(p), m0),
                                                        _mm_shuffle_epi8(_mm_loadu_si128(p + 1), m1)),
                                           _mm_shuffle_epi8(_mm_loadu_si128(p + 2), m2));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(tile + x), _mm_xor_si128(v, f));
        }
        for (; x < w; ++x)
            tile[x] = std::uint8_t(in[3 * x + c] ^ flip);
    }
}
#endif

using MoveChannel = void (*)(const std::uint8_t*, std::size_t, int, int, int, std::uint8_t, std::uint8_t*);

MoveChannel moveChannelFor(int n)
{
#if defined(__x86_64__) || defined(__i386__)
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    switch (n) {
    case 1: return moveChannel1Sse2;
    case 3: return ssse3 ? moveChannel3Ssse3 : moveChannelPlain<3>;
    default: return moveChannel4Sse2;
    }
#else
    switch (n) {
    case 1: return moveChannelPlain<1>;
    case 3: return moveChannelPlain<3>;
    default: return moveChannelPlain<4>;
    }
#endif
}

} // namespace

BandWriter::BandWriter(DataStorage::PixelPlane& plane, std::vector<DataStorage::Channel> order, bool invert)
    : m_plane(plane), m_order(std::move(order)), m_invert(invert),
      m_stride(std::size_t(std::max(0, plane.width())) * m_order.size())
{
    for (std::size_t c = 0; c < m_order.size() && c < 4; ++c)
        m_channels[c] = m_plane.channelReadWrite(m_order[c]);
    m_buffer.resize(m_stride * kBandRows);
}

void BandWriter::submit(int top, int rows)
{
    for (int c = 0; c < int(m_order.size()); ++c)
        write(m_buffer.data(), top, rows, c);
}

void BandWriter::write(const std::uint8_t* rows, int top, int count, int c)
{
    const int n = int(m_order.size());
    const int width = m_plane.width();
    if (n < 1 || n > 4 || n == 2 || c < 0 || c >= n || !m_channels[c] || width <= 0 || count <= 0)
        return;
    DataStorage::DataChannel* channel = m_channels[c];
    const MoveChannel move = moveChannelFor(n);
    const std::uint8_t flip = m_invert ? 0xFF : 0;
    const int ty = top / S;
    count = std::min(count, S);
    DataStorage::DataChannel::TileReadWrite cursor(channel, -1, DataStorage::DataChannel::TileReadWrite::Probe);
    for (int tx = 0; tx * S < width; ++tx) {
        cursor.switchTo(channel->tileIndex(tx, ty));
        move(rows + std::size_t(tx) * S * n, m_stride, std::min(S, width - tx * S), count, c, flip,
             cursor.samples<std::uint8_t>());
    }
    cursor.done();
}

} // namespace Jpeg
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
