/*
 * Lights an image as if it were painted on a textured surface. The texture image, which
 * SurfaceLoadImage has to supply first, becomes a gray sample, the sample is spread into a height
 * field, the heights give relief vectors, and reliefRow shifts and lights the pixels with them.
 * SurfaceMakeTexture stores heights and vectors for a whole image, and SurfaceUpdateResult then
 * relights a rectangle from the stored vectors. SurfaceMakeResult instead does the whole chain on
 * a plane in place, spread over threads, and can take heights that SurfaceHeights made earlier.
 */
#include "effect/surface/SurfaceRelief.h"

#include "effect/detail/Parallel.h"

#include "datastorage/ChannelSet.h"
#include "datastorage/ConvertMemory.h"
#include "datastorage/DataChannel.h"
#include "datastorage/PixelPlane.h"
#include "datastorage/ProgressData.h"
#include "datastorage/resample/BufferRescale.h"
#include "colorstorage/QImageExchange.h"
#include "document/fileformat/FileFormatManager.h"
#include "effect/surface/TextureBuild.h"
#include "effect/surface/ZipArchive.h"

#include <QImage>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>

namespace Nuvel {
namespace Surface {

using namespace DataStorage;
using DataStorage::DataChannel;
using DataStorage::PixelPlane;
using DataStorage::ProgressData;
using Detail::RectT;
using Detail::SizeT;

namespace {

// Tile side in pixels. Work is cut along this grid with counts rounded up, so 100 rows make two
// bands, one of 64 rows and one of 36.
constexpr int kTile = 64;

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3, where a plain floor(v + 0.5) would give
// -2.
inline int roundAway(float v) { return v < 0 ? -int(std::floor(-v + 0.5f)) : int(std::floor(v + 0.5f)); }
inline bool cancelled(ProgressData const* p) { return p && p->canceled(); }

// Pairs startIsolation with endIsolation on each way out of a scope, early returns and exceptions
// included. A null progress is accepted.
struct Isolation {
    ProgressData* p;
    explicit Isolation(ProgressData* progress) : p(progress)
    {
        if (p)
            p->startIsolation();
    }
    ~Isolation()
    {
        if (p)
            p->endIsolation();
    }
};

// Callers pass the share of the coming step. The shares of one run add up to 1, for example 1/4,
// 1/4 and 2/4 when the sample is rescaled.
void stage(ProgressData* p, double weight)
{
    if (p)
        p->setComplexity(weight);
}

// The order is x, y, z, matching the nx, ny, nz outputs of reliefVectors.
const Channel kNormalIds[3] = {chUser0, chUser1, chUser2};
// Alpha must stay at index 3: the loops below fill a missing channel with 255 at that index and
// with 0 at the others.
const Channel kColourIds[4] = {chRed, chGreen, chBlue, chAlpha};

// Heights of a W x H area at (x0, y0) in the option's mode; false when the
// generated fill could not be made.
bool fillHeights(Sample const& s, int mode, int x0, int y0, int W, int H, std::vector<std::uint8_t>& out,
                 ProgressData* progress)
{
    out.assign(size_t(W) * H, 0);
    // The generated fill gets the size of the area but not its origin, so x0 and y0 have no effect
    // in this mode. The repeating modes are anchored at image point (0, 0) instead.
    if (mode == 2) {
        const SynthesisParams sp = synthesisParams(s.width, s.height);
        return TextureBuild<unsigned char>(progress, s.width, s.height, W, H, sp.block, sp.block, sp.overlap,
                                           sp.overlap, sp.levels, s.data.data(), out.data());
    }
    fillRepeat(s, mode, x0, y0, W, H, out.data());
    return true;
}

} // namespace

// Cuts the part of the texture that is needed from its centre, turns it gray and scales it. Size
// is that of the whole image and not of a part being worked on, so that different rectangles of
// one image get the same sample.
bool prepareSample(SurfaceOption::TextureOption const& texture, SizeT<int> size, Sample& out, ProgressData* progress)
{
    const QImage& image = texture.image;
    if (image.isNull() || image.width() < 1 || image.height() < 1)
        return false;
    const float f = texture.scale;
    int W0 = image.width(), H0 = image.height();
    int sw = roundAway(float(W0) * f), sh = roundAway(float(H0) * f);
    // Where the scaled texture is wider than the image, only as many source columns are kept as
    // the image needs, plus one. With a texture 1000 wide, scale 0.5 and an image 200 wide, sw is
    // 500, so W0 becomes 400 + 1 = 401 and sw 201.
    if (size.width + 1 < sw) {
        W0 = roundAway(float(size.width) / f) + 1;
        sw = roundAway(float(W0) * f);
    }
    if (size.height + 1 < sh) {
        H0 = roundAway(float(size.height) / f) + 1;
        sh = roundAway(float(H0) * f);
    }
    // The extra column can pass the end of the texture: 10 columns at scale 4 for a width of 38
    // give 9.5, rounded to 10, plus 1 = 11. The clamp keeps the crop inside the image, which the
    // row reads below rely on.
    W0 = std::clamp(W0, 1, image.width());
    H0 = std::clamp(H0, 1, image.height());
    // A sample that scales below one pixel is widened to one pixel.
    sw = std::max(sw, 1);
    sh = std::max(sh, 1);

    // This format stores a pixel as one QRgb with colours not multiplied by alpha, so rows can be
    // read through a QRgb pointer whatever format the file had.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const int ox = (argb.width() - W0) / 2, oy = (argb.height() - H0) / 2;
    std::vector<std::uint8_t> gray(size_t(W0) * H0);
    for (int y = 0; y < H0; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(argb.constScanLine(oy + y)) + ox;
        for (int x = 0; x < W0; ++x)
            gray[size_t(y) * W0 + x] =
                std::uint8_t(grayOverWhite(qRed(row[x]), qGreen(row[x]), qBlue(row[x]), qAlpha(row[x])));
    }
    // The callers reserve a progress share for rescaling by the same test against 1.0f, so the two
    // conditions have to change together. A cancel during rescaling returns false, and the
    // contents of out are then not to be used.
    if (f != 1.0f) {
        out.width = sw;
        out.height = sh;
        out.data.assign(size_t(sw) * sh, 0);
        DataStorage::rescaleBSpline<unsigned char, 1>(out.data.data(), sw, sh, gray.data(), W0, H0, progress, false);
        return !cancelled(progress);
    }
    out.width = W0;
    out.height = H0;
    out.data.swap(gray);
    return true;
}

// The block is a quarter of the sample's shorter side, but at least 64, or the whole side if that
// is shorter than 64. The overlap is about a quarter of the block, and levels grow with the
// logarithm of the block, from 2 up. A shorter side of 1024 gives block 256, overlap 64 and 4
// levels; a side of 100 gives 64, 16 and 2.
SynthesisParams synthesisParams(int sw, int sh)
{
    const int m = std::min(sw, sh);
    const int block = std::max(m / 4, std::min(m, 64));
    const int overlap = (block + 2) / 4;
    const int L0 = int((std::log(float(block)) - 3.0f) / std::log(2.0f));
    return {block, overlap, L0 > 1 ? L0 + 1 : 2};
}

// Repeats the sample from image point (0, 0), and in mode 1 turns every second copy round so that
// edges meet. A sample 4 wide then yields columns 0 1 2 3 3 2 1 0: for p = 5 the remainder is 1,
// the copy number 1 is odd, and 4 - 1 - 1 = 2. The sample must be at least 1 x 1 and the origin
// not negative, since % keeps the sign of p.
void fillRepeat(Sample const& s, int mode, int x0, int y0, int W, int H, std::uint8_t* out)
{
    const bool mirror = mode == 1;
    const int sw = s.width, sh = s.height;
    // The column mapping is the same for each row, so it is worked out once. A negative W is held
    // at 0 before the cast, which would otherwise turn it into a huge size.
    std::vector<int> col(size_t(std::max(W, 0)));
    for (int x = 0; x < W; ++x) {
        const int p = x0 + x;
        int i = p % sw;
        if (mirror && (p / sw) % 2 == 1)
            i = sw - 1 - i;
        col[size_t(x)] = i;
    }
    for (int y = 0; y < H; ++y) {
        const int p = y0 + y;
        int j = p % sh;
        if (mirror && (p / sh) % 2 == 1)
            j = sh - 1 - j;
        const std::uint8_t* srow = s.data.data() + size_t(j) * sw;
        std::uint8_t* drow = out + size_t(y) * W;
        for (int x = 0; x < W; ++x)
            drow[x] = srow[col[size_t(x)]];
    }
}

#if defined(__SSE2__)
namespace {

// Four bytes from p as 32-bit integers.
inline __m128i bytes4(std::uint8_t const* p)
{
    // The copy through memcpy allows an unaligned p. Four bytes are read, so p + 3 must still be
    // inside the buffer.
    std::int32_t v;
    std::memcpy(&v, p, 4);
    const __m128i z = _mm_setzero_si128();
    return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(v), z), z);
}

// SSE2 has no instruction for the low half of a 32-bit multiply, hence the two additions.
inline __m128i times3(__m128i v) { return _mm_add_epi32(_mm_add_epi32(v, v), v); }

} // namespace
#endif

void reliefVectors(std::uint8_t const* h, int W, int H, int y0, int y1, float* nx, float* ny, float* nz)
{
    auto at = [&](int x, int y) {
        x = std::clamp(x, 0, W - 1);
        y = std::clamp(y, 0, H - 1);
        return int(h[size_t(y) * W + x]);
    };
    for (int y = y0; y < y1; ++y) {
        const size_t o = size_t(y - y0) * W;
        auto one = [&](int x) {
            const int gx = 3 * (at(x + 1, y) - at(x - 1, y)) + (at(x + 2, y) - at(x - 2, y));
            const int gy = 3 * (at(x, y + 1) - at(x, y - 1)) + (at(x, y + 2) - at(x, y - 2));
            const int gz = 4 * at(x, y);
            const float n = std::sqrt(float(gx) * gx + float(gy) * gy + float(gz) * gz);
            // The length is zero where the height and both gradients are zero. The vector then
            // points straight up, which avoids 0 / 0.
            if (n == 0.0f) {
                nx[o + x] = 0.0f;
                ny[o + x] = 0.0f;
                nz[o + x] = 1.0f;
            } else {
                nx[o + x] = gx / n;
                ny[o + x] = gy / n;
                nz[o + x] = gz / n;
            }
        };
        int x = 0;
#if defined(__SSE2__)
        // Columns whose neighbours lie inside the row, four at a time: the
        // same integer gradients and the same single float operations.
        auto row = [&](int dy) { return h + size_t(std::clamp(y + dy, 0, H - 1)) * W; };
        const std::uint8_t *r0 = row(0), *u1 = row(-1), *u2 = row(-2), *d1 = row(1), *d2 = row(2);
        // The first two columns have no neighbour two to the left, so they take the clamping path.
        for (; x < std::min(2, W); ++x)
            one(x);
        const __m128 zero = _mm_setzero_ps(), unit = _mm_set1_ps(1.0f);
        // The last of the four columns is x + 3 and reads its neighbour at x + 5, which this bound
        // keeps at W - 1 or less. With W = 10 one group covers columns 2 to 5, and columns 6 to 9
        // are left to the loop after it.
        for (; x + 4 <= W - 2; x += 4) {
            const __m128i gx = _mm_add_epi32(times3(_mm_sub_epi32(bytes4(r0 + x + 1), bytes4(r0 + x - 1))),
                                             _mm_sub_epi32(bytes4(r0 + x + 2), bytes4(r0 + x - 2)));
            const __m128i gy = _mm_add_epi32(times3(_mm_sub_epi32(bytes4(d1 + x), bytes4(u1 + x))),
                                             _mm_sub_epi32(bytes4(d2 + x), bytes4(u2 + x)));
            const __m128i gz = _mm_slli_epi32(bytes4(r0 + x), 2);
            const __m128 fx = _mm_cvtepi32_ps(gx), fy = _mm_cvtepi32_ps(gy), fz = _mm_cvtepi32_ps(gz);
            const __m128 n =
                _mm_sqrt_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(fx, fx), _mm_mul_ps(fy, fy)), _mm_mul_ps(fz, fz)));
            // Flat lanes divide 0 by 0 and hold NaN. The mask clears them to 0 in x and y and puts
            // 1 in z, as the single-pixel path does.
            const __m128 flat = _mm_cmpeq_ps(n, zero);
            _mm_storeu_ps(nx + o + x, _mm_andnot_ps(flat, _mm_div_ps(fx, n)));
            _mm_storeu_ps(ny + o + x, _mm_andnot_ps(flat, _mm_div_ps(fy, n)));
            _mm_storeu_ps(nz + o + x, _mm_or_ps(_mm_and_ps(flat, unit), _mm_andnot_ps(flat, _mm_div_ps(fz, n))));
        }
#endif
        // Finishes the row, or does the whole of it where SSE2 is not available.
        for (; x < W; ++x)
            one(x);
    }
}

Lighting::Lighting(SurfaceOption const& o)
    : d(o.distortion), b(o.brightness), e(o.embossment), lx(float(o.lightX)), ly(float(o.lightY))
{
    // lz completes lx and ly to a unit vector. Both may reach 1, which makes the rest negative, so
    // it is held at 0 before the root. The default -0.55, -0.55 leaves 0.395 and an lz of about
    // 0.63.
    const double sq = 1.0 - double(lx) * lx - double(ly) * ly;
    lz = std::sqrt(float(std::max(0.0, sq)));
}

// Lights n pixels of row y from column x on. x, y and the area's origin are in one coordinate
// system, while the vectors and outputs start at index 0. Alpha is written for each pixel, but
// colours only where the resulting alpha is above 0, so the caller must fill the colour outputs
// beforehand with what transparent pixels are to keep.
void reliefRow(Lighting const& L, Area const& area, int x, int y, int n, float const* nxs, float const* nys,
               float const* nzs, std::uint8_t* ro, std::uint8_t* go, std::uint8_t* bo, std::uint8_t* ao)
{
    const int ax1 = area.x0 + area.w - 1, ay1 = area.y0 + area.h - 1;
    auto one = [&](int k) {
        const int px = x + k;
        const int cx = std::clamp(px, area.x0, ax1), cy = std::clamp(y, area.y0, ay1);
        const size_t so = size_t(cy - area.y0) * area.w + size_t(cx - area.x0);
        int R = area.r[so], G = area.g[so], B = area.b[so], A = area.a[so];
        const float nx = nxs[k], ny = nys[k], nz = nzs[k];
        // The vector's x and y push the pixel to a target up to d pixels away. The colour is then
        // an average along the line from the pixel to that target, taken in steps of one pixel on
        // the longer axis.
        if (L.d > 0.0f) {
            const int tx = std::clamp(int(std::floor(float(px) + L.d * nx)), area.x0, ax1);
            const int ty = std::clamp(int(std::floor(float(y) + L.d * ny)), area.y0, ay1);
            const int DX = tx - px, DY = ty - y;
            const int Ln = std::max(std::abs(DX), std::abs(DY));
            if (Ln > 0) {
                long long Sw = 0, Sk = 0, Sr = 0, Sg = 0, Sb = 0;
                for (int i = 0; i <= Ln; ++i) {
                    const int sx = std::clamp(roundAway(float(px) + float(i * DX) / float(Ln)), area.x0, ax1);
                    const int sy = std::clamp(roundAway(float(y) + float(i * DY) / float(Ln)), area.y0, ay1);
                    const size_t o = size_t(sy - area.y0) * area.w + size_t(sx - area.x0);
                    // Weights fall from Ln + 1 at the pixel itself to 1 at the target, so for Ln =
                    // 3 they are 4, 3, 2, 1.
                    const int kw = Ln + 1 - i;
                    // Colours are weighted by alpha as well, so transparent pixels on the line do
                    // not tint the result. With Ln = 1 and alphas 255 and 0, Sw is 510 and Sk is
                    // 3: the colour is that of the first pixel and the alpha is 170.
                    const long long ak = (long long)area.a[o] * kw;
                    Sw += ak;
                    Sk += kw;
                    Sr += area.r[o] * ak;
                    Sg += area.g[o] * ak;
                    Sb += area.b[o] * ak;
                }
                // Sw is 0 when the whole line is transparent. The division is skipped, and A
                // becomes 0 below, so the colours are not written. Adding Sw / 2 rounds to the
                // nearest value.
                if (Sw > 0) {
                    R = int((Sr + Sw / 2) / Sw);
                    G = int((Sg + Sw / 2) / Sw);
                    B = int((Sb + Sw / 2) / Sw);
                }
                A = int(Sw / Sk);
            }
        }
        if (A > 0) {
            // nx and ny hold the direction in which the height rises, so the surface faces (-nx,
            // -ny, nz); this is where the minus signs come from. A light with negative lx
            // therefore brightens slopes that rise to the right.
            const float s = std::max(0.0f, nz * L.lz - nx * L.lx - ny * L.ly);
            // Light exactly equal to the brightness leaves the colour as it is and skips the
            // conversion.
            if (s != L.b) {
                // The light changes Y alone, while Cr and Cb keep the colour difference. On flat
                // ground with the default options s is about 0.63 against 0.66, and 0.25 x 255
                // times that difference lowers Y by about 2, so gray 128 becomes 126.
                const float Y = 0.299f * R + 0.587f * G + 0.114f * B + (s - L.b) * L.e * 255.0f;
                const float Cr = 0.5f * R - 0.41869f * G - 0.08131f * B;
                const float Cb = -0.16874f * R - 0.33126f * G + 0.5f * B;
                R = roundAway(Y + 1.402f * Cr);
                G = roundAway(Y - 0.71414f * Cr - 0.34414f * Cb);
                B = roundAway(Y + 1.772f * Cb);
            }
            ro[k] = std::uint8_t(std::clamp(R, 0, 255));
            go[k] = std::uint8_t(std::clamp(G, 0, 255));
            bo[k] = std::uint8_t(std::clamp(B, 0, 255));
        }
        ao[k] = std::uint8_t(std::clamp(A, 0, 255));
    };
    int k = 0;
#if defined(__SSE2__)
    // Written as the negation of the test in the single-pixel path, so that both agree for NaN
    // too.
    if (!(L.d > 0.0f)) {
        // Without distortion a pixel inside the area reads its own source
        // pixel: four at a time, with the same single float operations in
        // the same order (roundAway of a value v is the truncation of
        // |v| + 0.5 with v's sign, as floor and truncation agree there).
        const int cy = std::clamp(y, area.y0, ay1);
        const size_t row = size_t(cy - area.y0) * area.w;
        // Indices from first to last - 1 lie inside the area and can be read without clamping.
        // With an area of columns 10 to 29, x = 8 and n = 30, first is 2 and last is 22; the
        // pixels outside go through the clamping path.
        const int first = std::clamp(area.x0 - x, 0, n), last = std::clamp(ax1 + 1 - x, 0, n);
        for (; k < first; ++k)
            one(k);
        const __m128 zero = _mm_setzero_ps(), half = _mm_set1_ps(0.5f), sign = _mm_set1_ps(-0.0f);
        const __m128 lx = _mm_set1_ps(L.lx), ly = _mm_set1_ps(L.ly), lz = _mm_set1_ps(L.lz);
        const __m128 b = _mm_set1_ps(L.b), e = _mm_set1_ps(L.e), c255 = _mm_set1_ps(255.0f);
        auto roundAway4 = [&](__m128 v) {
            const __m128i neg = _mm_castps_si128(_mm_cmplt_ps(v, zero));
            const __m128i t = _mm_cvttps_epi32(_mm_add_ps(_mm_andnot_ps(sign, v), half));
            // neg is -1 in negative lanes and 0 elsewhere, so the xor and the subtraction negate
            // just those lanes: -2.6 becomes 3.1, is cut to 3 and ends as -3.
            return _mm_sub_epi32(_mm_xor_si128(t, neg), neg);
        };
        auto select = [](__m128i m, __m128i a, __m128i b) {
            return _mm_or_si128(_mm_and_si128(m, a), _mm_andnot_si128(m, b));
        };
        auto put = [](std::uint8_t* p, std::int32_t v) { std::memcpy(p, &v, 4); };
        for (; k + 4 <= last; k += 4) {
            const size_t so = row + size_t(x + k - area.x0);
            const __m128i R = bytes4(area.r + so), G = bytes4(area.g + so), B = bytes4(area.b + so);
            const __m128i A = bytes4(area.a + so);
            const __m128 nx = _mm_loadu_ps(nxs + k), ny = _mm_loadu_ps(nys + k), nz = _mm_loadu_ps(nzs + k);
            // Zero has to be the second operand: the instruction returns that one for NaN, which
            // matches std::max(0.0f, s) in the single-pixel path.
            const __m128 s = _mm_max_ps(
                _mm_sub_ps(_mm_sub_ps(_mm_mul_ps(nz, lz), _mm_mul_ps(nx, lx)), _mm_mul_ps(ny, ly)), zero);
            // Lanes whose light equals the brightness take their source bytes in the selects
            // below.
            const __m128i lit = _mm_castps_si128(_mm_cmpneq_ps(s, b));
            const __m128 fr = _mm_cvtepi32_ps(R), fg = _mm_cvtepi32_ps(G), fb = _mm_cvtepi32_ps(B);
            const __m128 Y = _mm_add_ps(
                _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(0.299f), fr), _mm_mul_ps(_mm_set1_ps(0.587f), fg)),
                           _mm_mul_ps(_mm_set1_ps(0.114f), fb)),
                _mm_mul_ps(_mm_mul_ps(_mm_sub_ps(s, b), e), c255));
            const __m128 Cr =
                _mm_sub_ps(_mm_sub_ps(_mm_mul_ps(_mm_set1_ps(0.5f), fr), _mm_mul_ps(_mm_set1_ps(0.41869f), fg)),
                           _mm_mul_ps(_mm_set1_ps(0.08131f), fb));
            const __m128 Cb =
                _mm_add_ps(_mm_sub_ps(_mm_mul_ps(_mm_set1_ps(-0.16874f), fr), _mm_mul_ps(_mm_set1_ps(0.33126f), fg)),
                           _mm_mul_ps(_mm_set1_ps(0.5f), fb));
            const __m128i R1 = select(lit, roundAway4(_mm_add_ps(Y, _mm_mul_ps(_mm_set1_ps(1.402f), Cr))), R);
            const __m128i G1 = select(
                lit,
                roundAway4(_mm_sub_ps(_mm_sub_ps(Y, _mm_mul_ps(_mm_set1_ps(0.71414f), Cr)),
                                      _mm_mul_ps(_mm_set1_ps(0.34414f), Cb))),
                G);
            const __m128i B1 = select(lit, roundAway4(_mm_add_ps(Y, _mm_mul_ps(_mm_set1_ps(1.772f), Cb))), B);
            // Colours only where the pixel is not transparent.
            const __m128i seen = _mm_cmpgt_epi32(A, _mm_setzero_si128());
            // A store writes four pixels at once, so the present output bytes are fetched to put
            // them back in transparent lanes.
            std::int32_t oldR, oldG, oldB;
            std::memcpy(&oldR, ro + k, 4);
            std::memcpy(&oldG, go + k, 4);
            std::memcpy(&oldB, bo + k, 4);
            // Packing with signed saturation keeps -1 as -1, which narrows the lane mask to one
            // byte per pixel in the low four bytes.
            const __m128i m = _mm_packs_epi16(_mm_packs_epi32(seen, seen), _mm_setzero_si128());
            auto blend = [&](__m128i v, std::int32_t old) {
                // The two packing steps saturate, first to 16 bits and then to 0..255, and so take
                // the place of the clamp.
                const __m128i w = _mm_packs_epi32(v, v);
                return _mm_cvtsi128_si32(select(m, _mm_packus_epi16(w, w), _mm_cvtsi32_si128(old)));
            };
            put(ro + k, blend(R1, oldR));
            put(go + k, blend(G1, oldG));
            put(bo + k, blend(B1, oldB));
            std::memcpy(ao + k, area.a + so, 4);
        }
    }
#endif
    // Takes the pixels left over by the groups of four, or the whole run when there is distortion.
    for (; k < n; ++k)
        one(k);
}

// The image in the option is replaced on success alone; each false return leaves it as it was. The
// file name is an entry of the library archive when the library flag is set, and otherwise a path
// given to the file framework.
bool SurfaceLoadImage(SurfaceOption& option, QString const& libraryPath)
{
    const QString name = option.texture.fileName;
    if (name.isEmpty())
        return false;
    if (option.texture.library) {
        if (libraryPath.isEmpty())
            return false;
        cArchive archive;
        if (!archive.open(libraryPath) || !archive.readDir())
            return false;
        QImage img;
        if (!archive.loadImage(name, img))
            return false;
        option.texture.image = img;
        return true;
    }
    // Through the file framework, as every outside image: its readers and
    // their size gate.
    Document::FileFormat::FileFormatManager manager;
    manager.SetSilentMode(true);
    PixelPlane plane;
    Document::shared_ptr<Document::MetaData> metadata;
    QImage img;
    try {
        // An exception while loading counts as an ordinary failure, so the caller sees false in
        // both cases.
        if (!manager.LoadPlane(name, plane, metadata, nullptr, nullptr))
            return false;
    } catch (...) {
        return false;
    }
    if (!DataStorage2QImage(img, plane, false) || img.isNull())
        return false;
    option.texture.image = img;
    return true;
}

// Fills the heights and relief vectors for the whole image, from which SurfaceUpdateResult can
// later relight parts. After a false return the channels may be partly written, so their contents
// count only after true.
bool SurfaceMakeTexture(SurfaceOption const& option, SizeT<int> size, DataChannel& height, PixelPlane& normals,
                        ProgressData* progress)
{
    const QImage& image = option.texture.image;
    if (image.isNull() || image.width() < 1 || image.height() < 1 || size.width < 1 || size.height < 1)
        return false;
    // Only the height channel's size is tested, and normals is rebuilt along with it. The two must
    // therefore be kept as a pair; normals passed with a height of matching size must already have
    // its three channels.
    if (height.size() != size) {
        height = DataChannel(size, ChannelType_u8);
        normals = PixelPlane();
        normals.resize(size, false);
        for (Channel id : kNormalIds)
            normals.addChannel(id, ChannelType_float);
    }
    Isolation scope(progress);
    // Rescaling counts as one unit of progress, filling as one and the vectors as two, so without
    // rescaling the shares are 0, 1/3 and 2/3.
    const int d = option.texture.scale != 1.0f ? 1 : 0;
    const double total = d + 3;
    stage(progress, d / total);
    Sample sample;
    if (!prepareSample(option.texture, size, sample, progress))
        return false;

    const int W = size.width, H = size.height;
    stage(progress, 1 / total);
    std::vector<std::uint8_t> heights;
    // Any value other than 1 or 2 is treated as the plain repeat.
    const int mode = (option.texture.mode == 1 || option.texture.mode == 2) ? option.texture.mode : 0;
    const int bands = (H + kTile - 1) / kTile, across = (W + kTile - 1) / kTile;
    if (mode == 2) {
        if (!fillHeights(sample, mode, 0, 0, W, H, heights, progress) || cancelled(progress))
            return false;
    } else {
        if (progress)
            progress->setEstimate(bands * across);
        heights.assign(size_t(W) * H, 0);
        for (int t = 0; t < bands; ++t) {
            const int y0 = t * kTile, y1 = std::min(H, y0 + kTile);
            // The band's own y0 goes in as the origin, so the pattern runs on from the band
            // before.
            fillRepeat(sample, mode, 0, y0, W, y1 - y0, heights.data() + size_t(y0) * W);
            if (cancelled(progress))
                return false;
            if (progress)
                progress->addStep(across);
        }
    }
    DataStorage::setData(height, IRect(0, 0, W, H), heights.data(), unsigned(W));

    stage(progress, 2 / total);
    if (progress)
        progress->setEstimate(bands * across);
    // One buffer serves all bands. The three parts stay a full band apart even when the last band
    // has fewer rows.
    std::vector<float> band(size_t(W) * kTile * 3);
    DataChannel* out[3];
    for (int c = 0; c < 3; ++c)
        out[c] = normals.channelWriteOnly(kNormalIds[c]);
    for (int t = 0; t < bands; ++t) {
        const int y0 = t * kTile, y1 = std::min(H, y0 + kTile);
        float* nx = band.data();
        float* ny = nx + size_t(W) * kTile;
        float* nz = ny + size_t(W) * kTile;
        // The whole height field is passed, not just the band, because the vectors at the band's
        // edge need rows of its neighbours.
        reliefVectors(heights.data(), W, H, y0, y1, nx, ny, nz);
        const IRect r(0, y0, W, y1);
        DataStorage::setData(*out[0], r, nx, unsigned(W * sizeof(float)));
        DataStorage::setData(*out[1], r, ny, unsigned(W * sizeof(float)));
        DataStorage::setData(*out[2], r, nz, unsigned(W * sizeof(float)));
        if (cancelled(progress))
            return false;
        if (progress)
            progress->addStep(across);
    }
    return true;
}

// Makes the heights of rect alone, W x H bytes without padding, in the form SurfaceMakeResult
// takes as heightsMade. For that use rect must have the size of the plane handed over there.
bool SurfaceHeights(SurfaceOption const& option, RectT<int> rect, SizeT<int> imageSize, std::vector<std::uint8_t>& heights,
                    ProgressData* progress)
{
    const int W = rect.width(), H = rect.height();
    const QImage& image = option.texture.image;
    if (W < 1 || H < 1 || image.isNull() || image.width() < 1 || image.height() < 1 || !option.canvas ||
        cancelled(progress))
        return false;
    Sample sample;
    if (!prepareSample(option.texture, imageSize, sample, progress))
        return false;
    const int mode = (option.texture.mode == 1 || option.texture.mode == 2) ? option.texture.mode : 0;
    return fillHeights(sample, mode, rect.left, rect.top, W, H, heights, progress) && !cancelled(progress);
}

// Lights the plane in place. Just the left and top of rect are used, as the plane's position in
// the image; width and height come from the plane. On false or an exception from the lighting
// tasks the pixels are as they were before.
bool SurfaceMakeResult(SurfaceOption const& option, RectT<int> rect, SizeT<int> imageSize, PixelPlane& plane,
                       ProgressData* progress, std::vector<std::uint8_t> const* heightsMade)
{
    const int W = plane.width(), H = plane.height();
    if (W < 1 || H < 1)
        return false;
    Isolation scope(progress);
    const QImage& image = option.texture.image;
    if (image.isNull() || image.width() < 1 || image.height() < 1 || !option.canvas || cancelled(progress))
        return false;
    const int d = option.texture.scale != 1.0f ? 1 : 0;
    const double total = d + 3;
    // Heights made earlier are recognised by their size alone, so the caller has to make sure they
    // belong to the same option and rect. With another size they are ignored and made here.
    const bool made = heightsMade && heightsMade->size() == size_t(W) * H;
    stage(progress, made ? (d + 1) / total : d / total);
    Sample sample;
    if (!made && !prepareSample(option.texture, imageSize, sample, progress))
        return false;
    if (!made)
        stage(progress, 1 / total);
    const int mode = (option.texture.mode == 1 || option.texture.mode == 2) ? option.texture.mode : 0;
    std::vector<std::uint8_t> heights;
    if (made) {
        // Made beforehand.
    } else if (mode == 2) {
        if (!fillHeights(sample, mode, rect.left, rect.top, W, H, heights, progress))
            return false;
    } else {
        const int bands = (H + kTile - 1) / kTile, across = (W + kTile - 1) / kTile;
        if (progress)
            progress->setEstimate(bands * across);
        // The result need not be tested: outside mode 2 fillHeights returns true. It gets no
        // progress, and the whole estimate is added in one step afterwards.
        fillHeights(sample, mode, rect.left, rect.top, W, H, heights, nullptr);
        if (progress)
            progress->addStep(bands * across);
    }
    if (cancelled(progress))
        return false;
    stage(progress, 2 / total);
    if (progress)
        progress->setEstimate(H);
    const std::uint8_t* const heightData = made ? heightsMade->data() : heights.data();

    // Work is cut into bands of whole tile rows, so that no two threads
    // open the same tile, and spread over the cores with the pool's own
    // hand-out of indices (bands take unequal times).
    const int tileRows = (H + kTile - 1) / kTile;
    const bool serial = Effect::workerCount(tileRows, 1) <= 1;
    auto forEach = [serial](int count, auto const& body) {
        // The tasks refer to locals of this method, and the code after the loop reads what they
        // wrote, so both branches have to end all tasks before going on.
        if (serial) {
            for (int i = 0; i < count; ++i)
                body(i);
        } else {
            ThreadPool::instance().run(count, body);
        }
    };
    const size_t planeBytes = size_t(W) * H;
    auto rowsOf = [H](int tileRow) { return std::min(H, (tileRow + 1) * kTile) - tileRow * kTile; };

    // The plane's pixels as byte planes (a missing alpha reads as 255),
    // read by tile rows. Every byte is written here: no clearing first.
    const DataChannel* in[4];
    for (int c = 0; c < 4; ++c)
        in[c] = plane.channelReadOnly(kColourIds[c]);
    std::unique_ptr<std::uint8_t[]> src(new std::uint8_t[planeBytes * 4]);
    forEach(tileRows * 4, [&](int task) {
        // One task is one channel of one tile row: task 6 is tile row 1, channel 2, blue.
        const int t = task / 4, c = task % 4;
        const int y0 = t * kTile, rows = rowsOf(t);
        std::uint8_t* dst = src.get() + size_t(c) * planeBytes + size_t(y0) * W;
        const DataChannel* ch = in[c];
        const IRect r(0, y0, W, y0 + rows);
        if (!ch) {
            std::fill(dst, dst + size_t(W) * rows, std::uint8_t(c == 3 ? 255 : 0));
        } else if (ch->type() == ChannelType_u8) {
            DataStorage::getData(*ch, r, dst, unsigned(W));
        } else {
            // Other sample types are fetched raw, with a stride in bytes of their own type, and
            // then converted to 8 bits.
            const unsigned stride = unsigned(size_t(W) * ch->bytesPerSample());
            std::vector<char> samples(size_t(stride) * rows);
            DataStorage::getData(*ch, r, samples.data(), stride);
            DataStorage::convertMemory(dst, samples.data(), ChannelType_u8, ch->type(), W * rows);
        }
    });

    // 8-bit channels are written in place, tile row by tile row (tiles the
    // plane shares with other images are copied on write, tiles of its own
    // are overwritten without a copy); a run that stops puts the rows it
    // wrote back from the source planes, so the plane is as it was. A
    // channel of another sample type is rebuilt whole from 8-bit samples in
    // a channel of its own, which the plane takes once every row is lit.
    bool bytes[4] = {};
    DataChannel* target[4] = {};
    DataChannel rebuilt[4];
    // A channel the plane lacks gets no target and is skipped when results are written.
    for (int c = 0; c < 4; ++c) {
        if (!in[c])
            continue;
        bytes[c] = in[c]->type() == ChannelType_u8;
        if (!bytes[c])
            rebuilt[c] = DataChannel(in[c]->size(), in[c]->type());
    }
    // The target pointers are fetched here, before tasks start, so the tasks do not call into the
    // plane themselves.
    for (int c = 0; c < 4; ++c)
        if (in[c])
            target[c] = bytes[c] ? plane.channelReadWrite(kColourIds[c]) : &rebuilt[c];
    std::unique_ptr<std::atomic<bool>[]> written(new std::atomic<bool>[size_t(tileRows)]);
    // Before C++20, new leaves atomics without a value, so each flag is set explicitly.
    for (int t = 0; t < tileRows; ++t)
        written[size_t(t)] = false;
    auto restore = [&] {
        for (int t = 0; t < tileRows; ++t) {
            if (!written[size_t(t)])
                continue;
            const IRect r(0, t * kTile, W, t * kTile + rowsOf(t));
            for (int c = 0; c < 4; ++c)
                if (bytes[c])
                    DataStorage::setData(*target[c], r, src.get() + size_t(c) * planeBytes + size_t(r.top) * W,
                                         unsigned(W));
        }
    };

    // Rows are lit independently (each reads the source and writes its own
    // row of the result). A task lights a quarter of a tile row into that
    // tile row's buffer, which starts as the source (colours are written
    // only where the result is not transparent); the task that ends a tile
    // row writes it into the result's tiles and lets go of the buffer.
    constexpr int kParts = 4, kPartRows = kTile / kParts;
    // Shared by the four tasks of a tile row: made lets one of them prepare the buffer, and left
    // counts the tasks that have not ended.
    struct Band {
        std::once_flag made;
        std::unique_ptr<std::uint8_t[]> pixels;
        std::atomic<int> left{kParts};
    };
    std::unique_ptr<Band[]> bands(new Band[size_t(tileRows)]);
    const Lighting L(option);
    const Area area{rect.left, rect.top, W, H, src.get(), src.get() + planeBytes, src.get() + 2 * planeBytes,
                    src.get() + 3 * planeBytes};
    std::atomic<bool> stop{false};
    auto light = [&](int task) {
        const int t = task / kParts, part = task % kParts;
        const int y0 = t * kTile, rows = rowsOf(t);
        const size_t bandBytes = size_t(W) * rows;
        Band& band = bands[size_t(t)];
        // Whichever task comes first allocates and fills the buffer. The others wait for it and
        // then see the finished copy.
        std::call_once(band.made, [&] {
            band.pixels.reset(new std::uint8_t[bandBytes * 4]);
            for (int c = 0; c < 4; ++c)
                std::memcpy(band.pixels.get() + size_t(c) * bandBytes, src.get() + size_t(c) * planeBytes + size_t(y0) * W,
                            bandBytes);
        });
        std::uint8_t* const px = band.pixels.get();
        std::vector<float> vec(size_t(W) * 3);
        // In a short last tile row some parts have fewer rows or none: with 36 rows the parts get
        // 16, 16, 4 and 0. Such a task still has to reach the countdown below, or the row would
        // never be written.
        for (int y = part * kPartRows; y < std::min(rows, (part + 1) * kPartRows) && !stop.load(std::memory_order_relaxed);
             ++y) {
            // Heights are indexed from the plane's own top row, whereas reliefRow takes image
            // coordinates, hence rect.top in its call alone.
            reliefVectors(heightData, W, H, y0 + y, y0 + y + 1, vec.data(), vec.data() + W, vec.data() + 2 * W);
            const size_t o = size_t(y) * W;
            reliefRow(L, area, rect.left, rect.top + y0 + y, W, vec.data(), vec.data() + W, vec.data() + 2 * W, px + o,
                      px + bandBytes + o, px + 2 * bandBytes + o, px + 3 * bandBytes + o);
            if (cancelled(progress))
                stop = true;
            else if (progress)
                progress->incStep();
        }
        // fetch_sub returns the count before the subtraction, so 1 marks the last task. The
        // acquire and release order makes the pixels lit by the other tasks visible to it.
        if (band.left.fetch_sub(1, std::memory_order_acq_rel) != 1)
            return;
        if (!stop.load(std::memory_order_relaxed)) {
            const IRect r(0, y0, W, y0 + rows);
            std::vector<char> converted;
            for (int c = 0; c < 4; ++c) {
                if (!target[c])
                    continue;
                const std::uint8_t* data = px + size_t(c) * bandBytes;
                if (bytes[c]) {
                    // Set before the write, so that a write that throws halfway is put back by
                    // restore as well.
                    written[size_t(t)] = true;
                    DataStorage::setData(*target[c], r, data, unsigned(W));
                } else {
                    const unsigned stride = unsigned(size_t(W) * target[c]->bytesPerSample());
                    converted.resize(size_t(stride) * rows);
                    DataStorage::convertMemory(converted.data(), data, target[c]->type(), ChannelType_u8, W * rows);
                    DataStorage::setData(*target[c], r, converted.data(), stride);
                }
            }
        }
        // Released as soon as the row is done, which limits the memory held to rows still in work.
        band.pixels.reset();
    };
    try {
        forEach(tileRows * kParts, light);
    } catch (...) {
        restore();
        throw;
    }
    // A cancel that came while the last rows were lit, after each had
    // looked, is a cancel all the same: the plane is put back.
    if (stop || cancelled(progress)) {
        restore();
        return false;
    }
    // Swapped in after the last point at which the run can be cancelled, so a stopped run leaves
    // these channels untouched without any copying back.
    for (int c = 0; c < 4; ++c)
        if (target[c] && !bytes[c])
            plane.channelReadWrite(kColourIds[c])->swap(rebuilt[c]);
    return true;
}

// Relights rect from the vectors SurfaceMakeTexture stored, tile by tile on the calling thread.
// Source and result are handled as 8-bit samples; unlike SurfaceMakeResult there is no conversion.
// Nothing is put back on a cancel, so finished tiles stay in the result.
bool SurfaceUpdateResult(SurfaceOption const& option, RectT<int> rect, PixelPlane const& normals,
                         PixelPlane const& source, PixelPlane& result, ProgressData* progress)
{
    const RectT<int> bounds(0, 0, source.width(), source.height());
    rect &= bounds;
    if (cancelled(progress))
        return false;
    if (rect.isEmpty())
        return true;
    // Distortion reaches at most its own length, as the vectors are unit vectors, and the floor
    // can add a further step. For 20 the margin is 21. With it, clamping to the area happens only
    // at the image border, as when the whole image is lit.
    const int m = int(double(option.distortion) + 1.0);
    RectT<int> ar(rect.left - m, rect.top - m, rect.right + m, rect.bottom + m);
    ar &= bounds;
    const int aw = ar.width(), ah = ar.height();
    std::vector<std::uint8_t> src(size_t(aw) * ah * 4);
    for (int c = 0; c < 4; ++c) {
        std::uint8_t* dst = src.data() + size_t(c) * aw * ah;
        const DataChannel* ch = source.channelReadOnly(kColourIds[c]);
        if (!ch)
            std::fill(dst, dst + size_t(aw) * ah, std::uint8_t(c == 3 ? 255 : 0));
        else
            DataStorage::getData(*ch, ar, dst, unsigned(aw));
    }
    if (cancelled(progress))
        return false;
    const DataChannel* nch[3];
    for (int c = 0; c < 3; ++c) {
        nch[c] = normals.channelReadOnly(kNormalIds[c]);
        // The vectors are fetched with image coordinates, so their plane must match the source in
        // size.
        if (!nch[c] || normals.size() != source.size())
            return false;
    }
    DataChannel* out[4];
    for (int c = 0; c < 4; ++c)
        out[c] = result.channelReadWrite(rect, kColourIds[c]);

    const Lighting L(option);
    const Area area{ar.left, ar.top, aw, ah, src.data(), src.data() + size_t(aw) * ah,
                             src.data() + size_t(2) * aw * ah, src.data() + size_t(3) * aw * ah};
    // The buffers hold one full tile, together 64 KB on the stack, which suits the tile-sized
    // steps of the loops below.
    float vec[3][kTile * kTile];
    std::uint8_t px[4][kTile * kTile];
    for (int ty = rect.top / kTile; ty * kTile < rect.bottom; ++ty) {
        for (int tx = rect.left / kTile; tx * kTile < rect.right; ++tx) {
            // Cutting the tile to rect leaves at most 64 x 64 pixels. Columns 70 to 199 are done
            // as 70 to 127, 128 to 191 and 192 to 199, and the buffers are packed with tw as their
            // row length.
            const RectT<int> t = RectT<int>(tx * kTile, ty * kTile, tx * kTile + kTile, ty * kTile + kTile) & rect;
            const int tw = t.width();
            for (int c = 0; c < 3; ++c)
                DataStorage::getData(*nch[c], t, vec[c], unsigned(tw * sizeof(float)));
            for (int c = 0; c < 4; ++c) {
                // The present result is read first because reliefRow leaves the colours of
                // transparent pixels alone, and the whole tile is written back afterwards.
                if (out[c])
                    DataStorage::getData(*out[c], t, px[c], unsigned(tw));
                else
                    std::fill(px[c], px[c] + kTile * kTile, std::uint8_t(0));
            }
            for (int y = t.top; y < t.bottom; ++y) {
                const int o = (y - t.top) * tw;
                reliefRow(L, area, t.left, y, tw, vec[0] + o, vec[1] + o, vec[2] + o, px[0] + o, px[1] + o,
                                   px[2] + o, px[3] + o);
            }
            for (int c = 0; c < 4; ++c)
                if (out[c])
                    DataStorage::setData(*out[c], t, px[c], unsigned(tw));
            if (cancelled(progress))
                return false;
        }
    }
    return true;
}

} // namespace Surface
} // namespace Nuvel
