#include "app/MacMenuStrings.h"

#include "app/AppVars.h"

#include <QCoreApplication>

namespace Nuvel {

namespace {

QString menuText(char const* source) { return QCoreApplication::translate("MacMenu", source); }

// "NUVEL Corvanta".
QString makerAndProduct() { return QStringLiteral("NUVEL ") + AppVars::applicationName(); }

} // namespace

QString MacMenuStrings::Apply() { return menuText("Apply"); }
QString MacMenuStrings::Run() { return menuText("&Run"); }
QString MacMenuStrings::Cancel() { return menuText("Cancel"); }
QString MacMenuStrings::Preferences() { return menuText("Preferences..."); }
QString MacMenuStrings::Help_menu() { return menuText("&Help"); }
QString MacMenuStrings::Help_item() { return makerAndProduct() + QLatin1Char(' ') + menuText("&help..."); }
QString MacMenuStrings::Site() { return menuText("NUVEL web-site"); }
QString MacMenuStrings::ProductWebPage() { return menuText("%1 home page...").arg(makerAndProduct()); }
QString MacMenuStrings::About()
{
    return menuText("About NUVEL") + QLatin1Char(' ') + AppVars::applicationName() + QStringLiteral("...");
}
QString MacMenuStrings::Quit() { return menuText("Quit") + QLatin1Char(' ') + makerAndProduct(); }

} // namespace Nuvel
