// What the entry points do: host checks, channel mode, the selector run.
#include "RPC/RpcLog.h"
#include "RPC/RpcProcess.h"
#include "RPC/SignalCleanup.h"
#include "RPC/CrashReporter.h"
#include "plugin/Entry.h"
#include "plugin/ThunkSelectors.h"
#include "plugin/ThunkState.h"
#include "plugin/ThunkThread.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace Nuvel {
namespace Thunk {

using namespace RPC;

namespace {

constexpr std::uint32_t code(const char (&c)[5]) {
  return (static_cast<std::uint32_t>(static_cast<unsigned char>(c[0])) << 24) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(c[1])) << 16) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(c[2])) << 8) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(c[3]));
}

// Whether the host offers everything the channel-port transfer needs.
bool hostOffersChannelPorts(const FilterRecord* r) {
  const ChannelPortProcs* cp = r->channelPortProcs;
  return cp && cp->channelPortProcsVersion > 0 && cp->numChannelPortProcs >= 3 && cp->readPixelsProc &&
         cp->writeBasePixelsProc && cp->readPortForWritePortProc && r->documentInfo &&
         r->documentInfo->targetCompositeChannels;
}

}  // namespace

int decideChannelMode(const FilterRecord* r) {
  if (!hostOffersChannelPorts(r)) {
    writeDebugLog("* channels: disabled (unknown host)\n");
    return 1;
  }
  if (r->hostSig >= code("PSP0") && r->hostSig <= code("PSPF")) {
    writeDebugLog("* channels: disabled (PaintShopPro)\n");
    return 1;
  }
  if (!r->newerHostData) {
    writeDebugLog("* channels: disabled (PS version < 10)\n");
    return 1;
  }
  writeDebugLog("* channels, hostSig: 0x%08X, 8BIM = 0x%08X\n", r->hostSig, code("8BIM"));
  return 2;
}

void do_entrypoint(std::int16_t selector, void* record, std::intptr_t* data, std::int16_t* result) {
  if (static_cast<std::uint16_t>(selector) < 2) SetupLogFiles();
  appSym = 'M';
  automationMode = false;
  writeDebugLog("* Thunk do_entrypoint( %d, pFR, %d, %d )\n", selector, data ? static_cast<int>(*data) : 0,
                result ? *result : 0);
  writeDebugLog("* host is CFM = %d, entrypoint # = %d\n", 0, entrypointNumber);
  const std::string bundle = applicationBundlePath();
  CrashReporter reporter(bundle.c_str());
  if (!result) {
    writeError("do_entrypoint: the host gave no result slot\n");
    return;
  }
  if (fatalErrorFlag()) {
    writeDebugLog("*** fatal error flag raised ***\n");
    *result = kFatalErrorResult;
    return;
  }
  auto* fr = static_cast<FilterRecord*>(record);
  if (!record || !data) {
    writeError("do_entrypoint: the host gave no record or data word\n");
    *result = paramErr;
    return;
  }
  if (selector == filterSelectorStart && channelMode != 2) {
    if (channelMode == 0) channelMode = decideChannelMode(fr);
    if (channelMode == 1 && !fr->advanceState) {
      showErrorToUser("Host doesn't support advanceState() callback");
      *result = kNoAdvanceStateResult;
      return;
    }
  }
  filterRecord = fr;
  filterData = static_cast<std::int64_t>(*data);
  filterResult = *result;
  {
    // While the call runs, SIGINT, SIGTERM and SIGHUP first remove the
    // channel and end the child, then reach the host's own handlers.
    SignalCleanupScope signalCleanup;
    RunThread(selector);
  }
  *data = static_cast<std::intptr_t>(filterData);
  *result = filterResult;
  writeDebugLog("do_entrypoint(%d) : result = %d\n", selector, *result);
}

std::int32_t do_automation_entry(const char* caller, const char* selector, void* message) {
  if (!caller || !selector) return static_cast<std::int32_t>(code("Parm"));
  if (std::strcmp(selector, "Reload") == 0) SetupLogFiles();
  appSym = 'A';
  automationMode = true;
  writeDebugLog("do_automation_entry. caller:%s selector:%s\n", caller, selector);
  if (std::strlen(caller) > 250 || std::strlen(selector) > 250) {
    writeDebugLog("do_automation_entry. Error: caller or selector is too long\n");
    return static_cast<std::int32_t>(code("Parm"));
  }
  std::strncpy(automationCaller, caller, sizeof automationCaller - 1);
  std::strncpy(automationSelector, selector, sizeof automationSelector - 1);
  automationMessage = static_cast<AutomationMessage*>(message);
  automationResult = 0;
  try {
    sendAutomation(automationCaller, automationSelector);
  } catch (...) {
    thunkExceptionHandler();
  }
  writeDebugLog("do_automation_entry. automationResult: %d\n", automationResult);
  return automationResult;
}

}  // namespace Thunk
}  // namespace Nuvel

using namespace Nuvel::Thunk;

void ENTRYPOINT2(std::int16_t selector, void* record, std::intptr_t* data, std::int16_t* result) {
  try {
    entrypointNumber = 1;
    do_entrypoint(selector, record, data, result);
  } catch (...) {
    setFatalErrorFlag();
    if (result) *result = kFatalErrorResult;
  }
}

void CFM_ENTRY2(std::int16_t, void*, std::intptr_t*, std::int16_t* result) {
  try {
    Nuvel::RPC::SetupLogFiles();
    Nuvel::RPC::writeError("ERROR AT THIS POINT: %s, %d\n",
                           "void CFM_ENTRY2(short int, FilterRecord*, intptr_t*, short int*)", 681);
  } catch (...) {
  }
  if (result) *result = paramErr;
}

std::int32_t CFM_AUTOMATION_ENTRY(const char*, const char*, void*) {
  Nuvel::RPC::writeDebugLog("ERROR AT THIS POINT: %s, %d\n",
                            "SPErr CFM_AUTOMATION_ENTRY(const char*, const char*, void*)", 692);
  return static_cast<std::int32_t>(paramErr);
}
