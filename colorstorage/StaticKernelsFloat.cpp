// Kernels from float formats.
// One instance of the kernel template per pair; kept in a few translation units.
#include "colorstorage/StaticKernelOutputs.h"

namespace Nuvel {
namespace DataStorage {
namespace Detail {

CMM::cProcessing* NewStaticProcessingFloat(CMM_PF in, CMM_PF out, const CMM::cXForm* xform)
{
    using namespace CMM;
    using StaticKernelOutputs::ToFloatFormats;
    switch (in) {
    case Lab_FLT: return ToFloatFormats<Lab_FLT>(out, xform);
    case LabA_FLT: return ToFloatFormats<LabA_FLT>(out, xform);
    case Gray_FLT: return ToFloatFormats<Gray_FLT>(out, xform);
    case GrayA_FLT: return ToFloatFormats<GrayA_FLT>(out, xform);
    case RGB_FLT: return ToFloatFormats<RGB_FLT>(out, xform);
    case RGBA_FLT: return ToFloatFormats<RGBA_FLT>(out, xform);
    case CMYK_FLT: return ToFloatFormats<CMYK_FLT>(out, xform);
    case CMYKA_FLT: return ToFloatFormats<CMYKA_FLT>(out, xform);
    }
    return nullptr;
}

} // namespace Detail
} // namespace DataStorage
} // namespace Nuvel
