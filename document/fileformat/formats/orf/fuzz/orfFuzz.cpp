// libFuzzer target: the ORF reader over arbitrary bytes (development with
// and without preview and with the linear image kept, raw data, image
// information, thumbnails, metadata with the maker note).
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCORVANTA_FUZZ=ON -DCORVANTA_SANITIZE=ON \
//       -DCORVANTA_PCH=OFF
//   cmake --build build-fuzz --target fuzz_orf fuzz_orf_seeds
//   build-fuzz/bin/fuzz_orf -max_total_time=600 -rss_limit_mb=2048 -timeout=10 -close_fd_mask=3 <work dir> \
//       document/fileformat/formats/orf/fuzz/corpus
// The seeds are small ORF files from the tests' writer (fuzz_orf_seeds: one
// for each storage layout, row order and maker-note form); the format tests
// replay them and the inputs that once failed (FormatFuzzReplay).
#include "document/fileformat/formats/orf/fuzz/OrfFuzzBody.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    OrfFuzz::runOnce(data, size);
    return 0;
}
