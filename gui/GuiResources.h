#pragma once
// The widget set's own images (resource collection "gui", drawn by
// gui/resources/make_icons.py): the roll-up bar's arrows under ":/png/" and
// the roll-up box's header buttons under each built-in skin's "Docking/".

namespace Nuvel {
namespace GUI {

// Registers the collection; cheap after the first call. GUI thread.
void initGuiResources();

} // namespace GUI
} // namespace Nuvel
