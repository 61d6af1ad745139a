// libFuzzer target: the ARW private-block walkers (SR2 sub-IFD, MRW block,
// maker note, DNG private data, Minolta tags) over arbitrary bytes; the
// input's first nine bytes choose the walker, the offset, length and key
// (ArwFuzz::runBlocks). Built and run like fuzz_arw, corpus
// document/fileformat/formats/arw/fuzz/corpus-blocks.
#include "document/fileformat/formats/arw/fuzz/ArwFuzzBody.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ArwFuzz::runBlocks(data, size);
    return 0;
}
