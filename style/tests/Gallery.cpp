/*
 * Paints a fixed set of widgets in a style chosen by name and returns the result as an image. Both
 * render functions first apply the style, then build the widgets, give the panel its size and grab
 * it without showing it. Ordinary widgets cover the looks that their own settings can reach; the
 * small painting widgets fill hand-made style options for the rest, such as hover and pressed, and
 * pass them to the style. The applied style is shared by the whole application, and nothing here
 * puts the former one back.
 */
#include "Gallery.h"

#include "style/ExtendedSliderOption.h"
#include "style/NuvelOldStyle.h"
#include "style/NuvelStyle.h"
#include "style/StyleIcons.h"
#include "style/StyleManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmapCache>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Nuvel::Style;

namespace GalleryTest {

namespace {

// A slider painted with the extended option: its groove filled by a
// gradient brush.
class BrushSlider : public QWidget
{
public:
    // The fixed size also sets the painted area: initFrom copies the widget's rectangle into the
    // option, so the slider is 140 by 24.
    BrushSlider() { setFixedSize(140, 24); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        ExtendedSliderOption option;
        option.initFrom(this);
        option.orientation = Qt::Horizontal;
        option.minimum = 0;
        option.maximum = 100;
        // The position places the handle and the value is the logical one. They are equal, as in a
        // slider that is not being dragged.
        option.sliderPosition = option.sliderValue = 30;
        option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
        // The gradient runs in widget coordinates, from x = 0 to x = 140, so halfway, at x = 70,
        // the colour is about (115, 40, 20).
        QLinearGradient gradient(0, 0, width(), 0);
        gradient.setColorAt(0, Qt::black);
        gradient.setColorAt(1, QColor(230, 80, 40));
        option.grooveBrush = QBrush(gradient);
        style()->drawComplexControl(QStyle::CC_Slider, &option, &p, this);
    }
};

// The old style's slider and level wedge, drawn by a NuvelOldStyle.
class OldStyleControls : public QWidget
{
public:
    OldStyleControls() { setFixedSize(150, 56); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Made at the first paint and shared by later ones, so it is not created before the
        // application object exists.
        static NuvelOldStyle old;
        QPainter p(this);
        QStyleOptionSlider option;
        option.initFrom(this);
        option.rect = QRect(0, 0, 140, 20);
        option.orientation = Qt::Horizontal;
        option.minimum = 0;
        option.maximum = 100;
        option.sliderPosition = option.sliderValue = 60;
        option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
        // The call goes to this object and not to style(), so the style name given to
        // renderGallery does not pick the painter here. Only what initFrom reads from the widget,
        // such as the palette, still follows the application.
        old.drawComplexControl(QStyle::CC_Slider, &option, &p, this);
        // Moves the origin below the slider: 20 pixels of slider and a gap of 6. The second
        // rectangle can start at 0 again and ends at 26 + 28 = 54, inside the height of 56.
        p.translate(0, 26);
        option.rect = QRect(0, 0, 140, 28);
        // Only the value changes for the second control. The option is reused, so sliderPosition
        // stays at 60, and the range and the sub-controls stay as well.
        option.sliderValue = 50;
        // Values from CC_CustomBase up are free for a style's own controls. The enum has no name
        // for this one, hence the cast, and the offset of 1 has to agree with the one
        // NuvelOldStyle draws.
        old.drawComplexControl(QStyle::ComplexControl(QStyle::CC_CustomBase + 1), &option, &p, this);
    }
};

// A window title bar drawn through the style.
class TitleBar : public QWidget
{
public:
    TitleBar(bool active, bool minimized) : m_active(active), m_minimized(minimized) { setFixedSize(220, 24); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QStyleOptionTitleBar option;
        option.initFrom(this);
        option.text = QStringLiteral("Window title");
        // By Qt's convention a style reads from these flags which buttons and which title the bar
        // has, so dropping a flag can remove a part from the picture.
        option.titleBarFlags = Qt::WindowSystemMenuHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                               Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint;
        // The field is a plain int that mixes style state bits with window state bits. They don't
        // collide: State_Active is 0x10000 and WindowMinimized is 1, so an active, minimized bar
        // would hold 0x10001.
        option.titleBarState = m_active ? int(QStyle::State_Active) : 0;
        if (m_minimized)
            option.titleBarState |= Qt::WindowMinimized;
        option.subControls = QStyle::SC_All;
        // Together with State_MouseOver below, this asks for the close button as it looks under
        // the mouse. State_Sunken is not set, so the button is hovered and not pressed.
        option.activeSubControls = QStyle::SC_TitleBarCloseButton;
        option.state |= QStyle::State_MouseOver;
        style()->drawComplexControl(QStyle::CC_TitleBar, &option, &p, this);
    }

private:
    bool m_active, m_minimized;
};

// States that widgets reach only under the mouse or while pressed, drawn
// straight through the style: normal, hover, pressed, disabled columns.
class StateStrip : public QWidget
{
public:
    // Room for four columns 138 apart: the last starts at 4 + 3 * 138 = 418 and its widest part
    // ends at 548. The lowest row ends at 118 + 24 = 142. A wider part or a new row needs a larger
    // size here.
    StateStrip() { setFixedSize(560, 150); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QStyle* s = style();
        // These values replace the state that initFrom sets, so focus or an active window has no
        // influence on the picture. The last column is disabled simply because State_Enabled is
        // missing.
        QStyle::State const states[4] = {QStyle::State_Enabled,
                                         QStyle::State_Enabled | QStyle::State_MouseOver,
                                         QStyle::State_Enabled | QStyle::State_MouseOver | QStyle::State_Sunken,
                                         QStyle::State_None};
        for (int c = 0; c < 4; ++c) {
            int const x = 4 + c * 138;
            QStyleOptionButton button;
            // initFrom overwrites the state and the rectangle, so it has to come before both are
            // set. The same order holds for each option below.
            button.initFrom(this);
            button.state = states[c];
            button.rect = QRect(x, 4, 70, 22);
            s->drawPrimitive(QStyle::PE_PanelButtonCommand, &button, &p, this);
            button.rect = QRect(x + 76, 8, 13, 13);
            // State_On is added for the check box and, as the option is reused, for the radio
            // button after it.
            button.state = states[c] | QStyle::State_On;
            s->drawPrimitive(QStyle::PE_IndicatorCheckBox, &button, &p, this);
            button.rect = QRect(x + 94, 7, 13, 13);
            s->drawPrimitive(QStyle::PE_IndicatorRadioButton, &button, &p, this);
            // The state is built afresh from the column's value, which drops State_On. The third
            // indicator is thus drawn partly checked and not checked.
            button.state = states[c] | QStyle::State_NoChange;
            button.rect = QRect(x + 112, 8, 13, 13);
            s->drawPrimitive(QStyle::PE_IndicatorCheckBox, &button, &p, this);

            QStyleOptionSlider bar;
            bar.initFrom(this);
            // Qt keeps the orientation twice, as this state flag and as the field below. A style
            // may read either, so the two must agree.
            bar.state = states[c] | QStyle::State_Horizontal;
            bar.orientation = Qt::Horizontal;
            bar.rect = QRect(x, 32, 130, 14);
            bar.minimum = 0;
            bar.maximum = 100;
            // By Qt's usual rule the handle takes pageStep / (range + pageStep) of the groove,
            // here 30 / 130 or about 23 %, unless a minimum length is larger.
            bar.pageStep = 30;
            bar.sliderPosition = bar.sliderValue = 40;
            bar.subControls = QStyle::SC_All;
            // Hover and pressed apply to the part named here. The first column names none; the
            // last names the handle as well, but its state holds neither the hover nor the pressed
            // bit.
            bar.activeSubControls = c == 0 ? QStyle::SC_None : QStyle::SC_ScrollBarSlider;
            s->drawComplexControl(QStyle::CC_ScrollBar, &bar, &p, this);
            bar.activeSubControls = c == 0 ? QStyle::SC_None : QStyle::SC_ScrollBarAddLine;
            // The second bar asks for its two line buttons alone, without groove and handle, so
            // that the button states show by themselves. The range and the value carry over from
            // the first bar.
            bar.subControls = QStyle::SC_ScrollBarAddLine | QStyle::SC_ScrollBarSubLine;
            bar.rect = QRect(x, 50, 130, 14);
            s->drawComplexControl(QStyle::CC_ScrollBar, &bar, &p, this);

            QStyleOptionSlider slider;
            slider.initFrom(this);
            slider.state = states[c];
            slider.orientation = Qt::Horizontal;
            slider.rect = QRect(x, 68, 130, 20);
            slider.minimum = 0;
            slider.maximum = 10;
            slider.sliderPosition = slider.sliderValue = 4;
            // Leaving out SC_SliderTickmarks asks for a slider without ticks.
            slider.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
            slider.activeSubControls = c == 0 ? QStyle::SC_None : QStyle::SC_SliderHandle;
            s->drawComplexControl(QStyle::CC_Slider, &slider, &p, this);

            QStyleOptionComboBox combo;
            combo.initFrom(this);
            combo.state = states[c];
            combo.rect = QRect(x, 92, 70, 22);
            // No text is set: CC_ComboBox covers the frame, the field and the arrow, while the
            // text belongs to a separate element, CE_ComboBoxLabel.
            combo.subControls = QStyle::SC_All;
            combo.activeSubControls = c == 0 ? QStyle::SC_None : QStyle::SC_ComboBoxArrow;
            s->drawComplexControl(QStyle::CC_ComboBox, &combo, &p, this);

            QStyleOptionSpinBox spin;
            spin.initFrom(this);
            spin.state = states[c];
            spin.rect = QRect(x + 76, 92, 54, 22);
            spin.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame;
            // A new option starts with StepNone, for which Qt's styles draw the arrows as
            // disabled. Both flags are needed for the enabled columns to differ from the last one.
            spin.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
            spin.activeSubControls = c == 0 ? QStyle::SC_None : QStyle::SC_SpinBoxUp;
            s->drawComplexControl(QStyle::CC_SpinBox, &spin, &p, this);

            QStyleOption grip;
            grip.initFrom(this);
            grip.state = states[c];
            grip.rect = QRect(x, 125, 13, 11);
            s->drawControl(QStyle::CE_SizeGrip, &grip, &p, this);
            QStyleOptionTab tab;
            tab.initFrom(this);
            tab.state = states[c];
            tab.shape = QTabBar::RoundedNorth;
            tab.rect = QRect(x + 20, 118, 60, 24);
            // A middle tab has neighbours on both sides, so the special edges of a first, last or
            // single tab are not requested.
            tab.position = QStyleOptionTab::Middle;
            s->drawControl(QStyle::CE_TabBarTabShape, &tab, &p, this);
            QStyleOption arrow;
            arrow.initFrom(this);
            arrow.state = states[c];
            arrow.rect = QRect(x + 90, 122, 14, 14);
            s->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &p, this);
            arrow.rect = QRect(x + 108, 122, 14, 14);
            s->drawPrimitive(QStyle::PE_IndicatorArrowRight, &arrow, &p, this);
        }
    }
};

// Rounded tab shapes drawn through the style in the states a tab widget
// reaches only under the mouse: rows north, south, west, east; columns
// normal, hover, disabled and disabled selected, each a middle tab.
class TabStateStrip : public QWidget
{
public:
    // Four cells of 64 across; two rows of 28 for the horizontal shapes and two of 64 for the
    // vertical ones; and a margin of 4 on each side. That makes 264 by 192, and the steps in
    // paintEvent have to match.
    TabStateStrip() { setFixedSize(4 * 64 + 8, 2 * 28 + 2 * 64 + 8); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The fourth state has State_Selected without State_Enabled, which makes it the disabled
        // selected tab.
        QStyle::State const states[4] = {QStyle::State_Enabled, QStyle::State_Enabled | QStyle::State_MouseOver,
                                         QStyle::State_None, QStyle::State_Selected};
        QTabBar::Shape const shapes[4] = {QTabBar::RoundedNorth, QTabBar::RoundedSouth, QTabBar::RoundedWest,
                                          QTabBar::RoundedEast};
        int y = 4;
        for (QTabBar::Shape const shape : shapes) {
            bool const vertical = shape == QTabBar::RoundedWest || shape == QTabBar::RoundedEast;
            for (int c = 0; c < 4; ++c) {
                QStyleOptionTab tab;
                tab.initFrom(this);
                tab.state = states[c];
                tab.shape = shape;
                tab.position = QStyleOptionTab::Middle;
                // West and east tabs swap width and height. They are moved in by 20, so that the
                // 24 wide tab sits in the middle of its 64 wide cell; a horizontal tab fills 56 of
                // the 64 and leaves a gap of 8.
                tab.rect = vertical ? QRect(4 + c * 64 + 20, y, 24, 56) : QRect(4 + c * 64, y, 56, 24);
                style()->drawControl(QStyle::CE_TabBarTabShape, &tab, &p, this);
            }
            // The row's height depends on the shape just drawn: y runs 4, 32, 60, 124 and ends at
            // 188, which leaves the bottom margin of 4.
            y += vertical ? 64 : 28;
        }
    }
};

// A 16 x 16 icon of four coloured quarters in a dark frame, so that a
// tint, a shift or a crop of it shows.
QIcon quarterIcon()
{
    QPixmap pixmap(16, 16);
    // A new pixmap has undefined contents until it is filled.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.fillRect(1, 1, 7, 7, QColor(220, 40, 30));
    p.fillRect(8, 1, 7, 7, QColor(40, 170, 60));
    p.fillRect(1, 8, 7, 7, QColor(40, 80, 220));
    p.fillRect(8, 8, 7, 7, QColor(240, 200, 30));
    p.setPen(QColor(20, 20, 20));
    // With a pen one pixel wide, drawRect covers one pixel more than the given size, so 15 reaches
    // columns and rows 0 to 15. The quarters fill 1 to 14 and meet between 7 and 8 without a gap.
    p.drawRect(0, 0, 15, 15);
    // The pixmap stays the painter's device until this call, so the painting is finished before
    // the icon takes the pixmap.
    p.end();
    return QIcon(pixmap);
}

// Tool-box tab shapes, editable combo labels with an icon and selected
// view items with an icon, drawn straight through the style left to right
// and right to left, each over a plain field so that every pixel of them
// shows (in the widgets the label and the line edit cover parts of them).
class IconStrip : public QWidget
{
public:
    // Two halves of 280, one for each direction. The widest row, the tool-box tabs, ends 260 into
    // its half; the lowest one ends at 70 + 22 = 92.
    IconStrip() { setFixedSize(560, 96); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QStyle* s = style();
        QIcon const icon = quarterIcon();
        for (int c = 0; c < 2; ++c) {
            Qt::LayoutDirection const direction = c == 0 ? Qt::LeftToRight : Qt::RightToLeft;
            int const x = 4 + c * 280;
            QStyleOptionToolBox box;
            box.initFrom(this);
            // Replaces the direction that initFrom took from the widget, so both directions appear
            // in one picture whatever the application's own is.
            box.direction = direction;
            box.rect = QRect(x, 4, 160, 22);
            s->drawControl(QStyle::CE_ToolBoxTabShape, &box, &p, this);
            box.rect = QRect(x + 170, 4, 90, 30);
            // The second tab is disabled, and also narrower and taller, so that a shape that
            // depends on the size of its rectangle is drawn at two sizes.
            box.state = QStyle::State_None;
            s->drawControl(QStyle::CE_ToolBoxTabShape, &box, &p, this);

            // Enabled, disabled, and one so narrow that its edit field
            // clips the icon's field on the far side.
            for (int k = 0; k < 3; ++k) {
                bool const enabled = k != 1;
                QStyleOptionComboBox combo;
                combo.initFrom(this);
                combo.direction = direction;
                combo.editable = true;
                combo.currentIcon = icon;
                combo.iconSize = QSize(16, 16);
                // Qt's common style leaves the text of an editable combo box to its line edit, so
                // from a style that follows it the icon is what to expect here.
                combo.currentText = QStringLiteral("Editable");
                combo.state = enabled ? QStyle::State_Enabled : QStyle::State_None;
                // The boxes start 106 apart. The first two are 100 wide, which leaves a gap of 6;
                // the third, with k = 2, is 40 wide.
                combo.rect = QRect(x + k * 106, 40, k == 2 ? 40 : 100, 24);
                combo.subControls = QStyle::SC_All;
                p.fillRect(combo.rect, QColor(128, 128, 128));
                s->drawControl(QStyle::CE_ComboBoxLabel, &combo, &p, this);
            }

            for (int selected = 0; selected < 2; ++selected) {
                QStyleOptionViewItem item;
                item.initFrom(this);
                item.direction = direction;
                item.state = QStyle::State_Enabled | (selected ? QStyle::State_Selected : QStyle::State_None);
                // These flags say which fields count. Qt's common style leaves out the icon or the
                // text when its flag is missing, even if the field is set.
                item.features = QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasDisplay;
                item.icon = icon;
                item.decorationSize = QSize(16, 16);
                item.decorationPosition = QStyleOptionViewItem::Left;
                item.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
                item.text = selected ? QStringLiteral("Selected") : QStringLiteral("Item");
                // Asks for a highlight that covers the icon as well and not the text alone.
                item.showDecorationSelected = true;
                // The item is the only one in its row, so both of its ends are outer ends.
                item.viewItemPosition = QStyleOptionViewItem::OnlyOne;
                item.rect = QRect(x + selected * 130, 70, 120, 22);
                s->drawControl(QStyle::CE_ItemViewItem, &item, &p, this);
            }
        }
    }
};

// Makes three tabs, so that index 0, 1 and 2 select the first, the middle and the last one. The
// widget has no parent yet; the caller has to put it into a layout, which gives it one. The fixed
// size keeps it independent of the style's own size hints.
QTabWidget* tabWidget(QTabWidget::TabPosition position, int selected, QSize size)
{
    auto* tabs = new QTabWidget;
    tabs->setTabPosition(position);
    for (char const* text : {"Oil", "Canvas", "Sign"})
        tabs->addTab(new QLabel(QStringLiteral("page")), QLatin1String(text));
    tabs->setCurrentIndex(selected);
    tabs->setFixedSize(size);
    return tabs;
}

// With an icon, the icon and the shape are set in one call; without one, a null icon, only the
// shape is set and the text is shown. The flag makes the button both checkable and checked, so a
// button that is checkable but off can't be made here. The caller gives it a parent.
QToolButton* toolButton(char const* shape, char const* icon, QString const& text, bool checked)
{
    auto* button = new QToolButton;
    if (icon)
        setStyleIcon(button, icon, shape);
    else
        setNuvelShape(button, shape);
    button->setText(text);
    // This has to come before setChecked, which a button that is not checkable ignores.
    button->setCheckable(checked);
    button->setChecked(checked);
    button->setToolButtonStyle(icon ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextOnly);
    return button;
}

// A null shape leaves the bar without a shape setting. Only the length is fixed; the thickness is
// left to the style, so bars of different shapes can differ in it. The caller gives the bar a
// parent.
QScrollBar* scrollBar(Qt::Orientation orientation, char const* shape, int length)
{
    auto* bar = new QScrollBar(orientation);
    if (shape)
        setNuvelShape(bar, shape);
    bar->setRange(0, 100);
    // By Qt's usual rule this makes the handle 25 / 125, or a fifth, of the groove.
    bar->setPageStep(25);
    bar->setValue(30);
    if (orientation == Qt::Horizontal)
        bar->setFixedWidth(length);
    else
        bar->setFixedHeight(length);
    return bar;
}

} // namespace

// Builds the whole panel on a grid of five columns and six rows and returns it without a parent,
// so the caller has to delete it. Widgets in a nested layout get the panel as their parent when
// that layout is added to the grid; a layout that is not added leaves its widgets out of the
// picture and without an owner.
QWidget* buildPanel()
{
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("gallery"));
    auto* grid = new QGridLayout(panel);
    grid->setSpacing(6);

    // Buttons, check and radio.
    auto* buttons = new QVBoxLayout;
    auto* apply = new QPushButton(QStringLiteral("Apply"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setEnabled(false);
    auto* pair = new QHBoxLayout;
    // Without spacing the left and the right shape touch and can be seen as one split button.
    pair->setSpacing(0);
    auto* left = new QPushButton(QStringLiteral("Left"));
    setNuvelShape(left, nuvelShapeLeft);
    auto* right = new QPushButton(QStringLiteral("Right"));
    setNuvelShape(right, nuvelShapeRight);
    pair->addWidget(left);
    pair->addWidget(right);
    auto* toggled = new QPushButton(QStringLiteral("On"));
    toggled->setCheckable(true);
    toggled->setChecked(true);
    buttons->addWidget(apply);
    buttons->addWidget(cancel);
    buttons->addLayout(pair);
    buttons->addWidget(toggled);
    auto* checks = new QVBoxLayout;
    auto* off = new QCheckBox(QStringLiteral("Off"));
    auto* on = new QCheckBox(QStringLiteral("On"));
    on->setChecked(true);
    auto* partial = new QCheckBox(QStringLiteral("Partial"));
    partial->setTristate(true);
    partial->setCheckState(Qt::PartiallyChecked);
    auto* disabledCheck = new QCheckBox(QStringLiteral("Disabled"));
    disabledCheck->setChecked(true);
    disabledCheck->setEnabled(false);
    auto* radioOff = new QRadioButton(QStringLiteral("Radio"));
    // Radio buttons with the same parent exclude each other by default. Turning that off lets each
    // keep the state given here, even if more of them are added.
    radioOff->setAutoExclusive(false);
    auto* radioOn = new QRadioButton(QStringLiteral("Chosen"));
    radioOn->setAutoExclusive(false);
    radioOn->setChecked(true);
    // The list in a range-based for needs one element type, and check boxes and radio buttons are
    // different pointer types, hence the casts.
    for (QWidget* w : {static_cast<QWidget*>(off), static_cast<QWidget*>(on), static_cast<QWidget*>(partial),
                       static_cast<QWidget*>(disabledCheck), static_cast<QWidget*>(radioOff),
                       static_cast<QWidget*>(radioOn)})
        checks->addWidget(w);
    grid->addLayout(buttons, 0, 0);
    grid->addLayout(checks, 0, 1);

    // Fields.
    auto* fields = new QVBoxLayout;
    auto* combo = new QComboBox;
    combo->addItems({QStringLiteral("Oil"), QStringLiteral("Canvas")});
    auto* editable = new QComboBox;
    editable->setEditable(true);
    editable->addItem(QStringLiteral("Editable"));
    auto* disabledCombo = new QComboBox;
    disabledCombo->addItem(QStringLiteral("Disabled"));
    disabledCombo->setEnabled(false);
    auto* spin = new QSpinBox;
    spin->setRange(0, 100);
    spin->setValue(42);
    auto* edit = new QLineEdit(QStringLiteral("Line edit"));
    for (QWidget* w : {static_cast<QWidget*>(combo), static_cast<QWidget*>(editable),
                       static_cast<QWidget*>(disabledCombo), static_cast<QWidget*>(spin), static_cast<QWidget*>(edit)})
        fields->addWidget(w);
    grid->addLayout(fields, 0, 2);

    // Sliders, progress bars.
    auto* sliders = new QVBoxLayout;
    auto* plain = new QSlider(Qt::Horizontal);
    plain->setValue(30);
    auto* ticked = new QSlider(Qt::Horizontal);
    ticked->setRange(0, 10);
    ticked->setValue(7);
    ticked->setTickPosition(QSlider::TicksBothSides);
    // Over a range of 0 to 10 this gives 11 ticks, on both sides of the groove.
    ticked->setTickInterval(1);
    auto* disabledSlider = new QSlider(Qt::Horizontal);
    disabledSlider->setValue(60);
    disabledSlider->setEnabled(false);
    sliders->addWidget(plain);
    sliders->addWidget(ticked);
    sliders->addWidget(disabledSlider);
    sliders->addWidget(new BrushSlider);
    sliders->addWidget(new OldStyleControls);
    auto* progress = new QProgressBar;
    progress->setValue(40);
    auto* busy = new QProgressBar;
    // An empty range, with minimum and maximum both 0, turns the bar into a busy indicator that
    // shows movement and no share of work done. renderGallery sets an animation frame before it
    // grabs the panel.
    busy->setRange(0, 0);
    sliders->addWidget(progress);
    sliders->addWidget(busy);
    grid->addLayout(sliders, 0, 3);
    auto* verticals = new QHBoxLayout;
    auto* vertical = new QSlider(Qt::Vertical);
    vertical->setRange(0, 20);
    vertical->setValue(5);
    vertical->setTickPosition(QSlider::TicksRight);
    // Over 0 to 20 this gives five ticks, at 0, 5, 10, 15 and 20; the value 5 sits a quarter of
    // the way up.
    vertical->setTickInterval(5);
    vertical->setFixedHeight(120);
    auto* verticalBar = new QProgressBar;
    verticalBar->setOrientation(Qt::Vertical);
    verticalBar->setValue(70);
    verticalBar->setFixedHeight(120);
    verticals->addWidget(vertical);
    verticals->addWidget(verticalBar);
    verticals->addWidget(scrollBar(Qt::Vertical, nullptr, 120));
    verticals->addWidget(scrollBar(Qt::Vertical, nuvelShapeScrollMidi, 120));
    verticals->addWidget(scrollBar(Qt::Vertical, nuvelShapeScrollMini, 120));
    grid->addLayout(verticals, 0, 4);

    // Scroll bars in three sizes; tool buttons.
    auto* bars = new QVBoxLayout;
    bars->addWidget(scrollBar(Qt::Horizontal, nullptr, 200));
    bars->addWidget(scrollBar(Qt::Horizontal, nuvelShapeScrollMidi, 200));
    bars->addWidget(scrollBar(Qt::Horizontal, nuvelShapeScrollMini, 200));
    auto* tools = new QHBoxLayout;
    tools->addWidget(toolButton(nuvelShapeTool, "std/view_list", QString(), false));
    tools->addWidget(toolButton(nuvelShapeTool, "std/view_thumb", QString(), true));
    tools->addWidget(toolButton(nuvelShapeToolBtn, "std/new_folder", QString(), false));
    tools->addWidget(toolButton(nuvelShapeToolBtn, "std/view_detail", QString(), true));
    tools->addWidget(toolButton(nuvelShapeNone, nullptr, QStringLiteral("Text"), false));
    auto* menuButton = new QToolButton;
    menuButton->setText(QStringLiteral("Menu"));
    // This mode splits the button into a main part and a separate arrow part.
    menuButton->setPopupMode(QToolButton::MenuButtonPopup);
    // setMenu does not take ownership, so the button is made the menu's parent and deletes it. The
    // menu stays empty, as it is not opened here.
    menuButton->setMenu(new QMenu(menuButton));
    tools->addWidget(menuButton);
    bars->addLayout(tools);
    grid->addLayout(bars, 1, 0, 1, 2);

    // Tabs: triangular in a tab widget, rounded in a bar.
    auto* tabs = new QTabWidget;
    tabs->setTabShape(QTabWidget::Triangular);
    tabs->addTab(new QLabel(QStringLiteral("First page")), QStringLiteral("Oil"));
    tabs->addTab(new QLabel(QStringLiteral("Second page")), QStringLiteral("Canvas"));
    tabs->addTab(new QLabel(QStringLiteral("Third page")), QStringLiteral("Signature"));
    // The middle tab is selected, so there is an unselected one on either side of it.
    tabs->setCurrentIndex(1);
    tabs->setFixedSize(260, 80);
    auto* rounded = new QTabWidget;
    rounded->addTab(new QLabel(QStringLiteral("Rounded")), QStringLiteral("One"));
    rounded->addTab(new QLabel(QStringLiteral("Two")), QStringLiteral("Two"));
    rounded->setFixedSize(200, 80);
    auto* tabRow = new QHBoxLayout;
    tabRow->addWidget(tabs);
    tabRow->addWidget(rounded);
    grid->addLayout(tabRow, 1, 2, 1, 3);

    // A main window: menu bar, tool bar, dock title, status bar and grip.
    auto* window = new QMainWindow;
    window->setFixedSize(420, 200);
    QMenuBar* menuBar = window->menuBar();
    menuBar->addMenu(QStringLiteral("File"));
    menuBar->addMenu(QStringLiteral("Edit"));
    auto* bar = window->addToolBar(QStringLiteral("Tools"));
    setNuvelShape(bar, nuvelShapeToolBar);
    bar->addAction(QStringLiteral("Run"));
    bar->addSeparator();
    bar->addAction(QStringLiteral("Apply"));
    auto* dock = new QDockWidget(QStringLiteral("Navigator"));
    dock->setWidget(new QLabel(QStringLiteral("dock contents")));
    dock->setMinimumWidth(150);
    window->addDockWidget(Qt::RightDockWidgetArea, dock);
    auto* splitter = new QSplitter;
    auto* tree = new QTreeWidget;
    tree->setHeaderLabels({QStringLiteral("Layer"), QStringLiteral("Mode")});
    // Passing the tree or another item as parent inserts the item and hands over its ownership, so
    // the pointer is needed only to expand it or to add children.
    auto* top = new QTreeWidgetItem(tree, {QStringLiteral("Painting"), QStringLiteral("Normal")});
    new QTreeWidgetItem(top, {QStringLiteral("Strokes"), QStringLiteral("Multiply")});
    auto* closed = new QTreeWidgetItem(tree, {QStringLiteral("Canvas"), QStringLiteral("Overlay")});
    // This item gets a child but stays collapsed, so the tree shows a closed branch as well as the
    // open one.
    new QTreeWidgetItem(closed, {QStringLiteral("Relief"), QStringLiteral("Normal")});
    // The item has to be in a tree by now, since expanding it is the view's work and has no effect
    // without one.
    top->setExpanded(true);
    splitter->addWidget(tree);
    auto* frame = new QFrame;
    frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    splitter->addWidget(frame);
    window->setCentralWidget(splitter);
    window->statusBar()->showMessage(QStringLiteral("Ready"));
    window->statusBar()->setSizeGripEnabled(true);
    grid->addWidget(window, 2, 0, 1, 3);

    // Group box, frames, title bars.
    auto* misc = new QVBoxLayout;
    auto* group = new QGroupBox(QStringLiteral("Group"));
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(new QLabel(QStringLiteral("inside a group")));
    auto* flat = new QGroupBox(QStringLiteral("Flat group"));
    flat->setFlat(true);
    auto* flatLayout = new QVBoxLayout(flat);
    flatLayout->addWidget(new QLabel(QStringLiteral("flat")));
    misc->addWidget(group);
    misc->addWidget(flat);
    // The two calls cover an active normal window and an inactive minimized one.
    misc->addWidget(new TitleBar(true, false));
    misc->addWidget(new TitleBar(false, true));
    grid->addLayout(misc, 2, 3, 1, 2);

    grid->addWidget(new StateStrip, 3, 0, 1, 5);

    // A tool box left to right and right to left, editable combo boxes
    // with an icon, a list with its icon item selected; the same drawn
    // straight through the style.
    auto* items = new QHBoxLayout;
    for (Qt::LayoutDirection const direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        auto* toolBox = new QToolBox;
        toolBox->setLayoutDirection(direction);
        toolBox->addItem(new QLabel(QStringLiteral("Strokes")), QStringLiteral("Oil"));
        toolBox->addItem(new QLabel(QStringLiteral("Relief")), QStringLiteral("Canvas"));
        toolBox->addItem(new QLabel(QStringLiteral("Text")), QStringLiteral("Signature"));
        // The middle page is open, so there is a tab before the current one and one after it, in
        // both directions.
        toolBox->setCurrentIndex(1);
        toolBox->setFixedSize(150, 120);
        items->addWidget(toolBox);
    }
    auto* iconCombos = new QVBoxLayout;
    for (Qt::LayoutDirection const direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        auto* iconCombo = new QComboBox;
        iconCombo->setLayoutDirection(direction);
        iconCombo->setEditable(true);
        iconCombo->addItem(quarterIcon(), QStringLiteral("With icon"));
        iconCombos->addWidget(iconCombo);
    }
    auto* disabledIconCombo = new QComboBox;
    disabledIconCombo->setEditable(true);
    disabledIconCombo->addItem(quarterIcon(), QStringLiteral("Disabled"));
    disabledIconCombo->setEnabled(false);
    iconCombos->addWidget(disabledIconCombo);
    items->addLayout(iconCombos);
    auto* list = new QListWidget;
    for (char const* text : {"Oil", "Canvas", "Signature"})
        new QListWidgetItem(quarterIcon(), QLatin1String(text), list);
    // In the list's default single selection this selects the row as well as making it current.
    list->setCurrentRow(1);
    list->setFixedSize(120, 80);
    items->addWidget(list);
    grid->addLayout(items, 4, 0, 1, 3);
    grid->addWidget(new IconStrip, 5, 0, 1, 5);
    return panel;
}

// The panel lives on the stack and owns what its grid takes in, so the widgets are gone on return
// and only the image is left. The style has to be applied before the widgets are built and
// measured, because the size hints depend on it.
QImage renderTabTable(QString const& name)
{
    StyleManager::applyStyle(StyleManager::createStyle(name));
    QWidget panel;
    panel.setAttribute(Qt::WA_DontShowOnScreen);
    auto* grid = new QGridLayout(&panel);
    grid->setSpacing(8);
    // The four shapes, the middle tab selected.
    grid->addWidget(tabWidget(QTabWidget::North, 1, QSize(200, 80)), 0, 0);
    grid->addWidget(tabWidget(QTabWidget::South, 1, QSize(200, 80)), 0, 1);
    grid->addWidget(tabWidget(QTabWidget::West, 1, QSize(120, 170)), 1, 0);
    grid->addWidget(tabWidget(QTabWidget::East, 1, QSize(120, 170)), 1, 1);
    // The first and the last tab selected; a left corner widget; right to
    // left; a single tab; a disabled tab.
    grid->addWidget(tabWidget(QTabWidget::North, 0, QSize(200, 80)), 2, 0);
    grid->addWidget(tabWidget(QTabWidget::South, 2, QSize(200, 80)), 2, 1);
    QTabWidget* corner = tabWidget(QTabWidget::North, 0, QSize(200, 80));
    auto* cornerButton = new QToolButton;
    cornerButton->setText(QStringLiteral("+"));
    // The tab widget becomes the button's parent, so the button needs no layout.
    corner->setCornerWidget(cornerButton, Qt::TopLeftCorner);
    grid->addWidget(corner, 3, 0);
    QTabWidget* rtl = tabWidget(QTabWidget::North, 0, QSize(200, 80));
    rtl->setLayoutDirection(Qt::RightToLeft);
    grid->addWidget(rtl, 3, 1);
    auto* single = new QTabWidget;
    single->addTab(new QLabel(QStringLiteral("page")), QStringLiteral("Only"));
    single->setFixedSize(200, 80);
    grid->addWidget(single, 4, 0);
    QTabWidget* disabled = tabWidget(QTabWidget::West, 0, QSize(200, 170));
    // Index 2 is the last tab; the selected one is index 0, so the disabled tab is not the current
    // one.
    disabled->setTabEnabled(2, false);
    // This tall widget takes rows 4 and 5, which is why the triangular tabs below start at row 6.
    grid->addWidget(disabled, 4, 1, 2, 1);
    // The strip stands beside rows 0 to 5 in a column of its own. Its size is fixed, and without
    // the alignment it would be centred in that height.
    grid->addWidget(new TabStateStrip, 0, 2, 6, 1, Qt::AlignTop);
    // Triangular tabs in the four positions, the middle one selected: the
    // tabs before and after it in every shape.
    int i = 0;
    for (QTabWidget::TabPosition const position :
         {QTabWidget::North, QTabWidget::South, QTabWidget::West, QTabWidget::East}) {
        bool const vertical = position == QTabWidget::West || position == QTabWidget::East;
        QTabWidget* triangular = tabWidget(position, 1, vertical ? QSize(120, 170) : QSize(200, 80));
        triangular->setTabShape(QTabWidget::Triangular);
        // Two to a row: i = 0 to 3 gives (6, 0), (6, 1), (7, 0) and (7, 1).
        grid->addWidget(triangular, 6 + i / 2, i % 2);
        ++i;
    }
    // The panel is not shown, so nothing else gives it a size; the hint comes from its grid.
    panel.resize(panel.sizeHint());
    panel.ensurePolished();
    // The pixels leave in a fixed format, the same one as in renderGallery, whatever format the
    // grab produced.
    return panel.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// Grabs the panel and a popup menu separately and joins them into one image, because the menu is a
// window of its own and not part of the panel. An unknown name is passed on to createStyle
// unchecked.
QImage renderGallery(QString const& name)
{
    StyleManager::applyStyle(StyleManager::createStyle(name));
    std::unique_ptr<QWidget> panel(buildPanel());
    panel->setAttribute(Qt::WA_DontShowOnScreen);
    panel->resize(panel->sizeHint());
    panel->ensurePolished();
    // The cast gives null for any other kind of style, and the step is then left out. The frame
    // has to be set before the grab, since the grab is what paints the widgets.
    if (auto* style = qobject_cast<NuvelStyle*>(QApplication::style()))
        style->setAnimationFrame(60);
    QImage const widgets = panel->grab().toImage();

    // A popup menu, rendered on its own.
    QMenu menu;
    // A menu shows the text after the tab character in its shortcut column; no shortcut is
    // registered by it.
    menu.addAction(QStringLiteral("Open...\tCtrl+O"));
    QAction* check = menu.addAction(QStringLiteral("Show grid"));
    check->setCheckable(true);
    check->setChecked(true);
    QAction* disabled = menu.addAction(QStringLiteral("Disabled"));
    disabled->setEnabled(false);
    menu.addSection(QStringLiteral("Section"));
    menu.addSeparator();
    menu.addMenu(QStringLiteral("More"));
    // Draws this entry as the current one, without a mouse over it. It is also checked, so the
    // mark is seen on the highlight.
    menu.setActiveAction(check);
    menu.ensurePolished();
    // A menu normally gets its size when it pops up. This one is only grabbed, so it has to be
    // sized after the last entry is added.
    menu.adjustSize();
    QImage const popup = menu.grab().toImage();

    // Wide enough for both pictures and a gap of 8, and as high as the taller one. For example,
    // 1000 x 900 and 160 x 150 give 1168 x 900.
    QImage out(widgets.width() + popup.width() + 8, std::max(widgets.height(), popup.height()),
               QImage::Format_ARGB32_Premultiplied);
    // A new image holds undefined pixels, and the gap and the area below the shorter picture are
    // not painted over. Without the fill they could differ from run to run.
    out.fill(QApplication::palette().color(QPalette::Window));
    QPainter p(&out);
    p.drawImage(0, 0, widgets);
    p.drawImage(widgets.width() + 8, 0, popup);
    p.end();
    // The drawing above uses premultiplied alpha, which suits QPainter; the caller gets plain ARGB
    // values.
    return out.convertToFormat(QImage::Format_ARGB32);
}

} // namespace GalleryTest
