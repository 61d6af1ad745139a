// libFuzzer target: the RAF reader over arbitrary bytes (whole development
// with and without preview, sensor data, image information, thumbnails,
// metadata).
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCORVANTA_FUZZ=ON -DCORVANTA_SANITIZE=ON \
//       -DCORVANTA_PCH=OFF
//   cmake --build build-fuzz --target fuzz_raf
//   build-fuzz/bin/fuzz_raf -max_total_time=600 -rss_limit_mb=2048 -timeout=10 -close_fd_mask=3 <work dir> \
//       document/fileformat/formats/raf/fuzz/corpus
// The seeds are the tests' generated files of the five sensor layouts
// (RAF_WRITE_FILES=<folder> formats_tests --gtest_filter=RafReader.WritesTheLayoutsWhenAsked);
// with a sample of what a ten-minute run kept (the files named by their
// hashes); the format tests replay them and the inputs that once failed
// (FormatFuzzReplay).
#include "document/fileformat/formats/raf/fuzz/RafFuzzBody.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    RafFuzz::runOnce(data, size);
    return 0;
}
