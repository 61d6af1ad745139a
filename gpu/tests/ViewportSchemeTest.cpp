// Viewport appearance schemes and the title: defaults, change signals and
// repaints, pattern rebuild marks, the title image with its shadow, its
// connection, opacity and placement.
#include "gpu/ViewportScheme.h"
#include "gpu/ViewportHooks.h"

#include "datastorage/DataPyramid.h"
#include "datastorage/PixelExchange.h"

#include <QFontMetrics>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Nuvel {
namespace GPU {

using namespace Nuvel::DataView;

namespace {

// Fonts need a QGuiApplication; the offscreen platform serves without a
// display. Made once for the whole program.
void ensureGuiApplication()
{
    if (QCoreApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "gpu_tests";
    static char* argv[] = { name, nullptr };
    new QGuiApplication(argc, argv);
}

class RecordingHost : public ViewportSchemeHost {
public:
    bool IsWidgetVisible() const override { return visible; }
    void SetFullRepaint() override { ++fullRepaints; }
    void Repaint(int ms) override { repaints.push_back(ms); }
    QSize DrawableSize() const override { return size; }
    bool IsConnected(const Decoration* d) const override { return connected.size() && connected.back() == d; }
    void ConnectOverlay(Decoration* d) override
    {
        connected.push_back(d);
        d->SetConnected(true);
    }
    bool visible = true;
    int fullRepaints = 0;
    std::vector<int> repaints;
    QSize size { 600, 400 };
    std::vector<Decoration*> connected;
};

TEST(ViewportSchemes, Defaults)
{
    ViewportSchemes s;
    EXPECT_EQ(s.BgrColor(), QColor(136, 136, 136, 255));
    SpecialScheme t, p, a;
    s.GetSchemeTransparent(t);
    s.GetSchemeProtect(p);
    s.GetSchemeAnts(a);
    EXPECT_EQ(t, SpecialScheme(QColor(214, 214, 214), QColor(255, 255, 255), 8));
    EXPECT_EQ(p, SpecialScheme(QColor(240, 240, 200), QColor(15, 15, 15), 4));
    EXPECT_EQ(a, SpecialScheme(QColor(255, 255, 255), QColor(0, 0, 0), 4));
    EXPECT_EQ(s.SchemeMaskColor(), QColor(255, 0, 0, 128));
    TitleScheme title;
    s.GetTitleScheme(title);
    EXPECT_EQ(title.alignment, 0x24);
    EXPECT_EQ(title.xOffset, 10);
    EXPECT_EQ(title.yOffset, 2);
    EXPECT_EQ(title.colour, QColor(255, 255, 255, 160));
    EXPECT_EQ(title.font.family(), QStringLiteral("Verdana"));
    EXPECT_TRUE(title.font.bold());
    EXPECT_EQ(title.font.pixelSize(), 30);
    EXPECT_TRUE(title.font.styleStrategy() & QFont::PreferAntialias);
    EXPECT_TRUE(title.font.styleStrategy() & QFont::PreferQuality);
    // The title decoration: overlay, opacity 1, hidden, title priority, one
    // empty image shape 1, not connected.
    const Decoration* d = s.TitleDecoration();
    EXPECT_EQ(d->CurrentDrawEffect(), DrawEffectOverlay);
    EXPECT_FLOAT_EQ(d->CurrentOpacity(), 1.f);
    EXPECT_FALSE(d->IsVisible());
    EXPECT_EQ(d->Priority(), Decoration::PriorityTitle);
    ASSERT_EQ(d->Shapes().size(), 1u);
    EXPECT_TRUE(d->internalGetPyramid(1));
    EXPECT_FALSE(d->Flags() & Decoration::FlagConnected);
    // Each pattern is still to be built, each plain colour is none; so are
    // the codes beside the table's ends.
    const struct {
        int code;
        bool unbuilt;
    } patterns[] = {{-1, false}, {ViewportSchemes::CodeBackground, false}, {ViewportSchemes::CodeTransparent, true},
                    {ViewportSchemes::CodeProtect, true}, {ViewportSchemes::CodeMaskColor, false},
                    {ViewportSchemes::CodeAnts, true}, {5, false}, {32, false}};
    for (const auto& c : patterns)
        EXPECT_EQ(s.IsPatternUnbuilt(c.code), c.unbuilt) << c.code;
}

// The skin's colour of the palette element "ViewportTilteScheme" (verbatim)
// colours the default title.
TEST(ViewportSchemes, TitleColourFromTheSkin)
{
    const ViewportHooks saved = viewportHooks();
    ViewportHooks h = saved;
    static std::string asked;
    h.skinColor = [](const char* name, const QColor& fallback) {
        asked = name;
        EXPECT_EQ(fallback, QColor(255, 255, 255, 160));
        return QColor(10, 20, 30, 200);
    };
    setViewportHooks(h);
    const TitleScheme t = ViewportSchemes::DefaultTitleScheme();
    setViewportHooks(saved);
    EXPECT_EQ(asked, "ViewportTilteScheme");
    EXPECT_EQ(t.colour, QColor(10, 20, 30, 200));
}

struct SetterCase {
    const char* name;
    int code;
    bool pattern;
    void (*change)(ViewportSchemes&);
    void (*same)(ViewportSchemes&);
};

// A changed value emits its code and, while the widget is shown, asks for
// a full repaint in 1 ms; the same value emits nothing; a pattern is marked
// for rebuilding.
TEST(ViewportSchemes, SettersEmitTheirCodeOnChangeOnly)
{
    const SetterCase cases[] = {
        { "background", 0, false, [](ViewportSchemes& s) { s.SetBgrColor(QColor(1, 2, 3)); },
            [](ViewportSchemes& s) { s.SetBgrColor(QColor(136, 136, 136)); } },
        { "transparent", 1, true,
            [](ViewportSchemes& s) { s.SetSchemeTransparent(SpecialScheme(QColor(214, 214, 214), Qt::white, 16)); },
            [](ViewportSchemes& s) {
                s.SetSchemeTransparent(SpecialScheme(QColor(214, 214, 214), QColor(255, 255, 255), 8));
            } },
        { "protect", 2, true,
            [](ViewportSchemes& s) { s.SetSchemeProtect(SpecialScheme(QColor(240, 240, 201), QColor(15, 15, 15), 4)); },
            [](ViewportSchemes& s) { s.SetSchemeProtect(SpecialScheme(QColor(240, 240, 200), QColor(15, 15, 15), 4)); } },
        { "mask", 3, false, [](ViewportSchemes& s) { s.SetSchemeMaskColor(QColor(255, 0, 0, 129)); },
            [](ViewportSchemes& s) { s.SetSchemeMaskColor(QColor(255, 0, 0, 128)); } },
        { "ants", 4, true, [](ViewportSchemes& s) { s.SetSchemeAnts(SpecialScheme(Qt::white, Qt::blue, 4)); },
            [](ViewportSchemes& s) { s.SetSchemeAnts(SpecialScheme(Qt::white, Qt::black, 4)); } },
    };
    for (const SetterCase& c : cases) {
        for (bool shown : { true, false }) {
            RecordingHost host;
            host.visible = shown;
            ViewportSchemes s(&host);
            for (int code : { 1, 2, 4 })
                s.MarkPatternBuilt(code);
            std::vector<int> spy;
            QObject::connect(&s, &ViewportSchemes::EffectSchemeChanged, [&](int code) { spy.push_back(code); });
            c.same(s);
            EXPECT_EQ(spy.size(), 0u) << c.name;
            EXPECT_TRUE(host.repaints.empty()) << c.name;
            c.change(s);
            ASSERT_EQ(spy.size(), 1u) << c.name;
            EXPECT_EQ(spy[0], c.code) << c.name;
            EXPECT_EQ(host.repaints, shown ? std::vector<int>{ 1 } : std::vector<int>{}) << c.name;
            EXPECT_EQ(host.fullRepaints, shown ? 1 : 0) << c.name;
            for (int code : { 1, 2, 4 })
                EXPECT_EQ(s.IsPatternUnbuilt(code), c.pattern && code == c.code) << c.name << " " << code;
            c.change(s);
            EXPECT_EQ(spy.size(), 1u) << c.name;
        }
    }
}

class TitleTest : public ::testing::Test {
protected:
    void SetUp() override { ensureGuiApplication(); }
    // Title image pixels as QRgb words, from the decoration's image shape.
    std::vector<uint32_t> titlePixels(const ViewportSchemes& s, int& w, int& h)
    {
        const DataStorage::DataPyramid* p = s.TitleDecoration()->internalGetPyramid(1);
        w = p->levels.empty() ? 0 : p->levels[0].width();
        h = p->levels.empty() ? 0 : p->levels[0].height();
        std::vector<uint32_t> px(size_t(w) * size_t(h));
        if (w > 0)
            DataStorage::getData(*p, Detail::RectT<int>(0, 0, w, h), px.data(), unsigned(w * 4),
                DataStorage::PixelFormat::qrgbaFormat());
        return px;
    }
    DPoint place(const ViewportSchemes& s) const
    {
        const DAffineTransform& t = s.TitleDecoration()->Transform();
        return DPoint(t.m[6], t.m[7]);
    }
};

// No title: hidden and unconnected; the first title connects the
// decoration as an overlay once and shows it, at the top, centred.
TEST_F(TitleTest, FirstTitleConnectsAndShows)
{
    RecordingHost host;
    ViewportSchemes s(&host);
    s.UpdateTitleDecoration();
    EXPECT_FALSE(s.TitleDecoration()->IsVisible());
    EXPECT_TRUE(host.connected.empty());
    s.SetTitle(QStringLiteral("After"));
    ASSERT_EQ(host.connected.size(), 1u);
    EXPECT_EQ(host.connected[0], s.TitleDecoration());
    EXPECT_TRUE(s.TitleDecoration()->IsVisible());
    s.SetTitle(QStringLiteral("Before"));
    EXPECT_EQ(host.connected.size(), 1u);

    TitleScheme scheme;
    s.GetTitleScheme(scheme);
    const QSize text = QFontMetrics(scheme.font).size(0, QStringLiteral("Before"));
    int w = 0, h = 0;
    titlePixels(s, w, h);
    EXPECT_EQ(w, text.width() + 4);
    EXPECT_EQ(h, text.height() + 4);
    EXPECT_EQ(place(s), DPoint(600 / 2 - w / 2, 2));
    // The title colour's alpha is the opacity of the whole title.
    EXPECT_FLOAT_EQ(s.TitleDecoration()->Opacity(1), 160.f / 255.f);
    // An empty text hides it.
    s.SetTitle(QString());
    EXPECT_FALSE(s.TitleDecoration()->IsVisible());
}

// The text is drawn opaque in the title colour over a black shadow that
// reaches beyond the glyphs.
TEST_F(TitleTest, TextOverBlackShadow)
{
    ViewportSchemes s;
    TitleScheme scheme;
    s.GetTitleScheme(scheme);
    scheme.colour = QColor(250, 200, 40, 255);
    s.SetTitleScheme(scheme);
    s.SetTitle(QStringLiteral("I"));
    int w = 0, h = 0;
    const std::vector<uint32_t> px = titlePixels(s, w, h);
    ASSERT_GT(w, 4);
    int text = 0, shadowOnly = 0;
    for (uint32_t p : px) {
        if (qAlpha(p) == 255 && qRed(p) == 250 && qGreen(p) == 200 && qBlue(p) == 40)
            ++text;
        if (qAlpha(p) > 0 && qAlpha(p) < 255 && qRed(p) < 250 * qAlpha(p) / 255 + 2)
            ++shadowOnly;
    }
    EXPECT_GT(text, 20) << "opaque text pixels keep the title colour";
    EXPECT_GT(shadowOnly, 10) << "darkened, partly transparent shadow pixels";
    // The outer margin holds only shadow: colour darker than the text.
    for (int y = 0; y < h; ++y) {
        const uint32_t p = px[size_t(y) * size_t(w)];
        EXPECT_LE(qRed(p), 250) << y;
        if (qAlpha(p) > 0 && qAlpha(p) < 40) {
            EXPECT_LT(qRed(p), 250) << y;
        }
    }
}

struct ComposeCase {
    int a, s, c;          // text alpha, blurred alpha, text colour
    int alpha, colour;    // expected
};

// The 16-bit fixed-point composition against the plain formula.
TEST(TitleShadow, ComposeTable)
{
    const ComposeCase cases[] = {
        { 0, 100, 200, 100, 0 },
        { 255, 80, 200, 255, 200 },
        { 128, 128, 255, 192, 170 },
        { 200, 30, 90, 206, 87 },
        { 10, 0, 90, 10, 90 }, // s = 0: unchanged
    };
    for (const ComposeCase& c : cases) {
        QImage image(1, 1, QImage::Format_ARGB32);
        image.setPixel(0, 0, qRgba(c.c, c.c, c.c, c.a));
        const uint8_t s = uint8_t(c.s);
        ComposeTitleShadow(image, &s);
        const QRgb p = image.pixel(0, 0);
        EXPECT_EQ(qAlpha(p), c.alpha) << c.a << "," << c.s;
        EXPECT_EQ(qRed(p), c.colour) << c.a << "," << c.s;
        EXPECT_EQ(qBlue(p), c.colour);
        // The plain formula agrees within one level.
        const double a = c.a / 255.0, sh = c.s / 255.0, na = a + sh - a * sh;
        if (c.s) {
            EXPECT_NEAR(qAlpha(p), na * 255, 0.51);
            EXPECT_NEAR(qRed(p), a * c.c / na, 1.0);
        }
    }
}

struct AlignCase {
    int alignment, x, y; // expected with offsets (10, 2), bounds w x h, view 600 x 400
};

// Placement by alignment: edges take the offsets, centres use integer
// halves. Changing only the alignment moves the title without rebuilding
// its image.
TEST_F(TitleTest, AlignmentTableWithoutRebuild)
{
    RecordingHost host;
    ViewportSchemes s(&host);
    s.SetTitle(QStringLiteral("Before"));
    int w = 0, h = 0;
    titlePixels(s, w, h);
    const DataStorage::DataPyramid* image = s.TitleDecoration()->internalGetPyramid(1);
    const DataStorage::DataPyramid copy(*image);
    const AlignCase cases[] = {
        { 0x21, 10, 2 },
        { 0x22, 600 - 10 - w, 2 },
        { 0x24, 300 - w / 2, 2 },
        { 0x41, 10, 400 - 2 - h },
        { 0x42, 600 - 10 - w, 400 - 2 - h },
        { 0x84, 300 - w / 2, 200 - h / 2 },
        { 0x01, 10, 200 - h / 2 },
    };
    for (const AlignCase& c : cases) {
        TitleScheme t;
        s.GetTitleScheme(t);
        t.alignment = c.alignment;
        s.SetTitleScheme(t);
        EXPECT_EQ(place(s), DPoint(c.x, c.y)) << std::hex << c.alignment;
        EXPECT_TRUE(s.TitleDecoration()->internalGetPyramid(1)->fastIsClone(copy, true)) << "not rebuilt";
    }
    // Another offset rebuilds the image and moves the title.
    TitleScheme t;
    s.GetTitleScheme(t);
    t.alignment = 0x21;
    t.xOffset = 30;
    s.SetTitleScheme(t);
    EXPECT_EQ(place(s), DPoint(30, 2));
    EXPECT_FALSE(s.TitleDecoration()->internalGetPyramid(1)->fastIsClone(copy, true));
    // A scheme set before any title changes nothing visible.
    ViewportSchemes fresh(&host);
    fresh.SetTitleScheme(t);
    EXPECT_FALSE(fresh.TitleDecoration()->IsVisible());
}

} // namespace

} // namespace GPU
} // namespace Nuvel
