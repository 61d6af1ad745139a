// libFuzzer target: the DNG reader over arbitrary bytes (whole development
// with and without preview, image information, thumbnails, metadata).
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCORVANTA_FUZZ=ON -DCORVANTA_SANITIZE=ON \
//       -DCORVANTA_PCH=OFF
//   cmake --build build-fuzz --target fuzz_dng
//   build-fuzz/bin/fuzz_dng -max_total_time=600 -rss_limit_mb=2048 -close_fd_mask=3 <work dir> \
//       document/fileformat/formats/dng/fuzz/corpus
// The seeds are small generated DNG files (bench_dng_tool write: 16-bit
// uncompressed and lossless JPEG tiles).
#include "document/fileformat/formats/dng/FileFormatDng.h"
#include "document/fileformat/fuzz/FormatFuzzBody.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FormatFuzz::runOnce<Nuvel::Document::FileFormat::FileFormatDng>(data, size);
    return 0;
}
