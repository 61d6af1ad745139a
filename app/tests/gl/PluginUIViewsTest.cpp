// The editor window's views, tools and undo: which tool each mode attaches
// in each view, clicking the checked tool, the brush size keys on the line
// tools, the line history's undo and redo, and the first zoom.
#include "base/tests/Settle.h"
#include "EditorTestSupport.h"

#include <gtest/gtest.h>

#include <QStatusTipEvent>
#include <QTest>

#include <map>

using namespace editortest;

TEST(PluginUIViews, ToolModesByViewTable)
{
    short code = 0;
    auto w = freshWindow(&code);
    putPicture(*w, 64, 48);
    w->setToolMode(1, true);
    ASSERT_TRUE(waitForPreview(*w));
    w->runFilter(false);
    ASSERT_TRUE(w->isResultReady());
    auto const& tools = w->toolRegistry();
    struct Row
    {
        int mode;
        bool inBefore, inAfter;
    };
    Row const rows[] = {{1, true, false},  {2, true, false},  {3, true, false}, {4, false, true}, {6, false, true},
                        {7, false, true},  {8, false, true},  {10, true, true}, {11, true, true}};
    // The tool each view was left with: the preview frame in Before, none
    // in After after the run.
    std::map<bool, int> own = {{true, 1}, {false, 0}};
    auto inView = [&](int mode, bool before) {
        for (Row const& r : rows)
            if (r.mode == mode)
                return before ? r.inBefore : r.inAfter;
        return false;
    };
    for (Row const& r : rows) {
        SCOPED_TRACE(r.mode);
        w->setBefore(r.inBefore);
        w->setToolMode(r.mode, true);
        own[r.inBefore] = r.mode;
        for (bool before : {true, false, true}) {
            w->setBefore(before);
            bool const attached = before ? r.inBefore : r.inAfter;
            // A tool of the other view gives way to the view's own one; the
            // chosen one comes back in its view.
            int const expected = attached || !inView(own[before], before) ? r.mode : own[before];
            bool const some = attached || expected != r.mode;
            EXPECT_EQ(w->ui.mainView->Tool(), some ? tools[expected].tool : nullptr) << "before " << before;
            EXPECT_TRUE(tools[expected].button->isChecked());
            EXPECT_EQ(w->getToolMode(), expected);
            EXPECT_EQ(w->ui.btnOilBrush->isEnabled(), !before);
            EXPECT_EQ(w->ui.maskButtons->isEnabled(), before);
            EXPECT_EQ(w->ui.btnBefore->font().bold(), before);
            EXPECT_EQ(w->ui.btnAfter->font().bold(), !before);
        }
    }
    // Clicking the checked tool's button leaves no tool and no button checked.
    w->setBefore(false);
    w->setToolMode(10, true);
    w->ui.btnHandTool->click();
    EXPECT_EQ(w->getToolMode(), 0);
    EXPECT_EQ(w->ui.mainView->Tool(), nullptr);
    for (auto it = tools.cbegin(); it != tools.cend(); ++it)
        EXPECT_FALSE(it->button->isChecked());
}

TEST(PluginUIViews, BraceKeysResizeTheEraserNotThePen)
{
    short code = 0;
    auto w = freshWindow(&code);
    putPicture(*w, 64, 48);
    Nuvel::LineTool& line = w->strokeTool();
    w->setToolMode(2, true);
    line.setBrushSize(100);
    w->keyBraceLeft();
    w->keyBraceRight();
    w->keyBraceRight();
    EXPECT_EQ(line.brushSize, 100);
    w->setToolMode(3, true);
    line.setBrushSize(12);
    w->keyBraceLeft();
    EXPECT_EQ(line.brushSize, line.brushSizeMin); // 8 held to the minimum 10
    w->keyBraceRight();
    EXPECT_EQ(line.brushSize, 14);
    line.setBrushSize(line.brushSizeMax);
    w->keyBraceRight();
    EXPECT_EQ(line.brushSize, line.brushSizeMax);
}

TEST(PluginUIViews, LineUndoAndRedoInTheBeforeView)
{
    short code = 0;
    auto w = freshWindow(&code);
    putPicture(*w, 64, 48);
    w->setBefore(true);
    QCoreApplication::processEvents();
    // Right after loading there is nothing to undo.
    w->undo();
    EXPECT_TRUE(w->document().lines().empty());
    EXPECT_EQ(w->document().history().current(), 0);
    EXPECT_FALSE(w->ui.btnUndo->isEnabled());

    // One committed line edit.
    w->document().lines().push_back(Nuvel::Effect::LineT<float>(1, 2, 30, 40));
    w->my_LineTool_off(true);
    EXPECT_FALSE(w->isResultReady());
    EXPECT_TRUE(w->ui.btnUndo->isEnabled());
    EXPECT_FALSE(w->ui.btnRedo->isEnabled());

    struct Step
    {
        char const* what;
        bool undo;
        std::size_t lines;
        bool canUndo, canRedo;
    };
    Step const steps[] = {
        {"undo restores the empty list", true, 0, false, true},
        {"a second undo does nothing", true, 0, false, true},
        {"redo brings the line back", false, 1, true, false},
        {"a second redo does nothing", false, 1, true, false},
    };
    for (Step const& s : steps) {
        SCOPED_TRACE(s.what);
        s.undo ? w->undo() : w->redo();
        EXPECT_EQ(w->document().lines().size(), s.lines);
        EXPECT_EQ(w->ui.btnUndo->isEnabled(), s.canUndo);
        EXPECT_EQ(w->ui.btnRedo->isEnabled(), s.canRedo);
        EXPECT_TRUE(w->ui.btnShowStroke->isChecked());
    }
}

TEST(PluginUIViews, FirstZoomFitsALargeImageUnlessAskedFor100Percent)
{
    for (bool initZoom : {false, true}) {
        SCOPED_TRACE(initZoom);
        short code = 0;
        auto w = freshWindow(&code, {{"InitZoom", initZoom}});
        w->loadOnFirstShow = false;
        w->resize(1000, 760);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        putPicture(*w, 2400, 1800);
        w->setBefore(true);
        CorvantaTest::settle(50);
        w->zoomInit();
        CorvantaTest::settle(50);
        if (initZoom) {
            EXPECT_DOUBLE_EQ(w->ui.mainView->ImageZoom(), 1.0);
        } else {
            EXPECT_LT(w->ui.mainView->ImageZoom(), 0.5);
        }
        // Zoom steps follow the ladder.
        double const z = w->ui.mainView->ImageZoom();
        w->zoomIn();
        EXPECT_GT(w->ui.mainView->ImageZoom(), z);
        w->zoomOut();
        EXPECT_NEAR(w->ui.mainView->ImageZoom(), z, 0.05);
        w->zoomScaleToOne();
        EXPECT_DOUBLE_EQ(w->ui.mainView->ImageZoom(), 1.0);
        w->hide();
    }
}

// The stroke-direction lines stay on the image when the view is resized
// without a change of zoom: their decoration follows the image's place in
// the master viewport.
TEST(PluginUIViews, LinesFollowTheImageWhenTheViewIsResized)
{
    short code = 0;
    auto w = freshWindow(&code, {{"InitZoom", true}});
    w->loadOnFirstShow = false;
    w->resize(1000, 760);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    putPicture(*w, 120, 90);
    w->setBefore(true);
    w->document().lines().push_back(Nuvel::Effect::LineT<float>(10, 10, 60, 50));
    w->my_LineTool_off(true);
    CorvantaTest::settle(50);
    w->zoomScaleToOne();
    CorvantaTest::settle(50);
    auto* view = w->ui.mainView->Viewport(Nuvel::DataView::SplitIndexMaster);
    ASSERT_NE(view, nullptr);
    auto expectOnTheImage = [&](const char* what) {
        const Nuvel::Detail::PointT<double> o = view->Image2Viewport(Nuvel::Detail::PointT<double>(0, 0));
        const Nuvel::DAffineTransform& t = w->strokeLinesDecoration().Transform();
        EXPECT_DOUBLE_EQ(t.m[0], view->ImageZoom()) << what;
        EXPECT_NEAR(t.m[6], o.x, 1e-9) << what;
        EXPECT_NEAR(t.m[7], o.y, 1e-9) << what;
    };
    expectOnTheImage("before the resize");
    const double zoom = w->ui.mainView->ImageZoom();
    const Nuvel::Detail::PointT<double> before = view->Image2Viewport(Nuvel::Detail::PointT<double>(0, 0));
    w->resize(1300, 900);
    CorvantaTest::settle(100);
    ASSERT_DOUBLE_EQ(w->ui.mainView->ImageZoom(), zoom);
    ASSERT_NE(view->Image2Viewport(Nuvel::Detail::PointT<double>(0, 0)).x, before.x) << "the image did not move";
    expectOnTheImage("after the resize");
    w->hide();
}

TEST(PluginUIViews, TemporaryEyedropperPicksOneColour)
{
    short code = 0;
    auto w = freshWindow(&code);
    putPicture(*w, 64, 48);
    // Without a result there is nothing to pick from.
    w->clickedColorButton();
    EXPECT_FALSE(w->tempEyeDropperOn());

    w->setToolMode(1, true);
    ASSERT_TRUE(waitForPreview(*w));
    w->runFilter(false);
    ASSERT_TRUE(w->isResultReady());
    w->setBefore(true);
    w->clickedColorButton();
    EXPECT_TRUE(w->ui.btnAfter->isChecked());
    EXPECT_EQ(w->getToolMode(), 7);
    EXPECT_TRUE(w->tempEyeDropperOn());
    EXPECT_EQ(w->ui.mainView->Tool(), &w->eyeDropper());
    EXPECT_EQ(w->eyeDropper().pyramid, &w->document().resultPyramid());

    // A pick ends it: the colour goes to the button and the brush, the oil
    // brush comes back.
    emit w->eyeDropper().colorSelected(QColor(10, 200, 30));
    EXPECT_FALSE(w->tempEyeDropperOn());
    EXPECT_EQ(w->ui.mainView->Tool(), w->toolRegistry()[7].tool);
    EXPECT_EQ(w->brushColor(), QColor(10, 200, 30));

    // A brace key ends it without a pick.
    w->clickedColorButton();
    ASSERT_TRUE(w->tempEyeDropperOn());
    w->keyBraceRight();
    EXPECT_FALSE(w->tempEyeDropperOn());
    EXPECT_EQ(w->brushColor(), QColor(10, 200, 30));
}

TEST(PluginUIViews, StatusTipsBecomeWhiteHints)
{
    short code = 0;
    auto w = freshWindow(&code);
    QString const tip = QStringLiteral("<b><FONT COLOR=\"#18115A\">Title</FONT></b><br>text");
    QStatusTipEvent event(tip);
    QApplication::sendEvent(w->ui.btnRun, &event);
    EXPECT_TRUE(w->ui.PLtextInfo->toPlainText().contains(QStringLiteral("Title")));
    EXPECT_TRUE(w->ui.PLtextInfo2->toHtml().contains(QStringLiteral("#ffffff")));
    // An empty tip keeps the hint.
    QStatusTipEvent empty{QString()};
    QApplication::sendEvent(w->ui.btnRun, &empty);
    EXPECT_TRUE(w->ui.PLtextInfo->toPlainText().contains(QStringLiteral("Title")));
}

// Before -> After, a tool picked in After, back to Before: Before has its
// preview frame again, in the view and in the navigator, and the tool
// picked in After comes back in After. Driven by clicks on the buttons.
TEST(PluginUIViews, EachViewKeepsItsToolThroughARoundTrip)
{
    short code = 0;
    auto w = freshWindow(&code);
    w->loadOnFirstShow = false;
    w->resize(1000, 700);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    putPicture(*w, 64, 48);
    w->setToolMode(1, true);
    ASSERT_TRUE(waitForPreview(*w));
    w->runFilter(false);
    ASSERT_TRUE(w->isResultReady());
    QTest::mouseClick(w->ui.btnBefore, Qt::LeftButton);
    auto const& tools = w->toolRegistry();
    for (int const mode : {4, 6, 7, 8}) {
        SCOPED_TRACE(mode);
        QTest::mouseClick(w->ui.btnAfter, Qt::LeftButton);
        ASSERT_TRUE(w->ui.btnAfter->isChecked());
        QTest::mouseClick(tools[mode].button, Qt::LeftButton);
        ASSERT_EQ(w->ui.mainView->Tool(), tools[mode].tool);
        QTest::mouseClick(w->ui.btnBefore, Qt::LeftButton);
        ASSERT_TRUE(w->ui.btnBefore->isChecked());
        QCoreApplication::processEvents();
        EXPECT_EQ(w->ui.mainView->Tool(), &w->previewTool());
        EXPECT_EQ(w->getToolMode(), 1);
        EXPECT_TRUE(w->ui.btnMoveTool->isChecked());
        EXPECT_TRUE(w->previewTool().ViewportDecoration().IsVisible());
        EXPECT_TRUE(w->previewTool().NavigatorDecoration().IsVisible());
        EXPECT_NE(w->previewTool().GetNavigator(), nullptr);
        QTest::mouseClick(w->ui.btnAfter, Qt::LeftButton);
        EXPECT_EQ(w->ui.mainView->Tool(), tools[mode].tool);
        EXPECT_EQ(w->getToolMode(), mode);
        QTest::mouseClick(w->ui.btnBefore, Qt::LeftButton);
    }
    // A Before tool the user chose stays the Before tool.
    QTest::mouseClick(w->ui.btnLinePen, Qt::LeftButton);
    QTest::mouseClick(w->ui.btnAfter, Qt::LeftButton);
    QTest::mouseClick(w->ui.btnBefore, Qt::LeftButton);
    EXPECT_EQ(w->getToolMode(), 2);
    EXPECT_EQ(w->ui.mainView->Tool(), tools[2].tool);
    // A tool switched off in After leaves After without one.
    QTest::mouseClick(w->ui.btnAfter, Qt::LeftButton);
    EXPECT_EQ(w->getToolMode(), 8);
    QTest::mouseClick(w->ui.btnRefBrush, Qt::LeftButton);
    EXPECT_EQ(w->ui.mainView->Tool(), nullptr);
    QTest::mouseClick(w->ui.btnBefore, Qt::LeftButton);
    QTest::mouseClick(w->ui.btnAfter, Qt::LeftButton);
    EXPECT_EQ(w->ui.mainView->Tool(), nullptr);
}
