#include "base/MatrixDynamic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace Nuvel;

namespace {

MatrixD random(int w, int h, unsigned seed)
{
    std::mt19937 g(seed);
    std::uniform_real_distribution<double> d(-2.0, 2.0);
    MatrixD m(w, h);
    for (std::size_t i = 0; i < m.size(); ++i)
        m[i] = d(g);
    return m;
}

// Slow reference: the textbook triple loop written by index.
MatrixD slowProduct(MatrixD const& a, MatrixD const& b)
{
    MatrixD r(b.width, a.height);
    for (int row = 0; row < a.height; ++row)
        for (int col = 0; col < b.width; ++col) {
            double s = 0.0;
            for (int k = 0; k < a.width; ++k)
                s += a.data[row * a.width + k] * b.data[k * b.width + col];
            r.data[row * r.width + col] = s;
        }
    return r;
}

void expectNear(MatrixD const& a, MatrixD const& b, double tol)
{
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    for (std::size_t i = 0; i < a.size(); ++i)
        EXPECT_NEAR(a[i], b[i], tol) << "element " << i;
}

MatrixD unit(int n)
{
    MatrixD u;
    u.MakeUnit(n, n);
    return u;
}

} // namespace

TEST(Matrix, StorageIsRowMajorAndCopiesAreDeep)
{
    MatrixDynamic<float> m(3, 2);
    EXPECT_EQ(m.size(), 6u);
    for (std::size_t i = 0; i < m.size(); ++i)
        EXPECT_EQ(m[i], 0.0f);
    m(2, 1) = 5.0f;
    EXPECT_EQ(m.data[1 * 3 + 2], 5.0f);

    MatrixDynamic<float> c(m);
    c(2, 1) = 7.0f;
    EXPECT_EQ(m(2, 1), 5.0f);
    EXPECT_NE(c.data, m.data);
    c = c; // self-assignment keeps everything
    EXPECT_EQ(c(2, 1), 7.0f);

    // Resizing keeps linear positions and zero-fills new elements.
    m.resize(4, 2);
    EXPECT_EQ(m.data[5], 5.0f);
    EXPECT_EQ(m.data[7], 0.0f);
    EXPECT_EQ(m.width, 4);

    MatrixDynamic<unsigned char> z(0, 0);
    EXPECT_EQ(z.size(), 0u);
    struct Size { int width, height; };
    MatrixDynamic<unsigned char> viaSize(Size{5, 3});
    EXPECT_EQ(viaSize.width, 5);
    EXPECT_EQ(viaSize.height, 3);
}

// Large matrices live in memory mapped from the system, small ones on the
// heap: growing across the boundary keeps the elements and zeroes the new
// ones, copies are deep, and a moved-from matrix is empty.
TEST(Matrix, StorageAcrossTheMappedSizeKeepsItsElements)
{
    MatrixDynamic<float> m(300, 300); // 360 KB
    for (std::size_t i = 0; i < m.size(); ++i)
        m[i] = float(i % 1000) + 0.5f;
    m.resize(300, 4000); // 4.8 MB
    for (std::size_t i = 0; i < 300 * 300; ++i)
        ASSERT_EQ(m[i], float(i % 1000) + 0.5f) << i;
    for (std::size_t i = 300 * 300; i < m.size(); ++i)
        ASSERT_EQ(m[i], 0.0f) << i;
    m(299, 3999) = 7.0f;
    MatrixDynamic<float> copy = m;
    m(299, 3999) = 8.0f;
    EXPECT_EQ(copy(299, 3999), 7.0f);
    EXPECT_EQ(copy(0, 0), 0.5f);
    MatrixDynamic<float> moved = std::move(copy);
    EXPECT_EQ(moved(299, 3999), 7.0f);
    EXPECT_EQ(copy.size(), 0u);
    m.resize(10, 10);
    EXPECT_EQ(m(9, 0), 9.5f);
    MatrixDynamic<unsigned char> bytes(5000, 1000); // 5 MB of bytes
    bytes(4999, 999) = 3;
    EXPECT_EQ(bytes(4999, 999), 3);
    EXPECT_EQ(bytes(0, 0), 0);
}

TEST(Matrix, ProductsAgreeWithSlowReference)
{
    struct Case { int aw, ah, bw; };
    for (Case c : {Case{1, 1, 1}, Case{3, 2, 4}, Case{5, 5, 5}, Case{7, 3, 2}, Case{0, 3, 2}}) {
        MatrixD a = random(c.aw, c.ah, 1), b = random(c.bw, c.aw, 2);
        expectNear(a * b, slowProduct(a, b), 1e-12);
        MatrixD inPlace(a);
        inPlace *= b;
        expectNear(inPlace, slowProduct(a, b), 1e-12);
    }
    // An empty k range sums to 0.
    MatrixD e = MatrixD(0, 2) * MatrixD(3, 0);
    ASSERT_EQ(e.width, 3);
    ASSERT_EQ(e.height, 2);
    for (std::size_t i = 0; i < e.size(); ++i)
        EXPECT_EQ(e[i], 0.0);

    MatrixD a = random(3, 2, 3);
    std::vector<double> v{1.0, -2.0, 0.5};
    std::vector<double> r = a * v;
    ASSERT_EQ(r.size(), 2u);
    for (int y = 0; y < 2; ++y)
        EXPECT_DOUBLE_EQ(r[y], a(0, y) * 1.0 + a(1, y) * -2.0 + a(2, y) * 0.5);

    MatrixD s = 2.0 * a;
    MatrixD sum = a + a;
    expectNear(s, sum, 0.0);
}

TEST(Matrix, SizeMismatchesThrowOrLeaveUnchanged)
{
    MatrixD a = random(3, 2, 4), b = random(3, 2, 5);
    try {
        (void)(a * b);
        FAIL();
    } catch (MatrixError const& e) {
        EXPECT_STREQ(e.what(), "Matrix operator* error");
    }
    try {
        (void)(a + random(2, 3, 6));
        FAIL();
    } catch (MatrixError const& e) {
        EXPECT_STREQ(e.what(), "Matrix operator+ error");
    }
    EXPECT_THROW((void)(a * std::vector<double>(2)), MatrixError);
    MatrixD before(a);
    a *= b; // mismatched: unchanged, no exception
    expectNear(a, before, 0.0);

    // MakeUnit with a non-square size changes nothing, not even the size.
    a.MakeUnit(2, 3);
    expectNear(a, before, 0.0);
}

TEST(Matrix, PointProductNeedsTwoByTwo)
{
    struct P { double x, y; };
    MatrixD m(2, 2);
    m[0] = 1; m[1] = 2; m[2] = 3; m[3] = 4;
    P p = m * P{1.0, 10.0};
    EXPECT_DOUBLE_EQ(p.x, 21.0);
    EXPECT_DOUBLE_EQ(p.y, 43.0);
    EXPECT_THROW((void)(MatrixD(3, 2) * P{1, 1}), MatrixError);
    // Width 2 but a single row would read past the elements.
    EXPECT_THROW((void)(MatrixD(2, 1) * P{1, 1}), MatrixError);
}

TEST(Matrix, InversesGiveIdentity)
{
    for (int n : {2, 3, 4, 6}) {
        MatrixD a = random(n, n, 10 + n);
        for (int i = 0; i < n; ++i)
            a(i, i) += 4.0; // diagonally dominant: no zero pivots
        expectNear(a * Invert(a), unit(n), 1e-10);
        expectNear(InvertNbyN(a), Invert(a), 1e-10);
    }
    MatrixD a3 = random(3, 3, 30);
    expectNear(Invert3by3(a3) * a3, unit(3), 1e-10);

    // Left pseudo-inverse of a tall matrix: pinv(a) x a = I.
    MatrixD tall = random(3, 5, 31);
    expectNear(Invert(tall) * tall, unit(3), 1e-10);
    // Weighted: (w a)^-1 w with w of the transposed shape.
    MatrixD w = random(5, 3, 32);
    expectNear(Invert(tall, w) * tall, unit(3), 1e-10);
    // ... and it is the weighted one, not the plain pseudo-inverse, which
    // is a left inverse as well.
    expectNear(Invert(tall, w), Invert(w * tall) * w, 1e-10);
    EXPECT_GT(std::fabs(Invert(tall, w)[0] - Invert(tall)[0]), 1e-3);
}

TEST(Matrix, SingularAndDegenerateInversesThrow)
{
    struct Case { MatrixD m; char const* message; };
    MatrixD zeroLead(2, 2);
    zeroLead[1] = 1; zeroLead[2] = 1; // regular, but no row exchanges
    MatrixD singular3(3, 3);
    for (std::size_t i = 0; i < 9; ++i) singular3[i] = double(i);
    // A pivot or determinant just under 1e-16 is singular; one just over it
    // is inverted (below).
    MatrixD tinyPivot = unit(4);
    tinyPivot(3, 3) = 5e-17;
    MatrixD tinyDet = unit(3);
    tinyDet(2, 2) = 5e-17;
    std::vector<Case> cases = {
        {zeroLead, "Matrix InvertNbyN error"},
        {tinyPivot, "Matrix InvertNbyN error"},
        {tinyDet, "Matrix Invert3by3 error"},
        {singular3, "Matrix Invert3by3 error"},
        {MatrixD(1, 4), "Matrix Invert error"},
        {MatrixD(4, 1), "Matrix Invert error"},
    };
    for (auto const& c : cases) {
        try {
            (void)Invert(c.m);
            ADD_FAILURE() << c.message;
        } catch (MatrixError const& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    for (int n : {3, 4}) {
        MatrixD small = unit(n);
        small(n - 1, n - 1) = 2e-16;
        MatrixD const inverse = Invert(small);
        EXPECT_DOUBLE_EQ(inverse(n - 1, n - 1), 5e15) << n;
    }
    EXPECT_THROW((void)Invert3by3(MatrixD(2, 2)), MatrixError);
    EXPECT_THROW((void)InvertNbyN(MatrixD(2, 3)), MatrixError);
}
