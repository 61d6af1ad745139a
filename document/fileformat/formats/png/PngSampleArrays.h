#pragma once
// The scanline buffers of the PNG sample conversion: the raw units of one
// file row (zero-filled when made, owned) with two reads: operator[] the
// raw sample at an index (a palette index or a tRNS key comparison) and
// Value the sample scaled to the full range of its 8 or 16-bit output type
// (4-bit values x 17, 2-bit x 85, 1-bit x 255). Packed samples are stored
// most significant bits first.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {
namespace Png {

template <typename Unit, int Bits> class PackedSamples {
public:
    static constexpr int kUnitBits = int(sizeof(Unit)) * 8;
    // Value is the raw unit itself: a row of such samples copies as it is.
    static constexpr bool kPlain = Bits == kUnitBits;

    explicit PackedSamples(std::size_t units) : m_units(units, Unit(0)) {}

    Unit* data() { return m_units.data(); }
    const Unit* data() const { return m_units.data(); }
    std::size_t bytes() const { return m_units.size() * sizeof(Unit); }

    unsigned operator[](std::size_t i) const
    {
        if (Bits == kUnitBits)
            return m_units[i];
        constexpr unsigned perUnit = 8 / Bits;
        const unsigned shift = unsigned(8 - Bits) - unsigned(i % perUnit) * Bits;
        return (unsigned(m_units[i / perUnit]) >> shift) & ((1u << Bits) - 1);
    }

    Unit Value(std::size_t i, int /*channel*/) const
    {
        if (Bits == kUnitBits)
            return m_units[i];
        return static_cast<Unit>((*this)[i] * (255u / ((1u << Bits) - 1)));
    }

private:
    std::vector<Unit> m_units;
};

using Samples16 = PackedSamples<unsigned short, 16>;
using Samples8 = PackedSamples<unsigned char, 8>;
using Samples4 = PackedSamples<unsigned char, 4>;
using Samples2 = PackedSamples<unsigned char, 2>;
using Samples1 = PackedSamples<unsigned char, 1>;

} // namespace Png
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
