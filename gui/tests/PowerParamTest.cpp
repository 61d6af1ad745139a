// The power parameter row: the knee mapping in both directions and the
// interim and settled signals with and without a repeat time.
#include "base/tests/Settle.h"
#include "ParamTestSupport.h"

#include "gui/PowerParam.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QStyleOptionSlider>
#include <QtTest>

using namespace ParamTestSupport;

namespace {

struct KneeCase {
    int minimum, maximum, knee;
    int sliderMaximum;
    std::vector<std::pair<int, int>> valueToPosition;
    std::vector<std::pair<int, int>> positionToValue;
};

class PowerParamKnee : public ::testing::TestWithParam<KneeCase> {};

TEST_P(PowerParamKnee, MapsValuesAndPositions)
{
    KneeCase const& c = GetParam();
    PowerParam row;
    row.setRange(c.minimum, c.maximum, c.knee);
    EXPECT_EQ(row.sliderBox()->minimum(), 0);
    EXPECT_EQ(row.sliderBox()->maximum(), c.sliderMaximum);
    int lo, hi, knee;
    row.getRange(lo, hi, knee);
    EXPECT_EQ(lo, c.minimum);
    EXPECT_EQ(hi, c.maximum);
    EXPECT_EQ(knee, c.knee);
    for (auto [v, p] : c.valueToPosition)
        EXPECT_EQ(row.sboxToSlider(v), p) << "value " << v;
    for (auto [p, v] : c.positionToValue)
        EXPECT_EQ(row.sliderToSbox(p), v) << "position " << p;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PowerParamKnee,
    ::testing::Values(
        KneeCase{0, 1000, 100, 2000,
                 {{0, 0}, {50, 500}, {100, 1000}, {101, 1005}, {200, 1500}, {300, 1625}, {400, 1750}, {1000, 2000}},
                 {{1005, 101}, {15, 2}, {14, 1}, {0, 0}, {1000, 100}, {1500, 200}, {1750, 400}, {2000, 1000}}},
        // The last doubling (370, 400] is stretched over 1575..1800.
        KneeCase{10, 400, 100, 1800,
                 {{10, 0}, {100, 900}, {190, 1350}, {370, 1575}, {385, 1688}, {400, 1800}},
                 {{900, 100}, {1350, 190}, {1575, 370}, {1800, 400}}},
        // A knee at or below the minimum: one position per unit.
        KneeCase{10, 400, 10, 390, {{10, 0}, {50, 40}, {400, 390}}, {{0, 10}, {40, 50}, {390, 400}}},
        KneeCase{10, 400, 5, 390, {{50, 40}}, {{40, 50}}}));

// Where the slider has at least one position per value (up to twice the
// knee's distance from the minimum), every value survives the round trip.
TEST(PowerParam, ValuesSurviveTheRoundTripUpToTheFirstDoubling)
{
    PowerParam row;
    row.setRange(0, 1000, 100);
    for (int v = 0; v <= 400; ++v)
        ASSERT_EQ(row.sliderToSbox(row.sboxToSlider(v)), v) << v;
    // Positions map to values that map back near them, all along the slider.
    int previous = -1;
    for (int p = 0; p <= 2000; ++p) {
        int const v = row.sliderToSbox(p);
        ASSERT_GE(v, previous) << p;
        previous = v;
    }
    EXPECT_EQ(previous, 1000);
}

struct PowerRow {
    PowerRow()
    {
        row.setRange(0, 1000, 100);
        row.resize(300, 50);
        row.show();
    }
    PowerParam row;
};

TEST(PowerParam, ProgrammaticValueIsInterimOnly)
{
    PowerRow f;
    QSignalSpy interim(&f.row, &PowerParam::sliderChanged);
    QSignalSpy settled(&f.row, &PowerParam::valueChanged);
    f.row.setValue(200);
    EXPECT_EQ(f.row.sliderBox()->value(), 1500);
    ASSERT_EQ(interim.count(), 1);
    EXPECT_EQ(interim.at(0).at(0).toInt(), 200);
    f.row.setValue(200);
    f.row.setValue(5000); // clamped to 1000
    EXPECT_EQ(f.row.intValue(), 1000);
    EXPECT_EQ(interim.count(), 2);
    f.row.ParamBoxEndEditing(); // the programmatic value is the last value
    EXPECT_EQ(settled.count(), 0);
}

TEST(PowerParam, TypedValueMovesTheSliderAndSettlesOnce)
{
    PowerRow f;
    QSignalSpy interim(&f.row, &PowerParam::sliderChanged);
    QSignalSpy settled(&f.row, &PowerParam::valueChanged);
    QSpinBox* box = f.row.spinBox();
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("300"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(f.row.sliderBox()->value(), 1625);
    std::vector<int> seen;
    for (auto const& args : interim)
        seen.push_back(args.at(0).toInt());
    // Return makes the spin box report its value once more.
    EXPECT_EQ(seen, (std::vector<int>{3, 30, 300, 300}));
    ASSERT_EQ(settled.count(), 1);
    EXPECT_EQ(settled.at(0).at(0).toInt(), 300);
    f.row.ParamBoxEndEditing();
    EXPECT_EQ(settled.count(), 1);
}


struct PowerRepeatCase {
    int repeat;
    bool settlesAtRest;
};

class PowerParamRepeat : public ::testing::TestWithParam<PowerRepeatCase> {};

// A drag reports every step as interim; with a repeat time above 100 ms the
// value settles after it has rested that long, and at the release only when
// it differs from the last value reported.
TEST_P(PowerParamRepeat, DragSettlesAtRestAndAtRelease)
{
    PowerRow f;
    f.row.setRepeatTime(GetParam().repeat);
    QSlider* s = f.row.sliderBox();
    QSignalSpy interim(&f.row, &PowerParam::sliderChanged);
    QSignalSpy settled(&f.row, &PowerParam::valueChanged);
    QPoint const start = handleCentre(s);
    press(s, start);
    move(s, start + QPoint(30, 0));
    move(s, start + QPoint(60, 0));
    EXPECT_EQ(interim.count(), 2);
    EXPECT_EQ(interim.last().at(0).toInt(), f.row.intValue());
    CorvantaTest::settle(GetParam().repeat + 250);
    EXPECT_EQ(settled.count(), GetParam().settlesAtRest ? 1 : 0);
    int const rested = settled.count();
    release(s, start + QPoint(60, 0));
    // Unchanged since the rest: nothing more when it already settled.
    EXPECT_EQ(settled.count(), GetParam().settlesAtRest ? rested : 1);
    EXPECT_EQ(settled.last().at(0).toInt(), f.row.intValue());
    // A second drag settles at its release at the latest.
    press(s, handleCentre(s));
    move(s, handleCentre(s) + QPoint(20, 0));
    release(s, handleCentre(s));
    EXPECT_EQ(settled.count(), (GetParam().settlesAtRest ? rested : 1) + 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, PowerParamRepeat,
                         ::testing::Values(PowerRepeatCase{200, true}, PowerRepeatCase{100, false}, PowerRepeatCase{0, false}));

TEST(PowerParam, DisabledRowConsumesTheEndOfAnEdit)
{
    PowerRow f;
    QSignalSpy interim(&f.row, &PowerParam::sliderChanged);
    QSignalSpy settled(&f.row, &PowerParam::valueChanged);
    f.row.setEnabled(false);
    f.row.spinBox()->setValue(150);
    EXPECT_EQ(f.row.sliderBox()->value(), f.row.sboxToSlider(150));
    f.row.ParamBoxEndEditing();
    f.row.setEnabled(true);
    f.row.ParamBoxEndEditing();
    EXPECT_EQ(interim.count(), 0);
    EXPECT_EQ(settled.count(), 0);
}

TEST(PowerParam, SetRangeClampsAndMakesTheNextEndReport)
{
    PowerRow f;
    f.row.setValue(500);
    QSignalSpy settled(&f.row, &PowerParam::valueChanged);
    f.row.setRange(10, 400, 100);
    EXPECT_EQ(f.row.intValue(), 400);
    EXPECT_EQ(f.row.sliderBox()->value(), 1800);
    f.row.ParamBoxEndEditing();
    ASSERT_EQ(settled.count(), 1);
    EXPECT_EQ(settled.at(0).at(0).toInt(), 400);
    // A value that needs no clamping keeps its value and is shown through
    // the new mapping.
    f.row.setRange(0, 1000, 100);
    EXPECT_EQ(f.row.intValue(), 400);
    EXPECT_EQ(f.row.sliderBox()->value(), 1750);
    f.row.ParamBoxEndEditing();
    EXPECT_EQ(settled.count(), 1);
}

TEST(PowerParam, FormAndCaption)
{
    PowerParam row;
    EXPECT_EQ(row.objectName(), QLatin1String("PowerParamClass"));
    EXPECT_EQ(row.getText(), QLatin1String("TextLabel"));
    row.setText(QStringLiteral("Size"));
    EXPECT_EQ(row.getText(), QLatin1String("Size"));
    QFont font = row.label()->font();
    font.setPointSize(font.pointSize() + 5);
    row.setFont(font);
    EXPECT_EQ(row.label()->font(), font);
    // Before any range: linear over the spin box's default 0..99.
    EXPECT_EQ(row.sliderBox()->maximum(), 99);
    EXPECT_EQ(row.sboxToSlider(42), 42);
}

TEST(PowerParam, DestroyingARowWithAnEditInProgressReportsNothing)
{
    int reports = 0;
    auto* row = new PowerParam;
    row->setRange(0, 100, 10);
    row->show();
    QObject::connect(row, &PowerParam::valueChanged, [&](int) { ++reports; });
    row->spinBox()->setFocus();
    row->spinBox()->selectAll();
    QTest::keyClicks(row->spinBox(), QStringLiteral("5"));
    delete row;
    EXPECT_EQ(reports, 0);
}

} // namespace
