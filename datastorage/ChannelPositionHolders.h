#pragma once
// Tile cursors moved by tile coordinates: one holder per channel that a
// per-point operation reads or writes (see PointProcessing.h).
//
// A holder is positioned on one tile of its channel (or nowhere) and gives
// the tile's 64 x 64 samples; a point inside the tile is addressed by its
// index (y % 64) * 64 + x % 64. The neighbour holder also positions cursors
// on the four tiles around the centre, for operations that read across tile
// edges; a neighbour outside the channel is a cursor positioned nowhere
// (null data), which the operation must not read through.
//
// Holders belong to one thread; their cursors lock tiles while positioned.

#include "datastorage/DataChannel.h"
#include "base/Point.h"

#include <QFlags>

namespace Nuvel {

template <class Enum>
using Flags = QFlags<Enum>;

namespace DataStorage {

// Where a point lies in the piece of a tile being walked; corners combine two.
enum PositionOnBorder {
    pobNone = 0,
    pobTop = 1,
    pobBottom = 2,
    pobLeft = 4,
    pobRight = 8,
};
typedef Flags<PositionOnBorder> BorderMask;

namespace Detail_ {
// Tile index of tile coordinates, -1 outside the channel's grid.
inline int tileIndexOf(const DataChannel* channel, const IPoint& tile)
{
    if (!channel || tile.x < 0 || tile.y < 0 || tile.x >= channel->tilesAcross() || tile.y >= channel->tilesDown())
        return -1;
    return channel->tileIndex(tile.x, tile.y);
}
} // namespace Detail_

class RODataChannelPositionHolder {
public:
    explicit RODataChannelPositionHolder(const DataChannel* channel = nullptr) : cursor_(channel, -1) {}

    // A cursor on another channel, positioned nowhere.
    void setChannel(const DataChannel* channel) { cursor_ = DataChannel::TileReadOnly(channel, -1); }
    // Positions on the tile (nowhere for coordinates outside the grid).
    void prepare(const IPoint& tile) { cursor_.switchTo(Detail_::tileIndexOf(cursor_.channel(), tile)); }

    const DataChannel::TileReadOnly& cursor() const { return cursor_; }
    const void* data() const { return cursor_.data(); }
    template <class T>
    const T* samples() const
    {
        return cursor_.samples<T>();
    }
    const DataChannel* channel() const { return cursor_.channel(); }

private:
    DataChannel::TileReadOnly cursor_;
};

class RWDataChannelPositionHolder {
public:
    explicit RWDataChannelPositionHolder(DataChannel* channel = nullptr)
        : cursor_(channel, -1, DataChannel::TileReadWrite::Probe)
    {
    }

    void setChannel(DataChannel* channel)
    {
        cursor_ = DataChannel::TileReadWrite(channel, -1, DataChannel::TileReadWrite::Probe);
    }
    void prepare(const IPoint& tile) { cursor_.switchTo(Detail_::tileIndexOf(cursor_.channel(), tile)); }

    DataChannel::TileReadWrite& cursor() { return cursor_; }
    void* data() const { return cursor_.data(); }
    template <class T>
    T* samples() const
    {
        return cursor_.samples<T>();
    }
    DataChannel* channel() const { return cursor_.channel(); }

private:
    DataChannel::TileReadWrite cursor_;
};

// Five read cursors on one channel: the centre tile and the tiles above, to
// the left, to the right and below. Members are destroyed below, right,
// left, above, centre.
class RODataChannelPosHolderWithNeighbors {
public:
    explicit RODataChannelPosHolderWithNeighbors(const DataChannel* channel)
        : centre_(channel, -1)
        , above_(channel, -1)
        , left_(channel, -1)
        , right_(channel, -1)
        , below_(channel, -1)
    {
    }

    void prepare(const IPoint& t)
    {
        tile_ = t;
        const DataChannel* c = centre_.channel();
        if (!c) {
            unprepare();
            return;
        }
        const int across = c->tilesAcross(), down = c->tilesDown();
        const bool column = t.x >= 0 && t.x < across;
        const bool row = t.y >= 0 && t.y < down;
        centre_.switchTo(column && row ? t.y * across + t.x : -1);
        above_.switchTo(column && t.y > 0 && t.y - 1 < down ? (t.y - 1) * across + t.x : -1);
        left_.switchTo(row && t.x > 0 && t.x - 1 < across ? t.y * across + t.x - 1 : -1);
        right_.switchTo(row && t.x >= -1 && t.x + 1 < across ? t.y * across + t.x + 1 : -1);
        below_.switchTo(column && t.y >= -1 && t.y + 1 < down ? (t.y + 1) * across + t.x : -1);
    }
    // Every cursor nowhere: centre, above, left, right, below.
    void unprepare()
    {
        centre_.switchTo(-1);
        above_.switchTo(-1);
        left_.switchTo(-1);
        right_.switchTo(-1);
        below_.switchTo(-1);
    }

    const IPoint& tile() const { return tile_; }
    const DataChannel::TileReadOnly& centre() const { return centre_; }
    const DataChannel::TileReadOnly& above() const { return above_; }
    const DataChannel::TileReadOnly& left() const { return left_; }
    const DataChannel::TileReadOnly& right() const { return right_; }
    const DataChannel::TileReadOnly& below() const { return below_; }

private:
    DataChannel::TileReadOnly centre_;
    DataChannel::TileReadOnly above_;
    DataChannel::TileReadOnly left_;
    DataChannel::TileReadOnly right_;
    DataChannel::TileReadOnly below_;
    IPoint tile_;
};

} // namespace DataStorage
} // namespace Nuvel

Q_DECLARE_OPERATORS_FOR_FLAGS(Nuvel::DataStorage::BorderMask)
