#include "effect/detail/Strokes.h"

#include "effect/detail/Orientation.h"
#include "effect/detail/PrePasses.h"
#include "effect/detail/Random.h"

#include "effect/detail/Parallel.h"
#include "effect/detail/PlaneBuffer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <emmintrin.h>

namespace Nuvel {
namespace Effect {

namespace {

std::atomic<long long> g_deepParts{0};

// Rounds halves away from zero; NaN and out-of-range values give `fallback`.
inline int roundToInt(float v, int fallback)
{
    if (!(v > -1.0e9f && v < 1.0e9f))
        return fallback;
    // Halves away from zero, exactly (v - trunc(v) is exact in float),
    // without a branch on the fraction (it is as often above a half as
    // below: a branch would miss half the time).
    int const i = int(v);
    float const f = v - float(i);
    return i + int(f >= 0.5f) - int(f <= -0.5f);
}

// Rounds to the nearest integer, ties to even (the processor's rounding);
// NaN and values beyond the int range give INT_MIN. For the tile painter's
// tests, which take any integer within a half of v.
inline int nearestInt(float v)
{
    return _mm_cvtss_si32(_mm_set_ss(v));
}

inline int truncToInt(float v, int fallback)
{
    if (!(v > -1.0e9f && v < 1.0e9f))
        return fallback;
    return int(v);
}

float const kMaxColourDistance = 400.0f; // squared weighted distance of 20

// A dot of half-width offset j lies within hw of its sample (unit normal)
// and touches pixels up to 2.4 beyond its centre (truncated box of 1.4):
// every pixel a sample's dots touch lies within hw + kDotReach of it.
float const kDotReach = 3.0f;

// Strokes decided but not painted yet are painted together once they hold
// this many dots: enough work for every core, few wake-ups of the workers
// (at 12 megapixels one placement stroke has about 170,000 dots).
long long const kBatchDots = 1LL << 20;
// Larger pictures take one more kBatchDots a batch for every this many
// pixels: their strokes are longer and wider, and each batch ends with
// the workers waiting for its last band, so fewer, larger batches keep
// them busier (and fewer dots are cut by the bands' edges).
long long const kBatchPixels = 12000000;
// A batch of more samples than this for every kBatchPixels is painted
// before more strokes are decided (at 24 megapixels the placement of the
// bench's photos lays 1 to 2.1 million).
std::size_t const kDeepSamples = std::size_t(1) << 23;
// The filling pass's strokes are few and short (at 2 megapixels about a
// million dots in all): smaller batches keep the workers painting while
// the rest are decided.
long long const kFillingBatchDots = 1LL << 17;
// Fewer dots than this are painted on the calling thread: waking the
// workers would cost more.
long long const kParallelDots = 1LL << 14;
int const kBandsPerWorker = 3;
// The sample whose pixels are fetched into the caches while one is painted.
int const kPrefetchAhead = 3;
// A batch with this many dots a pixel of its box is painted tile by tile:
// most of its dots' writes are overwritten by later dots of the batch.
double const kDeepDots = 16.0;
// A batch in flight has its coverage copied aside when more queries than
// this are expected on its cells while it is painted.
double const kCopyWhenQueries = 4.0;

// Grid of the pending strokes: cells of 64 x 64 pixels list the runs of up
// to kChunk samples of a half whose dots may touch them, or, in a deep
// batch, the halves (a wide stroke's run would be listed in a hundred
// cells).
int const kCellShift = 6;
int const kChunk = 8;
// A deep batch's query passes over a listed half's runs in groups of this
// many.
int const kGroupRuns = 8;
// A deep batch is painted in tiles of 64 x 64 pixels.
int const kTileShift = 6;
int const kTile = 1 << kTileShift;
// A batch one of whose cells lists this many entries is full: the queries
// there would go through many of them.
std::size_t const kFullCell = 1024;
// Without live frames the placement puts all its strokes into one batch
// (within kDeepSamples) when the first of every kProbe of its steps lay
// kDeepProbe dots a pixel of the picture or more, projected over all its
// steps (where strokes run long and wide over flat fields, the later ones
// overwrite most of what the earlier ones paint); else into batches of
// kBatchDots, painted while the next ones are decided. The first strokes,
// laid where nothing is painted yet, are the largest: at 24 megapixels the
// projection is 31-33 on close-up textures and foliage (13.5 dots a pixel
// in the end), 120-170 on smooth photos (22 and more).
long long const kProbe = 64;
double const kDeepProbe = 64.0;

// Four floats in one SSE register (GCC vector extension), and four ints.
using Float4 = float __attribute__((vector_size(16)));
using Int4 = int __attribute__((vector_size(16)));

// Square roots of the lanes, each rounded as std::sqrt rounds it.
inline Float4 sqrt4(Float4 v)
{
    return reinterpret_cast<Float4>(_mm_sqrt_ps(reinterpret_cast<__m128>(v)));
}

struct Clip
{
    int x0, y0, x1, y1; // [x0, x1) x [y0, y1)
};

inline bool closeColour(float const* c, float const* ref)
{
    float const dr = c[0] - ref[0], dg = c[1] - ref[1], db = c[2] - ref[2];
    return !(0.299f * dr * dr + 0.587f * dg * dg + 0.114f * db * db > kMaxColourDistance);
}

inline float const* workAt(StrokeInput const& in, int x, int y)
{
    return in.working + (std::size_t(y) * std::size_t(in.w) + std::size_t(x)) * 3;
}

// A sample of a stroke's trace: its centre, unit normal and half-width.
struct Sample
{
    float x, y, nx, ny, hw;
};

// One half of a stroke: samples [first, count) of its trace, each painted
// as a cross-section of dots.
struct Half
{
    int stroke;        // index of its stroke's colours and profile
    int first, count;  // painted samples
    std::size_t base;  // sample 0 in the sample arrays
    std::size_t ended; // bristle 0 in the ended-at array
    Clip box;          // every pixel its dots can touch
    int run0, runs;    // its runs in the batch's run array
    int group0, groups; // its groups of runs (listed whole in a deep batch)
};

struct StrokeColours
{
    float paint[3];
    float ref[3];
    std::size_t profile; // bristle 0 in the profile array
};

// A half, or one of its runs, listed in a grid cell.
struct Entry
{
    int half;
    int run; // its one run listed here, -1: all of them
};

// A cell's entries go into blocks of this many, side by side in memory: a
// query reads them newest first, one block after the other.
int const kBlockEntries = 15;
// How many entries ahead a query fetches their halves.
int const kPrefetchEntries = 3;
struct EntryBlock
{
    int prev;  // the cell's block before, -1 at its start
    int count; // entries used
    Entry entry[kBlockEntries];
};

// A run of samples [first, last) of one half and the pixels [x0, x1] x
// [y0, y1] its dots can touch. A pixel that one of its dots covers lies
// within `slab` of the line through its first sample (sx, sy) along that
// sample's normal: (tx, ty) is the direction across that line.
struct Run
{
    int half;
    int first, last;
    int x0, y0, x1, y1;
    float sx, sy, tx, ty, slab;
};

// Runs [run0, run1) of a half taken together for the queries of a deep
// batch, which list whole halves: the pixels their dots can touch lie in
// the box [x0, x1] x [y0, y1], and their place along the direction (tx, ty)
// of the group's middle sample (rx, ry) lies in [lo, hi].
struct RunGroup
{
    int run0, run1;
    int x0, y0, x1, y1;
    float rx, ry, tx, ty, lo, hi;
};

// The dot at offset j of a sample: its centre and the pixel box it may
// paint inside `clip`. dotBox is false when the box is empty, dotAt also
// when the dot paints nothing (its centre is off the image or too far from
// the stroke's colour).
struct Dot
{
    float cx, cy;
    int xa, xb, ya, yb;
};
inline bool dotBox(StrokeInput const& in, float X0, float Y0, float nx, float ny, int j, Clip const& clip, Dot& d)
{
    d.cx = X0 + float(j) * nx;
    d.cy = Y0 + float(j) * ny;
    d.ya = std::max(clip.y0, std::max(0, truncToInt(d.cy - 1.4f, 0)));
    d.yb = std::min(clip.y1 - 1, std::min(in.h - 1, truncToInt(d.cy + 1.4f, in.h - 1)));
    if (d.ya > d.yb)
        return false;
    d.xa = std::max(clip.x0, std::max(0, truncToInt(d.cx - 1.4f, 0)));
    d.xb = std::min(clip.x1 - 1, std::min(in.w - 1, truncToInt(d.cx + 1.4f, in.w - 1)));
    return d.xa <= d.xb;
}
inline bool dotPaints(StrokeInput const& in, Dot const& d, float const* ref)
{
    int const rx = roundToInt(d.cx, -1), ry = roundToInt(d.cy, -1);
    if (rx < 0 || ry < 0 || rx >= in.w || ry >= in.h)
        return false;
    return closeColour(workAt(in, rx, ry), ref);
}
inline bool dotAt(StrokeInput const& in, float X0, float Y0, float nx, float ny, int j, float const* ref,
                  Clip const& clip, Dot& d)
{
    return dotBox(in, X0, Y0, nx, ny, j, clip, d) && dotPaints(in, d, ref);
}

// Whether the dot covers pixel (px, py) of the box: its squared distance
// d2 from the centre and its place u across the stroke (bristle k = int(u)
// still painting at `sample`).
inline bool dotCovers(Dot const& d, float X0, float Y0, float nx, float ny, float hw, int sample,
                      int const* endedAt, int last, int px, int py, float& d2, float& u, int& k)
{
    float const ddy = float(py) - d.cy;
    float const ddx = float(px) - d.cx;
    d2 = ddx * ddx + ddy * ddy;
    if (d2 > 1.9599999f)
        return false;
    float const width = 2.0f * hw + 1.0f;
    u = (float(px) - X0) * nx + hw + (float(py) - Y0) * ny;
    if (!(u >= 0.0f && u <= width))
        return false;
    k = int(u);
    return !(k > last || endedAt[std::size_t(k)] <= sample);
}

// Each cell's entries in the order they were added, in blocks linked back
// from the newest through EntryBlock::prev.
struct Cell
{
    int tail = -1; // its newest block
    std::size_t count = 0;
};

// What a part of a batch's painting is doing. The deciding thread pins a
// free part, or a part whose coverage is being copied, for the moment it
// reads the canvas there (the canvas is untouched until the part is
// painted); a painter claims a free part once the parts of the batch
// before that share its pixels are painted, copies the coverage of the
// part's touched pixels aside, and only then paints it.
enum PartState : int { kFree = 0, kPinned = 1, kCopying = 2, kPainting = 3, kDone = 4, kCopyingPinned = 5 };

// Waits a moment for another thread (the pins last a few loads).
inline void pauseSpin()
{
    _mm_pause();
}

// Where the parts of a launched batch stand. They outlive the batch's
// strokes by one launch: the batch launched next reads them.
struct PartStates
{
    std::vector<std::atomic<int>> state; // PartState of each part
    std::atomic<int> done{0};            // parts painted
    int parts = 0;
};

// Strokes decided in order, not painted yet: their samples, colours,
// ended bristles, and a grid of the cells their dots may touch.
struct Batch
{
    // The traces' samples, side by side in memory: a query or a tile
    // reads all five values of a few samples in a row.
    std::vector<Sample> S;
    std::vector<Cell> cells;
    std::vector<EntryBlock> blocks; // the cells' entries
    std::vector<Run> runs; // every half's runs, in painting order
    std::vector<RunGroup> groups; // the halves' groups of runs, when listed whole
    std::vector<int> touched; // cells with entries
    std::vector<Half> halves;
    std::vector<StrokeColours> strokes;
    std::vector<float> profile;
    std::vector<int> ended;
    std::size_t used = 0;
    long long dots = 0;
    bool fullCell = false; // a cell lists kFullCell entries
    Clip box{0, 0, 0, 0};

    // The painting's split: `parts` bands of the box's rows (else its
    // columns), [cuts[p], cuts[p + 1]), from origin to origin + span.
    bool rows = true;
    int origin = 0, span = 0, parts = 0;
    std::vector<int> cuts;      // parts + 1 band starts
    // The dots along the rows and along the columns, as differences (each
    // run of samples spreads its dots evenly over its box), and the
    // split's scratch.
    std::vector<double> rowDots, columnDots, weight;
    PartStates* run = nullptr; // its parts, once launched
    bool copied = false;       // painters copy the coverage aside
    // The parts of the batch launched before this one while it was still
    // being painted (else null), and for each part of this one the parts
    // of that batch, [before[2p], before[2p + 1]], whose pixels it shares:
    // the part starts once they are painted.
    PartStates const* prev = nullptr;
    std::vector<int> before;
    long long serial = 0; // batches launched before this one

    int partStart(int p) const { return cuts[std::size_t(p)]; }

    // Whether its dots lie deep: it is painted tile by tile.
    bool deep() const
    {
        double const area = double(std::max(0, box.x1 - box.x0)) * double(std::max(0, box.y1 - box.y0));
        return double(dots) >= kDeepDots * area;
    }

    // The part whose band holds pixel (x, y), -1 when none does.
    int partOf(int x, int y) const
    {
        int const v = rows ? y : x;
        if (v < origin || v >= origin + span)
            return -1;
        return int(std::upper_bound(cuts.begin(), cuts.begin() + parts + 1, v) - cuts.begin()) - 1;
    }

    Clip partClip(int p, int w, int h) const
    {
        Clip clip{0, 0, w, h};
        if (rows) {
            clip.y0 = partStart(p);
            clip.y1 = partStart(p + 1);
        } else {
            clip.x0 = partStart(p);
            clip.x1 = partStart(p + 1);
        }
        return clip;
    }

    // Every pixel that part p reads or writes: the canvas it paints lies in
    // its clip and in the batch's box, the coverage it copies aside in its
    // clip and in the grid cells the batch's runs touch, inside the box
    // widened to whole cells.
    Clip partReach(int p, int w, int h) const
    {
        Clip r = partClip(p, w, h);
        int const cell = 1 << kCellShift;
        r.x0 = std::max(r.x0, box.x0 & ~(cell - 1));
        r.y0 = std::max(r.y0, box.y0 & ~(cell - 1));
        r.x1 = std::min(r.x1, std::min(w, (box.x1 + cell - 1) & ~(cell - 1)));
        r.y1 = std::min(r.y1, std::min(h, (box.y1 + cell - 1) & ~(cell - 1)));
        return r;
    }
};

// Strokes decided in order whose painting is put off, so that many are
// painted at once in bands on all cores. The canvas's coverage (alpha) at
// any pixel, as the strokes decided so far leave it, is answered exactly
// from the painted canvas and the pending dots over that pixel, in the
// order one sequential pass would paint them.
//
// A full batch is handed to the workers (launch()) while the strokes of
// the next batch are decided here: a coverage query then starts from the
// canvas as the batch in flight found it (the canvas itself where that
// part is not painted yet, the copy its painter took where it is being
// painted) and adds the dots of both batches; where the part is painted,
// from the canvas.
//
// When the next batch is full it is launched at once, while the workers
// still paint the last parts of the batch in flight: a part of the new
// batch starts as soon as every part of the older one that shares a pixel
// with it is painted (a part reads and writes only pixels of its own band),
// so every pixel still receives its dots in the sequential order. The
// deciding thread then waits for the older batch to end before it decides
// more strokes: the queries see one batch in flight at a time, and the
// parts of the new one that started early copied the coverage as the
// older one left it, which is what the queries must see. The states of the
// parts take turns over three sets, so that a batch's launch never resets
// the states that the batch in flight waits on.
//
// The filling pass asks for the coverage right where its last strokes lie,
// at every pixel it passes. It keeps a plane of its own instead
// (startCoverage()): the canvas's alpha, to which each stroke adds the
// alpha of its dots as it is decided (cover()), with the very steps the
// painting takes. Its strokes are then painted in batches like the
// placement's, and nothing asks the canvas or the pending dots.
class Pending
{
public:
    Pending(StrokeInput const& in, float* canvas, std::size_t samples, std::size_t bristles, long long batchDots,
            std::size_t batchSamples, int queriesPerStroke)
        : m_in(in), m_canvas(canvas), m_samples(samples), m_bristles(bristles), m_batchDots(batchDots),
          m_batchSamples(batchSamples),
          m_queriesPerStroke(queriesPerStroke),
          m_parallelDots(std::min(kParallelDots, batchDots / 4)), m_cellsW(((in.w - 1) >> kCellShift) + 1),
          m_cellsH(((in.h - 1) >> kCellShift) + 1)
    {
        for (Batch& b : m_batches) {
            m_bodies[&b - m_batches] = {this, &b};
            b.cells.resize(std::size_t(m_cellsW) * std::size_t(m_cellsH));
            b.rowDots.assign(std::size_t(in.h) + 1, 0.0);
            b.columnDots.assign(std::size_t(in.w) + 1, 0.0);
            b.box = {in.w, in.h, 0, 0};
        }
    }

    ~Pending()
    {
        try {
            m_job.wait();
        } catch (...) {
        }
    }

    Pending(Pending const&) = delete;
    Pending& operator=(Pending const&) = delete;

    // Called as each part of a launched batch begins and once it is painted.
    void observe(BandObserver observer, void* context)
    {
        m_observer = observer;
        m_observerContext = context;
    }

    // The batch that new strokes go to.
    Batch& current() { return *m_cur; }

    // A new stroke with its colours and bristle profile (`bristles` values).
    void beginStroke(float const* paint, float const* ref, float const* profile)
    {
        Batch& b = *m_cur;
        StrokeColours c{{paint[0], paint[1], paint[2]}, {ref[0], ref[1], ref[2]}, b.profile.size()};
        b.profile.insert(b.profile.end(), profile, profile + m_bristles);
        b.strokes.push_back(c);
    }

    // Room for one trace; its sample i goes to index base() + i of the
    // current batch's sample arrays.
    std::size_t base()
    {
        Batch& b = *m_cur;
        std::size_t const need = b.used + m_samples;
        if (b.S.size() < need)
            b.S.resize(need);
        return b.used;
    }

    // The half of the last stroke traced at base(), with its widths in HW
    // and its ended bristles (`bristles` values).
    void addHalf(int first, int count, int const* endedAt, long long dots)
    {
        Batch& B = *m_cur;
        std::size_t const b = B.used;
        B.used += std::size_t(std::max(count, 0));
        if (count - first <= 0)
            return;
        Half h{int(B.strokes.size()) - 1, first, count, b, B.ended.size(), {0, 0, 0, 0}, int(B.runs.size()), 0,
               int(B.groups.size()), 0};
        B.ended.insert(B.ended.end(), endedAt, endedAt + m_bristles);
        int const index = int(B.halves.size());
        // The coverage plane answers the filling pass: no grid then.
        bool const grid = m_coverage == nullptr;
        float bx0 = 0, by0 = 0, bx1 = 0, by1 = 0;
        for (int a = first; a < count; a += kChunk) {
            int const e = std::min(count, a + kChunk);
            float x0 = B.S[b + std::size_t(a)].x, x1 = x0, y0 = B.S[b + std::size_t(a)].y, y1 = y0, r = 0.0f;
            long long runDots = 0;
            for (int i = a; i < e; ++i) {
                std::size_t const s = b + std::size_t(i);
                x0 = std::min(x0, B.S[s].x);
                x1 = std::max(x1, B.S[s].x);
                y0 = std::min(y0, B.S[s].y);
                y1 = std::max(y1, B.S[s].y);
                r = std::max(r, B.S[s].hw);
                runDots += 2 * (long long)B.S[s].hw + 1;
            }
            r += kDotReach;
            x0 -= r, x1 += r, y0 -= r, y1 += r;
            if (a == first) {
                bx0 = x0, bx1 = x1, by0 = y0, by1 = y1;
            } else {
                bx0 = std::min(bx0, x0), bx1 = std::max(bx1, x1);
                by0 = std::min(by0, y0), by1 = std::max(by1, y1);
            }
            // Sample centres lie on the image, so the boxes are finite.
            int const px0 = std::max(0, int(std::floor(x0))), px1 = std::min(m_in.w - 1, int(std::ceil(x1)));
            int const py0 = std::max(0, int(std::floor(y0))), py1 = std::min(m_in.h - 1, int(std::ceil(y1)));
            double const perColumn = double(runDots) / double(px1 - px0 + 1);
            B.columnDots[std::size_t(px0)] += perColumn;
            B.columnDots[std::size_t(px1) + 1] -= perColumn;
            double const perRow = double(runDots) / double(py1 - py0 + 1);
            B.rowDots[std::size_t(py0)] += perRow;
            B.rowDots[std::size_t(py1) + 1] -= perRow;
            B.runs.push_back(runOf(B, b, index, a, e, px0, py0, px1, py1));
        }
        h.runs = int(B.runs.size()) - h.run0;
        h.box = {std::max(0, int(std::floor(bx0))), std::max(0, int(std::floor(by0))),
                 std::min(m_in.w, int(std::ceil(bx1)) + 1), std::min(m_in.h, int(std::ceil(by1)) + 1)};
        // Small batches list each run in the cells of its box, a deep one
        // the half in the cells of the half's.
        auto list = [&](int run, Clip const& box) {
            if (box.x0 >= box.x1 || box.y0 >= box.y1)
                return;
            int const cx0 = box.x0 >> kCellShift, cx1 = (box.x1 - 1) >> kCellShift;
            int const cy0 = box.y0 >> kCellShift, cy1 = (box.y1 - 1) >> kCellShift;
            for (int cy = cy0; cy <= cy1; ++cy)
                for (int cx = cx0; cx <= cx1; ++cx) {
                    int const cell = cy * m_cellsW + cx;
                    Cell& c = B.cells[std::size_t(cell)];
                    if (c.count == 0)
                        B.touched.push_back(cell);
                    if (c.count % std::size_t(kBlockEntries) == 0) {
                        B.blocks.push_back({c.count ? c.tail : -1, 0, {}});
                        c.tail = int(B.blocks.size()) - 1;
                    }
                    EntryBlock& block = B.blocks[std::size_t(c.tail)];
                    block.entry[block.count++] = {index, run};
                    if (++c.count >= kFullCell)
                        B.fullCell = true;
                }
        };
        if (grid && m_byRun) {
            for (int n = h.run0; n < h.run0 + h.runs; ++n) {
                Run const& r = B.runs[std::size_t(n)];
                list(n, {r.x0, r.y0, r.x1 + 1, r.y1 + 1});
            }
        } else if (grid) {
            list(-1, h.box);
            for (int n = h.run0; n < h.run0 + h.runs; n += kGroupRuns)
                B.groups.push_back(groupOf(B, b, n, std::min(h.run0 + h.runs, n + kGroupRuns)));
            h.groups = int(B.groups.size()) - h.group0;
        }
        B.box = {std::min(B.box.x0, h.box.x0), std::min(B.box.y0, h.box.y0), std::max(B.box.x1, h.box.x1),
                 std::max(B.box.y1, h.box.y1)};
        B.halves.push_back(h);
        B.dots += dots;
        m_laid += dots;
    }

    // A run of the half traced at `base` with its slab: a sample's dot
    // covers a pixel only within 2 of the sample's normal line and hw + 4
    // along it (runsAt's tests), that is within hw + 6 of the sample; the
    // samples lie within `along` of the first one and their directions
    // within `turn` of its, so such a pixel lies within 2 + along +
    // (hw + 6) turn of the first sample's normal line (and a margin wide of
    // the rounding). Without finite directions, every pixel.
    static Run runOf(Batch const& B, std::size_t base, int half, int a, int e, int x0, int y0, int x1, int y1)
    {
        std::size_t const f = base + std::size_t(a);
        float const sx = B.S[f].x, sy = B.S[f].y, tx = B.S[f].ny, ty = -B.S[f].nx;
        float along = 0.0f, turn = 0.0f, reach = 0.0f;
        for (int i = a; i < e; ++i) {
            std::size_t const s = base + std::size_t(i);
            float const dx = B.S[s].x - sx, dy = B.S[s].y - sy, ex = B.S[s].ny - tx, ey = -B.S[s].nx - ty;
            along = std::max(along, dx * dx + dy * dy);
            turn = std::max(turn, ex * ex + ey * ey);
            reach = std::max(reach, B.S[s].hw + 6.0f);
        }
        along = std::sqrt(along);
        turn = std::sqrt(turn);
        float const slab = 2.5f + along + reach * turn;
        if (!(std::isfinite(slab) && std::isfinite(tx) && std::isfinite(ty)))
            return {half, a, e, x0, y0, x1, y1, 0.0f, 0.0f, 0.0f, 0.0f, INFINITY};
        return {half, a, e, x0, y0, x1, y1, sx, sy, tx, ty, slab * 1.001f};
    }

    // The group of runs [run0, run1) of the half traced at `base`. A pixel
    // that a dot of sample s covers lies within 2 of s's normal line and
    // hw + 4 along it (runsAt's tests), within hw + 6 of s, so along a
    // direction t its place differs from s's by at most 2 + (hw + 6)
    // |t - t_s| (t_s the direction at s): the group's samples' places along
    // the middle one's direction, widened by that (with runOf's margins and
    // a margin wide of the rounding of the places), bound the pixels'
    // places. Without finite directions, every pixel.
    static RunGroup groupOf(Batch const& B, std::size_t base, int run0, int run1)
    {
        Run const& r0 = B.runs[std::size_t(run0)];
        Run const& r1 = B.runs[std::size_t(run1 - 1)];
        RunGroup g{run0, run1, r0.x0, r0.y0, r0.x1, r0.y1, 0.0f, 0.0f, 0.0f, 0.0f, -INFINITY, INFINITY};
        for (int n = run0 + 1; n < run1; ++n) {
            Run const& r = B.runs[std::size_t(n)];
            g.x0 = std::min(g.x0, r.x0), g.y0 = std::min(g.y0, r.y0);
            g.x1 = std::max(g.x1, r.x1), g.y1 = std::max(g.y1, r.y1);
        }
        int const a = r0.first, e = r1.last;
        std::size_t const m = base + std::size_t(a + (e - a) / 2);
        float const rx = B.S[m].x, ry = B.S[m].y, tx = B.S[m].ny, ty = -B.S[m].nx;
        float lo = INFINITY, hi = -INFINITY, turn = 0.0f, reach = 0.0f;
        for (int i = a; i < e; ++i) {
            std::size_t const s = base + std::size_t(i);
            float const place = (B.S[s].x - rx) * tx + (B.S[s].y - ry) * ty;
            float const ex = B.S[s].ny - tx, ey = -B.S[s].nx - ty;
            lo = std::min(lo, place);
            hi = std::max(hi, place);
            turn = std::max(turn, ex * ex + ey * ey);
            reach = std::max(reach, B.S[s].hw + 6.0f);
        }
        float const margin = (2.5f + reach * std::sqrt(turn)) * 1.001f + 0.05f;
        lo -= margin;
        hi += margin;
        if (std::isfinite(lo) && std::isfinite(hi) && std::isfinite(tx) && std::isfinite(ty)) {
            g.rx = rx;
            g.ry = ry;
            g.tx = tx;
            g.ty = ty;
            g.lo = lo;
            g.hi = hi;
        }
        return g;
    }

    // Room in the current batch for `times` as many strokes as it holds
    // (within its samples' cap), so that a batch growing to all strokes
    // is not copied as it grows.
    void reserve(double times)
    {
        Batch& b = *m_cur;
        double const room =
            std::min(times * 1.1, double(m_batchSamples + m_samples) / double(std::max<std::size_t>(1, b.used)));
        auto more = [&](auto& v) { v.reserve(std::size_t(double(v.size()) * room) + 16); };
        more(b.S);
        more(b.blocks);
        more(b.runs);
        more(b.groups);
        more(b.halves);
        more(b.strokes);
        more(b.profile);
        more(b.ended);
    }

    // From here on, batches of `batchDots` dots whose grid lists runs.
    void smallBatches(long long batchDots)
    {
        m_batchDots = batchDots;
        m_byRun = true;
    }
    // The dots of every stroke decided so far.
    long long laid() const { return m_laid; }

    bool full() const
    {
        return m_cur->dots >= m_batchDots || m_cur->used >= m_batchSamples || m_cur->fullCell;
    }

    // The canvas's alpha at (x, y) once every stroke decided so far is
    // painted.
    float alphaAt(int x, int y)
    {
        std::size_t const pixel = std::size_t(y) * std::size_t(m_in.w) + std::size_t(x);
        std::size_t const cell = std::size_t((y >> kCellShift) * m_cellsW + (x >> kCellShift));
        float a = 0.0f;
        int part = -1;
        if (m_flight && m_flight->cells[cell].count > 0)
            part = m_flight->partOf(x, y);
        if (part < 0) {
            a = m_canvas[pixel * 4 + 3];
        } else {
            Batch& f = *m_flight;
            std::atomic<int>& state = f.run->state[std::size_t(part)];
            for (;;) {
                int s = state.load(std::memory_order_acquire);
                if (s == kDone) {
                    a = m_canvas[pixel * 4 + 3];
                    break;
                }
                if (s == kPainting && f.copied) {
                    a = batchAlpha(f, cell, x, y, m_copy[pixel]);
                    break;
                }
                if ((s == kFree || s == kCopying) &&
                    state.compare_exchange_strong(s, s == kFree ? kPinned : kCopyingPinned, std::memory_order_acquire,
                                                  std::memory_order_relaxed)) {
                    a = m_canvas[pixel * 4 + 3];
                    state.store(s, std::memory_order_release);
                    a = batchAlpha(f, cell, x, y, a);
                    break;
                }
                // A painter is painting a part of a batch that copies
                // nothing, or the state moved on under the exchange.
                std::this_thread::yield();
            }
        }
        return batchAlpha(*m_cur, cell, x, y, a);
    }

    // From here on the strokes are decided on a coverage plane of their
    // own, the canvas's alpha as the strokes so far leave it (nothing may
    // be pending): cover() adds each stroke's dots to it, no query looks at
    // the canvas or the pending strokes, and the batches (of `batchDots`
    // dots) are painted without copying the coverage aside.
    void startCoverage(long long batchDots)
    {
        retire();
        m_batchDots = batchDots;
        m_parallelDots = std::min(kParallelDots, batchDots / 4);
        if (!m_copy.data())
            m_copy.allocate(std::size_t(m_in.w) * std::size_t(m_in.h));
        float* const cov = m_copy.data();
        parallelBands(m_in.h, [&](int first, int last) {
            std::size_t const end = std::size_t(last) * std::size_t(m_in.w);
            for (std::size_t i = std::size_t(first) * std::size_t(m_in.w); i < end; ++i)
                cov[i] = m_canvas[i * 4 + 3];
        });
        m_coverage = cov;
    }

    // The coverage plane at (x, y): the canvas's alpha once every stroke
    // decided so far is painted, at rows from the `fromRow` of every
    // cover() so far.
    float coverage(int x, int y) const
    {
        return m_coverage[std::size_t(y) * std::size_t(m_in.w) + std::size_t(x)];
    }

    // Adds the dots of the current batch's halves from `firstHalf` to the
    // coverage plane, on its rows from `fromRow` (the rows above are asked
    // no more), in the order they will be painted.
    void cover(std::size_t firstHalf, int fromRow)
    {
        Batch const& b = *m_cur;
        int const last = int(m_bristles) - 2;
        Clip const clip{0, fromRow, m_in.w, m_in.h};
        for (std::size_t n = firstHalf; n < b.halves.size(); ++n) {
            Half const& h = b.halves[n];
            if (h.box.y1 <= fromRow)
                continue;
            StrokeColours const& c = b.strokes[std::size_t(h.stroke)];
            int const* ended = b.ended.data() + h.ended;
            for (int i = h.first; i < h.count; ++i) {
                std::size_t const s = h.base + std::size_t(i);
                float const hw = b.S[s].hw;
                if (b.S[s].y + hw + kDotReach < float(fromRow))
                    continue;
                int lo, hi;
                dotsInClip(b.S[s].x, b.S[s].y, b.S[s].nx, b.S[s].ny, hw, clip, lo, hi);
                for (int j = std::min(-1, hi); j >= lo && float(j) >= -hw; --j)
                    coverDot(b, c, ended, last, s, i, j, clip);
                for (int j = std::max(0, lo); j <= hi && float(j) <= hw; ++j)
                    coverDot(b, c, ended, last, s, i, j, clip);
            }
        }
    }

    // Whether no batch is being painted (a batch in flight that has ended
    // is retired here); the canvas may be read then.
    // Whether the strokes of a batch are on the canvas: before, the canvas
    // is as blank as at the start.
    bool painted() const { return m_painted; }

    bool settled()
    {
        if (m_flight && m_flight->run->done.load(std::memory_order_acquire) == m_flight->parts)
            retire();
        return m_flight == nullptr;
    }

    // Paints every pending stroke onto the canvas now, in `bands` bands side
    // by side (one pass when 1): each pixel sees its dots in stroke order.
    void paint(int bands)
    {
        retire();
        Batch& b = *m_cur;
        if (b.halves.empty())
            return;
        split(b, bands);
        if (b.parts == 1) {
            paintClip(b, {0, 0, m_in.w, m_in.h});
        } else if (b.deep()) {
            // Its rows of tiles are painted apart from each other: the ones
            // with the most dots first, so that the workers end together.
            std::vector<int>& order = m_order;
            std::vector<double>& dots = b.weight;
            order.resize(std::size_t(b.parts));
            dots.assign(std::size_t(b.parts), 0.0);
            std::vector<double> const& diff = b.rows ? b.rowDots : b.columnDots;
            double run = 0.0;
            for (int p = 0, v = b.origin; p < b.parts; ++p) {
                order[std::size_t(p)] = p;
                for (; v < b.partStart(p + 1); ++v) {
                    run += diff[std::size_t(v)];
                    dots[std::size_t(p)] += run;
                }
            }
            std::stable_sort(order.begin(), order.end(),
                             [&](int p, int q) { return dots[std::size_t(p)] > dots[std::size_t(q)]; });
            Nuvel::parallelFor(b.parts,
                               [&](int k) { paintClip(b, b.partClip(order[std::size_t(k)], m_in.w, m_in.h)); });
        } else {
            Nuvel::parallelFor(b.parts, [&](int p) { paintClip(b, b.partClip(p, m_in.w, m_in.h)); });
        }
        clear(b);
        m_painted = true;
    }

    // Hands the pending strokes to the workers, waits for the batch in
    // flight before (helping to paint it; the new batch's parts start as
    // the parts of the older one they share pixels with are painted) and
    // returns: the strokes decided from here on go to the next batch.
    // Small batches, and batches on one band, are painted at once.
    void launch(int bands)
    {
        Batch& b = *m_cur;
        if (b.halves.empty()) {
            retire();
            return;
        }
        split(b, bands);
        if (b.parts == 1 || bands <= 1) {
            paint(bands);
            return;
        }
        // Copying the coverage aside costs a pass over the pixels the batch
        // touches; without it a query in a part being painted waits for the
        // part. The strokes of a batch ask about as many queries as they
        // are times the candidates: copy when more than a few of them are
        // expected to land on the batch's cells.
        double const share = double(b.touched.size()) / double(b.cells.size());
        b.copied = !m_coverage && double(b.strokes.size()) * double(m_queriesPerStroke) * share > kCopyWhenQueries;
        if (b.copied && !m_copy.data()) {
            // The painters write it in scattered cells: its pages get their
            // memory at once, on all workers. (No batch in flight copies
            // then: the first to copy allocates it.)
            m_copy.allocate(std::size_t(m_in.w) * std::size_t(m_in.h));
            m_copy.touch();
        }
        b.prev = m_flight ? m_flight->run : nullptr;
        if (m_flight)
            dependencies(b, *m_flight);
        // The states of three launches in turn: the batch in flight's tasks
        // still read the ones before theirs.
        PartStates& run = m_states[std::size_t(m_launched % 3)];
        if (run.state.size() < std::size_t(b.parts))
            run.state = std::vector<std::atomic<int>>(std::size_t(b.parts));
        for (std::size_t p = 0; p < std::size_t(b.parts); ++p)
            run.state[p].store(kFree, std::memory_order_relaxed);
        run.done.store(0, std::memory_order_relaxed);
        run.parts = b.parts;
        b.run = &run;
        b.serial = m_launched++;
        std::size_t const at = std::size_t(&b - m_batches);
        PostedJob job = ThreadPool::instance().post(b.parts, m_bodies[at]);
        // A waited job that throws leaves `job` to its destructor, which
        // waits for it.
        retire();
        m_flight = &b;
        m_job = std::move(job);
        m_cur = &m_batches[1 - at];
    }

    // Waits for the batch in flight (helping to paint it) and makes its
    // memory free for new strokes.
    void retire()
    {
        if (!m_flight)
            return;
        m_job.wait();
        clear(*m_flight);
        m_flight = nullptr;
        m_painted = true;
    }

private:
    // Splits the batch's box into bands for `bands` workers: with several
    // workers the box is cut into kBandsPerWorker bands a worker, handed out
    // one at a time to whichever worker is free. A batch holds few strokes
    // (at 12 megapixels a handful of placement strokes), crowded in a few
    // places of its box: the bands are cut where they hold about as many
    // dots each, not as many rows, or the band under a stroke would take
    // as long as the whole batch.
    void split(Batch& b, int bands)
    {
        Clip const box = b.box;
        b.rows = (box.y1 - box.y0) >= (box.x1 - box.x0);
        b.origin = b.rows ? box.y0 : box.x0;
        b.span = b.rows ? box.y1 - box.y0 : box.x1 - box.x0;
        int const want = bands > 1 ? bands * kBandsPerWorker : 1;
        b.parts = b.dots < m_parallelDots ? 1 : std::max(1, std::min(want, b.span));
        if (b.parts > 1 && b.deep()) {
            // A deep batch's work follows its tiles, not its dots: a part
            // for each row (column) of tiles.
            int const first = b.origin >> kTileShift;
            b.parts = ((b.origin + b.span - 1) >> kTileShift) - first + 1;
            b.cuts.resize(std::size_t(b.parts) + 1);
            for (int p = 0; p <= b.parts; ++p)
                b.cuts[std::size_t(p)] = std::min(b.origin + b.span, std::max(b.origin, (first + p) << kTileShift));
            return;
        }
        b.cuts.assign(std::size_t(b.parts) + 1, b.origin);
        b.cuts[std::size_t(b.parts)] = b.origin + b.span;
        if (b.parts == 1)
            return;
        // The dots on each row (column) of the span: every run's box lies
        // inside the batch's box.
        std::vector<double> const& diff = b.rows ? b.rowDots : b.columnDots;
        std::vector<double>& wt = b.weight;
        wt.resize(std::size_t(b.span));
        double total = 0.0, run = 0.0;
        for (int v = 0; v < b.span; ++v) {
            run += diff[std::size_t(b.origin + v)];
            wt[std::size_t(v)] = std::max(0.0, run);
            total += wt[std::size_t(v)];
        }
        // Band p starts where the dots before it reach p / parts of all;
        // every band keeps at least one row (or column).
        double sum = 0.0;
        int v = 0;
        for (int p = 1; p < b.parts; ++p) {
            double const target = total * double(p) / double(b.parts);
            while (v < b.span && sum + wt[std::size_t(v)] <= target)
                sum += wt[std::size_t(v++)];
            int const lowest = b.cuts[std::size_t(p) - 1] + 1;
            int const highest = b.origin + b.span - (b.parts - p);
            b.cuts[std::size_t(p)] = std::min(highest, std::max(lowest, b.origin + v));
        }
    }

    // The parts of `prev` whose pixels each part of `b` shares. The bands
    // of a batch follow each other along its axis, so they form a run of
    // prev's parts (empty when none).
    void dependencies(Batch& b, Batch const& prev) const
    {
        b.before.resize(2 * std::size_t(b.parts));
        for (int q = 0; q < b.parts; ++q) {
            Clip const r = b.partReach(q, m_in.w, m_in.h);
            int lo = prev.parts, hi = -1;
            for (int p = 0; p < prev.parts; ++p) {
                Clip const o = prev.partReach(p, m_in.w, m_in.h);
                if (o.x0 < r.x1 && r.x0 < o.x1 && o.y0 < r.y1 && r.y0 < o.y1) {
                    lo = std::min(lo, p);
                    hi = std::max(hi, p);
                }
            }
            b.before[2 * std::size_t(q)] = lo;
            b.before[2 * std::size_t(q) + 1] = hi;
        }
    }

    // Whether every part of the batch before that shares pixels with part
    // p of `b` is painted.
    static bool mayStart(Batch const& b, int p)
    {
        PartStates const* const prev = b.prev;
        if (!prev || prev->done.load(std::memory_order_acquire) == prev->parts)
            return true;
        int const hi = b.before[2 * std::size_t(p) + 1];
        for (int o = b.before[2 * std::size_t(p)]; o <= hi; ++o)
            if (prev->state[std::size_t(o)].load(std::memory_order_acquire) != kDone)
                return false;
        return true;
    }

    // Whether a free part of `b` may start, or no part is free any more.
    static bool anyMayStart(Batch const& b)
    {
        bool free = false;
        for (int p = 0; p < b.parts; ++p)
            if (b.run->state[std::size_t(p)].load(std::memory_order_acquire) == kFree) {
                if (mayStart(b, p))
                    return true;
                free = true;
            }
        return !free;
    }

    // A task of a launched batch, on a worker: paints the parts that may
    // start, one after the other, until every part is taken. A part the
    // deciding thread has pinned is free again in a moment; while the
    // parts left wait for parts of the batch before (the last of them may
    // take a while), it sleeps until one of those is painted.
    void runParts(Batch& b)
    {
        int idle = 0;
        for (;;) {
            bool pinned = false, left = false;
            int claimed = -1;
            for (int p = 0; p < b.parts && claimed < 0; ++p) {
                std::atomic<int>& state = b.run->state[std::size_t(p)];
                int s = state.load(std::memory_order_acquire);
                if (s == kPinned) {
                    pinned = true;
                } else if (s == kFree) {
                    left = true;
                    if (mayStart(b, p) && state.compare_exchange_strong(s, kCopying, std::memory_order_acq_rel,
                                                                        std::memory_order_relaxed))
                        claimed = p;
                }
            }
            if (claimed >= 0) {
                runPart(b, claimed);
                idle = 0;
            } else if (!left && !pinned) {
                return;
            } else if (++idle < 64) {
                pauseSpin();
            } else if (pinned) {
                std::this_thread::yield();
            } else {
                std::unique_lock<std::mutex> lock(m_wakeMutex);
                m_sleepers.fetch_add(1, std::memory_order_relaxed);
                // Either this thread sees the part painted, or its painter
                // sees the sleeper (and takes the mutex before it wakes it).
                std::atomic_thread_fence(std::memory_order_seq_cst);
                if (!anyMayStart(b))
                    m_wake.wait_for(lock, std::chrono::milliseconds(1));
                m_sleepers.fetch_sub(1, std::memory_order_relaxed);
                idle = 0;
            }
        }
    }

    // Part p of a launched batch, claimed (kCopying) by this thread.
    void runPart(Batch& b, int p)
    {
        std::atomic<int>& state = b.run->state[std::size_t(p)];
        if (m_observer)
            m_observer(m_observerContext, b.serial, p, false);
        Clip const clip = b.partClip(p, m_in.w, m_in.h);
        // The coverage before this batch, of every pixel of the part that
        // its dots may touch: the queries read it while the part is painted.
        if (b.copied)
            for (int cell : b.touched) {
                int const cx = (cell % m_cellsW) << kCellShift, cy = (cell / m_cellsW) << kCellShift;
                int const x0 = std::max(clip.x0, cx), x1 = std::min(clip.x1, std::min(m_in.w, cx + (1 << kCellShift)));
                int const y0 = std::max(clip.y0, cy), y1 = std::min(clip.y1, std::min(m_in.h, cy + (1 << kCellShift)));
                for (int y = y0; y < y1; ++y) {
                    std::size_t const row = std::size_t(y) * std::size_t(m_in.w);
                    for (int x = x0; x < x1; ++x)
                        m_copy[row + std::size_t(x)] = m_canvas[(row + std::size_t(x)) * 4 + 3];
                }
            }
        // Not while the deciding thread reads the canvas here.
        for (;;) {
            int s = kCopying;
            if (state.compare_exchange_weak(s, kPainting, std::memory_order_acq_rel, std::memory_order_relaxed))
                break;
            pauseSpin();
        }
        paintClip(b, clip);
        if (m_observer)
            m_observer(m_observerContext, b.serial, p, true);
        state.store(kDone, std::memory_order_release);
        b.run->done.fetch_add(1, std::memory_order_release);
        // Parts of the next batch may wait for this one.
        std::atomic_thread_fence(std::memory_order_seq_cst);
        if (m_sleepers.load(std::memory_order_relaxed) > 0) {
            // A sleeper that looked before this part was painted waits by
            // the time the mutex is free.
            m_wakeMutex.lock();
            m_wakeMutex.unlock();
            m_wake.notify_all();
        }
    }

    void clear(Batch& b)
    {
        for (int cell : b.touched)
            b.cells[std::size_t(cell)] = Cell();
        if (b.box.x0 < b.box.x1 && b.box.y0 < b.box.y1) {
            std::fill(b.rowDots.begin() + b.box.y0, b.rowDots.begin() + b.box.y1 + 1, 0.0);
            std::fill(b.columnDots.begin() + b.box.x0, b.columnDots.begin() + b.box.x1 + 1, 0.0);
        }
        b.blocks.clear();
        b.runs.clear();
        b.groups.clear();
        b.touched.clear();
        b.halves.clear();
        b.strokes.clear();
        b.profile.clear();
        b.ended.clear();
        b.used = 0;
        b.dots = 0;
        b.fullCell = false;
        b.box = {m_in.w, m_in.h, 0, 0};
    }

    // `a` with the dots of the batch's runs listed in `cell` over (x, y):
    // from the newest back to the last one that sets the pixel outright (or
    // the first), then forward.
    float batchAlpha(Batch const& b, std::size_t cell, int x, int y, float a)
    {
        Cell const& list = b.cells[cell];
        std::vector<float>& dists = m_dists;
        std::vector<std::size_t>& from = m_from;
        dists.clear();
        from.clear();
        // Each entry's half is fetched into the caches a few entries
        // ahead (and the next block one block ahead).
        auto ahead = [&](Entry const& e) { __builtin_prefetch(&b.halves[std::size_t(e.half)]); };
        bool set = false;
        for (int i = list.count ? list.tail : -1; i >= 0 && !set;) {
            EntryBlock const& block = b.blocks[std::size_t(i)];
            if (block.prev >= 0)
                __builtin_prefetch(&b.blocks[std::size_t(block.prev)]);
            for (int k = block.count - 1; k >= block.count - 1 - kPrefetchEntries && k >= 0; --k)
                ahead(block.entry[k]);
            for (int k = block.count - 1; k >= 0; --k) {
                if (k > kPrefetchEntries)
                    ahead(block.entry[k - 1 - kPrefetchEntries]);
                std::size_t const start = dists.size();
                Entry const& e = block.entry[k];
                Half const& h = b.halves[std::size_t(e.half)];
                if (e.run < 0)
                    groupsAt(b, h, x, y, dists);
                else
                    runsAt(b, h, e.run, e.run + 1, x, y, dists);
                if (dists.size() == start)
                    continue;
                from.push_back(start);
                set = std::any_of(dists.begin() + std::ptrdiff_t(start), dists.end(),
                                  [](float d) { return d <= 0.4f; });
                if (set)
                    break;
            }
            i = block.prev;
        }
        // The runs met, oldest first.
        std::size_t end = dists.size();
        for (std::size_t n = from.size(); n-- > 0;) {
            for (std::size_t k = from[n]; k < end; ++k)
                coverPixel(a, dists[k]);
            end = from[n];
        }
        return a;
    }

    // runsAt for all of the half's runs, passing over the groups of runs
    // whose dots cannot reach the pixel.
    void groupsAt(Batch const& b, Half const& h, int x, int y, std::vector<float>& dists) const
    {
        if (x < h.box.x0 || x >= h.box.x1 || y < h.box.y0 || y >= h.box.y1)
            return;
        float const fx = float(x), fy = float(y);
        for (int n = h.group0; n < h.group0 + h.groups; ++n) {
            RunGroup const& g = b.groups[std::size_t(n)];
            if (x < g.x0 || x > g.x1 || y < g.y0 || y > g.y1)
                continue;
            float const place = (fx - g.rx) * g.tx + (fy - g.ry) * g.ty;
            if (!(place >= g.lo && place <= g.hi))
                continue;
            runsAt(b, h, g.run0, g.run1, x, y, dists);
        }
    }

    // Appends to `dists` the distances from (x, y) of the centres of the
    // dots of the half's runs [run0, run1) that cover the pixel, in the
    // order they are painted.
    void runsAt(Batch const& b, Half const& h, int run0, int run1, int x, int y, std::vector<float>& dists) const
    {
        if (x < h.box.x0 || x >= h.box.x1 || y < h.box.y0 || y >= h.box.y1)
            return;
        float const fx = float(x), fy = float(y);
        StrokeColours const& c = b.strokes[std::size_t(h.stroke)];
        int const* ended = b.ended.data() + h.ended;
        int const last = int(m_bristles) - 2;
        Clip const whole{0, 0, m_in.w, m_in.h};
        for (int n = run0; n < run1; ++n) {
            Run const& r = b.runs[std::size_t(n)];
            if (x < r.x0 || x > r.x1 || y < r.y0 || y > r.y1)
                continue;
            if (!(std::fabs((fx - r.sx) * r.tx + (fy - r.sy) * r.ty) <= r.slab))
                continue;
            for (int i = r.first; i < r.last; ++i) {
                std::size_t const s = h.base + std::size_t(i);
                Sample const& q = b.S[s];
                float const X0 = q.x, Y0 = q.y, nx = q.nx, ny = q.ny, hw = q.hw;
                if (std::fabs(fx - X0) > hw + kDotReach || std::fabs(fy - Y0) > hw + kDotReach)
                    continue;
                auto dot = [&](int j) {
                    // A dot touches pixels at most 2.4 from its centre.
                    if (std::fabs(X0 + float(j) * nx - fx) > 2.5f || std::fabs(Y0 + float(j) * ny - fy) > 2.5f)
                        return;
                    // The colour test, a read of the photo far from the
                    // others, last.
                    Dot d;
                    if (!dotBox(m_in, X0, Y0, nx, ny, j, whole, d))
                        return;
                    if (x < d.xa || x > d.xb || y < d.ya || y > d.yb)
                        return;
                    float d2, u;
                    int k;
                    if (!dotCovers(d, X0, Y0, nx, ny, hw, i, ended, last, x, y, d2, u, k))
                        return;
                    if (!dotPaints(m_in, d, c.ref))
                        return;
                    dists.push_back(std::sqrt(d2));
                };
                // A dot covers only pixels within 1.4 of its centre, and the
                // centres lie on the line through the sample along its unit
                // normal: the pixel must lie within 1.4 of that line, and the
                // dot's offset j within 1.4 of the pixel's place t along it
                // (both tests with a margin far wide of the rounding). Same
                // order as painted.
                float const t = (fx - X0) * nx + (fy - Y0) * ny;
                if (!(std::fabs(t) <= hw + 4.0f))
                    continue; // also a NaN normal, whose dots paint nothing
                if (!(std::fabs((fx - X0) * ny - (fy - Y0) * nx) <= 2.0f))
                    continue;
                int const lo = int(std::floor(t - 2.0f)), hi = int(std::ceil(t + 2.0f));
                for (int j = std::min(-1, hi); j >= lo && float(j) >= -hw; --j)
                    dot(j);
                for (int j = std::max(0, lo); j <= hi && float(j) <= hw; ++j)
                    dot(j);
            }
        }
    }

    // The offsets [lo, hi] of a sample's dots that may touch the clip: a
    // dot touches pixels at most 1.4 from its centre on each axis, and the
    // centres lie on the line through (X0, Y0) along the normal; the
    // margin is wide of the rounding of the centres. A band across a wide
    // stroke then visits the dots over it, not the whole cross-section.
    static void dotsInClip(float X0, float Y0, float nx, float ny, float hw, Clip const& clip, int& lo, int& hi)
    {
        double const bound = double(hw) + 2.0;
        double first = -bound, end = bound;
        auto axis = [&](float p0, float n, int a, int b) {
            if (!(std::fabs(n) > 1.0e-6f))
                return;
            double const t1 = (double(a) - 2.5 - double(p0)) / double(n);
            double const t2 = (double(b) + 2.5 - double(p0)) / double(n);
            if (!(std::isfinite(t1) && std::isfinite(t2)))
                return;
            first = std::max(first, std::floor(std::min(t1, t2)) - 1.0);
            end = std::min(end, std::ceil(std::max(t1, t2)) + 1.0);
        };
        axis(X0, nx, clip.x0, clip.x1);
        axis(Y0, ny, clip.y0, clip.y1);
        if (!(first <= end)) {
            lo = 1;
            hi = 0;
            return;
        }
        lo = int(std::max(first, -bound));
        hi = int(std::min(end, bound));
    }

    // Calls pixel(x, y, k, f, dist) for every pixel of the dot's box that
    // the dot covers, in rows and, within a row, from left to right: k and f
    // are the whole and fractional bristle place, dist the distance from the
    // dot's centre. The tests of a row's pixels (at most four: the boxes
    // dotAt makes span 2.8 pixels) run side by side in the lanes of one
    // vector, with the same steps as dotCovers; a wider box (never made,
    // kept for safety) is tested pixel by pixel.
    template <class Pixel>
    static void forCoveredPixels(Dot const& d, float X0, float Y0, float nx, float ny, float hw, int sample,
                                 int const* ended, int last, Pixel&& pixel)
    {
        if (d.xb - d.xa >= 4) {
            for (int py = d.ya; py <= d.yb; ++py)
                for (int px = d.xa; px <= d.xb; ++px) {
                    float d2, u;
                    int k;
                    if (dotCovers(d, X0, Y0, nx, ny, hw, sample, ended, last, px, py, d2, u, k))
                        pixel(px, py, k, u - float(k), std::sqrt(d2));
                }
            return;
        }
        float const width = 2.0f * hw + 1.0f;
        float const fxa = float(d.xa);
        Float4 const px = Float4{fxa, fxa, fxa, fxa} + Float4{0.0f, 1.0f, 2.0f, 3.0f};
        Float4 const ddx = px - d.cx;
        Float4 const dx2 = ddx * ddx;
        Float4 const ux = (px - X0) * nx + hw;
        // Lanes past the box's right edge.
        Int4 const inBox = Int4{0, 1, 2, 3} <= (d.xb - d.xa);
        for (int py = d.ya; py <= d.yb; ++py) {
            float const ddy = float(py) - d.cy;
            Float4 const d2 = dx2 + ddy * ddy;
            Float4 const u = ux + (float(py) - Y0) * ny;
            Int4 const ok = inBox & ~(d2 > 1.9599999f) & (u >= 0.0f) & (u <= width);
            unsigned bits = unsigned(_mm_movemask_ps(reinterpret_cast<__m128>(ok)));
            if (!bits)
                continue;
            Int4 const k4 = __builtin_convertvector(u, Int4);
            Float4 const f4 = u - __builtin_convertvector(k4, Float4);
            Float4 const dist4 = sqrt4(d2);
            do {
                int const lane = __builtin_ctz(bits);
                bits &= bits - 1;
                int const k = k4[lane];
                if (k > last || ended[std::size_t(k)] <= sample)
                    continue;
                pixel(d.xa + lane, py, k, f4[lane], dist4[lane]);
            } while (bits);
        }
    }

    // Paints the batch's dots inside `clip`: tile by tile when they lie
    // deep, else one after the other.
    void paintClip(Batch const& b, Clip const& clip) const
    {
        if (b.deep()) {
            g_deepParts.fetch_add(1, std::memory_order_relaxed);
            paintTiles(b, clip);
        } else {
            paintInOrder(b, clip);
        }
    }

    // Paints the batch's dots inside `clip` one after the other.
    void paintInOrder(Batch const& b, Clip const& clip) const
    {
        int const last = int(m_bristles) - 2;
        for (Half const& h : b.halves) {
            if (h.box.x1 <= clip.x0 || h.box.x0 >= clip.x1 || h.box.y1 <= clip.y0 || h.box.y0 >= clip.y1)
                continue;
            StrokeColours const& c = b.strokes[std::size_t(h.stroke)];
            float const* profile = b.profile.data() + c.profile;
            int const* ended = b.ended.data() + h.ended;
            for (int i = h.first; i < h.count; ++i) {
                std::size_t const s = h.base + std::size_t(i);
                float const X0 = b.S[s].x, Y0 = b.S[s].y, hw = b.S[s].hw;
                float const r = hw + kDotReach;
                if (X0 + r < float(clip.x0) || X0 - r > float(clip.x1) || Y0 + r < float(clip.y0) ||
                    Y0 - r > float(clip.y1))
                    continue;
                if (i + kPrefetchAhead < h.count)
                    prefetchSample(b, s + kPrefetchAhead, clip);
                int lo, hi;
                dotsInClip(X0, Y0, b.S[s].nx, b.S[s].ny, hw, clip, lo, hi);
                for (int j = std::min(-1, hi); j >= lo && float(j) >= -hw; --j)
                    paintDot(b, c, profile, ended, last, s, i, j, clip);
                for (int j = std::max(0, lo); j <= hi && float(j) <= hw; ++j)
                    paintDot(b, c, profile, ended, last, s, i, j, clip);
            }
        }
    }

    // Asks the caches for the pixels under the centres of a sample's dots
    // (and two beyond each end of its cross-section), of the working image
    // and the canvas: a stroke lands anywhere on planes far larger than the
    // caches, and the samples ahead of the one painted sweep over all the
    // pixels its dots will touch.
    void prefetchSample(Batch const& b, std::size_t s, Clip const& clip) const
    {
        Sample const& q = b.S[s];
        float const X0 = q.x, Y0 = q.y, nx = q.nx, ny = q.ny, hw = q.hw;
        int const n = truncToInt(hw, 0) + 2;
        for (int j = -n; j <= n; ++j) {
            int const x = truncToInt(X0 + float(j) * nx, -1), y = truncToInt(Y0 + float(j) * ny, -1);
            if (x < clip.x0 || x >= clip.x1 || y < clip.y0 || y >= clip.y1 || x >= m_in.w || y >= m_in.h)
                continue;
            std::size_t const pixel = std::size_t(y) * std::size_t(m_in.w) + std::size_t(x);
            __builtin_prefetch(m_in.working + pixel * 3, 0);
            __builtin_prefetch(m_canvas + pixel * 4, 1);
        }
    }

    // Paints the batch's dots inside `clip` tile by tile. A dot's pixel
    // within 0.4 of its centre takes the dot's colour and an alpha of 1
    // whatever it held, so a pixel's value is made by its last such write
    // and the dots after it. A tile's dots are met from the
    // newest back, noting for each pixel the dot that last sets it, until
    // every pixel is set (or the dots run out); then they are painted
    // forward from the oldest of those, each on the pixels where it comes
    // at or after that dot, in the order they were laid.
    void paintTiles(Batch const& b, Clip const& clip) const
    {
        Clip const area{std::max(clip.x0, b.box.x0), std::max(clip.y0, b.box.y0), std::min(clip.x1, b.box.x1),
                        std::min(clip.y1, b.box.y1)};
        if (area.x0 >= area.x1 || area.y0 >= area.y1)
            return;
        TileWork& t = tileWork();
        // The runs meeting each tile, in painting order (counted, then
        // listed).
        int const tx0 = area.x0 >> kTileShift, ty0 = area.y0 >> kTileShift;
        int const tw = ((area.x1 - 1) >> kTileShift) - tx0 + 1, th = ((area.y1 - 1) >> kTileShift) - ty0 + 1;
        t.start.assign(std::size_t(tw) * std::size_t(th) + 1, 0);
        auto tilesOf = [&](Run const& r, int& x0, int& y0, int& x1, int& y1) {
            x0 = (std::max(r.x0, area.x0) >> kTileShift) - tx0;
            y0 = (std::max(r.y0, area.y0) >> kTileShift) - ty0;
            x1 = (std::min(r.x1, area.x1 - 1) >> kTileShift) - tx0;
            y1 = (std::min(r.y1, area.y1 - 1) >> kTileShift) - ty0;
            return r.x0 < area.x1 && r.x1 >= area.x0 && r.y0 < area.y1 && r.y1 >= area.y0;
        };
        for (Run const& r : b.runs) {
            int x0, y0, x1, y1;
            if (tilesOf(r, x0, y0, x1, y1))
                for (int y = y0; y <= y1; ++y)
                    for (int x = x0; x <= x1; ++x)
                        ++t.start[std::size_t(y * tw + x) + 1];
        }
        for (std::size_t i = 1; i < t.start.size(); ++i)
            t.start[i] += t.start[i - 1];
        t.runs.resize(std::size_t(t.start.back()));
        t.fill.assign(t.start.begin(), t.start.end() - 1);
        for (std::size_t n = 0; n < b.runs.size(); ++n) {
            int x0, y0, x1, y1;
            if (tilesOf(b.runs[n], x0, y0, x1, y1))
                for (int y = y0; y <= y1; ++y)
                    for (int x = x0; x <= x1; ++x)
                        t.runs[std::size_t(t.fill[std::size_t(y * tw + x)]++)] = int(n);
        }
        for (int ty = 0; ty < th; ++ty)
            for (int tx = 0; tx < tw; ++tx) {
                std::size_t const tile = std::size_t(ty * tw + tx);
                if (t.start[tile] == t.start[tile + 1])
                    continue;
                int const x0 = (tx0 + tx) << kTileShift, y0 = (ty0 + ty) << kTileShift;
                Clip const tc{std::max(area.x0, x0), std::max(area.y0, y0), std::min(area.x1, x0 + kTile),
                              std::min(area.y1, y0 + kTile)};
                paintTile(b, tc, t.runs.data() + t.start[tile], t.start[tile + 1] - t.start[tile], t);
            }
    }

    // A painter's scratch for one tile: the pixels set outright (a bit a
    // pixel, a word a row) and, for each, the dot that last sets it, as the
    // count of the tile's dots after it (INT_MAX: none); the same by blocks
    // of 8 x 8 pixels (whether each is set whole, the latest dot that sets
    // one of its pixels, and the unset pixels left); for each run of the
    // tile, the count of dots after its last one, and its dots.
    // The dots of one sample that may touch a tile: offsets [a1, b1] left
    // of the centre line (painted from -1 outwards), then [a2, b2].
    struct SampleDots
    {
        int a1, b1, a2, b2;
        int count() const { return std::max(0, b1 - a1 + 1) + std::max(0, b2 - a2 + 1); }
    };

    struct TileWork
    {
        std::uint64_t set[kTile] = {};
        // (Four more: a row's test reads four at a time.)
        int setBy[kTile * kTile + 4];
        std::uint64_t whole = 0; // blocks set whole, bit 8 by + bx
        int latest[64];
        int left[64];
        // The latest dot needed within two pixels of each pixel, on the
        // tile and two pixels around it (a dot's box lies within two of
        // the pixel nearest its centre), and its scratch.
        int near[(kTile + 4) * (kTile + 4)];
        int rows[(kTile + 4) * kTile];
        std::vector<int> after, dots;
        // The backward pass's sampleDots of each sample it met, newest
        // first, for the forward pass (which meets the same samples).
        struct Met
        {
            SampleDots sd;
            std::uint64_t blocks;
            bool dots;
        };
        std::vector<Met> met;
        std::vector<int> start, fill, runs; // the runs of each tile of a clip
        TileWork() { std::fill(setBy, setBy + kTile * kTile + 4, INT_MAX); }
    };
    static TileWork& tileWork()
    {
        thread_local std::unique_ptr<TileWork> work;
        if (!work)
            work = std::make_unique<TileWork>();
        return *work;
    }

    // False when sample s has no dot that may touch the tile. `blocks`: the
    // bits of the tile's blocks its dots may touch.
    bool sampleDots(Batch const& b, std::size_t s, Clip const& tc, SampleDots& sd, std::uint64_t& blocks) const
    {
        Sample const& q = b.S[s];
        float const X0 = q.x, Y0 = q.y, nx = q.nx, ny = q.ny, hw = q.hw;
        float const reach = hw + kDotReach;
        if (X0 + reach < float(tc.x0) || X0 - reach > float(tc.x1) || Y0 + reach < float(tc.y0) ||
            Y0 - reach > float(tc.y1))
            return false;
        // The painting's loops stop at the first offset beyond the half-width
        // (none for a NaN or negative one).
        if (!(hw >= 0.0f))
            return false;
        int lo, hi;
        dotsInClip(X0, Y0, nx, ny, hw, tc, lo, hi);
        int const f = truncToInt(hw, 0);
        sd = {std::max(lo, -f), std::min(-1, hi), std::max(0, lo), std::min(hi, f)};
        if (sd.count() == 0)
            return false;
        // The pixels within 1.4 of the centres of the first and last dots,
        // and between.
        int const jl = sd.a1 <= sd.b1 ? sd.a1 : sd.a2, jh = sd.a2 <= sd.b2 ? sd.b2 : sd.b1;
        float const xa = X0 + float(jl) * nx, xb = X0 + float(jh) * nx;
        float const ya = Y0 + float(jl) * ny, yb = Y0 + float(jh) * ny;
        int const x0 = std::max(tc.x0, truncToInt(std::floor(std::min(xa, xb) - 1.5f), tc.x0));
        int const x1 = std::min(tc.x1 - 1, truncToInt(std::ceil(std::max(xa, xb) + 1.5f), tc.x1 - 1));
        int const y0 = std::max(tc.y0, truncToInt(std::floor(std::min(ya, yb) - 1.5f), tc.y0));
        int const y1 = std::min(tc.y1 - 1, truncToInt(std::ceil(std::max(ya, yb) + 1.5f), tc.y1 - 1));
        blocks = 0;
        if (x0 > x1 || y0 > y1)
            return true; // only off the tile: its dots paint nothing here
        int const bx0 = (x0 - tc.x0) >> 3, bx1 = (x1 - tc.x0) >> 3;
        std::uint64_t const row = ((std::uint64_t(2) << (bx1 - bx0)) - 1) << bx0;
        for (int by = (y0 - tc.y0) >> 3; by <= (y1 - tc.y0) >> 3; ++by)
            blocks |= row << (8 * by);
        return true;
    }

    // Calls dot(j) for the sample's dots, in painting order (forward) or the
    // other way round.
    template <class DotFn>
    static void forSampleDots(SampleDots const& sd, bool forward, DotFn&& dot)
    {
        if (forward) {
            for (int j = sd.b1; j >= sd.a1; --j)
                dot(j);
            for (int j = sd.a2; j <= sd.b2; ++j)
                dot(j);
        } else {
            for (int j = sd.b2; j >= sd.a2; --j)
                dot(j);
            for (int j = sd.a1; j <= sd.b1; ++j)
                dot(j);
        }
    }

    // Whether a pixel of the dot's box (inside tile tc) is set by dot
    // `here` or a later one: four pixels of a row at a time (the boxes
    // dotAt makes span at most four columns).
    static bool wantedIn(TileWork const& t, Dot const& d, Clip const& tc, int here)
    {
        int const* row = t.setBy + (d.ya - tc.y0) * kTile + (d.xa - tc.x0);
        if (d.xb - d.xa >= 4) {
            for (int y = d.ya; y <= d.yb; ++y, row += kTile)
                for (int x = 0; x <= d.xb - d.xa; ++x)
                    if (here <= row[x])
                        return true;
            return false;
        }
        __m128i const lanes = _mm_cmplt_epi32(_mm_setr_epi32(0, 1, 2, 3), _mm_set1_epi32(d.xb - d.xa + 1));
        __m128i const before = _mm_set1_epi32(here - 1);
        for (int y = d.ya; y <= d.yb; ++y, row += kTile) {
            __m128i const v = _mm_loadu_si128(reinterpret_cast<__m128i const*>(row));
            if (_mm_movemask_epi8(_mm_and_si128(_mm_cmpgt_epi32(v, before), lanes)))
                return true;
        }
        return false;
    }

    void paintTile(Batch const& b, Clip const& tc, int const* runs, int count, TileWork& t) const
    {
        int const last = int(m_bristles) - 2;
        int const tw = tc.x1 - tc.x0, th = tc.y1 - tc.y0;
        // The tile's blocks, and their pixels.
        std::uint64_t all = 0;
        for (int by = 0; by < (th + 7) >> 3; ++by)
            for (int bx = 0; bx < (tw + 7) >> 3; ++bx) {
                all |= std::uint64_t(1) << (8 * by + bx);
                t.left[8 * by + bx] = (std::min(8, tw - 8 * bx)) * (std::min(8, th - 8 * by));
            }
        t.whole = 0;
        t.after.resize(std::size_t(count));
        t.dots.resize(std::size_t(count));
        t.met.clear();
        // Newest first: which dot last sets each pixel.
        int seen = 0, n = count - 1;
        for (; n >= 0 && t.whole != all; --n) {
            Run const& r = b.runs[std::size_t(runs[n])];
            Half const& h = b.halves[std::size_t(r.half)];
            float const* ref = b.strokes[std::size_t(h.stroke)].ref;
            int const* ended = b.ended.data() + h.ended;
            t.after[std::size_t(n)] = seen;
            for (int i = r.last - 1; i >= r.first; --i) {
                std::size_t const s = h.base + std::size_t(i);
                SampleDots sd{0, -1, 0, -1};
                std::uint64_t blocks = 0;
                bool const dots = sampleDots(b, s, tc, sd, blocks);
                t.met.push_back({sd, blocks, dots});
                if (!dots)
                    continue;
                if ((blocks & ~t.whole) == 0) {
                    seen += sd.count();
                    continue;
                }
                Sample const& q = b.S[s];
                float const X0 = q.x, Y0 = q.y, nx = q.nx, ny = q.ny, hw = q.hw;
                forSampleDots(sd, false, [&](int j) {
                    int const at = seen++;
                    // A dot sets at most one pixel: the nearest to its
                    // centre, when within 0.4 of it (the margin here is wide
                    // of the rounding; dotCovers decides).
                    Dot d;
                    d.cx = X0 + float(j) * nx;
                    d.cy = Y0 + float(j) * ny;
                    int const x = nearestInt(d.cx), y = nearestInt(d.cy);
                    if (x < tc.x0 || x >= tc.x1 || y < tc.y0 || y >= tc.y1)
                        return;
                    if (!(std::fabs(float(x) - d.cx) <= 0.45f && std::fabs(float(y) - d.cy) <= 0.45f))
                        return;
                    int const lx = x - tc.x0, ly = y - tc.y0;
                    std::uint64_t const bit = std::uint64_t(1) << lx;
                    if (t.set[ly] & bit)
                        return;
                    if (!dotBox(m_in, X0, Y0, nx, ny, j, tc, d))
                        return;
                    float d2, u;
                    int k;
                    if (x < d.xa || x > d.xb || y < d.ya || y > d.yb ||
                        !dotCovers(d, X0, Y0, nx, ny, hw, i, ended, last, x, y, d2, u, k) || !(std::sqrt(d2) <= 0.4f))
                        return;
                    // The colour test, a read of the photo far from the
                    // tile's, last.
                    if (!dotPaints(m_in, d, ref))
                        return;
                    t.set[ly] |= bit;
                    t.setBy[ly * kTile + lx] = at;
                    int const block = 8 * (ly >> 3) + (lx >> 3);
                    if (--t.left[block] == 0)
                        t.whole |= std::uint64_t(1) << block;
                });
            }
            t.dots[std::size_t(n)] = seen - t.after[std::size_t(n)];
        }
        // The latest dot each block needs: the oldest that sets one of its
        // pixels, or every dot where one is not set.
        for (int by = 0; by < (th + 7) >> 3; ++by)
            for (int bx = 0; bx < (tw + 7) >> 3; ++bx) {
                int const block = 8 * by + bx;
                int latest = 0;
                if (t.left[block] > 0) {
                    latest = INT_MAX;
                } else {
                    for (int y = 8 * by; y < std::min(th, 8 * by + 8); ++y)
                        for (int x = 8 * bx; x < std::min(tw, 8 * bx + 8); ++x)
                            latest = std::max(latest, t.setBy[y * kTile + x]);
                }
                t.latest[block] = latest;
            }
        // The latest dot needed near each pixel: the maximum over five
        // columns, then five rows.
        int const pw = tw + 4, ph = th + 4;
        for (int y = 0; y < th; ++y)
            for (int x = 0; x < pw; ++x) {
                int v = -1;
                for (int k = std::max(0, x - 4); k <= std::min(tw - 1, x); ++k)
                    v = std::max(v, t.setBy[y * kTile + k]);
                t.rows[y * pw + x] = v;
            }
        for (int y = 0; y < ph; ++y)
            for (int x = 0; x < pw; ++x) {
                int v = -1;
                for (int k = std::max(0, y - 4); k <= std::min(th - 1, y); ++k)
                    v = std::max(v, t.rows[k * pw + x]);
                t.near[y * pw + x] = v;
            }
        // Forward from the oldest run met: a dot paints the pixels where it
        // does not come before the dot that sets them.
        std::size_t const w = std::size_t(m_in.w);
        float const* workEnd = m_in.working + w * std::size_t(m_in.h) * 3;
        std::size_t metAt = t.met.size();
        for (int m = n + 1; m < count; ++m) {
            Run const& r = b.runs[std::size_t(runs[m])];
            Half const& h = b.halves[std::size_t(r.half)];
            StrokeColours const& c = b.strokes[std::size_t(h.stroke)];
            float const* profile = b.profile.data() + c.profile;
            int const* ended = b.ended.data() + h.ended;
            Float4 const paint = {c.paint[0], c.paint[1], c.paint[2], 0.0f};
            int at = t.after[std::size_t(m)] + t.dots[std::size_t(m)];
            for (int i = r.first; i < r.last; ++i) {
                std::size_t const s = h.base + std::size_t(i);
                TileWork::Met const& met = t.met[--metAt];
                if (!met.dots)
                    continue;
                SampleDots const& sd = met.sd;
                std::uint64_t const blocks = met.blocks;
                int const oldest = at - sd.count();
                bool needed = false;
                for (std::uint64_t bits = blocks; bits && !needed; bits &= bits - 1)
                    needed = t.latest[__builtin_ctzll(bits)] >= oldest;
                if (!needed) {
                    at = oldest;
                    continue;
                }
                Sample const& q = b.S[s];
                float const X0 = q.x, Y0 = q.y, nx = q.nx, ny = q.ny, hw = q.hw;
                forSampleDots(sd, true, [&](int j) {
                    int const here = --at;
                    // Far from the tile (or a NaN centre, which paints
                    // nothing), or before every dot that sets a pixel near.
                    int const cx = nearestInt(X0 + float(j) * nx), cy = nearestInt(Y0 + float(j) * ny);
                    if (cx < tc.x0 - 2 || cx >= tc.x0 - 2 + pw || cy < tc.y0 - 2 || cy >= tc.y0 - 2 + ph ||
                        t.near[(cy - tc.y0 + 2) * pw + (cx - tc.x0 + 2)] < here)
                        return;
                    Dot d;
                    if (!dotBox(m_in, X0, Y0, nx, ny, j, tc, d))
                        return;
                    if (!wantedIn(t, d, tc, here) || !dotPaints(m_in, d, c.ref))
                        return;
                    forCoveredPixels(d, X0, Y0, nx, ny, hw, i, ended, last, [&](int x, int y, int k, float f, float dist) {
                        if (here > t.setBy[(y - tc.y0) * kTile + (x - tc.x0)])
                            return;
                        paintPixel(profile, paint, workEnd, x, y, k, f, dist);
                    });
                });
            }
        }
        // The scratch is left clear.
        for (int y = 0; y < th; ++y) {
            t.set[y] = 0;
            std::fill(t.setBy + y * kTile, t.setBy + y * kTile + tw, INT_MAX);
        }
    }

    // One pixel under a dot: the working picture's colour mixed with the
    // paint by the bristle profile at (k, f), blended into the canvas.
    [[gnu::always_inline]] void paintPixel(float const* profile, Float4 const& paint, float const* workEnd, int x, int y,
                                           int k, float f, float dist) const
    {
        float const pv = (1.0f - f) * profile[std::size_t(k)] + f * profile[std::size_t(k) + 1];
        std::size_t const pixel = std::size_t(y) * std::size_t(m_in.w) + std::size_t(x);
        float const* wp = m_in.working + pixel * 3;
        Float4 wc;
        if (wp + 4 <= workEnd) {
            std::memcpy(&wc, wp, sizeof wc);
            wc[3] = 0.0f;
        } else {
            wc = Float4{wp[0], wp[1], wp[2], 0.0f};
        }
        blend(m_canvas + pixel * 4, wc * pv + paint * (1.0f - pv), dist);
    }

    // One soft dot; only pixels inside the clip rectangle are touched. The
    // three colour channels and the coverage of a pixel are the lanes of one
    // vector: each lane takes the single-precision steps of the one-channel
    // form (col = w pv + paint (1 - pv); where the dot's edge blends,
    // (col na + (cv a) oA) / nA), so the canvas is the same to the bit.
    void paintDot(Batch const& b, StrokeColours const& c, float const* profile, int const* ended, int last, std::size_t s, int sample,
                  int j, Clip const& clip) const
    {
        Sample const& q = b.S[s];
        float const X0 = q.x, Y0 = q.y, nx = q.nx, ny = q.ny, hw = q.hw;
        Dot d;
        if (!dotAt(m_in, X0, Y0, nx, ny, j, c.ref, clip, d))
            return;
        Float4 const paint = {c.paint[0], c.paint[1], c.paint[2], 0.0f};
        std::size_t const w = std::size_t(m_in.w);
        float const* workEnd = m_in.working + w * std::size_t(m_in.h) * 3;
        forCoveredPixels(d, X0, Y0, nx, ny, hw, sample, ended, last, [&](int x, int y, int k, float f, float dist) {
            paintPixel(profile, paint, workEnd, x, y, k, f, dist);
        });
    }

    // The alpha lane of paintDot on the coverage plane: the same pixels, and
    // for each the steps blend takes for the canvas's alpha.
    void coverDot(Batch const& b, StrokeColours const& c, int const* ended, int last, std::size_t s, int sample,
                  int j, Clip const& clip) const
    {
        Sample const& q = b.S[s];
        float const X0 = q.x, Y0 = q.y, nx = q.nx, ny = q.ny, hw = q.hw;
        Dot d;
        if (!dotAt(m_in, X0, Y0, nx, ny, j, c.ref, clip, d))
            return;
        std::size_t const w = std::size_t(m_in.w);
        forCoveredPixels(d, X0, Y0, nx, ny, hw, sample, ended, last, [&](int x, int y, int, float, float dist) {
            coverPixel(m_coverage[std::size_t(y) * w + std::size_t(x)], dist);
        });
    }

    // The alpha that blend leaves at distance `dist` from a dot's centre
    // over the alpha `a`.
    static void coverPixel(float& a, float dist)
    {
        if (dist <= 0.4f) {
            a = 1.0f;
        } else {
            float const na = 1.0f - (dist - 0.4f);
            float const nA = na + a - na * a;
            if (nA >= 0.0001f)
                a = nA;
        }
    }

    // Lays colour `col` at distance `dist` from a dot's centre over the
    // canvas pixel `cv`.
    static void blend(float* cv, Float4 const& col, float dist)
    {
        if (dist <= 0.4f) {
            Float4 v = col;
            v[3] = 1.0f;
            std::memcpy(cv, &v, sizeof v);
        } else {
            float const a = dist - 0.4f;
            float const na = 1.0f - a;
            float const oA = cv[3];
            float const nA = na + oA - na * oA;
            if (nA >= 0.0001f) {
                Float4 old;
                std::memcpy(&old, cv, sizeof old);
                Float4 v = (col * na + old * a * oA) / nA;
                v[3] = nA;
                std::memcpy(cv, &v, sizeof v);
            }
        }
    }

    // Paints parts of a launched batch (the pool's tasks).
    struct PartBody
    {
        Pending* pending;
        Batch* batch;
        void operator()(int) const { pending->runParts(*batch); }
    };

    StrokeInput const& m_in;
    float* m_canvas;
    std::size_t m_samples;  // capacity of one trace
    std::size_t m_bristles; // profile and ended-at entries of one stroke
    long long m_batchDots;
    std::size_t m_batchSamples; // or this many samples
    bool m_byRun = false; // the grid lists the runs of new halves, else the halves
    long long m_laid = 0;
    int m_queriesPerStroke;
    long long m_parallelDots; // fewer are painted on this thread
    int m_cellsW, m_cellsH;
    Batch m_batches[2];
    Batch* m_cur = &m_batches[0];
    Batch* m_flight = nullptr;
    bool m_painted = false; // a batch was painted onto the canvas
    long long m_launched = 0; // batches launched so far
    // The coverage of the pixels a batch in flight touches, as it found
    // them (allocated when the first batch that copies goes, never
    // cleared); in the filling pass, the coverage plane.
    PlaneBuffer<float> m_copy;
    float* m_coverage = nullptr; // the coverage plane, once the filling pass began
    PartBody m_bodies[2];
    PartStates m_states[3];
    PostedJob m_job; // paints m_flight
    // A query's scratch: the distances of the dots over its pixel, and
    // where each half's begin.
    std::vector<int> m_order; // the parts of a deep batch, in painting order
    std::vector<float> m_dists;
    std::vector<std::size_t> m_from;
    BandObserver m_observer = nullptr;
    void* m_observerContext = nullptr;
    // Painters of a launched batch that sleep until a part of the batch
    // before is painted.
    std::mutex m_wakeMutex;
    std::condition_variable m_wake;
    std::atomic<int> m_sleepers{0};
};

// Decides the strokes in order (traces, widths, ended bristles: every
// random draw) and hands them to `pending`.
struct Painter
{
    StrokeInput const& in;
    float curvature;
    StdRand& rng;
    Pending& pending;
    std::size_t samples;
    std::vector<float> profile;
    // Sample index from which each bristle has ended (INT_MAX: never).
    std::vector<int> endedAt;

    // Traces into the pending sample arrays from `base`.
    int TraceStroke(std::size_t base, float const* ref, float x0, float y0, float x1, float y1, int nmax)
    {
        float const dx = x1 - x0, dy = y1 - y0;
        float const D = std::sqrt(dx * dx + dy * dy);
        if (!(D > 0.0f) || !std::isfinite(D))
            return 0;
        float const c = curvature + 1.0f;
        double const dt = 1.0 / double(D);
        float const nx = -dy / D, ny = dx / D;
        int count = 0;
        nmax = std::min(nmax, int(samples));
        Batch& batch = pending.current();
        Sample* S = batch.S.data() + base;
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
            S[count].x = px;
            S[count].y = py;
            S[count].nx = nnx;
            S[count].ny = nny;
            int const ix = roundToInt(px, -1), iy = roundToInt(py, -1);
            if (ix < 0 || iy < 0 || ix >= in.w || iy >= in.h)
                break;
            if (!closeColour(workAt(in, ix, iy), ref))
                break;
            ++count;
        }
        return count;
    }

    void HalfStroke(std::size_t base, int halfW, int forward, int count)
    {
        // The cross-section widths and the ended bristles (the random
        // draws, in stroke order).
        std::fill(endedAt.begin(), endedAt.begin() + std::min<std::size_t>(endedAt.size(), std::size_t(2 * halfW + 3)),
                  INT_MAX);
        Sample* S = pending.current().S.data() + base;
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
            S[i].hw = hw;
            dots += 2 * (long long)hw + 1;
        }
        pending.addHalf(forward, count, endedAt.data(), dots);
    }

    // Both halves of one stroke from (x, y) with direction (dx, dy).
    void LayStroke(float const* paint, float const* ref, int x, int y, float dx, float dy, float L, int nmax,
                   int halfW)
    {
        pending.beginStroke(paint, ref, profile.data());
        float const fx = float(x), fy = float(y);
        std::size_t base = pending.base();
        int count = TraceStroke(base, ref, fx, fy, fx + dx * L, fy + dy * L, nmax);
        HalfStroke(base, halfW, 1, count);
        base = pending.base();
        count = TraceStroke(base, ref, fx, fy, fx - dx * L, fy - dy * L, nmax);
        HalfStroke(base, halfW, 0, count);
    }
};

BandObserver g_bandObserver = nullptr;
void* g_bandObserverContext = nullptr;

} // namespace

long long deepPartsPainted()
{
    return g_deepParts.load(std::memory_order_relaxed);
}

void setBandObserver(BandObserver observer, void* context)
{
    g_bandObserver = observer;
    g_bandObserverContext = context;
}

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

namespace {

// One pixel of the canvas over white.
inline void canvasPixelToRGB8(float const* c, std::uint8_t* o)
{
    float const a = c[3];
    if (a > 0.0f) {
        for (int k = 0; k < 3; ++k) {
            float const v = c[k] * a + (1.0f - a) * 255.0f;
            // NaN gives white, like an uncovered pixel. Halves round up,
            // as std::round rounds them (v - int(v) is exact), without a
            // call into the C library.
            int iv = 255;
            if (v >= 0.0f) {
                if (v <= 255.0f) {
                    iv = int(v);
                    if (v - float(iv) >= 0.5f)
                        ++iv;
                }
            } else if (v < 0.0f) {
                iv = 0;
            }
            o[k] = std::uint8_t(iv);
        }
    } else {
        o[0] = o[1] = o[2] = 255;
    }
}

// The same for one pixel's four lanes (the alpha lane's result is not
// used): the same products and sum, the same tests, in vector lanes.
inline __m128i canvasPixelLanes(__m128 c)
{
    __m128 const a = _mm_shuffle_ps(c, c, _MM_SHUFFLE(3, 3, 3, 3));
    __m128 const v = _mm_add_ps(_mm_mul_ps(c, a), _mm_mul_ps(_mm_sub_ps(_mm_set1_ps(1.0f), a), _mm_set1_ps(255.0f)));
    __m128i t = _mm_cvttps_epi32(v);
    // + 1 where the part cut off is at least a half.
    t = _mm_sub_epi32(t, _mm_castps_si128(_mm_cmpge_ps(_mm_sub_ps(v, _mm_cvtepi32_ps(t)), _mm_set1_ps(0.5f))));
    __m128 const inRange = _mm_and_ps(_mm_cmpge_ps(v, _mm_setzero_ps()), _mm_cmple_ps(v, _mm_set1_ps(255.0f)));
    __m128 const below = _mm_cmplt_ps(v, _mm_setzero_ps());
    __m128i const white = _mm_set1_epi32(255);
    // In range: rounded; below 0: 0; above 255 or NaN: 255.
    __m128i r = _mm_or_si128(_mm_and_si128(_mm_castps_si128(inRange), t),
                             _mm_andnot_si128(_mm_castps_si128(_mm_or_ps(inRange, below)), white));
    // Uncovered (alpha not above 0, or NaN): white.
    __m128i const covered = _mm_castps_si128(_mm_cmpgt_ps(a, _mm_setzero_ps()));
    return _mm_or_si128(_mm_and_si128(covered, r), _mm_andnot_si128(covered, white));
}

} // namespace

void CanvasToRGBA8(float const* canvas, std::uint8_t* out, int w, int h)
{
    parallelBands(
        h,
        [&](int first, int last) {
            std::size_t const end = std::size_t(last) * std::size_t(w);
            std::size_t i = std::size_t(first) * std::size_t(w);
            // Four pixels a step; their alpha bytes are kept.
            __m128i const colours = _mm_set1_epi32(0x00FFFFFF);
            for (; i + 4 <= end; i += 4) {
                float const* c = canvas + 4 * i;
                __m128i const p01 = _mm_packs_epi32(canvasPixelLanes(_mm_loadu_ps(c)), canvasPixelLanes(_mm_loadu_ps(c + 4)));
                __m128i const p23 = _mm_packs_epi32(canvasPixelLanes(_mm_loadu_ps(c + 8)), canvasPixelLanes(_mm_loadu_ps(c + 12)));
                __m128i* o = reinterpret_cast<__m128i*>(out + 4 * i);
                __m128i const old = _mm_loadu_si128(o);
                _mm_storeu_si128(o, _mm_or_si128(_mm_and_si128(_mm_packus_epi16(p01, p23), colours),
                                                 _mm_andnot_si128(colours, old)));
            }
            for (; i < end; ++i)
                canvasPixelToRGB8(canvas + 4 * i, out + 4 * i);
        },
        8);
}

StrokeOutcome strokeStage(StrokeInput const& in, OilstrOption const& o, StrokeParams const& sp, float* canvas,
    StdRand& rng, Progress* progress, double placementWeight, double fillingWeight,
    std::function<void()> const& frame, int bands, long long batchDots)
{
    int const w = in.w, h = in.h;
    // Capacities: the longest trace and the widest profile of any stroke.
    int const mult = std::max(1, o.widthMultiplier);
    std::size_t const samples = std::size_t(std::floor(float(mult) * sp.lengthScale + 0.5f)) + 2;
    std::size_t const bristles
        = std::size_t(std::max(2.0f * std::floor(1.2f * float(mult) * sp.thickness) + 3.0f,
              std::floor(2.0f * sp.thickness + 2.0f) + 1.0f))
        + 3;
    if (bands <= 0)
        bands = workerCount(1 << 20, 1);
    // Shown live, the placement's strokes go in batches that the frames
    // show one after the other; else they are decided into one batch until
    // the probe says whether they lie deep.
    long long const scale = std::max(1LL, (long long)w * (long long)h / kBatchPixels);
    long long const placementBatch = batchDots > 0 ? batchDots : frame ? kBatchDots * scale : LLONG_MAX;
    long long const probe = placementBatch == LLONG_MAX ? std::max(1LL, sp.strokeCount / kProbe) : -1;
    Pending pending(in, canvas, samples, bristles, placementBatch, kDeepSamples * std::size_t(scale),
                    std::max(1, o.randomLimit));
    if (probe < 0)
        pending.smallBatches(placementBatch);
    pending.observe(g_bandObserver, g_bandObserverContext);
    Painter painter{in, sp.curvature, rng, pending, samples, std::vector<float>(bristles), std::vector<int>(bristles)};

    ColorJitter jitter{o.varying.strokeHue, float(o.varying.strokeSaturation) / 100.0f,
                       float(o.varying.strokeLuminance) / 100.0f};
    bool const jitterOn = o.varying.strokeHue != 0 || o.varying.strokeSaturation != 0 ||
                          o.varying.strokeLuminance != 0;
    int const candidates = std::max(1, o.randomLimit);

    // The frame is shown only while no batch is being painted, and only
    // once strokes are on the canvas: the render's first frame is its blank
    // canvas, the window keeps its picture for that one, and a machine slow
    // to decide the first batch must not show the blank canvas again.
    auto check = [&]() -> StrokeOutcome {
        if (progress) {
            if (progress->cancelled())
                return StrokeOutcome::Cancelled;
            if (progress->stopped())
                return StrokeOutcome::Stopped;
        }
        if (frame && pending.settled() && pending.painted())
            frame();
        return StrokeOutcome::Done;
    };
    // Hands the pending strokes to the workers when enough are waiting; a
    // stop leaves the canvas as the strokes so far paint it.
    auto next = [&](StrokeOutcome r) {
        if (r == StrokeOutcome::Stopped)
            pending.paint(bands);
        else if (pending.full()) {
            // A frame is shown with the canvas at rest between two batches;
            // without one the next batch goes while the last parts of the
            // one in flight are painted.
            if (frame) {
                pending.retire();
                if (pending.painted())
                    frame();
            }
            pending.launch(bands);
        }
        return r;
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
                float const score = 1.0f - pending.alphaAt(x, y);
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
                float ref[3] = {in.working[3 * at], in.working[3 * at + 1], in.working[3 * at + 2]};
                float paint[3] = {ref[0], ref[1], ref[2]};
                if (jitterOn)
                    JitterColor(jitter, paint);
                float const dx = directionX(in.theta[at]), dy = directionY(in.theta[at]);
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
            if (i + 1 == probe) {
                double const projected = double(pending.laid()) * double(sp.strokeCount) / double(probe);
                if (projected < kDeepProbe * double(w) * double(h))
                    pending.smallBatches(kBatchDots * scale);
                else
                    pending.reserve(double(sp.strokeCount) / double(probe));
            }
            scope.step();
            StrokeOutcome const r = next(check());
            if (r != StrokeOutcome::Done)
                return r;
        }
        pending.paint(bands);
    }

    // Filling pass: decided on the coverage plane, painted in batches.
    {
        ProgressScope scope(progress, fillingWeight, h);
        pending.startCoverage(batchDots > 0 ? batchDots : kFillingBatchDots);
        int const halfW2 = truncToInt(sp.thickness, 0);
        int const nmax2 = truncToInt(sp.lengthScale, 0);
        int const entries = std::min(int(std::floor(2.0f * sp.thickness + 2.0f)) + 1, int(painter.profile.size()));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (!(pending.coverage(x, y) < 0.98f))
                    continue;
                std::size_t const at = std::size_t(y) * std::size_t(w) + std::size_t(x);
                float ref[3] = {in.working[3 * at], in.working[3 * at + 1], in.working[3 * at + 2]};
                float paint[3] = {ref[0], ref[1], ref[2]};
                if (jitterOn)
                    JitterColor(jitter, paint);
                for (int k = 0; k < entries; ++k)
                    painter.profile[std::size_t(k)] = 0.5f + 0.5f * sp.bristleContrast * rng.signedUnit();
                std::size_t const firstHalf = pending.current().halves.size();
                painter.LayStroke(paint, ref, x, y, directionX(in.theta[at]), directionY(in.theta[at]), sp.lengthScale,
                                  nmax2, halfW2);
                // The pixels still to be asked lie from this row on.
                pending.cover(firstHalf, y);
                scope.step();
                StrokeOutcome const r = next(check());
                if (r != StrokeOutcome::Done) {
                    // Also a cancel leaves the canvas as the strokes so far
                    // paint it.
                    pending.paint(bands);
                    return r;
                }
            }
    }
    pending.paint(bands);
    return StrokeOutcome::Done;
}

} // namespace Effect
} // namespace Nuvel
