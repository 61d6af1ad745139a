// Region transfers between planes, levels, pyramids and single channels.

#include "datastorage/Transfer.h"

#include "ResampleTestSupport.h"
#include "StorageFixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Nuvel;
using namespace Nuvel::DataStorage;
using namespace ResampleTest;

namespace {

ChannelSet rgbSet() { return ChannelSet(3u, int(chRed), int(chGreen), int(chBlue)); }

PixelPlane::ptr_t copyRgbPlane(int w, int h, int type = -1)
{
    return PixelPlane::ptr_t(new PixelPlane(rgbSet(), type, ISize(w, h), PixelPlane::ProfilePtr()));
}

// Fills each channel of a plane with a distinct picture.
void paintCopySource(PixelPlane& p)
{
    unsigned seed = 1;
    for (Channel c : p.channelSet(cfAll))
        fillChannel(*p.channelWriteOnly(c), picture<unsigned char>(p.width(), p.height(), seed++));
}

unsigned char copiedAt(const DataChannel& ch, int x, int y)
{
    unsigned char v = 0;
    getData(ch, IRect(x, y, x + 1, y + 1), &v, 1);
    return v;
}

} // namespace

class TransferCopy : public Testing::StorageTest {};

TEST_F(TransferCopy, WholePlaneCopySharesChannelsOtherwisePixelsAreCopied)
{
    auto src = copyRgbPlane(130, 70);
    paintCopySource(*src);
    auto dst = copyRgbPlane(130, 70);
    copy(*dst, *src, rgbSet(), src->rect(), IPoint(0, 0));
    for (Channel c : rgbSet())
        EXPECT_EQ(dst->channelReadOnly(c), src->channelReadOnly(c)) << c;
    // A write to either leaves the other unchanged.
    const unsigned char v = 1;
    dst->channelReadWrite(chRed)->fillRect(IRect(0, 0, 5, 5), &v);
    EXPECT_NE(copiedAt(*src->channelReadOnly(chRed), 0, 0), 1);

    // One channel left out, or a point of (1, 0): copies, distinct objects.
    auto other = copyRgbPlane(130, 70);
    copy(*other, *src, ChannelSet(2u, int(chRed), int(chGreen)), src->rect(), IPoint(0, 0));
    EXPECT_NE(other->channelReadOnly(chRed), src->channelReadOnly(chRed));
    EXPECT_EQ(readChannel<unsigned char>(*other->channelReadOnly(chGreen)),
        readChannel<unsigned char>(*src->channelReadOnly(chGreen)));
    EXPECT_EQ(copiedAt(*other->channelReadOnly(chBlue), 3, 3), 0) << "outside the set";
    // Aligned whole tiles are shared, not copied.
    EXPECT_EQ(other->channelReadOnly(chGreen)->pointer_by_number(0), src->channelReadOnly(chGreen)->pointer_by_number(0));
    auto shifted = copyRgbPlane(130, 70);
    copy(*shifted, *src, rgbSet(), src->rect(), IPoint(1, 0));
    EXPECT_NE(shifted->channelReadOnly(chBlue), src->channelReadOnly(chBlue));
    EXPECT_EQ(copiedAt(*shifted->channelReadOnly(chBlue), 1, 0), copiedAt(*src->channelReadOnly(chBlue), 0, 0));

    // The region forms, in source and in destination coordinates: the whole
    // plane at offset (0, 0) is shared; at (1, 0) or (0, 1) it moves.
    const Nuvel::Detail::tRegion<int> whole(src->rect());
    for (const IPoint offset : {IPoint(0, 0), IPoint(1, 0), IPoint(0, 1)}) {
        for (bool inDestination : {false, true}) {
            SCOPED_TRACE(testing::Message() << offset.x << ", " << offset.y << (inDestination ? " destination" : " source"));
            auto p = copyRgbPlane(130, 70);
            if (inDestination)
                copy(*p, whole, *src, rgbSet(), offset);
            else
                copy(*p, *src, rgbSet(), whole, offset);
            const bool shared = offset.x == 0 && offset.y == 0;
            EXPECT_EQ(p->channelReadOnly(chGreen) == src->channelReadOnly(chGreen), shared);
            EXPECT_EQ(copiedAt(*p->channelReadOnly(chGreen), offset.x + 2, offset.y + 3),
                copiedAt(*src->channelReadOnly(chGreen), 2, 3));
        }
    }
}

TEST_F(TransferCopy, RectanglePointAndRegionOffsetConventions)
{
    auto src = copyRgbPlane(40, 40);
    paintCopySource(*src);
    const unsigned char s = copiedAt(*src->channelReadOnly(chRed), 10, 10);
    // Rectangle (10, 10, 20, 20) copiedAt point (0, 0) lands on (0, 0, 10, 10).
    auto a = copyRgbPlane(40, 40);
    copy(*a, *src, rgbSet(), IRect(10, 10, 20, 20), IPoint(0, 0));
    EXPECT_EQ(copiedAt(*a->channelReadOnly(chRed), 0, 0), s);
    EXPECT_EQ(copiedAt(*a->channelReadOnly(chRed), 10, 10), 0);
    // A region of that rectangle with offset (0, 0) lands on (10, 10, 20, 20).
    auto b = copyRgbPlane(40, 40);
    copy(*b, *src, rgbSet(), Nuvel::Detail::tRegion<int>(IRect(10, 10, 20, 20)), IPoint(0, 0));
    EXPECT_EQ(copiedAt(*b->channelReadOnly(chRed), 10, 10), s);
    EXPECT_EQ(copiedAt(*b->channelReadOnly(chRed), 9, 9), 0);
    // Region in destination coordinates, partly outside the source: only
    // the part inside is read.
    auto c = copyRgbPlane(40, 40);
    copy(*c, Nuvel::Detail::tRegion<int>(IRect(30, 30, 40, 40)), *src, rgbSet(), IPoint(20, 20));
    EXPECT_EQ(copiedAt(*c->channelReadOnly(chRed), 30, 30), copiedAt(*src->channelReadOnly(chRed), 10, 10));
    // Region partly outside the destination: only the part inside lands.
    auto small = copyRgbPlane(15, 15);
    copy(*small, *src, rgbSet(), Nuvel::Detail::tRegion<int>(IRect(0, 0, 40, 40)), IPoint(5, 5));
    EXPECT_EQ(copiedAt(*small->channelReadOnly(chRed), 14, 14), copiedAt(*src->channelReadOnly(chRed), 9, 9));
    // Empty and outside areas change nothing.
    auto d = copyRgbPlane(40, 40);
    copy(*d, *src, rgbSet(), IRect(5, 5, 5, 9), IPoint(0, 0));
    copy(*d, *src, rgbSet(), IRect(0, 0, 10, 10), IPoint(50, 50));
    copy(*d, Nuvel::Detail::tRegion<int>(IRect(0, 0, 10, 10)), *src, rgbSet(), IPoint(-100, 0));
    EXPECT_EQ(readChannel<unsigned char>(*d->channelReadOnly(chRed)), std::vector<unsigned char>(1600, 0));
}

// A rectangle copy takes its width from the rectangle's width and its
// height from its height: rectangles wide and tall, at points whose x and y
// differ, into a destination of another width and height than the source,
// one of them cut by the destination's right and bottom edges; every pixel
// of every channel of the destination against a plain copy.
TEST_F(TransferCopy, RectangleCopyTakesEachSideFromItsOwnAxis)
{
    auto src = copyRgbPlane(60, 50);
    paintCopySource(*src);
    struct Case {
        IRect rect;
        IPoint point;
    };
    const Case cases[] = {
        {IRect(3, 5, 40, 14), IPoint(10, 20)},  // 37 x 9
        {IRect(4, 2, 12, 33), IPoint(25, 7)},   // 8 x 31
        {IRect(1, 0, 51, 30), IPoint(30, 25)},  // 50 x 30, cut to 40 x 20
        {IRect(20, 3, 59, 49), IPoint(-5, -2)}, // cut at the left and top
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rect.left << ", " << c.rect.top << ", " << c.rect.right << ", "
                                        << c.rect.bottom << " at " << c.point.x << ", " << c.point.y);
        auto dst = copyRgbPlane(70, 45);
        copy(*dst, *src, rgbSet(), c.rect, c.point);
        for (Channel ch : rgbSet()) {
            const std::vector<unsigned char> from = readChannel<unsigned char>(*src->channelReadOnly(ch));
            const std::vector<unsigned char> got = readChannel<unsigned char>(*dst->channelReadOnly(ch));
            int wrong = 0;
            for (int y = 0; y < 45; ++y)
                for (int x = 0; x < 70; ++x) {
                    const int sx = x - c.point.x + c.rect.left, sy = y - c.point.y + c.rect.top;
                    const bool inside = sx >= c.rect.left && sx < c.rect.right && sy >= c.rect.top && sy < c.rect.bottom;
                    const unsigned char want = inside ? from[std::size_t(sy) * 60 + std::size_t(sx)] : 0;
                    if (got[std::size_t(y) * 70 + std::size_t(x)] != want && wrong++ < 3)
                        ADD_FAILURE() << "channel " << ch << " at " << x << ", " << y << ": "
                                      << int(got[std::size_t(y) * 70 + std::size_t(x)]) << " for " << int(want);
                }
            EXPECT_EQ(wrong, 0) << "channel " << ch;
        }
    }
}

TEST_F(TransferCopy, DirtyAreasCopyOnlyTheDirtySetOverTheColourRegion)
{
    auto src = copyRgbPlane(64, 64);
    paintCopySource(*src);
    auto dst = copyRgbPlane(64, 64);
    ChannelsDirty dirty;
    dirty.Include(chRed, IRect(0, 0, 8, 8));
    copy(*dst, *src, dirty, IPoint(0, 0));
    EXPECT_EQ(copiedAt(*dst->channelReadOnly(chRed), 7, 7), copiedAt(*src->channelReadOnly(chRed), 7, 7));
    EXPECT_EQ(copiedAt(*dst->channelReadOnly(chRed), 8, 8), 0);
    EXPECT_EQ(copiedAt(*dst->channelReadOnly(chGreen), 1, 1), 0) << "green is not dirty";
    auto back = copyRgbPlane(64, 64);
    copy(*back, dirty, *src, IPoint(8, 8));
    EXPECT_EQ(copiedAt(*back->channelReadOnly(chRed), 0, 0), 0);
}

TEST_F(TransferCopy, PyramidsAreWrittenInTheBaseAndDeriveTheRest)
{
    auto src = copyRgbPlane(128, 128);
    const unsigned char v = 180;
    src->channelWriteOnly(chGreen)->fillRect(src->rect(), &v);
    DataPyramid p(rgbSet(), -1, ISize(256, 256), DataPyramid::ProfilePtr());
    p.NotifyChanges();
    copy(p, *src, rgbSet(), src->rect(), IPoint(0, 0));
    EXPECT_EQ(p.changeRegion.rects(), std::vector<IRect>{IRect(0, 0, 128, 128)});
    const DataChannel* l1 = p.levels[1].channelReadOnly(IRect(0, 0, 128, 128), chGreen);
    EXPECT_EQ(copiedAt(*l1, 63, 63), 180);
    EXPECT_EQ(copiedAt(*l1, 64, 64), 0);
    // A user channel is never held by a pyramid: nothing is copied.
    PixelPlane user(ChannelSet(1u, int(chUser0)), -1, ISize(64, 64), PixelPlane::ProfilePtr());
    p.NotifyChanges();
    copy(p, user, ChannelSet(1u, int(chUser0)), user.rect(), IPoint(0, 0));
    EXPECT_TRUE(p.changeRegion.isEmpty());
    // A plane reads a pyramid's level 0, a level reads from a plane.
    auto out = copyRgbPlane(256, 256);
    copy(*out, p, rgbSet(), IRect(0, 0, 256, 256), IPoint(0, 0));
    EXPECT_EQ(copiedAt(*out->channelReadOnly(chGreen), 127, 127), 180);
    copy(p.levels[2], *src, rgbSet(), IRect(0, 0, 10, 10), IPoint(0, 0));
    EXPECT_EQ(copiedAt(*p.levels[2].channels[chGreen], 9, 9), 180);
}

TEST_F(TransferCopy, SampleTypesAreConvertedAndSingleChannelsTakePart)
{
    auto wide = copyRgbPlane(10, 10, -2);
    const unsigned short full = 65535;
    wide->channelWriteOnly(chBlue)->fillRect(wide->rect(), &full);
    auto narrow = copyRgbPlane(10, 10, -1);
    copy(*narrow, *wide, rgbSet(), wide->rect(), IPoint(0, 0));
    EXPECT_EQ(copiedAt(*narrow->channelReadOnly(chBlue), 5, 5), 255);

    DataChannel single(ISize(10, 10), -1);
    const unsigned char seven = 7;
    single.fillRect(IRect(0, 0, 10, 10), &seven);
    copy(*narrow, single, chRed, IRect(0, 0, 4, 4), IPoint(6, 6));
    EXPECT_EQ(copiedAt(*narrow->channelReadOnly(chRed), 9, 9), 7);
    EXPECT_EQ(copiedAt(*narrow->channelReadOnly(chRed), 5, 5), 0);
    copy(*narrow, Nuvel::Detail::tRegion<int>(IRect(0, 0, 2, 2)), single, chGreen, IPoint(0, 0));
    EXPECT_EQ(copiedAt(*narrow->channelReadOnly(chGreen), 1, 1), 7);
    copy(*narrow, single, chAlpha, IRect(0, 0, 4, 4), IPoint(0, 0)); // absent: nothing
    EXPECT_FALSE(narrow->hasChannel(chAlpha));

    DataChannel out(ISize(10, 10), -1);
    copy(out, *narrow, chBlue, Nuvel::Detail::tRegion<int>(IRect(2, 2, 4, 4)), IPoint(1, 1));
    EXPECT_EQ(copiedAt(out, 4, 4), 255);
    EXPECT_EQ(copiedAt(out, 2, 2), 0);
    copy(out, Nuvel::Detail::tRegion<int>(IRect(0, 0, 1, 1)), *narrow, chRed, IPoint(-9, -9));
    EXPECT_EQ(copiedAt(out, 0, 0), 7);
    markMonotones(*narrow, narrow->rect());
    EXPECT_EQ(copiedAt(*narrow->channelReadOnly(chBlue), 0, 0), 255);
}
