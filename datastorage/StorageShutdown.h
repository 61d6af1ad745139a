#pragma once
// Order of the storage's end at process exit.
//
// Registered (atexit) while the swap file is made during static
// initialisation, so it runs after the destructors of every static object
// made later. It first drops the uniform tiles that only the uniform-tile
// cache holds, which returns their data slots and descriptors, and then
// removes the swap file. The descriptor pool, the tile data allocator and the
// swap file's block table are never destroyed: tiles still held by objects
// destroyed after this point return to them safely.

namespace Nuvel {
namespace DataStorage {

void registerStorageShutdown();

} // namespace DataStorage
} // namespace Nuvel
