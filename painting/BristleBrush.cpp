/*
 * Paints with a row of bristles that carry colour, lay it down and mix it with what they cross.
 * TransactionBegin freezes the settings in s_ and prepares the planes; the nodes then go through
 * markPress, markMove and markRelease, which cut the path into curve pieces for markDraw. That
 * loads the area around a piece into float buffers, steps the bristles along it with markPoint,
 * and writes paintPlane_ and reliefChannel_ back. Apply finally shades the painted tiles into
 * work_. The Oil kind spends and regains a reserve of paint, while the Relief kind carries along
 * colour it finds in the picture.
 */
#include "painting/BristleBrush.h"

#include "datastorage/ChannelSet.h"
#include "datastorage/PixelExchange.h"
#include "datastorage/Transfer.h"
#include "painting/ReliefShading.h"

#include <algorithm>
#include <cmath>

namespace Nuvel {

using DataStorage::ChannelSet;
using DataStorage::PixelPlane;
using BPoint = BristleBrush::PointT2;

namespace {

BPoint bristleScaled(const BPoint& p, float k) { return BPoint(p.x * k, p.y * k); }
float bristleLength(const BPoint& p) { return std::sqrt(p.x * p.x + p.y * p.y); }
BPoint bristleUnit(const BPoint& p)
{
    const float l = bristleLength(p);
    // A zero vector has no direction and gives (0, 0), which avoids a division by zero.
    return l > 0 ? BPoint(p.x / l, p.y / l) : BPoint(0, 0);
}
float bristleAngle(const BPoint& p) { return std::atan2(p.y, p.x); }
// |a1 - a0| folded into 0..pi.
float bristleTurn(const BPoint& d0, const BPoint& d1)
{
    float t = std::fabs(bristleAngle(d1) - bristleAngle(d0));
    // Angles near both ends of atan2's range are close in truth: 3.0 and -3.0 differ by 6.0, which
    // folds to about 0.28.
    if (t > float(M_PI))
        t = 2.0f * float(M_PI) - t;
    return t;
}
// A quarter turn of the direction: (1, 0) gives (0, 1). Bristles are spread along this axis.
BPoint bristleNormal(const BPoint& d) { return BPoint(-d.y, d.x); }

} // namespace

BristleBrush::BristleBrush(Kind kind, QObject* parent) : BrushTool(parent), kind_(kind)
{
    minSize_ = 2;
    maxSize_ = 300;
    BrushTool::setBrushSize(50);
    showHardness_ = false;
    fixedAngle_ = false;
    SetAspectY(0.25f);
    // The planes hold 8-bit samples and the working buffer floats, with the same channels; loading
    // and saving the buffer converts between the two.
    rgbaFormat_ = DataStorage::PixelFormat(ChannelSet::standardChannels(DataStorage::csRGB, true), DataStorage::ChannelType_u8);
    floatFormat_ = DataStorage::PixelFormat(ChannelSet::standardChannels(DataStorage::csRGB, true), DataStorage::ChannelType_float);
}

BristleBrush::~BristleBrush()
{
    // Ends the job while the arrays and planes it uses still exist, before the base destructor
    // runs.
    StopJobContext();
}

// Gives the opacity for a reserve r: full from fade upwards, then falling with the square, so r =
// 112.5 with fade 225 gives 0.25.
float BristleBrush::reserveCoverage(float r, float fade, float pathLength, float segmentLength)
{
    float k = r >= fade ? 1.0f : (r >= 0.0001f ? (r / fade) * (r / fade) : 0.0f);
    // A bristle on the inside of a bend takes the same number of steps over a shorter path, so its
    // dabs lie closer. A fading one is thinned to match: 0.25 with path 5 of 10 becomes 0.125.
    if (k < 1.0f && segmentLength > pathLength)
        k *= pathLength / segmentLength;
    return k;
}

// ---------------------------------------------------------------- arrays

void BristleBrush::ToolInitArrays()
{
    // One bristle for each pixel of brush size, rounded.
    const int n = int(std::lround(double(stroke.size)));
    // With an unchanged count the arrays keep their content, colours included.
    if (n != bristleCount_) {
        bristleCount_ = n;
        const size_t un = size_t(std::max(n, 0));
        for (auto* v : {&bristlePos_, &bristleTravel_, &bristleReserve_, &bristleHeight_, &bristleWalk_, &segStartX_,
                 &segStartY_, &segEndX_, &segEndY_, &segLength_, &posX_, &posY_, &pickHeight_, &startFactor_})
            v->assign(un, 0.0f);
        bristleColor_.assign(un * 4, 0.0f);
        pickColor_.assign(un * 4, 0.0f);
        // Spreads the bristles evenly from -1 to 1: five of them sit at -1, -0.5, 0, 0.5 and 1. A
        // single bristle has c = 0 and is put in the middle.
        const float c = (n - 1) / 2.0f;
        for (int i = 0; i < n; ++i) {
            bristlePos_[size_t(i)] = c > 0 ? (i - c) / c : 0.0f;
            if (kind_ == Oil)
                std::copy(s_.color, s_.color + 4, bristleColor_.begin() + 4 * i);
        }
    }
    walkChance_ = 4;
    walkSpan_ = 80.0f;
    fadeReserve_ = 225;
    // A full bristle starts at or above the fading limit for a reserve setting of 0 or more: a
    // setting of 10 gives 525 against 225.
    fullReserve_ = s_.reserve * 30.0f + 225.0f;
    bufRect_ = IRect(0, 0, 0, 0);
    // A fixed seed makes the random choices repeat from one set-up of the arrays to the next.
    rng_.seed(0);
}

void BristleBrush::ToolDownArrays()
{
    // Has to go to zero with the arrays; otherwise ToolInitArrays would see an unchanged count and
    // leave them empty.
    bristleCount_ = 0;
    for (auto* v : {&bristlePos_, &bristleTravel_, &bristleReserve_, &bristleHeight_, &bristleWalk_, &segStartX_,
             &segStartY_, &segEndX_, &segEndY_, &segLength_, &posX_, &posY_, &pickHeight_, &startFactor_,
             &bristleColor_, &pickColor_})
        std::vector<float>().swap(*v);
}

// ---------------------------------------------------------------- planes

void BristleBrush::allocatePlanes(const ISize& size)
{
    composedPlane_ = PixelPlane(rgbaFormat_, size, PixelPlane::ProfilePtr());
    paintPlane_ = PixelPlane(rgbaFormat_, size, PixelPlane::ProfilePtr());
    reliefChannel_ = DataStorage::DataChannel(size, DataStorage::ChannelType_float);
}

// Allocates the planes early if a target is there. TransactionBegin checks the sizes again, so a
// missing target here does no harm.
void BristleBrush::OnConnectImageWindow(DataView::ImageWindow* window)
{
    BrushTool::OnConnectImageWindow(window);
    if (target)
        allocatePlanes(target->size());
}

void BristleBrush::OnDisconnectImageWindow()
{
    // The worker must be idle before the arrays and planes go.
    if (JobInProcessing())
        WaitEndProcessing();
    // Both flags of readiness are undone, arraysReady_ and the buffer rectangle, so the next
    // stroke sets the arrays up afresh.
    if (arraysReady_)
        ToolDownArrays();
    arraysReady_ = false;
    if (!bufRect_.isEmpty()) {
        bufRect_ = IRect(0, 0, 0, 0);
        std::vector<float>().swap(bufColor_);
        std::vector<float>().swap(bufHeight_);
        std::vector<uint8_t>().swap(bufAlpha_);
    }
    composedPlane_ = PixelPlane();
    paintPlane_ = PixelPlane();
    reliefChannel_ = DataStorage::DataChannel();
    // The base goes last here and first on connecting, so the tool's own data is released while
    // the base is still connected.
    BrushTool::OnDisconnectImageWindow();
}

void BristleBrush::TransactionBegin()
{
    BrushTool::TransactionBegin();
    // The stroke reads its settings from s_, so a change made in the panel while painting waits
    // for the next stroke.
    s_.relief = relief_;
    s_.reserve = reserve_;
    // The Relief kind has no paint of its own to lay, so it always works on the wet picture.
    s_.damping = kind_ == Relief ? true : damping_;
    s_.washing = washing_;
    s_.flatEnd = flatEnd_;
    s_.strength = strength_;
    s_.color[0] = float(brushColor_.redF());
    s_.color[1] = float(brushColor_.greenF());
    s_.color[2] = float(brushColor_.blueF());
    s_.color[3] = float(brushColor_.alphaF());
    if (!arraysReady_) {
        ToolInitArrays();
        arraysReady_ = true;
    }
    const ISize size = snapshot_.size();
    // The planes are kept from stroke to stroke and replaced when the picture's size has changed.
    if (composedPlane_.size() != size || reliefChannel_.size() != size)
        allocatePlanes(size);
    const IRect all(size);
    composedPlane_.channelReadWrite(DataStorage::chAlpha)->fillRect(all, nullptr);
    if (s_.damping) {
        // The picture itself is wet paint; a picture without alpha is opaque.
        if (!snapshot_.hasChannel(DataStorage::chAlpha)) {
            const uint8_t opaque = 255;
            paintPlane_.channelReadWrite(DataStorage::chAlpha)->fillRect(all, &opaque);
        }
        // Brings the picture into the paint plane so that bristles can pick its colours up from
        // the first body segment on.
        DataStorage::copy(paintPlane_, snapshot_, snapshot_.channelSet(DataStorage::cfAll), all, IPoint(0, 0));
    } else {
        // On a dry picture the plane starts transparent, and the bristles can pick up just the
        // paint this stroke has laid.
        paintPlane_.channelReadWrite(DataStorage::chAlpha)->fillRect(all, nullptr);
    }
    reliefChannel_.fillRect(all, nullptr);
}

// ---------------------------------------------------------------- drawing

void BristleBrush::addPainted(const IRect& rect)
{
    // Widens the rectangle to 64 pixel tiles, the units in which Apply renders.
    strokeRegion_.Include(alignedTo64(rect, snapshot_.size()));
}

void BristleBrush::DrawOne(const NodeInfo& node)
{
    if (node.kind == NodeInfo::Press) {
        markPress(node);
    } else if (node.kind == NodeInfo::Release) {
        // One pixel at the release point; markRelease extends it by the area it draws.
        IRect rect(int(node.pos.x), int(node.pos.y), int(node.pos.x) + 1, int(node.pos.y) + 1);
        if (markRelease(node, rect))
            addPainted(rect);
    }
}

void BristleBrush::DrawPair(const NodeInfo& previous, const NodeInfo& current)
{
    if (previous.pos == current.pos)
        return;
    // The right and bottom edges are exclusive, hence the + 1; a purely horizontal move still has
    // a height of one pixel.
    IRect rect(int(std::min(previous.pos.x, current.pos.x)), int(std::min(previous.pos.y, current.pos.y)),
        int(std::max(previous.pos.x, current.pos.x)) + 1, int(std::max(previous.pos.y, current.pos.y)) + 1);
    bool painted = markMove(previous, current, rect);
    // The last node first moves the brush and then ends the mark. The call stands left of ||, as
    // in markMove, because on the right it would be skipped once painted is true.
    if (current.kind == NodeInfo::Release)
        painted = markRelease(current, rect) || painted;
    if (painted)
        addPainted(rect);
}

void BristleBrush::Apply()
{
    // Each rectangle the batch painted (tiles of 64 pixels, not
    // overlapping), not their bounding box: a long diagonal stroke lights
    // the tiles along it only. The target takes these rectangles alone.
    for (const IRect& r : strokeRegion_.rects())
        UpdateRasterPlane(r, work_);
}

void BristleBrush::markPress(const NodeInfo& node)
{
    previousPoint_ = BPoint(float(node.pos.x), float(node.pos.y));
    // A filler value; nothing reads it before started_ is set and a real point takes its place.
    currentPoint_ = BPoint(-1, -1);
    started_ = firstDrawn_ = false;
    stepCarry_ = 0;
    // Bristle heights range from 0 to the relief setting as a fraction: relief 60 gives 0 to 0.6,
    // with mid at 0.3.
    heightMin_ = 0;
    heightMax_ = s_.relief / 100.0f;
    const float mid = heightMax_ / 2;
    const int n = bristleCount_;
    const float c = (n - 1) / 2.0f;
    for (int i = 0; i < n; ++i) {
        const size_t ui = size_t(i);
        const float p = c > 0 ? (i - c) / c : 0.0f;
        // Set again for each stroke, because a sharp turn in markMove leaves the positions
        // mirrored.
        bristlePos_[ui] = p;
        if (kind_ == Oil) {
            // With damping and without washing the bristles keep the mixed colour of the stroke
            // before, like an unwashed brush.
            if (!s_.damping || s_.washing)
                std::copy(s_.color, s_.color + 4, bristleColor_.begin() + 4 * i);
            // Outer bristles hold less paint: with a full reserve of 400 the middle one gets 400
            // and the ones at the edge 300.
            bristleReserve_[ui] = (1.0f - 0.25f * std::fabs(p)) * fullReserve_;
        } else {
            // Zero alpha means an empty bristle; its first pick-up then takes over the picked
            // colour in full.
            bristleColor_[4 * ui + 3] = 0.0f;
        }
        bristleTravel_[ui] = 0;
        const unsigned r = unsigned(rng_());
        const float jitter = float(r % 11) * mid / 10.0f;
        float h;
        // Neighbours fall into three overlapping bands, which gives the stroke its furrows. With
        // relief 100 they are 0.5 to 1, 0 to 0.5 and 0.25 to 0.75.
        switch (i % 3) {
        case 1:
            h = heightMax_ - jitter;
            break;
        case 2:
            h = heightMin_ + jitter;
            break;
        default:
            h = jitter + mid / 2;
            break;
        }
        bristleHeight_[ui] = std::clamp(h, heightMin_, heightMax_);
        // The sign holds the direction of the height walk and the size the travel at which it
        // begins: -81 means downwards after 81 pixels, unless a random start comes sooner.
        bristleWalk_[ui] = -1.0f - walkSpan_;
    }
}

// Works on the last two accepted points and the new one. Curves run from the middle of one leg to
// the middle of the next, so consecutive pieces meet with the same direction. Returns whether
// something was drawn.
bool BristleBrush::markMove(const NodeInfo&, const NodeInfo& current, IRect& rect)
{
    const float h = stroke.size / 2.0f;
    const BPoint pt(float(current.pos.x), float(current.pos.y));
    if (!started_) {
        // The first direction is taken after a move of up to 7 pixels, or of half the size for
        // small brushes, so that jitter at the press does not set it.
        if (bristleLength(pt - previousPoint_) >= std::min(h, 7.0f)) {
            currentPoint_ = pt;
            started_ = true;
        }
        return false;
    }
    // A node too close is dropped without being stored, so slow movement adds up until it is far
    // enough from currentPoint_.
    if (bristleLength(pt - currentPoint_) < std::min(h, 12.0f))
        return false;
    const BPoint A = previousPoint_, C = currentPoint_;
    const BPoint D = bristleUnit(C - A);
    const BPoint M1 = bristleScaled(A + C, 0.5f);
    bool painted = false;
    if (!firstDrawn_) {
        firstDrawn_ = true;
        // The opening piece is half a brush size long and ends at M1, where the first body piece
        // begins.
        if (!s_.flatEnd)
            painted = markDraw(MarkStart, M1 - bristleScaled(D, h), D, M1, D, rect) || painted;
    }
    const BPoint N = bristleUnit(pt - C);
    const float theta = bristleTurn(D, N);
    const BPoint M2 = bristleScaled(C + pt, 0.5f);
    // From 99 degrees on, one curve would fold over itself, so the turn is drawn in three pieces:
    // up to the corner, around on the spot, and away from it.
    if (theta >= 0.55f * float(M_PI)) {
        painted = markDraw(MarkBody, M1, D, C, D, rect) || painted;
        // The pivot starts in direction -D, whose normal points the other way. Negating the
        // positions leaves the bristles where the first piece ended. In an exact reversal -D
        // equals N, and the pivot has no length and draws nothing.
        for (float& p : bristlePos_)
            p = -p;
        painted = markDraw(MarkBody, C, -D, C, N, rect) || painted;
        painted = markDraw(MarkBody, C, N, M2, N, rect) || painted;
    } else {
        painted = markDraw(MarkBody, M1, D, M2, N, rect) || painted;
    }
    previousPoint_ = C;
    currentPoint_ = pt;
    return painted;
}

bool BristleBrush::markRelease(const NodeInfo& node, IRect& rect)
{
    // A stroke too short to have begun a mark leaves nothing behind, so a plain click paints
    // nothing.
    if (!firstDrawn_)
        return false;
    const BPoint pt(float(node.pos.x), float(node.pos.y));
    const BPoint D = bristleUnit(currentPoint_ - previousPoint_);
    // Over less than 2 pixels the direction of the last bit is unreliable, so the direction of the
    // last leg is kept.
    const BPoint E = bristleLength(pt - currentPoint_) >= 2.0f ? bristleUnit(pt - currentPoint_) : D;
    // Begins at the middle of the last leg, which is where the last body piece stopped.
    return markDraw(s_.flatEnd ? MarkBody : MarkEnd, bristleScaled(previousPoint_ + currentPoint_, 0.5f), D, pt, E, rect);
}

bool BristleBrush::markDraw(eMarkMode mode, BPoint p0, BPoint d0, BPoint p1, BPoint d1, IRect& rect)
{
    const float h = stroke.size / 2.0f;
    // An estimate of the longest bristle path: the distance plus the arc the outer bristle sweeps.
    // A quarter turn on the spot with h = 20 gives about 31 pixels.
    const float len = bristleTurn(d0, d1) * h + bristleLength(p1 - p0);
    if (len < 1.0f)
        return false;
    // The margin covers the outermost bristle at h and the 2 pixels its footprint reaches beyond
    // it.
    if (!buffLoadData(p0, p1, h + 3.0f))
        return false;
    const int n = bristleCount_;
    // Staggers the start along the stroke: middle bristles begin up to 0.32 h before or behind the
    // line, and the outermost a full h further on, so the start is rounded and ragged.
    if (mode == MarkStart) {
        for (int i = 0; i < n; ++i) {
            const float p = std::fabs(bristlePos_[size_t(i)]);
            const float u = float(unsigned(rng_()) % 2049u) / 1024.0f - 1.0f;
            startFactor_[size_t(i)] = u * 0.32f * std::pow(1.0f - p, 0.4f) + std::pow(p, 6.0f);
        }
        stepCarry_ = 0;
    } else if (mode == MarkEnd) {
        // For the end of a mark the factor is the point of the curve, between 0 and 1, at which
        // the bristle lifts off.
        for (int i = 0; i < n; ++i)
            startFactor_[size_t(i)] = float(double(unsigned(rng_())) / 2147483648.0 * 0.5);
        stepCarry_ = 0;
    }
    for (int i = 0; i < n; ++i) {
        const size_t ui = size_t(i);
        const float p = bristlePos_[ui];
        const float o = h * p;
        BPoint S = p0 + bristleScaled(bristleNormal(d0), o);
        const BPoint E = p1 + bristleScaled(bristleNormal(d1), o);
        // At the start the sideways offset is |p| * p, so the bristles begin closer together and
        // spread out: the one at 0.5 starts at 0.25.
        if (mode == MarkStart)
            S = p0 + bristleScaled(bristleScaled(d1, startFactor_[ui]) + bristleScaled(bristleNormal(d1), std::fabs(p) * p), h);
        segStartX_[ui] = S.x;
        segStartY_[ui] = S.y;
        segEndX_[ui] = E.x;
        segEndY_[ui] = E.y;
        segLength_[ui] = bristleLength(E - S);
    }
    // Advances the longest path by 0.6 or 0.8 pixels a step, dense enough for the footprints to
    // overlap. An Oil piece of 30 pixels has a step of 0.02.
    const float step = (kind_ == Oil ? 0.6f : 0.8f) / len;
    // Continues from the overshoot of the piece before, so the spacing runs on across the joint.
    float t = stepCarry_ / len;
    s_drawContext ctx;
    ctx.mode = mode;
    ctx.planeWidth = paintPlane_.width();
    ctx.planeHeight = paintPlane_.height();
    ctx.stride = bufRect_.width();
    ctx.color = bufColor_.data();
    ctx.height = bufHeight_.data();
    ctx.alpha = bufAlpha_.data();
    ctx.alphaOffset = floatFormat_.indexOf(DataStorage::chAlpha);
    ctx.redOffset = floatFormat_.indexOf(DataStorage::chRed);
    ctx.greenOffset = floatFormat_.indexOf(DataStorage::chGreen);
    ctx.blueOffset = floatFormat_.indexOf(DataStorage::chBlue);
    ctx.stepFraction = step;
    ctx.segmentLength = len;
    const int stride = bufRect_.width();
    while (t <= 1.0f) {
        // A cancelled job leaves without saving the buffer, so this piece does not reach the
        // planes.
        if (!IsEnabledJobContext())
            return false;
        const float u = 1.0f - t;
        // The weights of a cubic Bezier curve, which add up to 1 for every t.
        const float b0 = u * u * u, b1 = 3 * t * u * u, b2 = 3 * t * t * u, b3 = t * t * t;
        // The first pass places the bristles and reads the colours under them before the second
        // pass paints. In a single loop a bristle would pick up what its neighbour had laid in the
        // same step.
        for (int i = 0; i < n; ++i) {
            const size_t ui = size_t(i);
            // Marks a bristle as not touching. A real position cannot be negative, since the
            // buffer is clipped to the plane.
            posX_[ui] = posY_[ui] = -1.0f;
            if (!s_.flatEnd && mode == MarkEnd && startFactor_[ui] < t)
                continue;
            const BPoint S(segStartX_[ui], segStartY_[ui]), E(segEndX_[ui], segEndY_[ui]);
            if (mode == MarkStart && segLength_[ui] >= 0.01f)
                d0 = bristleUnit(E - S);
            // The inner control points lie a third of the way along, so a straight piece is run at
            // nearly even speed.
            const float c = 0.33f * segLength_[ui];
            const BPoint c1 = S + bristleScaled(d0, c), c2 = E - bristleScaled(d1, c);
            const float x = b0 * S.x + b1 * c1.x + b2 * c2.x + b3 * E.x;
            const float y = b0 * S.y + b1 * c1.y + b2 * c2.y + b3 * E.y;
            const int ix = int(x), iy = int(y);
            // Parts of the brush beyond the loaded area, such as over the edge of the picture, are
            // left out without stopping the others.
            if (ix >= bufRect_.left && ix < bufRect_.right && iy >= bufRect_.top && iy < bufRect_.bottom) {
                posX_[ui] = x;
                posY_[ui] = y;
                const size_t q = size_t(iy - bufRect_.top) * size_t(stride) + size_t(ix - bufRect_.left);
                std::copy(bufColor_.begin() + 4 * q, bufColor_.begin() + 4 * q + 4, pickColor_.begin() + 4 * i);
                pickHeight_[ui] = bufHeight_[q];
            }
        }
        for (int i = 0; i < n; ++i) {
            if (posX_[size_t(i)] >= 0 && posY_[size_t(i)] >= 0) {
                ctx.pathLength = segLength_[size_t(i)];
                markPoint(posX_[size_t(i)], posY_[size_t(i)], i, &ctx);
            }
        }
        t += step;
        ++steps_;
    }
    // The loop ends with t past 1. If it stops at 1.01 on a piece of 30 pixels, the next one
    // starts 0.3 pixels in.
    stepCarry_ = (t - 1.0f) * len;
    buffSaveData();
    // Reports the whole loaded area, margins included, as that is what was written back.
    if (!bufRect_.isEmpty())
        rect = rect.isEmpty() ? bufRect_ : (rect | bufRect_);
    return true;
}

// Lets bristle i touch the buffer once at x, y, which must lie inside bufRect_: it uses up
// reserve, mixes in the colour below, moves its height, and then lays paint and relief.
void BristleBrush::markPoint(float x, float y, int i, s_drawContext* ctx)
{
    const size_t ui = size_t(i);
    const int ix = int(x), iy = int(y);
    const size_t p = size_t(iy - bufRect_.top) * size_t(ctx->stride) + size_t(ix - bufRect_.left);
    float* col = &bristleColor_[4 * ui];
    const float pi = std::fabs(bristlePos_[ui]);
    const int ro = ctx->redOffset, go = ctx->greenOffset, bo = ctx->blueOffset, ao = ctx->alphaOffset;
    // The bristle's colour is straight R, G, B, A; the buffer's pixels are
    // premultiplied in floatFormat's order.
    float Ca = col[3];
    // The pixels this bristle covers in a step: a fraction of 0.02 on a path of 20 gives 0.4.
    const float d = ctx->stepFraction * ctx->pathLength;
    float r = 0, k;
    if (kind_ == Oil) {
        r = std::max(0.0f, bristleReserve_[ui] - d);
        k = reserveCoverage(r, float(fadeReserve_), ctx->pathLength, ctx->segmentLength);
    } else {
        k = s_.strength;
    }
    const float* pick = &pickColor_[4 * ui];
    const float Sa = pick[ao];
    // ctx->alpha still holds the coverage from when the buffer was loaded, so paint laid by the
    // current piece on bare ground is not picked up again.
    const bool canPick = ctx->mode != MarkStart && ctx->alpha[p] != 0 && Sa >= 0.001f
        && (kind_ == Oil || s_.strength > 0.0f);
    if (canPick) {
        if (kind_ == Relief || s_.damping) {
            // The share of its own colour a bristle keeps per step. Oil changes slowly, 0.985 in
            // the middle and 0.98 at the edge; Relief takes on the picture fast, at 0.8 to 0.7.
            const float m = kind_ == Oil ? 0.985f - 0.005f * pi : 0.8f - 0.1f * pi;
            const float Ap = Ca * m;
            const float alpha = Ap + (1.0f - m) * Sa;
            if (alpha > 0.001f) {
                // The picked colour is premultiplied, so just the bristle's own needs its alpha;
                // the division makes the sum straight again. An empty bristle over opaque paint
                // ends with exactly the picked colour.
                col[0] = (col[0] * Ap + (1.0f - m) * pick[ro]) / alpha;
                col[1] = (col[1] * Ap + (1.0f - m) * pick[go]) / alpha;
                col[2] = (col[2] * Ap + (1.0f - m) * pick[bo]) / alpha;
                col[3] = alpha;
            }
            Ca = alpha;
        }
        if (kind_ == Oil) {
            const float fade = float(fadeReserve_);
            // Over opaque wet paint a middle bristle regains 2.6 d for the d it spent. The cap is
            // 1.2 times the fading limit, 270 for 225, or the level before this step if that is
            // higher, so a well filled bristle just holds its level.
            r = std::min(r + (2.6f - 1.1f * pi) * (ctx->alpha[p] / 255.0f) * Sa * d, std::max(1.2f * fade, r + d));
        }
    }
    if (kind_ == Oil)
        bristleReserve_[ui] = r;
    bristleTravel_[ui] += d;
    // Height walk.
    if (s_.relief > 0) {
        float& walk = bristleWalk_[ui];
        float& height = bristleHeight_[ui];
        // About one step in 275 starts a new walk from the present travel, upwards from the lower
        // half and downwards from the upper half.
        if (unsigned(rng_()) % 275u == 0)
            walk = height < (heightMin_ + heightMax_) / 2 ? bristleTravel_[ui] : -bristleTravel_[ui];
        const float v = bristleTravel_[ui] - std::fabs(walk);
        // A walk lasts for walkSpan_ pixels of travel; before and after it the height stands
        // still.
        if (v >= 0 && v <= walkSpan_) {
            if (unsigned(rng_()) % unsigned(walkChance_) == 0) {
                // At relief 100 a change is 4 / 80 = 0.05 of a range of 1. At relief 50 both the
                // range and the factor halve, leaving 0.0125.
                const float delta = (walkChance_ / walkSpan_) * (heightMax_ - heightMin_) * s_.relief / 100.0f;
                if (walk < 0) {
                    height -= delta;
                    if (height <= heightMin_) {
                        height = heightMin_;
                        // At a limit the walk turns round and goes on with what is left of its
                        // span; the start it stores is unchanged.
                        walk = -walk;
                    }
                } else {
                    height += delta;
                    if (height >= heightMax_) {
                        height = heightMax_;
                        walk = -walk;
                    }
                }
            }
        }
    }
    // Footprint.
    const float bh = bristleHeight_[ui];
    const float C[3] = {col[0], col[1], col[2]};
    // The footprint falls to zero within about 1.6 pixels, so two pixels to either side are
    // enough. The clipping keeps the indices inside the buffer.
    const int x0 = std::max(ix - 2, bufRect_.left), x1 = std::min(ix + 2, bufRect_.right - 1);
    const int y0 = std::max(iy - 2, bufRect_.top), y1 = std::min(iy + 2, bufRect_.bottom - 1);
    for (int py = y0; py <= y1; ++py) {
        for (int px = x0; px <= x1; ++px) {
            const float qx = px + 0.5f - x, qy = py + 0.5f - y;
            const float q = qx * qx + qy * qy;
            // A falloff over the squared distance, which saves the root. The two parts meet at q =
            // 1 with 0.3872, and the second reaches zero at 2.4938.
            const float w = q < 1.0f ? 1.0f - 0.9664f * q + 0.3536f * q * q : q < 2.4938f ? 0.6464f - 0.2592f * q : 0.0f;
            if (w <= 0)
                continue;
            const size_t b = size_t(py - bufRect_.top) * size_t(ctx->stride) + size_t(px - bufRect_.left);
            // Relief is shaped whether or not the bristle has paint left, so a dry one still
            // leaves furrows.
            ctx->height[b] += (bh - ctx->height[b]) * w;
            if (w * k > 0) {
                // Lays straight colour over premultiplied pixels. With tau = 0.5 on an empty pixel
                // the result is half the colour at alpha 0.5, and alpha cannot pass 1.
                const float tau = w * k * Ca;
                float* pix = ctx->color + 4 * b;
                pix[ro] = pix[ro] * (1 - tau) + C[0] * tau;
                pix[go] = pix[go] * (1 - tau) + C[1] * tau;
                pix[bo] = pix[bo] * (1 - tau) + C[2] * tau;
                pix[ao] = pix[ao] * (1 - tau) + tau;
            }
        }
    }
}

// ---------------------------------------------------------------- buffer

bool BristleBrush::buffLoadData(const BPoint& a, const BPoint& b, float margin)
{
    IRect r(int(std::min(a.x, b.x) - margin), int(std::min(a.y, b.y) - margin), int(std::max(a.x, b.x) + margin) + 1,
        int(std::max(a.y, b.y) + margin) + 1);
    if (!r.isEmpty())
        r = r.intersected(paintPlane_.rect());
    // Stored even when empty, so that buffSaveData does nothing after a failed load.
    bufRect_ = r;
    if (r.isEmpty())
        return false;
    const size_t count = size_t(r.width()) * size_t(r.height());
    bufColor_.resize(count * 4);
    bufHeight_.resize(count);
    bufAlpha_.resize(count);
    // Row strides are in bytes: four floats a pixel for colour, one for height.
    DataStorage::getData(paintPlane_, r, bufColor_.data(), unsigned(r.width() * 16), floatFormat_);
    DataStorage::getData(reliefChannel_, r, bufHeight_.data(), unsigned(r.width() * 4));
    const int ao = floatFormat_.indexOf(DataStorage::chAlpha);
    for (size_t i = 0; i < count; ++i) {
        float* px = &bufColor_[4 * i];
        const float alpha = px[ao];
        // Multiplies colour by alpha, which lets markPoint blend with plain weighted sums;
        // buffSaveData divides it out again.
        for (int c = 0; c < 4; ++c)
            if (c != ao)
                px[c] *= alpha;
        // A copy of the coverage as loaded, which markPoint compares against while the buffer's
        // own alpha goes on changing.
        bufAlpha_[i] = uint8_t(std::clamp(std::lround(alpha * 255.0f), 0L, 255L));
    }
    return true;
}

void BristleBrush::buffSaveData()
{
    const IRect r = bufRect_;
    if (r.isEmpty())
        return;
    const size_t count = size_t(r.width()) * size_t(r.height());
    const int ao = floatFormat_.indexOf(DataStorage::chAlpha);
    for (size_t i = 0; i < count; ++i) {
        float* px = &bufColor_[4 * i];
        const float alpha = px[ao];
        // Limits the divisor to 1. Below an alpha of 0.001 the colour is set to black instead,
        // since dividing by so little would only magnify noise.
        const float a = std::min(alpha, 1.0f);
        const bool keep = alpha >= 0 && a > 0.001f;
        for (int c = 0; c < 4; ++c) {
            if (c == ao)
                continue;
            px[c] = keep ? std::clamp(px[c] / a, 0.0f, 1.0f) : 0.0f;
        }
    }
    DataStorage::setData(paintPlane_, r, bufColor_.data(), unsigned(r.width() * 16), floatFormat_);
    DataStorage::setData(reliefChannel_, r, bufHeight_.data(), unsigned(r.width() * 4));
}

// ---------------------------------------------------------------- render

void BristleBrush::UpdateRasterPlane(const IRect& rect, PixelPlane& dst)
{
    const IRect r = rect.intersected(composedPlane_.rect());
    if (r.isEmpty())
        return;
    if (s_.damping) {
        // With damping the paint plane already holds the whole picture, so the composition starts
        // out transparent.
        composedPlane_.channelReadWrite(DataStorage::chAlpha)->fillRect(r, nullptr);
    } else {
        if (!snapshot_.hasChannel(DataStorage::chAlpha)) {
            const uint8_t opaque = 255;
            composedPlane_.channelReadWrite(DataStorage::chAlpha)->fillRect(r, &opaque);
        }
        // Without damping the untouched picture is the ground that the paint goes over.
        DataStorage::copy(composedPlane_, snapshot_, snapshot_.channelSet(DataStorage::cfAll), r, IPoint(r.left, r.top));
    }
    makeVisualData(r, brushLight(), reliefChannel_, paintPlane_, composedPlane_);
    // Copies the channels the destination has, so alpha is left out for a picture without it.
    DataStorage::copy(dst, composedPlane_, dst.channelSet(DataStorage::cfAll), r, IPoint(r.left, r.top));
}

} // namespace Nuvel
