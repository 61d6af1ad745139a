/*
 * Builds, multiplies, compares and inverts 3x3 matrices in float and in 16.16 fixed point. Float
 * matrices are composed and inverted first, then assigned to a fixed matrix, which rounds each
 * entry. Products and the inverse are worked out in locals, so an operand may also receive the
 * result.
 */
#include "cmm/Matrix.h"
#include "cmm/Round.h"

#include <cmath>
#include <utility>

namespace Nuvel {
namespace CMM {

mat33real_t mat33real_t::Zero()
{
    // A default-constructed matrix is the identity, so its diagonal has to be cleared.
    mat33real_t r;
    for (auto& row : r.m)
        for (float& v : row)
            v = 0.f;
    return r;
}

mat33real_t mat33real_t::Diagonal(float a, float b, float c)
{
    mat33real_t r = Zero();
    r.m[0][0] = a;
    r.m[1][1] = b;
    r.m[2][2] = c;
    return r;
}

mat33real_t mat33real_t::operator*(const mat33real_t& o) const
{
    mat33real_t r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
    return r;
}

vec3real_t mat33real_t::operator*(const vec3real_t& v) const
{
    vec3real_t r;
    for (int i = 0; i < 3; ++i)
        r.v[i] = m[i][0] * v.v[0] + m[i][1] * v.v[1] + m[i][2] * v.v[2];
    return r;
}

bool mat33real_t::IsEqual(const mat33real_t& o, float tolerance) const
{
    // The negated test makes a NaN difference count as unequal.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (!(std::fabs(m[i][j] - o.m[i][j]) <= tolerance))
                return false;
    return true;
}

bool mat33real_t::InverseTo(mat33real_t& result) const
{
    float a[3][6];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            a[i][j] = m[i][j];
            a[i][j + 3] = i == j ? 1.f : 0.f;
        }
    // Each pass turns column c into a unit column. With 0, 2, 1 in column 0, row 1 is swapped up
    // and divided by 2.
    for (int c = 0; c < 3; ++c) {
        int p = c;
        for (int r = c + 1; r < 3; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[p][c]))
                p = r;
        if (!(std::fabs(a[p][c]) > 1e-6f))
            return false;
        if (p != c)
            for (int j = 0; j < 6; ++j)
                std::swap(a[p][j], a[c][j]);
        // Copied first, because the loop overwrites a[c][c] with 1 partway through the row.
        float d = a[c][c];
        for (int j = 0; j < 6; ++j)
            a[c][j] /= d;
        for (int r = 0; r < 3; ++r) {
            if (r == c)
                continue;
            float f = a[r][c];
            for (int j = 0; j < 6; ++j)
                a[r][j] -= f * a[c][j];
        }
    }
    // The right half now holds the inverse. Writing only here leaves result untouched on failure.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            result.m[i][j] = a[i][j + 3];
    return true;
}

void mat33fixed_t::SetIdentity()
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i][j].v = i == j ? 0x10000 : 0;
}

bool mat33fixed_t::IsIdentity() const
{
    mat33fixed_t id;
    return *this == id;
}

mat33fixed_t& mat33fixed_t::operator=(const mat33real_t& o)
{
    // For example, 1.5 is stored as 98304.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i][j].v = RoundHalfAway(double(o.m[i][j]) * 65536.0);
    return *this;
}

vec3fixed_t mat33fixed_t::operator*(const vec3fixed_t& v) const
{
    // Separate arrays, since MulFixed stores one row's result before reading the input for the
    // next.
    int32_t in[3] = { v.v[0].v, v.v[1].v, v.v[2].v }, out[3];
    MulFixed(*this, in, out);
    vec3fixed_t r;
    for (int i = 0; i < 3; ++i)
        r.v[i].v = out[i];
    return r;
}

bool mat33fixed_t::IsEqual(const mat33fixed_t& o, float tolerance) const
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Subtracting in 64 bits keeps entries of opposite sign from overflowing.
            float d = float(int64_t(m[i][j].v) - o.m[i][j].v) / 65536.f;
            if (!(std::fabs(d) <= tolerance))
                return false;
        }
    return true;
}

} // namespace CMM
} // namespace Nuvel
