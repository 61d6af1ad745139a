#pragma once
// Test-only encoders of Sony's raw layouts: the Huffman columns of the first
// ARW cameras and the 16-byte blocks of the 8-bit curve layout, written from
// the layouts' rules, independently of the decoders.

#include "document/fileformat/raw/tests/VendorEncoders.h"

#include <algorithm>
#include <random>
#include <vector>

namespace RawTesting {

// ---- Sony Huffman ----

inline std::vector<unsigned char> EncodeSonyHuffman(const std::vector<unsigned short>& s, int width, int rows)
{
    // 11 -> 1, 10 -> 2, 011 -> 0, 010 -> 3, 001 -> 4, k zeros and a one ->
    // k + 2 (k = 3..14), fifteen zeros -> 17.
    auto put = [](BitWriter& w, int t) {
        if (t == 1)
            w.put(3, 2);
        else if (t == 2)
            w.put(2, 2);
        else if (t == 0)
            w.put(3, 3);
        else if (t == 3)
            w.put(2, 3);
        else if (t == 4)
            w.put(1, 3);
        else
            w.put(1, t - 1); // t - 2 zeros, then a one
    };
    BitWriter w;
    int sum = 0;
    for (int y = 0; y < rows; ++y)
        for (int pass = 0; pass < 2; ++pass)
            for (int x = pass; x < width; x += 2) {
                const int d = Wrap16(s[std::size_t(y * width + x)] - (sum & 0xFFFF));
                const int t = Category(d);
                put(w, t);
                w.put(DifferenceBits(d, t), t);
                sum += d;
            }
    return w.finish();
}

// ---- Sony 8-bit blocks ----

// One 16-byte block: max, min (11 bits), their positions (4 bits) and
// fourteen 7-bit offsets, least significant bit first.
inline void PutSonyBlock(std::vector<unsigned char>& out, unsigned max, unsigned min, unsigned maxPos, unsigned minPos,
                  const unsigned* offsets)
{
    unsigned char b[16] = {};
    int at = 0;
    auto put = [&](unsigned v, int count) {
        for (int i = 0; i < count; ++i, ++at)
            if ((v >> i) & 1)
                b[at >> 3] = static_cast<unsigned char>(b[at >> 3] | (1 << (at & 7)));
    };
    put(max, 11);
    put(min, 11);
    put(maxPos, 4);
    put(minPos, 4);
    for (int k = 0; k < 14; ++k)
        put(offsets[k], 7);
    out.insert(out.end(), b, b + 16);
}

// Rows of n (a multiple of 32) whose 16-sample blocks hold exactly coded
// values (identity curve: a sample is the coded 11-bit value).
inline void EncodeSony8(int n, int rows, unsigned seed, std::vector<unsigned char>& data, std::vector<unsigned short>& samples)
{
    std::mt19937 rng(seed);
    samples.assign(std::size_t(n * rows), 0);
    for (int y = 0; y < rows; ++y)
        for (int col = 0; col < n - 30; col += (col & 1) ? 31 : 1) {
            const int shift = int(rng() % 5);
            const unsigned lowR = shift == 0 ? 0 : 128u << (shift - 1), highR = (128u << shift) - 1;
            const unsigned min = shift == 4 ? rng() % 900 : rng() % 1024;
            const unsigned range = lowR + rng() % (std::min(highR, 2047 - min) - lowR + 1);
            const unsigned maxPos = rng() % 16;
            unsigned minPos = rng() % 16;
            if (minPos == maxPos)
                minPos = (minPos + 1) % 16;
            unsigned offsets[14];
            int k = 0;
            for (unsigned i = 0; i < 16; ++i) {
                unsigned v;
                if (i == maxPos)
                    v = min + range;
                else if (i == minPos)
                    v = min;
                else {
                    offsets[k] = rng() % ((range >> shift) + 1);
                    offsets[k] = std::min(offsets[k], 127u);
                    v = min + (offsets[k++] << shift);
                }
                samples[std::size_t(y * n + col + 2 * int(i))] = static_cast<unsigned short>(v);
            }
            PutSonyBlock(data, min + range, min, maxPos, minPos, offsets);
        }
}

} // namespace RawTesting
