#pragma once
// Process, path and folder utilities of the RPC library (plain C++, POSIX).
//
// A process handle is a 64-bit value. On the master (plug-in) side it holds
// a launched task: a heap object owning the child's pid and its exit status,
// so that the child can be reaped without a later pid being mistaken for it.
// On the child side it holds the host's process number. 0 is the empty handle.

#include <cstdint>
#include <string>

namespace Nuvel {
namespace RPC {

using ProcessHandle = std::uint64_t;
constexpr ProcessHandle emptyProcessId = 0;

// Master side (handles made by startProcessMaster).
bool processIsRunningMaster(ProcessHandle& task);   // reaps a child that ended
void killProcessMaster(ProcessHandle& task);         // SIGTERM
int processToNumberMaster(const ProcessHandle& task);
void freeProcessIdMaster(ProcessHandle& task);       // releases the task (reaps when ended)
[[noreturn]] void processFromNumberMaster(std::uint64_t number);
// Waits up to `ms` milliseconds for the child to end (reaping it); returns its
// exit status (or 128 + signal), or -1 when it still runs after the wait.
int waitProcessMaster(ProcessHandle& task, unsigned ms);
// The signal that ended the child (reaping it when it has ended), 0 while
// it runs or when it exited.
int processEndSignalMaster(ProcessHandle& task);
// The exit status of a child that ended by exit (reaping it when it has
// ended); -1 while it runs, when a signal ended it, or when it is unknown.
int processExitStatusMaster(ProcessHandle& task);
// Launch `path` with the given arguments (argv[0] is the path). Throws
// std::runtime_error when the launch fails.
ProcessHandle startProcessMaster(const char* path, const char* argument);
// Wraps the pid of a child made with fork() in a task handle.
ProcessHandle adoptProcessMaster(int pid);
ProcessHandle startProcessMaster(const char* path, int count, const char* const* arguments);

// Child side.
std::uint64_t processToNumberSlave(const ProcessHandle& handle);
ProcessHandle processFromNumberSlave(std::uint64_t number);
bool processIsRunningSlave(ProcessHandle& handle);   // pid exists (0 never)

bool processIsEmpty(const ProcessHandle& handle);
int currentProcessNumber();

// Window-system operations that have no meaning on this platform.
void bringProcessToFrontByNumber(unsigned number);
void bringCurrentProcessToFront();
long createWindow();
void deleteWindow(long window);

// Scope marker kept for the application's main; nothing to drain here.
class AutoreleasePool {
public:
  AutoreleasePool() = default;
  ~AutoreleasePool() = default;
  AutoreleasePool(const AutoreleasePool&) = delete;
  AutoreleasePool& operator=(const AutoreleasePool&) = delete;
private:
  void* pool_ = nullptr;
};

// The user's home folder, by the place variables' rule (platform/Places.h):
// $HOME when it names one, else the user database's entry; empty when
// neither gives one.
std::string UserHomeFolder();
// The logs folder: $XDG_DATA_HOME (or the home folder's .local/share, by
// the place variables' rule) + "/NUVEL/Logs"; empty when there is no home folder to put it in. (A value,
// not thread-local text: the plug-in is loaded into the host with dlopen,
// and the sanitizer run-time's leak check crashed on that module's dynamic
// thread-local block.)
std::string GetLogPath();
// Creates the folder and its missing parents (errors ignored).
void CreatePath(const char* path);

// The user's private runtime folder for channel files: $XDG_RUNTIME_DIR
// (by the place variables' rule) when it is an existing folder owned by the user and not accessible to others,
// otherwise "/tmp/nuvel-<uid>" created with mode 0700 (and checked to be ours).
// Throws std::runtime_error when no private folder can be had.
std::string privateRuntimeFolder();
// A fresh, unused path for a channel file in privateRuntimeFolder():
// "nuvel-rpc-<pid>-<ipc namespace, hex>-<counter>-<random>".
std::string makeChannelPath();

// The inode number of this process's IPC namespace (0 when /proc cannot
// tell): semaphore ids mean something only inside one namespace.
unsigned long ipcNamespaceId();

// Removes the channel files in `folder` that a dead master left (SIGKILL,
// a crash) together with the two semaphore sets each one names. Only what
// is provably ours and provably dead goes: a regular file of this user, not
// open to others, named by makeChannelPath in this IPC namespace, whose
// creator pid no longer exists and whose header carries that pid; a set
// goes when it is this user's (owner and creator), mode 0600, one
// semaphore, and no live channel in the folder names it. Then every set of
// this user (owner and creator, mode 0600, one semaphore) whose channel key
// (RpcSemaphore.h) names a creator that no longer exists goes too, with or
// without a file. Returns the number of files removed. Never throws.
int removeStaleChannels(const std::string& folder);
// The creator pid that a channel path made by makeChannelPath names in its
// file name, 0 for any other path.
long channelCreatorPid(const std::string& path);

}  // namespace RPC

namespace Glue {
// The master's process as the child knows it (set by the child's broker).
extern RPC::ProcessHandle host_id;
// processIsRunningSlave(host_id).
bool hostIsRunning();
}  // namespace Glue
}  // namespace Nuvel
