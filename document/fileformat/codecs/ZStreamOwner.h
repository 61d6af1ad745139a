#pragma once
// The owners of a zlib stream begun with inflateInit* or deflateInit*: the
// stream is ended on every path out of the code that began it, an exception
// thrown by a read or a write of the stream's data included (see
// OwnedHandle.h). The z_stream itself is the caller's, declared before its
// owner.

#include "document/fileformat/OwnedHandle.h"

#include <zlib.h>

namespace Nuvel {
namespace Document {
namespace FileFormat {

inline void endInflate(z_stream* z)
{
    inflateEnd(z);
}

inline void endDeflate(z_stream* z)
{
    deflateEnd(z);
}

using InflateOwner = OwnedHandle<z_stream, &endInflate>;
using DeflateOwner = OwnedHandle<z_stream, &endDeflate>;

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
