// The skin's drawing: controls show their skin images where they belong,
// nothing is left to the Windows style underneath, the gallery of every
// control matches its goldens, and the painting routines keep their
// contracts (cache keys, colour blends, guarded divisions).
#include "Gallery.h"

#include "style/NuvelOldStyle.h"
#include "style/NuvelStyle.h"
#include "style/StyleManager.h"
#include "style/StylePainting.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPixmapCache>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTimerEvent>
#include <QToolBar>
#include <QWidget>
#include <QToolButton>
#include <QTabWidget>
#include <QTabBar>

#include <functional>
#include <limits>
#include <memory>
#include <string>

using namespace Nuvel::Style;

namespace {

QImage skinImage(QString const& root, char const* name)
{
    return QImage(root + QLatin1String(name)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Paints with `paint` into a transparent image of `size`.
QImage paintWith(QSize size, std::function<void(QPainter*)> const& paint)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    paint(&p);
    p.end();
    return image;
}

// True when every opaque pixel of `part` appears unchanged in `image` at
// `at` (translucent edges blend with what lies beneath).
bool contains(QImage const& image, QImage const& part, QPoint at)
{
    if (part.isNull())
        return false;
    int opaque = 0;
    for (int y = 0; y < part.height(); ++y)
        for (int x = 0; x < part.width(); ++x) {
            if (qAlpha(part.pixel(x, y)) != 255)
                continue;
            ++opaque;
            if (image.pixel(at.x() + x, at.y() + y) != part.pixel(x, y))
                return false;
        }
    return opaque > 0;
}

class Drawing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QPixmapCache::clear();
        noPixmapCache = false;
        style.reset(new NuvelStyle);
    }
    std::unique_ptr<NuvelStyle> style;
};

TEST_F(Drawing, CheckAndRadioShowTheirStateImages)
{
    struct Row {
        QStyle::PrimitiveElement element;
        QStyle::State state;
        char const* image;
        int dy;
    } const rows[] = {
        {QStyle::PE_IndicatorCheckBox, QStyle::State_Enabled | QStyle::State_Off, "skin/checkbox-normal.png", 0},
        {QStyle::PE_IndicatorCheckBox, QStyle::State_Enabled | QStyle::State_On, "skin/checkbox-normal-checked.png", 0},
        {QStyle::PE_IndicatorCheckBox, QStyle::State_Enabled | QStyle::State_On | QStyle::State_NoChange,
         "skin/checkbox-normal-partial.png", 0},
        {QStyle::PE_IndicatorCheckBox, QStyle::State_Enabled | QStyle::State_MouseOver, "skin/checkbox-hover.png", 0},
        {QStyle::PE_IndicatorCheckBox, QStyle::State_Enabled | QStyle::State_MouseOver | QStyle::State_Sunken,
         "skin/checkbox-clicked.png", 0},
        {QStyle::PE_IndicatorCheckBox, QStyle::State_On, "skin/checkbox-disabled-checked.png", 0},
        {QStyle::PE_IndicatorItemViewItemCheck, QStyle::State_Enabled | QStyle::State_On,
         "skin/checkbox-normal-checked.png", 0},
        {QStyle::PE_IndicatorRadioButton, QStyle::State_Enabled, "skin/radiobutton-normal.png", 1},
        {QStyle::PE_IndicatorRadioButton, QStyle::State_Enabled | QStyle::State_On,
         "skin/radiobutton-normal-checked.png", 1},
        {QStyle::PE_IndicatorRadioButton, QStyle::State_None, "skin/radiobutton-disabled.png", 1},
    };
    for (Row const& row : rows) {
        QStyleOptionButton option;
        option.state = row.state;
        option.rect = QRect(3, 4, 13, 13);
        QImage const out = paintWith(QSize(24, 24), [&](QPainter* p) { style->drawPrimitive(row.element, &option, p); });
        EXPECT_TRUE(contains(out, skinImage(QStringLiteral(":/style/"), row.image), QPoint(3, 4 + row.dy))) << row.image;
    }
    // A radio button needs a button option.
    QStyleOption plain;
    plain.state = QStyle::State_Enabled;
    plain.rect = QRect(0, 0, 13, 13);
    QImage const none = paintWith(QSize(16, 16), [&](QPainter* p) {
        style->drawPrimitive(QStyle::PE_IndicatorRadioButton, &plain, p);
    });
    EXPECT_EQ(none, paintWith(QSize(16, 16), [](QPainter*) {}));
}

TEST_F(Drawing, ControlsShowTheirSkinImagesWhereTheyBelong)
{
    QString const root = QStringLiteral(":/style/");
    struct Row {
        char const* what;
        std::function<void(QPainter*, NuvelStyle*)> paint;
        char const* image;
        QPoint at;
    };
    QSize const tint = skinImage(root, "skin/palette-button-tint.png").size();
    std::vector<Row> const rows = {
        {"push button hovered, left cap",
         [&](QPainter* p, NuvelStyle* s) {
             QStyleOptionButton o;
             o.state = QStyle::State_Enabled | QStyle::State_MouseOver;
             o.rect = QRect(0, 0, 60, tint.height());
             s->drawPrimitive(QStyle::PE_PanelButtonCommand, &o, p);
         },
         "skin/palette-button-left-hover.png", QPoint(0, 0)},
        {"push button pressed, right cap",
         [&](QPainter* p, NuvelStyle* s) {
             QStyleOptionButton o;
             o.state = QStyle::State_Enabled | QStyle::State_Sunken;
             o.rect = QRect(0, 0, 60, tint.height());
             s->drawPrimitive(QStyle::PE_PanelButtonCommand, &o, p);
         },
         "skin/palette-button-right-clicked.png",
         QPoint(60 - skinImage(root, "skin/palette-button-right-clicked.png").width(), 0)},
        {"slider handle",
         [&](QPainter* p, NuvelStyle* s) {
             QStyleOptionSlider o;
             o.state = QStyle::State_Enabled;
             o.orientation = Qt::Horizontal;
             o.rect = QRect(0, 0, 100, s->pixelMetric(QStyle::PM_SliderThickness));
             o.maximum = 100;
             o.subControls = QStyle::SC_SliderHandle;
             s->drawComplexControl(QStyle::CC_Slider, &o, p);
         },
         "skin/palette-slider-button.png", QPoint(0, 0)},
        {"progress bar left cap",
         [&](QPainter* p, NuvelStyle* s) {
             QStyleOptionProgressBar o;
             o.rect = QRect(0, 0, 100, progressBarHeight + 4);
             s->drawControl(QStyle::CE_ProgressBarGroove, &o, p);
         },
         "skin/palette-progressbar-left.png", QPoint(2, 2)},
        {"spin box up button pressed",
         [&](QPainter* p, NuvelStyle* s) {
             QStyleOptionSpinBox o;
             o.state = QStyle::State_Enabled | QStyle::State_Sunken;
             o.rect = QRect(0, 0, 60, 24);
             o.subControls = QStyle::SC_SpinBoxUp;
             o.activeSubControls = QStyle::SC_SpinBoxUp;
             o.stepEnabled = QAbstractSpinBox::StepUpEnabled;
             s->drawComplexControl(QStyle::CC_SpinBox, &o, p);
         },
         "skin/palette-input-right-plus-clicked.png",
         QPoint(60 - skinImage(root, "skin/palette-input-right-plus.png").width(), 0)},
        {"combo box arrow hovered",
         [&](QPainter* p, NuvelStyle* s) {
             QStyleOptionComboBox o;
             o.state = QStyle::State_Enabled | QStyle::State_MouseOver;
             o.rect = QRect(0, 0, 80, skinImage(root, "skin/palette-dropbox-htint.png").height());
             o.subControls = QStyle::SC_All;
             s->drawComplexControl(QStyle::CC_ComboBox, &o, p);
         },
         "skin/palette-dropbox-right-hover.png",
         QPoint(80 - skinImage(root, "skin/palette-dropbox-right.png").width(), 0)},
        {"tool button of shape ToolButton, checked",
         [&](QPainter* p, NuvelStyle* s) {
             QPushButton w;
             w.setProperty(nuvelShapeProperty, QLatin1String(nuvelShapeToolBtn));
             QStyleOption o;
             o.state = QStyle::State_Enabled | QStyle::State_On;
             o.rect = QRect(0, 0, 32, 32);
             s->drawPrimitive(QStyle::PE_PanelButtonTool, &o, p, &w);
         },
         "skin/tool-button-checked.png", QPoint(0, 0)},
        {"size grip pressed under the mouse",
         [&](QPainter* p, NuvelStyle* s) {
             QStyleOption o;
             o.state = QStyle::State_Enabled | QStyle::State_Sunken | QStyle::State_MouseOver;
             o.rect = QRect(0, 5, 13, 11);
             s->drawControl(QStyle::CE_SizeGrip, &o, p);
         },
         "skin/statusbar-resizeico-clicked.png", QPoint(0, 0)},
        {"menu item highlighted, exclusive check",
         [&](QPainter* p, NuvelStyle* s) {
             QStyleOptionMenuItem o;
             o.state = QStyle::State_Enabled | QStyle::State_MouseOver;
             o.checkType = QStyleOptionMenuItem::Exclusive;
             o.checked = true;
             o.rect = QRect(0, 0, 13, 13);
             s->drawPrimitive(QStyle::PE_IndicatorMenuCheckMark, &o, p);
         },
         "skin/dropout-point-aktiv.png", QPoint(3, 3)},
    };
    for (Row const& row : rows) {
        QImage const out = paintWith(QSize(120, 40), [&](QPainter* p) { row.paint(p, style.get()); });
        EXPECT_TRUE(contains(out, skinImage(root, row.image), row.at)) << row.what;
    }
}

TEST_F(Drawing, ScrollBarPartsComeFromTheirSizeClass)
{
    // The mini bar shows the mini arrow image; without a widget the
    // full-size one. The sub-line button shows the arrow minus its cap.
    for (char const* shape : {"ScrollMini", "ScrollMidi", ""}) {
        QScrollBar bar;
        bar.setProperty(nuvelShapeProperty, QLatin1String(shape));
        QString const folder = QLatin1String(shape) == QLatin1String("ScrollMini")   ? QStringLiteral("skin/mini/")
                               : QLatin1String(shape) == QLatin1String("ScrollMidi") ? QStringLiteral("skin/midi/")
                                                                                     : QStringLiteral("skin/");
        QImage const arrow = skinImage(QStringLiteral(":/style/"), (folder + "scrollbars-h-left-hover.png").toLatin1());
        ASSERT_FALSE(arrow.isNull()) << shape;
        QStyleOptionSlider o;
        o.state = QStyle::State_Enabled | QStyle::State_MouseOver;
        o.orientation = Qt::Horizontal;
        o.rect = QRect(0, 0, arrow.width() - scrollBarCapWidth, arrow.height());
        QImage const out = paintWith(QSize(40, 20), [&](QPainter* p) {
            style->drawControl(QStyle::CE_ScrollBarSubLine, &o, p, &bar);
        });
        EXPECT_TRUE(contains(out, arrow.copy(0, 0, arrow.width() - scrollBarCapWidth, arrow.height()), QPoint(0, 0)))
            << shape;
    }
}

TEST_F(Drawing, NothingIsLeftToTheWindowsStyle)
{
    std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("Windows")));
    ASSERT_TRUE(windows);
    struct Row {
        char const* what;
        std::function<void(QPainter*, QStyle*)> paint;
    };
    std::vector<Row> const rows = {
        {"push button", [](QPainter* p, QStyle* s) {
             QStyleOptionButton o; o.state = QStyle::State_Enabled; o.rect = QRect(0, 0, 60, 22); o.text = "OK";
             s->drawControl(QStyle::CE_PushButton, &o, p); }},
        {"check box", [](QPainter* p, QStyle* s) {
             QStyleOptionButton o; o.state = QStyle::State_Enabled | QStyle::State_On; o.rect = QRect(0, 0, 60, 16);
             o.text = "Check"; s->drawControl(QStyle::CE_CheckBox, &o, p); }},
        {"radio button", [](QPainter* p, QStyle* s) {
             QStyleOptionButton o; o.state = QStyle::State_Enabled | QStyle::State_On; o.rect = QRect(0, 0, 60, 16);
             o.text = "Radio"; s->drawControl(QStyle::CE_RadioButton, &o, p); }},
        {"combo box", [](QPainter* p, QStyle* s) {
             QStyleOptionComboBox o; o.state = QStyle::State_Enabled; o.rect = QRect(0, 0, 80, 22);
             o.subControls = QStyle::SC_All; s->drawComplexControl(QStyle::CC_ComboBox, &o, p); }},
        {"spin box", [](QPainter* p, QStyle* s) {
             QStyleOptionSpinBox o; o.state = QStyle::State_Enabled; o.rect = QRect(0, 0, 80, 22);
             o.subControls = QStyle::SC_All; o.stepEnabled = QAbstractSpinBox::StepUpEnabled;
             s->drawComplexControl(QStyle::CC_SpinBox, &o, p); }},
        {"slider", [](QPainter* p, QStyle* s) {
             QStyleOptionSlider o; o.state = QStyle::State_Enabled; o.rect = QRect(0, 0, 100, 22);
             o.orientation = Qt::Horizontal; o.maximum = 10; o.sliderPosition = 3; o.subControls = QStyle::SC_All;
             s->drawComplexControl(QStyle::CC_Slider, &o, p); }},
        {"scroll bar", [](QPainter* p, QStyle* s) {
             QStyleOptionSlider o; o.state = QStyle::State_Enabled | QStyle::State_Horizontal;
             o.rect = QRect(0, 0, 100, 14); o.orientation = Qt::Horizontal; o.maximum = 10; o.pageStep = 5;
             o.subControls = QStyle::SC_All; s->drawComplexControl(QStyle::CC_ScrollBar, &o, p); }},
        {"progress bar", [](QPainter* p, QStyle* s) {
             QStyleOptionProgressBar o; o.state = QStyle::State_Enabled; o.rect = QRect(0, 0, 100, 22);
             o.maximum = 100; o.progress = 40; s->drawControl(QStyle::CE_ProgressBar, &o, p); }},
        {"tab", [](QPainter* p, QStyle* s) {
             QStyleOptionTab o; o.state = QStyle::State_Enabled | QStyle::State_Selected; o.rect = QRect(0, 0, 60, 24);
             o.shape = QTabBar::TriangularNorth; o.text = "Tab"; s->drawControl(QStyle::CE_TabBarTab, &o, p); }},
        {"menu item", [](QPainter* p, QStyle* s) {
             QStyleOptionMenuItem o; o.state = QStyle::State_Enabled | QStyle::State_Selected;
             o.rect = QRect(0, 0, 100, 22); o.text = "Item"; o.menuItemType = QStyleOptionMenuItem::Normal;
             s->drawControl(QStyle::CE_MenuItem, &o, p); }},
        {"title bar", [](QPainter* p, QStyle* s) {
             QStyleOptionTitleBar o; o.state = QStyle::State_Enabled; o.rect = QRect(0, 0, 100, 22);
             o.text = "Title"; o.titleBarFlags = Qt::WindowSystemMenuHint | Qt::WindowTitleHint;
             o.subControls = QStyle::SC_All; s->drawComplexControl(QStyle::CC_TitleBar, &o, p); }},
        {"header section", [](QPainter* p, QStyle* s) {
             QStyleOptionHeader o; o.state = QStyle::State_Enabled; o.rect = QRect(0, 0, 60, 20);
             s->drawControl(QStyle::CE_HeaderSection, &o, p); }},
        {"line edit frame", [](QPainter* p, QStyle* s) {
             QStyleOptionFrame o; o.state = QStyle::State_Enabled; o.rect = QRect(0, 0, 60, 22); o.lineWidth = 1;
             s->drawPrimitive(QStyle::PE_PanelLineEdit, &o, p); }},
        {"arrow", [](QPainter* p, QStyle* s) {
             QStyleOption o; o.state = QStyle::State_Enabled; o.rect = QRect(0, 0, 12, 12);
             s->drawPrimitive(QStyle::PE_IndicatorArrowDown, &o, p); }},
    };
    for (Row const& row : rows) {
        QImage const skinned = paintWith(QSize(100, 24), [&](QPainter* p) { row.paint(p, style.get()); });
        QImage const fallback = paintWith(QSize(100, 24), [&](QPainter* p) { row.paint(p, windows.get()); });
        EXPECT_NE(skinned, fallback) << row.what;
        EXPECT_NE(skinned, paintWith(QSize(100, 24), [](QPainter*) {})) << row.what << " painted nothing";
    }
}

// The gallery against its goldens: exact on the Qt build and fonts the
// goldens were made with. On a difference the actual image is written
// beside the test program for a look.
TEST(Gallery, MatchesTheGoldens)
{
    for (char const* skin : {"NuvelStyle", "DarkStyle"}) {
        QString const file = QStringLiteral("gallery-%1.png")
                                 .arg(QLatin1String(skin) == QLatin1String("NuvelStyle") ? "light" : "dark");
        QImage const expected = QImage(QStringLiteral(CORVANTA_TEST_DATA "/") + file).convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(expected.isNull()) << "missing golden " << qPrintable(file)
                                        << " (build/bin/style_gallery style/tests/data makes it)";
        QImage const actual = GalleryTest::renderGallery(QLatin1String(skin));
        if (actual != expected) {
            QString const out = QCoreApplication::applicationDirPath() + QStringLiteral("/actual-") + file;
            actual.save(out);
            ADD_FAILURE() << qPrintable(file) << " differs from the golden; actual written to " << qPrintable(out);
        }
    }
    StyleManager::applyStyle(new NuvelStyle);
}

TEST(Gallery, TheSkinsDifferAndEveryImageLoadsOnce)
{
    QImage const light = GalleryTest::renderGallery(QStringLiteral("NuvelStyle"));
    QImage const dark = GalleryTest::renderGallery(QStringLiteral("DarkStyle"));
    EXPECT_NE(light, dark);
    EXPECT_EQ(light.size(), dark.size());

    // Painting the same panel again reads no image: every lookup hits the
    // pixmap cache.
    std::unique_ptr<QWidget> panel(GalleryTest::buildPanel());
    panel->setAttribute(Qt::WA_DontShowOnScreen);
    panel->resize(panel->sizeHint());
    panel->grab();
    NuvelOldStyle::resetLookupCounts();
    panel->grab();
    NuvelOldStyle::LookupCounts const counts = NuvelOldStyle::lookupCounts();
    EXPECT_GT(counts.lookups, 100u);
    EXPECT_EQ(counts.loads, 0u);
    StyleManager::applyStyle(new NuvelStyle);
}

TEST_F(Drawing, CachedGradientsShareEntriesAndSkipTransformedPainters)
{
    QImage target(64, 64, QImage::Format_ARGB32_Premultiplied);
    QString const key = QString::asprintf("%dx%d-%x-%x", 20, 10, unsigned(QColor(Qt::red).rgba()),
                                          unsigned(QColor(Qt::blue).rgba()));
    QPixmap cached;
    {
        QPainter p(&target);
        p.scale(2, 2);
        drawCachedGradient(&p, QRect(0, 0, 20, 10), Qt::red, Qt::blue);
    }
    EXPECT_FALSE(QPixmapCache::find(key, &cached));
    {
        QPainter p(&target);
        drawCachedGradient(&p, QRect(0, 0, 20, 10), Qt::red, Qt::blue);
        drawCachedGradient(&p, QRect(30, 30, 20, 10), Qt::red, Qt::blue);
    }
    EXPECT_TRUE(QPixmapCache::find(key, &cached));
    // Painted from the cache, the second rectangle equals the first.
    EXPECT_EQ(target.copy(0, 0, 20, 10), target.copy(30, 30, 20, 10));
    noPixmapCache = true;
    QPixmapCache::clear();
    {
        QPainter p(&target);
        drawCachedGradient(&p, QRect(0, 0, 20, 10), Qt::red, Qt::blue);
    }
    EXPECT_FALSE(QPixmapCache::find(key, &cached));
    noPixmapCache = false;
}

TEST(Painting, MixedColorBlendsPerChannel)
{
    QColor const a(200, 100, 50, 77), b(0, 50, 251, 255);
    EXPECT_EQ(mixedColor(a, b, 100), a);
    QColor const zero = mixedColor(a, b, 0);
    EXPECT_EQ(zero, QColor(0, 50, 251, 77));
    EXPECT_EQ(mixedColor(a, b, 50), QColor(100, 75, 150, 77));
    // Each quotient is truncated on its own.
    EXPECT_EQ(mixedColor(QColor(1, 1, 1), QColor(1, 1, 1), 50), QColor(0, 0, 0));
}

TEST_F(Drawing, CacheKeysCarryWhatTheRenderingDependsOn)
{
    QStyleOptionHeader first, second;
    first.rect = second.rect = QRect(0, 0, 40, 20);
    first.position = QStyleOptionHeader::Beginning;
    second.position = QStyleOptionHeader::End;
    QImage target(50, 30, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&target);
    style->drawControl(QStyle::CE_HeaderSection, &first, &p);
    style->drawControl(QStyle::CE_HeaderSection, &second, &p);
    p.end();
    QString const base = pixmapCacheKey(QStringLiteral("headersection"), &first, first.rect.size());
    QPixmap cached;
    EXPECT_TRUE(QPixmapCache::find(base + QStringLiteral("-%1-%2").arg(int(first.position)).arg(int(first.orientation)),
                                   &cached));
    EXPECT_TRUE(QPixmapCache::find(
        base + QStringLiteral("-%1-%2").arg(int(second.position)).arg(int(second.orientation)), &cached));
    QStyleOptionHeader hovered = first;
    hovered.state |= QStyle::State_MouseOver;
    EXPECT_NE(pixmapCacheKey(QStringLiteral("headersection"), &hovered, hovered.rect.size()), base);
}

TEST_F(Drawing, ArrowsAreCentredSquares)
{
    QStyleOption o;
    o.state = QStyle::State_Enabled;
    o.rect = QRect(0, 0, 1, 20);
    QImage const empty = paintWith(QSize(20, 20), [](QPainter*) {});
    EXPECT_EQ(paintWith(QSize(20, 20), [&](QPainter* p) { style->drawPrimitive(QStyle::PE_IndicatorArrowUp, &o, p); }),
              empty);
    o.rect = QRect(0, 0, 7, 20);
    QImage const arrow =
        paintWith(QSize(20, 20), [&](QPainter* p) { style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &o, p); });
    // s = 7: a 6 x 6 image placed at (0, 6).
    QRect painted;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            if (qAlpha(arrow.pixel(x, y)))
                painted |= QRect(x, y, 1, 1);
    EXPECT_FALSE(painted.isEmpty());
    EXPECT_TRUE(QRect(0, 6, 6, 6).contains(painted)) << painted.x() << "," << painted.y() << " "
                                                    << painted.width() << "x" << painted.height();
}

TEST_F(Drawing, ProgressFillGuardsItsArithmetic)
{
    int const width = 100;
    int const available = width - 4 - progressBarLeftWidth - progressBarRightWidth;
    auto fillWidth = [&](int minimum, int maximum, int progress) {
        QStyleOptionProgressBar o;
        o.rect = QRect(0, 0, width, progressBarHeight + 4);
        o.minimum = minimum;
        o.maximum = maximum;
        o.progress = progress;
        QImage const out = paintWith(o.rect.size(), [&](QPainter* p) {
            style->drawControl(QStyle::CE_ProgressBarContents, &o, p);
        });
        int const y = 2 + progressBarHeight / 2;
        int n = 0;
        for (int x = 0; x < width; ++x)
            n += qAlpha(out.pixel(x, y)) != 0;
        return n;
    };
    EXPECT_EQ(fillWidth(0, 100, 0), 0);
    EXPECT_EQ(fillWidth(0, 100, 100), available);
    EXPECT_EQ(fillWidth(0, 100, 50), available / 2);
    EXPECT_EQ(fillWidth(7, 7, 7), 0);                   // an empty range has no fill
    EXPECT_EQ(fillWidth(0, 2147483647, 2147483647), available);  // no overflow
    EXPECT_EQ(fillWidth(0, 100, -1), 0);
    // A busy bar at frame 0 shows nothing of its moving piece.
    style->setAnimationFrame(0);
    EXPECT_EQ(fillWidth(0, 0, 0), 0);
    style->setAnimationFrame(40);
    EXPECT_EQ(fillWidth(0, 0, 0), 40);
}

TEST(OldStyle, LevelWedgeAndSlider)
{
    NuvelOldStyle old;
    QStyleOptionSlider o;
    o.rect = QRect(0, 0, 100, 20);
    o.maximum = 100;
    o.sliderValue = 50;
    auto render = [&]() {
        QImage image(100, 20, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        old.drawComplexControl(QStyle::ComplexControl(QStyle::CC_CustomBase + 1), &o, &p);
        return image;
    };
    QImage image = render();
    // The wedge's base line and the marker's tip at half the maximum.
    EXPECT_EQ(QColor(image.pixel(20, 15)).rgb(), QColor(145, 148, 154).rgb());
    EXPECT_EQ(image.pixel(50, 11), QColor(Qt::black).rgba());
    o.sliderValue = 100;
    image = render();
    EXPECT_EQ(image.pixel(95, 11), QColor(Qt::black).rgba());
    // A maximum of 0 puts the marker at the start instead of dividing.
    o.maximum = 0;
    o.sliderValue = 0;
    image = render();
    EXPECT_EQ(image.pixel(5, 11), QColor(Qt::black).rgba());

    // The old slider's metrics come from its own images.
    QSize const brush = QPixmap(QStringLiteral(":/OldStyle/skin/slider_brush.png")).size();
    EXPECT_EQ(old.pixelMetric(QStyle::PM_SliderThickness), brush.height());
    EXPECT_EQ(old.pixelMetric(QStyle::PM_SliderLength), brush.width());
    QStyleOptionSlider slider;
    slider.orientation = Qt::Horizontal;
    EXPECT_EQ(old.sizeFromContents(QStyle::CT_Slider, &slider, QSize(80, 3)), QSize(80, brush.height()));
}

// The old slider stretches its two track images along the slider: every
// column of the filled part, and of the part after the knob, is the same,
// so a long slider shows no bands.
TEST(OldStyle, StretchedTracksShowNoBands)
{
    NuvelOldStyle old;
    QStyleOptionSlider o;
    o.orientation = Qt::Horizontal;
    o.state = QStyle::State_Enabled | QStyle::State_Horizontal;
    o.minimum = 0;
    o.maximum = 100;
    o.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    int const thickness = old.pixelMetric(QStyle::PM_SliderThickness, &o);
    ASSERT_GT(thickness, 0);
    for (int const width : {60, 300}) {
        o.rect = QRect(0, 0, width, thickness);
        o.sliderPosition = o.sliderValue = 50;
        QImage image(o.rect.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        old.drawComplexControl(QStyle::CC_Slider, &o, &p);
        p.end();
        QRect const groove = old.subControlRect(QStyle::CC_Slider, &o, QStyle::SC_SliderGroove);
        QRect const handle = old.subControlRect(QStyle::CC_Slider, &o, QStyle::SC_SliderHandle);
        int const cap = QPixmap(QStringLiteral(":/OldStyle/skin/slider_left_brush.png")).width();
        auto sameColumns = [&](int from, int to) {
            for (int x = from + 1; x <= to; ++x)
                for (int y = groove.top(); y <= groove.bottom(); ++y)
                    if (image.pixel(x, y) != image.pixel(from, y))
                        return false;
            return true;
        };
        int const filledFrom = groove.left() + cap, filledTo = handle.left() - 1;
        int const restFrom = handle.right() + 1, restTo = groove.right() - 2;
        ASSERT_LT(filledFrom, filledTo) << width;
        ASSERT_LT(restFrom, restTo) << width;
        EXPECT_TRUE(sameColumns(filledFrom, filledTo)) << "filled part, width " << width;
        EXPECT_TRUE(sameColumns(restFrom, restTo)) << "rest, width " << width;
        // The two parts are told apart, and the track is not empty.
        int const mid = groove.top() + groove.height() / 2;
        EXPECT_NE(image.pixel(filledFrom, mid), image.pixel(restFrom, mid));
        EXPECT_EQ(qAlpha(image.pixel(filledFrom, mid)), 255);
        EXPECT_EQ(qAlpha(image.pixel(restFrom, mid)), 255);
    }
}

TEST_F(Drawing, BusyBarsAnimateWhileShown)
{
    QProgressBar first, second;
    first.setRange(0, 0);
    first.setStyle(style.get());
    second.setStyle(style.get());
    first.setAttribute(Qt::WA_DontShowOnScreen);
    second.setAttribute(Qt::WA_DontShowOnScreen);
    first.show();
    second.show();
    EXPECT_NE(style->animationTimerId(), 0);
    int const timer = style->animationTimerId();
    EXPECT_EQ(style->animatedBarCount(), 2);
    first.hide();
    EXPECT_EQ(style->animationTimerId(), timer);
    second.hide();
    EXPECT_EQ(style->animationTimerId(), 0);
    EXPECT_EQ(style->animatedBarCount(), 0);
}

TEST_F(Drawing, PolishPreparesWidgets)
{
    QPushButton none;
    none.setProperty(nuvelShapeProperty, QLatin1String(nuvelShapeNone));
    QPixmap icon(32, 20);
    icon.fill(Qt::green);
    none.setIcon(QIcon(icon));
    style->polish(&none);
    EXPECT_EQ(none.minimumSize(), QSize(32, 20));
    EXPECT_TRUE(none.testAttribute(Qt::WA_Hover));
    EXPECT_EQ(none.font().pixelSize(), 11);

    QPushButton tool;
    tool.setProperty(nuvelShapeProperty, QLatin1String(nuvelShapeTool));
    tool.setIcon(QIcon(icon));
    tool.setMinimumSize(40, 10);
    style->polish(&tool);
    EXPECT_EQ(tool.minimumSize(), QSize(40, 20));

    // An icon prefix without images leaves the button's own icon.
    QPushButton named;
    named.setIcon(QIcon(icon));
    qint64 const before = named.icon().cacheKey();
    for (char const* prefix : {"/nowhere/none", "std/no_such_icon"}) {
        named.setProperty(nuvelIconProperty, QLatin1String(prefix));
        style->polish(&named);
        EXPECT_EQ(named.icon().cacheKey(), before) << prefix;
    }
    // A prefix the skin holds becomes the button's icon.
    named.setProperty(nuvelIconProperty, QStringLiteral("std/view_list"));
    style->polish(&named);
    EXPECT_NE(named.icon().cacheKey(), before);
}

} // namespace

namespace {

int paintedInColumn(QImage const& image, int x, int top, int bottom)
{
    int n = 0;
    for (int y = top; y <= bottom; ++y)
        n += qAlpha(image.pixel(x, y)) != 0;
    return n;
}

TEST_F(Drawing, TicksGrowFromADotToTheFullLength)
{
    int const L = style->pixelMetric(QStyle::PM_SliderLength);
    int const k = style->pixelMetric(QStyle::PM_SliderThickness);
    QStyleOptionSlider o;
    o.state = QStyle::State_Enabled;
    o.orientation = Qt::Horizontal;
    o.tickPosition = QSlider::TicksAbove;
    o.tickInterval = 1;
    o.rect = QRect(0, 0, 130, k + 12);
    o.minimum = 0;
    o.maximum = 10;
    o.sliderPosition = o.sliderValue = 5;
    o.subControls = QStyle::SC_SliderTickmarks;
    QImage const out = paintWith(o.rect.size(), [&](QPainter* p) { style->drawComplexControl(QStyle::CC_Slider, &o, p); });
    EXPECT_EQ(paintedInColumn(out, L / 2, 0, 11), 1);
    EXPECT_EQ(paintedInColumn(out, 130 - L + L / 2, 0, 11), 10);
    // A slider without range has no ticks (and no division by zero).
    o.maximum = 0;
    QImage const none = paintWith(o.rect.size(), [&](QPainter* p) { style->drawComplexControl(QStyle::CC_Slider, &o, p); });
    EXPECT_EQ(none, paintWith(o.rect.size(), [](QPainter*) {}));
}

TEST_F(Drawing, TriangularTabsOpenIntoThePane)
{
    QColor const lineHighlight(85, 85, 85);
    auto paintTab = [&](QStyle::State state, QStyleOptionTab::TabPosition position) {
        QStyleOptionTab tab;
        tab.state = QStyle::State_Enabled | state;
        tab.shape = QTabBar::TriangularNorth;
        tab.rect = QRect(0, 0, 60, 24);
        tab.position = position;
        tab.selectedPosition = QStyleOptionTab::NotAdjacent;
        return paintWith(QSize(60, 24), [&](QPainter* p) { style->drawControl(QStyle::CE_TabBarTabShape, &tab, p); });
    };
    QImage const before = paintTab(QStyle::State_None, QStyleOptionTab::Beginning);
    QColor const tabShadow(153, 153, 153);
    EXPECT_EQ(before.pixelColor(30, 22), lineHighlight);      // pane edge
    // A tab before the selected one runs its outer edge to the far end.
    EXPECT_EQ(before.pixelColor(57, 0), tabShadow);
    EXPECT_EQ(before.pixelColor(59, 0), tabShadow);
    QImage const selected = paintTab(QStyle::State_Selected, QStyleOptionTab::Middle);
    EXPECT_NE(selected.pixelColor(30, 22), lineHighlight);    // opens into the pane
    EXPECT_EQ(selected.pixelColor(50, 0), lineHighlight);     // outer edge up to the cut corner
    EXPECT_NE(selected.pixelColor(57, 0), lineHighlight);     // the corner's blend
    EXPECT_EQ(selected.pixelColor(59, 0), tabShadow);         // corner point in tab shadow
    QImage const last = paintTab(QStyle::State_Selected, QStyleOptionTab::End);
    EXPECT_EQ(qAlpha(last.pixel(59, 0)), 0);                  // the last tab leaves it alone
}

// Rounded tabs in each shape: the outline lies where the shape puts the
// outer edge and the pane, the inner shading is light on top and left
// sides and dark on bottom and right ones, an unselected tab stands 3 px
// nearer the pane and draws the pane's edge lines under itself, and the
// selected tab opens into the pane. Read in the tab's own frame: u along
// the bar from the tab's start, v from its outer edge toward the pane.
struct RoundedTabCase {
    QTabBar::Shape shape;
    Qt::LayoutDirection direction;
    bool outerSideLight;  // the outer edge is a top or left side
    bool startSideLight;  // the tab's start is a top or left side
};

class RoundedTabs : public ::testing::TestWithParam<RoundedTabCase>
{
protected:
    void SetUp() override
    {
        QPixmapCache::clear();
        style.reset(new NuvelStyle);
    }
    bool vertical() const { return GetParam().shape == QTabBar::RoundedWest || GetParam().shape == QTabBar::RoundedEast; }
    QSize size() const { return vertical() ? QSize(H, W) : QSize(W, H); }
    QPoint at(int u, int v) const
    {
        bool const mirrored = !vertical() && GetParam().direction == Qt::RightToLeft;
        int const along = mirrored ? W - 1 - u : u;
        switch (GetParam().shape) {
        case QTabBar::RoundedSouth: return QPoint(along, H - 1 - v);
        case QTabBar::RoundedWest: return QPoint(v, u);
        case QTabBar::RoundedEast: return QPoint(H - 1 - v, u);
        default: return QPoint(along, v);
        }
    }
    QImage paint(QStyle::State state, QStyleOptionTab::TabPosition position,
                 QStyleOptionTab::SelectedPosition selectedPosition = QStyleOptionTab::NotAdjacent,
                 QStyleOptionTab::CornerWidgets corners = QStyleOptionTab::NoCornerWidgets)
    {
        QStyleOptionTab tab;
        tab.palette.setColor(QPalette::Shadow, Qt::black);
        tab.palette.setColor(QPalette::Window, QColor(200, 220, 240));
        tab.palette.setColor(QPalette::Button, QColor(120, 140, 160));
        tab.state = state;
        tab.shape = GetParam().shape;
        tab.direction = GetParam().direction;
        tab.rect = QRect(QPoint(0, 0), size());
        tab.position = position;
        tab.selectedPosition = selectedPosition;
        tab.cornerWidgets = corners;
        return paintWith(size(), [&](QPainter* p) { style->drawControl(QStyle::CE_TabBarTabShape, &tab, p); });
    }
    int alpha(QImage const& image, int u, int v) const { return qAlpha(image.pixel(at(u, v))); }
    static int shadowAlpha(double a)
    {
        QColor c(Qt::black);
        c.setAlphaF(a);
        return c.alpha();
    }

    static constexpr int W = 60, H = 24;
    std::unique_ptr<NuvelStyle> style;
};

TEST_P(RoundedTabs, OutlineFollowsTheShape)
{
    RoundedTabCase const c = GetParam();
    int const border = shadowAlpha(0.4), corner = shadowAlpha(0.25);
    int const light = shadowAlpha(0.075), dark = shadowAlpha(0.23);
    int const P = H - style->pixelMetric(QStyle::PM_TabBarBaseOverlap);
    ASSERT_GE(H - P, 2);
    int const mid = W / 2;

    // Selected, disabled (no fill): outer edge, its inner line, rounded
    // corners, side lines down to the pane.
    QImage const raised = paint(QStyle::State_Selected, QStyleOptionTab::Middle);
    EXPECT_EQ(alpha(raised, mid, 0), border);
    EXPECT_EQ(alpha(raised, mid, 1), c.outerSideLight ? light : dark);
    EXPECT_EQ(alpha(raised, 0, 0), 0);
    EXPECT_EQ(alpha(raised, 0, 1), corner);
    EXPECT_EQ(alpha(raised, 1, 1), border);
    EXPECT_EQ(alpha(raised, 0, P), border);
    EXPECT_EQ(alpha(raised, 1, P), c.startSideLight ? light : dark);
    EXPECT_EQ(alpha(raised, W - 2, P), c.startSideLight ? dark : light);
    EXPECT_EQ(alpha(raised, mid, H - 1), 0);  // no pane edge under it

    // Selected and enabled: filled with Window right down to the pane.
    QImage const open = paint(QStyle::State_Selected | QStyle::State_Enabled, QStyleOptionTab::Middle);
    EXPECT_EQ(open.pixelColor(at(mid, H - 1)), QColor(200, 220, 240));
    EXPECT_EQ(open.pixelColor(at(1, H - 1)), QColor(200, 220, 240));
    EXPECT_EQ(open.pixelColor(at(W - 2, H - 1)), QColor(200, 220, 240));

    // Unselected: 3 px nearer the pane, over the pane's edge lines.
    QImage const lower = paint(QStyle::State_None, QStyleOptionTab::Middle);
    for (int v = 0; v < 3; ++v)
        EXPECT_EQ(alpha(lower, mid, v), 0) << v;
    EXPECT_EQ(alpha(lower, mid, 3), border);
    EXPECT_EQ(alpha(lower, mid, P), border);
    EXPECT_EQ(alpha(lower, mid, P + 1), c.outerSideLight ? light : dark);
    EXPECT_EQ(alpha(lower, 0, P - 2), border);  // its start side
    // Beside the selected tab it leaves that side to the selected one.
    QImage const after = paint(QStyle::State_None, QStyleOptionTab::Middle, QStyleOptionTab::PreviousIsSelected);
    EXPECT_EQ(alpha(after, 0, P - 2), 0);
    EXPECT_EQ(alpha(after, 0, 3), border);  // the outer edge runs to its start

    // The first tab stands on the pane's corner and rounds it, unless a
    // corner widget comes first.
    QImage const first = paint(QStyle::State_None, QStyleOptionTab::Beginning);
    EXPECT_EQ(alpha(first, 0, P), 0);
    EXPECT_EQ(alpha(first, 1, P), corner);
    EXPECT_EQ(alpha(first, 0, P + 1), corner);
    EXPECT_EQ(alpha(first, 1, P + 1), border);
    EXPECT_EQ(alpha(first, 1, P - 2), border);  // its side one pixel in
    QImage const behindCorner =
        paint(QStyle::State_None, QStyleOptionTab::Beginning, QStyleOptionTab::NotAdjacent,
              QStyleOptionTab::LeftCornerWidget);
    EXPECT_EQ(alpha(behindCorner, 0, P), border);
    EXPECT_EQ(alpha(behindCorner, 0, P - 2), border);

    // Enabled unselected tabs are filled from Button, lighter under the
    // mouse; the fill stops above the pane's edge lines.
    QImage const normal = paint(QStyle::State_Enabled, QStyleOptionTab::Middle);
    QImage const hover = paint(QStyle::State_Enabled | QStyle::State_MouseOver, QStyleOptionTab::Middle);
    EXPECT_EQ(alpha(normal, mid, H / 2), 255);
    EXPECT_GT(qGray(hover.pixel(at(mid, H / 2))), qGray(normal.pixel(at(mid, H / 2))));
    EXPECT_EQ(alpha(normal, mid, P), border);
    // The fill darkens from the outer edge toward the pane.
    EXPECT_GT(qGray(normal.pixel(at(mid, 5))), qGray(normal.pixel(at(mid, P - 1))));
}

std::string roundedTabName(::testing::TestParamInfo<RoundedTabCase> const& info)
{
    char const* const shapes[] = {"North", "South", "West", "East"};
    return std::string(shapes[info.param.shape]) +
           (info.param.direction == Qt::RightToLeft ? "RightToLeft" : "LeftToRight");
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, RoundedTabs,
    ::testing::Values(RoundedTabCase{QTabBar::RoundedNorth, Qt::LeftToRight, true, true},
                      RoundedTabCase{QTabBar::RoundedNorth, Qt::RightToLeft, true, false},
                      RoundedTabCase{QTabBar::RoundedSouth, Qt::LeftToRight, false, true},
                      RoundedTabCase{QTabBar::RoundedSouth, Qt::RightToLeft, false, false},
                      RoundedTabCase{QTabBar::RoundedWest, Qt::LeftToRight, true, true},
                      RoundedTabCase{QTabBar::RoundedWest, Qt::RightToLeft, true, true},
                      RoundedTabCase{QTabBar::RoundedEast, Qt::LeftToRight, false, true}),
    roundedTabName);

// The table of tabs against its goldens (style_gallery writes
// tabs-light.png and tabs-dark.png).
TEST(Gallery, TabTableMatchesTheGoldens)
{
    for (char const* skin : {"NuvelStyle", "DarkStyle"}) {
        QString const file =
            QStringLiteral("tabs-%1.png").arg(QLatin1String(skin) == QLatin1String("NuvelStyle") ? "light" : "dark");
        QImage const expected = QImage(QStringLiteral(CORVANTA_TEST_DATA "/") + file).convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(expected.isNull()) << "missing golden " << qPrintable(file)
                                        << " (build/bin/style_gallery style/tests/data makes it)";
        QImage const actual = GalleryTest::renderTabTable(QLatin1String(skin));
        if (actual != expected) {
            QString const out = QCoreApplication::applicationDirPath() + QStringLiteral("/actual-") + file;
            actual.save(out);
            ADD_FAILURE() << qPrintable(file) << " differs from the golden; actual written to " << qPrintable(out);
        }
    }
    StyleManager::applyStyle(new NuvelStyle);
}

TEST_F(Drawing, ToolBarLinesFollowShapeAndArea)
{
    QToolBar topBar;
    topBar.setProperty(nuvelShapeProperty, QLatin1String(nuvelShapeTopBar));
    QStyleOptionToolBar o;
    o.rect = QRect(0, 0, 40, 20);
    o.lineWidth = 1;
    o.toolBarArea = Qt::TopToolBarArea;
    o.positionOfLine = QStyleOptionToolBar::End;
    QImage const empty = paintWith(QSize(40, 20), [](QPainter*) {});
    EXPECT_EQ(paintWith(QSize(40, 20), [&](QPainter* p) { style->drawControl(QStyle::CE_ToolBar, &o, p, &topBar); }),
              empty);
    QImage const lines = paintWith(QSize(40, 20), [&](QPainter* p) { style->drawControl(QStyle::CE_ToolBar, &o, p); });
    DerivedColors const colors(&o, nullptr);
    QColor const light = o.palette.color(QPalette::Window).lighter(104);
    EXPECT_EQ(lines.pixelColor(10, 19).rgb(), light.rgb());
    EXPECT_EQ(lines.pixelColor(10, 18).rgb(), colors.cornerBlend.rgb());
    EXPECT_EQ(lines.pixelColor(10, 0).rgb(), light.rgb());
    EXPECT_EQ(qAlpha(lines.pixel(10, 10)), 0);
}

TEST_F(Drawing, SplitterHighlightsOnlyWhenEnabledUnderTheMouse)
{
    QStyleOption o;
    o.rect = QRect(0, 0, 6, 60);
    o.state = QStyle::State_MouseOver | QStyle::State_Horizontal;
    QImage const disabled = paintWith(o.rect.size(), [&](QPainter* p) { style->drawControl(QStyle::CE_Splitter, &o, p); });
    EXPECT_EQ(qAlpha(disabled.pixel(0, 0)), 0);
    o.state |= QStyle::State_Enabled;
    QImage const hovered = paintWith(o.rect.size(), [&](QPainter* p) { style->drawControl(QStyle::CE_Splitter, &o, p); });
    EXPECT_EQ(qAlpha(hovered.pixel(0, 0)), 128);
}

TEST_F(Drawing, MenuSeparatorsLeaveRoomForTheirText)
{
    QStyleOptionMenuItem o;
    o.menuItemType = QStyleOptionMenuItem::Separator;
    o.rect = QRect(0, 0, 200, 10);
    DerivedColors const colors(&o, nullptr);
    auto render = [&]() {
        return paintWith(o.rect.size(), [&](QPainter* p) { style->drawControl(QStyle::CE_MenuItem, &o, p); });
    };
    QImage plain = render();
    EXPECT_EQ(plain.pixelColor(5, 4), colors.cornerBlend);
    EXPECT_EQ(plain.pixelColor(194, 4), colors.cornerBlend);  // right - 5
    EXPECT_NE(plain.pixelColor(195, 4), colors.cornerBlend);
    EXPECT_NE(plain.pixelColor(4, 4), colors.cornerBlend);
    o.text = QStringLiteral("Sec");
    int const w = o.fontMetrics.horizontalAdvance(o.text) + 5;
    QImage const texted = render();
    EXPECT_EQ(texted.pixelColor(5 + w, 4), colors.cornerBlend);
    EXPECT_NE(texted.pixelColor(4 + w, 4), colors.cornerBlend);
    EXPECT_EQ(texted.pixelColor(194, 4), colors.cornerBlend);
}

// A menu item's shortcut after the tab is drawn in the shortcut column,
// also when no label comes before the tab.
TEST_F(Drawing, MenuShortcutsWithoutALabelStayInTheirColumn)
{
    QStyleOptionMenuItem o;
    o.menuItemType = QStyleOptionMenuItem::Normal;
    o.state = QStyle::State_Enabled;
    o.rect = QRect(0, 0, 200, 20);
    o.tabWidth = 60;
    auto render = [&](QString const& text) {
        o.text = text;
        return paintWith(o.rect.size(), [&](QPainter* p) { style->drawControl(QStyle::CE_MenuItem, &o, p); });
    };
    QImage const labelled = render(QStringLiteral("Open\tCtrl+O"));
    QImage const bare = render(QStringLiteral("\tCtrl+O"));
    QImage const none = render(QString());
    EXPECT_EQ(bare.copy(100, 0, 100, 20), labelled.copy(100, 0, 100, 20));
    EXPECT_NE(bare.copy(100, 0, 100, 20), none.copy(100, 0, 100, 20));
    EXPECT_EQ(bare.copy(0, 0, 100, 20), none.copy(0, 0, 100, 20));
}

// ---- edge cases of the control and primitive painting ----

QImage emptyImage(QSize size)
{
    return paintWith(size, [](QPainter*) {});
}

// A call without an option paints nothing, for every control element (the
// base style would read the missing option's rectangle).
TEST_F(Drawing, NoOptionPaintsNothing)
{
    QImage const empty = emptyImage(QSize(16, 16));
    std::vector<QStyle::ControlElement> elements;
    for (int e = int(QStyle::CE_PushButton); e <= int(QStyle::CE_ShapedFrame); ++e)
        elements.push_back(QStyle::ControlElement(e));
    elements.push_back(QStyle::ControlElement(QStyle::CE_CustomBase + 1));
    for (QStyle::ControlElement e : elements)
        EXPECT_EQ(paintWith(QSize(16, 16), [&](QPainter* p) { style->drawControl(e, nullptr, p); }), empty)
            << "element " << int(e);
}

// A window frame's outer edges mirror each other left and right, active or
// not, down to the bottom corners (the inner lines differ on purpose: light
// from the left).
TEST_F(Drawing, WindowFrameOuterEdgesAreMirroredLeftAndRight)
{
    for (QStyle::State const state :
         {QStyle::State(QStyle::State_Enabled | QStyle::State_Active), QStyle::State(QStyle::State_Enabled)}) {
        QStyleOptionFrame frame;
        frame.rect = QRect(0, 0, 40, 80);
        frame.state = state;
        frame.lineWidth = 4;
        QImage const image =
            paintWith(QSize(40, 80), [&](QPainter* p) { style->drawPrimitive(QStyle::PE_FrameWindow, &frame, p); });
        for (int y = 0; y < 80; ++y)
            EXPECT_EQ(image.pixel(0, y), image.pixel(39, y)) << y;
        for (int x = 0; x < 40; ++x)
            EXPECT_EQ(image.pixel(x, 79), image.pixel(39 - x, 79)) << x;
        EXPECT_EQ(image.pixel(0, 77), image.pixel(0, 60)); // the edge runs down to the corner
    }
}

// A tree branch without an item, a sibling, children or an open state
// paints nothing; each of them paints the line above the middle.
TEST_F(Drawing, TreeBranchesPaintOnlyWhatTheirStateHas)
{
    QImage const empty = emptyImage(QSize(16, 16));
    QStyleOption branch;
    branch.rect = QRect(0, 0, 16, 16);
    branch.state = QStyle::State_Enabled;
    auto const paintBranch = [&] {
        return paintWith(QSize(16, 16), [&](QPainter* p) { style->drawPrimitive(QStyle::PE_IndicatorBranch, &branch, p); });
    };
    EXPECT_EQ(paintBranch(), empty);
    branch.state = QStyle::State_Enabled | QStyle::State_Sibling;
    EXPECT_NE(paintBranch(), empty);
}

// A tab-widget frame asked with an option of another class paints nothing;
// with its own option it paints its frame.
TEST_F(Drawing, TabWidgetFrameNeedsItsOption)
{
    QSize const size(40, 30);
    QImage const empty = emptyImage(size);
    QStyleOption plain;
    plain.rect = QRect(QPoint(0, 0), size);
    plain.state = QStyle::State_Enabled;
    QStyleOptionFrame frame;
    frame.rect = plain.rect;
    frame.state = QStyle::State_Enabled;
    frame.lineWidth = 1;
    for (QStyleOption const* o : {static_cast<QStyleOption const*>(&plain), static_cast<QStyleOption const*>(&frame)})
        EXPECT_EQ(paintWith(size, [&](QPainter* p) { style->drawPrimitive(QStyle::PE_FrameTabWidget, o, p); }), empty);
    QStyleOptionTabWidgetFrame own;
    own.rect = plain.rect;
    own.state = QStyle::State_Enabled;
    own.shape = QTabBar::RoundedNorth;
    EXPECT_NE(paintWith(size, [&](QPainter* p) { style->drawPrimitive(QStyle::PE_FrameTabWidget, &own, p); }), empty);
}

// Triangular north tabs of 60 x 24 and their skin colours.
class TriangularTabs : public Drawing
{
protected:
    QColor const lineHighlight{85, 85, 85};
    QColor const tabShadow{153, 153, 153};
    QColor const tabBorder{255, 255, 255};

    QImage paint(QStyle::State state, QStyleOptionTab::TabPosition position,
                 QStyleOptionTab::SelectedPosition selected = QStyleOptionTab::NotAdjacent,
                 QWidget const* widget = nullptr, QTabBar::Shape shape = QTabBar::TriangularNorth)
    {
        bool const vertical = shape == QTabBar::TriangularWest || shape == QTabBar::TriangularEast;
        QSize const size = vertical ? QSize(24, 60) : QSize(60, 24);
        QStyleOptionTab tab;
        tab.state = QStyle::State_Enabled | state;
        tab.shape = shape;
        tab.rect = QRect(QPoint(0, 0), size);
        tab.position = position;
        tab.selectedPosition = selected;
        return paintWith(size, [&](QPainter* p) { style->drawControl(QStyle::CE_TabBarTabShape, &tab, p, widget); });
    }
};

// The first tab of a tab widget starts at the widget's left contents
// margin; a later tab keeps its place across, both move down by the top
// margin.
TEST_F(TriangularTabs, TheFirstTabStartsAtTheTabWidgetsLeftMargin)
{
    QTabWidget tabs;
    tabs.setContentsMargins(6, 2, 0, 0);
    QImage const first = paint(QStyle::State_Selected, QStyleOptionTab::Beginning, QStyleOptionTab::NotAdjacent, &tabs);
    EXPECT_EQ(first.pixelColor(6, 12), lineHighlight); // its start edge
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(qAlpha(first.pixel(x, 12)), 0) << x;
    EXPECT_EQ(qAlpha(first.pixel(30, 1)), 0);           // above the top margin
    EXPECT_EQ(first.pixelColor(30, 2), lineHighlight); // the outer edge below it
    QImage const later = paint(QStyle::State_Selected, QStyleOptionTab::Middle, QStyleOptionTab::NotAdjacent, &tabs);
    EXPECT_EQ(later.pixelColor(0, 12), lineHighlight);
    EXPECT_EQ(later.pixelColor(30, 2), lineHighlight);
}

// "BorderOver" on the tab bar's parent moves the first tab's start edge one
// pixel to the left (out of its clip: the border line takes column 0);
// other tabs keep it.
TEST_F(TriangularTabs, BorderOverMovesOnlyTheFirstTabsStartEdge)
{
    QWidget plain;
    QTabBar plainBar(&plain);
    QWidget over;
    over.setProperty(nuvelShapeProperty, QLatin1String(nuvelShapeBorderOver));
    QTabBar overBar(&over);
    struct Case {
        QWidget const* bar;
        QStyleOptionTab::TabPosition position;
        QColor column0, column1;
    } const cases[] = {
        {&plainBar, QStyleOptionTab::Beginning, lineHighlight, tabBorder},
        {&overBar, QStyleOptionTab::Beginning, tabBorder, QColor()},
        {&overBar, QStyleOptionTab::Middle, lineHighlight, tabBorder},
        {nullptr, QStyleOptionTab::Beginning, lineHighlight, tabBorder},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(int(c.position));
        QImage const tab = paint(QStyle::State_Selected, c.position, QStyleOptionTab::NotAdjacent, c.bar);
        EXPECT_EQ(tab.pixelColor(0, 12), c.column0);
        if (c.column1.isValid())
            EXPECT_EQ(tab.pixelColor(1, 12), c.column1);
        else
            EXPECT_NE(tab.pixelColor(1, 12), tabBorder);
    }
}

// Around the selected tab: the one before runs its outer lines to the far
// edge; the one after gets the cut corner in tab-shadow mixes; the last tab
// leaves the corner's two extreme pixels alone.
TEST_F(TriangularTabs, NeighboursOfTheSelectedTab)
{
    int const m90 = int(0.9f * 153 + 0.1f * 255 + 0.5f), m50 = int(0.5f * 153 + 0.5f * 255 + 0.5f);
    ASSERT_EQ(m90, 163);
    ASSERT_EQ(m50, 204);
    // Before it (the bar's first tab resets the pass).
    QImage const before = paint(QStyle::State_None, QStyleOptionTab::Beginning, QStyleOptionTab::NextIsSelected);
    for (int x : {40, 56, 57, 58, 59})
        EXPECT_EQ(before.pixelColor(x, 0), tabShadow) << x;
    EXPECT_EQ(before.pixelColor(59, 1), tabBorder); // the far edge in border colour
    // After it.
    QImage const after = paint(QStyle::State_None, QStyleOptionTab::Middle, QStyleOptionTab::PreviousIsSelected);
    EXPECT_EQ(after.pixelColor(55, 0), tabShadow);          // the outer edge stops 4 before the end
    EXPECT_EQ(after.pixelColor(56, 0), QColor(m90, m90, m90));
    EXPECT_EQ(after.pixelColor(57, 0), QColor(m50, m50, m50));
    EXPECT_EQ(after.pixelColor(58, 0), tabBorder);
    EXPECT_EQ(after.pixelColor(59, 0), tabShadow);
    EXPECT_EQ(after.pixelColor(59, 3), QColor(m90, m90, m90));
    EXPECT_EQ(after.pixelColor(59, 2), QColor(m50, m50, m50));
    // The last tab after it.
    QImage const last = paint(QStyle::State_None, QStyleOptionTab::End, QStyleOptionTab::PreviousIsSelected);
    EXPECT_EQ(last.pixelColor(56, 0), QColor(m90, m90, m90));
    EXPECT_EQ(qAlpha(last.pixel(58, 0)), 0);
    EXPECT_EQ(qAlpha(last.pixel(59, 0)), 0);
    EXPECT_EQ(qAlpha(last.pixel(59, 1)), 0);
}

// The selected tab paints no pane-edge line in any of the four shapes: it
// opens into the pane; an unselected one draws it.
TEST_F(TriangularTabs, TheSelectedTabOpensIntoThePaneInEveryShape)
{
    struct Case {
        QTabBar::Shape shape;
        QPoint paneEdge;
    } const cases[] = {
        {QTabBar::TriangularNorth, {30, 22}},
        {QTabBar::TriangularSouth, {30, 0}},
        {QTabBar::TriangularWest, {23, 30}},
        {QTabBar::TriangularEast, {0, 30}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(int(c.shape));
        QImage const lower =
            paint(QStyle::State_None, QStyleOptionTab::Beginning, QStyleOptionTab::NotAdjacent, nullptr, c.shape);
        EXPECT_EQ(lower.pixelColor(c.paneEdge), lineHighlight);
        QImage const selected =
            paint(QStyle::State_Selected, QStyleOptionTab::Middle, QStyleOptionTab::NotAdjacent, nullptr, c.shape);
        EXPECT_NE(selected.pixelColor(c.paneEdge), lineHighlight);
        EXPECT_EQ(qAlpha(selected.pixel(c.paneEdge)), 255); // filled, open
    }
}

// A tool bar marked "TopBar" never shows frame lines, whatever its area and
// place in it.
TEST_F(Drawing, TopBarToolBarsShowNoLinesInAnyArea)
{
    QToolBar topBar;
    topBar.setProperty(nuvelShapeProperty, QLatin1String(nuvelShapeTopBar));
    QImage const empty = emptyImage(QSize(40, 20));
    for (Qt::ToolBarArea area : {Qt::LeftToolBarArea, Qt::RightToolBarArea, Qt::TopToolBarArea,
                                 Qt::BottomToolBarArea, Qt::NoToolBarArea})
        for (QStyleOptionToolBar::ToolBarPosition position :
             {QStyleOptionToolBar::Beginning, QStyleOptionToolBar::Middle, QStyleOptionToolBar::End,
              QStyleOptionToolBar::OnlyOne}) {
            QStyleOptionToolBar o;
            o.rect = QRect(0, 0, 40, 20);
            o.lineWidth = 1;
            o.toolBarArea = area;
            o.positionOfLine = position;
            EXPECT_EQ(paintWith(o.rect.size(), [&](QPainter* p) { style->drawControl(QStyle::CE_ToolBar, &o, p, &topBar); }),
                      empty)
                << int(area) << " " << int(position);
        }
}

// A top tool bar that is the last line of its area (or the only one): a
// light bottom row over a blended row, and a light top row; another line
// has a blended bottom row only.
TEST_F(Drawing, TopToolBarLinesByPlaceInTheArea)
{
    QStyleOptionToolBar o;
    o.rect = QRect(0, 0, 40, 20);
    o.lineWidth = 1;
    o.toolBarArea = Qt::TopToolBarArea;
    DerivedColors const colors(&o, nullptr);
    QRgb const light = o.palette.color(QPalette::Window).lighter(104).rgb();
    for (QStyleOptionToolBar::ToolBarPosition position : {QStyleOptionToolBar::End, QStyleOptionToolBar::OnlyOne}) {
        o.positionOfLine = position;
        QImage const lines = paintWith(o.rect.size(), [&](QPainter* p) { style->drawControl(QStyle::CE_ToolBar, &o, p); });
        EXPECT_EQ(lines.pixelColor(20, 19).rgb(), light) << int(position);
        EXPECT_EQ(lines.pixelColor(20, 18).rgb(), colors.cornerBlend.rgb()) << int(position);
        EXPECT_EQ(lines.pixelColor(20, 0).rgb(), light) << int(position);
    }
    o.positionOfLine = QStyleOptionToolBar::Beginning;
    QImage const first = paintWith(o.rect.size(), [&](QPainter* p) { style->drawControl(QStyle::CE_ToolBar, &o, p); });
    EXPECT_EQ(first.pixelColor(20, 19).rgb(), colors.cornerBlend.rgb());
    EXPECT_EQ(qAlpha(first.pixel(20, 18)), 0);
    EXPECT_EQ(first.pixelColor(20, 0).rgb(), light);
}

// The dock title as the style shortens it: around the middle with "...",
// the way the title is drawn; a reference of the shortening rule.
QString shortenedTitle(QString const& title, QFontMetrics const& metrics, int width)
{
    if (metrics.horizontalAdvance(title) <= width)
        return title;
    QString left = title.left(title.size() / 2), right = title.mid(title.size() / 2 + 1);
    while (!left.isEmpty() && !right.isEmpty()) {
        left.chop(1);
        QString candidate = left + QStringLiteral("...") + right;
        if (metrics.horizontalAdvance(candidate) < width)
            return candidate;
        right.remove(0, 1);
        candidate = left + QStringLiteral("...") + right;
        if (metrics.horizontalAdvance(candidate) < width)
            return candidate;
    }
    return title;
}

// A dock title longer than its rectangle is shortened around its middle;
// its grip rows (measured with the full title) draw nothing; a vertical
// title bar shows the same picture turned to read from bottom to top.
TEST_F(Drawing, DockTitlesShortenAroundTheMiddleAndTurnWhenVertical)
{
    QStyleOptionDockWidget o;
    o.rect = QRect(0, 0, 120, 18);
    o.title = QStringLiteral("A rather long title of a dock widget");
    o.state = QStyle::State_Enabled;
    QImage const drawn = paintWith(o.rect.size(), [&](QPainter* p) { style->drawControl(QStyle::CE_DockWidgetTitle, &o, p); });
    QRect const titleRect = style->subElementRect(QStyle::SE_DockWidgetTitleBarText, &o, nullptr);
    ASSERT_GT(o.fontMetrics.horizontalAdvance(o.title), titleRect.width());
    QString const shortened = shortenedTitle(o.title, o.fontMetrics, titleRect.width());
    ASSERT_TRUE(shortened.contains(QStringLiteral("..."))) << shortened.toStdString();
    // Around the middle: a start and an end of the title on either side.
    QString const head = shortened.section(QStringLiteral("..."), 0, 0), tail = shortened.section(QStringLiteral("..."), 1);
    EXPECT_FALSE(head.isEmpty());
    EXPECT_FALSE(tail.isEmpty());
    EXPECT_TRUE(o.title.startsWith(head)) << shortened.toStdString();
    EXPECT_TRUE(o.title.endsWith(tail)) << shortened.toStdString();
    // Only the shortened text: no grip dots beside it.
    QImage const expected = paintWith(o.rect.size(), [&](QPainter* p) {
        QFont font = p->font();
        font.setPointSize(font.pointSize() - 1);
        p->setFont(font);
        p->setPen(o.palette.color(QPalette::WindowText));
        p->drawText(titleRect, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextShowMnemonic, shortened);
    });
    EXPECT_EQ(drawn, expected);

    // Vertical: the same content, turned a quarter to the left.
    QStyleOptionDockWidget v = o;
    v.title = QStringLiteral("Dock");
    o.title = v.title;
    v.verticalTitleBar = true;
    v.rect = QRect(0, 0, 18, 120);
    QImage const horizontal =
        paintWith(o.rect.size(), [&](QPainter* p) { style->drawControl(QStyle::CE_DockWidgetTitle, &o, p); });
    QImage const vertical =
        paintWith(v.rect.size(), [&](QPainter* p) { style->drawControl(QStyle::CE_DockWidgetTitle, &v, p); });
    EXPECT_NE(horizontal, emptyImage(o.rect.size()));
    // The title reads from bottom to top: the text's columns of the
    // horizontal bar are the rows of the vertical one, bottom first (the
    // grip rows beside it may fall a pixel apart by their rounding).
    QImage const turned = horizontal.transformed(QTransform().rotate(-90)).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(vertical.size(), turned.size());
    int const textWidth = o.fontMetrics.horizontalAdvance(o.title);
    int const centre = o.rect.width() / 2;
    // Glyphs drawn turned are smoothed differently from a turned picture of
    // them, and the text may sit a pixel apart (the title rectangle is
    // turned with integer edges): the inked pixels (alpha of half or more)
    // match for the best shift up to two pixels far better than they match
    // the text turned the other way (reading from top to bottom).
    auto ink = [](QImage const& image, QPoint p) { return qAlpha(image.pixel(p)) >= 128; };
    int best = std::numeric_limits<int>::max(), inked = 0;
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy) {
            int differing = 0;
            for (int x = centre - textWidth / 2 - 2; x <= centre + textWidth / 2 + 2; ++x)
                for (int y = 1; y < o.rect.height() - 1; ++y) {
                    QPoint const at(y, o.rect.width() - 1 - x);
                    differing += ink(vertical, at + QPoint(dx, dy)) != ink(turned, at);
                }
            best = std::min(best, differing);
        }
    for (int x = 0; x < o.rect.width(); ++x)
        for (int y = 0; y < o.rect.height(); ++y)
            inked += ink(horizontal, QPoint(x, y));
    EXPECT_GT(inked, 20);
    // Read the other way round (top to bottom) it would not match.
    QImage const wrongWay = horizontal.transformed(QTransform().rotate(90)).convertToFormat(QImage::Format_ARGB32);
    int wrong = 0;
    for (int x = centre - textWidth / 2 - 2; x <= centre + textWidth / 2 + 2; ++x)
        for (int y = 1; y < o.rect.height() - 1; ++y) {
            QPoint const at(y, o.rect.width() - 1 - x);
            wrong += ink(vertical, at) != ink(wrongWay, at);
        }
    EXPECT_LT(best * 2, wrong) << inked << " inked";
    // Grip dots on both sides in both bars.
    EXPECT_GT(qAlpha(horizontal.pixel(centre - textWidth / 2 - 12, o.rect.height() / 2)) +
                  qAlpha(horizontal.pixel(centre - textWidth / 2 - 13, o.rect.height() / 2)) +
                  qAlpha(horizontal.pixel(centre - textWidth / 2 - 12, o.rect.height() / 2 - 1)) +
                  qAlpha(horizontal.pixel(centre - textWidth / 2 - 13, o.rect.height() / 2 - 1)),
              0);
}

// A focus rectangle and a default-button frame paint nothing in any state.
TEST_F(Drawing, FocusAndDefaultButtonFramesPaintNothing)
{
    QImage const empty = emptyImage(QSize(30, 20));
    for (QStyle::PrimitiveElement e : {QStyle::PE_FrameFocusRect, QStyle::PE_FrameDefaultButton})
        for (QStyle::State state : {QStyle::State(QStyle::State_None), QStyle::State(QStyle::State_Enabled),
                                    QStyle::State_Enabled | QStyle::State_HasFocus,
                                    QStyle::State_Enabled | QStyle::State_Sunken | QStyle::State_On,
                                    QStyle::State_Enabled | QStyle::State_MouseOver | QStyle::State_HasFocus |
                                        QStyle::State_KeyboardFocusChange}) {
            QStyleOptionFocusRect focus;
            focus.rect = QRect(0, 0, 30, 20);
            focus.state = state;
            QStyleOptionButton button;
            button.rect = focus.rect;
            button.state = state;
            button.features = QStyleOptionButton::DefaultButton;
            QStyleOption const* o = e == QStyle::PE_FrameFocusRect ? static_cast<QStyleOption const*>(&focus)
                                                                  : static_cast<QStyleOption const*>(&button);
            EXPECT_EQ(paintWith(focus.rect.size(), [&](QPainter* p) { style->drawPrimitive(e, o, p); }), empty)
                << int(e) << " state " << int(state);
        }
}

// A line-edit frame 2 px taller than its middle image draws the images
// 1 px below the top at their own height; 1 px taller, stretched to the
// whole height.
TEST_F(Drawing, LineEditFrameCentresItsImagesOnlyWhenTwoPixelsTaller)
{
    QImage const middle = skinImage(QStringLiteral(":/style/"), "skin/palette-input-htint.png");
    QImage const leftCap = skinImage(QStringLiteral(":/style/"), "skin/palette-input-left.png");
    ASSERT_FALSE(middle.isNull());
    int const h = middle.height();
    int const W = leftCap.width() + 40;
    auto frame = [&](int H) {
        QStyleOptionFrame o;
        o.rect = QRect(0, 0, W + 10, H);
        o.state = QStyle::State_Enabled;
        o.lineWidth = 1;
        return paintWith(o.rect.size(), [&](QPainter* p) { style->drawPrimitive(QStyle::PE_FrameLineEdit, &o, p); });
    };
    QImage const taller = frame(h + 2);
    EXPECT_TRUE(contains(taller, leftCap, QPoint(0, 1)));
    EXPECT_EQ(qAlpha(taller.pixel(leftCap.width() + 5, 0)), 0);
    EXPECT_EQ(qAlpha(taller.pixel(leftCap.width() + 5, h + 1)), 0);
    QImage const oneMore = frame(h + 1);
    QImage const stretched = leftCap.scaled(leftCap.width(), h + 1);
    EXPECT_FALSE(contains(oneMore, leftCap, QPoint(0, 0)) && contains(oneMore, leftCap, QPoint(0, 1)));
    // The middle reaches both edges.
    int const x = leftCap.width() + 5;
    EXPECT_EQ(qAlpha(oneMore.pixel(x, 0)), qAlpha(middle.pixel(0, 0)));
    EXPECT_EQ(qAlpha(oneMore.pixel(x, h)), qAlpha(middle.pixel(0, h - 1)));
    EXPECT_FALSE(stretched.isNull());
}

// A push button as high as its tint image shows the tint unscaled; one
// pixel lower it is scaled smoothly (the same picture whether the painter
// asked for smooth scaling or not).
TEST_F(Drawing, PushButtonsScaleSmoothlyOnlyWhenLowerThanTheirTint)
{
    QImage const tint = skinImage(QStringLiteral(":/style/"), "skin/palette-button-tint.png");
    QImage const leftCap = skinImage(QStringLiteral(":/style/"), "skin/palette-button-left.png");
    ASSERT_FALSE(tint.isNull());
    auto button = [&](int H, bool smooth) {
        QStyleOptionButton o;
        o.rect = QRect(0, 0, 60, H);
        o.state = QStyle::State_Enabled;
        return paintWith(o.rect.size(), [&](QPainter* p) {
            p->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
            style->drawPrimitive(QStyle::PE_PanelButtonCommand, &o, p);
        });
    };
    int const h = tint.height();
    QImage const exact = button(h, false);
    EXPECT_TRUE(contains(exact, leftCap, QPoint(0, 0)));
    EXPECT_EQ(button(h - 1, false), button(h - 1, true));
    EXPECT_FALSE(contains(button(h - 1, false), leftCap, QPoint(0, 0)));
}

// A "PushLeft" button has no right cap: its last column is the separator.
TEST_F(Drawing, LeftHalfButtonsEndInTheSeparator)
{
    QImage const rightCap = skinImage(QStringLiteral(":/style/"), "skin/palette-button-right.png");
    QImage const tint = skinImage(QStringLiteral(":/style/"), "skin/palette-button-tint.png");
    QPushButton half;
    half.setProperty(nuvelShapeProperty, QLatin1String(nuvelShapeLeft));
    QPushButton whole;
    QStyleOptionButton o;
    o.rect = QRect(0, 0, 60, tint.height());
    o.state = QStyle::State_Enabled;
    QColor const separator = style->extendedPalette().getColor(Skin::Button1, QColor(0x83838d));
    QImage const left = paintWith(o.rect.size(), [&](QPainter* p) { style->drawPrimitive(QStyle::PE_PanelButtonCommand, &o, p, &half); });
    QImage const plain = paintWith(o.rect.size(), [&](QPainter* p) { style->drawPrimitive(QStyle::PE_PanelButtonCommand, &o, p, &whole); });
    QPoint const capAt(60 - rightCap.width(), 0);
    EXPECT_TRUE(contains(plain, rightCap, capAt));
    EXPECT_FALSE(contains(left, rightCap, capAt));
    for (int y = 0; y < tint.height(); ++y)
        EXPECT_EQ(left.pixelColor(59, y), separator) << y;
}

// A tool button without a shape of its own inside a tool bar of shape
// "ToolBar" is painted as a tool-bar button: the hovered background.
TEST_F(Drawing, ToolButtonsTakeTheirToolBarsShape)
{
    QImage const hovered = skinImage(QStringLiteral(":/style/"), "skin/tools-hovered-background.png");
    ASSERT_FALSE(hovered.isNull());
    QToolBar bar;
    bar.setProperty(nuvelShapeProperty, QLatin1String(nuvelShapeToolBar));
    QToolButton inBar(&bar);
    QToolBar plainBar;
    QToolButton elsewhere(&plainBar);
    QStyleOptionToolButton o;
    o.rect = QRect(QPoint(0, 0), hovered.size());
    o.state = QStyle::State_Enabled | QStyle::State_MouseOver | QStyle::State_AutoRaise;
    QImage const shaped = paintWith(o.rect.size(), [&](QPainter* p) { style->drawPrimitive(QStyle::PE_PanelButtonTool, &o, p, &inBar); });
    QImage const other = paintWith(o.rect.size(), [&](QPainter* p) { style->drawPrimitive(QStyle::PE_PanelButtonTool, &o, p, &elsewhere); });
    // The background is translucent: compared with it drawn alone.
    QImage const alone = paintWith(o.rect.size(), [&](QPainter* p) { p->drawImage(0, 0, hovered); });
    EXPECT_EQ(shaped, alone);
    EXPECT_NE(other, alone);
}

// A rounded north tab-widget frame leaves its strip for the tab bar open at
// the bar's end: the left end left to right, the right end right to left.
TEST_F(Drawing, RoundedTabFramesOpenWhereTheTabBarIs)
{
    QStyleOptionTabWidgetFrame o;
    o.rect = QRect(0, 0, 80, 60);
    o.state = QStyle::State_Enabled;
    o.shape = QTabBar::RoundedNorth;
    o.tabBarSize = QSize(30, 20);
    o.palette.setColor(QPalette::Shadow, Qt::black);
    for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(int(direction));
        o.direction = direction;
        QImage const frame = paintWith(o.rect.size(), [&](QPainter* p) { style->drawPrimitive(QStyle::PE_FrameTabWidget, &o, p); });
        bool const rtl = direction == Qt::RightToLeft;
        EXPECT_EQ(qAlpha(frame.pixel(rtl ? 65 : 15, 0)), 0);   // open over the tab bar
        EXPECT_GT(qAlpha(frame.pixel(rtl ? 15 : 65, 0)), 0);   // the edge elsewhere
        EXPECT_GT(qAlpha(frame.pixel(40, 59)), 0);              // the bottom edge whole
    }
}

// The triangular tab frame of a "BorderOver" widget is offset for the north
// shape only.
TEST_F(Drawing, BorderOverOffsetsOnlyTheNorthTabFrame)
{
    QWidget over;
    over.setProperty(nuvelShapeProperty, QLatin1String(nuvelShapeBorderOver));
    over.setContentsMargins(0, 0, 0, 0);
    QWidget plain;
    plain.setContentsMargins(0, 0, 0, 0);
    for (QTabBar::Shape shape : {QTabBar::TriangularNorth, QTabBar::TriangularSouth, QTabBar::TriangularWest,
                                 QTabBar::TriangularEast}) {
        QStyleOptionTabWidgetFrame o;
        o.rect = QRect(0, 0, 50, 40);
        o.state = QStyle::State_Enabled;
        o.shape = shape;
        QImage const a = paintWith(o.rect.size(), [&](QPainter* p) { style->drawPrimitive(QStyle::PE_FrameTabWidget, &o, p, &over); });
        QImage const b = paintWith(o.rect.size(), [&](QPainter* p) { style->drawPrimitive(QStyle::PE_FrameTabWidget, &o, p, &plain); });
        if (shape == QTabBar::TriangularNorth)
            EXPECT_NE(a, b);
        else
            EXPECT_EQ(a, b) << int(shape);
    }
}

// A status bar of a maximized window is one plate without end caps.
TEST_F(Drawing, StatusBarsOfMaximizedWindowsHaveNoEndCaps)
{
    QImage const leftCap = skinImage(QStringLiteral(":/style/"), "skin/statusbar-plate-left.png");
    ASSERT_FALSE(leftCap.isNull());
    QWidget maximized;
    maximized.setWindowState(Qt::WindowMaximized);
    QWidget normal;
    QStyleOption o;
    o.rect = QRect(0, 0, 80, leftCap.height());
    o.state = QStyle::State_Enabled;
    QImage const plate = paintWith(o.rect.size(), [&](QPainter* p) { style->drawPrimitive(QStyle::PE_PanelStatusBar, &o, p, &maximized); });
    QImage const capped = paintWith(o.rect.size(), [&](QPainter* p) { style->drawPrimitive(QStyle::PE_PanelStatusBar, &o, p, &normal); });
    EXPECT_TRUE(contains(capped, leftCap, QPoint(0, 0)));
    EXPECT_FALSE(contains(plate, leftCap, QPoint(0, 0)));
    EXPECT_NE(plate, emptyImage(o.rect.size()));
}

} // namespace
