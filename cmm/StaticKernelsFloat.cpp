// Kernels from float formats.
// One instance of the kernel template per pair; kept in a few translation units.
#include "cmm/GetProcessingCMM.h"

namespace Nuvel {
namespace DataStorage {
namespace Detail {

namespace {

template <CMM_PF IN>
CMM::cProcessing* ForInput(CMM_PF out, const CMM::cXForm* xform)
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
    }
    // The display pair: BGR_8 without extra sample, BGRA_8 with one.
    if constexpr (PF_Extra(IN) == 0) {
        if (out == BGR_8)
            return new tDefCMMProcessing<IN, BGR_8>(xform);
    } else {
        if (out == BGRA_8)
            return new tDefCMMProcessing<IN, BGRA_8>(xform);
    }
    return nullptr;
}

} // namespace

CMM::cProcessing* NewStaticProcessingFloat(CMM_PF in, CMM_PF out, const CMM::cXForm* xform)
{
    using namespace CMM;
    switch (in) {
    case Lab_FLT: return ForInput<Lab_FLT>(out, xform);
    case LabA_FLT: return ForInput<LabA_FLT>(out, xform);
    case Gray_FLT: return ForInput<Gray_FLT>(out, xform);
    case GrayA_FLT: return ForInput<GrayA_FLT>(out, xform);
    case RGB_FLT: return ForInput<RGB_FLT>(out, xform);
    case RGBA_FLT: return ForInput<RGBA_FLT>(out, xform);
    case CMYK_FLT: return ForInput<CMYK_FLT>(out, xform);
    case CMYKA_FLT: return ForInput<CMYKA_FLT>(out, xform);
    }
    return nullptr;
}

} // namespace Detail
} // namespace DataStorage
} // namespace Nuvel
