#pragma once
// The host's side of the scripting parameters: the master's conversions
// between the parameter text (params/ParamTree.h) and the host's
// descriptor. Plain C++ (boost, no Qt).

#include "platform/FilterInterface.h"

#include "params/ParamTree.h"

#include <cstdint>
#include <string>

namespace Nuvel {

namespace Thunk {
// Master: the host's recorded descriptor as parameter text ("" when the host
// has none). Uses only the record's descriptor and handle procedures.
std::string read_params_as_string(FilterRecord& record);
// Master: writes the parameter text into a new host descriptor, replacing
// the old one (disposed) and clearing recordInfo. Returns false, leaving the
// host's descriptor alone, when the text or a value cannot be read; the
// opened write descriptor is then closed and its result disposed.
bool write_params_from_string(FilterRecord& record, const std::string& text);
}  // namespace Thunk
}  // namespace Nuvel
