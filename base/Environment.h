#pragma once
// Environment variables as the program takes them: a variable set to the
// empty string names nothing, as an unset one (a shell's `DISPLAY= prog`, an
// empty TMPDIR). Every test of DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM
// goes through here, so that no caller tells an empty value from none.

namespace Nuvel {

// The value of the environment variable `name`, or nullptr when it is unset
// or set to the empty string. A value of blanks is a value (an X display
// " " is one that cannot be opened, and is said as such). The pointer is
// the environment's own: valid until the variable is changed.
char const* environmentValue(char const* name);

// Whether the environment names a display to open a window on: DISPLAY (an
// X display) or WAYLAND_DISPLAY, each by environmentValue. Whether it can
// be opened is another matter.
bool displayNamed();

} // namespace Nuvel
