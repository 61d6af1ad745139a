/*
 * Instantiates the reference-counting base explicitly for the atomic locking policy.
 */
#include "base/RefCounted.h"

namespace Nuvel {
template class RefCounted<MultiThreadedLocks>;
} // namespace Nuvel
