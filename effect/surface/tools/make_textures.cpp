// Writes the grey canvas textures of the texture library into a folder:
// make_textures <output folder>. Every texture is periodic over its size
// (built from periodic noise and periodic patterns), so it tiles without
// seams, and the output depends on nothing but this program.

#include <QDir>
#include <QImage>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int N = 256; // every texture is N x N

// Hash of integer lattice points, the same on every platform.
double lattice(int x, int y, uint32_t seed)
{
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFFFF) / double(0xFFFFFF);
}

// Value noise with period p lattice cells over the image (p divides N).
double noise(double x, double y, int cells, uint32_t seed)
{
    const double fx = x * cells / N, fy = y * cells / N;
    const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    const double tx = fx - x0, ty = fy - y0;
    auto wrap = [cells](int v) { return ((v % cells) + cells) % cells; };
    auto s = [](double t) { return t * t * (3 - 2 * t); };
    const double a = lattice(wrap(x0), wrap(y0), seed), b = lattice(wrap(x0 + 1), wrap(y0), seed);
    const double c = lattice(wrap(x0), wrap(y0 + 1), seed), d = lattice(wrap(x0 + 1), wrap(y0 + 1), seed);
    const double u = s(tx), v = s(ty);
    return (a * (1 - u) + b * u) * (1 - v) + (c * (1 - u) + d * u) * v;
}

// Sum of octaves, 0..1.
double fbm(double x, double y, int cells, int octaves, uint32_t seed)
{
    double sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * noise(x, y, cells << o, seed + uint32_t(o) * 17u);
        norm += amp;
        amp *= 0.5;
    }
    return sum / norm;
}

// Woven threads: period threads per N pixels, thread profile rounded,
// over/under alternating like a plain weave; twill shifts the crossing.
double weave(double x, double y, int threads, int twill, double jitter, uint32_t seed)
{
    const double cell = double(N) / threads;
    const int cx = int(std::floor(x / cell)), cy = int(std::floor(y / cell));
    const double fx = x / cell - cx, fy = y / cell - cy;
    const double wob = jitter * (noise(x, y, 16, seed) - 0.5);
    const double across = std::sin(kPi * std::clamp(fy + wob, 0.0, 1.0)); // weft thread profile
    const double down = std::sin(kPi * std::clamp(fx - wob, 0.0, 1.0));   // warp thread profile
    const bool warpOver = twill > 0 ? ((cx + cy) % twill) != 0 : ((cx + cy) & 1) != 0;
    const double over = warpOver ? down : across;
    const double under = warpOver ? across : down;
    return 0.62 * over + 0.25 * under * 0.6 + 0.13 * noise(x, y, 64, seed + 5);
}

struct Texture {
    const char* name;
    std::function<double(double, double)> f; // 0..1 height
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_textures <folder>\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "make_textures: cannot create %s\n", argv[1]);
        return 1;
    }

    const std::vector<Texture> textures = {
        {"001", [](double x, double y) { return weave(x, y, 32, 0, 0.15, 1); }},      // canvas, medium weave
        {"002", [](double x, double y) { return weave(x, y, 64, 0, 0.10, 2); }},      // canvas, fine weave
        {"003", [](double x, double y) { return weave(x, y, 16, 0, 0.20, 3); }},      // canvas, coarse weave
        {"004", [](double x, double y) {                                               // linen
             return 0.7 * weave(x, y, 64, 0, 0.35, 4) + 0.3 * fbm(x, y, 8, 3, 44); }},
        {"005", [](double x, double y) {                                               // burlap
             return 0.8 * weave(x, y, 8, 0, 0.30, 5) + 0.2 * fbm(x, y, 16, 3, 55); }},
        {"006", [](double x, double y) { return weave(x, y, 32, 4, 0.12, 6); }},      // twill
        {"007", [](double x, double y) {                                               // herringbone
             const int band = int(std::floor(x / 32.0)) & 1;
             return weave(band ? x : N - x, y, 32, 4, 0.10, 7); }},
        {"008", [](double x, double y) { return fbm(x, y, 16, 5, 8); }},              // paper, cold pressed
        {"009", [](double x, double y) {                                               // paper, rough
             const double v = fbm(x, y, 8, 6, 9);
             return std::pow(v, 1.6); }},
        {"010", [](double x, double y) {                                               // laid paper
             const double lines = 0.5 + 0.5 * std::cos(2 * kPi * y * 64 / N);
             const double chain = 0.5 + 0.5 * std::cos(2 * kPi * x * 8 / N);
             return 0.55 * fbm(x, y, 16, 4, 10) + 0.3 * std::pow(lines, 4) + 0.15 * std::pow(chain, 20); }},
        {"011", [](double x, double y) {                                               // plaster
             return 0.6 * fbm(x, y, 4, 6, 11) + 0.4 * std::abs(fbm(x, y, 8, 4, 12) - 0.5) * 2; }},
        {"012", [](double x, double y) {                                               // stucco
             const double v = fbm(x, y, 16, 4, 13);
             return v > 0.55 ? 0.5 + 0.5 * (v - 0.55) / 0.45 : v * 0.8; }},
        {"013", [](double x, double y) {                                               // cardboard
             const double ribs = 0.5 + 0.5 * std::sin(2 * kPi * y * 16 / N);
             return 0.6 * ribs + 0.4 * fbm(x, y, 32, 3, 14); }},
        {"014", [](double x, double y) {                                               // watercolour paper
             const double v = fbm(x, y, 8, 5, 15);
             const double cells = noise(x, y, 32, 16);
             return 0.6 * v + 0.4 * std::sqrt(cells); }},
    };

    for (const Texture& t : textures) {
        QImage img(N, N, QImage::Format_Grayscale8);
        double lo = 1e9, hi = -1e9;
        std::vector<double> v(size_t(N) * N);
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) {
                v[size_t(y) * N + x] = t.f(x, y);
                lo = std::min(lo, v[size_t(y) * N + x]);
                hi = std::max(hi, v[size_t(y) * N + x]);
            }
        const double range = hi > lo ? hi - lo : 1.0;
        for (int y = 0; y < N; ++y) {
            uchar* row = img.scanLine(y);
            for (int x = 0; x < N; ++x)
                row[x] = uchar(std::lround(40 + 200 * (v[size_t(y) * N + x] - lo) / range));
        }
        const QString path = QDir(out).filePath(QString::fromLatin1(t.name) + QStringLiteral(".jpg"));
        if (!img.save(path, "JPG", 95)) {
            std::fprintf(stderr, "make_textures: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
