// libFuzzer target: the ARW reader over arbitrary bytes (whole development
// with and without preview, image information, thumbnails, metadata).
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCORVANTA_FUZZ=ON -DCORVANTA_SANITIZE=ON \
//       -DCORVANTA_PCH=OFF
//   cmake --build build-fuzz --target fuzz_arw fuzz_arw_blocks
//   build-fuzz/bin/fuzz_arw -max_total_time=600 -rss_limit_mb=2048 -timeout=10 -close_fd_mask=3 <work dir> \
//       document/fileformat/formats/arw/fuzz/corpus
// The seeds are small ARW files of every raw layout from the tests' writer
// (ARW_WRITE_SEEDS=<folder> formats_tests --gtest_filter='ArwReader.FuzzSeeds*');
// the format tests replay them (FormatFuzzReplay).
#include "document/fileformat/formats/arw/fuzz/ArwFuzzBody.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ArwFuzz::runOnce(data, size);
    return 0;
}
