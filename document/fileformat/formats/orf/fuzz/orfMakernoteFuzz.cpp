// libFuzzer target: the Olympus maker-note reader (both header forms, the
// entries, the seven sub-directories, the preview JPEG and the values the
// development takes from them) over arbitrary bytes placed as the maker
// note of a fixed small ORF file, through every entry of the format.
//   build-fuzz/bin/fuzz_orf_makernote -max_total_time=600 -rss_limit_mb=2048 -timeout=10 -close_fd_mask=3 \
//       <work dir> document/fileformat/formats/orf/fuzz/corpus-makernote
// The seeds are the maker notes of the tests' ORF writer (fuzz_orf_seeds
// writes them beside the whole files); the format tests replay them and the
// inputs that once failed (FormatFuzzReplay).
#include "document/fileformat/formats/orf/fuzz/OrfFuzzBody.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    OrfFuzz::runMakerNote(data, size);
    return 0;
}
