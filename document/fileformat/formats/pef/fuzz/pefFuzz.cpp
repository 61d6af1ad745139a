// libFuzzer target: the PEF reader over arbitrary bytes (whole development
// with and without preview, image information, thumbnails).
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCORVANTA_FUZZ=ON -DCORVANTA_SANITIZE=ON \
//       -DCORVANTA_PCH=OFF
//   cmake --build build-fuzz --target fuzz_pef fuzz_pef_makernote fuzz_pef_seeds
//   build-fuzz/bin/fuzz_pef_seeds document/fileformat/formats/pef/fuzz
//   build-fuzz/bin/fuzz_pef -max_total_time=600 -rss_limit_mb=2048 -timeout=10 -close_fd_mask=3 <work dir> \
//       document/fileformat/formats/pef/fuzz/corpus
// The seeds are small PEF files from the tests' PEF writer (every codec,
// both maker-note headers, both byte orders, several strips, margins,
// previews); the format tests replay them (FormatFuzzReplay).
#include "document/fileformat/formats/pef/fuzz/PefFuzzBody.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    PefFuzz::runOnce(data, size);
    return 0;
}
