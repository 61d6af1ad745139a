#pragma once
// The option panels of the layer effects. A panel shows the parameters of one
// effect of one layer and edits them live: the host makes it (through the
// effect's MakePropertyUI, or MakeLayerEffectPanel), calls start() with the
// workspace, shows it, and ends it with accept(true) for OK or accept(false)
// for Cancel. Between start and accept the panel keeps one transaction
// "Layer Effect Options" open (busy mode BusyPanel); each differing change is
// written into the effect of a writable copy of the layer and that effect is
// invalidated in the scene graph at once. accept(true) commits one undo step
// when the effect's parameters differ from those the panel started with;
// every other ending rolls the transaction back. Equal values, changes
// before start and negative combo box indices write nothing.
//
// Emboss, Bevel and Scarf share EmbossUI; the eight single-colour effects
// have a panel each. A panel is used for one edit and destroyed after accept.

#include "document/Layer.h"
#include "document/LayerEffect.h"
#include "document/effects/ColorOverlay.h"
#include "document/effects/ColorStroke.h"
#include "document/effects/DropShadow.h"
#include "document/effects/Emboss.h"
#include "document/effects/InnerGlow.h"
#include "document/effects/InnerShadow.h"
#include "document/effects/OuterGlow.h"
#include "document/effects/PerspectiveShadow.h"
#include "document/effects/Satin.h"

#include "colorstorage/ColorExchange.h"

#include <QWidget>

class Ui_EmbossUIClass;
class Ui_ColorOverlayUIClass;
class Ui_DropShadowUIClass;
class Ui_SatinUIClass;
class Ui_OuterGlowUIClass;
class Ui_InnerShadowUIClass;
class Ui_InnerGlowUIClass;
class Ui_ColorStrokeUIClass;
class Ui_PerspectiveShadowUIClass;
class QComboBox;

namespace Nuvel {
namespace GUI {
class Param;
}
namespace Document {

class WorkSpace;

namespace PanelDetail {

// What every effect panel holds and does: the workspace, the layer as shown
// when the panel was made, the effect's index and the writable copy of the
// layer once the first change is written.
class EffectPanelBase : public QWidget {
public:
    EffectPanelBase(const LayerEffect::DataPointers& data, QWidget* parent);

    void startEdit(WorkSpace* workSpace);
    void acceptEdit(bool ok);
    void AllocLayerRW();

    // The effect that reads go to (nullptr when the index is not an effect of
    // the expected class).
    template <class E>
    const E* currentEffect() const
    {
        if (!currentLayer || effectIndex < 0 || size_t(effectIndex) >= currentLayer->Effects().size())
            return nullptr;
        return dynamic_cast<const E*>(currentLayer->Effects()[size_t(effectIndex)].get());
    }
    template <class E>
    const typename E::EffectParams* currentParams() const
    {
        const E* e = currentEffect<E>();
        return e ? &e->Params() : nullptr;
    }
    bool canEdit() const;
    // Makes the layer and the effect writable and returns the effect's
    // parameters to write into.
    template <class E>
    typename E::EffectParams* writableParams()
    {
        AllocLayerRW();
        auto* e = dynamic_cast<E*>(rwEffect());
        return e ? &e->rwParams() : nullptr;
    }
    // Invalidates the effect and, when asked, sends PreviewUpdate.
    void finishChange(bool sendChanges);

    template <class E>
    void setInt(int E::EffectParams::*field, int value, bool sendChanges = true)
    {
        if (!canEdit())
            return;
        const auto* p = currentParams<E>();
        if (!p || p->*field == value)
            return;
        if (auto* w = writableParams<E>()) {
            w->*field = value;
            finishChange(sendChanges);
        }
    }
    template <class E>
    void setBool(bool E::EffectParams::*field, bool value)
    {
        if (!canEdit())
            return;
        const auto* p = currentParams<E>();
        if (!p || p->*field == value)
            return;
        if (auto* w = writableParams<E>()) {
            w->*field = value;
            finishChange(true);
        }
    }
    template <class E>
    void setColor(DataStorage::ColorExchange E::EffectParams::*field, const DataStorage::ColorExchange& value,
                  bool sendChanges = true)
    {
        if (!canEdit())
            return;
        const auto* p = currentParams<E>();
        if (!p || value.IsEqual(p->*field, false))
            return;
        if (auto* w = writableParams<E>()) {
            w->*field = value;
            finishChange(sendChanges);
        }
    }
    // Opacity from the slider value (value / maximum, clamped to 0..1).
    template <class E>
    void setOpacity(int value, int maximum, bool sendChanges = true)
    {
        if (!canEdit())
            return;
        const auto* p = currentParams<E>();
        if (!p)
            return;
        float opacity = maximum > 0 ? float(value) / float(maximum) : 1.0f;
        opacity = opacity < 0.0f ? 0.0f : (opacity > 1.0f ? 1.0f : opacity);
        float old = p->combiner ? p->combiner->OpacityCoeff() : 1.0f;
        if (old == opacity)
            return;
        if (auto* w = writableParams<E>()) {
            writableCombiner(w->combiner)->SetOpacityCoeff(opacity);
            finishChange(sendChanges);
        }
    }
    template <class E>
    void setMode(QComboBox* combo, int index, bool sendChanges = true)
    {
        if (index < 0 || !canEdit())
            return;
        const auto* p = currentParams<E>();
        if (!p)
            return;
        int mode = comboData(combo, index);
        int old = p->combiner ? int(p->combiner->Mode()) : int(LayerCombiner::Normal);
        if (old == mode)
            return;
        if (auto* w = writableParams<E>()) {
            writableCombiner(w->combiner)->SetMode(LayerCombiner::eMode(mode));
            finishChange(sendChanges);
        }
    }

    // Loading the controls.
    static void loadMode(QComboBox* combo, const shared_ptr<LayerCombiner>& combiner);
    static void loadOpacity(GUI::Param* slider, const shared_ptr<LayerCombiner>& combiner);
    static void loadSlider(GUI::Param* slider, int minimum, int maximum, int value);
    static int comboData(QComboBox* combo, int index);
    static LayerCombiner* writableCombiner(shared_ptr<LayerCombiner>& combiner);

    WorkSpace* workSpace = nullptr;
    const Layer* layer = nullptr;
    int effectIndex = -1;
    const Layer* currentLayer = nullptr;
    Layer* writableLayer = nullptr;

private:
    LayerEffect* rwEffect();
};

} // namespace PanelDetail

class EmbossUI : public PanelDetail::EffectPanelBase {
    Q_OBJECT
public:
    EmbossUI(const LayerEffect::DataPointers& data, QWidget* parent = nullptr);
    ~EmbossUI() override;
    Ui_EmbossUIClass* form() const { return ui; }

protected slots:
    void OnBlendModeChanged(int index);
    void OnHlOpacityChanged(int value);
    void OnHlColorChanged(Nuvel::DataStorage::ColorExchange color);
    void OnShOpacityChanged(int value);
    void OnShColorChanged(Nuvel::DataStorage::ColorExchange color);
    void OnSizeChanged(int value);
    void OnSmoothChanged(int value);
    void OnAngleChanged(int value);
    void OnAltitudeChanged(int value);
    void OnDepthChanged(int value);
    void OnBorderChanged(int value);
    void OnPositionChanged(int index);
public slots:
    void start(Nuvel::Document::WorkSpace* workSpace) { startEdit(workSpace); }
    void accept(bool ok) { acceptEdit(ok); }

private:
    Ui_EmbossUIClass* ui = nullptr;
};

class ColorOverlayUI : public PanelDetail::EffectPanelBase {
    Q_OBJECT
public:
    ColorOverlayUI(const LayerEffect::DataPointers& data, QWidget* parent = nullptr);
    ~ColorOverlayUI() override;
    Ui_ColorOverlayUIClass* form() const { return ui; }
public slots:
    void start(Nuvel::Document::WorkSpace* workSpace) { startEdit(workSpace); }
    void accept(bool ok) { acceptEdit(ok); }
protected slots:
    void OnBlendModeChanged(int index);
    void OnOpacityChanged(int value);
    void OnColorChanged(Nuvel::DataStorage::ColorExchange color);

private:
    Ui_ColorOverlayUIClass* ui = nullptr;
};

class DropShadowUI : public PanelDetail::EffectPanelBase {
    Q_OBJECT
public:
    DropShadowUI(const LayerEffect::DataPointers& data, QWidget* parent = nullptr);
    ~DropShadowUI() override;
    Ui_DropShadowUIClass* form() const { return ui; }
protected slots:
    void OnBlendModeChanged(int index);
    void OnOpacityChanged(int value);
    void OnColorChanged(Nuvel::DataStorage::ColorExchange color);
    void OnDistanceChanged(int value);
    void OnAngleChanged(int value);
    void OnSpreadChanged(int value);
    void OnSizeChanged(int value);
public slots:
    void start(Nuvel::Document::WorkSpace* workSpace) { startEdit(workSpace); }
    void accept(bool ok) { acceptEdit(ok); }

private:
    Ui_DropShadowUIClass* ui = nullptr;
};

class SatinUI : public PanelDetail::EffectPanelBase {
    Q_OBJECT
public:
    SatinUI(const LayerEffect::DataPointers& data, QWidget* parent = nullptr);
    ~SatinUI() override;
    Ui_SatinUIClass* form() const { return ui; }
protected slots:
    void OnBlendModeChanged(int index);
    void OnOpacityChanged(int value);
    void OnColorChanged(Nuvel::DataStorage::ColorExchange color);
    void OnDistanceChanged(int value);
    void OnAngleChanged(int value);
    void OnSizeChanged(int value);
    void OnInvertChanged(int state);
public slots:
    void start(Nuvel::Document::WorkSpace* workSpace) { startEdit(workSpace); }
    void accept(bool ok) { acceptEdit(ok); }

private:
    Ui_SatinUIClass* ui = nullptr;
};

class OuterGlowUI : public PanelDetail::EffectPanelBase {
    Q_OBJECT
public:
    OuterGlowUI(const LayerEffect::DataPointers& data, QWidget* parent = nullptr);
    ~OuterGlowUI() override;
    Ui_OuterGlowUIClass* form() const { return ui; }
protected slots:
    void OnBlendModeChanged(int index);
    void OnOpacityChanged(int value);
    void OnColorChanged(Nuvel::DataStorage::ColorExchange color);
    void OnRangeChanged(int value);
    void OnSpreadChanged(int value);
    void OnSizeChanged(int value);
public slots:
    void start(Nuvel::Document::WorkSpace* workSpace) { startEdit(workSpace); }
    void accept(bool ok) { acceptEdit(ok); }

private:
    Ui_OuterGlowUIClass* ui = nullptr;
};

class InnerShadowUI : public PanelDetail::EffectPanelBase {
    Q_OBJECT
public:
    InnerShadowUI(const LayerEffect::DataPointers& data, QWidget* parent = nullptr);
    ~InnerShadowUI() override;
    Ui_InnerShadowUIClass* form() const { return ui; }
protected slots:
    void OnBlendModeChanged(int index);
    void OnOpacityChanged(int value);
    void OnColorChanged(Nuvel::DataStorage::ColorExchange color);
    void OnDistanceChanged(int value);
    void OnAngleChanged(int value);
    void OnChokeChanged(int value);
    void OnSizeChanged(int value);
public slots:
    void start(Nuvel::Document::WorkSpace* workSpace) { startEdit(workSpace); }
    void accept(bool ok) { acceptEdit(ok); }

private:
    Ui_InnerShadowUIClass* ui = nullptr;
};

class InnerGlowUI : public PanelDetail::EffectPanelBase {
    Q_OBJECT
public:
    InnerGlowUI(const LayerEffect::DataPointers& data, QWidget* parent = nullptr);
    ~InnerGlowUI() override;
    Ui_InnerGlowUIClass* form() const { return ui; }
protected slots:
    void OnBlendModeChanged(int index);
    void OnOpacityChanged(int value);
    void OnColorChanged(Nuvel::DataStorage::ColorExchange color);
    void OnRangeChanged(int value);
    void OnChokeChanged(int value);
    void OnSizeChanged(int value);
public slots:
    void start(Nuvel::Document::WorkSpace* workSpace) { startEdit(workSpace); }
    void accept(bool ok) { acceptEdit(ok); }

private:
    Ui_InnerGlowUIClass* ui = nullptr;
};

class ColorStrokeUI : public PanelDetail::EffectPanelBase {
    Q_OBJECT
public:
    ColorStrokeUI(const LayerEffect::DataPointers& data, QWidget* parent = nullptr);
    ~ColorStrokeUI() override;
    Ui_ColorStrokeUIClass* form() const { return ui; }
protected slots:
    void OnBlendModeChanged(int index);
    void OnOpacityChanged(int value);
    void OnColorChanged(Nuvel::DataStorage::ColorExchange color);
    void OnSizeChanged(int value);
    void OnPositionChanged(int index);
    void OnSmoothChanged(int value);
    void OnBorderChanged(int value);
public slots:
    void start(Nuvel::Document::WorkSpace* workSpace) { startEdit(workSpace); }
    void accept(bool ok) { acceptEdit(ok); }

private:
    Ui_ColorStrokeUIClass* ui = nullptr;
};

class PerspectiveShadowUI : public PanelDetail::EffectPanelBase {
    Q_OBJECT
public:
    PerspectiveShadowUI(const LayerEffect::DataPointers& data, QWidget* parent = nullptr);
    ~PerspectiveShadowUI() override;
    Ui_PerspectiveShadowUIClass* form() const { return ui; }
protected slots:
    void OnBlendModeChanged(int index);
    void OnOpacityChanged(int value);
    void OnColorChanged(Nuvel::DataStorage::ColorExchange color);
    void OnDampChanged(int value);
    void OnAngleChanged(int value);
    void OnAltitudeChanged(int value);
    void OnSpreadChanged(int value);
    void OnSmoothChanged(int value);
public slots:
    void start(Nuvel::Document::WorkSpace* workSpace) { startEdit(workSpace); }
    void accept(bool ok) { acceptEdit(ok); }

private:
    Ui_PerspectiveShadowUIClass* ui = nullptr;
};

// The panel of the effect at data (nullptr for an unknown effect or index).
QWidget* MakeLayerEffectPanel(const LayerEffect::DataPointers& data, QWidget* parent = nullptr);
// Lets the effects' MakePropertyUI make these panels, the layer
// combiner's MakePropertyUI the blend property panel (CombinerUI.h) and the
// artistic layer's MakePropertyUI its panel (ArtisticLayerUI.h).
void InstallLayerEffectPanels();

} // namespace Document
} // namespace Nuvel
