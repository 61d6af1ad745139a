// Colour patterns, sensor statistics, linearization, white balance, tone
// curve and Bayer demosaicing on small planes.

#include "document/fileformat/FileFormatError.h"
#include "document/fileformat/raw/CameraSensor.h"
#include "document/fileformat/raw/DefaultToneCurve.h"

#include "datastorage/ChannelSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace Nuvel;
using namespace Nuvel::Document::FileFormat;
using DataStorage::PixelPlane;

namespace {

QByteArray bayer(char a, char b, char c, char d)
{
    QByteArray p;
    for (int r = 0; r < 4; ++r)
        p.append(a).append(b).append(c).append(d);
    return p; // 2 columns x 8 rows
}

PixelPlane rgbPlane(int w, int h, int type)
{
    return PixelPlane(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, false), type, ISize(w, h),
                      PixelPlane::ProfilePtr());
}

template <class T>
std::vector<T> channel(const PixelPlane& p, DataStorage::Channel id)
{
    std::vector<T> v(std::size_t(p.width()) * p.height());
    DataStorage::getData(*p.channelReadOnly(id), p.rect(), v.data(), unsigned(p.width() * sizeof(T)));
    return v;
}

template <class T>
void setChannel(PixelPlane& p, DataStorage::Channel id, const std::vector<T>& v)
{
    DataStorage::setData(*p.channelReadWrite(id), p.rect(), v.data(), unsigned(p.width() * sizeof(T)));
}

const DataStorage::Channel kRGB[3] = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue};

// A float mosaic of the picture f(x, y, plane) through the pattern.
template <class F>
PixelPlane mosaic(int w, int h, const QByteArray& pattern, F&& f)
{
    PixelPlane p = rgbPlane(w, h, DataStorage::ChannelType_float);
    const SensorColor colour(pattern);
    std::vector<float> planes[3];
    for (auto& v : planes)
        v.assign(std::size_t(w) * h, 0.0f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int c = colour(unsigned(x), unsigned(y));
            planes[c][std::size_t(y) * w + x] = float(f(x, y, c));
        }
    for (int k = 0; k < 3; ++k)
        setChannel(p, kRGB[k], planes[k]);
    return p;
}

} // namespace

TEST(RawPattern, LookupsAndCodes)
{
    const QByteArray p = bayer(0, 1, 1, 2);
    const SensorColor s(p);
    const struct {
        unsigned x, y;
        int plane;
    } cases[] = {{0, 0, 0}, {1, 0, 1}, {0, 1, 1}, {1, 1, 2}, {2, 2, 0}, {3, 2, 1}, {2, 9, 1}, {3, 9, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(s(c.x, c.y), c.plane) << c.x << "," << c.y;
    const SensorColorEXR exr(p);
    EXPECT_EQ(exr(0, 0), exr(1, 0));
    EXPECT_EQ(exr(2, 0), exr(3, 0));
    EXPECT_NE(exr(0, 0), exr(2, 0));
    QByteArray six(36, 0);
    for (int i = 0; i < 36; ++i)
        six[i] = char(i);
    EXPECT_EQ(SensorColor6x6(six)(7, 13), 7);
    EXPECT_EQ(SensorColor4(p)(0, 0, 1), 2);
    EXPECT_EQ(SensorColor4(p)(0, 0, 2), 1);
    EXPECT_EQ(SensorColor3(p)(5, 5, 2), 2);
    EXPECT_EQ(CameraSensor::CfaRgb(3), 1);
    EXPECT_EQ(CameraSensor::CfaRgb(7), 1);
    EXPECT_EQ(CameraSensor::CfaGcmy(6), 0);
    EXPECT_EQ(CameraSensor::CfaGcmy(12), 2); // low three bits 4: magenta
    EXPECT_EQ(CameraSensor::CfaGcmy(13), 3); // low three bits 5: yellow
    // A functor keeps its own copy of the pattern.
    QByteArray q = p;
    const SensorColor held(q);
    q[0] = 2;
    EXPECT_EQ(held(0, 0), 0);
    EXPECT_EQ(ModelKey("  NEX-7 "), 0x771339D2u);
    EXPECT_EQ(ModelKey(""), 0u);
}

TEST(RawPattern, MovingMosaic)
{
    CameraSensor s;
    s.CFAPattern = bayer(0, 1, 1, 2);
    s.TopMargin = 1;
    s.LeftMargin = 1;
    s.MovingMosaic();
    EXPECT_EQ(s.CFAPattern, bayer(2, 1, 1, 0));
    s.CFAPattern = bayer(0, 1, 1, 2);
    s.TopMargin = 8;
    s.LeftMargin = 6;
    s.MovingMosaic();
    EXPECT_EQ(s.CFAPattern, bayer(0, 1, 1, 2));
    // A short pattern grows to 16 bytes instead of being read past its end.
    s.CFAPattern = QByteArray(4, 1);
    s.MovingMosaic();
    EXPECT_EQ(s.CFAPattern.size(), 16);
}

TEST(RawStatistics, LevelsAndAutoWhite)
{
    EXPECT_EQ(CameraSensor::GetMinimum({0, 0, 10, 990}, 1000), 2u);
    EXPECT_EQ(CameraSensor::GetMinimum({0, 0, 10, 990}, 100000), 3u);
    EXPECT_EQ(CameraSensor::GetMinimum({0, 0, 10, 990}, 300000), 0u);
    EXPECT_EQ(CameraSensor::GetMinimum({0, 0, 10, 990}, 0), 0u);
    EXPECT_EQ(CameraSensor::GetMaximum({5, 5}, 10), 0u);
    EXPECT_EQ(CameraSensor::GetMaximum({5, 5, 0, 0}, 10), 3u);
    // Three planes whose brightest 1/256 sit 800, 1600 and 1000 above black.
    std::vector<std::vector<unsigned>> h(3, std::vector<unsigned>(65536, 0));
    h[0][100] = 1000, h[0][900] = 10;
    h[1][100] = 1000, h[1][1700] = 10;
    h[2][100] = 1000, h[2][1100] = 10;
    const std::vector<double> n = CameraSensor::GetAutoWhiteBalance(h, {100, 100, 100});
    ASSERT_EQ(n.size(), 3u);
    EXPECT_DOUBLE_EQ(n[0], 0.5);
    EXPECT_DOUBLE_EQ(n[1], 1.0);
    EXPECT_DOUBLE_EQ(n[2], 0.625);
    // A plane at or below its black gives 1, never a zero or negative neutral.
    const std::vector<double> dark = CameraSensor::GetAutoWhiteBalance(h, {100, 100, 2000});
    EXPECT_DOUBLE_EQ(dark[2], 1.0);
    const std::vector<double> none = CameraSensor::GetAutoWhiteBalance({{}, {}, {}}, {0, 0, 0});
    EXPECT_EQ(none, std::vector<double>(3, 1.0));
}

TEST(RawToneCurve, TablesAndCurves)
{
    EXPECT_FLOAT_EQ(kDefaultToneCurve[1], 0.00078f);
    EXPECT_FLOAT_EQ(kDefaultToneCurve[256], 0.52069f);
    EXPECT_FLOAT_EQ(kDefaultToneCurve[1023], 0.99987f);
    EXPECT_FLOAT_EQ(kDefaultToneCurve[1024], 1.0f);
    EXPECT_FLOAT_EQ(DefaultToneCurve(0.5f), 0.80486f);

    CameraSensor s;
    s.WhiteLevel = 4095;
    s.BuildLinearizationTable();
    ASSERT_EQ(s.LinearizationTable.size(), 4096u);
    EXPECT_EQ(s.LinearizationTable[4095], 1.0f);
    ASSERT_EQ(s.ToneCurve.size(), 4096u);
    EXPECT_EQ(s.ToneCurve[0], 0.0f);
    EXPECT_NEAR(s.ToneCurve[4095], 1.0f, 1e-6);
    // Below black (0.005) the ramp is 0; the curve rises monotonically.
    EXPECT_EQ(s.ToneCurve[10], 0.0f);
    for (std::size_t i = 1; i < s.ToneCurve.size(); ++i)
        ASSERT_GE(s.ToneCurve[i], s.ToneCurve[i - 1]) << i;

    // Output-referred data: the ramp raised to 1/2.22.
    CameraSensor o;
    o.WhiteLevel = 1000;
    o.ColorimetricReference = 1;
    std::vector<float> curve;
    o.BuildToneCurve(curve);
    const double x = 500.0 / 1000.0;
    const double black = 0.005, slope = 1 / (1 - black);
    EXPECT_NEAR(curve[500], std::pow((x - black) * slope, 1 / 2.22), 1e-6);
    // +1 EV: linear 0.5 is already white.
    o.BaselineExposure = 1;
    o.BuildToneCurve(curve);
    EXPECT_NEAR(curve[500], 1.0, 1e-6);
    // -1 EV: the lower quarter scaled by 0.5, 1 stays 1.
    o.BaselineExposure = -1;
    o.BuildToneCurve(curve);
    EXPECT_NEAR(curve[1000], 1.0, 1e-6);
    EXPECT_NEAR(curve[200], std::pow((0.2 - black) * slope * 0.5, 1 / 2.22), 1e-6);

    // A camera curve is normalised by its last entry; one ending at 0 falls
    // back to the built curve.
    CameraSensor c;
    c.WhiteLevel = 255;
    c.CameraCurve = {0, 512, 1024};
    c.BuildLinearizationTable();
    EXPECT_EQ(c.ToneCurve, (std::vector<float>{0.0f, 0.5f, 1.0f}));
    c.CameraCurve = {0, 0};
    c.BuildLinearizationTable();
    EXPECT_EQ(c.ToneCurve.size(), 256u);
    CameraSensor zero;
    EXPECT_THROW(zero.BuildLinearizationTable(), FileFormatError);
}

TEST(RawSteps, LinearizeWhiteBalanceToneCurve)
{
    CameraSensor s;
    s.WhiteLevel = 4095;
    s.BuildLinearizationTable();
    s.BlackLevel = {256, 256, 256};
    PixelPlane p = rgbPlane(70, 66, DataStorage::ChannelType_u16);
    std::vector<unsigned short> raw(70 * 66, 200);
    raw[1] = 4095;
    raw[2] = 5000; // above the table: its last entry
    raw[70 * 65 + 69] = 1000;
    setChannel(p, DataStorage::chRed, raw);
    s.Linearize(p, nullptr);
    ASSERT_EQ(p.channelType(DataStorage::chRed), DataStorage::ChannelType_float);
    std::vector<float> lin = channel<float>(p, DataStorage::chRed);
    EXPECT_EQ(lin[0], 0.0f);
    EXPECT_FLOAT_EQ(lin[1], 1.0f - 256.0f / 4095.0f);
    EXPECT_FLOAT_EQ(lin[2], 1.0f - 256.0f / 4095.0f);
    EXPECT_FLOAT_EQ(lin[70 * 65 + 69], 1000.0f / 4095.0f - 256.0f / 4095.0f);
    // Too few black levels for the colour channels is a damaged file.
    CameraSensor t = s;
    t.BlackLevel = {0};
    PixelPlane q = rgbPlane(8, 8, DataStorage::ChannelType_u16);
    EXPECT_THROW(t.Linearize(q, nullptr), FileFormatError);

    // White balance: held at 1, not at 0.
    std::vector<float> v(70 * 66, 0.3f);
    v[0] = 0.6f;
    v[1] = -0.1f;
    setChannel(p, DataStorage::chGreen, v);
    const float factors[4] = {1.0f, 2.0f, 1.0f, 1.0f};
    CameraSensor::SetWhiteBalance(p, factors, nullptr);
    std::vector<float> wb = channel<float>(p, DataStorage::chGreen);
    EXPECT_EQ(wb[0], 1.0f);
    EXPECT_FLOAT_EQ(wb[2], 0.6f);
    EXPECT_FLOAT_EQ(wb[1], -0.2f);

    // Tone curve: -0.2 and NaN take entry 0, 1.7 the last entry.
    std::vector<float> in(70 * 66, 0.5f);
    in[0] = -0.2f;
    in[1] = 1.7f;
    in[2] = std::nanf("");
    setChannel(p, DataStorage::chBlue, in);
    const std::vector<float> curve = {0.1f, 0.5f, 0.9f};
    CameraSensor::SetToneCurve(p, curve, nullptr);
    ASSERT_EQ(p.channelType(DataStorage::chBlue), DataStorage::ChannelType_u16);
    std::vector<unsigned short> out = channel<unsigned short>(p, DataStorage::chBlue);
    EXPECT_EQ(out[0], static_cast<unsigned short>(0.1f * 65535.0f));
    EXPECT_EQ(out[1], static_cast<unsigned short>(0.9f * 65535.0f));
    EXPECT_EQ(out[2], static_cast<unsigned short>(0.1f * 65535.0f));
    EXPECT_EQ(out[3], static_cast<unsigned short>(0.5f * 65535.0f));
}

TEST(RawDemosaic, Invariants)
{
    const QByteArray pattern = bayer(1, 0, 2, 1); // GRBG
    // Seven rows: unchanged.
    PixelPlane seven = mosaic(16, 7, pattern, [](int x, int y, int) { return 0.1 * (x + y); });
    const std::vector<float> before = channel<float>(seven, DataStorage::chRed);
    CameraSensor::DeMosaic(seven, pattern, nullptr);
    EXPECT_EQ(channel<float>(seven, DataStorage::chRed), before);

    // Uniform grey stays grey everywhere, borders included.
    PixelPlane grey = mosaic(37, 70, pattern, [](int, int, int) { return 0.4; });
    CameraSensor::DeMosaic(grey, pattern, nullptr);
    for (DataStorage::Channel id : kRGB)
        for (float v : channel<float>(grey, id))
            ASSERT_NEAR(v, 0.4f, 1e-6f);

    // A textured picture: own samples kept, nothing negative, and a smooth
    // picture comes back close to itself.
    std::mt19937 g(3);
    std::uniform_real_distribution<double> noise(0, 1);
    std::vector<double> field(140 * 133);
    for (double& v : field)
        v = noise(g);
    auto picture = [&](int x, int y, int c) { return field[std::size_t(y) * 140 + x] * (0.5 + 0.2 * c); };
    PixelPlane tex = mosaic(140, 133, pattern, picture);
    const SensorColor colour(pattern);
    CameraSensor::DeMosaic(tex, pattern, nullptr);
    std::vector<float> planes[3];
    for (int k = 0; k < 3; ++k)
        planes[k] = channel<float>(tex, kRGB[k]);
    for (int y = 0; y < 133; ++y)
        for (int x = 0; x < 140; ++x) {
            const int c = colour(unsigned(x), unsigned(y));
            ASSERT_FLOAT_EQ(planes[c][std::size_t(y) * 140 + x], float(picture(x, y, c)));
            for (int k = 0; k < 3; ++k)
                ASSERT_GE(planes[k][std::size_t(y) * 140 + x], 0.0f);
        }
    auto smooth = [](int x, int y, int c) { return 0.3 + 0.2 * std::sin(x * 0.05 + c) * std::cos(y * 0.04); };
    PixelPlane soft = mosaic(130, 150, pattern, smooth);
    CameraSensor::DeMosaic(soft, pattern, nullptr);
    for (int k = 0; k < 3; ++k) {
        const std::vector<float> v = channel<float>(soft, kRGB[k]);
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 130; ++x)
            {
                // The same-colour continuation at the border is cruder.
                const bool border = x < 2 || y < 2 || x >= 128 || y >= 148;
                ASSERT_NEAR(v[std::size_t(y) * 130 + x], smooth(x, y, k), border ? 0.03 : 0.01) << x << "," << y;
            }
    }

    // A sharp vertical edge: no zipper along it (green rows stay equal).
    auto edge = [](int x, int, int) { return x < 40 ? 0.1 : 0.9; };
    PixelPlane e = mosaic(80, 64, pattern, edge);
    CameraSensor::DeMosaic(e, pattern, nullptr);
    const std::vector<float> green = channel<float>(e, DataStorage::chGreen);
    for (int y = 8; y < 56; ++y)
        for (int x = 0; x < 80; ++x)
            ASSERT_NEAR(green[std::size_t(y) * 80 + x], green[std::size_t(y + 1) * 80 + x], 1e-5) << x << "," << y;
}

TEST(RawDemosaic, FourColours)
{
    QByteArray pattern;
    for (int r = 0; r < 4; ++r)
        pattern.append(char(0)).append(char(2)).append(char(1)).append(char(3)); // G M / C Y
    const DataStorage::Channel gcmy[4] = {DataStorage::chGreen, DataStorage::chCyan, DataStorage::chMagenta,
                                          DataStorage::chYellow};
    auto make = [&](int w, int h, const float (&value)[4]) {
        PixelPlane p(DataStorage::ChannelSet(4, DataStorage::chGreen, DataStorage::chCyan, DataStorage::chMagenta,
                                             DataStorage::chYellow),
                     DataStorage::ChannelType_float, ISize(w, h), PixelPlane::ProfilePtr());
        std::vector<float> planes[4];
        for (auto& v : planes)
            v.assign(std::size_t(w) * h, 0.0f);
        const SensorColor colour(pattern);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int c = colour(unsigned(x), unsigned(y));
                planes[c][std::size_t(y) * w + x] = value[c];
            }
        for (int k = 0; k < 4; ++k)
            setChannel(p, gcmy[k], planes[k]);
        return p;
    };
    // All four colours equal: that grey everywhere, first and last rows too.
    const float v = 0.3f;
    PixelPlane flat = make(21, 13, {v, v, v, v});
    CameraSensor::GCMYDeMosaic(flat, pattern, nullptr);
    ASSERT_TRUE(flat.hasChannel(DataStorage::chAlpha));
    for (DataStorage::Channel id : kRGB)
        for (float s : channel<float>(flat, id))
            ASSERT_NEAR(s, v, 1e-6f);
    // A neutral complementary scene (C = G + B, M = R + B, Y = R + G at
    // grey g): the fixed formulas' values.
    const float g = 0.2f;
    PixelPlane neutral = make(18, 12, {g, 2 * g, 2 * g, 2 * g});
    CameraSensor::GCMYDeMosaic(neutral, pattern, nullptr);
    const std::vector<float> r = channel<float>(neutral, DataStorage::chRed);
    const std::vector<float> gr = channel<float>(neutral, DataStorage::chGreen);
    const std::vector<float> b = channel<float>(neutral, DataStorage::chBlue);
    for (std::size_t i = 0; i < r.size(); ++i) {
        ASSERT_NEAR(r[i], 3.15234375f * g, 1e-5f) << i;
        ASSERT_NEAR(gr[i], 0.6923828125f * g, 1e-5f) << i;
        ASSERT_NEAR(b[i], (1.75f + 1.772461f) * g, 1e-5f) << i;
    }
}

TEST(RawColourTransform, PlanesOfFewerThanThreeColoursAreLeftAsTheyAre)
{
    // One or two camera colours have no 3 x n product: the conversions
    // leave the plane as it is (and read nothing past its colours; the
    // sanitizer build would see it), while three colours are converted.
    MatrixDynamic<double> identity;
    identity.MakeUnit(3, 3);
    const struct {
        const char* name;
        std::vector<DataStorage::Channel> colours;
    } cases[] = {
        {"grey", {DataStorage::chGray}},
        {"two colours", {DataStorage::chRed, DataStorage::chGreen}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<DataStorage::Channel> ids = c.colours;
        ids.push_back(DataStorage::chAlpha);
        ids.push_back(DataStorage::chEnd);
        PixelPlane plane(DataStorage::ChannelSet(ids.data()), DataStorage::ChannelType_float, ISize(70, 70),
                         PixelPlane::ProfilePtr());
        std::vector<float> v(70 * 70);
        for (std::size_t i = 0; i < v.size(); ++i)
            v[i] = float(i % 97) / 97.0f;
        for (DataStorage::Channel id : c.colours)
            setChannel(plane, id, v);
        CameraSensor::ConvertToProPhotoRGB(plane, identity, nullptr);
        CameraSensor::ConvertToRGB(plane, identity, nullptr);
        CameraSensor::Transform(plane, identity);
        EXPECT_EQ(plane.width(), 70);
        for (DataStorage::Channel id : c.colours)
            EXPECT_EQ(channel<float>(plane, id), v);
        EXPECT_FALSE(plane.hasChannel(DataStorage::chBlue));
    }
    // Three colours: converted (the ProPhoto primaries are not sRGB's).
    PixelPlane rgb = rgbPlane(8, 8, DataStorage::ChannelType_float);
    const std::vector<float> red(64, 0.5f), zero(64, 0.0f);
    setChannel(rgb, DataStorage::chRed, red);
    setChannel(rgb, DataStorage::chGreen, zero);
    setChannel(rgb, DataStorage::chBlue, zero);
    CameraSensor::ConvertFromProPhotoRGB(rgb, nullptr);
    EXPECT_NE(channel<float>(rgb, DataStorage::chRed), red);
}

// After a crop by (top, left) margins the re-based pattern answers at (x, y)
// what the sensor's own pattern answers at (x + left, y + top), in each of
// the three layouts, read through the lookup the readers use for it.
TEST(RawPattern, MovingMosaicFollowsTheCropInEveryLayout)
{
    struct Margins {
        unsigned top, left;
    };
    for (const Margins m : {Margins{1, 2}, Margins{3, 1}, Margins{2, 5}, Margins{7, 3}}) {
        for (int layout = 0; layout < 3; ++layout) {
            CameraSensor s;
            const int bytes = layout == 2 ? 36 : 16;
            QByteArray p(bytes, '\0');
            for (int i = 0; i < bytes; ++i)
                p[i] = char(i); // every cell its own value
            s.CFAPattern = p;
            s.Pattern6x6 = layout == 2;
            s.CFALayout = layout == 1 ? 2 : 1;
            s.TopMargin = m.top;
            s.LeftMargin = m.left;
            s.MovingMosaic();
            ASSERT_EQ(s.CFAPattern.size(), bytes);
            for (unsigned y = 0; y < 12; ++y)
                for (unsigned x = 0; x < 12; ++x) {
                    int got, want;
                    if (layout == 0) {
                        got = SensorColor(s.CFAPattern)(x, y);
                        want = SensorColor(p)(x + m.left, y + m.top);
                    } else if (layout == 1) {
                        got = SensorColor2(s.CFAPattern)(x, y);
                        want = SensorColor2(p)(x + m.left, y + m.top);
                    } else {
                        got = SensorColor6x6(s.CFAPattern)(x, y);
                        want = SensorColor6x6(p)(x + m.left, y + m.top);
                    }
                    ASSERT_EQ(got, want) << "layout " << layout << " margins " << m.top << "," << m.left << " at "
                                         << x << "," << y;
                }
        }
    }
}

// The exposure tone curve of a negative exposure above the lower quarter, as
// the DNG SDK's dng_function_exposure_tone evaluates it: slope s = 2^-1,
// a = 16/9 (1 - s), b = s - a/2, c = 1 - a - b, y = (a y + b) y + c. The two
// pieces meet at 0.25 (0.25 s on both sides).
TEST(RawToneCurve, NegativeExposureAboveTheLowerQuarter)
{
    CameraSensor o;
    o.WhiteLevel = 1024;
    o.ColorimetricReference = 1; // no default tone table
    o.Gamma = 1.0;
    o.Shadows = 0.0; // no black clip: the ramp is the identity
    o.BaselineExposure = -1;
    std::vector<float> curve;
    o.BuildToneCurve(curve);
    ASSERT_EQ(curve.size(), 1025u);
    const double s = 0.5, a = 16.0 / 9.0 * (1 - s), b = s - 0.5 * a, c = 1 - a - b;
    for (int i : {257, 384, 512, 768, 1000}) {
        const double y = i / 1024.0;
        EXPECT_NEAR(curve[size_t(i)], (a * y + b) * y + c, 1e-6) << i;
    }
    EXPECT_NEAR(curve[256], 0.25 * s, 1e-6);
    EXPECT_NEAR(curve[257], curve[256], 0.001); // continuous at the quarter
}
