#include "app/Presets.h"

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

} // namespace Nuvel
