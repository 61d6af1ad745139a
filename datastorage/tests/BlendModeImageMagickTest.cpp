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

// A pixel where the mode and ImageMagick follow different rules by design
// (README "Against ImageMagick"): left out of the comparison.
using MagickSkip = bool (*)(int cb, int a1, int cs, int as);

bool noSkip(int, int, int, int) { return false; }
// Colour dodge: ImageMagick takes a white source as white even over a
// black backdrop; the mode keeps a backdrop whose premultiplied colour
// rounds to nothing (black included) black.
bool dodgeOfBlack(int cb, int a1, int cs, int) { return cs == 255 && (cb * a1 + 127) / 255 == 0; }
// Colour burn: a source that premultiplies to nothing counts the backdrop
// as white where its premultiplied colour rounds to its alpha, else as
// black.
bool burnOfNothing(int, int, int cs, int as) { return (cs * as + 127) / 255 == 0; }

// Divide: 0 / 0 is white here (the backdrop is not below the source),
// black in ImageMagick.
bool zeroOverZero(int cb, int, int cs, int) { return cb == 0 && cs == 0; }

struct MagickCase {
    Mode mode;
    const char* compose;
    MagickSkip skip;
    int opaqueTol;    // opaque layers, 8-bit instance: largest difference in 8-bit steps
    int u8Tol;        // partly transparent layers (ao >= 1/4), 8-bit instance; -1: not compared
    int u16Tol;       // partly transparent layers, 16-bit-domain instance; -1: not compared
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

// One channel of the interleaved pixels as a 64 x 64 tile, in u8 or
// widened to u16.
Tile magickChannel(const std::vector<uint8_t>& p, int c, int code = U8)
{
    Tile t(code);
    for (int i = 0; i < kMagickPixels; ++i)
        t.set(i, p[i * 4 + c] * (code == U16 ? 257 : 1));
    return t;
}

std::vector<uint8_t> runMagick(const std::string& dir, const std::vector<uint8_t>& dst, const std::vector<uint8_t>& src,
                               const char* compose)
{
    OutsideReference::writeFile(dir + "/dst.rgba", dst.data(), dst.size());
    OutsideReference::writeFile(dir + "/src.rgba", src.data(), src.size());
    const std::string size = std::to_string(kMagickSide) + "x" + std::to_string(kMagickSide);
    if (!OutsideReference::runConvert("-size " + size + " -depth 8 'rgba:" + dir + "/dst.rgba' -size " + size +
                                      " -depth 8 'rgba:" + dir + "/src.rgba' -compose " + compose +
                                      " -composite -depth 8 'rgba:" + dir + "/out.rgba'"))
        return {};
    return OutsideReference::readFile(dir + "/out.rgba");
}

// The largest difference over the three colour channels between the mode
// and ImageMagick; the 8-bit layers enter either the 8-bit instance or,
// with the source alpha widened to 16 bits, the 16-bit-domain instance.
int largestDifference(const MagickCase& mc, const std::vector<uint8_t>& dst, const std::vector<uint8_t>& src,
                      const std::vector<uint8_t>& magick, bool wideAlpha, std::string& where)
{
    const int a2Code = wideAlpha ? U16 : U8;
    auto op = make(mc.mode, U8, U8, U8, a2Code);
    const Tile a1 = magickChannel(dst, 3), a2 = magickChannel(src, 3, a2Code);
    int maxDiff = 0;
    for (int c = 0; c < 3; ++c) {
        const Tile x1 = magickChannel(dst, c), x2 = magickChannel(src, c);
        Tile out(U8);
        op->Do(out.data(), x1.data(), a1.data(), x2.data(), a2.data(), Size(kMagickPixels, 1), 0);
        for (int i = 0; i < kMagickPixels; ++i) {
            const int cb = dst[i * 4 + c], ab = dst[i * 4 + 3], cs = src[i * 4 + c], as = src[i * 4 + 3];
            if (mc.skip(cb, ab, cs, as))
                continue;
            const int d = std::abs(int(out.get(i)) - int(magick[i * 4 + c]));
            if (d > maxDiff) {
                maxDiff = d;
                where = "backdrop " + std::to_string(cb) + "/" + std::to_string(ab) + " source " +
                        std::to_string(cs) + "/" + std::to_string(as) + " gives " + std::to_string(int(out.get(i))) +
                        ", ImageMagick " + std::to_string(int(magick[i * 4 + c]));
            }
        }
    }
    return maxDiff;
}

class BlendModeImageMagick : public ::testing::TestWithParam<MagickCase> {};

TEST_P(BlendModeImageMagick, ComposeGivesTheSameColours)
{
    const MagickCase& mc = GetParam();
    const std::string dir = OutsideReference::workFolder();
    for (bool opaque : {true, false}) {
        if (!opaque && mc.u8Tol < 0 && mc.u16Tol < 0)
            continue;
        const auto dst = magickPixels(7, opaque), src = magickPixels(8, opaque);
        const auto magick = runMagick(dir, dst, src, mc.compose);
        ASSERT_EQ(magick.size(), dst.size());
        for (bool wide : {false, true}) {
            const int tol = opaque ? mc.opaqueTol : wide ? mc.u16Tol : mc.u8Tol;
            if (tol < 0)
                continue;
            std::string where;
            const int d = largestDifference(mc, dst, src, magick, wide, where);
            EXPECT_LE(d, tol) << mc.compose << (opaque ? " opaque" : " translucent")
                              << (wide ? ", 16-bit domain: " : ", 8-bit domain: ") << where;
            RecordProperty(std::string(opaque ? "opaque" : "translucent") + (wide ? "16" : "8"), d);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Operators, BlendModeImageMagick,
    ::testing::Values(MagickCase{Mode::Multiply, "Multiply", noSkip, 1, 3, 1},
                      MagickCase{Mode::Screen, "Screen", noSkip, 1, 3, 1},
                      MagickCase{Mode::Overlay, "Overlay", noSkip, 1, 5, 1},
                      MagickCase{Mode::HardLight, "HardLight", noSkip, 1, 4, 1},
                      MagickCase{Mode::SoftLight, "SoftLight", noSkip, 1, 2, 1},
                      MagickCase{Mode::ColorDodge, "ColorDodge", dodgeOfBlack, 1, 3, 1},
                      MagickCase{Mode::ColorBurn, "ColorBurn", burnOfNothing, 1, 3, 1},
                      MagickCase{Mode::Darken, "Darken", noSkip, 0, 2, 1},
                      MagickCase{Mode::Lighten, "Lighten", noSkip, 0, 2, 1},
                      MagickCase{Mode::Difference, "Difference", noSkip, 0, 3, 1},
                      MagickCase{Mode::Exclusion, "Exclusion", noSkip, 1, 6, 1},
                      MagickCase{Mode::Plus, "LinearDodge", noSkip, 0, -1, -1},
                      MagickCase{Mode::PlusNoclip, "LinearDodge", noSkip, 0, 2, 1},
                      MagickCase{Mode::Subtract, "MinusSrc", noSkip, 0, -1, -1},
                      MagickCase{Mode::Divide, "DivideSrc", zeroOverZero, 1, -1, -1}),
    [](const ::testing::TestParamInfo<MagickCase>& i) {
        return std::string(i.param.compose) + "_" + separableBlendModeName(i.param.mode);
    });

} // namespace
