// libFuzzer target: the DNG reader over arbitrary bytes (whole development
// with and without preview, image information, thumbnails, metadata).
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCORVANTA_FUZZ=ON -DCORVANTA_SANITIZE=ON \
//       -DCORVANTA_PCH=OFF
//   cmake --build build-fuzz --target fuzz_dng fuzz_dng_seeds
//   build-fuzz/bin/fuzz_dng -max_total_time=600 -rss_limit_mb=2048 -timeout=10 -close_fd_mask=3 <work dir> \
//       document/fileformat/formats/dng/fuzz/corpus
// The seeds are small DNG files from the tests' writer (fuzz_dng_seeds: one
// for each layout and codec the reader takes) and two from bench_dng_tool
// write (16-bit uncompressed and lossless JPEG tiles); the format tests
// replay them and the inputs that once failed (FormatFuzzReplay).
#include "document/fileformat/formats/dng/fuzz/DngFuzzBody.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    DngFuzz::runOnce(data, size);
    return 0;
}
