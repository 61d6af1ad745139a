#include "colorstorage/GetProcessingCMM.h"
#include "colorstorage/CMMPixelFormat.h"
#include "colorstorage/ProfileRegistry.h"
#include "colorstorage/XFormCache.h"
#include "cmm/RunConverters.h"

#include <QtGlobal>

namespace Nuvel {

// ---- run-time converters ---------------------------------------------------------

// The storage's family of the engine's run-time converters, compiled here once.
template struct CMM::Detail::tRunInput<DataStorage::Detail::StorageSamples>;
template struct CMM::Detail::tRunOutput<DataStorage::Detail::StorageSamples>;
template bool CMM::Detail::RunLink<DataStorage::Detail::StorageSamples>(
    const CMM::cXForm&, CMM_PF, CMM_PF, const void*, void*, int);
template class CMM::tDynamicProcessor<DataStorage::Detail::StorageInput, DataStorage::Detail::StorageOutput>;

namespace DataStorage {

cDefCMMProcessing::cDefCMMProcessing(const CMM::cXForm* xform)
    : CMM::cProcessing(xform)
    , CMM::tDynamicProcessor<Detail::StorageInput, Detail::StorageOutput>(xform->InputFormat(), xform->OutputFormat())
{
    xform->addRef();
}

cDefCMMProcessing::~cDefCMMProcessing()
{
    if (m_xform->releaseRef())
        delete m_xform;
}

void cDefCMMProcessing::Do(const void* in, void* out, int count) const
{
    _Do(in, out, count, m_xform);
}

// ---- the choice ------------------------------------------------------------------

namespace {

// The named code of a side: standard layout of its space and width, one
// extra sample exactly when the side has one.
CMM_PF StaticCode(CMM_PF code)
{
    const uint32_t space = CMM::PF_ColorSpace(code);
    const uint32_t colours = space == 5 ? 1 : space == 8 ? 4 : 3;
    return CMM::PF_Make(space, colours, CMM::PF_Extra(code) == 1 ? 1 : 0, CMM::PF_Bytes(code));
}

bool StaticSpace(CMM_PF code)
{
    const uint32_t s = CMM::PF_ColorSpace(code);
    return s == 4 || s == 5 || s == 6 || s == 8;
}

} // namespace

Nuvel::SmartPtr<CMM::cProcessing> GetXFormProcessing(const CMM::cXForm* xform)
{
    if (!xform || !xform->Evaluator()) {
        qCritical("XForm not valid\n");
        return nullptr;
    }
    const CMM_PF in = xform->InputFormat(), out = xform->OutputFormat();
    if (CMM::PF_Flavor(in) || CMM::PF_Planar(in) || CMM::PF_Flavor(out) || CMM::PF_Planar(out)) {
        qCritical("Pixel format not supported\n");
        return nullptr;
    }
    const bool plainOrder = !(in & 0xC00u) && !(out & 0xC00u);
    if (plainOrder && StaticSpace(in) && StaticSpace(out)) {
        const uint32_t wi = CMM::PF_Bytes(in), wo = CMM::PF_Bytes(out);
        const bool bothInt = (wi == 1 || wi == 2) && (wo == 1 || wo == 2);
        const bool bothFloat = wi == 0 && wo == 0;
        if (bothInt || bothFloat) {
            if (CMM::cProcessing* p = NewStaticProcessing(StaticCode(in), StaticCode(out), xform))
                return Nuvel::SmartPtr<CMM::cProcessing>(p);
        }
    }
    return Nuvel::SmartPtr<CMM::cProcessing>(new cDefCMMProcessing(xform));
}

Nuvel::SmartPtr<CMM::cProcessing> GetProcessingCMM(const PixelFormat& inFormat, Nuvel::SmartPtr<CMM::cProfile> inProfile,
    const PixelFormat& outFormat, Nuvel::SmartPtr<CMM::cProfile> outProfile, CMM::icRenderingIntent intent,
    CMM::icRenderingIntent proofIntent, CMM::XFormFlags flags)
{
    const ColorSpace inSpace = inFormat.channels().colorSpace();
    const ColorSpace outSpace = outFormat.channels().colorSpace();
    if (inProfile.get() == outProfile.get() && inSpace == outSpace)
        return nullptr;
    if (!inProfile && inSpace != csNone)
        inProfile = ManagerCMM_Profile()->GetDefault(inSpace);
    if (!outProfile && outSpace != csNone)
        outProfile = ManagerCMM_Profile()->GetDefault(outSpace);
    if ((inProfile.get() == outProfile.get() && inSpace == outSpace) || !inProfile || !outProfile)
        return nullptr;
    const CMM_PF inCode = PixelFormat2CMM_PF(inFormat);
    const CMM_PF outCode = PixelFormat2CMM_PF(outFormat);
    if (inCode == 0 || outCode == 0)
        return nullptr;
    const CMM::cXForm::ptr_t xform
        = ManagerCMM_XForm()->Get(inProfile, inCode, outProfile, outCode, nullptr, intent, proofIntent, flags);
    if (!xform || !xform->Evaluator())
        return nullptr;
    return GetXFormProcessing(xform.get());
}

} // namespace DataStorage
} // namespace Nuvel

namespace Nuvel {
namespace DataStorage {
namespace Detail {
CMM::cProcessing* NewStaticProcessing8(CMM_PF in, CMM_PF out, const CMM::cXForm* xform);
CMM::cProcessing* NewStaticProcessing16(CMM_PF in, CMM_PF out, const CMM::cXForm* xform);
CMM::cProcessing* NewStaticProcessingFloat(CMM_PF in, CMM_PF out, const CMM::cXForm* xform);
} // namespace Detail

CMM::cProcessing* NewStaticProcessing(CMM_PF in, CMM_PF out, const CMM::cXForm* xform)
{
    switch (CMM::PF_Bytes(in)) {
    case 1: return Detail::NewStaticProcessing8(in, out, xform);
    case 2: return Detail::NewStaticProcessing16(in, out, xform);
    case 0: return Detail::NewStaticProcessingFloat(in, out, xform);
    }
    return nullptr;
}

} // namespace DataStorage
} // namespace Nuvel
