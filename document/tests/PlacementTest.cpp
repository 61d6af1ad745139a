#include "document/DocumentData.h"
#include "document/RasterPlacement.h"
#include "document/sDocXForm.h"

#include "TestLayers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

using namespace Nuvel;
using namespace Nuvel::Document;
using namespace Nuvel::Document::Testing;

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
    ISize size = c.document;
    IPoint offset, destination;
    ASSERT_TRUE(PlaceMovedRaster(c.content, c.raster, c.origin, c.crop, size, offset, destination));
    EXPECT_EQ(size, c.size);
    EXPECT_EQ(offset, c.offset);
    EXPECT_EQ(destination, c.destination);
}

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
    const Case cases[] = {
        {IRect(), ISize(100, 100), IPoint(INT_MAX - 10, 0), ISize(100, 100)},
        {IRect(), ISize(100, 100), IPoint(INT_MIN + 5, INT_MIN + 5), ISize(100, 100)},
        {IRect(0, 0, INT_MAX, 10), ISize(INT_MAX, 10), IPoint(10, 0), ISize(100, 100)},
        {IRect(), ISize(10, 10), IPoint(0, 0), ISize(INT_MAX, INT_MAX)},
    };
    for (const Case& c : cases) {
        ISize size = c.document;
        IPoint offset(1, 2), destination(3, 4);
        EXPECT_FALSE(PlaceMovedRaster(c.content, c.raster, c.origin, false, size, offset, destination));
        EXPECT_EQ(size, c.document) << "outputs are left alone";
        EXPECT_EQ(offset, IPoint(1, 2));
    }
}

TEST(PlacementTest, TransformedRasterCoversTheRotatedCorners)
{
    const double c = std::cos(M_PI / 4), s = std::sin(M_PI / 4);
    const tAffineTransform<double> rotate(c, s, -s, c, 0, 0);
    IRect transformed;
    ISize size(0, 0);
    IPoint offset, destination;
    ASSERT_TRUE(PlaceTransformedRaster(IRect(0, 0, 10, 10), rotate, false, transformed, size, offset, destination));
    EXPECT_EQ(transformed, IRect(-8, 0, 8, 15));

    tAffineTransform<double> broken = rotate;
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
        EXPECT_FALSE(layer->State() & lsBoundsStale);
        const DataChannel* alpha = layer->RasterPlane().channelReadOnly(DataStorage::chAlpha);
        EXPECT_EQ(sampleAt(*alpha, c.bounds.left, c.bounds.top), 255);
    }
}

TEST(PlacementTest, MaskMovesOnlyWithAMask)
{
    shared_ptr<Layer> layer = makeRaster(ISize(10, 10), IRect(0, 0, 10, 10));
    layer->TranslateMask(IPoint(5, 5), ISize(100, 100), XFormStrategy(xsQuick));
    EXPECT_EQ(layer->MaskOffset(), IPoint(0, 0));
    layer->SetMask(makeChannel(ISize(20, 20), IRect(0, 0, 20, 20)));
    layer->TranslateMask(IPoint(5, 5), ISize(100, 100), XFormStrategy());
    EXPECT_EQ(layer->Mask()->size(), ISize(100, 100));
    EXPECT_EQ(layer->MaskOpacityBounds(), IRect(5, 5, 25, 25));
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
    EXPECT_EQ(layer->RasterPlane().commonType(), -2);
    EXPECT_EQ(layer->Offset(), IPoint(0, 0));
    EXPECT_EQ(layer->OpacityBounds(), IRect(0, 0, 50, 50));

    // A shared layer is left alone.
    shared_ptr<Layer> other = makeRaster(ISize(10, 10), IRect(0, 0, 10, 10));
    shared_ptr<Layer> holder = other;
    other->Validation(&document);
    EXPECT_EQ(other->RasterPlane().commonType(), -1);
}

TEST(PlacementTest, FittingRepairsBlendChannels)
{
    DocumentData document;
    document.SetChannelSet(DataStorage::ChannelSet::standardChannels(DataStorage::csCMYK, false));
    shared_ptr<Layer> rgb = makeRaster(ISize(1, 1), IRect());
    rgb->SetBlendChannels(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, false));
    rgb->InitValidation(&document);
    DataStorage::ChannelSet expected = document.ChannelSet();
    expected.add(DataStorage::chAlpha);
    EXPECT_EQ(rgb->BlendChannels(), expected);

    shared_ptr<Layer> alphaOnly = makeRaster(ISize(1, 1), IRect());
    DataStorage::ChannelSet alpha;
    alpha.add(DataStorage::chAlpha);
    alphaOnly->SetBlendChannels(alpha);
    alphaOnly->InitValidation(&document);
    EXPECT_EQ(alphaOnly->BlendChannels(), alpha);
}

TEST(XFormTest, PlacementAndRotation)
{
    sDocXForm x;
    EXPECT_TRUE(x.IsEmpty());
    x.Set(IPoint(10, 20), ISize(100, 50));
    EXPECT_EQ(x.contents, IRect(10, 20, 110, 70));
    EXPECT_DOUBLE_EQ(x.imagePivot.x, 60);
    EXPECT_DOUBLE_EQ(x.imagePivot.y, 45);
    EXPECT_EQ(x.ContentsToImage(IPoint(0, 0)), IPoint(10, 20));
    EXPECT_EQ(x.ImageToContents(IPoint(110, 70)), IPoint(100, 50));

    x.angle = 90;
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
    EXPECT_FALSE(zero.IsEmpty());

    sDocXForm close = x;
    close.angle += 5e-7f;
    EXPECT_TRUE(close == x);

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
    degenerate.shear = Detail::PointT<double>(1, 1);
    EXPECT_FALSE(degenerate.IsInvertible());
    sDocXForm nan = x;
    nan.angle = NAN;
    EXPECT_FALSE(nan.IsInvertible());
}
