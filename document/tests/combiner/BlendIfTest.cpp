// The Blend If filter: the nine kernels against exact tables, the filter's
// choice of channels by colour space, its two ranges and what it leaves.

#include "CombinerTestSupport.h"

#include "document/BlendIfOps.h"
#include "document/LayerCombinerFilter.h"

#include "datastorage/DataChannel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>

namespace {

using namespace CombinerTest;
using Nuvel::Document::LayerCombinerFilter;
using Range = LayerCombinerFilter::sParam;
using Region = Nuvel::Detail::tRegion<int>;
namespace K = Nuvel::Document::Detail;

// ---- the filter through Apply on small planes

// A gray (or other) layer whose channel c holds the given raw values, one
// row, and a mask of the same type filled with maskValue.
struct BlendIfRow {
    PixelPlane layer, maskPlane;
    // The mask is a separate one-channel plane with the layer's type, since the filter leaves a
    // mask of another type alone.
    BlendIfRow(int type, std::initializer_list<Channel> ids, int width, double maskValue)
        : layer(makePlane(ids, type, width, 1)), maskPlane(makePlane({chAlpha}, type, width, 1))
    {
        fillChannel(maskPlane, chAlpha, maskValue);
    }
    DataChannel& mask() { return *maskPlane.channelReadWrite(chAlpha); }
    // The layer also stands in as the underlying plane, which has no effect while the second range
    // is the default. The mask is changed in place.
    std::vector<double> apply(const LayerCombinerFilter& f)
    {
        f.Apply(mask(), Region(IRect(0, 0, layer.width(), 1)), layer, IPoint(0, 0), layer, IPoint(0, 0));
        return readChannel(maskPlane, chAlpha);
    }
};

LayerCombinerFilter filterWith(Range thisLayer, Range underLayer = Range())
{
    LayerCombinerFilter f;
    f.thisLayer = thisLayer;
    f.underLayer = underLayer;
    return f;
}

struct GrayCase {
    const char* what;
    int type;
    // Four ends in the order minLow, minHigh, maxLow, maxHigh on the 0 to 255 scale, whatever the
    // sample type.
    Range range;
    double mask;
    std::vector<double> values; // layer samples, raw
    std::vector<double> want;   // mask samples after, raw
};

TEST(BlendIfFilter, GrayExamples)
{
    // Worked by hand: 75 on the ramp 50 to 100 gives 25 * 255 / 50 = 127 after truncation, and
    // with a mask of 200, (127 * 200 + 127) / 255 = 100. The upper ramp subtracts: 160 on 128 to
    // 192 gives 127, so 255 - 127 = 128. For 16 bits the ends are multiplied by 257, so 50 becomes
    // 12850 and 12851 weighs 65535 / 12850 = 5. Float samples outside 0 to 1 are cut.
    const GrayCase cases[] = {
        {"hard upper edge", ChannelType_u8, {0, 0, 128, 128}, 255, {127, 128, 129, 255}, {255, 255, 0, 0}},
        {"lower ramp", ChannelType_u8, {50, 100, 255, 255}, 255, {49, 50, 51, 75, 99, 100}, {0, 0, 5, 127, 249, 255}},
        {"lower ramp, mask 200", ChannelType_u8, {50, 100, 255, 255}, 200, {75}, {100}},
        {"upper ramp", ChannelType_u8, {0, 0, 128, 192}, 255, {128, 160, 191, 192, 193}, {255, 128, 4, 0, 0}},
        {"hard lower edge", ChannelType_u8, {60, 60, 255, 255}, 255, {59, 60, 61}, {0, 255, 255}},
        {"both ramps", ChannelType_u8, {10, 20, 200, 210}, 255, {15, 100, 205}, {127, 255, 128}},
        {"16-bit lower ramp", ChannelType_u16, {50, 100, 255, 255}, 65535, {12850, 12851, 19275, 25700},
         {0, 5, 32767, 65535}},
        {"16-bit upper ramp", ChannelType_u16, {0, 0, 128, 192}, 65535, {32896, 41120, 49344, 49345},
         {65535, 32768, 0, 0}},
        {"float outside 0..1", ChannelType_float, {0, 0, 200, 255}, 1.0, {1.5, -0.1, 1.0, 0.5},
         {0.0, 0.0, 0.0, 1.0}},
        {"float lower ramp", ChannelType_float, {0, 255, 255, 255}, 0.5, {0.25}, {0.125}},
    };
    for (const GrayCase& c : cases) {
        BlendIfRow row(c.type, {chGray}, int(c.values.size()), c.mask);
        writeChannel(row.layer, chGray, c.values);
        const std::vector<double> out = row.apply(filterWith(c.range));
        for (size_t i = 0; i < out.size(); ++i)
            EXPECT_NEAR(out[i], c.want[i], c.type == ChannelType_float ? 1e-6 : 0.0)
                << c.what << " value " << c.values[i];
    }
}

// The 8-bit ramps round the weighted mask to nearest: every value and mask
// against the exact quotient (255 is odd, so no product lies on a half).
// The products whose remainder is 127 or 128 sit on either side of the half
// and tell a rounding constant of 127 from one of 128.
TEST(BlendIfFilter, EightBitRampsRoundToNearestAtEveryValueAndMask)
{
    std::vector<double> values(256);
    for (int v = 0; v < 256; ++v)
        values[size_t(v)] = v;
    // Counts products next to the half, so the test cannot pass without having met them.
    int nearHalf = 0;
    for (bool rising : {true, false}) {
        // A ramp over the whole scale: r equals the value.
        const Range range = rising ? Range{0, 255, 255, 255} : Range{0, 0, 0, 255};
        for (int m = 0; m < 256; ++m) {
            BlendIfRow row(ChannelType_u8, {chGray}, 256, m);
            writeChannel(row.layer, chGray, values);
            const std::vector<double> out = row.apply(filterWith(range));
            for (int v = 0; v < 256; ++v) {
                // A value of 1 shows the two sides: with mask 127 the quotient 0.498 rounds to 0,
                // with mask 128 the quotient 0.502 rounds to 1. The falling ramp subtracts this
                // rounded number from the mask, so there 128 becomes 127.
                const long weighted = std::lround(double(v) * m / 255.0);
                const long want = rising ? weighted : m - weighted;
                if ((v * m) % 255 == 127 || (v * m) % 255 == 128)
                    ++nearHalf;
                ASSERT_EQ(double(want), out[size_t(v)]) << (rising ? "rising" : "falling") << " value " << v
                                                        << " mask " << m;
            }
        }
    }
    EXPECT_GT(nearHalf, 0);
}

// The 16-bit ramps round the same way: for masks whose products with some
// value leave a remainder of 32767 or 32768 (the two sides of the half,
// 65535 being odd), every value 0 to 65535 of a ramp over the whole scale,
// both ramps, against the exact quotient.
TEST(BlendIfFilter, SixteenBitRampsRoundToNearestOnEitherSideOfTheHalf)
{
    std::vector<double> values(65536);
    for (int v = 0; v < 65536; ++v)
        values[size_t(v)] = v;
    // Counted apart: remainder 32767 exposes a rounding constant one too large, remainder 32768
    // one too small.
    int below = 0, above = 0;
    for (bool rising : {true, false}) {
        const Range range = rising ? Range{0, 255, 255, 255} : Range{0, 0, 0, 255};
        for (int m : {1, 2, 3, 255, 257, 32767, 32768, 40001, 65534, 65535}) {
            BlendIfRow row(ChannelType_u16, {chGray}, 65536, m);
            writeChannel(row.layer, chGray, values);
            const std::vector<double> out = row.apply(filterWith(range));
            for (int64_t v = 0; v < 65536; ++v) {
                const int64_t rest = (v * m) % 65535;
                below += rest == 32767;
                above += rest == 32768;
                // Rounds without floating point: for mask 1, value 32767 leaves rest 32767 and
                // gives 0, while 32768 gives 1.
                const int64_t weighted = (v * m) / 65535 + (rest >= 32768 ? 1 : 0);
                const int64_t want = rising ? weighted : m - weighted;
                ASSERT_EQ(double(want), out[size_t(v)]) << (rising ? "rising" : "falling") << " value " << v
                                                        << " mask " << m;
            }
        }
    }
    EXPECT_GT(below, 0);
    EXPECT_GT(above, 0);
}

// Every 16-bit threshold (p * 257 for p = 1 to 254) of each of the four
// range ends, tried at the value, one below and one above.
TEST(BlendIfFilter, SixteenBitThresholdsAtTheValueAndBeside)
{
    const double m = 65535;
    // 0 and 255 are left out because t - 1 or t + 1 would leave the 16-bit range: 255 * 257 + 1 =
    // 65536.
    for (int p = 1; p < 255; ++p) {
        const int t = p * 257;
        const std::vector<double> values = {double(t - 1), double(t), double(t + 1)};
        // Expected masks for t - 1, t and t + 1. For p = 1, t is 257: the rising ramp gives 256 *
        // 65535 / 257 = 65280 at 256 and the full mask from 257 on; the falling ramp gives 65535 /
        // 65278 = 1 at 258, truncated, so the mask becomes 65534. A hard edge has equal ends and
        // so no ramp to divide by.
        const struct {
            const char* what;
            Range range;
            std::vector<double> want;
        } cases[] = {
            // hard lower edge at t: below is cut
            {"hard lower edge", {uint8_t(p), uint8_t(p), 255, 255}, {0, m, m}},
            // hard upper edge at t: above is cut
            {"hard upper edge", {0, 0, uint8_t(p), uint8_t(p)}, {m, m, 0}},
            // a rising ramp from 0 that ends at t: full from t on
            {"ramp ends", {0, uint8_t(p), 255, 255},
             {double((int64_t(t - 1) * 65535 / t * 65535 + 32767) / 65535), m, m}},
            // a falling ramp that starts at t and ends at 65535: full up to t
            {"ramp starts", {0, 0, uint8_t(p), 255},
             {m, m, m - double(((int64_t(1) * 65535) / (65535 - t) * 65535 + 32767) / 65535)}},
        };
        for (const auto& c : cases) {
            BlendIfRow row(ChannelType_u16, {chGray}, 3, m);
            writeChannel(row.layer, chGray, values);
            const std::vector<double> out = row.apply(filterWith(c.range));
            for (size_t i = 0; i < 3; ++i)
                ASSERT_EQ(out[i], c.want[i]) << c.what << " p " << p << " value " << values[i];
        }
    }
}

TEST(BlendIfFilter, FloatThresholdOf255IsExactlyOne)
{
    // Were 255 to scale to just below 1.0f, a white sample of 1.0 would lie above the upper end
    // and be cut, even by a range meant to keep the whole scale.
    K::DP_BlendIf<ChannelType_float> kernel(0, 0, 255, 255);
    EXPECT_EQ(kernel.maxHigh(), 1.0f);
    K::DP_BlendIf<ChannelType_u16> wide(50, 100, 255, 255);
    EXPECT_EQ(wide.minLow(), 12850u);
    EXPECT_EQ(wide.maxHigh(), 65535u);
}

TEST(BlendIfFilter, ReferenceValueFollowsTheColourSpace)
{
    // A range of a single value keeps the mask exactly where v equals it.
    const struct {
        // RGB compares the truncated mean: (0 + 0 + 255) / 3 = 85 is kept and (0 + 3 + 255) / 3 =
        // 86 is cut. CMYK compares black minus the mean of the other inks, held at 0 or above: 200
        // - 0 = 200 passes and 200 - 1 = 199 fails. Lab looks at L and ignores the other two, so
        // 41 is cut though both of them are 40.
        const char* what;
        std::initializer_list<Channel> ids;
        std::vector<std::vector<double>> samples; // per channel, two pixels
        uint8_t v;
        std::vector<double> want;
    } cases[] = {
        {"RGB mean truncates", {chRed, chGreen, chBlue}, {{0, 0}, {0, 3}, {255, 255}}, 85, {255, 0}},
        {"RGB near white", {chRed, chGreen, chBlue}, {{255, 255}, {255, 255}, {254, 255}}, 254, {255, 0}},
        {"CMYK black", {chCyan, chMagenta, chYellow, chBlack}, {{0, 0}, {0, 0}, {0, 3}, {200, 200}}, 200, {255, 0}},
        {"CMYK limited at 0", {chCyan, chMagenta, chYellow, chBlack}, {{255, 0}, {255, 0}, {255, 0}, {0, 1}}, 0,
         {255, 0}},
        {"Lab uses L alone", {chL, chA, chB}, {{40, 41}, {0, 40}, {0, 40}}, 40, {255, 0}},
    };
    for (const auto& c : cases) {
        BlendIfRow row(ChannelType_u8, c.ids, 2, 255);
        size_t i = 0;
        for (Channel id : c.ids)
            writeChannel(row.layer, id, c.samples[i++]);
        EXPECT_EQ(row.apply(filterWith({c.v, c.v, c.v, c.v})), c.want) << c.what;
    }
}

TEST(BlendIfFilter, IndexedAndIncompleteLayersAreNeverRestricted)
{
    // Indexed colour, RGB without blue and gray beside red yield no value to compare. Both ranges
    // would pass the single value 100 alone, yet the mask must stay at 200.
    for (std::initializer_list<Channel> ids : {std::initializer_list<Channel>{chIndexed},
                                               std::initializer_list<Channel>{chRed, chGreen},
                                               std::initializer_list<Channel>{chGray, chRed}}) {
        BlendIfRow row(ChannelType_u8, ids, 3, 200);
        EXPECT_EQ(row.apply(filterWith({100, 100, 100, 100}, {100, 100, 100, 100})),
                  (std::vector<double>{200, 200, 200}));
    }
}

TEST(BlendIfFilter, UnderlyingRangeTestsTheUnderlyingPlaneAtItsOffset)
{
    PixelPlane layer = makePlane({chGray}, ChannelType_u8, 4, 1);
    PixelPlane under = makePlane({chGray}, ChannelType_u8, 6, 1);
    PixelPlane maskPlane = makePlane({chAlpha}, ChannelType_u8, 4, 1);
    fillChannel(layer, chGray, 0); // would fail {100,...} on the layer
    // With the offset, mask samples 0 to 3 read 120, 10, 120, 10. Read without it they would be 0,
    // 0, 120, 10 and give a different mask.
    writeChannel(under, chGray, {0, 0, 120, 10, 120, 10});
    fillChannel(maskPlane, chAlpha, 255);
    LayerCombinerFilter f = filterWith(Range(), {100, 100, 255, 255});
    // Under plane placed at (-2, 0): mask sample x reads under sample x + 2.
    f.Apply(*maskPlane.channelReadWrite(chAlpha), Region(IRect(0, 0, 4, 1)), layer, IPoint(0, 0), under,
            IPoint(-2, 0));
    EXPECT_EQ(readChannel(maskPlane, chAlpha), (std::vector<double>{255, 0, 255, 0}));
}

TEST(BlendIfFilter, TwoRangesMultiplyThisLayerFirst)
{
    // this: v = 75 on {50,100} gives r = 127 -> 127; under: 160 on {128,192}
    // gives r = 127 -> 127 - (127*127 + 127) / 255 = 64.
    PixelPlane layer = makePlane({chGray}, ChannelType_u8, 1, 1);
    PixelPlane under = makePlane({chGray}, ChannelType_u8, 1, 1);
    PixelPlane maskPlane = makePlane({chAlpha}, ChannelType_u8, 1, 1);
    fillChannel(layer, chGray, 75);
    fillChannel(under, chGray, 160);
    fillChannel(maskPlane, chAlpha, 255);
    // The second range starts from the 127 left by the first. Starting from the original 255
    // instead, it would leave 128.
    filterWith({50, 100, 255, 255}, {0, 0, 128, 192})
        .Apply(*maskPlane.channelReadWrite(chAlpha), Region(IRect(0, 0, 1, 1)), layer, IPoint(0, 0), under,
               IPoint(0, 0));
    EXPECT_EQ(readChannel(maskPlane, chAlpha)[0], 64);
}

TEST(BlendIfFilter, OutsideTheRegionAndZeroPiecesStay)
{
    // 130 columns span two full tiles of 64 and a rest of two. The region 1 to 129 on row 0
    // therefore cuts through the first and last tile and crosses the zero one in between.
    PixelPlane layer = makePlane({chGray}, ChannelType_u8, 130, 2);
    PixelPlane maskPlane = makePlane({chAlpha}, ChannelType_u8, 130, 2);
    fillChannel(layer, chGray, 250); // outside {0,0,128,128}
    std::vector<double> mask(260, 90);
    for (int x = 64; x < 128; ++x)
        mask[size_t(x)] = mask[size_t(130 + x)] = 0; // the second tile column is all zero
    writeChannel(maskPlane, chAlpha, mask);
    filterWith({0, 0, 128, 128})
        .Apply(*maskPlane.channelReadWrite(chAlpha), Region(IRect(1, 0, 129, 1)), layer, IPoint(0, 0), layer,
               IPoint(0, 0));
    const std::vector<double> out = readChannel(maskPlane, chAlpha);
    EXPECT_EQ(out[0], 90);    // left of the region
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(out[100], 0);
    EXPECT_EQ(out[129], 90);  // right of it
    EXPECT_EQ(out[130 + 5], 90); // second row is outside
}

TEST(BlendIfFilter, IdentityRangesLeaveTheMaskShared)
{
    PixelPlane layer = makePlane({chGray}, ChannelType_u8, 70, 70);
    PixelPlane maskPlane = makePlane({chAlpha}, ChannelType_u8, 70, 70);
    std::mt19937 rng(5);
    std::vector<double> v(70 * 70);
    for (double& x : v)
        x = double(rng() % 256);
    writeChannel(layer, chGray, v);
    writeChannel(maskPlane, chAlpha, v);
    // This copy shares its memory with the mask, so it must be taken before Apply: the clone check
    // then fails if the filter gave the mask memory of its own, even with equal values.
    const DataChannel before(*maskPlane.channelReadOnly(chAlpha));
    LayerCombinerFilter().Apply(*maskPlane.channelReadWrite(chAlpha), Region(IRect(0, 0, 70, 70)), layer,
                                IPoint(0, 0), layer, IPoint(0, 0));
    EXPECT_TRUE(maskPlane.channelReadOnly(chAlpha)->fastIsClone(before));
}

TEST(BlendIfFilter, AMaskOfAnotherTypeThanTheLayerIsLeftAlone)
{
    PixelPlane layer = makePlane({chGray}, ChannelType_u16, 2, 1);
    PixelPlane maskPlane = makePlane({chAlpha}, ChannelType_u8, 2, 1);
    fillChannel(maskPlane, chAlpha, 77);
    // The range passes just the value 100, yet the 8-bit mask keeps 77, because a kernel works on
    // one sample type for mask and layer alike.
    filterWith({100, 100, 100, 100})
        .Apply(*maskPlane.channelReadWrite(chAlpha), Region(IRect(0, 0, 2, 1)), layer, IPoint(0, 0), layer,
               IPoint(0, 0));
    EXPECT_EQ(readChannel(maskPlane, chAlpha), (std::vector<double>{77, 77}));
}

TEST(BlendIfFilter, CopyEqualityAndSwap)
{
    LayerCombinerFilter a = filterWith({1, 2, 3, 4}, {5, 6, 7, 8});
    a.setObjectName(QStringLiteral("named"));
    // The copy takes the eight range ends but not the name, and its reference count starts at 0
    // because no handle holds it yet.
    LayerCombinerFilter copy(a);
    EXPECT_TRUE(copy.IsEqualParameters(&a));
    EXPECT_TRUE(copy.objectName().isEmpty());
    EXPECT_EQ(copy.refCount(), 0u);
    copy.underLayer.maxHigh = 9;
    EXPECT_FALSE(copy.IsEqualParameters(&a));

    LayerCombinerFilter identity;
    EXPECT_TRUE(identity.IsIdentity());
    // swap exchanges the ranges and leaves each object its own name, so a becomes the identity but
    // is still called "named".
    a.swap(identity);
    EXPECT_TRUE(a.IsIdentity());
    EXPECT_EQ(identity.thisLayer, (Range{1, 2, 3, 4}));
    EXPECT_EQ(identity.underLayer, (Range{5, 6, 7, 8}));
    EXPECT_EQ(a.objectName(), QStringLiteral("named"));
}

TEST(BlendIfFilter, CopyOnWriteKeepsTheSharedFilter)
{
    Nuvel::SharedPtr<LayerCombinerFilter, Nuvel::CloneViaCopyConstructor> first(new LayerCombinerFilter);
    auto second = first;
    // Detaches second by copy construction, so the write below lands in its own filter and first
    // keeps minLow at 0.
    second.exclusiveData();
    second.data()->thisLayer.minLow = 10;
    EXPECT_EQ(first->thisLayer.minLow, 0);
    EXPECT_NE(first.get(), second.get());
}

// ---- the nine kernels on one block against exact tables

// The weight of v for one range in integer arithmetic (64-bit), as a table
// entry: lower ramp first, rounded products, truncated ramps.
int64_t integerWeighted(int64_t v, int64_t m, const int64_t t[4], int64_t F)
{
    // F is 255 or 65535, both odd, so adding (F - 1) / 2 before dividing by F rounds to nearest
    // without ties.
    const int64_t H = (F - 1) / 2;
    // The cut comes first. With crossed ends such as {200, 100, 150, 50} a value is always below
    // 200 or above 50, so the result is 0 and the negative ramp lengths are not divided by.
    if (v < t[0] || v > t[3])
        return 0;
    // The lower ramp wins where both overlap: with {30, 200, 100, 240} a value of 150 uses (150 -
    // 30) * 255 / 170 = 180 and ignores the upper ramp. The weight is truncated before it meets
    // the mask; just the product is rounded.
    if (t[0] != t[1] && t[0] <= v && v <= t[1])
        return (((v - t[0]) * F) / (t[1] - t[0]) * m + H) / F;
    // The truncated weight is taken off the mask, so 160 on 128 to 192 leaves 255 - 127 = 128,
    // where a truncated falling weight would leave 127.
    if (t[2] != t[3] && t[2] <= v && v <= t[3])
        return m - ((((v - t[2]) * F) / (t[3] - t[2]) * m + H) / F);
    return m;
}

double floatWeighted(double v, double m, const double t[4])
{
    if (v < t[0] || v > t[3])
        return 0;
    if (t[0] != t[1] && t[0] <= v && v <= t[1])
        return (v - t[0]) / (t[1] - t[0]) * m;
    if (t[2] != t[3] && t[2] <= v && v <= t[3])
        return m - (v - t[2]) / (t[3] - t[2]) * m;
    return m;
}

template <int T>
using SampleOf = typename K::BlendIfSample<T>::Sample;

// The kernels share one base, so a test can choose by number of inputs; a count other than 1 or 3
// ends in CMYK.
template <int T>
std::unique_ptr<Nuvel::DataStorage::BaseDataProcessing> makeKernel(int inputs, const Range& r)
{
    if (inputs == 1)
        return std::make_unique<K::DP_BlendIf<T>>(r.minLow, r.minHigh, r.maxLow, r.maxHigh);
    if (inputs == 3)
        return std::make_unique<K::DP_BlendIf_RGB<T>>(r.minLow, r.minHigh, r.maxLow, r.maxHigh);
    return std::make_unique<K::DP_BlendIf_CMYK<T>>(r.minLow, r.minHigh, r.maxLow, r.maxHigh);
}

// Runs one kernel over 192 random samples and recomputes each from the tables. rng is taken by
// reference, so later calls go on with new numbers.
template <int T>
void checkKernel(int inputs, const Range& range, std::mt19937& rng)
{
    using S = SampleOf<T>;
    const double F = fullScale(T);
    const int W = 64, Hh = 3, N = W * Hh;
    const size_t count = static_cast<size_t>(N);
    std::vector<S> mask(count), out(count);
    std::vector<std::vector<S>> in(static_cast<size_t>(inputs), std::vector<S>(count));
    auto pick = [&]() -> S {
        // Float samples reach a little past 0 and 1 so that values off the scale are met; integers
        // cover the full scale, both ends included.
        if (T == ChannelType_float)
            return S(std::uniform_real_distribution<double>(-0.05, 1.05)(rng));
        return S(std::uniform_int_distribution<int>(0, int(F))(rng));
    };
    for (int i = 0; i < N; ++i) {
        mask[size_t(i)] = pick();
        // Negative float draws become 0, so the mask holds no weight below zero; draws above 1
        // stay.
        if (T == ChannelType_float && mask[size_t(i)] < S(0))
            mask[size_t(i)] = S(0);
        for (auto& channel : in)
            channel[size_t(i)] = pick();
    }
    auto kernel = makeKernel<T>(inputs, range);
    const Nuvel::DataStorage::BaseDataProcessing::Size size(W, Hh);
    if (inputs == 1)
        kernel->Do(out.data(), mask.data(), in[0].data(), size, 0);
    else if (inputs == 3)
        kernel->Do(out.data(), mask.data(), in[0].data(), in[1].data(), in[2].data(), size, 0);
    else
        kernel->Do(out.data(), mask.data(), in[0].data(), in[1].data(), in[2].data(), in[3].data(), size, 0);

    const uint8_t stored[4] = {range.minLow, range.minHigh, range.maxLow, range.maxHigh};
    for (int i = 0; i < N; ++i) {
        const size_t s = size_t(i);
        if (T == ChannelType_float) {
            double t[4];
            for (int j = 0; j < 4; ++j)
                t[j] = double(float(stored[j]) * 0.003921569f);
            double v = in[0][s];
            if (inputs == 3)
                v = (double(in[0][s]) + in[1][s] + in[2][s]) / 3.0;
            // Black less the mean of the other inks, limited to 0 to 1 as in the integer branch.
            if (inputs == 4)
                v = std::min(1.0, std::max(0.0, double(in[3][s]) - (double(in[0][s]) + in[1][s] + in[2][s]) / 3.0));
            // Values within a rounding of a threshold may fall either side.
            bool nearEdge = false;
            // At a hard edge the result jumps from 0 to the full mask, so a difference of one
            // rounding in v would look like a failure.
            for (double x : t)
                nearEdge = nearEdge || std::fabs(v - x) < 1e-6;
            if (nearEdge)
                continue;
            ASSERT_NEAR(out[s], floatWeighted(v, mask[s], t), 2e-6) << "float, inputs " << inputs << " sample " << i;
        } else {
            const int64_t Fi = int64_t(F);
            int64_t t[4];
            for (int j = 0; j < 4; ++j)
                t[j] = Fi == 255 ? stored[j] : int64_t(stored[j]) * 257;
            int64_t v = in[0][s];
            if (inputs == 3)
                v = (int64_t(in[0][s]) + in[1][s] + in[2][s]) / 3;
            // The mean is truncated before it is subtracted: inks 0, 0, 5 give 1, so black 200
            // compares as 199.
            if (inputs == 4)
                v = std::min<int64_t>(Fi, std::max<int64_t>(0, int64_t(in[3][s]) -
                                                                   (int64_t(in[0][s]) + in[1][s] + in[2][s]) / 3));
            ASSERT_EQ(int64_t(out[s]), integerWeighted(v, mask[s], t, Fi))
                << typeName(T) << ", inputs " << inputs << " sample " << i << " v " << v << " m " << mask[s];
        }
    }
}

// In order: the whole scale kept, lower ramp, upper ramp, both ramps, hard edges, two ramps over
// the whole scale where the lower one wins, crossed ends that cut every value, and overlapping
// ramps.
const Range kKernelRanges[] = {
    {0, 0, 255, 255}, {50, 100, 255, 255}, {0, 0, 128, 192}, {20, 90, 160, 230},
    {70, 70, 180, 180}, {0, 255, 0, 255}, {200, 100, 150, 50}, {30, 200, 100, 240},
};

TEST(BlendIfKernels, NineInstancesMatchTheirTables)
{
    // One seeded generator serves all 72 runs, so a failure repeats with the same standard library
    // while each run draws new samples.
    std::mt19937 rng(2024);
    for (int inputs : {1, 3, 4})
        for (const Range& r : kKernelRanges) {
            SCOPED_TRACE(testing::Message() << int(r.minLow) << "," << int(r.minHigh) << "," << int(r.maxLow) << ","
                                            << int(r.maxHigh));
            checkKernel<ChannelType_u8>(inputs, r, rng);
            checkKernel<ChannelType_u16>(inputs, r, rng);
            checkKernel<ChannelType_float>(inputs, r, rng);
        }
}

template <int T>
void checkHints()
{
    using S = SampleOf<T>;
    const S zero = S(0), some = S(fullScale(T) / 2);
    const Range r{10, 20, 200, 210};
    auto single = makeKernel<T>(1, r);
    auto rgb = makeKernel<T>(3, r);
    auto cmyk = makeKernel<T>(4, r);
    EXPECT_EQ(single->ArgumentType(0), T);
    EXPECT_EQ(cmyk->ArgumentType(5), T);
    // A pointer names the one value that fills a uniform piece, nullptr a piece with varying
    // values. Result 1 matches the index of the mask argument, which can be kept as output; -1
    // means one computed sample serves the whole piece; 0 means the piece has to be computed in
    // full. A zero mask decides first, since weighting it leaves zero whatever the channels hold.
    const struct {
        const void* mask;
        const void* channel;
        int single, rgb, cmyk;
    } cases[] = {
        {&zero, nullptr, 1, 1, 1},   // a zero mask piece stays
        {&zero, &some, 1, 1, 1},
        {&some, &some, -1, -1, -1},  // everything uniform: one sample
        {&some, nullptr, 0, 0, 0},
        {nullptr, &some, 0, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(single->MonotoneHint(c.mask, c.channel), c.single) << typeName(T);
        EXPECT_EQ(rgb->MonotoneHint(c.mask, c.channel, c.channel, c.channel), c.rgb) << typeName(T);
        EXPECT_EQ(cmyk->MonotoneHint(c.mask, c.channel, c.channel, c.channel, c.channel), c.cmyk) << typeName(T);
    }
    // One channel of several not uniform: computed.
    EXPECT_EQ(rgb->MonotoneHint(&some, &some, nullptr, &some), 0);
    EXPECT_EQ(cmyk->MonotoneHint(&some, &some, &some, &some, nullptr), 0);
}

TEST(BlendIfKernels, HintsOfTheNineInstances)
{
    checkHints<ChannelType_u8>();
    checkHints<ChannelType_u16>();
    checkHints<ChannelType_float>();
}

TEST(BlendIfKernels, FloatZeroMaskCountsAsZeroWhateverItsSign)
{
    K::DP_BlendIf<ChannelType_float> kernel(10, 20, 200, 210);
    // -0.0f equals 0 in a comparison though its bits differ, so it must count as a zero mask.
    // 1e-30f is small but not zero and has to be computed.
    const float negativeZero = -0.0f, tiny = 1e-30f;
    EXPECT_EQ(kernel.MonotoneHint(&negativeZero, nullptr), 1);
    EXPECT_EQ(kernel.MonotoneHint(&tiny, nullptr), 0);
}

} // namespace
