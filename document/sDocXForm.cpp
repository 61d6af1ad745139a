/*
 * Places a contents rectangle in the image through a chain of pivot shift, scale, shear and
 * rotation, and keeps that chain as a matrix with its inverse. shapeMatrix builds the chain from
 * the fields; UpdateMatrices adds the image pivot and stores both directions, which the point and
 * rectangle mappings then read. A changed field has no effect on those mappings until
 * UpdateMatrices runs. Contents coordinates start at the rectangle's own left-top corner, so its
 * origin enters the matrices through imagePivot alone.
 */
#include "document/sDocXForm.h"

#include "datastorage/FloatToInt.h"

#include <algorithm>
#include <cmath>

namespace Nuvel {
namespace Document {

namespace {

using DPoint = Detail::PointT<double>;
using Matrix = tAffineTransform<double>;

// Identity tests use the single-precision tolerance 1e-6.
const double kTolerance = double(1e-6f);
// The degree-to-radian factor in single precision.
const double kDegToRadF = double(float(M_PI / 180.0));
const double kDegToRad = M_PI / 180.0;
const double kRadToDeg = 57.29577951308232;

bool near(double a, double b) { return std::fabs(a - b) <= kTolerance; }

DPoint map(const Matrix& m, const DPoint& p) { return DPoint(m.mapX(p.x, p.y), m.mapY(p.x, p.y)); }

double determinant(const Matrix& a)
{
    const double* m = a.m;
    return m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
           m[2] * (m[3] * m[7] - m[4] * m[6]);
}

Matrix invert(const Matrix& a)
{
    const double* m = a.m;
    double det = determinant(a);
    Matrix r;
    r.m[0] = (m[4] * m[8] - m[5] * m[7]) / det;
    r.m[1] = (m[2] * m[7] - m[1] * m[8]) / det;
    r.m[2] = (m[1] * m[5] - m[2] * m[4]) / det;
    r.m[3] = (m[5] * m[6] - m[3] * m[8]) / det;
    r.m[4] = (m[0] * m[8] - m[2] * m[6]) / det;
    r.m[5] = (m[2] * m[3] - m[0] * m[5]) / det;
    r.m[6] = (m[3] * m[7] - m[4] * m[6]) / det;
    r.m[7] = (m[1] * m[6] - m[0] * m[7]) / det;
    r.m[8] = (m[0] * m[4] - m[1] * m[3]) / det;
    return r;
}

bool finite(const DPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

} // namespace

// The default rectangle (0, 0, -1, -1) counts as empty, but a zero-sized one placed at (5, 5) does
// not, because its right and bottom are not negative.
bool sDocXForm::IsEmpty() const
{
    return contents.isEmpty() && (contents.right < 0 || contents.bottom < 0);
}

bool sDocXForm::IsIdentityShape() const
{
    return std::fabs(double(angle)) <= kTolerance && near(scale.x, 1) && near(scale.y, 1) &&
           std::fabs(shear.x) <= kTolerance && std::fabs(shear.y) <= kTolerance;
}

// Factors are put on the left, and with row vectors the leftmost acts first: a point is moved to
// the pivot, scaled, sheared, then rotated. Factors within tolerance are left out, so an unshaped
// placement is a plain translation with no rounding from sin and cos.
Matrix sDocXForm::shapeMatrix() const
{
    Matrix m;
    if (std::fabs(double(angle)) > kTolerance) {
        double a = double(angle) * kDegToRadF;
        m = Matrix(std::cos(a), std::sin(a), -std::sin(a), std::cos(a), 0, 0) * m;
    }
    if (std::fabs(shear.x) > kTolerance || std::fabs(shear.y) > kTolerance)
        m = Matrix(1, shear.y, shear.x, 1, 0, 0) * m;
    if (!near(scale.x, 1) || !near(scale.y, 1))
        m = Matrix::scaling(scale.x, scale.y) * m;
    return Matrix::translation(-contentsPivot.x, -contentsPivot.y) * m;
}

void sDocXForm::UpdateMatrices()
{
    forward = shapeMatrix() * Matrix::translation(imagePivot.x, imagePivot.y);
    inverse = invert(forward);
}

bool InvertAffine(const Matrix& m, Matrix& out);

bool sDocXForm::IsInvertible() const
{
    // This must come first: a NaN angle fails the greater-than test in shapeMatrix, so the
    // rotation would be dropped and the matrix could pass as invertible.
    if (!std::isfinite(angle) || !finite(scale) || !finite(shear) || !finite(contentsPivot) || !finite(imagePivot))
        return false;
    Matrix inv;
    // Built from the fields, not read from forward, so the answer holds even before
    // UpdateMatrices.
    return InvertAffine(shapeMatrix() * Matrix::translation(imagePivot.x, imagePivot.y), inv);
}

void sDocXForm::Set(const Detail::PointT<int>& origin, const ISize& size)
{
    angle = 0;
    scale = DPoint(1, 1);
    shear = DPoint(0, 0);
    ContentsResize(origin, size);
}

// For 100 x 50 at (10, 20) with a 90 degree angle, contentsPivot is (50, 25), the rotated box is
// 50 x 100 with the pivot at (25, 50) inside it, and imagePivot becomes (35, 70). contents and
// contentsPivot are set first because PivotInImage reads them.
void sDocXForm::ContentsResize(const Detail::PointT<int>& origin, const ISize& size)
{
    contents = Detail::RectT<int>(origin.x, origin.y, origin.x + size.width, origin.y + size.height);
    contentsPivot = DPoint(size.width * 0.5, size.height * 0.5);
    DPoint pivot = PivotInImage();
    imagePivot = DPoint(origin.x + pivot.x, origin.y + pivot.y);
    UpdateMatrices();
}

// shapeMatrix puts the pivot at (0, 0), so the smallest corner coordinates, negated, are the
// pivot's distance from the left-top of the transformed box.
DPoint sDocXForm::PivotInImage() const
{
    if (IsEmpty())
        return DPoint(0, 0);
    if (IsIdentityShape())
        return contentsPivot;
    Matrix m = shapeMatrix();
    double w = contents.width(), h = contents.height();
    const DPoint corners[4] = {DPoint(0, 0), DPoint(w, 0), DPoint(0, h), DPoint(w, h)};
    double minX = INFINITY, minY = INFINITY;
    for (const DPoint& c : corners) {
        DPoint p = map(m, c);
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
    }
    return DPoint(-minX, -minY);
}

DPoint sDocXForm::InImageOffsetLT() const { return imagePivot - PivotInImage(); }

// Moves the pivot without moving the contents: the new pivot's image position is taken through the
// old matrix, so forward must be current and contentsPivot may change only afterwards.
void sDocXForm::ChangePivot(const DPoint& q)
{
    if (near(q.x, contentsPivot.x) && near(q.y, contentsPivot.y))
        return;
    if (IsIdentityShape())
        imagePivot += q - contentsPivot;
    else
        imagePivot = map(forward, q);
    contentsPivot = q;
    UpdateMatrices();
}

// Mirrors the placed result about the image pivot. Carrying a mirror from the image side back
// through rotation and shear reverses their signs and leaves a sign change on one scale factor.
void sDocXForm::Flip(bool horizontal)
{
    if (horizontal)
        scale.x = -scale.x;
    else
        scale.y = -scale.y;
    angle = -angle;
    shear = -shear;
    UpdateMatrices();
}

// Adds angles, shears and pivots and multiplies scales field by field; this is not a matrix
// product. contents, forward and inverse stay as they were.
void sDocXForm::Combine(const sDocXForm& other)
{
    if (IsIdentityShape() && other.IsIdentityShape()) {
        imagePivot += other.imagePivot;
        contentsPivot += other.contentsPivot;
        return;
    }
    angle += other.angle;
    scale.x *= other.scale.x;
    scale.y *= other.scale.y;
    shear += other.shear;
    imagePivot += other.imagePivot;
    contentsPivot += other.contentsPivot;
}

// Inverts field by field as the counterpart of Combine: angle 30 and scale 2 become -30 and 0.5,
// which combine back to 0 and 1. The matrices are not recomputed.
void sDocXForm::Inverse()
{
    if (IsEmpty())
        return;
    angle = -angle;
    scale = DPoint(1 / scale.x, 1 / scale.y);
    shear = -shear;
    imagePivot = -imagePivot;
    contentsPivot = -contentsPivot;
}

bool sDocXForm::operator==(const sDocXForm& o) const
{
    return contents == o.contents && near(contentsPivot.x, o.contentsPivot.x) &&
           near(contentsPivot.y, o.contentsPivot.y) && near(angle, o.angle) && near(scale.x, o.scale.x) &&
           near(scale.y, o.scale.y) && near(shear.x, o.shear.x) && near(shear.y, o.shear.y) &&
           near(imagePivot.x, o.imagePivot.x) && near(imagePivot.y, o.imagePivot.y);
}

DPoint sDocXForm::ContentsToImage(const DPoint& p) const { return map(forward, p); }
DPoint sDocXForm::ImageToContents(const DPoint& p) const { return map(inverse, p); }

Detail::PointT<int> sDocXForm::ContentsToImage(const Detail::PointT<int>& p) const
{
    DPoint r = ContentsToImage(DPoint(p.x, p.y));
    return Detail::PointT<int>(truncToInt32(r.x), truncToInt32(r.y));
}

Detail::PointT<int> sDocXForm::ImageToContents(const Detail::PointT<int>& p) const
{
    DPoint r = ImageToContents(DPoint(p.x, p.y));
    return Detail::PointT<int>(truncToInt32(r.x), truncToInt32(r.y));
}

Detail::RectT<double> sDocXForm::ContentsToImage(const Detail::RectT<double>& r) const
{
    const DPoint corners[4] = {DPoint(r.left, r.top), DPoint(r.right, r.top), DPoint(r.left, r.bottom),
                               DPoint(r.right, r.bottom)};
    DPoint first = map(forward, corners[0]);
    Detail::RectT<double> out(first.x, first.y, first.x, first.y);
    for (const DPoint& c : corners) {
        DPoint p = map(forward, c);
        out.left = std::min(out.left, p.x);
        out.top = std::min(out.top, p.y);
        out.right = std::max(out.right, p.x);
        out.bottom = std::max(out.bottom, p.y);
    }
    return out;
}

// The size cancels out, leaving atan(shear.x * |scale.y / scale.x|): shear.x 1 at scale (2, 1)
// gives atan(0.5), about 26.57 degrees, and AnglesToShear turns it back into 0.5 * 2 = 1. The
// absolute value keeps a mirror from changing the angle's sign.
DPoint sDocXForm::ShearToAngles() const
{
    double w = contents.width(), h = contents.height();
    if (w <= 0 || h <= 0)
        return DPoint(0, 0);
    return DPoint(std::atan(shear.x * std::fabs(scale.y * h / scale.x) / h) * kRadToDeg,
                  std::atan(shear.y * std::fabs(w * scale.x / scale.y) / w) * kRadToDeg);
}

DPoint sDocXForm::AnglesToShear(const DPoint& angles) const
{
    double w = contents.width(), h = contents.height();
    return DPoint(std::tan(angles.x * kDegToRad) * h / std::fabs(h * scale.y / scale.x),
                  std::tan(angles.y * kDegToRad) * w / std::fabs(w * scale.x / scale.y));
}

bool InvertAffine(const Matrix& m, Matrix& out)
{
    for (double v : m.m)
        if (!std::isfinite(v))
            return false;
    const double det = determinant(m);
    if (!std::isfinite(det) || std::fabs(det) < 1e-12)
        return false;
    // Kept in a local until it is checked, so out stays untouched on failure and may be the same
    // object as m.
    Matrix inv = invert(m);
    for (double v : inv.m)
        if (!std::isfinite(v))
            return false;
    out = inv;
    return true;
}

DPoint ShearSidesToAngles(const DPoint& sides, const ISize& size)
{
    if (size.width <= 0 || size.height <= 0)
        return DPoint(0, 0);
    return DPoint(std::atan(sides.x / size.height) * kRadToDeg, std::atan(sides.y / size.width) * kRadToDeg);
}

DPoint ShearAnglesToSides(const DPoint& angles, const ISize& size)
{
    return DPoint(std::tan(angles.x * kDegToRad) * size.height, std::tan(angles.y * kDegToRad) * size.width);
}

} // namespace Document
} // namespace Nuvel
