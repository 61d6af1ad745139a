// libFuzzer target: the Radiance HDR reader over arbitrary bytes (whole load with
// preview, image information, a decimated thumbnail).
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCORVANTA_FUZZ=ON -DCORVANTA_SANITIZE=ON
//   cmake --build build-fuzz --target fuzz_hdr
//   build-fuzz/bin/fuzz_hdr -max_total_time=600 -rss_limit_mb=2048 <work dir> document/fileformat/formats/hdr/fuzz/corpus
// The corpus (seeds written by ImageMagick plus what long runs kept) is
// replayed by the format tests.
#include "document/fileformat/formats/hdr/fuzz/HdrFuzzBody.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    HdrFuzz::runOnce(data, size);
    return 0;
}
