#pragma once
// Evaluation of a transform's precalculated link for runs of pixels.
//
// The links transforms precalculate for RGB and CMY inputs have one shape:
// three inputs, optional input curves, a tetrahedral grid of 16-bit values
// and nothing after it. For that shape the per-pixel work is split in two:
// the input side of each axis (curve, grid cell, fraction in the cell) and
// the interpolation in the cell. The input side is tabulated once for the
// 256 values of 8-bit samples and computed inline for wider samples; the
// interpolation picks its tetrahedron without branches and, for up to four
// outputs, computes them side by side in one vector. The results equal
// cLUT::Eval on the same link to the bit: the integer arithmetic is that of
// cIpol3D's cell rule and tetrahedral sum and cLinearIpol1D's curves.
//
// A cLinkRun keeps its own copy of the grid, with four slots a node when
// the link has up to four outputs, so that a node's outputs are one 8-byte
// load. Const use is thread-safe; Set and Clear are not. Cost: 8 bytes a
// node (33^3 nodes: 288 KiB) and 9 KiB of axis tables.

#include "cmm/cGammaTable.h"

#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Nuvel {
namespace CMM {

class cLUT;

class cLinkRun {
public:
    // Where a sample lands along one grid axis: the offset of the lower
    // node in words of the run's table, and a key of the 16-bit fraction
    // between the lower and the upper node (high half) and the offset from
    // the lower to the upper node (low half; 0 on the last node). Keys
    // order as their fractions do, so the largest and the smallest of
    // three come from two selections each.
    struct sAxis {
        int64_t key;
        int32_t lo;
        int32_t Fraction() const { return int32_t(key >> 32); }
        int32_t Step() const { return int32_t(uint32_t(uint64_t(key))); }
    };

    // Takes the link's shape and a copy of its grid; false (and unusable)
    // when the link is not of the shape above or a curve is shorter than
    // the link's input entries.
    bool Set(const cLUT& link);
    void Clear();
    bool IsUsable() const { return m_outputs > 0; }
    int Outputs() const { return m_outputs; }

    // The axis of input channel c (0..2) for a 16-bit engine value.
    sAxis Axis(int c, uint16_t v) const
    {
        const uint16_t w = m_curves ? m_ipol.Eval016(v, m_curve[c].data()) : v;
        const uint32_t p = uint32_t(m_domain) * w;
        const uint32_t P = p + (p + 0x7FFF) / 0xFFFF;
        sAxis a;
        a.lo = int32_t(P >> 16) * m_stride[c];
        a.key = int64_t((uint64_t(P & 0xFFFF) << 32) | uint32_t(w == 0xFFFF ? 0 : m_stride[c]));
        return a;
    }
    // The axis of input channel c for the 8-bit sample s, taken as s * 257.
    const sAxis& Axis8(int c, uint8_t s) const { return m_axis8[c][s]; }

    // The outputs of the cell the three axes name. `out` has room for
    // four values, or Outputs() when that is more.
    [[gnu::always_inline]] inline void Interpolate(const sAxis& x, const sAxis& y, const sAxis& z, uint16_t* out) const
    {
        const sCell k = CellOf(x, y, z);
        if (m_slots == 4) {
#if defined(__SSE2__)
            // 0..0xFFFF to words: shift into the signed range, pack, shift back.
            const __m128i s = _mm_sub_epi32(Cell4(k), _mm_set1_epi32(0x8000));
            const __m128i w = _mm_add_epi16(_mm_packs_epi32(s, s), _mm_set1_epi16(short(0x8000)));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out), w);
#else
            for (int i = 0; i < 4; ++i)
                out[i] = Value(k, i);
#endif
            return;
        }
        for (int i = 0; i < m_outputs; ++i)
            out[i] = Value(k, i);
    }

    // Whether Interpolate8 serves: up to four outputs.
    bool FourSlots() const { return m_slots == 4; }
    // The four slots' values v taken to 8 bits as (v + 127) / 257, in the
    // bytes of the result from the lowest; FourSlots() must hold.
    [[gnu::always_inline]] inline uint32_t Interpolate8(const sAxis& x, const sAxis& y, const sAxis& z) const
    {
        const sCell k = CellOf(x, y, z);
#if defined(__SSE2__)
        // (q + 127) / 257 of q <= 0xFFFF is (y - (y >> 8)) >> 8 with y = q + 127.
        const __m128i y8 = _mm_add_epi32(Cell4(k), _mm_set1_epi32(127));
        const __m128i b = _mm_srli_epi32(_mm_sub_epi32(y8, _mm_srli_epi32(y8, 8)), 8);
        const __m128i w = _mm_packs_epi32(b, b);
        return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(w, w)));
#else
        uint32_t r = 0;
        for (int i = 0; i < 4; ++i)
            r |= ((uint32_t(Value(k, i)) + 127u) / 257u) << (8 * i);
        return r;
#endif
    }

private:
    // A cell's tetrahedron: its four corners and their weights.
    struct sCell {
        const uint16_t *o, *a, *b, *c;
        uint32_t w0, w1, w2, w3;
    };

    [[gnu::always_inline]] inline sCell CellOf(const sAxis& x, const sAxis& y, const sAxis& z) const
    {
        // The tetrahedron runs from the cell's origin o to its far corner c
        // along the axes in falling order of their fractions: a = o plus
        // the step of the largest, b = c less the step of the smallest.
        // Where fractions are equal the choice does not matter: the weight
        // of the corner it moves is zero. Selections, not branches: the
        // order of random pixels' fractions is a coin toss.
        const int64_t kx = x.key, ky = y.key, kz = z.key;
        const int64_t kxy = kx > ky ? kx : ky, lxy = kx > ky ? ky : kx;
        const int64_t kHi = kz > kxy ? kz : kxy, kLo = kz < lxy ? kz : lxy;
        const int hi = int(kHi >> 32), lo = int(kLo >> 32);
        const int mid = x.Fraction() + y.Fraction() + z.Fraction() - hi - lo;
        sCell k;
        k.o = m_table.data() + (x.lo + y.lo + z.lo);
        k.c = k.o + (x.Step() + y.Step() + z.Step());
        k.a = k.o + int32_t(uint32_t(uint64_t(kHi)));
        k.b = k.c - int32_t(uint32_t(uint64_t(kLo)));
        k.w0 = uint32_t(0xFFFF - hi);
        k.w1 = uint32_t(hi - mid);
        k.w2 = uint32_t(mid - lo);
        k.w3 = uint32_t(lo);
        return k;
    }

    // cIpol3D's value is o + trunc((S + 0x7FFF) / 0xFFFF) with the signed
    // sum S = (a - o) hi + (b - a) mid + (c - b) lo. With the barycentric
    // weights, T = 0xFFFF o + S + 0x7FFF is a sum of non-negative products
    // below 2^32; truncation toward zero of a negative quotient (T below
    // 0xFFFF o) is a ceiling of T / 0xFFFF. The weights sum to 0xFFFF, so
    // the value stays in 0..0xFFFF.
    static uint16_t Value(const sCell& k, int i)
    {
        const uint32_t o = k.o[i];
        const uint32_t T = o * k.w0 + k.a[i] * k.w1 + k.b[i] * k.w2 + k.c[i] * k.w3 + 0x7FFFu;
        const uint32_t up = T < o * 0xFFFFu ? 0xFFFEu : 0u;
        return uint16_t((T + up) / 0xFFFFu);
    }

#if defined(__SSE2__)
    // Value of the four slots side by side, one in each 32-bit lane: 16 x
    // 16 -> 32-bit products from the low and high halves of the 16-bit
    // products; the quotient by 0xFFFF of x < 2^32 - 1 is
    // h + ((h + l + 1) >> 16) with h, l the halves of x.
    [[gnu::always_inline]] static inline __m128i Cell4(const sCell& k)
    {
        const __m128i oa = _mm_unpacklo_epi64(Load4(k.o), Load4(k.a));
        const __m128i bc = _mm_unpacklo_epi64(Load4(k.b), Load4(k.c));
        __m128i w01 = _mm_cvtsi32_si128(int(k.w0 | (k.w1 << 16)));
        w01 = _mm_unpacklo_epi16(w01, w01);
        w01 = _mm_unpacklo_epi32(w01, w01);
        __m128i w23 = _mm_cvtsi32_si128(int(k.w2 | (k.w3 << 16)));
        w23 = _mm_unpacklo_epi16(w23, w23);
        w23 = _mm_unpacklo_epi32(w23, w23);
        const __m128i l01 = _mm_mullo_epi16(oa, w01), h01 = _mm_mulhi_epu16(oa, w01);
        const __m128i l23 = _mm_mullo_epi16(bc, w23), h23 = _mm_mulhi_epu16(bc, w23);
        __m128i T = _mm_add_epi32(_mm_unpacklo_epi16(l01, h01), _mm_unpackhi_epi16(l01, h01));
        T = _mm_add_epi32(T, _mm_add_epi32(_mm_unpacklo_epi16(l23, h23), _mm_unpackhi_epi16(l23, h23)));
        T = _mm_add_epi32(T, _mm_set1_epi32(0x7FFF));
        const __m128i o32 = _mm_unpacklo_epi16(oa, _mm_setzero_si128());
        const __m128i o65535 = _mm_sub_epi32(_mm_slli_epi32(o32, 16), o32);
        const __m128i sign = _mm_set1_epi32(int(0x80000000u));
        const __m128i below = _mm_cmpgt_epi32(_mm_xor_si128(o65535, sign), _mm_xor_si128(T, sign));
        T = _mm_add_epi32(T, _mm_and_si128(below, _mm_set1_epi32(0xFFFE)));
        const __m128i h = _mm_srli_epi32(T, 16);
        const __m128i l = _mm_and_si128(T, _mm_set1_epi32(0xFFFF));
        return _mm_add_epi32(h, _mm_srli_epi32(_mm_add_epi32(_mm_add_epi32(h, l), _mm_set1_epi32(1)), 16));
    }

    static __m128i Load4(const uint16_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); }
#endif

    int m_outputs = 0;
    int m_slots = 0; // words a node in m_table
    int m_domain = 0;
    int32_t m_stride[3] = {};
    bool m_curves = false;
    cLinearIpol1D m_ipol;
    std::vector<uint16_t> m_curve[3];
    std::vector<uint16_t> m_table;
    sAxis m_axis8[3][256] = {};
};

// Evaluation of a precalculated link of four inputs and nothing but its
// grid (CMYK device links, the links of CMYK transforms). A point lies
// between two slices of the first input; cIpol3D::Eval4Inputs finds the
// tetrahedron of the other three inputs and reads its corners in both
// slices, which lie a slice apart in the grid (eight or so cache lines a
// random pixel). Here the nodes are reordered so that the first input
// varies fastest: a corner's two nodes lie side by side, and a pixel reads
// about half the lines. The arithmetic is Eval4Inputs', so the results
// equal it to the bit. Const use is thread-safe; Set and Clear are not.
// Cost: a copy of the grid (17^4 nodes of four outputs: 668 KiB).
class cGridRun4 {
public:
    // Takes a copy of the link's grid; false (and unusable) when the link
    // is not of four inputs with a grid alone.
    bool Set(const cLUT& link);
    void Clear();
    bool IsUsable() const { return m_outputs > 0; }
    // One pixel of 16-bit values: the link's grid value of `in`.
    void Eval(const uint16_t* in, uint16_t* out) const;

private:
    int m_outputs = 0;
    int m_domain = 0;
    int32_t m_stride[4] = {}; // words between nodes along inputs 0..3
    std::vector<uint16_t> m_table;
};

} // namespace CMM
} // namespace Nuvel
