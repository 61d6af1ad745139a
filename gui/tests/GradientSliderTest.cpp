// The gradient slider: the value under the pointer, its range after a
// resize, the end-of-edit signal on drags, keys and the wheel, the track's
// gradient brush, the display conversion of its colours and its drawing in
// the light and dark skins.
#include "ParamTestSupport.h"

#include "gui/GeneralSlider.h"

#include "cmm/cGammaTable.h"
#include "cmm/cProfile.h"
#include "colorstorage/ProfileRegistry.h"

#include <gtest/gtest.h>

#include <QLinearGradient>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace Nuvel::GUI;
using namespace ParamTestSupport;

namespace {

// A shown slider of `size` with the given indent (the range follows the
// first resize event, which showing delivers).
struct Slider {
    explicit Slider(QSize size = QSize(200, 20), int indent = 5)
    {
        s.resize(size);
        s.SetIndent(indent);
        s.show();
    }
    GeneralSlider s;
};

struct PointerCase {
    int x;
    int value;
};

class SliderPointer : public ::testing::TestWithParam<PointerCase> {};

// 200 pixels with indent 5: range 0..189 over x = 5..194, one step per
// pixel; outside the track the value clamps.
TEST_P(SliderPointer, PressSetsTheValueUnderThePointer)
{
    Slider f;
    ASSERT_EQ(f.s.minimum(), 0);
    ASSERT_EQ(f.s.maximum(), 189);
    f.s.setValue(100);
    press(&f.s, QPoint(GetParam().x, 10));
    EXPECT_EQ(f.s.value(), GetParam().value);
    EXPECT_TRUE(f.s.isCaptured());
    release(&f.s, QPoint(GetParam().x, 10));
    EXPECT_FALSE(f.s.isCaptured());
}

INSTANTIATE_TEST_SUITE_P(Cases, SliderPointer,
                         ::testing::Values(PointerCase{5, 0}, PointerCase{194, 189}, PointerCase{0, 0},
                                           PointerCase{6, 1}, PointerCase{100, 95}, PointerCase{199, 189}));

TEST(GeneralSlider, ValueFollowsThePointerOnAScaledRange)
{
    // Range 0..1000 on a 101-pixel track (200 px, indent 49 after the
    // resize has set 0..101, then a wider range set by the owner).
    Slider f;
    f.s.setRange(-50, 50);
    press(&f.s, QPoint(5, 10));
    EXPECT_EQ(f.s.value(), -50);
    move(&f.s, QPoint(99, 10));
    // trunc(-50 + 94 * 100 / 189) = trunc(-0.26) = 0
    EXPECT_EQ(f.s.value(), 0);
    release(&f.s, QPoint(194, 10));
    EXPECT_EQ(f.s.value(), 50);
}

TEST(GeneralSlider, DragEmitsOneFinalizedValueAtTheRelease)
{
    Slider f;
    QSignalSpy values(&f.s, &QSlider::valueChanged);
    QSignalSpy finals(&f.s, &GeneralSlider::finalizedValue);
    press(&f.s, QPoint(20, 10));
    for (int x : {30, 40, 60, 90})
        move(&f.s, QPoint(x, 10));
    EXPECT_EQ(finals.count(), 0);
    release(&f.s, QPoint(120, 10));
    EXPECT_EQ(values.count(), 6);
    ASSERT_EQ(finals.count(), 1);
    EXPECT_EQ(finals.at(0).at(0).toInt(), 115);
    // Another button does nothing.
    mouse(&f.s, QEvent::MouseButtonPress, QPoint(50, 10), Qt::RightButton);
    EXPECT_FALSE(f.s.isCaptured());
    EXPECT_EQ(f.s.value(), 115);
}

TEST(GeneralSlider, WithTrackingEveryCapturedMoveIsFinal)
{
    Slider f;
    f.s.setTracking(true);
    QSignalSpy finals(&f.s, &GeneralSlider::finalizedValue);
    press(&f.s, QPoint(20, 10));
    move(&f.s, QPoint(30, 10));
    move(&f.s, QPoint(40, 10));
    release(&f.s, QPoint(40, 10));
    ASSERT_EQ(finals.count(), 3);
    EXPECT_EQ(finals.at(0).at(0).toInt(), 25);
    EXPECT_EQ(finals.at(2).at(0).toInt(), 35);
}

// A key or wheel step is a finished edit: the slider's own slot, connected
// first, reports it before receivers connected later hear of the change.
TEST(GeneralSlider, KeysAndWheelFinishAnEditBeforeLaterReceivers)
{
    Slider f;
    f.s.setValue(10);
    Log log;
    QObject::connect(&f.s, &GeneralSlider::finalizedValue, [&](int v) { log.add("final", std::to_string(v)); });
    QObject::connect(&f.s, &QSlider::valueChanged, [&](int v) { log.add("value", std::to_string(v)); });
    QTest::keyClick(&f.s, Qt::Key_Right);
    wheel(&f.s, QPoint(50, 10));
    f.s.setValue(40);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"final:11", "value:11", "final:14", "value:14", "final:40",
                                                     "value:40"}));
}

TEST(GeneralSlider, HoverFollowsTheHandle)
{
    Slider f;
    f.s.setValue(0);
    QStyleOptionSlider option;
    option.initFrom(&f.s);
    option.orientation = f.s.orientation();
    option.minimum = f.s.minimum();
    option.maximum = f.s.maximum();
    option.sliderPosition = option.sliderValue = f.s.value();
    QRect const handle = f.s.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &f.s);
    ASSERT_FALSE(handle.isEmpty());
    mouse(&f.s, QEvent::MouseMove, handle.center(), Qt::NoButton);
    EXPECT_TRUE(f.s.isHandleHovered());
    mouse(&f.s, QEvent::MouseMove, QPoint(handle.right() + 40, handle.center().y()), Qt::NoButton);
    EXPECT_FALSE(f.s.isHandleHovered());
}

TEST(GeneralSlider, ResizingTallerThanWideTurnsVerticalAndRebuildsTheGradient)
{
    Slider f;
    f.s.set2Colors(Qt::red, Qt::blue);
    auto const* g = static_cast<QLinearGradient const*>(f.s.backgroundBrush().gradient());
    ASSERT_TRUE(g);
    EXPECT_EQ(g->start(), QPointF(5, 0));
    EXPECT_EQ(g->finalStop(), QPointF(189, 0));
    f.s.resize(20, 200);
    EXPECT_EQ(f.s.orientation(), Qt::Vertical);
    EXPECT_EQ(f.s.maximum(), 189);
    g = static_cast<QLinearGradient const*>(f.s.backgroundBrush().gradient());
    ASSERT_TRUE(g);
    EXPECT_EQ(g->start(), QPointF(0, 5));
    EXPECT_EQ(g->finalStop(), QPointF(0, 189));
    // A press along the height sets the value.
    press(&f.s, QPoint(10, 194));
    EXPECT_EQ(f.s.value(), 189);
    release(&f.s, QPoint(10, 194));
}

struct StopsCase {
    int count;
    std::vector<double> stops; // empty: a plain transparent brush
};

class SliderStops : public ::testing::TestWithParam<StopsCase> {};

TEST_P(SliderStops, ColoursBecomeEvenlySpacedStops)
{
    Slider f;
    QColor const colours[4] = {Qt::red, Qt::green, Qt::blue, Qt::white};
    f.s.setColors(colours, GetParam().count);
    QBrush const& b = f.s.backgroundBrush();
    if (GetParam().stops.empty()) {
        EXPECT_EQ(b.style(), Qt::SolidPattern);
        EXPECT_EQ(b.color().alpha(), 0);
        EXPECT_TRUE(f.s.colors().empty());
        return;
    }
    ASSERT_TRUE(b.gradient());
    QGradientStops const stops = b.gradient()->stops();
    ASSERT_EQ(stops.size(), int(GetParam().stops.size()));
    for (int i = 0; i < stops.size(); ++i) {
        EXPECT_DOUBLE_EQ(stops[i].first, GetParam().stops[size_t(i)]);
        EXPECT_EQ(stops[i].second, colours[GetParam().count == 1 ? 0 : i]);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SliderStops,
                         ::testing::Values(StopsCase{0, {}}, StopsCase{-3, {}}, StopsCase{1, {0.0, 1.0}},
                                           StopsCase{2, {0.0, 1.0}}, StopsCase{3, {0.0, 0.5, 1.0}},
                                           StopsCase{4, {0.0, 1.0 / 3, 2.0 / 3, 1.0}}));

TEST(GeneralSlider, ClearColorsLeavesATransparentTrack)
{
    Slider f;
    f.s.set3Colors(Qt::red, Qt::green, Qt::blue);
    f.s.ClearColors();
    EXPECT_TRUE(f.s.colors().empty());
    EXPECT_EQ(f.s.backgroundBrush().color().alpha(), 0);
}

TEST(GeneralSlider, SetIndentIsLimitedToAQuarterOfTheWidth)
{
    Slider f(QSize(40, 20), 5);
    EXPECT_EQ(f.s.SetIndent(30), 10);
    EXPECT_EQ(f.s.WorkingWidth(), 20);
    EXPECT_EQ(f.s.WorkingHeight(), 0);
}

// The screen's profile is the default one here: colours stay as given.
TEST(SliderDisplayColor, IsUnchangedOnAnSRGBScreen)
{
    GeneralSlider s;
    for (QColor c : {QColor(0, 0, 0), QColor(255, 128, 3), QColor(17, 200, 90, 40)})
        EXPECT_EQ(sliderDisplayColor(c, &s), c);
}

// On a wide-gamut screen the colours are converted as Little CMS's transicc
// converts them from sRGB to that profile (relative colorimetric), within
// one level.
TEST(SliderDisplayColor, MatchesTransiccOnAnotherScreenProfile)
{
    QString const transicc = QStandardPaths::findExecutable(QStringLiteral("transicc"));
    if (transicc.isEmpty())
        FAIL() << "transicc (liblcms2-utils) is missing: run scripts/install-deps.sh";
    // A wide-gamut screen: Adobe RGB primaries, D65, gamma 2.2, saved for
    // transicc.
    Nuvel::CMM::sCIExyY const white(0.3127f, 0.3290f, 1.f);
    Nuvel::CMM::sCIExyYTriple const primaries = {Nuvel::CMM::sCIExyY(0.64f, 0.33f, 1),
                                                 Nuvel::CMM::sCIExyY(0.21f, 0.71f, 1),
                                                 Nuvel::CMM::sCIExyY(0.15f, 0.06f, 1)};
    float const gamma = 2.2f;
    Nuvel::CMM::cGammaTable curves[3];
    curves[0].Build(1024, 1, &gamma);
    curves[1] = curves[2] = curves[0];
    auto const profile = Nuvel::CMM::cProfile::CreateRGB(&white, &primaries, curves);
    ASSERT_TRUE(profile);
    QTemporaryDir dir;
    QString const profilePath = dir.filePath(QStringLiteral("screen.icc"));
    ASSERT_TRUE(profile->Save(profilePath));
    auto* registry = Nuvel::DataStorage::ManagerCMM_Profile();
    auto const screen = registry->Get(QStringLiteral("*SCREEN0"));
    registry->Register("*SCREEN0", profile);

    GeneralSlider s;
    QColor const colours[3] = {QColor(255, 0, 0), QColor(30, 160, 90), QColor(250, 250, 10)};
    s.setColors(colours, 3);
    registry->Register("*SCREEN0", screen);
    ASSERT_EQ(s.colors().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        QProcess p;
        p.start(transicc, {QStringLiteral("-t1"), QStringLiteral("-n"), QStringLiteral("-i*sRGB"),
                           QStringLiteral("-o") + profilePath});
        ASSERT_TRUE(p.waitForStarted());
        p.write(QStringLiteral("%1 %2 %3\n").arg(colours[i].red()).arg(colours[i].green()).arg(colours[i].blue()).toLatin1());
        p.closeWriteChannel();
        ASSERT_TRUE(p.waitForFinished());
        QStringList const lines =
            QString::fromLatin1(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_FALSE(lines.isEmpty());
        QStringList const out = lines.last().simplified().split(QLatin1Char(' '));
        ASSERT_GE(out.size(), 3) << p.readAllStandardError().constData();
        QColor const got = s.colors()[size_t(i)];
        EXPECT_NEAR(got.red(), out[0].toDouble(), 1.0) << i;
        EXPECT_NEAR(got.green(), out[1].toDouble(), 1.0) << i;
        EXPECT_NEAR(got.blue(), out[2].toDouble(), 1.0) << i;
        EXPECT_EQ(got.alpha(), 255);
    }
    EXPECT_NE(s.colors()[0], colours[0]);
}

struct SkinCase {
    char const* skin;
};

class SliderSkin : public ::testing::TestWithParam<SkinCase> {};

// The skin fills the groove, less 2 px on every side, with the gradient and
// draws the handle over it.
TEST_P(SliderSkin, DrawsTheGradientInsideTheGrooveAndTheHandle)
{
    SkinScope skin(GetParam().skin);
    GeneralSlider s;
    s.resize(200, 22);
    s.set2Colors(Qt::red, Qt::blue);
    s.show();
    s.setValue(s.maximum());
    QImage const image = s.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    QStyleOptionSlider option;
    option.initFrom(&s);
    option.orientation = Qt::Horizontal;
    option.minimum = s.minimum();
    option.maximum = s.maximum();
    option.sliderPosition = option.sliderValue = s.value();
    QRect const groove = s.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, &s);
    QRect const handle = s.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &s);
    QRect const fill = groove.adjusted(2, 2, -2, -2);
    ASSERT_GT(fill.width(), 40);
    ASSERT_GT(fill.height(), 0);
    int const y = fill.center().y();
    // Left end red, a little right of it still mostly red, the middle a mix.
    QColor const left = image.pixelColor(fill.left(), y);
    EXPECT_EQ(left, QColor(Qt::red));
    QColor const middle = image.pixelColor(s.indent() + (s.width() - 1 - 3 * s.indent()) / 2, y);
    EXPECT_NEAR(middle.red(), 128, 8);
    EXPECT_NEAR(middle.blue(), 128, 8);
    // The handle sits at the right end and covers the gradient there.
    EXPECT_GT(handle.left(), fill.center().x());
    int covered = 0;
    for (int x = handle.left(); x <= handle.right(); ++x) {
        QColor const c = image.pixelColor(x, handle.center().y());
        if (c.red() != c.blue() || c.green() != 0)
            ++covered;
    }
    EXPECT_GT(covered, handle.width() / 2);
    // Outside the fill rectangle no gradient colour.
    EXPECT_NE(image.pixelColor(fill.left() - 3, y), QColor(Qt::red));
}

INSTANTIATE_TEST_SUITE_P(Skins, SliderSkin, ::testing::Values(SkinCase{"NuvelStyle"}, SkinCase{"DarkStyle"}));

TEST(ColorSliderNew, PaintsAThinTrackWithTheGradient)
{
    ColorSliderNew s;
    s.resize(100, 16);
    s.show();
    EXPECT_EQ(s.indent(), 4);
    s.set2Colors(Qt::red, Qt::red);
    QImage const image = s.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(image.pixelColor(10, 5), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(10, 2), QColor(Qt::darkGray));
    EXPECT_EQ(image.pixelColor(3, 5), QColor(Qt::darkGray));
    EXPECT_EQ(image.pixelColor(95, 5), QColor(Qt::darkGray));
    EXPECT_EQ(image.pixelColor(10, 7), QColor(Qt::darkGray));
    EXPECT_NE(image.pixelColor(10, 9), QColor(Qt::red));
}

} // namespace
