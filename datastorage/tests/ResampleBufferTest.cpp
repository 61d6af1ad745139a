// Rescaling of interleaved 8-bit buffers: path choice, box means, area sums,
// the five-tap kernel, against plain references and OpenCV.

#include "ProgressRecorder.h"
#include "datastorage/resample/BufferRescale.h"

#include "OutsideReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Nuvel::DataStorage;
using Bytes = std::vector<uint8_t>;

namespace {

template <int N>
Bytes bspline(const Bytes& src, int sw, int sh, int dw, int dh, ProgressData* p = nullptr)
{
    Bytes dst(size_t(dw) * dh * N, 0xCD);
    rescaleBSpline<unsigned char, N>(dst.data(), dw, dh, src.data(), sw, sh, p, false);
    return dst;
}

// Area average of a reduction in double: the exact mean of the source area
// under each destination cell.
Bytes referenceArea(const Bytes& src, int sw, int sh, int dw, int dh, int n)
{
    Bytes out(size_t(dw) * dh * n);
    const double fx = double(sw) / dw, fy = double(sh) / dh;
    for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw; ++x)
            for (int c = 0; c < n; ++c) {
                double acc = 0;
                for (int j = int(y * fy); j < std::min(sh, int(std::ceil((y + 1) * fy))); ++j)
                    for (int i = int(x * fx); i < std::min(sw, int(std::ceil((x + 1) * fx))); ++i) {
                        const double ox = std::min((x + 1) * fx, i + 1.0) - std::max(x * fx, double(i));
                        const double oy = std::min((y + 1) * fy, j + 1.0) - std::max(y * fy, double(j));
                        if (ox > 0 && oy > 0)
                            acc += ox * oy * src[(size_t(j) * sw + i) * n + c];
                    }
                out[(size_t(y) * dw + x) * n + c] = uint8_t(std::lround(acc / (fx * fy)));
            }
    return out;
}

} // namespace

TEST(ResampleBuffer, EightToFourTakesTheBoxWithHalvesUp)
{
    // 8 x 8 -> 4 x 4, N = 4: fx = fy = 2 land exactly, so box means alone.
    Bytes src(8 * 8 * 4, 0);
    // Box of destination (0, 0): pixels (0,0), (1,0), (0,1), (1,1).
    const uint8_t boxes[3][4] = {{1, 2, 2, 2}, {1, 1, 2, 2}, {1, 1, 1, 2}};
    const int px[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int c = 0; c < 3; ++c)
        for (int k = 0; k < 4; ++k)
            src[(size_t(px[k][1]) * 8 + px[k][0]) * 4 + c] = boxes[c][k];
    ProgressRecorder progress;
    const Bytes out = bspline<4>(src, 8, 8, 4, 4, &progress);
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(out[1], 2);
    EXPECT_EQ(out[2], 1);
    EXPECT_EQ(out[3], 0);
    EXPECT_EQ(progress.lastEstimate, 4); // one step per destination row of the box pass
    EXPECT_EQ(progress.counted, 4);
}

TEST(ResampleBuffer, BoxesCutByTheEdgeAverageWhatTheyHold)
{
    // 5 x 3 -> 3 x 2 with fx = fy = 2.
    Bytes src(15);
    for (int i = 0; i < 15; ++i)
        src[size_t(i)] = uint8_t(10 * i);
    Bytes dst(6, 0xCD);
    reduceBoxed<unsigned char, 1>(dst.data(), 3, 2, src.data(), 5, 3, 2, 2, nullptr);
    EXPECT_EQ(dst[2], (40 + 90 + 1) / 2);  // column 4, rows 0 and 1
    EXPECT_EQ(dst[3], (100 + 110 + 1) / 2); // row 2, columns 0 and 1
    EXPECT_EQ(dst[5], 140);                 // sample (4, 2) alone
}

TEST(ResampleBuffer, BoxDestinationLargerThanTheSourceIsHarmless)
{
    // Boxes past the source hold nothing: they are left as they were rather
    // than divided by a zero count.
    const Bytes src(4 * 4, 50);
    Bytes dst(4 * 4, 0xCD);
    reduceBoxed<unsigned char, 1>(dst.data(), 4, 4, src.data(), 4, 4, 2, 2, nullptr);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(dst[size_t(y) * 4 + x], x < 2 && y < 2 ? 50 : 0xCD) << x << "," << y;
    reduceBoxed<unsigned char, 1>(dst.data(), 4, 4, src.data(), 4, 4, 0, -1, nullptr);
}

struct SizeCase {
    int sw, sh, dw, dh;
};

class ResampleBufferSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ResampleBufferSizes, ZeroOrNegativeSizesDoNothing)
{
    const SizeCase c = GetParam();
    const Bytes src(64 * 4, 9);
    Bytes dst(64 * 4, 0xCD);
    rescaleBSpline<unsigned char, 4>(dst.data(), c.dw, c.dh, src.data(), c.sw, c.sh, nullptr, false);
    rescaleSumming<unsigned char, 4>(dst.data(), c.dw, c.dh, src.data(), c.sw, c.sh, nullptr, false);
    reduceBoxed<unsigned char, 4>(dst.data(), c.dw, c.dh, src.data(), c.sw, c.sh, 2, 2, nullptr);
    EXPECT_EQ(dst, Bytes(64 * 4, 0xCD));
}

INSTANTIATE_TEST_SUITE_P(Degenerate, ResampleBufferSizes,
                         ::testing::Values(SizeCase{8, 8, 0, 4}, SizeCase{8, 8, 4, 0}, SizeCase{8, 8, -3, 4},
                                           SizeCase{0, 8, 4, 4}, SizeCase{8, -1, 4, 4}));

TEST(ResampleBuffer, UniformBuffersStayUniformOnEveryPath)
{
    const SizeCase cases[] = {{8, 8, 4, 4}, {9, 9, 4, 4}, {100, 10, 30, 40}, {10, 10, 6, 6}, {3, 3, 30, 30}};
    for (const SizeCase& c : cases) {
        for (uint8_t v : {uint8_t(0), uint8_t(77), uint8_t(255)}) {
            const Bytes src(size_t(c.sw) * c.sh * 4, v);
            EXPECT_EQ(bspline<4>(src, c.sw, c.sh, c.dw, c.dh), Bytes(size_t(c.dw) * c.dh * 4, v))
                << c.sw << "x" << c.sh << " -> " << c.dw << "x" << c.dh << " value " << int(v);
        }
    }
}

TEST(ResampleBuffer, NineToFourSumsAreas)
{
    // 9 x 9 -> 4 x 4: fx = 2 gives 5 x 5, not the destination, so the area
    // sum alone runs; its float arithmetic is within one level of the exact
    // area mean.
    const Bytes src = OutsideReference::testPicture(9, 9, 1);
    const Bytes out = bspline<1>(src, 9, 9, 4, 4);
    Bytes direct(16);
    rescaleSumming<unsigned char, 1>(direct.data(), 4, 4, src.data(), 9, 9, nullptr, false);
    EXPECT_EQ(out, direct);
    const Bytes ref = referenceArea(src, 9, 9, 4, 4, 1);
    EXPECT_EQ(OutsideReference::compareInterior(out.data(), ref.data(), 4, 4, 1, 0, 1).over, 0);
}

TEST(ResampleBuffer, SummingWorkedNumbers)
{
    // Width 3 -> 2: cell 0 = (a + 0.5 b) 2/3, cell 1 = (0.5 b + c) 2/3.
    const Bytes src = {30, 60, 90};
    Bytes dst(2);
    rescaleSumming<unsigned char, 1>(dst.data(), 2, 1, src.data(), 3, 1, nullptr, false);
    EXPECT_EQ(dst[0], 40);
    EXPECT_EQ(dst[1], 80);
    // Halving: 10, 11, 11, 11 -> 10.75 -> 11.
    const Bytes q = {10, 11, 11, 11};
    Bytes one(1);
    rescaleSumming<unsigned char, 1>(one.data(), 1, 1, q.data(), 2, 2, nullptr, false);
    EXPECT_EQ(one[0], 11);
    // Enlarging is not a reduction: nothing is written.
    Bytes big(16, 0xCD);
    rescaleSumming<unsigned char, 1>(big.data(), 4, 4, q.data(), 2, 2, nullptr, false);
    EXPECT_EQ(big, Bytes(16, 0xCD));
}

TEST(ResampleBuffer, MixedPathSumsThenRunsTheKernel)
{
    // 100 x 10 -> 30 x 40: the width shrinks by 3 (34 columns) while the
    // height grows, so a summing pre-pass to 34 x 10 precedes the kernel.
    const Bytes src = OutsideReference::testPicture(100, 10, 1, 4);
    Bytes reduced(34 * 10);
    rescaleSumming<unsigned char, 1>(reduced.data(), 34, 10, src.data(), 100, 10, nullptr, false);
    const Bytes expect = bspline<1>(reduced, 34, 10, 30, 40);
    EXPECT_EQ(bspline<1>(src, 100, 10, 30, 40), expect);
}

TEST(ResampleBuffer, SameSizeCopiesExactly)
{
    const Bytes src = OutsideReference::testPicture(13, 7, 4);
    EXPECT_EQ(bspline<4>(src, 13, 7, 13, 7), src);
}

TEST(ResampleBuffer, ColourAndAlphaAreInterpolatedSeparately)
{
    // An opaque white pixel next to a transparent black one (BGRA).
    const Bytes src = {255, 255, 255, 255, 0, 0, 0, 0};
    const Bytes out = bspline<4>(src, 2, 1, 8, 1);
    bool sawGray = false;
    for (int x = 0; x < 8; ++x) {
        const uint8_t* p = &out[size_t(x) * 4];
        EXPECT_EQ(p[0], p[3]); // colour follows alpha exactly: not premultiplied
        sawGray |= p[0] > 0 && p[0] < 255;
    }
    EXPECT_TRUE(sawGray);
}

TEST(ResampleBuffer, ThreadedKernelEqualsRowByRowKernel)
{
    // Without progress the passes are spread over the cores; with progress
    // they run row by row. The results must be the same.
    const Bytes src = OutsideReference::testPicture(301, 203, 4, 8);
    ProgressRecorder progress;
    EXPECT_EQ(bspline<4>(src, 301, 203, 517, 390), bspline<4>(src, 301, 203, 517, 390, &progress));
    EXPECT_EQ(progress.lastEstimate, 8 * 390);
    EXPECT_EQ(progress.counted, 8 * 390);
}

TEST(ResampleBuffer, MatchesOpenCv)
{
    // Tolerances: OpenCV's 8-bit INTER_CUBIC uses weights in 11-bit fixed
    // point and INTER_AREA its own float sums: both within 1 level of ours.
    // Interior only: our positions are clamped at the top-left edge where
    // OpenCV extrapolates.
    const std::string dir = OutsideReference::workFolder();
    const Bytes src = OutsideReference::testPicture(97, 61, 4, 2);
    OutsideReference::writeFile(dir + "/src.raw", src.data(), src.size());
    ASSERT_TRUE(OutsideReference::runPython(
        dir,
        "import sys, numpy as np, cv2\n"
        "d = sys.argv[1]\n"
        "a = np.fromfile(d + '/src.raw', np.uint8).reshape(61, 97, 4)\n"
        "cv2.resize(a, (250, 170), interpolation=cv2.INTER_CUBIC).tofile(d + '/cubic.raw')\n"
        "cv2.resize(a, (37, 23), interpolation=cv2.INTER_AREA).tofile(d + '/area.raw')\n"
        "cv2.resize(a, (48, 30), interpolation=cv2.INTER_AREA).tofile(d + '/box.raw')\n",
        dir));
    struct Case {
        const char* file;
        int w, h, margin;
    } cases[] = {{"cubic", 250, 170, 6}, {"area", 37, 23, 1}, {"box", 48, 30, 1}};
    for (const Case& c : cases) {
        const Bytes ref = OutsideReference::readFile(dir + "/" + c.file + ".raw");
        ASSERT_EQ(ref.size(), size_t(c.w) * c.h * 4) << c.file;
        const Bytes out = bspline<4>(src, 97, 61, c.w, c.h);
        const auto d = OutsideReference::compareInterior(out.data(), ref.data(), c.w, c.h, 4, c.margin, 1);
        EXPECT_EQ(d.over, 0) << c.file << ": max diff " << d.maxDiff;
    }
}

TEST(ResampleBuffer, CancelStopsTheKernelAfterTheCurrentRow)
{
    const Bytes src = OutsideReference::testPicture(20, 10, 1, 8);
    const Bytes full = bspline<1>(src, 20, 10, 50, 30);
    ProgressRecorder progress;
    progress.cancelAfter(30 + 4); // column pass done, four rows of the row pass
    const Bytes out = bspline<1>(src, 20, 10, 50, 30, &progress);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 50; ++x)
            EXPECT_EQ(out[size_t(y) * 50 + x], y < 5 ? full[size_t(y) * 50 + x] : 0xCD) << x << "," << y;
}
