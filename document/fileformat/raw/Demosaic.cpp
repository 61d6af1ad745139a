// Bayer demosaicing by weighted colour differences along the smoother of
// the two directions (horizontal or vertical, chosen per pixel from the
// 3 x 3 sums of the colour-difference gradients).
//
// The plane is processed in bands of 64 rows on all cores (pieces of whole
// tile rows, one per worker), each band in runs of about 256 columns. Each
// run reads its part with eight rows and columns of context on each side,
// runs the seven steps over that window and hands its own rows on (to the
// plane's channels, or to a caller's band callee). Every step needs one
// more sample of context than the one before, so the window's eight
// samples cover the seventh. A plain Bayer pattern runs the steps row by
// row on each colour's columns (demosaicBayer); any other pattern site by
// site (demosaicWindow), with the same arithmetic.
//
// Borders. Outside the plane a neighbour is the site two columns or rows
// further in, which has the same filter colour (column -1 is column 1, -2
// is 0, w is w - 2, w + 1 is w - 1, and likewise for rows, repeatedly).
// The raw samples are continued so before the first step, and the steps
// run over the continued rows above and below the plane. Across the
// columns the outside sites are not computed but copied: after each of
// steps 1 to 4 the colour-difference fields and the gradients of column
// -1 (w) are those of column 1 (w - 2), and after each of steps 5 and 6
// the two outside columns of the picture are those two columns further in,
// so a later step sees the estimated values of the mirror sites (after
// step 7 nothing reads them). Above the plane, rows -1 and -2 of the
// picture are copies of rows 1 and 0 after steps 5 and 6; below it the
// continued rows pass steps 1 to 6 like plane rows. bordersAfter applies
// the copies to a window that reaches an edge.

#include "document/fileformat/raw/CameraSensor.h"
#include "document/fileformat/raw/RowBands.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>

namespace Nuvel {
namespace Document {
namespace FileFormat {

using namespace RawDetail;
using DataStorage::PixelPlane;

namespace {

constexpr int E = 8; // context on each side of a band

inline float weight(float a, float b)
{
    return 1.0f / float((double(std::fabs(a)) + double(std::fabs(b))) * 255.0 * 0.5 + 1.0);
}

// Same-colour continuation of an index outside 0..n-1.
inline int mirror(int i, int n)
{
    if (i < 0)
        return i & 1;
    if (i >= n)
        return n - 2 + ((i - n) & 1);
    return i;
}

// The working rows of one band, reused for the next band of the same piece
// (every value a band reads is written by that band first).
struct Window {
    int W = 0, H = 0; // extended size
    std::vector<unsigned char> code;
    std::vector<float> p[3];          // the pixel being built (planes 0..2)
    std::vector<float> dh[3], dv[3];  // colour-difference fields
    std::vector<float> gh, gv;        // gradients
    std::vector<unsigned char> vertical;
    void resize(int w, int h)
    {
        W = w;
        H = h;
        const std::size_t n = std::size_t(w) * std::size_t(h);
        if (code.size() < n) {
            code.resize(n);
            gh.resize(n);
            gv.resize(n);
            vertical.resize(n);
            for (int k = 0; k < 3; ++k) {
                p[k].resize(n);
                dh[k].resize(n);
                dv[k].resize(n);
            }
        }
    }
    std::size_t at(int x, int y) const { return std::size_t(y) * std::size_t(W) + std::size_t(x); }
};

// Where a window meets the plane's edges: the window index of plane column
// 0, of plane column w - 1 and of plane row 0, or -1 when that edge lies
// outside the window.
struct Edges {
    int left = -1, right = -1, top = -1;
};

// The copies of the border rule (see the top of the file) after step
// `step` (1 to 6; 4 is the gradients, before their sums).
void bordersAfter(Window& b, const Edges& e, int step)
{
    const int W = b.W, H = b.H;
    auto columns = [&](std::vector<float>& f, int reach) {
        for (int y = 0; y < H; ++y) {
            float* row = f.data() + b.at(0, y);
            for (int d = 1; d <= reach; ++d) {
                if (e.left >= 0)
                    row[e.left - d] = row[e.left + 2 - d];
                if (e.right >= 0)
                    row[e.right + d] = row[e.right + d - 2];
            }
        }
    };
    if (step <= 3) {
        for (int k = 0; k < 3; ++k) {
            columns(b.dh[k], 1);
            columns(b.dv[k], 1);
        }
        return;
    }
    if (step == 4) {
        columns(b.gh, 1);
        columns(b.gv, 1);
        return;
    }
    for (int k = 0; k < 3; ++k)
        columns(b.p[k], 2);
    if (e.top >= 0 && step <= 6)
        for (int k = 0; k < 3; ++k)
            for (int d = 1; d <= 2; ++d)
                std::copy_n(b.p[k].data() + b.at(0, e.top + 2 - d), W, b.p[k].data() + b.at(0, e.top - d));
}

void demosaicWindow(Window& b, const Edges& e)
{
    const int W = b.W, H = b.H;
    auto C = [&](int x, int y) { const std::size_t i = b.at(x, y); return b.p[b.code[i]][i]; };
    // 1. green differences at red and blue sites
    for (int y = 1; y < H - 1; ++y)
        for (int x = 1; x < W - 1; ++x) {
            const std::size_t i = b.at(x, y);
            if (b.code[i] == 1)
                continue;
            const float c = C(x, y);
            b.dh[1][i] = c - (C(x - 1, y) + C(x + 1, y)) / 2;
            b.dv[1][i] = c - (C(x, y - 1) + C(x, y + 1)) / 2;
        }
    bordersAfter(b, e, 1);
    // 2. differences at green sites from the neighbours' green differences
    for (int y = 2; y < H - 2; ++y)
        for (int x = 2; x < W - 2; ++x) {
            const std::size_t i = b.at(x, y);
            if (b.code[i] != 1)
                continue;
            const int ch = b.code[b.at(x + 1, y)], cv = 2 - ch;
            for (std::vector<float>* f : {b.dh, b.dv}) {
                f[ch][i] = -(f[1][b.at(x - 1, y)] + f[1][b.at(x + 1, y)]) / 2;
                f[cv][i] = -(f[1][b.at(x, y - 1)] + f[1][b.at(x, y + 1)]) / 2;
            }
        }
    bordersAfter(b, e, 2);
    // 3. the opposite colour at red and blue sites along each field's direction
    for (int y = 3; y < H - 3; ++y)
        for (int x = 3; x < W - 3; ++x) {
            const std::size_t i = b.at(x, y);
            const int c = b.code[i];
            if (c == 1)
                continue;
            const int o = 2 - c;
            b.dh[c][i] = 0;
            b.dv[c][i] = 0;
            const std::size_t r = b.at(x + 1, y), l = b.at(x - 1, y), d = b.at(x, y + 1), u = b.at(x, y - 1);
            b.dh[o][i] = ((b.dh[o][r] - b.dh[c][r]) + (b.dh[o][l] - b.dh[c][l])) / 2;
            b.dv[o][i] = ((b.dv[o][d] - b.dv[c][d]) + (b.dv[o][u] - b.dv[c][u])) / 2;
        }
    bordersAfter(b, e, 3);
    // 4. gradients and the direction from their 3 x 3 sums (ties vertical)
    for (int y = 4; y < H - 4; ++y)
        for (int x = 4; x < W - 4; ++x) {
            const std::size_t i = b.at(x, y);
            float h = 0, v = 0;
            for (int k = 0; k < 3; ++k) {
                h += std::fabs(b.dh[k][b.at(x + 1, y)] - b.dh[k][b.at(x - 1, y)]);
                v += std::fabs(b.dv[k][b.at(x, y + 1)] - b.dv[k][b.at(x, y - 1)]);
            }
            b.gh[i] = h;
            b.gv[i] = v;
        }
    bordersAfter(b, e, 4);
    for (int y = 5; y < H - 5; ++y)
        for (int x = 5; x < W - 5; ++x) {
            float sh = 0, sv = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                float rh = 0, rv = 0;
                for (int dx = -1; dx <= 1; ++dx) {
                    rh += b.gh[b.at(x + dx, y + dy)];
                    rv += b.gv[b.at(x + dx, y + dy)];
                }
                sh += rh;
                sv += rv;
            }
            b.vertical[b.at(x, y)] = sv <= sh;
        }
    // 5. green at red and blue sites
    for (int y = 5; y < H - 5; ++y)
        for (int x = 5; x < W - 5; ++x) {
            const std::size_t i = b.at(x, y);
            const int c = b.code[i];
            if (c == 1)
                continue;
            const float own = C(x, y);
            float g;
            if (b.vertical[i]) {
                const float gU = C(x, y - 1), gD = C(x, y + 1), cU2 = C(x, y - 2), cD2 = C(x, y + 2);
                const float wU = weight(cU2 - own, gU - gD), wD = weight(cD2 - own, gU - gD);
                g = own + (wU * (gU - (cU2 + own) / 2) + wD * (gD - (cD2 + own) / 2)) / (wU + wD);
            } else {
                const float gL = C(x - 1, y), gR = C(x + 1, y), cL2 = C(x - 2, y), cR2 = C(x + 2, y);
                const float wL = weight(cL2 - own, gL - gR), wR = weight(cR2 - own, gL - gR);
                g = own + (wR * (gR - (cR2 + own) / 2) + wL * (gL - (cL2 + own) / 2)) / (wL + wR);
            }
            b.p[1][i] = std::max(g, 0.0f);
        }
    bordersAfter(b, e, 5);
    // 6. the opposite colour at red and blue sites from the diagonals
    for (int y = 6; y < H - 6; ++y)
        for (int x = 6; x < W - 6; ++x) {
            const std::size_t i = b.at(x, y);
            const int c = b.code[i];
            if (c == 1)
                continue;
            const int o = 2 - c;
            const float own = C(x, y);
            const std::size_t nw = b.at(x - 1, y - 1), ne = b.at(x + 1, y - 1), sw = b.at(x - 1, y + 1),
                              se = b.at(x + 1, y + 1);
            const float dA = b.p[o][sw] - b.p[o][ne], dM = b.p[o][nw] - b.p[o][se];
            const float wSW = weight(C(x - 2, y + 2) - own, dA), wNE = weight(C(x + 2, y - 2) - own, dA);
            const float wNW = weight(C(x - 2, y - 2) - own, dM), wSE = weight(C(x + 2, y + 2) - own, dM);
            const float v = b.p[1][i] + (wSE * (b.p[o][se] - b.p[1][se]) + wNW * (b.p[o][nw] - b.p[1][nw]) +
                                         wNE * (b.p[o][ne] - b.p[1][ne]) + wSW * (b.p[o][sw] - b.p[1][sw])) /
                                            (wSW + wNE + wNW + wSE);
            b.p[o][i] = std::max(v, 0.0f);
        }
    bordersAfter(b, e, 6);
    // 7. red and blue at green sites along the chosen direction
    for (int y = 7; y < H - 7; ++y)
        for (int x = 7; x < W - 7; ++x) {
            const std::size_t i = b.at(x, y);
            if (b.code[i] != 1)
                continue;
            const float g = b.p[1][i];
            const int ch = b.code[b.at(x + 1, y)], cv = 2 - ch;
            if (b.vertical[i]) {
                const std::size_t up = b.at(x, y - 1), down = b.at(x, y + 1);
                const float d = b.p[cv][up] - b.p[cv][down];
                const float wU = weight(C(x, y - 2) - g, d), wD = weight(C(x, y + 2) - g, d);
                for (int k : {cv, ch}) {
                    const float v = g + (wD * (b.p[k][down] - b.p[1][down]) + wU * (b.p[k][up] - b.p[1][up])) / (wU + wD);
                    b.p[k][i] = std::max(v, 0.0f);
                }
            } else {
                const std::size_t left = b.at(x - 1, y), right = b.at(x + 1, y);
                const float d = b.p[ch][left] - b.p[ch][right];
                const float wR = weight(C(x + 2, y) - g, d), wL = weight(C(x - 2, y) - g, d);
                for (int k : {ch, cv}) {
                    const float v =
                        g + (wL * (b.p[k][left] - b.p[1][left]) + wR * (b.p[k][right] - b.p[1][right])) / (wL + wR);
                    b.p[k][i] = std::max(v, 0.0f);
                }
            }
        }
}


// Whether every row of the pattern alternates green with one other colour,
// green above and below each other colour and the other colour on its
// diagonals (red and blue, as a Bayer pattern lies). Then no step reads a
// value the same step writes, the order of the pixels within a step does
// not matter, and demosaicBayer below gives the same floats as
// demosaicWindow.
bool plainBayer(const SensorColor& colour)
{
    for (unsigned y = 0; y < 8; ++y) {
        const unsigned char a = std::min<unsigned char>(colour(0, y), 2), b = std::min<unsigned char>(colour(1, y), 2);
        const unsigned char c = std::min<unsigned char>(colour(0, y + 1), 2),
                            d = std::min<unsigned char>(colour(1, y + 1), 2);
        if ((a == 1) == (b == 1) || (a == 1) == (c == 1))
            return false;
        if ((a != 1 && d != 2 - a) || (b != 1 && c != 2 - b))
            return false;
    }
    return true;
}

// Step 4 of one row: g[x] = |f0 (x + d) - f0 (x - d)| + |f1 ...| + |f2 ...|
// for x in 4 .. W - 5, d = 1 along the row or the row length across.
void gradientRow(const float* __restrict f0, const float* __restrict f1, const float* __restrict f2,
                 float* __restrict g, std::ptrdiff_t d, int W)
{
    for (int x = 4; x < W - 4; ++x) {
        float v = 0;
        v += std::fabs(f0[x + d] - f0[x - d]);
        v += std::fabs(f1[x + d] - f1[x - d]);
        v += std::fabs(f2[x + d] - f2[x - d]);
        g[x] = v;
    }
}

// out[x] = g[x - 1] + g[x] + g[x + 1] for x in 5 .. W - 6.
void sumOfThree(const float* __restrict g, float* __restrict out, int W)
{
    for (int x = 5; x < W - 5; ++x) {
        float v = 0;
        v += g[x - 1];
        v += g[x];
        v += g[x + 1];
        out[x] = v;
    }
}

// The direction from the sums of three rows of row sums (ties vertical).
void directionRow(const float* __restrict h, const float* __restrict v, std::size_t stride,
                  unsigned char* __restrict vertical, int W)
{
    const float* hu = h - stride;
    const float* hd = h + stride;
    const float* vu = v - stride;
    const float* vd = v + stride;
    for (int x = 5; x < W - 5; ++x) {
        float sh = 0, sv = 0;
        sh += hu[x];
        sv += vu[x];
        sh += h[x];
        sv += v[x];
        sh += hd[x];
        sv += vd[x];
        vertical[x] = sv <= sh;
    }
}

// demosaicWindow for a plain Bayer pattern: the same steps with the same
// arithmetic, each row's two colours looked up once (rc[y][x & 1]) and the
// pixels of one colour taken every second column.
void demosaicBayer(Window& b, const std::vector<std::array<unsigned char, 2>>& rc, const Edges& e)
{
    const int W = b.W, H = b.H;
    float* P[3] = {b.p[0].data(), b.p[1].data(), b.p[2].data()};
    float* DH[3] = {b.dh[0].data(), b.dh[1].data(), b.dh[2].data()};
    float* DV[3] = {b.dv[0].data(), b.dv[1].data(), b.dv[2].data()};
    float* GH = b.gh.data();
    float* GV = b.gv.data();
    unsigned char* V = b.vertical.data();
    const std::size_t sW = std::size_t(W);
    // The first column from `from` on with the parity of the row's other
    // colour (q), and the row's own-colour samples (C(x, y)) by parity.
    auto other = [&](int y) { return rc[std::size_t(y)][0] == 1 ? 1 : 0; };
    auto first = [](int from, int parity) { return from + ((from ^ parity) & 1); };
    auto own = [&](int y, int parity) { return P[rc[std::size_t(y)][std::size_t(parity)]] + std::size_t(y) * sW; };
    // 1. green differences at red and blue sites
    for (int y = 1; y < H - 1; ++y) {
        const int q = other(y);
        const std::size_t row = std::size_t(y) * sW;
        const float* c = own(y, q);
        const float* side = own(y, 1 - q);
        const float* up = own(y - 1, q);
        const float* down = own(y + 1, q);
        float* dh = DH[1] + row;
        float* dv = DV[1] + row;
        for (int x = first(1, q); x < W - 1; x += 2) {
            const float v = c[x];
            dh[x] = v - (side[x - 1] + side[x + 1]) / 2;
            dv[x] = v - (up[x] + down[x]) / 2;
        }
    }
    bordersAfter(b, e, 1);
    // 2. differences at green sites from the neighbours' green differences
    for (int y = 2; y < H - 2; ++y) {
        const int q = other(y);
        const int ch = rc[std::size_t(y)][std::size_t(q)], cv = 2 - ch;
        const std::size_t row = std::size_t(y) * sW;
        for (float** f : {DH, DV}) {
            const float* g = f[1] + row;
            float* h = f[ch] + row;
            float* v = f[cv] + row;
            for (int x = first(2, 1 - q); x < W - 2; x += 2) {
                h[x] = -(g[x - 1] + g[x + 1]) / 2;
                v[x] = -(g[std::ptrdiff_t(x) - std::ptrdiff_t(sW)] + g[std::size_t(x) + sW]) / 2;
            }
        }
    }
    bordersAfter(b, e, 2);
    // 3. the opposite colour at red and blue sites along each field's direction
    for (int y = 3; y < H - 3; ++y) {
        const int q = other(y);
        const int c = rc[std::size_t(y)][std::size_t(q)], o = 2 - c;
        const std::size_t row = std::size_t(y) * sW;
        float* hc = DH[c] + row;
        float* ho = DH[o] + row;
        float* vc = DV[c] + row;
        float* vo = DV[o] + row;
        const std::ptrdiff_t s = std::ptrdiff_t(sW);
        for (int x = first(3, q); x < W - 3; x += 2) {
            hc[x] = 0;
            vc[x] = 0;
            ho[x] = ((ho[x + 1] - hc[x + 1]) + (ho[x - 1] - hc[x - 1])) / 2;
            vo[x] = ((vo[x + s] - vc[x + s]) + (vo[x - s] - vc[x - s])) / 2;
        }
    }
    bordersAfter(b, e, 3);
    // 4. gradients and the direction from their 3 x 3 sums (ties vertical),
    // the sums of three along each row first (into dh[0] and dv[0], which
    // no later step reads), then of three rows of those: the same additions
    // in the same order (a sum starting at 0 adds its first term exactly).
    for (int y = 4; y < H - 4; ++y) {
        const std::size_t row = std::size_t(y) * sW;
        gradientRow(DH[0] + row, DH[1] + row, DH[2] + row, GH + row, 1, W);
        gradientRow(DV[0] + row, DV[1] + row, DV[2] + row, GV + row, std::ptrdiff_t(sW), W);
    }
    bordersAfter(b, e, 4);
    for (int y = 4; y < H - 4; ++y) {
        const std::size_t row = std::size_t(y) * sW;
        sumOfThree(GH + row, DH[0] + row, W);
        sumOfThree(GV + row, DV[0] + row, W);
    }
    for (int y = 5; y < H - 5; ++y) {
        const std::size_t row = std::size_t(y) * sW;
        directionRow(DH[0] + row, DV[0] + row, sW, V + row, W);
    }
    // 5. green at red and blue sites
    for (int y = 5; y < H - 5; ++y) {
        const int q = other(y);
        const std::size_t row = std::size_t(y) * sW;
        const float* c = own(y, q);
        const float* side = own(y, 1 - q);
        const float* u1 = own(y - 1, q);
        const float* d1 = own(y + 1, q);
        const float* u2 = own(y - 2, q);
        const float* d2 = own(y + 2, q);
        const unsigned char* vertical = V + row;
        float* g1 = P[1] + row;
        for (int x = first(5, q); x < W - 5; x += 2) {
            const float v = c[x];
            float g;
            if (vertical[x]) {
                const float gU = u1[x], gD = d1[x], cU2 = u2[x], cD2 = d2[x];
                const float wU = weight(cU2 - v, gU - gD), wD = weight(cD2 - v, gU - gD);
                g = v + (wU * (gU - (cU2 + v) / 2) + wD * (gD - (cD2 + v) / 2)) / (wU + wD);
            } else {
                const float gL = side[x - 1], gR = side[x + 1], cL2 = c[x - 2], cR2 = c[x + 2];
                const float wL = weight(cL2 - v, gL - gR), wR = weight(cR2 - v, gL - gR);
                g = v + (wR * (gR - (cR2 + v) / 2) + wL * (gL - (cL2 + v) / 2)) / (wL + wR);
            }
            g1[x] = std::max(g, 0.0f);
        }
    }
    bordersAfter(b, e, 5);
    // 6. the opposite colour at red and blue sites from the diagonals
    for (int y = 6; y < H - 6; ++y) {
        const int q = other(y);
        const int c = rc[std::size_t(y)][std::size_t(q)], o = 2 - c;
        const std::size_t row = std::size_t(y) * sW;
        const float* own0 = own(y, q);
        const float* own2u = own(y - 2, q);
        const float* own2d = own(y + 2, q);
        const float* ou = P[o] + row - sW;
        const float* od = P[o] + row + sW;
        const float* gu = P[1] + row - sW;
        const float* gd = P[1] + row + sW;
        const float* g0 = P[1] + row;
        float* out = P[o] + row;
        for (int x = first(6, q); x < W - 6; x += 2) {
            const float v0 = own0[x];
            const float dA = od[x - 1] - ou[x + 1], dM = ou[x - 1] - od[x + 1];
            const float wSW = weight(own2d[x - 2] - v0, dA), wNE = weight(own2u[x + 2] - v0, dA);
            const float wNW = weight(own2u[x - 2] - v0, dM), wSE = weight(own2d[x + 2] - v0, dM);
            const float v = g0[x] + (wSE * (od[x + 1] - gd[x + 1]) + wNW * (ou[x - 1] - gu[x - 1]) +
                                     wNE * (ou[x + 1] - gu[x + 1]) + wSW * (od[x - 1] - gd[x - 1])) /
                                        (wSW + wNE + wNW + wSE);
            out[x] = std::max(v, 0.0f);
        }
    }
    bordersAfter(b, e, 6);
    // 7. red and blue at green sites along the chosen direction
    for (int y = 7; y < H - 7; ++y) {
        const int q = other(y);
        const int ch = rc[std::size_t(y)][std::size_t(q)], cv = 2 - ch;
        const std::size_t row = std::size_t(y) * sW;
        const float* g0 = P[1] + row;
        const float* gu = P[1] + row - sW;
        const float* gd = P[1] + row + sW;
        const float* u2 = own(y - 2, 1 - q);
        const float* d2 = own(y + 2, 1 - q);
        const unsigned char* vertical = V + row;
        for (int x = first(7, 1 - q); x < W - 7; x += 2) {
            const float g = g0[x];
            if (vertical[x]) {
                const float d = P[cv][row - sW + std::size_t(x)] - P[cv][row + sW + std::size_t(x)];
                const float wU = weight(u2[x] - g, d), wD = weight(d2[x] - g, d);
                for (int k : {cv, ch}) {
                    const float* ku = P[k] + row - sW;
                    const float* kd = P[k] + row + sW;
                    const float v = g + (wD * (kd[x] - gd[x]) + wU * (ku[x] - gu[x])) / (wU + wD);
                    P[k][row + std::size_t(x)] = std::max(v, 0.0f);
                }
            } else {
                const float* k0 = P[ch] + row;
                const float d = k0[x - 1] - k0[x + 1];
                const float wR = weight(g0[x + 2] - g, d), wL = weight(g0[x - 2] - g, d);
                for (int k : {ch, cv}) {
                    const float* kr = P[k] + row;
                    const float v = g + (wL * (kr[x - 1] - g0[x - 1]) + wR * (kr[x + 1] - g0[x + 1])) / (wL + wR);
                    P[k][row + std::size_t(x)] = std::max(v, 0.0f);
                }
            }
        }
    }
}

// The sample of each site from a flat float mosaic, or from 16-bit
// samples through one table per colour.
struct FloatSites {
    const float* mosaic;
    int w;
    float operator()(int x, int y, unsigned char) const { return mosaic[std::size_t(y) * std::size_t(w) + std::size_t(x)]; }
};

struct TableSites {
    const unsigned short* samples;
    const float* const* tables;
    int w;
    float operator()(int x, int y, unsigned char c) const
    {
        return tables[c][samples[std::size_t(y) * std::size_t(w) + std::size_t(x)]];
    }
};

template <class Sites>
void demosaicBands(const Sites& sites, int w, int h, const QByteArray& pattern,
                   const CameraSensor::DemosaicBand& band, DataStorage::ProgressData* progress)
{
    const SensorColor colour(pattern);
    std::vector<float> rows[3];
    if (h < 8 || w < 2) {
        // Too small to demosaic: each site's sample in its own channel.
        for (int k = 0; k < 3; ++k)
            rows[k].assign(std::size_t(w) * std::size_t(h), 0.0f);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const unsigned char c = std::min<unsigned char>(colour(unsigned(x), unsigned(y)), 2);
                rows[c][std::size_t(y) * std::size_t(w) + std::size_t(x)] = sites(x, y, c);
            }
        float* const out[3] = {rows[0].data(), rows[1].data(), rows[2].data()};
        band(0, h, out);
        return;
    }
    const bool bayer = plainBayer(colour);
    // Pieces of whole tile rows, one per worker, each with its own window
    // reused for its bands of 64 rows and, within a band, for runs of 256
    // columns (the last up to 263) (a window that stays in the core's cache); the windows go
    // with the call. Every pixel needs seven samples of context, so a run's
    // pixels come out as from one window over the whole band.
    constexpr int kRun = 256;
    const int tileRows = (h + kBand - 1) / kBand;
    const int pieces = std::max(1, std::min(tileRows, ThreadPool::instance().workerCount()));
    std::atomic<bool> cancelled{false};
    parallelForPieces(tileRows, pieces, [&](int firstTileRow, int lastTileRow) {
        Window b;
        std::vector<float> out[3];
        std::vector<std::array<unsigned char, 2>> rc;
        for (int y0 = firstTileRow * kBand; y0 < std::min(h, lastTileRow * kBand); y0 += kBand) {
            if (cancelled.load(std::memory_order_relaxed) || (progress && progress->canceled())) {
                cancelled.store(true);
                return;
            }
            const int y1 = std::min(h, y0 + kBand);
            const std::size_t bandSize = std::size_t(w) * std::size_t(y1 - y0);
            for (int k = 0; k < 3; ++k)
                out[k].resize(bandSize);
            for (int x0 = 0; x0 < w;) {
                // A run that stops short of the right edge stops a whole
                // context before it (its window holds no outside column);
                // the last run takes the rest.
                const int x1 = w - x0 < kRun + E ? w : x0 + kRun;
                b.resize((x1 - x0) + 2 * E, (y1 - y0) + 2 * E);
                Edges edges;
                if (x0 == 0)
                    edges.left = E;
                if (x1 == w)
                    edges.right = w - 1 - x0 + E;
                if (y0 == 0)
                    edges.top = E;
                rc.resize(std::size_t(b.H));
                for (int y = 0; y < b.H; ++y) {
                    const int sy = mirror(y0 - E + y, h);
                    // (x0 and E are even, and the continuation keeps the
                    // parity of a column: a window column has the colours
                    // of its plane column.)
                    for (int parity = 0; parity < 2; ++parity)
                        rc[std::size_t(y)][std::size_t(parity)] =
                            std::min<unsigned char>(colour(unsigned(parity), unsigned(sy)), 2);
                    const std::size_t at = b.at(0, y);
                    for (int k = 0; k < 3; ++k) {
                        std::fill_n(b.p[k].data() + at, b.W, 0.0f);
                        std::fill_n(b.dh[k].data() + at, b.W, 0.0f);
                        std::fill_n(b.dv[k].data() + at, b.W, 0.0f);
                    }
                    for (int x = 0; x < b.W; ++x) {
                        const int sx = mirror(x0 - E + x, w);
                        const unsigned char c = rc[std::size_t(y)][std::size_t(x & 1)];
                        b.code[at + std::size_t(x)] = c;
                        b.p[c][at + std::size_t(x)] = sites(sx, sy, c);
                    }
                }
                if (bayer)
                    demosaicBayer(b, rc, edges);
                else
                    demosaicWindow(b, edges);
                for (int k = 0; k < 3; ++k)
                    for (int y = y0; y < y1; ++y)
                        std::copy_n(b.p[k].data() + b.at(E, y - y0 + E), x1 - x0,
                                    out[k].data() + std::size_t(y - y0) * std::size_t(w) + std::size_t(x0));
                x0 = x1;
            }
            float* const rgb[3] = {out[0].data(), out[1].data(), out[2].data()};
            band(y0, y1, rgb);
        }
    });
    if (cancelled.load())
        throw FileFormatError::canceled();
}

} // namespace

void CameraSensor::DeMosaic(PixelPlane& plane, const QByteArray& pattern, DataStorage::ProgressData* progress)
{
    const int w = plane.width(), h = plane.height();
    if (h < 8 || w < 2)
        return;
    if (pattern.size() < 16)
        throw FileFormatError(ErrorKind::ReadError, QCoreApplication::translate("FileFormat", "Damaged file!"));
    const SensorColor colour(pattern);
    const DataStorage::Channel ids[3] = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue};
    DataStorage::DataChannel* channels[3];
    for (int k = 0; k < 3; ++k) {
        if (!plane.hasChannel(ids[k]))
            plane.addChannel(ids[k], DataStorage::ChannelType_float);
        channels[k] = plane.channelReadWrite(ids[k]);
        if (channels[k]->type() != DataStorage::ChannelType_float)
            throw FileFormatError(ErrorKind::ReadError, QCoreApplication::translate("FileFormat", "Damaged file!"));
    }
    // Bands read rows of their neighbours, so every band reads from one
    // copy of the mosaic (the sample of each site's own colour).
    std::vector<float> mosaic(std::size_t(w) * std::size_t(h));
    forBands(h, nullptr, [&](int y0, int y1) {
        const std::size_t n = std::size_t(w) * std::size_t(y1 - y0);
        std::vector<float> rows[3];
        for (int k = 0; k < 3; ++k) {
            rows[k].resize(n);
            readRows(*channels[k], w, y0, y1, rows[k].data());
        }
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < w; ++x) {
                const unsigned char c = std::min<unsigned char>(colour(unsigned(x), unsigned(y)), 2);
                const std::size_t i = std::size_t(y - y0) * std::size_t(w) + std::size_t(x);
                mosaic[std::size_t(y0) * std::size_t(w) + i] = rows[c][i];
            }
    });
    DeMosaic(mosaic.data(), w, h, pattern, channels, progress);
}

void CameraSensor::DeMosaic(const float* mosaic, int w, int h, const QByteArray& pattern,
                            DataStorage::DataChannel* const* channels, DataStorage::ProgressData* progress)
{
    if (pattern.size() < 16)
        throw FileFormatError(ErrorKind::ReadError, QCoreApplication::translate("FileFormat", "Damaged file!"));
    demosaicBands(FloatSites{mosaic, w}, w, h, pattern, [&](int y0, int y1, float* const* rgb) {
        for (int k = 0; k < 3; ++k)
            writeRows(*channels[k], w, y0, y1, rgb[k]);
    }, progress);
}

void CameraSensor::DeMosaic(const unsigned short* samples, const float* const* tables, int w, int h,
                            const QByteArray& pattern, const DemosaicBand& band, DataStorage::ProgressData* progress)
{
    if (pattern.size() < 16)
        throw FileFormatError(ErrorKind::ReadError, QCoreApplication::translate("FileFormat", "Damaged file!"));
    demosaicBands(TableSites{samples, tables, w}, w, h, pattern, band, progress);
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
