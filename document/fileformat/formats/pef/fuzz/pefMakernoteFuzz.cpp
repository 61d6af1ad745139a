// libFuzzer target: the Pentax maker-note walker (both headers, entries,
// the Huffman table) and the Huffman rows it sets up, over arbitrary bytes
// placed as the maker note and the sensor strip of a fixed small PEF file.
//   build-fuzz/bin/fuzz_pef_makernote -max_total_time=600 -rss_limit_mb=2048 -timeout=10 -close_fd_mask=3 \
//       <work dir> document/fileformat/formats/pef/fuzz/corpus-makernote
#include "document/fileformat/formats/pef/fuzz/PefFuzzBody.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    PefFuzz::runMakerNote(data, size);
    return 0;
}
