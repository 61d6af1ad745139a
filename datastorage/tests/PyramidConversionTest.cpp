// Conversions between the pyramids and planes: planes made from pyramid
// levels, data pyramids built, updated and assigned from pyramids of pixel
// planes, and the whole-image transfer shortcuts into planes.

#include "datastorage/DataPyramid.h"
#include "datastorage/PixelPlane.h"
#include "datastorage/PyramidPP.h"
#include "datastorage/PyramidScaledPP.h"
#include "datastorage/Transfer.h"

#include "ResampleTestSupport.h"
#include "StorageFixture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <vector>

using namespace Nuvel;
using namespace Nuvel::DataStorage;
using namespace ResampleTest;

namespace {

using Area = Nuvel::Detail::tRegion<int>;

// The first argument is the number of channel ids that follow, so the two must be changed
// together.
ChannelSet conversionRgb() { return ChannelSet(3u, int(chRed), int(chGreen), int(chBlue)); }

// Fills each channel of the base level with its own picture. The seeds run 11, 12, 13, so channels
// that got mixed up would not compare equal.
void paint(DataPyramid& p)
{
    unsigned seed = 11;
    // The size comes from the base level because that is the level channelWriteOnly hands out.
    // With the base at level 1 of a 256x256 pyramid the pictures are 128x128.
    const ISize s = p.levels[size_t(p.baseLevel)].size;
    for (Channel c : conversionRgb())
        fillChannel(*p.channelWriteOnly(c), picture<unsigned char>(s.width, s.height, seed++));
}

// Calls with the same size give the same pixels, since the seeds restart at 3 each time. They
// differ from the seeds of paint().
PixelPlane paintedPlane(int w, int h)
{
    PixelPlane p(conversionRgb(), -1, ISize(w, h), PixelPlane::ProfilePtr());
    unsigned seed = 3;
    for (Channel c : conversionRgb())
        fillChannel(*p.channelWriteOnly(c), picture<unsigned char>(w, h, seed++));
    return p;
}

unsigned char at(const DataChannel& ch, int x, int y)
{
    // One byte receives the sample, so this works for channels of unsigned char only. The last
    // argument of getData is the row length of the buffer, here 1.
    unsigned char v = 0;
    getData(ch, IRect(x, y, x + 1, y + 1), &v, 1);
    return v;
}

} // namespace

class PyramidConversion : public Testing::StorageTest {};

TEST_F(PyramidConversion, PlaneFromALevelSharesItsDerivedChannels)
{
    DataPyramid p(conversionRgb(), -1, ISize(300, 200), DataPyramid::ProfilePtr(new CMM::cProfile));
    paint(p);
    // Building the plane has to derive the whole level first. Sharing a channel with underived
    // tiles would leave blank areas in the plane.
    PixelPlane level1(p.levels[1]);
    EXPECT_EQ(level1.size(), ISize(150, 100));
    // A width of 150 needs three tiles of 64 pixels, the last one partly used.
    EXPECT_EQ(level1.tilesAcross(), 3);
    EXPECT_EQ(level1.count(), 3);
    EXPECT_EQ(level1.commonType(), -1);
    EXPECT_EQ(level1.profile().get(), p.profile().get());
    EXPECT_TRUE(level1.check());
    for (Channel c : conversionRgb()) {
        // The channels member is read directly, because going through the level's channelReadOnly
        // could itself derive tiles and hide a missing derivation.
        EXPECT_EQ(level1.channelReadOnly(c), p.levels[1].channels[c].get()) << c;
        // There is one mask word for each tile, with one bit for each channel number.
        for (uint32_t mask : p.levels[1].validMasks)
            EXPECT_TRUE(mask & (1u << unsigned(c))) << "derived over the whole level first";
    }
    // The level's data is the reduction of the base.
    const std::vector<unsigned char> base = readChannel<unsigned char>(*p.channelReadOnly(chGreen));
    // A row of the base is 300 samples long, so base[300] and base[301] lie below base[0] and
    // base[1]. The sum is formed as unsigned and the shift truncates the average.
    const unsigned expected = (unsigned(base[0]) + base[1] + base[300] + base[301]) >> 2;
    EXPECT_EQ(at(*level1.channelReadOnly(chGreen), 0, 0), expected);

    // Writing the plane leaves the level as it was, and the other way round.
    const unsigned char old = at(*p.levels[1].channels[chRed], 0, 0);
    // This differs from old for every byte value, because 255 is odd and no value equals its own
    // complement.
    const unsigned char v = 255 - old;
    // Asking for write access gives the plane its own red channel before the fill. Blue is not
    // asked for and so stays shared with the level.
    level1.channelReadWrite(chRed)->fillRect(IRect(0, 0, 10, 10), &v);
    EXPECT_EQ(at(*p.levels[1].channels[chRed], 0, 0), old);
    EXPECT_NE(level1.channelReadOnly(chRed), p.levels[1].channels[chRed].get());
    EXPECT_EQ(level1.channelReadOnly(chBlue), p.levels[1].channels[chBlue].get());
}

TEST_F(PyramidConversion, PlaneFromAPyramidIsItsLevelZero)
{
    // A pyramid without levels has no level 0 to take, so the plane ends up with zero size, no
    // channels and no profile.
    DataPyramid none;
    PixelPlane empty(none);
    EXPECT_EQ(empty.size(), ISize(0, 0));
    EXPECT_EQ(empty.count(), 0);
    EXPECT_EQ(empty.profile().get(), nullptr);

    PixelPlane::PalettePtr palette(new DataPalette);
    palette.data()->count = 3;
    DataPyramid indexed(palette, ISize(100, 100), DataPyramid::ProfilePtr(new CMM::cProfile));
    PixelPlane plane(indexed);
    EXPECT_EQ(plane.palette().get(), palette.get());
    EXPECT_EQ(plane.profile().get(), indexed.profile().get());
    EXPECT_EQ(plane.channelReadOnly(chIndexed), indexed.levels[0].channels[chIndexed].get());

    // With the base moved to level 1, level 0 is derived by enlargement.
    DataPyramid moved(conversionRgb(), -1, ISize(256, 256), DataPyramid::ProfilePtr());
    // With false the old data is not kept, and from here on writes go to level 1, which is
    // 128x128.
    moved.SetBaseLevel(1, false);
    const unsigned char v = 42;
    moved.channelWriteOnly(chRed)->fillRect(IRect(0, 0, 128, 128), &v);
    PixelPlane full;
    // Assignment to an existing plane is exercised here, where the cases above use the
    // constructor.
    full = moved;
    EXPECT_EQ(full.size(), ISize(256, 256));
    // Pixel (255, 255) of level 0 comes from (127, 127) of level 1, the last pixel of the fill.
    EXPECT_EQ(at(*full.channelReadOnly(chRed), 255, 255), 42);
}

TEST_F(PyramidConversion, DataPyramidFromPlanePyramidsSharesLevelZero)
{
    PixelPlane plane = paintedPlane(200, 100);
    PyramidPP pp(plane, -1);
    DataPyramid fromPP(pp);
    for (Channel c : conversionRgb())
        EXPECT_EQ(fromPP.levels[0].channels[c].get(), plane.channelReadOnly(c)) << c;
    EXPECT_EQ(fromPP.isSmooth(), 1);

    PyramidScaledPP scaled(plane, -1);
    // This leaves a dirty area in level 0, so the conversion below has work to do before it can
    // share the channels.
    scaled.InvalidateData(IRect(0, 0, 5, 5), conversionRgb(), false);
    DataPyramid fromScaled(scaled);
    EXPECT_TRUE(scaled.levels[0].dirty.isEmpty()) << "level 0 was brought up to date";
    EXPECT_EQ(fromScaled.levels[0].channels[chGreen].get(), plane.channelReadOnly(chGreen));
    // The sizes are 200x100, 100x50 and 50x25. Halving stops once both sides fit into 64.
    EXPECT_EQ(fromScaled.levels.size(), 3u);
}

TEST_F(PyramidConversion, UpdatesAndAssignmentsFromPlanePyramidsSignalOnce)
{
    PixelPlane plane = paintedPlane(200, 100);
    DataPyramid p(conversionRgb(), -1, ISize(200, 100), DataPyramid::ProfilePtr());
    // A new pyramid starts with its whole area marked as changed. Sending that before the spies
    // exist lets their counts start at zero.
    p.NotifyChanges();
    QSignalSpy updated(&p, &DataPyramid::Updated);
    QSignalSpy recreated(&p, &DataPyramid::Recreated);

    PyramidScaledPP scaled(plane, -1);
    p.FastUpdate(scaled, Area(IRect(70, 10, 80, 20)));
    ASSERT_EQ(updated.count(), 1);
    EXPECT_NE(updated.at(0).at(0).toInt(), 0);
    EXPECT_EQ(p.levels[0].channels[chRed].get(), plane.channelReadOnly(chRed));

    // Assigning a plane pyramid that holds the same channels: nothing differs.
    PyramidPP same(plane, -1);
    for (Channel c : conversionRgb())
        p.channelReadOnly(c);
    p = same;
    EXPECT_EQ(updated.count(), 1);
    EXPECT_EQ(recreated.count(), 0);

    // A changed tile is reported; the serial moves on.
    PixelPlane changed = plane;
    // The copied plane shares its channels until the write access below, so only green differs
    // from what the pyramid holds.
    const unsigned char v = 1;
    changed.channelReadWrite(chGreen)->fillRect(IRect(130, 70, 131, 71), &v);
    PyramidPP pp(changed, -1);
    // The region has to be checked inside the slot, as it is emptied once the signal has been
    // sent. The single pixel (130, 70) lies in the tile at column 2, row 1, which spans 128 to 192
    // and 64 to 128, cut off at the image height of 100.
    QObject::connect(&p, &DataPyramid::Updated, [&p](int) {
        EXPECT_EQ(p.changeRegion.rects(), std::vector<IRect>{IRect(128, 64, 192, 100)});
    });
    p = pp;
    ASSERT_EQ(updated.count(), 2);
    // The argument of the signal is its serial number, which must differ between two updates.
    EXPECT_NE(updated.at(1).at(0).toInt(), updated.at(0).at(0).toInt());

    // Another size rebuilds once.
    PyramidScaledPP bigger(paintedPlane(300, 100), -1);
    // A different size cannot be reported as changed tiles, so this goes out as Recreated instead
    // of Updated.
    p = bigger;
    EXPECT_EQ(recreated.count(), 1);
    EXPECT_EQ(p.levels[0].size, ISize(300, 100));
    EXPECT_EQ(p.levels[0].channels[chBlue].get(), bigger.levels[0].plane.channelReadOnly(chBlue));
}

TEST_F(PyramidConversion, WholeCopiesFromLevelsAndPyramidsShareTheirChannels)
{
    DataPyramid p(conversionRgb(), -1, ISize(300, 200), DataPyramid::ProfilePtr());
    paint(p);
    const IPoint zero(0, 0);

    // The whole of level 1 into a plane of its size and format.
    PixelPlane dst(conversionRgb(), -1, ISize(150, 100), PixelPlane::ProfilePtr());
    // The shortcut applies because the rectangle is the whole level, the target point is the
    // origin, and size and channel set agree. The plane then takes over the channel objects
    // themselves.
    copy(dst, p.levels[1], conversionRgb(), p.levels[1].rect(), zero);
    for (Channel c : conversionRgb())
        EXPECT_EQ(dst.channelReadOnly(c), p.levels[1].channels[c].get()) << c;

    // The region forms take the same shortcut.
    PixelPlane viaRegion(conversionRgb(), -1, ISize(150, 100), PixelPlane::ProfilePtr());
    copy(viaRegion, Area(p.levels[1].rect()), p.levels[1], conversionRgb(), zero);
    EXPECT_EQ(viaRegion.channelReadOnly(chGreen), p.levels[1].channels[chGreen].get());

    // A point off the origin or a partial set copies pixels into own channels.
    const struct {
        IPoint point;
        ChannelSet set;
    } copies[] = {{IPoint(1, 0), conversionRgb()}, {zero, ChannelSet(2u, int(chRed), int(chGreen))}};
    // In the first case source pixel (5, 5) arrives at (6, 5), in the second at (5, 5). Adding the
    // point's x covers both.
    for (const auto& c : copies) {
        PixelPlane other(conversionRgb(), -1, ISize(150, 100), PixelPlane::ProfilePtr());
        copy(other, p.levels[1], c.set, p.levels[1].rect(), c.point);
        EXPECT_NE(other.channelReadOnly(chRed), p.levels[1].channels[chRed].get());
        EXPECT_EQ(at(*other.channelReadOnly(chRed), c.point.x + 5, 5), at(*p.levels[1].channels[chRed], 5, 5));
    }

    // A whole pyramid into a plane, area in destination coordinates.
    PixelPlane full(conversionRgb(), -1, ISize(300, 200), PixelPlane::ProfilePtr());
    copy(full, Area(IRect(0, 0, 300, 200)), p, conversionRgb(), zero);
    EXPECT_EQ(full.channelReadOnly(chBlue), p.levels[0].channels[chBlue].get());

    // Empty and outside areas change nothing.
    PixelPlane untouched(conversionRgb(), -1, ISize(150, 100), PixelPlane::ProfilePtr());
    // The pointer shows whether a channel object was exchanged. The sample read at the end catches
    // pixels written into the same object.
    const DataChannel* before = untouched.channelReadOnly(chRed);
    copy(untouched, p.levels[1], conversionRgb(), IRect(10, 10, 10, 50), zero);
    // The target point lies on the right edge of a plane 150 wide, so clipping leaves nothing to
    // copy.
    copy(untouched, p.levels[1], conversionRgb(), IRect(0, 0, 150, 100), IPoint(150, 0));
    copy(untouched, Area(), p, conversionRgb(), zero);
    copy(untouched, Area(IRect(400, 0, 500, 10)), p, conversionRgb(), zero);
    EXPECT_EQ(untouched.channelReadOnly(chRed), before);
    EXPECT_EQ(at(*untouched.channelReadOnly(chRed), 0, 0), 0);
}

TEST_F(PyramidConversion, WholePyramidCopyWithAMovedBaseCopiesPixels)
{
    // The plane would be made from level 0, whose size differs from the base
    // level's: the copy keeps the destination's size and copies the base.
    DataPyramid p(conversionRgb(), -1, ISize(256, 256), DataPyramid::ProfilePtr());
    // The base must be moved before paint(), which takes its picture size from the base level and
    // writes there.
    p.SetBaseLevel(1, false);
    paint(p);
    PixelPlane dst(conversionRgb(), -1, ISize(128, 128), PixelPlane::ProfilePtr());
    copy(dst, Area(IRect(0, 0, 128, 128)), p, conversionRgb(), IPoint(0, 0));
    EXPECT_EQ(dst.size(), ISize(128, 128));
    EXPECT_NE(dst.channelReadOnly(chRed), p.levels[1].channels[chRed].get());
    EXPECT_EQ(readChannel<unsigned char>(*dst.channelReadOnly(chRed)),
        readChannel<unsigned char>(*p.levels[1].channels[chRed]));
}
