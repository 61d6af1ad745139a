// The parameter row NuvelParam with its sliders: the double mapping of
// SkinnedSlider, rounding of settled values to the step, and the interim
// and settled signals on typed values, drags, the wheel and the repeat
// timer.
#include "base/tests/Settle.h"
#include "ParamTestSupport.h"

#include "gui/NVLProgressBarStyle.h"
#include "gui/NuvelParam.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStyleOptionSlider>
#include <QtTest>

using Nuvel::GUI::SkinnedSlider;
using namespace ParamTestSupport;

namespace {

// ---- SkinnedSlider mapping

struct MappingCase {
    int min, max;
    double dmin, dmax;
    int position;          // convertIntToDouble(position) == asDouble
    double asDouble;
    double value;          // convertDoubleToInt(value) == asInt
    int asInt;
};

class SkinnedSliderMapping : public ::testing::TestWithParam<MappingCase> {};

TEST_P(SkinnedSliderMapping, BothDirections)
{
    MappingCase const& c = GetParam();
    SkinnedSlider s;
    s.setRange(c.min, c.max);
    s.doubleMinimum = c.dmin;
    s.doubleMaximum = c.dmax;
    EXPECT_DOUBLE_EQ(s.convertIntToDouble(c.position), c.asDouble);
    EXPECT_EQ(s.convertDoubleToInt(c.value), c.asInt);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SkinnedSliderMapping,
    ::testing::Values(
        // Double range 0..1 on positions 0..100.
        MappingCase{0, 100, 0.0, 1.0, 25, 0.25, 0.333, 33},
        // No clamping either way.
        MappingCase{0, 100, 0.0, 1.0, 150, 1.5, 1.5, 150},
        // Halves go upward: 0.125 of 0..100 is 12.5 -> 13; -0.125 -> -12.
        MappingCase{0, 100, 0.0, 1.0, 0, 0.0, 0.125, 13}, MappingCase{0, 100, 0.0, 1.0, 0, 0.0, -0.125, -12},
        // An offset range: 10..20 shows 1.0..3.0.
        MappingCase{10, 20, 1.0, 3.0, 15, 2.0, 2.5, 18},
        // No double range: the identity, rounded.
        MappingCase{0, 100, 0.0, 0.0, 7, 7.0, 2.5, 3}, MappingCase{0, 100, 0.0, 0.0, -7, -7.0, -2.5, -2},
        // An empty integer range: the identity too.
        MappingCase{5, 5, 0.0, 1.0, 5, 5.0, 0.4, 0}));

TEST(SkinnedSlider, ProgrammaticValueReportsTheDoubleTwice)
{
    SkinnedSlider s;
    s.setRange(0, 100);
    QSignalSpy doubles(&s, &SkinnedSlider::valueDoubleChanged);
    QSignalSpy ints(&s, &QSlider::valueChanged);
    s.setValue(40); // no double range: one report of 0.0
    ASSERT_EQ(doubles.count(), 1);
    EXPECT_EQ(doubles.at(0).at(0).toDouble(), 0.0);
    s.doubleMinimum = 0.0;
    s.doubleMaximum = 2.0;
    doubles.clear();
    s.setValue(50);
    ASSERT_EQ(doubles.count(), 2);
    EXPECT_DOUBLE_EQ(doubles.at(0).at(0).toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(doubles.at(1).at(0).toDouble(), 1.0);
    // The same position: nothing.
    doubles.clear();
    ints.clear();
    s.setValue(50);
    s.setDoubleValue(1.0);
    EXPECT_EQ(doubles.count(), 0);
    EXPECT_EQ(ints.count(), 0);
    s.setDoubleValue(0.5);
    EXPECT_EQ(s.value(), 25);
    EXPECT_EQ(ints.count(), 1);
    // A range change that does not move the value reports no double.
    doubles.clear();
    s.setRange(0, 200);
    EXPECT_EQ(doubles.count(), 0);
}

TEST(SkinnedSlider, DoubleValueWithoutRangeDoesNothing)
{
    SkinnedSlider s;
    QSignalSpy ints(&s, &QSlider::valueChanged);
    s.setDoubleValue(30.0);
    EXPECT_EQ(s.value(), 0);
    EXPECT_EQ(ints.count(), 0);
}

// ---- NuvelParam

// A row with range -100..100, shown (offscreen).
struct Row {
    Row()
    {
        row.setIntRange(-100, 100);
        row.resize(248, 50);
        row.show();
        // The range change makes the next end of edit report; consume it.
        row.ParamBoxEndEditing();
    }
    // Types `text` into the spin box and presses Return.
    void type(QString const& text)
    {
        QSpinBox* box = row.spinBox();
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    NuvelParam row;
};

struct StepCase {
    int step;
    char const* typed;
    int settled;
};

class NuvelParamStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(NuvelParamStep, TypedValueSettlesOnTheStep)
{
    Row f;
    f.row.setSteps(GetParam().step);
    Log log;
    QObject::connect(&f.row, QOverload<double>::of(&NuvelParam::valueChanged),
                     [&](double v) { log.add("double", std::to_string(v)); });
    QObject::connect(&f.row, QOverload<int>::of(&NuvelParam::valueChanged),
                     [&](int v) { log.add("int", std::to_string(v)); });
    QObject::connect(&f.row, QOverload<QString const&>::of(&NuvelParam::valueChanged),
                     [&](QString const& v) { log.add("text", v.toStdString()); });
    f.type(QLatin1String(GetParam().typed));
    std::string const settled = std::to_string(GetParam().settled);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"double:" + std::to_string(0.0), "int:" + settled,
                                                     "text:" + settled}));
    EXPECT_EQ(f.row.intValue(), GetParam().settled);
    EXPECT_EQ(f.row.spinBox()->value(), GetParam().settled);
}

INSTANTIATE_TEST_SUITE_P(Cases, NuvelParamStep,
                         ::testing::Values(StepCase{5, "7", 5}, StepCase{5, "8", 10}, StepCase{5, "-7", -5},
                                           StepCase{2, "5", 6}, StepCase{2, "-5", -4}, StepCase{0, "7", 7},
                                           StepCase{-3, "7", 7}, StepCase{1, "-100", -100}));

TEST(NuvelParam, TypingReportsInterimValuesAndOneSettledValue)
{
    Row f;
    QSignalSpy interim(&f.row, &NuvelParam::sliderChanged);
    QSignalSpy settled(&f.row, QOverload<int>::of(&NuvelParam::valueChanged));
    f.type(QStringLiteral("42"));
    // "4", then "42": each keystroke moves the slider.
    ASSERT_EQ(interim.count(), 2);
    EXPECT_EQ(interim.at(1).at(0).toInt(), 42);
    ASSERT_EQ(settled.count(), 1);
    EXPECT_EQ(settled.at(0).at(0).toInt(), 42);
    EXPECT_EQ(f.row.sliderBox()->value(), 42);
    // Ending the edit again without a change reports nothing.
    f.row.ParamBoxEndEditing();
    EXPECT_EQ(settled.count(), 1);
}

TEST(NuvelParam, RangeChangesMakeTheNextEndOfEditReport)
{
    Row f;
    QSignalSpy settled(&f.row, QOverload<int>::of(&NuvelParam::valueChanged));
    f.row.ParamBoxEndEditing();
    EXPECT_EQ(settled.count(), 0);
    f.row.setIntRange(-50, 50);
    f.row.ParamBoxEndEditing();
    EXPECT_EQ(settled.count(), 1);
    f.row.setRange(-50, 50, 0.0, 10.0);
    f.row.ParamBoxEndEditing();
    EXPECT_EQ(settled.count(), 2);
    f.row.setDoubleRange(-1.0, 1.0);
    f.row.ParamBoxEndEditing();
    EXPECT_EQ(settled.count(), 3);
    f.row.ParamBoxEndEditing();
    EXPECT_EQ(settled.count(), 3);
    // setRange without a double range keeps the one set before.
    f.row.setRange(-50, 50, 0.0, 0.0);
    EXPECT_EQ(f.row.sliderBox()->doubleMinimum, -1.0);
    EXPECT_EQ(f.row.sliderBox()->doubleMaximum, 1.0);
}

TEST(NuvelParam, DoubleRangeGivesTheSettledDouble)
{
    Row f;
    f.row.setRange(0, 100, 0.0, 1.0);
    QSignalSpy doubles(&f.row, QOverload<double>::of(&NuvelParam::valueChanged));
    f.type(QStringLiteral("25"));
    ASSERT_EQ(doubles.count(), 1);
    EXPECT_DOUBLE_EQ(doubles.at(0).at(0).toDouble(), 0.25);
    EXPECT_DOUBLE_EQ(f.row.doubleValue(), 0.25);
    f.row.setDoubleValue(0.5);
    EXPECT_EQ(f.row.intValue(), 50);
}

TEST(NuvelParam, WithoutDoubleRangeTheDoubleIsZero)
{
    Row f;
    f.row.setIntValue(30);
    EXPECT_EQ(f.row.doubleValue(), 0.0);
}

TEST(NuvelParam, ProgrammaticValueIsInterimOnlyAndClamped)
{
    Row f;
    QSignalSpy interim(&f.row, &NuvelParam::sliderChanged);
    QSignalSpy settled(&f.row, QOverload<int>::of(&NuvelParam::valueChanged));
    f.row.setIntValue(500);
    EXPECT_EQ(f.row.intValue(), 100);
    EXPECT_EQ(f.row.spinBox()->value(), 100);
    ASSERT_EQ(interim.count(), 1);
    EXPECT_EQ(interim.at(0).at(0).toInt(), 100);
    f.row.setIntValue(100);
    EXPECT_EQ(interim.count(), 1);
    // The programmatic value is the last value: ending an edit reports nothing.
    f.row.ParamBoxEndEditing();
    EXPECT_EQ(settled.count(), 0);
}

struct QuietCase {
    bool disable;
    bool block;
};

class NuvelParamQuiet : public ::testing::TestWithParam<QuietCase> {};

// A disabled or signal-blocked row keeps spin box and slider in step but
// emits nothing; its last value still follows the ends of edits.
TEST_P(NuvelParamQuiet, KeepsInStepAndEmitsNothing)
{
    Row f;
    QSignalSpy interim(&f.row, &NuvelParam::sliderChanged);
    QSignalSpy settled(&f.row, QOverload<int>::of(&NuvelParam::valueChanged));
    f.row.setEnabled(!GetParam().disable);
    f.row.blockSignals(GetParam().block);
    f.row.spinBox()->setValue(33);
    EXPECT_EQ(f.row.sliderBox()->value(), 33);
    f.row.ParamBoxEndEditing();
    f.row.sliderBox()->setValue(-20);
    EXPECT_EQ(f.row.spinBox()->value(), -20);
    f.row.setEnabled(true);
    f.row.blockSignals(false);
    EXPECT_EQ(interim.count(), 0);
    EXPECT_EQ(settled.count(), 0);
    f.row.spinBox()->setValue(33);
    f.row.ParamBoxEndEditing(); // 33 was processed already
    EXPECT_EQ(settled.count(), 0);
    EXPECT_EQ(interim.count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, NuvelParamQuiet,
                         ::testing::Values(QuietCase{true, false}, QuietCase{false, true}, QuietCase{true, true}));


TEST(NuvelParam, DragReportsEveryMoveAndSettlesAtTheRelease)
{
    Row f;
    f.row.setIntRange(0, 100);
    f.row.ParamBoxEndEditing();
    NuvelSlider* s = f.row.sliderBox();
    QSignalSpy interim(&f.row, &NuvelParam::sliderChanged);
    QSignalSpy settled(&f.row, QOverload<int>::of(&NuvelParam::valueChanged));
    QSignalSpy ends(s, &NuvelSlider::calculateNowSignal);
    QPoint const start = handleCentre(s);
    press(s, start);
    for (int dx : {10, 40, 80})
        move(s, start + QPoint(dx, 0));
    EXPECT_EQ(settled.count(), 0);
    EXPECT_GE(interim.count(), 3);
    int const last = s->value();
    EXPECT_GT(last, 0);
    release(s, start + QPoint(80, 0));
    EXPECT_EQ(ends.count(), 1);
    ASSERT_EQ(settled.count(), 1);
    EXPECT_EQ(settled.at(0).at(0).toInt(), last);
    EXPECT_EQ(f.row.spinBox()->value(), last);
}

TEST(NuvelSlider, WheelStepsEndTheEditOnce500msAfterTheLast)
{
    NuvelSlider s;
    s.setRange(0, 100);
    s.resize(200, 20);
    s.show();
    QSignalSpy ends(&s, &NuvelSlider::calculateNowSignal);
    QSignalSpy values(&s, &QSlider::valueChanged);
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 3; ++i)
        wheel(&s, QPoint(100, 10));
    qint64 const lastTurn = clock.elapsed();
    EXPECT_EQ(values.count(), 3);
    EXPECT_EQ(ends.count(), 0);
    ASSERT_TRUE(ends.wait(2000));
    // Coarse Qt timers may fire up to 5 % early.
    EXPECT_GE(clock.elapsed() - lastTurn, 450);
    CorvantaTest::settle(100);
    EXPECT_EQ(ends.count(), 1);
    // Keys and programmatic changes end nothing.
    QTest::keyClick(&s, Qt::Key_Right);
    s.setValue(10);
    CorvantaTest::settle(50);
    EXPECT_EQ(ends.count(), 1);
}

struct RepeatCase {
    int interval;
    int settledAtOnce;   // valueChanged right after the slider moved
    int settledLater;    // ... and after waiting
};

class NuvelParamRepeat : public ::testing::TestWithParam<RepeatCase> {};

TEST_P(NuvelParamRepeat, RepeatTimeEndsTheEditAfterTheLastMove)
{
    Row f;
    f.row.setRepeatTime(GetParam().interval);
    QSignalSpy settled(&f.row, QOverload<int>::of(&NuvelParam::valueChanged));
    f.row.sliderBox()->setValue(10);
    f.row.sliderBox()->setValue(12);
    EXPECT_EQ(settled.count(), GetParam().settledAtOnce);
    CorvantaTest::settle(150);
    EXPECT_EQ(settled.count(), GetParam().settledLater);
    if (GetParam().settledLater > 0) {
        EXPECT_EQ(settled.last().at(0).toInt(), 12);
    }
}

// Interval 0: the end comes only from the slider or the spin box; 1: at
// every move; 2 ms or more: that long after the last move.
INSTANTIATE_TEST_SUITE_P(Cases, NuvelParamRepeat,
                         ::testing::Values(RepeatCase{0, 0, 0}, RepeatCase{1, 2, 2}, RepeatCase{2, 0, 1},
                                           RepeatCase{60, 0, 1}));

TEST(NuvelParam, FormAndTexts)
{
    NuvelParam row;
    EXPECT_EQ(row.objectName(), QLatin1String("NuvelParamClass"));
    EXPECT_EQ(row.getText(), QLatin1String("TextLabel"));
    row.setText(QStringLiteral("Radius"));
    EXPECT_EQ(row.getText(), QLatin1String("Radius"));
    row.setSuffix(QStringLiteral(" px"));
    row.setPrefix(QStringLiteral("r="));
    row.setIntValue(7);
    EXPECT_EQ(row.spinBox()->text(), QLatin1String("r=7 px"));
    EXPECT_EQ(row.sliderBox()->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(row.sliderBox()->singleStep(), 1);
    row.setSteps(4);
    EXPECT_EQ(row.spinBox()->singleStep(), 4);
    EXPECT_EQ(row.sliderBox()->singleStep(), 4);
    row.setSpinBoxFixedWidth(70);
    EXPECT_EQ(row.spinBox()->width(), 70);
    QFont font = row.font();
    QFont bigger = font;
    bigger.setPointSize(font.pointSize() + 6);
    row.setFont(bigger);
    EXPECT_EQ(row.font(), font);
}

} // namespace

namespace {

// Closing a row takes the focus from its spin box, which finishes the
// spin box's edit while the row is being destroyed: nothing may react.
TEST(NuvelParam, DestroyingARowWithAnEditInProgressReportsNothing)
{
    int reports = 0;
    auto* row = new NuvelParam;
    row->setIntRange(0, 100);
    row->show();
    QObject::connect(row, QOverload<int>::of(&NuvelParam::valueChanged), [&](int) { ++reports; });
    row->spinBox()->setFocus();
    row->spinBox()->selectAll();
    QTest::keyClicks(row->spinBox(), QStringLiteral("5"));
    delete row;
    EXPECT_EQ(reports, 0);
}

} // namespace

namespace {

TEST(NuvelParam, WheelStepsSettleOnceAfterTheWheelRests)
{
    Row f;
    QSignalSpy interim(&f.row, &NuvelParam::sliderChanged);
    QSignalSpy settled(&f.row, QOverload<int>::of(&NuvelParam::valueChanged));
    wheel(f.row.sliderBox(), QPoint(20, 5));
    wheel(f.row.sliderBox(), QPoint(20, 5));
    EXPECT_EQ(interim.count(), 2);
    EXPECT_EQ(settled.count(), 0);
    ASSERT_TRUE(settled.wait(2000));
    EXPECT_EQ(settled.count(), 1);
    EXPECT_EQ(settled.at(0).at(0).toInt(), f.row.intValue());
    EXPECT_EQ(f.row.intValue(), 2);
}

// Without the application's own style the hints come from the measured
// slider length and thickness.
TEST(NuvelSlider, SizeHintsWithoutTheOwnStyle)
{
    NuvelSlider s;
    s.setOrientation(Qt::Horizontal);
    QSize const own = s.sizeHint();
    EXPECT_EQ(own, s.QSlider::sizeHint());
    NVLProgressBarStyle::usingNuvelStyle = false;
    int const t = NuvelSlider::sliderThickness(), l = NuvelSlider::sliderLength();
    EXPECT_EQ(s.sizeHint(), QSize(100, t));
    EXPECT_EQ(s.minimumSizeHint(), QSize(3 * l, t));
    s.setOrientation(Qt::Vertical);
    EXPECT_EQ(s.sizeHint(), QSize(t, 100));
    EXPECT_EQ(s.minimumSizeHint(), QSize(t, 3 * l));
    NVLProgressBarStyle::usingNuvelStyle = true;
    QStyleOptionSlider option;
    option.initFrom(&s);
    EXPECT_EQ(l, s.style()->pixelMetric(QStyle::PM_SliderLength, &option, &s));
}

} // namespace
