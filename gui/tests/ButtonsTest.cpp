// Tab-button and tool-button styles, the combo box, the message dialogs and
// GUI utilities, and the share menu, under the offscreen platform. Dialogs
// are answered programmatically while their modal loop runs. The main of
// the program (ColourWidgetsTest.cpp and PanelsTest.cpp join it).
#include "colorstorage/ColorExchange.h"
#include "colorstorage/ProfileRegistry.h"
#include "datastorage/ProgressData.h"
#include "gui/ColorButton.h"
#include "gui/ColorWidget.h"
#include "gui/CommonText.h"
#include "gui/ContextUiEvent.h"
#include "gui/DisplayColor.h"
#include "gui/EvalProgressBar.h"
#include "gui/GuiUtils.h"
#include "gui/NVLProgressBarStyle.h"
#include "gui/NuvelComboBox.h"
#include "gui/NuvelStyledPushBTab.h"
#include "gui/NuvelToolButtonStyle.h"
#include "gui/PublishMenu.h"
#include "gui/WarningDlg.h"
#include "gui/tools/WidgetGallery.h"
#include "style/Skin.h"
#include "style/StyleManager.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStatusTipEvent>
#include <QStyleOptionToolButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <functional>
#include <memory>


#include "ButtonsTestSupport.h"

using namespace ButtonsTestSupport;
using Nuvel::DataStorage::ColorExchange;

namespace {

// ---------------------------------------------------------------- tab buttons

class TabButton : public ::testing::TestWithParam<SkinCase> {
protected:
    // Puts on the skin of the current parameter, so the colours read from button.palette() in
    // these tests are those of that skin.
    void SetUp() override { applySkin(GetParam().style); }
    // Goes back to NuvelStyle, the skin that later suites such as MessageBox also ask for, so that
    // DarkStyle does not leak into the next test.
    void TearDown() override { applySkin("NuvelStyle"); }
};

TEST_P(TabButton, CheckedButtonIsTheRaisedTab)
{
    // Declared before the button so that it is destroyed after it: QWidget::setStyle does not take
    // ownership, and the button refers to the style until it dies.
    NuvelStyledPushBTab style;
    QPushButton button;
    button.setCheckable(true);
    button.setFlat(true);
    button.setChecked(true);
    button.setStyle(&style);
    button.resize(80, 24);
    const QImage img = grabbed(button);
    // The points below are absolute positions in an 80 x 24 image, with columns 0 to 79 and rows 0
    // to 23. A grab of another size, for instance at a scale factor other than 1, would make them
    // meaningless, so the test stops here.
    ASSERT_EQ(img.size(), QSize(80, 24));
    const QPalette pal = button.palette();
    const QRgb dark = pal.color(QPalette::Dark).rgb();
    const QRgb light = pal.color(QPalette::Light).rgb();
    const QRgb window = pal.color(QPalette::Window).rgb();
    // If a skin had Dark or Light equal to Window, the outline points would match even with
    // nothing drawn. These two checks keep the table below meaningful.
    ASSERT_NE(dark, window);
    ASSERT_NE(light, window);
    // The outline runs down columns 1 and 78 and along row 0. The feet at columns 0 and 79 are one
    // pixel high: (0, 23) is dark while (0, 22) just above it is already Window. The light line
    // lies one pixel inside the dark one, at columns 2 and 77 and row 1, and reaches down to row
    // 23, so no dark baseline crosses these columns and the tab looks open to its page.
    struct P {
        int x, y;
        QRgb colour;
    } const points[] = {
        // dark outline and feet
        {1, 23, dark}, {1, 12, dark}, {1, 0, dark}, {40, 0, dark}, {78, 0, dark}, {78, 12, dark}, {78, 23, dark},
        {0, 23, dark}, {79, 23, dark},
        // light inner outline
        {2, 23, light}, {2, 1, light}, {40, 1, light}, {77, 1, light}, {77, 23, light},
        // Window fill outside and inside
        {0, 0, window}, {79, 0, window}, {0, 22, window}, {4, 4, window}, {75, 20, window},
    };
    // The mask drops the alpha byte, so just red, green and blue are compared.
    for (const P& p : points)
        EXPECT_EQ(img.pixel(p.x, p.y) & 0xFFFFFF, p.colour & 0xFFFFFF) << p.x << "," << p.y;
}

TEST_P(TabButton, UncheckedButtonIsTheBaselineAndText)
{
    // The constructor argument chooses the outline of an unchecked tab: Qt::gray when true, the
    // Window colour when false.
    for (bool grey : {false, true}) {
        NuvelStyledPushBTab style(grey);
        QPushButton button(QStringLiteral("Tab"));
        button.setCheckable(true);
        button.setStyle(&style);
        button.resize(80, 24);
        const QImage img = grabbed(button);
        const QPalette pal = button.palette();
        const QRgb dark = pal.color(QPalette::Dark).rgb() & 0xFFFFFF;
        const QRgb window = pal.color(QPalette::Window).rgb() & 0xFFFFFF;
        // Without grey the expected outline is the background colour itself, so the four outline
        // checks below then prove that no frame is visible.
        const QRgb outline = grey ? QColor(Qt::gray).rgb() & 0xFFFFFF : window;
        // The baseline of an unchecked tab spans all 80 columns, including 0 and 79, so that
        // neighbouring tabs join into one unbroken line.
        for (int x = 0; x < 80; ++x)
            EXPECT_EQ(img.pixel(x, 23) & 0xFFFFFF, dark) << "baseline x " << x;
        EXPECT_EQ(img.pixel(1, 1) & 0xFFFFFF, outline);
        EXPECT_EQ(img.pixel(1, 22) & 0xFFFFFF, outline);
        EXPECT_EQ(img.pixel(40, 1) & 0xFFFFFF, outline);
        EXPECT_EQ(img.pixel(78, 12) & 0xFFFFFF, outline);
        EXPECT_EQ(img.pixel(0, 0) & 0xFFFFFF, window);
        EXPECT_EQ(img.pixel(79, 12) & 0xFFFFFF, window);
        // The text is drawn in the middle, nowhere near the edges.
        int text = 0;
        // Counts pixels unlike the background in the middle 40 x 16 area, columns 20 to 59 and
        // rows 4 to 19. The outline and the baseline lie outside this area, so what is counted
        // comes from the label.
        for (int y = 4; y < 20; ++y)
            for (int x = 20; x < 60; ++x)
                text += (img.pixel(x, y) & 0xFFFFFF) != window;
        EXPECT_GT(text, 10) << "grey " << grey;
    }
}

// Each test of the suite runs once for each of the two skins, and skinName supplies the readable
// suffix of the test name.
INSTANTIATE_TEST_SUITE_P(Skins, TabButton, ::testing::Values(SkinCase{"NuvelStyle"}, SkinCase{"DarkStyle"}),
                         skinName);

// The look without the application's own style: the skin's background
// image and dark grey lines one row higher.
class WithoutOwnStyle {
public:
    // The flag is static and so shared by the whole program. Holding the change in an object makes
    // sure that it is undone on an early return from a failed ASSERT as well.
    WithoutOwnStyle() { NVLProgressBarStyle::usingNuvelStyle = false; }
    // Sets true rather than the value found before, so these objects must not be nested: the inner
    // one would switch the own style back on for the rest of the outer one's life.
    ~WithoutOwnStyle() { NVLProgressBarStyle::usingNuvelStyle = true; }
};

TEST_F(Skinned, TabButtonWithoutOwnStyle)
{
    // Has to live for the whole test, because the grabs below happen while the flag is off.
    WithoutOwnStyle old;
    NuvelStyledPushBTab style;
    // The pixels in this test are compared with their alpha byte. QColor::rgb gives alpha 255, so
    // the grabbed image has to be opaque there.
    const QRgb grey = QColor(Qt::darkGray).rgb();
    for (bool checked : {true, false}) {
        QPushButton button;
        button.setCheckable(true);
        button.setChecked(checked);
        button.setStyle(&style);
        button.resize(80, 24);
        const QImage img = grabbed(button);
        if (checked) {
            // The checked tab has its sides at columns 1 and 79 from row 0 to row 22, and a foot
            // at (0, 22). The middle of row 22 must not be grey, since the tab is open at the
            // bottom.
            for (QPoint p : {QPoint(1, 0), QPoint(79, 0), QPoint(1, 1), QPoint(1, 22), QPoint(79, 1), QPoint(79, 22),
                             QPoint(0, 22)})
                EXPECT_EQ(img.pixel(p), grey) << p.x() << "," << p.y();
            EXPECT_NE(img.pixel(40, 22), grey);
        } else {
            // Unchecked, the line is on row 22 over the full width, where the own style uses row
            // 23. Row 23 below it and the top row must stay free of grey.
            for (int x = 0; x < 80; ++x)
                EXPECT_EQ(img.pixel(x, 22), grey) << x;
            EXPECT_NE(img.pixel(40, 0), grey);
            EXPECT_NE(img.pixel(40, 23), grey);
        }
    }
}

TEST_F(Skinned, ColourButtonWithoutOwnStyle)
{
    WithoutOwnStyle old;
    colorButton button;
    button.resize(40, 24);
    button.SetButtonColor(QColor(200, 40, 30));
    QImage img = grabbed(button);
    // The centre shows the chosen colour, and the middle of the top row shows the black frame
    // around it.
    EXPECT_EQ(img.pixel(20, 12), qRgb(200, 40, 30));
    EXPECT_EQ(img.pixel(20, 0), qRgb(0, 0, 0));
    // Empty: a grey diagonal cross hatch.
    button.setEmptyAllowed(true);
    // Once empty is allowed, the value 0 shows as no colour at all instead of a plain fill.
    button.setColor(0);
    img = grabbed(button);
    // Collects the distinct colours at least 6 pixels from the edges, which leaves out the frame.
    // Exactly two may remain, the hatch grey and what lies behind it: a third would mean smoothed
    // lines or a remnant of the red set before.
    QSet<QRgb> inside;
    for (int y = 6; y < 18; ++y)
        for (int x = 6; x < 34; ++x)
            inside.insert(img.pixel(x, y));
    EXPECT_TRUE(inside.contains(QColor(Qt::gray).rgb()));
    EXPECT_EQ(inside.size(), 2);
}

TEST_F(Skinned, TabStyleLeavesOtherElementsToTheApplicationStyle)
{
    // A push button drawn without a widget is the application style's: the
    // tab lines are not there.
    NuvelStyledPushBTab style;
    QImage img(80, 24, QImage::Format_ARGB32);
    // QImage starts with undefined contents. Both images get the same transparent start, so they
    // can differ just in what the style draws.
    img.fill(Qt::transparent);
    QStyleOptionButton option;
    option.rect = QRect(0, 0, 80, 24);
    // State_On asks for the checked look, the one with the dark side line. If the style drew its
    // tab without a widget too, that line would show up at (1, 12) in the first image.
    option.state = QStyle::State_On | QStyle::State_Enabled;
    option.palette = QApplication::palette();
    QPainter painter(&img);
    style.drawControl(QStyle::CE_PushButton, &option, &painter, nullptr);
    painter.end();
    QImage mine(80, 24, QImage::Format_ARGB32);
    mine.fill(Qt::transparent);
    QPushButton button;
    button.setStyle(&style);
    QPainter p2(&mine);
    // The same option as before, now with a widget. The widget argument is the one thing that
    // changes between the two drawings, so it alone accounts for the difference.
    style.drawControl(QStyle::CE_PushButton, &option, &p2, &button);
    p2.end();
    EXPECT_NE(img, mine);
    // (1, 12) is on the left dark line of a checked tab, as the table of the first tab test shows.
    EXPECT_NE(img.pixel(1, 12) & 0xFFFFFF, QApplication::palette().color(QPalette::Dark).rgb() & 0xFFFFFF);
}

// ------------------------------------------------------------- tool buttons


QImage drawTool(const QStyleOptionToolButton& option)
{
    NuvelToolButtonStyle style;
    QImage img(option.rect.size(), QImage::Format_ARGB32);
    // The tests read alpha 0 as "nothing was drawn here", which works because the image starts
    // fully transparent.
    img.fill(Qt::transparent);
    QPainter painter(&img);
    // No widget is passed, so the result depends on the option alone and not on the focus, the
    // mouse or the state of a real button.
    style.drawComplexControl(QStyle::CC_ToolButton, &option, &painter, nullptr);
    return img;
}

// Builds the common option: a 16 x 16 icon in a 40 x 40 button without text or menu part. Callers
// change the copy they get for wider, labelled or menu buttons.
QStyleOptionToolButton toolOption(QStyle::State state)
{
    QStyleOptionToolButton option;
    option.rect = QRect(0, 0, 40, 40);
    option.state = state;
    option.icon = stateIcon();
    option.iconSize = QSize(16, 16);
    // Without SC_ToolButtonMenu the style is not asked for a menu part. The menu test adds it
    // together with the matching feature.
    option.subControls = QStyle::SC_ToolButton;
    option.palette = QApplication::palette();
    return option;
}

struct IconCase {
    QStyle::State state;
    // The images of stateIcon differ in their red level, so one pixel tells which was picked. By
    // the table below, 10 and 20 are an enabled button off and on, 30 and 40 the same under the
    // mouse with auto-raise, and 50 and 60 a disabled button off and on.
    int red; // the icon pixmap drawn: its red level
};

class ToolIcon : public ::testing::TestWithParam<IconCase> {};

TEST_P(ToolIcon, IconModeAndStateFollowTheButtonState)
{
    const QImage img = drawTool(toolOption(GetParam().state));
    // (20, 20) is well inside the icon, which covers columns and rows 12 to 27.
    EXPECT_EQ(img.pixelColor(20, 20), QColor(GetParam().red, 0, 0));
    // No panel or frame: the corners stay untouched.
    EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(img.pixel(39, 39)), 0);
    // The icon is centred: 16 x 16 from (12, 12).
    EXPECT_EQ(qAlpha(img.pixel(11, 20)), 0);
    EXPECT_EQ(qAlpha(img.pixel(12, 12)), 255);
    EXPECT_EQ(qAlpha(img.pixel(27, 27)), 255);
    EXPECT_EQ(qAlpha(img.pixel(28, 20)), 0);
}

using S = QStyle::StateFlag;
// Sunken counts as on, with the button enabled (20) or disabled (60). Hover changes the icon in
// combination with auto-raise, and a missing State_Enabled wins over hover: MouseOver with
// AutoRaise alone still gives the disabled image, 50.
INSTANTIATE_TEST_SUITE_P(
    States, ToolIcon,
    ::testing::Values(IconCase{QStyle::State(S::State_Enabled), 10},
                      IconCase{S::State_Enabled | S::State_On, 20},
                      IconCase{S::State_Enabled | S::State_Sunken, 20},
                      IconCase{S::State_Enabled | S::State_MouseOver, 10}, // hover without auto-raise: Normal
                      IconCase{S::State_Enabled | S::State_MouseOver | S::State_AutoRaise, 30},
                      IconCase{S::State_Enabled | S::State_MouseOver | S::State_AutoRaise | S::State_On, 40},
                      IconCase{QStyle::State(S::State_None), 50},
                      IconCase{S::State_MouseOver | S::State_AutoRaise, 50},
                      IconCase{S::State_AutoRaise | S::State_Sunken, 60}));

class ToolButtonPixels : public ::testing::TestWithParam<SkinCase> {
protected:
    void SetUp() override { applySkin(GetParam().style); }
    void TearDown() override { applySkin("NuvelStyle"); }
};

// A real tool button with the flat style, grabbed: the icon of its state
// and no panel around it.
TEST_P(ToolButtonPixels, IconOnlyWithoutPanel)
{
    NuvelToolButtonStyle style;
    struct Case {
        bool enabled, checked;
        int red;
    } const cases[] = {{true, false, 10}, {true, true, 20}, {false, false, 50}, {false, true, 60}};
    // The same images are expected as from the hand-made options above, but here QToolButton fills
    // in the option itself from its enabled and checked properties.
    for (const Case& c : cases) {
        QToolButton button;
        button.setStyle(&style);
        button.setIcon(stateIcon());
        button.setIconSize(QSize(16, 16));
        button.setCheckable(true);
        button.setChecked(c.checked);
        button.setEnabled(c.enabled);
        // With auto-raise a hovered button would show the image with red 30. The expected 10 thus
        // also means that the button does not count as being under the mouse.
        button.setAutoRaise(true);
        button.resize(40, 40);
        const QImage img = grabbed(button);
        const QRgb window = button.palette().color(QPalette::Window).rgb();
        EXPECT_EQ(img.pixel(20, 20), qRgb(c.red, 0, 0)) << c.enabled << c.checked;
        // The four corners and two points beside the icon, at columns 5 and 34, are places that a
        // panel or frame would cover.
        for (QPoint p : {QPoint(0, 0), QPoint(39, 0), QPoint(0, 39), QPoint(39, 39), QPoint(5, 20), QPoint(34, 20)})
            EXPECT_EQ(img.pixel(p), window) << p.x() << "," << p.y();
        // Takes the shared style off before this button is destroyed. The style itself lives on
        // for the next round.
        button.setStyle(nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Skins, ToolButtonPixels, ::testing::Values(SkinCase{"NuvelStyle"}, SkinCase{"DarkStyle"}),
                         skinName);

// The drop-down panel of the menu part is drawn only for a raised, sunken
// or checked state; a disabled auto-raise button away from the mouse is no
// longer raised.
TEST_F(Skinned, ToolMenuPartIsRaisedOnlyUnderTheMouseWhenDisabled)
{
    // The first three rows differ in one flag each: a raised auto-raise button that is neither
    // enabled nor hovered loses its panel, while MouseOver or Enabled alone keeps it. The fourth
    // shows that the rule needs auto-raise, since a plain raised button keeps its panel although
    // disabled. In the last, being enabled is not enough without a raised, sunken or checked
    // state.
    struct Case {
        QStyle::State state;
        bool panel;
    } const cases[] = {
        {S::State_AutoRaise | S::State_Raised, false},
        {S::State_AutoRaise | S::State_Raised | S::State_MouseOver, true},
        {S::State_AutoRaise | S::State_Raised | S::State_Enabled, true},
        {S::State_Raised, true},
        {QStyle::State(S::State_Enabled), false},
    };
    for (const Case& c : cases) {
        QStyleOptionToolButton option = toolOption(c.state);
        // The feature gives the button a separate menu part, and the sub-control below asks for it
        // to be drawn. Both are needed for the menu area to appear.
        option.features = QStyleOptionToolButton::MenuButtonPopup;
        option.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
        const QImage img = drawTool(option);
        NuvelToolButtonStyle style;
        // The area is asked from the style with the same option that was drawn, since its width
        // depends on the style's metrics and not on a number fixed here.
        const QRect menu = style.subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, nullptr);
        ASSERT_TRUE(menu.isValid());
        // The panel covers the menu area's corners; the arrow alone does not.
        const bool painted = qAlpha(img.pixel(menu.left(), menu.top())) != 0 ||
                             qAlpha(img.pixel(menu.right(), menu.bottom())) != 0;
        EXPECT_EQ(painted, c.panel) << int(c.state);
        // The arrow is drawn in any case.
        int arrow = 0;
        // Looks at the inside of the menu area, clear of its edges. In the rows without a panel,
        // the arrow is what can make these pixels opaque.
        for (int y = menu.top() + 2; y < menu.bottom() - 1; ++y)
            for (int x = menu.left() + 2; x < menu.right() - 1; ++x)
                arrow += qAlpha(img.pixel(x, y)) != 0;
        EXPECT_GT(arrow, 0) << int(c.state);
    }
}

TEST_F(Skinned, ToolTextIsCentredOverTheIcon)
{
    QStyleOptionToolButton option = toolOption(QStyle::State_Enabled);
    // In a width of 60 the icon begins at (60 - 16) / 2 = 22 and ends at 37, hence the limits 22
    // and 38 in the count below.
    option.rect = QRect(0, 0, 60, 40);
    option.text = QStringLiteral("WWWWW");
    // White text can be told from the icon, whose images have red alone: a green level of 128 or
    // more belongs to the text.
    option.palette.setColor(QPalette::ButtonText, Qt::white);
    const QImage img = drawTool(option);
    // Text pixels inside the icon square (over it) and to both sides.
    int over = 0, left = 0, right = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c.alpha() == 0 || c.green() < 128)
                continue;
            if (x < 22)
                ++left;
            else if (x >= 38)
                ++right;
            else
                ++over;
        }
    EXPECT_GT(over, 0);
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);
    // Glyph edges and rounding keep the sides from being exactly equal, so a third of their sum
    // plus 2 is allowed. With 30 and 20 pixels the difference of 10 is within 50 / 3 + 2 = 18, but
    // with 30 and 10 the difference of 20 exceeds 40 / 3 + 2 = 15 and fails.
    EXPECT_NEAR(left, right, (left + right) / 3 + 2);
    // A tool-button option of version 0 draws nothing.
    QStyleOptionComplex plain(0, QStyleOption::SO_ToolButton);
    plain.rect = QRect(0, 0, 20, 20);
    NuvelToolButtonStyle style;
    QImage empty(20, 20, QImage::Format_ARGB32);
    empty.fill(Qt::transparent);
    QPainter painter(&empty);
    style.drawComplexControl(QStyle::CC_ToolButton, &plain, &painter, nullptr);
    painter.end();
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(qAlpha(empty.pixel(x, y)), 0);
}

// ---------------------------------------------------------------- combo box

TEST_F(Skinned, ComboAnnouncesThePopupClosingAfterItClosed)
{
    NuvelComboBox combo;
    combo.addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    combo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&combo));
    // Starts as true, so the check below also fails if the signal does not arrive at all.
    bool viewVisibleAtSignal = true;
    int popupSignals = 0;
    // The lambda runs directly inside the emission, so it sees the view exactly as it is at that
    // moment. Receivers can count on the list being gone by then.
    QObject::connect(&combo, &NuvelComboBox::popupHided, [&] {
        ++popupSignals;
        viewVisibleAtSignal = combo.view()->isVisible();
    });
    // Closed by a selection.
    combo.showPopup();
    ASSERT_TRUE(combo.view()->isVisible());
    // The first item is current when the list opens, so Down moves to row 1 and Return takes it:
    // "b" at index 1.
    QTest::keyClick(combo.view(), Qt::Key_Down);
    QTest::keyClick(combo.view(), Qt::Key_Return);
    // One closing gives one signal, whichever way the popup is closed.
    EXPECT_EQ(popupSignals, 1);
    EXPECT_FALSE(viewVisibleAtSignal);
    EXPECT_EQ(combo.currentIndex(), 1);
    // Closed by the program.
    combo.showPopup();
    // The second count is read with no event processing in between, so hidePopup has to emit the
    // signal before it returns.
    combo.hidePopup();
    EXPECT_EQ(popupSignals, 2);
}

TEST_F(Skinned, EditableComboInsertsNoItemWhenEditingFinishes)
{
    NuvelComboBox combo;
    combo.addItems({QStringLiteral("a"), QStringLiteral("b")});
    combo.setEditable(true);
    ASSERT_TRUE(combo.isEditable());
    ASSERT_NE(combo.lineEdit(), nullptr);
    combo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&combo));
    combo.lineEdit()->setFocus();
    // An editable combo box starts with the text of its current item, here "a". Without clearing,
    // the typed letters would be mixed with it.
    combo.lineEdit()->clear();
    QTest::keyClicks(combo.lineEdit(), QStringLiteral("typed"));
    // Emits the signal by hand, as if the field had been left. Return is not pressed, because
    // QComboBox has its own insertion rule for that key.
    emit combo.lineEdit()->editingFinished();
    EXPECT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.currentText(), QLatin1String("typed"));
    // QComboBox deletes its line edit when it stops being editable, so the pointer is null
    // afterwards and older copies of it must not be used.
    combo.setEditable(false);
    EXPECT_FALSE(combo.isEditable());
    EXPECT_EQ(combo.lineEdit(), nullptr);
    EXPECT_EQ(combo.count(), 2);
}

// ------------------------------------------------------------ message boxes

struct MsgCase {
    bool ask;               // MsgBoxAsk, else MsgBox
    const char* press;      // button text to click, or nullptr for Escape
    int result;
};

class MessageBox : public ::testing::TestWithParam<MsgCase> {
protected:
    // No TearDown is needed here: NuvelStyle is the skin the other suites restore as well.
    void SetUp() override { applySkin("NuvelStyle"); }
};

TEST_P(MessageBox, ReturnsTheClickedStandardButton)
{
    const MsgCase c = GetParam();
    QString title, message;
    QStringList buttons;
    bool centred = false;
    // Must be set up before the call that opens the box, which blocks until this callback answers
    // it. The object has to stay alive until then. A failed ASSERT inside leaves the lambda, not
    // the test.
    auto closer = whenModal([&](QWidget* w) {
        auto* dialog = qobject_cast<WarningDlg*>(w);
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        message = dialog->message();
        centred = dialog->buttonBox()->centerButtons();
        // Button texts carry a "&" for the keyboard shortcut, which is removed before comparing.
        for (QAbstractButton* b : dialog->buttonBox()->buttons())
            buttons << b->text().remove(QLatin1Char('&'));
        if (!c.press) {
            // Escape rejects the dialog without a button click, so no standard-button value is set
            // and the result is 0.
            QTest::keyClick(dialog, Qt::Key_Escape);
            return;
        }
        for (QAbstractButton* b : dialog->buttonBox()->buttons())
            if (b->text().remove(QLatin1Char('&')) == QLatin1String(c.press))
                b->click();
    });
    const int result = c.ask ? WarningDlg::MsgBoxAsk(nullptr, QStringLiteral("Replace?"), QStringLiteral("Title"))
                             : WarningDlg::MsgBox(nullptr, QStringLiteral("Replace?"), QStringLiteral("Title"));
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(title, QLatin1String("Title"));
    EXPECT_EQ(message, QLatin1String("Replace?"));
    EXPECT_TRUE(centred);
    EXPECT_EQ(buttons.size(), c.ask ? 3 : 2);
    EXPECT_TRUE(buttons.contains(QLatin1String("Yes")));
    EXPECT_TRUE(buttons.contains(QLatin1String("No")));
    EXPECT_EQ(buttons.contains(QLatin1String("Cancel")), c.ask);
}

// Escape gives 0 in both boxes, even in the one with a Cancel button. A caller that tests for
// 4194304 alone would miss it.
INSTANTIATE_TEST_SUITE_P(Results, MessageBox,
                         ::testing::Values(MsgCase{false, "Yes", 16384}, MsgCase{false, "No", 65536},
                                           MsgCase{false, nullptr, 0}, MsgCase{true, "Yes", 16384},
                                           MsgCase{true, "No", 65536}, MsgCase{true, "Cancel", 4194304},
                                           MsgCase{true, nullptr, 0}));

TEST_F(Skinned, ButtonSetsChangeOnlyForOneAndTwo)
{
    // The sets are static and outlive this test, so they are kept here and the changed one is put
    // back at the end. The checks in the test body are EXPECT, because a failing ASSERT would skip
    // that last step.
    const auto set1 = WarningDlg::buttonSet1;
    const auto set2 = WarningDlg::buttonSet2;
    // 3 and 0 are the numbers just outside the accepted range of 1 and 2.
    WarningDlg::setButtons(3, QDialogButtonBox::Ok);
    WarningDlg::setButtons(0, QDialogButtonBox::Ok);
    EXPECT_EQ(WarningDlg::buttonSet1, set1);
    EXPECT_EQ(WarningDlg::buttonSet2, set2);
    WarningDlg::setButtons(1, QDialogButtonBox::Ok);
    QStringList shown;
    auto closer = whenModal([&](QWidget* w) {
        auto* dialog = qobject_cast<WarningDlg*>(w);
        ASSERT_NE(dialog, nullptr);
        for (QAbstractButton* b : dialog->buttonBox()->buttons())
            shown << b->text().remove(QLatin1Char('&'));
        dialog->buttonBox()->button(QDialogButtonBox::Ok)->click();
    });
    // With set 1 replaced, MsgBox shows the single OK button and returns its value. Set 2 must be
    // untouched by that.
    EXPECT_EQ(WarningDlg::MsgBox(nullptr, QStringLiteral("Done"), QStringLiteral("T")), int(QDialogButtonBox::Ok));
    EXPECT_EQ(shown, QStringList{QStringLiteral("OK")});
    EXPECT_EQ(WarningDlg::buttonSet2, set2);
    WarningDlg::setButtons(1, set1);
}

TEST_F(Skinned, WarningDialogIsAtLeast300WideWithoutCloseButton)
{
    WarningDlg dialog;
    dialog.setMessage(QStringLiteral("Hi"));
    // "Hi" needs far less than 300 pixels, so the width seen is the lower limit itself. The dialog
    // need not be shown for this.
    EXPECT_EQ(dialog.width(), 300);
    const Qt::WindowFlags flags = dialog.windowFlags();
    // Qt adds its default title bar buttons unless CustomizeWindowHint is set, so leaving out the
    // close and system-menu hints depends on this flag.
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowSystemMenuHint);
    EXPECT_EQ(dialog.objectName(), QLatin1String("WarningDlgClass"));
    auto* label = dialog.findChild<QLabel*>(QStringLiteral("msgLabel"));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->wordWrap());
    EXPECT_EQ(label->alignment(), Qt::AlignCenter);
    EXPECT_EQ(dialog.buttonBox()->contentsMargins(), QMargins(6, 0, 6, 0));
}

// ------------------------------------------------------------ save changes

struct SaveCase {
    // An empty name stands for a document without one: the question then leaves out the "to ..."
    // part.
    const char* name;
    const char* action; // "discardButton", "acceptButton", "cancelButton", "Escape", "Return"
    // The QMessageBox values: Save 2048, Discard 8388608, Cancel 4194304.
    int result;
    const char* text;
};

class SaveChanges : public ::testing::TestWithParam<SaveCase> {
protected:
    void SetUp() override { applySkin("NuvelStyle"); }
};

// Answers an open save question by key or by the object name of a button. The names are part of
// what these tests rely on, so renaming a button in the dialog breaks them.
void answer(QWidget* dialog, const char* action)
{
    if (!qstrcmp(action, "Escape"))
        QTest::keyClick(dialog, Qt::Key_Escape);
    else if (!qstrcmp(action, "Return"))
        QTest::keyClick(dialog, Qt::Key_Return);
    else
        buttonNamed(dialog, action)->click();
}

TEST_P(SaveChanges, OneDocumentAnswers)
{
    const SaveCase c = GetParam();
    QString text, title;
    auto closer = whenModal([&](QWidget* w) {
        text = w->findChild<QLabel*>(QStringLiteral("messageLabel"))->text();
        title = w->windowTitle();
        // The offscreen platform may leave the window inactive, and then no widget has the focus.
        // That is accepted, but focus on another widget is not.
        EXPECT_TRUE(buttonNamed(w, "acceptButton")->hasFocus() || !QApplication::focusWidget());
        // The default button is the one Return presses, which is why the "Return" case expects
        // 2048.
        EXPECT_TRUE(static_cast<QPushButton*>(buttonNamed(w, "acceptButton"))->isDefault());
        answer(w, c.action);
    });
    EXPECT_EQ(Nuvel::GUI::askSaveChanges(nullptr, QLatin1String(c.name)), c.result);
    EXPECT_EQ(text, QLatin1String(c.text));
    EXPECT_EQ(title, QLatin1String("Attention"));
}

// Unlike in the warning box, Escape here gives the value of Cancel, 4194304, and not 0, so callers
// need not handle a separate "closed" result.
INSTANTIATE_TEST_SUITE_P(
    Answers, SaveChanges,
    ::testing::Values(SaveCase{"", "Escape", 4194304, "Do you want to apply the changes?"},
                      SaveCase{"", "Return", 2048, "Do you want to apply the changes?"},
                      SaveCase{"photo.jpg", "acceptButton", 2048, "Do you want to apply the changes to photo.jpg?"},
                      SaveCase{"photo.jpg", "discardButton", 8388608, "Do you want to apply the changes to photo.jpg?"},
                      SaveCase{"photo.jpg", "cancelButton", 4194304, "Do you want to apply the changes to photo.jpg?"}));

TEST_F(Skinned, DocumentNameIsPlainText)
{
    Qt::TextFormat format = Qt::AutoText;
    QString text;
    auto closer = whenModal([&](QWidget* w) {
        auto* label = w->findChild<QLabel*>(QStringLiteral("messageLabel"));
        format = label->textFormat();
        text = label->text();
        QTest::keyClick(w, Qt::Key_Escape);
    });
    // The name looks like HTML. With the label's usual AutoText it would be rendered as an image
    // and bold text, so the user would not see the real file name.
    Nuvel::GUI::askSaveChanges(nullptr, QStringLiteral("<img src=\"x.png\"><b>a</b>.png"));
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(text, QLatin1String("Do you want to apply the changes to <img src=\"x.png\"><b>a</b>.png?"));
}

using Documents = std::vector<std::pair<QString, const void*>>;

// The names are out of order on purpose, so that sorting shows. The pointers are the addresses of
// the caller's array elements: they serve as identities, and the array must outlive the returned
// list.
Documents fiveDocuments(const int* handles)
{
    return {{QStringLiteral("echo"), &handles[0]},
            {QStringLiteral("alpha"), &handles[1]},
            {QStringLiteral("delta"), &handles[2]},
            {QStringLiteral("charlie"), &handles[3]},
            {QStringLiteral("bravo"), &handles[4]}};
}

TEST_F(Skinned, SeveralDocumentsSaveTheCheckedOnesInSortedOrder)
{
    // The values do not matter, since the tests compare just the addresses.
    const int handles[5] = {};
    Documents docs = fiveDocuments(handles);
    QStringList rows;
    int initialHeight = 0, rowHeight = 0, laterMinimum = 0;
    QString label;
    auto closer = whenModal([&](QWidget* w) {
        auto* list = w->findChild<QListWidget*>(QStringLiteral("documentList"));
        ASSERT_NE(list, nullptr);
        label = w->findChild<QLabel*>(QStringLiteral("messageLabel"))->text();
        rowHeight = list->sizeHintForRow(0);
        initialHeight = list->height();
        laterMinimum = list->minimumHeight();
        EXPECT_EQ(list->selectionMode(), QAbstractItemView::NoSelection);
        for (int i = 0; i < list->count(); ++i) {
            rows << list->item(i)->text();
            EXPECT_EQ(list->item(i)->checkState(), Qt::Checked);
        }
        // Uncheck "bravo" and "delta".
        list->item(1)->setCheckState(Qt::Unchecked);
        list->item(3)->setCheckState(Qt::Unchecked);
        buttonNamed(w, "acceptButton")->click();
    });
    // The list is passed by reference and changed: after Save it holds the checked documents
    // alone, in the sorted order of the rows.
    EXPECT_EQ(Nuvel::GUI::askSaveChanges(nullptr, docs), int(QMessageBox::Save));
    EXPECT_EQ(label, QLatin1String("Do you want to save the changes?"));
    EXPECT_EQ(rows, (QStringList{QStringLiteral("alpha"), QStringLiteral("bravo"), QStringLiteral("charlie"),
                                 QStringLiteral("delta"), QStringLiteral("echo")}));
    ASSERT_GT(rowHeight, 0);
    // With rows 20 pixels high this is 5 * 20 + 10 = 110, and the minimum below is 3 * 20 + 10 =
    // 70. The user can thus shrink the list under its first height, but not below three and a half
    // rows.
    EXPECT_EQ(initialHeight, 5 * rowHeight + rowHeight / 2);
    EXPECT_EQ(laterMinimum, 3 * rowHeight + rowHeight / 2);
    // Each name must keep its own pointer through the sorting: "alpha" came second and still
    // belongs to handles[1].
    const Documents expected{{QStringLiteral("alpha"), &handles[1]},
                             {QStringLiteral("charlie"), &handles[3]},
                             {QStringLiteral("echo"), &handles[0]}};
    EXPECT_EQ(docs, expected);
}

// The list starts as many rows high as there are documents, from two
// documents on, held to 3 to 10 rows, and a half row more.
TEST_F(Skinned, SeveralDocumentsListHeightIsHeldToThreeToTenRows)
{
    // The pairs lie at and around both limits: 2 documents are raised to 3 rows, 3 to 10 are taken
    // as they are, and 11 are held to 10.
    struct Case {
        int documents, rows;
    } const cases[] = {{2, 3}, {3, 3}, {4, 4}, {10, 10}, {11, 10}};
    for (const Case& c : cases) {
        // Sized once before any address is taken. Growing the vector later would move its elements
        // and leave the stored pointers dangling.
        std::vector<int> handles(size_t(c.documents));
        Documents docs;
        for (int i = 0; i < c.documents; ++i)
            docs.push_back({QStringLiteral("doc %1").arg(i, 2, 10, QLatin1Char('0')), &handles[size_t(i)]});
        int initialHeight = -1, rowHeight = 0, count = 0;
        auto closer = whenModal([&](QWidget* w) {
            auto* list = w->findChild<QListWidget*>(QStringLiteral("documentList"));
            ASSERT_NE(list, nullptr);
            rowHeight = list->sizeHintForRow(0);
            initialHeight = list->height();
            count = list->count();
            buttonNamed(w, "cancelButton")->click();
        });
        EXPECT_EQ(Nuvel::GUI::askSaveChanges(nullptr, docs), int(QMessageBox::Cancel)) << c.documents;
        ASSERT_GT(rowHeight, 0) << c.documents;
        EXPECT_EQ(count, c.documents);
        // The half row is an integer division: with rows of 17 pixels, 11 documents give 10 * 17 +
        // 8 = 178.
        EXPECT_EQ(initialHeight, c.rows * rowHeight + rowHeight / 2) << c.documents;
    }
}

TEST_F(Skinned, SeveralDocumentsUntouchedUnlessSaved)
{
    for (const char* action : {"discardButton", "cancelButton", "Escape"}) {
        const int handles[5] = {};
        Documents docs = fiveDocuments(handles);
        const Documents before = docs;
        auto closer = whenModal([&](QWidget* w) {
            auto* list = w->findChild<QListWidget*>(QStringLiteral("documentList"));
            // Unchecking a row first makes sure there is a change to throw away. The caller's list
            // must not follow the check marks while the dialog is open, or a cancelled question
            // would lose documents.
            list->item(0)->setCheckState(Qt::Unchecked);
            answer(w, action);
        });
        const int expected = !qstrcmp(action, "discardButton") ? int(QMessageBox::Discard) : int(QMessageBox::Cancel);
        EXPECT_EQ(Nuvel::GUI::askSaveChanges(nullptr, docs), expected) << action;
        EXPECT_EQ(docs, before) << action;
    }
}

TEST_F(Skinned, OneOfSeveralDocumentsAsksTheOneDocumentQuestion)
{
    const int handle = 0;
    // With one entry or none there is nothing to choose from, so the single question is asked,
    // with the name or without it. An empty list does not skip the dialog.
    for (int count : {1, 0}) {
        Documents docs;
        if (count)
            docs.push_back({QStringLiteral("only.png"), &handle});
        const Documents before = docs;
        QString text;
        // Starts as true, so the check fails if the dialog does not open.
        bool hasList = true;
        auto closer = whenModal([&](QWidget* w) {
            text = w->findChild<QLabel*>(QStringLiteral("messageLabel"))->text();
            hasList = w->findChild<QListWidget*>() != nullptr;
            buttonNamed(w, "acceptButton")->click();
        });
        EXPECT_EQ(Nuvel::GUI::askSaveChanges(nullptr, docs), int(QMessageBox::Save));
        EXPECT_FALSE(hasList);
        EXPECT_EQ(text, count ? QLatin1String("Do you want to apply the changes to only.png?")
                              : QLatin1String("Do you want to apply the changes?"));
        // Even after Save the list stays as passed in, since there were no check marks to apply.
        EXPECT_EQ(docs, before);
    }
}

// ------------------------------------------------------------ GUI utilities

// Every catalogue of the library holds the texts of both save questions.
TEST(GuiUtils, SaveQuestionsAreInEveryCatalogue)
{
    // These are lookup keys, so they must match the source strings exactly, including "&" and
    // "%1". A changed text in the dialog has to be changed here and in the catalogues too.
    const char* const texts[] = { "Attention", "&Don't apply", "&Apply", "Cancel",
        "Do you want to apply the changes to %1?", "Do you want to apply the changes?", "&Don't save",
        "&Save", "Do you want to save the changes?" };
    for (const char* language : { "de", "en", "es", "fr", "it", "jp", "pt", "ru" }) {
        QTranslator catalogue;
        ASSERT_TRUE(catalogue.load(
            QStringLiteral(":/translate/Translations/nuvellib_%1.qm").arg(QLatin1String(language))))
            << language;
        // Asks the catalogue directly, without installing it. QTranslator returns an empty string
        // for a text it does not hold, whereas tr() would quietly fall back to the English source.
        for (const char* text : texts)
            EXPECT_FALSE(catalogue.translate("QuitDialog", text).isEmpty()) << language << ": " << text;
    }
}

TEST(GuiUtils, ButtonImagesPreferTheResourcesFolder)
{
    struct Case {
        const char* name;
        // 0 cannot be mistaken for a real colour, because qRgb sets alpha to 255 and even black is
        // not 0.
        QRgb colour; // 0: null
    } const cases[] = {
        { "both.png", qRgb(255, 0, 0) },
        { "only.png", qRgb(0, 255, 0) },
        { "missing.png", 0 },
    };
    for (const Case& c : cases) {
        const QPixmap p = Nuvel::GUI::loadPixmapForButton(QLatin1String(c.name));
        EXPECT_EQ(p.isNull(), c.colour == 0) << c.name;
        if (!p.isNull()) {
            EXPECT_EQ(p.toImage().pixel(3, 3), c.colour) << c.name;
        }
    }
}

TEST(GuiUtils, IconByPrefixTakesTheStateImagesThatExist)
{
    const QIcon full = Nuvel::GUI::iconByPrefix(QStringLiteral("test/full"));
    struct Case {
        QIcon::Mode mode;
        QIcon::State state;
        // The grey level identifies the image. Active with On expects 20, the same as Normal with
        // On, while the other pairs have levels of their own.
        int grey;
    } const cases[] = {
        {QIcon::Normal, QIcon::Off, 10},   {QIcon::Normal, QIcon::On, 20},   {QIcon::Active, QIcon::On, 20},
        {QIcon::Active, QIcon::Off, 30},   {QIcon::Disabled, QIcon::Off, 40}, {QIcon::Disabled, QIcon::On, 50},
    };
    for (const Case& c : cases) {
        // availableSizes lists the images added for exactly this mode and state. QIcon::pixmap
        // alone would not prove that, as it falls back to a related image when one is missing.
        ASSERT_EQ(full.availableSizes(c.mode, c.state).size(), 1) << c.mode << c.state;
        EXPECT_EQ(full.pixmap(QSize(8, 8), c.mode, c.state).toImage().pixel(2, 2), qRgb(c.grey, c.grey, c.grey))
            << c.mode << c.state;
    }
    const QIcon single = Nuvel::GUI::iconByPrefix(QStringLiteral("test/single"));
    EXPECT_FALSE(single.isNull());
    EXPECT_EQ(single.availableSizes(QIcon::Normal, QIcon::Off).size(), 1);
    for (const Case& c : cases) {
        if (c.mode != QIcon::Normal || c.state != QIcon::Off) {
            // The absent images must not be filled in by the function. Such pairs stay empty, and
            // QIcon picks or greys a substitute when it draws.
            EXPECT_TRUE(single.availableSizes(c.mode, c.state).isEmpty()) << c.mode << c.state;
        }
    }
    EXPECT_TRUE(Nuvel::GUI::iconByPrefix(QStringLiteral("test/none")).isNull());
}

TEST_F(Skinned, InitButtonSharesOneFlatToolStyle)
{
    QToolButton a, b;
    Nuvel::GUI::initButton(&a, "test/full");
    Nuvel::GUI::initButton(&b, "test/single");
    auto* style = dynamic_cast<NuvelToolButtonStyle*>(a.style());
    ASSERT_NE(style, nullptr);
    // Both buttons must hold the same style object, so a change to that object affects all the
    // buttons set up this way.
    EXPECT_EQ(b.style(), a.style());
    EXPECT_EQ(a.icon().availableSizes(QIcon::Disabled, QIcon::On).size(), 1);
    // Detaches the shared style from the two buttons before they are destroyed.
    a.setStyle(nullptr);
    b.setStyle(nullptr);
}

TEST(GuiUtils, WindowFlagsAndPlatformStandIns)
{
    QWidget w;
    Nuvel::GUI::fixWindowFlags(&w);
    const Qt::WindowFlags wanted = Qt::CustomizeWindowHint | Qt::WindowSystemMenuHint |
                                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;
    // Comparing the masked flags with the mask demands all four bits. A plain "&" would already be
    // true with one of them set.
    EXPECT_EQ(w.windowFlags() & wanted, wanted);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(Nuvel::GUI::printerNames().isEmpty());
    // This call and the next have no result to check. The test asks just that they return.
    Nuvel::GUI::fixWindowIcon(&w);
    Nuvel::GUI::dumpResourcesNames();
}

// --------------------------------------------------------------- share menu

TEST_F(Skinned, ShareMenuHoldsTheServicesInOrder)
{
    QToolButton share;
    Nuvel::GUI::PublishMenu publish;
    publish.MakeMenu(&share);
    ASSERT_NE(publish.menu(), nullptr);
    EXPECT_EQ(share.menu(), publish.menu());
    // The menu belongs to the tool button and dies with it, so a pointer from menu() must not be
    // used after the button is gone.
    EXPECT_EQ(publish.menu()->parent(), &share);
    EXPECT_EQ(publish.menu()->property("nuvelShape").toString(), QLatin1String("ToolType"));
    // The menu has one action in all, not one for each service. The services are reached through
    // serviceButton.
    ASSERT_EQ(publish.menu()->actions().size(), 1);
    // All six services with a publisher are offered.
    struct Case {
        const char* name;
        bool shown;
    } const services[] = {{"Facebook", true}, {"Twitter", true}, {"Flickr", true},
                          {"Tumblr", true},   {"Google+", true}, {"Dropbox", true}};
    for (int i = 0; i < 6; ++i) {
        QToolButton* b = publish.serviceButton(i);
        ASSERT_NE(b, nullptr) << i;
        EXPECT_EQ(b->property("Service").toString(), QLatin1String(services[i].name));
        // isHidden tells whether the button was hidden explicitly. isVisible would be false for
        // all of them here, since the menu is not open.
        EXPECT_EQ(!b->isHidden(), services[i].shown) << services[i].name;
        EXPECT_EQ(b->toolTip(), QStringLiteral("Share on %1").arg(QLatin1String(services[i].name)));
        EXPECT_EQ(b->property("nuvelShape").toString(), QLatin1String("None"));
        EXPECT_EQ(b->text(), QLatin1String(services[i].name));
    }
    // The indexes run from 0 to 5. One past the end gives null, so a caller can loop until then.
    EXPECT_EQ(publish.serviceButton(6), nullptr);
}

TEST_F(Skinned, ShareButtonPopsTheMenuAndReportsTheService)
{
    QWidget window;
    auto* share = new QToolButton(&window);
    window.resize(100, 60);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Nuvel::GUI::PublishMenu publish;
    publish.MakeMenu(share);
    QStringList reported;
    bool menuHiddenFirst = false;
    // Runs inside the emission and notes whether the menu was already closed. A receiver may open
    // a dialog of its own, which an open popup would get in the way of.
    QObject::connect(&publish, &Nuvel::GUI::PublishMenu::ServiceClicked, [&](const QString& name) {
        reported << name;
        menuHiddenFirst = !publish.menu()->isVisible();
    });
    QPoint menuAt;
    // Set up before the click, because it has to act while the popup is open: the first function
    // finds the popup, the second notes its position and clicks "Google+", index 4.
    WhenOpen opened([] { return QApplication::activePopupWidget(); },
                    [&](QWidget* popup) {
                        menuAt = popup->pos();
                        publish.serviceButton(4)->click();
                    });
    share->click();
    EXPECT_EQ(opened.opened(), 1);
    EXPECT_EQ(reported, QStringList{QStringLiteral("Google+")});
    EXPECT_TRUE(menuHiddenFirst);
    // The lower left corner of the button, in screen coordinates, moved down by 2. The comparison
    // covers x alone: the menu lines up with the button's left edge.
    const QPoint expected = share->mapToGlobal(QPoint(0, share->height() - 1)) + QPoint(0, 2);
    EXPECT_EQ(menuAt.x(), expected.x());
}

// The program's application object announces language changes; this
// test program's does too.
class TestApplication : public QApplication {
    Q_OBJECT
public:
    using QApplication::QApplication;
signals:
    // The menu's code cannot know this local class, so it can find the signal just by its name and
    // parameter through the meta-object. Changing either would silently cut the connection.
    void languageChanged(QString language);
};

TEST_F(Skinned, ShareTooltipsFollowTheApplicationsLanguageSignal)
{
    QToolButton share;
    Nuvel::GUI::PublishMenu publish;
    publish.MakeMenu(&share);
    EXPECT_EQ(publish.serviceButton(2)->toolTip(), QLatin1String("Share on Flickr"));
    QTranslator german;
    ASSERT_TRUE(german.load(QStringLiteral(":/translate/Translations/nuvellib_de.qm")));
    QCoreApplication::installTranslator(&german);
    // Installing a translator does not change the tooltip by itself. The text follows once the
    // signal below is emitted.
    EXPECT_EQ(publish.serviceButton(2)->toolTip(), QLatin1String("Share on Flickr"));
    // The cast holds because main creates a TestApplication. The emission calls the menu's slot
    // directly, so the new text can be read on the next line.
    emit static_cast<TestApplication*>(qApp)->languageChanged(QStringLiteral("de"));
    EXPECT_EQ(publish.serviceButton(2)->toolTip(), QLatin1String("Auf Flickr teilen"));
    EXPECT_EQ(publish.serviceButton(4)->toolTip(), QLatin1String("Auf Google+ teilen"));
    // Removed before the signal, so that the retranslation finds no German text and returns to the
    // English source.
    QCoreApplication::removeTranslator(&german);
    emit static_cast<TestApplication*>(qApp)->languageChanged(QStringLiteral("en"));
    EXPECT_EQ(publish.serviceButton(2)->toolTip(), QLatin1String("Share on Flickr"));
}

TEST_F(Skinned, ShareTooltipsFollowTheLanguage)
{
    // Retranslate resets the tooltips.
    QToolButton share;
    Nuvel::GUI::PublishMenu publish;
    publish.MakeMenu(&share);
    // A wrong text is planted first. Otherwise the check would pass even if Retranslate did
    // nothing.
    publish.serviceButton(1)->setToolTip(QStringLiteral("stale"));
    // Called by name through the meta-object, so the method has to remain a slot or invokable.
    // Otherwise the call just returns false and "stale" stays.
    QMetaObject::invokeMethod(&publish, "Retranslate");
    EXPECT_EQ(publish.serviceButton(1)->toolTip(), QLatin1String("Share on Twitter"));
    // Built twice on the same button: the first menu stays.
    QMenu* first = publish.menu();
    // A second MakeMenu keeps the existing menu, so pointers to it and to its buttons stay valid.
    publish.MakeMenu(&share);
    EXPECT_EQ(publish.menu(), first);
}

} // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The platform is chosen while the application object is built, so the environment variable
    // has to be set before this line. The object also has to exist before the tests create widgets
    // or pixmaps.
    TestApplication app(argc, argv);
    // Registers the compiled-in resources by name, which Qt needs when they come from a static
    // library. The macro cannot be used inside a namespace, which is one reason main stands
    // outside the one above.
    Q_INIT_RESOURCE(NuvelLib);
    Q_INIT_RESOURCE(buttons);
    ::testing::InitGoogleTest(&argc, argv);
    // Runs while app is still alive, and its result becomes the exit code: 0 when the tests pass,
    // 1 otherwise.
    return RUN_ALL_TESTS();
}

#include "ButtonsTest.moc"

