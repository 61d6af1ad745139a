#include "gpu/Texture.h"

namespace Nuvel {
namespace GPU {

cMonotoneCache::~cMonotoneCache()
{
    Forget();
}

void cMonotoneCache::Clear()
{
    entries_.clear();
}

void cMonotoneCache::Forget()
{
    entries_.clear();
}

} // namespace GPU
} // namespace Nuvel
