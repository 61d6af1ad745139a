#pragma once
// How the contents of a layer, a layer mask or a selection are placed in the
// image: the rectangle the untransformed contents occupy, a pivot, rotation,
// shear and scale (a negative factor mirrors), and the matrices that follow
// from them (contents to image and back, row-vector form of
// tAffineTransform). UpdateMatrices() recomputes the matrices; callers that
// change fields directly call it themselves. Angles are in degrees.

#include "base/Point.h"
#include "base/Rect.h"
#include "base/Size.h"
#include "datastorage/resample/AffineTransform.h"

namespace Nuvel {
namespace Document {

class sDocXForm {
public:
    sDocXForm() = default;

    void SetEmpty() { *this = sDocXForm(); }
    void Set(const sDocXForm& other) { *this = other; }
    bool IsEmpty() const;
    // An untransformed placement of size at origin.
    void Set(const Detail::PointT<int>& origin, const ISize& size);
    // A new contents rectangle keeping angle, scale and shear; the bounding
    // box of the transformed contents starts at origin.
    void ContentsResize(const Detail::PointT<int>& origin, const ISize& size);
    void UpdateMatrices();
    void ChangePivot(const Detail::PointT<double>& contentsPivot);
    void Flip(bool horizontal);
    void Combine(const sDocXForm& other);
    void Inverse();
    bool operator==(const sDocXForm& other) const;
    bool operator!=(const sDocXForm& other) const { return !(*this == other); }
    // True when angle, scale and shear are all the identity.
    bool IsIdentityShape() const;
    // True when every field is finite and the forward matrix can be inverted
    // (no zero scale, no degenerate shear): only such states may be resampled.
    bool IsInvertible() const;

    Detail::PointT<double> ContentsToImage(const Detail::PointT<double>& p) const;
    Detail::PointT<double> ImageToContents(const Detail::PointT<double>& p) const;
    Detail::PointT<int> ContentsToImage(const Detail::PointT<int>& p) const;
    Detail::PointT<int> ImageToContents(const Detail::PointT<int>& p) const;
    Detail::RectT<double> ContentsToImage(const Detail::RectT<double>& r) const;
    Detail::PointT<double> PivotInImage() const;
    Detail::PointT<double> InImageOffsetLT() const;
    Detail::PointT<double> AnglesToShear(const Detail::PointT<double>& angles) const;
    Detail::PointT<double> ShearToAngles() const;

    Detail::RectT<int> contents = Detail::RectT<int>(0, 0, -1, -1);
    Detail::PointT<double> contentsPivot = Detail::PointT<double>(0, 0);
    float angle = 0;
    Detail::PointT<double> scale = Detail::PointT<double>(1, 1);
    Detail::PointT<double> shear = Detail::PointT<double>(0, 0);
    Detail::PointT<double> imagePivot = Detail::PointT<double>(0, 0);
    tAffineTransform<double> forward;
    tAffineTransform<double> inverse;

private:
    // T(-c) . S . H . R: the forward matrix without the image pivot.
    tAffineTransform<double> shapeMatrix() const;
};

// The inverse of m; false (out unchanged) when m is singular or not finite.
bool InvertAffine(const tAffineTransform<double>& m, tAffineTransform<double>& out);

Detail::PointT<double> ShearSidesToAngles(const Detail::PointT<double>& sides, const ISize& size);
Detail::PointT<double> ShearAnglesToSides(const Detail::PointT<double>& angles, const ISize& size);

} // namespace Document
} // namespace Nuvel
