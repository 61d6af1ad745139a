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
// line constraints their strength) and, for rendering, a little seeded
// noise so that strokes show.
std::vector<float> workingPicture(int noise)
{
    std::mt19937 g(7);
    std::vector<float> img(size_t(kW) * kH * 3);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const bool block = y < 12 && x >= kW - 12;
            const float n = noise ? float(int(g() % unsigned(2 * noise + 1)) - noise) : 0.0f;
            for (int c = 0; c < 3; ++c)
                img[(size_t(y) * kW + size_t(x)) * 3 + size_t(c)] = block ? 250.0f : 128.0f + n;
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

// The mean stroke direction (radians, 0..pi, image axes) in a band of
// `band` pixels around a segment, from the structure tensor of the
// painting's luminance: strokes run across the strongest gradients.
double strokeAngleNear(const std::vector<uint8_t>& rgba, float x1, float y1, float x2, float y2, float band)
{
    auto lum = [&](int x, int y) {
        const uint8_t* p = rgba.data() + (size_t(y) * kW + size_t(x)) * 4;
        return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
    };
    const double len = std::hypot(x2 - x1, y2 - y1);
    double jxx = 0, jxy = 0, jyy = 0;
    for (int y = 1; y < kH - 1; ++y)
        for (int x = 1; x < kW - 1; ++x) {
            const double t = ((x - x1) * (x2 - x1) + (y - y1) * (y2 - y1)) / (len * len);
            if (t < 0.15 || t > 0.85)
                continue;
            const double d = std::fabs((x - x1) * (y2 - y1) - (y - y1) * (x2 - x1)) / len;
            if (d > band)
                continue;
            const double gx = (lum(x + 1, y) - lum(x - 1, y)) / 2;
            const double gy = (lum(x, y + 1) - lum(x, y - 1)) / 2;
            jxx += gx * gx;
            jxy += gx * gy;
            jyy += gy * gy;
        }
    const double gradient = 0.5 * std::atan2(2 * jxy, jxx - jyy);
    double stroke = gradient + kPiDirection / 2;
    while (stroke < 0)
        stroke += kPiDirection;
    while (stroke >= kPiDirection)
        stroke -= kPiDirection;
    return stroke;
}

// The smaller angle between two undirected directions, in degrees.
double angleBetween(double a, double b)
{
    double d = std::fmod(std::fabs(a - b), kPiDirection);
    return std::min(d, kPiDirection - d) * 180.0 / kPiDirection;
}

std::vector<uint8_t> renderWithLines(const LineList* lines)
{
    const auto picture = workingPicture(30);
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
    EXPECT_TRUE(filter.FilterCore(nullptr, OilstrOption(), IRect(0, 0, kW, kH), plane, plane, lines, nullptr, nullptr));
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
    EXPECT_LT(angleBetween(near, lineAngle), 15.0) << "stroke angle " << near * 180 / kPiDirection;
    const auto plain = renderWithLines(nullptr);
    const double plainNear = strokeAngleNear(plain, x1, y1, x2, y2, 6);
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
