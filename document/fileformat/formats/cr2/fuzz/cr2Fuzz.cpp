// libFuzzer target: the CR2 reader over arbitrary bytes (whole development
// with and without preview, image information, thumbnails, raw data,
// metadata).
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCORVANTA_FUZZ=ON -DCORVANTA_SANITIZE=ON \
//       -DCORVANTA_PCH=OFF
//   cmake --build build-fuzz --target fuzz_cr2 fuzz_cr2_seeds
//   build-fuzz/bin/fuzz_cr2 -max_total_time=600 -rss_limit_mb=2048 -timeout=10 -close_fd_mask=3 <work dir> \
//       document/fileformat/formats/cr2/fuzz/corpus
// The seeds are small CR2 files from the tests' writer (fuzz_cr2_seeds);
// the format tests replay them and the inputs that once failed
// (FormatFuzzReplay).
#include "document/fileformat/formats/cr2/fuzz/Cr2FuzzBody.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Cr2Fuzz::runOnce(data, size);
    return 0;
}
