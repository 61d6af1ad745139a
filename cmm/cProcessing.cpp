/*
 * Supplies the float sample rules of the engine's converters and the one compiled set of its
 * converter templates. Unpack and UnpackLab clamp into the 16-bit range, Pack and PackLab scale
 * back, and cInternalProcessing hands its runs to the loop built on them.
 */
#include "cmm/cProcessing.h"
#include "cmm/Round.h"
#include "cmm/RunConverters.h"
#include "cmm/cXForm.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Nuvel {
namespace CMM {

cProcessing::~cProcessing() = default;

namespace Detail {

uint16_t EngineSamples::Rule<float>::Unpack(float s)
{
    // NaN fails both range tests below and has no defined conversion to an integer, so it is
    // caught first.
    if (!(s == s))
        return 0;
    double v = double(s) * 65535.0;
    if (v >= 65535.0)
        return 65535;
    if (v <= 0)
        return 0;
    // Adding a half makes the truncation round: 0.5 gives 32767.5 and so 32768.
    return uint16_t(v + 0.5);
}

float EngineSamples::Rule<float>::Pack(uint16_t x)
{
    static const float k = [] {
        uint32_t bits = 0x37800080u;
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
    }();
    return float(x) * k;
}

uint16_t EngineSamples::Rule<float>::UnpackLab(float s, int channel)
{
    if (channel == 0) {
        // The negated test sends NaN to 0 too. At the top, 100 * 652.8 is 65280, the 0xFF00 of the
        // clamp.
        if (!(s >= 0))
            return 0;
        if (s > 100.f)
            return 0xFF00;
        return RoundToWord(s * 652.8f);
    }
    if (!(s >= -128.f))
        return 0;
    // Neutral 0 gives 128 * 256 = 32768; the cap at 127.9961 keeps the product at about 65535.
    return RoundToWord((std::min(s, 127.9961f) + 128.f) * 256.f);
}

float EngineSamples::Rule<float>::PackLab(uint16_t x, int channel)
{
    static const float kL = [] {
        uint32_t bits = 0x3AC8C8C9u;
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
    }();
    if (channel == 0)
        return float(x) * kL;
    return float(x) * 0.00390625f - 128.f;
}

// The engine's family, compiled here once.
template struct tRunInput<EngineSamples>;
template struct tRunOutput<EngineSamples>;
template bool RunLink<EngineSamples>(const cXForm&, CMM_PF, CMM_PF, const void*, void*, int);

} // namespace Detail

template class tDynamicProcessor<Detail::EngineInput, Detail::EngineOutput>;

cInternalProcessing::cInternalProcessing(const cXForm* xform)
    : cProcessing(xform)
    , tDynamicProcessor<Detail::EngineInput, Detail::EngineOutput>(xform->InputFormat(), xform->OutputFormat())
{
}

cInternalProcessing::cInternalProcessing(const cXForm* xform, CMM_PF inCode, CMM_PF outCode)
    : cProcessing(xform)
    , tDynamicProcessor<Detail::EngineInput, Detail::EngineOutput>(inCode, outCode)
{
}

void cInternalProcessing::Do(const void* in, void* out, int count) const
{
    _Do(in, out, count, m_xform);
}

} // namespace CMM
} // namespace Nuvel
