#pragma once
// Composing an artistic layer's visible raster from its paint data, in two
// passes over an 8-bit RGBA working plane:
//  - MakeTransitionColors: the background, a diagonal gradient between two
//    colours with a little noise (eleven steps of at most 0.4 of a level);
//  - MakeVisualData: the paint lit as a relief by one fixed light from its
//    height field and composited over the background, optionally with a
//    small tiled texture adding a surface relief to paint and background.
// Both change only the given working plane; they read the paint and the
// texture. Each object serves one render over one rectangle.

#include "base/Rect.h"
#include "base/Size.h"
#include "colorstorage/ColorExchange.h"
#include "datastorage/DataChannel.h"
#include "datastorage/PixelPlane.h"

#include <cstdint>

namespace Nuvel {
namespace Document {

// The light shared by every render: (sin 50 cos 240, sin 50 sin 240, cos 50)
// in single precision; x runs with columns, y with rows, z to the viewer.
const float* ArtisticLight();

// Lights the colour rgb (each 0..1, changed in place) by light L and unit
// normal N: the diffuse term shifts the luminance, a highlight seen from
// straight above brightens it.
void ShadeColor(const float* light, const float* normal, float* rgb);

// Round half away from zero.
inline int RoundHalfAway(float v) { return v >= 0 ? int(v + 0.5f) : int(v - 0.5f); }

template <class T>
class MakeTransitionColors;

// The background gradient over an 8-bit plane holding red, green and blue.
// transition 1 shows colour A alone (but for the last row and column),
// -1 colour B alone, values between a diagonal ramp from top left to bottom
// right. Every run restarts the process-wide generator (srand(0)), so the
// noise repeats when nothing else draws random numbers meanwhile.
template <>
class MakeTransitionColors<unsigned char> {
public:
    MakeTransitionColors(DataStorage::PixelPlane* target, const DataStorage::ColorExchange& colorA,
                         const DataStorage::ColorExchange& colorB, float transition);

    // Visits rect (clipped to the plane) tile by tile, each tile row by row.
    void Run(const IRect& rect);

    int startX() const { return m_startX; }
    int endX() const { return m_endX; }
    int startY() const { return m_startY; }
    int endY() const { return m_endY; }

private:
    DataStorage::PixelPlane* m_target;
    uint8_t m_a[3];
    uint8_t m_b[3];
    int m_width, m_height;
    int m_startX, m_endX, m_startY, m_endY;
};

template <class T>
class MakeVisualData;

// The relief pass. Writes only points inside clip; the run rectangle is the
// clip grown by one pixel (clamped to the plane) so that every clipped
// point reads its true height neighbours; a neighbour beyond the plane's
// edge is replaced by the centre height.
template <>
class MakeVisualData<unsigned char> {
public:
    // Paint without texture.
    MakeVisualData(const IRect& clip, const float* light, const DataStorage::DataChannel& height,
                   const DataStorage::PixelPlane& paint, DataStorage::PixelPlane* target);
    // Texture only.
    MakeVisualData(const IRect& clip, const float* light, float textureScale, float textureRelief,
                   const ISize& textureSize, const uint8_t* texture, DataStorage::PixelPlane* target);
    // Paint and texture.
    MakeVisualData(const IRect& clip, const float* light, float textureScale, float textureRelief,
                   const ISize& textureSize, const uint8_t* texture, const DataStorage::DataChannel& height,
                   const DataStorage::PixelPlane& paint, DataStorage::PixelPlane* target);

    void Run(const IRect& rect);

private:
    IRect m_clip;
    const float* m_light;
    float m_scale = 0;
    float m_relief = 0;
    ISize m_textureSize;
    const uint8_t* m_texture = nullptr;
    bool m_paintPresent = false;
    const DataStorage::DataChannel* m_height = nullptr;
    const DataStorage::PixelPlane* m_paint = nullptr;
    DataStorage::PixelPlane* m_target;
};

} // namespace Document
} // namespace Nuvel
