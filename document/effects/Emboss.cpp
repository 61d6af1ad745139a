/*
 * Renders a relief along the contour of a layer's alpha by lighting the distance to that contour
 * as if it were a height. Apply scales the parameters and picks the sample type; doBaseEmboss then
 * works block by block: signed distance, gradient, then a highlight and a shadow strength per
 * pixel. Both strengths go into the scratch channels chA and chB, are blurred together, and
 * colourRelief turns them into one colour and one coverage value. Reach gives the margin by which
 * a change in the alpha can spread, and the dirty, bounds and source calculations all rely on it.
 * The steps run strictly in order, because the scratch channels change meaning on the way.
 */
#include "document/effects/Emboss.h"

#include "document/effects/EdgeDistance.h"
#include "document/effects/EffectSupport.h"
#include "document/effects/GaussianBlur.h"

#include "datastorage/PixelFormat.h"
#include "datastorage/Transfer.h"

#include <QColor>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace Nuvel {
namespace Document {

using namespace EffectSupport;
using namespace DataStorage;

BaseEmboss::EffectParams::EffectParams()
    : combiner(new LayerCombiner), hlColor(QColor(Qt::white)), shColor(QColor(Qt::black))
{
}

// The combiner is cloned, not shared, and a null one stays null. A new field has to be added here,
// in swap and in IsEqualParameters, or it gets lost in copies or ignored in comparisons.
BaseEmboss::EffectParams::EffectParams(const EffectParams& o)
    : combiner(o.combiner ? new LayerCombiner(*o.combiner) : nullptr), hlColor(o.hlColor), shColor(o.shColor),
      hlOpacity(o.hlOpacity), shOpacity(o.shOpacity), size(o.size), smooth(o.smooth), angle(o.angle),
      altitude(o.altitude), depth(o.depth), border(o.border), position(o.position), spare(o.spare)
{
}

// Copying comes first, so a copy that throws leaves this object unchanged, and assigning an object
// to itself works.
BaseEmboss::EffectParams& BaseEmboss::EffectParams::operator=(const EffectParams& o)
{
    EffectParams copy(o);
    swap(copy);
    return *this;
}

void BaseEmboss::EffectParams::swap(EffectParams& o)
{
    std::swap(combiner, o.combiner);
    hlColor.swap(o.hlColor);
    shColor.swap(o.shColor);
    std::swap(hlOpacity, o.hlOpacity);
    std::swap(shOpacity, o.shOpacity);
    std::swap(size, o.size);
    std::swap(smooth, o.smooth);
    std::swap(angle, o.angle);
    std::swap(altitude, o.altitude);
    std::swap(depth, o.depth);
    std::swap(border, o.border);
    std::swap(position, o.position);
    std::swap(spare, o.spare);
}

BaseEmboss::BaseEmboss() = default;

BaseEmboss::BaseEmboss(const BaseEmboss& other) : LayerEffect(other), params(other.params) {}

void BaseEmboss::swap(BaseEmboss& other)
{
    params.swap(other.params);
    LayerEffect::swap(other);
}

Scriptable* Emboss::Clone() const { return new Emboss(*this); }

// Position 0 shades the side where the alpha reaches the border threshold.
Bevel::Bevel() { params.position = 0; }
Scriptable* Bevel::Clone() const { return new Bevel(*this); }

// Position 2 swaps inside and outside, so the band lies where the alpha is below the threshold.
Scarf::Scarf() { params.position = 2; }
Scriptable* Scarf::Clone() const { return new Scarf(*this); }

// Only the two pixel lengths depend on the scale; angles, depth, border and opacities do not. At
// scale 1 both stay as they are, even outside these ranges.
void BaseEmboss::RescaleParameters(float scale, EffectParams& p)
{
    p.size = ScaleParameter(p.size, scale, 1, 200);
    p.smooth = ScaleParameter(p.smooth, scale, 0, 50);
}

// Sum of the margins doBaseEmboss adds in turn: smooth for the blur, 2 * sc for the gradient, size
// for the distance, and one more pixel. With size 5 and smooth 3, sc is 3 and the result 5 + 3 + 6
// + 1 = 15. The formula for sc must stay the same as in doBaseEmboss.
int BaseEmboss::Reach(const EffectParams& p)
{
    const int sc = std::min(std::max(p.smooth, 2), 15);
    return p.size + p.smooth + 2 * sc + 1;
}

bool BaseEmboss::IsEqualParameters(const LayerEffect* other) const
{
    if (!LayerEffect::IsEqualParameters(other))
        return false;
    const BaseEmboss* e = qobject_cast<const BaseEmboss*>(other);
    if (!e)
        return false;
    // Two effects that both lack a combiner compare as different, because the test needs one on
    // each side.
    const EffectParams& o = e->params;
    return params.combiner && o.combiner && params.combiner->IsEqualParameters(o.combiner.get()) &&
           params.hlColor.IsEqual(o.hlColor, false) && params.shColor.IsEqual(o.shColor, false) &&
           params.hlOpacity == o.hlOpacity && params.shOpacity == o.shOpacity && params.size == o.size &&
           params.smooth == o.smooth && params.angle == o.angle && params.altitude == o.altitude &&
           params.depth == o.depth && params.border == o.border && params.position == o.position &&
           params.spare == o.spare;
}

// A changed alpha pixel can alter the result up to Reach pixels away. The stored parameters are
// used unscaled here, unlike in ExpandSourceBounds.
void BaseEmboss::EvalLayerDirty(const Rect& clip, const ChannelSet& channels, ChannelsDirty& dirty) const
{
    const Region reach = Clipped(Grown(dirty.TotalDirty(), Reach(params)), clip);
    if (!reach.isEmpty())
        dirty.Include(channels, reach);
}

void BaseEmboss::ExpandSourceBounds(const Rect& levelRect, const Rect& requested, float scale, Rect& needed) const
{
    // A scaled copy gives the margin at this level, so it matches the one Apply uses for the same
    // scale.
    EffectParams p(params);
    RescaleParameters(scale, p);
    const int r = Reach(p);
    Rect grown = requested.adjusted(-r, -r, r, r);
    if (!grown.isEmpty())
        grown &= levelRect;
    if (!grown.isEmpty())
        needed = needed.isEmpty() ? grown : (needed | grown);
}

namespace EmbossDetail {

// Writes a Gaussian-weighted slope of src along x to outX and along y to outY, for the pixels of
// region inside area. Each axis is first smoothed and then differentiated along itself. The
// buffers are indexed relative to area, and pixels outside region are not written. src must be
// filled over the whole area. Returns the number of kernel taps used, counting the centre.
int MakeGradXY(int n, const Rect& area, const float* src, float* outX, float* outY, const Region& region,
               LayerEffect::BufferMgr& buffers)
{
    const float sigma = float(n) / 3.0f;
    const float v = sigma * sigma;
    float w[13], d[13];
    int N = 13;
    for (int k = 0; k < 13; ++k) {
        const float fk = float(k);
        const float g = std::exp(fk * fk / (-2.0f * v));
        // Averaging the Gaussian at k - 0.5, k and k + 0.5 approximates its weight over the
        // pixel's width; d holds its derivative at k.
        w[k] = (std::exp((fk - 0.5f) * (fk - 0.5f) / (-2.0f * v)) + g +
                std::exp((fk + 0.5f) * (fk + 0.5f) / (-2.0f * v))) /
               3.0f;
        d[k] = -fk * g / v;
        // The kernel ends at the first negligible weight. With n = 2, w[3] is about 3e-4 and w[4]
        // about 3e-7, so N becomes 4. Wider kernels are cut off at 13 taps.
        if (w[k] < 1e-5f) {
            N = k;
            break;
        }
    }
    const int W = area.width(), H = area.height();
    if (W <= 0 || H <= 0)
        return N;
    Region inner = Clipped(region, area);
    inner.translate(-area.left, -area.top);
    // The second pass reads the smoothed values up to N - 1 pixels away, so the first pass has to
    // cover this wider region. Clamped reads land on the area's edge, which is covered as well.
    Region outer = Clipped(Grown(region, N), area);
    outer.translate(-area.left, -area.top);
    if (N < 2) {
        for (const Rect& r : inner)
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    outX[y * W + x] = outY[y * W + x] = 0.0f;
        return N;
    }
    // These two names must differ from the buffers doBaseEmboss holds, because src, outX and outY
    // are still in use here.
    float* sx = buffers.Get<float>(QStringLiteral("Float_buf4"), size_t(W) * size_t(H));
    float* sy = buffers.Get<float>(QStringLiteral("Float_buf5"), size_t(W) * size_t(H));
    // Dividing by the sum of both kernel halves keeps a constant area constant, also when the
    // kernel was cut short.
    float norm = w[0];
    for (int k = 1; k < N; ++k)
        norm += 2.0f * w[k];
    auto cx = [W](int x) { return x < 0 ? 0 : (x >= W ? W - 1 : x); };
    auto cy = [H](int y) { return y < 0 ? 0 : (y >= H ? H - 1 : y); };
    for (const Rect& r : outer)
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                float ax = w[0] * src[y * W + x], ay = w[0] * src[y * W + x];
                for (int k = 1; k < N; ++k) {
                    ax += w[k] * (src[y * W + cx(x - k)] + src[y * W + cx(x + k)]);
                    ay += w[k] * (src[cy(y - k) * W + x] + src[cy(y + k) * W + x]);
                }
                sx[y * W + x] = ax / norm;
                sy[y * W + x] = ay / norm;
            }
    for (const Rect& r : inner)
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                float gx = 0.0f, gy = 0.0f;
                for (int k = 1; k < N; ++k) {
                    // d[k] is negative, so a src that rises with x gives a positive gx. The sum is
                    // not normalised: for n = 2 and a slope of one per pixel it comes to about
                    // 1.66, and doBaseEmboss divides by sc to get about 0.83.
                    gx += (sx[y * W + cx(x - k)] - sx[y * W + cx(x + k)]) * d[k];
                    gy += (sy[cy(y - k) * W + x] - sy[cy(y + k) * W + x]) * d[k];
                }
                outX[y * W + x] = gx;
                outY[y * W + x] = gy;
            }
    return N;
}

} // namespace EmbossDetail

namespace {

template <class T>
constexpr float fullScale()
{
    return std::is_floating_point<T>::value ? 1.0f : float(std::numeric_limits<T>::max());
}

template <class T>
T strength(float v)
{
    // NaN fails every comparison, so it would pass through the clamps below and has to be caught
    // first.
    if (std::isnan(v))
        return T(0);
    if (std::is_floating_point<T>::value)
        return T(std::min(std::max(v, 0.0f), 1.0f));
    const float top = fullScale<T>();
    // Integer types drop the fraction: 254.9 becomes 254 for 8-bit samples.
    const float t = std::trunc(v);
    return T(t <= 0.0f ? 0.0f : (t >= top ? top : t));
}

template <class T>
T scaled(T v, float k)
{
    if (std::is_floating_point<T>::value)
        return T(float(v) * k);
    return T(std::trunc(float(v) * k));
}

// The colouring of R1: per pixel the winning colour (its sample of the full
// pixel) into every channel of format but alpha, the difference of the
// strengths times its opacity into A, 0 or full into B. Uniform tile pairs
// colour whole tiles at once.
template <class T>
void colourRelief(PixelPlane& out, DataChannel& A, DataChannel& B, const Region& R1, const std::vector<unsigned char>& hl,
                  const std::vector<unsigned char>& sh, const PixelFormat& format, float k1, float k2)
{
    // A holds the highlight strength and B the shadow strength on entry. On return A holds the
    // coverage and B tells which colour won, so a second pass over the same pixels would be wrong.
    const int S = DataChannel::TileSide;
    std::vector<DataChannel*> channels;
    std::vector<int> positions;
    for (int i = 0; i < format.count(); ++i) {
        const int id = format[i].channel;
        if (id <= 0 || id == chAlpha || !out.hasChannel(Channel(id)))
            continue;
        channels.push_back(out.channelReadWrite(Channel(id)));
        // Remembers the channel's index in format, which finds its sample in the hl and sh pixels.
        positions.push_back(i);
    }
    std::vector<unsigned char> wins(size_t(S) * S);
    for (Rect r : R1) {
        r &= A.rect();
        if (r.isEmpty())
            continue;
        for (int ty = r.top / S; ty <= (r.bottom - 1) / S; ++ty)
            for (int tx = r.left / S; tx <= (r.right - 1) / S; ++tx) {
                const int index = A.tileIndex(tx, ty);
                const Rect tile(tx * S, ty * S, tx * S + S, ty * S + S);
                if (r.contains(tile) && A.isTileMonotone(index) && B.isTileMonotone(index)) {
                    T a, b;
                    A.getTileMonotoneValue(index, &a);
                    B.getTileMonotoneValue(index, &b);
                    // With 8-bit samples, a = 200, b = 50 and k1 = 0.75, the highlight wins: A
                    // becomes 112 and B 0. With a and b exchanged and k2 = 0.5, A becomes 75 and B
                    // 255. Equal strengths take the shadow colour with coverage 0.
                    const bool hi = a > b;
                    const T na = hi ? scaled<T>(T(a - b), k1) : scaled<T>(T(b - a), k2);
                    const T nb = hi ? T(0) : T(fullScale<T>());
                    const std::vector<unsigned char>& pixel = hi ? hl : sh;
                    for (size_t c = 0; c < channels.size(); ++c) {
                        const int pos = positions[c];
                        // A channel whose sample width differs from the format's is skipped, since
                        // the bytes could not be copied one to one.
                        if (channels[c]->bytesPerSample() == unsigned(sampleSize(format[pos].type)))
                            channels[c]->tileFill(channels[c]->tileIndex(tx, ty), pixel.data() + format.offset(pos));
                    }
                    A.tileFill(index, &na);
                    B.tileFill(index, &nb);
                    continue;
                }
                const Rect part = tile & r;
                {
                    // The inner scope ends both cursors before the colour channels are opened. The
                    // winner is noted in wins because the strengths it came from are overwritten
                    // here.
                    DataChannel::TileReadWrite wa(&A, index), wb(&B, index);
                    T* pa = wa.samples<T>();
                    T* pb = wb.samples<T>();
                    for (int y = part.top; y < part.bottom; ++y)
                        for (int x = part.left; x < part.right; ++x) {
                            const int i = (y - tile.top) * S + (x - tile.left);
                            const T a = pa[i], b = pb[i];
                            const bool hi = a > b;
                            wins[i] = hi;
                            pa[i] = hi ? scaled<T>(T(a - b), k1) : scaled<T>(T(b - a), k2);
                            pb[i] = hi ? T(0) : T(fullScale<T>());
                        }
                }
                for (size_t c = 0; c < channels.size(); ++c) {
                    const int pos = positions[c];
                    const unsigned bytes = channels[c]->bytesPerSample();
                    if (bytes != unsigned(sampleSize(format[pos].type)))
                        continue;
                    DataChannel::TileReadWrite wc(channels[c], channels[c]->tileIndex(tx, ty));
                    unsigned char* pc = static_cast<unsigned char*>(wc.data());
                    for (int y = part.top; y < part.bottom; ++y)
                        for (int x = part.left; x < part.right; ++x) {
                            const int i = (y - tile.top) * S + (x - tile.left);
                            const std::vector<unsigned char>& pixel = wins[i] ? hl : sh;
                            std::memcpy(pc + size_t(i) * bytes, pixel.data() + format.offset(pos), bytes);
                        }
                }
            }
    }
}

template <class T>
void doBaseEmboss(const Region& dirty, Rect& bounds, const DataChannel& alpha, PixelPlane& out,
                  const BaseEmboss::EffectParams& p, const LayerEffect::Cancel& cancel, LayerEffect::BufferMgr& buffers)
{
    // The scratch plane has the alpha's size, so regions in layer coordinates apply to both.
    // Nothing is written to out before the blur is done; a cancel up to then leaves out as it was,
    // though bounds may already have grown.
    const int W = alpha.width(), H = alpha.height();
    const Rect full(0, 0, W, H);
    const int sc = std::min(std::max(p.smooth, 2), 15);
    const int r = BaseEmboss::Reach(p);
    // Position 1 spreads the band over both sides, each getting half: size 5 gives s = 3 and R =
    // 3, size 4 gives s = 2.5 and R = 3.
    const float s = p.position == 1 ? float(p.size + 1) * 0.5f : float(p.size);
    const int R = int(s + 0.5f);
    const float MAX = fullScale<T>();
    // border is a percentage of full scale: 50 gives 127.5 for 8-bit samples.
    const float thr = float(p.border) * 0.01f * MAX;
    const float rad = 3.1415927f / 180.0f;
    const float theta = float(p.angle) * rad, alt = float(p.altitude) * rad;
    // The altitude is measured from the vertical: at 0 the light is (0, 0, 1), and at 90 it lies
    // in the plane.
    const float Lx = std::sin(alt) * std::cos(theta), Ly = std::sin(alt) * std::sin(theta), Lz = std::cos(alt);
    // Depth 10 gives 1 and depth 20 gives 0.5; a greater depth flattens the normal's z part and so
    // strengthens the slopes.
    const float kd = 1.0f / (0.1f * float(p.depth));

    // 1. Rectangle and regions.
    Rect grown = bounds.adjusted(-r, -r, r, r);
    if (!grown.isEmpty())
        grown &= full;
    // Updated even when nothing is dirty, so the caller gets the enlarged bounds in either case.
    bounds = grown;
    if (dirty.isEmpty())
        return;
    // Clipped to the result's bounds. What the same growth covers outside them is the stale area,
    // which step 6 sets to zero in all channels, alpha included.
    const Region R1 = Clipped(Grown(dirty, r), bounds);
    // The blur at the rim of R1 reads strengths up to smooth pixels further out, so they are
    // computed there too.
    const Region R2 = Clipped(Grown(R1, p.smooth), full);
    const Rect Bx = R2.BoundsBox();

    // 2. The strength channels; what the blur reads around R2 is defined.
    PixelPlane* scratch =
        buffers.Get(QStringLiteral("tmp_pp"), alpha.type(), alpha.size(), ChannelSet(2, int(chA), int(chB)));
    DataChannel* Hch = scratch->channelReadWrite(chA);
    DataChannel* Sch = scratch->channelReadWrite(chB);
    for (const Rect& c : Minus(Region(Bx), R2)) {
        Hch->fillRect(c, nullptr);
        Sch->fillRect(c, nullptr);
    }

    // 3. Blocks of at most 1024 pixels a side.
    const int bw = Bx.width(), bh = Bx.height();
    // Rounded-up division splits the box evenly: a width of 1500 gives two blocks of 750, not 1024
    // and 476. The fallback step of 1024 keeps the increment above zero for an empty box.
    const int nx = bw > 0 ? (bw + 1023) / 1024 : 1, ny = bh > 0 ? (bh + 1023) / 1024 : 1;
    const int stepX = bw > 0 && bh > 0 ? (bw + nx - 1) / nx : 1024;
    const int stepY = bw > 0 && bh > 0 ? (bh + ny - 1) / ny : 1024;
    for (int by = Bx.top; by < Bx.bottom; by += stepY)
        for (int bx = Bx.left; bx < Bx.right; bx += stepX) {
            if (Cancelled(cancel))
                return;
            const Rect Rb(bx, by, std::min(bx + stepX, Bx.right), std::min(by + stepY, Bx.bottom));
            const Region P0 = Clipped(R2, Rb);
            if (P0.isEmpty())
                continue;
            // Margins are added from the result backwards: the gradient on P0 needs distances
            // around it, and those need alpha up to size pixels further. The buffers cover the
            // bounding box E and are indexed relative to its corner.
            const Region P1 = Clipped(Grown(P0, 2 * sc), full);
            const Region P2 = Clipped(Grown(P1, p.size), full);
            const Rect E = P2.BoundsBox();
            const int Ew = E.width(), Eh = E.height();
            const size_t count = size_t(Ew) * size_t(Eh);
            T* data = buffers.Get<T>(QStringLiteral("Data_buf"), count);
            T* data2 = buffers.Get<T>(QStringLiteral("Data_buf2"), count);
            unsigned char* mask = buffers.Get<unsigned char>(QStringLiteral("Mask_buf"), count);
            float* dist = buffers.Get<float>(QStringLiteral("Float_buf"), count);
            float* gx = buffers.Get<float>(QStringLiteral("Float_buf2"), count);
            float* gy = buffers.Get<float>(QStringLiteral("Float_buf3"), count);
            getData(alpha, E, data, unsigned(Ew * sizeof(T)));
            if (!EdgeDistance::Compute(data, mask, dist, Ew, Eh, thr, p.position, s, R, cancel))
                return;
            // Signed distance: positive inside and on the contour.
            for (size_t i = 0; i < count; ++i) {
                if (Cancelled(cancel))
                    return;
                // Distances under one pixel are shortened, 0.5 to 0.4, which also raises the edge
                // coverage computed from them below. The result replaces the squared distance in
                // the same buffer.
                float d = std::sqrt(dist[i]);
                if (d < 1.0f)
                    d *= 0.8f;
                dist[i] = mask[i] ? d : -d;
            }
            EmbossDetail::MakeGradXY(sc, E, dist, gx, gy, P0, buffers);
            // Shading.
            for (const Rect& pr : P0)
                for (int y = pr.top; y < pr.bottom; ++y)
                    for (int x = pr.left; x < pr.right; ++x) {
                        if (Cancelled(cancel))
                            return;
                        const size_t i = size_t(y - E.top) * size_t(Ew) + size_t(x - E.left);
                        const float a = std::fabs(dist[i]);
                        bool band = false, inner = false;
                        // Positions 0 and 2 shade the inside up to s, plus a fringe of less than
                        // one pixel outside that softens the contour. Position 1 shades both sides
                        // up to s. Pixels farther away hold the capped distance s and fail the
                        // test.
                        if (p.position == 0 || p.position == 2) {
                            inner = mask[i] != 0 && a < s;
                            band = inner || (mask[i] == 0 && a < 1.0f);
                        } else if (p.position == 1) {
                            inner = band = a < s;
                        }
                        T hs = T(0), ss = T(0);
                        if (band) {
                            // Coverage falls to zero over the last pixel of the band: with s = 5
                            // and a = 4.25, w is 0.75. In the outer fringe a = 0.4 gives 0.6.
                            float w = 1.0f;
                            if (inner && a > s - 1.0f)
                                w = std::max(0.0f, s - a);
                            else if (!inner)
                                w = std::max(0.0f, 1.0f - a);
                            const float Gx = gx[i] / float(sc), Gy = gy[i] / float(sc);
                            const float g2 = Gx * Gx + Gy * Gy;
                            // The z part completes the gradient to a unit vector before kd scales
                            // it. v is the light's dot product with (Gx, Gy, nz), divided by that
                            // vector's squared length. On level ground with depth 10 this leaves v
                            // = Lz. Positive values light the pixel and negative ones shade it.
                            const float nz = std::sqrt(1.0f - g2) * kd;
                            const float v = (Gx * Lx + Gy * Ly + nz * Lz) / (nz * nz + g2);
                            if (std::is_floating_point<T>::value) {
                                hs = strength<T>(std::max(v, 0.0f) * w);
                                ss = strength<T>(std::max(-v, 0.0f) * w);
                            } else {
                                hs = strength<T>(std::max(v, 0.0f) * MAX * w);
                                ss = strength<T>(std::max(-v, 0.0f) * MAX * w);
                            }
                            // A gradient longer than 1 makes the square root NaN; such a pixel
                            // gets no strength.
                            if (std::isnan(v))
                                hs = ss = T(0);
                        }
                        // The alpha samples in data are no longer needed after Compute, so the
                        // buffer now takes the highlight strengths.
                        data[i] = hs;
                        data2[i] = ss;
                    }
            // Only P0 is stored. The blocks do not overlap, so their P0 parts together fill R2
            // without writing a pixel twice.
            for (const Rect& pr : P0) {
                const size_t first = size_t(pr.top - E.top) * size_t(Ew) + size_t(pr.left - E.left);
                setData(*Hch, pr, data + first, unsigned(Ew * sizeof(T)));
                setData(*Sch, pr, data2 + first, unsigned(Ew * sizeof(T)));
            }
        }

    // 4. Blur of both strengths.
    const float sigma = float(p.smooth) / 3.0f;
    Bluring_CLT<T>(scratch, scratch, Nuvel::Detail::PointT<float>(sigma, sigma), Bx, ChannelSet(2, int(chA), int(chB)),
                   full, nullptr, true);
    if (Cancelled(cancel))
        return;
    // 6. Stale area.
    FillZero(out, Minus(Clipped(Grown(dirty, r), full), R1), out.pixelFormat(cfAll));
    if (Cancelled(cancel))
        return;
    // 8. Colouring.
    const PixelFormat format = out.pixelFormat(cfAll);
    // Each colour is converted once to the bytes of a full pixel. The alpha part is there but
    // unused, since colourRelief skips that channel.
    std::vector<unsigned char> hl(size_t(format.pixelSize()) + 64, 0), sh(size_t(format.pixelSize()) + 64, 0);
    p.hlColor.ConvertTo(format, out.profile(), hl.data());
    p.shColor.ConvertTo(format, out.profile(), sh.data());
    // Must run before the final copy: until then chA holds only the highlight strength, not the
    // coverage. The flag left in chB is not copied to out.
    colourRelief<T>(out, *scratch->channelReadWrite(chA), *scratch->channelReadWrite(chB), R1, hl, sh, format,
                    float(p.hlOpacity) * 0.01f, float(p.shOpacity) * 0.01f);
    if (Cancelled(cancel))
        return;
    // 9. The highlight or shadow coverage becomes the result's alpha.
    CopyMaskToAlpha(out, *scratch->channelReadOnly(chA), R1, IPoint(0, 0));
}

} // namespace

void BaseEmboss::Apply(const ChannelsDirty& dirty, const DataChannel& alpha, float scale, PixelPlane& out,
                       Rect& bounds, const Cancel& cancel, BufferMgr& buffers) const
{
    // Scaling works on a copy, so the stored parameters stay valid for other scales.
    EffectParams p(params);
    RescaleParameters(scale, p);
    const Region total = dirty.TotalDirty();
    switch (alpha.type()) {
    case ChannelType_u8:
        doBaseEmboss<unsigned char>(total, bounds, alpha, out, p, cancel, buffers);
        break;
    case ChannelType_u16:
        doBaseEmboss<unsigned short>(total, bounds, alpha, out, p, cancel, buffers);
        break;
    case ChannelType_float:
        doBaseEmboss<float>(total, bounds, alpha, out, p, cancel, buffers);
        break;
    // Other sample types leave both out and bounds as they were.
    default:
        break;
    }
}

} // namespace Document
} // namespace Nuvel
