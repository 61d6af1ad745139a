// Spline tables against SciPy's natural cubic spline on the same knots
// (tests/data/spline-tables.txt, made by tests/data/make_spline_tables.py),
// and the Part's fixed tables.
#include "base/SplineFunc.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

using Nuvel::GUI::PointT;
using Nuvel::GUI::SplineFunc;
using Points = std::vector<PointT<float>>;

// One record of the reference file: a header line with name, n and m, a line of knots as x y
// pairs, and a line with the n expected entries. Entries run from 0 to m - 1.
struct ReferenceCase {
    QString name;
    int n = 0;
    int m = 0;
    Points knots;
    std::vector<long> table;
};

// Parses records until the end of the file or the first line that is not a header. Neither a
// failed open nor a damaged record is reported here; the result is just shorter, so the caller has
// to check the number of cases.
std::vector<ReferenceCase> readReferences()
{
    std::vector<ReferenceCase> cases;
    QFile file(QStringLiteral(CORVANTA_TEST_DATA "/spline-tables.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return cases;
    QTextStream in(&file);
    while (!in.atEnd()) {
        QStringList const head = in.readLine().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // A blank line has no tokens and ends the reading too, also between two records.
        if (head.size() != 4 || head[0] != QLatin1String("case"))
            break;
        ReferenceCase c;
        c.name = head[1];
        c.n = head[2].toInt();
        c.m = head[3].toInt();
        QStringList const knots = in.readLine().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Takes the numbers in pairs; the test on i + 1 drops an odd last number instead of
        // reading past the list.
        for (int i = 0; i + 1 < knots.size(); i += 2)
            c.knots.emplace_back(knots[i].toFloat(), knots[i + 1].toFloat());
        for (QString const& v : in.readLine().split(QLatin1Char(' '), Qt::SkipEmptyParts))
            c.table.push_back(v.toLong());
        cases.push_back(c);
    }
    return cases;
}

// Largest difference from the reference; every element type whose range
// holds m is checked.
template <typename T>
long worstDifference(ReferenceCase const& c)
{
    std::vector<T> table(std::size_t(c.n), T(0));
    SplineFunc(c.knots, table, c.n, c.m);
    long worst = 0;
    // Both sides are long, so an entry below its reference gives a small negative difference and
    // does not wrap as unsigned arithmetic would. Reads c.table up to n, so its size must be
    // checked before the call.
    for (int j = 0; j < c.n; ++j)
        worst = std::max(worst, std::labs(long(table[std::size_t(j)]) - c.table[std::size_t(j)]));
    return worst;
}

TEST(SplineFunc, MatchesScipyNaturalSplineWithinOneEntry)
{
    std::vector<ReferenceCase> const cases = readReferences();
    // readReferences stops silently, and with no cases the loop below would pass without checking
    // anything.
    ASSERT_EQ(cases.size(), 8u) << "reference file missing or damaged";
    for (ReferenceCase const& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Fatal on purpose: worstDifference indexes the reference table up to n.
        ASSERT_EQ(c.table.size(), std::size_t(c.n));
        EXPECT_LE(worstDifference<unsigned int>(c), 1);
        // The largest entry is m - 1, so m = 65536 still fits an unsigned short (65535); likewise
        // m = 256 fits a byte below.
        if (c.m <= 65536) {
            EXPECT_LE(worstDifference<unsigned short>(c), 1);
        }
        if (c.m <= 256) {
            EXPECT_LE(worstDifference<unsigned char>(c), 1);
        }
    }
}

TEST(SplineFunc, TwoCornerPointsGiveTheIdentity)
{
    // The fill of 7 exposes entries that were never written: they would fail at every index but 7.
    std::vector<unsigned char> table(256, 7);
    SplineFunc(Points{{0.f, 0.f}, {1.f, 1.f}}, table, 256, 256);
    for (int j = 0; j < 256; ++j)
        ASSERT_EQ(table[std::size_t(j)], j);
    // Three points on the diagonal: the spline branch gives the same.
    std::vector<unsigned int> three(256, 7);
    SplineFunc(Points{{0.f, 0.f}, {0.5f, 0.5f}, {1.f, 1.f}}, three, 256, 256);
    for (int j = 0; j < 256; ++j)
        ASSERT_EQ(three[std::size_t(j)], unsigned(j));
}

TEST(SplineFunc, EndsAreFlatBeyondTheOuterPoints)
{
    // 9999 lies outside the range 0 to 999, so an entry left unwritten cannot pass.
    std::vector<unsigned short> table(101, 9999);
    SplineFunc(Points{{0.25f, 0.4f}, {0.5f, 0.5f}, {0.75f, 0.6f}}, table, 101, 1000);
    // round(0.25 * 100) = 25 entries hold round(0.4 * 999) = 400, from
    // round(0.75 * 100) = 75 on round(0.6 * 999) = 599.
    // Entry 25 itself starts the first segment, which begins a hair left of
    // the point (t = 25 / 101).
    for (int j = 0; j < 25; ++j)
        EXPECT_EQ(table[std::size_t(j)], 400) << j;
    EXPECT_NEAR(table[25], 400, 1);
    for (int j = 75; j <= 100; ++j)
        EXPECT_EQ(table[std::size_t(j)], 599) << j;
    // The three points lie on one line of slope 0.4, so the middle entry is near 0.5 * 999,
    // clearly between the two flat ends.
    EXPECT_GT(table[50], 400);
    EXPECT_LT(table[50], 599);
}

// The natural spline through these points is still falling at x = 0.2 and x = 0.4, so without a
// limit it rises above 1 just before the first and drops below 0 just after the second. A negative
// value wrapped to unsigned would show up as a huge maximum.
TEST(SplineFunc, OvershootIsLimitedToTheRange)
{
    std::vector<unsigned int> table(256, 0);
    SplineFunc(Points{{0.f, 0.f}, {0.2f, 1.f}, {0.4f, 0.f}, {1.f, 1.f}}, table, 256, 256);
    auto const [low, high] = std::minmax_element(table.begin(), table.end());
    EXPECT_EQ(*low, 0u);
    EXPECT_EQ(*high, 255u);
}

struct DegenerateCase {
    char const* what;
    Points points;
    int n;
    int m;
    // When set, the table must keep both its 16 entries and their fill, and expected is not looked
    // at.
    bool unchanged;
    std::vector<unsigned char> expected; // when not empty: the first n entries
};

class SplineDegenerate : public ::testing::TestWithParam<DegenerateCase> {};

TEST_P(SplineDegenerate, NeitherCrashesNorLeavesTheRange)
{
    DegenerateCase const& c = GetParam();
    // 77 is above every valid entry when m is 16, so the range check below also catches unwritten
    // entries there. The 16 entries are fewer than the 40 asked for in the last case, which makes
    // SplineFunc lengthen the table.
    std::vector<unsigned char> table(16, 77);
    SplineFunc(c.points, table, c.n, c.m);
    if (c.unchanged) {
        EXPECT_EQ(table, std::vector<unsigned char>(16, 77));
        return;
    }
    // Guards the indexing below and also demands that the table has not shrunk below its 16
    // entries.
    ASSERT_GE(table.size(), std::size_t(std::max(16, c.n)));
    for (int j = 0; j < c.n; ++j)
        EXPECT_LT(int(table[std::size_t(j)]), c.m) << j;
    if (!c.expected.empty()) {
        EXPECT_EQ(std::vector<unsigned char>(table.begin(), table.begin() + c.n), c.expected);
    }
}

// With zero length the loop over n would check nothing, so that case relies on the comparison with
// the untouched table.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplineDegenerate,
    ::testing::Values(DegenerateCase{"one point", Points{{0.5f, 0.5f}}, 16, 16, true, {}},
                      DegenerateCase{"no points", Points{}, 16, 16, true, {}},
                      DegenerateCase{"zero length", Points{{0.f, 0.f}, {1.f, 1.f}}, 0, 16, true, {}},
                      // The segments beside the shared x cannot be computed: 0, up to the last point's column.
                      DegenerateCase{"shared x", Points{{0.f, 0.f}, {0.5f, 0.2f}, {0.5f, 0.8f}, {1.f, 1.f}}, 16, 16,
                                     false, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 15}},
                      DegenerateCase{"table too short", Points{{0.f, 0.f}, {0.3f, 0.6f}, {1.f, 1.f}}, 40, 200, false, {}}));

} // namespace
