/*
 * Turns counted samples into a tone curve and applies that curve to blocks of float samples. The
 * counts yield a black point, a middle and a white point through cuts(), and make() turns these
 * into an offset, a range and an exponent. The curve then runs either directly on linear floats or
 * through a table of 65,536 entries indexed by RGBE code. Both Do() methods address rows 64
 * samples apart, whatever the width in use.
 */
#include "document/fileformat/formats/hdr/HdrToneCurve.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace Nuvel {
namespace Document {
namespace FileFormat {

HdrToneCurve HdrToneCurve::make(float low, float middle, float high, bool* valid)
{
    HdrToneCurve c;
    c.low = low;
    c.range = high - low;
    const float d = middle - low;
    c.exponent = 1.0f;
    if (d > 0) {
        // Solves (d / range)^e = 0.5 for e. With low 0, middle 0.25 and high 1 this is log 2 / log
        // 4 = 0.5, and 0.25^0.5 = 0.5. A middle at the white point divides by log 1 = 0, so the
        // test below keeps the exponent at 1.
        const float e = std::log(2.0f) / std::log(c.range / d);
        if (std::isfinite(e) && e > 0)
            c.exponent = e;
    }
    // a white point at the black point leaves no range to map
    const bool ok = c.range > 0 && std::isfinite(c.range);
    if (valid)
        *valid = ok;
    // A range of 1 keeps operator() from dividing by zero when the caller ignores valid.
    if (!ok)
        c.range = 1.f;
    return c;
}

std::uint64_t HdrToneStatistics::samples() const
{
    std::uint64_t n = 0;
    for (std::uint64_t c : m_counts)
        n += c;
    return n;
}

bool HdrToneStatistics::cuts(float& low, float& middle, float& high) const
{
    std::vector<std::pair<float, std::uint64_t>> values;
    std::uint64_t n = 0;
    double sum = 0;
    for (unsigned code = 0; code < m_counts.size(); ++code) {
        if (!m_counts[code])
            continue;
        const float v = code == 0 ? 0.f : rgbeValue(code >> 8, code & 0xFF);
        values.emplace_back(v, m_counts[code]);
        n += m_counts[code];
        sum += double(v) * double(m_counts[code]);
    }
    if (values.size() < 2)
        return false;
    std::sort(values.begin(), values.end());
    const double mean = sum / double(n);

    // about 1/128 of the samples at each end, never past the mean
    std::uint64_t running = 0;
    low = values.back().first;
    for (const auto& v : values) {
        running += v.second;
        // With 1,000 samples the count reaches its limit at 8, since 8 x 128 = 1,024. If the tail
        // beyond the mean is thinner than that, both cuts can meet, and make() then reports no
        // valid curve.
        if (double(v.first) >= mean || running * 128 >= n) {
            low = v.first;
            break;
        }
    }
    running = 0;
    high = values.front().first;
    for (auto it = values.rbegin(); it != values.rend(); ++it) {
        running += it->second;
        if (double(it->first) <= mean || running * 128 >= n) {
            high = it->first;
            break;
        }
    }
    double inside = 0;
    std::uint64_t count = 0;
    for (const auto& v : values)
        if (v.first >= low && v.first <= high) {
            inside += double(v.first) * double(v.second);
            count += v.second;
        }
    middle = float(count ? inside / double(count) : mean);
    return true;
}

void HdrCorrection<-3>::Do(void* result, const void* source, const Size& size, int) const
{
    const HdrToneCurve curve{low, range, exponent};
    const float* s = static_cast<const float*>(source);
    float* r = static_cast<float*>(result);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            r[y * 64 + x] = curve(s[y * 64 + x]);
}

HdrCodeCurve::HdrCodeCurve(const HdrToneCurve* curve) : m_table(65536)
{
    for (unsigned code = 0; code < 65536; ++code) {
        const float v = rgbeValue(code >> 8, code & 0xFF);
        m_table[code] = curve ? (*curve)(v) : v;
    }
}

void HdrCodeCurve::Do(void* result, const void* source, const Size& size, int) const
{
    const float* s = static_cast<const float*>(source);
    float* r = static_cast<float*>(result);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            std::uint32_t code;
            // The float slot holds an integer code, so its bits are copied rather than converted.
            std::memcpy(&code, s + y * 64 + x, 4);
            r[y * 64 + x] = m_table[code & 0xFFFF];
        }
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
