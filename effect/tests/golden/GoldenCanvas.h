#pragma once
// The canvas stage of the golden paintings.
//
// "Intense Oil+Canvas" brings its own canvas; the two other presets leave
// the stage off, so their goldens switch it on with a canvas of their own:
// Classic the stage's defaults (fine canvas weave), Impasto a
// medium weave with distortion (the smearing path).

#include "effect/surface/SurfaceOption.h"
#include "effect/tests/golden/GoldenOil.h"

namespace Golden {

using Nuvel::Surface::SurfaceOption;

// The canvas options of a case, texture not loaded.
SurfaceOption canvasOptions(Case const& c);

// Loads the option's texture from the built texture library; false when
// it cannot be read.
bool loadCanvasTexture(SurfaceOption& option);

// The canvas stage over the whole painting (null on failure).
QImage paintCanvas(QImage const& painting, SurfaceOption const& option);

} // namespace Golden
