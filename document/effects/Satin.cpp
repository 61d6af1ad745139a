/*
 * Builds the satin mask by copying the layer's alpha twice into a scratch plane, shifted by +d and
 * -d, blurring both copies and merging them sample by sample into the first one, which then
 * becomes the alpha of a colour fill. Apply runs these steps in a fixed order and picks the code
 * for the sample type, while EvalLayerDirty works out which area a change of the layer can reach,
 * with the same region helpers. The parameters are held by value and own their combiner, so a
 * clone can be edited without touching its source.
 */
#include "document/effects/Satin.h"

#include "document/effects/EffectSupport.h"

#include "document/effects/GaussianBlur.h"

#include "datastorage/PixelFormat.h"
#include "datastorage/Transfer.h"

#include <QColor>

namespace Nuvel {
namespace Document {

using namespace EffectSupport;
using namespace DataStorage;

Satin::EffectParams::EffectParams() : combiner(new LayerCombiner) {}

Satin::EffectParams::EffectParams(const EffectParams& o)
    : combiner(o.combiner ? new LayerCombiner(*o.combiner) : nullptr), color(o.color), distance(o.distance),
      angle(o.angle), size(o.size), invert(o.invert)
{
}

Satin::EffectParams& Satin::EffectParams::operator=(const EffectParams& o)
{
    // The combiner is cloned into a local first. If that throws, this object is still unchanged;
    // after the swap the old values die with the local, and self-assignment needs no test.
    EffectParams copy(o);
    swap(copy);
    return *this;
}

void Satin::EffectParams::swap(EffectParams& o)
{
    std::swap(combiner, o.combiner);
    color.swap(o.color);
    std::swap(distance, o.distance);
    std::swap(angle, o.angle);
    std::swap(size, o.size);
    std::swap(invert, o.invert);
}

Satin::Satin() = default;

Satin::Satin(const Satin& other) : LayerEffect(other), params(other.params) {}

void Satin::swap(Satin& other)
{
    params.swap(other.params);
    LayerEffect::swap(other);
}

Scriptable* Satin::Clone() const { return new Satin(*this); }

IPoint Satin::Offset(const EffectParams& p) { return AngleOffset(p.distance, p.angle); }

void Satin::RescaleParameters(float scale, EffectParams& p)
{
    // The angle stays as it is, since a uniform scale does not turn the direction.
    p.distance = ScaleParameter(p.distance, scale, 0, 300);
    p.size = ScaleParameter(p.size, scale, 0, 300);
}

bool Satin::IsEqualParameters(const LayerEffect* other) const
{
    // The static_cast below depends on this kind test, so it has to come first.
    if (!LayerEffect::IsEqualParameters(other) || !isSameKind(other))
        return false;
    const EffectParams& o = static_cast<const Satin*>(other)->params;
    // A missing combiner on either side gives false, even when both are missing.
    return params.combiner && o.combiner && params.combiner->IsEqualParameters(o.combiner.get()) &&
           params.color.IsEqual(o.color, false) && params.distance == o.distance && params.angle == o.angle &&
           params.size == o.size && params.invert == o.invert;
}

template <class T>
T Satin::Combine(T a, T b, bool invert)
{
    // Taking the smaller from the larger keeps unsigned types from wrapping. With 8-bit samples
    // 200 and 50, d is 150: the result is 150 with invert and 105 without. Equal samples give 0
    // and 255.
    const T d = a > b ? T(a - b) : T(b - a);
    const T full = std::is_floating_point<T>::value ? T(1) : std::numeric_limits<T>::max();
    return invert ? d : T(full - d);
}

template unsigned char Satin::Combine<unsigned char>(unsigned char, unsigned char, bool);
template unsigned short Satin::Combine<unsigned short>(unsigned short, unsigned short, bool);
template float Satin::Combine<float>(float, float, bool);

namespace {

Region threeCopies(const Region& t, const IPoint& d)
{
    return t | Moved(t, IPoint(-d.x, -d.y)) | Moved(t, d);
}

// A := Combine(A, B) over each rectangle of region; uniform tile pairs in
// one step.
template <class T>
void combineCopies(DataChannel& a, const DataChannel& b, const Region& region, bool invert)
{
    const int S = DataChannel::TileSide;
    for (Rect r : region) {
        r &= a.rect();
        if (r.isEmpty())
            continue;
        for (int ty = r.top / S; ty <= (r.bottom - 1) / S; ++ty)
            for (int tx = r.left / S; tx <= (r.right - 1) / S; ++tx) {
                const int index = a.tileIndex(tx, ty);
                const Rect tile(tx * S, ty * S, tx * S + S, ty * S + S);
                // tileFill overwrites a whole tile, so the tile must lie fully inside r. Edge
                // tiles that stick out of the channel take the sample loop, because r was clipped.
                // As a is both input and output, a sample must be combined only once.
                if (r.contains(tile) && a.isTileMonotone(index) && b.isTileMonotone(index)) {
                    T va, vb;
                    a.getTileMonotoneValue(index, &va);
                    b.getTileMonotoneValue(index, &vb);
                    const T v = Satin::Combine(va, vb, invert);
                    a.tileFill(index, &v);
                    continue;
                }
                const Rect part = tile & r;
                DataChannel::TileReadWrite wa(&a, index);
                DataChannel::TileReadOnly rb(&b, index);
                T* pa = wa.samples<T>();
                const T* pb = rb.samples<T>();
                for (int y = part.top; y < part.bottom; ++y)
                    for (int x = part.left; x < part.right; ++x) {
                        const int i = (y - tile.top) * S + (x - tile.left);
                        pa[i] = Satin::Combine(pa[i], pb[i], invert);
                    }
            }
    }
}

template <class T>
void blurAndCombine(PixelPlane& scratch, const Region& R, const Rect& extent, int size, bool invert,
                    const LayerEffect::Cancel& cancel)
{
    const float sigma = float(size) / 3.0f;
    // Blurs in place over the bounding box of R. Samples between R's rectangles are blurred too,
    // but only those in R are combined and used.
    Bluring_CLT<T>(&scratch, &scratch, Nuvel::Detail::PointT<float>(sigma, sigma), R.BoundsBox(),
                   ChannelSet(2, int(chA), int(chB)), extent, nullptr, true);
    if (Cancelled(cancel))
        return;
    combineCopies<T>(*scratch.channelReadWrite(chA), *scratch.channelReadOnly(chB), R, invert);
}

} // namespace

void Satin::EvalLayerDirty(const Rect& clip, const ChannelSet& channels, ChannelsDirty& dirty) const
{
    const IPoint d = Offset(params);
    const Region reach = Clipped(Grown(threeCopies(dirty.TotalDirty(), d), params.size), clip);
    if (!reach.isEmpty())
        dirty.Include(channels.filter(cfColor), reach);
}

void Satin::Apply(const ChannelsDirty& dirty, const DataChannel& alpha, float scale, PixelPlane& out, Rect& bounds,
                  const Cancel& cancel, BufferMgr& buffers) const
{
    if (dirty.channels().count() == 0 || !SupportedAlpha(alpha))
        return;
    EffectParams p(params);
    RescaleParameters(scale, p);
    const IPoint d = Offset(p);
    const Rect extent = alpha.rect();

    const Region T = Clipped(dirty.TotalDirty(), bounds);
    const Region R = Clipped(Grown(threeCopies(T, d), p.size), extent);
    if (R.isEmpty())
        return;
    // Source areas in alpha coordinates, with a margin for the blur. For d.x = 7, size 10 and R
    // over columns 20 to 50, SA spans 17 to 67; copied back by -d it fills 10 to 60, which is R
    // plus the margin.
    const Region SA = Clipped(Grown(Moved(R, d), p.size), extent);
    const Region SB = Clipped(Grown(Moved(R, IPoint(-d.x, -d.y)), p.size), extent);

    // Two slots of the alpha's type in layer coordinates: A(p) = alpha(p + d),
    // B(p) = alpha(p - d).
    PixelPlane* scratch =
        buffers.Get(QStringLiteral("tmp_pp"), alpha.type(), alpha.size(), ChannelSet(2, int(chA), int(chB)));
    DataChannel* B = scratch->channelReadWrite(chB);
    // The copy fills only part of the slot, so whatever the named buffer held before must go
    // first, or the blur could draw it in.
    B->fillRect(B->rect(), nullptr);
    copy(*B, alpha, SB, d);
    if (Cancelled(cancel))
        return;
    DataChannel* A = scratch->channelReadWrite(chA);
    A->fillRect(A->rect(), nullptr);
    copy(*A, alpha, SA, IPoint(-d.x, -d.y));
    if (Cancelled(cancel))
        return;

    // The default branch reads samples as float and relies on the SupportedAlpha test above to
    // keep other types out.
    switch (alpha.type()) {
    case ChannelType_u8:
        blurAndCombine<unsigned char>(*scratch, R, extent, p.size, p.invert, cancel);
        break;
    case ChannelType_u16:
        blurAndCombine<unsigned short>(*scratch, R, extent, p.size, p.invert, cancel);
        break;
    default:
        blurAndCombine<float>(*scratch, R, extent, p.size, p.invert, cancel);
        break;
    }
    if (Cancelled(cancel))
        return;
    // First write to out: a cancel noticed at an earlier check leaves it as it was.
    FillColour(out, R, p.color);
    if (Cancelled(cancel))
        return;
    CopyMaskToAlpha(out, *scratch->channelReadOnly(chA), R, IPoint(0, 0));
}

} // namespace Document
} // namespace Nuvel
