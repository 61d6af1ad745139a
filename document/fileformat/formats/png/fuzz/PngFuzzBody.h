// What the PNG fuzz target runs on one input: the readers' shared body.
#pragma once

#include "document/fileformat/formats/png/FileFormatPNG.h"
#include "document/fileformat/fuzz/FormatFuzzBody.h"

namespace PngFuzz {

inline void runOnce(const std::uint8_t* data, std::size_t size)
{
    FormatFuzz::runOnce<Nuvel::Document::FileFormat::FileFormatPNG>(data, size);
}

} // namespace PngFuzz
