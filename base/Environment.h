#pragma once
// Environment variables as the program takes them: a variable set to the
// empty string or to blanks alone names nothing, as an unset one (a shell's
// `DISPLAY= prog`, `QT_QPA_PLATFORM=' '`). The variables that name places
// (HOME, the XDG folders, TMPDIR) have their own rule: platform/Places.h. Every test of DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM
// goes through here, so that no caller tells an empty value from none.

namespace Nuvel {

// The value of the environment variable `name`, or nullptr when it is unset,
// set to the empty string or to blanks alone. The pointer is the
// environment's own: valid until the variable is changed.
char const* environmentValue(char const* name);

// Whether the environment names a display to open a window on: DISPLAY (an
// X display) or WAYLAND_DISPLAY, each by environmentValue. Whether it can
// be opened is another matter.
bool displayNamed();

} // namespace Nuvel
