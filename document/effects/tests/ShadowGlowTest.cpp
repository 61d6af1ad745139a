// Drop shadow, outer glow, inner shadow and inner glow on synthetic alphas
// at pyramid levels 0 to 2, against the numbers of their rules, a slow
// reference of the whole pipeline and ImageMagick's -shadow.

#include "document/effects/DropShadow.h"
#include "document/effects/EffectSupport.h"
#include "document/effects/GaussianBlur.h"
#include "document/effects/InnerGlow.h"
#include "document/effects/InnerShadow.h"
#include "document/effects/OuterGlow.h"

#include "EffectTestSupport.h"

#include "datastorage/ChannelsDirty.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

using namespace Nuvel;
using namespace Nuvel::DataStorage;
using namespace Nuvel::Document;
using namespace Nuvel::EffectTesting;

namespace {

// Runs drop shadow, outer glow, inner shadow and inner glow on squares, discs and full planes, and
// checks pixels, bounds and dirty areas. Most tests go through renderEffect, which prepares an
// output plane, marks a rectangle dirty on all four channels and calls Apply once; tests that need
// an empty dirty record or a prefilled colour channel call Apply themselves. Expected values come
// from geometry, from slowShadowSample, which blurs in double precision and then hardens, or from
// an external shadow command. A start value in the output alpha shows which pixels were written,
// cleared or left alone.
const ChannelSet kRgbaShadow(4, int(chRed), int(chGreen), int(chBlue), int(chAlpha));

// A square of full alpha on a transparent plane, at level 0 of size
// side x side; a level halves everything.
DataChannel squareAlphaShadow(int side, const IRect& square, int type, int level = 0)
{
    const int s = 1 << level;
    // Integer division is exact only while the corners are multiples of the level's scale. The
    // callers that use higher levels pass 64, 128 and 192, which divide evenly by 4.
    const IRect r(square.left / s, square.top / s, square.right / s, square.bottom / s);
    return makeChannel(side / s, side / s, type, [&](int x, int y) { return r.contains(IPoint(x, y)) ? 1.0f : 0.0f; });
}

PixelPlane resultPlaneShadow(const DataChannel& alpha, float initialAlpha = 0.0f)
{
    PixelPlane out(kRgbaShadow, alpha.type(), alpha.size(), PixelPlane::ProfilePtr());
    if (initialAlpha != 0.0f) {
        const DataChannel filled = makeChannel(alpha.width(), alpha.height(), alpha.type(),
                                               [&](int, int) { return initialAlpha; });
        // Swaps in a filled alpha that plays the part of an earlier render, so a test can see
        // whether stale pixels get cleared.
        out.addChannel(chAlpha, filled);
    }
    return out;
}

ChannelsDirty dirtyOverShadow(const IRect& r)
{
    ChannelsDirty dirty;
    dirty.Include(kRgbaShadow, r);
    return dirty;
}

struct Render {
    PixelPlane out;
    IRect bounds;
};

// The bounds come in by value and are copied into the result, where Apply may grow them, so the
// caller's rectangle stays unchanged. A nonzero cancel sets the flag before Apply starts, which
// imitates a render that was cancelled early.
Render renderEffect(const LayerEffect& effect, const DataChannel& alpha, const IRect& dirtyRect, IRect bounds,
                    float scale, float initialAlpha = 0.0f, int cancel = 0)
{
    Render r{resultPlaneShadow(alpha, initialAlpha), bounds};
    LayerEffect::BufferMgr buffers;
    std::atomic<int> flag(cancel);
    effect.Apply(dirtyOverShadow(dirtyRect), alpha, scale, r.out, r.bounds, flag, buffers);
    return r;
}

float alphaAt(const Render& r, int x, int y) { return sampleAt(*r.out.channelReadOnly(chAlpha), x, y); }

TEST(DropShadowTest, OffsetsAndLevelScaling)
{
    // The expected offsets fit a distance that is scaled and rounded first, and then split into
    // components cut towards zero. At half scale 10 becomes 5, and 5 * 0.707 = 3.54 gives 3. At
    // quarter scale 2.5 rounds to 3, and 2.12 gives 2. Positive angles move the shadow down, since
    // y grows downwards.
    struct Case {
        int distance, angle;
        float scale;
        IPoint offset;
    } cases[] = {
        {10, 45, 1.0f, IPoint(7, 7)},   {10, 180, 1.0f, IPoint(-10, 0)}, {10, 90, 1.0f, IPoint(0, 10)},
        {10, 45, 0.5f, IPoint(3, 3)},   {10, 45, 0.25f, IPoint(2, 2)},   {400, 0, 1.0f, IPoint(400, 0)},
        {400, 0, 0.5f, IPoint(200, 0)}, {400, 0, 0.75f, IPoint(300, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << " " << c.angle << " " << c.scale);
        DropShadow::EffectParams p;
        p.distance = c.distance;
        p.angle = c.angle;
        // Rescaling changes the parameter struct in place, so Offset has to be called after it to
        // return level pixels.
        DropShadow::RescaleParameters(c.scale, p);
        EXPECT_EQ(DropShadow::Offset(p), c.offset);
    }
    // Sizes round to the nearest whole number, 2.5 to 3. A glow keeps at least 1 where a shadow
    // may drop to 0, as size 1 at quarter scale shows. Size 900 at half scale is held to 300
    // instead of 450, while 500 at full scale passes unchanged.
    struct SizeCase {
        int size;
        float scale;
        int shadow, glow;
    } sizes[] = {{5, 0.5f, 3, 3}, {1, 0.25f, 0, 1}, {300, 1.0f, 300, 300}, {500, 1.0f, 500, 500}, {500, 0.5f, 250, 250},
                 {900, 0.5f, 300, 300}};
    for (const SizeCase& c : sizes) {
        SCOPED_TRACE(testing::Message() << c.size << " @ " << c.scale);
        DropShadow::EffectParams shadow;
        shadow.size = c.size;
        DropShadow::RescaleParameters(c.scale, shadow);
        EXPECT_EQ(shadow.size, c.shadow);
        OuterGlow::EffectParams glow;
        glow.size = c.size;
        OuterGlow::RescaleParameters(c.scale, glow);
        EXPECT_EQ(glow.size, c.glow);
        // Inner glow is held to the same numbers as outer glow, including the minimum of 1.
        InnerGlow::EffectParams inner;
        inner.size = c.size;
        InnerGlow::RescaleParameters(c.scale, inner);
        EXPECT_EQ(inner.size, c.glow);
    }
}

// The tuple holds the pyramid level first and the channel type second. The value lists given at
// instantiation must keep that order.
class DropShadowLevels : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(DropShadowLevels, DefaultShadowIsTheMovedAlpha)
{
    const int level = std::get<0>(GetParam()), type = std::get<1>(GetParam());
    const IRect square(64, 64, 128, 128);
    const DataChannel alpha = squareAlphaShadow(256, square, type, level);
    const int s = 1 << level;
    const IRect r(square.left / s, square.top / s, square.right / s, square.bottom / s);
    // These are the offsets of the default distance 10 at 45 degrees for the three scales, written
    // out so that the test does not depend on Offset.
    const IPoint d = level == 0 ? IPoint(7, 7) : (level == 1 ? IPoint(3, 3) : IPoint(2, 2));
    DropShadow shadow;
    const Render result = renderEffect(shadow, alpha, alpha.rect(), r, 1.0f / s);
    // The bounds must hold both the content and its shadow. At level 0, 64..128 joined with
    // 71..135 gives 64..135 on each axis.
    EXPECT_EQ(result.bounds, r | r.translated(d));
    const DataChannel& a = *result.out.channelReadOnly(chAlpha);
    for (int y = 0; y < alpha.height(); ++y)
        for (int x = 0; x < alpha.width(); ++x) {
            const bool inside = r.translated(d).contains(IPoint(x, y));
            // The default shadow has no blur, so exact equality is right even at the edges.
            ASSERT_EQ(sampleAt(a, x, y), inside ? 1.0f : 0.0f) << x << "," << y;
        }
    // Black where the shadow is.
    EXPECT_EQ(sampleAt(*result.out.channelReadOnly(chRed), r.left + d.x, r.top + d.y), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Levels, DropShadowLevels,
                         ::testing::Combine(::testing::Values(0, 1, 2), ::testing::Values(-1, -2, -3)));

// The pipeline computed slowly: the alpha blurred by the same three boxes
// (double precision, the plane's surroundings transparent), hardened.
double slowShadowSample(const std::vector<float>& alpha, int w, int h, float sigma, int x, int y, float factor,
                        bool invert)
{
    using Nuvel::DataStorage::ns_cltBlur::TB_AlgData;
    // Radius and weights come from the blur's own helper, so a difference in the result points to
    // the filtering or the hardening, not to the choice of boxes.
    TB_AlgData d;
    Nuvel::DataStorage::ns_cltBlur::TB_AlgData2D::MakeValues(sigma, 3, d);
    // The kernel of three passes by convolution.
    std::vector<double> k(1, 1.0);
    for (int p = 0; p < 3; ++p) {
        // Every pass widens the kernel by one box, so after three passes it reaches 3 * radius to
        // either side.
        std::vector<double> next(k.size() + 2 * d.radius, 0.0);
        for (size_t i = 0; i < k.size(); ++i)
            for (int j = -d.radius; j <= d.radius; ++j)
                next[i + j + d.radius] += k[i] * (d.outerWeight + (std::abs(j) < d.radius ? d.innerWeight : 0.0f));
        k.swap(next);
    }
    const int R = int(k.size() / 2);
    double v = 0;
    for (int j = -R; j <= R; ++j)
        for (int i = -R; i <= R; ++i) {
            const int sx = x + i, sy = y + j;
            // Samples beyond the plane count as zero and the weights are not renormalised, so a
            // shape touching the border fades there.
            const double a = sx >= 0 && sy >= 0 && sx < w && sy < h ? alpha[size_t(sy) * w + sx] : 0.0;
            v += k[i + R] * k[j + R] * a;
        }
    // Hardening comes after the blur, with the same threshold of 0.01 that the choke tests use.
    // The factor is the spread or choke percentage divided by 100.
    return Document::EffectSupport::ChokeValue(float(v), factor, 0.01f, invert);
}

TEST(DropShadowTest, BlurredAndSpreadShadowMatchesSlowPipeline)
{
    // The disc gives a curved edge of full alpha and the separate bar a half-opaque one, so the
    // spread is tested on soft values as well as on full ones.
    const DataChannel alpha = makeChannel(320, 320, -3, [](int x, int y) {
        const float dx = x - 150.0f, dy = y - 140.0f;
        return dx * dx + dy * dy < 70.0f * 70.0f ? 1.0f : (x > 200 && x < 260 && y > 230 && y < 250 ? 0.5f : 0.0f);
    });
    const std::vector<float> input = readChannel(alpha, alpha.rect());
    DropShadow shadow;
    shadow.rwParams().size = 12;
    shadow.rwParams().spread = 30;
    shadow.rwParams().distance = 14;
    shadow.rwParams().angle = 120;
    const IPoint d = DropShadow::Offset(shadow.Params());
    // The bounds passed in enclose the disc and the bar; Apply grows them to take in the shadow.
    const Render result = renderEffect(shadow, alpha, alpha.rect(), IRect(75, 65, 260, 250), 1.0f);
    for (int y = 0; y < 320; y += 7)
        for (int x = 0; x < 320; x += 5) {
            // Only pixels inside the grown bounds belong to the effect's output region, so others
            // are not compared.
            if (!result.bounds.contains(IPoint(x, y)))
                continue;
            // A pixel of the shadow shows the source one offset back, hence the subtraction. Size
            // 12 gives sigma 4, and spread 30 gives factor 0.3.
            const double expected = slowShadowSample(input, 320, 320, 4.0f, x - d.x, y - d.y, 0.3f, false);
            ASSERT_NEAR(alphaAt(result, x, y), expected, 1e-4) << x << "," << y;
        }
}

TEST(DropShadowTest, AgreesWithImageMagickShadow)
{
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    // A missing tool fails the test instead of skipping it, so a machine without the reference
    // cannot pass unnoticed.
    if (convert.isEmpty())
        FAIL() << "ImageMagick's convert is missing: run scripts/install-deps.sh";
    const int w = 200, h = 160;
    const float sigma = 4.0f;
    QImage shape(w, h, QImage::Format_ARGB32);
    shape.fill(Qt::transparent);
    // Draws a hard-edged ellipse with half axes 55 and 30 around (95, 80); 3025 and 900 are their
    // squares. The loops cover just its bounding box.
    for (int y = 50; y < 110; ++y)
        for (int x = 40; x < 150; ++x)
            if ((x - 95) * (x - 95) / 3025.0 + (y - 80) * (y - 80) / 900.0 < 1.0)
                shape.setPixel(x, y, qRgba(255, 255, 255, 255));
    // The directory and both images in it are removed when this object goes out of scope, also
    // when an assertion ends the test early.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString in = dir.filePath(QStringLiteral("shape.png")), out = dir.filePath(QStringLiteral("shadow.png"));
    ASSERT_TRUE(shape.save(in));
    QProcess im;
    // The geometry argument asks for 100 percent opacity, sigma 4 and no offset. This matches
    // distance 0 and size 12 on our side.
    im.start(convert, {in, QStringLiteral("-background"), QStringLiteral("black"), QStringLiteral("-shadow"),
                       QStringLiteral("100x4+0+0"), QStringLiteral("+repage"), out});
    ASSERT_TRUE(im.waitForFinished(60000));
    ASSERT_EQ(im.exitCode(), 0) << im.readAllStandardError().constData();
    const QImage theirs = QImage(out).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(theirs.isNull());
    // ImageMagick pads its result equally on every side.
    const int padX = (theirs.width() - w) / 2, padY = (theirs.height() - h) / 2;
    // The padding is added to every x below, and a negative value would read outside the reference
    // image.
    ASSERT_GE(padX, 0);

    const DataChannel alpha = makeChannel(w, h, -1, [&](int x, int y) { return qAlpha(shape.pixel(x, y)) / 255.0f; });
    DropShadow shadow;
    shadow.rwParams().distance = 0;
    shadow.rwParams().size = int(3 * sigma);
    const Render result = renderEffect(shadow, alpha, alpha.rect(), IRect(40, 50, 150, 110), 1.0f);
    int worst = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Both results are compared on the 0 to 255 scale, and only the largest difference is
            // kept, so the limit applies to the worst pixel.
            const int ours = int(std::lround(alphaAt(result, x, y) * 255));
            const int ref = qAlpha(theirs.pixel(x + padX, y + padY));
            worst = std::max(worst, std::abs(ours - ref));
        }
    // A three-box approximation against ImageMagick's sampled Gaussian: a
    // few percent of full scale at the edges of the shape.
    EXPECT_LE(worst, 8);
}

TEST(DropShadowTest, SpreadHardensAboveThreshold)
{
    for (float v : {0.0f, 0.005f, 0.01f, 0.02f, 0.3f, 1.0f}) {
        SCOPED_TRACE(v);
        // Factor 1 turns everything above the threshold into full alpha. The comparison is strict,
        // so 0.01 itself and smaller values pass unchanged, which keeps faint residue from
        // becoming solid.
        EXPECT_EQ(EffectSupport::ChokeValue(v, 1.0f, 0.01f, false), v > 0.01f ? 1.0f : v);
        const float half = EffectSupport::ChokeValue(v, 0.5f, 0.01f, false);
        // Factor 0.5 doubles the distance from the threshold and stops at 1. For example, 0.3
        // becomes 0.29 * 2 + 0.01 = 0.59.
        EXPECT_NEAR(half, v > 0.01f ? std::min(1.0f, (v - 0.01f) * 2 + 0.01f) : v, 1e-6);
        // With factor 0 there is no hardening, which leaves the plain inversion.
        const float inner = EffectSupport::ChokeValue(v, 0.0f, 0.01f, true);
        EXPECT_NEAR(inner, 1.0f - v, 1e-6);
    }
    // Inversion happens before hardening: 0 becomes 1 and is clamped there, while 1 becomes 0,
    // falls below the threshold and stays 0.
    EXPECT_EQ(EffectSupport::ChokeValue(0.0f, 0.3f, 0.01f, true), 1.0f);
    EXPECT_EQ(EffectSupport::ChokeValue(1.0f, 0.3f, 0.01f, true), 0.0f);
}

TEST(DropShadowTest, UniformTilesChokeLikeSamples)
{
    DataChannel whole = makeChannel(128, 64, -3, [](int, int) { return 0.4f; });
    // Copied before the first choke, so both channels start from 0.4 and each is hardened exactly
    // once.
    DataChannel halves(whole);
    // This region covers whole tiles, so a uniform tile can be hardened as a single value and must
    // still be uniform afterwards. The result, 0.39 / 0.4 + 0.01 = 0.985, stays below 1, so
    // clamping cannot hide a difference between the two ways.
    EffectSupport::Choke(whole, EffectSupport::Region(IRect(0, 0, 128, 64)), 0.6f, 0.01f, false);
    EXPECT_TRUE(whole.isTileMonotone(0));
    // The split at x = 40 cuts through the first 64-pixel tile, so neither part covers that tile
    // completely.
    EffectSupport::Region parts(IRect(0, 0, 40, 64));
    parts.Include(IRect(40, 0, 128, 64));
    EffectSupport::Choke(halves, parts, 0.6f, 0.01f, false);
    EXPECT_EQ(readChannel(whole, whole.rect()), readChannel(halves, halves.rect()));
}

TEST(DropShadowTest, WholeExtentDirtyClearsStaleShadow)
{
    const DataChannel alpha = squareAlphaShadow(128, IRect(32, 32, 64, 64), -1);
    // An earlier render left alpha everywhere.
    DropShadow shadow;
    shadow.rwParams().distance = 0;
    // The output starts at 0.5 everywhere. Outside the square that value is stale and must become
    // 0; inside it must become 1.
    const Render result = renderEffect(shadow, alpha, alpha.rect(), IRect(32, 32, 64, 64), 1.0f, 0.5f);
    EXPECT_EQ(alphaAt(result, 100, 100), 0.0f);
    EXPECT_EQ(alphaAt(result, 40, 40), 1.0f);

    // A partial dirty area clears only where the moved shadow no longer lies.
    const Render partial = renderEffect(shadow, alpha, IRect(0, 0, 70, 70), IRect(32, 32, 64, 64), 1.0f, 0.5f);
    EXPECT_EQ(alphaAt(partial, 10, 10), 0.0f);
    // The point lies outside the dirty area and keeps its old alpha. The tolerance absorbs the
    // rounding of 0.5 in this channel type.
    EXPECT_NEAR(alphaAt(partial, 100, 100), 0.5f, 0.003f);
}

TEST(DropShadowTest, EmptyDirtyOnlyGrowsBoundsAndCancelWritesNothing)
{
    const DataChannel alpha = squareAlphaShadow(128, IRect(32, 32, 64, 64), -1);
    DropShadow shadow;
    Render r{resultPlaneShadow(alpha, 0.5f), IRect(32, 32, 64, 64)};
    LayerEffect::BufferMgr buffers;
    std::atomic<int> cancel(0);
    shadow.Apply(ChannelsDirty(), alpha, 1.0f, r.out, r.bounds, cancel, buffers);
    // Even with nothing to paint, the bounds are extended by the default offset of 7, from 64 to
    // 71, so they stay correct for the layer.
    EXPECT_EQ(r.bounds, IRect(32, 32, 71, 71));
    EXPECT_NEAR(alphaAt(r, 40, 40), 0.5f, 0.003f);

    // The list mixes one effect on the stack with three on the heap, which is why the loop deletes
    // all but the first.
    for (const LayerEffect* effect : std::initializer_list<const LayerEffect*>{
             &shadow, new OuterGlow, new InnerShadow, new InnerGlow}) {
        SCOPED_TRACE(effect->GetLayerEffectType());
        const Render cancelled = renderEffect(*effect, alpha, alpha.rect(), IRect(32, 32, 64, 64), 1.0f, 0.5f, 1);
        const std::vector<float> a = readChannel(*cancelled.out.channelReadOnly(chAlpha), alpha.rect());
        for (float v : a)
            ASSERT_NEAR(v, 0.5f, 0.003f);
        if (effect != &shadow)
            delete effect;
    }
}

TEST(DropShadowTest, EqualityCopiesAndSwap)
{
    DropShadow a, b;
    EXPECT_TRUE(a.IsEqualParameters(&b));
    // Differs from the default only in its opacity, so equality has to include the colour's alpha.
    b.rwParams().color = ColorExchange(QColor(0, 0, 0, 128)); // black, half opaque
    EXPECT_FALSE(a.IsEqualParameters(&b));
    OuterGlow glow;
    EXPECT_FALSE(a.IsEqualParameters(&glow));

    a.rwParams().distance = 33;
    a.SetDisabled(true);
    std::unique_ptr<DropShadow> copy(static_cast<DropShadow*>(a.Clone()));
    EXPECT_TRUE(copy->IsEqualParameters(&a));
    EXPECT_TRUE(copy->IsDisabled());
    // A clone owns a combiner of its own; sharing one would let a change to the copy show up in
    // the original.
    EXPECT_NE(copy->ResultCombiner().get(), a.ResultCombiner().get());
    // Remembers the address before the swap, to prove that the combiner object itself changes
    // hands and is not rebuilt.
    const LayerCombiner* combinerOfB = b.ResultCombiner().get();
    a.swap(b);
    EXPECT_EQ(a.ResultCombiner().get(), combinerOfB);
    EXPECT_EQ(b.Params().distance, 33);
    EXPECT_TRUE(b.IsDisabled());
    EXPECT_EQ(a.Priority(), LayerEffect::eUnder);
    EXPECT_EQ(a.Name(), QStringLiteral("Drop Shadow"));
}

TEST(DropShadowTest, ReachOfDirtyAndSource)
{
    DropShadow shadow;
    shadow.rwParams().size = 6;
    ChannelsDirty dirty = dirtyOverShadow(IRect(10, 10, 20, 20));
    shadow.EvalLayerDirty(IRect(0, 0, 100, 30), kRgbaShadow, dirty);
    // Moved by 7 and grown by 6, the dirty area covers 11..33. Joined with the original 10..20
    // this is 10..33, and the layer rectangle cuts the bottom at 30.
    EXPECT_EQ(dirty.TotalDirty().BoundsBox(), IRect(10, 10, 33, 30));

    IRect needed;
    shadow.ExpandSourceBounds(IRect(0, 0, 100, 100), IRect(50, 50, 60, 60), 1.0f, needed);
    // The source lies one offset back from the target: 50..60 becomes 43..53, then grows by 6 to
    // 37..59.
    EXPECT_EQ(needed, IRect(37, 37, 59, 59));
    // The rectangle is extended, not replaced, so needs from several effects can be collected in
    // it. At half scale the effect needs 44..60, which joined with 0..5 gives 0..60.
    needed = IRect(0, 0, 5, 5);
    shadow.ExpandSourceBounds(IRect(0, 0, 100, 100), IRect(50, 50, 60, 60), 0.5f, needed);
    EXPECT_EQ(needed, IRect(0, 0, 60, 60)); // size 3 and (3, 3) at half scale
}

TEST(OuterGlowTest, HaloAroundTheShapeAndBounds)
{
    OuterGlow glow;
    EXPECT_EQ(glow.Params().spread, 50);
    EXPECT_EQ(glow.Params().size, 10);
    // Empty bounds grow into the plane's corner.
    const DataChannel empty(ISize(64, 64), -1);
    Render r{resultPlaneShadow(empty), IRect()};
    LayerEffect::BufferMgr buffers;
    std::atomic<int> cancel(0);
    glow.Apply(ChannelsDirty(), empty, 1.0f, r.out, r.bounds, cancel, buffers);
    // Growing the empty rectangle at the origin by 10 gives -10..10, and the plane's border cuts
    // that to 0..10.
    EXPECT_EQ(r.bounds, IRect(0, 0, 10, 10));

    // Full spread makes every blurred value above the threshold solid, so the halo can be compared
    // exactly.
    glow.rwParams().spread = 100;
    for (int level : {0, 1, 2}) {
        SCOPED_TRACE(level);
        const DataChannel alpha = squareAlphaShadow(256, IRect(64, 64, 192, 192), -1, level);
        const int s = 1 << level;
        const IRect sq(64 / s, 64 / s, 192 / s, 192 / s);
        // The default size 10 becomes 5 at half scale and 2.5, rounded to 3, at quarter scale.
        const int size = level == 0 ? 10 : (level == 1 ? 5 : 3);
        const Render out = renderEffect(glow, alpha, alpha.rect(), sq, 1.0f / s);
        EXPECT_EQ(out.bounds, sq.adjusted(-size, -size, size, size));
        EXPECT_EQ(alphaAt(out, sq.left - size / 2, sq.top + sq.height() / 2), 1.0f); // hard halo
        EXPECT_EQ(alphaAt(out, sq.left + 5, sq.top + 5), 1.0f);
        EXPECT_EQ(alphaAt(out, sq.left - size - 1, sq.top + sq.height() / 2), 0.0f);
        // Red.
        EXPECT_EQ(sampleAt(*out.out.channelReadOnly(chRed), sq.left - 1, sq.top + 4), 1.0f);
    }
    OuterGlow other;
    // Changes one parameter alone, so the comparison fails unless it looks at the range.
    other.rwParams().range = 30;
    EXPECT_FALSE(OuterGlow().IsEqualParameters(&other));
}

TEST(InnerShadowTest, InvertedMovedMaskInsideTheShape)
{
    for (int level : {0, 1, 2}) {
        SCOPED_TRACE(level);
        const int s = 1 << level;
        const DataChannel alpha = squareAlphaShadow(256, IRect(64, 64, 192, 192), -3, level);
        const IRect sq(64 / s, 64 / s, 192 / s, 192 / s);
        const IPoint d = level == 0 ? IPoint(7, 7) : (level == 1 ? IPoint(3, 3) : IPoint(2, 2));
        InnerShadow shadow;
        const Render out = renderEffect(shadow, alpha, alpha.rect(), sq, 1.0f / s);
        EXPECT_EQ(out.bounds, sq);
        // Inside: 1 - alpha moved by d.
        for (int y = sq.top; y < sq.bottom; ++y)
            for (int x = sq.left; x < sq.right; ++x) {
                // The offset is positive on both axes, so only the top and left edges are shaded.
                // At level 0, x = 70 reads source column 63, outside the square, and is shaded; x
                // = 71 reads 64 and is not.
                const bool shaded = x - d.x < sq.left || y - d.y < sq.top;
                ASSERT_EQ(alphaAt(out, x, y), shaded ? 1.0f : 0.0f) << x << "," << y;
            }
    }
    // A plane filled with opacity is shaded along its top and left edges.
    const DataChannel full = makeChannel(128, 128, -1, [](int, int) { return 1.0f; });
    InnerShadow shadow;
    const Render out = renderEffect(shadow, full, full.rect(), full.rect(), 1.0f);
    // Column 3 looks back to -4 and row 6 to -1. Both lie outside the plane, count as transparent
    // and turn into full shadow, while the right edge at column 125 still reads opaque alpha.
    EXPECT_EQ(alphaAt(out, 3, 60), 1.0f);
    EXPECT_EQ(alphaAt(out, 60, 6), 1.0f);
    EXPECT_EQ(alphaAt(out, 60, 60), 0.0f);
    EXPECT_EQ(alphaAt(out, 125, 60), 0.0f);
}

TEST(InnerGlowTest, GlowsFromEveryPlaneEdge)
{
    const DataChannel full = makeChannel(256, 256, -2, [](int, int) { return 1.0f; });
    InnerGlow glow;
    const Render out = renderEffect(glow, full, full.rect(), full.rect(), 1.0f);
    EXPECT_EQ(out.bounds, full.rect());
    // The edge pixel: blurred alpha 0.56, inverted 0.44, choked by half.
    for (const IPoint p : {IPoint(0, 128), IPoint(255, 128), IPoint(128, 0), IPoint(128, 255)})
        EXPECT_NEAR(alphaAt(out, p.x, p.y), 0.88f, 0.02f) << p.x << "," << p.y;
    EXPECT_EQ(alphaAt(out, 128, 128), 0.0f);
    EXPECT_EQ(sampleAt(*out.out.channelReadOnly(chRed), 0, 128), 1.0f);
    // Farther in than the blur reaches: nothing.
    EXPECT_EQ(alphaAt(out, 20, 128), 0.0f);

    // The dirty set of the inner effects covers only the colour channels.
    ChannelsDirty dirty;
    dirty.Include(ChannelSet(1, int(chAlpha)), IRect(10, 10, 20, 20));
    // Only the alpha is dirty at first, yet the colour channels have to be marked too, because the
    // glow paints them. The area grows by the size, from 10..20 to 0..30.
    glow.EvalLayerDirty(IRect(0, 0, 100, 100), kRgbaShadow, dirty);
    EXPECT_EQ(dirty.channels(), ChannelSet(4, int(chRed), int(chGreen), int(chBlue), int(chAlpha)));
    EXPECT_EQ(dirty.TotalDirty().BoundsBox(), IRect(0, 0, 30, 30));
}

TEST(InnerGlowTest, HardGlowInsideASquareAtEachLevel)
{
    InnerGlow glow;
    // At full choke any inverted value above the threshold turns solid, so the glow ends in a hard
    // step.
    glow.rwParams().choke = 100;
    for (int level : {0, 1, 2}) {
        SCOPED_TRACE(level);
        const int s = 1 << level;
        const IRect sq(64 / s, 64 / s, 192 / s, 192 / s);
        const int size = level == 0 ? 10 : (level == 1 ? 5 : 3);
        const DataChannel alpha = squareAlphaShadow(256, IRect(64, 64, 192, 192), -1, level);
        const Render out = renderEffect(glow, alpha, alpha.rect(), sq, 1.0f / s);
        EXPECT_EQ(out.bounds, sq);
        const int y = sq.top + sq.height() / 2;
        EXPECT_EQ(alphaAt(out, sq.left, y), 1.0f);
        EXPECT_EQ(alphaAt(out, sq.left + size / 2, y), 1.0f);
        // Two pixels past the size the blur no longer sees the transparent surroundings; the
        // inverted value is 0 and stays below the threshold.
        EXPECT_EQ(alphaAt(out, sq.left + size + 2, y), 0.0f);
        // Outside the shape the inverted mask is full as well (the scene
        // graph composes it into the layer's own pixels only).
        EXPECT_EQ(alphaAt(out, sq.left - 2, y), 1.0f);
    }
}

TEST(ShadowGlowTest, StaleAreaOutsideTheOutputRegion)
{
    // The dirty area reaches beyond the content's bounds: what each effect
    // does with the part of its reach that lies outside its output region.
    struct Case {
        const char* what;
        // Builds a new effect for each case, so no parameters carry over; the loop takes ownership
        // of it.
        std::function<LayerEffect*()> make;
        IPoint stale;   // in the reach, outside the output region
        float alpha;    // its alpha afterwards (0.5 = untouched)
        float red;      // its first colour channel afterwards (0.7 = untouched)
    } cases[] = {
        {"outer glow clears every channel", [] { return new OuterGlow; }, IPoint(70, 120), 0.0f, 0.0f},
        {"drop shadow clears the alpha only", [] { return new DropShadow; }, IPoint(80, 120), 0.0f, 0.7f},
        {"inner shadow clears nothing", [] { return new InnerShadow; }, IPoint(80, 120), 0.5f, 0.7f},
        {"inner glow clears nothing", [] { return new InnerGlow; }, IPoint(80, 120), 0.5f, 0.7f},
    };
    // The outer glow's output region ends 10 pixels outside the square, at 90, and the drop
    // shadow's begins at 100. The points at 70 and 80 lie outside these but inside the dirty area
    // from 60 to 190.
    const DataChannel alpha = squareAlphaShadow(256, IRect(100, 100, 150, 150), -3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<LayerEffect> effect(c.make());
        Render r{resultPlaneShadow(alpha, 0.5f), IRect(100, 100, 150, 150)};
        // The colour start value differs from the alpha's, so a channel that was cleared can be
        // told from one left alone.
        r.out.addChannel(chRed, makeChannel(256, 256, -3, [](int, int) { return 0.7f; }));
        LayerEffect::BufferMgr buffers;
        std::atomic<int> cancel(0);
        effect->Apply(dirtyOverShadow(IRect(60, 60, 190, 190)), alpha, 1.0f, r.out, r.bounds, cancel, buffers);
        // Exact comparison works because this channel type gives back 0.5 and 0.7 unchanged.
        EXPECT_EQ(alphaAt(r, c.stale.x, c.stale.y), c.alpha);
        EXPECT_EQ(sampleAt(*r.out.channelReadOnly(chRed), c.stale.x, c.stale.y), c.red);
        // Beyond the reach of the dirty area nothing changes.
        EXPECT_EQ(alphaAt(r, 30, 120), 0.5f);
        EXPECT_EQ(sampleAt(*r.out.channelReadOnly(chRed), 30, 120), 0.7f);
    }
}

TEST(OuterGlowTest, MatchesSlowPipeline)
{
    const DataChannel alpha = makeChannel(200, 200, -2, [](int x, int y) {
        return (x - 90) * (x - 90) + (y - 110) * (y - 110) < 50 * 50 ? 1.0f : 0.0f;
    });
    const std::vector<float> input = readChannel(alpha, alpha.rect());
    OuterGlow glow; // spread 50, size 10
    // The rectangle encloses the disc of radius 50 around (90, 110); size 10 then widens it on
    // each side to the bounds expected below.
    const Render out = renderEffect(glow, alpha, alpha.rect(), IRect(40, 60, 141, 161), 1.0f);
    EXPECT_EQ(out.bounds, IRect(30, 50, 151, 171));
    for (int y = 50; y < 171; y += 3)
        for (int x = 30; x < 151; x += 4) {
            const double expected = slowShadowSample(input, 200, 200, 10.0f / 3.0f, x, y, 0.5f, false);
            // A glow has no offset, so the reference is taken at the same pixel. The extra 1/65535
            // allows for one step of 16-bit storage on top of the float error.
            ASSERT_NEAR(alphaAt(out, x, y), expected, 1.0 / 65535 + 1e-4) << x << "," << y;
        }
}

} // namespace
