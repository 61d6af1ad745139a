// Four-colour (green, cyan, magenta, yellow) demosaicing: each row
// completed along itself by colour differences, the other pair averaged
// from the rows above and below, then one luminance and two chroma
// differences, the chroma smoothed along the row and across three rows,
// and a fixed conversion to RGB.
//
// Borders: column -1 is column 1 and column w is column w - 2 (two columns
// further in); above the plane, row -1 is row 1 and row -2 row 0, so the
// derived rows of row -1 are those of row 1 completed with row 0's pair.
// At the bottom a row whose row two further down is missing takes the
// derived rows of the row two above it: row h - 1 those of row h - 3 and
// the row below the plane those of row h - 2.
//
// Bands of 64 rows run in parallel; each completes and derives the rows
// its output needs (one more above and below), so besides the caller's
// plane and the new one the step holds only a band's rows per worker.

#include "document/fileformat/raw/CameraSensor.h"
#include "document/fileformat/raw/RowBands.h"

#include "datastorage/ChannelSet.h"

#include <QCoreApplication>

#include <algorithm>

namespace Nuvel {
namespace Document {
namespace FileFormat {

using namespace RawDetail;
using DataStorage::PixelPlane;

namespace {

// Column -1 is column 1, column w is column w - 2.
inline int edge(int x, int w) { return x < 0 ? std::min(1, w - 1) : (x >= w ? std::max(0, w - 2) : x); }

struct Pair {
    int a, b;
};

// The derived rows (S, D1, D2) of image row r, -1 .. h - 2, with the rows
// of a band: row y's derived rows are those of row derivedOf(y).
inline int derivedOf(int y, int h) { return y >= 1 && y >= h - 1 ? y - 2 : y; }

} // namespace

void CameraSensor::GCMYDeMosaic(PixelPlane& plane, const QByteArray& pattern, DataStorage::ProgressData* progress)
{
    const int w = plane.width(), h = plane.height();
    if (w < 2 || h < 2)
        return;
    if (pattern.size() < 16)
        throw FileFormatError(ErrorKind::ReadError, QCoreApplication::translate("FileFormat", "Damaged file!"));
    const DataStorage::Channel ids[4] = {DataStorage::chGreen, DataStorage::chCyan, DataStorage::chMagenta,
                                         DataStorage::chYellow};
    const DataStorage::DataChannel* in[4];
    for (int k = 0; k < 4; ++k) {
        in[k] = plane.channelReadOnly(ids[k]);
        if (!in[k] || in[k]->type() != DataStorage::ChannelType_float)
            throw FileFormatError(ErrorKind::ReadError, QCoreApplication::translate("FileFormat", "Damaged file!"));
    }
    auto pairOf = [&](int y) { return Pair{pattern[(y & 7) * 2] & 3, pattern[(y & 7) * 2 + 1] & 3}; };
    const int W = w + 2; // one element each side
    const std::size_t W4 = std::size_t(W) * 4;
    PixelPlane result(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, true), DataStorage::ChannelType_float,
                      plane.size(), PixelPlane::ProfilePtr());
    DataStorage::DataChannel* out[3] = {result.channelWriteOnly(DataStorage::chRed),
                                        result.channelWriteOnly(DataStorage::chGreen),
                                        result.channelWriteOnly(DataStorage::chBlue)};
    forBands(h, progress, [&](int y0, int y1) {
        // The derived rows this band's output reads, lo .. hi.
        int lo = derivedOf(y0 - 1, h), hi = lo;
        for (int y = y0 - 1; y <= y1; ++y) {
            lo = std::min(lo, derivedOf(y, h));
            hi = std::max(hi, derivedOf(y, h));
        }
        // The completed image rows they are made of (row -1 is row 1, -2 row 0).
        const int c0 = std::max(0, lo - 1), c1 = std::min(h - 1, std::max(hi + 1, lo < 0 ? 1 : 0));
        const int nc = c1 - c0 + 1;
        std::vector<float> raw(std::size_t(w) * std::size_t(nc));
        std::vector<float> done(W4 * std::size_t(nc), 0.0f);
        for (int k = 0; k < 4; ++k) {
            readRows(*in[k], w, c0, c1 + 1, raw.data());
            for (int y = c0; y <= c1; ++y) {
                const Pair p = pairOf(y);
                float* row = done.data() + W4 * std::size_t(y - c0);
                const float* line = raw.data() + std::size_t(w) * std::size_t(y - c0);
                for (int x = 0; x < w; ++x)
                    if ((x % 2 == 0 ? p.a : p.b) == k)
                        row[std::size_t(x + 1) * 4 + std::size_t(k)] = line[x];
            }
        }
        std::vector<float> t(static_cast<std::size_t>(W));
        for (int y = c0; y <= c1; ++y) {
            // Completed along the row (colours a on even, b on odd columns).
            const Pair p = pairOf(y);
            float* row = done.data() + W4 * std::size_t(y - c0);
            auto at = [&](int x, int k) -> float& { return row[std::size_t(edge(x, w) + 1) * 4 + std::size_t(k)]; };
            for (int x = 0; x < w; ++x)
                t[std::size_t(x + 1)] = x % 2 == 0 ? (at(x - 1, p.b) + at(x + 1, p.b)) / 2 - at(x, p.a)
                                                   : (at(x - 1, p.a) + at(x + 1, p.a)) / 2 - at(x, p.b);
            t[0] = t[std::size_t(edge(-1, w) + 1)];
            t[std::size_t(w + 1)] = t[std::size_t(edge(w, w) + 1)];
            for (int x = 0; x < w; ++x) {
                const float d = (t[std::size_t(x)] + t[std::size_t(x + 2)]) / 2;
                if (x % 2 == 0)
                    at(x, p.b) = at(x, p.a) - d;
                else
                    at(x, p.a) = at(x, p.b) - d;
            }
            for (int k = 0; k < 4; ++k) {
                row[std::size_t(k)] = row[std::size_t(edge(-1, w) + 1) * 4 + std::size_t(k)];
                row[std::size_t(w + 1) * 4 + std::size_t(k)] = row[std::size_t(edge(w, w) + 1) * 4 + std::size_t(k)];
            }
        }
        auto completed = [&](int y) {
            const int r = y == -1 ? 1 : (y == -2 ? 0 : y);
            return done.data() + W4 * std::size_t(r - c0);
        };
        // Derived rows lo .. hi: S, and D1, D2 smoothed along the row.
        const int nd = hi - lo + 1;
        std::vector<float> S(std::size_t(W) * std::size_t(nd)), D1(S.size()), D2(S.size());
        std::vector<float> d1(static_cast<std::size_t>(W)), d2(static_cast<std::size_t>(W));
        for (int r = lo; r <= hi; ++r) {
            const float* above = completed(r - 1);
            const float* here = completed(r);
            const float* below = completed(r + 1);
            const Pair other = pairOf(r == -1 ? 0 : r + 1);
            float* s = S.data() + std::size_t(r - lo) * std::size_t(W);
            for (int x = 0; x < W; ++x) {
                float q[4];
                const std::size_t i = std::size_t(x) * 4;
                for (int k = 0; k < 4; ++k)
                    q[k] = here[i + std::size_t(k)];
                q[other.a] = (above[i + std::size_t(other.a)] + below[i + std::size_t(other.a)]) / 2;
                q[other.b] = (above[i + std::size_t(other.b)] + below[i + std::size_t(other.b)]) / 2;
                s[x] = (q[0] + q[1] + q[2] + q[3]) * 0.25f;
                d1[std::size_t(x)] = (q[2] + q[1]) - (q[3] + q[0]);
                d2[std::size_t(x)] = (q[2] + q[3]) - (q[1] + q[0]);
            }
            float* e1 = D1.data() + std::size_t(r - lo) * std::size_t(W);
            float* e2 = D2.data() + std::size_t(r - lo) * std::size_t(W);
            e1[0] = d1[0];
            e2[0] = d2[0];
            e1[W - 1] = d1[std::size_t(W - 1)];
            e2[W - 1] = d2[std::size_t(W - 1)];
            for (int x = 1; x <= w; ++x) {
                e1[x] = (d1[std::size_t(x - 1)] + d1[std::size_t(x)] + d1[std::size_t(x + 1)]) / 3;
                e2[x] = (d2[std::size_t(x - 1)] + d2[std::size_t(x)] + d2[std::size_t(x + 1)]) / 3;
            }
        }
        auto derived = [&](const std::vector<float>& v, int y) {
            return v.data() + std::size_t(derivedOf(y, h) - lo) * std::size_t(W);
        };
        const std::size_t n = std::size_t(w) * std::size_t(y1 - y0);
        std::vector<float> rgb[3];
        for (auto& v : rgb)
            v.resize(n);
        for (int y = y0; y < y1; ++y) {
            const float* s = derived(S, y);
            const float* u1 = derived(D1, y - 1);
            const float* m1 = derived(D1, y);
            const float* b1 = derived(D1, y + 1);
            const float* u2 = derived(D2, y - 1);
            const float* m2 = derived(D2, y);
            const float* b2 = derived(D2, y + 1);
            for (int x = 0; x < w; ++x) {
                const std::size_t i = std::size_t(x + 1);
                const float cb = (u1[i] + m1[i] + b1[i]) / 3;
                const float cr = (u2[i] + m2[i] + b2[i]) / 3;
                const std::size_t o = std::size_t(y - y0) * std::size_t(w) + std::size_t(x);
                rgb[0][o] = std::max(0.0f, s[i] + 1.40234375f * cr);
                rgb[1][o] = std::max(0.0f, s[i] - 0.34375f * cb - 0.7138671875f * cr);
                rgb[2][o] = std::max(0.0f, s[i] + 1.772461f * cb);
            }
        }
        for (int k = 0; k < 3; ++k)
            writeRows(*out[k], w, y0, y1, rgb[k].data());
    });
    plane.swap(result);
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
