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
#include "base/Size.h"
#include "gpu/DrawTypes.h"
#include "gpu/TextureFormat.h"

#include <QColor>

#include <cstdint>
#include <memory>
#include <vector>

namespace Nuvel {
namespace DataStorage {
class DataPyramid;
}
namespace GPU {

class FastViewport;
class ViewTransform;
class cTexture2D;
class ImageItemGrid;
class ImageItemViewport;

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

    // Clip masks in the depth buffer. Draw_Clipper_Beg starts a mask (with
    // reset, the depth buffer is cleared to depth first: 1 for a keep-inside
    // mask, 0 for a cut-out one); shapes drawn until Draw_Clipper_End form
    // the mask; later drawing passes only where the mask lets it.
    // Clipper_Stop ends clipping. Draw_Clipper fills the rectangles of a
    // region into the mask being built.
    virtual void Draw_Clipper_Beg(bool reset, float depth) = 0;
    virtual void Draw_Clipper_End() = 0;
    virtual void Clipper_Stop() = 0;
    virtual void Draw_Clipper(const Detail::tRegion<int>& region) = 0;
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

// One texture tile to draw: its screen quad (top-left, top-right,
// bottom-right, bottom-left), the used part of its texture and the texture.
struct TileNode {
    FPoint quad[4];
    Detail::SizeT<int> used;
    const cTexture2D* texture = nullptr;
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
    // The grid has a valid cache and a non-empty node range.
    virtual bool CanPaint() const = 0;
    // The texture format of the grid's tiles (passed to the overlay pass).
    virtual int TextureFormat() const = 0;
    // The nodes to draw for a region: those whose screen rectangle meets it,
    // that are filled and whose texture holds an object; each is marked
    // painted. anchor receives the screen position of the grid's first node.
    virtual void PaintedNodes(const Detail::tRegion<int>& region, std::vector<TileNode>& nodes,
                              FPoint& anchor) = 0;
};

// The tile passes of a viewport. A draw item calls one pass's begin, its
// tile operation for every tile, then its end; a begin that returns false
// draws nothing and its end is not called. anchor fixes pattern textures
// to the screen position of the item's first tile.
class TilePasses {
public:
    virtual ~TilePasses() = default;
    virtual bool Draw_MainPlane_Beg() = 0;
    virtual bool Draw_Protected_Beg(float opacity) = 0;
    virtual bool Draw_Overlay_Beg(float opacity, int textureFormat) = 0;
    virtual bool Draw_Direct_Beg() = 0;
    virtual bool Draw_Direct3Map_Beg() = 0;
    virtual bool Draw_Mask_Beg(bool useValue) = 0;
    virtual bool Draw_Ants_Beg() = 0;
    virtual bool Draw_Contrast_Beg() = 0;
    virtual void Draw_MainPlane(const FPoint* quad, const FPoint& anchor, const ISize& used,
                                const cTexture2D* texture) = 0;
    virtual void Draw_Protected(const FPoint* quad, const FPoint& anchor, const ISize& used,
                                const cTexture2D* texture) = 0;
    virtual void Draw_Overlay(const FPoint* quad, const FPoint& anchor, const ISize& used,
                              const cTexture2D* texture) = 0;
    virtual void Draw_Direct(const FPoint* quad, const FPoint& anchor, const ISize& used,
                             const cTexture2D* texture) = 0;
    virtual void Draw_Direct3Map(const FPoint* quad, const FPoint& anchor, const ISize& used,
                                 const cTexture2D* texture) = 0;
    virtual void Draw_Mask(const FPoint* quad, const FPoint& anchor, const ISize& used,
                           const cTexture2D* texture) = 0;
    virtual void Draw_Ants(const FPoint* quad, const FPoint& anchor, const ISize& used,
                           const cTexture2D* texture) = 0;
    virtual void Draw_Contrast(const FPoint* quad, const FPoint& anchor, const ISize& used,
                               const cTexture2D* texture) = 0;
    virtual void Draw_MainPlane_End() = 0;
    virtual void Draw_Protected_End() = 0;
    virtual void Draw_Overlay_End() = 0;
    virtual void Draw_Direct_End() = 0;
    virtual void Draw_Direct3Map_End() = 0;
    virtual void Draw_Mask_End() = 0;
    virtual void Draw_Ants_End() = 0;
    virtual void Draw_Contrast_End() = 0;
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
    // The view transform of a viewport (zoom, origin, visible image area).
    const ViewTransform* (*viewTransform)(const FastViewport* viewport) = nullptr;
    // The tile passes of a viewport.
    TilePasses* (*tilePasses)(FastViewport* viewport) = nullptr;
    // The view and drawing passes of a viewport for its image draw items
    // (VirtualImageHost.h).
    ImageItemViewport* (*imageItemViewport)(FastViewport* viewport) = nullptr;
    // A new texture grid for an image draw item.
    std::unique_ptr<ImageItemGrid> (*makeImageItemGrid)() = nullptr;
    // The current skin's colour of a palette element name, or the fallback
    // (the application installs the skin's lookup; unset: the fallback).
    QColor (*skinColor)(const char* paletteName, const QColor& fallback) = nullptr;
};

const ViewportHooks& viewportHooks();
void setViewportHooks(const ViewportHooks& hooks);

} // namespace GPU
} // namespace Nuvel
