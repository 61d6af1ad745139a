// The light-direction widget: its geometry, setValue's clamping, the
// sphere's grey levels at known pixels (worked out with NumPy in single
// precision from the shading rule), the crosshair, and the pointer.
#include "app/NuvelLight.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Nuvel::GUI::NuvelLight;

// A widget size with the three radii expected for it: the outer one, the crosshair marker's and
// the sphere's.
struct RadiusCase {
    int w, h;
    double outer, marker, sphere;
};

// With m the smaller side, the outer radius is (m - 1) / 2, and the sphere's is what remains after
// the marker and 2 more pixels. For 100 x 60 that is 59 / 2 = 29.5 and 29.5 - 3 - 2 = 24.5. The
// marker grows with the widget, but is 3 in both smaller cases.
TEST(LightWidget, GeometryFollowsTheSmallerSide)
{
    RadiusCase const cases[] = {
        {100, 100, 49.5, 4, 43.5},
        {40, 40, 19.5, 3, 14.5},
        {100, 60, 29.5, 3, 24.5},
        {201, 301, 100.0, 8, 90.0},
    };
    for (RadiusCase const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        NuvelLight light;
        light.resize(c.w, c.h);
        double R = 0, r = 0, S = 0;
        light.getRadius(&R, &r, &S);
        EXPECT_DOUBLE_EQ(R, c.outer);
        EXPECT_DOUBLE_EQ(r, c.marker);
        EXPECT_DOUBLE_EQ(S, c.sphere);
        // Each output pointer may be null; this call only has to return without writing.
        light.getRadius(nullptr, nullptr, nullptr);
    }
}

// The value set first, the value set next, and what the widget should then hold.
struct ValueCase {
    QPointF from, to, expect;
};

// If the point falls outside the unit disc but y is within range, y is kept and x is cut to the
// edge with its sign: (0.8, 0.8) gives x = sqrt(1 - 0.64) = 0.6. In the two cases with y out of
// range the earlier value stays.
TEST(LightWidget, SetValueKeepsTheDisc)
{
    ValueCase const cases[] = {
        {{0, 0}, {0.6, 0.8}, {0.6, 0.8}},
        {{0, 0}, {0.8, 0.8}, {0.6, 0.8}},
        {{0, 0}, {-0.8, -0.8}, {-0.6, -0.8}},
        {{0, 0}, {1.5, 0.2}, {std::sqrt(0.96), 0.2}},
        {{0.3, 0.4}, {0.3, 1.5}, {0.3, 0.4}}, // y out of range, x unchanged
        {{0.3, 0.4}, {-2, 3}, {0.3, 0.4}},    // neither stored
        {{0, 0}, {1, 0}, {1, 0}},
        {{0.1, 0.1}, {-0.55, -0.55}, {-0.55, -0.55}},
    };
    for (ValueCase const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.to.x() << "," << c.to.y());
        NuvelLight light;
        // Sets a known earlier value, so that a rejected input can be told from one that was reset
        // to zero.
        light.setValue(c.from);
        light.setValue(c.to);
        EXPECT_NEAR(light.value().x(), c.expect.x(), 1e-12);
        EXPECT_NEAR(light.value().y(), c.expect.y(), 1e-12);
        double const r2 = light.value().x() * light.value().x() + light.value().y() * light.value().y();
        // The small allowance is for rounding, as the square of a square root may come out just
        // above 1.
        EXPECT_LE(r2, 1.0 + 1e-12);
    }
}

// Setting the value from code is silent, whether or not it changes anything, so an owner can
// update the widget from its own valueChanged handler without a loop.
TEST(LightWidget, SetValueEmitsNothing)
{
    NuvelLight light;
    QSignalSpy spy(&light, &NuvelLight::valueChanged);
    light.setValue(QPointF(0.2, 0.3));
    light.setValue(QPointF(0.2, 0.3));
    EXPECT_EQ(spy.count(), 0);
}

// Reading red alone is enough, since the sphere's three channels are equal, which a later test
// checks for each visible pixel.
int grey(QImage const& image, int x, int y) { return qRed(image.pixel(x, y)); }

// Here j is the column and i the row, in the order that QImage::pixel takes them.
struct GreyCase {
    QPointF light;
    int j, i; // pixel of the 100 x 100 sphere image
    int grey;
};

// The grey is (0.8 L + 0.2) x 255, rounded, with L the dot product of light and surface normal,
// cut at 0. At pixel (70, 30), u = 0.4713 and v = -0.4483. Light (0.6, -0.8) gives L = 0.2828 +
// 0.3586 = 0.6414 and grey 182. Where L is negative only the ambient part is left, 0.2 x 255 = 51.
TEST(LightWidget, SphereGreyLevelsAtKnownPixels)
{
    // 100 x 100: N = 100, S = 43.5; u = (j + 0.5 - 50) / 43.5.
    GreyCase const cases[] = {
        {{0, 0}, 50, 50, 255},  // centre: L = 0.99987, 254.973
        {{0, 0}, 49, 49, 255},
        {{0, 0}, 90, 49, 125},  // u = 0.931, w = 0.3648: 125.409
        {{0, 0}, 70, 30, 206},  // L = 0.75958: 205.954
        {{0.6, -0.8}, 70, 30, 182}, // L = 0.64138: 181.841
        {{1, 0}, 20, 50, 51},   // left half unlit
        {{-1, 0}, 80, 50, 51},
    };
    for (GreyCase const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.light.x() << "," << c.light.y() << " at " << c.j << "," << c.i);
        NuvelLight light;
        light.resize(100, 100);
        light.setValue(c.light);
        // Painting brings the sphere image up to date with the size and light set above, so it has
        // to come before sphereImage is read.
        light.grab();
        QImage const& sphere = light.sphereImage();
        ASSERT_EQ(sphere.size(), QSize(100, 100));
        EXPECT_EQ(grey(sphere, c.j, c.i), c.grey);
        // All listed pixels lie within 0.95 radii, where the smoothing of the rim has not yet
        // begun.
        EXPECT_EQ(qAlpha(sphere.pixel(c.j, c.i)), 255);
    }
}

// Calls the rule directly, without a widget: first the three light components, then the position
// in sphere radii. In the first case L = 0.3122, so (0.2498 + 0.2) x 255 = 114.7, which rounds to
// 115.
TEST(LightWidget, ShadingRuleAtTheWorkedRadius)
{
    // 0.95 sphere radii, light from the viewer: L = sqrt(1 - 0.9025).
    EXPECT_EQ(NuvelLight::shade(0, 0, 1, 0.95f, 0.0f), 115);
    EXPECT_EQ(NuvelLight::shade(1, 0, 0, -0.5f, 0.0f), 51);
    EXPECT_EQ(NuvelLight::shade(0, 0, 1, 0.0f, 0.0f), 255);
}

TEST(LightWidget, NoPixelDarkerThanAmbientAndRimIsSmoothed)
{
    // Light from the viewer, from the right edge, from a point inside the disc and from the bottom
    // edge.
    for (QPointF const value : {QPointF(0, 0), QPointF(1, 0), QPointF(-0.55, -0.55), QPointF(0, 1)}) {
        SCOPED_TRACE(testing::Message() << value.x() << "," << value.y());
        NuvelLight light;
        light.resize(100, 100);
        light.setValue(value);
        light.grab();
        QImage const& sphere = light.sphereImage();
        int rim = 0;
        int leftLit = 0;
        for (int i = 0; i < 100; ++i) {
            for (int j = 0; j < 100; ++j) {
                QRgb const p = sphere.pixel(j, i);
                // A fully transparent pixel has no colour to speak of and would fail the ambient
                // limit below, so it is skipped.
                if (qAlpha(p) == 0)
                    continue;
                EXPECT_GE(qRed(p), 51) << j << "," << i;
                EXPECT_EQ(qRed(p), qGreen(p));
                EXPECT_EQ(qRed(p), qBlue(p));
                // Partly transparent pixels are the smoothed edge.
                if (qAlpha(p) < 255)
                    ++rim;
                double const u = (j + 0.5 - 50) / 43.5;
                double const v = (i + 0.5 - 50) / 43.5;
                // The limit stays just under 0.95 to keep pixels of the smoothed rim out of the
                // count.
                if (u < 0 && std::hypot(u, v) < 0.949 && qRed(p) != 51)
                    ++leftLit;
            }
        }
        // The band from 0.95 to 1.05 radii covers about pi x 0.2 x 43.5 x 43.5 = 1189 pixels, so
        // 50 is a loose floor that shows smoothing takes place, not how wide it is.
        EXPECT_GT(rim, 50);
        // The count of lit pixels on the left means something for this light alone, which comes
        // straight from the right; the others may light that half.
        if (value == QPointF(1, 0)) {
            EXPECT_EQ(leftLit, 0);
        }
        // Outside 1.05 radii: transparent (corner), just inside 0.95: opaque.
        EXPECT_EQ(qAlpha(sphere.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(sphere.pixel(50, 50)), 255);
    }
}

// The image is square, with the smaller side as its edge, and must be made anew after a resize.
// The grab is needed each time, since a hidden widget gets its pending resize event and its
// painting there.
TEST(LightWidget, SphereImageSizeFollowsTheSmallerSide)
{
    NuvelLight light;
    light.resize(100, 60);
    light.grab();
    EXPECT_EQ(light.sphereImage().size(), QSize(60, 60));
    light.resize(40, 90);
    light.grab();
    EXPECT_EQ(light.sphereImage().size(), QSize(40, 40));
}

QColor at(QImage const& shot, int x, int y) { return QColor(shot.pixel(x, y)); }

TEST(LightWidget, DrawsTheSphereCentredAndTheCrosshairOnTheLight)
{
    NuvelLight light;
    light.resize(100, 100);
    light.setValue(QPointF(1, 0));
    QImage const shot = light.grab().toImage();
    // Sphere image drawn at (-1, -1): its pixel (70, 30) is the widget's
    // (69, 29); with light (1, 0) it has L = u = 0.4713 there:
    // (0.8 x 0.4713 + 0.2) x 255 = 147.1.
    EXPECT_EQ(at(shot, 69, 29), QColor(147, 147, 147));
    // Crosshair centred at (92.5, 49), arms of 4 pixels.
    QColor const ink(50, 50, 50);
    EXPECT_EQ(at(shot, 92, 49), ink);
    EXPECT_EQ(at(shot, 92, 45), ink);
    EXPECT_EQ(at(shot, 92, 53), ink);
    EXPECT_EQ(at(shot, 88, 49), ink);
    EXPECT_EQ(at(shot, 96, 49), ink);
    // Both probes lie 8 pixels from the centre, twice the arm's length, so an arm drawn too long
    // would be caught.
    EXPECT_NE(at(shot, 92, 57), ink);
    EXPECT_NE(at(shot, 84, 49), ink);
}

TEST(LightWidget, SphereOfANonSquareWidgetStartsAboveTheTop)
{
    // 100 x 60: cx = 49, cy = 29, N = 60: top-left at (19, -1).
    NuvelLight light;
    light.resize(100, 60);
    QImage const shot = light.grab().toImage();
    QImage const& sphere = light.sphereImage();
    // These points map to (49, 19), (59, 24) and (39, 34) in the widget, clear of the crosshair
    // around (49, 29) with its arms of 3 pixels.
    for (QPoint const p : {QPoint(30, 20), QPoint(40, 25), QPoint(20, 35)}) {
        SCOPED_TRACE(testing::Message() << p.x() << "," << p.y());
        // A partly transparent pixel would mix with the background and could not be compared
        // exactly.
        ASSERT_EQ(qAlpha(sphere.pixel(p)), 255);
        EXPECT_EQ(at(shot, p.x() + 19, p.y() - 1), QColor(sphere.pixel(p)));
    }
}

TEST(LightWidget, DisabledPaintsAtHalfOpacity)
{
    NuvelLight light;
    light.resize(100, 100);
    QImage const enabled = light.grab().toImage();
    light.setEnabled(false);
    QImage const disabled = light.grab().toImage();
    // The corner lies outside the sphere, so it shows the plain background.
    double const background = at(enabled, 1, 1).red();
    // A sphere pixel: half the sphere's grey over the background.
    double const sphereGrey = at(enabled, 30, 60).red();
    EXPECT_NEAR(at(disabled, 30, 60).red(), (sphereGrey + background) / 2.0, 1.5);
    // An arm of the crosshair at the centre (value (0, 0)) over the faded
    // sphere (255); where the arms cross, both lines fade the pixel.
    EXPECT_EQ(at(enabled, 49, 46), QColor(50, 50, 50));
    // The layers are faded one after the other, not as one finished picture. With a background of
    // 240 the sphere gives 247.5, an arm over it 148.75, and the crossing, faded by both lines,
    // 99.4.
    double const onSphere = (255 + background) / 2.0;
    EXPECT_NEAR(at(disabled, 49, 46).red(), (50 + onSphere) / 2.0, 1.5);
    EXPECT_NEAR(at(disabled, 49, 49).red(), (50 + (50 + onSphere) / 2.0) / 2.0, 1.5);
}

// Delivers a mouse event straight to the widget and returns once it has been handled, so results
// can be checked right after. The button is the one that caused the event and the buttons are
// those held afterwards; a move therefore has no button, only held ones.
void send(QWidget* w, QEvent::Type type, QPointF pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, w->mapToGlobal(pos.toPoint()), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

class LightPointer : public ::testing::Test
{
protected:
    // With an odd side the centre falls on a whole pixel. The sphere radius is 50 - 4 - 2 = 44, so
    // a point 22 pixels from the centre stands for 0.5.
    void SetUp() override { light.resize(101, 101); } // centre (50, 50), S = 44
    NuvelLight light;
};

// The value is the distance from the centre divided by 44. A point beyond the sphere is moved
// along its own direction to the unit circle, so (0, 0) gives two equal parts, whereas setValue
// keeps y and changes x.
TEST_F(LightPointer, ClicksPlaceTheLight)
{
    struct {
        QPointF at;
        QPointF value;
    } const cases[] = {
        {{50, 50}, {0, 0}},
        {{72, 50}, {0.5, 0}},
        {{50, 6}, {0, -1}},
        {{100, 50}, {1, 0}},   // beyond the sphere: on the unit circle
        {{0, 0}, {-std::sqrt(0.5), -std::sqrt(0.5)}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y());
        QSignalSpy spy(&light, &NuvelLight::valueChanged);
        send(&light, QEvent::MouseButtonPress, c.at, Qt::LeftButton, Qt::LeftButton);
        EXPECT_NEAR(light.value().x(), c.value.x(), 1e-9);
        EXPECT_NEAR(light.value().y(), c.value.y(), 1e-9);
        // The press already moves the light, but the signal waits for the release.
        EXPECT_EQ(spy.count(), 0);
        send(&light, QEvent::MouseButtonRelease, c.at, Qt::LeftButton, Qt::NoButton);
        // Stops the case here if there was no report, since the next line reads the first entry of
        // the spy.
        ASSERT_EQ(spy.count(), 1);
        QPointF const reported = spy.at(0).at(0).toPointF();
        EXPECT_NEAR(reported.x(), c.value.x(), 1e-9);
        EXPECT_NEAR(reported.y(), c.value.y(), 1e-9);
    }
}

// The light follows each move at once, while listeners hear only of the final position. From (50,
// 28) the value is (28 - 50) / 44 = -0.5 in y.
TEST_F(LightPointer, DragReportsOnceOnRelease)
{
    QSignalSpy spy(&light, &NuvelLight::valueChanged);
    send(&light, QEvent::MouseButtonPress, {50, 50}, Qt::LeftButton, Qt::LeftButton);
    send(&light, QEvent::MouseMove, {72, 50}, Qt::NoButton, Qt::LeftButton);
    EXPECT_NEAR(light.value().x(), 0.5, 1e-9);
    send(&light, QEvent::MouseMove, {50, 28}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(spy.count(), 0);
    send(&light, QEvent::MouseButtonRelease, {50, 28}, Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_NEAR(spy.at(0).at(0).toPointF().x(), 0.0, 1e-9);
    EXPECT_NEAR(spy.at(0).at(0).toPointF().y(), -0.5, 1e-9);
    // A move without the button changes nothing.
    send(&light, QEvent::MouseMove, {72, 50}, Qt::NoButton, Qt::NoButton);
    EXPECT_NEAR(light.value().y(), -0.5, 1e-9);
}

TEST_F(LightPointer, OtherButtonsChangeAndReportNothing)
{
    // A value off the centre, so that both a move of the light and a reset to the middle would
    // show.
    light.setValue(QPointF(0.2, 0.2));
    QSignalSpy spy(&light, &NuvelLight::valueChanged);
    send(&light, QEvent::MouseButtonPress, {90, 90}, Qt::RightButton, Qt::RightButton);
    // A move with a button held must still be ignored if that button is not the left one.
    send(&light, QEvent::MouseMove, {10, 90}, Qt::NoButton, Qt::RightButton);
    send(&light, QEvent::MouseButtonRelease, {10, 90}, Qt::RightButton, Qt::NoButton);
    send(&light, QEvent::MouseButtonPress, {10, 10}, Qt::MiddleButton, Qt::MiddleButton);
    EXPECT_EQ(light.value(), QPointF(0.2, 0.2));
    EXPECT_EQ(spy.count(), 0);
}

} // namespace
