#pragma once
// The one Huffman decoder of the camera row codecs: codes of up to 16 bits,
// decoded through a 65536-entry table indexed by the next 16 bits (one
// look-up per symbol). Built from JPEG-style code-length counts with their
// symbols (canonical codes, ITU-T T.81 Annex C) or from explicit
// (length, code) pairs of 16-bit or 8-bit codes.

#include "document/fileformat/raw/codecs/BitReader.h"

#include <memory>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {
namespace Codecs {

class HuffmanTable {
public:
    // counts[i]: codes of length i + 1 (16 entries); values: the symbols in
    // code order. Null when the counts describe more codes than fit, or more
    // symbols than `valueCount`.
    // inverted: every code is complemented bit by bit (trees walked with a 1
    // bit taking the zero branch).
    static std::shared_ptr<HuffmanTable> FromCounts(const unsigned char* counts, const unsigned char* values,
                                                    std::size_t valueCount, bool inverted = false);
    // Pairs (length 1..16, code left-aligned in 16 bits); symbol k for pair
    // k (a later pair with the same code wins). Null for a bad length or a
    // code that clashes with a shorter one.
    static std::shared_ptr<HuffmanTable> FromPairs(const std::vector<unsigned short>& pairs);
    // The same with byte pairs: length 1..8, code left-aligned in 8 bits
    // (its first bit is bit 7).
    static std::shared_ptr<HuffmanTable> FromBytePairs(const std::vector<unsigned char>& pairs);

    // The next symbol. A bit sequence that is no code gives 0, consumes 16
    // bits and sets `invalid`.
    unsigned Decode(BitReader& bits, bool& invalid) const
    {
        const std::uint32_t entry = m_table[bits.peek(16)];
        const int length = int(entry >> 8);
        if (length == 0) {
            invalid = true;
            bits.skip(16);
            return 0;
        }
        bits.skip(length);
        return entry & 0xFF;
    }

private:
    HuffmanTable() : m_table(65536, 0) {}
    bool add(int length, unsigned code, unsigned symbol);
    std::vector<std::uint16_t> m_table; // length << 8 | symbol, 0 when no code
};

// The difference coded as t raw bits v (JPEG's extension, T.81 F.2.2.1).
inline int ExtendDifference(std::uint32_t v, int t)
{
    if (t == 0)
        return 0;
    return (v & (1u << (t - 1))) ? int(v) : int(v) - (1 << t) + 1;
}

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
