#pragma once
// The Gaussian blur the layer effects share: a separable approximation of a
// Gaussian by three passes of an extended box filter per axis (a box of odd
// width 2r - 1 plus a lighter ring at distance r, so that any variance is
// met exactly), computed with running sums, so the cost per sample does not
// depend on sigma.
//
// Processing runs strip by strip (64 source columns), first along the
// columns into a transposed float channel, then along its columns (the
// source's rows) back into the destination. Uniform 64 x 64 tiles whose
// result is known to be their own constant are neither read nor filtered,
// and are written as uniform tiles of the destination.
//
// The inner loops run four lanes at a time with SSE when the processor
// reports it (CPUID leaf 1, EDX bit 25); the scalar loop performs the same
// single-precision operations in the same order, so both give identical
// results.
//
// Threads: a call uses only its own memory; several blurs may run at once
// on different destination channels.

#include "base/Point.h"
#include "base/Rect.h"
#include "datastorage/ChannelSet.h"

#include <cstddef>
#include <cstdlib>

namespace Nuvel {
namespace DataStorage {

class DataChannel;
class PixelPlane;
class ProgressData;

namespace ns_cltBlur {

// The filter of one axis. One pass computes
//   out[i] = beta * sum(in[i-r .. i+r]) + alpha * sum(in[i-r+1 .. i+r-1]).
struct TB_AlgData {
    int radius = 1;
    int passes = 3;
    float innerWeight = 1.0f; // alpha
    float outerWeight = 0.0f; // beta
    float centerWeight = 1.0f;
    int radiusTiles = 1; // tiles reached by one pass
    int reachTiles = 1;  // tiles reached by all passes
};

struct TB_AlgData2D {
    TB_AlgData x;
    TB_AlgData y;
    TB_AlgData2D(float sigmaX, float sigmaY, int n);
    // The weights of n passes whose variances add up to sigma^2.
    static void MakeValues(float sigma, int n, TB_AlgData& out);
};

// A growable float/sample array aligned to 16 bytes.
template <class T>
class TB_IOData {
public:
    TB_IOData() = default;
    TB_IOData(const TB_IOData&) = delete;
    TB_IOData& operator=(const TB_IOData&) = delete;
    ~TB_IOData() { std::free(data_); }
    // At least count elements; the content is not kept.
    T* reserve(size_t count);
    T* data() const { return data_; }
    size_t size() const { return size_; }

private:
    T* data_ = nullptr;
    size_t size_ = 0;
};

// Whether the processor offers SSE (CPUID leaf 0 reports leaf 1, and leaf 1
// has EDX bit 25).
bool Check_SSEAvailable();
void cpuid(int regs[4], int leaf);

// The loops the blur uses: the vector ones when SSE is there and they are
// not switched off (tests and benchmarks compare both).
void SetVectorLoopsAllowed(bool allowed);
bool VectorLoopsUsed();

} // namespace ns_cltBlur

// Blurs src with sigma.x horizontally and sigma.y vertically into dst,
// written only inside rect. bounds is the area of src holding valid data:
// samples outside it count as copies of the nearest sample inside (edge
// replication). src and dst may be the same channel and must have the
// sample type T (unsigned char, unsigned short or float). Integer results
// are rounded to the nearest integer; clamp limits float results to 0..1.
// Both sigmas <= 0: rect is copied (nothing when src is dst). progress may
// be null; its cancellation stops the call between tile rows (dst is then
// partly written).
template <class T>
void Bluring_CLT(const DataChannel* src, DataChannel* dst, const Nuvel::Detail::PointT<float>& sigma, const IRect& rect,
                 const IRect& bounds, ProgressData* progress, bool clamp);

// The same for every channel of channels that both planes hold, in channel
// order.
template <class T>
void Bluring_CLT(const PixelPlane* src, PixelPlane* dst, const Nuvel::Detail::PointT<float>& sigma, const IRect& rect,
                 const ChannelSet& channels, const IRect& bounds, ProgressData* progress, bool clamp);

// Dispatches on the channel's sample type (-1, -2, -3; nothing for others).
void BlurChannel(const DataChannel* src, DataChannel* dst, const Nuvel::Detail::PointT<float>& sigma, const IRect& rect,
                 const IRect& bounds, ProgressData* progress, bool clamp);

} // namespace DataStorage
} // namespace Nuvel
