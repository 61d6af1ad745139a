// The editor window built for real (form, image window, panels, threads):
// its initial state, tool registry, hot keys and the settings it reads;
// the lock states; the preview request rules over a loaded picture; a
// whole-image run; a failed host load.
#include "base/tests/Settle.h"
#include "app/HostLoadThread.h"
#include "app/HotKeys.h"
#include "app/NuvelApplication.h"
#include "app/PluginUI.h"
#include "app/ProgressObject.h"
#include "datastorage/DataChannel.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QMenu>
#include <QSet>
#include <QMessageBox>
#include <QTimer>
#include <QSettings>
#include <QTest>
#include <QWidgetAction>

#include <cmath>
#include <memory>
#include <vector>

using namespace Nuvel;
using namespace Nuvel::DataStorage;

namespace {

// The cast is unchecked, so the test program must have created its application object as a
// NuvelApplication. The reference leads to the same store the windows read and write, which lets a
// test prepare settings before a window exists and inspect them after it is gone.
QSettings& windowSettings()
{
    return static_cast<NuvelApplication*>(qApp)->appSettings();
}

// Builds a four-channel 8-bit test picture without a colour profile. The colour channels get waves
// of different frequency, so a mix-up of channels or a shift in position would change the pixels.
// Alpha is 255 throughout.
PixelPlane windowPicture(int w, int h)
{
    Channel const rgba[4] = {chRed, chGreen, chBlue, chAlpha};
    PixelPlane plane(ChannelSet::standardChannels(csRGB, true), ChannelType_u8, ISize(w, h), PixelPlane::ProfilePtr());
    // One channel's worth of samples, refilled for each channel before it is copied into the
    // plane.
    std::vector<std::uint8_t> samples(std::size_t(w) * std::size_t(h));
    for (int c = 0; c < 4; ++c) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // The product of sine and cosine stays within -1 to 1, so v stays within 28 to 228
                // and the rounded value fits a byte without wrapping. At x = 0, y = 0 the sine is
                // 0 and the three colour channels hold 128.
                double const v = 128 + 100 * std::sin(x * 0.06 * (c + 1) + y * 0.05) * std::cos(y * 0.03 - x * 0.02 * c);
                samples[std::size_t(y * w + x)] = c == 3 ? 255 : std::uint8_t(std::lround(v));
            }
        // The last argument is the row length of the buffer. Rows are packed without padding, so
        // it equals the width.
        setData(*plane.channelWriteOnly(rgba[c]), plane.rect(), samples.data(), unsigned(w));
    }
    return plane;
}

// Makes a fresh window over cleared settings (plus the given ones).
std::unique_ptr<PluginUI> makeWindow(short* code, QMap<QString, QVariant> const& values = {})
{
    // The settings must be complete before the constructor runs, because the window reads them
    // while it is being built. Clearing first keeps one test's window state, which is saved on
    // closing, out of the next test.
    QSettings& s = windowSettings();
    s.clear();
    // Written before the caller's values, so a test that passes its own LivePreview overrides this
    // one.
    s.setValue(QStringLiteral("LivePreview"), false);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        s.setValue(it.key(), it.value());
    // The window keeps the code pointer and writes through it during construction and again after
    // a failed load. The caller's variable must therefore outlive the window, which is why the
    // tests declare it first.
    return std::make_unique<PluginUI>(nullptr, nullptr, code);
}

// Puts a picture into the window's document as a finished host load does,
// without asking a host.
void loadPicture(PluginUI& w, int width, int height)
{
    // The four planes start out equal: the original, the result, the effect and the plane the
    // brushes paint on. A test can then switch views or pick a brush without running the filter
    // first.
    PixelPlane const picture = windowPicture(width, height);
    w.document().sourcePyramid() = picture;
    w.document().resultPyramid() = picture;
    w.document().effectPlane() = picture;
    w.document().workPlane() = picture;
    // The preview rectangle is computed from the picture, so this has to follow the assignments
    // above.
    w.previewTool().setEffectRect(w.recalcPreviewSize(IRect(), true), false);
    w.previewTool().setEnabled(true, false);
}

// Runs the event loop until the preview thread has ended, and gives up with false after 120
// seconds. It also returns true at once when no preview is running, so a test that needs proof of
// a render must check previewStarts() or the preview's ok flag as well.
bool waitPreview(PluginUI& w)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 120000) {
        // Events have to be processed here, since a plain wait on the thread would hold up
        // whatever the window does in the GUI thread.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (!w.preview()->isRunning()) {
            // isRunning() turns false before the thread posts its finished
            // signal: wait for the thread's end, then deliver that signal.
            w.preview()->wait();
            QCoreApplication::processEvents();
            return true;
        }
    }
    return false;
}

} // namespace

TEST(PluginUIWindow, InitialStateAfterConstruction)
{
    short code = 0;
    auto w = makeWindow(&code);
    Ui_PluginUIClass const& ui = w->ui;
    // The variable started at 0, so this shows that construction itself stores -128, the cancelled
    // code. A window closed without a result then already reports a cancel.
    EXPECT_EQ(code, -128);
    EXPECT_EQ(w->minimumSize(), QSize(700, 600));
    EXPECT_EQ(ui.frameRight->minimumWidth(), 270);
    ASSERT_EQ(ui.tabWidget->count(), 3);
    EXPECT_EQ(ui.tabWidget->tabText(0), QStringLiteral("Painting")); // the form says "Oil"; the language set-up names it
    EXPECT_EQ(ui.tabWidget->tabText(1), QStringLiteral("Text"));
    EXPECT_EQ(ui.tabWidget->tabText(2), QStringLiteral("Canvas"));
    // indexOf() gives -1 for a page that is not in the tab widget. The Varying page is taken out
    // of the tabs but not destroyed, so code that uses its panel keeps working.
    EXPECT_EQ(ui.tabWidget->indexOf(ui.pageVarying), -1);
    EXPECT_NE(ui.varyingPanel, nullptr); // removed tab, panel alive
    EXPECT_EQ(ui.tabWidget->currentIndex(), 0);
    EXPECT_EQ(ui.stackedRight->currentIndex(), 0);
    EXPECT_EQ(ui.stackedParams->currentIndex(), 0);
    EXPECT_TRUE(ui.btnBefore->isChecked());
    EXPECT_FALSE(ui.btnAfter->isChecked());
    EXPECT_FALSE(ui.btnShowStroke->isChecked());
    // Mode 0 means no tool is chosen, which is why the view has none attached.
    EXPECT_EQ(w->getToolMode(), 0);
    EXPECT_EQ(ui.mainView->Tool(), nullptr);
    // Apply and Run are enabled even before a picture is loaded, so the run itself has to cope
    // with an empty document.
    EXPECT_TRUE(w->actions()->applyAction()->isEnabled());
    EXPECT_TRUE(w->actions()->runAction()->isEnabled());
    EXPECT_EQ(ui.btnOK->defaultAction(), w->actions()->applyAction());
    EXPECT_EQ(ui.btnRun->defaultAction(), w->actions()->runAction());
    EXPECT_EQ(ui.btnLink->defaultAction(), w->actions()->productWebPageAction());
    EXPECT_TRUE(w->documentName().isEmpty());
    EXPECT_FALSE(w->hostImageLoaded());
    EXPECT_FALSE(w->preview()->isRunning());
    EXPECT_FALSE(w->hostLoader()->isRunning());
    EXPECT_FALSE(w->effectThread().isRunning());
    // Masking leaves an empty flag set when the close button hint is off.
    EXPECT_EQ(w->windowFlags() & Qt::WindowCloseButtonHint, Qt::WindowFlags());

    // Re-translating with the Varying tab removed keeps the tab texts.
    w->ui.retranslateUi(w.get());
    EXPECT_EQ(ui.tabWidget->tabText(1), QStringLiteral("Text"));

    // Before and After exclude each other.
    ui.btnAfter->setChecked(true);
    // The exclusion is tried in both directions, because a one-way connection would pass only one
    // of the two checks.
    EXPECT_FALSE(ui.btnBefore->isChecked());
    ui.btnBefore->setChecked(true);
    EXPECT_FALSE(ui.btnAfter->isChecked());
}

TEST(PluginUIWindow, LoadAndSaveMenusAreColumnsOfTwoButtonsOpeningAtOnce)
{
    short code = 0;
    auto w = makeWindow(&code);
    for (QToolButton* top : {w->ui.btnMenuLoad, w->ui.btnMenuSave}) {
        SCOPED_TRACE(top->objectName().toStdString());
        EXPECT_EQ(top->popupMode(), QToolButton::InstantPopup);
        ASSERT_NE(top->menu(), nullptr);
        ASSERT_EQ(top->menu()->actions().size(), 1);
        // The menu holds a single widget action, whose default widget carries the two buttons.
        // Separate plain menu actions would fail the size check above or this cast.
        auto* holder = qobject_cast<QWidgetAction*>(top->menu()->actions().first());
        ASSERT_NE(holder, nullptr);
        QList<QToolButton*> entries = holder->defaultWidget()->findChildren<QToolButton*>();
        ASSERT_EQ(entries.size(), 2);
        // 40 pixels high, wide enough for the name beside the picture.
        for (QToolButton* b : entries) {
            EXPECT_EQ(b->height(), 40);
            // The 40 stands for a square picture as wide as the button is high. The text width is
            // measured with the button's own font, so the check holds for other fonts and
            // languages.
            EXPECT_GT(b->width(), 40 + b->fontMetrics().horizontalAdvance(b->text()));
        }
    }
}

TEST(PluginUIWindow, ToolRegistry)
{
    short code = 0;
    auto w = makeWindow(&code);
    Ui_PluginUIClass const& ui = w->ui;
    struct Row
    {
        int mode;
        QToolButton* button;
        int views;
        bool hasTool;
    };
    // The preview rectangle and the line tools have views 1, the four brushes 2, the hand and the
    // zoom 3. Numbers 5 and 9 are not in the registry.
    Row const rows[] = {
        {1, ui.btnMoveTool, 1, true},     {2, ui.btnLinePen, 1, true},      {3, ui.btnLineDrop, 1, true},
        {4, ui.btnSmudgeTool, 2, true},   {6, ui.btnHistoryTool, 2, true},  {7, ui.btnOilBrush, 2, true},
        {8, ui.btnRefBrush, 2, true},    {10, ui.btnHandTool, 3, true},    {11, ui.btnZoomTool, 3, true},
    };
    auto const& tools = w->toolRegistry();
    EXPECT_EQ(tools.keys(), (QList<int>{1, 2, 3, 4, 6, 7, 8, 10, 11}));
    for (Row const& r : rows) {
        SCOPED_TRACE(r.mode);
        ASSERT_TRUE(tools.contains(r.mode));
        EXPECT_EQ(tools[r.mode].button, r.button);
        EXPECT_EQ(tools[r.mode].views, r.views);
        EXPECT_EQ(tools[r.mode].tool != nullptr, r.hasTool);
        // The window starts in the Before view, so the oil brush button is disabled here while the
        // other brush buttons are enabled.
        EXPECT_EQ(r.button->isEnabled(), r.mode != 7); // the oil brush only in the After view
        // The range also spans 5, which is not a registered mode, so it selects exactly 4, 6, 7
        // and 8.
        bool const isBrush = r.mode >= 4 && r.mode <= 8;
        EXPECT_EQ(tools[r.mode].brush != nullptr, isBrush);
        if (isBrush) {
            // The brush and tool fields must point to one and the same object. The cast to the
            // base class makes the two pointers comparable even if the base part does not lie at
            // the start of the brush.
            EXPECT_EQ(static_cast<Nuvel::DataView::AbstractTool*>(tools[r.mode].brush), tools[r.mode].tool);
            // The brushes paint directly on the document's work plane. The address is compared
            // because a copy of the plane would take strokes that the document never sees.
            EXPECT_EQ(tools[r.mode].brush->target, &w->document().workPlane());
            EXPECT_NE(tools[r.mode].brush->postFilter, nullptr);
            EXPECT_NE(tools[r.mode].brush->undo, nullptr);
        }
    }
    // The four brushes are distinct tools sharing one undo list.
    QSet<Nuvel::BrushTool*> brushes;
    for (int mode : {4, 6, 7, 8})
        brushes.insert(tools[mode].brush);
    // A set drops duplicates, so a size of 4 proves that no two modes share a brush object.
    EXPECT_EQ(brushes.size(), 4);
    EXPECT_EQ(tools[4].brush->undo, tools[8].brush->undo);
    EXPECT_EQ(tools[4].brush->postFilter, &ui.surfacePanel->postFilter);
    // The registry stores brushes by their base type, so the cast shows that mode 6 really is the
    // history brush. It takes its original pixels from the source pyramid and its result pixels
    // from the effect plane.
    auto* history = dynamic_cast<Nuvel::HistoryTool*>(tools[6].brush);
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->sourceOriginal, &w->document().sourcePyramid());
    EXPECT_EQ(history->sourceResult, &w->document().effectPlane());
    EXPECT_NE(dynamic_cast<Nuvel::OilBrushTool*>(tools[7].brush), nullptr);
    EXPECT_EQ(tools[1].tool, &w->previewTool());
    // Drawing and removing lines are one tool object under two modes. Only its draw mode tells
    // them apart: true after mode 2, false after mode 3.
    EXPECT_EQ(tools[2].tool, tools[3].tool);
    EXPECT_TRUE(w->previewTool().IsMaskEnabled());

    // Choosing a mode checks its button alone and attaches its tool (a
    // tool needs an image).
    loadPicture(*w, 64, 48);
    w->setToolMode(10, true);
    EXPECT_TRUE(ui.btnHandTool->isChecked());
    EXPECT_EQ(ui.mainView->Tool(), tools[10].tool);
    w->setToolMode(2, true);
    EXPECT_FALSE(ui.btnHandTool->isChecked());
    EXPECT_TRUE(ui.btnLinePen->isChecked());
    EXPECT_TRUE(w->strokeTool().DrawMode());
    w->setToolMode(3, true);
    EXPECT_FALSE(w->strokeTool().DrawMode());
    // Mode -1 detaches the tool and leaves every registered button unchecked.
    w->setToolMode(-1, false);
    EXPECT_EQ(ui.mainView->Tool(), nullptr);
    for (auto it = tools.cbegin(); it != tools.cend(); ++it)
        EXPECT_FALSE(it->button->isChecked());
}

TEST(PluginUIWindow, ClosedWindowLeavesNoHotKeys)
{
    short code = 0;
    auto w = makeWindow(&code);
    // hotKeyList is a global list shared by successive windows. Its entries point to a window's
    // buttons and actions, so closing must empty it or those pointers would dangle.
    EXPECT_EQ(hotKeyList.size(), 14u);
    w.reset();
    EXPECT_TRUE(hotKeyList.empty());
    // A second window installs its own fourteen again.
    auto again = makeWindow(&code);
    EXPECT_EQ(hotKeyList.size(), 14u);
    // A receiver may be unset, the new window, or the entry's own object.
    for (s_actionDef const& k : hotKeyList)
        EXPECT_TRUE(k.receiver == nullptr || k.receiver == again.get() || k.receiver == k.object)
            << k.name;
}

TEST(PluginUIWindow, BrushModesAttachTheirBrush)
{
    short code = 0;
    auto w = makeWindow(&code);
    Ui_PluginUIClass const& ui = w->ui;
    auto const& tools = w->toolRegistry();
    loadPicture(*w, 64, 48);
    // Switches to the After view, because the oil brush button is disabled in the Before view.
    w->setBefore(false);
    for (int mode : {4, 6, 7, 8}) {
        SCOPED_TRACE(mode);
        w->setToolMode(mode, true);
        EXPECT_EQ(w->getToolMode(), mode);
        EXPECT_TRUE(tools[mode].button->isChecked());
        EXPECT_EQ(ui.mainView->Tool(), static_cast<Nuvel::DataView::AbstractTool*>(tools[mode].brush));
    }
    // A click on a brush button chooses it as well.
    w->setToolMode(-1, false);
    // The mode was cleared just before, so the 4 checked next can only come from the click.
    ui.btnSmudgeTool->click();
    EXPECT_EQ(w->getToolMode(), 4);
    EXPECT_EQ(ui.mainView->Tool(), tools[4].tool);
}

// The bracket keys act on the brush of the current mode. No picture is loaded here, so this works
// without an image to attach the tool to.
TEST(PluginUIWindow, BrushSizeKeysResizeTheCurrentBrush)
{
    short code = 0;
    auto w = makeWindow(&code);
    auto const& tools = w->toolRegistry();
    w->setBefore(false);
    w->setToolMode(7, true);
    Nuvel::BrushTool* brush = tools[7].brush;
    brush->setBrushSize(40);
    int const other = tools[4].brush->brushSize();
    w->keyBraceRight();
    EXPECT_EQ(brush->brushSize(), 44);
    w->keyBraceLeft();
    w->keyBraceLeft();
    // The size goes 40, 44, 40, 36: one step up, then two steps of 4 down.
    EXPECT_EQ(brush->brushSize(), 36);
    // Sizes belong to the individual brush, so resizing the oil brush must leave the smudge brush
    // alone.
    EXPECT_EQ(tools[4].brush->brushSize(), other);
    // At the limits nothing moves past them.
    brush->setBrushSize(brush->minSize());
    w->keyBraceLeft();
    EXPECT_EQ(brush->brushSize(), brush->minSize());
    brush->setBrushSize(brush->maxSize());
    w->keyBraceRight();
    EXPECT_EQ(brush->brushSize(), brush->maxSize());
    // The hand has no brush: the keys change nothing.
    w->setToolMode(10, true);
    // Mode 10 has a null brush in the registry, so the key handlers must check for that. The size
    // set here belongs to the oil brush, which is no longer current and must stay at 40.
    brush->setBrushSize(40);
    w->keyBraceRight();
    EXPECT_EQ(brush->brushSize(), 40);
}

TEST(PluginUIWindow, HotKeyTable)
{
    short code = 0;
    auto w = makeWindow(&code);
    QStringList names;
    for (s_actionDef const& k : hotKeyList)
        names << QString::fromLatin1(k.name);
    // The comparison covers the order of the list as well as its content, so a new hot key has to
    // be added here at its place.
    EXPECT_EQ(names, (QStringList{"Help", "About", "Save Image", "Run", "Zoom In", "Zoom Out", "Size down", "Size up",
                                  "Undo", "Redo", "OilBrush", "Hand", "Zoom", "Eye Dropper"}));
    // Returns a copy of the first entry with that name, or an empty entry when there is none, so a
    // missing name shows up as failed comparisons.
    auto find = [&](char const* name) {
        for (s_actionDef const& k : hotKeyList)
            if (QLatin1String(k.name) == QLatin1String(name))
                return k;
        return s_actionDef(nullptr, "", QKeySequence());
    };
    // On a US keyboard Plus is the shifted Equal key, so both are bound, each with and without
    // Ctrl.
    EXPECT_EQ(find("Zoom In").keys, (QList<QKeySequence>{QKeySequence(Qt::Key_Plus), QKeySequence(Qt::CTRL + Qt::Key_Plus),
                                                        QKeySequence(Qt::Key_Equal),
                                                        QKeySequence(Qt::CTRL + Qt::Key_Equal)}));
    EXPECT_EQ(find("Zoom In").receiver, w.get());
    EXPECT_EQ(find("Size down").keys,
              (QList<QKeySequence>{QKeySequence(Qt::Key_BracketLeft), QKeySequence(Qt::Key_BraceLeft)}));
    EXPECT_EQ(find("Undo").object, w->ui.btnUndo);
    EXPECT_EQ(find("Undo").keys, QList<QKeySequence>{QKeySequence(Qt::CTRL + Qt::Key_Z)});
    EXPECT_EQ(find("Hand").object, w->ui.btnHandTool);
    EXPECT_EQ(find("Run").object, w->ui.btnRun);
    EXPECT_EQ(find("Run").action, w->actions()->runAction());
    EXPECT_FALSE(find("Run").keys.isEmpty());
    // Installed: every entry with keys has an action of the window carrying
    // them, and the buttons carry no shortcut of their own.
    for (s_actionDef const& k : hotKeyList) {
        SCOPED_TRACE(k.name);
        ASSERT_NE(k.action, nullptr);
        // An entry without keys must not be among the window's actions, hence the comparison with
        // the emptiness of its key list instead of a plain true.
        EXPECT_EQ(w->QWidget::actions().contains(k.action), !k.keys.isEmpty());
        EXPECT_EQ(k.action->shortcuts(), k.keys);
    }
    // If the button had the same shortcut as the window's action, Qt would treat the key as
    // ambiguous and trigger neither.
    EXPECT_TRUE(w->ui.btnUndo->shortcut().isEmpty());

    // The keys reach the window's buttons.
    w->loadOnFirstShow = false;
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    // Qt delivers window shortcuts only in the active window, so the key clicks below depend on
    // this.
    QApplication::setActiveWindow(w.get());
    w->setEnableGui(true, false);
    QTest::keyClick(w.get(), Qt::Key_H);
    EXPECT_EQ(w->getToolMode(), 10);
    QTest::keyClick(w.get(), Qt::Key_Z);
    EXPECT_EQ(w->getToolMode(), 11);
    double const zoom = w->ui.mainView->ImageZoom();
    QTest::keyClick(w.get(), Qt::Key_Equal);
    // Only a change is checked, since the test does not depend on the size of the zoom step.
    EXPECT_NE(w->ui.mainView->ImageZoom(), zoom);
    // Makes sure the load thread has ended before the window goes away; the call returns at once
    // if it never started.
    w->hostLoader()->wait();
}

TEST(PluginUIWindow, SettingsRead)
{
    struct Case
    {
        char const* what;
        QMap<QString, QVariant> values;
        bool expanded;
        QColor colour;
    };
    // The second row shows that a locked top bar ignores a stored rolled-up state, and the third
    // that the same state counts once the lock is off. In the last row alpha 40 becomes 255 while
    // red, green and blue stay 10, 20, 30.
    Case const cases[] = {
        {"defaults", {}, true, QColor(Qt::white)},
        {"locked bar stays expanded",
         {{"Topbar/LockPanel", true}, {"Topbar/isExpanded", false}},
         true,
         QColor(Qt::white)},
        {"unlocked and rolled up",
         {{"Topbar/LockPanel", false}, {"Topbar/isExpanded", false}},
         false,
         QColor(Qt::white)},
        {"colour with transparency gives an opaque brush",
         {{"currentColor", QColor(10, 20, 30, 40)}},
         true,
         QColor(10, 20, 30, 255)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        short code = 0;
        auto w = makeWindow(&code, c.values);
        EXPECT_EQ(w->ui.topRollup->isExpanded(), c.expanded);
        EXPECT_EQ(w->brushColor(), c.colour);
    }
    // The window's state goes back into the settings when it closes.
    short code = 0;
    {
        // The inner block destroys the window before the settings are checked, because they are
        // written on closing. The bar is unlocked so that its rolled-up state is one a later
        // window would honour.
        auto w = makeWindow(&code, {{"Topbar/LockPanel", false}});
        w->ui.topRollup->setExpanded(false);
        w->ui.boxNavigator->setExpanded(false, false);
    }
    EXPECT_FALSE(windowSettings().value(QStringLiteral("Topbar/isExpanded")).toBool());
    EXPECT_FALSE(windowSettings().value(QStringLiteral("boxNavgExpanded")).toBool());
    // makeWindow() cleared the store and did not set this key, so this window must have written
    // it.
    EXPECT_TRUE(windowSettings().contains(QStringLiteral("geometry")));
}

TEST(PluginUIWindow, LockStatesTable)
{
    short code = 0;
    auto w = makeWindow(&code);
    Ui_PluginUIClass const& ui = w->ui;
    struct Step
    {
        bool enable;
        bool partial;
        bool window;
        bool tools;
        int menuState;
    };
    // With both flags false the whole window is disabled and the menu state is 2. With only
    // partial set, the window stays enabled, the tool panels are off and the state is 1. When
    // enable is true, partial makes no difference. The steps run on one window, so the second and
    // fourth also show that the lock before them is fully undone.
    Step const steps[] = {
        {false, false, false, true, 2},
        {true, false, true, true, 0},
        {false, true, true, false, 1},
        {true, true, true, true, 0},
    };
    for (Step const& s : steps) {
        SCOPED_TRACE(std::to_string(s.enable) + "/" + std::to_string(s.partial));
        w->setEnableGui(s.enable, s.partial);
        EXPECT_EQ(w->isEnabled(), s.window);
        // isEnabledTo() leaves out the state of the window itself. That is why the first row
        // expects true for panels whose window is disabled: the full lock does not touch the
        // panels' own state.
        EXPECT_EQ(ui.toolsPanel->isEnabledTo(w.get()), s.tools);
        EXPECT_EQ(ui.serviceTopPanel->isEnabledTo(w.get()), s.tools);
        EXPECT_EQ(ui.stackedParams->isEnabledTo(w.get()), s.tools);
        EXPECT_EQ(ui.btnBefore->isEnabledTo(w.get()), s.tools);
        // The picture view itself is not switched off by either kind of lock.
        EXPECT_TRUE(ui.mainView->isEnabledTo(w.get()));
        EXPECT_EQ(w->actions()->menuState(), s.menuState);
    }
}

TEST(PluginUIWindow, PreviewRequestRules)
{
    short code = 0;
    auto w = makeWindow(&code);
    QRect const request(10, 10, 100, 80);

    // No image: dropped.
    w->my_effectRectChanged(request);
    // previewStarts() counts up over the life of the window, so a dropped request shows as an
    // unchanged number.
    EXPECT_EQ(w->previewStarts(), 0);

    loadPicture(*w, 160, 120);
    // Another tool than the preview rectangle: dropped.
    w->setToolMode(10, true);
    w->my_effectRectChanged(request);
    EXPECT_EQ(w->previewStarts(), 0);
    // Inverted rectangle: dropped.
    w->setToolMode(1, true);
    ASSERT_TRUE(waitPreview(*w));
    // Choosing the preview tool may start a render of its own. The test lets it finish and counts
    // from here, so the later checks do not depend on it.
    int const afterMode = w->previewStarts();
    // The corners are swapped, so the width is 10 - 50 + 1 = -39 and the rectangle is invalid.
    w->my_effectRectChanged(QRect(QPoint(50, 50), QPoint(10, 10)));
    EXPECT_EQ(w->previewStarts(), afterMode);

    w->my_effectRectChanged(request);
    // The count is read before any waiting, so the render must be started within the call.
    EXPECT_EQ(w->previewStarts(), afterMode + 1);
    ASSERT_TRUE(waitPreview(*w));
    ASSERT_TRUE(w->preview()->ok);
    // QRect(10, 10, 100, 80) ends at 109, 89; the render's rectangle is exclusive.
    EXPECT_EQ(w->preview()->rect, IRect(10, 10, 110, 90));
    EXPECT_EQ(w->preview()->image.size(), ISize(100, 80));
    EXPECT_TRUE(w->previewTool().HasImage());

    // The same request again: nothing starts.
    w->my_effectRectChanged(request);
    EXPECT_EQ(w->previewStarts(), afterMode + 1);
    // New line state: renders again.
    w->document().pushState();
    // The rectangle is unchanged, so only the pushed state can cause this render. A repeat check
    // that compared rectangles alone would leave an outdated preview on screen.
    w->my_effectRectChanged(request);
    EXPECT_EQ(w->previewStarts(), afterMode + 2);
    // A request while one runs cancels and waits for it, then starts.
    w->document().pushState();
    w->my_effectRectChanged(request);
    // There is no wait after the previous request, so its render may still be running when this
    // one arrives. The final ok must belong to the last render and not to the cancelled one.
    EXPECT_EQ(w->previewStarts(), afterMode + 3);
    ASSERT_TRUE(waitPreview(*w));
    EXPECT_TRUE(w->preview()->ok);
}

TEST(PluginUIWindow, WholeImageRunTakesTheResultAndShowsAfter)
{
    short code = 0;
    auto w = makeWindow(&code);
    w->runFilter(false); // no image: nothing
    EXPECT_FALSE(w->isResultReady());

    loadPicture(*w, 96, 72);
    w->setToolMode(1, true);
    // Lets the preview started by the mode change finish, so that the run begins with no render in
    // progress.
    ASSERT_TRUE(waitPreview(*w));
    w->runFilter(false);
    // Checked without processing events in between: runFilter() returns only when the result is in
    // the document.
    EXPECT_TRUE(w->isResultReady());
    EXPECT_TRUE(w->ui.btnAfter->isChecked());
    EXPECT_FALSE(w->actions()->runAction()->isChecked());
    // State 0 is the unlocked one, so the lock has been lifted again by the end of the run.
    EXPECT_EQ(w->actions()->menuState(), 0);
    EXPECT_EQ(w->getToolMode(), 0);
    EXPECT_EQ(w->document().workPlane().size(), ISize(96, 72));

    // A stroke parameter change forgets the result and goes back to Before
    // with the preview tool.
    w->ui.oilstrPanel->toScreenFrom([] {
        // Starts from default options and changes the thickness alone, then hands them to the
        // panel's controls.
        Nuvel::Effect::OilstrOption o;
        o.thickness = 9;
        return o;
    }());
    // Emitting the signal by hand stands in for a user's edit. The checks follow directly, so the
    // window has to react within the emit.
    emit w->ui.oilstrPanel->valueChanged();
    // valueChanged from the panel itself is inside the oil page.
    EXPECT_FALSE(w->isResultReady());
    EXPECT_TRUE(w->ui.btnBefore->isChecked());
    EXPECT_EQ(w->getToolMode(), 1);
    // Going back to the preview tool can start a render, which should end before the window is
    // destroyed.
    ASSERT_TRUE(waitPreview(*w));
}

TEST(PluginUIWindow, FailedHostLoadEndsTheCall)
{
    short code = 0;
    auto w = makeWindow(&code);
    // Construction has already stored -128. Resetting to 0 makes the later check prove that the
    // failed load wrote the code again.
    code = 0;
    // Shown outside a filter call, the load finds no host and fails: the
    // window reports, sets the cancelled code and closes itself.
    QStringList messages;
    QTimer answer;
    // The message box blocks in its own event loop, so the test could not close it from the code
    // below. The timer keeps firing inside that loop, notes the text and dismisses the box;
    // without it the test would hang.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            messages << box->text();
            box->done(QMessageBox::Ok);
        }
    });
    answer.start(20);
    w->show();
    QElapsedTimer t;
    t.start();
    while (!w->hostLoadFailed() && t.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(w->hostLoadFailed());
    // Gives the events that follow the failure time to be handled before the final state is
    // checked.
    CorvantaTest::settle(50);
    EXPECT_EQ(code, -128);
    // Comparing the whole list also rules out a second message.
    EXPECT_EQ(messages, QStringList{QStringLiteral("Error loading image data from host application")});
    EXPECT_FALSE(w->isVisible());
    // The lock set for loading must be lifted on failure too, even though the window is closing.
    EXPECT_TRUE(w->isEnabled());
    EXPECT_FALSE(w->hostImageLoaded());
}

// Pictures of the whole window on a real photo in the light and dark skins,
// before and after a whole-image run, for a person to look at: written only
// when CORVANTA_WINDOW_SHOTS names a folder.
TEST(PluginUIWindow, Screenshots)
{
    QByteArray const folder = qgetenv("CORVANTA_WINDOW_SHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "CORVANTA_WINDOW_SHOTS not set";
    QImage photo(QStringLiteral(CORVANTA_SOURCE_DIR "/resources/examples/chelsea.png"));
    ASSERT_FALSE(photo.isNull());
    // In this format a pixel is one 32-bit QRgb with colours not multiplied by alpha. The cast of
    // the scan lines below relies on it.
    photo = photo.convertToFormat(QImage::Format_ARGB32);
    Channel const rgba[4] = {chRed, chGreen, chBlue, chAlpha};
    int const w = photo.width(), h = photo.height();
    PixelPlane plane(ChannelSet::standardChannels(csRGB, true), ChannelType_u8, ISize(w, h), PixelPlane::ProfilePtr());
    std::vector<std::uint8_t> samples(std::size_t(w) * std::size_t(h));
    for (int c = 0; c < 4; ++c) {
        for (int y = 0; y < h; ++y) {
            QRgb const* line = reinterpret_cast<QRgb const*>(photo.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                QRgb const p = line[x];
                samples[std::size_t(y * w + x)] =
                    std::uint8_t(c == 0 ? qRed(p) : c == 1 ? qGreen(p) : c == 2 ? qBlue(p) : qAlpha(p));
            }
        }
        // The same packed layout as in windowPicture(): w samples to a row, one channel at a time.
        setData(*plane.channelWriteOnly(rgba[c]), plane.rect(), samples.data(), unsigned(w));
    }
    for (char const* skin : {"NuvelStyle", "DarkStyle"}) {
        short code = 0;
        // The skin is passed as a setting so that it is in place before the window is built.
        auto window = makeWindow(&code, {{"Style", QString::fromLatin1(skin)}});
        window->loadOnFirstShow = false;
        window->resize(1200, 820);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // The same four planes as in loadPicture(), filled here after the window is shown and has
        // its final size, which zoomInit() and the preview rectangle can then use.
        window->document().sourcePyramid() = plane;
        window->document().resultPyramid() = plane;
        window->document().effectPlane() = plane;
        window->document().workPlane() = plane;
        window->setBefore(true);
        window->previewTool().setEffectRect(window->recalcPreviewSize(IRect(), true), false);
        window->previewTool().setEnabled(true, false);
        window->zoomInit();
        window->setToolMode(1, true);
        // Gives a pending preview time to start, since waitPreview() returns at once when none is
        // running. The longer pause after it lets the finished picture be painted before the grab.
        CorvantaTest::settle(100);
        ASSERT_TRUE(waitPreview(*window));
        CorvantaTest::settle(300);
        // With DarkStyle the first picture is named window-darkstyle-before.png.
        QString const base = QString::fromLocal8Bit(folder) + QStringLiteral("/window-") +
                             QString::fromLatin1(skin).toLower();
        // save() returns false when the file cannot be written, so a folder that does not exist
        // fails the test.
        EXPECT_TRUE(window->grab().save(base + QStringLiteral("-before.png")));
        window->runFilter(false);
        CorvantaTest::settle(300);
        EXPECT_TRUE(window->isResultReady());
        EXPECT_TRUE(window->grab().save(base + QStringLiteral("-after.png")));
    }
}
