// libFuzzer target: every row codec of the camera RAW core (packed samples,
// PackBits, lossless JPEG in both readings of category 16, the vendor codecs) over arbitrary
// bytes, laid out as CodecsFuzzBody.h says; nothing may be read or written
// outside the buffers (run under the sanitizers).
//   cmake --build build-fuzz --target fuzz_raw_codecs fuzz_raw_codecs_seeds
//   build-fuzz/bin/fuzz_raw_codecs -max_total_time=600 -rss_limit_mb=2048 -timeout=10 <work dir> \
//       document/fileformat/raw/fuzz/corpus
// The seeds (fuzz/corpus, written by fuzz_raw_codecs_seeds) are packed rows
// of 8 to 16 bits in both byte orders, PackBits runs and lossless JPEG
// frames of every predictor, one to four components and restart intervals;
// the raw tests replay them and the inputs that once failed (CodecsFuzzReplay).
#include "document/fileformat/raw/fuzz/CodecsFuzzBody.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!CodecsFuzz::runOnce(data, size))
        std::abort();
    return 0;
}
