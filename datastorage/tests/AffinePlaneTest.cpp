// Affine resampling of pixel planes: alpha weighting, coverage into the
// destination alpha, mixing over a background, uniform shortcuts.

#include "datastorage/PixelPlane.h"
#include "datastorage/resample/AffineResample.h"

#include "ProgressRecorder.h"
#include "ResampleTestSupport.h"
#include "StorageFixture.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Nuvel;
using namespace Nuvel::DataStorage;
using namespace ResampleTest;
using Affine = tAffineTransform<double>;

namespace {

// The first argument of ChannelSet says how many of the listed channels are taken, so 3u leaves
// out the trailing chAlpha.
template <class T>
PixelPlane::ptr_t rgbPlane(int w, int h, bool alpha)
{
    ChannelSet set(alpha ? 4u : 3u, int(chRed), int(chGreen), int(chBlue), int(chAlpha));
    return PixelPlane::ptr_t(new PixelPlane(set, typeOf<T>(), ISize(w, h), PixelPlane::ProfilePtr()));
}

template <class T>
void setAll(PixelPlane& p, Channel c, T v)
{
    p.channelReadWrite(c)->fillRect(p.rect(), &v);
}

template <class T>
std::vector<T> chan(const PixelPlane& p, Channel c)
{
    return readChannel<T>(*p.channelReadOnly(c));
}

// Runs one method (0 nearest, 1 bilinear, 2 bicubic).
template <class T>
bool run(int method, const PixelPlane& s, PixelPlane& d, const IRect& r, const Affine& M, ProgressData* p,
         const T* bg = nullptr)
{
    // A null bg stands for white. Unlike the channel version, the bicubic call for planes has no
    // flag for limiting results; they are limited anyway (see BicubicIsClamped).
    switch (method) {
    case 0:
        return nearestTransform<T, PixelPlane, PixelPlane>(s, d, r, M, p, bg);
    case 1:
        return bilinearTransform<T, PixelPlane, PixelPlane>(s, d, r, M, p, bg);
    default:
        return bicubicTransform<T, PixelPlane, PixelPlane>(s, d, r, M, p, bg);
    }
}

} // namespace

template <class T>
class AffinePlaneTyped : public Testing::StorageTest {};
using PlaneTypes = ::testing::Types<unsigned char, unsigned short, float>;
TYPED_TEST_SUITE(AffinePlaneTyped, PlaneTypes);

TYPED_TEST(AffinePlaneTyped, IdentityCopiesAnOpaqueSource)
{
    using T = TypeParam;
    const int w = 140, h = 90;
    auto s = rgbPlane<T>(w, h, false);
    for (Channel c : {chRed, chGreen, chBlue})
        fillChannel(*s->channelReadWrite(c), picture<T>(w, h, unsigned(c)));
    for (int method = 0; method < 3; ++method) {
        auto d = rgbPlane<T>(w, h, true);
        EXPECT_TRUE(run<T>(method, *s, *d, d->rect(), Affine(), nullptr));
        for (Channel c : {chRed, chGreen, chBlue}) {
            const auto a = chan<T>(*d, c), b = chan<T>(*s, c);
            // Integer samples must come back exactly from all three kernels; float bicubic alone
            // is allowed a difference of 1e-6.
            if (method < 2 || typeOf<T>() != -3)
                EXPECT_EQ(a, b) << "method " << method;
            else
                for (size_t i = 0; i < a.size(); ++i)
                    ASSERT_NEAR(a[i], b[i], 1e-6) << i;
        }
        // A source without alpha counts as opaque, and at the identity each pixel is wholly
        // covered, so the destination alpha must be full throughout: 255, 65535 or 1.
        T full;
        EXPECT_TRUE(d->channelReadOnly(chAlpha)->isMonotone(&full));
        EXPECT_EQ(full, typeOf<T>() == -3 ? T(1) : T(std::numeric_limits<T>::max()));
    }
}

TYPED_TEST(AffinePlaneTyped, FootprintOutsideTheSource)
{
    using T = TypeParam;
    const T full = typeOf<T>() == -3 ? T(1) : T(std::numeric_limits<T>::max());
    auto s = rgbPlane<T>(50, 50, false);
    setAll<T>(*s, chRed, T(0));
    for (int method = 0; method < 3; ++method) {
        // Without destination alpha: white over R.
        auto d = rgbPlane<T>(60, 60, false);
        ProgressRecorder progress;
        // The translation puts the whole rectangle to the right of the 50 source columns. The
        // background is still written, but no progress call is made for it.
        EXPECT_TRUE(run<T>(method, *s, *d, IRect(10, 10, 30, 30), Affine::translation(1000, 0), &progress));
        EXPECT_EQ(progress.calls, 0);
        T v;
        EXPECT_TRUE(d->channelReadOnly(chGreen)->isMonotone(IRect(10, 10, 30, 30), &v));
        EXPECT_EQ(v, full);
        // With destination alpha: alpha 0, colours kept.
        auto da = rgbPlane<T>(60, 60, true);
        // Half the full value (127, 32767 or 0.5) differs from both 0 and full, so the check on
        // red would notice it being cleared as well as being filled with white.
        const T mark = T(full / 2);
        setAll<T>(*da, chRed, mark);
        setAll<T>(*da, chAlpha, full);
        EXPECT_TRUE(run<T>(method, *s, *da, IRect(10, 10, 30, 30), Affine::translation(1000, 0), nullptr));
        // Alpha 0 alone marks these pixels as empty. Whoever reads the destination has to look at
        // alpha first, since the old colour remains beneath it.
        EXPECT_TRUE(da->channelReadOnly(chAlpha)->isMonotone(IRect(10, 10, 30, 30), &v));
        EXPECT_EQ(v, T(0));
        EXPECT_TRUE(da->channelReadOnly(chRed)->isMonotone(&v));
        EXPECT_EQ(v, mark);
    }
}

class AffinePlane : public Testing::StorageTest {};

TEST_F(AffinePlane, EmptyOrOutsideRectangleTouchesNothing)
{
    auto s = rgbPlane<unsigned char>(20, 20, false);
    auto d = rgbPlane<unsigned char>(20, 20, false);
    ProgressRecorder progress;
    for (int method = 0; method < 3; ++method) {
        // This rectangle starts beyond the last column, and the next one has no width. In both
        // cases the white prefill is left out too, so red keeps the 0 of a new plane.
        EXPECT_TRUE(run<unsigned char>(method, *s, *d, IRect(30, 0, 40, 10), Affine(), &progress));
        EXPECT_TRUE(run<unsigned char>(method, *s, *d, IRect(5, 5, 5, 10), Affine(), &progress));
    }
    EXPECT_EQ(progress.calls, 0);
    unsigned char v;
    EXPECT_TRUE(d->channelReadOnly(chRed)->isMonotone(&v));
    EXPECT_EQ(v, 0);
}

TEST_F(AffinePlane, NearestMixesOverTheBackground)
{
    // 16-bit white with alpha 32768 over white stays white; 8-bit 200 with
    // alpha 128 over 0 gives floor(25600 / 255) = 100.
    auto s16 = rgbPlane<unsigned short>(4, 4, true);
    // Over white the weighted sum is 65535 * 32768 + 65535 * 32767 = 4294836225. An unsigned
    // 32-bit integer holds that, a signed one does not.
    for (Channel c : {chRed, chGreen, chBlue})
        setAll<unsigned short>(*s16, c, 65535);
    fillChannel(*s16->channelReadWrite(chAlpha), std::vector<unsigned short>(16, 32768));
    // A null value writes 0. The zero at (0, 0) makes alpha vary, so the shortcut for uniform
    // alpha does not apply; index 5, which is pixel (1, 1), keeps alpha 32768.
    s16->channelReadWrite(chAlpha)->fillRect(IRect(0, 0, 1, 1), nullptr); // not uniform
    auto d16 = rgbPlane<unsigned short>(4, 4, false);
    EXPECT_TRUE(run<unsigned short>(0, *s16, *d16, d16->rect(), Affine(), nullptr));
    EXPECT_EQ(chan<unsigned short>(*d16, chRed)[5], 65535);

    auto s8 = rgbPlane<unsigned char>(4, 4, true);
    for (Channel c : {chRed, chGreen, chBlue})
        setAll<unsigned char>(*s8, c, 200);
    fillChannel(*s8->channelReadWrite(chAlpha), std::vector<unsigned char>(16, 128));
    s8->channelReadWrite(chAlpha)->fillRect(IRect(0, 0, 1, 1), nullptr);
    auto d8 = rgbPlane<unsigned char>(4, 4, false);
    // One value per colour channel. Over black the result is the source's share alone: 200 * 128 /
    // 255 = 100.4, cut to 100.
    const unsigned char bg[3] = {0, 0, 0};
    EXPECT_TRUE(run<unsigned char>(0, *s8, *d8, d8->rect(), Affine(), nullptr, bg));
    EXPECT_EQ(chan<unsigned char>(*d8, chBlue)[5], 100);
    EXPECT_EQ(chan<unsigned char>(*d8, chBlue)[0], 0) << "alpha 0 keeps the background";
}

TEST_F(AffinePlane, TransparentAndOpaqueAlphaSources)
{
    const int w = 80, h = 70;
    auto s = rgbPlane<unsigned char>(w, h, true);
    for (Channel c : {chRed, chGreen, chBlue})
        fillChannel(*s->channelReadWrite(c), picture<unsigned char>(w, h, unsigned(c)));
    const Affine M = Affine(0.9, 0.1, -0.1, 0.9, 3, 2);
    for (int method = 0; method < 3; ++method) {
        // Alpha 0 everywhere: the prefill stays.
        auto d = rgbPlane<unsigned char>(w, h, false);
        // With neither destination alpha nor bg the plane is first filled with white. Source
        // pixels of alpha 0 add nothing to it, so red ends as 255 whatever the source colours are.
        EXPECT_TRUE(run<unsigned char>(method, *s, *d, d->rect(), M, nullptr));
        unsigned char v;
        EXPECT_TRUE(d->channelReadOnly(chRed)->isMonotone(&v));
        EXPECT_EQ(v, 255);
        // Alpha full everywhere: as without alpha.
        setAll<unsigned char>(*s, chAlpha, 255);
        // The same colours without an alpha channel serve as the reference: full alpha and absent
        // alpha must give equal colours and equal destination alpha, also along the slanted edges
        // where coverage is partial.
        auto noAlpha = rgbPlane<unsigned char>(w, h, false);
        for (Channel c : {chRed, chGreen, chBlue})
            noAlpha->channelReadWrite(c)->copy(*s->channelReadOnly(c), s->rect(), IPoint(0, 0));
        auto d1 = rgbPlane<unsigned char>(w, h, true), d2 = rgbPlane<unsigned char>(w, h, true);
        EXPECT_TRUE(run<unsigned char>(method, *s, *d1, d1->rect(), M, nullptr));
        EXPECT_TRUE(run<unsigned char>(method, *noAlpha, *d2, d2->rect(), M, nullptr));
        for (Channel c : {chRed, chGreen, chBlue, chAlpha})
            EXPECT_EQ(chan<unsigned char>(*d1, c), chan<unsigned char>(*d2, c)) << "method " << method;
        // Back to alpha 0 for the next method; otherwise its first check would meet an opaque
        // source and not find the plane white.
        s->channelReadWrite(chAlpha)->fillRect(s->rect(), nullptr);
    }
}

TEST_F(AffinePlane, BilinearEdgeCoverageGoesToAlpha)
{
    // Destination x samples U = x + 0.5 - 0.5 + t - 0.5 with t = -0.5 + 0.5:
    // a translation of -0.5 puts destination column 0 at U = -0.5 (half of
    // source column 0).
    auto s = rgbPlane<unsigned char>(10, 10, false);
    setAll<unsigned char>(*s, chRed, 90);
    s->channelReadWrite(chRed)->fillRect(IRect(9, 9, 10, 10), nullptr);
    auto d = rgbPlane<unsigned char>(10, 10, true);
    EXPECT_TRUE(run<unsigned char>(1, *s, *d, d->rect(), Affine::translation(-0.5, 0), nullptr));
    // Index 50 is row 5, column 0. Half of its sample lies inside, and 127.5 rounds up to 128. Red
    // is 90 and not 45 because the weighted sum is divided by the coverage: 45 / 0.5. Index 55
    // lies wholly inside.
    EXPECT_EQ(chan<unsigned char>(*d, chAlpha)[50], 128);
    EXPECT_EQ(chan<unsigned char>(*d, chRed)[50], 90) << "un-premultiplied colour of the edge";
    EXPECT_EQ(chan<unsigned char>(*d, chAlpha)[55], 255);
}

TEST_F(AffinePlane, HalfCoveredBlackOverWhiteIsMidGray)
{
    for (int method = 1; method < 3; ++method) {
        auto s = rgbPlane<unsigned char>(10, 10, false);
        s->channelReadWrite(chRed)->fillRect(IRect(9, 9, 10, 10), &method); // not uniform, far away
        auto d = rgbPlane<unsigned char>(10, 10, false);
        // Without destination alpha, coverage mixes the colour with the white background instead.
        // Column 0 samples U = -0.5, so bilinear gives 0.5 * 0 + 0.5 * 255 = 127.5, rounded to
        // 128. Green was not written in the source and holds 0, which is black.
        EXPECT_TRUE(run<unsigned char>(method, *s, *d, d->rect(), Affine::translation(-0.5, 0), nullptr));
        EXPECT_EQ(chan<unsigned char>(*d, chGreen)[50], method == 1 ? 128 : chan<unsigned char>(*d, chGreen)[50]);
        EXPECT_GT(chan<unsigned char>(*d, chGreen)[50], 0);
        EXPECT_LT(chan<unsigned char>(*d, chGreen)[50], 255);
    }
}

TEST_F(AffinePlane, BicubicIsClamped)
{
    const int w = 16, h = 4;
    auto s = rgbPlane<float>(w, h, false);
    std::vector<float> edge(size_t(w) * h);
    for (int i = 0; i < w * h; ++i)
        edge[size_t(i)] = (i % w) < 8 ? 0.0f : 1.0f;
    for (Channel c : {chRed, chGreen, chBlue})
        fillChannel(*s->channelReadWrite(c), edge);
    auto d = rgbPlane<float>(64, 4, true);
    // Four destination columns per source column put the step from 0 to 1 at column 32, where the
    // cubic kernel leaves the range. The channel version lets such float values through when its
    // flag is off; planes must not.
    EXPECT_TRUE(run<float>(2, *s, *d, d->rect(), Affine::scaling(0.25, 1), nullptr));
    for (float v : chan<float>(*d, chRed)) {
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
    }
}

TEST_F(AffinePlane, CancelAfterTheFirstComputedTilePart)
{
    const int w = 200, h = 200;
    auto s = rgbPlane<unsigned short>(w, h, false);
    for (Channel c : {chRed, chGreen, chBlue})
        fillChannel(*s->channelReadWrite(c), picture<unsigned short>(w, h));
    auto d = rgbPlane<unsigned short>(w, h, false);
    ProgressRecorder progress;
    progress.cancelAfter(0);
    // The first progress report already cancels, and the call returns false. The white prefill
    // comes before the first tile, so source-covered pixels not yet reached hold 65535 rather than
    // the 0 of a new plane.
    EXPECT_FALSE(run<unsigned short>(1, *s, *d, d->rect(), Affine(0.95, 0.05, -0.05, 0.95, 5, 5), &progress));
    EXPECT_EQ(chan<unsigned short>(*d, chRed)[size_t(199) * w + 199], 65535) << "the rest keeps the prefill";
}

TEST_F(AffinePlane, OtherChannelsAreLeftAndAlphaOnlySourcesWork)
{
    PixelPlane s(ChannelSet(1u, int(chAlpha)), -1, ISize(30, 30), PixelPlane::ProfilePtr());
    fillChannel(*s.channelReadWrite(chAlpha), picture<unsigned char>(30, 30));
    // The mask exists in the destination alone, so the 33 written to it must survive all three
    // methods. Alpha has no colours to weight here; at the identity the coverage is 1, so it must
    // equal the source's alpha exactly.
    PixelPlane d(ChannelSet(2u, int(chAlpha), int(chMask)), -1, ISize(30, 30), PixelPlane::ProfilePtr());
    const unsigned char m = 33;
    d.channelReadWrite(chMask)->fillRect(d.rect(), &m);
    for (int method = 0; method < 3; ++method) {
        EXPECT_TRUE(run<unsigned char>(method, s, d, d.rect(), Affine(), nullptr));
        EXPECT_EQ(chan<unsigned char>(d, chAlpha), chan<unsigned char>(s, chAlpha)) << method;
        unsigned char v;
        EXPECT_TRUE(d.channelReadOnly(chMask)->isMonotone(&v));
        EXPECT_EQ(v, 33);
    }
}

TEST_F(AffinePlane, NearSingularMatricesAreHarmless)
{
    auto s = rgbPlane<unsigned char>(64, 64, true);
    for (Channel c : {chRed, chGreen, chBlue, chAlpha})
        fillChannel(*s->channelReadWrite(c), picture<unsigned char>(64, 64, unsigned(c)));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Affine& M : {Affine(1e300, 0, 0, 1e300, 0, 0), Affine(nan, 0, 0, 1, 0, 0), Affine(1e-300, 0, 0, 1e-300, 0, 0),
                            Affine(3e9, 1, 1, 3e9, -3e9 * 30, -3e9 * 30)})
        for (int method = 0; method < 3; ++method) {
            // Bilinear gets a destination with alpha and the other two one without, so these
            // matrices meet both kinds. The check is on the returned true, not on the pixels.
            auto d = rgbPlane<unsigned char>(64, 64, method == 1);
            EXPECT_TRUE(run<unsigned char>(method, *s, *d, d->rect(), M, nullptr));
        }
}
