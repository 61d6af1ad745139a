#pragma once
// CIE colour values of the colour engine and their 16-bit encodings.
//
// Plain values without state: every member and free function here may be
// called from any thread. Arithmetic is single precision unless noted. The
// default white of conversions that take none is D50 (0.9642, 1.0, 0.8249).

#include "cmm/ICCTypes.h"

#include <cstdint>

namespace Nuvel {
namespace CMM {

struct sCIExyY;
struct sCIELab;
struct sCIELCh;

// Tristimulus values; Y = 1.0 for the white.
struct sCIEXYZ {
    float X = 0.f, Y = 0.f, Z = 0.f;

    sCIEXYZ() = default;
    sCIEXYZ(float x, float y, float z) : X(x), Y(y), Z(z) {}

    sCIEXYZ& Set(const sCIExyY& v);
    sCIEXYZ& Set(const sCIELab& v);
    sCIEXYZ& Set(const sCIELab& v, const sCIEXYZ& white);
    // ICC PCSXYZ 1.15 fixed point, three words.
    sCIEXYZ& SetFromFixed115(const uint16_t* w);
    void ToFixed115(uint16_t* w) const;
    // The white of the daylight locus at kelvin (4000..25000); false outside.
    bool SetWhitePointFromTemp(int kelvin);

    friend bool operator==(const sCIEXYZ& a, const sCIEXYZ& b) { return a.X == b.X && a.Y == b.Y && a.Z == b.Z; }
    friend bool operator!=(const sCIEXYZ& a, const sCIEXYZ& b) { return !(a == b); }
};

// The D50 illuminant of the profile connection space.
inline sCIEXYZ D50XYZ() { return sCIEXYZ(0.9642f, 1.0f, 0.8249f); }

// Chromaticity and luminance.
struct sCIExyY {
    float x = 0.f, y = 0.f, Y = 0.f;

    sCIExyY() = default;
    sCIExyY(float x_, float y_, float Y_) : x(x_), y(y_), Y(Y_) {}

    sCIExyY& Set(const sCIEXYZ& v);
    bool SetWhitePointFromTemp(int kelvin);
};

// CIE 1976 L*a*b*, L in 0..100.
struct sCIELab {
    float L = 0.f, a = 0.f, b = 0.f;

    sCIELab() = default;
    sCIELab(float l, float a_, float b_) : L(l), a(a_), b(b_) {}

    sCIELab& Set(const sCIEXYZ& v);
    sCIELab& Set(const sCIEXYZ& v, const sCIEXYZ& white);
    sCIELab& Set(const sCIELCh& v);
    // ICC version 2 Lab encoding (L 100 = 0xFF00, a = b = 0 at 0x8000).
    sCIELab& SetFromFixed(const uint16_t* w);
    void ToFixed(uint16_t* w) const;
    // ICC version 4 Lab encoding (L 100 = 0xFFFF, a = b = 0 at 0x8080).
    sCIELab& SetFromFixed_V4(const uint16_t* w);
    void ToFixed_V4(uint16_t* w) const;

    // Colour differences; this colour is the first, the argument the second.
    float DeltaE(const sCIELab& o) const;
    float CIE94DeltaE(const sCIELab& o) const;
    float CMCdeltaE(const sCIELab& o) const;
    float CIE2000DeltaE(const sCIELab& o, float Kl = 1.f, float Kc = 1.f, float Kh = 1.f) const;
    float BFDdeltaE(const sCIELab& o) const;

    // Clamps into the box a in amin..amax, b in bmin..bmax along the hue ray.
    void Clamp(float amax, float amin, float bmax, float bmin);
};

// Lightness, chroma and hue angle in degrees (0 <= h < 360).
struct sCIELCh {
    float L = 0.f, C = 0.f, h = 0.f;

    sCIELCh() = default;
    sCIELCh(float l, float c, float h_) : L(l), C(c), h(h_) {}

    sCIELCh& Set(const sCIELab& v);
};

// Colorants, red, green, blue.
struct sCIEXYZTriple {
    sCIEXYZ Red, Green, Blue;
};

// Primaries, red, green, blue.
struct sCIExyYTriple {
    sCIExyY Red, Green, Blue;
};

// The engine's own colour-space number; also the colour-space field of the
// pixel-format code.
enum eColorSpace : uint32_t {
    CS_Gray2 = 1,
    CS_RGB2 = 2,
    CS_XYZ = 3,
    CS_Lab = 4,
    CS_Gray = 5,
    CS_RGB = 6,
    CS_CMY = 7,
    CS_CMYK = 8,
    CS_YCbCr = 9,
    CS_Luv = 10,
    CS_LuvK = 11,
    CS_HSV = 12,
    CS_HLS = 13,
    CS_Yxy = 14,
    CS_MCH6 = 15,
    CS_MCH7 = 16,
    CS_MCH8 = 17,
    CS_MCH9 = 18,
    CS_MCHA = 19,
    CS_MCHB = 20,
    CS_MCHC = 21,
    CS_MCHD = 22,
    CS_MCHE = 23,
    CS_MCHF = 24,
};

// Fast single-precision cube root (relative error below 3e-8) for x > 0.
float CubeRoot(float x);

// The ICC signature of a colour-space number, 0xFFFFFFFF when unknown.
icColorSpaceSignature ColorSpace_CMM2ICC(uint32_t space);
// The colour-space number of a signature, 0 when unknown.
uint32_t ColorSpace_ICC2CMM(icColorSpaceSignature sig);
// Device values of media white and full black; returns the channel count, or
// 0 (pointers untouched) for a space without end points.
unsigned EndPointsBySpace(icColorSpaceSignature sig, const uint16_t** white, const uint16_t** black);
// Channel count of a colour space (3 for unknown ones).
unsigned ChannelsOf(icColorSpaceSignature sig);

} // namespace CMM
} // namespace Nuvel
