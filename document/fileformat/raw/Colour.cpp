/*
 * Converts whites between xy, XYZ and temperature with tint, builds the matrices that depend on
 * them, and converts single colours to and from Lab. XYtoXYZ is the common gate for whites:
 * PCStoXYZ and MapWhiteMatrix go through it, so its limits hold for both. The two RawTemperature
 * methods run in opposite directions over one table of lines. Each colour space constructor hands
 * its primaries to SetMatrixToPCS, which derives both matrices from the same PCS white.
 */
#include "document/fileformat/raw/Colour.h"

#include <algorithm>
#include <cmath>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

MatrixDynamic<double> matrix3(const double (&v)[9])
{
    MatrixDynamic<double> m(3, 3);
    for (int i = 0; i < 9; ++i)
        m[std::size_t(i)] = v[i];
    return m;
}

// Robertson's isotemperature lines: mired, u, v, slope.
struct Isotemperature {
    double r, u, v, t;
};
// Sorted by rising mired, which the search in Get_xy_coord relies on. The loop bounds 30 and 29
// below are tied to the 31 entries, so a change of length must change them too.
const Isotemperature kLines[31] = {
    {0, 0.18006, 0.26352, -0.24341},   {10, 0.18066, 0.26589, -0.25479},  {20, 0.18133, 0.26846, -0.26876},
    {30, 0.18208, 0.27119, -0.28539},  {40, 0.18293, 0.27407, -0.30470},  {50, 0.18388, 0.27709, -0.32675},
    {60, 0.18494, 0.28021, -0.35156},  {70, 0.18611, 0.28342, -0.37915},  {80, 0.18740, 0.28668, -0.40955},
    {90, 0.18880, 0.28997, -0.44278},  {100, 0.19032, 0.29326, -0.47888}, {125, 0.19462, 0.30141, -0.58204},
    {150, 0.19962, 0.30921, -0.70471}, {175, 0.20525, 0.31647, -0.84901}, {200, 0.21142, 0.32312, -1.0182},
    {225, 0.21807, 0.32909, -1.2168},  {250, 0.22511, 0.33439, -1.4512},  {275, 0.23247, 0.33904, -1.7298},
    {300, 0.24010, 0.34308, -2.0637},  {325, 0.24702, 0.34655, -2.4681},  {350, 0.25591, 0.34951, -2.9641},
    {375, 0.26400, 0.35200, -3.5814},  {400, 0.27218, 0.35407, -4.3633},  {425, 0.28039, 0.35577, -5.3762},
    {450, 0.28863, 0.35714, -6.7262},  {475, 0.29685, 0.35823, -8.5955},  {500, 0.30505, 0.35907, -11.324},
    {525, 0.31320, 0.35968, -15.628},  {550, 0.32129, 0.36011, -23.325},  {575, 0.32931, 0.36038, -40.770},
    {600, 0.33724, 0.36051, -116.45},
};

} // namespace

Chromaticity PCStoXY() { return {0.3457, 0.3585}; }

std::vector<double> PCStoXYZ() { return XYtoXYZ(PCStoXY()); }

std::vector<double> XYtoXYZ(const Chromaticity& xy)
{
    double x = xy.first < 1e-6 ? 1e-6 : std::min(xy.first, 0.999999);
    double y = xy.second < 1e-6 ? 1e-6 : std::min(xy.second, 0.999999);
    // NaN holds at the lower bound as well.
    if (!(x >= 1e-6))
        x = 1e-6;
    if (!(y >= 1e-6))
        y = 1e-6;
    // Keeps Z above zero. For (0.8, 0.8) the factor is 0.999999 / 1.6, both become about 0.5, and
    // Z is about 0.000002 instead of negative.
    if (x + y > 0.999999) {
        const double s = 0.999999 / (x + y);
        x *= s;
        y *= s;
    }
    return {x / y, 1.0, (1.0 - x - y) / y};
}

Chromaticity XYZtoXY(const std::vector<double>& xyz)
{
    // A vector with fewer than three values counts as sum 0 and so takes the same fallback as
    // black.
    const double s = xyz.size() >= 3 ? xyz[0] + xyz[1] + xyz[2] : 0.0;
    if (s > 0)
        return {xyz[0] / s, xyz[1] / s};
    return PCStoXY();
}

void RawTemperature::Set_xy_coord(const Chromaticity& xy)
{
    const double x = xy.first, y = xy.second;
    // CIE 1960 u and v, with numerator and denominator of the usual formula halved.
    const double d = 6.0 * y + (1.5 - x);
    const double u = 2.0 * x / d;
    const double v = 3.0 * y / d;
    double lastDt = 0, lastDu = 0, lastDv = 0;
    double dt = 0, du = 0, dv = 0;
    int i = 1;
    for (; i <= 30; ++i) {
        const double t = kLines[i].t;
        du = 1.0 / std::sqrt(1.0 + t * t);
        dv = t / std::sqrt(1.0 + t * t);
        dt = (v - kLines[i].v) * du - (u - kLines[i].u) * dv;
        if (dt <= 0 || i == 30)
            break;
        lastDt = dt;
        lastDu = du;
        lastDv = dv;
    }
    const double dd = -std::min(dt, 0.0);
    // f is the share of line i - 1. A stop at i == 1 has no previous distance, and dd / dd would
    // select the 0 mired line and divide by zero below, so f = 0 holds the result at 10 mired,
    // 100000 K. Past the last line dd is 0, which holds it at 600 mired, about 1667 K.
    const double f = i == 1 ? 0.0 : dd / (lastDt + dd);
    temperature = 1.0e6 / (kLines[i - 1].r * f + kLines[i].r * (1.0 - f));
    double du2 = du * (1.0 - f) + lastDu * f;
    double dv2 = dv * (1.0 - f) + lastDv * f;
    // A blend of two unit vectors is shorter than 1, so it is normalised before the projection
    // that gives the tint.
    const double len = std::sqrt(du2 * du2 + dv2 * dv2);
    du2 /= len;
    dv2 /= len;
    const double uu = u - (kLines[i - 1].u * f + kLines[i].u * (1.0 - f));
    const double vv = v - (kLines[i - 1].v * f + kLines[i].v * (1.0 - f));
    tint = (uu * du2 + vv * dv2) * -3000.0;
}

Chromaticity RawTemperature::Get_xy_coord() const
{
    const double r = 1.0e6 / temperature;
    const double offset = tint * (-1.0 / 3000.0);
    int i = 0;
    // Finds the segment whose upper end exceeds r. For 5000 K, r is 200, i stops at 14 and f is 1,
    // which gives exactly the 200 mired entry. Beyond 600 mired i ends at 29 and f turns negative,
    // so the last segment is extended, whereas Set_xy_coord stops at its end.
    for (; i < 29; ++i)
        if (kLines[i + 1].r > r)
            break;
    const double f = (kLines[i + 1].r - r) / (kLines[i + 1].r - kLines[i].r);
    double u = kLines[i].u * f + kLines[i + 1].u * (1.0 - f);
    double v = kLines[i].v * f + kLines[i + 1].v * (1.0 - f);
    const double t1 = kLines[i].t, t2 = kLines[i + 1].t;
    const double l1 = std::sqrt(1.0 + t1 * t1), l2 = std::sqrt(1.0 + t2 * t2);
    double du = (1.0 / l1) * f + (1.0 / l2) * (1.0 - f);
    double dv = (t1 / l1) * f + (t2 / l2) * (1.0 - f);
    const double len = std::sqrt(du * du + dv * dv);
    du /= len;
    dv /= len;
    u += du * offset;
    v += dv * offset;
    // The denominator passes through single precision, so a round trip with Set_xy_coord agrees
    // only to about float accuracy.
    const double e = double(float(u - 4.0 * v + 2.0));
    return {1.5 * u / e, v / e};
}

MatrixDynamic<double> MapWhiteMatrix(const Chromaticity& white1, const Chromaticity& white2)
{
    const MatrixDynamic<double> mb =
        matrix3({0.8951, 0.2664, -0.1614, -0.7502, 1.7135, 0.0367, 0.0389, -0.0685, 1.0296});
    std::vector<double> w1 = mb * XYtoXYZ(white1);
    std::vector<double> w2 = mb * XYtoXYZ(white2);
    MatrixDynamic<double> s(3, 3);
    for (int k = 0; k < 3; ++k) {
        const double a = std::max(w1[std::size_t(k)], 0.0);
        const double b = std::max(w2[std::size_t(k)], 0.0);
        // Gain of one cone response. A source response of zero or less takes the upper limit 10
        // rather than a division by zero; a target response of zero gives 0.1.
        s(k, k) = a > 0 ? std::min(std::max(b / a, 0.1), 10.0) : 10.0;
    }
    // Read from the right: XYZ to cone responses, scaling, then back to XYZ. Equal whites give the
    // identity, apart from rounding, while their responses are positive.
    return Invert(mb) * s * mb;
}

void RGBtoLAB(LabStruct<float>& out, const RGBstruct<unsigned short>& in)
{
    auto linear = [](unsigned short value) {
        const float c = float(value) / 65535.0f;
        return c > 0.03928f ? float(std::pow(double((c + 0.055f) / 1.055f), 2.4)) : c / 12.92f;
    };
    const float R = linear(in.red), G = linear(in.green), B = linear(in.blue);
    // The coefficients are in percent, and each sum is divided by the D65 white's component. Full
    // white therefore gives values near 1, and L near 100.
    const float X = (41.24f * R + 35.76f * G + 18.05f * B) / 95.047f;
    const float Y = (21.26f * R + 71.52f * G + 7.22f * B) / 100.0f;
    const float Z = (1.93f * R + 11.92f * G + 95.05f * B) / 108.883f;
    // The straight segment avoids the steep cube root near black. Its constant is 16/116, so Y = 0
    // gives L = 0 up to rounding.
    auto f = [](float q) { return q > 0.008856f ? float(std::pow(double(q), 1.0 / 3.0)) : 7.787f * q + 0.13793103f; };
    out.L = 116.0f * f(Y) - 16.0f;
    out.a = 500.0f * (f(X) - f(Y));
    out.b = 200.0f * (f(Y) - f(Z));
}

void LABtoRGB(RGBstruct<unsigned short>& out, const LabStruct<float>& in)
{
    const float fy = (in.L + 16.0f) / 116.0f;
    const float fx = in.a / 500.0f + fy;
    const float fz = in.b / -200.0f + fy;
    auto q = [](float f) {
        const float c = f * f * f;
        // Tests the cube against the same threshold as RGBtoLAB, so each value is inverted by the
        // branch that made it, apart from rounding at the join.
        return c > 0.008856f ? c : (f - 0.13793103f) / 7.787f;
    };
    const float X = q(fx) * 95.047f / 100.0f, Y = q(fy), Z = q(fz) * 108.883f / 100.0f;
    // White can exceed 1 here: L = 100 with a = b = 0 gives red 3.0805 - 1.5374 - 0.5429, about
    // 1.0002. The clamp below is thus needed even for ordinary colours. The final conversion drops
    // the fraction and does not round.
    const float rgb[3] = {3.241f * X - 1.5374f * Y - 0.4986f * Z, -0.9692f * X + 1.876f * Y + 0.0416f * Z,
                          0.0556f * X - 0.204f * Y + 1.057f * Z};
    unsigned short* targets[3] = {&out.red, &out.green, &out.blue};
    for (int k = 0; k < 3; ++k) {
        const float c = rgb[k];
        float e = c > 0.00304f ? 1.055f * float(std::pow(double(c), 1.0 / 2.4)) - 0.055f : 12.92f * c;
        e *= 65535.0f;
        // Held within the 16-bit range (NaN to 0) before the conversion.
        *targets[k] = e >= 65535.0f ? 65535 : (e > 0.0f ? static_cast<unsigned short>(e) : 0);
    }
}

void RawColorSpace::SetMatrixToPCS(const MatrixDynamic<double>& rgbToXYZ)
{
    // The row sums, which are the XYZ of RGB (1, 1, 1). None may be zero, since each divides a PCS
    // component below.
    const std::vector<double> w = rgbToXYZ * std::vector<double>{1.0, 1.0, 1.0};
    const std::vector<double> p = PCStoXYZ();
    MatrixDynamic<double> d(3, 3);
    for (int i = 0; i < 3; ++i)
        d(i, i) = p[std::size_t(i)] / w[std::size_t(i)];
    // Multiplying from the left scales rows, not columns. For ProPhoto the Z row sums to 0.8249
    // and the PCS white has Z of about 0.8251, so that row grows by a factor of about 1.00025.
    matrixToPCS = d * rgbToXYZ;
    // Taken from the scaled matrix, so the two stay inverses; assigning either public member
    // directly would break the pair.
    matrixFromPCS = Invert(matrixToPCS);
}

ColorSpace_ProPhoto::ColorSpace_ProPhoto()
{
    SetMatrixToPCS(matrix3({0.7977, 0.1352, 0.0313, 0.2880, 0.7119, 0.0001, 0.0, 0.0, 0.8249}));
}

const ColorSpace_ProPhoto& ColorSpace_ProPhoto::Get()
{
    // Initialisation of a local static is thread-safe, so concurrent first callers wait for one
    // construction and then share the finished matrices.
    static const ColorSpace_ProPhoto instance;
    return instance;
}

ColorSpace_sRGB::ColorSpace_sRGB()
{
    SetMatrixToPCS(matrix3({0.4361, 0.3851, 0.1431, 0.2225, 0.7169, 0.0606, 0.0139, 0.0971, 0.7141}));
}

const ColorSpace_sRGB& ColorSpace_sRGB::Get()
{
    static const ColorSpace_sRGB instance;
    return instance;
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
