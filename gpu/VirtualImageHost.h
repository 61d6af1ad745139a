#pragma once
// What the image draw item (VirtualImage) needs of the viewport that shows
// it and of its texture grid, as two interfaces: the image viewport
// implements ImageItemViewport, the texture grid ImageItemGrid. The item
// reaches them through the viewport hooks (ViewportHooks.h:
// imageItemViewport, makeImageItemGrid); without them it shows nothing.
//
// Units: image coordinates are the base image's pixels, level coordinates
// texels of a pyramid level, screen coordinates viewport pixels; rectangles
// are half-open. GUI thread only.
#include "base/Point.h"
#include "base/Rect.h"
#include "base/Region.h"
#include "base/Size.h"
#include "cmm/cProfile.h"
#include "datastorage/ChannelSet.h"
#include "gpu/DrawTypes.h"
#include "gpu/TextureFormat.h"

namespace Nuvel {
namespace DataStorage {
class DataPyramid;
}
namespace GPU {

class cTexture2D;
typedef Detail::PointT<float> FPoint;

// One 128 x 128 node of a texture grid.
struct sGridNode {
    enum { Filled = 1, Painted = 2 };
    int flags = 0;                 // Filled: texture up to date; Painted: drawn since placed
    cTexture2D* texture = nullptr; // owned by the grid
    FPoint corners[4];             // screen positions: (l, t), (r, t), (r, b), (l, b)
    Detail::RectT<int> screenBounds;
    ISize extent;                  // texels of the level inside the node
};

class ImageItemGrid {
public:
    virtual ~ImageItemGrid() = default;
    // Sets up the display data cache when needed; true when the pyramid can
    // be shown.
    virtual bool InitCache(const DataStorage::DataPyramid* pyramid, const DataStorage::ChannelSet& channels,
        const CMM::cProfile::ptr_t& screen) = 0;
    // Lays the grid over the node range and fills dirty nodes within the
    // budget; the number of nodes still dirty.
    virtual int UpdateTextures(const Detail::RectT<int>& nodes, int level, const DPoint& scale,
        const DAffineTransform& transform, int minFilter, int magFilter, bool check) = 0;
    // Adds the screen area of every node not yet painted, clipped.
    virtual void AddDirtyBackground(Detail::tRegion<int>& region, const Detail::RectT<int>& clip) = 0;
    virtual void MarkFullDirty(int stamp) = 0;
    virtual void MarkPartialDirty(int stamp) = 0;
    virtual void CleanupGPU() = 0;
    virtual bool IsResourcesGPU() const = 0;
    virtual bool DirectCopy() const = 0;
    virtual eTexFormat TextureFmt() const = 0;
    // The nodes of the range, row by row; null past the end.
    virtual int NodeCount() const = 0;
    virtual sGridNode* NodeAt(int index) = 0;
    // The node's texture holds an OpenGL texture object.
    virtual bool HasTextureObject(const sGridNode& node) const = 0;
};

// The viewport's side: its view of a pyramid and its drawing passes. A
// pass is a begin (false: nothing is drawn), one draw per node and an end.
class ImageItemViewport {
public:
    virtual ~ImageItemViewport() = default;
    // The image area seen through the viewport for the pyramid (its base
    // offset included), clipped to the base image when asked.
    virtual Detail::RectT<double> ImageViewRect(const DataStorage::DataPyramid* src, bool clip) const = 0;
    // Viewport pixels per image pixel, per axis.
    virtual DPoint ImageScale() const = 0;
    // The viewport position of an image point of the pyramid.
    virtual DPoint Image2Viewport(const DPoint& point, const DataStorage::DataPyramid* src) const = 0;
    // Asks for a repaint in ms milliseconds.
    virtual void Repaint(int ms) = 0;
    // The profile of the screen that shows the viewport.
    virtual CMM::cProfile::ptr_t ScreenProfile() const = 0;

    // Per-node draws: the node's four screen corners, the screen position of
    // the grid's first corner, the node's extent in texels and its texture.
    virtual bool Draw_MainPlane_Beg() = 0;
    virtual void Draw_MainPlane(const FPoint* corners, const FPoint& origin, const ISize& extent, cTexture2D* texture) = 0;
    virtual void Draw_MainPlane_End() = 0;
    virtual bool Draw_Protected_Beg(float opacity) = 0;
    virtual void Draw_Protected(const FPoint* corners, const FPoint& origin, const ISize& extent, cTexture2D* texture) = 0;
    virtual void Draw_Protected_End() = 0;
    virtual bool Draw_Overlay_Beg(float opacity, eTexFormat format) = 0;
    virtual void Draw_Overlay(const FPoint* corners, const FPoint& origin, const ISize& extent, cTexture2D* texture) = 0;
    virtual void Draw_Overlay_End() = 0;
    virtual bool Draw_Direct_Beg() = 0;
    virtual void Draw_Direct(const FPoint* corners, const FPoint& origin, const ISize& extent, cTexture2D* texture) = 0;
    virtual void Draw_Direct_End() = 0;
    virtual bool Draw_Direct3Map_Beg() = 0;
    virtual void Draw_Direct3Map(const FPoint* corners, const FPoint& origin, const ISize& extent, cTexture2D* texture) = 0;
    virtual void Draw_Direct3Map_End() = 0;
    virtual bool Draw_Mask_Beg(bool inverted) = 0;
    virtual void Draw_Mask(const FPoint* corners, const FPoint& origin, const ISize& extent, cTexture2D* texture) = 0;
    virtual void Draw_Mask_End() = 0;
    virtual bool Draw_Contrast_Beg() = 0;
    virtual void Draw_Contrast(const FPoint* corners, const FPoint& origin, const ISize& extent, cTexture2D* texture) = 0;
    virtual void Draw_Contrast_End() = 0;
};

} // namespace GPU
} // namespace Nuvel
