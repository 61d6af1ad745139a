#pragma once
// Colour science of the camera RAW core: CIE xy and XYZ, the white of the
// profile connection space (XYZ relative to D50), correlated colour
// temperature and tint (Robertson's method), Bradford adaptation between
// two whites, and the linear RGB working spaces (ProPhoto, sRGB primaries
// adapted to D50) with their matrices to and from the PCS.

#include "base/MatrixDynamic.h"

#include <utility>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

using Chromaticity = std::pair<double, double>; // (x, y)

// (0.3457, 0.3585), the D50 white; PCStoXYZ() = XYtoXYZ(PCStoXY()).
Chromaticity PCStoXY();
std::vector<double> PCStoXYZ();
// x, y held within [1e-6, 0.999999] and scaled so that x + y <= 0.999999;
// answers (x/y, 1, (1-x-y)/y).
std::vector<double> XYtoXYZ(const Chromaticity& xy);
// (X/s, Y/s) for s = X+Y+Z > 0, else the D50 white.
Chromaticity XYZtoXY(const std::vector<double>& xyz);

// Colour temperature (kelvin) and tint (1/3000 of a CIE 1960 uv unit along
// the isotemperature line, positive towards green).
struct RawTemperature {
    double temperature = 0.0;
    double tint = 0.0;
    void Set_xy_coord(const Chromaticity& xy);
    Chromaticity Get_xy_coord() const;
};

// Bradford: XYZ seen under white1 to XYZ seen under white2 (cone scale
// factors held within [0.1, 10]).
MatrixDynamic<double> MapWhiteMatrix(const Chromaticity& white1, const Chromaticity& white2);

// 16-bit sRGB <-> CIE Lab (D65), single colours.
template <class T>
struct RGBstruct {
    T red = 0, green = 0, blue = 0;
};
template <class T>
struct LabStruct {
    T L = 0, a = 0, b = 0;
};
// Components are clamped to 0..65535 (a light grey would overflow).
void LABtoRGB(RGBstruct<unsigned short>& out, const LabStruct<float>& in);
void RGBtoLAB(LabStruct<float>& out, const RGBstruct<unsigned short>& in);

// A linear RGB working space: matrices between its RGB and PCS XYZ, RGB
// (1,1,1) mapping exactly to the PCS white.
class RawColorSpace {
public:
    RawColorSpace() = default;
    virtual ~RawColorSpace() = default;
    // Rows of `rgbToXYZ` are scaled so that its white is the PCS white.
    void SetMatrixToPCS(const MatrixDynamic<double>& rgbToXYZ);

    MatrixDynamic<double> matrixToPCS;
    MatrixDynamic<double> matrixFromPCS;
};

class ColorSpace_ProPhoto : public RawColorSpace {
public:
    ColorSpace_ProPhoto();
    // The one shared instance, made on first use, read-only afterwards.
    static const ColorSpace_ProPhoto& Get();
};

class ColorSpace_sRGB : public RawColorSpace {
public:
    ColorSpace_sRGB();
    static const ColorSpace_sRGB& Get();
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
