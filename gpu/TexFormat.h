#pragma once
// Pixel formats of the viewport's textures, by code.
//
// A texel's bytes in memory, per format: A8 one alpha byte; L8 one grey
// byte; A8L8 grey then alpha; R5G6B5, A1R5G5B5 and A4R4G4B4 one 16-bit word;
// X8R8G8B8 blue, green, red and an ignored byte; A8R8G8B8 blue, green, red,
// alpha (the 32-bit word 0xAARRGGBB in little-endian order, as a QRgb).
// TEX_NONE: no texture can show the data.

namespace Nuvel {
namespace GPU {

enum eTexFormat : int {
    TEX_A8 = 0,
    TEX_L8 = 1,
    TEX_A8L8 = 2,
    TEX_R5G6B5 = 3,
    TEX_A1R5G5B5 = 4,
    TEX_A4R4G4B4 = 5,
    TEX_X8R8G8B8 = 6,
    TEX_A8R8G8B8 = 7,
    TEX_NONE = 8,
};

} // namespace GPU
} // namespace Nuvel
