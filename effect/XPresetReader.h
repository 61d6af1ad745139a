#pragma once
// Reads a ".corvanta" preset file (root "preset_list", version "1.0", style
// "Corvanta"). Unknown elements, codes without a table row and options filed
// under the wrong set are skipped. On failure errorString(), lineNumber() and
// columnNumber() tell what and where. The caller opens and closes the device.

#include "effect/BasePreset.h"
#include "effect/OptionDef.h"

#include <QList>
#include <QXmlStreamReader>

class QIODevice;

namespace Nuvel {
namespace Effect {

class XPresetReader : public QXmlStreamReader
{
public:
    XPresetReader();

    // Replaces list with the presets of the file; true when no error
    // occurred. On failure list may hold the presets read before the error.
    bool readFile(QIODevice* device, QList<BasePreset>& list);

    void readPreset();
    void readOptionSet(OptionSet set);
    void readOption(OptionSet set);
    void readUnknownElement();

    // Reader limits for files from outside: at most this many presets and
    // options per preset; more is an error.
    static int const maxPresets = 10000;
    static int const maxOptionsPerPreset = 1000;

private:
    BasePreset* m_preset = nullptr;
    int m_options = 0;
};

// Makes the resources of the effect library (the shipped presets,
// ":/Resources/presets.corvanta") available; call once before reading them
// from a program that links the library statically.
void initEffectResources();

} // namespace Effect
} // namespace Nuvel
