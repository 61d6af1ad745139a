// Pyramid levels rendered to QImage: each must give exactly what the plane
// of the same pixels gives.

#include "colorstorage/QImageExchange.h"
#include "datastorage/DataPyramid.h"
#include "datastorage/PixelPlane.h"

#include "ResampleTestSupport.h"
#include "StorageFixture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Nuvel;
using namespace Nuvel::DataStorage;
using namespace ResampleTest;

namespace {

// The leading 4 is the number of channels that follow. Alpha is among them, so the renders below
// go through an image format that carries it.
const ChannelSet kRgba(4u, int(chRed), int(chGreen), int(chBlue), int(chAlpha));

template <class T>
struct Pair {
    std::unique_ptr<DataPyramid> pyramid;
    PixelPlane::ptr_t plane;
};

// The same picture (varying alpha included) as a pyramid and as a plane.
template <class T>
Pair<T> samePixels(int w, int h)
{
    Pair<T> r;
    r.pyramid.reset(new DataPyramid(kRgba, ChannelType(typeOf<T>()), ISize(w, h), DataPyramid::ProfilePtr()));
    r.plane = PixelPlane::ptr_t(new PixelPlane(kRgba, typeOf<T>(), ISize(w, h), PixelPlane::ProfilePtr()));
    // Every channel is filled from its own seed, 3 to 6, and one generated picture goes into both
    // stores. The two therefore start with equal samples.
    unsigned seed = 3;
    for (Channel c : kRgba) {
        const auto pic = picture<T>(w, h, seed++);
        fillChannel(*r.pyramid->channelWriteOnly(c), pic);
        fillChannel(*r.plane->channelReadWrite(c), pic);
    }
    return r;
}

} // namespace

class PyramidLevelImage : public Testing::StorageTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PyramidLevelImage, EveryLevelRendersAsAPlaneOfItsSamples)
{
    const bool force32 = GetParam();
    auto src = samePixels<unsigned short>(300, 200);
    for (const PyramidLevel& level : src.pyramid->levels) {
        // The plane the level should look like: its own (derived) samples.
        PixelPlane want(kRgba, -2, level.size, PixelPlane::ProfilePtr());
        // The plane's channels come from the level itself, so this loop tests the rendering of a
        // level and not how its samples were derived.
        for (Channel c : kRgba)
            want.addChannel(c, *level.channelReadOnly(level.rect(), c));
        QImage got, expected;
        EXPECT_TRUE(DataStorage2QImage<PyramidLevel>(got, level, force32));
        EXPECT_TRUE(DataStorage2QImage(expected, want, force32));
        // Stops the test on a wrong size before the images are compared.
        ASSERT_EQ(got.size(), QSize(level.width(), level.height()));
        // With an alpha channel the format is the same for both values of the parameter.
        EXPECT_EQ(got.format(), QImage::Format_ARGB32);
        EXPECT_EQ(got, expected) << "level " << level.level;
    }
    // Level 0 shows the picture written into the plane twin.
    QImage top, plane;
    // The loop above would miss wrong samples in level 0, because there both sides come from the
    // level. Here the expected image comes from the separately filled plane.
    DataStorage2QImage<PyramidLevel>(top, src.pyramid->levels[0], force32);
    DataStorage2QImage(plane, *src.plane, force32);
    EXPECT_EQ(top, plane);
}

TEST_P(PyramidLevelImage, GrayLevelsRenderIndexedUnlessForced)
{
    DataPyramid gray(ChannelSet(1u, int(chGray)), ChannelType_u8, ISize(130, 70), DataPyramid::ProfilePtr());
    fillChannel(*gray.channelWriteOnly(chGray), picture<unsigned char>(130, 70, 9));
    QImage img;
    // Level 1 halves 130 x 70 to 65 x 35.
    EXPECT_TRUE(DataStorage2QImage<PyramidLevel>(img, gray.levels[1], GetParam()));
    EXPECT_EQ(img.format(), GetParam() ? QImage::Format_RGB32 : QImage::Format_Indexed8);
    EXPECT_EQ(img.size(), QSize(65, 35));

    PyramidLevel none;
    // Starts from a real 4 x 4 image, so a null result proves that rendering the empty level
    // replaced the old content.
    img = QImage(4, 4, QImage::Format_RGB32);
    EXPECT_TRUE(DataStorage2QImage<PyramidLevel>(img, none, GetParam()));
    EXPECT_TRUE(img.isNull());
}

// Runs each test with force32 false and then true.
INSTANTIATE_TEST_SUITE_P(Force32, PyramidLevelImage, ::testing::Bool());
