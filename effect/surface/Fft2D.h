#pragma once
// Two-dimensional complex discrete Fourier transform over power-of-two
// sizes, unscaled in both directions:
//   X(k1, k2) = sum x(j1, j2) e^(sign 2 pi i j1 k1 / P) e^(sign 2 pi i j2 k2 / Q)
// The array holds P rows of Q values (row j1, column j2), row-major.

#include <complex>
#include <vector>

namespace Nuvel {
namespace Surface {

// Smallest power of two >= n (1 for n <= 1).
int nextPow2(int n);

// One-dimensional transform of n (a power of two) values spaced stride apart.
void fft1d(std::complex<double>* data, int n, int sign);

// In-place transform of a P x Q array; sign +1 or -1. scratch is reused.
void fft2d(std::complex<double>* data, int P, int Q, int sign, std::vector<std::complex<double>>& scratch);

} // namespace Surface
} // namespace Nuvel
