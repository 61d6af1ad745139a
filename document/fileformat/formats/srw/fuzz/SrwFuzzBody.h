// What the SRW fuzz target runs on one input: the readers' shared body.
#pragma once

#include "document/fileformat/formats/srw/FileFormatSRW.h"
#include "document/fileformat/fuzz/FormatFuzzBody.h"

namespace SrwFuzz {

inline void runOnce(const std::uint8_t* data, std::size_t size)
{
    FormatFuzz::runOnce<Nuvel::Document::FileFormat::FileFormatSRW>(data, size);
}

} // namespace SrwFuzz
