/*
 * Loads a layer's blend settings into the form's controls and writes the user's edits back inside
 * one workspace transaction. The constructor only reads the layer, start opens the transaction,
 * and each slot compares the new value with the current one before it asks an Alloc method for a
 * writable object. Those methods build on each other, from layer to combiner to filter, and
 * redirect the matching current pointer, so later comparisons see the edited state while
 * initialLayer remains the baseline. accept compares the two states and ends the transaction by
 * commit or rollback.
 */
#include "workspace/panels/CombinerUI.h"

#include "workspace/panels/CombinerUIForm.h"

#include "workspace/WorkSpace.h"

#include <cmath>

namespace Nuvel {
namespace Document {

namespace {

// Stands in for the ranges of a layer that has no filter, both for display and when looking for
// changes.
const LayerCombinerFilter::sParam kIdentityRange{};

void loadRange(GUI::RangeGradientSlider* slider, const LayerCombinerFilter::sParam& r)
{
    // Scales 0..255 to the slider's 0..1, so 51 becomes about 0.2; OnCombinerFilterChanged
    // multiplies by 255 to get back.
    const float k = 0.003921569f;
    slider->setGlueMode(true);
    slider->setUsedDefferedValueChanged(true);
    // The order of the points matters: OnCombinerFilterChanged reads positions 0 to 3 back into
    // the same four fields.
    slider->setPointList({r.minLow * k, r.minHigh * k, r.maxLow * k, r.maxHigh * k});
    slider->setColors(0, Qt::white, Qt::black);
    slider->setColors(1, Qt::black, Qt::black);
    slider->setColors(2, Qt::darkGray, Qt::black);
    slider->setColors(3, Qt::black, Qt::black);
}

// The mode assumed for a layer without a combiner; OnBlendModeChanged uses the same fallback to
// see whether the choice differs.
int defaultMode(const Layer* layer)
{
    return layer->LayerType() == ltGroup ? int(LayerCombiner::PassThrough) : int(LayerCombiner::Normal);
}

} // namespace

// Each control gets its value before its signal is connected, so loading does not call the slots.
// The layer is dereferenced at once and must not be null.
CombinerUI::CombinerUI(const Layer* layer, QWidget* parent)
    : QWidget(parent), ui(new Ui_CombinerUIClass), initialLayer(layer), currentLayer(layer)
{
    ui->setupUi(this);
    currentCombiner = layer->Combiner().get();
    currentFilter = layer->CombinerFilter().get();
    const bool isGroup = layer->LayerType() == ltGroup;
    const double opacity = currentCombiner ? currentCombiner->OpacityCoeff() : 1.0;
    const int mode = currentCombiner ? int(currentCombiner->Mode()) : defaultMode(layer);
    LayerCombiner::ModesToComboBox(ui->cbBlendMode, isGroup, LayerCombiner::eMode(mode));
    connect(ui->cbBlendMode, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &CombinerUI::OnBlendModeChanged);
    ui->slOpacity->setUsedDefferedValueChanged(true);
    ui->slOpacity->setRange(0, 100);
    // Uses maximum(), so setRange has to come first; an opacity of 0.375 gives 37.5 and shows as
    // 38.
    ui->slOpacity->setValue(int(std::lround(ui->slOpacity->maximum() * opacity)));
    connect(ui->slOpacity, &GUI::Param::defferedValueChanged, this, &CombinerUI::OnOpacityChanged);
    const LayerCombinerFilter::sParam& thisRange = currentFilter ? currentFilter->thisLayer : kIdentityRange;
    const LayerCombinerFilter::sParam& underRange = currentFilter ? currentFilter->underLayer : kIdentityRange;
    loadRange(ui->slThisLayer, thisRange);
    OutputCombinerFilterValues(ui->vThisLayerMin, ui->vThisLayerMax, thisRange);
    loadRange(ui->slUnderLayer, underRange);
    OutputCombinerFilterValues(ui->vUnderLayerMin, ui->vUnderLayerMax, underRange);
    connect(ui->slThisLayer, &GUI::RangeGradientSlider::defferedValueChanged, this, &CombinerUI::OnCombinerFilterChanged);
    connect(ui->slUnderLayer, &GUI::RangeGradientSlider::defferedValueChanged, this,
            &CombinerUI::OnCombinerFilterChanged);
}

// Deletes only the struct of pointers; the widgets are children of this panel and go with it.
CombinerUI::~CombinerUI() { delete ui; }

// Guards every editing slot and accept, so they do nothing before start has supplied a workspace.
bool CombinerUI::inTransaction() const { return workSpace && workSpace->IsInTransaction(); }

void CombinerUI::start(WorkSpace* ws)
{
    workSpace = ws;
    // Without a workspace no transaction opens, and the panel shows values but ignores edits.
    if (!workSpace)
        return;
    // Indexed by channel id, with entries for 0 to 11; id 12 is skipped below and so never reaches
    // the table.
    static const char* const kNames[] = {"", "Gray", "R", "G", "B", "C", "M", "Y", "K", "L", "A", "B"};
    QCheckBox* boxes[] = {ui->checkBoxCh1, ui->checkBoxCh2, ui->checkBoxCh3, ui->checkBoxCh4};
    int k = 0;
    if (workSpace->Document()) {
        for (DataStorage::Channel c : workSpace->Document()->ChannelSet()) {
            const int id = int(c);
            if (!DataStorage::isColorChannel(c) || id == 12 || k >= 4)
                continue;
            QCheckBox* box = boxes[k++];
            // The state is set before the connect below, so it does not count as an edit. The
            // channelType property tells OnChannelsChanged which channel the box stands for.
            box->setChecked(initialLayer->BlendChannels().has(id));
            box->setText(QString::fromLatin1(kNames[id]));
            box->setProperty("channelType", id);
            connect(box, &QCheckBox::stateChanged, this, &CombinerUI::OnChannelsChanged);
        }
    }
    // Hides the boxes left over: three colour channels leave one hidden, and no document hides all
    // four.
    for (; k < 4; ++k)
        boxes[k]->hide();
    workSpace->BeginTransaction(QStringLiteral("Blend Property"), QString(), BusyPanel);
}

void CombinerUI::OnBlendModeChanged(int index)
{
    // Qt reports index -1 when the combo box has no current item.
    if (!inTransaction() || index < 0)
        return;
    // The mode comes from the item's data, so the order of the list need not follow the enum.
    const int mode = ui->cbBlendMode->itemData(index, Qt::UserRole).toInt();
    const int current = currentCombiner ? int(currentCombiner->Mode()) : defaultMode(initialLayer);
    if (mode == current)
        return;
    AllocCombinerRW();
    rwCombiner->SetMode(LayerCombiner::eMode(mode));
    workSpace->InvalidateLayerEffects(initialLayer->Id(), -1);
    workSpace->SendWorkSpaceChanges(eWorkSpaceChanges(0x80));
}

void CombinerUI::OnOpacityChanged(int value)
{
    if (!inTransaction())
        return;
    float k = float(value) / float(ui->slOpacity->maximum());
    k = k < 0.0f ? 0.0f : (k > 1.0f ? 1.0f : k);
    const float current = currentCombiner ? currentCombiner->OpacityCoeff() : 1.0f;
    // One slider step is 0.01, far above this tolerance, so only rounding noise is dropped.
    if (std::fabs(k - current) <= 1e-6f)
        return;
    AllocCombinerRW();
    rwCombiner->SetOpacityCoeff(k);
    DataStorage::ChannelSet alpha;
    alpha.add(DataStorage::Channel(13));
    workSpace->InvalidateLayerEffects(initialLayer->Id(), -1, alpha);
    workSpace->SendWorkSpaceChanges(eWorkSpaceChanges(0x80));
}

void CombinerUI::OnChannelsChanged()
{
    auto* box = qobject_cast<QCheckBox*>(sender());
    if (!box || !inTransaction())
        return;
    const int id = box->property("channelType").toInt();
    // Starts from currentLayer so that earlier toggles survive: with R, G and B on, clearing G and
    // then B leaves R, whereas initialLayer would bring G back.
    DataStorage::ChannelSet set = currentLayer->BlendChannels();
    if (box->isChecked())
        set.add(DataStorage::Channel(id));
    else
        set.remove(DataStorage::Channel(id));
    if (set == currentLayer->BlendChannels())
        return;
    AllocCombinerRW();
    rwLayer->SetBlendChannels(set);
    DataStorage::ChannelSet toggled;
    toggled.add(DataStorage::Channel(id));
    workSpace->InvalidateLayerEffects(initialLayer->Id(), -1, toggled);
    workSpace->SendWorkSpaceChanges(eWorkSpaceChanges(0xC0));
}

// Serves both sliders; sender() decides which range and which pair of labels are updated.
void CombinerUI::OnCombinerFilterChanged()
{
    auto* slider = qobject_cast<GUI::RangeGradientSlider*>(sender());
    if (!slider || !inTransaction())
        return;
    const bool isThis = slider == ui->slThisLayer;
    QLabel* minLabel = isThis ? ui->vThisLayerMin : ui->vUnderLayerMin;
    QLabel* maxLabel = isThis ? ui->vThisLayerMax : ui->vUnderLayerMax;
    const LayerCombinerFilter::sParam old =
        currentFilter ? (isThis ? currentFilter->thisLayer : currentFilter->underLayer) : kIdentityRange;
    uint8_t v[4];
    for (int i = 0; i < 4; ++i) {
        const long x = std::lround(double(slider->getPos(i)) * 255.0);
        // Clamped before the cast, since 256 would wrap to 0 in a byte.
        v[i] = uint8_t(x < 0 ? 0 : (x > 255 ? 255 : x));
    }
    LayerCombinerFilter::sParam range;
    range.minLow = v[0];
    range.minHigh = v[1];
    range.maxLow = v[2];
    range.maxHigh = v[3];
    // Restores minLow <= minHigh <= maxLow <= maxHigh from the top down. 200, 190, 150, 100
    // becomes 100 four times; working upwards would leave 190, 150, 100, 100.
    if (range.maxLow > range.maxHigh)
        range.maxLow = range.maxHigh;
    if (range.minHigh > range.maxLow)
        range.minHigh = range.maxLow;
    if (range.minLow > range.minHigh)
        range.minLow = range.minHigh;
    OutputCombinerFilterValues(minLabel, maxLabel, range);
    if (range == old)
        return;
    AllocCombinerFilterRW();
    (isThis ? rwFilter->thisLayer : rwFilter->underLayer) = range;
    workSpace->InvalidateLayerEffects(initialLayer->Id(), -1);
    workSpace->SendWorkSpaceChanges(eWorkSpaceChanges(0x80));
}

void CombinerUI::AllocLayerRW()
{
    if (rwLayer)
        return;
    shared_ptr<Layer>& layer = workSpace->rwGetLayer(workSpace->rwDocument(), initialLayer->Id(), 0);
    layer.ExclusiveData();
    // Read after ExclusiveData, so it points at the object the handle holds from then on.
    rwLayer = layer.get();
    currentLayer = rwLayer;
}

void CombinerUI::AllocCombinerRW()
{
    if (rwCombiner)
        return;
    AllocLayerRW();
    shared_ptr<LayerCombiner>& combiner = rwLayer->rwCombiner();
    if (!combiner) {
        rwLayer->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner));
    } else {
        combiner.ExclusiveData();
    }
    // Fetched again, because either branch above may have changed what the layer holds.
    rwCombiner = rwLayer->rwCombiner().get();
    currentCombiner = rwCombiner;
}

void CombinerUI::AllocCombinerFilterRW()
{
    if (rwFilter)
        return;
    // Also provides rwLayer, so a range edit gives the layer a combiner too if it had none.
    AllocCombinerRW();
    FilterPtr& filter = rwLayer->rwCombinerFilter();
    if (!filter)
        rwLayer->SetCombinerFilter(FilterPtr(new LayerCombinerFilter));
    else
        filter.exclusiveData();
    rwFilter = rwLayer->rwCombinerFilter().data();
    currentFilter = rwFilter;
    filterMade = true;
}

void CombinerUI::OutputCombinerFilterValues(QLabel* minLabel, QLabel* maxLabel, const LayerCombinerFilter::sParam& r)
{
    minLabel->setText(r.minLow != r.minHigh ? QStringLiteral("%1 / %2").arg(r.minLow).arg(r.minHigh)
                                            : QStringLiteral("%1").arg(r.minLow));
    maxLabel->setText(r.maxLow != r.maxHigh ? QStringLiteral("%1 / %2").arg(r.maxLow).arg(r.maxHigh)
                                            : QStringLiteral("%1").arg(r.maxLow));
}

void CombinerUI::accept(bool ok)
{
    if (!inTransaction())
        return;
    // No slot has asked for a writable layer, so there is nothing to commit even when ok is true.
    if (!rwLayer) {
        workSpace->Rollback();
        return;
    }
    bool changed = !(initialLayer->BlendChannels() == rwLayer->BlendChannels());
    if (!changed && rwCombiner)
        changed = !initialLayer->Combiner() || !initialLayer->Combiner()->IsEqualParameters(rwCombiner);
    // The pointers are cleared before the layer lets go of the filter, and a null rwFilter then
    // means identity below.
    if (rwFilter && rwFilter->IsIdentity()) {
        rwFilter = nullptr;
        currentFilter = nullptr;
        rwLayer->SetCombinerFilter(FilterPtr());
    }
    // filterMade separates a filter that was just removed from one that was never touched, as
    // rwFilter is null in both cases. A missing filter and an identity filter count as equal, so
    // moving a handle away and back is no change by itself.
    if (!changed && filterMade) {
        const LayerCombinerFilter* before = initialLayer->CombinerFilter().get();
        const bool beforeIdentity = !before || before->IsIdentity();
        const bool afterIdentity = !rwFilter;
        if (beforeIdentity != afterIdentity)
            changed = true;
        else if (!beforeIdentity)
            changed = !rwFilter->IsEqualParameters(before);
    }
    if (ok && changed)
        workSpace->Commit();
    else
        workSpace->Rollback();
}

} // namespace Document
} // namespace Nuvel
