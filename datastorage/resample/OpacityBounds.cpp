/*
 * Finds the smallest rectangle around the non-zero samples of a channel. opacityBounds clips the
 * request and picks the tOpacityBounds instance for the sample type, which searches with one tile
 * cursor and one growing rectangle B, both shared by its four passes. Their order matters: the top
 * and bottom passes fix the rows and already widen the columns, so the two side passes read only
 * the rows between them and the columns still outside B. Each tile goes through uniformTile first,
 * and its samples are read only when it is not uniform.
 */
#include "datastorage/resample/OpacityBounds.h"

#include "datastorage/DataChannel.h"

#include <algorithm>

namespace Nuvel {
namespace DataStorage {

namespace {

template <class T>
inline bool isSet(T v)
{
    return v != T(0);
}

// Half-open and full size even past the channel's edge, so the passes intersect it with the area
// they search. Tile (1, 0) gives (64, 0, 128, 64).
inline IRect tileSquare(int tx, int ty) { return IRect(tx * 64, ty * 64, tx * 64 + 64, ty * 64 + 64); }

// Positions the cursor on a tile; true when the tile is uniform, with its
// value's verdict in `set`.
template <class T>
bool uniformTile(DataChannel::TileReadOnly& cursor, int index, bool& set)
{
    // The cursor stays on this tile after a false return, so the caller reads its samples without
    // another switch; set is then unwritten and must not be read.
    cursor.switchTo(index);
    if (cursor.tile()->monotoneState() == 0)
        return false;
    T v;
    cursor.getMonotoneValue(&v);
    set = isSet(v);
    return true;
}

} // namespace

template <class T>
IRect tOpacityBounds(const DataChannel& ch, const IRect& R)
{
    // Starts inside out so that min and max take the first set sample without a special case.
    // B.bottom keeps R.top until pass 2.
    IRect B(R.right, R.bottom, R.left, R.top);
    DataChannel::TileReadOnly cur(&ch, -1);
    // Tile columns touched by R, end exclusive: R.left = 70 and R.right = 130 give columns 1 and 2
    // (txEnd = 193 / 64 = 3). This division and the & 63 below match only for coordinates of 0 or
    // more.
    const int txFirst = R.left / 64, txEnd = (R.right + 63) / 64;

    // Pass 1: top edge.
    bool found = false;
    // found is tested per tile row, not per tile: a tile further right may still hold a higher top
    // or widen the columns.
    for (int ty = R.top / 64; ty < (R.bottom + 63) / 64 && !found; ++ty) {
        for (int tx = txFirst; tx < txEnd; ++tx) {
            const IRect P = tileSquare(tx, ty) & R;
            bool set;
            if (uniformTile<T>(cur, ch.tileIndex(tx, ty), set)) {
                if (set) {
                    B.left = std::min(B.left, P.left);
                    B.top = std::min(B.top, P.top);
                    B.right = std::max(B.right, P.right);
                    found = true;
                }
                continue;
            }
            const T* data = cur.template samples<T>();
            for (int y = P.top; y < P.bottom; ++y) {
                // Once the top and both sides touch R, no further row can change what this pass
                // looks for.
                if (found && B.top == R.top && B.left <= R.left && B.right >= R.right)
                    break;
                // Tiles store 64 samples per row, so the sample at x = 70, y = 130 sits in tile
                // (1, 2) at 2 * 64 + 6.
                const T* row = data + (y & 63) * 64;
                bool any = false;
                for (int x = P.left; x < P.right; ++x)
                    if (isSet(row[x & 63])) {
                        B.left = std::min(B.left, x);
                        B.right = std::max(B.right, x + 1);
                        any = true;
                    }
                if (any) {
                    B.top = std::min(B.top, y);
                    found = true;
                }
            }
        }
    }
    // A single set sample makes B.right at least B.left + 1, so this holds only when pass 1 met
    // none.
    if (B.left >= B.right)
        return B;

    // Pass 2: bottom edge.
    found = false;
    // Starts at the last tile row touching R (R.bottom = 130 gives row 2) and needs to go no
    // higher than the row where pass 1 found content.
    for (int ty = (R.bottom + 63) / 64 - 1; ty >= B.top / 64 && !found; --ty) {
        for (int tx = txFirst; tx < txEnd; ++tx) {
            const IRect P = tileSquare(tx, ty) & R;
            bool set;
            if (uniformTile<T>(cur, ch.tileIndex(tx, ty), set)) {
                if (set) {
                    B.left = std::min(B.left, P.left);
                    B.right = std::max(B.right, P.right);
                    B.bottom = std::max(B.bottom, P.bottom);
                    found = true;
                }
                continue;
            }
            const T* data = cur.template samples<T>();
            for (int y = P.bottom - 1; y >= P.top; --y) {
                if (found && B.bottom == R.bottom && B.left <= R.left && B.right >= R.right)
                    break;
                const T* row = data + (y & 63) * 64;
                bool any = false;
                for (int x = P.left; x < P.right; ++x)
                    if (isSet(row[x & 63])) {
                        B.left = std::min(B.left, x);
                        B.right = std::max(B.right, x + 1);
                        any = true;
                    }
                if (any) {
                    B.bottom = std::max(B.bottom, y + 1);
                    found = true;
                }
            }
        }
    }
    // Pass 2 reaches at the latest the tile row of B.top, so with unchanged samples B.bottom is
    // greater than B.top here.
    if (B.top >= B.bottom)
        return B;

    // Pass 3: left edge, in the strip left of B.left.
    if (B.left > R.left) {
        // End of the tile columns that reach left of B.left: 130 gives 3, and tile 2 is then
        // searched in columns 128 and 129 only.
        int tileBound = (B.left + 63) / 64;
        for (int ty = B.top / 64; ty < (B.bottom + 63) / 64; ++ty) {
            bool moved = false;
            // Going left to right, the first tile that moves the edge ends the row, since later
            // tiles hold larger x only.
            for (int tx = txFirst; tx < tileBound && !moved; ++tx) {
                const IRect P = tileSquare(tx, ty) & IRect(R.left, B.top, B.left, B.bottom);
                if (P.isEmpty())
                    continue;
                bool set;
                if (uniformTile<T>(cur, ch.tileIndex(tx, ty), set)) {
                    if (set && P.left < B.left) {
                        B.left = P.left;
                        moved = true;
                    }
                    continue;
                }
                const T* data = cur.template samples<T>();
                for (int y = P.top; y < P.bottom; ++y) {
                    const T* row = data + (y & 63) * 64;
                    for (int x = P.left; x < P.right; ++x)
                        if (isSet(row[x & 63])) {
                            if (x < B.left) {
                                B.left = x;
                                moved = true;
                            }
                            // The first set sample is the leftmost of its row; the tile's other
                            // rows may still reach further left.
                            break;
                        }
                }
            }
            if (moved) {
                if (B.left == R.left)
                    break;
                // The later tile rows need only the narrower strip: B.left moved from 130 to 70
                // lowers the bound from 3 to 2.
                tileBound = (B.left + 63) / 64;
            }
        }
    }

    // Pass 4: right edge, in the strip right of B.right.
    if (B.right < R.right) {
        // B.right is exclusive, so it names the first column not yet covered: 128 starts the
        // search at tile 2, 127 at tile 1.
        int lowBound = B.right / 64;
        for (int ty = B.top / 64; ty < (B.bottom + 63) / 64; ++ty) {
            bool moved = false;
            for (int tx = txEnd - 1; tx >= lowBound && !moved; --tx) {
                const IRect P = tileSquare(tx, ty) & IRect(B.right, B.top, R.right, B.bottom);
                if (P.isEmpty())
                    continue;
                bool set;
                if (uniformTile<T>(cur, ch.tileIndex(tx, ty), set)) {
                    if (set && P.right > B.right) {
                        B.right = P.right;
                        moved = true;
                    }
                    continue;
                }
                const T* data = cur.template samples<T>();
                for (int y = P.top; y < P.bottom; ++y) {
                    const T* row = data + (y & 63) * 64;
                    for (int x = P.right - 1; x >= P.left; --x)
                        if (isSet(row[x & 63])) {
                            // P was cut before B.right moved, so a later row may meet a sample
                            // that is already covered.
                            if (x + 1 > B.right) {
                                B.right = x + 1;
                                moved = true;
                            }
                            break;
                        }
                }
            }
            if (moved) {
                if (B.right == R.right)
                    break;
                lowBound = B.right / 64;
            }
        }
    }
    return B;
}

IRect opacityBounds(const DataChannel& channel, const IRect& rect)
{
    IRect R = rect;
    if (!R.isEmpty())
        R &= channel.rect();
    if (R.isEmpty())
        return IRect(0, 0, 0, 0);
    switch (channel.type()) {
    case ChannelType_u8:
        return tOpacityBounds<unsigned char>(channel, R);
    case ChannelType_u16:
        return tOpacityBounds<unsigned short>(channel, R);
    case ChannelType_float:
        return tOpacityBounds<float>(channel, R);
    case ChannelType_double:
        return tOpacityBounds<double>(channel, R);
    default:
        return R;
    }
}

// The template body is visible in this source file only, so callers elsewhere link against these
// instances; a new sample type needs a line here and a case in opacityBounds.
template IRect tOpacityBounds<unsigned char>(const DataChannel&, const IRect&);
template IRect tOpacityBounds<unsigned short>(const DataChannel&, const IRect&);
template IRect tOpacityBounds<float>(const DataChannel&, const IRect&);
template IRect tOpacityBounds<double>(const DataChannel&, const IRect&);

} // namespace DataStorage
} // namespace Nuvel
