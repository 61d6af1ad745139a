// Separable blend modes against GIMP's legacy layer modes on the same
// 8-bit RGBA pixels as the ImageMagick comparison: the backdrop is the
// bottom layer, the source a layer above it in the legacy mode, and the
// image is merged and exported as PNG by gimp-console in batch mode. One
// gimp-console run composes every mode (it starts slowly). gimp-console
// is a test tool (scripts/install-deps.sh installs GIMP): without it the
// test fails. The differences allowed per mode are explained in
// datastorage/ops/README.md.

#include "BlendModeTestSupport.h"
#include "OutsideReference.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Nuvel::DataStorage;
using namespace BlendTest;

namespace {

const char* kGimpConsole = "/usr/bin/gimp-console";

constexpr int kGimpSide = 64;
constexpr int kGimpPixels = kGimpSide * kGimpSide;

// The pixels of the ImageMagick comparison: random RGBA, colours 0 and 255
// one time in eight each, alpha opaque or random in 64..255.
std::vector<uint8_t> gimpPixels(unsigned seed, bool opaque)
{
    std::mt19937 rng(seed);
    std::vector<uint8_t> p(size_t(kGimpPixels) * 4);
    for (int i = 0; i < kGimpPixels; ++i) {
        for (int c = 0; c < 3; ++c) {
            const int pick = int(rng() % 16);
            p[i * 4 + c] = pick == 0 ? 0 : pick == 1 ? 255 : uint8_t(rng() % 256);
        }
        p[i * 4 + 3] = opaque ? 255 : uint8_t(64 + rng() % 192);
    }
    return p;
}

Tile gimpChannel(const std::vector<uint8_t>& p, int c)
{
    Tile t(U8);
    for (int i = 0; i < kGimpPixels; ++i)
        t.set(i, p[i * 4 + c]);
    return t;
}

// A pixel the two sides compute by different rules: left out.
using GimpSkip = bool (*)(int cb, int cs);
bool gimpNoSkip(int, int) { return false; }
// Legacy overlay and soft light are one formula, cb.(cb + 2.cs.(1 - cb)),
// which meets the mode's only where the backdrop is black or white.
bool gimpBackdropNotExtreme(int cb, int) { return cb != 0 && cb != 255; }
// Legacy divide takes 0 / 0 as black; the mode takes it as white (the
// backdrop is not below the source).
bool gimpZeroOverZero(int cb, int cs) { return cb == 0 && cs == 0; }

struct GimpCase {
    Mode mode;
    const char* legacy; // script-fu name of the legacy layer mode
    GimpSkip skip;
    int opaqueTol;      // both layers opaque: largest difference in 8-bit steps
    int translucentTol; // opaque backdrop, partly transparent source; -1: not compared
};

const std::vector<GimpCase>& gimpCases()
{
    static const std::vector<GimpCase> cases = {
        {Mode::Multiply, "MULTIPLY", gimpNoSkip, 0, 1},
        {Mode::Screen, "SCREEN", gimpNoSkip, 0, 1},
        {Mode::Overlay, "OVERLAY", gimpBackdropNotExtreme, 0, 0},
        {Mode::HardLight, "HARDLIGHT", gimpNoSkip, 2, 3},
        {Mode::SoftLight, "SOFTLIGHT", gimpBackdropNotExtreme, 0, 0},
        {Mode::Darken, "DARKEN-ONLY", gimpNoSkip, 0, 1},
        {Mode::Lighten, "LIGHTEN-ONLY", gimpNoSkip, 0, 1},
        {Mode::ColorDodge, "DODGE", gimpNoSkip, 1, 1},
        {Mode::ColorBurn, "BURN", gimpNoSkip, 1, 1},
        {Mode::Difference, "DIFFERENCE", gimpNoSkip, 0, 1},
        {Mode::Subtract, "SUBTRACT", gimpNoSkip, 0, 1},
        {Mode::Divide, "DIVIDE", gimpZeroOverZero, 1, 2},
        {Mode::Plus, "ADDITION", gimpNoSkip, 0, 1},
        {Mode::PlusNoclip, "ADDITION", gimpNoSkip, 0, -1},
    };
    return cases;
}

// Everything GIMP composed, by "<legacy>-opaque" / "<legacy>-translucent":
// 8-bit RGBA, empty where the run failed.
struct GimpResults {
    bool ran = false;
    std::string error;
    std::vector<uint8_t> backdrop, opaqueSource, translucentSource;
    std::map<std::string, std::vector<uint8_t>> out;
};

bool writePng(const std::string& dir, const std::string& name, const std::vector<uint8_t>& p)
{
    OutsideReference::writeFile(dir + "/" + name + ".rgba", p.data(), p.size());
    const std::string size = std::to_string(kGimpSide) + "x" + std::to_string(kGimpSide);
    // PNG32 keeps a plain RGBA file even for few colours (GIMP would open a
    // palette file as an indexed image).
    return OutsideReference::runConvert("-size " + size + " -depth 8 'rgba:" + dir + "/" + name + ".rgba' 'PNG32:" +
                                        dir + "/" + name + ".png'");
}

const GimpResults& gimpResults()
{
    static GimpResults r;
    if (r.ran)
        return r;
    r.ran = true;
    r.backdrop = gimpPixels(7, true);
    r.opaqueSource = gimpPixels(8, true);
    r.translucentSource = gimpPixels(8, false);
    const std::string dir = OutsideReference::workFolder();
    if (!writePng(dir, "dst", r.backdrop) || !writePng(dir, "opaque", r.opaqueSource) ||
        !writePng(dir, "translucent", r.translucentSource)) {
        r.error = "cannot write the layers";
        return r;
    }
    std::string jobs;
    for (const GimpCase& gc : gimpCases())
        for (const char* src : {"opaque", "translucent"}) {
            const std::string name = std::string(gc.legacy) + "-" + src;
            if (r.out.count(name))
                continue;
            r.out[name];
            jobs += " (blend-one \"" + dir + "/" + src + ".png\" LAYER-MODE-" + gc.legacy + "-LEGACY \"" + dir + "/" +
                    name + ".png\")";
        }
    const std::string scheme =
        "(define (blend-one src mode out)"
        " (let* ((img (car (gimp-file-load RUN-NONINTERACTIVE \"" + dir + "/dst.png\" \"dst.png\")))"
        " (fg (car (gimp-file-load-layer RUN-NONINTERACTIVE img src))))"
        " (gimp-image-insert-layer img fg 0 -1)"
        " (gimp-layer-set-mode fg mode)"
        " (let ((m (car (gimp-image-merge-visible-layers img CLIP-TO-IMAGE))))"
        " (file-png-save2 RUN-NONINTERACTIVE img m out out 0 9 0 0 0 0 0 0 0))"
        " (gimp-image-delete img)))" + jobs;
    OutsideReference::writeFile(dir + "/blend.scm", scheme.data(), scheme.size());
    // A private home so the run neither reads nor changes anyone's settings,
    // and a temporary folder of its own inside the work folder (GIMP puts
    // its gimp/ there and leaves it), removed with it.
    const std::string home = dir + "/home";
    const std::string cmd = "mkdir -p '" + home + "/tmp' && HOME='" + home + "' TMPDIR='" + home +
                            "/tmp' GIMP2_DIRECTORY='" + home + "/gimp' XDG_CONFIG_HOME='" + home +
                            "/config' XDG_CACHE_HOME='" + home + "/cache' " + kGimpConsole + " -i -d -f --no-shm -b \"$(cat '" + dir +
                            "/blend.scm')\" -b '(gimp-quit 0)' > '" + dir + "/gimp.log' 2>&1";
    if (!OutsideReference::run(cmd)) {
        r.error = "gimp-console failed, see " + dir + "/gimp.log";
        return r;
    }
    const std::string size = std::to_string(kGimpSide) + "x" + std::to_string(kGimpSide);
    for (auto& [name, pixels] : r.out) {
        if (OutsideReference::runConvert("'" + dir + "/" + name + ".png' -depth 8 'rgba:" + dir + "/" + name +
                                         ".rgba'"))
            pixels = OutsideReference::readFile(dir + "/" + name + ".rgba");
    }
    return r;
}

// The largest difference over the colour channels, and where it is.
int gimpLargestDifference(const GimpCase& gc, const std::vector<uint8_t>& dst, const std::vector<uint8_t>& src,
                          const std::vector<uint8_t>& gimp, std::string& where)
{
    auto op = make(gc.mode, U8, U8, U8, U8);
    const Tile a1 = gimpChannel(dst, 3), a2 = gimpChannel(src, 3);
    int maxDiff = 0;
    for (int c = 0; c < 3; ++c) {
        const Tile x1 = gimpChannel(dst, c), x2 = gimpChannel(src, c);
        Tile out(U8);
        op->Do(out.data(), x1.data(), a1.data(), x2.data(), a2.data(), Size(kGimpPixels, 1), 0);
        for (int i = 0; i < kGimpPixels; ++i) {
            const int cb = dst[i * 4 + c], cs = src[i * 4 + c], as = src[i * 4 + 3];
            if (gc.skip(cb, cs))
                continue;
            const int d = std::abs(int(out.get(i)) - int(gimp[i * 4 + c]));
            if (d > maxDiff) {
                maxDiff = d;
                where = "backdrop " + std::to_string(cb) + " source " + std::to_string(cs) + "/" +
                        std::to_string(as) + " gives " + std::to_string(int(out.get(i))) + ", GIMP " +
                        std::to_string(int(gimp[i * 4 + c]));
            }
        }
    }
    return maxDiff;
}

// One test for every mode: the test runner starts each test in its own
// process, and gimp-console is started once per process.
TEST(BlendModeGimp, LegacyLayerModesGiveTheSameColours)
{
    ASSERT_EQ(access(kGimpConsole, X_OK), 0) << kGimpConsole << " is not installed: run scripts/install-deps.sh";
    const GimpResults& r = gimpResults();
    ASSERT_TRUE(r.error.empty()) << r.error;
    for (const GimpCase& gc : gimpCases()) {
        const std::string mode = separableBlendModeName(gc.mode);
        SCOPED_TRACE(mode + " against " + gc.legacy);
        for (bool opaque : {true, false}) {
            const int tol = opaque ? gc.opaqueTol : gc.translucentTol;
            if (tol < 0)
                continue;
            const auto& src = opaque ? r.opaqueSource : r.translucentSource;
            const auto& gimp = r.out.at(std::string(gc.legacy) + (opaque ? "-opaque" : "-translucent"));
            ASSERT_EQ(gimp.size(), r.backdrop.size());
            // An opaque backdrop stays opaque in both.
            int firstTranslucent = -1;
            for (int i = 0; i < kGimpPixels && firstTranslucent < 0; ++i)
                if (gimp[i * 4 + 3] != 255)
                    firstTranslucent = i;
            EXPECT_EQ(firstTranslucent, -1) << "GIMP's result is not opaque";
            std::string where;
            const int d = gimpLargestDifference(gc, r.backdrop, src, gimp, where);
            EXPECT_LE(d, tol) << (opaque ? "opaque: " : "translucent source: ") << where;
            RecordProperty(mode + (opaque ? "_opaque" : "_translucent"), d);
        }
    }
}

} // namespace
