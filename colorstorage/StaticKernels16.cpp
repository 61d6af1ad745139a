// Kernels from 16-bit integer formats.
// One instance of the kernel template per pair; kept in a few translation units.
#include "colorstorage/StaticKernelOutputs.h"

namespace Nuvel {
namespace DataStorage {
namespace Detail {

CMM::cProcessing* NewStaticProcessing16(CMM_PF in, CMM_PF out, const CMM::cXForm* xform)
{
    using namespace CMM;
    using StaticKernelOutputs::ToIntegerFormats;
    switch (in) {
    case Lab_16: return ToIntegerFormats<Lab_16>(out, xform);
    case LabA_16: return ToIntegerFormats<LabA_16>(out, xform);
    case Gray_16: return ToIntegerFormats<Gray_16>(out, xform);
    case GrayA_16: return ToIntegerFormats<GrayA_16>(out, xform);
    case RGB_16: return ToIntegerFormats<RGB_16>(out, xform);
    case RGBA_16: return ToIntegerFormats<RGBA_16>(out, xform);
    case CMYK_16: return ToIntegerFormats<CMYK_16>(out, xform);
    case CMYKA_16: return ToIntegerFormats<CMYKA_16>(out, xform);
    }
    return nullptr;
}

} // namespace Detail
} // namespace DataStorage
} // namespace Nuvel
