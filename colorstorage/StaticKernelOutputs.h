// The output side of the static conversion kernels: for one input format,
// the kernel of each output format of a sample family. Included only by the
// few files that instantiate the kernels (StaticKernels8/16/Float.cpp), each
// for its own input formats, so every pair is compiled exactly once.
#pragma once

#include "colorstorage/GetProcessingCMM.h"

namespace Nuvel {
namespace DataStorage {
namespace Detail {
namespace StaticKernelOutputs {

// The display pair: BGR_8 for inputs without an extra sample, BGRA_8 with one.
template <CMM_PF IN>
CMM::cProcessing* ToDisplay(CMM_PF out, const CMM::cXForm* xform)
{
    using namespace CMM;
    if constexpr (PF_Extra(IN) == 0) {
        if (out == BGR_8)
            return new tDefCMMProcessing<IN, BGR_8>(xform);
    } else {
        if (out == BGRA_8)
            return new tDefCMMProcessing<IN, BGRA_8>(xform);
    }
    return nullptr;
}

// Every 8- and 16-bit output format, then the display pair.
template <CMM_PF IN>
CMM::cProcessing* ToIntegerFormats(CMM_PF out, const CMM::cXForm* xform)
{
    using namespace CMM;
    switch (out) {
    case Lab_8: return new tDefCMMProcessing<IN, Lab_8>(xform);
    case LabA_8: return new tDefCMMProcessing<IN, LabA_8>(xform);
    case Gray_8: return new tDefCMMProcessing<IN, Gray_8>(xform);
    case GrayA_8: return new tDefCMMProcessing<IN, GrayA_8>(xform);
    case RGB_8: return new tDefCMMProcessing<IN, RGB_8>(xform);
    case RGBA_8: return new tDefCMMProcessing<IN, RGBA_8>(xform);
    case CMYK_8: return new tDefCMMProcessing<IN, CMYK_8>(xform);
    case CMYKA_8: return new tDefCMMProcessing<IN, CMYKA_8>(xform);
    case Lab_16: return new tDefCMMProcessing<IN, Lab_16>(xform);
    case LabA_16: return new tDefCMMProcessing<IN, LabA_16>(xform);
    case Gray_16: return new tDefCMMProcessing<IN, Gray_16>(xform);
    case GrayA_16: return new tDefCMMProcessing<IN, GrayA_16>(xform);
    case RGB_16: return new tDefCMMProcessing<IN, RGB_16>(xform);
    case RGBA_16: return new tDefCMMProcessing<IN, RGBA_16>(xform);
    case CMYK_16: return new tDefCMMProcessing<IN, CMYK_16>(xform);
    case CMYKA_16: return new tDefCMMProcessing<IN, CMYKA_16>(xform);
    default: break;
    }
    return ToDisplay<IN>(out, xform);
}

// Every float output format, then the display pair.
template <CMM_PF IN>
CMM::cProcessing* ToFloatFormats(CMM_PF out, const CMM::cXForm* xform)
{
    using namespace CMM;
    switch (out) {
    case Lab_FLT: return new tDefCMMProcessing<IN, Lab_FLT>(xform);
    case LabA_FLT: return new tDefCMMProcessing<IN, LabA_FLT>(xform);
    case Gray_FLT: return new tDefCMMProcessing<IN, Gray_FLT>(xform);
    case GrayA_FLT: return new tDefCMMProcessing<IN, GrayA_FLT>(xform);
    case RGB_FLT: return new tDefCMMProcessing<IN, RGB_FLT>(xform);
    case RGBA_FLT: return new tDefCMMProcessing<IN, RGBA_FLT>(xform);
    case CMYK_FLT: return new tDefCMMProcessing<IN, CMYK_FLT>(xform);
    case CMYKA_FLT: return new tDefCMMProcessing<IN, CMYKA_FLT>(xform);
    default: break;
    }
    return ToDisplay<IN>(out, xform);
}

} // namespace StaticKernelOutputs
} // namespace Detail
} // namespace DataStorage
} // namespace Nuvel
