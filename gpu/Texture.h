#pragma once
// The viewport's 2-D textures.

#include "gpu/TextureFormat.h"

#include <map>

namespace Nuvel {
namespace GPU {

class cTexture2D;

// Shared single-colour textures of one window context, keyed by colour.
class cMonotoneCache {
public:
    cMonotoneCache() = default;
    ~cMonotoneCache();
    cMonotoneCache(const cMonotoneCache&) = delete;
    cMonotoneCache& operator=(const cMonotoneCache&) = delete;

    // Deletes every cached texture with its OpenGL name (the owning
    // context must be current).
    void Clear();
    // Deletes the cached textures without touching OpenGL (their context
    // is gone).
    void Forget();
    bool IsEmpty() const { return entries_.empty(); }

private:
    std::multimap<unsigned, cTexture2D*> entries_;
};

} // namespace GPU
} // namespace Nuvel
