/*
 * Runs layer, mask and selection transforms and checks where the result is stored. Several tests
 * share a layer between two handles and then call ExclusiveData, which gives the target its own
 * layer object while the plane stays shared. Transform reads from the source and either gives the
 * target a new plane or writes into one it owns alone. For a plane still shared with the source,
 * an unchanged address therefore means that nothing was installed.
 */
#include "document/RasterLayer.h"
#include "document/Selection.h"

#include "TestLayers.h"

#include "datastorage/ProgressData.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Nuvel;
using namespace Nuvel::Document;
using namespace Nuvel::Document::Testing;

namespace {

// The scale goes in between the two calls: Set lays down the untransformed box, and ContentsResize
// then runs with the scale in place.
sDocXForm scaled(const ISize& size, double sx, double sy)
{
    sDocXForm x;
    x.Set(IPoint(0, 0), size);
    x.scale = Detail::PointT<double>(sx, sy);
    x.ContentsResize(IPoint(0, 0), size);
    return x;
}

} // namespace

TEST(TransformTest, ScalingARasterLayerFillsTheScaledBox)
{
    shared_ptr<Layer> source = makeRaster(ISize(100, 50), IRect(0, 0, 100, 50));
    shared_ptr<Layer> target = source;
    target.ExclusiveData();
    target->Transform(source.get(), scaled(ISize(100, 50), 2, 2), ISize(200, 200), XFormStrategy(), nullptr);
    EXPECT_NE(&target->RasterPlane(), &source->RasterPlane()) << "a shared plane is never written";
    EXPECT_EQ(target->RasterPlane().size(), ISize(200, 200));
    EXPECT_EQ(target->Offset(), IPoint(0, 0));
    // 100x50 doubled is 200x100, so the lower half of the 200x200 plane stays transparent.
    EXPECT_EQ(target->OpacityBounds(), IRect(0, 0, 200, 100));
    EXPECT_EQ(source->RasterPlane().size(), ISize(100, 50));
}

TEST(TransformTest, ReusedPlaneIsClearedOutsideTheNewContent)
{
    shared_ptr<Layer> source = makeRaster(ISize(200, 200), IRect(0, 0, 200, 200));
    // The target's plane is its own, has the final size and starts fully opaque, so old alpha left
    // outside the new content would widen the bounds.
    shared_ptr<Layer> target = makeRaster(ISize(200, 200), IRect(0, 0, 200, 200));
    const PixelPlane* own = &target->RasterPlane();
    sDocXForm x;
    x.Set(IPoint(0, 0), ISize(200, 200));
    // 200 * 0.25 = 50, the side of the box expected below.
    x.scale = Detail::PointT<double>(0.25, 0.25);
    x.ContentsResize(IPoint(0, 0), ISize(200, 200));
    target->Transform(source.get(), x, ISize(200, 200), XFormStrategy(xsQuick), nullptr);
    EXPECT_EQ(&target->RasterPlane(), own);
    EXPECT_EQ(target->OpacityBounds(), IRect(0, 0, 50, 50));
}

TEST(TransformTest, SingularTransformsAreRefused)
{
    struct Case {
        const char* name;
        double sx, sy, hx, hy;
    };
    // A zero scale or a shear of (1, 1), with determinant 1 - 1 * 1 = 0, flattens the picture and
    // has no inverse; NAN and INFINITY give no finite matrix.
    const Case cases[] = {{"zeroScaleX", 0, 1, 0, 0}, {"zeroScaleY", 1, 0, 0, 0}, {"degenerateShear", 1, 1, 1, 1},
                          {"nanScale", NAN, 1, 0, 0}, {"infiniteShear", 1, 1, INFINITY, 0}};
    for (const Case& c : cases) {
        shared_ptr<Layer> source = makeRaster(ISize(64, 64), IRect(0, 0, 64, 64));
        source->SetMask(makeChannel(ISize(64, 64), IRect(0, 0, 64, 64)));
        shared_ptr<Layer> target = source;
        target.ExclusiveData();
        sDocXForm x;
        x.Set(IPoint(0, 0), ISize(64, 64));
        x.scale = Detail::PointT<double>(c.sx, c.sy);
        x.shear = Detail::PointT<double>(c.hx, c.hy);
        x.UpdateMatrices();
        target->Transform(source.get(), x, ISize(64, 64), XFormStrategy(), nullptr);
        target->TransformMask(source.get(), x, ISize(64, 64), XFormStrategy(), nullptr);
        EXPECT_EQ(&target->RasterPlane(), &source->RasterPlane()) << c.name;
        EXPECT_EQ(target->Mask().get(), source->Mask().get()) << c.name;
        EXPECT_EQ(target->Offset(), IPoint(0, 0)) << c.name;

        Selection selection;
        selection.SetRaster(makeChannel(ISize(64, 64), IRect(0, 0, 64, 64)));
        // The copy shares its raster with selection, so equal addresses afterwards show a refusal.
        Selection moved(selection);
        moved.Transform(&selection, x, ISize(64, 64), XFormStrategy(), nullptr);
        EXPECT_EQ(moved.Raster().get(), selection.Raster().get()) << c.name;
    }
}

TEST(TransformTest, EmptyStateChangesNothing)
{
    shared_ptr<Layer> source = makeRaster(ISize(10, 10), IRect(0, 0, 10, 10));
    shared_ptr<Layer> target = source;
    target.ExclusiveData();
    // This default state was never given a box through Set.
    target->Transform(source.get(), sDocXForm(), ISize(10, 10), XFormStrategy(), nullptr);
    EXPECT_EQ(&target->RasterPlane(), &source->RasterPlane());
}

TEST(TransformTest, SelectionMovesWithItsContent)
{
    Selection selection;
    selection.SetRaster(makeChannel(ISize(64, 64), IRect(0, 0, 32, 32)));
    Selection moved(selection);
    sDocXForm x;
    x.Set(IPoint(0, 0), ISize(64, 64));
    // Moving the pivot by 16 shifts the content: columns 0 to 32 become 16 to 48.
    x.imagePivot += Detail::PointT<double>(16, 0);
    x.UpdateMatrices();
    moved.Transform(&selection, x, ISize(128, 128), XFormStrategy(xsQuick), nullptr);
    EXPECT_EQ(moved.Raster()->size(), ISize(128, 128));
    EXPECT_EQ(moved.OpacityBounds(), IRect(16, 0, 48, 32));
}

TEST(TransformTest, CancelledTransformInstallsNothing)
{
    shared_ptr<Layer> source = makeRaster(ISize(100, 50), IRect(0, 0, 100, 50));
    shared_ptr<Layer> target = source;
    target.ExclusiveData();
    DataStorage::ProgressData progress;
    // The flag is set before the call, so neither plane nor offset may change.
    progress.setCanceled();
    target->Transform(source.get(), scaled(ISize(100, 50), 2, 2), ISize(200, 200), XFormStrategy(), &progress);
    EXPECT_EQ(&target->RasterPlane(), &source->RasterPlane());
    EXPECT_EQ(target->Offset(), IPoint(0, 0));
}
