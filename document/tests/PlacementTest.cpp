/*
 * Checks the arithmetic that places moved or transformed rasters in a document, the layers that
 * use it, and the fitting of layers to a document's sample type, profile and blend channels.
 * Placement takes a content rectangle and a document size and yields a plane size, the plane's
 * offset and a destination inside the plane. The fitting tests set up a document first and then
 * validate a layer against it, watching whether a plane is shared, because a shared one must not
 * be changed under its other owner. The last tests cover the document transform: pivot, rotation,
 * shear and whether it can be inverted.
 */
#include "document/DocumentData.h"
#include "document/RasterPlacement.h"
#include "document/sDocXForm.h"

#include "TestLayers.h"

#include "colorstorage/GetProcessingCMM.h"
#include "colorstorage/ProfileRegistry.h"
#include "datastorage/PixelExchange.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

using namespace Nuvel;
using namespace Nuvel::Document;
using namespace Nuvel::Document::Testing;

// The first five fields are inputs, with document being the document's size; size, offset and
// destination are the expected results. Rectangles are given as left, top, right, bottom.
struct MoveCase {
    const char* name;
    IRect content;
    ISize raster;
    IPoint origin;
    bool crop;
    ISize document;
    ISize size;
    IPoint offset;
    IPoint destination;
};

class PlaceMovedTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(PlaceMovedTest, SizesOffsetsAndDestinations)
{
    const MoveCase& c = GetParam();
    // This argument works both ways: it enters as the document size and returns as the size of the
    // new plane.
    ISize size = c.document;
    IPoint offset, destination;
    ASSERT_TRUE(PlaceMovedRaster(c.content, c.raster, c.origin, c.crop, size, offset, destination));
    EXPECT_EQ(size, c.size);
    EXPECT_EQ(offset, c.offset);
    EXPECT_EQ(destination, c.destination);
}

// In "cover" the content's top lands at 10 - 20 = -10, so the plane grows upward by a step of 64:
// offset -64, height 200 + 64 = 264, destination -10 + 64 = 54. Cropping keeps the document size
// and lets the destination stay at -10. In "noDocument" the raster spans 70 to 110 across; the
// offset rounds down to 64, but the far edge is not rounded, giving a width of 110 - 64 = 46.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaceMovedTest,
    ::testing::Values(
        MoveCase{"cover", IRect(10, 10, 50, 30), ISize(100, 100), IPoint(100, -20), false, ISize(300, 200),
                 ISize(300, 264), IPoint(0, -64), IPoint(110, 54)},
        MoveCase{"crop", IRect(10, 10, 50, 30), ISize(100, 100), IPoint(100, -20), true, ISize(300, 200),
                 ISize(300, 200), IPoint(0, 0), IPoint(110, -10)},
        MoveCase{"emptyContent", IRect(), ISize(40, 40), IPoint(5, 5), false, ISize(100, 100), ISize(100, 100),
                 IPoint(0, 0), IPoint(5, 5)},
        MoveCase{"noDocument", IRect(), ISize(40, 40), IPoint(70, 80), false, ISize(0, 0), ISize(46, 56),
                 IPoint(64, 64), IPoint(6, 16)}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return info.param.name; });

TEST(PlacementTest, OutsideOffsetsAndSizesCannotOverflow)
{
    struct Case {
        IRect content;
        ISize raster;
        IPoint origin;
        ISize document;
    };
    // The first and third cases push the right edge past INT_MAX. The second needs a plane
    // reaching from near INT_MIN to 100, wider than an int can hold. The last has no shift at all
    // and is refused for its size, although each side fits an int.
    const Case cases[] = {
        {IRect(), ISize(100, 100), IPoint(INT_MAX - 10, 0), ISize(100, 100)},
        {IRect(), ISize(100, 100), IPoint(INT_MIN + 5, INT_MIN + 5), ISize(100, 100)},
        {IRect(0, 0, INT_MAX, 10), ISize(INT_MAX, 10), IPoint(10, 0), ISize(100, 100)},
        {IRect(), ISize(10, 10), IPoint(0, 0), ISize(INT_MAX, INT_MAX)},
    };
    for (const Case& c : cases) {
        ISize size = c.document;
        // The start values are distinct and nonzero, so even a reset to zero on failure would be
        // noticed.
        IPoint offset(1, 2), destination(3, 4);
        EXPECT_FALSE(PlaceMovedRaster(c.content, c.raster, c.origin, false, size, offset, destination));
        EXPECT_EQ(size, c.document) << "outputs are left alone";
        EXPECT_EQ(offset, IPoint(1, 2));
    }
}

TEST(PlacementTest, TransformedRasterCoversTheRotatedCorners)
{
    const double c = std::cos(M_PI / 4), s = std::sin(M_PI / 4);
    // At 45 degrees the corners of the 10 by 10 square land at x from -7.07 to 7.07 and y from 0
    // to 14.14. Rounding outward gives -8, 0, 8, 15; rounding to nearest would cut off the tips.
    const tAffineTransform<double> rotate(c, s, -s, c, 0, 0);
    IRect transformed;
    ISize size(0, 0);
    IPoint offset, destination;
    ASSERT_TRUE(PlaceTransformedRaster(IRect(0, 0, 10, 10), rotate, false, transformed, size, offset, destination));
    EXPECT_EQ(transformed, IRect(-8, 0, 8, 15));

    tAffineTransform<double> broken = rotate;
    // A NaN coefficient must be caught before conversion to int, which is undefined for such
    // values. The scale of 1e12 below meets the same rule, since it takes 10 to 1e13.
    broken.m[0] = NAN;
    EXPECT_FALSE(PlaceTransformedRaster(IRect(0, 0, 10, 10), broken, false, transformed, size, offset, destination));
    tAffineTransform<double> huge = tAffineTransform<double>::scaling(1e12, 1e12);
    EXPECT_FALSE(PlaceTransformedRaster(IRect(0, 0, 10, 10), huge, false, transformed, size, offset, destination));
}

TEST(PlacementTest, MovingARasterLayerKeepsItsContentInPlace)
{
    struct Case {
        IPoint delta;
        XFormStrategy strategy;
        ISize size;
        IPoint offset;
        IRect bounds;
    };
    // Bounds are in plane coordinates. Moving by -10 without cropping gives a plane at -64, so the
    // content starts at -10 + 64 = 54. Cropping loses the ten columns left of the document, and it
    // wins when combined with xsQuick. xsQuick alone changes just the offset and keeps the 100 by
    // 100 plane.
    const Case cases[] = {
        {IPoint(10, 0), XFormStrategy(), ISize(200, 200), IPoint(0, 0), IRect(10, 0, 110, 100)},
        {IPoint(-10, 0), XFormStrategy(), ISize(264, 200), IPoint(-64, 0), IRect(54, 0, 154, 100)},
        {IPoint(-10, 0), XFormStrategy(xsCrop), ISize(200, 200), IPoint(0, 0), IRect(0, 0, 90, 100)},
        {IPoint(-10, 0), XFormStrategy(xsCrop | xsQuick), ISize(200, 200), IPoint(0, 0), IRect(0, 0, 90, 100)},
        {IPoint(-10, 5), XFormStrategy(xsQuick), ISize(100, 100), IPoint(-10, 5), IRect(0, 0, 100, 100)},
    };
    for (const Case& c : cases) {
        shared_ptr<Layer> layer = makeRaster(ISize(100, 100), IRect(0, 0, 100, 100));
        layer->Translate(c.delta, ISize(200, 200), c.strategy);
        EXPECT_EQ(layer->RasterPlane().size(), c.size) << int(c.strategy);
        EXPECT_EQ(layer->Offset(), c.offset);
        EXPECT_EQ(layer->OpacityBounds(), c.bounds);
        // The bounds must be up to date after the move, not merely marked for later calculation.
        EXPECT_FALSE(layer->State() & lsBoundsStale);
        const DataChannel* alpha = layer->RasterPlane().channelReadOnly(DataStorage::chAlpha);
        // The first pixel inside the bounds must be opaque, which shows that the samples moved
        // together with the rectangle.
        EXPECT_EQ(sampleAt(*alpha, c.bounds.left, c.bounds.top), 255);
    }
}

TEST(PlacementTest, MaskMovesOnlyWithAMask)
{
    shared_ptr<Layer> layer = makeRaster(ISize(10, 10), IRect(0, 0, 10, 10));
    // Without a mask even the quick path, which would otherwise just shift the offset, has to
    // leave it at zero.
    layer->TranslateMask(IPoint(5, 5), ISize(100, 100), XFormStrategy(xsQuick));
    EXPECT_EQ(layer->MaskOffset(), IPoint(0, 0));
    layer->SetMask(makeChannel(ISize(20, 20), IRect(0, 0, 20, 20)));
    layer->TranslateMask(IPoint(5, 5), ISize(100, 100), XFormStrategy());
    EXPECT_EQ(layer->Mask()->size(), ISize(100, 100));
    EXPECT_EQ(layer->MaskOpacityBounds(), IRect(5, 5, 25, 25));
    // The samples on both sides of the corner show that the mask moved by exactly five and that
    // the area added around it is filled with 0.
    EXPECT_EQ(sampleAt(*layer->Mask(), 5, 5), 255);
    EXPECT_EQ(sampleAt(*layer->Mask(), 4, 4), 0);
}

TEST(PlacementTest, FittingConvertsAndPlacesTheLayer)
{
    DocumentData document;
    document.SetSize(ISize(100, 100));
    document.SetChannelType(-2);
    shared_ptr<Layer> layer = makeRaster(ISize(100, 100), IRect(0, 0, 50, 50));
    layer->Validation(&document);
    // Type -1 stands for 8-bit samples and -2 for 16-bit ones, so the layer was converted to the
    // document's depth.
    EXPECT_EQ(layer->RasterPlane().commonType(), -2);
    EXPECT_EQ(layer->Offset(), IPoint(0, 0));
    EXPECT_EQ(layer->OpacityBounds(), IRect(0, 0, 50, 50));

    // A shared layer is left alone.
    shared_ptr<Layer> other = makeRaster(ISize(10, 10), IRect(0, 0, 10, 10));
    // The second handle exists just to make the layer shared; the type staying at -1 shows that
    // validation did not touch it.
    shared_ptr<Layer> holder = other;
    other->Validation(&document);
    EXPECT_EQ(other->RasterPlane().commonType(), -1);
}

namespace {

SmartPtr<CMM::cProfile> defaultRGB() { return DataStorage::ManagerCMM_Profile()->GetDefault(DataStorage::csRGB); }

// A wide-gamut RGB profile (Adobe RGB primaries, gamma 2.2): another object
// and other colours than the default RGB profile.
SmartPtr<CMM::cProfile> wideRGB()
{
    CMM::sCIExyY white(0.3127f, 0.3290f, 1.f);
    CMM::sCIExyYTriple primaries = {CMM::sCIExyY(0.64f, 0.33f, 1), CMM::sCIExyY(0.21f, 0.71f, 1),
                                    CMM::sCIExyY(0.15f, 0.06f, 1)};
    const float gamma = 2.2f;
    CMM::cGammaTable curves[3];
    curves[0].Build(1024, 1, &gamma);
    curves[1] = curves[2] = curves[0];
    return CMM::cProfile::CreateRGB(&white, &primaries, curves);
}

// Sets the document properties that fitting reads, so it has to run before the layer is validated.
void fitInto(const SmartPtr<CMM::cProfile>& profile, DataStorage::ChannelType type, const ISize& size,
             DocumentData& document)
{
    document.SetSize(size);
    document.SetChannelSet(rgba());
    document.SetChannelType(type);
    document.SetProfile(profile);
}

} // namespace

TEST(PlacementTest, FittingGivesTheProfileToTheLayersOwnPlaneOnly)
{
    // Two layers share one plane without profile (a duplicated layer); the
    // fitted one takes the document's profile, the other keeps none.
    DocumentData document;
    fitInto(defaultRGB(), -1, ISize(64, 64), document);
    ASSERT_TRUE(document.Profile());
    PlanePtr plane = makePlane(ISize(64, 64), IRect(0, 0, 64, 64));
    // The raw pointer stays beside the owning handle because Plane and SetPlane are called on
    // RasterLayer, while the handle is typed as Layer.
    RasterLayer* fitted = new RasterLayer;
    fitted->SetPlane(plane);
    shared_ptr<Layer> fittedLayer(fitted);
    RasterLayer* other = new RasterLayer;
    other->SetPlane(plane);
    shared_ptr<Layer> otherLayer(other);

    // Three handles hold the plane at this point: the local one and one in each layer. Fitting
    // must therefore give this layer a copy before attaching the profile, leaving the other two on
    // the old plane.
    fittedLayer->InitValidation(&document);
    EXPECT_EQ(fitted->Plane()->profile(), document.Profile());
    EXPECT_FALSE(other->Plane()->profile());
    EXPECT_FALSE(plane->profile());
    EXPECT_NE(fitted->Plane().get(), other->Plane().get());
    // The far corner is still opaque, so the separate plane carried the pixels over.
    EXPECT_EQ(sampleAt(*fitted->Plane()->channelReadOnly(DataStorage::chAlpha), 63, 63), 255);

    // A plane of its own gets the profile in place.
    plane = PlanePtr();
    // With the local handle released, this layer is the sole owner, so the address must stay the
    // same: a copy here would be wasted.
    const PixelPlane* before = other->Plane().get();
    otherLayer->InitValidation(&document);
    EXPECT_EQ(other->Plane().get(), before);
    EXPECT_EQ(other->Plane()->profile(), document.Profile());
}

// Fitting a layer whose plane is in another RGB profile converts its colours
// into the document's profile (and sample type), pixel for pixel as the
// colour engine converts them one at a time.
class FittingColours : public ::testing::TestWithParam<DataStorage::ChannelType> {};

TEST_P(FittingColours, ConvertsIntoTheDocumentProfile)
{
    const ISize size(70, 40); // two tiles across
    const SmartPtr<CMM::cProfile> wide = wideRGB();
    ASSERT_TRUE(wide);
    PlanePtr plane(new PixelPlane(rgba(), -1, size, wide));
    const DataStorage::PixelFormat in = plane->pixelFormat(DataStorage::cfColor);
    std::vector<uint8_t> pixels(size_t(in.pixelSize()) * size.width * size.height);
    // The fixed seed gives the same pixels on each run, so a failure can be repeated.
    std::mt19937 random(5);
    for (uint8_t& v : pixels)
        v = uint8_t(random());
    DataStorage::setData(*plane.data(), IRect(size), pixels.data(), in.pixelSize() * size.width, in);
    const uint8_t opaque = 255;
    // The random data covers the colour samples alone; alpha is filled separately so that its
    // conversion can be checked on a known value.
    plane.data()->channelReadWrite(DataStorage::chAlpha)->fillRect(IRect(size), &opaque);
    RasterLayer* raster = new RasterLayer;
    raster->SetPlane(plane);
    raster->SetBlendChannels(rgba());
    shared_ptr<Layer> layer(raster);

    DocumentData document;
    fitInto(defaultRGB(), GetParam(), size, document);
    layer->InitValidation(&document);

    const PixelPlane& fitted = *raster->Plane();
    EXPECT_EQ(fitted.profile(), document.Profile());
    EXPECT_EQ(fitted.commonType(), GetParam());
    EXPECT_EQ(layer->Offset(), IPoint(0, 0));
    const DataStorage::PixelFormat out = fitted.pixelFormat(DataStorage::cfColor);
    // The reference transform takes its output format from the fitted plane, so expected and
    // actual share one layout and can be compared sample by sample.
    const auto transform = DataStorage::GetProcessingCMM(in, wide, out, document.Profile());
    ASSERT_TRUE(transform);
    const size_t samples = size_t(size.width) * size.height * 3;
    // Three colour samples take 6 bytes at 16 bits and 3 at 8 bits.
    const bool wideSamples = out.pixelSize() == 6;
    std::vector<uint8_t> expected(size_t(out.pixelSize()) * size.width * size.height);
    // Converting one pixel per call keeps the reference independent of how fitting groups pixels
    // into runs.
    for (int i = 0; i < size.width * size.height; ++i)
        transform->Do(&pixels[size_t(i) * in.pixelSize()], &expected[size_t(i) * out.pixelSize()], 1);
    std::vector<uint8_t> actual(expected.size());
    DataStorage::getData(fitted, IRect(size), actual.data(), out.pixelSize() * size.width, out);

    // Tolerance: one step of the sample type (the runs may take another
    // rounding path than single pixels).
    int worst = 0;
    size_t moved = 0;
    for (size_t i = 0; i < samples; ++i) {
        const int a = wideSamples ? reinterpret_cast<const uint16_t*>(actual.data())[i] : actual[i];
        const int e = wideSamples ? reinterpret_cast<const uint16_t*>(expected.data())[i] : expected[i];
        // Multiplying by 257 stretches 8 bits exactly over 16, since 255 * 257 = 65535. Without it
        // the comparison below would see the change of depth as a change of colour.
        const int original = wideSamples ? pixels[i] * 257 : pixels[i];
        worst = std::max(worst, std::abs(a - e));
        // The threshold is three 8-bit steps, or 771 in 16-bit terms, well above the rounding
        // tolerance.
        if (std::abs(a - original) > (wideSamples ? 3 * 257 : 3))
            ++moved;
    }
    EXPECT_LE(worst, 1);
    // There are 70 * 40 * 3 = 8400 samples, so more than 2100 must have changed. Without this
    // check a fit that left the colours alone could pass if the reference transform did the same.
    EXPECT_GT(moved, samples / 4); // the colours were converted, not copied
    const DataChannel& alpha = *fitted.channelReadOnly(DataStorage::chAlpha);
    if (wideSamples) {
        uint16_t a = 0;
        // This reads the last pixel, which lies in the second tile.
        DataStorage::getData(alpha, IRect(69, 39, 70, 40), &a, sizeof(a));
        EXPECT_EQ(a, 65535);
    } else {
        EXPECT_EQ(sampleAt(alpha, 69, 39), 255);
    }
}

INSTANTIATE_TEST_SUITE_P(SampleTypes, FittingColours, ::testing::Values(DataStorage::ChannelType(-1),
                                                                         DataStorage::ChannelType(-2)),
                         [](const ::testing::TestParamInfo<DataStorage::ChannelType>& info) {
                             return info.param == -1 ? std::string("u8") : std::string("u16");
                         });

TEST(PlacementTest, FittingRepairsBlendChannels)
{
    DocumentData document;
    document.SetChannelSet(DataStorage::ChannelSet::standardChannels(DataStorage::csCMYK, false));
    shared_ptr<Layer> rgb = makeRaster(ISize(1, 1), IRect());
    rgb->SetBlendChannels(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, false));
    rgb->InitValidation(&document);
    // RGB blend channels do not suit a CMYK document, so fitting replaces them with the document's
    // own set plus alpha.
    DataStorage::ChannelSet expected = document.ChannelSet();
    expected.add(DataStorage::chAlpha);
    EXPECT_EQ(rgb->BlendChannels(), expected);

    shared_ptr<Layer> alphaOnly = makeRaster(ISize(1, 1), IRect());
    DataStorage::ChannelSet alpha;
    alpha.add(DataStorage::chAlpha);
    alphaOnly->SetBlendChannels(alpha);
    alphaOnly->InitValidation(&document);
    // A set holding alpha alone is a valid choice in any colour space and must not be widened.
    EXPECT_EQ(alphaOnly->BlendChannels(), alpha);
}

TEST(XFormTest, PlacementAndRotation)
{
    sDocXForm x;
    EXPECT_TRUE(x.IsEmpty());
    x.Set(IPoint(10, 20), ISize(100, 50));
    EXPECT_EQ(x.contents, IRect(10, 20, 110, 70));
    // The pivot is the centre of the contents: 10 + 100 / 2 = 60 and 20 + 50 / 2 = 45.
    EXPECT_DOUBLE_EQ(x.imagePivot.x, 60);
    EXPECT_DOUBLE_EQ(x.imagePivot.y, 45);
    EXPECT_EQ(x.ContentsToImage(IPoint(0, 0)), IPoint(10, 20));
    EXPECT_EQ(x.ImageToContents(IPoint(110, 70)), IPoint(100, 50));

    x.angle = 90;
    // After a quarter turn the 100 by 50 contents fill a 50 by 100 box whose top left corner is
    // put at (10, 20). The pivot is measured from that corner, hence 25 and 50, and the contents'
    // origin ends at the box's top right, 10 + 50 = 60.
    x.ContentsResize(IPoint(10, 20), ISize(100, 50));
    EXPECT_NEAR(x.PivotInImage().x, 25, 1e-4);
    EXPECT_NEAR(x.PivotInImage().y, 50, 1e-4);
    Detail::PointT<double> corner = x.ContentsToImage(Detail::PointT<double>(0, 0));
    EXPECT_NEAR(corner.x, 60, 1e-4);
    EXPECT_NEAR(corner.y, 20, 1e-4);

    sDocXForm flipped = x;
    flipped.Flip(true);
    flipped.Flip(true);
    EXPECT_TRUE(flipped == x);

    sDocXForm zero;
    zero.Set(IPoint(5, 5), ISize(0, 0));
    // Emptiness means that no placement was set, not that the area is zero.
    EXPECT_FALSE(zero.IsEmpty());

    sDocXForm close = x;
    close.angle += 5e-7f;
    EXPECT_TRUE(close == x);

    // A horizontal shear shifts by the height times the tangent: 50 * tan 45 = 50. Using the width
    // would give 100.
    Detail::PointT<double> sides = ShearAnglesToSides(Detail::PointT<double>(45, 0), ISize(100, 50));
    EXPECT_NEAR(sides.x, 50, 1e-9);
    Detail::PointT<double> angles = ShearSidesToAngles(Detail::PointT<double>(50, 0), ISize(100, 50));
    EXPECT_NEAR(angles.x, 45, 1e-9);
}

TEST(XFormTest, SingularStatesAreNotInvertible)
{
    sDocXForm x;
    x.Set(IPoint(0, 0), ISize(10, 10));
    EXPECT_TRUE(x.IsInvertible());
    sDocXForm zeroScale = x;
    zeroScale.scale.x = 0;
    EXPECT_FALSE(zeroScale.IsInvertible());
    sDocXForm degenerate = x;
    // Shear of 1 on both axes maps the plane onto a line, as the determinant is 1 - 1 * 1 = 0.
    degenerate.shear = Detail::PointT<double>(1, 1);
    EXPECT_FALSE(degenerate.IsInvertible());
    sDocXForm nan = x;
    // NaN compares false with everything, so a plain test for zero would let it through.
    nan.angle = NAN;
    EXPECT_FALSE(nan.IsInvertible());
}
