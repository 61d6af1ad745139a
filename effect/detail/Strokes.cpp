#include "effect/detail/Strokes.h"

#include "effect/detail/PrePasses.h"
#include "effect/detail/Random.h"

#include "effect/detail/Parallel.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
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

// Half-strokes with at least this many dots are painted in bands on several
// threads; shorter ones are not worth waking the workers.
long long const kParallelDots = 2048;

struct Clip
{
    int x0, y0, x1, y1; // [x0, x1) x [y0, y1)
};

// Persistent workers that run one job on every band and wait for all.
class BandPool
{
public:
    explicit BandPool(int bands) : m_bands(std::max(1, bands))
    {
        for (int i = 1; i < m_bands; ++i)
            m_threads.emplace_back([this, i] { work(i); });
    }
    ~BandPool()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_quit = true;
            ++m_generation;
        }
        m_wake.notify_all();
        for (auto& t : m_threads)
            t.join();
    }
    BandPool(BandPool const&) = delete;
    BandPool& operator=(BandPool const&) = delete;

    // Runs job(band, bands) for every band; band 0 on the calling thread.
    void run(std::function<void(int, int)> const& job)
    {
        int const helpers = int(m_threads.size());
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_job = &job;
            m_pending = helpers;
            ++m_generation;
        }
        m_wake.notify_all();
        job(0, helpers + 1);
        std::unique_lock<std::mutex> lock(m_mutex);
        m_done.wait(lock, [this] { return m_pending == 0; });
        m_job = nullptr;
    }

private:
    void work(int band)
    {
        unsigned long long seen = 0;
        for (;;) {
            std::function<void(int, int)> const* job;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_wake.wait(lock, [&] { return m_generation != seen; });
                seen = m_generation;
                if (m_quit)
                    return;
                job = m_job;
            }
            (*job)(band, int(m_threads.size()) + 1);
            std::lock_guard<std::mutex> lock(m_mutex);
            if (--m_pending == 0)
                m_done.notify_one();
        }
    }

    int m_bands;
    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::function<void(int, int)> const* m_job = nullptr;
    unsigned long long m_generation = 0;
    int m_pending = 0;
    bool m_quit = false;
};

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
    // Sample index from which each bristle has ended (INT_MAX: never).
    std::vector<int> endedAt;
    // Half-width of the cross-section at each sample.
    std::vector<float> HW;
    BandPool* pool = nullptr;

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

    // Paints one soft dot; only pixels inside the clip rectangle [x0, x1) x
    // [y0, y1) are touched, so that bands of the canvas can be painted side
    // by side with the result of one sequential pass.
    void PaintDot(float const* paint, float const* ref, int sample, int j, float hw, Clip const& clip)
    {
        std::size_t const si = std::size_t(sample);
        float const X0 = X[si], Y0 = Y[si], nx = NX[si], ny = NY[si];
        float const cx = X0 + float(j) * nx, cy = Y0 + float(j) * ny;
        int const ya = std::max(clip.y0, std::max(0, truncToInt(cy - 1.4f, 0)));
        int const yb = std::min(clip.y1 - 1, std::min(in.h - 1, truncToInt(cy + 1.4f, in.h - 1)));
        if (ya > yb)
            return;
        int const xa = std::max(clip.x0, std::max(0, truncToInt(cx - 1.4f, 0)));
        int const xb = std::min(clip.x1 - 1, std::min(in.w - 1, truncToInt(cx + 1.4f, in.w - 1)));
        if (xa > xb)
            return;
        int const rx = roundToInt(cx, -1), ry = roundToInt(cy, -1);
        if (rx < 0 || ry < 0 || rx >= in.w || ry >= in.h)
            return;
        if (!closeColour(work(rx, ry), ref))
            return;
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
                if (k > last || endedAt[std::size_t(k)] <= sample)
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

    // Every dot of samples first..count - 1 inside the clip, in stroke order.
    void PaintSamples(float const* paint, float const* ref, int first, int count, Clip const& clip)
    {
        for (int i = first; i < count; ++i) {
            float const hw = HW[std::size_t(i)];
            for (int j = -1; float(j) >= -hw; --j)
                PaintDot(paint, ref, i, j, hw, clip);
            for (int j = 0; float(j) <= hw; ++j)
                PaintDot(paint, ref, i, j, hw, clip);
        }
    }

    void PaintHalfStroke(float const* paint, float const* ref, int halfW, int forward, int count)
    {
        // First the cross-section widths and the ended bristles (the random
        // draws, in stroke order), then the dots.
        std::fill(endedAt.begin(), endedAt.begin() + std::min<std::size_t>(endedAt.size(), std::size_t(2 * halfW + 3)),
                  INT_MAX);
        long long dots = 0;
        for (int i = forward; i < count; ++i) {
            float const s = float(i) / float(count);
            float hw;
            if (forward) {
                hw = (1.0f - 0.5f * s * s) * float(halfW);
                if (s > 0.4f) {
                    float const u = rng.unit();
                    if (u < 0.5f) {
                        int& at = endedAt[std::size_t(rng() % (2 * halfW + 1))];
                        at = std::min(at, i);
                    }
                }
            } else {
                hw = float(halfW);
                if (s >= 0.93f)
                    hw *= std::min(1.0f, (204.08f * s - 175.51f) * (1.0f - s));
            }
            HW[std::size_t(i)] = hw;
            dots += 2 * (long long)hw + 1;
        }
        Clip const whole{0, 0, in.w, in.h};
        if (!pool || dots < kParallelDots || count - forward < 2) {
            PaintSamples(paint, ref, forward, count, whole);
            return;
        }
        // Long strokes: bands of the stroke's bounding box, painted side by
        // side. Every pixel sees its dots in the same order as in one pass.
        float bx0 = X[std::size_t(forward)], bx1 = bx0, by0 = Y[std::size_t(forward)], by1 = by0;
        for (int i = forward; i < count; ++i) {
            bx0 = std::min(bx0, X[std::size_t(i)]);
            bx1 = std::max(bx1, X[std::size_t(i)]);
            by0 = std::min(by0, Y[std::size_t(i)]);
            by1 = std::max(by1, Y[std::size_t(i)]);
        }
        float const margin = float(halfW) + 3.0f;
        int const x0 = std::max(0, truncToInt(bx0 - margin, 0)), x1 = std::min(in.w, truncToInt(bx1 + margin, in.w) + 1);
        int const y0 = std::max(0, truncToInt(by0 - margin, 0)), y1 = std::min(in.h, truncToInt(by1 + margin, in.h) + 1);
        bool const rows = (y1 - y0) >= (x1 - x0);
        int const span = rows ? y1 - y0 : x1 - x0;
        pool->run([&](int band, int bands) {
            Clip clip = whole;
            int const a = (rows ? y0 : x0) + int((long long)span * band / bands);
            int const b = (rows ? y0 : x0) + int((long long)span * (band + 1) / bands);
            if (rows) {
                clip.y0 = a;
                clip.y1 = b;
            } else {
                clip.x0 = a;
                clip.x1 = b;
            }
            if (a < b)
                PaintSamples(paint, ref, forward, count, clip);
        });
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
                          double fillingWeight, std::function<void()> const& frame, bool parallel)
{
    int const w = in.w, h = in.h;
    Painter painter{in, sp.curvature, canvas, rng, {}, {}, {}, {}, {}, {}, {}, nullptr};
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
    painter.endedAt.resize(bristles);
    painter.HW.resize(samples);
    // Workers for long strokes; the stage itself stays on this thread.
    std::unique_ptr<BandPool> pool;
    if (parallel && workerCount(h, 1) > 1 && double(sp.thickness) * double(sp.lengthScale) >= 64.0) {
        try {
            pool.reset(new BandPool(workerCount(1 << 20, 1)));
        } catch (std::system_error const&) {
            pool.reset(); // no threads to spare: paint on this thread
        }
    }
    painter.pool = pool.get();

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
