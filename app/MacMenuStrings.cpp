/*
 * Looks each menu text up in the installed Qt translators at the moment of the call, so nothing is
 * cached and the caller gets the language in use just then. After a language switch the callers
 * have to ask again and set the texts anew, as ActionSet::translateMenu() does. Texts that name
 * the application are joined here from a translated part and names that stay as they are. Without
 * a matching catalogue entry the English source text comes back.
 */
#include "app/MacMenuStrings.h"

#include "app/AppVars.h"

#include <QCoreApplication>

namespace Nuvel {

namespace {

// "NUVEL Corvanta".
QString makerAndProduct() { return QStringLiteral("NUVEL ") + AppVars::applicationName(); }

} // namespace

// Each text is a literal in its own call, so that lupdate finds it.
QString MacMenuStrings::File()
{
    return QCoreApplication::translate("MacMenuBar", "File");
}
QString MacMenuStrings::Presets()
{
    return QCoreApplication::translate("MacMenuBar", "Presets");
}
QString MacMenuStrings::Presets_Load()
{
    return QCoreApplication::translate("MacMenuBar", "Load preset...");
}
QString MacMenuStrings::Presets_Save()
{
    return QCoreApplication::translate("MacMenuBar", "Save preset...");
}
QString MacMenuStrings::NewImg()
{
    return QCoreApplication::translate("MacMenu", "&New...");
}
QString MacMenuStrings::Open()
{
    return QCoreApplication::translate("MacMenu", "&Open...");
}
QString MacMenuStrings::Save()
{
    return QCoreApplication::translate("MacMenu", "&Save...");
}
QString MacMenuStrings::Print()
{
    return QCoreApplication::translate("MacMenu", "&Print...");
}
QString MacMenuStrings::Apply()
{
    return QCoreApplication::translate("MacMenu", "Apply");
}
QString MacMenuStrings::Run()
{
    return QCoreApplication::translate("MacMenu", "&Run");
}
QString MacMenuStrings::Cancel()
{
    return QCoreApplication::translate("MacMenu", "Cancel");
}
QString MacMenuStrings::BatchProcessing()
{
    return QCoreApplication::translate("MacMenu", "Batch processing...");
}
QString MacMenuStrings::ClearRecent()
{
    return QCoreApplication::translate("MacMenu", "Clear Recent");
}
QString MacMenuStrings::OpenRecent()
{
    // A translation is found by context and source text together, so moving this text to the
    // MacMenu context would look for a different catalogue entry.
    return QCoreApplication::translate("OptionsUIClass", "Recent Files");
}
QString MacMenuStrings::Preferences()
{
    return QCoreApplication::translate("MacMenu", "Preferences...");
}
QString MacMenuStrings::Help_menu()
{
    return QCoreApplication::translate("MacMenu", "&Help");
}
QString MacMenuStrings::Help_item()
{
    // The names stand before the translated word in every language.
    return makerAndProduct() + QLatin1Char(' ') + QCoreApplication::translate("MacMenu", "&help...");
}
QString MacMenuStrings::Site()
{
    return QCoreApplication::translate("MacMenu", "NUVEL web-site");
}
QString MacMenuStrings::ProductWebPage()
{
    // The lookup needs the text with %1 still in it, so arg() comes after it; a translation may
    // put the names anywhere.
    return QCoreApplication::translate("MacMenu", "%1 home page...").arg(makerAndProduct());
}
QString MacMenuStrings::About()
{
    // The maker's name is already in the translated part, so makerAndProduct() would show it
    // twice.
    return QCoreApplication::translate("MacMenu", "About NUVEL") + QLatin1Char(' ')
        + AppVars::applicationName() + QStringLiteral("...");
}
QString MacMenuStrings::Quit()
{
    return QCoreApplication::translate("MacMenu", "Quit") + QLatin1Char(' ') + makerAndProduct();
}

} // namespace Nuvel
