/*
 * Fills a rectangle of a destination plane with source pixels found through an affine map that
 * runs from destination to source positions, by nearest, bilinear or bicubic sampling. The three
 * public templates only choose the method; planeWalk checks the channels, prefills the rectangle
 * and then works through the 64 x 64 destination tiles it touches. For each tile it bounds the
 * source footprint, settles empty, transparent and uniform cases early, and otherwise copies the
 * footprint into scratch blocks and samples those. Pixels the source does not reach keep the
 * prefill, so it must come first.
 */
#include "datastorage/DataChannel.h"
#include "datastorage/DataPyramid.h"
#include "datastorage/PixelPlane.h"
#include "datastorage/resample/AffineKernels.h"
#include "datastorage/resample/AffineResample.h"
#include "datastorage/resample/ImageAccess.h"
#include "datastorage/resample/ProgressScope.h"
#include "datastorage/resample/SampleRounding.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <type_traits>
#include <vector>

namespace Nuvel {
namespace DataStorage {

using namespace Detail;

namespace {

enum class Method { Nearest, Bilinear, Bicubic };

template <class T>
constexpr T fullValue()
{
    return std::is_floating_point<T>::value ? T(1) : T(std::numeric_limits<T>::max());
}

// Nearest over a background: exact integer mixes, single precision for float.
template <class T>
inline T mixOver(T s, T a, T bg)
{
    // The weights add up to 255 or 65535, so the sum of products stays inside 32 bits even for
    // 16-bit samples. The division truncates: s = 200, a = 128, bg = 50 give 31950 / 255 = 125.
    if constexpr (std::is_same<T, unsigned char>::value)
        return T((unsigned(s) * a + unsigned(bg) * (255u - a)) / 255u);
    else if constexpr (std::is_same<T, unsigned short>::value)
        return T((uint32_t(s) * a + uint32_t(bg) * (65535u - a)) / 65535u);
    else
        return (bg * (1.0f - a) + s * a) / 1.0f;
}

// Writes a uniform value over a tile part: a shared uniform tile when the
// part is the whole tile, a fill otherwise.
inline void fillPart(DataChannel& ch, const IRect& part, const IRect& tile, int index, const void* v)
{
    if (part == tile)
        ch.tileFill(index, v);
    else
        ch.fillRect(part, v);
}

struct Position {
    double x, y;
};

// Maps the centre of a destination pixel, not its corner: with a scale of 2 and no offset, x = 3
// lands at 3.5 x 2 = 7.0.
inline Position centre(const tAffineTransform<double>& M, int x, int y)
{
    const double cx = x + 0.5, cy = y + 0.5;
    return Position{(M.m[0] * cx + M.m[3] * cy) + M.m[6], (M.m[1] * cx + M.m[4] * cy) + M.m[7]};
}

// Returns false only on cancellation; an empty rectangle and unsuitable channels both end with
// true. The background holds one value per colour channel, in the order of colours, and null means
// full; it is read only if the destination has no alpha.
template <class T, Method method>
bool planeWalk(const PixelPlane& src, PixelPlane& dst, IRect R, const tAffineTransform<double>& M,
               ProgressData* progress, const T* background)
{
    constexpr T full = fullValue<T>();
    constexpr ChannelType type = channelTypeOf<T>();
    constexpr bool bicubic = method == Method::Bicubic;
    if (!R.isEmpty())
        R &= dst.rect();
    if (R.isEmpty())
        return true;

    // Channels, checked before anything is written.
    const ChannelSet colours = src.pixelFormat(cfColor).channels();
    const int n = colours.count();
    std::vector<const DataChannel*> S;
    std::vector<DataChannel*> D;
    for (Channel c : colours) {
        const DataChannel* s = src.channelReadOnly(c);
        // S, D, bg and the scratch arrays share one index per colour, so a channel cannot be
        // skipped singly: one unsuitable channel ends the whole call.
        if (!s || s->type() != type || !dst.hasChannel(c) || dst.channelType(c) != type)
            return true;
        S.push_back(s);
    }
    const DataChannel* srcAlphaCh = src.channelReadOnly(chAlpha);
    if (srcAlphaCh && srcAlphaCh->type() != type)
        return true;
    if (dst.hasChannel(chAlpha) && dst.channelType(chAlpha) != type)
        return true;

    ProgressScope scope(progress);
    const int64_t areaR = int64_t(R.width()) * R.height();
    progressEstimate(progress, areaR > INT_MAX ? INT_MAX : int(areaR));

    T a0;
    // A source alpha that is full everywhere is treated like none at all, which opens the cheaper
    // paths below. a0 is read only after isMonotone has returned true.
    const bool srcAlpha = srcAlphaCh && !(srcAlphaCh->isMonotone(&a0) && a0 == full);
    const bool dstAlpha = dst.hasChannel(chAlpha);

    // Prefill.
    std::vector<T> bg(static_cast<size_t>(n), T(0));
    DataChannel* A = dstAlpha ? dst.channelReadWrite(chAlpha) : nullptr;
    // With a destination alpha only that channel is filled; the colours of pixels the source
    // misses keep their old samples. Without one, the colours take the background.
    if (dstAlpha)
        A->fillRect(R, nullptr);
    int k = 0;
    for (Channel c : colours) {
        D.push_back(dst.channelReadWrite(c));
        if (!dstAlpha) {
            bg[size_t(k)] = background ? background[k] : full;
            D[size_t(k)]->fillRect(R, &bg[size_t(k)]);
        }
        ++k;
    }
    std::vector<DataChannel::TileReadWrite> cursors;
    cursors.reserve(size_t(n));
    for (int k = 0; k < n; ++k)
        cursors.emplace_back(D[size_t(k)], -1);
    DataChannel::TileReadWrite alphaCursor;
    if (dstAlpha)
        alphaCursor = DataChannel::TileReadWrite(A, -1);

    const IRect srcRect = src.rect();
    if ((transformedBounds(R, M) & srcRect).isEmpty())
        return true;

    const int W = src.width(), H = src.height();
    // Room for the taps around a position: bilinear reads i and i + 1, bicubic i - 1 to i + 2.
    const int margin = bicubic ? 2 : 1;
    const size_t nc = static_cast<size_t>(n);
    std::vector<std::vector<T>> blocks(nc);
    std::vector<T> alphaBlock;
    std::vector<ScratchBlock<T>> B(nc);
    std::vector<T*> out(nc);
    std::vector<float> acc(nc);
    std::vector<T> uniformValues(nc);

    // R.top = 70 and R.bottom = 130 visit tile rows 1 and 2, as (130 + 63) / 64 = 3 is the
    // exclusive end.
    for (int ty = R.top / 64; ty < (R.bottom + 63) / 64; ++ty) {
        for (int tx = R.left / 64; tx < (R.right + 63) / 64; ++tx) {
            const int index = dst.tilesAcross() * ty + tx;
            const IRect tile(tx * 64, ty * 64, tx * 64 + 64, ty * 64 + 64);
            const IRect P = tile & R;
            const int areaP = P.width() * P.height();
            const IRect F = transformedBounds(P, M);
            if ((F & srcRect).isEmpty()) {
                // Skipped tiles still report their pixels, so that the steps add up to the
                // estimate.
                progressSteps(progress, areaP);
                continue;
            }
            const IRect G = F.adjusted(-margin, -margin, margin, margin);
            bool opaque = false;
            // The shortcuts need the whole footprint inside the source, because pixels near its
            // edge can be only partly covered.
            if (srcRect.contains(G)) {
                bool test = true;
                if (!srcAlpha) {
                    if (dstAlpha)
                        fillPart(*A, P, tile, index, &full);
                    opaque = true;
                } else {
                    T a;
                    if (srcAlphaCh->isMonotone(G, &a)) {
                        // With alpha 0 over the whole footprint there is nothing to add to the
                        // prefill.
                        if (a == T(0)) {
                            progressSteps(progress, areaP);
                            continue;
                        }
                        opaque = a == full;
                        if (dstAlpha)
                            fillPart(*A, P, tile, index, &a);
                    } else {
                        test = false;
                    }
                }
                // Uniform colours can be filled directly only when opaque; otherwise they may
                // still have to be mixed with the background.
                if (test && opaque) {
                    bool all = true;
                    for (int k = 0; k < n && all; ++k)
                        all = S[size_t(k)]->isMonotone(G, &uniformValues[size_t(k)]);
                    if (all) {
                        for (int k = 0; k < n; ++k)
                            fillPart(*D[size_t(k)], P, tile, index, &uniformValues[size_t(k)]);
                        progressSteps(progress, areaP);
                        continue;
                    }
                }
            }
            // Scratch blocks of the footprint.
            const IRect box = G & srcRect;
            const size_t boxSamples = size_t(box.width()) * size_t(box.height());
            for (int k = 0; k < n; ++k) {
                blocks[size_t(k)].resize(boxSamples);
                getData(*S[size_t(k)], box, blocks[size_t(k)].data(), unsigned(box.width() * sizeof(T)));
                B[size_t(k)] = ScratchBlock<T>{blocks[size_t(k)].data(), box, box.width()};
            }
            const bool weighted = srcAlpha && !opaque;
            ScratchBlock<T> AB{nullptr, box, box.width()};
            if (weighted) {
                alphaBlock.resize(boxSamples);
                getData(*srcAlphaCh, box, alphaBlock.data(), unsigned(box.width() * sizeof(T)));
                AB.data = alphaBlock.data();
            }
            const ScratchBlock<T> inBox{nullptr, box, box.width()};
            // An opaque part has its alpha filled already, so only the others write it pixel by
            // pixel; alphaOut stays null for opaque parts and must not be used there.
            const bool alphaTarget = dstAlpha && !opaque;
            T* alphaOut = nullptr;
            if (alphaTarget) {
                alphaCursor.switchTo(index);
                alphaOut = alphaCursor.samples<T>();
            }
            for (int k = 0; k < n; ++k) {
                cursors[size_t(k)].switchTo(index);
                out[size_t(k)] = cursors[size_t(k)].samples<T>();
            }

            // The step comes from the mapped first and last pixel centres: 10.0 and 41.5 across 64
            // pixels give 31.5 / 63 = 0.5. A part one pixel wide or high keeps a step of 0, which
            // avoids dividing by zero.
            const int pw = P.width(), ph = P.height();
            const Position p0 = centre(M, P.left, P.top);
            Position colInc{0, 0}, rowInc{0, 0};
            if (pw >= 2) {
                const Position q = centre(M, P.right - 1, P.top);
                colInc = Position{(q.x - p0.x) / (pw - 1), (q.y - p0.y) / (pw - 1)};
            }
            if (ph >= 2) {
                const Position q = centre(M, P.left, P.bottom - 1);
                rowInc = Position{(q.x - p0.x) / (ph - 1), (q.y - p0.y) / (ph - 1)};
            }

            // Resolves an accumulated pixel of coverage Wc (see the header).
            auto resolve = [&](int o, float Wc, bool fullCoverage) {
                // Next to no coverage leaves the prefill and keeps the division by Wc below away
                // from zero.
                if (!fullCoverage && Wc <= 0.00001f)
                    return;
                if (fullCoverage || Wc > 0.99999f) {
                    if (alphaTarget)
                        alphaOut[o] = full;
                    for (int k = 0; k < n; ++k)
                        out[size_t(k)][o] = toSample<T>(acc[size_t(k)], bicubic);
                    return;
                }
                // acc holds colour already multiplied by coverage. For 8 bits, acc = 100 at Wc =
                // 0.5 becomes colour 200 with an alpha from 127.5; without a destination alpha,
                // background 255 gives 127.5 + 100 = 227.5 before conversion.
                if (alphaTarget) {
                    alphaOut[o] = toSample<T>(Wc * float(full), bicubic);
                    for (int k = 0; k < n; ++k)
                        out[size_t(k)][o] = toSample<T>(acc[size_t(k)] / Wc, bicubic);
                } else {
                    for (int k = 0; k < n; ++k)
                        out[size_t(k)][o] = toSample<T>(float(bg[size_t(k)]) * (1.0f - Wc) + acc[size_t(k)], bicubic);
                }
            };

            Position rowStart = p0;
            for (int y = P.top; y < P.bottom; ++y, rowStart.x += rowInc.x, rowStart.y += rowInc.y) {
                Position pos = rowStart;
                for (int x = P.left; x < P.right; ++x, pos.x += colInc.x, pos.y += colInc.y) {
                    // Offset in the 64 x 64 tile: y = 70, x = 130 give 6 x 64 + 2 = 386.
                    const int o = (y & 63) * 64 + (x & 63);
                    if constexpr (method == Method::Nearest) {
                        // pos is a mapped pixel centre, so cutting off the fraction names the
                        // source pixel it falls in: 5.9 reads pixel 5. Truncation goes towards
                        // zero, so -0.4 also gives 0.
                        const int64_t u = truncWide(pos.x), v = truncWide(pos.y);
                        if (!inBox.contains(u, v))
                            continue;
                        const int iu = int(u), iv = int(v);
                        if (opaque) {
                            for (int k = 0; k < n; ++k)
                                out[size_t(k)][o] = B[size_t(k)].at(iu, iv);
                            continue;
                        }
                        const T a = srcAlpha ? AB.at(iu, iv) : full;
                        if (a == T(0))
                            continue;
                        if (dstAlpha) {
                            alphaOut[o] = a;
                            for (int k = 0; k < n; ++k)
                                out[size_t(k)][o] = B[size_t(k)].at(iu, iv);
                        } else if (a == full) {
                            for (int k = 0; k < n; ++k)
                                out[size_t(k)][o] = B[size_t(k)].at(iu, iv);
                        } else {
                            for (int k = 0; k < n; ++k)
                                out[size_t(k)][o] = mixOver<T>(B[size_t(k)].at(iu, iv), a, bg[size_t(k)]);
                        }
                        continue;
                    }
                    // Bilinear and bicubic.
                    const bool incremental = opaque && pw >= 2 && ph >= 2;
                    // Stepped positions serve only opaque parts of at least 2 x 2 pixels;
                    // elsewhere each pixel is mapped afresh, so no rounding from repeated addition
                    // builds up.
                    const Position c = incremental ? pos : centre(M, x, y);
                    // Sample i has its centre at i + 0.5, so a position of 3.5 gives U = 3.0 and a
                    // fraction of 0, which is sample 3 alone.
                    const double U = c.x - 0.5, V = c.y - 0.5;
                    int i, j;
                    double fi, fj;
                    const int lo = -1, hiX = bicubic ? W : W - 1, hiY = bicubic ? H : H - 1;
                    if (!floorInRange(U, lo, hiX, i, fi) || !floorInRange(V, lo, hiY, j, fj))
                        continue;
                    const float f = float(U - fi), g = float(V - fj);
                    constexpr int taps = bicubic ? 4 : 2;
                    constexpr int off = bicubic ? 1 : 0;
                    float wx[4], wy[4];
                    if constexpr (bicubic) {
                        // For f = 0.5 the weights are -0.09375, 0.59375, 0.59375 and -0.09375,
                        // which add up to 1; the outer ones are negative, so sums can overshoot
                        // the samples.
                        cubicWeights(f, wx);
                        cubicWeights(g, wy);
                    } else {
                        wx[0] = 1.0f - f;
                        wx[1] = f;
                        wy[0] = 1.0f - g;
                        wy[1] = g;
                    }
                    const bool allIn = i - off >= box.left && i - off + taps <= box.right && j - off >= box.top &&
                                       j - off + taps <= box.bottom;
                    std::fill(acc.begin(), acc.end(), 0.0f);
                    const bool border = bicubic ? (i < 2 || i >= W - 2 || j < 2 || j >= H - 2)
                                                : (i < 0 || j < 0 || i >= W - 1 || j >= H - 1);
                    // With every tap present and no alpha weighting the weights add up to 1, so
                    // coverage is passed as full instead of being summed. at() does no bounds
                    // check, hence allIn.
                    if (allIn && (incremental || (!border && !weighted))) {
                        for (int r = 0; r < taps; ++r)
                            for (int q = 0; q < taps; ++q) {
                                const float w = bicubic ? wx[q] * wy[r] : (q == 0 ? wx[0] : wx[1]) * (r == 0 ? wy[0] : wy[1]);
                                for (int k = 0; k < n; ++k)
                                    acc[size_t(k)] += float(B[size_t(k)].at(i - off + q, j - off + r)) * w;
                            }
                        resolve(o, 1.0f, true);
                        continue;
                    }
                    float Wc = 0.0f;
                    for (int r = 0; r < taps; ++r)
                        for (int q = 0; q < taps; ++q) {
                            const int sx = i - off + q, sy = j - off + r;
                            // A missing tap lowers Wc: bilinear with i = -1 and f = 0.5 loses the
                            // left column and, away from the top and bottom edges, ends at 0.5.
                            if (!box.contains(IPoint(sx, sy)))
                                continue;
                            float w = bicubic ? wx[q] * wy[r] : (q == 0 ? wx[0] : wx[1]) * (r == 0 ? wy[0] : wy[1]);
                            if (weighted) {
                                const float a = float(AB.at(sx, sy));
                                // Both forms are w x a / full but round in a different order in
                                // single precision; merging them could change the last bits of a
                                // result.
                                w = (bicubic && !border) ? (a * w) / float(full) : w * (a / float(full));
                            }
                            for (int k = 0; k < n; ++k)
                                acc[size_t(k)] += float(B[size_t(k)].at(sx, sy)) * w;
                            Wc += w;
                        }
                    resolve(o, Wc, false);
                }
            }
            // Tested after a sampled tile; tiles settled by a shortcut move on without it. Tiles
            // written so far stay as they are on cancellation.
            if (progressCancelled(progress))
                return false;
            progressSteps(progress, areaP);
        }
    }
    return true;
}

} // namespace

template <class T, class Source, class Destination>
PlaneResult<Source> nearestTransform(const Source& source, Destination& destination, const IRect& rect,
                                     const tAffineTransform<double>& M, ProgressData* progress, const T* background)
{
    return planeWalk<T, Method::Nearest>(source, destination, rect, M, progress, background);
}

template <class T, class Source, class Destination>
PlaneResult<Source> bilinearTransform(const Source& source, Destination& destination, const IRect& rect,
                                      const tAffineTransform<double>& M, ProgressData* progress, const T* background)
{
    return planeWalk<T, Method::Bilinear>(source, destination, rect, M, progress, background);
}

template <class T, class Source, class Destination>
PlaneResult<Source> bicubicTransform(const Source& source, Destination& destination, const IRect& rect,
                                     const tAffineTransform<double>& M, ProgressData* progress, const T* background)
{
    return planeWalk<T, Method::Bicubic>(source, destination, rect, M, progress, background);
}

// The template bodies are not in a header, so each sample type needs its instances spelled out
// here; a call with another type would fail to link.
#define CORVANTA_AFFINE_PLANE(T)                                                                                   \
    template bool nearestTransform<T, PixelPlane, PixelPlane>(const PixelPlane&, PixelPlane&, const IRect&,        \
                                                              const tAffineTransform<double>&, ProgressData*,       \
                                                              const T*);                                           \
    template bool bilinearTransform<T, PixelPlane, PixelPlane>(const PixelPlane&, PixelPlane&, const IRect&,       \
                                                               const tAffineTransform<double>&, ProgressData*,      \
                                                               const T*);                                          \
    template bool bicubicTransform<T, PixelPlane, PixelPlane>(const PixelPlane&, PixelPlane&, const IRect&,        \
                                                              const tAffineTransform<double>&, ProgressData*,       \
                                                              const T*);
CORVANTA_AFFINE_PLANE(unsigned char)
CORVANTA_AFFINE_PLANE(unsigned short)
CORVANTA_AFFINE_PLANE(float)
#undef CORVANTA_AFFINE_PLANE

} // namespace DataStorage
} // namespace Nuvel
