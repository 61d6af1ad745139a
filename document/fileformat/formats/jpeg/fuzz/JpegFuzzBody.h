// What the JPEG fuzz target runs on one input: the readers' shared body.
#pragma once

#include "document/fileformat/formats/jpeg/FileFormatJpeg.h"
#include "document/fileformat/fuzz/FormatFuzzBody.h"

namespace JpegFuzz {

inline void runOnce(const std::uint8_t* data, std::size_t size)
{
    FormatFuzz::runOnce<Nuvel::Document::FileFormat::FileFormatJpeg>(data, size);
}

} // namespace JpegFuzz
