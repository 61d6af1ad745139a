// What the DNG fuzz target runs on one input: the readers' shared body.
#pragma once

#include "document/fileformat/formats/dng/FileFormatDng.h"
#include "document/fileformat/fuzz/FormatFuzzBody.h"

namespace DngFuzz {

inline void runOnce(const std::uint8_t* data, std::size_t size)
{
    FormatFuzz::runOnce<Nuvel::Document::FileFormat::FileFormatDng>(data, size);
}

} // namespace DngFuzz
