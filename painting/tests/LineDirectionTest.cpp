// Lines drawn with the line tool steer the effect: the orientation field
// turns along them where they are drawn, the rendered strokes follow them,
// and they survive an outlines export and import.

#include "imagewindow/tests/TestWindow.h"

#include "datastorage/PixelExchange.h"
#include "datastorage/PixelPlane.h"
#include "effect/CorvantaFilter.h"
#include "effect/Outlines.h"
#include "effect/detail/Orientation.h"
#include "effect/detail/Random.h"
#include "painting/LineTool.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

using namespace Nuvel;
using namespace Nuvel::DataStorage;
using namespace Nuvel::DataView;
using namespace Nuvel::DataView::testing;
using namespace Nuvel::Effect;

namespace {

constexpr int kW = 160, kH = 120;
// The render's picture: grey with noise of 3 levels, too weak to count as
// edges, so that the lines and the block alone steer the strokes, which
// show by the noise they carry along; strokes of length 40.
constexpr int kNoise = 3;
constexpr int kStrokeLength = 40;
constexpr double kPiDirection = 3.14159265358979323846;

// Draws a polyline with the tool through mouse events on a kW x kH image
// shown at zoom 1: press at the first point, a move every 4 pixels along
// the way, release at the last point.
LineList drawWithTheTool(const std::vector<QPoint>& points)
{
    TestWindow window(ISize(kW, kH), ISize(kW, kH));
    LineList lines;
    GPU::Decoration deco;
    LineTool tool;
    tool.setLines(&lines);
    tool.createLineShape(&deco);
    window.currentTool = &tool;
    tool.OnConnectImageWindow(&window);
    window.show();
    QWidget* view = window.master->widget;
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, points.front());
    for (size_t i = 1; i < points.size(); ++i) {
        const QPoint a = points[i - 1], b = points[i];
        const int steps = std::max(1, int(std::hypot(b.x() - a.x(), b.y() - a.y()) / 4));
        for (int k = 1; k <= steps; ++k) {
            const QPoint p(a.x() + (b.x() - a.x()) * k / steps, a.y() + (b.y() - a.y()) * k / steps);
            QMouseEvent e(QEvent::MouseMove, p, view->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(view, &e);
        }
    }
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, points.back());
    tool.OnDisconnectImageWindow();
    window.currentTool = nullptr;
    return lines;
}

// Grey with one bright block in the top right corner (its edges give the
// line constraints their strength) and, for rendering, seeded noise of
// `noise` levels that the strokes smear along their way.
std::vector<float> workingPicture(int noise)
{
    std::mt19937 g(11);
    std::vector<float> img(size_t(kW) * kH * 3);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const bool block = y < 12 && x >= kW - 12;
            for (int c = 0; c < 3; ++c) {
                const float n = noise ? float(int(g() % unsigned(2 * noise + 1)) - noise) : 0.0f;
                img[(size_t(y) * kW + size_t(x)) * 3 + size_t(c)] = block ? 250.0f : 128.0f + n;
            }
        }
    return img;
}

struct Along {
    double meanCos = 0; // mean |cos| between the field and the line
    int count = 0;
};

// Compares the field with the segment's direction at points along it and 5
// pixels to either side.
Along fieldAlong(const OrientationResult& r, float x1, float y1, float x2, float y2)
{
    Along a;
    const float len = std::hypot(x2 - x1, y2 - y1);
    const float dx = (x2 - x1) / len, dy = (y2 - y1) / len;
    for (float t = 0.15f; t <= 0.85f; t += 0.05f)
        for (float off : {-5.0f, 0.0f, 5.0f}) {
            const float px = x1 + t * (x2 - x1) - off * dy;
            const float py = y1 + t * (y2 - y1) + off * dx;
            const size_t i = size_t(int(py)) * kW + size_t(int(px));
            a.meanCos += std::fabs(r.dx(i) * dx + r.dy(i) * dy);
            ++a.count;
        }
    a.meanCos /= a.count;
    return a;
}

OrientationResult orientationWith(const LineList* lines)
{
    const auto img = workingPicture(0);
    StdRand fallback(1);
    OrientationResult r;
    EXPECT_TRUE(orientationStage(img.data(), kW, kH, 0, 0, lines, 1, fallback, nullptr, 1.0, r));
    return r;
}

// The stroke direction (radians, 0..pi, image axes) in a band of `band`
// pixels around the middle of a segment: the direction in which the
// painting's luminance changes least over 4 pixels (strokes keep their
// colour along their way), searched in steps of 2 degrees.
double strokeAngleNear(const std::vector<uint8_t>& rgba, float x1, float y1, float x2, float y2, float band)
{
    auto lum = [&](double x, double y) {
        const int ix = std::min(kW - 2, std::max(0, int(x))), iy = std::min(kH - 2, std::max(0, int(y)));
        const double tx = std::min(1.0, std::max(0.0, x - ix)), ty = std::min(1.0, std::max(0.0, y - iy));
        auto at = [&](int px, int py) {
            const uint8_t* p = rgba.data() + (size_t(py) * kW + size_t(px)) * 4;
            return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
        };
        return (at(ix, iy) * (1 - tx) + at(ix + 1, iy) * tx) * (1 - ty) +
               (at(ix, iy + 1) * (1 - tx) + at(ix + 1, iy + 1) * tx) * ty;
    };
    const double len = std::hypot(x2 - x1, y2 - y1);
    std::vector<std::pair<int, int>> pixels;
    for (int y = 6; y < kH - 6; ++y)
        for (int x = 6; x < kW - 6; ++x) {
            const double t = ((x - x1) * (x2 - x1) + (y - y1) * (y2 - y1)) / (len * len);
            const double d = std::fabs((x - x1) * (y2 - y1) - (y - y1) * (x2 - x1)) / len;
            if (t >= 0.15 && t <= 0.85 && d <= band)
                pixels.emplace_back(x, y);
        }
    double best = 0, bestDiff = 1e300;
    for (int deg = 0; deg < 180; deg += 2) {
        const double a = deg * kPiDirection / 180.0;
        const double ux = 4 * std::cos(a), uy = 4 * std::sin(a);
        double diff = 0;
        for (const auto& p : pixels) {
            const double v = lum(p.first, p.second);
            const double f = lum(p.first + ux, p.second + uy) - v, b = lum(p.first - ux, p.second - uy) - v;
            diff += f * f + b * b;
        }
        if (diff < bestDiff) {
            bestDiff = diff;
            best = a;
        }
    }
    return best;
}

// The smaller angle between two undirected directions, in degrees.
double angleBetween(double a, double b)
{
    double d = std::fmod(std::fabs(a - b), kPiDirection);
    return std::min(d, kPiDirection - d) * 180.0 / kPiDirection;
}

std::vector<uint8_t> renderWithLines(const LineList* lines)
{
    const auto picture = workingPicture(kNoise);
    std::vector<uint8_t> rgba(size_t(kW) * kH * 4);
    for (size_t i = 0; i < size_t(kW) * kH; ++i) {
        for (int c = 0; c < 3; ++c)
            rgba[i * 4 + size_t(c)] = uint8_t(picture[i * 3 + size_t(c)]);
        rgba[i * 4 + 3] = 255;
    }
    PixelFormat f;
    f.addChannel(chRed, ChannelType_u8);
    f.addChannel(chGreen, ChannelType_u8);
    f.addChannel(chBlue, ChannelType_u8);
    f.addChannel(chAlpha, ChannelType_u8);
    f.buildTables();
    PixelPlane plane(ChannelSet::standardChannels(csRGB, true), ChannelType_u8, ISize(kW, kH), PixelPlane::ProfilePtr());
    setData(plane, IRect(0, 0, kW, kH), rgba.data(), unsigned(kW * 4), f);
    CorvantaFilter filter;
    OilstrOption o;
    o.strokeLength = kStrokeLength;
    EXPECT_TRUE(filter.FilterCore(nullptr, o, IRect(0, 0, kW, kH), plane, plane, lines, nullptr, nullptr));
    getData(plane, IRect(0, 0, kW, kH), rgba.data(), unsigned(kW * 4), f);
    return rgba;
}

struct LineDirectionCase {
    const char* name;
    QPoint from, to;
};

class LineToolDirection : public ::testing::TestWithParam<LineDirectionCase> {};

} // namespace

TEST_P(LineToolDirection, FieldAndStrokesFollowADrawnLine)
{
    const LineDirectionCase& c = GetParam();
    const LineList lines = drawWithTheTool({c.from, c.to});
    ASSERT_GE(lines.size(), 5u);
    const float x1 = float(c.from.x()), y1 = float(c.from.y()), x2 = float(c.to.x()), y2 = float(c.to.y());

    // The field turns along the line where it is drawn.
    const OrientationResult with = orientationWith(&lines);
    const OrientationResult without = orientationWith(nullptr);
    const Along a = fieldAlong(with, x1, y1, x2, y2);
    const Along b = fieldAlong(without, x1, y1, x2, y2);
    EXPECT_GT(a.meanCos, 0.97) << "without the line: " << b.meanCos;
    EXPECT_LT(b.meanCos, a.meanCos - 0.05);

    // The painted strokes near the line follow it.
    const double lineAngle = std::fmod(std::atan2(double(y2 - y1), double(x2 - x1)) + kPiDirection, kPiDirection);
    const auto painted = renderWithLines(&lines);
    const double near = strokeAngleNear(painted, x1, y1, x2, y2, 6);
    EXPECT_LT(angleBetween(near, lineAngle), 10.0) << "stroke angle " << near * 180 / kPiDirection;
    // Without the line the strokes there run another way.
    const auto plain = renderWithLines(nullptr);
    const double plainNear = strokeAngleNear(plain, x1, y1, x2, y2, 6);
    EXPECT_GT(angleBetween(plainNear, lineAngle), angleBetween(near, lineAngle) + 10.0)
        << "stroke angle without the line " << plainNear * 180 / kPiDirection;
    RecordProperty("strokeAngleWithLine", std::to_string(near * 180 / kPiDirection));
    RecordProperty("strokeAngleWithoutLine", std::to_string(plainNear * 180 / kPiDirection));

    // Exported and imported, the lines steer the same way.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("lines.direction"));
    ASSERT_TRUE(saveOutlinesToFile(path, ISize(kW, kH), lines));
    LineList loaded{{1, 2, 3, 4}};
    ASSERT_TRUE(loadOutlinesFromFile(path, ISize(kW, kH), loaded));
    ASSERT_EQ(loaded.size(), lines.size());
    auto it = loaded.begin();
    for (const auto& s : lines) {
        EXPECT_NEAR(it->x1, s.x1, 1e-3);
        EXPECT_NEAR(it->y1, s.y1, 1e-3);
        EXPECT_NEAR(it->x2, s.x2, 1e-3);
        EXPECT_NEAR(it->y2, s.y2, 1e-3);
        ++it;
    }
    const OrientationResult again = orientationWith(&loaded);
    EXPECT_NEAR(fieldAlong(again, x1, y1, x2, y2).meanCos, a.meanCos, 1e-3);
    // On an image of twice the size the lines scale with it.
    LineList doubled;
    ASSERT_TRUE(loadOutlinesFromFile(path, ISize(2 * kW, 2 * kH), doubled));
    ASSERT_EQ(doubled.size(), lines.size());
    EXPECT_NEAR(doubled.front().x1, 2 * lines.front().x1, 2e-3);
    EXPECT_NEAR(doubled.back().y2, 2 * lines.back().y2, 2e-3);
}

INSTANTIATE_TEST_SUITE_P(Cases, LineToolDirection,
                         ::testing::Values(LineDirectionCase{"Rising", QPoint(20, 100), QPoint(140, 25)},
                                           LineDirectionCase{"Falling", QPoint(20, 25), QPoint(140, 100)},
                                           LineDirectionCase{"Vertical", QPoint(70, 15), QPoint(70, 110)}),
                         [](const ::testing::TestParamInfo<LineDirectionCase>& i) { return std::string(i.param.name); });
