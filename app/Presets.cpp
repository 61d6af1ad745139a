#include "app/Presets.h"

#include "app/OptionsBlock.h"
#include "effect/XPresetReader.h"

#include <QFile>

namespace Nuvel {

using namespace Effect;
using Signature::ArtsignOption;
using Surface::SurfaceOption;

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

// The block of the preset's values, each stage's values read and held in
// range by its option type.
OptionsBlock presetBlock(BasePreset const& preset)
{
    OptionsBlock block;
    block.initNew();
    block.setOilOption(OilstrOption::fromPreset(preset));
    block.surface.loadFrom(SurfaceOption::fromPreset(preset));
    block.artsign.loadFrom(ArtsignOption::fromPreset(preset));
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
        *options = OilstrOption::fromPreset(p);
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
    block.oilOption().toRecords(*records);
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
