// Pyramid sources and destinations of the rescalers: each must give exactly
// what the plane version gives on the same pixels.

#include "datastorage/DataPyramid.h"
#include "datastorage/PixelPlane.h"
#include "datastorage/resample/PlaneRescale.h"

#include "ResampleTestSupport.h"
#include "StorageFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

using namespace Nuvel;
using namespace Nuvel::DataStorage;
using namespace ResampleTest;

namespace {

// Alpha is included so that both rescaler versions also have to treat it alike.
const ChannelSet kRgba(4u, int(chRed), int(chGreen), int(chBlue), int(chAlpha));

// T appears in no member. It ties the pair to the sample type its channels were filled with.
template <class T>
struct RescalePair {
    std::unique_ptr<DataPyramid> pyramid;
    PixelPlane::ptr_t plane;
};

// The same picture (varying alpha included) as a pyramid and as a plane.
template <class T>
RescalePair<T> samePixels(int w, int h)
{
    RescalePair<T> r;
    r.pyramid.reset(new DataPyramid(kRgba, ChannelType(typeOf<T>()), ISize(w, h), DataPyramid::ProfilePtr()));
    r.plane = PixelPlane::ptr_t(new PixelPlane(kRgba, typeOf<T>(), ISize(w, h), PixelPlane::ProfilePtr()));
    unsigned seed = 3;
    // Each picture is made once and written to both images, so a difference in the results can
    // only come from the rescaling. Seeds 3 to 6 keep the four channels apart.
    for (Channel c : kRgba) {
        const auto pic = picture<T>(w, h, seed++);
        fillChannel(*r.pyramid->channelWriteOnly(c), pic);
        fillChannel(*r.plane->channelReadWrite(c), pic);
    }
    return r;
}

// Each rescale gets a fresh destination, so no result can carry over from an earlier run.
template <class T>
PixelPlane::ptr_t blankPlane(int w, int h)
{
    return PixelPlane::ptr_t(new PixelPlane(kRgba, typeOf<T>(), ISize(w, h), PixelPlane::ProfilePtr()));
}

// T has to be named by the caller, while Image is deduced and may be a plane or a pyramid; a
// pyramid is read at its base level. The comparison is exact for float too, so both versions must
// reach identical bits in practice and not merely close values.
template <class T, class Image>
void expectSameChannels(const Image& got, const PixelPlane& want)
{
    for (Channel c : kRgba)
        EXPECT_EQ(readChannel<T>(*got.channelReadOnly(c)), readChannel<T>(*want.channelReadOnly(c)))
            << "channel " << int(c);
}

// (source width, height, destination width, height): kernel only, boxed,
// summing, mixed (one axis halves, the other grows), one-sample results.
using Sizes = std::tuple<int, int, int, int>;
// For example, 70x50 to 97x81 grows on both axes, 200x130 to 50x65 shrinks by 4 and 2, and 160x40
// to 50x90 shrinks in width while it grows in height.
const auto kSizes = ::testing::Values(Sizes(70, 50, 97, 81), Sizes(200, 130, 50, 65), Sizes(150, 140, 61, 45),
                                      Sizes(160, 40, 50, 90), Sizes(130, 70, 1, 1));
// No axis grows in these cases. The pair 130x70 to 130x35 keeps the width and halves the height
// only.
const auto kShrinking = ::testing::Values(Sizes(200, 130, 50, 65), Sizes(150, 140, 61, 45), Sizes(130, 70, 130, 35),
                                          Sizes(130, 70, 1, 1));

} // namespace

class PyramidLanczos : public Testing::StorageTest, public ::testing::WithParamInterface<Sizes> {
protected:
    // A template in the fixture lets one size case run for several sample types while GetParam
    // stays within reach.
    template <class T>
    void check()
    {
        int sw, sh, dw, dh;
        std::tie(sw, sh, dw, dh) = GetParam();
        auto src = samePixels<T>(sw, sh);
        auto fromPyramid = blankPlane<T>(dw, dh), fromPlane = blankPlane<T>(dw, dh);
        // The explicit template arguments select the pyramid or the plane as source. All other
        // arguments are the same in both calls.
        rescaleLanczos<T, DataPyramid, PixelPlane>(src.pyramid.get(), fromPyramid.get(), nullptr, false);
        rescaleLanczos<T, PixelPlane, PixelPlane>(src.plane.get(), fromPlane.get(), nullptr, false);
        expectSameChannels<T>(*fromPyramid, *fromPlane);
    }
};

// Each call builds its own images, so the three sample types do not influence one another.
TEST_P(PyramidLanczos, EqualsThePlaneResult)
{
    check<unsigned char>();
    check<unsigned short>();
    check<float>();
}

INSTANTIATE_TEST_SUITE_P(Paths, PyramidLanczos, kSizes);

class PyramidSumming : public Testing::StorageTest, public ::testing::WithParamInterface<Sizes> {
protected:
    template <class T>
    void check()
    {
        int sw, sh, dw, dh;
        std::tie(sw, sh, dw, dh) = GetParam();
        auto src = samePixels<T>(sw, sh);
        // The plane-to-plane result is the reference for both the pyramid source and the pyramid
        // destination.
        auto want = blankPlane<T>(dw, dh), toPlane = blankPlane<T>(dw, dh);
        DataPyramid toPyramid(kRgba, ChannelType(typeOf<T>()), ISize(dw, dh), DataPyramid::ProfilePtr());
        rescaleSumming<T, PixelPlane, PixelPlane>(*src.plane, *want, nullptr, true);
        rescaleSumming<T, DataPyramid, PixelPlane>(*src.pyramid, *toPlane, nullptr, true);
        // Source and destination are both pyramids here. The result is written to the
        // destination's base level, which is where the comparison reads it.
        rescaleSumming<T, DataPyramid, DataPyramid>(*src.pyramid, toPyramid, nullptr, true);
        expectSameChannels<T>(*toPlane, *want);
        expectSameChannels<T>(toPyramid, *want);
    }
};

TEST_P(PyramidSumming, EqualsThePlaneResultIntoPlanesAndPyramids)
{
    check<unsigned char>();
    check<unsigned short>();
    check<float>();
}

// The first argument is only the prefix of the generated test names and has nothing to do with the
// tuple type Sizes.
INSTANTIATE_TEST_SUITE_P(Sizes, PyramidSumming, kShrinking);

class PyramidRescaleEdges : public Testing::StorageTest {};

TEST_F(PyramidRescaleEdges, PyramidWithoutLevelsAndUniformChannels)
{
    // No levels: nothing to read, the destination is left alone.
    DataPyramid empty;
    auto dst = blankPlane<unsigned char>(8, 8);
    const unsigned char seven = 7;
    // A value other than the blank 0 is needed, or a rescaler that cleared the destination would
    // go unnoticed. The 8x8 plane gives the 64 samples expected below.
    dst->channelReadWrite(chRed)->fillRect(IRect(0, 0, 8, 8), &seven);
    rescaleLanczos<unsigned char, DataPyramid, PixelPlane>(&empty, dst.get(), nullptr, false);
    EXPECT_EQ(readChannel<unsigned char>(*dst->channelReadOnly(chRed)), std::vector<unsigned char>(64, 7));

    // A uniform pyramid channel is filled into the destination.
    DataPyramid flat(kRgba, ChannelType_u8, ISize(100, 90), DataPyramid::ProfilePtr());
    const unsigned char v = 200;
    // The fill covers the full 100x90 channel, so there is a single value everywhere.
    for (Channel c : kRgba)
        flat.channelWriteOnly(c)->fillRect(IRect(0, 0, 100, 90), &v);
    // The destination is used again on purpose: red still holds 7 from above, and all of it must
    // be replaced by 200.
    rescaleLanczos<unsigned char, DataPyramid, PixelPlane>(&flat, dst.get(), nullptr, false);
    for (Channel c : kRgba)
        EXPECT_EQ(readChannel<unsigned char>(*dst->channelReadOnly(c)), std::vector<unsigned char>(64, 200));
}
