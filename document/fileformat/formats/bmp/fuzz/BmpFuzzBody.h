// What the BMP fuzz target runs on one input: the readers' shared body.
#pragma once

#include "document/fileformat/formats/bmp/FileFormatBMP.h"
#include "document/fileformat/fuzz/FormatFuzzBody.h"

namespace BmpFuzz {

inline void runOnce(const std::uint8_t* data, std::size_t size)
{
    FormatFuzz::runOnce<Nuvel::Document::FileFormat::FileFormatBMP>(data, size);
}

} // namespace BmpFuzz
