// The matrix operations the camera formats use, with their error texts.

#include "base/MatrixDynamic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace Nuvel;

namespace {
MatrixD m(int w, int h, std::initializer_list<double> v)
{
    MatrixD r(w, h);
    std::size_t i = 0;
    for (double e : v)
        r[i++] = e;
    return r;
}

template <class F>
std::string errorOf(F&& f)
{
    try {
        f();
    } catch (const MatrixError& e) {
        return e.what();
    }
    return "";
}
} // namespace

TEST(RawMatrix, ErrorsAndShapes)
{
    const MatrixD a3 = m(3, 3, {2, 0, 0, 0, 4, 0, 0, 0, 8});
    const struct {
        const char* text;
        std::function<void()> run;
    } cases[] = {
        {"Matrix Invert error", [] { Invert(m(3, 1, {1, 2, 3})); }},
        {"Matrix Invert error", [] { Invert(m(1, 3, {1, 2, 3})); }},
        {"Matrix Invert error", [] { Invert(m(1, 1, {1})); }},
        {"Matrix Invert3by3 error", [] { Invert(m(3, 3, {1, 2, 3, 2, 4, 6, 0, 0, 1})); }},
        {"Matrix InvertNbyN error", [] { Invert(m(2, 2, {0, 1, 1, 0})); }},
        {"Matrix operator* error", [&] { a3* std::vector<double>{1, 2, 3, 4}; }},
        {"Matrix operator+ error", [&] { a3 + MatrixD(4, 3); }},
        {"Matrix operator* error", [&] { a3* MatrixD(3, 4); }},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf(c.run), c.text);

    // 4 x 3 least squares: (AᵀA)⁻¹Aᵀ is a left inverse.
    const MatrixD a43 = m(3, 4, {1, 0, 0.5, 0, 1, 0.2, 0.3, 0.1, 1, 1, 1, 1});
    const MatrixD left = Invert(a43);
    EXPECT_EQ(left.width, 4);
    EXPECT_EQ(left.height, 3);
    const MatrixD id = left * a43;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(id(c, r), r == c ? 1.0 : 0.0, 1e-12);
    // Invert(A, B): square A ignores B; wrong-shaped B falls back to Invert(A).
    EXPECT_EQ(Invert(a3, m(2, 2, {1, 2, 3, 4}))[0], 0.5);
    const MatrixD fallback = Invert(a43, MatrixD(2, 2));
    for (std::size_t i = 0; i < left.size(); ++i)
        EXPECT_DOUBLE_EQ(fallback[i], left[i]);

    // In place product: 3 x 4 times 4 x 3 becomes 3 x 3; a mismatch stays.
    MatrixD p(4, 3);
    p.fill(1.0);
    p *= MatrixD(3, 4);
    EXPECT_EQ(p.width, 3);
    EXPECT_EQ(p.height, 3);
    MatrixD q = a3;
    q *= MatrixD(3, 4);
    EXPECT_EQ(q.width, 3);
    EXPECT_EQ(q[0], 2.0);
    // Unit matrices; a non-square request changes nothing.
    MatrixD u;
    u.MakeUnit(3, 3);
    EXPECT_EQ(u[4], 1.0);
    u.MakeUnit(3, 4);
    EXPECT_EQ(u.height, 3);
    u.MakeUnit(2, 2);
    EXPECT_EQ(u.size(), 4u);
    // A 2 x 2 map of a point.
    struct P {
        double x, y;
    };
    const P turned = m(2, 2, {0, -1, 1, 0}) * P{1, 0};
    EXPECT_EQ(turned.x, 0);
    EXPECT_EQ(turned.y, 1);
    EXPECT_EQ(errorOf([&] { a3* P{1, 2}; }), "Matrix operator* error");
    // Copies are independent.
    MatrixD copy = a3;
    copy[0] = 9;
    EXPECT_EQ(a3[0], 2.0);
}

// The inversions refuse a determinant (3 x 3) or a pivot (Gauss-Jordan)
// whose magnitude lies below 1e-16: at 1e-16 exactly, of either sign, the
// matrix is inverted; one step below it is refused, one above inverted; at
// every pivot of the elimination, not only the first. A NaN determinant or
// pivot (a NaN anywhere in the matrix) is refused as well, not carried into
// a result of NaNs.
TEST(RawMatrix, TolerancesAtTheirBoundsAndNaN)
{
    const double tol = 1e-16;
    const double below = std::nextafter(tol, 0.0), above = std::nextafter(tol, 1.0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto diagonal3 = [](double a, double b, double c) { return m(3, 3, {a, 0, 0, 0, b, 0, 0, 0, c}); };
    auto diagonal = [](std::vector<double> d) {
        MatrixD r(int(d.size()), int(d.size()));
        for (std::size_t i = 0; i < d.size(); ++i)
            r(int(i), int(i)) = d[i];
        return r;
    };
    const struct {
        const char* name;
        MatrixD a;
        std::function<MatrixD(const MatrixD&)> invert;
        const char* error; // empty: inverted
    } cases[] = {
        {"3 x 3, determinant 1e-16", diagonal3(tol, 1, 1), Invert3by3, ""},
        {"3 x 3, determinant -1e-16", diagonal3(-tol, 1, 1), Invert3by3, ""},
        {"3 x 3, determinant just below 1e-16", diagonal3(below, 1, 1), Invert3by3, "Matrix Invert3by3 error"},
        {"3 x 3, determinant just below 1e-16, negative", diagonal3(-below, 1, 1), Invert3by3,
         "Matrix Invert3by3 error"},
        {"3 x 3, determinant just above 1e-16", diagonal3(above, 1, 1), Invert3by3, ""},
        {"3 x 3 through Invert, determinant just below", diagonal3(1, 1, below), [](const MatrixD& a) { return Invert(a); },
         "Matrix Invert3by3 error"},
        {"3 x 3, a NaN entry", m(3, 3, {2, 0, 0, 0, 4, nan, 0, 0, 8}), Invert3by3, "Matrix Invert3by3 error"},
        {"3 x 3, a NaN on the diagonal", diagonal3(1, nan, 1), [](const MatrixD& a) { return Invert(a); },
         "Matrix Invert3by3 error"},
        {"2 x 2, first pivot 1e-16", diagonal({tol, 1}), InvertNbyN, ""},
        {"2 x 2, first pivot -1e-16", diagonal({-tol, 1}), InvertNbyN, ""},
        {"2 x 2, first pivot just below", diagonal({below, 1}), InvertNbyN, "Matrix InvertNbyN error"},
        {"2 x 2, first pivot just above", diagonal({above, 1}), InvertNbyN, ""},
        {"2 x 2, second pivot 1e-16", diagonal({1, tol}), InvertNbyN, ""},
        {"2 x 2, second pivot just below", diagonal({1, below}), InvertNbyN, "Matrix InvertNbyN error"},
        {"4 x 4, last pivot 1e-16", diagonal({1, 2, 4, tol}), [](const MatrixD& a) { return Invert(a); }, ""},
        {"4 x 4, last pivot just below", diagonal({1, 2, 4, below}), [](const MatrixD& a) { return Invert(a); },
         "Matrix InvertNbyN error"},
        // (The second pivot is what elimination leaves: 3 - 2 x 1.5 = 0.)
        {"2 x 2, second pivot eliminated to 0", m(2, 2, {2, 3, 4, 6}), InvertNbyN, "Matrix InvertNbyN error"},
        {"2 x 2, a NaN pivot", diagonal({nan, 1}), InvertNbyN, "Matrix InvertNbyN error"},
        {"2 x 2, a NaN off the diagonal", m(2, 2, {1, nan, 0, 1}), InvertNbyN, "Matrix InvertNbyN error"},
        {"4 x 3 least squares, a NaN entry", m(3, 4, {1, 0, 0, 0, 1, 0, 0, 0, 1, nan, 1, 1}),
         [](const MatrixD& a) { return Invert(a); }, "Matrix Invert3by3 error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MatrixD before = c.a;
        MatrixD r;
        const std::string error = errorOf([&] { r = c.invert(c.a); });
        EXPECT_EQ(error, c.error);
        if (!error.empty() || *c.error)
            continue;
        // Inverted: a times its inverse is the unit matrix, and every
        // entry is a number; the argument is unchanged.
        const MatrixD id = c.a * r;
        for (int y = 0; y < id.height; ++y)
            for (int x = 0; x < id.width; ++x)
                EXPECT_NEAR(id(x, y), x == y ? 1.0 : 0.0, 1e-12);
        for (std::size_t i = 0; i < c.a.size(); ++i)
            EXPECT_EQ(c.a[i], before[i]);
    }
    // The reciprocal of the smallest determinant taken.
    EXPECT_EQ(Invert3by3(diagonal3(tol, 1, 1))(0, 0), 1.0 / tol);
}
