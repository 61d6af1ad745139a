// The skin's measurements: pixel metrics, layout spacing, content sizes,
// sub-control rectangles and hit tests, with the values the skin's images
// and the documented examples give.
#include "style/NuvelStyle.h"
#include "style/StyleManager.h"

#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPixmapCache>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QToolButton>

#include <memory>

using namespace Nuvel::Style;

namespace {

// Measures a skin image from the compiled-in resources, so a test's expected value moves with the
// artwork instead of being a copied number. A path that fails to load gives a null pixmap of size
// 0 x 0 and no error, which is why several tests first check that a measured size is above zero.
QSize skinImage(char const* name) { return QPixmap(QStringLiteral(":/style/") + QLatin1String(name)).size(); }

// Gives each test its own style object. Nothing a test changes on the style reaches the next one;
// the pixmap cache is the state they share.
class Geometry : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // QPixmapCache belongs to the whole process. It is emptied before the style is built, so
        // an image left there by an earlier test cannot answer a lookup in this one.
        QPixmapCache::clear();
        style.reset(new NuvelStyle);
    }
    std::unique_ptr<NuvelStyle> style;
};

// A style whose images come from a folder of the test's own.
class FolderStyle : public NuvelStyle
{
public:
    explicit FolderStyle(QString root) : m_root(std::move(root)) {}
    // Returns the root unchanged, so whoever constructs the style supplies the trailing slash, as
    // the size grip test does.
    QString prefix() const override { return m_root; }

private:
    QString m_root;
};

// These lookups pass neither an option nor a widget, so they pin the answers given without
// context. Some metrics change once there is one: the tab overlap is 3 here, but 2 or 1 in
// ShapeDependentMetrics, where a tab option tells the shape.
TEST_F(Geometry, FixedMetricsHoldTheirValues)
{
    // The -1 of the two layout spacings is a signal, not a distance: it makes Qt's layouts ask
    // layoutSpacing() for each pair of neighbouring controls. A plain number here would bypass the
    // pair table checked in LayoutSpacingFollowsTheControlPairs.
    struct Row {
        QStyle::PixelMetric metric;
        int value;
    } const rows[] = {
        {QStyle::PM_ButtonDefaultIndicator, 0}, {QStyle::PM_MenuHMargin, 0},        {QStyle::PM_ToolBarItemMargin, 0},
        {QStyle::PM_ButtonShiftHorizontal, 1},  {QStyle::PM_DockWidgetFrameWidth, 1}, {QStyle::PM_MenuPanelWidth, 2},
        {QStyle::PM_DockWidgetTitleMargin, 2},  {QStyle::PM_MenuBarItemSpacing, 3},  {QStyle::PM_SplitterWidth, 4},
        {QStyle::PM_DockWidgetSeparatorExtent, 6}, {QStyle::PM_ToolBarHandleExtent, 9},
        {QStyle::PM_ToolBarExtensionExtent, 11}, {QStyle::PM_TabBarIconSize, 12}, {QStyle::PM_ScrollBarSliderMin, 18},
        {QStyle::PM_DockWidgetHandleExtent, 20}, {QStyle::PM_ToolBarIconSize, 27}, {QStyle::PM_MaximumDragDistance, -1},
        {QStyle::PM_LayoutHorizontalSpacing, -1}, {QStyle::PM_LayoutVerticalSpacing, -1},
        {QStyle::PM_TabBarTabOverlap, 3}, {QStyle::PM_TabBarTabVSpace, 2}, {QStyle::PM_TitleBarHeight, 30},
        {QStyle::PM_ToolBarFrameWidth, 2}, {QStyle::PM_SliderTickmarkOffset, 0}, {QStyle::PM_SliderSpaceAvailable, 0},
        {QStyle::PM_DefaultFrameWidth, 2}, {QStyle::PixelMetric(QStyle::PM_CustomBase + 1), 17},
    };
    for (Row const& row : rows)
        EXPECT_EQ(style->pixelMetric(row.metric), row.value) << row.metric;
    QMenu menu;
    // The widget alone changes the answer: a menu gets a frame of 1 where the table above expects
    // 2.
    EXPECT_EQ(style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &menu), 1);
}

TEST_F(Geometry, MetricsFollowTheSkinImages)
{
    // Thickness, length and indicator metrics equal one side of an image. The size grip and the
    // left margin are the grip image's height less 5, so both move together when that image
    // changes.
    struct Row {
        QStyle::PixelMetric metric;
        int value;
    } const rows[] = {
        {QStyle::PM_ScrollBarExtent, skinImage("skin/scrollbars-h-left.png").height()},
        {QStyle::PM_SliderThickness, skinImage("skin/palette-slider-button.png").height()},
        {QStyle::PM_SliderControlThickness, skinImage("skin/palette-slider-h-tint.png").height()},
        {QStyle::PM_SliderLength, skinImage("skin/palette-slider-button.png").width()},
        {QStyle::PM_IndicatorWidth, skinImage("skin/checkbox-normal.png").width()},
        {QStyle::PM_IndicatorHeight, skinImage("skin/checkbox-normal.png").height()},
        {QStyle::PM_ExclusiveIndicatorWidth, skinImage("skin/radiobutton-normal.png").width()},
        {QStyle::PM_SizeGripSize, skinImage("skin/statusbar-resizeico.png").height() - 5},
        {QStyle::PM_LayoutLeftMargin, skinImage("skin/statusbar-resizeico.png").height() - 5},
    };
    for (Row const& row : rows) {
        EXPECT_EQ(style->pixelMetric(row.metric), row.value) << row.metric;
        // Without this, a missing image could pass unnoticed, as an expected 0 might match a
        // metric that also came out as 0.
        EXPECT_GT(row.value, 0) << row.metric;
    }
    // Scroll-bar extent by size class.
    QScrollBar mini, midi;
    // The size class travels as a dynamic property on the widget, so the metric can only see it
    // when the widget is passed along with the query.
    mini.setProperty(nuvelShapeProperty, QLatin1String(nuvelShapeScrollMini));
    midi.setProperty(nuvelShapeProperty, QLatin1String(nuvelShapeScrollMidi));
    EXPECT_EQ(style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &mini),
              skinImage("skin/mini/scrollbars-h-left.png").height());
    EXPECT_EQ(style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &midi),
              skinImage("skin/midi/scrollbars-h-left.png").height());
    // Shows that the mini and the normal image really differ in height. If they were equal, the
    // mini check above would also pass for a style that ignored the property.
    EXPECT_LT(skinImage("skin/mini/scrollbars-h-left.png").height(), skinImage("skin/scrollbars-h-left.png").height());
}

// Works the margin rule through with a known image: a grip 12 high gives 12 - 5 = 7 for the grip
// metric and for all four layout margins.
TEST_F(Geometry, ASizeGripTwelvePixelsHighGivesMarginsOfSeven)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // QImage::save() does not create folders, so the skin folder has to exist before the image is
    // written.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("skin")));
    QImage grip(9, 12, QImage::Format_ARGB32);
    grip.fill(Qt::red);
    ASSERT_TRUE(grip.save(dir.path() + QStringLiteral("/skin/statusbar-resizeico.png")));
    // Pixmaps may still be cached from earlier lookups; clearing here makes the folder style start
    // from the file just written.
    QPixmapCache::clear();
    FolderStyle folder(dir.path() + QLatin1Char('/'));
    for (auto metric : {QStyle::PM_SizeGripSize, QStyle::PM_LayoutLeftMargin, QStyle::PM_LayoutTopMargin,
                        QStyle::PM_LayoutRightMargin, QStyle::PM_LayoutBottomMargin})
        EXPECT_EQ(folder.pixelMetric(metric), 7) << metric;
    // The width is the image's own 9, while the height is the reduced 7. The contents size of 1 x
    // 1 plays no part in the result.
    EXPECT_EQ(folder.sizeFromContents(QStyle::CT_SizeGrip, nullptr, QSize(1, 1)), QSize(9, 7));
    // Drops whatever was cached from the temporary folder, which is deleted when the test ends.
    QPixmapCache::clear();
}

TEST_F(Geometry, ShapeDependentMetrics)
{
    QToolButton tool;
    tool.setProperty(nuvelShapeProperty, QLatin1String(nuvelShapeToolBtn));
    QPushButton push;
    QMenu iconMenu;
    iconMenu.setProperty(nuvelShapeProperty, QLatin1String(nuvelIconMenu));
    QToolButton topBar;
    topBar.setProperty(nuvelShapeProperty, QLatin1String(nuvelShapeTopBar));
    EXPECT_EQ(style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &tool), 27);
    EXPECT_EQ(style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &iconMenu), 20);
    // A button without a shape property falls through to the base style. The expected value is
    // asked from that style because it is not fixed by the skin.
    EXPECT_EQ(style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &push),
              style->baseStyle()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &push));
    // The top bar shape removes the frame: 0 here, against 2 when no widget is given.
    EXPECT_EQ(style->pixelMetric(QStyle::PM_ToolBarFrameWidth, nullptr, &topBar), 0);

    QStyleOptionTab rounded, triangular;
    rounded.shape = QTabBar::RoundedNorth;
    triangular.shape = QTabBar::TriangularSouth;
    // The shape in the tab option selects the value, and in both metrics the rounded tabs get one
    // pixel more than the triangular ones: 2 against 1, and 6 against 5.
    EXPECT_EQ(style->pixelMetric(QStyle::PM_TabBarTabOverlap, &rounded), 2);
    EXPECT_EQ(style->pixelMetric(QStyle::PM_TabBarTabOverlap, &triangular), 1);
    EXPECT_EQ(style->pixelMetric(QStyle::PM_TabBarTabVSpace, &rounded), 6);
    EXPECT_EQ(style->pixelMetric(QStyle::PM_TabBarTabVSpace, &triangular), 5);

    QStyleOptionSlider slider;
    slider.orientation = Qt::Horizontal;
    slider.rect = QRect(0, 0, 100, 20);
    slider.tickPosition = QSlider::NoTicks;
    // The offset is 12 only when the slider has ticks. SliderGrooveAndHandle relies on the same 12
    // to place the groove.
    EXPECT_EQ(style->pixelMetric(QStyle::PM_SliderTickmarkOffset, &slider), 0);
    slider.tickPosition = QSlider::TicksBelow;
    EXPECT_EQ(style->pixelMetric(QStyle::PM_SliderTickmarkOffset, &slider), 12);
    // The space available is the travel of the handle, the slider's length less the handle's: a
    // handle 10 wide would leave 100 - 10 = 90.
    EXPECT_EQ(style->pixelMetric(QStyle::PM_SliderSpaceAvailable, &slider),
              100 - skinImage("skin/palette-slider-button.png").width());
}

TEST_F(Geometry, TitleBarHeightIsAtLeastThirty)
{
    // The small font is meant to leave the floor of 30 in force and the large one to let the line
    // spacing exceed it. The spacing is read from the label because it depends on the installed
    // font.
    for (int pixels : {10, 30}) {
        QLabel label;
        QFont font = label.font();
        font.setPixelSize(pixels);
        label.setFont(font);
        int const spacing = label.fontMetrics().lineSpacing();
        EXPECT_EQ(style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &label), std::max(30, spacing)) << pixels;
    }
}

TEST_F(Geometry, LayoutSpacingFollowsTheControlPairs)
{
    using CT = QSizePolicy;
    // Here a is the first control of the pair and b the one that follows it, and the rows pin the
    // spacing for that order. The two directions can differ: radio buttons stand 8 apart side by
    // side but only 1 apart when stacked.
    struct Row {
        QSizePolicy::ControlType a, b;
        int horizontal, vertical;
    } const rows[] = {
        {CT::Label, CT::LineEdit, 5, 5},        {CT::RadioButton, CT::RadioButton, 8, 1},
        {CT::CheckBox, CT::CheckBox, 8, 2},     {CT::CheckBox, CT::RadioButton, 8, 2},
        {CT::PushButton, CT::CheckBox, 10, 9},  {CT::LineEdit, CT::ButtonBox, 11, 11},
        {CT::Frame, CT::Label, 11, 11},         {CT::Slider, CT::SpinBox, 7, 7},
        {CT::ComboBox, CT::CheckBox, 8, 7},     {CT::DefaultType, CT::ToolButton, 6, 6},
    };
    for (Row const& row : rows) {
        EXPECT_EQ(style->layoutSpacing(row.a, row.b, Qt::Horizontal), row.horizontal) << row.a << " " << row.b;
        EXPECT_EQ(style->layoutSpacing(row.a, row.b, Qt::Vertical), row.vertical) << row.a << " " << row.b;
    }
}

TEST_F(Geometry, ContentSizesFollowTheImages)
{
    int const left = skinImage("skin/palette-button-left.png").width();
    int const right = skinImage("skin/palette-button-right.png").width();
    int const height = skinImage("skin/palette-button-tint.png").height();
    QStyleOptionButton button;
    QPushButton plain, joined, texted(QStringLiteral("Go"));
    joined.setProperty(nuvelShapeProperty, QLatin1String(nuvelShapeLeft));
    // The width is the contents plus both end caps, and the height comes from the tint image
    // rather than the contents' 5. With caps of 6 each, the plain button would be 6 + 40 + 6 = 52
    // wide.
    EXPECT_EQ(style->sizeFromContents(QStyle::CT_PushButton, &button, QSize(40, 5), &plain),
              QSize(left + 40 + right, height));
    // A button with the left shape has a single pixel in place of its left cap, so with caps of 6
    // it would be 1 + 40 + 6 = 47 wide.
    EXPECT_EQ(style->sizeFromContents(QStyle::CT_PushButton, &button, QSize(40, 5), &joined),
              QSize(1 + 40 + right, height));
    // A button that has text gets 10 pixels more than one without; the style reads the text from
    // the widget, as the option's text is empty in all three calls.
    EXPECT_EQ(style->sizeFromContents(QStyle::CT_PushButton, &button, QSize(40, 5), &texted),
              QSize(left + 40 + right + 10, height));

    // A tool-shaped button with an icon is its icon's size.
    QToolButton tool;
    tool.setProperty(nuvelShapeProperty, QLatin1String(nuvelShapeTool));
    QPixmap icon(24, 24);
    icon.fill(Qt::blue);
    tool.setIcon(QIcon(icon));
    QStyleOptionToolButton toolOption;
    EXPECT_EQ(style->sizeFromContents(QStyle::CT_ToolButton, &toolOption, QSize(60, 70), &tool), QSize(24, 24));

    QStyleOptionProgressBar bar;
    bar.orientation = Qt::Horizontal;
    // The thickness across the bar is fixed and the 9 asked for is ignored. Which side is the
    // thickness follows the orientation, hence the height here and the width below.
    EXPECT_EQ(style->sizeFromContents(QStyle::CT_ProgressBar, &bar, QSize(50, 9)).height(), progressBarHeight + 4);
    bar.orientation = Qt::Vertical;
    EXPECT_EQ(style->sizeFromContents(QStyle::CT_ProgressBar, &bar, QSize(9, 50)).width(), progressBarHeight + 4);

    QStyleOptionMenuItem separator;
    separator.menuItemType = QStyleOptionMenuItem::Separator;
    // A separator without text is a 2 pixel line. With a title it grows to one line of text,
    // measured with the font metrics the option carries.
    EXPECT_EQ(style->sizeFromContents(QStyle::CT_MenuItem, &separator, QSize(30, 10)).height(), 2);
    separator.text = QStringLiteral("Section");
    EXPECT_EQ(style->sizeFromContents(QStyle::CT_MenuItem, &separator, QSize(30, 10)).height(),
              separator.fontMetrics.lineSpacing());

    // A vertical medium scroll bar.
    QScrollBar midi;
    midi.setProperty(nuvelShapeProperty, QLatin1String(nuvelShapeScrollMidi));
    QStyleOptionSlider scroll;
    scroll.orientation = Qt::Vertical;
    QSize const size = style->sizeFromContents(QStyle::CT_ScrollBar, &scroll, QSize(1, 1), &midi);
    EXPECT_EQ(size.width(), style->pixelMetric(QStyle::PM_ScrollBarExtent, &scroll, &midi));
    // The smallest useful bar is the minimum slider of 18 plus two arrow buttons. Each arrow image
    // also includes a cap that counts as track, so the cap is taken off: an image 20 high with a
    // cap of 5 would give 18 + 2 * 15 = 48.
    EXPECT_EQ(size.height(), 18 + 2 * (skinImage("skin/midi/scrollbars-v-up.png").height() - scrollBarCapHeight));

    QStyleOptionComboBox combo;
    EXPECT_EQ(style->sizeFromContents(QStyle::CT_ComboBox, &combo, QSize(50, 5)).height(),
              skinImage("skin/palette-dropbox-htint.png").height());
    QStyleOptionSpinBox spin;
    EXPECT_EQ(style->sizeFromContents(QStyle::CT_SpinBox, &spin, QSize(50, 5)).height(),
              skinImage("skin/palette-input-htint.png").height());
}

TEST_F(Geometry, SpinBoxButtonsFitTheirImages)
{
    QSize const b = skinImage("skin/palette-input-right-plus.png");
    int const bh = b.height(), bw = b.width();
    ASSERT_GT(bh, 0);
    // The button column needs 2 * bh + 1 rows. For bh = 10, a box 22 high uses rows 0 to 21 with
    // the up button on 0 to 9, and a box 23 high uses rows 1 to 21 with it on 1 to 10. When the
    // box is too low for that, the halves are cut from the height: at 20 the up button has rows 0
    // to 8 and the down button 9 to 18.
    struct Row {
        int height;
        int top, bottom;    // the column
        int upBottom;       // last row of the up button
    } const rows[] = {
        {2 * bh + 2, 0, 2 * bh + 1, bh - 1},              // one pixel over: full height
        {2 * bh + 3, 1, 2 * bh + 1, bh},                  // two over: centred one lower
        {20, 0, 19, (19 / 2) - 1},                        // too low, even: down is one row taller
        {19, 0, 18, (18 / 2) - 1},                        // too low, odd: equal halves
    };
    for (Row const& row : rows) {
        QStyleOptionSpinBox spin;
        spin.rect = QRect(0, 0, 80, row.height);
        spin.buttonSymbols = QAbstractSpinBox::UpDownArrows;
        QRect const up = style->subControlRect(QStyle::CC_SpinBox, &spin, QStyle::SC_SpinBoxUp);
        QRect const down = style->subControlRect(QStyle::CC_SpinBox, &spin, QStyle::SC_SpinBoxDown);
        QRect const frame = style->subControlRect(QStyle::CC_SpinBox, &spin, QStyle::SC_SpinBoxFrame);
        QRect const edit = style->subControlRect(QStyle::CC_SpinBox, &spin, QStyle::SC_SpinBoxEditField);
        // Rectangles built from two points include both corners, so 79 is the last column of a box
        // 80 wide. The down button stops one row above the frame's bottom, and the edit field is
        // inset by one pixel and ends right where the button column begins.
        EXPECT_EQ(frame, QRect(QPoint(0, row.top), QPoint(79, row.bottom))) << row.height;
        EXPECT_EQ(up, QRect(QPoint(80 - bw, row.top), QPoint(79, row.upBottom))) << row.height;
        EXPECT_EQ(down, QRect(QPoint(80 - bw, row.upBottom + 1), QPoint(79, row.bottom - 1))) << row.height;
        EXPECT_EQ(edit, QRect(QPoint(1, row.top + 1), QPoint(79 - bw, row.bottom - 1))) << row.height;
    }
    // Right to left: mirrored once.
    QStyleOptionSpinBox spin;
    spin.rect = QRect(0, 0, 80, 2 * bh + 2);
    spin.direction = Qt::RightToLeft;
    EXPECT_EQ(style->subControlRect(QStyle::CC_SpinBox, &spin, QStyle::SC_SpinBoxUp).left(), 0);
    // The field starts at column 1 left to right, so its mirrored right end is 79 - 1 = 78.
    EXPECT_EQ(style->subControlRect(QStyle::CC_SpinBox, &spin, QStyle::SC_SpinBoxEditField).right(), 80 - 1 - 1);
    spin.buttonSymbols = QAbstractSpinBox::NoButtons;
    EXPECT_TRUE(style->subControlRect(QStyle::CC_SpinBox, &spin, QStyle::SC_SpinBoxUp).isNull());
}

// Builds a horizontal, enabled bar 14 high. Position and value are set to the same number, as for
// a bar that is not being dragged, and the state is set explicitly so that a test can take the
// enabled flag away.
QStyleOptionSlider scrollOption(int length, int minimum, int maximum, int value, int page)
{
    QStyleOptionSlider bar;
    bar.orientation = Qt::Horizontal;
    bar.rect = QRect(0, 0, length, 14);
    bar.minimum = minimum;
    bar.maximum = maximum;
    bar.sliderPosition = bar.sliderValue = value;
    bar.pageStep = page;
    bar.state = QStyle::State_Enabled | QStyle::State_Horizontal;
    return bar;
}

TEST_F(Geometry, ScrollBarPartsFollowTheArrowImages)
{
    // The arrow image is wider than the button it draws, because it carries the rounded start of
    // the track as well. Only the part without that cap counts as button.
    int const b = skinImage("skin/scrollbars-h-left.png").width() - scrollBarCapWidth;
    ASSERT_GT(b, 0);
    int const length = 200, a = length - 2 * b;
    QStyleOptionSlider bar = scrollOption(length, 0, 100, 0, 100);
    // Captures the option by reference, so later changes to bar, including assigning a whole new
    // option, show in the next call.
    auto rect = [&](QStyle::SubControl sub, QWidget* w = nullptr) {
        return style->subControlRect(QStyle::CC_ScrollBar, &bar, sub, w);
    };
    // The slider takes page / (range + page) of the track: 100 / (100 + 100), or half. With b = 20
    // the track is 160 long and the slider 80, covering 20 to 99.
    int const sl = 100 * a / 200;
    EXPECT_EQ(rect(QStyle::SC_ScrollBarSubLine), QRect(0, 0, b, 14));
    EXPECT_EQ(rect(QStyle::SC_ScrollBarAddLine), QRect(length - b, 0, b, 14));
    EXPECT_EQ(rect(QStyle::SC_ScrollBarGroove), QRect(QPoint(b, 0), QPoint(length - 1 - b, 13)));
    EXPECT_EQ(rect(QStyle::SC_ScrollBarSlider), QRect(b, 0, sl, 14));
    // The pages meet under the middle of the slider, not at its ends. With b = 20 the first covers
    // 20 to 59 and the second 60 to 179, so both overlap the slider.
    EXPECT_EQ(rect(QStyle::SC_ScrollBarSubPage), QRect(QPoint(b, 0), QPoint(b + sl / 2 - 1, 13)));
    EXPECT_EQ(rect(QStyle::SC_ScrollBarAddPage), QRect(QPoint(b + sl / 2, 0), QPoint(length - 1 - b, 13)));

    // Hit tests, in the documented order.
    EXPECT_EQ(style->hitTestComplexControl(QStyle::CC_ScrollBar, &bar, QPoint(b + 1, 5)), QStyle::SC_ScrollBarSlider);
    EXPECT_EQ(style->hitTestComplexControl(QStyle::CC_ScrollBar, &bar, QPoint(1, 5)), QStyle::SC_ScrollBarSubLine);
    EXPECT_EQ(style->hitTestComplexControl(QStyle::CC_ScrollBar, &bar, QPoint(length - 1, 5)),
              QStyle::SC_ScrollBarAddLine);
    EXPECT_EQ(style->hitTestComplexControl(QStyle::CC_ScrollBar, &bar, QPoint(length - b - 2, 5)),
              QStyle::SC_ScrollBarAddPage);

    // "ScrollOver": the add-line button overhangs by one pixel.
    QScrollBar over;
    over.setProperty(nuvelShapeProperty, QLatin1String(nuvelShapeScrollOver));
    // The button keeps its length b and moves right, so its last pixel is at 200 while the bar's
    // rectangle ends at 199.
    EXPECT_EQ(rect(QStyle::SC_ScrollBarAddLine, &over), QRect(length - b + 1, 0, b, 14));

    // Disabled: no slider, the pages meet at the middle.
    bar.state &= ~QStyle::State_Enabled;
    EXPECT_TRUE(rect(QStyle::SC_ScrollBarSlider).isNull());
    EXPECT_EQ(rect(QStyle::SC_ScrollBarSubPage).right() + 1, length / 2);
    EXPECT_EQ(rect(QStyle::SC_ScrollBarAddPage).left(), length / 2);

    // A huge range gets the minimum slider length; an empty one the track.
    bar = scrollOption(length, 0, 1073741824, 0, 1000000000);
    EXPECT_EQ(rect(QStyle::SC_ScrollBarSlider).width(), 18);
    // With minimum equal to maximum there is nothing to scroll, so the slider fills the track.
    bar = scrollOption(length, 5, 5, 5, 10);
    EXPECT_EQ(rect(QStyle::SC_ScrollBarSlider).width(), a);
}

TEST_F(Geometry, SliderGrooveAndHandle)
{
    // k is the handle's height, c the groove's height and L the handle's length. The rectangle is
    // k high, so the handle fills it and the groove is centred in it.
    int const k = skinImage("skin/palette-slider-button.png").height();
    int const c = skinImage("skin/palette-slider-h-tint.png").height();
    int const L = skinImage("skin/palette-slider-button.png").width();
    QStyleOptionSlider slider;
    slider.orientation = Qt::Horizontal;
    slider.rect = QRect(0, 0, 110, k);
    slider.minimum = 0;
    slider.maximum = 100;
    slider.sliderPosition = 50;
    // The style's own custom control shares the slider's geometry and hit testing, so both run
    // through the same checks.
    for (auto control : {QStyle::CC_Slider, QStyle::ComplexControl(QStyle::CC_CustomBase + 1)}) {
        EXPECT_EQ(style->subControlRect(control, &slider, QStyle::SC_SliderGroove), QRect(0, (k - c) / 2, 110, c));
        QRect const handle = style->subControlRect(control, &slider, QStyle::SC_SliderHandle);
        // The handle's left edge travels over 110 - L pixels, not 110, so that it stays inside at
        // the maximum. With L = 10 and value 50 it starts at 50.
        EXPECT_EQ(handle, QRect(QStyle::sliderPositionFromValue(0, 100, 50, 110 - L), 0, L, k));
        EXPECT_EQ(style->hitTestComplexControl(control, &slider, handle.center()), QStyle::SC_SliderHandle);
        EXPECT_EQ(style->hitTestComplexControl(control, &slider, QPoint(2, k / 2)), QStyle::SC_SliderGroove);
    }
    // With ticks the groove moves down by the tick offset.
    slider.tickPosition = QSlider::TicksAbove;
    slider.rect = QRect(0, 0, 110, k + 12);
    EXPECT_EQ(style->subControlRect(QStyle::CC_Slider, &slider, QStyle::SC_SliderGroove).top(), 12);
    // The handle stays centred on the groove after the shift. With k = 17 and c = 7 the groove
    // covers rows 12 to 18 and the handle 7 to 23, both centred on row 15.
    EXPECT_EQ(style->subControlRect(QStyle::CC_Slider, &slider, QStyle::SC_SliderHandle).top(), 12 - (k - c) / 2);
}

TEST_F(Geometry, ComboBoxFieldAndArrow)
{
    QStyleOptionComboBox combo;
    combo.rect = QRect(0, 0, 100, 22);
    int const rw = skinImage("skin/palette-dropbox-right.png").width();
    int const lw = skinImage("skin/palette-dropbox-left.png").width();
    EXPECT_EQ(style->subControlRect(QStyle::CC_ComboBox, &combo, QStyle::SC_ComboBoxArrow),
              QRect(100 - rw, 0, rw, 22));
    // The field lies between the start cap and the end part, and the frame width of 2 is taken off
    // above and below: rows 2 to 19 of 22.
    EXPECT_EQ(style->subControlRect(QStyle::CC_ComboBox, &combo, QStyle::SC_ComboBoxEditField),
              QRect(QPoint(lw, 2), QPoint(99 - rw, 19)));
    // An editable combo box uses the arrow image as its end part, so the arrow's width changes
    // with this flag.
    combo.editable = true;
    int const arrow = skinImage("skin/palette-dropbox-arrow.png").width();
    EXPECT_EQ(style->subControlRect(QStyle::CC_ComboBox, &combo, QStyle::SC_ComboBoxArrow).left(), 100 - arrow);
}

// The edit field runs from the start cap to the end part, the cap and the
// end of the combo box's kind (the field's left image, the arrow image
// when editable), mirrored right to left; the arrow is the end part.
TEST_F(Geometry, ComboBoxFieldAndArrowOfBothKindsInBothDirections)
{
    int const f = style->pixelMetric(QStyle::PM_DefaultFrameWidth);
    for (bool const editable : {false, true}) {
        int const lw = skinImage(editable ? "skin/palette-input-left.png" : "skin/palette-dropbox-left.png").width();
        int const rw = skinImage(editable ? "skin/palette-dropbox-arrow.png" : "skin/palette-dropbox-right.png").width();
        for (Qt::LayoutDirection const direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            QStyleOptionComboBox combo;
            // The rectangle starts away from the origin, so a result that forgets its offset
            // fails. With lw = 4 and rw = 20 the field covers columns 14 to 109 and the arrow 110
            // to 129; right to left they become 30 to 125 and 10 to 29.
            combo.rect = QRect(10, 5, 120, 26);
            combo.editable = editable;
            combo.direction = direction;
            QRect edit(QPoint(10 + lw, 5 + f), QPoint(129 - rw, 30 - f));
            QRect arrow(QPoint(130 - rw, 5), QPoint(129, 30));
            if (direction == Qt::RightToLeft) {
                edit = QRect(QPoint(10 + rw, 5 + f), QPoint(129 - lw, 30 - f));
                arrow = QRect(QPoint(10, 5), QPoint(9 + rw, 30));
            }
            EXPECT_EQ(style->subControlRect(QStyle::CC_ComboBox, &combo, QStyle::SC_ComboBoxEditField), edit)
                << editable << " " << direction;
            EXPECT_EQ(style->subControlRect(QStyle::CC_ComboBox, &combo, QStyle::SC_ComboBoxArrow), arrow)
                << editable << " " << direction;
        }
    }
}

TEST_F(Geometry, TitleBarButtonsStepFromTheRight)
{
    QStyleOptionTitleBar title;
    title.rect = QRect(0, 0, 200, 20);
    title.titleBarFlags = Qt::WindowSystemMenuHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowMaximizeButtonHint;
    auto rect = [&](QStyle::SubControl sub) { return style->subControlRect(QStyle::CC_TitleBar, &title, sub); };
    // Buttons are 13 wide and step by 14, leaving one pixel between them: close starts at 182,
    // maximize at 168 and minimize at 154.
    EXPECT_EQ(rect(QStyle::SC_TitleBarCloseButton), QRect(199 - 3 - 14, 4, 13, 13));
    EXPECT_EQ(rect(QStyle::SC_TitleBarMaxButton), QRect(199 - 3 - 28, 4, 13, 13));
    EXPECT_EQ(rect(QStyle::SC_TitleBarMinButton), QRect(199 - 3 - 42, 4, 13, 13));
    EXPECT_EQ(rect(QStyle::SC_TitleBarSysMenu), QRect(4, 4, 13, 13));
    EXPECT_EQ(rect(QStyle::SC_TitleBarLabel), QRect(QPoint(14, 0), QPoint(199 - 14 - 28, 19)));
    // Without its hint the help button still has a place, beyond the others.
    EXPECT_EQ(rect(QStyle::SC_TitleBarContextHelpButton), QRect(199 - 3 - 42, 4, 13, 13));
    // A minimized window shows the restore button instead of minimize.
    title.titleBarState = Qt::WindowMinimized;
    // The lambda holds the option by reference and so sees the new state. Restore takes the place
    // minimize had, at 154.
    EXPECT_EQ(rect(QStyle::SC_TitleBarNormalButton), QRect(199 - 3 - 42, 4, 13, 13));
}

TEST_F(Geometry, TabTextAndButtonsLeaveRoomForEachOther)
{
    QStyleOptionTab tab;
    tab.shape = QTabBar::TriangularNorth;
    tab.rect = QRect(0, 0, 100, 24);
    tab.rightButtonSize = QSize(10, 10);
    QRect text;
    style->tabLayout(&tab, nullptr, &text, nullptr);
    // From the last column 99, the text gives up 2 for padding, 10 for the button and 4 for the
    // gap, and ends at 83.
    EXPECT_EQ(text.right(), 99 - 2 - 10 - 4);
    QLabel overlay;
    // With this property on the widget the button lies over the text, so only the padding of 2 is
    // taken off and the text ends at 97.
    overlay.setProperty("styleOverlayTabButtonRight", true);
    style->tabLayout(&tab, &overlay, &text, nullptr);
    EXPECT_EQ(text.right(), 99 - 2);
    // A tab without icon leaves the icon rectangle alone.
    QRect icon(1, 2, 3, 4);
    style->tabLayout(&tab, nullptr, &text, &icon);
    EXPECT_EQ(icon, QRect(1, 2, 3, 4));
    // The right button sits hpadding from the far end, midHeight down.
    QRect const button = style->subElementRect(QStyle::SE_TabBarTabRightButton, &tab);
    EXPECT_EQ(button.size(), QSize(10, 10));
    // Centred in the height: (24 - 10) / 2 = 7.
    EXPECT_EQ(button.top(), 7);
}

} // namespace

// The top bar is the plate's height, or its owner's taller minimum (a bar of
// large buttons) with the plate stretched across it once, never tiled.
TEST_F(Geometry, TopBarTakesThePlateOrItsOwnersHeightWithThePlateStretched)
{
    int const plateHeight = skinImage("skin/buttonbar-plate-htint.png").height();
    ASSERT_GT(plateHeight, 0);
    struct Case {
        int minimum;
        int expected;
    };
    // The cases are no minimum, one below the plate's height and one meant to be above it. The
    // first two end at the plate's height; the last keeps its 50.
    for (Case const c : {Case{0, plateHeight}, Case{plateHeight - 10, plateHeight}, Case{50, 50}}) {
        // Minimum height and shape are both set before polish(), which reads them to choose the
        // height.
        QFrame bar;
        bar.setMinimumHeight(c.minimum);
        bar.setProperty(nuvelShapeProperty, QLatin1String(nuvelShapeTopBar));
        style->polish(&bar);
        EXPECT_EQ(bar.minimumHeight(), c.expected) << c.minimum;
        // Minimum and maximum come out equal, which fixes the bar's height so a layout can neither
        // stretch nor squeeze it.
        EXPECT_EQ(bar.maximumHeight(), c.expected) << c.minimum;
        QImage const plate = bar.palette().brush(QPalette::Window).texture().toImage();
        // An assertion that stops the test, because the pixel reads below need an image with rows
        // in it.
        ASSERT_EQ(plate.height(), c.expected) << c.minimum;
        // One gradient from top to bottom: the last row is not the first.
        EXPECT_NE(plate.pixel(0, 0), plate.pixel(0, plate.height() - 1)) << c.minimum;
        // Polishing again keeps the height.
        style->polish(&bar);
        EXPECT_EQ(bar.maximumHeight(), c.expected) << c.minimum;
    }
}
