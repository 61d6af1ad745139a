// libFuzzer target: the PSD and PSB reader over arbitrary bytes (merged
// image with and without a preview, image information, thumbnails, layer
// records and their channels; action descriptors and text engine data).
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCORVANTA_FUZZ=ON -DCORVANTA_SANITIZE=ON
//   cmake --build build-fuzz --target fuzz_psd
//   build-fuzz/bin/fuzz_psd -max_total_time=600 -rss_limit_mb=2048 -close_fd_mask=3 <work dir> document/fileformat/formats/psd/fuzz/corpus
// The corpus (seeds written by ImageMagick and our writer plus what runs
// kept) is replayed by the format tests.
#include "document/fileformat/formats/psd/fuzz/PsdFuzzBody.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    PsdFuzz::runOnce(data, size);
    return 0;
}
