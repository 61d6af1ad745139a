#pragma once
// Pieces of the program's start-up: the platform choice, the system
// information line, the program's own bundle, the refusal message and the
// alert through which the glue shows its errors.

#include <string>

class QSettings;
class QString;
class QStringList;

namespace Nuvel {
namespace StartUp {

// Why the editor window cannot be shown: what chooseOffscreenWithoutDisplay
// found of the platform Qt would have started.
struct WindowRefusal {
    enum Kind {
        None,               // the platform starts and shows windows
        NoDisplay,          // the X platform, and DISPLAY names no display
        XDisplayUnopened,   // the X display in DISPLAY (value) cannot be opened
        XDisplayUnanswered, // the X display in DISPLAY (value) takes a connection and does not answer in time
        WaylandUnanswered,  // no Wayland compositor answers at the socket (value)
        NoSuchPlatform,     // QT_QPA_PLATFORM names a platform (value) this Qt has no plugin for
        Unseen,             // QT_QPA_PLATFORM names a platform (value) that draws unseen
    } kind = None;
    std::string variable;  // the environment variable to mend
    std::string value;
};

// Probes the platform Qt would start (QT_QPA_PLATFORM, each of its ';'
// list in turn, else Qt's default, the X platform) before Qt is started:
// its plugin is there, and an X display opens (a connection through xcb,
// base/XDisplay.h: one that does not answer in time does not open),
// a Wayland compositor answers at its socket. Empty or blank
// QT_QPA_PLATFORM, DISPLAY and WAYLAND_DISPLAY are unset first (for Qt as
// well). The first platform that passes is the one Qt gets; when none
// does, QT_QPA_PLATFORM=offscreen (the painting needs no window), and
// windowRefusal names why, for the editor window's call to say. Qt's start
// never ends the program over its display.
void chooseOffscreenWithoutDisplay();
WindowRefusal windowRefusal();
// Whether a Wayland compositor answers where the client library would look
// (WAYLAND_SOCKET handed over; else WAYLAND_DISPLAY, default "wayland-0",
// in the runtime folder by the place rule unless it is an absolute path):
// its socket is there and takes a connection. `where` gets the socket's
// path (or its name, without a runtime folder).
bool waylandAnswers(std::string* where);
// windowRefusal as the text the host is shown, naming the variable.
QString windowRefusalText();
// Puts the variables that name places into the environment by their rule
// (platform/Places.h) before anything reads them; false when there is no
// home folder at all (the program then says placeNotes and ends).
bool settlePlaces();
// One line for each place variable whose value was not taken.
QStringList placeNotes();
// placeNotes the first time, then nothing (said once per process).
QStringList placeNotesOnce();
// Serves blocks of up to 32 MiB from the C library's heaps from the start:
// glibc maps each block above its threshold from the system on its own,
// and that threshold starts at 128 KiB and rises (up to 32 MiB) only as such
// blocks are freed. The painting's stages allocate and free blocks of
// megabytes again and again, and a process that has freed none yet gets
// each of them as fresh pages, cleared and faulted in one by one. A fixed
// threshold also keeps the heaps' trimming at its default. Best effort:
// nothing happens where the C library has no such setting.
void keepLargeBlocksInTheHeap();
// "<system> <release> (x86_64)  Processors:N RAM:MMb" from uname and /proc.
std::string systemInfo();
// The bundle that holds the executable (".../X.app" for
// X.app/Contents/MacOS/Corvanta), else the executable's folder.
std::string ownBundle(char const* argv0);
// True when the offscreen platform is in use (no one could close a box).
bool unseen();
// The cap on the memory of image tiles (beyond it tiles go to the swap
// file): the environment variable CORVANTA_TILE_MEMORY_MB when it holds a
// size (the storage has applied it already), else the setting
// "TileMemoryMB" of `settings` (MiB, a whole number from 1; the storage
// keeps it within its bounds), else the storage's default, 1536 MiB
// (TileDataAllocator::DefaultLimit, whatever the machine's memory; the
// buffers the storage keeps for reuse count within it). A setting that is
// not a size is logged and ignored.
// Returns the cap in force, in MiB.
unsigned applyTileMemorySetting(QSettings const& settings);

} // namespace StartUp

namespace Thunk {
// Tells a user who started the program by hand where it belongs.
void NotifyUser(int argc, char** argv);
} // namespace Thunk
} // namespace Nuvel

// Shows `text` in an "RPC Error" alert on the main thread; returns at once.
void show_string_to_user(char const* text);
