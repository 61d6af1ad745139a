// libFuzzer target: the CRW reader over arbitrary bytes (whole development
// with and without preview, image information, thumbnail sizes and
// thumbnails).
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCORVANTA_FUZZ=ON -DCORVANTA_SANITIZE=ON \
//       -DCORVANTA_PCH=OFF
//   cmake --build build-fuzz --target fuzz_crw fuzz_ciff fuzz_crw_seeds
//   build-fuzz/bin/fuzz_crw -max_total_time=600 -rss_limit_mb=2048 -timeout=10 -close_fd_mask=3 <work dir> \
//       document/fileformat/formats/crw/fuzz/corpus
// The seeds are small CRW files from the tests' writer (fuzz_crw_seeds);
// the format tests replay them and the inputs that once failed
// (tests/data/crash-crw-*).
#include "document/fileformat/formats/crw/fuzz/CrwFuzzBody.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CrwFuzz::runOnce(data, size);
    return 0;
}
