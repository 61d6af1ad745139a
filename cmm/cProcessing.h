#pragma once
// Conversion of runs of packed pixels through a colour transform.
//
// A processing object reads `count` pixels in the layout of one pixel-format
// code, converts each through its transform and writes them in the layout
// of another code. The layout decisions are taken once, when the converters
// are built: per pixel the run loop pays one call to unpack, one to the
// transform and one to pack, on two 16-slot vectors on the stack.
//
// Slot convention: in the input vector the colour samples stand from slot
// 0 (a gray sample fills vec 0..2), the extra samples from slot
// max(colours, 3); in the output vector the extra samples follow the colours.

#include "cmm/PixelFormat.h"
#include "cmm/cMatrixShaper.h"
#include "base/RefCounted.h"

#include <cstdint>

namespace Nuvel {
namespace CMM {

class cXForm;

class cProcessing : public Nuvel::RefCounted<> {
public:
    typedef Nuvel::SmartPtr<cProcessing> ptr_t;

    explicit cProcessing(const cXForm* xform) : m_xform(xform) {}
    ~cProcessing() override;
    // Converts `count` pixels; 0 or less does nothing. Const and thread-safe.
    virtual void Do(const void* in, void* out, int count) const = 0;
    const cXForm* XForm() const { return m_xform; }

    // Unpack and pack of one pixel for sample type T, converter Conv and
    // layout key K (0, 1024, 2048, 3072 orders; 0x100000 gray; 0x200000 Lab).
    template <class T, class Conv, class K>
    struct tAdapter {
        static const void* Unpack(const void* in, uint16_t* vec, int count);
        static void* Pack(const uint16_t* vec, void* out, int count);
    };

protected:
    const cXForm* m_xform;
};

namespace Detail {

typedef const void* (*unpack_t)(const void* in, uint16_t* vec, int count);
typedef void* (*pack_t)(const uint16_t* vec, void* out, int count);

struct cColorFormat {
    explicit cColorFormat(CMM_PF c) : code(c) {}
    CMM_PF code;
};

// The sample conversions of the engine's own family: plain for all samples,
// Lab float in natural units for float Lab codes.
struct sCommonConv : cColorFormat {
    using cColorFormat::cColorFormat;
    static uint16_t FromU8(uint8_t s) { return uint16_t(s * 257); }
    static uint8_t ToU8(uint16_t x) { return uint8_t((uint32_t(x) + 127) / 257); }
    static uint16_t FromFloat(float s);
    static float ToFloat(uint16_t x);
    static uint16_t LabFromFloat(float s, int channel);
    static float LabToFloat(uint16_t x, int channel);
};

struct sInputConv : sCommonConv {
    explicit sInputConv(CMM_PF code);
    unpack_t unpack = nullptr;
};

struct sOutputConv : sCommonConv {
    explicit sOutputConv(CMM_PF code);
    pack_t pack = nullptr;
};

} // namespace Detail

// The run loop over an input and an output converter class.
template <class In, class Out>
class tDynamicProcessor : public In, public Out {
public:
    tDynamicProcessor(CMM_PF inCode, CMM_PF outCode) : In(inCode), Out(outCode) {}
    void _Do(const void* in, void* out, int count, const cXForm* xform) const;
};

// The processing object the engine uses for its own measurements and
// precalculations: built on the stack over a transform that outlives it.
class cInternalProcessing : public cProcessing,
                            private tDynamicProcessor<Detail::sInputConv, Detail::sOutputConv> {
public:
    explicit cInternalProcessing(const cXForm* xform);
    // With other codes than the transform's (same colour samples).
    cInternalProcessing(const cXForm* xform, CMM_PF inCode, CMM_PF outCode);
    void Do(const void* in, void* out, int count) const override;
};

} // namespace CMM
} // namespace Nuvel
