#include "effect/detail/Strokes.h"

#include "effect/detail/PrePasses.h"
#include "effect/detail/Random.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Nuvel {
namespace Effect {

namespace {

// Rounds halves away from zero; NaN and out-of-range values give `fallback`.
inline int roundToInt(float v, int fallback)
{
    if (!(v > -1.0e9f && v < 1.0e9f))
        return fallback;
    // Halves away from zero, exactly (v - trunc(v) is exact in float).
    int i = int(v);
    float const f = v - float(i);
    if (f >= 0.5f)
        ++i;
    else if (f <= -0.5f)
        --i;
    return i;
}

inline int truncToInt(float v, int fallback)
{
    if (!(v > -1.0e9f && v < 1.0e9f))
        return fallback;
    return int(v);
}

float const kMaxColourDistance = 400.0f; // squared weighted distance of 20

inline bool closeColour(float const* c, float const* ref)
{
    float const dr = c[0] - ref[0], dg = c[1] - ref[1], db = c[2] - ref[2];
    return !(0.299f * dr * dr + 0.587f * dg * dg + 0.114f * db * db > kMaxColourDistance);
}

struct Painter
{
    StrokeInput const& in;
    float curvature;
    float* canvas;
    StdRand& rng;
    // Per-stroke buffers, sized once per render.
    std::vector<float> X, Y, NX, NY;
    std::vector<float> profile;
    std::vector<int> ended;

    float const* work(int x, int y) const
    {
        return in.working + (std::size_t(y) * std::size_t(in.w) + std::size_t(x)) * 4;
    }

    int TraceStroke(float const* ref, float x0, float y0, float x1, float y1, int nmax)
    {
        float const dx = x1 - x0, dy = y1 - y0;
        float const D = std::sqrt(dx * dx + dy * dy);
        if (!(D > 0.0f) || !std::isfinite(D))
            return 0;
        float const c = curvature + 1.0f;
        double const dt = 1.0 / double(D);
        float const nx = -dy / D, ny = dx / D;
        int count = 0;
        nmax = std::min(nmax, int(X.size()));
        for (double t = 0.0; t <= 1.0 && count < nmax; t += dt) {
            float const tf = float(t);
            float const bend = tf * (1.0f - tf) * c;
            float const px = x0 + tf * dx + bend * nx;
            float const py = y0 + tf * dy + bend * ny;
            float const tx = dx + (1.0f - 2.0f * tf) * c * nx;
            float const ty = dy + (1.0f - 2.0f * tf) * c * ny;
            float const tl = std::sqrt(tx * tx + ty * ty);
            float nnx, nny;
            if (dx > 0.0f) {
                nnx = ty / tl;
                nny = -tx / tl;
            } else {
                nnx = -ty / tl;
                nny = tx / tl;
            }
            X[std::size_t(count)] = px;
            Y[std::size_t(count)] = py;
            NX[std::size_t(count)] = nnx;
            NY[std::size_t(count)] = nny;
            int const ix = roundToInt(px, -1), iy = roundToInt(py, -1);
            if (ix < 0 || iy < 0 || ix >= in.w || iy >= in.h)
                break;
            if (!closeColour(work(ix, iy), ref))
                break;
            ++count;
        }
        return count;
    }

    void PaintDot(float const* paint, float const* ref, float X0, float Y0, float nx, float ny, int j,
                  float hw)
    {
        float const cx = X0 + float(j) * nx, cy = Y0 + float(j) * ny;
        int const rx = roundToInt(cx, -1), ry = roundToInt(cy, -1);
        if (rx < 0 || ry < 0 || rx >= in.w || ry >= in.h)
            return;
        if (!closeColour(work(rx, ry), ref))
            return;
        int const xa = std::max(0, truncToInt(cx - 1.4f, 0));
        int const xb = std::min(in.w - 1, truncToInt(cx + 1.4f, in.w - 1));
        int const ya = std::max(0, truncToInt(cy - 1.4f, 0));
        int const yb = std::min(in.h - 1, truncToInt(cy + 1.4f, in.h - 1));
        float const width = 2.0f * hw + 1.0f;
        int const last = int(profile.size()) - 2;
        for (int py = ya; py <= yb; ++py) {
            float const ddy = float(py) - cy;
            for (int px = xa; px <= xb; ++px) {
                float const ddx = float(px) - cx;
                float const d2 = ddx * ddx + ddy * ddy;
                if (d2 > 1.9599999f)
                    continue;
                float const u = (float(px) - X0) * nx + hw + (float(py) - Y0) * ny;
                if (!(u >= 0.0f && u <= width))
                    continue;
                int const k = int(u);
                if (k > last || ended[std::size_t(k)])
                    continue;
                float const f = u - float(k);
                float const pv = (1.0f - f) * profile[std::size_t(k)] + f * profile[std::size_t(k) + 1];
                float const* wc = work(px, py);
                float col[3];
                for (int c = 0; c < 3; ++c)
                    col[c] = wc[c] * pv + paint[c] * (1.0f - pv);
                float* cv = canvas + (std::size_t(py) * std::size_t(in.w) + std::size_t(px)) * 4;
                float const dist = std::sqrt(d2);
                if (dist <= 0.4f) {
                    cv[0] = col[0];
                    cv[1] = col[1];
                    cv[2] = col[2];
                    cv[3] = 1.0f;
                } else {
                    float const a = dist - 0.4f;
                    float const na = 1.0f - a;
                    float const oA = cv[3];
                    float const nA = na + oA - na * oA;
                    if (nA >= 0.0001f) {
                        for (int c = 0; c < 3; ++c)
                            cv[c] = (col[c] * na + cv[c] * a * oA) / nA;
                        cv[3] = nA;
                    }
                }
            }
        }
    }

    void PaintHalfStroke(float const* paint, float const* ref, int halfW, int forward, int count)
    {
        // Clear every flag a dot can test (bristles 0 .. 2 halfW + 1).
        std::fill(ended.begin(), ended.begin() + std::min<std::size_t>(ended.size(), std::size_t(2 * halfW + 3)), 0);
        for (int i = forward; i < count; ++i) {
            float const s = float(i) / float(count);
            float hw;
            if (forward) {
                hw = (1.0f - 0.5f * s * s) * float(halfW);
                if (s > 0.4f) {
                    float const u = rng.unit();
                    if (u < 0.5f)
                        ended[std::size_t(rng() % (2 * halfW + 1))] = 1;
                }
            } else {
                hw = float(halfW);
                if (s >= 0.93f)
                    hw *= std::min(1.0f, (204.08f * s - 175.51f) * (1.0f - s));
            }
            std::size_t const si = std::size_t(i);
            for (int j = -1; float(j) >= -hw; --j)
                PaintDot(paint, ref, X[si], Y[si], NX[si], NY[si], j, hw);
            for (int j = 0; float(j) <= hw; ++j)
                PaintDot(paint, ref, X[si], Y[si], NX[si], NY[si], j, hw);
        }
    }

    // Both halves of one stroke from (x, y) with direction (dx, dy).
    void LayStroke(float const* paint, float const* ref, int x, int y, float dx, float dy, float L, int nmax,
                   int halfW)
    {
        float const fx = float(x), fy = float(y);
        int count = TraceStroke(ref, fx, fy, fx + dx * L, fy + dy * L, nmax);
        PaintHalfStroke(paint, ref, halfW, 1, count);
        count = TraceStroke(ref, fx, fy, fx - dx * L, fy - dy * L, nmax);
        PaintHalfStroke(paint, ref, halfW, 0, count);
    }
};

} // namespace

StrokeParams strokeParams(OilstrOption const& o, int w, int h, int W, int H)
{
    StrokeParams sp;
    sp.s = (float(W) + float(H)) / 2000.0f;
    sp.p = std::pow(sp.s, 1.5f);
    float const len = float(o.strokeLength) * sp.p;
    sp.lengthScale = len < 0.5f ? 1.0f : 2.0f * len;
    sp.thickness = std::max(0.5f, float(o.thickness) * sp.p);
    sp.bristleContrast = float(o.intensity / 6);
    sp.curvature = std::trunc(float(o.curvature) * sp.p);
    double const count = double(w) * double(h) / (double(sp.p) * 180.0);
    sp.strokeCount = count > 0.0 && count < 9.0e15 ? (long long)count : 0;
    return sp;
}

void JitterColor(ColorJitter& j, float* rgb)
{
    auto draw = [](std::uint32_t& state) {
        state = state * 214013u + 2531011u;
        return 2.0f * float((state >> 16) & 0x7FFF) / 32767.0f - 1.0f;
    };
    int dh = 0;
    if (j.hue != 0)
        dh = roundToInt(float(j.hue) * draw(j.hueState), 0);
    float ds = j.saturation;
    if (ds != 0.0f)
        ds *= draw(j.saturationState);
    float dl = j.luminance;
    if (dl != 0.0f)
        dl *= draw(j.luminanceState);
    Hsv c = RgbToHsv(rgb[0], rgb[1], rgb[2]);
    if (c.s > 0.0f) {
        if (dh > 0) {
            c.h += float(dh);
            if (c.h > 360.0f)
                c.h -= 360.0f;
        }
        if (ds > 0.0f)
            c.s = std::min(100.0f, c.s + ds * 0.1f * c.s * (100.0f - c.s));
    }
    if (dl > 0.0f) {
        float const x = c.v / 100.0f;
        c.v = (x + dl * std::sqrt(std::max(0.0f, x)) * (1.0f - x)) * 100.0f;
    }
    if (c.s == 0.0f)
        rgb[0] = rgb[1] = rgb[2] = c.v * 2.55f;
    else
        HsvToRgb(c.h, c.s, c.v, rgb[0], rgb[1], rgb[2]);
}

void CanvasToRGBA8(float const* canvas, std::uint8_t* out, int w, int h)
{
    std::size_t const n = std::size_t(w) * std::size_t(h);
    for (std::size_t i = 0; i < n; ++i) {
        float const* c = canvas + 4 * i;
        std::uint8_t* o = out + 4 * i;
        float const a = c[3];
        if (a > 0.0f) {
            for (int k = 0; k < 3; ++k) {
                float const v = c[k] * a + (1.0f - a) * 255.0f;
                // NaN gives white, like an uncovered pixel.
                int const iv = v >= 0.0f ? (v <= 255.0f ? int(std::round(v)) : 255) : (v < 0.0f ? 0 : 255);
                o[k] = std::uint8_t(iv);
            }
        } else {
            o[0] = o[1] = o[2] = 255;
        }
    }
}

StrokeOutcome strokeStage(StrokeInput const& in, OilstrOption const& o, StrokeParams const& sp,
                          float* canvas, StdRand& rng, Progress* progress, double placementWeight,
                          double fillingWeight, std::function<void()> const& frame)
{
    int const w = in.w, h = in.h;
    Painter painter{in, sp.curvature, canvas, rng, {}, {}, {}, {}, {}, {}};
    // Capacities: the longest trace and the widest profile of any stroke.
    int const mult = std::max(1, o.widthMultiplier);
    std::size_t const samples = std::size_t(std::floor(float(mult) * sp.lengthScale + 0.5f)) + 2;
    std::size_t const bristles =
        std::size_t(std::max(2.0f * std::floor(1.2f * float(mult) * sp.thickness) + 3.0f,
                             std::floor(2.0f * sp.thickness + 2.0f) + 1.0f)) + 3;
    painter.X.resize(samples);
    painter.Y.resize(samples);
    painter.NX.resize(samples);
    painter.NY.resize(samples);
    painter.profile.resize(bristles);
    painter.ended.resize(bristles);

    ColorJitter jitter{o.varying.strokeHue, float(o.varying.strokeSaturation) / 100.0f,
                       float(o.varying.strokeLuminance) / 100.0f};
    bool const jitterOn = o.varying.strokeHue != 0 || o.varying.strokeSaturation != 0 ||
                          o.varying.strokeLuminance != 0;
    int const candidates = std::max(1, o.randomLimit);

    auto check = [&]() -> StrokeOutcome {
        if (progress) {
            if (progress->cancelled())
                return StrokeOutcome::Cancelled;
            if (progress->stopped())
                return StrokeOutcome::Stopped;
        }
        if (frame)
            frame();
        return StrokeOutcome::Done;
    };

    // Placement pass.
    {
        ProgressScope scope(progress, placementWeight, int(std::min<long long>(sp.strokeCount, 2000000000LL)));
        for (long long i = 0; i < sp.strokeCount; ++i) {
            float best = -1.0f;
            int bx = 0, by = 0;
            bool taken = false;
            for (int c = 0; c < candidates; ++c) {
                int const x = rng() % w;
                int const y = rng() % h;
                float const score = 1.0f - canvas[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4 + 3];
                if (score > best) {
                    bx = x;
                    by = y;
                    if (score == 1.0f) {
                        taken = true;
                        break;
                    }
                    best = score;
                }
            }
            if (taken || best > 0.0f) {
                std::size_t const at = std::size_t(by) * std::size_t(w) + std::size_t(bx);
                float ref[3] = {in.working[4 * at], in.working[4 * at + 1], in.working[4 * at + 2]};
                float paint[3] = {ref[0], ref[1], ref[2]};
                if (jitterOn)
                    JitterColor(jitter, paint);
                float const dx = in.dx[at], dy = in.dy[at];
                int const m = in.multiplier[at];
                int const halfW = std::max(0, truncToInt((1.0f + 0.2f * rng.signedUnit()) * float(m) * sp.thickness, 0));
                int const entries = std::min(2 * halfW + 3, int(painter.profile.size()));
                for (int k = 0; k < entries; ++k) {
                    float const v = rng.signedUnit();
                    painter.profile[std::size_t(k)] = (k & 1) ? 0.6f + 0.4f * sp.bristleContrast * v
                                                              : 0.4f - 0.4f * sp.bristleContrast * v;
                }
                float const L = float(m) * sp.lengthScale;
                painter.LayStroke(paint, ref, bx, by, dx, dy, L, truncToInt(L, 0), halfW);
            }
            scope.step();
            StrokeOutcome const r = check();
            if (r != StrokeOutcome::Done)
                return r;
        }
    }

    // Filling pass.
    {
        ProgressScope scope(progress, fillingWeight, h);
        int const halfW2 = truncToInt(sp.thickness, 0);
        int const nmax2 = truncToInt(sp.lengthScale, 0);
        int const entries = std::min(int(std::floor(2.0f * sp.thickness + 2.0f)) + 1, int(painter.profile.size()));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                std::size_t const at = std::size_t(y) * std::size_t(w) + std::size_t(x);
                if (!(canvas[4 * at + 3] < 0.98f))
                    continue;
                float ref[3] = {in.working[4 * at], in.working[4 * at + 1], in.working[4 * at + 2]};
                float paint[3] = {ref[0], ref[1], ref[2]};
                if (jitterOn)
                    JitterColor(jitter, paint);
                for (int k = 0; k < entries; ++k)
                    painter.profile[std::size_t(k)] = 0.5f + 0.5f * sp.bristleContrast * rng.signedUnit();
                painter.LayStroke(paint, ref, x, y, in.dx[at], in.dy[at], sp.lengthScale, nmax2, halfW2);
                scope.step();
                StrokeOutcome const r = check();
                if (r != StrokeOutcome::Done)
                    return r;
            }
    }
    return StrokeOutcome::Done;
}

} // namespace Effect
} // namespace Nuvel
