// The skin's widget preparation and its undo, the busy-bar tick and the
// standard icons it answers with skin icons.
#include "style/NuvelStyle.h"
#include "style/StyleManager.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimerEvent>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>
#include <QWindow>

#include <functional>
#include <memory>

using namespace Nuvel::Style;

namespace {

// Runs the event loop for ms milliseconds.
void wait(int ms)
{
    // Sleeping would not do: timers and paint events are delivered only while events are
    // processed. Each round handles events for up to 5 ms, so the wait can run slightly past the
    // time asked for.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Waits up to 5 seconds for the window to be on screen, since before that there is nothing to
// paint. The handle is null until the native window exists, hence the first half of the test.
bool waitExposed(QWidget& window)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 5000) {
        if (window.windowHandle() && window.windowHandle()->isExposed())
            return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return false;
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    // Returns false so that the widget still gets the event and paints as usual; the filter only
    // listens. The comparison adds 1 or 0.
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// The style is declared before the window, so it is destroyed after the window and both bars,
// which refer to it to the end.
TEST(Polish, TheTickRepaintsBusyBarsOnly)
{
    NuvelStyle style;
    QWidget window;
    window.resize(300, 60);
    auto* layout = new QHBoxLayout(&window);
    auto* busy = new QProgressBar;
    auto* determinate = new QProgressBar;
    // An empty range is Qt's sign for a busy bar, one with no known end.
    busy->setRange(0, 0);
    determinate->setRange(0, 100);
    determinate->setValue(40);
    layout->addWidget(busy);
    layout->addWidget(determinate);
    busy->setStyle(&style);
    determinate->setStyle(&style);
    window.show();
    ASSERT_TRUE(waitExposed(window));
    ASSERT_NE(style.animationTimerId(), 0);
    // Listing and repainting are separate: both bars are on the style's list, and which of them is
    // busy matters only at the tick.
    EXPECT_EQ(style.animatedBarCount(), 2) << "both bars are listed";

    PaintCounter busyPaints, determinatePaints;
    busy->installEventFilter(&busyPaints);
    determinate->installEventFilter(&determinatePaints);
    // Lets the paints caused by showing the window pass, then sets both counters back to zero, so
    // that what is counted afterwards comes from the tick.
    wait(200);
    busyPaints.paints = determinatePaints.paints = 0;
    int const frame = style.animationFrame();
    // 300 ms hold about seven steps of 40 ms. Asking for two paints and four frames leaves room
    // for a slow machine.
    wait(300);
    EXPECT_GE(busyPaints.paints, 2);
    EXPECT_EQ(determinatePaints.paints, 0) << "a determinate bar repaints only when its value changes";
    // The frame counts 40-ms steps of the clock.
    EXPECT_GE(style.animationFrame(), frame + 4);

    // Every timer event is left unaccepted, the style's own or another's.
    for (int id : {style.animationTimerId(), style.animationTimerId() + 1000}) {
        // A new event counts as accepted, so finding it unaccepted proves that the handler changed
        // that. The second id stands for a timer that is not the style's own.
        QTimerEvent tick(id);
        QCoreApplication::sendEvent(&style, &tick);
        EXPECT_FALSE(tick.isAccepted()) << id;
    }
    window.hide();
    // Hiding the window hides both bars, and with no visible bar left the timer must stop; 0 means
    // that none is running.
    EXPECT_EQ(style.animationTimerId(), 0);
}

struct PolishCase {
    char const* what;
    // Makes a new widget for each row. The caller owns it, and the loop puts it into a unique_ptr
    // at once.
    std::function<QWidget*()> make;
    bool hover;          // after polish
    bool hoverAfterUndo; // after unpolish
    bool smallFont;
};

// Calls polish and unpolish directly, without setting the style on the widget, so that exactly one
// call of each is measured. The tool button is the odd row: it keeps hover after the undo and gets
// no small font.
TEST(Polish, HoverAndSmallFontAndTheirUndo)
{
    NuvelStyle style;
    PolishCase const cases[] = {
        {"push button", [] { return new QPushButton; }, true, false, true},
        {"tool button", [] { return new QToolButton; }, true, true, false},
        {"check box", [] { return new QCheckBox; }, true, false, true},
        {"combo box", [] { return new QComboBox; }, true, false, true},
        {"spin box", [] { return new QSpinBox; }, true, false, true},
        {"scroll bar", [] { return new QScrollBar; }, true, false, false},
        {"slider", [] { return new QSlider; }, true, false, false},
        {"label", [] { return new QLabel; }, false, false, true},
        {"tab widget", [] { return new QTabWidget; }, false, false, true},
        {"line edit", [] { return new QLineEdit; }, false, false, false},
    };
    for (PolishCase const& c : cases) {
        std::unique_ptr<QWidget> w(c.make());
        // Is -1 if the font is given in points. The comparison still holds, as it only asks that
        // the value did not change.
        int const ownPixels = w->font().pixelSize();
        // Cleared first because a widget may come with hover already on, and then finding it set
        // after polish would prove nothing.
        w->setAttribute(Qt::WA_Hover, false);
        style.polish(w.get());
        EXPECT_EQ(w->testAttribute(Qt::WA_Hover), c.hover) << c.what;
        EXPECT_EQ(w->font().pixelSize(), c.smallFont ? 11 : ownPixels) << c.what;
        style.unpolish(w.get());
        EXPECT_EQ(w->testAttribute(Qt::WA_Hover), c.hoverAfterUndo) << c.what;
        EXPECT_EQ(w->font().pixelSize(), c.smallFont ? 11 : ownPixels) << c.what << ": the font stays";
    }
}

TEST(Polish, BarsTakeTheWindowRoleAndTheButtonRoleOnUndo)
{
    NuvelStyle style;
    QToolBar bar;
    QMenuBar menus;
    // A plain widget whose parent is the tool bar is held to the same roles as the bar itself. The
    // bar deletes it.
    auto* onBar = new QWidget(&bar);
    QToolBox box;
    for (QWidget* w : {static_cast<QWidget*>(&bar), static_cast<QWidget*>(&menus), onBar}) {
        style.polish(w);
        EXPECT_EQ(w->backgroundRole(), QPalette::Window);
        style.unpolish(w);
        EXPECT_EQ(w->backgroundRole(), QPalette::Button);
    }
    // The box was never polished: the undo sets the Button role by itself and does not bring back
    // a remembered one.
    style.unpolish(&box);
    EXPECT_EQ(box.backgroundRole(), QPalette::Button);
}

TEST(Polish, VerticalTopBarIsAsWideAsThePlateIsHigh)
{
    NuvelStyle style;
    int const plateHeight = QPixmap(QStringLiteral(":/style/skin/buttonbar-plate-htint.png")).height();
    // A missing image has height 0, and a bar with no minimum width would then match it by
    // accident.
    ASSERT_GT(plateHeight, 0);
    QToolBar bar;
    bar.setOrientation(Qt::Vertical);
    // Has to be set before polish, which decides by this property how the bar is prepared.
    bar.setProperty(nuvelShapeProperty, QLatin1String(nuvelShapeTopBar));
    style.polish(&bar);
    // Equal minimum and maximum fix the width. The plate is drawn for a horizontal bar, so its
    // height becomes the width of a vertical one.
    EXPECT_EQ(bar.minimumWidth(), plateHeight);
    EXPECT_EQ(bar.maximumWidth(), plateHeight);
    EXPECT_EQ(bar.palette().brush(QPalette::WindowText).color(), QColor(Qt::white));
    EXPECT_TRUE(bar.autoFillBackground());
}

TEST(Polish, StandardIconsNameTheirSkinPrefixOnButtons)
{
    StyleManager::applyStyle(new NuvelStyle);
    QStyle* style = QApplication::style();
    struct Row {
        QStyle::StandardPixmap pixmap;
        char const* prefix;
    } const rows[] = {
        {QStyle::SP_FileDialogToParent, "std/to_parent"},     {QStyle::SP_FileDialogNewFolder, "std/new_folder"},
        {QStyle::SP_FileDialogDetailedView, "std/view_detail"}, {QStyle::SP_FileDialogContentsView, "std/view_thumb"},
        {QStyle::SP_FileDialogListView, "std/view_list"},     {QStyle::SP_ArrowBack, "std/arrow_back"},
        {QStyle::SP_ArrowForward, "std/arrow_forward"},
    };
    for (Row const& row : rows) {
        // New widgets for each row, so that a name left by the row before cannot pass for this
        // one's.
        QToolButton button;
        QLabel label;
        QIcon const icon = style->standardIcon(row.pixmap, nullptr, &button);
        EXPECT_EQ(button.property(nuvelIconProperty).toString(), QLatin1String(row.prefix));
        QImage const shown = icon.pixmap(QSize(16, 16)).toImage();
        QImage const skin = QImage(QStringLiteral(":/style/") + QLatin1String(row.prefix) + QStringLiteral("-normal.png"));
        ASSERT_FALSE(skin.isNull()) << row.prefix;
        // Images are equal only if size and format agree as well, so the file is first brought to
        // the size and format of what the icon gave.
        EXPECT_EQ(shown, skin.scaled(shown.size()).convertToFormat(shown.format())) << row.prefix;
        style->standardIcon(row.pixmap, nullptr, &label);
        EXPECT_FALSE(label.property(nuvelIconProperty).isValid()) << "only buttons are named";
    }
    QPushButton other;
    // An icon outside the table still has to exist, but it leaves no name on the button.
    EXPECT_FALSE(style->standardIcon(QStyle::SP_DialogOkButton, nullptr, &other).isNull());
    EXPECT_FALSE(other.property(nuvelIconProperty).isValid()) << "other icons are the base style's";
}

} // namespace
