#pragma once
// The editor window as a Start of the filter: the window opened on the
// host's image, its event loop, and what a successful Apply leaves in the
// parameter block and the host's recorded action.

#include <cstdint>

struct FilterRecord;

namespace Nuvel {

struct OptionsBlock;

// True when the application can show a window to a user (a display; not
// the offscreen platform a child without DISPLAY runs on).
bool editorWindowCanBeShown();

// Opens the editor window for the call `record` and runs it until it
// closes. The window writes `*result` (0 after a successful Apply, -128
// otherwise). After an Apply the window's options are stored in `block`
// and recorded as the host's scripting parameters, and `wantDialog` is
// cleared. A failed host load throws "getFromHost" once the window is gone.
void runEditorWindow(FilterRecord* record, OptionsBlock& block, std::int16_t* result);

} // namespace Nuvel
