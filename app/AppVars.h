#pragma once
// The application's fixed identity values (AppVars) and its standard
// folders (Locations), so that no other code spells a product name, version
// or folder itself.
//
// Folders follow the XDG layout on Linux: the user's application data
// folder is $XDG_DATA_HOME (~/.local/share), the application-support folder
// $XDG_DATA_HOME/NUVEL/Corvanta; the all-users folder is the last entry of
// $XDG_DATA_DIRS (/usr/share), the shared documents folder its "NUVEL"
// subfolder.

#include <QString>
#include <QUrl>

namespace Nuvel {

class AppVars
{
public:
    static int applicationId();                // 31
    static QString applicationName();          // "Corvanta"
    static QString companyName();              // "NUVEL"
    static QString applicationVersion();       // major.minor (build setting)
    static QString applicationBuildRev();      // "a.b.c.d (64bit)" (build setting)
    static QString organizationDomain();       // the maker's web domain (build setting)
    static QString supportKey();               // "SupportURL"
    // The product page in the running application's language ("en"
    // without one), with "?ref=btn" unless it has a query.
    static QString productUrl();
    // The title of the entry's message boxes and progress window:
    // "%1 %2 v.%3" with maker, product and version.
    static QString productTitle();
};

class Locations
{
public:
    static QString commonDocuments();
    static QString allUsersAppDataFolder();
    static QString currentUserAppDataFolder();
    static QString appSupportFolder();
    static QString userDocumentsFolder();
    static QString userPicturesFolder();
    static QString userDesktopFolder();
    // The real-name field of the process user's entry (empty when none).
    static QString getRealUserName();
};

// Opens `url` with the desktop's default handler (QDesktopServices, so a
// handler registered for its scheme takes it). Once
// installBrowserOpener() ran, web and file addresses go to the desktop's
// opener, xdg-open, run as a process of its own; when there is none, it
// cannot be started or it ends in failure (no browser could be started),
// a message box over the active window says so and shows the address,
// which can be selected and copied. Returns at once; GUI thread.
bool openUrl(QUrl const& url);

// Makes openUrl's opener the handler of "http", "https" and "file"
// addresses (the application object does it once; later handlers of the
// same schemes, a test's say, take over).
void installBrowserOpener();

// The message box that tells that no browser could show `url` (shown, not
// waited for; it deletes itself when closed).
void sayNoBrowser(QUrl const& url);

} // namespace Nuvel
