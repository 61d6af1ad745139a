#include "StorageFixture.h"

#include "datastorage/MonotoneCache.h"

namespace Nuvel {
namespace DataStorage {
namespace Testing {

void dropCachedTiles()
{
    MonotoneCache::dropUnused();
}

} // namespace Testing
} // namespace DataStorage
} // namespace Nuvel
