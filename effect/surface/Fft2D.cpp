#include "effect/surface/Fft2D.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Nuvel {
namespace Surface {

int nextPow2(int n)
{
    int p = 1;
    while (p < n)
        p <<= 1;
    return p;
}

namespace {

using cplx = std::complex<double>;

// The factors of every stage of a transform of n points in one direction:
// for the stage of length len, its len / 2 factors from index len / 2 - 1,
// each the one before times the stage's root, starting from 1. Every block
// of a stage steps through the same factors, so they are made once.
struct Twiddles
{
    int n = 0;
    int sign = 0;
    std::vector<cplx> w;
};

std::vector<cplx> const& twiddles(int n, int sign)
{
    // A few sizes per thread: a 2D transform alternates between two.
    thread_local Twiddles cache[4];
    thread_local int next = 0;
    for (Twiddles& t : cache)
        if (t.n == n && t.sign == sign)
            return t.w;
    Twiddles& t = cache[next];
    next = (next + 1) % 4;
    t.n = n;
    t.sign = sign;
    t.w.assign(size_t(n > 1 ? n - 1 : 0), cplx());
    const double pi = 3.14159265358979323846;
    for (int len = 2; len <= n; len <<= 1) {
        const double ang = sign * 2.0 * pi / len;
        const cplx wl(std::cos(ang), std::sin(ang));
        cplx* out = t.w.data() + (len / 2 - 1);
        cplx w(1.0, 0.0);
        for (int k = 0; k < len / 2; ++k) {
            out[k] = w;
            w *= wl;
        }
    }
    return t.w;
}

// One transform on the twiddles of its size. The products are written out
// (a.re b.re - a.im b.im, a.re b.im + a.im b.re), which is what the complex
// product gives for the finite values transformed here, in a form the
// compiler can keep in vector registers.
void transform(cplx* a, int n, cplx const* tw)
{
    // Bit-reversal permutation.
    for (int i = 1, j = 0; i < n; ++i) {
        int bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    double* const d = reinterpret_cast<double*>(a);
    for (int len = 2; len <= n; len <<= 1) {
        const int half = len >> 1;
        double const* const w = reinterpret_cast<double const*>(tw + (half - 1));
        for (int i = 0; i < n; i += len) {
            double* const lo = d + 2 * i;
            double* const hi = d + 2 * (i + half);
            for (int k = 0; k < half; ++k) {
                const double ur = lo[2 * k], ui = lo[2 * k + 1];
                const double xr = hi[2 * k], xi = hi[2 * k + 1];
                const double wr = w[2 * k], wi = w[2 * k + 1];
                const double vr = xr * wr - xi * wi;
                const double vi = xr * wi + xi * wr;
                lo[2 * k] = ur + vr;
                lo[2 * k + 1] = ui + vi;
                hi[2 * k] = ur - vr;
                hi[2 * k + 1] = ui - vi;
            }
        }
    }
}

} // namespace

void fft1d(std::complex<double>* a, int n, int sign)
{
    if (n <= 1)
        return;
    transform(a, n, twiddles(n, sign).data());
}

void fft2d(std::complex<double>* data, int P, int Q, int sign, std::vector<std::complex<double>>& scratch)
{
    if (Q > 1) {
        cplx const* const tw = twiddles(Q, sign).data();
        for (int r = 0; r < P; ++r)
            transform(data + size_t(r) * Q, Q, tw);
    }
    if (P <= 1)
        return;
    // The columns a few at a time: each row's run of them is one or two
    // cache lines where one column alone would take a line per value.
    constexpr int Group = 8;
    scratch.resize(size_t(P) * Group);
    cplx const* const tw = twiddles(P, sign).data();
    for (int c0 = 0; c0 < Q; c0 += Group) {
        const int g = std::min(Group, Q - c0);
        for (int r = 0; r < P; ++r) {
            cplx const* row = data + size_t(r) * Q + c0;
            for (int j = 0; j < g; ++j)
                scratch[size_t(j) * P + r] = row[j];
        }
        for (int j = 0; j < g; ++j)
            transform(scratch.data() + size_t(j) * P, P, tw);
        for (int r = 0; r < P; ++r) {
            cplx* row = data + size_t(r) * Q + c0;
            for (int j = 0; j < g; ++j)
                row[j] = scratch[size_t(j) * P + r];
        }
    }
}

} // namespace Surface
} // namespace Nuvel
