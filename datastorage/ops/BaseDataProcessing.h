#pragma once
// The per-pixel operation interface of the operation engine.
//
// An operation computes each sample of a result channel from the samples at
// the same place in one to five input channels. The tile drivers
// (DataProcessing.h) walk the result tile by tile and hand the operation
// blocks of samples that lie inside one 64x64 tile of the result and one tile of
// every input. Rows of every buffer lie 64 samples apart (each in its own
// sample type); a block as wide as a tile arrives as one row of 64 x height
// samples.
//
// Before computing a block the driver may ask MonotoneHint, giving for each
// input a pointer to its uniform tile's value or null. Hint codes:
//   -2  the result already holds the right samples: nothing is written;
//   -1  the result is one value: Do is called for one sample (size {1, 1})
//       into a scratch sample, which then fills the block;
//    k  (1 <= k <= N) the result equals input k, converted to the result type;
//    0  (and any code below -2) compute the block with Do.
// A family may keep what MonotoneHint decided in a mutable member that the
// following Do reads and resets; such an object serves one driver call at a
// time. The driver never calls anything else on the object between a
// MonotoneHint and its Do.
//
// Objects are made by the factories (OpFactories.h), reference counted and
// held in SmartPtr<BaseDataProcessing>. Drivers take them by const reference
// and neither take nor drop references.

#include "base/RefCounted.h"
#include "base/Size.h"

namespace Nuvel {
namespace DataStorage {

class BaseDataProcessing : public RefCounted<MultiThreadedLocks> {
public:
    using Size = Nuvel::Detail::SizeT<int>; // (not this namespace's own Detail)

    BaseDataProcessing() noexcept : masterCoeff(0.0f), invertFlag(false) {}
    ~BaseDataProcessing() override = default;

    // Stores k unchanged (no clamping). Families with a coefficient override
    // it to keep a clamped copy in their own sample type.
    virtual void SetMasterCoeff(float k) { masterCoeff = k; }

    // The ChannelType code expected for argument i: 0 the result, 1..N the
    // inputs; 0 for any other index.
    virtual int ArgumentType(int i) const = 0;

    // When true, the drivers ask MonotoneHint about every block, not only
    // about blocks with a uniform input.
    virtual bool ForceMonotoneHint() const { return false; }

    // Base rule: -1 when every pointer is given, 0 otherwise.
    virtual int MonotoneHint(const void* x1) const { return x1 ? -1 : 0; }
    virtual int MonotoneHint(const void* x1, const void* x2) const { return x1 && x2 ? -1 : 0; }
    virtual int MonotoneHint(const void* x1, const void* x2, const void* x3) const
    {
        return x1 && x2 && x3 ? -1 : 0;
    }
    virtual int MonotoneHint(const void* x1, const void* x2, const void* x3, const void* x4) const
    {
        return x1 && x2 && x3 && x4 ? -1 : 0;
    }
    virtual int MonotoneHint(const void* x1, const void* x2, const void* x3, const void* x4,
                             const void* x5) const
    {
        return x1 && x2 && x3 && x4 && x5 ? -1 : 0;
    }

    // Computes size.width x size.height result samples; the base writes
    // nothing. tile is the index of the result tile (row by row over the
    // result channel).
    virtual void Do(void* out, const void* x1, const Size& size, int tile) const {}
    virtual void Do(void* out, const void* x1, const void* x2, const Size& size, int tile) const {}
    virtual void Do(void* out, const void* x1, const void* x2, const void* x3, const Size& size,
                    int tile) const
    {
    }
    virtual void Do(void* out, const void* x1, const void* x2, const void* x3, const void* x4,
                    const Size& size, int tile) const
    {
    }
    virtual void Do(void* out, const void* x1, const void* x2, const void* x3, const void* x4,
                    const void* x5, const Size& size, int tile) const
    {
    }

    // The master coefficient as last given to SetMasterCoeff (some families
    // keep it untouched, see their headers).
    float masterCoeff;
    // Request to work on inverted samples; set by the caller on a new
    // operation before the driver call. Of this engine's families only the
    // zero threshold reads it.
    bool invertFlag;
};

using DataProcessingPtr = SmartPtr<BaseDataProcessing>;

} // namespace DataStorage
} // namespace Nuvel
