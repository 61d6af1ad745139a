#pragma once
// The images of the canvas panel, the image well and the texture browser
// (resource collection "panels", drawn by resources/make_panel_images.py):
// ":/images/nuvel-logo.png", the browser's buttons under ":/png/" and, under
// each built-in skin's root, "png/mini_load", "png/mini_undo" and the
// folder images "skin/zip_folder_*.png".

namespace Nuvel {
namespace GUI {

// Registers the collection; cheap after the first call. GUI thread.
void initPanelResources();

} // namespace GUI
} // namespace Nuvel
