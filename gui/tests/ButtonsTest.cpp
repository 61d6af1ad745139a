// Tab-button and tool-button styles, the combo box, the message dialogs and
// GUI utilities, the colour button and swatch, the share menu, the common
// button texts, the context-panel filter and the evaluation strip, under the
// offscreen platform. Dialogs are answered programmatically while their
// modal loop runs.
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

using Nuvel::DataStorage::ColorExchange;
using Nuvel::Style::StyleManager;

namespace {

void applySkin(const char* name)
{
    StyleManager::applyStyle(StyleManager::createStyle(QLatin1String(name)));
}

// Every test starts in the light skin.
class Skinned : public ::testing::Test {
protected:
    void SetUp() override { applySkin("NuvelStyle"); }
};

// Calls `act` on the first widget `find` returns while a modal loop runs
// (polled every 5 ms, for at most 10 s); stops polling when destroyed.
class WhenOpen {
public:
    WhenOpen(std::function<QWidget*()> find, std::function<void(QWidget*)> act)
    {
        m_clock.start();
        QObject::connect(&m_timer, &QTimer::timeout, [this, find, act] {
            QWidget* w = find();
            if (!w && m_clock.elapsed() < 10000)
                return;
            m_timer.stop();
            if (w) {
                ++m_opened;
                act(w);
            }
        });
        m_timer.start(5);
    }
    int opened() const { return m_opened; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    int m_opened = 0;
};

std::unique_ptr<WhenOpen> whenModal(std::function<void(QWidget*)> act)
{
    return std::make_unique<WhenOpen>([] { return QApplication::activeModalWidget(); }, act);
}

QAbstractButton* buttonNamed(QWidget* dialog, const char* name)
{
    return dialog->findChild<QAbstractButton*>(QLatin1String(name));
}

// The colour dialog answers with `colour`, or is cancelled when invalid.
std::unique_ptr<WhenOpen> answerColorDialog(QColor colour, QString* title = nullptr)
{
    return whenModal([colour, title](QWidget* w) {
        auto* dialog = qobject_cast<QColorDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        if (title)
            *title = dialog->windowTitle();
        if (colour.isValid()) {
            dialog->setCurrentColor(colour);
            dialog->accept();
        } else {
            dialog->reject();
        }
    });
}

QImage grabbed(QWidget& w)
{
    return w.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// ---------------------------------------------------------------- tab buttons

struct SkinCase {
    const char* style;
};

class TabButton : public ::testing::TestWithParam<SkinCase> {
protected:
    void SetUp() override { applySkin(GetParam().style); }
    void TearDown() override { applySkin("NuvelStyle"); }
};

TEST_P(TabButton, CheckedButtonIsTheRaisedTab)
{
    NuvelStyledPushBTab style;
    QPushButton button;
    button.setCheckable(true);
    button.setFlat(true);
    button.setChecked(true);
    button.setStyle(&style);
    button.resize(80, 24);
    const QImage img = grabbed(button);
    ASSERT_EQ(img.size(), QSize(80, 24));
    const QPalette pal = button.palette();
    const QRgb dark = pal.color(QPalette::Dark).rgb();
    const QRgb light = pal.color(QPalette::Light).rgb();
    const QRgb window = pal.color(QPalette::Window).rgb();
    ASSERT_NE(dark, window);
    ASSERT_NE(light, window);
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
    for (const P& p : points)
        EXPECT_EQ(img.pixel(p.x, p.y) & 0xFFFFFF, p.colour & 0xFFFFFF) << p.x << "," << p.y;
}

TEST_P(TabButton, UncheckedButtonIsTheBaselineAndText)
{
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
        const QRgb outline = grey ? QColor(Qt::gray).rgb() & 0xFFFFFF : window;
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
        for (int y = 4; y < 20; ++y)
            for (int x = 20; x < 60; ++x)
                text += (img.pixel(x, y) & 0xFFFFFF) != window;
        EXPECT_GT(text, 10) << "grey " << grey;
    }
}

INSTANTIATE_TEST_SUITE_P(Skins, TabButton, ::testing::Values(SkinCase{"NuvelStyle"}, SkinCase{"DarkStyle"}),
                         [](const ::testing::TestParamInfo<SkinCase>& info) { return std::string(info.param.style); });

// The look without the application's own style: the skin's background
// image and dark grey lines one row higher.
class WithoutOwnStyle {
public:
    WithoutOwnStyle() { NVLProgressBarStyle::usingNuvelStyle = false; }
    ~WithoutOwnStyle() { NVLProgressBarStyle::usingNuvelStyle = true; }
};

TEST_F(Skinned, TabButtonWithoutOwnStyle)
{
    WithoutOwnStyle old;
    NuvelStyledPushBTab style;
    const QRgb grey = QColor(Qt::darkGray).rgb();
    for (bool checked : {true, false}) {
        QPushButton button;
        button.setCheckable(true);
        button.setChecked(checked);
        button.setStyle(&style);
        button.resize(80, 24);
        const QImage img = grabbed(button);
        if (checked) {
            for (QPoint p : {QPoint(1, 0), QPoint(79, 0), QPoint(1, 1), QPoint(1, 22), QPoint(79, 1), QPoint(79, 22),
                             QPoint(0, 22)})
                EXPECT_EQ(img.pixel(p), grey) << p.x() << "," << p.y();
            EXPECT_NE(img.pixel(40, 22), grey);
        } else {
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
    EXPECT_EQ(img.pixel(20, 12), qRgb(200, 40, 30));
    EXPECT_EQ(img.pixel(20, 0), qRgb(0, 0, 0));
    // Empty: a grey diagonal cross hatch.
    button.setEmptyAllowed(true);
    button.setColor(0);
    img = grabbed(button);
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
    img.fill(Qt::transparent);
    QStyleOptionButton option;
    option.rect = QRect(0, 0, 80, 24);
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
    style.drawControl(QStyle::CE_PushButton, &option, &p2, &button);
    p2.end();
    EXPECT_NE(img, mine);
    EXPECT_NE(img.pixel(1, 12) & 0xFFFFFF, QApplication::palette().color(QPalette::Dark).rgb() & 0xFFFFFF);
}

// ------------------------------------------------------------- tool buttons

// An icon whose every mode and state is one solid colour.
QIcon stateIcon()
{
    QIcon icon;
    auto add = [&](QIcon::Mode mode, QIcon::State state, QColor c) {
        QPixmap p(16, 16);
        p.fill(c);
        icon.addPixmap(p, mode, state);
    };
    add(QIcon::Normal, QIcon::Off, QColor(10, 0, 0));
    add(QIcon::Normal, QIcon::On, QColor(20, 0, 0));
    add(QIcon::Active, QIcon::Off, QColor(30, 0, 0));
    add(QIcon::Active, QIcon::On, QColor(40, 0, 0));
    add(QIcon::Disabled, QIcon::Off, QColor(50, 0, 0));
    add(QIcon::Disabled, QIcon::On, QColor(60, 0, 0));
    return icon;
}

QImage drawTool(const QStyleOptionToolButton& option)
{
    NuvelToolButtonStyle style;
    QImage img(option.rect.size(), QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter painter(&img);
    style.drawComplexControl(QStyle::CC_ToolButton, &option, &painter, nullptr);
    return img;
}

QStyleOptionToolButton toolOption(QStyle::State state)
{
    QStyleOptionToolButton option;
    option.rect = QRect(0, 0, 40, 40);
    option.state = state;
    option.icon = stateIcon();
    option.iconSize = QSize(16, 16);
    option.subControls = QStyle::SC_ToolButton;
    option.palette = QApplication::palette();
    return option;
}

struct IconCase {
    QStyle::State state;
    int red; // the icon pixmap drawn: its red level
};

class ToolIcon : public ::testing::TestWithParam<IconCase> {};

TEST_P(ToolIcon, IconModeAndStateFollowTheButtonState)
{
    const QImage img = drawTool(toolOption(GetParam().state));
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

// The drop-down panel of the menu part is drawn only for a raised, sunken
// or checked state; a disabled auto-raise button away from the mouse is no
// longer raised.
TEST_F(Skinned, ToolMenuPartIsRaisedOnlyUnderTheMouseWhenDisabled)
{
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
        option.features = QStyleOptionToolButton::MenuButtonPopup;
        option.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
        const QImage img = drawTool(option);
        NuvelToolButtonStyle style;
        const QRect menu = style.subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, nullptr);
        ASSERT_TRUE(menu.isValid());
        // The panel covers the menu area's corners; the arrow alone does not.
        const bool painted = qAlpha(img.pixel(menu.left(), menu.top())) != 0 ||
                             qAlpha(img.pixel(menu.right(), menu.bottom())) != 0;
        EXPECT_EQ(painted, c.panel) << int(c.state);
        // The arrow is drawn in any case.
        int arrow = 0;
        for (int y = menu.top() + 2; y < menu.bottom() - 1; ++y)
            for (int x = menu.left() + 2; x < menu.right() - 1; ++x)
                arrow += qAlpha(img.pixel(x, y)) != 0;
        EXPECT_GT(arrow, 0) << int(c.state);
    }
}

TEST_F(Skinned, ToolTextIsCentredOverTheIcon)
{
    QStyleOptionToolButton option = toolOption(QStyle::State_Enabled);
    option.rect = QRect(0, 0, 60, 40);
    option.text = QStringLiteral("WWWWW");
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
    bool viewVisibleAtSignal = true;
    int popupSignals = 0;
    QObject::connect(&combo, &NuvelComboBox::popupHided, [&] {
        ++popupSignals;
        viewVisibleAtSignal = combo.view()->isVisible();
    });
    // Closed by a selection.
    combo.showPopup();
    ASSERT_TRUE(combo.view()->isVisible());
    QTest::keyClick(combo.view(), Qt::Key_Down);
    QTest::keyClick(combo.view(), Qt::Key_Return);
    EXPECT_EQ(popupSignals, 1);
    EXPECT_FALSE(viewVisibleAtSignal);
    EXPECT_EQ(combo.currentIndex(), 1);
    // Closed by the program.
    combo.showPopup();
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
    combo.lineEdit()->clear();
    QTest::keyClicks(combo.lineEdit(), QStringLiteral("typed"));
    emit combo.lineEdit()->editingFinished();
    EXPECT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.currentText(), QLatin1String("typed"));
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
    void SetUp() override { applySkin("NuvelStyle"); }
};

TEST_P(MessageBox, ReturnsTheClickedStandardButton)
{
    const MsgCase c = GetParam();
    QString title, message;
    QStringList buttons;
    bool centred = false;
    auto closer = whenModal([&](QWidget* w) {
        auto* dialog = qobject_cast<WarningDlg*>(w);
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        message = dialog->message();
        centred = dialog->buttonBox()->centerButtons();
        for (QAbstractButton* b : dialog->buttonBox()->buttons())
            buttons << b->text().remove(QLatin1Char('&'));
        if (!c.press) {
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

INSTANTIATE_TEST_SUITE_P(Results, MessageBox,
                         ::testing::Values(MsgCase{false, "Yes", 16384}, MsgCase{false, "No", 65536},
                                           MsgCase{false, nullptr, 0}, MsgCase{true, "Yes", 16384},
                                           MsgCase{true, "No", 65536}, MsgCase{true, "Cancel", 4194304},
                                           MsgCase{true, nullptr, 0}));

TEST_F(Skinned, ButtonSetsChangeOnlyForOneAndTwo)
{
    const auto set1 = WarningDlg::buttonSet1;
    const auto set2 = WarningDlg::buttonSet2;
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
    EXPECT_EQ(WarningDlg::MsgBox(nullptr, QStringLiteral("Done"), QStringLiteral("T")), int(QDialogButtonBox::Ok));
    EXPECT_EQ(shown, QStringList{QStringLiteral("OK")});
    EXPECT_EQ(WarningDlg::buttonSet2, set2);
    WarningDlg::setButtons(1, set1);
}

TEST_F(Skinned, WarningDialogIsAtLeast300WideWithoutCloseButton)
{
    WarningDlg dialog;
    dialog.setMessage(QStringLiteral("Hi"));
    EXPECT_EQ(dialog.width(), 300);
    const Qt::WindowFlags flags = dialog.windowFlags();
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
    const char* name;
    const char* action; // "discardButton", "acceptButton", "cancelButton", "Escape", "Return"
    int result;
    const char* text;
};

class SaveChanges : public ::testing::TestWithParam<SaveCase> {
protected:
    void SetUp() override { applySkin("NuvelStyle"); }
};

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
        EXPECT_TRUE(buttonNamed(w, "acceptButton")->hasFocus() || !QApplication::focusWidget());
        EXPECT_TRUE(static_cast<QPushButton*>(buttonNamed(w, "acceptButton"))->isDefault());
        answer(w, c.action);
    });
    EXPECT_EQ(Nuvel::GUI::askSaveChanges(nullptr, QLatin1String(c.name)), c.result);
    EXPECT_EQ(text, QLatin1String(c.text));
    EXPECT_EQ(title, QLatin1String("Attention"));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, SaveChanges,
    ::testing::Values(SaveCase{"", "Escape", 4194304, "Do you want to apply the changes?"},
                      SaveCase{"", "Return", 2048, "Do you want to apply the changes?"},
                      SaveCase{"photo.jpg", "acceptButton", 2048, "Do you want to apply the changes to photo.jpg?"},
                      SaveCase{"photo.jpg", "discardButton", 8388608, "Do you want to apply the changes to photo.jpg?"},
                      SaveCase{"photo.jpg", "cancelButton", 4194304, "Do you want to apply the changes to photo.jpg?"}));

using Documents = std::vector<std::pair<QString, const void*>>;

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
    EXPECT_EQ(Nuvel::GUI::askSaveChanges(nullptr, docs), int(QMessageBox::Save));
    EXPECT_EQ(label, QLatin1String("Do you want to save the changes?"));
    EXPECT_EQ(rows, (QStringList{QStringLiteral("alpha"), QStringLiteral("bravo"), QStringLiteral("charlie"),
                                 QStringLiteral("delta"), QStringLiteral("echo")}));
    ASSERT_GT(rowHeight, 0);
    EXPECT_EQ(initialHeight, 5 * rowHeight + rowHeight / 2);
    EXPECT_EQ(laterMinimum, 3 * rowHeight + rowHeight / 2);
    const Documents expected{{QStringLiteral("alpha"), &handles[1]},
                             {QStringLiteral("charlie"), &handles[3]},
                             {QStringLiteral("echo"), &handles[0]}};
    EXPECT_EQ(docs, expected);
}

TEST_F(Skinned, SeveralDocumentsUntouchedUnlessSaved)
{
    for (const char* action : {"discardButton", "cancelButton", "Escape"}) {
        const int handles[5] = {};
        Documents docs = fiveDocuments(handles);
        const Documents before = docs;
        auto closer = whenModal([&](QWidget* w) {
            auto* list = w->findChild<QListWidget*>(QStringLiteral("documentList"));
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
    for (int count : {1, 0}) {
        Documents docs;
        if (count)
            docs.push_back({QStringLiteral("only.png"), &handle});
        const Documents before = docs;
        QString text;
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
        EXPECT_EQ(docs, before);
    }
}

// ------------------------------------------------------------ GUI utilities

TEST(GuiUtils, ButtonImagesPreferTheResourcesFolder)
{
    struct Case {
        const char* name;
        QRgb colour; // 0: null
    } const cases[] = {
        {"both.png", qRgb(255, 0, 0)},
        {"only.png", qRgb(0, 255, 0)},
        {"missing.png", 0},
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
        int grey;
    } const cases[] = {
        {QIcon::Normal, QIcon::Off, 10},   {QIcon::Normal, QIcon::On, 20},   {QIcon::Active, QIcon::On, 20},
        {QIcon::Active, QIcon::Off, 30},   {QIcon::Disabled, QIcon::Off, 40}, {QIcon::Disabled, QIcon::On, 50},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(full.availableSizes(c.mode, c.state).size(), 1) << c.mode << c.state;
        EXPECT_EQ(full.pixmap(QSize(8, 8), c.mode, c.state).toImage().pixel(2, 2), qRgb(c.grey, c.grey, c.grey))
            << c.mode << c.state;
    }
    const QIcon single = Nuvel::GUI::iconByPrefix(QStringLiteral("test/single"));
    EXPECT_FALSE(single.isNull());
    EXPECT_EQ(single.availableSizes(QIcon::Normal, QIcon::Off).size(), 1);
    for (const Case& c : cases) {
        if (c.mode != QIcon::Normal || c.state != QIcon::Off) {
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
    EXPECT_EQ(b.style(), a.style());
    EXPECT_EQ(a.icon().availableSizes(QIcon::Disabled, QIcon::On).size(), 1);
    a.setStyle(nullptr);
    b.setStyle(nullptr);
}

TEST(GuiUtils, WindowFlagsAndPlatformStandIns)
{
    QWidget w;
    Nuvel::GUI::fixWindowFlags(&w);
    const Qt::WindowFlags wanted = Qt::CustomizeWindowHint | Qt::WindowSystemMenuHint |
                                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;
    EXPECT_EQ(w.windowFlags() & wanted, wanted);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(Nuvel::GUI::printerNames().isEmpty());
    Nuvel::GUI::fixWindowIcon(&w);
    Nuvel::GUI::dumpResourcesNames();
}

// ---------------------------------------------------------- display colours

// A test monitor profile: the screen's profile is replaced for one test.
class ScreenProfile {
public:
    explicit ScreenProfile(const char* file)
    {
        auto* registry = Nuvel::DataStorage::ManagerCMM_Profile();
        m_old = registry->Get(QStringLiteral("*SCREEN0"));
        const QString path = QStringLiteral(CORVANTA_SOURCE_DIR "/cmm/tests/data/") + QLatin1String(file);
        Nuvel::CMM::cProfile::ptr_t profile = registry->Get(path);
        EXPECT_TRUE(bool(profile)) << file;
        registry->Register("*SCREEN0", profile);
    }
    ~ScreenProfile() { Nuvel::DataStorage::ManagerCMM_Profile()->Register("*SCREEN0", m_old); }

private:
    Nuvel::CMM::cProfile::ptr_t m_old;
};

// sRGB colours and their display colours in the Adobe RGB (1998) compatible
// profile, from Little CMS:
//   transicc -i '*sRGB' -o cmm/tests/data/compatibleWithAdobeRGB1998.icc -t 0 -n
// rounded to the nearest integer.
struct DisplayCase {
    QRgb srgb;
    int r, g, b;
};
const DisplayCase kDisplayCases[] = {
    {qRgb(255, 0, 0), 219, 1, 0},      {qRgb(0, 255, 0), 144, 255, 60},    {qRgb(0, 0, 255), 1, 0, 250},
    {qRgb(128, 128, 128), 127, 127, 127}, {qRgb(200, 40, 30), 172, 44, 36}, {qRgb(30, 90, 200), 58, 90, 196},
    {qRgb(240, 200, 20), 229, 199, 52}, {qRgb(0, 0, 0), 0, 0, 0},          {qRgb(255, 255, 255), 255, 255, 255},
    {qRgb(12, 200, 180), 113, 199, 179},
};

void expectNear(QColor got, const DisplayCase& c)
{
    EXPECT_NEAR(got.red(), c.r, 1) << std::hex << c.srgb;
    EXPECT_NEAR(got.green(), c.g, 1) << std::hex << c.srgb;
    EXPECT_NEAR(got.blue(), c.b, 1) << std::hex << c.srgb;
    EXPECT_EQ(got.alpha(), 255);
}

TEST_F(Skinned, ColourButtonAndSwatchShowTheScreenProfilesColour)
{
    ScreenProfile screen("compatibleWithAdobeRGB1998.icc");
    for (const DisplayCase& c : kDisplayCases) {
        colorButton button;
        button.SetButtonColor(QColor::fromRgb(c.srgb));
        expectNear(button.displayColor(), c);
        Nuvel::GUI::ColorWidget swatch;
        swatch.setColor(ColorExchange(QColor::fromRgb(c.srgb)));
        expectNear(swatch.displayColor(), c);
        expectNear(Nuvel::GUI::widgetDisplayColor(c.srgb, nullptr), c);
    }
}

// The same against Little CMS run now, on two monitor profiles (one with a
// plain gamma, one with the L* curve): skipped where transicc is missing.
TEST_F(Skinned, DisplayColourMatchesTransicc)
{
    const QString transicc = QStandardPaths::findExecutable(QStringLiteral("transicc"));
    if (transicc.isEmpty())
        GTEST_SKIP() << "transicc (liblcms2-utils) not installed";
    QByteArray input;
    for (const DisplayCase& c : kDisplayCases)
        input += QByteArray::number(qRed(c.srgb)) + ' ' + QByteArray::number(qGreen(c.srgb)) + ' ' +
                 QByteArray::number(qBlue(c.srgb)) + '\n';
    for (const char* file : {"compatibleWithAdobeRGB1998.icc", "LStar-RGB.icc"}) {
        const QString path = QStringLiteral(CORVANTA_SOURCE_DIR "/cmm/tests/data/") + QLatin1String(file);
        QProcess run;
        run.start(transicc, {QStringLiteral("-i"), QStringLiteral("*sRGB"), QStringLiteral("-o"), path,
                             QStringLiteral("-t"), QStringLiteral("0"), QStringLiteral("-n")});
        ASSERT_TRUE(run.waitForStarted());
        run.write(input);
        run.closeWriteChannel();
        ASSERT_TRUE(run.waitForFinished(30000));
        QList<QByteArray> numbers;
        for (const QByteArray& line : run.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            bool ok = fields.size() == 3;
            for (const QByteArray& f : fields)
                if (ok)
                    f.toDouble(&ok);
            if (ok)
                numbers += fields;
        }
        ASSERT_EQ(numbers.size(), 3 * int(std::size(kDisplayCases))) << file;
        ScreenProfile screen(file);
        for (size_t i = 0; i < std::size(kDisplayCases); ++i) {
            const DisplayCase c = kDisplayCases[i];
            int want[3];
            for (int k = 0; k < 3; ++k)
                want[k] = std::clamp(qRound(numbers[int(3 * i) + k].toDouble()), 0, 255);
            colorButton button;
            button.SetButtonColor(QColor::fromRgb(c.srgb));
            Nuvel::GUI::ColorWidget swatch;
            swatch.setColor(ColorExchange(QColor::fromRgb(c.srgb)));
            for (const QColor& got : {button.displayColor(), swatch.displayColor()}) {
                EXPECT_NEAR(got.red(), want[0], 1) << file << " " << std::hex << c.srgb;
                EXPECT_NEAR(got.green(), want[1], 1) << file << " " << std::hex << c.srgb;
                EXPECT_NEAR(got.blue(), want[2], 1) << file << " " << std::hex << c.srgb;
            }
        }
    }
}

TEST_F(Skinned, DefaultScreenProfileShowsTheColourUnchanged)
{
    // Under the offscreen platform the screen's profile is sRGB.
    for (const DisplayCase& c : kDisplayCases) {
        colorButton button;
        button.SetButtonColor(QColor::fromRgba(c.srgb & 0x80FFFFFFu));
        EXPECT_EQ(button.displayColor().rgba(), c.srgb | 0xFF000000u);
    }
}

// ------------------------------------------------------------- colour button

TEST_F(Skinned, ColourButtonStartsWithTheSkinColour)
{
    colorButton button;
    EXPECT_EQ(button.GetButtonColor(),
              Nuvel::Style::Skin::getColor(Nuvel::Style::Skin::ColorButton1, QColor(192, 220, 192, 255)));
    EXPECT_FALSE(button.emptyAllowed());
    EXPECT_FALSE(button.isSelected());
    EXPECT_EQ(button.dialogMode(), colorButton::ClickOpensDialog);
    // The chequer: white top-left block, grey 204 where the blocks differ.
    const QImage chequer = button.chequer().toImage();
    ASSERT_EQ(chequer.size(), QSize(6, 6));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            const int v = ((x / 3) % 2 != (y / 3) % 2) ? 204 : 255;
            EXPECT_EQ(chequer.pixel(x, y), qRgb(v, v, v)) << x << "," << y;
        }
}

TEST_F(Skinned, SettingTheSameColourEmitsNothing)
{
    colorButton button;
    button.SetButtonColor(QColor(10, 20, 30));
    QSignalSpy spy(&button, &colorButton::valueChanged);
    button.SetButtonColor(QColor(10, 20, 30));
    EXPECT_EQ(spy.count(), 0);
    button.SetButtonColor(QColor(10, 20, 31));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(QRgb(spy.at(0).at(0).toInt()), qRgb(10, 20, 31));
    // Blocked signals: stored, not announced.
    button.blockSignals(true);
    button.SetButtonColor(QColor(1, 2, 3));
    button.blockSignals(false);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(button.GetButtonColor(), QColor(1, 2, 3));
}

TEST_F(Skinned, SetColorMakesOpaqueUnlessEmptyAllowed)
{
    struct Case {
        bool emptyAllowed;
        QRgb argb;
        QRgb stored;
    } const cases[] = {
        {false, 0x00FF0000u, 0xFFFF0000u},
        {true, 0x00FF0000u, 0x00FF0000u},
        {false, 0x80102030u, 0xFF102030u},
        {true, 0x80102030u, 0x80102030u},
        {true, 0xFF00FF00u, 0xFF00FF00u},
    };
    for (const Case& c : cases) {
        colorButton button;
        button.setEmptyAllowed(c.emptyAllowed);
        button.SetButtonColor(QColor(1, 1, 1));
        const QColor display = button.displayColor();
        QSignalSpy spy(&button, &colorButton::valueChanged);
        button.setColor(int(c.argb));
        EXPECT_EQ(button.GetButtonColor().rgba(), c.stored) << std::hex << c.argb;
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(QRgb(spy.at(0).at(0).toInt()), c.stored);
        // An empty colour keeps the previous display colour.
        if (qAlpha(c.stored) == 0)
            EXPECT_EQ(button.displayColor(), display);
        else
            EXPECT_EQ(button.displayColor().rgb(), c.stored | 0xFF000000u);
    }
}

TEST_F(Skinned, RightOrAltClickEmptiesOnlyWhenAllowed)
{
    for (bool allowed : {true, false}) {
        colorButton button;
        button.setEmptyAllowed(allowed);
        button.SetButtonColor(QColor(200, 10, 10));
        button.resize(40, 24);
        button.show();
        QSignalSpy values(&button, &colorButton::valueChanged);
        QTest::mouseClick(&button, Qt::RightButton);
        EXPECT_EQ(button.GetButtonColor().alpha(), allowed ? 0 : 255) << allowed;
        ASSERT_EQ(values.count(), allowed ? 1 : 0);
        if (allowed) {
            EXPECT_EQ(values.at(0).at(0).toInt(), 0);
        }
    }
    // Alt-click empties, and in mode 0 the dialog still opens on release.
    colorButton button;
    button.setEmptyAllowed(true);
    button.SetButtonColor(QColor(200, 10, 10));
    button.resize(40, 24);
    button.show();
    QSignalSpy values(&button, &colorButton::valueChanged);
    auto dialog = answerColorDialog(QColor());
    QTest::mouseClick(&button, Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(dialog->opened(), 1);
    EXPECT_EQ(button.GetButtonColor(), QColor(0, 0, 0, 0));
    EXPECT_EQ(values.count(), 1);
}

TEST_F(Skinned, ClickOpensTheDialogInModeZero)
{
    colorButton button;
    button.resize(40, 24);
    button.show();
    QSignalSpy values(&button, &colorButton::valueChanged);
    QString title;
    {
        auto dialog = answerColorDialog(QColor(12, 34, 56), &title);
        QTest::mouseClick(&button, Qt::LeftButton);
        EXPECT_EQ(dialog->opened(), 1);
    }
    EXPECT_EQ(title, QLatin1String("Select Color"));
    EXPECT_EQ(button.GetButtonColor(), QColor(12, 34, 56));
    ASSERT_EQ(values.count(), 1);
    // Cancelled: nothing changes.
    {
        auto dialog = answerColorDialog(QColor());
        QTest::mouseClick(&button, Qt::LeftButton);
        EXPECT_EQ(dialog->opened(), 1);
    }
    EXPECT_EQ(button.GetButtonColor(), QColor(12, 34, 56));
    EXPECT_EQ(values.count(), 1);
    // Disabled: no dialog.
    button.setEnabled(false);
    {
        auto dialog = answerColorDialog(QColor(1, 2, 3));
        button.showDialog();
        EXPECT_EQ(dialog->opened(), 0);
    }
    EXPECT_EQ(values.count(), 1);
}

TEST_F(Skinned, ModeOneLeavesTheClickToTheOwner)
{
    colorButton button;
    button.setDialogMode(colorButton::DoubleClickOpensDialog);
    button.resize(40, 24);
    button.show();
    QSignalSpy clicks(&button, &QToolButton::clicked);
    QSignalSpy doubles(&button, &colorButton::mouseDblClickEvent);
    {
        auto dialog = answerColorDialog(QColor(9, 9, 9));
        QTest::mouseClick(&button, Qt::LeftButton);
        QTest::qWait(30);
        EXPECT_EQ(dialog->opened(), 0);
    }
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(doubles.count(), 0);
    {
        auto dialog = answerColorDialog(QColor(9, 9, 9));
        QTest::mouseDClick(&button, Qt::LeftButton);
        EXPECT_EQ(dialog->opened(), 1);
    }
    EXPECT_EQ(doubles.count(), 1);
    EXPECT_EQ(button.GetButtonColor(), QColor(9, 9, 9));
    // Back to mode 0: a click opens the dialog again.
    button.setDialogMode(colorButton::ClickOpensDialog);
    {
        auto dialog = answerColorDialog(QColor(7, 7, 7));
        QTest::mouseClick(&button, Qt::LeftButton);
        EXPECT_EQ(dialog->opened(), 1);
    }
    EXPECT_EQ(button.GetButtonColor(), QColor(7, 7, 7));
}

TEST_F(Skinned, SelectionMarkerCyclesItsDashOffset)
{
    colorButton button;
    button.setSelected(true);
    button.setSelected(true);
    EXPECT_TRUE(button.isAnimating());
    EXPECT_TRUE(button.isSelected());
    std::vector<int> steps{button.animationStep()};
    for (int i = 0; i < 6; ++i) {
        button.updateAnimate();
        steps.push_back(button.animationStep());
    }
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 3, 4, 5, 0}));
    button.setSelected(false);
    EXPECT_FALSE(button.isAnimating());
}

class ColourButtonPixels : public ::testing::TestWithParam<SkinCase> {
protected:
    void SetUp() override { applySkin(GetParam().style); }
    void TearDown() override { applySkin("NuvelStyle"); }
};

TEST_P(ColourButtonPixels, SwatchChequerDisabledAndMarker)
{
    using namespace Nuvel::Style::Skin;
    colorButton button;
    button.resize(40, 24);
    button.SetButtonColor(QColor(200, 40, 30));
    QImage img = grabbed(button);
    // The swatch inside the frame is the display colour.
    EXPECT_EQ(img.pixel(20, 12), button.displayColor().rgb());
    EXPECT_EQ(img.pixel(5, 5), button.displayColor().rgb());
    // The frame's middle runs in ColorButton4 on both sides.
    const QColor mid = getColor(ColorButton4, QColor(185, 185, 185));
    EXPECT_EQ(img.pixel(0, 12) & 0xFFFFFF, mid.rgb() & 0xFFFFFF);
    EXPECT_EQ(img.pixel(39, 12) & 0xFFFFFF, mid.rgb() & 0xFFFFFF);

    // Empty: the chequer (white and grey 204).
    button.setEmptyAllowed(true);
    button.setColor(0);
    img = grabbed(button);
    QSet<QRgb> inside;
    for (int y = 6; y < 18; ++y)
        for (int x = 6; x < 34; ++x)
            inside.insert(img.pixel(x, y));
    EXPECT_EQ(inside, (QSet<QRgb>{qRgb(255, 255, 255), qRgb(204, 204, 204)}));

    // Disabled: no fill at all.
    button.SetButtonColor(QColor(200, 40, 30));
    button.setEnabled(false);
    img = grabbed(button);
    EXPECT_NE(img.pixel(20, 12), button.displayColor().rgb());
    EXPECT_EQ(img.pixel(20, 12) & 0xFFFFFF, button.palette().color(QPalette::Window).rgb() & 0xFFFFFF);

    // Selected: white and black dashes on the rectangle (2, 3)-(36, 19).
    button.setEnabled(true);
    button.setSelected(true);
    img = grabbed(button);
    QSet<QRgb> marker;
    for (int x = 2; x <= 36; ++x)
        marker.insert(img.pixel(x, 3));
    EXPECT_EQ(marker, (QSet<QRgb>{qRgb(255, 255, 255), qRgb(0, 0, 0)}));
    EXPECT_EQ(img.pixel(20, 12), button.displayColor().rgb());
    // The dashes move by one pixel per step (along the top edge, leftwards).
    const QImage before = img;
    button.updateAnimate();
    img = grabbed(button);
    EXPECT_NE(img, before);
    for (int x = 4; x < 34; ++x)
        EXPECT_EQ(img.pixel(x, 3), before.pixel(x + 1, 3)) << x;
}

INSTANTIATE_TEST_SUITE_P(Skins, ColourButtonPixels,
                         ::testing::Values(SkinCase{"NuvelStyle"}, SkinCase{"DarkStyle"}),
                         [](const ::testing::TestParamInfo<SkinCase>& info) { return std::string(info.param.style); });

// -------------------------------------------------------------- colour swatch

using Nuvel::GUI::ColorWidget;

ColorExchange rgb(int r, int g, int b, double opacity = 1.0)
{
    QColor c(r, g, b);
    c.setAlphaF(opacity);
    return ColorExchange(c);
}

// The colour dialog of the swatches, replaced for a test.
class FakeDialog {
public:
    explicit FakeDialog(ColorExchange answer)
    {
        s_answer = answer;
        s_calls = 0;
        m_old = ColorWidget::myColorDialogFunc;
        ColorWidget::myColorDialogFunc = &run;
    }
    ~FakeDialog() { ColorWidget::myColorDialogFunc = m_old; }
    static int calls() { return s_calls; }
    static QString title() { return s_title; }

private:
    static ColorExchange run(const ColorExchange&, QWidget*, const QString& title)
    {
        ++s_calls;
        s_title = title;
        return s_answer;
    }
    static ColorExchange s_answer;
    static int s_calls;
    static QString s_title;
    ColorWidget::ColorDialogFunc m_old;
};
ColorExchange FakeDialog::s_answer;
int FakeDialog::s_calls = 0;
QString FakeDialog::s_title;

// The names of the signals in the order they came.
class SignalLog : public QObject {
public:
    explicit SignalLog(ColorWidget& w)
    {
        connect(&w, &ColorWidget::colorSelected, this, [this] { names << QStringLiteral("selected"); });
        connect(&w, &ColorWidget::colorChanged, this, [this] { names << QStringLiteral("changed-colour"); });
        connect(&w, &ColorWidget::colorHoverEnter, this, [this] { names << QStringLiteral("enter"); });
        connect(&w, &ColorWidget::colorHoverLeave, this, [this] { names << QStringLiteral("leave"); });
        connect(&w, &ColorWidget::changed, this, [this](int id) { names << QStringLiteral("changed %1").arg(id); });
    }
    QStringList names;
};

TEST_F(Skinned, SwatchSetColorAndEmptying)
{
    ColorWidget w;
    w.setId(7);
    SignalLog log(w);
    EXPECT_TRUE(w.isEmpty());
    // The first setColor fills the swatch even with the stored default.
    w.setColor(ColorExchange());
    EXPECT_FALSE(w.isEmpty());
    EXPECT_EQ(log.names, (QStringList{QStringLiteral("changed-colour"), QStringLiteral("changed 7")}));
    log.names.clear();
    w.setColor(rgb(10, 200, 30));
    EXPECT_EQ(log.names.size(), 2);
    // The same colour with another opacity changes nothing.
    log.names.clear();
    w.setColor(rgb(10, 200, 30, 0.5));
    EXPECT_TRUE(log.names.isEmpty());
    EXPECT_EQ(w.color().values()[3], 1.f);
    // Emptying keeps the value; setDefColor works only while empty.
    w.setEmptyColor();
    EXPECT_TRUE(w.isEmpty());
    EXPECT_EQ(log.names, QStringList{QStringLiteral("changed 7")});
    w.setEmptyColor();
    EXPECT_EQ(log.names.size(), 1);
    EXPECT_TRUE(w.color().IsEqual(rgb(10, 200, 30), false));
    w.setDefColor(rgb(1, 2, 3));
    EXPECT_TRUE(w.color().IsEqual(rgb(1, 2, 3), false));
    EXPECT_EQ(log.names.size(), 1);
    w.setColor(rgb(1, 2, 3)); // equal, but the swatch is empty: fills it
    EXPECT_FALSE(w.isEmpty());
    w.setDefColor(rgb(9, 9, 9));
    EXPECT_TRUE(w.color().IsEqual(rgb(1, 2, 3), false));
}

TEST_F(Skinned, SwatchRightClickEmptiesAndIdZeroIsSilent)
{
    for (int id : {3, 0}) {
        ColorWidget w;
        w.setId(id);
        w.resize(30, 20);
        w.show();
        w.setColor(rgb(100, 100, 100));
        SignalLog log(w);
        QTest::mouseClick(&w, Qt::RightButton);
        EXPECT_TRUE(w.isEmpty());
        // Again on the empty swatch: empties again, announces again.
        QTest::mouseClick(&w, Qt::RightButton);
        if (id > 0)
            EXPECT_EQ(log.names, (QStringList{QStringLiteral("changed 3"), QStringLiteral("changed 3")}));
        else
            EXPECT_TRUE(log.names.isEmpty());
    }
    // Without clear-on-right-click nothing happens and the context menu is
    // not suppressed.
    ColorWidget w;
    w.setClearOnRightClick(false);
    w.setContextMenuPolicy(Qt::CustomContextMenu);
    w.resize(30, 20);
    w.setColor(rgb(100, 100, 100));
    QSignalSpy menu(&w, &QWidget::customContextMenuRequested);
    QTest::mouseClick(&w, Qt::RightButton);
    EXPECT_FALSE(w.isEmpty());
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5));
    QApplication::sendEvent(&w, &event);
    EXPECT_EQ(menu.count(), 1);
    w.setClearOnRightClick(true);
    QApplication::sendEvent(&w, &event);
    EXPECT_EQ(menu.count(), 1);
}

struct ClickCase {
    int mode;
    bool doubleClick;
    int dialogs;
    bool selectedOnPress;
};

class SwatchClick : public ::testing::TestWithParam<ClickCase> {
protected:
    void SetUp() override { applySkin("NuvelStyle"); }
};

TEST_P(SwatchClick, ModesOpenTheDialogOrSelect)
{
    const ClickCase c = GetParam();
    FakeDialog dialog(rgb(0, 0, 255));
    ColorWidget w;
    w.setClickMode(c.mode);
    w.setId(1);
    w.resize(30, 20);
    w.show();
    w.setColor(rgb(255, 0, 0));
    SignalLog log(w);
    if (c.doubleClick)
        QTest::mouseDClick(&w, Qt::LeftButton);
    else
        QTest::mouseClick(&w, Qt::LeftButton);
    EXPECT_EQ(FakeDialog::calls(), 0); // scheduled, not run inside the handler
    QTest::qWait(20);
    EXPECT_EQ(FakeDialog::calls(), c.dialogs);
    QStringList expected;
    if (c.selectedOnPress)
        expected << QStringLiteral("selected");
    if (c.dialogs)
        expected << QStringLiteral("selected") << QStringLiteral("changed-colour") << QStringLiteral("changed 1");
    EXPECT_EQ(log.names, expected);
    if (c.dialogs) {
        EXPECT_TRUE(w.color().IsEqual(rgb(0, 0, 255), false));
        EXPECT_EQ(FakeDialog::title(), QLatin1String("Select Color"));
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, SwatchClick,
                         ::testing::Values(ClickCase{0, false, 1, false}, ClickCase{1, false, 0, true},
                                           ClickCase{1, true, 1, true}, ClickCase{2, false, 0, true},
                                           ClickCase{2, true, 0, true}));

TEST_F(Skinned, SwatchCancelledDialogChangesNothing)
{
    FakeDialog dialog{ColorExchange(QColor(Qt::transparent))};
    ColorWidget w;
    w.setId(1);
    w.setClickMode(0);
    w.setColor(rgb(5, 6, 7));
    const QColor display = w.displayColor();
    SignalLog log(w);
    QMetaObject::invokeMethod(&w, "callColorDlg");
    EXPECT_EQ(FakeDialog::calls(), 1);
    EXPECT_TRUE(log.names.isEmpty());
    EXPECT_TRUE(w.color().IsEqual(rgb(5, 6, 7), false));
    EXPECT_EQ(w.displayColor(), display);
}

TEST_F(Skinned, DisabledSwatchIgnoresInputAndShowsGrey)
{
    FakeDialog dialog(rgb(0, 0, 255));
    ColorWidget w;
    w.setId(1);
    w.setClickMode(0);
    w.resize(30, 20);
    w.show();
    w.setColor(rgb(200, 100, 50));
    w.setEnabled(false);
    SignalLog log(w);
    QTest::mouseClick(&w, Qt::LeftButton);
    QTest::mouseClick(&w, Qt::RightButton);
    QEvent enter(QEvent::Enter), leave(QEvent::Leave);
    QApplication::sendEvent(&w, &enter);
    QApplication::sendEvent(&w, &leave);
    QTest::qWait(20);
    EXPECT_TRUE(log.names.isEmpty());
    EXPECT_EQ(FakeDialog::calls(), 0);
    EXPECT_FALSE(w.isEmpty());
    const QImage img = grabbed(w);
    const int grey = (11 * 200 + 16 * 100 + 5 * 50) / 32;
    EXPECT_EQ(img.pixel(15, 10), qRgb(grey, grey, grey));
    // Enabled: hovering is announced.
    w.setEnabled(true);
    QApplication::sendEvent(&w, &enter);
    QApplication::sendEvent(&w, &leave);
    EXPECT_EQ(log.names, (QStringList{QStringLiteral("enter"), QStringLiteral("leave")}));
}

TEST_F(Skinned, SwatchTakesADroppedColour)
{
    ColorWidget w;
    w.setId(2);
    SignalLog log(w);
    auto* data = new Nuvel::DataStorage::DragAndDropColorExchange(rgb(0, 128, 0));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_TRUE(w.color().IsEqual(rgb(0, 128, 0), false));
    EXPECT_EQ(log.names, (QStringList{QStringLiteral("changed-colour"), QStringLiteral("changed 2")}));
    delete data;
    // Other data is refused.
    QMimeData text;
    text.setText(QStringLiteral("red"));
    QDragEnterEvent other(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    other.setAccepted(false);
    QApplication::sendEvent(&w, &other);
    EXPECT_FALSE(other.isAccepted());
}

class SwatchPixels : public ::testing::TestWithParam<SkinCase> {
protected:
    void SetUp() override { applySkin(GetParam().style); }
    void TearDown() override { applySkin("NuvelStyle"); }
};

TEST_P(SwatchPixels, FramesOfTheBorderKinds)
{
    using namespace Nuvel::Style::Skin;
    const QRgb delimiter = getColor(ColorPaletteDelimiter, QColor(255, 255, 255)).rgb();
    const QRgb fill = qRgb(200, 40, 30);
    // The default border on a new (empty) swatch: frame and inner frame only.
    {
        ColorWidget w;
        w.resize(30, 20);
        const QImage img = grabbed(w);
        EXPECT_EQ(img.pixel(0, 0), qRgb(131, 130, 129));
        EXPECT_EQ(img.pixel(29, 19), qRgb(131, 130, 129));
        EXPECT_EQ(img.pixel(1, 1), delimiter);
        EXPECT_EQ(img.pixel(28, 18), delimiter);
        EXPECT_EQ(img.pixel(15, 10) & 0xFFFFFF, w.palette().color(QPalette::Window).rgb() & 0xFFFFFF);
    }
    // Filled, plain frame of width 1: frame, delimiter, colour.
    {
        ColorWidget w;
        w.resize(30, 20);
        w.setColor(ColorExchange(QColor(fill)));
        const QImage img = grabbed(w);
        EXPECT_EQ(img.pixel(0, 10), qRgb(131, 130, 129));
        EXPECT_EQ(img.pixel(1, 10), delimiter);
        EXPECT_EQ(img.pixel(2, 10), fill);
        EXPECT_EQ(img.pixel(27, 17), fill);
        EXPECT_EQ(img.pixel(28, 17), delimiter);
        EXPECT_EQ(img.pixel(29, 17), qRgb(131, 130, 129));
    }
    // No inner frame: the colour starts right inside the frame.
    {
        ColorWidget w;
        w.resize(30, 20);
        ColorWidget::sBorderDef border;
        border.innerFrame = false;
        border.color = QColor(0, 0, 255);
        w.setStyleOption(border);
        w.setColor(ColorExchange(QColor(fill)));
        const QImage img = grabbed(w);
        EXPECT_EQ(img.pixel(0, 10), qRgb(0, 0, 255));
        EXPECT_EQ(img.pixel(1, 10), fill);
        EXPECT_EQ(img.pixel(28, 18), fill);
    }
    // Border colour with alpha 0: width 0, the whole widget filled.
    {
        ColorWidget w;
        w.resize(30, 20);
        ColorWidget::sBorderDef border;
        border.color = QColor(0, 0, 0, 0);
        w.setStyleOption(border);
        ColorWidget::sBorderDef now;
        w.getStyleOption(now);
        EXPECT_EQ(now.width, 0);
        w.setColor(ColorExchange(QColor(fill)));
        const QImage img = grabbed(w);
        EXPECT_EQ(img.pixel(0, 0), fill);
        EXPECT_EQ(img.pixel(29, 19), fill);
    }
    // Bevelled: light above and left, shade below and right, over the
    // widget's background.
    {
        ColorWidget w;
        w.resize(30, 20);
        ColorWidget::sBorderDef border;
        border.bevelled = true;
        w.setStyleOption(border);
        w.setColor(ColorExchange(QColor(fill)));
        const QImage img = grabbed(w);
        const QColor bg = w.palette().color(QPalette::Window);
        auto over = [&](QColor c) {
            const double a = c.alphaF();
            return qRgb(qRound(c.red() * a + bg.red() * (1 - a)), qRound(c.green() * a + bg.green() * (1 - a)),
                        qRound(c.blue() * a + bg.blue() * (1 - a)));
        };
        const QRgb top = over(getColor(ColorPalette1, QColor(0, 0, 0, 100)));
        const QRgb bottom = over(getColor(ColorPalette2, QColor(255, 255, 255, 155)));
        auto near = [](QRgb a, QRgb b) {
            return std::abs(qRed(a) - qRed(b)) <= 1 && std::abs(qGreen(a) - qGreen(b)) <= 1 &&
                   std::abs(qBlue(a) - qBlue(b)) <= 1;
        };
        EXPECT_TRUE(near(img.pixel(10, 0), top)) << std::hex << img.pixel(10, 0) << " " << top;
        EXPECT_TRUE(near(img.pixel(0, 10), top));
        EXPECT_TRUE(near(img.pixel(29, 10), bottom)) << std::hex << img.pixel(29, 10) << " " << bottom;
        EXPECT_TRUE(near(img.pixel(10, 19), bottom));
        EXPECT_EQ(img.pixel(1, 10), delimiter);
        EXPECT_EQ(img.pixel(15, 10), fill);
    }
    // A negative radius with a border paints nothing.
    {
        ColorWidget w;
        w.resize(30, 20);
        ColorWidget::sBorderDef border;
        border.radius = -1;
        w.setStyleOption(border);
        w.setColor(ColorExchange(QColor(fill)));
        const QImage img = grabbed(w);
        const QRgb bg = w.palette().color(QPalette::Window).rgb() & 0xFFFFFF;
        EXPECT_EQ(img.pixel(0, 0) & 0xFFFFFF, bg);
        EXPECT_EQ(img.pixel(15, 10) & 0xFFFFFF, bg);
    }
    // Rounded: the colour in the middle, the corners left round.
    {
        ColorWidget w;
        w.resize(30, 20);
        ColorWidget::sBorderDef border;
        border.radius = 5;
        border.width = 2;
        w.setStyleOption(border);
        w.setColor(ColorExchange(QColor(fill)));
        const QImage img = grabbed(w);
        EXPECT_EQ(img.pixel(15, 10), fill);
        EXPECT_EQ(img.pixel(0, 0) & 0xFFFFFF, w.palette().color(QPalette::Window).rgb() & 0xFFFFFF);
        EXPECT_EQ(img.pixel(15, 0), qRgb(131, 130, 129));
    }
}

INSTANTIATE_TEST_SUITE_P(Skins, SwatchPixels, ::testing::Values(SkinCase{"NuvelStyle"}, SkinCase{"DarkStyle"}),
                         [](const ::testing::TestParamInfo<SkinCase>& info) { return std::string(info.param.style); });

// --------------------------------------------------------------- common text

class EnglishCatalogue {
public:
    EnglishCatalogue()
    {
        EXPECT_TRUE(m_translator.load(QStringLiteral(":/translate/Translations/nuvellib_en.qm")));
        QCoreApplication::installTranslator(&m_translator);
    }
    ~EnglishCatalogue() { QCoreApplication::removeTranslator(&m_translator); }

private:
    QTranslator m_translator;
};

TEST(CommonText, TableOfTooltipsAndHints)
{
    EnglishCatalogue english;
    QCoreApplication::setApplicationName(QStringLiteral("Corvanta"));
    struct Case {
        int id;
        const char* tooltip;
        bool hint;
    } const cases[] = {
        {0, "", false},
        {1, "Open Image", true},
        {2, "Save Image As", true},
        {3, "Print", true},
        {4, "Help", true},
        {5, "About the Program", true},
        {6, "Apply", true},
        {7, "Preferences", true},
        {8, "Run", true},
        {9, "Undo", true},
        {10, "Redo", true},
        {11, "Go To Corvanta Home Page", false},
        {12, "Batch Processing", true},
        {13, "Share", true},
        {14, "", false},
        {-1, "", false},
    };
    for (const Case& c : cases) {
        QToolButton button;
        button.setText(QStringLiteral("old"));
        button.setToolTip(QStringLiteral("old"));
        button.setStatusTip(QStringLiteral("old"));
        Nuvel::GUI::setCommonText(&button, Nuvel::GUI::CommonButton(c.id));
        EXPECT_TRUE(button.text().isEmpty()) << c.id;
        EXPECT_EQ(button.toolTip(), QLatin1String(c.tooltip)) << c.id;
        if (c.hint) {
            // The hint is rich text that starts with the name in bold.
            EXPECT_TRUE(button.statusTip().startsWith(
                QStringLiteral("<b><font color=\"#18115A\">%1</font></b><br><br>").arg(QLatin1String(c.tooltip))))
                << c.id << " " << qPrintable(button.statusTip());
            EXPECT_GT(button.statusTip().size(), 60) << c.id;
        } else {
            EXPECT_TRUE(button.statusTip().isEmpty()) << c.id;
        }
    }
    Nuvel::GUI::setCommonText(nullptr, Nuvel::GUI::CB_Run);
}

// Every interface language's catalogue turns each status-tip key into a
// hint in the rich-text form, and names every button.
TEST(CommonText, EveryLanguageTranslatesTheHintKeys)
{
    for (const char* lang : {"en", "de", "fr", "es", "it", "pt", "jp", "ru"}) {
        QTranslator translator;
        ASSERT_TRUE(translator.load(QStringLiteral(":/translate/Translations/nuvellib_%1.qm").arg(QLatin1String(lang))))
            << lang;
        QCoreApplication::installTranslator(&translator);
        for (int id = Nuvel::GUI::CB_LoadImage; id <= Nuvel::GUI::CB_Share; ++id) {
            QToolButton button;
            Nuvel::GUI::setCommonText(&button, Nuvel::GUI::CommonButton(id));
            EXPECT_FALSE(button.toolTip().isEmpty()) << lang << " " << id;
            if (id == Nuvel::GUI::CB_HomePage)
                continue;
            EXPECT_TRUE(button.statusTip().startsWith(QStringLiteral("<b><font color=\"#18115A\">") +
                                                      button.toolTip() + QStringLiteral("</font></b><br><br>")))
                << lang << " " << id << " " << qPrintable(button.statusTip());
        }
        EXPECT_NE(QCoreApplication::translate("EvalProgressBar", "Stop", "progress bar button"), QString()) << lang;
        QCoreApplication::removeTranslator(&translator);
    }
}

TEST(CommonText, WithoutCatalogueTheSourceTextsShow)
{
    QToolButton button;
    Nuvel::GUI::setCommonText(&button, Nuvel::GUI::CB_LoadImage);
    EXPECT_EQ(button.toolTip(), QLatin1String("Load image from file"));
    EXPECT_EQ(button.statusTip(), QLatin1String("HINT_LoadImage"));
}

// --------------------------------------------------------------- share menu

TEST_F(Skinned, ShareMenuHoldsTheServicesInOrder)
{
    QToolButton share;
    Nuvel::GUI::PublishMenu publish;
    publish.MakeMenu(&share);
    ASSERT_NE(publish.menu(), nullptr);
    EXPECT_EQ(share.menu(), publish.menu());
    EXPECT_EQ(publish.menu()->parent(), &share);
    EXPECT_EQ(publish.menu()->property("nuvelShape").toString(), QLatin1String("ToolType"));
    ASSERT_EQ(publish.menu()->actions().size(), 1);
    struct Case {
        const char* name;
        bool shown;
    } const services[] = {{"Facebook", false}, {"Twitter", true}, {"Flickr", true},
                          {"Tumblr", false},   {"Google+", true}, {"Dropbox", true}};
    for (int i = 0; i < 6; ++i) {
        QToolButton* b = publish.serviceButton(i);
        ASSERT_NE(b, nullptr) << i;
        EXPECT_EQ(b->property("Service").toString(), QLatin1String(services[i].name));
        EXPECT_EQ(!b->isHidden(), services[i].shown) << services[i].name;
        EXPECT_EQ(b->toolTip(), QStringLiteral("Share on %1").arg(QLatin1String(services[i].name)));
        EXPECT_EQ(b->property("nuvelShape").toString(), QLatin1String("None"));
        EXPECT_EQ(b->text(), QLatin1String(services[i].name));
    }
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
    QObject::connect(&publish, &Nuvel::GUI::PublishMenu::ServiceClicked, [&](const QString& name) {
        reported << name;
        menuHiddenFirst = !publish.menu()->isVisible();
    });
    QPoint menuAt;
    WhenOpen opened([] { return QApplication::activePopupWidget(); },
                    [&](QWidget* popup) {
                        menuAt = popup->pos();
                        publish.serviceButton(4)->click();
                    });
    share->click();
    EXPECT_EQ(opened.opened(), 1);
    EXPECT_EQ(reported, QStringList{QStringLiteral("Google+")});
    EXPECT_TRUE(menuHiddenFirst);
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
    EXPECT_EQ(publish.serviceButton(2)->toolTip(), QLatin1String("Share on Flickr"));
    emit static_cast<TestApplication*>(qApp)->languageChanged(QStringLiteral("de"));
    EXPECT_EQ(publish.serviceButton(2)->toolTip(), QLatin1String("Auf Flickr teilen"));
    EXPECT_EQ(publish.serviceButton(4)->toolTip(), QLatin1String("Auf Google+ teilen"));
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
    publish.serviceButton(1)->setToolTip(QStringLiteral("stale"));
    QMetaObject::invokeMethod(&publish, "Retranslate");
    EXPECT_EQ(publish.serviceButton(1)->toolTip(), QLatin1String("Share on Twitter"));
    // Built twice on the same button: the first menu stays.
    QMenu* first = publish.menu();
    publish.MakeMenu(&share);
    EXPECT_EQ(publish.menu(), first);
}

// ---------------------------------------------------------- context filter

struct KeyCase {
    int key;
    Qt::KeyboardModifiers modifiers;
    int accepted; // -1: not handled, 0: accept(false), 1: accept(true)
};

class ContextKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ContextKeys, KeysAcceptOrCancel)
{
    const KeyCase c = GetParam();
    QWidget panel;
    Nuvel::GUI::ContextUiEvent filter;
    panel.installEventFilter(&filter);
    QSignalSpy spy(&filter, &Nuvel::GUI::ContextUiEvent::accept);
    QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
    const bool consumed = filter.eventFilter(&panel, &press);
    EXPECT_EQ(consumed, c.accepted >= 0);
    EXPECT_EQ(filter.finished(), c.accepted >= 0);
    if (c.accepted < 0) {
        EXPECT_EQ(spy.count(), 0);
    } else {
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(spy.at(0).at(0).toBool(), c.accepted == 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ContextKeys,
    ::testing::Values(KeyCase{Qt::Key_Escape, Qt::NoModifier, 0}, KeyCase{Qt::Key_Return, Qt::NoModifier, 1},
                      KeyCase{Qt::Key_Enter, Qt::NoModifier, 1}, KeyCase{Qt::Key_Enter, Qt::KeypadModifier, 1},
                      KeyCase{Qt::Key_Enter, Qt::KeypadModifier | Qt::ShiftModifier, 1},
                      KeyCase{Qt::Key_Return, Qt::ShiftModifier, -1}, KeyCase{Qt::Key_Escape, Qt::ShiftModifier, -1},
                      KeyCase{Qt::Key_Return, Qt::KeypadModifier, -1},
                      KeyCase{Qt::Key_Period, Qt::ControlModifier, 0},
                      KeyCase{Qt::Key_Period, Qt::ControlModifier | Qt::ShiftModifier, -1},
                      KeyCase{Qt::Key_Period, Qt::NoModifier, -1}, KeyCase{Qt::Key_A, Qt::NoModifier, -1}));

TEST(ContextUiEvent, HideAcceptsOnceAndDeactivationAlways)
{
    QWidget panel;
    Nuvel::GUI::ContextUiEvent filter;
    panel.installEventFilter(&filter);
    QSignalSpy spy(&filter, &Nuvel::GUI::ContextUiEvent::accept);
    panel.show();
    QTest::keyClick(&panel, Qt::Key_Escape);
    panel.hide();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_FALSE(spy.at(0).at(0).toBool());
    // A deactivation of the visible panel accepts even after Escape.
    panel.show();
    QEvent deactivate(QEvent::WindowDeactivate);
    filter.eventFilter(&panel, &deactivate);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_TRUE(spy.at(1).at(0).toBool());
    // The owner clears "finished" when it installs the filter again: hiding
    // then accepts.
    filter.setFinished(false);
    panel.hide();
    ASSERT_EQ(spy.count(), 3);
    EXPECT_TRUE(spy.at(2).at(0).toBool());
    // A hidden panel's deactivation is ignored.
    filter.eventFilter(&panel, &deactivate);
    EXPECT_EQ(spy.count(), 3);
}

TEST(ContextUiEvent, PopupOfThePanelItselfDoesNotAccept)
{
    QWidget panel;
    panel.resize(100, 80);
    // Called directly: the platform's own activation events stay out.
    Nuvel::GUI::ContextUiEvent filter;
    QSignalSpy spy(&filter, &Nuvel::GUI::ContextUiEvent::accept);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    QMenu own(&panel);
    own.addAction(QStringLiteral("item"));
    own.popup(panel.mapToGlobal(QPoint(10, 10)));
    ASSERT_EQ(QApplication::activePopupWidget(), &own);
    QEvent deactivate(QEvent::WindowDeactivate);
    filter.eventFilter(&panel, &deactivate);
    EXPECT_EQ(spy.count(), 0);
    own.hide();
    // Another window's popup: the panel lost the activation.
    QWidget other;
    QMenu foreign(&other);
    foreign.addAction(QStringLiteral("item"));
    foreign.popup(QPoint(300, 300));
    ASSERT_EQ(QApplication::activePopupWidget(), &foreign);
    filter.eventFilter(&panel, &deactivate);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_TRUE(spy.at(0).at(0).toBool());
    foreign.hide();
}

TEST(ContextUiEvent, MovablePanelFollowsTheDrag)
{
    for (bool movable : {true, false}) {
        QWidget panel;
        panel.move(100, 100);
        Nuvel::GUI::ContextUiEvent filter;
        filter.setMovable(movable);
        panel.installEventFilter(&filter);
        auto send = [&](QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons buttons) {
            QMouseEvent e(type, QPointF(5, 5), QPointF(5, 5), QPointF(global), button, buttons, Qt::NoModifier);
            EXPECT_FALSE(filter.eventFilter(&panel, &e));
        };
        send(QEvent::MouseButtonPress, QPoint(200, 200), Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, QPoint(210, 195), Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseMove, QPoint(215, 205), Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, QPoint(215, 205), Qt::LeftButton, Qt::NoButton);
        send(QEvent::MouseMove, QPoint(300, 300), Qt::NoButton, Qt::NoButton);
        EXPECT_EQ(panel.pos(), movable ? QPoint(115, 105) : QPoint(100, 100)) << movable;
    }
}

// Collects the status tips it receives.
class TipSink : public QWidget {
public:
    QStringList tips;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::StatusTip)
            tips << static_cast<QStatusTipEvent*>(e)->tip();
        return QWidget::event(e);
    }
};

TEST(ContextUiEvent, StatusTipsGoToTheFiltersParent)
{
    TipSink owner;
    QWidget panel;
    auto* filter = new Nuvel::GUI::ContextUiEvent(&owner);
    panel.installEventFilter(filter);
    QStatusTipEvent tip(QStringLiteral("Hint"));
    EXPECT_FALSE(filter->eventFilter(&panel, &tip));
    EXPECT_EQ(owner.tips, QStringList{QStringLiteral("Hint")});
    // Installed on its own parent: passed on nowhere (no endless loop).
    EXPECT_FALSE(filter->eventFilter(&owner, &tip));
    EXPECT_EQ(owner.tips, QStringList{QStringLiteral("Hint")});
    panel.removeEventFilter(filter);
}

TEST_F(Skinned, ContextPanelGetsTheMenuFrame)
{
    QWidget plain, framed;
    for (QWidget* w : {&plain, &framed})
        w->resize(40, 30);
    Nuvel::GUI::ContextUiEvent filter;
    framed.installEventFilter(&filter);
    const QImage a = grabbed(plain);
    const QImage b = grabbed(framed);
    EXPECT_NE(a, b);
    // The frame is on the edge; the middle is the panel's own background.
    EXPECT_EQ(a.pixel(20, 15), b.pixel(20, 15));
    framed.removeEventFilter(&filter);
}

// ----------------------------------------------------------- evaluation bar

using Nuvel::Document::EvalProgressBar;

TEST_F(Skinned, EvalBarStartsHiddenWithTheBarsUnits)
{
    Nuvel::DataStorage::ProgressData progress;
    EvalProgressBar strip(&progress);
    EXPECT_TRUE(strip.isHidden());
    EXPECT_EQ(strip.objectName(), QLatin1String("EvalProgressBar"));
    EXPECT_TRUE(strip.commitButton()->isHidden());
    EXPECT_FALSE(strip.actionButton()->isHidden());
    EXPECT_EQ(strip.buttonRole(), EvalProgressBar::CancelButton);
    EXPECT_EQ(strip.actionButton()->text(), QLatin1String("Cancel"));
    EXPECT_EQ(strip.commitButton()->text(), QLatin1String("Stop"));
    EXPECT_EQ(strip.progressBar()->minimum(), 0);
    EXPECT_EQ(strip.progressBar()->maximum(), 1000);
    EXPECT_FALSE(strip.progressBar()->isTextVisible());
    EXPECT_EQ(strip.cursor().shape(), Qt::ArrowCursor);
    // The progress data reports in the bar's units.
    progress.setEstimate(8);
    progress.addStep(3);
    EXPECT_EQ(progress.progressBarDone(), 375);

    // Frozen progress data keeps its own mapping.
    Nuvel::DataStorage::ProgressData frozen;
    frozen.setEstimate(4);
    frozen.addStep(1);
    frozen.setFrozen(true);
    EvalProgressBar other(&frozen);
    EXPECT_EQ(frozen.progressBarDone(), 25);
}

bool waitFor(std::function<bool()> condition, int ms = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < ms)
        QTest::qWait(5);
    return condition();
}

TEST_F(Skinned, EvalBarPollsWhileShown)
{
    Nuvel::DataStorage::ProgressData progress;
    progress.setEstimate(10);
    progress.addStep(2);
    EvalProgressBar strip(&progress);
    EXPECT_EQ(strip.progressBar()->value(), 0);
    EXPECT_FALSE(strip.isPolling());
    strip.show();
    // At once on show, then every tick.
    EXPECT_EQ(strip.progressBar()->value(), 200);
    EXPECT_TRUE(strip.isPolling());
    progress.addStep(5);
    EXPECT_TRUE(waitFor([&] { return strip.progressBar()->value() == 700; }));
    strip.hide();
    EXPECT_FALSE(strip.isPolling());
    progress.addStep(1);
    QTest::qWait(120);
    EXPECT_EQ(strip.progressBar()->value(), 700);
    strip.show();
    EXPECT_EQ(strip.progressBar()->value(), 800);
    EXPECT_TRUE(strip.isPolling());
}

TEST_F(Skinned, EvalBarWithoutProgressIsBusyAndDoesNotPoll)
{
    EvalProgressBar strip(nullptr);
    EXPECT_EQ(strip.progressBar()->minimum(), 0);
    EXPECT_EQ(strip.progressBar()->maximum(), 0);
    strip.show();
    EXPECT_FALSE(strip.isPolling());
}

TEST_F(Skinned, EvalBarRolesAndSignals)
{
    EvalProgressBar strip(nullptr);
    strip.showCommitBtn(true);
    strip.show();
    QSignalSpy cancels(&strip, &EvalProgressBar::Canceled);
    QSignalSpy commits(&strip, &EvalProgressBar::Commited);
    strip.buttonClick();
    EXPECT_EQ(cancels.count(), 1);
    strip.actionButton()->click();
    EXPECT_EQ(cancels.count(), 2);
    strip.commitButton()->click();
    EXPECT_EQ(commits.count(), 1);

    strip.setButtonRole(EvalProgressBar::StopButton);
    EXPECT_EQ(strip.actionButton()->text(), QLatin1String("Stop"));
    EXPECT_TRUE(strip.actionButton()->isVisible());
    strip.setButtonRole(EvalProgressBar::NoButton);
    EXPECT_FALSE(strip.actionButton()->isVisible());
    EXPECT_EQ(strip.actionButton()->text(), QLatin1String("???"));
    strip.buttonClick();
    EXPECT_EQ(cancels.count(), 2);
    // A click on the action button emits Canceled whatever the role.
    strip.actionButton()->click();
    EXPECT_EQ(cancels.count(), 3);
    strip.setButtonRole(EvalProgressBar::CancelButton);
    EXPECT_TRUE(strip.actionButton()->isVisible());
    EXPECT_EQ(strip.actionButton()->text(), QLatin1String("Cancel"));
    strip.showCommitBtn(false);
    EXPECT_FALSE(strip.commitButton()->isVisible());
}

TEST_F(Skinned, EvalBarExtraButtons)
{
    EvalProgressBar strip(nullptr);
    auto* layout = strip.findChild<QHBoxLayout*>(QStringLiteral("horizontalLayout"));
    ASSERT_NE(layout, nullptr);
    QToolButton* tool = strip.insertToolButton(QStringLiteral("pause"), stateIcon());
    EXPECT_EQ(tool->objectName(), QLatin1String("pause"));
    EXPECT_EQ(layout->indexOf(tool), 1);
    QPushButton* extra = strip.insertExtraButton(QStringLiteral("again"), QStringLiteral("Again"), QIcon());
    EXPECT_EQ(extra->text(), QLatin1String("Again"));
    EXPECT_EQ(layout->indexOf(extra), 1);
    EXPECT_EQ(layout->indexOf(tool), 2);
    EXPECT_EQ(layout->indexOf(strip.progressBar()), 0);

    const int before = layout->count();
    EXPECT_FALSE(strip.removeExtraButton(QStringLiteral("nothing")));
    EXPECT_EQ(layout->count(), before);
    QPointer<QToolButton> watched(tool);
    EXPECT_TRUE(strip.removeExtraButton(QStringLiteral("pause")));
    EXPECT_TRUE(tool->isHidden());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
    EXPECT_EQ(layout->count(), before - 1);
}

// ------------------------------------------------------------------ gallery

TEST(ButtonsGallery, PageMatchesTheGoldens)
{
    const WidgetGallery::Page* page = nullptr;
    for (const auto& p : WidgetGallery::pages())
        if (!qstrcmp(p.name, "buttons"))
            page = &p;
    ASSERT_NE(page, nullptr);
    for (auto skin : {std::make_pair("NuvelStyle", "light"), std::make_pair("DarkStyle", "dark")}) {
        const QImage got =
            WidgetGallery::renderPage(*page, QLatin1String(skin.first)).convertToFormat(QImage::Format_ARGB32);
        const QString golden =
            QStringLiteral(CORVANTA_TEST_DATA "/widgets-buttons-%1.png").arg(QLatin1String(skin.second));
        const QImage want = QImage(golden).convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(want.isNull()) << qPrintable(golden);
        if (got != want) {
            const QString out = QStringLiteral("widgets-buttons-%1-actual.png").arg(QLatin1String(skin.second));
            got.save(out);
            ADD_FAILURE() << "differs from " << qPrintable(golden) << "; written " << qPrintable(out);
        }
    }
    applySkin("NuvelStyle");
}

} // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    TestApplication app(argc, argv);
    Q_INIT_RESOURCE(NuvelLib);
    Q_INIT_RESOURCE(buttons);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

#include "ButtonsTest.moc"
