#pragma once
// The one way the program opens a connection to an X display of its own
// (the editor's platform probe, the screen profile of the colour
// registry): xcb_connect, whose wait for the server is bounded. An X
// server that takes the connection and never answers (a stopped server, a
// hanging `ssh -X` forward) made xcb_connect wait for ever, and with it
// corvanta-host and its child, before any watchdog ran.

#include <xcb/xcb.h>

namespace Nuvel {

// How long a display may take to answer a connection: far longer than any
// server that runs takes (a local one answers in milliseconds, one through
// an ssh forward in one round trip), short enough that a user sees the
// program go on. docs/places.md.
constexpr int kXDisplayAnswerMs = 5000;

// A connection to the X display `display` (nullptr: the one DISPLAY names,
// by environmentValue) as xcb_connect makes it, or nullptr: none named,
// the connection failed, or the server did not answer within
// kXDisplayAnswerMs. `screen` (may be nullptr) gets the screen number of
// the name. A display that did not answer is remembered for the process:
// a later call for the same name returns nullptr at once, so that the
// program waits for it once. The caller ends a connection with
// xcb_disconnect. `answered` (may be nullptr) is set false when the
// server did not answer in time (or did not before), else true.
xcb_connection_t* connectXDisplay(char const* display, int* screen, bool* answered = nullptr);

} // namespace Nuvel
