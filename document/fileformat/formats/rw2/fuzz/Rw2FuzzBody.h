// What the RW2 fuzz target runs on one input: the readers' shared body.
#pragma once

#include "document/fileformat/formats/rw2/FileFormatRw2.h"
#include "document/fileformat/fuzz/FormatFuzzBody.h"

namespace Rw2Fuzz {

inline void runOnce(const std::uint8_t* data, std::size_t size)
{
    FormatFuzz::runOnce<Nuvel::Document::FileFormat::FileFormatRw2>(data, size);
}

} // namespace Rw2Fuzz
