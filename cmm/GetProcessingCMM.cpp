#include "cmm/GetProcessingCMM.h"
#include "cmm/CMMPixelFormat.h"
#include "cmm/ProfileRegistry.h"
#include "cmm/XFormCache.h"

#include <QtGlobal>

namespace Nuvel {
namespace DataStorage {

// ---- run-time converters ---------------------------------------------------------

namespace Detail {
namespace {

// Memory index of slot s for a pixel of n samples in layout `order`.
inline int MemIndex(int order, int s, int n)
{
    switch (order) {
    case 0: return s;
    case 1024: return n - 1 - s;
    case 2048: return s < n - 1 ? s + 1 : 0;
    default: return s < n - 1 ? n - 2 - s : n - 1;
    }
}

template <class T, int Key>
struct Adapter {
    static const void* Unpack(const void* in, uint16_t* vec, int n)
    {
        typedef SampleRule<T> R;
        const T* m = static_cast<const T*>(in);
        constexpr bool lab = (Key & 0x200000) != 0;
        constexpr int order = Key & 0xC00;
        if (Key & 0x100000) {
            const bool rev = order == 1024;
            const uint16_t g = R::Unpack(m[rev ? n - 1 : 0]);
            vec[0] = vec[1] = vec[2] = g;
            for (int i = 0; i < n - 1; ++i)
                vec[3 + i] = R::Unpack(m[rev ? n - 2 - i : 1 + i]);
        } else {
            for (int s = 0; s < n; ++s) {
                const T v = m[MemIndex(order, s, n)];
                vec[s] = lab && s < 3 ? R::UnpackLab(v) : R::Unpack(v);
            }
        }
        return m + n;
    }
    static void* Pack(const uint16_t* vec, void* out, int n)
    {
        typedef SampleRule<T> R;
        T* m = static_cast<T*>(out);
        constexpr bool lab = (Key & 0x200000) != 0;
        constexpr int order = Key & 0xC00;
        for (int s = 0; s < n; ++s)
            m[MemIndex(order, s, n)] = lab && s < 3 ? R::PackLab(vec[s]) : R::Pack(vec[s]);
        return m + n;
    }
};

template <class T>
CMM::Detail::unpack_t PickUnpack(int key)
{
    switch (key) {
    case 0: return &Adapter<T, 0>::Unpack;
    case 1024: return &Adapter<T, 1024>::Unpack;
    case 2048: return &Adapter<T, 2048>::Unpack;
    case 3072: return &Adapter<T, 3072>::Unpack;
    case 0x100000: return &Adapter<T, 0x100000>::Unpack;
    case 0x100400: return &Adapter<T, 0x100400>::Unpack;
    case 0x200000: return &Adapter<T, 0x200000>::Unpack;
    case 0x200400: return &Adapter<T, 0x200400>::Unpack;
    case 0x200800: return &Adapter<T, 0x200800>::Unpack;
    case 0x200C00: return &Adapter<T, 0x200C00>::Unpack;
    }
    return nullptr;
}

template <class T>
CMM::Detail::pack_t PickPack(int key)
{
    switch (key) {
    case 0: return &Adapter<T, 0>::Pack;
    case 1024: return &Adapter<T, 1024>::Pack;
    case 2048: return &Adapter<T, 2048>::Pack;
    case 3072: return &Adapter<T, 3072>::Pack;
    case 0x200000: return &Adapter<T, 0x200000>::Pack;
    case 0x200400: return &Adapter<T, 0x200400>::Pack;
    case 0x200800: return &Adapter<T, 0x200800>::Pack;
    case 0x200C00: return &Adapter<T, 0x200C00>::Pack;
    }
    return nullptr;
}

int KeyOf(CMM_PF code, bool input)
{
    if (CMM::PF_ColorSpace(code) == 4)
        return 0x200000 + int(code & 0xC00);
    int key = int(code & 0xC00);
    if (input && CMM::PF_Channels(code) == 1) {
        if (key == 0 || key == 1024)
            key += 0x100000;
        else
            key = 0; // swap-first gray takes the standard-order row
    }
    return key;
}

} // namespace

sInputConv::sInputConv(CMM_PF code) : sCommonConv(code)
{
    const int key = KeyOf(code, true);
    switch (CMM::PF_Bytes(code)) {
    case 1: unpack = PickUnpack<uint8_t>(key); break;
    case 2: unpack = PickUnpack<uint16_t>(key); break;
    case 0: unpack = PickUnpack<float>(key); break;
    default: qCritical("Unsupported bytes size: %d\n", int(CMM::PF_Bytes(code)));
    }
}

sOutputConv::sOutputConv(CMM_PF code) : sCommonConv(code)
{
    const int key = KeyOf(code, false);
    switch (CMM::PF_Bytes(code)) {
    case 1: pack = PickPack<uint8_t>(key); break;
    case 2: pack = PickPack<uint16_t>(key); break;
    case 0: pack = PickPack<float>(key); break;
    default: qCritical("Unsupported bytes size: %d\n", int(CMM::PF_Bytes(code)));
    }
}

} // namespace Detail
} // namespace DataStorage

namespace DataStorage {

cDefCMMProcessing::cDefCMMProcessing(const CMM::cXForm* xform)
    : CMM::cProcessing(xform)
    , CMM::tDynamicProcessor<Detail::sInputConv, Detail::sOutputConv>(xform->InputFormat(), xform->OutputFormat())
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
