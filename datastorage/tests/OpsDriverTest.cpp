// The tile drivers: clipping, block cutting, uniform-tile hints and their
// fills, copies and shared tiles, outside fill, progress and cancellation,
// and type mismatches.

#include "StorageFixture.h"

#include "datastorage/BaseProgressData.h"
#include "datastorage/DataChannel.h"
#include "datastorage/MonotoneCache.h"
#include "datastorage/ops/DataProcessing.h"
#include "datastorage/ops/OpFactories.h"
#include "base/tests/DeathTestChildren.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace Nuvel {
namespace DataStorage {
namespace {

using Testing::StorageTest;
using IRect = Nuvel::Detail::RectT<int>;
using Region = Nuvel::Detail::tRegion<int>;
using Size = BaseDataProcessing::Size;

class OpsDriverTest : public StorageTest {};

// ------------------------------------------------------------ helpers

template <class T>
std::vector<T> driverSamplesOf(const DataChannel& c)
{
    // The result is dense and row-major, so sample (x, y) sits at y * width + x. T must match the
    // channel's sample type: u8 for -1, u16 for -2 and float for -3 in these tests.
    std::vector<T> v(size_t(c.width()) * size_t(c.height()));
    getData(c, c.rect(), v.data(), unsigned(c.width() * sizeof(T)));
    return v;
}

template <class T>
void setDriverSamples(DataChannel& c, const std::vector<T>& v)
{
    // The vector must hold width * height samples in the same dense layout that driverSamplesOf
    // returns, because only the row pitch in bytes is passed along and not the vector's length.
    setData(c, c.rect(), v.data(), unsigned(c.width() * sizeof(T)));
}

template <class T>
T driverSampleAt(const DataChannel& c, int x, int y)
{
    // A 1 x 1 rectangle makes a single row, so the pitch is just the size of one sample.
    T v {};
    getData(c, IRect(x, y, x + 1, y + 1), &v, sizeof(T));
    return v;
}

std::vector<uint8_t> randomBytes(size_t n, unsigned seed)
{
    // The seed fixes the sequence, so a test can call this twice with the same arguments and get
    // the same bytes. The values run from 1 to 251, so neither 0 nor 255 occurs; tests that need
    // fully transparent or opaque samples write them in afterwards.
    std::mt19937 rng(seed);
    std::vector<uint8_t> v(n);
    for (auto& s : v)
        s = uint8_t(rng() % 251 + 1); // never 0: no tile is uniform
    return v;
}

DataProcessingArgument arg(const DataChannel& c, int dx = 0, int dy = 0)
{
    // Only the channel's address is stored, so the channel must outlive the driver call. The
    // offset is where the input's origin lands in the result: result pixel (x, y) reads input
    // sample (x - dx, y - dy).
    DataProcessingArgument a;
    a.channel = &c;
    a.offset = Nuvel::Detail::PointT<int>(dx, dy);
    return a;
}

DataProcessingResult resultOf(DataChannel& c, const IRect& r, bool fillOutside = false, uint8_t fill = 0)
{
    // The region is in result coordinates and may reach beyond the channel. A test that needs
    // several rectangles adds them to res.region afterwards.
    DataProcessingResult res;
    res.channel = &c;
    res.region = Region(r);
    res.fillOutside = fillOutside;
    res.fillValue = fill;
    return res;
}

// An operation over u8 channels that records what the driver asks and
// answers a fixed hint. Do writes the sum of its inputs plus 1 (wrapping).
class Probe : public BaseDataProcessing {
public:
    // One entry per call from the driver, in call order. A hint query fills only uniform, one flag
    // per input; a Do fills only the block size and tile number.
    struct Call {
        bool isDo;
        int w, h, tile;
        std::vector<bool> uniform;
    };

    // The defaults describe an operation that answers 0, which makes the driver compute the block,
    // and that expects u8 (-1) for the result and for its inputs.
    explicit Probe(int inputs, int hint = 0, int type = -1) : inputs_(inputs), hint_(hint), type_(type) {}

    // Index 0 is the result and 1 to inputs_ are the inputs, the same numbering as in the driver's
    // type mismatch message.
    int ArgumentType(int i) const override { return i >= 0 && i <= inputs_ ? type_ : 0; }
    bool ForceMonotoneHint() const override { return force; }

    // The overloads for one to five inputs all end in hint(), so a test reads one list whatever
    // the input count.
    int MonotoneHint(const void* a) const override { return hint({a}); }
    int MonotoneHint(const void* a, const void* b) const override { return hint({a, b}); }
    int MonotoneHint(const void* a, const void* b, const void* c) const override { return hint({a, b, c}); }
    int MonotoneHint(const void* a, const void* b, const void* c, const void* d) const override
    {
        return hint({a, b, c, d});
    }
    int MonotoneHint(const void* a, const void* b, const void* c, const void* d, const void* e) const override
    {
        return hint({a, b, c, d, e});
    }
    void Do(void* o, const void* a, const Size& s, int t) const override { run(o, {a}, s, t); }
    void Do(void* o, const void* a, const void* b, const Size& s, int t) const override { run(o, {a, b}, s, t); }
    void Do(void* o, const void* a, const void* b, const void* c, const Size& s, int t) const override
    {
        run(o, {a, b, c}, s, t);
    }
    void Do(void* o, const void* a, const void* b, const void* c, const void* d, const Size& s, int t) const override
    {
        run(o, {a, b, c, d}, s, t);
    }
    void Do(void* o, const void* a, const void* b, const void* c, const void* d, const void* e, const Size& s,
            int t) const override
    {
        run(o, {a, b, c, d, e}, s, t);
    }

    // Mutable because the operation's interface is const, while recording has to happen inside
    // those const calls.
    mutable std::vector<Call> calls;
    // When set, the driver asks for a hint even if no input tile is uniform. Tests with random
    // inputs need this for their hint code to be seen at all.
    bool force = false;

    std::vector<Call> dos() const
    {
        std::vector<Call> v;
        for (const Call& c : calls)
            if (c.isDo)
                v.push_back(c);
        return v;
    }

private:
    int hint(std::initializer_list<const void*> u) const
    {
        Call c {false, 0, 0, 0, {}};
        // The driver passes a null pointer for an input that is not uniform in the tile, and a
        // pointer to its value otherwise.
        for (const void* p : u)
            c.uniform.push_back(p != nullptr);
        calls.push_back(c);
        return hint_;
    }
    void run(void* o, std::initializer_list<const void*> in, const Size& s, int t) const
    {
        calls.push_back(Call {true, s.width, s.height, t, {}});
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) {
                // The sum is kept in unsigned and cut to a byte only when stored: inputs 200 and
                // 100 give 301, stored as 45.
                unsigned v = 1;
                for (const void* p : in)
                    v += static_cast<const uint8_t*>(p)[y * 64 + x];
                static_cast<uint8_t*>(o)[y * 64 + x] = uint8_t(v);
            }
    }

    int inputs_, hint_, type_;
};

class CountingProgress : public BaseProgressData {
public:
    void incStep() override
    {
        // Counting comes before the comparison, so cancelAfter = 3 cancels during the third step.
        // The default -1 never matches, as steps only grows from 0.
        ++steps;
        BaseProgressData::incStep();
        if (steps == cancelAfter)
            setCanceled(true);
    }
    int steps = 0;
    int cancelAfter = -1;
};

// ------------------------------------------------------------ walking

TEST_F(OpsDriverTest, AlignedInputGivesOneRunPerWholeTileAndClipsTheBorder)
{
    // 100 x 70 covers 2 x 2 tiles: columns of 64 and 36 samples, rows of 64 and 6.
    DataChannel in(ISize(100, 70), -1), out(ISize(100, 70), -1);
    setDriverSamples(in, randomBytes(7000, 1));
    Probe op(1);
    CountingProgress progress;
    DataProcessingResult res = resultOf(out, IRect(0, 0, 100, 70));
    DataProcessing(op, res, arg(in), &progress);
    const auto dos = op.dos();
    ASSERT_EQ(dos.size(), 4u);
    // With input and result aligned the whole tile is contiguous in both, so it comes as a single
    // run. The clipped tiles cannot, because their rows have gaps, and they keep a real width and
    // height.
    EXPECT_EQ(dos[0].w, 4096);
    EXPECT_EQ(dos[0].h, 1);
    EXPECT_EQ(dos[0].tile, 0);
    EXPECT_EQ(dos[1].w, 36);
    EXPECT_EQ(dos[1].h, 64);
    EXPECT_EQ(dos[1].tile, 1);
    EXPECT_EQ(dos[2].tile, 2);
    EXPECT_EQ(dos[3].w, 36);
    EXPECT_EQ(dos[3].h, 6);
    // One step per tile, independent of the block shape.
    EXPECT_EQ(progress.steps, 4);
    const auto a = driverSamplesOf<uint8_t>(in), r = driverSamplesOf<uint8_t>(out);
    for (size_t i = 0; i < a.size(); ++i)
        ASSERT_EQ(r[i], uint8_t(a[i] + 1)) << i;
}

TEST_F(OpsDriverTest, UnalignedInputIsCutAtItsTileBoundaries)
{
    // Placed at x = 10, the input covers columns 10 to 309, so it limits the region only on the
    // left.
    DataChannel in(ISize(300, 64), -1), out(ISize(256, 64), -1);
    setDriverSamples(in, randomBytes(300 * 64, 2));
    Probe op(1);
    DataProcessingResult res = resultOf(out, IRect(0, 0, 256, 64));
    DataProcessing(op, res, arg(in, 10, 0), nullptr);
    const auto dos = op.dos();
    // Column 0 starts at x = 10 (one block); columns 1..3 are cut at 74, 138, 202.
    ASSERT_EQ(dos.size(), 7u);
    // Column 0 runs from 10 to 64, which is 54 wide. Column 1 is cut at 74 into 10 and 54, and so
    // are the next two: 1 + 3 * 2 = 7 blocks.
    EXPECT_EQ(dos[0].w, 54);
    EXPECT_EQ(dos[1].w, 10);
    EXPECT_EQ(dos[2].w, 54);
    const auto a = driverSamplesOf<uint8_t>(in), r = driverSamplesOf<uint8_t>(out);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 256; ++x)
            ASSERT_EQ(r[y * 256 + x], x < 10 ? 0 : uint8_t(a[y * 300 + x - 10] + 1)) << x << "," << y;
}

TEST_F(OpsDriverTest, BlocksComeRowByRowAndNumberUpToTheSquareOfInputsPlusOne)
{
    // One input at (10, 20), two aligned ones: four blocks per whole tile.
    {
        DataChannel a(ISize(256, 256), -1), b(ISize(256, 256), -1), c(ISize(256, 256), -1);
        DataChannel out(ISize(256, 256), -1);
        setDriverSamples(a, randomBytes(256 * 256, 3));
        setDriverSamples(b, randomBytes(256 * 256, 4));
        setDriverSamples(c, randomBytes(256 * 256, 5));
        Probe op(3);
        // The region is exactly one tile. With four tiles per row its number is 1 * 4 + 1 = 5.
        DataProcessingResult res = resultOf(out, IRect(64, 64, 128, 128));
        DataProcessing(op, res, arg(a), arg(b, 10, 20), arg(c), nullptr);
        const auto dos = op.dos();
        ASSERT_EQ(dos.size(), 4u);
        // Input b has tile boundaries at x = 64 + 10 and y = 64 + 20, which split the tile into 10
        // + 54 by 20 + 44. The order shows that x advances before y.
        const int sizes[4][2] = {{10, 20}, {54, 20}, {10, 44}, {54, 44}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(dos[i].w, sizes[i][0]) << i;
            EXPECT_EQ(dos[i].h, sizes[i][1]) << i;
            EXPECT_EQ(dos[i].tile, 5);
        }
        const auto va = driverSamplesOf<uint8_t>(a), vb = driverSamplesOf<uint8_t>(b), vc = driverSamplesOf<uint8_t>(c);
        const auto r = driverSamplesOf<uint8_t>(out);
        for (int y = 64; y < 128; ++y)
            for (int x = 64; x < 128; ++x)
                ASSERT_EQ(r[y * 256 + x], uint8_t(1 + va[y * 256 + x] + vb[(y - 20) * 256 + x - 10] + vc[y * 256 + x]));
    }
    // N inputs with N different remainders: (N + 1)^2 blocks.
    for (int n = 1; n <= 5; ++n) {
        std::vector<DataChannel> ins;
        // The arguments built below hold the addresses of these elements, so the vector must not
        // grow once they are taken.
        ins.reserve(5);
        for (int i = 0; i < n; ++i) {
            ins.emplace_back(ISize(256, 256), -1);
            setDriverSamples(ins.back(), randomBytes(256 * 256, 10 + i));
        }
        DataChannel out(ISize(256, 256), -1);
        Probe op(n);
        DataProcessingResult res = resultOf(out, IRect(128, 128, 192, 192));
        std::vector<DataProcessingArgument> args;
        for (int i = 0; i < n; ++i)
            args.push_back(arg(ins[i], 3 + 7 * i, 5 + 9 * i));
        switch (n) {
        case 1: DataProcessing(op, res, args[0], nullptr); break;
        case 2: DataProcessing(op, res, args[0], args[1], nullptr); break;
        case 3: DataProcessing(op, res, args[0], args[1], args[2], nullptr); break;
        case 4: DataProcessing(op, res, args[0], args[1], args[2], args[3], nullptr); break;
        default: DataProcessing(op, res, args[0], args[1], args[2], args[3], args[4], nullptr); break;
        }
        EXPECT_EQ(op.dos().size(), size_t((n + 1) * (n + 1))) << n;
        // The count alone would not notice a wrong block size; the areas must also add up to the
        // one tile.
        int area = 0;
        for (const auto& d : op.dos())
            area += d.w * d.h;
        EXPECT_EQ(area, 64 * 64) << n;
    }
}

// ------------------------------------------------------------ clipping and outside fill

TEST_F(OpsDriverTest, OutsideFillCoversWhatTheInputsDoNotCover)
{
    struct Case {
        int type;
        uint8_t fill;
        // The fill value is a byte that is scaled to the full range of the channel's type: 128
        // becomes 128 * 257 = 32896 in u16 and 128 / 255 in float, while u8 takes it as it is.
        float expected; // in the channel's own scale
    } cases[] = {{-3, 255, 1.0f}, {-2, 128, 32896}, {-1, 7, 7}, {-3, 128, 128 * (1.0f / 255.0f)}};
    for (const Case& c : cases) {
        DataChannel in(ISize(50, 50), c.type), out(ISize(100, 100), c.type);
        auto op = GetDataProcessing_invert(c.type, c.type);
        // The region overhangs the result on the left and right, and the input at (20, 20) covers
        // only 20 to 69 on each axis. What is computed is the overlap of all three.
        DataProcessingResult res = resultOf(out, IRect(-10, 0, 120, 80), true, c.fill);
        DataProcessing(*op, res, arg(in, 20, 20), nullptr);
        // Reads with the sample type that belongs to c.type and widens to double, so one set of
        // expectations serves all three formats.
        auto at = [&](int x, int y) -> double {
            if (c.type == -1)
                return driverSampleAt<uint8_t>(out, x, y);
            if (c.type == -2)
                return driverSampleAt<uint16_t>(out, x, y);
            return driverSampleAt<float>(out, x, y);
        };
        const double full = c.type == -1 ? 255 : c.type == -2 ? 65535 : 1.0;
        EXPECT_EQ(at(30, 30), full);              // computed: inverted zero
        EXPECT_EQ(float(at(5, 5)), c.expected);   // cut away, inside the result
        // (99, 79) is the last pixel that lies in both the region and the channel; the row below
        // it, 80, is the first one left alone.
        EXPECT_EQ(float(at(99, 79)), c.expected);
        EXPECT_EQ(at(99, 80), 0);                  // outside the region
    }
    // Without fillOutside the cut part keeps its samples.
    DataChannel in(ISize(50, 50), -1), out(ISize(100, 100), -1);
    // The pattern is one sample in the channel's own type, so a single byte is enough for u8. A
    // nonzero value makes untouched pixels distinguishable from zeroed ones.
    out.fillRect(out.rect(), "\x09");
    auto op = GetDataProcessing_invert(-1, -1);
    DataProcessingResult res = resultOf(out, IRect(0, 0, 100, 100));
    DataProcessing(*op, res, arg(in, 20, 20), nullptr);
    EXPECT_EQ(driverSampleAt<uint8_t>(out, 5, 5), 9);
    EXPECT_EQ(driverSampleAt<uint8_t>(out, 25, 25), 255);
}

TEST_F(OpsDriverTest, RegionOutsideAnInputChangesNothingEvenWithOutsideFill)
{
    DataChannel in(ISize(50, 50), -1), out(ISize(200, 200), -1);
    Probe op(1);
    CountingProgress progress;
    // The input ends at 50 and the region starts at 100, so the overlap is empty. The driver
    // returns before filling, asking for hints or counting steps, even though fillOutside is set.
    DataProcessingResult res = resultOf(out, IRect(100, 100, 200, 200), true, 255);
    DataProcessing(op, res, arg(in), &progress);
    EXPECT_TRUE(op.calls.empty());
    // Starts at 1 so that reading 0 afterwards proves the channel's value was really delivered.
    uint8_t v = 1;
    EXPECT_TRUE(out.isMonotone(&v));
    EXPECT_EQ(v, 0);
    EXPECT_EQ(progress.steps, 0);
    // An empty region checks only the result's type: a mismatched input is
    // not looked at.
    Probe wrong(1, 0, -1);
    DataChannel in16(ISize(10, 10), -2);
    // A default result has an empty region; only the channel needs setting for the type check.
    DataProcessingResult empty;
    empty.channel = &out;
    DataProcessing(wrong, empty, arg(in16), &progress);
    EXPECT_TRUE(wrong.calls.empty());
}

// ------------------------------------------------------------ hints

TEST_F(OpsDriverTest, ConstantHintOnAUniformTileMakesASharedUniformTile)
{
    DataChannel in(ISize(128, 128), -1), out(ISize(128, 128), -1);
    // Filling the whole channel leaves every tile uniform, so the operation gets the value 5
    // through its hint query and can answer with a constant.
    in.fillRect(in.rect(), "\x05");
    std::vector<uint8_t> v = randomBytes(128 * 128, 6);
    setDriverSamples(out, v);
    auto op = GetDataProcessing_invert(-1, -1);
    // 100 rows cover tiles 0 and 1 fully and only the first 36 rows of tiles 2 and 3, which
    // exercises both ways of applying a constant.
    DataProcessingResult res = resultOf(out, IRect(0, 0, 128, 100));
    DataProcessing(*op, res, arg(in), nullptr);
    // Whole tiles became the cached uniform tile of 250 ...
    DataChannel ref(ISize(64, 64), -1);
    // 0xFA is 250, the inverse of 5 (255 - 5).
    ref.fillRect(ref.rect(), "\xFA");
    // Comparing addresses rather than samples shows that no tile of its own was filled: a channel
    // unrelated to the operation holds the same storage.
    EXPECT_EQ(out.pointer_by_number(0), ref.pointer_by_number(0));
    EXPECT_EQ(out.pointer_by_number(1), ref.pointer_by_number(0));
    // ... the partial ones hold it where the region reaches.
    EXPECT_EQ(driverSampleAt<uint8_t>(out, 70, 99), 250);
    // Row 100 is the first one below the region, so the rest of the partial tile must survive the
    // fill.
    EXPECT_EQ(driverSampleAt<uint8_t>(out, 70, 100), v[100 * 128 + 70]);
}

TEST_F(OpsDriverTest, CopyHintSharesWholeTilesOfTheSameTypeAndConvertsOthers)
{
    DataChannel a(ISize(128, 64), -1), b(ISize(128, 64), -1), out(ISize(128, 64), -1), out16(ISize(128, 64), -2);
    setDriverSamples(a, randomBytes(128 * 64, 7));
    b.fillRect(b.rect(), "\x00");
    auto mul = GetDataProcessing_max(-1, -1, -1); // b zero is not a max shortcut ...
    auto sub = GetDataProcessing_sub(-1, -1, -1);  // ... but b zero copies a for sub
    DataProcessingResult res = resultOf(out, out.rect());
    DataProcessing(*sub, res, arg(a), arg(b), nullptr);
    // Equal addresses mean that the result shares the input's tile; a copy with equal samples
    // would not pass.
    EXPECT_EQ(out.pointer_by_number(0), a.pointer_by_number(0));
    EXPECT_EQ(out.pointer_by_number(1), a.pointer_by_number(1));

    auto sub16 = GetDataProcessing_sub(-2, -1, -1);
    // 100 columns make the first tile whole and the second one only 36 wide, so conversion is
    // tested on both.
    DataProcessingResult res16 = resultOf(out16, IRect(0, 0, 100, 64));
    DataProcessing(*sub16, res16, arg(a), arg(b), nullptr);
    const auto va = driverSamplesOf<uint8_t>(a);
    const auto r16 = driverSamplesOf<uint16_t>(out16);
    // Going from u8 to u16 multiplies by 257, so that 255 maps to 65535. Columns from 100 on are
    // outside the region and stay zero.
    for (int i = 0; i < 128 * 64; ++i)
        ASSERT_EQ(r16[i], (i % 128) < 100 ? va[i] * 257 : 0) << i;
    (void)mul;

    // A uniform input is converted once and filled: whole tiles become the
    // shared uniform tile of the converted value.
    DataChannel flat(ISize(128, 64), -1), out2(ISize(128, 64), -2);
    // 0x64 is 100, which becomes 100 * 257 = 25700 in the u16 result.
    flat.fillRect(flat.rect(), "\x64");
    DataProcessingResult res2 = resultOf(out2, IRect(0, 0, 100, 64));
    DataProcessing(*sub16, res2, arg(flat), arg(b), nullptr);
    EXPECT_TRUE(out2.isTileMonotone(0));
    uint16_t value = 0;
    out2.getTileMonotoneValue(0, &value);
    EXPECT_EQ(value, 100 * 257);
    EXPECT_EQ(driverSampleAt<uint16_t>(out2, 99, 63), 100 * 257);
    EXPECT_EQ(driverSampleAt<uint16_t>(out2, 100, 63), 0);
}

TEST_F(OpsDriverTest, InPlaceCopyOfTheResultLeavesItsSamples)
{
    DataChannel c(ISize(100, 100), -1), zero(ISize(100, 100), -1);
    const auto v = randomBytes(100 * 100, 8);
    setDriverSamples(c, v);
    auto sub = GetDataProcessing_sub(-1, -1, -1);
    DataProcessingResult res = resultOf(c, c.rect());
    // Subtracting zero yields the copy hint for the first input, which here is the result channel
    // itself. Source and destination tiles are then the same storage, and the samples have to come
    // through that unchanged.
    DataProcessing(*sub, res, arg(c), arg(zero), nullptr);
    EXPECT_EQ(driverSamplesOf<uint8_t>(c), v);
}

TEST_F(OpsDriverTest, ResultChannelAsInputIsUniformOnlyOnTheFirstBlockOfATile)
{
    // c is fresh, so its tile is uniformly zero until the first block is written into it.
    DataChannel c(ISize(128, 128), -1), other(ISize(200, 200), -1);
    setDriverSamples(other, randomBytes(200 * 200, 9));
    Probe op(2);
    DataProcessingResult res = resultOf(c, IRect(64, 64, 128, 128));
    // The second input's offset cuts the tile into four blocks. After the first one has written
    // its samples, the result tile no longer holds a single value, so treating c as uniform for
    // the later blocks would be wrong.
    DataProcessing(op, res, arg(c), arg(other, 10, 20), nullptr);
    std::vector<Probe::Call> hints;
    for (const auto& call : op.calls)
        if (!call.isDo)
            hints.push_back(call);
    ASSERT_EQ(hints.size(), 1u); // the later blocks have no uniform input
    EXPECT_TRUE(hints[0].uniform[0]);
    EXPECT_FALSE(hints[0].uniform[1]);
    EXPECT_EQ(op.dos().size(), 4u);
}

TEST_F(OpsDriverTest, UnusualHintCodes)
{
    DataChannel a(ISize(64, 64), -1), out(ISize(64, 64), -1);
    setDriverSamples(a, randomBytes(64 * 64, 10));
    const auto before = randomBytes(64 * 64, 11);
    setDriverSamples(out, before);
    // -2 everywhere: nothing changes, yet every tile counts a step.
    Probe keep(1, -2);
    // The input is random, so without forcing, the driver would not ask and would compute the tile
    // instead.
    keep.force = true;
    CountingProgress progress;
    DataProcessingResult res = resultOf(out, out.rect());
    DataProcessing(keep, res, arg(a), &progress);
    EXPECT_EQ(driverSamplesOf<uint8_t>(out), before);
    EXPECT_EQ(progress.steps, 1);
    // A code naming an input the call does not have is computed.
    Probe beyond(1, 4);
    beyond.force = true;
    DataProcessing(beyond, res, arg(a), nullptr);
    EXPECT_EQ(beyond.dos().size(), 1u);
    // Input plus 1 is what Probe computes, so this tells a computed tile apart from a copied or
    // untouched one.
    EXPECT_EQ(driverSampleAt<uint8_t>(out, 3, 3), uint8_t(driverSampleAt<uint8_t>(a, 3, 3) + 1));
    // Codes below -2 are computed too.
    Probe low(1, -7);
    low.force = true;
    DataProcessing(low, res, arg(a), nullptr);
    EXPECT_EQ(low.dos().size(), 1u);
}

// ------------------------------------------------------------ progress and types

TEST_F(OpsDriverTest, CancellationStopsAfterTheCurrentTileWithoutOutsideFill)
{
    // The input covers 4 x 4 tiles and the result is 44 columns wider. A complete run would take
    // 16 steps and then fill columns 256 to 299 with 99.
    DataChannel in(ISize(256, 256), -1), out(ISize(300, 256), -1);
    setDriverSamples(in, randomBytes(256 * 256, 12));
    Probe op(1);
    CountingProgress progress;
    progress.cancelAfter = 3;
    DataProcessingResult res = resultOf(out, out.rect(), true, 99);
    DataProcessing(op, res, arg(in), &progress);
    // The step is counted after the tile's work, so the tile in which cancellation comes is still
    // finished: three steps and three Do calls.
    EXPECT_EQ(progress.steps, 3);
    EXPECT_EQ(op.dos().size(), 3u);
    EXPECT_EQ(driverSampleAt<uint8_t>(out, 290, 0), 0); // not filled
    // This pixel is in the last tile row and column, which the run never reaches.
    EXPECT_EQ(driverSampleAt<uint8_t>(out, 200, 200), 0);

    // Cancelled on entry: no type test, nothing written.
    Probe wrong(1, 0, -2);
    DataProcessing(wrong, res, arg(in), &progress);
    EXPECT_TRUE(wrong.calls.empty());
}

TEST_F(OpsDriverTest, EstimateCountsTileVisitsPerRectangle)
{
    DataChannel in(ISize(256, 256), -1), out(ISize(256, 256), -1);
    Probe op(1);
    CountingProgress progress;
    DataProcessingResult res = resultOf(out, IRect(0, 0, 100, 10));
    // The second rectangle spans rows 50 to 69 and so crosses the tile boundary at 64. Tiles (0,0)
    // and (1,0) are visited once for each rectangle: 2 + 4 = 6 steps.
    res.region.Include(IRect(0, 50, 100, 70));
    DataProcessing(op, res, arg(in), &progress);
    // Two rectangles touching tiles (0,0),(1,0) and (0,0),(1,0),(0,1),(1,1).
    EXPECT_EQ(progress.steps, 6);
}

TEST_F(OpsDriverTest, EmptyRegionTestsOnlyTheResultTypeAndTouchesNothing)
{
    // The inputs are u16 while the operation expects u8 everywhere: with an
    // empty region the driver returns before it looks at them.
    DataChannel in16(ISize(64, 64), -2), out(ISize(64, 64), -1);
    const auto before = randomBytes(64 * 64, 13);
    setDriverSamples(out, before);
    CountingProgress progress;
    // An arbitrary marker: if the driver set an estimate of its own, the 42 would be gone.
    progress.setEstimate(42);
    DataProcessingResult res = resultOf(out, IRect(0, 0, 64, 64), true, 200);
    // Replaces the one-tile region from resultOf, while fillOutside and its value stay set, so
    // that a fill done by mistake would show.
    res.region = Region();
    for (int n : {1, 2, 3, 5}) {
        Probe op(n);
        // Forcing hints makes the empty call list a stronger statement: not even a hint was asked
        // for.
        op.force = true;
        switch (n) {
        case 1: DataProcessing(op, res, arg(in16), &progress); break;
        case 2: DataProcessing(op, res, arg(in16), arg(in16), &progress); break;
        case 3: DataProcessing(op, res, arg(in16), arg(in16), arg(in16), &progress); break;
        default: DataProcessing(op, res, arg(in16), arg(in16), arg(in16), arg(in16), arg(in16), &progress); break;
        }
        EXPECT_TRUE(op.calls.empty()) << n;
    }
    EXPECT_EQ(progress.estimate(), 42); // no new estimate
    EXPECT_EQ(progress.steps, 0);
    EXPECT_EQ(driverSamplesOf<uint8_t>(out), before); // no outside fill either
}

using OpsDriverDeathTest = OpsDriverTest;

// GoogleTest runs suites whose names end in DeathTest before the others, hence the alias for the
// same fixture.
TEST_F(OpsDriverDeathTest, TypeMismatchEndsTheProgram)
{
    const CorvantaTest::DeathTestChildren children; // what the children leave goes with it
    DataChannel in(ISize(64, 64), -1), out16(ISize(64, 64), -2);
    auto op = GetDataProcessing_invert(-1, -1);
    DataProcessingResult res = resultOf(out16, out16.rect());
    // The statement runs in a child process, so this process goes on to the second case. Argument
    // 0 is the result, which is u16 here; the parentheses are escaped because the message is
    // matched as a regular expression.
    EXPECT_DEATH(DataProcessing(*op, res, arg(in), nullptr),
                 "Different type of argument0 \\( DataChannel: -2, Function: -1 \\)");
    DataChannel out(ISize(64, 64), -1), in3(ISize(64, 64), -3);
    // The result and the first input fit, so the message must name argument 2, the second input.
    auto mul = GetDataProcessing_mul(-1, -1, -1);
    DataProcessingResult res8 = resultOf(out, out.rect());
    EXPECT_DEATH(DataProcessing(*mul, res8, arg(in), arg(in3), nullptr),
                 "Different type of argument2 \\( DataChannel: -3, Function: -1 \\)");
}

// ------------------------------------------------------------ real operations

TEST_F(OpsDriverTest, SourceOverThroughTheFourInputDriverMatchesTheKernel)
{
    // Backdrop: a varying colour, an alpha that is opaque on the left half,
    // transparent on a band and varying elsewhere; source at an odd offset.
    const int w = 200, h = 150;
    DataChannel x1(ISize(w, h), -1), a1(ISize(w, h), -1), x2(ISize(w, h), -1), a2(ISize(w, h), -1);
    setDriverSamples(x1, randomBytes(w * h, 13));
    auto alpha = randomBytes(w * h, 14);
    // The limits 128 and 64 lie on tile boundaries, so opaque and transparent areas line up with
    // whole tiles and the hints can act on them.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (x < 128)
                alpha[y * w + x] = 255;
            else if (y >= 64 && y < 128)
                alpha[y * w + x] = 0;
        }
    setDriverSamples(a1, alpha);
    setDriverSamples(x2, randomBytes(w * h, 15));
    setDriverSamples(a2, randomBytes(w * h, 16));
    // Starting as a copy of the backdrop lets pixels that the source does not reach be compared
    // with x1.
    DataChannel out(x1);
    auto op = GetDataProcessing_blend(-1, -1, -1, -1, -1);
    op->SetMasterCoeff(0.7f);
    DataProcessingResult res = resultOf(out, out.rect());
    DataProcessing(*op, res, arg(x1), arg(a1), arg(x2, 30, 40), arg(a2, 30, 40), nullptr);

    // Reference: the kernel on single samples with the form the hints pick
    // (opaque backdrop, transparent backdrop = copy of x2, general).
    auto one = GetDataProcessing_blend(-1, -1, -1, -1, -1);
    // The reference needs the same coefficient as the operation under test, or the two would blend
    // with different weights.
    one->SetMasterCoeff(0.7f);
    const auto vx1 = driverSamplesOf<uint8_t>(x1), va1 = driverSamplesOf<uint8_t>(a1), vx2 = driverSamplesOf<uint8_t>(x2),
               va2 = driverSamplesOf<uint8_t>(a2), r = driverSamplesOf<uint8_t>(out);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int i = y * w + x;
            if (x < 30 || y < 40) {
                ASSERT_EQ(r[i], vx1[i]) << "outside the source: unchanged";
                continue;
            }
            // Undoes the placement at (30, 40): result pixel (30, 40) maps to index 0 of the
            // source.
            const int j = (y - 40) * w + x - 30;
            uint8_t expected;
            const uint8_t full = 255;
            if (x >= 128 && y >= 64 && y < 128) {
                expected = vx2[j]; // uniformly transparent backdrop tile: copy of x2
            } else {
                if (x < 128)
                    one->MonotoneHint(nullptr, &full, nullptr, nullptr);
                uint8_t o = 0;
                one->Do(&o, &vx1[i], &va1[i], &vx2[j], &va2[j], Size(1, 1), 0);
                expected = o;
            }
            ASSERT_EQ(r[i], expected) << x << "," << y;
        }
}

TEST_F(OpsDriverTest, MaskedInterpolationAndTwoSourcesThroughTheirDrivers)
{
    const int w = 130, h = 70;
    DataChannel a(ISize(w, h), -2), b(ISize(w, h), -2), m(ISize(w, h), -1), alA(ISize(w, h), -2),
        alB(ISize(w, h), -2), out(ISize(w, h), -2), out5(ISize(w, h), -2);
    std::mt19937 rng(17);
    std::vector<uint16_t> va(w * h), vb(w * h), vaa(w * h), vab(w * h);
    for (auto* v : {&va, &vb, &vaa, &vab})
        for (auto& s : *v)
            s = uint16_t(rng() % 65536);
    setDriverSamples(a, va);
    setDriverSamples(b, vb);
    setDriverSamples(alA, vaa);
    setDriverSamples(alB, vab);
    auto vm = randomBytes(w * h, 18);
    // i % w is the column, and 64 is the tile width, so the zeros fill the first tile column
    // exactly.
    for (int i = 0; i < w * h; ++i)
        if (i % w < 64)
            vm[i] = 0; // the mask's first tile column is uniformly zero
    setDriverSamples(m, vm);

    auto ipol3 = GetDataProcessing_ipol3(-2, -2, -2, -1);
    ipol3->SetMasterCoeff(0.5f);
    DataProcessingResult res = resultOf(out, out.rect());
    DataProcessing(*ipol3, res, arg(a), arg(b), arg(m), nullptr);
    const auto r = driverSamplesOf<uint16_t>(out);
    for (int i = 0; i < w * h; ++i) {
        if (i % w < 64) {
            // A zero mask gives weight zero, which leaves the first input as it is.
            ASSERT_EQ(r[i], va[i]);
            continue;
        }
        // The mask is widened to 16 bits and multiplied by 32768, the 16-bit form of 0.5, then
        // rounded. A mask of 251 gives 64507, and so a weight of 32254.
        const uint32_t wgt = (uint32_t(vm[i]) * 257 * 32768 + 32767) / 65535;
        // The larger value always comes first in the difference, since a negative one would wrap
        // in the unsigned product. With a = 1000, b = 3000 and weight 32254 the step is 984 and
        // the result 1984.
        const uint32_t e = vb[i] > va[i] ? va[i] + ((vb[i] - va[i]) * wgt + 32767) / 65535
                                         : va[i] - ((va[i] - vb[i]) * wgt + 32767) / 65535;
        ASSERT_EQ(r[i], e) << i;
    }
    // The zero-mask column was shared from a, not computed.
    EXPECT_EQ(out.pointer_by_number(0), a.pointer_by_number(0));

    auto ipol5 = GetDataProcessing_ipol5(-2, -2, -2, -1);
    DataProcessingResult res5 = resultOf(out5, out5.rect());
    DataProcessing(*ipol5, res5, arg(a), arg(alA), arg(b), arg(alB), arg(m), nullptr);
    const auto r5 = driverSamplesOf<uint16_t>(out5);
    for (int i = 0; i < w * h; ++i) {
        uint16_t o = 0;
        // The same operation object supplies the reference one sample at a time, so this checks
        // how the driver cuts, addresses and shortcuts tiles, not the interpolation formula
        // itself.
        ipol5->Do(&o, &va[i], &vaa[i], &vb[i], &vab[i], &vm[i], Size(1, 1), 0);
        ASSERT_EQ(r5[i], o) << i;
    }
}

} // namespace
} // namespace DataStorage
} // namespace Nuvel

namespace Nuvel {
namespace DataStorage {
namespace {

// Random channels with uniform and varying tiles, random offsets and
// regions of several rectangles: the driver's result must equal the product
// computed sample by sample, the outside fill where the inputs do not reach,
// and the old samples elsewhere.
TEST_F(OpsDriverTest, RandomLayoutsMatchASampleBySampleProduct)
{
    // With a fixed seed a failing round can be repeated by running the test again.
    std::mt19937 rng(2024);
    // Returns the channel along with the samples written to it, so expectations come from plain
    // vectors and do not depend on reading the inputs back.
    auto tileLike = [&](int w, int h) {
        DataChannel c(ISize(w, h), -1);
        std::vector<uint8_t> v(size_t(w) * h);
        for (int ty = 0; ty * 64 < h; ++ty)
            for (int tx = 0; tx * 64 < w; ++tx) {
                const int kind = int(rng() % 4); // 0 zero, 1 full, 2 constant, 3 random
                const uint8_t constant = uint8_t(rng() % 256);
                // The last tile of a row or column is cut at the channel's edge, since the sizes
                // are rarely multiples of 64.
                for (int y = ty * 64; y < std::min(h, ty * 64 + 64); ++y)
                    for (int x = tx * 64; x < std::min(w, tx * 64 + 64); ++x)
                        v[size_t(y) * w + x] = kind == 0 ? 0 : kind == 1 ? 255 : kind == 2 ? constant : uint8_t(rng());
            }
        setDriverSamples(c, v);
        return std::make_pair(std::move(c), v);
    };
    auto op = GetDataProcessing_mul(-1, -1, -1);
    for (int round = 0; round < 12; ++round) {
        const int w = 150 + int(rng() % 200), h = 100 + int(rng() % 150);
        auto [a, va] = tileLike(200 + int(rng() % 100), 150 + int(rng() % 100));
        auto [b, vb] = tileLike(200 + int(rng() % 100), 150 + int(rng() % 100));
        auto [out, before] = tileLike(w, h);
        const int ax = int(rng() % 141) - 70, ay = int(rng() % 141) - 70;
        // In every third round b is placed on multiples of 64, so its tiles line up with the
        // result's; in the other rounds its offset is free between -70 and 70.
        const int bx = (round % 3 == 0) ? 64 * int(rng() % 2) : int(rng() % 141) - 70;
        const int by = (round % 3 == 0) ? -64 : int(rng() % 141) - 70;
        DataProcessingResult res;
        res.channel = &out;
        for (int i = 0; i < 1 + round % 3; ++i) {
            // Rectangles may start up to 20 samples outside the result, may run past its far edge
            // and may overlap each other, so clipping and merging are both exercised.
            const int l = int(rng() % (w + 40)) - 20, t = int(rng() % (h + 40)) - 20;
            res.region.Include(IRect(l, t, l + 30 + int(rng() % 200), t + 30 + int(rng() % 150)));
        }
        res.fillOutside = round % 2 == 0;
        res.fillValue = 77;
        // Copied before the call so that the expectation does not depend on what res holds
        // afterwards.
        const Region region = res.region;
        DataProcessing(*op, res, arg(a, ax, ay), arg(b, bx, by), nullptr);

        const auto r = driverSamplesOf<uint8_t>(out);
        // The clipped box of the region and the placed inputs.
        const IRect bounds = region.BoundsBox();
        // Clipping works on the bounding box of the region and not on each rectangle. A region
        // pixel outside this box is not computed, even when some of the inputs do cover it.
        const IRect clip = bounds & out.rect() & IRect(ax, ay, ax + a.width(), ay + a.height()) &
                           IRect(bx, by, bx + b.width(), by + b.height());
        const bool cut = !(clip == bounds);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const size_t i = size_t(y) * w + x;
                uint8_t expected = before[i];
                if (region.contains(Nuvel::Detail::PointT<int>(x, y))) {
                    if (!clip.isEmpty() && clip.contains(Nuvel::Detail::PointT<int>(x, y))) {
                        const uint32_t pa = va[size_t(y - ay) * a.width() + (x - ax)];
                        const uint32_t pb = vb[size_t(y - by) * b.width() + (x - bx)];
                        // Adding 127 before the division rounds to nearest: 200 * 100 gives 20127
                        // / 255 = 78. A factor of 255 returns the other factor exactly.
                        expected = uint8_t((pa * pb + 127) / 255);
                    } else if (cut && res.fillOutside && !clip.isEmpty()) {
                        expected = 77;
                    }
                }
                ASSERT_EQ(r[i], expected) << "round " << round << " at " << x << "," << y;
            }
    }
}

// ------------------------------------------------------------ threshold under uniform masks

// A mask tile that is uniform at exactly the threshold holds the first input
// back (the test is b > t, strictly): the tile is zero; one step above lets
// it through; with invertFlag the tile at the threshold passes.
TEST_F(OpsDriverTest, ThresholdUnderAUniformMaskAtTheThresholdGivesZero)
{
    DataChannel a(ISize(128, 64), -1), mask(ISize(128, 64), -1), out(ISize(128, 64), -1);
    const auto va = randomBytes(128 * 64, 11);
    setDriverSamples(a, va);
    mask.fillRect(IRect(0, 0, 64, 64), "\x80"); // 128 = the threshold of k = 0.5
    mask.fillRect(IRect(64, 0, 128, 64), "\x81");
    for (const bool inverted : {false, true}) {
        // Fresh nonzero samples in each pass, so an expected zero must really have been written
        // and cannot be left over from the pass before.
        setDriverSamples(out, randomBytes(128 * 64, 12));
        auto op = GetDataProcessing_zero_threshold(-1, -1, -1);
        op->SetMasterCoeff(0.5f);
        op->invertFlag = inverted;
        DataProcessingResult res = resultOf(out, out.rect());
        DataProcessing(*op, res, arg(a), arg(mask), nullptr);
        const auto r = driverSamplesOf<uint8_t>(out);
        for (int i = 0; i < 128 * 64; ++i) {
            const bool atThreshold = i % 128 < 64;
            // 128 > 128 fails and 129 > 128 holds, so normally the left tile is zero and the right
            // one is a; invertFlag swaps the two. As a never contains 0, the two outcomes cannot
            // be confused.
            const uint8_t expected = atThreshold != inverted ? 0 : va[i];
            ASSERT_EQ(r[i], expected) << "inverted " << inverted << " at " << i % 128 << "," << i / 128;
        }
    }
}

} // namespace
} // namespace DataStorage
} // namespace Nuvel
