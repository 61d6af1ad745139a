#pragma once
// Writes presets as a ".corvanta" XML file: a "preset_list" root with one
// "preset" element per preset, its options grouped by option set in the
// order of s_optionDef (OptionDef.h). Options that the table does not
// know are not written. The caller opens and closes the device.

#include "effect/BasePreset.h"
#include "effect/OptionDef.h"

#include <QList>
#include <QXmlStreamWriter>

class QIODevice;

namespace Nuvel {
namespace Effect {

class XPresetWriter : public QXmlStreamWriter
{
public:
    XPresetWriter();

    // The list form with the presets from index `first` on. Returns true.
    bool writeFile(QIODevice* device, QList<BasePreset> const& list, int first = 0);
    // The single-preset form (root "preset", oil options only). Returns true.
    bool writeFile(QIODevice* device, BasePreset const& preset);

    void writePreset(OptionSet from);
    void writeOptionSet(OptionSet set);
    void writeOption(OptionDef const& row);

private:
    BasePreset const* m_preset = nullptr;
    QString const m_notFound = QStringLiteral("***Not Found***");
};

} // namespace Effect
} // namespace Nuvel
