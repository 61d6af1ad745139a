// The perspective shadow: its projection, fade and blur on a filled
// rectangle at pyramid levels 0 to 2, the degenerate cases, and the
// recursive Gaussian against its variance.

#include "document/effects/PerspectiveShadow.h"

#include "EffectTestSupport.h"

#include "datastorage/ChannelsDirty.h"

#include <QColor>

#include <gtest/gtest.h>

#include <cmath>

using namespace Nuvel;
using namespace Nuvel::DataStorage;
using namespace Nuvel::Document;
using namespace Nuvel::EffectTesting;

namespace {

const ChannelSet kRgbaPerspective(4, int(chRed), int(chGreen), int(chBlue), int(chAlpha));

// The shadow's plane and the bounds after Apply; the tests compare these bounds with the content
// rectangle that was passed in.
struct PerspectiveRender {
    PixelPlane out;
    IRect bounds;
};

PerspectiveRender renderPerspective(const PerspectiveShadow& effect, const DataChannel& alpha, float scale,
                                    const IRect& bounds)
{
    PerspectiveRender r{PixelPlane(kRgbaPerspective, alpha.type(), alpha.size(), PixelPlane::ProfilePtr()), bounds};
    // The plane starts with alpha 0.5 everywhere, so any pixel the effect fails to clear or
    // overwrite shows up as a value that is neither 0 nor 1.
    r.out.addChannel(chAlpha, makeChannel(alpha.width(), alpha.height(), alpha.type(), [](int, int) { return 0.5f; }));
    ChannelsDirty dirty;
    // A single dirty pixel is enough: the tests read the whole plane, so the effect has to redraw
    // all of the shadow however small the change was.
    dirty.Include(kRgbaPerspective, IRect(0, 0, 1, 1));
    LayerEffect::BufferMgr buffers;
    std::atomic<int> cancel(0);
    effect.Apply(dirty, alpha, scale, r.out, r.bounds, cancel, buffers);
    return r;
}

// A hard-edged rectangle whose right and bottom edges are exclusive, so its last opaque row is
// bottom - 1. That row is the foot line of the shadow.
DataChannel rectangleForPerspective(int side, const IRect& r, int type)
{
    return makeChannel(side, side, type, [&](int x, int y) { return r.contains(IPoint(x, y)) ? 1.0f : 0.0f; });
}

TEST(PerspectiveShadowTest, DefaultProjectionRisesAndShiftsRight)
{
    for (int level : {0, 1, 2}) {
        SCOPED_TRACE(level);
        const int s = 1 << level;
        const IRect rect(40 / s, 100 / s, 80 / s, 200 / s); // bottom row 199 / s
        const DataChannel alpha = rectangleForPerspective(256 / s, rect, -1);
        PerspectiveShadow shadow;
        // No blur and no fade, so that the projected shape has hard edges and full strength and
        // can be tested against exact 0 and 1.
        shadow.rwParams().smooth = 0;
        shadow.rwParams().damp = 0;
        const PerspectiveRender r = renderPerspective(shadow, alpha, 1.0f / s, rect);
        const DataChannel& a = *r.out.channelReadOnly(chAlpha);
        const int bottom = rect.bottom - 1;
        // d rows above the foot land 0.707 d above it and 0.707 d to the right.
        const int up = 40 / s;
        const float d = up / 0.70710677f;
        const int row = bottom - up;
        // The two factors cancel, so the shift equals up: 40 rows above the foot the shadow lies
        // 40 columns to the right at level 0.
        const int shift = int(std::lround(0.70710677f * d));
        // At level 0 row 159 is covered from column 80 to 119. The probes at 82 and 117 lie
        // inside, those at 77 and 122 outside, which leaves two pixels or so for rounding at the
        // edges.
        EXPECT_EQ(sampleAt(a, rect.left + shift + 2, row), 1.0f);
        EXPECT_EQ(sampleAt(a, rect.right - 1 + shift - 2, row), 1.0f);
        EXPECT_EQ(sampleAt(a, rect.left + shift - 3, row), 0.0f);
        EXPECT_EQ(sampleAt(a, rect.right + shift + 2, row), 0.0f);
        // The tip: 0.707 of the height above the foot.
        const int tip = bottom - int(0.70710677f * float(bottom - rect.top));
        // At level 0 the height of 99 rows shrinks to 70, so the tip is at row 129. Row 127 must
        // be empty and row 131 nearly solid, in column 115, which follows the shift.
        EXPECT_EQ(sampleAt(a, rect.left + (bottom - tip) + 5, tip - 2), 0.0f);
        EXPECT_GT(sampleAt(a, rect.left + (bottom - tip) + 5, tip + 2), 0.9f);
        // Below the foot line nothing; the old alpha is gone everywhere.
        EXPECT_EQ(sampleAt(a, rect.left + 5, bottom + 3), 0.0f);
        // This pixel lies to the right of the rectangle passed in as bounds, so the check holds
        // only if Apply widened them to cover the shadow.
        EXPECT_TRUE(r.bounds.contains(IRect(rect.left + shift + 2, row, rect.left + shift + 3, row + 1)));
    }
}

TEST(PerspectiveShadowTest, FadeBlurAndFallingShadow)
{
    const IRect rect(60, 60, 100, 160);
    const DataChannel alpha = rectangleForPerspective(256, rect, -3);
    PerspectiveShadow fade;
    fade.rwParams().smooth = 0;
    // Full fade without blur, so the alpha read below is the fade factor alone.
    fade.rwParams().damp = 100;
    const PerspectiveRender f = renderPerspective(fade, alpha, 1.0f, rect);
    const DataChannel& a = *f.out.channelReadOnly(chAlpha);
    const int bottom = 159;
    // Length of the projected shadow in rows: 99 rows from foot to top give about 70.
    const float L = 99 * 0.70710677f;
    // The factor falls linearly from 1 on the foot line to 0 at the tip.
    for (int up : {0, 20, 50}) {
        const int row = bottom - up, x = rect.left + up + 10;
        // Expected 1 on the foot line, 0.71 at 20 rows above it and 0.29 at 50. The column moves
        // right with up to stay inside the slanted shadow.
        EXPECT_NEAR(sampleAt(a, x, row), 1.0f - up / L, 0.02f) << up;
    }

    PerspectiveShadow soft; // smooth 10: softer at the tip than at the foot
    const PerspectiveRender s = renderPerspective(soft, alpha, 1.0f, rect);
    const DataChannel& b = *s.out.channelReadOnly(chAlpha);
    // Counts the columns of a row that are neither empty nor solid around the left edge near from.
    // The upper limit is relative to the sample six columns inside, as the alpha of a row need not
    // reach 1.
    auto edgeWidth = [&](int row, int from) {
        int n = 0;
        for (int x = from - 30; x < from + 30; ++x) {
            const float v = sampleAt(b, x, row);
            if (v > 0.05f && v < 0.95f * sampleAt(b, from + 6, row))
                ++n;
        }
        return n;
    };
    // from follows the slant, 50 columns at 50 rows up and 2 at 2 rows up, so both windows are
    // centred on the shadow's left edge.
    EXPECT_GT(edgeWidth(bottom - 50, rect.left + 50), edgeWidth(bottom - 2, rect.left + 2));

    PerspectiveShadow falling;
    // At this angle the shadow falls downwards from the foot line: there is alpha 20 rows below it
    // and none near the rectangle's top.
    falling.rwParams().angle = 45;
    falling.rwParams().smooth = 0;
    const PerspectiveRender down = renderPerspective(falling, alpha, 1.0f, rect);
    EXPECT_GT(sampleAt(*down.out.channelReadOnly(chAlpha), rect.left + 20, bottom + 20), 0.0f);
    EXPECT_EQ(sampleAt(*down.out.channelReadOnly(chAlpha), rect.left + 20, rect.top + 5), 0.0f);
}

TEST(PerspectiveShadowTest, DegenerateCasesCastNothing)
{
    // Inputs for which no projection can be drawn. height is that of the whole channel, so the
    // case of a level one row high can be told from content one row high in a taller channel.
    struct Case {
        const char* what;
        int angle, altitude;
        IRect content;
        int height;
    } cases[] = {
        {"vertical angle 90", 90, 45, IRect(10, 10, 40, 40), 64},
        {"vertical angle 270", 270, 45, IRect(10, 10, 40, 40), 64},
        {"content one row high", 135, 45, IRect(10, 30, 40, 31), 64},
        {"altitude 0 from a file", 135, 0, IRect(10, 10, 40, 40), 64},
        {"altitude 90 from a file", 135, 90, IRect(10, 10, 40, 40), 64},
        {"level one row high", 135, 45, IRect(10, 0, 40, 1), 1},
        {"empty layer", 135, 45, IRect(), 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DataChannel alpha =
            makeChannel(64, c.height, -1, [&](int x, int y) { return c.content.contains(IPoint(x, y)) ? 1.0f : 0.0f; });
        PerspectiveShadow shadow;
        shadow.rwParams().angle = c.angle;
        shadow.rwParams().altitude = c.altitude;
        shadow.rwParams().color = ColorExchange(QColor(0, 0, 255));
        const PerspectiveRender r = renderPerspective(shadow, alpha, 1.0f, c.content);
        // The planes start at 0.5, so these zeros show that the early way out still clears the old
        // alpha.
        for (float v : readChannel(*r.out.channelReadOnly(chAlpha), alpha.rect()))
            ASSERT_EQ(v, 0.0f);
        // The colour is written even when no shadow is cast, and the bounds stay those of the
        // content.
        EXPECT_EQ(sampleAt(*r.out.channelReadOnly(chBlue), 5, 0), 1.0f);
        EXPECT_EQ(r.bounds, c.content);
    }
}

TEST(PerspectiveShadowTest, RecursiveGaussianKeepsMassAndVariance)
{
    // 0.3 takes part in the checks of the weights and the mass only; the width is compared from 1
    // up.
    for (float sigma : {0.3f, 1.0f, 2.5f, 10.0f}) {
        SCOPED_TRACE(sigma);
        const YvvCoefficients k(sigma);
        EXPECT_NEAR(k.B + k.S, 1.0f, 1e-6);
        const int w = 201;
        // Three rows with a single 1 in the middle of the second, at column 100 of 201, so the
        // blurred row is the filter's own response. work1 has the size of the image, work2 that of
        // one row.
        std::vector<float> img(size_t(w) * 3, 0.0f), work1(img.size()), work2(w);
        img[size_t(w) + 100] = 1.0f;
        // Source and destination are the same buffer, so the filter must also work in place.
        Bluring_fast_anisotropic(w, 3, img.data(), img.data(), 0.0f, sigma, sigma, work1.data(), work2.data(), false);
        double sum = 0, var = 0;
        for (int x = 0; x < w; ++x) {
            sum += img[size_t(w) + x];
            // The impulse sat at column 100 and the sum stays near 1, so the sum of squared
            // distances is the variance without further division.
            var += img[size_t(w) + x] * double(x - 100) * (x - 100);
        }
        EXPECT_NEAR(sum, 1.0, 1e-3);
        // The recursive filter's fit is loose for small deviations.
        if (sigma >= 1.0f) {
            // The allowed error is 0.3 for a deviation of 1, 0.25 for 2.5 and 1 for 10.
            EXPECT_NEAR(std::sqrt(var), sigma, (sigma < 2.5f ? 0.3 : 0.1) * sigma);
        }
    }
    // A negative deviation blurs nothing.
    const YvvCoefficients none(-3.0f);
    // The two still add up to 1, now with all the weight in B.
    EXPECT_EQ(none.S, 0.0f);
    EXPECT_EQ(none.B, 1.0f);
}

TEST(PerspectiveShadowTest, ParametersScaleAndCompare)
{
    PerspectiveShadow::EffectParams p;
    PerspectiveShadow::RescaleParameters(0.5f, p);
    // The default smooth of 10 is halved to 5; a quarter of it is 2.5, which rounds up to 3.
    EXPECT_EQ(p.smooth, 5);
    PerspectiveShadow::EffectParams q;
    PerspectiveShadow::RescaleParameters(0.25f, q);
    EXPECT_EQ(q.smooth, 3);
    PerspectiveShadow a, b;
    b.rwParams().spread = 40;
    EXPECT_FALSE(a.IsEqualParameters(&b));
    IRect needed;
    // The one-pixel second rectangle does not narrow the result: the whole first rectangle is
    // needed, since the projection moves pixels far from where they lie.
    a.ExpandSourceBounds(IRect(0, 0, 50, 40), IRect(3, 3, 4, 4), 1.0f, needed);
    EXPECT_EQ(needed, IRect(0, 0, 50, 40));
    EXPECT_EQ(a.Name(), QStringLiteral("Perspective Shadow"));
    EXPECT_TRUE(a.IconName().isNull());
}

} // namespace
