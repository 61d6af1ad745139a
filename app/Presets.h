#pragma once
// The built-in presets by name, for runs without the editor window.

#include "effect/EffectParams.h"
#include "effect/OilstrOption.h"

#include <QString>
#include <QStringList>

namespace Nuvel {

struct sPluginOption;

// The names of the shipped presets, in their order.
QStringList builtInPresetNames();
// The oil options of the shipped preset `name` (with or without the
// maker's prefix, case-insensitive); false when there is no such preset.
bool builtInPreset(QString const& name, Effect::OilstrOption* options);
// The scripting records of the shipped preset `name` for all three stages,
// as a recorded action holds them (the stage writers' records of the
// preset's values, each held in its range; a stage the preset leaves out
// is at its defaults, the canvas and signature switched off). False when
// there is no such preset.
bool builtInPresetRecords(QString const& name, ParamTree* records);
// The option sets of all three stages of the shipped preset `name`.
bool builtInPresetOptions(QString const& name, sPluginOption* options);

} // namespace Nuvel
