/*
 * Scales a mask's coverage by two range tests, one on a layer's own plane and one on the plane
 * beneath it. Apply takes the colour channels from the layer plane's colour space and makes up to
 * two passes. A pass gathers its channels, builds a kernel for the sample type and channel count,
 * and runs it over the mask in place. The second pass reads what the first one wrote, so the two
 * weights multiply.
 */
#include "document/LayerCombinerFilter.h"

#include "document/BlendIfOps.h"

#include "datastorage/ChannelSet.h"
#include "datastorage/DataChannel.h"
#include "datastorage/PixelPlane.h"
#include "datastorage/ops/DataProcessing.h"

#include <QtGlobal>

namespace Nuvel {
namespace Document {

using namespace DataStorage;

LayerCombinerFilter::LayerCombinerFilter() = default;

// QObject has no copy constructor, so both bases are named here and built afresh instead of from
// other.
LayerCombinerFilter::LayerCombinerFilter(const LayerCombinerFilter& other)
    : QObject(nullptr), RefCounted<MultiThreadedLocks>(), thisLayer(other.thisLayer), underLayer(other.underLayer)
{
}

LayerCombinerFilter::~LayerCombinerFilter() = default;

bool LayerCombinerFilter::IsEqualParameters(const LayerCombinerFilter* other) const
{
    return thisLayer == other->thisLayer && underLayer == other->underLayer;
}

void LayerCombinerFilter::swap(LayerCombinerFilter& other)
{
    std::swap(thisLayer, other.thisLayer);
    std::swap(underLayer, other.underLayer);
}

namespace {

// The channels a colour space is tested on, in driver order.
struct BlendIfChannels {
    Channel ids[4];
    int count;
};

// out is written on success only; for other spaces it stays uninitialised, so the caller must test
// the result first.
bool blendIfChannelsOf(ColorSpace space, BlendIfChannels& out)
{
    switch (space) {
    case csGray: out = {{chGray}, 1}; return true;
    case csLab: out = {{chL}, 1}; return true;
    case csRGB: out = {{chRed, chGreen, chBlue}, 3}; return true;
    case csCMYK: out = {{chCyan, chMagenta, chYellow, chBlack}, 4}; return true;
    default: return false;
    }
}

// Relies on count being 1, 3 or 4 as blendIfChannelsOf sets it: whatever is not 1 or 3 gets the
// four-channel kernel.
template <int T>
SmartPtr<BaseDataProcessing> makeBlendIfKernel(int count, const LayerCombinerFilter::sParam& p)
{
    if (count == 1)
        return SmartPtr<BaseDataProcessing>(new Detail::DP_BlendIf<T>(p.minLow, p.minHigh, p.maxLow, p.maxHigh));
    if (count == 3)
        return SmartPtr<BaseDataProcessing>(
            new Detail::DP_BlendIf_RGB<T>(p.minLow, p.minHigh, p.maxLow, p.maxHigh));
    return SmartPtr<BaseDataProcessing>(new Detail::DP_BlendIf_CMYK<T>(p.minLow, p.minHigh, p.maxLow, p.maxHigh));
}

SmartPtr<BaseDataProcessing> makeBlendIfKernel(int type, int count, const LayerCombinerFilter::sParam& p)
{
    switch (type) {
    case ChannelType_u8: return makeBlendIfKernel<ChannelType_u8>(count, p);
    case ChannelType_u16: return makeBlendIfKernel<ChannelType_u16>(count, p);
    case ChannelType_float: return makeBlendIfKernel<ChannelType_float>(count, p);
    default: return SmartPtr<BaseDataProcessing>();
    }
}

} // namespace

void LayerCombinerFilter::Apply(DataChannel& mask, const Nuvel::Detail::tRegion<int>& region,
                                const PixelPlane& layerPlane, const IPoint& layerOffset,
                                const PixelPlane& underPlane, const IPoint& underOffset) const
{
    BlendIfChannels selected;
    // The layer plane alone decides the channels for both passes: over an RGB layer the plane
    // beneath must hold red, green and blue too, or its range is skipped.
    if (!blendIfChannelsOf(layerPlane.channelSet(cfAll).colorSpace(), selected))
        return;
    const int type = mask.type();
    if (type != ChannelType_u8 && type != ChannelType_u16 && type != ChannelType_float)
        return;

    const struct {
        const sParam& range;
        const PixelPlane& plane;
        const IPoint& offset;
    } passes[2] = {{thisLayer, layerPlane, layerOffset}, {underLayer, underPlane, underOffset}};

    for (const auto& pass : passes) {
        // Tested before the channels are looked up, so an identity range gives no warning for a
        // plane that lacks them.
        if (pass.range.isIdentity())
            continue;
        DataProcessingArgument args[4];
        bool usable = true;
        for (int i = 0; i < selected.count; ++i) {
            const DataChannel* channel = pass.plane.channelReadOnly(selected.ids[i]);
            if (!channel || channel->type() != type) {
                usable = false;
                break;
            }
            args[i].channel = channel;
            args[i].offset = pass.offset;
        }
        if (!usable) {
            qWarning("Blend If: the plane lacks the %s channel in the mask's sample type %d; range skipped",
                     channelName(selected.ids[0]), type);
            continue;
        }
        const SmartPtr<BaseDataProcessing> kernel = makeBlendIfKernel(type, selected.count, pass.range);
        DataProcessingResult result;
        result.channel = &mask;
        result.region = region;
        result.fillOutside = false;
        result.fillValue = 0;
        // The mask is input and result at once: a sample of 200 under weights 0.5 and 0.5 goes to
        // about 100, then to about 50. Its offset stays at the default because region is in mask
        // coordinates.
        DataProcessingArgument self;
        self.channel = &mask;
        switch (selected.count) {
        case 1: DataProcessing(*kernel, result, self, args[0], nullptr); break;
        case 3: DataProcessing(*kernel, result, self, args[0], args[1], args[2], nullptr); break;
        default: DataProcessing(*kernel, result, self, args[0], args[1], args[2], args[3], nullptr); break;
        }
    }
}

} // namespace Document
} // namespace Nuvel
