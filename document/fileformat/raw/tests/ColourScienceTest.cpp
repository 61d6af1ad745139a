// The colour science against an independent numpy transcription
// (reference/colour_reference.py) to 1e-9 relative, and the worked values
// of the method as table tests.

#include "document/fileformat/raw/CameraSensor.h"
#include "document/fileformat/raw/Colour.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <cmath>

using namespace Nuvel;
using namespace Nuvel::Document::FileFormat;

namespace {

const QJsonObject& reference()
{
    static const QJsonObject object = [] {
        QProcess python;
        python.start("/usr/bin/python3",
                     {QString(CORVANTA_SOURCE_DIR) + "/document/fileformat/raw/tests/reference/colour_reference.py"});
        python.waitForFinished(60000);
        const QByteArray out = python.readAllStandardOutput();
        const QJsonObject o = QJsonDocument::fromJson(out).object();
        return o;
    }();
    return object;
}

std::vector<double> values(const char* key)
{
    const QJsonValue v = reference().value(key);
    std::vector<double> r;
    if (v.isArray())
        for (const QJsonValue& e : v.toArray())
            r.push_back(e.toDouble());
    else if (v.isDouble())
        r.push_back(v.toDouble());
    return r;
}

void expectRelative(const std::vector<double>& ours, const std::vector<double>& theirs, double tolerance,
                    const char* what)
{
    ASSERT_FALSE(theirs.empty()) << "reference lacks " << what << " (python3 with numpy must be installed)";
    ASSERT_EQ(ours.size(), theirs.size()) << what;
    for (std::size_t i = 0; i < ours.size(); ++i) {
        const double scale = std::max(1.0, std::fabs(theirs[i]));
        EXPECT_NEAR(ours[i], theirs[i], tolerance * scale) << what << " [" << i << "]";
    }
}

std::vector<double> flat(const MatrixDynamic<double>& m) { return std::vector<double>(m.data, m.data + m.size()); }

MatrixDynamic<double> matrix(int w, int h, std::initializer_list<double> v)
{
    MatrixDynamic<double> m(w, h);
    std::size_t i = 0;
    for (double e : v)
        m[i++] = e;
    return m;
}

struct XyCase {
    const char* name;
    double x, y;
    double kelvin, tint; // the method's own values, to 0.01
};

} // namespace

TEST(RawColour, TemperatureAndTintMatchTheTranscription)
{
    const XyCase cases[] = {
        {"d50", 0.3457, 0.3585, 5000.71, 9.563},      {"d65", 0.3127, 0.3290, 6503.71, 9.770},
        {"a", 0.4476, 0.4074, 2854.89, -0.057},       {"default", 0.3324, 0.3474, 5502.34, 9.991},
        {"blue", 0.2, 0.2, 100000.0, std::nan("")}, {"red", 0.65, 0.33, 1666.67, std::nan("")},
        {"green", 0.31, 0.36, std::nan(""), std::nan("")}, {"magenta", 0.30, 0.29, std::nan(""), std::nan("")},
    };
    for (const XyCase& c : cases) {
        RawTemperature t;
        t.Set_xy_coord({c.x, c.y});
        expectRelative({t.temperature, t.tint}, values((std::string("temp_") + c.name).c_str()), 1e-9, c.name);
        if (!std::isnan(c.kelvin)) {
            EXPECT_NEAR(t.temperature, c.kelvin, 0.01) << c.name;
        }
        if (!std::isnan(c.tint)) {
            EXPECT_NEAR(t.tint, c.tint, 0.001) << c.name;
        }
        // Back to the chromaticity: the starting point within 1e-6 inside the
        // table's range, and the transcription's value in every case.
        const Chromaticity back = t.Get_xy_coord();
        expectRelative({back.first, back.second}, values((std::string("xy_of_temp_") + c.name).c_str()), 1e-9,
                       c.name);
        if (t.temperature < 99999 && t.temperature > 1667) {
            EXPECT_NEAR(back.first, c.x, 1e-6) << c.name;
            EXPECT_NEAR(back.second, c.y, 1e-6) << c.name;
        }
    }
    // Exactly the end lines outside the table.
    RawTemperature blue, red;
    blue.Set_xy_coord({0.2, 0.2});
    red.Set_xy_coord({0.65, 0.33});
    EXPECT_EQ(blue.temperature, 100000.0);
    EXPECT_DOUBLE_EQ(red.temperature, 1e6 / 600.0);

    const struct {
        double kelvin, tint;
        const char* key;
    } back[] = {{2000, 0, "xy_2000_0"}, {3200, 5, "xy_3200_5"}, {5500, -12, "xy_5500_-12"},
                {7500, 20, "xy_7500_20"}, {12000, 3, "xy_12000_3"}};
    for (const auto& b : back) {
        RawTemperature t;
        t.temperature = b.kelvin;
        t.tint = b.tint;
        const Chromaticity xy = t.Get_xy_coord();
        expectRelative({xy.first, xy.second}, values(b.key), 1e-9, b.key);
    }
}

TEST(RawColour, ChromaticityEdges)
{
    const std::vector<double> zero = XYtoXYZ({0, 0});
    EXPECT_DOUBLE_EQ(zero[0], 1.0);
    EXPECT_DOUBLE_EQ(zero[1], 1.0);
    EXPECT_NEAR(zero[2], 999998.0, 1e-6);
    const std::vector<double> big = XYtoXYZ({0.6, 0.6}); // both scaled to 0.4999995
    EXPECT_DOUBLE_EQ(big[0], 1.0);
    EXPECT_NEAR(big[2], (1.0 - 0.999999) / 0.4999995, 1e-12);
    const Chromaticity none = XYZtoXY({0, 0, 0});
    EXPECT_EQ(none.first, 0.3457);
    EXPECT_EQ(none.second, 0.3585);
    expectRelative(PCStoXYZ(), values("pcs_xyz"), 1e-12, "PCS white");
    EXPECT_NEAR(PCStoXYZ()[0], 0.9642956764, 1e-10);
    EXPECT_NEAR(PCStoXYZ()[2], 0.8251046025, 1e-10);
}

TEST(RawColour, BradfordAdaptation)
{
    expectRelative(flat(MapWhiteMatrix({0.3457, 0.3585}, {0.3127, 0.3290})), values("bradford_d50_d65"), 1e-9,
                   "D50 to D65");
    expectRelative(flat(MapWhiteMatrix({0.4476, 0.4074}, {0.3457, 0.3585})), values("bradford_a_d50"), 1e-9,
                   "A to D50");
    const MatrixDynamic<double> same = MapWhiteMatrix({0.3127, 0.3290}, {0.3127, 0.3290});
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(same(c, r), r == c ? 1.0 : 0.0, 1e-12);
}

TEST(RawColour, WorkingSpaces)
{
    EXPECT_EQ(&ColorSpace_ProPhoto::Get(), &ColorSpace_ProPhoto::Get());
    EXPECT_EQ(&ColorSpace_sRGB::Get(), &ColorSpace_sRGB::Get());
    expectRelative(flat(ColorSpace_ProPhoto::Get().matrixToPCS), values("prophoto_to"), 1e-9, "ProPhoto to PCS");
    expectRelative(flat(ColorSpace_ProPhoto::Get().matrixFromPCS), values("prophoto_from"), 1e-9, "ProPhoto from");
    expectRelative(flat(ColorSpace_sRGB::Get().matrixToPCS), values("srgb_to"), 1e-9, "sRGB to PCS");
    expectRelative(flat(ColorSpace_sRGB::Get().matrixFromPCS), values("srgb_from"), 1e-9, "sRGB from PCS");
    // The worked values.
    const MatrixDynamic<double>& p = ColorSpace_ProPhoto::Get().matrixToPCS;
    EXPECT_NEAR(p[0], 0.79777915, 1e-8);
    EXPECT_NEAR(p[8], 0.82510460, 1e-8);
    EXPECT_NEAR(ColorSpace_sRGB::Get().matrixFromPCS[0], 3.133617, 1e-6);
    for (const RawColorSpace* s :
         {static_cast<const RawColorSpace*>(&ColorSpace_ProPhoto::Get()), static_cast<const RawColorSpace*>(&ColorSpace_sRGB::Get())}) {
        const std::vector<double> white = s->matrixToPCS * std::vector<double>{1, 1, 1};
        expectRelative(white, PCStoXYZ(), 1e-12, "white of the space");
    }
}

TEST(RawColour, CalibrationBlendNeutralAndWhite)
{
    CameraSensor s;
    s.ColorPlanes = 3;
    s.ColorMatrix1 = matrix(3, 3, {0.8924, -0.1041, -0.0970, -0.4451, 1.2175, 0.2456, -0.0782, 0.1840, 0.6545});
    s.ColorMatrix2 = matrix(3, 3, {0.6722, -0.0635, -0.0963, -0.4287, 1.2460, 0.2028, -0.0908, 0.2162, 0.5668});
    s.Temperature1 = 2856;
    s.Temperature2 = 6504;
    // The blend weight at 4000 K: the mix of the two matrices.
    RawTemperature t4000;
    t4000.temperature = 4000;
    const Chromaticity w4000 = t4000.Get_xy_coord();
    const MatrixDynamic<double> m = s.FindXYZtoCamera(w4000, nullptr, nullptr, nullptr);
    const double g = values("weight_4000").at(0);
    EXPECT_NEAR(m[0], g * 0.8924 + (1 - g) * 0.6722, 1e-12);

    for (const char* name : {"daylight", "tungsten", "shade"}) {
        const std::vector<double> neutral = std::string(name) == "daylight"   ? std::vector<double>{0.47, 1.0, 0.65}
                                            : std::string(name) == "tungsten" ? std::vector<double>{0.80, 1.0, 0.35}
                                                                              : std::vector<double>{0.40, 1.0, 0.78};
        const Chromaticity white = s.NeutralToXY(neutral);
        expectRelative({white.first, white.second}, values((std::string("neutral_") + name).c_str()), 1e-9, name);
        s.SetWhiteXY(white);
        std::vector<double> balance(s.WhiteBalance, s.WhiteBalance + 3);
        // The multipliers are single precision.
        expectRelative(balance, values((std::string("balance_") + name).c_str()), 1e-6, name);
        expectRelative(flat(s.CameraToPCS), values((std::string("topcs_") + name).c_str()), 1e-9, name);
        // Balanced camera values that read 1 in every colour are the white:
        // they map to the chromaticity of the PCS white.
        const Chromaticity pcs = XYZtoXY(s.CameraToPCS * std::vector<double>{1, 1, 1});
        EXPECT_NEAR(pcs.first, 0.3457, 1e-9) << name;
        EXPECT_NEAR(pcs.second, 0.3585, 1e-9) << name;
    }

    // The forward-matrix method with calibration and analog balance.
    s.ForwardMatrix1 = matrix(3, 3, {0.7978, 0.1352, 0.0313, 0.2880, 0.7119, 0.0001, 0.0, 0.0, 0.8249});
    s.ForwardMatrix2 = matrix(3, 3, {0.6500, 0.2500, 0.0650, 0.2600, 0.7300, 0.0100, 0.0100, 0.0600, 0.7550});
    s.CameraCalibration1.MakeUnit(3, 3);
    s.CameraCalibration2 = matrix(3, 3, {1.01, 0, 0, 0, 1.0, 0, 0, 0, 0.99});
    s.AnalogBalance = matrix(3, 3, {1, 0, 0, 0, 1, 0, 0, 0, 1.02});
    const Chromaticity white = s.NeutralToXY({0.5, 1.0, 0.6});
    expectRelative({white.first, white.second}, values("forward_neutral"), 1e-9, "forward neutral");
    s.SetWhiteXY(white);
    expectRelative(std::vector<double>(s.WhiteBalance, s.WhiteBalance + 3), values("forward_balance"), 1e-6,
                   "forward balance");
    expectRelative(flat(s.CameraToPCS), values("forward_topcs"), 1e-9, "forward camera to PCS");
}

TEST(RawColour, PreTransformWorkedValues)
{
    CameraSensor s;
    s.ColorPlanes = 3;
    s.ColorMatrix1.MakeUnit(3, 3);
    s.ColorMatrix2.MakeUnit(3, 3);
    // The default white, about 5502 K, selects ColorMatrix2 alone.
    s.ColorMatrix2(0, 0) = 0.9;
    EXPECT_EQ(s.FindXYZtoCamera({s.WhiteX, s.WhiteY}, nullptr, nullptr, nullptr)(0, 0), 0.9);
    s.ColorMatrix2(0, 0) = 1.0;
    // The identity camera: (1, 1, 1) is the equal-energy white.
    const Chromaticity e = s.NeutralToXY({1, 1, 1});
    EXPECT_NEAR(e.first, 1.0 / 3, 1e-7);
    EXPECT_NEAR(e.second, 1.0 / 3, 1e-7);
    // An as-shot D50 records 5001 K and tint 10.
    s.AsShotNeutral = XYtoXYZ({0.3457, 0.3585});
    s.PreTransform();
    EXPECT_EQ(s.ColorTempAsShot, 5001);
    EXPECT_EQ(s.TintAsShot, 10);
    // The colour that responds most gets exactly 1; a zero response 1000.
    CameraSensor z;
    z.ColorMatrix1 = matrix(3, 3, {1, 0, 0, 0, 1, 0, 0, 0, 0});
    z.ColorMatrix2 = z.ColorMatrix1;
    try {
        z.SetWhiteXY({0.3457, 0.3585});
    } catch (const MatrixError&) {
        // the singular matrix fails in the adaptation, after the multipliers
    }
    EXPECT_FLOAT_EQ(z.WhiteBalance[2], 1000.0f);
    EXPECT_FLOAT_EQ(std::min(z.WhiteBalance[0], z.WhiteBalance[1]), 1.0f);
    // An empty colour matrix is a matrix error, not a crash.
    CameraSensor empty;
    EXPECT_THROW(empty.SetWhiteXY({0.3457, 0.3585}), MatrixError);
    // A very blue as-shot white holds the temperature at the 16-bit limit.
    CameraSensor blue;
    blue.ColorMatrix1.MakeUnit(3, 3);
    blue.ColorMatrix2.MakeUnit(3, 3);
    blue.WhiteX = 0.2;
    blue.WhiteY = 0.2;
    blue.PreTransform();
    EXPECT_EQ(blue.ColorTempAsShot, 65535);
}

TEST(RawColour, LabConversions)
{
    RGBstruct<unsigned short> rgb;
    LABtoRGB(rgb, {0, 0, 0});
    EXPECT_EQ(rgb.red, 0);
    LABtoRGB(rgb, {50, 0, 0});
    EXPECT_NEAR(rgb.red, 30563, 2);
    EXPECT_NEAR(rgb.green, 30562, 2);
    EXPECT_NEAR(rgb.blue, 30557, 2);
    LABtoRGB(rgb, {100, 0, 0}); // above 65535: held
    EXPECT_EQ(rgb.red, 65535);
    LabStruct<float> lab;
    RGBtoLAB(lab, {65535, 65535, 65535});
    EXPECT_NEAR(lab.L, 100.0f, 1e-3);
    EXPECT_NEAR(lab.a, 0.005f, 0.003);
    EXPECT_NEAR(lab.b, -0.010f, 0.003);
    RGBtoLAB(lab, {0, 0, 0});
    EXPECT_NEAR(lab.L, 0.0f, 1e-6);
}
