#pragma once
// Texture formats, addressing and filters of the viewport's textures, and
// the OpenGL triple each format is uploaded with.
//
// A 4-byte texel is the 32-bit word 0xAARRGGBB in host (little-endian)
// order, the same word as a QRgb: bytes B, G, R, A in memory. The 16-bit
// formats are one host-order word each. Plain values, no state.

namespace Nuvel {
namespace GPU {

enum eTexFormat : int {
    TEX_A8 = 0,       // GL_ALPHA8: A
    TEX_L8 = 1,       // GL_LUMINANCE8: L
    TEX_A8L8 = 2,     // GL_LUMINANCE8_ALPHA8: L, A
    TEX_R5G6B5 = 3,   // GL_RGB, 5_6_5 word
    TEX_A1R5G5B5 = 4, // GL_RGB5_A1, BGRA 1_5_5_5_REV word
    TEX_A4R4G4B4 = 5, // GL_RGBA4, BGRA 4_4_4_4_REV word
    TEX_X8R8G8B8 = 6, // GL_RGBA8: B, G, R, ignored
    TEX_A8R8G8B8 = 7, // GL_RGBA8: B, G, R, A
    TEX_NONE = 8,
};

enum eTexAddr : int {
    TEX_ADDR_WRAP = 0,  // repeat
    TEX_ADDR_CLAMP = 1, // clamp to edge
};

// Any value other than these acts as point sampling.
enum eTexFilter : int {
    TEX_FILTER_POINT = 0,
    TEX_FILTER_LINEAR = 1,
    TEX_FILTER_TRILINEAR = 2,
};

// Bytes per texel: 1 for A8 and L8, 2 for A8L8 and the 16-bit formats, 4 for
// the 32-bit ones, 0 for TEX_NONE and unknown codes.
int TexPixelSize(eTexFormat format);
// True for A8, A8L8, A1R5G5B5, A4R4G4B4 and A8R8G8B8.
bool HasTextureAlpha(eTexFormat format);

namespace OGL {
// The OpenGL internal format, pixel format and type of a format code and
// its bytes per texel. A code above 7 ends the program through the fatal
// log ("unknown the texture format: %d").
void glGetColorFormat(eTexFormat format, unsigned& internal, unsigned& pixelFormat, unsigned& type,
                      unsigned& bytes);
} // namespace OGL

} // namespace GPU
} // namespace Nuvel
