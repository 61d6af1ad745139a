#pragma once
// The process's catcher of the next left mouse-button release.
//
// Some widgets must learn of a left release that Qt would not deliver to
// them (the press changed which widget is under the pointer, or the
// release happens outside the application's windows). Once armed, the hook
// takes the next left-button release off the X server's event stream
// before Qt sees it and calls a callback instead; it is one-shot.
//
// On X11 it is a native event filter on the xcb events (core ButtonRelease
// and XInput 2 XI_ButtonRelease, button 1). install_mouse_grabber() runs at
// process entry, before any application object exists: the hook then
// installs itself on every application object as that is constructed, and
// each new application object starts disarmed. Under another platform
// (offscreen, say) no xcb event arrives and the hook never fires.
//
// GUI thread only (events arrive there; the state is not guarded).

namespace Nuvel {
namespace GUI {

// Creates the process's hook and has it installed on every application
// object from now on (also on one that exists already). Repeated calls do
// nothing more.
void install_mouse_grabber();

// Arms the hook: the next left-button release calls callback(context) and
// is not passed on. Arming again before a release replaces the callback
// and the context. Without install_mouse_grabber() it does nothing.
void catch_mouse_release(void (*callback)(void*), void* context);

// True while the hook is armed (tests).
bool mouse_release_armed();

} // namespace GUI
} // namespace Nuvel
