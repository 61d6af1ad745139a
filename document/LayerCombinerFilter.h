#pragma once
// A layer's "Blend If" setting: two ranges of a per-pixel reference value
// (gray or L, the mean of red, green and blue, or black less the mean of
// cyan, magenta and yellow) on the 0..255 scale. thisLayer is tested on the
// layer's own pixels, underLayer on the composite beneath it. Outside a
// range the layer's coverage drops to 0, inside it stays, on a range's soft
// edges it fades linearly:
//
//   weight 0 below minLow, rising to 1 at minHigh, 1 up to maxLow, falling
//   to 0 at maxHigh, 0 above it (equal values in a pair make a hard edge).
//
// {0, 0, 255, 255} is the identity range; a filter whose two ranges are the
// identity counts as no filter. Any eight values are accepted: unordered
// thresholds are not an error, the kernels give every combination a result.
//
// Layers hold a filter through SharedPtr<..., CloneViaCopyConstructor>; a
// writer calls exclusiveData() first so that undo states keep theirs.

#include "document/ModelMembers.h"

#include "base/Point.h"
#include "base/RefCounted.h"
#include "base/Region.h"

#include <QObject>

#include <cstdint>

namespace Nuvel {
namespace DataStorage {
class DataChannel;
class PixelPlane;
} // namespace DataStorage

namespace Document {

class LayerCombinerFilter : public QObject, public RefCounted<MultiThreadedLocks> {
    Q_OBJECT
public:
    struct sParam {
#define CORVANTA_BLEND_IF_RANGE_MEMBERS(X) \
    X(uint8_t, minLow, = 0) \
    X(uint8_t, minHigh, = 0) \
    X(uint8_t, maxLow, = 255) \
    X(uint8_t, maxHigh, = 255)
        CORVANTA_BLEND_IF_RANGE_MEMBERS(CORVANTA_DECLARE_MEMBER)

        bool isIdentity() const { return minLow == 0 && minHigh == 0 && maxLow == 255 && maxHigh == 255; }
        bool operator==(const sParam& o) const
        {
            return minLow == o.minLow && minHigh == o.minHigh && maxLow == o.maxLow && maxHigh == o.maxHigh;
        }
        bool operator!=(const sParam& o) const { return !(*this == o); }
    };

    // Both ranges the identity; no parent, count 0.
    LayerCombinerFilter();
    // The eight values; no parent, the object name is not copied, count 0.
    LayerCombinerFilter(const LayerCombinerFilter& other);
    ~LayerCombinerFilter() override;

    // All eight values equal (other must exist).
    bool IsEqualParameters(const LayerCombinerFilter* other) const;
    // Both ranges the identity: the filter changes nothing.
    bool IsIdentity() const { return thisLayer.isIdentity() && underLayer.isIdentity(); }
    // Exchanges the eight values only.
    void swap(LayerCombinerFilter& other);

    // Multiplies the samples of mask inside region (mask coordinates) by the
    // weight of thisLayer tested on layerPlane and then by the weight of
    // underLayer tested on underPlane; each plane's origin lies at its
    // offset relative to the mask. The colour space comes from layerPlane's
    // complete colour channels: Gray (1), Lab (L only), RGB or CMYK; any
    // other plane, a mask that is not 8-bit, 16-bit or float, and an
    // identity range change nothing. A range whose plane lacks a selected
    // channel or holds it in another type than the mask is skipped with a
    // warning.
    void Apply(DataStorage::DataChannel& mask, const Nuvel::Detail::tRegion<int>& region,
               const DataStorage::PixelPlane& layerPlane, const IPoint& layerOffset,
               const DataStorage::PixelPlane& underPlane, const IPoint& underOffset) const;

#define CORVANTA_BLEND_IF_MEMBERS(X) \
    X(sParam, thisLayer, ) \
    X(sParam, underLayer, )
    CORVANTA_BLEND_IF_MEMBERS(CORVANTA_DECLARE_MEMBER)
};

} // namespace Document
} // namespace Nuvel
