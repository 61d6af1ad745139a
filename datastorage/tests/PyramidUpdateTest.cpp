// Data pyramids taking over other images: fast updates, assignments,
// construction from images, comparisons and the transfers' sharing tests.

#include "datastorage/DataPyramid.h"
#include "datastorage/PixelPlane.h"
#include "datastorage/Transfer.h"

#include "ResampleTestSupport.h"
#include "StorageFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Nuvel;
using namespace Nuvel::DataStorage;
using namespace ResampleTest;

namespace {

// The first argument is the number of channels that follow, so it has to change together with the
// list.
ChannelSet updateRgbSet() { return ChannelSet(3u, int(chRed), int(chGreen), int(chBlue)); }

// Records the signals of a watched pyramid in order. Both vectors grow together, so regions[i]
// belongs to names[i] until a test clears names alone.
struct Log {
    std::vector<std::string> names;
    std::vector<std::vector<IRect>> regions;
    // The handlers keep the address of this log and of the pyramid, so neither may move or go away
    // while signals can still arrive.
    void watch(DataPyramid& p)
    {
        auto rec = [this, &p](const char* n) {
            return [this, &p, n](int serial) {
                EXPECT_NE(serial, 0);
                names.push_back(n);
                // The region has to be copied while the signal is being delivered: FastUpdate
                // leaves changeRegion empty once it has returned.
                regions.push_back(p.changeRegion.rects());
            };
        };
        QObject::connect(&p, &DataPyramid::Updated, rec("Updated"));
        QObject::connect(&p, &DataPyramid::Recreated, rec("Recreated"));
        QObject::connect(&p, &DataPyramid::ProfileChanged, rec("ProfileChanged"));
        QObject::connect(&p, &DataPyramid::PaletteChanged, rec("PaletteChanged"));
    }
};

// Type -1 is the 8-bit type that picture<unsigned char> fills. Each channel gets its own seed, so
// no two hold the same samples, and the default profile is null.
PixelPlane::ptr_t plane(int w, int h, const PixelPlane::ProfilePtr& profile = PixelPlane::ProfilePtr())
{
    PixelPlane::ptr_t p(new PixelPlane(updateRgbSet(), -1, ISize(w, h), profile));
    unsigned seed = 3;
    for (Channel c : updateRgbSet())
        fillChannel(*p->channelWriteOnly(c), picture<unsigned char>(w, h, seed++));
    return p;
}

} // namespace

class PyramidUpdate : public Testing::StorageTest {};

TEST_F(PyramidUpdate, FastUpdateSharesChannelsAndSignalsOnce)
{
    auto src = plane(200, 100);
    DataPyramid p(updateRgbSet(), -1, ISize(200, 100), DataPyramid::ProfilePtr());
    // Flushes what creating the pyramid left pending before the log is attached, so that the log
    // holds the update's signal alone.
    p.NotifyChanges();
    Log log;
    log.watch(p);
    p.FastUpdate(*src, Nuvel::Detail::tRegion<int>(IRect(70, 10, 80, 20)));
    ASSERT_EQ(log.names, std::vector<std::string>{"Updated"});
    // The reported region is widened to whole tiles of 64: x 70..80 lies in 64..128 and y 10..20
    // in 0..64.
    EXPECT_EQ(log.regions[0], std::vector<IRect>{IRect(64, 0, 128, 64)});
    for (Channel c : updateRgbSet())
        EXPECT_EQ(p.levels[0].channels[c].get(), src->channelReadOnly(c));
    // A write on the pyramid leaves the plane unchanged.
    const unsigned char v = 1;
    p.channelWriteOnly(chRed)->fillRect(IRect(0, 0, 200, 100), &v);
    // The plane's first samples are 14, 17 and 21 for seeds 3, 4 and 5, so a 1 here could come
    // only from the fill. The write must have given the pyramid a channel of its own.
    EXPECT_NE(readChannel<unsigned char>(*src->channelReadOnly(chRed))[0], 1);

    // An empty region with nothing pending shares and emits nothing.
    p.NotifyChanges();
    log.names.clear();
    p.FastUpdate(*src, Nuvel::Detail::tRegion<int>());
    EXPECT_TRUE(log.names.empty());
    // The fill above had separated the two red channels. An empty region therefore limits what is
    // reported, not what is shared.
    EXPECT_EQ(p.levels[0].channels[chRed].get(), src->channelReadOnly(chRed));

    // Another profile object: only ProfileChanged, with nothing left pending.
    auto other = plane(200, 100, PixelPlane::ProfilePtr(new CMM::cProfile));
    p.FastUpdate(*other, Nuvel::Detail::tRegion<int>(IRect(0, 0, 10, 10)));
    // The log was cleared and the empty update added nothing, so this is the full list: the
    // profile change replaces Updated even though a region was passed.
    EXPECT_EQ(log.names, std::vector<std::string>{"ProfileChanged"});
    EXPECT_TRUE(p.changeRegion.isEmpty());
    EXPECT_EQ(p.profile().get(), other->profile().get());
}

TEST_F(PyramidUpdate, AssignmentReportsOnlyWhatDiffersOrRebuilds)
{
    DataPyramid p(updateRgbSet(), -1, ISize(200, 100), DataPyramid::ProfilePtr());
    for (Channel c : updateRgbSet())
        p.channelReadOnly(c); // the base's invalid area is consumed
    p.NotifyChanges();
    // A plane holding the pyramid's own channels: nothing differs.
    PixelPlane same(updateRgbSet(), -1, ISize(200, 100), PixelPlane::ProfilePtr());
    for (Channel c : updateRgbSet()) {
        // A copy of the pointer is handed to the swap, so the pyramid keeps its own channel and
        // both images end up holding the same object.
        DataChannel::ptr_t h = p.levels[0].channels[c];
        same.swapChannel(c, h);
    }
    Log log;
    log.watch(p);
    p = same;
    EXPECT_TRUE(log.names.empty());
    // One tile changed in one channel: that tile is reported.
    const unsigned char v = 9;
    // The channel is shared with the pyramid, so this write has to separate it first. Otherwise
    // both sides would change and the assignment would find no difference.
    same.channelReadWrite(chBlue)->fillRect(IRect(130, 70, 131, 71), &v);
    p = same;
    ASSERT_EQ(log.names, std::vector<std::string>{"Updated"});
    // Pixel (130, 70) lies in the tile from (128, 64) to (192, 128), which is cut at the image
    // height of 100.
    EXPECT_EQ(log.regions[0], std::vector<IRect>{IRect(128, 64, 192, 100)});
    // Another size rebuilds.
    auto bigger = plane(300, 100);
    p = *bigger;
    // The log is not cleared between these steps, so the last entry is the one that belongs to the
    // latest assignment.
    EXPECT_EQ(log.names.back(), "Recreated");
    EXPECT_EQ(p.levels[0].size, ISize(300, 100));
    // A rebuild also takes over the plane's channel objects instead of copying their samples.
    EXPECT_EQ(p.levels[0].channels[chGreen].get(), bigger->channelReadOnly(chGreen));
    // Another profile object reports the whole image.
    auto profiled = plane(300, 100, PixelPlane::ProfilePtr(new CMM::cProfile));
    p = *profiled;
    EXPECT_EQ(log.names.back(), "ProfileChanged");
    // A channel into a pyramid of three channels rebuilds one Alpha channel.
    DataChannel mask(ISize(50, 50), -1);
    p = mask;
    EXPECT_EQ(log.names.back(), "Recreated");
    EXPECT_EQ(p.levels[0].channelSet(ChannelFilter(3)), ChannelSet(1u, int(chAlpha)));
    // A single channel brings no profile, so the one taken from the previous plane must be gone.
    EXPECT_EQ(p.profile().get(), nullptr);
    // Into that one channel: another size of the same type, or the same size
    // of another type, rebuilds as well.
    DataChannel wider(ISize(70, 50), -1);
    p = wider;
    EXPECT_EQ(log.names.back(), "Recreated");
    EXPECT_EQ(p.levels[0].size, ISize(70, 50));
    // Only the type differs from the channel before, which shows that equal size alone does not
    // avoid a rebuild.
    DataChannel deeper(ISize(70, 50), -2);
    p = deeper;
    EXPECT_EQ(log.names.back(), "Recreated");
    EXPECT_EQ(p.levels[0].channelType(chNone), ChannelType(-2));
}

TEST_F(PyramidUpdate, ConstructionFromImagesAndComparisons)
{
    DataPyramid sharp(updateRgbSet(), -1, ISize(300, 300), DataPyramid::ProfilePtr());
    sharp.setSmooth(0);
    DataPyramid fromLevel(sharp.levels[1]);
    // The new pyramid starts smooth although the one it was built from was set to 0: the setting
    // does not come along with a level.
    EXPECT_EQ(fromLevel.isSmooth(), 1);
    EXPECT_EQ(fromLevel.levels[0].size, ISize(150, 150));

    DataPyramid copy(sharp);
    EXPECT_TRUE(copy.fastIsClone(sharp, true));
    const unsigned char v = 4;
    // The 3 x 3 fill touches one tile, so the comparison below reports 64 x 64 pixels and not the
    // nine that were written.
    copy.channelWriteOnly(chRed)->fillRect(IRect(0, 0, 3, 3), &v);
    EXPECT_FALSE(copy.fastIsClone(sharp, true));
    Nuvel::Detail::tRegion<int> diff;
    copy.fastDifferent(sharp, diff, true);
    EXPECT_EQ(diff.rects(), std::vector<IRect>{IRect(0, 0, 64, 64)});
    sharp.levels[0].fastDifferent(sharp.levels[1], diff);
    // Levels of different size, 300 and 150, cannot be matched tile by tile, so the whole of the
    // first one counts as different.
    EXPECT_EQ(diff.rects(), std::vector<IRect>{IRect(0, 0, 300, 300)});
}

TEST_F(PyramidUpdate, SharingTestsAndTransfersIntoPyramids)
{
    auto src = plane(200, 100);
    DataPyramid p(updateRgbSet(), -1, ISize(200, 100), DataPyramid::ProfilePtr());
    const IPoint zero(0, 0);
    // Sharing replaces whole channels, so it is refused when the region misses even the last row,
    // and below when the offset is not zero.
    EXPECT_FALSE(shareWholeSource(p, *src, updateRgbSet(), Nuvel::Detail::tRegion<int>(IRect(0, 0, 200, 99)), zero));
    EXPECT_FALSE(shareWholeSource(p, *src, updateRgbSet(), Nuvel::Detail::tRegion<int>(IRect(0, 0, 200, 100)), IPoint(1, 0)));
    // A refused call must leave the destination's channels as they were.
    EXPECT_NE(p.levels[0].channels[chRed].get(), src->channelReadOnly(chRed));
    EXPECT_TRUE(shareWholeSource(p, *src, updateRgbSet(), Nuvel::Detail::tRegion<int>(IRect(0, 0, 200, 100)), zero));
    EXPECT_EQ(p.levels[0].channels[chRed].get(), src->channelReadOnly(chRed));
    DataChannel ch(ISize(200, 100), -1);
    // The single-channel form keeps the same rule: 100 of the 200 columns are not enough.
    EXPECT_FALSE(shareWholeSource(p, ch, chGreen, Nuvel::Detail::tRegion<int>(IRect(0, 0, 100, 100)), zero));
    EXPECT_TRUE(shareWholeSource(p, ch, chGreen, Nuvel::Detail::tRegion<int>(IRect(0, 0, 200, 100)), zero));

    // The whole-image copy into a pyramid takes the plane's channel objects.
    DataPyramid q(updateRgbSet(), -1, ISize(200, 100), DataPyramid::ProfilePtr());
    Log log;
    log.watch(q);
    copy(q, *src, updateRgbSet(), src->rect(), zero);
    EXPECT_EQ(q.levels[0].channels[chBlue].get(), src->channelReadOnly(chBlue));
    // Nothing was flushed before the log was attached, yet the copy of three channels still ends
    // in one signal.
    EXPECT_EQ(log.names, std::vector<std::string>{"Updated"});
}
