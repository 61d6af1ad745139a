// libFuzzer target: the PNG reader over arbitrary bytes (pixels, profile,
// metadata, the image information and the thumbnail entries).
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCORVANTA_FUZZ=ON -DCORVANTA_SANITIZE=ON
//   cmake --build build-fuzz --target fuzz_png
//   build-fuzz/bin/fuzz_png -max_total_time=600 -close_fd_mask=3 <work dir> document/fileformat/formats/png/fuzz/corpus
// The corpus (seeds made by ImageMagick plus what long runs kept) is
// replayed by the format tests.
#include "document/fileformat/formats/png/fuzz/PngFuzzBody.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    PngFuzz::runOnce(data, size);
    return 0;
}
