/*
 * Fills a 65536-entry look-up table so that the next 16 bits of a stream lead straight to a symbol
 * and its code length. The builders turn counts or pairs into right-aligned codes and pass them to
 * add(), which writes the entries. A refused code makes the builder return null, so a half-filled
 * table is not handed out.
 */
#include "document/fileformat/raw/codecs/Huffman.h"

#include <map>

namespace Nuvel {
namespace Document {
namespace FileFormat {
namespace Codecs {

bool HuffmanTable::add(int length, unsigned code, unsigned symbol)
{
    if (length < 1 || length > 16 || code >= (1u << length))
        return false;
    // A code owns every 16-bit index that begins with it: length 3, code 5 (101) fills 8192
    // entries from 40960 to 49151.
    const unsigned first = code << (16 - length);
    const unsigned span = 1u << (16 - length);
    for (unsigned i = 0; i < span; ++i) {
        std::uint16_t& e = m_table[first + i];
        if (e != 0 && (e >> 8) != unsigned(length))
            return false; // a prefix of another code
        e = std::uint16_t((length << 8) | (symbol & 0xFF));
    }
    return true;
}

std::shared_ptr<HuffmanTable> HuffmanTable::FromCounts(const unsigned char* counts, const unsigned char* values,
                                                       std::size_t valueCount, bool inverted)
{
    std::shared_ptr<HuffmanTable> table(new HuffmanTable);
    unsigned code = 0;
    std::size_t index = 0;
    for (int length = 1; length <= 16; ++length) {
        for (unsigned k = 0; k < counts[length - 1]; ++k) {
            if (index >= valueCount || code >= (1u << length))
                return nullptr; // more codes than symbols, or than fit
            if (!table->add(length, inverted ? code ^ ((1u << length) - 1) : code, values[index]))
                return nullptr;
            ++code;
            ++index;
        }
        // Canonical order: two codes of length 2 are 00 and 01, then code 2 doubles to 4, so the
        // next length begins at 100.
        code <<= 1;
    }
    return table;
}

std::shared_ptr<HuffmanTable> HuffmanTable::FromPairs(const std::vector<unsigned short>& pairs)
{
    std::map<unsigned, std::pair<int, unsigned>> byCode; // left-aligned code -> (length, symbol)
    for (std::size_t k = 0; k + 1 < pairs.size(); k += 2) {
        const int length = pairs[k] & 0xFF;
        if (length < 1 || length > 16)
            return nullptr;
        byCode[pairs[k + 1]] = {length, unsigned(k / 2)};
    }
    std::shared_ptr<HuffmanTable> table(new HuffmanTable);
    for (const auto& e : byCode) {
        const int length = e.second.first;
        // The shift drops any bits below the code's own length.
        if (!table->add(length, e.first >> (16 - length), e.second.second))
            return nullptr;
    }
    return table;
}

std::shared_ptr<HuffmanTable> HuffmanTable::FromBytePairs(const std::vector<unsigned char>& pairs)
{
    std::vector<unsigned short> wide(pairs.size() & ~std::size_t(1));
    for (std::size_t k = 0; k + 1 < pairs.size(); k += 2) {
        if (pairs[k] < 1 || pairs[k] > 8)
            return nullptr;
        wide[k] = pairs[k];
        // Moves the code to the top byte: length 3 with 0xA0 becomes 0xA000, which FromPairs
        // shifts down to 5.
        wide[k + 1] = static_cast<unsigned short>(pairs[k + 1] << 8);
    }
    return FromPairs(wide);
}

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
