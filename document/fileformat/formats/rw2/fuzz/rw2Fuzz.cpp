// libFuzzer target: the RW2 reader over arbitrary bytes (whole development
// with and without preview, image information, thumbnails).
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCORVANTA_FUZZ=ON -DCORVANTA_SANITIZE=ON \
//       -DCORVANTA_PCH=OFF
//   cmake --build build-fuzz --target fuzz_rw2
//   build-fuzz/bin/fuzz_rw2 -max_total_time=600 -rss_limit_mb=2048 -timeout=10 -close_fd_mask=3 <work dir> \
//       document/fileformat/formats/rw2/fuzz/corpus
// The seeds are small files of every codec from the tests' writer
// (Rw2Reader.WritesFuzzSeedsOnRequest); the format tests replay them and
// the inputs that once failed (FormatFuzzReplay).
#include "document/fileformat/formats/rw2/fuzz/Rw2FuzzBody.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Rw2Fuzz::runOnce(data, size);
    return 0;
}
