/*
 * Shows one pyramid level as a grid of square textures and spreads slow refills over several
 * calls. UpdateTextures lets InitGrid fit the nodes to the visible range, reusing textures where
 * it can, then fills nodes without the Filled flag from cache_ and returns how many remain. dirty_
 * counts the unfilled nodes that have texels; queue_ holds pointers into nodes_, so code that
 * resizes nodes_ must rebuild it. budget_ limits the nodes per queued call; while it is negative,
 * a pass fills everything and may set it from its own timing. cGridImageTiles drives such a grid
 * from a tile plan and lists the nodes to draw.
 */
#include "gpu/TextureGrid.h"

#include "datastorage/DataPyramid.h"
#include "gpu/Texture.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <iterator>

namespace Nuvel {
namespace GPU {

namespace {

using IRectT = Detail::RectT<int>;

int64_t steadyMicros()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Half away from zero, as the screen mapping of the shapes.
int roundAway(double v)
{
    return static_cast<int>(std::round(v));
}

bool hasObject(const cTexture2D* texture)
{
    return texture && texture->Object() != nullptr;
}

} // namespace

cTextureGrid::cTextureGrid() = default;

cTextureGrid::~cTextureGrid()
{
    cache_.ResetCacheEntry();
    queue_.clear();
    DestroyNodes(nodes_);
}

void cTextureGrid::DestroyNodes(std::vector<sNodeInfo>& nodes)
{
    for (sNodeInfo& node : nodes) {
        delete node.texture;
        node.texture = nullptr;
    }
    nodes.clear();
}

int64_t cTextureGrid::Now() const
{
    return clock_ ? clock_() : steadyMicros();
}

// The texel rectangle of a node: a full square inside the image, smaller at its right and bottom
// edges and empty outside it, which callers take to mean there is nothing to fill.
IRectT cTextureGrid::NodeTexels(const IRectT& bounds, int column, int row)
{
    const IRectT square(column * kNodeSize, row * kNodeSize, column * kNodeSize + kNodeSize, row * kNodeSize + kNodeSize);
    return square & bounds;
}

// Nodes that fit into one frame at the measured speed: 10 nodes in twice kFrameMicros give 5,
// before clamping. An elapsed time of 0 gives the maximum instead of a division by zero.
int cTextureGrid::MeasuredRate(int n, int64_t elapsed)
{
    if (elapsed <= 0)
        return kMaxBudget;
    const int64_t rate = int64_t(n) * kFrameMicros / elapsed;
    return static_cast<int>(std::clamp<int64_t>(rate, kMinBudget, kMaxBudget));
}

// Rises at once, falls halfway and ignores rates below half the budget. From 20, a rate of 30
// gives 30, 12 gives 16 and 5 leaves 20.
int cTextureGrid::AdaptBudget(int budget, int rate)
{
    if (rate >= budget)
        return rate;
    if (rate >= budget / 2)
        return (budget + rate) / 2;
    return budget;
}

// Maps a changed rectangle of the pyramid's first level to nodes of the given level, near edges
// rounded down and far edges up so that partly touched texels and nodes count. At level 2 (s = 4),
// pixels 5 to 9 become texels 1 to 3 before the division into nodes.
IRectT cTextureGrid::ChangedNodes(const IRectT& r, int level)
{
    const int s = 1 << std::max(level, 0);
    auto first = [&](int v) { return (v / s) / kNodeSize; };
    auto end = [&](int v) { return ((v + s - 1) / s + kNodeSize - 1) / kNodeSize; };
    return IRectT(first(r.left), first(r.top), end(r.right), end(r.bottom));
}

// Position breaks ties, so nodes at equal distance fill in a fixed order, which std::sort alone
// does not promise.
bool cTextureGrid::QueueBefore(const sQueueEntry& a, const sQueueEntry& b)
{
    if (a.distance != b.distance)
        return a.distance < b.distance;
    if (a.texels.top != b.texels.top)
        return a.texels.top < b.texels.top;
    return a.texels.left < b.texels.left;
}

// Takes an absolute grid position, not one relative to range_; nodes_ is stored row by row from
// the top left corner of range_. Null outside the range.
cTextureGrid::sNodeInfo* cTextureGrid::Node(int column, int row)
{
    if (column < range_.left || column >= range_.right || row < range_.top || row >= range_.bottom)
        return nullptr;
    const size_t index = size_t(row - range_.top) * size_t(range_.width()) + size_t(column - range_.left);
    return index < nodes_.size() ? &nodes_[index] : nullptr;
}

sGridNode* cTextureGrid::NodeAt(int index)
{
    return index >= 0 && index < NodeCount() ? &nodes_[size_t(index)] : nullptr;
}

bool cTextureGrid::HasTextureObject(const sGridNode& node) const
{
    return hasObject(node.texture);
}

bool cTextureGrid::InitCache(const DataStorage::DataPyramid* pyramid, const DataStorage::ChannelSet& channels,
    const CMM::cProfile::ptr_t& screen)
{
    return cache_.InitCache(pyramid, channels, screen);
}

bool cTextureGrid::IsResourcesGPU() const
{
    return std::any_of(nodes_.begin(), nodes_.end(), [](const sNodeInfo& n) { return hasObject(n.texture); });
}

bool cTextureGrid::DirectCopy() const
{
    return cache_.DirectCopy();
}

eTexFormat cTextureGrid::TextureFmt() const
{
    return cache_.Entry() ? cache_.TextureFmt() : TEX_NONE;
}

// Returns the number of nodes still to fill, and 0 also when there is nothing to show. A caller
// that gets more than 0 calls again to continue.
int cTextureGrid::UpdateTextures(const IRectT& nodes, int level, const DPoint& scale, const DAffineTransform& transform,
    int minFilter, int magFilter, bool check)
{
    const sCacheEntry::ptr_t& entry = cache_.Entry();
    if (!entry || !entry->pyramid)
        return 0;
    const DataStorage::DataPyramid& pyramid = *entry->pyramid;
    // A level the pyramid does not have shows nothing.
    if (level < 0 || size_t(level) >= pyramid.levels.size())
        return 0;
    const DataStorage::PyramidLevel& shown = pyramid.levels[size_t(level)];
    InitGrid(nodes, IRectT(0, 0, shown.width(), shown.height()), level, scale, transform,
        static_cast<eTexFilter>(minFilter), static_cast<eTexFilter>(magFilter));
    if (dirty_ <= 0)
        return 0;

    const int checkArg = check ? 1 : 0;
    const int64_t start = Now();
    if (!queue_.empty() && budget_ > 0) {
        const int n = std::min(budget_, static_cast<int>(queue_.size()));
        for (int i = 0; i < n; ++i)
            FillNodeTexture(*queue_[size_t(i)].node, queue_[size_t(i)].texels, checkArg);
        const int64_t elapsed = Now() - start;
        // Only a batch of the full budget is timed; a shorter one leaves the budget alone.
        if (n == budget_ && elapsed > 0)
            budget_ = AdaptBudget(budget_, MeasuredRate(n, elapsed));
        queue_.erase(queue_.begin(), queue_.begin() + n);
        dirty_ = std::max(0, dirty_ - n);
        // MarkPartialDirty adds dirty nodes without queueing them, so a short queue is rebuilt
        // while many remain. With a budget of 10 this takes at most 10 entries left and more than
        // 15 dirty nodes; otherwise the queue runs out and the full pass fills the rest.
        if (static_cast<int>(queue_.size()) <= budget_ && dirty_ > budget_ * 3 / 2)
            CreateQueue(Detail::PointT<int>(0, 0));
        return dirty_;
    }

    for (int row = range_.top; row < range_.bottom; ++row) {
        for (int column = range_.left; column < range_.right; ++column) {
            sNodeInfo* node = Node(column, row);
            const IRectT texels = NodeTexels(bounds_, column, row);
            if (node && !texels.isEmpty() && !(node->flags & sNodeInfo::Filled))
                FillNodeTexture(*node, texels, checkArg);
        }
    }
    const int64_t elapsed = Now() - start;
    // A pass that stays within a frame leaves the budget negative, so the grid goes on filling
    // everything in one call until a pass proves too slow. dirty_ is still the number of nodes
    // just filled, hence its reset comes after.
    if (budget_ < 0 && elapsed >= kFrameMicros + 1)
        budget_ = MeasuredRate(dirty_, elapsed);
    queue_.clear();
    dirty_ = 0;
    return 0;
}

void cTextureGrid::FillNodeTexture(sNodeInfo& node, const IRectT& texels, int check)
{
    eTexFormat format = cache_.TextureFmt();
    if (format == TEX_NONE)
        format = TEX_L8;
    // A scroll that leaves nothing dirty can leave nodes outside the level without a texture, so
    // one is made here when needed.
    if (!node.texture)
        node.texture = new cTexture2D;
    cTexture2D& texture = *node.texture;

    static const IRectT kWhole(0, 0, kNodeSize, kNodeSize);
    sTexLockInfo info;
    bool locked;
    // A texture sharing a single-colour object refuses a rectangle lock, so it takes the full
    // lock, which detaches it first.
    if (!hasObject(&texture) || texture.Format() != format || texture.UniformState() != 0) {
        texture.Init(kNodeSize, kNodeSize, format, TEX_ADDR_CLAMP, false, minFilter_, magFilter_);
        locked = texture.Lock(info, check);
    } else {
        // Same object, new texels: a sub-image upload.
        locked = texture.Lock(info, kWhole, check);
    }
    if (locked) {
        if (!cache_.GetData(level_, texels, info.data, unsigned(info.pitch))) {
            // No texels: the texture becomes transparent.
            info.check = sTexLockInfo::kNoUploadFormat;
        } else if (check) {
            // The area outside the image takes texel (0, 0) so that it does
            // not defeat the single-colour test.
            const int bytes = TexPixelSize(format);
            const int w = texels.width();
            const int h = texels.height();
            for (int y = 0; y < info.rows; ++y) {
                uint8_t* line = info.data + size_t(y) * size_t(info.pitch);
                for (int x = (y < h ? w : 0); x < kNodeSize; ++x)
                    std::memcpy(line + size_t(x) * size_t(bytes), info.data, size_t(bytes));
            }
        }
        texture.Unlock(info);
    }
    // Assigned rather than added, so Painted is cleared and the new texels count as not yet drawn.
    // It is set even when the lock failed, which keeps dirty_ in step and avoids retrying the node
    // on each call.
    node.flags = sNodeInfo::Filled;
}

// Maps the corners of each node to the screen and clears Painted. Neighbouring nodes map the same
// texel corners, so rounding gives both the same pixels and leaves no seam.
void cTextureGrid::UpdateScreenCoord(const DAffineTransform& t)
{
    for (int row = range_.top; row < range_.bottom; ++row) {
        for (int column = range_.left; column < range_.right; ++column) {
            sNodeInfo* node = Node(column, row);
            if (!node)
                continue;
            node->flags &= ~sNodeInfo::Painted;
            const IRectT texels = NodeTexels(bounds_, column, row);
            if (texels.isEmpty())
                continue;
            node->extent = ISize(texels.width(), texels.height());
            // Corners run top left, top right, bottom right, bottom left in texel space; after a
            // rotation any of them may be the extreme, hence the running minimum and maximum.
            const double xs[4] = {double(texels.left), double(texels.right), double(texels.right), double(texels.left)};
            const double ys[4] = {double(texels.top), double(texels.top), double(texels.bottom), double(texels.bottom)};
            float minX = 0, minY = 0, maxX = 0, maxY = 0;
            for (int i = 0; i < 4; ++i) {
                const float x = float(roundAway(t.mapX(xs[i], ys[i])));
                const float y = float(roundAway(t.mapY(xs[i], ys[i])));
                node->corners[i] = FPoint(x, y);
                minX = i ? std::min(minX, x) : x;
                minY = i ? std::min(minY, y) : y;
                maxX = i ? std::max(maxX, x) : x;
                maxY = i ? std::max(maxY, y) : y;
            }
            node->screenBounds = IRectT(int(std::floor(minX)), int(std::floor(minY)), int(std::ceil(maxX)),
                int(std::ceil(maxY)));
        }
    }
}

// Brings the grid to a new view while reusing what it can. An unchanged grid only moves its
// corners, a filter change keeps the texels, a scroll carries filled nodes over, and otherwise the
// textures are kept but every node is refilled. Paths that rebuild nodes_ end with CountDirty and
// then CreateQueue, in that order because the queue depends on dirty_.
void cTextureGrid::InitGrid(const IRectT& nodes, const IRectT& bounds, int level, const DPoint& scale,
    const DAffineTransform& transform, eTexFilter minFilter, eTexFilter magFilter)
{
    const Detail::PointT<int> origin(roundAway(transform.mapX(0, 0)), roundAway(transform.mapY(0, 0)));
    const bool sameFilters = minFilter == minFilter_ && magFilter == magFilter_;
    if (nodes == range_ && level == level_ && sameFilters) {
        if (bounds == bounds_ && scale == scale_ && origin == origin_)
            return;
        bounds_ = bounds;
        scale_ = scale;
        origin_ = origin;
        UpdateScreenCoord(transform);
        return;
    }
    bounds_ = bounds;
    origin_ = origin;
    const size_t newCount = nodes.isEmpty() ? 0 : size_t(nodes.width()) * size_t(nodes.height());

    if (nodes_.empty()) {
        range_ = nodes;
        level_ = level;
        scale_ = scale;
        minFilter_ = minFilter;
        magFilter_ = magFilter;
        nodes_.resize(newCount);
        for (sNodeInfo& node : nodes_)
            node.texture = new cTexture2D;
        UpdateScreenCoord(transform);
        for (sNodeInfo& node : nodes_)
            node.flags = 0;
        dirty_ = CountDirty();
        CreateQueue(Detail::PointT<int>(0, 0));
        return;
    }

    if (!sameFilters) {
        minFilter_ = minFilter;
        magFilter_ = magFilter;
        for (sNodeInfo& node : nodes_) {
            if (node.texture && node.texture->FilterMin() != kUnsetFilter) {
                node.texture->SetFilterMin(minFilter);
                node.texture->SetFilterMag(magFilter);
            }
        }
        // Filters do not affect texels, so no node becomes dirty; the textures send them at the
        // next Bind.
        if (nodes == range_ && level == level_) {
            scale_ = scale;
            UpdateScreenCoord(transform);
            return;
        }
    }

    const bool scroll = level == level_ && nodes.intersects(range_);
    scale_ = scale;
    level_ = level;
    std::vector<sNodeInfo> old;
    old.swap(nodes_);
    const IRectT oldRange = range_;
    nodes_.resize(newCount);

    if (scroll) {
        // Set before the copy loop because Node() indexes by range_.
        range_ = nodes;
        // How many more uploaded textures may be set aside for reuse, at most 256. With 20 old and
        // 20 new nodes, of which 15 carry an object over, 5 remain.
        int spare = static_cast<int>(std::min<size_t>({newCount, old.size(), 256}));
        const IRectT overlap = nodes & oldRange;
        for (int row = overlap.top; row < overlap.bottom; ++row) {
            for (int column = overlap.left; column < overlap.right; ++column) {
                sNodeInfo& from = old[size_t(row - oldRange.top) * size_t(oldRange.width()) +
                    size_t(column - oldRange.left)];
                sNodeInfo& to = *Node(column, row);
                to.texture = from.texture;
                // Nulling the old pointer hands over ownership; DestroyNodes(old) at the end
                // deletes whatever is left there.
                from.texture = nullptr;
                to.flags = from.flags & sNodeInfo::Filled;
                if (hasObject(to.texture))
                    --spare;
            }
        }
        std::vector<cTexture2D*> aside;
        for (sNodeInfo& node : old) {
            if (!hasObject(node.texture))
                continue;
            if (static_cast<int>(aside.size()) < spare) {
                aside.push_back(node.texture);
                node.texture = nullptr;
            } else {
                node.texture->Release();
            }
        }
        // Nodes without an object take one set aside, so filling them can be a sub-image update
        // rather than new storage; an empty texture carried over is deleted in exchange.
        if (CountDirty() > 0) {
            for (sNodeInfo& node : nodes_) {
                if (hasObject(node.texture))
                    continue;
                if (node.texture) {
                    if (!aside.empty()) {
                        delete node.texture;
                        node.texture = aside.back();
                        aside.pop_back();
                    }
                } else if (!aside.empty()) {
                    node.texture = aside.back();
                    aside.pop_back();
                } else {
                    node.texture = new cTexture2D;
                }
            }
        }
        for (cTexture2D* texture : aside)
            delete texture;
        UpdateScreenCoord(transform);
        dirty_ = CountDirty();
        // The sign tells which side was uncovered: old left 2 and new left 4 give -2, so the queue
        // starts at the last column, where the new nodes are.
        CreateQueue(Detail::PointT<int>(oldRange.left - nodes.left, oldRange.top - nodes.top));
    } else {
        // Textures move by index, not by position, since no texel of another level or of a range
        // without overlap stays valid; only their objects are worth keeping.
        const size_t kept = std::min(newCount, old.size());
        for (size_t i = 0; i < kept; ++i) {
            nodes_[i].texture = old[i].texture;
            old[i].texture = nullptr;
        }
        for (size_t i = kept; i < old.size(); ++i) {
            if (old[i].texture)
                old[i].texture->Release();
        }
        for (size_t i = kept; i < newCount; ++i)
            nodes_[i].texture = new cTexture2D;
        range_ = nodes;
        UpdateScreenCoord(transform);
        for (sNodeInfo& node : nodes_)
            node.flags = 0;
        dirty_ = CountDirty();
        CreateQueue(Detail::PointT<int>(0, 0));
    }
    DestroyNodes(old);
}

int cTextureGrid::CountDirty() const
{
    // Nodes outside the level (an empty texel rectangle) are never filled
    // and do not count.
    int count = 0;
    for (int row = range_.top; row < range_.bottom; ++row) {
        for (int column = range_.left; column < range_.right; ++column) {
            const size_t index = size_t(row - range_.top) * size_t(range_.width()) + size_t(column - range_.left);
            if (index < nodes_.size() && !(nodes_[index].flags & sNodeInfo::Filled) &&
                !NodeTexels(bounds_, column, row).isEmpty())
                ++count;
        }
    }
    return count;
}

// Queues the dirty nodes nearest the focus first. An empty queue means that the dirty nodes fit
// the budget or that no budget is set, and UpdateTextures then fills them in one pass.
void cTextureGrid::CreateQueue(const Detail::PointT<int>& focus)
{
    queue_.clear();
    if (budget_ <= 0 || dirty_ <= budget_ || range_.isEmpty())
        return;
    auto pick = [](int f, int first, int end) { return f > 0 ? first : (f == 0 ? (first + end) / 2 : end - 1); };
    const int focusRow = pick(focus.y, range_.top, range_.bottom);
    const int focusColumn = pick(focus.x, range_.left, range_.right);
    for (int row = range_.top; row < range_.bottom; ++row) {
        for (int column = range_.left; column < range_.right; ++column) {
            sNodeInfo* node = Node(column, row);
            const IRectT texels = NodeTexels(bounds_, column, row);
            if (!node || texels.isEmpty() || (node->flags & sNodeInfo::Filled))
                continue;
            const int dx = column - focusColumn;
            const int dy = row - focusRow;
            queue_.push_back(sQueueEntry{dx * dx + dy * dy, texels, node});
        }
    }
    std::sort(queue_.begin(), queue_.end(), QueueBefore);
}

// PaintedNodes sets the flag tested here, so this belongs after it; called earlier, it would also
// include nodes about to be drawn.
void cTextureGrid::AddDirtyBackground(Detail::tRegion<int>& region, const IRectT& clip)
{
    for (const sNodeInfo& node : nodes_) {
        if (node.screenBounds.isEmpty() || (node.flags & sNodeInfo::Painted))
            continue;
        const IRectT part = node.screenBounds & clip;
        if (!part.isEmpty())
            region.Include(part);
    }
}

void cTextureGrid::MarkFullDirty(int stamp)
{
    cache_.MarkInvalid(stamp);
    stamp_ = stamp;
    queue_.clear();
    for (sNodeInfo& node : nodes_)
        node.flags = 0;
    dirty_ = CountDirty();
}

void cTextureGrid::MarkPartialDirty(int stamp)
{
    if (!cache_.MarkPartialDirty(stamp)) {
        MarkFullDirty(stamp);
        return;
    }
    stamp_ = stamp;
    if (level_ < 0 || range_.isEmpty())
        return;
    for (const IRectT& changed : cache_.Entry()->pyramid->changeRegion.rects()) {
        const IRectT span = ChangedNodes(changed, level_) & range_;
        for (int row = span.top; row < span.bottom; ++row) {
            for (int column = span.left; column < span.right; ++column) {
                sNodeInfo* node = Node(column, row);
                // Counting only nodes that were filled keeps dirty_ exact when several change
                // rectangles touch the same node.
                if (node && (node->flags & sNodeInfo::Filled)) {
                    node->flags &= ~sNodeInfo::Filled;
                    ++dirty_;
                }
            }
        }
    }
}

// Frees the GL objects but keeps the nodes and their cTexture2D instances, so the next
// UpdateTextures can upload again. Run it with the owning context current, because the names are
// deleted only then.
void cTextureGrid::CleanupGPU()
{
    queue_.clear();
    for (sNodeInfo& node : nodes_) {
        node.flags = 0;
        if (node.texture)
            node.texture->Release();
    }
    dirty_ = CountDirty();
}

bool cGridImageTiles::InitCache(FastViewport* viewport, const DataStorage::DataPyramid& pyramid)
{
    CMM::cProfile::ptr_t screen;
    if (viewport && viewportHooks().imageItemViewport) {
        if (ImageItemViewport* view = viewportHooks().imageItemViewport(viewport))
            screen = view->ScreenProfile();
    }
    const DataStorage::ChannelSet channels =
        pyramid.levels.empty() ? DataStorage::ChannelSet() : pyramid.levels.front().channelSet(DataStorage::cfColor | DataStorage::cfAlpha);
    return grid_.InitCache(&pyramid, channels, screen);
}

// True while nodes remain to be filled. The last argument is false, so tiles are not tested for a
// single colour.
bool cGridImageTiles::UpdateTextures(const ImageTilePlan& plan)
{
    return grid_.UpdateTextures(plan.nodeRange, plan.level, plan.scale, plan.transform, plan.minFilter,
               plan.magFilter, false) > 0;
}

void cGridImageTiles::MarkFullDirty(uint32_t transaction)
{
    grid_.MarkFullDirty(static_cast<int>(transaction));
}

bool cGridImageTiles::CanPaint() const
{
    return grid_.IsValidCache() && !grid_.NodeRange().isEmpty();
}

// Lists filled nodes that have an object and meet the region, and marks them Painted here, before
// they are drawn. Each tile borrows the grid's texture pointer, so the list must be used before
// the grid changes. anchor keeps its value when there are no nodes.
void cGridImageTiles::PaintedNodes(const Detail::tRegion<int>& region, std::vector<TileNode>& nodes, FPoint& anchor)
{
    if (grid_.NodeCount() > 0)
        anchor = grid_.NodeAt(0)->corners[0];
    for (int i = 0; i < grid_.NodeCount(); ++i) {
        sGridNode& node = *grid_.NodeAt(i);
        if (!(node.flags & sGridNode::Filled) || !grid_.HasTextureObject(node) || !region.intersects(node.screenBounds))
            continue;
        node.flags |= sGridNode::Painted;
        TileNode tile;
        std::copy(std::begin(node.corners), std::end(node.corners), std::begin(tile.quad));
        tile.used = node.extent;
        tile.texture = node.texture;
        nodes.push_back(tile);
    }
}

std::unique_ptr<ImageItemGrid> MakeTextureGrid()
{
    return std::make_unique<cTextureGrid>();
}

std::unique_ptr<ImageTiles> MakeGridImageTiles()
{
    return std::make_unique<cGridImageTiles>();
}

} // namespace GPU
} // namespace Nuvel
