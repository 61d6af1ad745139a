#pragma once
// Process-wide state of the plug-in and the bundle lookup.
//
// The entry points write the call's values before the worker thread starts
// and read them back after it has ended; the worker, the master machine, the
// selector senders and the request server read them in between. Nothing
// here is locked: only one host call runs at a time.
//
// Bundles: the plug-in's own bundle is the folder ".../<name>.plugin" that
// holds the shared library (found from the library's own address). The
// application bundle lies three folder levels above it
// ("<app>/Contents/PlugIns/<name>.plugin"), and the child executable is
// "<app>/Contents/MacOS/<CFBundleExecutable>" (or "Contents/Linux/..."). The
// environment variable CORVANTA_CHILD_EXECUTABLE names the child directly
// (tests and development builds, where no bundle exists).

#include "platform/FilterInterface.h"

#include <cstdint>
#include <string>

namespace Nuvel {
namespace RPC {
class Bundle;
}
namespace Thunk {

extern FilterRecord* filterRecord;
extern std::int64_t filterData;
extern std::int16_t filterResult;
extern int channelMode;        // 0 undecided, 1 advanceState, 2 channel ports
extern bool automationMode;
extern std::int32_t automationResult;
extern int entrypointNumber;   // 0 ENTRYPOINT, 1 ENTRYPOINT2

// The automation call's message, as the host hands it to the automation
// entry (only that entry sets it).
struct ActionParameters {
  std::int32_t playInfo;
  std::int32_t recordInfo;
  PIDescriptorHandle descriptor;
};
struct AutomationMessage {
  std::uint32_t checkWord;  // 'SPCk'
  void* self;
  void* globals;
  SPBasicSuite* basic;
  ActionParameters* actionParameters;
};
extern AutomationMessage* automationMessage;
extern char automationCaller[256];
extern char automationSelector[256];

bool fatalErrorFlag();
void setFatalErrorFlag();
// Tests only: the flag is otherwise never cleared in a load of the library.
void resetForTests();

// Result codes stored in the host's result slot.
constexpr std::int16_t kFatalErrorResult = -30100;
constexpr std::int16_t kNoAdvanceStateResult = -30101;

// Bundle lookup. Paths are empty when the plug-in lies in no bundle.
const RPC::Bundle* pluginBundle();
std::string applicationBundlePath();
// The child executable (environment override first), "" when unknown.
std::string childExecutablePath();
// "Contents/Info.plist" key of the plug-in bundle; false when absent or not a string.
bool pluginBundleString(const char* key, std::string* value);

}  // namespace Thunk
}  // namespace Nuvel
