// The artistic layer property panel: what it shows, the controls' ranges,
// live edits that recompose the layer with one undo step "Artistic Layer
// Property", roll back when nothing differs, signals it ignores, and its
// picture in the light skin.
#include "workspace/panels/ArtisticLayerUI.h"
#include "workspace/panels/ArtisticLayerUIForm.h"
#include "workspace/panels/EffectPanels.h"

#include "workspace/WorkSpace.h"

#include "document/ArtisticLayer.h"
#include "style/StyleManager.h"

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QSpinBox>

#include <functional>

#include <gtest/gtest.h>

#include <memory>

namespace Nuvel {
namespace Document {
namespace {

using ArtisticDoc = shared_ptr<DocumentData>;

// Drives an ArtisticLayerUI against a real WorkSpace and checks what its controls do to the layer.
// Each test calls the fixture's open(), which builds a one-layer document, hands it to the
// workspace and makes a new panel from that layer. After start() an edit shows up in
// ws->Document(), while the fixture's opened pointer still names the state before it. accept()
// ends the transaction, so tests read the live values before it and compare undo entries and
// document pointers after it.
DataStorage::ChannelSet rgbaArtisticUI() { return DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, true); }

ArtisticDoc docForArtisticUI(uint32_t flags)
{
    ArtisticDoc doc(new DocumentData);
    doc->SetSize(ISize(64, 64));
    doc->SetChannelSet(rgbaArtisticUI());
    doc->SetChannelType(-1);
    // The raw pointer is used for the setup calls below and stays valid after held takes
    // ownership, because the document then shares the layer.
    auto* layer = new ArtisticLayer;
    ArtisticLayer::HolderPtr holder(new ArtisticLayer::sDataHolder);
    holder.data()->raster = DataStorage::PixelPlane(rgbaArtisticUI(), -1, ISize(64, 64),
                                                    DataStorage::PixelPlane::ProfilePtr());
    holder.data()->flags = flags;
    holder.data()->backgroundOpacity = 0.5f;
    holder.data()->transition = 0.f;
    // Only the first colour is set. The second stays at the holder's default, which the tests
    // expect to be (192, 192, 192).
    holder.data()->color1 = DataStorage::ColorExchange(QColor(10, 20, 30));
    // Composes the raster from the fields above, so it has to follow them. With the background on
    // at 0.5 the alpha becomes 0.5 * 255 = 127.5, read back as 128; with it off the plane stays
    // transparent.
    holder.data()->UpdateRasterPlane(IRect(0, 0, 64, 64));
    layer->SetDataHolder(holder);
    layer->SetBlendChannels(rgbaArtisticUI());
    shared_ptr<Layer> held(layer);
    doc->internalAddLayer(held, 0, 0, 0);
    return doc;
}

// Finds the layer as the first child of the root, which holds because the document has just one.
// The cast is unchecked. The pointer is borrowed from doc, so fetch it again after an edit instead
// of keeping one from an earlier state.
const ArtisticLayer* artisticNow(const ArtisticDoc& doc)
{
    return static_cast<const ArtisticLayer*>(doc->Root()->Children().front().get());
}

// Copies a one-pixel rectangle, whose right and bottom edges are exclusive, into a single byte. x
// and y must lie within 0 to 63.
int alphaOfArtistic(const ArtisticDoc& doc, int x, int y)
{
    uint8_t v = 0;
    DataStorage::getData(*artisticNow(doc)->RasterPlane().channelReadOnly(DataStorage::chAlpha),
                         IRect(x, y, x + 1, y + 1), &v, 1);
    return v;
}

// The panel is declared last and so is destroyed first, before the document it was made from and
// the workspace it was started on.
struct ArtisticUIFixture : ::testing::Test {
    SmartPtr<WorkSpace> ws{ new WorkSpace };
    ArtisticDoc opened;
    std::unique_ptr<ArtisticLayerUI> panel;

    void open(uint32_t flags)
    {
        opened = docForArtisticUI(flags);
        snapshots_t s;
        s.snapshots.push_back(SnapshotInfo{ opened, QString() });
        ws->SetDocuments(s, QStringLiteral("Picture"), true);
        // The panel is made from one particular layer, so a new document needs a new panel. It is
        // not started here, which lets tests look at it before any transaction exists.
        panel.reset(new ArtisticLayerUI(artisticNow(opened)));
    }
    size_t entries() const { return ws->UndoTree().ActiveState().tree->entries.size(); }
    // Sets the number and then ends the editing, as a user leaving the box would. It is static so
    // that the captureless lambdas in the table of single-field changes can call it.
    static void type(NuvelParam* param, int v)
    {
        param->spinBox()->setValue(v);
        param->ParamBoxEndEditing();
    }
    // The reference points into the workspace's present document. Call it anew after each edit,
    // since an edit can put another state in place.
    const ArtisticLayer::sDataHolder& holderNow() const { return *artisticNow(ws->Document())->DataHolder(); }
};

TEST_F(ArtisticUIFixture, ShowsTheLayersBackgroundAndWritesNothing)
{
    open(ArtisticLayer::BackgroundOn);
    Ui_ArtisticLayerUIClass* ui = panel->form();
    EXPECT_TRUE(ui->grpBackground->isChecked());
    EXPECT_EQ(ui->colorOpacity->intValue(), 50);
    // The transition runs from -1 to 1 but is shown as 0 to 100, so the stored 0 appears in the
    // middle, at 50.
    EXPECT_EQ(ui->colorTrans->intValue(), 50);
    EXPECT_EQ(ui->btnColor1->GetButtonColor(), QColor(10, 20, 30));
    EXPECT_EQ(ui->btnColor2->GetButtonColor(), QColor(192, 192, 192));
    EXPECT_EQ(ui->grpBackground->title(), QStringLiteral("Background"));
    // Compares shared pointers, so it demands the very same document object and not merely one
    // with equal content.
    EXPECT_EQ(ws->Document(), opened) << "construction writes nothing";
    EXPECT_FALSE(ws->IsInTransaction());

    open(0);
    EXPECT_FALSE(panel->form()->grpBackground->isChecked());
}

TEST_F(ArtisticUIFixture, ControlRanges)
{
    // Each row gives both stored values, so a control that wrote into the other's field would fail
    // too. Opacity is v / 100, so 1 gives 0.01. Transition is (v - 50) / 50, so 0 gives -1 and 100
    // gives 1.
    struct Case {
        const char* control;
        int value;
        float opacity;
        float transition;
    } cases[] = {
        { "opacity", 1, 0.01f, 0.f },
        { "opacity", 100, 1.f, 0.f },
        { "transition", 50, 0.5f, 0.f },
        { "transition", 0, 0.5f, -1.f },
        { "transition", 100, 0.5f, 1.f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " " + std::to_string(c.value));
        open(ArtisticLayer::BackgroundOn);
        panel->start(ws.get());
        type(std::string(c.control) == "opacity" ? panel->form()->colorOpacity : panel->form()->colorTrans, c.value);
        EXPECT_NEAR(holderNow().backgroundOpacity, c.opacity, 1e-6);
        EXPECT_NEAR(holderNow().transition, c.transition, 1e-6);
        // Ends the transaction before the next round opens another document in the same workspace.
        panel->accept(false);
    }
}

TEST_F(ArtisticUIFixture, EditsRecomposeLiveAndCommitOneStepOrRollBack)
{
    struct Case {
        const char* name;
        bool ok;
        bool committed;
    };
    for (const Case& c : { Case{ "ok", true, true }, Case{ "cancel", false, false } }) {
        SCOPED_TRACE(c.name);
        open(ArtisticLayer::BackgroundOn);
        // Counted after open(), so that only what the panel adds makes a difference.
        const size_t before = entries();
        panel->start(ws.get());
        EXPECT_EQ(ws->BusyMode(), BusyPanel);
        EXPECT_EQ(alphaOfArtistic(ws->Document(), 5, 5), 128);
        type(panel->form()->colorOpacity, 100);
        EXPECT_EQ(alphaOfArtistic(ws->Document(), 5, 5), 255) << "recomposed at once";
        // The live edit must work on a copy. If it wrote into the shared holder or raster,
        // cancelling would have nothing unchanged to go back to.
        EXPECT_EQ(alphaOfArtistic(opened, 5, 5), 128) << "the opened state keeps its own";
        // The opacity is still 100 here, so an alpha of 0 can only come from the group being off.
        panel->form()->grpBackground->setChecked(false);
        EXPECT_EQ(alphaOfArtistic(ws->Document(), 5, 5), 0);
        panel->accept(c.ok);
        EXPECT_FALSE(ws->IsInTransaction());
        EXPECT_EQ(entries(), before + (c.committed ? 1 : 0));
        if (c.committed)
            EXPECT_EQ(ws->UndoTree().ActiveState().tree->entries.back().infoText,
                      QStringLiteral("Artistic Layer Property"));
        else
            EXPECT_EQ(ws->Document(), opened);
    }
}

TEST_F(ArtisticUIFixture, UncheckingTheGroupClearsOnlyTheBackgroundBit)
{
    // A second flag is set so that writing the whole flag word instead of one bit would show:
    // TextureOn has to survive both the unchecking and the checking.
    open(ArtisticLayer::BackgroundOn | ArtisticLayer::TextureOn);
    panel->start(ws.get());
    panel->form()->grpBackground->setChecked(false);
    EXPECT_EQ(holderNow().flags, uint32_t(ArtisticLayer::TextureOn));
    panel->form()->grpBackground->setChecked(true);
    EXPECT_EQ(holderNow().flags, uint32_t(ArtisticLayer::TextureOn | ArtisticLayer::BackgroundOn));
    panel->accept(true);
}

TEST_F(ArtisticUIFixture, ColourThereAndBackMakesNoStep)
{
    open(ArtisticLayer::BackgroundOn);
    const size_t before = entries();
    panel->start(ws.get());
    panel->form()->btnColor2->SetButtonColor(QColor(0, 0, 255));
    EXPECT_EQ(holderNow().color2.GetQColor(CMM::cProfile::ptr_t()), QColor(0, 0, 255));
    panel->form()->btnColor2->SetButtonColor(QColor(192, 192, 192));
    // isModified() reports that an edit took place, not that the result differs. The decision to
    // drop the step is made in accept(true), which compares the final values with those at
    // opening.
    EXPECT_TRUE(panel->isModified());
    panel->accept(true);
    EXPECT_EQ(entries(), before);
    EXPECT_EQ(ws->Document(), opened);
}

TEST_F(ArtisticUIFixture, SignalsFromOtherObjectsAreIgnored)
{
    open(ArtisticLayer::BackgroundOn);
    const size_t before = entries();
    panel->start(ws.get());
    QCheckBox stranger;
    // The slot is reached through a real connection, but sender() is then the stray check box and
    // none of the panel's own controls.
    QObject::connect(&stranger, SIGNAL(toggled(bool)), panel.get(), SLOT(parameterChanged()));
    stranger.setChecked(true);
    // Called directly like this, the slot has no sender at all, which must be ignored as well.
    QMetaObject::invokeMethod(panel.get(), "parameterChanged");
    EXPECT_FALSE(panel->isModified());
    EXPECT_EQ(holderNow().backgroundOpacity, 0.5f);
    panel->accept(true);
    EXPECT_EQ(entries(), before);
}

TEST_F(ArtisticUIFixture, EditsBeforeStartAndAfterAcceptWriteNothing)
{
    open(ArtisticLayer::BackgroundOn);
    // No workspace has been given to the panel yet, so the control changes but there is no
    // document to write to.
    type(panel->form()->colorOpacity, 80);
    EXPECT_EQ(ws->Document(), opened);
    panel->start(ws.get());
    panel->accept(false);
    type(panel->form()->colorOpacity, 90);
    EXPECT_EQ(ws->Document(), opened);
    EXPECT_FALSE(ws->IsInTransaction());
}

TEST_F(ArtisticUIFixture, TheLayerMakesThePanel)
{
    open(ArtisticLayer::BackgroundOn);
    InstallLayerEffectPanels();
    // Made without a parent, so the unique_ptr is its sole owner. InstallLayerEffectPanels() comes
    // first because the layer gets its panel through what that call installs.
    std::unique_ptr<QObject> made(artisticNow(opened)->MakePropertyUI(nullptr));
    ASSERT_TRUE(made);
    EXPECT_STREQ(made->metaObject()->className(), "Nuvel::Document::ArtisticLayerUI");
    EXPECT_EQ(static_cast<QWidget*>(made.get())->parentWidget(), nullptr);
}

TEST_F(ArtisticUIFixture, PanelMatchesItsPicture)
{
    using Nuvel::Style::StyleManager;
    // Applied before open(), so the panel's widgets are created under this style.
    StyleManager::applyStyle(StyleManager::createStyle(QStringLiteral("NuvelStyle")));
    open(ArtisticLayer::BackgroundOn);
    panel->start(ws.get());
    panel->setAttribute(Qt::WA_DontShowOnScreen);
    panel->ensurePolished();
    // The size hint depends on the style, so the panel is polished first; the picture's size
    // follows from it.
    panel->resize(panel->sizeHint().expandedTo(panel->minimumSize()));
    const QImage actual = panel->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    panel->accept(false);
    const QString name = QStringLiteral("panel-ArtisticLayer-light.png");
    // Both images are brought to one pixel format, so the comparison is about pixels. If the
    // picture can't be loaded the image is null, which differs from the rendering and so also
    // fails and saves the actual one.
    const QImage golden =
        QImage(QStringLiteral(CORVANTA_TEST_DATA) + QLatin1Char('/') + name).convertToFormat(QImage::Format_ARGB32);
    if (golden != actual) {
        const QString out = QDir::current().filePath(QStringLiteral("actual-") + name);
        actual.save(out);
        ADD_FAILURE() << "the panel differs from " << name.toStdString() << "; the rendering is in "
                      << out.toStdString();
    }
}

// One change of one field, then accept(true): a step exactly when the field
// differs from what the panel opened with; colours are compared without
// their opacity.
TEST_F(ArtisticUIFixture, AnyOneFieldChangedMakesAStepOpacityOfAColourDoesNot)
{
    struct Case {
        const char* name;
        std::function<void(ArtisticLayerUI*)> change;
        bool committed;
    };
    const Case cases[] = {
        { "colour 1 one level", [](ArtisticLayerUI* p) { p->form()->btnColor1->SetButtonColor(QColor(11, 20, 30)); }, true },
        { "colour 1 blue one level", [](ArtisticLayerUI* p) { p->form()->btnColor1->SetButtonColor(QColor(10, 20, 31)); }, true },
        { "colour 2 one level", [](ArtisticLayerUI* p) { p->form()->btnColor2->SetButtonColor(QColor(192, 192, 193)); }, true },
        { "colour 2 made colour 1", [](ArtisticLayerUI* p) { p->form()->btnColor2->SetButtonColor(QColor(10, 20, 30)); }, true },
        { "colour 1 made colour 2", [](ArtisticLayerUI* p) { p->form()->btnColor1->SetButtonColor(QColor(192, 192, 192)); }, true },
        { "colour 1 opacity only", [](ArtisticLayerUI* p) { p->form()->btnColor1->SetButtonColor(QColor(10, 20, 30, 100)); }, false },
        { "colour 2 opacity only", [](ArtisticLayerUI* p) { p->form()->btnColor2->SetButtonColor(QColor(192, 192, 192, 7)); }, false },
        { "opacity one step", [](ArtisticLayerUI* p) { type(p->form()->colorOpacity, 51); }, true },
        { "opacity one step down", [](ArtisticLayerUI* p) { type(p->form()->colorOpacity, 49); }, true },
        { "transition one step", [](ArtisticLayerUI* p) { type(p->form()->colorTrans, 51); }, true },
        { "group off", [](ArtisticLayerUI* p) { p->form()->grpBackground->setChecked(false); }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(ArtisticLayer::BackgroundOn);
        const size_t before = entries();
        panel->start(ws.get());
        c.change(panel.get());
        panel->accept(true);
        EXPECT_FALSE(ws->IsInTransaction());
        EXPECT_EQ(entries(), before + (c.committed ? 1 : 0));
        if (!c.committed) {
            // Without a step the workspace must be back on the original document object, not on an
            // equal copy.
            EXPECT_EQ(ws->Document(), opened);
        }
    }
}

} // namespace
} // namespace Document
} // namespace Nuvel
