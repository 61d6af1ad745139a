#pragma once
// The settings store of the save options: the running application's own
// settings (absolute keys such as "FileOptions/PNG/Compression").
//
// Only the program's application object carries the user's settings. In any
// other process (a test, a tool built on the library) there is no store:
// options then take their defaults and write nothing back, so that nothing
// outside the program changes what the user saved last.

#include <QSettings>

#include <memory>

namespace Nuvel {
namespace Document {
namespace FileFormat {

// The settings of the running application, or null when the running
// application is not the program's application object.
std::unique_ptr<QSettings> SaveOptionsSettings();

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
