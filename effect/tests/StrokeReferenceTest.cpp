// The stroke stage against a slow reference written for reading: every
// dot visits every pixel of the canvas (no bounding box, no bands, no
// worker threads), strokes are traced into plain vectors, and each step
// says what it does. The reference draws its random numbers in the same
// order as the renderer and computes each pixel's value with the same
// single-precision expressions, so the canvases must agree to the bit:
// any difference means the fast stage touches another set of pixels or
// paints them in another order.

#include "effect/detail/Random.h"
#include "effect/detail/Strokes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "base/ThreadPool.h"

using namespace Nuvel::Effect;

namespace {

// Nearest integer, halves away from zero; NaN and huge values give `fallback`.
int nearest(float v, int fallback)
{
    if (!(std::fabs(v) < 1.0e9f))
        return fallback;
    float const whole = std::trunc(v);
    float const frac = v - whole;
    int i = int(whole);
    if (frac >= 0.5f)
        ++i;
    if (frac <= -0.5f)
        --i;
    return i;
}

int toward0(float v, int fallback)
{
    return std::fabs(v) < 1.0e9f ? int(v) : fallback;
}

struct Sample
{
    float x, y;   // centre line point
    float nx, ny; // unit normal of the stroke's arc there
};

class SlowStrokes
{
public:
    SlowStrokes(StrokeInput const& in, OilstrOption const& o, StrokeParams const& sp)
        : canvas(std::size_t(in.w) * std::size_t(in.h) * 4, 0.0f), in(in), o(o), sp(sp)
    {
        // The renderer's buffer capacities are part of its behaviour: a
        // trace ends at `samples`, bristles beyond `bristles - 2` are not
        // painted.
        int const mult = std::max(1, o.widthMultiplier);
        samples = int(std::floor(float(mult) * sp.lengthScale + 0.5f)) + 2;
        bristles = int(std::max(2.0f * std::floor(1.2f * float(mult) * sp.thickness) + 3.0f,
                                std::floor(2.0f * sp.thickness + 2.0f) + 1.0f)) + 3;
        profile.assign(std::size_t(bristles), 0.0f);
        endedAt.assign(std::size_t(bristles), INT_MAX);
    }

    // `fillingLimit`: the filling strokes laid before the pass ends (-1:
    // all of them), as a stop or cancel after that many leaves it;
    // `placementLimit`: the placement steps taken before a stop ends the
    // stage there, without filling (-1: all of them).
    void run(StdRand& rng, long long fillingLimit = -1, long long placementLimit = -1)
    {
        ColorJitter jitter{o.varying.strokeHue, float(o.varying.strokeSaturation) / 100.0f,
                           float(o.varying.strokeLuminance) / 100.0f};
        bool const jitterOn = o.varying.strokeHue || o.varying.strokeSaturation || o.varying.strokeLuminance;

        // Placement: of a few random candidates take the least covered
        // pixel (a wholly bare one at once) and lay a stroke from it.
        for (long long i = 0; i < sp.strokeCount; ++i) {
            if (i == placementLimit)
                return;
            float best = -1.0f;
            int bx = 0, by = 0;
            bool bare = false;
            for (int c = 0; c < std::max(1, o.randomLimit) && !bare; ++c) {
                int const x = rng() % in.w, y = rng() % in.h;
                float const uncovered = 1.0f - alpha(x, y);
                if (uncovered > best) {
                    bx = x;
                    by = y;
                    bare = uncovered == 1.0f;
                    if (!bare)
                        best = uncovered;
                }
            }
            if (!bare && !(best > 0.0f))
                continue;
            float ref[3], paint[3];
            colourAt(bx, by, ref);
            std::copy(ref, ref + 3, paint);
            if (jitterOn)
                JitterColor(jitter, paint);
            int const m = in.multiplier[index(bx, by)];
            int const halfW = std::max(0, toward0((1.0f + 0.2f * rng.signedUnit()) * float(m) * sp.thickness, 0));
            for (int k = 0; k < std::min(2 * halfW + 3, bristles); ++k) {
                float const v = rng.signedUnit();
                profile[std::size_t(k)] = (k % 2 == 1) ? 0.6f + 0.4f * sp.bristleContrast * v
                                                       : 0.4f - 0.4f * sp.bristleContrast * v;
            }
            float const L = float(m) * sp.lengthScale;
            stroke(rng, paint, ref, bx, by, L, toward0(L, 0), halfW);
        }

        // Filling: every pixel still mostly bare gets a stroke of the base
        // width, row by row.
        int const halfW = toward0(sp.thickness, 0);
        int const entries = std::min(int(std::floor(2.0f * sp.thickness + 2.0f)) + 1, bristles);
        for (int y = 0; y < in.h; ++y)
            for (int x = 0; x < in.w; ++x) {
                if (!(alpha(x, y) < 0.98f))
                    continue;
                if (fillingStrokes == fillingLimit)
                    return;
                ++fillingStrokes;
                float ref[3], paint[3];
                colourAt(x, y, ref);
                std::copy(ref, ref + 3, paint);
                if (jitterOn)
                    JitterColor(jitter, paint);
                for (int k = 0; k < entries; ++k)
                    profile[std::size_t(k)] = 0.5f + 0.5f * sp.bristleContrast * rng.signedUnit();
                stroke(rng, paint, ref, x, y, sp.lengthScale, toward0(sp.lengthScale, 0), halfW);
            }
    }

    std::vector<float> canvas;
    long long fillingStrokes = 0;

private:
    std::size_t index(int x, int y) const { return std::size_t(y) * std::size_t(in.w) + std::size_t(x); }
    float alpha(int x, int y) const { return canvas[4 * index(x, y) + 3]; }
    void colourAt(int x, int y, float* rgb) const
    {
        for (int c = 0; c < 3; ++c)
            rgb[c] = in.working[3 * index(x, y) + std::size_t(c)];
    }
    // The working image's colour at (x, y) is within the stroke's colour
    // distance of `ref`.
    bool closeTo(int x, int y, float const* ref) const
    {
        float const* p = in.working + 3 * index(x, y);
        float const dr = p[0] - ref[0], dg = p[1] - ref[1], db = p[2] - ref[2];
        return 0.299f * dr * dr + 0.587f * dg * dg + 0.114f * db * db <= 400.0f;
    }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < in.w && y < in.h; }

    // One stroke: the half towards +direction, then the half towards
    // -direction, each traced from the start pixel.
    void stroke(StdRand& rng, float const* paint, float const* ref, int x, int y, float L, int nmax, int halfW)
    {
        std::size_t const at = index(x, y);
        // The direction of the angle: (sin, -cos).
        float const dx = float(std::sin(double(in.theta[at]))), dy = float(-std::cos(double(in.theta[at])));
        float const fx = float(x), fy = float(y);
        std::vector<Sample> line = trace(ref, fx, fy, fx + dx * L, fy + dy * L, nmax);
        half(rng, paint, ref, halfW, true, line);
        line = trace(ref, fx, fy, fx - dx * L, fy - dy * L, nmax);
        half(rng, paint, ref, halfW, false, line);
    }

    // Points of a parabolic arc from (x0, y0) to (x1, y1), one per pixel of
    // chord length, until the arc leaves the image or meets a colour too far
    // from `ref`.
    std::vector<Sample> trace(float const* ref, float x0, float y0, float x1, float y1, int nmax) const
    {
        std::vector<Sample> out;
        float const dx = x1 - x0, dy = y1 - y0;
        float const D = std::sqrt(dx * dx + dy * dy);
        if (!(D > 0.0f) || !std::isfinite(D))
            return out;
        float const bendScale = sp.curvature + 1.0f;
        float const nx = -dy / D, ny = dx / D; // chord normal
        double const dt = 1.0 / double(D);
        int const limit = std::min(nmax, samples);
        for (double t = 0.0; t <= 1.0 && int(out.size()) < limit; t += dt) {
            float const tf = float(t);
            float const bend = tf * (1.0f - tf) * bendScale;
            Sample s;
            s.x = x0 + tf * dx + bend * nx;
            s.y = y0 + tf * dy + bend * ny;
            // Tangent of the arc; the normal points to the same side for
            // both halves of a stroke.
            float const tx = dx + (1.0f - 2.0f * tf) * bendScale * nx;
            float const ty = dy + (1.0f - 2.0f * tf) * bendScale * ny;
            float const tl = std::sqrt(tx * tx + ty * ty);
            s.nx = dx > 0.0f ? ty / tl : -ty / tl;
            s.ny = dx > 0.0f ? -tx / tl : tx / tl;
            int const ix = nearest(s.x, -1), iy = nearest(s.y, -1);
            if (!inside(ix, iy) || !closeTo(ix, iy, ref))
                break;
            out.push_back(s);
        }
        return out;
    }

    // One half of a stroke: the forward half narrows towards its end and
    // loses bristles at random past 40 % of its length; the backward half
    // keeps its width and rounds off over its last 7 %.
    void half(StdRand& rng, float const* paint, float const* ref, int halfW, bool forward,
              std::vector<Sample> const& line)
    {
        int const count = int(line.size());
        int const first = forward ? 1 : 0;
        for (int k = 0; k < std::min(bristles, 2 * halfW + 3); ++k)
            endedAt[std::size_t(k)] = INT_MAX;
        std::vector<float> widths(line.size(), 0.0f);
        for (int i = first; i < count; ++i) {
            float const s = float(i) / float(count);
            float hw;
            if (forward) {
                hw = (1.0f - 0.5f * s * s) * float(halfW);
                if (s > 0.4f && rng.unit() < 0.5f) {
                    int& at = endedAt[std::size_t(rng() % (2 * halfW + 1))];
                    at = std::min(at, i);
                }
            } else {
                hw = float(halfW);
                if (s >= 0.93f)
                    hw *= std::min(1.0f, (204.08f * s - 175.51f) * (1.0f - s));
            }
            widths[std::size_t(i)] = hw;
        }
        // Dots across the stroke at every sample: offsets -1, -2, ... to
        // the left edge, then 0, 1, ... to the right edge.
        for (int i = first; i < count; ++i) {
            float const hw = widths[std::size_t(i)];
            for (int j = -1; float(j) >= -hw; --j)
                dot(paint, ref, line[std::size_t(i)], i, j, hw);
            for (int j = 0; float(j) <= hw; ++j)
                dot(paint, ref, line[std::size_t(i)], i, j, hw);
        }
    }

    // A soft dot of radius 1.4 at offset j along the normal: opaque within
    // 0.4 of its centre, fading to nothing at 1.4, its colour the paint
    // mixed with the photo by the bristle profile across the stroke.
    void dot(float const* paint, float const* ref, Sample const& s, int sample, int j, float hw)
    {
        float const cx = s.x + float(j) * s.nx, cy = s.y + float(j) * s.ny;
        int const rx = nearest(cx, -1), ry = nearest(cy, -1);
        if (!inside(rx, ry) || !closeTo(rx, ry, ref))
            return;
        float const width = 2.0f * hw + 1.0f;
        for (int py = 0; py < in.h; ++py)
            for (int px = 0; px < in.w; ++px) {
                float const ddx = float(px) - cx, ddy = float(py) - cy;
                float const d2 = ddx * ddx + ddy * ddy;
                if (d2 > 1.9599999f)
                    continue;
                // Position across the stroke, 0 at the left edge.
                float const u = (float(px) - s.x) * s.nx + hw + (float(py) - s.y) * s.ny;
                if (!(u >= 0.0f && u <= width))
                    continue;
                int const k = int(u);
                if (k > bristles - 2 || endedAt[std::size_t(k)] <= sample)
                    continue;
                float const f = u - float(k);
                float const pv = (1.0f - f) * profile[std::size_t(k)] + f * profile[std::size_t(k) + 1];
                float const* photo = in.working + 3 * index(px, py);
                float col[3];
                for (int c = 0; c < 3; ++c)
                    col[c] = photo[c] * pv + paint[c] * (1.0f - pv);
                float* cv = &canvas[4 * index(px, py)];
                float const dist = std::sqrt(d2);
                if (dist <= 0.4f) {
                    std::copy(col, col + 3, cv);
                    cv[3] = 1.0f;
                    continue;
                }
                // Source-over of the dot's coverage na onto the canvas.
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

    StrokeInput const in;
    OilstrOption const o;
    StrokeParams const sp;
    int samples = 0;
    int bristles = 0;
    std::vector<float> profile;
    std::vector<int> endedAt;
};

// A random working image of colour patches (so that strokes stop at
// patch borders) with noise, a direction field mixing smooth turns,
// axis-parallel and diagonal directions, and a multiplier map of 1 and the
// width multiplier (the two values the orientation stage gives).
struct Scene
{
    int w, h;
    std::vector<float> working, theta;
    std::vector<std::int8_t> multiplier;

    Scene(int w_, int h_, int widthMultiplier, unsigned seed) : w(w_), h(h_)
    {
        std::mt19937 rng(seed);
        std::size_t const n = std::size_t(w) * std::size_t(h);
        working.assign(3 * n, 0.0f);
        theta.assign(n, 0.0f);
        multiplier.assign(n, 1);
        float patch[4][3];
        for (auto& p : patch)
            for (float& c : p)
                c = float(rng() % 256);
        std::uniform_real_distribution<float> noise(-6.0f, 6.0f);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                std::size_t const i = std::size_t(y) * std::size_t(w) + std::size_t(x);
                int const which = (x * 3 / std::max(1, w)) % 2 + 2 * ((y * 2 / std::max(1, h)) % 2);
                for (int c = 0; c < 3; ++c)
                    working[3 * i + std::size_t(c)] = std::min(255.0f, std::max(0.0f, patch[which][c] + noise(rng)));
                float const angle = 0.15f * float(x) + 0.1f * float(y);
                switch ((x / 5 + y / 4) % 4) {
                // Directions (sin, -cos) of the angle: along `angle`, right,
                // up, down to the left.
                case 0: theta[i] = angle + 1.5707964f; break;
                case 1: theta[i] = 1.5707964f; break;
                case 2: theta[i] = 0.0f; break;
                default: theta[i] = -2.3561945f; break;
                }
                multiplier[i] = std::int8_t(rng() % 2 ? widthMultiplier : 1);
            }
    }
    StrokeInput input() const { return {working.data(), theta.data(), multiplier.data(), w, h}; }
};

std::vector<float> fastCanvas(Scene const& scene, OilstrOption const& o, StrokeParams const& sp, int bands,
                              long long batchDots, Progress* progress = nullptr,
                              StrokeOutcome expected = StrokeOutcome::Done)
{
    std::vector<float> canvas(std::size_t(scene.w) * std::size_t(scene.h) * 4, 0.0f);
    StdRand rng(0);
    StrokeOutcome const r
        = strokeStage(scene.input(), o, sp, canvas.data(), rng, progress, 0.5, 0.5, {}, bands, batchDots);
    EXPECT_EQ(r, expected);
    return canvas;
}

// Asks to stop (or cancel) once the filling pass (the stage's second
// scope) has laid `strokes` strokes.
class StopInFilling final : public Progress
{
public:
    StopInFilling(long long strokes, bool cancel) : m_strokes(strokes), m_cancel(cancel) {}
    void setComplexity(double) override {}
    void startIsolation() override { ++m_scopes; }
    void endIsolation() override {}
    void setEstimate(int) override {}
    void addStep(int n) override
    {
        if (m_scopes == 2)
            m_steps += n;
    }
    bool cancelled() const override { return m_cancel && due(); }
    bool stopped() const override { return !m_cancel && due(); }

private:
    bool due() const { return m_scopes == 2 && m_steps >= m_strokes; }
    long long m_strokes;
    bool m_cancel;
    int m_scopes = 0;
    long long m_steps = 0;
};

// Watches the parts of the batches as the workers paint them: holds each
// chosen part back for a moment before it begins, so that the parts of the
// next batch that do not share its pixels start beside it, and notes
// whether a part of a batch began while a part of the batch before was
// still being painted.
class BandWatch
{
public:
    // Holds back part p of every batch for which slow(p) holds.
    explicit BandWatch(bool (*slow)(int part)) : m_slow(slow) { setBandObserver(&BandWatch::event, this); }
    ~BandWatch() { setBandObserver(nullptr, nullptr); }
    BandWatch(BandWatch const&) = delete;
    BandWatch& operator=(BandWatch const&) = delete;

    bool overlapped() const { return m_overlapped.load(); }
    void forget() { m_overlapped = false; }
    // Whether a part has begun and is not painted yet.
    bool painting()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto const& batch : m_painting)
            if (batch.second > 0)
                return true;
        return false;
    }

private:
    static void event(void* context, long long batch, int part, bool painted)
    {
        auto* self = static_cast<BandWatch*>(context);
        {
            std::lock_guard<std::mutex> lock(self->m_mutex);
            if (painted) {
                --self->m_painting[batch];
                return;
            }
            if (self->m_painting[batch - 1] > 0)
                self->m_overlapped = true;
            ++self->m_painting[batch];
        }
        if (self->m_slow && self->m_slow(part))
            std::this_thread::sleep_for(std::chrono::microseconds(300));
    }

    bool (*m_slow)(int);
    std::mutex m_mutex;
    std::map<long long, int> m_painting; // parts begun and not yet painted
    std::atomic<bool> m_overlapped{false};
};

// Asks to stop (or cancel) in the placement pass (scope 1) or the filling
// pass (scope 2) as soon as the watch saw the parts of two batches painted
// side by side there, and notes the steps taken in that pass by then.
class StopWhenOverlapped final : public Progress
{
public:
    StopWhenOverlapped(BandWatch& watch, int scope, bool cancel) : m_watch(watch), m_scope(scope), m_cancel(cancel) {}
    void setComplexity(double) override {}
    void startIsolation() override
    {
        if (++m_scopes == m_scope)
            m_watch.forget();
    }
    void endIsolation() override {}
    void setEstimate(int) override {}
    void addStep(int n) override
    {
        if (m_scopes == m_scope)
            m_steps += n;
    }
    bool cancelled() const override { return m_cancel && due(); }
    bool stopped() const override { return !m_cancel && due(); }

    mutable long long stepsAtStop = -1;

private:
    bool due() const
    {
        if (stepsAtStop < 0 && m_scopes == m_scope && m_watch.overlapped())
            stepsAtStop = m_steps;
        return stepsAtStop >= 0;
    }
    BandWatch& m_watch;
    int m_scope;
    bool m_cancel;
    int m_scopes = 0;
    long long m_steps = 0;
};

// Runs the pool on `count` threads for its lifetime, whatever the machine's
// cores: two batches can only be painted side by side on several.
class PoolThreads
{
public:
    explicit PoolThreads(int count) { Nuvel::ThreadPool::instance().setWorkerCount(count); }
    ~PoolThreads() { Nuvel::ThreadPool::instance().setWorkerCount(0); }
    PoolThreads(PoolThreads const&) = delete;
    PoolThreads& operator=(PoolThreads const&) = delete;
};

OilstrOption optionsOf(int thickness, int length, int curvature, int intensity, int mult, int candidates, int hue,
                       int sat, int lum)
{
    OilstrOption o;
    o.thickness = thickness;
    o.strokeLength = length;
    o.curvature = curvature;
    o.intensity = intensity;
    o.widthMultiplier = mult;
    o.randomLimit = candidates;
    o.varying.strokeHue = hue;
    o.varying.strokeSaturation = sat;
    o.varying.strokeLuminance = lum;
    return o;
}

// Index of the first float whose bits differ, or -1.
long long firstDifference(std::vector<float> const& a, std::vector<float> const& b)
{
    if (a.size() != b.size())
        return 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::memcmp(&a[i], &b[i], sizeof(float)) != 0)
            return (long long)i;
    return -1;
}

} // namespace

TEST(StrokeReference, CanvasEqualsTheSlowReferenceBitForBit)
{
    struct Row
    {
        char const* what;
        int w, h;
        int W, H; // the plane the rectangle belongs to (sets the stroke scale)
        int thickness, length, curvature, intensity, mult, candidates;
        int hue, sat, lum;
    };
    Row const rows[] = {
        // Strokes of a few pixels on a small picture.
        {"small strokes", 37, 23, 400, 300, 4, 25, 16, 15, 3, 10, 0, 0, 0},
        {"one row", 41, 1, 600, 600, 3, 20, 10, 20, 2, 5, 0, 0, 0},
        {"one column", 1, 29, 600, 600, 3, 20, 10, 20, 2, 5, 0, 0, 0},
        {"one pixel", 1, 1, 800, 800, 5, 30, 0, 15, 3, 1, 0, 0, 0},
        {"straight, one candidate, no bristles", 30, 30, 1000, 1000, 6, 30, 0, 0, 1, 1, 0, 0, 0},
        {"strong bend and bristles, colour jitter", 33, 27, 1200, 900, 5, 40, 50, 50, 4, 50, 20, 30, 40},
        // A large plane seen through a small rectangle: wide, long strokes
        // that the renderer paints in bands on several threads.
        {"wide strokes in bands", 64, 48, 6000, 5000, 9, 40, 18, 15, 3, 10, 0, 0, 0},
        {"wide strokes, tall rectangle", 24, 70, 7000, 7000, 10, 50, 30, 30, 2, 8, 0, 0, 0},
    };
    unsigned seed = 1;
    for (Row const& r : rows) {
        SCOPED_TRACE(r.what);
        Scene const scene(r.w, r.h, r.mult, seed++);
        OilstrOption o;
        o.thickness = r.thickness;
        o.strokeLength = r.length;
        o.curvature = r.curvature;
        o.intensity = r.intensity;
        o.widthMultiplier = r.mult;
        o.randomLimit = r.candidates;
        o.varying.strokeHue = r.hue;
        o.varying.strokeSaturation = r.sat;
        o.varying.strokeLuminance = r.lum;
        StrokeParams const sp = strokeParams(o, r.w, r.h, r.W, r.H);

        SlowStrokes slow(scene.input(), o, sp);
        StdRand rng(0);
        slow.run(rng);
        // The reference paints something on every picture.
        bool painted = false;
        for (std::size_t i = 3; i < slow.canvas.size(); i += 4)
            painted = painted || slow.canvas[i] > 0.0f;
        EXPECT_TRUE(painted);

        // One band on this thread, a few bands, and more bands than rows;
        // the default batch (one on these pictures) and small batches,
        // painted by the workers while the next strokes are decided and
        // the coverage is asked across both.
        for (int bands : {1, 3, 8, 100})
            for (long long batch : {0LL, 60LL, 700LL, 5000LL}) {
                std::vector<float> const fast = fastCanvas(scene, o, sp, bands, batch);
                long long const at = firstDifference(fast, slow.canvas);
                EXPECT_EQ(at, -1) << bands << " bands, batches of " << batch << " dots: pixel " << at / 4
                                  << " channel " << at % 4 << " is " << (at >= 0 ? fast[std::size_t(at)] : 0.0f)
                                  << ", reference " << (at >= 0 ? slow.canvas[std::size_t(at)] : 0.0f);
            }
    }
}

// Where the placement's strokes lie deep, they are painted together tile by
// tile, each pixel from the last dot that sets it outright: on pictures
// larger than a tile, with long, wide strokes that cross the tiles'
// borders, overlap each other many times and run off the picture's edges,
// the canvas is the one that painting every dot after the other gives (in
// small batches), to the bit, on one band and several.
TEST(StrokeReference, DeepStrokesPaintedByTilesEqualOneDotAfterAnother)
{
    struct Row
    {
        char const* what;
        int w, h, W, H;
        int thickness, length, curvature, intensity, mult, candidates;
        int hue, sat, lum;
    };
    Row const rows[] = {
        {"tiles of a wide picture", 150, 110, 3000, 2000, 20, 60, 10, 20, 3, 10, 0, 0, 0},
        {"a tall picture, strong bend, bristles and colour jitter", 70, 200, 2500, 3000, 20, 60, 60, 60, 3, 20, 20, 30,
         40},
        {"a picture of one tile and a column", 65, 64, 4000, 4000, 20, 50, 0, 15, 3, 5, 0, 0, 0},
    };
    unsigned seed = 200;
    for (Row const& r : rows) {
        SCOPED_TRACE(r.what);
        Scene const scene(r.w, r.h, r.mult, seed++);
        OilstrOption const o = optionsOf(r.thickness, r.length, r.curvature, r.intensity, r.mult, r.candidates, r.hue,
                                         r.sat, r.lum);
        StrokeParams const sp = strokeParams(o, r.w, r.h, r.W, r.H);
        long long const before = deepPartsPainted();
        std::vector<float> const oneByOne = fastCanvas(scene, o, sp, 1, 2000);
        EXPECT_EQ(deepPartsPainted(), before) << "small batches are painted one dot after the other";
        bool painted = false;
        for (std::size_t i = 3; i < oneByOne.size(); i += 4)
            painted = painted || oneByOne[i] > 0.0f;
        EXPECT_TRUE(painted);
        for (int bands : {1, 3, 0}) {
            long long const start = deepPartsPainted();
            std::vector<float> const tiled = fastCanvas(scene, o, sp, bands, 0);
            EXPECT_GT(deepPartsPainted(), start) << bands << " bands: the strokes lie deep";
            long long const at = firstDifference(tiled, oneByOne);
            EXPECT_EQ(at, -1) << bands << " bands: pixel " << at / 4 << " channel " << at % 4 << " is "
                              << (at >= 0 ? tiled[std::size_t(at)] : 0.0f) << ", painted in order "
                              << (at >= 0 ? oneByOne[std::size_t(at)] : 0.0f);
        }
    }
}

// The filling pass decides its strokes on a coverage plane of its own and
// paints them later in batches, on the workers: on pictures where it lays
// many strokes, over many batches, the canvas is still the reference's.
TEST(StrokeReference, FillingPaintedInBatchesEqualsTheReference)
{
    struct Row
    {
        char const* what;
        int w, h, W, H;
        int thickness, length, curvature, intensity, mult, candidates;
        int hue, sat, lum;
    };
    Row const rows[] = {
        // One candidate leaves much of the picture to the filling pass.
        {"thin short strokes", 90, 70, 500, 400, 2, 12, 5, 20, 2, 1, 0, 0, 0},
        {"thick long bent strokes", 80, 60, 1500, 1200, 7, 45, 40, 40, 3, 1, 0, 0, 0},
        {"bristles and colour jitter", 70, 64, 900, 900, 4, 30, 10, 60, 2, 2, 25, 20, 30},
        {"wide picture", 140, 24, 900, 300, 3, 25, 0, 15, 1, 1, 0, 0, 0},
        {"tall picture", 22, 130, 300, 900, 3, 25, 20, 15, 4, 1, 0, 0, 0},
    };
    unsigned seed = 40;
    for (Row const& r : rows) {
        SCOPED_TRACE(r.what);
        Scene const scene(r.w, r.h, r.mult, seed++);
        OilstrOption const o = optionsOf(r.thickness, r.length, r.curvature, r.intensity, r.mult, r.candidates, r.hue,
                                         r.sat, r.lum);
        StrokeParams const sp = strokeParams(o, r.w, r.h, r.W, r.H);
        SlowStrokes slow(scene.input(), o, sp);
        StdRand rng(0);
        slow.run(rng);
        EXPECT_GT(slow.fillingStrokes, 20);
        for (int bands : {1, 4, 0})
            for (long long batch : {0LL, 150LL, 2000LL}) {
                std::vector<float> const fast = fastCanvas(scene, o, sp, bands, batch);
                long long const at = firstDifference(fast, slow.canvas);
                EXPECT_EQ(at, -1) << bands << " bands, batches of " << batch << " dots: pixel " << at / 4
                                  << " channel " << at % 4;
            }
    }
}

// A stop or a cancel in the middle of the filling pass leaves the canvas
// as the strokes laid so far paint it: none of them is left unpainted in a
// batch.
TEST(StrokeReference, StopOrCancelInTheFillingPassPaintsTheStrokesSoFar)
{
    Scene const scene(80, 60, 3, 77);
    OilstrOption const o = optionsOf(4, 30, 15, 30, 3, 1, 10, 0, 0);
    StrokeParams const sp = strokeParams(o, scene.w, scene.h, 1200, 900);
    SlowStrokes whole(scene.input(), o, sp);
    StdRand wholeRng(0);
    whole.run(wholeRng);
    long long const all = whole.fillingStrokes;
    ASSERT_GT(all, 10);
    for (long long strokes : {1LL, all / 2, all - 1})
        for (bool cancel : {false, true}) {
            SlowStrokes slow(scene.input(), o, sp);
            StdRand rng(0);
            slow.run(rng, strokes);
            for (int bands : {1, 4})
                for (long long batch : {0LL, 300LL}) {
                    SCOPED_TRACE(::testing::Message() << (cancel ? "cancel" : "stop") << " after " << strokes
                                                      << " filling strokes, " << bands << " bands, batches of "
                                                      << batch);
                    StopInFilling progress(strokes, cancel);
                    std::vector<float> const fast = fastCanvas(
                        scene, o, sp, bands, batch, &progress, cancel ? StrokeOutcome::Cancelled : StrokeOutcome::Stopped);
                    EXPECT_EQ(firstDifference(fast, slow.canvas), -1);
                }
        }
}

// A part of the next batch starts as soon as the parts of the batch before
// that share its pixels are painted, while the others are still painted:
// with parts held back on purpose (the first, the second, every third; a
// few of many narrow parts of small batches), the canvas is still the
// reference's, and parts of two batches were painted side by side.
TEST(StrokeReference, NextBatchStartsBesideTheLastPartsOfTheOneBefore)
{
    struct Row
    {
        char const* what;
        int w, h, W, H;
        int thickness, length, curvature, intensity, mult, candidates;
        int bands;
        long long batch;
        bool (*slow)(int part);
    };
    auto first = [](int p) { return p == 0; };
    auto second = [](int p) { return p == 1; };
    auto everyThird = [](int p) { return p % 3 == 0; };
    auto everySixteenth = [](int p) { return p % 16 == 8; };
    Row const rows[] = {
        // Many placement batches of a stroke or two.
        {"placement, first part slow", 80, 60, 600, 600, 4, 25, 10, 20, 2, 10, 4, 300, first},
        // Wide strokes on a wide rectangle: bands of columns.
        {"wide strokes, first part slow", 64, 48, 6000, 5000, 9, 40, 18, 15, 3, 10, 4, 700, first},
        {"wide strokes, second part slow", 64, 48, 6000, 5000, 9, 40, 18, 15, 3, 10, 3, 2000, second},
        // A tall rectangle: bands of rows, and of columns for the batches
        // whose strokes lie wider than tall.
        {"tall rectangle, every third part slow", 24, 70, 7000, 7000, 10, 50, 30, 30, 2, 8, 4, 1500, everyThird},
        {"tall rectangle, narrow parts", 24, 70, 7000, 7000, 10, 50, 30, 30, 2, 8, 100, 400, everySixteenth},
        // Many filling strokes: the filling pass's batches overlap too.
        {"filling, first part slow", 90, 70, 500, 400, 2, 12, 5, 20, 2, 1, 4, 150, first},
        {"filling, narrow parts", 90, 70, 500, 400, 2, 12, 5, 20, 2, 1, 100, 300, everySixteenth},
    };
    PoolThreads const threads(4);
    unsigned seed = 90;
    for (Row const& r : rows) {
        SCOPED_TRACE(r.what);
        Scene const scene(r.w, r.h, r.mult, seed++);
        OilstrOption const o = optionsOf(r.thickness, r.length, r.curvature, r.intensity, r.mult, r.candidates, 0, 0, 0);
        StrokeParams const sp = strokeParams(o, r.w, r.h, r.W, r.H);
        SlowStrokes slow(scene.input(), o, sp);
        StdRand rng(0);
        slow.run(rng);
        BandWatch watch(r.slow);
        std::vector<float> const fast = fastCanvas(scene, o, sp, r.bands, r.batch);
        long long const at = firstDifference(fast, slow.canvas);
        EXPECT_EQ(at, -1) << "pixel " << at / 4 << " channel " << at % 4;
        EXPECT_TRUE(watch.overlapped());
    }
}

// A stop (or, in the filling pass, a cancel) that comes while the parts of
// two batches are painted side by side leaves the canvas as the strokes
// laid so far paint it; a cancel in the placement pass returns with no
// part still painting.
TEST(StrokeReference, StopOrCancelWhileTwoBatchesArePainted)
{
    struct Row
    {
        char const* what;
        int w, h, W, H;
        int thickness, length, curvature, intensity, mult, candidates;
        int scope; // 1: the placement pass, 2: the filling pass
        long long batch;
    };
    Row const rows[] = {
        {"in the placement pass", 80, 60, 600, 600, 4, 25, 10, 20, 2, 10, 1, 300},
        {"in the filling pass", 90, 70, 500, 400, 2, 12, 5, 20, 2, 1, 2, 150},
    };
    PoolThreads const threads(4);
    unsigned seed = 120;
    for (Row const& r : rows) {
        for (bool cancel : {false, true}) {
            SCOPED_TRACE(::testing::Message() << (cancel ? "cancel " : "stop ") << r.what);
            Scene const scene(r.w, r.h, r.mult, seed);
            OilstrOption const o
                = optionsOf(r.thickness, r.length, r.curvature, r.intensity, r.mult, r.candidates, 0, 0, 0);
            StrokeParams const sp = strokeParams(o, r.w, r.h, r.W, r.H);
            BandWatch watch([](int p) { return p == 0; });
            StopWhenOverlapped progress(watch, r.scope, cancel);
            StrokeOutcome const expected = cancel ? StrokeOutcome::Cancelled : StrokeOutcome::Stopped;
            std::vector<float> canvas(std::size_t(scene.w) * std::size_t(scene.h) * 4, 0.0f);
            StdRand fastRng(0);
            EXPECT_EQ(strokeStage(scene.input(), o, sp, canvas.data(), fastRng, &progress, 0.5, 0.5, {}, 4, r.batch),
                      expected);
            ASSERT_GT(progress.stepsAtStop, 0);
            // Nothing paints on after the return.
            std::vector<float> const returned = canvas;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            EXPECT_EQ(firstDifference(canvas, returned), -1);
            if (cancel && r.scope == 1)
                continue; // a cancelled placement's canvas is thrown away
            SlowStrokes slow(scene.input(), o, sp);
            StdRand rng(0);
            if (r.scope == 1)
                slow.run(rng, -1, progress.stepsAtStop);
            else
                slow.run(rng, progress.stepsAtStop);
            EXPECT_EQ(firstDifference(canvas, slow.canvas), -1);
        }
        ++seed;
    }
}

// The preview's frame is shown only while no part is being painted: with
// a frame callback every batch waits for the one before, and the canvas is
// still the reference's.
TEST(StrokeReference, FrameIsShownWhileNoBatchIsPainted)
{
    Scene const scene(80, 60, 2, 150);
    OilstrOption const o = optionsOf(4, 25, 10, 20, 2, 10, 0, 0, 0);
    StrokeParams const sp = strokeParams(o, scene.w, scene.h, 600, 600);
    SlowStrokes slow(scene.input(), o, sp);
    StdRand slowRng(0);
    slow.run(slowRng);
    PoolThreads const threads(4);
    BandWatch watch([](int p) { return p == 0; });
    int frames = 0, framesWhilePainting = 0;
    std::function<void()> const frame = [&] {
        ++frames;
        if (watch.painting())
            ++framesWhilePainting;
    };
    std::vector<float> canvas(std::size_t(scene.w) * std::size_t(scene.h) * 4, 0.0f);
    StdRand rng(0);
    EXPECT_EQ(strokeStage(scene.input(), o, sp, canvas.data(), rng, nullptr, 0.5, 0.5, frame, 4, 300),
              StrokeOutcome::Done);
    EXPECT_GT(frames, 20);
    EXPECT_EQ(framesWhilePainting, 0);
    EXPECT_FALSE(watch.overlapped());
    EXPECT_EQ(firstDifference(canvas, slow.canvas), -1);
}
