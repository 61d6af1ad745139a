// The eyedropper through a test window with real mouse and key events:
// sampling squares, drags, the menu, colour-managed images, and the colour
// ring (its colours, borders, picking, and its picture against a golden).

#include "base/tests/Settle.h"
#include "imagewindow/tests/TestWindow.h"

#include "colorstorage/ProfileRegistry.h"
#include "datastorage/DataPyramid.h"
#include "datastorage/PixelExchange.h"
#include "gpu/DecoShapes.h"
#include "gpu/Decoration.h"
#include "painting/EyeDropTool.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

using namespace Nuvel;
using namespace Nuvel::DataStorage;
using namespace Nuvel::DataView;
using namespace Nuvel::DataView::testing;

namespace {

using Pixel = std::array<uint8_t, 4>;

PixelFormat rgbaFormatEyeDrop()
{
    PixelFormat f;
    f.addChannel(chRed, ChannelType_u8);
    f.addChannel(chGreen, ChannelType_u8);
    f.addChannel(chBlue, ChannelType_u8);
    f.addChannel(chAlpha, ChannelType_u8);
    f.buildTables();
    return f;
}

// The test picture: distinct colours per pixel, opaque.
Pixel patternPixel(int x, int y)
{
    return Pixel{uint8_t(x * 4), uint8_t(y * 5), uint8_t((x * 7 + y * 3) % 256), 255};
}

// An RGBA 8-bit image shown at zoom 1 in a view of its size (image pixel =
// view pixel), the eyedropper as the window's current tool; reported
// colours are collected.
struct EyeDropFixture {
    explicit EyeDropFixture(int w = 64, int h = 48, const CMM::cProfile::ptr_t& profile = CMM::cProfile::ptr_t(),
                            ChannelType type = ChannelType_u8)
        : width(w)
        , height(h)
        , pixels(size_t(w) * size_t(h))
        , image(ChannelSet::standardChannels(csRGB, true), type, ISize(w, h), profile)
        , window(ISize(w, h), ISize(w, h))
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                pixels[size_t(y * w + x)] = patternPixel(x, y);
        store();
        tool.pyramid = &image;
        window.currentTool = &tool;
        tool.OnConnectImageWindow(&window);
        QObject::connect(&tool, &EyeDropTool::colorSelected, [this](QColor c) { reported.push_back(c); });
        window.master->widget->setMouseTracking(true); // as the image viewport
        window.show();
    }
    ~EyeDropFixture()
    {
        tool.OnDisconnectImageWindow();
        window.currentTool = nullptr;
    }
    Pixel& at(int x, int y) { return pixels[size_t(y * width + x)]; }
    void store()
    {
        setData(image, IRect(0, 0, width, height), pixels.data(), unsigned(width * 4), rgbaFormatEyeDrop());
        image.NotifyChanges();
    }
    QWidget* view() const { return window.master->widget; }
    QPoint viewPoint(int x, int y) const
    {
        const DPoint v = window.master->Image2Viewport(DPoint(x + 0.5, y + 0.5));
        return QPoint(int(std::floor(v.x)), int(std::floor(v.y)));
    }
    void click(int x, int y, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::mouseClick(view(), Qt::LeftButton, mods, viewPoint(x, y));
    }
    void press(int x, int y, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::mousePress(view(), Qt::LeftButton, mods, viewPoint(x, y));
    }
    void move(int x, int y, Qt::MouseButtons buttons = Qt::LeftButton, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        moveView(viewPoint(x, y), buttons, mods);
    }
    void moveView(QPoint v, Qt::MouseButtons buttons = Qt::NoButton, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QMouseEvent e(QEvent::MouseMove, v, view()->mapToGlobal(v), Qt::NoButton, buttons, mods);
        QApplication::sendEvent(view(), &e);
    }
    void release(int x, int y, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::mouseRelease(view(), Qt::LeftButton, mods, viewPoint(x, y));
    }
    // Opens the tool's menu and chooses the entry of the key; checked
    // receives the keys of the entries that were checked while it was open.
    void choose(const char* key, QStringList* checked = nullptr)
    {
        QTimer::singleShot(0, [this, key, checked] {
            for (QAction* a : tool.ParamMenu().actions()) {
                if (checked && a->isChecked())
                    *checked << a->data().toString();
                if (a->data().toString() == QLatin1String(key))
                    a->trigger();
            }
            tool.ParamMenu().close();
        });
        QMetaObject::invokeMethod(&tool, "paramMenuExec");
    }

    int width, height;
    std::vector<Pixel> pixels;
    DataPyramid image;
    TestWindow window;
    EyeDropTool tool;
    std::vector<QColor> reported;
};

void expectColour(const QColor& actual, int r, int g, int b, int a = 255, int tolerance = 0)
{
    EXPECT_NEAR(actual.red(), r, tolerance) << "red";
    EXPECT_NEAR(actual.green(), g, tolerance) << "green";
    EXPECT_NEAR(actual.blue(), b, tolerance) << "blue";
    EXPECT_NEAR(actual.alpha(), a, tolerance) << "alpha";
}

// The opacity-weighted average of a rectangle (pixels below 2/255 left out),
// as 0..255 colour values.
std::array<double, 3> weightedMean(EyeDropFixture& f, IRect r)
{
    double s[3] = {0, 0, 0}, w = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const Pixel& p = f.at(x, y);
            const double a = p[3] / 255.0;
            if (a < 2.0 / 255.0 - 1e-9)
                continue;
            for (int c = 0; c < 3; ++c)
                s[c] += p[size_t(c)] * a;
            w += a;
        }
    return {s[0] / w, s[1] / w, s[2] / w};
}

QColor ringColour(const ColorExchange& c)
{
    return c.GetQColor(CMM::cProfile::ptr_t());
}

bool isTransparent(const ColorExchange& c)
{
    return ringColour(c).alpha() == 0;
}

// The ring picture (125 x 125 RGBA) as the decoration holds it.
QImage ringImage(const EyeDropTool& tool)
{
    const DataPyramid* p = tool.RingDecoration().internalGetPyramid(1);
    if (!p || p->levels.empty())
        return QImage();
    QImage img(p->levels[0].width(), p->levels[0].height(), QImage::Format_RGBA8888);
    getData(*p, IRect(0, 0, img.width(), img.height()), img.bits(), unsigned(img.bytesPerLine()),
            rgbaFormatEyeDrop());
    return img;
}

// The ring pixel at an offset from its centre (x right, y up).
QColor ringPixel(const QImage& img, int x, int y)
{
    return QColor::fromRgba(img.pixel(62 + x, 62 - y));
}

} // namespace

// ---- sampling

struct EyePointCase {
    const char* name;
    uint8_t alpha;
    bool reported;
};

class EyeDropPoint : public ::testing::TestWithParam<EyePointCase> {};

TEST_P(EyeDropPoint, ReportsThePixelMadeOpaque)
{
    const EyePointCase& c = GetParam();
    EyeDropFixture f;
    f.at(7, 9) = Pixel{10, 200, 30, c.alpha};
    f.store();
    f.click(7, 9);
    if (!c.reported) {
        EXPECT_TRUE(f.reported.empty());
        return;
    }
    ASSERT_EQ(f.reported.size(), 1u);
    expectColour(f.reported[0], 10, 200, 30);
}

INSTANTIATE_TEST_SUITE_P(Cases, EyeDropPoint,
                         ::testing::Values(EyePointCase{"Opaque", 255, true}, EyePointCase{"Half", 128, true},
                                           EyePointCase{"TwoLevels", 2, true}, EyePointCase{"OneLevel", 1, false},
                                           EyePointCase{"Transparent", 0, false}),
                         [](const ::testing::TestParamInfo<EyePointCase>& i) { return std::string(i.param.name); });

struct EyeSquareCase {
    const char* name;
    const char* key;
    int size;
    int x, y;
};

class EyeDropSquare : public ::testing::TestWithParam<EyeSquareCase> {};

// Averages weight the pixels by their opacity; pixels below 2/255 do not
// count; the square is clipped to the image.
TEST_P(EyeDropSquare, AveragesByOpacityWithinTheImage)
{
    const EyeSquareCase& c = GetParam();
    EyeDropFixture f;
    // Opacities that vary: some pixels too transparent to count.
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x)
            f.at(x, y)[3] = uint8_t((x * 37 + y * 11) % 7 == 0 ? 1 : 40 + (x * 13 + y * 29) % 216);
    f.store();
    f.choose(c.key);
    ASSERT_EQ(f.tool.SampleSize(), c.size);
    f.click(c.x, c.y);
    ASSERT_EQ(f.reported.size(), 1u);
    const int half = (c.size - 1) / 2;
    const IRect r = IRect(c.x - half, c.y - half, c.x - half + c.size, c.y - half + c.size) & IRect(0, 0, 64, 48);
    const auto mean = weightedMean(f, r);
    expectColour(f.reported[0], int(std::lround(mean[0])), int(std::lround(mean[1])), int(std::lround(mean[2])),
                 255, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, EyeDropSquare,
                         ::testing::Values(EyeSquareCase{"Three", "s3", 3, 20, 20}, EyeSquareCase{"Five", "s5", 5, 30, 10},
                                           EyeSquareCase{"Eleven", "s11", 11, 32, 24},
                                           EyeSquareCase{"ThirtyOneAtTheEdge", "s31", 31, 62, 3},
                                           EyeSquareCase{"FiftyOneOneInside", "s51", 51, 1, 1}),
                         [](const ::testing::TestParamInfo<EyeSquareCase>& i) { return std::string(i.param.name); });

TEST(EyeDropSquare, AlmostTransparentSquareReportsNothing)
{
    EyeDropFixture f;
    for (Pixel& p : f.pixels)
        p[3] = 1;
    f.store();
    f.choose("s5");
    f.click(10, 10);
    EXPECT_TRUE(f.reported.empty());
}

TEST(EyeDropDrag, PlainDragReportsEachNewPixelOnce)
{
    EyeDropFixture f;
    f.press(5, 5);
    f.move(6, 5);
    f.move(6, 5); // the same pixel again
    f.moveView(f.viewPoint(6, 5) + QPoint(0, 0), Qt::LeftButton);
    f.move(7, 5);
    f.release(7, 5);
    ASSERT_EQ(f.reported.size(), 3u);
    const int xs[3] = {5, 6, 7};
    for (int i = 0; i < 3; ++i) {
        const Pixel p = patternPixel(xs[i], 5);
        expectColour(f.reported[size_t(i)], p[0], p[1], p[2]);
    }
}

// A Shift drag reports the plain average of every pixel passed over that is
// at least 2/255 opaque; nothing while none was met.
TEST(EyeDropDrag, ShiftDragAveragesThePath)
{
    EyeDropFixture f;
    f.at(10, 10)[3] = 0; // the press lands on a transparent pixel
    f.at(12, 11) = Pixel{255, 255, 255, 1};
    f.store();
    f.press(10, 10, Qt::ShiftModifier);
    EXPECT_TRUE(f.reported.empty());
    f.move(15, 12, Qt::LeftButton, Qt::ShiftModifier);
    f.release(15, 12, Qt::ShiftModifier);
    ASSERT_EQ(f.reported.size(), 1u);
    // Bresenham from (10, 10) to (15, 12): (11,10) (12,11) (13,11) (14,12) (15,12).
    const int path[][2] = {{11, 10}, {13, 11}, {14, 12}, {15, 12}}; // (12, 11) does not count
    double s[3] = {0, 0, 0};
    for (const auto& p : path)
        for (int c = 0; c < 3; ++c)
            s[c] += patternPixel(p[0], p[1])[size_t(c)];
    expectColour(f.reported[0], int(std::lround(s[0] / 4)), int(std::lround(s[1] / 4)), int(std::lround(s[2] / 4)),
                 255, 1);
}

TEST(EyeDropDrag, ShiftClickReportsThePixel)
{
    EyeDropFixture f;
    f.click(3, 4, Qt::ShiftModifier);
    ASSERT_EQ(f.reported.size(), 1u);
    const Pixel p = patternPixel(3, 4);
    expectColour(f.reported[0], p[0], p[1], p[2]);
}

// The reported colour is the image's colour converted by the colour engine
// from the image's profile to the default RGB: compared with Little CMS's
// transicc on the same profiles.
TEST(EyeDropColour, ProfileIsConvertedToTheDefaultRGB)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("transicc"));
    if (tool.isEmpty())
        FAIL() << "transicc (liblcms2-utils) is missing: run scripts/install-deps.sh";
    const QString dir = QStringLiteral(CORVANTA_SOURCE_DIR "/cmm/tests/data/");
    const auto adobe = ManagerCMM_Profile()->Get(dir + QStringLiteral("compatibleWithAdobeRGB1998.icc"));
    ASSERT_TRUE(adobe);
    EyeDropFixture f(64, 48, adobe);
    const Pixel samples[] = {{200, 40, 40, 255}, {30, 180, 90, 255}, {20, 60, 220, 255}, {128, 128, 128, 255}};
    QStringList lines;
    for (int i = 0; i < 4; ++i) {
        f.at(10 + i, 10) = samples[i];
        lines << QStringLiteral("%1 %2 %3").arg(samples[i][0]).arg(samples[i][1]).arg(samples[i][2]);
    }
    f.store();
    for (int i = 0; i < 4; ++i)
        f.click(10 + i, 10);
    ASSERT_EQ(f.reported.size(), 4u);

    QProcess p;
    p.start(tool, {QStringLiteral("-t0"), QStringLiteral("-n"), QStringLiteral("-i") + dir +
                   QStringLiteral("compatibleWithAdobeRGB1998.icc"), QStringLiteral("-o") + dir +
                   QStringLiteral("sRGB.icc")});
    ASSERT_TRUE(p.waitForStarted());
    p.write(lines.join(QLatin1Char('\n')).toLatin1() + "\n");
    p.closeWriteChannel();
    p.waitForFinished(60000);
    std::vector<std::array<double, 3>> want;
    for (const QString& a : QString::fromLatin1(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QStringList v = a.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (v.size() < 3)
            continue;
        bool ok = true;
        std::array<double, 3> rgb{};
        for (int i = 0; i < 3 && ok; ++i)
            rgb[size_t(i)] = v[i].toDouble(&ok);
        if (ok)
            want.push_back(rgb);
    }
    ASSERT_EQ(want.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        expectColour(f.reported[size_t(i)], int(std::lround(want[size_t(i)][0])),
                     int(std::lround(want[size_t(i)][1])), int(std::lround(want[size_t(i)][2])), 255, 2);
    }
    // A saturated red of the wider space is not the same numbers in sRGB.
    EXPECT_GT(f.reported[0].red(), 200);
}

// ---- menu

TEST(EyeDropMenu, ChoicesSetTheSizeAndTheRing)
{
    EyeDropFixture f;
    QStringList keys;
    for (QAction* a : f.tool.ParamMenu().actions())
        keys << (a->isSeparator() ? QStringLiteral("---") : a->data().toString());
    EXPECT_EQ(keys, QStringList({"s1", "s3", "s5", "s11", "s31", "s51", "---", "sRi"}));
    f.click(5, 5);
    const ColorExchange before = f.tool.CurrentColor();
    QStringList checked;
    f.choose("s31", &checked);
    EXPECT_EQ(checked, QStringList({"s1", "sRi"})); // the menu shows the state when it opens
    EXPECT_EQ(f.tool.SampleSize(), 31);
    // The colour shown changes only with the next sampling.
    EXPECT_TRUE(f.tool.CurrentColor().IsEqual(before, false));
    checked.clear();
    f.choose("s1", &checked);
    EXPECT_EQ(checked, QStringList({"s31", "sRi"}));
    EXPECT_EQ(f.tool.SampleSize(), 1);
    EXPECT_TRUE(f.tool.ShowRing());
    f.choose("sRi"); // unchecks
    EXPECT_FALSE(f.tool.ShowRing());
    EXPECT_FALSE(f.tool.RingDecoration().IsVisible());
}

// The menu opens from a right click over the image and from the menu key
// or Shift+F10 while the pointer is over the view; not with a modifier on
// the click or with the pointer away from the view.
struct EyeMenuCase {
    const char* name;
    bool key;          // keyboard, else a right click at (10, 10)
    int keyCode;
    Qt::KeyboardModifiers modifiers;
    bool pointerOver;  // the pointer lies over the view
    bool opens;
};

class EyeDropMenuOpen : public ::testing::TestWithParam<EyeMenuCase> {};

TEST_P(EyeDropMenuOpen, OpensWhereItShould)
{
    const EyeMenuCase& c = GetParam();
    EyeDropFixture f;
    QCursor::setPos(f.view()->mapToGlobal(c.pointerOver ? QPoint(10, 10) : QPoint(-40, -40)));
    bool opened = false;
    if (c.key)
        QTest::keyClick(f.view(), Qt::Key(c.keyCode), c.modifiers);
    else
        QTest::mouseClick(f.view(), Qt::RightButton, c.modifiers, QPoint(10, 10));
    QTimer::singleShot(50, [&] {
        opened = f.tool.ParamMenu().isVisible();
        f.tool.ParamMenu().close();
    });
    CorvantaTest::settle(150);
    EXPECT_EQ(opened, c.opens);
    EXPECT_TRUE(f.reported.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EyeDropMenuOpen,
    ::testing::Values(EyeMenuCase{"RightClick", false, 0, Qt::NoModifier, true, true},
                      EyeMenuCase{"RightClickWithShift", false, 0, Qt::ShiftModifier, true, false},
                      EyeMenuCase{"MenuKey", true, Qt::Key_Menu, Qt::NoModifier, true, true},
                      EyeMenuCase{"ShiftF10", true, Qt::Key_F10, Qt::ShiftModifier, true, true},
                      EyeMenuCase{"F10Alone", true, Qt::Key_F10, Qt::NoModifier, true, false},
                      EyeMenuCase{"MenuKeyAway", true, Qt::Key_Menu, Qt::NoModifier, false, false}),
    [](const ::testing::TestParamInfo<EyeMenuCase>& i) { return std::string(i.param.name); });

TEST(EyeDropMenu, EnglishTextsComeFromTheCatalogue)
{
    Q_INIT_RESOURCE(translations);
    QTranslator en;
    ASSERT_TRUE(en.load(QStringLiteral(":/translate/Translations/corvanta_en.qm")));
    QCoreApplication::installTranslator(&en);
    EyeDropFixture f;
    QStringList texts;
    for (QAction* a : f.tool.ParamMenu().actions())
        if (!a->isSeparator())
            texts << a->text();
    const QString size = QCoreApplication::translate("Brushes", "Brush size, px");
    const QString hint = QCoreApplication::translate("Brushes", "BRUSH_SIZE_PARAM_HINT");
    QCoreApplication::removeTranslator(&en);
    EXPECT_EQ(texts.last(), QStringLiteral("Show Color Ring"));
    EXPECT_EQ(texts.first(), QStringLiteral("Point Sample"));
    EXPECT_EQ(size, QStringLiteral("Size, px"));
    // A rich-text hint: the bold title in #18115A, two line breaks, a sentence.
    EXPECT_TRUE(hint.startsWith(QStringLiteral("<b><font color=\"#18115A\">Size"))) << hint.toStdString();
    EXPECT_TRUE(hint.endsWith(QStringLiteral("</font></b><br><br>The maximum width of a line drawn with the brush.")))
        << hint.toStdString();
}

// ---- the ring's colours

// The ring's cross: four ticks, each on an axis, from outside the circle
// (radius 5.5 x 0.96) to 8.5, one on each side of the centre.
TEST(EyeDropRing, TheCrossTicksLieOnTheAxes)
{
    EyeDropFixture f;
    f.tool.MakeCursor(EyeDropTool::IPt(10, 10));
    const auto* ticks = dynamic_cast<const GPU::cShapeLines*>(
        f.tool.RingDecoration().FindShape(GPU::cDecoShape::KindLines, 5));
    ASSERT_NE(ticks, nullptr);
    const auto& p = ticks->Points();
    ASSERT_EQ(p.size(), 8u);
    int sides[4] = {0, 0, 0, 0}; // left, right, down, up
    for (size_t i = 0; i < 8; i += 2) {
        SCOPED_TRACE(i);
        const bool horizontal = p[i].y == 0;
        EXPECT_EQ(horizontal ? p[i + 1].y : p[i + 1].x, 0.0);
        EXPECT_EQ(horizontal ? p[i].y : p[i].x, 0.0);
        const double a = horizontal ? p[i].x : p[i].y, b = horizontal ? p[i + 1].x : p[i + 1].y;
        EXPECT_EQ(std::min(std::fabs(a), std::fabs(b)), 5.5);
        EXPECT_EQ(std::max(std::fabs(a), std::fabs(b)), 8.5);
        EXPECT_GT(a * b, 0.0);
        ++sides[(horizontal ? 0 : 2) + (a > 0 ? 1 : 0)];
    }
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(sides[k], 1) << k;
}

TEST(EyeDropRing, CornerPixelClipsTheSquaresAndSkipsNeighbours)
{
    EyeDropFixture f;
    f.tool.MakeCursor(EyeDropTool::IPt(0, 0));
    // The 3 x 3 square covers the 2 x 2 pixels in the image.
    double s[3] = {0, 0, 0};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            for (int c = 0; c < 3; ++c)
                s[c] += patternPixel(x, y)[size_t(c)];
    expectColour(ringColour(f.tool.BoxColor(0)), int(std::lround(s[0] / 4)), int(std::lround(s[1] / 4)),
                 int(std::lround(s[2] / 4)), 255, 1);
    // Only the neighbours right (1, 0) and below (0, 1) lie in the image.
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        if (k == 2 || k == 3) {
            const Pixel p = k == 2 ? patternPixel(1, 0) : patternPixel(0, 1);
            expectColour(ringColour(f.tool.NeighbourColor(k)), p[0], p[1], p[2]);
        } else {
            EXPECT_TRUE(isTransparent(f.tool.NeighbourColor(k)));
        }
    }
    const Pixel p = patternPixel(0, 0);
    expectColour(ringColour(f.tool.CurrentColor()), p[0], p[1], p[2]);
}

TEST(EyeDropRing, SquaresAndNeighboursAroundAPoint)
{
    EyeDropFixture f(128, 128);
    f.tool.MakeCursor(EyeDropTool::IPt(60, 60));
    const int halves[6] = {1, 2, 5, 15, 25, 50};
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        const int h = halves[k];
        const auto mean = weightedMean(f, IRect(60 - h, 60 - h, 61 + h, 61 + h) & IRect(0, 0, 128, 128));
        expectColour(ringColour(f.tool.BoxColor(k)), int(std::lround(mean[0])), int(std::lround(mean[1])),
                     int(std::lround(mean[2])), 255, 1);
    }
    const int offsets[6][2] = {{0, -1}, {1, -1}, {1, 0}, {0, 1}, {-1, 1}, {-1, 0}};
    for (int k = 0; k < 6; ++k) {
        const Pixel p = patternPixel(60 + offsets[k][0], 60 + offsets[k][1]);
        expectColour(ringColour(f.tool.NeighbourColor(k)), p[0], p[1], p[2]);
    }
}

// 16-bit and float images give the colours of the same picture in 8 bits.
class EyeDropTypes : public ::testing::TestWithParam<ChannelType> {};

TEST_P(EyeDropTypes, SampleTypesGiveTheSameColours)
{
    EyeDropFixture ref;
    EyeDropFixture f(64, 48, CMM::cProfile::ptr_t(), GetParam());
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x)
            ref.at(x, y)[3] = f.at(x, y)[3] = uint8_t((x + y) % 5 == 0 ? 0 : 255);
    ref.store();
    f.store();
    for (EyeDropFixture* g : {&ref, &f}) {
        g->choose("s5");
        g->click(21, 17);
        g->tool.MakeCursor(EyeDropTool::IPt(30, 20));
    }
    ASSERT_EQ(f.reported.size(), 1u);
    ASSERT_EQ(ref.reported.size(), 1u);
    const QColor a = f.reported[0], b = ref.reported[0];
    expectColour(a, b.red(), b.green(), b.blue(), b.alpha(), 1);
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        const QColor rb = ringColour(ref.tool.BoxColor(k)), rn = ringColour(ref.tool.NeighbourColor(k));
        expectColour(ringColour(f.tool.BoxColor(k)), rb.red(), rb.green(), rb.blue(), rb.alpha(), 1);
        expectColour(ringColour(f.tool.NeighbourColor(k)), rn.red(), rn.green(), rn.blue(), rn.alpha(), 1);
    }
    // The neighbour (0, -1) at (30, 19) is opaque, (1, -1) at (31, 19) not.
    EXPECT_EQ(ringColour(f.tool.NeighbourColor(0)).alpha(), 255);
    EXPECT_EQ(ringColour(f.tool.NeighbourColor(1)).alpha(), 0); // (31, 19) is
}

INSTANTIATE_TEST_SUITE_P(Types, EyeDropTypes, ::testing::Values(ChannelType_u16, ChannelType_float));

TEST(EyeDropColour, GreyImageReportsItsGrey)
{
    DataPyramid grey(ChannelSet::standardChannels(csGray, false), ChannelType_u8, ISize(16, 16),
                     CMM::cProfile::ptr_t());
    std::vector<uint8_t> values(256);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = uint8_t(i);
    PixelFormat f;
    f.addChannel(chGray, ChannelType_u8);
    f.buildTables();
    setData(grey, IRect(0, 0, 16, 16), values.data(), 16, f);
    grey.NotifyChanges();
    TestWindow window(ISize(16, 16), ISize(16, 16));
    EyeDropTool tool;
    tool.pyramid = &grey;
    window.currentTool = &tool;
    tool.OnConnectImageWindow(&window);
    std::vector<QColor> got;
    QObject::connect(&tool, &EyeDropTool::colorSelected, [&got](QColor c) { got.push_back(c); });
    QTest::mouseClick(window.master->widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 7));
    tool.OnDisconnectImageWindow();
    ASSERT_EQ(got.size(), 1u);
    // The pixel (5, 7) holds 7 x 16 + 5; an image without alpha counts as opaque.
    expectColour(got[0], 117, 117, 117, 255, 1);
}

TEST(EyeDropRing, FarOutsideEveryColourIsTransparentButThePicked)
{
    EyeDropFixture f;
    f.click(5, 6); // picked: the pixel (5, 6)
    f.tool.MakeCursor(EyeDropTool::IPt(-60, 20));
    EXPECT_TRUE(isTransparent(f.tool.CurrentColor()));
    for (int k = 0; k < 6; ++k) {
        EXPECT_TRUE(isTransparent(f.tool.BoxColor(k)));
        EXPECT_TRUE(isTransparent(f.tool.NeighbourColor(k)));
    }
    f.tool.DrawCursor();
    const QImage ring = ringImage(f.tool);
    ASSERT_FALSE(ring.isNull());
    const QColor grey(136, 136, 136);
    const Pixel picked = patternPixel(5, 6);
    expectColour(ringPixel(ring, -30, 30), picked[0], picked[1], picked[2]); // inner upper left
    EXPECT_EQ(ringPixel(ring, 30, 30), grey);                               // inner upper right
    EXPECT_EQ(ringPixel(ring, 30, -30), grey);                              // a neighbour
    EXPECT_EQ(ringPixel(ring, 38, -38), grey);                              // a square
    expectColour(ringPixel(ring, 0, 53), 136, 136, 136, 255, 1);             // the shade of grey at l
}

TEST(EyeDropRing, TransparentAreaShowsGrey)
{
    EyeDropFixture f;
    f.click(5, 6);
    for (Pixel& p : f.pixels)
        p[3] = 0;
    f.store();
    f.tool.MakeCursor(EyeDropTool::IPt(30, 30));
    f.tool.DrawCursor();
    const QImage ring = ringImage(f.tool);
    const QColor grey(136, 136, 136);
    EXPECT_EQ(ringPixel(ring, 30, 30), grey);
    EXPECT_EQ(ringPixel(ring, 40, -10), grey);
    EXPECT_EQ(ringPixel(ring, 10, -52), grey);
    const Pixel picked = patternPixel(5, 6);
    expectColour(ringPixel(ring, -30, 30), picked[0], picked[1], picked[2]);
}

TEST(EyeDropRing, WhiteShadesRunFromWhiteToSeventyPercent)
{
    EyeDropFixture f;
    for (Pixel& p : f.pixels)
        p = Pixel{255, 255, 255, 255};
    f.store();
    f.tool.MakeCursor(EyeDropTool::IPt(30, 30));
    f.tool.DrawCursor();
    const QImage ring = ringImage(f.tool);
    expectColour(ringPixel(ring, 53, 0), 255, 255, 255);               // a = 0: l capped at 1
    expectColour(ringPixel(ring, -53, 0), 179, 179, 179, 255, 1);      // a = pi: l = 0.7
    expectColour(ringPixel(ring, 0, 53), 217, 217, 217, 255, 1);       // a = pi/2: l = 0.85
}

// Which pixels of the picture belong to which part: the borders by squared
// distance and the empty lower-left quarter.
TEST(EyeDropRing, PictureBorders)
{
    EyeDropFixture f;
    f.tool.MakeCursor(EyeDropTool::IPt(30, 30));
    f.tool.DrawCursor();
    const QImage ring = ringImage(f.tool);
    ASSERT_EQ(ring.size(), QSize(125, 125));
    EXPECT_EQ(ringPixel(ring, 34, 0).alpha(), 0);   // 1156
    EXPECT_EQ(ringPixel(ring, 34, 1).alpha(), 255); // 1157
    EXPECT_EQ(ringPixel(ring, 60, 0).alpha(), 0);   // 3600
    EXPECT_EQ(ringPixel(ring, 58, 15).alpha(), 255); // 3589
    EXPECT_EQ(ringPixel(ring, -30, -30).alpha(), 0); // lower-left quarter
    EXPECT_EQ(ringPixel(ring, 0, -40).alpha(), 0);   // a = -pi/2 is outside
    EXPECT_EQ(ringPixel(ring, 1, -40).alpha(), 255);
    // 2304 is the inner ring (the current colour), 2305 the outer (a shade).
    const Pixel cur = patternPixel(30, 30);
    expectColour(ringPixel(ring, 48, 0), cur[0], cur[1], cur[2]);
    EXPECT_NE(ringPixel(ring, 48, 1), ringPixel(ring, 48, 0));
}

// Picking from the frozen ring: the sector under the pointer by squared
// distance and angle (view y downwards).
struct EyePickCase {
    const char* name;
    int dx, dy;
    const char* expect; // "none", "picked", "frozen", "n<k>", "b<k>", "shade"
};

class EyeDropRingPick : public ::testing::TestWithParam<EyePickCase> {};

TEST_P(EyeDropRingPick, SectorUnderThePointer)
{
    const EyePickCase& c = GetParam();
    EyeDropFixture f(128, 128);
    f.click(3, 4); // picked: the pixel (3, 4)
    f.tool.MakeCursor(EyeDropTool::IPt(60, 60));
    bool handled = false;
    f.tool.OnKeyPress(Qt::Key_Control, Qt::ControlModifier, false, handled, 0);
    ASSERT_TRUE(f.tool.RingPick());
    const ColorExchange frozen = f.tool.FrozenColor();
    f.tool.SetCursorPos(EyeDropTool::IPt(64, 64));
    f.tool.SelectColorByPos(EyeDropTool::IPt(64 + c.dx, 64 + c.dy));
    const ColorExchange& got = f.tool.CurrentColor();
    const std::string e = c.expect;
    if (e == "none") {
        EXPECT_TRUE(isTransparent(got));
    } else if (e == "picked") {
        EXPECT_TRUE(got.IsEqual(f.tool.PickedColor(), false));
    } else if (e == "frozen") {
        EXPECT_TRUE(got.IsEqual(frozen, false));
    } else if (e[0] == 'n') {
        EXPECT_TRUE(got.IsEqual(f.tool.NeighbourColor(e[1] - '0'), false));
    } else if (e[0] == 'b') {
        EXPECT_TRUE(got.IsEqual(f.tool.BoxColor(e[1] - '0'), false));
    } else {
        qreal h, s, l;
        ringColour(frozen).getHslF(&h, &s, &l);
        const double t = std::atan2(double(-c.dy), double(c.dx)) / 3.14159265358979323846;
        const double L = std::min(1.0, l + 0.3) * (1 - t) + std::max(0.0, l - 0.3) * t;
        const QColor want = QColor::fromHslF(h, s, L, 1.0);
        expectColour(ringColour(got), want.red(), want.green(), want.blue(), 255, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EyeDropRingPick,
    ::testing::Values(EyePickCase{"Inside1156", 34, 0, "none"}, EyePickCase{"Inner1157", 34, -1, "frozen"},
                      EyePickCase{"Inner2304Up", 0, -48, "picked"}, EyePickCase{"Inner2304Left", -48, 0, "picked"},
                      EyePickCase{"InnerRight", 40, -20, "frozen"}, EyePickCase{"Neighbour1", 40, 20, "n1"},
                      EyePickCase{"Neighbour5", 2, 40, "n5"}, EyePickCase{"Outer2305Box0", 48, 1, "b0"},
                      EyePickCase{"Box5", 1, 48, "b5"}, EyePickCase{"Box2", 40, 30, "b2"},
                      EyePickCase{"Shade3589", 58, -15, "shade"}, EyePickCase{"ShadeTop", 0, -59, "shade"},
                      EyePickCase{"ShadeLeft", -55, -5, "shade"}, EyePickCase{"Outside3600", 0, -60, "none"},
                      EyePickCase{"LowerLeft", -40, 20, "none"}, EyePickCase{"StraightDown", 0, 40, "none"}),
    [](const ::testing::TestParamInfo<EyePickCase>& i) { return std::string(i.param.name); });

// Control freezes the ring: moves leave it, a click on a sector reports its
// colour, a click on the empty quarter reports nothing; releasing Control
// lets it follow the pointer again.
TEST(EyeDropRing, ControlFreezesTheRingAndAClickPicks)
{
    EyeDropFixture f(128, 128);
    f.moveView(QPoint(64, 64));
    QTest::keyPress(f.view(), Qt::Key_Control);
    ASSERT_TRUE(f.tool.RingPick());
    EXPECT_NE(f.view()->cursor().shape(), Qt::BlankCursor);
    f.moveView(QPoint(90, 40));
    EXPECT_EQ(f.tool.RingDecoration().Transform().m[6], 64.0);
    EXPECT_EQ(f.tool.RingDecoration().Transform().m[7], 64.0);
    // The inner upper-right sector: the colour under the pointer when
    // Control went down.
    const Pixel under = patternPixel(64, 64);
    QTest::mouseClick(f.view(), Qt::LeftButton, Qt::ControlModifier, QPoint(64 + 30, 64 - 30));
    ASSERT_EQ(f.reported.size(), 1u);
    expectColour(f.reported[0], under[0], under[1], under[2]);
    expectColour(ringColour(f.tool.PickedColor()), under[0], under[1], under[2]);
    QTest::mouseClick(f.view(), Qt::LeftButton, Qt::ControlModifier, QPoint(64 - 30, 64 + 30));
    EXPECT_EQ(f.reported.size(), 1u);
    QTest::keyRelease(f.view(), Qt::Key_Control);
    EXPECT_FALSE(f.tool.RingPick());
}

TEST(EyeDropRing, CursorFollowsTheRingSetting)
{
    EyeDropFixture f;
    f.tool.OnEnterEvent(EyeDropTool::IPt(10, 10));
    EXPECT_TRUE(f.tool.RingDecoration().IsVisible());
    EXPECT_EQ(f.view()->cursor().shape(), Qt::BlankCursor);
    f.choose("sRi");
    f.tool.UpdateCursor(CursorShow);
    EXPECT_FALSE(f.tool.RingDecoration().IsVisible());
    EXPECT_EQ(f.view()->cursor().shape(), Qt::BitmapCursor); // the eyedropper's picture
    f.tool.OnLeaveEvent(EyeDropTool::IPt(0, 0));
    EXPECT_EQ(f.view()->cursor().shape(), Qt::ArrowCursor);
}

TEST(EyeDropRing, DecorationShapes)
{
    EyeDropTool tool;
    const GPU::Decoration& d = tool.RingDecoration();
    EXPECT_EQ(d.Priority(), GPU::Decoration::PriorityCursor);
    EXPECT_EQ(d.DrawEffect(1), DrawEffectOverlay);
    EXPECT_EQ(d.DrawEffect(2), DrawEffectOverlay);
    EXPECT_EQ(d.DrawEffect(3), DrawEffectContrast);
    EXPECT_EQ(d.DrawEffect(4), DrawEffectContrast);
    EXPECT_EQ(d.DrawEffect(5), DrawEffectContrast);
    EXPECT_FALSE(d.IsVisible());
    const DataPyramid* frame = d.internalGetPyramid(2);
    ASSERT_NE(frame, nullptr);
    ASSERT_FALSE(frame->levels.empty());
    EXPECT_EQ(frame->levels[0].width(), 125);
    EXPECT_EQ(frame->levels[0].height(), 125);
}

// The ring picture against its golden. When CORVANTA_PAINTING_SHOTS names a
// folder, the picture drawn now is written to its eyedrop/, with the frame
// laid over it, to be looked at (nothing is written otherwise); a
// deliberate change of the ring is committed by copying ring.png from there
// to painting/tests/data/eyedrop-ring.png.
TEST(EyeDropRing, PictureMatchesTheGolden)
{
    EyeDropFixture f;
    f.choose("s3");
    f.click(10, 12);                          // picked
    f.tool.MakeCursor(EyeDropTool::IPt(40, 20)); // current, squares, neighbours
    f.tool.DrawCursor();
    const QImage ring = ringImage(f.tool);
    ASSERT_FALSE(ring.isNull());

    const QString shots = qEnvironmentVariable("CORVANTA_PAINTING_SHOTS");
    const QString dir = shots.isEmpty() ? QString() : QDir(shots).filePath(QStringLiteral("eyedrop"));
    const std::string where = dir.isEmpty() ? std::string("not kept: set CORVANTA_PAINTING_SHOTS to a folder to keep it")
                                            : "in " + dir.toStdString();
    if (!dir.isEmpty()) {
        ASSERT_TRUE(QDir().mkpath(dir)) << dir.toStdString();
        ring.save(dir + QStringLiteral("/ring.png"));
        QImage look = ring.convertToFormat(QImage::Format_ARGB32);
        const QImage frame =
            QImage(QStringLiteral(":/cursors/EyeDrop_frame.png")).convertToFormat(QImage::Format_ARGB32);
        QImage shown(125, 125, QImage::Format_ARGB32);
        shown.fill(Qt::white);
        QPainter p(&shown);
        p.drawImage(0, 0, look);
        p.drawImage(0, 0, frame);
        p.end();
        shown.scaled(375, 375).save(dir + QStringLiteral("/ring-with-frame.png"));
    }

    const QImage golden = QImage(QStringLiteral(CORVANTA_TEST_DATA "/eyedrop-ring.png")).convertToFormat(
        QImage::Format_RGBA8888);
    ASSERT_FALSE(golden.isNull()) << "no golden; the picture drawn now is " << where;
    ASSERT_EQ(golden.size(), ring.size());
    int differing = 0;
    for (int y = 0; y < 125; ++y)
        for (int x = 0; x < 125; ++x)
            if (golden.pixel(x, y) != ring.pixel(x, y))
                ++differing;
    EXPECT_EQ(differing, 0) << "the picture drawn now is " << where;
}
