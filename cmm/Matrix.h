#pragma once
// Fixed-point and single-precision 3x3 matrices and 3-vectors of the colour
// engine. A matrix applies to a column vector: r[i] = sum_j m[i][j] v[j].
// Plain values, no shared state.

#include <cstdint>

namespace Nuvel {
namespace CMM {

// Signed 16.16 fixed point.
struct fixed15_16_t {
    int32_t v = 0;

    fixed15_16_t() = default;
    constexpr explicit fixed15_16_t(int32_t raw) : v(raw) {}

    // Rounded product: (a * b + 0x8000) >> 16 with a 64-bit intermediate.
    fixed15_16_t& operator*=(const fixed15_16_t& o)
    {
        v = int32_t((int64_t(v) * o.v + 0x8000) >> 16);
        return *this;
    }
    friend bool operator==(fixed15_16_t a, fixed15_16_t b) { return a.v == b.v; }
};

struct vec3real_t {
    float v[3] = { 0.f, 0.f, 0.f };

    vec3real_t() = default;
    vec3real_t(float a, float b, float c) : v{ a, b, c } {}
    float& operator[](int i) { return v[i]; }
    float operator[](int i) const { return v[i]; }
};

struct vec3fixed_t {
    fixed15_16_t v[3];

    fixed15_16_t& operator[](int i) { return v[i]; }
    const fixed15_16_t& operator[](int i) const { return v[i]; }
};

struct mat33real_t {
    float m[3][3] = { { 1.f, 0.f, 0.f }, { 0.f, 1.f, 0.f }, { 0.f, 0.f, 1.f } };

    mat33real_t() = default; // identity
    static mat33real_t Identity() { return mat33real_t(); }
    static mat33real_t Zero();
    static mat33real_t Diagonal(float a, float b, float c);

    float* operator[](int i) { return m[i]; }
    const float* operator[](int i) const { return m[i]; }

    mat33real_t operator*(const mat33real_t& o) const;
    vec3real_t operator*(const vec3real_t& v) const;

    // Every |a - b| <= tolerance.
    bool IsEqual(const mat33real_t& o, float tolerance) const;
    // Gauss-Jordan with partial pivoting; false when a pivot is at most 1e-6.
    bool InverseTo(mat33real_t& result) const;
};

struct mat33fixed_t {
    fixed15_16_t m[3][3];

    mat33fixed_t() { SetIdentity(); }
    void SetIdentity();
    bool IsIdentity() const;

    fixed15_16_t* operator[](int i) { return m[i]; }
    const fixed15_16_t* operator[](int i) const { return m[i]; }

    // Each entry times 65536, rounded half away from zero.
    mat33fixed_t& operator=(const mat33real_t& o);
    // Per row: 64-bit products summed, + 0x8000, >> 16 (floor).
    vec3fixed_t operator*(const vec3fixed_t& v) const;
    // Every (a - b) / 65536 within tolerance.
    bool IsEqual(const mat33fixed_t& o, float tolerance) const;

    friend bool operator==(const mat33fixed_t& a, const mat33fixed_t& b)
    {
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                if (!(a.m[i][j] == b.m[i][j]))
                    return false;
        return true;
    }
};

// Applies a fixed matrix to three plain integers (16.16 values) in place:
// the arithmetic of mat33fixed_t::operator* without the wrapper types.
inline void MulFixed(const mat33fixed_t& m, const int32_t in[3], int32_t out[3])
{
    for (int i = 0; i < 3; ++i) {
        int64_t s = int64_t(m.m[i][0].v) * in[0] + int64_t(m.m[i][1].v) * in[1] + int64_t(m.m[i][2].v) * in[2];
        out[i] = int32_t((s + 0x8000) >> 16);
    }
}

} // namespace CMM
} // namespace Nuvel
