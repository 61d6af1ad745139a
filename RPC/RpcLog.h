#pragma once
// The RPC log shared by the plug-in and the application.
//
// Both processes append whole lines to one text file, the thunk log. A line
// is "[M]: text" (plug-in) or "[S]: text" (application); `appSym` names the
// writer. Debug lines appear only when the environment variable
// NUVEL_RPC_LOG exists (read once); error lines are always written.
//
// Every line is one open-append-close, so the two processes' lines interleave
// whole. The writers never fail their callers and never throw.
//
// Plain C++ (no Qt): the plug-in links this code inside the host process.

#include <atomic>
#include <cstddef>
#include <string>

namespace Nuvel {
namespace Thunk {
// One character naming the writing process in every log line: 'S' in the
// application (the default), 'M' in the plug-in ('A' in its automation
// entry). Atomic: each entry of the plug-in sets it on the host's thread
// while the end of the previous call may still be logging on a thread of
// its own.
extern std::atomic<char> appSym;

// "[S] Product: \t<name>\nVersion: \t\t<version>\n" for the application,
// "[M] Product: \t<executable>\nVersion: \t\t<version>\n" for the plug-in
// (whether appSym is 'M' or 'A'),
// read from the Info.plist of the bundle that holds the running code.
std::string GetVersionInfo();

// Local time as "YYYY.MM.dd - HH:mm:SSSS" (SSSS: ten-thousandths of a second).
std::string CurrentTime();
}  // namespace Thunk

namespace RPC {

// Opens a log file for appending: created with mode 0600 when missing, never
// through a symbolic link, and only when it is a regular file of this user.
// Returns the descriptor (close-on-exec) or -1.
int openLogForAppend(const char* path);
// Writes all bytes (retrying short writes); errors lose the rest quietly.
void writeWhole(int fd, const void* data, size_t size);

void writeDebugLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
void writeError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Logs the text (with the version header) and hands it to the process's
// message presenter (see setShowStringHandler). Returns at once.
void showErrorToUser(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The presenter that shows an error text to the user. The application
// installs one that opens an alert; without one the text goes to stderr.
using ShowStringHandler = void (*)(const char* text);
void setShowStringHandler(ShowStringHandler handler);

// Keeps copies of the two log paths (the child passes its arguments 2 and 3).
void SetupLogFiles(const char* thunk_log, const char* app_log);
// Rotates the numbered logs in GetLogPath() and makes the next pair of paths;
// both files are created (exclusively, mode 0600) so that runs started at
// the same time each get their own number.
void SetupLogFiles();
// Same as SetupLogFiles() over the given folder; returns the run number.
int SetupLogFilesIn(const std::string& folder);
const char* GetThunkLogPath();
const char* GetSlaveLogPath();

// Whether debug lines are written (NUVEL_RPC_LOG present at first use).
bool debugLogEnabled();
// Tests only: force the debug switch.
void setDebugLogEnabled(bool on);

// The RPC assertion: writes "ASSERTION FAILED: file:line, function: condition"
// and ends the process with std::terminate(). Used for our own invariants in
// the application process only.
[[noreturn]] void assertionFailed(const char* file, int line, const char* function,
                                  const char* condition);

// The same report for a condition on data that came from the other process
// (or from a caller inside the host): writes the line and throws
// Nuvel::RPC::protocol_error, so that a broken or hostile peer ends the
// exchange with an error instead of taking this process down.
[[noreturn]] void protocolCheckFailed(const char* file, int line, const char* function,
                                      const char* condition);

}  // namespace RPC
}  // namespace Nuvel

#define RPC_ASSERT(cond)                                                                    \
  do {                                                                                      \
    if (!(cond)) ::Nuvel::RPC::assertionFailed(__FILE__, __LINE__, __func__, #cond);       \
  } while (0)

#define RPC_CHECK(cond)                                                                     \
  do {                                                                                      \
    if (!(cond)) ::Nuvel::RPC::protocolCheckFailed(__FILE__, __LINE__, __func__, #cond);   \
  } while (0)

// RPC_CHECK with the report text given explicitly.
#define RPC_CHECK_MSG(cond, text)                                                           \
  do {                                                                                      \
    if (!(cond)) ::Nuvel::RPC::protocolCheckFailed(__FILE__, __LINE__, __func__, text);    \
  } while (0)
#define RPC_ASSERT_MSG(cond, text)                                                          \
  do {                                                                                      \
    if (!(cond)) ::Nuvel::RPC::assertionFailed(__FILE__, __LINE__, __func__, text);        \
  } while (0)
