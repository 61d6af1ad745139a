#pragma once
// Points, sizes, rectangles and regions: the value types through which every
// layer addresses pixels.

#include "base/Point.h"
#include "base/Rect.h"
#include "base/Region.h"
#include "base/Size.h"

namespace Nuvel {

// Registers "Nuvel::IPoint" (and "Nuvel::DPoint") with Qt's meta-type system
// so that queued connections can carry them. Runs before main() in every
// program that uses regions; an owner of such a connection may call it again
// (harmless) to be sure.
void registerGeometryMetaTypes();

} // namespace Nuvel
