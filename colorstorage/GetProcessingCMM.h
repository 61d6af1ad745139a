#pragma once
// Processing objects that convert runs of storage pixels through a colour
// transform, and the choice between a kernel compiled for the pair of
// formats and the run-time converters.

#include "colorstorage/StorageConverters.h"
#include "cmm/cProfile.h"
#include "cmm/cXForm.h"
#include "datastorage/PixelFormat.h"

namespace Nuvel {
namespace DataStorage {

// Any pair of codes the run-time converters serve (reversed and swap-first
// layouts, mixed integer and float sides, other colour spaces).
class cDefCMMProcessing : public CMM::cProcessing,
                          private CMM::tDynamicProcessor<Detail::StorageInput, Detail::StorageOutput> {
public:
    // Holds a counted reference to the transform until destruction.
    explicit cDefCMMProcessing(const CMM::cXForm* xform);
    ~cDefCMMProcessing() override;
    void Do(const void* in, void* out, int count) const override;
};

// The kernel compiled for one pair of codes.
template <CMM_PF IN, CMM_PF OUT>
class tDefCMMProcessing
    : public CMM::cProcessing,
      private Detail::tStaticProcessor<Detail::tStaticInput<IN>, Detail::tStaticOutput<OUT>> {
public:
    explicit tDefCMMProcessing(const CMM::cXForm* xform) : CMM::cProcessing(xform) { xform->addRef(); }
    ~tDefCMMProcessing() override
    {
        if (m_xform->releaseRef())
            delete m_xform;
    }
    void Do(const void* in, void* out, int count) const override { this->_Do(in, out, count, m_xform); }
};

// The member of the kernel family for a pair of the 26 named codes (display
// pairs included); null for any other pair.
CMM::cProcessing* NewStaticProcessing(CMM_PF in, CMM_PF out, const CMM::cXForm* xform);

// Processing between two (format, profile) pairs. Null profiles take the
// registry's default of their colour space. Null when nothing needs
// converting (same profile object and same colour space) or nothing can.
Nuvel::SmartPtr<CMM::cProcessing> GetProcessingCMM(const PixelFormat& inFormat, Nuvel::SmartPtr<CMM::cProfile> inProfile,
    const PixelFormat& outFormat, Nuvel::SmartPtr<CMM::cProfile> outProfile,
    CMM::icRenderingIntent intent = CMM::icRenderingIntent(-1),
    CMM::icRenderingIntent proofIntent = CMM::icRenderingIntent(-1),
    CMM::XFormFlags flags = CMM::XFormFlags(CMM::eXForm_Flags(0xFFFFFFFFu)));

// A new processing object for the transform's codes; null (and a critical
// message) for a transform without evaluation routine or a planar or
// flavor code.
Nuvel::SmartPtr<CMM::cProcessing> GetXFormProcessing(const CMM::cXForm* xform);

} // namespace DataStorage
} // namespace Nuvel
