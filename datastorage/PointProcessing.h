#pragma once
// Generic per-point iteration over the tiles of a rectangle.
//
// An operation is a class deriving from SimplePointProcessingT<Op, Progress>
// or PointProcessingWithNeighborsT<Op, Progress> (Progress: ProgressIsolation
// or ProgressNoOp) and supplying:
//   - holders(): a std::tie of its position holders (ChannelPositionHolders.h),
//     all moved to each tile that is processed;
//   - simple walk: int checkTile(const IPoint& tile), 0 to skip the tile, 1
//     or 2 to process it with the variant template <int Check> void
//     processPoint(unsigned index);
//   - neighbour walk: template <bool OnBorder> void processPoint(unsigned
//     index, BorderMask mask), the border variant for points on an edge of
//     the piece (mask says which), the interior one with mask 0.
// Points are passed as tile-local indices (y % 64) * 64 + x % 64, so inner
// loops touch no tile bookkeeping; a full-width piece is one run of indices.
//
// Tiles are walked row by row from the top-left. With a progress object the
// walk polls its canceled flag after each tile and stops there (earlier
// tiles stay processed). With ProgressIsolation the walk opens an isolation
// scope, estimates one step per tile and counts one per tile. Rectangles are
// clipped to non-negative coordinates. A walk object belongs to one thread.

#include "datastorage/ChannelPositionHolders.h"
#include "datastorage/ProgressData.h"
#include "base/Rect.h"

#include <algorithm>
#include <tuple>

namespace Nuvel {
namespace DataStorage {

struct ProgressNoOp {
    static void begin(ProgressData*, int) {}
    static void step(ProgressData*) {}
    static void end(ProgressData*) {}
};

struct ProgressIsolation {
    static void begin(ProgressData* p, int tiles)
    {
        if (p) {
            p->startIsolation();
            p->setEstimate(tiles);
        }
    }
    static void step(ProgressData* p)
    {
        if (p)
            p->incStep();
    }
    static void end(ProgressData* p)
    {
        if (p)
            p->endIsolation();
    }
};

template <class Op, class Progress>
class BasePointProcessingT {
public:
    static constexpr int S = 64;

    // Walks rect with the operation; progress may be null.
    void processRectImpl(IRect rect, ProgressData* progress = nullptr)
    {
        rect = rect & IRect(0, 0, rect.right, rect.bottom);
        rect_ = rect;
        progress_ = progress;
        firstColumn_ = unsigned(std::max(rect.left, 0)) / S;
        firstRow_ = unsigned(std::max(rect.top, 0)) / S;
        endColumn_ = rect.isEmpty() ? firstColumn_ : (unsigned(rect.right) + S - 1) / S;
        endRow_ = rect.isEmpty() ? firstRow_ : (unsigned(rect.bottom) + S - 1) / S;
        const int tiles = int((endColumn_ - firstColumn_) * (endRow_ - firstRow_));
        Progress::begin(progress, tiles);
        op().iterateByTiles(rect);
        Progress::end(progress);
    }

    // Counts the step, stores the tile, asks the operation and, when it
    // wants the tile, moves every holder there.
    int switchTileAndCheck(const IPoint& tile)
    {
        Progress::step(progress_);
        tile_ = tile;
        const int check = op().checkTile(tile);
        if (check != 0)
            prepareHolders(tile);
        return check;
    }

    const IPoint& currentTile() const { return tile_; }
    const IRect& processedRect() const { return rect_; }
    ProgressData* progress() const { return progress_; }

protected:
    Op& op() { return static_cast<Op&>(*this); }

    void prepareHolders(const IPoint& tile)
    {
        std::apply([&tile](auto&... holder) { (holder.prepare(tile), ...); }, op().holders());
    }
    bool canceled() const { return progress_ && progress_->canceled(); }
    static IRect tileRect(unsigned tx, unsigned ty)
    {
        return IRect(int(tx) * S, int(ty) * S, int(tx) * S + S, int(ty) * S + S);
    }
    static unsigned indexOf(int x, int y) { return unsigned((y & (S - 1)) * S + (x & (S - 1))); }

    IPoint tile_;
    IRect rect_;
    unsigned firstColumn_ = 0;
    unsigned firstRow_ = 0;
    unsigned endColumn_ = 0;
    unsigned endRow_ = 0;
    ProgressData* progress_ = nullptr;
};

template <class Op, class Progress>
class SimplePointProcessingT : public BasePointProcessingT<Op, Progress> {
    using Base = BasePointProcessingT<Op, Progress>;

public:
    void iterateByTiles(const IRect& rect)
    {
        for (unsigned ty = this->firstRow_; ty < this->endRow_; ++ty)
            for (unsigned tx = this->firstColumn_; tx < this->endColumn_; ++tx) {
                const IRect piece = rect & Base::tileRect(tx, ty);
                const int check = this->switchTileAndCheck(IPoint(int(tx), int(ty)));
                if (!piece.isEmpty()) {
                    if (check == 1)
                        walk<1>(piece);
                    else if (check == 2)
                        walk<2>(piece);
                }
                if (this->canceled())
                    return;
            }
    }

private:
    template <int Check>
    void walk(const IRect& piece)
    {
        Op& op = this->op();
        if (piece.width() == Base::S) {
            const unsigned first = Base::indexOf(piece.left, piece.top);
            const unsigned last = Base::indexOf(piece.right - 1, piece.bottom - 1);
            for (unsigned i = first; i <= last; ++i)
                op.template processPoint<Check>(i);
            return;
        }
        for (int y = piece.top; y < piece.bottom; ++y) {
            const unsigned first = Base::indexOf(piece.left, y);
            const unsigned end = first + unsigned(piece.width());
            for (unsigned i = first; i < end; ++i)
                op.template processPoint<Check>(i);
        }
    }
};

template <class Op, class Progress>
class PointProcessingWithNeighborsT : public BasePointProcessingT<Op, Progress> {
    using Base = BasePointProcessingT<Op, Progress>;

public:
    void iterateByTiles(const IRect& rect)
    {
        for (unsigned ty = this->firstRow_; ty < this->endRow_; ++ty)
            for (unsigned tx = this->firstColumn_; tx < this->endColumn_; ++tx) {
                tileMask_ = BorderMask();
                if (tx == this->firstColumn_)
                    tileMask_ |= pobLeft;
                if (ty == this->firstRow_)
                    tileMask_ |= pobTop;
                if (tx + 1 == this->endColumn_)
                    tileMask_ |= pobRight;
                if (ty + 1 == this->endRow_)
                    tileMask_ |= pobBottom;
                Progress::step(this->progress_);
                this->tile_ = IPoint(int(tx), int(ty));
                this->prepareHolders(this->tile_);
                const IRect piece = rect & Base::tileRect(tx, ty);
                if (!piece.isEmpty())
                    walk(piece);
                if (this->canceled())
                    return;
            }
    }

    // Where the current tile lies in the walked tile range.
    BorderMask tileMask() const { return tileMask_; }

private:
    void point(int x, int y, int mask)
    {
        if (mask)
            this->op().template processPoint<true>(Base::indexOf(x, y), BorderMask(mask));
        else
            this->op().template processPoint<false>(Base::indexOf(x, y), BorderMask());
    }

    // One row of the piece: first point, inner points, last point.
    void row(const IRect& piece, int y, int rowBits, int extra)
    {
        const int x0 = piece.left, x1 = piece.right - 1;
        point(x0, y, extra | rowBits | pobLeft);
        const int inner = extra | rowBits;
        if (inner == 0) {
            Op& op = this->op();
            for (int x = x0 + 1; x < x1; ++x)
                op.template processPoint<false>(Base::indexOf(x, y), BorderMask());
        } else {
            for (int x = x0 + 1; x < x1; ++x)
                point(x, y, inner);
        }
        if (x1 > x0)
            point(x1, y, extra | rowBits | pobRight);
    }

    void walk(const IRect& piece)
    {
        const int extra = (piece.width() == 1 ? pobRight : 0) | (piece.height() == 1 ? pobBottom : 0);
        row(piece, piece.top, pobTop, extra);
        for (int y = piece.top + 1; y < piece.bottom - 1; ++y)
            row(piece, y, 0, extra);
        if (piece.height() >= 2)
            row(piece, piece.bottom - 1, pobBottom, extra);
    }

    BorderMask tileMask_;
};

} // namespace DataStorage
} // namespace Nuvel
