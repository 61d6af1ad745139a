// Separable blend modes in the floating-point domain against a scalar
// reference written out step by step, bit for bit: every instance with a
// float input (57 type combinations per mode), with and without the
// inversion flag, at full and at partial opacity; and soft light's integer
// domains, whose blend runs in float too, exactly. The reference keeps each
// mode's own grouping of the single-precision operations, so a regrouped
// sum, a fused product or a lost "+ 0" that changes a stored bit shows here
// where the tolerance of the double-precision oracle hides it.

#include "BlendModeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

using namespace BlendTest;

namespace {

using u32 = uint32_t;

const float kC8 = Nuvel::DataStorage::Ops::kInv255;
const float kC16 = Nuvel::DataStorage::Ops::kInv65535;

double fullOfCode(int code) { return code == U8 ? 255.0 : code == U16 ? 65535.0 : 1.0; }

// Float to an integer sample: x.M, half away from zero, truncated, low bits
// kept (NaN and values past 2^31 give 0).
u32 toInt(float v, u32 M)
{
    float t = v * float(M);
    t = t < 0.0f ? t + -0.5f : t + 0.5f;
    const int32_t i = (std::isnan(t) || std::fabs(t) >= 2147483648.0f) ? INT32_MIN : int32_t(t);
    return u32(i) & M;
}

float unit(int code, double raw)
{
    return code == U8 ? float(raw) * kC8 : code == U16 ? float(raw) * kC16 : float(raw);
}

double complement(int code, double raw)
{
    return code == F32 ? double((1.0f - float(raw)) + 0.0f) : fullOfCode(code) - raw;
}

// A sample carried from one type into another (no domain in between).
double carry(int from, int to, double raw)
{
    if (from == to)
        return raw;
    if (to == F32)
        return unit(from, raw);
    if (from == F32)
        return toInt(float(raw), to == U8 ? 255u : 65535u);
    if (from == U8)
        return raw * 257;
    return double((u32(raw) + 127) / 257);
}

float softLight(float cb, float cs, float da, float sa)
{
    const float sca = cs * sa, dca = cb * da;
    const float t = sca + sca;
    float p;
    if (sa >= t) {
        p = (((t - sa) * (1.0f - cb)) + sa) * dca;
    } else if (t > sa && da >= dca * 4.0f) {
        const float u = cb * 4.0f;
        p = (dca * sa) + (((cb * 7.0f) + ((cb + -1.0f) * ((u + 1.0f) * u))) * ((t - sa) * da));
    } else {
        p = (dca * sa) + (((t - sa) * da) * (std::sqrt(cb) - cb));
    }
    return ((((1.0f - sa) * dca) + ((1.0f - da) * sca)) + 0.0f) + p;
}

float clampUnit(float s)
{
    const float u = (s + 0.0f) + std::fabs(s);
    return ((u + 2.0f) - std::fabs(u + -2.0f)) * 0.25f;
}

// The premultiplied result colour of each mode, straight colours cb, cs.
float blendColour(Mode m, float cb, float a1, float cs, float as, float a1as)
{
    switch (m) {
    case Mode::Difference: {
        const float dca = cb * a1 + 0.0f, sca = cs * as + 0.0f;
        const float pd = sca * a1 + 0.0f, pb = dca * as + 0.0f;
        return (sca + dca) + (pd < pb ? pd : pb) * -2.0f;
    }
    case Mode::Exclusion: {
        const float dca = cb * a1 + 0.0f, sca = cs * as + 0.0f;
        float t = (a1 * sca + 0.0f) + (dca * as + 0.0f);
        t = t + (sca * -2.0f) * dca;
        return t + ((((1.0f - a1) * sca) + ((1.0f - as) * dca)) + 0.0f);
    }
    case Mode::Subtract:
    case Mode::Divide: {
        const float b = m == Mode::Subtract ? (cb > cs ? cb - cs : 0.0f) : (cb >= cs ? 1.0f : cb / cs);
        const float t = (((b * a1) * as) + 0.0f) / 1.0f;
        const float u = ((((cb * a1) * (1.0f - as)) + ((cs * as) * (1.0f - a1))) + 0.0f) / 1.0f;
        return t + u;
    }
    case Mode::Plus: {
        const float b = clampUnit(cb + cs);
        return ((b * a1) * as) + ((cb * a1) * (1.0f - as) + (cs * as) * (1.0f - a1));
    }
    case Mode::PlusNoclip:
        return clampUnit(cb * a1 + cs * as);
    case Mode::Darken:
    case Mode::Lighten: {
        const float dca = cb * a1, sca = cs * as;
        const float t1 = dca * as + 0.0f, t2 = sca * a1 + 0.0f;
        const float e = m == Mode::Darken ? (t2 < t1 ? t2 : t1) : (t2 > t1 ? t2 : t1);
        return e + ((((1.0f - a1) * sca) + ((1.0f - as) * dca)) + 0.0f);
    }
    case Mode::Multiply: {
        const float dca = cb * a1 + 0.0f, sca = cs * as + 0.0f;
        return (sca * dca + 0.0f) + ((((1.0f - a1) * sca) + ((1.0f - as) * dca)) + 0.0f);
    }
    case Mode::Screen: {
        const float dca = cb * a1 + 0.0f, sca = cs * as + 0.0f;
        return (dca + sca) - (dca * sca + 0.0f);
    }
    case Mode::Overlay:
    case Mode::HardLight: {
        const float pb = cb * a1 + 0.0f, ps = cs * as + 0.0f;
        const bool multiply = m == Mode::Overlay ? a1 >= pb + pb : as >= ps + ps;
        float t;
        if (multiply) {
            const float p = pb * ps + 0.0f;
            t = p + p;
        } else {
            t = a1as + ((a1 - pb) * (as - ps) + 0.0f) * -2.0f;
        }
        return ((((1.0f - as) * pb) + ((1.0f - a1) * ps)) + 0.0f) + t;
    }
    case Mode::SoftLight:
        return softLight(cb, cs, a1, as);
    case Mode::ColorBurn: {
        const float cba1 = cb * a1 + 0.0f, csas = cs * as + 0.0f;
        if (csas == 0.0f) {
            const float c = ((1.0f - as) * cba1) + 0.0f;
            return cba1 == a1 ? c + a1as : c;
        }
        float t = ((1.0f - as) * cba1) + ((1.0f - a1) * csas);
        t = t + 0.0f;
        t = t + a1as;
        const float d = (1.0f - cb) / cs;
        return t - (((1.0f < d ? 1.0f : d) * a1as) + 0.0f);
    }
    case Mode::ColorDodge: {
        const float t = a1 * as, sca = cs * as, dca = cb * a1;
        const float rest = ((1.0f - as) * dca) + ((1.0f - a1) * sca);
        if (as > sca) {
            const float q = cb / (1.0f - cs);
            return (t * (1.0f < q ? 1.0f : q)) + rest;
        }
        return dca != 0.0f ? t + rest : sca * (1.0f - a1);
    }
    }
    return std::nanf("");
}

// One sample of a float-domain instance, raw value of R.
double floatDomainSample(Mode m, const Codes& c, float k, bool flag, double x1, double a1, double x2, double a2)
{
    const double x1p = flag ? complement(c.x1, x1) : x1;
    const double x2p = flag ? complement(c.x2, x2) : x2;
    const float a1f = unit(c.x1, a1);
    const float as = k == 1.0f ? unit(c.a2, a2) : unit(c.a2, a2) * k + 0.0f;
    const float a1as = a1f * as + 0.0f;
    const float ao = (a1f + as) - a1as;
    double r;
    if (ao == 0.0f) {
        r = carry(c.x1, c.r, x1p);
    } else {
        const float co = blendColour(m, unit(c.x1, x1p), a1f, unit(c.x2, x2p), as, a1as);
        r = co >= ao ? fullOfCode(c.r) : carry(F32, c.r, co / ao + 0.0f);
    }
    return flag ? complement(c.r, r) : r;
}

// Soft light in an integer domain: the values in float, co rounded back to
// the domain, then the domain's division.
double softLightIntegerSample(const Codes& c, float k, bool flag, double x1, double a1, double x2, double a2)
{
    const bool eight = domainOf(c) == U8;
    const u32 M = eight ? 255 : 65535, h = eight ? 127 : 32767;
    const float cm = eight ? kC8 : kC16;
    auto widen = [&](int code, double raw) { return u32(raw) * (!eight && code == U8 ? 257u : 1u); };
    const double x1p = flag ? complement(c.x1, x1) : x1;
    const double x2p = flag ? complement(c.x2, x2) : x2;
    const u32 kN = u32(toInt(k, M));
    const u32 a1w = widen(c.x1, a1), a2w = widen(c.a2, a2);
    const u32 as = kN == M ? a2w : (a2w * kN + h) / M;
    const u32 ao = as + a1w - (as * a1w + h) / M;
    double r;
    if (ao == 0) {
        r = carry(c.x1, c.r, x1p);
    } else {
        const float co = softLight(float(widen(c.x1, x1p)) * cm, float(widen(c.x2, x2p)) * cm, float(a1w) * cm,
            float(as) * cm);
        const u32 ci = toInt(co, M);
        r = ao > ci ? carry(eight ? U8 : U16, c.r, double(ci * M / ao)) : fullOfCode(c.r);
    }
    return flag ? complement(c.r, r) : r;
}

// Raw samples of a type: the ends, halves and steps near them, and random
// values (for float also a few values a little outside 0..1).
double pickSample(std::mt19937& rng, int code)
{
    const int s = int(rng() % 10);
    if (code == F32) {
        switch (s) {
        case 0: return 0.0;
        case 1: return 1.0;
        case 2: return 0.5;
        case 3: return double(float(rng() % 256) / 255.0f);
        case 4: return double(float(int(rng() % 2001) - 1000) / 100000.0f + 1.0f);
        default: return double(std::uniform_real_distribution<float>(0.0f, 1.0f)(rng));
        }
    }
    const u32 M = u32(fullOfCode(code));
    switch (s) {
    case 0: return 0;
    case 1: return M;
    case 2: return rng() % 4;
    case 3: return M - rng() % 4;
    default: return rng() % (M + 1);
    }
}

// Runs one operation over a row of 4096 samples and compares each with the
// reference; reports the first few differences.
template <class Reference>
void compareRow(Mode m, const Codes& c, float k, bool flag, std::mt19937& rng, Reference reference)
{
    auto op = make(m, c.r, c.x1, c.x2, c.a2);
    ASSERT_TRUE(op);
    op->SetMasterCoeff(k);
    op->invertFlag = flag;
    Tile out(c.r), x1(c.x1), a1(c.x1), x2(c.x2), a2(c.a2);
    for (int i = 0; i < 4096; ++i) {
        x1.set(i, pickSample(rng, c.x1));
        a1.set(i, i % 7 == 0 ? 0.0 : pickSample(rng, c.x1));
        x2.set(i, pickSample(rng, c.x2));
        a2.set(i, i % 5 == 0 ? 0.0 : pickSample(rng, c.a2));
    }
    op->Do(out.data(), x1.data(), a1.data(), x2.data(), a2.data(), Size(4096, 1), 0);
    int reported = 0;
    for (int i = 0; i < 4096 && reported < 3; ++i) {
        const double want = reference(m, c, k, flag, x1.get(i), a1.get(i), x2.get(i), a2.get(i));
        const double got = out.get(i);
        bool same = got == want;
        if (c.r == F32) {
            const float g = float(got), w = float(want);
            same = std::isnan(w) ? std::isnan(g) : bitsOf(g) == bitsOf(w);
        }
        if (!same) {
            ++reported;
            ADD_FAILURE() << separableBlendModeName(m) << " r" << c.r << " x1" << c.x1 << " x2" << c.x2 << " a2" << c.a2
                          << " k=" << k << (flag ? " inverted" : "") << " (" << x1.get(i) << ", " << a1.get(i) << ", "
                          << x2.get(i) << ", " << a2.get(i) << "): got " << got << ", reference " << want;
        }
    }
}

class BlendModeFloatReference : public ::testing::TestWithParam<Mode> {};

TEST_P(BlendModeFloatReference, EveryFloatInstanceFollowsItsStepsBitForBit)
{
    std::mt19937 rng(20 + unsigned(GetParam()));
    for (const Codes& c : allCodes()) {
        if (domainOf(c) != F32)
            continue;
        for (float k : {1.0f, 0.3f})
            for (bool flag : {false, true})
                compareRow(GetParam(), c, k, flag, rng, floatDomainSample);
    }
}

TEST(BlendModeFloatReference, SoftLightIntegerDomainsRoundTheirFloatBlend)
{
    std::mt19937 rng(7);
    for (const Codes& c : allCodes()) {
        if (domainOf(c) == F32)
            continue;
        for (float k : {1.0f, 0.3f})
            for (bool flag : {false, true})
                compareRow(Mode::SoftLight, c, k, flag, rng,
                    [](Mode, const Codes& codes, float kk, bool f, double x1, double a1, double x2, double a2) {
                        return softLightIntegerSample(codes, kk, f, x1, a1, x2, a2);
                    });
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, BlendModeFloatReference, ::testing::ValuesIn(allModes()),
    [](const ::testing::TestParamInfo<Mode>& info) {
        return std::string(Nuvel::DataStorage::separableBlendModeName(info.param));
    });

} // namespace
