// The blend property panel: loading the layer's blending, the channel boxes
// of the document, live edits with one undo step "Blend Property", roll
// back when nothing differs, and its picture in the light skin.
#include "workspace/panels/CombinerUI.h"
#include "workspace/panels/CombinerUIForm.h"
#include "workspace/panels/EffectPanels.h"

#include "workspace/WorkSpace.h"

#include "document/RasterLayer.h"
#include "style/StyleManager.h"

#include <QDir>
#include <QImage>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <memory>

namespace Nuvel {
namespace Document {
namespace {

using CombinerDoc = shared_ptr<DocumentData>;

// Runs a CombinerUI on a one-layer document in a real WorkSpace and checks how blend mode,
// opacity, channel boxes and range sliders travel between the layer and the controls. The
// fixture's open() builds the document with or without blending, loads it and makes the panel,
// which reads the layer at construction. start() begins the transaction, edits then appear in
// ws->Document(), and accept() commits or rolls back. The opened pointer keeps the state before
// the edits for comparison.
DataStorage::ChannelSet rgbaCombinerUI() { return DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, true); }

// Without blending the layer has neither combiner nor filter, so the panel has to fall back on
// defaults and create a combiner on the first edit.
CombinerDoc docForCombinerUI(bool withBlending)
{
    CombinerDoc doc(new DocumentData);
    doc->SetSize(ISize(16, 16));
    doc->SetChannelSet(rgbaCombinerUI());
    doc->SetChannelType(-1);
    auto* layer = new RasterLayer;
    PlanePtr plane(new DataStorage::PixelPlane(rgbaCombinerUI(), -1, ISize(16, 16), DataStorage::PixelPlane::ProfilePtr()));
    layer->SetPlane(plane);
    layer->SetBlendChannels(rgbaCombinerUI());
    if (withBlending) {
        auto* combiner = new LayerCombiner;
        combiner->SetMode(LayerCombiner::Multiply);
        combiner->SetOpacityCoeff(0.75f);
        layer->SetCombiner(shared_ptr<LayerCombiner>(combiner));
        auto* filter = new LayerCombinerFilter;
        // The four limits differ and ascend, so a mix-up between them shows in the labels. The
        // range of the underlying layer is left at its defaults.
        filter->thisLayer.minLow = 10;
        filter->thisLayer.minHigh = 20;
        filter->thisLayer.maxLow = 200;
        filter->thisLayer.maxHigh = 230;
        layer->SetCombinerFilter(FilterPtr(filter));
    }
    // Takes ownership of the raw layer pointer before the document shares it.
    shared_ptr<Layer> held(layer);
    doc->internalAddLayer(held, 0, 0, 0);
    return doc;
}

// Declared last, the panel is destroyed before the document and the workspace it refers to.
struct CombinerUIFixture : ::testing::Test {
    SmartPtr<WorkSpace> ws{new WorkSpace};
    CombinerDoc opened;
    std::unique_ptr<CombinerUI> panel;

    void open(bool withBlending)
    {
        opened = docForCombinerUI(withBlending);
        snapshots_t s;
        s.snapshots.push_back(SnapshotInfo{opened, QString()});
        ws->SetDocuments(s, QStringLiteral("Picture"), true);
        panel.reset(new CombinerUI(layerNow(opened)));
    }
    // Borrows the document's only layer. Pass ws->Document() for the edited state and opened for
    // the state before it; a pointer taken earlier does not follow later edits.
    static const Layer* layerNow(const CombinerDoc& doc) { return doc->Root()->Children().front().get(); }
    size_t entries() const { return ws->UndoTree().ActiveState().tree->entries.size(); }
    // Goes through the spin box inside the slider, so the panel sees a change of value as if
    // typed. The panel has to react to that alone, as nothing here ends the editing.
    void typeOpacity(int v) { panel->form()->slOpacity->findChild<QSpinBox*>()->setValue(v); }
};

TEST_F(CombinerUIFixture, LoadsModeOpacityAndRanges)
{
    open(true);
    Ui_CombinerUIClass* ui = panel->form();
    // The item's data carries the mode, so the test does not depend on the order of the list.
    EXPECT_EQ(ui->cbBlendMode->currentData().toInt(), int(LayerCombiner::Multiply));
    EXPECT_EQ(ui->slOpacity->value(), 75);
    // A split end shows both of its limits, low before high, while the untouched range below shows
    // a single number at each end.
    EXPECT_EQ(ui->vThisLayerMin->text(), QStringLiteral("10 / 20"));
    EXPECT_EQ(ui->vThisLayerMax->text(), QStringLiteral("200 / 230"));
    EXPECT_EQ(ui->vUnderLayerMin->text(), QStringLiteral("0"));
    EXPECT_EQ(ui->vUnderLayerMax->text(), QStringLiteral("255"));
    EXPECT_EQ(ws->Document(), opened) << "construction writes nothing";

    open(false);
    EXPECT_EQ(panel->form()->cbBlendMode->currentData().toInt(), int(LayerCombiner::Normal));
    EXPECT_EQ(panel->form()->slOpacity->value(), 100);
    EXPECT_EQ(panel->form()->vThisLayerMin->text(), QStringLiteral("0"));
    EXPECT_EQ(panel->form()->vThisLayerMax->text(), QStringLiteral("255"));
}

TEST_F(CombinerUIFixture, StartShowsTheDocumentsColourChannels)
{
    open(true);
    // The panel gets the workspace only here, and with it the document whose channels name the
    // boxes.
    panel->start(ws.get());
    Ui_CombinerUIClass* ui = panel->form();
    EXPECT_EQ(ui->checkBoxCh1->text(), QStringLiteral("R"));
    EXPECT_EQ(ui->checkBoxCh2->text(), QStringLiteral("G"));
    EXPECT_EQ(ui->checkBoxCh3->text(), QStringLiteral("B"));
    EXPECT_TRUE(ui->checkBoxCh1->isChecked());
    // Asks isHidden() and not isVisible(), because the panel itself is never shown and isVisible()
    // would be false for every box.
    EXPECT_TRUE(ui->checkBoxCh4->isHidden()) << "RGB has three colour channels";
    EXPECT_EQ(ws->BusyMode(), BusyPanel);
    panel->accept(true);
    EXPECT_FALSE(ws->IsInTransaction());
}

// Each of the four thumbs of either range lands in its own field, the
// others set otherwise.
TEST_F(CombinerUIFixture, EachRangeThumbSetsItsOwnField)
{
    for (const bool thisLayer : {true, false}) {
        SCOPED_TRACE(thisLayer ? "this layer" : "under layer");
        open(true);
        panel->start(ws.get());
        GUI::RangeGradientSlider* slider = thisLayer ? panel->form()->slThisLayer : panel->form()->slUnderLayer;
        // 0.1, 0.3, 0.6 and 0.9 (as floats) of 255: 25.50..., 76.50..., 153.0... and 229.49...
        slider->setPointList({0.1f, 0.3f, 0.6f, 0.9f});
        // Emitted by hand after the points are set, as the signal on which the panel takes them
        // over. The result is read right away, so the write has to happen within the emission.
        emit slider->defferedValueChanged();
        const auto* filter =
            dynamic_cast<const LayerCombinerFilter*>(layerNow(ws->Document())->CombinerFilter().get());
        ASSERT_NE(filter, nullptr);
        const LayerCombinerFilter::sParam& r = thisLayer ? filter->thisLayer : filter->underLayer;
        // The products are rounded to the nearest whole number. The last one is sensitive to
        // precision: in float arithmetic 0.9f * 255 becomes exactly 229.5, which would round up to
        // 230, while the exact product lies just below and gives 229.
        EXPECT_EQ(int(r.minLow), 26);
        EXPECT_EQ(int(r.minHigh), 77);
        EXPECT_EQ(int(r.maxLow), 153);
        EXPECT_EQ(int(r.maxHigh), 229);
        panel->accept(false);
    }
}

TEST_F(CombinerUIFixture, EditsCommitOneStepOrRollBack)
{
    struct Case {
        const char* name;
        bool ok;
        bool committed;
    };
    for (const Case& c : {Case{"ok", true, true}, Case{"cancel", false, false}}) {
        SCOPED_TRACE(c.name);
        open(true);
        const size_t before = entries();
        panel->start(ws.get());
        // Two edits of different kinds follow, the opacity and a channel, and together they must
        // make no more than one step.
        typeOpacity(40);
        EXPECT_EQ(layerNow(ws->Document())->Combiner()->OpacityCoeff(), 0.4f);
        // The second box stands for green in an RGB document, so unchecking it takes chGreen out
        // of the layer's blend channels.
        panel->form()->checkBoxCh2->setChecked(false);
        EXPECT_FALSE(layerNow(ws->Document())->BlendChannels().has(int(DataStorage::chGreen)));
        EXPECT_TRUE(layerNow(opened)->BlendChannels().has(int(DataStorage::chGreen))) << "the opened state keeps its own";
        panel->accept(c.ok);
        EXPECT_EQ(entries(), before + (c.committed ? 1 : 0));
        if (c.committed)
            EXPECT_EQ(ws->UndoTree().ActiveState().tree->entries.back().infoText, QStringLiteral("Blend Property"));
        else
            EXPECT_EQ(ws->Document(), opened);
    }
}

TEST_F(CombinerUIFixture, ModeThereAndBackMakesNoStepAndChangesBeforeStartAreIgnored)
{
    open(true);
    QComboBox* mode = panel->form()->cbBlendMode;
    mode->setCurrentIndex(mode->findData(int(LayerCombiner::Screen)));
    EXPECT_EQ(ws->Document(), opened) << "no transaction yet";
    // Puts the control back to the layer's own mode, so that the panel starts in agreement with
    // the layer.
    mode->setCurrentIndex(mode->findData(int(LayerCombiner::Multiply)));
    const size_t before = entries();
    panel->start(ws.get());
    mode->setCurrentIndex(mode->findData(int(LayerCombiner::Screen)));
    EXPECT_EQ(int(layerNow(ws->Document())->Combiner()->Mode()), int(LayerCombiner::Screen));
    mode->setCurrentIndex(mode->findData(int(LayerCombiner::Multiply)));
    // Accepted with ok, yet the final mode equals the one at opening, so the transaction is rolled
    // back and the same document object returns.
    panel->accept(true);
    EXPECT_EQ(entries(), before);
    EXPECT_EQ(ws->Document(), opened);
}

TEST_F(CombinerUIFixture, LayerWithoutCombinerGetsOneAndTheCombinerMakesThePanel)
{
    open(false);
    panel->start(ws.get());
    typeOpacity(50);
    // Fatal on failure, because the next line dereferences the combiner.
    ASSERT_TRUE(layerNow(ws->Document())->Combiner());
    EXPECT_EQ(layerNow(ws->Document())->Combiner()->OpacityCoeff(), 0.5f);
    panel->accept(true);
    EXPECT_TRUE(ws->CanUndo());

    InstallLayerEffectPanels();
    LayerCombiner combiner;
    // The panel is asked from a combiner that belongs to no layer, and the layer is passed along
    // as the thing to edit. The edits above went into the workspace's document, so the opened
    // layer still has no combiner of its own.
    std::unique_ptr<QObject> made(combiner.MakePropertyUI(layerNow(opened)));
    ASSERT_TRUE(made);
    EXPECT_STREQ(made->metaObject()->className(), "Nuvel::Document::CombinerUI");
}

TEST_F(CombinerUIFixture, PanelMatchesItsPicture)
{
    using Nuvel::Style::StyleManager;
    StyleManager::applyStyle(StyleManager::createStyle(QStringLiteral("NuvelStyle")));
    open(true);
    panel->start(ws.get());
    panel->setAttribute(Qt::WA_DontShowOnScreen);
    // Polishing comes before the size is asked for, since the style has a say in the size hint.
    panel->ensurePolished();
    panel->resize(panel->sizeHint().expandedTo(panel->minimumSize()));
    const QImage actual = panel->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    panel->accept(false);
    const QString name = QStringLiteral("panel-Combiner-light.png");
    const QImage golden =
        QImage(QStringLiteral(CORVANTA_TEST_DATA) + QLatin1Char('/') + name).convertToFormat(QImage::Format_ARGB32);
    // A picture that can't be loaded is a null image and counts as different, so the rendering is
    // then saved to the working directory too.
    if (golden != actual) {
        const QString out = QDir::current().filePath(QStringLiteral("actual-") + name);
        actual.save(out);
        ADD_FAILURE() << "the panel differs from " << name.toStdString() << "; the rendering is in "
                      << out.toStdString();
    }
}

// The opacity slider shows the layer's opacity in whole percent, rounded to
// the nearest: a layer saved at 57 % (0.57 as a float, a hair below) opens
// at 57, never one below.
TEST_F(CombinerUIFixture, OpacityOpensAtTheNearestWholePercent)
{
    open(true);
    // The cast is well defined because the fixture created the layer as a non-const object. The
    // write bypasses the workspace and makes no undo step.
    Layer* layer = const_cast<Layer*>(layerNow(opened));
    // Tries all 101 values, since which of them fall just below their decimal value depends on
    // float rounding.
    for (int percent = 0; percent <= 100; ++percent) {
        SCOPED_TRACE(percent);
        auto* combiner = new LayerCombiner;
        combiner->SetOpacityCoeff(float(percent) / 100.0f);
        layer->SetCombiner(shared_ptr<LayerCombiner>(combiner));
        // Loading happens in the constructor, so no start() is needed. The panel is gone at the
        // end of each round, before the next one replaces the layer's combiner.
        CombinerUI shown(layer);
        EXPECT_EQ(shown.form()->slOpacity->value(), percent);
    }
}

} // namespace
} // namespace Document
} // namespace Nuvel
