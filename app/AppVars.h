#pragma once
// The application's identity values and its standard folders.
//
// Folders follow the XDG layout: the application-support folder is
// $XDG_DATA_HOME/NUVEL/Corvanta (~/.local/share/NUVEL/Corvanta), logs live
// in its "Logs" folder, settings in $XDG_CONFIG_HOME/NUVEL/Corvanta.conf.

#include <QString>

namespace Nuvel {
namespace AppVars {

extern const char* const companyName;      // "NUVEL"
extern const char* const applicationName;  // "Corvanta"
extern const char* const applicationVersion;  // "4.0"
extern const char* const organizationDomain;  // "nuvel.com"

// "%1 %2 v.%3": maker, product and version.
QString productTitle();

// Sets the identity on QCoreApplication (organisation, name, version,
// domain) so QSettings and QStandardPaths find our folders.
void applyIdentity();

// The application-support folder (made when missing, mode 0700).
QString supportFolder();
// The folder of the application's log files (made when missing).
QString logsFolder();

}  // namespace AppVars
}  // namespace Nuvel
