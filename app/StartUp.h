#pragma once
// Pieces of the program's start-up: the platform choice, the system
// information line, the program's own bundle, the refusal message and the
// alert through which the glue shows its errors.

#include <string>

namespace Nuvel {
namespace StartUp {

// Sets QT_QPA_PLATFORM=offscreen when it is unset and there is neither an
// X nor a Wayland display.
void chooseOffscreenWithoutDisplay();
// "<system> <release> (x86_64)  Processors:N RAM:MMb" from uname and /proc.
std::string systemInfo();
// The bundle that holds the executable (".../X.app" for
// X.app/Contents/MacOS/Corvanta), else the executable's folder.
std::string ownBundle(char const* argv0);
// True when the offscreen platform is in use (no one could close a box).
bool unseen();

} // namespace StartUp

namespace Thunk {
// Tells a user who started the program by hand where it belongs.
void NotifyUser(int argc, char** argv);
} // namespace Thunk
} // namespace Nuvel

// Shows `text` in an "RPC Error" alert on the main thread; returns at once.
void show_string_to_user(char const* text);
