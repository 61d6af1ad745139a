#pragma once
// A 3 x 3 affine matrix applied to row vectors.
//
// m[0] .. m[8] row by row. A point (x, y) is the row vector [x y 1] times the
// matrix: X = m[0] x + m[3] y + m[6], Y = m[1] x + m[4] y + m[7]; the
// translation sits in m[6] and m[7]. The third column is carried along but
// never read by the resamplers. Composition follows the row-vector rule:
// (a * b) maps by a first, then by b.
//
// The resamplers take the destination-to-source matrix and use it as given:
// no inversion, normalisation or test (callers invert their forward
// transforms). Plain value; header only.

namespace Nuvel {

template <class T>
struct tAffineTransform {
    T m[9];

    // The identity.
    constexpr tAffineTransform() : m{1, 0, 0, 0, 1, 0, 0, 0, 1} {}
    // The affine matrix [a b 0; c d 0; tx ty 1]: X = a x + c y + tx, Y = b x + d y + ty.
    constexpr tAffineTransform(T a, T b, T c, T d, T tx, T ty) : m{a, b, 0, c, d, 0, tx, ty, 1} {}

    static constexpr tAffineTransform translation(T tx, T ty) { return tAffineTransform(1, 0, 0, 1, tx, ty); }
    static constexpr tAffineTransform scaling(T sx, T sy) { return tAffineTransform(sx, 0, 0, sy, 0, 0); }

    T mapX(T x, T y) const { return m[0] * x + m[3] * y + m[6]; }
    T mapY(T x, T y) const { return m[1] * x + m[4] * y + m[7]; }

    // The matrix product this * o: maps by this, then by o.
    tAffineTransform operator*(const tAffineTransform& o) const
    {
        tAffineTransform r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                r.m[i * 3 + j] = m[i * 3] * o.m[j] + m[i * 3 + 1] * o.m[3 + j] + m[i * 3 + 2] * o.m[6 + j];
        return r;
    }
};

} // namespace Nuvel
