#pragma once
// Test-only encoders of the vendor row codecs: each writes the bit stream
// a camera would for given samples, from the format's rules (canonical
// Huffman codes, the predictors, the block layouts), independently of the
// decoders.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

namespace RawTesting {

// Bits most significant first; JPEG stuffing (0xFF 0x00) or 32-bit
// little-endian words on request.
class BitWriter {
public:
    enum Mode { Plain, Jpeg, Words32LE };
    explicit BitWriter(Mode mode = Plain) : m_mode(mode) {}
    void put(std::uint32_t value, int count)
    {
        for (int i = count - 1; i >= 0; --i) {
            m_acc = (m_acc << 1) | ((value >> i) & 1);
            if (++m_n == (m_mode == Words32LE ? 32 : 8))
                flush();
        }
    }
    // Pads with zeros to the next byte (word) boundary.
    std::vector<unsigned char> finish()
    {
        while (m_n != 0)
            put(0, 1);
        return bytes;
    }
    std::size_t bitCount() const { return bytes.size() * 8 + std::size_t(m_n); }
    std::vector<unsigned char> bytes;

private:
    void flush()
    {
        if (m_mode == Words32LE) {
            for (int k = 0; k < 4; ++k)
                bytes.push_back(static_cast<unsigned char>(m_acc >> (8 * k)));
        } else {
            bytes.push_back(static_cast<unsigned char>(m_acc));
            if (m_mode == Jpeg && (m_acc & 0xFF) == 0xFF)
                bytes.push_back(0);
        }
        m_acc = 0;
        m_n = 0;
    }
    Mode m_mode;
    std::uint64_t m_acc = 0;
    int m_n = 0;
};

// Canonical codes (T.81 Annex C) of 16 counts and their symbols:
// symbol -> (code, length); inverted complements every code.
inline std::map<unsigned, std::pair<unsigned, int>> CanonicalCodes(const unsigned char* counts,
                                                                   const unsigned char* symbols, bool inverted = false)
{
    std::map<unsigned, std::pair<unsigned, int>> codes;
    unsigned code = 0;
    int k = 0;
    for (int length = 1; length <= 16; ++length) {
        for (int i = 0; i < counts[length - 1]; ++i) {
            const unsigned c = inverted ? code ^ ((1u << length) - 1) : code;
            codes.emplace(symbols[k++], std::make_pair(c, length));
            ++code;
        }
        code <<= 1;
    }
    return codes;
}

// JPEG's category and raw bits of a difference.
inline int Category(int d)
{
    int t = 0;
    for (unsigned a = unsigned(std::abs(d)); a; a >>= 1)
        ++t;
    return t;
}
inline std::uint32_t DifferenceBits(int d, int t) { return d >= 0 ? std::uint32_t(d) : std::uint32_t(d + (1 << t) - 1); }
// A difference of 16-bit samples in -32768..32767.
inline int Wrap16(int d) { return int(static_cast<short>(static_cast<unsigned short>(d & 0xFFFF))); }

inline void PutCode(BitWriter& w, const std::map<unsigned, std::pair<unsigned, int>>& codes, unsigned symbol)
{
    const auto it = codes.find(symbol);
    if (it == codes.end()) {
        std::fprintf(stderr, "no code for symbol 0x%X\n", symbol);
        std::abort();
    }
    const auto& c = it->second;
    w.put(c.first, c.second);
}

// Olympus ORF rows: per column parity, adaptive lengths of the magnitude
// split into a unary high part (12 and more: escaped) and nbits low bits,
// the sample predicted from its neighbours two to the left and two rows up.
// Rows follow each other in one bit stream.

inline std::vector<unsigned char> EncodeOlympus(const std::vector<unsigned short>& s, int width, int rows)
{
    BitWriter w;
    std::vector<unsigned short> zero(std::size_t(width), 0);
    for (int y = 0; y < rows; ++y) {
        const unsigned short* row = s.data() + std::size_t(y) * std::size_t(width);
        const unsigned short* up = y >= 2 ? row - 2 * width : zero.data();
        int magnitude[2] = {0, 0}, average[2] = {0, 0}, smallRun[2] = {0, 0};
        for (int x = 0; x < width; ++x) {
            const int p = x & 1;
            const int i = smallRun[p] < 3 ? 2 : 0;
            int nbits = 2 + i;
            while (nbits < 16 && (magnitude[p] & 0xFFFF) >> (nbits + i))
                ++nbits;
            int pred;
            if (x < 2) {
                pred = up[x];
            } else {
                const int a = row[x - 2], b = up[x], c = up[x - 2];
                if ((a < c && c < b) || (b < c && c < a))
                    pred = (std::abs(a - c) > 32 || std::abs(b - c) > 32) ? a + b - c : (a + b) >> 1;
                else
                    pred = std::abs(a - c) > std::abs(b - c) ? a : b;
            }
            const int e = Wrap16(row[x] - pred);
            const int low = e & 3;
            const int diff = (e - low) / 4;
            const int m = diff - average[p];
            const int sign = m < 0 ? 1 : 0;
            const int mag = m < 0 ? -m - 1 : m;
            w.put(unsigned(sign << 2 | low), 3);
            const int high = mag >> nbits;
            if (high < 12) {
                w.put(1, high + 1); // high zeros, then a one
            } else {
                w.put(0, 12);
                w.put(unsigned(high << 1), 16 - nbits);
            }
            w.put(unsigned(mag & ((1 << nbits) - 1)), nbits);
            magnitude[p] = mag;
            average[p] = (diff * 3 + average[p]) >> 5;
            smallRun[p] = mag <= 16 ? smallRun[p] + 1 : 0;
        }
    }
    return w.finish();
}

} // namespace RawTesting
