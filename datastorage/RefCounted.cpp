/*
 * Explicitly instantiates the reference-counting template for its multi-threaded locking policy.
 */
#include "datastorage/RefCounted.h"

namespace Nuvel {
template class RefCounted<MultiThreadedLocks>;
} // namespace Nuvel
