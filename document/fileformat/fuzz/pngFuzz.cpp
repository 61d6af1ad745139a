// libFuzzer target: the png reader over arbitrary bytes (pixels, profile,
// metadata and the image information).
#include "document/fileformat/formats/png/FileFormatPNG.h"
#include "document/fileformat/fuzz/FormatFuzzBody.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FormatFuzz::runOnce<Nuvel::Document::FileFormat::FileFormatPNG>(data, size);
    return 0;
}
