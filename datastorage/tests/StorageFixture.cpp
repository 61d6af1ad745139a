#include "StorageFixture.h"

namespace Nuvel {
namespace DataStorage {
namespace Testing {

void dropCachedTiles()
{
}

} // namespace Testing
} // namespace DataStorage
} // namespace Nuvel
