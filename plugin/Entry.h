#pragma once
// The plug-in's entry points. ENTRYPOINT and CFM_ENTRY1 are the library's
// only exported symbols (see CorvantaPlugin.map); the others are internal.

#include "platform/FilterInterface.h"

#include <cstdint>

extern "C" {
void ENTRYPOINT(std::int16_t selector, void* record, std::intptr_t* data, std::int16_t* result);
// A stub for hosts of the old code-fragment interface: logs and runs nothing.
void CFM_ENTRY1(std::int16_t selector, void* record, std::intptr_t* data, std::int16_t* result);
}

void ENTRYPOINT2(std::int16_t selector, void* record, std::intptr_t* data, std::int16_t* result);
void CFM_ENTRY2(std::int16_t selector, void* record, std::intptr_t* data, std::int16_t* result);
std::int32_t CFM_AUTOMATION_ENTRY(const char* caller, const char* selector, void* message);

namespace Nuvel {
namespace Thunk {
// Channel mode a host offers on its first Start (1 advanceState, 2 ports).
int decideChannelMode(const FilterRecord* record);
void do_entrypoint(std::int16_t selector, void* record, std::intptr_t* data, std::int16_t* result);
std::int32_t do_automation_entry(const char* caller, const char* selector, void* message);
}  // namespace Thunk
}  // namespace Nuvel
