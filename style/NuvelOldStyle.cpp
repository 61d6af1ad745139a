#include "style/NuvelOldStyle.h"

#include <QPixmapCache>
#include <QStyleFactory>
#include <QVariant>

namespace Nuvel {
namespace Style {

NuvelOldStyle::NuvelOldStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Windows")))
{
    setObjectName(QStringLiteral("NuvelOldStyle"));
    setProperty("ResourcePath", QStringLiteral(":/OldStyle/"));
}

NuvelOldStyle::~NuvelOldStyle() = default;

QString NuvelOldStyle::prefix() const { return property("ResourcePath").toString(); }

bool NuvelOldStyle::getPixmap(char const* name, QPixmap& out) const { return loadPixmap(name, out); }

bool NuvelOldStyle::loadPixmap(char const* name, QPixmap& out) const
{
    QString const key = QString::fromUtf8(name);
    if (QPixmapCache::find(key, &out))
        return true;
    QPixmap loaded;
    // The root through the virtual slot first (a subclass may answer with
    // another root), then the property itself.
    if (!loaded.load(prefix() + key) && !loaded.load(NuvelOldStyle::prefix() + key))
        return false;
    out = loaded;
    QPixmapCache::insert(key, out);
    return true;
}

} // namespace Style
} // namespace Nuvel
