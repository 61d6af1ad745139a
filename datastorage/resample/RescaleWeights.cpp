/*
 * Precomputes, for one axis of a resize, which source samples each destination sample blends and
 * with what weights. buildTable owns the loop and the empty-source case, sourcePosition supplies
 * base and frac, and each kernel passes a lambda that fills the weights and derives nearEdge from
 * base. No state is kept between calls.
 */
#include "datastorage/resample/RescaleWeights.h"

#include "datastorage/FloatToInt.h"

#include <cmath>

namespace Nuvel {
namespace DataStorage {

namespace {

// Source position of destination sample i, moved onto sample 0 when it lies
// before it; base and frac are its integer and fractional parts.
inline void sourcePosition(int i, int srcLen, int dstLen, int& base, float& frac)
{
    // The two halves align sample centres: with srcLen 4 and dstLen 8, sample 3 lands at 3.5 * 4 /
    // 8 - 0.5 = 1.25, so base 1 and frac 0.25, while sample 0 gives -0.25 and moves to 0.
    float p = ((float(i) + 0.5f) * float(srcLen)) / float(dstLen) - 0.5f;
    if (p < 0.0f)
        p = 0.0f;
    // p is not negative here, so truncation equals floor and frac stays in [0, 1).
    base = truncToInt32(p);
    frac = p - float(base);
}

// Common frame of the three builders: sizing, the degenerate source and the
// per-record position; fill(record, base, frac) does the kernel.
template <class Record, class Fill>
void buildTable(std::vector<Record>& table, int srcLen, int dstLen, Fill fill)
{
    table.assign(dstLen > 0 ? size_t(dstLen) : 0, Record{});
    if (srcLen < 1) {
        for (Record& r : table)
            r.nearEdge = true;
        return;
    }
    for (int i = 0; i < dstLen; ++i) {
        int base;
        float frac;
        sourcePosition(i, srcLen, dstLen, base, frac);
        Record& r = table[size_t(i)];
        // Must be stored before fill runs, because the lambdas read r.base for nearEdge.
        r.base = base;
        fill(r, frac);
    }
}

} // namespace

namespace ns_BSpline {

void calcWeights(std::vector<RescaleWeights>& table, int srcLen, int dstLen)
{
    buildTable(table, srcLen, dstLen, [srcLen](RescaleWeights& r, float frac) {
        for (int k = 0; k < kTaps; ++k) {
            const float d = std::fabs(frac - float(k - 2));
            float w;
            if (d < 1.0f)
                w = ((d * -2.25f) * d) + (((d * 1.25f) * d) * d) + 1.0f;
            else if (d < 2.0f)
                w = ((((d * 3.75f) * d) + (((d * -0.75f) * d) * d)) + d * -6.0f) + 3.0f;
            else
                w = 0.0f;
            r.weights[k] = w;
        }
        r.nearEdge = r.base < 2 || r.base >= srcLen - 2;
    });
}

} // namespace ns_BSpline

namespace ns_Lanczos {

void calcWeights(std::vector<RescaleWeights>& table, int srcLen, int dstLen)
{
    buildTable(table, srcLen, dstLen, [srcLen](RescaleWeights& r, float frac) {
        const double tiny = double(1e-6f);
        for (int k = 0; k < kTaps; ++k) {
            const float x = frac - float(k - 3);
            float w;
            // At x = 0 the quotient below would be 0 / 0; the kernel's limit there is 1.
            if (std::fabs(double(x)) <= tiny) {
                w = 1.0f;
            } else if (x <= -3.0f || x >= 3.0f) {
                w = 0.0f;
            } else {
                const float px = float(double(x) * M_PI);
                w = (sinf(px / 3.0f) * (sinf(px) * 3.0f)) / (px * px);
            }
            r.weights[k] = w;
        }
        // The raw weights do not add up to exactly 1 for every frac; dividing by their sum keeps a
        // constant source constant, up to rounding.
        float sum = 0.0f;
        for (int k = 0; k < kTaps; ++k)
            sum += r.weights[k];
        for (int k = 0; k < kTaps; ++k)
            r.weights[k] /= sum;
        r.nearEdge = r.base < 3 || r.base >= srcLen - 3;
    });
}

} // namespace ns_Lanczos

namespace ns_Bicubic {

namespace {
// Keys' polynomials for a = -0.75: inner (|t| < 1) and outer (1 <= |t| < 2).
inline float inner(float t) { return ((1.25f * t + 0.75f) - 3.0f) * t * t + 1.0f; }
inline float outer(float t) { return (((t - 5.0f) * -0.75f) * t - 6.0f) * t + 3.0f; }
} // namespace

void calcWeights(std::vector<RescaleWeights>& table, int srcLen, int dstLen)
{
    buildTable(table, srcLen, dstLen, [srcLen](RescaleWeights& r, float frac) {
        // The arguments are the taps' distances from the source position. At frac 0.5 the weights
        // are -0.09375, 0.59375, 0.59375 and -0.09375, which sum to 1.
        r.weights[0] = outer(frac + 1.0f);
        r.weights[1] = inner(frac);
        r.weights[2] = inner(1.0f - frac);
        r.weights[3] = outer(2.0f - frac);
        r.nearEdge = r.base <= 0 || r.base >= srcLen - 2;
    });
}

} // namespace ns_Bicubic

} // namespace DataStorage
} // namespace Nuvel
