#pragma once
// The colour engine's pixel-format code CMM_PF: one unsigned 32-bit number
// describing a run of packed pixels.
//
//   bits 0-2    sample width: 1 unsigned 8-bit, 2 unsigned 16-bit, 0 float
//   bits 3-6    colour samples per pixel
//   bits 7-9    extra samples per pixel (alpha and others), 0..7
//   bit 10      reversed order in memory
//   bit 11      swap first (the last sample of the standard order first)
//   bit 12      planar (no conversion serves it)
//   bit 13      flavor (no conversion serves it)
//   bits 16-20  colour space (eColorSpace), 0 = unspecified

#include <cstdint>

typedef uint32_t CMM_PF;

namespace Nuvel {
namespace CMM {

constexpr uint32_t PF_Bytes(CMM_PF c) { return c & 0x7u; }
constexpr uint32_t PF_Channels(CMM_PF c) { return (c >> 3) & 0xFu; }
constexpr uint32_t PF_Extra(CMM_PF c) { return (c >> 7) & 0x7u; }
constexpr bool PF_Reversed(CMM_PF c) { return (c & 0x400u) != 0; }
constexpr bool PF_SwapFirst(CMM_PF c) { return (c & 0x800u) != 0; }
constexpr bool PF_Planar(CMM_PF c) { return (c & 0x1000u) != 0; }
constexpr bool PF_Flavor(CMM_PF c) { return (c & 0x2000u) != 0; }
constexpr uint32_t PF_ColorSpace(CMM_PF c) { return (c >> 16) & 0x1Fu; }

constexpr CMM_PF PF_Make(uint32_t space, uint32_t channels, uint32_t extra, uint32_t bytes, bool reversed = false,
    bool swapFirst = false)
{
    return (space << 16) | (channels << 3) | (extra << 7) | bytes | (reversed ? 0x400u : 0u)
        | (swapFirst ? 0x800u : 0u);
}

// Bytes of one pixel of the code.
constexpr uint32_t PF_PixelSize(CMM_PF c)
{
    return (PF_Channels(c) + PF_Extra(c)) * (PF_Bytes(c) == 0 ? 4u : PF_Bytes(c));
}

// The named codes.
enum : CMM_PF {
    Lab_8 = 0x40019, Lab_16 = 0x4001A, Lab_FLT = 0x40018,
    LabA_8 = 0x40099, LabA_16 = 0x4009A, LabA_FLT = 0x40098,
    Gray_8 = 0x50009, Gray_16 = 0x5000A, Gray_FLT = 0x50008,
    GrayA_8 = 0x50089, GrayA_16 = 0x5008A, GrayA_FLT = 0x50088,
    RGB_8 = 0x60019, RGB_16 = 0x6001A, RGB_FLT = 0x60018,
    RGBA_8 = 0x60099, RGBA_16 = 0x6009A, RGBA_FLT = 0x60098,
    CMYK_8 = 0x80021, CMYK_16 = 0x80022, CMYK_FLT = 0x80020,
    CMYKA_8 = 0x800A1, CMYKA_16 = 0x800A2, CMYKA_FLT = 0x800A0,
    BGR_8 = 0x60419, BGRA_8 = 0x60C99,
};

} // namespace CMM
} // namespace Nuvel
