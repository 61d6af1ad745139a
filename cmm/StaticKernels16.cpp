// Kernels from 16-bit integer formats.
// One instance of the kernel template per pair; kept in a few translation units.
#include "cmm/GetProcessingCMM.h"

namespace Nuvel {
namespace DataStorage {
namespace Detail {

namespace {

// Turns the run-time output code into one kernel type for the fixed input IN. Each of the eight
// inputs instantiates 16 listed outputs plus one display format, so 8 * 17 = 136 kernels are built
// here. The caller owns the returned object.
template <CMM_PF IN>
CMM::cProcessing* ForInput(CMM_PF out, const CMM::cXForm* xform)
{
    using namespace CMM;
    // The listed outputs are the 8-bit and 16-bit integer ones; a float output code matches no
    // case and ends in nullptr.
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
    }
    // The display pair: BGR_8 without extra sample, BGRA_8 with one.
    if constexpr (PF_Extra(IN) == 0) {
        // The test on IN is made at compile time, so the other branch builds no kernel. An input
        // without extra sample that asks for BGRA_8 gets nullptr.
        if (out == BGR_8)
            return new tDefCMMProcessing<IN, BGR_8>(xform);
    } else {
        if (out == BGRA_8)
            return new tDefCMMProcessing<IN, BGRA_8>(xform);
    }
    return nullptr;
}

} // namespace

// Resolves the input code, then leaves the output to ForInput. A null result means that no kernel
// exists for the pair, so callers must test it before use.
CMM::cProcessing* NewStaticProcessing16(CMM_PF in, CMM_PF out, const CMM::cXForm* xform)
{
    using namespace CMM;
    switch (in) {
    case Lab_16: return ForInput<Lab_16>(out, xform);
    case LabA_16: return ForInput<LabA_16>(out, xform);
    case Gray_16: return ForInput<Gray_16>(out, xform);
    case GrayA_16: return ForInput<GrayA_16>(out, xform);
    case RGB_16: return ForInput<RGB_16>(out, xform);
    case RGBA_16: return ForInput<RGBA_16>(out, xform);
    case CMYK_16: return ForInput<CMYK_16>(out, xform);
    case CMYKA_16: return ForInput<CMYKA_16>(out, xform);
    }
    return nullptr;
}

} // namespace Detail
} // namespace DataStorage
} // namespace Nuvel
