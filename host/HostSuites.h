#pragma once
// The scripting suites of corvanta-host (action descriptors, references,
// control, UI hooks, ZStrings), handed out by its basic suite.

#include "platform/HostSuites.h"

#include <cstddef>
#include <cstdint>

namespace CorvantaHost {

// The basic suite's AcquireSuite and ReleaseSuite.
std::int32_t acquireSuite(const char* name, std::int32_t version, const void** suite);
std::int32_t releaseSuite(const char* name, std::int32_t version);
// Suites acquired and not released; descriptors, references and strings alive.
int acquiredSuites();
size_t liveScriptingObjects();
// Frees what filters left behind (the document closes).
void releaseScriptingObjects();

}  // namespace CorvantaHost
