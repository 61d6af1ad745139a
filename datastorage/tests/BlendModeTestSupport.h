#pragma once
// Helpers of the separable blend-mode tests: making an operation of a mode
// from its codes, running it on single samples or whole tiles, and the
// W3C blend functions in double precision.

#include "datastorage/Channel.h"
#include "datastorage/ops/BlendModeFactories.h"
#include "datastorage/ops/SampleMath.h"
#include "OpsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace BlendTest {

using Nuvel::DataStorage::BaseDataProcessing;
using Nuvel::DataStorage::SeparableBlendMode;
using Mode = SeparableBlendMode;
using OpsTest::Tile;
using Size = BaseDataProcessing::Size;

constexpr int U8 = Nuvel::DataStorage::ChannelType_u8;
constexpr int U16 = Nuvel::DataStorage::ChannelType_u16;
constexpr int F32 = Nuvel::DataStorage::ChannelType_float;

constexpr float kFullK = 1.0f;

inline std::vector<Mode> allModes()
{
    std::vector<Mode> m;
    for (int i = 0; i < Nuvel::DataStorage::kSeparableBlendModeCount; ++i)
        m.push_back(Mode(i));
    return m;
}

inline Nuvel::SmartPtr<BaseDataProcessing> make(Mode m, int r, int x1, int x2, int a2)
{
    return Nuvel::DataStorage::separableBlendFactory(m)(r, x1, x1, x2, a2);
}

// The codes of one instance (a1 = x1).
struct Codes {
    int r, x1, x2, a2;
};

inline std::vector<Codes> allCodes()
{
    std::vector<Codes> v;
    for (int r : OpsTest::kCodes)
        for (int x1 : OpsTest::kCodes)
            for (int x2 : OpsTest::kCodes)
                for (int a2 : OpsTest::kCodes)
                    v.push_back({r, x1, x2, a2});
    return v;
}

inline int domainOf(const Codes& c) { return OpsTest::wider(OpsTest::wider(c.x1, c.x2), c.a2); }

// One sample computed by Do (no hint asked), raw value of R.
inline double runSample(Mode m, const Codes& c, float k, bool flag, double x1, double a1, double x2, double a2)
{
    auto op = make(m, c.r, c.x1, c.x2, c.a2);
    EXPECT_TRUE(op);
    if (!op)
        return std::nan("");
    op->SetMasterCoeff(k);
    op->invertFlag = flag;
    Tile out(c.r), tx1(c.x1, x1), ta1(c.x1, a1), tx2(c.x2, x2), ta2(c.a2, a2);
    op->Do(out.data(), tx1.data(), ta1.data(), tx2.data(), ta2.data(), BaseDataProcessing::Size(1, 1), 0);
    return out.get(0);
}

// The float with the given bits, for expectations given as bit patterns.
inline double bitsF(uint32_t bits)
{
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

inline uint32_t bitsOf(float f)
{
    uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}

// The blend function B(cb, cs) of each mode on the 0..1 scale (W3C
// compositing; plus and plus-without-clipping are not separable in B and
// are handled by composite()).
inline double blendB(Mode m, double cb, double cs)
{
    switch (m) {
    case Mode::Difference: return std::fabs(cb - cs);
    case Mode::Exclusion: return cb + cs - 2 * cb * cs;
    case Mode::Subtract: return std::max(cb - cs, 0.0);
    case Mode::Divide: return cb >= cs ? 1.0 : cb / cs;
    case Mode::Overlay:
        return cb <= 0.5 ? 2 * cs * cb : 1 - 2 * (1 - cs) * (1 - cb);
    case Mode::HardLight:
        return cs <= 0.5 ? 2 * cs * cb : 1 - 2 * (1 - cs) * (1 - cb);
    case Mode::SoftLight: {
        if (cs <= 0.5)
            return cb - (1 - 2 * cs) * cb * (1 - cb);
        const double d = cb <= 0.25 ? ((16 * cb - 12) * cb + 4) * cb : std::sqrt(cb);
        return cb + (2 * cs - 1) * (d - cb);
    }
    case Mode::Darken: return std::min(cb, cs);
    case Mode::Multiply: return cb * cs;
    case Mode::ColorBurn:
        if (cb >= 1)
            return 1;
        if (cs <= 0)
            return 0;
        return 1 - std::min(1.0, (1 - cb) / cs);
    case Mode::Lighten: return std::max(cb, cs);
    case Mode::Screen: return cb + cs - cb * cs;
    case Mode::ColorDodge:
        if (cb <= 0)
            return 0;
        if (cs >= 1)
            return 1;
        return std::min(1.0, cb / (1 - cs));
    case Mode::Plus: return std::min(cb + cs, 1.0);
    case Mode::PlusNoclip: return cb + cs; // unused: see composite()
    }
    return 0;
}

// The composite colour (not premultiplied) of backdrop (cb, a1) and source
// (cs, as), on the 0..1 scale; x1 itself where no alpha covers the sample.
inline double composite(Mode m, double cb, double a1, double cs, double as)
{
    const double ao = a1 + as - a1 * as;
    if (ao <= 0)
        return cb;
    double co;
    if (m == Mode::PlusNoclip)
        co = std::min(cb * a1 + cs * as, 1.0);
    else
        co = blendB(m, cb, cs) * a1 * as + cb * a1 * (1 - as) + cs * as * (1 - a1);
    return std::min(co / ao, 1.0);
}

} // namespace BlendTest
