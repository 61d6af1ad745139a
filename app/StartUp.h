#pragma once
// Pieces of the program's start-up: the platform choice, the system
// information line, the program's own bundle, the refusal message and the
// alert through which the glue shows its errors.

#include <string>

class QSettings;

namespace Nuvel {
namespace StartUp {

// Sets QT_QPA_PLATFORM=offscreen when it is unset (or empty) and there is
// neither an X nor a Wayland display (an empty DISPLAY is none:
// Nuvel::displayNamed), and also when the X display in DISPLAY cannot be
// opened (for the X platform), which unopenedDisplay then names.
void chooseOffscreenWithoutDisplay();
// The X display that chooseOffscreenWithoutDisplay could not open, else "".
std::string unopenedDisplay();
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
