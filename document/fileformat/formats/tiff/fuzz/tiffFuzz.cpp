// libFuzzer target: the TIFF reader over arbitrary bytes (whole load with
// and without preview, image information, thumbnails, the mask).
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCORVANTA_FUZZ=ON -DCORVANTA_SANITIZE=ON \
//       -DCORVANTA_PCH=OFF
// (with precompiled headers clang refuses the libraries: the shared header
// is not compiled with -fsanitize=fuzzer-no-link)
//   cmake --build build-fuzz --target fuzz_tiff
//   build-fuzz/bin/fuzz_tiff -max_total_time=600 -rss_limit_mb=2048 -close_fd_mask=3 <work dir> document/fileformat/formats/tiff/fuzz/corpus
// The corpus (seeds from tests/data/make-tiff-cases.py, recompressed by
// tiffcp, plus what runs kept) is replayed by the format tests.
#include "document/fileformat/formats/tiff/fuzz/TiffFuzzBody.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TiffFuzz::runOnce(data, size);
    return 0;
}
