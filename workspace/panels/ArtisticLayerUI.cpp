/*
 * Fills a form from an artistic layer and writes the user's edits straight into that layer's data
 * inside a workspace transaction. The constructor keeps a snapshot of the starting values, start
 * obtains the writable data, parameterChanged writes to it and accept compares it with the
 * snapshot. The pointers rwHolder and workSpace mark the editing phase: both are null before start
 * and after accept, and control signals then have no effect.
 */
#include "workspace/panels/ArtisticLayerUI.h"

#include "workspace/panels/ArtisticLayerUIForm.h"
#include "workspace/WorkSpace.h"

namespace Nuvel {
namespace Document {

ArtisticLayerUI::ArtisticLayerUI(const ArtisticLayer* layer, QWidget* parent)
    : QWidget(parent), ui(new Ui_ArtisticLayerUIClass), layerId(layer ? layer->Id() : 0)
{
    ui->setupUi(this);
    ui->colorOpacity->setRange(1, 100, 0.01, 1.0);
    ui->colorTrans->setRange(0, 100, -1.0, 1.0);

    const ISize size = layer ? layer->RasterPlane().size() : ISize(0, 0);
    // One plane of the layer's size at construction serves for every later recomposition. Without
    // a layer it is 0 x 0.
    workingPlane.reset(new PixelPlane(ChannelSet::standardChannels(DataStorage::csRGB, true), -1, size,
                                      PixelPlane::ProfilePtr()));
    if (layer && layer->DataHolder()) {
        const ArtisticLayer::sDataHolder& h = *layer->DataHolder();
        initialFlags = h.flags;
        initialTextureScale = h.textureScale;
        initialTextureRelief = h.textureRelief;
        initialOpacity = h.backgroundOpacity;
        initialColor1 = h.color1;
        initialColor2 = h.color2;
        initialTransition = h.transition;
    } else {
        // Without stored data only the colours come from a default holder; the other starting
        // values stay as the member initialisers set them.
        const ArtisticLayer::sDataHolder defaults;
        initialColor1 = defaults.color1;
        initialColor2 = defaults.color2;
    }

    // Shown before the connections: nothing is written while the panel fills.
    ui->grpBackground->setChecked(initialFlags & ArtisticLayer::BackgroundOn);
    ui->colorOpacity->setDoubleValue(initialOpacity);
    ui->btnColor1->blockSignals(true);
    ui->btnColor2->blockSignals(true);
    ui->btnColor1->SetButtonColor(initialColor1.GetQColor(CMM::cProfile::ptr_t()));
    ui->btnColor2->SetButtonColor(initialColor2.GetQColor(CMM::cProfile::ptr_t()));
    ui->btnColor1->blockSignals(false);
    ui->btnColor2->blockSignals(false);
    ui->colorTrans->setDoubleValue(initialTransition);

    connect(ui->grpBackground, &QGroupBox::toggled, this, &ArtisticLayerUI::parameterChanged);
    connect(ui->colorOpacity, qOverload<int>(&NuvelParam::valueChanged), this, &ArtisticLayerUI::parameterChanged);
    connect(ui->btnColor1, &colorButton::valueChanged, this, &ArtisticLayerUI::parameterChanged);
    connect(ui->btnColor2, &colorButton::valueChanged, this, &ArtisticLayerUI::parameterChanged);
    connect(ui->colorTrans, qOverload<int>(&NuvelParam::valueChanged), this, &ArtisticLayerUI::parameterChanged);
}

ArtisticLayerUI::~ArtisticLayerUI() { delete ui; }

// Ignored without a workspace or while editing already runs. If the layer or its data is missing,
// the transaction stays open with rwHolder null: parameterChanged then writes nothing, and accept
// still rolls the transaction back.
void ArtisticLayerUI::start(WorkSpace* space)
{
    if (!space || workSpace)
        return;
    workSpace = space;
    workSpace->BeginTransaction(QStringLiteral("Artistic Layer Property"), QString(), BusyPanel);
    shared_ptr<ArtisticLayer>& layer = workSpace->rwGet<ArtisticLayer>(workSpace->rwDocument(), layerId, 0);
    if (!layer)
        return;
    layer.ExclusiveData();
    ArtisticLayer::HolderPtr& holder = layer->rwDataHolder();
    if (!holder)
        return;
    holder.exclusiveData();
    // The raw pointer is taken last, after both the layer and its holder have been made exclusive,
    // so that edits go to this transaction's data.
    rwHolder = holder.data();
}

void ArtisticLayerUI::parameterChanged()
{
    QWidget* from = qobject_cast<QWidget*>(sender());
    // Reacts only to signals from the five controls. A direct call has no sender and returns here.
    if (!from ||
        (from != ui->grpBackground && from != ui->colorOpacity && from != ui->btnColor1 && from != ui->btnColor2 &&
         from != ui->colorTrans))
        return;
    if (!rwHolder || !workSpace)
        return;
    ArtisticLayer::sDataHolder& h = *rwHolder;
    // Whichever control changed, all five values are written again. Only the background bit of the
    // flags is touched; the others keep their state.
    if (ui->grpBackground->isChecked())
        h.flags |= ArtisticLayer::BackgroundOn;
    else
        h.flags &= ~uint32_t(ArtisticLayer::BackgroundOn);
    h.backgroundOpacity = float(ui->colorOpacity->doubleValue());
    h.color1 = DataStorage::ColorExchange(ui->btnColor1->GetButtonColor());
    h.color2 = DataStorage::ColorExchange(ui->btnColor2->GetButtonColor());
    h.transition = float(ui->colorTrans->doubleValue());
    modified = true;
    // The raster is recomposed from the new values before the workspace is told, so a redraw finds
    // the finished result.
    h.UpdateRasterPlane(IRect(0, 0, workingPlane->width(), workingPlane->height()), workingPlane.get());
    workSpace->InvalidateLayer(layerId, true);
}

void ArtisticLayerUI::accept(bool ok)
{
    if (!workSpace)
        return;
    if (modified) {
        modified = false;
        if (rwHolder) {
            const ArtisticLayer::sDataHolder& h = *rwHolder;
            // Having been edited isn't enough; the final values must differ. Switching the
            // background on and off again brings the flags back to initialFlags, which alone
            // doesn't count as a change.
            modified = h.flags != initialFlags || h.textureScale != initialTextureScale ||
                       h.textureRelief != initialTextureRelief || h.backgroundOpacity != initialOpacity ||
                       h.transition != initialTransition || !h.color1.IsEqual(initialColor1, true) ||
                       !h.color2.IsEqual(initialColor2, true);
        }
    }
    if (ok && modified)
        workSpace->Commit();
    else
        workSpace->Rollback();
    // The panel has ended: later signals write nothing.
    rwHolder = nullptr;
    // With this cleared, a second accept returns at its first check, so the transaction is not
    // ended twice.
    workSpace = nullptr;
}

} // namespace Document
} // namespace Nuvel
