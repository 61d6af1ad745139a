#pragma once
// The automatic tone curve of Radiance pictures: a black point and a white
// point that clip about 1/128 of the samples at each end (never past the
// mean) and a power curve that sends the mean of what remains to 0.5.
//
// HdrToneStatistics counts decoded samples by their RGBE code (exponent and
// mantissa: at most 65,281 distinct values, so the counts are one fixed
// table whatever the picture size). Sums are taken in double precision from
// the counts, so the mean of a large picture is exact to float precision.
//
// HdrCorrection<-3> is the per-pixel operation of the engine on 32-bit
// float samples; HdrCodeCurve maps the RGBE codes that the decoder stores
// straight to corrected floats through a table of the same curve.

#include "datastorage/ops/BaseDataProcessing.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

// The linear value of one RGBE channel: (mantissa + 0.5) x 2^(exponent - 136),
// 0 when the exponent is 0.
inline float rgbeValue(unsigned exponent, unsigned mantissa)
{
    if (exponent == 0)
        return 0.f;
    return (float(mantissa) + 0.5f) * std::ldexp(1.0f, int(exponent) - 136);
}

struct HdrToneCurve {
    float low = 0.f;
    float range = 1.f;
    float exponent = 1.f;

    // The curve for the cuts; `valid` false when high <= low (no curve).
    static HdrToneCurve make(float low, float middle, float high, bool* valid = nullptr);
    float operator()(float sample) const
    {
        float t = sample - low;
        t = t < 0.f ? 0.f : (t > range ? range : t);
        return std::pow(t / range, exponent);
    }
};

class HdrToneStatistics {
public:
    HdrToneStatistics() : m_counts(65536, 0) {}
    // One sample of code exponent << 8 | mantissa.
    void add(unsigned code) { ++m_counts[code < 256 ? 0 : code]; }
    std::uint64_t samples() const;
    // The black point, middle and white point; false when the samples hold
    // fewer than two distinct values (nothing to correct).
    bool cuts(float& low, float& middle, float& high) const;

private:
    std::vector<std::uint64_t> m_counts; // index 0: value 0
};

template <int Type> class HdrCorrection;

template <> class HdrCorrection<-3> : public DataStorage::BaseDataProcessing {
public:
    HdrCorrection(float low, float range, float exponent) : low(low), range(range), exponent(exponent) {}
    int ArgumentType(int) const override { return -3; }
    void Do(void* result, const void* source, const Size& size, int) const override;

    float low;
    float range;
    float exponent;
};

// Float samples holding RGBE codes (as 32-bit integers) -> corrected values.
class HdrCodeCurve : public DataStorage::BaseDataProcessing {
public:
    // Without a curve the codes become their linear values.
    explicit HdrCodeCurve(const HdrToneCurve* curve);
    int ArgumentType(int) const override { return -3; }
    void Do(void* result, const void* source, const Size& size, int) const override;

private:
    std::vector<float> m_table; // 65536 codes
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
