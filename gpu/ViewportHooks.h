#pragma once
// The seam between the overlay objects and the OpenGL viewport.
//
// Decorations, their shapes and clip items keep all their geometry and state
// here, without an OpenGL context; whatever needs the viewport's drawing
// primitives, its texture grid or its view mapping goes through the hooks
// below. The viewport library installs them once at start-up
// (setViewportHooks). Until then (or in a program without viewports) every
// hook is null: shapes compute their screen geometry but paint nothing, image
// shapes keep their pixels and their screen plan without textures, and the
// view mapping is the identity (zoom 1, image origin at (0, 0)).
//
// GUI thread only, like the viewport.

#include "base/Point.h"
#include "base/Rect.h"
#include "base/Region.h"
#include "gpu/DrawTypes.h"
#include "gpu/TextureFormat.h"

#include <QColor>

#include <cstdint>
#include <memory>

namespace Nuvel {
namespace DataStorage {
class DataPyramid;
}
namespace GPU {

class FastViewport;

typedef Detail::PointT<float> FPoint;

// The overlay drawing primitives of a viewport, in viewport pixels.
class OverlayPrimitives {
public:
    virtual ~OverlayPrimitives() = default;
    // Points of the given size in a colour.
    virtual void Draw_DotsOverlay(const FPoint* points, int count, const QColor& colour, double size) = 0;
    // Points of the given size inverting what lies under them.
    virtual void Draw_DotsContrast(const FPoint* points, int count, double size) = 0;
    // connected: one strip through all points; else segments from pairs.
    virtual void Draw_LineOverlay(const FPoint* points, int count, bool connected, const QColor& colour,
                                  DataView::LineStyle style, double width) = 0;
    virtual void Draw_LineAnts(const FPoint* points, int count, bool connected, const QColor& colour) = 0;
    virtual void Draw_LineContrast(const FPoint* points, int count, bool connected, DataView::LineStyle style,
                                   double width) = 0;
    // A filled quadrilateral through four corners.
    virtual void Draw_RectOverlay(const FPoint* corners, const QColor& colour) = 0;
    // A triangle fan from the centre through the arc points.
    virtual void Draw_PieOverlay(const FPoint& centre, const FPoint* arc, int count, const QColor& colour) = 0;
};

// What an image shape asks of its texture grid in one screen computation.
struct ImageTilePlan {
    int level = 0;                     // pyramid level the tiles come from
    Detail::RectT<int> visible;        // visible part in level pixels
    Detail::RectT<int> nodeRange;      // the visible part in 128-pixel nodes
    Detail::PointT<double> scale;      // level pixel to viewport pixel, per axis
    DAffineTransform transform;        // level pixel to viewport pixel
    int minFilter = TEX_FILTER_POINT;
    int magFilter = TEX_FILTER_POINT;
};

// The texture side of an image shape (a texture grid over its pyramid).
class ImageTiles {
public:
    virtual ~ImageTiles() = default;
    // Prepares the cache for the pyramid's colour and alpha channels and the
    // viewport's monitor profile; false refuses the computation.
    virtual bool InitCache(FastViewport* viewport, const DataStorage::DataPyramid& pyramid) = 0;
    // Brings the planned nodes up to date; true while nodes are still dirty.
    virtual bool UpdateTextures(const ImageTilePlan& plan) = 0;
    virtual void MarkFullDirty(uint32_t transaction) = 0;
    // The grid copies pixels without the display colour transform.
    virtual bool DirectCopy() const = 0;
    virtual bool IsResourcesGPU() const = 0;
    virtual void CleanupGPU(FastViewport* viewport) = 0;
    // Paints the nodes that meet the region with the effect's primitives.
    virtual void Paint(FastViewport* viewport, DataView::DrawEffect effect, float opacity,
                       const Detail::tRegion<int>& region) = 0;
};

struct ViewportHooks {
    // The drawing primitives of a viewport.
    OverlayPrimitives* (*primitives)(FastViewport* viewport) = nullptr;
    // Viewport pixels per image pixel.
    double (*imageZoom)(const FastViewport* viewport) = nullptr;
    // The viewport position of an image point (no source offset).
    DPoint (*image2Viewport)(const FastViewport* viewport, const DPoint& point) = nullptr;
    // A new texture grid for an image shape.
    std::unique_ptr<ImageTiles> (*makeImageTiles)() = nullptr;
};

const ViewportHooks& viewportHooks();
void setViewportHooks(const ViewportHooks& hooks);

} // namespace GPU
} // namespace Nuvel
