// Mirrored copy and quarter-turn rotation, against worked cases and
// ImageMagick's -rotate, -flip and -flop (exact).

#include "datastorage/PixelPlane.h"
#include "datastorage/resample/FlipRotate.h"

#include "OutsideReference.h"
#include "ProgressRecorder.h"
#include "ResampleTestSupport.h"
#include "StorageFixture.h"

#include <gtest/gtest.h>

using namespace Nuvel;
using namespace Nuvel::DataStorage;
using namespace ResampleTest;

namespace {

// A picture with uniform tiles (top-left block) and varying ones.
std::vector<unsigned char> tiledPicture(int w, int h)
{
    std::vector<unsigned char> p = picture<unsigned char>(w, h, 11);
    // Tile (0, 0) becomes 30 and tile (0, 1) becomes 220. The min calls keep the loops inside
    // pictures that are smaller than this block; at height 75 the second tile gets only rows 64 to
    // 74.
    for (int y = 0; y < std::min(h, 128); ++y)
        for (int x = 0; x < std::min(w, 64); ++x)
            p[size_t(y) * w + x] = y < 64 ? 30 : 220;
    return p;
}

// Gives the expected result sample by sample, without regard to tiles. The output is h wide and w
// tall. Clockwise, output (x, y) comes from source (y, h - 1 - x), so the top-left corner is the
// source's bottom-left; counter-clockwise it comes from (w - 1 - y, x), the source's top-right.
std::vector<unsigned char> naiveRotate(const std::vector<unsigned char>& s, int w, int h, bool ccw)
{
    std::vector<unsigned char> d(s.size());
    for (int y = 0; y < w; ++y)
        for (int x = 0; x < h; ++x)
            d[size_t(y) * h + x] = ccw ? s[size_t(x) * w + (w - 1 - y)] : s[size_t(h - 1 - x) * w + y];
    return d;
}

} // namespace

class FlipRotate : public Testing::StorageTest {};

TEST_F(FlipRotate, MatchesImageMagickExactly)
{
    // Neither side is a multiple of 64, so a turned or mirrored source tile straddles destination
    // tiles.
    const int w = 200, h = 150;
    const auto px = tiledPicture(w, h);
    auto src = makeChannel(w, h, px);
    const std::string dir = OutsideReference::workFolder();
    OutsideReference::writeFile(dir + "/src.raw", px.data(), px.size());
    // Raw gray data has no header, so size and depth have to be given on the command line.
    const std::string in = "-size 200x150 -depth 8 'gray:" + dir + "/src.raw' ";
    ASSERT_TRUE(OutsideReference::runConvert(in + "-rotate 90 -depth 8 'gray:" + dir + "/cw.raw'"));
    ASSERT_TRUE(OutsideReference::runConvert(in + "-rotate -90 -depth 8 'gray:" + dir + "/ccw.raw'"));
    ASSERT_TRUE(OutsideReference::runConvert(in + "-flip -depth 8 'gray:" + dir + "/flip.raw'"));
    ASSERT_TRUE(OutsideReference::runConvert(in + "-flop -depth 8 'gray:" + dir + "/flop.raw'"));

    for (bool ccw : {false, true}) {
        // The caller sizes the destination with the sides swapped before rotateChannel90 fills it.
        DataChannel d(ISize(h, w), -1);
        rotateChannel90<unsigned char>(ccw, src.get(), &d, nullptr);
        EXPECT_EQ(readChannel<unsigned char>(d), OutsideReference::readFile(dir + (ccw ? "/ccw.raw" : "/cw.raw")))
            << "counter-clockwise " << ccw;
    }
    struct {
        const char* file;
        FlipModes mode;
    } flips[] = {{"/flip.raw", FlipTopBottom}, {"/flop.raw", FlipLeftRight}};
    for (const auto& f : flips) {
        DataChannel d(ISize(w, h), -1);
        flipCopy(d, *src, src->rect(), IPoint(0, 0), f.mode);
        EXPECT_EQ(readChannel<unsigned char>(d), OutsideReference::readFile(dir + f.file)) << f.file;
    }
}

TEST_F(FlipRotate, FourTurnsAndOppositeTurnsGiveTheChannelBack)
{
    const int w = 130, h = 70;
    const auto px = picture<float>(w, h);
    DataChannel c(ISize(w, h), -3);
    fillChannel(c, px);
    // Each turn swaps the sides, 130 x 70 to 70 x 130 and back, so both shapes serve as source.
    // Turning only moves samples, which is why the floats can be compared exactly.
    for (int i = 0; i < 4; ++i)
        rotateStorage90(false, c, nullptr);
    EXPECT_EQ(c.size(), ISize(w, h));
    EXPECT_EQ(readChannel<float>(c), px);
    rotateStorage90(false, c, nullptr);
    EXPECT_EQ(c.size(), ISize(h, w));
    rotateStorage90(true, c, nullptr);
    EXPECT_EQ(readChannel<float>(c), px);
}

TEST_F(FlipRotate, EveryTypeMatchesTheNaiveRotation)
{
    const int w = 140, h = 75;
    const auto px = tiledPicture(w, h);
    for (int type : {-1, -2, -3, -4}) {
        DataChannel u8(ISize(w, h), -1);
        fillChannel(u8, px);
        // The picture is converted to the tested type, turned and converted back to bytes for the
        // comparison, so one expected picture serves all four types.
        DataChannel c(u8, type);
        for (bool ccw : {false, true}) {
            // A fresh copy for each direction: rotateStorage90 works in place, and the second
            // direction must start from the unturned channel.
            DataChannel r(c);
            rotateStorage90(ccw, r, nullptr);
            EXPECT_EQ(readChannel<unsigned char>(DataChannel(r, -1)), naiveRotate(px, w, h, ccw))
                << "type " << type << " ccw " << ccw;
        }
    }
}

TEST_F(FlipRotate, SingleColumnBecomesARow)
{
    auto c = makeChannel<unsigned short>(1, 5, {1, 2, 3, 4, 5});
    // The bottom sample moves to the left end in a clockwise turn, hence 5 first.
    rotateStorage90(false, *c, nullptr);
    EXPECT_EQ(c->size(), ISize(5, 1));
    EXPECT_EQ(readChannel<unsigned short>(*c), (std::vector<unsigned short>{5, 4, 3, 2, 1}));
}

TEST_F(FlipRotate, UniformSourceIsOneFillAndOneStep)
{
    DataChannel c(ISize(300, 200), -1);
    const unsigned char v = 77;
    c.fillRect(c.rect(), &v);
    ProgressRecorder progress;
    rotateStorage90(true, c, &progress);
    // The channel spans 5 x 4 tiles, but a uniform source is reported as a single step, not one
    // per tile.
    EXPECT_EQ(progress.counted, 1);
    unsigned char got = 0;
    EXPECT_TRUE(c.isMonotone(&got));
    EXPECT_EQ(got, 77);
}

TEST_F(FlipRotate, UniformSourceTilesMakeUniformDestinationTiles)
{
    // Both sides are multiples of 64, so each source tile lands on exactly one destination tile
    // and uniform tiles stay uniform.
    const int w = 256, h = 128;
    std::vector<unsigned char> px(size_t(w) * h, 5);
    // Tile (3, 1) varies; the rest is uniform 5 except tile (1, 0) at 9.
    for (int y = 64; y < 128; ++y)
        for (int x = 192; x < 256; ++x)
            px[size_t(y) * w + x] = (unsigned char)(x + y);
    for (int y = 0; y < 64; ++y)
        for (int x = 64; x < 128; ++x)
            px[size_t(y) * w + x] = 9;
    auto src = makeChannel(w, h, px);
    DataChannel dst(ISize(h, w), -1);
    ProgressRecorder progress;
    rotateChannel90<unsigned char>(false, src.get(), &dst, &progress);
    // The destination is 2 tiles wide and 4 tall, and each tile counts as one step, uniform or
    // not.
    EXPECT_EQ(progress.counted, 2 * 4);
    // Clockwise, source tile (tx, ty) lands on destination tile (1 - ty, tx).
    EXPECT_TRUE(dst.isTileMonotone(dst.tileIndex(1, 0)));
    // Slots (1, 0) and (0, 0) come from source tiles (0, 0) and (0, 1), both uniform 5, so they
    // must hold the same tile and not two equal ones.
    EXPECT_EQ(dst.pointer_by_number(dst.tileIndex(1, 0)), dst.pointer_by_number(dst.tileIndex(0, 0)));
    EXPECT_EQ(readChannel<unsigned char>(dst), naiveRotate(px, w, h, false));
}

TEST_F(FlipRotate, CancelledPlaneRotationLeavesThePlane)
{
    // The set takes the number of channels first, then that many channel ids as int.
    PixelPlane plane(ChannelSet(2u, int(chGray), int(chAlpha)), -1, ISize(200, 100), PixelPlane::ProfilePtr());
    fillChannel(*plane.channelReadWrite(chGray), picture<unsigned char>(200, 100));
    const auto before = readChannel<unsigned char>(*plane.channelReadOnly(chGray));
    ProgressRecorder progress;
    // The gray channel alone covers 4 x 2 tiles, so stopping after 3 steps falls short of a full
    // rotation.
    progress.cancelAfter(3);
    rotateStorage90<PixelPlane>(false, plane, &progress);
    // A cancelled call must not leave a plane with new dimensions or partly turned samples.
    EXPECT_EQ(plane.size(), ISize(200, 100));
    EXPECT_EQ(readChannel<unsigned char>(*plane.channelReadOnly(chGray)), before);

    // The plane can still be turned after the cancelled call, and a null progress is accepted.
    rotateStorage90<PixelPlane>(true, plane, nullptr);
    EXPECT_EQ(plane.size(), ISize(100, 200));
    EXPECT_EQ(readChannel<unsigned char>(*plane.channelReadOnly(chGray)), naiveRotate(before, 200, 100, true));
}

TEST_F(FlipRotate, MixedTypePlaneIsNotRotated)
{
    PixelPlane plane(ChannelSet(1u, int(chGray)), -1, ISize(20, 10), PixelPlane::ProfilePtr());
    // The gray channel has type -1 and the added one -2. The call then returns without throwing
    // and leaves the size alone.
    plane.addChannel(chAlpha, -2);
    rotateStorage90<PixelPlane>(false, plane, nullptr);
    EXPECT_EQ(plane.size(), ISize(20, 10));
}

// One clipped copy: rect is the area in source coordinates and point the destination of its
// top-left corner. In mode, bit 1 mirrors left to right and bit 2 top to bottom, so 3 does both.
struct FlipCase {
    IRect rect;
    IPoint point;
    int mode;
    std::vector<unsigned char> expect; // 4 x 2 destination, 0 = untouched
};

class FlipCopyCases : public Testing::StorageTest, public ::testing::WithParamInterface<FlipCase> {};

TEST_P(FlipCopyCases, ClipsAndMirrors)
{
    // Source 4 x 2: 1 2 3 4 / 5 6 7 8.
    auto src = makeChannel<unsigned char>(4, 2, {1, 2, 3, 4, 5, 6, 7, 8});
    // A new channel reads as zero and no source sample is 0, so a 0 in the result means that
    // nothing was written there.
    DataChannel dst(ISize(4, 2), -1);
    const FlipCase& c = GetParam();
    flipCopy(dst, *src, c.rect, c.point, FlipModes(c.mode));
    EXPECT_EQ(readChannel<unsigned char>(dst), c.expect);
}

// Mirroring pairs positions over the whole rectangle, including the part outside the source. For
// columns -1 to 2 mirrored to point 0, column -1 pairs with destination 3, which stays 0, and
// columns 0, 1, 2 go to 2, 1, 0, giving 3 2 1 0. The last case has a rectangle of zero width and
// must copy nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, FlipCopyCases,
    ::testing::Values(FlipCase{IRect(0, 0, 4, 2), IPoint(0, 0), 0, {1, 2, 3, 4, 5, 6, 7, 8}},
                      FlipCase{IRect(0, 0, 4, 2), IPoint(0, 0), 3, {8, 7, 6, 5, 4, 3, 2, 1}},
                      // Hanging over the source's left edge: mirrored, the
                      // destination loses its right-hand part.
                      FlipCase{IRect(-1, 0, 3, 1), IPoint(0, 0), 1, {3, 2, 1, 0, 0, 0, 0, 0}},
                      FlipCase{IRect(-1, 0, 3, 1), IPoint(0, 0), 0, {0, 1, 2, 3, 0, 0, 0, 0}},
                      // A negative destination point trims the source.
                      FlipCase{IRect(0, 0, 4, 1), IPoint(-1, 1), 0, {0, 0, 0, 0, 2, 3, 4, 0}},
                      FlipCase{IRect(0, 0, 4, 1), IPoint(-1, 1), 1, {0, 0, 0, 0, 3, 2, 1, 0}},
                      // Along a mirrored axis the trim lands on the opposite side: the
                      // destination loses row -1, the source its bottom row.
                      FlipCase{IRect(0, 0, 4, 2), IPoint(1, -1), 2, {0, 1, 2, 3, 0, 0, 0, 0}},
                      FlipCase{IRect(2, 0, 2, 2), IPoint(0, 0), 0, {0, 0, 0, 0, 0, 0, 0, 0}}));

TEST_F(FlipRotate, FlipCopyConvertsTypesUniformTilesIncluded)
{
    const int w = 130, h = 70;
    auto px = tiledPicture(w, h);
    auto src = makeChannel(w, h, px);
    DataChannel dst(ISize(w, h), -2);
    // Both mirrors together make a half turn: output (x, y) comes from source (w - 1 - x, h - 1 -
    // y).
    flipCopy(dst, *src, src->rect(), IPoint(0, 0), FlipLeftRight | FlipTopBottom);
    const auto out = readChannel<unsigned short>(dst);
    // Bytes widen by a factor of 257, so the uniform tile of 30 must read 7710. Uniform tiles have
    // to be converted too, not passed on as they are.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(out[size_t(y) * w + x], px[size_t(h - 1 - y) * w + (w - 1 - x)] * 257) << x << "," << y;
}

// A mirrored copy against a plain one pixel at a time, for a source and a
// destination that are not square and not the same size, each wide and
// tall: source rectangles over each edge (left, right, top, bottom) and
// inside, destination points that push the copy over each edge of the
// destination, all four modes. Each destination pixel is the source pixel
// its mirror pairing names, or keeps its value (255 here) where either lies
// outside its channel.
TEST_F(FlipRotate, FlipCopyTrimsEveryEdgeOfBothChannelsAsAPlainCopyDoes)
{
    const struct {
        int sw, sh, dw, dh;
    } shapes[] = {{5, 3, 4, 6}, {3, 5, 6, 4}};
    int cases = 0;
    for (const auto& shape : shapes) {
        const int sw = shape.sw, sh = shape.sh, dw = shape.dw, dh = shape.dh;
        std::vector<unsigned char> px(size_t(sw) * sh);
        // The 15 source samples are numbered 1 to 15, all different and none equal to the 255
        // fill, so a pixel taken from the wrong place cannot go unnoticed.
        for (size_t i = 0; i < px.size(); ++i)
            px[i] = (unsigned char)(1 + i);
        auto src = makeChannel<unsigned char>(sw, sh, px);
        for (int left = -2; left <= 2; ++left)
            for (int top = -2; top <= 2; ++top)
                for (int width : {1, 3, 6, 8})
                    for (int height : {1, 2, 4, 6})
                        for (int px0 : {-3, -1, 0, 1, 3})
                            for (int py0 : {-3, -1, 0, 2, 4})
                                for (int mode = 0; mode < 4; ++mode) {
                                    const IRect S(left, top, left + width, top + height);
                                    DataChannel dst(ISize(dw, dh), -1);
                                    const unsigned char kept = 255;
                                    dst.fillRect(dst.rect(), &kept);
                                    flipCopy(dst, *src, S, IPoint(px0, py0), FlipModes(mode));
                                    std::vector<unsigned char> want(size_t(dw) * dh, kept);
                                    const bool lr = mode & 1, tb = mode & 2;
                                    for (int j = 0; j < height; ++j)
                                        for (int i = 0; i < width; ++i) {
                                            const int sx = left + i, sy = top + j;
                                            // The mirror uses the full width, before any clipping.
                                            // With width 3 and px0 = -1, column 0 of the rectangle
                                            // goes to -1 + 2 = 1 and column 2 to -1, which is
                                            // dropped.
                                            const int dx = px0 + (lr ? width - 1 - i : i);
                                            const int dy = py0 + (tb ? height - 1 - j : j);
                                            if (sx < 0 || sy < 0 || sx >= sw || sy >= sh || dx < 0 || dy < 0 ||
                                                dx >= dw || dy >= dh)
                                                continue;
                                            want[size_t(dy) * dw + size_t(dx)] = px[size_t(sy) * sw + size_t(sx)];
                                        }
                                    // ASSERT leaves the test at the first mismatch, so the output
                                    // names one failing combination instead of thousands.
                                    ASSERT_EQ(readChannel<unsigned char>(dst), want)
                                        << sw << "x" << sh << " into " << dw << "x" << dh << ": source " << left
                                        << "," << top << " " << width << "x" << height << " to " << px0 << ","
                                        << py0 << " mode " << mode;
                                    ++cases;
                                }
    }
    // The product is 80000; a loop that was cut short or skipped would show up here.
    EXPECT_EQ(cases, 2 * 5 * 5 * 4 * 4 * 5 * 5 * 4);
}
