// Demosaicing of diagonal sensors (SuperCCD and EXR planes, in their own
// geometry: the odd columns half a row below the even ones) and of
// six-by-six patterns (X-Trans), all by directional colour differences.
//
// For each of two directions every site gets a triplet of differences
// d = (s - R, s - G, s - B) (s its own sample): green at red and blue sites
// from the direction's green neighbours, red and blue at green sites from
// the neighbours' green differences, the opposite colour at red and blue
// sites from the green neighbours' differences. Gradients of the triplets
// along each direction, summed over a small neighbourhood, choose per site
// the smoother direction.
//
//  - Diagonal (FujiDeMosaic): the directions are the two diagonals of the
//    plane (the sensor's own axes), the neighbourhood nine sites.
//  - EXR (FujiDeMosaicEXR): colours come in pairs of columns; directions
//    along the plane row (pairs two columns away) and column.
//  - Six by six (FujiDeMosaic6x6): horizontal and vertical, with fixed
//    templates for the greens of 2 x 2 blocks; the choice compares the
//    RGB estimates' gradients over a 3 x 3 box.
//
// Borders: every row is held with two extra columns on each side copied
// from real columns of the same colour, refreshed after every stage. Rows
// below the plane repeat its last two rows; above the plane the EXR and
// six-by-six steps mirror rows 1 and 0 (a virtual row takes the colours of
// the row it copies), while the diagonal step has its own top-row rules.
//
// Speed: the plane is copied once into a flat mosaic (one float per site);
// workers then take pieces of whole tile rows and run every stage over
// windows of 32 rows by 512 columns plus the context the stages reach (five
// rows, seven for six by six; ten columns), small enough for the cache, so
// each written pixel is exactly what one pass over the whole plane gives.

#include "document/fileformat/ProgressHelper.h"
#include "document/fileformat/raw/CameraSensor.h"
#include "document/fileformat/raw/RowBands.h"

#include "datastorage/ChannelSet.h"
#include "datastorage/PixelExchange.h"
#include "datastorage/PixelFormat.h"

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

using namespace RawDetail;
using DataStorage::PixelPlane;

namespace {

constexpr int kRows = 32;    // output rows per window
constexpr int kCols = 512;   // output columns per window (a multiple of the tile size)
constexpr int kContext = 10; // columns of context on each side (two per stage)

FileFormatError damaged()
{
    return FileFormatError(ErrorKind::ReadError, QCoreApplication::translate("FileFormat", "Damaged file!"));
}

DataStorage::PixelFormat rgbFloat()
{
    return DataStorage::PixelFormat(
        DataStorage::ChannelSet(3, DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue),
        DataStorage::ChannelType_float);
}

// The working rows of one window: window row r is plane row r (possibly
// outside the plane), column x is plane column x, left .. right - 1 (the
// plane's extension columns -2, -1, W, W + 1 where the window reaches the
// plane's edges). A stage with m columns of context computes the real
// columns from(m) .. to(m) - 1: all of them up to an edge of the plane,
// else m columns less than the window holds.
struct Window {
    int W = 0, left = 0, right = 0, stride = 0, top = 0, rows = 0;
    std::vector<float> s;                 // own sample
    std::vector<unsigned char> col;       // colour 0..2
    std::vector<float> d[2][3];           // differences per direction
    std::vector<float> g[2];              // gradients per direction
    void resize(int w, int l, int r, int t, int n)
    {
        W = w;
        left = l;
        right = r;
        stride = r - l;
        top = t;
        rows = n;
        const std::size_t size = std::size_t(stride) * std::size_t(n);
        if (s.size() < size) {
            s.resize(size);
            col.resize(size);
            for (auto& dir : d)
                for (auto& v : dir)
                    v.resize(size);
            for (auto& v : g)
                v.resize(size);
        }
    }
    std::size_t at(int x, int r) const { return std::size_t(r - top) * std::size_t(stride) + std::size_t(x - left); }
    bool leftEdge() const { return left == -2; }
    bool rightEdge() const { return right == W + 2; }
    int from(int m) const { return leftEdge() ? 0 : left + m; }
    int to(int m) const { return rightEdge() ? W : right - m; }
};

// How a layout continues the plane: the real column copied into each
// extension column, the real row copied into a row outside the plane.
struct Borders {
    int colFrom[4]; // columns -2, -1, W, W + 1
    int h = 0;
    int column(int x, int w) const
    {
        if (x < 0)
            return colFrom[x + 2];
        if (x >= w)
            return colFrom[2 + x - w];
        return x;
    }
    // Below: H + k is H - 2 + (k mod 2); above: -j is 1 for odd j, 0 for even.
    int row(int r) const
    {
        if (r < 0)
            return (-r) & 1;
        if (r >= h)
            return h - 2 + ((r - h) & 1);
        return r;
    }
};

// Loads window rows [r0, r1) (rows the layout defines) from the mosaic.
// A copied entry takes the colour of the site it copies, or with `ownColour`
// the pattern's colour at its own place.
template <class Colour>
void load(Window& b, const float* mosaic, int w, const Borders& bd, const Colour& colour, int r0, int r1,
          bool ownColour = false)
{
    for (int r = r0; r < r1; ++r) {
        const int sr = bd.row(r);
        for (int x = b.left; x < b.right; ++x) {
            const int sx = bd.column(x, w);
            const std::size_t i = b.at(x, r);
            b.s[i] = mosaic[std::size_t(sr) * std::size_t(w) + std::size_t(sx)];
            b.col[i] = std::min<unsigned char>(ownColour ? colour(unsigned(x), unsigned(r)) : colour(unsigned(sx), unsigned(sr)), 2);
        }
    }
}

// Copies the real columns into the extension columns of rows [r0, r1).
void refresh(Window& b, const Borders& bd, int r0, int r1)
{
    const int w = b.W;
    const int xs[4] = {-2, -1, w, w + 1};
    for (int r = r0; r < r1; ++r)
        for (int k = 0; k < 4; ++k) {
            if (k < 2 ? !b.leftEdge() : !b.rightEdge())
                continue;
            const std::size_t to = b.at(xs[k], r), from = b.at(bd.colFrom[k], r);
            for (auto& dir : b.d)
                for (auto& v : dir)
                    v[to] = v[from];
        }
}

// The common frame of the three demosaics: a flat copy of the mosaic, the
// pieces of tile rows per worker, windows, progress and the write-back.
// band(window, mosaic, x0, x1, y0, y1, out) fills out (RGB float,
// (y1 - y0) rows of x1 - x0).
template <class Colour, class Band>
void runDemosaic(PixelPlane& plane, const Colour& colour, int context, DataStorage::ProgressData* progress,
                 Band&& band)
{
    const int w = plane.width(), h = plane.height();
    const DataStorage::PixelFormat format = rgbFloat();
    std::vector<float> mosaic(std::size_t(w) * std::size_t(h));
    forBands(h, nullptr, [&](int y0, int y1) {
        std::vector<float> rgb(std::size_t(w) * std::size_t(y1 - y0) * 3);
        DataStorage::getData(plane, IRect(0, y0, w, y1), rgb.data(), unsigned(w * 3 * sizeof(float)), format);
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < w; ++x) {
                const std::size_t i = std::size_t(y - y0) * std::size_t(w) + std::size_t(x);
                mosaic[std::size_t(y) * std::size_t(w) + std::size_t(x)] =
                    rgb[i * 3 + std::min<unsigned char>(colour(unsigned(x), unsigned(y)), 2)];
            }
    });
    ProgressHelper helper(progress, h);
    const int tileRows = (h + kBand - 1) / kBand;
    const int pieces = std::max(1, std::min(tileRows, ThreadPool::instance().workerCount()));
    parallelForPieces(tileRows, pieces, [&](int firstTileRow, int lastTileRow) {
        Window b;
        std::vector<float> out;
        for (int y0 = firstTileRow * kBand; y0 < std::min(h, lastTileRow * kBand); y0 += kRows) {
            const int y1 = std::min(h, y0 + kRows);
            // Windows across the row small enough to stay in the cache; the
            // last one at least a tile wide, so that the right edge's copies
            // come from columns it computes.
            for (int x0 = 0, x1; x0 < w; x0 = x1) {
                x1 = x0 + kCols + kBand > w ? w : x0 + kCols;
                b.resize(w, std::max(-2, x0 - kContext), std::min(w + 2, x1 + kContext), y0 - context,
                         (y1 - y0) + 2 * context);
                out.resize(std::size_t(x1 - x0) * std::size_t(y1 - y0) * 3);
                band(b, mosaic.data(), x0, x1, y0, y1, out.data());
                DataStorage::setData(plane, IRect(x0, y0, x1, y1), out.data(), unsigned((x1 - x0) * 3 * sizeof(float)),
                                     format);
            }
            for (int y = y0; y < y1; ++y)
                helper.NextStep();
        }
    });
}

inline float absSum(const std::vector<float> (&d)[3], std::size_t a, std::size_t b)
{
    return std::fabs(d[0][a] - d[0][b]) + std::fabs(d[1][a] - d[1][b]) + std::fabs(d[2][a] - d[2][b]);
}

// ---------------------------------------------------------------- diagonal

void diagonalBand(Window& b, const float* mosaic, const Borders& bd, const SensorColor2& colour, bool greenEven,
                  int x0, int x1, int y0, int y1, float* out)
{
    const int w = b.W, h = bd.h;
    const int top = b.top, bottom = b.top + b.rows;
    // Rows above the plane do not exist here: the top rows have rules of
    // their own, and the gradients of row 0 and of the row above are 0.
    const int first = std::max(top, 0);
    // Red and blue are taken from the pattern at every place (which for an
    // odd width is not the colour of the column an extension copies).
    load(b, mosaic, w, bd, colour, first, bottom, true);
    auto isGreen = [&](int x) { return ((x & 1) == 0) == greenEven; };
    // Diagonal neighbours: p = x mod 2 puts the odd columns half a row lower.
    auto UL = [&](int x, int q) { return b.at(x - 1, q - 1 + (x & 1)); };
    auto UR = [&](int x, int q) { return b.at(x + 1, q - 1 + (x & 1)); };
    auto LL = [&](int x, int q) { return b.at(x - 1, q + (x & 1)); };
    auto LR = [&](int x, int q) { return b.at(x + 1, q + (x & 1)); };
    std::vector<float>(&df)[3] = b.d[0];
    std::vector<float>(&dr)[3] = b.d[1];
    auto lo = [&](int n) { return top < 0 ? 0 : top + n; };

    // Step 2: green at red and blue sites along each diagonal.
    for (int q = lo(1); q < bottom - 1; ++q) {
        for (int x = b.from(2); x < b.to(2); ++x) {
            if (isGreen(x))
                continue;
            const std::size_t i = b.at(x, q);
            const float s = b.s[i];
            for (auto* dir : {&df, &dr})
                for (auto& v : *dir)
                    v[i] = 0.0f;
            if (q == 0 && (x & 1) == 0) { // upper neighbours missing
                const float g = s - (b.s[LL(x, q)] + b.s[LR(x, q)]) * 0.5f;
                df[1][i] = g;
                dr[1][i] = g;
            } else {
                df[1][i] = s - (b.s[UL(x, q)] + b.s[LR(x, q)]) * 0.5f;
                dr[1][i] = s - (b.s[UR(x, q)] + b.s[LL(x, q)]) * 0.5f;
            }
        }
        refresh(b, bd, q, q + 1);
    }
    // Step 3: red and blue at green sites from both pairs.
    for (int q = lo(2); q < bottom - 2; ++q) {
        for (int x = b.from(4); x < b.to(4); ++x) {
            if (!isGreen(x))
                continue;
            const std::size_t i = b.at(x, q);
            const bool even = (x & 1) == 0;
            const int cf = b.col[even ? LR(x, q) : UL(x, q)];
            const int cr = b.col[even ? LL(x, q) : UR(x, q)];
            for (auto* dir : {&df, &dr}) {
                std::vector<float>(&d)[3] = *dir;
                float vf, vr;
                if (q == 0 && even) { // upper neighbours missing
                    vf = -d[1][LR(x, q)];
                    vr = -d[1][LL(x, q)];
                } else {
                    vf = -(d[1][UL(x, q)] + d[1][LR(x, q)]) * 0.5f;
                    vr = -(d[1][UR(x, q)] + d[1][LL(x, q)]) * 0.5f;
                }
                d[0][i] = d[1][i] = d[2][i] = 0.0f;
                d[cf][i] = vf;
                d[cr][i] = vr;
                d[1][i] = 0.0f;
            }
        }
        refresh(b, bd, q, q + 1);
    }
    // Step 4: the third colour at red and blue sites.
    for (int q = lo(3); q < bottom - 3; ++q) {
        for (int x = b.from(6); x < b.to(6); ++x) {
            if (isGreen(x))
                continue;
            const std::size_t i = b.at(x, q);
            const int k = b.col[i], k2 = b.col[b.at(x + 2, q)];
            for (int f = 0; f < 2; ++f) {
                std::vector<float>(&d)[3] = b.d[f];
                std::size_t p1, p2;
                if (q == 0 && (x & 1) == 0) {
                    p1 = LL(x, q);
                    p2 = LR(x, q);
                } else if (f == 0) {
                    p1 = UL(x, q);
                    p2 = LR(x, q);
                } else {
                    p1 = UR(x, q);
                    p2 = LL(x, q);
                }
                const float v = ((d[k2][p1] - d[k][p1]) + (d[k2][p2] - d[k][p2])) * 0.5f;
                d[k][i] = 0.0f;
                d[k2][i] = v;
            }
        }
        refresh(b, bd, q, q + 1);
    }
    // Step 5: gradients along each diagonal (0 on row 0 and above).
    for (int q = std::max(top, -1); q < bottom - 4; ++q) {
        if (q < lo(4) || q <= 0) {
            for (int x = b.left; x < b.right; ++x)
                b.g[0][b.at(x, q)] = b.g[1][b.at(x, q)] = 0.0f;
            continue;
        }
        if (b.leftEdge())
            b.g[0][b.at(-2, q)] = b.g[1][b.at(-2, q)] = 0.0f;
        if (b.rightEdge())
            b.g[0][b.at(w + 1, q)] = b.g[1][b.at(w + 1, q)] = 0.0f;
        for (int x = b.leftEdge() ? -1 : b.left + 8; x < (b.rightEdge() ? w + 1 : b.right - 8); ++x) {
            const std::size_t i = b.at(x, q);
            b.g[0][i] = absSum(df, LR(x, q), UL(x, q));
            b.g[1][i] = absSum(dr, LL(x, q), UR(x, q));
        }
    }
    // Step 6: the smoother diagonal over nine sites (ties falling).
    for (int q = y0; q < y1; ++q)
        for (int x = x0; x < x1; ++x) {
            const std::size_t n[9] = {b.at(x, q),     UL(x, q),         UR(x, q),
                                      LL(x, q),       LR(x, q),         b.at(x - 2, q),
                                      b.at(x + 2, q), b.at(x, q - 1),   b.at(x, q + 1)};
            float sf = 0, sr = 0;
            for (std::size_t j : n) {
                sf += b.g[0][j];
                sr += b.g[1][j];
            }
            const std::size_t i = n[0];
            const std::vector<float>(&d)[3] = sf <= sr ? df : dr;
            const float s = b.s[i];
            float* o = out + (std::size_t(q - y0) * std::size_t(x1 - x0) + std::size_t(x - x0)) * 3;
            for (int c = 0; c < 3; ++c)
                o[c] = std::max(0.0f, s - d[c][i]);
        }
    (void)h;
}

// -------------------------------------------------------------------- EXR

void exrBand(Window& b, const float* mosaic, const Borders& bd, const SensorColorEXR& colour, int x0, int x1, int y0, int y1,
             float* out)
{
    const int w = b.W;
    const int top = b.top, bottom = b.top + b.rows;
    load(b, mosaic, w, bd, colour, top, bottom);
    auto G = [&](std::size_t i) { return b.col[i] == 1; };
    // Step 2: green at red and blue sites; greens start at (0, 0, 0).
    for (int q = top + 1; q < bottom - 1; ++q) {
        for (int x = b.from(2); x < b.to(2); ++x) {
            const std::size_t i = b.at(x, q);
            for (auto& dir : b.d)
                for (auto& v : dir)
                    v[i] = 0.0f;
            if (G(i))
                continue;
            const float s = b.s[i];
            b.d[0][1][i] = s - (b.s[b.at(x - 2, q)] + b.s[b.at(x + 2, q)]) * 0.5f;
            b.d[1][1][i] = s - (b.s[b.at(x, q - 1)] + b.s[b.at(x, q + 1)]) * 0.5f;
        }
        refresh(b, bd, q, q + 1);
    }
    // Step 3: red and blue at green sites from both pairs.
    for (int q = top + 2; q < bottom - 2; ++q) {
        for (int x = b.from(4); x < b.to(4); ++x) {
            const std::size_t i = b.at(x, q);
            if (!G(i))
                continue;
            const int c = b.col[b.at(x + 2, q)], c2 = 2 - c;
            for (auto& d : b.d) {
                d[c][i] = -(d[1][b.at(x + 2, q)] + d[1][b.at(x - 2, q)]) * 0.5f;
                d[c2][i] = -(d[1][b.at(x, q + 1)] + d[1][b.at(x, q - 1)]) * 0.5f;
                d[1][i] = 0.0f;
            }
        }
        refresh(b, bd, q, q + 1);
    }
    // Step 4: the opposite colour at red and blue sites.
    for (int q = top + 3; q < bottom - 3; ++q) {
        for (int x = b.from(6); x < b.to(6); ++x) {
            const std::size_t i = b.at(x, q);
            if (G(i))
                continue;
            const int k = b.col[i], k2 = 2 - k;
            for (int f = 0; f < 2; ++f) {
                std::vector<float>(&d)[3] = b.d[f];
                const std::size_t p1 = f == 0 ? b.at(x - 2, q) : b.at(x, q - 1);
                const std::size_t p2 = f == 0 ? b.at(x + 2, q) : b.at(x, q + 1);
                const float v = ((d[k2][p1] - d[k][p1]) + (d[k2][p2] - d[k][p2])) * 0.5f;
                d[k][i] = 0.0f;
                d[k2][i] = v;
            }
        }
        refresh(b, bd, q, q + 1);
    }
    // Step 5: gradients of the real columns (extension entries 0).
    for (int q = top + 4; q < bottom - 4; ++q) {
        for (int x : {-2, -1, w, w + 1})
            if (x < 0 ? b.leftEdge() : b.rightEdge())
                b.g[0][b.at(x, q)] = b.g[1][b.at(x, q)] = 0.0f;
        for (int x = b.from(8); x < b.to(8); ++x) {
            const std::size_t i = b.at(x, q);
            b.g[0][i] = absSum(b.d[0], b.at(x + 2, q), b.at(x - 2, q));
            b.g[1][i] = absSum(b.d[1], b.at(x, q + 1), b.at(x, q - 1));
        }
    }
    // Step 6: the smoother direction over nine sites (ties horizontal).
    for (int q = y0; q < y1; ++q)
        for (int x = x0; x < x1; ++x) {
            const int qd = (x & 1) ? q + 1 : q - 1;
            const std::size_t n[9] = {b.at(x, q),      b.at(x - 1, q),  b.at(x + 1, q),
                                      b.at(x - 2, q),  b.at(x + 2, q),  b.at(x, q - 1),
                                      b.at(x, q + 1),  b.at(x - 1, qd), b.at(x + 1, qd)};
            float sh = 0, sv = 0;
            for (std::size_t j : n) {
                sh += b.g[0][j];
                sv += b.g[1][j];
            }
            const std::size_t i = n[0];
            const std::vector<float>(&d)[3] = sh <= sv ? b.d[0] : b.d[1];
            const float s = b.s[i];
            float* o = out + (std::size_t(q - y0) * std::size_t(x1 - x0) + std::size_t(x - x0)) * 3;
            for (int c = 0; c < 3; ++c)
                o[c] = std::max(0.0f, s - d[c][i]);
        }
}

// ------------------------------------------------------------ six by six

// What the pattern says of each of its 36 cells: for a green cell of a
// 2 x 2 block the unit steps to its horizontal and vertical non-green
// neighbours.
struct Cell6 {
    bool block = false;
    int ah = 0, av = 0; // column step to the horizontal neighbour, row step to the vertical one
};

// Checks the pattern's requirements (every red or blue cell with a green
// neighbour in its row and in its column; every green cell between two
// like non-green neighbours both ways, or in a 2 x 2 block of greens) and
// derives the block positions. False when they do not hold.
bool analyse6x6(const QByteArray& pattern, Cell6 (&cells)[36])
{
    auto col = [&](int r, int c) {
        return std::min<unsigned char>(static_cast<unsigned char>(pattern[((r + 6) % 6) * 6 + (c + 6) % 6]), 2);
    };
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c) {
            const bool L = col(r, c - 1) == 1, R = col(r, c + 1) == 1, U = col(r - 1, c) == 1, D = col(r + 1, c) == 1;
            Cell6& cell = cells[r * 6 + c];
            if (col(r, c) != 1) {
                if (!(L || R) || !(U || D))
                    return false;
                continue;
            }
            if (!L && !R && col(r, c - 1) == col(r, c + 1)) {
                if (U || D || col(r - 1, c) != col(r + 1, c))
                    return false;
                continue;
            }
            if (L == R || U == D)
                return false;
            const int ah = L ? 1 : -1, av = U ? 1 : -1; // towards the non-green neighbours
            if (col(r + av * -1, c + ah * -1) != 1) // the fourth green of the block
                return false;
            cell.block = true;
            cell.ah = ah;
            cell.av = av;
        }
    return true;
}

void sixBand(Window& b, const float* mosaic, const Borders& bd, const SensorColor6x6& colour, int x0, int x1, int y0, int y1,
             float* out)
{
    const int w = b.W;
    const int top = b.top, bottom = b.top + b.rows;
    load(b, mosaic, w, bd, colour, top, bottom);
    auto G = [&](std::size_t i) { return b.col[i] == 1; };
    auto v = [&](int x, int r) { return b.s[b.at(x, r)]; };
    // Steps 2 and 3: green differences at red and blue sites.
    for (int r = top + 2; r < bottom - 2; ++r) {
        for (int x = b.from(2); x < b.to(2); ++x) {
            const std::size_t i = b.at(x, r);
            for (auto& dir : b.d)
                for (auto& e : dir)
                    e[i] = 0.0f;
            if (G(i))
                continue;
            const float s = b.s[i];
            const bool L = G(b.at(x - 1, r)), R = G(b.at(x + 1, r));
            const bool U = G(b.at(x, r - 1)), D = G(b.at(x, r + 1));
            if (L == R)
                b.d[0][1][i] = s - (v(x - 1, r) + v(x + 1, r)) * 0.5f;
            else if (L)
                b.d[0][1][i] = s - (2.0f * v(x - 1, r) + v(x + 2, r)) / 3.0f;
            else
                b.d[0][1][i] = s - (v(x - 2, r) + 2.0f * v(x + 1, r)) / 3.0f;
            if (U == D)
                b.d[1][1][i] = s - (v(x, r - 1) + v(x, r + 1)) * 0.5f;
            else if (U)
                b.d[1][1][i] = s - (2.0f * v(x, r - 1) + v(x, r + 2)) / 3.0f;
            else
                b.d[1][1][i] = s - (v(x, r - 2) + 2.0f * v(x, r + 1)) / 3.0f;
        }
        refresh(b, bd, r, r + 1);
    }
    // Steps 4 and 5: red and blue at green sites.
    for (int r = top + 4; r < bottom - 4; ++r) {
        for (int x = b.from(4); x < b.to(4); ++x) {
            const std::size_t i = b.at(x, r);
            if (!G(i))
                continue;
            const float s = b.s[i];
            const std::size_t l = b.at(x - 1, r), rt = b.at(x + 1, r), u = b.at(x, r - 1), dn = b.at(x, r + 1);
            if (!G(l) && !G(rt) && b.col[l] == b.col[rt]) {
                const int cH = b.col[l], cV = b.col[u];
                std::vector<float>(&dh)[3] = b.d[0];
                std::vector<float>(&dv)[3] = b.d[1];
                dh[cH][i] = s - (b.s[l] + b.s[rt]) * 0.5f;
                dh[cV][i] = -(dh[1][u] + dh[1][dn]) * 0.5f;
                dv[cV][i] = s - (b.s[u] + b.s[dn]) * 0.5f;
                dv[cH][i] = -(dv[1][l] + dv[1][rt]) * 0.5f;
                continue;
            }
            // A green of a 2 x 2 block: which corner it is.
            const bool L = G(l), R = G(rt), U = G(u), D = G(dn);
            int ah, av; // steps towards the non-green neighbours
            if (!L && !U) {
                ah = -1;
                av = -1;
            } else if (!R && !U) {
                ah = 1;
                av = -1;
            } else if (!L && !D) {
                ah = -1;
                av = 1;
            } else {
                ah = 1;
                av = 1;
            }
            // (row, column) steps a and b: the neighbour at a, the other at b.
            const int steps[2][2][2] = {{{0, ah}, {av, 0}}, {{av, 0}, {0, ah}}};
            for (const auto& st : steps) {
                const int ar = st[0][0], ac = st[0][1], br = st[1][0], bc = st[1][1];
                const int target = b.col[b.at(x + ac, r + ar)];
                for (auto& d : b.d) {
                    float sum = 0.5f * d[1][b.at(x + ac, r + ar)];
                    sum += 0.25f * d[1][b.at(x + bc - ac, r + br - ar)];
                    sum += 0.125f * d[1][b.at(x - bc - 2 * ac, r - br - 2 * ar)];
                    sum += 0.0625f * d[1][b.at(x - 2 * bc, r - 2 * br)];
                    d[target][i] = float(double(-sum) * 1.067);
                }
            }
        }
        refresh(b, bd, r, r + 1);
    }
    // Step 6: the opposite colour at red and blue sites.
    for (int r = top + 5; r < bottom - 5; ++r) {
        for (int x = b.from(6); x < b.to(6); ++x) {
            const std::size_t i = b.at(x, r);
            if (G(i))
                continue;
            const int k = b.col[i], k2 = 2 - k;
            for (int f = 0; f < 2; ++f) {
                std::vector<float>(&d)[3] = b.d[f];
                auto term = [&](int dx, int dy) {
                    const std::size_t p = b.at(x + dx, r + dy);
                    return d[k2][p] - d[k][p];
                };
                float value;
                if (f == 0) {
                    if (b.col[b.at(x - 1, r)] == b.col[b.at(x + 1, r)])
                        value = (term(-1, 0) + term(1, 0)) * 0.5f;
                    else if (G(b.at(x - 1, r)))
                        value = 0.5f * term(-1, 0) + 0.25f * (term(1, -1) + term(1, 1));
                    else
                        value = 0.5f * term(1, 0) + 0.25f * (term(-1, -1) + term(-1, 1));
                } else {
                    if (b.col[b.at(x, r - 1)] == b.col[b.at(x, r + 1)])
                        value = (term(0, -1) + term(0, 1)) * 0.5f;
                    else if (G(b.at(x, r - 1)))
                        value = 0.5f * term(0, -1) + 0.25f * (term(-1, 1) + term(1, 1));
                    else
                        value = 0.5f * term(0, 1) + 0.25f * (term(-1, -1) + term(1, -1));
                }
                d[k][i] = 0.0f;
                d[k2][i] = value;
            }
        }
        refresh(b, bd, r, r + 1);
    }
    // Step 7: RGB estimates, computed where they are read.
    auto estimate = [&](int f, std::size_t i, float (&e)[3]) {
        const float s = b.s[i];
        const std::vector<float>(&d)[3] = b.d[f];
        if (G(i)) {
            e[0] = std::max(0.0f, s - d[0][i]);
            e[1] = s;
            e[2] = std::max(0.0f, s - d[2][i]);
        } else {
            const int k = b.col[i], k2 = 2 - k;
            e[k] = s;
            e[1] = s - d[1][i];
            e[k2] = s - d[k2][i];
        }
    };
    // Step 8: gradients of the estimates (extension copied like the rest).
    const int xs[4] = {-2, -1, w, w + 1};
    for (int r = top + 6; r < bottom - 6; ++r) {
        for (int x = b.from(8); x < b.to(8); ++x) {
            float a[3], c[3];
            estimate(0, b.at(x + 1, r), a);
            estimate(0, b.at(x - 1, r), c);
            b.g[0][b.at(x, r)] = std::fabs(a[0] - c[0]) + std::fabs(a[1] - c[1]) + std::fabs(a[2] - c[2]);
            estimate(1, b.at(x, r + 1), a);
            estimate(1, b.at(x, r - 1), c);
            b.g[1][b.at(x, r)] = std::fabs(a[0] - c[0]) + std::fabs(a[1] - c[1]) + std::fabs(a[2] - c[2]);
        }
        for (int k = 0; k < 4; ++k)
            if (k < 2 ? b.leftEdge() : b.rightEdge())
                for (auto& g : b.g)
                    g[b.at(xs[k], r)] = g[b.at(bd.colFrom[k], r)];
    }
    // Step 9: the direction whose estimates vary less over 3 x 3 (ties horizontal).
    for (int r = y0; r < y1; ++r)
        for (int x = x0; x < x1; ++x) {
            float sh = 0, sv = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    sh += b.g[0][b.at(x + dx, r + dy)];
                    sv += b.g[1][b.at(x + dx, r + dy)];
                }
            float e[3];
            estimate(sv < sh ? 1 : 0, b.at(x, r), e);
            float* o = out + (std::size_t(r - y0) * std::size_t(x1 - x0) + std::size_t(x - x0)) * 3;
            o[0] = e[0];
            o[1] = e[1];
            o[2] = e[2];
        }
}

} // namespace

void CameraSensor::FujiDeMosaic(PixelPlane& plane, const QByteArray& pattern, DataStorage::ProgressData* progress)
{
    const int w = plane.width(), h = plane.height();
    if (h < 6 || w < 4)
        return;
    if (pattern.size() < 16)
        throw damaged();
    const SensorColor2 colour(pattern);
    const bool greenEven = pattern[0] == 1;
    Borders bd = greenEven ? Borders{{0, 3, w - 2, w - 3}, h} : Borders{{2, 1, w - 4, w - 1}, h};
    runDemosaic(plane, colour, 5, progress, [&](Window& b, const float* mosaic, int x0, int x1, int y0, int y1, float* out) {
        diagonalBand(b, mosaic, bd, colour, greenEven, x0, x1, y0, y1, out);
    });
}

void CameraSensor::FujiDeMosaicEXR(PixelPlane& plane, const QByteArray& pattern, DataStorage::ProgressData* progress)
{
    const int w = plane.width(), h = plane.height();
    if (h < 6 || w < 4)
        return;
    if (pattern.size() < 16)
        throw damaged();
    const SensorColorEXR colour(pattern);
    const Borders bd{{2, 3, w - 4, w - 3}, h};
    runDemosaic(plane, colour, 5, progress, [&](Window& b, const float* mosaic, int x0, int x1, int y0, int y1, float* out) {
        exrBand(b, mosaic, bd, colour, x0, x1, y0, y1, out);
    });
}

void CameraSensor::FujiDeMosaic6x6(PixelPlane& plane, const QByteArray& pattern, DataStorage::ProgressData* progress)
{
    const int w = plane.width(), h = plane.height();
    if (h < 8 || w < 6)
        return;
    Cell6 cells[36];
    if (pattern.size() < 36 || !analyse6x6(pattern, cells))
        throw damaged();
    const SensorColor6x6 colour(pattern);
    const Borders bd{{4, 5, w - 6, w - 5}, h};
    runDemosaic(plane, colour, 7, progress, [&](Window& b, const float* mosaic, int x0, int x1, int y0, int y1, float* out) {
        sixBand(b, mosaic, bd, colour, x0, x1, y0, y1, out);
    });
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
