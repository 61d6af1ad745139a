/*
 * Reads, stores and installs the application's style, and gives the viewports a colour lookup into
 * it. The choice read from the settings and the one the user confirms both end in install, and
 * both skip it when the name matches the style they compare with.
 */
#include "app/SkinSetting.h"

#include "app/AppVars.h"
#include "app/NuvelApplication.h"
#include "gpu/ViewportHooks.h"
#include "style/ExtendedPalette.h"
#include "style/Skin.h"
#include "style/StyleManager.h"

#include <QApplication>
#include <QSettings>
#include <QStyle>

namespace Nuvel {

namespace {

QString const kStyleKey = QStringLiteral("Style");

void install(QString const& name)
{
    Style::StyleManager::applyStyle(Style::StyleManager::createStyle(name));
}

} // namespace

bool applyStyleSetting(QSettings const& settings)
{
    QString const name = settings.value(kStyleKey).toString();
    if (name.isEmpty())
        return false;
    QStyle const* current = QApplication::style();
    if (current && current->objectName() == name)
        return false;
    install(name);
    return true;
}

bool applyUserStyle()
{
    // The cast also turns down a null instance and a plain QCoreApplication, neither of which has
    // a widget style.
    QCoreApplication* const instance = QCoreApplication::instance();
    if (!qobject_cast<QApplication*>(instance))
        return false;
    if (auto* app = qobject_cast<NuvelApplication*>(instance))
        return applyStyleSetting(app->appSettings());
    QSettings const settings(QSettings::UserScope, AppVars::companyName(), AppVars::applicationName());
    return applyStyleSetting(settings);
}

bool storeStyleChoice(QSettings& settings, QString const& name, QString const& styleAtOpen)
{
    // Written before the comparison, so that going back to the style in use still replaces another
    // name in the settings.
    settings.setValue(kStyleKey, name);
    if (name == styleAtOpen)
        return false;
    install(name);
    return true;
}

void installViewportSkinColour()
{
    GPU::ViewportHooks hooks = GPU::viewportHooks();
    hooks.skinColor = [](const char* paletteName, const QColor& fallback) {
        const Style::Skin::ColorId id = Style::ExtendedPalette::ColorIdByName(QString::fromLatin1(paletteName));
        return id == Style::Skin::None ? fallback : Style::Skin::getColor(id, fallback);
    };
    GPU::setViewportHooks(hooks);
}

} // namespace Nuvel
