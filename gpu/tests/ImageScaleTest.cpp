// The zoom ladder, next and previous steps, the slider mapping and fitting.

#include "gpu/ImageScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// Named, not anonymous: the test files of a folder may share one unit.
namespace image_scale_tests {

using Nuvel::ImageScale;
using Nuvel::IRect;

TEST(ImageScale, LadderAndLimits)
{
    const double want[] = {0.05, 0.1, 0.15, 0.2, 0.25, 0.33, 0.5, 0.66, 1.0, 1.25, 1.5,
                           1.75, 2.0, 3.0,  4.0, 5.0,  6.0,  8.0, 10.0, 12.0, 16.0};
    ASSERT_EQ(ImageScale::kStepCount, int(sizeof(want) / sizeof(want[0])));
    for (int i = 0; i < ImageScale::kStepCount; ++i)
        EXPECT_EQ(ImageScale::kSteps[i], want[i]) << "step " << i;
    EXPECT_EQ(ImageScale::kSteps[ImageScale::kUnityStep], 1.0);
    EXPECT_EQ(ImageScale::MaxZoomOut().zoom(), 0.05);
    EXPECT_EQ(ImageScale::MaxZoomIn().zoom(), 16.0);
    EXPECT_EQ(ImageScale().zoom(), 1.0);
}

struct StepCase {
    double from;
    double in;
    double out;
};

// Within 0.001 of a step moves to the neighbour; between two steps to the
// nearer one in the direction asked; beyond the ladder back to its ends.
const StepCase kStepCases[] = {
    {1.0, 1.25, 0.66},       {1.0005, 1.25, 0.66},   {0.9995, 1.25, 0.66},   {0.9985, 1.0, 0.66},
    {1.0015, 1.25, 1.0},     {16.0, 16.0, 12.0},     {20.0, 16.0, 16.0},    {0.1, 0.15, 0.05},
    {0.05, 0.1, 0.05},       {0.03, 0.05, 0.05},     {0.0, 0.05, 0.05},     {0.333333, 0.5, 0.33},
    {0.3, 0.33, 0.25},       {0.66, 1.0, 0.5},       {0.6666667, 1.0, 0.66}, {7.0, 8.0, 6.0},
    {15.9995, 16.0, 12.0},   {0.0505, 0.1, 0.05},    {-3.0, 0.05, 0.05},
};

TEST(ImageScale, ZoomInAndOutTable)
{
    for (const StepCase& c : kStepCases) {
        EXPECT_EQ(ImageScale(c.from).ZoomIn().zoom(), c.in) << "zoom in from " << c.from;
        EXPECT_EQ(ImageScale(c.from).ZoomOut().zoom(), c.out) << "zoom out from " << c.from;
    }
}

TEST(ImageScale, WalkingTheLadderVisitsEveryStep)
{
    ImageScale s = ImageScale::MaxZoomOut();
    for (int i = 1; i < ImageScale::kStepCount; ++i) {
        s = s.ZoomIn();
        EXPECT_EQ(s.zoom(), ImageScale::kSteps[i]);
    }
    EXPECT_EQ(s.ZoomIn().zoom(), 16.0);
    for (int i = ImageScale::kStepCount - 2; i >= 0; --i) {
        s = s.ZoomOut();
        EXPECT_EQ(s.zoom(), ImageScale::kSteps[i]);
    }
}

struct PosCase {
    double zoom;
    double pos;
};

const PosCase kPosCases[] = {
    {0.05, 0.0},          {0.04, 0.0},           {0.0, 0.0},           {-1.0, 0.0},
    {1.0, 0.5},           {16.0, 1.0},           {30.0, 1.0},          {0.5, 0.375},
    {0.25, 0.25},         {0.1, 1.0 / 16},       {0.66, 0.5 - 1.0 / 16}, {2.0, 0.5 + 4.0 / 24},
    {1.25, 0.5 + 1.0 / 24}, {12.0, 1.0 - 1.0 / 24},
    // Halfway between two steps is halfway across their share of the slider.
    {0.075, 0.5 / 16},    {0.83, 0.5 - 0.5 / 16}, {1.125, 0.5 + 0.5 / 24}, {14.0, 1.0 - 0.5 / 24},
    {0.415, 0.5 - 2.5 / 16},
};

TEST(ImageScale, SliderPositionTable)
{
    for (const PosCase& c : kPosCases)
        EXPECT_NEAR(ImageScale(c.zoom).AsPos(), c.pos, 1e-12) << "zoom " << c.zoom;
}

TEST(ImageScale, SliderPositionsOfTheStepsAreEven)
{
    for (int i = 0; i < ImageScale::kStepCount; ++i) {
        const double want = i <= ImageScale::kUnityStep ? i / 16.0 : 0.5 + (i - ImageScale::kUnityStep) / 24.0;
        EXPECT_NEAR(ImageScale(ImageScale::kSteps[i]).AsPos(), want, 1e-12) << "step " << i;
    }
}

TEST(ImageScale, PositionToZoomTable)
{
    for (const PosCase& c : kPosCases) {
        if (c.zoom < 0.05 || c.zoom > 16)
            continue;  // beyond the ladder: the inverse gives its ends
        ImageScale s(123.0);
        s.SetByPos(c.pos);
        EXPECT_NEAR(s.zoom(), c.zoom, 1e-12) << "position " << c.pos;
    }
    const double ends[][2] = {{-0.5, 0.05}, {0.0, 0.05}, {1.0, 16.0}, {1.5, 16.0}, {0.5, 1.0}};
    for (const auto& e : ends) {
        ImageScale s(3.0);
        s.SetByPos(e[0]);
        EXPECT_EQ(s.zoom(), e[1]) << "position " << e[0];
    }
}

TEST(ImageScale, PositionRoundTripAcrossTheLadder)
{
    // Dense sweep over 0.05..16 on a logarithmic scale, with every step and
    // both sides of it included.
    for (int i = 0; i <= 4000; ++i) {
        const double z = 0.05 * std::pow(16.0 / 0.05, i / 4000.0);
        ImageScale s(7.0);
        s.SetByPos(ImageScale(z).AsPos());
        EXPECT_NEAR(s.zoom(), z, 1e-9 * z) << "zoom " << z;
    }
    for (int i = 0; i < ImageScale::kStepCount; ++i) {
        for (double d : {-1e-9, 0.0, 1e-9}) {
            const double z = std::min(16.0, std::max(0.05, ImageScale::kSteps[i] + d));
            ImageScale s(7.0);
            s.SetByPos(ImageScale(z).AsPos());
            EXPECT_NEAR(s.zoom(), z, 1e-9) << "step " << i << " offset " << d;
        }
    }
}

TEST(ImageScale, PositionThatGivesNoZoomKeepsTheZoom)
{
    ImageScale s(2.5);
    s.SetByPos(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(s.zoom(), 2.5);
}

struct FitCase {
    IRect target;
    IRect source;
    double zoom;
};

const FitCase kFitCases[] = {
    {IRect(0, 0, 200, 100), IRect(0, 0, 400, 400), 0.25},
    {IRect(), IRect(), 1.0},
    {IRect(10, 20, 10, 20), IRect(5, 5, 5, 5), 1.0},
    {IRect(0, 0, 800, 600), IRect(0, 0, 400, 300), 2.0},
    {IRect(0, 0, 1000, 1000), IRect(100, 100, 400, 700), 1000.0 / 600.0},  // not snapped
    {IRect(0, 0, 10, 10), IRect(0, 0, 1, 1), 10.0},                      // not clamped
    {IRect(0, 0, 640, 480), IRect(0, 0, 24000, 16000), 640.0 / 24000.0},
    // A source without width fits its height alone, and the other way round.
    {IRect(0, 0, 300, 100), IRect(0, 0, 0, 50), 2.0},
    {IRect(0, 0, 300, 100), IRect(0, 0, 100, 0), 3.0},
    // An empty source into a real target: no zoom to fit, 100 %.
    {IRect(0, 0, 300, 100), IRect(7, 7, 7, 7), 1.0},
    // An empty target with a real source shrinks to nothing, as asked.
    {IRect(0, 0, 0, 0), IRect(0, 0, 100, 100), 0.0},
};

TEST(ImageScale, FitTable)
{
    for (const FitCase& c : kFitCases) {
        ImageScale s(5.0);
        s.Fit(c.target, c.source);
        EXPECT_DOUBLE_EQ(s.zoom(), c.zoom) << "target " << c.target.width() << "x" << c.target.height()
                                           << " source " << c.source.width() << "x" << c.source.height();
        EXPECT_TRUE(std::isfinite(s.zoom()));
    }
}

} // namespace image_scale_tests
