#pragma once
// The child's life: attach to the channel, connect, serve one host selector
// at a time through the state machine GlueMachine, and end on the stop
// message, after a final selector, when the host process goes, or on error.
//
// Everything runs on the thread that called work_as_slave.

#include "platform/FilterInterface.h"

namespace Nuvel {
namespace Glue {

// The application's filter entry (slot 0); set before work_as_slave.
void setFilterEntry(PluginEntryProc entry);
extern PluginEntryProc active_entrypoint;

typedef std::int32_t (*AutomationEntryProc)(const char* caller, const char* selector, void* message);
extern AutomationEntryProc automation_entry;

// The whole child life; returns 0. An exception ends the process with
// status 15 (slave_exception_handler); a vanished host with status 1.
int work_as_slave(const char* sharedFilePath);

bool init_machine(const char* sharedFilePath);
void kill_machine();
bool machine_terminated();

bool connectToMaster();
void disconnectFromMaster();

void glueProcessSelector(short selector);
void glueProcessAbout();
void glueProcessAutomation();
void glueAlienCall();

int getEntrypointNumber();
void setEntrypointNumber(int number);

void handleAbout();
void handleParameters();
void handlePrepare();
void handleStart();
void handleContinue();
void handleFinish();
void handleAlienCall();
void handleReturn();
void handleFatalError();

// Names of the active innermost states, for tests and logs.
const char* currentStateName();

[[noreturn]] void slave_exception_handler();

}  // namespace Glue
}  // namespace Nuvel
