// libFuzzer target: the merged path of the PSD and PSB reader over arbitrary
// bytes (see PsdFuzzBody.h; psdFuzz.cpp runs every path at once).
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCORVANTA_FUZZ=ON -DCORVANTA_PCH=OFF
//   cmake --build build-fuzz --target fuzz_psd_merged
//   build-fuzz/bin/fuzz_psd_merged -max_total_time=600 -rss_limit_mb=2048 -timeout=20 -close_fd_mask=3 <work dir> document/fileformat/formats/psd/fuzz/corpus
#include "document/fileformat/formats/psd/fuzz/PsdFuzzBody.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    PsdFuzz::runMerged(data, size);
    return 0;
}
