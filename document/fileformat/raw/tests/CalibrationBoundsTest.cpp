// The calibration blend and the recorded temperatures at their bounds: a
// white exactly at each calibration illuminant's temperature, between the
// two, beyond each; the rounding of the shot's and the automatic white's
// temperature and tint on each side of a half and at the 16-bit limit.

#include "document/fileformat/raw/CameraSensor.h"
#include "document/fileformat/raw/Colour.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Nuvel;
using namespace Nuvel::Document::FileFormat;

namespace {

MatrixDynamic<double> one(double v)
{
    MatrixDynamic<double> m(1, 1);
    m[0] = v;
    return m;
}

Chromaticity whiteAt(double kelvin, double tint)
{
    RawTemperature t;
    t.temperature = kelvin;
    t.tint = tint;
    return t.Get_xy_coord();
}

double temperatureOf(const Chromaticity& w)
{
    RawTemperature t;
    t.Set_xy_coord(w);
    return t.temperature;
}

} // namespace

TEST(RawCalibrationBounds, BlendWeightAtEachIlluminantBetweenAndBeyond)
{
    // A white and the temperature the blend itself measures for it.
    const Chromaticity w = whiteAt(4000, 0);
    const double t = temperatureOf(w);
    ASSERT_NEAR(t, 4000, 0.01);
    const double below = std::nextafter(t, 0.0), above = std::nextafter(t, 1e9);
    auto between = [t](double t1, double t2) { return (1.0 / t - 1.0 / t2) / (1.0 / t1 - 1.0 / t2); };
    struct Row {
        const char* what;
        double t1, t2, weight;
    } rows[] = {
        {"first illuminant exactly at the white", t, t + 1000, 1.0},
        {"both illuminants exactly at the white", t, t, 1.0},
        {"both just below the white", below, below, 0.0},
        {"both just above the white", above, above, 1.0},
        {"first just above the white", above, t + 1000, 1.0},
        {"white beyond the first (colder side)", t + 1, t + 1000, 1.0},
        {"second exactly at the white", t - 1000, t, 0.0},
        {"second just above the white", t - 1000, above, between(t - 1000, above)},
        {"white beyond the second", t - 1000, t - 1, 0.0},
        {"first just below the white", below, t + 1000, between(below, t + 1000)},
        {"between, weighted by inverse temperature", 2856, 6504, between(2856, 6504)},
        {"between, one kelvin each side", t - 1, t + 1, between(t - 1, t + 1)},
    };
    for (const Row& r : rows) {
        const MatrixDynamic<double> m = CameraSensor::FindXYZtoCamera(w, one(1.0), one(0.0), r.t1, r.t2);
        ASSERT_EQ(m.size(), 1u) << r.what;
        EXPECT_DOUBLE_EQ(m[0], r.weight) << r.what;
        // The member form uses the same weight for every kind of matrix.
        CameraSensor s;
        s.ColorMatrix1 = one(10.0);
        s.ColorMatrix2 = one(20.0);
        s.ForwardMatrix1 = one(30.0);
        s.ForwardMatrix2 = one(40.0);
        s.ReductionMatrix1 = one(50.0);
        s.ReductionMatrix2 = one(60.0);
        s.CameraCalibration1 = one(70.0);
        s.CameraCalibration2 = one(80.0);
        s.Temperature1 = r.t1;
        s.Temperature2 = r.t2;
        MatrixDynamic<double> forward, reduction, calibration;
        const MatrixDynamic<double> c = s.FindXYZtoCamera(w, &forward, &reduction, &calibration);
        const double g = r.weight;
        EXPECT_NEAR(c[0], g * 10 + (1 - g) * 20, 1e-9) << r.what;
        EXPECT_NEAR(forward[0], g * 30 + (1 - g) * 40, 1e-9) << r.what;
        EXPECT_NEAR(reduction[0], g * 50 + (1 - g) * 60, 1e-9) << r.what;
        EXPECT_NEAR(calibration[0], g * 70 + (1 - g) * 80, 1e-9) << r.what;
    }
    // The rows between are strictly between: the second illuminant counts.
    EXPECT_GT(between(t - 1, t + 1), 0.49);
    EXPECT_LT(between(t - 1, t + 1), 0.51);
}

TEST(RawCalibrationBounds, OneMatrixOfAPairIsTakenWhole)
{
    // Halfway between the illuminants: a pair with one member present gives
    // that member whole, for the first and for the second of the pair.
    const Chromaticity w = whiteAt(4000, 0);
    for (int present = 1; present <= 2; ++present) {
        CameraSensor s;
        s.ColorMatrix1 = one(1.0);
        s.ColorMatrix2 = one(2.0);
        s.Temperature1 = 3000;
        s.Temperature2 = 6000;
        (present == 1 ? s.ForwardMatrix1 : s.ForwardMatrix2) = one(present == 1 ? 3.0 : 4.0);
        (present == 1 ? s.ReductionMatrix1 : s.ReductionMatrix2) = one(present == 1 ? 5.0 : 6.0);
        MatrixDynamic<double> forward, reduction;
        MatrixDynamic<double> untouched = one(99.0);
        s.FindXYZtoCamera(w, &forward, &reduction, nullptr);
        EXPECT_EQ(forward[0], present == 1 ? 3.0 : 4.0);
        EXPECT_EQ(reduction[0], present == 1 ? 5.0 : 6.0);
        // Neither present: the caller's matrix is left as it was.
        CameraSensor n;
        n.ColorMatrix1 = one(1.0);
        n.ColorMatrix2 = one(2.0);
        n.FindXYZtoCamera(w, &untouched, nullptr, nullptr);
        EXPECT_EQ(untouched[0], 99.0);
    }
}

TEST(RawCalibrationBounds, ShotAndAutoTemperatureAndTintRounding)
{
    struct Row {
        double kelvin, tint;
        int temperature, roundedTint;
        double within = 2e-3; // how near the measure comes to the row
    } rows[] = {
        {5000.49, 0.49, 5000, 0},     {5000.51, 0.51, 5001, 1},     {5000.51, -0.49, 5001, 0},
        {4999.6, -0.51, 5000, -1},    {3000.2, -3.51, 3000, -4},    {3000.8, -3.49, 3001, -3},
        {6500.505, 3.505, 6501, 4},   {6500.495, 3.495, 6500, 3}, 
        // Near the 16-bit limit the measure is coarser.
        {65534.0, 10.2, 65534, 10, 0.3}, {65535.0, -10.7, 65535, -11, 0.4}, {70000, 2.0, 65535, 2, 100},
    };
    for (const Row& r : rows) {
        // The white whose measured temperature and tint are the row's: the
        // request is corrected until the measure meets it.
        double askK = r.kelvin, askTint = r.tint;
        Chromaticity w = whiteAt(askK, askTint);
        RawTemperature back;
        for (int i = 0; i < 20; ++i) {
            back.Set_xy_coord(w);
            askK += r.kelvin - back.temperature;
            askTint += r.tint - back.tint;
            w = whiteAt(askK, askTint);
        }
        back.Set_xy_coord(w);
        // The row sits where it says: the white's measured temperature and
        // tint are on the intended side of the half.
        ASSERT_NEAR(back.temperature, r.kelvin, r.within) << r.kelvin;
        ASSERT_NEAR(back.tint, r.tint, 2e-3) << r.tint;
        CameraSensor s;
        s.ColorPlanes = 3;
        s.ColorMatrix1.MakeUnit(3, 3);
        s.ColorMatrix2.MakeUnit(3, 3);
        s.WhiteX = w.first;
        s.WhiteY = w.second;
        s.AutoNeutral = XYtoXYZ(w);
        s.PreTransform();
        EXPECT_EQ(s.ColorTempAsShot, r.temperature) << r.kelvin;
        EXPECT_EQ(s.TintAsShot, r.roundedTint) << r.tint;
        EXPECT_EQ(s.ColorTempAuto, r.temperature) << r.kelvin;
        EXPECT_EQ(s.TintAuto, r.roundedTint) << r.tint;
    }
}
