/*
 * Turns the bytes of an opcode list into polynomial records, then runs those records over
 * interleaved samples. Parsing goes through a bounds-checked cursor, so a list that breaks off
 * yields the records completed before the break. Both public apply functions share one template
 * that walks each record's area and differ only in the per-sample mapping they pass in. Records
 * run in list order on the same buffer, so a later one sees the results of an earlier one.
 */
#include "document/fileformat/formats/dng/DngOpcodes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

// Keeps a reference to the block, which must outlive the reader. A read that runs past the end
// returns false.
class BigEndian {
public:
    explicit BigEndian(const QByteArray& b) : m_b(b) {}
    bool u32(std::uint32_t& v)
    {
        if (m_pos + 4 > std::size_t(m_b.size()))
            return false;
        const unsigned char* p = reinterpret_cast<const unsigned char*>(m_b.constData()) + m_pos;
        v = std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
        m_pos += 4;
        return true;
    }
    bool f64(double& v)
    {
        std::uint32_t hi, lo;
        if (!u32(hi) || !u32(lo))
            return false;
        const std::uint64_t bits = std::uint64_t(hi) << 32 | lo;
        // The bits are copied because the value was assembled as an integer, high word first.
        std::memcpy(&v, &bits, 8);
        return true;
    }
    bool skip(std::uint64_t n)
    {
        if (m_pos + n > std::uint64_t(m_b.size()))
            return false;
        m_pos += std::size_t(n);
        return true;
    }
    std::size_t position() const { return m_pos; }

private:
    const QByteArray& m_b;
    std::size_t m_pos = 0;
};

template <class T, class Map>
void apply(const OpcodeList& list, T* data, unsigned w, unsigned h, unsigned samples, Map&& map)
{
    for (const MapPolynomial& op : list) {
        const std::int64_t top = std::max<std::int64_t>(op.top, 0), left = std::max<std::int64_t>(op.left, 0);
        const std::int64_t bottom = std::min<std::int64_t>(op.bottom, h), right = std::min<std::int64_t>(op.right, w);
        // Summed in 64 bits, so a huge plane count cannot wrap before it is cut to the samples
        // present.
        const std::uint64_t last = std::min<std::uint64_t>(std::uint64_t(op.plane) + op.planes, samples);
        // Rows and columns counted from the area's own top left.
        auto first = [](std::int64_t from, std::int64_t origin, unsigned pitch) {
            // Rounds up to the next row or column on the area's own grid: with origin -3, pitch 2
            // and from 0, d is 3 and the result is -3 + 4 = 1, not 0.
            const std::int64_t d = from - origin;
            return origin + (d + pitch - 1) / pitch * pitch;
        };
        for (std::int64_t y = first(top, op.top, op.rowPitch); y < bottom; y += op.rowPitch)
            for (std::int64_t x = first(left, op.left, op.colPitch); x < right; x += op.colPitch)
                for (std::uint64_t p = op.plane; p < last; ++p) {
                    T& s = data[(std::size_t(y) * w + std::size_t(x)) * samples + p];
                    s = map(op, s);
                }
    }
}

} // namespace

OpcodeList ParseOpcodeList(const QByteArray& block)
{
    OpcodeList list;
    BigEndian in(block);
    std::uint32_t count;
    if (!in.u32(count))
        return list;
    // The count is only an upper limit; nothing is allocated from it, and the first failed read
    // ends the loop.
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t id, version, flags, n;
        if (!in.u32(id) || !in.u32(version) || !in.u32(flags) || !in.u32(n))
            return list;
        const std::size_t start = in.position();
        if (version >= 0x01040001 || id != 8) {
            if (!in.skip(n))
                return list;
            continue;
        }
        std::uint32_t v[9];
        for (std::uint32_t& e : v)
            if (!in.u32(e))
                return list;
        MapPolynomial op;
        // The corners are read as signed, so an area may start above or left of the image; apply
        // clips it.
        op.top = std::int32_t(v[0]);
        op.left = std::int32_t(v[1]);
        op.bottom = std::int32_t(v[2]);
        op.right = std::int32_t(v[3]);
        op.plane = v[4];
        op.planes = v[5];
        op.rowPitch = v[6];
        op.colPitch = v[7];
        const std::uint32_t degree = v[8];
        // At most degree 8, all of it inside the opcode's own bytes.
        if (degree > 8 || 36 + 8 * std::uint64_t(degree + 1) > n)
            return list;
        for (std::uint32_t k = 0; k <= degree; ++k) {
            double c;
            if (!in.f64(c))
                return list;
            // A NaN or infinity counts as 0, keeping the later coefficients at their powers.
            op.coefficients.push_back(std::isfinite(c) ? c : 0.0);
        }
        if (!in.skip(n - (in.position() - start)))
            return list;
        // A pitch of 0 maps nothing (and would never advance).
        if (op.rowPitch > 0 && op.colPitch > 0)
            list.push_back(op);
    }
    return list;
}

void ApplyOpcodes(const OpcodeList& list, unsigned short* data, unsigned w, unsigned h, unsigned samples,
                  unsigned short white)
{
    const double scale = white;
    apply(list, data, w, h, samples, [scale](const MapPolynomial& op, unsigned short s) {
        // With white 1000 and a map of x squared, 500 becomes 0.25 x 1000 = 250. A NaN fails both
        // comparisons below and gives 0.
        const double y = op.map(double(s) / scale) * scale;
        return static_cast<unsigned short>(y >= 65535.0 ? 65535.0 : (y > 0 ? std::trunc(y) : 0.0));
    });
}

void ApplyOpcodes(const OpcodeList& list, float* data, unsigned w, unsigned h, unsigned samples)
{
    apply(list, data, w, h, samples, [](const MapPolynomial& op, float s) {
        const float y = float(op.map(double(s)));
        // Negative results pass through unchanged.
        return y > 1.0f ? 1.0f : y;
    });
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
