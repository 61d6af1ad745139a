// The layer combiner: its settings, mode dispatch (every mode over every
// sample type, RGB and CMYK destinations) against a double-precision
// reference, and what Apply composites and leaves alone.

#include "CombinerTestSupport.h"

#include "document/LayerCombiner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>

namespace {

using namespace CombinerTest;
using Nuvel::Document::LayerCombiner;
using Region = Nuvel::Detail::tRegion<int>;
using Mode = LayerCombiner::eMode;

// ---- settings

TEST(LayerCombinerSettings, DefaultIsNormalAtFullOpacity)
{
    LayerCombiner c;
    EXPECT_EQ(c.Mode(), LayerCombiner::Normal);
    EXPECT_EQ(c.OpacityCoeff(), 1.0f);
}

TEST(LayerCombinerSettings, OpacityIsClampedAndNaNBecomesZero)
{
    // Both ends of the range are tried at the nearest floats: the one just above 1 becomes 1,
    // while the one just below 1 is kept unrounded. NaN has its own row because it compares false
    // with both bounds, so a clamp made of comparisons alone could let it through.
    const struct {
        float given, stored;
    } cases[] = {{1.5f, 1.0f}, {-0.25f, 0.0f}, {0.3f, 0.3f}, {0.0f, 0.0f}, {1.0f, 1.0f},
                 {std::numeric_limits<float>::infinity(), 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                 // Beside each bound.
                 {std::nextafter(1.0f, 2.0f), 1.0f}, {std::nextafter(1.0f, 0.0f), std::nextafter(1.0f, 0.0f)},
                 {std::nextafter(0.0f, -1.0f), 0.0f}, {std::nextafter(0.0f, 1.0f), std::nextafter(0.0f, 1.0f)},
                 {-std::numeric_limits<float>::infinity(), 0.0f}};
    for (const auto& c : cases) {
        LayerCombiner combiner;
        combiner.SetOpacityCoeff(c.given);
        EXPECT_EQ(combiner.OpacityCoeff(), c.stored) << c.given;
    }
}

TEST(LayerCombinerSettings, AnyIdIsStoredAndEqualityComparesModeAndOpacity)
{
    LayerCombiner a, b;
    // Id 5 belongs to no mode. The setter stores it unchanged; what such an id means is decided
    // when compositing, as UnknownIdCompositesAsNormal shows.
    a.SetMode(Mode(5));
    EXPECT_EQ(a.Mode(), 5);
    EXPECT_FALSE(a.IsEqualParameters(&b));
    a.SetMode(LayerCombiner::Normal);
    EXPECT_TRUE(a.IsEqualParameters(&b));
    a.SetOpacityCoeff(0.5f);
    EXPECT_FALSE(a.IsEqualParameters(&b));
    b.SetOpacityCoeff(0.5f);
    // Asked from the other object this time, so the comparison is seen to hold in both directions.
    EXPECT_TRUE(b.IsEqualParameters(&a));
}

TEST(LayerCombinerSettings, CloneCopiesAndSwapExchangesTheSettingsOnly)
{
    LayerCombiner a;
    a.setObjectName(QStringLiteral("shadow"));
    a.SetMode(LayerCombiner::Screen);
    a.SetOpacityCoeff(0.25f);
    // The clone belongs to the caller. It starts with a reference count of 0, so the unique_ptr is
    // its one owner and deletes it at the end of the test.
    std::unique_ptr<LayerCombiner> clone(static_cast<LayerCombiner*>(a.Clone()));
    EXPECT_EQ(clone->Mode(), LayerCombiner::Screen);
    EXPECT_EQ(clone->OpacityCoeff(), 0.25f);
    EXPECT_EQ(clone->objectName(), QStringLiteral("shadow"));
    EXPECT_EQ(clone->refCount(), 0u);

    LayerCombiner b;
    b.setObjectName(QStringLiteral("other"));
    // Only mode and opacity change places. The object names stay, since they identify the object
    // and are not part of its settings.
    a.swap(b);
    EXPECT_EQ(a.Mode(), LayerCombiner::Normal);
    EXPECT_EQ(a.OpacityCoeff(), 1.0f);
    EXPECT_EQ(b.Mode(), LayerCombiner::Screen);
    EXPECT_EQ(b.OpacityCoeff(), 0.25f);
    EXPECT_EQ(a.objectName(), QStringLiteral("shadow"));
    EXPECT_EQ(b.objectName(), QStringLiteral("other"));
}

// ---- a small RGB scene: backdrop and layer of one type

struct Scene {
    // The mask is a plane of its own with one alpha channel. It has the size of the source, not of
    // the destination, which matters once the two sizes differ.
    PixelPlane dst, src, maskPlane;
    explicit Scene(int type, int w = 8, int h = 4, int srcW = 8, int srcH = 4)
        : dst(makePlane({chRed, chGreen, chBlue, chAlpha}, type, w, h)),
          src(makePlane({chRed, chGreen, chBlue, chAlpha}, type, srcW, srcH)),
          maskPlane(makePlane({chAlpha}, type, srcW, srcH))
    {
    }
    // The pointer refers to a channel of maskPlane and is valid only while the scene lives. The
    // tests fetch it in the Apply call, after the mask has been filled.
    const DataChannel* mask() const { return maskPlane.channelReadOnly(chAlpha); }
    Region all() const { return Region(IRect(0, 0, dst.width(), dst.height())); }
};

// The first argument is the number of ids that follow and has to match them.
ChannelSet rgba() { return ChannelSet(4, chRed, chGreen, chBlue, chAlpha); }

TEST(LayerCombinerApply, DefaultWithOpaqueMaskCopiesTheSourceAndMakesAlphaFull)
{
    // With mask and opacity full, as = 1 and the alpha becomes a1 + 1 - a1 = 1 whatever a1 was, so
    // 100 turns into 255 and the backdrop's share of the colour is 0.
    Scene s(ChannelType_u8);
    fillChannel(s.dst, chRed, 10);
    fillChannel(s.dst, chAlpha, 100);
    fillChannel(s.src, chRed, 200);
    fillChannel(s.maskPlane, chAlpha, 255);
    LayerCombiner().Apply(s.dst, s.all(), s.src, IPoint(0, 0), rgba(), s.mask(), false);
    for (double v : readChannel(s.dst, chRed))
        ASSERT_EQ(v, 200);
    for (double v : readChannel(s.dst, chAlpha))
        ASSERT_EQ(v, 255);
}

TEST(LayerCombinerApply, PassThroughLeavesEverythingAndNormalComesBack)
{
    Scene s(ChannelType_u8);
    fillChannel(s.dst, chRed, 10);
    fillChannel(s.dst, chAlpha, 255);
    fillChannel(s.src, chRed, 200);
    fillChannel(s.maskPlane, chAlpha, 255);
    // One combiner runs both modes in turn, so the mode has to be looked up for each Apply: a
    // routine kept from Pass Through would leave the second call without effect.
    LayerCombiner c;
    c.SetMode(LayerCombiner::PassThrough);
    c.Apply(s.dst, s.all(), s.src, IPoint(0, 0), rgba(), s.mask(), false);
    EXPECT_EQ(readChannel(s.dst, chRed)[0], 10);
    c.SetMode(LayerCombiner::Normal);
    c.Apply(s.dst, s.all(), s.src, IPoint(0, 0), rgba(), s.mask(), false);
    EXPECT_EQ(readChannel(s.dst, chRed)[0], 200);
}

TEST(LayerCombinerApply, UnknownIdCompositesAsNormal)
{
    // Two equal scenes, one per combiner. Partial alpha, mask and opacity make all three count: as
    // is 90/255 * 0.7, about 0.25, so a difference in any factor would show.
    Scene a(ChannelType_u8), b(ChannelType_u8);
    for (Scene* s : {&a, &b}) {
        fillChannel(s->dst, chGreen, 40);
        fillChannel(s->dst, chAlpha, 180);
        fillChannel(s->src, chGreen, 220);
        fillChannel(s->maskPlane, chAlpha, 90);
    }
    LayerCombiner five, normal;
    five.SetMode(Mode(5));
    five.SetOpacityCoeff(0.7f);
    normal.SetOpacityCoeff(0.7f);
    five.Apply(a.dst, a.all(), a.src, IPoint(0, 0), rgba(), a.mask(), false);
    normal.Apply(b.dst, b.all(), b.src, IPoint(0, 0), rgba(), b.mask(), false);
    EXPECT_EQ(readChannel(a.dst, chGreen), readChannel(b.dst, chGreen));
    EXPECT_EQ(readChannel(a.dst, chAlpha), readChannel(b.dst, chAlpha));
    // Guards against both combiners having done nothing, which would satisfy the two comparisons
    // above as well.
    EXPECT_NE(readChannel(a.dst, chGreen)[0], 40);
}

TEST(LayerCombinerApply, MaskLiesAtTheDestinationOriginOrAtTheOffset)
{
    // Source and mask 12 wide; destination pixel (10, 0) takes source (0, 0).
    for (bool atOffset : {false, true}) {
        // The source covers destination columns 10 to 21. With the mask at the offset, column 10
        // reads mask sample 0; with the mask at the origin, it reads sample 10.
        Scene s(ChannelType_u8, 24, 1, 12, 1);
        fillChannel(s.dst, chRed, 0);
        fillChannel(s.dst, chAlpha, 255);
        std::vector<double> red(12, 0), mask(12, 0);
        red[0] = 250;
        mask[0] = 255;  // only mask sample (0, 0) is set
        mask[10] = 0;
        writeChannel(s.src, chRed, red);
        writeChannel(s.maskPlane, chAlpha, mask);
        LayerCombiner().Apply(s.dst, s.all(), s.src, IPoint(10, 0), ChannelSet(1, chRed), s.mask(), atOffset);
        const std::vector<double> out = readChannel(s.dst, chRed);
        // With the mask at the origin, (10, 0) reads mask sample 10 (zero).
        EXPECT_EQ(out[10], atOffset ? 250 : 0) << atOffset;
        // Column 0 lies outside the source. It stays 0 even when the mask lies at the origin and
        // its set sample falls on this very pixel.
        EXPECT_EQ(out[0], 0) << atOffset;
    }
}

TEST(LayerCombinerApply, PixelsOutsideTheSourceOrTheRegionStay)
{
    Scene s(ChannelType_u8, 8, 8, 4, 4);
    fillChannel(s.dst, chBlue, 7);
    fillChannel(s.dst, chAlpha, 255);
    fillChannel(s.src, chBlue, 99);
    fillChannel(s.maskPlane, chAlpha, 255);
    // The region cuts the source's area: a 4 x 4 source at (2, 2) reaches rows 2 to 5, but the
    // region ends with row 4.
    Region region(IRect(0, 0, 8, 5)); // rows 5..7 outside
    LayerCombiner().Apply(s.dst, region, s.src, IPoint(2, 2), ChannelSet(1, chBlue), s.mask(), true);
    const std::vector<double> out = readChannel(s.dst, chBlue);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // What remains is the intersection of source and region, columns 2 to 5 and rows 2 to
            // 4, or 12 pixels.
            const bool covered = x >= 2 && x < 6 && y >= 2 && y < 5;
            EXPECT_EQ(out[y * 8 + x], covered ? 99 : 7) << x << "," << y;
        }
}

TEST(LayerCombinerApply, OnlyNamedColourChannelsBothPlanesHoldAreComposited)
{
    // The source lacks blue; both hold the mask channel (14); 13 not named.
    PixelPlane dst = makePlane({chRed, chGreen, chBlue, chAlpha, chMask}, ChannelType_u8, 4, 4);
    PixelPlane src = makePlane({chRed, chGreen, chMask}, ChannelType_u8, 4, 4);
    PixelPlane maskPlane = makePlane({chAlpha}, ChannelType_u8, 4, 4);
    for (Channel c : {chRed, chGreen, chBlue, chMask})
        fillChannel(dst, c, 5);
    fillChannel(dst, chAlpha, 128);
    for (Channel c : {chRed, chGreen, chMask})
        fillChannel(src, c, 250);
    fillChannel(maskPlane, chAlpha, 255);
    // chUser0 is named although neither plane holds it, and must simply be passed over. Green is
    // left out although both planes hold it.
    const ChannelSet named(4, chRed, chBlue, chMask, chUser0);
    LayerCombiner().Apply(dst, Region(IRect(0, 0, 4, 4)), src, IPoint(0, 0), named,
                          maskPlane.channelReadOnly(chAlpha), false);
    EXPECT_EQ(readChannel(dst, chRed)[5], 250);  // named, held by both
    EXPECT_EQ(readChannel(dst, chGreen)[5], 5);  // not named
    EXPECT_EQ(readChannel(dst, chBlue)[5], 5);   // the source lacks it
    EXPECT_EQ(readChannel(dst, chMask)[5], 5);   // never composited
    EXPECT_EQ(readChannel(dst, chAlpha)[5], 128); // 13 not named
}

TEST(LayerCombinerApply, DissolveCopiesWhereTheMaskIsSetAndIgnoresOpacity)
{
    Scene s(ChannelType_u8, 8, 1, 8, 1);
    fillChannel(s.dst, chRed, 30);
    fillChannel(s.dst, chAlpha, 64);
    fillChannel(s.src, chRed, 210);
    writeChannel(s.maskPlane, chAlpha, {0, 255, 0, 255, 255, 0, 0, 255});
    LayerCombiner c;
    c.SetMode(LayerCombiner::Dissolve);
    // An opacity that counted would give 30 + 0.3 * 180 = 84 in the set pixels; the expected 210
    // shows a plain copy.
    c.SetOpacityCoeff(0.3f);
    c.Apply(s.dst, s.all(), s.src, IPoint(0, 0), ChannelSet(2, chRed, chAlpha), s.mask(), false);
    EXPECT_EQ(readChannel(s.dst, chRed), (std::vector<double>{30, 210, 30, 210, 210, 30, 30, 210}));
    // Alpha follows the mask too: full where the mask is 255, and the old 64 where it is 0.
    EXPECT_EQ(readChannel(s.dst, chAlpha), (std::vector<double>{64, 255, 64, 255, 255, 64, 64, 255}));
}

TEST(LayerCombinerApply, DissolveOverEveryType)
{
    // Colour copied (converted) where the mask is not 0; alpha a1 + m - a1.m.
    for (int dstType : kTypes)
        for (int srcType : kTypes)
            for (int maskType : kTypes) {
                PixelPlane dst = makePlane({chGray, chAlpha}, dstType, 4, 1);
                PixelPlane src = makePlane({chGray}, srcType, 4, 1);
                PixelPlane maskPlane = makePlane({chAlpha}, maskType, 4, 1);
                fillChannel(dst, chGray, toRaw(0.2, dstType));
                fillChannel(dst, chAlpha, toRaw(0.5, dstType));
                fillChannel(src, chGray, toRaw(0.8, srcType));
                // Nothing, full, half, nothing. The half sample separates the two rules: colour is
                // copied whole for any mask above 0, while alpha grows only by the mask's share.
                writeChannel(maskPlane, chAlpha, {0, toRaw(1.0, maskType), toRaw(0.5, maskType), 0});
                LayerCombiner c;
                c.SetMode(LayerCombiner::Dissolve);
                c.SetOpacityCoeff(0.1f);
                c.Apply(dst, Region(IRect(0, 0, 4, 1)), src, IPoint(0, 0), ChannelSet(2, chGray, chAlpha),
                        maskPlane.channelReadOnly(chAlpha), false);
                // One step of the destination type covers the rounding of the stored result; float
                // gets a small fixed allowance.
                const double step = dstType == ChannelType_float ? 1e-6 : 1.0 / fullScale(dstType);
                const std::vector<double> grey = readChannel(dst, chGray), alpha = readChannel(dst, chAlpha);
                // The half as the mask really stores it: in 8 bits 0.5 becomes 128, which is
                // 0.50196, so the expected alpha is 0.5 + 0.50196 * 0.5 = 0.75098 and not 0.75.
                const double half = toRaw(0.5, maskType) / fullScale(maskType);
                const double wantGrey[4] = {0.2, 0.8, 0.8, 0.2}, wantAlpha[4] = {0.5, 1.0, 0.5 + half * 0.5, 0.5};
                for (int i = 0; i < 4; ++i) {
                    EXPECT_NEAR(grey[size_t(i)] / fullScale(dstType), wantGrey[i], step)
                        << typeName(dstType) << "/" << typeName(srcType) << "/" << typeName(maskType) << " " << i;
                    EXPECT_NEAR(alpha[size_t(i)] / fullScale(dstType), wantAlpha[i], step)
                        << typeName(dstType) << "/" << typeName(srcType) << "/" << typeName(maskType) << " " << i;
                }
            }
}

TEST(LayerCombinerApply, BrokenPreconditionsCompositeNothing)
{
    // No destination alpha; alpha of another type than the colour; no mask.
    PixelPlane noAlpha = makePlane({chRed, chGreen, chBlue}, ChannelType_u8, 4, 4);
    PixelPlane mixed = makePlane({chRed, chGreen, chBlue}, ChannelType_u8, 4, 4);
    // The colour channels have 8 bits and the alpha 16, so one routine for a single destination
    // type cannot serve both.
    mixed.addChannel(chAlpha, ChannelType_u16);
    PixelPlane src = makePlane({chRed, chGreen, chBlue, chAlpha}, ChannelType_u8, 4, 4);
    PixelPlane maskPlane = makePlane({chAlpha}, ChannelType_u8, 4, 4);
    fillChannel(src, chRed, 200);
    fillChannel(maskPlane, chAlpha, 255);
    const Region region(IRect(0, 0, 4, 4));
    // Source, mask and region are valid here, so it is the destination alone that stops the
    // compositing.
    for (PixelPlane* dst : {&noAlpha, &mixed}) {
        fillChannel(*dst, chRed, 3);
        LayerCombiner c;
        c.SetMode(LayerCombiner::Multiply);
        c.Apply(*dst, region, src, IPoint(0, 0), ChannelSet(1, chRed), maskPlane.channelReadOnly(chAlpha), false);
        EXPECT_EQ(readChannel(*dst, chRed)[0], 3);
    }
    PixelPlane dst = makePlane({chRed, chAlpha}, ChannelType_u8, 4, 4);
    fillChannel(dst, chRed, 3);
    // A null mask means that nothing is composited. It does not stand for a full mask, which would
    // have made red 200.
    LayerCombiner().Apply(dst, region, src, IPoint(0, 0), ChannelSet(2, chRed, chAlpha), nullptr, false);
    EXPECT_EQ(readChannel(dst, chRed)[0], 3);
}

// A combiner that passes its own coefficient to the routine, as an effect's
// combiner does.
class OwnCoefficientCombiner : public LayerCombiner {
public:
    // The coefficient goes straight to the routine and does not pass through SetOpacityCoeff, so
    // its clamping and its handling of NaN do not apply here.
    void applyWith(float k, PixelPlane& dst, const Region& region, const PixelPlane& src, const DataChannel* mask)
    {
        blendRoutine(dst, region, src, IPoint(0, 0), ChannelSet(2, chRed, chAlpha), mask, false, k);
    }
};

TEST(LayerCombinerApply, RoutineTakesANaNCoefficientAsZero)
{
    // With the coefficient taken as 0 the source has no weight and the backdrop must come back
    // exactly; 0.25 and 1.0 have exact float values, so no tolerance is needed. A NaN that reached
    // the arithmetic would spread into the result.
    for (Mode m : {LayerCombiner::Normal, LayerCombiner::Multiply, LayerCombiner::Divide}) {
        Scene s(ChannelType_float, 4, 1);
        fillChannel(s.dst, chRed, 0.25);
        fillChannel(s.dst, chAlpha, 1.0);
        fillChannel(s.src, chRed, 0.75);
        fillChannel(s.maskPlane, chAlpha, 1.0);
        OwnCoefficientCombiner c;
        c.SetMode(m);
        c.applyWith(std::numeric_limits<float>::quiet_NaN(), s.dst, s.all(), s.src, s.mask());
        EXPECT_EQ(readChannel(s.dst, chRed)[0], 0.25) << m;
        EXPECT_EQ(readChannel(s.dst, chAlpha)[0], 1.0) << m;
    }
}

// ---- every mode over every sample type against double precision

using BlendFunction = std::function<double(double cb, double cs)>;

// The blend functions take nominal values in 0..1, the backdrop first and the source second. The
// order matters for the modes that are not symmetric.
double multiplyB(double b, double s) { return b * s; }
double screenB(double b, double s) { return b + s - b * s; }
double hardLightB(double b, double s) { return s <= 0.5 ? multiplyB(b, 2 * s) : screenB(b, 2 * s - 1); }
double softLightB(double b, double s)
{
    // The lower half darkens: b = 0.5 and s = 0.25 give 0.5 - 0.5 * 0.25 = 0.375. At s = 0.5 the
    // factor is 0 and b comes back, as it does from the formula for the upper half.
    if (s <= 0.5)
        return b - (1 - 2 * s) * b * (1 - b);
    // The polynomial replaces the root near black, where the root's slope grows without bound.
    // Both pieces give 0.5 at b = 0.25, so the curve has no jump.
    const double d = b <= 0.25 ? ((16 * b - 12) * b + 4) * b : std::sqrt(b);
    return b + (2 * s - 1) * (d - b);
}
double burnB(double b, double s)
{
    // The order of the two tests settles the corner b = 1, s = 0: a white backdrop stays white.
    // The second test then keeps the division from meeting a zero source.
    if (b >= 1)
        return 1;
    if (s <= 0)
        return 0;
    // For b = 0.7 and s = 0.6 this is 1 - 0.3 / 0.6 = 0.5. The minimum keeps the result from going
    // below 0 when the source is darker than 1 - b.
    return 1 - std::min(1.0, (1 - b) / s);
}
double dodgeB(double b, double s)
{
    // The mirror image of the burn: a black backdrop stays black even under a white source, and
    // only then does s = 1 give 1, which also avoids dividing by 0.
    if (b <= 0)
        return 0;
    if (s >= 1)
        return 1;
    // For b = 0.3 and s = 0.4 this is 0.3 / 0.6 = 0.5. It equals 1 - burnB(0.7, 0.6), the relation
    // that lets burn and dodge stand in for each other on CMYK.
    return std::min(1.0, b / (1 - s));
}

// CMYK values count ink, so larger means darker. A mode deals with that by another function, by
// the same function on inverted values, or by the same function on the values as they are; cmyk
// and invertedOnCmyk together say which.
struct ModeCase {
    Mode mode;
    BlendFunction rgb;  // B on an RGB destination
    BlendFunction cmyk; // B on a CMYK destination (before inversion)
    bool invertedOnCmyk;
};

std::vector<ModeCase> modeCases()
{
    const BlendFunction darken = [](double b, double s) { return std::min(b, s); };
    const BlendFunction lighten = [](double b, double s) { return std::max(b, s); };
    const BlendFunction plus = [](double b, double s) { return std::min(1.0, b + s); };
    // Overlay is Hard Light with the arguments exchanged, so here the backdrop decides between
    // multiplying and screening.
    const BlendFunction overlay = [](double b, double s) { return hardLightB(s, b); };
    const BlendFunction difference = [](double b, double s) { return std::fabs(b - s); };
    const BlendFunction exclusion = [](double b, double s) { return b + s - 2 * b * s; };
    const BlendFunction subtract = [](double b, double s) { return std::max(b - s, 0.0); };
    // The comparison comes before the division, so 0 over 0 gives 1. When the quotient is formed,
    // s is larger than b and therefore not 0.
    const BlendFunction divide = [](double b, double s) { return b >= s ? 1.0 : b / s; };
    // The first six modes swap to their counterpart on CMYK, such as Multiply to Screen. Overlay,
    // Soft Light and Hard Light keep their function and do not invert; the rest keep it and
    // invert.
    return {
        {LayerCombiner::Darken, darken, lighten, false},
        {LayerCombiner::Multiply, multiplyB, screenB, false},
        {LayerCombiner::ColorBurn, burnB, dodgeB, false},
        {LayerCombiner::Lighten, lighten, darken, false},
        {LayerCombiner::Screen, screenB, multiplyB, false},
        {LayerCombiner::ColorDodge, dodgeB, burnB, false},
        {LayerCombiner::LinearDodge, plus, plus, true},
        {LayerCombiner::Overlay, overlay, overlay, false},
        {LayerCombiner::SoftLight, softLightB, softLightB, false},
        {LayerCombiner::HardLight, hardLightB, hardLightB, false},
        {LayerCombiner::Difference, difference, difference, true},
        {LayerCombiner::Exclusion, exclusion, exclusion, true},
        {LayerCombiner::Subtract, subtract, subtract, true},
        {LayerCombiner::Divide, divide, divide, true},
    };
}

// The composite colour of one sample (nominal values).
double blendReference(const BlendFunction& f, bool inverted, double x1, double a1, double x2, double as)
{
    // Backdrop and source are both turned from ink to light, and the result is turned back at the
    // end. When ao is 0, r is still the inverted x1, so the second inversion returns the backdrop
    // unchanged.
    if (inverted) {
        x1 = 1 - x1;
        x2 = 1 - x2;
    }
    const double ao = a1 + as - a1 * as;
    double r = x1;
    if (ao > 0) {
        // Three shares of the pixel: where both cover it the blended colour counts, elsewhere the
        // backdrop or the source alone. Multiply with x1 = 0.2, a1 = 1, x2 = 0.6 and as = 0.8
        // gives 0.12 * 0.8 + 0.2 * 0.2 + 0 = 0.136.
        const double co = f(x1, x2) * as * a1 + x1 * a1 * (1 - as) + x2 * as * (1 - a1);
        // The sum is weighted by coverage, so it is divided by the resulting alpha to get back a
        // colour that is not premultiplied.
        r = std::min(1.0, co / ao);
    }
    return inverted ? 1 - r : r;
}

double normalReference(double x1, double a1, double x2, double as)
{
    // The same formula with B = x2: the two source shares add up to x2 * as. Inverting the values
    // before and after would cancel out, so one reference serves RGB and CMYK.
    const double ao = a1 + as - a1 * as;
    return ao > 0 ? (x1 * a1 * (1 - as) + x2 * as) / ao : x1;
}

// Random nominal values of one channel, away from the ends, where the
// kernels decide special cases on rounded values.
std::vector<double> randomNominal(std::mt19937& rng, size_t n, double lo, double hi)
{
    std::uniform_real_distribution<double> pick(lo, hi);
    std::vector<double> v(n);
    for (double& x : v)
        x = pick(rng);
    return v;
}

std::vector<double> toRawAll(const std::vector<double>& nominal, int type)
{
    std::vector<double> raw(nominal.size());
    for (size_t i = 0; i < raw.size(); ++i)
        raw[i] = toRaw(nominal[i], type);
    return raw;
}

// Undoes the scaling of toRawAll but not its rounding: 0.5 in 8 bits becomes 128 and returns as
// 0.50196.
std::vector<double> toNominalAll(const std::vector<double>& raw, int type)
{
    std::vector<double> n(raw.size());
    for (size_t i = 0; i < n.size(); ++i)
        n[i] = raw[i] / fullScale(type);
    return n;
}

// Steps of the widest of the backdrop, source and mask types (the kernels'
// computing domain): integer domains round each product to a step.
double domainStep(int dst, int src, int mask)
{
    // The order of the tests picks the widest type: float if any of the three is float, then 16
    // bits, and 8 bits only if all three are. An 8-bit backdrop under a 16-bit source is thus
    // computed in steps of 1/65535.
    if (dst == ChannelType_float || src == ChannelType_float || mask == ChannelType_float)
        return 2e-6;
    if (dst == ChannelType_u16 || src == ChannelType_u16 || mask == ChannelType_u16)
        return 1.0 / 65535.0;
    return 1.0 / 255.0;
}

struct Planes {
    PixelPlane dst, src, maskPlane;
};

constexpr int kW = 40, kH = 3;

// One backdrop of colour space cs (RGB or CMYK, opaque or translucent), one
// layer and one mask, random; the nominal values are returned beside.
Planes makeRandomPlanes(bool cmyk, int dstType, int srcType, int maskType, bool opaqueBackdrop, std::mt19937& rng,
                        std::vector<std::vector<double>>& dstColour, std::vector<std::vector<double>>& srcColour,
                        std::vector<double>& a1, std::vector<double>& m)
{
    // Named lists, because a braced list cannot be an operand of the conditional below. The arrays
    // behind them live until the function ends.
    const std::initializer_list<Channel> rgbIds = {chRed, chGreen, chBlue, chAlpha};
    const std::initializer_list<Channel> cmykIds = {chCyan, chMagenta, chYellow, chBlack, chAlpha};
    Planes p{makePlane(cmyk ? cmykIds : rgbIds, dstType, kW, kH), makePlane(cmyk ? cmykIds : rgbIds, srcType, kW, kH),
             makePlane({chAlpha}, maskType, kW, kH)};
    const size_t n = size_t(kW) * kH;
    dstColour.clear();
    srcColour.clear();
    // The colour vectors are filled in the order of this channel set. Callers walk the same set
    // with a running index and rely on that order.
    for (Channel c : p.dst.channelSet(cfColor)) {
        std::vector<double> d = randomNominal(rng, n, 0.03, 0.97), s = randomNominal(rng, n, 0.03, 0.97);
        writeChannel(p.dst, c, toRawAll(d, dstType));
        writeChannel(p.src, c, toRawAll(s, srcType));
        // The values are read back from the planes, so the reference starts from what the combiner
        // sees and the rounding of the input does not count as an error.
        dstColour.push_back(toNominalAll(readChannel(p.dst, c), dstType));
        srcColour.push_back(toNominalAll(readChannel(p.src, c), srcType));
    }
    // A translucent backdrop has an alpha of at least 0.5, which keeps the division by ao from
    // magnifying rounding errors much.
    writeChannel(p.dst, chAlpha,
                 toRawAll(opaqueBackdrop ? std::vector<double>(n, 1.0) : randomNominal(rng, n, 0.5, 1.0), dstType));
    // The mask stays at 0.3 or above, so the source has some weight in each sample.
    writeChannel(p.maskPlane, chAlpha, toRawAll(randomNominal(rng, n, 0.3, 1.0), maskType));
    a1 = toNominalAll(readChannel(p.dst, chAlpha), dstType);
    m = toNominalAll(readChannel(p.maskPlane, chAlpha), maskType);
    return p;
}

struct TypeCombination {
    int dst, src, mask;
};

std::vector<TypeCombination> allTypeCombinations()
{
    std::vector<TypeCombination> v;
    for (int d : kTypes)
        for (int s : kTypes)
            for (int m : kTypes)
                v.push_back({d, s, m});
    return v;
}

void checkMode(Mode mode, const std::function<double(bool cmyk, double, double, double, double)>& reference,
               double extraSteps)
{
    // The fixed seed repeats the same values on each run with the same library, and adding the
    // mode gives each mode data of its own.
    std::mt19937 rng(1234 + int(mode));
    const float k = 0.8f;
    for (const TypeCombination& t : allTypeCombinations())
        for (bool cmyk : {false, true}) {
            std::vector<std::vector<double>> dc, sc;
            std::vector<double> a1, m;
            // New planes for each combination, because Apply overwrites the destination. The
            // backdrop's old values survive in dc and a1, which the reference needs afterwards.
            Planes p = makeRandomPlanes(cmyk, t.dst, t.src, t.mask, true, rng, dc, sc, a1, m);
            LayerCombiner combiner;
            combiner.SetMode(mode);
            combiner.SetOpacityCoeff(k);
            ChannelSet channels = p.dst.channelSet(cfAll);
            combiner.Apply(p.dst, Region(IRect(0, 0, kW, kH)), p.src, IPoint(0, 0), channels,
                           p.maskPlane.channelReadOnly(chAlpha), false);
            // Two parts: the steps lost while computing in the widest type, and one step for
            // storing in the destination type. With 3 extra steps, all 8-bit planes may be off by
            // 4/255, but an 8-bit destination under a 16-bit source only by 3/65535 + 1/255.
            const double tolerance = extraSteps * domainStep(t.dst, t.src, t.mask) +
                                     (t.dst == ChannelType_float ? 1e-6 : 1.0 / fullScale(t.dst));
            int index = 0;
            for (Channel c : p.dst.channelSet(cfColor)) {
                const std::vector<double> out = toNominalAll(readChannel(p.dst, c), t.dst);
                for (size_t i = 0; i < out.size(); ++i) {
                    // The float coefficient is widened instead of writing 0.8 again, so the
                    // reference uses the very value that the combiner stores.
                    const double as = m[i] * double(k);
                    const double want = reference(cmyk, dc[index][i], a1[i], sc[index][i], as);
                    // A failed ASSERT returns from checkMode only, at the first bad sample. A loop
                    // in the calling test goes on with the next mode.
                    ASSERT_NEAR(out[i], want, tolerance)
                        << "mode " << mode << (cmyk ? " CMYK " : " RGB ") << typeName(t.dst) << "/"
                        << typeName(t.src) << "/" << typeName(t.mask) << " channel " << c << " sample " << i
                        << " x1 " << dc[index][i] << " x2 " << sc[index][i] << " as " << as;
                }
                ++index;
            }
            const std::vector<double> alpha = toNominalAll(readChannel(p.dst, chAlpha), t.dst);
            for (size_t i = 0; i < alpha.size(); ++i) {
                const double as = m[i] * double(k);
                // The backdrop is opaque here, so the formula comes to 1 for any as: the blend
                // must not make an opaque pixel translucent.
                ASSERT_NEAR(alpha[i], a1[i] + as - a1[i] * as, tolerance) << "alpha of mode " << mode;
            }
        }
}

TEST(LayerCombinerModes, EverySeparableModeOverEveryTypeOnRgbAndCmyk)
{
    for (const ModeCase& mc : modeCases()) {
        // Names the mode in failures that are raised inside checkMode.
        SCOPED_TRACE(mc.mode);
        // Quotient modes round their quotient on the domain's scale.
        const bool quotient = mc.mode == LayerCombiner::ColorBurn || mc.mode == LayerCombiner::ColorDodge ||
                              mc.mode == LayerCombiner::Divide;
        checkMode(
            mc.mode,
            [&mc](bool cmyk, double x1, double a1, double x2, double as) {
                // The inversion flag applies to CMYK only, so the RGB call passes false even for
                // modes that have it set.
                return cmyk ? blendReference(mc.cmyk, mc.invertedOnCmyk, x1, a1, x2, as)
                            : blendReference(mc.rgb, false, x1, a1, x2, as);
            },
            quotient ? 4.0 : 3.0);
    }
}

TEST(LayerCombinerModes, NormalOverEveryTypeOnRgbAndCmyk)
{
    // The first parameter has no name because Normal needs no distinction between RGB and CMYK.
    checkMode(
        LayerCombiner::Normal,
        [](bool, double x1, double a1, double x2, double as) { return normalReference(x1, a1, x2, as); }, 3.0);
}

TEST(LayerCombinerModes, TranslucentBackdropFollowsTheCompositingFormula)
{
    // a1 in 0.5..1 makes ao at least 1/2: a step of the domain at most doubles.
    std::mt19937 rng(77);
    const float k = 0.6f;
    // One generator runs through all the loops, so each case draws other values, and inserting a
    // mode changes the data of the cases behind it.
    for (const ModeCase& mc : modeCases())
        for (int type : kTypes)
            for (bool cmyk : {false, true}) {
                std::vector<std::vector<double>> dc, sc;
                std::vector<double> a1, m;
                // All three planes share one type here; mixed types are left to checkMode. The
                // false asks for the translucent backdrop.
                Planes p = makeRandomPlanes(cmyk, type, type, type, false, rng, dc, sc, a1, m);
                LayerCombiner combiner;
                combiner.SetMode(mc.mode);
                combiner.SetOpacityCoeff(k);
                combiner.Apply(p.dst, Region(IRect(0, 0, kW, kH)), p.src, IPoint(0, 0), p.dst.channelSet(cfAll),
                               p.maskPlane.channelReadOnly(chAlpha), false);
                // Wider than in checkMode, since rounding errors in the sum and in ao both pass
                // through the division: ten steps, about 0.039 in 8 bits.
                const double tolerance =
                    type == ChannelType_float ? 1e-5 : 10.0 / fullScale(type);
                int index = 0;
                for (Channel c : p.dst.channelSet(cfColor)) {
                    const std::vector<double> out = toNominalAll(readChannel(p.dst, c), type);
                    for (size_t i = 0; i < out.size(); ++i) {
                        const double as = m[i] * double(k);
                        // Multiply on RGB with x1 = 0.2, a1 = 0.5, x2 = 0.6 and as = 0.3 gives
                        // (0.018 + 0.07 + 0.09) / 0.65, about 0.274. Unlike over an opaque
                        // backdrop, the share of the source alone counts here.
                        const double want = cmyk ? blendReference(mc.cmyk, mc.invertedOnCmyk, dc[index][i], a1[i],
                                                                  sc[index][i], as)
                                                 : blendReference(mc.rgb, false, dc[index][i], a1[i], sc[index][i], as);
                        ASSERT_NEAR(out[i], want, tolerance)
                            << "mode " << mc.mode << " " << typeName(type) << (cmyk ? " CMYK" : " RGB") << " sample "
                            << i;
                    }
                    ++index;
                }
            }
}

TEST(LayerCombinerModes, IncompleteCmykCountsAsCmyk)
{
    // Cyan and black only: Multiply runs Screen's kernel, Difference inverts.
    const struct {
        Mode mode;
        // The opaque backdrop and full mask leave only the blend function: 0.68 for Multiply as
        // Screen, 1 - 0.4 = 0.6 for Difference on inverted values, and 0.6 * 0.4 = 0.24 for
        // Overlay, whose arguments are exchanged. On RGB, Multiply would give 0.12.
        double want; // nominal, x1 = 0.2, x2 = 0.6, opaque
    } cases[] = {
        {LayerCombiner::Multiply, 0.2 + 0.6 - 0.2 * 0.6},
        {LayerCombiner::Difference, 1 - std::fabs(0.8 - 0.4)},
        {LayerCombiner::Overlay, hardLightB(0.6, 0.2)},
    };
    for (const auto& c : cases) {
        // Magenta and yellow are missing from both planes, and the expected values hold only if
        // cyan and black are enough to be treated as CMYK.
        PixelPlane dst = makePlane({chCyan, chBlack, chAlpha}, ChannelType_float, 2, 2);
        PixelPlane src = makePlane({chCyan, chBlack}, ChannelType_float, 2, 2);
        PixelPlane maskPlane = makePlane({chAlpha}, ChannelType_float, 2, 2);
        fillChannel(dst, chCyan, 0.2);
        fillChannel(dst, chAlpha, 1.0);
        fillChannel(src, chCyan, 0.6);
        fillChannel(maskPlane, chAlpha, 1.0);
        LayerCombiner combiner;
        combiner.SetMode(c.mode);
        combiner.Apply(dst, Region(IRect(0, 0, 2, 2)), src, IPoint(0, 0), ChannelSet(1, chCyan),
                       maskPlane.channelReadOnly(chAlpha), false);
        EXPECT_NEAR(readChannel(dst, chCyan)[3], c.want, 1e-6) << c.mode;
    }
}

TEST(LayerCombinerModes, MultiplyDarkensRgbAndLightensCmyk)
{
    for (bool cmyk : {false, true}) {
        const Channel c = cmyk ? chCyan : chRed;
        PixelPlane dst = cmyk ? makePlane({chCyan, chMagenta, chYellow, chBlack, chAlpha}, ChannelType_u8, 2, 2)
                              : makePlane({chRed, chGreen, chBlue, chAlpha}, ChannelType_u8, 2, 2);
        // Copied before any fill, so the source only takes over the channels, type and size; its
        // samples are written separately below.
        PixelPlane src = dst;
        PixelPlane maskPlane = makePlane({chAlpha}, ChannelType_u8, 2, 2);
        fillChannel(dst, c, 128);
        fillChannel(dst, chAlpha, 255);
        fillChannel(src, c, 128);
        fillChannel(maskPlane, chAlpha, 255);
        LayerCombiner combiner;
        combiner.SetMode(LayerCombiner::Multiply);
        combiner.Apply(dst, Region(IRect(0, 0, 2, 2)), src, IPoint(0, 0), ChannelSet(1, c),
                       maskPlane.channelReadOnly(chAlpha), false);
        const double out = readChannel(dst, c)[0];
        // The same input goes opposite ways: on RGB 128 * 128 / 255 rounds to 64, which is darker,
        // while on CMYK 192 means more ink and is darker on paper as well.
        if (cmyk)
            EXPECT_EQ(out, 192); // screen: 128 + 128 - 64
        else
            EXPECT_EQ(out, 64);
    }
}

} // namespace
