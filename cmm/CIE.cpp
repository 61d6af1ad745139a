/*
 * Converts colours between XYZ, xyY, Lab and LCh, packs XYZ and Lab into 16-bit words, measures
 * colour differences and maps colour-space numbers to ICC signatures. XYZ is the hub between
 * chromaticities and Lab, while LCh exchanges only with Lab. The Set methods overwrite the object
 * and return it, so calls can be chained. DeltaE supplies the total distance from which
 * CIE94DeltaE, CMCdeltaE and BFDdeltaE split off their hue part with the chroma of sCIELCh;
 * CIE2000DeltaE works from L, a and b directly.
 */
#include "cmm/CIE.h"
#include "cmm/Round.h"

#include <QtGlobal>

#include <cmath>

namespace Nuvel {
namespace CMM {

namespace {

const float kD50X = 0.9642f, kD50Y = 1.0f, kD50Z = 0.8249f;
const float kDeg2Rad = 0.017453292f;

inline float Sqr(float v) { return v * v; }

// Undoes LabF: the cube above 6/29, the straight segment below. The segment is cut at 0, so an f
// under 16/116 gives 0 and not a negative tristimulus value.
float LabFInverse(float f)
{
    if (f > 0.20689656f)
        return f * f * f;
    float t = (f - 0.13793103f) * 0.12841855f;
    return t > 0 ? t : 0.f;
}

// Cube root with a straight segment near black, where the root's slope would grow without bound.
// The two meet at t = 0.008856452, where both give 0.2069. Negative ratios take the straight
// segment.
float LabF(float t)
{
    if (t <= 0.008856452f)
        return 7.787037f * t + 0.13793103f;
    return CubeRoot(t);
}

// Hue in degrees brought into 0..360.
float HueOf(float a, float b)
{
    // For a neutral colour the angle would be rounding noise, so it is fixed at 0.
    if (std::fabs(a) <= 1e-6f && std::fabs(b) <= 1e-6f)
        return 0.f;
    float h = std::atan2(b, a) * 57.29578f;
    while (h < 0)
        h += 360.f;
    // A tiny negative angle plus 360 can round to exactly 360.f; this turns it into 0 and keeps
    // the upper bound exclusive.
    while (h >= 360.f)
        h -= 360.f;
    return h;
}

double HueOfD(double a, double b)
{
    if (std::fabs(a) <= 1e-6 && std::fabs(b) <= 1e-6)
        return 0.0;
    double h = std::atan2(b, a) * (180.0 / M_PI);
    while (h < 0)
        h += 360.0;
    while (h >= 360.0)
        h -= 360.0;
    return h;
}

} // namespace

float CubeRoot(float x)
{
    if (!(x > 0))
        return x == 0 ? 0.f : -CubeRoot(-x);
    int e;
    float m = std::frexp(x, &e);
    // x is m * 2^e with m in 0.5..1. Taking s out of e leaves a multiple of 3, so the exponent
    // divides exactly and t stays in 0.125..1, the range P / Q has to cover. For x = 8: m 0.5, e
    // 4, r 1, s -2, t 0.125, q 0.5, result 0.5 * 2^2 = 2.
    int r = e - 3 * (e / 3);
    int s = r > 0 ? r - 3 : r;
    double t = std::ldexp(double(m), s);
    double P = (((45.2548339756803 * t + 192.2798368355061) * t + 119.16548242855816) * t
                   + 13.432501390862399) * t + 0.16361612265857542;
    double Q = (((14.808840932191346 * t + 151.97140510444356) * t + 168.52544141015682) * t
                   + 33.99059413502156) * t + 1.0;
    float q = float(P / Q);
    return std::ldexp(q, (e - s) / 3);
}

// ---- sCIEXYZ -------------------------------------------------------------

sCIEXYZ& sCIEXYZ::Set(const sCIExyY& v)
{
    // Scales the chromaticity so that its y part becomes Y; v.y must not be 0, as X and Z both
    // divide by it.
    X = v.x / v.y * v.Y;
    Y = v.Y;
    Z = (1.f - v.x - v.y) / v.y * v.Y;
    return *this;
}

sCIEXYZ& sCIEXYZ::Set(const sCIELab& v) { return Set(v, D50XYZ()); }

sCIEXYZ& sCIEXYZ::Set(const sCIELab& v, const sCIEXYZ& w)
{
    if (v.L < 0) {
        X = Y = Z = 0.f;
        return *this;
    }
    // The inverse of sCIELab::Set: 0.002 is 1/500 and 0.005 is 1/200. L 100 with a = b = 0 makes
    // all three terms 1 and returns the white itself; L 50 gives fy 0.569 and Y 0.184 of the
    // white.
    float fy = (v.L + 16.f) / 116.f;
    float fx = v.a * 0.002f + fy;
    float fz = v.b * (-0.005f) + fy;
    X = LabFInverse(fx) * w.X;
    Y = LabFInverse(fy) * w.Y;
    Z = LabFInverse(fz) * w.Z;
    return *this;
}

sCIEXYZ& sCIEXYZ::SetFromFixed115(const uint16_t* w)
{
    // One is 0x8000: 2 * 32768 / 65536. The largest word, 0xFFFF, reads as 1.99997.
    X = float(2 * uint32_t(w[0])) / 65536.f;
    Y = float(2 * uint32_t(w[1])) / 65536.f;
    Z = float(2 * uint32_t(w[2])) / 65536.f;
    return *this;
}

void sCIEXYZ::ToFixed115(uint16_t* w) const
{
    if (Y < 0) {
        w[0] = w[1] = w[2] = 0;
        return;
    }
    const float v[3] = { X, Y, Z };
    for (int i = 0; i < 3; ++i) {
        float f;
        // The negated test also sends NaN to 0. The upper limit keeps the product below 65535, the
        // most a word can hold.
        if (!(v[i] >= 0))
            f = 0;
        else if (v[i] > 1.99996f)
            f = 65534.6875f;
        else
            f = v[i] * 32768.f;
        w[i] = RoundToWord(f);
    }
}

bool sCIEXYZ::SetWhitePointFromTemp(int kelvin)
{
    sCIExyY xyY;
    if (!xyY.SetWhitePointFromTemp(kelvin))
        return false;
    X = xyY.x / xyY.y;
    Y = 1.f;
    Z = (1.f - xyY.x - xyY.y) / xyY.y;
    return true;
}

// ---- sCIExyY -------------------------------------------------------------

sCIExyY& sCIExyY::Set(const sCIEXYZ& v)
{
    float s = v.X + v.Y + v.Z;
    if (s == 0.f) {
        // Black has no chromaticity: report that of the D50 white.
        x = 0.3457f;
        y = 0.3585f;
    } else {
        x = v.X / s;
        y = v.Y / s;
    }
    Y = v.Y;
    return *this;
}

// Evaluates the daylight locus: x is a cubic in 1/T with separate coefficients up to and above
// 7000 K, y a quadratic in x. 6500 K gives x 0.3128 and y 0.3292. Outside the range it logs,
// returns false and leaves the object as it was.
bool sCIExyY::SetWhitePointFromTemp(int T)
{
    if (T < 4000 || T > 25000) {
        qCritical("WhitePointFromTemp: invalid temperature\n");
        return false;
    }
    // The powers are taken in float because the cube of 25000 does not fit an int.
    float t = float(T);
    float t2 = t * t;
    float t3 = t2 * t;
    float xd;
    if (T <= 7000)
        xd = -4.607e9f / t3 + 2.9678e6f / t2 + 0.09911e3f / t + 0.244063f;
    else
        xd = -2.0064e9f / t3 + 1.9018e6f / t2 + 0.24748e3f / t + 0.23704f;
    x = xd;
    y = -3.0f * xd * xd + 2.87f * xd - 0.275f;
    Y = 1.f;
    return true;
}

// ---- sCIELab -------------------------------------------------------------

sCIELab& sCIELab::Set(const sCIEXYZ& v) { return Set(v, D50XYZ()); }

sCIELab& sCIELab::Set(const sCIEXYZ& v, const sCIEXYZ& w)
{
    // Black is answered exactly; the formula below would leave a rounding residue in L. The
    // white's components must be nonzero, as the ratios divide by them.
    if (std::fabs(v.X) <= 1e-6f && std::fabs(v.Y) <= 1e-6f && std::fabs(v.Z) <= 1e-6f) {
        L = a = b = 0.f;
        return *this;
    }
    float fx = LabF(v.X / w.X);
    float fy = LabF(v.Y / w.Y);
    float fz = LabF(v.Z / w.Z);
    L = 116.f * fy - 16.f;
    a = 500.f * (fx - fy);
    b = 200.f * (fy - fz);
    return *this;
}

sCIELab& sCIELab::Set(const sCIELCh& v)
{
    L = std::min(std::max(v.L, 0.f), 100.f);
    float h = v.h * kDeg2Rad;
    // 127.9961 is the largest a or b that the encoding with 0 at 0x8000 can hold. The axes are
    // limited separately, so a strong colour can change hue: C 200 at 30 degrees has a 173 and b
    // 100, becomes a 127.9961, and ends near 38 degrees.
    a = std::min(std::max(v.C * std::cos(h), -128.f), 127.9961f);
    b = std::min(std::max(v.C * std::sin(h), -128.f), 127.9961f);
    return *this;
}

sCIELab& sCIELab::SetFromFixed(const uint16_t* w)
{
    // The factor is 100 / 65280, so words above 0xFF00 give an L above 100, up to 100.39. ToFixed
    // caps L and writes those back as 0xFF00.
    L = float(w[0]) * 0.0015318628f;
    a = float(w[1]) / 256.f - 128.f;
    b = float(w[2]) / 256.f - 128.f;
    return *this;
}

namespace {
// Steps of 1/256 with 0 at 0x8000. Anything below -128, and NaN, becomes 0.
float EncodeAB2(float v)
{
    if (!(v >= -128.f))
        return 0.f;
    return (std::min(v, 127.9961f) + 128.f) * 256.f;
}
// Steps of 1/257 with 0 at 0x8080, so the top is 127 and not 127.9961: (127 + 128) * 257 = 65535.
float EncodeAB4(float v)
{
    if (!(v >= -128.f))
        return 0.f;
    return (std::min(v, 127.f) + 128.f) * 257.f;
}
} // namespace

void sCIELab::ToFixed(uint16_t* w) const
{
    float l = !(L >= 0) ? 0.f : (L > 100.f ? 65280.f : L * 652.8f);
    w[0] = RoundToWord(l);
    w[1] = RoundToWord(EncodeAB2(a));
    w[2] = RoundToWord(EncodeAB2(b));
}

sCIELab& sCIELab::SetFromFixed_V4(const uint16_t* w)
{
    // The factors are 100 / 65535 and 1 / 257; the word 0x8080 is 32896, and 32896 / 257 - 128 =
    // 0.
    L = float(w[0]) * 0.0015259022f;
    a = float(w[1]) * 0.0038910506f - 128.f;
    b = float(w[2]) * 0.0038910506f - 128.f;
    return *this;
}

void sCIELab::ToFixed_V4(uint16_t* w) const
{
    float l = !(L >= 0) ? 0.f : (L > 100.f ? 65534.996f : L * 655.35f);
    w[0] = RoundToWord(l);
    w[1] = RoundToWord(EncodeAB4(a));
    w[2] = RoundToWord(EncodeAB4(b));
}

// Euclidean distance, with 65536 as the answer when either colour has a negative L or an a or b
// beyond 200 in magnitude. Callers that compare with a threshold thus see such a pair as far
// apart.
float sCIELab::DeltaE(const sCIELab& o) const
{
    if (L < 0 || o.L < 0)
        return 65536.f;
    if (a < -200 || a > 200 || b < -200 || b > 200 || o.a < -200 || o.a > 200 || o.b < -200 || o.b > 200)
        return 65536.f;
    return std::sqrt(Sqr(L - o.L) + Sqr(a - o.a) + Sqr(b - o.b));
}

float sCIELab::CIE94DeltaE(const sCIELab& o) const
{
    sCIELCh c1, c2;
    c1.Set(*this);
    c2.Set(o);
    float dE = DeltaE(o);
    float dL = std::fabs(L - o.L);
    float dC = std::fabs(c1.C - c2.C);
    // The hue difference is what lightness and chroma leave of the squared distance. Rounding can
    // push that remainder below 0, hence the test before the root.
    float dH2 = dE * dE - dL * dL - dC * dC;
    float dH = dH2 < 0 ? 0.f : std::sqrt(dH2);
    // The geometric mean makes the weights the same whichever colour comes first. For a 50 against
    // a 60 with equal L and b = 0: c12 is 54.8, sc 3.63, and the chroma step of 10 counts as 2.76.
    float c12 = std::sqrt(c1.C * c2.C);
    float sc = 1.f + 0.048f * c12;
    float sh = 1.f + 0.014f * c12;
    return std::sqrt(dL * dL + dC * dC / (sc * sc) + dH * dH / (sh * sh));
}

// The weights sl, sc and sh come from this colour alone, so swapping the two colours can change
// the result. Pass the reference as this object.
float sCIELab::CMCdeltaE(const sCIELab& o) const
{
    sCIELCh c1, c2;
    c1.Set(*this);
    c2.Set(o);
    float dE = DeltaE(o);
    float dL = o.L - L;
    float dC = c2.C - c1.C;
    float dH = (dE * dE > dL * dL + dC * dC) ? std::sqrt(dE * dE - dL * dL - dC * dC) : 0.f;
    float h1 = c1.h;
    float t = (h1 > 164 && h1 < 345) ? 0.56f + std::fabs(0.2f * std::cos((h1 + 168) * kDeg2Rad))
                                     : 0.36f + std::fabs(0.4f * std::cos((h1 + 35) * kDeg2Rad));
    float sl = L < 16 ? 0.511f : 0.040975f * L / (1 + 0.01765f * L);
    float c4 = c1.C * c1.C * c1.C * c1.C;
    // f goes to 0 for neutrals, which makes sh equal to sc and removes the influence of a hue that
    // means nothing there.
    float f = std::sqrt(c4 / (c4 + 1900.f));
    float sc = 0.0638f * c1.C / (1 + 0.0131f * c1.C) + 0.638f;
    float sh = sc * (t * f + 1 - f);
    return std::sqrt(Sqr(dL / sl) + Sqr(dC / sc) + Sqr(dH / sh));
}

float sCIELab::CIE2000DeltaE(const sCIELab& o, float Kl, float Kc, float Kh) const
{
    const float L1 = L, a1 = a, b1 = b, L2 = o.L, a2 = o.a, b2 = o.b;
    float C1 = std::sqrt(a1 * a1 + b1 * b1);
    float C2 = std::sqrt(a2 * a2 + b2 * b2);
    float M = (C1 + C2) / 2.f;
    float M7 = std::pow(M, 7.f);
    // Stretches a, but not b, for weak colours: g is 1.5 at mean chroma 0, about 1.15 at 25, and
    // approaches 1 for strong colours. The large constant is 25^7 in float.
    float g = 1.f + 0.5f * (1.f - std::sqrt(M7 / (M7 + 6103515648.f)));
    float ap1 = g * a1, ap2 = g * a2;
    float Cp1 = std::sqrt(ap1 * ap1 + b1 * b1);
    float Cp2 = std::sqrt(ap2 * ap2 + b2 * b2);
    double hp1 = HueOfD(ap1, b1), hp2 = HueOfD(ap2, b2);
    double dh = hp2 - hp1;
    double H;
    // The mean hue must lie on the shorter arc, and this choice needs dh before it is wrapped
    // below. Hues 350 and 20 differ by -330 and add up to 370, so H is 5 and dh then becomes 30;
    // hues 350 and 4 give H 357 and dh 14.
    if (std::fabs(dh) <= 180)
        H = (hp1 + hp2) / 2;
    else if (hp1 + hp2 < 360)
        H = (hp1 + hp2 + 360) / 2;
    else
        H = (hp1 + hp2 - 360) / 2;
    if (dh <= -180)
        dh += 360;
    else if (dh > 180)
        dh -= 360;
    const double d2r = M_PI / 180.0;
    float dL = L2 - L1;
    float dC = Cp2 - Cp1;
    float dH = float(2.0 * std::sqrt(double(Cp1) * Cp2) * std::sin(dh / 2 * d2r));
    float T = float(1 - 0.17 * std::cos((H - 30) * d2r) + 0.24 * std::cos(2 * H * d2r)
        + 0.32 * std::cos((3 * H + 6) * d2r) - 0.20 * std::cos((4 * H - 63) * d2r));
    float Lm = (L1 + L2) / 2, Cm = (Cp1 + Cp2) / 2;
    float SL = 1 + 0.015f * Sqr(Lm - 50) / std::sqrt(20 + Sqr(Lm - 50));
    float SC = 1 + 0.045f * Cm;
    float SH = 1 + 0.015f * Cm * T;
    float Cm7 = std::pow(Cm, 7.f);
    float RC = 2 * std::sqrt(Cm7 / (Cm7 + 6103515648.f));
    // Couples chroma and hue differences around hue 275, where the sine's argument peaks at 60
    // degrees. The term can be negative, so the sum is kept from falling below 0 before the root.
    float RT = float(-std::sin(2 * 30 * std::exp(-Sqr(float((H - 275) / 25))) * d2r)) * RC;
    float tl = dL / (SL * Kl), tc = dC / (SC * Kc), th = dH / (SH * Kh);
    float s = tl * tl + tc * tc + th * th + RT * tc * th;
    return std::sqrt(s > 0 ? s : 0.f);
}

namespace {
// Turns L back into relative luminance and puts it on a logarithmic scale that runs from about
// 0.01 at L 0 to 99.95 at L 100. The added 1.5 keeps the logarithm finite at black.
float LBFD(float L)
{
    float Y = L > 7.996969f ? std::pow((L + 16.f) / 116.f, 3.f) : L / 903.3f;
    return float(std::log(100.0 * Y + 1.5) * 23.712478049236761 - 9.6000003814697266);
}
} // namespace

float sCIELab::BFDdeltaE(const sCIELab& o) const
{
    sCIELCh c1, c2;
    c1.Set(*this);
    c2.Set(o);
    float dE = DeltaE(o);
    float dL = LBFD(o.L) - LBFD(L);
    float dC = c2.C - c1.C;
    // The plain L difference is subtracted here, not dL, because dE was measured with plain L; dL
    // on the logarithmic scale enters only the final sum.
    float r = dE * dE - Sqr(o.L - L) - dC * dC;
    float dH = r > 0 ? std::sqrt(r) : 0.f;
    float Ca = (c1.C + c2.C) / 2, ha = (c1.h + c2.h) / 2;
    auto c = [](float deg) { return std::cos(deg * kDeg2Rad); };
    float DC = 0.035f * Ca / (1 + 0.00365f * Ca) + 0.521f;
    float Ca4 = Ca * Ca * Ca * Ca;
    float G = std::sqrt(Ca4 / (Ca4 + 14000.f));
    float T = 0.627f + 0.055f * c(ha - 254) - 0.040f * c(2 * ha - 136) + 0.070f * c(3 * ha - 31)
        + 0.049f * c(4 * ha + 114) - 0.015f * c(5 * ha - 103);
    float DH = DC * (G * T + 1 - G);
    float RH = -0.260f * c(ha - 308) - 0.379f * c(2 * ha - 160) - 0.636f * c(3 * ha + 254)
        + 0.226f * c(4 * ha + 140) - 0.194f * c(5 * ha + 280);
    float Ca6 = Ca4 * Ca * Ca;
    float RC = std::sqrt(Ca6 / (Ca6 + 7e7f));
    float RT = RH * RC;
    float s = dL * dL + Sqr(dC / DC) + Sqr(dH / DH) + RT * (dC / DC) * (dH / DH);
    return std::sqrt(s > 0 ? s : 0.f);
}

void sCIELab::Clamp(float amax, float amin, float bmax, float bmin)
{
    if (L < 0) {
        L = a = b = 0.f;
        return;
    }
    if (L > 100)
        L = 100;
    if (a >= amin && a <= amax && b >= bmin && b <= bmax)
        return;
    // With a at 0 the slope b / a has no use, so b goes straight to the limit on its own side.
    if (std::fabs(a) <= 1e-6f) {
        b = b >= 0 ? bmax : bmin;
        return;
    }
    sCIELCh lch;
    lch.Set(*this);
    float h = lch.h;
    float s = b / a;
    // The hue sector picks the side of the box to land on, and the slope supplies the other
    // coordinate. With amax 127, a 200 and b 100 become a 127 and b 63.5. In the b sectors s
    // cannot be 0, so dividing by it is possible.
    if ((h >= 0 && h < 45) || (h >= 315 && h <= 360)) {
        a = amax;
        b = amax * s;
    } else if (h >= 45 && h < 135) {
        b = bmax;
        a = bmax / s;
    } else if (h >= 135 && h < 225) {
        a = amin;
        b = amin * s;
    } else if (h >= 225 && h < 315) {
        b = bmin;
        a = bmin / s;
    } else {
        qCritical("Invalid angle\n");
    }
}

// ---- sCIELCh -------------------------------------------------------------

sCIELCh& sCIELCh::Set(const sCIELab& v)
{
    // Limits come before the polar step, so C is at most about 181 and the hue is that of the
    // limited colour.
    L = std::min(std::max(v.L, 0.f), 100.f);
    float a = std::min(std::max(v.a, -128.f), 127.9961f);
    float b = std::min(std::max(v.b, -128.f), 127.9961f);
    C = std::sqrt(a * a + b * b);
    h = HueOf(a, b);
    return *this;
}

// ---- colour-space tables ---------------------------------------------------

namespace {
// Indexed by eColorSpace, so the order must follow that enum. Gray and RGB appear twice, at 1 and
// 5 and at 2 and 6.
const icColorSpaceSignature kCMM2ICC[25] = {
    0xFFFFFFFFu, icSigGrayData, icSigRgbData, icSigXYZData, icSigLabData, icSigGrayData, icSigRgbData,
    icSigCmyData, icSigCmykData, icSigYCbCrData, icSigLuvData, icSigLuvKData, icSigHsvData, icSigHlsData,
    icSigYxyData, icSigMCH6Data, icSigMCH7Data, icSigMCH8Data, icSigMCH9Data, icSigMCHAData, icSigMCHBData,
    icSigMCHCData, icSigMCHDData, icSigMCHEData, icSigMCHFData,
};

const uint16_t kGrayWhite[] = { 0xFFFF }, kGrayBlack[] = { 0 };
const uint16_t kRGBWhite[] = { 0xFFFF, 0xFFFF, 0xFFFF }, kRGBBlack[] = { 0, 0, 0 };
// Lab end points use the encoding with L 100 at 0xFF00; the ink spaces below run the other way,
// with white at 0.
const uint16_t kLabWhite[] = { 0xFF00, 0x8000, 0x8000 }, kLabBlack[] = { 0, 0x8000, 0x8000 };
const uint16_t kCMYKWhite[] = { 0, 0, 0, 0 }, kCMYKBlack[] = { 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF };
const uint16_t kCMYWhite[] = { 0, 0, 0 }, kCMYBlack[] = { 0xFFFF, 0xFFFF, 0xFFFF };
} // namespace

icColorSpaceSignature ColorSpace_CMM2ICC(uint32_t space)
{
    if (space == 0 || space > 24)
        return 0xFFFFFFFFu;
    return kCMM2ICC[space];
}

uint32_t ColorSpace_ICC2CMM(icColorSpaceSignature sig)
{
    // Gray and RGB map to 5 and 6, so number 1 does not survive a round trip: it comes back as 5.
    // The n-colour signatures are absent from the table and need their cases here.
    switch (sig) {
    case icSigGrayData: return CS_Gray;
    case icSigRgbData: return CS_RGB;
    case icSig6colorData: return CS_MCH6;
    case icSig7colorData: return CS_MCH7;
    case icSig8colorData: return CS_MCH8;
    case icSig9colorData: return CS_MCH9;
    case icSig10colorData: return CS_MCHA;
    case icSig11colorData: return CS_MCHB;
    case icSig12colorData: return CS_MCHC;
    case icSig13colorData: return CS_MCHD;
    case icSig14colorData: return CS_MCHE;
    case icSig15colorData: return CS_MCHF;
    default: break;
    }
    for (uint32_t i = 3; i <= 24; ++i)
        if (kCMM2ICC[i] == sig)
            return i;
    return 0;
}

unsigned EndPointsBySpace(icColorSpaceSignature sig, const uint16_t** white, const uint16_t** black)
{
    const uint16_t *w, *b;
    unsigned n;
    switch (sig) {
    case icSigGrayData: w = kGrayWhite; b = kGrayBlack; n = 1; break;
    case icSigRgbData: w = kRGBWhite; b = kRGBBlack; n = 3; break;
    case icSigLabData: w = kLabWhite; b = kLabBlack; n = 3; break;
    case icSigCmykData: w = kCMYKWhite; b = kCMYKBlack; n = 4; break;
    case icSigCmyData: w = kCMYWhite; b = kCMYBlack; n = 3; break;
    default: return 0;
    }
    // Either pointer may be null when the caller wants only the other. The arrays are static: the
    // caller reads n words and must not free them.
    if (white)
        *white = w;
    if (black)
        *black = b;
    return n;
}

unsigned ChannelsOf(icColorSpaceSignature sig)
{
    switch (sig) {
    case icSigGrayData: return 1;
    case icSig2colorData: return 2;
    case icSigCmykData: case icSigLuvKData: case icSig4colorData: return 4;
    case icSigMCH5Data: case icSig5colorData: return 5;
    case icSigMCH6Data: case icSig6colorData: return 6;
    case icSigMCH7Data: case icSig7colorData: return 7;
    case icSigMCH8Data: case icSig8colorData: return 8;
    case icSigMCH9Data: case icSig9colorData: return 9;
    case icSigMCHAData: case icSig10colorData: return 10;
    case icSigMCHBData: case icSig11colorData: return 11;
    case icSigMCHCData: case icSig12colorData: return 12;
    case icSigMCHDData: case icSig13colorData: return 13;
    case icSigMCHEData: case icSig14colorData: return 14;
    case icSigMCHFData: case icSig15colorData: return 15;
    // Covers the three-channel spaces such as RGB, Lab and XYZ, so a result of 3 does not prove
    // that the signature is known.
    default: return 3;
    }
}

} // namespace CMM
} // namespace Nuvel
