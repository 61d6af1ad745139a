#pragma once
// Lighting of brush paint. The oil and relief brushes keep a stroke's paint
// in an 8-bit RGBA plane and the bristle heights in a float channel of the
// same size. Every painted pixel (paint alpha > 0) inside the shaded
// rectangle takes a surface normal from the height differences around it,
// its luminance is raised or lowered by a fixed light and a small highlight
// is added (in JFIF YCbCr); the lit pixel is composed over the output
// plane. A flat neighbourhood leaves the paint colour unlit. A neighbour
// outside the plane reads the pixel's own height.
#include "datastorage/DataChannel.h"
#include "datastorage/PixelPlane.h"
#include "base/Rect.h"

#include <cstdint>

namespace Nuvel {

// The brush light: a unit vector 50 degrees from the viewing axis, from
// azimuth 240 degrees in image coordinates (x right, y down).
const float* brushLight();

// One pixel: the lit colour of paint (r, g, b) for height differences
// gx = h(x-1, y) - h(x+1, y), gy = h(x, y-1) - h(x, y+1).
void shadePaint(const float* light, float gx, float gy, uint8_t& r, uint8_t& g, uint8_t& b);
// Composes lit paint (colour c, alpha as) over an output pixel (alpha ad,
// colour cd), integer arithmetic as the brushes use it.
void composePaint(uint8_t as, const uint8_t* c, uint8_t& ad, uint8_t* cd);

// Lights paint over out within shadeRect (clipped to the planes). paint and
// out are 8-bit planes with alpha, red, green and blue; heights is a float
// channel; all of one size. Returns false (and changes nothing) when the
// formats or sizes do not fit. Works in bands of kShadeBandRows rows: its
// buffers take about 12 bytes a pixel of one band (width x 64 rows), not
// of the whole rectangle.
constexpr int kShadeBandRows = 64;
bool makeVisualData(const IRect& shadeRect, const float* light, const DataStorage::DataChannel& heights,
    const DataStorage::PixelPlane& paint, DataStorage::PixelPlane& out);

} // namespace Nuvel
