// libFuzzer target: the SRW reader over arbitrary bytes (whole development
// with and without preview, image information, thumbnails).
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCORVANTA_FUZZ=ON -DCORVANTA_SANITIZE=ON \
//       -DCORVANTA_PCH=OFF
//   cmake --build build-fuzz --target fuzz_srw
//   build-fuzz/bin/fuzz_srw -max_total_time=600 -rss_limit_mb=2048 -timeout=10 -close_fd_mask=3 <work dir> \
//       document/fileformat/formats/srw/fuzz/corpus
// The seeds are small files of every codec from the tests' writer
// (SrwReader.WritesFuzzSeedsOnRequest); the format tests replay them and
// the inputs that once failed (FormatFuzzReplay).
#include "document/fileformat/formats/srw/fuzz/SrwFuzzBody.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SrwFuzz::runOnce(data, size);
    return 0;
}
