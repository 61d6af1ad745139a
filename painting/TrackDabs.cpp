// Dabs of the brush tip along a stroke, stamped into a 16-bit coverage
// track (the blur and history brushes).
#include "painting/BrushTool.h"

#include <algorithm>
#include <cmath>

namespace Nuvel {

// Stamps the mask at (x, y) into scratch, which holds the pixels of box row by row, and adds the
// area to pending and strokeRegion_. The result tells the caller whether to write scratch back.
bool BrushTool::stampDab(std::vector<uint16_t>& scratch, const IRect& box, float x, float y, TrackMode mode,
    Region& pending)
{
    const int cw = mask_.contentWidth, ch = mask_.contentHeight;
    const int left = int(std::floor(x)) - cw / 2, top = int(std::floor(y)) - ch / 2;
    const IRect dab = IRect(left, top, left + cw + 1, top + ch + 1).intersected(box);
    if (dab.isEmpty())
        return false;
    mask_.placeMask(x, y);
    const int stride = box.width();
    IRect touched;
    bool any = false;
    for (int py = dab.top; py < dab.bottom; ++py) {
        uint16_t* row = scratch.data() + size_t(py - box.top) * size_t(stride);
        for (int px = dab.left; px < dab.right; ++px) {
            uint16_t& t = row[px - box.left];
            // Full coverage cannot rise in either mode. In the build-up mode a dab that meets only
            // such pixels reports no change.
            if (t >= 65535)
                continue;
            const int m = mask_.sample(px, py);
            if (mode == TrackMax) {
                if (m > t)
                    t = uint16_t(m);
            } else {
                // Builds coverage up without passing 65535: m = t = 32768 gives 65536 - 16384 =
                // 49152. The product needs 64 bits.
                t = uint16_t(m + t - (int64_t(m) * t) / 65535);
            }
            const IRect one(px, py, px + 1, py + 1);
            touched = any ? (touched | one) : one;
            any = true;
        }
    }
    // In this mode the whole dab is reported, even where no pixel rose.
    if (mode == TrackMax)
        touched = dab;
    if (mode == TrackMax || any) {
        const IRect aligned = alignedTo64(touched, snapshot_.size());
        pending.Include(aligned);
        strokeRegion_.Include(aligned);
    }
    return mode == TrackMax ? true : any;
}

// Stamps a single dab, loading only its clipped rectangle from the track and storing it again if
// stampDab asks for that.
bool BrushTool::trackDab(DataStorage::DataChannel& track, std::vector<uint16_t>& scratch, const DPoint& p,
    TrackMode mode, Region& pending)
{
    const int cw = mask_.contentWidth, ch = mask_.contentHeight;
    const float x = float(p.x), y = float(p.y);
    const int left = int(std::floor(x)) - cw / 2, top = int(std::floor(y)) - ch / 2;
    const IRect box = IRect(left, top, left + cw + 1, top + ch + 1).intersected(track.rect());
    if (box.isEmpty())
        return false;
    scratch.resize(size_t(box.width()) * size_t(box.height()));
    DataStorage::getData(track, box, scratch.data(), unsigned(box.width() * 2));
    const bool changed = stampDab(scratch, box, x, y, mode, pending);
    if (changed)
        DataStorage::setData(track, box, scratch.data(), unsigned(box.width() * 2));
    return changed;
}

// Sets dabs at equal spacing along the segment. carry is the distance travelled since the last dab
// and passes from call to call, so spacing runs on evenly across segments.
bool BrushTool::trackSegment(DataStorage::DataChannel& track, std::vector<uint16_t>& scratch, float& carry, DPoint p0d,
    DPoint p1d, TrackMode mode, Region& pending)
{
    const float x0 = float(p0d.x), y0 = float(p0d.y), x1 = float(p1d.x), y1 = float(p1d.y);
    if (x0 == x1 && y0 == y1)
        return false;
    const int cw = mask_.contentWidth, ch = mask_.contentHeight;
    IRect box(int(std::min(x0, x1)) - (cw + 1) / 2, int(std::min(y0, y1)) - (ch + 1) / 2,
        int(std::max(x0, x1)) + (cw + 1) / 2 + 1, int(std::max(y0, y1)) + (ch + 1) / 2 + 1);
    const int64_t area = int64_t(box.width()) * box.height();
    // A long diagonal would load a large box that is mostly untouched, so it is halved. With a
    // 50-pixel mask and a 200 by 200 move, the box is 251 by 251 and 31500 < 201 * 201 splits it;
    // a level move of 200 stays whole.
    if (area >= 16385 && area / 2 < int64_t(box.width() - cw) * (box.height() - ch)) {
        const DPoint mid((x0 + x1) / 2.0f, (y0 + y1) / 2.0f);
        // The first half must run first, as it updates carry for the second. Separate variables
        // keep || from skipping the second half.
        const bool a = trackSegment(track, scratch, carry, p0d, mid, mode, pending);
        const bool b = trackSegment(track, scratch, carry, mid, p1d, mode, pending);
        return a || b;
    }
    box = box.intersected(track.rect());
    if (box.isEmpty())
        return false;
    scratch.resize(size_t(box.width()) * size_t(box.height()));
    DataStorage::getData(track, box, scratch.data(), unsigned(box.width() * 2));
    const float dx = x1 - x0, dy = y1 - y0;
    const float theta = std::atan2(dy, dx);
    // The spacing shrinks as stroke.inner grows: size 100, aspect 1 and inner 50 give 15 pixels.
    // The lower bound of half a pixel along the main axis keeps s above zero, so the loop ends.
    const float s = std::max(0.5f / std::max(std::fabs(std::cos(theta)), std::fabs(std::sin(theta))),
        (0.2f - 0.001f * stroke.inner) * stroke.size * stroke.aspect);
    const float L = std::sqrt(dx * dx + dy * dy);
    const float ux = dx / L, uy = dy / L;
    float remaining = carry + L;
    // The origin is moved back by carry. With s = 5, carry = 3 and L = 10, dabs fall 2 and 7
    // pixels past p0, and 3 is carried on.
    const float sx = x0 - carry * ux, sy = y0 - carry * uy;
    bool changed = false;
    for (int k = 1; remaining >= s; ++k) {
        // When the job is stopped, scratch is dropped and the track keeps its former content for
        // this box.
        if (!IsEnabledJobContext()) {
            carry = 0;
            return false;
        }
        remaining -= s;
        // stampDab stands left of || so that it runs for each dab, even after an earlier one
        // changed something.
        changed = stampDab(scratch, box, sx + k * s * ux, sy + k * s * uy, mode, pending) || changed;
    }
    carry = remaining;
    if (changed)
        DataStorage::setData(track, box, scratch.data(), unsigned(box.width() * 2));
    return changed;
}

} // namespace Nuvel
