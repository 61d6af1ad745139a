// The matrix operations the camera formats use, with their error texts.

#include "base/MatrixDynamic.h"

#include <gtest/gtest.h>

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
