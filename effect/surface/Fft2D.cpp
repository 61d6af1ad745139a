#include "effect/surface/Fft2D.h"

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

void fft1d(std::complex<double>* a, int n, int sign)
{
    if (n <= 1)
        return;
    // Bit-reversal permutation.
    for (int i = 1, j = 0; i < n; ++i) {
        int bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    const double pi = 3.14159265358979323846;
    for (int len = 2; len <= n; len <<= 1) {
        const double ang = sign * 2.0 * pi / len;
        const std::complex<double> wl(std::cos(ang), std::sin(ang));
        const int half = len >> 1;
        for (int i = 0; i < n; i += len) {
            std::complex<double> w(1.0, 0.0);
            for (int k = 0; k < half; ++k) {
                const std::complex<double> u = a[i + k];
                const std::complex<double> v = a[i + k + half] * w;
                a[i + k] = u + v;
                a[i + k + half] = u - v;
                w *= wl;
            }
        }
    }
}

void fft2d(std::complex<double>* data, int P, int Q, int sign, std::vector<std::complex<double>>& scratch)
{
    for (int r = 0; r < P; ++r)
        fft1d(data + size_t(r) * Q, Q, sign);
    if (P <= 1)
        return;
    scratch.resize(size_t(P));
    for (int c = 0; c < Q; ++c) {
        for (int r = 0; r < P; ++r)
            scratch[r] = data[size_t(r) * Q + c];
        fft1d(scratch.data(), P, sign);
        for (int r = 0; r < P; ++r)
            data[size_t(r) * Q + c] = scratch[r];
    }
}

} // namespace Surface
} // namespace Nuvel
