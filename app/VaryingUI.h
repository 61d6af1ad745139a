#pragma once
// The stroke-variation parameter panel: nine parameter rows for the
// variation values of the oil-stroke option set (per-stroke hue,
// saturation and luminance variation, prior image correction, prior image
// deformation). The editor window keeps it off screen, but it still holds
// the variation values of every preset and option set applied and hands
// them back when the window collects its options. Same conversions and
// signal as OilstrUI. GUI thread only.

#include "app/PanelHelpers.h"
#include "effect/BasePreset.h"
#include "effect/OilstrOption.h"

#include <QFrame>

#include <array>

class Ui_VaryingUIClass;

class VaryingUI : public QFrame
{
    Q_OBJECT
public:
    // The nine rows in the order of VaryingOption: code, widget range and
    // the value a preset without the code stands for.
    static std::array<Nuvel::Panels::IntRow, 9> const rows;

    explicit VaryingUI(QWidget* parent = nullptr);
    ~VaryingUI() override;

    // Defaults, then the nine values of the preset as they stand (not held
    // in the widget ranges).
    static void fromPresetTo(Nuvel::Effect::BasePreset const& preset, Nuvel::Effect::VaryingOption& option);
    void toScreenFrom(Nuvel::Effect::BasePreset const& preset);
    void toScreenFrom(Nuvel::Effect::VaryingOption const& option);
    void fromScreenTo(Nuvel::Effect::VaryingOption& option) const;
    void fromScreenTo(Nuvel::Effect::BasePreset& preset) const;

    Ui_VaryingUIClass* form() const { return ui; }

signals:
    void valueChanged();

private slots:
    void Retranslate();
    void optionValueChanged();

private:
    void showValues(int const (&values)[9]);

    Ui_VaryingUIClass* ui;
    bool updating = false;
};
