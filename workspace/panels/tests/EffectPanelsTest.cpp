// The option panels of the layer effects: loading parameters into the
// controls, live edits inside one transaction, one undo step on accept only
// when the effect changed, the per-panel variants, and a picture of each
// panel in the light skin against its golden.
#include "base/tests/Settle.h"
#include "workspace/panels/EffectPanels.h"
#include "workspace/panels/EffectPanelForms.h"

#include "workspace/WorkSpace.h"

#include "document/LayerCombiner.h"
#include "document/RasterLayer.h"
#include "style/StyleManager.h"

#include <QDir>
#include <QApplication>
#include <QContextMenuEvent>
#include <QTest>
#include <QTranslator>
#include <QImage>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The library's catalogues (registered from the global namespace, as rcc
// wants).
static void initEffectPanelCatalogues() { Q_INIT_RESOURCE(NuvelLib); }

namespace Nuvel {
namespace Document {
namespace {

using DataStorage::ChannelSet;
using DataStorage::ColorExchange;
using DataStorage::PixelPlane;
using Doc = shared_ptr<DocumentData>;

// Large enough for the filled patch (4, 4)-(20, 14) that docWithEffectPanels draws, and small
// enough to build a document again for every case.
const ISize kPanelDocSize(32, 24);

ChannelSet rgbaPanels() { return ChannelSet::standardChannels(DataStorage::csRGB, true); }

shared_ptr<LayerCombiner> combinerPanels(LayerCombiner::eMode mode, float opacity)
{
    auto* c = new LayerCombiner;
    c->SetMode(mode);
    // The opacity goes in as a coefficient from 0 to 1, while the panels show percent: 0.75f must
    // appear as 75 in slOpacity.
    c->SetOpacityCoeff(opacity);
    return shared_ptr<LayerCombiner>(c);
}

// A document of one raster layer carrying the effect.
Doc docWithEffectPanels(LayerEffect* effect)
{
    Doc doc(new DocumentData);
    doc->SetSize(kPanelDocSize);
    doc->SetChannelSet(rgbaPanels());
    doc->SetChannelType(-1);
    auto* layer = new RasterLayer;
    PlanePtr plane(new PixelPlane(rgbaPanels(), -1, kPanelDocSize, PixelPlane::ProfilePtr()));
    // The one value fills colour and alpha alike, so the patch is a partly transparent grey.
    // fillRect reads it through a pointer, hence the named variable.
    const uint8_t value = 200;
    for (DataStorage::Channel c : rgbaPanels())
        plane.data()->channelReadWrite(c)->fillRect(IRect(4, 4, 20, 14), &value);
    layer->SetPlane(plane);
    layer->SetBlendChannels(rgbaPanels());
    layer->SetName(QStringLiteral("Layer 1"));
    // Ownership of the effect passes to the layer here. Callers hand over a fresh object and must
    // not delete it; they may only go on reading it while the document holds it.
    layer->AddEffect(shared_ptr<LayerEffect>(effect), 0);
    // The setters above need the concrete RasterLayer pointer; from here the layer is shared and
    // the document takes it through its base type.
    shared_ptr<Layer> held(layer);
    doc->internalAddLayer(held, 0, 0, 0);
    return doc;
}

// Each kind with parameters away from the defaults and the values its
// controls must show.
struct KindCase {
    // Used in failure traces and also in the picture's file name, so a renamed kind needs a
    // renamed golden: "Emboss" reads panel-Emboss-light.png.
    const char* name;
    // Compared with the meta object's class name, which includes the namespaces. Emboss and Bevel
    // share one panel class.
    const char* panelClass;
    // A factory rather than an object, because open() gives the effect away to a document and
    // several tests run through the same table.
    std::function<LayerEffect*()> make;
    // Object name of the slider and the number it must show. The values must lie inside the
    // slider's range: the round trip writes the shown number back, so a clamped one would no
    // longer equal the original and would leave an undo step.
    std::vector<std::pair<const char*, int>> sliders;
};

std::vector<KindCase> kindCases()
{
    // The lambdas capture this by value, since they run after kindCases() has returned.
    const ColorExchange red(QColor(220, 30, 40));
    return {
        {"Emboss", "Nuvel::Document::EmbossUI",
         [=] {
             auto* e = new Emboss;
             auto& p = e->rwParams();
             // The eight slider values differ from one another, so two controls wired to each
             // other's parameter would show up.
             p.hlOpacity = 70; p.shOpacity = 60; p.size = 33; p.smooth = 7; p.angle = 120; p.altitude = 40;
             p.depth = 80; p.border = 30; p.hlColor = red;
             return e;
         },
         {{"slHighlightOpacity", 70}, {"slShadowOpacity", 60}, {"slSize", 33}, {"slSmooth", 7}, {"slAngle", 120},
          {"slAltitude", 40}, {"slDepth", 80}, {"slBorder", 30}}},
        {"Bevel", "Nuvel::Document::EmbossUI", [] { return new Bevel; }, {{"slSize", 20}}},
        {"ColorOverlay", "Nuvel::Document::ColorOverlayUI",
         [=] {
             auto* e = new ColorOverlay;
             // The coefficient 0.75f is expected as 75 in slOpacity below, and the Multiply mode
             // must be the current entry of cbBlendMode.
             e->rwParams().combiner = combinerPanels(LayerCombiner::Multiply, 0.75f);
             e->rwParams().color = red;
             return e;
         },
         {{"slOpacity", 75}}},
        {"DropShadow", "Nuvel::Document::DropShadowUI",
         [=] {
             auto* e = new DropShadow;
             auto& p = e->rwParams();
             p.distance = 25; p.angle = 200; p.spread = 12; p.size = 9; p.color = red;
             p.combiner = combinerPanels(LayerCombiner::Normal, 0.5f);
             return e;
         },
         {{"slOpacity", 50}, {"slDistance", 25}, {"slAngle", 200}, {"slSpread", 12}, {"slSize", 9}}},
        {"Satin", "Nuvel::Document::SatinUI",
         [] {
             // No combiner is set here, so slOpacity is expected at 100, which stands for the
             // missing combiner.
             auto* e = new Satin;
             auto& p = e->rwParams();
             p.distance = 14; p.angle = 100; p.size = 21; p.invert = true;
             return e;
         },
         {{"slOpacity", 100}, {"slDistance", 14}, {"slAngle", 100}, {"slSize", 21}}},
        {"OuterGlow", "Nuvel::Document::OuterGlowUI",
         [] {
             auto* e = new OuterGlow;
             // The range is set but not listed among the sliders: slRange exists in this panel but
             // is hidden, as HiddenControlsLeaveTheirParameters checks.
             e->rwParams().spread = 33; e->rwParams().size = 17; e->rwParams().range = 40;
             return e;
         },
         {{"slSpread", 33}, {"slSize", 17}}},
        {"InnerShadow", "Nuvel::Document::InnerShadowUI",
         [] {
             auto* e = new InnerShadow;
             auto& p = e->rwParams();
             p.distance = 6; p.angle = 300; p.choke = 20; p.size = 11;
             return e;
         },
         {{"slDistance", 6}, {"slAngle", 300}, {"slChoke", 20}, {"slSize", 11}}},
        {"InnerGlow", "Nuvel::Document::InnerGlowUI",
         [] {
             auto* e = new InnerGlow;
             e->rwParams().choke = 25; e->rwParams().size = 13; e->rwParams().range = 60;
             return e;
         },
         {{"slChoke", 25}, {"slSize", 13}}},
        {"ColorStroke", "Nuvel::Document::ColorStrokeUI",
         [] {
             auto* e = new ColorStroke;
             auto& p = e->rwParams();
             // The position belongs to a combo box and spare has no control, so neither can appear
             // in the slider list.
             p.size = 8; p.smooth = 4; p.border = 40; p.position = 2; p.spare = 77;
             return e;
         },
         {{"slSize", 8}, {"slSmooth", 4}, {"slBorder", 40}}},
        {"PerspectiveShadow", "Nuvel::Document::PerspectiveShadowUI",
         [] {
             auto* e = new PerspectiveShadow;
             auto& p = e->rwParams();
             // The altitude must stay within 1 to 89, the limits of slAltitude. The spread belongs
             // to a hidden slider and is therefore not listed.
             p.damp = 30; p.angle = 90; p.altitude = 60; p.smooth = 12; p.spread = 5;
             return e;
         },
         {{"slDamp", 30}, {"slAngle", 90}, {"slAltitude", 60}, {"slSmooth", 12}}},
    };
}

// Each test calls open() first, then start() to begin the transaction, edits through the child
// controls, and ends with accept(). Members are destroyed in reverse order, so the panel goes
// before the document and the workspace it works on.
struct PanelFixture : ::testing::Test {
    SmartPtr<WorkSpace> ws{new WorkSpace};
    // The state as it was loaded. Tests compare it with ws->Document() by pointer, so equality
    // means that the very same state is back, not merely an equal one.
    Doc opened;
    std::unique_ptr<QWidget> panel;

    // May be called repeatedly in one test; every call loads a new document and replaces the
    // panel. It returns void because the ASSERT macros need that, and it leaves the panel
    // unstarted.
    void open(LayerEffect* effect)
    {
        opened = docWithEffectPanels(effect);
        snapshots_t s;
        s.snapshots.push_back(SnapshotInfo{opened, QString()});
        ws->SetDocuments(s, QStringLiteral("Picture"), true);
        LayerEffect::DataPointers data;
        // A raw pointer into the loaded state, which the member opened keeps alive for as long as
        // the panel may use it.
        data.layer = layerOf(opened);
        data.effectIndex = 0;
        panel.reset(MakeLayerEffectPanel(data));
        ASSERT_TRUE(panel);
    }
    // Expects at least one root child. The returned pointer is only good while the document state
    // holding the layer lives.
    static const Layer* layerOf(const Doc& doc) { return doc->Root()->Children().front().get(); }
    // Looks the effect up anew on each call, because a live edit puts another document state into
    // the workspace. A pointer kept from before an edit would show the old parameters.
    const LayerEffect* effectNow() const { return layerOf(ws->Document())->Effects()[0].get(); }
    // E must be the class of the effect that was opened: the result of the dynamic_cast is used
    // without a test for null.
    template <class E>
    const typename E::EffectParams& paramsNow() const
    {
        return dynamic_cast<const E*>(effectNow())->Params();
    }
    // A committed change adds one entry and a rollback none, so the tests compare this count
    // before start() and after accept().
    size_t undoEntries() const { return ws->UndoTree().ActiveState().tree->entries.size(); }
    // Called by name through the meta object, so one helper serves every panel class behind a
    // QWidget pointer. Q_ARG compares the type as text, which is why WorkSpace is written with its
    // full namespace.
    void start() { QMetaObject::invokeMethod(panel.get(), "start", Q_ARG(Nuvel::Document::WorkSpace*, ws.get())); }
    void accept(bool ok) { QMetaObject::invokeMethod(panel.get(), "accept", Q_ARG(bool, ok)); }
    // Searches the whole widget tree by name and type, hidden controls included, and gives null
    // when there is no such slider.
    GUI::Param* slider(const char* name) const { return panel->findChild<GUI::Param*>(QLatin1String(name)); }
};

TEST_F(PanelFixture, EachKindLoadsItsParametersAndGivesThemBackUnchanged)
{
    for (const KindCase& c : kindCases()) {
        SCOPED_TRACE(c.name);
        open(c.make());
        EXPECT_STREQ(panel->metaObject()->className(), c.panelClass);
        for (const auto& s : c.sliders) {
            GUI::Param* p = slider(s.first);
            ASSERT_TRUE(p) << s.first;
            EXPECT_EQ(p->value(), s.second) << s.first;
        }
        // The combiner can be null; the list must then show Normal, as the conditional two lines
        // below expects.
        const shared_ptr<LayerCombiner> combiner = effectNow()->ResultCombiner();
        auto* mode = panel->findChild<QComboBox*>(QStringLiteral("cbBlendMode"));
        ASSERT_TRUE(mode);
        EXPECT_EQ(mode->currentData().toInt(), combiner ? int(combiner->Mode()) : int(LayerCombiner::Normal));
        const size_t before = undoEntries();
        start();
        ASSERT_TRUE(ws->IsInTransaction());
        EXPECT_EQ(ws->BusyMode(), BusyPanel);
        // Every slider one step away and back: the effect must end equal
        // to what it was, so the panel read every value right.
        for (GUI::Param* p : panel->findChildren<GUI::Param*>()) {
            const int v = p->value();
            // A slider at its maximum has to step down, because a step up would leave its value
            // unchanged and no edit would be written.
            const int step = v < p->maximum() ? 1 : -1;
            p->setValue(v + step);
            p->setValue(v);
        }
        // Even though all values are back where they were, the workspace now holds another state
        // object. It is accept() that compares the parameters and returns to the opened state.
        EXPECT_NE(ws->Document(), opened) << "the steps were written live";
        accept(true);
        EXPECT_FALSE(ws->IsInTransaction());
        EXPECT_EQ(ws->BusyMode(), BusyNone);
        EXPECT_EQ(undoEntries(), before) << "equal parameters make no undo step";
        EXPECT_EQ(ws->Document(), opened);
    }
}

TEST_F(PanelFixture, BlendModeListHasNeitherPassThroughNorDissolve)
{
    // Separators carry no item data.
    const std::vector<int> expected{2, 10, 11, 12, 20, 21, 22, 23, 30, 31, 32, 40, 41, 42, 43};
    for (const KindCase& c : kindCases()) {
        SCOPED_TRACE(c.name);
        open(c.make());
        auto* mode = panel->findChild<QComboBox*>(QStringLiteral("cbBlendMode"));
        ASSERT_TRUE(mode);
        // Collected in list order, so the comparison below also fixes the order of the modes. Of
        // the separators only the count is checked, not where they stand.
        std::vector<int> modes;
        int separators = 0;
        for (int i = 0; i < mode->count(); ++i) {
            const QVariant data = mode->itemData(i, Qt::UserRole);
            if (data.isValid())
                modes.push_back(data.toInt());
            else
                ++separators;
        }
        EXPECT_EQ(modes, expected);
        EXPECT_EQ(separators, 4);
    }
}

TEST_F(PanelFixture, EffectsMakeTheirPanelsThroughMakePropertyUI)
{
    InstallLayerEffectPanels();
    // Scarf is absent from kindCases(). It shares EmbossUI with Emboss and Bevel, which the class
    // name below confirms.
    Doc doc = docWithEffectPanels(new Scarf);
    LayerEffect::DataPointers data{layerOf(doc), 0};
    std::unique_ptr<QObject> made(layerOf(doc)->Effects()[0]->MakePropertyUI(&data));
    ASSERT_TRUE(made);
    EXPECT_STREQ(made->metaObject()->className(), "Nuvel::Document::EmbossUI");
    // The layer has one effect, at index 0, so index 3 must give a null panel instead of reading
    // past the list.
    LayerEffect::DataPointers outside{layerOf(doc), 3};
    EXPECT_EQ(MakeLayerEffectPanel(outside), nullptr);
}

TEST_F(PanelFixture, AnEditChangesTheDocumentAndCommitsOneStep)
{
    open(new DropShadow);
    const size_t before = undoEntries();
    start();
    slider("slDistance")->setValue(40);
    // paramsNow reads the workspace's document in the middle of the transaction, so this shows
    // that the edit does not wait for accept().
    EXPECT_EQ(paramsNow<DropShadow>().distance, 40) << "written into the workspace's document at once";
    slider("slSize")->setValue(15);
    slider("slAngle")->setValue(90);
    // The default distance is 10. Finding it still in the opened state shows that the edit went
    // into a copy, which Undo relies on below.
    EXPECT_EQ(dynamic_cast<const DropShadow*>(layerOf(opened)->Effects()[0].get())->Params().distance, 10)
        << "the opened state is untouched";
    accept(true);
    ASSERT_EQ(undoEntries(), before + 1) << "one step for all changes";
    EXPECT_EQ(ws->UndoTree().ActiveState().tree->entries.back().infoText, QStringLiteral("Layer Effect Options"));
    EXPECT_EQ(paramsNow<DropShadow>().size, 15);
    ASSERT_TRUE(ws->CanUndo());
    ws->Undo();
    EXPECT_EQ(ws->Document(), opened);
}

TEST_F(PanelFixture, CancelRestoresAndNoChangeMakesNoStep)
{
    // The fourth combination, accepting a change, is the subject of
    // AnEditChangesTheDocumentAndCommitsOneStep.
    struct Ending {
        const char* name;
        bool ok;
        bool change;
    };
    for (const Ending& e : {Ending{"cancel after a change", false, true}, Ending{"ok without change", true, false},
                            Ending{"cancel without change", false, false}}) {
        SCOPED_TRACE(e.name);
        open(new InnerShadow);
        const size_t before = undoEntries();
        start();
        if (e.change)
            slider("slChoke")->setValue(50);
        accept(e.ok);
        EXPECT_EQ(undoEntries(), before);
        EXPECT_EQ(ws->Document(), opened);
        // 0 is the choke of a new InnerShadow, so the 50 set in the first case is gone after the
        // cancel.
        EXPECT_EQ(paramsNow<InnerShadow>().choke, 0);
        EXPECT_FALSE(ws->IsInTransaction());
    }
}

TEST_F(PanelFixture, ChangesBeforeStartWriteNothing)
{
    open(new Emboss);
    // Without start() the panel has no workspace to write to, so the slider moves but the effect
    // keeps its default size of 20.
    slider("slSize")->setValue(30);
    EXPECT_FALSE(ws->IsInTransaction());
    EXPECT_EQ(ws->Document(), opened);
    EXPECT_EQ(paramsNow<Emboss>().size, 20);
}

TEST_F(PanelFixture, EmbossSizeThereAndBackRollsBack)
{
    open(new Emboss);
    const size_t before = undoEntries();
    start();
    slider("slSize")->setValue(30);
    EXPECT_EQ(paramsNow<Emboss>().size, 30);
    // 20 is the default size, so the effect ends equal to the opened one. What decides about an
    // undo step is the final comparison, not whether there were edits in between.
    slider("slSize")->setValue(20);
    accept(true);
    EXPECT_EQ(undoEntries(), before);
    EXPECT_EQ(ws->Document(), opened);
}

TEST_F(PanelFixture, OpacityAndModeGoThroughTheCombiner)
{
    open(new DropShadow);
    EXPECT_EQ(slider("slOpacity")->value(), 100) << "no combiner: full opacity";
    auto* mode = panel->findChild<QComboBox*>(QStringLiteral("cbBlendMode"));
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->currentData().toInt(), int(LayerCombiner::Normal)) << "no combiner: Normal";
    start();
    slider("slOpacity")->setValue(30);
    // The effect opened without a combiner; the first move of the opacity slider has to create
    // one.
    ASSERT_TRUE(paramsNow<DropShadow>().combiner);
    // The expected value is the same float division as percent over 100, so an exact comparison is
    // possible.
    EXPECT_EQ(paramsNow<DropShadow>().combiner->OpacityCoeff(), 30.0f / 100.0f);
    // Found by item data, because separators take up list positions and the visible texts depend
    // on the language. findData gives -1 when the mode is missing.
    const int other = mode->findData(int(LayerCombiner::Multiply));
    ASSERT_GE(other, 0);
    mode->setCurrentIndex(other);
    EXPECT_EQ(paramsNow<DropShadow>().combiner->Mode(), LayerCombiner::Multiply);
    accept(true);
    EXPECT_FALSE(ws->IsInTransaction());
    EXPECT_TRUE(ws->CanUndo());
}

TEST_F(PanelFixture, ColourControlWritesTheColourWithOpacity)
{
    open(new OuterGlow);
    start();
    auto* colour = panel->findChild<GUI::ColorWidget*>(QStringLiteral("glowColor"));
    ASSERT_TRUE(colour);
    const ColorExchange green(QColor(10, 200, 30));
    colour->setColor(green);
    EXPECT_TRUE(paramsNow<OuterGlow>().color.IsEqual(green, false));
    accept(true);
    EXPECT_TRUE(ws->CanUndo());
}

// The colour dialog of the swatches, answered with a fixed colour.
struct PickedColour {
    // Static, because the hook is a plain function that cannot reach an object. Two live instances
    // would share the answer and the counter, so use one at a time.
    static ColorExchange answer;
    static int calls;
    static ColorExchange run(const ColorExchange&, QWidget*, const QString&)
    {
        ++calls;
        return answer;
    }
    // This initializer runs before the constructor body, so it saves the previous hook before the
    // body replaces it.
    GUI::ColorWidget::ColorDialogFunc old = GUI::ColorWidget::myColorDialogFunc;
    explicit PickedColour(const ColorExchange& colour)
    {
        answer = colour;
        calls = 0;
        GUI::ColorWidget::myColorDialogFunc = &run;
    }
    // Puts the previous hook back at the end of the scope, also when a failed ASSERT leaves the
    // test early.
    ~PickedColour() { GUI::ColorWidget::myColorDialogFunc = old; }
};
ColorExchange PickedColour::answer;
int PickedColour::calls = 0;

// Every colour swatch of every panel: one left click opens the colour
// dialog and the picked colour reaches the effect; a right click neither
// empties the swatch nor touches the effect.
TEST_F(PanelFixture, SwatchesOpenTheDialogAtOneClickAndIgnoreRightClicks)
{
    // Must differ from the colour of every swatch in the table; otherwise the last check, that the
    // effect has changed, would fail.
    const ColorExchange picked(QColor(12, 140, 230));
    int swatches = 0;
    for (const KindCase& k : kindCases()) {
        SCOPED_TRACE(k.name);
        open(k.make());
        start();
        panel->show();
        for (GUI::ColorWidget* swatch : panel->findChildren<GUI::ColorWidget*>()) {
            SCOPED_TRACE(swatch->objectName().toStdString());
            ++swatches;
            // Gives the swatch a real area, so that the click at its centre and the menu position
            // (2, 2) fall inside it even if the layout left it tiny.
            swatch->resize(qMax(swatch->width(), 20), qMax(swatch->height(), 12));
            const ColorExchange before = swatch->color();
            // A shared pointer, because the click replaces the document state and this effect is
            // still compared afterwards.
            const shared_ptr<LayerEffect> effectBefore = layerOf(ws->Document())->Effects()[0];
            QTest::mouseClick(swatch, Qt::RightButton);
            // QTest's click delivers only press and release to the widget, so the context menu
            // event that a real right click brings along is sent by hand.
            QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(2, 2));
            QApplication::sendEvent(swatch, &menu);
            EXPECT_FALSE(swatch->isEmpty());
            EXPECT_TRUE(swatch->color().IsEqual(before, true));
            EXPECT_TRUE(effectNow()->IsEqualParameters(effectBefore.get()));

            // Made anew for each swatch, which sets the counter to 0: exactly one call per left
            // click is expected.
            PickedColour dialog(picked);
            QTest::mouseClick(swatch, Qt::LeftButton);
            // Lets the event loop run before the count is read, so a dialog that is opened after
            // the click rather than during it is counted too.
            CorvantaTest::settle(1);
            QCoreApplication::processEvents();
            EXPECT_EQ(PickedColour::calls, 1);
            EXPECT_TRUE(swatch->color().IsEqual(picked, false));
            EXPECT_FALSE(effectNow()->IsEqualParameters(effectBefore.get()));
        }
        // Rolls the picked colours back and closes the transaction before the next kind is loaded
        // into the same workspace.
        accept(false);
        panel.reset();
    }
    // Emboss and Bevel have two swatches each, the eight other kinds one.
    EXPECT_EQ(swatches, 12);
}

TEST_F(PanelFixture, EmbossTitleFollowsTheKindAndPositionRowIsHidden)
{
    struct TitleCase {
        std::function<LayerEffect*()> make;
        const char* title;
    };
    for (const TitleCase& c : {TitleCase{[] { return new Emboss; }, "BaseEmboss"},
                               TitleCase{[] { return new Bevel; }, "Bevel"}, TitleCase{[] { return new Scarf; }, "Scarf"}}) {
        SCOPED_TRACE(c.title);
        open(c.make());
        // The static_cast rests on all three kinds being built as EmbossUI.
        auto* ui = static_cast<EmbossUI*>(panel.get())->form();
        EXPECT_EQ(ui->groupBox->title(), QLatin1String(c.title));
        // isHidden is asked rather than the opposite of isVisible: the panel itself is never shown
        // here, so isVisible would be false for every control.
        EXPECT_TRUE(ui->cbPosition->isHidden());
        EXPECT_TRUE(ui->label_2->isHidden());
        EXPECT_EQ(panel->objectName(), QStringLiteral("EmbossUIClass"));
        EXPECT_EQ(panel->windowTitle(), QStringLiteral("EmbossUI"));
    }
}

TEST_F(PanelFixture, StrokePositionListShowsAndWritesItemData)
{
    auto* stroke = new ColorStroke;
    stroke->rwParams().position = 2;
    stroke->rwParams().spare = 55;
    open(stroke);
    auto* combo = panel->findChild<QComboBox*>(QStringLiteral("cbPosition"));
    ASSERT_TRUE(combo);
    // The text shown belongs to the item whose data is 2; the list is matched by item data, not by
    // index.
    EXPECT_EQ(combo->currentText(), QStringLiteral("Outer"));
    EXPECT_FALSE(combo->isHidden());
    start();
    combo->setCurrentIndex(0);
    EXPECT_EQ(paramsNow<ColorStroke>().position, 0);
    combo->clear(); // reports index -1: ignored
    EXPECT_EQ(paramsNow<ColorStroke>().position, 0);
    EXPECT_EQ(paramsNow<ColorStroke>().spare, 55) << "no control, kept";
    accept(true);
    EXPECT_TRUE(ws->CanUndo());
}

TEST_F(PanelFixture, SatinInvertAndAngleRange)
{
    auto* satin = new Satin;
    satin->rwParams().invert = true;
    satin->rwParams().angle = 270;
    open(satin);
    EXPECT_EQ(slider("slAngle")->value(), 180) << "shown clamped";
    auto* invert = panel->findChild<QCheckBox*>(QStringLiteral("checkBoxInvert"));
    ASSERT_TRUE(invert);
    EXPECT_TRUE(invert->isChecked());
    const size_t before = undoEntries();
    start();
    // The slider shows 180 while the effect still holds 270. Had loading or start() written the
    // shown value, the effect would have been altered by merely opening its panel.
    EXPECT_EQ(paramsNow<Satin>().angle, 270) << "nothing written until the user moves the slider";
    invert->setChecked(false);
    EXPECT_FALSE(paramsNow<Satin>().invert);
    invert->setChecked(true);
    EXPECT_TRUE(paramsNow<Satin>().invert);
    accept(true);
    // Invert is back to true and the angle was never rewritten, so nothing differs. If the check
    // box had also written the clamped 180, there would be an undo step here.
    EXPECT_EQ(undoEntries(), before);
}

TEST_F(PanelFixture, HiddenControlsLeaveTheirParameters)
{
    struct HiddenCase {
        std::function<LayerEffect*()> make;
        const char* slider;
    };
    for (const HiddenCase& c : {HiddenCase{[] { return new OuterGlow; }, "slRange"},
                                HiddenCase{[] { return new InnerGlow; }, "slRange"},
                                HiddenCase{[] { return new PerspectiveShadow; }, "slSpread"}}) {
        SCOPED_TRACE(c.slider);
        // Nothing is started or accepted; the loop only asks whether the control exists and is
        // hidden.
        open(c.make());
        ASSERT_TRUE(slider(c.slider));
        EXPECT_TRUE(slider(c.slider)->isHidden());
    }
    auto* shadow = new PerspectiveShadow;
    open(shadow);
    // The range leaves out both 0 and 90 degrees.
    EXPECT_EQ(slider("slAltitude")->minimum(), 1);
    EXPECT_EQ(slider("slAltitude")->maximum(), 89);
}

TEST_F(PanelFixture, OverlayOpacityWaitsForTheSliderToRest)
{
    open(new ColorOverlay);
    start();
    GUI::Param* opacity = slider("slOpacity");
    ASSERT_TRUE(opacity->usedDefferedValueChanged());
    // A value typed into the spin box is applied at once.
    auto* spin = opacity->findChild<QSpinBox*>();
    ASSERT_TRUE(spin);
    // The spin box inside the slider control bypasses the delay that usedDefferedValueChanged
    // reports, so the test needs no waiting before it reads the combiner.
    spin->setValue(40);
    ASSERT_TRUE(paramsNow<ColorOverlay>().combiner);
    EXPECT_EQ(paramsNow<ColorOverlay>().combiner->OpacityCoeff(), 0.4f);
    accept(false);
    EXPECT_EQ(ws->Document(), opened);
}

TEST_F(PanelFixture, FormTextsComeFromTheCatalogues)
{
    // Has to precede the load, as the path starting with ":/" is only found once the resource is
    // registered.
    initEffectPanelCatalogues();
    QTranslator german;
    ASSERT_TRUE(german.load(QStringLiteral(":/translate/Translations/nuvellib_de.qm")));
    // Installed before open(), so that the form picks up its German texts while it is being built.
    QCoreApplication::installTranslator(&german);
    open(new DropShadow);
    auto* box = panel->findChild<QGroupBox*>(QStringLiteral("groupBox_DropShadow"));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->title(), QStringLiteral("Schlagschatten"));
    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("label"))->text(), QStringLiteral("Füllmethode"));
    open(new Emboss);
    EXPECT_EQ(static_cast<EmbossUI*>(panel.get())->form()->groupBox->title(), QStringLiteral("Relief"));
    // Other tests compare untranslated texts such as "Layer Effect Options", so the translator
    // must not stay installed.
    QCoreApplication::removeTranslator(&german);
}

// The pictures: each panel in the light skin against its golden
// "panel-<kind>-light.png"; a difference writes "actual-panel-...png".
TEST_F(PanelFixture, PanelsMatchTheirPictures)
{
    using Nuvel::Style::StyleManager;
    StyleManager::applyStyle(StyleManager::createStyle(QStringLiteral("NuvelStyle")));
    const QString dataDir = QStringLiteral(CORVANTA_TEST_DATA);
    for (const KindCase& c : kindCases()) {
        SCOPED_TRACE(c.name);
        open(c.make());
        panel->setAttribute(Qt::WA_DontShowOnScreen);
        // Lets the style finish its work on the widget before the size hint is asked for; the hint
        // could otherwise come from unstyled metrics.
        panel->ensurePolished();
        panel->resize(panel->sizeHint().expandedTo(panel->minimumSize()));
        // Both images are brought to the same format, since QImage compares images of different
        // formats as unequal.
        const QImage actual = panel->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const QString name = QStringLiteral("panel-%1-light.png").arg(QLatin1String(c.name));
        const QImage golden = QImage(dataDir + QLatin1Char('/') + name).convertToFormat(QImage::Format_ARGB32);
        // A golden that is absent loads as a null image and therefore counts as a difference as
        // well; the rendering is then saved to the current directory.
        if (golden != actual) {
            const QString out = QDir::current().filePath(QStringLiteral("actual-") + name);
            actual.save(out);
            ADD_FAILURE() << "the panel differs from " << name.toStdString() << "; the rendering is in "
                          << out.toStdString();
        }
    }
}

// An effect's opacity opens in whole percent, rounded to the nearest: 0.57
// as a float (a hair below) opens at 57, never one below.
TEST_F(PanelFixture, OpacityOpensAtTheNearestWholePercent)
{
    for (int percent = 0; percent <= 100; ++percent) {
        SCOPED_TRACE(percent);
        auto* e = new DropShadow;
        // Covers every whole percent, since only some of them fall just below their number as a
        // float. At 57 a truncating conversion would show 56.
        e->rwParams().combiner = combinerPanels(LayerCombiner::Normal, float(percent) / 100.0f);
        open(e);
        EXPECT_EQ(slider("slOpacity")->value(), percent);
    }
}

} // namespace
} // namespace Document
} // namespace Nuvel
