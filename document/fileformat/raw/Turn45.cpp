// The 45-degree turn of a demosaiced diagonal-sensor plane onto square
// pixels.
//
// Every plane row interleaves two sensor rows: column j lies at x = j,
// y = 2q + (j mod 2) in half-row units. Intermediate rows D[k] hold the
// means of the two diagonal neighbours of the points (j + 1/2, k + 1/2):
// D[2q] pairs the two columns of plane row q, D[2q - 1] the odd column of
// row q - 1 with the even column of row q. D[-1] is D[0]; below the last
// plane row that row is repeated, so D[2H - 1] and D[2H] are D[2H - 2].
// Each intermediate row is resampled along x by cubic Lagrange weights,
// then the output rows along y by the same weights (negative results held
// at 0). The width shrinks by sqrt(1/2), the height grows by sqrt(2).
//
// Output rows are built in bands of 64 (one row of storage tiles) on all
// cores; each band reads the few plane rows its intermediate rows need, so
// no band holds more than a few rows of either plane.

#include "document/fileformat/ProgressHelper.h"
#include "document/fileformat/raw/CameraSensor.h"
#include "document/fileformat/raw/RowBands.h"

#include "datastorage/ChannelSet.h"
#include "datastorage/PixelExchange.h"
#include "datastorage/PixelFormat.h"

#include <algorithm>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

using DataStorage::PixelPlane;

namespace {

struct Weights {
    float w[4];
};

// The cubic Lagrange polynomials through the nodes -1, 0, 1, 2 at t.
inline Weights cubic(float t)
{
    Weights r;
    r.w[0] = -t * (1 - t) * (2 - t) / 6;
    r.w[1] = (1 + t) * (1 - t) * (2 - t) / 2;
    r.w[2] = (1 + t) * t * (2 - t) / 2;
    r.w[3] = -(1 + t) * t * (1 - t) / 6;
    return r;
}

DataStorage::PixelFormat rgbFloat()
{
    return DataStorage::PixelFormat(
        DataStorage::ChannelSet(3, DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue),
        DataStorage::ChannelType_float);
}

} // namespace

void CameraSensor::Turn45(PixelPlane& plane, DataStorage::ProgressData* progress)
{
    const int W = plane.width(), H = plane.height();
    if (H < 6 || W < 4)
        return;
    const int W2 = int(float(W) * 0.70710677f + 0.5f);
    const int H2 = int(float(H) * 1.4142135f + 0.5f);

    // Horizontal taps and weights per output column.
    std::vector<int> base(static_cast<std::size_t>(W2));
    std::vector<Weights> hw(static_cast<std::size_t>(W2));
    const float hstep = float(W2 - 1) / float(W - 2);
    for (int c = 0; c < W2; ++c) {
        const float x = float(c) / hstep;
        const int b = std::min(int(x), W - 3);
        base[std::size_t(c)] = b;
        hw[std::size_t(c)] = cubic(x - float(b));
    }
    base[std::size_t(W2 - 1)] = W - 3;
    hw[std::size_t(W2 - 1)] = Weights{{0, 0, 1, 0}};
    // Vertical position of every output row, in intermediate rows.
    const float vstep = (float(H2 - 1) / float(H - 1)) * 0.5f;
    auto rowPos = [&](int r, int& iy, float& t) {
        const float y = float(r) / vstep;
        iy = int(y);
        t = y - float(iy);
    };

    PixelPlane result(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, true),
                      DataStorage::ChannelType_float, ISize(W2, H2), PixelPlane::ProfilePtr());
    const DataStorage::PixelFormat format = rgbFloat();
    const int lastK = 2 * H - 2; // the last intermediate row with a source of its own
    ProgressHelper helper(progress, H2);
    RawDetail::forBands(H2, nullptr, [&](int r0, int r1) {
        int iyFirst, iyLast;
        float t;
        rowPos(r0, iyFirst, t);
        rowPos(r1 - 1, iyLast, t);
        const int k0 = iyFirst - 1, k1 = iyLast + 2; // intermediate rows used
        // Plane rows those intermediate rows read (clamped to the plane).
        const int q0 = std::max(0, std::min(k0, lastK) / 2 - 1);
        const int q1 = std::min(H - 1, (std::min(std::max(k1, 0), lastK) + 1) / 2);
        std::vector<float> rows(std::size_t(q1 - q0 + 1) * std::size_t(W) * 3);
        DataStorage::getData(plane, IRect(0, q0, W, q1 + 1), rows.data(), unsigned(W * 3 * sizeof(float)), format);
        auto P = [&](int q, int j) { return rows.data() + (std::size_t(q - q0) * std::size_t(W) + std::size_t(j)) * 3; };
        // E[k] for k = k0 .. k1: intermediate rows resampled along x.
        std::vector<float> E(std::size_t(k1 - k0 + 1) * std::size_t(W2) * 3);
        std::vector<float> D(std::size_t(W) * 3);
        for (int k = k0; k <= k1; ++k) {
            const int kk = std::min(std::max(k, 0), lastK);
            if ((kk & 1) == 0) {
                const int q = kk / 2;
                for (int j = 0; j + 1 < W; ++j)
                    for (int ch = 0; ch < 3; ++ch)
                        D[std::size_t(j) * 3 + ch] = (P(q, j)[ch] + P(q, j + 1)[ch]) * 0.5f;
            } else {
                const int q = (kk + 1) / 2;
                for (int j = 0; j + 1 < W; ++j) {
                    const int jOdd = (j & 1) ? j : j + 1, jEven = (j & 1) ? j + 1 : j;
                    for (int ch = 0; ch < 3; ++ch)
                        D[std::size_t(j) * 3 + ch] = (P(q - 1, jOdd)[ch] + P(q, jEven)[ch]) * 0.5f;
                }
            }
            for (int ch = 0; ch < 3; ++ch)
                D[std::size_t(W - 1) * 3 + ch] = D[std::size_t(W - 2) * 3 + ch];
            float* e = E.data() + std::size_t(k - k0) * std::size_t(W2) * 3;
            for (int c = 0; c < W2; ++c) {
                const int b = base[std::size_t(c)];
                const float* w = hw[std::size_t(c)].w;
                const float* dm = D.data() + std::size_t(std::max(b - 1, 0)) * 3;
                const float* d0 = D.data() + std::size_t(b) * 3;
                for (int ch = 0; ch < 3; ++ch)
                    e[std::size_t(c) * 3 + ch] = w[0] * dm[ch] + w[1] * d0[ch] + w[2] * d0[3 + ch] + w[3] * d0[6 + ch];
            }
        }
        std::vector<float> out(std::size_t(W2) * 3);
        for (int r = r0; r < r1; ++r) {
            int iy;
            float ty;
            rowPos(r, iy, ty);
            const Weights v = cubic(ty);
            const float* e[4];
            for (int i = 0; i < 4; ++i)
                e[i] = E.data() + std::size_t(iy - 1 + i - k0) * std::size_t(W2) * 3;
            for (std::size_t i = 0; i < std::size_t(W2) * 3; ++i) {
                const float s = v.w[0] * e[0][i] + v.w[1] * e[1][i] + v.w[2] * e[2][i] + v.w[3] * e[3][i];
                out[i] = std::max(0.0f, s);
            }
            DataStorage::setData(result, IRect(0, r, W2, r + 1), out.data(), unsigned(W2 * 3 * sizeof(float)), format);
            helper.NextStep();
        }
    });
    plane.swap(result);
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
