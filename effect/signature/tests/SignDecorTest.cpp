// What the signature stage tells a viewer (placement, visible part,
// opacity), and the pyramid form of the blend.

#include "effect/signature/ArtSign.h"

#include "datastorage/ChannelSet.h"
#include "datastorage/DataChannel.h"
#include "datastorage/DataPyramid.h"
#include "datastorage/Transfer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace Nuvel;
using namespace Nuvel::DataStorage;
using namespace Nuvel::Signature;

namespace {

// Checks the signature renderer by comparing what it reports and draws with a second source for
// the same facts. One test runs a sequence of placement and opacity calls on a single sign, with a
// recording view attached, and compares the callbacks and their order with a table. Another blends
// one sign into a plane and into a pyramid holding the same samples, then compares the base and
// the next level. The last expects an empty target or an empty area to stay as it was. In each
// test the area and the decor are set before signUpdateDecor, which comes before signApplyTo.
const Channel kDecorRgba[4] = {chRed, chGreen, chBlue, chAlpha};

// Bytes per sample, for buffer sizes and row strides. Whatever is neither u8 nor u16 counts as 4,
// which fits the float case used here.
int sampleSize(ChannelType t) { return t == ChannelType_u8 ? 1 : t == ChannelType_u16 ? 2 : 4; }

// Random samples in every channel; an opaque alpha when varyAlpha is false.
void fillRandom(PixelPlane& p, unsigned seed, bool varyAlpha)
{
    // A fixed seed gives the same samples on every run, so a failure can be repeated.
    std::mt19937 rng(seed);
    const int n = p.width() * p.height();
    for (Channel c : kDecorRgba) {
        if (!p.hasChannel(c))
            continue;
        const ChannelType t = p.channelType(c);
        std::vector<unsigned char> buf(size_t(n) * sampleSize(t));
        for (int i = 0; i < n; ++i) {
            // An opaque alpha takes no number from the generator. Alpha also comes last in
            // kDecorRgba, so the colours are the same for either value of varyAlpha.
            const bool opaque = c == chAlpha && !varyAlpha;
            if (t == ChannelType_u8) {
                buf[i] = opaque ? 255 : uint8_t(rng());
            } else if (t == ChannelType_u16) {
                const uint16_t v = opaque ? 65535 : uint16_t(rng());
                // The buffer holds plain bytes, so wider samples are copied in instead of written
                // through a cast pointer. Sample 3 of a u16 channel starts at byte 6.
                std::memcpy(&buf[size_t(i) * 2], &v, 2);
            } else {
                // Steps of 1/1000 from 0 to 1, both ends included: a remainder of 250 gives 0.25.
                const float v = opaque ? 1.0f : float(rng() % 1001) / 1000.0f;
                std::memcpy(&buf[size_t(i) * 4], &v, 4);
            }
        }
        // The stride is in bytes, not samples: a u16 row 150 wide takes 300.
        setData(*p.channelWriteOnly(c), p.rect(), buf.data(), unsigned(p.width() * sampleSize(t)));
    }
}

PixelPlane rgbaPlane(int w, int h, ChannelType type, bool alpha)
{
    ChannelSet cs(3, chRed, chGreen, chBlue);
    if (alpha)
        cs.add(chAlpha);
    return PixelPlane(cs, type, ISize(w, h), PixelPlane::ProfilePtr());
}

// Packs the rows without padding, so two results can be compared as vectors. The comparison is by
// byte, so float samples must match exactly, with no tolerance.
std::vector<unsigned char> samples(const DataChannel& ch)
{
    const int s = sampleSize(ch.type());
    std::vector<unsigned char> buf(size_t(ch.width()) * ch.height() * s);
    getData(ch, IRect(0, 0, ch.width(), ch.height()), buf.data(), unsigned(ch.width() * s));
    return buf;
}

ArtsignOption optionAt(int location, bool image, int opacity = 100)
{
    ArtsignOption o;
    o.enabled = true;
    o.useImage = image;
    // The tens digit gives the side and the units digit the alignment: 43 becomes side 40,
    // alignment 3.
    o.side = location / 10 * 10;
    o.alignment = location % 10;
    o.opacity = opacity;
    return o;
}

} // namespace

// ------------------------------------------------------------------ the view

namespace {

// What a view was told, with the renderer's state at that moment.
struct RecordingView : SignView {
    std::vector<std::string> calls;
    IRect part;
    // No step uses -1, so it shows that no callback has set an opacity yet.
    int opacity = -1;
    double mapX = 0;

    void signPlaced(const ArtSign& s) override
    {
        calls.push_back("placed");
        // Stored only here, so a transform that changed without a "placed" call would no longer
        // match the sign's own.
        mapX = s.decorToImage().mapX(0, 0);
    }
    void signPartChanged(const ArtSign& s) override
    {
        calls.push_back("part");
        part = s.sourceRect();
        opacity = s.opacity();
    }
    void signOpacityChanged(const ArtSign& s) override
    {
        calls.push_back("opacity");
        opacity = s.opacity();
    }
};

struct ViewStep {
    const char* what;
    int location;         // 0: signUpdateAlpha(opacity) instead of an update
    bool relocate, refresh;
    int opacity;
    std::vector<std::string> calls;
    int seenOpacity;      // the renderer's opacity afterwards
};

} // namespace

// The view hears of every change a viewer must follow, and only of those.
TEST(SignView, IsToldOfPlacementPartAndOpacity)
{
    ArtSign s;
    s.area = IRect(0, 0, 160, 120);
    s.decor() = rgbaPlane(200, 130, ChannelType_u8, true); // larger than the picture: the part depends on the place
    RecordingView view;
    s.view = &view;
    // The steps share one sign and build on each other, so their order matters. In the second, 90
    // is passed but the sign stays at 60, as neither the part nor a refresh calls for it; the
    // third changes the part and takes the 90.
    const ViewStep steps[] = {
        {"first placement", 22, true, true, 60, {"placed", "part"}, 60},
        {"same place, no refresh", 22, true, false, 90, {"placed"}, 60},
        {"another part", 11, true, false, 90, {"placed", "part"}, 90},
        {"refresh only", 11, false, true, 30, {"part"}, 30},
        {"nothing asked", 22, false, false, 70, {}, 30},
        {"opacity", 0, false, false, 40, {"opacity"}, 40},
    };
    for (const ViewStep& step : steps) {
        // Only the call list is cleared. The part, opacity and mapX last reported stay, to be
        // compared with the sign after later steps.
        view.calls.clear();
        if (step.location)
            s.signUpdateDecor(optionAt(step.location, true, step.opacity), step.relocate, step.refresh);
        else
            s.signUpdateAlpha(step.opacity);
        EXPECT_EQ(view.calls, step.calls) << step.what;
        EXPECT_EQ(s.opacity(), step.seenOpacity) << step.what;
        if (!step.calls.empty()) {
            // The view saw the state the call left.
            EXPECT_EQ(view.opacity, s.opacity()) << step.what;
            EXPECT_DOUBLE_EQ(view.mapX, s.decorToImage().mapX(0, 0)) << step.what;
            EXPECT_EQ(view.part, s.sourceRect()) << step.what;
        }
    }
    // The decor is 200 x 130 and the area 160 x 120, so at location 11 the visible part starts at
    // the decor's origin and is cut to the area's size.
    EXPECT_EQ(view.part, IRect(0, 0, 160, 120));
    s.view = nullptr;
    s.signUpdateDecor(optionAt(22, true), true, true); // no view: nothing to tell
    // The list still holds the last step's "opacity"; a call to the detached view would have added
    // to it.
    EXPECT_EQ(view.calls, std::vector<std::string>{"opacity"});
}

// ------------------------------------------------------------------ pyramid form

struct PyramidCase {
    int location;
    ChannelType type;
    bool alpha;
    // Matters only when alpha is true: false then fills that channel as opaque.
    bool varyAlpha;
    int opacity;
};

class SignApplyPyramid : public ::testing::TestWithParam<PyramidCase> {};

TEST_P(SignApplyPyramid, SameSamplesAsThePlaneAndTheLevelsFollow)
{
    const PyramidCase c = GetParam();
    ArtSign s;
    s.area = IRect(0, 0, 150, 100);
    s.decor() = rgbaPlane(45, 17, ChannelType_u8, true);
    fillRandom(s.decor(), 11, true);
    const ArtsignOption o = optionAt(c.location, false, c.opacity);
    s.signUpdateDecor(o, true, true);

    PixelPlane plane = rgbaPlane(150, 100, c.type, c.alpha);
    fillRandom(plane, 5, c.varyAlpha);
    // Taken from the plane, so alpha is included only in the cases that have it, and the pyramids
    // get the same channels.
    const ChannelSet cs = plane.channelSet(cfColor | cfAlpha);
    DataPyramid pyramid(cs, c.type, ISize(150, 100), DataPyramid::ProfilePtr());
    copy(pyramid, plane, cs, plane.rect(), IPoint(0, 0));
    // Must be copied before the blend; it is what shows later that the blend drew something.
    const PixelPlane before = plane;

    s.signApplyTo(plane);
    s.signApplyTo(pyramid);

    bool changed = false;
    for (Channel ch : kDecorRgba) {
        if (!plane.hasChannel(ch))
            continue;
        const auto want = samples(*plane.channelReadOnly(ch));
        EXPECT_EQ(samples(*pyramid.channelReadOnly(ch)), want) << "channel " << ch;
        // One differing channel is enough. Without this check, two blends that both did nothing
        // would agree and pass.
        changed = changed || want != samples(*before.channelReadOnly(ch));
        // The next level is derived from the blended base.
        DataPyramid fresh(cs, c.type, ISize(150, 100), DataPyramid::ProfilePtr());
        // A pyramid filled from the blended plane gives the expected second level, to set against
        // the one signApplyTo left behind.
        copy(fresh, plane, cs, plane.rect(), IPoint(0, 0));
        // Stops the test before levels[1] is read from a pyramid with a single level.
        ASSERT_GT(pyramid.levels.size(), 1u);
        const IRect r1 = pyramid.levels[1].rect();
        EXPECT_EQ(samples(*pyramid.levels[1].channelReadOnly(r1, ch)), samples(*fresh.levels[1].channelReadOnly(r1, ch)))
            << "channel " << ch;
    }
    EXPECT_TRUE(changed);
}

INSTANTIATE_TEST_SUITE_P(Table, SignApplyPyramid,
                         ::testing::Values(PyramidCase{22, ChannelType_u8, false, false, 100},
                                           PyramidCase{31, ChannelType_u8, true, true, 50},
                                           PyramidCase{43, ChannelType_u16, true, true, 70},
                                           PyramidCase{53, ChannelType_u16, true, false, 100},
                                           PyramidCase{12, ChannelType_float, false, false, 30}));

TEST(SignApplyPyramid, EmptyAreaOrPyramidChangesNothing)
{
    ArtSign s;
    s.decor() = rgbaPlane(10, 10, ChannelType_u8, true);
    fillRandom(s.decor(), 2, false);
    s.area = IRect(0, 0, 50, 50);
    // Placed while the area is still 50 x 50, so the empty pyramid is the only reason to draw
    // nothing in the first half.
    s.signUpdateDecor(optionAt(11, true), true, true);
    DataPyramid empty;
    s.signApplyTo(empty);
    EXPECT_TRUE(empty.levels.empty());

    PixelPlane plane = rgbaPlane(50, 50, ChannelType_u8, false);
    fillRandom(plane, 4, false);
    const auto before = samples(*plane.channelReadOnly(chRed));
    // Emptied after the placement and with no new update, so signApplyTo has to heed the area as
    // it is when called.
    s.area = IRect();
    s.signApplyTo(plane);
    EXPECT_EQ(samples(*plane.channelReadOnly(chRed)), before);
}
