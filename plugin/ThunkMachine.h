#pragma once
// The master's state machine, ThunkMachine, and the child's launch.
//
// The outermost state owns the channel and the child: entering it creates the
// channel, launches the application and connects; leaving it sends the stop
// message, ends the child (terminate, then kill after a grace period, always
// reaped, its status in the log) and removes the channel. When the machine
// ends on the child's answer to its last selector, the child's end and the
// channel's removal run on a thread of their own while the host goes on
// (waitForChildEnd); a new channel or child, and the library's end, wait for
// that thread first. The machine is created by the first
// selector event that needs the child and lives across host calls until a
// selector that ends the child (About, the Finish sent inside Start, an
// automation "Unload") or a fatal error.
//
// Events are processed synchronously on the calling (worker) thread. Every
// failure is a std::runtime_error with a fixed text.

#include "RPC/RpcProcess.h"

#include <string>

namespace Nuvel {
namespace Thunk {

void handleAbout();
void handleParameters();
void handlePrepare();
void handleStart();
void handleContinue();
void handleFinish();
void handleAutoReload();
void handleAutoUnload();
void handleCallback();
void handleApi();
// Ev_Return; kills the machine when it has terminated.
void handleReturn();

bool machine_terminated();
void kill_machine();
// Name of the innermost active state ("" without a machine), for tests.
const char* currentStateName();

// The channel file's path, made once per load of the library.
std::string sharedName();
void clearSharedName();

bool initChild();
void doneChild();
// Waits until a child that answered its last selector has ended and its
// channel is removed (at once when there is none).
void waitForChildEnd();
bool childIsRunning();
// The signal that ended the child (it is reaped then): 0 while it runs,
// when it exited, or when there is none.
int childEndSignal();
// The exit status of a child that ended by exit on its own (it is reaped
// then): -1 while it runs, when a signal ended it, or when there is none.
int childExitStatus();
// Whether the child ended on its own by a signal or with an exit status
// other than 0: it is then what failed, whatever the exchange met.
bool childFailedOnItsOwn();
// The child's process id, 0 when there is none. Safe from any thread.
int getChildPID();
// "%08X" of this process's id.
std::string processIdText();

}  // namespace Thunk
}  // namespace Nuvel
