// Four-colour (green, cyan, magenta, yellow) demosaicing: each row
// completed along itself by colour differences, the other pair averaged
// from the rows above and below, then one luminance and two chroma
// differences, the chroma smoothed along the row and across three rows,
// and a fixed conversion to RGB.
//
// The derived rows (S, D1, D2) of all rows are made first, in parallel
// bands (each row needs only its raw neighbours), then the output rows.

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
    auto pairOf = [&](int y) {
        const int r = ((y % 8) + 8) % 8;
        return Pair{pattern[r * 2] & 3, pattern[r * 2 + 1] & 3};
    };
    const int W = w + 2; // one element each side
    // A row completed along itself: four slots per pixel, border included.
    auto completeRow = [&](int y, std::vector<float>& row) {
        row.assign(std::size_t(W) * 4, 0.0f);
        std::vector<float> line(static_cast<std::size_t>(w));
        const Pair p = pairOf(y);
        for (int k = 0; k < 4; ++k) {
            if (k != p.a && k != p.b)
                continue;
            DataStorage::getData(*in[k], IRect(0, y, w, y + 1), line.data(), unsigned(w * sizeof(float)));
            for (int x = 0; x < w; ++x)
                if ((x % 2 == 0 ? p.a : p.b) == k)
                    row[std::size_t(x + 1) * 4 + std::size_t(k)] = line[std::size_t(x)];
        }
        auto at = [&](int x, int k) -> float& { return row[std::size_t(edge(x, w) + 1) * 4 + std::size_t(k)]; };
        std::vector<float> t(static_cast<std::size_t>(W));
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
    };
    // Derived rows of every image row: S, and D1, D2 smoothed along the row.
    const std::size_t plane3 = std::size_t(W) * std::size_t(h);
    std::vector<float> S(plane3), D1(plane3), D2(plane3);
    auto derive = [&](int y) {
        // Rows outside the image: row -1 is row 1; the last row takes
        // the derived rows of the row two above (done after the loop).
        std::vector<float> above, here, below;
        completeRow(y, here);
        completeRow(y == 0 ? 1 : y - 1, above);
        completeRow(y + 1 < h ? y + 1 : y - 1, below);
        const Pair other = pairOf(y + 1);
        float* s = S.data() + std::size_t(y) * W;
        std::vector<float> d1(static_cast<std::size_t>(W)), d2(static_cast<std::size_t>(W));
        for (int x = 0; x < W; ++x) {
            float q[4];
            for (int k = 0; k < 4; ++k)
                q[k] = here[std::size_t(x) * 4 + std::size_t(k)];
            q[other.a] = (above[std::size_t(x) * 4 + std::size_t(other.a)] + below[std::size_t(x) * 4 + std::size_t(other.a)]) / 2;
            q[other.b] = (above[std::size_t(x) * 4 + std::size_t(other.b)] + below[std::size_t(x) * 4 + std::size_t(other.b)]) / 2;
            s[x] = (q[0] + q[1] + q[2] + q[3]) * 0.25f;
            d1[std::size_t(x)] = (q[2] + q[1]) - (q[3] + q[0]);
            d2[std::size_t(x)] = (q[2] + q[3]) - (q[1] + q[0]);
        }
        float* e1 = D1.data() + std::size_t(y) * W;
        float* e2 = D2.data() + std::size_t(y) * W;
        e1[0] = d1[0];
        e2[0] = d2[0];
        e1[W - 1] = d1[std::size_t(W - 1)];
        e2[W - 1] = d2[std::size_t(W - 1)];
        for (int x = 1; x <= w; ++x) {
            e1[x] = (d1[std::size_t(x - 1)] + d1[std::size_t(x)] + d1[std::size_t(x + 1)]) / 3;
            e2[x] = (d2[std::size_t(x - 1)] + d2[std::size_t(x)] + d2[std::size_t(x + 1)]) / 3;
        }
    };
    forBands(h, progress, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            if (y < h - 1 || h < 3)
                derive(y);
    });
    if (h >= 3) {
        // The last row carries the derived rows of the row two above.
        std::copy_n(S.data() + std::size_t(h - 3) * W, W, S.data() + std::size_t(h - 1) * W);
        std::copy_n(D1.data() + std::size_t(h - 3) * W, W, D1.data() + std::size_t(h - 1) * W);
        std::copy_n(D2.data() + std::size_t(h - 3) * W, W, D2.data() + std::size_t(h - 1) * W);
    }
    PixelPlane result(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, true), DataStorage::ChannelType_float,
                      plane.size(), PixelPlane::ProfilePtr());
    DataStorage::DataChannel* out[3] = {result.channelWriteOnly(DataStorage::chRed),
                                        result.channelWriteOnly(DataStorage::chGreen),
                                        result.channelWriteOnly(DataStorage::chBlue)};
    forBands(h, progress, [&](int y0, int y1) {
        const std::size_t n = std::size_t(w) * std::size_t(y1 - y0);
        std::vector<float> rgb[3];
        for (auto& v : rgb)
            v.resize(n);
        for (int y = y0; y < y1; ++y) {
            // Below the image the row is that of row h - 2.
            const int up = y == 0 ? (h > 1 ? 1 : 0) : y - 1;
            const int down = y + 1 < h ? y + 1 : std::max(0, h - 2);
            for (int x = 0; x < w; ++x) {
                const std::size_t i = std::size_t(x + 1);
                const float cb = (D1[std::size_t(up) * W + i] + D1[std::size_t(y) * W + i] + D1[std::size_t(down) * W + i]) / 3;
                const float cr = (D2[std::size_t(up) * W + i] + D2[std::size_t(y) * W + i] + D2[std::size_t(down) * W + i]) / 3;
                const float s = S[std::size_t(y) * W + i];
                const std::size_t o = std::size_t(y - y0) * std::size_t(w) + std::size_t(x);
                rgb[0][o] = std::max(0.0f, s + 1.40234375f * cr);
                rgb[1][o] = std::max(0.0f, s - 0.34375f * cb - 0.7138671875f * cr);
                rgb[2][o] = std::max(0.0f, s + 1.772461f * cb);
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
