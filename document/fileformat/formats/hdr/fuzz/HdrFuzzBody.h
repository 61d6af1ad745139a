// What the HDR fuzz target runs on one input: the readers' shared body.
#pragma once

#include "document/fileformat/formats/hdr/FileFormatHDR.h"
#include "document/fileformat/fuzz/FormatFuzzBody.h"

namespace HdrFuzz {

inline void runOnce(const std::uint8_t* data, std::size_t size)
{
    FormatFuzz::runOnce<Nuvel::Document::FileFormat::FileFormatHDR>(data, size);
}

} // namespace HdrFuzz
