#pragma once
// Conversion of runs of packed pixels through a colour transform.
//
// A processing object reads `count` pixels in the layout of one pixel-format
// code, converts each through its transform and writes them in the layout
// of another code. The layout decisions are taken once, when the converters
// are built: per pixel the run loop pays one call to unpack, one to the
// transform and one to pack, on two 16-slot vectors on the stack. Runs
// through a transform with a link run (cXForm::LinkRun: the precalculated
// RGB and CMY links) or a shaper run (cXForm::ShaperRun: the joined RGB
// matrix-shapers) skip those calls: RunLink converts them in one loop,
// compiled per sample type, to the same bytes.
//
// Slot convention: in the input vector the colour samples stand from slot
// 0 (a gray sample fills vec 0..2), the extra samples from slot
// max(colours, 3); in the output vector the extra samples follow the colours.
//
// There is one family of run-time converters: the layout of a code is named
// by one key (LayoutKeyOf), and a converter is the pair (sample rules,
// layout key). The sample rules differ only in how Lab colour samples are
// encoded: the engine's own rules (EngineSamples, below) keep the engine's
// 16-bit Lab for integer samples and natural units for float ones; the
// storage's rules live with the storage (colorstorage/StorageConverters.h).
// The routines are instantiated once per set of rules, in the one file that
// owns the rules (cmm/RunConverters.h holds the templates).

#include "base/RefCounted.h"
#include "cmm/PixelFormat.h"
#include "cmm/cMatrixShaper.h"

#include <cstdint>

namespace Nuvel {
namespace CMM {

class cXForm;

// The layout key of a run of packed pixels: which memory position feeds
// which slot, and whether the colour samples take the rules' Lab encoding.
// The order bits are those of the pixel-format code.
enum eLayoutKey : uint32_t {
    Layout_Standard = 0,
    Layout_Reversed = 0x400,       // reversed order in memory (the code's bit 10)
    Layout_SwapFirst = 0x800,      // last sample of the standard order first (bit 11)
    Layout_OrderMask = Layout_Reversed | Layout_SwapFirst,
    Layout_OneColour = 0x100000,   // one colour sample spread over slots 0..2 (input side only)
    Layout_Lab = 0x200000,         // Lab colour samples through the rules' Lab encoding
};

// The one key function of the converters. Lab codes (colour space 4) take
// Layout_Lab with their order; an input code of one colour sample takes
// Layout_OneColour with its order (every order, swap first included, keeps
// the slot convention); every other code its order alone. Output codes of
// one colour sample use the plain order rows: the run loop puts their extra
// samples right after the colour slot.
constexpr uint32_t LayoutKeyOf(CMM_PF code, bool input)
{
    const uint32_t order = code & Layout_OrderMask;
    if (PF_ColorSpace(code) == 4)
        return Layout_Lab | order;
    if (input && PF_Channels(code) == 1)
        return Layout_OneColour | order;
    return order;
}

class cProcessing : public Nuvel::RefCounted<> {
public:
    typedef Nuvel::SmartPtr<cProcessing> ptr_t;

    explicit cProcessing(const cXForm* xform) : m_xform(xform) {}
    ~cProcessing() override;
    // Converts `count` pixels; 0 or less does nothing. Const and thread-safe.
    virtual void Do(const void* in, void* out, int count) const = 0;
    const cXForm* XForm() const { return m_xform; }

    // Unpack and pack of one pixel for sample type T, sample rules Rules and
    // layout key K (Int2Type of an eLayoutKey combination).
    template <class T, class Rules, class K>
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

// The engine's sample rules: plain for all samples of integer codes (integer
// Lab codes carry the engine's 16-bit Lab as it stands), natural units for
// the colour samples of float Lab codes. Rule<T> has Unpack and Pack for
// plain samples and UnpackLab and PackLab (with the slot 0..2) for the
// colour samples of Lab codes.
struct EngineSamples {
    template <class T>
    struct Rule;
};

template <>
struct EngineSamples::Rule<uint8_t> {
    static uint16_t Unpack(uint8_t s) { return uint16_t(s * 257); }
    static uint8_t Pack(uint16_t x) { return uint8_t((uint32_t(x) + 127) / 257); }
    static uint16_t UnpackLab(uint8_t s, int) { return Unpack(s); }
    static uint8_t PackLab(uint16_t x, int) { return Pack(x); }
};

template <>
struct EngineSamples::Rule<uint16_t> {
    static uint16_t Unpack(uint16_t s) { return s; }
    static uint16_t Pack(uint16_t x) { return x; }
    static uint16_t UnpackLab(uint16_t s, int) { return s; }
    static uint16_t PackLab(uint16_t x, int) { return x; }
};

template <>
struct EngineSamples::Rule<float> {
    static uint16_t Unpack(float s);
    static float Pack(uint16_t x);
    static uint16_t UnpackLab(float s, int channel);
    static float PackLab(uint16_t x, int channel);
};

// The run-time converters of a set of sample rules: the code and the one
// routine its layout key and sample width choose. An unsupported sample
// width leaves the routine null (logged "Unsupported bytes size: %d\n");
// the run loop then converts nothing.
template <class Rules>
struct tRunInput : cColorFormat {
    typedef Rules rules_type;
    explicit tRunInput(CMM_PF code);
    unpack_t unpack = nullptr;
};

template <class Rules>
struct tRunOutput : cColorFormat {
    explicit tRunOutput(CMM_PF code);
    pack_t pack = nullptr;
};

typedef tRunInput<EngineSamples> EngineInput;
typedef tRunOutput<EngineSamples> EngineOutput;

// Converts `count` pixels (more than 0) from the layout of inCode to that
// of outCode through the transform's run evaluation (cXForm::LinkRun or
// cXForm::ShaperRun), with the sample rules Rules; the bytes equal those of
// the run loop's per-pixel path. False, and nothing written, when the transform has no run
// evaluation or the codes are not served by it: three colour samples in,
// the link's output count out, each side in one of the four orders (the
// output side also Lab), 8-bit, 16-bit or float samples, extras as the run
// loop treats them. Instantiated with each set of rules.
template <class Rules>
bool RunLink(const cXForm& xform, CMM_PF inCode, CMM_PF outCode, const void* in, void* out, int count);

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
                            private tDynamicProcessor<Detail::EngineInput, Detail::EngineOutput> {
public:
    explicit cInternalProcessing(const cXForm* xform);
    // With other codes than the transform's (same colour samples).
    cInternalProcessing(const cXForm* xform, CMM_PF inCode, CMM_PF outCode);
    void Do(const void* in, void* out, int count) const override;
};

} // namespace CMM
} // namespace Nuvel
