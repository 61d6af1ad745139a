// The tile driver and the operations' hints at their edges, against a
// sample-by-sample reference through the same public entry:
// - inputs placed at offsets aligned to the tiles in one axis only (and in
//   both, and in neither): every sample the product of the samples placed
//   under it, none read from beside its tile;
// - the four-input blends with three uniform inputs and the fourth varying
//   (each in turn, the first alpha among them): a uniform-tile hint may
//   only shortcut when the result cannot depend on the varying input.

#include "StorageFixture.h"

#include "datastorage/DataChannel.h"
#include "datastorage/ops/BlendModeFactories.h"
#include "datastorage/ops/DataProcessing.h"
#include "datastorage/ops/OpFactories.h"
#include "base/Size.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace Nuvel {
namespace DataStorage {
namespace {

using Testing::StorageTest;
using IRect = Nuvel::Detail::RectT<int>;
using Region = Nuvel::Detail::tRegion<int>;
using Size = BaseDataProcessing::Size;

class OpsEdgeCasesTest : public StorageTest {};

DataProcessingArgument placed(const DataChannel& c, int dx, int dy)
{
    DataProcessingArgument a;
    a.channel = &c;
    a.offset = Nuvel::Detail::PointT<int>(dx, dy);
    return a;
}

std::vector<uint8_t> randomSamples(size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<uint8_t> v(n);
    for (auto& s : v)
        s = uint8_t(rng() % 254 + 1); // never 0 or 255: no tile is uniform
    return v;
}

struct Offset {
    int x, y;
};

TEST_F(OpsEdgeCasesTest, InputsAlignedInOneAxisOnlyAreReadFromTheirOwnTiles)
{
    // The second input's offsets: aligned in x only, in y only, in both, in
    // neither, and aligned in x one sample beside the tile edge in y.
    const Offset offsets[] = { { 64, 5 }, { 0, 63 }, { -64, 1 }, { 128, -3 }, { 5, 64 }, { 63, 0 },
        { 1, -64 }, { 64, 64 }, { 0, 0 }, { 7, 9 } };
    const int w = 200, h = 170;
    DataChannel a(ISize(w, h), -1), b(ISize(w, h), -1);
    const std::vector<uint8_t> va = randomSamples(size_t(w) * h, 1), vb = randomSamples(size_t(w) * h, 2);
    setData(a, a.rect(), va.data(), unsigned(w));
    setData(b, b.rect(), vb.data(), unsigned(w));
    auto op = GetDataProcessing_mul(-1, -1, -1);
    ASSERT_TRUE(op);
    for (const Offset& o : offsets) {
        DataChannel out(ISize(w, h), -1);
        const uint8_t seven = 7;
        out.fillRect(out.rect(), &seven);
        DataProcessingResult res;
        res.channel = &out;
        res.region = Region(out.rect());
        DataProcessing(*op, res, placed(a, 0, 0), placed(b, o.x, o.y), nullptr);
        std::vector<uint8_t> got(size_t(w) * h);
        getData(out, out.rect(), got.data(), unsigned(w));
        const IRect inside = IRect(0, 0, w, h) & IRect(o.x, o.y, o.x + w, o.y + h);
        int wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t want = 7;
                if (inside.contains(Nuvel::Detail::PointT<int>(x, y))) {
                    const uint32_t pa = va[size_t(y) * w + x], pb = vb[size_t(y - o.y) * w + (x - o.x)];
                    want = uint8_t((pa * pb + 127) / 255);
                }
                wrong += got[size_t(y) * w + x] != want;
            }
        EXPECT_EQ(wrong, 0) << "second input at " << o.x << "," << o.y;
    }
}

struct BlendCase {
    const char* name;
    std::function<SmartPtr<BaseDataProcessing>()> make;
    // Source-over's forms round the same pixel slightly differently (one
    // level at most, BlendOps.h); the separable modes have one form.
    int tolerance;
};

// Four u8 inputs (colour, alpha, colour, alpha), one tile each: three
// uniform at the given values and one varying; the driver's result against
// the operation's Do sample by sample on the same values (no hint).
TEST_F(OpsEdgeCasesTest, FourInputBlendsHintOnlyWhatTheVaryingInputCannotChange)
{
    const BlendCase ops[] = {
        { "blend", [] { return GetDataProcessing_blend(-1, -1, -1, -1, -1); }, 1 },
        { "multiply", [] { return GetDataProcessing_multiply(-1, -1, -1, -1, -1); }, 0 },
        { "screen", [] { return GetDataProcessing_screen(-1, -1, -1, -1, -1); }, 0 },
        { "difference", [] { return GetDataProcessing_difference(-1, -1, -1, -1, -1); }, 0 },
        { "overlay", [] { return GetDataProcessing_overlay(-1, -1, -1, -1, -1); }, 0 },
        { "darken", [] { return GetDataProcessing_darken(-1, -1, -1, -1, -1); }, 0 },
    };
    // The uniform values of the four inputs: mid-range alphas, and opaque
    // ones (where the blends take their shortcuts).
    const uint8_t uniforms[][4] = { { 100, 128, 200, 77 }, { 100, 255, 200, 128 }, { 100, 128, 200, 255 },
        { 100, 255, 200, 255 }, { 30, 1, 220, 254 } };
    const int side = 64;
    const std::vector<uint8_t> varying = randomSamples(size_t(side) * side, 3);
    for (const BlendCase& c : ops) {
        for (const auto& u : uniforms) {
            for (int vary = 0; vary < 4; ++vary) {
                SmartPtr<BaseDataProcessing> op = c.make();
                ASSERT_TRUE(op) << c.name;
                DataChannel in[4] = { DataChannel(ISize(side, side), -1), DataChannel(ISize(side, side), -1),
                    DataChannel(ISize(side, side), -1), DataChannel(ISize(side, side), -1) };
                for (int k = 0; k < 4; ++k) {
                    if (k == vary)
                        setData(in[k], in[k].rect(), varying.data(), unsigned(side));
                    else
                        in[k].fillRect(in[k].rect(), &u[k]);
                }
                DataChannel out(ISize(side, side), -1);
                const uint8_t zero = 0;
                out.fillRect(out.rect(), &zero);
                DataProcessingResult res;
                res.channel = &out;
                res.region = Region(out.rect());
                DataProcessing(*op, res, placed(in[0], 0, 0), placed(in[1], 0, 0), placed(in[2], 0, 0),
                    placed(in[3], 0, 0), nullptr);
                std::vector<uint8_t> got(size_t(side) * side);
                getData(out, out.rect(), got.data(), unsigned(side));
                // The reference: a fresh operation's Do, one sample at a time.
                SmartPtr<BaseDataProcessing> ref = c.make();
                int wrong = 0, first = -1;
                for (int i = 0; i < side * side; ++i) {
                    uint8_t s[4] = { u[0], u[1], u[2], u[3] };
                    s[vary] = varying[size_t(i)];
                    uint8_t want = 0;
                    ref->Do(&want, &s[0], &s[1], &s[2], &s[3], Size(1, 1), 0);
                    if (std::abs(int(got[size_t(i)]) - int(want)) > c.tolerance && wrong++ == 0)
                        first = i;
                }
                EXPECT_EQ(wrong, 0) << c.name << ", input " << vary << " varying, uniforms " << int(u[0]) << "/"
                                    << int(u[1]) << "/" << int(u[2]) << "/" << int(u[3]) << ", first at " << first;
            }
        }
    }
}

} // namespace
} // namespace DataStorage
} // namespace Nuvel
