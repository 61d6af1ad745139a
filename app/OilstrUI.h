#pragma once
// The oil-stroke parameter panel of the editor window: eight parameter rows
// for the oil values of the stage's option set (simplicity, saturation,
// stroke length, thickness, intensity, curvature, width multiplier,
// randomness limit). It translates between its widgets, an option set and
// a preset, and announces every change the user makes with valueChanged();
// values applied by program announce nothing.
//
// The saturation row ends at 70 while an option set and a preset may hold
// up to 100: fromPresetTo keeps such a value, the widget shows it clamped.
// GUI thread only.

#include "app/PanelHelpers.h"
#include "effect/BasePreset.h"
#include "effect/OilstrOption.h"

#include <QFrame>

#include <array>

class Ui_OilstrUIClass;

class OilstrUI : public QFrame
{
    Q_OBJECT
public:
    // The eight rows in the order of the option set's oil values: code,
    // widget range and the value a preset without the code stands for.
    static std::array<Nuvel::Panels::IntRow, 8> const rows;
    // The range a preset's value is held in when it becomes an option set
    // (saturation 0..100, the others the widget's range).
    static std::array<Nuvel::Panels::IntRow, 8> const presetRanges;

    explicit OilstrUI(QWidget* parent = nullptr);
    ~OilstrUI() override;

    // Option set from a preset, without the widgets: defaults everywhere,
    // then the eight oil values of the preset (absent codes give the
    // preset default), each held in its preset range.
    static void fromPresetTo(Nuvel::Effect::BasePreset const& preset, Nuvel::Effect::OilstrOption& option);
    // Shows values; the widgets clamp them into their ranges. No signal.
    void toScreenFrom(Nuvel::Effect::BasePreset const& preset);
    void toScreenFrom(Nuvel::Effect::OilstrOption const& option);
    // Resets the whole option set (the variation part included) to its
    // defaults, then stores the eight widget values. Callers that keep a
    // variation part read it after this call (VaryingUI::fromScreenTo).
    void fromScreenTo(Nuvel::Effect::OilstrOption& option) const;
    // Sets the eight codes to the widget values (first entry of a code
    // replaced in place, a missing code appended), in row order.
    void fromScreenTo(Nuvel::Effect::BasePreset& preset) const;

    Ui_OilstrUIClass* form() const { return ui; }

signals:
    void valueChanged();

private slots:
    void Retranslate();
    void optionValueChanged();

private:
    void showValues(int const (&values)[8]);

    Ui_OilstrUIClass* ui;
    bool updating = false;
};
