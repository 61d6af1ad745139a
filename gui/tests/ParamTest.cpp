// The generic parameter rows Param and ParamDbl: their scales (linear and
// non-linear), and the sequences of valueChanged, finalizedValue and
// defferedValueChanged on drags, keys, the wheel, typed values and the spin
// box's arrow buttons.
#include "base/tests/Settle.h"
#include "ParamTestSupport.h"

#include "gui/Param.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QStyleOptionSpinBox>
#include <QtTest>

#include <cmath>

using namespace Nuvel::GUI;
using namespace ParamTestSupport;

namespace {

// ---- scales

struct ScaleCase {
    int width, minimum, maximum, middle; // middle < minimum: linear scale
    std::vector<std::pair<int, int>> fromSlider; // position -> value
    std::vector<std::pair<int, int>> toSlider;   // value -> position
};

class Scale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(Scale, MapsPositionsAndValues)
{
    ScaleCase const& c = GetParam();
    std::unique_ptr<ParamScale> scale(c.middle < c.minimum
                                          ? new ParamScale(c.width, c.minimum, c.maximum)
                                          : new NonLinear(c.width, c.minimum, c.maximum, c.middle));
    for (auto [p, v] : c.fromSlider)
        EXPECT_EQ(scale->fromSliderValue(p), v) << "position " << p;
    for (auto [v, p] : c.toSlider)
        EXPECT_EQ(scale->toSliderValue(v), p) << "value " << v;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Scale,
    ::testing::Values(
        // The middle value 10 of 0..100 sits at the centre of 201 pixels.
        ScaleCase{201, 0, 100, 10, {{0, 0}, {10, 1}, {50, 5}, {100, 10}, {200, 100}}, {{10, 100}, {0, 0}, {100, 200}}},
        ScaleCase{101, 1, 1000, 50, {{0, 1}, {10, 11}, {50, 50}, {100, 1000}}, {{50, 50}, {1, 0}, {1000, 100}}},
        // A middle beyond the midpoint, or at the minimum: linear.
        ScaleCase{201, 0, 100, 70, {{0, 0}, {1, 1}, {100, 50}, {200, 100}}, {{50, 100}, {1, 2}}},
        ScaleCase{201, 0, 100, 0, {{0, 0}, {1, 1}, {100, 50}, {200, 100}}, {{50, 100}, {1, 2}}},
        // Linear, rounding to the nearest: 0..1000 on 101 pixels (10 per pixel).
        ScaleCase{101, 0, 1000, -1, {{0, 0}, {1, 10}, {100, 1000}}, {{4, 0}, {5, 1}, {14, 1}, {15, 2}, {1000, 100}}},
        ScaleCase{11, -5, 5, -6, {{0, -5}, {5, 0}, {10, 5}}, {{-5, 0}, {0, 5}, {5, 10}}},
        // A new scale (all fields 0) maps positions to equal values.
        ScaleCase{0, 0, -1, -1, {{0, 0}, {7, 7}}, {{7, 7}}},
        // No travel or an empty range: the minimum, position 0.
        ScaleCase{1, 0, 100, -1, {{0, 0}, {5, 0}}, {{50, 0}}}, ScaleCase{50, 3, 3, -1, {{20, 3}}, {{3, 0}}}));

TEST(ScaleDbl, LinearIsUnroundedAndNonLinearMatchesTheIntegerCurve)
{
    ParamDblScale linear(101, 0.0, 10.0);
    // span 10 over 100 positions
    EXPECT_DOUBLE_EQ(linear.fromSliderValue(33), 3.3);
    EXPECT_EQ(linear.toSliderValue(3.34), 33);
    EXPECT_EQ(linear.toSliderValue(3.35), 34);
    NonLinearDbl curve(201, 0.0, 100.0, 10.0);
    NonLinear icurve(201, 0, 100, 10);
    EXPECT_DOUBLE_EQ(curve.exponent(), icurve.exponent());
    EXPECT_DOUBLE_EQ(curve.exponent(), 0.2);
    EXPECT_DOUBLE_EQ(curve.fromSliderValue(100), 10.0);
    EXPECT_NEAR(curve.fromSliderValue(50), 5.0, 1e-12);
    EXPECT_EQ(curve.toSliderValue(10.0), 100);
    // Beyond the knee the power curve: t = 0.75 gives 0.75^5 of the span.
    EXPECT_NEAR(curve.fromSliderValue(150), 100.0 * std::pow(0.75, 5.0), 1e-9);
    // Values outside the range are limited to it.
    EXPECT_EQ(curve.toSliderValue(-5.0), 0);
    EXPECT_EQ(curve.toSliderValue(500.0), 200);
    // A span of a tenth or less bends the same way: only no span is linear.
    NonLinearDbl small(201, 0.0, 0.1, 0.01);
    EXPECT_DOUBLE_EQ(small.exponent(), 0.2);
    EXPECT_NEAR(small.fromSliderValue(100), 0.01, 1e-12);
    ParamDblScale none(1, 0.0, 1.0);
    EXPECT_EQ(none.fromSliderValue(0), 0.0);
    EXPECT_EQ(none.toSliderValue(0.5), 0);
}

// Every value of a non-linear scale maps back to itself through its
// position where the scale has at least one position per value.
TEST(Scale, NonLinearRoundTripNearTheStart)
{
    NonLinear scale(201, 0, 100, 10);
    for (int v = 0; v <= 10; ++v)
        EXPECT_EQ(scale.fromSliderValue(scale.toSliderValue(v)), v) << v;
}

// ---- the rows

struct IntRow {
    explicit IntRow(int minimum = 0, int maximum = 100)
    {
        row.resize(260, 43);
        row.show();
        QCoreApplication::processEvents(); // the queued resize sets the slider's range
        row.setRange(minimum, maximum);
    }
    GeneralSlider* slider() { return row.slider(); }
    // x of the slider's position p.
    int xOf(int p) { return slider()->indent() + p; }
    Param row;
};

TEST(Param, ResizeSetsTheSliderRangeToTheWorkingWidth)
{
    IntRow f;
    int const w = f.slider()->WorkingWidth();
    EXPECT_GT(w, 100);
    EXPECT_EQ(f.slider()->maximum(), w - 1);
    EXPECT_EQ(f.row.scale().sliderWidth(), w);
    f.row.setValue(50);
    EXPECT_EQ(f.slider()->value(), f.row.scale().toSliderValue(50));
    f.row.resize(400, 43);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.slider()->maximum(), f.slider()->WorkingWidth() - 1);
    EXPECT_EQ(f.slider()->value(), f.row.scale().toSliderValue(50));
    EXPECT_EQ(f.row.value(), 50);
}

TEST(Param, DragReportsEveryMoveAndOneFinalValue)
{
    IntRow f;
    QSignalSpy values(&f.row, &Param::valueChanged);
    QSignalSpy finals(&f.row, &Param::finalizedValue);
    QSignalSpy deferred(&f.row, &Param::defferedValueChanged);
    press(f.slider(), QPoint(f.xOf(10), 5));
    EXPECT_TRUE(f.row.Captured());
    move(f.slider(), QPoint(f.xOf(50), 5));
    move(f.slider(), QPoint(f.xOf(90), 5));
    release(f.slider(), QPoint(f.xOf(90), 5));
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.row.Captured());
    ASSERT_EQ(values.count(), 3);
    int const last = f.row.scale().fromSliderValue(90);
    EXPECT_EQ(values.at(2).at(0).toInt(), last);
    ASSERT_EQ(finals.count(), 1);
    EXPECT_EQ(finals.at(0).at(0).toInt(), last);
    EXPECT_EQ(deferred.count(), 0); // switched off
    EXPECT_EQ(f.row.value(), last);
}

TEST(Param, DeferredValueComesAfterTheSliderHasRested)
{
    IntRow f;
    f.row.setUsedDefferedValueChanged(true);
    QSignalSpy values(&f.row, &Param::valueChanged);
    QSignalSpy deferred(&f.row, &Param::defferedValueChanged);
    press(f.slider(), QPoint(f.xOf(10), 5));
    // Moves every 10 ms keep the count from reaching 4 ticks (a loaded
    // machine may let one through: throttled, never one per move).
    for (int p = 12; p <= 40; p += 2) {
        move(f.slider(), QPoint(f.xOf(p), 5));
        CorvantaTest::settle(10);
    }
    int const duringMoves = deferred.count();
    int const moves = values.count();
    EXPECT_GE(moves, 15);
    EXPECT_LT(duringMoves, moves / 2);
    // At rest: the value after 4 ticks, and no repeat of it.
    if (deferred.count() == duringMoves) {
        ASSERT_TRUE(deferred.wait(1000));
    }
    EXPECT_EQ(deferred.last().at(0).toInt(), f.row.value());
    int const atRest = deferred.count();
    CorvantaTest::settle(300);
    EXPECT_EQ(deferred.count(), atRest);
    release(f.slider(), QPoint(f.xOf(40), 5));
    QCoreApplication::processEvents();
    // A spin box change sends the deferred value at once.
    f.row.setValue(77);
    ASSERT_EQ(deferred.count(), atRest + 1);
    EXPECT_EQ(deferred.last().at(0).toInt(), 77);
}

TEST(Param, KeysAndWheelOnTheSliderFinishEachStepWithTheNewValue)
{
    IntRow f(0, 100);
    f.row.setUsedDefferedValueChanged(true);
    f.row.setValue(5);
    QCoreApplication::processEvents();
    Log log;
    QObject::connect(&f.row, &Param::valueChanged, [&](int v) { log.add("value", std::to_string(v)); });
    QObject::connect(&f.row, &Param::finalizedValue, [&](int v) { log.add("final", std::to_string(v)); });
    QObject::connect(&f.row, &Param::defferedValueChanged, [&](int v) { log.add("deferred", std::to_string(v)); });
    int const p = f.slider()->value();
    QTest::keyClick(f.slider(), Qt::Key_Right);
    QCoreApplication::processEvents();
    std::string const v1 = std::to_string(f.row.scale().fromSliderValue(p + 1));
    wheel(f.slider(), QPoint(20, 5));
    QCoreApplication::processEvents();
    int const p2 = f.slider()->value();
    std::string const v2 = std::to_string(f.row.scale().fromSliderValue(p2));
    EXPECT_EQ(log.entries, (std::vector<std::string>{"value:" + v1, "final:" + v1, "value:" + v2, "final:" + v2}));
}

// 0..1000 on a slider of about 200 positions: values 0..4 share position 0.
TEST(Param, SpinChangeOnTheSamePositionEmitsNoValueButFinishes)
{
    IntRow f(0, 1000);
    ASSERT_GT(f.row.scale().toSliderValue(3), -1);
    ASSERT_EQ(f.row.scale().toSliderValue(2), 0);
    QSignalSpy values(&f.row, &Param::valueChanged);
    QSignalSpy finals(&f.row, &Param::finalizedValue);
    QSpinBox* box = f.row.spinBox();
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("2"));
    EXPECT_EQ(values.count(), 0); // no keyboard tracking: nothing while typing
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(f.row.value(), 2);
    EXPECT_EQ(values.count(), 0);
    EXPECT_GE(finals.count(), 1);
    EXPECT_EQ(finals.last().at(0).toInt(), 2);
    // A typed value on another position reports both.
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("500"));
    QTest::keyClick(box, Qt::Key_Return);
    ASSERT_EQ(values.count(), 1);
    EXPECT_EQ(values.at(0).at(0).toInt(), 500);
    EXPECT_EQ(finals.last().at(0).toInt(), 500);
    EXPECT_EQ(f.slider()->value(), f.row.scale().toSliderValue(500));
}

// Holding an arrow button of the spin box: many values, one final value
// after the release.
TEST(Param, HoldingASpinArrowGivesOneFinalValue)
{
    IntRow f(0, 100);
    QSignalSpy values(&f.row, &Param::valueChanged);
    QSignalSpy finals(&f.row, &Param::finalizedValue);
    QSpinBox* box = f.row.spinBox();
    QStyleOptionSpinBox option;
    option.initFrom(box);
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame |
                         QStyle::SC_SpinBoxEditField;
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    option.buttonSymbols = box->buttonSymbols();
    option.frame = box->hasFrame();
    QRect const up = box->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, box);
    ASSERT_FALSE(up.isEmpty());
    mouse(box, QEvent::MouseButtonPress, up.center());
    CorvantaTest::settle(1200); // the first step, then auto-repeat steps
    mouse(box, QEvent::MouseButtonRelease, up.center());
    int const stepped = box->value();
    EXPECT_GE(stepped, 2);
    EXPECT_EQ(finals.count(), 0);
    ASSERT_TRUE(finals.wait(1000));
    CorvantaTest::settle(400);
    ASSERT_EQ(finals.count(), 1);
    EXPECT_EQ(finals.at(0).at(0).toInt(), stepped);
    EXPECT_GE(values.count(), 1);
}

TEST(TrueSpinBox, KeyStepsReportAtOnce)
{
    TrueSpinBox box;
    QSignalSpy released(&box, &TrueSpinBox::ButtonReleased);
    QTest::keyClick(&box, Qt::Key_Up);
    QTest::keyClick(&box, Qt::Key_Up);
    ASSERT_EQ(released.count(), 2);
    EXPECT_EQ(released.at(1).at(0).toInt(), 2);
    TrueSpinBoxDbl dbl;
    dbl.setSingleStep(0.5);
    QSignalSpy releasedDbl(&dbl, &TrueSpinBoxDbl::ButtonReleased);
    QTest::keyClick(&dbl, Qt::Key_Up);
    ASSERT_EQ(releasedDbl.count(), 1);
    EXPECT_DOUBLE_EQ(releasedDbl.at(0).at(0).toDouble(), 0.5);
}

struct PrecisionCase {
    int asked;
    int decimals;
    double step;
};

class ParamDblPrecision : public ::testing::TestWithParam<PrecisionCase> {};

TEST_P(ParamDblPrecision, ClampsDecimalsAndSetsTheStep)
{
    ParamDbl row;
    row.setPrecision(GetParam().asked);
    EXPECT_EQ(row.spinBox()->decimals(), GetParam().decimals);
    EXPECT_DOUBLE_EQ(row.spinBox()->singleStep(), GetParam().step);
}

INSTANTIATE_TEST_SUITE_P(Cases, ParamDblPrecision,
                         ::testing::Values(PrecisionCase{-3, 0, 1.0}, PrecisionCase{0, 0, 1.0},
                                           PrecisionCase{2, 2, 0.01}, PrecisionCase{16, 16, 1e-16},
                                           PrecisionCase{20, 16, 1e-16}));

TEST(ParamDbl, DragAndKeysReportTheDoubleValue)
{
    ParamDbl row;
    row.resize(240, 43);
    row.show();
    QCoreApplication::processEvents();
    row.setPrecision(3);
    row.setRange(0.0, 1.0);
    GeneralSlider* s = row.slider();
    QSignalSpy values(&row, &ParamDbl::valueChanged);
    QSignalSpy finals(&row, &ParamDbl::finalizedValue);
    int const W = s->WorkingWidth();
    press(s, QPoint(s->indent() + W / 2, 5));
    release(s, QPoint(s->indent() + W / 2, 5));
    QCoreApplication::processEvents();
    double const expected = std::round(row.scale().fromSliderValue(s->value()) * 1000.0) / 1000.0;
    ASSERT_EQ(finals.count(), 1);
    EXPECT_DOUBLE_EQ(finals.at(0).at(0).toDouble(), expected);
    EXPECT_DOUBLE_EQ(row.value(), expected);
    finals.clear();
    QTest::keyClick(s, Qt::Key_Left);
    QCoreApplication::processEvents();
    ASSERT_EQ(finals.count(), 1);
    EXPECT_DOUBLE_EQ(finals.at(0).at(0).toDouble(), row.value());
    EXPECT_LT(row.value(), expected);
    EXPECT_DOUBLE_EQ(values.last().at(0).toDouble(), row.value());
}

TEST(Param, RangeWithAMiddleInstallsTheNonLinearScale)
{
    IntRow f(0, 100);
    f.row.setRange(0, 100, 10);
    f.row.setValue(10);
    // The middle value sits at the centre of the slider.
    EXPECT_NEAR(f.slider()->value(), (f.slider()->maximum()) / 2, 1);
    f.row.setRange(0, 100);
    EXPECT_EQ(f.slider()->value(), f.row.scale().toSliderValue(10));
}

TEST(Param, ColoursReachTheSlider)
{
    Param row;
    row.set3Colors(Qt::red, Qt::green, Qt::blue);
    EXPECT_EQ(row.slider()->colors().size(), 3u);
    row.setColor(Qt::red);
    EXPECT_EQ(row.slider()->colors().size(), 1u);
    row.set2Colors(Qt::red, Qt::blue);
    EXPECT_EQ(row.slider()->colors().size(), 2u);
    row.setColors(nullptr, 0);
    EXPECT_TRUE(row.slider()->colors().empty());
}

} // namespace
