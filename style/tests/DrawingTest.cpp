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

#include <functional>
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

// The table of rounded tabs against its goldens (style_gallery writes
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

} // namespace
