#include "app/Presets.h"

#include "app/OptionsBlock.h"
#include "effect/OilstrPlugin.h"
#include "effect/OptionDef.h"
#include "effect/XPresetReader.h"

#include <QFile>

namespace Nuvel {

namespace {
QList<BasePreset> readShipped()
{
    initEffectResources();
    QList<BasePreset> list;
    QFile file(QStringLiteral(":/Resources/presets.corvanta"));
    if (file.open(QIODevice::ReadOnly)) {
        XPresetReader reader;
        reader.readFile(&file, list);
    }
    return list;
}

QString bareName(QString name)
{
    name = name.trimmed();
    if (name.startsWith(QStringLiteral("NUVEL "), Qt::CaseInsensitive))
        name = name.mid(6);
    return name;
}

bool findShipped(QString const& name, BasePreset* found)
{
    for (BasePreset const& p : readShipped())
        if (bareName(p.name()).compare(bareName(name), Qt::CaseInsensitive) == 0) {
            *found = p;
            return true;
        }
    return false;
}

// The block the preset's values make: the values become records in the
// form presets and scripts share, which the stage readers take in range.
OptionsBlock presetBlock(BasePreset const& preset)
{
    ParamTree raw;
    for (BasePreset::KeyAndValue const& kv : preset.values()) {
        ns_XmlTools::OptionDef const* def = ns_XmlTools::findOption(kv.code);
        if (!def)
            continue;
        switch (def->type) {
        case ns_XmlTools::BooleanType: glue_addBooleanParam(raw, kv.code, preset.get(kv.code, false)); break;
        case ns_XmlTools::TextType: glue_addStringParam(raw, kv.code, kv.value.toUtf8().toStdString()); break;
        default: glue_addIntParam(raw, kv.code, kv.value.toInt()); break;
        }
    }
    OptionsBlock block;
    block.initNew();
    OilstrPlugin oil;
    oil.loadFrom(raw);
    block.setOilOption(oil);
    block.surface.loadFrom(raw);
    block.artsign.loadFrom(raw);
    return block;
}
} // namespace

QStringList builtInPresetNames()
{
    QStringList names;
    for (BasePreset const& p : readShipped())
        names << bareName(p.name());
    return names;
}

bool builtInPreset(QString const& name, OilstrOption* options)
{
    for (BasePreset const& p : readShipped()) {
        if (bareName(p.name()).compare(bareName(name), Qt::CaseInsensitive) != 0)
            continue;
        OilstrOption o;
        for (int i = 0; i < 17; ++i) {
            unsigned long const code = s_oilValues[i].code;
            if (p.contains(code))
                o.value(i) = std::max(s_oilValues[i].minimum,
                                      std::min(s_oilValues[i].maximum, p.get(code, s_oilValues[i].defaultValue)));
        }
        *options = o;
        return true;
    }
    return false;
}

bool builtInPresetRecords(QString const& name, ParamTree* records)
{
    BasePreset preset;
    if (!findShipped(name, &preset))
        return false;
    OptionsBlock const block = presetBlock(preset);
    records->clear();
    OilstrPlugin(block.oilOption()).unloadTo(*records);
    block.surface.unloadTo(*records);
    block.artsign.unloadTo(*records);
    return true;
}

bool builtInPresetOptions(QString const& name, sPluginOption* options)
{
    BasePreset preset;
    if (!findShipped(name, &preset))
        return false;
    *options = presetBlock(preset).options();
    return true;
}

} // namespace Nuvel
