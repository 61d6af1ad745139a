#pragma once
// Random generators of the renderer, local to one render so that the same
// image and options paint the same strokes on any thread.

#include <cstdint>

namespace Nuvel {
namespace Effect {

// The additive-feedback generator of the C library's rand() (glibc's
// TYPE_3), kept per render: values 0..2^31 - 1, and seeding with 0 or 1
// gives the sequence of a freshly started program.
class StdRand
{
public:
    explicit StdRand(std::uint32_t seed = 1) { seed_(seed); }

    void seed_(std::uint32_t seed)
    {
        std::int32_t r[34];
        r[0] = std::int32_t(seed == 0 ? 1 : seed);
        for (int i = 1; i < 31; ++i) {
            // 16807 x r mod (2^31 - 1) by Schrage's method, as the library does.
            std::int32_t const hi = r[i - 1] / 127773;
            std::int32_t const lo = r[i - 1] % 127773;
            std::int32_t word = 16807 * lo - 2836 * hi;
            if (word < 0)
                word += 2147483647;
            r[i] = word;
        }
        for (int i = 0; i < 31; ++i)
            m_state[i] = std::uint32_t(r[i]);
        m_front = 3;
        m_rear = 0;
        for (int i = 0; i < 310; ++i)
            next();
    }

    // One draw, 0..2^31 - 1.
    int next()
    {
        m_state[m_front] += m_state[m_rear];
        std::uint32_t const result = m_state[m_front] >> 1;
        if (++m_front >= 31)
            m_front = 0;
        if (++m_rear >= 31)
            m_rear = 0;
        return int(result);
    }
    int operator()() { return next(); }

    // Draw in [0, 1) and in [-1, 1) as the stroke stage takes them.
    float unit() { return float(next()) * 4.656613e-10f; }
    float signedUnit() { return 2.0f * float(next()) * 4.656613e-10f - 1.0f; }

private:
    std::uint32_t m_state[31];
    int m_front;
    int m_rear;
};

// The small linear congruential generator of the warp grid and the stroke
// colour variation: state x 214013 + 2531011 (mod 2^32).
struct Lcg
{
    std::uint32_t state;

    explicit Lcg(std::uint32_t s = 1) : state(s) {}
    // Next 15-bit output.
    int next()
    {
        state = state * 214013u + 2531011u;
        return int((state >> 16) & 0x7FFF);
    }
    // Signed draw in [-1, 1].
    float signedUnit() { return 2.0f * float(next()) / 32767.0f - 1.0f; }
};

} // namespace Effect
} // namespace Nuvel
