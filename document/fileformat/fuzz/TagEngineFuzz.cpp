// libFuzzer target over the tag engine: directory chains, entries, EXIF,
// GPS, private directory, IPTC, the embedded-image list and writing back.

#include "document/fileformat/fuzz/TagEngineFuzzBody.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TagEngineFuzz::runOnce(data, size);
    return 0;
}
