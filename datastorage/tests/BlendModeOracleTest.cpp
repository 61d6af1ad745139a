// Separable blend modes against the W3C compositing formulas in double
// precision, for every mode and every combination of sample types, on
// random tiles; the integer domains exactly against their formulas
// written out in double precision; and the exact agreement of the three
// result types of one domain.

#include "BlendModeTestSupport.h"

#include "datastorage/Channel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace Nuvel::DataStorage;
using namespace BlendTest;

namespace {


// The opacity k as the domain holds it.
double heldCoeff(float k, int domain)
{
    if (domain == F32)
        return k;
    return std::trunc(double(k) * OpsTest::fullOf(domain) + 0.5) / OpsTest::fullOf(domain);
}

// How far a result may lie from the double-precision formula, on the 0..1
// scale, where the composite alpha is at least 1/4 (README "Accuracy").
// Integer domains round the premultiplied colours and the products with
// the alphas to whole steps before the division by ao, which can magnify
// them up to four times; a u8 result adds half a step.
double boundFor(Mode m, int domain, int r)
{
    const double step = domain == F32 ? 0.0 : 1.0 / OpsTest::fullOf(domain);
    double b = domain == F32 ? 4e-6 : 12 * step;
    // The quotients of divide, colour dodge and colour burn are rounded on
    // the domain's scale before they are weighted.
    if (m == Mode::Divide || m == Mode::ColorDodge || m == Mode::ColorBurn)
        b += 4 * step;
    // Soft light is computed in float and rounded back to the domain.
    if (m == Mode::SoftLight)
        b += 2 * step + 4e-6;
    if (r == U8)
        b += 0.5 / 255;
    if (r == U16)
        b += 0.5 / 65535 + 1e-9;
    return b;
}

// The special cases the modes decide on rounded values, modelled on the
// domain's scale: colour burn with a source that rounds to nothing, colour
// dodge with a source colour that rounds to its alpha.
double referenceFor(Mode m, int domain, double cb, double a1, double cs, double as)
{
    if (domain != F32 && (m == Mode::ColorBurn || m == Mode::ColorDodge)) {
        const double M = OpsTest::fullOf(domain);
        auto q = [&](double v) { return std::round(v * M); };
        const double ao = a1 + as - a1 * as;
        if (ao <= 0)
            return cb;
        const double sca = std::floor((q(cs) * q(as) + std::floor(M / 2)) / M);
        const double dca = std::floor((q(cb) * q(a1) + std::floor(M / 2)) / M);
        double b;
        if (m == Mode::ColorBurn) {
            if (sca != 0)
                return composite(m, cb, a1, cs, as);
            b = dca == q(a1) ? 1 : 0;
        } else {
            if (sca < q(as))
                return composite(m, cb, a1, cs, as);
            b = dca != 0 ? 1 : 0;
        }
        const double co = b * a1 * as + cb * a1 * (1 - as) + cs * as * (1 - a1);
        return std::min(co / ao, 1.0);
    }
    return composite(m, cb, a1, cs, as);
}

class BlendModeOracle : public ::testing::TestWithParam<Mode> {};

TEST_P(BlendModeOracle, EveryCombinationFollowsTheDoublePrecisionFormula)
{
    const Mode m = GetParam();
    for (const Codes& c : allCodes()) {
        const int domain = domainOf(c);
        for (float k : {1.0f, 0.75f}) {
            std::mt19937 rng(101 + int(m) * 1000 + c.r * 27 + c.x1 * 9 + c.x2 * 3 + c.a2);
            auto op = make(m, c.r, c.x1, c.x2, c.a2);
            ASSERT_TRUE(op);
            op->SetMasterCoeff(k);
            Tile out(c.r), x1(c.x1), a1(c.x1), x2(c.x2), a2(c.a2);
            x1.randomize(rng);
            a1.randomize(rng);
            x2.randomize(rng);
            a2.randomize(rng);
            op->Do(out.data(), x1.data(), a1.data(), x2.data(), a2.data(), Size(4096, 1), 0);
            const double kd = heldCoeff(k, domain);
            const double bound = boundFor(m, domain, c.r);
            int failures = 0;
            for (int i = 0; i < 4096 && failures < 3; ++i) {
                double as = a2.nominal(i) * kd;
                if (domain != F32) // the effective alpha is a rounded product
                    as = std::floor(as * OpsTest::fullOf(domain) + 0.5) / OpsTest::fullOf(domain);
                const double al = a1.nominal(i);
                if (al + as - al * as < 0.25)
                    continue;
                const double ref = referenceFor(m, domain, x1.nominal(i), al, x2.nominal(i), as);
                const double got = out.get(i) / OpsTest::fullOf(c.r);
                if (!(std::fabs(got - ref) <= bound)) {
                    ++failures;
                    ADD_FAILURE() << separableBlendModeName(m) << " " << OpsTest::codesName({c.r, c.x1, c.x2, c.a2})
                                  << " k=" << k << " x1=" << x1.get(i) << " a1=" << a1.get(i)
                                  << " x2=" << x2.get(i) << " a2=" << a2.get(i) << ": got " << got << " expected "
                                  << ref << " (bound " << bound << ")";
                }
            }
        }
    }
}

// The integer domains written out once more, straight from the formulas,
// in double precision (every value an integer below 2^53, so exact):
// the premultiplied result colour of a mode from the domain values.
double exactIntegerCo(Mode m, double M, double cb, double cs, double a1, double as)
{
    const double H = std::floor(M / 2);
    auto rp = [&](double a, double b) { return std::floor((a * b + H) / M); };
    const bool u8 = M == 255;
    const double a1as = rp(a1, as), dca = rp(cb, a1), sca = rp(cs, as);
    const double shares = std::floor(((M - as) * dca + (M - a1) * sca + H) / M);
    auto triple = [&](double a, double b, double c) { return std::floor((a * b * c + 32258) / 65025); };
    const double shares3 = std::floor(((255 - a1) * cs * as + (255 - as) * a1 * cb + 32258) / 65025);
    auto weighted = [&](double b) { return u8 ? triple(b, a1, as) + shares3 : rp(rp(b, a1), as) + shares; };
    switch (m) {
    case Mode::Difference: return sca + dca - 2 * std::min(rp(sca, a1), rp(dca, as));
    case Mode::Exclusion: return rp(a1, sca) + rp(dca, as) - std::floor(2 * dca * sca / M) + shares;
    case Mode::Subtract: return weighted(cb > cs ? cb - cs : 0);
    case Mode::Divide: return weighted(cb < cs ? std::floor(cb * M / cs) : M);
    case Mode::Plus: return weighted(std::min(cb + cs, M));
    case Mode::PlusNoclip: return std::min(dca + sca, M);
    case Mode::Darken:
    case Mode::Lighten: {
        const double t1 = u8 ? triple(cb, a1, as) : rp(dca, as), t2 = u8 ? triple(cs, as, a1) : rp(sca, a1);
        return (m == Mode::Darken ? std::min(t1, t2) : std::max(t1, t2)) + (u8 ? shares3 : shares);
    }
    case Mode::Multiply: return rp(sca, dca) + shares;
    case Mode::Screen: return dca + sca - rp(sca, dca);
    case Mode::Overlay:
    case Mode::HardLight: {
        const bool screen = m == Mode::Overlay ? 2 * dca > a1 : 2 * sca > as;
        return shares + (screen ? a1as - 2 * rp(as - sca, a1 - dca) : 2 * rp(sca, dca));
    }
    case Mode::ColorBurn:
        if (sca == 0)
            return rp(M - as, dca) + (dca == a1 ? a1as : 0);
        return shares + a1as - rp(std::min(std::floor((std::floor(cs / 2) + (M - cb) * M) / cs), M), a1as);
    case Mode::ColorDodge:
        if (sca < as) {
            const double d = M - cs;
            const double q = std::min(std::floor((cb * M + std::floor(d / 2)) / d), M);
            return shares + (u8 ? triple(q, as, a1) : rp(q, a1as));
        }
        return dca != 0 ? a1as + shares : rp(M - a1, sca);
    case Mode::SoftLight: break; // computed in float
    }
    return -1;
}

TEST_P(BlendModeOracle, IntegerDomainsMatchTheExactFormulas)
{
    const Mode m = GetParam();
    if (m == Mode::SoftLight)
        return; // its function is single-precision float in every domain
    for (const Codes& c : allCodes()) {
        const int domain = domainOf(c);
        if (domain == F32)
            continue;
        const double M = OpsTest::fullOf(domain);
        for (float k : {1.0f, 0.6f}) {
            std::mt19937 rng(303 + int(m) * 1000 + c.r * 27 + c.x1 * 9 + c.x2 * 3 + c.a2);
            auto op = make(m, c.r, c.x1, c.x2, c.a2);
            op->SetMasterCoeff(k);
            Tile out(c.r), x1(c.x1), a1(c.x1), x2(c.x2), a2(c.a2);
            x1.randomize(rng);
            a1.randomize(rng);
            x2.randomize(rng);
            a2.randomize(rng);
            op->Do(out.data(), x1.data(), a1.data(), x2.data(), a2.data(), Size(4096, 1), 0);
            const double kHeld = std::trunc(double(k) * M + 0.5);
            auto widen = [&](double v, int code) { return code == domain ? v : v * 257; };
            for (int i = 0; i < 4096; ++i) {
                const double cb = widen(x1.get(i), c.x1), al = widen(a1.get(i), c.x1);
                const double cs = widen(x2.get(i), c.x2), a2d = widen(a2.get(i), c.a2);
                const double as = k == 1.0f ? a2d : std::floor((a2d * kHeld + std::floor(M / 2)) / M);
                const double ao = al + as - std::floor((al * as + std::floor(M / 2)) / M);
                if (ao == 0)
                    continue; // the backdrop converted from X1: the frame tests
                const double co = exactIntegerCo(m, M, cb, cs, al, as);
                const double d = co >= ao ? M : std::floor(co * M / ao);
                double want;
                if (c.r == F32)
                    want = d == M ? 1.0 : double(float(d) * (domain == U8 ? Ops::kInv255 : Ops::kInv65535));
                else if (c.r == domain)
                    want = d;
                else
                    want = c.r == U16 ? d * 257 : std::floor((d + 127) / 257);
                ASSERT_EQ(out.get(i), want) << separableBlendModeName(m) << " "
                                            << OpsTest::codesName({c.r, c.x1, c.x2, c.a2}) << " k=" << k
                                            << " x1=" << x1.get(i) << " a1=" << a1.get(i) << " x2=" << x2.get(i)
                                            << " a2=" << a2.get(i);
            }
        }
    }
}

// In an integer domain the three result types hold one domain value d:
// u16 d (or 257 d from the 8-bit domain), u8 d or (d + 127) / 257, float
// d times the rounded reciprocal of the domain's scale.
TEST_P(BlendModeOracle, ResultTypesOfOneIntegerDomainAgreeExactly)
{
    const Mode m = GetParam();
    for (const Codes& c : allCodes()) {
        if (c.r != U16 || domainOf(c) == F32)
            continue;
        const int domain = domainOf(c);
        std::mt19937 rng(202 + int(m) * 1000 + c.x1 * 9 + c.x2 * 3 + c.a2);
        Tile x1(c.x1), a1(c.x1), x2(c.x2), a2(c.a2);
        x1.randomize(rng);
        a1.randomize(rng);
        x2.randomize(rng);
        a2.randomize(rng);
        Tile o8(U8), o16(U16), of(F32);
        for (auto* o : {&o8, &o16, &of}) {
            auto op = make(m, o->code(), c.x1, c.x2, c.a2);
            op->SetMasterCoeff(0.8f);
            op->Do(o->data(), x1.data(), a1.data(), x2.data(), a2.data(), Size(4096, 1), 0);
        }
        for (int i = 0; i < 4096; ++i) {
            if (a1.get(i) == 0 && std::floor(a2.get(i) * 0.8 * OpsTest::fullOf(domain) / OpsTest::fullOf(c.a2)) == 0)
                continue; // where ao may be 0 the backdrop is converted from X1, not from the domain
            const double d16 = o16.get(i);
            const double d = domain == U8 ? d16 / 257 : d16;
            ASSERT_EQ(domain == U8 ? d : std::floor((d + 127) / 257), o8.get(i)) << i;
            const float f = d == OpsTest::fullOf(domain)
                                ? 1.0f
                                : float(d) * (domain == U8 ? Ops::kInv255 : Ops::kInv65535);
            ASSERT_EQ(bitsOf(float(of.get(i))), bitsOf(f)) << i;
            if (domain == U8) {
                ASSERT_EQ(std::fmod(d16, 257.0), 0.0);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, BlendModeOracle, ::testing::ValuesIn(allModes()),
                         [](const ::testing::TestParamInfo<Mode>& i) { return separableBlendModeName(i.param); });

} // namespace
