// The editor window keeps a painting and its brush work through changes of
// the stroke settings: the After image stays, closing asks, Apply offers the
// painting as it is, and a painting of the settings set back is the
// painting of the settings again.
#include "EditorTestSupport.h"

#include "app/HostLoadThread.h"
#include "app/OptionsUI.h"
#include "app/OptionsUIForm.h"
#include "app/SurfacePanelUIForm.h"

#include "gpu/FastViewport.h"
#include "gui/NuvelParam.h"
#include "gui/WarningDlg.h"
#include "imagewindow/tests/ViewToolEvents.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QSlider>

using namespace editortest;

namespace {

bool keepsPaintingUntil(std::function<bool()> const& done, int ms = 30000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// A shown window over a picture, painted, with one oil-brush stroke in the
// After view; `retouched` gets the After image.
std::unique_ptr<PluginUI> keepsPaintingRetouched(short* code, int width, int height,
                                                 std::vector<std::uint8_t>* retouched, FilterRecord* record = nullptr)
{
    std::unique_ptr<PluginUI> w;
    if (record) {
        appSettings().clear();
        appSettings().setValue(QStringLiteral("LivePreview"), false);
        w = std::make_unique<PluginUI>(nullptr, record, code);
    } else {
        w = freshWindow(code);
    }
    if (!showWithPicture(*w, width, height))
        return nullptr;
    w->runFilter(false);
    if (!w->isResultReady())
        return nullptr;
    w->ui.btnAfter->click();
    w->ui.btnOilBrush->click();
    std::vector<std::uint8_t> const painted = rgbaOf(w->document().resultPyramid());
    QWidget* view = w->ui.mainView->MasterViewport();
    if (!view)
        return nullptr;
    QPoint const mid(view->width() / 2, view->height() / 2);
    Nuvel::DataView::testing::dragAlong(
        view, {mid - QPoint(60, 20), mid - QPoint(30, 10), mid, mid + QPoint(30, 10), mid + QPoint(60, 20)});
    if (!keepsPaintingUntil([&] { return w->ui.btnUndo->isEnabled(); }, 10000))
        return nullptr;
    *retouched = rgbaOf(w->document().resultPyramid());
    if (*retouched == painted)
        return nullptr;
    return w;
}

// The brush layer (the painting as the brushes left it, under the canvas).
std::vector<std::uint8_t> keepsPaintingLayer(PluginUI& w)
{
    Nuvel::DataStorage::DataPyramid layer;
    layer = w.document().workPlane();
    return rgbaOf(layer);
}

// The stroke-length slider of the oil panel.
QSlider* keepsPaintingSlider(PluginUI& w)
{
    QList<NuvelParam*> const rows = w.ui.oilstrPanel->findChildren<NuvelParam*>();
    return rows.size() > 2 ? rows[2]->sliderBox() : nullptr;
}

// One wheel notch over the slider, up (+1) or down (-1), as a user turns
// it; the slider reports its new value once the wheel has rested half a
// second.
void keepsPaintingNotch(QSlider* slider, int notches)
{
    Nuvel::DataView::testing::wheelAt(slider, slider->rect().center(), 120 * notches);
    settle(700);
}

DialogAnswerer::Step keepsPaintingClosing(char const* name)
{
    return [name](QWidget* w) {
        auto* b = w->findChild<QPushButton*>(QString::fromLatin1(name));
        if (!b)
            return false;
        QTimer::singleShot(0, b, &QPushButton::click);
        return true;
    };
}

QString const kKeepsPaintingRetouched = QStringLiteral(
    "WarningDlg: The painting was made before the stroke settings or the stroke-direction lines were changed, and it "
    "was retouched with brushes. Use the painting as it is, or paint it again with the settings now set (the brush "
    "work is then lost)?");
QString const kKeepsPaintingUnretouched =
    QStringLiteral("WarningDlg: The painting was made before the stroke settings or the stroke-direction lines were "
                   "changed. Use the painting as it is, or paint it again with the settings now set?");
QString const kKeepsPaintingNotWritten = QStringLiteral(
    "QMessageBox: The painting could not be written back to the image. The window stays open with the painting.");

} // namespace

// A stroke setting touched after a run (one wheel notch, set back or not; a
// preset chosen) leaves the retouched painting in the After image, and
// closing asks about it: Cancel keeps the window, Don't apply closes it,
// Apply asks which painting to write. A setting set back makes it the
// painting of the settings again.
TEST(PluginUIKeepsPainting, ChangedStrokeSettingsKeepTheRetouchedPaintingAndClosingAsks)
{
    enum Change { NotchUp, NotchUpAndDown, Preset };
    struct Case
    {
        char const* what;
        Change change;
        bool current;           // the painting is the one of the settings again
        char const* answer;     // the closing question's answer
        bool paintingQuestion;  // Apply then asks which painting (answered Cancel)
        bool closes;
    };
    Case const cases[] = {
        {"notch up and down, Cancel", NotchUpAndDown, true, "cancelButton", false, false},
        {"notch up, Cancel", NotchUp, false, "cancelButton", false, false},
        {"notch up, Don't apply", NotchUp, false, "discardButton", false, true},
        {"notch up, Apply, Cancel", NotchUp, false, "acceptButton", true, false},
        {"a preset, Cancel", Preset, false, "cancelButton", false, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        short code = 0;
        std::vector<std::uint8_t> retouched;
        auto w = keepsPaintingRetouched(&code, 200, 150, &retouched);
        ASSERT_TRUE(w);
        std::vector<std::uint8_t> const layer = keepsPaintingLayer(*w);
        QSlider* slider = keepsPaintingSlider(*w);
        ASSERT_NE(slider, nullptr);
        int const value = slider->value();
        if (c.change == Preset) {
            // A preset of other stroke settings, chosen in the box.
            Nuvel::sPluginOption painted, shown;
            w->getOptions(painted);
            shown = painted;
            // Down in the box, as a user goes through the list.
            w->ui.comboPresets->setFocus();
            for (int i = 0; i < w->presetList().size() && shown.oilstr == painted.oilstr; ++i) {
                QTest::keyClick(w->ui.comboPresets, Qt::Key_Down);
                settle(50);
                w->getOptions(shown);
            }
            ASSERT_FALSE(shown.oilstr == painted.oilstr);
        } else {
            keepsPaintingNotch(slider, 1);
            EXPECT_NE(slider->value(), value);
            EXPECT_FALSE(w->isResultReady());
            if (c.change == NotchUpAndDown) {
                keepsPaintingNotch(slider, -1);
                EXPECT_EQ(slider->value(), value);
            }
        }
        ASSERT_TRUE(waitForPreview(*w));
        EXPECT_EQ(w->isResultReady(), c.current);
        EXPECT_TRUE(w->holdsPainting());
        // The brush layer stays; the After image too (a preset may bring
        // another canvas, laid over the same layer).
        EXPECT_TRUE(keepsPaintingLayer(*w) == layer);
        if (c.change != Preset) {
            EXPECT_TRUE(rgbaOf(w->document().resultPyramid()) == retouched);
        }

        std::vector<DialogAnswerer::Step> steps{
            DialogAnswerer::shot(keepsPaintingClosing(c.answer), QStringLiteral("keeps-painting-close.png"))};
        if (c.paintingQuestion)
            steps.push_back(DialogAnswerer::shot(DialogAnswerer::button(QDialogButtonBox::Cancel),
                                                 QStringLiteral("keeps-painting-question.png")));
        DialogAnswerer answerer(steps);
        bool const closed = w->close();
        EXPECT_TRUE(answerer.done()) << answerer.seen.join(QStringLiteral(" | ")).toStdString();
        ASSERT_EQ(answerer.seen.size(), int(steps.size())) << answerer.seen.join(QStringLiteral(" | ")).toStdString();
        if (c.paintingQuestion) {
            EXPECT_EQ(answerer.seen[1], kKeepsPaintingRetouched);
        }
        EXPECT_EQ(closed, c.closes);
        EXPECT_EQ(code, -128);
        // Nothing painted over the retouching.
        EXPECT_TRUE(keepsPaintingLayer(*w) == layer);
        EXPECT_FALSE(w->effectThread().isRunning());
        w->hide();
    }
}

// Apply with a painting of earlier settings: "Use it as it is" takes the
// painting with its brush work, and the panels then show (and the action
// records) the stroke settings it was painted with; "Paint again" paints
// the settings shown, after that one question only; Cancel does nothing.
// Outside a filter call the write itself fails, as it says.
TEST(PluginUIKeepsPainting, ApplyOfAPaintingOfEarlierSettingsOffersItAsItIs)
{
    struct Case
    {
        char const* what;
        bool brushed;
        QDialogButtonBox::StandardButton answer;
    };
    Case const cases[] = {
        {"retouched, use it as it is", true, QDialogButtonBox::Yes},
        {"retouched, paint again", true, QDialogButtonBox::No},
        {"retouched, Cancel", true, QDialogButtonBox::Cancel},
        {"not retouched, use it as it is", false, QDialogButtonBox::Yes},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        short code = 0;
        std::vector<std::uint8_t> retouched;
        auto w = keepsPaintingRetouched(&code, 200, 150, &retouched);
        ASSERT_TRUE(w);
        if (!c.brushed) {
            while (w->ui.btnUndo->isEnabled()) {
                w->ui.btnUndo->click();
                settle(30);
            }
            retouched = rgbaOf(w->document().resultPyramid());
        }
        Nuvel::sPluginOption painted;
        w->getOptions(painted);
        keepsPaintingNotch(keepsPaintingSlider(*w), 1);
        ASSERT_TRUE(waitForPreview(*w));
        Nuvel::sPluginOption changed;
        w->getOptions(changed);
        ASSERT_FALSE(changed.oilstr == painted.oilstr);
        ASSERT_FALSE(w->isResultReady());

        std::vector<DialogAnswerer::Step> steps{DialogAnswerer::shot(
            DialogAnswerer::button(c.answer), QStringLiteral("keeps-painting-apply-question.png"))};
        if (c.answer != QDialogButtonBox::Cancel)
            steps.push_back(DialogAnswerer::button(QDialogButtonBox::Ok));
        DialogAnswerer answerer(steps);
        w->ui.btnOK->click();
        ASSERT_TRUE(keepsPaintingUntil([&] { return answerer.done() && !w->effectThread().isRunning(); }))
            << answerer.seen.join(QStringLiteral(" | ")).toStdString();
        settle(50);
        ASSERT_EQ(answerer.seen.size(), int(steps.size())) << answerer.seen.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(answerer.seen[0].toStdString(),
                  (c.brushed ? kKeepsPaintingRetouched : kKeepsPaintingUnretouched).toStdString());
        if (steps.size() > 1) {
            EXPECT_EQ(answerer.seen[1], kKeepsPaintingNotWritten);
        }
        EXPECT_TRUE(w->isVisible());
        Nuvel::sPluginOption now;
        w->getOptions(now);
        std::vector<std::uint8_t> const shown = rgbaOf(w->document().resultPyramid());
        switch (c.answer) {
        case QDialogButtonBox::Yes:
            EXPECT_TRUE(shown == retouched);
            EXPECT_TRUE(now.oilstr == painted.oilstr);
            EXPECT_TRUE(w->isResultReady());
            EXPECT_EQ(w->ui.btnUndo->isEnabled(), c.brushed && w->ui.btnAfter->isChecked());
            break;
        case QDialogButtonBox::No:
            EXPECT_FALSE(shown == retouched);
            EXPECT_TRUE(now.oilstr == changed.oilstr);
            EXPECT_TRUE(w->isResultReady());
            EXPECT_FALSE(w->ui.btnUndo->isEnabled());
            break;
        default:
            EXPECT_TRUE(shown == retouched);
            EXPECT_TRUE(now.oilstr == changed.oilstr);
            EXPECT_FALSE(w->isResultReady());
            EXPECT_TRUE(w->holdsPainting());
            break;
        }
        w->hide();
    }
}

// Closing during a run of changed settings: Yes to the interruption keeps
// the retouched painting (the run took nothing), and the window goes on
// closing with its question about that painting.
TEST(PluginUIKeepsPainting, ClosingDuringARunOfChangedSettingsAsksAboutThePainting)
{
    short code = 0;
    std::vector<std::uint8_t> retouched;
    // Large enough for the run to be busy when the window is closed.
    auto w = keepsPaintingRetouched(&code, 1600, 1200, &retouched);
    ASSERT_TRUE(w);
    keepsPaintingNotch(keepsPaintingSlider(*w), 1);
    ASSERT_TRUE(waitForPreview(*w));
    ASSERT_FALSE(w->isResultReady());

    bool closedDuringRun = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (!w->effectThread().isRunning())
            return;
        closer.stop();
        closedDuringRun = true;
        w->close();
    });
    closer.start(20);
    DialogAnswerer answerer({DialogAnswerer::button(QDialogButtonBox::Yes),
                             DialogAnswerer::button(QDialogButtonBox::Yes),
                             DialogAnswerer::shot(keepsPaintingClosing("cancelButton"),
                                                  QStringLiteral("keeps-painting-close-after-run.png"))});
    w->ui.btnRun->click(); // returns when the run has ended
    closer.stop();
    ASSERT_TRUE(closedDuringRun);
    ASSERT_TRUE(keepsPaintingUntil([&] { return answerer.done(); }, 10000))
        << answerer.seen.join(QStringLiteral(" | ")).toStdString();
    settle(200);
    ASSERT_EQ(answerer.seen.size(), 3);
    EXPECT_TRUE(answerer.seen[0].endsWith(
        QCoreApplication::translate("Corvanta", "Change the result by brushes will be lost, continue?")));
    EXPECT_TRUE(answerer.seen[1].endsWith(QStringLiteral("Interrupt image processing?")));
    EXPECT_TRUE(answerer.seen[2].startsWith(QStringLiteral("QDialog")));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->holdsPainting());
    EXPECT_TRUE(rgbaOf(w->document().resultPyramid()) == retouched);
    w->hide();
}

// A new working size in the options reads the photo again, which would drop
// the painting and its brush work: the window asks first, and No keeps
// them (the size holds from the next start).
TEST(PluginUIKeepsPainting, ANewWorkingSizeAsksBeforeItDropsThePainting)
{
    // A 3-megapixel photo, worked on as a smaller copy.
    FakeDocument doc("big.jpg", 2048, 1536);
    short code = 0;
    std::vector<std::uint8_t> retouched;
    auto w = keepsPaintingRetouched(&code, 200, 150, &retouched, doc.record());
    ASSERT_TRUE(w);
    std::vector<std::uint8_t> const layer = keepsPaintingLayer(*w);
    DialogAnswerer answerer({[](QWidget* d) {
                                 auto* o = qobject_cast<OptionsUI*>(d);
                                 if (!o || !o->isVisible())
                                     return false;
                                 o->form()->workingSize->setIntValue(4);
                                 QTimer::singleShot(0, o, &OptionsUI::on_btnOk_clicked);
                                 return true;
                             },
                             DialogAnswerer::shot(DialogAnswerer::button(QDialogButtonBox::No),
                                                  QStringLiteral("keeps-painting-working-size.png"))});
    w->showOption();
    ASSERT_TRUE(keepsPaintingUntil([&] { return answerer.done(); }, 10000))
        << answerer.seen.join(QStringLiteral(" | ")).toStdString();
    settle(100);
    ASSERT_EQ(answerer.seen.size(), 2);
    EXPECT_EQ(answerer.seen[1].toStdString(),
              "WarningDlg: The photo is read again at the new working size, and the painting and its brush work are "
              "lost. Read it again now? (Else the new size holds from the next start.)");
    EXPECT_EQ(appSettings().value(QStringLiteral("MaxMegaPixels")).toInt(), 4);
    EXPECT_FALSE(w->hostLoader()->isRunning());
    EXPECT_TRUE(w->isEnabled());
    EXPECT_TRUE(w->holdsPainting());
    EXPECT_TRUE(keepsPaintingLayer(*w) == layer);
    EXPECT_TRUE(rgbaOf(w->document().resultPyramid()) == retouched);
    w->hide();
}

// The After button with a painting of earlier settings and brush work: No
// to the brush question shows that painting, with the canvas the panel
// holds now (changed meanwhile in the Before view), over the same brush
// layer.
TEST(PluginUIKeepsPainting, AfterWithNoToTheBrushQuestionShowsThePaintingWithTheCanvasOfThePanel)
{
    short code = 0;
    std::vector<std::uint8_t> retouched;
    auto w = keepsPaintingRetouched(&code, 200, 150, &retouched);
    ASSERT_TRUE(w);
    std::vector<std::uint8_t> const layer = keepsPaintingLayer(*w);
    keepsPaintingNotch(keepsPaintingSlider(*w), 1);
    ASSERT_TRUE(waitForPreview(*w));
    ASSERT_FALSE(w->isResultReady());
    ASSERT_TRUE(w->ui.btnBefore->isChecked());
    QCheckBox* canvas = w->ui.surfacePanel->form()->faceIsApply;
    canvas->click();
    ASSERT_TRUE(waitForPreview(*w));
    Nuvel::Surface::SurfaceOption panel;
    w->ui.surfacePanel->fromScreenTo(panel);
    ASSERT_FALSE(panel == w->ui.surfacePanel->postFilter.applied_option);

    DialogAnswerer answerer({DialogAnswerer::button(QDialogButtonBox::No)});
    w->ui.btnAfter->click();
    ASSERT_TRUE(keepsPaintingUntil([&] { return answerer.done() && !w->effectThread().isRunning(); }));
    settle(50);
    ASSERT_EQ(answerer.seen.size(), 1);
    EXPECT_TRUE(w->ui.btnAfter->isChecked());
    EXPECT_FALSE(w->isResultReady());
    EXPECT_TRUE(keepsPaintingLayer(*w) == layer);
    EXPECT_TRUE(panel == w->ui.surfacePanel->postFilter.applied_option);
    EXPECT_FALSE(rgbaOf(w->document().resultPyramid()) == retouched);
    w->hide();
}
