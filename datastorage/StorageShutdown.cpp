/*
 * Registers one exit handler that shuts the uniform-tile cache down while the swap file is still
 * open, then removes that file.
 */
#include "datastorage/StorageShutdown.h"

#include "datastorage/MonotoneCache.h"
#include "datastorage/SwapFile.h"

#include <cstdlib>

namespace Nuvel {
namespace DataStorage {

namespace {

void storageAtExit()
{
    MonotoneCache::shutdown();
    SwapFile::instance()->remove();
}

} // namespace

void registerStorageShutdown()
{
    std::atexit(&storageAtExit);
}

} // namespace DataStorage
} // namespace Nuvel
