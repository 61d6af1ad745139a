#pragma once
// Small value types shared by the viewport's draw items and overlays.

#include "datastorage/resample/AffineTransform.h"

#include <cstdint>

namespace Nuvel {

using DAffineTransform = tAffineTransform<double>;

namespace DataView {

// How an image source or an overlay shape is drawn.
typedef int DrawEffect;
enum : int {
    DrawEffectBase = 0,        // the base image
    DrawEffectProtected = 1,   // protected area
    DrawEffectOverlay = 2,     // overlay in a colour with opacity
    DrawEffectDirect = 3,      // pixels straight to the screen
    DrawEffectMap3 = 4,        // three-value map
    DrawEffectMask = 5,        // mask
    DrawEffectInvMask = 6,     // inverted mask
    DrawEffectOverlayTop = 7,  // overlay above the masks
    DrawEffectAnts = 8,        // marching ants
    DrawEffectContrast = 9,    // inverting (contrast) line
};

// Bits 0-15: the stipple pattern (0xFFFF solid, 0 draws nothing);
// bits 16-23: the stipple repeat factor (0 counts as 1).
typedef uint32_t LineStyle;
constexpr LineStyle SolidLine = 0x1FFFFu;

} // namespace DataView
} // namespace Nuvel
