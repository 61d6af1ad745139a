// The exported entry points of CorvantaPlugin: the host calls ENTRYPOINT once
// per filter selector. Nothing thrown inside may cross back into the host.
#include "RPC/RpcLog.h"
#include "plugin/Entry.h"
#include "plugin/ThunkState.h"

#include <cstdint>

using namespace Nuvel::Thunk;

extern "C" {

__attribute__((visibility("default"))) void ENTRYPOINT(std::int16_t selector, void* record,
                                                       std::intptr_t* data, std::int16_t* result) {
  try {
    entrypointNumber = 0;
    do_entrypoint(selector, record, data, result);
  } catch (...) {
    // Last line of defence: the host must never see an exception.
    setFatalErrorFlag();
    if (result) *result = kFatalErrorResult;
  }
}

__attribute__((visibility("default"))) void CFM_ENTRY1(std::int16_t, void*, std::intptr_t*, std::int16_t* result) {
  try {
    Nuvel::RPC::SetupLogFiles();
    Nuvel::RPC::writeError("ERROR AT THIS POINT: %s, %d\n",
                           "void CFM_ENTRY1(short int, FilterRecord*, intptr_t*, short int*)", 669);
  } catch (...) {
  }
  if (result) *result = paramErr;
}

}  // extern "C"

