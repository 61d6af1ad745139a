/*
 * Builds the option panels for layer effects and turns control changes into edits of one effect in
 * an open workspace transaction. A panel's constructor fills its controls from the effect's
 * parameters, or from defaults when the effect is not of the expected class, and connects each
 * signal only after its control is loaded. The slots are thin: each names an effect class and a
 * field and passes the value to a setter of the shared base, which checks for a transaction,
 * compares with the current value, obtains writable parameters, writes and invalidates. The
 * factories at the end choose the panel from the effect's type.
 */
#include "workspace/panels/EffectPanels.h"

#include "workspace/panels/ArtisticLayerUI.h"
#include "workspace/panels/CombinerUI.h"
#include "workspace/panels/EffectPanelForms.h"

#include "workspace/WorkSpace.h"

#include <QCoreApplication>
#include <QSignalBlocker>
#include <cmath>

namespace Nuvel {
namespace Document {

namespace {
const char* const kUndoName = "Layer Effect Options";
} // namespace

namespace PanelDetail {

// Both layer pointers start at the same layer. layer stays there as the baseline for acceptEdit,
// while currentLayer moves to the writable copy at the first write. The pointer is raw, so the
// layer given in data has to outlive the panel. workSpace is still null here, which makes canEdit
// false while the derived constructors fill their controls.
EffectPanelBase::EffectPanelBase(const LayerEffect::DataPointers& data, QWidget* parent)
    : QWidget(parent), layer(data.layer), effectIndex(data.effectIndex), currentLayer(data.layer)
{
}

// Each setter asks this before it touches anything, so a signal that arrives before startEdit, or
// when no transaction is open, writes nothing.
bool EffectPanelBase::canEdit() const { return workSpace && workSpace->IsInTransaction(); }

void EffectPanelBase::startEdit(WorkSpace* ws)
{
    workSpace = ws;
    // With a null workspace no transaction opens, so canEdit stays false: the panel shows its
    // values but writes none.
    if (workSpace)
        workSpace->BeginTransaction(QString::fromLatin1(kUndoName), QString(), BusyPanel);
}

// Called from writableParams before every write, but does its work only once per panel. It uses
// workSpace unchecked, so a caller has to pass canEdit first, as the setters do.
void EffectPanelBase::AllocLayerRW()
{
    if (writableLayer || !layer)
        return;
    // rw is a reference, so ExclusiveData acts on the pointer that rwGetLayer handed out and not
    // on a local copy of it. The raw address is taken only afterwards, because making the data
    // exclusive may change which object the pointer refers to.
    shared_ptr<Layer>& rw = workSpace->rwGetLayer(workSpace->rwDocument(), layer->Id(), 0);
    rw.ExclusiveData();
    writableLayer = rw.get();
    // From here on the setters compare with what was last written. Take a size of 10 changed to 20
    // and then back to 10: the second change is compared with 20 and gets written. Were reads
    // still to go to layer, 10 would look unchanged and the document would keep 20.
    currentLayer = writableLayer;
}

// Looks the effect up by layer id and index on each call instead of keeping a pointer to it.
// Without a writable layer it returns null, which writableParams passes on so that the setter
// leaves without writing.
LayerEffect* EffectPanelBase::rwEffect()
{
    if (!writableLayer)
        return nullptr;
    return workSpace->rwLayerEffect(writableLayer->Id(), effectIndex);
}

// The last step of each setter, after the value is in place. The invalidation is unconditional;
// sendChanges only decides whether PreviewUpdate goes out as well.
void EffectPanelBase::finishChange(bool sendChanges)
{
    workSpace->InvalidateLayerEffects(layer->Id(), effectIndex);
    if (sendChanges)
        workSpace->SendWorkSpaceChanges(PreviewUpdate);
}

// Ends the transaction by comparing the edited effect with the one in the untouched baseline
// layer, not by remembering whether something was written. writableLayer is not reset here, so the
// panel cannot serve a second edit.
void EffectPanelBase::acceptEdit(bool ok)
{
    if (!workSpace || !workSpace->IsInTransaction())
        return;
    // Stays false when nothing was written, or when the index does not fit both effect lists; the
    // transaction is then rolled back even for OK.
    bool differ = false;
    if (writableLayer) {
        const auto& edited = writableLayer->Effects();
        const auto& before = layer->Effects();
        const size_t i = size_t(effectIndex);
        if (i < edited.size() && i < before.size() && edited[i])
            differ = !edited[i]->IsEqualParameters(before[i].get());
    }
    // A slider moved from 10 to 25 and back to 10 has written twice, yet the parameters are equal
    // again, so OK rolls back and leaves no empty undo step.
    if (ok && differ)
        workSpace->Commit();
    else
        workSpace->Rollback();
}

// An effect without a combiner is shown as Normal, the same fallback setMode uses for the old
// value, so picking Normal there does not create a combiner.
void EffectPanelBase::loadMode(QComboBox* combo, const shared_ptr<LayerCombiner>& combiner)
{
    // No Pass Through, no Dissolve.
    LayerCombiner::ModesToComboBox(combo, false, true, combiner ? combiner->Mode() : LayerCombiner::Normal);
}

// Turns the 0..1 coefficient into a slider position; a missing combiner counts as fully opaque, as
// it does in setOpacity.
void EffectPanelBase::loadOpacity(GUI::Param* slider, const shared_ptr<LayerCombiner>& combiner)
{
    slider->setRange(0, 100);
    const double opacity = combiner ? combiner->OpacityCoeff() : 1.0;
    // Uses the maximum set just above and rounds to the nearest step: 0.376 * 100 + 0.5 is 38.1,
    // floored to 38. A plain cast would give 37.
    slider->setValue(int(std::floor(opacity * slider->maximum() + 0.5)));
}

// The constructors call this before connecting the slider, so whatever the control does with a
// value outside the range, opening a panel does not write to the effect.
void EffectPanelBase::loadSlider(GUI::Param* slider, int minimum, int maximum, int value)
{
    slider->setRange(minimum, maximum);
    slider->setValue(value);
}

// Reads the value stored with the item, which need not equal its row. For an index without an item
// Qt returns an invalid variant and toInt gives 0, a valid-looking value, so callers rule out
// negative indices first.
int EffectPanelBase::comboData(QComboBox* combo, int index) { return combo->itemData(index, Qt::UserRole).toInt(); }

// Gives the setters a combiner they may modify, creating one on first use when the effect has
// none. An existing one goes through ExclusiveData because acceptEdit compares the edited effect
// with the baseline: a write to a combiner shared by both would change the two sides alike and
// hide the difference.
LayerCombiner* EffectPanelBase::writableCombiner(shared_ptr<LayerCombiner>& combiner)
{
    if (!combiner)
        combiner.reset(new LayerCombiner());
    else
        combiner.ExclusiveData();
    return combiner.get();
}

} // namespace PanelDetail

namespace {

// The slot pointers are formed inside the panels' constructors, where the protected slots are
// accessible; this free function only passes them on and so needs no access of its own. The panel
// is the receiver, so Qt drops the connection when it is destroyed.
template <class Panel>
void connectInt(GUI::Param* slider, Panel* panel, void (Panel::*slot)(int))
{
    QObject::connect(slider, &GUI::Param::valueChanged, panel, slot);
}

// A colour control of a panel: one click opens the colour dialog, a right
// click leaves the colour alone (an empty swatch would not change the
// effect), then the colour is shown before the handler is connected.
template <class Panel>
void loadColor(GUI::ColorWidget* widget, const DataStorage::ColorExchange& color, Panel* panel,
               void (Panel::*slot)(DataStorage::ColorExchange))
{
    widget->setClickMode(0);
    widget->setColor(color);
    widget->setClearOnRightClick(false);
    // The panel is given as context object, which ties the lambda's lifetime to it; without that
    // the captured pointer could be used after the panel is gone.
    QObject::connect(widget, &GUI::ColorWidget::colorChanged, panel,
                     [panel, slot](const DataStorage::ColorExchange& c) { (panel->*slot)(c); });
}

// Fills a position list: texts and data, the item of value selected (the
// first one for a negative value), all with signals blocked.
void fillPositions(QComboBox* combo, const QStringList& texts, int value)
{
    // Clearing and adding items change the current index, so without the blocker each step could
    // emit currentIndexChanged for a selection nobody made.
    QSignalBlocker block(combo);
    combo->clear();
    for (int i = 0; i < texts.size(); ++i)
        combo->addItem(texts[i], i);
    // Each item's data is its own row, so with three texts a value of 2 selects the third. A value
    // of 5 is not found, findData returns -1 and the first item is selected; the stored value
    // itself stays as it was.
    int index = value < 0 ? 0 : combo->findData(value);
    combo->setCurrentIndex(index < 0 ? 0 : index);
}

// The parameters of a single-colour effect: combiner and colour first.
template <class E, class Form, class Panel>
const typename E::EffectParams& loadHead(Panel* panel, Form* ui, void (Panel::*onMode)(int),
                                         void (Panel::*onOpacity)(int), void (Panel::*onColor)(DataStorage::ColorExchange))
{
    // One default set exists per effect class and lives for the whole program, so returning a
    // reference to it is valid. When the effect is found, the reference points into the effect
    // itself, and the constructors use it only while loading.
    static const typename E::EffectParams defaults;
    const auto* p = panel->template currentParams<E>();
    const auto& params = p ? *p : defaults;
    PanelDetail::EffectPanelBase::loadMode(ui->cbBlendMode, params.combiner);
    QObject::connect(ui->cbBlendMode, QOverload<int>::of(&QComboBox::currentIndexChanged), panel, onMode);
    PanelDetail::EffectPanelBase::loadOpacity(ui->slOpacity, params.combiner);
    // A null handler leaves the slider loaded but unconnected, for a panel that listens to a
    // different signal of it.
    if (onOpacity)
        connectInt(ui->slOpacity, panel, onOpacity);
    loadColor(ui->colorWidget, params.color, panel, onColor);
    return params;
}

} // namespace

// ---- Emboss, Bevel, Scarf

EmbossUI::EmbossUI(const LayerEffect::DataPointers& data, QWidget* parent)
    : EffectPanelBase(data, parent), ui(new Ui_EmbossUIClass)
{
    // Creates the child widgets; every ui-> access below depends on it having run.
    ui->setupUi(this);
    static const BaseEmboss::EffectParams defaults;
    const auto* cp = currentParams<BaseEmboss>();
    const auto& p = cp ? *cp : defaults;
    loadMode(ui->cbBlendMode, p.combiner);
    connect(ui->cbBlendMode, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &EmbossUI::OnBlendModeChanged);
    // The highlight and shadow opacities are plain integers from 0 to 100 in the parameters, so
    // they pass through unscaled, unlike the single-colour panels' opacity, which is kept as a
    // coefficient in the combiner.
    loadSlider(ui->slHighlightOpacity, 0, 100, p.hlOpacity);
    connectInt(ui->slHighlightOpacity, this, &EmbossUI::OnHlOpacityChanged);
    loadSlider(ui->slShadowOpacity, 0, 100, p.shOpacity);
    connectInt(ui->slShadowOpacity, this, &EmbossUI::OnShOpacityChanged);
    loadColor(ui->highlightColor, p.hlColor, this, &EmbossUI::OnHlColorChanged);
    loadColor(ui->shadowColor, p.shColor, this, &EmbossUI::OnShColorChanged);
    loadSlider(ui->slSize, 1, 200, p.size);
    connectInt(ui->slSize, this, &EmbossUI::OnSizeChanged);
    loadSlider(ui->slSmooth, 0, 50, p.smooth);
    connectInt(ui->slSmooth, this, &EmbossUI::OnSmoothChanged);
    loadSlider(ui->slAngle, 0, 360, p.angle);
    connectInt(ui->slAngle, this, &EmbossUI::OnAngleChanged);
    loadSlider(ui->slAltitude, 0, 90, p.altitude);
    connectInt(ui->slAltitude, this, &EmbossUI::OnAltitudeChanged);
    loadSlider(ui->slDepth, 1, 150, p.depth);
    connectInt(ui->slDepth, this, &EmbossUI::OnDepthChanged);
    loadSlider(ui->slBorder, 1, 99, p.border);
    connectInt(ui->slBorder, this, &EmbossUI::OnBorderChanged);

    // The position list and its label are hidden, but the list is still filled and connected, so
    // its state matches the parameters and a change made from code would still be written.
    ui->label_2->hide();
    ui->cbPosition->hide();
    // The order of the texts defines the stored values: 0 for Bevel, 1 for BaseEmboss, 2 for
    // Scarf. Reordering them would change the meaning of saved positions.
    fillPositions(ui->cbPosition,
                  {QCoreApplication::translate("EmbossEffect", "Bevel"),
                   QCoreApplication::translate("EmbossEffect", "BaseEmboss"),
                   QCoreApplication::translate("EmbossEffect", "Scarf")},
                  p.position);
    connect(ui->cbPosition, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &EmbossUI::OnPositionChanged);

    // One form serves three effect types, so the title is taken from the effect itself. If there
    // is no such effect, the title set by the form remains.
    if (const auto* e = currentEffect<BaseEmboss>()) {
        switch (e->GetLayerEffectType()) {
        case LayerEffect::tEmboss: ui->groupBox->setTitle(QCoreApplication::translate("EmbossEffect", "BaseEmboss")); break;
        case LayerEffect::tBevel: ui->groupBox->setTitle(QCoreApplication::translate("EmbossEffect", "Bevel")); break;
        case LayerEffect::tScarf: ui->groupBox->setTitle(QCoreApplication::translate("EmbossEffect", "Scarf")); break;
        default: break;
        }
    }
}

// The header only forward-declares the form class, and deleting it needs the full definition, so
// the destructor has to be defined here and not in the header.
EmbossUI::~EmbossUI() { delete ui; }

// In these handlers BaseEmboss serves all three effect types: it is the class the base setters
// cast to, and the member pointer selects the field. A failed cast makes the setter return without
// writing.
void EmbossUI::OnBlendModeChanged(int index) { setMode<BaseEmboss>(ui->cbBlendMode, index); }
void EmbossUI::OnHlOpacityChanged(int v) { setInt<BaseEmboss>(&BaseEmboss::EffectParams::hlOpacity, v); }
void EmbossUI::OnHlColorChanged(DataStorage::ColorExchange c) { setColor<BaseEmboss>(&BaseEmboss::EffectParams::hlColor, c); }
void EmbossUI::OnShOpacityChanged(int v) { setInt<BaseEmboss>(&BaseEmboss::EffectParams::shOpacity, v); }
void EmbossUI::OnShColorChanged(DataStorage::ColorExchange c) { setColor<BaseEmboss>(&BaseEmboss::EffectParams::shColor, c); }
void EmbossUI::OnSizeChanged(int v) { setInt<BaseEmboss>(&BaseEmboss::EffectParams::size, v); }
void EmbossUI::OnSmoothChanged(int v) { setInt<BaseEmboss>(&BaseEmboss::EffectParams::smooth, v); }
void EmbossUI::OnAngleChanged(int v) { setInt<BaseEmboss>(&BaseEmboss::EffectParams::angle, v); }
void EmbossUI::OnAltitudeChanged(int v) { setInt<BaseEmboss>(&BaseEmboss::EffectParams::altitude, v); }
void EmbossUI::OnDepthChanged(int v) { setInt<BaseEmboss>(&BaseEmboss::EffectParams::depth, v); }
void EmbossUI::OnBorderChanged(int v) { setInt<BaseEmboss>(&BaseEmboss::EffectParams::border, v); }
void EmbossUI::OnPositionChanged(int index)
{
    // Qt reports -1 when no item is selected. Passed on, it would come back from comboData as 0
    // and store the first position.
    if (index >= 0)
        setInt<BaseEmboss>(&BaseEmboss::EffectParams::position, comboData(ui->cbPosition, index));
}

// ---- Color Overlay: deferred opacity, no change flags

ColorOverlayUI::ColorOverlayUI(const LayerEffect::DataPointers& data, QWidget* parent)
    : EffectPanelBase(data, parent), ui(new Ui_ColorOverlayUIClass)
{
    ui->setupUi(this);
    // Turned on before the deferred signal is connected below, as opacity is taken from that
    // signal alone in this panel.
    ui->slOpacity->setUsedDefferedValueChanged(true);
    // The null opacity handler keeps loadHead from connecting valueChanged, which would write the
    // opacity on a second path. The cast is required because the compiler cannot deduce a member
    // pointer type from a bare nullptr.
    loadHead<ColorOverlay>(this, ui, &ColorOverlayUI::OnBlendModeChanged,
                           static_cast<void (ColorOverlayUI::*)(int)>(nullptr), &ColorOverlayUI::OnColorChanged);
    connect(ui->slOpacity, &GUI::Param::defferedValueChanged, this, &ColorOverlayUI::OnOpacityChanged);
}
ColorOverlayUI::~ColorOverlayUI() { delete ui; }
// The false in this and the next two handlers skips SendWorkSpaceChanges. The effect is still
// written and invalidated, so the transaction's outcome is decided as in the other panels.
void ColorOverlayUI::OnBlendModeChanged(int index) { setMode<ColorOverlay>(ui->cbBlendMode, index, false); }
void ColorOverlayUI::OnOpacityChanged(int v) { setOpacity<ColorOverlay>(v, ui->slOpacity->maximum(), false); }
void ColorOverlayUI::OnColorChanged(DataStorage::ColorExchange c)
{
    setColor<ColorOverlay>(&ColorOverlay::EffectParams::color, c, false);
}

// ---- the other single-colour panels
#define NUVEL_HEAD_HANDLERS(Panel, Effect)                                                                            \
    Panel::~Panel() { delete ui; }                                                                                   \
    void Panel::OnBlendModeChanged(int index) { setMode<Effect>(ui->cbBlendMode, index); }                           \
    void Panel::OnOpacityChanged(int v) { setOpacity<Effect>(v, ui->slOpacity->maximum()); }                         \
    void Panel::OnColorChanged(DataStorage::ColorExchange c) { setColor<Effect>(&Effect::EffectParams::color, c); }

// Follows the pattern of the single-colour panels: loadHead deals with mode, opacity and colour
// and returns the parameters, from which the remaining sliders are loaded and then connected.
DropShadowUI::DropShadowUI(const LayerEffect::DataPointers& data, QWidget* parent)
    : EffectPanelBase(data, parent), ui(new Ui_DropShadowUIClass)
{
    ui->setupUi(this);
    const auto& p = loadHead<DropShadow>(this, ui, &DropShadowUI::OnBlendModeChanged, &DropShadowUI::OnOpacityChanged,
                                         &DropShadowUI::OnColorChanged);
    loadSlider(ui->slDistance, 0, 300, p.distance);
    connectInt(ui->slDistance, this, &DropShadowUI::OnDistanceChanged);
    loadSlider(ui->slAngle, 0, 360, p.angle);
    connectInt(ui->slAngle, this, &DropShadowUI::OnAngleChanged);
    loadSlider(ui->slSpread, 0, 100, p.spread);
    connectInt(ui->slSpread, this, &DropShadowUI::OnSpreadChanged);
    loadSlider(ui->slSize, 0, 300, p.size);
    connectInt(ui->slSize, this, &DropShadowUI::OnSizeChanged);
}
// Supplies the destructor and the three handlers that loadHead was given. Opacity is passed with
// the slider's maximum, so a position of 40 out of 100 is stored as 0.4 in the combiner.
NUVEL_HEAD_HANDLERS(DropShadowUI, DropShadow)
void DropShadowUI::OnDistanceChanged(int v) { setInt<DropShadow>(&DropShadow::EffectParams::distance, v); }
void DropShadowUI::OnAngleChanged(int v) { setInt<DropShadow>(&DropShadow::EffectParams::angle, v); }
void DropShadowUI::OnSpreadChanged(int v) { setInt<DropShadow>(&DropShadow::EffectParams::spread, v); }
void DropShadowUI::OnSizeChanged(int v) { setInt<DropShadow>(&DropShadow::EffectParams::size, v); }

SatinUI::SatinUI(const LayerEffect::DataPointers& data, QWidget* parent)
    : EffectPanelBase(data, parent), ui(new Ui_SatinUIClass)
{
    ui->setupUi(this);
    const auto& p =
        loadHead<Satin>(this, ui, &SatinUI::OnBlendModeChanged, &SatinUI::OnOpacityChanged, &SatinUI::OnColorChanged);
    loadSlider(ui->slDistance, 0, 300, p.distance);
    connectInt(ui->slDistance, this, &SatinUI::OnDistanceChanged);
    // The angle ends at 180 here, while the shadow and emboss panels let it run to 360.
    loadSlider(ui->slAngle, 0, 180, p.angle);
    connectInt(ui->slAngle, this, &SatinUI::OnAngleChanged);
    loadSlider(ui->slSize, 0, 300, p.size);
    connectInt(ui->slSize, this, &SatinUI::OnSizeChanged);
    // Set before the signal is connected, so showing the stored flag does not call the handler.
    ui->checkBoxInvert->setCheckState(p.invert ? Qt::Checked : Qt::Unchecked);
    connect(ui->checkBoxInvert, &QCheckBox::stateChanged, this, &SatinUI::OnInvertChanged);
}
NUVEL_HEAD_HANDLERS(SatinUI, Satin)
void SatinUI::OnDistanceChanged(int v) { setInt<Satin>(&Satin::EffectParams::distance, v); }
void SatinUI::OnAngleChanged(int v) { setInt<Satin>(&Satin::EffectParams::angle, v); }
void SatinUI::OnSizeChanged(int v) { setInt<Satin>(&Satin::EffectParams::size, v); }
// 2 is Qt::Checked; a partially checked box reports 1 and therefore counts as not inverted.
void SatinUI::OnInvertChanged(int state) { setBool<Satin>(&Satin::EffectParams::invert, state == 2); }

OuterGlowUI::OuterGlowUI(const LayerEffect::DataPointers& data, QWidget* parent)
    : EffectPanelBase(data, parent), ui(new Ui_OuterGlowUIClass)
{
    ui->setupUi(this);
    const auto& p = loadHead<OuterGlow>(this, ui, &OuterGlowUI::OnBlendModeChanged, &OuterGlowUI::OnOpacityChanged,
                                        &OuterGlowUI::OnColorChanged);
    loadSlider(ui->slRange, 0, 100, p.range);
    connectInt(ui->slRange, this, &OuterGlowUI::OnRangeChanged);
    // Only the control is hidden. The range is still loaded and connected, so the stored value is
    // kept and a change made from code would still reach the effect.
    ui->slRange->hide();
    loadSlider(ui->slSpread, 0, 100, p.spread);
    connectInt(ui->slSpread, this, &OuterGlowUI::OnSpreadChanged);
    loadSlider(ui->slSize, 0, 300, p.size);
    connectInt(ui->slSize, this, &OuterGlowUI::OnSizeChanged);
}
NUVEL_HEAD_HANDLERS(OuterGlowUI, OuterGlow)
void OuterGlowUI::OnRangeChanged(int v) { setInt<OuterGlow>(&OuterGlow::EffectParams::range, v); }
void OuterGlowUI::OnSpreadChanged(int v) { setInt<OuterGlow>(&OuterGlow::EffectParams::spread, v); }
void OuterGlowUI::OnSizeChanged(int v) { setInt<OuterGlow>(&OuterGlow::EffectParams::size, v); }

// Works like the drop shadow panel, with choke in the place of spread; the handlers have to name
// InnerShadow, since the setters write only if the effect casts to the class given.
InnerShadowUI::InnerShadowUI(const LayerEffect::DataPointers& data, QWidget* parent)
    : EffectPanelBase(data, parent), ui(new Ui_InnerShadowUIClass)
{
    ui->setupUi(this);
    const auto& p = loadHead<InnerShadow>(this, ui, &InnerShadowUI::OnBlendModeChanged,
                                          &InnerShadowUI::OnOpacityChanged, &InnerShadowUI::OnColorChanged);
    loadSlider(ui->slDistance, 0, 300, p.distance);
    connectInt(ui->slDistance, this, &InnerShadowUI::OnDistanceChanged);
    loadSlider(ui->slAngle, 0, 360, p.angle);
    connectInt(ui->slAngle, this, &InnerShadowUI::OnAngleChanged);
    loadSlider(ui->slChoke, 0, 100, p.choke);
    connectInt(ui->slChoke, this, &InnerShadowUI::OnChokeChanged);
    loadSlider(ui->slSize, 0, 300, p.size);
    connectInt(ui->slSize, this, &InnerShadowUI::OnSizeChanged);
}
NUVEL_HEAD_HANDLERS(InnerShadowUI, InnerShadow)
void InnerShadowUI::OnDistanceChanged(int v) { setInt<InnerShadow>(&InnerShadow::EffectParams::distance, v); }
void InnerShadowUI::OnAngleChanged(int v) { setInt<InnerShadow>(&InnerShadow::EffectParams::angle, v); }
void InnerShadowUI::OnChokeChanged(int v) { setInt<InnerShadow>(&InnerShadow::EffectParams::choke, v); }
void InnerShadowUI::OnSizeChanged(int v) { setInt<InnerShadow>(&InnerShadow::EffectParams::size, v); }

InnerGlowUI::InnerGlowUI(const LayerEffect::DataPointers& data, QWidget* parent)
    : EffectPanelBase(data, parent), ui(new Ui_InnerGlowUIClass)
{
    ui->setupUi(this);
    const auto& p = loadHead<InnerGlow>(this, ui, &InnerGlowUI::OnBlendModeChanged, &InnerGlowUI::OnOpacityChanged,
                                        &InnerGlowUI::OnColorChanged);
    loadSlider(ui->slRange, 0, 100, p.range);
    connectInt(ui->slRange, this, &InnerGlowUI::OnRangeChanged);
    // As in the outer glow panel, the range slider is hidden but stays loaded and connected.
    ui->slRange->hide();
    loadSlider(ui->slChoke, 0, 100, p.choke);
    connectInt(ui->slChoke, this, &InnerGlowUI::OnChokeChanged);
    loadSlider(ui->slSize, 0, 300, p.size);
    connectInt(ui->slSize, this, &InnerGlowUI::OnSizeChanged);
}
NUVEL_HEAD_HANDLERS(InnerGlowUI, InnerGlow)
void InnerGlowUI::OnRangeChanged(int v) { setInt<InnerGlow>(&InnerGlow::EffectParams::range, v); }
void InnerGlowUI::OnChokeChanged(int v) { setInt<InnerGlow>(&InnerGlow::EffectParams::choke, v); }
void InnerGlowUI::OnSizeChanged(int v) { setInt<InnerGlow>(&InnerGlow::EffectParams::size, v); }

ColorStrokeUI::ColorStrokeUI(const LayerEffect::DataPointers& data, QWidget* parent)
    : EffectPanelBase(data, parent), ui(new Ui_ColorStrokeUIClass)
{
    ui->setupUi(this);
    const auto& p = loadHead<ColorStroke>(this, ui, &ColorStrokeUI::OnBlendModeChanged,
                                          &ColorStrokeUI::OnOpacityChanged, &ColorStrokeUI::OnColorChanged);
    // Size and border start at 1 and border ends at 99, so this panel cannot produce a zero size
    // or a border of 0 or 100.
    loadSlider(ui->slSize, 1, 200, p.size);
    connectInt(ui->slSize, this, &ColorStrokeUI::OnSizeChanged);
    loadSlider(ui->slSmooth, 0, 50, p.smooth);
    connectInt(ui->slSmooth, this, &ColorStrokeUI::OnSmoothChanged);
    loadSlider(ui->slBorder, 1, 99, p.border);
    connectInt(ui->slBorder, this, &ColorStrokeUI::OnBorderChanged);
    // The row is the stored value: 0 for Inner, 1 for Center, 2 for Outer. The order therefore has
    // to stay fixed, and a value outside 0..2 is shown as Inner.
    fillPositions(ui->cbPosition, {QStringLiteral("Inner"), QStringLiteral("Center"), QStringLiteral("Outer")},
                  p.position);
    connect(ui->cbPosition, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ColorStrokeUI::OnPositionChanged);
}
NUVEL_HEAD_HANDLERS(ColorStrokeUI, ColorStroke)
void ColorStrokeUI::OnSizeChanged(int v) { setInt<ColorStroke>(&ColorStroke::EffectParams::size, v); }
void ColorStrokeUI::OnSmoothChanged(int v) { setInt<ColorStroke>(&ColorStroke::EffectParams::smooth, v); }
void ColorStrokeUI::OnBorderChanged(int v) { setInt<ColorStroke>(&ColorStroke::EffectParams::border, v); }
void ColorStrokeUI::OnPositionChanged(int index)
{
    // Guards against the -1 of an empty selection, which would otherwise be stored as Inner.
    if (index >= 0)
        setInt<ColorStroke>(&ColorStroke::EffectParams::position, comboData(ui->cbPosition, index));
}

PerspectiveShadowUI::PerspectiveShadowUI(const LayerEffect::DataPointers& data, QWidget* parent)
    : EffectPanelBase(data, parent), ui(new Ui_PerspectiveShadowUIClass)
{
    ui->setupUi(this);
    const auto& p = loadHead<PerspectiveShadow>(this, ui, &PerspectiveShadowUI::OnBlendModeChanged,
                                                &PerspectiveShadowUI::OnOpacityChanged,
                                                &PerspectiveShadowUI::OnColorChanged);
    loadSlider(ui->slDamp, 0, 100, p.damp);
    connectInt(ui->slDamp, this, &PerspectiveShadowUI::OnDampChanged);
    loadSlider(ui->slAngle, 0, 360, p.angle);
    connectInt(ui->slAngle, this, &PerspectiveShadowUI::OnAngleChanged);
    // The ends 0 and 90 are left out here, whereas the emboss panel allows both.
    loadSlider(ui->slAltitude, 1, 89, p.altitude);
    connectInt(ui->slAltitude, this, &PerspectiveShadowUI::OnAltitudeChanged);
    loadSlider(ui->slSpread, 0, 100, p.spread);
    connectInt(ui->slSpread, this, &PerspectiveShadowUI::OnSpreadChanged);
    // Hidden after loading; the spread keeps its stored value unless the slider is moved from
    // code.
    ui->slSpread->hide();
    loadSlider(ui->slSmooth, 0, 100, p.smooth);
    connectInt(ui->slSmooth, this, &PerspectiveShadowUI::OnSmoothChanged);
}
NUVEL_HEAD_HANDLERS(PerspectiveShadowUI, PerspectiveShadow)
void PerspectiveShadowUI::OnDampChanged(int v) { setInt<PerspectiveShadow>(&PerspectiveShadow::EffectParams::damp, v); }
void PerspectiveShadowUI::OnAngleChanged(int v) { setInt<PerspectiveShadow>(&PerspectiveShadow::EffectParams::angle, v); }
void PerspectiveShadowUI::OnAltitudeChanged(int v)
{
    setInt<PerspectiveShadow>(&PerspectiveShadow::EffectParams::altitude, v);
}
void PerspectiveShadowUI::OnSpreadChanged(int v) { setInt<PerspectiveShadow>(&PerspectiveShadow::EffectParams::spread, v); }
void PerspectiveShadowUI::OnSmoothChanged(int v) { setInt<PerspectiveShadow>(&PerspectiveShadow::EffectParams::smooth, v); }

#undef NUVEL_HEAD_HANDLERS

// A null parent leaves ownership with the caller; otherwise Qt deletes the panel together with its
// parent.
QWidget* MakeLayerEffectPanel(const LayerEffect::DataPointers& data, QWidget* parent)
{
    // The layer is tested first because the later tests read its effect list. An index equal to
    // the list's size is already rejected: with two effects only 0 and 1 pass.
    if (!data.layer || data.effectIndex < 0 || size_t(data.effectIndex) >= data.layer->Effects().size())
        return nullptr;
    const LayerEffect* effect = data.layer->Effects()[size_t(data.effectIndex)].get();
    if (!effect)
        return nullptr;
    // The type chosen here has to agree with the class the panel casts to. With a mismatch
    // currentParams returns null, so the panel would show defaults and ignore every change. A new
    // effect type needs a case here, or it gets no panel.
    switch (effect->GetLayerEffectType()) {
    case LayerEffect::tEmboss:
    case LayerEffect::tBevel:
    case LayerEffect::tScarf: return new EmbossUI(data, parent);
    case LayerEffect::tColorOverlay: return new ColorOverlayUI(data, parent);
    case LayerEffect::tDropShadow: return new DropShadowUI(data, parent);
    case LayerEffect::tInnerShadow: return new InnerShadowUI(data, parent);
    case LayerEffect::tSatin: return new SatinUI(data, parent);
    case LayerEffect::tOuterGlow: return new OuterGlowUI(data, parent);
    case LayerEffect::tInnerGlow: return new InnerGlowUI(data, parent);
    case LayerEffect::tColorStroke: return new ColorStrokeUI(data, parent);
    case LayerEffect::tPerspectiveShadow: return new PerspectiveShadowUI(data, parent);
    default: return nullptr;
    }
}

// Has to run before the MakePropertyUI calls that are to use these factories. The lambdas capture
// nothing, so they depend on no object's lifetime.
void InstallLayerEffectPanels()
{
    LayerEffect::SetPropertyUIFactory([](const void* context) -> QObject* {
        if (!context)
            return nullptr;
        // The context arrives as an untyped pointer and the cast cannot check it: for effects it
        // has to point to a DataPointers. The panel is made without a parent, so whoever asked for
        // it has to own or reparent it.
        return MakeLayerEffectPanel(*static_cast<const LayerEffect::DataPointers*>(context), nullptr);
    });
    // Here the context is the layer itself, not a DataPointers as for effects; mixing up the two
    // would compile and read the wrong memory.
    LayerCombiner::SetPropertyUIFactory([](const void* context) -> QObject* {
        return context ? new CombinerUI(static_cast<const Layer*>(context)) : nullptr;
    });
    // This factory receives a typed layer pointer, so no cast is needed; null again gives no
    // panel.
    ArtisticLayer::SetPropertyUIFactory(
        [](const ArtisticLayer* layer) -> QObject* { return layer ? new ArtisticLayerUI(layer) : nullptr; });
}

} // namespace Document
} // namespace Nuvel
