// Separable blend modes against ImageMagick's compose operators on the same
// 8-bit RGBA pixels: the backdrop is the first image of `convert A B
// -compose OP -composite`, the source the second. Each colour channel is
// blended by the u8 instance of the mode at full opacity; the differences
// allowed per mode are explained in datastorage/ops/README.md.

#include "BlendModeTestSupport.h"
#include "OutsideReference.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

using namespace Nuvel::DataStorage;
using namespace BlendTest;

namespace {

constexpr int kMagickSide = 64;
constexpr int kMagickPixels = kMagickSide * kMagickSide;

struct MagickCase {
    Mode mode;
    const char* compose;
    int opaqueTol;      // opaque layers: largest difference allowed in 8-bit steps
    int translucentTol; // partly transparent layers (composite alpha >= 1/4); -1: not compared
};

std::ostream& operator<<(std::ostream& os, const MagickCase& c) { return os << c.compose; }

// Random RGBA pixels; alpha opaque or random in 64..255 (so that the
// composite alpha is at least 1/4).
std::vector<uint8_t> magickPixels(unsigned seed, bool opaque)
{
    std::mt19937 rng(seed);
    std::vector<uint8_t> p(size_t(kMagickPixels) * 4);
    for (int i = 0; i < kMagickPixels; ++i) {
        for (int c = 0; c < 3; ++c) {
            const int pick = int(rng() % 16);
            p[i * 4 + c] = pick == 0 ? 0 : pick == 1 ? 255 : uint8_t(rng() % 256);
        }
        p[i * 4 + 3] = opaque ? 255 : uint8_t(64 + rng() % 192);
    }
    return p;
}

// One channel of the interleaved pixels as a 64 x 64 tile.
Tile magickChannel(const std::vector<uint8_t>& p, int c)
{
    Tile t(U8);
    for (int i = 0; i < kMagickPixels; ++i)
        t.set(i, p[i * 4 + c]);
    return t;
}

class BlendModeImageMagick : public ::testing::TestWithParam<MagickCase> {};

TEST_P(BlendModeImageMagick, ComposeGivesTheSameColours)
{
    const MagickCase& mc = GetParam();
    const std::string dir = OutsideReference::workFolder();
    for (bool opaque : {true, false}) {
        const int tol = opaque ? mc.opaqueTol : mc.translucentTol;
        if (tol < 0)
            continue;
        const auto dst = magickPixels(7, opaque), src = magickPixels(8, opaque);
        OutsideReference::writeFile(dir + "/dst.rgba", dst.data(), dst.size());
        OutsideReference::writeFile(dir + "/src.rgba", src.data(), src.size());
        const std::string size = std::to_string(kMagickSide) + "x" + std::to_string(kMagickSide);
        ASSERT_TRUE(OutsideReference::runConvert("-size " + size + " -depth 8 'rgba:" + dir + "/dst.rgba' -size " +
                                                 size + " -depth 8 'rgba:" + dir + "/src.rgba' -compose " +
                                                 mc.compose + " -composite -depth 8 'rgba:" + dir + "/out.rgba'"));
        const auto magick = OutsideReference::readFile(dir + "/out.rgba");
        ASSERT_EQ(magick.size(), dst.size());

        auto op = make(mc.mode, U8, U8, U8, U8);
        const Tile a1 = magickChannel(dst, 3), a2 = magickChannel(src, 3);
        int maxDiff = 0, worst = -1, worstChannel = 0;
        Tile worstOut(U8);
        for (int c = 0; c < 3; ++c) {
            const Tile x1 = magickChannel(dst, c), x2 = magickChannel(src, c);
            Tile out(U8);
            op->Do(out.data(), x1.data(), a1.data(), x2.data(), a2.data(), Size(kMagickPixels, 1), 0);
            for (int i = 0; i < kMagickPixels; ++i) {
                const int d = std::abs(int(out.get(i)) - int(magick[i * 4 + c]));
                if (d > maxDiff) {
                    maxDiff = d;
                    worst = i;
                    worstChannel = c;
                    worstOut = out;
                }
            }
        }
        EXPECT_LE(maxDiff, tol) << mc.compose << (opaque ? " opaque" : " translucent") << ": backdrop "
                                << int(dst[worst * 4 + worstChannel]) << "/" << int(dst[worst * 4 + 3]) << " source "
                                << int(src[worst * 4 + worstChannel]) << "/" << int(src[worst * 4 + 3]) << " gives "
                                << worstOut.get(worst) << ", ImageMagick " << int(magick[worst * 4 + worstChannel]);
        RecordProperty(opaque ? "maxDiffOpaque" : "maxDiffTranslucent", maxDiff);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Operators, BlendModeImageMagick,
    ::testing::Values(MagickCase{Mode::Multiply, "Multiply", 1, 2}, MagickCase{Mode::Screen, "Screen", 1, 2},
                      MagickCase{Mode::Overlay, "Overlay", 1, 2}, MagickCase{Mode::HardLight, "HardLight", 1, 2},
                      MagickCase{Mode::SoftLight, "SoftLight", 1, 2},
                      MagickCase{Mode::ColorDodge, "ColorDodge", 1, 2},
                      MagickCase{Mode::ColorBurn, "ColorBurn", 1, 2}, MagickCase{Mode::Darken, "Darken", 1, 2},
                      MagickCase{Mode::Lighten, "Lighten", 1, 2}, MagickCase{Mode::Difference, "Difference", 1, 2},
                      MagickCase{Mode::Exclusion, "Exclusion", 1, 2},
                      MagickCase{Mode::Plus, "LinearDodge", 1, 2}, MagickCase{Mode::Subtract, "Minus", 1, 2},
                      MagickCase{Mode::Divide, "Divide", 1, 2}),
    [](const ::testing::TestParamInfo<MagickCase>& i) { return std::string(i.param.compose); });

} // namespace
