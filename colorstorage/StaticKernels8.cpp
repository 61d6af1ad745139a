// Kernels from 8-bit integer formats.
// One instance of the kernel template per pair; kept in a few translation units.
#include "colorstorage/StaticKernelOutputs.h"

namespace Nuvel {
namespace DataStorage {
namespace Detail {

CMM::cProcessing* NewStaticProcessing8(CMM_PF in, CMM_PF out, const CMM::cXForm* xform)
{
    using namespace CMM;
    using StaticKernelOutputs::ToIntegerFormats;
    switch (in) {
    case Lab_8: return ToIntegerFormats<Lab_8>(out, xform);
    case LabA_8: return ToIntegerFormats<LabA_8>(out, xform);
    case Gray_8: return ToIntegerFormats<Gray_8>(out, xform);
    case GrayA_8: return ToIntegerFormats<GrayA_8>(out, xform);
    case RGB_8: return ToIntegerFormats<RGB_8>(out, xform);
    case RGBA_8: return ToIntegerFormats<RGBA_8>(out, xform);
    case CMYK_8: return ToIntegerFormats<CMYK_8>(out, xform);
    case CMYKA_8: return ToIntegerFormats<CMYKA_8>(out, xform);
    }
    return nullptr;
}

} // namespace Detail
} // namespace DataStorage
} // namespace Nuvel
