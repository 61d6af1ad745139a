#pragma once
// The application log: every Qt message (debug, warning, critical, fatal)
// goes as one line "[time] level: text" to the application log file that the
// plug-in named when it started the child (falling back to
// "Corvanta.log" in the logs folder), and critical and fatal ones also to
// standard error.

#include <QString>

namespace Nuvel {
namespace AppLog {

// Installs the message handler over `path` (empty: the logs folder's
// "Corvanta.log").
void install(QString const& path);
QString path();

}  // namespace AppLog
}  // namespace Nuvel
