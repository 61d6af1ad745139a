// The colour profile's hue/saturation maps and look table of a DNG file:
// read in both stored layouts, blended for the shot's temperature, and
// applied in linear ProPhoto RGB during the development.

#include "document/fileformat/formats/dng/DngFileStruct.h"
#include "document/fileformat/formats/tests/DngReadBack.h"
#include "document/fileformat/formats/tests/DngWriter.h"
#include "document/fileformat/formats/tests/Tools.h"
#include "document/fileformat/raw/Colour.h"

#include <QBuffer>

#include <cmath>

using namespace FormatTests;
using DngTesting::DngOptions;
using DngTesting::DngReadBack;
using DngTesting::DngWriter;

namespace {

enum : int {
    kHueSatDims = 50937,
    kHueSatData1 = 50938,
    kHueSatData2 = 50939,
    kLookDims = 50981,
    kLookData = 50982,
};

// A small linear (three samples per pixel) DNG of one flat colour.
DngOptions linearOptions()
{
    DngOptions o;
    o.width = 16;
    o.height = 8;
    o.samplesPerPixel = 3;
    o.whiteLevel = 65535;
    return o;
}

std::vector<std::uint16_t> flat(const DngOptions& o, std::uint16_t r, std::uint16_t g, std::uint16_t b)
{
    std::vector<std::uint16_t> s;
    for (int i = 0; i < o.width * o.height; ++i) {
        s.push_back(r);
        s.push_back(g);
        s.push_back(b);
    }
    return s;
}

std::vector<float> cells(int hues, int sats, int vals, float shift, float satScale, float valScale)
{
    std::vector<float> v;
    for (int i = 0; i < hues * sats * vals; ++i) {
        v.push_back(shift);
        v.push_back(satScale);
        v.push_back(valScale);
    }
    return v;
}

} // namespace

TEST(DngHueSatMap, TablesAreReadInBothLayouts)
{
    // Full layout: every cell stored; the saturation-0 cells keep their hue
    // shift and saturation scale and never scale the value.
    DngOptions o = linearOptions();
    std::vector<float> full;
    for (int h = 0; h < 6; ++h)
        for (int s = 0; s < 2; ++s) {
            full.push_back(float(h * 10 + s));
            full.push_back(1.0f + 0.1f * float(s));
            full.push_back(2.0f);
        }
    o.mainLongs[kHueSatDims] = {6, 2, 1};
    o.mainFloats[kHueSatData1] = full;
    {
        DngReadBack f(DngWriter::write(flat(o, 1000, 1000, 1000), o));
        const auto& t = f.dng->ProfileHueSatMapData1;
        ASSERT_EQ(t.size(), 12u);
        EXPECT_EQ(f.dng->ProfileHueSatMapDims[0], 6u);
        EXPECT_EQ(f.dng->ProfileHueSatMapDims[1], 2u);
        EXPECT_EQ(f.dng->ProfileHueSatMapDims[2], 1u);
        EXPECT_FLOAT_EQ(t[4].HueShift, 20.0f);
        EXPECT_FLOAT_EQ(t[4].SatScale, 1.0f);
        EXPECT_FLOAT_EQ(t[4].ValScale, 1.0f);
        EXPECT_FLOAT_EQ(t[5].HueShift, 21.0f);
        EXPECT_FLOAT_EQ(t[5].SatScale, 1.1f);
        EXPECT_FLOAT_EQ(t[5].ValScale, 2.0f);
        EXPECT_TRUE(f.dng->ProfileHueSatMapData2.empty());
    }
    // Short layout (no saturation-0 cells stored): those cells take hue
    // shift and saturation scale of their saturation-1 neighbour.
    std::vector<float> shortTable;
    for (int h = 0; h < 4; ++h)
        for (int s = 1; s < 3; ++s) {
            shortTable.push_back(float(h * 10 + s));
            shortTable.push_back(0.5f * float(s));
            shortTable.push_back(0.9f);
        }
    o.mainLongs[kHueSatDims] = {4, 3, 1};
    o.mainFloats[kHueSatData1] = shortTable;
    {
        DngReadBack f(DngWriter::write(flat(o, 1000, 1000, 1000), o));
        const auto& t = f.dng->ProfileHueSatMapData1;
        ASSERT_EQ(t.size(), 12u);
        for (int h = 0; h < 4; ++h) {
            EXPECT_FLOAT_EQ(t[std::size_t(h) * 3].HueShift, float(h * 10 + 1));
            EXPECT_FLOAT_EQ(t[std::size_t(h) * 3].SatScale, 0.5f);
            EXPECT_FLOAT_EQ(t[std::size_t(h) * 3].ValScale, 1.0f);
            EXPECT_FLOAT_EQ(t[std::size_t(h) * 3 + 2].HueShift, float(h * 10 + 2));
            EXPECT_FLOAT_EQ(t[std::size_t(h) * 3 + 2].ValScale, 0.9f);
        }
    }
}

TEST(DngHueSatMap, DamagedTablesAreLeftOut)
{
    struct Case {
        const char* what;
        std::vector<std::uint32_t> dims; // empty: no dimension tag
        std::size_t values;
    };
    const Case cases[] = {
        {"no dimensions", {}, 36},
        {"one saturation division", {6, 1, 1}, 18},
        {"value count fits neither layout", {6, 2, 1}, 33},
        {"huge divisions, few values", {100000, 100000, 1000}, 36},
        {"zero hue divisions", {0, 2, 1}, 0},
        // Divisions whose cell count wraps in 64 bits to the two cells of
        // six values (3 x 7623851 x 2459346 x 3935371 = 6 + 12 x 2^64).
        {"divisions whose product wraps", {7623851, 2459346, 3935371}, 6},
    };
    for (const Case& c : cases) {
        DngOptions o = linearOptions();
        if (!c.dims.empty()) {
            o.mainLongs[kHueSatDims] = c.dims;
            o.mainLongs[kLookDims] = c.dims;
        }
        if (c.values) {
            o.mainFloats[kHueSatData1] = std::vector<float>(c.values, 1.0f);
            o.mainFloats[kLookData] = std::vector<float>(c.values, 1.0f);
        }
        DngReadBack f(DngWriter::write(flat(o, 1000, 1000, 1000), o));
        EXPECT_TRUE(f.dng->ProfileHueSatMapData1.empty()) << c.what;
        EXPECT_TRUE(f.dng->ProfileLookTableData.empty()) << c.what;
    }
}

TEST(DngHueSatMap, MapsAreBlendedByInverseTemperature)
{
    // Map 1 (standard light A) turns hues by 10 degrees, map 2
    // (D65) by 30: a shot at 2000 K takes map 1 alone, one at 9000 K map 2
    // alone, one in between a mix weighted by inverse temperature.
    struct Case {
        double x, y;  // as-shot white
        bool swapped; // illuminants given in the other order
        int lowest, highest; // where the shot's temperature lies
    };
    const Case cases[] = {{0.5267, 0.4133, false, 1500, 2400},   {0.2866, 0.2950, false, 8000, 10000},
                          {0.3457, 0.3585, false, 4900, 5100},   {0.3457, 0.3585, true, 4900, 5100},
                          {0.4000, 0.3900, false, 3500, 4000}};
    for (const Case& c : cases) {
        DngOptions o = linearOptions();
        o.asShotNeutral.clear();
        o.colorMatrix2 = o.colorMatrix1;
        o.illuminant1 = c.swapped ? 21 : 17;
        o.illuminant2 = c.swapped ? 17 : 21;
        o.mainLongs[kHueSatDims] = {6, 2, 1};
        o.mainFloats[kHueSatData1] = cells(6, 2, 1, c.swapped ? 30.0f : 10.0f, 1, 1);
        o.mainFloats[kHueSatData2] = cells(6, 2, 1, c.swapped ? 10.0f : 30.0f, 1, 1);
        o.mainFloats[50729] = {float(c.x), float(c.y)}; // AsShotWhiteXY
        DngReadBack f(DngWriter::write(flat(o, 1000, 1000, 1000), o));
        f.dng->PreTransform();
        ASSERT_EQ(f.dng->HueSatMap.size(), 12u);
        const double t = f.dng->ColorTempAsShot; // rounded, enough here
        EXPECT_GE(t, c.lowest);
        EXPECT_LE(t, c.highest);
        const double lo = 2850.0, hi = 6500.0; // light A and D65 as the reader takes them
        double w1;
        if (t <= lo)
            w1 = 1.0;
        else if (t >= hi)
            w1 = 0.0;
        else
            w1 = (1.0 / t - 1.0 / hi) / (1.0 / lo - 1.0 / hi);
        const double expected = 10.0 * w1 + 30.0 * (1.0 - w1);
        for (const auto& e : f.dng->HueSatMap)
            EXPECT_NEAR(e.HueShift, expected, 0.01) << "white " << c.x << "," << c.y << " at " << t << " K";
    }
    // Map 2 shorter than map 1, or one illuminant unknown: map 1 alone.
    DngOptions o = linearOptions();
    o.colorMatrix2 = o.colorMatrix1;
    o.illuminant1 = 17;
    o.illuminant2 = 255;
    o.mainLongs[kHueSatDims] = {6, 2, 1};
    o.mainFloats[kHueSatData1] = cells(6, 2, 1, 10.0f, 1, 1);
    o.mainFloats[kHueSatData2] = cells(6, 2, 1, 30.0f, 1, 1);
    DngReadBack f(DngWriter::write(flat(o, 1000, 1000, 1000), o));
    f.dng->PreTransform();
    ASSERT_EQ(f.dng->HueSatMap.size(), 12u);
    EXPECT_FLOAT_EQ(f.dng->HueSatMap[3].HueShift, 10.0f);
}

namespace {

// Linear sRGB-primaries RGB to ProPhoto and back, and a hue turn in HSV,
// written out here in double as the reference of the development.
void toProPhoto(const double in[3], double out[3], bool back)
{
    const auto& pro = ColorSpace_ProPhoto::Get();
    const auto& srgb = ColorSpace_sRGB::Get();
    const MatrixDynamic<double> m =
        back ? srgb.matrixFromPCS * pro.matrixToPCS : pro.matrixFromPCS * srgb.matrixToPCS;
    for (int r = 0; r < 3; ++r)
        out[r] = m(0, r) * in[0] + m(1, r) * in[1] + m(2, r) * in[2];
}

void turnHue(double c[3], double degrees)
{
    const double mx = std::max({c[0], c[1], c[2]}), mn = std::min({c[0], c[1], c[2]});
    const double d = mx - mn;
    double h = 0;
    if (d > 0) {
        if (mx == c[0])
            h = std::fmod((c[1] - c[2]) / d + 6.0, 6.0);
        else if (mx == c[1])
            h = (c[2] - c[0]) / d + 2;
        else
            h = (c[0] - c[1]) / d + 4;
    }
    const double s = mx > 0 ? d / mx : 0, v = mx;
    h = std::fmod(h + degrees / 60.0 + 12.0, 6.0);
    const int i = int(h);
    const double f = h - i, p = v * (1 - s), q = v * (1 - f * s), t = v * (1 - (1 - f) * s);
    const double table[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
    for (int k = 0; k < 3; ++k)
        c[k] = table[i][k];
}

std::array<double, 3> pixel(const DataStorage::PixelPlane& plane, int x, int y)
{
    std::array<double, 3> out{};
    const DataStorage::Channel ids[3] = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue};
    for (int k = 0; k < 3; ++k) {
        float v = 0;
        DataStorage::getData(*plane.channelReadOnly(ids[k]), IRect(x, y, x + 1, y + 1), &v, sizeof(float));
        out[std::size_t(k)] = v;
    }
    return out;
}

DataStorage::PixelPlane cameraPlane(int w, int h, float a, float b, float c)
{
    DataStorage::PixelPlane plane(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, true),
                                  DataStorage::ChannelType_float, Detail::SizeT<int>(w, h),
                                  DataStorage::PixelPlane::ProfilePtr());
    const float v[3] = {a, b, c};
    const DataStorage::Channel ids[3] = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue};
    for (int k = 0; k < 3; ++k) {
        std::vector<float> fill(std::size_t(w) * h, v[k]);
        DataStorage::setData(*plane.channelReadWrite(ids[k]), IRect(0, 0, w, h), fill.data(),
                             unsigned(w * sizeof(float)));
    }
    return plane;
}

} // namespace

TEST(DngHueSatMap, TheDevelopmentTurnsHuesInProPhotoRgb)
{
    // The same camera colours developed without maps, with a map turning
    // every hue by 40 degrees, and with a look table turning them by 40
    // more: the developed colours are the map-less ones turned in linear
    // ProPhoto RGB by 40 and 80 degrees.
    DngOptions plain = linearOptions();
    DngOptions mapped = plain;
    mapped.mainLongs[kHueSatDims] = {90, 4, 1};
    mapped.mainFloats[kHueSatData1] = cells(90, 4, 1, 40.0f, 1, 1);
    DngOptions both = mapped;
    both.mainLongs[kLookDims] = {36, 3, 2};
    both.mainFloats[kLookData] = cells(36, 3, 2, 40.0f, 1, 1);

    const float camera[][3] = {{0.30f, 0.20f, 0.10f}, {0.05f, 0.40f, 0.20f}, {0.25f, 0.25f, 0.60f}};
    for (const auto& cam : camera) {
        std::array<double, 3> result[3];
        const DngOptions* options[3] = {&plain, &mapped, &both};
        for (int k = 0; k < 3; ++k) {
            DngReadBack f(DngWriter::write(flat(*options[k], 1000, 1000, 1000), *options[k]));
            f.dng->PreTransform();
            DataStorage::PixelPlane plane = cameraPlane(70, 66, cam[0], cam[1], cam[2]);
            f.dng->Transform(plane);
            result[k] = pixel(plane, 69, 65);
            EXPECT_EQ(pixel(plane, 3, 2), result[k]);
        }
        for (int k = 1; k < 3; ++k) {
            double pro[3], turned[3];
            toProPhoto(result[0].data(), pro, false);
            turnHue(pro, 40.0 * k);
            toProPhoto(pro, turned, true);
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(result[k][std::size_t(c)], turned[c], 2e-4) << "turn " << 40 * k << " channel " << c;
        }
    }
}

TEST(DngHueSatMap, GreyPicturesStayGrey)
{
    // A grey DNG (no colour matrix) with both tables: the picture becomes
    // RGB with the grey in all three channels. Greys have saturation 0,
    // whose cells never scale the value, so the tables leave them alone.
    DngOptions o;
    o.width = 8;
    o.height = 8;
    o.samplesPerPixel = 1;
    o.noColorMatrix = true;
    o.whiteLevel = 65535;
    o.mainLongs[kHueSatDims] = {6, 2, 1};
    o.mainFloats[kHueSatData1] = cells(6, 2, 1, 30.0f, 2, 0.5f);
    o.mainLongs[kLookDims] = {6, 3, 2};
    o.mainFloats[kLookData] = cells(6, 2, 2, 50.0f, 0.5f, 0.5f); // short layout
    std::vector<std::uint16_t> samples(64, 1000);
    DngReadBack f(DngWriter::write(samples, o));
    ASSERT_EQ(f.dng->ProfileLookTableData.size(), 36u);
    f.dng->PreTransform();
    DataStorage::PixelPlane plane(DataStorage::ChannelSet::standardChannels(DataStorage::csGray, false),
                                  DataStorage::ChannelType_float, Detail::SizeT<int>(8, 8),
                                  DataStorage::PixelPlane::ProfilePtr());
    std::vector<float> fill(64, 0.4f);
    DataStorage::setData(*plane.channelReadWrite(DataStorage::chGray), IRect(0, 0, 8, 8), fill.data(),
                         8 * sizeof(float));
    f.dng->Transform(plane);
    const auto p = pixel(plane, 5, 5);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(p[std::size_t(c)], 0.4, 1e-5);
}
