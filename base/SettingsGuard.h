#pragma once
// Keeps the process's settings away from files planted in place of the
// user's settings files. Qt's settings object opens its file at once when
// made (a pipe there blocks it for good) and, on saving, writes the target
// of a link at the name (replacing a device file, run as root). So before
// the first settings object is made, guardUserSettings looks at the
// settings files of the given organisations in the user's configuration
// folder (XDG_CONFIG_HOME, else ~/.config): "<org>.conf" and every
// "<org>/*.conf". When one of them is anything but a regular file reached
// without a link (a link, a pipe, a device, a folder), the process keeps
// its user settings in a private temporary folder for this run instead:
// nothing is read from or written to the planted files, the user's other
// settings files are not touched either, and a warning names each file.
//
// Call once, early, before any QSettings of the user scope is made.

#include <QString>
#include <QStringList>

namespace Nuvel {

// The refused files (empty when every settings file is sound, and then
// nothing changes).
QStringList guardUserSettings(QStringList const& organizations);

// The folder the user's settings were moved to by guardUserSettings, or
// an empty string while they are where Qt keeps them.
QString guardedSettingsFolder();

// Removes that folder with what is in it, for a process that ends without
// running its static destructors (_exit); an ordinary end removes it too.
// The settings are then where Qt keeps them (not read: call it last).
void removeGuardedSettingsFolder();

} // namespace Nuvel
