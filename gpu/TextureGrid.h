#pragma once
// The texture grid: one level of an image pyramid on the GPU as a grid of
// 128 x 128 textures (nodes). Only the visible nodes (the node range) exist;
// each keeps its texture until its data changes. Textures are reused when
// the view scrolls (handed from nodes that leave to nodes that enter) or
// changes level (handed over by index). Dirty nodes are filled from the
// display data cache (DisplayCache.h) nearest the side that came into view
// first, a budget of nodes per update measured on the machine: the nodes
// that fit into one thirtieth of a second, between 5 and 500.
//
// Units: node ranges in node columns and rows (half-open), texel rectangles
// in texels of the level shown, screen positions in viewport pixels, times
// in microseconds of a monotonic clock. GUI thread only; filling nodes and
// dropping texture objects need the owning GPU widget's context current.
#include "gpu/DisplayCache.h"
#include "gpu/ViewportHooks.h"
#include "gpu/VirtualImageHost.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Nuvel {
namespace GPU {

class cTextureGrid : public ImageItemGrid {
public:
    typedef sGridNode sNodeInfo;
    enum { kNodeSize = 128, kMinBudget = 5, kMaxBudget = 500 };
    // The minification filter before the first update; node textures that
    // still hold it keep their own filters when the grid's filters change.
    static constexpr eTexFilter kUnsetFilter = static_cast<eTexFilter>(3);
    // Microseconds of one frame at 30 frames a second.
    static constexpr int64_t kFrameMicros = 33333;

    struct sQueueEntry {
        int distance;
        Detail::RectT<int> texels; // the node's texel rectangle, clipped to the level
        sNodeInfo* node;
    };
    // A monotonic clock in microseconds.
    typedef int64_t (*Clock)();

    cTextureGrid();
    // Lets go of the cache and destroys the nodes with their textures (the
    // context must be current when any texture holds an object).
    ~cTextureGrid() override;
    cTextureGrid(const cTextureGrid&) = delete;
    cTextureGrid& operator=(const cTextureGrid&) = delete;

    bool InitCache(const DataStorage::DataPyramid* pyramid, const DataStorage::ChannelSet& channels,
        const CMM::cProfile::ptr_t& screen) override;
    int UpdateTextures(const Detail::RectT<int>& nodes, int level, const DPoint& scale,
        const DAffineTransform& transform, int minFilter, int magFilter, bool check) override;
    void AddDirtyBackground(Detail::tRegion<int>& region, const Detail::RectT<int>& clip) override;
    void MarkFullDirty(int stamp) override;
    void MarkPartialDirty(int stamp) override;
    void CleanupGPU() override;
    bool IsResourcesGPU() const override;
    bool DirectCopy() const override;
    eTexFormat TextureFmt() const override;
    int NodeCount() const override { return static_cast<int>(nodes_.size()); }
    sGridNode* NodeAt(int index) override;
    bool HasTextureObject(const sGridNode& node) const override;

    bool IsValidCache() const { return cache_.IsValidCache(); }
    void ResetCacheEntry() { cache_.ResetCacheEntry(); }
    DisplayCacheHolder& Cache() { return cache_; }

    const Detail::RectT<int>& NodeRange() const { return range_; }
    const Detail::RectT<int>& LevelBounds() const { return bounds_; }
    int Level() const { return level_; }
    int DirtyNodes() const { return dirty_; }
    int Budget() const { return budget_; }
    const std::vector<sQueueEntry>& Queue() const { return queue_; }
    // The node at a column and row of the node range; null outside.
    sNodeInfo* Node(int column, int row);

    // Lays the grid over a node range of a level of the given bounds:
    // keeps, moves or reassigns node textures, recomputes screen positions
    // and rebuilds the filling queue (UpdateTextures does this first). Needs
    // no context: textures that lose their node are dropped.
    void InitGrid(const Detail::RectT<int>& nodes, const Detail::RectT<int>& bounds, int level, const DPoint& scale,
        const DAffineTransform& transform, eTexFilter minFilter, eTexFilter magFilter);

    // For tests and benchmarks: the measured budget (-1: not measured) and
    // the clock (null: the steady clock).
    void SetBudget(int budget) { budget_ = budget; }
    void SetClock(Clock clock) { clock_ = clock; }

    // The level texels of a node, clipped to the level bounds.
    static Detail::RectT<int> NodeTexels(const Detail::RectT<int>& bounds, int column, int row);
    // Nodes filled per frame from n nodes filled in `elapsed` microseconds,
    // clamped to 5..500.
    static int MeasuredRate(int n, int64_t elapsed);
    // The budget after a measured rate: the rate when not below the budget,
    // the mean when at least half the budget, else unchanged.
    static int AdaptBudget(int budget, int rate);
    // The node columns (left, right) and rows (top, bottom) of a level that
    // a level-0 rectangle touches, end exclusive and not clipped.
    static Detail::RectT<int> ChangedNodes(const Detail::RectT<int>& levelZeroRect, int level);
    // Queue order: distance, then top, then left, ascending.
    static bool QueueBefore(const sQueueEntry& a, const sQueueEntry& b);

private:
    void CreateQueue(const Detail::PointT<int>& focus);
    void UpdateScreenCoord(const DAffineTransform& transform);
    void FillNodeTexture(sNodeInfo& node, const Detail::RectT<int>& texels, int check);
    void DestroyNodes(std::vector<sNodeInfo>& nodes);
    int64_t Now() const;
    int CountDirty() const;

    Detail::RectT<int> bounds_;
    Detail::RectT<int> range_;
    int level_ = -1;
    DPoint scale_;
    Detail::PointT<int> origin_;
    eTexFilter minFilter_ = kUnsetFilter;
    eTexFilter magFilter_ = TEX_FILTER_POINT;
    std::vector<sNodeInfo> nodes_; // columns x rows of the range, row-major
    int dirty_ = 0;
    std::vector<sQueueEntry> queue_;
    int budget_ = -1;
    int stamp_ = 0;
    DisplayCacheHolder cache_;
    Clock clock_ = nullptr;
};

// The texture side of an image shape: a texture grid over the shape's
// pyramid (its colour and extra channels, the viewport's screen profile
// when the viewport tells it through imageItemViewport).
class cGridImageTiles : public ImageTiles {
public:
    bool InitCache(FastViewport* viewport, const DataStorage::DataPyramid& pyramid) override;
    // Fills without the uniform-texel test; true while nodes are dirty.
    bool UpdateTextures(const ImageTilePlan& plan) override;
    void MarkFullDirty(uint32_t transaction) override;
    bool DirectCopy() const override { return grid_.DirectCopy(); }
    bool IsResourcesGPU() const override { return grid_.IsResourcesGPU(); }
    void CleanupGPU(FastViewport* viewport) override { grid_.CleanupGPU(); }
    bool CanPaint() const override;
    int TextureFormat() const override { return grid_.TextureFmt(); }
    void PaintedNodes(const Detail::tRegion<int>& region, std::vector<TileNode>& nodes, FPoint& anchor) override;

    cTextureGrid& Grid() { return grid_; }

private:
    cTextureGrid grid_;
};

// The grids that the viewport installs in its hooks (makeImageItemGrid,
// makeImageTiles).
std::unique_ptr<ImageItemGrid> MakeTextureGrid();
std::unique_ptr<ImageTiles> MakeGridImageTiles();

} // namespace GPU
} // namespace Nuvel
