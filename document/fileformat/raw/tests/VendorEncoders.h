#pragma once
// Test-only encoders of the vendor row codecs: each writes the bit stream
// a camera would for given samples, from the format's rules (canonical
// Huffman codes, the predictors, the block layouts), independently of the
// decoders.

#include "document/fileformat/raw/codecs/VendorCodecs.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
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

// CRW: encodes samples (10-bit values; 12-bit with low bits) in blocks of
// 64, the bases restarting every `width` samples; the low bits four to a
// byte from the most significant pair down (`lowPairFirst`: from the least
// significant up). A zero first difference is coded 0x00 or 0xFF at random.
struct CrwEncoded {
    std::vector<unsigned char> huffman, lowBits;
};

inline CrwEncoded EncodeCrw(const std::vector<unsigned short>& s, int width, int set, bool lowBits, unsigned seed,
                            bool lowPairFirst = false)
{
    const auto tables = Nuvel::Document::FileFormat::Codecs::CrwHuffmanCodec::Tables(set);
    const auto first = CanonicalCodes(tables.firstCounts, tables.firstSymbols);
    const auto second = CanonicalCodes(tables.secondCounts, tables.secondSymbols);
    std::mt19937 rng(seed);
    BitWriter w(BitWriter::Jpeg);
    CrwEncoded e;
    int base[2] = {512, 512}, carry = 0;
    std::size_t counter = 0;
    for (std::size_t b = 0; b < s.size(); b += 64) {
        int diff[64];
        for (int k = 0; k < 64; ++k) {
            if (counter++ % std::size_t(width) == 0)
                base[0] = base[1] = 512;
            const int v = (lowBits ? s[b + std::size_t(k)] >> 2 : s[b + std::size_t(k)]);
            diff[k] = v - base[k & 1];
            base[k & 1] = v;
        }
        const int d0 = diff[0] - carry;
        carry = diff[0];
        const int t0 = Category(d0);
        // A zero first difference: 0x00 or the skip symbol 0xFF.
        PutCode(w, first, t0 == 0 && rng() % 2 ? 0xFFu : unsigned(t0));
        w.put(DifferenceBits(d0, t0), t0);
        int last = 63;
        while (last > 0 && diff[last] == 0)
            --last;
        int i = 1;
        while (i <= last) {
            int run = 0;
            while (diff[i + run] == 0)
                ++run;
            while (run >= 16) {
                PutCode(w, second, 0xF0);
                run -= 16;
                i += 16;
            }
            const int d = diff[i + run];
            const int t = Category(d);
            PutCode(w, second, unsigned(run << 4 | t));
            w.put(DifferenceBits(d, t), t);
            i += run + 1;
        }
        if (last < 63)
            PutCode(w, second, 0x00);
        if (lowBits)
            for (int k = 0; k < 64; k += 4) {
                unsigned char byte = 0;
                for (int j = 0; j < 4; ++j) {
                    const unsigned low = s[b + std::size_t(k + j)] & 3u;
                    byte = lowPairFirst ? static_cast<unsigned char>(byte | low << (2 * j))
                                        : static_cast<unsigned char>(byte << 2 | low);
                }
                e.lowBits.push_back(byte);
            }
    }
    e.huffman = w.finish();
    return e;
}


} // namespace RawTesting
