/*
 * Turns the layer's alpha into a band of coverage along its contour and composes that band over
 * the layer. Apply scales a copy of the parameters and picks doStroke for the sample type.
 * doStroke measures distances to the contour block by block, converts them to coverage in a
 * scratch plane, blurs that plane, and writes colour and coverage to the result. StrokeCombiner
 * later blends the result and rewrites the destination's alpha under the stroke. The dirty and
 * source bounds are both widened by Reach, which must cover the band and its blur.
 */
#include "document/effects/ColorStroke.h"

#include "document/effects/EdgeDistance.h"
#include "document/effects/EffectSupport.h"
#include "document/effects/GaussianBlur.h"

#include "datastorage/PixelFormat.h"

#include <cmath>
#include <limits>
#include <vector>

namespace Nuvel {
namespace Document {

using namespace EffectSupport;
using namespace DataStorage;

ColorStroke::EffectParams::EffectParams() : combiner(new StrokeCombiner) {}

// The copy is built as a StrokeCombiner even if the source pointer holds a plain LayerCombiner, so
// the alpha rule is present after copying.
ColorStroke::EffectParams::EffectParams(const EffectParams& o)
    : combiner(o.combiner ? new StrokeCombiner(*o.combiner) : nullptr), color(o.color), size(o.size), spare(o.spare),
      smooth(o.smooth), border(o.border), position(o.position)
{
}

ColorStroke::EffectParams& ColorStroke::EffectParams::operator=(const EffectParams& o)
{
    EffectParams copy(o);
    swap(copy);
    return *this;
}

void ColorStroke::EffectParams::swap(EffectParams& o)
{
    std::swap(combiner, o.combiner);
    color.swap(o.color);
    std::swap(size, o.size);
    std::swap(spare, o.spare);
    std::swap(smooth, o.smooth);
    std::swap(border, o.border);
    std::swap(position, o.position);
}

ColorStroke::ColorStroke() = default;

ColorStroke::ColorStroke(const ColorStroke& other) : LayerEffect(other), params(other.params) {}

void ColorStroke::swap(ColorStroke& other)
{
    params.swap(other.params);
    LayerEffect::swap(other);
}

Scriptable* ColorStroke::Clone() const { return new ColorStroke(*this); }

void ColorStroke::RescaleParameters(float scale, EffectParams& p)
{
    // Size is kept at 1 or more, so a reduced level still has a band, while smooth may drop to 0.
    // Border is a percentage and position a mode, so neither depends on scale.
    p.size = ScaleParameter(p.size, scale, 1, 200);
    p.smooth = ScaleParameter(p.smooth, scale, 0, 50);
}

namespace {
float halfBand(const ColorStroke::EffectParams& p)
{
    // A centred band extends to both sides of the contour, so each side gets about half: size 10
    // gives 5.5 here, against 10 for the other positions.
    return p.position == 1 ? float(p.size + 1) * 0.5f : float(p.size);
}
} // namespace

// With the defaults (size 10, centred, smooth 0) this is 5 + 0 + 1 = 6 pixels.
int ColorStroke::Reach(const EffectParams& p) { return int(halfBand(p)) + p.smooth + 1; }

bool ColorStroke::IsEqualParameters(const LayerEffect* other) const
{
    if (!LayerEffect::IsEqualParameters(other) || !isSameKind(other))
        return false;
    const EffectParams& o = static_cast<const ColorStroke*>(other)->params;
    return params.combiner && o.combiner && params.combiner->IsEqualParameters(o.combiner.get()) &&
           params.color.IsEqual(o.color, false) && params.size == o.size && params.spare == o.spare &&
           params.smooth == o.smooth && params.border == o.border && params.position == o.position;
}

void ColorStroke::EvalLayerDirty(const Rect& clip, const ChannelSet& channels, ChannelsDirty& dirty) const
{
    // A changed alpha pixel can move the contour and so alter the stroke up to Reach pixels away.
    // The stored, unscaled parameters are used here.
    const Region reach = Clipped(Grown(dirty.TotalDirty(), Reach(params)), clip);
    if (!reach.isEmpty())
        dirty.Include(channels, reach);
}

void ColorStroke::ExpandSourceBounds(const Rect& levelRect, const Rect& requested, float scale, Rect& needed) const
{
    // Scaling is done on a copy because the stored values must stay at full resolution.
    EffectParams p(params);
    RescaleParameters(scale, p);
    const int r = Reach(p);
    Rect grown = requested.adjusted(-r, -r, r, r);
    if (!grown.isEmpty())
        grown &= levelRect;
    // An empty rectangle is replaced, not united, so its coordinates cannot stretch the result.
    if (!grown.isEmpty())
        needed = needed.isEmpty() ? grown : (needed | grown);
}

namespace {

template <class T>
constexpr float fullOf()
{
    return std::is_floating_point<T>::value ? 1.0f : float(std::numeric_limits<T>::max());
}

template <class T>
T coverageSample(float v)
{
    if (std::is_floating_point<T>::value)
        return T(v);
    // Integer coverage is truncated, not rounded: 254.9 becomes 254.
    return T(std::trunc(v));
}

// Renders the stroke for one sample type. On return bounds holds the widened, clipped area; a
// cancelled run may leave out partly written.
template <class T>
void doStroke(const Region& dirty, Rect& bounds, const DataChannel& alpha, PixelPlane& out,
              const ColorStroke::EffectParams& p, const LayerEffect::Cancel& cancel, LayerEffect::BufferMgr& buffers)
{
    const int W = alpha.width(), H = alpha.height();
    const Rect full(0, 0, W, H);
    const float s = halfBand(p);
    const int Rs = int(s);
    const int r = ColorStroke::Reach(p);
    const float MAX = fullOf<T>();
    // Border 10 on 8-bit alpha gives 25.5, so a sample of 26 lies inside the contour and 25
    // outside.
    const float thr = float(p.border) * 0.01f * MAX;

    Rect grown = bounds.adjusted(-r, -r, r, r);
    if (!grown.isEmpty())
        grown &= full;
    // Bounds are updated before the test for an empty dirty region, so the caller gets the
    // stroke's extent even when nothing is drawn.
    bounds = grown;
    if (dirty.isEmpty())
        return;
    // R1 is the output to redraw. R2 adds another r around it, so that the blur finds valid
    // coverage beyond the edge of R1.
    const Region R1 = Clipped(Grown(dirty, r), bounds);
    const Region R2 = Clipped(Grown(R1, r), full);
    const Rect Bx = R2.BoundsBox();
    PixelPlane* scratch = buffers.Get(QStringLiteral("tmp_pp"), alpha.type(), alpha.size(), AlphaOnly());
    DataChannel* A = scratch->channelReadWrite(chAlpha);

    const int bw = Bx.width(), bh = Bx.height();
    // The box is cut into nearly equal blocks of at most 1024 pixels a side, which limits the work
    // buffers. A width of 1500 gives nx = 2 and a step of 750, not 1024 plus a narrow rest.
    const int nx = bw > 0 ? (bw + 1023) / 1024 : 1, ny = bh > 0 ? (bh + 1023) / 1024 : 1;
    const int stepX = bw > 0 && bh > 0 ? (bw + nx - 1) / nx : 1024;
    const int stepY = bw > 0 && bh > 0 ? (bh + ny - 1) / ny : 1024;
    for (int by = Bx.top; by < Bx.bottom; by += stepY)
        for (int bx = Bx.left; bx < Bx.right; bx += stepX) {
            if (Cancelled(cancel))
                return;
            const Rect I = Rect(bx, by, std::min(bx + stepX, Bx.right), std::min(by + stepY, Bx.bottom)) & Bx;
            if (I.isEmpty())
                continue;
            // The block is read with a margin of r, so contour pixels in neighbouring blocks still
            // contribute and no seam appears at block borders.
            Rect E = I.adjusted(-r, -r, r, r);
            E &= full;
            const int Ew = E.width(), Eh = E.height();
            const size_t count = size_t(Ew) * size_t(Eh);
            T* data = buffers.Get<T>(QStringLiteral("Data_buf"), count);
            unsigned char* mask = buffers.Get<unsigned char>(QStringLiteral("Mask_buf"), count);
            float* dist = buffers.Get<float>(QStringLiteral("Float_buf"), count);
            getData(alpha, E, data, unsigned(Ew * sizeof(T)));
            // False means the computation was cancelled, so the buffers are incomplete and must
            // not be used.
            if (!EdgeDistance::Compute(data, mask, dist, Ew, Eh, thr, p.position, s, Rs, cancel))
                return;
            for (size_t i = 0; i < count; ++i) {
                if (Cancelled(cancel))
                    return;
                const float d2 = dist[i], d = std::sqrt(d2);
                // Coverage is full up to one pixel before the band's end, then falls linearly to
                // 0. With s = 5.5, a distance of 4 gives 1, 5 gives 0.5 and 5.5 gives 0.
                const float w = d > s - 1.0f ? std::max(0.0f, s - d) : 1.0f;
                float v = 0.0f;
                // Inside and outside strokes carry the band on the masked side. The other side
                // gets only a fading rim less than one pixel wide, which smooths the contour.
                if (p.position == 0 || p.position == 2) {
                    if (mask[i])
                        v = d2 < s * s ? w * MAX : 0.0f;
                    else
                        v = d2 < 1.0f ? (1.0f - d) * MAX : 0.0f;
                } else if (p.position == 1) {
                    // The centred band ignores the mask, as both sides are treated alike.
                    v = d2 < s * s ? w * MAX : 0.0f;
                }
                // The alpha samples are no longer needed once distances exist, so their buffer is
                // reused for the coverage.
                data[i] = coverageSample<T>(v);
            }
            // Only the inner block is stored. The pointer skips the margin, while the row stride
            // remains that of the enlarged block.
            const size_t first = size_t(I.top - E.top) * size_t(Ew) + size_t(I.left - E.left);
            setData(*A, I, data + first, unsigned(Ew * sizeof(T)));
        }

    // Smooth is treated as three deviations: 6 pixels give a sigma of 2.
    const float sigma = float(p.smooth) / 3.0f;
    Bluring_CLT<T>(A, A, Nuvel::Detail::PointT<float>(sigma, sigma), Bx, full, nullptr, true);
    if (Cancelled(cancel))
        return;
    // Clears the part of the dirty reach that lies outside the new bounds, where an earlier stroke
    // could otherwise remain.
    FillZero(out, Minus(Clipped(Grown(dirty, r), full), R1), out.pixelFormat(cfAll));
    if (Cancelled(cancel))
        return;
    FillColour(out, Region(R1.BoundsBox()), p.color);
    if (Cancelled(cancel))
        return;
    // The scratch plane has the size of the alpha channel, so no shift is needed.
    CopyMaskToAlpha(out, *A, R1, IPoint(0, 0));
}

// alpha := (m op + (1 - m) a) / q, truncated and capped (integers) or
// clamped to 0..1 (float), with m and a on the 0..1 scale.
template <class T>
T strokeAlphaSample(T mask, T alpha, float op)
{
    // Written as m op / q + (1 - m) alpha, so that an uncovered sample keeps
    // its value exactly (dividing a * q by q again may land just below it).
    const float full = std::is_floating_point<T>::value ? 1.0f : float(std::numeric_limits<T>::max());
    // For 8-bit samples with mask 128, alpha 100 and op 0.5, v is 64 + 49.8 = 113.8, which is
    // stored as 113.
    const float m = float(mask) / full;
    const float v = m * op * full + (1.0f - m) * float(alpha);
    if (std::is_floating_point<T>::value)
        return T(std::min(std::max(v, 0.0f), 1.0f));
    const float top = float(std::numeric_limits<T>::max());
    const float t = std::trunc(v);
    // The negated comparison also sends NaN to 0; converting NaN or an out-of-range float to an
    // integer is undefined.
    return T(!(t > 0.0f) ? 0.0f : (t >= top ? top : t));
}

template <class T>
void strokeAlpha(DataChannel& alpha, const DataChannel& mask, const Region& region, const IPoint& maskShift, float op)
{
    const int S = DataChannel::TileSide;
    // A tile index denotes the same area in both channels only if they have equal size and no
    // shift.
    const bool aligned = maskShift.x == 0 && maskShift.y == 0 && mask.size() == alpha.size();
    std::vector<T> a, m;
    for (Rect r : region) {
        r &= alpha.rect();
        if (r.isEmpty())
            continue;
        // Right and bottom are exclusive, hence the -1: with a tile side of 64, a right edge of
        // 128 ends at tile 1.
        for (int ty = r.top / S; ty <= (r.bottom - 1) / S; ++ty)
            for (int tx = r.left / S; tx <= (r.right - 1) / S; ++tx) {
                const Rect tile(tx * S, ty * S, tx * S + S, ty * S + S);
                const int index = alpha.tileIndex(tx, ty);
                // When a whole tile is uniform in both channels, one computed sample serves for
                // all its pixels and the tile stays uniform. A partly covered tile has to go
                // through the buffers.
                if (aligned && r.contains(tile) && alpha.isTileMonotone(index) && mask.isTileMonotone(index)) {
                    T va, vm;
                    alpha.getTileMonotoneValue(index, &va);
                    mask.getTileMonotoneValue(index, &vm);
                    const T v = strokeAlphaSample<T>(vm, va, op);
                    alpha.tileFill(index, &v);
                    continue;
                }
                const Rect part = tile & r;
                const size_t n = size_t(part.width()) * size_t(part.height());
                a.assign(n, T(0));
                m.assign(n, T(0));
                getData(alpha, part, a.data(), unsigned(part.width() * sizeof(T)));
                // Outside the mask nothing covers: the alpha stays.
                getData(mask, part.translated(-maskShift.x, -maskShift.y), m.data(), unsigned(part.width() * sizeof(T)));
                for (size_t i = 0; i < n; ++i)
                    a[i] = strokeAlphaSample<T>(m[i], a[i], op);
                setData(alpha, part, a.data(), unsigned(part.width() * sizeof(T)));
            }
    }
}

} // namespace

void ColorStroke::StrokeCombiner::Apply(PixelPlane& destination, const Nuvel::Detail::tRegion<int>& region,
                                        const PixelPlane& source, const IPoint& offset, const ChannelSet& channels,
                                        const DataChannel* mask, bool maskAtOffset) const
{
    // The blend runs at 1.0 because opacityCoeff is applied in the alpha step below; passing it
    // here too would count it twice.
    if (blendRoutine)
        blendRoutine(destination, region, source, offset, channels, mask, maskAtOffset, 1.0f);
    if (!mask || !destination.hasChannel(chAlpha))
        return;
    DataChannel* alpha = destination.channelReadWrite(chAlpha);
    // Both channels are read as the same sample type, so on a mismatch the alpha stays as the
    // blend left it.
    if (mask->type() != alpha->type())
        return;
    // strokeAlpha subtracts this shift to find the mask sample: with an offset of 10, destination
    // column 12 reads mask column 2.
    const IPoint shift = maskAtOffset ? offset : IPoint(0, 0);
    switch (alpha->type()) {
    case ChannelType_u8:
        strokeAlpha<unsigned char>(*alpha, *mask, region, shift, opacityCoeff);
        break;
    case ChannelType_u16:
        strokeAlpha<unsigned short>(*alpha, *mask, region, shift, opacityCoeff);
        break;
    case ChannelType_float:
        strokeAlpha<float>(*alpha, *mask, region, shift, opacityCoeff);
        break;
    default:
        break;
    }
}

void ColorStroke::Apply(const ChannelsDirty& dirty, const DataChannel& alpha, float scale, PixelPlane& out,
                        Rect& bounds, const Cancel& cancel, BufferMgr& buffers) const
{
    EffectParams p(params);
    RescaleParameters(scale, p);
    const Region total = dirty.TotalDirty();
    switch (alpha.type()) {
    case ChannelType_u8:
        doStroke<unsigned char>(total, bounds, alpha, out, p, cancel, buffers);
        break;
    case ChannelType_u16:
        doStroke<unsigned short>(total, bounds, alpha, out, p, cancel, buffers);
        break;
    case ChannelType_float:
        doStroke<float>(total, bounds, alpha, out, p, cancel, buffers);
        break;
    // For other sample types both out and bounds are left untouched.
    default:
        break;
    }
}

} // namespace Document
} // namespace Nuvel
