// Opacity bounds: worked cases, uniform tiles, float zero and NaN, and random
// sparse channels of every sample type against a plain scan.

#include "datastorage/resample/OpacityBounds.h"

#include "ResampleTestSupport.h"
#include "StorageFixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

using namespace Nuvel;
using namespace Nuvel::DataStorage;
using namespace ResampleTest;

namespace {

// The bounds by a plain scan of every sample in R.
template <class T>
IRect scanBounds(const std::vector<T>& px, int w, const IRect& R)
{
    IRect B(R.right, R.bottom, R.left, R.top);
    for (int y = R.top; y < R.bottom; ++y)
        for (int x = R.left; x < R.right; ++x)
            if (px[size_t(y) * w + x] != T(0)) {
                B.left = std::min(B.left, x);
                B.top = std::min(B.top, y);
                B.right = std::max(B.right, x + 1);
                B.bottom = std::max(B.bottom, y + 1);
            }
    return B;
}

} // namespace

class OpacityBounds : public Testing::StorageTest {};

TEST_F(OpacityBounds, WorkedCases)
{
    DataChannel c(ISize(300, 200), -1);
    EXPECT_EQ(opacityBounds(c, IRect(0, 0, 300, 200)), IRect(300, 200, 0, 0)) << "all zero: inside out";
    EXPECT_EQ(opacityBounds(c, IRect(10, 10, 10, 50)), IRect(0, 0, 0, 0)) << "empty";
    EXPECT_EQ(opacityBounds(c, IRect(400, 0, 500, 10)), IRect(0, 0, 0, 0)) << "outside";
    const unsigned char one = 1;
    c.fillRect(IRect(130, 70, 131, 71), &one);
    EXPECT_EQ(opacityBounds(c, c.rect()), IRect(130, 70, 131, 71)) << "one sample";
    EXPECT_EQ(opacityBounds(c, IRect(-50, -50, 1000, 1000)), IRect(130, 70, 131, 71)) << "clipped";
    EXPECT_EQ(opacityBounds(c, IRect(0, 0, 130, 200)), IRect(130, 200, 0, 0)) << "outside the area";
}

TEST_F(OpacityBounds, UniformTilesCountOnlyInsideTheArea)
{
    DataChannel c(ISize(256, 256), -2);
    const unsigned short v = 500;
    c.tileFill(c.tileIndex(1, 1), &v);
    EXPECT_EQ(opacityBounds(c, c.rect()), IRect(64, 64, 128, 128));
    EXPECT_EQ(opacityBounds(c, IRect(100, 90, 200, 110)), IRect(100, 90, 128, 110));
    // Every tile uniform and set: R exactly.
    c.fillRect(c.rect(), &v);
    EXPECT_EQ(opacityBounds(c, IRect(3, 5, 250, 251)), IRect(3, 5, 250, 251));
}

TEST_F(OpacityBounds, FloatNegativeZeroIsUnsetAndNanIsSet)
{
    DataChannel f(ISize(100, 100), -3);
    const float negZero = -0.0f, nan = std::numeric_limits<float>::quiet_NaN();
    f.fillRect(IRect(0, 0, 100, 100), &negZero);
    f.fillRect(IRect(10, 20, 11, 21), &nan);
    EXPECT_EQ(opacityBounds(f, f.rect()), IRect(10, 20, 11, 21));
    DataChannel d(ISize(70, 70), -4);
    const double dz = -0.0;
    d.fillRect(d.rect(), &dz);
    EXPECT_EQ(opacityBounds(d, d.rect()), IRect(70, 70, 0, 0));
}

TEST_F(OpacityBounds, FullChannelWithoutUniformTiles)
{
    const int w = 150, h = 140;
    std::vector<unsigned char> px(size_t(w) * h);
    for (size_t i = 0; i < px.size(); ++i)
        px[i] = (unsigned char)(1 + i % 200);
    auto c = makeChannel(w, h, px);
    EXPECT_EQ(opacityBounds(*c, c->rect()), IRect(0, 0, w, h));
}

template <class T>
class OpacityBoundsTyped : public Testing::StorageTest {};
using BoundsTypes = ::testing::Types<unsigned char, unsigned short, float, double>;
TYPED_TEST_SUITE(OpacityBoundsTyped, BoundsTypes);

TYPED_TEST(OpacityBoundsTyped, RandomSparseChannelsMatchAPlainScan)
{
    using T = TypeParam;
    std::mt19937 rng(42);
    const int w = 330, h = 270;
    for (int round = 0; round < 12; ++round) {
        std::vector<T> px(size_t(w) * h, T(0));
        const int dots = int(rng() % 6);
        for (int i = 0; i < dots; ++i)
            px[size_t(rng() % h) * w + rng() % w] = T(1 + rng() % 100);
        // Sometimes a block that makes whole uniform tiles.
        if (round % 3 == 0)
            for (int y = 64; y < 192; ++y)
                for (int x = 128; x < 256; ++x)
                    px[size_t(y) * w + x] = T(7);
        DataChannel c(ISize(w, h), typeOf<T>());
        fillChannel(c, px);
        const IRect areas[] = {IRect(0, 0, w, h), IRect(37, 11, 301, 250), IRect(129, 65, 200, 190),
                               IRect(5, 200, 330, 270)};
        for (const IRect& R : areas)
            EXPECT_EQ(opacityBounds(c, R), scanBounds(px, w, R)) << "round " << round;
    }
}

// The left and right passes look only in the strips beside the columns the
// top and bottom rows found. A third sample in the middle row, at every
// column of the channel, right and left of those columns (one sample or a
// whole uniform tile), across every tile edge: the bounds equal a plain
// scan's, for areas that start at 0 and inside a tile.
TEST_F(OpacityBounds, SidePassesReachEveryColumnUpToTheArea)
{
    const int w = 260, h = 200;
    const IRect areas[] = {IRect(0, 0, w, h), IRect(3, 1, 257, 199), IRect(64, 0, 192, h)};
    for (int edge : {0, 1, 62, 63, 64, 65, 127, 128, 129, 191, 192, 255, 259}) {
        for (int x = 0; x < w; ++x) {
            std::vector<unsigned char> px(size_t(w) * h, 0);
            // The top and bottom rows set the first columns.
            px[size_t(edge)] = 1;
            px[size_t(h - 1) * w + size_t(edge)] = 1;
            px[size_t(h / 2) * w + size_t(x)] = 2;
            auto c = makeChannel(w, h, px);
            for (const IRect& R : areas)
                ASSERT_EQ(opacityBounds(*c, R), scanBounds(px, w, R))
                    << "columns at " << edge << ", middle sample at " << x << ", area " << R.left << ".." << R.right;
        }
    }
    // The side passes go on from each edge they moved: a sample in the
    // second tile row moves it to a column beside a tile's edge, one below
    // and one above, and a sample in the third tile row lies at every
    // column, also inside the tile that moved edge lies in.
    for (int edge : {30, 229}) {
        for (int first : {62, 63, 64, 65, 100, 126, 127, 128, 129, 191, 192, 193}) {
            for (int x = 0; x < w; ++x) {
                std::vector<unsigned char> px(size_t(w) * h, 0);
                px[size_t(edge)] = 1;
                px[size_t(h - 1) * w + size_t(edge)] = 1;
                px[size_t(70) * w + size_t(first)] = 2;
                px[size_t(140) * w + size_t(x)] = 3;
                auto c = makeChannel(w, h, px);
                for (const IRect& R : areas)
                    ASSERT_EQ(opacityBounds(*c, R), scanBounds(px, w, R))
                        << "columns at " << edge << ", second tile row's sample at " << first
                        << ", third's at " << x << ", area " << R.left << ".." << R.right;
            }
        }
    }
    // A whole uniform tile beside the columns, in each tile column.
    for (int tx = 0; tx * 64 < w; ++tx) {
        for (int edge : {0, 100, 200}) {
            std::vector<unsigned char> px(size_t(w) * h, 0);
            px[size_t(edge)] = 1;
            px[size_t(h - 1) * w + size_t(edge)] = 1;
            DataChannel c(ISize(w, h), -1);
            fillChannel(c, px);
            const unsigned char v = 3;
            c.tileFill(c.tileIndex(tx, 1), &v);
            for (int y = 64; y < 128; ++y)
                for (int x = tx * 64; x < std::min(w, tx * 64 + 64); ++x)
                    px[size_t(y) * w + size_t(x)] = v;
            for (const IRect& R : areas)
                EXPECT_EQ(opacityBounds(c, R), scanBounds(px, w, R)) << "tile " << tx << ", columns at " << edge;
        }
    }
}
