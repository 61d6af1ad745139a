#pragma once
// The kernels of the "Blend If" filter (LayerCombinerFilter.h): operations
// of the per-pixel engine that multiply a mask (x1) by the weight of one
// range tested on a reference value taken from the colour channels:
//
//   DP_BlendIf<T>       x2                         (Gray, or Lab's L)
//   DP_BlendIf_RGB<T>   (x2 + x3 + x4) / 3         (red, green, blue)
//   DP_BlendIf_CMYK<T>  x5 - (x2 + x3 + x4) / 3    (cyan, magenta, yellow,
//                       limited to 0..full scale     black)
//
// T is the sample type of the mask and of every input. The four thresholds
// of a range (0..255) become the kernel's own on construction: 8-bit p,
// 16-bit p * 257, float p * 0.003921569f (255 gives exactly 1.0). Integer
// types use unsigned 32-bit arithmetic only: divisions by 3 truncate, the
// ramp value r = ((v - lo) * F) / (hi - lo) truncates and the product with
// the mask is rounded to nearest, (r * m + H) / F (F odd, so no ties).
//
// Per sample, with m the mask and v the reference value, tested in order:
//   v < minLow or v > maxHigh                   -> 0
//   minLow != minHigh, minLow <= v <= minHigh   -> rising ramp times m
//   maxLow != maxHigh, maxLow <= v <= maxHigh   -> m less the falling ramp
//   otherwise                                   -> m
// Do chooses one of four loops (which of the two ramps exist) per call.
//
// Hints: a uniform zero mask piece keeps the mask (1); all inputs uniform
// asks for one sample (-1); else the piece is computed (0). The master
// coefficient is not read. One object serves one driver run at a time.

#include "base/Point.h"
#include "base/Rect.h"
#include "base/Size.h"
#include "datastorage/Channel.h"
#include "datastorage/ops/BaseDataProcessing.h"

#include <cstdint>

namespace Nuvel {
namespace Document {
namespace Detail {

// Keep the geometry names of Nuvel::Detail reachable as Detail::... from
// code of Nuvel::Document that sees this namespace first.
using Nuvel::Detail::PointT;
using Nuvel::Detail::RectT;
using Nuvel::Detail::SizeT;

// The arithmetic of one sample type.
template <int T>
struct BlendIfSample;

template <>
struct BlendIfSample<DataStorage::ChannelType_u8> {
    using Sample = uint8_t;
    using Value = uint32_t;
    static constexpr bool kInteger = true;
    static constexpr Value kFull = 255;
    static constexpr Value kHalf = 127;
    static Value threshold(uint8_t p) { return p; }
};

template <>
struct BlendIfSample<DataStorage::ChannelType_u16> {
    using Sample = uint16_t;
    using Value = uint32_t;
    static constexpr bool kInteger = true;
    static constexpr Value kFull = 65535;
    static constexpr Value kHalf = 32767;
    static Value threshold(uint8_t p) { return Value(p) * 257u; }
};

template <>
struct BlendIfSample<DataStorage::ChannelType_float> {
    using Sample = float;
    using Value = float;
    static constexpr bool kInteger = false;
    static constexpr float kFull = 1.0f;
    static float threshold(uint8_t p) { return float(p) * 0.003921569f; }
};

template <int T>
class DP_BlendIf : public DataStorage::BaseDataProcessing {
public:
    using Traits = BlendIfSample<T>;
    using Sample = typename Traits::Sample;
    using Value = typename Traits::Value;

    DP_BlendIf(uint8_t minLow, uint8_t minHigh, uint8_t maxLow, uint8_t maxHigh)
        : minLow_(Traits::threshold(minLow)), minHigh_(Traits::threshold(minHigh)),
          maxLow_(Traits::threshold(maxLow)), maxHigh_(Traits::threshold(maxHigh))
    {
    }

    int ArgumentType(int) const override { return T; }

    int MonotoneHint(const void* x1, const void* x2) const override { return hint(x1, x2 != nullptr); }
    void Do(void* out, const void* x1, const void* x2, const Size& size, int) const override
    {
        const Sample* v = static_cast<const Sample*>(x2);
        run(out, x1, size, [v](int i) { return Value(v[i]); });
    }

    Value minLow() const { return minLow_; }
    Value minHigh() const { return minHigh_; }
    Value maxLow() const { return maxLow_; }
    Value maxHigh() const { return maxHigh_; }

protected:
    // 1 for a uniform zero mask, -1 when every input is uniform, else 0.
    static int hint(const void* x1, bool othersUniform)
    {
        if (x1 && *static_cast<const Sample*>(x1) == Sample(0))
            return 1;
        return x1 && othersUniform ? -1 : 0;
    }

    // The weighted mask of one sample; Low and High say which ramps exist.
    template <bool Low, bool High>
    Sample weigh(Value v, Sample mask) const
    {
        if (v < minLow_ || v > maxHigh_)
            return Sample(0);
        if (Low && minLow_ <= v && v <= minHigh_)
            return lowRamp(v, mask);
        if (High && maxLow_ <= v && v <= maxHigh_)
            return highRamp(v, mask);
        return mask;
    }

    template <class Ref>
    void run(void* out, const void* x1, const Size& size, Ref ref) const
    {
        const bool low = minLow_ != minHigh_;
        const bool high = maxLow_ != maxHigh_;
        if (low && high)
            loop<true, true>(out, x1, size, ref);
        else if (low)
            loop<true, false>(out, x1, size, ref);
        else if (high)
            loop<false, true>(out, x1, size, ref);
        else
            loop<false, false>(out, x1, size, ref);
    }

private:
    Sample lowRamp(Value v, Sample mask) const
    {
        if constexpr (Traits::kInteger) {
            const uint32_t r = ((v - minLow_) * Traits::kFull) / (minHigh_ - minLow_);
            return Sample((r * uint32_t(mask) + Traits::kHalf) / Traits::kFull);
        } else {
            return (v - minLow_) / (minHigh_ - minLow_) * mask;
        }
    }
    Sample highRamp(Value v, Sample mask) const
    {
        if constexpr (Traits::kInteger) {
            const uint32_t r = ((v - maxLow_) * Traits::kFull) / (maxHigh_ - maxLow_);
            return Sample(uint32_t(mask) - (r * uint32_t(mask) + Traits::kHalf) / Traits::kFull);
        } else {
            return mask + (v - maxLow_) / (maxHigh_ - maxLow_) * (0.0f - mask);
        }
    }

    template <bool Low, bool High, class Ref>
    void loop(void* out, const void* x1, const Size& size, Ref ref) const
    {
        Sample* o = static_cast<Sample*>(out);
        const Sample* m = static_cast<const Sample*>(x1);
        for (int y = 0; y < size.height; ++y) {
            const int row = y * 64;
            for (int x = 0; x < size.width; ++x)
                o[row + x] = weigh<Low, High>(ref(row + x), m[row + x]);
        }
    }

    Value minLow_, minHigh_, maxLow_, maxHigh_;
};

template <int T>
class DP_BlendIf_RGB : public DP_BlendIf<T> {
public:
    using Base = DP_BlendIf<T>;
    using typename Base::Sample;
    using typename Base::Size;
    using typename Base::Value;
    using Base::Base;
    using Base::Do;
    using Base::MonotoneHint;

    int MonotoneHint(const void* x1, const void* r, const void* g, const void* b) const override
    {
        return Base::hint(x1, r && g && b);
    }
    void Do(void* out, const void* x1, const void* x2, const void* x3, const void* x4, const Size& size,
            int) const override
    {
        const Sample* r = static_cast<const Sample*>(x2);
        const Sample* g = static_cast<const Sample*>(x3);
        const Sample* b = static_cast<const Sample*>(x4);
        this->run(out, x1, size, [r, g, b](int i) { return reference(r[i], g[i], b[i]); });
    }

    static Value reference(Sample r, Sample g, Sample b)
    {
        if constexpr (Base::Traits::kInteger)
            return (Value(r) + Value(g) + Value(b)) / 3u;
        else
            return (r + g + b) / 3.0f;
    }
};

template <int T>
class DP_BlendIf_CMYK : public DP_BlendIf<T> {
public:
    using Base = DP_BlendIf<T>;
    using typename Base::Sample;
    using typename Base::Size;
    using typename Base::Value;
    using Base::Base;
    using Base::Do;
    using Base::MonotoneHint;

    int MonotoneHint(const void* x1, const void* c, const void* m, const void* y, const void* k) const override
    {
        return Base::hint(x1, c && m && y && k);
    }
    void Do(void* out, const void* x1, const void* x2, const void* x3, const void* x4, const void* x5,
            const Size& size, int) const override
    {
        const Sample* c = static_cast<const Sample*>(x2);
        const Sample* m = static_cast<const Sample*>(x3);
        const Sample* y = static_cast<const Sample*>(x4);
        const Sample* k = static_cast<const Sample*>(x5);
        this->run(out, x1, size, [c, m, y, k](int i) { return reference(c[i], m[i], y[i], k[i]); });
    }

    static Value reference(Sample c, Sample m, Sample y, Sample k)
    {
        if constexpr (Base::Traits::kInteger) {
            const int32_t v = int32_t(k) - int32_t((uint32_t(c) + uint32_t(m) + uint32_t(y)) / 3u);
            return v < 0 ? 0u : v > int32_t(Base::Traits::kFull) ? Base::Traits::kFull : Value(v);
        } else {
            const float v = k + (c + m + y) / -3.0f;
            return v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v;
        }
    }
};

} // namespace Detail
} // namespace Document
} // namespace Nuvel
