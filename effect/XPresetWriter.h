#pragma once
// Writes presets as a ".corvanta" XML file: a "preset_list" root with one
// "preset" element per preset, its options grouped by option set in the
// order of ns_XmlTools::s_optionDef. Options that the table does not know are
// not written. The caller opens and closes the device.

#include "effect/BasePreset.h"
#include "effect/OptionDef.h"

#include <QList>
#include <QXmlStreamWriter>

class QIODevice;

class XPresetWriter : public QXmlStreamWriter
{
public:
    XPresetWriter();

    // The list form with the presets from index `first` on. Returns true.
    bool writeFile(QIODevice* device, QList<Nuvel::BasePreset> const& list, int first = 0);
    // The single-preset form (root "preset", oil options only). Returns true.
    bool writeFile(QIODevice* device, Nuvel::BasePreset const& preset);

    void writePreset(ns_XmlTools::OptionSet from);
    void writeOptionSet(ns_XmlTools::OptionSet set);
    void writeOption(ns_XmlTools::OptionDef const& row);

private:
    Nuvel::BasePreset const* m_preset = nullptr;
    QString const m_notFound = QStringLiteral("***Not Found***");
};
