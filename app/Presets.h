#pragma once
// The built-in presets by name, for runs without the editor window.

#include "effect/OilstrOption.h"

#include <QString>
#include <QStringList>

namespace Nuvel {

// The names of the shipped presets, in their order.
QStringList builtInPresetNames();
// The oil options of the shipped preset `name` (with or without the
// maker's prefix, case-insensitive); false when there is no such preset.
bool builtInPreset(QString const& name, OilstrOption* options);

} // namespace Nuvel
