/*
 * Implements the matrix algebra on elements addressed as (column, row). The in-place members of
 * the template leave the matrix unchanged when sizes do not fit, while the free functions on
 * doubles throw MatrixError and return new matrices. Invert() chooses between the adjugate,
 * Gauss-Jordan elimination and a pseudo-inverse, which it reduces to a square inverse through
 * Transpose() and the product.
 */
#include "base/MatrixDynamic.h"

#include <cmath>

namespace Nuvel {

template <class T>
void MatrixDynamic<T>::MakeUnit(int width, int height)
{
    if (width != height)
        return;
    if (this->width != width || this->height != height)
        resize(width, height);
    // resize() keeps old elements and is skipped when the size already matches, so earlier values
    // have to be cleared here.
    fill(T(0));
    for (int i = 0; i < width; ++i)
        (*this)(i, i) = T(1);
}

template <class T>
MatrixDynamic<T>& MatrixDynamic<T>::operator*=(MatrixDynamic const& b)
{
    if (this->width != b.height)
        return *this;
    // The product needs its own storage, because every element of a result row reads the whole old
    // row of this matrix, and b may be this same matrix.
    MatrixDynamic r(b.width, this->height);
    for (int y = 0; y < this->height; ++y)
        for (int x = 0; x < b.width; ++x) {
            // The sum is held in T, so unsigned char elements wrap modulo 256: 16 * 16 adds 0.
            T sum = T(0);
            for (int k = 0; k < this->width; ++k)
                sum += (*this)(k, y) * b(x, k);
            r(x, y) = sum;
        }
    *this = std::move(r);
    return *this;
}

// The header declares these three instantiations extern, and the members defined in this file are
// available to other sources only for the types listed here.
template class MatrixDynamic<float>;
template class MatrixDynamic<unsigned char>;
template class MatrixDynamic<double>;

MatrixD operator*(MatrixD const& a, MatrixD const& b)
{
    if (a.width != b.height)
        throw MatrixError("Matrix operator* error");
    // The result takes its width from b and its height from a: a 3 wide, 2 high times b 4 wide, 3
    // high gives 4 wide, 2 high.
    MatrixD r(b.width, a.height);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            double sum = 0.0;
            for (int k = 0; k < a.width; ++k)
                sum += a(k, y) * b(x, k);
            r(x, y) = sum;
        }
    return r;
}

std::vector<double> operator*(MatrixD const& a, std::vector<double> const& v)
{
    if (std::size_t(a.width) != v.size())
        throw MatrixError("Matrix operator* error");
    std::vector<double> r(std::size_t(a.height), 0.0);
    for (int y = 0; y < a.height; ++y) {
        double sum = 0.0;
        for (int k = 0; k < a.width; ++k)
            sum += a(k, y) * v[std::size_t(k)];
        r[std::size_t(y)] = sum;
    }
    return r;
}

MatrixD operator*(double const& s, MatrixD const& a)
{
    MatrixD r(a);
    for (std::size_t i = 0; i < r.size(); ++i)
        r[i] *= s;
    return r;
}

MatrixD operator+(MatrixD const& a, MatrixD const& b)
{
    if (a.width != b.width || a.height != b.height)
        throw MatrixError("Matrix operator+ error");
    MatrixD r(a);
    for (std::size_t i = 0; i < r.size(); ++i)
        r[i] += b[i];
    return r;
}

MatrixD Transpose(MatrixD const& a)
{
    MatrixD r(a.height, a.width);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            r(y, x) = a(x, y);
    return r;
}

MatrixD Invert3by3(MatrixD const& a)
{
    // A smaller matrix would be read out of bounds.
    if (a.width < 3 || a.height < 3)
        throw MatrixError("Matrix Invert3by3 error");
    // The names read row then column, the accessor column then row, so a01 is a(1, 0).
    double const a00 = a(0, 0), a01 = a(1, 0), a02 = a(2, 0);
    double const a10 = a(0, 1), a11 = a(1, 1), a12 = a(2, 1);
    double const a20 = a(0, 2), a21 = a(1, 2), a22 = a(2, 2);
    // Cofactors of the first row with their signs, used both for the determinant and for the first
    // column of the inverse. For the diagonal 2, 4, 5, c00 is 20 and det 40, so r(0, 0) is 0.5.
    double const c00 = a11 * a22 - a12 * a21;
    double const c01 = a12 * a20 - a10 * a22;
    double const c02 = a10 * a21 - a11 * a20;
    double const det = a00 * c00 + a01 * c01 + a02 * c02;
    // Written as "not at least 1e-16" so that a NaN determinant throws too:
    // a plain |det| < 1e-16 lets NaN through and fills the inverse with NaN,
    // which a camera file's colour matrix would carry into every pixel. Its
    // readers turn the throw into "Damaged file!".
    if (!(std::fabs(det) >= 1e-16))
        throw MatrixError("Matrix Invert3by3 error");
    MatrixD r(3, 3);
    // r = adj(a) / det; adj is the transposed cofactor matrix.
    r(0, 0) = c00 / det;
    r(1, 0) = (a02 * a21 - a01 * a22) / det;
    r(2, 0) = (a01 * a12 - a02 * a11) / det;
    r(0, 1) = c01 / det;
    r(1, 1) = (a00 * a22 - a02 * a20) / det;
    r(2, 1) = (a02 * a10 - a00 * a12) / det;
    r(0, 2) = c02 / det;
    r(1, 2) = (a01 * a20 - a00 * a21) / det;
    r(2, 2) = (a00 * a11 - a01 * a10) / det;
    return r;
}

MatrixD InvertNbyN(MatrixD const& a)
{
    int const n = a.height;
    // Columns beyond a's width would be read out of bounds.
    if (a.width < n)
        throw MatrixError("Matrix InvertNbyN error");
    // The left half receives a, the right half the identity; new elements are 0, so only the ones
    // need writing.
    MatrixD m(2 * n, n);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x)
            m(x, y) = a(x, y);
        m(n + y, y) = 1.0;
    }
    for (int i = 0; i < n; ++i) {
        // Kept in a local because the division below overwrites m(i, i) itself. With no row
        // exchange, a zero here throws even if another row could supply a pivot, as for rows (0,
        // 1) and (1, 0).
        double const pivot = m(i, i);
        // NaN fails this test as well (see Invert3by3).
        if (!(std::fabs(pivot) >= 1e-16))
            throw MatrixError("Matrix InvertNbyN error");
        for (int x = 0; x < 2 * n; ++x)
            m(x, i) /= pivot;
        for (int j = 0; j < n; ++j) {
            if (j == i)
                continue;
            // Also a copy, since the loop turns m(i, j) into 0 at x = i. For rows (4, 7) and (2,
            // 6), f is 2 in the first round and the second row becomes 0, 2.5 | -0.5, 1.
            double const f = m(i, j);
            for (int x = 0; x < 2 * n; ++x)
                m(x, j) -= f * m(x, i);
        }
    }
    MatrixD r(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            r(x, y) = m(n + x, y);
    return r;
}

MatrixD Invert(MatrixD const& a)
{
    if (a.width < 2 || a.height < 2)
        throw MatrixError("Matrix Invert error");
    if (a.width == a.height)
        return a.width == 3 ? Invert3by3(a) : InvertNbyN(a);
    MatrixD const t = Transpose(a);
    // t * a is square with a's width as its side, so the inner call ends in one of the square
    // branches.
    return Invert(t * a) * t;
}

MatrixD Invert(MatrixD const& a, MatrixD const& w)
{
    // A weight whose shape does not fit, or any weight given with a square a, is ignored without
    // an error.
    if (a.width != a.height && w.width == a.height && w.height == a.width)
        return Invert(w * a) * w;
    return Invert(a);
}

} // namespace Nuvel
