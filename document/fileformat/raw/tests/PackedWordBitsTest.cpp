// The 12-bit samples packed in 32-bit words, least significant bits first
// (Packed12Bit) and most significant first (Packed12BitR), in both byte
// orders: every bit of each of the eight samples of a three-word cycle set
// alone, against an encoder written here from the layout, so a sample that
// loses or gains one bit, at any position in the cycle, shows.

#include "document/fileformat/raw/codecs/VendorCodecs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace Nuvel::Document::FileFormat::Codecs;

namespace {

// Eight 12-bit samples as three 32-bit words: low bits first puts sample i
// at bits 12i.. of the 96-bit little-end number; high bits first puts it
// at bits 84 - 12i.. counted from the low end of the big-end number.
std::vector<unsigned char> packWords(const std::vector<unsigned short>& s, bool highFirst, bool bigEndian)
{
    std::uint32_t words[3] = {0, 0, 0};
    for (int i = 0; i < 8; ++i)
        for (int b = 0; b < 12; ++b) {
            if (!(s[std::size_t(i)] >> b & 1))
                continue;
            const int at = highFirst ? 95 - (12 * i + 11 - b) : 12 * i + b; // bit index from the low end
            const int word = highFirst ? 2 - at / 32 : at / 32;
            words[word] |= 1u << (at % 32);
        }
    std::vector<unsigned char> out;
    for (std::uint32_t w : words)
        for (int k = 0; k < 4; ++k)
            out.push_back(static_cast<unsigned char>(w >> (bigEndian ? 24 - 8 * k : 8 * k)));
    return out;
}

} // namespace

TEST(RawPackedWords, EveryBitOfEverySampleOfTheCycle)
{
    for (bool highFirst : {false, true})
        for (bool bigEndian : {false, true})
            for (int sample = 0; sample < 8; ++sample)
                for (int bit = 0; bit < 12; ++bit) {
                    std::vector<unsigned short> want(8, 0);
                    want[std::size_t(sample)] = static_cast<unsigned short>(1u << bit);
                    const std::vector<unsigned char> data = packWords(want, highFirst, bigEndian);
                    StreamPackedCodec codec(highFirst ? StreamPackedCodec::Packed12BitR : StreamPackedCodec::Packed12Bit,
                                            bigEndian);
                    ASSERT_TRUE(codec.Reset(data.data(), data.size()));
                    std::vector<unsigned short> got(8, 0xBEEF);
                    ASSERT_EQ(codec.DecodeRow(got.data(), 8), 8);
                    EXPECT_EQ(got, want) << (highFirst ? "high first" : "low first") << (bigEndian ? " MM" : " II")
                                         << " sample " << sample << " bit " << bit;
                }
    // and all bits of every sample at once
    for (bool highFirst : {false, true})
        for (bool bigEndian : {false, true}) {
            const std::vector<unsigned short> want(8, 0xFFF);
            const std::vector<unsigned char> data = packWords(want, highFirst, bigEndian);
            StreamPackedCodec codec(highFirst ? StreamPackedCodec::Packed12BitR : StreamPackedCodec::Packed12Bit,
                                    bigEndian);
            ASSERT_TRUE(codec.Reset(data.data(), data.size()));
            std::vector<unsigned short> got(8, 0);
            ASSERT_EQ(codec.DecodeRow(got.data(), 8), 8);
            EXPECT_EQ(got, want);
        }
}
