// The preset box follows the values the panels hold: a value set back to
// the preset's chooses that preset again (nothing to save or reset), and
// the painting used as it is at Apply leaves the box, and the settings the
// next window opens on, at the values written and recorded.
#include "EditorTestSupport.h"

#include "app/SurfacePanelUIForm.h"

#include "gui/NuvelParam.h"
#include "gui/WarningDlg.h"
#include "imagewindow/tests/ViewToolEvents.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QSlider>

using namespace editortest;

namespace {

// The stroke-length slider of the oil panel.
QSlider* presetStateSlider(PluginUI& w)
{
    QList<NuvelParam*> const rows = w.ui.oilstrPanel->findChildren<NuvelParam*>();
    return rows.size() > 2 ? rows[2]->sliderBox() : nullptr;
}

// One step a user takes: a wheel notch over the slider (up 'u', down 'd'),
// or a click on the canvas check box ('c').
void presetStateStep(PluginUI& w, char step)
{
    if (step == 'c') {
        w.ui.surfacePanel->form()->faceIsApply->click();
    } else {
        QSlider* slider = presetStateSlider(w);
        ASSERT_TRUE(slider);
        Nuvel::sPluginOption before;
        w.getOptions(before);
        Nuvel::DataView::testing::wheelAt(slider, slider->rect().center(), step == 'u' ? 120 : -120);
        // The panel takes the value at once; the slider reports it once the
        // wheel has rested half a second (waited for with room to spare).
        QElapsedTimer t;
        t.start();
        Nuvel::sPluginOption now = before;
        while (now.oilstr == before.oilstr && t.elapsed() < 20000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            w.getOptions(now);
        }
        ASSERT_FALSE(now.oilstr == before.oilstr) << "the notch changed no value";
        settle(1200);
    }
    ASSERT_TRUE(waitForPreview(w));
}

// Chooses entry `index` as a user does in the list.
void presetStateChoose(PluginUI& w, int index)
{
    w.ui.comboPresets->setCurrentIndex(index);
    emit w.ui.comboPresets->activated(index);
    ASSERT_TRUE(waitForPreview(w));
}

struct Box
{
    bool editable;
    bool save;
    bool reset;
    bool changed;
};

void expectBox(PluginUI const& w, Box const& b)
{
    EXPECT_EQ(w.ui.comboPresets->isEditable(), b.editable);
    EXPECT_EQ(w.ui.savePreset->isEnabled(), b.save);
    EXPECT_EQ(w.ui.resetParam->isEnabled(), b.reset);
    EXPECT_EQ(w.isPresetChanged(), b.changed);
}

Box const kChosen{false, false, false, false};
Box const kChanged{true, true, true, true};

} // namespace

// Values changed through the real slider and check box: set back to the
// preset's (in any order, after any number of steps) the preset is chosen
// again, shown by its name without "(1)"; one value still different keeps
// it changed. The next window opens as the box was left.
TEST(PluginUIPresetState, AValueSetBackToThePresetsChoosesThePresetAgain)
{
    struct Case
    {
        char const* what;
        int preset;        // the entry chosen first (-1: a user preset saved first)
        char const* steps; // the user's steps (see presetStateStep)
        bool back;         // the values are the preset's again
    };
    Case const cases[] = {
        {"a shipped preset, one notch", 3, "u", false},
        {"a shipped preset, a notch and back", 3, "ud", true},
        {"a shipped preset, two notches and one back", 3, "uud", false},
        {"a shipped preset, two notches and two back", 3, "uudd", true},
        {"a shipped preset, the canvas off and on", 3, "cc", true},
        {"a shipped preset, canvas and a notch, the notch back", 3, "ucd", false},
        {"a shipped preset, canvas and a notch, both back", 3, "ucdc", true},
        {"the default entry, a notch and back", 0, "du", true},
        {"a preset of one's own, a notch and back", -1, "ud", true},
        {"a preset of one's own, one notch", -1, "u", false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        short code = 0;
        auto w = freshWindow(&code);
        ASSERT_TRUE(showWithPicture(*w, 200, 150));
        int index = c.preset;
        if (index < 0) {
            // A preset of one's own: the shipped one changed and saved.
            presetStateChoose(*w, 3);
            presetStateStep(*w, 'd');
            ASSERT_NE(savePresetAs(*w, QStringLiteral("Mine")), QStringLiteral("(no question)"));
            index = PluginUI::builtInPresetCount;
            ASSERT_EQ(w->presetList().value(index).name(), QStringLiteral("Mine"));
        } else {
            presetStateChoose(*w, index);
        }
        QString const name = w->presetList().value(index).name();
        ASSERT_EQ(w->ui.comboPresets->currentText(), name);
        expectBox(*w, kChosen);
        for (char const* s = c.steps; *s; ++s)
            presetStateStep(*w, *s);
        if (c.back) {
            expectBox(*w, kChosen);
            EXPECT_EQ(w->ui.comboPresets->currentIndex(), index);
            EXPECT_EQ(w->chosenPreset(), index);
            EXPECT_EQ(w->ui.comboPresets->currentText(), name);
        } else {
            expectBox(*w, kChanged);
            if (index < PluginUI::builtInPresetCount) {
                EXPECT_EQ(w->ui.comboPresets->currentText(), name + QStringLiteral(" (1)"));
            }
        }
        // A shipped preset can never be deleted; one's own, chosen or changed.
        EXPECT_EQ(w->ui.deletePreset->isEnabled(), index >= PluginUI::builtInPresetCount);
        Nuvel::sPluginOption shown;
        w->getOptions(shown);
        w.reset();
        QSettings& s = appSettings();
        EXPECT_EQ(s.value(QStringLiteral("Oilstr/UserChangedPreset")).toBool(), !c.back);
        if (c.back) {
            EXPECT_EQ(s.value(QStringLiteral("Oilstr/UserCurrentPreset")).toInt(), index);
        }
        // The next window: the same values, the box as it was left.
        auto next = freshWindow(&code, {}, false);
        Nuvel::sPluginOption opened;
        next->getOptions(opened);
        EXPECT_TRUE(opened.oilstr == shown.oilstr);
        EXPECT_TRUE(opened.surface == shown.surface);
        EXPECT_EQ(next->isPresetChanged(), !c.back);
        if (c.back) {
            EXPECT_EQ(next->ui.comboPresets->currentText(), name);
        }
    }
}

// Apply of a painting of earlier settings, "Use it as it is": the panels
// show the stroke settings it was painted with, and the box says what they
// are: the preset painted when its values are all back (its strokes, and
// the canvas and signature it shares), else changed from the preset chosen
// after the run. The next window opens on exactly those values, which are
// what the action records. (Outside a filter call the write itself fails,
// as it says; the window keeps its settings all the same.)
TEST(PluginUIPresetState, UseItAsItIsLeavesTheBoxAndTheNextWindowAtTheValuesApplied)
{
    struct Case
    {
        char const* what;
        char const* afterRun; // "notch": one notch up; "preset": another shipped preset chosen
        bool back;
    };
    Case const cases[] = {
        {"a notch after the run", "notch", true},
        {"another preset after the run", "preset", false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        short code = 0;
        auto w = freshWindow(&code);
        ASSERT_TRUE(showWithPicture(*w, 200, 150));
        int const painted = 3;
        presetStateChoose(*w, painted);
        w->runFilter(false);
        ASSERT_TRUE(w->isResultReady());
        Nuvel::sPluginOption paintedWith;
        w->getOptions(paintedWith);
        int other = painted;
        if (std::string(c.afterRun) == "notch") {
            presetStateStep(*w, 'u');
        } else {
            // A shipped preset of other strokes.
            for (int i = painted + 1; i < PluginUI::builtInPresetCount - 1 && other == painted; ++i) {
                Nuvel::sPluginOption o;
                w->FilterParamsFromPreset(w->presetList()[i], o.oilstr, o.surface, o.artsign, false);
                if (!(o.oilstr == paintedWith.oilstr))
                    other = i;
            }
            ASSERT_NE(other, painted);
            presetStateChoose(*w, other);
            expectBox(*w, kChosen);
        }
        ASSERT_FALSE(w->isResultReady());
        Nuvel::sPluginOption beforeApply;
        w->getOptions(beforeApply);

        DialogAnswerer answerer({DialogAnswerer::button(QDialogButtonBox::Yes),
                                 DialogAnswerer::button(QDialogButtonBox::Ok)});
        w->ui.btnOK->click();
        QElapsedTimer t;
        t.start();
        while (!answerer.done() && t.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        settle(50);
        ASSERT_EQ(answerer.seen.size(), 2) << answerer.seen.join(QStringLiteral(" | ")).toStdString();

        // What Apply used (and a written painting's action records): the
        // painted strokes with the canvas and signature shown.
        Nuvel::sPluginOption applied;
        w->getOptions(applied);
        EXPECT_TRUE(applied.oilstr == paintedWith.oilstr);
        EXPECT_TRUE(applied.surface == beforeApply.surface);
        EXPECT_TRUE(applied.artsign == beforeApply.artsign);
        if (c.back) {
            expectBox(*w, kChosen);
            EXPECT_EQ(w->ui.comboPresets->currentText(), w->presetList()[painted].name());
            EXPECT_EQ(w->chosenPreset(), painted);
        } else {
            expectBox(*w, kChanged);
            EXPECT_EQ(w->ui.comboPresets->currentText(), w->presetList()[other].name() + QStringLiteral(" (1)"));
        }
        w->hide();
        w.reset();

        auto next = freshWindow(&code, {}, false);
        Nuvel::sPluginOption opened;
        next->getOptions(opened);
        EXPECT_TRUE(opened.oilstr == applied.oilstr);
        EXPECT_TRUE(opened.surface == applied.surface);
        EXPECT_TRUE(opened.artsign == applied.artsign);
        EXPECT_EQ(next->isPresetChanged(), !c.back);
    }
}
