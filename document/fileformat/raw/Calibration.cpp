// White point and camera calibration: the two colour matrices blended by
// inverse colour temperature, the forward-matrix and the XYZ-adaptation
// methods, and the camera neutral turned into a white by fixed-point
// iteration.

#include "document/fileformat/raw/CameraSensor.h"
#include "document/fileformat/raw/Colour.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

bool present(const MatrixDynamic<double>& m) { return m.width > 0 && m.height > 0; }

double blendWeight(const Chromaticity& white, double t1, double t2)
{
    RawTemperature temp;
    temp.Set_xy_coord(white);
    const double t = temp.temperature;
    if (t1 >= t)
        return 1.0;
    if (t >= t2)
        return 0.0;
    return (1.0 / t - 1.0 / t2) / (1.0 / t1 - 1.0 / t2);
}

MatrixDynamic<double> blend(const MatrixDynamic<double>& m1, const MatrixDynamic<double>& m2, double g)
{
    if (g >= 1.0)
        return m1;
    if (g <= 0.0)
        return m2;
    return g * m1 + (1.0 - g) * m2;
}

MatrixDynamic<double> diagonal(const std::vector<double>& v)
{
    MatrixDynamic<double> d(int(v.size()), int(v.size()));
    for (std::size_t i = 0; i < v.size(); ++i)
        d(int(i), int(i)) = v[i];
    return d;
}

// Rounded to the nearest integer (halves away from zero) and held within
// the range of the 16-bit field.
template <class T>
T roundHeld(double v)
{
    if (!(v == v))
        return 0;
    const double r = v < 0 ? v - 0.5 : v + 0.5;
    const double lo = double(std::numeric_limits<T>::min()), hi = double(std::numeric_limits<T>::max());
    return static_cast<T>(std::trunc(std::min(std::max(r, lo), hi)));
}

} // namespace

MatrixDynamic<double> CameraSensor::FindXYZtoCamera(const Chromaticity& white, const MatrixDynamic<double>& colorMatrix1,
                                                    const MatrixDynamic<double>& colorMatrix2, double temperature1,
                                                    double temperature2)
{
    if (!present(colorMatrix1))
        return MatrixDynamic<double>();
    return blend(colorMatrix1, colorMatrix2, blendWeight(white, temperature1, temperature2));
}

MatrixDynamic<double> CameraSensor::FindXYZtoCamera(const Chromaticity& white, MatrixDynamic<double>* forwardMatrix,
                                                    MatrixDynamic<double>* reductionMatrix,
                                                    MatrixDynamic<double>* cameraCalibration) const
{
    const double g = blendWeight(white, Temperature1, Temperature2);
    auto optional = [g](const MatrixDynamic<double>& m1, const MatrixDynamic<double>& m2, MatrixDynamic<double>* out) {
        if (!out)
            return;
        if (present(m1) && present(m2))
            *out = blend(m1, m2, g);
        else if (present(m1))
            *out = m1;
        else if (present(m2))
            *out = m2;
    };
    optional(ForwardMatrix1, ForwardMatrix2, forwardMatrix);
    optional(ReductionMatrix1, ReductionMatrix2, reductionMatrix);
    if (cameraCalibration)
        *cameraCalibration = blend(CameraCalibration1, CameraCalibration2, g);
    if (!present(ColorMatrix1))
        return MatrixDynamic<double>();
    return blend(ColorMatrix1, ColorMatrix2, g);
}

Chromaticity CameraSensor::NeutralToXY(const std::vector<double>& neutral) const
{
    Chromaticity last = PCStoXY();
    for (int pass = 0; pass < 30; ++pass) {
        const MatrixDynamic<double> m = FindXYZtoCamera(last, nullptr, nullptr, nullptr);
        Chromaticity next = XYZtoXY(Invert(m) * neutral);
        const float dx = std::fabs(float(next.first - last.first));
        const float dy = std::fabs(float(next.second - last.second));
        if (dx + dy < 1e-7f)
            return next;
        if (pass == 29)
            next = {(last.first + next.first) * 0.5, (last.second + next.second) * 0.5};
        last = next;
    }
    return last;
}

void CameraSensor::SetWhiteXY(const Chromaticity& white)
{
    MatrixDynamic<double> forward, reduction, calibration;
    const MatrixDynamic<double> m = FindXYZtoCamera(white, &forward, &reduction, &calibration);
    std::vector<double> cw = m * XYtoXYZ(white);
    if (cw.size() > 4)
        throw MatrixError("Matrix operator* error"); // four colour planes at most
    double top = 0.0;
    for (double v : cw)
        top = std::max(top, v);
    const double s = top == 0.0 ? 1.0 : 1.0 / top;
    WhiteBalanceHeld = false;
    for (std::size_t j = 0; j < cw.size(); ++j) {
        double v = cw[j] * s;
        if (!(v >= 0.001))
            WhiteBalanceHeld = true;
        v = (v >= 0.001) ? std::min(v, 1.0) : 0.001; // NaN holds at 0.001 too
        cw[j] = v;
        WhiteBalance[j] = float(1.0 / v);
    }
    const std::size_t n = cw.size();
    if (present(forward)) {
        const MatrixDynamic<double> inverse = Invert(AnalogBalance * calibration);
        const std::vector<double> r = inverse * std::vector<double>(n, 1.0);
        CameraToPCS = forward * Invert(diagonal(r)) * inverse;
    } else {
        MatrixDynamic<double> p = m * MapWhiteMatrix(PCStoXY(), white);
        const std::vector<double> pw = p * PCStoXYZ();
        double q = pw.empty() ? 0.0 : pw[0];
        for (double v : pw)
            q = std::max(q, v);
        if (q != 0.0)
            p = (1.0 / q) * p;
        CameraToPCS = Invert(p, reduction) * diagonal(cw);
    }
}

void CameraSensor::PreTransform()
{
    Chromaticity white(WhiteX, WhiteY);
    if (!AsShotNeutral.empty())
        white = NeutralToXY(AsShotNeutral);
    SetWhiteXY(white);
    RawTemperature t;
    t.Set_xy_coord(white);
    ColorTempAsShot = roundHeld<unsigned short>(t.temperature);
    TintAsShot = roundHeld<short>(t.tint);
    if (!AutoNeutral.empty()) {
        RawTemperature a;
        a.Set_xy_coord(NeutralToXY(AutoNeutral));
        ColorTempAuto = roundHeld<unsigned short>(a.temperature);
        TintAuto = roundHeld<short>(a.tint);
    }
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
